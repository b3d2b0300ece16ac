/*
 * Supplies the fixed tables behind the text standards: groups by program type, text types by
 * group, and the symbol types for current paths. A selection is resolved in two steps, from the
 * program type to a group and from group and entry to a text type.
 */
#include "optionrules/TextStandards.h"

#include "foundation/Language.h"

QList<TTextGroup> TextGroupsOfProgram(int AProgramType)
{
    switch (AProgramType) {
    case 2:
    case 3:
        return {tg_Free, tg_Symbol, tg_Connection, tg_References, tg_Lines};
    case 4:
        // Without references the lines group moves to entry 3 although its enum value is 4, so an
        // entry index has to be looked up in this list and not cast.
        return {tg_Free, tg_Symbol, tg_Connection, tg_Lines};
    default:
        return {tg_Free, tg_Symbol};
    }
}

Word TextGroupCaption(TTextGroup AGroup)
{
    // Indexed by the enum value without a range check, so the order must match TTextGroup and a
    // new group needs a caption here.
    static constexpr Word Captions[] = {592, 593, 594, 1029, 2324};
    return Captions[AGroup];
}

QList<std::pair<Word, TMainTextType>> TextGroupEntries(TTextGroup AGroup, int AProgramType)
{
    switch (AGroup) {
    case tg_Free:
        return {{595, tt_FreeText}, {596, tt_DataField}};
    case tg_Symbol:
        // Caption numbers such as 63 recur in other groups, so a caption alone does not identify a
        // text type.
        return {{63, tt_SymbolName},
                {65, tt_SymbolType},
                {64, tt_SymbolArticle},
                {66, tt_SymbolFunction}};
    case tg_Connection:
        return {
            {63, tt_PinName}, {66, tt_PinFunction}, {239, tt_PinLabel}, {240, tt_PinDescription}};
    case tg_References:
        return {{571, tt_SignalRef},
                {572, tt_SingleRef},
                {Word(AProgramType == 2 ? 1098 : 573), tt_MultiRef},
                {830, tt_XPageRef},
                {1028, tt_YPageRef}};
    case tg_Lines:
        return {{63, tt_LineName}, {65, tt_LineType}, {64, tt_LineArticle}, {66, tt_LineFunction}};
    }
    return {};
}

TMainTextType SelectedTextType(TTextGroup AGroup, int AEntry, int AProgramType)
{
    const auto Entries = TextGroupEntries(AGroup, AProgramType);
    // A negative index, as well as one past the end, gives tt_None.
    return AEntry >= 0 && AEntry < Entries.size() ? Entries[AEntry].second : tt_None;
}

const QList<std::pair<Word, TSymbolType>>& CurrentPathChoices()
{
    static const QList<std::pair<Word, TSymbolType>> Choices = {
        {266, st_Terminal}, {750, st_Cable}, {2193, st_PlcRef},
        {255, st_Normal},   {258, st_Relay}, {262, st_MasterRef}};
    return Choices;
}

String CurrentPathSummary(const TSymbolTypeSet& ASymbols)
{
    // Holds the same six pairs as CurrentPathChoices, but with normal symbols ahead of PLC ones,
    // so the two lists cannot be merged without changing an order.
    static const std::pair<Word, TSymbolType> Order[] = {{266, st_Terminal}, {750, st_Cable},
                                                         {255, st_Normal},   {2193, st_PlcRef},
                                                         {258, st_Relay},    {262, st_MasterRef}};
    QStringList Names;
    for (const auto& [Text, Type] : Order)
        if (ASymbols.Contains(Type))
            Names << GetLanguageTextNoHotkey(Text);
    return Names.join(u',');
}

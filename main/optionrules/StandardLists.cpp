/*
 * Maps the entries of the list chooser to the lists they edit and converts the settings behind
 * them to and from text. The position of an entry in StandardListEntries is the index
 * SymbolDefaultListKind expects, so the two must be changed together.
 */
#include "optionrules/StandardLists.h"

#include "foundation/SymbolTypeNames.h"

QList<Word> StandardListEntries(int AProgramType, bool ALineDataFields)
{
    QList<Word> Entries = {2631, 2632};
    if (AProgramType == 1)
        return Entries;
    Entries << 1043 << 1044;
    if (AProgramType == 4)
        return Entries;
    Entries << 1036 << 1469;
    // The optional entry takes index 6 and moves the last one from 6 to 7.
    if (ALineDataFields)
        Entries << 4693;
    Entries << 1037;
    return Entries;
}

TStandardListKind SymbolDefaultListKind(int AEntry, int AProgramType, bool ALineDataFields)
{
    if (AProgramType == 1 || AEntry < 0)
        return lk_None;
    TStandardListKind Kind = lk_None;
    // The cast relies on the first six enum values standing in entry order.
    if (AEntry <= 5)
        Kind = TStandardListKind(AEntry);
    else if (AEntry == 6)
        Kind = ALineDataFields ? lk_LineDataFields : lk_ReferenceSymbols;
    else if (AEntry == 7 && ALineDataFields)
        Kind = lk_ReferenceSymbols;
    // Program type 4 offers entries 0 to 3, so the kinds from lk_JoinSignalSymbols on are cut off.
    if (AProgramType == 4 && Kind >= lk_JoinSignalSymbols)
        return lk_None;
    return Kind;
}

bool IsSymbolFileList(TStandardListKind AKind)
{
    return AKind == lk_PageHeaders1 || AKind == lk_PageHeaders2 || AKind == lk_SignalSymbols ||
           AKind == lk_JoinSignalSymbols || AKind == lk_ReferenceSymbols;
}

QStringList SplitReferenceSymbols(const String& ASetting)
{
    if (ASetting.trimmed().isEmpty())
        return {};
    const int At = ASetting.indexOf(u';');
    if (At < 0)
        return {ASetting, String()};
    // Later semicolons stay in the second name: "A;B;C" gives "A" and "B;C".
    return {ASetting.left(At), ASetting.mid(At + 1)};
}

String JoinReferenceSymbols(const QStringList& AEntries)
{
    QStringList Names;
    for (const String& E : AEntries)
        if (!E.trimmed().isEmpty()) {
            // Names in alias form may carry either folder separator.
            String Name = E.trimmed();
            // Without a folder both searches give -1, and the name is kept from index 0.
            Name = Name.mid(qMax(Name.lastIndexOf(u'/'), Name.lastIndexOf(u'\\')) + 1);
            const int Dot = Name.lastIndexOf(u'.');
            // "lib/REF1.sym" becomes "REF1"; a dot in first place is no extension, so such a name
            // is kept whole.
            Names << (Dot > 0 ? Name.left(Dot) : Name);
        }
    return Names.join(u';');
}

String SymbolTypeSetText(const TSymbolTypeSet& ATypes)
{
    QStringList Names;
    // Names come out in enum order, whatever order the set was filled in.
    for (int T = 0; T < SymbolTypeCount; ++T)
        if (ATypes.Contains(TSymbolType(T)))
            Names << GetSymbolTypeName(TSymbolType(T));
    return Names.join(QStringLiteral(", "));
}

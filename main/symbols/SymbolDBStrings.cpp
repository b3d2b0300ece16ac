// The placed symbol's entry in a parsed component of the component database.

#include "foundation/DBStrings.h"
#include "foundation/TextUtils.h"
#include "symbols/Connections.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"

#include <map>
#include <memory>

namespace {

// A name beginning with "#" is looked for also without it, except the "#X..MM" names.
bool DropLeadingHash(String& AName)
{
    // "#K1" becomes "K1" and gives true, while "#X1MM" has "MM" at positions 3 and 4 and stays as
    // it is. The result tells the caller whether a second search is worthwhile.
    if (!AName.startsWith(u'#') ||
        (AName.contains(QStringLiteral("#X")) && AName.mid(3, 2) == QStringLiteral("MM")))
        return false;
    AName.remove(0, 1);
    return true;
}

struct TByName {
    TStringList* Symbols;
    TStringList* Names;
    TStringList* Articles;
    String& PinNameStr;
    bool FromPickMemu;
    Integer SymbolState;

    // AState is written for every entry asked, matching or not, so it may be used only right after
    // a true result. For a pick menu and symbol state 3, entries with state 0 or 3 count and one
    // with state 5 does not.
    bool Counts(int I, const String& AName, int& AState) const
    {
        const String Entry = DBEntryName(Symbols->Strings(I), &AState);
        return Entry == AName && (!FromPickMemu || AState == 0 || AState == SymbolState);
    }

    bool Remove(const String& AName, const String& ASubName, Integer& AState)
    {
        // First finds out in how many alternatives the name occurs. With two or more each of them
        // has to give up an entry; otherwise the first fitting entry is enough.
        AState = 0;
        std::map<int, int> FirstOfAlternative; // alternative number -> first entry of the name
        int State = 0;
        for (int I = 0; I < Symbols->Count(); ++I)
            if (Counts(I, AName, State) && DBOrSection(Symbols->Objects(I)) > 0)
                FirstOfAlternative.emplace(DBOrAlternative(Symbols->Objects(I)), I);
        if (FirstOfAlternative.size() >= 2)
            return RemoveFromEveryAlternative(AName, AState);
        for (int I = 0; I < Symbols->Count(); ++I) {
            if (!Counts(I, AName, State))
                continue;
            // A blank sub name accepts any entry of the name; a given one must agree with the
            // entry's own. Without a Names list nothing is taken on this path.
            if (!Names || (!IsBlank(ASubName) && Names->Strings(I) != ASubName))
                continue;
            const TObject* OrIndex = Symbols->Objects(I);
            TakeOutDBEntry(I, Symbols, Names, Articles);
            DecideDBOrSection(DBOrSection(OrIndex), DBOrAlternative(OrIndex), PinNameStr, Names,
                              Symbols, Articles);
            AState = State;
            return true;
        }
        return false;
    }

    // The component offers the name in several alternatives: each such alternative gives up its
    // first entry of the name, the alternatives without one go.
    bool RemoveFromEveryAlternative(const String& AName, Integer& AState)
    {
        // Filled completely before anything is removed, since the removal depends on whether an
        // alternative holds the name anywhere. With alternatives 1 = K,M, 2 = K and 3 = M and the
        // name K, 1 keeps M, 2 loses its K and 3 goes entirely.
        std::map<int, bool> Holds; // alternative number -> holds an entry of the name
        int State = 0;
        for (int I = 0; I < Symbols->Count(); ++I)
            if (DBOrSection(Symbols->Objects(I)) > 0) {
                bool& H = Holds[DBOrAlternative(Symbols->Objects(I))];
                H = H || Counts(I, AName, State);
            }
        bool Any = false;
        for (const auto& [Alternative, HoldsName] : Holds) {
            // Runs backwards, so that taking out an entry does not shift those still to be
            // visited.
            for (int I = Symbols->Count() - 1; I >= 0; --I) {
                const TObject* O = Symbols->Objects(I);
                // Entries with section 0 belong to no alternative and stay.
                if (DBOrSection(O) == 0 || DBOrAlternative(O) != Alternative)
                    continue;
                if (!HoldsName) {
                    TakeOutDBEntry(I, Symbols, Names, Articles);
                    Any = true;
                }
            }
            if (!HoldsName)
                continue;
            for (int I = 0; I < Symbols->Count(); ++I) {
                const TObject* O = Symbols->Objects(I);
                if (DBOrSection(O) > 0 && DBOrAlternative(O) == Alternative &&
                    Counts(I, AName, State)) {
                    TakeOutDBEntry(I, Symbols, Names, Articles);
                    // The map is walked by rising number, so AState ends as the state found in the
                    // highest alternative holding the name.
                    AState = State;
                    Any = true;
                    break;
                }
            }
        }
        return Any;
    }
};

} // namespace

// Takes this symbol's entry out of the parsed lists and tells whether one was found. Without pin
// names the entry is found by name through TByName; with them, by name and pins, and unless
// FullMatchOnly is set the nearest entry of the name serves as a substitute.
bool TGdrSymbol::RemoveDBStringSection(bool FromPickMemu, bool MatchExactPinOrder,
                                       bool FullMatchOnly, TStringList* SymbolList,
                                       TStringList* NameList, String& PinNameStr, Integer& AState,
                                       TRemovedSection* Removed, TStringList* AArticleList)
{
    AState = FromPickMemu ? FState : 0;
    if (!SymbolList || !FLibType)
        return false;
    String Name = DBLibTypeName(FLibType->LibName());
    const INameTextForms* NameText = FSymbolTexts ? FSymbolTexts->NameForms() : nullptr;
    const String SubName = NameText ? NameText->SubName() : String();

    if (IsBlank(PinNameStr)) {
        TByName Search{SymbolList, NameList, AArticleList, PinNameStr, FromPickMemu, FState};
        bool Found = Search.Remove(Name, SubName, AState);
        // The name is tried as it stands first, and again only if dropping the hash really changed
        // it.
        if (!Found && DropLeadingHash(Name))
            Found = Search.Remove(Name, SubName, AState);
        // Outside the pick menu the symbol takes over the state of the entry it used up; state 0
        // changes nothing.
        if (Found && !FromPickMemu && AState > 0)
            SetState(AState);
        return Found;
    }

    // Unlike the search by name, this path drops the hash at once and does not try the full form.
    DropLeadingHash(Name);
    const bool Plc = FSymbolType1 == st_Plc || FSymbolType1 == st_PlcRef ||
                     FSymbolType2 == st_Plc || FSymbolType2 == st_PlcRef;
    std::unique_ptr<TStringList> IOList(Plc ? new TStringList : nullptr);
    int Fallback = -1;
    int FallbackState = 0;
    bool FallbackFits = false;
    for (int I = 1; I <= SymbolList->Count(); ++I) {
        int State = 0;
        const String Entry = DBEntryName(SymbolList->Strings(I - 1), &State);
        const bool Counts =
            Entry == Name && (!FromPickMemu || State == 0 || State == Integer(FState));
        if (!Counts)
            continue;
        std::unique_ptr<TNameStringList> Pins(
            GetDBStringSectionList(PinNameStr, I, IOList.get(), true));
        // An entry without pins of its own matches any symbol of that name.
        bool Match = !Pins || Pins->Count() == 0 ||
                     ComparePinNames(IOList.get(), Pins.get(), MatchExactPinOrder);
        // A differing sub name overrules matching pins, but only when the symbol has one and the
        // name list reaches this far.
        if (Match && FSymbolTexts && NameList && NameList->Count() > 0 && !IsBlank(SubName) &&
            I - 1 < NameList->Count() && SubName != NameList->Strings(I - 1))
            Match = false;
        if (Match) {
            String NewPins;
            if (FSymbolType1 == st_Cable && Pins) {
                // A cable may use up only part of an entry: pins whose object is null are handed
                // on as the rest. Of pins 1,2,3 with an object on 2 alone, "1,3" is left.
                QStringList Left;
                for (int K = 0; K < Pins->Count(); ++K)
                    if (!Pins->Objects(K))
                        Left << Pins->Strings(K);
                NewPins = Left.join(u',');
            }
            RemoveDBStringSectionItem(I - 1, PinNameStr, NewPins, FullMatchOnly ? Removed : nullptr,
                                      NameList, SymbolList, AArticleList);
            AState = State;
            return true;
        }
        if (FullMatchOnly)
            continue;
        // The first entry of the name is the substitute until one with a fitting pin count turns
        // up, which is then final. If entries 0, 2 and 4 have the name and only 4 fits, Fallback
        // goes from 0 to 4. Only a fitting entry passes on its state; the other case reports 0.
        if (!FallbackFits && Pins && ComparePinCount(Pins.get())) {
            Fallback = I - 1;
            FallbackState = State;
            FallbackFits = true;
        } else if (Fallback < 0) {
            Fallback = I - 1;
            FallbackState = 0;
        }
    }
    if (Fallback < 0 || FullMatchOnly) {
        AState = 0;
        return false;
    }
    RemoveDBStringSectionItem(Fallback, PinNameStr, String(), Removed, NameList, SymbolList,
                              AArticleList);
    AState = FallbackState;
    return true;
}

/*
 * Collects the components of a document's normal and power schematic pages into a list sorted by
 * name, then checks that list against the symbols of one layout page. The collecting has to come
 * first, because the check only walks the entries already held. A match goes by full name first,
 * then by article, then by first pin or group, and is recorded in processed flags on both the
 * entry and the page symbol. The symbol flags are scratch data of a single check, while the
 * entries keep their flags and a pointer to the symbol found. Splitting a database value into
 * mechanical symbol names stands apart and uses no list state.
 */
#include "symbols/MecComps.h"

#include "foundation/ListItems.h"
#include "foundation/TextUtils.h"
#include "model/ObjectLists.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/ComponentDatabase.h"
#include "symbols/ComponentIdentity.h"
#include "symbols/Connections.h"
#include "symbols/NameText.h"
#include "symbols/SymbolList.h"

#include <QHash>

TMecComps::TMecComps(IComponentDocument* D) : TComponentSort(D)
{
    SetPartList(false);
    SetSimpleList(false);
    SetMecLoad(true);
    UseCompFinder();
    SetElecMecMode(em_Electrical);
}

void TMecComps::BuildMecComps(const String& SearchText, bool AddOptAccessory)
{
    IComponentDocument* D = Drawing();
    IComponentDatabase* DB = D ? D->ComponentDatabase() : nullptr;
    if (DB)
        DB->BeginMultipleDBLookups(false);
    // Ends the lookup batch on every way out, also when collecting from a page throws. The pointer
    // is tested because a document may have no database, in which case no batch was begun.
    struct TEndLookups {
        IComponentDatabase* DB;
        ~TEndLookups()
        {
            if (DB)
                DB->EndMultipleDBLookups();
        }
    } End{DB};
    if (D)
        for (IComponentPage* P : D->ComponentPages()) {
            if (!P || P->ComponentPageType() != pt_Schematic ||
                (P->ComponentPageFunction() != pf_Normal && P->ComponentPageFunction() != pf_Power))
                continue;
            GetComponents(dynamic_cast<TMainObject*>(P), true, false, true,
                          P->ComponentSymbolList(), tt_SymbolName, tt_SymbolArticle, false, {},
                          SearchText, nullptr, AddOptAccessory);
        }
    GetDataStrings(tt_SymbolName, tt_SymbolName);
    SortList();
}

namespace {

// The string a name search compares: the full name of a name text, else the text itself.
String SearchedName(const TGdrSymbol* S)
{
    const TGdrText* T = S->SymbolTexts() ? S->SymbolTexts()->NameText() : nullptr;
    if (!T)
        return {};
    if (const auto* N = dynamic_cast<const TNameText*>(T))
        return const_cast<TNameText*>(N)->GetStringFullName();
    return T->TheText();
}

// The key is deliberately coarse: " K1" and "k1 " both give "k1". It only narrows the candidates,
// and the symbol's own comparison decides afterwards.
String NameKey(const String& AName)
{
    return Trim(AName).toCaseFolded();
}

// The page's symbols by the folded name a name search can match, each list ascending. Gives
// the same answers as TSymbols::TextFindNextSymbol walking the list: candidates are checked
// with the symbol's own comparison, and a searched name with wildcards walks the list.
class TPageNames {
public:
    // Names are read once, here. The list must outlive this object and keep its order and names
    // while it is in use, since only positions are stored. Counting upwards leaves each position
    // list ascending, which the binary search in FindNext depends on.
    explicit TPageNames(const TKvnObjectList* AList) : FList(AList)
    {
        for (int I = 0; I < AList->Count(); ++I)
            if (const auto* S = dynamic_cast<const TGdrSymbol*>(AList->Items(I)))
                if (const String N = SearchedName(S); !IsBlank(N))
                    FByName[NameKey(N)].push_back(I);
    }
    // The first symbol from AIndex on whose name is AName; AIndex moves to it.
    TGdrSymbol* FindNext(Integer& AIndex, const String& AName) const
    {
        // The search includes AIndex itself, so a caller must step past a hit before asking again
        // or it gets the same symbol. AIndex stays unchanged when nothing is found.
        if (IsBlank(AName))
            return nullptr;
        const auto Matches = [&](int I) -> TGdrSymbol* {
            auto* S = dynamic_cast<TGdrSymbol*>(FList->Items(I));
            return S && S->CompareSymbolText(tt_SymbolName, false, false, AName) ? S : nullptr;
        };
        if (AName.contains(u'*') || AName.contains(u'?')) {
            for (int I = std::max(0, AIndex); I < FList->Count(); ++I)
                if (TGdrSymbol* S = Matches(I)) {
                    AIndex = I;
                    return S;
                }
            return nullptr;
        }
        auto It = FByName.constFind(NameKey(AName));
        if (It == FByName.constEnd())
            return nullptr;
        // With positions 2, 5 and 9 under the key and AIndex 3, the search starts at 5 and goes on
        // to 9 if the symbol at 5 fails the comparison.
        for (auto P = std::lower_bound(It->begin(), It->end(), std::max(0, AIndex)); P != It->end();
             ++P)
            if (TGdrSymbol* S = Matches(*P)) {
                AIndex = *P;
                return S;
            }
        return nullptr;
    }

private:
    const TKvnObjectList* FList;
    QHash<String, std::vector<int>> FByName;
};

String FirstPinName(const TGdrSymbol* S)
{
    const TConnections* C = S ? S->Connections() : nullptr;
    const TConnection* P = C && C->Count() > 0 ? (*C)[0] : nullptr;
    return P && P->PinTexts() ? P->PinTexts()->PinName() : String();
}

bool HasAccessories(const TGdrSymbol* S)
{
    const TElComponent* C = S ? S->Component() : nullptr;
    return C && C->Accessories() && C->Accessories()->Count() > 0;
}

} // namespace

bool TMecComps::FindMissing(TMainObject* APage, TSymbols* AUnknown)
{
    auto* Page = dynamic_cast<IComponentPage*>(APage);
    const TKvnObjectList* List = Page ? Page->ComponentSymbolList() : nullptr;
    // With no page list or an empty one nothing can be placed, so any entry at all means something
    // is missing.
    bool Missing = Count() > 0;
    if (!List || List->Count() == 0)
        return Missing;
    // Flags left by earlier work would make symbols look claimed, so they are cleared before
    // matching. The guard clears them again on leaving, which is after the unknown symbols have
    // been gathered from those same flags.
    Page->ClearSymbolsProcessed();
    struct TClearAgain {
        IComponentPage* Page;
        ~TClearAgain() { Page->ClearSymbolsProcessed(); }
    } ClearAgain{Page};

    Missing = false;
    const TPageNames Names(List);
    const TRefIDSyntax Syntax = this->Syntax();
    for (int I = 0; I < Count(); ++I) {
        TCompData* E = Items(I);
        // An entry without an article cannot be matched by article, so it counts as done and never
        // makes the result true.
        if (IsBlank(E->CmpArticle())) {
            E->SetProcessed(true);
            continue;
        }
        auto* Rep = dynamic_cast<TGdrSymbol*>(E->AObject());
        const bool WithAccessories = HasAccessories(Rep);
        std::vector<TAccessMecs>& Acc = E->AccessoryProcessedSymbols();
        // The accessory test holds for an empty list, so an entry without accessories needs only
        // its own symbol.
        const auto AllPlaced = [&] {
            return E->Processed() && std::all_of(Acc.begin(), Acc.end(),
                                                 [](const TAccessMecs& A) { return A.Processed; });
        };
        const String Full = E->GetStringCmpFullName(Syntax);
        Integer Index = 0;
        for (;;) {
            TGdrSymbol* S = Names.FindNext(Index, Full);
            if (!S) {
                // Missing while the entry or one of its accessories is not placed.
                if (!AllPlaced())
                    Missing = true;
                break;
            }
            // A symbol claimed earlier is passed over. Two entries with the same name and article
            // therefore need two symbols on the page.
            if (!S->Processed()) {
                const String Article = S->SymbolTexts() ? S->SymbolTexts()->Article() : String();
                if (Article == E->CmpArticle()) {
                    // Terminals may share name and article, so their first pin names tell them
                    // apart when both sides have connections. Otherwise the group decides: for an
                    // entry of group 2, a symbol of group 0 or 2 fits and one of group 3 does not.
                    const bool ByPins = (E->Status() & cd_Terminal) && Rep &&
                                        Rep->HasConnections() && S->HasConnections();
                    const bool Match = ByPins ? FirstPinName(Rep) == FirstPinName(S)
                                              : S->MainGroupIndex() == 0 ||
                                                    S->MainGroupIndex() == E->CmpGroupIndex();
                    if (Match) {
                        S->SetProcessed(true);
                        E->SetMecObject(S);
                        E->SetProcessed(true);
                    }
                }
                if (WithAccessories)
                    for (TAccessMecs& A : Acc)
                        if (A.TheArt == Article) {
                            A.TheMec = S;
                            A.Processed = true;
                            Borrow(S);
                            S->SetProcessed(true);
                        }
                // The walk goes on past the entry's own symbol while accessories are still open,
                // as these are separate symbols under the same name.
                if (E->Processed() && (!WithAccessories || AllPlaced()))
                    break;
            }
            ++Index;
        }
    }
    if (AUnknown)
        for (int I = 0; I < List->Count(); ++I)
            if (auto* S = dynamic_cast<TGdrSymbol*>(List->Items(I));
                S && !S->Processed() && !S->SymbolTextsBlank() &&
                S->SymbolType1() != st_Insertion && S->SymbolType1() != st_Measure &&
                S->SymbolType1() != st_Branch)
                AUnknown->Add(S);
    return Missing;
}

String TMecComps::GetMecType(Integer AIndex, const String& AFileName)
{
    if (AIndex < 1)
        return {};
    String List = AFileName;
    // Only the first name is taken out of the bracket form: "[A|B]" is cut at the bar to "[A" and
    // then loses the bracket, giving "A". A semicolon anywhere means an ordinary list, which is
    // left as it is.
    if (AIndex == 1 && !List.contains(u';') && List.contains(u'|') && List.startsWith(u'[')) {
        List.truncate(List.indexOf(u'|'));
        List.remove(0, 1);
    }
    // A value starting with "#" is a symbol code, so its items are taken without expansion.
    const bool Expand = !AFileName.startsWith(u'#');
    String Item;
    // Each pass takes one item off the front, so index 2 of "A;B;C" ends with "B". A list that
    // runs out first gives an empty string.
    for (Integer I = 0; I < AIndex; ++I)
        if (!TakeFirstListItem(Expand, u';', List, Item))
            return {};
    return Item;
}

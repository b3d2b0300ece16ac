// The same-component rules of placed symbols: when two symbols belong to one component, when two
// terminals are one terminal, and the pairing of schematic and layout symbols.

#include "foundation/TextUtils.h"
#include "symbols/ComponentPage.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "symbols/SymbolListComponents.h"

#include <unordered_set>

namespace {

// The texts are used without a null test, so S must have them; SymbolSortText asks
// HasSymbolTexts() before it calls here.
String NameOf(const TGdrSymbol* S, bool WithSubName)
{
    const TSymbolTexts* T = S->SymbolTexts();
    return WithSubName ? T->StringFullNameSubName() : T->StringFullName();
}

// A symbol without texts gives an empty article, so callers need no null test of their own.
String ArticleOf(const TGdrSymbol* S)
{
    return S->SymbolTexts() ? S->SymbolTexts()->Article() : String();
}

// ComponentPage() is null for a page that is no component page, and such a symbol counts as not on
// a layout.
bool OnLayoutPage(const TGdrSymbol* S)
{
    const IComponentPage* P = S->ComponentPage();
    return P && P->NormalGroundPlane();
}

// The pin name is found among the symbol's pins (case-sensitive); a blank name never is.
bool PinFound(const TGdrSymbol* S, const String& APinName)
{
    Integer Index = 0;
    return S->Connections() &&
           S->Connections()->TextFindNextConnection(Index, true, tt_PinName, APinName);
}

// Every pin name of A is found among B's pins.
bool AllPinsFound(const TGdrSymbol* A, const TGdrSymbol* B)
{
    // The test runs one way: pins 1,2 of A are found in B with 1,2,3, but not the other way round.
    // It looks at names and not at how often they occur, so 1,1 is found in a B with a single 1.
    // An A without pins passes, since there is nothing to look for.
    const TConnections* L = A->Connections();
    for (int I = 0; L && I < L->Count(); ++I)
        if (!PinFound(B, L->GetItem(I)->PinName()))
            return false;
    return true;
}

int PinCount(const TGdrSymbol* S)
{
    return S->Connections() ? S->Connections()->Count() : 0;
}

// HasConnections() has to come first, because GetItem(0) needs an entry to return.
String FirstPinName(const TGdrSymbol* S)
{
    return S->HasConnections() ? S->Connections()->GetItem(0)->PinName() : String();
}

// Steps 3 to 8 of the same-component test.
bool SameComponentRest(const TGdrSymbol* Self, const TGdrSymbol* A, Integer AOptions)
{
    // Articles part two symbols only when both have one; a blank article on either side leaves the
    // decision to the rules below. scIgnoreArticle skips the comparison altogether.
    if (!(AOptions & scIgnoreArticle) && !IsBlank(ArticleOf(Self)) && !IsBlank(ArticleOf(A)) &&
        CompareSymbolTexts(tt_SymbolArticle, Self, A, false) != 0)
        return false;
    const bool SelfLayout = OnLayoutPage(Self);
    const bool ALayout = OnLayoutPage(A);
    // Two symbols on one and the same layout page are two components, whatever their names say.
    // The callers therefore compare the pointers first, or a layout symbol would not even match
    // itself.
    if (SelfLayout && ALayout && Self->ComponentPage() == A->ComponentPage())
        return false;
    // Group 0 means that no group is set, so the rules below treat it apart from the other
    // numbers.
    const Integer SelfGroup = Self->MainGroupIndex();
    const Integer AGroup = A->MainGroupIndex();
    // Self is a terminal and A stands on a layout: a group set on the layout side must be matched
    // exactly, even by a Self whose group is 0.
    if (ALayout && Self->IsTerminal()) {
        if (AGroup != 0 && SelfGroup != AGroup)
            return false;
        // The pins are compared only when the layout side has at least as many as the terminal.
        // With Self 1,2 and A 1,3 the 2 is missing and the test fails; with A holding just 1 the
        // pins are not asked at all.
        if (Self->HasConnections() && A->HasConnections() && PinCount(A) >= PinCount(Self) &&
            !AllPinsFound(Self, A))
            return false;
    } else if (SelfLayout) {
        // The same two rules with the sides exchanged: here Self is the layout symbol, so its
        // group is binding and A's pins are looked for among its own. With Self 1,2,3 and A 1,4
        // the 4 is missing, and the answer is false.
        if (SelfGroup != 0 && AGroup != SelfGroup)
            return false;
        if (Self->HasConnections() && A->HasConnections() && PinCount(Self) >= PinCount(A) &&
            !AllPinsFound(A, Self))
            return false;
    } else if (A->IsTerminal() && AGroup == 0) {
        // Outside the two layout cases a terminal without a group cannot be assigned by name and
        // article, so it is refused.
        return false;
    }
    // This last rule is one-sided: Self in group 3 accepts an A in group 0, but Self in group 0
    // refuses an A in group 3. Exchanging the two symbols in a call can therefore change the
    // answer.
    return AGroup == 0 || SelfGroup == AGroup;
}

// Stricter than the article rule in SameComponentRest: both symbols need texts, and a blank
// article equals only another blank one instead of being passed over.
bool SameArticleExact(const TGdrSymbol* A, const TGdrSymbol* B)
{
    return A->HasSymbolTexts() && B->HasSymbolTexts() &&
           String::localeAwareCompare(ArticleOf(A), ArticleOf(B)) == 0;
}

} // namespace

// HasTexts is kept beside the text so that a symbol without texts stays distinct from one whose
// text is empty. WithSubName has an effect only for tt_SymbolName.
TSymbolSortText SymbolSortText(TMainTextType ATextType, const TGdrSymbol* S, bool WithSubName)
{
    TSymbolSortText R;
    R.HasTexts = S->HasSymbolTexts();
    if (R.HasTexts)
        R.Text = ATextType == tt_SymbolName ? NameOf(S, WithSubName)
                                            : S->SymbolTexts()->GetSymbStringText(ATextType);
    return R;
}

// Symbols without texts sort before those with texts, and two without compare as equal.
int CompareSymbolSortTexts(const TSymbolSortText& A, const TSymbolSortText& B)
{
    if (!A.HasTexts || !B.HasTexts)
        return A.HasTexts ? 1 : (B.HasTexts ? -1 : 0);
    if (NaturalGreater(A.Text, B.Text))
        return 1;
    // Equality is exact, so texts that differ only in case do not give 0. SameComponentRest relies
    // on this when it compares articles.
    return A.Text == B.Text ? 0 : -1;
}

// Both sort texts are built anew on each call. Code that compares the same symbols many times can
// keep the results of SymbolSortText and call CompareSymbolSortTexts itself.
int CompareSymbolTexts(TMainTextType ATextType, const TGdrSymbol* A, const TGdrSymbol* B,
                       bool WithSubName)
{
    return CompareSymbolSortTexts(SymbolSortText(ATextType, A, WithSubName),
                                  SymbolSortText(ATextType, B, WithSubName));
}

// The cast gives null both for a symbol without a page and for a page of another kind, so callers
// must test the result.
const IComponentPage* TGdrSymbol::ComponentPage() const
{
    return dynamic_cast<const IComponentPage*>(FPage);
}

// The names are compared without regard to case, unlike the sort comparisons above. ASymbol is
// used without a test; IsSameComponent and IsSameTerm rule out null beforehand.
bool TGdrSymbol::HasSameNameAs(const TGdrSymbol* ASymbol) const
{
    const String Mine = HasSymbolTexts() ? FSymbolTexts->StringFullNameSubNameBasicFormat() : "";
    const String Theirs = ASymbol->HasSymbolTexts()
                              ? ASymbol->SymbolTexts()->StringFullNameSubNameBasicFormat()
                              : String();
    return Mine.compare(Theirs, Qt::CaseInsensitive) == 0;
}

// Runs from the cheapest test to the dearest: identity, null, name, then the article, page, group
// and pin rules. With scAssumeSameSymbolName the caller vouches that the names agree, and they are
// not compared.
bool TGdrSymbol::IsSameComponent(const TGdrSymbol* ASymbol, Integer AOptions) const
{
    if (ASymbol == this)
        return true;
    if (!ASymbol)
        return false;
    if (!(AOptions & scAssumeSameSymbolName) && !HasSameNameAs(ASymbol))
        return false;
    return SameComponentRest(this, ASymbol, AOptions);
}

// Stricter than IsSameComponent: both symbols need pins, and their pin names must be found in both
// directions. Terminals with pins 1,2 and 1,2,3 can be one component here and still not be one
// terminal.
bool TGdrSymbol::IsSameTerm(const TGdrSymbol* ATerminal) const
{
    if (ATerminal == this)
        return true;
    if (!ATerminal || !HasSameNameAs(ATerminal) || !SameComponentRest(this, ATerminal, 0))
        return false;
    return HasConnections() && ATerminal->HasConnections() && AllPinsFound(this, ATerminal) &&
           AllPinsFound(ATerminal, this);
}

// True when this symbol could stand in for S: same name with sub name, and pins that cover those
// of S. It may have more pins than S, but not fewer. S must not be null, and nothing matches while
// pin texts are not in use.
bool TGdrSymbol::IsAltSymbol(const TGdrSymbol* S) const
{
    return PinTextsInUse() && HasConnections() && S->HasConnections() &&
           PinCount(this) >= PinCount(S) && CompareSymbolTexts(tt_SymbolName, this, S, true) == 0 &&
           AllPinsFound(S, this);
}

// Tells whether two connection points belong together without a drawn line. Terminals are judged
// as whole symbols and ignore the two indices; bus bars need the same component and the same pin
// name; other pairs give false.
bool TGdrSymbol::IsMetaconnected(Integer AConnectionIndex, const TGdrSymbol* AOtherSymbol,
                                 Integer AOtherConnectionIndex) const
{
    if (!AOtherSymbol)
        return false;
    if (IsTerminal() && AOtherSymbol->IsTerminal())
        return AOtherSymbol == this || IsSameTerm(AOtherSymbol);
    if (FSymbolType1 == st_BusBar && AOtherSymbol->SymbolType1() == st_BusBar) {
        // An index outside the list becomes a null pointer here, which the return below turns into
        // false.
        const TConnection* Mine =
            FConnections && AConnectionIndex >= 0 && AConnectionIndex < FConnections->Count()
                ? FConnections->GetItem(AConnectionIndex)
                : nullptr;
        const TConnections* OL = AOtherSymbol->Connections();
        const TConnection* Theirs =
            OL && AOtherConnectionIndex >= 0 && AOtherConnectionIndex < OL->Count()
                ? OL->GetItem(AOtherConnectionIndex)
                : nullptr;
        return Mine && Theirs && IsSameComponent(AOtherSymbol, 0) &&
               SameTextUpperCase(Mine->PinName(), Theirs->PinName());
    }
    return false;
}

// Pairs by article, then by pin or group; the symbol names are not compared, so the caller has to
// see to them.
bool TGdrSymbol::IsMyMechSymbol(const TGdrSymbol* S) const
{
    if (!S || !SameArticleExact(this, S))
        return false;
    // For terminals with pins on both sides the first pin name decides alone and the groups are
    // not asked. A terminal without pins falls through to the group rule.
    if (IsTerminal() && HasConnections() && S->HasConnections())
        return PinFound(S, FirstPinName(this));
    return S->MainGroupIndex() == 0 || S->MainGroupIndex() == MainGroupIndex();
}

// The counterpart of IsMyMechSymbol with the roles exchanged: the first pin of S is looked for
// among this symbol's pins.
bool TGdrSymbol::IsMySchemaSymbol(const TGdrSymbol* S) const
{
    if (!S || !SameArticleExact(this, S))
        return false;
    if (IsTerminal()) {
        if (HasConnections() && S->HasConnections())
            return PinFound(this, FirstPinName(S));
        // For a terminal only its own group 0 is open to every S; an S in group 0 does not match a
        // terminal in group 2.
        return MainGroupIndex() == 0 || MainGroupIndex() == S->MainGroupIndex();
    }
    // Other symbols are more lenient: group 0 on either side is enough, so 2 against 0 matches
    // here.
    return MainGroupIndex() == 0 || S->MainGroupIndex() == 0 ||
           MainGroupIndex() == S->MainGroupIndex();
}

// Puts a symbol whose article differs from AArticle into group 1 and tells whether it did so. A
// second call returns false, because the group is then no longer 0. Terminals and symbols that
// already have a group are left as they are.
bool TGdrSymbol::CheckArticleSetGroupIndex(const String& AArticle)
{
    if (MainGroupIndex() != 0 || SymbolObjectType() != ot_Symbol || IsTerminal() ||
        String::localeAwareCompare(ArticleOf(this), AArticle) == 0)
        return false;
    SetMainGroupIndex(1);
    return true;
}

// The list is newly made and passes to the caller. It has three entries in a fixed order, empty
// ones for a symbol without texts, so readers can go by position.
TStringList* TGdrSymbol::DataList() const
{
    auto* L = new TStringList;
    const TSymbolTexts* T = FSymbolTexts;
    L->Add(T ? T->Article() : String());
    L->Add(T ? T->SymbType() : String());
    L->Add(T ? T->SymbFunction() : String());
    return L;
}

// ---- symbol lists

namespace {

const TGdrSymbol* Sym(TMainObject* O)
{
    return dynamic_cast<const TGdrSymbol*>(O);
}

// Comparing instead of subtracting cannot overflow, and it also serves bool, where false sorts
// before true, and unsigned sizes.
template <class T> int Cmp(T A, T B)
{
    return A < B ? -1 : (B < A ? 1 : 0);
}

// Entries that are no symbols sort first.
template <class F> int WithSymbols(TMainObject* O1, TMainObject* O2, F AStep)
{
    const TGdrSymbol* A = Sym(O1);
    const TGdrSymbol* B = Sym(O2);
    // Two entries that are no symbols compare as equal, so AStep is called with two valid symbols
    // only.
    if (!A || !B)
        return Cmp(A != nullptr, B != nullptr);
    return AStep(A, B);
}

int NameKey(const TGdrSymbol* A, const TGdrSymbol* B)
{
    return CompareSymbolTexts(tt_SymbolName, A, B, false);
}

int ArticleKey(const TGdrSymbol* A, const TGdrSymbol* B)
{
    return CompareSymbolTexts(tt_SymbolArticle, A, B, false);
}

// Gives 0 while pin texts are not in use, so sorts that end with this key then treat the symbols
// as equal. Symbols without pins come before those with pins.
int PinNameKey(const TGdrSymbol* A, const TGdrSymbol* B)
{
    if (!PinTextsInUse())
        return 0;
    if (!A->HasConnections() || !B->HasConnections())
        return Cmp(A->HasConnections(), B->HasConnections());
    const String PA = FirstPinName(A);
    const String PB = FirstPinName(B);
    // Equality must be settled first, because the last line reads "not greater" as smaller.
    if (PA == PB)
        return 0;
    return NaturalGreater(PA, PB) ? 1 : -1;
}

} // namespace

int GroupANDArticleSort(TMainObject* O1, TMainObject* O2)
{
    return WithSymbols(O1, O2, [](const TGdrSymbol* A, const TGdrSymbol* B) {
        // The arguments are exchanged to sort groups downwards: for groups 3 and 1 this is Cmp(1,
        // 3) = -1, so 3 comes first.
        if (int R = Cmp(B->MainGroupIndex(), A->MainGroupIndex()))
            return R;
        return ArticleKey(A, B);
    });
}

// The group decides first, upwards, and the article only within one group.
int ArticleAndGroupSort(TMainObject* O1, TMainObject* O2)
{
    return WithSymbols(O1, O2, [](const TGdrSymbol* A, const TGdrSymbol* B) {
        if (int R = Cmp(A->MainGroupIndex(), B->MainGroupIndex()))
            return R;
        return ArticleKey(A, B);
    });
}

// Adds a key for terminals that tie on group and article: the length of the first pin name. So pin
// 9 comes before pin 10, while 2 and 9 remain equal.
int ArticleAndGroupPinLengthSort(TMainObject* O1, TMainObject* O2)
{
    if (int R = ArticleAndGroupSort(O1, O2))
        return R;
    return WithSymbols(O1, O2, [](const TGdrSymbol* A, const TGdrSymbol* B) {
        if (A->IsTerminal() && B->IsTerminal() && A->HasConnections() && B->HasConnections())
            return Cmp(FirstPinName(A).size(), FirstPinName(B).size());
        return 0;
    });
}

int ArticleSort(TMainObject* O1, TMainObject* O2)
{
    return WithSymbols(O1, O2, ArticleKey);
}

int NameSort(TMainObject* O1, TMainObject* O2)
{
    return WithSymbols(O1, O2, NameKey);
}

int NameSubNameSort(TMainObject* O1, TMainObject* O2)
{
    return WithSymbols(O1, O2, [](const TGdrSymbol* A, const TGdrSymbol* B) {
        return CompareSymbolTexts(tt_SymbolName, A, B, true);
    });
}

// The keys apply in the order name, main group, sub group, first pin; each one counts only when
// those before it are equal.
int NameGroupNoPinSort(TMainObject* O1, TMainObject* O2)
{
    return WithSymbols(O1, O2, [](const TGdrSymbol* A, const TGdrSymbol* B) {
        if (int R = NameKey(A, B))
            return R;
        if (int R = Cmp(A->MainGroupIndex(), B->MainGroupIndex()))
            return R;
        if (int R = Cmp(A->SubGroupIndex(), B->SubGroupIndex()))
            return R;
        return PinNameKey(A, B);
    });
}

int NamePinNameSort(TMainObject* O1, TMainObject* O2)
{
    return WithSymbols(O1, O2, [](const TGdrSymbol* A, const TGdrSymbol* B) {
        if (int R = NameKey(A, B))
            return R;
        return PinNameKey(A, B);
    });
}

// Pen index and width are compared as plain numbers, so symbols with the same pen stand together,
// by name within each run.
int LineColorWidthNameSort(TMainObject* O1, TMainObject* O2)
{
    return WithSymbols(O1, O2, [](const TGdrSymbol* A, const TGdrSymbol* B) {
        if (int R = Cmp(A->AltPenIndex(), B->AltPenIndex()))
            return R;
        if (int R = Cmp(A->AltPenWidth(), B->AltPenWidth()))
            return R;
        return NameKey(A, B);
    });
}

int LineColorNameSort(TMainObject* O1, TMainObject* O2)
{
    return WithSymbols(O1, O2, [](const TGdrSymbol* A, const TGdrSymbol* B) {
        if (int R = Cmp(A->AltPenIndex(), B->AltPenIndex()))
            return R;
        return NameKey(A, B);
    });
}

int LineWidthNameSort(TMainObject* O1, TMainObject* O2)
{
    return WithSymbols(O1, O2, [](const TGdrSymbol* A, const TGdrSymbol* B) {
        if (int R = Cmp(A->AltPenWidth(), B->AltPenWidth()))
            return R;
        return NameKey(A, B);
    });
}

namespace {

// A snapshot of pointers that skips entries which are no symbols and gives an empty result for a
// null list. The symbols themselves are not copied, so changes made through it reach the list's
// symbols.
std::vector<TGdrSymbol*> SymbolsOf(const TKvnObjectList* AList)
{
    std::vector<TGdrSymbol*> R;
    for (int I = 0; AList && I < AList->Count(); ++I)
        if (auto* S = dynamic_cast<TGdrSymbol*>(AList->Items(I)))
            R.push_back(S);
    return R;
}

} // namespace

// Gives symbols without a group a number, one number per article. With articles A, B, A, C where B
// already has group 2, both A get 1, B keeps 2, and C gets 3 because 2 is in use.
void AssignGroupIndex(TKvnObjectList* AList)
{
    const std::vector<TGdrSymbol*> L = SymbolsOf(AList);
    // Every number in use, so that a new one is never one a symbol already has.
    std::unordered_set<Integer> Used;
    for (const TGdrSymbol* S : L)
        if (S->MainGroupIndex() != 0)
            Used.insert(S->MainGroupIndex());
    Integer Last = 0;
    for (std::size_t I = 0; I < L.size(); ++I) {
        TGdrSymbol* S = L[I];
        if (S->MainGroupIndex() != 0)
            continue;
        const String Article = ArticleOf(S);
        // Symbols without an article are put into group 1. Noting it in Used makes an article
        // numbered later skip 1 and start at 2.
        if (IsBlank(Article)) {
            S->SetMainGroupIndex(1);
            Used.insert(1);
            continue;
        }
        // Last is not reset between symbols, so the search for a free number goes on from the one
        // given last.
        do
            ++Last;
        while (Used.count(Last));
        Used.insert(Last);
        S->SetMainGroupIndex(Last);
        // Only later symbols need a look, since the earlier ones have a group by now. A symbol
        // that has the same article but already a group keeps its own.
        for (std::size_t J = I + 1; J < L.size(); ++J)
            if (L[J]->MainGroupIndex() == 0 &&
                String::localeAwareCompare(ArticleOf(L[J]), Article) == 0)
                L[J]->SetMainGroupIndex(Last);
    }
}

bool CheckArticleSetGroupIndex(TKvnObjectList* AList, const String& AArticle)
{
    bool Any = false;
    // The call stands to the left of the ||, so it runs for every symbol even after Any has become
    // true.
    for (TGdrSymbol* S : SymbolsOf(AList))
        Any = S->CheckArticleSetGroupIndex(AArticle) || Any;
    return Any;
}

namespace {

// Names are not compared, so the lists given to the functions below must hold symbols of one name.
// ASymbol is the asking side, which matters because the group rule is one-sided.
bool Same(const TGdrSymbol* ASymbol, const TGdrSymbol* S)
{
    return ASymbol->IsSameComponent(S, scAssumeSameSymbolName);
}

void RemoveWhere(TKvnObjectList* AList, const std::function<bool(const TGdrSymbol*)>& ATest)
{
    bool Any = false;
    // Matches are first set to null and packed away at the end, so the indices hold still during
    // the loop. Entries that are no symbols are not tested.
    for (int I = 0; I < AList->Count(); ++I)
        if (const TGdrSymbol* S = dynamic_cast<const TGdrSymbol*>(AList->Items(I)); S && ATest(S)) {
            AList->SetItems(I, nullptr);
            Any = true;
        }
    if (Any)
        AList->Pack();
}

} // namespace

void RemoveNotSameComponent(TKvnObjectList* AList, const TGdrSymbol* ASymbol)
{
    RemoveWhere(AList,
                [ASymbol](const TGdrSymbol* S) { return S != ASymbol && !Same(ASymbol, S); });
}

// ASymbol itself goes too when it is in the list, since a symbol is the same component as itself.
void RemoveSameComponent(TKvnObjectList* AList, const TGdrSymbol* ASymbol)
{
    RemoveWhere(AList, [ASymbol](const TGdrSymbol* S) { return Same(ASymbol, S); });
}

int CountComponentSymbols(const TKvnObjectList* AList, const TGdrSymbol* ASymbol)
{
    int N = 0;
    for (const TGdrSymbol* S : SymbolsOf(AList))
        N += Same(ASymbol, S);
    return N;
}

int ComponentCount(const TKvnObjectList* AList)
{
    // The page rule holds for every entry, also a single one.
    auto Counts = [](const TGdrSymbol* S) {
        const IComponentPage* P = S->ComponentPage();
        return P && (P->NormalSchematic() || P->NormalGroundPlane());
    };
    std::vector<TGdrSymbol*> Work = SymbolsOf(AList);
    int N = 0;
    while (!Work.empty()) {
        const TGdrSymbol* First = Work.front();
        // A symbol on another kind of page opens no component of its own. It can still be absorbed
        // below by a counting symbol that stands before it.
        if (!Counts(First)) {
            Work.erase(Work.begin());
            continue;
        }
        std::vector<TGdrSymbol*> Rest;
        // First matches itself and so is not carried into Rest; each round shrinks Work and the
        // loop ends. If the first two of three symbols belong together, round one takes both and
        // round two the third, giving 2.
        for (TGdrSymbol* S : Work)
            if (!Same(First, S))
                Rest.push_back(S);
        Work.swap(Rest);
        ++N;
    }
    return N;
}

// ---- the symbol list's sort and name list

void TSymbols::SortSymbols(const TSortProcedure& AMethod)
{
    // The list's own sort procedure is put back on both ways out, so a sort that throws does not
    // leave AMethod in place.
    const TSortProcedure Previous = OnSort();
    SetOnSort(AMethod);
    try {
        Sort();
    } catch (...) {
        SetOnSort(Previous);
        throw;
    }
    SetOnSort(Previous);
}

// Returns null, not an empty list, when no symbol has a wanted object type. Otherwise the caller
// receives a new sorted list with each name once.
TNameStringList* TSymbols::NameList(const TObjectTypeSet& AObjectTypes, bool WithData) const
{
    TNameStringList* R = nullptr;
    for (int I = 0; I < Count(); ++I) {
        const TGdrSymbol* S = Symbol(I);
        if (!S || !AObjectTypes.Contains(S->SymbolObjectType()))
            continue;
        if (!R) {
            R = new TNameStringList;
            R->SetSorted(true);
            R->SetDuplicates(dupIgnore);
        }
        const String Name = S->SymbolTexts() ? S->SymbolTexts()->StringFullName() : String();
        int At = 0;
        // Looking the name up first matters with WithData: for a duplicate the list would ignore
        // the entry and the new DataList() would have no holder. The first symbol of a name thus
        // provides the data.
        if (R->Find(Name, At))
            continue;
        if (WithData)
            R->AddObject(Name, S->DataList());
        else
            R->Add(Name);
    }
    return R;
}

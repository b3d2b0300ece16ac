// Name proposals and the used-name lists of the project document.

#include "document/DocNames.h"

#include "designations/ProjectCallbacks.h"
#include "designations/RefIDStrings.h"
#include "designations/ReferenceIDs.h"
#include "document/DocFreeNames.h"
#include "document/DocNameIndex.h"
#include "document/DocPage.h"
#include "document/DocScan.h"
#include "document/Drawing.h"
#include "foundation/Counters.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/TextUtils.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/ObjectLists.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "symbols/ComponentDatabase.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Gathers the names, sub names, pin names, types, articles and functions in use in a project and
// derives proposals from them: the next free name, a counted name, or one picked from a list. Most
// collectors walk pages and their objects into a vector of candidates, which is sorted and freed
// of repeats once at the end. Questions about one name go through the name index instead and
// compare each candidate again, because the index may list symbols that do not match. GetNewName
// ties these together by choosing a collector per mode. Availability lists also ask a callback
// shared by the whole program, which must be installed first.
TDBPickMenuProc& DBPickMenuProc()
{
    // A static inside the function is built at the first call, so installing the callback does not
    // depend on the order in which static objects of other units are constructed.
    static TDBPickMenuProc Proc;
    return Proc;
}

// Numbers of language texts; they are used only as arguments for GetLanguageText, so the captions
// follow the chosen language.
constexpr Word TextNamesInUse = 863;
constexpr Word TextSelectName = 862;
constexpr Word TextSelectRelated = 1950;
constexpr Word TextType = 65;
constexpr Word TextArticle = 64;
constexpr Word TextTypeOnly = 2135;
constexpr Word TextArticleOnly = 2281;
constexpr Word TextFunctionsInUse = 2136;
constexpr Word TextSelectFunction = 2137;

// One candidate of a used-name list with the object it carries (owned until it is stored).
struct TNameItem {
    String Name;
    TObject* Object = nullptr;
};

// Candidates are gathered unsorted; one sort in natural order and one pass that drops exact
// repeats (the first keeps its object) replace a sorted insertion per name.
void StoreNames(std::vector<TNameItem>& AItems, TStrings& AList)
{
    // Each key is paired with the index of its item, so only keys and indexes are moved by the
    // sort and AItems stays in place. Last can therefore point at a name inside AItems until the
    // clear at the end.
    std::vector<std::pair<QByteArray, std::size_t>> Keys;
    Keys.reserve(AItems.size());
    for (std::size_t I = 0; I < AItems.size(); ++I)
        Keys.emplace_back(NaturalSortKey(AItems[I].Name), I);
    // Only the keys are compared, and a stable sort keeps equal keys in the order they were
    // gathered. This is what lets the first of several identical names win with its object.
    std::stable_sort(Keys.begin(), Keys.end(),
                     [](const auto& A, const auto& B) { return A.first < B.first; });
    const String* Last = nullptr;
    for (const auto& Key : Keys) {
        TNameItem& Item = AItems[Key.second];
        // The name text itself is compared, not the key, so two different names that share a sort
        // key both go on to the list.
        if (Last && *Last == Item.Name) {
            delete Item.Object;
            continue;
        }
        Last = &Item.Name;
        const int At = AList.AddObject(Item.Name, Item.Object);
        // The list may refuse the name or answer with a row that holds another object. In both
        // cases it did not take this object over, so it is deleted here; an object found at its
        // row now belongs to the list.
        if (Item.Object && (At < 0 || AList.Objects(At) != Item.Object))
            delete Item.Object;
    }
    AItems.clear();
}

// The list is sorted and ignores duplicates. ABasicNameFormat is stored in the list because
// GetUsedObjectNames reads the wanted format from there and not from a parameter.
std::unique_ptr<TNameStringList> NewNameList(bool ABasicNameFormat = false)
{
    auto List = std::make_unique<TNameStringList>();
    List->SetSorted(true);
    List->SetDuplicates(dupIgnore);
    List->SetBasicRefNameFormat(ABasicNameFormat);
    return List;
}

// Empties AItems, since StoreNames hands the objects on or deletes them. The result is never null;
// without candidates it is an empty list.
std::unique_ptr<TNameStringList> SortedNames(std::vector<TNameItem>& AItems)
{
    auto List = NewNameList();
    StoreNames(AItems, *List);
    return List;
}

void AddIfNotBlank(std::vector<TNameItem>& AItems, const String& AName)
{
    if (!IsBlank(AName))
        AItems.push_back({AName, nullptr});
}

// Basic only matters together with FullName: the forms without designation are the same for both
// formats.
String SymbolNameForm(const TSymbolTexts& T, bool FullName, bool WithSubName, bool Basic)
{
    if (FullName && WithSubName)
        return Basic ? T.StringFullNameSubNameBasicFormat() : T.StringFullNameSubName();
    if (FullName)
        return Basic ? T.StringFullNameBasicFormat() : T.StringFullName();
    return WithSubName ? T.StringNameSubName() : T.StringName();
}

// The gate every candidate of GetUsedObjectNames passes.
class TNameGate {
public:
    // The search text filters only when it holds a wildcard. With "K*" the names are matched
    // against the pattern; with "K1" FPattern stays empty and every name passes, so a caller can
    // hand in the current name and still get the whole list.
    TNameGate(bool AAvailOnly, bool AWithData, TAvailOptions AOptions, const String& ASearchStr,
              std::vector<TNameItem>& AOut)
        : FAvailOnly(AAvailOnly), FWithData(AWithData), FOptions(AOptions), FOut(AOut)
    {
        if (ASearchStr.contains(u'*') || ASearchStr.contains(u'?'))
            FPattern = ASearchStr;
    }

    // Without FAvailOnly repeats are let through, as StoreNames drops them later. With it each
    // distinct name is put to the callback once, with the characteristics of the first object that
    // offered it; later objects of the same name are not asked about.
    void Offer(const String& AName, const IElComponentCharacteristicsPtr& AChars,
               const TGdrSymbol* ASymbol)
    {
        if (IsBlank(AName) || (!FPattern.isEmpty() && !WildCardMatch(FPattern, AName)))
            return;
        if (!FAvailOnly) {
            FOut.push_back({AName, nullptr});
            return;
        }
        if (FSeen.contains(AName))
            return;
        // StoreNames deletes an object that the list does not take, so what DataList returns here
        // must be the receiver's to own. It is fetched only for a name that was accepted,
        // otherwise nobody would hold it.
        if (FillDBPickMenuFor(AName, AChars, FOptions))
            FOut.push_back({AName, FWithData && ASymbol ? ASymbol->DataList() : nullptr});
        // Refused names are remembered too, so the callback is not asked again for each further
        // symbol of that name.
        FSeen.insert(AName);
    }

private:
    bool FAvailOnly;
    bool FWithData;
    TAvailOptions FOptions;
    String FPattern;
    QSet<String> FSeen;
    std::vector<TNameItem>& FOut;
};

// A blank article or a drawing without a component database counts as not found, and so does a
// result of zero or less from FindArticle.
bool ArticleInProjectDatabase(const TDrawing& ADrawing, const TSymbolTexts& ATexts)
{
    const String Article = ATexts.Article();
    IComponentDatabase* Db = ADrawing.ComponentDatabase();
    return !IsBlank(Article) && Db && Db->FindArticle(Article) > 0;
}

// The first row equal to AValue, else the first that contains it; -1 when none.
int PreselectedRow(const TStrings& AList, const String& AValue)
{
    // The exact search goes first because a partial match may come earlier in the list: for "K1"
    // in the rows "K10", "K1" the result is 1, while the loop alone would stop at 0.
    const int Exact = AList.IndexOf(AValue);
    if (Exact >= 0)
        return Exact;
    for (int I = 0; I < AList.Count(); ++I)
        if (AList.Strings(I).contains(AValue))
            return I;
    return -1;
}

QStringList ToStringList(const TStrings& AList)
{
    QStringList R;
    R.reserve(AList.Count());
    for (int I = 0; I < AList.Count(); ++I)
        R << AList.Strings(I);
    return R;
}

// Shows the list; a confirmed row replaces AValue.
void PickFromList(const TStrings& AList, Word ACaption, Word APrompt, bool ASizeable,
                  const String& APreselect, String& AValue)
{
    TSelectFromListRequest Request;
    Request.Caption = GetLanguageText(ACaption);
    Request.Prompt = GetLanguageText(APrompt);
    Request.Items = ToStringList(AList);
    Request.Index = PreselectedRow(AList, APreselect);
    Request.Sizeable = ASizeable;
    if (SelectFromList(Request) && Request.Index >= 0 && Request.Index < Request.Items.size())
        AValue = Request.Items[Request.Index];
}

// Calls AFunc in page order and, within a page, in list order. Missing pages, missing symbol lists
// and empty places are skipped, so AFunc gets valid references.
template <class F> void ForEachSymbol(const TDocPages& APages, F AFunc)
{
    for (int P = 0; P < APages.Count(); ++P) {
        TDocPage* Page = APages.Page(P);
        TSymbols* Symbols = Page ? Page->Symbols() : nullptr;
        for (int I = 0; Symbols && I < Symbols->Count(); ++I)
            if (TGdrSymbol* S = SymbolAt(*Symbols, I))
                AFunc(*Page, *S);
    }
}

// Connections without pin texts are passed over, so AFunc can use its argument without a check.
template <class F> void ForEachPin(const TGdrSymbol& ASymbol, F AFunc)
{
    TConnections* Conns = ASymbol.Connections();
    for (int I = 0; Conns && I < Conns->Count(); ++I)
        if (TConnection* C = Conns->GetItem(I); C && C->PinTexts())
            AFunc(*C->PinTexts());
}

// The test for symbol texts belongs to the condition: callers use SymbolTexts() without a further
// null check after it.
bool IsSymbolOrCable(const TGdrSymbol& S)
{
    const TObjectType T = S.SymbolObjectType();
    return (T == ot_Symbol || T == ot_Cable) && S.HasSymbolTexts();
}

} // namespace

// Replaces the callback for the whole program. An empty one takes it away again, after which
// FillDBPickMenuFor answers false and the lists of available names come out empty.
void SetDBPickMenuProc(TDBPickMenuProc AProc)
{
    DBPickMenuProc() = std::move(AProc);
}

bool HasDBPickMenuProc()
{
    return bool(DBPickMenuProc());
}

// Without an installed callback nothing counts as available; the first test also keeps an empty
// callback from being called.
bool FillDBPickMenuFor(const String& AName, const IElComponentCharacteristicsPtr& AChars,
                       TAvailOptions AOptions)
{
    return DBPickMenuProc() && DBPickMenuProc()(AName, AChars, AOptions);
}

// Collectors and free-name searches build the names they compare through this method, so a change
// of the format here also changes which names are found equal.
String TDrawing::GetFullName(const TNameStrRec& AName, bool AIsSignal) const
{
    const TReferenceIDs* Ids = ReferenceIDs();
    const TReferenceIDList* Products = Ids ? Ids->List(asProduct) : nullptr;
    // The product part is reported only if the designation contains a "-" and the project has at
    // least one product entry; a dash alone is not enough.
    const bool HasProduct = AName.RefID.contains(u'-') && Products && Products->Count() > 0;
    // A drawing without reference designations still gets a name, packed with the default syntax
    // and an empty order string.
    const TRefIDSyntax Syntax = Ids ? Ids->Syntax() : TRefIDSyntax();
    const String Order = Ids ? Ids->DisplayFormat2() : String();
    return TRefIDUtils::PackString(AIsSignal ? ot_Signal : ot_Symbol, AName, HasProduct, Syntax,
                                   Order);
}

// Adds the names in use to NameList without clearing it first. LibName changes both the filter and
// the name form for symbols; the other object kinds ignore it, as they do RelatedTypes, FullName
// and WithSubName.
void TDrawing::GetUsedObjectNames(bool WithSubName, bool AvailOnly, bool FullName, bool WithData,
                                  const TObjectTypeSet& ObjectTypes,
                                  const TSymbolTypeSet& RelatedTypes, TAvailOptions AvailOptions,
                                  const String& SearchStr, const String& LibName,
                                  TStrings* NameList) const
{
    if (!NameList)
        return;
    // The name format is a property of the target list. A list of another class gives false here
    // and so the normal format.
    const auto* Names = dynamic_cast<const TNameStringList*>(NameList);
    const bool Basic = Names && Names->BasicRefNameFormat();
    std::vector<TNameItem> Items;
    TNameGate Gate(AvailOnly, WithData, AvailOptions, SearchStr, Items);
    const int PageCount = FPages->Count();
    for (int P = 0; P < PageCount; ++P) {
        TDocPage* Page = FPages->Page(P);
        if (!Page)
            continue;
        // The branches exclude each other, in the order page, line, connection, symbol. A set that
        // holds ot_Page together with ot_Symbol therefore yields page names only.
        if (ObjectTypes.Contains(ot_Page)) {
            Gate.Offer(Page->GetPageCompText(tt_SymbolName), nullptr, nullptr);
        } else if (ObjectTypes.Contains(ot_Line)) {
            TLines* Lines = Page->Lines();
            for (int I = 0; Lines && I < Lines->Count(); ++I)
                if (TGdrLine* L = Lines->Line(I); L && L->PartLine())
                    Gate.Offer(L->LineTexts()->StringName(), MakeLineCharacteristics(L), nullptr);
        } else if (ObjectTypes.Contains(ot_Connection)) {
            // Free connection points are read from the last page only.
            if (P != PageCount - 1)
                continue;
            TConnections* Conns = Page->Connections();
            for (int I = 0; Conns && I < Conns->Count(); ++I)
                if (TConnection* C = Conns->GetItem(I); C && C->PinTexts())
                    Gate.Offer(C->PinTexts()->StringPinName(), nullptr, nullptr);
        } else {
            TSymbols* Symbols = Page->Symbols();
            for (int I = 0; Symbols && I < Symbols->Count(); ++I) {
                TGdrSymbol* S = Symbols->Symbol(I);
                if (!S || !S->HasSymbolTexts())
                    continue;
                const TSymbolTexts& T = *S->SymbolTexts();
                // Availability is tested in two stages: the symbol's article must be in the
                // project database, and then the gate asks the callback about the name. Testing
                // the article here keeps a symbol without one from using up the single question
                // per name.
                if (AvailOnly && !ArticleInProjectDatabase(*this, T))
                    continue;
                if (!ObjectTypes.Contains(S->SymbolObjectType()))
                    continue;
                String Name;
                // A blank LibName leaves the choice to RelatedTypes, where an empty set means no
                // restriction. In the other two cases RelatedTypes is not looked at.
                if (IsBlank(LibName)) {
                    if (!RelatedTypes.Empty() && !RelatedTypes.Contains(S->SymbolType1()))
                        continue;
                    Name = SymbolNameForm(T, FullName, WithSubName, Basic);
                } else if (S->SymbolObjectType() == ot_Signal) {
                    // For signals LibName is compared, case included, with the name without its
                    // sub name, and the form with the sub name is listed. LibName "L1" thus
                    // gathers every variant in use of the signal L1, whatever WithSubName says.
                    if (SymbolNameForm(T, FullName, false, Basic) != LibName)
                        continue;
                    Name = SymbolNameForm(T, FullName, true, Basic);
                } else {
                    // Other objects are chosen by their library name, case ignored, and listed
                    // without the sub name even if WithSubName is set.
                    if (S->GetPASBaseLibname().compare(LibName, Qt::CaseInsensitive) != 0)
                        continue;
                    Name = SymbolNameForm(T, FullName, false, Basic);
                }
                Gate.Offer(Name, S->ComponentCharacteristics(), S);
            }
        }
    }
    StoreNames(Items, *NameList);
}

// Unlike GetUsedObjectNames this reads symbols only and fills a search object instead of a sorted
// list. Page, line and connection names do not get in this way.
void TDrawing::CollectUsedFullNames(const TObjectTypeSet& ObjectTypes, bool WithSubName,
                                    bool BasicNameFormat, TFreeNameSearch& AUsed) const
{
    ForEachSymbol(*FPages, [&](TDocPage&, TGdrSymbol& S) {
        if (!S.HasSymbolTexts() || !ObjectTypes.Contains(S.SymbolObjectType()))
            return;
        // Without designation the full name, basic or not, is the plain name.
        if (const String* Plain = WithSubName ? nullptr : PlainWholeName(S)) {
            if (!IsBlank(*Plain))
                AUsed.Add(*Plain);
            return;
        }
        const String Name = SymbolNameForm(*S.SymbolTexts(), true, WithSubName, BasicNameFormat);
        if (!IsBlank(Name))
            AUsed.Add(Name);
    });
}

std::unique_ptr<TNameStringList>
TDrawing::GetUsedNames(bool WithSubName, bool AvailOnly, bool FullName, bool WithData,
                       const TObjectTypeSet& ObjectTypes, const TSymbolTypeSet& RelatedTypes,
                       TAvailOptions AvailOptions, const String& SearchStr, const String& LibName,
                       bool BasicNameFormat) const
{
    auto List = NewNameList(BasicNameFormat);
    GetUsedObjectNames(WithSubName, AvailOnly, FullName, WithData, ObjectTypes, RelatedTypes,
                       AvailOptions, SearchStr, LibName, List.get());
    return List;
}

std::unique_ptr<TNameStringList> TDrawing::GetUsedLineNames() const
{
    std::vector<TNameItem> Items;
    for (int P = 0; P < FPages->Count(); ++P) {
        // Found is reset for each page, so a missing page leaves it null and the loop below does
        // not run on the previous page's list.
        TLines* Found = nullptr;
        if (TDocPage* Page = FPages->Page(P))
            Page->FindPartLines(Found);
        const TBorrowedList<TLines> Own(Found);
        for (int I = 0; Found && I < Found->Count(); ++I)
            if (TGdrLine* L = Found->Line(I); L && L->LineTexts())
                AddIfNotBlank(Items, L->LineTexts()->StringName());
    }
    return SortedNames(Items);
}

// Returns an empty list, not null, for a blank name. The comparison with the full name respects
// case.
std::unique_ptr<TNameStringList> TDrawing::GetUsedSubNames(const TNameStrRec& AName) const
{
    std::vector<TNameItem> Items;
    if (!AName.IsBlank()) {
        TNameStrRec Name = AName;
        // Trimmed before the full name is built, so that spaces around the typed parts do not keep
        // it from matching.
        Name.Trim();
        const String Full = GetFullName(Name, false);
        for (const TDocNameHit& H : NameIndex().Candidates(Full)) {
            const TSymbolTexts* T = H.Symbol->SymbolTexts();
            const auto* NameText = T ? dynamic_cast<const TNameText*>(T->NameText()) : nullptr;
            // The index ignores case and also files the forms with sub name, so a candidate can be
            // "k1" when "K1" was asked. The exact comparison leaves such symbols out.
            if (NameText && T->StringFullName() == Full)
                AddIfNotBlank(Items, NameText->SubName());
        }
    }
    return SortedNames(Items);
}

// The name "*" stands for all symbols; any designation given with it is then ignored. Otherwise
// only pins of symbols with exactly this full name are listed.
std::unique_ptr<TNameStringList> TDrawing::GetUsedPinNames(const TNameStrRec& AName) const
{
    std::vector<TNameItem> Items;
    if (!AName.IsBlank()) {
        TNameStrRec Name = AName;
        Name.Trim();
        const bool All = Name.Name == u"*";
        const String Full = All ? String() : GetFullName(Name, false);
        // These symbol types contribute no pin names, not even when their name matches or "*" was
        // asked.
        const TSymbolTypeSet Skipped{st_Branch, st_Signal, st_WireNumber, st_TestPoint,
                                     st_MultiSignal};
        const auto Take = [&](TGdrSymbol& S) {
            if (Skipped.Contains(S.SymbolType1()) || !S.HasConnections())
                return;
            if (!All && (!S.SymbolTexts() || S.SymbolTexts()->StringFullName() != Full))
                return;
            ForEachPin(S, [&](const TPinTexts& T) { AddIfNotBlank(Items, T.StringPinName()); });
        };
        // The index answers for one name only, so the question for all symbols has to walk the
        // pages. Both ways share Take and thus the same filters.
        if (All)
            ForEachSymbol(*FPages, [&](TDocPage&, TGdrSymbol& S) { Take(S); });
        else
            for (const TDocNameHit& H : NameIndex().Candidates(Full))
                Take(*H.Symbol);
    }
    return SortedNames(Items);
}

// Fills two lists that belong together row by row: main values in MainList, their partners in
// SubList. IsType makes the type the main value, otherwise the article is. Callers use one row
// index for both lists.
void TDrawing::GetUsedTypesOrArts(bool IsType, const TObjectTypeSet& ObjectTypes,
                                  const String& LibName, std::unique_ptr<TNameStringList>& MainList,
                                  std::unique_ptr<TStringList>& SubList) const
{
    // A main value keeps the first non-blank partner met in page order.
    std::vector<String> Order;
    QHash<String, String> Partner;
    auto AddPair = [&](const String& AType, const String& AArticle) {
        const String& Main = IsType ? AType : AArticle;
        const String& Other = IsType ? AArticle : AType;
        if (IsBlank(Main))
            return;
        // With IsType set, the pairs (A, blank), (A, X1), (A, X2) leave X1 as the partner of A:
        // the blank is filled by the second pair, and the third changes nothing. A main value
        // without any partner keeps a blank.
        auto It = Partner.find(Main);
        if (It == Partner.end()) {
            Partner.insert(Main, Other);
            Order.push_back(Main);
        } else if (IsBlank(*It)) {
            *It = Other;
        }
    };
    for (int P = 0; P < FPages->Count(); ++P) {
        TDocPage* Page = FPages->Page(P);
        if (!Page)
            continue;
        // With ot_Line in the set the symbols of the page are not read at all, and LibName has no
        // effect.
        if (ObjectTypes.Contains(ot_Line)) {
            TLines* Lines = Page->Lines();
            for (int I = 0; Lines && I < Lines->Count(); ++I)
                if (TGdrLine* L = Lines->Line(I); L && L->PartLine())
                    AddPair(L->LineTexts()->SymbType(), L->LineTexts()->Article());
            continue;
        }
        TSymbols* Symbols = Page->Symbols();
        for (int I = 0; Symbols && I < Symbols->Count(); ++I) {
            TGdrSymbol* S = Symbols->Symbol(I);
            if (!S || !S->HasSymbolTexts() || !ObjectTypes.Contains(S->SymbolObjectType()))
                continue;
            if (!IsBlank(LibName)) {
                if (S->GetPASBaseLibname().compare(LibName, Qt::CaseInsensitive) != 0)
                    continue;
            }
            AddPair(S->SymbolTexts()->SymbType(), S->SymbolTexts()->Article());
        }
    }
    std::vector<TNameItem> Items;
    Items.reserve(Order.size());
    for (const String& Main : Order)
        Items.push_back({Main, nullptr});
    MainList = SortedNames(Items);
    SubList = std::make_unique<TStringList>();
    // Built from the finished MainList, because sorting has changed the order of the main values.
    // SubList must stay unsorted, or its rows would no longer match their main values.
    for (int I = 0; I < MainList->Count(); ++I)
        SubList->Add(Partner.value(MainList->Strings(I)));
}

// Symbol functions and pin descriptions go into one common list; a text used in both places
// appears once.
std::unique_ptr<TNameStringList> TDrawing::GetUsedFunctions(bool WithSymDis, bool WithPinDis) const
{
    std::vector<TNameItem> Items;
    ForEachSymbol(*FPages, [&](TDocPage&, TGdrSymbol& S) {
        if (!IsSymbolOrCable(S))
            return;
        if (WithSymDis)
            AddIfNotBlank(Items, S.SymbolTexts()->SymbFunction());
        if (WithPinDis)
            ForEachPin(S,
                       [&](const TPinTexts& T) { AddIfNotBlank(Items, T.StringPinDescription()); });
    });
    return SortedNames(Items);
}

// ATextType is handed to each pin unchanged and decides which of its texts is listed; blank texts
// are left out.
std::unique_ptr<TNameStringList> TDrawing::GetUsedPinText(Integer ATextType) const
{
    std::vector<TNameItem> Items;
    ForEachSymbol(*FPages, [&](TDocPage&, TGdrSymbol& S) {
        if (IsSymbolOrCable(S))
            ForEachPin(S, [&](const TPinTexts& T) {
                AddIfNotBlank(Items, T.GetPinStringText(ATextType));
            });
    });
    return SortedNames(Items);
}

std::unique_ptr<TNameStringList> TDrawing::GetUsedFreeTexts() const
{
    std::vector<TNameItem> Items;
    for (int P = 0; P < FPages->Count(); ++P) {
        TTexts* Texts = FPages->Page(P) ? FPages->Page(P)->Texts() : nullptr;
        for (int I = 0; Texts && I < Texts->Count(); ++I)
            if (TGdrText* T = Texts->Items(I))
                AddIfNotBlank(Items, T->TheText());
    }
    return SortedNames(Items);
}

std::unique_ptr<TFreeNameSearch>
TDrawing::NextFreeNameSearch(const TObjectTypeSet& ObjectTypes) const
{
    // The symbols' names as the used-name list holds them, looked up by hash.
    auto Used = std::make_unique<TFreeNameSearch>(
        [this](const TNameStrRec& N, bool AIsSignal) { return GetFullName(N, AIsSignal); });
    CollectUsedFullNames(ObjectTypes, ObjectTypes.Contains(ot_Signal), true, *Used);
    return Used;
}

// Returns a proposal and changes nothing in the drawing. When the user cancels a pick list the
// proposal is whatever the mode set before, which is empty for gs_Used and gs_Avail; gs_Same
// leaves it empty as well.
String TDrawing::GetNewName(const TObjectTypeSet& ObjectTypes, const TSymbolTypeSet& RelatedTypes,
                            TGetNameMode GetMode, bool WithSubName, bool SkipCompName,
                            bool FullName, const String& RefID, const String& AName,
                            const String& Lib_SubName, TNoSys ANoSys, Integer ACountInc,
                            TSymbolType SymbType) const
{
    String Name = AName;
    TGetNameMode Mode = GetMode;
    // A "?" in the name overrides the requested mode: "K?" with gs_Used becomes "K" with
    // gs_NextFree. Only the first one is removed.
    if (const qsizetype Q = Name.indexOf(u'?'); Q >= 0) {
        Name.remove(Q, 1);
        Mode = gs_NextFree;
    }
    // A component prefix names the component whose pin is meant; signals and lines keep ":".
    bool HasPrefix = false;
    String CompName;
    if (!ObjectTypes.Contains(ot_Signal) && !ObjectTypes.Contains(ot_Line)) {
        // "K1:3" is split into the component "K1" and the pin name "3". A colon in first place is
        // no prefix, since the component name would be empty.
        if (const qsizetype C = Name.indexOf(u':'); C >= 1) {
            HasPrefix = true;
            CompName = Name.left(C);
            Name = Name.mid(C + 1);
        }
    }
    const TFullNameFunc FullNameOf = [this](const TNameStrRec& N, bool AIsSignal) {
        return GetFullName(N, AIsSignal);
    };
    // True only when signals are the sole type in the set; the tests with Contains elsewhere also
    // accept mixed sets.
    const bool OnlySignals = ObjectTypes == TObjectTypeSet{ot_Signal};
    const String Preselect = FullName ? GetFullName(TNameStrRec{RefID, Name}, OnlySignals) : Name;
    // Deferred, so the pins are gathered only in the modes that need them.
    auto CompPins = [&] { return GetUsedPinNames(TNameStrRec{RefID, CompName}); };

    String Proposal;
    switch (Mode) {
    case gs_Same:
        break;
    case gs_CountUp:
    case gs_CountDown: {
        const bool Up = Mode == gs_CountUp;
        // Terminals count the first run of digits in the name. Otherwise the name is counted when
        // there is no prefix or a connection is meant: for "K1:3" that is the 3. With a prefix and
        // other types the component's own name is counted.
        if (SymbType == st_Terminal)
            Proposal = IncrementCounterTextFirstRun(Name, Up, ANoSys, ACountInc, false);
        else if (!HasPrefix || ObjectTypes.Contains(ot_Connection))
            Proposal = IncrementCounterText(Name, Up, ANoSys, ACountInc, false);
        else
            CompName = IncrementCounterTextFirstRun(CompName, Up, ANoSys, ACountInc, false);
        break;
    }
    case gs_NextFree: {
        TNameStrRec Found;
        // For a pin the search runs over the pins of that component only and without designation,
        // because pin names need to be unique just within their component.
        if (HasPrefix) {
            const auto Used = CompPins();
            FindFreeName(TNameStrRec{String(), Name}, Used.get(), FullNameOf, Found, false, ANoSys,
                         0);
            Proposal = GetFullName(Found, false);
        } else if (!ObjectTypes.Contains(ot_Page) && !ObjectTypes.Contains(ot_Line) &&
                   !ObjectTypes.Contains(ot_Connection)) {
            // Symbols use the hashed search. The result's Name is copied into Proposal within this
            // statement, while the temporary search object still exists.
            Proposal = NextFreeNameSearch(ObjectTypes)
                           ->Find(TNameStrRec{RefID, Name}, true, ANoSys, 0)
                           .Name;
        } else {
            // Pages, lines and connections are not covered by the search over symbols, so their
            // names come from the used-name list. It is asked for full names in basic format.
            const auto Used = GetUsedNames(ObjectTypes.Contains(ot_Signal), false, true, false,
                                           ObjectTypes, {}, {}, String(), String(), true);
            FindFreeName(TNameStrRec{RefID, Name}, Used.get(), FullNameOf, Found, true, ANoSys, 0);
            Proposal = Found.Name;
        }
        break;
    }
    // Name is passed as the search text, so the list is narrowed only if the name holds a "*" or a
    // remaining "?".
    case gs_Used: {
        std::unique_ptr<TNameStringList> List;
        if (HasPrefix)
            List = CompPins();
        else if (ObjectTypes.Contains(ot_Line))
            List = GetUsedLineNames();
        else
            List = GetUsedNames(WithSubName, false, FullName, false, ObjectTypes, {}, {}, Name,
                                String(), false);
        PickFromList(*List, TextNamesInUse, TextSelectName, true, Preselect, Proposal);
        break;
    }
    case gs_Avail: {
        // WithSubName is not passed on here; available names are listed without sub names. Without
        // an installed callback the list is empty.
        const auto List =
            GetUsedNames(false, true, FullName, false, ObjectTypes, {}, {}, Name, String(), false);
        PickFromList(*List, TextNamesInUse, TextSelectName, false, Preselect, Proposal);
        break;
    }
    case gs_Related: {
        std::unique_ptr<TNameStringList> List;
        if (HasPrefix) {
            List = CompPins();
        } else {
            String LibSub = Lib_SubName;
            if (OnlySignals) {
                // A signal is looked up by the part before the variant character, which is ":"
                // when there are no default settings. "24V:1" gives "24V", and a name without that
                // character is used whole.
                const QChar Variant = Defs() ? Defs()->VariantPreText() : QChar(u':');
                const qsizetype V = Name.indexOf(Variant);
                LibSub = V >= 0 ? Name.left(V) : Name;
                if (FullName && !IsBlank(RefID)) {
                    Proposal = GetFullName(TNameStrRec{RefID, LibSub}, false);
                    LibSub = Name;
                }
            }
            List = GetUsedNames(WithSubName, false, FullName, false, ObjectTypes, RelatedTypes, {},
                                Name, LibSub, false);
        }
        PickFromList(*List, TextNamesInUse, TextSelectRelated, false, Preselect, Proposal);
        break;
    }
    case gs_UsedSub: {
        const auto List = GetUsedSubNames(TNameStrRec{RefID, Name});
        // The given sub name is the fallback that a cancelled dialog returns.
        Proposal = Lib_SubName;
        PickFromList(*List, TextNamesInUse, TextSelectName, false, Preselect, Proposal);
        break;
    }
    case gs_NextFreeSub: {
        const auto Used = GetUsedSubNames(TNameStrRec{RefID, Name});
        TNameStrRec Found;
        // The search starts from the given sub name with an empty designation, and only sub names
        // of symbols with this full name count as taken.
        FindFreeName(TNameStrRec{String(), Lib_SubName}, Used.get(), FullNameOf, Found, true,
                     ANoSys, 0);
        Proposal = GetFullName(Found, false);
        break;
    }
    }
    // The prefix was cut off at the start, so it has to be put back unless the caller wants the
    // bare pin name.
    if (HasPrefix && !SkipCompName)
        return JoinWithColon(CompName, Proposal);
    return Proposal;
}

// Returns true only when a row was confirmed; otherwise neither ATypeOrArt nor AOther is touched.
bool TDrawing::GetNewTypeOrArt(bool IsType, const TObjectTypeSet& ObjectTypes,
                               const String& LibName, String& ATypeOrArt, String& AOther,
                               bool AuxBtnOn) const
{
    std::unique_ptr<TNameStringList> Main;
    std::unique_ptr<TStringList> Sub;
    GetUsedTypesOrArts(IsType, ObjectTypes, LibName, Main, Sub);
    TListWindowRequest Request;
    Request.Caption = GetLanguageText(IsType ? TextType : TextArticle);
    Request.Width = 350;
    Request.Height = 300;
    Request.Sizeable = true;
    Request.OkCancel = true;
    Request.Columns.append(TListWindowRequest::TColumn{
        GetLanguageText(IsType ? TextType : TextArticle), ToStringList(*Main)});
    Request.Columns.append(TListWindowRequest::TColumn{
        GetLanguageText(IsType ? TextArticle : TextType), ToStringList(*Sub)});
    Request.Index = PreselectedRow(*Main, ATypeOrArt);
    Request.AuxCaption = GetLanguageText(IsType ? TextTypeOnly : TextArticleOnly);
    Request.AuxVisible = AuxBtnOn;
    Request.AuxTop = 60;
    const TListWindowResult Result = ShowListWindow(Request);
    // Both buttons confirm a choice. The index is checked against the main list, which suffices
    // for the second list too, because both have the same number of rows.
    if ((Result != TListWindowResult::Ok && Result != TListWindowResult::Aux) ||
        Request.Index < 0 || Request.Index >= Main->Count())
        return false;
    ATypeOrArt = Main->Strings(Request.Index);
    // Ok takes over both values of the row; the auxiliary button takes the main value and empties
    // the other one, so no partner of an earlier choice remains.
    if (Result == TListWindowResult::Ok)
        AOther = Sub->Strings(Request.Index);
    else
        AOther.clear();
    return true;
}

// True means that a text was picked from the list. The count modes change AFunc and still return
// false, so the result does not tell whether AFunc changed.
bool TDrawing::GetNewFunction(TGetNameMode GetMode, TNoSys ANoSys, Integer ACountInc,
                              String& AFunc) const
{
    if (GetMode == gs_CountUp || GetMode == gs_CountDown) {
        AFunc = IncrementCounterText(AFunc, GetMode == gs_CountUp, ANoSys, ACountInc, false);
        return false;
    }
    if (GetMode != gs_Used)
        return false;
    const auto List = GetUsedFunctions(true, true);
    const String Before = AFunc;
    TSelectFromListRequest Request;
    Request.Caption = GetLanguageText(TextFunctionsInUse);
    Request.Prompt = GetLanguageText(TextSelectFunction);
    Request.Items = ToStringList(*List);
    Request.Index = PreselectedRow(*List, Before);
    Request.Sizeable = true;
    // On cancel or without a valid row AFunc keeps its text.
    if (!SelectFromList(Request) || Request.Index < 0 || Request.Index >= Request.Items.size())
        return false;
    AFunc = Request.Items[Request.Index];
    return true;
}

namespace {

// The group indexes of the symbols named AName (the name index's candidates compared as the
// text search compares them); with SchematicOnly only those on schematic pages.
QSet<Integer> GroupIndexes(const TDrawing& D, const String& AName, bool SchematicOnly)
{
    QSet<Integer> R;
    if (IsBlank(AName))
        return R;
    for (const TDocNameHit& H : D.NameIndex().Candidates(AName)) {
        if (SchematicOnly && H.Page->PageType() != pt_Schematic)
            continue;
        // Candidates may include symbols filed under another name form or compared live, so each
        // one is checked against the symbol name before its index counts.
        if (H.Symbol->CompareSymbolText(tt_SymbolName, false, false, AName))
            R.insert(H.Symbol->MainGroupIndex());
    }
    return R;
}

} // namespace

// Returns the smallest index from 1 upwards that is not taken, so gaps are filled: with 1, 2 and 4
// in use the result is 3. Symbols on all kinds of pages count. A blank name gives 1.
Integer TDrawing::GetNextGroupIndex(const String& AName) const
{
    const QSet<Integer> Used = GroupIndexes(*this, AName, false);
    Integer Index = 1;
    while (Used.contains(Index))
        ++Index;
    return Index;
}

// Looks at schematic pages only, unlike GetNextGroupIndex, so adding one to this result need not
// give the same index. It is 0 when no symbol has the name.
Integer TDrawing::GetHighGroupIndex(const String& AName) const
{
    Integer High = 0;
    for (Integer Index : GroupIndexes(*this, AName, true))
        High = std::max(High, Index);
    return High;
}

// Both names are reduced to the same file name part and to upper case, so they match regardless of
// case. Without a list of join symbols no symbol is accepted.
bool TDrawing::LegalJoinSymbol(const String& ALibName) const
{
    const String Name = GetFileNamePart(0, ALibName).toUpper();
    for (int I = 0; FJoinSymbols && I < FJoinSymbols->Count(); ++I)
        if (GetFileNamePart(0, FJoinSymbols->Strings(I)).toUpper() == Name)
            return true;
    return false;
}

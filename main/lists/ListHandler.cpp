#include "lists/ListHandler.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ListMaster.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/DocWindowServices.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "lists/DataLink.h"
#include "lists/ListErrors.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/StringTable.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <QLoggingCategory>

#include <algorithm>
#include <set>

namespace {

Q_LOGGING_CATEGORY(LogListHandler, "mrl.lists.handler")

TDocWindow* GCurrentListWindow = nullptr;

// The data numbers whose first and last value name a page's items, by list kind.
std::vector<Integer> TitlePair(TPageFunction AKind)
{
    switch (AKind) {
    case pf_Part:
        return {63, 84};
    case pf_Comp:
        return {61};
    case pf_Term:
        return {100};
    case pf_Cable:
        return {150};
    case pf_PLC:
        return {200};
    default:
        return {};
    }
}

// The part before the first ":" unless the ":" comes first.
String NameOnlyOf(const String& AText)
{
    const qsizetype Colon = AText.indexOf(u':');
    return Colon > 0 ? AText.left(Colon) : AText;
}

} // namespace

TDocWindow* CurrentListWindow()
{
    return GCurrentListWindow;
}

class TListHandler::TWindowScope {
public:
    explicit TWindowScope(TDocWindow* AWindow) : FPrevious(GCurrentListWindow)
    {
        GCurrentListWindow = AWindow;
    }
    ~TWindowScope() { GCurrentListWindow = FPrevious; }
    TWindowScope(const TWindowScope&) = delete;
    TWindowScope& operator=(const TWindowScope&) = delete;

private:
    TDocWindow* FPrevious;
};

// ---------------------------------------------------------------- life

TListHandler::TListHandler(TDocWindow& AWindow, TWantedField AIsWantedField)
    : FScope(std::make_unique<TWindowScope>(&AWindow)), FWindow(AWindow),
      FIsWantedField(std::move(AIsWantedField)), FDrawing(AWindow.Drawing())
{
    SetLinkListType(lt_None);
    InitCounts();
}

TListHandler::~TListHandler() = default;

TDataLink* TListHandler::DataLink() const
{
    return dynamic_cast<TDataLink*>(FWindow.DataLink());
}

void TListHandler::SetLinkListType(int AListType)
{
    if (TDataLink* L = DataLink())
        L->SetListType(TListType(AListType));
}

TDocPage* TListHandler::PageAt(int AIndex) const
{
    if (!FDrawing || AIndex < 0 || AIndex >= FDrawing->Pages()->Count())
        return nullptr;
    return FDrawing->Pages()->Page(AIndex);
}

int TListHandler::PageCount() const
{
    return FDrawing ? FDrawing->Pages()->Count() : 0;
}

String TListHandler::PageName(int APageIndex) const
{
    if (TDataLink* L = DataLink())
        return L->GetPageNumberAndReferenceID(APageIndex, 0, nullptr);
    const TDocPage* P = PageAt(APageIndex);
    return P ? P->PageNumber() : String();
}

void TListHandler::ClampLastPage()
{
    if (FLastPage < 0 || FLastPage >= PageCount())
        FLastPage = PageCount() - 1;
}

void TListHandler::InitCounts()
{
    FFirstListPage = 0;
    FNumber = 0;
    FNextStartPage = 0;
    FNextCount = 0;
    FPageNextCount = 0;
    FPageFieldCount = 0;
    FItemCount = 0;
    FListItems = 0;
    FFirstPage = 0;
    FSinglePageList = false;
    FFirstItem = -1;
    FLastPage = -1;
    FPagesNextCount.clear();
    if (!FGroupLayers)
        FGroupLayers = std::make_unique<TStringList>();
    FGroupLayers->Clear();
    FGroupLayers->Add(QStringLiteral("0"));
}

void TListHandler::GetListItems(TListMaster*)
{
    FListItems = FItemCount;
}

Integer TListHandler::GetSkipCount(Integer)
{
    return 0;
}

void TListHandler::ReLoad()
{
    FEntries.clear();
    InitCounts();
}

String TListHandler::ListName() const
{
    return QStringLiteral("Unknown List");
}

// ---------------------------------------------------------------- finding pages

bool TListHandler::FirstIsExternal(const TDocPage* AFirst) const
{
    return !FExternalUpdate && AFirst && AFirst->MasterData() &&
           AFirst->MasterData()->ExternalUpdated();
}

bool TListHandler::FindListPages()
{
    FNextStartPage = -1;
    FSinglePageList = false;
    const TDocPage* First = nullptr;
    const int Count = PageCount();
    // A start outside the page list finds nothing.
    int I = FStartPage < 0 ? Count : FStartPage;
    while (I < Count) {
        const TDocPage* P = PageAt(I);
        const TPageFunction Kind = P->ListPageType();
        if (Kind == FListPageType) {
            if (FNumber == 0) {
                FFirstListPage = I;
                First = P;
                if (P->PageFunction() != FListPageType) {
                    FNumber = 1;
                    FSinglePageList = true;
                    FNextStartPage = I + 1 < Count ? I + 1 : -1;
                    break;
                }
                FNumber = 1;
            } else if (!P->MasterPage()) {
                ++FNumber;
            } else if (FirstIsExternal(First)) {
                // A list filled from a file is skipped; this master starts the next list.
                FNextStartPage = -1;
                FNumber = 0;
                continue;
            } else {
                FNextStartPage = I;
                break;
            }
        } else if (FNumber > 0) {
            if (FirstIsExternal(First)) {
                FNextStartPage = -1;
                FNumber = 0;
            } else {
                FNextStartPage = I;
                break;
            }
        }
        ++I;
    }
    if (FNumber > 0 && FirstIsExternal(First)) {
        FNextStartPage = -1;
        FNumber = 0;
    }
    return FNumber > 0;
}

// ---------------------------------------------------------------- collecting fields

void TListHandler::GetDataFields(const TDataFields* AFields)
{
    if (!AFields || !FIsWantedField)
        return;
    for (int I = 0; I < AFields->Count(); ++I) {
        TDataField* F = AFields->GetItem(I);
        if (!F || !FIsWantedField(F->DataNo()))
            continue;
        FEntries.push_back({nullptr, F});
        ++FPageFieldCount;
        if (F->IsNextData()) {
            ++FNextCount;
            ++FPageNextCount;
        }
    }
}

void TListHandler::SortDataFields()
{
    if (FPageFieldCount <= 1)
        return;
    const auto Begin = FEntries.end() - FPageFieldCount;
    std::vector<TDataField*> Fields;
    Fields.reserve(size_t(FPageFieldCount));
    for (auto It = Begin; It != FEntries.end(); ++It)
        Fields.push_back(It->Field);
    // Y grows upwards: the top row first, left to right inside a row.
    const auto Before = [](TDataField* A, TDataField* B) {
        const T3DLongPoint PA = A->Position();
        const T3DLongPoint PB = B->Position();
        return PA.Y > PB.Y || (PA.Y == PB.Y && PA.X < PB.X);
    };
    std::stable_sort(Fields.begin(), Fields.end(), Before);
    if (FInColumns) {
        std::vector<Integer> Columns;
        Integer MaxX = Fields.front()->Position().X;
        for (TDataField* F : Fields) {
            const Integer X = F->Position().X;
            MaxX = std::max(MaxX, X);
            if (F->IsNextData() && (Columns.empty() || X > Columns.back()))
                Columns.push_back(X);
        }
        if (Columns.size() > 1) {
            std::vector<Integer> Bounds(Columns.begin() + 1, Columns.end());
            Bounds.push_back(MaxX + 1000);
            std::vector<TDataField*> Ordered;
            std::vector<bool> Moved(Fields.size(), false);
            for (Integer Bound : Bounds)
                for (size_t K = 0; K < Fields.size(); ++K)
                    if (!Moved[K] && Fields[K]->Position().X < Bound) {
                        Moved[K] = true;
                        Ordered.push_back(Fields[K]);
                    }
            for (size_t K = 0; K < Fields.size(); ++K)
                if (!Moved[K])
                    Ordered.push_back(Fields[K]);
            Fields = std::move(Ordered);
        }
    }
    auto It = Begin;
    for (TDataField* F : Fields)
        (It++)->Field = F;
}

int TListHandler::FindFields(TListMaster* AMasterData)
{
    FPagesNextCount.clear();
    FInColumns = AMasterData && AMasterData->InColumns();
    int Result = -1;
    bool HaveTemplate = false;
    TGdrSymbol* Template[2] = {nullptr, nullptr};
    for (int K = 0; K < FNumber; ++K) {
        const int Index = FFirstListPage + K;
        TDocPage* P = PageAt(Index);
        if (!P)
            break;
        FPageFieldCount = 0;
        FPageNextCount = 0;
        FEntries.push_back({P, nullptr});
        GetDataFields(P->DataFields());
        for (int H = 1; H <= 2; ++H)
            if (TGdrSymbol* Header = P->GetPageHeaders(H))
                GetDataFields(Header->DataFields());
        const bool HasHeader = P->GetPageHeaders(1) || P->GetPageHeaders(2);
        if (!HaveTemplate && HasHeader && FPageFieldCount > 0) {
            HaveTemplate = true;
            Template[0] = P->GetPageHeaders(1);
            Template[1] = P->GetPageHeaders(2);
        }
        const bool OwnSymbolsCount =
            P->ListPageType() == P->PageFunction() && P->PageFunction() != pf_Unit;
        if (TSymbols* Symbols = P->Symbols())
            for (int S = 0; S < Symbols->Count(); ++S) {
                TGdrSymbol* Sym = Symbols->Symbol(S);
                if (Sym && (OwnSymbolsCount || Sym->SymbolType1() == st_Head))
                    GetDataFields(Sym->DataFields());
            }
        if (FPageFieldCount == 0 && !HasHeader && HaveTemplate) {
            // A continuation page without fields gets the headers of the first filled page.
            for (int H = 1; H <= 2; ++H) {
                TGdrSymbol* Copy = Template[H - 1] ? Template[H - 1]->Copy() : nullptr;
                (void)P->SetPageHeaders(H, Copy);
                if (Copy)
                    GetDataFields(Copy->DataFields());
            }
        }
        if (FPageFieldCount > 0)
            SortDataFields();
        if (FPageFieldCount == 0 && Result < 0)
            Result = Index;
        FPagesNextCount.push_back(FPageNextCount);
    }
    return Result;
}

int TListHandler::LastPageWithRows() const
{
    int K = int(FPagesNextCount.size()) - 1;
    while (K > 0 && FPagesNextCount[size_t(K)] == 0)
        --K;
    return std::max(K, 0);
}

TListMaster* TListHandler::GetMasterData() const
{
    const TDocPage* P = PageAt(FFirstListPage);
    return P ? P->MasterData() : nullptr;
}

bool TListHandler::FindPagesAndFields(int AStartPage)
{
    FStartPage = AStartPage;
    if (!FindListPages())
        return false;
    const int Missing = FindFields(GetMasterData());
    if (Missing >= 0) {
        if (FSinglePageList)
            return false;
        // A page without list fields (one made from an empty template) is passed over with a
        // word; the list's other pages are still filled.
        ErrorMessage(le_NoFields, PageName(Missing));
        if (FNextCount == 0)
            return false;
        // The list grows from its last page with rows.
        if (FPageNextCount == 0)
            FPageNextCount = FPagesNextCount[size_t(LastPageWithRows())];
    }
    if (FNextCount == 0 || FPageNextCount == 0) {
        ErrorMessage(le_NoNext, PageName(FFirstListPage));
        return false;
    }
    return true;
}

void TListHandler::GetFirstANDLastPage(const String& AFirst, const String& ALast)
{
    FFirstPage = 0;
    FLastPage = -1;
    if (!FDrawing)
        return;
    const TDocPages* Pages = FDrawing->Pages();
    if (!IsBlank(AFirst)) {
        FFirstPage = Pages->PageNumberFindPage(AFirst, false, true);
        if (FFirstPage < 0 && AFirst != QStringLiteral("0"))
            ErrorMessage(le_UnknownStartPage, AFirst);
        FFirstPage = std::max(FFirstPage, 0);
    }
    if (!IsBlank(ALast)) {
        FLastPage = Pages->PageNumberFindPage(ALast, false, true);
        if (FLastPage < 0 && ALast != QStringLiteral("0"))
            ErrorMessage(le_UnknownEndPage, ALast);
    }
}

void TListHandler::SetIndexAllPages(bool AllPagesInIndex)
{
    for (int I = FFirstListPage + 1; I < FFirstListPage + FNumber; ++I)
        if (TDocPage* P = PageAt(I))
            P->SetExcludeIndexList(!AllPagesInIndex);
}

void TListHandler::ErrorMessage(TListErrorMsg AError, const String& AText)
{
    if (FSilent)
        return;
    const String Name = ListName();
    String Line;
    switch (AError) {
    case le_UnknownStartPage:
    case le_UnknownEndPage: {
        const String Which = GetLanguageText(AError == le_UnknownStartPage ? 690 : 691);
        Line = FToFile
                   ? Format(GetLanguageText(1904), {Which, AText, Name})
                   : Format(GetLanguageText(1903), {Which, AText, Name, PageName(FFirstListPage)});
        break;
    }
    case le_NoFields:
        Line = Format(GetLanguageText(915), {Name, AText});
        break;
    case le_NoNext:
        Line = Format(GetLanguageText(132), {AText});
        break;
    case le_CableMisMatch:
        Line = Format(GetLanguageText(2247), {AText});
        break;
    }
    if (IsBlank(Line))
        return;
    if (FErrors)
        FErrors->Add(Line, FFirstListPage);
    else
        qCWarning(LogListHandler).noquote() << Line;
}

// ---------------------------------------------------------------- filling

void TListHandler::SetPageTitleItems(TDocPage* APage, bool ItemsInTitle, bool NameOnly,
                                     String& AFirst, String& ALast, Integer& AFirstIndex,
                                     bool AHasTitlePair) const
{
    if (!AHasTitlePair) {
        APage->SetItemsInTitle(false);
        APage->SetItemsInTitleNameOnly(false);
        APage->SetFirstItem(String());
        APage->SetLastItem(String());
    } else {
        APage->SetItemsInTitle(ItemsInTitle);
        APage->SetItemsInTitleNameOnly(NameOnly);
        if (IsBlank(APage->TitleFormat1()))
            APage->SetTitleFormat1(QStringLiteral("%s %s"));
        if (IsBlank(APage->TitleFormat2()))
            APage->SetTitleFormat2(QStringLiteral("%s %s..%s"));
        const String First = NameOnly ? NameOnlyOf(AFirst) : AFirst;
        const String Last = NameOnly ? NameOnlyOf(ALast) : ALast;
        APage->SetFirstItem(First);
        APage->SetLastItem(!Last.isEmpty() && Last != First ? Last : String());
    }
    AFirst.clear();
    ALast.clear();
    AFirstIndex = -1;
}

void TListHandler::UpdateDataFields(bool ItemsInTitle, bool NameOnly)
{
    const int Total = int(FEntries.size());
    const int Tenth = std::max(Total / 10, 1);
    FWindow.StartGauge(Total);
    TDataLink* Link = DataLink();
    if (Link)
        Link->SetLineNoCount(0);
    Integer Index = -1;
    bool Done = false;
    Integer Skip = 0;
    TDocPage* Page = nullptr;
    String FirstText, LastText;
    Integer FirstIndex = -1;
    std::vector<Integer> Pair = TitlePair(FListPageType);
    const bool HasPair = !Pair.empty();
    Integer Stamp = CurrentPackedTime();
    int Position = 0;
    for (const TListEntry& E : FEntries) {
        if (++Position % Tenth == 0)
            FWindow.UpdateGauge(Tenth);
        if (E.Page) {
            if (FRepeats)
                FRepeats->ClearLastText();
            if (Page)
                SetPageTitleItems(Page, ItemsInTitle, NameOnly, FirstText, LastText, FirstIndex,
                                  HasPair);
            Page = E.Page;
            Stamp = CurrentPackedTime();
            continue;
        }
        TDataField* D = E.Field;
        const bool Picture = D->PictureField();
        const String Before = Picture ? String() : D->DataStr();
        if (D->IsNextData()) {
            if (Skip > 0)
                --Skip;
            else if (Index < 0) {
                if (!Done)
                    Index = FFirstItem;
            } else if (Index < FFirstItem + FItemCount - 1) {
                ++Index;
                Skip = GetSkipCount(Index);
            } else {
                Index = -1;
                Done = true;
            }
        }
        if (FExternalUpdate) {
            GetExternalData(D, Index);
        } else if (Skip > 0) {
            D->UpdateData(-1);
        } else {
            D->UpdateData(Index);
            if (Index >= 0) {
                const String Value = D->DataStr();
                if (std::find(Pair.begin(), Pair.end(), D->DataNo()) != Pair.end() &&
                    !IsBlank(Value)) {
                    if (FirstText.isEmpty()) {
                        FirstText = Value;
                        Pair = {D->DataNo()};
                        FirstIndex = Index;
                    } else if (Index != FirstIndex) {
                        LastText = Value;
                    }
                }
                Integer NewNo = 0;
                String NewName;
                if (FReplaces &&
                    FReplaces->CheckReplace(D->DataNo(), D->TheText(), D->DataStr(), NewNo,
                                            NewName) &&
                    NewNo > 0 && Link) {
                    if (TDataFunction F = Link->GetDataFunction(NewNo)) {
                        String R = F(NewName, Index, D->Options(), D->OptionsEx(), D);
                        if (!D->KeepLineBreak() &&
                            (D->FieldWidth() == 0 || R.length() <= D->FieldWidth()))
                            R.replace(u'^', u' ');
                        D->SetDataText(R);
                    }
                }
                String Repeated;
                if (FRepeats &&
                    FRepeats->CheckRepeat(D->DataNo(), D->TheText(), D->DataStr(), Repeated))
                    D->SetDataText(Repeated);
                if (FOnUpdateDataField)
                    FOnUpdateDataField(D, Index);
            }
        }
        if (!Picture && Page && D->DataStr() != Before)
            Page->SetPageTime(Stamp);
    }
    NumberJumperLinks();
    if (Page)
        SetPageTitleItems(Page, ItemsInTitle, NameOnly, FirstText, LastText, FirstIndex, HasPair);
    FWindow.EndGauge();
    // A page's time counts in steps of two seconds and may not tell of the fill: the overview
    // draws the page anew.
    if (IDocWindowHost* Host = DocWindowHost())
        Host->ViewWindowRepaint(FWindow);
}

void TListHandler::NumberJumperLinks()
{
    std::vector<Integer> Global;
    const auto Append = [&Global](Integer N) {
        if (std::find(Global.begin(), Global.end(), N) == Global.end())
            Global.push_back(N);
    };
    std::vector<Integer> Open;
    const auto EndPage = [&] {
        for (Integer N : Open)
            Append(N);
        Open.clear();
    };
    std::vector<TDataField*> Links;
    for (const TListEntry& E : FEntries) {
        if (E.Page) {
            EndPage();
            continue;
        }
        if (E.Field->DataNo() != 132)
            continue;
        Links.push_back(E.Field);
        const String T = E.Field->DataStr();
        if (T.isEmpty())
            continue;
        const QChar Code = T.at(0);
        bool Ok = false;
        const Integer N = T.mid(1).toInt(&Ok);
        if (!Ok || N == 0)
            continue;
        if (Code == u'1' || Code == u'2') {
            if (std::find(Open.begin(), Open.end(), N) == Open.end())
                Open.push_back(N);
        } else if (Code == u'3') {
            Open.erase(std::remove(Open.begin(), Open.end(), N), Open.end());
        }
    }
    EndPage();
    for (TDataField* F : Links) {
        const String T = F->DataStr();
        if (T.isEmpty())
            continue;
        bool Ok = false;
        Integer N = T.mid(1).toInt(&Ok);
        if (!Ok)
            N = -1;
        Append(N);
        const auto Pos = std::find(Global.begin(), Global.end(), N) - Global.begin();
        F->SetDataText(String(T.at(0)) + u'P' + String::number(Pos + 1));
    }
}

void TListHandler::GetExternalData(TDataField* ADataField, Integer AItemIndex)
{
    if (ADataField->PictureField()) {
        ADataField->SetDataPtr(nullptr);
        return;
    }
    if (AItemIndex < 0 || AItemIndex >= FItemCount || !FDataList) {
        ADataField->SetDataText(String());
        return;
    }
    ADataField->SetDataText(FDataList->IndexColNameFindValue(AItemIndex, ADataField->TheText()));
}

// ---------------------------------------------------------------- fitting the page count

int TListHandler::Ask(const String& AQuestion) const
{
    if (FSingleList) {
        switch (AskYesNoCancel(ProgramTitle(), AQuestion, mtConfirmation, 1)) {
        case 1:
            return 1;
        case 2:
            return 3;
        default:
            return 4;
        }
    }
    const Word A = AskYesAllNoCancel(ProgramTitle(), AQuestion, mtConfirmation, 1);
    return A >= 1 && A <= 4 ? int(A) : 4;
}

bool TListHandler::AddListPages(int ACount)
{
    const TPageServices& S = PageServices();
    if (!S.ExpandListPage) {
        qCWarning(LogListHandler) << "list pages cannot be added: no page operations";
        return false;
    }
    // Copies of a page without rows would hold none.
    const int Last = FFirstListPage + LastPageWithRows();
    TDocPage* Current = FWindow.CurPage();
    const bool Added = S.ExpandListPage(FWindow, Last, ACount);
    // The copies evaluate through this window's evaluator.
    if (TDataLink* Link = DataLink(); Added && Link)
        for (int I = Last + 1; I <= Last + ACount; ++I)
            if (TDocPage* P = PageAt(I))
                Link->LinkPageDataFields(P);
    if (Current && FDrawing) {
        const int Now = FDrawing->Pages()->IndexOf(Current);
        if (Now >= 0)
            FDrawing->SetPageIndex(Now);
    }
    return Added;
}

void TListHandler::RemoveListPages(int AKeep)
{
    const TPageServices& S = PageServices();
    if (!S.RemovePages) {
        qCWarning(LogListHandler) << "list pages cannot be removed: no page operations";
        return;
    }
    std::vector<TDocPage*> Surplus;
    for (int I = FFirstListPage + AKeep; I < FFirstListPage + FNumber; ++I)
        if (TDocPage* P = PageAt(I))
            Surplus.push_back(P);
    if (!Surplus.empty())
        S.RemovePages(FWindow, Surplus, true, false, false);
}

void TListHandler::UpdateListPages(Word ATextNo, bool ItemsInTitle, bool NameOnly)
{
    const Integer P = std::max<Integer>(FPageNextCount, 1);
    const String Name = GetLanguageText(ATextNo);
    if (FNextCount < FListItems) {
        const Integer Add = (FListItems - FNextCount + P - 1) / P;
        if (FSinglePageList) {
            if (!FSilent)
                MessageDlgOk(ProgramTitle(),
                             Format(GetLanguageText(135),
                                    {Name, PageName(FFirstListPage), FNextCount, FListItems}),
                             mtWarning);
            UpdateDataFields(ItemsInTitle, NameOnly);
            return;
        }
        int Answer = 1;
        if (!FSilent) {
            const TDocPage* First = PageAt(FFirstListPage);
            Answer = Ask(Format(GetLanguageText(128), {Name, First ? First->PageNumber() : String(),
                                                       FNumber, FNumber + Add}));
        }
        if (Answer == 1 || Answer == 2) {
            if (Answer == 2)
                FSilent = true;
            if (AddListPages(int(Add))) {
                ReLoad();
                FWindow.UpdatePageTabset();
            }
            UpdateDataFields(ItemsInTitle, NameOnly);
        } else if (Answer == 3) {
            UpdateDataFields(ItemsInTitle, NameOnly);
        }
    } else if (FNextCount < FListItems + P || FNumber < 2) {
        UpdateDataFields(ItemsInTitle, NameOnly);
    } else {
        int Answer = 1;
        if (!FSilent) {
            const TDocPage* First = PageAt(FFirstListPage);
            Answer =
                Ask(Format(GetLanguageText(129), {Name, First ? First->PageNumber() : String()}));
        }
        if (Answer == 1 || Answer == 2) {
            if (Answer == 2)
                FSilent = true;
            Integer N = FNumber;
            Integer C = FNextCount;
            const auto NextOf = [this](Integer APage) {
                return APage >= 1 && APage <= Integer(FPagesNextCount.size())
                           ? FPagesNextCount[size_t(APage - 1)]
                           : 0;
            };
            Integer D = NextOf(N);
            while (FListItems + D <= C && N > 1) {
                C -= D;
                --N;
                D = NextOf(N);
            }
            RemoveListPages(int(N));
            ReLoad();
            FWindow.UpdatePageTabset();
            UpdateDataFields(ItemsInTitle, NameOnly);
        } else if (Answer == 3) {
            UpdateDataFields(ItemsInTitle, NameOnly);
        }
    }
    if (FDrawing)
        FDrawing->SetSaved(false);
}

// ---------------------------------------------------------------- external lists

TExtListHandler::TExtListHandler(TDocWindow& AWindow, TWantedField AIsWantedField)
    : TListHandler(AWindow, std::move(AIsWantedField))
{
    FExternalUpdate = true;
    FDataList = std::make_unique<TStringListArray>();
}

void TExtListHandler::ReLoad()
{
    TListHandler::ReLoad();
    FindListPages();
    FindFields(GetMasterData());
    SetItemCount(DataList()->Count());
    SetListItems(DataList()->Count());
    if (DataList()->Count() > 0)
        SetFirstItem(0);
}

// IApp: the pages of the current project, their properties and data, headers, joins and layers.

#include "automation/oldapp/OldApp.h"
#include "automation/oldapp/OldAppState.h"

#include "automation/CallerInteraction.h"

#include "document/DocPage.h"
#include "document/DocPageTitle.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/PageMetrics.h"
#include "document/PageReference.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/commands/PageCommands.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/LogMessages.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

namespace kvn {

using namespace oldapp;

namespace {

// Runs a member without result of its own: a failure is logged and swallowed.
template <class F> void Quietly(const char* AMember, F&& ABody)
{
    // Only failures derived from std::exception end here; others pass on to the caller. Results
    // the body has written before the failure stay written, so members with results set their
    // defaults before the call.
    try {
        ABody();
    } catch (const std::exception& E) {
        LogMessage(QStringLiteral("IApp.%1: %2").arg(QLatin1String(AMember), E.what()));
    }
}

void AddOnce(QStringList& AList, const TStrings* ANames)
{
    // Names differing only in case count as one, and the spelling met first stays: after "Frame" a
    // later "FRAME" is dropped. A null list adds nothing.
    for (int I = 0; ANames && I < ANames->Count(); ++I)
        if (!AList.contains(ANames->Strings(I), Qt::CaseInsensitive))
            AList << ANames->Strings(I);
}

void CollectFields(QStringList& AList, const TDataFields* AFields, Integer ADataNo)
{
    // Unlike AddOnce this compares with case, so "Name" and "NAME" are both listed. Fields with
    // another data number are passed over.
    for (int I = 0; AFields && I < AFields->Count(); ++I) {
        const TDataField* F = AFields->GetItem(I);
        if (F && F->DataNo() == ADataNo && !AList.contains(F->GetDataStr()))
            AList << F->GetDataStr();
    }
}

bool CopyPageBetween(std::int32_t ASrc, std::int32_t ADst, std::int32_t ASrcPage,
                     std::int32_t ADstPage, bool AEmpty)
{
    TDocWindow* Src = WindowOfHandle(ASrc);
    TDocWindow* Dst = WindowOfHandle(ADst);
    // Windows that are designing a symbol are refused on either side. All checks come before the
    // copy is made, so a refused call has created nothing.
    if (!Src || !Dst || Src->InDesignSymbol() || Dst->InDesignSymbol())
        return false;
    TDocPage* Page = PageOf(Src, ASrcPage);
    TDrawing* D = Dst->Drawing();
    // The target may equal the page count, which puts the copy behind the last page: with 3 pages,
    // 0 to 3 are accepted and 4 is refused.
    if (!Page || ADstPage < 0 || ADstPage > D->Pages()->Count())
        return false;
    TDocPage* Copy = AEmpty ? Page->CreateCompatibleCopy() : Page->Copy();
    // Source and target may be the same project; the copy then already fits its drawing and needs
    // neither the source's field definitions nor a new data link.
    if (Src == Dst)
        D->InsertPageAt(Copy, ADstPage, false, false);
    else
        // The destination's data link: the copy's title block and symbols show its project and
        // pages, not the source's (whose link ends with it).
        D->InsertAlienPageAt(Copy, ADstPage, String(), Src->Drawing()->LocalAskData(), false, false,
                             Dst->PageDataLink());
    Dst->UpdatePageTabset();
    return true;
}

} // namespace

void TApp::S_NewPage(std::int32_t APageNo)
{
    Quietly("NewPage", [&] {
        if (TDocWindow* Win = CurrentProject()) {
            // The count is taken before ChangePage, as the comparison below can tell an appended
            // page from a mere change of page only by the difference.
            const int Count = Win->Drawing()->Pages()->Count();
            // The index from the client counts from 0, ChangePage from 1. With 5 pages, -3 becomes
            // 1, 2 becomes 3 and 9 becomes 6, one past the last page, so a large index never
            // leaves a gap.
            Win->ChangePage(std::clamp(int(APageNo), 0, Count) + 1, false, true);
            // An appended page is a change of the project.
            if (Win->Drawing()->Pages()->Count() > Count)
                Win->FileHasChanged();
        }
    });
}

std::int32_t TApp::S_GetPageCount()
{
    TDocWindow* Win = CurrentProject();
    return Win ? Win->Drawing()->Pages()->Count() : 0;
}

std::int32_t TApp::S_GetCurrentPageIndex()
{
    TDocWindow* Win = CurrentProject();
    // 0 is returned for no project and no current page as well as for the first page. The max
    // below does the same for a page the list does not know, turning -1 into 0, so check the page
    // count before relying on the index.
    if (!Win || !Win->CurPage())
        return 0;
    return std::max(0, Win->Drawing()->Pages()->IndexOf(Win->CurPage()));
}

void TApp::S_SetPageFunction(std::int32_t APageNo, std::int32_t AFunction)
{
    Quietly("SetPageFunction", [&] {
        if (TDocPage* Page = CurrentPage(APageNo))
            Page->SetPageFunction(TPageFunction(AFunction));
    });
}

void TApp::S_SetPageType(std::int32_t APageNo, std::int32_t AType)
{
    Quietly("SetPageType", [&] {
        if (TDocPage* Page = CurrentPage(APageNo))
            Page->SetPageType(TDocPageType(AType));
    });
}

void TApp::S_SetPageTitle(std::int32_t PageNo, const QString& ATitle)
{
    Quietly("SetPageTitle", [&] {
        // An index without a page makes this a silent no-op, as in the other setters here that
        // return nothing; the client gets no sign of it.
        if (TDocPage* Page = CurrentPage(PageNo)) {
            SetOutsideTitle(*Page, ATitle);
            // The title block shows the title: the page shown kept the old one until drawn anew.
            if (TDocWindow* Win = CurrentProject(); IsShownPage(Win, Page))
                RedrawWindow(Win);
        }
    });
}

void TApp::S_SetPageExclIndexList(std::int32_t PageNo, bool Excl)
{
    Quietly("SetPageExclIndexList", [&] {
        if (TDocPage* Page = CurrentPage(PageNo))
            Page->SetExcludeIndexList(Excl);
    });
}

void TApp::S_SetPageReference(std::int32_t APageNo, std::int32_t AFlags)
{
    Quietly("SetPageReference", [&] {
        TDocPage* Page = CurrentPage(APageNo);
        if (!Page || AFlags != 0)
            return;
        // The main reference and the page's own reference object are switched off separately, and
        // the object may be absent.
        Page->SetMainRef(mr_None);
        if (Page->PageReference())
            Page->PageReference()->SetActive(false);
    });
}

void TApp::S_GetPageBox(std::int32_t APageNo, std::int32_t& X1, std::int32_t& Y1, std::int32_t& X2,
                        std::int32_t& Y2)
{
    Quietly("GetPageBox", [&] {
        TDocPage* Page = CurrentPage(APageNo);
        if (!Page)
            return;
        TLongRect Area{};
        // Top and Bottom may come in either order, so they are sorted: Top 200 and Bottom 0 give
        // Y1 0 and Y2 200. Left and Right are passed on as they are. Without a page the four
        // results keep the caller's values.
        Page->GetDrawingArea(Area);
        X1 = Area.Left;
        Y1 = std::min(Area.Top, Area.Bottom);
        X2 = Area.Right;
        Y2 = std::max(Area.Top, Area.Bottom);
    });
}

void TApp::S_CreateJoins(std::int32_t APageNo)
{
    Quietly("CreateJoins", [&] {
        TDocWindow* Win = CurrentProject();
        // Win is not tested by itself: the code relies on PageOf giving no page when there is no
        // window. The members below that use Win after PageOf rest on the same rule.
        if (TDocPage* Page = PageOf(Win, APageNo)) {
            // Anew: groups of ends that no longer meet must go.
            Page->RemoveJoins();
            Page->CreateJoins();
            RedrawWindow(Win);
        }
    });
}

void TApp::S_JoinParkedLines(std::int32_t PageNo)
{
    Quietly("JoinParkedLines", [&] {
        TDocWindow* Win = CurrentProject();
        if (TDocPage* Page = PageOf(Win, PageNo)) {
            // Mounting mode and branch symbol are settings of the drawing, so the same call can
            // join differently in two projects.
            Page->JoinParkedLines(true, Win->Drawing()->MountingMode(),
                                  Win->Drawing()->BranchSymbol());
            RedrawWindow(Win);
        }
    });
}

void TApp::S_MoveLay(std::int32_t APageNo, std::int32_t ALayer, std::int32_t NewLayer)
{
    Quietly("MoveLay", [&] {
        if (TDocPage* Page = CurrentPage(APageNo))
            Page->MoveLay(ALayer, NewLayer);
    });
}

void TApp::S_RemoveLay(std::int32_t APageNo, std::int32_t ALayer)
{
    Quietly("RemoveLay", [&] {
        if (TDocPage* Page = CurrentPage(APageNo)) {
            Page->RemoveLay(ALayer);
            // The history is dropped once the layer is gone, so the removal cannot be taken back
            // by an undo step; MoveLay above keeps the history.
            ForgetHistory(CurrentProject());
        }
    });
}

void TApp::S_RemovePage(std::int32_t APageNo)
{
    Quietly("RemovePage", [&] {
        TDocWindow* Win = CurrentProject();
        TDocPage* Page = PageOf(Win, APageNo);
        if (!Page)
            return;
        // The page removal is a service that has to be registered. While it is not, the call is
        // logged and the page stays, where calling the empty entry would fail.
        if (!PageServices().RemovePages) {
            LogMissing("RemovePage", "the page removal");
            return;
        }
        // No question: a client removing pages runs without the user, and a question would hold
        // the server (and a silent generation) until someone answers it.
        RunForCaller(QStringLiteral("IApp.RemovePage"),
                     [&] { PageServices().RemovePages(*Win, {Page}, true, false, false); });
    });
}

bool TApp::S_PlaceHeader(std::int32_t APageNo, const QString& HeaderFilename)
{
    TDocWindow* Win = CurrentProject();
    // The page is checked first so that CheckPageHeader always gets a window and an existing page
    // index. There is no Quietly around this member, so an exception raised by the check reaches
    // the caller.
    if (!PageOf(Win, APageNo))
        return false;
    bool Escape = false;
    // The reader's own messages stay off for this load only, also when the check raises.
    const bool Result = RunForCaller(QStringLiteral("IApp.PlaceHeader"), [&] {
        return CheckPageHeader(*Win, APageNo, 1, Escape, -1, true, hc_Check, HeaderFilename, true,
                               true);
    });
    // Only a header that was placed needs a redraw; after a failed check the view stays as it was.
    if (Result)
        RedrawWindow(Win);
    return Result;
}

void TApp::S_GetPageHeaders(QVariant& Headers)
{
    Headers = QVariant();
    QStringList Names;
    // The general names come before those of the current project, so a project name that differs
    // only in case is dropped in favour of the general spelling. Without a project the general
    // names alone are returned.
    if (TDefsObject* D = Defs()) {
        AddOnce(Names, D->PageHeaders1());
        AddOnce(Names, D->PageHeaders2());
    }
    if (TDocWindow* Win = CurrentProject()) {
        AddOnce(Names, Win->Drawing()->PageHeaders1());
        AddOnce(Names, Win->Drawing()->PageHeaders2());
    }
    Headers = TextArray(Names);
}

void TApp::S_GetHeaderFileName(std::int32_t PageNo, QString& AFilename)
{
    // Cleared outside the guarded body, so a missing page, a missing header and a logged failure
    // all give an empty name. Only header 1 is asked.
    AFilename.clear();
    Quietly("GetHeaderFileName", [&] {
        TDocPage* Page = CurrentPage(PageNo);
        TGdrSymbol* Header = Page ? Page->GetPageHeaders(1) : nullptr;
        if (Header && Header->LibType())
            AFilename = Header->LibType()->LibName();
    });
}

void TApp::S_GetPageParms(std::int32_t PageNo, std::int32_t& ASize, std::int32_t& AType,
                          std::int32_t& AFunction, double& AScale)
{
    TDocPage* Page = CurrentPage(PageNo);
    // Without a page only the scale is set, to the neutral 1.0; size, type and function keep what
    // the caller passed in.
    if (!Page) {
        AScale = 1.0;
        return;
    }
    // The page stores its size by name; the client gets the position of that name in the table of
    // page dimensions.
    ASize = PageDimensionsTables().GetIndex(Page->SizeName());
    AType = Page->PageType();
    AFunction = Page->PageFunction();
    AScale = Page->Scale();
}

bool TApp::S_CopyPage(std::int32_t SrcProjectNo, std::int32_t DstProjectNo, std::int32_t SrcPageNo,
                      std::int32_t DstPageNo)
{
    return CopyPageBetween(SrcProjectNo, DstProjectNo, SrcPageNo, DstPageNo, false);
}

bool TApp::S_CopyEmptyPage(std::int32_t SrcProjectNo, std::int32_t DstProjectNo,
                           std::int32_t SrcPageNo, std::int32_t DstPageNo)
{
    return CopyPageBetween(SrcProjectNo, DstProjectNo, SrcPageNo, DstPageNo, true);
}

bool TApp::S_SetPageNumber(std::int32_t PageNo, const QString& ANumber)
{
    TDocWindow* Win = CurrentProject();
    TDocPage* Page = PageOf(Win, PageNo);
    if (!Page)
        return false;
    Page->SetPageNumber(ANumber);
    // The page tabs are rebuilt here because the number is set on the page alone, which does not
    // go through the window.
    Win->UpdatePageTabset();
    return true;
}

bool TApp::S_GetPageNumber(std::int32_t PageNo, QString& ANumber)
{
    ANumber.clear();
    TDocPage* Page = CurrentPage(PageNo);
    if (!Page)
        return false;
    ANumber = Page->PageNumber();
    return true;
}

bool TApp::S_GetPageData(std::int32_t PageNo, QVariant& Defs, QVariant& Data)
{
    // Both results are emptied first, so a refused call does not leave a former page's data with
    // the client.
    Defs = QVariant();
    Data = QVariant();
    TDocWindow* Win = CurrentProject();
    TDocPage* Page = PageOf(Win, PageNo);
    if (!Page)
        return false;
    // The definitions belong to the drawing and are the same for all its pages; only Data differs
    // from page to page.
    Defs = TextArray(TextLines(Win->Drawing()->LocalAskData()));
    Data = TextArray(TextLines(Page->LocalUserData()));
    return true;
}

bool TApp::S_SetPageData(std::int32_t PageNo, const QVariant& Data)
{
    TDocPage* Page = CurrentPage(PageNo);
    if (!Page || !Page->LocalUserData())
        return false;
    int Lower = 0;
    const QVariantList Items = ArrayElements(Data, &Lower);
    for (int K = 0; K < Items.size(); ++K) {
        const int At = Lower + K;
        // Only existing lines are written, the list is never extended. With 5 lines, index 5 ends
        // the call with false, while elements before it have already been stored.
        if (At < 0 || At >= Page->LocalUserData()->Count())
            return false;
        Page->LocalUserData()->SetStrings(At, Items[K].toString());
    }
    return true;
}

bool TApp::S_GetPageUsedDataFields(std::int32_t AType, std::int32_t PageNo, QVariant& Fields)
{
    // The result is an empty array from the start, not an empty variant as in S_GetPageData, so a
    // client can walk it even when the call returns false.
    Fields = TextArray({});
    TDocPage* Page = CurrentPage(PageNo);
    if (!Page || (AType != 2 && AType != 3))
        return false;
    // Type 2 selects fields with data number 10, type 3 those with 20; the test above has ruled
    // out other types.
    const Integer DataNo = AType == 2 ? 10 : 20;
    QStringList Found;
    // Fields are gathered from the headers, then the page, then its symbols. As CollectFields
    // keeps the first of equal texts, this order is also the order of the result, and a header
    // field repeated on a symbol stays in front.
    for (int H = 1; H <= 2; ++H)
        if (TGdrSymbol* Header = Page->GetPageHeaders(H))
            CollectFields(Found, Header->DataFields(), DataNo);
    CollectFields(Found, Page->DataFields(), DataNo);
    if (TSymbols* Symbols = Page->Symbols())
        for (int I = 0; I < Symbols->Count(); ++I)
            if (TGdrSymbol* S = Symbols->Symbol(I))
                CollectFields(Found, S->DataFields(), DataNo);
    Fields = TextArray(Found);
    return true;
}

} // namespace kvn

/*
 * Carries out the page commands of a document window: inserting, removing, copying, moving and
 * renumbering pages, changing their headers and editing their data. RegisterPageCommands hands
 * these functions to the shared page services, through which other code calls them. An undoable
 * command opens a TPageStep before it changes the drawing, adds its inserted, removed or moved
 * pages to the step's list and then commits. Afterwards it renews references and shows a page.
 * Indexes into the page list count from zero, while the drawing's PageIndex and ChangePage count
 * from one, hence the many plus and minus ones.
 */
#include "docwindow/commands/PageCommands.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/DocRenaming.h"
#include "document/Drawing.h"
#include "document/ListMaster.h"
#include "document/PageReference.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/commands/CommandSupport.h"
#include "docwindow/commands/InsertPages.h"
#include "docwindow/commands/ReferenceCommands.h"
#include "editing/MainUndoList.h"
#include "editing/PageListUndo.h"
#include "foundation/Counters.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "model/ObjectLists.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/ContactRef.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>
#include <memory>

namespace {

TDocPages* PagesOf(const TDocWindow& AWindow)
{
    return AWindow.Drawing() ? AWindow.Drawing()->Pages() : nullptr;
}

// True for a divider with at least one ordinary page right behind it. A divider at the end of the
// project, or one followed directly by another divider, has no chapter. AIndex must be a valid
// index, because its page is read before the bounds of the next one are tested.
bool ChapterFollows(const TDocPages& APages, int AIndex)
{
    return APages.Page(AIndex)->PageFunction() == pf_Divider && AIndex + 1 < APages.Count() &&
           APages.Page(AIndex + 1)->PageFunction() != pf_Divider;
}

// The divider and the pages up to the next divider.
int ChapterLength(const TDocPages& APages, int AIndex)
{
    // The page at AIndex counts without a look at its function. With dividers at 2 and 5 the
    // result for 2 is 3 (pages 2, 3 and 4). Started on an ordinary page, the count covers that
    // page and those up to the next divider.
    int N = 1;
    while (AIndex + N < APages.Count() && APages.Page(AIndex + N)->PageFunction() != pf_Divider)
        ++N;
    return N;
}

// Cuts the folder and the last extension, so "plant.v2.abc" becomes "plant.v2". The result is used
// in questions to the user.
String BaseFileName(const String& AFileName)
{
    return QFileInfo(AFileName).completeBaseName();
}

bool ContactRefsOn(const TDrawing& ADrawing)
{
    return ADrawing.ContactRef() && ADrawing.ContactRef()->ContactRefOn();
}

// Copies of APages, in order, with no owner.
std::vector<TDocPage*> CopiesOf(const std::vector<const TDocPage*>& APages)
{
    std::vector<TDocPage*> Copies;
    Copies.reserve(APages.size());
    for (const TDocPage* P : APages)
        Copies.push_back(P->Copy());
    return Copies;
}

// Deletes the pages and empties the vector, so that no dangling pointer stays behind. Anything
// that borrows the pages must be gone before this call.
void FreePages(std::vector<TDocPage*>& APages)
{
    for (TDocPage* P : APages)
        delete P;
    APages.clear();
}

// Copies of pages of another project go in front of ATarget as project pages with suffixes
// where needed and new components renamed; their numbers are kept or asked for.
bool InsertCopiesFrom(TDocWindow& AWindow, const std::vector<const TDocPage*>& APages,
                      TDrawing& ASource, int ATarget, bool AKeepPageNumbers)
{
    TWaitCursor Wait;
    std::vector<TDocPage*> Copies = CopiesOf(APages);
    TInsertAlienArgs A;
    A.FileType = ls_Project;
    // ATarget counts from zero and Position from one: a target of 0 becomes position 1.
    A.Position = ATarget + 1;
    A.KeepPageNumbers = AKeepPageNumbers;
    A.AskKeepPageNumbers = !AKeepPageNumbers;
    A.AddSuffix = true;
    A.RenameNew = true;
    const bool Done = InsertAlienPages(AWindow, A, Copies, ASource);
    // Pages still listed in Copies belong to this function, so they are freed whether the
    // insertion succeeded or not.
    FreePages(Copies);
    return Done;
}

} // namespace

// ---------------------------------------------------------------- shared helpers

TWaitCursor::TWaitCursor()
{
    // Qt keeps override cursors on a stack, so these scopes may nest, as when CopyPage calls
    // UpdateReferencesFrom. Each object must take back exactly the one cursor it pushed, which
    // tying it to a scope ensures on early returns too.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

TWaitCursor::~TWaitCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

// The snapshot is taken here, so a step must be constructed before the changes it is to record,
// and the window must have a drawing because it is dereferenced without a test. A step that goes
// out of scope without Commit leaves nothing in the history.
TPageStep::TPageStep(TDocWindow& AWindow)
    : FWindow(AWindow), FSnapshot(*AWindow.Drawing()), FList(std::make_unique<TUndoList>())
{}

TPageStep::~TPageStep() = default;

// Adds the differences from the snapshot to what the caller already put into the list, then files
// the whole list as one titled undo item. Without a history, or with an empty list, nothing is
// filed. Filing releases FList to the history, so Commit ends the step: neither it nor List() may
// be used again.
void TPageStep::Commit(const String& ATitle)
{
    FSnapshot.RecordChanges(*FWindow.Drawing(), *FList);
    TMainUndoList* History = FWindow.MainUndoList();
    if (!History || FList->Count() == 0)
        return;
    History->SetNextTitle(0, 0, FWindow.LastPointed(), ATitle);
    History->AddUndoItem(uf_List, nullptr, FList.release(), nullptr);
}

void ShowPageAt(TDocWindow& AWindow, int AIndex)
{
    TDocPages* Pages = PagesOf(AWindow);
    if (!Pages || Pages->Count() == 0)
        return;
    // An index out of range shows the nearest page: with 5 pages, 9 becomes 4 and ChangePage
    // receives 5, while -1 becomes 0. Callers rely on this after pages were removed.
    AIndex = std::clamp(AIndex, 0, Pages->Count() - 1);
    // The change must run even when the drawing names that page current already.
    AWindow.Drawing()->SetPageIndex(0);
    AWindow.ChangePage(AIndex + 1, false, false);
    AWindow.UpdatePageTabset();
    AWindow.FullScreenRedraw();
}

// Renews the references from page AFirst on, but does so just when the automatic update is
// switched on in the settings. A negative AFirst starts at the first page. The hook object has to
// live until the update returns.
void UpdateReferencesFrom(TDocWindow& AWindow, int AFirst)
{
    TDrawing* D = AWindow.Drawing();
    if (!D || !SettingBool(kk_AutoUpdateReferences))
        return;
    TWaitCursor Wait;
    TContactRefHookScope Hook(AWindow);
    D->UpdateReference(AWindow.DrawControl(), true, D, std::max(AFirst, 0), AWindow.CurPage());
}

bool SourcePasswordGiven(TDocWindow& AWindow, TDrawing& ASource)
{
    // A project without a password, or one whose password is already known, passes without a
    // question.
    if (!ASource.WithSavePassWord() || ASource.PassWordKnown)
        return true;
    const auto& Ask = PageOperationServices().AskProjectPasswordForCopy;
    // When no password check is installed, the answer for a protected project is no, and the log
    // tells why. Returning true here would let its pages be copied without the password.
    if (!Ask) {
        LogMessage(QStringLiteral("Pages of \"%1\" are not copied: the project is protected by a "
                                  "password and the password check is not available")
                       .arg(ASource.FileName));
        return false;
    }
    return Ask(AWindow, ASource);
}

void RenumberCopiedWireNumbers(TDocWindow& AWindow, TDocPage& APage)
{
    // The symbols are gathered first and handed over together, so the numbering service sees the
    // complete set of the page. A page without a symbol list or without wire numbers ends here
    // quietly.
    std::vector<TGdrSymbol*> WireNumbers;
    for (int I = 0; APage.Symbols() && I < APage.Symbols()->Count(); ++I)
        if (TGdrSymbol* S = APage.Symbols()->Symbol(I); S && S->SymbolType1() == st_WireNumber)
            WireNumbers.push_back(S);
    if (WireNumbers.empty())
        return;
    const auto& Renumber = PageOperationServices().RenumberWireNumbers;
    if (!Renumber) {
        // The flag is shared by every call in the program run, so inserting many pages logs the
        // message once.
        static bool Logged = false;
        if (!Logged)
            LogMessage(QStringLiteral("Wire numbers of inserted pages are not renumbered: wire "
                                      "numbering is not available"));
        Logged = true;
        return;
    }
    Renumber(AWindow, APage, WireNumbers);
}

// ---------------------------------------------------------------- inserting pages

TDocPage* InsertPage(TDocWindow& AWindow, const String& ASizeName, TDocPageType APageType,
                     bool ASuffixAdd, const String& APageNumber, const TPageReference* APageRef,
                     Integer AISOangle, Integer AGrid, Integer ATextCorner, double AScale,
                     TPageFunction APageFunction)
{
    TDrawing* D = AWindow.Drawing();
    if (!D)
        return nullptr;
    AWindow.FileHasChanged();
    AWindow.ClearSelectStatus(false);
    AWindow.ClearCommandStatus(dm_Keep);
    TPageStep Step(AWindow);
    // PageIndex counts from one and may be 0 or lie past the end. With 5 pages, 0 becomes 1 and 9
    // becomes 6, the place behind the last page. InsertListPage and InsertDividerPage choose their
    // place by setting PageIndex just before they call this function.
    const int Position = std::clamp(D->PageIndex(), 1, D->Pages()->Count() + 1);
    TDocPage* P = D->InsertNewPageAt(ASizeName, APageType, APageFunction, AScale, ATextCorner,
                                     AGrid, AISOangle, Position, APageRef, APageNumber, ASuffixAdd);
    // A number given by the caller is set again after the insertion, and before the step's title
    // and contents are taken from the page.
    if (!IsBlank(APageNumber))
        P->SetPageNumber(APageNumber);
    RecordInsertedPages(Step.List(), {P});
    Step.Commit(Format(GetLanguageText(2), {P->PageNumber()}));
    ShowPageAt(AWindow, D->Pages()->IndexOf(P));
    return P;
}

namespace {

// A list or divider page: no reference ruler, its own numbering.
void PlainReference(TDocPage& APage)
{
    if (TPageReference* Ref = APage.PageReference()) {
        Ref->SetMainRef(mr_None);
        Ref->SetActive(false);
    }
}

} // namespace

void InsertListPage(TDocWindow& AWindow, int APosition, TPageFunction AFunction, bool ASuffixAdd)
{
    TDrawing* D = AWindow.Drawing();
    TDefsObject* S = Defs();
    if (!D || !S)
        return;
    D->SetPageIndex(APosition);
    if (TDocPage* P = InsertPage(AWindow, S->ListPageSizeName(), pt_Schematic, ASuffixAdd, String(),
                                 S->PageReference(), S->ISOAngle(), S->Grid(), S->TextCorner(), 1.0,
                                 AFunction)) {
        PlainReference(*P);
        P->SetMasterPage(true);
    }
}

void InsertDividerPage(TDocWindow& AWindow, int APosition)
{
    TDrawing* D = AWindow.Drawing();
    TDefsObject* S = Defs();
    if (!D || !S)
        return;
    String Name = GetLanguageText(1700);
    if (!InputText(GetLanguageText(1700), GetLanguageText(1702), true, Name, false))
        return;
    // Cancelling the input inserts nothing, but a blank entry falls back to the default text, so a
    // divider does not end up without a name.
    if (IsBlank(Name))
        Name = GetLanguageText(1700);
    D->SetPageIndex(APosition);
    if (TDocPage* P =
            InsertPage(AWindow, S->DividerSizeName(), pt_Schematic, false, Name, S->PageReference(),
                       0, S->Grid(), S->TextCorner(), 1.0, pf_Divider)) {
        PlainReference(*P);
        // The name serves as page number and as title. RenumberPage recognises a divider by the
        // equality of the two and then changes both, so a new divider starts out with them linked.
        P->SetTitle(Name);
        // The title joins the step that inserted the page.
        AWindow.UpdatePageTabset();
    }
}

void InsertPageClick(TDocWindow& AWindow, QObject* ASender)
{
    if (!StandardClick(ci_InsertPage, ASender) || !AWindow.Drawing())
        return;
    // The new page itself comes from a service that other code may or may not have set. When it is
    // absent or returns false, the display stays as it is.
    const auto& NewPage = PageServices().NewPageAfterCurrent;
    if (NewPage && NewPage(AWindow))
        ShowPageAt(AWindow, AWindow.Drawing()->PageIndex() - 1);
}

// ---------------------------------------------------------------- removing pages

bool RemovePages(TDocWindow& AWindow, const std::vector<TDocPage*>& APages, bool ARecordUndo,
                 bool AIsCut, bool AConfirm)
{
    // Selection and running command are cleared before the pages go, so that neither is left
    // working on a removed page. This happens ahead of the question, so they are gone even when
    // the user then cancels. DoRemovePages does not do this for its direct callers.
    if (!AWindow.Drawing())
        return false;
    AWindow.ClearSelectStatus(false);
    AWindow.ClearCommandStatus(dm_Keep);
    const bool Removed = DoRemovePages(AWindow, APages, ARecordUndo, AIsCut, AConfirm);
    if (Removed)
        AWindow.FullScreenRedraw();
    return Removed;
}

bool DoRemovePages(TDocWindow& AWindow, const std::vector<TDocPage*>& APages, bool ARecordUndo,
                   bool AIsCut, bool AConfirm)
{
    TDrawing* D = AWindow.Drawing();
    if (!D || APages.empty())
        return false;
    TDocPages* Pages = D->Pages();
    // The first page of the list decides: if it is not in this project, nothing is removed. Later
    // pages that are not found are merely skipped. I0 is used again below for the reference chain
    // and for the page to show.
    const int I0 = Pages->IndexOf(APages.front());
    if (I0 < 0)
        return false;
    const String Text = APages.size() == 1 ? Format(GetLanguageText(AIsCut ? 2279 : 26),
                                                    {APages.front()->PageNumber()})
                                           : GetLanguageText(AIsCut ? 2280 : 1358);
    if (AConfirm && AskOkCancel(ProgramTitle(), Text, mtConfirmation) != 1)
        return false;
    AWindow.FileHasChanged();
    // Also decides who owns the removed pages. With Record they pass into the undo step and must
    // stay alive; without it they are deleted at the end of this function.
    const bool Record = ARecordUndo && AWindow.MainUndoList();
    TPageStep Step(AWindow);
    TDocPage* Cur = AWindow.CurPage();
    // The places before anything leaves, lowest first.
    std::vector<std::pair<int, TDocPage*>> Listed;
    for (TDocPage* P : APages)
        if (const int I = Pages->IndexOf(P); I >= 0)
            Listed.emplace_back(I, P);
    std::sort(Listed.begin(), Listed.end());
    // A page passed twice must count once. In a project of 3 pages, the places 0, 1, 1 would
    // otherwise make 3 entries and look like the whole project, and the repeated page would be
    // deleted twice. Sorting first puts equal entries side by side, which std::unique needs.
    Listed.erase(std::unique(Listed.begin(), Listed.end()), Listed.end());
    const bool Every = int(Listed.size()) == Pages->Count();
    // The project keeps one page: the first stays, cleared, as the only page would.
    TDocPage* Kept = nullptr;
    if (Every) {
        TDocPage* First = Listed.front().second;
        Listed.erase(Listed.begin());
        if (Record) {
            // The page goes into the step; a cleared copy takes its place.
            auto* Cleared = First->Copy();
            Cleared->Clear();
            D->RemovePage(First, false);
            D->InsertPage(0, Cleared);
            // The undo item holds the cleared copy, the original page and place 0, so the two can
            // be exchanged. The copy sits exactly where the original was, so the places noted for
            // the other pages remain right.
            Step.List().AddUndoItem(uf_Place, Cleared, First, new TPageIndexData(0));
            Kept = Cleared;
        } else {
            First->Clear();
            Kept = First;
        }
        if (Cur == First)
            Cur = Kept;
    }
    bool CurGone = false;
    std::vector<TDocPage*> Gone;
    // These are the places from before the removal, in rising order. For pages 2 and 4 they are 2
    // and 4: putting the pages back in that order lands each on its old place.
    std::vector<int> Places;
    for (const auto& [Index, P] : Listed) {
        Gone.push_back(P);
        Places.push_back(Index);
        CurGone = CurGone || P == Cur;
    }
    if (!Gone.empty()) {
        TBorrowedList<TDocPages> Removal(new TDocPages(nullptr));
        for (TDocPage* P : Gone)
            Removal->Add(P);
        // Freed only after the window left them: it may still show one of them.
        D->RemovePages(Removal.get(), false);
        if (Record)
            RecordRemovedPages(Step.List(), Gone, Places);
    }
    {
        // Renewed before the step is taken, so its undo gives the labels back.
        TWaitCursor Wait;
        // After the removal, I0 names the page that moved up into the first page's place. If the
        // end of the project was removed, there is no such page and nothing to renew.
        if (I0 < Pages->Count())
            D->UpdateNewPageReferenceChain(AWindow.DrawControl(), Pages->Page(I0));
    }
    if (Record)
        Step.Commit(Text);
    // The current page stays in view if it survived, at its new index. Otherwise the page before
    // the first removed one is shown: when pages 3 and 4 go and 3 was current, that is 2. After
    // emptying the whole project it is the kept page at 0.
    int Show = Kept ? 0 : std::max(I0 - 1, 0);
    if (!CurGone && Cur)
        Show = std::max(Pages->IndexOf(Cur), 0);
    ShowPageAt(AWindow, Show);
    // The deletion waits until ShowPageAt has moved the window to a remaining page.
    if (!Record)
        for (TDocPage* P : Gone)
            delete P;
    UpdateReferencesFrom(AWindow, 0);
    return true;
}

void DeleteCutPage(TDocWindow& AWindow, bool AIsCut)
{
    TDrawing* D = AWindow.Drawing();
    TDocPage* Cur = AWindow.CurPage();
    // The last page of a project can be neither cut nor deleted this way.
    if (!D || !Cur || D->Pages()->Count() < 2)
        return;
    const int Old = D->Pages()->IndexOf(Cur);
    if (AIsCut)
        if (IDocWindowHost* Host = DocWindowHost())
            Host->SetPastePages(AWindow, {Cur}, ContactRefsOn(*D), true);
    // DoRemovePages has shown the page before the removed one; here the page that moved into its
    // place is shown instead. In a project of 5 pages, deleting index 2 shows 2, and deleting
    // index 4 shows 3, the new last page.
    if (RemovePages(AWindow, {Cur}, true, AIsCut, true))
        ShowPageAt(AWindow, std::min(Old, D->Pages()->Count() - 1));
}

void PagesMenuCopyClick(TDocWindow& AWindow, QObject*)
{
    TDrawing* D = AWindow.Drawing();
    if (D && AWindow.CurPage())
        if (IDocWindowHost* Host = DocWindowHost())
            Host->SetPastePages(AWindow, {AWindow.CurPage()}, ContactRefsOn(*D), false);
}

void PagesMenuCutClick(TDocWindow& AWindow, QObject*)
{
    DeleteCutPage(AWindow, true);
}

void PagesMenuDeleteClick(TDocWindow& AWindow, QObject*)
{
    DeleteCutPage(AWindow, false);
}

void PagesMenuPasteClick(TDocWindow& AWindow, QObject*)
{
    if (TDocPage* Cur = AWindow.CurPage())
        PagePaste(AWindow, PagesOf(AWindow)->IndexOf(Cur));
}

// Lets the menus enable pasting. It does not look at the source window's drawing or password;
// PagePaste tests both itself.
bool CanPastePages(const TDocWindow&)
{
    IDocWindowHost* Host = DocWindowHost();
    if (!Host)
        return false;
    const TPastePagesView View = Host->PastePages();
    return !View.Pages.empty() && View.Source;
}

// ---------------------------------------------------------------- pasting and copying

bool PagePaste(TDocWindow& AWindow, int ATargetIndex)
{
    TDrawing* D = AWindow.Drawing();
    IDocWindowHost* Host = DocWindowHost();
    if (!D || !Host)
        return false;
    const TPastePagesView View = Host->PastePages();
    if (View.Pages.empty() || !View.Source || !View.Source->Drawing())
        return false;
    TDocWindow& Source = *View.Source;
    TDrawing& Src = *Source.Drawing();
    const bool Other = &Source != &AWindow;
    if (Other && !SourcePasswordGiven(AWindow, Src))
        return false;
    TDocPages* Pages = D->Pages();
    ATargetIndex = std::clamp(ATargetIndex, 0, Pages->Count());
    // A single page takes the path through CopyPage, which has its own question and proposes the
    // number. Several pages are confirmed here with one question for the whole run.
    if (View.Pages.size() == 1) {
        TCopyPageArgs A;
        A.Source = View.Pages.front();
        A.LocalAskData = Src.LocalAskData();
        A.SourceFileName = BaseFileName(Src.FileName);
        A.SourceNameFormat = Src.NameFormat();
        A.CheckTextLinks = Src.MaxTextLinkId > 0;
        A.SourceContactRefsOn = View.ContactRefOn;
        A.CopySuffix = true;
        A.FromOtherProject = Other;
        A.TargetIndex = ATargetIndex;
        if (!CopyPage(AWindow, A))
            return false;
        ShowPageAt(AWindow, ATargetIndex);
        AWindow.FileHasChanged();
        return true;
    }
    const bool PastEnd = ATargetIndex >= Pages->Count();
    // Ref just supplies a page number for the question. At the end of the project there is no page
    // at the target, so the last page is named and a different text is used.
    const TDocPage* Ref = Pages->Page(PastEnd ? Pages->Count() - 1 : ATargetIndex);
    const String First = View.Pages.front()->PageNumber();
    const String Last = View.Pages.back()->PageNumber();
    const String Question =
        Other ? Format(GetLanguageText(PastEnd ? 2266 : 2263),
                       {First, Last, BaseFileName(Src.FileName), Ref->PageNumber()})
              : Format(GetLanguageText(PastEnd ? 2265 : 1906), {First, Last, Ref->PageNumber()});
    if (AskOkCancel(ProgramTitle(), Question, mtConfirmation) != 1)
        return false;
    // Within one project, cut pages keep their numbers and copied ones get a suffix, since both
    // pages then exist side by side. Pages of another project go through the insertion of foreign
    // pages, which asks about the numbers.
    if (!Other)
        return CopyPages(AWindow, View.Pages, ATargetIndex, View.Cut, false);
    return InsertCopiesFrom(AWindow, View.Pages, Src, ATargetIndex, false);
}

TDocPage* CopyPage(TDocWindow& AWindow, TCopyPageArgs& AArgs)
{
    TDrawing* D = AWindow.Drawing();
    if (!D || !AArgs.Source)
        return nullptr;
    TDocPages* Pages = D->Pages();
    const TDocPage& Src = *AArgs.Source;
    // A target equal to the page count is allowed and means behind the last page. Inside tells the
    // two cases apart from here on.
    const int Target = std::clamp(AArgs.TargetIndex, 0, Pages->Count());
    const bool Inside = Target < Pages->Count();
    // Proposed has two uses. For a target inside the project it first holds the number of the page
    // found there, which the question names, and is replaced by the copy's own suffixed number
    // after the confirmation. For a list expansion it is the source's number counted on by one
    // from the start.
    String Proposed;
    const TDocPage* Ref = Pages->Page(Inside ? Target : Pages->Count() - 1);
    if (Inside)
        Proposed = AArgs.ListExpand ? IncrementCounterText(Src.PageNumber(), true, ns10, 1, false)
                                    : Ref->PageNumber();
    else
        Proposed = AArgs.CopySuffix ? Pages->GetCopySuffixPageNumber(Src.PageNumber(), nullptr)
                                    : IncrementCounterText(Ref->PageNumber(), true, ns10, 1, false);
    if (AArgs.Confirm) {
        const String File = AArgs.SourceFileName;
        const String Question =
            Inside
                ? (AArgs.FromOtherProject
                       ? Format(GetLanguageText(74), {Src.PageNumber(), File, Proposed})
                       : Format(GetLanguageText(68), {Src.PageNumber(), Proposed}))
                : (AArgs.FromOtherProject
                       ? Format(GetLanguageText(2267), {Src.PageNumber(), File, Ref->PageNumber()})
                       : Format(GetLanguageText(2268), {Src.PageNumber(), Ref->PageNumber()}));
        if (AskOkCancel(ProgramTitle(), Question, mtConfirmation) != 1)
            return nullptr;
    }
    TWaitCursor Wait;
    D->SetSaved(false);
    // Until the insertion releases it, the copy belongs to this function, so each cancelled check
    // below can simply return and the copy is freed. Area borrows it, and being declared later it
    // is destroyed first.
    std::unique_ptr<TDocPage> Copy(Src.Copy());
    if (AArgs.CopySuffix && Inside)
        Proposed = Pages->GetCopySuffixPageNumber(Src.PageNumber(), nullptr);
    // The current-path check of a copy decides whether names change; it may cancel. The
    // dialog maps the designations of the copy's objects.
    const TPageOperationServices& Ops = PageOperationServices();
    const TPagesArea Area({Copy.get()}, true);
    TPagesRenameCheck Check;
    Check.Area = Area.Area();
    Check.SourceNameFormat = AArgs.SourceNameFormat;
    // In this function 3 cancels the copy, 0 has the current-path names updated after the
    // insertion, and other values copy without renaming. The preset 2 therefore stands when no
    // check is made, as in a list expansion.
    int Answer = 2;
    if (D->CurrentPathNaming && !AArgs.ListExpand && Ops.CopyCheckCurrentPathRename)
        Answer = Ops.CopyCheckCurrentPathRename(AWindow, Copy.get(),
                                                Inside ? Pages->Page(Target) : nullptr, Check);
    if (Answer == 3)
        return nullptr;
    if (!D->CurrentPathNaming && Copy->NormalOrPowerSchematicOrMecSchematic() &&
        Ops.CheckSymbolsRename) {
        std::vector<TGdrSymbol*> Symbols;
        AppendSymbolsOf(*Copy, Symbols);
        if (!Ops.CheckSymbolsRename(AWindow, Symbols, Check))
            return nullptr;
    }
    // A page from elsewhere has its designations merged as it goes in.
    if (!AArgs.FromOtherProject)
        Area.TakeOver(*D);
    // Bit 32 of the rename status makes the copy keep the source's number. It is read after the
    // rename checks have run, not at the top of the function.
    const bool KeepNumber = (AWindow.SymbRenameStatus() & 32) != 0;
    CheckRelayNamesOf(*D, {Copy.get()});
    if (AArgs.CheckTextLinks)
        Copy->CreateNewTextLinkIDs(D->MaxTextLinkId);
    // The step is opened behind the last point at which the copy can be cancelled. From here on
    // the function runs through to the commit.
    TPageStep Step(AWindow);
    std::vector<TDocPage*> Inserted;
    TDocPage* Result = Copy.get();
    // Contact references have three cases. If both projects use them, the copied ones are cleared;
    // if just one project does, the relay references are created again to match the target; if
    // neither does, nothing needs doing.
    if (AArgs.FromOtherProject) {
        const bool Here = ContactRefsOn(*D);
        if (AArgs.SourceContactRefsOn && Here) {
            if (Copy->Symbols())
                Copy->Symbols()->ClearContactRefs();
        } else if (AArgs.SourceContactRefsOn != Here) {
            Copy->ReCreateRelayReference();
        }
        // Ownership passes to the drawing here, and Result keeps the plain pointer for the steps
        // below. An empty number leaves the choice to the insertion, which may add a suffix; a
        // kept number excludes the suffix.
        D->InsertAlienPageAt(Copy.release(), Target, KeepNumber ? Src.PageNumber() : String(),
                             AArgs.LocalAskData, AArgs.CopySuffix && !KeepNumber, KeepNumber,
                             AWindow.PageDataLink());
        Inserted.push_back(Result);
    } else {
        if (AArgs.CopySuffix)
            Copy->SetPageNumber(Proposed);
        if (AArgs.ListExpand) {
            // A continuation page: no master of its own, so it does not start a list.
            Copy->FreeMasterData();
            Copy->SetExcludeIndexList(true);
        }
        // Count matters for a list expansion and is at least 1. The first round inserts the
        // prepared copy, later rounds copy that one again, so they too have no master data and
        // stay out of the index. With Count 3 and Target 4, the pages land on 4, 5 and 6 with
        // numbers rising by one.
        const int Count = AArgs.ListExpand ? std::max(AArgs.Count, 1) : 1;
        String Number = Proposed;
        for (int K = 0; K < Count; ++K) {
            TDocPage* P = K == 0 ? Copy.release() : Result->Copy();
            if (K > 0) {
                Number = IncrementCounterText(Number, true, ns10, 1, false);
                P->CreateNewTextLinkIDs(D->MaxTextLinkId);
            }
            if (AArgs.ListExpand || AArgs.CopySuffix)
                P->SetPageNumber(Number);
            D->InsertPageAt(P, Target + K, AArgs.CopySuffix || AArgs.ListExpand || KeepNumber,
                            AArgs.CopySuffix || KeepNumber);
            Inserted.push_back(P);
        }
    }
    RecordInsertedPages(Step.List(), Inserted);
    // Renewed before the step is taken, so its undo gives the labels back.
    D->UpdateNewPageReferenceChain(AWindow.DrawControl(), Result);
    Step.Commit(Format(GetLanguageText(68), {Src.PageNumber(), Result->PageNumber()}));
    if (Answer == 0)
        D->UpdateCurrentPathNames(AWindow.DrawControl(), true, false, false, true, Target,
                                  AWindow.CurPage(), Result, false, Check.PathNames, nullptr,
                                  false);
    // Tells the caller through the arguments whether names were changed.
    AArgs.Renamed = Answer == 0;
    AWindow.UpdatePageTabset();
    UpdateReferencesFrom(AWindow, Target);
    if (Check.RenumberWires)
        RenumberIncomingPages(AWindow, Inserted);
    return Result;
}

bool CopyPages(TDocWindow& AWindow, const std::vector<const TDocPage*>& APages, int ATargetIndex,
               bool AKeepPageNumbers, bool ARenameFirst)
{
    TDrawing* D = AWindow.Drawing();
    if (!D || APages.empty())
        return false;
    TDocPages* Pages = D->Pages();
    const int Target = std::clamp(ATargetIndex, 0, Pages->Count());
    TWaitCursor Wait;
    std::vector<TDocPage*> Copies = CopiesOf(APages);
    for (TDocPage* P : Copies)
        if (D->MaxTextLinkId > 0)
            P->CreateNewTextLinkIDs(D->MaxTextLinkId);
    const TPageOperationServices& Ops = PageOperationServices();
    // The copies are checked together: one answer, one designation mapping for the whole run.
    TBorrowedList<TDocPages> Batch(new TDocPages(nullptr));
    for (TDocPage* P : Copies)
        Batch->Add(P);
    // Borrows the copies: it goes before they would be freed.
    auto Area = std::make_unique<TPagesArea>(Copies, true);
    TPagesRenameCheck Check;
    Check.Area = Area->Area();
    int Answer = 2;
    if (D->CurrentPathNaming && Ops.CopyCheckCurrentPathRename) {
        Answer = Ops.CopyCheckCurrentPathRename(
            AWindow, Batch.get(), Target < Pages->Count() ? Pages->Page(Target) : nullptr, Check);
    } else if (!D->CurrentPathNaming && Ops.CheckSymbolsRename) {
        std::vector<TGdrSymbol*> Symbols;
        for (const TDocPage* P : Copies)
            if (P->NormalOrPowerSchematicOrMecSchematic())
                AppendSymbolsOf(*P, Symbols);
        // The rename check also runs for pages without symbols if the area carries designations of
        // its own. A refusal is turned into 3, so both kinds of check share the clean-up below.
        if ((!Symbols.empty() || Area->Designated()) &&
            !Ops.CheckSymbolsRename(AWindow, Symbols, Check))
            Answer = 3;
    }
    if (Answer == 3) {
        // Area and Batch both hold pointers to the copies, so they are dropped before the copies
        // are deleted.
        Area.reset();
        Batch.reset();
        FreePages(Copies);
        return false;
    }
    Area->TakeOver(*D);
    // The number bit of the rename status counts just without current-path naming, because the
    // dialog that goes with it is used in that case alone.
    const bool Keep =
        AKeepPageNumbers || (!D->CurrentPathNaming && (AWindow.SymbRenameStatus() & 32) != 0);
    // Numbers already taken by earlier copies of the batch count as used.
    TBorrowedList<TDocPages> Taken(new TDocPages(nullptr));
    for (std::size_t K = 0; K < Copies.size(); ++K) {
        TDocPage* P = Copies[K];
        // ARenameFirst gives the first copy a new number even when the others keep theirs. Copies
        // with kept numbers join Taken as well, so a later suffix cannot collide with them.
        if (!Keep || (K == 0 && ARenameFirst))
            P->SetPageNumber(Pages->GetCopySuffixPageNumber(P->PageNumber(), Taken.get()));
        Taken->Add(P);
    }
    TPageStep Step(AWindow);
    // Rising places keep the order of the run. Three copies at target 4 take 4, 5 and 6, and the
    // page that was at 4 moves to 7.
    for (std::size_t K = 0; K < Copies.size(); ++K)
        D->InsertPage(Target + int(K), Copies[K]);
    RecordInsertedPages(Step.List(), Copies);
    D->UpdateNewPageReferenceChain(AWindow.DrawControl(), Copies.front());
    Step.Commit(Format(GetLanguageText(1906),
                       {APages.front()->PageNumber(), APages.back()->PageNumber(),
                        Target < Pages->Count() ? Pages->Page(Target)->PageNumber() : String()}));
    if (Answer == 0)
        D->UpdateCurrentPathNames(AWindow.DrawControl(), true, false, false, true, Target,
                                  AWindow.CurPage(), Batch.get(), false, Check.PathNames, nullptr,
                                  false);
    UpdateReferencesFrom(AWindow, Target);
    if (Check.RenumberWires)
        RenumberIncomingPages(AWindow, Copies);
    ShowPageAt(AWindow, Target);
    AWindow.FileHasChanged();
    return true;
}

bool CopyChapter(TDocWindow& AWindow, int ASource, int ATarget)
{
    TDocPages* Pages = PagesOf(AWindow);
    if (!Pages || ASource < 0 || ASource >= Pages->Count())
        return false;
    std::vector<const TDocPage*> Chapter;
    const int N = ChapterLength(*Pages, ASource);
    for (int K = 0; K < N; ++K)
        Chapter.push_back(Pages->Page(ASource + K));
    return CopyPages(AWindow, Chapter, ATarget, false, false);
}

void DropPagesFromWindow(TDocWindow& AWindow, TDocWindow& ASourceWindow, int ASource, int ATarget)
{
    TDrawing* D = AWindow.Drawing();
    TDrawing* Src = ASourceWindow.Drawing();
    // The password test stands last in the condition, so the user is not asked for it when the
    // drop is impossible anyway. The same window is refused because this path treats the pages as
    // coming from another project.
    if (!D || !Src || &AWindow == &ASourceWindow || ASource < 0 ||
        ASource >= Src->Pages()->Count() || !SourcePasswordGiven(AWindow, *Src))
        return;
    TDocPages* Pages = D->Pages();
    ATarget = std::clamp(ATarget, 0, Pages->Count());
    const TDocPage* P = Src->Pages()->Page(ASource);
    const String File = BaseFileName(Src->FileName);
    bool Whole = false;
    bool Asked = false;
    // A collapsed divider stands for its chapter, so the user is asked with the box for the whole
    // chapter ticked. An open divider, or one without pages, is copied as a single page.
    if (ChapterFollows(*Src->Pages(), ASource) && P->DividerCollapsed()) {
        Whole = true;
        const String Question =
            ATarget < Pages->Count()
                ? Format(GetLanguageText(74),
                         {P->PageNumber(), File, Pages->Page(ATarget)->PageNumber()})
                : Format(GetLanguageText(2267),
                         {P->PageNumber(), File, Pages->Page(Pages->Count() - 1)->PageNumber()});
        if (AskOkCancelWithCheckBox(ProgramTitle(), Question, GetLanguageText(2429), true,
                                    mtConfirmation, Whole) != 1)
            return;
        Asked = true;
    }
    if (Whole) {
        std::vector<const TDocPage*> Chapter;
        for (int K = 0; K < ChapterLength(*Src->Pages(), ASource); ++K)
            Chapter.push_back(Src->Pages()->Page(ASource + K));
        InsertCopiesFrom(AWindow, Chapter, *Src, ATarget, true);
        return;
    }
    TCopyPageArgs A;
    A.Source = P;
    A.LocalAskData = Src->LocalAskData();
    A.SourceFileName = File;
    A.SourceNameFormat = Src->NameFormat();
    A.CheckTextLinks = Src->MaxTextLinkId > 0;
    A.SourceContactRefsOn = ContactRefsOn(*Src);
    A.CopySuffix = true;
    // If the user unticked the chapter box, the question has already been answered, and CopyPage
    // must not ask a second time.
    A.Confirm = !Asked;
    A.FromOtherProject = true;
    A.TargetIndex = ATarget;
    if (TDocPage* Copy = CopyPage(AWindow, A); Copy && Copy == AWindow.CurPage())
        ShowPageAt(AWindow, Pages->IndexOf(Copy));
}

// ---------------------------------------------------------------- moving and renumbering

bool MovePage(TDocWindow& AWindow, int AOldIndex, int ANewIndex)
{
    TDrawing* D = AWindow.Drawing();
    TDocPages* Pages = PagesOf(AWindow);
    // ANewIndex names the gap in front of that page, and the page count means the end. The page's
    // own index and the one after it both describe the gaps it already lies between, so neither is
    // a move.
    if (!D || AOldIndex < 0 || AOldIndex >= Pages->Count() || ANewIndex < 0 ||
        ANewIndex > Pages->Count() || ANewIndex == AOldIndex || ANewIndex == AOldIndex + 1)
        return false;
    TDocPage* P = Pages->Page(AOldIndex);
    const bool Chapter = ChapterFollows(*Pages, AOldIndex);
    // Whole starts as ticked for a collapsed divider and comes back with the user's choice. A page
    // that heads no chapter is moved without a question.
    bool Whole = Chapter && P->DividerCollapsed();
    const String TargetNumber =
        ANewIndex < Pages->Count() ? Pages->Page(ANewIndex)->PageNumber() : String();
    const String Text = Format(GetLanguageText(69), {P->PageNumber(), TargetNumber});
    if (Chapter && AskOkCancelWithCheckBox(ProgramTitle(), Text, GetLanguageText(2429), true,
                                           mtConfirmation, Whole) != 1)
        return false;
    if (!SourcePasswordGiven(AWindow, *D))
        return false;
    AWindow.FileHasChanged();
    const int Count = Whole ? ChapterLength(*Pages, AOldIndex) : 1;
    // A chapter cannot move into itself.
    if (ANewIndex > AOldIndex && ANewIndex <= AOldIndex + Count - 1)
        return false;
    int NewIndex = ANewIndex;
    // The lowest place touched by the move. Pages before it keep their index, so indexes and
    // references are renewed from here on.
    const int First = std::min(AOldIndex, ANewIndex);
    // The pages leave their places first.
    if (AOldIndex < NewIndex)
        NewIndex -= Count;
    const TDocPage* Cur = AWindow.CurPage();
    const bool ShowAgain =
        Cur == P || (ANewIndex < Pages->Count() && Cur == Pages->Page(ANewIndex));
    TPageStep Step(AWindow);
    {
        void** L = Pages->List();
        // Rotating the pointers in place moves the block without copying or freeing a page. Take A
        // B C D E F and move the two pages B C (old index 1) in front of F (5): NewIndex is 3, and
        // rotating places 1 to 4 gives A D E B C F. Moving E alone from 4 to 1 gives A E B C D F.
        if (NewIndex < AOldIndex)
            std::rotate(L + NewIndex, L + AOldIndex, L + AOldIndex + Count);
        else
            std::rotate(L + AOldIndex, L + AOldIndex + Count, L + NewIndex + Count);
        // The rotation bypassed the drawing, so the pages do not know their new places until this
        // call. It must come before anything that relies on a page's own index.
        D->SetPageIndexes(First);
    }
    RecordMovedPages(Step.List(), P, AOldIndex, Count);
    Step.Commit(Text);
    AWindow.UpdatePageTabset();
    UpdateReferencesFrom(AWindow, First);
    if (ShowAgain)
        ShowPageAt(AWindow, Pages->IndexOf(P));
    return true;
}

void RenumberPage(TDocWindow& AWindow, int APageIndex)
{
    TDrawing* D = AWindow.Drawing();
    TDocPages* Pages = PagesOf(AWindow);
    if (!D || APageIndex < 0 || APageIndex >= Pages->Count())
        return;
    TDocPage* P = Pages->Page(APageIndex);
    const bool Linked = P->PageFunction() == pf_Divider && P->Title() == P->PageNumber();
    String Number = P->PageNumber();
    if (!InputText(ProgramTitle(), GetLanguageText(1705), true, Number, false) || IsBlank(Number))
        return;
    // A number that is already taken needs a confirmation just when both pages are schematics and
    // the holder is another page. In other combinations the duplicate is accepted without a
    // question.
    const int Holder = D->PageNumberFindPage(Number, false, false);
    const bool Schematic = P->NormalOrPowerSchematic();
    if (Schematic && Holder >= 0 && Holder != APageIndex &&
        Pages->Page(Holder)->NormalOrPowerSchematic() &&
        AskOkCancel(GetLanguageText(1703).remove(u'&'), Format(GetLanguageText(1701), {Number}),
                    mtConfirmation) != 1)
        return;
    TCPRenameData Rename;
    bool RenameNeeded = false;
    // The check runs while the page still has its old number. The names themselves are updated
    // further down, after the new number is set, from the data collected in Rename.
    if (D->CurrentPathNaming && P->PageFunction() != pf_Divider)
        RenameNeeded = D->CheckCurrentPathRename(P, P, APageIndex, ns10, false, false, true,
                                                 Rename) == ca_Rename;
    if (RenameNeeded) {
        // Current-path renames go through no page record: they cannot be undone.
        if (TMainUndoList* History = AWindow.MainUndoList())
            History->ClearList();
    }
    // Opened after the history may have been emptied, so that the entry for the new number is not
    // thrown away with the older ones.
    TPageStep Step(AWindow);
    if (Linked)
        P->SetTitle(Number);
    P->SetPageNumber(Number);
    Step.Commit(GetLanguageText(1705) + u' ' + Number);
    if (P->Symbols() && P->Symbols()->Count() > 0)
        UpdateReferencesFrom(AWindow, 0);
    if (RenameNeeded)
        D->UpdateCurrentPathNames(AWindow.DrawControl(), true, false, false, false, APageIndex,
                                  AWindow.CurPage(), P, false, Rename, nullptr, false);
    P->SetPageTime(CurrentPackedTime());
    AWindow.FileHasChanged();
    AWindow.UpdatePageTabset();
}

// ---------------------------------------------------------------- headers and page data

bool CheckPageHeader(TDocWindow& AWindow, int APageIndex, int AHeaderIndex, bool& AEscape,
                     int AState, bool ACheckDataFields, THeaderCheck AAction,
                     const String& AHeaderName, bool AQuietLoad, bool AAddMissingFields)
{
    TDrawing* D = AWindow.Drawing();
    if (AAction == hc_None || !D || (AHeaderIndex != 1 && AHeaderIndex != 2))
        return false;
    // A negative index means the current page; an index past the end finds no page and changes
    // nothing.
    TDocPage* P = APageIndex < 0
                      ? AWindow.CurPage()
                      : (APageIndex < D->Pages()->Count() ? D->Pages()->Page(APageIndex) : nullptr);
    if (!P)
        return false;
    TGdrSymbol* Old = P->GetPageHeaders(AHeaderIndex);
    bool Changed = false;
    std::unique_ptr<TGdrSymbol> New;
    // A header is loaded if a name is given and the page has none, if an update is demanded, or if
    // the present one comes from a different library type. The names are compared without regard
    // to case, so a plain check leaves a matching header alone.
    if (!IsBlank(AHeaderName) &&
        (!Old || AAction == hc_Update || !Old->LibType() ||
         Old->LibType()->LibName().compare(AHeaderName, Qt::CaseInsensitive) != 0)) {
        // Loading comes before the old header is removed, so a header that cannot be loaded leaves
        // the page as it was.
        New.reset(AWindow.LoadSymbolWith(AHeaderName, false, AQuietLoad, String()));
        if (!New)
            return false;
    }
    std::unique_ptr<TGdrSymbol> Taken;
    if (IsBlank(AHeaderName) || New) {
        // Setting a null header takes the old one off the page and returns it, and Taken now owns
        // it. With a blank name the work ends there: the header is removed and freed when the
        // function returns.
        Taken = P->SetPageHeader(AHeaderIndex, nullptr);
        Changed = Taken != nullptr;
    }
    if (New) {
        P->FitPageToSymbol(New->LibType(), true);
        if (P == AWindow.CurPage())
            AWindow.SetPageGlobals();
        // The data fields are checked before the new header goes onto the page. On a refusal
        // AEscape is set, New stays with its owner here and is freed, and the old header is put
        // back below.
        if (ACheckDataFields &&
            !D->CheckProjectAndPageDataFields(AAddMissingFields, New.get(), false))
            AEscape = true;
        if (!AEscape) {
            (void)P->SetPageHeader(AHeaderIndex, New.release());
            Changed = true;
        }
    }
    // A negative AState leaves the header's state alone. This also applies to a header that was
    // not replaced, so a call can change the state alone.
    if (TGdrSymbol* H = P->GetPageHeaders(AHeaderIndex); H && AState >= 0 && H->State() != AState) {
        H->SetState(AState);
        Changed = true;
    }
    if (AEscape && Taken) {
        (void)P->SetPageHeader(AHeaderIndex, Taken.release());
        Changed = false;
    }
    if (Changed)
        AWindow.FileHasChanged();
    return Changed;
}

bool CheckReplaceHeaders(TDocWindow& AWindow, int AHeaderIndex, const String& AHeaderName,
                         int AState, bool AAllPages, THeaderCheck AAction)
{
    TDrawing* D = AWindow.Drawing();
    TDocPage* Cur = AWindow.CurPage();
    if (!D || !Cur)
        return false;
    bool Escape = false;
    TGdrSymbol* CurHeader = Cur->GetPageHeaders(AHeaderIndex);
    // With a single page wanted, or no header on the current page to compare others with, just the
    // current page is handled.
    if (!AAllPages || !CurHeader)
        return CheckPageHeader(AWindow, -1, AHeaderIndex, Escape, AState, true, AAction,
                               AHeaderName);
    // The pages to change are those whose header has the same type as the current page's. That
    // page is therefore left out of the loop and done last, so its header remains the yardstick
    // throughout.
    const TGdrLibType* Type = CurHeader->LibType();
    bool CheckFields = true;
    for (int I = 0; I < D->Pages()->Count(); ++I) {
        TDocPage* P = D->Pages()->Page(I);
        TGdrSymbol* H = P == Cur ? nullptr : P->GetPageHeaders(AHeaderIndex);
        if (!H || H->LibType() != Type)
            continue;
        CheckPageHeader(AWindow, I, AHeaderIndex, Escape, AState, CheckFields, AAction,
                        AHeaderName);
        if (Escape)
            return false;
        // The data fields are checked for the first matching page alone, so the user is not asked
        // about the same fields again. An update likewise turns into a check after that page, and
        // later pages load a header just where the name differs.
        CheckFields = false;
        if (AAction == hc_Update)
            AAction = hc_Check;
    }
    CheckPageHeader(AWindow, -1, AHeaderIndex, Escape, AState, CheckFields, AAction, AHeaderName);
    return !Escape;
}

void InputPageCompTexts(TDocWindow& AWindow, const std::vector<TDocPage*>& APages)
{
    TDrawing* D = AWindow.Drawing();
    if (!D || APages.empty())
        return;
    const TPageOperationServices& Ops = PageOperationServices();
    if (!Ops.PageDataDialog) {
        LogMessage(QStringLiteral("Page data: not available (no page data dialog)"));
        return;
    }
    // The dialog may show other pages. The guard object below brings the window back on each way
    // out, including a cancelled dialog; PageIndex counts from one and ShowPageAt from zero, hence
    // the minus one.
    const int Shown = D->PageIndex();
    struct TShowAgain {
        TDocWindow& Window;
        int Index;
        ~TShowAgain()
        {
            if (Window.Drawing() && Window.Drawing()->PageIndex() != Index)
                ShowPageAt(Window, Index - 1);
        }
    } Again{AWindow, Shown};
    // The designations before, to see whether the dialog changed one.
    std::vector<std::unique_ptr<TObjectRefID>> OldIds;
    // Entry K belongs to page K, and a page without a designation gets a null entry, so both lists
    // stay in step.
    for (TDocPage* P : APages)
        OldIds.emplace_back(P->ReferenceID() ? P->ReferenceID()->Copy() : nullptr);
    // The snapshot has to be taken before the dialog, which edits the pages directly. Cancelling
    // returns without a commit and so leaves no undo entry.
    TPageStep Step(AWindow);
    if (!Ops.PageDataDialog(AWindow, APages))
        return;
    for (std::size_t K = 0; K < APages.size(); ++K) {
        TDocPage* P = APages[K];
        const TObjectRefID* Now = P->ReferenceID();
        if (TObjectRefID::Equals(Now, OldIds[K].get(), true))
            continue;
        // A changed designation needs the consent of the check service. Without that service a
        // warning appears and the old designation is restored. An accepted change is recorded with
        // a copy of the old value, while a refused one moves the saved original back into the
        // page.
        bool Agreed = false;
        if (Ops.CheckPageRefIdChange)
            Agreed = Ops.CheckPageRefIdChange(AWindow, *P, OldIds[K].get(), Step.List());
        else
            MessageDlgOk(ProgramTitle(), GetLanguageText(62400), mtWarning);
        if (Agreed)
            Step.List().AddUndoItem(uf_ChangeRefID, nullptr, P,
                                    OldIds[K] ? OldIds[K]->Copy() : nullptr);
        else
            P->ReplaceReferenceID(std::move(OldIds[K]));
    }
    const Integer Now = CurrentPackedTime();
    for (TDocPage* P : APages)
        P->SetPageTime(Now);
    // For the pages 3 to 7 the title shows "3...7", and a single page shows its number alone.
    const String Numbers =
        APages.size() == 1 ? APages.front()->PageNumber()
                           : Format(QStringLiteral("%s...%s"),
                                    {APages.front()->PageNumber(), APages.back()->PageNumber()});
    Step.Commit(TMainUndoList::MakeTitle(214, 1660, Numbers));
    AWindow.FileHasChanged();
    UpdateReferencesFrom(AWindow, 0);
}

// ---------------------------------------------------------------- stamps and list pages

void FunctionsSetPagesTimeClick(TDocWindow& AWindow, QObject* ASender)
{
    TDrawing* D = AWindow.Drawing();
    if (!StandardClick(ci_FunctionsSetPagesTime, ASender) || !D)
        return;
    const Qt::KeyboardModifiers Mods = QGuiApplication::keyboardModifiers();
    // With Ctrl and Shift held, the command starts the special user functions instead. It returns
    // even if none are installed, so the page times are not touched by accident.
    if ((Mods & Qt::ControlModifier) && (Mods & Qt::ShiftModifier)) {
        if (const auto& Special = PageOperationServices().SpecialUserFunctions)
            Special(AWindow);
        return;
    }
    if (AskYesNo(ProgramTitle(), GetLanguageText(1751), mtConfirmation, false) != 1)
        return;
    D->SetSaved(false);
    D->SetPagesTime();
}

void FunctionsSetPageNormalClick(TDocWindow& AWindow, QObject* ASender)
{
    TDocPage* P = AWindow.CurPage();
    if (!StandardClick(ci_FunctionsSetPageNormal, ASender) || !P || !AWindow.Drawing())
        return;
    const String Text = Format(GetLanguageText(1389), {GetLanguageText(676)}) +
                        QStringLiteral("&& &&") + GetLanguageText(1289);
    if (AskYesNo(ProgramTitle(), Text, mtConfirmation, false) != 1)
        return;
    (void)P->SetMasterData(nullptr);
    // The master data was dropped first, so the page becomes an ordinary one without anything left
    // that made it a list page.
    P->SetPageFunction(pf_Normal);
    AWindow.Redraw();
    AWindow.Drawing()->SetSaved(false);
}

// ---------------------------------------------------------------- registration

void RegisterPageCommands()
{
    // Starts from a copy of the services already set, so entries that this function does not fill,
    // such as NewPageAfterCurrent, survive when the whole set is put back at the end.
    TPageServices S = PageServices();
    S.RenumberPage = [](TDocWindow& W, int APage) { RenumberPage(W, APage); };
    S.MovePage = [](TDocWindow& W, int ASource, int ATarget) { MovePage(W, ASource, ATarget); };
    S.CopyPage = [](TDocWindow& W, int ASource, int ATarget) {
        TDocPages* Pages = PagesOf(W);
        if (!Pages || ASource < 0 || ASource >= Pages->Count())
            return;
        TCopyPageArgs A;
        A.Source = Pages->Page(ASource);
        A.LocalAskData = W.Drawing()->LocalAskData();
        A.CheckTextLinks = W.Drawing()->MaxTextLinkId > 0;
        A.SourceContactRefsOn = ContactRefsOn(*W.Drawing());
        A.CopySuffix = true;
        // The tab drop asked already.
        A.Confirm = false;
        A.TargetIndex = ATarget;
        if (CopyPage(W, A))
            ShowPageAt(W, ATarget);
    };
    S.ExpandListPage = [](TDocWindow& W, int ASource, int ACount) {
        TDocPages* Pages = PagesOf(W);
        if (!Pages || ASource < 0 || ASource >= Pages->Count() || ACount < 1)
            return false;
        TCopyPageArgs A;
        A.Source = Pages->Page(ASource);
        A.CheckTextLinks = W.Drawing()->MaxTextLinkId > 0;
        A.SourceContactRefsOn = ContactRefsOn(*W.Drawing());
        A.ListExpand = true;
        A.Confirm = false;
        A.Count = ACount;
        // The new pages go directly behind the source. If the source is the last page, this index
        // equals the page count and CopyPage takes its other branch; the last page is then the
        // source itself, so the numbers still count on from it.
        A.TargetIndex = ASource + 1;
        return CopyPage(W, A) != nullptr;
    };
    S.CopyChapter = [](TDocWindow& W, int ASource, int ATarget) {
        CopyChapter(W, ASource, ATarget);
    };
    S.InsertPage = &InsertPage;
    S.InsertListPage = &InsertListPage;
    S.InsertDividerPage = &InsertDividerPage;
    S.RemovePages = &RemovePages;
    S.DeleteCutPage = &DeleteCutPage;
    S.CopyPageToPaste = [](TDocWindow& W) { PagesMenuCopyClick(W, nullptr); };
    S.CanPastePages = &CanPastePages;
    S.PagePaste = &PagePaste;
    // The service passes the action as a plain integer, which must be a valid THeaderCheck value
    // because it is cast without a test.
    S.CheckReplaceHeaders = [](TDocWindow& W, int AIndex, const String& AName, int AState,
                               bool AAll, int AAction) {
        return CheckReplaceHeaders(W, AIndex, AName, AState, AAll, THeaderCheck(AAction));
    };
    S.InsertFile = &InsertFile;
    S.DropFromWindow = &DropPagesFromWindow;
    S.InputPageCompTexts = &InputPageCompTexts;
    SetPageServices(std::move(S));
}

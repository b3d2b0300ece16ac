/*
 * Runs the list updates of a document window: picks the handler for a kind of list, repeats it
 * over the lists in the drawing, and brings the collected errors back to the caller. The field
 * predicates say which data numbers belong to a kind and go into its handler. The per-kind updates
 * share one loop, which passes the silent flag in and out, so a handler that turns silent keeps
 * the later ones silent too. Database cache scopes surround the unit and part kinds. Registration
 * at the end puts these functions into the service tables of the window, its file dialogs and
 * printing.
 */
#include "lists/ListUpdates.h"

#include "database/library/client/KvnDBDlg.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ListMaster.h"
#include "document/ListPages.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowFileServices.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "lists/CompHandlers.h"
#include "lists/ConnHandlers.h"
#include "lists/IndexHandler.h"
#include "lists/ListErrors.h"
#include "platform/rtl/SysUtils.h"
#include "printing/PrintingServices.h"
#include "symbols/DataField.h"
#include "symbols/StringTable.h"
#include "uicore/Dialogs.h"

#include <QFileInfo>

#include <memory>
#include <set>

namespace {

// The record cache of the component database while component lists are filled.
class TDatabaseCacheScope {
public:
    // Enabling stands outside the try block, so it also happens after a failed refresh and the
    // destructor has an enable to undo. Copying is deleted because a second object would disable
    // the cache again.
    TDatabaseCacheScope()
    {
        try {
            kvndbdlg::RefreshData();
        } catch (const Exception&) {
            // A failed refresh keeps the data the database has.
        }
        kvndbdlg::EnableDBCache();
    }
    ~TDatabaseCacheScope() { kvndbdlg::DisableDBCache(); }
    TDatabaseCacheScope(const TDatabaseCacheScope&) = delete;
    TDatabaseCacheScope& operator=(const TDatabaseCacheScope&) = delete;
};

// Chooses between the full and the simple part list handler. The single-kind and the all-kinds
// update both ask here, so they agree on the handler for one program type.
bool FullPartLists()
{
    return ProgramType() == 2 || ProgramType() == 3;
}

// Runs AUpdate on a new handler per list from AStartPage; all lists of the kind for a start below
// 0.
template <class THandler, class TRun>
void ForEachList(TDocWindow& AWindow, int AStartPage, bool& ASilent, TListErrors* AErrors,
                 TWantedField AWanted, TRun AUpdate)
{
    // The given start decides how often the loop runs. With -1 it starts at page 0; if that
    // handler reports 7 as next start, a new one begins at 7, and a report below 0 ends the loop.
    // With 5 there is one pass from page 5, whatever is reported.
    const bool All = AStartPage < 0;
    int Start = All ? 0 : AStartPage;
    do {
        // A new handler per pass drops the entries and counts of the list before; what carries
        // over is the next start page and the silent flag.
        THandler H(AWindow, AWanted);
        H.SetSilent(ASilent);
        H.SetSingleList(!All);
        H.SetErrors(AErrors);
        // Passes the moving start and the caller's original value, since an update may need to
        // know that all lists were asked for.
        AUpdate(H, Start, AStartPage);
        // The update must have set this: a handler begins with 0, which would keep an all-lists
        // loop going at the first page.
        Start = H.NextStartPage();
        ASilent = H.Silent();
    } while (Start >= 0 && All);
}

} // namespace

bool IsIndexListField(Integer ADataNo)
{
    // Both ends belong to the range: 40 and 59 are accepted, 39 and 60 are not.
    return ADataNo >= 40 && ADataNo <= 59;
}

bool IsSimplePartListField(Integer ADataNo)
{
    // Differs from the full part list range by leaving out 300 to 309.
    return ADataNo >= 60 && ADataNo <= 99;
}

bool IsPartListField(Integer ADataNo)
{
    // The numbers 300 to 309 are shared by the part, terminal, cable and PLC predicates; 305
    // passes all four, so the handler that runs decides what such a field shows.
    return (ADataNo >= 60 && ADataNo <= 99) || (ADataNo >= 300 && ADataNo <= 309);
}

bool IsTermListField(Integer ADataNo)
{
    return (ADataNo >= 100 && ADataNo <= 149) || (ADataNo >= 300 && ADataNo <= 309);
}

bool IsCableListField(Integer ADataNo)
{
    return (ADataNo >= 150 && ADataNo <= 199) || (ADataNo >= 300 && ADataNo <= 309);
}

bool IsPLCListField(Integer ADataNo)
{
    return (ADataNo >= 200 && ADataNo <= 249) || (ADataNo >= 300 && ADataNo <= 309);
}

void UpdateIndexLists(TDocWindow& AWindow, int AStartPage, bool& ASilent, TListErrors* AErrors)
{
    ForEachList<TIndexHandler>(AWindow, AStartPage, ASilent, AErrors, IsIndexListField,
                               [](TIndexHandler& H, int AStart, int) { H.UpdateIndex(AStart); });
}

void UpdateSimplePartLists(TDocWindow& AWindow, int AStartPage, bool& ASilent, TListErrors* AErrors)
{
    // The handler puts a switched database table back when it goes.
    ForEachList<TSimplePartListHandler>(
        AWindow, AStartPage, ASilent, AErrors, IsSimplePartListField,
        [](TSimplePartListHandler& H, int AStart, int) { H.UpdatePartList(AStart); });
}

void UpdateCompLists(TDocWindow& AWindow, int AStartPage, bool& ASilent, TListErrors* AErrors)
{
    ForEachList<TCompListHandler>(AWindow, AStartPage, ASilent, AErrors, IsPartListField,
                                  [](TCompListHandler& H, int AStart, int AGiven) {
                                      // Gets the caller's start page, not the moving one: in a run
                                      // over all lists this stays below 0 for each list.
                                      H.GetCableAdditional(AGiven);
                                      // The same text number is used for this kind when a list is
                                      // filled from a file; change both together.
                                      H.UpdateCompList(AStart, 943, false);
                                  });
}

void UpdatePartLists(TDocWindow& AWindow, int AStartPage, bool& ASilent, TListErrors* AErrors)
{
    ForEachList<TPartListHandler>(AWindow, AStartPage, ASilent, AErrors, IsPartListField,
                                  [](TPartListHandler& H, int AStart, int AGiven) {
                                      H.GetCableAdditional(AGiven);
                                      H.UpdateCompList(AStart, 942, true);
                                  });
}

void UpdateTermLists(TDocWindow& AWindow, int AStartPage, bool& ASilent, TListErrors* AErrors)
{
    ForEachList<TTermListHandler>(
        AWindow, AStartPage, ASilent, AErrors, IsTermListField,
        [](TTermListHandler& H, int AStart, int) { H.UpdateTermList(AStart); });
}

void UpdateCableLists(TDocWindow& AWindow, int AStartPage, bool& ASilent, TListErrors* AErrors)
{
    ForEachList<TCableListHandler>(
        AWindow, AStartPage, ASilent, AErrors, IsCableListField,
        [](TCableListHandler& H, int AStart, int) { H.UpdateCableList(AStart); });
}

void UpdatePLCLists(TDocWindow& AWindow, int AStartPage, bool& ASilent, TListErrors* AErrors)
{
    ForEachList<TPLCListHandler>(
        AWindow, AStartPage, ASilent, AErrors, IsPLCListField,
        [](TPLCListHandler& H, int AStart, int) { H.UpdatePLCList(AStart); });
}

// Handles one page and takes neither a silent flag nor an error list, so a unit update adds
// nothing to the errors the callers show.
void UpdateUnitPage(TDocWindow& AWindow, int APageIndex)
{
    TUnitHandler H(AWindow, IsPartListField);
    H.UpdateUnit(APageIndex);
}

// True means that the kind has an update, not that a list was found or filled. For a unit the
// start is the index of its page; for the other kinds a start below 0 means all lists.
bool UpdateListsOfKind(TDocWindow& AWindow, TPageFunction AKind, int AStartPage, bool& ASilent,
                       TListErrors* AErrors)
{
    switch (AKind) {
    case pf_Unit: {
        // The braces of the case end the cache at the return and keep this declaration out of
        // reach of the later labels.
        const TDatabaseCacheScope Cache;
        UpdateUnitPage(AWindow, AStartPage);
        return true;
    }
    case pf_Index:
        UpdateIndexLists(AWindow, AStartPage, ASilent, AErrors);
        return true;
    case pf_Part: {
        const TDatabaseCacheScope Cache;
        if (FullPartLists())
            UpdatePartLists(AWindow, AStartPage, ASilent, AErrors);
        else
            UpdateSimplePartLists(AWindow, AStartPage, ASilent, AErrors);
        return true;
    }
    case pf_Comp: {
        const TDatabaseCacheScope Cache;
        UpdateCompLists(AWindow, AStartPage, ASilent, AErrors);
        return true;
    }
    case pf_Term:
        UpdateTermLists(AWindow, AStartPage, ASilent, AErrors);
        return true;
    case pf_Cable:
        UpdateCableLists(AWindow, AStartPage, ASilent, AErrors);
        return true;
    case pf_PLC:
        UpdatePLCLists(AWindow, AStartPage, ASilent, AErrors);
        return true;
    default:
        return false;
    }
}

void UpdateAllListKinds(TDocWindow& AWindow, bool& ASilent, TListErrors* AErrors)
{
    TDrawing* D = AWindow.Drawing();
    if (!D)
        return;
    // Collects each kind once, however many lists it has. Pages Standard, Part, Part, Standard,
    // Part, Unit give the set Part and Standard and the unit index 5; Standard in the set does no
    // harm, as nothing below asks for it.
    std::set<TPageFunction> Present;
    std::vector<int> Units;
    TPageFunction Before = pf_Standard;
    for (int I = 0; I < D->Pages()->Count(); ++I) {
        const TDocPage* P = D->Pages()->Page(I);
        const TPageFunction Kind = P->ListPageType();
        if (Kind == pf_Unit)
            Units.push_back(I);
        else if (Kind != Before)
            Present.insert(Kind);
        Before = Kind;
    }
    // One cache serves units, part lists and component lists together. The pointer allows it to be
    // dropped midway, and still disables the cache if an update throws.
    std::unique_ptr<TDatabaseCacheScope> Cache;
    if (!Units.empty() || Present.count(pf_Part) || Present.count(pf_Comp))
        Cache = std::make_unique<TDatabaseCacheScope>();
    // Units go first because their page indices were collected above; the list updates below can
    // add or remove pages and so shift them.
    for (int I : Units)
        UpdateUnitPage(AWindow, I);
    if (Present.count(pf_Part)) {
        if (FullPartLists())
            UpdatePartLists(AWindow, -1, ASilent, AErrors);
        else
            UpdateSimplePartLists(AWindow, -1, ASilent, AErrors);
    }
    if (Present.count(pf_Comp))
        UpdateCompLists(AWindow, -1, ASilent, AErrors);
    // The kinds that follow run without the cache, as they do when updated singly.
    Cache.reset();
    if (Present.count(pf_Term))
        UpdateTermLists(AWindow, -1, ASilent, AErrors);
    if (Present.count(pf_Cable))
        UpdateCableLists(AWindow, -1, ASilent, AErrors);
    if (Present.count(pf_PLC))
        UpdatePLCLists(AWindow, -1, ASilent, AErrors);
    // Index lists come last, when the other lists have finished adding or removing pages.
    if (Present.count(pf_Index))
        UpdateIndexLists(AWindow, -1, ASilent, AErrors);
}

// False means there was nothing to show. True says that the errors were presented, not that a page
// was chosen, so callers still check the index.
bool ShowListErrors(const TListErrors& AErrors, int& APageIndex)
{
    APageIndex = -1;
    if (AErrors.Empty())
        return false;
    // The summary line goes into a copy, and its number is read from the original: three errors
    // are shown as four lines, the last one naming 3.
    TListErrors Shown = AErrors;
    Shown.Add(Format(GetLanguageText(904), {AErrors.Count()}), -1);
    APageIndex = PresentListErrors(Shown);
    return true;
}

namespace {

TDocPage* PageOfErrors(TDocWindow& AWindow, const TListErrors& AErrors, bool ASilent)
{
    int Index = -1;
    // The silent test comes first, so a silent run presents nothing and its errors end with the
    // caller's list.
    if (ASilent || !ShowListErrors(AErrors, Index))
        return nullptr;
    TDrawing* D = AWindow.Drawing();
    // The index comes from the error line chosen; the summary line carries -1, which gives nil
    // here.
    return D && Index >= 0 && Index < D->Pages()->Count() ? D->Pages()->Page(Index) : nullptr;
}

bool HasListPages(TDocWindow& AWindow)
{
    const TDrawing* D = AWindow.Drawing();
    if (!D)
        return false;
    for (int I = 0; I < D->Pages()->Count(); ++I)
        if (IsGeneratedListFunction(D->Pages()->Page(I)->ListPageType()))
            return true;
    return false;
}

// Every list, then the window goes to the page of the error line chosen.
void UpdateAllListsAndShow(TDocWindow& AWindow)
{
    int Page = -1;
    UpdateAllLists(AWindow, false, Page);
    // Error lines hold page indices from 0, while the window is given the number one higher: index
    // 4 becomes page 5. Without a chosen page the window stays where it is.
    if (Page >= 0)
        AWindow.ChangePage(Page + 1, false, true);
}

} // namespace

void UpdateAllLists(TDocWindow& AWindow, bool ASilent, int& APageIndex)
{
    APageIndex = -1;
    TListErrors Errors;
    bool Silent = ASilent;
    UpdateAllListKinds(AWindow, Silent, &Errors);
    // Tests the flag as the run left it, so a handler that turned silent on the way also
    // suppresses the final report.
    if (!Silent)
        ShowListErrors(Errors, APageIndex);
}

void UpdateListsOfType(TDocWindow& AWindow, int AListType, int AUnitPage, bool ASilent,
                       int AStartPage, int& APageIndex)
{
    APageIndex = -1;
    TListErrors Errors;
    bool Silent = ASilent;
    const auto Kind = TPageFunction(AListType);
    // The list type arrives as a plain number; whatever is not a generated list stops here, with
    // the page index already at -1.
    if (!IsGeneratedListFunction(Kind))
        return;
    UpdateListsOfKind(AWindow, Kind, Kind == pf_Unit ? AUnitPage : AStartPage, Silent, &Errors);
    if (!Silent)
        ShowListErrors(Errors, APageIndex);
}

void ApproveListArticles(TDocWindow& AWindow)
{
    TPartListHandler H(AWindow, IsSimplePartListField);
    // Loading must come before the loop, which reads the sorted rows. No page is filled; rows
    // without an article are skipped, and an article on two rows is approved twice.
    H.LoadCompList(nullptr, nullptr);
    for (int I = 0; I < H.Sorter()->Count(); ++I) {
        const String Article = H.Sorter()->Items(I)->CmpArticle();
        if (!IsBlank(Article))
            kvndbdlg::ApproveComponent(Article);
    }
}

// Nil does not tell failure from success: it is returned for a missing master, an unsupported
// kind, a page without a data field line or an unreadable file, and also after an update without
// errors.
TDocPage* UpdateListFromFile(TDocWindow& AWindow, TDocPage& APage)
{
    TDrawing* D = AWindow.Drawing();
    TListMaster* Master = APage.MasterData();
    if (!D || !Master)
        return nullptr;
    Word TextNo = 0;
    TWantedField Wanted;
    switch (APage.ListPageType()) {
    case pf_Part:
        TextNo = 942;
        Wanted = IsPartListField;
        break;
    case pf_Comp:
        TextNo = 943;
        Wanted = IsPartListField;
        break;
    case pf_Term:
        TextNo = 984;
        Wanted = IsTermListField;
        break;
    case pf_Cable:
        TextNo = 995;
        Wanted = IsCableListField;
        break;
    case pf_PLC:
        TextNo = 1033;
        Wanted = IsPLCListField;
        break;
    default:
        return nullptr;
    }
    const std::vector<TDataField*> Row = APage.GetDataFieldLine();
    if (Row.empty())
        return nullptr;
    TExtListHandler H(AWindow, Wanted);
    H.SetListPageType(APage.PageFunction());
    // The data line of the page defines the file's columns: the text of field K describes column
    // K. This has to be in place before the file is loaded.
    for (size_t K = 0; K < Row.size(); ++K)
        H.DataList()->SetColumn(int(K), Row[K]->TheText());
    // A file that is not there is named once, by this message alone.
    if (!QFileInfo(Master->FileName()).isReadable() ||
        !H.DataList()->LoadFromFile(Master->FileName())) {
        ErrorMessageBox(Format(GetLanguageText(4351), {Master->FileName()}));
        return nullptr;
    }
    TListErrors Errors;
    H.SetErrors(&Errors);
    const int Start = D->Pages()->IndexOf(&APage);
    // The count is tested first, so a file without rows leaves the pages as they are and starts no
    // search for fields.
    if (H.DataList()->Count() > 0 && H.FindPagesAndFields(Start)) {
        H.SetItemCount(H.DataList()->Count());
        // Items and needed rows are equal, since no blank separation rows are counted here: 40
        // loaded rows need 40 lines. Both must be set before the update, which fits the page count
        // to them.
        H.SetListItems(H.DataList()->Count());
        H.SetFirstItem(0);
        H.UpdateListPages(TextNo, Master->ItemsInTitle(), Master->ItemsInTitleNameOnly());
        H.SetIndexAllPages(Master->AllPagesInIndex());
    }
    return PageOfErrors(AWindow, Errors, H.Silent());
}

void RegisterListUpdates()
{
    // Each service table is fetched, changed and put back, so entries registered by others
    // survive.
    TListServices S = ListServices();
    S.UpdateListPages = [](TDocWindow& W, TPageFunction AKind, int ACurPageIndex, int AMasterPage,
                           bool ASilent) -> TDocPage* {
        TListErrors Errors;
        bool Silent = ASilent;
        // A unit falls back to the current page when no master page is given: master -1 and
        // current 6 start at 6. For other kinds -1 passes through and means all lists.
        const int Start =
            AKind == pf_Unit ? (AMasterPage >= 0 ? AMasterPage : ACurPageIndex) : AMasterPage;
        if (!UpdateListsOfKind(W, AKind, Start, Silent, &Errors))
            return nullptr;
        return PageOfErrors(W, Errors, Silent);
    };
    S.UpdateAllListPages = [](TDocWindow& W, bool ASilent) -> TDocPage* {
        TListErrors Errors;
        bool Silent = ASilent;
        UpdateAllListKinds(W, Silent, &Errors);
        return PageOfErrors(W, Errors, Silent);
    };
    S.UpdateExternalListPage = &UpdateListFromFile;
    SetListServices(std::move(S));
    TDocFileDialogs Files = DocFileDialogs();
    Files.HasListPages = &HasListPages;
    Files.UpdateAllLists = &UpdateAllListsAndShow;
    SetDocFileDialogs(std::move(Files));
    TPrintingServices Printing = PrintingServices();
    Printing.UpdateAllLists = &UpdateAllListsAndShow;
    SetPrintingServices(std::move(Printing));
}

/*
 * Shows the current page's title, data values, flags, reference designation and two header symbols
 * in the options dialog, and takes the edits back. Create builds the controls, Init fills them
 * from project and page, and Ok stores them in two steps. The header choices live in Headers while
 * the dialog is open; the os_PageHeader step puts the names into the settings and the checks and
 * states into the dialog result, from where ApplyPageHeaderChecks hands them to the header
 * service. A change of the reference designation does not wait for Ok: it acts on the page at once
 * and brings its own undo entry.
 */
#include "options/PageDataPage.h"

#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/RefIDDialogs.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "editing/MainUndoList.h"
#include "editing/UndoItem.h"
#include "editing/UndoList.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "links/SymbTextLink.h"
#include "options/DataGrid.h"
#include "options/DataPageRules.h"
#include "options/MultiObjectMenu.h"
#include "options/RadioGroup.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "uicore/Dialogs.h"
#include "uikit/DialogBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

namespace {

constexpr Word txPageData = 560;
constexpr Word txPlaceHeader = 604;
// Gives the order of the aspect rows: AspectData[A] shows PageAspects[A], and LoadResourceStrings
// sets the three captions in the same order, so a change here needs the same change there.
constexpr TAspectKind PageAspects[] = {asFunction, asLocation, asProduct};

// Index 0 is the first header and any other index the second. The result is the settings' own
// list, or null without settings.
TStringList* SettingsHeaders(int AIndex)
{
    TDefsObject* Settings = Defs();
    return Settings ? (AIndex == 0 ? Settings->PageHeaders1() : Settings->PageHeaders2()) : nullptr;
}

String SelectedHeader(int AIndex)
{
    TDefsObject* Settings = Defs();
    if (!Settings)
        return String();
    return AIndex == 0 ? Settings->SelectedPageHeader1() : Settings->SelectedPageHeader2();
}

// The name goes straight into the settings shared with the rest of the program, even while the
// dialog is still open; Cancelled therefore has to put the earlier name back.
void SetSelectedHeader(int AIndex, const String& AName)
{
    if (TDefsObject* Settings = Defs())
        AIndex == 0 ? Settings->SetSelectedPageHeader1(AName)
                    : Settings->SetSelectedPageHeader2(AName);
}

TStringList* ProjectHeaders(const TDrawing* AProject, int AIndex)
{
    return AProject ? (AIndex == 0 ? AProject->PageHeaders1() : AProject->PageHeaders2()) : nullptr;
}

// The index counts from 0 here but from 1 in GetPageHeaders, so 0 asks for header 1. An empty
// result stands for no page, no header or a header without library type, and callers read it as
// "no header on the page".
String HeaderFile(const TDocPage* APage, int AIndex)
{
    const TGdrSymbol* Header = APage ? APage->GetPageHeaders(AIndex + 1) : nullptr;
    return Header && Header->LibType() ? Header->LibType()->LibName() : String();
}

// Cuts the folder and the last extension only: "lib/A3.main.sym" becomes "A3.main".
String BareName(const String& AFile)
{
    return QFileInfo(AFile).completeBaseName();
}

// Ignores case, as the other header name comparisons here do, so "Frame.sym" and "frame.sym" count
// as one entry.
bool ListHas(const QComboBox* ABox, const String& AName)
{
    for (int I = 0; I < ABox->count(); ++I)
        if (ABox->itemText(I).compare(AName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// Needs the os_PageHeader step of Ok to have run before: the checks and states come from the
// result, but the header names are read from the settings, where that step stored them.
void ApplyPageHeaderChecks(TDocWindow* AWindow, TOptionsResult& AResult)
{
    if (!AWindow || !AResult.Accepted)
        return;
    const TPageServices& Services = PageServices();
    const std::array<THeaderCheck, 2> Checks = {AResult.PageHeader1Check, AResult.PageHeader2Check};
    const std::array<int, 2> States = {AResult.PageHeader1State, AResult.PageHeader2State};
    const std::array<bool, 2> All = {AResult.ReplaceEqualHeaders1, AResult.ReplaceEqualHeaders2};
    for (int I = 0; I < 2; ++I) {
        // hc_None means the user changed nothing for this header, so the one on the page stays as
        // it is.
        if (Checks[I] == hc_None)
            continue;
        // The service is an optional function; without it the choice is logged and the loop goes
        // on to the other header.
        if (!Services.CheckReplaceHeaders) {
            LogMessage(
                QStringLiteral("Page header %1: no header service, nothing replaced").arg(I + 1));
            continue;
        }
        // The service counts headers from 1, the arrays from 0. LocalRedraw is only ever switched
        // on here, so a redraw asked for by header 1 survives when header 2 changes nothing.
        if (Services.CheckReplaceHeaders(*AWindow, I + 1, SelectedHeader(I), States[I], All[I],
                                         int(Checks[I])))
            AResult.LocalRedraw = true;
    }
}

// Asks the window anew at each call, so the result follows a page change made while the dialog is
// open. A page returned here also means that the document window exists.
TDocPage* TPageDataPage::CurrentPage() const
{
    return FDialog->DocWindow() ? FDialog->DocWindow()->CurPage() : nullptr;
}

QWidget* TPageDataPage::Create(TOptionsDialog& ADialog)
{
    // Stored first because the handlers connected below, and helpers such as CurrentPage, reach
    // the dialog through it.
    FDialog = &ADialog;
    auto* Sheet = new QWidget;
    Sheet->setObjectName(QStringLiteral("TabSheet2"));
    auto* Layout = new QGridLayout(Sheet);
    Label1 = new QLabel(Sheet);
    PageTitle = new QLineEdit(Sheet);
    PageTitle->setObjectName(QStringLiteral("PageTitle"));
    // Belongs to no layout and starts hidden: CheckPageTitleDataList lays it over the title field
    // when there is a list to offer.
    PageTitleDataBox = new QComboBox(Sheet);
    PageTitleDataBox->setEditable(true);
    PageTitleDataBox->hide();
    PageNo = new QLabel(Sheet);
    auto* TitleRow = new QHBoxLayout;
    TitleRow->addWidget(Label1);
    TitleRow->addWidget(PageTitle, 1);
    TitleRow->addWidget(PageNo);
    Layout->addLayout(TitleRow, 0, 0, 1, 4);

    PageDataBox = new QGroupBox(Sheet);
    auto* DataLayout = new QVBoxLayout(PageDataBox);
    auto* Bar = new QHBoxLayout;
    SetPageDfDataToolBtn = NewDataToolButton(PageDataBox, dti_SetDefault, QStringLiteral("S"));
    PageDataExport = NewDataToolButton(PageDataBox, dti_Export, QStringLiteral("E"));
    PageDataImport = NewDataToolButton(PageDataBox, dti_Import, QStringLiteral("I"));
    Bar->addWidget(SetPageDfDataToolBtn);
    Bar->addWidget(PageDataExport);
    Bar->addWidget(PageDataImport);
    Bar->addStretch(1);
    LocalPageData = new TDataGrid(PageDataBox, ADialog, false, QStringLiteral(".PGD"));
    LocalPageData->Grid->setObjectName(QStringLiteral("LocalPageData"));
    DataLayout->addLayout(Bar);
    DataLayout->addWidget(LocalPageData->Grid);
    Layout->addWidget(PageDataBox, 1, 0, 1, 4);

    InTableOfContents = new QCheckBox(Sheet);
    InTableOfContents->setObjectName(QStringLiteral("InTableOfContents"));
    MarkAsLastUsedPageChk = new QCheckBox(Sheet);
    MarkAsLastUsedPageChk->setObjectName(QStringLiteral("MarkAsLastUsedPageChk"));
    CallReferenceSetup = new QPushButton(Sheet);
    PageComponentDataSelect = new QPushButton(Sheet);
    Layout->addWidget(InTableOfContents, 2, 0, 1, 2);
    Layout->addWidget(MarkAsLastUsedPageChk, 3, 0, 1, 2);
    Layout->addWidget(CallReferenceSetup, 2, 2);
    Layout->addWidget(PageComponentDataSelect, 3, 2);

    PageReferenceDataBox = new QGroupBox(Sheet);
    PageReferenceDataBox->setObjectName(QStringLiteral("PageReferenceDataBox"));
    auto* RefLayout = new QGridLayout(PageReferenceDataBox);
    for (int A = 0; A < 3; ++A) {
        AspectLabel[A] = new QLabel(PageReferenceDataBox);
        AspectData[A] = new QLineEdit(PageReferenceDataBox);
        AspectData[A]->setReadOnly(true);
        RefLayout->addWidget(AspectLabel[A], A, 0);
        RefLayout->addWidget(AspectData[A], A, 1);
    }
    ReferenceDataSelect = new QPushButton(PageReferenceDataBox);
    RefLayout->addWidget(ReferenceDataSelect, 3, 1);
    Layout->addWidget(PageReferenceDataBox, 4, 0, 1, 2);

    HeadersPageControl = new QTabWidget(Sheet);
    HeadersPageControl->setObjectName(QStringLiteral("HeadersPageControl"));
    // H counts from 0, while the object names count from 1: the first round creates
    // "PageHeader1Selector", "PlacePageHeader1" and so on.
    for (int H = 0; H < 2; ++H) {
        TPageHeaderChoice& C = Headers[H];
        auto* Tab = new QWidget;
        auto* TabLayout = new QGridLayout(Tab);
        C.Selector = new QComboBox(Tab);
        C.Selector->setObjectName(QStringLiteral("PageHeader%1Selector").arg(H + 1));
        C.Selector->setMinimumWidth(260);
        C.SelectBtn = new QToolButton(Tab);
        C.SelectBtn->setObjectName(QStringLiteral("SelectHeader%1Btn").arg(H + 1));
        C.SelectBtn->setText(QStringLiteral("..."));
        C.UpdateBtn = new QToolButton(Tab);
        C.UpdateBtn->setObjectName(QStringLiteral("PageHeader%1UpdateBtn").arg(H + 1));
        C.UpdateBtn->setIcon(Tab->style()->standardIcon(QStyle::SP_BrowserReload));
        C.Title = new QLabel(Tab);
        C.Title->setObjectName(QStringLiteral("PageHeader%1Title").arg(H + 1));
        C.Place = new QCheckBox(Tab);
        C.Place->setObjectName(QStringLiteral("PlacePageHeader%1").arg(H + 1));
        C.Group = new TRadioGroup(H == 0 ? "PageHeader1Group" : "PageHeader2Group", 2, Tab);
        C.Group->hide();
        C.StateLbl = new QLabel(Tab);
        C.StateBox = new QComboBox(Tab);
        C.StateBox->setObjectName(QStringLiteral("PageHeader%1StateBox").arg(H + 1));
        TabLayout->addWidget(C.Selector, 0, 0);
        TabLayout->addWidget(C.SelectBtn, 0, 1);
        TabLayout->addWidget(C.UpdateBtn, 0, 2);
        TabLayout->addWidget(C.Title, 1, 0, 1, 3);
        TabLayout->addWidget(C.Place, 2, 0, 1, 3);
        // Shares its grid cell with the Place check box, so one of the two has to be hidden
        // whenever the other is shown; UpdateSelector and UpdateBtnClick take care of that.
        TabLayout->addWidget(C.Group, 2, 0, 1, 3);
        TabLayout->addWidget(C.StateLbl, 3, 0);
        TabLayout->addWidget(C.StateBox, 4, 0);
        TabLayout->setRowStretch(5, 1);
        HeadersPageControl->addTab(Tab, String());
        StateMenus[H] =
            new TMultiObjectMenu(ADialog, C.StateBox, H == 0 ? mo_Header1State : mo_Header2State);
        StateMenus[H]->HeaderPage = this;
        // The signals activated and clicked come from user actions alone, so Init can set indexes
        // and check marks without marking a header as changed. H is captured by value because the
        // loop variable is gone when the handler runs.
        QObject::connect(C.Selector, &QComboBox::activated, Sheet,
                         [this, H] { SelectorChange(H); });
        QObject::connect(C.Place, &QCheckBox::clicked, Sheet, [this, H] { PlaceClick(H); });
        QObject::connect(C.StateBox, &QComboBox::activated, Sheet,
                         [this, H] { StateBoxChange(H); });
        QObject::connect(C.SelectBtn, &QToolButton::clicked, Sheet,
                         [this, H] { SelectHeaderClick(H); });
        QObject::connect(C.UpdateBtn, &QToolButton::clicked, Sheet,
                         [this, H] { UpdateBtnClick(H); });
    }
    Layout->addWidget(HeadersPageControl, 4, 2, 1, 2);
    Layout->setRowStretch(1, 1);

    // textEdited stays silent on setText, so copying a chosen title into the field below does not
    // open the list again.
    QObject::connect(PageTitle, &QLineEdit::textEdited, Sheet,
                     [this] { CheckPageTitleDataList(); });
    QObject::connect(PageTitleDataBox, &QComboBox::activated, Sheet, [this] {
        PageTitle->setText(PageTitleDataBox->currentText());
        PageTitleDataBox->hide();
    });
    QObject::connect(SetPageDfDataToolBtn, &QToolButton::clicked, Sheet,
                     [this] { SetPageDfDataClick(); });
    QObject::connect(PageDataExport, &QToolButton::clicked, Sheet, [this] { ExportPageData(); });
    QObject::connect(PageDataImport, &QToolButton::clicked, Sheet, [this] { ImportPageData(); });
    QObject::connect(CallReferenceSetup, &QPushButton::clicked, Sheet,
                     [this] { CallReferenceSetupClick(); });
    QObject::connect(PageComponentDataSelect, &QPushButton::clicked, Sheet,
                     [this] { PageComponentDataSelectClick(); });
    QObject::connect(ReferenceDataSelect, &QPushButton::clicked, Sheet,
                     [this] { ReferenceDataSelectClick(); });
    return Sheet;
}

// Sets texts only and leaves the values alone, apart from the Place caption, which goes back to
// its plain wording.
void TPageDataPage::LoadResourceStrings(TOptionsDialog& ADialog)
{
    Label1->setText(GetLanguageText(599));
    PageDataBox->setTitle(GetLanguageText(txPageData));
    SetPageDfDataToolBtn->setToolTip(GetLanguageText(586));
    PageDataExport->setToolTip(GetLanguageText(2957));
    PageDataImport->setToolTip(GetLanguageText(2958));
    InTableOfContents->setText(GetLanguageText(1394));
    MarkAsLastUsedPageChk->setText(GetLanguageText(4399));
    CallReferenceSetup->setText(GetLanguageText(601));
    PageComponentDataSelect->setText(GetLanguageText(608));
    PageReferenceDataBox->setTitle(GetLanguageText(1375));
    AspectLabel[0]->setText(GetLanguageText(1362));
    AspectLabel[1]->setText(GetLanguageText(1363));
    AspectLabel[2]->setText(GetLanguageText(4502));
    ReferenceDataSelect->setText(GetLanguageText(1364));
    HeadersPageControl->setTabText(0, GetLanguageText(2631));
    HeadersPageControl->setTabText(1, GetLanguageText(2632));
    for (TPageHeaderChoice& C : Headers) {
        C.Place->setText(GetLanguageText(txPlaceHeader));
        // The item order carries meaning: Ok reads item 0 as "replace equal headers on the other
        // pages as well", and item 1 is the preset.
        C.Group->SetItemText(0, GetLanguageText(605));
        C.Group->SetItemText(1, GetLanguageText(603));
        C.StateLbl->setText(GetLanguageText(2145));
        C.SelectBtn->setToolTip(GetLanguageText(1539));
    }
    for (TMultiObjectMenu* M : StateMenus)
        M->LoadResourceStrings();
    LocalPageData->LoadResourceStrings();
}

// Lists the sorted headers of the settings first, then those of the project that are not there
// yet. With "b.sym" and "A.sym" in the settings and "a.sym" and "c.sym" in the project, the box
// gets "A.sym", "b.sym", "c.sym" and DefCount is 2. The earlier selection is lost, so a caller
// that needs one must set it again.
void TPageDataPage::FillSelector(int AIndex)
{
    TPageHeaderChoice& C = Headers[AIndex];
    C.Selector->clear();
    QStringList Defaults = StringsToList(SettingsHeaders(AIndex));
    Defaults.sort(Qt::CaseInsensitive);
    C.Selector->addItems(Defaults);
    C.DefCount = int(Defaults.size());
    for (const String& Name : StringsToList(ProjectHeaders(FDialog->Drawing(), AIndex)))
        if (!Name.trimmed().isEmpty() && !ListHas(C.Selector, Name))
            C.Selector->addItem(Name);
}

void TPageDataPage::SelectSelectedHeaderInList(int AIndex)
{
    TPageHeaderChoice& C = Headers[AIndex];
    // Stays -1 without a match, which clears the selection and makes the box's current text empty.
    int Found = -1;
    for (int I = 0; I < C.Selector->count(); ++I)
        if (C.Selector->itemText(I).compare(SelectedHeader(AIndex), Qt::CaseInsensitive) == 0)
            Found = I;
    C.Selector->setCurrentIndex(Found);
}

// Loads the controls from the current page and resets the change marks. The header part also
// adjusts the selected names in the settings to what the page really carries.
void TPageDataPage::Init(TOptionsDialog& ADialog)
{
    LocalDataChanged = false;
    TDrawing* Project = ADialog.Drawing();
    TDocPage* P = CurrentPage();
    const bool Design = ADialog.DesignSymbol();
    PageTitleDataBox->hide();
    // Page controls work only with a page and outside symbol design; the lines after the loop
    // narrow this further for two buttons and so must follow it.
    for (QWidget* W :
         std::initializer_list<QWidget*>{PageTitle, LocalPageData->Grid, HeadersPageControl,
                                         CallReferenceSetup, PageComponentDataSelect})
        W->setEnabled(!Design && P);
    CallReferenceSetup->setEnabled(CallReferenceSetup->isEnabled() && HasPageReferenceDialog());
    // The button being enabled already proves that there is a page, which is why P may be used
    // after the first test.
    PageComponentDataSelect->setEnabled(PageComponentDataSelect->isEnabled() &&
                                        P->PageFunction() == pf_Unit &&
                                        PageServices().InputPageCompTexts);
    // Without a page the fields are emptied and both checks set to hc_None, so that a later Ok
    // asks for no header replacement. The return keeps the code below from using the null page.
    if (!P) {
        PageTitle->clear();
        LocalPageData->Fill({}, {});
        PageNo->clear();
        PageReferenceDataBox->hide();
        for (int H = 0; H < 2; ++H) {
            FillSelector(H);
            Headers[H].Check = hc_None;
            Headers[H].State = -1;
            Headers[H].StateBox->hide();
            Headers[H].StateLbl->hide();
        }
        return;
    }
    PageTitle->setText(P->Title());
    PageNo->setText(GetLanguageText(67) + QStringLiteral(" ") + P->PageNumber());
    // The field names come from the project and the values from the page, so pages of one project
    // share the same fields.
    LocalPageData->Fill(StringsToList(Project->LocalAskData()), StringsToList(P->LocalUserData()));
    InTableOfContents->setChecked(!P->ExcludeIndexList());
    // One page of the project carries the mark. The box is free when no page has it or this page
    // does; otherwise it is disabled and unchecked and shows in brackets what the project returned
    // for the marked page. Ok leaves the mark alone while the box is disabled.
    const String Marked = Project->APageIsAlreadyMarkedAsLastUsedPage();
    const bool Free = Marked.isEmpty() || P->MarkedAsLastUsedPage();
    MarkAsLastUsedPageChk->setEnabled(Free);
    MarkAsLastUsedPageChk->setChecked(Free && P->MarkedAsLastUsedPage());
    MarkAsLastUsedPageChk->setText(Free ? GetLanguageText(4399)
                                        : GetLanguageText(4399) + QStringLiteral(" (") + Marked +
                                              QStringLiteral(")"));
    for (int H = 0; H < 2; ++H) {
        TPageHeaderChoice& C = Headers[H];
        C.Check = hc_None;
        C.State = -1;
        FillSelector(H);
        const String OnPage = HeaderFile(P, H);
        // The header found on the page wins over the name remembered in the settings.
        if (!OnPage.isEmpty())
            SetSelectedHeader(H, OnPage);
        // A remembered name that is neither on the page nor in a list is forgotten. A header that
        // is on the page but in no list is appended instead, so that it can be selected below.
        if (OnPage.isEmpty() && !ListHas(C.Selector, SelectedHeader(H)))
            SetSelectedHeader(H, String());
        else if (!SelectedHeader(H).trimmed().isEmpty() && !ListHas(C.Selector, SelectedHeader(H)))
            C.Selector->addItem(SelectedHeader(H));
        C.InHeader = SelectedHeader(H);
        // The name Cancelled writes back, taken after the adjustments above.
        C.TempHeader = C.InHeader;
        SelectSelectedHeaderInList(H);
        C.Title->setText(HeaderTitle(H, C.Selector->currentIndex()));
        // Must be set before UpdateSelector, which reads the check mark to decide whether a
        // replacement is being asked for.
        C.Place->setChecked(!OnPage.isEmpty());
        C.UpdateBtn->setEnabled(C.Place->isChecked());
        UpdateSelector(H, false);
        // The states of the header on the page.
        C.StateBox->clear();
        if (const TGdrSymbol* Header = P->GetPageHeaders(H + 1)) {
            TStringList Titles;
            Header->GetStateTitles(&Titles);
            for (int I = 0; I < Titles.Count(); ++I) {
                // The title list keeps the state number in the object pointer itself; it is a
                // number to convert, not an address to follow.
                const int State = int(reinterpret_cast<intptr_t>(Titles.Objects(I)));
                C.StateBox->addItem(Titles.Strings(I), State);
                if (State == Header->State())
                    C.StateBox->setCurrentIndex(I);
            }
            // The first entry added becomes current by itself, so a header whose state is missing
            // from the titles ends up with the state of the first entry.
            if (C.StateBox->currentIndex() >= 0)
                C.State = C.StateBox->currentData().toInt();
        }
        C.StateBox->setVisible(C.StateBox->count() > 0);
        C.StateLbl->setVisible(C.StateBox->count() > 0);
        C.Place->show();
        C.Group->hide();
    }
    const TReferenceIDs* Store = Project->ReferenceIDs();
    // The designation fields make sense only in a project that uses reference designations.
    PageReferenceDataBox->setVisible(Store && Store->InUse());
    // Without the designation change check the symbols would keep designations the page no
    // longer has.
    ReferenceDataSelect->setVisible(HasRefIdChangeCheck());
    // The selection dialog is an optional function; without it the button stays visible but
    // disabled.
    ReferenceDataSelect->setEnabled(bool(RefIDDialogs().SelectRefIDDialog));
    SetPageReferenceID();
}

// An aspect the page does not have gets an empty field, so texts of an earlier designation do not
// linger. Called by Init and again after a successful change.
void TPageDataPage::SetPageReferenceID()
{
    const TDocPage* P = CurrentPage();
    const TObjectRefID* Ref = P ? P->ReferenceID() : nullptr;
    for (int A = 0; A < 3; ++A) {
        const TReferenceID* Id = Ref ? Ref->Items(PageAspects[A]) : nullptr;
        AspectData[A]->setText(Id ? Id->StringID() : String());
    }
}

// Looks in the project's own library types first, which saves loading the file, and then tries the
// file itself. A blank name, a missing file or a failed load gives an empty title.
String GetPageHeaderTitle(const TOptionsDialog& ADialog, const String& AName)
{
    if (AName.trimmed().isEmpty())
        return String();
    TDrawing* Project = ADialog.Drawing();
    if (Project && Project->LibTypes())
        if (TGdrLibType* Type = Project->LibTypes()->FindType(AName, 0, false, false))
            return Type->Title();
    TDocWindow* Window = ADialog.DocWindow();
    if (!Window || !QFileInfo::exists(AName))
        return String();
    TGdrLibType* Type = Window->LoadLibType(AName);
    if (!Type)
        return String();
    // Must be read before the delete below, as the type may be gone afterwards. Without settings,
    // language code 0 is used.
    const String Title =
        Type->FindLanguageTitle(Defs() ? Integer(Defs()->GetInt(kk_LanguageCode)) : 0);
    // A loaded type that the project's list does not hold belongs to this function and is deleted.
    // If the list returns this very object, the project uses it and deleting it would leave a
    // dangling pointer there. A different object under the same name still means that the loaded
    // one is ours.
    if (!Project || !Project->LibTypes() ||
        Project->LibTypes()->FindType(Type->LibName(), 0, false, false) != Type)
        delete Type;
    return Title;
}

String TPageDataPage::HeaderTitle(int AIndex, int AItem) const
{
    const QComboBox* Selector = Headers[AIndex].Selector;
    // An index of -1, the box without selection, gives an empty title.
    if (AItem < 0 || AItem >= Selector->count())
        return String();
    return GetPageHeaderTitle(*FDialog, Selector->itemText(AItem));
}

// Refills the list while keeping the user's choice: the text is saved first, added again if the
// lists no longer have it, and then selected. Setting the index here does not run SelectorChange,
// so Check and State stay as they are.
void TPageDataPage::RefillHeaderSelector(int AIndex)
{
    TPageHeaderChoice& C = Headers[AIndex];
    const String Kept = C.Selector->currentText();
    FillSelector(AIndex);
    if (!Kept.trimmed().isEmpty() && !ListHas(C.Selector, Kept))
        C.Selector->addItem(Kept);
    C.Selector->setCurrentIndex(-1);
    for (int I = 0; I < C.Selector->count(); ++I)
        if (C.Selector->itemText(I).compare(Kept, Qt::CaseInsensitive) == 0)
            C.Selector->setCurrentIndex(I);
}

// The current page is counted too, so 1 means that no other page has this header; UpdateSelector
// therefore asks about other pages only from 2 on. Only headers of the same index are compared:
// the same file used as the other header does not count.
int TPageDataPage::CountPagesWithHeader(int AIndex) const
{
    const TDrawing* Project = FDialog->Drawing();
    const String File = HeaderFile(CurrentPage(), AIndex);
    if (!Project || File.isEmpty())
        return 0;
    int Count = 0;
    for (int I = 0; I < Project->Pages()->Count(); ++I)
        if (HeaderFile(Project->Pages()->Page(I), AIndex).compare(File, Qt::CaseInsensitive) == 0)
            ++Count;
    return Count;
}

// Brings the Place box and the replace question in line with the selected name. With AUpdateAll
// the name also goes into the settings, empty if nothing is selected; with false the settings stay
// untouched.
void TPageDataPage::UpdateSelector(int AIndex, bool AUpdateAll)
{
    TPageHeaderChoice& C = Headers[AIndex];
    const String Text = C.Selector->currentText();
    if (AUpdateAll)
        SetSelectedHeader(
            AIndex, !Text.trimmed().isEmpty() && C.Selector->currentIndex() >= 0 ? Text : String());
    // A blank name cannot be placed, so the box is disabled and unchecked before its state is
    // tested below.
    C.Place->setEnabled(!Text.trimmed().isEmpty() && !FDialog->DesignSymbol());
    if (Text.trimmed().isEmpty())
        C.Place->setChecked(false);
    C.Group->hide();
    const String OnPage = HeaderFile(CurrentPage(), AIndex);
    // A replacement is at hand only when placing is ticked and the page already has a different
    // header. With "old.sym" on the page and "new.sym" selected, text 1329 is filled with "old"
    // and "new". If the header is on this page alone, the caption on the Place box is enough; if
    // three pages use it, the group with its two choices takes the place of the box.
    if (C.Place->isChecked() && !OnPage.isEmpty() &&
        Text.compare(OnPage, Qt::CaseInsensitive) != 0) {
        const String Caption = Format(GetLanguageText(1329), {BareName(OnPage), BareName(Text)});
        C.Place->setText(Caption);
        if (CountPagesWithHeader(AIndex) > 1) {
            C.Group->setTitle(Caption);
            // Item 1 is preset, so the other pages are included only when the user picks item 0.
            C.Group->SetItemIndex(1);
            C.Group->show();
            C.Group->Item(1)->setFocus();
        }
    } else {
        C.Place->setText(GetLanguageText(txPlaceHeader));
    }
    // isHidden tells whether the group itself was hidden. isVisible would also be false while the
    // dialog or its tab is not on screen, as when Init runs before the dialog is shown.
    C.Place->setVisible(C.Group->isHidden());
}

// Offers the states of the header file selected in the list, whereas Init lists those of the
// header already on the page.
void TPageDataPage::UpdateStateBox(int AIndex)
{
    TPageHeaderChoice& C = Headers[AIndex];
    C.StateBox->clear();
    TDocWindow* Window = FDialog->DocWindow();
    TDrawing* Project = FDialog->Drawing();
    const String Name = C.Selector->currentText();
    // A name without its file has no states to offer (and no load to complain about).
    if (!Name.trimmed().isEmpty() && Window && Project && QFileInfo::exists(Name)) {
        if (TGdrLibType* Type = Window->LoadLibType(Name)) {
            TStringList Titles;
            Type->GetStateTitles(&Titles);
            for (int I = 0; I < Titles.Count(); ++I)
                C.StateBox->addItem(Titles.Strings(I),
                                    int(reinterpret_cast<intptr_t>(Titles.Objects(I))));
            // The same ownership rule as in GetPageHeaderTitle: the type is deleted unless the
            // project's list holds this very object. The titles are in the box by then.
            if (!Project->LibTypes() ||
                Project->LibTypes()->FindType(Type->LibName(), 0, false, false) != Type)
                delete Type;
        }
    }
    if (C.StateBox->count() > 0) {
        C.StateBox->setCurrentIndex(0);
        C.State = 0;
    }
    // A header without states shows neither the box nor its label.
    C.StateBox->setVisible(C.StateBox->count() > 0);
    C.StateLbl->setVisible(C.StateBox->count() > 0);
}

void TPageDataPage::SelectorChange(int AIndex)
{
    TPageHeaderChoice& C = Headers[AIndex];
    // Picking a header implies placing it. The tick has to come before UpdateSelector, which tests
    // it for the replace question and takes it away again for a blank name.
    C.Place->setChecked(true);
    C.UpdateBtn->setEnabled(false);
    C.Title->setText(HeaderTitle(AIndex, C.Selector->currentIndex()));
    UpdateSelector(AIndex, false);
    C.Check = hc_Check;
    UpdateStateBox(AIndex);
}

// The check goes up from hc_None alone, so that an hc_Update set by choosing or reloading a file
// is not weakened to hc_Check.
void TPageDataPage::PlaceClick(int AIndex)
{
    UpdateSelector(AIndex, false);
    if (Headers[AIndex].Check == hc_None)
        Headers[AIndex].Check = hc_Check;
}

void TPageDataPage::StateBoxChange(int AIndex)
{
    TPageHeaderChoice& C = Headers[AIndex];
    const int State = C.StateBox->currentData().toInt();
    // Picking the state already in use is no change and must not cause a header replacement.
    if (C.StateBox->currentIndex() < 0 || State == C.State)
        return;
    C.State = State;
    // Without this a change of state alone would be lost, because ApplyPageHeaderChecks skips
    // hc_None.
    if (C.Check == hc_None)
        C.Check = hc_Check;
}

// Lets the user choose a symbol file as header. After Cancel, Chosen stays empty: Check keeps its
// value and the earlier entry is selected again.
void TPageDataPage::SelectHeaderClick(int AIndex)
{
    TPageHeaderChoice& C = Headers[AIndex];
    const String Previous = C.Selector->currentText();
    QFileDialog Dialog(FDialog, GetLanguageText(1539),
                       Defs() ? Defs()->GetLibraries(lt_Symbol) : String());
    Dialog.setObjectName(QStringLiteral("TOpenDialog"));
    Dialog.setOption(QFileDialog::DontUseNativeDialog);
    Dialog.setFileMode(QFileDialog::ExistingFile);
    Dialog.setNameFilter(QStringLiteral("*.sym *.SYM"));
    String Chosen;
    if (RunForm(&Dialog, Dialog.objectName()) && !Dialog.selectedFiles().isEmpty())
        Chosen = Dialog.selectedFiles().front();
    if (!Chosen.isEmpty()) {
        C.Check = hc_Update;
        // The file joins the project's list at once, unless it is already there, and has to do so
        // before FillSelector reads that list.
        if (TStringList* Used = ProjectHeaders(FDialog->Drawing(), AIndex))
            if (Used->IndexOf(Chosen) < 0)
                Used->Add(Chosen);
    }
    FillSelector(AIndex);
    // Needed when there is no project list to carry the file into the box.
    if (!Chosen.isEmpty() && !ListHas(C.Selector, Chosen))
        C.Selector->addItem(Chosen);
    const String Want = Chosen.isEmpty() ? Previous : Chosen;
    C.Selector->setCurrentIndex(-1);
    for (int I = 0; I < C.Selector->count(); ++I)
        if (C.Selector->itemText(I).compare(Want, Qt::CaseInsensitive) == 0)
            C.Selector->setCurrentIndex(I);
    C.Title->setText(HeaderTitle(AIndex, C.Selector->currentIndex()));
    C.Place->setChecked(true);
    UpdateSelector(AIndex, false);
    UpdateStateBox(AIndex);
}

// Asks for the selected header to be taken anew from its file. Here the group appears even if no
// other page has the header, since the name stays the same and UpdateSelector would see no
// replacement.
void TPageDataPage::UpdateBtnClick(int AIndex)
{
    TPageHeaderChoice& C = Headers[AIndex];
    if (C.Selector->currentIndex() < 0)
        return;
    const String File = C.Selector->currentText();
    // A missing file is reported with text 1316 and Check keeps its value, so the failed attempt
    // asks for nothing.
    if (QFileInfo::exists(File)) {
        C.Check = hc_Update;
        C.Place->hide();
        C.Group->setTitle(QStringLiteral("%1: %2").arg(GetLanguageText(1180), BareName(File)));
        C.Group->SetItemIndex(1);
        C.Group->show();
        C.Group->Item(1)->setFocus();
    } else {
        ErrorMessageBox(Format(GetLanguageText(1316), {File}));
    }
    UpdateStateBox(AIndex);
    C.UpdateBtn->setEnabled(false);
}

// Runs on each edit of the title. If the data list has lines, an editable box with them covers the
// title field and takes over the typing; otherwise the plain field stays in use. Divider pages
// have a list of their own, named by text 1990.
void TPageDataPage::CheckPageTitleDataList()
{
    const TDocPage* P = CurrentPage();
    const String List =
        P && P->PageFunction() == pf_Divider ? GetLanguageText(1990) : QStringLiteral("Title");
    const QStringList Lines = DataListLines(List + QStringLiteral(".PGD"));
    if (Lines.isEmpty())
        return;
    PageTitleDataBox->setGeometry(PageTitle->geometry());
    PageTitleDataBox->clear();
    PageTitleDataBox->addItems(Lines);
    // Has to follow addItems: filling the empty box makes its first line current and would put
    // that line in place of what the user has typed.
    PageTitleDataBox->setEditText(PageTitle->text());
    PageTitleDataBox->show();
    PageTitleDataBox->raise();
    PageTitleDataBox->setFocus();
}

// Makes the field names of this grid the defaults in the settings. The values are not taken along,
// and the section is written at once, independent of Ok.
void TPageDataPage::SetPageDfDataClick()
{
    TDefsObject* Settings = Defs();
    if (!Settings || !CheckSettingsWritable(true))
        return;
    ListToStrings(LocalPageData->Names(), Settings->LocalAskData());
    Settings->WriteLocalDataFieldsSection();
}

void TPageDataPage::ExportPageData()
{
    LocalPageData->Export(GetLanguageText(559), {});
}

void TPageDataPage::ImportPageData()
{
    // The import is remembered here so that Ok marks the project as changed.
    if (LocalPageData->Import(GetLanguageText(txPageData), nullptr))
        LocalDataChanged = true;
}

void TPageDataPage::CallReferenceSetupClick()
{
    TDocPage* P = CurrentPage();
    if (!P)
        return;
    // Any result other than 0 counts as a change and is passed on through the dialog result.
    if (ShowPageReferenceDialog(FDialog, FDialog->Drawing(), P) != 0)
        FDialog->Result().ReferenceChanged = true;
}

void TPageDataPage::PageComponentDataSelectClick()
{
    TDocPage* P = CurrentPage();
    if (P && PageServices().InputPageCompTexts)
        PageServices().InputPageCompTexts(*FDialog->DocWindow(), {P});
}

// Changes the page's designation at once, not at Ok. The dialog edits a copy; then the window
// checks the symbols on the page against the change, and only if that succeeds does the page get
// the new designation.
void TPageDataPage::ReferenceDataSelectClick()
{
    TDocWindow* Window = FDialog->DocWindow();
    TDocPage* P = CurrentPage();
    TDrawing* Project = FDialog->Drawing();
    const TRefIDDialogs& Dialogs = RefIDDialogs();
    if (!Window || !P || !Dialogs.SelectRefIDDialog)
        return;
    std::unique_ptr<TObjectRefID> Old(P->ReferenceID() ? P->ReferenceID()->Copy() : nullptr);
    // A page without designation starts from an empty one. Working on the copy leaves the page
    // untouched when the dialog is cancelled.
    std::unique_ptr<TObjectRefID> New(Old ? Old->Copy() : new TObjectRefID(nullptr, false));
    if (!Dialogs.SelectRefIDDialog(Project, New.get(), nullptr))
        return;
    TSymbTextLink Link;
    TRefIDRec OldRec;
    bool WasEmpty = true;
    // Sorts old and new values by aspect: OldRec takes the old ones, Link the new ones with a mark
    // where the strings differ. WasEmpty stays true only if the page had no aspect at all; a
    // single one, such as a location, makes it false.
    for (TAspectKind A : TAspect::AllAspectKinds()) {
        TReferenceID* Was = Old ? Old->Items(A) : nullptr;
        TReferenceID* Is = New->Items(A);
        WasEmpty = WasEmpty && !Was;
        OldRec.SetAspect(A, Was);
        Link.ChangeIDRef(A, Is);
        Link.SetIDRefChanged(A, !TReferenceID::StringsEquals(Was, Is));
    }
    const TDocPage* Showing = Window->CurPage();
    auto Undo = std::make_unique<TUndoList>(0);
    const TReferenceIDs* Store = Project->ReferenceIDs();
    const bool Ok = Window->CheckChangeSymbolRefIds(P, P, WasEmpty, fop_OnPage,
                                                    Store ? Store->Syntax() : DefaultRefIDSyntax(),
                                                    Undo.get(), OldRec, &Link);
    // If the check has left another page showing, the earlier one is brought back, provided it is
    // still in the project. ChangePage counts from 1, so index 2 becomes page 3.
    if (Window->CurPage() != Showing && Project->Pages()->IndexOf(Showing) >= 0)
        Window->ChangePage(Project->Pages()->IndexOf(Showing) + 1, false, false);
    if (Ok) {
        // The undo entry gets its own copy of the old designation, while the new one moves into
        // the page; New is empty from here on.
        Undo->AddUndoItem(uf_ChangeRefID, P, P, Old ? Old->Copy() : nullptr);
        P->ReplaceReferenceID(std::move(New));
        SetPageReferenceID();
        Window->Redraw();
        Window->FileHasChanged();
    }
    // Outside the Ok branch on purpose of the flow: whatever the check itself recorded goes into
    // the history even if the designation was refused. An empty list is not added. release hands
    // the list to the history; without a history the unique_ptr deletes it.
    if (Undo->Count() > 0)
        if (TMainUndoList* History = Window->MainUndoList()) {
            History->SetNextTitle(2041, 0, Window->LastPointed(), String());
            History->AddUndoItem(uf_List, P, Undo.release(), nullptr);
        }
}

// Called once per step and acts on two of them. The header step works without a page, as it only
// fills settings and result; the data step needs both project and page.
void TPageDataPage::Ok(TOptionsOkStep AStep, TOptionsDialog& ADialog)
{
    TDrawing* Project = ADialog.Drawing();
    TDocPage* P = CurrentPage();
    TOptionsResult& R = ADialog.Result();
    if (AStep == os_PageHeader) {
        for (int H = 0; H < 2; ++H) {
            const TPageHeaderChoice& C = Headers[H];
            // An unticked Place box or an empty selection stores an empty name, and that is what
            // the header service then receives.
            SetSelectedHeader(H, C.Place->isChecked() && C.Selector->currentIndex() >= 0
                                     ? C.Selector->currentText()
                                     : String());
        }
        R.PageHeader1Check = Headers[0].Check;
        R.PageHeader2Check = Headers[1].Check;
        R.PageHeader1State = Headers[0].State;
        R.PageHeader2State = Headers[1].State;
        return;
    }
    if (AStep != os_PageData || !Project || !P)
        return;
    // isVisibleTo asks whether the group would show if its tab were in front. isVisible would be
    // false for the header whose tab lies behind, and its choice would be lost.
    R.ReplaceEqualHeaders1 = Headers[0].Group->isVisibleTo(HeadersPageControl->widget(0)) &&
                             Headers[0].Group->ItemIndex() == 0;
    R.ReplaceEqualHeaders2 = Headers[1].Group->isVisibleTo(HeadersPageControl->widget(1)) &&
                             Headers[1].Group->ItemIndex() == 0;
    // Replacing headers on other pages changes the project even if title and values are the same.
    if (R.ReplaceEqualHeaders1 || R.ReplaceEqualHeaders2)
        LocalDataChanged = true;
    // A title list still open holds the latest typing, so its text goes into the title field
    // before the comparison below.
    if (PageTitleDataBox->isVisible() && PageTitleDataBox->currentIndex() >= 0)
        PageTitle->setText(PageTitleDataBox->currentText());
    // Compares with the page's old title and values, so it must run before they are overwritten
    // further down.
    if (PageTitle->text() != P->Title() || LocalPageData->ValuesDiffer(P->LocalUserData()))
        LocalDataChanged = true;
    if (LocalDataChanged)
        ADialog.SetProjectChanged();
    // The values belong to the page the dialog opened on.
    if (ADialog.DocWindow()->CurPage() != P)
        return;
    P->SetTitle(PageTitle->text());
    LocalPageData->ReturnData();
    // The check box and the page's flag have opposite senses: ticked means not excluded.
    P->SetExcludeIndexList(!InTableOfContents->isChecked());
    // Skipped while another page holds the mark. The project is set to unsaved here because the
    // comparison above does not look at the mark.
    if (MarkAsLastUsedPageChk->isEnabled() &&
        MarkAsLastUsedPageChk->isChecked() != P->MarkedAsLastUsedPage()) {
        Project->SetSaved(false);
        P->SetMarkedAsLastUsedPage(MarkAsLastUsedPageChk->isChecked());
    }
    // Comes after SetTitle, so the tabs are updated when the divider page already has its new
    // title.
    if (P->PageFunction() == pf_Divider)
        ADialog.DocWindow()->UpdatePageTabset();
}

// Undoes the header names written to the settings while the dialog was open, using the ones Init
// noted.
void TPageDataPage::Cancelled(TOptionsDialog& ADialog)
{
    for (int H = 0; H < 2; ++H)
        SetSelectedHeader(H, Headers[H].TempHeader);
}

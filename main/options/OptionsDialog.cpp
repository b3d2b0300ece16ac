/*
 * Builds the options dialog from registered page factories and runs each opening from loading to
 * storing. Factories must be registered before the dialog is made, because only the constructor
 * calls them. ShowOptionsDialog leads to Show, which loads the pages, rebuilds the buttons and
 * runs the form; after OK, RunOkSteps hands the steps to their owner pages, and after Cancel the
 * pages are told so. Pages answer through the shared TOptionsResult and the project-changed flag.
 * The dialog pointer, the last page and the form position live at file level and outlast a single
 * opening.
 */
#include "options/OptionsDialog.h"

#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/Paths.h"
#include "foundation/ProgramState.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"
#include "options/OptionsHost.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"
#include "uikit/DialogBase.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

std::array<TOptionsPageFactory, OptionsPageCount> GFactories;
// Becomes null by itself when the dialog is destroyed with its parent, so OptionsDialog() then
// makes a new one instead of using a dangling pointer.
QPointer<TOptionsDialog> GDialog;
int GLastOptionsPage = 0;
IOptionsHost* GHost = nullptr;
TFormPos GFormPos;

// The button caption of each index (12 unused).
constexpr std::array<Word, OptionsPageCount> PageCaptions = {559, 560, 561,  562,  563,  564, 252,
                                                             565, 566, 2752, 4374, 4392, 0,   1622};

// Index 13 passes although it has no sheet, so callers also test FSheets or exclude it.
bool IsPageIndex(int AIndex)
{
    return AIndex >= 0 && AIndex < OptionsPageCount && AIndex != 12;
}

} // namespace

void SetOptionsHost(IOptionsHost* AHost)
{
    // Only the pointer is kept; the host stays its owner's and must live as long as it is set
    // here.
    GHost = AHost;
}

IOptionsHost* OptionsHost()
{
    return GHost;
}

void RegisterOptionsPage(int AIndex, TOptionsPageFactory AFactory)
{
    // An index out of range is ignored without a message, and a second registration replaces the
    // first. A dialog already made keeps its pages.
    if (AIndex >= 0 && AIndex < ShortCutPageIndex)
        GFactories[size_t(AIndex)] = std::move(AFactory);
}

bool HasOptionsPage(int AIndex)
{
    return AIndex >= 0 && AIndex < ShortCutPageIndex && bool(GFactories[size_t(AIndex)]);
}

int OkStepOwner(TOptionsOkStep AStep)
{
    // Indexed by the enum value, so both lists must keep the same order: os_PageRemarks is 4, and
    // entry 4 names page 9. A step added without an entry here would fall to page 0, as std::array
    // fills up with zeros.
    static constexpr std::array<int, os_Count> Owners = {4, 3, 2, 4, 9, 5, 1, 0, 4, 7, 1, 3, 6, 8};
    return Owners[size_t(AStep)];
}

const QList<int>& OptionsInitOrder()
{
    // Folders, page data, page setup, project data, tools, remarks, pointer, system, database,
    // standards; the basic and special settings load after the rest.
    static const QList<int> Order = {3, 1, 4, 0, 5, 9, 2, 7, 6, 8, 10, 11};
    return Order;
}

const QList<int>& PageButtonOrder()
{
    // This is the order on screen, not of the indices: page 4 stands third and page 9 fourth.
    static const QList<int> Order = {0, 1, 4, 9, 2, 3, 5, 6, 7, 8, 10, 11, 13};
    return Order;
}

int LastOptionsPage()
{
    return GLastOptionsPage;
}

void SetLastOptionsPage(int APage)
{
    GLastOptionsPage = APage;
}

bool CheckSettingsWritable(bool AShowMessage)
{
    // A missing settings object counts as not writable, with the same message as the read-only
    // key.
    TDefsObject* Settings = Defs();
    if (Settings && !Settings->GetBool(kk_DbReadOnly))
        return true;
    if (AShowMessage)
        MessageDlgOk(String(), GetLanguageText(1103), mtInformation);
    return false;
}

void LoadKeyCheck(QCheckBox* ABox, TKvnKey AKey)
{
    TDefsObject* Settings = Defs();
    if (!Settings)
        return;
    ABox->setChecked(Settings->GetBool(AKey));
    ABox->setEnabled(!Settings->Locked(AKey));
}

bool StoreKeyCheck(QCheckBox* ABox, TKvnKey AKey)
{
    TDefsObject* Settings = Defs();
    // An equal value is not written, so a true answer means a real change the caller can act on.
    if (!Settings || Settings->GetBool(AKey) == ABox->isChecked())
        return false;
    Settings->SetBool(AKey, ABox->isChecked());
    return true;
}

TOptionsDialog::TOptionsDialog(QWidget* AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("OptionsDialog"));
    setModal(true);
    auto* Outer = new QVBoxLayout(this);
    auto* Row = new QHBoxLayout;
    Outer->addLayout(Row, 1);

    FButtonColumn = new QWidget(this);
    FButtonColumn->setObjectName(QStringLiteral("PageButtonGroup"));
    // Selected and hovered buttons in the colours of an active and an inactive caption.
    FButtonColumn->setStyleSheet(QStringLiteral(
        "QToolButton { border: none; padding: 4px; text-align: left; }"
        "QToolButton:checked { background: palette(highlight); color: palette(highlighted-text); }"
        "QToolButton:hover:!checked { background: palette(midlight); }"));
    FButtonLayout = new QVBoxLayout(FButtonColumn);
    FButtonLayout->setContentsMargins(0, 0, 0, 0);
    FButtonLayout->setSpacing(1);
    // The stretch stays the last layout item and holds the buttons at the top; BuildPageButtons
    // inserts in front of it.
    FButtonLayout->addStretch(1);
    Row->addWidget(FButtonColumn);
    PageButtonGroup = new QButtonGroup(this);
    PageButtonGroup->setExclusive(true);
    // idClicked comes from clicks only, not from setChecked, so selecting a button in code does
    // not switch the page.
    connect(PageButtonGroup, &QButtonGroup::idClicked, this,
            [this](int AIndex) { ExecutePageAction(AIndex); });

    OptionsNoteBook = new QStackedWidget(this);
    OptionsNoteBook->setObjectName(QStringLiteral("OptionsNoteBook"));
    Row->addWidget(OptionsNoteBook, 1);
    for (int I = 0; I < ShortCutPageIndex; ++I) {
        // A page without a factory leaves null in FPages and FSheets, which later code tests. The
        // notebook then has fewer widgets than indices: with pages 0 and 2 alone, page 2 sits at
        // position 1. That is why pages are shown by widget and never by number.
        if (!GFactories[size_t(I)])
            continue;
        FPages[size_t(I)] = GFactories[size_t(I)]();
        FSheets[size_t(I)] = FPages[size_t(I)]->Create(*this);
        OptionsNoteBook->addWidget(FSheets[size_t(I)]);
    }

    auto* Buttons = new QHBoxLayout;
    ProDataAtFileNewChk = new QCheckBox(this);
    ProDataAtFileNewChk->setObjectName(QStringLiteral("ProDataAtFileNewChk"));
    Buttons->addWidget(ProDataAtFileNewChk);
    Buttons->addStretch(1);
    SetupButton = new QPushButton(this);
    SetupButton->setObjectName(QStringLiteral("SetupButton"));
    SetupButton->setDefault(true);
    OptionsNoteBookCancel = new QPushButton(this);
    OptionsNoteBookCancel->setObjectName(QStringLiteral("OptionsNoteBookCancel"));
    Buttons->addWidget(SetupButton);
    Buttons->addWidget(OptionsNoteBookCancel);
    Outer->addLayout(Buttons);
    connect(SetupButton, &QPushButton::clicked, this, &TOptionsDialog::SetupButtonClick);
    connect(OptionsNoteBookCancel, &QPushButton::clicked, this, &QDialog::reject);

    LoadResourceStrings(false);
}

// Members are destroyed before the QDialog base deletes its child widgets, so the page objects go
// while their sheets still exist.
TOptionsDialog::~TOptionsDialog() = default;

TDrawing* TOptionsDialog::Drawing() const
{
    return FDocWindow ? FDocWindow->Drawing() : nullptr;
}

TOptionsPage* TOptionsDialog::Page(int AIndex) const
{
    return AIndex >= 0 && AIndex < OptionsPageCount ? FPages[size_t(AIndex)].get() : nullptr;
}

QWidget* TOptionsDialog::PageSheet(int AIndex) const
{
    return AIndex >= 0 && AIndex < OptionsPageCount ? FSheets[size_t(AIndex)] : nullptr;
}

QAbstractButton* TOptionsDialog::PageButton(int AIndex) const
{
    return PageButtonGroup->button(AIndex);
}

QList<int> TOptionsDialog::OfferedPages() const
{
    // Walks the layout rather than the button group to get the order on screen. The stretch has no
    // widget and drops out at the cast.
    QList<int> Result;
    for (int I = 0; I < FButtonLayout->count(); ++I)
        if (auto* B = qobject_cast<QAbstractButton*>(FButtonLayout->itemAt(I)->widget()))
            Result.append(PageButtonGroup->id(B));
    return Result;
}

void TOptionsDialog::LoadResourceStrings(bool AChangeLang)
{
    setWindowTitle(GetLanguageText(558));
    SetupButton->setText(GetLanguageText(119));
    OptionsNoteBookCancel->setText(GetLanguageText(56));
    ProDataAtFileNewChk->setText(GetLanguageText(1949));
    for (QAbstractButton* B : PageButtonGroup->buttons())
        B->setText(GetLanguageTextNoHotkey(PageCaptions[size_t(PageButtonGroup->id(B))]));
    for (auto& P : FPages)
        if (P)
            P->LoadResourceStrings(*this);
}

void TOptionsDialog::SetupButtonClick()
{
    // Pages are asked in index order and the first refusal stops the round. Nothing is stored
    // here: accept ends the form, and Show then runs the OK steps.
    for (int I = 0; I < OptionsPageCount; ++I)
        if (TOptionsPage* P = Page(I); P && !P->CheckEntries(*this))
            return;
    accept();
}

void TOptionsDialog::ExecutePageAction(int AIndex)
{
    // FActivePage stays as it was, but the click has checked the shortcut button, so the selection
    // is moved back to the page still shown.
    if (AIndex == ShortCutPageIndex) {
        ShortCutBtnClick();
        SelectActivePageButton();
        return;
    }
    FActivePage = AIndex;
    if (IsPageIndex(AIndex) && FSheets[size_t(AIndex)])
        OptionsNoteBook->setCurrentWidget(FSheets[size_t(AIndex)]);
    ProDataAtFileNewChk->setVisible(AIndex == 0);
    SelectActivePageButton();
}

void TOptionsDialog::ShortCutBtnClick()
{
    IOptionsHost* Host = OptionsHost();
    // Leaving the shortcut dialog without a true answer writes nothing and reloads nothing.
    if (!Host || !Host->HasShortCutDialog() || !Host->ExecuteShortCutDialog())
        return;
    // The tools page shows the entries again; the sections follow the changed entries.
    if (TOptionsPage* Tools = Page(5))
        Tools->Init(*this);
    if (TDefsObject* Settings = Defs(); Settings && Host->Tools()) {
        Settings->WriteToolsSection(*Host->Tools());
        if (TStringList* Plugins = Host->PluginFiles())
            Settings->WritePluginsSection(Plugins);
    }
}

void TOptionsDialog::BuildPageButtons(int AStartPage, const QSet<int>& AVisiblePages,
                                      int& ADefaultPage)
{
    // The default is the lowest index that has a sheet and is offered or is the start page, not
    // the topmost button: with 4 and 2 offered it is 2, though button 4 stands higher. It stays -1
    // if no page fits.
    ADefaultPage = -1;
    for (int I = 0; I < ShortCutPageIndex; ++I)
        if (FSheets[size_t(I)] && (AVisiblePages.contains(I) || I == AStartPage)) {
            ADefaultPage = I;
            break;
        }
    // buttons() returns a copy of the list, so removing and deleting inside the loop is sound.
    // Deleting a button also takes it out of the layout, leaving the stretch alone.
    for (QAbstractButton* B : PageButtonGroup->buttons()) {
        PageButtonGroup->removeButton(B);
        delete B;
    }
    IOptionsHost* Host = OptionsHost();
    int At = 0;
    for (int Index : PageButtonOrder()) {
        if (!AVisiblePages.contains(Index))
            continue;
        // A page of a later part of the program, or a shortcut dialog the host lacks.
        if (Index == ShortCutPageIndex ? !(Host && Host->HasShortCutDialog())
                                       : !FSheets[size_t(Index)])
            continue;
        auto* B = new QToolButton(FButtonColumn);
        B->setObjectName(QStringLiteral("PageButton%1").arg(Index));
        B->setCheckable(true);
        B->setAutoRaise(true);
        B->setToolButtonStyle(Qt::ToolButtonTextOnly);
        B->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        B->setText(GetLanguageTextNoHotkey(PageCaptions[size_t(Index)]));
        // The filter gives the dialog the key events of the focused button; without it the arrow
        // keys would not follow the offered order.
        B->installEventFilter(this);
        PageButtonGroup->addButton(B, Index);
        FButtonLayout->insertWidget(At++, B);
    }
}

void TOptionsDialog::SelectActivePageButton()
{
    if (QAbstractButton* B = PageButtonGroup->button(FActivePage)) {
        B->setChecked(true);
        return;
    }
    // No selection for a page without a button.
    PageButtonGroup->setExclusive(false);
    for (QAbstractButton* B : PageButtonGroup->buttons())
        B->setChecked(false);
    // An exclusive group refuses to uncheck its checked button, hence the switch off and on around
    // the loop.
    PageButtonGroup->setExclusive(true);
}

bool TOptionsDialog::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    auto* Button = qobject_cast<QAbstractButton*>(AWatched);
    if (Button && PageButtonGroup->id(Button) >= 0) {
        if (AEvent->type() == QEvent::KeyPress) {
            const int Key = static_cast<QKeyEvent*>(AEvent)->key();
            if (Key == Qt::Key_Up || Key == Qt::Key_Down || Key == Qt::Key_Left ||
                Key == Qt::Key_Right) {
                const QList<int> Offered = OfferedPages();
                const qsizetype At = Offered.indexOf(PageButtonGroup->id(Button));
                // With pages 0, 1 and 4 offered, Down on button 1 gives At 1 and Next 2, which is
                // page 4. At either end Next falls outside the list and the focus stays.
                const qsizetype Next = At + (Key == Qt::Key_Up || Key == Qt::Key_Left ? -1 : 1);
                if (Next >= 0 && Next < Offered.size()) {
                    QAbstractButton* To = PageButtonGroup->button(Offered[Next]);
                    To->setFocus();
                    // Only the selection moves here; the page itself follows when the key is
                    // released.
                    To->setChecked(true);
                }
                // The key is consumed even at the ends, so that Qt's own arrow handling does not
                // move the focus as well.
                return true;
            }
        } else if (AEvent->type() == QEvent::KeyRelease) {
            // The keys switch pages but never open the shortcut dialog.
            const int Checked = PageButtonGroup->checkedId();
            if (Checked >= 0 && Checked != ShortCutPageIndex && Checked != FActivePage)
                ExecutePageAction(Checked);
        }
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

void TOptionsDialog::showEvent(QShowEvent* AEvent)
{
    // Placed once it has its size, so that it is centred and kept on the screen.
    adjustSize();
    LoadFormPos(this, GFormPos);
    QDialog::showEvent(AEvent);
    // The arrow keys work in the button column from the start.
    if (QAbstractButton* B = PageButtonGroup->button(FActivePage))
        B->setFocus();
}

void TOptionsDialog::hideEvent(QHideEvent* AEvent)
{
    // Stored at file level, so the position also serves a dialog made anew later.
    SaveFormPos(this, GFormPos);
    QDialog::hideEvent(AEvent);
}

void TOptionsDialog::Init()
{
    // Setting controls fires their change signals; the flag lets the pages' handlers tell loading
    // from a user's change, and must be cleared after the last page.
    FInitControls = true;
    FResult = TOptionsResult();
    OptionsNoteBookCancel->setText(GetLanguageText(56));
    if (TDefsObject* Settings = Defs()) {
        ProDataAtFileNewChk->setChecked(Settings->ProDataAtFileNew());
        ProDataAtFileNewChk->setEnabled(!Settings->Locked(kk_ProDataAtFileNew));
    }
    for (int Index : OptionsInitOrder())
        if (TOptionsPage* P = Page(Index))
            P->Init(*this);
    FInitControls = false;
}

void TOptionsDialog::RunOkSteps()
{
    for (int S = 0; S < os_Count; ++S) {
        const auto Step = TOptionsOkStep(S);
        // These steps work on the window or its project and are left out when the dialog was
        // opened without a window.
        const bool NeedsWindow = Step == os_Page || Step == os_PageRemarks || Step == os_PageData ||
                                 Step == os_ProjectData || Step == os_PageScale ||
                                 Step == os_RefPreTexts;
        if (NeedsWindow && !FDocWindow)
            continue;
        // This is the last step, so any earlier step can still set the flag that calls for it.
        if (Step == os_RefPreTexts && !FResult.RefFormatChanged)
            continue;
        // The rubber bands of the pointer page are stored with the page setup.
        if (Step == os_Page)
            if (TOptionsPage* Pointer = Page(2))
                Pointer->Ok(Step, *this);
        // For os_Page this is page 4, which therefore runs after the pointer page.
        if (TOptionsPage* Owner = Page(OkStepOwner(Step)))
            Owner->Ok(Step, *this);
    }
}

void TOptionsDialog::Show(TDocWindow* ADocWindow, int AStartPage, const QList<int>& AVisiblePages)
{
    FResult = TOptionsResult();
    FProjectChanged = false;
    FDocWindow = ADocWindow;
    FDesignSymbol = ADocWindow && ADocWindow->InDesignSymbol();
    // Returns before any page is loaded, so Closed is not called either, and the result keeps
    // Accepted false.
    if (SettingsLoadFailed() || !Defs()) {
        MessageDlgOk(String(),
                     Format(GetLanguageText(202),
                            {FileInFolder(HomeFolder(), QStringLiteral("KvnCad.INI"))}),
                     mtWarning);
        FDocWindow = nullptr;
        return;
    }
    Init();
    const QSet<int> Visible(AVisiblePages.begin(), AVisiblePages.end());
    int DefaultPage = -1;
    // The buttons must exist before the active page is chosen, because OfferedPages reads them
    // from the layout.
    BuildPageButtons(AStartPage, Visible, DefaultPage);
    // A page not built here is offered by no button, so it is not the page used last either.
    if (AStartPage == LastUsedPageIndex)
        FActivePage = OfferedPages().contains(GLastOptionsPage) ? GLastOptionsPage : DefaultPage;
    else
        FActivePage = AStartPage;
    if (IsPageIndex(FActivePage) && FActivePage != ShortCutPageIndex &&
        FSheets[size_t(FActivePage)])
        OptionsNoteBook->setCurrentWidget(FSheets[size_t(FActivePage)]);
    SelectActivePageButton();
    ProDataAtFileNewChk->setVisible(FActivePage == 0);

    // This start runs the shortcut dialog alone: neither the OK steps nor Cancelled follow, only
    // Closed.
    if (AStartPage == ShortCutPageIndex) {
        ShortCutBtnClick();
    } else if (RunForm(this, QStringLiteral("TOptionsDialog"))) {
        // Set before the steps, so a page's Ok can already read it.
        FResult.Accepted = true;
        RunOkSteps();
        // A project already marked unsaved needs no further notice; only a saved one that a step
        // changed is reported.
        if (TDrawing* Project = Drawing())
            if (Project->Saved() && FProjectChanged)
                ADocWindow->FileHasChanged();
        Defs()->SetProDataAtFileNew(ProDataAtFileNewChk->isChecked());
    } else {
        for (auto& P : FPages)
            if (P)
                P->Cancelled(*this);
    }
    // Runs before FDocWindow is cleared, so pages can still reach the window and its project.
    for (auto& P : FPages)
        if (P)
            P->Closed(*this);
    static const QSet<int> PageDataSet = {1, 4, 9};
    // An opening on a fixed page leaves the remembered page alone, unless exactly pages 1, 4 and 9
    // were offered; the sets compare without regard to order.
    if (AStartPage == LastUsedPageIndex || Visible == PageDataSet)
        GLastOptionsPage = FActivePage;
    // The dialog lives on between openings and must not keep a window that may be closed
    // meanwhile; Drawing() then answers null.
    FDocWindow = nullptr;
}

TOptionsDialog* OptionsDialog()
{
    if (!GDialog) {
        IOptionsHost* Host = OptionsHost();
        // Without a host the dialog has no parent, and FreeOptionsDialog has to delete it.
        GDialog = new TOptionsDialog(Host ? Host->MainWidget() : nullptr);
    }
    return GDialog;
}

void FreeOptionsDialog()
{
    // Deleting null does nothing, so this may be called without a dialog or twice. The next
    // OptionsDialog() builds a fresh one from the factories registered by then.
    delete GDialog.data();
}

TOptionsResult ShowOptionsDialog(TDocWindow* ADocWindow, int AStartPage,
                                 const QList<int>& AVisiblePages)
{
    TOptionsDialog* Dialog = OptionsDialog();
    Dialog->Show(ADocWindow, AStartPage, AVisiblePages);
    // Copied before messages are processed, so that another opening started there cannot reset the
    // answer.
    TOptionsResult Result = Dialog->Result();
    // Let what the pages posted run before the caller refreshes.
    ProcessMessagesGuarded();
    return Result;
}

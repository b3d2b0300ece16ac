/*
 * Shows and edits the data of a whole project: title, data fields, remarks, application data,
 * logos, passwords, revisions, contact references and branch sizes. Create builds the controls,
 * Init fills them from the drawing, and Ok writes them back in step os_ProjectData after comparing
 * them with the drawing's old values. Logos, passwords, revisions and the standard contact data go
 * into the drawing as soon as their button or menu is used and do not wait for Ok.
 * ProjectDataChanged and ApplicationListChanged carry the knowledge of edits from the handlers to
 * Ok. The page can also open without a drawing, and then it is emptied and mostly disabled.
 */
#include "options/ProjectDataPage.h"

#include "datadialogs/PasswordDialog.h"
#include "designations/ProjectCallbacks.h"
#include "dialogs/EditorSmallDialogs.h"
#include "document/Drawing.h"
#include "document/RefIDDialogs.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/Units.h"
#include "foundation/gui/UiHelpers.h"
#include "model/ApplicationData.h"
#include "model/DrawControl.h"
#include "options/DataGrid.h"
#include "options/DataPageRules.h"
#include "options/MeasureEdits.h"
#include "options/RadioGroup.h"
#include "platform/graphics/Pictures.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/ContactRef.h"
#include "symbols/DynBitPicture.h"
#include "symbols/Symbol.h"
#include "uicore/Dialogs.h"
#include "uikit/DialogBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

namespace {

constexpr Word txProjectData = 559;
constexpr Word txRemarks = 1398;

// Clicks on labels and right presses on memos reach the page first.
class TPressFilter : public QObject {
public:
    using THandler = std::function<bool(QObject*, QMouseEvent*)>;
    // The handler returns true to use up the press, or false to let the watched widget have it as
    // usual.
    TPressFilter(QObject* AParent, THandler AHandler) : QObject(AParent), FHandler(AHandler) {}
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        // The type is tested first, which is what makes the cast to a mouse event valid.
        if (AEvent->type() == QEvent::MouseButtonPress &&
            FHandler(AWatched, static_cast<QMouseEvent*>(AEvent)))
            return true;
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    THandler FHandler;
};

// Splitting an empty text would give one empty line. An empty memo must give an empty list, or the
// comparison with empty comments in CheckProjectDataChanged would report an edit. Blank lines
// inside the text are kept.
QStringList MemoLines(const QPlainTextEdit* AMemo)
{
    const String Text = AMemo->toPlainText();
    return Text.isEmpty() ? QStringList() : Text.split(QLatin1Char('\n'));
}

// The folder against which relative logo names from an import are resolved; empty without
// settings.
String ProjectFolder()
{
    return Defs() ? Defs()->GetLibraries(lt_Project) : String();
}

// 0 is the first logo and any other number the second. The same number indexes the arrays of
// buttons and images. The result is null when the drawing has no such logo.
TDynBitPicture* LogoOf(const TDrawing* AProject, int ALogo)
{
    return ALogo == 0 ? AProject->Logo() : AProject->Logo2();
}

// The caller gives the picture up to the drawing, as SetLogoFromFile does with release. Null takes
// the logo away.
void SetLogoOf(TDrawing* AProject, int ALogo, TDynBitPicture* APicture)
{
    if (ALogo == 0)
        AProject->SetLogo(APicture);
    else
        AProject->SetLogo2(APicture);
}

// Notes the file name in the program settings too, next to the change in the drawing; removing a
// logo stores an empty name.
void SetDefaultLogo(int ALogo, const String& AName)
{
    if (TDefsObject* Settings = Defs())
        Settings->SetStr(ALogo == 0 ? kk_Logo : kk_Logo2, AName);
}

} // namespace

// An empty list opens no window, so a right press on an empty memo shows nothing.
void PrintOrSaveMemoList(const QStringList& ALines)
{
    if (ALines.isEmpty())
        return;
    TMemoWindowRequest Request;
    Request.Caption = GetLanguageText(txRemarks);
    Request.Width = 450;
    Request.Height = 200;
    Request.Lines = ALines;
    ShowMemoWindow(Request);
}

// Draws on a local pixmap and hands it over only on success, so APixmap is unchanged after a
// failure and AMessage tells the cause. Exceptions of other types pass through to the caller.
bool TryDrawPicture(const TGraphic& APicture, QPixmap& APixmap, String& AMessage)
{
    try {
        QPixmap Pixmap(100, 100);
        // A new pixmap has undefined contents, so without the fill the transparent parts of a
        // picture would show random pixels.
        Pixmap.fill(Qt::white);
        QPainter Painter(&Pixmap);
        APicture.Draw(Painter, QRectF(0, 0, 100, 100), true);
        APixmap = Pixmap;
        return true;
    } catch (const Exception& E) {
        AMessage = E.Message();
        return false;
    }
}

// Has to run before the other methods, which rely on FDialog and the controls set here. The page's
// own object must outlive the signals of the sheet, since the lambdas hold this.
QWidget* TProjectDataPage::Create(TOptionsDialog& ADialog)
{
    FDialog = &ADialog;
    auto* Sheet = new QWidget;
    Sheet->setObjectName(QStringLiteral("TabSheetProjectData"));
    auto* Layout = new QGridLayout(Sheet);

    Label2 = new QLabel(Sheet);
    ProjectTitle = new QLineEdit(Sheet);
    ProjectTitle->setObjectName(QStringLiteral("ProjectTitle"));
    // Not part of the layout: CheckProjectTitleDataList lays this box exactly over the title edit
    // when there are titles to suggest.
    ProjectTitleDataBox = new QComboBox(Sheet);
    ProjectTitleDataBox->setObjectName(QStringLiteral("ProjectTitleDataBox"));
    ProjectTitleDataBox->setEditable(true);
    ProjectTitleDataBox->hide();
    Layout->addWidget(Label2, 0, 0);
    Layout->addWidget(ProjectTitle, 0, 1, 1, 3);

    ProjectData = new TDataGrid(Sheet, ADialog, true, QStringLiteral(".PRD"));
    ProjectData->Grid->setObjectName(QStringLiteral("ProjectData"));
    auto* Tools = new QHBoxLayout;
    SetProjectDfData = NewDataToolButton(Sheet, dti_SetDefault, QStringLiteral("S"));
    SetProjectDfData->setObjectName(QStringLiteral("SetProjectDfData"));
    ToolButtonExport = NewDataToolButton(Sheet, dti_Export, QStringLiteral("E"));
    ToolButtonExport->setObjectName(QStringLiteral("ToolButtonExport"));
    ToolButtonImport = NewDataToolButton(Sheet, dti_Import, QStringLiteral("I"));
    ToolButtonImport->setObjectName(QStringLiteral("ToolButtonImport"));
    Tools->addWidget(SetProjectDfData);
    Tools->addWidget(ToolButtonExport);
    Tools->addWidget(ToolButtonImport);
    Tools->addStretch(1);
    Layout->addLayout(Tools, 1, 0, 1, 4);
    Layout->addWidget(ProjectData->Grid, 2, 0, 1, 4);

    CommentsLabel = new QLabel(Sheet);
    CommentsLabel->setObjectName(QStringLiteral("CommentsLabel"));
    CommentsList = new QPlainTextEdit(Sheet);
    CommentsList->setTabChangesFocus(true);
    CommentsList->setObjectName(QStringLiteral("CommentsList"));
    ApplicationLabel = new QLabel(QStringLiteral("Application data:"), Sheet);
    ApplicationLabel->setObjectName(QStringLiteral("ApplicationLabel"));
    ApplicationList = new QPlainTextEdit(Sheet);
    ApplicationList->setTabChangesFocus(true);
    ApplicationList->setObjectName(QStringLiteral("ApplicationList"));
    ApplicationLabel->hide();
    ApplicationList->hide();
    // The two labels share one cell and the two memos another. This works because SwapMemos shows
    // just one pair at a time.
    Layout->addWidget(CommentsLabel, 3, 0, 1, 2);
    Layout->addWidget(ApplicationLabel, 3, 0, 1, 2);
    Layout->addWidget(CommentsList, 4, 0, 1, 2);
    Layout->addWidget(ApplicationList, 4, 0, 1, 2);

    LogoPages = new QTabWidget(Sheet);
    LogoPages->setObjectName(QStringLiteral("LogoPages"));
    for (int L = 0; L < 2; ++L) {
        auto* Tab = new QWidget;
        auto* TabLayout = new QVBoxLayout(Tab);
        auto* Bar = new QHBoxLayout;
        LogoOpenBtn[L] = new QToolButton(Tab);
        LogoSaveBtn[L] = new QToolButton(Tab);
        LogoRemoveBtn[L] = new QToolButton(Tab);
        LogoOpenBtn[L]->setIcon(Sheet->style()->standardIcon(QStyle::SP_DialogOpenButton));
        LogoSaveBtn[L]->setIcon(Sheet->style()->standardIcon(QStyle::SP_DialogSaveButton));
        LogoRemoveBtn[L]->setIcon(Sheet->style()->standardIcon(QStyle::SP_TrashIcon));
        Bar->addWidget(LogoOpenBtn[L]);
        Bar->addWidget(LogoSaveBtn[L]);
        Bar->addWidget(LogoRemoveBtn[L]);
        Bar->addStretch(1);
        LogoImage[L] = new QLabel(Tab);
        LogoImage[L]->setObjectName(L == 0 ? QStringLiteral("LogoImage")
                                           : QStringLiteral("Logo2Image"));
        // The same size as the pixmap that TryDrawPicture makes, so the picture fits without
        // scaling.
        LogoImage[L]->setFixedSize(100, 100);
        LogoImage[L]->setFrameShape(QFrame::Box);
        TabLayout->addLayout(Bar);
        TabLayout->addWidget(LogoImage[L]);
        LogoPages->addTab(Tab, String());
        // L is captured by value, so each button keeps the number of its own logo after the loop
        // has moved on.
        QObject::connect(LogoOpenBtn[L], &QToolButton::clicked, Sheet,
                         [this, L] { LogoOpenBtnClick(L); });
        QObject::connect(LogoSaveBtn[L], &QToolButton::clicked, Sheet,
                         [this, L] { LogoSaveBtnClick(L); });
        QObject::connect(LogoRemoveBtn[L], &QToolButton::clicked, Sheet,
                         [this, L] { LogoRemoveBtnClick(L); });
    }
    Layout->addWidget(LogoPages, 3, 2, 2, 1);

    auto* Right = new QVBoxLayout;
    ProjectPassWords = new QGroupBox(Sheet);
    auto* PassLayout = new QVBoxLayout(ProjectPassWords);
    ProjectOpenPassWord = new QPushButton(ProjectPassWords);
    ProjectSavePassWord = new QPushButton(ProjectPassWords);
    PassLayout->addWidget(ProjectOpenPassWord);
    PassLayout->addWidget(ProjectSavePassWord);
    RevisionBtn = new QPushButton(Sheet);
    ReferenceDataSetup = new QPushButton(Sheet);
    ReferenceDataSetup->setObjectName(QStringLiteral("ReferenceDataSetup"));
    ContactRefTypeGrp = new TRadioGroup("ContactRefTypeGrp", 2, Sheet);
    ContactRefTypeGrp->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* ContactMirrorPopUp = new QMenu(Sheet);
    QAction* LoadStandard = ContactMirrorPopUp->addAction(QStringLiteral("Load Standard"));
    QObject::connect(LoadStandard, &QAction::triggered, Sheet,
                     [this] { LoadStandardScaleClick(); });
    QObject::connect(ContactRefTypeGrp, &QWidget::customContextMenuRequested, Sheet,
                     [this, ContactMirrorPopUp](const QPoint& APos) {
                         ContactMirrorPopUp->popup(ContactRefTypeGrp->mapToGlobal(APos));
                     });
    // Picking the second entry also opens the menu at the mouse pointer. The InitControls test
    // keeps the menu shut while Init selects that entry.
    QObject::connect(ContactRefTypeGrp, &TRadioGroup::Clicked, Sheet, [this, ContactMirrorPopUp] {
        if (!FDialog->InitControls() && ContactRefTypeGrp->ItemIndex() == 1 &&
            ContactRefTypeGrp->isVisible())
            ContactMirrorPopUp->popup(QCursor::pos());
    });
    MountingModeGrp = new QGroupBox(Sheet);
    MountingModeGrp->setObjectName(QStringLiteral("MountingModeGrp"));
    auto* MountLayout = new QGridLayout(MountingModeGrp);
    MountingModeBendLabel = new QLabel(MountingModeGrp);
    BranchSizeBox = new QComboBox(MountingModeGrp);
    BranchSizeBox->setObjectName(QStringLiteral("BranchSizeBox"));
    BranchTypeBox = new QComboBox(MountingModeGrp);
    BranchTypeBox->setObjectName(QStringLiteral("BranchTypeBox"));
    // The text is the value itself: Init looks the stored number up as text and
    // BranchTypeBoxChange turns the text back into a number.
    for (int T = 2; T <= 8; ++T)
        BranchTypeBox->addItem(QString::number(T));
    MountLayout->addWidget(MountingModeBendLabel, 0, 0);
    MountLayout->addWidget(BranchSizeBox, 0, 1);
    MountLayout->addWidget(BranchTypeBox, 1, 1);
    NoPageSuffixAdd = new QCheckBox(Sheet);
    NoPageSuffixAdd->setObjectName(QStringLiteral("NoPageSuffixAdd"));
    Right->addWidget(ProjectPassWords);
    Right->addWidget(RevisionBtn);
    Right->addWidget(ReferenceDataSetup);
    Right->addWidget(ContactRefTypeGrp);
    Right->addWidget(MountingModeGrp);
    Right->addWidget(NoPageSuffixAdd);
    Right->addStretch(1);
    Layout->addLayout(Right, 3, 3, 2, 1);
    Layout->setRowStretch(2, 1);
    Layout->setColumnStretch(1, 1);

    // The textEdited signal comes from typing and not from setText, so taking over a suggested
    // title does not open the suggestions again.
    QObject::connect(ProjectTitle, &QLineEdit::textEdited, Sheet,
                     [this] { CheckProjectTitleDataList(); });
    QObject::connect(ProjectTitleDataBox, &QComboBox::activated, Sheet, [this] {
        ProjectTitle->setText(ProjectTitleDataBox->currentText());
        ProjectTitleDataBox->hide();
    });
    QObject::connect(SetProjectDfData, &QToolButton::clicked, Sheet,
                     [this] { SetProjectDfDataClick(); });
    QObject::connect(ToolButtonExport, &QToolButton::clicked, Sheet,
                     [this] { ExportProjectData(); });
    QObject::connect(ToolButtonImport, &QToolButton::clicked, Sheet,
                     [this] { ImportProjectData(); });
    // This signal comes from setPlainText as well as from typing, hence the test here and the
    // blocked signals in FillApplicationList.
    QObject::connect(ApplicationList, &QPlainTextEdit::textChanged, Sheet, [this] {
        if (!FDialog->InitControls())
            ApplicationListChanged = true;
    });
    QObject::connect(ProjectOpenPassWord, &QPushButton::clicked, Sheet,
                     [this] { ChangePassWord(true); });
    QObject::connect(ProjectSavePassWord, &QPushButton::clicked, Sheet,
                     [this] { ChangePassWord(false); });
    QObject::connect(RevisionBtn, &QPushButton::clicked, Sheet, [this] { RevisionBtnClick(); });
    QObject::connect(ReferenceDataSetup, &QPushButton::clicked, Sheet,
                     [this] { ReferenceDataSetupClick(); });
    QObject::connect(BranchSizeBox, &QComboBox::activated, Sheet,
                     [this] { BranchSizeBoxChange(); });
    QObject::connect(BranchTypeBox, &QComboBox::activated, Sheet,
                     [this] { BranchTypeBoxChange(); });

    auto* Filter = new TPressFilter(Sheet, [this](QObject* AWatched, QMouseEvent* AEvent) {
        // Pressing the comments label with Ctrl held brings up the application data; the same
        // press on the other label goes back.
        if (AWatched == CommentsLabel && IsCtrlDown()) {
            SwapMemos(true);
            return true;
        }
        if (AWatched == ApplicationLabel && IsCtrlDown()) {
            SwapMemos(false);
            return true;
        }
        // A right press opens the lines of that memo in a window of their own and is used up here.
        if (AEvent->button() == Qt::RightButton &&
            (AWatched == CommentsList->viewport() || AWatched == ApplicationList->viewport())) {
            PrintOrSaveMemoList(
                MemoLines(AWatched == CommentsList->viewport() ? CommentsList : ApplicationList));
            return true;
        }
        return false;
    });
    CommentsLabel->installEventFilter(Filter);
    ApplicationLabel->installEventFilter(Filter);
    // Presses inside a text edit go to its viewport, so a filter on the memo itself would not see
    // them.
    CommentsList->viewport()->installEventFilter(Filter);
    ApplicationList->viewport()->installEventFilter(Filter);
    // The built-in edit menu is switched off because the right button is used for the memo window.
    CommentsList->setContextMenuPolicy(Qt::NoContextMenu);
    ApplicationList->setContextMenuPolicy(Qt::NoContextMenu);
    return Sheet;
}

void TProjectDataPage::LoadResourceStrings(TOptionsDialog& ADialog)
{
    Label2->setText(GetLanguageText(598));
    CommentsLabel->setText(GetLanguageText(1377));
    LogoPages->setTabText(0, GetLanguageText(1982) + QStringLiteral("1"));
    LogoPages->setTabText(1, GetLanguageText(1982) + QStringLiteral("2"));
    for (int L = 0; L < 2; ++L) {
        LogoOpenBtn[L]->setToolTip(GetLanguageText(2521));
        LogoSaveBtn[L]->setToolTip(GetLanguageText(2522));
        LogoRemoveBtn[L]->setToolTip(GetLanguageText(1999));
    }
    ProjectPassWords->setTitle(GetLanguageText(1619));
    const String Change = GetLanguageText(1620) + QLatin1Char(' ');
    String Open = Change + GetLanguageTextNoHotkey(217);
    // The translated text may bring its own dots. They are added only when it has none, so "Open"
    // and "Open..." both end in three.
    if (!Open.contains(QStringLiteral("..")))
        Open += QStringLiteral("...");
    ProjectOpenPassWord->setText(Open);
    ProjectSavePassWord->setText(Change + GetLanguageTextNoHotkey(219) + QStringLiteral("..."));
    RevisionBtn->setText(GetLanguageText(2020));
    ReferenceDataSetup->setText(GetLanguageText(1375));
    ContactRefTypeGrp->setTitle(GetLanguageText(1907));
    ContactRefTypeGrp->SetItemText(0, GetLanguageText(1908));
    ContactRefTypeGrp->SetItemText(1, GetLanguageText(1909));
    MountingModeGrp->setTitle(GetLanguageText(831));
    MountingModeBendLabel->setText(GetLanguageText(1391));
    NoPageSuffixAdd->setText(GetLanguageText(4203));
    SetProjectDfData->setToolTip(GetLanguageText(586));
    ToolButtonExport->setToolTip(GetLanguageText(2928));
    ToolButtonImport->setToolTip(GetLanguageText(2929));
    ProjectData->LoadResourceStrings();
}

// Loads the page from the drawing and forgets the edits of an earlier opening. Enabled states come
// first, since they are needed with and without a drawing; the values follow only if there is one.
void TProjectDataPage::Init(TOptionsDialog& ADialog)
{
    ProjectDataChanged = false;
    ApplicationListChanged = false;
    TDrawing* Project = ADialog.Drawing();
    ProjectTitleDataBox->hide();
    // Each opening starts with the comments in view.
    SwapMemos(false);
    ProjectPassWords->setEnabled(true);
    ProjectOpenPassWord->setEnabled(true);
    ProjectSavePassWord->setEnabled(true);
    const bool Design = ADialog.DesignSymbol();
    // More than looks: Ok tests whether the mounting, contact and page-suffix controls are
    // enabled, so disabling them here also keeps their values from being stored.
    for (QWidget* W : std::initializer_list<QWidget*>{
             ProjectTitle, ProjectData->Grid, MountingModeGrp, ContactRefTypeGrp, NoPageSuffixAdd})
        W->setEnabled(!Design && Project);
    // A locked setting disables both boxes, whatever the state of the group around them.
    if (TDefsObject* Settings = Defs(); Settings && Settings->Locked(kk_MountingModeBend)) {
        BranchSizeBox->setEnabled(false);
        BranchTypeBox->setEnabled(false);
    }
    // Empties the fields so that nothing of an earlier project stays visible, and returns before
    // the drawing is used.
    if (!Project) {
        ProjectTitle->clear();
        ProjectData->Fill({}, {});
        CommentsList->clear();
        ApplicationList->clear();
        for (int L = 0; L < 2; ++L)
            ShowLogo(L);
        return;
    }
    ProjectTitle->setText(Project->Title());
    ProjectData->Fill(StringsToList(Project->ProjectAskData()),
                      StringsToList(Project->ProjectUserData()));
    CommentsList->setPlainText(StringsToList(Project->Comments()).join(QLatin1Char('\n')));
    // Called directly, because SwapMemos above was asked for the comments and then leaves the
    // application data alone.
    FillApplicationList();
    for (int L = 0; L < 2; ++L)
        ShowLogo(L);
    ContactRefTypeGrp->SetItemIndex(
        Project->ContactRef() && Project->ContactRef()->ContactRefOn() ? 1 : 0);
    // The box says the opposite of the stored flag: checked means that no suffix is added. Ok
    // turns it round again.
    NoPageSuffixAdd->setChecked(!Project->PageSuffixAdd());
    // The items must be in place before one can be selected, and their texts depend on the length
    // unit in force.
    FillBranchSizeBox();
    BranchSizeBox->setCurrentIndex(BranchSizeIndex(Project->MountingModeBend));
    const int Type =
        BranchTypeBox->findText(QString::number(Defs() ? Defs()->GetInt(kk_BranchType) : 0));
    // A number outside 2 to 8 is not found and gives -1, so the first item is taken. Without
    // settings 0 is looked up, which ends the same way.
    BranchTypeBox->setCurrentIndex(Type < 0 ? 0 : Type);
}

// Runs after each edit of the title. If the list of titles has no lines, the plain edit stays in
// use; otherwise the combo box covers it and takes the focus, and typing goes on there.
void TProjectDataPage::CheckProjectTitleDataList()
{
    const QStringList Lines = DataListLines(QStringLiteral("Title.PRD"));
    if (Lines.isEmpty())
        return;
    ProjectTitleDataBox->setGeometry(ProjectTitle->geometry());
    ProjectTitleDataBox->clear();
    ProjectTitleDataBox->addItems(Lines);
    // Set after the items, because adding to an empty box selects the first one and would replace
    // what the user has typed.
    ProjectTitleDataBox->setEditText(ProjectTitle->text());
    ProjectTitleDataBox->show();
    ProjectTitleDataBox->raise();
    ProjectTitleDataBox->setFocus();
}

// Makes the field names of the grid, without their values, the program's default fields. Nothing
// happens if the settings cannot be written.
void TProjectDataPage::SetProjectDfDataClick()
{
    TDefsObject* Settings = Defs();
    if (!Settings || !CheckSettingsWritable(true))
        return;
    ListToStrings(ProjectData->Names(), Settings->ProjectAskData());
    Settings->WriteProjectDataFieldsSection();
}

// Besides the grid, the export gets a section with the file names of both logos, a missing logo
// counting as an empty name. The pictures themselves are not passed on.
void TProjectDataPage::ExportProjectData()
{
    QList<QStringList> Extra;
    if (TDrawing* Project = FDialog->Drawing()) {
        const TDynBitPicture* L1 = Project->Logo();
        const TDynBitPicture* L2 = Project->Logo2();
        Extra.append({LogoSectionName, LogoFileNamesText(L1 ? L1->Filename() : String(),
                                                         L2 ? L2->Filename() : String())});
    }
    ProjectData->Export(GetLanguageText(txProjectData), Extra);
}

// The logo names come back separately from the grid data, so they are dealt with whatever the
// result of the import was.
void TProjectDataPage::ImportProjectData()
{
    String Logos;
    if (ProjectData->Import(GetLanguageText(txProjectData), &Logos))
        ProjectDataChanged = true;
    if (!Logos.isEmpty()) {
        String L1, L2;
        SplitLogoFileNames(Logos, L1, L2);
        LoadLogosFromFiles(L1, L2);
    }
}

// Each switch to the application data reads it again from the drawing, so text typed there before
// an earlier switch away does not come back. Switching to the comments changes visibility alone.
void TProjectDataPage::SwapMemos(bool AShowApplication)
{
    if (AShowApplication)
        FillApplicationList();
    ApplicationLabel->setVisible(AShowApplication);
    ApplicationList->setVisible(AShowApplication);
    CommentsLabel->setVisible(!AShowApplication);
    CommentsList->setVisible(!AShowApplication);
}

void TProjectDataPage::FillApplicationList()
{
    TDrawing* Project = FDialog->Drawing();
    // With signals blocked, setting the text does not count as an edit. The former state is put
    // back rather than false, in case signals were already blocked.
    const bool Was = ApplicationList->blockSignals(true);
    ApplicationList->setPlainText(
        Project ? StringsToList(Project->ApplicationData()).join(QLatin1Char('\n')) : String());
    ApplicationList->blockSignals(Was);
    ApplicationListChanged = false;
}

// AOpen selects the password for opening, otherwise the one for saving. The result goes straight
// into the drawing, not through Ok.
void TProjectDataPage::ChangePassWord(bool AOpen)
{
    TDrawing* Project = FDialog->Drawing();
    if (!Project)
        return;
    String What = GetLanguageTextNoHotkey(AOpen ? 217 : 219);
    // The menu text is used in a sentence here, so it is cut at the dots: "Open..." becomes
    // "Open".
    if (const qsizetype Dots = What.indexOf(QStringLiteral("..")); Dots >= 0)
        What = What.left(Dots);
    const String Old = AOpen ? Project->OpenPassWord() : Project->SavePassWord();
    // Starts as the old password, so if the dialog leaves it alone, the same one is written back.
    String New = Old;
    ShowPasswordChangeDialog(FDialog, Format(GetLanguageText(1621), {What}), New);
    // A password made only of blanks counts as none and switches the protection off.
    const bool With = !New.trimmed().isEmpty();
    const bool Changed = With && New != Old;
    if (AOpen) {
        Project->SetOpenPassWord(New);
        Project->SetWithOpenPassWord(With);
    } else {
        Project->SetSavePassWord(New);
        Project->SetWithSavePassWord(With);
        Project->PassWordKnown = Changed;
    }
}

// Takes the picture from the drawing each time, so it is called after every change of a logo.
// Opening needs just a project, while saving and removing need a logo.
void TProjectDataPage::ShowLogo(int ALogo)
{
    TDrawing* Project = FDialog->Drawing();
    const TDynBitPicture* Logo = Project ? LogoOf(Project, ALogo) : nullptr;
    LogoImage[ALogo]->clear();
    LogoSaveBtn[ALogo]->setEnabled(Logo);
    LogoRemoveBtn[ALogo]->setEnabled(Logo);
    LogoOpenBtn[ALogo]->setEnabled(Project);
    if (!Logo)
        return;
    QPixmap Pixmap;
    String Message;
    // A picture that cannot be drawn is replaced by an image made from the error message, which
    // sets it apart from a missing logo.
    if (TryDrawPicture(Logo->Graphic(), Pixmap, Message))
        LogoImage[ALogo]->setPixmap(Pixmap);
    else
        LogoImage[ALogo]->setPixmap(QPixmap::fromImage(CreateErrorPicture(Message)));
}

// The caller must have made sure that there is a drawing. Returns false only when AKeepOnFailure
// is set and the picture is not valid, and in that case drawing, settings and redraw flag are
// unchanged.
bool TProjectDataPage::SetLogoFromFile(int ALogo, const String& AFileName, bool AKeepOnFailure)
{
    TDrawing* Project = FDialog->Drawing();
    // Owned here until release hands it to the drawing, so the early return below frees a rejected
    // picture.
    auto Picture =
        std::make_unique<TDynBitPicture>(T3DLongPoint{}, AFileName, String(), true, false);
    if (AKeepOnFailure && !Picture->ValidPicture()) {
        ErrorMessageBox(Format(GetLanguageText(2543), {AFileName}));
        return false;
    }
    SetLogoOf(Project, ALogo, Picture.release());
    SetDefaultLogo(ALogo, AFileName);
    Project->SetSaved(false);
    FDialog->Result().LocalRedraw = true;
    ShowLogo(ALogo);
    return true;
}

void TProjectDataPage::LogoOpenBtnClick(int ALogo)
{
    TDrawing* Project = FDialog->Drawing();
    IDocWindowHost* Host = DocWindowHost();
    if (!Project || !Host)
        return;
    const TDynBitPicture* Logo = LogoOf(Project, ALogo);
    // Goes in as the present file name and comes back as the chosen one.
    String File = Logo ? Logo->Filename() : String();
    bool Linked = false;
    if (!Host->GetPictureFileName(File, false, Linked))
        return;
    SetLogoFromFile(ALogo, File, false);
}

void TProjectDataPage::LogoSaveBtnClick(int ALogo)
{
    TDrawing* Project = FDialog->Drawing();
    const TDynBitPicture* Logo = Project ? LogoOf(Project, ALogo) : nullptr;
    if (!Logo)
        return;
    const QFileInfo Info(Logo->Filename());
    // Starts in the folder the logo came from if that still exists, otherwise in the folder of the
    // project file. A logo without a file name also leads to the project folder.
    const String Folder = Info.dir().exists() && !Logo->Filename().isEmpty()
                              ? Info.absolutePath()
                              : QFileInfo(FDialog->DocWindow()->PrjName()).absolutePath();
    QFileDialog Dialog(FDialog, GetLanguageText(2522), Folder);
    Dialog.setObjectName(QStringLiteral("TSaveDialog"));
    Dialog.setOption(QFileDialog::DontUseNativeDialog);
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    Dialog.selectFile(Info.fileName());
    if (!RunForm(&Dialog, Dialog.objectName()) || Dialog.selectedFiles().isEmpty())
        return;
    QFile Out(Dialog.selectedFiles().front());
    // Writes the bytes held by the picture, not the small preview. A failed opening and a failed
    // write give the same message.
    if (!Out.open(QIODevice::WriteOnly) || Out.write(Logo->Graphic().Bytes()) < 0)
        ErrorMessageBox(Format(GetLanguageText(1257), {Out.fileName()}));
}

void TProjectDataPage::LogoRemoveBtnClick(int ALogo)
{
    TDrawing* Project = FDialog->Drawing();
    if (!Project || !LogoOf(Project, ALogo))
        return;
    // 1 is the answer that goes ahead; any other result keeps the logo.
    if (AskOkCancel(String(), GetLanguageText(1999), mtConfirmation) != 1)
        return;
    SetLogoOf(Project, ALogo, nullptr);
    // The program's setting is emptied along with the drawing's logo.
    SetDefaultLogo(ALogo, String());
    Project->SetSaved(false);
    FDialog->Result().LocalRedraw = true;
    ShowLogo(ALogo);
}

// Takes the names found by an import. An empty name leaves that logo alone, so a file may replace
// just one of the two. A relative "logo.png" with the project folder "/work" becomes
// "/work/logo.png".
void TProjectDataPage::LoadLogosFromFiles(const String& ALogo1, const String& ALogo2)
{
    if (!FDialog->Drawing())
        return;
    const std::array<String, 2> Files = {ALogo1, ALogo2};
    for (int L = 0; L < 2; ++L) {
        if (Files[L].isEmpty())
            continue;
        // A name from the file must not reach outside what the user chose: relative names are
        // in the project folder, and a picture that cannot be read leaves the logo as it was.
        const String File =
            QFileInfo(Files[L]).isAbsolute() ? Files[L] : QDir(ProjectFolder()).filePath(Files[L]);
        // Counts as a change only if the picture was really taken over.
        if (SetLogoFromFile(L, File, true))
            ProjectDataChanged = true;
    }
}

void TProjectDataPage::RevisionBtnClick()
{
    TDrawing* Project = FDialog->Drawing();
    if (!Project)
        return;
    // Local copies, so leaving the dialog without confirming changes nothing in the drawing.
    Integer Start = Project->RevisionStart();
    Integer Stop = Project->RevisionStop();
    if (!ShowRevisionDialog(Start, Stop))
        return;
    Project->SetRevisionStart(Start);
    Project->SetRevisionStop(Stop);
    Project->SetSaved(false);
}

void TProjectDataPage::ReferenceDataSetupClick()
{
    TDrawing* Project = FDialog->Drawing();
    // The dialog is reached through a table of functions, and its entry may be unset; the button
    // then does nothing.
    const TRefIDDialogs& Dialogs = RefIDDialogs();
    if (!Project || !Dialogs.ShowRefIDManager)
        return;
    Dialogs.ShowRefIDManager(FDialog->DocWindow(), Project);
    // Page 1 is initialised again because it was filled before the manager ran. The draw control
    // is then given the drawing's present FullExclConcat.
    if (TOptionsPage* PageData = FDialog->Page(1))
        PageData->Init(*FDialog);
    if (TDrawControl* DCt = FDialog->DocWindow()->DrawControl())
        DCt->SetFullExclConcat(Project->FullExclConcat());
}

// Replaces the project's contact data with a copy of the program's standard. A copy is needed so
// that later changes in the project do not reach the standard.
void TProjectDataPage::LoadStandardScaleClick()
{
    TDrawing* Project = FDialog->Drawing();
    TDefsObject* Settings = Defs();
    if (!Project || !Project->ContactRef() || !Settings || !Settings->ContactRef())
        return;
    TContactRefData* Old = Project->ContactRef();
    // Has to be found out before the exchange, while the project still points to the old data.
    const bool WasCurrent = CurrentContactRef() == Old;
    // The result is held in a local until the function ends, so whatever it owns is not destroyed
    // before the current reference has moved to the new data.
    auto Replaced =
        Project->SetContactRef(std::unique_ptr<TContactRefData>(Settings->ContactRef()->Copy()));
    if (WasCurrent)
        SetCurrentContactRef(Project->ContactRef());
}

// Both lists stand in the same order, so an index means the same size in either unit: index 1 is
// 2,5 mm or 0,10 in. The texts are later read by ParseLengthText and must stay readable for it.
void TProjectDataPage::FillBranchSizeBox()
{
    const bool Inch = MainLengthUnits().InchMode();
    const int Index = BranchSizeBox->currentIndex();
    BranchSizeBox->clear();
    if (Inch)
        BranchSizeBox->addItems({QStringLiteral("0,08 in"), QStringLiteral("0,10 in"),
                                 QStringLiteral("0,16 in"), QStringLiteral("0,20 in"),
                                 QStringLiteral("0,30 in"), QStringLiteral("0,39 in")});
    else
        BranchSizeBox->addItems({QStringLiteral("2,0 mm"), QStringLiteral("2,5 mm"),
                                 QStringLiteral("4,0 mm"), QStringLiteral("5,0 mm"),
                                 QStringLiteral("7,5 mm"), QStringLiteral("10,0 mm")});
    // Clearing lost the selection, so the former index is put back. At the first filling it is -1,
    // and nothing is selected until Init chooses an item.
    BranchSizeBox->setCurrentIndex(Index);
}

// Offers to give the branches already in the drawing the picked size. After a refusal they stay as
// they are, but the size remains selected and Ok stores it for the project.
void TProjectDataPage::BranchSizeBoxChange()
{
    TDrawing* Project = FDialog->Drawing();
    Integer Size = 0;
    // The question is asked only if the text is a length and the drawing has symbols of this type
    // that it could concern.
    if (!Project || !ParseLengthText(BranchSizeBox->currentText(), Size) ||
        !Project->AnyOfType(TSymbolType(32)))
        return;
    if (AskYesNo(GetLanguageText(831), GetLanguageText(2439), mtConfirmation, true) != 1)
        return;
    Project->ChangeBranchSize(Size);
    FDialog->DocWindow()->Redraw();
}

// Acts at once on the settings and on the drawing's branch symbol, if it has one, without waiting
// for Ok.
void TProjectDataPage::BranchTypeBoxChange()
{
    if (!FDialog->isVisible() || !Defs())
        return;
    const int Type = BranchTypeBox->currentText().toInt();
    Defs()->SetInt(kk_BranchType, Type);
    if (TDrawing* Project = FDialog->Drawing(); Project && Project->BranchSymbol())
        Project->BranchSymbol()->SetState(Type);
}

// Needs a drawing, which Ok tests beforehand. Once set, the flag stays until the next Init, so a
// change noted by an import is not lost when the comparisons find no difference.
bool TProjectDataPage::CheckProjectDataChanged()
{
    TDrawing* Project = FDialog->Drawing();
    // The suggestions may still be open when Ok is pressed. Their text is taken over first,
    // otherwise the older title in the edit beneath would be compared and stored.
    if (ProjectTitleDataBox->isVisible() && ProjectTitleDataBox->currentIndex() >= 0)
        ProjectTitle->setText(ProjectTitleDataBox->currentText());
    if (!ProjectDataChanged &&
        (ProjectTitle->text() != Project->Title() ||
         ProjectData->ValuesDiffer(Project->ProjectUserData()) ||
         MemoLines(CommentsList) != StringsToList(Project->Comments()) ||
         (ApplicationListChanged &&
          MemoLines(ApplicationList) != StringsToList(Project->ApplicationData()))))
        ProjectDataChanged = true;
    return ProjectDataChanged;
}

void TProjectDataPage::Ok(TOptionsOkStep AStep, TOptionsDialog& ADialog)
{
    TDrawing* Project = ADialog.Drawing();
    if (AStep != os_ProjectData || !Project)
        return;
    // Must come before the writes below: afterwards the drawing would equal the controls and no
    // change would be found.
    if (CheckProjectDataChanged())
        ADialog.SetProjectChanged();
    Project->SetTitle(ProjectTitle->text());
    ProjectData->ReturnData();
    ListToStrings(MemoLines(CommentsList), Project->Comments());
    // Written only after an edit. The line gap on the pointer page goes straight into the same
    // application data, and writing back an untouched memo would undo it.
    if (ApplicationListChanged)
        ListToStrings(MemoLines(ApplicationList), Project->ApplicationData());
    Integer Bend = 0;
    // A text that is not a length, such as an empty selection, leaves both the project and the
    // setting as they were.
    if (MountingModeGrp->isEnabled() && ParseLengthText(BranchSizeBox->currentText(), Bend)) {
        Project->MountingModeBend = Bend;
        if (Defs())
            Defs()->SetInt(kk_MountingModeBend, Bend);
    }
    // The switch is set in the project's data, in the program's standard and in the current
    // reference, so that all three agree. The current one may be the same object as the project's;
    // setting it twice does no harm.
    if (ContactRefTypeGrp->isEnabled()) {
        const bool On = ContactRefTypeGrp->ItemIndex() == 1;
        if (Project->ContactRef())
            Project->ContactRef()->SetContactRefOn(On);
        if (Defs() && Defs()->ContactRef())
            Defs()->ContactRef()->SetContactRefOn(On);
        if (CurrentContactRef())
            CurrentContactRef()->SetContactRefOn(On);
    }
    // Turned round as in Init: a checked box stores false.
    if (NoPageSuffixAdd->isEnabled())
        Project->SetPageSuffixAdd(!NoPageSuffixAdd->isChecked());
}

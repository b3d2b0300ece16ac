/*
 * Builds and runs the options page for library folders, backup switches, aliases and the local
 * disk. Create makes the widgets and remembers the dialog, Init loads them from the settings and
 * then applies the locks, and the click handlers write back to the settings at once, except for
 * the backup boxes, which wait for Ok. Handlers that store a switch or the disk first test the
 * dialog's InitControls, so filling the page does not write to the settings. A local disk is
 * accepted only when no needed folder is missing there; otherwise the box returns to its first
 * entry and the missing folders are listed.
 */
#include "options/LibrariesPage.h"

#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LocalDisk.h"
#include "foundation/ProgramState.h"
#include "library/Alias.h"
#include "library/gui/AliasDialog.h"
#include "options/FileAssociationDialog.h"
#include "options/OptionsHost.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "uikit/DialogBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

struct TKindRow {
    const char* Name; // object names: <Name>Lbl, <Name>PathLbl, <Name>Btn
    Word Text;
};

// Indexed by TLibraryTypes, so the rows must stay in enum order. A kind added without a row would
// still compile, with a null name and text 0.
constexpr TKindRow KindRows[LibraryTypeCount] = {
    {"Project", 32}, {"Symbol", 137},    {"Unit", 253},   {"DataBase", 252}, {"Standard", 567},
    {"Lists", 570},  {"Template", 1856}, {"Admin", 2291}, {"PDF", 2749},     {"Scripts", 2947}};

// Both tables run in step with BackUpBox: index 2 is lt_Units and its box is named BackUpUnits. A
// change of order or count must be made in both and in the loops that run to 4.
constexpr TLibraryTypes BackUpKinds[4] = {lt_Project, lt_Symbol, lt_Units, lt_Standard};
constexpr const char* BackUpNames[4] = {"BackUpProject", "BackUpSymbol", "BackUpUnits",
                                        "BackUpDefault"};

// The box rebuilds its disks each time it drops down.
class TLocalDiskBox : public QComboBox {
public:
    // The callback is called without a test, so it must not be empty: an empty std::function
    // throws.
    TLocalDiskBox(QWidget* AParent, std::function<void()> ADropDown)
        : QComboBox(AParent), FDropDown(std::move(ADropDown))
    {}
    void showPopup() override
    {
        // Must run before the base call, which opens the popup with the items present at that
        // moment.
        FDropDown();
        QComboBox::showPopup();
    }

private:
    std::function<void()> FDropDown;
};

// A label that answers clicks.
class TClickLabel : public QLabel {
public:
    // A callback takes the place of a signal, so the class needs no Q_OBJECT.
    TClickLabel(QWidget* AParent, std::function<void()> AClick)
        : QLabel(AParent), FClick(std::move(AClick))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* AEvent) override
    {
        QLabel::mouseReleaseEvent(AEvent);
        FClick();
    }

private:
    std::function<void()> FClick;
};

// Brings folders to one form for storing and comparing: "D:/Sym" becomes "D:/Sym/", while "D:/"
// stays as it is. An empty string would become "/", the root, so callers must rule it out first.
String WithSlash(const String& AFolder)
{
    return AFolder.endsWith(u'/') ? AFolder : AFolder + u'/';
}

} // namespace

// ABox must be 0 to 3, as it indexes the table unchecked; 1 answers lt_Symbol.
TLibraryTypes TLibrariesPage::BackUpKind(int ABox)
{
    return BackUpKinds[ABox];
}

// The sheet is returned without a parent, so the caller has to take it over. The connections use
// the sheet as context and end with it, but the lambdas hold this, so the page object must live at
// least as long as the sheet.
QWidget* TLibrariesPage::Create(TOptionsDialog& ADialog)
{
    FDialog = &ADialog;
    auto* Sheet = new QWidget;
    Sheet->setObjectName(QStringLiteral("TabSheet4"));
    auto* Layout = new QVBoxLayout(Sheet);
    auto* Grid = new QGridLayout;
    // May be null here, and the loop tests it; Init needs a real settings object. The red captions
    // are decided in this loop and not refreshed by Init.
    TDefsObject* D = Defs();
    for (int K = 0; K < LibraryTypeCount; ++K) {
        const String Name = QLatin1String(KindRows[K].Name);
        KindLbl[K] = new QLabel(Sheet);
        KindLbl[K]->setObjectName(Name + QStringLiteral("Lbl"));
        PathLbl[K] = new QLabel(Sheet);
        PathLbl[K]->setObjectName(Name + QStringLiteral("PathLbl"));
        PathLbl[K]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        PathLbl[K]->setMinimumWidth(320);
        BrowseBtn[K] = new QToolButton(Sheet);
        // The scripts button breaks the naming pattern; the others follow it, as in PDFBtn.
        // Anything that finds widgets by object name depends on these strings.
        BrowseBtn[K]->setObjectName(K == lt_Scripts ? QStringLiteral("SpeedButton1")
                                                    : Name + QStringLiteral("Btn"));
        BrowseBtn[K]->setText(QStringLiteral("..."));
        // Switched libraries stand out.
        if (K <= lt_Templates && D && D->GetLibrariesSwitched(TLibraryTypes(K)))
            KindLbl[K]->setStyleSheet(QStringLiteral("color: red"));
        Grid->addWidget(KindLbl[K], K, 0);
        Grid->addWidget(PathLbl[K], K, 1);
        Grid->addWidget(BrowseBtn[K], K, 2);
        QObject::connect(BrowseBtn[K], &QToolButton::clicked, Sheet,
                         [this, K] { BrowseLibraryFolder(TLibraryTypes(K)); });
    }
    Grid->setColumnStretch(1, 1);
    Layout->addLayout(Grid);

    UseAdminChk = new QCheckBox(Sheet);
    UseAdminChk->setObjectName(QStringLiteral("UseAdminChk"));
    Layout->addWidget(UseAdminChk);
    // clicked comes from the user and not from setChecked, so Init can set the box without running
    // the handler.
    QObject::connect(UseAdminChk, &QCheckBox::clicked, Sheet, [this] { UseAdminChkClick(); });

    auto* Backups = new QHBoxLayout;
    BackUpLbl = new QLabel(Sheet);
    BackUpLbl->setObjectName(QStringLiteral("BackUpLbl"));
    Backups->addWidget(BackUpLbl);
    for (int B = 0; B < 4; ++B) {
        BackUpBox[B] = new QCheckBox(Sheet);
        BackUpBox[B]->setObjectName(QLatin1String(BackUpNames[B]));
        Backups->addWidget(BackUpBox[B]);
        // A click counts as a change even when a second one restores the old value.
        QObject::connect(BackUpBox[B], &QCheckBox::clicked, Sheet,
                         [this] { BackupListChanged = true; });
    }
    Backups->addStretch(1);
    Layout->addLayout(Backups);

    UndockGrp = new QGroupBox(Sheet);
    UndockGrp->setObjectName(QStringLiteral("UndockGrp"));
    auto* Undock = new QHBoxLayout(UndockGrp);
    UseLocalDiskChk = new QCheckBox(UndockGrp);
    UseLocalDiskChk->setObjectName(QStringLiteral("UseLocalDiskChk"));
    LocalDiskLbl = new QLabel(UndockGrp);
    LocalDiskLbl->setObjectName(QStringLiteral("LocalDiskLbl"));
    LocalDiskBox = new TLocalDiskBox(UndockGrp, [this] { LocalDiskBoxDropDown(); });
    LocalDiskBox->setObjectName(QStringLiteral("LocalDiskBox"));
    LocalDiskBox->setMinimumWidth(160);
    ShowSwitchedBtn = new QPushButton(UndockGrp);
    ShowSwitchedBtn->setObjectName(QStringLiteral("ShowSwitchedBtn"));
    Undock->addWidget(UseLocalDiskChk);
    Undock->addWidget(LocalDiskLbl);
    Undock->addWidget(LocalDiskBox);
    Undock->addStretch(1);
    Undock->addWidget(ShowSwitchedBtn);
    Layout->addWidget(UndockGrp);
    QObject::connect(UseLocalDiskChk, &QCheckBox::clicked, Sheet,
                     [this] { UseLocalDiskChkClick(); });
    // activated comes from a user's choice only. Refilling the box or setting its index in code
    // therefore does not run LocalDiskBoxChange, which itself resets the index.
    QObject::connect(LocalDiskBox, &QComboBox::activated, Sheet, [this] { LocalDiskBoxChange(); });
    QObject::connect(ShowSwitchedBtn, &QPushButton::clicked, Sheet,
                     [this] { ShowSwitchedBtnClick(); });

    auto* Bottom = new QHBoxLayout;
    auto* Folders = new QVBoxLayout;
    SysdirLbl = new TClickLabel(Sheet, [this] { FolderLabelClick(false); });
    SysdirLbl->setObjectName(QStringLiteral("SysdirLbl"));
    HomedirLbl = new TClickLabel(Sheet, [this] { FolderLabelClick(true); });
    HomedirLbl->setObjectName(QStringLiteral("HomedirLbl"));
    Folders->addWidget(SysdirLbl);
    Folders->addWidget(HomedirLbl);
    Bottom->addLayout(Folders, 1);
    ShowLibraryAlias = new QPushButton(Sheet);
    ShowLibraryAlias->setObjectName(QStringLiteral("ShowLibraryAlias"));
    Bottom->addWidget(ShowLibraryAlias, 0, Qt::AlignBottom);
    Layout->addLayout(Bottom);
    Layout->addStretch(1);
    QObject::connect(ShowLibraryAlias, &QPushButton::clicked, Sheet,
                     [this] { ShowLibraryAliasClick(); });
    UpdateLibraryPathLabels();
    return Sheet;
}

void TLibrariesPage::LoadResourceStrings(TOptionsDialog& ADialog)
{
    // The colon is added here because the backup boxes below use the same texts without it.
    for (int K = 0; K < LibraryTypeCount; ++K)
        KindLbl[K]->setText(GetLanguageTextNoHotkey(KindRows[K].Text) + u':');
    for (int B = 0; B < 4; ++B)
        BackUpBox[B]->setText(GetLanguageTextNoHotkey(KindRows[BackUpKinds[B]].Text));
    BackUpLbl->setText(GetLanguageText(568));
    ShowLibraryAlias->setText(GetLanguageText(569));
    UseAdminChk->setText(GetLanguageText(63620));
    UndockGrp->setTitle(GetLanguageText(2406));
    UseLocalDiskChk->setText(GetLanguageText(2407));
    LocalDiskLbl->setText(GetLanguageText(2408));
    ShowSwitchedBtn->setText(GetLanguageText(2409));
    SysdirLbl->setText(GetLanguageText(1836) + u' ' + ProgramFolder());
    HomedirLbl->setText(GetLanguageText(1837) + u' ' + HomeFolder());
}

// Without a settings object the labels go blank, which lets Create call this early.
void TLibrariesPage::UpdateLibraryPathLabels()
{
    TDefsObject* D = Defs();
    for (int K = 0; K < LibraryTypeCount; ++K)
        PathLbl[K]->setText(D ? D->GetLibraries(TLibraryTypes(K)) : String());
}

void TLibrariesPage::Init(TOptionsDialog& ADialog)
{
    // The settings must exist from here on; there is no null test as in Create.
    TDefsObject& S = *Defs();
    UpdateLibraryPathLabels();
    HomedirLbl->setVisible(HomeDiffers());
    ShowLibraryAlias->setEnabled(CheckSettingsWritable(false));
    for (int B = 0; B < 4; ++B)
        BackUpBox[B]->setChecked(S.GetFileBackUps(BackUpKinds[B]));
    // A freshly loaded page has no pending backup change, so earlier clicks no longer cause a
    // write.
    BackupListChanged = false;
    UseAdminChk->setChecked(S.GetBool(kk_UseAdmin));
    // Caption, folder and button of the administrator row show or hide together, here and in
    // UseAdminChkClick.
    PathLbl[lt_Admin]->setVisible(UseAdminChk->isChecked());
    BrowseBtn[lt_Admin]->setVisible(UseAdminChk->isChecked());
    KindLbl[lt_Admin]->setVisible(UseAdminChk->isChecked());
    UseLocalDiskChk->setChecked(S.GetBool(kk_UseLocalDisk));
    LocalDiskLbl->setVisible(UseLocalDiskChk->isChecked());
    LocalDiskBox->setVisible(UseLocalDiskChk->isChecked());
    LocalDiskBox->clear();
    // Entry 0 stands for no disk: LocalDiskBoxChange stores an empty string for it. It must stay
    // first here and in LocalDiskBoxDropDown.
    LocalDiskBox->addItem(GetLanguageText(6));
    const String Disk = S.GetStr(kk_LocalDisk);
    // Only the stored disk is added now, as entry 1; the full choice is gathered when the box
    // drops down.
    if (!Disk.isEmpty()) {
        LocalDiskBox->addItem(Disk);
        LocalDiskBox->setCurrentIndex(1);
    }
    ShowSwitchedBtn->setVisible(S.LocalSwitchList()->Count() > 0);
    // The administrator's locks.
    for (int K = 0; K <= lt_Admin; ++K)
        BrowseBtn[K]->setEnabled(!S.GetLibrariesLock(TLibraryTypes(K)));
    for (int B = 0; B < 4; ++B)
        BackUpBox[B]->setEnabled(!S.GetFileBackUpsLock(BackUpKinds[B]));
    const bool Design = ADialog.DesignSymbol();
    UseAdminChk->setEnabled(!Design && !S.Locked(kk_UseAdmin));
    // Replaces what the loop above set for this button, which also needs the check box to be
    // usable. It must therefore follow both the loop and the line that enables the box.
    BrowseBtn[lt_Admin]->setEnabled(UseAdminChk->isEnabled() && !S.GetLibrariesLock(lt_Admin));
    UseLocalDiskChk->setEnabled(!Design && !S.Locked(kk_UseLocalDisk));
}

// Hands the boxes to the settings object; writing the section is a separate call made in Ok.
void TLibrariesPage::FileBackUpClickOk()
{
    TDefsObject& S = *Defs();
    for (int B = 0; B < 4; ++B)
        S.SetFileBackUps(BackUpKinds[B], BackUpBox[B]->isChecked());
}

void TLibrariesPage::Ok(TOptionsOkStep AStep, TOptionsDialog& ADialog)
{
    // The section is written in this step only, and only after a click on a backup box. The
    // os_FileBackUp step passes the values on again without writing, and other steps do nothing.
    if (AStep == os_Libs) {
        FileBackUpClickOk();
        if (BackupListChanged)
            Defs()->WriteFileBackupSection();
    } else if (AStep == os_FileBackUp) {
        FileBackUpClickOk();
    }
}

void TLibrariesPage::BrowseLibraryFolder(TLibraryTypes AKind)
{
    TDefsObject& S = *Defs();
    const String Current = S.GetLibraries(AKind);
    QFileDialog Browser(FDialog, GetLanguageTextNoHotkey(KindRows[AKind].Text));
    Browser.setObjectName(QStringLiteral("LibBrowser"));
    Browser.setFileMode(QFileDialog::Directory);
    Browser.setOption(QFileDialog::ShowDirsOnly);
    // The administrator folder may use the platform's dialog; the other kinds get Qt's own.
    Browser.setOption(QFileDialog::DontUseNativeDialog, AKind != lt_Admin);
    // A folder that cannot be reached now is not preset, and the dialog opens at its own default.
    if (QFileInfo(Current).isDir())
        Browser.setDirectory(Current);
    if (!RunForm(&Browser, QStringLiteral("LibBrowser")))
        return;
    // value(0) answers an empty string for an empty selection, where indexing would be out of
    // range.
    const String Chosen = Browser.selectedFiles().value(0);
    if (Chosen.isEmpty() || !QFileInfo(Chosen).isDir())
        return;
    // cleanPath also strips a trailing slash, so it has to come before WithSlash. Choosing
    // "D:/Lib/../Sym" gives "D:/Sym/"; if "d:/sym/" is stored, the comparison ignores case and
    // nothing is written.
    const String Folder = WithSlash(QDir::cleanPath(Chosen));
    if (Folder.compare(Current, Qt::CaseInsensitive) == 0)
        return;
    S.SetLibraries(AKind, Folder);
    // Both the current and the default folder are set, because the labels read the first and
    // CanSwitchToLocalDisk reads the second.
    S.SetDefLibraries(AKind, Folder);
    S.WriteLibraryListSection();
    // Read back from the settings, so the label shows what they now answer and not merely what was
    // chosen.
    PathLbl[AKind]->setText(S.GetLibraries(AKind));
    // The host is optional. It is told about the project and PDF folders only; for the other kinds
    // the settings are enough here.
    if (IOptionsHost* Host = OptionsHost()) {
        if (AKind == lt_Project)
            Host->SetProjectDirectory(S.GetLibraries(AKind));
        else if (AKind == lt_PDF)
            Host->SetPDFDirectory(S.GetLibraries(AKind));
    }
}

void TLibrariesPage::UseAdminChkClick()
{
    if (FDialog->InitControls())
        return;
    Defs()->SetBool(kk_UseAdmin, UseAdminChk->isChecked());
    for (QWidget* W :
         std::initializer_list<QWidget*>{KindLbl[lt_Admin], PathLbl[lt_Admin], BrowseBtn[lt_Admin]})
        W->setVisible(UseAdminChk->isChecked());
}

void TLibrariesPage::ShowLibraryAliasClick()
{
    IOptionsHost* Host = OptionsHost();
    // The second argument is true when there is no host or the host has no drawings.
    FDialog->Result().AliasChanged =
        ShowLibraryAliasDialog(FDialog, !Host || Host->DrawingsEmpty());
    TDocWindow* Window = FDialog->DocWindow();
    // The tests run left to right, so a missing window or drawing counts as empty and is never
    // dereferenced. Only then are the pages told about the aliases, and a page slot may be null.
    if (!Window || !Window->Drawing() || Window->Drawing()->Empty())
        for (int I = 0; I < OptionsPageCount; ++I)
            if (TOptionsPage* P = FDialog->Page(I))
                P->AliasesChanged(*FDialog);
}

void TLibrariesPage::FolderLabelClick(bool AHome)
{
    // Opened by the desktop, never through a command built from the path.
    QDesktopServices::openUrl(QUrl::fromLocalFile(AHome ? HomeFolder() : ProgramFolder()));
}

void TLibrariesPage::LocalDiskBoxDropDown()
{
    // Taken before clear, which would lose it. If the text is not among the new choices, findText
    // gives -1 and entry 0 is shown.
    const String Shown = LocalDiskBox->currentText();
    LocalDiskBox->clear();
    LocalDiskBox->addItem(GetLanguageText(6));
    LocalDiskBox->addItems(LocalDiskChoices());
    const int Index = LocalDiskBox->findText(Shown);
    LocalDiskBox->setCurrentIndex(Index < 0 ? 0 : Index);
}

void TLibrariesPage::UseLocalDiskChkClick()
{
    if (FDialog->InitControls())
        return;
    const bool On = UseLocalDiskChk->isChecked();
    Defs()->SetBool(kk_UseLocalDisk, On);
    LocalDiskLbl->setVisible(On);
    LocalDiskBox->setVisible(On);
    // Switching on handles the shown disk as if it had just been chosen, including the folder
    // check. Switching off leaves the stored disk alone.
    if (On)
        LocalDiskBoxChange();
}

// Collects the default library folders and the real alias paths, then tests the local counterpart
// of each. AMissing must come in empty: the answer is whether it is empty at the end, so leftovers
// would make it false.
bool TLibrariesPage::CanSwitchToLocalDisk(const String& ADisk, QStringList& AMissing)
{
    QStringList Folders;
    TDefsObject& S = *Defs();
    for (int K = 0; K < LibraryTypeCount; ++K)
        Folders << S.GetDefLibraries(TLibraryTypes(K));
    if (const TAlias* A = Aliases())
        for (int I = 0; I < A->Count(); ++I)
            Folders << A->GetAliasRealPath(I);
    for (const String& Folder : Folders) {
        const String Local = LocalDiskCounterpart(Folder, ADisk);
        // An empty counterpart means the folder needs no local copy and is skipped. The contains
        // test keeps a folder shared by two kinds from being listed twice.
        if (!Local.isEmpty() && !QFileInfo(Local).isDir() && !AMissing.contains(Local))
            AMissing << Local;
    }
    return AMissing.isEmpty();
}

void TLibrariesPage::LocalDiskBoxChange()
{
    // An index of -1 means no entry is selected, so there is no disk to store.
    if (FDialog->InitControls() || LocalDiskBox->currentIndex() < 0)
        return;
    TDefsObject& S = *Defs();
    if (LocalDiskBox->currentIndex() == 0) {
        S.SetStr(kk_LocalDisk, String());
        return;
    }
    const String Disk = LocalDiskBox->currentText();
    QStringList Missing;
    // The disk is stored only after the check succeeds; on failure Missing holds what the window
    // below lists.
    if (CanSwitchToLocalDisk(Disk, Missing)) {
        S.SetStr(kk_LocalDisk, Disk);
        return;
    }
    LocalDiskBox->setCurrentIndex(0);
    TStringList List;
    for (const String& M : Missing)
        List.Add(M);
    // This is also the window for switched libraries, so closing it stores its check box under
    // kk_ShowSwitched here too. It is modal and frees itself, so the local list is enough.
    ShowLocalSwitchWindow(Format(GetLanguageText(2410), {Disk}), true, List, FDialog);
}

void TLibrariesPage::ShowSwitchedBtnClick()
{
    ShowSwitchedLibraries(FDialog);
}

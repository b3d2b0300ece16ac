/*
 * Lets the user pick the map file and the view for an import and remembers both in the settings
 * file. The view list starts with a placeholder and is filled through the owner's callbacks when
 * it is first needed, because that means reading the drawing; FViewInfos runs parallel to the list
 * and FUserViews holds the views of the current choice. Map file changes pass through
 * MapFileChanged, which tells the owner. The map editor runs as a separate process and reports a
 * new map file back over a local socket.
 */
#include "ImportDialog.h"

#include "ViewDwgDlg.h"

#include "plugins/dxfimport/core/Brask.h"
#include "plugins/dxfimport/core/ImportDriver.h"
#include "plugins/dxfimport/core/KvnContext.h"
#include "plugins/dxfimport/core/SettingsFiles.h"

#include "ToolTexts.h"
#include "foundation/SingleInstance.h"
#include "foundation/UnicodeFile.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include <QAbstractItemView>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QToolTip>
#include <QUrl>

#include <atomic>

namespace dxfimport {

namespace {

// Applied to the whole message, so after "MAPFILE=" with its 8 characters up to 192 remain for the
// file name.
constexpr int MaxEditorText = 200;
const String MapFileKey = QStringLiteral("MAPFILE");
const String AcadMap = QStringLiteral("ACAD.MAP");

// Joins the process id and a running number so that dialogs of several processes differ: process
// 4321 gives its first dialog 4321001. The number names the editor's socket and is handed to the
// editor on its command line.
qint64 NextWindowNumber()
{
    static std::atomic<int> Serial{0};
    return qint64(QCoreApplication::applicationPid()) * 1000 + (++Serial % 1000);
}

// A list that tells when it is about to drop down.
class TDropDownCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Called before the list opens, so entries added by it are already in the popup. It may be
    // left empty.
    std::function<void()> OnDropDown;
    void showPopup() override
    {
        if (OnDropDown)
            OnDropDown();
        QComboBox::showPopup();
    }
};

} // namespace

// The widgets and connections come first, then the settings fill them. No drawing is known yet, so
// the remembered view takes effect later, from SetDWGFilename.
TFormImportDlg::TFormImportDlg(QWidget* AOwner, const String& ABaseFilepath)
    : QDialog(AOwner), FBaseFilepath(ABaseFilepath.isEmpty() ? HomeFolder() : ABaseFilepath),
      FWindowNumber(NextWindowNumber())
{
    setWindowTitle(ToolText(40050, "Import DWG/DXF"));
    auto* Grid = new QGridLayout(this);
    FLabelInfo = new QLabel(this);
    FLabelInfo->setAlignment(Qt::AlignCenter);
    FLabelInfo->installEventFilter(this);
    FLabelState = new QLabel(this);
    FLabelState->setStyleSheet(QStringLiteral("color: red"));
    auto* LabelView = new QLabel(ToolText(43153, "View"), this);
    auto* Views = new TDropDownCombo(this);
    FCmbView = Views;
    FCmbView->installEventFilter(this);
    FBtnNewView = new QPushButton(QStringLiteral("..."), this);
    auto* LabelMap = new QLabel(ToolText(40052, "Map file"), this);
    auto* Maps = new TDropDownCombo(this);
    FCmbMapFilename = Maps;
    FCmbMapFilename->installEventFilter(this);
    FCmbMapFilename->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* Browse = new QPushButton(QStringLiteral("..."), this);
    FBtnOk = new QPushButton(ToolText(1, "&Ok"), this);
    FBtnOk->setDefault(true);
    auto* Cancel = new QPushButton(ToolText(2, "&Cancel"), this);
    Grid->addWidget(FLabelInfo, 0, 0, 1, 3);
    Grid->addWidget(FLabelState, 1, 0, 1, 3);
    Grid->addWidget(LabelView, 2, 0);
    Grid->addWidget(FCmbView, 2, 1);
    Grid->addWidget(FBtnNewView, 2, 2);
    Grid->addWidget(LabelMap, 3, 0);
    Grid->addWidget(FCmbMapFilename, 3, 1);
    Grid->addWidget(Browse, 3, 2);
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    Buttons->addWidget(FBtnOk);
    Buttons->addWidget(Cancel);
    Grid->addLayout(Buttons, 4, 0, 1, 3);

    FTestMenu = new QMenu(this);
    FTestMenu->addAction(QStringLiteral("Tree view"));
    connect(FTestMenu->addAction(QStringLiteral("Open mapfile in texteditor")), &QAction::triggered,
            this, [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(MapFile())); });
    connect(FTestMenu->addAction(QStringLiteral("Open mapfile in Nordeck")), &QAction::triggered,
            this, [this] { StartMapFileEditor(); });
    FTestMenu->addSeparator();
    connect(FTestMenu->addAction(QStringLiteral("Open drawing in (Associated)")),
            &QAction::triggered, this,
            [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(FDWGFilename)); });
    connect(FTestMenu->addAction(QStringLiteral("Open drawing with...")), &QAction::triggered, this,
            [this] {
                const String Program = QFileDialog::getOpenFileName(this, QString());
                // The chosen program gets the drawing as its one argument; no shell.
                if (!Program.isEmpty() && !QProcess::startDetached(Program, {FDWGFilename}))
                    throw Exception(QStringLiteral("Unable to start %1").arg(Program));
            });
    FTestMenu->addSeparator();
    FLogLevels = new QActionGroup(this);
    for (const char* Name : {"LogLevel = User", "LogLevel = Internal warnings", "LogLevel = ALL"}) {
        QAction* A = FTestMenu->addAction(QLatin1String(Name));
        A->setCheckable(true);
        FLogLevels->addAction(A);
        connect(A, &QAction::triggered, this, [this] { ApplyTestMenu(); });
    }
    FLogLevels->actions().front()->setChecked(true);
    FTestMenu->addSeparator();
    FStatInfoItem = FTestMenu->addAction(QStringLiteral("Statistic info"));
    FStatInfoItem->setCheckable(true);
    connect(FStatInfoItem, &QAction::triggered, this, [this] { ApplyTestMenu(); });
    connect(FTestMenu, &QMenu::aboutToShow, this, [this] { ApplyTestMenu(); });

    // Reading the drawing is put off until the list is opened. Once the views are loaded the list
    // is reused; after a failed load the flag is still false and the next opening tries again.
    Views->OnDropDown = [this] {
        if (FAreViewsLoaded)
            return;
        LoadViews();
        ChooseRememberedView();
    };
    Maps->OnDropDown = [this] { ListHomeMapFiles(); };
    // The activated signal comes from the user and not from setCurrentIndex, so ChooseView can set
    // the index without being called again.
    connect(FCmbView, qOverload<int>(&QComboBox::activated), this,
            [this](int AIndex) { ChooseView(AIndex); });
    // This signal also fires for changes made in code, which is why the methods that rearrange the
    // map list block the signals of the box.
    connect(FCmbMapFilename, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { MapFileChanged(); });
    connect(FCmbMapFilename, &QWidget::customContextMenuRequested, this, [this](const QPoint& P) {
        QMenu M(this);
        connect(M.addAction(ToolText(51078, "Remove")), &QAction::triggered, this,
                [this] { RemoveMapFile(); });
        QAction* Edit = M.addAction(ToolText(26, "&Edit"));
        Edit->setEnabled(QFileInfo::exists(MapFile()));
        connect(Edit, &QAction::triggered, this, [this] { StartMapFileEditor(); });
        M.exec(FCmbMapFilename->mapToGlobal(P));
    });
    connect(FBtnNewView, &QPushButton::clicked, this, [this] { ShowPreview(); });
    connect(Browse, &QPushButton::clicked, this, [this] { this->Browse(); });
    connect(FBtnOk, &QPushButton::clicked, this, [this] { Accept(); });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);

    FCmbView->addItem(ToolText(43154, "Drawing extents in modelspace"));
    // The first entry has no info yet. Entries and infos must stay equal in number and order,
    // since the list index is used for both.
    FViewInfos.assign(1, std::nullopt);
    ReadSettings();
    ListHomeMapFiles();
    ChooseRememberedView();
    RefreshState();
    ListenForEditor();
}

TFormImportDlg::~TFormImportDlg()
{
    if (FEditorServer)
        FEditorServer->close();
}

String TFormImportDlg::SettingsFile() const
{
    return ImportSettingsFile(FBaseFilepath);
}

// A bare file name has the path "." and answers false, so it is left as it is. Folders are
// compared in cleaned absolute form and without regard to case.
bool TFormImportDlg::IsInBase(const String& AName) const
{
    const QFileInfo F(AName);
    return !F.path().isEmpty() && F.path() != QStringLiteral(".") &&
           QDir::cleanPath(F.absolutePath())
                   .compare(QDir::cleanPath(QDir(FBaseFilepath).absolutePath()),
                            Qt::CaseInsensitive) == 0;
}

// Null for an index out of range and for a placeholder whose view has not been read. The pointer
// leads into FViewInfos and must not be kept across LoadViews or an added entry.
const TViewInfo* TFormImportDlg::InfoAt(int AIndex) const
{
    if (AIndex < 0 || std::size_t(AIndex) >= FViewInfos.size() || !FViewInfos[AIndex])
        return nullptr;
    return &*FViewInfos[AIndex];
}

QWidget* TFormImportDlg::Preview() const
{
    return FViewDwgDlg;
}

// Fills the dialog and the shared log, statistics and silent switches from the settings. The file
// is brought to Unicode before the ini reader opens it.
void TFormImportDlg::ReadSettings()
{
    const String File = SettingsFile();
    EnsureUnicodeFile(File);
    TIniFile Ini(File);
    std::unique_ptr<TStringList> List(
        ReadIniStringList(&Ini, QStringLiteral("System"), QStringLiteral("MapFileList")));
    // AddMapFile selects what it adds, so without the block every stored name would be announced
    // as a change of map file.
    const QSignalBlocker Quiet(FCmbMapFilename);
    for (int I = 0; I < List->Count(); ++I)
        AddMapFile(List->Strings(I));
    // The proposal names a file that is there.
    DefaultAcadMapFile(FBaseFilepath, GetProgramDir());
    // Added last because the last name added is the one left selected: the map file of the
    // previous import.
    AddMapFile(Ini.ReadString(QStringLiteral("LoadData"), QStringLiteral("MapFilename"), AcadMap));
    const int Level = Ini.ReadInteger(QStringLiteral("System"), QStringLiteral("LogLevel"), 0);
    // The level is stored in one byte, so a value such as 300 is held at 255 and does not wrap.
    // For the menu, 9 and above count as ALL and 1 to 8 as internal warnings.
    SetLogLevel(std::uint8_t(std::clamp(Level, 0, 255)));
    FLogLevels->actions()[Level >= 9 ? 2 : Level > 0 ? 1 : 0]->setChecked(true);
    SetStatInfoOn(Ini.ReadBool(QStringLiteral("System"), QStringLiteral("StatInfo"), false));
    FStatInfoItem->setChecked(StatInfoOn());
    TBrask::SetSilent(Ini.ReadBool(QStringLiteral("System"), QStringLiteral("Silent"), false));
    FLastView = Ini.ReadString(QStringLiteral("System"), QStringLiteral("View"), String());
    FLastFile = Ini.ReadString(QStringLiteral("System"), QStringLiteral("LastFile"), String());
}

void TFormImportDlg::WriteSettings()
{
    TIniFile Ini(SettingsFile());
    Ini.WriteString(QStringLiteral("LoadData"), QStringLiteral("MapFilename"),
                    FCmbMapFilename->currentText());
    TStringList List;
    for (int I = 0; I < FCmbMapFilename->count(); ++I)
        List.Add(FCmbMapFilename->itemText(I));
    WriteIniStringList(&Ini, QStringLiteral("System"), QStringLiteral("MapFileList"), &List);
    Ini.WriteInteger(QStringLiteral("System"), QStringLiteral("LogLevel"), LogLevel());
    Ini.WriteBool(QStringLiteral("System"), QStringLiteral("StatInfo"), StatInfoOn());
    // The first view is saved as an empty string, which ChooseRememberedView takes as nothing to
    // restore.
    Ini.WriteString(QStringLiteral("System"), QStringLiteral("View"),
                    FCmbView->currentIndex() <= 0 ? String() : FCmbView->currentText());
    Ini.WriteString(QStringLiteral("System"), QStringLiteral("LastFile"), FDWGFilename);
    Ini.UpdateFile();
}

// Brings a name to its list form and selects it. Quotes around it are dropped and a file in the
// base folder is reduced to its bare name, so a quoted full path to ACAD.MAP there becomes
// ACAD.MAP. The search ignores case, so an existing acad.map is selected and no second entry
// appears.
void TFormImportDlg::AddMapFile(const String& AName)
{
    String Name = AName.trimmed();
    // The length check keeps a single quote character from being taken as both the opening and the
    // closing one.
    if (Name.size() >= 2 && Name.startsWith(u'"') && Name.endsWith(u'"'))
        Name = Name.mid(1, Name.size() - 2);
    if (IsInBase(Name))
        Name = QFileInfo(Name).fileName();
    if (Name.isEmpty())
        return;
    const int At = FCmbMapFilename->findText(Name, Qt::MatchFixedString);
    if (At >= 0) {
        FCmbMapFilename->setCurrentIndex(At);
        return;
    }
    FCmbMapFilename->addItem(Name);
    FCmbMapFilename->setCurrentIndex(FCmbMapFilename->count() - 1);
}

// Adds the map files of the base folder and leaves the user's choice as it was. AddMapFile moves
// the selection, so the choice is found again by its text, not by its index.
void TFormImportDlg::ListHomeMapFiles()
{
    const QSignalBlocker Quiet(FCmbMapFilename);
    const String Chosen = FCmbMapFilename->currentText();
    const bool NoChoice = FCmbMapFilename->currentIndex() < 0;
    for (const QFileInfo& F : QDir(FBaseFilepath).entryInfoList(QDir::Files, QDir::Name))
        if (F.suffix().compare(QStringLiteral("MAP"), Qt::CaseInsensitive) == 0)
            AddMapFile(F.absoluteFilePath());
    if (!NoChoice) {
        FCmbMapFilename->setCurrentIndex(FCmbMapFilename->findText(Chosen, Qt::MatchFixedString));
        return;
    }
    const int Acad = FCmbMapFilename->findText(AcadMap, Qt::MatchFixedString);
    // With nothing chosen, ACAD.MAP is moved to the top but not selected. Position 0 needs no
    // move, and -1 means that it is not in the list.
    if (Acad > 0) {
        const String Name = FCmbMapFilename->itemText(Acad);
        FCmbMapFilename->removeItem(Acad);
        FCmbMapFilename->insertItem(0, Name);
    }
    FCmbMapFilename->setCurrentIndex(-1);
}

// The reverse of the shortening in AddMapFile: a bare name is completed with the base folder,
// while a name with a path, or an empty one, is returned unchanged.
String TFormImportDlg::MapFile() const
{
    const String T = FCmbMapFilename->currentText();
    if (T.isEmpty() || QFileInfo(T).fileName() != T)
        return T;
    return QDir(FBaseFilepath).filePath(T);
}

// The signal is blocked and the change reported by hand, so it is announced once, even when the
// name was already selected. Pending events are handled next, and the focus then goes back to
// where it was.
void TFormImportDlg::SetMapFile(const String& AName)
{
    if (AName.trimmed().isEmpty())
        return;
    QWidget* Active = QApplication::focusWidget();
    {
        const QSignalBlocker Quiet(FCmbMapFilename);
        AddMapFile(AName);
    }
    MapFileChanged();
    QCoreApplication::processEvents();
    if (Active)
        Active->setFocus();
}

void TFormImportDlg::MapFileChanged()
{
    const QFileInfo F(MapFile());
    if (F.exists()) {
        FCmbMapFilename->setToolTip(F.absoluteFilePath() + u'\n' +
                                    QLocale().toString(F.lastModified(), QLocale::ShortFormat));
    } else {
        FCmbMapFilename->setToolTip(String());
    }
    AnnounceFileInfoChange();
    emit MapFileChangedSignal();
}

// Says nothing until there is both a listener and a drawing. If the owner forbids views for this
// map, the list is disabled and goes back to its first entry, so that no earlier choice stays in
// force.
void TFormImportDlg::AnnounceFileInfoChange()
{
    if (!OnFileInfoChanged || FDWGFilename.isEmpty())
        return;
    const bool Allowed = OnFileInfoChanged(FDWGFilename, MapFile());
    FCmbView->setEnabled(Allowed);
    if (!Allowed)
        ChooseView(0);
}

void TFormImportDlg::SetDWGFilename(const String& AFileName)
{
    FDWGFilename = AFileName;
    FLabelInfo->setToolTip(AFileName);
    ChooseRememberedView();
}

String TFormImportDlg::LabelText() const
{
    return FLabelInfo->text();
}

void TFormImportDlg::SetLabelText(const String& AText)
{
    FLabelInfo->setText(AText);
}

// The remembered view belongs to one drawing, so the two paths are compared in cleaned absolute
// form first. A view not in the list yet is added by its caption with an empty info; Accept or the
// opened list later replaces it with the real one.
void TFormImportDlg::ChooseRememberedView()
{
    if (FLastView.isEmpty() || FLastFile.isEmpty() || FDWGFilename.isEmpty() ||
        QDir::cleanPath(QFileInfo(FLastFile).absoluteFilePath()) !=
            QDir::cleanPath(QFileInfo(FDWGFilename).absoluteFilePath()))
        return;
    int At = FCmbView->findText(FLastView);
    if (At < 0) {
        FCmbView->addItem(FLastView);
        FViewInfos.push_back(std::nullopt);
        At = FCmbView->count() - 1;
    }
    ChooseView(At);
}

// Replaces the placeholders with the views of the drawing and finds the previous choice again by
// its caption, or else takes the first entry. If access is refused, both lists stay empty and the
// loaded flag false.
void TFormImportDlg::LoadViews()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on the early return below and on an exception from a callback too.
    const auto Restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const String Kept = FCmbView->currentText();
    FCmbView->clear();
    FViewInfos.clear();
    if (OnBeforeDrawingAccess && !OnBeforeDrawingAccess(FDWGFilename))
        return;
    const TViewList List = OnGetViews ? OnGetViews() : TViewList();
    for (const TViewEntry& E : List) {
        FCmbView->addItem(E.Caption);
        FViewInfos.emplace_back(E.Info);
    }
    const int At = FCmbView->findText(Kept);
    FCmbView->setCurrentIndex(At >= 0 ? At : (FCmbView->count() ? 0 : -1));
    FAreViewsLoaded = true;
    const TViewInfo* Info = InfoAt(FCmbView->currentIndex());
    FUserViews = Info ? Info->Views : TViews();
}

// An index outside the list is ignored. A placeholder has no info, so it leaves FUserViews empty
// until the views are loaded. An open preview follows the choice.
void TFormImportDlg::ChooseView(int AIndex)
{
    if (AIndex < 0 || AIndex >= FCmbView->count())
        return;
    FCmbView->setCurrentIndex(AIndex);
    const TViewInfo* Info = InfoAt(AIndex);
    FUserViews = Info ? Info->Views : TViews();
    FCmbView->setToolTip(Info ? Info->Hint : String());
    if (FViewDwgDlg && FViewDwgDlg->isVisible() && Info && !Info->Views.empty())
        FViewDwgDlg->SetViewRect(Info->Views.front().Rect, FCmbView->itemText(AIndex));
}

// Measures the drawing afresh and does not rely on the extents that came with the view. An open
// preview is hidden meanwhile and shown again afterwards, which gives it the new rectangle.
void TFormImportDlg::RecomputeExtents()
{
    const int At = FCmbView->currentIndex();
    if (At < 0)
        return;
    if (!FAreViewsLoaded)
        LoadViews();
    const bool WasOpen = FViewDwgDlg && FViewDwgDlg->isVisible();
    if (WasOpen)
        FViewDwgDlg->hide();
    TDxfSourceDocument* Doc = OnGetAcadDocument ? OnGetAcadDocument() : nullptr;
    auto& Info = FViewInfos[std::size_t(FCmbView->currentIndex())];
    if (Doc && Info && !Info->Views.empty() && Info->Views.front().Kind < vkOther) {
        TOdPoint3D Min, Max;
        GetDrawingExtents(*Doc, Min, Max, true);
        // The order is left, top, right, bottom with Y pointing up: corners (0,0) and (100,50)
        // give {0, 50, 100, 0}. The star added to the caption marks the measured view.
        Info->Views.front().Rect = {Min.X, Max.Y, Max.X, Min.Y};
        FCmbView->setItemText(FCmbView->currentIndex(), FCmbView->currentText() + u'*');
        FUserViews = Info->Views;
    }
    if (WasOpen)
        ShowPreview();
}

// Makes sure that the drawing is open, the views are loaded and one is chosen, since the preview
// needs a document and a rectangle. Without either it does nothing. The preview window is made
// once and then reused.
void TFormImportDlg::ShowPreview()
{
    if (OnBeforeDrawingAccess)
        OnBeforeDrawingAccess(FDWGFilename);
    if (!FAreViewsLoaded)
        LoadViews();
    if (FCmbView->currentIndex() < 0 && FCmbView->count())
        ChooseView(0);
    TDxfSourceDocument* Doc = OnGetAcadDocument ? OnGetAcadDocument() : nullptr;
    if (!Doc || FUserViews.empty())
        return;
    TOdRectDouble Rect = FUserViews.front().Rect;
    if (const TViewInfo* Info = InfoAt(FCmbView->currentIndex()); Info && !Info->Views.empty())
        Rect = Info->Views.front().Rect;
    if (!FViewDwgDlg)
        FViewDwgDlg = ShowDrawingPreview(this, QString(), *Doc, Rect);
    else
        FViewDwgDlg->show();
    // The dialog in front again, with the keys: the preview only shows.
    raise();
    activateWindow();
    FViewDwgDlg->SetViewRect(Rect, FCmbView->currentText());
    // The rectangle shown is also the one handed to the import, so preview and result agree.
    FUserViews.front().Rect = Rect;
}

// Takes the name off the list and leaves the file itself on disk. The first remaining entry is
// selected, or none when the list is now empty.
void TFormImportDlg::RemoveMapFile()
{
    const int At = FCmbMapFilename->currentIndex();
    if (At < 0)
        return;
    FCmbMapFilename->removeItem(At);
    FCmbMapFilename->setCurrentIndex(FCmbMapFilename->count() ? 0 : -1);
}

// Menu positions 0, 1 and 2 stand for the levels 0, 1 and 9. It also runs when the menu opens, so
// a stored level in between, such as 5, becomes 1 then.
void TFormImportDlg::ApplyTestMenu()
{
    SetStatInfoOn(FStatInfoItem->isChecked());
    const int Level = FLogLevels->actions().indexOf(FLogLevels->checkedAction());
    SetLogLevel(Level == 2 ? 9 : Level == 1 ? 1 : 0);
    RefreshState();
}

void TFormImportDlg::RefreshState()
{
    String State;
    if (LogLevel() >= 9)
        State = QStringLiteral("LogLevel=ALL");
    else if (LogLevel() > 0)
        State = QStringLiteral("LogLevel=Internal warnings");
    if (StatInfoOn())
        State += QStringLiteral("   StatInfo ON");
    FLabelState->setText(State);
}

void TFormImportDlg::Browse()
{
    const String Filter =
        Format(QStringLiteral("%s|*.%s"), {ToolText(40053, "Map files"), QStringLiteral("MAP")});
    // The filter is built as "Map files|*.MAP" and turned here into the form Qt expects, "Map
    // files (*.MAP)".
    const String Chosen = QFileDialog::getOpenFileName(
        this, ToolText(43054, "Select map file"), MapFile(),
        Filter.section(u'|', 0, 0) + QStringLiteral(" (") + Filter.section(u'|', 1) + u')');
    if (!Chosen.isEmpty())
        SetMapFile(Chosen);
}

void TFormImportDlg::Accept()
{
    // A view chosen from memory may still be a placeholder without a rectangle, so the views are
    // loaded and the caption looked up again. The first entry does not need this.
    if (FCmbView->currentIndex() > 0 && !FAreViewsLoaded) {
        const String Chosen = FCmbView->currentText();
        LoadViews();
        const int At = FCmbView->findText(Chosen);
        if (At >= 0)
            ChooseView(At);
    }
    const String Chosen = FCmbMapFilename->currentText();
    {
        const QSignalBlocker Quiet(FCmbMapFilename);
        const int At = FCmbMapFilename->findText(Chosen, Qt::MatchFixedString);
        // The chosen map file moves to the top, so the saved list has the latest one first. The
        // signals are blocked because removing the entry would briefly select, and announce,
        // another file.
        if (At > 0) {
            FCmbMapFilename->removeItem(At);
            FCmbMapFilename->insertItem(0, Chosen);
        }
        FCmbMapFilename->setCurrentIndex(FCmbMapFilename->findText(Chosen, Qt::MatchFixedString));
    }
    WriteSettings();
    accept();
}

// Qt sends both accept and reject through here, so the preview disappears however the dialog ends.
void TFormImportDlg::done(int AResult)
{
    if (FViewDwgDlg)
        FViewDwgDlg->hide();
    QDialog::done(AResult);
}

bool TFormImportDlg::Execute()
{
    return exec() == QDialog::Accepted;
}

void TFormImportDlg::mousePressEvent(QMouseEvent* AEvent)
{
    const Qt::KeyboardModifiers Mods =
        AEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Shift and Ctrl must be held without Alt: Alt is part of the mask, so holding it makes the
    // comparison fail.
    if (AEvent->button() == Qt::RightButton && Mods == (Qt::ShiftModifier | Qt::ControlModifier)) {
        FTestMenu->popup(AEvent->globalPosition().toPoint());
        return;
    }
    QDialog::mousePressEvent(AEvent);
}

// Handles the keys and clicks without a visible control: Ctrl with a double click on the info
// label opens the map file, Ctrl+Space in the view list measures the extents and Delete in the map
// list removes the entry. Returning true keeps the widget from handling these as well.
bool TFormImportDlg::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == FLabelInfo) {
        if (AEvent->type() == QEvent::MouseButtonDblClick &&
            (static_cast<QMouseEvent*>(AEvent)->modifiers() & Qt::ControlModifier)) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(MapFile()));
            return true;
        }
        if (AEvent->type() == QEvent::MouseButtonPress && !FAreViewsLoaded)
            LoadViews();
    } else if (AWatched == FCmbView && AEvent->type() == QEvent::KeyPress) {
        auto* K = static_cast<QKeyEvent*>(AEvent);
        if (K->key() == Qt::Key_Space && (K->modifiers() & Qt::ControlModifier)) {
            RecomputeExtents();
            return true;
        }
    } else if (AWatched == FCmbMapFilename && AEvent->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Delete) {
        RemoveMapFile();
        return true;
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

// ---- the mapping-file editor --------------------------------------------------------------------

String TFormImportDlg::EditorSocketName() const
{
    return InstanceRuntimeFolder() + QStringLiteral("/mapfile-") + String::number(FWindowNumber);
}

// Opens the socket on which the editor reports. The dialog is usable without it, so a failure just
// ends the attempt.
void TFormImportDlg::ListenForEditor()
{
    try {
        FEditorServer = new QLocalServer(this);
        FEditorServer->setSocketOptions(QLocalServer::UserAccessOption);
        const String Name = EditorSocketName();
        // A process that ended abruptly can leave its socket file behind, and listen would fail on
        // the existing name.
        QLocalServer::removeServer(Name);
        if (!FEditorServer->listen(Name))
            return;
    } catch (const std::exception&) {
        return;
    }
    connect(FEditorServer, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* S = FEditorServer->nextPendingConnection()) {
            connect(S, &QLocalSocket::disconnected, S, &QObject::deleteLater);
            // Data may arrive in pieces, so the bytes are gathered on the socket and decoded from
            // the start each time. The text is UTF-16 with the low byte first: 4D 00 gives 'M'. It
            // ends at a zero character or when the sender disconnects, and an odd last byte waits
            // for its partner.
            auto Handle = [this, S] {
                const QByteArray Bytes = S->property("mrl_bytes").toByteArray() +
                                         (S->isOpen() ? S->readAll() : QByteArray());
                S->setProperty("mrl_bytes", Bytes);
                String Message;
                bool Ended = S->state() != QLocalSocket::ConnectedState;
                for (qsizetype I = 0; I + 1 < Bytes.size(); I += 2) {
                    const char16_t C = char16_t(uchar(Bytes[I]) | (uchar(Bytes[I + 1]) << 8));
                    if (C == 0) {
                        Ended = true;
                        break;
                    }
                    Message += QChar(C);
                }
                if (!Ended || S->property("mrl_done").toBool())
                    return;
                // A message ended by a zero is followed by the disconnect, which calls the handler
                // again; the mark keeps it from being handled twice.
                S->setProperty("mrl_done", true);
                try {
                    // Exceptions are stopped here because they must not travel through Qt's event
                    // loop.
                    HandleEditorText(Message);
                } catch (const std::exception&) {
                }
            };
            connect(S, &QLocalSocket::readyRead, this, Handle);
            connect(S, &QLocalSocket::disconnected, this, Handle);
        }
    });
}

void TFormImportDlg::HandleEditorText(const String& AText)
{
    const String T = AText.left(MaxEditorText);
    const qsizetype Eq = T.indexOf(u'=');
    if (Eq < 0) {
        if (T.compare(MapFileKey, Qt::CaseInsensitive) == 0)
            SetMapFile(QStringLiteral("TRUE"));
        return;
    }
    // The split is at the first equals sign, so a file name may contain further ones:
    // "MAPFILE=A=B.MAP" selects "A=B.MAP".
    if (T.left(Eq).compare(MapFileKey, Qt::CaseInsensitive) == 0)
        SetMapFile(T.mid(Eq + 1));
}

// Starts the editor detached, so it can stay open after the dialog closes. The arguments go as a
// list and paths with spaces need no quotes; the values follow their switches directly, as in
// "-WINDOWHANDLE4321001", which is the number the editor needs to find this dialog's socket.
void TFormImportDlg::StartMapFileEditor()
{
    const String Folder = ToolStrings().ProgramFolder().isEmpty()
                              ? QCoreApplication::applicationDirPath()
                              : ToolStrings().ProgramFolder();
    const String Program = QDir(Folder).filePath(QStringLiteral("nordeck"));
    // "-SILENT" as the editor expects from the import; it ignores the switch.
    QStringList Args{MapFile(), QStringLiteral("-SILENT")};
    if (!FDWGFilename.isEmpty())
        Args << QStringLiteral("-DRAWING") + FDWGFilename;
    Args << QStringLiteral("-WINDOWHANDLE") + String::number(FWindowNumber);
    QProcess P;
    P.setProgram(Program);
    P.setArguments(Args);
    qint64 Pid = 0;
    if (!P.startDetached(&Pid))
        throw Exception(Format(QStringLiteral("Unable to load module %s. \r\nErrorCode: %d. %s"),
                               {Program, int(P.error()), P.errorString()}));
}

} // namespace dxfimport

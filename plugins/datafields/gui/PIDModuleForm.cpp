/*
 * Drives the editor window: it reads data fields from the project or a workbook into a grid,
 * writes edits back, exports them, renames fields across symbol files and changes their order
 * within files. Loaded data passes through ShowGrid into FModel, and ButtonApplyClick turns the
 * grid back into FMySymbols before ApplyRecords writes to the project. FOptions and
 * FGlobalPathIniFile steer reading and layout for the whole form. Dialogs, the file opener and the
 * database look-up go through replaceable callbacks shared by all forms. Settings are loaded in
 * the constructor and saved in the destructor.
 */
#include "plugins/datafields/gui/PIDModuleForm.h"

#include "plugins/datafields/core/ColumnLayout.h"
#include "plugins/datafields/core/GridExport.h"
#include "plugins/datafields/gui/FormColumnOrder.h"

#include "plugins/base/shell/FormPosition.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/spreadsheet/Spreadsheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace datafields {

namespace {

// Replacements for the message and file dialogs. An empty member means that the Qt dialog is used,
// except that Fail first falls back to Tell.
struct TBoxes {
    TPIDModuleForm::TTell Tell;
    TPIDModuleForm::TAsk Ask;
    TPIDModuleForm::TFileAsk File;
    TPIDModuleForm::TTell Fail;
};
TBoxes& Boxes()
{
    // Created on first use and shared by every form, so a replacement stays in force until
    // SetBoxes is called again.
    static TBoxes boxes;
    return boxes;
}

void Tell(const String& text)
{
    if (Boxes().Tell)
        Boxes().Tell(text);
    else
        QMessageBox::information(QApplication::activeWindow(), QString(), text);
}

// A file that could not be read or written, a refusal: shown as the error it is.
void Fail(const String& text)
{
    if (Boxes().Fail)
        Boxes().Fail(text);
    else if (Boxes().Tell)
        Boxes().Tell(text);
    else
        QMessageBox::critical(QApplication::activeWindow(), QString(), text);
}

// "1 value", "2 values": the count and the text of its number.
String Counted(const TPIDModuleForm::TTexts& texts, int one, int many, int count)
{
    // Only exactly 1 takes the singular text; 0 takes the plural one.
    return Format(texts(count == 1 ? one : many), {QString::number(count)});
}

std::optional<bool> Ask(const String& text)
{
    if (Boxes().Ask)
        return Boxes().Ask(text);
    // The built-in box gives only true or false: closing it counts as No. The empty answer that
    // callers test for can come only from a replaced box.
    return QMessageBox::question(QApplication::activeWindow(), QString(), text) == QMessageBox::Yes;
}

// The cursor shown while the form works, restored however the work ends.
struct TBusy {
    // Qt stacks override cursors, so nested scopes are fine as long as each set has its restore,
    // which the destructor ensures on an exception as well.
    TBusy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusy() { QApplication::restoreOverrideCursor(); }
};

String WithSlash(const String& folder)
{
    // An empty folder stays empty; with a slash added it would name the root of the file system.
    return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

TDbLookUp& DbLookUp()
{
    static TDbLookUp lookUp;
    return lookUp;
}

TPIDModuleForm::TFileOpener& FileOpener()
{
    static TPIDModuleForm::TFileOpener opener;
    return opener;
}

void OpenInEditor(const String& path)
{
    if (FileOpener())
        FileOpener()(path);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// Ctrl held and a double click on the label runs the action.
class TCtrlDoubleClick final : public QObject {
public:
    // The label becomes the parent and deletes this object, which is why callers drop the pointer
    // they get from new.
    TCtrlDoubleClick(QWidget* label, std::function<void()> action)
        : QObject(label), FAction(std::move(action))
    {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick &&
            (static_cast<QMouseEvent*>(event)->modifiers() & Qt::ControlModifier)) {
            FAction();
            return true;
        }
        // Anything else goes on to the label unchanged.
        return false;
    }

private:
    std::function<void()> FAction;
};

// Where the window reopens, for the library's life.
TFormPosition& FormPosition()
{
    static TFormPosition position;
    return position;
}

// An empty answer means that the user cancelled; callers then stop without a message.
String FileAnswer(bool save, QWidget* parent, const String& filter)
{
    if (Boxes().File)
        return Boxes().File(save);
    return save ? QFileDialog::getSaveFileName(parent, QString(), QString(), filter)
                : QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}

} // namespace

void TPIDModuleForm::SetDbLookUp(TDbLookUp lookUp)
{
    DbLookUp() = std::move(lookUp);
}

void TPIDModuleForm::SetFileOpener(TFileOpener opener)
{
    FileOpener() = std::move(opener);
}

void TPIDModuleForm::SetBoxes(TTell tell, TAsk ask, TFileAsk file, TTell fail)
{
    Boxes() = {std::move(tell), std::move(ask), std::move(file), std::move(fail)};
}

// The steps build on each other: folders first, then the edition, then settings, which need both,
// then options and header texts, and the tabs last, because they read all of these.
TPIDModuleForm::TPIDModuleForm(QWidget* parent, kvn::KvnPtr<kvn::IKvnApplication> application,
                               TFormFolders folders, TTexts texts)
    : QWidget(parent), FApplication(application), FFolders(std::move(folders)),
      FTexts(std::move(texts)), FProject(application)
{
    setObjectName(QStringLiteral("PIDModuleForm"));
    FFolders.Home = WithSlash(FFolders.Home);
    FFolders.System = WithSlash(FFolders.System);
    FFolders.Symbols = WithSlash(FFolders.Symbols);

    // Not handled counts as the P&ID edition.
    QVariant answer;
    bool handled = false;
    if (const auto base = application.Query<kvn::IKvnBase>())
        kvn::safe::IKvnBase(base).ExecuteByName(QStringLiteral("IsDRAVO"), -1, answer, handled);
    FIsDRAVO = !handled || answer.toBool();

    FPathIniFile = FFolders.Home + QStringLiteral("Velmora.ini");
    // Has to be asked before EnsureSettingsFile, which creates the file; afterwards a first start
    // could no longer be told apart.
    const bool hadSettings = QFileInfo::exists(FPathIniFile);
    EnsureSettingsFile(FPathIniFile);
    FSettings = LoadEditorSettings(FPathIniFile, FIsDRAVO);
    FGlobalPathIniFile = SharedLayoutFile(FSettings, FPathIniFile, FIsDRAVO);
    std::optional<std::array<String, 4>> host;
    if (!FSettings.UsedTextsFromIni && !FIsDRAVO) {
        std::array<String, 4> texts4;
        bool all = true;
        // All or nothing: the host numbers its texts from 1 to 4, and the first one it does not
        // supply ends the loop and leaves host empty, so that HeaderTexts falls back for all four
        // columns.
        for (int i = 0; i < 4 && all; ++i) {
            QVariant text;
            bool got = false;
            if (const auto base = application.Query<kvn::IKvnBase>())
                kvn::safe::IKvnBase(base).ExecuteByName(QStringLiteral("GetUsedString"), i + 1,
                                                        text, got);
            all = got;
            texts4[size_t(i)] = text.toString();
        }
        if (all)
            host = texts4;
    }
    FOptions = GridOptionsOf(FSettings, FIsDRAVO, HeaderTexts(FSettings, FIsDRAVO, host));
    FModel.SetNameLocked(FIsDRAVO && FOptions.WriteProtectName);

    setWindowTitle(Text(60));
    auto* layout = new QVBoxLayout(this);
    FTabs = new QTabWidget(this);
    FTabs->setObjectName(QStringLiteral("PageControl"));
    layout->addWidget(FTabs);
    auto* first = new QWidget;
    auto* rename = new QWidget;
    auto* order = new QWidget;
    FTabs->addTab(first, Text(70));
    FTabs->addTab(rename, Text(71));
    FTabs->addTab(order, Text(72));
    // Must come before BuildSettingsTab, which calls SharedPathChanged and so writes to the
    // FLookUp label created here.
    BuildFirstTab(first);
    BuildRenameTab(rename);
    BuildOrderTab(order);
    if (FIsDRAVO) {
        auto* settings = new QWidget;
        settings->setObjectName(QStringLiteral("TabSettings"));
        FTabs->addTab(settings, Text(73));
        BuildSettingsTab(settings);
    }
    // The saved tab may not exist in this edition: a stored 3 with only three tabs becomes 2.
    FTabs->setCurrentIndex(std::clamp(FSettings.ActivePageIndex, 0, FTabs->count() - 1));
    resize(900, 600);
    // A first start keeps the designed place.
    if (hadSettings)
        ReadFormPosition(this, FormPosition(), FPathIniFile, TFormPositionBuild::Fixed);
}

// Collects the state of the controls while they still exist; child widgets are deleted only after
// this body has run.
TPIDModuleForm::~TPIDModuleForm()
{
    FSettings.Scope = FScopeProject->isChecked() ? 1 : 0;
    FSettings.GetDataFrom = FFromWorkbook->isChecked() ? 1 : 0;
    FSettings.ActivePageIndex = FTabs->currentIndex();
    // Both controls belong to the settings tab and are null without it; the loaded values then go
    // back unchanged.
    if (FSharedPath)
        FSettings.GlobalPathInifile = FSharedPath->text();
    if (FOnlyPhysical)
        FSettings.OnlyPhysical = FOnlyPhysical->isChecked();
    // The marker for an unset path is replaced, so the file names a real path from the first close
    // on.
    if (FSettings.GlobalPathInifile == NoValueDefined)
        FSettings.GlobalPathInifile = FPathIniFile;
    // An exception leaving a destructor would end the program, so a failed save has to stop here.
    try {
        SaveEditorSettings(FPathIniFile, FSettings);
    } catch (const Exception&) {
        // The window closes anyway; the settings stay as they were on disk.
    }
    WriteFormPosition(this, FormPosition(), FPathIniFile);
}

String TPIDModuleForm::Text(int id) const
{
    // Without a text source the number itself is shown, which keeps the controls distinguishable.
    return FTexts ? FTexts(id) : QString::number(id);
}

void TPIDModuleForm::BuildFirstTab(QWidget* tab)
{
    auto* layout = new QVBoxLayout(tab);
    auto* options = new QGroupBox(Text(26), tab);
    auto* optionsLayout = new QHBoxLayout(options);
    auto* source = new QGroupBox(Text(32), options);
    auto* sourceLayout = new QVBoxLayout(source);
    FFromProject = new QRadioButton(Text(33), source);
    FFromWorkbook = new QRadioButton(Text(34), source);
    sourceLayout->addWidget(FFromProject);
    sourceLayout->addWidget(FFromWorkbook);
    (FSettings.GetDataFrom == 1 ? FFromWorkbook : FFromProject)->setChecked(true);
    auto* scope = new QGroupBox(Text(15), options);
    auto* scopeLayout = new QVBoxLayout(scope);
    FScopePage = new QRadioButton(Text(3), scope);
    FScopeProject = new QRadioButton(Text(4), scope);
    scopeLayout->addWidget(FScopePage);
    scopeLayout->addWidget(FScopeProject);
    (FSettings.Scope == 1 ? FScopeProject : FScopePage)->setChecked(true);
    auto* read = new QPushButton(Text(35), options);
    read->setObjectName(QStringLiteral("ButtonSDFExecute"));
    optionsLayout->addWidget(source);
    optionsLayout->addWidget(scope);
    optionsLayout->addWidget(read);
    layout->addWidget(options);

    FGridGroup = new QGroupBox(Text(16), tab);
    auto* gridLayout = new QVBoxLayout(FGridGroup);
    if (FIsDRAVO) {
        FFirstColumnLocked = new QCheckBox(Text(90), FGridGroup);
        FFirstColumnLocked->setObjectName(QStringLiteral("CheckBoxFirstColumnLocked"));
        gridLayout->addWidget(FFirstColumnLocked);
        connect(FFirstColumnLocked, &QCheckBox::toggled, this,
                [this](bool on) { LockFirstColumn(on); });
    }
    FView = new QTableView(FGridGroup);
    FView->setObjectName(QStringLiteral("StringGridDFValues"));
    FView->setModel(&FModel);
    FView->setItemDelegate(new TPickListDelegate(
        [this](const QString& header) -> std::optional<QStringList> {
            const TPickListFolders folders{FFolders.Home, FFolders.System};
            // Looked up each time the delegate asks, so a list created or changed while the form
            // is open is found. No value means that the column has no usable list; only an
            // unreadable file is reported.
            const String path = folders.Find(header);
            if (path.isEmpty())
                return std::nullopt;
            const auto lines = ReadPickList(path);
            if (!lines) {
                Fail(Text(54) + u'\n' + path);
                return std::nullopt;
            }
            return QStringList(lines->begin(), lines->end());
        },
        FView));
    FView->horizontalHeader()->setSectionsMovable(!FIsDRAVO);
    gridLayout->addWidget(FView);
    auto* buttons = new QHBoxLayout;
    FLookUp = new QLabel(FGridGroup);
    FLookUp->setVisible(FIsDRAVO);
    auto* apply = new QPushButton(Text(18), FGridGroup);
    apply->setObjectName(QStringLiteral("ButtonApply"));
    auto* exportButton = new QPushButton(Text(13), FGridGroup);
    exportButton->setObjectName(QStringLiteral("ButtonExportToExcel"));
    auto* cancel = new QPushButton(Text(17), FGridGroup);
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    auto* columnOrder = new QPushButton(Text(61), FGridGroup);
    columnOrder->setObjectName(QStringLiteral("ButtonColumnOrder"));
    FColumnOrder = columnOrder;
    // The P&ID edition shows it only once column moving is allowed on the settings tab.
    columnOrder->setVisible(!FIsDRAVO);
    buttons->addWidget(columnOrder);
    FLookUp->setObjectName(QStringLiteral("LabelDBLookUp"));
    buttons->addWidget(FLookUp, 1);
    buttons->addWidget(exportButton);
    buttons->addWidget(apply);
    buttons->addWidget(cancel);
    gridLayout->addLayout(buttons);
    layout->addWidget(FGridGroup, 1);
    FGridGroup->hide();

    connect(read, &QPushButton::clicked, this, [this] { ButtonSDFExecuteClick(); });
    connect(apply, &QPushButton::clicked, this, [this] { ButtonApplyClick(); });
    connect(exportButton, &QPushButton::clicked, this, [this] { ButtonExportToExcelClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });
    connect(columnOrder, &QPushButton::clicked, this, [this] {
        // The dialog edits the shared layout file, not the grid. After a confirmed change the
        // order is read back from that file into a copy of the grid, which ShowGrid then displays.
        TFormColumnOrder dialog(this, FGlobalPathIniFile, FTexts, Ask, Tell);
        dialog.exec();
        if (!dialog.ChangeHappened)
            return;
        TValueGrid grid = FModel.Grid();
        if (ApplyColumnOrder(grid, FGlobalPathIniFile))
            ShowGrid(std::move(grid));
    });
    // Column 0 never moves; a user's move is saved into the shared order.
    connect(FView->horizontalHeader(), &QHeaderView::sectionMoved, this,
            [this](int, int from, int to) {
                QHeaderView* header = FView->horizontalHeader();
                if (from == 0 || to == 0 || !ColumnsMovable()) {
                    // Puts the column back with signals blocked. Otherwise undoing a drag from 3
                    // to 0 would itself report a move from 0 to 3, be refused as well, and go on
                    // without end.
                    const QSignalBlocker block(header);
                    header->moveSection(to, from);
                    return;
                }
                // Moves made by ShowGrid are not the user's and must not be saved.
                if (FSystemMovingColumns || !SavesColumnLayout())
                    return;
                std::vector<String> headers;
                // Walks the columns as seen on screen: with logical columns shown as 0, 2, 1, the
                // headers are saved in that sequence.
                for (int visual = 0; visual < header->count(); ++visual)
                    headers.push_back(FModel.Grid().Header(header->logicalIndex(visual)));
                try {
                    SaveColumnOrder(FGlobalPathIniFile, headers);
                } catch (const Exception&) {
                    // Saving the layout is a convenience; the grid stays as moved.
                }
            });
    // Connected only after the radio buttons got their saved state, so building the tab does not
    // trigger SetSource or SetScope. One button of each pair is enough: it toggles on a switch in
    // either direction, and connecting both would ask twice.
    connect(FFromWorkbook, &QRadioButton::toggled, this, [this](bool on) { SetSource(on); });
    connect(FScopeProject, &QRadioButton::toggled, this, [this](bool on) { SetScope(on); });
    connect(&FModel, &TValueGridModel::CellEdited, this,
            [this](int col, int row, const QString& text) {
                if (!FIsDRAVO)
                    return;
                // Writes the values found for the article straight into the grid and returns their
                // number. The model does not notice this, hence the layoutChanged signal below,
                // which makes the views show them.
                const int filled = LookUpArticle(
                    FModel.Grid(), col, row, text, FOptions,
                    [](const String& field, const String& article) -> std::optional<String> {
                        const TDbLookUp& lookUp = DbLookUp();
                        return lookUp ? lookUp(field, article) : std::nullopt;
                    });
                FLookUp->setText(QString::number(filled) + Text(87));
                FLookUp->setToolTip(String());
                // Starting a running timer begins the wait again, so the message goes away four
                // seconds after the latest edit.
                FLookUpTimer->start();
                emit FModel.layoutChanged();
            });
    FLookUpTimer = new QTimer(this);
    FLookUpTimer->setSingleShot(true);
    FLookUpTimer->setInterval(4000);
    connect(FLookUpTimer, &QTimer::timeout, this, [this] { ClearLookUp(); });
    // Dragging a column edge reports many widths in a row. Each one restarts this timer, so the
    // layout file is written once, 300 milliseconds after the last.
    FResizeTimer = new QTimer(this);
    FResizeTimer->setSingleShot(true);
    FResizeTimer->setInterval(300);
    connect(FResizeTimer, &QTimer::timeout, this, [this] { ColumnResized(); });
    connect(FView->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int logical, int, int width) {
                // The grid keeps the width itself, since ColumnResized saves from there and not
                // from the view.
                if (logical < FModel.Grid().ColCount())
                    FModel.Grid().SetColWidth(logical, width);
                if (FFrozen && logical == 0)
                    FFrozen->setColumnWidth(0, width);
                // Widths set by ShowGrid come from the file or are computed, so they start no
                // save.
                if (!FSystemMovingColumns)
                    FResizeTimer->start();
            });
    connect(FView, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { ShowSymbolOfRow(index.row()); });
}

// FAllowColumnMove is null until the settings tab is built, which then counts as not allowed.
bool TPIDModuleForm::ColumnsMovable() const
{
    return !FIsDRAVO || (FAllowColumnMove && FAllowColumnMove->isChecked());
}

bool TPIDModuleForm::SavesColumnLayout() const
{
    // The file must exist already, so resizing a column never creates one at a path that is only
    // half typed.
    return ColumnsMovable() && QFileInfo::exists(FGlobalPathIniFile);
}

void TPIDModuleForm::ColumnResized()
{
    if (!SavesColumnLayout())
        return;
    TBusy busy;
    try {
        SaveColumnWidths(FGlobalPathIniFile, FModel.Grid());
    } catch (const Exception&) {
        // Saving the layout is a convenience; the grid keeps its widths.
    }
}

void TPIDModuleForm::ClearLookUp()
{
    FLookUpTimer->stop();
    FLookUp->setText(String());
    FLookUp->setToolTip(String());
}

void TPIDModuleForm::ShowSymbolOfRow(int row)
{
    // Only a grid read from the project carries symbol handles; for a workbook grid a double click
    // has no symbol to go to.
    if (!FContainsHandle || row < 0 || row >= FModel.rowCount())
        return;
    const std::uint32_t handle =
        FModel.data(FModel.index(row, 0), TValueGridModel::HandleRole).toUInt();
    try {
        FProject.ShowSymbol(handle);
    } catch (const Exception& e) {
        Fail(e.Message());
    }
}

void TPIDModuleForm::AllowColumnMove(bool on)
{
    // The button for the order dialog follows the same permission as dragging, so both ways appear
    // and vanish together.
    FColumnOrder->setVisible(on);
    FView->horizontalHeader()->setSectionsMovable(on);
}

void TPIDModuleForm::LockFirstColumn(bool on)
{
    // The checkbox alone is not enough: the first column is frozen only when the options
    // write-protect the name too.
    const bool locked = on && FOptions.WriteProtectName;
    if (!locked) {
        // Deleting the view also ends its signal connections, including those to the place
        // function below.
        delete FFrozen;
        FFrozen = nullptr;
        return;
    }
    if (FFrozen)
        return;
    // A second view over the same model and selection shows column 0 above the grid's own,
    // scrolled with it vertically only.
    FFrozen = new QTableView(FView);
    FFrozen->setObjectName(QStringLiteral("FrozenFirstColumn"));
    FFrozen->setModel(&FModel);
    // With a shared selection model a row selected in one view is highlighted in the other.
    FFrozen->setSelectionModel(FView->selectionModel());
    FFrozen->setFocusPolicy(Qt::NoFocus);
    FFrozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FFrozen->verticalHeader()->hide();
    FFrozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FFrozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FFrozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FFrozen->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    // Runs again whenever the model or the header geometry changes. A reset can bring new columns,
    // which would show in the overlay unless hidden again.
    const auto place = [this] {
        if (!FFrozen)
            return;
        for (int c = 1; c < FModel.columnCount(); ++c)
            FFrozen->setColumnHidden(c, true);
        FFrozen->setColumnWidth(0, FView->columnWidth(0));
        // Lies exactly over the grid's first column: with a row header 30 wide, a frame of 1 and a
        // column of 120, it starts at x 31, y 1 and is 120 wide. The height adds the header to the
        // visible rows.
        FFrozen->setGeometry(FView->verticalHeader()->width() + FView->frameWidth(),
                             FView->frameWidth(), FView->columnWidth(0),
                             FView->viewport()->height() + FView->horizontalHeader()->height());
    };
    // The two scroll bars drive each other. This does not loop, because setting a value the bar
    // already has sends no signal.
    connect(FView->verticalScrollBar(), &QAbstractSlider::valueChanged,
            FFrozen->verticalScrollBar(), &QAbstractSlider::setValue);
    connect(FFrozen->verticalScrollBar(), &QAbstractSlider::valueChanged,
            FView->verticalScrollBar(), &QAbstractSlider::setValue);
    connect(&FModel, &QAbstractItemModel::modelReset, FFrozen, place);
    connect(&FModel, &QAbstractItemModel::layoutChanged, FFrozen, place);
    connect(FView->horizontalHeader(), &QHeaderView::geometriesChanged, FFrozen, place);
    place();
    FFrozen->show();
}

void TPIDModuleForm::BuildSettingsTab(QWidget* tab)
{
    auto* layout = new QVBoxLayout(tab);
    auto* shared = new QGroupBox(Text(73), tab);
    shared->setObjectName(QStringLiteral("GroupBoxSettings"));
    auto* sharedLayout = new QGridLayout(shared);
    auto* pathLabel = new QLabel(Text(80), shared);
    FSharedPath = new QLineEdit(shared);
    FSharedPath->setObjectName(QStringLiteral("LabeledEditGlobalPathInifile"));
    pathLabel->setBuddy(FSharedPath);
    auto* browse = new QPushButton(QStringLiteral("..."), shared);
    browse->setObjectName(QStringLiteral("ButtonBrowseSharedIni"));
    FFileMissing = new QLabel(Text(81), shared);
    FFileMissing->setObjectName(QStringLiteral("LabelFileDontExt"));
    sharedLayout->addWidget(pathLabel, 0, 0, 1, 2);
    sharedLayout->addWidget(FSharedPath, 1, 0);
    sharedLayout->addWidget(browse, 1, 1);
    sharedLayout->addWidget(FFileMissing, 2, 0, 1, 2);
    layout->addWidget(shared);

    FAdminGroup = new QGroupBox(Text(84), tab);
    FAdminGroup->setObjectName(QStringLiteral("GroupBoxAdminSettings"));
    auto* adminLayout = new QVBoxLayout(FAdminGroup);
    FAllowColumnMove = new QCheckBox(Text(85), FAdminGroup);
    FAllowColumnMove->setObjectName(QStringLiteral("CheckBoxAllowColumnMove"));
    adminLayout->addWidget(FAllowColumnMove);
    // Stays disabled until ButtonPasswordCheckClick accepts a password.
    FAdminGroup->setEnabled(false);
    auto* passwordRow = new QHBoxLayout;
    auto* passwordLabel = new QLabel(Text(82), tab);
    FPassword = new QLineEdit(tab);
    FPassword->setObjectName(QStringLiteral("LabeledEditAdminPassWord"));
    FPassword->setEchoMode(QLineEdit::Password);
    passwordLabel->setBuddy(FPassword);
    auto* check = new QPushButton(Text(83), tab);
    check->setObjectName(QStringLiteral("ButtonPasswordCheck"));
    passwordRow->addWidget(passwordLabel);
    passwordRow->addWidget(FPassword, 1);
    passwordRow->addWidget(check);
    // Without a configured password the group cannot be unlocked; the label says so.
    if (!AdminPasswordConfigured(FSettings)) {
        passwordLabel->setText(Text(82) + QStringLiteral(" (") + Text(92) + u')');
        FPassword->setEnabled(false);
        check->setEnabled(false);
    }
    layout->addLayout(passwordRow);
    layout->addWidget(FAdminGroup);

    auto* filter = new QGroupBox(Text(88), tab);
    filter->setObjectName(QStringLiteral("GroupBoxSymbolFilterOptions"));
    auto* filterLayout = new QVBoxLayout(filter);
    FOnlyPhysical = new QCheckBox(Text(89), filter);
    FOnlyPhysical->setObjectName(QStringLiteral("CheckBoxOnlyShowPhysicalSymbols"));
    FOnlyPhysical->setChecked(FSettings.OnlyPhysical);
    filterLayout->addWidget(FOnlyPhysical);
    layout->addWidget(filter);
    layout->addStretch(1);

    // The field is filled before its signal is connected, so the first check of the path is called
    // explicitly.
    FSharedPath->setText(FGlobalPathIniFile);
    SharedPathChanged(FGlobalPathIniFile);
    connect(FSharedPath, &QLineEdit::textChanged, this,
            [this](const QString& path) { SharedPathChanged(path); });
    connect(browse, &QPushButton::clicked, this, [this] { ButtonBrowseSharedIniClick(); });
    connect(check, &QPushButton::clicked, this, [this] { ButtonPasswordCheckClick(); });
    connect(FAllowColumnMove, &QCheckBox::toggled, this, [this](bool on) { AllowColumnMove(on); });
    // Changes only the option; the grid on display is not read again.
    connect(FOnlyPhysical, &QCheckBox::toggled, this,
            [this](bool on) { FOptions.OnlyPhysical = on; });
}

// Runs on each change of the text, so the form works with the path as typed so far. A missing file
// is shown here and on the first tab, with the full path as the tooltip.
void TPIDModuleForm::SharedPathChanged(const String& path)
{
    FGlobalPathIniFile = path;
    const bool exists = QFileInfo::exists(path);
    FFileMissing->setVisible(!exists);
    if (exists) {
        FLookUp->setText(String());
        FLookUp->setToolTip(String());
    } else {
        FLookUp->setText(Text(86));
        FLookUp->setToolTip(path);
    }
}

void TPIDModuleForm::ButtonBrowseSharedIniClick()
{
    // The text carries label and pattern separated by a bar, and Qt wants only the first part:
    // "Ini (*.ini)|*.ini" becomes "Ini (*.ini)".
    const String file = FileAnswer(false, this, Text(8).section(u'|', 0, 0));
    if (!file.isEmpty())
        FSharedPath->setText(file);
}

void TPIDModuleForm::ButtonPasswordCheckClick()
{
    const bool right = CheckAdminPassword(FSettings, FPassword->text());
    // Works both ways: a wrong password after a right one disables the group again.
    FAdminGroup->setEnabled(right);
}

void TPIDModuleForm::BuildRenameTab(QWidget* tab)
{
    auto* layout = new QVBoxLayout(tab);
    FPathToIni = new QLabel(Text(52) + FFolders.Home + QStringLiteral("KvnCad.INI"), tab);
    FPathToIni->setObjectName(QStringLiteral("LabelPathToIni"));
    new TCtrlDoubleClick(FPathToIni, [this] { OpenSettingsFile(); });
    auto* symbols = new QLabel(Text(53) + FFolders.Symbols, tab);
    symbols->setObjectName(QStringLiteral("LabelPathToSymbols"));
    layout->addWidget(FPathToIni);
    layout->addWidget(symbols);
    FRenameGrid = new QTableWidget(0, 3, tab);
    FRenameGrid->setObjectName(QStringLiteral("StringGridRenameDataFieldName"));
    FRenameGrid->setHorizontalHeaderLabels({Text(50), Text(51), Text(57)});
    FRenameGrid->setColumnWidth(0, 170);
    FRenameGrid->setColumnWidth(1, 170);
    FRenameGrid->setColumnWidth(2, 300);
    layout->addWidget(FRenameGrid, 1);
    auto* buttons = new QHBoxLayout;
    auto* apply = new QPushButton(Text(18), tab);
    apply->setObjectName(QStringLiteral("ButtonRenameDataFieldApply"));
    auto* cancel = new QPushButton(Text(17), tab);
    cancel->setObjectName(QStringLiteral("ButtonRenameDataFieldCancel"));
    buttons->addStretch(1);
    buttons->addWidget(apply);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // Disabled while it runs, because the message boxes inside keep processing events and a second
    // click could start the rename again.
    connect(apply, &QPushButton::clicked, this, [this, apply] {
        apply->setEnabled(false);
        ButtonRenameDataFieldApplyClick();
        apply->setEnabled(true);
    });
    // Reloading the table throws away the names typed into it.
    connect(cancel, &QPushButton::clicked, this, [this] { LoadDefinedFields(); });
    connect(FRenameGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column == 2)
            OpenPickList(row);
    });
    LoadDefinedFields();
}

void TPIDModuleForm::OpenPickList(int row)
{
    const QTableWidgetItem* cell = FRenameGrid->item(row, 2);
    const QTableWidgetItem* name = FRenameGrid->item(row, 1);
    if (!cell || !name)
        return;
    String path = cell->text();
    // The cell shows either the path of a list or this text, which marks a field without one.
    if (path == Text(56)) {
        // New lists go to the settings folder: the program folder may be read-only.
        path = TPickListFolders{FFolders.Home, FFolders.System}.NewPath(name->text());
        // A list that already exists under that name is opened as it is, not emptied. If creation
        // fails, the check below finds no file and reports the path.
        if (!QFileInfo::exists(path))
            CreateEmptyPickList(path);
    }
    if (QFileInfo::exists(path))
        OpenInEditor(path);
    else if (!path.isEmpty())
        Fail(Text(55) + u'\n' + path);
}

void TPIDModuleForm::OpenSettingsFile()
{
    const String path = FFolders.Home + QStringLiteral("KvnCad.INI");
    if (QFileInfo::exists(path))
        OpenInEditor(path);
}

void TPIDModuleForm::OpenSelectedSymbolFile()
{
    // The label may instead show a folder or a remark about several files; only a real file is
    // opened.
    if (QFileInfo(FSelected->text()).isFile())
        OpenInEditor(FSelected->text());
}

// The one way a filled grid gets on screen. Widths, styles and order are put into the grid before
// the model takes it over, and the view is adjusted afterwards.
void TPIDModuleForm::ShowGrid(TValueGrid grid)
{
    try {
        if (!ApplyWidthsAndStyles(grid, FGlobalPathIniFile, FOptions) && FIsDRAVO)
            FLookUp->setText(Text(86));
        // The saved order applies only to a grid from the project; a workbook grid keeps the order
        // of its sheet.
        if (FContainsHandle)
            ApplyColumnOrder(grid, FGlobalPathIniFile);
    } catch (const Exception&) {
        if (FIsDRAVO)
            Fail(Text(63) + u'\n' + FGlobalPathIniFile);
    }
    FModel.SetGrid(std::move(grid), FOptions);
    // While this is set, the header handlers neither save the order nor start the timer for
    // widths.
    FSystemMovingColumns = true;
    // The grid's columns now carry the saved order: a drag the header still holds would move
    // the column a second time.
    QHeaderView* header = FView->horizontalHeader();
    // After step c the columns up to c are in place. With 0, 2, 1 on screen, column 1 is found at
    // position 2 and moved to 1, which also puts column 2 right.
    for (int c = 0; c < header->count(); ++c)
        if (header->visualIndex(c) != c)
            header->moveSection(header->visualIndex(c), c);
    for (int c = 0; c < FModel.Grid().ColCount(); ++c) {
        const int width = FModel.Grid().ColWidth(c);
        // Only a width above FitWidth is taken as a stored one. Otherwise the column is fitted to
        // its contents but never made narrower than DefaultColWidth.
        if (width > TValueGrid::FitWidth) {
            FView->setColumnWidth(c, width);
            continue;
        }
        FView->resizeColumnToContents(c);
        if (FView->columnWidth(c) < TValueGrid::DefaultColWidth)
            FView->setColumnWidth(c, TValueGrid::DefaultColWidth);
    }
    FSystemMovingColumns = false;
    FGridGroup->setTitle(Text(16) + u' ' + Format(Text(19), {QString::number(FModel.rowCount())}));
    FGridGroup->show();
}

void TPIDModuleForm::ButtonSDFExecuteClick()
{
    if (!FFromWorkbook->isChecked()) {
        FContainsHandle = true;
        std::vector<TMySymbols> records;
        {
            // The inner block ends the wait cursor before a message can appear.
            TBusy busy;
            records = ReadProjectRecords(FProject, FOptions,
                                         FScopePage->isChecked() ? TMyScope::ScopePage
                                                                 : TMyScope::ScopeProject);
        }
        if (records.empty()) {
            // Clears the previous grid as well, so old values do not stay beside the message that
            // nothing was found.
            ButtonCancelClick();
            Tell(Text(9));
            return;
        }
        FMySymbols = std::move(records);
        TValueGrid grid;
        BuildGrid(grid, FMySymbols, FOptions);
        ShowGrid(std::move(grid));
        return;
    }
    FContainsHandle = false;
    const String file = FileAnswer(false, this, Text(7).section(u'|', 0, 0));
    if (file.isEmpty())
        return;
    if (!QFileInfo::exists(file)) {
        Fail(Text(22) + u'\n' + file);
        return;
    }
    TGrid table;
    try {
        TBusy busy;
        table = ReadNamedSheet(file, {Text(10)}, TCellTexts::Import);
    } catch (const Exception& e) {
        // Told, unlike a silent empty grid: the reader's cause and the file.
        Fail(Text(22) + u'\n' + file + u'\n' + e.Message());
        return;
    }
    TValueGrid grid;
    const TTableRead read = LoadGridFromTable(grid, table, FOptions);
    if (read.Result == TTableRead::DuplicateHeader)
        Tell(Format(Text(58), {read.Header}));
    // A duplicate header arrives here too, after its own message, so a table that was not read
    // completely is never shown.
    if (read.Result != TTableRead::Ok) {
        Fail(Format(Text(59), {FOptions.VarStartKeyToFindInExcel}) + u'\n' + file);
        return;
    }
    ShowGrid(std::move(grid));
}

void TPIDModuleForm::ButtonApplyClick()
{
    // Brings the edited cells back into FMySymbols, the records that ApplyRecords then writes. It
    // has to run first, or the edits would be missing.
    const TTableRead made = GridToRecords(FModel.Grid(), FOptions, FMySymbols);
    if (made.Result == TTableRead::DuplicateHeader)
        Tell(Format(Text(58), {made.Header}));
    int changes = 0;
    try {
        TBusy busy;
        changes =
            ApplyRecords(FProject, FMySymbols, FOptions,
                         FScopePage->isChecked() ? TMyScope::ScopePage : TMyScope::ScopeProject,
                         FContainsHandle);
    } catch (const Exception& e) {
        // Leaves the grid visible and still marked as modified, so the edits are not lost and can
        // be applied again.
        Fail(e.Message());
        return;
    }
    FModel.SetModified(false);
    FGridGroup->hide();
    Tell(Text(20) + u'\n' + Counted(FTexts, 23, 21, changes));
}

void TPIDModuleForm::ButtonExportToExcelClick()
{
    const TExportTables tables = BuildExportTables(FModel.Grid(), FOptions);
    // Counts the rows left out of the export because their key is empty or repeated.
    if (tables.Empty + tables.Duplicates > 0) {
        const String left =
            Format(Text(37), {QString::number(tables.Empty), QString::number(tables.Duplicates)});
        // The table's first row is its header, so fewer than two rows means that nothing is left
        // to export.
        if (tables.Table.size() < 2) {
            Tell(left + QStringLiteral("\n\n") + Text(91));
            return;
        }
        // Both No and a box closed without an answer stop the export, since neither equals true.
        if (Ask(left + QStringLiteral("\n\n") + Text(38)) != true)
            return;
    }
    if (tables.Table.size() <= 1) {
        Tell(Text(91));
        return;
    }
    const String file = FileAnswer(true, this, Text(7).section(u'|', 0, 0));
    if (file.isEmpty())
        return;
    try {
        const String written = WriteExport(file, tables, Text(10));
        // WriteExport returns the path it actually wrote; the path is shown only when it differs
        // from the chosen one.
        Tell(written == file ? Text(11) : Text(11) + u'\n' + written);
    } catch (const Exception& e) {
        Fail(Text(12) + u'\n' + e.Message());
    }
}

// Also the common way to empty the form. The records go together with the grid, because
// ButtonApplyClick would otherwise start from records that no longer belong to it.
void TPIDModuleForm::ButtonCancelClick()
{
    FGridGroup->setTitle(Text(16));
    FModel.SetGrid(TValueGrid(), FOptions);
    FMySymbols.clear();
    FGridGroup->hide();
}

bool TPIDModuleForm::AskAboutEdits()
{
    // A hidden grid has nothing to lose, so the caller may go on without a question.
    if (!FGridGroup->isVisible() || !FModel.Modified())
        return true;
    const std::optional<bool> answer = Ask(Text(39));
    // False keeps the grid: the caller skips clearing it. Yes applies the edits first, No lets
    // them go.
    if (!answer)
        return false;
    if (*answer)
        ButtonApplyClick();
    return true;
}

void TPIDModuleForm::SetSource(bool)
{
    if (AskAboutEdits())
        ButtonCancelClick();
}

void TPIDModuleForm::SetScope(bool)
{
    // The scope matters only for the project; a workbook grid stays.
    if (FFromProject->isChecked() && AskAboutEdits())
        ButtonCancelClick();
}

namespace {

// The program's list of defined symbol data fields, read and written through its preferences so
// that the running program holds the names at once.
bool PreferencesCall(const kvn::KvnPtr<kvn::IKvnApplication>& application, const String& name,
                     const QVariant& params, QVariant& result)
{
    bool handled = false;
    const kvn::KvnPtr<kvn::IKvnApplicationPreferences> preferences =
        kvn::safe::IKvnApplication(application).Get_Preferences();
    // Without this interface the call counts as not handled and the result stays untouched.
    if (const auto base = preferences.Query<kvn::IKvnBase>())
        kvn::safe::IKvnBase(base).ExecuteByName(name, params, result, handled);
    return handled;
}

} // namespace

void TPIDModuleForm::LoadDefinedFields()
{
    // Emptied first, so a program that does not answer leaves an empty table and not the previous
    // names.
    FRenameGrid->setRowCount(0);
    QVariant answer;
    if (!PreferencesCall(FApplication, QStringLiteral("GetSymbolDataFields"), {}, answer))
        return;
    // The answer may come as the automation array type or as an ordinary list; both end up as one
    // list of values.
    const QVariantList values = answer.metaType() == QMetaType::fromType<kvn::KvnArrayValue>()
                                    ? answer.value<kvn::KvnArrayValue>().Items
                                    : answer.toList();
    const TPickListFolders folders{FFolders.Home, FFolders.System};
    FRenameGrid->setRowCount(int(values.size()));
    for (int k = 0; k < values.size(); ++k) {
        const String name = values[k].toString();
        auto* old = new QTableWidgetItem(name);
        // The old name is read-only because ButtonRenameDataFieldApplyClick compares it with the
        // editable one beside it to find the renames.
        old->setFlags(old->flags() & ~Qt::ItemIsEditable);
        FRenameGrid->setItem(k, 0, old);
        FRenameGrid->setItem(k, 1, new QTableWidgetItem(name));
        const String pick = folders.Find(name);
        auto* list = new QTableWidgetItem(pick.isEmpty() ? Text(56) : pick);
        list->setFlags(list->flags() & ~Qt::ItemIsEditable);
        FRenameGrid->setItem(k, 2, list);
    }
}

void TPIDModuleForm::ButtonRenameDataFieldApplyClick()
{
    std::vector<String> oldNames, newNames;
    for (int r = 0; r < FRenameGrid->rowCount(); ++r) {
        oldNames.push_back(FRenameGrid->item(r, 0)->text());
        newNames.push_back(FRenameGrid->item(r, 1)->text());
    }
    const std::vector<TRenamingDatafields> renames = RenamesOf(oldNames, newNames);
    if (renames.empty()) {
        Tell(Text(44));
        return;
    }
    String question = Format(Text(45), {QString::number(renames.size())}) + u'\n';
    for (const auto& r : renames)
        question += u'"' + r.OldName + QStringLiteral("\" ") + Text(46) + QStringLiteral(" \"") +
                    r.NewName + QStringLiteral("\".\n");
    if (Ask(question + u'\n' + Text(47)) != true)
        return;
    const std::vector<String> files = CollectSymbolFiles(FFolders.Symbols);
    // Stops before the program's own list is changed, so without symbol files nothing is renamed
    // anywhere.
    if (files.empty()) {
        Tell(Text(9));
        return;
    }
    TRenameReport report;
    {
        TBusy busy;
        report = RenameDataFields(files, renames, {FFolders.Home, FFolders.System});
    }
    // The program's list takes the new names in its own order, also for a name no file had.
    kvn::KvnArrayValue names;
    for (const String& name : newNames)
        names.Items.append(name);
    QVariant unused;
    PreferencesCall(FApplication, QStringLiteral("SetSymbolDataFields"), QVariant::fromValue(names),
                    unused);
    // Three kinds of failure are joined into one list, which the message counts and the report
    // numbers. A failed pick list appears as its old and new file name with an arrow between them.
    std::vector<String> failures;
    for (const String& f : report.ReadFailed)
        failures.push_back(Text(54) + u'\n' + f);
    for (const String& f : report.WriteFailed)
        failures.push_back(Format(Text(40), {f}));
    for (const auto& p : report.PickListFailed)
        failures.push_back(PickListFileName(p.OldName) + QStringLiteral(" -> ") +
                           PickListFileName(p.NewName));
    const String changed = Counted(FTexts, 24, 41, int(report.Changed.size()));
    const String failed = Counted(FTexts, 25, 42, int(failures.size()));
    String message = changed;
    if (!failures.empty())
        message += u'\n' + failed;
    // Done before the question about the report, so the table shows the new state whatever the
    // answer.
    LoadDefinedFields();
    if (Ask(message + QStringLiteral("\n\n") + Text(43)) != true)
        return;
    QStringList lines{changed};
    for (size_t i = 0; i < report.Changed.size(); ++i)
        lines << QString::number(i + 1) + QStringLiteral("   ") + report.Changed[i];
    lines << String() << failed;
    for (size_t i = 0; i < failures.size(); ++i)
        lines << QString::number(i + 1) + QStringLiteral("   ") + failures[i];
    const String reportFile = FFolders.Home + QStringLiteral("ReportFromDLLModule.txt");
    QSaveFile out(reportFile);
    // QSaveFile replaces the target only on commit, so a failure on the way leaves an earlier
    // report intact.
    if (!out.open(QIODevice::WriteOnly) || out.write((lines.join(u'\n') + u'\n').toUtf8()) < 0 ||
        !out.commit()) {
        Fail(Format(Text(40), {reportFile}));
        return;
    }
    OpenInEditor(reportFile);
}

void TPIDModuleForm::BuildOrderTab(QWidget* tab)
{
    auto* layout = new QVBoxLayout(tab);
    auto* folderRow = new QHBoxLayout;
    auto* folderEdit = new QLineEdit(FFolders.Symbols, tab);
    folderEdit->setObjectName(QStringLiteral("EditCorrentFolder"));
    auto* browse = new QPushButton(QStringLiteral("..."), tab);
    browse->setObjectName(QStringLiteral("ButtonBrowseFolder"));
    folderRow->addWidget(new QLabel(Text(74), tab));
    folderRow->addWidget(folderEdit, 1);
    folderRow->addWidget(browse);
    layout->addLayout(folderRow);
    FSelected = new QLabel(tab);
    FSelected->setObjectName(QStringLiteral("LabelCurrentlySelectedSymbol"));
    new TCtrlDoubleClick(FSelected, [this] { OpenSelectedSymbolFile(); });
    layout->addWidget(FSelected);
    auto* lists = new QHBoxLayout;
    FFileList = new QListWidget(tab);
    FFileList->setObjectName(QStringLiteral("ListBoxSymbolFilesWithDF"));
    FFileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FFieldList = new QListWidget(tab);
    FFieldList->setObjectName(QStringLiteral("ListBoxDF"));
    // Mouse events of a list view arrive at its viewport, so the filter has to sit there and not
    // on the list.
    FFieldList->viewport()->installEventFilter(this);
    lists->addWidget(FFileList, 1);
    lists->addWidget(FFieldList, 1);
    auto* arrows = new QVBoxLayout;
    auto* up = new QPushButton(QStringLiteral("\u2191"), tab);
    up->setObjectName(QStringLiteral("SpeedButtonUp"));
    auto* down = new QPushButton(QStringLiteral("\u2193"), tab);
    down->setObjectName(QStringLiteral("SpeedButtonDown"));
    arrows->addWidget(up);
    arrows->addWidget(down);
    arrows->addStretch(1);
    lists->addLayout(arrows);
    layout->addLayout(lists, 1);
    auto* buttons = new QHBoxLayout;
    auto* apply = new QPushButton(Text(18), tab);
    apply->setObjectName(QStringLiteral("ButtonDFSequenceApply"));
    auto* cancel = new QPushButton(Text(17), tab);
    cancel->setObjectName(QStringLiteral("ButtonDFSequenceCancel"));
    buttons->addStretch(1);
    buttons->addWidget(apply);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // Kept together because ShowFieldList switches them as one: they are usable only while there
    // are names to move.
    FOrderButtons = {up, down, apply, cancel};
    for (QWidget* b : FOrderButtons)
        b->setEnabled(false);

    connect(browse, &QPushButton::clicked, this, [this, folderEdit] {
        // Asked before the folder dialog, since FillSymbolFiles resets the pending order.
        if (!AskAboutOrder())
            return;
        const String folder =
            QFileDialog::getExistingDirectory(this, QString(), folderEdit->text());
        if (folder.isEmpty())
            return;
        folderEdit->setText(folder);
        FillSymbolFiles(folder);
    });
    connect(FFileList, &QListWidget::itemClicked, this, [this] { SelectSymbolFiles(); });
    connect(up, &QPushButton::clicked, this, [this] { MoveField(-1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveField(1); });
    connect(apply, &QPushButton::clicked, this, [this] { ButtonDFSequenceApplyClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] {
        FOrder.Reset();
        FFileList->clearSelection();
        ShowFieldList();
    });
}

void TPIDModuleForm::FillSymbolFiles(const String& folder)
{
    TBusy busy;
    // The list holds bare file names; SelectSymbolFiles puts this folder in front of them, hence
    // the closing slash.
    FOrderFolder = WithSlash(folder);
    FOrder.Reset();
    FFileList->clear();
    for (const String& file : SymbolFilesIn(folder))
        if (HoldsSeveralDataFields(file))
            FFileList->addItem(QFileInfo(file).fileName());
    FSelected->setText(folder);
    ShowFieldList();
}

bool TPIDModuleForm::AskAboutOrder()
{
    if (!FOrder.Changed())
        return true;
    const String file = FOrder.Files().empty() ? String() : FOrder.Files().front();
    const std::optional<bool> answer = Ask(Text(77) + u'\n' + file);
    if (answer == true)
        ButtonDFSequenceApplyClick();
    // Yes and No both let the caller go on, Yes after writing the files. Only a box closed without
    // an answer holds it back.
    return answer.has_value();
}

void TPIDModuleForm::SelectSymbolFiles()
{
    // The selection stays as the user made it while a pending order is asked about.
    QStringList names;
    // Collected before the question, because answering Yes runs ButtonDFSequenceApplyClick, which
    // clears the selection.
    for (int i = 0; i < FFileList->count(); ++i)
        if (FFileList->item(i)->isSelected())
            names << FFileList->item(i)->text();
    if (!AskAboutOrder())
        return;
    std::vector<String> files;
    for (const QString& name : names)
        files.push_back(FOrderFolder + name);
    if (files.empty())
        return;
    TBusy busy;
    // Files whose fields differ in order load no names, so the list stays empty, the buttons are
    // disabled and the label shows the other text.
    const TFieldOrder::TLoad load = FOrder.Load(files);
    ShowFieldList();
    if (files.size() == 1)
        FSelected->setText(files.front());
    else
        FSelected->setText(load == TFieldOrder::Common ? Text(78) : Text(79));
}

void TPIDModuleForm::ShowFieldList()
{
    FFieldList->clear();
    for (const String& name : FOrder.Names())
        FFieldList->addItem(name);
    const bool any = FFieldList->count() > 0;
    for (QWidget* b : FOrderButtons)
        b->setEnabled(any);
    // A fresh list has no current row, but MoveField needs one.
    if (any)
        FFieldList->setCurrentRow(0);
}

void TPIDModuleForm::MoveField(int step)
{
    const int row = FFieldList->currentRow();
    if (step < 0)
        FOrder.MoveUp(row);
    else
        FOrder.MoveDown(row);
    // Worked out before ShowFieldList selects row 0 again. At the ends the selection stays: row 0
    // moved up remains 0. The list must not be empty, which the disabled buttons ensure.
    const int target = std::clamp(row + step, 0, FFieldList->count() - 1);
    ShowFieldList();
    FFieldList->setCurrentRow(target);
}

// A target of -1 means the end of the list: with three names the dropped one is then selected at
// row 2.
void TPIDModuleForm::DropField(int from, int to)
{
    if (from < 0 || from >= FFieldList->count() || from == to)
        return;
    FOrder.Drop(from, to);
    ShowFieldList();
    FFieldList->setCurrentRow(to < 0 ? FFieldList->count() - 1 : to);
}

bool TPIDModuleForm::eventFilter(QObject* watched, QEvent* event)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (FFieldList && watched == FFieldList->viewport() &&
        (press || event->type() == QEvent::MouseButtonRelease)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        // Other mouse buttons neither start nor finish a drag.
        if (mouse->button() != Qt::LeftButton)
            return QWidget::eventFilter(watched, event);
        if (press) {
            // A press on blank space gives row -1, so the release that follows moves nothing.
            FDragFrom = FFieldList->row(FFieldList->itemAt(at));
        } else {
            const int from = FDragFrom;
            // Cleared before the drop, so each press leads to one move at most. A release below
            // the last name gives row -1, which DropField takes as the end.
            FDragFrom = -1;
            // The list's own area only: a release outside it is no drop.
            if (from >= 0 && FFieldList->viewport()->rect().contains(at))
                DropField(from, FFieldList->row(FFieldList->itemAt(at)));
        }
    }
    // The events are only watched and still reach the list, which selects rows as usual.
    return QWidget::eventFilter(watched, event);
}

void TPIDModuleForm::ButtonDFSequenceApplyClick()
{
    if (FOrder.Files().empty())
        return;
    std::vector<TFieldOrder::TApplied> notes;
    {
        TBusy busy;
        // Writes each loaded file and returns one note per file, so one message can tell which
        // succeeded and which did not.
        notes = FOrder.Apply();
    }
    QStringList lines;
    for (const auto& note : notes)
        lines << (note.Ok ? Text(49) : Text(48)) + u' ' + QFileInfo(note.File).fileName();
    FFileList->clearSelection();
    // Shows what FOrder holds after the write; with its files released the list is empty and the
    // buttons are off.
    ShowFieldList();
    if (!lines.isEmpty())
        Tell(lines.join(u'\n'));
}

} // namespace datafields

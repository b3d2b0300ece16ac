/*
 * Runs the symbol browser, one dialog kept between runs that lists a folder, an alias folder, a
 * group file, the project's types or the history. A folder load shows rows from cached picture
 * names at once, while a thread queues the files it finds; each file confirms, corrects or adds a
 * row, and the completion item removes the rest. RunSteps prepares the page, runs the dialog and
 * leaves the choice in members that the functions at the end hand to the document window. Headers
 * and pictures are read when a row needs them.
 */
#include "library/gui/SymbolLibraryMenu.h"

#include "database/library/client/KvnDBDlg.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "files/FileUtils.h"
#include "files/ProjectData.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/IniHelpers.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/SymbolTypeNames.h"
#include "foundation/gui/UiHelpers.h"
#include "library/Alias.h"
#include "library/KvnFilesCache.h"
#include "library/LibraryThreads.h"
#include "library/PreviewCacheNames.h"
#include "library/gui/CachingDirsDialog.h"
#include "library/gui/GetSymbolDialog.h"
#include "library/gui/PreviewItems.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ShellTree.h"
#include "platform/ui/ShownCellText.h"
#include "symbols/LibType.h"
#include "uicore/Dialogs.h"

#include <QActionGroup>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QLocale>
#include <QLoggingCategory>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

Q_LOGGING_CATEGORY(lcBrowser, "mrl.library")

namespace {

// The single browser. Its destructor sets this back to null, so Exists() turns false and the next
// Instance() builds a new one.
TSymbolLibraryMenu* TheBrowser = nullptr;
// Options for the next run only: RunSteps copies them when it starts and sets them to zero when it
// ends.
int NextOptions = 0;
TLibPage ProcessPage = lp_Alias;
// Like the panel width below, this outlives the dialog: a browser built after Free() opens in the
// view kind used last.
TLibViewKind ProcessViewKind = vk_Icon;
int SelectPanelWidth = 150;

String Lt(Word ANumber)
{
    return GetLanguageText(ANumber);
}

String SettingsIni()
{
    return JoinPath(HomeFolder(), String::fromUtf16(UserSettingsFileName));
}

// A size outside 16 to 512 is replaced by 64, not moved to the nearest limit: 600 gives 64 and not
// 512.
int MenuSize()
{
    const int size = Defs() ? int(Defs()->SymbolMenuSize()) : 64;
    return size >= 16 && size <= 512 ? size : 64;
}

// The symbol library the browser opens in while none was chosen before: the settings' folder,
// unless that is the program folder itself (the default), whose few symbols are the drawing
// tools' own: then the library shipped beside them, its folder "Symbols".
String StartLibraryFolder()
{
    // The setting may list several folders separated by semicolons; the first one counts.
    const String Folder =
        Defs() ? Defs()->GetLibraries(lt_Symbol).section(u';', 0, 0).trimmed() : String();
    const String Shipped = QDir(ProgramFolder()).filePath(QStringLiteral("Symbols"));
    const QFileInfo Info(Folder);
    // Canonical paths are compared, so a link to the program folder is recognised as that folder.
    // When there is no "Symbols" folder, the folder of the settings is returned even if it is
    // empty.
    if ((Folder.isEmpty() ||
         Info.canonicalFilePath() == QFileInfo(ProgramFolder()).canonicalFilePath()) &&
        QFileInfo(Shipped).isDir())
        return IncludeTrailingBackslashIfNotBlank(Shipped);
    return IncludeTrailingBackslashIfNotBlank(Folder);
}

// On these two pages the rows are the files of FDir itself. Renaming, deleting, bookmarks in the
// list menu and the reload by the folder watch apply only to them.
bool IsFolderPage(TLibPage APage)
{
    return APage == lp_Folder || APage == lp_Alias;
}

// The strip under the list that offers to build the missing pictures.
class TInfoStrip : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> OnDoubleClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override
    {
        if (OnDoubleClick)
            OnDoubleClick();
    }
};

// A cell of the icon view: the picture and two lines of caption under it.
QSize IconCellSize(const QFontMetrics& AFont)
{
    // With pictures of 64 and a font height of 15 the cell is 88 wide and 104 high.
    const int size = MenuSize();
    return QSize(size + 24, size + 2 * AFont.height() + 10);
}

// A caption in at most two lines of AWidth: the first line as full as it goes (broken after a
// "_", "-", "." or blank in its second half where there is one), the rest elided in its middle.
QStringList CaptionLines(const QFontMetrics& AFont, const String& AText, int AWidth)
{
    if (AFont.horizontalAdvance(AText) <= AWidth)
        return {AText};
    // Shortens the first line until it fits; one character is kept even in a cell too narrow for
    // it.
    qsizetype cut = AText.size();
    while (cut > 1 && AFont.horizontalAdvance(AText.left(cut)) > AWidth)
        --cut;
    // Looks backwards for a break, but not into the first half, which would leave a very short
    // first line. If 10 characters of "relay_contact_set" fit, places 9 to 5 are tried and the "_"
    // at 5 gives "relay_" and "contact_set". If 12 fit, the search ends at 6 and the text is cut
    // after "relay_contac".
    for (qsizetype at = cut - 1; at >= cut / 2; --at)
        if (QStringLiteral("_-. ").contains(AText[at])) {
            cut = at + 1;
            break;
        }
    return {AText.left(cut), AFont.elidedText(AText.mid(cut), Qt::ElideMiddle, AWidth)};
}

// Previews in icon view: the cached or rendered picture, the caption under it.
class TLibIconDelegate : public TLibTipDelegate, public IShownCellText {
public:
    // The tip is asked for by row number when it is needed, so it follows the list as rows change.
    TLibIconDelegate(TSymbolLibraryMenu* AMenu, QListView* AView)
        : TLibTipDelegate(AView, [AMenu](int ARow) { return AMenu->RowTip(ARow); }), FMenu(AMenu),
          FView(AView)
    {}

    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
               const QModelIndex& AIndex) const override
    {
        const TLibraryListModel* model = FMenu->Model();
        if (AIndex.row() >= model->Count() || model->Row(AIndex.row()).IsPlaceholder())
            return; // placeholders are not drawn
        // List mode uses the standard drawing; the picture of a row is then shown beside the list
        // by ShowPreviewImage.
        if (FView->viewMode() != QListView::IconMode) {
            QStyledItemDelegate::paint(APainter, AOption, AIndex);
            return;
        }
        const bool selected = AOption.state & QStyle::State_Selected;
        const QRect r = AOption.rect;
        // May load or render the picture on the spot. Pictures are therefore made only for rows
        // that come into view, not for the whole folder.
        const QImage picture = FMenu->RowPicture(AIndex.row());
        // Centres the picture: one of 64 in a cell of 88 starts 12 from the left edge.
        const int x = r.left() + (r.width() - picture.width()) / 2;
        APainter->drawImage(x, r.top() + 2, picture);
        if (selected) {
            // A half-transparent grey over the picture marks the selection while the symbol stays
            // visible.
            APainter->fillRect(QRect(x, r.top() + 2, picture.width(), picture.height()),
                               QColor(192, 192, 192, 110));
        }
        const QRect text(r.left(), r.top() + 4 + picture.height(), r.width(),
                         r.bottom() - r.top() - 4 - picture.height());
        if (selected)
            APainter->fillRect(text, AOption.palette.highlight());
        APainter->setPen(selected ? AOption.palette.highlightedText().color()
                                  : AOption.palette.text().color());
        APainter->drawText(text, Qt::AlignHCenter | Qt::AlignTop,
                           ShownCellText(AOption, AIndex).join(u'\n'));
    }

    // The painter takes its caption from here too, so the text reported for a cell is exactly the
    // text drawn, with its line break and ellipsis. Outside icon mode the list is empty.
    QStringList ShownCellText(const QStyleOptionViewItem& AOption,
                              const QModelIndex& AIndex) const override
    {
        const TLibraryListModel* model = FMenu->Model();
        const String caption =
            AIndex.row() < model->Count() ? model->Row(AIndex.row()).Caption : String();
        if (FView->viewMode() != QListView::IconMode)
            return {};
        return CaptionLines(AOption.fontMetrics, caption, AOption.rect.width() - 2);
    }

    QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        if (FView->viewMode() != QListView::IconMode)
            return QStyledItemDelegate::sizeHint(AOption, AIndex);
        // Two pixels lower than the grid cell that SetViewKind sets from the same IconCellSize; a
        // change of the cell belongs in that function, so that both follow.
        return IconCellSize(AOption.fontMetrics) - QSize(0, 2);
    }

private:
    TSymbolLibraryMenu* FMenu;
    QListView* FView;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Lifetime

TSymbolLibraryMenu* TSymbolLibraryMenu::Instance()
{
    if (!TheBrowser)
        TheBrowser = new TSymbolLibraryMenu();
    return TheBrowser;
}

bool TSymbolLibraryMenu::Exists()
{
    return TheBrowser != nullptr;
}

// Does nothing when no browser exists; the destructor clears the pointer.
void TSymbolLibraryMenu::Free()
{
    delete TheBrowser;
}

// Has to be called before the run it is meant for, and again before each later run.
void TSymbolLibraryMenu::SetOptions(int AOptions)
{
    NextOptions = AOptions;
}

TSymbolLibraryMenu::TSymbolLibraryMenu()
    : QDialog(nullptr), FModel(new TLibraryListModel(this)),
      FQueue(std::make_unique<TLibTypeQueue>()), FProData(std::make_unique<TProjectData>())
{
    setObjectName(QStringLiteral("SymbolLibraryMenu"));
    setMinimumSize(550, 215);
    BuildWindow();
    // The page comes from the settings, and a value outside the known pages falls back to the
    // alias page. Only the number is taken over here: RunSteps fills the list, as the aliases and
    // library types are not known yet.
    int page = ReadIniInteger(SettingsIni(), QStringLiteral("LastUsed"),
                              QStringLiteral("LastModeInLibMenu"), 1);
    if (page < lp_Folder || page > lp_Project)
        page = lp_Alias;
    ProcessPage = TLibPage(page);
    FPage = ProcessPage;
    FCachedDir = ResolveCacheFolder();
    FCacheDirExists = !FCachedDir.isEmpty();
    if (Defs() && !Defs()->UseCacheForSymbols())
        TKvnFileCacheManager::ClearCache();
    // The reader is limited to title, header and name, which is what ReadItemHeader shows in the
    // columns. It is one object used for every row, so it is cleared around each file.
    FProData->SetLoadTitle(true);
    FProData->SetLoadHeader(true);
    FProData->SetLoadName(true);
    FProData->SetLoadAppdata(false);
    FProData->SetMaxData(0);
    FProData->SetMaxComment(0);
    FProData->SetCanBeZiped(false);
    // A history that cannot be read is logged and does not keep the browser from opening.
    try {
        FHistory.Load(TSymbolHistory::DefaultFileName());
    } catch (const std::exception& e) {
        qCWarning(lcBrowser, "reading the symbol history: %s", e.what());
    }
    FModel->OnNeedHeader = [this](int ARow) { ReadItemHeader(ARow); };
    OnOpenFolder = [](const String& AFolder) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(AFolder));
    };
    // F2 edits a file's name in place; the folder is listed again after the rename.
    FModel->OnRename = [this](int ARow, const String& AName) {
        // The rename runs once the event loop is reached again. RenameRow lists the folder anew
        // and so clears the rows, which must not happen while the model is still handling the
        // edit. False tells the model to keep its old text.
        QTimer::singleShot(0, this, [this, ARow, AName] { RenameRow(ARow, AName); });
        return false;
    };
}

TSymbolLibraryMenu::~TSymbolLibraryMenu()
{
    // The dialog's callbacks point to this object, so they are cut before anything else goes.
    CloseGetSymbolDialog();
    // The thread was given this object and the queue, so it must have ended before the members are
    // destroyed.
    StopLoadThread();
    StopFolderWatch();
    if (!FHistory.Save(TSymbolHistory::DefaultFileName()))
        ErrorMessageBox(Format(Lt(62900), {TSymbolHistory::DefaultFileName()}));
    // The page is stored as a number and read back by the constructor of the next browser.
    WriteIniInteger(SettingsIni(), QStringLiteral("LastUsed"), QStringLiteral("LastModeInLibMenu"),
                    FPage);
    ClearRows();
    TheBrowser = nullptr;
}

// Creates the widgets and their connections but sets no texts; those come from LoadResourceStrings
// on the first run. One model and one selection serve both list views, so the chosen row stays the
// same when the view changes.
void TSymbolLibraryMenu::BuildWindow()
{
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    auto* bars = new QHBoxLayout;
    bars->setContentsMargins(0, 0, 0, 0);
    top->addLayout(bars);
    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    auto* findBar = new QToolBar(this);
    // Desktops without an icon theme still show what each button does.
    for (QToolBar* bar : {toolBar, findBar}) {
        bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        bars->addWidget(bar);
    }
    bars->addStretch(1);

    FPageGroup = new QActionGroup(this);
    // The order must follow the values of TLibPage, because the loop turns its index into the
    // page.
    const char* pageIcons[5] = {"folder", "bookmarks", "folder-documents", "document-properties",
                                "document-open-recent"};
    for (int i = 0; i < 5; ++i) {
        FPageActions[i] =
            toolBar->addAction(QIcon::fromTheme(QLatin1String(pageIcons[i])), QString());
        FPageActions[i]->setCheckable(true);
        FPageGroup->addAction(FPageActions[i]);
        connect(FPageActions[i], &QAction::triggered, this, [this, i] {
            // The project page goes back to the first folder that was set. RunSteps hands FDir
            // back to the caller, which thus gets that folder and not the one browsed last.
            if (i == lp_Project)
                FDir = FFirstSetDir;
            SelectPage(TLibPage(i), false);
        });
    }
    toolBar->addSeparator();
    // The button ends the dialog with its own result code; OpenSymbolMenuFor tells the cases apart
    // by it.
    FNewSymbol = toolBar->addAction(QIcon::fromTheme(QStringLiteral("document-new")), QString(),
                                    this, [this] { done(lr_NewSymbol); });
    FOpenSymbol = toolBar->addAction(QIcon::fromTheme(QStringLiteral("document-edit")), QString(),
                                     this, [this] { done(lr_EditSymbol); });
    FSymbolGen = toolBar->addAction(QIcon::fromTheme(QStringLiteral("tools-wizard")), QString(),
                                    this, [this] { done(lr_SymbolGenerator); });
    FDBAction = toolBar->addAction(QIcon::fromTheme(QStringLiteral("server-database")), QString(),
                                   this, [this] { DatabaseSearch(); });
    FAcFind = findBar->addAction(QIcon::fromTheme(QStringLiteral("edit-find")), QString());
    FAcFind->setCheckable(true);
    // The drop-down of the find button chooses the column searched.
    FFieldMenu = new QMenu(this);
    FFieldMenu->setObjectName(QStringLiteral("FieldMenu"));
    // Built anew at each opening, so that captions and the check mark match the present columns.
    // Opening it also switches the search on.
    connect(FFieldMenu, &QMenu::aboutToShow, this, [this] {
        if (!FAcFind->isChecked())
            FAcFind->setChecked(true);
        FFieldMenu->clear();
        for (int i = 0; i < FModel->columnCount(); ++i) {
            QAction* column = FFieldMenu->addAction(FModel->ColumnCaption(i));
            column->setCheckable(true);
            column->setChecked(i == FindCol);
            connect(column, &QAction::triggered, this, [this, i] { SetFindColumn(i); });
        }
    });
    FAcFind->setMenu(FFieldMenu);
    FFindBox = new QLineEdit(findBar);
    FFindBox->setObjectName(QStringLiteral("FindBox"));
    FFindBox->setMaximumWidth(160);
    findBar->addWidget(FFindBox);
    FFindAgain = findBar->addAction(QIcon::fromTheme(QStringLiteral("go-down-search")), QString(),
                                    this, [this] { FindAgain(); });
    FSearchMode = findBar->addAction(QIcon::fromTheme(QStringLiteral("format-text-direction-ltr")),
                                     QString());
    FSearchMode->setCheckable(true);
    findBar->addSeparator();
    const char* viewIcons[3] = {"view-list-icons", "view-list-text", "view-list-details"};
    auto* viewGroup = new QActionGroup(this);
    for (int i = 0; i < 3; ++i) {
        FViewActions[i] =
            findBar->addAction(QIcon::fromTheme(QLatin1String(viewIcons[i])), QString());
        FViewActions[i]->setCheckable(true);
        viewGroup->addAction(FViewActions[i]);
        connect(FViewActions[i], &QAction::triggered, this, [this, i] {
            // The index is the view kind, so the icons above have to stay in the order of
            // TLibViewKind.
            SetViewKind(TLibViewKind(i));
            // The report view has more columns to show, so a folder is listed again, with the
            // position kept.
            if (i == vk_Report && IsFolderPage(FPage))
                RefreshKeepPosition();
        });
    }
    // Switching the search on repeats it with the text still in the box; with an empty box the
    // panel names the column that would be searched.
    connect(FAcFind, &QAction::toggled, this, [this](bool AOn) {
        FSearchPanel->setEnabled(AOn && FViewKind != vk_Report);
        FFindAgain->setEnabled(AOn && !FFindBox->text().isEmpty());
        if (AOn) {
            if (FFindBox->text().isEmpty())
                FSearchPanel->setText(FModel->ColumnCaption(FindCol));
            else
                Find(FFindBox->text());
            FFindBox->setFocus();
        }
    });
    // Typing switches the search on by itself. Find() changes the box only with its signals
    // blocked, so it does not come back here.
    connect(FFindBox, &QLineEdit::textChanged, this, [this](const QString& AText) {
        if (!FAcFind->isChecked())
            FAcFind->setChecked(true);
        Find(AText);
    });
    // SearchContains holds the mode; the button's check mark is set from it and not the other way
    // round.
    connect(FSearchMode, &QAction::triggered, this, [this] {
        SearchContains = !SearchContains;
        FSearchMode->setChecked(SearchContains);
        Find(FFindBox->text());
    });

    auto* body = new QSplitter(Qt::Horizontal, this);
    top->addWidget(body, 1);
    FSelectPanel = new QWidget(body);
    FSelectPanel->setObjectName(QStringLiteral("SelectPanel"));
    auto* selectLayout = new QVBoxLayout(FSelectPanel);
    selectLayout->setContentsMargins(2, 2, 2, 2);
    FSelectControl = new QStackedWidget(FSelectPanel);
    selectLayout->addWidget(FSelectControl);
    FShellTree = new TShellTree(FSelectControl);
    FShellTree->setObjectName(QStringLiteral("JamShellTree"));
    // A pattern that no ordinary file matches, which leaves a tree of folders only.
    FShellTree->SetFilter(QStringLiteral("*.__no_files__"));
    FShellTree->RootAtDesktop();
    FSelectControl->addWidget(FShellTree);
    FAliasView = new QListWidget(FSelectControl);
    FAliasView->setObjectName(QStringLiteral("AliasView"));
    FSelectControl->addWidget(FAliasView);
    FGroupTree = new TShellTree(FSelectControl);
    FGroupTree->setObjectName(QStringLiteral("GroupTree"));
    FGroupTree->SetFilter(QStringLiteral("*.psl"));
    FGroupTree->setContextMenuPolicy(Qt::CustomContextMenu);
    // A double click with Ctrl held, in whichever picker is shown, opens the picture cache folder
    // that belongs to FDir.
    for (QAbstractItemView* Picker :
         {static_cast<QAbstractItemView*>(FShellTree), static_cast<QAbstractItemView*>(FAliasView),
          static_cast<QAbstractItemView*>(FGroupTree)})
        connect(Picker, &QAbstractItemView::doubleClicked, this, [this] {
            if (QApplication::keyboardModifiers() & Qt::ControlModifier)
                OpenCacheFolder();
        });
    FSelectControl->addWidget(FGroupTree);
    connect(FGroupTree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { GroupNodeSelected(); });
    connect(FGroupTree, &QWidget::customContextMenuRequested, this,
            &TSymbolLibraryMenu::ShowGroupMenu);
    // Labels are edited in place, never the root's; a refused name is reported.
    FGroupTree->OnCanEdit = [this](const QModelIndex& AIndex) {
        return QFileInfo(FGroupTree->FullPath(AIndex)) !=
               QFileInfo(FGroupTree->RootedAtFileSystemFolder());
    };
    FGroupTree->OnRenameFailed = [](const String& APath, const String& ANewName) {
        ErrorMessageBox(Lt(2646) + QStringLiteral(": ") + APath + QStringLiteral(" -> ") +
                        ANewName);
    };
    FBookMarkBox = new QListWidget(FSelectPanel);
    FBookMarkBox->setObjectName(QStringLiteral("BookMarkBox"));
    FBookMarkBox->setMaximumHeight(120);
    FBookMarkBox->setContextMenuPolicy(Qt::CustomContextMenu);
    FBookMarkBox->hide();
    selectLayout->addWidget(FBookMarkBox);
    connect(FBookMarkBox, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* AItem) { GotoBookmark(FBookMarkBox->row(AItem)); });
    connect(FBookMarkBox, &QWidget::customContextMenuRequested, this,
            &TSymbolLibraryMenu::ShowBookmarkMenu);
    // A selection, not the current item: a view makes its first item current when it gets the
    // focus, which must not load that folder.
    connect(FShellTree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // FViewChanging is set while the code itself moves the selection; without this test each
        // such move would start a load.
        if (FViewChanging || FPage != lp_Folder || !isVisible())
            return;
        try {
            const String folder = FShellTree->SelectedFolder();
            if (folder.isEmpty() || !QFileInfo(folder).isDir())
                return;
            // The folder already shown is not loaded again; the comparison ignores case and needs
            // the trailing separator that FDir has.
            if (IncludeTrailingBackslashIfNotBlank(folder).compare(FDir, Qt::CaseInsensitive) == 0)
                return;
            SetDir(folder);
            ReloadList(false);
        } catch (const std::exception& e) {
            qCWarning(lcBrowser, "folder tree selection: %s", e.what());
        }
    });
    // The same guards as for the folder tree, as LoadAliasList and SelectPage set the current row
    // themselves. The row number is also the index in the alias list.
    connect(FAliasView, &QListWidget::currentRowChanged, this, [this](int ARow) {
        if (FViewChanging || !isVisible() || !FAliasList || ARow < 0 || ARow >= FAliasList->Count())
            return;
        SetDir(IncludeTrailingBackslashIfNotBlank(FAliasList->GetAliasRealPath(ARow)));
        ReloadList(false);
    });

    auto* middle = new QWidget(body);
    auto* middleLayout = new QVBoxLayout(middle);
    middleLayout->setContentsMargins(0, 0, 0, 0);
    middleLayout->setSpacing(0);
    FSearchPanel = new QLabel(middle);
    FSearchPanel->setObjectName(QStringLiteral("SearchPanel"));
    FSearchPanel->setContentsMargins(4, 2, 4, 2);
    middleLayout->addWidget(FSearchPanel);
    FViews = new QStackedWidget(middle);
    middleLayout->addWidget(FViews, 1);
    FIconView = new QListView(FViews);
    FIconView->setObjectName(QStringLiteral("ListView"));
    FIconView->setModel(FModel);
    FIconView->setItemDelegate(new TLibIconDelegate(this, FIconView));
    FIconView->setUniformItemSizes(true);
    FIconView->setMovement(QListView::Static);
    FIconView->setResizeMode(QListView::Adjust);
    FIconView->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts with the edit key alone, because a double click accepts the symbol.
    FIconView->setEditTriggers(QAbstractItemView::EditKeyPressed);
    FIconView->setMouseTracking(true);
    FViews->addWidget(FIconView);
    FReportView = new QTreeView(FViews);
    FReportView->setObjectName(QStringLiteral("ReportView"));
    FReportView->setModel(FModel);
    // Shares the selection of the icon view. SelectedRow() asks the icon view only and would miss
    // a choice made in the report view without this.
    FReportView->setSelectionModel(FIconView->selectionModel());
    FReportView->setRootIsDecorated(false);
    FReportView->setUniformRowHeights(true);
    FReportView->setAllColumnsShowFocus(true);
    FReportView->setSelectionBehavior(QAbstractItemView::SelectRows);
    FReportView->setEditTriggers(QAbstractItemView::EditKeyPressed);
    FReportView->header()->setSectionsClickable(true);
    FReportView->header()->setSortIndicatorShown(true);
    FViews->addWidget(FReportView);
    connect(FReportView->header(), &QHeaderView::sectionClicked, this,
            [this](int ASection) { SortByColumn(ASection); });
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(FIconView),
                                    static_cast<QAbstractItemView*>(FReportView)}) {
        // A placeholder stands for a file that has not been scanned yet and so cannot be accepted.
        connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& AIndex) {
            if (AIndex.isValid() && !FModel->Row(AIndex.row()).IsPlaceholder())
                accept();
        });
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint& APos) { ShowListMenu(view, APos); });
        // Outside the icon view, moving the mouse over a row already shows its texts and its
        // picture, without selecting it.
        connect(view, &QAbstractItemView::entered, this, [this](const QModelIndex& AIndex) {
            if (AIndex.isValid() && FViewKind != vk_Icon)
                RowSelected(AIndex.row());
        });
        // Rows of the get-symbol dialog dropped here go into the selected group.
        view->setAcceptDrops(true);
        // Drag and drop events arrive at the viewport, so that is where drops are enabled and
        // where eventFilter listens.
        view->viewport()->setAcceptDrops(true);
        view->setDropIndicatorShown(false);
        view->viewport()->installEventFilter(this);
    }
    // Covers moves by keyboard and mouse alike. SelectRow calls RowSelected itself, since this
    // signal stays away when the row is already the current one.
    connect(FIconView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& ACurrent) {
                if (ACurrent.isValid())
                    RowSelected(ACurrent.row());
            });
    auto* strip = new TInfoStrip(middle);
    // The strip builds the pictures of the folder shown when it is clicked, so FDir is read at
    // that time.
    strip->OnDoubleClick = [this] { RunCachingDialog(FDir); };
    FInfoStrip = strip;
    FInfoStrip->setObjectName(QStringLiteral("PanelClickForStartCaching"));
    FInfoStrip->setAutoFillBackground(true);
    QPalette info = FInfoStrip->palette();
    info.setColor(QPalette::Window, QApplication::palette().color(QPalette::ToolTipBase));
    FInfoStrip->setPalette(info);
    FInfoStrip->hide();
    middleLayout->addWidget(FInfoStrip);

    auto* right = new QWidget(body);
    auto* rightLayout = new QVBoxLayout(right);
    FOKBtn = new QPushButton(right);
    FOKBtn->setDefault(true);
    connect(FOKBtn, &QPushButton::clicked, this, &QDialog::accept);
    FCancelBtn = new QPushButton(right);
    connect(FCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    rightLayout->addWidget(FOKBtn);
    rightLayout->addWidget(FCancelBtn);
    FViewImage = new QLabel(right);
    FViewImage->setObjectName(QStringLiteral("ViewImage"));
    FViewImage->setFixedSize(66, 66);
    FViewImage->setFrameShape(QFrame::Box);
    FViewImage->setAlignment(Qt::AlignCenter);
    rightLayout->addWidget(FViewImage);
    FLabel1 = new QLabel(right);
    FLabel1->setWordWrap(true);
    rightLayout->addWidget(FLabel1);
    rightLayout->addStretch(1);
    FButtonBuildCache = new QPushButton(right);
    connect(FButtonBuildCache, &QPushButton::clicked, this, [this] { RunCachingDialog(String()); });
    rightLayout->addWidget(FButtonBuildCache);
    body->setStretchFactor(1, 1);
    // The left panel opens as wide as it was when a run last ended.
    body->setSizes({SelectPanelWidth, 420, 100});

    FStatusBar = new QStatusBar(this);
    FStatusBar->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        FStatus[i] = new QLabel(FStatusBar);
        FStatusBar->addWidget(FStatus[i], i == 2 ? 1 : 0);
    }
    top->addWidget(FStatusBar);

    FTimer = new QTimer(this);
    FTimer->setSingleShot(true);
    // The folder watch starts ten seconds after a list was loaded. Stopping the timer in the
    // meantime means it does not start at all.
    FTimer->setInterval(10000);
    connect(FTimer, &QTimer::timeout, this, &TSymbolLibraryMenu::StartFolderWatch);
    resize(1180, 600);
}

// The database action is left out on purpose for LoadResourceStrings, which derives each text from
// the tip: that action's tip also carries the table name, set anew at each run.
QList<QAction*> TSymbolLibraryMenu::toolBarActions() const
{
    QList<QAction*> actions(std::begin(FPageActions), std::end(FPageActions));
    actions << FNewSymbol << FOpenSymbol << FSymbolGen << FAcFind << FFindAgain << FSearchMode;
    for (QAction* view : FViewActions)
        actions << view;
    return actions;
}

void TSymbolLibraryMenu::LoadResourceStrings()
{
    FOKBtn->setText(Lt(119));
    FCancelBtn->setText(Lt(56));
    FViewActions[vk_Icon]->setToolTip(Lt(1861));
    FViewActions[vk_List]->setToolTip(Lt(1862));
    FViewActions[vk_Report]->setToolTip(Lt(1863));
    FOpenSymbol->setToolTip(Lt(108));
    FNewSymbol->setToolTip(Lt(109));
    FSymbolGen->setToolTip(Lt(2563));
    FPageActions[lp_Project]->setToolTip(Lt(111));
    FPageActions[lp_Alias]->setToolTip(Lt(113));
    FPageActions[lp_Group]->setToolTip(Lt(2564));
    FPageActions[lp_Folder]->setToolTip(Lt(112));
    FPageActions[lp_History]->setToolTip(Lt(820));
    FAcFind->setToolTip(Lt(1892) + QStringLiteral(" (Ctrl F)"));
    FFindAgain->setToolTip(Lt(1894) + QStringLiteral(" (F3)"));
    FSearchMode->setToolTip(Lt(1895) + QStringLiteral(" (F4)"));
    FButtonBuildCache->setText(Lt(4279));
    FDBAction->setText(Lt(252));
    // Runs after all tips are set. The text is the tip without its key, so "Find (Ctrl F)" becomes
    // "Find".
    for (QAction* action : toolBarActions())
        action->setText(action->toolTip().section(QStringLiteral(" ("), 0, 0));
    FModel->SetColumnCaptions({Lt(114), Lt(115), Lt(116), Lt(117), Lt(118), Lt(120), Lt(121)});
    // Setting the captions alone does not redraw the header; this signal makes the report view
    // read them again.
    emit FModel->headerDataChanged(Qt::Horizontal, 0, FModel->columnCount() - 1);
    // Widths for a scale of 1, rounded after scaling: 110 at 1.25 is 137.5 and becomes 138.
    const int widths[7] = {110, 200, 50, 70, 60, 125, 200};
    for (int i = 0; i < FModel->columnCount(); ++i)
        FReportView->setColumnWidth(i, int(widths[i] * ScreenScaleFactor() + 0.5));
}

// ---------------------------------------------------------------------------------------------
// Runs

int TSymbolLibraryMenu::ExecuteSymbolLibraryMenu(String& AFileName, TAlias* AAliasList,
                                                 TLibTypes* ALibTypes, int ASpecialOptions,
                                                 TDocPage* APage, bool AInSymbolDesign,
                                                 bool ADatabaseAvailable)
{
    // A value other than zero hides the buttons for a new symbol, editing and the generator during
    // this run.
    FSpecialOptions = ASpecialOptions;
    FPrepareOnly = false;
    return RunSteps(AFileName, AAliasList, ALibTypes, APage, AInSymbolDesign, ADatabaseAvailable);
}

// Goes through the same steps without showing the dialog: aliases, texts and folder are set, while
// SelectPage returns at once, so no list is loaded. The result is 2, as for a cancelled run.
// FPrepareOnly has to be reset afterwards, or later page changes would do nothing.
int TSymbolLibraryMenu::PrepareSymbolLibraryMenu(String& AFileName, TAlias* AAliasList,
                                                 TLibTypes* ALibTypes, TDocPage* APage,
                                                 bool AInSymbolDesign, bool ADatabaseAvailable)
{
    FSpecialOptions = 0;
    FPrepareOnly = true;
    const int result =
        RunSteps(AFileName, AAliasList, ALibTypes, APage, AInSymbolDesign, ADatabaseAvailable);
    FPrepareOnly = false;
    return result;
}

// The steps build on each other: the folder must be set before the page is chosen, and the page
// filled before the buttons are enabled by the row count. AFileName brings in a file or a folder
// and takes back the folder browsed last; the chosen symbol itself is left in FFileName.
int TSymbolLibraryMenu::RunSteps(String& AFileName, TAlias* AAliasList, TLibTypes* ALibTypes,
                                 TDocPage* APage, bool AInSymbolDesign, bool ADatabaseAvailable)
{
    FOptions = NextOptions;
    const bool useCache = Defs() && Defs()->UseCacheForSymbols();
    // 1. The incoming name is preselected; its folder is where the run starts.
    String incoming = AFileName.trimmed();
    String folder = incoming;
    // A file is split into name and folder: "/lib/relay.sym" preselects "relay.sym" and starts in
    // "/lib/". A folder, or nothing, leaves no preselection.
    if (!incoming.isEmpty() && !QFileInfo(incoming).isDir()) {
        FPreselect = GetFileNamePart(2, incoming);
        folder = GetFileNamePart(4, incoming);
    } else {
        FPreselect.clear();
    }
    folder = IncludeTrailingBackslashIfNotBlank(folder);
    int result = 2; // cancelled
    if (useCache && !folder.isEmpty())
        TKvnFileCacheManager::AddDirectoryAsync(folder, QStringLiteral("SYM"));
    // 2. First run.
    if (FLastLanguageUsed.isEmpty()) {
        // The last language is stored at the end of each run, so it is blank only before the first
        // one. Texts and aliases are loaded here and not in the constructor, as the alias list
        // comes with the call.
        LoadAliasList(AAliasList);
        LoadResourceStrings();
        if (folder.isEmpty())
            folder = StartLibraryFolder();
        SetViewKind(ProcessViewKind);
        FDirViewChanged = false;
    }
    // 3.
    if (FAliasView->count() == 0)
        LoadAliasList(AAliasList);
    FFindBox->setEnabled(true);
    FFindAgain->setEnabled(false);
    FindCol = 0;
    // Headers count as unread again, so a search in title, name or type reads those still missing.
    FAllLoaded = false;
    FFileName.clear();
    FSymbolType1 = st_Normal;
    FSymbolType2 = st_None;
    // Kept for the project page; the list belongs to the caller.
    FLibTypes = ALibTypes;
    // 4.
    const bool folderChanged = !folder.isEmpty() && folder.compare(FDir, Qt::CaseInsensitive) != 0;
    // On the first run the stored language is blank, so this holds and the folder is set and
    // listed.
    const bool languageChanged = GetLanguageCode() != FLastLanguageUsed;
    if (folderChanged || languageChanged) {
        SetDir(folder);
        // The folder is going to be listed anyway, which settles any change noted while the dialog
        // was hidden.
        ChangedOnIdle = false;
    }
    // 5. The page by the options.
    const bool projectOnly = (FOptions & lo_ProjectOnly) && !(FOptions & lo_NoProject);
    // When both bits are set they cancel each other, and the run is treated like one with neither.
    const bool noProject = (FOptions & lo_NoProject) && !(FOptions & lo_ProjectOnly);
    if (projectOnly) {
        // The project page is forced for this run only; step 10 returns to the page remembered
        // here.
        FRememberedPage = FPage;
        SelectPage(lp_Project, true);
    } else if (noProject) {
        FRememberedPage = FPage;
        const TLibPage page = FAliasList && FAliasList->Count() > 0 ? lp_Alias : lp_Folder;
        // Nothing is listed again when the page, folder and language are those of the last run and
        // its list still stands.
        if (page != FPage || FDirViewChanged || folderChanged || languageChanged)
            SelectPage(page, true);
    } else if (FPage == lp_Project) {
        // The project's types come with the call and may differ from the last run, so this page is
        // filled anew at each run.
        SelectPage(lp_Project, true);
    } else if (folderChanged || FDirViewChanged || languageChanged) {
        SelectPage(FPage, true);
    } else if (ChangedOnIdle && IsFolderPage(FPage)) {
        // The watch noted a change while the dialog was hidden. IdleWatch must be cleared first,
        // because RefreshKeepPosition only makes a note as long as it is set.
        IdleWatch = false;
        RefreshKeepPosition();
    }
    // 6. Buttons.
    FPageActions[lp_Folder]->setEnabled(!(FOptions & lo_ProjectOnly));
    FPageActions[lp_History]->setEnabled(!(FOptions & lo_ProjectOnly));
    FPageActions[lp_Alias]->setEnabled(FAliasList && FAliasList->Count() > 0 &&
                                       !(FOptions & lo_ProjectOnly));
    FPageActions[lp_Project]->setEnabled(!(FOptions & lo_NoProject));
    FNewSymbol->setEnabled(!(FOptions & lo_NoEditing));
    UpdateButtons();
    FDBAction->setEnabled(ADatabaseAvailable && !AInSymbolDesign && !(FOptions & lo_NoEditing));
    // The tip names the database table and is set at each run, as the table may have changed.
    FDBAction->setToolTip(Lt(252) + QStringLiteral(": ") +
                          GetFileNamePart(0, kvndbdlg::GetDBTableName()));
    for (QAction* action : {FNewSymbol, FOpenSymbol, FSymbolGen})
        action->setVisible(FSpecialOptions == 0);
    // 7.
    FFromDB = false;
    FDefIndex = 0;
    if (FPrepareOnly) {
        // Emptied so that the first folder of the following run becomes the new first folder.
        FFirstSetDir.clear();
        StopLoadThread();
        result = 2;
    } else {
        TDialogRequest request;
        request.Kind = TDialogKind::Form;
        request.FormClass = QStringLiteral("TSymbolLibraryMenu");
        request.Form = this;
        request.Caption = windowTitle();
        request.Text = request.FormClass;
        result = RunDialog(request);
    }
    // 8.
    if (FSelectPanel->width() > 0)
        SelectPanelWidth = FSelectPanel->width();
    // 9. Results.
    const int row = SelectedRow();
    // A symbol taken from the database goes before the selected row. The results are filled in
    // whatever way the dialog ended, because editing a symbol needs the name as well; callers have
    // to look at the returned code first.
    if (FFromDB) {
        FFileName = kvndbdlg::GetSymbolValExpanded();
        FLocalLoad = false;
        FHistory.Add(FFileName);
    } else if (row >= 0 && !FPrepareOnly) {
        const TLibRow& chosen = FModel->Row(row);
        // On the project page the symbol is one the project already holds, so the caller is told
        // to load it from there. Such a symbol does not enter the history of files.
        FLocalLoad = FPage == lp_Project;
        FFileName = RowFileName(row);
        if (FPage != lp_Project)
            FHistory.Add(FFileName);
        if (chosen.SubItems.size() >= 3) {
            // The type cell packs both types into one number, the first in the upper 16 bits and
            // the second in the lower 16. 0x00030005 gives 3 and 5; 0x0003FFFF gives 3 and, as the
            // lower half is -1, no second type.
            const qint32 packed = qint32(chosen.SubNumber(si_Type));
            FSymbolType1 = TSymbolType((quint32(packed) >> 16) & 0xFF);
            const qint16 second = qint16(packed & 0xFFFF);
            FSymbolType2 = second < 0 ? st_None : TSymbolType(second & 0xFF);
        } else {
            FSymbolType1 = TSymbolType(0);
            FSymbolType2 = TSymbolType(0);
        }
        // The number behind the name cell tells which definition the file is read with;
        // OpenSymbolMenuFor loads the type differently when it is not zero.
        FDefIndex = Integer(chosen.SubNumber(si_Name));
    }
    // 10.
    AFileName = FDir;
    // The page goes back to the remembered one, but the rows are still those of the project.
    // FDirViewChanged makes the next run select and list the page again.
    if (projectOnly) {
        FPage = FRememberedPage;
        ProcessPage = FPage;
        FDirViewChanged = true;
    } else {
        FDirViewChanged = false;
    }
    NextOptions = 0;
    FLastLanguageUsed = GetLanguageCode();
    // A prepared run has loaded no list, so the next real one must.
    if (FPrepareOnly)
        FDirViewChanged = true;
    Q_UNUSED(APage);
    return result;
}

// Depends on the number of rows, so it is called after every change of the list. Placeholders
// count as rows too.
void TSymbolLibraryMenu::UpdateButtons()
{
    const bool canEdit = FSpecialOptions == 0 && FModel->Count() > 0 && !(FOptions & lo_NoEditing);
    FOpenSymbol->setEnabled(canEdit);
    FAcFind->setEnabled(FModel->Count() > 0);
}

// Only sets the folder and the title; the caller has to load the list. The trailing separator is
// kept, because file names are formed as FDir followed by the caption.
void TSymbolLibraryMenu::SetDir(const String& AFolder)
{
    const String folder = IncludeTrailingBackslashIfNotBlank(AFolder);
    if (FFirstSetDir.isEmpty())
        FFirstSetDir = folder;
    FDir = folder;
    setWindowTitle(Format(Lt(107), {folder}));
}

void TSymbolLibraryMenu::showEvent(QShowEvent* AEvent)
{
    FStopSaving = false;
    // Asked for again at each show, as the cache folder may have been changed or removed since.
    FCachedDir = ResolveCacheFolder();
    FCacheDirExists = !FCachedDir.isEmpty();
    // An empty list, or one whose load was broken off, must not be taken for complete. Clearing
    // FLastFDir makes the load below run although the folder is the same.
    if (FModel->Count() == 0 || FInterruptedByUser) {
        if (FInterruptedByUser)
            ClearRows();
        FLastFDir.clear();
        FInterruptedByUser = false;
    }
    // Comes before the loads below: from here on a change reported by the watch refreshes the list
    // instead of just being noted.
    IdleWatch = false;
    if (FPage == lp_Folder) {
        if (!QFileInfo(FDir).isDir())
            FDir.clear();
        // Selecting the folder in the tree must not be taken for a user's choice, which would load
        // it.
        FViewChanging = true;
        FShellTree->SetSelectedFolder(WithoutTrailingSeparator(FDir));
        FViewChanging = false;
        if (FLastFDir.isEmpty() && !FDir.isEmpty())
            ReloadList(false);
    } else if (IsFolderPage(FPage) && FLastFDir.isEmpty()) {
        ReloadList(false);
    }
    // The view style of the settings decides at each show, limited to the three kinds, so 7 would
    // give the report view.
    if (Defs())
        SetViewKind(TLibViewKind(std::clamp(int(Defs()->LibMenuViewStyle()), 0, 2)));
    QDialog::showEvent(AEvent);
}

void TSymbolLibraryMenu::hideEvent(QHideEvent* AEvent)
{
    // While hidden, changes in the folder are only noted; RunSteps makes up for them at the next
    // run.
    IdleWatch = true;
    QDialog::hideEvent(AEvent);
}

// Every end of the dialog passes through here: OK, Cancel and the tool buttons with their own
// codes. The rows stay in the model, as RunSteps reads the chosen one after the dialog has ended.
void TSymbolLibraryMenu::done(int AResult)
{
    CloseGetSymbolDialog();
    // With caching on only the current folder is released; with it off the whole cache goes.
    if (Defs() && Defs()->UseCacheForSymbols())
        TKvnFileCacheManager::ClearCurrentFolder();
    else
        TKvnFileCacheManager::ClearCache();
    if (Defs() && Defs()->LibMenuViewStyle() != FViewKind)
        Defs()->SetLibMenuViewStyle(FViewKind);
    // A list closed half loaded is marked as interrupted, and its folder forgotten. The next show
    // then clears the rows and loads them again.
    if (Loading()) {
        FLastFDir.clear();
        StopLoadThread();
        FInterruptedByUser = true;
    }
    QDialog::done(AResult);
}

// ---------------------------------------------------------------------------------------------
// Pages

void TSymbolLibraryMenu::LoadAliasList(TAlias* AAliasList)
{
    FAliasList = AAliasList;
    // Filling the box changes its current row several times; the flag keeps these changes from
    // loading folders.
    FViewChanging = true;
    FAliasView->clear();
    if (FAliasList && FAliasList->Count() > 0) {
        FPageActions[lp_Alias]->setEnabled(true);
        const bool useAlias = Defs() && Defs()->UseAlias();
        for (int i = 0; i < FAliasList->Count(); ++i) {
            String path = FAliasList->GetAliasRealPath(i);
            // The name shown is the last part of the path, which would be empty behind a
            // separator: "/lib/iec/" is shown as "iec".
            while (path.endsWith(u'/') || path.endsWith(u'\\'))
                path.chop(1);
            FAliasView->addItem(useAlias ? FAliasList->GetAliasName(i) : GetFileNamePart(2, path));
        }
        FAliasView->setCurrentRow(0);
    } else {
        FPageActions[lp_Alias]->setEnabled(false);
        // The alias page cannot be used without aliases, so the folder page takes its place.
        if (FPage == lp_Alias)
            FPage = lp_Folder;
    }
    FViewChanging = false;
}

// Expects AFolder with its trailing separator, as FDir has it; case is ignored. The result -1
// leaves the alias list without a current row.
int TSymbolLibraryMenu::FindAliasIndex(const String& AFolder) const
{
    if (!FAliasList)
        return -1;
    for (int i = 0; i < FAliasList->Count(); ++i)
        if (IncludeTrailingBackslashIfNotBlank(FAliasList->GetAliasRealPath(i))
                .compare(AFolder, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Switches the picker on the left and fills the list for the page. AForce lists a folder page even
// when nothing seems to have changed.
void TSymbolLibraryMenu::SelectPage(TLibPage APage, bool AForce)
{
    if (FPrepareOnly)
        return;
    // Keeps the pickers' handlers quiet until the page is set up. RowPicture also returns an empty
    // image in the meantime, so no picture is rendered for rows about to be replaced.
    FViewChanging = true;
    StopFolderWatch();
    const TLibPage old = FPage;
    FPage = APage;
    ProcessPage = APage;
    FSelectPanel->setVisible(APage != lp_Project && APage != lp_History);
    // Only rows that are files of FDir can be renamed in place.
    FModel->Renaming = IsFolderPage(APage);
    if (APage == lp_Project)
        setWindowTitle(Format(Lt(107), {Lt(123)}));
    else if (APage == lp_History)
        setWindowTitle(Format(Lt(107), {Lt(820)}));
    else
        setWindowTitle(Format(Lt(107), {FDir}));
    // Setting the check mark does not emit triggered, so the button does not call this method
    // again.
    FPageActions[APage]->setChecked(true);
    // These pages have put their own rows into the shared model, so a folder page has to list its
    // files again after them.
    const bool fromList = old == lp_Group || old == lp_Project || old == lp_History;
    switch (APage) {
    case lp_Folder: {
        FSelectControl->setCurrentWidget(FShellTree);
        const String selected = IncludeTrailingBackslashIfNotBlank(FShellTree->SelectedFolder());
        if (AForce ||
            (fromList && (selected.isEmpty() || selected.compare(FDir, Qt::CaseInsensitive) == 0)))
            ReloadList(false);
        if (isVisible()) {
            if (!QFileInfo(FDir).isDir())
                FDir.clear();
            try {
                const QSignalBlocker blocker(FShellTree->selectionModel());
                FShellTree->SetSelectedFolder(WithoutTrailingSeparator(FDir));
            } catch (const std::exception& e) {
                qCWarning(lcBrowser, "folder tree selection: %s", e.what());
            }
        }
        break;
    }
    case lp_Alias:
        FSelectControl->setCurrentWidget(FAliasView);
        if (AForce || fromList)
            ReloadList(false);
        // No row is current when FDir is not the folder of an alias. FViewChanging is still set,
        // so this loads nothing.
        FAliasView->setCurrentRow(FindAliasIndex(FDir));
        break;
    case lp_Group:
        FSelectControl->setCurrentWidget(FGroupTree);
        RootGroupTree();
        // The group shown last is opened again as long as its file still exists.
        if (FGroupFile.isEmpty() || !QFileInfo::exists(FGroupFile)) {
            ClearGroupList();
        } else {
            LoadGroupList(FGroupFile);
        }
        FInfoStrip->hide();
        break;
    case lp_Project:
        LoadProjectList();
        FInfoStrip->hide();
        break;
    case lp_History:
        LoadHistoryList();
        FInfoStrip->hide();
        break;
    }
    // Must be reset before the preview below, which would otherwise get an empty picture from
    // RowPicture.
    FViewChanging = false;
    FIconView->viewport()->update();
    // The row selected while the page was switched gets its preview now.
    ShowPreviewImage(SelectedRow());
}

// The watch is stopped for the load and armed again afterwards. Without AKeepPosition nothing is
// loaded when the folder is the one listed last; callers that want it again clear FLastFDir first.
void TSymbolLibraryMenu::ReloadList(bool AKeepPosition)
{
    ChangedOnIdle = false;
    StopFolderWatch();
    if (AKeepPosition)
        RefreshKeepPosition();
    else
        LoadFolderList();
    ArmFolderWatch();
}

void TSymbolLibraryMenu::RefreshKeepPosition()
{
    // The dialog is hidden: the change is noted, and RunSteps refreshes the list when the dialog
    // is used again.
    if (IdleWatch) {
        ChangedOnIdle = true;
        return;
    }
    // Selection and scroll positions are read before the load, which clears the rows.
    const int selected = SelectedRow();
    const QPoint origin(FIconView->horizontalScrollBar()->value(),
                        FIconView->verticalScrollBar()->value());
    const int reportOrigin = FReportView->verticalScrollBar()->value();
    // The folder has not changed, so without this the load would return at once.
    FLastFDir.clear();
    LoadFolderList();
    // The rows arrive later; the position is restored once the load has finished.
    QMetaObject::Connection* once = new QMetaObject::Connection;
    *once = connect(this, &TSymbolLibraryMenu::FolderLoaded, this,
                    [this, selected, origin, reportOrigin, once] {
                        // Serves one load only: the connection removes itself at the first signal
                        // and frees the memory that holds it.
                        disconnect(*once);
                        delete once;
                        if (FViewKind == vk_Report) {
                            FReportView->verticalScrollBar()->setValue(reportOrigin);
                        } else {
                            FIconView->horizontalScrollBar()->setValue(origin.x());
                            if (FViewKind == vk_Icon)
                                FIconView->verticalScrollBar()->setValue(origin.y());
                        }
                        // The row is restored by its number, and left alone if the list has become
                        // shorter than that. FolderLoaded is sent after the load has made its own
                        // selection, so this one prevails.
                        if (selected >= 0 && selected < FModel->Count())
                            SelectRow(selected);
                    });
}

// FDeleteStrings holds the upper-case name of each row in row order and therefore has to be
// emptied together with the model.
void TSymbolLibraryMenu::ClearRows()
{
    if (FViewImage)
        FViewImage->clear();
    FModel->Clear();
    FDeleteStrings.clear();
}

void TSymbolLibraryMenu::StopLoadThread()
{
    if (!FLoadThread)
        return;
    // Asks the thread to end and waits for it, so that nothing more arrives in the queue or calls
    // back once this returns.
    FLoadThread->Terminate();
    FLoadThread->WaitFor();
    // Any form of ending other than "2" marks the list as incomplete, so the next show loads it
    // again.
    if (FLoadThread->ClosureForm() != QStringLiteral("2"))
        FInterruptedByUser = true;
    FLoadThread.reset();
}

bool TSymbolLibraryMenu::Loading() const
{
    return FLoadThread && !FLoadThread->Finished();
}

// Shows something at once and leaves the checking to a thread: rows from the picture cache if
// there is one, else empty placeholders. HandleQueueItem then works through the files as the scan
// reports them.
void TSymbolLibraryMenu::LoadFolderList()
{
    FFileCounter = 0;
    // The folder is already listed. To load it again, a caller has to clear FLastFDir before
    // calling.
    if (!FDir.isEmpty() && FDir == FLastFDir)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FDeleteStrings.clear();
    // No picture is written to the cache while the rows are being replaced.
    FStopSaving = true;
    // The old scan has to be over before the rows go, as its items refer to positions in the old
    // list. The flag it may have set is cleared right after.
    StopLoadThread();
    FInterruptedByUser = false;
    ClearRows();
    // The cache folder is created if need be; when that fails, the run goes on without a picture
    // cache.
    FCacheDirExists = !FCachedDir.isEmpty() && QDir().mkpath(FCachedDir);
    if (!FDir.trimmed().isEmpty())
        FLastFDir = FDir;
    if (Defs() && Defs()->UseCacheForSymbols() && !FDir.isEmpty())
        TKvnFileCacheManager::AddDirectoryAsync(FDir, QStringLiteral("SYM"));
    FAllLoaded = false;
    for (QLabel* label : FStatus)
        label->clear();
    // All rows lie in FDir, so the column with the folder would say the same in each.
    FModel->SetFolderColumn(false);
    LoadBookmarks();
    // At once from the picture cache; the scan confirms or corrects the rows.
    const String cacheFolder =
        FCacheDirExists ? JoinPath(FCachedDir, CacheFolderName(FDir)) : String();
    // The names of the cached pictures hold the file name, date and size of their symbols. That is
    // enough to build the rows without touching the symbol files.
    if (!cacheFolder.isEmpty() && QDir(cacheFolder).exists()) {
        FLabel1->setText(Lt(4121));
        const QFileInfoList pictures =
            QDir(cacheFolder).entryInfoList({QStringLiteral("*.BMP")}, QDir::Files);
        for (const QFileInfo& picture : pictures) {
            TDecodedPicture decoded;
            if (!DecodeCachedName(picture.fileName(), decoded))
                continue;
            TDateTime moment = 0;
            // A picture whose name yields no valid date cannot be matched to a file and is
            // deleted.
            if (!TryFileDateToDateTime(decoded.DosTime, moment)) {
                QFile::remove(picture.filePath());
                continue;
            }
            TLibRow row;
            row.Caption = decoded.FileName;
            row.SetSub(si_Title, String());
            row.SetSub(si_Name, String(), 0);
            row.SetSub(si_Type, String());
            row.SetSub(si_Size, LibSizeText(decoded.Size), decoded.Size);
            row.SetSub(si_Date, LibDateText(decoded.DosTime), Integer(decoded.DosTime));
            // On this page the path cell holds the cached picture, not the symbol's folder.
            // RemoveUnconfirmedRows deletes that picture when the symbol no longer exists.
            row.SetSub(si_Path, picture.filePath());
            FModel->Append(std::move(row));
            // One entry for each row, in the same order: HandleQueueItem finds the row of a file
            // by its place in this list.
            FDeleteStrings.push_back(decoded.FileName.toUpper());
        }
    } else {
        // Without cached names the list starts with empty rows, each with an empty entry in the
        // name index; the scan fills them by position.
        FModel->AppendPlaceholders(ItemToAdd);
        FDeleteStrings.resize(size_t(ItemToAdd));
    }
    if (!FDir.isEmpty()) {
        const String symExt = Defs() ? Defs()->SymExt() : String();
        const String symFilter = Defs() ? Defs()->SymFilter() : String();
        FLoadThread = std::make_unique<TLibTypeDirLoadThread>(this, FQueue.get(), symExt, symFilter,
                                                              QStringLiteral("SYM"), FDir);
        // Remembered to tell the threads apart: an end reported by a thread that has since been
        // replaced is ignored.
        TLibTypeDirLoadThread* thread = FLoadThread.get();
        FLoadThread->OnItem = [this] { HandleQueueItem(); };
        FLoadThread->OnFinished = [this, thread] {
            if (FLoadThread.get() == thread)
                FolderLoadFinished();
        };
        FLoadThread->Start();
    }
    FStopSaving = false;
    FLabel1->setText(Lt(4121));
    UpdateButtons();
    // A row from the cache can be selected now; a placeholder has nothing to show, and
    // FolderLoadFinished selects a row later.
    if (FModel->Count() > 0 && SelectedRow() < 0 && !FModel->Row(0).IsPlaceholder())
        SelectRow(0);
    QApplication::restoreOverrideCursor();
}

// Handles one entry of the queue per call. A file is either confirmed, when name, size and date
// agree with its row, or written into a row as new; the completion entry ends the scan.
void TSymbolLibraryMenu::HandleQueueItem()
{
    // The folder has been changed but not loaded yet, so this entry belongs to the old one.
    if (FDir != FLastFDir)
        return;
    TTransferesClass item;
    if (!FQueue->TakeFirst(item))
        return;
    if (item.IsCompletion()) {
        if (FModel->Count() > 0) {
            // The scan is through: rows that no file has confirmed are removed before the sort.
            // The sort must come last, as entries are placed by position up to this point.
            if (IsFolderPage(FPage))
                RemoveUnconfirmedRows();
            ResetSortToCaption();
            // The sort moved the selected row: the status bar shows its new position.
            if (const int selected = SelectedRow(); selected >= 0)
                RowSelected(selected);
        }
        FFileCounter = FModel->Count();
        return;
    }
    const int position = int(item.ItemIndex);
    // Rows are added in blocks: with 40 rows, position 40 is the 41st file, so another block of
    // placeholders is appended, with as many entries in the name index.
    if (FModel->Count() < position + 1) {
        FModel->AppendPlaceholders(ItemToAdd);
        FDeleteStrings.resize(FDeleteStrings.size() + size_t(ItemToAdd));
    }
    const String key = item.StrName.toUpper();
    int at = -1;
    // A file already listed, from the cache or from an earlier entry, is found by its upper-case
    // name wherever it stands.
    for (size_t i = 0; i < FDeleteStrings.size(); ++i)
        if (FDeleteStrings[i] == key) {
            at = int(i);
            break;
        }
    if (at < 0) {
        // An unknown file goes to its position in the scan. If another file holds that row, an
        // empty row is inserted in front so that it is not overwritten; a placeholder is simply
        // filled, and past the end a row is appended.
        at = std::min(position, FModel->Count());
        if (at < FModel->Count() && !FModel->Row(at).IsPlaceholder()) {
            FModel->Insert(at, TLibRow());
            FDeleteStrings.insert(
                FDeleteStrings.begin() + std::min(size_t(at), FDeleteStrings.size()), String());
        } else if (at == FModel->Count()) {
            FModel->Append(TLibRow());
        }
    }
    TLibRow& row = FModel->Row(at);
    // Nothing has changed since the picture was cached, so the row and its picture stay and are
    // only marked as confirmed.
    if (row.Caption.compare(item.StrName, Qt::CaseInsensitive) == 0 &&
        row.SubNumber(si_Size) == item.StrSize && row.SubNumber(si_Date) == item.ATime) {
        row.Confirmed = true;
        // The file system's spelling: a name from the cache may differ in case.
        if (row.Caption != item.StrName) {
            row.Caption = item.StrName;
            FModel->RowChanged(at);
        }
        ++FFileCounter;
        return;
    }
    // The same file with another date or size. The old picture is found through the old values, so
    // it has to be deleted before the cells are cleared.
    if (!row.SubItems.empty() && row.Caption.compare(item.StrName, Qt::CaseInsensitive) == 0)
        DeleteCachedPicture(row, row.Caption); // its picture is of the old date and size
    row.SubItems.clear();
    // The file has changed, so its header may be read once more.
    row.HeaderTried = false;
    row.SetSub(si_Title, String());
    // The sign is dropped and counting starts at zero: 1 gives definition 0, and both 2 and -2
    // give 1.
    row.SetSub(si_Name, String(), std::abs(item.AIndex) - 1);
    row.SetSub(si_Type, String());
    row.SetSub(si_Size, LibSizeText(item.StrSize), item.StrSize);
    row.SetSub(si_Date, LibDateText(item.ATime), item.ATime);
    row.Confirmed = true;
    row.Caption = item.StrName;
    // The index may be shorter than the list after an appended row; it is extended before the
    // entry is written.
    if (FDeleteStrings.size() <= size_t(at))
        FDeleteStrings.resize(size_t(at) + 1);
    FDeleteStrings[size_t(at)] = key;
    // Preview and picture belong to the old content; the next paint makes new ones.
    row.Preview.reset();
    row.Picture = QImage();
    row.Image = item.AIndex;
    ++FFileCounter;
    FModel->RowChanged(at);
}

namespace {

// A renamed file's new name, or empty when the answer names none: "\:?*" give nothing (as
// ever); "/" and ".." would leave the folder, so AOutside is set for a message.
String SymbolRenameTarget(const String& AAnswer, bool& AOutside)
{
    AOutside = false;
    // One such character anywhere refuses the whole name, without a message.
    for (const QChar C : QStringLiteral("\\:?*"))
        if (AAnswer.contains(C))
            return {};
    String Name = AAnswer.trimmed();
    if (Name.contains(u'/') || Name.contains(QStringLiteral(".."))) {
        AOutside = true;
        return {};
    }
    if (Name.isEmpty())
        return {};
    // "relay" becomes "relay.SYM", while "relay.sym" keeps its own spelling.
    if (!Name.endsWith(QStringLiteral(".SYM"), Qt::CaseInsensitive))
        Name += QStringLiteral(".SYM");
    return Name;
}

} // namespace

// Called from the event loop after an edit in place, when the list may have changed, so row and
// page are checked again. False means that nothing was renamed.
bool TSymbolLibraryMenu::RenameRow(int ARow, const String& ANewName)
{
    if (!IsFolderPage(FPage) || ARow < 0 || ARow >= FModel->Count() ||
        FModel->Row(ARow).IsPlaceholder())
        return false;
    const String Caption = FModel->Row(ARow).Caption;
    bool Outside = false;
    const String Name = SymbolRenameTarget(ANewName, Outside);
    if (Outside) {
        ErrorMessageBox(Format(Lt(65400), {ANewName}));
        return false;
    }
    // A name that differs only in case counts as unchanged.
    if (Name.isEmpty() || Name.compare(Caption, Qt::CaseInsensitive) == 0)
        return false;
    const QDir Folder(FDir);
    const String Target = Folder.absoluteFilePath(Name);
    // The target must stay in the browser's folder whatever the name held.
    if (QFileInfo(Target).absolutePath() !=
        QFileInfo(Folder.absolutePath() + u'/').absolutePath()) {
        ErrorMessageBox(Format(Lt(65400), {ANewName}));
        return false;
    }
    // QFile::rename does not replace an existing file; a name already taken therefore ends in the
    // message.
    if (!QFile::rename(Folder.absoluteFilePath(Caption), Target)) {
        ErrorMessageBox(Lt(2646) + QStringLiteral(": ") + FDir + Caption + QStringLiteral(" -> ") +
                        Name);
        return false;
    }
    // The picture's name is formed from the old caption and the row's date and size, so this has
    // to come before the reload clears the row.
    DeleteCachedPicture(FModel->Row(ARow), Caption);
    AfterFileChange();
    return true;
}

// Asks first and then moves the file to the recycle bin, so it can be brought back. An index out
// of range, such as -1 for no selection, is refused.
bool TSymbolLibraryMenu::DeleteRow(int ARow)
{
    if (!IsFolderPage(FPage) || ARow < 0 || ARow >= FModel->Count() ||
        FModel->Row(ARow).IsPlaceholder())
        return false;
    const TLibRow& Row = FModel->Row(ARow);
    const String File = FDir + Row.Caption;
    if (AskYesNo(ProgramTitle(), Format(Lt(125), {File}), mtConfirmation, true) != 1)
        return false;
    if (!MoveFileToRecycleBin(QDir(FDir).absoluteFilePath(Row.Caption))) {
        ErrorMessageBox(Format(Lt(65401), {File}));
        return false;
    }
    // Row refers into the model; it is used here for the last time, before the reload removes it.
    DeleteCachedPicture(Row, Row.Caption);
    AfterFileChange();
    return true;
}

namespace {

// Bookmarks are kept in the symbol folder itself, so they go with the library and not with the
// user.
const QString BookmarkFile = QStringLiteral("bookmark.ini");
const QString BookmarkSection = QStringLiteral("BookMarks");

// The key is the part before the first "=" when it stands at the second place or later, else
// the whole entry; the text likewise after it.
String BookmarkKey(const String& AEntry)
{
    // "relay.sym=Main relay" has the key "relay.sym". A "=" in first place does not count, so "=x"
    // is its own key.
    const int At = AEntry.indexOf(u'=');
    return At >= 1 ? AEntry.left(At) : AEntry;
}

String BookmarkText(const String& AEntry)
{
    const int At = AEntry.indexOf(u'=');
    return At >= 1 ? AEntry.mid(At + 1) : AEntry;
}

// An entry shows its description and holds its whole line.
String EntryOf(const QListWidgetItem* AItem)
{
    return AItem->data(Qt::UserRole).toString();
}

// Sets both the stored line and the text shown. Changing only one of them would separate the
// bookmark from its description.
void SetEntry(QListWidgetItem* AItem, const String& AEntry)
{
    AItem->setData(Qt::UserRole, AEntry);
    AItem->setText(BookmarkText(AEntry));
}

void AddEntry(QListWidget* ABox, const String& AEntry)
{
    // Creating the item with the box as its parent appends it, and the box then owns it.
    SetEntry(new QListWidgetItem(ABox), AEntry);
}

} // namespace

// Fills the bookmark box for FDir. The box is hidden when there are no entries, and
// FBookmarksWritable is worked out for the methods that change them.
void TSymbolLibraryMenu::LoadBookmarks()
{
    FBookMarkBox->clear();
    const QString File = QDir(FDir).filePath(BookmarkFile);
    const QFileInfo Info(File);
    QStringList Entries;
    if (!FDir.isEmpty() && Info.exists()) {
        try {
            TIniFile Ini(File);
            const String Code = GetLanguageCode();
            for (const String& Section :
                 {BookmarkSection + u'_' + Code, BookmarkSection + u'_' + Code.toLower(),
                  BookmarkSection}) {
                // The first section that exists is used and the others are not mixed in. For the
                // language "DE" the order is BookMarks_DE, BookMarks_de, BookMarks.
                if (!Ini.SectionExists(Section))
                    continue;
                TStringList Values;
                Ini.ReadSectionValues(Section, &Values);
                for (int i = 0; i < Values.Count(); ++i)
                    Entries << Values.Strings(i);
                break;
            }
        } catch (const Exception& e) {
            qCWarning(lcBrowser, "reading %s: %s", qPrintable(File), qPrintable(e.Message()));
        }
        FBookmarksWritable = Info.isWritable();
    } else {
        // There is no file yet, so what counts is whether one could be created in the folder.
        FBookmarksWritable = !FDir.isEmpty() && QFileInfo(FDir).isWritable();
    }
    // Sorted by the description shown and not by the file name; entries with equal descriptions
    // stay in the order of the file.
    std::stable_sort(Entries.begin(), Entries.end(), [](const String& A, const String& B) {
        return BookmarkText(A).toLower().localeAwareCompare(BookmarkText(B).toLower()) < 0;
    });
    for (const String& Entry : Entries)
        AddEntry(FBookMarkBox, Entry);
    FBookMarkBox->setVisible(!Entries.isEmpty());
}

// A blank text deletes the entry, which is how DeleteBookmark uses it. A failure is reported here,
// so callers just stop.
bool TSymbolLibraryMenu::WriteBookmark(const String& AKey, const String& AText)
{
    const QString File = QDir(FDir).filePath(BookmarkFile);
    try {
        TIniFile Ini(File);
        if (AText.trimmed().isEmpty())
            Ini.DeleteKey(BookmarkSection, AKey);
        else
            Ini.WriteString(BookmarkSection, AKey, AText);
        return true;
    } catch (const Exception&) {
        ErrorMessageBox(Format(Lt(62900), {File}));
        return false;
    }
}

bool TSymbolLibraryMenu::AddBookmark(int ARow)
{
    if (!FBookmarksWritable || ARow < 0 || ARow >= FModel->Count() ||
        FModel->Row(ARow).IsPlaceholder())
        return false;
    const String Caption = FModel->Row(ARow).Caption;
    // Each symbol has one bookmark: a second one for the same name opens the existing text for
    // editing.
    for (int i = 0; i < FBookMarkBox->count(); ++i)
        if (BookmarkKey(EntryOf(FBookMarkBox->item(i))).compare(Caption, Qt::CaseInsensitive) == 0)
            return EditBookmark(i);
    String Text;
    if (!InputText(Lt(1953), Lt(1957), false, Text, false) || Text.trimmed().isEmpty())
        return false;
    // The file is written first; the box gets the entry only when that worked, so it shows nothing
    // that was not saved.
    if (!WriteBookmark(Caption, Text))
        return false;
    AddEntry(FBookMarkBox, Caption + u'=' + Text);
    FBookMarkBox->setVisible(true);
    return true;
}

bool TSymbolLibraryMenu::EditBookmark(int AEntry)
{
    if (!FBookmarksWritable || AEntry < 0 || AEntry >= FBookMarkBox->count())
        return false;
    QListWidgetItem* Item = FBookMarkBox->item(AEntry);
    // The key stays the file name; only the description can be changed.
    const String Key = BookmarkKey(EntryOf(Item));
    String Text = BookmarkText(EntryOf(Item));
    if (!InputText(Lt(1954), Lt(1957), true, Text, false) || Text.trimmed().isEmpty())
        return false;
    if (!WriteBookmark(Key, Text))
        return false;
    SetEntry(Item, Key + u'=' + Text);
    return true;
}

bool TSymbolLibraryMenu::DeleteBookmark(int AEntry)
{
    if (!FBookmarksWritable || AEntry < 0 || AEntry >= FBookMarkBox->count())
        return false;
    const String Entry = EntryOf(FBookMarkBox->item(AEntry));
    if (AskYesNo(ProgramTitle(), Format(Lt(1958), {BookmarkText(Entry)}), mtConfirmation, true) !=
        1)
        return false;
    // The empty text makes WriteBookmark delete the key.
    if (!WriteBookmark(BookmarkKey(Entry), String()))
        return false;
    // takeItem hands the item over to the caller, who has to delete it.
    delete FBookMarkBox->takeItem(AEntry);
    FBookMarkBox->setVisible(FBookMarkBox->count() > 0);
    return true;
}

bool TSymbolLibraryMenu::GotoBookmark(int AEntry)
{
    if (AEntry < 0 || AEntry >= FBookMarkBox->count() || FModel->Count() == 0)
        return false;
    const String Entry = EntryOf(FBookMarkBox->item(AEntry));
    const String Key = BookmarkKey(Entry);
    // The list goes back to ascending captions before the symbol is looked up, as the sort changes
    // the row numbers.
    if (FColumnToSort != 0 || !FSortInc)
        ResetSortToCaption();
    for (int i = 0; i < FModel->Count(); ++i) {
        if (FModel->Row(i).Caption.compare(Key, Qt::CaseInsensitive) != 0)
            continue;
        SelectRow(i);
        const QModelIndex Index = FModel->index(i, 0);
        // Both views are scrolled, including the hidden one, so the symbol is also in sight after
        // a change of view.
        FIconView->scrollTo(Index, QAbstractItemView::PositionAtTop);
        FReportView->scrollTo(Index, QAbstractItemView::PositionAtTop);
        return true;
    }
    // The bookmark names a symbol that the folder does not list; it is reported and the bookmark
    // stays.
    ErrorMessageBox(Format(Lt(1959), {Key, BookmarkText(Entry)}));
    return false;
}

void TSymbolLibraryMenu::ShowBookmarkMenu(const QPoint& APos)
{
    QListWidgetItem* Item = FBookMarkBox->itemAt(APos);
    if (!FBookmarksWritable || !Item)
        return;
    const int Entry = FBookMarkBox->row(Item);
    QMenu Menu(this);
    QAction* Edit = Menu.addAction(Lt(65405));
    QAction* Delete = Menu.addAction(Lt(65403));
    // The result is null when the menu is closed without a choice, and neither branch below then
    // runs.
    QAction* Chosen = Menu.exec(FBookMarkBox->viewport()->mapToGlobal(APos));
    if (Chosen == Edit)
        EditBookmark(Entry);
    else if (Chosen == Delete)
        DeleteBookmark(Entry);
}

namespace {

const QString GroupsKey = QStringLiteral("SymbolGroupsPath");

// Kept in the user's settings, so the group tree opens at the same folder the next time.
String GroupsRoot()
{
    return ReadIniString(SettingsIni(), QStringLiteral("LastUsed"), GroupsKey, String());
}

// A name for a new folder or group: nothing of ":\\/*?<>\"|".
bool ValidGroupName(const String& AName)
{
    for (const QChar C : QStringLiteral(":\\/*?<>\"|"))
        if (AName.contains(C))
            return false;
    return true;
}

} // namespace

void TSymbolLibraryMenu::RootGroupTree()
{
    // A folder that is not set, or that the tree does not accept, leaves the whole desktop as the
    // root.
    const String Root = GroupsRoot();
    if (Root.isEmpty() || !FGroupTree->SetRootedAtFileSystemFolder(Root))
        FGroupTree->RootAtDesktop();
}

// A folder in the tree empties the list, and a group file fills it. The title shows the folder in
// both cases, for a group the one its file lies in.
void TSymbolLibraryMenu::GroupNodeSelected()
{
    if (FViewChanging || FPage != lp_Group)
        return;
    const String Node = FGroupTree->SelectedFolder();
    const QFileInfo Info(Node);
    if (Node.isEmpty())
        return;
    if (Info.isDir()) {
        setWindowTitle(Format(Lt(107), {IncludeTrailingBackslashIfNotBlank(Node)}));
        ClearGroupList();
        return;
    }
    setWindowTitle(Format(Lt(107), {IncludeTrailingBackslashIfNotBlank(Info.absolutePath())}));
    LoadGroupList(Node);
}

// When the tree can select the file, its selection signal loads the list; the direct call is for a
// file outside the tree.
void TSymbolLibraryMenu::SelectGroupFile(const String& AGroupFile)
{
    if (!FGroupTree->SetSelectedFolder(AGroupFile))
        LoadGroupList(AGroupFile);
}

void TSymbolLibraryMenu::ClearGroupList()
{
    FGroupFile.clear();
    ClearRows();
    for (QLabel* label : FStatus)
        label->clear();
    // The list no longer holds the folder's listing: the folder page lists it again.
    FLastFDir.clear();
    UpdateButtons();
}

// A group is a text file with one symbol per line, whose folders may differ. The rows are
// therefore built from the lines and carry their own folder in the path cell.
void TSymbolLibraryMenu::LoadGroupList(const String& AGroupFile)
{
    // Neither a pending refresh nor a running scan may write into the rows of the group.
    StopFolderWatch();
    StopLoadThread();
    FAllLoaded = false;
    FGroupFile = AGroupFile;
    ClearRows();
    for (QLabel* label : FStatus)
        label->clear();
    FModel->SetFolderColumn(true);
    QStringList Lines;
    // A new group is a file without content, which is not an error, so it is not read at all.
    if (QFileInfo(AGroupFile).size() > 0 && !ReadTextLines(AGroupFile, Lines))
        qCWarning(lcBrowser, "reading the group %s", qPrintable(AGroupFile));
    for (const String& Line : Lines) {
        if (Line.trimmed().isEmpty())
            continue;
        // Lines may hold an alias in place of the folder; it is resolved to find the file.
        const String Name =
            FAliasList ? FAliasList->SetPathInFileName(Line.trimmed()) : Line.trimmed();
        const QFileInfo Info(Name);
        if (!Info.exists() || Info.isDir())
            continue; // stays in the group file
        TLibRow Row;
        Row.Caption = Info.fileName();
        Row.SetSub(si_Title, String());
        Row.SetSub(si_Name, String(), 0);
        Row.SetSub(si_Type, String());
        Row.SetSub(si_Size, String(), 0);
        const Integer Time = DosFileTime(Info);
        Row.SetSub(si_Date, LibDateText(Time), Time);
        // RowFileName joins this folder and the caption on this page, so the trailing separator is
        // needed.
        Row.SetSub(si_Path, IncludeTrailingBackslashIfNotBlank(GetFileNamePart(4, Name)));
        FModel->Append(std::move(Row));
    }
    if (FModel->Count() > 0) {
        ResetSortToCaption();
        SelectRow(0);
    }
    FLastFDir.clear();
    UpdateButtons();
}

// Returns false when no group is open, the file cannot be read, or the symbol is already in it.
bool TSymbolLibraryMenu::AddSymbolToGroup(const String& AFileName)
{
    if (FGroupFile.isEmpty() || AFileName.trimmed().isEmpty())
        return false;
    QStringList Lines;
    // Stops here, because writing after a failed read would replace the group with this one
    // symbol.
    if (QFileInfo(FGroupFile).size() > 0 && !ReadTextLines(FGroupFile, Lines))
        return false;
    // The alias form is stored, so the group still works when the library moves and the alias is
    // adapted. The test for duplicates covers both forms, as older lines may hold the full path.
    const String AliasForm = FAliasList ? FAliasList->SetAliasInFileName(AFileName) : AFileName;
    for (const String& Line : Lines)
        if (Line.compare(AliasForm, Qt::CaseInsensitive) == 0 ||
            Line.compare(AFileName, Qt::CaseInsensitive) == 0)
            return false;
    // Empty lines at the end are dropped so that the new symbol follows directly after the last
    // one.
    while (!Lines.isEmpty() && Lines.back().isEmpty())
        Lines.removeLast();
    Lines << AliasForm;
    return RewriteGroup(Lines);
}

// Takes the line out of the group; the symbol file itself is not touched.
bool TSymbolLibraryMenu::RemoveFromGroup(int ARow)
{
    if (FGroupFile.isEmpty() || ARow < 0 || ARow >= FModel->Count())
        return false;
    const String Full = RowFileName(ARow);
    if (AskYesNo(ProgramTitle(), Format(Lt(2573), {Full}), mtConfirmation, true) != 1)
        return false;
    QStringList Lines;
    if (!ReadTextLines(FGroupFile, Lines))
        return false;
    int At = -1;
    // The full path is looked for first and the alias form only if that fails. At most one line is
    // removed.
    for (int i = 0; i < Lines.size() && At < 0; ++i)
        if (Lines[i].compare(Full, Qt::CaseInsensitive) == 0)
            At = i;
    const String AliasForm = FAliasList ? FAliasList->SetAliasInFileName(Full) : Full;
    for (int i = 0; i < Lines.size() && At < 0; ++i)
        if (Lines[i].compare(AliasForm, Qt::CaseInsensitive) == 0)
            At = i;
    if (At < 0)
        return false;
    Lines.removeAt(At);
    return RewriteGroup(Lines);
}

// Writes the whole file and reads it back, so the list always shows what the file holds. The rows
// are new afterwards, and earlier row numbers no longer apply.
bool TSymbolLibraryMenu::RewriteGroup(const QStringList& ALines)
{
    if (!WriteUtf16Lines(FGroupFile, ALines)) {
        ErrorMessageBox(Format(Lt(62900), {FGroupFile}));
        return false;
    }
    LoadGroupList(FGroupFile);
    return true;
}

// Creates a folder or, with AGroup, an empty group file inside the selected folder, and selects
// it. With a group file selected there is no folder to put it in, and the method returns false.
bool TSymbolLibraryMenu::AddGroupFolder(bool AGroup)
{
    const String Folder = FGroupTree->SelectedFolder();
    if (Folder.isEmpty() || !QFileInfo(Folder).isDir())
        return false;
    String Name;
    // The title is a menu text, from which the "&" of its access key is removed.
    if (!InputText(Lt(AGroup ? 65407 : 65406).remove(u'&'), Lt(AGroup ? 2570 : 2567), false, Name,
                   false) ||
        Name.trimmed().isEmpty())
        return false;
    Name = Name.trimmed();
    if (!ValidGroupName(Name)) {
        ErrorMessageBox(Lt(AGroup ? 2571 : 2568) + QStringLiteral(": :\\/*?<>\"|"));
        return false;
    }
    const String Path = QDir(Folder).filePath(AGroup ? Name + QStringLiteral(".psl") : Name);
    // An existing folder or group is selected in the tree and not overwritten, which opening the
    // file for writing would do.
    if (QFileInfo::exists(Path)) {
        ErrorMessageBox(Format(Lt(1137), {Path}));
        FGroupTree->SetSelectedFolder(Path);
        return false;
    }
    bool Made = false;
    if (AGroup) {
        // Opening the file for writing creates it, and an empty file is already a valid group.
        QFile File(Path);
        Made = File.open(QIODevice::WriteOnly);
    } else {
        Made = QDir().mkdir(Path);
    }
    if (!Made) {
        ErrorMessageBox(Lt(2569) + QStringLiteral(": ") + Path);
        return false;
    }
    // The tree has to read the folder again before the new node can be selected.
    FGroupTree->FullRefresh();
    FGroupTree->SetSelectedFolder(Path);
    return true;
}

namespace {

void StoreGroupsRoot(const String& AFolder)
{
    WriteIniString(SettingsIni(), QStringLiteral("LastUsed"), GroupsKey, AFolder);
}

} // namespace

void TSymbolLibraryMenu::GroupsFromHere()
{
    const String Node = FGroupTree->SelectedFolder();
    if (Node.isEmpty() || !QFileInfo(Node).isDir())
        return;
    // The choice is stored before the tree takes it, and RootGroupTree uses it whenever the group
    // page is opened.
    StoreGroupsRoot(Node);
    if (!FGroupTree->SetRootedAtFileSystemFolder(Node))
        FGroupTree->RootAtDesktop();
}

void TSymbolLibraryMenu::GroupsUp()
{
    const String Root = WithoutTrailingSeparator(FGroupTree->RootedAtFileSystemFolder());
    const int Last = Root.lastIndexOf(u'/');
    // "/lib/groups" goes up to "/lib". From "/lib" the last separator stands at 0, so the stored
    // root is emptied and the desktop becomes the root.
    if (Root.isEmpty() || Last <= 0) {
        StoreGroupsRoot(String());
        FGroupTree->RootAtDesktop();
        return;
    }
    String Parent = Root.left(Last);
    if (!QFileInfo(Parent).isDir())
        Parent.clear();
    StoreGroupsRoot(Parent);
    if (Parent.isEmpty() || !FGroupTree->SetRootedAtFileSystemFolder(Parent))
        FGroupTree->RootAtDesktop();
}

// The root of the tree cannot be deleted. A folder goes to the recycle bin with all that is in it,
// after a question naming it.
bool TSymbolLibraryMenu::DeleteGroupNode()
{
    const String Node = FGroupTree->SelectedFolder();
    const String Root = FGroupTree->RootedAtFileSystemFolder();
    if (Node.isEmpty() || QFileInfo(Node) == QFileInfo(Root))
        return false;
    if (AskYesNo(ProgramTitle(), Format(Lt(125), {Node}), mtConfirmation, true) != 1)
        return false;
    if (!MoveFileToRecycleBin(Node)) {
        ErrorMessageBox(Format(Lt(65401), {Node}));
        return false;
    }
    // The deleted group was the one on show, so its rows go as well and nothing more can be added
    // to it.
    if (Node.compare(FGroupFile, Qt::CaseInsensitive) == 0) {
        FGroupFile.clear();
        ClearRows();
    }
    FGroupTree->FullRefresh();
    return true;
}

void TSymbolLibraryMenu::ShowGroupMenu(const QPoint& APos)
{
    const String Node = FGroupTree->SelectedFolder();
    const bool Folder = !Node.isEmpty() && QFileInfo(Node).isDir();
    const bool NotRoot =
        !Node.isEmpty() && QFileInfo(Node) != QFileInfo(FGroupTree->RootedAtFileSystemFolder());
    QMenu Menu(this);
    QAction* FromHere = Menu.addAction(Lt(65410));
    QAction* Up = Menu.addAction(Lt(65411));
    Menu.addSeparator();
    QAction* AddFolder = Menu.addAction(Lt(65406));
    QAction* AddGroup = Menu.addAction(Lt(65407));
    QAction* Rename = Menu.addAction(Lt(65402));
    QAction* Delete = Menu.addAction(Lt(65403));
    // The entries follow the node: new folders and groups need a folder, renaming and deleting
    // need any node but the root, and a new root needs a folder that is not the root already.
    FromHere->setEnabled(Folder && NotRoot);
    AddFolder->setEnabled(Folder);
    AddGroup->setEnabled(Folder);
    Rename->setEnabled(NotRoot);
    Delete->setEnabled(NotRoot);
    QAction* Chosen = Menu.exec(FGroupTree->viewport()->mapToGlobal(APos));
    if (Chosen == FromHere)
        GroupsFromHere();
    else if (Chosen == Up)
        GroupsUp();
    else if (Chosen == AddFolder || Chosen == AddGroup)
        AddGroupFolder(Chosen == AddGroup);
    else if (Chosen == Rename)
        FGroupTree->InvokeRename();
    else if (Chosen == Delete)
        DeleteGroupNode();
}

// Lists the folder again after the browser itself renamed or deleted a file. A watch still waiting
// to start is cancelled, as the change is being shown now.
void TSymbolLibraryMenu::AfterFileChange()
{
    if (FTimer->isActive())
        FTimer->stop();
    FLastFDir.clear();
    RefreshKeepPosition();
}

void TSymbolLibraryMenu::OpenAddSymbolsDialog()
{
    // One such dialog at a time, and only with a group open that can take the symbols.
    if (FSymbolDialog || FGroupFile.isEmpty())
        return;
    FSymbolDialog =
        TGetSymbolDialog::ShowGetSymbolDialog(FSymbDialogDir.isEmpty() ? FDir : FSymbDialogDir);
    // Each symbol chosen there is written to the group at once; the dialog stays open for more.
    FSymbolDialog->SetOnGetSymbol([this](const String& AFile) { AddSymbolToGroup(AFile); });
    FSymbolDialog->SetOnMenuClose([this](TGetSymbolDialog* ADialog) {
        // The folder is remembered for the next time, and the pointer cleared so that the menu
        // offers the dialog again.
        FSymbDialogDir = ADialog->Dir();
        FSymbolDialog = nullptr;
    });
}

// Returns the folder with the pictures of FDir, or an empty text when there is none. The title
// shows the path too, until the next change of folder or page sets it anew.
String TSymbolLibraryMenu::OpenCacheFolder()
{
    if (FDir.isEmpty() || FCachedDir.isEmpty())
        return {};
    const String Folder = JoinPath(FCachedDir, CacheFolderName(FDir));
    if (!QFileInfo(Folder).isDir())
        return {};
    setWindowTitle(windowTitle() + QStringLiteral("    = ") + Folder);
    if (OnOpenFolder)
        OnOpenFolder(Folder);
    return Folder;
}

void TSymbolLibraryMenu::CloseGetSymbolDialog()
{
    // The pointer and both callbacks are cleared before the dialog closes, so that closing it does
    // not call back into a browser that may be on its way out.
    if (TGetSymbolDialog* Dialog = FSymbolDialog) {
        FSymbolDialog = nullptr;
        Dialog->SetOnGetSymbol({});
        Dialog->SetOnMenuClose({});
        Dialog->close();
    }
}

void TSymbolLibraryMenu::ShowListMenu(QAbstractItemView* AView, const QPoint& APos)
{
    const QModelIndex Index = AView->indexAt(APos);
    if (FPage == lp_Group) {
        if (FGroupFile.isEmpty())
            return;
        QMenu Menu(this);
        QAction* Add = Menu.addAction(Lt(65408));
        Add->setEnabled(!FSymbolDialog);
        // Offered on a row only, so Remove may be null. A dismissed menu gives null as well, hence
        // the extra test of Chosen below.
        QAction* Remove = Index.isValid() ? Menu.addAction(Lt(65409)) : nullptr;
        QAction* Chosen = Menu.exec(AView->viewport()->mapToGlobal(APos));
        if (Chosen == Add)
            OpenAddSymbolsDialog();
        else if (Chosen && Chosen == Remove)
            RemoveFromGroup(Index.row());
        return;
    }
    if (!Index.isValid() || !IsFolderPage(FPage) || FModel->Row(Index.row()).IsPlaceholder())
        return;
    // The row clicked becomes the selected one, so that the preview matches what the menu acts on.
    SelectRow(Index.row());
    QMenu Menu(this);
    QAction* Rename = Menu.addAction(Lt(65402));
    // The shortcuts are set to be shown in the menu. While it is closed, the view handles the edit
    // key and keyPressEvent the delete key.
    Rename->setShortcut(Qt::Key_F2);
    QAction* Delete = Menu.addAction(Lt(65403));
    Delete->setShortcut(QKeySequence::Delete);
    Menu.addSeparator();
    QAction* Bookmark = Menu.addAction(Lt(65404));
    Bookmark->setEnabled(FBookmarksWritable);
    QAction* Chosen = Menu.exec(AView->viewport()->mapToGlobal(APos));
    if (Chosen == Rename)
        AView->edit(FModel->index(Index.row(), 0));
    else if (Chosen == Delete)
        DeleteRow(Index.row());
    else if (Chosen == Bookmark)
        AddBookmark(Index.row());
}

// Finds the picture through the row's date and size, so it must be called while the row still
// holds the old values.
void TSymbolLibraryMenu::DeleteCachedPicture(const TLibRow& ARow, const String& AOldName)
{
    if (!FCacheDirExists)
        return;
    QFile::remove(EncodeDecodeName(FCachedDir, FDir + AOldName, Integer(ARow.SubNumber(si_Date)),
                                   ARow.SubNumber(si_Size), false));
}

void TSymbolLibraryMenu::RemoveUnconfirmedRows()
{
    FLabel1->clear();
    // After an interrupted scan a row without confirmation may still have its file, so nothing is
    // removed.
    if (!FInterruptedByUser) {
        // Runs backwards, as each removal moves the later rows up. Placeholders left over are
        // unconfirmed as well and go here too.
        for (int i = FModel->Count() - 1; i >= 0; --i) {
            const TLibRow& row = FModel->Row(i);
            if (row.Confirmed)
                continue;
            // The row came from the cache but its symbol file is gone, so the picture is deleted
            // with it.
            if (row.SubItems.size() >= 6 && !row.Sub(si_Path).isEmpty())
                QFile::remove(row.Sub(si_Path));
            FModel->Remove(i);
            if (size_t(i) < FDeleteStrings.size())
                FDeleteStrings.erase(FDeleteStrings.begin() + i);
        }
    }
    if (FModel->Count() == 0)
        FStatus[0]->clear();
    else
        SelectRow(0);
}

// Sorts by name in ascending order and rebuilds the name index. Without the rebuild
// HandleQueueItem would match files to the wrong rows.
void TSymbolLibraryMenu::ResetSortToCaption()
{
    FColumnToSort = 0;
    FSortInc = true;
    FReportView->header()->setSortIndicator(0, Qt::AscendingOrder);
    FModel->SortBy(0, true);
    // The name index follows the rows.
    FDeleteStrings.assign(size_t(FModel->Count()), String());
    for (int i = 0; i < FModel->Count(); ++i)
        FDeleteStrings[size_t(i)] = FModel->Row(i).Caption.toUpper();
}

// The cache folder is looked up before the dialog, as it may have changed, and the strip is judged
// anew afterwards: it stays visible while the number of cached pictures differs from the number of
// rows.
void TSymbolLibraryMenu::RunCachingDialog(const String& AFolder)
{
    FCachedDir = ResolveCacheFolder();
    FCacheDirExists = !FCachedDir.isEmpty();
    ShowCachingDialog(this, AFolder, FCachedDir);
    if (FPage == lp_Project || FPage == lp_History || !FCacheDirExists)
        return;
    const int cached = CountCachedPreviews(JoinPath(FCachedDir, CacheFolderName(FDir)));
    FInfoStrip->setVisible(cached != FModel->Count());
    // Pictures made by the dialog are taken at the next paint.
    for (int i = 0; i < FModel->Count(); ++i)
        if (!FModel->Row(i).Preview)
            FModel->Row(i).Picture = QImage();
    FIconView->viewport()->update();
}

// Called when the scan thread has ended. The strip offers to build pictures only after a complete
// scan, since the row count of an interrupted one says nothing about the folder.
void TSymbolLibraryMenu::FolderLoadFinished()
{
    FInterruptedByUser = FLoadThread && FLoadThread->ClosureForm() == QStringLiteral("1");
    const int cached =
        FCacheDirExists ? CountCachedPreviews(JoinPath(FCachedDir, CacheFolderName(FDir))) : 0;
    if (!FInterruptedByUser && FModel->Count() > 0 && FModel->Count() != cached) {
        FInfoStrip->setText(Lt(4225));
        FInfoStrip->show();
    } else {
        FInfoStrip->hide();
        FInfoStrip->clear();
    }
    // The preselected name is used once and then cleared, so that a later refresh does not jump
    // back to it. It must match the caption exactly, case included; if it is not found, the first
    // row is selected.
    if (!FPreselect.isEmpty()) {
        int found = -1;
        for (int i = 0; i < FModel->Count(); ++i)
            if (FModel->Row(i).Caption == FPreselect) {
                found = i;
                break;
            }
        FPreselect.clear();
        if (found >= 0)
            SelectRow(found);
        else if (FModel->Count() > 0)
            SelectRow(0);
    } else if (FModel->Count() > 0 && SelectedRow() < 0) {
        SelectRow(0);
    }
    FLabel1->clear();
    UpdateButtons();
    // Sent last: RefreshKeepPosition waits for it to restore the earlier row over the selection
    // made here.
    emit FolderLoaded();
}

// Lists the types loaded in the project. They are in memory, so all columns are filled at once and
// no scan is needed; without a project the list is empty.
void TSymbolLibraryMenu::LoadProjectList()
{
    StopFolderWatch();
    StopLoadThread();
    ClearRows();
    for (QLabel* label : FStatus)
        label->clear();
    FModel->SetFolderColumn(true);
    if (FLibTypes) {
        for (int i = 0; i < FLibTypes->Count(); ++i) {
            TGdrLibType* type = FLibTypes->LibType(i);
            if (!type)
                continue;
            const TSymbolType first = type->SymbolType1();
            // Types for measures and branches are not offered for picking.
            if (first == st_Measure || first == st_Branch)
                continue;
            TLibRow row;
            row.Caption = GetFileNamePart(2, type->LibName());
            row.SetSub(si_Title, type->Title());
            row.SetSub(si_Name, LibTypeNameText(type), 0);
            row.SetSub(si_Type, LibTypeText(first, type->SymbolType2()),
                       LibPackedTypes(first, type->SymbolType2()));
            row.SetSub(si_Size, LibSizeText(type->SizeIs(), true), type->SizeIs());
            // A type without a usable file time gets a fixed text, while the number behind it
            // stays as it is for sorting.
            row.SetSub(si_Date, type->FileTime() < 1 ? Lt(122) : LibDateText(type->FileTime()),
                       type->FileTime());
            row.SetSub(si_Path,
                       IncludeTrailingBackslashIfNotBlank(GetFileNamePart(4, type->LibName())));
            // The preview is given the project's own type, so nothing has to be loaded by name.
            // The type still belongs to the project.
            auto preview = std::make_unique<TDrawSymbol>();
            preview->SetShowRef(true);
            preview->SetShowDataFields(false);
            preview->SetLoadLocal(true);
            preview->SetNoRefCount(true);
            preview->SetLibType(type);
            row.Preview = std::move(preview);
            FModel->Append(std::move(row));
        }
    }
    if (FModel->Count() > 0) {
        ResetSortToCaption();
        SelectRow(0);
    }
    // All headers are known, so a search in the title, name or type column reads no files.
    FAllLoaded = true;
    // The rows are no longer those of a folder; the next folder load must not be skipped.
    FLastFDir.clear();
    UpdateButtons();
}

void TSymbolLibraryMenu::LoadHistoryList()
{
    StopFolderWatch();
    StopLoadThread();
    FAllLoaded = false;
    ClearRows();
    for (QLabel* label : FStatus)
        label->clear();
    FModel->SetFolderColumn(true);
    const String symFilter = Defs() ? Defs()->SymFilter() : String();
    const String symExt = Defs() ? Defs()->SymExt() : String();
    QStringList kept;
    for (const String& name : FHistory.Names()) {
        const QFileInfo info(name);
        if (!info.exists() || info.isDir())
            continue; // a deleted file leaves the history
        kept.append(name);
        TLibRow row;
        row.Caption = info.fileName();
        row.SetSub(si_Title, String());
        // A file with the symbol extension counts as the alternative definition when a symbol
        // filter is set. It gets the number 1, which RunSteps passes on as the definition index.
        const bool alternative = !symFilter.trimmed().isEmpty() &&
                                 info.suffix().compare(symExt, Qt::CaseInsensitive) == 0;
        row.SetSub(si_Name, String(), alternative ? 1 : 0);
        row.SetSub(si_Type, String());
        row.SetSub(si_Size, LibSizeText(info.size()), info.size());
        const Integer time = DosFileTime(info);
        row.SetSub(si_Date, LibDateText(time), time);
        row.SetSub(si_Path, IncludeTrailingBackslashIfNotBlank(GetFileNamePart(4, name)));
        FModel->Append(std::move(row));
    }
    // Names whose files are gone are dropped for good, as the destructor saves this list.
    FHistory.SetNames(kept);
    // The order of the history is kept and no column counts as sorted, so the first click on any
    // header sorts in ascending order.
    FColumnToSort = -1;
    if (FModel->Count() > 0)
        SelectRow(0);
    FLastFDir.clear();
    UpdateButtons();
}

// ---------------------------------------------------------------------------------------------
// Rows

String TSymbolLibraryMenu::RowFileName(int ARow) const
{
    if (ARow < 0 || ARow >= FModel->Count())
        return String();
    const TLibRow& row = FModel->Row(ARow);
    // On these pages the rows come from various folders, and each carries its own. On folder pages
    // the path cell may hold a cached picture, so FDir is used there.
    if (FPage == lp_Project || FPage == lp_Group || FPage == lp_History)
        return row.SubItems.size() >= 6 ? row.Sub(si_Path) + row.Caption : String();
    return FDir + row.Caption;
}

// Fills title, name and type from the file when a row first needs them, since reading every header
// while listing would slow down a large folder.
void TSymbolLibraryMenu::ReadItemHeader(int ARow)
{
    if (ARow < 0 || ARow >= FModel->Count())
        return;
    TLibRow& row = FModel->Row(ARow);
    if (row.Image == -2 || row.IsPlaceholder() || row.HeaderTried)
        return;
    // Set before the attempt, so that an unreadable file is tried once and not at each paint.
    // HandleQueueItem resets it when the file has changed.
    row.HeaderTried = true;
    if ((FPage == lp_Group || FPage == lp_History) && row.SubItems.size() <= 5)
        return;
    try {
        FProData->Clear();
        if (Defs())
            FProData->SetLanguageCode(GetLanguageCode().toInt());
        if (FProData->LoadFromFile(RowFileName(ARow)) && row.SubItems.size() > 1) {
            row.SetSub(si_Title, FProData->Title());
            // Only the text is replaced; the number behind the name is the definition index and
            // has to be carried over.
            row.SetSub(si_Name, FProData->Name(), row.SubNumber(si_Name));
            // A negative type means that the file gave none; the cell then shows a fixed text with
            // the number 0.
            const int first = FProData->SymbolType1();
            if (first < 0)
                row.SetSub(si_Type, Lt(122), 0);
            else
                row.SetSub(si_Type, LibTypeText(first, FProData->SymbolType2()),
                           LibPackedTypes(first, FProData->SymbolType2()));
        }
        FProData->Clear();
    } catch (const std::exception& e) {
        qCWarning(lcBrowser, "reading the header of %s: %s", qUtf8Printable(RowFileName(ARow)),
                  e.what());
    }
    FModel->RowChanged(ARow);
}

// Needed before a search in a header column. Only rows without a type text are read, and the
// cursor shows that it may take a while.
void TSymbolLibraryMenu::ReadAllItemHeaders()
{
    QApplication::setOverrideCursor(Qt::BusyCursor);
    for (int i = 0; i < FModel->Count(); ++i)
        if (FModel->Row(i).Sub(si_Type).trimmed().isEmpty())
            ReadItemHeader(i);
    FAllLoaded = true;
    QApplication::restoreOverrideCursor();
}

// ARow must be a valid row; it is not checked here.
TDrawSymbol* TSymbolLibraryMenu::LoadItemPreview(int ARow)
{
    return LoadRowPreview(FModel->Row(ARow), RowFileName(ARow));
}

// Takes the picture from the row, then from the cache on disk, and renders it only when both fail.
// Painting calls this, so each row goes the long way once at most while its picture is kept.
QImage TSymbolLibraryMenu::RowPicture(int ARow)
{
    if (ARow < 0 || ARow >= FModel->Count() || FViewChanging)
        return QImage();
    TLibRow& row = FModel->Row(ARow);
    if (!row.Picture.isNull())
        return row.Picture;
    const int size = MenuSize();
    const String fileName = RowFileName(ARow);
    const Integer date = Integer(row.SubNumber(si_Date));
    const Int64 bytes = row.SubNumber(si_Size);
    // The cache name is built from date and size. Project types and files without a usable date
    // could not be told apart in it, so their pictures are made anew.
    const bool cacheable = FPage != lp_Project && FCacheDirExists && date != -1 && date != 0;
    if (!row.Preview && cacheable) {
        const String picture = EncodeDecodeName(FCachedDir, fileName, date, bytes, false);
        if (QFileInfo::exists(picture)) {
            QImage image;
            // A picture made for another size is treated like an unreadable one: with the size set
            // to 96, a cached picture of 64 is deleted and rendered again.
            if (image.load(picture, "BMP") && image.width() == size) {
                row.Picture = image;
                return row.Picture;
            }
            QFile::remove(picture); // unreadable: rendered again
        }
    }
    FLabel1->setText(Lt(4409));
    TDrawSymbol* preview = LoadItemPreview(ARow);
    row.Confirmed = true;
    row.Picture = DrawPreviewPicture(preview, size);
    // While the list is being rebuilt, pictures are shown but not stored.
    if (cacheable && !FStopSaving) {
        const String picture = EncodeDecodeName(FCachedDir, fileName, date, bytes, true);
        row.Picture.save(picture, "BMP"); // a picture that cannot be written is rendered again
    }
    // Cleared only if the note is still the one set above; the load or the scan may have put its
    // own text there.
    if (FLabel1->text() == Lt(4409))
        FLabel1->clear();
    return row.Picture;
}

int TSymbolLibraryMenu::SelectedRow() const
{
    // The icon and list views select one cell of a row, the report view the whole row: any
    // selected cell chooses its row (asking for the whole row dropped a symbol clicked in the
    // icon view).
    const QModelIndex current = FIconView->selectionModel()->currentIndex();
    // The current row alone is not enough: a view can have one without anything being selected.
    if (!current.isValid() || !FIconView->selectionModel()->rowIntersectsSelection(current.row()))
        return -1;
    return current.row();
}

// Selects the whole row in the shared selection and scrolls both views to it. An index out of
// range is ignored, so calls on an empty list do no harm.
void TSymbolLibraryMenu::SelectRow(int ARow)
{
    if (ARow < 0 || ARow >= FModel->Count())
        return;
    const QModelIndex index = FModel->index(ARow, 0);
    FIconView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
    FIconView->scrollTo(index);
    FReportView->scrollTo(index);
    // Called directly, because no signal comes when the row was already the current one, as after
    // a sort or reload.
    RowSelected(ARow);
}

void TSymbolLibraryMenu::RowSelected(int ARow)
{
    if (ARow < 0 || ARow >= FModel->Count())
        return;
    const TLibRow& row = FModel->Row(ARow);
    // Rows are counted from 1 for the user: row 0 of 12 is shown as 1 and 12.
    FStatus[0]->setText(Format(Lt(124), {ARow + 1, FModel->Count()}));
    FStatus[1]->setText(row.Caption);
    FStatus[2]->setText(row.Sub(si_Title));
    ShowPreviewImage(ARow);
}

void TSymbolLibraryMenu::ShowPreviewImage(int ARow)
{
    FViewImage->setVisible(FViewKind != vk_Icon);
    // In icon view the pictures are in the list itself, so the separate one stays empty.
    if (FViewKind == vk_Icon || ARow < 0 || FModel->Row(ARow).IsPlaceholder()) {
        FViewImage->clear();
        return;
    }
    const QImage picture = RowPicture(ARow);
    FViewImage->setPixmap(
        QPixmap::fromImage(picture.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

QString TSymbolLibraryMenu::StatusText(int APanel) const
{
    return APanel >= 0 && APanel < 3 ? FStatus[APanel]->text() : QString();
}

// The report view shows all columns and needs no tip. In list view the row's texts and picture are
// updated as well; in icon view the header is read first, as the tip is built from it.
String TSymbolLibraryMenu::RowTip(int ARow)
{
    if (ARow < 0 || ARow >= FModel->Count() || FViewKind == vk_Report)
        return String();
    try {
        if (FViewKind != vk_Icon)
            RowSelected(ARow);
        else if (FPage != lp_Project && FModel->Row(ARow).Sub(si_Type).trimmed().isEmpty())
            ReadItemHeader(ARow);
        const TLibRow& row = FModel->Row(ARow);
        if (FViewKind == vk_Icon && row.SubItems.size() <= 2)
            return String();
        return LibRowTip(row, LoadItemPreview(ARow));
    } catch (const std::exception& e) {
        qCWarning(lcBrowser, "tip of %s: %s", qUtf8Printable(RowFileName(ARow)), e.what());
        return String();
    }
}

// ---------------------------------------------------------------------------------------------
// Views, sorting, find

void TSymbolLibraryMenu::SetViewKind(TLibViewKind AKind)
{
    // An unknown kind falls back to icons.
    if (AKind < vk_Icon || AKind > vk_Report)
        AKind = vk_Icon;
    // No pictures are rendered while the views change over; the preview at the end needs the flag
    // reset.
    FViewChanging = true;
    const TLibViewKind old = FViewKind;
    FViewKind = AKind;
    ProcessViewKind = AKind;
    FViewActions[AKind]->setChecked(true);
    switch (AKind) {
    case vk_Icon:
        FIconView->setViewMode(QListView::IconMode);
        // The grid has the size that the delegate draws for, taken from the current font and
        // picture size.
        FIconView->setGridSize(IconCellSize(FIconView->fontMetrics()));
        FIconView->setWrapping(true);
        FIconView->setFlow(QListView::LeftToRight);
        FViews->setCurrentWidget(FIconView);
        // Icon view has no headers to show or change a sort order, so coming from another view it
        // returns to sorting by name.
        if (old != vk_Icon && FModel->Count() > 1)
            ResetSortToCaption();
        break;
    case vk_List:
        FIconView->setViewMode(QListView::ListMode);
        // An invalid size switches the fixed grid off, so that each list entry is as large as its
        // text needs.
        FIconView->setGridSize(QSize());
        FIconView->setFlow(QListView::TopToBottom);
        FIconView->setWrapping(true);
        FViews->setCurrentWidget(FIconView);
        break;
    case vk_Report:
        FViews->setCurrentWidget(FReportView);
        break;
    }
    FViewImage->setVisible(AKind != vk_Icon);
    FSearchPanel->setEnabled(FAcFind->isChecked() && AKind != vk_Report);
    FViewChanging = false;
    ShowPreviewImage(SelectedRow());
}

void TSymbolLibraryMenu::SortByColumn(int AColumn)
{
    // A second click on the same header turns the order round; another column starts in ascending
    // order.
    if (AColumn == FColumnToSort)
        FSortInc = !FSortInc;
    else
        FSortInc = true;
    FColumnToSort = AColumn;
    FReportView->header()->setSortIndicator(AColumn,
                                            FSortInc ? Qt::AscendingOrder : Qt::DescendingOrder);
    FModel->SortBy(AColumn, FSortInc);
    // The rows have moved, so the name index is rebuilt in their order, as in ResetSortToCaption.
    FDeleteStrings.assign(size_t(FModel->Count()), String());
    for (int i = 0; i < FModel->Count(); ++i)
        FDeleteStrings[size_t(i)] = FModel->Row(i).Caption.toUpper();
}

// Changing the column repeats the search with the text already in the box.
void TSymbolLibraryMenu::SetFindColumn(int AColumn)
{
    if (AColumn < 0 || AColumn >= FModel->columnCount())
        return;
    FindCol = AColumn;
    FSearchPanel->setText(FModel->ColumnCaption(AColumn));
    FFindBox->setToolTip(FModel->ColumnCaption(AColumn));
    if (!FFindBox->text().isEmpty())
        Find(FFindBox->text());
}

String TSymbolLibraryMenu::SearchCaption() const
{
    return FSearchPanel->text();
}

void TSymbolLibraryMenu::ShowFindResult(int ARow)
{
    const String caption = FModel->ColumnCaption(FindCol);
    if (ARow < 0) {
        FSearchPanel->setText(caption);
        return;
    }
    // The old selection goes first, so that only the found row is marked.
    FIconView->selectionModel()->clearSelection();
    SelectRow(ARow);
    FSearchPanel->setText(caption + u'=' + FModel->ColumnText(ARow, FindCol));
}

int TSymbolLibraryMenu::Find(const String& AText)
{
    // A call from code also shows its text in the box. The signals are blocked, since textChanged
    // would start the same search once more.
    if (FFindBox->text() != AText) {
        const QSignalBlocker blocker(FFindBox);
        FFindBox->setText(AText);
    }
    // Title, name and type are blank until the headers are read. The first search in one of these
    // columns therefore reads all of them; searches in the others need no file.
    if ((FindCol == 1 || FindCol == 2 || FindCol == 3) && !FAllLoaded)
        ReadAllItemHeaders();
    const int found = FModel->Find(AText, FindCol, SearchContains, 0, false);
    FFindAgain->setEnabled(found >= 0);
    ShowFindResult(found);
    return found;
}

int TSymbolLibraryMenu::FindAgain()
{
    const String text = FFindBox->text();
    if (text.trimmed().isEmpty())
        return -1;
    // Goes on from the row after the selected one; with nothing selected SelectedRow() is -1 and
    // the search starts at row 0.
    const int found = FModel->Find(text, FindCol, SearchContains, SelectedRow() + 1, true);
    ShowFindResult(found);
    return found;
}

void TSymbolLibraryMenu::SeekLibraryName(const String& AName)
{
    if (AName.trimmed().isEmpty())
        return;
    const int found = FModel->Find(AName, 0, false, 0, true);
    if (found >= 0)
        SelectRow(found);
}

// Brings a symbol file into view, for instance after it was saved. The page is forced to load
// again because the file may be new or changed. From the project or history page it moves to the
// alias page if the folder has an alias, else to the folder page.
void TSymbolLibraryMenu::GotoLibraryType(const String& AFileName)
{
    SetDir(GetFileNamePart(4, AFileName));
    if (FPage == lp_Project || FPage == lp_History) {
        SelectPage(FindAliasIndex(FDir) >= 0 ? lp_Alias : lp_Folder, true);
    } else {
        FLastFDir.clear();
        SelectPage(FPage, true);
    }
    // Set after the page was selected, for FolderLoadFinished: the scan may add the file only
    // later. The search below already finds it among the rows taken from the cache.
    FPreselect = GetFileNamePart(2, AFileName);
    const int found = FModel->Find(FPreselect, 0, false, 0, false);
    SelectRow(found >= 0 ? found : 0);
}

void TSymbolLibraryMenu::keyPressEvent(QKeyEvent* AEvent)
{
    // Refreshes the page shown. The two folder pages keep their position, and the folder tree is
    // read again along with its list.
    if (AEvent->key() == Qt::Key_F5) {
        StopFolderWatch();
        if (FPage == lp_Folder) {
            FShellTree->FullRefresh();
            ReloadList(true);
        } else if (FPage == lp_Alias) {
            ReloadList(true);
        } else if (FPage == lp_Project) {
            LoadProjectList();
        } else if (FPage == lp_History) {
            LoadHistoryList();
        }
        return;
    }
    // Only with the focus in a list, so that Delete in the search box does not reach a file.
    // Without a selection DeleteRow gets -1 and refuses.
    if (AEvent->key() == Qt::Key_Delete && IsFolderPage(FPage) &&
        (FIconView->hasFocus() || FReportView->hasFocus())) {
        DeleteRow(SelectedRow());
        return;
    }
    // The group tree deletes only through its menu, after asking.
    if (AEvent->key() == Qt::Key_Delete && FGroupTree->hasFocus())
        return;
    if (AEvent->key() == Qt::Key_F3) {
        if (FFindAgain->isEnabled())
            FindAgain();
        return;
    }
    // Triggered through the button, so that key and click take the same path.
    if (AEvent->key() == Qt::Key_F4) {
        FSearchMode->trigger();
        return;
    }
    if (AEvent->key() == Qt::Key_F && (AEvent->modifiers() & Qt::ControlModifier)) {
        if (FAcFind->isEnabled())
            FAcFind->toggle();
        return;
    }
    QDialog::keyPressEvent(AEvent);
}

bool TSymbolLibraryMenu::DatabaseSearch()
{
    const int row = SelectedRow();
    if (row >= 0) {
        const String caption = FModel->Row(row).Caption;
        // The search goes by the name without its extension: "relay.sym" looks for "relay". A dot
        // in first place does not count as the start of one.
        const int dot = caption.lastIndexOf(u'.');
        kvndbdlg::FindDBSymbols(dot > 0 ? caption.left(dot) : caption);
    }
    if (!kvndbdlg::GetdataBasedata(false) || kvndbdlg::GetSymbolVal().trimmed().isEmpty())
        return false;
    // Set before the dialog ends, because RunSteps uses it to take the symbol from the database
    // and not from the list.
    FFromDB = true;
    done(QDialog::Accepted);
    return true;
}

// Rows are accepted only while the browser's own get-symbol dialog is open and a group file is
// loaded to receive them.
bool TSymbolLibraryMenu::AcceptsSymbolRows(const QMimeData* AData) const
{
    return AData && AData->hasFormat(QLatin1String(GetSymbolRowsMimeType)) && FSymbolDialog &&
           FPage == lp_Group && !FGroupFile.isEmpty();
}

bool TSymbolLibraryMenu::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    switch (AEvent->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(AEvent);
        // Each event is answered here in full and not passed on, so the view's own drop handling
        // never sees it.
        if (AcceptsSymbolRows(drag->mimeData()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(AEvent);
        if (!AcceptsSymbolRows(drop->mimeData())) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        // The dropped data itself is not read: the dialog is asked for its selected rows and
        // passes each one to AddSymbolToGroup.
        FSymbolDialog->ChooseSelected();
        return true;
    }
    default:
        return QDialog::eventFilter(AWatched, AEvent);
    }
}

// ---------------------------------------------------------------------------------------------
// Folder watch

void TSymbolLibraryMenu::ArmFolderWatch()
{
    // Only starts the timer; the watch itself begins when it runs out. An empty list is not
    // watched, nor is any folder when the settings switch this off.
    if (FModel->Count() > 0 && Defs() && Defs()->SymbolMenuWatch())
        FTimer->start();
}

void TSymbolLibraryMenu::StartFolderWatch()
{
    // Ends a watch that is still running, so there is never more than one.
    StopFolderWatch();
    if (FDir.isEmpty())
        return;
    FChangeWatchThread =
        TEventThread::CreateDirChange(FDir, 1000, [this] { RefreshKeepPosition(); });
}

void TSymbolLibraryMenu::StopFolderWatch()
{
    // The timer is stopped too, or a start still pending would bring the watch back.
    FTimer->stop();
    if (FChangeWatchThread) {
        FChangeWatchThread->StopThread();
        FChangeWatchThread.reset();
    }
}

// ---------------------------------------------------------------------------------------------
// The symbol command of a document window

void OpenSymbolMenuFor(TDocWindow& AWindow, bool AWithDatabase)
{
    static String LastSymbolFolder;
    // With the database asked for outside symbol design the database pick window serves.
    if (AWithDatabase && !AWindow.InDesignSymbol()) {
        // The pick window does the rest; the browser is not opened in this case.
        AWindow.AccessDataBase(false);
        return;
    }
    TSymbolLibraryMenu* menu = TSymbolLibraryMenu::Instance();
    // In symbol design no further symbol may be opened for editing. The options hold for the run
    // below.
    if (AWindow.InDesignSymbol())
        TSymbolLibraryMenu::SetOptions(lo_NoEditing | 8);
    if (!AWindow.CheckSavePassword(false, false))
        return;
    TLibTypes* types = AWindow.Drawing() ? AWindow.Drawing()->LibTypes() : nullptr;
    // The folder is passed by reference and comes back as the one browsed last, so the next call
    // of the command starts there.
    const int result = menu->ExecuteSymbolLibraryMenu(LastSymbolFolder, Aliases(), types, 0,
                                                      AWindow.CurPage(), AWindow.InDesignSymbol(),
                                                      kvndbdlg::IsDatabaseLibraryLoaded());
    switch (result) {
    case 1: {
        if (menu->FFileName.trimmed().isEmpty())
            return;
        // In symbol design the chosen symbol goes into the design and not to the cursor.
        if (AWindow.InDesignSymbol()) {
            AWindow.GetCurDesignSymbol(menu->FFileName);
            return;
        }
        // A row of the alternative definition is read with that definition file.
        TGdrLibType* type = nullptr;
        // Symbols from the database have no row and so no definition index. If the type cannot be
        // read with the alternative definition, nothing is placed.
        if (menu->FDefIndex != 0 && !menu->FFromDB && Defs() &&
            !Defs()->SymFilter().trimmed().isEmpty()) {
            type = AWindow.LoadLibTypeWith(menu->FFileName, false, Defs()->SymFilter());
            if (!type)
                return;
        }
        // With no type given, the window gets the file name alone to work from.
        AWindow.SelectCurSymbol(-1, 0, true, menu->FFromDB, menu->FFromDB, 0, type,
                                menu->FFileName);
        break;
    }
    case lr_SymbolGenerator:
        if (const auto& wizard = SymbolSourceServices().SymbolWizard) {
            // The name is cut to 254 characters; a blank one means that the wizard gave no symbol.
            const String name = wizard(AWindow).left(254);
            if (!name.trimmed().isEmpty())
                AWindow.SelectCurSymbol(-1, 0, true, false, false, 0, nullptr, name);
        }
        break;
    case lr_EditSymbol:
    case lr_NewSymbol:
        // A new symbol is started with an empty name, an edited one with the chosen file and the
        // note whether it comes from the project. Without a registered starter nothing happens.
        if (const auto& design = SymbolDesignStarter())
            design(result == lr_NewSymbol ? String() : menu->FFileName, menu->FLocalLoad);
        break;
    default:
        break;
    }
}

// Runs the browser for a caller that wants just a file name. It starts at the given file if its
// folder exists, else in the start library. Any result other than 1 empties AFileName, so the old
// name does not survive a cancel.
bool ExecuteSymbolMenuFor(TDocWindow& AWindow, String& AFileName, bool& AFromDatabase)
{
    AFromDatabase = false;
    const String folder = GetFileNamePart(4, AFileName);
    String start =
        !folder.trimmed().isEmpty() && QFileInfo(folder).isDir() ? AFileName : StartLibraryFolder();
    TSymbolLibraryMenu* menu = TSymbolLibraryMenu::Instance();
    TLibTypes* types = AWindow.Drawing() ? AWindow.Drawing()->LibTypes() : nullptr;
    const int result = menu->ExecuteSymbolLibraryMenu(start, Aliases(), types, 0, AWindow.CurPage(),
                                                      AWindow.InDesignSymbol(),
                                                      kvndbdlg::IsDatabaseLibraryLoaded());
    if (result != 1) {
        AFileName.clear();
        return false;
    }
    AFromDatabase = menu->FFromDB;
    AFileName = menu->FFileName;
    return !AFileName.trimmed().isEmpty();
}

// Also works without a document window; aliases, project types and page are then missing, and the
// database is not offered in either case. AFolder comes back as the folder browsed last. AFileName
// is set for every result, so the caller has to check the code.
int RunSymbolChooser(TDocWindow* AWindow, String& AFolder, String& AFileName, int AOptions)
{
    TSymbolLibraryMenu::SetOptions(AOptions);
    TSymbolLibraryMenu* menu = TSymbolLibraryMenu::Instance();
    TLibTypes* types = AWindow && AWindow->Drawing() ? AWindow->Drawing()->LibTypes() : nullptr;
    const int result = menu->ExecuteSymbolLibraryMenu(AFolder, AWindow ? Aliases() : nullptr, types,
                                                      0, AWindow ? AWindow->CurPage() : nullptr,
                                                      AWindow && AWindow->InDesignSymbol(), false);
    AFileName = menu->FFileName;
    return result;
}

namespace {

// Created at the first call, so it can be set and asked for at any time during start-up.
TSymbolDesignStarter& DesignStarter()
{
    static TSymbolDesignStarter starter;
    return starter;
}

} // namespace

// Replaces the earlier starter; an empty one switches the new and edit commands of
// OpenSymbolMenuFor off.
void SetSymbolDesignStarter(TSymbolDesignStarter AStarter)
{
    DesignStarter() = std::move(AStarter);
}

const TSymbolDesignStarter& SymbolDesignStarter()
{
    return DesignStarter();
}

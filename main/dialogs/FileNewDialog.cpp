/*
 * Lets the user choose a template, or an empty start, for a new project or page, and stores in a
 * drawing the data that describes it as a template. LoadTemplateGroups finds the group folders and
 * makes a tab for each; a tab's files are read once into a cache and copied to FEntries, which
 * both views show row by row. Row numbers index FEntries in either view, so a change of FEntries
 * must be followed by ShowEntries. ShowFileNewDialog runs the steps in the needed order and hands
 * back the choice.
 */
#include "dialogs/FileNewDialog.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "files/ProjectData.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/IniHelpers.h"
#include "foundation/Language.h"
#include "foundation/Paths.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"
#include "model/ApplicationData.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "uicore/Dialogs.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

const String TemplatesSection = QStringLiteral("Templates");
// SaveTemplateData writes this section and ReadTemplateEntry reads it, so section and key names
// must stay the same in both.
const String TemplateDataSection = QStringLiteral("[TemplateData]");

// Key names the settings entry that holds the group's sub-folder, Caption is the text number of
// its tab, and Function is the kind of page its templates make.
struct TGroup {
    const char* Key;
    Word Caption;
    TPageFunction Function;
    // The group's sub-folder of the program's own templates ("Templates" in the program folder),
    // taken while the settings name no templates folder.
    const char* Shipped;
};
// In tab order; the first is the project group.
const TGroup Groups[] = {
    {"ProjectTemplates", 1872, pf_Normal, "Projects"},
    {"NormalTemplates", 1873, pf_Normal, "Pages"},
    {"IndexTemplates", 1874, pf_Index, "Index"},
    {"PartTemplates", 1875, pf_Part, "Parts"},
    {"CompTemplates", 1876, pf_Comp, "Components"},
    {"TermTemplates", 1877, pf_Term, "Terminals"},
    {"CableTemplates", 1878, pf_Cable, "Cables"},
    {"PLCTemplates", 1879, pf_PLC, "PLC"},
    {"DividerTemplates", 1880, pf_Divider, "Dividers"},
};

// A value no settings file holds: the key is missing.
const String MissingKey = QStringLiteral("\x01");

// The project group depends on AProjectPage alone, as it shares pf_Normal with the page group and
// ATypes could not tell them apart. The others need their function in ATypes and a fitting program
// type: with type 3, components are offered but terminals, cables and PLC pages are not.
bool GroupConsidered(int AIndex, bool AProjectPage, const QList<TPageFunction>& ATypes)
{
    if (AIndex == 0)
        return AProjectPage;
    const TGroup& G = Groups[AIndex];
    if (!ATypes.contains(G.Function))
        return false;
    const int Type = ProgramType();
    switch (G.Function) {
    case pf_Comp:
        return Type != 1 && Type != 4;
    case pf_Term:
    case pf_Cable:
    case pf_PLC:
        return Type == 2;
    default:
        return true;
    }
}

// Asked of the folder itself: creating a probe file there would truncate a user's file of that
// name. A folder without any write bit counts as read-only also for the superuser.
bool IsFolderWritable(const String& AFolder)
{
    // The system calls need the name in the file system's encoding. An empty name, as GroupFolder
    // gives for a tab out of range, fails in access and counts as not writable.
    const QByteArray Name = QFile::encodeName(AFolder);
    struct stat Info {};
    return ::access(Name.constData(), W_OK) == 0 && ::stat(Name.constData(), &Info) == 0 &&
           (Info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

// Draws each sheet once and keeps it for the program run. The key joins image number and shown
// size, so upright and flat A4 stay apart as 2A4 and 1A4. An entry without a page name gets a
// sheet with a single line instead of a frame and a size.
QIcon PageIcon(const TTemplateEntry& AEntry)
{
    static QHash<String, QIcon> Icons;
    const String Key = QString::number(AEntry.ImageIndex()) + AEntry.DisplayName();
    if (auto It = Icons.constFind(Key); It != Icons.constEnd())
        return *It;
    QPixmap Pix(64, 64);
    Pix.fill(Qt::transparent);
    QPainter P(&Pix);
    const int Image = AEntry.ImageIndex();
    const QRect Sheet = Image == 2 ? QRect(16, 4, 32, 46) : QRect(4, 12, 56, 40);
    P.fillRect(Sheet.translated(2, 2), QColor(128, 128, 128));
    P.fillRect(Sheet, Qt::white);
    P.setPen(Qt::black);
    P.drawRect(Sheet);
    if (Image == 0) {
        P.drawLine(Sheet.topLeft() + QPoint(6, 8), Sheet.topRight() + QPoint(-6, 8));
    } else {
        P.drawRect(Sheet.adjusted(3, 3, -3, -3));
        QFont F = P.font();
        F.setPixelSize(12);
        F.setBold(true);
        P.setFont(F);
        P.drawText(Sheet, Qt::AlignCenter, AEntry.DisplayName());
    }
    // The painter must be finished before the pixmap it draws on is copied into the icon.
    P.end();
    return *Icons.insert(Key, QIcon(Pix));
}

} // namespace

const QList<TPageFunction>& TemplatePageFunctions()
{
    static const QList<TPageFunction> Functions = {pf_Normal, pf_Index, pf_Part, pf_Comp,
                                                   pf_Term,   pf_Cable, pf_PLC,  pf_Divider};
    return Functions;
}

String TTemplateEntry::DisplayName() const
{
    return PageName.endsWith(u'v') ? PageName.chopped(1) : PageName;
}

// 0 is an entry without a page name, 2 an upright sheet and 1 any other. The final v is the only
// mark of an upright sheet: A4v gives 2 and is shown as A4.
int TTemplateEntry::ImageIndex() const
{
    if (PageName.isEmpty())
        return 0;
    return PageName.endsWith(u'v') ? 2 : 1;
}

// Accepts a size as a number or as text. The numbers 0 to 5 are looked up, so 3 gives A3 and 5
// gives A4v; other values are cut at the first bar, so A4|ISOA gives A4. A number out of range,
// such as 7, is returned as it stands.
String TemplatePageName(const String& ASizeValue)
{
    bool IsNumber = false;
    const int N = ASizeValue.trimmed().toInt(&IsNumber);
    if (IsNumber && N >= 0 && N <= 5) {
        static const char* const Names[] = {"A0", "A1", "A2", "A3", "A4", "A4v"};
        return QString::fromLatin1(Names[N]);
    }
    const qsizetype Bar = ASizeValue.indexOf(u'|');
    return Bar < 0 ? ASizeValue : ASizeValue.left(Bar);
}

// ------------------------------------------------------------------------------- the form

TFileNewDialog::TFileNewDialog(QWidget* AOwner, bool AProjectPage,
                               const QList<TPageFunction>& ATypes, bool ACanCreate)
    : TMrlDialog(AOwner), FProjectPage(AProjectPage), FCanCreate(ACanCreate), FTplTypes(ATypes),
      FProData(std::make_unique<TProjectData>())
{
    // The application data and the title (for the tips); nothing of the project texts.
    FProData->SetLoadAppdata(true);
    FProData->SetLoadHeader(false);
    FProData->SetMaxData(0);
    FProData->SetMaxComment(0);
    setObjectName(QStringLiteral("FileNewDialog"));
    auto* Column = new QVBoxLayout(this);
    auto* Bar = new QToolBar(this);
    // The buttons share the tool bar as parent, which makes them exclusive among themselves. They
    // react to clicked and not to toggled, so SetTemplateView can set their state without being
    // called again.
    const auto Tool = [&](int AView) {
        auto* B = new QToolButton(Bar);
        B->setCheckable(true);
        B->setAutoExclusive(true);
        Bar->addWidget(B);
        connect(B, &QToolButton::clicked, this, [this, AView] { SetTemplateView(AView); });
        return B;
    };
    LargeIconsToolBtn = Tool(0);
    LargeIconsToolBtn->setObjectName(QStringLiteral("LargeIconsToolBtn"));
    ListToolBtn = Tool(1);
    ListToolBtn->setObjectName(QStringLiteral("ListToolBtn"));
    DetailsToolBtn = Tool(2);
    DetailsToolBtn->setObjectName(QStringLiteral("DetailsToolBtn"));
    Column->addWidget(Bar);

    TabControl = new QTabBar(this);
    TabControl->setExpanding(false);
    Column->addWidget(TabControl);
    Views = new QStackedWidget(this);
    ListView = new QListWidget(Views);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setContextMenuPolicy(Qt::CustomContextMenu);
    DetailView = new QTreeWidget(Views);
    DetailView->setRootIsDecorated(false);
    DetailView->setColumnCount(3);
    DetailView->setContextMenuPolicy(Qt::CustomContextMenu);
    DetailView->header()->setSectionsClickable(true);
    DetailView->header()->setSortIndicatorShown(false);
    Views->addWidget(ListView);
    Views->addWidget(DetailView);
    // A list always holds a chosen entry: a click beside the entries (where an icon stood before
    // the view changed) chose nothing, and OK then made no page.
    for (QAbstractItemView* View :
         {static_cast<QAbstractItemView*>(ListView), static_cast<QAbstractItemView*>(DetailView)}) {
        QItemSelectionModel* Selection = View->selectionModel();
        connect(Selection, &QItemSelectionModel::selectionChanged, View, [View, Selection] {
            // Selecting here emits selectionChanged once more, but by then there is a selection,
            // so the handler does nothing and the recursion ends.
            if (!Selection->hasSelection() && View->currentIndex().isValid())
                Selection->select(View->currentIndex(),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
        });
    }
    Column->addWidget(Views, 1);

    auto* Bottom = new QHBoxLayout;
    CreateRadioGrp = new QGroupBox(this);
    auto* Radios = new QHBoxLayout(CreateRadioGrp);
    CreateProject = new QRadioButton(CreateRadioGrp);
    CreateTemplate = new QRadioButton(CreateRadioGrp);
    Radios->addWidget(CreateProject);
    Radios->addWidget(CreateTemplate);
    CreateProject->setChecked(true);
    Bottom->addWidget(CreateRadioGrp);
    Bottom->addStretch();
    auto* Ok = new QPushButton(GetLanguageText(119), this);
    Ok->setObjectName(QStringLiteral("OkBtn"));
    Ok->setDefault(true);
    auto* Cancel = new QPushButton(GetLanguageText(56), this);
    Bottom->addWidget(Ok);
    Bottom->addWidget(Cancel);
    Column->addLayout(Bottom);
    connect(Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The test against FTab spares a second fill when the signal names the tab already shown; -1
    // comes when there is no tab.
    connect(TabControl, &QTabBar::currentChanged, this, [this](int ATab) {
        if (ATab >= 0 && ATab != FTab)
            FillTemplateList(ATab);
    });
    connect(DetailView->header(), &QHeaderView::sectionClicked, this,
            [this](int AColumn) { SortByColumn(AColumn); });
    connect(ListView, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(DetailView, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(ListView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& P) { ShowPopup(P, ListView->viewport()); });
    connect(DetailView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& P) { ShowPopup(P, DetailView->viewport()); });
    resize(560, 420);
    static TFormPos Pos;
    RememberFormPos(this, Pos);
}

TFileNewDialog::~TFileNewDialog() = default;

void TFileNewDialog::SetCaptions()
{
    SetCaptionText(1860);
    LargeIconsToolBtn->setText(GetLanguageText(1861));
    ListToolBtn->setText(GetLanguageText(1862));
    DetailsToolBtn->setText(GetLanguageText(1863));
    for (QToolButton* B : {LargeIconsToolBtn, ListToolBtn, DetailsToolBtn})
        B->setToolTip(B->text());
    CreateRadioGrp->setTitle(GetLanguageText(1864));
    CreateProject->setText(GetLanguageText(1865));
    CreateTemplate->setText(GetLanguageText(1866));
    DetailView->setHeaderLabels(
        {GetLanguageText(1867), GetLanguageText(1868), GetLanguageText(1869)});
    DetailView->setColumnWidth(0, 200);
    DetailView->setColumnWidth(1, 75);
    DetailView->setColumnWidth(2, 125);
    DetailView->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
}

// Takes a sub-folder in if it exists, whatever the case of its name, and stores the name as found
// on disk. FSubDirs and FProjectGroup grow together and share the tab number as index. On a miss
// the function may leave FTplTypes; if a missing project folder did that, pf_Normal would be gone
// before GroupConsidered looks at the page group.
bool TFileNewDialog::AddTemplateGroup(const String& ASubDir, TPageFunction AFunction, bool AProject)
{
    String Found;
    if (!IsBlank(ASubDir) && FindFileNoCase(FTemplateDir + ASubDir.trimmed(), Found) &&
        QFileInfo(Found).isDir()) {
        FSubDirs.append({QFileInfo(Found).fileName() + u'/', AFunction});
        FProjectGroup.append(AProject);
        return true;
    }
    // The project group shares pf_Normal with the page group, which must stay offered.
    if (FCanCreate && !AProject)
        FTplTypes.removeAll(AFunction);
    return false;
}

// Returns false when there is nothing to choose from, and ShowFileNewDialog then goes on without
// showing the form.
bool TFileNewDialog::LoadTemplateGroups()
{
    TDefsObject* D = Defs();
    if (!D)
        return false;
    const String Ini = D->UserFileName();
    // The special default tells a missing key from a blank one, and the two are handled
    // differently below.
    const String Raw =
        ReadIniString(Ini, QStringLiteral("Libraries"), QStringLiteral("Templatepath"), MissingKey);
    // Settings that never named a templates folder (a first start) offer the program's own
    // templates for new pages (they are list pages: a new project starts empty, as without
    // templates); a blank folder of the settings offers none.
    const bool Shipped = Raw == MissingKey;
    if (Shipped && FProjectPage)
        return false;
    if (Shipped)
        FTemplateDir =
            IncludeTrailingBackslashIfNotBlank(ProgramFolder()) + QStringLiteral("Templates");
    else if (IsBlank(D->GetSysDir(Raw)))
        return false;
    else
        FTemplateDir = ResolveFileName(D->GetLibraries(lt_Templates));
    // Sub-folder names are appended directly to this path, here and in GroupFolder, so it must end
    // with a slash.
    if (!FTemplateDir.endsWith(u'/'))
        FTemplateDir += u'/';
    const int Count = int(std::size(Groups));
    for (int I = 0; I < Count; ++I) {
        if (!GroupConsidered(I, FProjectPage, FTplTypes))
            continue;
        // Under a folder from the settings, a group without its own key gets a blank name, which
        // AddTemplateGroup refuses; the built-in names stand in only for the program's own
        // templates.
        const String Sub =
            ReadIniString(Ini, TemplatesSection, QString::fromLatin1(Groups[I].Key),
                          Shipped ? QString::fromLatin1(Groups[I].Shipped) : String());
        // The folder must be stored before its tab is added: the first addTab makes that tab
        // current and emits currentChanged, whose handler finds the folder by tab number. Groups
        // without a folder get no tab, so tab numbers follow FSubDirs and not Groups.
        if (AddTemplateGroup(Sub, Groups[I].Function, I == 0))
            TabControl->addTab(GetLanguageText(Groups[I].Caption));
    }
    // FView keeps the stored value and FCurView follows the user; SaveTemplateView compares the
    // two.
    FView = ReadIniInteger(Ini, TemplatesSection, QStringLiteral("TemplateView"), 0);
    FCurView = FView;
    return !FSubDirs.isEmpty();
}

String TFileNewDialog::GroupFolder(int ATab) const
{
    return ATab >= 0 && ATab < FSubDirs.size() ? FTemplateDir + FSubDirs[ATab].first : String();
}

// FProData is one loader reused for all files, so title and data must be taken out before the
// closing Clear. A file that can't be loaded is still listed, as A4 and without a tip; a loaded
// file without a size also counts as A4.
TTemplateEntry TFileNewDialog::ReadTemplateEntry(const String& AFileName)
{
    TTemplateEntry E;
    const QFileInfo Info(AFileName);
    E.Caption = Info.completeBaseName();
    E.FileName = AFileName;
    E.Size = Info.size();
    E.Modified = Info.lastModified();
    FProData->Clear();
    if (FProData->LoadFromFile(AFileName)) {
        const TApplicationData& Data = FProData->AppData();
        E.PageName = TemplatePageName(Data.ReadString(TemplateDataSection, QStringLiteral("Size"),
                                                      QStringLiteral("A4|ISOA")));
        E.Tip = GetLanguageText(1885) + FProData->Title() + QStringLiteral("\r\n") +
                GetLanguageText(1886) +
                Data.ReadString(TemplateDataSection, QStringLiteral("Header"), String());
    } else {
        E.PageName = TemplatePageName(QStringLiteral("A4|ISOA"));
    }
    FProData->Clear();
    return E;
}

// Reads a folder on its first use and answers from the cache after that, so files added while the
// dialog is open don't appear. The first entry has no file name and stands for starting without a
// template. The result refers into the cache and should be copied before the cache changes, as
// FillTemplateList does.
const QVector<TTemplateEntry>& TFileNewDialog::ReadGroup(int ATab)
{
    const String Folder = GroupFolder(ATab);
    if (auto It = FCache.constFind(Folder); It != FCache.constEnd())
        return *It;
    QVector<TTemplateEntry> List;
    TTemplateEntry First;
    First.Caption = u' ' + GetLanguageText(ATab == 0 && FProjectPage ? 1881 : 1882) + u' ';
    List.append(First);
    const QFileInfoList Files =
        QDir(Folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (const QFileInfo& F : Files)
        if (F.suffix().compare(QLatin1String("STD"), Qt::CaseInsensitive) == 0)
            List.append(ReadTemplateEntry(F.absoluteFilePath()));
    return *FCache.insert(Folder, List);
}

// Works on a copy of the cached list, so sorting doesn't touch the cache and a tab comes back in
// the order it was read. Whether the folder is writable is asked anew for each tab. The first row
// is selected last, since ShowEntries rebuilds the rows and restores the old row number.
void TFileNewDialog::FillTemplateList(int ATab)
{
    FTab = ATab;
    FEntries = ReadGroup(ATab);
    FFolderWritable = IsFolderWritable(GroupFolder(ATab));
    CreateRadioGrp->setVisible(FCanCreate && FFolderWritable);
    FColumnToSort = -1;
    DetailView->header()->setSortIndicatorShown(false);
    ShowEntries();
    SetCurrentIndex(0);
}

// Fills both views in the order of FEntries, including the hidden one, so that a row number means
// the same entry in each. The selection must be read before the clearing and is restored by row
// number, not by template.
void TFileNewDialog::ShowEntries()
{
    const int Keep = CurrentIndex();
    ListView->clear();
    DetailView->clear();
    const QLocale Locale;
    for (const TTemplateEntry& E : FEntries) {
        auto* Item = new QListWidgetItem(E.Caption, ListView);
        Item->setToolTip(E.Tip);
        if (FCurView == 0)
            Item->setIcon(PageIcon(E));
        auto* Row = new QTreeWidgetItem(DetailView);
        Row->setText(0, E.Caption);
        Row->setToolTip(0, E.Tip);
        if (!E.FileName.isEmpty()) {
            // A kilobyte is 1000 bytes here, so 45000 bytes show as 45 KB.
            Row->setText(1, Locale.toString(double(E.Size / 1000), 'f', 0) + QStringLiteral(" KB"));
            Row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            Row->setText(2, Locale.toString(E.Modified, QLocale::ShortFormat));
        }
    }
    if (Keep >= 0)
        SetCurrentIndex(Keep);
}

// Asks the visible view and gives -1 unless its current item is also selected, because Qt keeps
// the two apart and an item can be current without being selected.
int TFileNewDialog::CurrentIndex() const
{
    if (Views->currentWidget() == DetailView) {
        QTreeWidgetItem* Item = DetailView->currentItem();
        return Item && Item->isSelected() ? DetailView->indexOfTopLevelItem(Item) : -1;
    }
    QListWidgetItem* Item = ListView->currentItem();
    return Item && Item->isSelected() ? ListView->row(Item) : -1;
}

// Sets the row in both views, so the choice survives a change of view. An index out of range is
// ignored and leaves the selection alone.
void TFileNewDialog::SetCurrentIndex(int AIndex)
{
    if (AIndex < 0 || AIndex >= FEntries.size())
        return;
    ListView->setCurrentRow(AIndex);
    if (QListWidgetItem* Item = ListView->item(AIndex))
        Item->setSelected(true);
    if (QTreeWidgetItem* Row = DetailView->topLevelItem(AIndex)) {
        DetailView->setCurrentItem(Row);
        Row->setSelected(true);
    }
}

// Values from -1 to -3 count as the large icons. The current row is read before the switch,
// because CurrentIndex asks the visible view, and set again at the end.
void TFileNewDialog::SetTemplateView(int AView)
{
    if (AView < 0 && AView >= -3)
        AView = 0;
    const int Current = CurrentIndex();
    LargeIconsToolBtn->setChecked(AView == 0);
    ListToolBtn->setChecked(AView == 1);
    DetailsToolBtn->setChecked(AView == 2);
    if (AView == 0) {
        ListView->setViewMode(QListView::IconMode);
        ListView->setIconSize(QSize(64, 64));
        ListView->setGridSize(QSize(110, 96));
        ListView->setResizeMode(QListView::Adjust);
        Views->setCurrentWidget(ListView);
    } else if (AView == 1) {
        // The empty sizes take back the icon and grid sizes of the large icon view, which uses the
        // same widget.
        ListView->setViewMode(QListView::ListMode);
        ListView->setIconSize(QSize());
        ListView->setGridSize(QSize());
        ListView->setFlow(QListView::TopToBottom);
        ListView->setWrapping(true);
        Views->setCurrentWidget(ListView);
    } else if (AView == 2) {
        Views->setCurrentWidget(DetailView);
    }
    FCurView = AView;
    // The arrows and Return work on the entries, not on the view buttons.
    Views->currentWidget()->setFocus();
    // Only the large icons carry an image.
    for (int I = 0; I < ListView->count() && I < FEntries.size(); ++I)
        ListView->item(I)->setIcon(AView == 0 ? PageIcon(FEntries[I]) : QIcon());
    SetCurrentIndex(Current);
}

// Writes only a view that differs from the stored one. ShowFileNewDialog calls it after a valid
// choice, so a cancelled dialog doesn't store its view.
void TFileNewDialog::SaveTemplateView()
{
    if (FCurView != FView && Defs())
        WriteIniInteger(Defs()->UserFileName(), TemplatesSection, QStringLiteral("TemplateView"),
                        FCurView);
}

// A second click on the same column turns the direction round, another column starts ascending.
// FillTemplateList sets the column to -1, so the first click on a new tab is always ascending.
void TFileNewDialog::SortByColumn(int AColumn)
{
    if (AColumn == FColumnToSort)
        FSortInc = !FSortInc;
    else
        FSortInc = true;
    FColumnToSort = AColumn;
    const bool Inc = FSortInc;
    std::stable_sort(FEntries.begin(), FEntries.end(),
                     [AColumn, Inc](const TTemplateEntry& A, const TTemplateEntry& B) {
                         // Descending order swaps the operands instead of negating the result,
                         // since a negated comparison would call equal entries smaller than each
                         // other, which the sort doesn't allow. With sizes 10 and 20 descending,
                         // 20 < 10 is false for the pair and true the other way round, so 20 comes
                         // first; equal entries keep their order.
                         const TTemplateEntry& L = Inc ? A : B;
                         const TTemplateEntry& R = Inc ? B : A;
                         switch (AColumn) {
                         case 1:
                             return L.Size < R.Size;
                         case 2:
                             return L.Modified < R.Modified;
                         default:
                             return CompareText(L.Caption, R.Caption) < 0;
                         }
                     });
    DetailView->header()->setSortIndicatorShown(true);
    DetailView->header()->setSortIndicator(AColumn, Inc ? Qt::AscendingOrder : Qt::DescendingOrder);
    ShowEntries();
}

bool TFileNewDialog::CreateVisible() const
{
    return FCanCreate && FFolderWritable;
}

// The radio buttons keep their state while hidden. Without the visibility test, a template choice
// made on a writable tab would still count after a change to a read-only one.
bool TFileNewDialog::CreateChosen() const
{
    return CreateVisible() && CreateTemplate->isChecked();
}

void TFileNewDialog::SetCreateChosen(bool ATemplate)
{
    (ATemplate ? CreateTemplate : CreateProject)->setChecked(true);
}

bool TFileNewDialog::DeleteCurrent()
{
    const int Index = CurrentIndex();
    if (Index <= 0 || Index >= FEntries.size())
        return false;
    // A copy, because the entry is still needed for the cache after it has been removed from
    // FEntries.
    const TTemplateEntry E = FEntries[Index];
    if (AskYesNo(GetLanguageText(1883), Format(GetLanguageText(1884), {E.Caption}), mtConfirmation,
                 true) != 1)
        return false;
    QFile File(E.FileName);
    if (!File.remove()) {
        MessageDlgOk(GetLanguageText(1883),
                     Format(GetLanguageText(62810), {E.FileName, File.errorString()}), mtError);
        return false;
    }
    FEntries.removeAt(Index);
    // The entry must leave the cache too, or it would be back when the tab is opened again. It is
    // sought by file name because FEntries may be sorted while the cache is not, so the row number
    // doesn't fit here.
    QVector<TTemplateEntry>& Cached = FCache[GroupFolder(FTab)];
    Cached.erase(std::remove_if(Cached.begin(), Cached.end(),
                                [&E](const TTemplateEntry& C) { return C.FileName == E.FileName; }),
                 Cached.end());
    ShowEntries();
    // Selects the entry that moved up into the gap, or the new last one: deleting row 3 of 4
    // leaves 3 entries, and the smaller of 3 and 2 is 2.
    SetCurrentIndex(std::min(Index, int(FEntries.size()) - 1));
    return true;
}

void TFileNewDialog::ShowPopup(const QPoint& AAt, QWidget* AFrom)
{
    const int Index = CurrentIndex();
    if (Index < 0)
        return;
    QMenu Menu(this);
    if (CreateVisible())
        Menu.addAction(GetLanguageText(1860), this, [this] {
            SetCreateChosen(true);
            accept();
        });
    Menu.addAction(GetLanguageText(1870), this, &QDialog::accept);
    // Deleting is offered under the same row condition that DeleteCurrent checks, and only where
    // the folder is writable and templates may be created.
    if (CreateVisible() && Index > 0) {
        Menu.addSeparator();
        Menu.addAction(GetLanguageText(1871), this, [this] { DeleteCurrent(); });
    }
    Menu.exec(AFrom->mapToGlobal(AAt));
}

// ------------------------------------------------------------------------------- routines

bool ShowFileNewDialog(bool AProjectPage, const QList<TPageFunction>& ATemplateTypes,
                       bool& ACanCreate, TFileNewResult& AResult)
{
    // ACanCreate works both ways: going in it allows making a template, coming out it tells
    // whether the user chose that. Without template groups no form is shown, ACanCreate becomes
    // false and the result is true with AResult untouched, so the caller goes on without a
    // template.
    TFileNewDialog Form(nullptr, AProjectPage, ATemplateTypes, ACanCreate);
    if (!Form.LoadTemplateGroups()) {
        ACanCreate = false;
        return true;
    }
    Form.SetCaptions();
    // The entries come before the view, since SetTemplateView gives icons to the rows already
    // present and restores their selection.
    Form.FillTemplateList(0);
    Form.SetTemplateView(Form.View());
    bool Result = RunForm(&Form, QStringLiteral("TFileNewDialog"));
    const int Tab = Form.TabControl->currentIndex();
    const int Item = Form.CurrentIndex();
    // An accepted dialog counts only with a tab and a selected row, which also makes the index
    // into the entries below valid.
    Result = Result && Tab >= 0 && Item >= 0;
    if (Result) {
        const TTemplateEntry& E = Form.Entries()[Item];
        AResult.Folder = Form.GroupFolder(Tab);
        // The file as found: its extension may be written in another case.
        AResult.FileName = E.FileName;
        AResult.PageFunction = Form.GroupFunction(Tab);
        AResult.PageTemplate = !Form.IsProjectGroup(Tab);
        Form.SaveTemplateView();
    }
    ACanCreate = Result && Form.CreateChosen();
    ProcessMessagesGuarded();
    return Result;
}

// Records the page size and the name of the first page header's library, which the dialog shows as
// icon and tip. The application data is created if the drawing has none. Without a header the key
// is erased, so that a name from an earlier call doesn't stay behind.
void SaveTemplateData(TDrawing& ADrawing, const TDocPage& APage)
{
    if (!ADrawing.ApplicationData())
        (void)ADrawing.SetApplicationData(std::make_unique<TApplicationData>());
    TApplicationData* Data = ADrawing.ApplicationData();
    Data->WriteString(TemplateDataSection, QStringLiteral("Size"), APage.SizeName());
    const TGdrSymbol* Header = APage.GetPageHeaders(1);
    if (Header && Header->LibType())
        Data->WriteString(TemplateDataSection, QStringLiteral("Header"),
                          GetFileNamePart(0, Header->LibType()->LibName()));
    else
        Data->EraseKey(TemplateDataSection, QStringLiteral("Header"));
}

// Only the normal page has two names, one as a page template and one otherwise; a function not
// listed gives an empty string.
String PageFunctionName(bool APageTemplate, TPageFunction APageFunction)
{
    switch (APageFunction) {
    case pf_Normal:
        return GetLanguageText(APageTemplate ? 676 : 32);
    case pf_Index:
        return GetLanguageText(679);
    case pf_Part:
        return GetLanguageText(680);
    case pf_Comp:
        return GetLanguageText(902);
    case pf_Term:
        return GetLanguageText(982);
    case pf_Cable:
        return GetLanguageText(1021);
    case pf_PLC:
        return GetLanguageText(1034);
    case pf_Divider:
        return GetLanguageText(1700);
    default:
        return String();
    }
}

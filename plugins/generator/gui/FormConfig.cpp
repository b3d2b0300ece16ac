/*
 * Builds the settings dialog in code and keeps the list of folder aliases directly in the cells of
 * a two-column grid, alias in column 0 and folder in column 1. Menu items, the browse button and
 * F10 work on those cells, mostly on the current row, and the alias table is built anew from them
 * when a path has to be packed or unpacked. Writes to a cell come back through the itemChanged
 * handler, which fills in missing aliases; bulk changes set FFilling to keep it quiet. Captions
 * are loaded apart from construction, so that they can be loaded again while the dialog is open.
 */
#include "FormConfig.h"

#include "tools/toolkit/PathDelegate.h"

#include "plugins/base/KvnDefs.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"
#include "plugins/generator/core/FolderDialog.h"
#include "plugins/generator/core/GeneratorSettings.h"

#include "foundation/gui/UiHelpers.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int AliasColumnWidth = 124;
// Used both for the button's size and for its offset from the right edge in PlaceBrowseButton, so
// the two stay in step.
constexpr int BrowseButtonSize = 18;

String Quoted(const String& text)
{
    return u'\'' + text + u'\'';
}

} // namespace

// Controls come first, then the signal connections, then LoadCaptions, which dereferences nearly
// all of the controls and so cannot run earlier. Every control gets a parent below the dialog, and
// Qt deletes them with it.
TFormConfig::TFormConfig(QWidget* owner) : QDialog(owner)
{
    // With these hints the title bar has a caption but no system menu or close button; BtnClose at
    // the bottom accepts the dialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setMinimumSize(599, 360);
    auto* main = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    main->addWidget(PageControl1);

    // Generation page.
    TabSheetCreateProject = new QWidget(PageControl1);
    auto* create = new QVBoxLayout(TabSheetCreateProject);
    LabelOptionsForCreate = new QLabel(TabSheetCreateProject);
    // This copy of the font is used again for the heading on the dump page.
    QFont bold = LabelOptionsForCreate->font();
    bold.setBold(true);
    LabelOptionsForCreate->setFont(bold);
    create->addWidget(LabelOptionsForCreate);
    LabelTemplatePath = new QLabel(TabSheetCreateProject);
    create->addWidget(LabelTemplatePath);
    // The grid starts with one row and is never taken below that: SetTemplateFolders and
    // RemoveFolderRow both keep a last row, even a blank one.
    StringGridFolders = new QTableWidget(1, 2, TabSheetCreateProject);
    StringGridFolders->horizontalHeader()->hide();
    StringGridFolders->verticalHeader()->hide();
    StringGridFolders->verticalHeader()->setSectionsMovable(true);
    StringGridFolders->horizontalHeader()->setStretchLastSection(true);
    StringGridFolders->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGridFolders->setEditTriggers(QAbstractItemView::DoubleClicked |
                                       QAbstractItemView::EditKeyPressed |
                                       QAbstractItemView::AnyKeyPressed);
    // A view does not take ownership of its delegate, so the grid is passed as parent to have it
    // deleted.
    StringGridFolders->setItemDelegateForColumn(1, new TCompactPathDelegate(4, StringGridFolders));
    StringGridFolders->setContextMenuPolicy(Qt::CustomContextMenu);
    StringGridFolders->setMinimumHeight(90);
    StringGridFolders->verticalHeader()->setDefaultSectionSize(
        StringGridFolders->fontMetrics().height() + 6);
    // Both objects are needed: key presses arrive at the grid itself, tooltip events at its
    // viewport. eventFilter tells them apart by the watched object.
    StringGridFolders->installEventFilter(this);
    StringGridFolders->viewport()->installEventFilter(this);
    create->addWidget(StringGridFolders, 1);
    // The button is a child of the grid, not of the viewport, so PlaceBrowseButton has to convert
    // viewport coordinates before moving it.
    BtnBrowse = new QPushButton(QStringLiteral("..."), StringGridFolders);
    BtnBrowse->setFixedSize(BrowseButtonSize, BrowseButtonSize);
    BtnBrowse->hide();

    GroupBoxGeneratorOptions = new QGroupBox(TabSheetCreateProject);
    auto* options = new QGridLayout(GroupBoxGeneratorOptions);
    ChkUpdateLists = new QCheckBox(GroupBoxGeneratorOptions);
    ChkUpdatePlans = new QCheckBox(GroupBoxGeneratorOptions);
    ChkUpdateFromDB = new QCheckBox(GroupBoxGeneratorOptions);
    ChkAutonumSymbols = new QCheckBox(GroupBoxGeneratorOptions);
    ChkMergeRefDes = new QCheckBox(GroupBoxGeneratorOptions);
    options->addWidget(ChkUpdateLists, 0, 0);
    options->addWidget(ChkUpdatePlans, 1, 0);
    options->addWidget(ChkUpdateFromDB, 2, 0);
    options->addWidget(ChkAutonumSymbols, 3, 0);
    options->addWidget(ChkMergeRefDes, 4, 0);
    LabelForceTemplate = new QLabel(GroupBoxGeneratorOptions);
    options->addWidget(LabelForceTemplate, 5, 0, 1, 2);
    auto* force = new QHBoxLayout;
    EditForceTemplate = new QLineEdit(GroupBoxGeneratorOptions);
    ButtonForceTemplateBrowse = new QPushButton(QStringLiteral("..."), GroupBoxGeneratorOptions);
    ButtonForceTemplateBrowse->setFixedWidth(24);
    force->addWidget(EditForceTemplate);
    force->addWidget(ButtonForceTemplateBrowse);
    options->addLayout(force, 6, 0, 1, 2);
    RadioGroupSyncPLCs = new QGroupBox(GroupBoxGeneratorOptions);
    auto* sync = new QVBoxLayout(RadioGroupSyncPLCs);
    SyncPLCButtons = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        SyncPLCItems[i] = new QRadioButton(RadioGroupSyncPLCs);
        // The button id equals the array index, which lets SyncPLCIndex return checkedId as the
        // item index.
        SyncPLCButtons->addButton(SyncPLCItems[i], i);
        sync->addWidget(SyncPLCItems[i]);
    }
    // One button is checked from the start; otherwise checkedId would give -1 until the user picks
    // one.
    SyncPLCItems[0]->setChecked(true);
    options->addWidget(RadioGroupSyncPLCs, 0, 1, 3, 1);
    GroupMakeInvisible = new QGroupBox(GroupBoxGeneratorOptions);
    auto* invisible = new QVBoxLayout(GroupMakeInvisible);
    ChkUnrefCables = new QCheckBox(GroupMakeInvisible);
    ChkUnrefSignals = new QCheckBox(GroupMakeInvisible);
    invisible->addWidget(ChkUnrefCables);
    invisible->addWidget(ChkUnrefSignals);
    options->addWidget(GroupMakeInvisible, 3, 1, 2, 1);
    create->addWidget(GroupBoxGeneratorOptions);
    // Tabs are added without text; LoadCaptions finds each page by indexOf and names it.
    PageControl1->addTab(TabSheetCreateProject, QString());

    // Page of project definition files written from the open project.
    TabSheetDump = new QWidget(PageControl1);
    auto* dump = new QVBoxLayout(TabSheetDump);
    LabelOptionsForDump = new QLabel(TabSheetDump);
    LabelOptionsForDump->setFont(bold);
    dump->addWidget(LabelOptionsForDump);
    ChkDumpProjectData = new QCheckBox(TabSheetDump);
    ChkDumpRefDes = new QCheckBox(TabSheetDump);
    dump->addWidget(ChkDumpProjectData);
    dump->addWidget(ChkDumpRefDes);
    GroupDumpRowHeadings = new QGroupBox(TabSheetDump);
    auto* headings = new QVBoxLayout(GroupDumpRowHeadings);
    ChkVariableNames = new QCheckBox(GroupDumpRowHeadings);
    ChkVariableTextType = new QCheckBox(GroupDumpRowHeadings);
    headings->addWidget(ChkVariableNames);
    headings->addWidget(ChkVariableTextType);
    dump->addWidget(GroupDumpRowHeadings);
    GroupGenerator = new QGroupBox(TabSheetDump);
    auto* generator = new QVBoxLayout(GroupGenerator);
    ChkDumpFolders = new QCheckBox(GroupGenerator);
    ChkDumpGenerationOptions = new QCheckBox(GroupGenerator);
    generator->addWidget(ChkDumpFolders);
    generator->addWidget(ChkDumpGenerationOptions);
    dump->addWidget(GroupGenerator);
    dump->addStretch();
    PageControl1->addTab(TabSheetDump, QString());

    // File format page.
    TabSheetAdvanced = new QWidget(PageControl1);
    auto* advanced = new QVBoxLayout(TabSheetAdvanced);
    GrpCSVFormat = new QGroupBox(TabSheetAdvanced);
    auto* csv = new QGridLayout(GrpCSVFormat);
    LabelSepChar = new QLabel(GrpCSVFormat);
    EditDelimiter = new QLineEdit(QStringLiteral(";"), GrpCSVFormat);
    // The limit allows one character but not fewer than none: the user can still leave the field
    // empty.
    EditDelimiter->setMaxLength(1);
    EditDelimiter->setFixedWidth(40);
    LabelQuoteChar = new QLabel(GrpCSVFormat);
    EditQuote = new QLineEdit(QStringLiteral("\""), GrpCSVFormat);
    EditQuote->setMaxLength(1);
    EditQuote->setFixedWidth(40);
    csv->addWidget(LabelSepChar, 0, 0);
    csv->addWidget(EditDelimiter, 0, 1);
    csv->addWidget(LabelQuoteChar, 1, 0);
    csv->addWidget(EditQuote, 1, 1);
    csv->setColumnStretch(2, 1);
    advanced->addWidget(GrpCSVFormat);
    advanced->addStretch();
    PageControl1->addTab(TabSheetAdvanced, QString());

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnClose = new QPushButton(this);
    BtnClose->setDefault(true);
    buttons->addWidget(BtnClose);
    main->addLayout(buttons);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::accept);

    PopupMenuFolders = new QMenu(this);
    // The actions look up the current row when they are triggered, so the row must already be
    // current when the menu opens.
    PopupNewFolder = PopupMenuFolders->addAction(QString(), this, [this] { NewFolder(); });
    PopupEdit = PopupMenuFolders->addAction(QString(), this, [this] { EditAlias(); });
    PopupRemoveFolder =
        PopupMenuFolders->addAction(QString(), this, [this] { AskRemoveFolderRow(); });
    PopupExplore = PopupMenuFolders->addAction(
        QString(), this, [this] { ExploreFolder(StringGridFolders->currentRow()); });
    PopupRelativeToX = PopupMenuFolders->addAction(
        QString(), this, [this] { SetPathRelativeTo(StringGridFolders->currentRow()); });

    connect(
        StringGridFolders, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
            // Moves the current cell to the row under the pointer, because the menu actions work
            // on the current row. The column is kept, or becomes 0 if there was no current cell.
            // Below the last row rowAt gives -1 and the former current row stays the target.
            const int row = StringGridFolders->rowAt(pos.y());
            if (row >= 0)
                StringGridFolders->setCurrentCell(row, StringGridFolders->currentColumn() < 0
                                                           ? 0
                                                           : StringGridFolders->currentColumn());
            PreparePopup(StringGridFolders->currentRow());
            PopupMenuFolders->popup(StringGridFolders->viewport()->mapToGlobal(pos));
        });
    connect(StringGridFolders, &QTableWidget::currentCellChanged, this,
            [this](int row) { PlaceBrowseButton(row); });
    // A click on the cell that is already current does not emit currentCellChanged, so clicks
    // place the button as well.
    connect(StringGridFolders, &QTableWidget::cellClicked, this,
            [this](int row) { PlaceBrowseButton(row); });
    connect(StringGridFolders, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // A folder typed into a row without alias gives the row a new one.
        if (FFilling || !item)
            return;
        const int row = item->row();
        // Setting the alias emits itemChanged again. That second call ends here, since a name from
        // NewAliasName always ends in a number and is never blank.
        if (AliasAt(row).trimmed().isEmpty() && !FolderAt(row).trimmed().isEmpty())
            SetCell(row, 0, NewAliasName(row));
    });
    connect(BtnBrowse, &QPushButton::clicked, this, [this] { BrowseFolder(); });
    connect(ButtonForceTemplateBrowse, &QPushButton::clicked, this,
            [this] { BrowseForceTemplate(); });

    LoadCaptions();
    StringGridFolders->setColumnWidth(0, AliasColumnWidth);
    // Placeholders until the folders are set.
    SetCell(0, 0, QStringLiteral("A1"));
    SetCell(0, 1, QStringLiteral("C:\\"));
}

TFormConfig::~TFormConfig() = default;

// Sets nothing but texts, so it can run any number of times without touching the user's entries;
// mousePressEvent relies on this after reloading the language.
void TFormConfig::LoadCaptions()
{
    setWindowTitle(GetToolString(54013));
    LabelOptionsForDump->setText(
        Format(GetToolString(54060), {Quoted(RemoveAccelerator(GetToolString(54008)))}));
    PageControl1->setTabText(PageControl1->indexOf(TabSheetDump), GetToolString(54106));
    PageControl1->setTabText(PageControl1->indexOf(TabSheetAdvanced), GetToolString(54107));
    LabelOptionsForCreate->setText(
        Format(GetToolString(54060),
               {Quoted(RemoveAccelerator(GetToolString(54015))) + QStringLiteral(" / ") +
                Quoted(RemoveAccelerator(GetToolString(54016)))}));
    PageControl1->setTabText(PageControl1->indexOf(TabSheetCreateProject),
                             ShortenCaption(GetToolString(54057)));
    GroupDumpRowHeadings->setTitle(GetToolString(54009));
    ChkUpdateLists->setText(GetToolString(54058));
    ChkUpdatePlans->setText(GetToolString(54100));
    ChkAutonumSymbols->setText(GetToolString(54067));
    ChkMergeRefDes->setText(GetToolString(54094));
    LabelForceTemplate->setText(GetToolString(61967));
    GrpCSVFormat->setTitle(GetToolString(54010));
    LabelTemplatePath->setText(GetToolString(54078));
    LabelSepChar->setText(GetToolString(54012));
    LabelQuoteChar->setText(GetToolString(54011));
    BtnClose->setText(GetToolString(6));
    ChkUpdateFromDB->setText(GetToolString(54062));
    ChkVariableNames->setText(GetToolString(54076));
    ChkVariableTextType->setText(GetToolString(54077));
    ChkDumpProjectData->setText(GetToolString(54080));
    ChkDumpRefDes->setText(GetToolString(54095));
    PopupNewFolder->setText(TlGetLanguageText(25));
    PopupEdit->setText(TlGetLanguageText(26));
    PopupRemoveFolder->setText(TlGetLanguageText(51078));
    PopupExplore->setText(TlGetLanguageText(27));
    RadioGroupSyncPLCs->setTitle(TlGetLanguageText(54087));
    // The three captions have consecutive ids in button order, so button 2 takes text 54090.
    for (int i = 0; i < 3; ++i)
        SyncPLCItems[i]->setText(TlGetLanguageText(Word(54088 + i)));
    GroupMakeInvisible->setTitle(TlGetLanguageText(54091));
    ChkUnrefCables->setText(TlGetLanguageText(54092));
    ChkUnrefSignals->setText(TlGetLanguageText(54093));
    GroupGenerator->setTitle(GetToolString(54105));
    ChkDumpGenerationOptions->setText(GetToolString(54102));
    ChkDumpFolders->setText(GetToolString(54103));
    GroupBoxGeneratorOptions->setTitle(GetToolString(54104));
}

// Looks backwards for the last blank among the first 32 characters; i counts from 1. A caption of
// 40 characters whose last such blank is the 20th becomes its first 19 characters plus the dots,
// 22 in all. Without a blank it is cut hard at 32, which with the dots gives 35, the same limit as
// for an unchanged caption.
String TFormConfig::ShortenCaption(const String& caption)
{
    if (caption.size() <= 35)
        return caption;
    for (qsizetype i = 32; i >= 1; --i)
        if (caption[i - 1] == u' ')
            return caption.left(i - 1) + QStringLiteral("...");
    return caption.left(32) + QStringLiteral("...");
}

// Drops refused characters instead of replacing them, along with control characters below 32: "My
// Dir:1" becomes "MyDir1". The result can be empty if nothing else was typed.
String TFormConfig::CleanAlias(const String& alias)
{
    static const String Refused = QStringLiteral(" !\"#%&'*./:<>?\\|");
    String result;
    for (QChar c : alias)
        if (c.unicode() >= 32 && !Refused.contains(c))
            result += c;
    return result;
}

String TFormConfig::AliasAt(int row) const
{
    // A table cell has no item until something is stored in it, as in a row just added by
    // setRowCount; such a cell reads as empty text.
    const QTableWidgetItem* item = StringGridFolders->item(row, 0);
    return item ? item->text() : String();
}

String TFormConfig::FolderAt(int row) const
{
    const QTableWidgetItem* item = StringGridFolders->item(row, 1);
    return item ? item->text() : String();
}

// Creates the item on first use; setItem hands it to the table, which owns it from then on. Either
// way itemChanged is emitted, so callers that write several cells in a row set FFilling first.
void TFormConfig::SetCell(int row, int column, const String& text)
{
    QTableWidgetItem* item = StringGridFolders->item(row, column);
    if (item)
        item->setText(text);
    else
        StringGridFolders->setItem(row, column, new QTableWidgetItem(text));
}

// Replaces the whole grid. FFilling stays set meanwhile, or the itemChanged handler would invent
// an alias for an entry that has none as soon as its folder is written.
void TFormConfig::SetTemplateFolders(const TStrings* folders)
{
    FFilling = true;
    StringGridFolders->clearContents();
    StringGridFolders->setRowCount(1);
    for (int i = 0; i < folders->Count(); ++i) {
        SetCell(i, 0, folders->Names(i));
        SetCell(i, 1, TUIC::ExpandFolder(folders->ValueFromIndex(i)));
        // Keeps one blank row ahead, so that row i + 1 exists when the next entry is written. Two
        // entries leave three rows here.
        StringGridFolders->setRowCount(i + 2);
    }
    // Removes the spare row and any trailing entries without a folder, but stops at one row. An
    // empty list therefore leaves a single blank row, while entries without a folder between
    // others stay.
    while (StringGridFolders->rowCount() > 1 &&
           FolderAt(StringGridFolders->rowCount() - 1).trimmed().isEmpty())
        StringGridFolders->setRowCount(StringGridFolders->rowCount() - 1);
    FFilling = false;
}

// Skips rows without a folder. A row with a folder but a blank alias gets a generated name in the
// output alone; the grid is not changed.
void TFormConfig::GetTemplateFolders(TStrings* folders) const
{
    for (int row = 0; row < StringGridFolders->rowCount(); ++row) {
        const String folder = FolderAt(row).trimmed();
        if (folder.isEmpty())
            continue;
        String alias = AliasAt(row).trimmed();
        if (alias.isEmpty())
            alias = NewAliasName(row);
        folders->Add(alias + u'=' + TUIC::PackFolder(folder));
    }
}

// Returns a reference to the member that the next call clears and refills, so a caller should not
// keep it across later calls. An edit in the grid shows up in it after the next call.
const TAliases& TFormConfig::Aliases()
{
    FAliases.Clear();
    for (int row = 0; row < StringGridFolders->rowCount(); ++row)
        FAliases.Add(AliasAt(row), FolderAt(row));
    return FAliases;
}

// Proposes a name that no row uses yet, continuing the alias above. Rows 0 and 1 count from "A":
// with "A1" in row 0, row 1 tries "A1", finds it taken and gets "A2". For row 3 below "LIB7" the
// result is "LIB8", or "LIB9" if that exists.
String TFormConfig::NewAliasName(int row) const
{
    String base = QStringLiteral("A");
    if (row > 1) {
        base = AliasAt(row - 1);
        // A blank alias above counts as "A" as well.
        if (base == QStringLiteral("TEMPLATES") || base.trimmed().isEmpty())
            base = QStringLiteral("A");
    }
    // Upper and lower case count as the same name, and the row being named is compared too.
    auto taken = [this](const String& name) {
        for (int r = 0; r < StringGridFolders->rowCount(); ++r)
            if (AliasAt(r).compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    String name = base;
    do {
        // Splits off the trailing digits and raises their number by one. Without digits the number
        // reads as 0, so "LIB" gives "LIB1"; leading zeros are lost, so "X007" gives "X8". A digit
        // run too long for an int also reads as 0 and starts again at 1. The step runs at least
        // once, so the base is not returned unchanged.
        qsizetype digits = name.size();
        while (digits > 0 && name[digits - 1].isDigit())
            --digits;
        const int n = name.mid(digits).toInt();
        name = name.left(digits) + String::number(n + 1);
    } while (taken(name));
    return name;
}

// Compares the cell texts as they stand, ignoring case, without unpacking aliases. The first
// matching row wins, not the longest match: with "C:\" in row 0 and "C:\Lib\" in row 1,
// "C:\Lib\Sub\" in row 2 yields the alias of row 0. An empty result means there is nothing to be
// relative to.
String TFormConfig::FindRelativeAlias(int row) const
{
    if (row < 0 || row >= StringGridFolders->rowCount())
        return {};
    const String folder = FolderAt(row).toUpper();
    for (int r = 0; r < row; ++r) {
        const String above = FolderAt(r).toUpper();
        // Every text starts with an empty one, so without the first test a blank row above would
        // match.
        if (!above.isEmpty() && folder.startsWith(above))
            return AliasAt(r).toUpper();
    }
    return {};
}

// Unpacks the cell to a full path first and packs it again with just the alias found, so an alias
// already in the text does not get in the way. Without a match the cell stays as it is.
void TFormConfig::SetPathRelativeTo(int row)
{
    const String alias = FindRelativeAlias(row);
    if (alias.isEmpty())
        return;
    const TAliases& aliases = Aliases();
    SetCell(row, 1, aliases.Packfilepath(aliases.UnpackFilepath(FolderAt(row)), {alias}));
}

// Spreads a list pasted into the folder cell over several rows. With "C:\Base;LIB=D:\Lib", row 0
// keeps "C:\Base" and a new row 1 gets alias LIB and folder "D:\Lib". It acts on a grid with one
// row whose folder holds "=", so an existing list is not disturbed.
void TFormConfig::SplitPastedFolders()
{
    if (StringGridFolders->rowCount() != 1 || !FolderAt(0).contains(u'='))
        return;
    TStringList items;
    items.SetDelimiter(u';');
    // Strict splitting breaks at semicolons alone; otherwise blanks inside a folder name would
    // split it too.
    items.SetStrictDelimiter(true);
    items.SetDelimitedText(FolderAt(0));
    FFilling = true;
    // The cell holds at least an "=", so the list has a first item.
    SetCell(0, 1, items[0]);
    for (int i = 1; i < items.Count(); ++i) {
        const int row = StringGridFolders->rowCount();
        StringGridFolders->setRowCount(row + 1);
        String alias = items.Names(i);
        if (alias.isEmpty())
            alias = NewAliasName(row);
        SetCell(row, 0, alias);
        SetCell(row, 1, TUIC::ExpandFolder(items.ValueFromIndex(i)));
    }
    FFilling = false;
}

// The only row is blanked instead of removed, which keeps row 0 in place for the code that writes
// to it. Rows outside the grid are ignored.
void TFormConfig::RemoveFolderRow(int row)
{
    if (row < 0 || row >= StringGridFolders->rowCount())
        return;
    FFilling = true;
    if (StringGridFolders->rowCount() == 1) {
        SetCell(0, 0, String());
        SetCell(0, 1, String());
    } else {
        StringGridFolders->removeRow(row);
    }
    FFilling = false;
    // Rows below have moved up and the current row may be another one now, so the button has to
    // follow.
    PlaceBrowseButton(StringGridFolders->currentRow());
}

// Asks before removing; NewFolder calls RemoveFolderRow directly to drop its own unfinished row
// without a question.
void TFormConfig::AskRemoveFolderRow()
{
    const int row = StringGridFolders->currentRow();
    if (row < 0)
        return;
    if (ToolMessageBox(Format(GetToolString(54081), {AliasAt(row)}), windowTitle(),
                       TToolDialogType::Confirmation, 0,
                       QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        RemoveFolderRow(row);
}

// Returns true when a folder was chosen and written to the current row; a missing row or a
// cancelled dialog returns false and leaves the cell alone.
bool TFormConfig::BrowseFolder()
{
    const int row = StringGridFolders->currentRow();
    if (row < 0)
        return false;
    const TAliases& aliases = Aliases();
    // Taken from the old text before it is replaced, and passed to Packfilepath below together
    // with the new path.
    const QStringList remembered = aliases.GetListOfAliases(FolderAt(row));
    String folder =
        FolderAt(row).isEmpty() ? TUIC::StandardFolder() : aliases.UnpackFilepath(FolderAt(row));
    // On Windows a bare "C:" means the current folder of that drive; with the separator it means
    // the root.
    if (!folder.endsWith(u'\\') && !folder.endsWith(u'/'))
        folder += QDir::separator();
    TFolderDialog dialog(this);
    dialog.Title = TlGetLanguageText(54082);
    dialog.Caption = dialog.Title;
    const String absolute = QFileInfo(folder).absoluteFilePath();
    // A path that is not an existing folder is not passed on; the dialog then gets an empty start
    // folder.
    dialog.Directory = QFileInfo(absolute).isDir() ? absolute : String();
    if (!dialog.Execute())
        return false;
    String chosen =
        aliases.Packfilepath(QFileInfo(dialog.Directory).absoluteFilePath(), remembered);
    // The closing separator matters to the prefix test in FindRelativeAlias: "C:\Lib\" does not
    // begin "C:\Library\", but "C:\Lib" would.
    if (!chosen.endsWith(QDir::separator()))
        chosen += QDir::separator();
    SetCell(row, 1, chosen);
    return true;
}

// Asks for the alias, then goes straight on to the folder. Cancelling the first question keeps the
// alias and still opens the folder dialog.
void TFormConfig::EditAlias()
{
    const int row = StringGridFolders->currentRow();
    if (row < 0)
        return;
    // Gives the prompt a proposed name to show instead of an empty field.
    if (AliasAt(row).trimmed().isEmpty())
        SetCell(row, 0, NewAliasName(row));
    bool ok = false;
    const String answer =
        QInputDialog::getText(this, TlGetLanguageText(54083), TlGetLanguageText(54084),
                              QLineEdit::Normal, AliasAt(row), &ok);
    // If cleaning leaves nothing and the row has a folder, the itemChanged handler puts a new name
    // in at once.
    if (ok)
        SetCell(row, 0, CleanAlias(answer));
    StringGridFolders->setCurrentCell(row, 1);
    BrowseFolder();
}

// A complete current row makes the grid grow by one, and the new entry is made in the last row.
// EditAlias then asks for its alias and folder.
void TFormConfig::NewFolder()
{
    const int current = StringGridFolders->currentRow();
    if (current >= 0 && !AliasAt(current).isEmpty() && !FolderAt(current).isEmpty())
        StringGridFolders->setRowCount(StringGridFolders->rowCount() + 1);
    const int last = StringGridFolders->rowCount() - 1;
    // EditAlias and BrowseFolder work on the current row, so it has to be set before they run.
    StringGridFolders->setCurrentCell(last, 0);
    SetCell(last, 0, NewAliasName(last));
    EditAlias();
    // Cancelling the folder dialog leaves the new row without a folder, and it is taken away
    // again, or blanked if it is the only one.
    if (FolderAt(last).isEmpty() || AliasAt(last).isEmpty())
        RemoveFolderRow(last);
    // Opens the cell for typing right away; a current cell that has no item yet gives null and is
    // skipped.
    if (QTableWidgetItem* item = StringGridFolders->currentItem())
        StringGridFolders->editItem(item);
}

// The cell may hold an alias, so it is unpacked to a real path first. Throws Exception if the
// desktop refuses to open it; a negative row does nothing.
void TFormConfig::ExploreFolder(int row)
{
    if (row < 0)
        return;
    const String folder = Aliases().UnpackFilepath(FolderAt(row));
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        throw Exception(QStringLiteral("Cannot open the folder %1").arg(folder));
}

// With row -1 the item for a new folder is the one left showing, since FindRelativeAlias answers
// an out-of-range row with an empty alias.
void TFormConfig::PreparePopup(int row)
{
    const bool current = row >= 0;
    PopupRemoveFolder->setVisible(current);
    PopupEdit->setVisible(current);
    PopupExplore->setVisible(current);
    const String alias = FindRelativeAlias(row);
    PopupRelativeToX->setText(Format(TlGetLanguageText(54085), {alias}));
    PopupRelativeToX->setVisible(!alias.isEmpty());
}

void TFormConfig::SetMode(TConfigFormMode mode)
{
    FMode = mode;
    // Any mode other than cmShowGeneratePage brings up the dump page. The user can still switch
    // tabs; FMode does not follow.
    PageControl1->setCurrentWidget(mode == cmShowGeneratePage ? TabSheetCreateProject
                                                              : TabSheetDump);
    PlaceBrowseButton(StringGridFolders->currentRow());
}

int TFormConfig::SyncPLCIndex() const
{
    return SyncPLCButtons->checkedId();
}

void TFormConfig::SetSyncPLCIndex(int index)
{
    // An index outside 0 to 2 is ignored and the present choice stays.
    if (index >= 0 && index < 3)
        SyncPLCItems[index]->setChecked(true);
}

// Puts the button at the right end of the row's folder cell, or hides it if the row does not
// exist. The position is fixed at the time of the call, so code that changes rows or layout has to
// call it again.
void TFormConfig::PlaceBrowseButton(int row)
{
    if (row < 0 || row >= StringGridFolders->rowCount()) {
        BtnBrowse->hide();
        return;
    }
    const QRect cell = StringGridFolders->visualRect(StringGridFolders->model()->index(row, 1));
    // In a viewport 400 wide the button starts at x = 382. mapTo then adds the viewport's offset
    // inside the grid, the button's parent.
    const QPoint topLeft = StringGridFolders->viewport()->mapTo(
        StringGridFolders,
        QPoint(StringGridFolders->viewport()->width() - BrowseButtonSize, cell.top()));
    BtnBrowse->move(topLeft);
    BtnBrowse->show();
    // The viewport is a sibling and would otherwise be able to cover the button.
    BtnBrowse->raise();
}

void TFormConfig::BrowseForceTemplate()
{
    const String file =
        QFileDialog::getOpenFileName(this, String(), EditForceTemplate->text(),
                                     GetToolString(61968).replace(u'|', QStringLiteral(";;")));
    // A cancelled dialog returns an empty name, and the former entry is kept.
    if (!file.isEmpty())
        EditForceTemplate->setText(file);
}

// Returning true ends the handling of an event here; everything else goes on to QDialog.
bool TFormConfig::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == StringGridFolders && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F10) {
        SplitPastedFolders();
        return true;
    }
    if (watched == StringGridFolders->viewport() && event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Tooltip events come from the viewport, so their position is already in the coordinates
        // rowAt expects.
        const int row = StringGridFolders->rowAt(help->pos().y());
        if (row < 0) {
            QToolTip::hideText();
        } else {
            // Aliases raises an exception for an illegal alias, which can stand in the grid while
            // the user is still editing. Qt does not support exceptions leaving an event handler,
            // so the tip is just hidden.
            try {
                QToolTip::showText(help->globalPos(), Aliases().UnpackFilepath(FolderAt(row)),
                                   StringGridFolders);
            } catch (const Exception&) {
                QToolTip::hideText();
            }
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// A left click with Ctrl and no other modifier reloads the language texts and shows them at once.
// Clicks that a child control handles itself do not get here.
void TFormConfig::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::ControlModifier) {
        try {
            ToolStrings().ReloadLanguage(KvnDefs().HomeDirectory());
        } catch (const Exception&) {
            // no home folder yet: the texts stay
        }
        LoadCaptions();
    }
    QDialog::mousePressEvent(event);
}

void TFormConfig::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centres the dialog on its parent each time it is shown; without a parent the position is
    // left as it is.
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    // The grid has its real size by now, so a position worked out before showing may no longer
    // fit.
    PlaceBrowseButton(StringGridFolders->currentRow());
}

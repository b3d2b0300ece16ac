// The external-list page of the component wizard: a workbook's rows to tick, the definition
// written into the ticked rows and the workbook saved again.

#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "platform/rtl/Exceptions.h"
#include "uicore/Dialogs.h"
#include "uikit/ClassicColors.h"
#include "wizard/CompSymbolSyntax.h"
#include "wizard/FormWizardComp.h"
#include "wizard/WizardOtherSymbols.h"
#include "wizard/WizardPageParts.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

using wizardparts::Text;

namespace {

// Holds the one replaceable file chooser. It is created on first use and stays empty until
// SetWizardFileChooser fills it; while it is empty, ChooseWizardFile falls back to the Qt dialogs.
TWizardFileChooser& FileChooser()
{
    static TWizardFileChooser chooser;
    return chooser;
}

} // namespace

// AFile goes in as the name to propose and comes out as the name chosen. A cancelled Qt dialog
// returns an empty string, which gives false and leaves AFile as it was. An installed chooser
// takes over the whole question, and AParent plays no part then.
bool ChooseWizardFile(QWidget* AParent, bool ASave, const String& AFilter, String& AFile)
{
    if (FileChooser())
        return FileChooser()(ASave, AFilter, AFile);
    const String chosen = ASave ? QFileDialog::getSaveFileName(AParent, {}, AFile, AFilter)
                                : QFileDialog::getOpenFileName(AParent, {}, AFile, AFilter);
    if (chosen.isEmpty())
        return false;
    AFile = chosen;
    return true;
}

namespace {

// A row of the list; columns of integers sort by number.
class TExternalRow : public QTreeWidgetItem {
public:
    // AView may be null, so that a row can be filled before it joins the tree. The row keeps a
    // reference to the list, not a copy, so the list has to outlive it.
    TExternalRow(QTreeWidget* AView, const TExternalList& AList, int ARow)
        : QTreeWidgetItem(AView), fList(AList), fRow(ARow)
    {}
    // The row's index in FExternalList, which stays the same when sorting moves the item to
    // another place in the view.
    int Row() const { return fRow; }
    // View column 0 holds the tick box and sorts by original row order; view column n shows list
    // column n - 1. Integer columns put 9 before 10, where a text compare would put "10" first. A
    // cell that is no integer converts to 0 and sorts there.
    bool operator<(const QTreeWidgetItem& AOther) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        // The cast relies on the tree holding nothing but TExternalRow items, as ShowExternalList
        // fills it.
        const auto& other = static_cast<const TExternalRow&>(AOther);
        if (column < 1)
            return fRow < other.fRow;
        const String& a = fList.Cell(fRow, column - 1);
        const String& b = fList.Cell(other.fRow, column - 1);
        if (fList.IsNumericColumn(column - 1))
            return a.trimmed().toLongLong() < b.trimmed().toLongLong();
        return a.compare(b, Qt::CaseInsensitive) < 0;
    }

private:
    const TExternalList& fList;
    int fRow;
};

} // namespace

// The label's colour is itself the state: grey text means that its value is not to be written. A
// null label counts as inactive.
bool TFormWizardComp::IsLabelActive(const QLabel* ALabel)
{
    return ALabel && ALabel->palette().color(QPalette::WindowText) != ClassicGrayText;
}

// Replaces the Qt dialogs for both opening and saving; an empty chooser brings them back.
void SetWizardFileChooser(TWizardFileChooser AChooser)
{
    FileChooser() = std::move(AChooser);
}

void TFormWizardComp::BuildExternalListPage(QWidget* APage)
{
    auto* grid = new QGridLayout(APage);
    auto* mode = new QLabel(APage);
    mode->setObjectName(QStringLiteral("LabelExcelCompMode"));
    FModeLabels.push_back(mode);
    grid->addWidget(mode, 0, 0, 1, 5);
    ExcelListView = new QTreeWidget(APage);
    ExcelListView->setObjectName(QStringLiteral("ExcelListView"));
    ExcelListView->setRootIsDecorated(false);
    ExcelListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ExcelListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Blocks editing of the cell texts only; the tick boxes in column 0 still react to the user.
    ExcelListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ExcelListView->setAlternatingRowColors(true);
    ExcelListView->setSortingEnabled(true);
    // With this policy the context menu consists of the actions added to the view, so the
    // addAction calls below are all it needs.
    ExcelListView->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid->addWidget(ExcelListView, 1, 0, 1, 5);
    grid->setRowStretch(1, 1);
    // Sets the tick of all rows or just the selected ones, then copies the ticks to the list. A
    // changed tick also raises itemChanged, which stores them too; storing writes the complete
    // state, so doing it again alters nothing.
    auto tick = [this](bool AChecked, bool AAll) {
        for (int i = 0; i < ExcelListView->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = ExcelListView->topLevelItem(i);
            if (AAll || item->isSelected())
                item->setCheckState(0, AChecked ? Qt::Checked : Qt::Unchecked);
        }
        StoreExternalChecks();
    };
    // One entry per button: object name, text number, the tick to set and whether it goes to all
    // rows. The two entries for selected rows also get an action in the context menu.
    const struct {
        const char* Name;
        int Text;
        bool Checked, All;
    } buttons[] = {{"ButtonExcelCheckSelected", 64608, true, false},
                   {"ButtonExcelUncheckSelected", 64609, false, false},
                   {"ButtonExcelSelectAll", 64610, true, true},
                   {"ButtonExcelUnSelectAll", 64611, false, true}};
    int column = 0;
    for (const auto& b : buttons) {
        auto* button = new QPushButton(Text(b.Text), APage);
        button->setObjectName(QString::fromLatin1(b.Name));
        grid->addWidget(button, 2, column++);
        // The entry is captured by value because the table is local and gone by the time the
        // button is clicked.
        connect(button, &QPushButton::clicked, this, [tick, b] { tick(b.Checked, b.All); });
        if (!b.All) {
            auto* action = new QAction(Text(b.Text), ExcelListView);
            action->setObjectName(
                QLatin1String(b.Checked ? "PopUpMenuCheckSelected" : "PopupMenuUnCheckSelected"));
            connect(action, &QAction::triggered, this, [tick, b] { tick(b.Checked, false); });
            ExcelListView->addAction(action);
        }
    }
    // The desktop's program for workbooks opens the file; it takes no row to go to.
    auto* show = new QAction(Text(64612), ExcelListView);
    show->setObjectName(QStringLiteral("PopupMenuShowAtRow"));
    connect(show, &QAction::triggered, this, [this] {
        if (!FExternalList.FileName().isEmpty())
            QDesktopServices::openUrl(QUrl::fromLocalFile(FExternalList.FileName()));
    });
    ExcelListView->addAction(show);
    auto* group = new QGroupBox(Text(4350), APage);
    group->setObjectName(QStringLiteral("GroupBoxDataFromExcel"));
    auto* groupLayout = new QVBoxLayout(group);
    MemoExcelInfo = new QPlainTextEdit(group);
    MemoExcelInfo->setObjectName(QStringLiteral("MemoExcelInfo"));
    MemoExcelInfo->setReadOnly(true);
    MemoExcelInfo->setMaximumHeight(56);
    groupLayout->addWidget(MemoExcelInfo);
    grid->addWidget(group, 3, 0, 1, 5);
    auto* previous = new QPushButton(Text(4160), APage);
    previous->setObjectName(QStringLiteral("ButtonBackToStartFromExcel"));
    ButtonGoToBuildFromExcel = new QPushButton(Text(4161), APage);
    ButtonGoToBuildFromExcel->setObjectName(QStringLiteral("ButtonGoToBuildFromExcel"));
    grid->addWidget(previous, 4, 3);
    grid->addWidget(ButtonGoToBuildFromExcel, 4, 4);
    connect(previous, &QPushButton::clicked, this, &TFormWizardComp::ExternalPrevious);
    connect(ButtonGoToBuildFromExcel, &QPushButton::clicked, this, &TFormWizardComp::ExternalNext);
    // The tick boxes are in column 0, so changes in other columns have nothing to store.
    connect(ExcelListView, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int AColumn) {
        if (AColumn == 0)
            StoreExternalChecks();
    });

    // The start page's way into this mode.
    QWidget* start = PageControl->widget(SPStart);
    ButtonLoadExcel = new QPushButton(WizardFormat(4347, {Text(4348)}), start);
    ButtonLoadExcel->setObjectName(QStringLiteral("ButtonLoadExcel"));
    ButtonLoadExcel->setVisible(FFlags.ShowExcelButton);
    if (auto* startGrid = qobject_cast<QGridLayout*>(start->layout()))
        startGrid->addWidget(ButtonLoadExcel, 6, 0);
    // The dialog starts from the workbook loaded last. The existence test keeps a name without a
    // file away from LoadExternalList, which would reset the component on the failed load.
    connect(ButtonLoadExcel, &QPushButton::clicked, this, [this] {
        String file = FExternalList.FileName();
        if (ChooseWizardFile(this, false, Text(2772), file) && QFileInfo::exists(file))
            LoadExternalList(file);
    });
}

// Success leaves the wizard in wm_ExternalList on the workbook page with an empty component. A
// failed load empties the list, reports the error and returns to the start page, also with an
// empty component.
bool TFormWizardComp::LoadExternalList(const String& AFileName)
{
    FExternalList.SetModified(false);
    FComponent.SetCWCode(cwc_Normal);
    try {
        FExternalList.Load(AFileName);
    } catch (const Exception& E) {
        FExternalList.Clear();
        MessageDlgOk(ProgramTitle(), E.Message(), mtError);
        ResetComponent(true);
        ResetOtherSymbolPages();
        SetStates(SPStart, SPStart, SPStart);
        ShowState();
        return false;
    }
    // The rows are later found again by article, so without this exact column the workbook is
    // shown but the way forward stays disabled, and the message ends with the name of the missing
    // column.
    const bool hasArticle = FExternalList.HasExactColumn(FDB.DataFieldArt);
    const String message =
        hasArticle ? Text(4349) : Text(4352) + QStringLiteral(" ") + FDB.DataFieldArt;
    ButtonGoToBuildFromExcel->setEnabled(hasArticle);
    MemoExcelInfo->setPlainText(AFileName + u'\n' + message);
    WizardState().CurrentWizardMode = wm_ExternalList;
    SetStates(SPExcel, SPExcel, SPExcel);
    ResetComponent(true);
    ResetOtherSymbolPages();
    FExternalList.SetModified(true);
    ShowModeCaptions();
    ShowExternalList();
    ShowState();
    // Forgetting the last ticks makes ExternalNext load the component afresh, even if the same row
    // numbers are ticked in the new workbook.
    FLastExcelIndexesSelected.clear();
    return true;
}

void TFormWizardComp::ShowExternalList()
{
    // Keeps itemChanged from reaching StoreExternalChecks while the rows are being replaced.
    const QSignalBlocker block(ExcelListView);
    // Sorting is off while the rows go in and comes back on at the end, so they are ordered once
    // and not during the insertion.
    ExcelListView->setSortingEnabled(false);
    ExcelListView->clear();
    QStringList headers{Text(4360)};
    headers.append(FExternalList.Captions());
    ExcelListView->setHeaderLabels(headers);
    QList<QTreeWidgetItem*> items;
    items.reserve(FExternalList.RowCount());
    for (int r = 0; r < FExternalList.RowCount(); ++r) {
        auto* item = new TExternalRow(nullptr, FExternalList, r);
        item->setCheckState(0, FExternalList.IsChecked(r) ? Qt::Checked : Qt::Unchecked);
        // The cells are shifted one column to the right because view column 0 belongs to the tick
        // box.
        for (int c = 0; c < FExternalList.ColumnCount(); ++c)
            item->setText(c + 1, FExternalList.Cell(r, c));
        items.append(item);
    }
    ExcelListView->addTopLevelItems(items);
    // Every column as wide as its widest text, the last one takes what is left.
    const QFontMetrics fm = ExcelListView->fontMetrics();
    // The loop stops before the last column, which stretches. Column 0 has no cell texts and is
    // measured by its header alone. The 40 pixels leave room around the text: a widest text of 100
    // gives a column of 140.
    for (int c = 0; c + 1 < ExcelListView->columnCount(); ++c) {
        int width = fm.horizontalAdvance(headers[c]);
        for (int r = 0; r < FExternalList.RowCount() && c > 0; ++r)
            width = std::max(width, fm.horizontalAdvance(FExternalList.Cell(r, c - 1)));
        ExcelListView->setColumnWidth(c, width + 40);
    }
    ExcelListView->header()->setStretchLastSection(true);
    ExcelListView->setSortingEnabled(true);
    // Column 0 compares row numbers, so the list first appears in the order of the workbook.
    ExcelListView->sortByColumn(0, Qt::AscendingOrder);
}

// Copies the ticks from the view to FExternalList, which the later steps read. It goes by Row()
// and not by i, since a sorted view has the rows in another order.
void TFormWizardComp::StoreExternalChecks()
{
    for (int i = 0; i < ExcelListView->topLevelItemCount(); ++i) {
        auto* item = static_cast<TExternalRow*>(ExcelListView->topLevelItem(i));
        FExternalList.SetChecked(item->Row(), item->checkState(0) == Qt::Checked);
    }
}

// Loads the component from the ticked rows only when the ticks differ from last time. Going back
// and forward with the same rows, say 0 and 2 both times, therefore keeps what was entered on the
// later pages. With nothing ticked it shows a message and returns false.
bool TFormWizardComp::ExternalNext()
{
    StoreExternalChecks();
    if (!FExternalList.AnyChecked()) {
        MessageDlgOk(ProgramTitle(), Text(4339), mtInformation);
        return false;
    }
    const std::vector<int> rows = FExternalList.CheckedRows();
    if (rows != FLastExcelIndexesSelected) {
        FLastExcelIndexesSelected = rows;
        // These articles are the keys by which WriteComponentToExternalList finds the rows to
        // write.
        FComponent.FArticleArray =
            FExternalList.CheckedValues(FExternalList.FindColumn(FDB.DataFieldArt));
        // The symbol fields take the value the ticked rows share, else stay grey.
        auto shared = [this](const String& AField) {
            String value;
            const int column = FExternalList.FindColumn(AField);
            // A missing column and differing cells both end in an empty value. A shared " ab1 "
            // becomes "AB1".
            if (column < 0 || !FExternalList.SharedCheckedValue(column, value))
                value.clear();
            return value.trimmed().toUpper();
        };
        for (int i = 0; i < FDB.DBMecs.size(); ++i)
            FillOtherSymbolsPage(nullptr, i, shared(FDB.DBMecs[i]));
        FillMappedSymbolPages(nullptr, 0, shared(FDB.DataFieldSLDSymbol));
        FillMappedSymbolPages(nullptr, 1, shared(FDB.DataFieldTSRMecSymbol));
        // Hides the workbook behind three questions by field name, each answered for the ticked
        // rows, so LoadFromExternalRows needs to know nothing of columns or ticks.
        TExternalRows ticked;
        ticked.HasColumn = [this](const String& AField) {
            return FExternalList.FindColumn(AField) >= 0;
        };
        ticked.Shared = [this](const String& AField, String& AValue) {
            const int column = FExternalList.FindColumn(AField);
            return column >= 0 && FExternalList.SharedCheckedValue(column, AValue);
        };
        // Does not test for a missing column; LoadFromExternalRows asks HasColumn before it calls
        // this.
        ticked.Cells = [this](const String& AField) {
            return FExternalList.CheckedValues(FExternalList.FindColumn(AField));
        };
        LoadFromExternalRows(ticked);
    }
    // The kind's page is entered as from the article page, so its previews are refilled.
    EnterComponentKindPage();
    return true;
}

// The workbook and its ticks stay loaded; only the current article and the finished ones are
// forgotten.
void TFormWizardComp::ExternalPrevious()
{
    FFinishedWithEAN.clear();
    FComponent.FArticle.clear();
    SetStates(SPStart, SPStart, SPStart);
    ShowState();
}

// Writes the values whose labels are active into the rows of FArticleArray, then asks for the file
// to save. The cells change in memory first, so they keep the new values even if the save is
// cancelled and false is returned.
bool TFormWizardComp::WriteComponentToExternalList()
{
    const int articles = FExternalList.FindColumn(FDB.DataFieldArt);
    if (articles < 0) {
        ShowWizardMessage(QStringLiteral("Column ") + FDB.DataFieldArt +
                              QStringLiteral(" is not found in external data"),
                          mtError, true);
        return false;
    }
    // An empty field name means that the field is not mapped and is skipped. A mapped field
    // without a column gets a new one.
    auto put = [&](const String& AField, const String& AValue) {
        if (AField.isEmpty())
            return;
        int column = FExternalList.FindColumn(AField);
        if (column < 0)
            column = FExternalList.AddColumn(AField);
        FExternalList.WriteToArticles(FComponent.FArticleArray, articles, column, AValue);
    };
    StoreArticlePage();
    if (IsLabelActive(LabelNameOfComponent))
        put(FDB.DataFieldfSymbolRef, FComponent.FCompName);
    if (SymbolValuesActive()) {
        put(FDB.DataFieldSymbol, BuildSymbolFieldText(FComponent));
        put(FDB.DataFieldPinName, ComponentPinText(FComponent));
    }
    if (FComponent.FCWCodeActive && IsLabelActive(LabelCWCodes))
        put(FDB.DataFieldCWCode, CWCodeLetter(FComponent.CWCode()));
    if (MecValuesActive()) {
        String mecText;
        // False means that there is nothing to write, and the cells keep what they have.
        if (MecTextToWrite(FComponent, mecText))
            put(FDB.DataFieldMecSymbol, mecText);
    }
    for (const TFieldWrite& w : OtherSymbolWrites(FComponent, true))
        put(w.Field, w.Value);
    // Entries marked DifferentData are passed over, so rows that differ in a field each keep their
    // own value.
    for (const TArrayOfAllOtherMappedFields& entry : FComponent.AllOtherMappedFieldsProcessedLast)
        if (!entry.DifferentData)
            put(entry.FMappedDBFieldName, entry.fTheValue);
    return SaveExternalList();
}

// Repeats the file question until the workbook is saved or the user gives up. Cancelling the
// dialog, or declining to retry after an error, returns false with the component still filled.
bool TFormWizardComp::SaveExternalList()
{
    for (;;) {
        String chosen = FExternalList.FileName();
        if (!ChooseWizardFile(this, true, Text(2772), chosen))
            return false;
        // The name may be changed before saving; the user is then told which file is really
        // written.
        const String target = TExternalList::SaveName(chosen);
        if (target != chosen)
            MessageDlgOk(ProgramTitle(), Text(64604) + QStringLiteral("\r\n") + target,
                         mtInformation);
        try {
            FExternalList.Save(target);
        } catch (const Exception& E) {
            // Answer 1 starts the loop again with the file dialog, so another name can be chosen.
            if (AskYesNo(Text(4223), E.Message() + QStringLiteral(".\r\n") + Text(4354), mtError,
                         true) == 1)
                continue;
            return false;
        }
        MessageDlgOk(ProgramTitle(), Text(4356), mtInformation);
        // The component is emptied only after a successful save, so a failed one loses no entries.
        ResetComponent(true);
        ResetOtherSymbolPages();
        return true;
    }
}

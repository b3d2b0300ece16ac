/*
 * Runs a check over the records of the database and lists the findings in a grid, where a double
 * click opens one for editing. ButtonRunCheckClick reads each record through the shared data
 * module, feeds it to a TDatabaseCheck and keeps the result in FFindings; ShowFindings then fills
 * the grid from it. EditFinding uses the grid row as index into FFindings, so both must keep the
 * same order. While a run is going on the controls are disabled, because the loop lets Qt handle
 * events.
 */
#include "CheckDatabaseTab.h"

#include "FormEditField.h"

#include "database/library/core/DBConnection.h"

#include "platform/rtl/SysUtils.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace panel {

namespace {

// The object name makes the widget findable by name; the parent owns it, so the tab never deletes
// it.
template <class W> W* Named(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

TCheckDatabaseTab::TCheckDatabaseTab(TCheckDatabaseArgs args, QWidget* parent)
    : QWidget(parent), FArgs(std::move(args))
{
    setObjectName(QStringLiteral("TabSheetCheckDatabase"));
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    root->addLayout(top);
    FRun = Named<QPushButton>(this, "ButtonRunCheck");
    FRun->setText(T(715));
    FRun->setFixedWidth(FRun->fontMetrics().horizontalAdvance(FRun->text()) + 14);
    top->addWidget(FRun);
    top->addSpacing(6);
    FImportance = Named<QListWidget>(this, "CheckListBoxImportance");
    // The rows take texts 562 to 564 and show their rank, (1) to (3). Only the first is ticked at
    // the start. The run reads the ticks by row number, so the order here must match the order of
    // setup.Checked.
    for (int i = 0; i < 3; ++i) {
        auto* item =
            new QListWidgetItem(T(562 + i) + QStringLiteral(" (%1)").arg(i + 1), FImportance);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(i == 0 ? Qt::Checked : Qt::Unchecked);
    }
    FImportance->setMaximumHeight(70);
    top->addWidget(FImportance);
    FBadSepPanel = Named<QWidget>(this, "PanelBadSep");
    auto* sepLayout = new QHBoxLayout(FBadSepPanel);
    sepLayout->addWidget(new QLabel(QStringLiteral("Find følgende seperator"), FBadSepPanel));
    FBadSep = Named<QLineEdit>(FBadSepPanel, "EditBadSep");
    sepLayout->addWidget(FBadSep);
    FBadSepPanel->hide();
    top->addWidget(FBadSepPanel);

    FGrid = Named<QTableWidget>(this, "StringGridCheckDB");
    FGrid->setColumnCount(7);
    const int widths[7] = {66, 98, 134, 113, 113, 113, 113};
    const TConfigOption* o = FArgs.Options;
    // Options may be null here: the field names in the last two headings are then left empty, and
    // a run or an edit returns early.
    FGrid->setHorizontalHeaderLabels({T(535), T(536), T(537), T(538), T(539),
                                      T(540) + u' ' + (o ? o->Field(TFieldRole::Key) : String()),
                                      o ? o->Field(TFieldRole::Type) : String()});
    for (int c = 0; c < 7; ++c)
        FGrid->setColumnWidth(c, widths[c]);
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    root->addWidget(FGrid);
    auto* status = new QHBoxLayout;
    const int statusWidths[3] = {230, 250, 50};
    for (int i = 0; i < 3; ++i) {
        FStatus[i] = new QLabel(this);
        FStatus[i]->setObjectName(QStringLiteral("StatusBarCheckDB%1").arg(i));
        FStatus[i]->setFixedWidth(statusWidths[i]);
        status->addWidget(FStatus[i]);
    }
    status->addStretch();
    root->addLayout(status);

    // Connected only after the rows have got their ticks, so filling the list does not call it;
    // the call at the end of the constructor sets the button's first state.
    connect(FImportance, &QListWidget::itemChanged, this, [this] { UpdateRunButton(); });
    connect(FRun, &QPushButton::clicked, this, [this] {
        ButtonRunCheckClick(QApplication::keyboardModifiers() & Qt::ControlModifier);
    });
    // Counts from 1: row 0 of 12 shows as 1/12. Qt passes -1 when there is no current cell, which
    // shows as 0.
    connect(FGrid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        // Rows as the report counts them, the header row not among them.
        FStatus[2]->setText(QStringLiteral("%1/%2").arg(row + 1).arg(FGrid->rowCount()));
    });
    connect(FGrid, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { EditFinding(row); });
    connect(FGrid, &QTableWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = FGrid->indexAt(at);
        if (!index.isValid())
            return;
        // Moves the current cell to the one clicked, so the position shown in the status line
        // agrees with the cell the menu copies.
        FGrid->setCurrentCell(index.row(), index.column());
        const String text = CopyText(index.row(), index.column());
        QMenu menu(this);
        QAction* copy = menu.addAction(text.isEmpty() ? T(2301) : Format(T(2300), {text}));
        copy->setEnabled(!text.isEmpty());
        if (menu.exec(FGrid->viewport()->mapToGlobal(at)) == copy)
            CopyCell(index.row(), index.column());
    });
    UpdateRunButton();
}

// At least one importance must be ticked for a run to be possible; ButtonRunCheckClick tests the
// same condition again for itself.
void TCheckDatabaseTab::UpdateRunButton()
{
    bool any = false;
    for (int i = 0; i < FImportance->count(); ++i)
        any = any || FImportance->item(i)->checkState() == Qt::Checked;
    FRun->setEnabled(any);
}

// Disabling the grid also blocks EditFinding, which looks at its enabled state. When a run ends,
// UpdateRunButton has the last word on the button, so it stays disabled if nothing is ticked. The
// events are processed at once so that the new state is drawn before the long loop starts.
void TCheckDatabaseTab::SetRunning(bool running)
{
    FRun->setEnabled(!running);
    FImportance->setEnabled(!running);
    FGrid->setEnabled(!running);
    if (!running)
        UpdateRunButton();
    QApplication::processEvents();
}

String TCheckDatabaseTab::CopyText(int row, int column) const
{
    const QTableWidgetItem* item = FGrid->item(row, column);
    return item ? item->text() : String();
}

void TCheckDatabaseTab::CopyCell(int row, int column) const
{
    const String text = CopyText(row, column);
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void TCheckDatabaseTab::ButtonRunCheckClick(bool ctrl)
{
    // Ctrl brings up the separator field and a plain click hides it. The first Ctrl click, with
    // the field still empty, only shows it; once a separator is typed, the next Ctrl click goes on
    // to the run.
    FBadSepPanel->setVisible(ctrl);
    if (ctrl && FBadSep->text().isEmpty())
        return;
    TDatabaseCheckSetup setup;
    setup.Options = FArgs.Options;
    bool any = false;
    for (int i = 0; i < 3; ++i) {
        // The list shows need correction, functional, not important in that order.
        setup.Checked[size_t(i)] = FImportance->item(i)->checkState() == Qt::Checked;
        any = any || setup.Checked[size_t(i)];
    }
    if (!any || !FArgs.DM || !FArgs.Options)
        return;
    setup.Separator = FBadSep->text();
    setup.Text = FArgs.Text;
    setup.ResolveSymbol = FArgs.ResolveSymbol;
    setup.FileExists = [](const String& file) { return QFileInfo::exists(file); };

    SetRunning(true);
    FGrid->clearContents();
    FGrid->setRowCount(0);
    FFindings.clear();
    TDataModule1& dm = *FArgs.DM;
    // The data module is shared, so its statement is remembered here and put back on both ways out
    // below, when the query fails to open and when the loop is done.
    const TStatement saved = dm.Statement();
    const TStatement statement{CheckStatement(
                                   *FArgs.Options, [&dm](const String& n) { return dm.Quote(n); },
                                   [&dm](const String& n) { return dm.QuoteTable(n); }),
                               {String(""), String("")}};
    if (!dm.OpenQuery(statement, QStringLiteral("Check"))) {
        dm.SetStatement(saved);
        SetRunning(false);
        return;
    }
    TDatabaseCheck check(setup);
    const int count = dm.RecordCount();
    const auto& columns = CheckColumns();
    int n = 0;
    for (dm.First(); !dm.Eof(); dm.Next()) {
        ++n;
        // Progress is drawn at every tenth record to keep the loop fast. With 25 records it shows
        // 10 and 20, and the lines after the loop put in the final 25. Processing events here
        // keeps the window alive and is the reason for SetRunning.
        if (n % 10 == 0) {
            FStatus[0]->setText(T(533) + IntToStr(n) + QStringLiteral(" / ") + IntToStr(count));
            FStatus[1]->setText(T(534) + IntToStr(check.Found()));
            QApplication::processEvents();
        }
        TCheckRecord record;
        // The record is indexed by field role, and only the roles named by CheckColumns are
        // filled; a check that needs another field must have its role added there.
        for (const TFieldRole role : columns)
            record[size_t(role)] = dm.FieldByName(FArgs.Options->Field(role));
        check.CheckRecord(record);
    }
    FFindings = check.Findings();
    dm.SetStatement(saved);
    ShowFindings();
    FStatus[0]->setText(T(533) + IntToStr(n) + QStringLiteral(" / ") + IntToStr(count));
    FStatus[1]->setText(T(534) + IntToStr(int(FFindings.size())));
    SetRunning(false);
}

// Grid row k shows FFindings[k]. Sorting the grid by itself would make EditFinding open the wrong
// finding. The grid takes ownership of the new items, and column 4 holds the value that an edit
// later replaces.
void TCheckDatabaseTab::ShowFindings()
{
    FGrid->setRowCount(int(FFindings.size()));
    for (size_t k = 0; k < FFindings.size(); ++k) {
        const TMyStrGridItem& f = FFindings[k];
        const String cells[7] = {f.MyImportance, f.MyErrorType, f.MyDecription, f.MyField,
                                 f.MyValue,      f.MyEAN,       f.MyType};
        for (int c = 0; c < 7; ++c)
            FGrid->setItem(int(k), c, new QTableWidgetItem(cells[c]));
    }
}

void TCheckDatabaseTab::EditFinding(int row)
{
    // A double click may arrive when no edit is possible: during a run, or without a data module,
    // options or an open connection object. The range test comes before FFindings is indexed.
    if (!FGrid->isEnabled() || row < 0 || row >= int(FFindings.size()) || !FArgs.DM ||
        !FArgs.Options || !FArgs.DM->Connection())
        return;
    // A reference into FFindings, used until the end of this method, so the vector must not be
    // rebuilt while the edit dialog is open.
    TMyStrGridItem& f = FFindings[size_t(row)];
    // Findings with a blank importance cannot be edited.
    if (f.MyImportance.trimmed().isEmpty())
        return;
    TmrlDBConnection& module = *FArgs.DM->Connection();
    TEditFieldArgs a;
    a.Caption = FArgs.Caption;
    a.Field = f.MyField;
    ColumnStorage(module, *FArgs.Options, f.MyField, a.Kind, a.FieldSize);
    a.BadValue = f.MyValue;
    a.EAN = f.MyEAN;
    a.HelpText = f.MyDecription;
    a.Language = FArgs.LanguageStr;
    // The kind of finding is recognised by its displayed text: an error type equal to text 541
    // plus one space, or a description starting with text 555. The comparison is exact, so a
    // change to that wording or to the space would leave the dialog without its list of values.
    if (f.MyErrorType == T(541) + u' ')
        a.ListValues = FArgs.ShowingTexts;
    else if (f.MyDecription.startsWith(T(555)))
        a.ListValues = {"ALL", "1", "1+N", "2", "2+N", "3", "3+N", "4"};
    a.CompFunctions = FArgs.ShowingTexts;
    a.Accept = AcceptValueForDescription(f.MyDecription, FArgs.Text);
    a.Options = FArgs.Options;
    const String key = f.MyEAN;
    // The key is captured by value, the connection by reference and the tab by pointer. The dialog
    // runs inside this call, so both outlive it.
    a.Record = [&module, this, key](QMap<String, String>& values) {
        return ReadRecordByKey(module, *FArgs.Options, key, values);
    };
    a.Text = FArgs.Text;
    a.Message = FArgs.Say;
    a.PositionsFile = FArgs.PositionsFile;
    String value;
    if (!RunEditField(this, std::move(a), value))
        return;
    // The module reads its table through a read-only connection; the edit goes through one of
    // the same settings that may write (an Access file's copy still refuses it).
    TmrlDBConnection writable(FArgs.Options->DBSetting.ConnString, ctADOConnectString, false);
    String error;
    bool written = false;
    // Opening and writing can fail in two ways, by an exception or by a false result with a
    // message in error. Both end in the same branch below with written still false, and the
    // finding then keeps its old value.
    try {
        writable.Open();
        written = WriteFieldValueToDatabase(writable, *FArgs.Options, key, f.MyField, value,
                                            FArgs.Text, error);
    } catch (const std::exception& e) {
        error = T(304) + QString::fromUtf8(e.what());
    }
    if (!written) {
        if (FArgs.Say)
            FArgs.Say(error);
        return;
    }
    // Reached only after the database took the value, so the list and the grid never show an edit
    // that was not stored. Only the value changes: the finding stays listed with its old error
    // text until the next run.
    f.MyValue = value;
    FGrid->item(row, 4)->setText(value);
    if (FArgs.ValueWritten)
        FArgs.ValueWritten();
}

} // namespace panel

/*
 * Leads the user through setting up an import: which records to write, which source field fills
 * which table field, the key and, if wanted, a revision number. One of the Prepare methods binds
 * the import record and the target table and sets fStep, and from then on NextClick, PrevClick and
 * ImportClick choose the page by that state. Column 0 of the grid holds the chosen table fields
 * and the free list holds the rest, so moving a name means taking it out of one and putting it
 * into the other. Leaving a field page for its key page turns column 0 into the record's map list,
 * and ImportClick saves the set-up. MoreDataClick fills the remaining columns with sample records
 * and is posted, so that it sees the new state.
 */
#include "tools/dbeditor/gui/ImportSetupForm.h"

#include "tools/dbeditor/core/EditorHelpers.h"
#include "tools/dbeditor/core/EditorTexts.h"
#include "tools/dbeditor/gui/EditorForms.h"

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBDataset.h"
#include "database/library/core/DBStructure.h"
#include "database/library/gui/RegisterDBLibGui.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace kvndb {

namespace {

TFormPlace GSetupPlace;

// The fixed columns come first and the rest show sample records: with two fixed columns one
// reading fills four records (columns 2 to 5), with one fixed column five.
constexpr int GridCols = 6;
// Marks a drag as one of this form's own. It carries no data; what is being dragged is kept in
// DragFromIndex or DragFromRow.
const char* const DragMime = "application/x-kvndb-setup-field";

// Restores the cursor on any way out of the scope, an exception included. Qt stacks override
// cursors, so these may nest.
struct TWaitCursor {
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Column 0 shows "<" and the source's size on red where the table field is too short.
class TMarkerDelegate : public QStyledItemDelegate {
public:
    TMarkerDelegate(TImportSetupForm* AForm) : QStyledItemDelegate(AForm), Form(AForm) {}
    void paint(QPainter* P, const QStyleOptionViewItem& Option,
               const QModelIndex& Index) const override
    {
        // The model counts data rows from 0, while the form's own row numbers give 0 to the
        // heading, hence the + 1.
        const String marker = Index.column() == 0 ? Form->LengthMarker(Index.row() + 1) : String();
        if (marker.isEmpty()) {
            QStyledItemDelegate::paint(P, Option, Index);
            return;
        }
        QStyleOptionViewItem opt(Option);
        initStyleOption(&opt, Index);
        // The cell is drawn in its usual way on a red ground first and the marker is put on top at
        // the right, so the field name stays readable.
        opt.backgroundBrush = QBrush(Qt::red);
        const QWidget* w = Option.widget;
        (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &opt, P, w);
        const QRect r = Option.rect.adjusted(0, 2, -2, 0);
        P->drawText(r, Qt::AlignRight | Qt::AlignTop, marker);
    }

private:
    TImportSetupForm* Form;
};

bool SameName(const String& A, const String& B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

// Returns the position of the first name that is equal apart from case, or -1.
int IndexOfName(const QStringList& List, const String& Name)
{
    for (int i = 0; i < List.size(); ++i)
        if (SameName(List[i], Name))
            return i;
    return -1;
}

} // namespace

// Builds all pages once; later steps only switch, fill and relabel them. Texts that depend on the
// import are set by the Prepare methods and the page methods, because neither the record nor the
// table is known here.
TImportSetupForm::TImportSetupForm(QWidget* AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("ImportSetupForm"));
    setWindowTitle(GetDBLangString(32));
    // These hints leave a title bar without a close button, so the mouse leaves the window through
    // its own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* outer = new QVBoxLayout(this);
    Pages = new QStackedWidget(this);
    Pages->setFixedSize(620, 390);
    outer->addWidget(Pages);

    // Mode page.
    ImportModePanel = new QWidget(Pages);
    ImportModePanel->setObjectName(QStringLiteral("ImportModePanel"));
    auto* ml = new QVBoxLayout(ImportModePanel);
    ImportModeLab1 = new QLabel(ImportModePanel);
    ImportModeLab1->setObjectName(QStringLiteral("ImportModeLab1"));
    ImportModeLab2 = new QLabel(ImportModePanel);
    ImportModeLab2->setObjectName(QStringLiteral("ImportModeLab2"));
    for (QLabel* l : {ImportModeLab1, ImportModeLab2}) {
        l->setAlignment(Qt::AlignCenter);
        ml->addWidget(l);
    }
    auto* block = new QWidget(ImportModePanel);
    auto* bl = new QGridLayout(block);
    auto box = [&](const char* Name) {
        auto* b = new QCheckBox(block);
        b->setObjectName(QLatin1String(Name));
        // clicked is sent for the user's clicks and not for setChecked, so ShowModePage can set
        // the boxes one by one without ModeBoxClick writing a half-filled page back to the record.
        connect(b, &QCheckBox::clicked, this, &TImportSetupForm::ModeBoxClick);
        return b;
    };
    chkUpdate = box("chkUpdate");
    chkNullUpdates = box("chkNullUpdates");
    chkAddNew = box("chkAddNew");
    chkDelete = box("chkDelete");
    bl->addWidget(chkUpdate, 0, 0, 1, 2);
    bl->setColumnMinimumWidth(0, 18);
    bl->addWidget(chkNullUpdates, 1, 1);
    bl->addWidget(chkAddNew, 2, 0, 1, 2);
    bl->addWidget(chkDelete, 3, 0, 1, 2);
    ml->addSpacing(20);
    ml->addWidget(block, 0, Qt::AlignHCenter);
    ml->addStretch();
    Pages->addWidget(ImportModePanel);

    // Field page.
    FieldsetupPanel = new QWidget(Pages);
    FieldsetupPanel->setObjectName(QStringLiteral("FieldsetupPanel"));
    auto* fl = new QGridLayout(FieldsetupPanel);
    Fieldsetuplab = new QLabel(FieldsetupPanel);
    Fieldsetuplab->setObjectName(QStringLiteral("Fieldsetuplab"));
    fl->addWidget(Fieldsetuplab, 0, 0, 1, 3);
    QFont bold = font();
    bold.setBold(true);
    ToPanel = new QLabel(FieldsetupPanel);
    ToPanel->setObjectName(QStringLiteral("ToPanel"));
    FromPanel = new QLabel(FieldsetupPanel);
    FromPanel->setObjectName(QStringLiteral("FromPanel"));
    for (QLabel* l : {ToPanel, FromPanel}) {
        l->setFont(bold);
        l->setFrameShape(QFrame::Panel);
        l->setMinimumWidth(100);
    }
    fl->addWidget(ToPanel, 1, 1);
    fl->addWidget(FromPanel, 1, 2);

    auto* left = new QWidget(FieldsetupPanel);
    auto* ll = new QVBoxLayout(left);
    ll->setContentsMargins(0, 0, 0, 0);
    DBListPanel = new QWidget(left);
    DBListPanel->setObjectName(QStringLiteral("DBListPanel"));
    auto* dl = new QVBoxLayout(DBListPanel);
    dl->setContentsMargins(0, 0, 0, 0);
    FreePanel = new QLabel(GetDBLangString(44), DBListPanel);
    FreePanel->setObjectName(QStringLiteral("FreePanel"));
    FreePanel->setFrameShape(QFrame::Panel);
    ListBox1 = new QListWidget(DBListPanel);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setFixedWidth(130);
    dl->addWidget(FreePanel);
    dl->addWidget(ListBox1);
    auto* sb = new QHBoxLayout;
    auto speed = [&](const char* Name, const char* Text, void (TImportSetupForm::*Action)()) {
        auto* b = new QToolButton(DBListPanel);
        b->setObjectName(QLatin1String(Name));
        b->setText(QLatin1String(Text));
        connect(b, &QToolButton::clicked, this, Action);
        sb->addWidget(b);
        return b;
    };
    AddBtn = speed("AddBtn", ">", &TImportSetupForm::AddFieldClick);
    RemoveBtn = speed("RemoveBtn", "<", &TImportSetupForm::RemoveFieldClick);
    AddAllBtn = speed("AddAllBtn", ">>", &TImportSetupForm::AddAllClick);
    RemoveAllBtn = speed("RemoveAllBtn", "<<", &TImportSetupForm::RemoveAllClick);
    dl->addLayout(sb);
    ll->addWidget(DBListPanel);
    DbKeyPanel = new QWidget(left);
    DbKeyPanel->setObjectName(QStringLiteral("DbKeyPanel"));
    auto* kl = new QVBoxLayout(DbKeyPanel);
    kl->setContentsMargins(0, 0, 0, 0);
    KeyLabel = new QLabel(GetDBLangString(241), DbKeyPanel);
    KeyLabel->setObjectName(QStringLiteral("KeyLabel"));
    KeyComboBox = new QComboBox(DbKeyPanel);
    KeyComboBox->setObjectName(QStringLiteral("KeyComboBox"));
    KeyComboBox->setFixedWidth(130);
    kl->addWidget(KeyLabel);
    kl->addWidget(KeyComboBox);
    kl->addStretch();
    ll->addWidget(DbKeyPanel);
    // The key panel shares the left side with the free list; ShowFieldPage shows one and hides the
    // other.
    DbKeyPanel->hide();
    fl->addWidget(left, 1, 0, 2, 1);

    StringGrid1 = new QTableWidget(0, GridCols, FieldsetupPanel);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    const double scale = DisplayScale();
    // Sizes follow the display scale and are rounded: at a scale of 1.25 a column gets 174 pixels
    // (173.75) and a row 23 (22.5).
    StringGrid1->horizontalHeader()->setDefaultSectionSize(int(std::lround(139 * scale)));
    StringGrid1->verticalHeader()->setDefaultSectionSize(int(std::lround(18 * scale)));
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A view does not own its delegate; this one is deleted with the form, which is its parent.
    StringGrid1->setItemDelegate(new TMarkerDelegate(this));
    // The heading items have to exist from the start, because SetCell and the Prepare methods use
    // them without a null check.
    for (int c = 0; c < GridCols; ++c)
        StringGrid1->setHorizontalHeaderItem(c, new QTableWidgetItem);
    fl->addWidget(StringGrid1, 2, 1, 1, 2);
    fl->setRowStretch(2, 1);
    fl->setColumnStretch(1, 1);
    fl->setColumnStretch(2, 1);
    Pages->addWidget(FieldsetupPanel);

    // Revision page; its captions are fixed.
    revpanel = new QWidget(Pages);
    revpanel->setObjectName(QStringLiteral("revpanel"));
    auto* rl = new QVBoxLayout(revpanel);
    auto* fields = new QGroupBox(QStringLiteral("Revision Control Fields"), revpanel);
    auto* gl = new QGridLayout(fields);
    auto combo = [&](QWidget* AParentBox, const char* Name) {
        auto* c = new QComboBox(AParentBox);
        c->setObjectName(QLatin1String(Name));
        c->setMinimumWidth(180);
        return c;
    };
    AddrevFieldBox = combo(fields, "AddrevFieldBox");
    UpdateRevFieldBox = combo(fields, "UpdateRevFieldBox");
    TimeStampFieldBox = combo(fields, "TimeStampFieldBox");
    gl->addWidget(new QLabel(QStringLiteral("Add Revision field"), fields), 0, 0);
    gl->addWidget(AddrevFieldBox, 0, 1);
    gl->addWidget(new QLabel(QStringLiteral("Update Revision field"), fields), 1, 0);
    gl->addWidget(UpdateRevFieldBox, 1, 1);
    gl->addWidget(new QLabel(QStringLiteral("Timestamp field"), fields), 2, 0);
    gl->addWidget(TimeStampFieldBox, 2, 1);
    RevControlBox = new QCheckBox(QStringLiteral("Enable Revision control"), fields);
    RevControlBox->setObjectName(QStringLiteral("RevControlBox"));
    gl->addWidget(RevControlBox, 3, 0, 1, 2);
    rl->addWidget(fields);
    auto* group = new QGroupBox(QStringLiteral("Revision No"), revpanel);
    auto* rg = new QGridLayout(group);
    RevGroupfieldBox = combo(group, "RevGroupfieldBox");
    RevGroupDatabox = combo(group, "RevGroupDatabox");
    RevEdit = new QLineEdit(group);
    RevEdit->setObjectName(QStringLiteral("RevEdit"));
    FindFirstFreeBtn = new QPushButton(QStringLiteral("Find first free"), group);
    FindFirstFreeBtn->setObjectName(QStringLiteral("FindFirstFreeBtn"));
    FindLastUsedBtn = new QPushButton(QStringLiteral("Find last used "), group);
    FindLastUsedBtn->setObjectName(QStringLiteral("FindLastUsedBtn"));
    rg->addWidget(new QLabel(QStringLiteral("Use revision no for"), group), 0, 0);
    rg->addWidget(RevGroupfieldBox, 0, 1);
    rg->addWidget(RevGroupDatabox, 0, 2);
    rg->addWidget(new QLabel(QStringLiteral("revision no"), group), 1, 0);
    rg->addWidget(RevEdit, 1, 1);
    rg->addWidget(FindFirstFreeBtn, 2, 1);
    rg->addWidget(FindLastUsedBtn, 2, 2);
    rl->addWidget(group);
    rl->addStretch();
    Pages->addWidget(revpanel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto button = [&](const char* Name, int Text) {
        auto* b = new QPushButton(GetDBLangString(Text), this);
        b->setObjectName(QLatin1String(Name));
        // Dialog buttons are auto-default in Qt and would take over the Enter key when focused.
        // With that off, Enter elsewhere in the window goes to the button that ShowImportButton
        // made the default.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    MoreBtn = button("MoreBtn", 34);
    MoreBtn->setToolTip(QStringLiteral("Show the next records of the import file"));
    PrevBtn = button("PrevBtn", 60);
    NextBtn = button("NextBtn", 35);
    NextBtn->setDefault(true);
    ImportBtn = button("ImportBtn", 36);
    CancelBtn = button("CancelBtn", 223);
    outer->addLayout(buttons);
    ImportBtn->hide();
    MoreBtn->hide();
    setFixedSize(sizeHint().expandedTo(QSize(620, 425)));

    connect(NextBtn, &QPushButton::clicked, this, &TImportSetupForm::NextClick);
    connect(PrevBtn, &QPushButton::clicked, this, &TImportSetupForm::PrevClick);
    connect(ImportBtn, &QPushButton::clicked, this, &TImportSetupForm::ImportClick);
    connect(MoreBtn, &QPushButton::clicked, this, &TImportSetupForm::MoreDataClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(FindFirstFreeBtn, &QPushButton::clicked, this, &TImportSetupForm::FindFirstFreeClick);
    connect(FindLastUsedBtn, &QPushButton::clicked, this, &TImportSetupForm::FindLastUsedClick);
    // This signal also comes when code changes the index. PreselectKey relies on that to move the
    // grid row along, and fFilling suppresses it where it is unwanted.
    connect(KeyComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TImportSetupForm::KeyBoxChange);
    connect(StringGrid1, &QTableWidget::currentCellChanged, this,
            [this](int Row, int Col, int, int) { GridCellChanged(Row, Col); });
    connect(RevControlBox, &QCheckBox::clicked, this, &TImportSetupForm::RevControlClick);
    // activated is sent for a choice by the user only, so filling this box or the next one from
    // code starts no database query.
    connect(RevGroupfieldBox, qOverload<int>(&QComboBox::activated), this,
            [this](int) { RevGroupFieldChange(); });
    connect(RevGroupDatabox, qOverload<int>(&QComboBox::activated), this,
            [this](int) { FindFirstFreeClick(); });
    // The three field boxes write their text straight into the import record. While fFilling is
    // set they must not: clearing a box in LoadRevisionFields would otherwise wipe the stored name
    // before it has been looked up.
    const std::pair<QComboBox*, String TDBImpRecord::*> revBoxes[] = {
        {AddrevFieldBox, &TDBImpRecord::AddRevField},
        {UpdateRevFieldBox, &TDBImpRecord::UpdateRevField},
        {TimeStampFieldBox, &TDBImpRecord::TimeStampField}};
    for (const auto& [b, member] : revBoxes)
        connect(b, &QComboBox::currentTextChanged, this, [this, m = member](const QString& Text) {
            if (!fFilling && ImpRecord)
                ImpRecord->*m = Text;
        });

    // Drags between the free list and column 0.
    ListBox1->viewport()->installEventFilter(this);
    StringGrid1->viewport()->installEventFilter(this);
    ListBox1->viewport()->setAcceptDrops(true);
    StringGrid1->viewport()->setAcceptDrops(true);

    RestoreFormPlace(this, GSetupPlace);
}

TImportSetupForm::~TImportSetupForm() = default;

// --- entries -----------------------------------------------------------------------------------

void TImportSetupForm::PrepareCSV(TDBImpRecord* AImpRec, TmrlTable* ATable)
{
    // For a delimited text source. The record and table are set first because ShowModePage reads
    // them, and ssMode makes the first Next open the standard field page.
    ImpRecord = AImpRec;
    ImpToTable = ATable;
    isDBimport = false;
    fSourceName = AImpRec->ImportSourceName();
    fStep = ssMode;
    // One fixed column for now, as the field names are not known yet. EnterStandardFieldPage
    // raises it to two when it puts names read from the file into column 1.
    SetFixedCols(1);
    StringGrid1->horizontalHeaderItem(0)->setText(GetDBLangString(239));
    ShowModePage(false);
}

void TImportSetupForm::PrepareFilter(TDBImpRecord* AImpRec, TmrlTable* ATable,
                                     const TImpFilterRec* AimpFilter)
{
    // For a text source described by a filter. The filter's type decides the path: standard and
    // single-record layouts go the same way as a CSV file, a multi-record layout goes through one
    // field page and one key page for each chosen record type.
    ImpRecord = AImpRec;
    ImpToTable = ATable;
    impFilter = AimpFilter;
    isDBimport = false;
    fSourceName = AImpRec->ImportFileName();
    // The delimiter and the id length have to be in the record before the file is opened and split
    // into fields.
    AImpRec->SetDelimit(AimpFilter->delimit);
    AImpRec->SetIDLength(AimpFilter->idlength);
    fStep = ssMode;
    StringGrid1->horizontalHeaderItem(0)->setText(GetDBLangString(239));
    switch (AimpFilter->filtertype) {
    case ftStandard:
    case ftSingleRecord: {
        ShowModePage(false);
        // Here the layout supplies the field names, so column 1 can be filled before any data is
        // read, and the two fixed columns also tell MapByName that names are available.
        SetFixedCols(2);
        StringGrid1->horizontalHeaderItem(1)->setText(GetDBLangString(239));
        const TImpRecord* rec = AImpRec->ImpRecord();
        const size_t n = rec ? rec->impFields.size() : 0;
        // A missing or empty layout still gets one blank row: the count becomes at least 1, and
        // adding the heading gives 2.
        ResizeGrid(int(std::max<size_t>(n, 1)) + 1);
        for (size_t i = 0; i < n; ++i) {
            SetCell(1, int(i) + 1, rec->impFields[i].name);
            for (int c = 2; c < GridCols; ++c)
                SetCell(c, int(i) + 1, String());
        }
        break;
    }
    case ftMultiRecord:
        fStep = ssMultiMode;
        ShowModePage(true);
        break;
    case ftTable:
        // A filter file may declare a table: there is nothing to set up from a text file.
        break;
    }
}

void TImportSetupForm::PrepareTable(TDBImpRecord* AImpRec, TmrlTable* ATable)
{
    // For a source that is itself a database table. isDBimport switches the reading of values, the
    // matching of fields by name and the saving of the set-up to their table versions.
    ImpRecord = AImpRec;
    ImpToTable = ATable;
    isDBimport = true;
    fSourceName = AImpRec->ImportSourceName();
    fStep = ssTableMode;
    SetFixedCols(2);
    StringGrid1->horizontalHeaderItem(0)->setText(GetDBLangString(239));
    StringGrid1->horizontalHeaderItem(1)->setText(GetDBLangString(239));
    ShowModePage(false);
}

int TImportSetupForm::ImportCSVToTable(TDBImpRecord* AImpRec, TmrlTable* ATable)
{
    PrepareCSV(AImpRec, ATable);
    exec();
    // The 0 says nothing about the user's choice; RunImportSetup reads that from the dialog's
    // result(). The other two entry methods work alike.
    return 0;
}

int TImportSetupForm::ImportFilterToTable(TDBImpRecord* AImpRec, TmrlTable* ATable,
                                          const TImpFilterRec* AimpFilter)
{
    PrepareFilter(AImpRec, ATable, AimpFilter);
    exec();
    return 0;
}

int TImportSetupForm::ImportTableNew(TDBImpRecord* AImpRec, TmrlTable* ATable)
{
    PrepareTable(AImpRec, ATable);
    exec();
    return 0;
}

void TImportSetupForm::done(int Result)
{
    // Import, Cancel and Prev on the first page all end up in done(), so the text file is closed
    // here for each of them. A table source is not closed here.
    if (ImpRecord && !isDBimport)
        ImpRecord->CloseImportFile();
    QDialog::done(Result);
}

void TImportSetupForm::showEvent(QShowEvent* AEvent)
{
    QDialog::showEvent(AEvent);
    // The shortened paths depend on the labels' widths, which are settled only once the window is
    // laid out; hence the call here, after a resize and on each change to a field or key page.
    UpdateCaptions();
}

void TImportSetupForm::resizeEvent(QResizeEvent* AEvent)
{
    QDialog::resizeEvent(AEvent);
    UpdateCaptions();
}

void TImportSetupForm::UpdateCaptions()
{
    if (!ImpToTable)
        return;
    ShowShortenedPath(ToPanel, GetDBLangString(45) + u' ', ImpToTable->GetDBAndTableName(), 4);
    ShowShortenedPath(FromPanel, GetDBLangString(238) + u' ', fSourceName, 4);
}

// --- grid --------------------------------------------------------------------------------------

int TImportSetupForm::GridRows() const
{
    // Rows are counted with the heading as row 0, so data rows run from 1 to GridRows() - 1 and
    // widget row r is row r + 1 here. A widget with 8 rows gives 9.
    return StringGrid1->rowCount() + 1;
}

String TImportSetupForm::Cell(int Col, int Row) const
{
    const QTableWidgetItem* it =
        Row == 0 ? StringGrid1->horizontalHeaderItem(Col) : StringGrid1->item(Row - 1, Col);
    // A cell that has no item yet reads as empty, so callers need no separate check.
    return it ? it->text() : String();
}

void TImportSetupForm::SetCell(int Col, int Row, const String& Text)
{
    if (Row == 0) {
        StringGrid1->horizontalHeaderItem(Col)->setText(Text);
        return;
    }
    // Rows beyond the grid are ignored rather than added; callers that need more rows use
    // ResizeGrid first.
    if (Row - 1 >= StringGrid1->rowCount())
        return;
    QTableWidgetItem* it = StringGrid1->item(Row - 1, Col);
    if (!it) {
        it = new QTableWidgetItem;
        // Only the table fields' column can be selected.
        it->setFlags(Col == 0 ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled
                              : Qt::ItemIsEnabled);
        // Items are created on first use and take their shading from the present number of fixed
        // columns. SetFixedCols repaints those that exist already.
        if (Col < fFixedCols)
            it->setBackground(palette().button());
        StringGrid1->setItem(Row - 1, Col, it);
    }
    it->setText(Text);
}

void TImportSetupForm::SetFixedCols(int Cols)
{
    // The number does more than shade cells: it is also the first column MoreDataClick fills, so
    // it has to be set before a preview is read.
    fFixedCols = Cols;
    for (int r = 0; r < StringGrid1->rowCount(); ++r)
        for (int c = 0; c < GridCols; ++c)
            if (QTableWidgetItem* it = StringGrid1->item(r, c))
                it->setBackground(c < Cols ? palette().button() : palette().base());
}

void TImportSetupForm::ResizeGrid(int Rows)
{
    // Rows counts the heading. Kept rows keep their texts and only new ones are blanked, which
    // also creates their items with the right flags: going from 3 widget rows to Rows = 6 gives 5
    // widget rows, and rows 4 and 5 are blanked. Shrinking drops the bottom rows together with any
    // table field chosen in them.
    const int old = StringGrid1->rowCount();
    StringGrid1->setRowCount(std::max(Rows - 1, 0));
    for (int r = old + 1; r < Rows; ++r)
        for (int c = 0; c < GridCols; ++c)
            SetCell(c, r, String());
}

void TImportSetupForm::ClearColumn(int Col)
{
    // Starts at 1, so the column's heading stays.
    for (int r = 1; r < GridRows(); ++r)
        SetCell(Col, r, String());
}

int TImportSetupForm::CurrentRow() const
{
    // Qt reports -1 when there is no current cell, which becomes 0 here; callers therefore test
    // for a row of at least 1.
    return StringGrid1->currentRow() + 1;
}

void TImportSetupForm::SelectRow(int Row)
{
    // Selecting fires currentCellChanged and so GridCellChanged, unless the row is already
    // current. Rows outside the data are ignored.
    if (Row >= 1 && Row < GridRows())
        StringGrid1->setCurrentCell(Row - 1, 0);
}

String TImportSetupForm::LengthMarker(int Row) const
{
    // The delegate calls this on painting column 0, possibly before a Prepare method has run, so a
    // missing record has to give an empty text.
    if (!ImpRecord || Row < 1 || Row >= GridRows())
        return String();
    const String to = Cell(0, Row);
    if (to.isEmpty())
        return String();
    int size = 0;
    int minSize = 0;
    bool violated = false;
    // Lengths are compared for table sources and multi-record layouts; other text sources get no
    // marker. A violation with minSize 40 shows as "<40".
    if (isDBimport)
        violated = ImpRecord->FieldLengtViolatedTable(ImpToTable, to, Cell(1, Row), size, minSize);
    else if (ImpRecord->ImportFilterType() == ftMultiRecord && MultiImpRecord)
        violated = ImpRecord->FieldLengtViolatedMultiRec(ImpToTable, MultiImpRecord, to,
                                                         Cell(1, Row), size, minSize);
    return violated ? u'<' + String::number(minSize) : String();
}

void TImportSetupForm::GridCellChanged(int Row, int Col)
{
    // Row and Col come from the widget and count from 0, so the cells below are read with Row + 1.
    if (fFilling || Row < 0)
        return;
    // Moving the current cell to column 0 sends the signal again, and that second call does the
    // work below.
    if (Col != 0) {
        // Only column 0 is selectable.
        StringGrid1->setCurrentCell(Row, 0);
        return;
    }
    // On the key page a click on a row chooses that row's field as the key. fFilling stops
    // KeyBoxChange from selecting the row in its turn.
    if (DbKeyPanel->isVisibleTo(FieldsetupPanel)) {
        const int at = KeyComboBox->findText(Cell(0, Row + 1));
        if (at >= 0 && !Cell(0, Row + 1).isEmpty()) {
            fFilling = true;
            KeyComboBox->setCurrentIndex(at);
            fFilling = false;
        }
        KeyComboBox->setFocus();
        return;
    }
    // On the field page the free list gets a current entry, so that the add button has something
    // to take for the row just chosen.
    if (ListBox1->count() > 0 && !ListBox1->currentItem())
        ListBox1->setCurrentRow(0);
    if (ListBox1->isVisible())
        ListBox1->setFocus();
}

// --- free list ---------------------------------------------------------------------------------

QStringList TImportSetupForm::TableFieldNames() const
{
    QStringList names;
    if (!ImpToTable)
        return names;
    // The names need an open table, so it is opened on demand. Their order is the basis of the
    // whole set-up: a position in this list is the index into the map list and the value stored as
    // the search field.
    if (!ImpToTable->Active())
        ImpToTable->Open();
    for (int i = 0; i < ImpToTable->FieldCount(); ++i)
        names << ImpToTable->Fields(i)->FieldName();
    return names;
}

bool TImportSetupForm::IsCounterField(const String& Name) const
{
    if (!ImpToTable || !ImpToTable->Active())
        return false;
    for (int i = 0; i < ImpToTable->FieldCount(); ++i)
        if (ImpToTable->Fields(i)->FieldName() == Name)
            return ImpToTable->Fields(i)->DataType() == ftAutoInc;
    return false;
}

bool TImportSetupForm::CounterAllowed(const String& Name, bool Ask) const
{
    if (!IsCounterField(Name))
        return true;
    // Ordinary fields pass without a question. An auto-increment field passes only if the user
    // agrees, so with Ask false it is refused silently; the automatic matching on entering a page
    // relies on that.
    return Ask && MessageBoxYesNo(GetDBLangString(65), DBLangFormat(577, {Name}), 0) == 1;
}

void TImportSetupForm::FillFreeList()
{
    ListBox1->clear();
    ListBox1->addItems(TableFieldNames());
}

void TImportSetupForm::TakeFromFreeList(const String& Name)
{
    for (int i = 0; i < ListBox1->count(); ++i)
        if (ListBox1->item(i)->text() == Name) {
            delete ListBox1->takeItem(i);
            return;
        }
}

void TImportSetupForm::CheckFreeListFull()
{
    // If the list is as long as the table's field list, no field is mapped and there is nothing to
    // go on with. This only switches Next off; callers that have mapped something switch it on
    // first.
    if (ListBox1->count() >= int(TableFieldNames().size()))
        NextBtn->setEnabled(false);
}

void TImportSetupForm::AddFieldClick()
{
    const int row = CurrentRow();
    QListWidgetItem* item = ListBox1->currentItem();
    // Only an empty row takes a field, so an existing choice isn't overwritten here; dropping a
    // field on the row replaces it.
    if (row >= 1 && item && Cell(0, row).isEmpty()) {
        // The name is copied before the list item it comes from is deleted.
        const String name = item->text();
        if (!CounterAllowed(name, true))
            return;
        SetCell(0, row, name);
        delete ListBox1->takeItem(ListBox1->row(item));
        // Moving on to the next row lets repeated clicks map successive rows.
        if (row + 1 < GridRows())
            SelectRow(row + 1);
    }
    NextBtn->setEnabled(true);
    CheckFreeListFull();
}

void TImportSetupForm::RemoveFieldClick()
{
    const int row = CurrentRow();
    if (row < 1 || StringGrid1->currentColumn() != 0 || Cell(0, row).isEmpty())
        return;
    // The field returns to the end of the list, not to its former place.
    ListBox1->addItem(Cell(0, row));
    SetCell(0, row, String());
    CheckFreeListFull();
}

void TImportSetupForm::RemoveAllClick()
{
    FillFreeList();
    ClearColumn(0);
    NextBtn->setEnabled(false);
}

bool TImportSetupForm::MapByName(bool Ask)
{
    // Fills empty rows whose source name equals a free table field, apart from case, and reports
    // whether it mapped any. Rows already filled are kept. A mapped name leaves the free list, so
    // if two source fields have the same name the first row gets it.
    if (ListBox1->count() == 0)
        return false;
    // With one fixed column and no field names in the file, column 1 holds sample data, and
    // matching it with field names would be meaningless.
    if (!isDBimport && !ImpRecord->FieldNamesInFirstRecord && fFixedCols != 2)
        return false;
    bool mapped = false;
    for (int row = 1; row < GridRows(); ++row) {
        if (!Cell(0, row).isEmpty())
            continue;
        for (int i = 0; i < ListBox1->count(); ++i) {
            const String name = ListBox1->item(i)->text();
            if (!SameName(name, Cell(1, row)))
                continue;
            if (CounterAllowed(name, Ask)) {
                SetCell(0, row, name);
                delete ListBox1->takeItem(i);
                mapped = true;
            }
            // The search for this row ends at the matching name even if a counter field was
            // refused; the field then stays in the free list.
            break;
        }
    }
    return mapped;
}

void TImportSetupForm::AddAllClick()
{
    // Mapping happens in two passes: equal names first, then the free fields left over are given
    // to the empty rows in list order.
    if (MapByName(true))
        NextBtn->setEnabled(true);
    const bool comparable = isDBimport || ImpRecord->FieldNamesInFirstRecord || fFixedCols == 2;
    bool ask = true;
    int p = 0;
    for (int row = 1; row < GridRows() && p < ListBox1->count(); ++row) {
        if (!Cell(0, row).isEmpty())
            continue;
        const String entry = ListBox1->item(p)->text();
        const String source = Cell(1, row);
        // A row named like the entry was passed over by MapByName just before, so it stays empty
        // and the entry is offered to the next row.
        if (comparable && SameName(source, entry))
            continue;
        if (!CounterAllowed(entry, true)) {
            // p moves only past a refused counter field. A mapped entry is removed, so its
            // successor slides into the same index: with Id refused at index 0, Name is next at
            // index 1, and once Name is taken City stands at index 1.
            ++p;
            continue;
        }
        if (comparable && ask) {
            // Asked because the names differ and the pairing rests on order alone. An answer of 2
            // ends the questions for the remaining rows; the pair is mapped with either answer.
            const int answer =
                DBAskButtonTexts(GetDBLangString(65), DBLangFormat(455, {entry, source}), 0,
                                 {GetDBLangString(26), GetDBLangString(454)});
            if (answer == 2)
                ask = false;
        }
        SetCell(0, row, entry);
        delete ListBox1->takeItem(p);
        NextBtn->setEnabled(true);
    }
    CheckFreeListFull();
}

// --- drag and drop -----------------------------------------------------------------------------

void TImportSetupForm::StartListDrag(int Index)
{
    // Setting one source and clearing the other leaves a single origin for the drop methods to act
    // on.
    DragFromIndex = Index;
    DragFromRow = -1;
}

void TImportSetupForm::StartGridDrag(int Row)
{
    DragFromRow = Row;
    DragFromIndex = -1;
}

void TImportSetupForm::DropOnGrid(int Row)
{
    if (Row < 1 || Row >= GridRows())
        return;
    // From the list, the dropped field replaces the one in the row, and the old one takes its
    // place in the list. Dropping the field at index 2 on a row that holds Town puts Town at index
    // 2, so no field is lost or doubled.
    if (DragFromIndex >= 0 && DragFromIndex < ListBox1->count()) {
        const String name = ListBox1->item(DragFromIndex)->text();
        if (!CounterAllowed(name, true))
            return;
        const String old = Cell(0, Row);
        delete ListBox1->takeItem(DragFromIndex);
        if (!old.isEmpty())
            ListBox1->insertItem(DragFromIndex, old);
        SetCell(0, Row, name);
        SelectRow(Row);
        NextBtn->setEnabled(true);
    } else if (DragFromRow >= 1 && DragFromRow < GridRows() && DragFromRow != Row) {
        // Within the grid the two rows exchange their fields; if the target row is empty, this
        // amounts to a move.
        const String a = Cell(0, DragFromRow);
        SetCell(0, DragFromRow, Cell(0, Row));
        SetCell(0, Row, a);
        SelectRow(Row);
    }
    DragFromIndex = DragFromRow = -1;
    CheckFreeListFull();
}

void TImportSetupForm::DropOnList(int Index)
{
    if (DragFromRow >= 1 && DragFromRow < GridRows() && !Cell(0, DragFromRow).isEmpty()) {
        // A drop below the last entry has the index -1 and appends the field.
        const int at = Index >= 0 && Index < ListBox1->count() ? Index : ListBox1->count();
        ListBox1->insertItem(at, Cell(0, DragFromRow));
        ListBox1->setCurrentRow(at);
        SetCell(0, DragFromRow, String());
    } else if (DragFromIndex >= 0 && Index >= 0 && Index < ListBox1->count() &&
               Index != DragFromIndex) {
        // Within the list two entries change places. The order matters because AddAllClick hands
        // the fields out from the top.
        const String a = ListBox1->item(DragFromIndex)->text();
        ListBox1->item(DragFromIndex)->setText(ListBox1->item(Index)->text());
        ListBox1->item(Index)->setText(a);
        ListBox1->setCurrentRow(Index);
    }
    DragFromIndex = DragFromRow = -1;
    CheckFreeListFull();
}

bool TImportSetupForm::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // Only the two viewports are handled here; events of other watched objects go to the base
    // class.
    const bool list = AWatched == ListBox1->viewport();
    const bool grid = AWatched == StringGrid1->viewport();
    if (!list && !grid)
        return QDialog::eventFilter(AWatched, AEvent);
    // The key pages show the same grid, but its mapping has been stored by then, so dragging is
    // limited to the field states.
    const bool fieldState = fStep == ssField || fStep == ssChangeField || fStep == ssUpdateField ||
                            fStep == ssDeleteField || fStep == ssTableField;
    switch (AEvent->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(AEvent);
        fDragStart = e->position().toPoint();
        fDragArmed = e->button() == Qt::LeftButton;
        // The press is only noted and then passed on, so that the widget still selects the cell or
        // entry.
        return false;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(AEvent);
        if (!fDragArmed || !(e->buttons() & Qt::LeftButton) ||
            (e->position().toPoint() - fDragStart).manhattanLength() <
                QApplication::startDragDistance())
            return false;
        // Disarmed before the drag starts, so one press leads to one attempt at most.
        fDragArmed = false;
        if (list) {
            // The entry is looked up where the button went down, because by now the pointer may be
            // over another one.
            const int at = ListBox1->row(ListBox1->itemAt(fDragStart));
            if (at < 0)
                return false;
            StartListDrag(at);
        } else {
            const QModelIndex at = StringGrid1->indexAt(fDragStart);
            if (!fieldState || !at.isValid() || at.column() != 0 || Cell(0, at.row() + 1).isEmpty())
                return false;
            StartGridDrag(at.row() + 1);
        }
        auto* drag = new QDrag(AWatched);
        auto* mime = new QMimeData;
        mime->setData(QLatin1String(DragMime), QByteArray());
        drag->setMimeData(mime);
        // exec() returns when the drag is over, and the drop arrives through this same filter in
        // the meantime, so the origin has to be set before it. Clearing it afterwards covers a
        // drag that ended without a drop.
        drag->exec(Qt::MoveAction);
        DragFromIndex = DragFromRow = -1;
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // In Qt the enter event derives from the move event, so one cast serves both cases.
        auto* e = static_cast<QDragMoveEvent*>(AEvent);
        // Drags from elsewhere, and drags outside a field state, are refused and go no further.
        if (!e->mimeData()->hasFormat(QLatin1String(DragMime)) || !fieldState) {
            e->ignore();
            return true;
        }
        const QPoint pos = e->position().toPoint();
        if (grid) {
            const QModelIndex at = StringGrid1->indexAt(pos);
            if (at.isValid())
                StringGrid1->setCurrentCell(at.row(), 0);
            // Near the edges the grid scrolls by one step for each move event: in a viewport 300
            // pixels high, below y = 282 it goes down and above y = 27 it goes up.
            QScrollBar* bar = StringGrid1->verticalScrollBar();
            const int h = StringGrid1->viewport()->height();
            if (pos.y() > h - 18 && bar->value() < bar->maximum())
                bar->setValue(bar->value() + 1);
            else if (pos.y() < 27 && bar->value() > 0)
                bar->setValue(bar->value() - 1);
            // Only the table field column takes a drop, although the current row follows the
            // pointer over any column.
            e->setAccepted(at.isValid() && at.column() == 0);
        } else {
            QScrollBar* bar = ListBox1->verticalScrollBar();
            const int h = ListBox1->viewport()->height();
            // No range test is needed here, as a scroll bar limits the value it is given.
            if (pos.y() > h - 10)
                bar->setValue(bar->value() + 1);
            else if (pos.y() < 10)
                bar->setValue(bar->value() - 1);
            e->accept();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(AEvent);
        const QPoint pos = e->position().toPoint();
        if (grid) {
            const QModelIndex at = StringGrid1->indexAt(pos);
            if (at.isValid() && at.column() == 0)
                DropOnGrid(at.row() + 1);
        } else
            DropOnList(ListBox1->row(ListBox1->itemAt(pos)));
        e->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}

// --- pages -------------------------------------------------------------------------------------

void TImportSetupForm::ShowImportButton(bool Import)
{
    // Import and Next exclude each other, and the default role goes with the visible one, so Enter
    // does what the page offers.
    ImportBtn->setVisible(Import);
    NextBtn->setVisible(!Import);
    if (Import)
        ImportBtn->setDefault(true);
    else
        NextBtn->setDefault(true);
}

void TImportSetupForm::ShowModePage(bool Multi)
{
    Pages->setCurrentWidget(ImportModePanel);
    MoreBtn->hide();
    ShowImportButton(false);
    if (Multi) {
        ImportModeLab1->setText(GetDBLangString(392));
        ImportModeLab2->setText(GetDBLangString(393));
        chkUpdate->setText(GetDBLangString(394));
        chkAddNew->setText(GetDBLangString(395));
        chkDelete->setText(GetDBLangString(396));
        // A record type the layout does not hold cannot take part.
        const std::pair<QCheckBox*, TimpCmd> kinds[] = {
            {chkUpdate, ChangeCmd}, {chkAddNew, UpdateCmd}, {chkDelete, DeleteCmd}};
        for (const auto& [b, cmd] : kinds)
            b->setEnabled(ImpRecord->GetImpRecord(cmd) != nullptr);
        // The stored choices are cut down to the record types the layout has before the boxes are
        // set; otherwise a disabled box could stay ticked with no way to untick it.
        ImpRecord->DoChange = ImpRecord->DoChange && chkUpdate->isEnabled();
        ImpRecord->DoUpdateAdd = ImpRecord->DoUpdateAdd && chkAddNew->isEnabled();
        ImpRecord->DoDelete = ImpRecord->DoDelete && chkDelete->isEnabled();
        chkUpdate->setChecked(ImpRecord->DoChange);
        chkAddNew->setChecked(ImpRecord->DoUpdateAdd);
        chkDelete->setChecked(ImpRecord->DoDelete);
        chkDelete->show();
    } else {
        // Other sources choose between updating and adding only, so the delete box is hidden, and
        // the boxes are enabled again in case they were not.
        ImportModeLab1->clear();
        ImportModeLab2->setText(GetDBLangString(389));
        chkUpdate->setText(GetDBLangString(390));
        chkAddNew->setText(GetDBLangString(391));
        chkUpdate->setEnabled(true);
        chkAddNew->setEnabled(true);
        chkUpdate->setChecked(ImpRecord->DoUpdate);
        chkAddNew->setChecked(ImpRecord->DoAdd);
        chkDelete->hide();
    }
    chkNullUpdates->setText(GetDBLangString(584));
    chkNullUpdates->setChecked(ImpRecord->IgnoreNullValues);
    // setChecked sends no clicked signal, so this call brings the Next button and the null box
    // into line with the boxes.
    ModeBoxClick();
}

void TImportSetupForm::ModeBoxClick()
{
    if (!ImpRecord)
        return;
    // The boxes mean different things by layout: with several record types they choose the types
    // to import (DoChange, DoUpdateAdd, DoDelete), otherwise what may happen to a record
    // (DoUpdate, DoAdd). Next needs at least one of them.
    const bool multi = ImpRecord->ImportFilterType() == ftMultiRecord;
    if (multi) {
        ImpRecord->DoChange = chkUpdate->isChecked();
        ImpRecord->DoUpdateAdd = chkAddNew->isChecked();
        ImpRecord->DoDelete = chkDelete->isChecked();
        NextBtn->setEnabled(ImpRecord->DoChange || ImpRecord->DoUpdateAdd || ImpRecord->DoDelete);
    } else {
        ImpRecord->DoUpdate = chkUpdate->isChecked();
        ImpRecord->DoAdd = chkAddNew->isChecked();
        NextBtn->setEnabled(ImpRecord->DoUpdate || ImpRecord->DoAdd);
    }
    ImpRecord->IgnoreNullValues = chkNullUpdates->isChecked();
    // Ignoring null values concerns updates, so the box can be changed only while updating is
    // ticked. Its value is stored either way.
    chkNullUpdates->setEnabled(chkUpdate->isChecked());
}

void TImportSetupForm::ShowFieldPage(bool FreeList)
{
    // The field page and the key page are one page with the same grid; FreeList decides whether
    // the free fields or the key box stand beside it.
    Pages->setCurrentWidget(FieldsetupPanel);
    DBListPanel->setVisible(FreeList);
    DbKeyPanel->setVisible(!FreeList);
    UpdateCaptions();
}

int TImportSetupForm::OpenTextSource()
{
    // 0 means the file is open. 1 has a message of its own, and any other code is shown with its
    // number; the user has been told by the time the caller sees the result.
    const int rc = ImpRecord->OpenImportFile();
    if (rc == 1)
        ShowEditorError(DBLangFormat(388, {fSourceName}));
    else if (rc != 0)
        ShowEditorError(DBLangFormat(387, {fSourceName, String::number(rc)}));
    FirstRec = true;
    return rc;
}

bool TImportSetupForm::EnterStandardFieldPage()
{
    ShowFieldPage(true);
    Fieldsetuplab->setText(GetDBLangString(436));
    MoreBtn->show();
    ShowImportButton(false);
    // On failure the caller leaves fStep at ssMode, so another click on Next tries to open the
    // file again.
    if (OpenTextSource() != 0) {
        MoreBtn->setEnabled(false);
        return false;
    }
    LoadRevisionFields();
    FillFreeList();
    NextBtn->setEnabled(false);
    FirstRec = true;
    // One record is read ahead because the number of fields is needed to size the grid. FirstRec
    // is then set again, so that the preview treats its own first read as a first one and fits the
    // grid to it.
    ImpRecord->GetNextRecord(FirstRec);
    FirstRec = true;
    ResizeGrid(ImpRecord->Count() + 1);
    ClearColumn(0);
    const QStringList names = TableFieldNames();
    // Restores a stored mapping. Entry i belongs to table field i and holds the source position: a
    // value of 4 in entry 2 puts the third table field into row 5. Unmapped entries are negative,
    // and positions beyond this file's fields are left out.
    if (const std::vector<TimpFieldno>* map = ImpRecord->xMapList())
        for (size_t i = 0; i < map->size() && int(i) < names.size(); ++i) {
            const int from = (*map)[i].impFromfield;
            if (from >= 0 && from + 1 < GridRows()) {
                SetCell(0, from + 1, names[int(i)]);
                TakeFromFreeList(names[int(i)]);
                NextBtn->setEnabled(true);
            }
        }
    if (ImpRecord->ReadFieldNames() != impNoMore) {
        // For text files the names read go into column 1, with the record number as heading.
        // Making that column fixed moves the samples to column 2 and lets MapByName compare names.
        if (IsTextImport(ImpRecord->ImportType())) {
            SetCell(1, 0, DBLangFormat(46, {String::number(ImpRecord->RecordNo())}));
            ResizeGrid(ImpRecord->Count() + 1);
            for (int i = 0; i < ImpRecord->Count(); ++i)
                SetCell(1, i + 1, ImpRecord->Values()[i]);
            SetFixedCols(2);
        }
        // Names are matched only when the stored mapping gave nothing, so an earlier choice by the
        // user isn't added to.
        if (!NextBtn->isEnabled() && MapByName(false))
            NextBtn->setEnabled(true);
    }
    MoreBtn->setEnabled(true);
    PostClick(&TImportSetupForm::MoreDataClick);
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
    SelectRow(1);
    return true;
}

bool TImportSetupForm::EnterTableFieldPage()
{
    int rc = 0;
    {
        TWaitCursor wait;
        // The source is opened before the page is switched, so after a failure the mode page is
        // still there and the caller keeps the state. The inner scope gives the normal cursor back
        // before a message appears.
        rc = ImpRecord->OpenImportFileEx();
    }
    if (rc != 0) {
        ShowEditorError(DBLangFormat(387, {fSourceName, String::number(rc)}));
        MoreBtn->setEnabled(false);
        return false;
    }
    ShowFieldPage(true);
    Fieldsetuplab->setText(GetDBLangString(436));
    MoreBtn->show();
    MoreBtn->setEnabled(true);
    ShowImportButton(false);
    FirstRec = true;
    NextBtn->setEnabled(false);
    LoadRevisionFields();
    FillFreeList();
    QStringList source;
    ImpRecord->GetSourceFieldNames(source);
    ResizeGrid(int(source.size()) + 1);
    ClearColumn(0);
    for (int i = 0; i < source.size(); ++i)
        SetCell(1, i + 1, source[i]);
    const QStringList names = TableFieldNames();
    bool mapped = false;
    if (std::vector<TimpFieldno>* map = ImpRecord->xMapList())
        for (size_t i = 0; i < map->size() && int(i) < names.size(); ++i) {
            // Table sources are matched by field name, since positions may have changed since the
            // set-up was stored. The position is written back at once: a field found at index 3
            // gets impFromfield 3 and row 4, and one that is gone gets -1.
            TimpFieldno& e = (*map)[i];
            if (e.FieldName.isEmpty())
                continue;
            const int at = IndexOfName(source, e.FieldName);
            e.impFromfield = at;
            if (at < 0)
                continue;
            SetCell(0, at + 1, names[int(i)]);
            TakeFromFreeList(names[int(i)]);
            mapped = true;
        }
    if (!mapped)
        mapped = MapByName(false);
    // Next is open only if the stored set-up or the matching by name produced a field.
    NextBtn->setEnabled(mapped);
    PostClick(&TImportSetupForm::MoreDataClick);
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
    SelectRow(1);
    return true;
}

void TImportSetupForm::EnterRecordTypePage(TimpCmd Cmd)
{
    // Serves the change, update and delete types alike: it makes the type current, lists its
    // layout fields in column 1 and restores its mapping. NextClick uses it going forward, and
    // PrevClick to return to an earlier type.
    ImpRecord->SelectImpRecord(Cmd);
    TImpRecord* rec = ImpRecord->GetImpRecord(Cmd);
    SetFixedCols(2);
    SetCell(1, 0, GetDBLangString(239));
    fSourceName = ImpRecord->ImportFileName();
    const int fields = rec ? int(rec->impFields.size()) : 0;
    ResizeGrid(std::max(fields, 1) + 1);
    for (int i = 0; i < fields; ++i) {
        SetCell(1, i + 1, rec->impFields[size_t(i)].name);
        for (int c = 2; c < GridCols; ++c)
            SetCell(c, i + 1, String());
    }
    const int heading = Cmd == DeleteCmd   ? 400
                        : Cmd == ChangeCmd ? 398
                        : Cmd == UpdateCmd ? 399
                                           : 401;
    Fieldsetuplab->setText(GetDBLangString(heading));
    ShowFieldPage(true);
    MoreBtn->show();
    ShowImportButton(false);
    // From here on StoreMapping, StoreKey and the length marker work on this type's record, so the
    // mapping and key of the type being left must have been stored already.
    MultiImpRecord = rec;
    if (OpenTextSource() != 0) {
        // On failure the page stays with an empty mapping and Next switched off, and the caller
        // still enters the new state, so Prev can be used.
        MoreBtn->setEnabled(false);
        ClearColumn(0);
        NextBtn->setEnabled(false);
        return;
    }
    MoreBtn->setEnabled(true);
    // Has to be posted: the caller sets fStep only after this method returns, and MoreDataClick
    // takes the wanted record type from fStep. Called directly, it would look for the previous
    // type.
    PostClick(&TImportSetupForm::MoreDataClick);
    FillFreeList();
    ClearColumn(0);
    NextBtn->setEnabled(false);
    const QStringList names = TableFieldNames();
    bool mapped = false;
    if (rec)
        for (size_t i = 0; i < rec->MapList.size() && int(i) < names.size(); ++i) {
            TimpFieldno& e = rec->MapList[i];
            // Stored names are looked up in the layout. An empty or unknown name leaves the table
            // field in the free list and its entry as it was.
            const int at = e.FieldName.isEmpty() ? -1 : rec->IndexOf(e.FieldName);
            if (at < 0)
                continue;
            e.impFromfield = at;
            SetCell(0, at + 1, names[int(i)]);
            TakeFromFreeList(names[int(i)]);
            mapped = true;
        }
    if (!mapped)
        mapped = MapByName(false);
    NextBtn->setEnabled(mapped);
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
    SelectRow(1);
}

void TImportSetupForm::StoreMapping()
{
    const bool multi = ImpRecord->ImportFilterType() == ftMultiRecord;
    // A multi-record layout keeps one mapping per record type; the other sources have a single
    // record.
    TImpRecord* rec = multi ? MultiImpRecord : ImpRecord->ImpRecord();
    if (!rec)
        return;
    const QStringList names = TableFieldNames();
    // The map list is rebuilt in full with one entry for each table field, mapped or not, so that
    // index and field position stay equal. With the fields Id, Name, City, and City in row 1 and
    // Name in row 3, entry 0 stays at its defaults, entry 1 gets 2 and entry 2 gets 0.
    rec->ClearMapList();
    for (const String& name : names) {
        TimpFieldno e;
        for (int row = 1; row < GridRows(); ++row)
            if (Cell(0, row) == name) {
                e.impFromfield = row - 1;
                // Tables and multi-record layouts are matched by name when the page is entered
                // again, so the source name is stored as well. Other text sources are found by
                // position.
                if (isDBimport || multi)
                    e.FieldName = Cell(1, row);
                break;
            }
        rec->MapList.push_back(e);
    }
}

// --- key page ----------------------------------------------------------------------------------

void TImportSetupForm::ShowKeyPage()
{
    ShowFieldPage(false);
    // Filling the box must not move the grid selection, so KeyBoxChange is held off meanwhile.
    fFilling = true;
    KeyComboBox->clear();
    // Only mapped table fields can be the key, because the source has no value for the others.
    for (int row = 1; row < GridRows(); ++row)
        if (!Cell(0, row).isEmpty())
            KeyComboBox->addItem(Cell(0, row));
    KeyComboBox->setCurrentIndex(-1);
    fFilling = false;
}

void TImportSetupForm::PreselectKey(TImpRecord* Rec)
{
    // Chooses the key shown on entering the page. It runs after ShowKeyPage, which fills the box
    // it searches. The stored search field is a position in the table's field list and has to be
    // turned into a name and then into a row; if that field is no longer mapped, the first choice
    // stands.
    const QStringList names = TableFieldNames();
    const auto rowOf = [this](const String& Name) {
        // An empty name must not match, or the first unmapped row would be returned.
        for (int row = 1; row < GridRows(); ++row)
            if (!Name.isEmpty() && Cell(0, row) == Name)
                return row;
        return -1;
    };
    const auto follow = [this](int Row) {
        SelectRow(Row);
        const int at = KeyComboBox->findText(Cell(0, Row));
        if (Row >= 1 && !Cell(0, Row).isEmpty() && at >= 0)
            KeyComboBox->setCurrentIndex(at);
    };
    // Text imports without a record of their own start with the first mapped field and then move
    // to the stored key, if it is mapped.
    if (!Rec && !isDBimport) {
        if (KeyComboBox->count() > 0)
            KeyComboBox->setCurrentIndex(0);
        const int search = ImpRecord->SearchField();
        const int row = search >= 0 && search < names.size() ? rowOf(names[search]) : -1;
        if (row >= 1)
            follow(row);
        return;
    }
    // Record types and table sources start with the field in row 1, which gives no choice if that
    // row is unmapped; the stored key then replaces it.
    follow(1);
    const int search = Rec ? Rec->SearchField : ImpRecord->SearchField();
    const String stored = search >= 0 && search < names.size() ? names[search] : String();
    const int row = rowOf(stored);
    if (row >= 1 && KeyComboBox->findText(stored) >= 0) {
        KeyComboBox->setCurrentIndex(KeyComboBox->findText(stored));
        SelectRow(row);
    }
    // A table import falls back to the first mapped field, so a key is chosen whenever one is
    // available.
    if (isDBimport && KeyComboBox->currentIndex() < 0 && KeyComboBox->count() > 0)
        KeyComboBox->setCurrentIndex(0);
}

void TImportSetupForm::KeyBoxChange(int Index)
{
    if (fFilling || Index < 0)
        return;
    const String key = KeyComboBox->itemText(Index);
    for (int row = 1; row < GridRows(); ++row)
        if (Cell(0, row) == key) {
            // Selecting the row calls GridCellChanged, which would set the key box again; fFilling
            // breaks that circle.
            fFilling = true;
            SelectRow(row);
            fFilling = false;
            return;
        }
}

bool TImportSetupForm::KeyIsIndexed(const String& Field) const
{
    try {
        return ImpToTable && ImpToTable->HasSingleFieldIndex(Field);
    } catch (const std::exception&) {
        // A failed look-up counts as not indexed. The import is set up all the same, as the index
        // only affects how records are found.
        return false;
    }
}

bool TImportSetupForm::StoreKey(TImpRecord* Rec)
{
    // The key is stored as its position in the table, not in the key box: with the fields Id,
    // Name, City, the key City is stored as 2 even if it is the only entry in the box. With
    // nothing chosen the position is -1.
    const int pos = int(TableFieldNames().indexOf(KeyComboBox->currentText()));
    if (Rec) {
        Rec->SetSearchField(pos);
        Rec->SearchIsIndex = pos >= 0 && KeyIsIndexed(KeyComboBox->currentText());
    } else
        ImpRecord->SetSearchField(pos);
    // Every key is accepted; whether it is indexed only changes how records are found.
    return true;
}

// --- revision page -----------------------------------------------------------------------------

void TImportSetupForm::LoadRevisionFields()
{
    const QStringList names = TableFieldNames();
    // Clearing and filling the boxes sends text changes that would overwrite the very names being
    // loaded, so the handlers are held off until the end.
    fFilling = true;
    const std::pair<QComboBox*, const String*> boxes[] = {
        {AddrevFieldBox, &ImpRecord->AddRevField},
        {UpdateRevFieldBox, &ImpRecord->UpdateRevField},
        {TimeStampFieldBox, &ImpRecord->TimeStampField}};
    // The revision page takes part only if at least one of the three stored names is still a field
    // of the table; NextClick checks this after the key page.
    fDoRevisionControl = false;
    for (const auto& [b, value] : boxes) {
        b->clear();
        b->addItems(names);
        const int at = value->isEmpty() ? -1 : IndexOfName(names, *value);
        b->setCurrentIndex(at);
        fDoRevisionControl = fDoRevisionControl || at >= 0;
    }
    RevGroupfieldBox->clear();
    if (fDoRevisionControl) {
        RevGroupfieldBox->addItems(names);
        RevGroupfieldBox->setCurrentIndex(
            ImpRecord->RevGroupField.isEmpty() ? -1 : IndexOfName(names, ImpRecord->RevGroupField));
    }
    RevControlBox->setChecked(ImpRecord->RevisionControl);
    fFilling = false;
    // Called with fFilling off again. The record gets its own value back, and the point of the
    // call is to enable or disable the page's controls.
    RevControlClick(ImpRecord->RevisionControl);
}

void TImportSetupForm::RevControlClick(bool On)
{
    if (ImpRecord && !fFilling)
        ImpRecord->RevisionControl = On;
    for (QWidget* w : std::initializer_list<QWidget*>{
             AddrevFieldBox, UpdateRevFieldBox, TimeStampFieldBox, RevGroupfieldBox,
             RevGroupDatabox, RevEdit, FindFirstFreeBtn, FindLastUsedBtn})
        w->setEnabled(On);
}

void TImportSetupForm::RevGroupFieldChange()
{
    // Lists the values the group field already has in the target table, picks the one found in the
    // current source record and proposes a number for it. Without a known group field or a
    // connection both boxes stay empty.
    RevEdit->clear();
    RevGroupDatabox->clear();
    const String group = RevGroupfieldBox->currentText();
    const QStringList names = TableFieldNames();
    const int at = group.isEmpty() ? -1 : IndexOfName(names, group);
    TmrlDBConnection* c = ImpToTable ? ImpToTable->DBConnection() : nullptr;
    if (at < 0 || !c)
        return;
    try {
        TmrlQuery q(c);
        q.SetSQLText(
            QStringLiteral("Select distinct %1 from %2")
                .arg(dblib::QuoteSQLName(*c, names[at]),
                     dblib::QuoteSQLName(*c, c->DatabaseTableName(ImpToTable->TableName()), true)));
        q.Open();
        QStringList values;
        for (; !q.Eof(); q.Next()) {
            // The query's values are distinct, but trimming can make two of them equal, such as
            // "A" and "A ", so the list is checked again.
            const String v = q.Fields(0)->AsString().trimmed();
            if (!values.contains(v))
                values << v;
        }
        RevGroupDatabox->addItems(values);
    } catch (const std::exception& E) {
        ShowEditorError(String::fromUtf8(E.what()));
        return;
    }
    // The value of the record shown first.
    String current;
    // For a table source the value is read from the source field with the group field's name,
    // provided it is mapped and the source is open.
    if (isDBimport) {
        TmrlTable* src = ImpRecord->SourceTable();
        if (const std::vector<TimpFieldno>* map = ImpRecord->xMapList())
            for (const TimpFieldno& e : *map)
                if (SameName(e.FieldName, group) && src && src->Active())
                    for (int i = 0; i < src->FieldCount(); ++i)
                        if (SameName(src->Fields(i)->FieldName(), e.FieldName))
                            current = src->Fields(i)->AsString().trimmed();
    } else if (const std::vector<TimpFieldno>* map = ImpRecord->xMapList()) {
        // For text the way goes by position: from the table field to its map entry, and from there
        // to the value in the record last read. An unmapped field, or a record too short to hold
        // it, gives no value.
        const int from = at < int(map->size()) ? (*map)[size_t(at)].impFromfield : -1;
        if (from >= 0 && from < ImpRecord->Count())
            current = ImpRecord->Values()[from].trimmed();
    }
    RevGroupDatabox->setCurrentIndex(current.isEmpty() ? -1 : RevGroupDatabox->findText(current));
    // The group value was set by code, which sends no activated signal, so the number is worked
    // out here.
    FindFirstFreeClick();
}

String TImportSetupForm::LastUsedRevision() const
{
    const String group = RevGroupfieldBox->currentText().trimmed();
    const String value = RevGroupDatabox->currentText().trimmed();
    const QStringList names = TableFieldNames();
    TmrlDBConnection* c = ImpToTable ? ImpToTable->DBConnection() : nullptr;
    // A revision belongs to one value of the group field, so with the field or its value missing
    // there is nothing to look up and the result is empty.
    if (group.isEmpty() || value.isEmpty() || IndexOfName(names, group) < 0 || !c)
        return String();
    const String table =
        dblib::QuoteSQLName(*c, c->DatabaseTableName(ImpToTable->TableName()), true);
    // The naturally greatest value: a text column sorts "9" after "10".
    const auto greatest = [&](const String& Field) {
        String best;
        TmrlQuery q(c);
        q.SetSQLText(
            QStringLiteral("Select distinct %1 from %2 where %3 = :GroupValue order by %1 desc")
                .arg(dblib::QuoteSQLName(*c, Field), table,
                     dblib::QuoteSQLName(*c, names[IndexOfName(names, group)])));
        // The group value is bound as a parameter, so quotes in it cannot disturb the statement;
        // the names cannot be bound and are quoted instead.
        q.SetParamByName(QStringLiteral("GroupValue"), value);
        q.Open();
        // All rows are compared because the database's order is not relied on: for the texts "9"
        // and "10" a descending text sort puts "9" first, while the natural comparison finds "10".
        for (; !q.Eof(); q.Next())
            if (IsNaturallyGreater(q.Fields(0)->AsString(), best))
                best = q.Fields(0)->AsString();
        return best;
    };
    String candidate;
    try {
        const int add =
            ImpRecord->AddRevField.isEmpty() ? -1 : IndexOfName(names, ImpRecord->AddRevField);
        // The add and the update field are searched separately and the greater value counts: 7 in
        // one and 12 in the other gives 12. A field that isn't set or no longer exists is left
        // out.
        if (add >= 0)
            candidate = greatest(names[add]);
        const int upd = ImpRecord->UpdateRevField.isEmpty()
                            ? -1
                            : IndexOfName(names, ImpRecord->UpdateRevField);
        if (upd >= 0) {
            const String u = greatest(names[upd]);
            if (IsNaturallyGreater(u, candidate))
                candidate = u;
        }
    } catch (const std::exception& E) {
        // After a database error the user sees the message, and whatever had been found until then
        // is returned, possibly nothing.
        ShowEditorError(String::fromUtf8(E.what()));
    }
    return candidate;
}

void TImportSetupForm::FindLastUsedClick()
{
    RevEdit->clear();
    RevEdit->setText(LastUsedRevision());
}

void TImportSetupForm::FindFirstFreeClick()
{
    FindLastUsedClick();
    const String text = RevEdit->text().trimmed();
    bool whole = false;
    const qlonglong n = text.toLongLong(&whole);
    // Counts on from the last revision used: "12" becomes "13" and no revision at all becomes "1".
    // A text that is not a whole number, such as "B", stays as found for the user to change.
    if (whole)
        RevEdit->setText(String::number(n + 1));
    else if (text.isEmpty())
        RevEdit->setText(QStringLiteral("1"));
}

// --- preview -----------------------------------------------------------------------------------

TimpCmd TImportSetupForm::CmdOf(TsetupStates State) const
{
    // Field and key states of one record type give the same command. ImportCmd stands for all the
    // others and means that records are not picked by type.
    switch (State) {
    case ssChangeField:
    case ssChangeKey:
        return ChangeCmd;
    case ssUpdateField:
    case ssUpdateKey:
        return UpdateCmd;
    case ssDeleteField:
    case ssDeleteKey:
        return DeleteCmd;
    default:
        return ImportCmd;
    }
}

TImpRecord* TImportSetupForm::RecordOf(TsetupStates State) const
{
    const TimpCmd cmd = CmdOf(State);
    // Null for the standard and table states; PreselectKey and StoreKey then use the import record
    // itself.
    return cmd == ImportCmd ? nullptr : ImpRecord->GetImpRecord(cmd);
}

void TImportSetupForm::MoreDataClick()
{
    // Reads the next records into the sample columns, one record to a column. The busy flag also
    // keeps NextClick and PrevClick from changing the state while records are being read.
    if (busy || !ImpRecord)
        return;
    busy = true;
    TWaitCursor wait;
    StringGrid1->horizontalScrollBar()->setValue(0);
    const TimpCmd want = CmdOf(fStep);
    const bool multi = ImpRecord->ImportFilterType() == ftMultiRecord && want != ImportCmd;
    bool firstRead = true;
    bool limitHit = false;
    bool restart = false;
    // If the source ends part of the way through, the columns not reached keep the samples of the
    // previous reading.
    for (int col = fFixedCols; col < GridCols; ++col) {
        bool wasFirst = FirstRec;
        bool found = false;
        if (!multi)
            found = ImpRecord->GetNextRecord(FirstRec) == 0;
        else {
            int scanned = 0;
            // A file with several record types is searched for the wanted one, at most 100 records
            // for each column, so that a rare type does not hold up the window.
            for (; scanned < 100; ++scanned) {
                // Noted before the read, as the file's first record may be of another type and be
                // passed over; the grid must still be fitted to the first one shown.
                wasFirst = wasFirst || FirstRec;
                const int rc = ImpRecord->GetNextRecord(FirstRec);
                if (rc == impNoMore)
                    break;
                if (rc == 0 && ImpRecord->ImpRecord() && ImpRecord->ImpRecord()->Cmd == want) {
                    found = true;
                    break;
                }
            }
            // Tells a search that was given up after 100 records from one that met the end of the
            // file; only the latter may lead to the question about starting again.
            limitHit = !found && scanned >= 100;
        }
        if (!found) {
            // The question is asked only if the first read of this click already found nothing.
            // After one or more samples the end is accepted silently, and the next click brings
            // the question.
            restart = firstRead && !limitHit;
            break;
        }
        QStringList values;
        int recNo = ImpRecord->RecordNo();
        if (isDBimport) {
            TmrlTable* src = ImpRecord->SourceTable();
            for (int i = 0; i < src->FieldCount(); ++i)
                values << src->Fields(i)->AsString();
            recNo = src->RecNo();
        } else
            values = ImpRecord->Values();
        // The number of rows follows the record's own number of fields at the start of a source,
        // and for multi-record layouts at the first record of each click.
        if (wasFirst || (multi && firstRead))
            ResizeGrid(int(values.size()) + 1);
        firstRead = false;
        SetCell(col, 0, DBLangFormat(46, {String::number(recNo)}));
        for (int i = 0; i < values.size() && i + 1 < GridRows(); ++i)
            SetCell(col, i + 1, values[i]);
    }
    // Released before the message box, whose event loop could otherwise deliver clicks that are
    // silently dropped.
    busy = false;
    if (restart && MessageBoxYesNo(GetDBLangString(24), GetDBLangString(33), 2) == 1) {
        if (isDBimport)
            ImpRecord->OpenImportFileEx();
        else
            ImpRecord->OpenImportFile();
        // After reopening, the preview starts over at the first record. It is posted rather than
        // called, so this run ends first.
        FirstRec = true;
        PostClick(&TImportSetupForm::MoreDataClick);
    }
}

void TImportSetupForm::PostClick(void (TImportSetupForm::*Action)())
{
    // Runs the action from the event loop, after the present handler has returned and its state
    // changes are complete. Qt drops the call if the form is destroyed before that.
    QMetaObject::invokeMethod(
        this, [this, Action] { (this->*Action)(); }, Qt::QueuedConnection);
}

// --- Next, Prev, Import ------------------------------------------------------------------------

void TImportSetupForm::NextClick()
{
    if (busy || !ImpRecord)
        return;
    const auto toKey = [this](TsetupStates KeyState, bool ImportShown) {
        // The mapping is read from the grid first, then the key box is filled from the same grid,
        // and only then can a key be chosen in it.
        StoreMapping();
        ShowKeyPage();
        PreselectKey(RecordOf(KeyState));
        // With revision control the key page is shown under the state ssRevData and with Next
        // instead of Import, so the next click opens the revision page. The key state is kept for
        // ImportClick and for the way back.
        if (fDoRevisionControl && (KeyState == ssKey || KeyState == ssTableKey)) {
            ImportStep = BackStep = KeyState;
            ShowImportButton(false);
            fStep = ssRevData;
            return;
        }
        ShowImportButton(ImportShown);
        fStep = KeyState;
    };
    const auto toRecordType = [this](TimpCmd Cmd, TsetupStates State) {
        EnterRecordTypePage(Cmd);
        fStep = State;
    };
    switch (fStep) {
    case ssMode:
        // The state advances only if the source could be opened.
        if (EnterStandardFieldPage())
            fStep = ssField;
        break;
    case ssField:
        toKey(ssKey, true);
        break;
    case ssMultiMode:
        // Record types come in a fixed order, change, update, delete, and those not ticked are
        // skipped. With update and delete ticked, the first Next goes straight to the update
        // fields.
        if (ImpRecord->DoChange)
            toRecordType(ChangeCmd, ssChangeField);
        else if (ImpRecord->DoUpdateAdd)
            toRecordType(UpdateCmd, ssUpdateField);
        else if (ImpRecord->DoDelete)
            toRecordType(DeleteCmd, ssDeleteField);
        break;
    case ssChangeField:
        // Import appears on the key page of the last ticked type; before that, Next leads on.
        toKey(ssChangeKey, !ImpRecord->DoUpdateAdd && !ImpRecord->DoDelete);
        break;
    case ssChangeKey:
        // The key has to be stored before the next type's page replaces MultiImpRecord.
        if (StoreKey(MultiImpRecord)) {
            if (ImpRecord->DoUpdateAdd)
                toRecordType(UpdateCmd, ssUpdateField);
            else if (ImpRecord->DoDelete)
                toRecordType(DeleteCmd, ssDeleteField);
        }
        break;
    case ssUpdateField:
        toKey(ssUpdateKey, !ImpRecord->DoDelete);
        break;
    case ssUpdateKey:
        if (StoreKey(MultiImpRecord) && ImpRecord->DoDelete)
            toRecordType(DeleteCmd, ssDeleteField);
        break;
    case ssDeleteField:
        toKey(ssDeleteKey, true);
        break;
    case ssTableMode:
        if (EnterTableFieldPage())
            fStep = ssTableField;
        break;
    case ssTableField:
        toKey(ssTableKey, true);
        break;
    case ssRevData:
        // Entered from the key page. The state stays ssRevData, which ImportClick and PrevClick
        // both handle.
        MoreBtn->hide();
        RevGroupFieldChange();
        Pages->setCurrentWidget(revpanel);
        ShowImportButton(true);
        RevControlBox->setFocus();
        break;
    // The last pages, where Import has taken the place of Next.
    case ssKey:
    case ssDeleteKey:
    case ssTableKey:
        break;
    }
}

void TImportSetupForm::PrevClick()
{
    if (busy || !ImpRecord)
        return;
    // Back to a field page already filled: only the free list returns.
    const auto toField = [this](TsetupStates State) {
        // The grid and the free list were not touched by the key page, so showing them again is
        // enough and the mapping is still there.
        ShowFieldPage(true);
        if (State == ssField || State == ssTableField)
            Fieldsetuplab->setText(GetDBLangString(436));
        MoreBtn->show();
        ShowImportButton(false);
        fStep = State;
    };
    // Back to an earlier record type: its field page again, then its key page.
    const auto toEarlierKey = [this](TimpCmd Cmd, TsetupStates KeyState, bool ImportShown) {
        // The grid holds another type's fields by now, so the earlier type's page is loaded again
        // from its stored mapping before the key box is filled from it.
        EnterRecordTypePage(Cmd);
        ShowKeyPage();
        PreselectKey(MultiImpRecord);
        ShowImportButton(ImportShown);
        fStep = KeyState;
    };
    const auto toMode = [this](TsetupStates State) {
        ShowModePage(State == ssMultiMode);
        fStep = State;
    };
    switch (fStep) {
    case ssMode:
    case ssMultiMode:
    case ssTableMode:
        // Going back from the first page closes the window with a result of its own, which
        // RunImportSetup hands on so that its caller can tell it from a cancel.
        done(mrRetry);
        break;
    case ssField:
        toMode(ssMode);
        break;
    case ssKey:
        toField(ssField);
        break;
    case ssChangeField:
        // Stored even on the way back, since entering this type again reloads its mapping from the
        // record.
        StoreMapping();
        toMode(ssMultiMode);
        break;
    case ssChangeKey:
        // Going back keeps the key as well; PreselectKey offers it again on the next visit.
        if (StoreKey(MultiImpRecord))
            toField(ssChangeField);
        break;
    case ssUpdateField:
        StoreMapping();
        if (ImpRecord->DoChange)
            toEarlierKey(ChangeCmd, ssChangeKey, false);
        else
            toMode(ssMultiMode);
        break;
    case ssUpdateKey:
        if (StoreKey(MultiImpRecord))
            toField(ssUpdateField);
        break;
    case ssDeleteField:
        StoreMapping();
        if (ImpRecord->DoUpdateAdd)
            toEarlierKey(UpdateCmd, ssUpdateKey, false);
        else if (ImpRecord->DoChange)
            toEarlierKey(ChangeCmd, ssChangeKey, false);
        else
            toMode(ssMultiMode);
        break;
    case ssDeleteKey:
        if (StoreKey(MultiImpRecord))
            toField(ssDeleteField);
        break;
    case ssTableField:
        StoreMapping();
        toMode(ssTableMode);
        break;
    case ssTableKey:
        toField(ssTableField);
        break;
    case ssRevData:
        // The key page and the revision page share this state. Putting the key state back and
        // running the method again leads to the field page from either: with BackStep at ssKey the
        // second pass ends in ssField.
        fStep = BackStep;
        MoreBtn->show();
        PrevClick();
        break;
    }
}

void TImportSetupForm::ImportClick()
{
    if (!ImpRecord || !ImpToTable)
        return;
    switch (fStep) {
    case ssKey:
        // Stores the key, saves the set-up by the method for this kind of source and closes the
        // window as accepted. The mapping has already been stored on the way to the key page.
        if (StoreKey(nullptr)) {
            ImpRecord->SaveSetup(ImpToTable);
            done(QDialog::Accepted);
        }
        break;
    case ssChangeKey:
    case ssUpdateKey:
    case ssDeleteKey:
        if (StoreKey(RecordOf(fStep))) {
            ImpRecord->SaveFilterSetup(ImpToTable);
            done(QDialog::Accepted);
        }
        break;
    case ssTableKey:
        if (StoreKey(nullptr)) {
            ImpRecord->SaveTableSetup(ImpToTable);
            done(QDialog::Accepted);
        }
        break;
    case ssRevData: {
        ImpRecord->RevisionControl = RevControlBox->isChecked();
        ImpRecord->Revision = RevEdit->text();
        const std::pair<QComboBox*, String TDBImpRecord::*> boxes[] = {
            {AddrevFieldBox, &TDBImpRecord::AddRevField},
            {UpdateRevFieldBox, &TDBImpRecord::UpdateRevField},
            {TimeStampFieldBox, &TDBImpRecord::TimeStampField}};
        // Only boxes that differ from the record are written, and a box without a selection
        // empties the stored name.
        for (const auto& [b, member] : boxes)
            if (b->currentText() != ImpRecord->*member)
                ImpRecord->*member = b->currentIndex() >= 0 ? b->currentText() : String();
        // Back to the key state, then a second run stores the key and saves. The key box is not
        // visible at this point but still holds its choice, and the revision values are in the
        // record before the save.
        fStep = ImportStep;
        PostClick(&TImportSetupForm::ImportClick);
        break;
    }
    default:
        break;
    }
}

int RunImportSetup(TImportSetupKind Kind, TDBImpRecord& Rec, TmrlTable& Table,
                   const TImpFilterRec* Filter, QWidget* AOwner)
{
    // Runs one set-up in a window of its own. The answer is 1 for a set-up to import with, mrRetry
    // for going back from the first page and 2 for cancel. A filter import without a filter ends
    // before any window is shown.
    TImportSetupForm form(AOwner);
    switch (Kind) {
    case TImportSetupKind::CSVToTable:
        form.ImportCSVToTable(&Rec, &Table);
        break;
    case TImportSetupKind::FilterToTable:
        if (!Filter)
            return QDialog::Rejected;
        form.ImportFilterToTable(&Rec, &Table, Filter);
        break;
    case TImportSetupKind::TableNew:
        form.ImportTableNew(&Rec, &Table);
        break;
    }
    return form.result() == QDialog::Accepted           ? 1
           : form.result() == TImportSetupForm::mrRetry ? TImportSetupForm::mrRetry
                                                        : 2;
}

} // namespace kvndb

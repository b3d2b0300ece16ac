/*
 * Lets the user number the groups of the symbols that share one name. FillGrid collects the
 * matching symbols from the drawing's pages into a table whose row 0 is the header; column 0 holds
 * the group number and carries the symbol pointer, so a row can be sorted or dragged without
 * losing its symbol. The buttons, double clicks and numbering methods change cell texts and set
 * Changed, while the symbols keep their old values until SaveGroups writes them as one undo step.
 * Since FillGrid clears Changed and rebuilds the rows, CheckSave has to run before each refill
 * that could drop edits.
 */
#include "dialogs/GroupDialog.h"

#include "document/DocNames.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "editing/UndoItem.h"
#include "editing/UndoList.h"
#include "foundation/Counters.h"
#include "foundation/FileNames.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "foundation/Units.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/ListViewHelpers.h"
#include "foundation/gui/UiHelpers.h"
#include "lists/gui/XPrinter.h"
#include "model/ObjectLists.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

// The widest layout needs nine columns: seven fixed ones, the position within the group for
// terminals and the path column when ProgramType() is 2. FillGrid gives narrower layouts blank
// headers at the right.
constexpr int GridColumns = 9;
constexpr int ObjectRole = Qt::UserRole;

// The cast is unchecked: T must be the pointer type FillGrid stored in that column, TGdrSymbol in
// column 0 and TDocPage in column PageIndex. A missing item or one without stored data gives
// nullptr.
template <class T> T* CellObject(const QTableWidget* AGrid, int ARow, int ACol)
{
    const QTableWidgetItem* I = AGrid->item(ARow, ACol);
    return I ? static_cast<T*>(I->data(ObjectRole).value<void*>()) : nullptr;
}

// Surrounding blanks are accepted and negative numbers pass, so callers check the range
// themselves. On failure V is overwritten with 0, not left as it was.
bool ToInt(const String& S, Integer& V)
{
    bool Ok = false;
    V = S.trimmed().toInt(&Ok);
    return Ok;
}

// A symbol without texts gives an empty name, which FillGrid can't match because it stops at an
// empty search name.
String FullNameOf(const TGdrSymbol* S)
{
    return S->SymbolTexts() ? S->SymbolTexts()->StringFullName() : String();
}

String ReferencePinName(const TGdrSymbol* S)
{
    const TConnection* C = S->GetFirstActiveReference();
    return C && C->PinTexts() ? C->PinTexts()->StringPinName() : String();
}

// The sort arrow in the header row: a silver triangle 12 pixels right of the header text.
class TGroupHeaderDelegate : public QStyledItemDelegate {
public:
    // The form is also the QObject parent and so deletes the delegate; setItemDelegate doesn't
    // take ownership.
    TGroupHeaderDelegate(TGroupDialog* AForm) : QStyledItemDelegate(AForm), FForm(AForm) {}
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
               const QModelIndex& AIndex) const override
    {
        QStyledItemDelegate::paint(APainter, AOption, AIndex);
        if (AIndex.row() != 0 || AIndex.column() != FForm->FSortedByCol || FForm->DataRows() == 0)
            return;
        const QRect R = AOption.rect;
        const int TextWidth = AOption.fontMetrics.horizontalAdvance(AIndex.data().toString());
        // With a cell from 0 to 99 and a text 30 wide, X is 42 and the arrow covers 42 to 50. If
        // the cell ends at 39, that doesn't fit and X becomes 39 - 12 = 27, over the text; a still
        // narrower cell starts the arrow 4 pixels from its left edge.
        int X = R.left() + TextWidth + 12;
        if (R.right() < X + 8)
            X = R.right() - 12;
        if (X < R.left())
            X = R.left() + 4;
        const int Top = R.top() + 7, Bottom = R.bottom() - 5;
        // Goes with the comparison in SortGrid: when the flag is set the smallest value stands on
        // top and the arrow points up.
        const bool Up = FForm->FSortedDecending;
        const QPolygon Arrow({QPoint(X + 4, Up ? Top : Bottom), QPoint(X, Up ? Bottom : Top),
                              QPoint(X + 8, Up ? Bottom : Top)});
        APainter->save();
        APainter->setPen(QColor(0xC0, 0xC0, 0xC0));
        APainter->setBrush(QColor(0xC0, 0xC0, 0xC0));
        APainter->drawPolygon(Arrow);
        APainter->restore();
    }

private:
    TGroupDialog* FForm;
};

} // namespace

TGroupDialog::TGroupDialog(TDocWindow* ADocWin, TDrawing* ADrawing, QWidget* AOwner)
    : TMrlDialog(AOwner), DocWin(ADocWin), Drawing(ADrawing)
{
    setObjectName(QStringLiteral("GroupDialog"));
    SetCaptionText(1192);
    setSizeGripEnabled(true);
    auto* Column = new QVBoxLayout(this);
    HintPanel = new QLabel(GetLanguageText(1205), this);
    HintPanel->setWordWrap(true);
    Column->addWidget(HintPanel);

    const auto Tool = [this](const String& AHint, const String& AText = String()) {
        auto* B = new QToolButton(this);
        B->setToolTip(AHint);
        B->setText(AText.isEmpty() ? AHint : AText);
        return B;
    };
    auto* Bar = new QHBoxLayout;
    ShowBtn = Tool(GetLanguageText(1130) + QStringLiteral(" (Enter)"));
    PrintBtn = Tool(GetLanguageText(1085), GetLanguageText(1191));
    FirstToolBtn = Tool(GetLanguageText(1195), QStringLiteral("|<"));
    PrevToolBtn = Tool(GetLanguageText(1196) + QStringLiteral(" (<-)"), QStringLiteral("<"));
    NameBox = new QLineEdit(this);
    NextToolBtn = Tool(GetLanguageText(1197) + QStringLiteral(" (->)"), QStringLiteral(">"));
    LastToolBtn = Tool(GetLanguageText(1198), QStringLiteral(">|"));
    // The hot key is the 11th letter of the menu letters, as the main window takes it.
    const String Letters = GetLanguageText(210);
    const QChar HotKey = Letters.size() >= 11 ? Letters.at(10).toUpper() : QChar(u'E');
    UsedToolBtn = Tool(GetLanguageText(1202) + QStringLiteral(" (Alt+") + HotKey + u')',
                       QStringLiteral("..."));
    UsedToolBtn->setShortcut(QKeySequence(QStringLiteral("Alt+") + HotKey));
    for (QWidget* W :
         std::initializer_list<QWidget*>{ShowBtn, PrintBtn, FirstToolBtn, PrevToolBtn, NameBox,
                                         NextToolBtn, LastToolBtn, UsedToolBtn})
        Bar->addWidget(W, W == NameBox ? 1 : 0);
    Column->addLayout(Bar);

    StringGrid = new QTableWidget(this);
    StringGrid->horizontalHeader()->hide();
    StringGrid->verticalHeader()->hide();
    StringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A selection is one block of rows, which SortRange and MoveBlockTo rely on when they read
    // just the first selected range.
    StringGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Cells aren't typed into; a double click goes to ChangeCell instead, which keeps the numbers
    // in range and sets Changed.
    StringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid->verticalHeader()->setDefaultSectionSize(qRound(16 * devicePixelRatioF()) + 4);
    Column->addWidget(StringGrid, 1);

    auto* Bottom = new QHBoxLayout;
    Bottom->addWidget(new QLabel(GetLanguageText(1204), this));
    GrpNoBox = new QLineEdit(QStringLiteral("1"), this);
    GrpNoBox->setMaximumWidth(50);
    Bottom->addWidget(GrpNoBox);
    SpinUpBtn = Tool(QStringLiteral("+"));
    SpinDownBtn = Tool(QStringLiteral("-"));
    GrpNoOkToolbtn = Tool(GetLanguageText(1199));
    CountUpToolBtn = Tool(GetLanguageText(1714));
    CountUpToolBtn->setCheckable(true);
    ZeroToolBtn = Tool(GetLanguageText(1200));
    SetToolBtn = Tool(GetLanguageText(1201));
    for (QWidget* W : std::initializer_list<QWidget*>{SpinUpBtn, SpinDownBtn, GrpNoOkToolbtn,
                                                      CountUpToolBtn, ZeroToolBtn, SetToolBtn})
        Bottom->addWidget(W);
    MaxPosLbl = new QLabel(GetLanguageText(1203), this);
    MaxPosBox = new QComboBox(this);
    // The entries run from 1 without gaps, so SetBtnClick takes the group size as the current
    // index plus 1.
    for (int I = 1; I <= 9; ++I)
        MaxPosBox->addItem(QString::number(I));
    MaxPosBox->setCurrentIndex(0);
    Bottom->addWidget(MaxPosLbl);
    Bottom->addWidget(MaxPosBox);
    ShowOnPageType = new QGroupBox(GetLanguageText(4751), this);
    auto* Kinds = new QHBoxLayout(ShowOnPageType);
    Kinds->setContentsMargins(0, 0, 0, 0);
    SchematicBtn = new QRadioButton(GetLanguageText(713), ShowOnPageType);
    MechanicalBtn = new QRadioButton(GetLanguageText(841), ShowOnPageType);
    SchematicBtn->setChecked(true);
    Kinds->addWidget(SchematicBtn);
    Kinds->addWidget(MechanicalBtn);
    Bottom->addWidget(ShowOnPageType);
    Bottom->addStretch();
    OKBtn = new QPushButton(GetLanguageText(119), this);
    CancelBtn = new QPushButton(GetLanguageText(56), this);
    Bottom->addWidget(OKBtn);
    Bottom->addWidget(CancelBtn);
    Column->addLayout(Bottom);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ShowBtn, &QToolButton::clicked, this, [this] { ShowBtnClick(); });
    connect(PrintBtn, &QToolButton::clicked, this, [this] {
        PrintWithDialog(this, [this](TXPrinter& APrinter) { APrinter.Print(StringGrid); });
    });
    connect(FirstToolBtn, &QToolButton::clicked, this, [this] { Navigate(0); });
    connect(PrevToolBtn, &QToolButton::clicked, this, [this] { Navigate(1); });
    connect(NextToolBtn, &QToolButton::clicked, this, [this] { Navigate(2); });
    connect(LastToolBtn, &QToolButton::clicked, this, [this] { Navigate(3); });
    connect(UsedToolBtn, &QToolButton::clicked, this, [this] { Navigate(4); });
    // The save question comes first because FillGrid resets Changed and removes the rows that
    // SaveGroups would read.
    connect(NameBox, &QLineEdit::returnPressed, this, [this] {
        CheckSave();
        FillGrid(nullptr);
    });
    for (QRadioButton* B : {SchematicBtn, MechanicalBtn})
        connect(B, &QRadioButton::clicked, this, [this] {
            CheckSave();
            FillGrid(nullptr);
        });
    connect(SpinUpBtn, &QToolButton::clicked, this, [this] { SpinBy(1); });
    connect(SpinDownBtn, &QToolButton::clicked, this, [this] { SpinBy(-1); });
    connect(GrpNoOkToolbtn, &QToolButton::clicked, this, [this] { GrpNoOkBtnClick(); });
    connect(ZeroToolBtn, &QToolButton::clicked, this, [this] { ZeroBtnClick(); });
    connect(SetToolBtn, &QToolButton::clicked, this, [this] { SetBtnClick(); });
    // The real header is hidden and row 0 stands in for it, so a press there sorts. Presses on
    // data rows set LastRow, the row that ShowBtnClick goes to.
    connect(StringGrid, &QTableWidget::cellPressed, this, [this](int ARow, int ACol) {
        if (ARow == 0)
            HeaderClick(ACol);
        else
            LastRow = ARow;
    });
    connect(StringGrid, &QTableWidget::cellDoubleClicked, this, [this](int ARow, int ACol) {
        ChangeCell(ARow, ACol, QApplication::keyboardModifiers() & Qt::ShiftModifier);
    });

    StringGrid->installEventFilter(this);
    StringGrid->viewport()->installEventFilter(this);
    StringGrid->setItemDelegate(new TGroupHeaderDelegate(this));

    // Static, so the bounds outlive this dialog object and are there again at the next opening.
    static TFormBounds Bounds;
    RememberFormBounds(this, Bounds);
}

TGroupDialog::~TGroupDialog() = default;

// Watches two objects: the viewport for dragging a block of rows, and the grid itself for keys. A
// drag runs from a left press on a data row through a move of at least 10 pixels to the release,
// which drops the block. Returning true keeps an event from the table.
bool TGroupDialog::eventFilter(QObject* AObject, QEvent* AEvent)
{
    const QEvent::Type Type = AEvent->type();
    if (AObject == StringGrid->viewport() &&
        (Type == QEvent::MouseButtonPress || Type == QEvent::MouseMove ||
         Type == QEvent::MouseButtonRelease)) {
        const auto* M = static_cast<QMouseEvent*>(AEvent);
        switch (Type) {
        case QEvent::MouseButtonPress:
            // rowAt gives 0 for the header row and -1 below the last row, so neither can start a
            // drag.
            FPressed = M->button() == Qt::LeftButton &&
                       StringGrid->rowAt(M->position().toPoint().y()) >= 1;
            FPressAt = M->position().toPoint();
            FDragging = false;
            break;
        case QEvent::MouseMove:
            // The distance is the sum of both directions: 6 pixels across and 4 down already start
            // a drag. Smaller moves go on to the table as normal mouse moves.
            if (FPressed && !FDragging &&
                (M->position().toPoint() - FPressAt).manhattanLength() >= 10)
                FDragging = true;
            // While dragging the selection stays the dragged block.
            if (FDragging)
                return true;
            break;
        case QEvent::MouseButtonRelease:
            if (FDragging) {
                FPressed = FDragging = false;
                // A release below the last row gives row -1, which MoveBlockTo rejects, so the
                // rows stay in place.
                MoveBlockTo(StringGrid->rowAt(M->position().toPoint().y()));
                return true;
            }
            FPressed = false;
            break;
        default:
            break;
        }
    }
    // These keys are taken before the table sees them. Otherwise Enter could pass on to the dialog
    // and press its default button, and the arrows would move the current cell instead of stepping
    // through the names.
    if (AObject == StringGrid && AEvent->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(AEvent)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            ShowBtnClick();
            return true;
        case Qt::Key_Right:
            Navigate(2);
            return true;
        case Qt::Key_Left:
            Navigate(1);
            return true;
        default:
            break;
        }
    }
    return TMrlDialog::eventFilter(AObject, AEvent);
}

// Row 0 is the header, so data rows are numbered from 1 to DataRows() inclusive. A grid without
// rows gives 0, not -1.
int TGroupDialog::DataRows() const
{
    return std::max(0, StringGrid->rowCount() - 1);
}

TGdrSymbol* TGroupDialog::RowSymbol(int ARow) const
{
    return CellObject<TGdrSymbol>(StringGrid, ARow, 0);
}

String TGroupDialog::Cell(int ARow, int ACol) const
{
    const QTableWidgetItem* I = StringGrid->item(ARow, ACol);
    return I ? I->text() : String();
}

// Changes the text of an existing item instead of replacing it, because a new item in column 0
// would lose the symbol pointer that RowSymbol and SaveGroups need.
void TGroupDialog::SetCell(int ARow, int ACol, const String& AText)
{
    if (QTableWidgetItem* I = StringGrid->item(ARow, ACol))
        I->setText(AText);
    else
        StringGrid->setItem(ARow, ACol, new QTableWidgetItem(AText));
}

// Rebuilds the grid for the name in NameBox and selects the row of ASymbol if it is among the
// hits; nullptr selects none. Unsaved numbers are dropped without a question, so callers that may
// have some run CheckSave first. With an empty name or no drawing it returns before the rows are
// touched.
void TGroupDialog::FillGrid(TGdrSymbol* ASymbol)
{
    Changed = false;
    Terminal = false;
    if (NameBox->text().trimmed().isEmpty() || !Drawing)
        return;
    // Set after the early return, so that each override is matched by the restore near the end.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    StringGrid->setRowCount(0);
    StringGrid->setColumnCount(0);
    const String Name = NameBox->text().trimmed();
    NameBox->setText(Name);

    struct TFound {
        TGdrSymbol* Symbol;
        TDocPage* Page;
        int PageNo;
    };
    std::vector<TFound> Found;
    const TDocPages* Pages = Drawing->Pages();
    const bool Mechanical = MechanicalBtn->isChecked();
    for (int I = 0; I < Pages->Count(); ++I) {
        TDocPage* P = Pages->Page(I);
        // The radio buttons pick one kind of page for the whole search; schematic and mechanical
        // hits aren't mixed in one grid.
        if (!(Mechanical ? P->NormalGroundPlane() : P->NormalSchematic()) || !P->Symbols())
            continue;
        P->SetPageIndex(I);
        const TSymbols* List = P->Symbols();
        for (int K = 0; K < List->Count(); ++K) {
            TGdrSymbol* S = List->Symbol(K);
            const TSymbolType T = S->SymbolType1();
            if (FullNameOf(S) != Name || T == st_Signal || T == st_WireNumber ||
                T == st_TestPoint || T == st_MultiSignal)
                continue;
            // One terminal among the hits is enough to give the whole grid the second number
            // column.
            if (T == st_Terminal) {
                Terminal = true;
                // A terminal drawn again at the same referenced pin is one terminal.
                if (!Found.empty() && S->Connections() && S->Connections()->HasReference()) {
                    const String Pin = ReferencePinName(S);
                    const bool Twice =
                        std::any_of(Found.begin(), Found.end(), [&](const TFound& F) {
                            return F.Symbol->HasConnections() &&
                                   F.Symbol->GetFirstActiveReference() &&
                                   ReferencePinName(F.Symbol) == Pin;
                        });
                    if (Twice)
                        continue;
                }
            }
            // SaveGroups reads this link back through Page() to find the page its undo items
            // belong to.
            S->SetPage(P);
            Found.push_back({S, P, I});
        }
    }

    StringGrid->setColumnCount(GridColumns);
    StringGrid->setRowCount(1 + int(Found.size()));
    int Col = 0;
    // Each call takes the next free column, so the order of the calls is the layout. For a
    // terminal with a path column the position gets 1, connections 2, article 4, page 6, path 7
    // and point 8; without the terminal column everything after column 0 moves one to the left.
    const auto Header = [&](Word ATextNo) {
        SetCell(0, Col, GetLanguageText(ATextNo));
        return Col++;
    };
    Header(724);
    const int PosCol = Terminal ? Header(1832) : -1;
    const int ConnCol = Header(1206);
    const int TypeCol = Header(65);
    ArtIndex = Header(64);
    const int LibCol = Header(137);
    PageIndex = Header(67);
    // 0 can mean "no path column" because column 0 is always the group number; the later tests for
    // PathIndex > 0 depend on this.
    PathIndex = ProgramType() == 2 ? Header(1207) : 0;
    PosIndex = Header(139);
    // HeaderClick ignores headers that are blank after trimming, so these spare columns can't be
    // sorted by.
    for (int C = Col; C < GridColumns; ++C)
        SetCell(0, C, QStringLiteral(" "));

    const auto Put = [this](int ARow, int ACol, const String& AText, void* AObject = nullptr) {
        auto* Item = new QTableWidgetItem(AText.isEmpty() ? QStringLiteral(" ") : AText);
        if (AObject)
            Item->setData(ObjectRole, QVariant::fromValue(AObject));
        StringGrid->setItem(ARow, ACol, Item);
    };
    for (int R = 1; R <= int(Found.size()); ++R) {
        const TFound& F = Found[std::size_t(R - 1)];
        TGdrSymbol* S = F.Symbol;
        const TSymbolTexts* T = S->SymbolTexts();
        // The symbol and, further down, the page are stored as void pointers with exactly the
        // types CellObject casts back to.
        Put(R, 0, QString::number(S->MainGroupIndex()), S);
        if (PosCol > 0)
            Put(R, PosCol, QString::number(S->SubGroupIndex()));
        Put(R, ConnCol, S->GetConnectionNames(2, false));
        Put(R, TypeCol, T ? T->SymbType() : String());
        Put(R, ArtIndex, T ? T->Article() : String());
        Put(R, LibCol, S->LibType() ? GetFileNamePart(0, S->LibType()->LibName()) : String());
        Put(R, PageIndex, F.Page->PageNumber(), F.Page);
        const T3DLongPoint Pos = S->Position();
        if (PathIndex > 0) {
            String Path;
            F.Page->GetRefString(Drawing->TextFormats[tt_MultiRef], tt_MultiRef, Path, Pos, F.Page,
                                 false);
            Put(R, PathIndex, Path);
        }
        Put(R, PosIndex, FormatPoint2DText(Pos.X, Pos.Y, 0));
    }
    // The rebuilt grid has no selection, so this sorts all rows: by group number and, for
    // terminals, by position within the group. The direction last chosen is kept.
    SortGrid(0, Terminal ? 1 : 0);
    FSortedByCol = 0;
    // Has to follow the sort, since the row it returns is a place in the finished order.
    const int Row = UpdateMaxGrpNo(ASymbol);
    StringGrid->resizeColumnsToContents();
    // Makes the first row the target of ShowBtnClick until another is pressed or selected; 0 means
    // there is none.
    LastRow = DataRows() > 0 ? 1 : 0;
    if (Row > 0)
        SelectRow(Row);
    QApplication::restoreOverrideCursor();
    PrintBtn->setEnabled(DataRows() > 0);
    // The group size matters for terminals alone; SetNumbers gives other symbols the same numbers
    // whatever its value.
    MaxPosBox->setVisible(Terminal);
    MaxPosLbl->setVisible(Terminal);
    FitStringGridLastColumn(StringGrid);
}

void TGroupDialog::SelectRow(int ARow)
{
    LastRow = ARow;
    StringGrid->setCurrentCell(ARow, 0);
    StringGrid->selectRow(ARow);
}

// Sets MaxGrpNo to the next unused number, one above the largest in column 0: rows with 0, 2 and 5
// give 6, and an empty grid gives 1. A larger number in GrpNoBox is pulled down to it. Returns the
// row of ASymbol, or -1 if it is null or not in the grid.
int TGroupDialog::UpdateMaxGrpNo(TGdrSymbol* ASymbol)
{
    Integer Largest = -1;
    int Found = -1;
    for (int R = 1; R <= DataRows(); ++R) {
        Integer V = 0;
        if (ToInt(Cell(R, 0), V))
            Largest = std::max(Largest, V);
        if (ASymbol && RowSymbol(R) == ASymbol)
            Found = R;
    }
    MaxGrpNo = Largest < 0 ? 1 : Largest + 1;
    Integer Box = 0;
    if (ToInt(GrpNoBox->text(), Box) && Box > MaxGrpNo)
        GrpNoBox->setText(QString::number(MaxGrpNo));
    return Found;
}

// Gives the rows that sorting and numbering work on: the selected block if it has at least two
// rows, else all data rows. A single selected row counts as no selection, because a plain click
// already makes one. The header row is cut off from a block that includes it.
void TGroupDialog::SortRange(int& AFirst, int& ALast) const
{
    AFirst = 1;
    ALast = DataRows();
    const QList<QTableWidgetSelectionRange> Ranges = StringGrid->selectedRanges();
    if (!Ranges.isEmpty() && Ranges.front().rowCount() > 1) {
        AFirst = std::max(1, Ranges.front().topRow());
        ALast = Ranges.front().bottomRow();
    }
}

// Sorts whole rows by two keys, within the selected block if there is one. Equal keys in both
// columns keep their present order, so an earlier sort or drag still shows among them.
void TGroupDialog::SortGrid(int AKey1, int AKey2)
{
    FSortedByCol = AKey1;
    if (DataRows() < 2)
        return;
    int First = 1, Last = 1;
    SortRange(First, Last);
    std::vector<std::vector<QTableWidgetItem*>> Rows;
    for (int R = First; R <= Last; ++R) {
        std::vector<QTableWidgetItem*> Items;
        // takeItem hands the items over without deleting them, and setItem gives them back below.
        // The pointers to symbol and page travel with the items.
        for (int C = 0; C < StringGrid->columnCount(); ++C)
            Items.push_back(StringGrid->takeItem(R, C));
        Rows.push_back(std::move(Items));
    }
    const auto Text = [](const std::vector<QTableWidgetItem*>& ARow, int ACol) {
        return ARow[std::size_t(ACol)] ? ARow[std::size_t(ACol)]->text() : String();
    };
    const bool Up = FSortedDecending;
    std::stable_sort(Rows.begin(), Rows.end(), [&](const auto& A, const auto& B) {
        // Numbers inside the texts compare by value, so 2 comes before 10 although the cells hold
        // strings.
        int C = NaturalCompare(Text(A, AKey1), Text(B, AKey1));
        if (C == 0 && AKey1 != AKey2)
            C = NaturalCompare(Text(A, AKey2), Text(B, AKey2));
        return Up ? C < 0 : C > 0;
    });
    for (int R = First; R <= Last; ++R)
        for (int C = 0; C < StringGrid->columnCount(); ++C)
            StringGrid->setItem(R, C, Rows[std::size_t(R - First)][std::size_t(C)]);
}

void TGroupDialog::HeaderClick(int ACol)
{
    if (ACol < 0 || ACol >= StringGrid->columnCount() || Cell(0, ACol).trimmed().isEmpty())
        return;
    // A second press on the sorted column turns the direction. The sorted column is the first key,
    // so after a press on the point or path header it is the page column, and a press there turns
    // it.
    if (ACol == FSortedByCol)
        FSortedDecending = !FSortedDecending;
    if (ACol == PageIndex || ACol == PosIndex)
        SortGrid(PageIndex, PosIndex);
    else if (PathIndex > 0 && ACol == PathIndex)
        SortGrid(PageIndex, PathIndex);
    else
        SortGrid(ACol, ACol);
    StringGrid->viewport()->update();
}

// Returns the name to go to: AMode 0 is the first, 1 the previous, 2 the next, 3 the last, and
// other values let the user pick from a list. ACurrent comes back when there are no names or the
// choice is cancelled.
String TGroupDialog::StepName(int AMode, const String& ACurrent)
{
    // The list is built at the first call and reused afterwards. A name with * or ? limits it only
    // if it is the current text at that first call.
    if (!FNameList && Drawing) {
        TObjectTypeSet Types;
        Types.Include(ot_Symbol);
        const bool Pattern = ACurrent.contains(u'*') || ACurrent.contains(u'?');
        FNameList =
            Drawing->GetUsedNames(false, false, true, false, Types, TSymbolTypeSet(),
                                  TAvailOptions(), Pattern ? ACurrent : String(), String(), false);
    }
    if (!FNameList || FNameList->Count() == 0)
        return ACurrent;
    const int Count = FNameList->Count();
    // A name not in the list has index -1: "previous" then leaves it as it is, while "next" goes
    // to index 0, the first name.
    int Index = FNameList->IndexOf(ACurrent);
    switch (AMode) {
    case 0:
        Index = 0;
        break;
    case 1:
        if (Index > 0)
            --Index;
        break;
    case 2:
        if (Index < Count - 1)
            ++Index;
        break;
    case 3:
        Index = Count - 1;
        break;
    default:
        if (!SelectFromList(GetLanguageText(863), GetLanguageText(862), *FNameList, true, false,
                            Index, true))
            Index = -1;
        break;
    }
    return Index >= 0 ? FNameList->Strings(Index) : ACurrent;
}

void TGroupDialog::Navigate(int AMode)
{
    CheckSave();
    NameBox->setText(StepName(AMode, NameBox->text()));
    FillGrid(nullptr);
}

// Answering no discards the edits, as Changed is cleared either way. Numbers saved here stay in
// the drawing even if the dialog is cancelled later.
void TGroupDialog::CheckSave()
{
    if (Changed &&
        AskYesNo(ProgramTitle(), Format(GetLanguageText(1194), {NameBox->text()}), 3, false) == 1)
        SaveGroups();
    Changed = false;
}

// Keeps the box between 0 and MaxGrpNo, the first unused number, so stepping can't leave a gap.
// Text that isn't a number counts as 0.
void TGroupDialog::SpinBy(int ADelta)
{
    Integer V = 0;
    if (!ToInt(GrpNoBox->text(), V))
        V = 0;
    if ((ADelta < 0 && V > 0) || (ADelta > 0 && V < MaxGrpNo))
        GrpNoBox->setText(QString::number(V + ADelta));
}

void TGroupDialog::GrpNoOkBtnClick()
{
    Integer V = 0;
    if (!ToInt(GrpNoBox->text(), V) || V < 0) {
        QApplication::beep();
        return;
    }
    // Too large a number is replaced by the highest allowed one but not applied; the user has to
    // confirm the corrected value with another press.
    if (V > MaxGrpNo) {
        QApplication::beep();
        GrpNoBox->setText(QString::number(MaxGrpNo));
        return;
    }
    String Text = GrpNoBox->text().trimmed();
    // Works on the selected rows themselves, even a single one, unlike the methods that use
    // SortRange. With counting on, Text is stepped after each row, so the box ends on the value
    // following the last one written.
    for (const QTableWidgetSelectionRange& R : StringGrid->selectedRanges())
        for (int Row = std::max(1, R.topRow()); Row <= std::min(R.bottomRow(), DataRows()); ++Row) {
            SetCell(Row, 0, Text);
            if (CountUpToolBtn->isChecked())
                StepCounterTextAuto(Text, true);
        }
    if (CountUpToolBtn->isChecked())
        GrpNoBox->setText(Text);
    // Runs after the cells and the box are set, so that the box is checked against the new
    // maximum.
    UpdateMaxGrpNo(nullptr);
    Changed = true;
}

void TGroupDialog::ZeroBtnClick()
{
    if (DataRows() > 0) {
        int First = 1, Last = 1;
        SortRange(First, Last);
        for (int R = First; R <= Last; ++R)
            SetCell(R, 0, QStringLiteral("0"));
        UpdateMaxGrpNo(nullptr);
    }
    Changed = true;
}

void TGroupDialog::SetBtnClick()
{
    if (MaxPosBox->currentIndex() < 0)
        return;
    const QList<QTableWidgetSelectionRange> Ranges = StringGrid->selectedRanges();
    // Without a block of several rows the whole grid is numbered, starting at 1. With a block,
    // numbering starts at the number in the box, so further groups can be added to existing ones.
    if (Ranges.isEmpty() || Ranges.front().rowCount() <= 1)
        GrpNoBox->setText(QStringLiteral("1"));
    SetNumbers(MaxPosBox->currentIndex() + 1);
}

// Numbers the rows from top to bottom, starting with the number in GrpNoBox; A is the largest
// number of terminals in one group. Five terminals with the same article, A = 3 and start 1 get
// 1/1, 1/2, 1/3, 2/1 and 2/2. With A = 1 each terminal gets its own number and position 0.
void TGroupDialog::SetNumbers(int A)
{
    if (DataRows() == 0)
        return;
    Integer N = 0;
    if (!ToInt(GrpNoBox->text(), N))
        N = 0;
    int First = 1, Last = 1;
    SortRange(First, Last);
    String Article = Cell(First, ArtIndex);
    int Pos = 1;
    const auto PosText = [&] { return QString::number(A < 2 ? 0 : Pos); };
    SetCell(First, 0, QString::number(N));
    if (Terminal)
        SetCell(First, 1, PosText());
    for (int R = First + 1; R <= Last; ++R) {
        const String RowArticle = Cell(R, ArtIndex);
        // Only neighbouring rows are compared: articles X, X, Y, X give 1, 1, 2, 3. The rows have
        // to be sorted or dragged together first if equal articles are to share a number.
        if (RowArticle != Article || (Terminal && A == 1)) {
            Article = RowArticle;
            ++N;
            Pos = 1;
        } else if (Terminal) {
            if (Pos < A) {
                ++Pos;
            } else {
                Pos = 1;
                ++N;
            }
        }
        SetCell(R, 0, QString::number(N));
        if (Terminal)
            SetCell(R, 1, PosText());
    }
    UpdateMaxGrpNo(nullptr);
    Changed = true;
}

// Steps one number by 1, down with Shift and otherwise up. Only column 0 and, for terminals,
// column 1 can change; a cell without a number stays as it is.
void TGroupDialog::ChangeCell(int ARow, int ACol, bool AShift)
{
    if (ARow < 1 || ARow > DataRows() || !(ACol == 0 || (ACol == 1 && Terminal)))
        return;
    Integer V = 0;
    if (!ToInt(Cell(ARow, ACol), V))
        return;
    // Group numbers may go up to the first unused one. A position may reach the row count with the
    // header, so 5 for four terminals.
    const Integer Top = ACol == 0 ? MaxGrpNo : StringGrid->rowCount();
    if (AShift && V > 0)
        --V;
    else if (!AShift && V < Top)
        ++V;
    else
        return;
    SetCell(ARow, ACol, QString::number(V));
    // Taking the unused number moves the limit on: with rows 1 and 2 the limit is 3, raising the 2
    // gives 3, and the limit becomes 4.
    if (ACol == 0 && V == MaxGrpNo)
        ++MaxGrpNo;
    Changed = true;
}

void TGroupDialog::ShowBtnClick()
{
    if (!DocWin || LastRow < 1 || LastRow > DataRows())
        return;
    auto* Page = CellObject<TDocPage>(StringGrid, LastRow, PageIndex);
    // Page numbers passed on count from 1; 0 stands for no page. Drawing needs no test because
    // rows exist only after FillGrid found one.
    const int PageNo = Page ? Drawing->Pages()->IndexOf(Page) + 1 : 0;
    DocWin->GotoObject(RowSymbol(LastRow), PageNo, false, true, false);
}

// Moves the selected block, keeping its inner order. Moving up, its first row lands on ADropRow;
// moving down, its last row does. With A B C D E, dropping B C on row 5 gives A D B C E and then A
// D E B C. Changed isn't set, since each symbol keeps its number and the row order isn't saved.
bool TGroupDialog::MoveBlockTo(int ADropRow)
{
    const QList<QTableWidgetSelectionRange> Ranges = StringGrid->selectedRanges();
    if (Ranges.isEmpty() || ADropRow < 1 || ADropRow > DataRows())
        return false;
    int Top = std::max(1, Ranges.front().topRow());
    int Bottom = Ranges.front().bottomRow();
    if (ADropRow >= Top && ADropRow <= Bottom)
        return false;
    const auto SwapRows = [this](int A, int B) {
        for (int C = 0; C < StringGrid->columnCount(); ++C) {
            // Both items are taken out before either is put back, because setItem deletes an item
            // still in the cell.
            QTableWidgetItem* IA = StringGrid->takeItem(A, C);
            QTableWidgetItem* IB = StringGrid->takeItem(B, C);
            StringGrid->setItem(A, C, IB);
            StringGrid->setItem(B, C, IA);
        }
    };
    // Each step swaps the row next to the block with the block's far end.
    for (; Top > ADropRow; --Top, --Bottom)
        for (int R = Top - 1; R < Bottom; ++R)
            SwapRows(R, R + 1);
    for (; Bottom < ADropRow; ++Top, ++Bottom)
        for (int R = Bottom + 1; R > Top; --R)
            SwapRows(R, R - 1);
    // The selection follows the block to its new rows, so that numbering or another drag acts on
    // the same symbols.
    StringGrid->clearSelection();
    StringGrid->setRangeSelected(
        QTableWidgetSelectionRange(Top, 0, Bottom, StringGrid->columnCount() - 1), true);
    return true;
}

// Writes the numbers in the grid to the symbols and puts the old ones into the undo history. The
// rows are collected in a list of their own and added as one item, so a single undo takes back the
// whole dialog save.
void TGroupDialog::SaveGroups()
{
    if (!DocWin || !DocWin->MainUndoList() || DataRows() == 0)
        return;
    TGdrSymbol* First = RowSymbol(1);
    TMainUndoList* History = DocWin->MainUndoList();
    if (First)
        History->SetNextTitle(1192, 137, DocWin->LastPointed(), FullNameOf(First));
    else
        History->SetNextTitle(1192, 0, DocWin->LastPointed(), String());
    auto* FirstPage = First ? dynamic_cast<TDocPage*>(First->Page()) : nullptr;
    // The first symbol's page is used only while it still belongs to the drawing; otherwise the
    // undo items go to the window's current page.
    TDocPage* UndoPage =
        FirstPage && Drawing->Pages()->IndexOf(FirstPage) >= 0 ? FirstPage : DocWin->CurPage();
    Integer Largest = 0;
    for (int R = 1; R <= DataRows(); ++R) {
        Integer V = 0;
        if (ToInt(Cell(R, 0), V))
            Largest = std::max(Largest, V);
    }
    // Passing through a number no row uses lets the component manager see a move, not a merge.
    const Integer Temporary = Largest + 10;
    auto Local = std::make_unique<TUndoList>();
    for (int R = 1; R <= DataRows(); ++R) {
        TGdrSymbol* S = RowSymbol(R);
        if (!S)
            continue;
        // The old indices have to be recorded before the setters below change them.
        Local->AddUndoItem(uf_ChangeGroupIndex, UndoPage, S,
                           new TChangeGroupIndexData(S->MainGroupIndex(), S->SubGroupIndex()));
        Integer Main = 0, Sub = 0;
        // A row is written only if its numbers can be read, for terminals both of them; otherwise
        // the symbol keeps its old indices.
        if (!ToInt(Cell(R, 0), Main) || (Terminal && !ToInt(Cell(R, 1), Sub)))
            continue;
        S->SetMainGroupIndex(Temporary);
        S->SetMainGroupIndex(Main);
        if (Terminal)
            S->SetSubGroupIndex(Sub);
    }
    // release() gives the list to the history. An empty list stays with the unique_ptr and is
    // deleted here.
    if (Local->Count() > 0)
        History->AddUndoItem(uf_List, UndoPage, Local.release(), nullptr);
}

// Runs the dialog for the name of ASymbol, or for the first name used in the drawing when it is
// null. Returns true if closed with OK; on Cancel the numbers not yet saved are dropped.
bool ShowGroupDialog(TDocWindow* ADocWin, TDrawing* ADrawing, TGdrSymbol* ASymbol)
{
    bool Ok = false;
    {
        TGroupDialog Form(ADocWin, ADrawing);
        Form.NameBox->setText(ASymbol ? FullNameOf(ASymbol) : Form.StepName(0, String()));
        // Without mechanical pages the choice is hidden and the schematic button set in the
        // constructor stays in force.
        Form.ShowOnPageType->setVisible(ADrawing && ADrawing->MechanicalPageInDrawing());
        Form.FillGrid(ASymbol);
        Ok = RunForm(&Form, QStringLiteral("TGroupDialog"));
        if (Ok && Form.Changed)
            Form.SaveGroups();
    }
    // Called after the inner block, so the dialog is already destroyed when the waiting events are
    // handled.
    ProcessMessagesGuarded();
    return Ok;
}

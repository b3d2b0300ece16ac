/*
 * Shows the tags of a drawing page in a grid and lets the user edit their values and a table of
 * named value sets, called models. Fill must run first: it keeps pointers to the caller's tag
 * lists and model table and copies their text into the grid. Columns and rows are numbered from 1,
 * with 0 for the headers, and a column number is a visual position. Edits of tag columns go
 * straight into the lists, while model columns live only in the grid until StoreModels writes them
 * back. Changed and ModelsChanged record which kind of edit took place, and ShowTagDialog uses
 * them to decide what to report and store.
 */
#include "dialogs/TagDialog.h"

#include "datadialogs/DataDlgSupport.h"
#include "dialogs/ModelValues.h"
#include "document/DocDatabase.h"
#include "document/DocPageTags.h"
#include "foundation/DataTags.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/StringLists.h"
#include "foundation/TextUtils.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"
#include "lists/ExcelIO.h"
#include "model/GdrText.h"
#include "model/Texts.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/DataField.h"
#include "symbols/Symbol.h"
#include "uicore/Dialogs.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// TitlesRole and HasTitlesRole sit on column header items, RowObjectRole on row header items. The
// second role is separate because a model table may have no titles: the list is then empty, but
// the column still counts as one with a model box.
constexpr int TitlesRole = Qt::UserRole;
constexpr int HasTitlesRole = Qt::UserRole + 1;
constexpr int RowObjectRole = Qt::UserRole + 2;

const String SheetName = QStringLiteral("Automation Variables");

// The model names stand in the table's "Titles" line, split like the values of a tag line. A null
// table gives an empty list.
QStringList TitlesOfTable(const TStringList* ATable)
{
    return ATable ? SplitModelValues(ModelLineValues(*ATable, QStringLiteral("Titles")))
                  : QStringList();
}

// The first carrier of a tag value item, nil when none.
TObject* FirstCarrier(const TTagStrings* AList, int AItem)
{
    // The range test comes first, so callers may pass an item computed from a row number without
    // checking it against the list's length.
    const TList* L =
        AList && AItem >= 0 && AItem < AList->Count() ? AList->TagObjects(AItem) : nullptr;
    return L && L->Count() > 0 ? static_cast<TObject*>(L->Items(0)) : nullptr;
}

// Small codes stand for the page's own texts, not for objects.
bool IsPageCode(const TObject* AObject)
{
    // Compares the pointer value itself, so null (0) counts as a page code too. Test this before
    // any dynamic_cast, which would read memory through the small number as if it were an object.
    return reinterpret_cast<quintptr>(AObject) <= 255;
}

String TextTypeName(const TGdrText* AText)
{
    String Name;
    TextTypeCaption(AText->TextType(), Name);
    return Name;
}

} // namespace

TTagDialog::TTagDialog(QWidget* AOwner) : TMrlDialog(AOwner)
{
    setObjectName(QStringLiteral("TagDialog"));
    SetCaptionText(2118);
    auto* Row = new QHBoxLayout(this);
    // One row and one column are only a start; Fill sets the real size.
    StringGrid = new QTableWidget(1, 1, this);
    StringGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // Once the user drags a header, visual and logical indexes differ. The grid's signals report
    // logical ones, so the handlers below convert them with visualIndex before calling methods
    // that take a column number.
    StringGrid->horizontalHeader()->setSectionsMovable(true);
    StringGrid->horizontalHeader()->setDefaultSectionSize(100);
    Row->addWidget(StringGrid, 1);
    auto* Buttons = new QVBoxLayout;
    OKBtn = new QPushButton(GetLanguageText(119), this);
    CancelBtn = new QPushButton(GetLanguageText(56), this);
    NewModelBtn = new QPushButton(GetLanguageText(2376), this);
    ExportBtn = new QPushButton(GetLanguageText(4752), this);
    ImportBtn = new QPushButton(GetLanguageText(4753), this);
    for (QPushButton* B : {OKBtn, CancelBtn, NewModelBtn, ExportBtn, ImportBtn})
        Buttons->addWidget(B);
    Buttons->addStretch();
    Row->addLayout(Buttons);
    NewModelBtn->hide();
    ExportBtn->hide();
    ImportBtn->hide();
    OKBtn->setDefault(true);
    // The box is a child of the header's viewport, so PlaceModelBox can use section positions as
    // its coordinates without converting them.
    ModelBox = new QComboBox(StringGrid->horizontalHeader()->viewport());
    ModelBox->hide();

    PopupMenu = new QMenu(this);
    PopupDataBase = PopupMenu->addAction(GetLanguageText(252));
    N1 = PopupMenu->addSeparator();
    PopupTitle = PopupMenu->addAction(GetLanguageText(2377));
    PopupModelVar = PopupMenu->addAction(GetLanguageText(2576));
    PopupInsert = PopupMenu->addAction(GetLanguageText(2378));
    PopupAdd = PopupMenu->addAction(GetLanguageText(2376));
    PopupDelete = PopupMenu->addAction(GetLanguageText(2379));
    N2 = PopupMenu->addSeparator();
    PopupLeft = PopupMenu->addAction(GetLanguageText(2380));
    PopupRight = PopupMenu->addAction(GetLanguageText(2381));
    N3 = PopupMenu->addSeparator();
    PopupCopyCells = PopupMenu->addAction(GetLanguageText(2382));
    PopupPasteCells = PopupMenu->addAction(GetLanguageText(2383));

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(NewModelBtn, &QPushButton::clicked, this, [this] { NewModelClick(); });
    connect(ExportBtn, &QPushButton::clicked, this, [this] { ExportBtnClick(); });
    connect(ImportBtn, &QPushButton::clicked, this, [this] { ImportBtnClick(); });
    connect(PopupDataBase, &QAction::triggered, this, [this] { PopupDataBaseClick(); });
    connect(PopupTitle, &QAction::triggered, this, [this] { PopupTitleClick(); });
    connect(PopupModelVar, &QAction::triggered, this, [this] { PopupModelVarClick(); });
    // Insert passes the clicked column and pushes it to the right; PopupAdd passes none, which
    // appends at the end.
    connect(PopupInsert, &QAction::triggered, this, [this] { NewModelClick(FPopupCol); });
    connect(PopupAdd, &QAction::triggered, this, [this] { NewModelClick(); });
    connect(PopupDelete, &QAction::triggered, this, [this] { PopupDeleteClick(); });
    connect(PopupLeft, &QAction::triggered, this, [this] { PopupMoveClick(-1); });
    connect(PopupRight, &QAction::triggered, this, [this] { PopupMoveClick(1); });
    connect(PopupCopyCells, &QAction::triggered, this, [this] { PopupCopyClick(); });
    connect(PopupPasteCells, &QAction::triggered, this, [this] { PopupPasteClick(); });
    connect(StringGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& P) { ShowPopupAt(P); });
    connect(ModelBox, &QComboBox::activated, this, [this] { ModelBoxChange(); });
    // Keeps the box over its title while the grid scrolls or a column is resized.
    auto Replace = [this] {
        const int C = FModelBoxCol;
        // Forgetting the column makes PlaceModelBox treat it as a new one, so it refills the list
        // and picks the entry again from the title. The else branch puts the number back when
        // there is nothing to place.
        FModelBoxCol = -1;
        if (C >= 0 && FModelBoxShown)
            PlaceModelBox(C);
        else
            FModelBoxCol = C;
    };
    connect(StringGrid->horizontalScrollBar(), &QScrollBar::valueChanged, this, Replace);
    connect(StringGrid->horizontalHeader(), &QHeaderView::sectionResized, this, Replace);
    connect(StringGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int L) {
        const int C = StringGrid->horizontalHeader()->visualIndex(L) + 1;
        PlaceModelBox(C);
        StringGrid->setCurrentCell(0, L);
    });
    connect(StringGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* AItem) {
        // Only typing by the user may go on to SetEditText. SetCell raises FFilling while it
        // writes, so text set by the program stops here and does not count as an edit.
        if (FFilling)
            return;
        const int C = StringGrid->horizontalHeader()->visualIndex(AItem->column()) + 1;
        SetEditText(C, AItem->row() + 1, AItem->text());
    });
    connect(StringGrid, &QTableWidget::currentCellChanged, this,
            [this](int ARow, int ACol, int APrevRow, int APrevCol) {
                // A refused cell sends the selection back to the previous one. FFilling is raised
                // around that jump, otherwise it would enter this handler again. With no previous
                // cell the selection stays where it is.
                if (FFilling || ARow < 0 || ACol < 0)
                    return;
                const int C = StringGrid->horizontalHeader()->visualIndex(ACol) + 1;
                if (!SelectCell(C, ARow + 1) && APrevRow >= 0 && APrevCol >= 0) {
                    FFilling = true;
                    StringGrid->setCurrentCell(APrevRow, APrevCol);
                    FFilling = false;
                }
            });
    // Static, so one position record is shared by all instances and outlives each dialog.
    static TFormPos Pos;
    RememberFormPos(this, Pos, QStringLiteral("TagDialog"));
}

TTagDialog::~TTagDialog() = default;

// ---- cells

int TTagDialog::ColCount() const
{
    // Counts the header column as well: a grid with 4 columns gives 5, and valid columns run from
    // 0 to 4. RowCount works the same way.
    return StringGrid->columnCount() + 1;
}

int TTagDialog::RowCount() const
{
    return StringGrid->rowCount() + 1;
}

void TTagDialog::SetColCount(int ACount)
{
    StringGrid->setColumnCount(std::max(0, ACount - 1));
}

void TTagDialog::SetRowCount(int ACount)
{
    StringGrid->setRowCount(std::max(0, ACount - 1));
}

// Reads any cell by visual position; row 0 is the title and column 0 the row name. A cell that has
// no item yet reads as empty text, as does the corner.
String TTagDialog::Cell(int ACol, int ARow) const
{
    if (ACol <= 0 && ARow <= 0)
        return {};
    const QTableWidgetItem* Item = nullptr;
    if (ACol == 0)
        Item = StringGrid->verticalHeaderItem(ARow - 1);
    else {
        const int L = StringGrid->horizontalHeader()->logicalIndex(ACol - 1);
        Item = ARow == 0 ? StringGrid->horizontalHeaderItem(L) : StringGrid->item(ARow - 1, L);
    }
    return Item ? Item->text() : String();
}

void TTagDialog::SetCell(int ACol, int ARow, const String& AText)
{
    // Writes past the grid's edge are dropped silently, so a caller that needs more room must
    // enlarge the grid first.
    if ((ACol <= 0 && ARow <= 0) || ACol >= ColCount() || ARow >= RowCount())
        return;
    // The old flag is restored rather than cleared, so calls made from within Fill leave its own
    // guard raised.
    const bool Filling = FFilling;
    FFilling = true;
    if (ACol == 0) {
        // An existing item is reused, not replaced, because header items also carry the data
        // roles, which a new item would lose.
        if (QTableWidgetItem* Item = StringGrid->verticalHeaderItem(ARow - 1))
            Item->setText(AText);
        else
            StringGrid->setVerticalHeaderItem(ARow - 1, new QTableWidgetItem(AText));
    } else {
        const int L = StringGrid->horizontalHeader()->logicalIndex(ACol - 1);
        if (ARow == 0) {
            if (QTableWidgetItem* Item = StringGrid->horizontalHeaderItem(L))
                Item->setText(AText);
            else
                StringGrid->setHorizontalHeaderItem(L, new QTableWidgetItem(AText));
        } else if (QTableWidgetItem* Item = StringGrid->item(ARow - 1, L)) {
            Item->setText(AText);
        } else {
            auto* New = new QTableWidgetItem(AText);
            // With a model table the tag-list column is shown only; models are typed.
            if (TagValues && ACol == 1)
                New->setFlags(New->flags() & ~Qt::ItemIsEditable);
            StringGrid->setItem(ARow - 1, L, New);
        }
    }
    FFilling = Filling;
}

QStringList TTagDialog::TitlesOf(int ACol) const
{
    if (ACol < 1 || ACol >= ColCount())
        return {};
    const QTableWidgetItem* H =
        StringGrid->horizontalHeaderItem(StringGrid->horizontalHeader()->logicalIndex(ACol - 1));
    return H ? H->data(TitlesRole).toStringList() : QStringList();
}

void TTagDialog::SetTitles(int ACol, const QStringList& ATitles)
{
    // Writing the title back onto itself creates the header item if there is none, so H below is
    // not null. This needs ACol to lie between 1 and ColCount() - 1.
    SetCell(ACol, 0, Cell(ACol, 0));
    QTableWidgetItem* H =
        StringGrid->horizontalHeaderItem(StringGrid->horizontalHeader()->logicalIndex(ACol - 1));
    H->setData(TitlesRole, ATitles);
    H->setData(HasTitlesRole, true);
}

// The tag list of a column; model columns of a sub-drawing page belong to the first.
TTagStrings* TTagDialog::ListOfColumn(int ACol) const
{
    if (!TagLists || ACol < 1)
        return nullptr;
    // With a model table, columns 2 and up all lead to list 0. Without one, column 3 is list 2.
    const int I = TagValues && ACol >= 2 ? 0 : ACol - 1;
    return I < TagLists->Count() ? TagLists->Items(I) : nullptr;
}

// ---- filling

void TTagDialog::Fill(TTagStringsList& ALists, TStringList* ATagValues, const String& AModelTag,
                      int APageIndex, TGotoObjectProc AGoto, bool AShowImportExport)
{
    // Held for the whole build so that neither item changes nor selection changes are taken for
    // the user's actions. It is released only after the flags below have been reset.
    FFilling = true;
    TagLists = &ALists;
    TagValues = ATagValues;
    const int Lists = ALists.Count();
    StringGrid->verticalHeader()->setDefaultSectionSize(
        int(std::lround(ModelBox->sizeHint().height() * ScreenScaleFactor())));
    // Starts with the header column plus one column per list, and the title row plus one row.
    // Longer lists and model titles enlarge the grid below.
    SetColCount(Lists + 1);
    SetRowCount(2);
    bool AnyModels = false;
    for (int C = 1; C <= Lists; ++C) {
        TTagStrings* L = ALists.Items(C - 1);
        if (L->Models()) {
            AnyModels = true;
            SetCell(C, 0,
                    L->CurModel().trimmed().isEmpty() ? GetLanguageText(2373) : L->CurModel());
            SetTitles(C, TitlesOfTable(L->Models()));
        } else {
            SetCell(C, 0,
                    Lists == 1 ? GetLanguageText(2119)
                               : GetLanguageText(2120) + QString::number(C));
        }
        // Lists hold tag and value in turn, so 10 strings are 5 tags and need 6 rows including the
        // title row. The grid grows to the longest list.
        if (L->Count() / 2 + 1 > RowCount())
            SetRowCount(L->Count() / 2 + 1);
    }
    QStringList Titles;
    ModelTagValue.clear();
    // The model table is shown only beside a single list. With several lists ModelTagValue stays
    // empty and the columns after the first belong to the other lists.
    if (Lists == 1 && ATagValues) {
        ModelTagValue = AModelTag;
        Titles = TitlesOfTable(ATagValues);
        if (!Titles.isEmpty()) {
            // Columns 0 and 1 hold the tag names and the tag list, so 3 titles give 5 columns,
            // with the models in columns 2 to 4.
            SetColCount(Titles.size() + 2);
            for (int K = 0; K < Titles.size(); ++K)
                SetCell(K + 2, 0, Titles[K]);
        }
    }
    // Built once so that each tag is found without searching the table again. The lookup below
    // trims the tag and turns it to upper case; a tag without a line gives -1 and leaves its model
    // cells blank.
    const QHash<String, int> LineOf =
        Lists == 1 && ATagValues ? ModelLineIndex(*ATagValues) : QHash<String, int>();
    for (int C = 1; C <= Lists; ++C) {
        const TTagStrings* L = ALists.Items(C - 1);
        QStringList Values;
        int R = 1;
        for (int I = 0; I < L->Count(); ++I) {
            // An even string is a tag: its model values are fetched and kept for the odd string
            // after it, which is the value that fills row R. Strings 4 and 5, for example, make up
            // row 3.
            if (I % 2 == 0) {
                const int Line = Lists == 1 && ATagValues
                                     ? LineOf.value(L->Strings(I).trimmed().toUpper(), -1)
                                     : -1;
                Values = Line >= 0 ? SplitModelValues(ModelLineValuesAt(*ATagValues, Line))
                                   : QStringList();
                continue;
            }
            SetCell(C, R, L->Strings(I));
            if (!Titles.isEmpty()) {
                // A line may hold more values than there are titles; the grid then gains columns
                // without a title instead of losing the values.
                if (Values.size() + 2 > ColCount())
                    SetColCount(Values.size() + 2);
                for (int K = 0; K < Values.size(); ++K)
                    SetCell(K + 2, R, Values[K]);
            }
            ++R;
        }
        const QFontMetrics M = StringGrid->fontMetrics();
        // The width follows the widest text in the column, title included, with 16 pixels more in
        // the title for a column that has a model box.
        int W = M.horizontalAdvance(Cell(C, 0)) + (L->Models() ? 16 : 0);
        for (int Row = 1; Row < RowCount(); ++Row)
            W = std::max(W, M.horizontalAdvance(Cell(C, Row)));
        if (W > 0)
            StringGrid->setColumnWidth(C - 1, W + (Lists == 1 ? 50 : 0) + 16);
    }
    // The model box finds its list by column position, so the columns must stay in the order of
    // the lists.
    if (AnyModels)
        StringGrid->horizontalHeader()->setSectionsMovable(false);
    // Column 0: the tag names.
    const TTagStrings* First = Lists > 0 ? ALists.Items(0) : nullptr;
    for (int R = 1; R < RowCount(); ++R) {
        String Name = GetLanguageText(2121);
        TObject* RowObject = nullptr;
        // The tag of row R is string 2 * (R - 1) and its carriers hang on string 2 * R - 1. With
        // several lists one row can stand for different tags, so the name then shows just the row
        // number.
        if (Lists == 1 && First && 2 * (R - 1) < First->Count()) {
            Name += First->Strings(2 * (R - 1));
            TObject* O = FirstCarrier(First, 2 * R - 1);
            if (O && !IsPageCode(O)) {
                if (auto* F = dynamic_cast<TDataField*>(O)) {
                    Name += QStringLiteral(": ") + F->DataStr();
                } else if (auto* T = dynamic_cast<TGdrText*>(O)) {
                    Name += QStringLiteral(": ") + TextTypeName(T);
                    RowObject = T;
                }
            }
        } else if (Lists != 1) {
            Name += QString::number(R);
        }
        SetCell(0, R, Name);
        // Only a text object is remembered; for a data field, a page code or no carrier the stored
        // value is 0. The database command relies on this to know whether the row has a text.
        StringGrid->verticalHeaderItem(R - 1)->setData(
            RowObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(RowObject)));
    }
    // Model columns are typed; without a model table the tag-list columns are.
    for (int C = 1; C < ColCount(); ++C)
        for (int R = 1; R < RowCount(); ++R)
            if (!StringGrid->item(R - 1, StringGrid->horizontalHeader()->logicalIndex(C - 1)))
                SetCell(C, R, String());
    NewModelBtn->setVisible(ATagValues != nullptr);
    ExportBtn->setVisible(AShowImportExport);
    ImportBtn->setVisible(AShowImportExport);
    Changed = false;
    ModelsChanged = false;
    PageIndex = APageIndex;
    OnGotoObject = std::move(AGoto);
    UpdateCaption();
    FFilling = false;
    if (ColCount() > 1) {
        // Visits the columns in turn so that the current model of each list fills its blank cells.
        // Column 1 comes last, which leaves the box there when the dialog opens. Columns without
        // model titles hide the box, and ModelBoxChange then returns at once.
        for (int C = 2; C < ColCount(); ++C) {
            PlaceModelBox(C);
            ModelBoxChange(true);
        }
        PlaceModelBox(1);
        ModelBoxChange(true);
    }
    FitSize();
}

void TTagDialog::UpdateCaption()
{
    String Caption = GetLanguageText(2118);
    // The variable is named in the caption only when one is set.
    if (!ModelTagValue.trimmed().isEmpty())
        Caption += Format(QStringLiteral(" - %s: %s"), {GetLanguageText(2575), ModelTagValue});
    setWindowTitle(Caption);
}

void TTagDialog::FitSize()
{
    // The grid's frame and a vertical scroll bar come on top of the columns.
    int W = StringGrid->verticalHeader()->sizeHint().width() + 2 * StringGrid->frameWidth() +
            StringGrid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
    for (int C = 0; C < StringGrid->columnCount(); ++C)
        W += StringGrid->columnWidth(C) + 2;
    const int Panel = OKBtn->sizeHint().width() + 16;
    const QScreen* S = screen() ? screen() : QGuiApplication::primaryScreen();
    const int ScreenW = S ? S->availableGeometry().width() : 1600;
    // On a screen 1920 wide with a panel of 100, the grid gets at most 1810 and the dialog 1912.
    // The grid part never drops below 100.
    W = std::max(100, std::min(W, ScreenW - Panel - 10)) + Panel + 2;
    int H = (StringGrid->verticalHeader()->defaultSectionSize() + 2) * RowCount();
    // The height follows the number of rows up to 420, beyond which the grid scrolls, but leaves
    // room for at least two buttons.
    H = std::max(std::min(H, 420), CancelBtn->sizeHint().height() * 2 + 16);
    if (ImportBtn->isVisible()) {
        H = std::max(H, ImportBtn->sizeHint().height() * 7);
        setMinimumHeight(H);
    }
    resize(W, H);
}

// ---- the model box

void TTagDialog::PlaceModelBox(int ACol)
{
    const QStringList Titles = TitlesOf(ACol);
    const QTableWidgetItem* H = ACol >= 1 && ACol < ColCount()
                                    ? StringGrid->horizontalHeaderItem(
                                          StringGrid->horizontalHeader()->logicalIndex(ACol - 1))
                                    : nullptr;
    const bool Visible = H && H->data(HasTitlesRole).toBool();
    if (Visible) {
        // The entries are rebuilt only for another column. Entry 0 is the neutral text, so model K
        // is entry K + 1; a title that matches no entry selects the neutral one.
        if (ACol != FModelBoxCol) {
            ModelBox->clear();
            ModelBox->addItem(GetLanguageText(2373));
            ModelBox->addItems(Titles);
            ModelBox->setCurrentIndex(std::max(0, ModelBox->findText(Cell(ACol, 0))));
        }
        const QHeaderView* Header = StringGrid->horizontalHeader();
        const int L = Header->logicalIndex(ACol - 1);
        const int X = Header->sectionViewportPosition(L);
        ModelBox->setGeometry(X, 0, Header->sectionSize(L) + 1, Header->height());
        // A column whose left edge has been scrolled out of view gets no box.
        FModelBoxShown = X >= 0;
    } else {
        FModelBoxShown = false;
    }
    ModelBox->setVisible(FModelBoxShown);
    // Recorded even when the box stays hidden; FModelBoxShown tells the two cases apart.
    FModelBoxCol = ACol;
}

// Applies the chosen entry to the list under the box. ABlankOnly is set while filling, so that
// only blank cells take the model's values; a choice by the user overwrites them.
void TTagDialog::ModelBoxChange(bool ABlankOnly)
{
    const int C = FModelBoxCol;
    const QStringList Titles = TitlesOf(C);
    const int Item = ModelBox->currentIndex();
    if (!FModelBoxShown)
        return;
    // Entry 0 is no model, so choosing it changes neither the list nor the grid.
    if (C < 1 || Item <= 0 || Titles.isEmpty() || !TagLists || C - 1 >= TagLists->Count())
        return;
    TTagStrings* L = TagLists->Items(C - 1);
    L->SetCurModel(ModelBox->itemText(Item));
    SetCell(C, 0, L->CurModel());
    // Both numbers drop by one: column 1 is list 0, and entry 2 is model 1, the second value of
    // each line.
    ApplyModel(C - 1, Item - 1, ABlankOnly);
}

// Walks the model lines and the tag list side by side. P is the current tag in the list and R its
// grid row; both move on only when the line belongs to that tag, so the lines must come in the
// same order as the tags.
void TTagDialog::ApplyModel(int AList, int AModel, bool ABlankOnly)
{
    if (!TagLists || AList < 0 || AList >= TagLists->Count())
        return;
    TTagStrings* L = TagLists->Items(AList);
    TStringList* Models = L->Models();
    if (!Models)
        return;
    const int Col = AList + 1;
    if (Models->Count() - 1 < L->Count() / 2) {
        // Missing tag lines are filled in before the first line past them.
        const int Titles = TitlesOfTable(Models).size();
        QStringList Empty;
        for (int K = 0; K < std::max(1, Titles); ++K)
            Empty << QStringLiteral("\"\"");
        for (int Pos = 1; Pos < Models->Count(); ++Pos) {
            bool Ok = false;
            const int Key = Models->Names(Pos).toInt(&Ok);
            if (Ok && Key > Pos)
                Models->Insert(Pos, QString::number(Pos) + u'=' + Empty.join(u';'));
        }
    }
    int Longest = 0;
    for (int I = 0; I < TagLists->Count(); ++I)
        Longest = std::max(Longest, TagLists->Items(I)->Count());
    int P = 0, R = 1;
    for (int Line = 1; Line < Models->Count(); ++Line) {
        const QStringList Values = SplitModelValues(ModelLineValuesAt(*Models, Line));
        // The equals sign is part of the comparison; without it tag 1 would also match the line of
        // tag 12.
        const bool Matches =
            P < L->Count() && Models->Strings(Line).startsWith(L->Strings(P) + u'=');
        // Too few values means that the chosen model has none here: model 2 needs at least three.
        // A first value of "/?" marks the whole line as unset, whichever model was chosen.
        if (Values.size() < AModel + 1 || Values.front().trimmed() == QStringLiteral("/?")) {
            // An unset tag keeps its value; the following tags still get theirs.
            if (Matches) {
                P += 2;
                ++R;
            }
            continue;
        }
        if (Matches) {
            const String V = Values[AModel];
            if (!ABlankOnly || Cell(Col, R).trimmed().isEmpty())
                SetCell(Col, R, V);
            // Filling blanks touches the grid alone. Only a real choice writes to the list, and
            // only for values that have carriers.
            if (!ABlankOnly && P + 1 < L->Count() && L->TagObjects(P + 1))
                L->SetStrings(P + 1, V);
            P += 2;
            ++R;
        } else if (TagLists->Count() > 1 && Longest > L->Count()) {
            // With several lists, a line without a tag in this shorter list takes up a dashed row,
            // so that the tags after it stay level with the longer lists.
            SetCell(Col, R, QStringLiteral("--------"));
            ++R;
        }
    }
    // Merely opening the dialog and filling blanks therefore does not count as an edit.
    Changed = !ABlankOnly;
}

// Rebuilds the caller's table from the grid: the titles line first, then one line for each tag.
// Cells are read by visual position, so columns the user has dragged are stored in the order
// shown. The old lines are gone once this starts, so it must run only when the result is wanted.
void TTagDialog::StoreModels()
{
    if (!TagValues || !TagLists || TagLists->Count() == 0)
        return;
    const TTagStrings* First = TagLists->Items(0);
    TagValues->Clear();
    QStringList Titles;
    for (int C = 2; C < ColCount(); ++C)
        Titles << Cell(C, 0);
    TagValues->Add(QStringLiteral("Titles=") + JoinModelValues(Titles));
    for (int R = 1; R < RowCount(); ++R) {
        // Rows past the tags (an import of a longer sheet) have no key to be stored under.
        if (2 * (R - 1) >= First->Count())
            break;
        QStringList Values;
        for (int C = 2; C < ColCount(); ++C)
            Values << Cell(C, R);
        // The key comes from the tag list, not from the row name, which carries extra text. Row 3
        // is stored under string 4.
        TagValues->Add(First->Strings(2 * (R - 1)) + u'=' + JoinModelValues(Values));
    }
}

// ---- editing and selecting

void TTagDialog::SetEditText(int ACol, int ARow, const String& AText)
{
    Changed = true;
    // Model values have no place in the tag lists, so the grid itself keeps them until StoreModels
    // reads it.
    if (TagValues && TagLists && TagLists->Count() == 1 && ACol >= 2) {
        ModelsChanged = true;
        return;
    }
    // A value is kept on one line, with ^ standing for each line break. The cell is written again
    // only if that changed the text.
    const String Clean = ReplaceLineBreaks(AText, QStringLiteral("^"));
    if (Clean != Cell(ACol, ARow))
        SetCell(ACol, ARow, Clean);
    TTagStrings* L = ListOfColumn(ACol);
    const int Item = 2 * ARow - 1;
    // Takes effect in the caller's list at once, without waiting for OK. A value without carriers
    // changes in the grid only.
    if (L && Item < L->Count() && L->TagObjects(Item))
        L->SetStrings(Item, Clean);
}

// Moves the box to the column and shows the object behind the cell. The result is false only if
// the list has no value for that row, and the grid then goes back to the previous cell.
bool TTagDialog::SelectCell(int ACol, int ARow)
{
    PlaceModelBox(ACol);
    const TTagStrings* L = ListOfColumn(ACol);
    if (!L || 2 * ARow - 1 >= L->Count()) {
        setWindowTitle(GetLanguageText(2118));
        return false;
    }
    TObject* O = FirstCarrier(L, 2 * ARow - 1);
    // A page text can be edited but has no object to go to, so the cell is accepted with the plain
    // caption.
    if (!O || IsPageCode(O)) {
        setWindowTitle(GetLanguageText(2118));
        return true;
    }
    TObject* Shown = O;
    const TList* Carriers = L->TagObjects(2 * ARow - 1);
    auto* Field = dynamic_cast<TDataField*>(O);
    // A data field cannot be shown in the drawing itself. If a second carrier is a symbol, that
    // one is shown instead; otherwise the jump is left out.
    if (Field && Carriers->Count() > 1)
        if (auto* Owner = dynamic_cast<TGdrSymbol*>(static_cast<TObject*>(Carriers->Items(1))))
            Shown = Owner;
    if (OnGotoObject && !dynamic_cast<TDataField*>(Shown))
        OnGotoObject(Shown, PageIndex, true, false, true);
    if (!TagValues) {
        const auto* T = dynamic_cast<TGdrText*>(O);
        const String What = Field ? Field->DataStr() : T ? TextTypeName(T) : String();
        // The number after /@ is the tag of this row, read from the string just before the value.
        setWindowTitle(Format(QStringLiteral("%s: %s /@%d"),
                              {GetLanguageText(2118), What, L->Strings(2 * ARow - 2).toInt()}));
    } else {
        UpdateCaption();
    }
    return true;
}

// ---- pop-up menu

bool TTagDialog::PreparePopup(int ACol, int ARow)
{
    FPopupCol = ACol;
    FPopupRow = ARow;
    // The row goes into the upper 16 bits and the column into the lower ones: row 3, column 2
    // gives 196610.
    PopupMenu->setProperty("Tag", (ARow << 16) | (ACol & 0xFFFF));
    const QTableWidgetItem* Head =
        ARow >= 1 && ARow < RowCount() ? StringGrid->verticalHeaderItem(ARow - 1) : nullptr;
    const auto* RowText =
        Head ? reinterpret_cast<TGdrText*>(Head->data(RowObjectRole).value<quintptr>()) : nullptr;
    // The database command needs a row whose text is a symbol's type or article. Column 1 is left
    // out when there is a model table, because it is read-only then.
    const bool DB =
        ACol > 0 && ComponentDatabaseBinding().IsDatabaseOn() && RowText &&
        (RowText->TextType() == tt_SymbolType || RowText->TextType() == tt_SymbolArticle) &&
        !(TagValues && ACol == 1);
    PopupDataBase->setVisible(DB);
    N1->setVisible(DB);
    const bool Model = ACol > 1;
    for (QAction* A : {PopupTitle, PopupModelVar, PopupInsert, PopupDelete, PopupCopyCells})
        A->setVisible(Model);
    N2->setVisible(Model);
    PopupAdd->setVisible(TagValues != nullptr);
    // Column 2 is the first model and cannot go further left; the last column, ColCount() - 1,
    // cannot go further right.
    PopupLeft->setVisible(ACol > 2);
    PopupRight->setVisible(ACol >= 2 && ACol <= ColCount() - 2);
    N3->setVisible(PopupAdd->isVisible() && N2->isVisible());
    // Paste needs a copy with at least one value, and is not offered on a column with the same
    // title as the copied one.
    PopupPasteCells->setVisible(ACol >= 2 && FCopied && CopyBuf &&
                                CopyBuf->value(0) != Cell(ACol, 0));
    return TagValues || DB;
}

void TTagDialog::ShowPopupAt(const QPoint& APos)
{
    const QModelIndex I = StringGrid->indexAt(APos);
    // A click outside the cells has no row or column, so no menu opens.
    if (!I.isValid())
        return;
    const int C = StringGrid->horizontalHeader()->visualIndex(I.column()) + 1;
    if (PreparePopup(C, I.row() + 1))
        PopupMenu->popup(StringGrid->viewport()->mapToGlobal(APos));
}

void TTagDialog::PopupDataBaseClick()
{
    const QTableWidgetItem* Head = StringGrid->verticalHeaderItem(FPopupRow - 1);
    const auto* RowText =
        Head ? reinterpret_cast<TGdrText*>(Head->data(RowObjectRole).value<quintptr>()) : nullptr;
    if (!RowText)
        return;
    const bool IsArticle = RowText->TextType() == tt_SymbolArticle;
    const String Value = Cell(FPopupCol, FPopupRow);
    // The cell's text is the starting point of the search, as article or as type depending on the
    // row. Leaving the database without a choice changes nothing.
    if (!ShowArticleInDatabase(IsArticle ? Value : String(), IsArticle ? String() : Value,
                               String()))
        return;
    const TComponentDatabaseBinding& DB = ComponentDatabaseBinding();
    DB.GatherValues();
    String Found;
    if (IsArticle) {
        Found = DB.FieldValue(DB.AssignedFieldName(dfArt)).trimmed();
        // The alternative article field is used only when the main one is blank.
        if (Found.isEmpty())
            Found = DB.FieldValue(DB.AssignedFieldName(dfAltArt)).trimmed();
    } else {
        Found = DB.FieldValue(DB.AssignedFieldName(dfType));
    }
    if (Found.isEmpty())
        return;
    SetCell(FPopupCol, FPopupRow, Found);
    // SetCell writes without raising an edit, so the edit is passed on by hand; otherwise the tag
    // list would keep the old value.
    SetEditText(FPopupCol, FPopupRow, Found);
    Changed = true;
    ModelsChanged = true;
}

void TTagDialog::AddModelColumn(int AAt, const String& ATitle)
{
    const int OldCount = ColCount();
    SetColCount(OldCount + 1);
    // Runs from the right so that no column is overwritten before it has been copied. Inserting at
    // 3 into 5 columns copies 4 to 5, then 3 to 4, and column 3 is cleared afterwards. Titles move
    // along, as row 0 is included.
    for (int C = OldCount; C > AAt; --C)
        for (int R = 0; R < RowCount(); ++R)
            SetCell(C, R, Cell(C - 1, R));
    for (int R = 1; R < RowCount(); ++R)
        SetCell(AAt, R, String());
    SetCell(AAt, 0, ATitle);
    const QScreen* S = screen() ? screen() : QGuiApplication::primaryScreen();
    const int Wider = width() + StringGrid->columnWidth(OldCount - 1) + 2;
    // The dialog widens by the new column as long as it still fits on the screen.
    if (!S || Wider < S->availableGeometry().width())
        resize(Wider, height());
    Changed = true;
    ModelsChanged = true;
}

void TTagDialog::NewModelClick(int AAtColumn)
{
    // The suggested number leaves out the header and tag-list columns, so the first model, in
    // column 2, is offered as 1.
    const int At = AAtColumn > 0 ? AAtColumn : ColCount();
    String Title = GetLanguageText(2398) + u' ' + QString::number(At - 1);
    if (!InputText(GetLanguageText(2399), GetLanguageText(2400), true, Title, false) ||
        Title.trimmed().isEmpty())
        return;
    AddModelColumn(At, Title);
}

void TTagDialog::PopupTitleClick()
{
    String Title = Cell(FPopupCol, 0);
    if (!InputText(GetLanguageText(2377), GetLanguageText(2400), true, Title, false) ||
        Title.trimmed().isEmpty())
        return;
    SetCell(FPopupCol, 0, Title);
    Changed = true;
    ModelsChanged = true;
}

void TTagDialog::PopupModelVarClick()
{
    String Value = ModelTagValue;
    if (!InputText(GetLanguageText(2576), GetLanguageText(2575), true, Value, false))
        return;
    Value = Value.trimmed();
    if (Value == ModelTagValue)
        return;
    int No = 0;
    // A blank entry is allowed and removes the variable; any other must be a tag that GetDataTagNo
    // knows, or the old one stays.
    if (!Value.isEmpty() && !GetDataTagNo(Value, No)) {
        ErrorMessageBox(Format(GetLanguageText(2577), {Value}));
        return;
    }
    ModelTagValue = Value;
    UpdateCaption();
    Changed = true;
    ModelsChanged = true;
}

void TTagDialog::PopupDeleteClick()
{
    const int C = FPopupCol;
    // Columns 0 and 1 are not models and cannot be deleted. The range is tested before the
    // question is asked.
    if (C < 2 || C >= ColCount() ||
        AskOkCancel(ProgramTitle(), GetLanguageText(2379) + QStringLiteral(": ") + Cell(C, 0),
                    mtConfirmation) != 1)
        return;
    // Runs from the left, the reverse of inserting: each column takes the text of its right
    // neighbour, and the last one, now a duplicate, is cut off.
    for (int K = C; K + 1 < ColCount(); ++K)
        for (int R = 0; R < RowCount(); ++R)
            SetCell(K, R, Cell(K + 1, R));
    SetColCount(ColCount() - 1);
    // The box must not keep the number of a column that no longer exists.
    if (FModelBoxCol >= ColCount())
        FModelBoxCol = -1;
    Changed = true;
    ModelsChanged = true;
}

void TTagDialog::PopupMoveClick(int AStep)
{
    const int A = FPopupCol, B = FPopupCol + AStep;
    // The target must be a model column as well, so the tag list in column 1 never changes places.
    if (A < 2 || B < 2 || A >= ColCount() || B >= ColCount())
        return;
    // Swaps the text of the two columns, title included, and leaves the header sections where they
    // are.
    for (int R = 0; R < RowCount(); ++R) {
        const String T = Cell(A, R);
        SetCell(A, R, Cell(B, R));
        SetCell(B, R, T);
    }
    Changed = true;
    ModelsChanged = true;
}

void TTagDialog::PopupCopyClick()
{
    if (!CopyBuf)
        CopyBuf = std::make_unique<QStringList>();
    CopyBuf->clear();
    FCopied = false;
    // The buffer index equals the row, with the title at 0. A column with nothing but a title is
    // copied but does not count as something to paste.
    for (int R = 0; R < RowCount(); ++R) {
        CopyBuf->append(Cell(FPopupCol, R));
        if (R > 0 && !CopyBuf->last().trimmed().isEmpty())
            FCopied = true;
    }
}

void TTagDialog::PopupPasteClick()
{
    if (!CopyBuf || !FCopied || FPopupCol < 2)
        return;
    bool WithTitle = false;
    const String Copied = CopyBuf->value(0);
    if (MessageDialogEx(
            GetLanguageText(2383), Format(GetLanguageText(2401), {Cell(FPopupCol, 0), Copied}),
            mtConfirmation, 2, 1, GetLanguageText(119), GetLanguageText(56), String(), String(),
            true, true, GetLanguageText(2402) + QStringLiteral(": ") + Copied, WithTitle) != 1)
        return;
    // A copy from before the rows changed reaches as far as both go.
    for (int R = WithTitle ? 0 : 1; R < RowCount() && R < CopyBuf->size(); ++R)
        SetCell(FPopupCol, R, CopyBuf->at(R));
    Changed = true;
    ModelsChanged = true;
}

// ---- export and import

bool TTagDialog::ExportTo(const String& AFileName)
{
    // Declining to overwrite ends the export before anything is written.
    if (QFileInfo::exists(AFileName) &&
        AskYesNoCancel(GetLanguageText(4442),
                       Format(GetLanguageText(191), {AFileName}) + QStringLiteral(".\r\n\r\n") +
                           GetLanguageText(4442),
                       mtConfirmation, 1) != 1)
        return false;
    TGrid Grid;
    for (int R = 0; R < RowCount(); ++R) {
        TRow Row;
        // Only the model columns go out, with their titles as the first row. ImportFrom expects
        // the same layout: sheet column 0 becomes grid column 2.
        for (int C = 2; C < ColCount(); ++C)
            Row.push_back(Cell(C, R));
        Grid.push_back(std::move(Row));
    }
    try {
        WriteGridToExcel(AFileName, Grid, false, SheetName);
    } catch (const Exception&) {
        const QFileInfo F(AFileName);
        // A file that exists but cannot be written gets its own message; other failures share a
        // general one.
        MessageDlgOk(ProgramTitle(), GetLanguageText(F.exists() && !F.isWritable() ? 1026 : 2042),
                     mtError);
        return false;
    }
    return true;
}

bool TTagDialog::ImportFrom(const String& AFileName)
{
    TGrid Sheet;
    bool Ok = false;
    try {
        Ok = ReadExcelFile(AFileName, Sheet);
    } catch (const Exception&) {
        MessageDlgOk(ProgramTitle(), Format(GetLanguageText(2676), {AFileName}), mtError);
        return false;
    }
    // A sheet without a single value is refused before the grid is touched. This check also
    // guarantees a first row for the width taken below.
    const bool AnyValue = std::any_of(Sheet.begin(), Sheet.end(), [](const TRow& R) {
        return std::any_of(R.begin(), R.end(), [](const String& V) { return !V.isEmpty(); });
    });
    if (!Ok || !AnyValue) {
        MessageDlgOk(ProgramTitle(), GetLanguageText(4754), mtInformation);
        return false;
    }
    // The first row sets the width: shorter rows are padded with blanks, and values beyond it are
    // left out. A sheet 3 columns wide gives 5 grid columns.
    const int Cols = int(Sheet.front().size());
    SetRowCount(int(Sheet.size()));
    SetColCount(Cols + 2);
    for (int R = 0; R < int(Sheet.size()); ++R)
        for (int C = 0; C < Cols; ++C)
            SetCell(C + 2, R,
                    C < int(Sheet[std::size_t(R)].size()) ? Sheet[std::size_t(R)][std::size_t(C)]
                                                          : String());
    // Trailing columns empty in every row are dropped, never below column 2.
    while (ColCount() > 3) {
        const int C = ColCount() - 1;
        bool Empty = true;
        for (int R = 0; R < RowCount() && Empty; ++R)
            Empty = Cell(C, R).isEmpty();
        if (!Empty)
            break;
        SetColCount(C);
    }
    Changed = true;
    ModelsChanged = true;
    return true;
}

void TTagDialog::ExportBtnClick()
{
    const String File =
        QFileDialog::getSaveFileName(this, ExportBtn->text(), String(), GetLanguageText(2772));
    if (!File.isEmpty())
        ExportTo(File);
}

void TTagDialog::ImportBtnClick()
{
    const String File =
        QFileDialog::getOpenFileName(this, ImportBtn->text(), String(), GetLanguageText(2772));
    if (!File.isEmpty())
        ImportFrom(File);
}

bool TTagDialog::CanClose(bool AOk)
{
    // Asks only when the dialog is left without OK after a change to the models; answer 2 lets it
    // close.
    return AOk || !ModelsChanged ||
           AskYesNo(windowTitle(), GetLanguageText(2384), mtConfirmation, true, 1) == 2;
}

// Accepting and rejecting both end here in Qt, Escape included, so one check covers each way out.
// Returning early keeps the dialog open.
void TTagDialog::done(int AResult)
{
    if (!CanClose(AResult == QDialog::Accepted))
        return;
    TMrlDialog::done(AResult);
}

// ---- the show routine

bool ShowTagDialog(TTagStringsList& ATagLists, TStringList* ATagValues, String& AModelTag,
                   int APageIndex, TGotoObjectProc AGoto, bool AShowImportExport, bool ASilent)
{
    if (ATagLists.Count() == 0)
        return false;
    TTagDialog Form;
    Form.Fill(ATagLists, ATagValues, AModelTag, APageIndex, std::move(AGoto), AShowImportExport);
    // In silent mode the form never runs: Fill has already applied the current models, and the
    // call reports success. Otherwise it takes both OK and a real change to return true.
    const bool Ok = ASilent || (RunForm(&Form, QStringLiteral("TTagDialog")) && Form.Changed);
    // A silent call stores the table even without a change, which brings it into line with the tag
    // list. The table and the variable's name are written back only here, so leaving the dialog by
    // Cancel keeps both as they were.
    if (Ok && ATagValues && (Form.ModelsChanged || ASilent)) {
        Form.StoreModels();
        ATagValues->SetDelimiter(u'!');
        AModelTag = Form.ModelTagValue;
    }
    if (!ASilent)
        ProcessMessagesGuarded();
    return Ok;
}

/*
 * Lets the user pick a class, then a diameter, then a grid row, each choice narrowing the next
 * from data the provider delivered. Execute loads FClasses, preselects and runs the form; a click
 * on a class rebuilds columns, diameters and rows, a click on a diameter only the rows, and both
 * end in UpdateOkState. Rows of the class list are indexes into FClasses, and FRowCombination ties
 * grid rows to the class's AllowedCombinations, so these must be refilled together. Spec and
 * Articles read the widgets, so the dialog must still exist when they are called.
 */
#include "datadialogs/PipeClassDialog.h"

#include "datadialogs/DataDialogLayout.h"
#include "foundation/Language.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"
#include "uicore/Dialogs.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

using namespace datadlg;

namespace {

// One set of bounds for the whole process: the constructor loads into it and the destructor saves
// from it, so successive dialogs share it.
TFormBounds& PipeClassBounds()
{
    static TFormBounds B;
    return B;
}

String ErrorText(const std::exception& AError)
{
    return QString::fromUtf8(AError.what());
}

} // namespace

// Optional columns pick from a list: on a row of a combination, empty or the combination's
// value; on other rows the column's allowed values.
class TPipeCellDelegate : public QStyledItemDelegate {
public:
    explicit TPipeCellDelegate(TPipeClassDialog* ADialog)
        : QStyledItemDelegate(ADialog), FDialog(ADialog)
    {}
    QWidget* createEditor(QWidget* AParent, const QStyleOptionViewItem&,
                          const QModelIndex& AIndex) const override
    {
        // Returning no editor keeps mandatory columns read-only even on the spare row, which has
        // no items whose flags could forbid editing.
        const TPipeClass* C = FDialog->CurrentClass();
        if (!C || AIndex.column() >= int(C->CustomColumns.size()) ||
            C->CustomColumns[size_t(AIndex.column())].Mandatory)
            return nullptr;
        auto* Box = new QComboBox(AParent);
        // FRowCombination can be shorter than the grid: with no combination for the diameter it is
        // empty while the grid still shows one row. Such a row gets -1 and so the full value list.
        const int Combination = AIndex.row() < int(FDialog->FRowCombination.size())
                                    ? FDialog->FRowCombination[size_t(AIndex.row())]
                                    : -1;
        if (Combination >= 0) {
            // For a combination value "A" the box offers "" and "A", so an optional value can be
            // dropped but not replaced by one from another combination.
            Box->addItem(String());
            const String V =
                C->AllowedCombinations[size_t(Combination)].Combination.value(AIndex.column());
            if (!V.isEmpty())
                Box->addItem(V);
        } else {
            Box->addItems(C->CustomColumns[size_t(AIndex.column())].Values);
        }
        return Box;
    }
    void setEditorData(QWidget* AEditor, const QModelIndex& AIndex) const override
    {
        auto* Box = static_cast<QComboBox*>(AEditor);
        // A text that is not in the list gives -1, which is raised to 0 and selects the first
        // entry.
        Box->setCurrentIndex(std::max(0, Box->findText(AIndex.data().toString())));
    }
    void setModelData(QWidget* AEditor, QAbstractItemModel* AModel,
                      const QModelIndex& AIndex) const override
    {
        // Writing to the model makes the grid emit cellChanged, which leads to a new check in
        // UpdateOkState.
        AModel->setData(AIndex, static_cast<QComboBox*>(AEditor)->currentText());
    }

private:
    TPipeClassDialog* FDialog;
};

TPipeClassDialog::TPipeClassDialog(QWidget* AOwner, const String& AProvider) : TMrlDialog(AOwner)
{
    setObjectName(QStringLiteral("PipeClassDialog"));
    setWindowTitle(GetLanguageText(3016));
    resize(620, 360);
    auto* Main = new QVBoxLayout(this);
    auto* Split = new QSplitter(Qt::Horizontal, this);
    // Puts a captioned list into its own splitter panel. The lists are created without a parent
    // and get the panel as their owner here.
    const auto Column = [Split](Word ALabel, QWidget* AList) {
        auto* Panel = new QWidget(Split);
        auto* Box = new QVBoxLayout(Panel);
        Box->setContentsMargins(0, 0, 0, 0);
        auto* Label = new QLabel(GetLanguageText(ALabel), Panel);
        Label->setBuddy(AList);
        Box->addWidget(Label);
        AList->setParent(Panel);
        Box->addWidget(AList);
        Split->addWidget(Panel);
        return Panel;
    };
    PipeClassListBox = new QListWidget;
    DNListBox = new QListWidget;
    CustomColumnsGrid = new QTableWidget(1, 1);
    Column(3017, PipeClassListBox)->setMinimumWidth(120);
    Column(3018, DNListBox);
    CombinationsPanel = Column(4476, CustomColumnsGrid);
    // Index 2 is the combinations panel, the third one added, which takes the larger share of
    // extra width.
    Split->setStretchFactor(2, 2);
    Split->setSizes({140, 110, 350});
    Main->addWidget(Split, 1);
    auto* Buttons = new QHBoxLayout;
    StatusBar1 = new QLabel(this);
    Buttons->addWidget(StatusBar1, 1);
    OKBtn = new QPushButton(GetLanguageText(119), this);
    CancelBtn = new QPushButton(GetLanguageText(56), this);
    OKBtn->setDefault(true);
    Buttons->addWidget(OKBtn);
    Buttons->addWidget(CancelBtn);
    Main->addLayout(Buttons);
    CustomColumnsGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    CustomColumnsGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    CustomColumnsGrid->verticalHeader()->hide();
    CustomColumnsGrid->setItemDelegate(new TPipeCellDelegate(this));
    SetGridEnabledLook(false);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // itemClicked comes from the mouse only. Rows selected by code, as in Preselect, do not run
    // these handlers, so such code has to fill the dependent lists itself.
    connect(PipeClassListBox, &QListWidget::itemClicked, this, [this] { PipeClassListBoxClick(); });
    connect(DNListBox, &QListWidget::itemClicked, this, [this] { DNListBoxClick(); });
    // A click brings back the normal selection colours that Preselect takes away when no row
    // matched.
    connect(CustomColumnsGrid, &QTableWidget::cellClicked, this, [this] {
        CustomColumnsGrid->setStyleSheet(String());
        UpdateOkState();
    });
    connect(CustomColumnsGrid, &QTableWidget::currentCellChanged, this,
            [this] { UpdateOkState(); });
    connect(CustomColumnsGrid, &QTableWidget::cellChanged, this, [this] { UpdateOkState(); });
    // If this raises, the destructor below does not run, so no bounds are saved; the base class
    // still deletes the child widgets.
    FSupport = std::make_unique<TPipeClassSupport>(AProvider);
    LoadFormBounds(this, PipeClassBounds(), objectName());
}

TPipeClassDialog::~TPipeClassDialog()
{
    // The class data is dropped before the support object it was obtained through, and the bounds
    // are saved while the window still exists.
    FClasses.clear();
    FSupport.reset();
    SaveFormBounds(this, PipeClassBounds(), objectName());
}

// Call it before Execute, whose first UpdateOkState already depends on the style. Style 1 also
// changes what Spec returns: the bare class name.
void TPipeClassDialog::SetStyle(int AStyle)
{
    FStyle = AStyle;
    CombinationsPanel->setVisible(AStyle == 2);
}

void TPipeClassDialog::SetGridEnabledLook(bool AEnabled)
{
    CustomColumnsGrid->setEnabled(AEnabled);
    if (!AEnabled) {
        // The disabled look is a single blank cell without a header. clear() removes the header
        // labels too, so SetupColumns sets them anew before it enables the grid.
        CustomColumnsGrid->clear();
        CustomColumnsGrid->setColumnCount(1);
        CustomColumnsGrid->setRowCount(1);
        CustomColumnsGrid->horizontalHeader()->hide();
    } else {
        CustomColumnsGrid->horizontalHeader()->show();
    }
}

// Valid only while the list and FClasses have the same order, as FillClasses leaves them. The
// pointer goes into FClasses and must not be kept across a refill.
const TPipeClass* TPipeClassDialog::CurrentClass() const
{
    const int I = PipeClassListBox->currentRow();
    return I >= 0 && I < int(FClasses.size()) ? &FClasses[size_t(I)] : nullptr;
}

String TPipeClassDialog::PipeClass() const
{
    const TPipeClass* C = CurrentClass();
    return C ? C->Name : String();
}

String TPipeClassDialog::DN() const
{
    // A list item can be current without being selected; only a selected one counts as the chosen
    // diameter.
    return DNListBox->currentItem() && DNListBox->currentItem()->isSelected()
               ? DNListBox->currentItem()->text()
               : String();
}

void TPipeClassDialog::FillClasses()
{
    THourglass Busy;
    // Both lists are emptied before the provider is asked, so if it raises, no row is left that
    // refers to an old class.
    PipeClassListBox->clear();
    FClasses.clear();
    FClasses = FSupport->Provider().GetPipeClasses();
    for (const TPipeClass& C : FClasses)
        PipeClassListBox->addItem(C.Name);
}

void TPipeClassDialog::SetupColumns()
{
    const TPipeClass* C = CurrentClass();
    DNListBox->clear();
    FRowCombination.clear();
    if (!C)
        return;
    DNListBox->addItems(C->DNs);
    // Without custom columns there is nothing to combine: the grid goes blank and FillCombinations
    // returns early, leaving class and diameter as the whole choice.
    if (C->CustomColumns.empty()) {
        SetGridEnabledLook(false);
        return;
    }
    CustomColumnsGrid->clear();
    CustomColumnsGrid->setColumnCount(int(C->CustomColumns.size()));
    QStringList Headers;
    for (const TPipeSpecCustomColumn& Col : C->CustomColumns)
        Headers << Col.ColumnName;
    CustomColumnsGrid->setHorizontalHeaderLabels(Headers);
    CustomColumnsGrid->setRowCount(1);
    SetGridEnabledLook(true);
}

void TPipeClassDialog::FillCombinations()
{
    const TPipeClass* C = CurrentClass();
    FRowCombination.clear();
    if (!C || C->CustomColumns.empty())
        return;
    // Filling cells would otherwise emit cellChanged for each one and ask the provider about
    // half-filled rows. The callers therefore have to see to UpdateOkState afterwards; for
    // Preselect, Execute does it.
    const QSignalBlocker Quiet(CustomColumnsGrid);
    CustomColumnsGrid->clearContents();
    const String Dn = DN();
    int Row = 0;
    for (int K = 0; K < int(C->AllowedCombinations.size()); ++K) {
        const TPipeSpecCombination& Comb = C->AllowedCombinations[size_t(K)];
        // With combinations for the diameters 50, 80, 50 and "50" chosen, grid rows 0 and 1 are
        // filled and FRowCombination becomes {0, 2}.
        if (Comb.DN != Dn)
            continue;
        CustomColumnsGrid->setRowCount(std::max(Row + 1, 1));
        FRowCombination.push_back(K);
        for (int Col = 0; Col < CustomColumnsGrid->columnCount(); ++Col) {
            // value() yields an empty text past the end, so a combination with fewer values than
            // columns leaves the remaining cells empty.
            auto* Item = new QTableWidgetItem(Comb.Combination.value(Col));
            if (C->CustomColumns[size_t(Col)].Mandatory)
                Item->setFlags(Item->flags() & ~Qt::ItemIsEditable);
            CustomColumnsGrid->setItem(Row, Col, Item);
        }
        ++Row;
    }
    // One row at least, which is the current one.
    CustomColumnsGrid->setRowCount(std::max(Row, 1));
    CustomColumnsGrid->setCurrentCell(0, 0);
}

void TPipeClassDialog::PipeClassListBoxClick()
{
    SetupColumns();
    // The first diameter is chosen at once, because FillCombinations compares against DN() and
    // would find no rows for an empty one.
    if (DNListBox->count() > 0)
        DNListBox->setCurrentRow(0);
    FillCombinations();
    UpdateOkState();
}

void TPipeClassDialog::DNListBoxClick()
{
    // The columns belong to the class and stay; the rows are rebuilt, which discards values edited
    // in the grid.
    FillCombinations();
    UpdateOkState();
}

TPipeValues TPipeClassDialog::RowValues(int ARow) const
{
    TPipeValues R;
    const TPipeClass* C = CurrentClass();
    for (int Col = 0; C && Col < int(C->CustomColumns.size()); ++Col) {
        const QTableWidgetItem* Item = CustomColumnsGrid->item(ARow, Col);
        const String V = Item ? Item->text() : String();
        // An empty optional cell means "no value", while an empty mandatory cell is passed on as
        // an empty text, so the provider can tell them apart. Without a class the result has no
        // entries.
        if (V.isEmpty() && !C->CustomColumns[size_t(Col)].Mandatory)
            R.push_back(std::nullopt);
        else
            R.push_back(V);
    }
    return R;
}

// OK follows the provider's verdict on the current row, asked again at each change. In style 1 a
// chosen diameter is enough and the provider is not asked.
void TPipeClassDialog::UpdateOkState()
{
    if (FStyle == 1) {
        OKBtn->setEnabled(!DN().isEmpty());
        return;
    }
    const TPipeClass* C = CurrentClass();
    bool Allowed = false;
    if (C && !DN().isEmpty()) {
        try {
            // The current row is -1 when no cell is current; row 0 is used then, as in Spec, so
            // the row checked is the row reported.
            Allowed = FSupport->Provider().IsCombinationAllowed(
                C->Name, DN(), RowValues(std::max(0, CustomColumnsGrid->currentRow())));
        } catch (const std::exception&) {
            // This runs on ordinary clicks and edits, so a provider failure only disables OK and
            // shows no message.
            Allowed = false;
        }
    }
    OKBtn->setEnabled(Allowed);
}

// Goes as far as the wanted text allows: an unknown class selects nothing, an empty or unknown
// diameter stops after the class, and a diameter without a matching row still stays selected.
void TPipeClassDialog::Preselect(const String& APipeClass, const String& ADNs)
{
    const TPipeSpec Want = ParsePipeSpec(APipeClass);
    int Found = -1;
    for (int I = 0; I < int(FClasses.size()) && Found < 0; ++I)
        if (FClasses[size_t(I)].Name.compare(Want.ClassName.trimmed(), Qt::CaseInsensitive) == 0)
            Found = I;
    if (Found < 0)
        return;
    PipeClassListBox->setCurrentRow(Found);
    SetupColumns();
    if (ADNs.isEmpty())
        return;
    // MatchFixedString compares the whole text without regard to case, so "50" does not find
    // "150".
    const QList<QListWidgetItem*> Dns = DNListBox->findItems(ADNs, Qt::MatchFixedString);
    if (Dns.isEmpty())
        return;
    DNListBox->setCurrentItem(Dns.front());
    FillCombinations();
    const TPipeClass& C = FClasses[size_t(Found)];
    // Null means the text does not name the column, which differs from naming it with an empty
    // value. The pointer goes into Want and lives as long as it does.
    const auto Named = [&Want](const String& AColumn) -> const String* {
        for (const auto& [Name, Value] : Want.Properties)
            if (Name.compare(AColumn, Qt::CaseInsensitive) == 0)
                return &Value;
        return nullptr;
    };
    for (int Row = 0; Row < int(FRowCombination.size()); ++Row) {
        bool Match = true;
        for (int Col = 0; Match && Col < int(C.CustomColumns.size()); ++Col) {
            const TPipeSpecCustomColumn& Column = C.CustomColumns[size_t(Col)];
            const String* V = Named(Column.ColumnName);
            const QTableWidgetItem* Item = CustomColumnsGrid->item(Row, Col);
            const String Cell = Item ? Item->text() : String();
            // A column the text does not name counts as optional: any cell matches.
            Match = !V || *V == Cell || (!Column.Mandatory && V->isEmpty());
        }
        if (!Match)
            continue;
        // FillCombinations' own blocker has ended by now; this one keeps the row change and the
        // blanking below from asking the provider each time.
        const QSignalBlocker Quiet(CustomColumnsGrid);
        CustomColumnsGrid->setCurrentCell(Row, 0);
        // Optional columns the text left out are blanked, so that Spec leaves them out again. If
        // the text gives only A=1 and the row holds A=1 and an optional B=2, the row matches and B
        // is emptied.
        for (int Col = 0; Col < int(C.CustomColumns.size()); ++Col)
            if (!C.CustomColumns[size_t(Col)].Mandatory &&
                !Named(C.CustomColumns[size_t(Col)].ColumnName))
                if (QTableWidgetItem* Item = CustomColumnsGrid->item(Row, Col))
                    Item->setText(String());
        return;
    }
    // No row matches: nothing looks chosen until a cell is clicked.
    CustomColumnsGrid->setStyleSheet(
        QStringLiteral("QTableWidget { selection-background-color: transparent; "
                       "selection-color: palette(text); }"));
}

bool TPipeClassDialog::Execute(const String& APipeClass, const String& ADNs)
{
    try {
        FillClasses();
        if (!APipeClass.isEmpty()) {
            // A failed preselection does not stop the dialog: the wanted class and diameter appear
            // in the status line and the user chooses by hand. Errors from loading the classes
            // reach the outer handler and end the call.
            try {
                Preselect(APipeClass, ADNs);
            } catch (const std::exception&) {
                StatusBar1->setText(APipeClass + QStringLiteral(" DN=") + ADNs);
            }
        }
        // Needed after Preselect, whose grid changes were made with signals blocked.
        UpdateOkState();
        return RunForm(this, QStringLiteral("TPipeClassDialog"));
    } catch (const std::exception& E) {
        MessageDlgOk(String(), QStringLiteral("Pipeclass Api Error \r") + ErrorText(E), mtPlain);
        return false;
    }
}

String TPipeClassDialog::Spec() const
{
    const TPipeClass* C = CurrentClass();
    if (!C)
        return String();
    if (FStyle == 1)
        return C->Name;
    TPipeSpec S{C->Name, {}};
    const int Row = std::max(0, CustomColumnsGrid->currentRow());
    for (int Col = 0; Col < int(C->CustomColumns.size()); ++Col) {
        const QTableWidgetItem* Item = CustomColumnsGrid->item(Row, Col);
        const String V = Item ? Item->text() : String();
        // Empty optional values are left out of the text, while a mandatory column is written even
        // when empty.
        if (V.isEmpty() && !C->CustomColumns[size_t(Col)].Mandatory)
            continue;
        S.Properties.emplace_back(C->CustomColumns[size_t(Col)].ColumnName, V);
    }
    return FormatPipeSpec(S);
}

// Without a diameter or class the provider is not asked. Its errors are not caught here, so the
// caller needs a handler.
String TPipeClassDialog::Articles()
{
    const String Dn = DN(), S = Spec();
    return Dn.isEmpty() || S.isEmpty() ? String() : FSupport->GetArticlesStr2(S, Dn);
}

#include "dialogs/InternalDBDialog.h"

#include "datadialogs/PasswordDialog.h"
#include "document/Drawing.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/Gui.h"
#include "foundation/gui/ListViewHelpers.h"
#include "foundation/gui/UiHelpers.h"
#include "library/DatabaseData.h"
#include "lists/ExcelIO.h"
#include "lists/gui/XPrinter.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace {

constexpr Word txCaption = 2650;
constexpr Word txUpdateAll = 2651;
constexpr Word txExport = 2652;
constexpr Word txUpdateSel = 2653;
constexpr Word txEditPrompt = 2654;
constexpr Word txEdit = 2655;
constexpr Word txUpdateValue = 2656;
constexpr Word txInitialValue = 2657;
constexpr Word txDelete = 2658;
constexpr Word txDeleteHint = 2659;
constexpr Word txUpdateSelMenu = 2660;
constexpr Word txUpdateAllCaption = 2680;
constexpr Word txUpdateAllGroup = 2681;
constexpr Word txUpdateChanged = 2682;
constexpr Word txUpdateReload = 2683;
constexpr Word txRows = 1637;
constexpr Word txLocked = 2735;
constexpr Word txUnlocked = 2736;
constexpr Word txSelectAll = 357;
// Appended to the hints of the changes that have no undo.
constexpr Word txNoUndo = 63550;

TFormBounds& Bounds()
{
    static TFormBounds B;
    return B;
}

QIcon RowIcon(int AImage)
{
    if (AImage == 3)
        return QApplication::style()->standardIcon(QStyle::SP_ArrowRight);
    if (AImage == 4)
        return QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton);
    return QIcon();
}

void SetImage(QTreeWidgetItem* AItem, int AColumn, int AImage)
{
    AItem->setData(AColumn, InternalDBImageRole, AImage);
    AItem->setIcon(AColumn, RowIcon(AImage));
}

String WithNoUndo(Word ATextNo)
{
    return GetLanguageText(ATextNo) + QStringLiteral(" (") + GetLanguageText(txNoUndo) + u')';
}

// The two ways of a full update; 0 cancelled, 1 the changed fields, 2 everything reloaded.
int AskUpdateAll(QWidget* AOwner)
{
    QDialog Form(AOwner);
    Form.setObjectName(QStringLiteral("TRadioSelectDialog"));
    Form.setWindowTitle(GetLanguageText(txUpdateAllCaption));
    auto* Column = new QVBoxLayout(&Form);
    auto* Group = new QGroupBox(GetLanguageText(txUpdateAllGroup), &Form);
    auto* GroupColumn = new QVBoxLayout(Group);
    auto* First = new QRadioButton(GetLanguageText(txUpdateChanged), Group);
    auto* Second = new QRadioButton(GetLanguageText(txUpdateReload), Group);
    First->setObjectName(QStringLiteral("Choice1"));
    Second->setObjectName(QStringLiteral("Choice2"));
    First->setChecked(true);
    GroupColumn->addWidget(First);
    GroupColumn->addWidget(Second);
    Column->addWidget(Group);
    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &Form);
    Buttons->button(QDialogButtonBox::Ok)->setText(GetLanguageText(119));
    Buttons->button(QDialogButtonBox::Cancel)->setText(GetLanguageText(56));
    QObject::connect(Buttons, &QDialogButtonBox::accepted, &Form, &QDialog::accept);
    QObject::connect(Buttons, &QDialogButtonBox::rejected, &Form, &QDialog::reject);
    Column->addWidget(Buttons);
    if (!RunForm(&Form, Form.objectName()))
        return 0;
    return Second->isChecked() ? 2 : 1;
}

} // namespace

TInternalDBDialog::TInternalDBDialog(TDrawing* ADrawing, QWidget* AOwner)
    : TMrlDialog(AOwner), FDrawing(ADrawing)
{
    setObjectName(QStringLiteral("InternalDBDialog"));
    SetCaptionText(txCaption);
    setSizeGripEnabled(true);
    resize(720, 460);
    auto* Column = new QVBoxLayout(this);
    Column->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = new QToolBar(this);
    const auto Tool = [this](QStyle::StandardPixmap AIcon, const String& AHint) {
        QAction* A = ToolBar1->addAction(style()->standardIcon(AIcon), AHint);
        A->setToolTip(AHint);
        return A;
    };
    UpdateToolBtn = Tool(QStyle::SP_BrowserReload, WithNoUndo(txUpdateAll));
    ToolBar1->addSeparator();
    UpdateSelToolBtn = Tool(QStyle::SP_ArrowDown, WithNoUndo(txUpdateSel));
    ToolBar1->addSeparator();
    DeleteToolBtn = Tool(QStyle::SP_TrashIcon, String());
    ToolBar1->addSeparator();
    ExportToolBtn = Tool(QStyle::SP_DialogSaveButton, GetLanguageText(txExport));
    if (Gui()) {
        Gui()->ThemeToolBar(ToolBar1);
        Gui()->UpdateToolBarTheme(ToolBar1, true);
    }
    Column->addWidget(ToolBar1);

    ListView = new QTreeWidget(this);
    ListView->setRootIsDecorated(false);
    ListView->setUniformRowHeights(true);
    ListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView->setAllColumnsShowFocus(true);
    ListView->setContextMenuPolicy(Qt::NoContextMenu);
    ListView->setMouseTracking(true);
    ListView->header()->setSectionsClickable(true);
    ListView->header()->setStretchLastSection(false);
    ListView->viewport()->installEventFilter(this);
    Column->addWidget(ListView, 1);

    auto* Status = new QWidget(this);
    auto* StatusRow = new QHBoxLayout(Status);
    StatusRow->setContentsMargins(4, 1, 4, 1);
    const int Widths[] = {90, 80, 50};
    for (int I = 0; I < 3; ++I) {
        StatusPanels[I] = new QLabel(Status);
        StatusPanels[I]->setFrameShape(QFrame::StyledPanel);
        if (I < 2)
            StatusPanels[I]->setMinimumWidth(Widths[I]);
        StatusRow->addWidget(StatusPanels[I], I == 2 ? 1 : 0);
    }
    Column->addWidget(Status);

    PopupMenu = new QMenu(this);
    PopupEdit = PopupMenu->addAction(WithNoUndo(txEdit));
    PopupUpdateVal = PopupMenu->addAction(WithNoUndo(txUpdateValue));
    PopupInitialVal = PopupMenu->addAction(WithNoUndo(txInitialValue));
    PopupMenu->addSeparator();
    PopupUpdateAll = PopupMenu->addAction(WithNoUndo(txUpdateAll));
    PopupUpdateSel = PopupMenu->addAction(String());
    PopupMenu->addSeparator();
    PopupDelete = PopupMenu->addAction(String());
    PopupMenu->addSeparator();
    PopupSelectAll = PopupMenu->addAction(GetLanguageText(txSelectAll));
    for (QAction* A : PopupMenu->actions())
        A->setToolTip(A->text());
    PopupMenu->setToolTipsVisible(true);

    connect(UpdateToolBtn, &QAction::triggered, this, [this] { UpdateBtnClick(); });
    connect(PopupUpdateAll, &QAction::triggered, this, [this] { UpdateBtnClick(); });
    connect(UpdateSelToolBtn, &QAction::triggered, this, [this] { UpdateSelBtnClick(); });
    connect(PopupUpdateSel, &QAction::triggered, this, [this] { UpdateSelBtnClick(); });
    connect(DeleteToolBtn, &QAction::triggered, this, [this] { PopupDeleteClick(); });
    connect(PopupDelete, &QAction::triggered, this, [this] { PopupDeleteClick(); });
    connect(ExportToolBtn, &QAction::triggered, this, [this] { ExportBtnClick(); });
    connect(PopupEdit, &QAction::triggered, this, [this] { PopupEditClick(); });
    connect(PopupUpdateVal, &QAction::triggered, this, [this] { PopupUpdateValClick(); });
    connect(PopupInitialVal, &QAction::triggered, this, [this] { PopupInitialValClick(); });
    connect(PopupSelectAll, &QAction::triggered, this, [this] { PopupSelectAllClick(); });
    connect(ListView, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(ListView->header(), &QHeaderView::sectionClicked, this,
            [this](int AColumn) { HeaderClick(AColumn); });
    connect(ListView, &QTreeWidget::itemEntered, this, [this](QTreeWidgetItem* AItem, int AColumn) {
        StatusPanels[2]->setText(CellHint(AItem, AColumn));
    });
    LoadFormBounds(this, Bounds(), objectName());
    UpdateButtons();
}

TInternalDBDialog::~TInternalDBDialog()
{
    SaveFormBounds(this, Bounds(), objectName());
}

TDatabaseData* TInternalDBDialog::Data() const
{
    return FDrawing ? dynamic_cast<TDatabaseData*>(FDrawing->DatabaseData()) : nullptr;
}

void TInternalDBDialog::FillList()
{
    ListView->setEnabled(false);
    ListView->clear();
    TDatabaseData* Db = Data();
    QStringList Captions;
    std::vector<QStringList> Columns;
    for (int C = 0; Db && C < Db->ColumnCount(); ++C) {
        if (Db->IsInternalField(C))
            continue;
        Captions << Db->GetColumnName(C);
        Columns.emplace_back();
        Db->GetColumnData(C, Columns.back());
    }
    ListView->setColumnCount(int(Captions.size()));
    ListView->setHeaderLabels(Captions);
    const int Rows = Columns.empty() ? 0 : int(Columns.front().size());
    // Rows sorted by caption first, so the view never sorts while it fills.
    std::vector<int> Order(std::size_t(Rows), 0);
    std::iota(Order.begin(), Order.end(), 0);
    if (!Columns.empty())
        std::stable_sort(Order.begin(), Order.end(), [&Columns](int A, int B) {
            return NaturalCompare(Columns.front()[A], Columns.front()[B]) < 0;
        });
    QList<QTreeWidgetItem*> Items;
    Items.reserve(Rows);
    for (int R : Order) {
        QStringList Texts;
        Texts.reserve(int(Columns.size()));
        for (const QStringList& Values : Columns)
            Texts << (R < Values.size() ? Values[R] : String());
        Items << new QTreeWidgetItem(Texts);
    }
    ListView->addTopLevelItems(Items);
    // Text widths measured once per distinct text: columns repeat their values a lot.
    const QFontMetrics Metrics(ListView->font());
    QHash<String, int> Widths;
    const auto Width = [&](const String& AText) {
        auto It = Widths.find(AText);
        if (It == Widths.end())
            It = Widths.insert(AText, Metrics.horizontalAdvance(AText));
        return *It;
    };
    for (int C = 0; C < int(Columns.size()); ++C) {
        int W = Captions[C].isEmpty() ? 50 : Width(Captions[C]) + 16;
        for (const String& V : Columns[std::size_t(C)])
            W = std::max(W, Width(V) + 32);
        ListView->setColumnWidth(C, W);
    }
    ColumnToSort = 0;
    SortInc = true;
    SetListViewSortMark(ListView, 0, 1);
    StatusPanels[0]->setText(
        Format(QStringLiteral("%s: %d"), {GetLanguageText(txRows), Integer(Items.size())}));
    StatusPanels[1]->setText(
        GetLanguageText(FDrawing && FDrawing->LockProjectDb() ? txLocked : txUnlocked));
    ListView->setEnabled(true);
    ExportToolBtn->setEnabled(ListView->topLevelItemCount() > 0);
    UpdateButtons();
}

QList<QTreeWidgetItem*> TInternalDBDialog::SelectedInListOrder() const
{
    QList<QTreeWidgetItem*> Result;
    for (int I = 0; I < ListView->topLevelItemCount(); ++I)
        if (QTreeWidgetItem* Item = ListView->topLevelItem(I); Item->isSelected())
            Result << Item;
    return Result;
}

QTreeWidgetItem* TInternalDBDialog::SingleSelected() const
{
    const QList<QTreeWidgetItem*> S = ListView->selectedItems();
    return S.size() == 1 ? S.front() : nullptr;
}

void TInternalDBDialog::UpdateButtons()
{
    const int Count = int(ListView->selectedItems().size());
    UpdateSelToolBtn->setEnabled(Count > 0);
    DeleteToolBtn->setEnabled(Count > 0);
    const String DeleteHint = Format(GetLanguageText(txDeleteHint), {Integer(Count)}) +
                              QStringLiteral(" (") + GetLanguageText(txNoUndo) + u')';
    DeleteToolBtn->setToolTip(DeleteHint);
    DeleteToolBtn->setText(DeleteHint);
    PopupDelete->setText(DeleteHint);
    PopupDelete->setToolTip(DeleteHint);
    PopupUpdateSel->setText(Format(GetLanguageText(txUpdateSelMenu), {Integer(Count)}));
    PopupUpdateSel->setToolTip(PopupUpdateSel->text() + QStringLiteral(" (") +
                               GetLanguageText(txNoUndo) + u')');
}

bool TInternalDBDialog::PrepareMenu(QTreeWidgetItem* AItem, int AColumn)
{
    UpdateButtons();
    MenuTag = -1;
    if (!AItem || ListView->columnCount() == 0 || AColumn < 0)
        return false;
    ListView->clearSelection();
    AItem->setSelected(true);
    ListView->setCurrentItem(AItem, AColumn, QItemSelectionModel::NoUpdate);
    PopupInitialVal->setVisible(AColumn > 0 &&
                                AItem->data(AColumn, InternalDBOldValueRole).isValid());
    MenuTag = AColumn;
    const bool One = SingleSelected() != nullptr;
    PopupEdit->setEnabled(One);
    PopupUpdateVal->setEnabled(One);
    return true;
}

bool TInternalDBDialog::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AObject == ListView->viewport() && AEvent->type() == QEvent::MouseButtonPress) {
        auto* Mouse = static_cast<QMouseEvent*>(AEvent);
        if (Mouse->button() == Qt::RightButton) {
            const QPoint At = Mouse->position().toPoint();
            if (PrepareMenu(ListView->itemAt(At), ListView->header()->logicalIndexAt(At.x())))
                PopupMenu->popup(ListView->viewport()->mapToGlobal(At));
            return true;
        }
        UpdateButtons();
        MenuTag = -1;
    }
    if (AObject == ListView->viewport() && AEvent->type() == QEvent::Leave)
        StatusPanels[2]->clear();
    return TMrlDialog::eventFilter(AObject, AEvent);
}

void TInternalDBDialog::keyPressEvent(QKeyEvent* AEvent)
{
    if (AEvent->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    TMrlDialog::keyPressEvent(AEvent);
}

String TInternalDBDialog::CellHint(QTreeWidgetItem* AItem, int AColumn) const
{
    if (!AItem || AColumn < 1)
        return String();
    const QVariant Old = AItem->data(AColumn, InternalDBOldValueRole);
    if (Old.isValid())
        return Format(QStringLiteral("%s <%s>"), {AItem->text(AColumn), Old.toString()});
    return AItem->text(AColumn);
}

void TInternalDBDialog::HeaderClick(int AColumn)
{
    SortListViewByColumn(ListView, AColumn, ColumnToSort, SortInc);
}

void TInternalDBDialog::MarkChanged()
{
    if (FDrawing)
        FDrawing->SetSaved(false);
}

void TInternalDBDialog::SetRowImage(QTreeWidgetItem* AItem, int AImage)
{
    SetImage(AItem, 0, AImage);
}

void TInternalDBDialog::ChangeCell(QTreeWidgetItem* AItem, int AColumn, const String& AValue,
                                   bool AReplace)
{
    if (AReplace || !AItem->data(AColumn, InternalDBOldValueRole).isValid())
        AItem->setData(AColumn, InternalDBOldValueRole, AItem->text(AColumn));
    AItem->setText(AColumn, AValue);
    SetImage(AItem, AColumn, 3);
    SetRowImage(AItem, 4);
}

String TInternalDBDialog::AltArticleOf(QTreeWidgetItem* AItem) const
{
    const TDatabaseData* Db = Data();
    const String Field = Db ? Db->GetAssignedField(dfAltArt) : String();
    if (IsBlank(Field))
        return String();
    for (int C = 0; C < ListView->columnCount(); ++C)
        if (ListView->headerItem()->text(C).compare(Field, Qt::CaseInsensitive) == 0)
            return AItem->text(C);
    return String();
}

void TInternalDBDialog::PopupEditClick()
{
    QTreeWidgetItem* Item = SingleSelected();
    TDatabaseData* Db = Data();
    if (!Item || MenuTag <= 0 || !Db)
        return;
    TTextInputDialogArgs Args;
    Args.Caption = ListView->headerItem()->text(MenuTag);
    Args.Prompt = GetLanguageText(txEditPrompt);
    Args.Value = Item->text(MenuTag);
    Args.SelectAll = true;
    if (!ShowTextInputDialog(Args))
        return;
    const String AltArticle = AltArticleOf(Item);
    const String Value = Args.Value.trimmed();
    if (Value == Item->text(MenuTag))
        return;
    ChangeCell(Item, MenuTag, Value, false);
    Db->UpdateValue(Item->text(0), AltArticle, Value, ListView->headerItem()->text(MenuTag));
    MarkChanged();
}

void TInternalDBDialog::PopupUpdateValClick()
{
    QTreeWidgetItem* Item = SingleSelected();
    if (!Item || MenuTag <= 0 || !FDrawing)
        return;
    String Value;
    if (FDrawing->UpdateDataBaseField(Item->text(0), ListView->headerItem()->text(MenuTag), Value) <
            0 ||
        Value == Item->text(MenuTag))
        return;
    ChangeCell(Item, MenuTag, Value, false);
    MarkChanged();
}

void TInternalDBDialog::PopupInitialValClick()
{
    QTreeWidgetItem* Item = SingleSelected();
    TDatabaseData* Db = Data();
    if (!Item || MenuTag <= 0 || !Db)
        return;
    const QVariant Old = Item->data(MenuTag, InternalDBOldValueRole);
    if (!Old.isValid())
        return;
    const String Current = Item->text(MenuTag);
    Item->setText(MenuTag, Old.toString());
    Item->setData(MenuTag, InternalDBOldValueRole, Current);
    // The row of the article and its alternative article, so list and table stay in step.
    Db->UpdateValue(Item->text(0), AltArticleOf(Item), Item->text(MenuTag),
                    ListView->headerItem()->text(MenuTag));
    MarkChanged();
}

void TInternalDBDialog::UpdateSelBtnClick()
{
    TDatabaseData* Db = Data();
    if (!FDrawing || !Db)
        return;
    for (QTreeWidgetItem* Item : SelectedInListOrder()) {
        const int Row = FDrawing->UpdateDataBaseRow(Item->text(0));
        if (Row < 0)
            continue;
        for (int C = 0; C < ListView->columnCount(); ++C) {
            const String Value = Db->GetIndexRowValue(Row, ListView->headerItem()->text(C));
            if (Value == Item->text(C))
                continue;
            if (C == 0) {
                Item->setText(0, Value);
                SetRowImage(Item, 3);
            } else
                ChangeCell(Item, C, Value, true);
            MarkChanged();
        }
    }
}

void TInternalDBDialog::UpdateBtnClick()
{
    const int Choice = AskUpdateAll(this);
    if (Choice == 0 || !FDrawing)
        return;
    THourglass Wait;
    ListView->hide();
    try {
        FDrawing->UpdateDataBasedata(true, Choice == 2);
    } catch (const Exception& E) {
        ErrorMessageBox(E.Message());
    }
    // Shown again also after a failed update.
    FillList();
    ListView->show();
    MarkChanged();
}

void TInternalDBDialog::PopupDeleteClick()
{
    const QList<QTreeWidgetItem*> Selected = SelectedInListOrder();
    if (Selected.isEmpty() || !FDrawing)
        return;
    for (QTreeWidgetItem* Item : Selected)
        FDrawing->DeleteDataBaseRow(Item->text(0));
    qDeleteAll(Selected);
    MarkChanged();
    ExportToolBtn->setEnabled(ListView->topLevelItemCount() > 0);
    UpdateButtons();
}

void TInternalDBDialog::PopupSelectAllClick()
{
    ListView->selectAll();
}

void TInternalDBDialog::ExportBtnClick()
{
    if (FDrawing && FDrawing->WithSavePassWord() && !FDrawing->PassWordKnown &&
        !AskProjectPasswordForCopy(FDrawing->SavePassWord(), FDrawing->PassWordKnown))
        return;
    QFileDialog Dialog(this, GetLanguageText(txExport));
    Dialog.setObjectName(QStringLiteral("TSaveDialog"));
    Dialog.setOption(QFileDialog::DontUseNativeDialog);
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    Dialog.setFileMode(QFileDialog::AnyFile);
    Dialog.setDefaultSuffix(QStringLiteral("TXT"));
    // The workbook writer makes the Open XML form, so it is always offered.
    QStringList Filters;
    for (Word F : {Word(1945), Word(1946), Word(1947), Word(2773)})
        Filters << GetLanguageText(F);
    Dialog.setNameFilters(Filters);
    Dialog.selectFile(QStringLiteral("*.XLS"));
    if (!RunForm(&Dialog, Dialog.objectName()) || Dialog.selectedFiles().isEmpty())
        return;
    THourglass Wait;
    SaveListViewToFile(ListView, Dialog.selectedFiles().front());
}

void ShowInternalDBDialog(TDrawing* ADrawing)
{
    {
        TInternalDBDialog Form(ADrawing);
        if (Defs() && Defs()->FlatButtons())
            for (QAction* A : Form.ToolBar1->actions())
                if (QWidget* W = Form.ToolBar1->widgetForAction(A))
                    W->setProperty("flat", true);
        Form.FillList();
        Form.ListView->setFocus();
        RunForm(&Form, QStringLiteral("TInternalDBDialog"));
    }
    ProcessMessagesGuarded();
}

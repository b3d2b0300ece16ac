// The designation manager: form, views, selection, used pages, format settings and geometry.

#include "designationdialogs/RefIDManager.h"

#include "designationdialogs/RefIDListFiles.h"

#include "datadialogs/SignalIDFrame.h"
#include "designations/ProjectCallbacks.h"
#include "designations/RefIDSettings.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/RefIDDialogs.h"
#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/IniHelpers.h"
#include "foundation/Language.h"
#include "foundation/TextUtils.h"
#include "foundation/Units.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/ListViewHelpers.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uikit/DialogBase.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_map>

namespace {

// Not owned. The constructor sets it, and the destructor clears it when it still names the dialog
// being destroyed, so no pointer to a dead dialog is handed out by CurrentRefIdDialog().
TRefIdDialog* GCurrent = nullptr;
// Outlives the dialog: Finish stores the heights of the shown, open panels and the next
// constructor applies those above 0. Zero means that no height has been kept yet.
TAspectArray<int> GPanelHeights{};
TFormBounds GBounds;

constexpr int RefRole = Qt::UserRole;
constexpr int UsedRole = Qt::UserRole + 1;
constexpr int ListMinWidth = 150;
constexpr int BoxMinWidth = 100;

// Gives back the pointer that SetRef stored as a number in the item. The result is null for a
// missing item, for the tree's root and for the list's none row. The items do not own the
// designation and nothing here tells whether it still exists, so the views have to be refilled
// after designations are freed.
TReferenceID* RefOf(const QTreeWidgetItem* AItem)
{
    return AItem ? reinterpret_cast<TReferenceID*>(AItem->data(0, RefRole).value<quintptr>())
                 : nullptr;
}

void SetRef(QTreeWidgetItem* AItem, TReferenceID* ARefID)
{
    AItem->setData(0, RefRole, QVariant::fromValue(quintptr(ARefID)));
}

// The order text that GetTotalRefName gets for the window title and for the page lines. An empty
// setting gives "FLN".
String CurrentDisplayOrder()
{
    const String& F = NameListFormat();
    return F.isEmpty() ? QStringLiteral("FLN") : F;
}

// These tables are indexed by the aspect's value, so each has to keep the order function,
// location, product. The names of the lists and used boxes are also part of the ini keys in
// SaveGeometry and RestoreGeometry; renaming one loses the widths users have saved.
const char* const PanelNames[] = {"FuncPanel", "LocPanel", "ProdPanel"};
const char* const ListNames[] = {"FuncListView", "LocListView", "ProdListView"};
const char* const TreeNames[] = {"FuncTreeView", "LocTreeView", "ProdTreeView"};
const char* const BoxNames[] = {"FuncUsedBox", "LocUsedBox", "ProdUsedBox"};
const char* const LabelNames[] = {"FuncActLbl", "LocActLbl", "ProdActLabel"};
const Word AspectTexts[] = {1378, 1379, 4523};
const Word ExportTexts[] = {2532, 2533, 4540};
const Word Export2Texts[] = {2538, 2539, 4541};
const Word Import2Texts[] = {4738, 4739, 4740};
const Word PanelTexts[] = {4543, 4544, 4545};

// The description after the node text at the first of 200, 250, 300 ... right of it, and the
// used mark at the left.
class TNodeDelegate : public QStyledItemDelegate {
public:
    TNodeDelegate(TRefIdDialog* ADialog, TAspectKind AAspect, QObject* AParent)
        : QStyledItemDelegate(AParent), FDialog(ADialog), FAspect(AAspect)
    {}
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
               const QModelIndex& AIndex) const override
    {
        QStyleOptionViewItem Option = AOption;
        initStyleOption(&Option, AIndex);
        const bool Selected = Option.state & QStyle::State_Selected;
        auto* Tree = qobject_cast<const QTreeWidget*>(Option.widget);
        // While a designation is being picked the frame stays visible without focus, because the
        // selection is the answer the caller gets. In setup mode it shows in the focused tree
        // alone, so three trees do not each display a frame.
        if (Selected && (!FDialog->SetupOnly() || (Tree && Tree->hasFocus()))) {
            APainter->save();
            APainter->setPen(QColor(0xDA, 0xDA, 0xDA));
            APainter->setBrush(QColor(0xF5, 0xF5, 0xF5));
            APainter->drawRoundedRect(Option.rect.adjusted(0, 0, -1, -1), 2, 2);
            APainter->restore();
        }
        // With this state left in, the base class would paint the style's own highlight over the
        // frame just drawn and use the highlighted text colour.
        Option.state &= ~QStyle::State_Selected;
        QStyledItemDelegate::paint(APainter, Option, AIndex);
        const QTreeWidgetItem* Node = Tree ? Tree->itemFromIndex(AIndex) : nullptr;
        if (!Node)
            return;
        String Second;
        // The root stands for the whole project and carries no designation, so it gets a fixed
        // text for the mode with the aspect's name in brackets.
        if (!Node->parent()) {
            Second = GetLanguageText(FDialog->SetupOnly() ? 2389 : 2388) + QStringLiteral("  (") +
                     FDialog->Controls(FAspect).StrAspect + u')';
        } else if (const TReferenceID* R = RefOf(Node)) {
            Second = R->Discription();
        }
        if (Second.isEmpty())
            return;
        const int TextRight =
            Option.rect.left() + Option.fontMetrics.horizontalAdvance(Node->text(0)) + 8;
        // With TextRight at 230 the description starts at 250. At exactly 200 the <= moves it to
        // 250 too, and up to 199 it stays at 200. As the steps are measured from the view's edge
        // and not from the node, descriptions line up across levels of different depth.
        int X = 200;
        while (X <= TextRight)
            X += 50;
        APainter->save();
        APainter->setPen(Option.palette.color(QPalette::Text));
        APainter->drawText(QRect(X, Option.rect.top(), 4000, Option.rect.height()),
                           Qt::AlignVCenter | Qt::AlignLeft, Second);
        APainter->restore();
    }

private:
    TRefIdDialog* FDialog;
    TAspectKind FAspect;
};

// A change of state in the tree raises itemExpanded or itemCollapsed, so through
// NodeExpandedChanged it is also written to the designations and survives the next refill.
void SetSubtreeExpanded(QTreeWidgetItem* ANode, bool AExpanded)
{
    ANode->setExpanded(AExpanded);
    for (int K = 0; K < ANode->childCount(); ++K)
        SetSubtreeExpanded(ANode->child(K), AExpanded);
}

// Widths are read and written only when the form-position file exists.
String ExistingFormsIni()
{
    const String File = FormsIniFileName();
    return !File.isEmpty() && QFileInfo::exists(File) ? File : String();
}

QIcon UsedIcon()
{
    // Built at the first call, because a QPixmap needs the running GUI application; a
    // namespace-level object would be constructed too early. Later calls share the same icon.
    static const QIcon Icon = [] {
        QPixmap P(12, 12);
        P.fill(Qt::transparent);
        QPainter Painter(&P);
        Painter.setRenderHint(QPainter::Antialiasing);
        Painter.setBrush(QColor(0x20, 0x80, 0x20));
        Painter.setPen(Qt::NoPen);
        Painter.drawEllipse(2, 2, 8, 8);
        return QIcon(P);
    }();
    return Icon;
}

} // namespace

TRefIdDialog* CurrentRefIdDialog()
{
    return GCurrent;
}

int RememberedPanelHeight(TAspectKind AAspect)
{
    return GPanelHeights[std::size_t(AAspect)];
}

// ADrawing must not be null and must have a designation store, which RunManager checks beforehand.
// The order of the steps matters: BuildForm reads the Aspect of each control set, SetCaptions
// needs the finished widgets, ApplyMode replaces a text that SetCaptions has set, and
// RefreshAspectViews asks the two view buttons which kind of view to fill.
TRefIdDialog::TRefIdDialog(TDocWindow* ADocWindow, TDrawing* ADrawing, TObjectRefID* AInRefID,
                           bool ASetupOnly, QWidget* AParent)
    : QDialog(AParent ? AParent : QApplication::activeWindow()), FDocWindow(ADocWindow),
      FDrawing(ADrawing), FRefIDs(ADrawing->ReferenceIDs()), FInRefID(AInRefID),
      FSetupOnly(ASetupOnly)
{
    setObjectName(QStringLiteral("RefIdDialog"));
    setSizeGripEnabled(true);
    GCurrent = this;
    for (TAspectKind A : TAspect::AllAspectKinds()) {
        TAspectControls& C = Controls(A);
        const auto I = std::size_t(A);
        C.Aspect = A;
        C.PreText = String(RefIDAspectPreText(A));
        C.IDS_AspectConst = AspectTexts[I];
        C.StrAspect = GetLanguageTextNoHotkey(C.IDS_AspectConst);
        C.IDS_RefIdExportAspectConst = ExportTexts[I];
        C.IDS_RefIdExportAspectConst2 = Export2Texts[I];
        C.IDS_RefIdImportAspectConst2 = Import2Texts[I];
    }
    BuildForm();
    SetCaptions();
    for (TAspectKind A : TAspect::AllAspectKinds())
        if (const int H = GPanelHeights[std::size_t(A)]; H > 0)
            Controls(A).Panel->resize(Controls(A).Panel->width(), H);
    ApplyMode();
    // The import into the active aspect is offered where importing is.
    ActionImportItem->setVisible(FSetupOnly);
    const bool Tree = Defs() && Defs()->GetBool(kk_RefIDsTreeView);
    TreeViewToolBtn->setChecked(Tree);
    ListViewToolBtn->setChecked(!Tree);
    RefreshAspectViews();
    // RefreshAspectViews may have hidden panels of aspects without designations, so the first one
    // still shown becomes active instead of a fixed aspect.
    for (TAspectKind A : TAspect::AllAspectKinds())
        if (PanelShown(A)) {
            SetActiveView(A);
            break;
        }
    LayoutAspectPanels();
    UpdateCaption();
    RestoreGeometry();
}

// The child widgets still exist at this point, as QDialog's base destructor deletes them
// afterwards. Column and box widths can therefore still be read.
TRefIdDialog::~TRefIdDialog()
{
    SaveGeometry();
    if (GCurrent == this)
        GCurrent = nullptr;
}

// ---- building

void TRefIdDialog::BuildForm()
{
    // Creates and connects the widgets. Most actions start with an empty text here, which
    // SetCaptions fills in later, and the dialog as parent takes care of deleting them.
    auto* Main = new QVBoxLayout(this);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ImportData = ToolBar1->addAction(QString());
    ImportData->setObjectName(QStringLiteral("ImportData"));
    ExportData = ToolBar1->addAction(QString());
    ExportData->setObjectName(QStringLiteral("ExportData"));
    ToolBar1->addSeparator();
    TreeViewToolBtn = ToolBar1->addAction(QStringLiteral("Tree"));
    TreeViewToolBtn->setObjectName(QStringLiteral("TreeViewToolBtn"));
    ListViewToolBtn = ToolBar1->addAction(QStringLiteral("List"));
    ListViewToolBtn->setObjectName(QStringLiteral("ListViewToolBtn"));
    for (QAction* A : {TreeViewToolBtn, ListViewToolBtn})
        A->setCheckable(true);
    ToolButtonAspects = new QToolButton(ToolBar1);
    ToolButtonAspects->setObjectName(QStringLiteral("ToolButtonAspects"));
    DropDownAspects = new QMenu(ToolButtonAspects);
    DropDownAspects->setObjectName(QStringLiteral("DropDownAspects"));
    for (TAspectKind A : TAspect::AllAspectKinds()) {
        QAction* Item = DropDownAspects->addAction(QString());
        Item->setCheckable(true);
        // The aspect is captured by value, since the loop variable is gone by the time the user
        // clicks.
        connect(Item, &QAction::triggered, this,
                [this, A](bool AChecked) { DropDownAspectsClick(A, AChecked); });
        DropDownItems[std::size_t(A)] = Item;
    }
    connect(DropDownAspects, &QMenu::aboutToShow, this, &TRefIdDialog::DropDownAspectsPopup);
    ToolButtonAspects->setMenu(DropDownAspects);
    ToolButtonAspects->setPopupMode(QToolButton::InstantPopup);
    ToolBar1->addWidget(ToolButtonAspects);
    DeleteUnusedReferences = ToolBar1->addAction(QString());
    DeleteUnusedReferences->setObjectName(QStringLiteral("DeleteUnusedReferences"));
    ActionSettings = ToolBar1->addAction(QString());
    ActionSettings->setObjectName(QStringLiteral("ActionSettings"));
    Main->addWidget(ToolBar1);

    const auto MakeAction = [this](const char* AName) {
        auto* A = new QAction(this);
        A->setObjectName(QString::fromLatin1(AName));
        return A;
    };
    ActionAddItem = MakeAction("ActionAddItem");
    ActionAddTopLevelItem = MakeAction("ActionAddTopLevelItem");
    ActionEditItem = MakeAction("ActionEditItem");
    ActionDeleteItem = MakeAction("ActionDeleteItem");
    ActionImportItem = MakeAction("ActionImportItem");
    ActionExportItem = MakeAction("ActionExportItem");
    ActionEditCutItem = MakeAction("ActionEditCutItem");
    ActionEditCopyItem = MakeAction("ActionEditCopyItem");
    ActionEditPasteItem = MakeAction("ActionEditPasteItem");
    ActionDelUnused = MakeAction("ActionDelUnused");
    // A second name for the toolbar's action, not a second action: the connection and any enabling
    // made through one name hold for the other.
    ActionDelAllUnused = DeleteUnusedReferences;
    ActionShowItem = MakeAction("ActionShowItem");
    ActionExpand = MakeAction("ActionExpand");
    ActionCollapse = MakeAction("ActionCollapse");
    // Not placed in a layout yet. There is one such toolbar for the three panels, and
    // SetActiveView moves it into the caption row of the active one.
    ToolBarAspect = new QToolBar(this);
    ToolBarAspect->setObjectName(QStringLiteral("ToolBarAspect"));
    for (QAction* A :
         {ActionAddItem, ActionDeleteItem, ActionEditItem, ActionImportItem, ActionExportItem})
        ToolBarAspect->addAction(A);

    EditPopUp = new QMenu(this);
    EditPopUp->setObjectName(QStringLiteral("EditPopUp"));
    EditPopUp->addAction(ActionAddItem);
    EditPopUp->addAction(ActionAddTopLevelItem);
    PopupEdit = EditPopUp->addAction(QString());
    PopupDelete = EditPopUp->addAction(QString());
    PopupShow = EditPopUp->addAction(QString());
    EditPopUp->addSeparator();
    PopupCut = EditPopUp->addAction(QString());
    PopupCopy = EditPopUp->addAction(QString());
    PopupPaste = EditPopUp->addAction(QString());
    EditPopUp->addAction(ActionExpand);
    EditPopUp->addAction(ActionCollapse);
    EditPopUp->addSeparator();
    PopupDelUnused = EditPopUp->addAction(QString());
    EditPopUp->addSeparator();
    PopupExportAll = EditPopUp->addAction(QString());
    PopupExport = EditPopUp->addAction(QString());
    PopupImport = EditPopUp->addAction(QString());
    UsedPopup = new QMenu(this);
    PopupGoto = UsedPopup->addAction(QString());
    PopupShowList = UsedPopup->addAction(QString());

    RefIdPanel = new QWidget(this);
    RefIdPanel->setObjectName(QStringLiteral("RefIdPanel"));
    auto* PanelLayout = new QVBoxLayout(RefIdPanel);
    PanelLayout->setContentsMargins(0, 0, 0, 0);
    FPanelSplitter = new QSplitter(Qt::Vertical, RefIdPanel);
    // Dragging a handle cannot squeeze a panel down to nothing, so panels disappear through
    // ShowPanel alone and PanelShown stays right.
    FPanelSplitter->setChildrenCollapsible(false);
    PanelLayout->addWidget(FPanelSplitter);
    for (TAspectKind A : TAspect::AllAspectKinds())
        FPanelSplitter->addWidget(BuildAspectPanel(Controls(A)));
    Main->addWidget(RefIdPanel, 1);

    auto* Bottom = new QHBoxLayout;
    AlwaysShowUsedPages = new QCheckBox(this);
    AlwaysShowUsedPages->setObjectName(QStringLiteral("AlwaysShowUsedPages"));
    Bottom->addWidget(AlwaysShowUsedPages);
    Bottom->addStretch();
    BtnSetup = new QPushButton(this);
    BtnSetup->setVisible(false);
    RefIdOk = new QPushButton(this);
    RefIdOk->setObjectName(QStringLiteral("RefIdOk"));
    RefIdOk->setDefault(true);
    RefIdCancel = new QPushButton(this);
    RefIdCancel->setObjectName(QStringLiteral("RefIdCancel"));
    Bottom->addWidget(RefIdOk);
    Bottom->addWidget(RefIdCancel);
    Main->addLayout(Bottom);
    resize(720, 620);

    connect(RefIdOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(RefIdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The signal triggered comes from the user and not from setChecked, so SwitchView can set both
    // buttons without starting itself again.
    connect(TreeViewToolBtn, &QAction::triggered, this, [this] { SwitchView(true); });
    connect(ListViewToolBtn, &QAction::triggered, this, [this] { SwitchView(false); });
    connect(ActionSettings, &QAction::triggered, this, &TRefIdDialog::ActionSettingsExecute);
    for (QAction* A : {ExportData, PopupExportAll})
        connect(A, &QAction::triggered, this, [this] { ExportAllRefIDs(this, *FRefIDs); });
    for (QAction* A : {ActionExportItem, PopupExport})
        connect(A, &QAction::triggered, this,
                [this] { ExportAspectRefIDs(this, *FRefIDs, ActiveAspect()); });
    for (QAction* A : {ImportData, PopupImport})
        connect(A, &QAction::triggered, this, [this] { ImportDesignations(std::nullopt); });
    connect(ActionImportItem, &QAction::triggered, this,
            [this] { ImportDesignations(ActiveAspect()); });
    connect(ActionAddItem, &QAction::triggered, this, [this] { AddDesignation(true); });
    connect(ActionAddTopLevelItem, &QAction::triggered, this, [this] { AddDesignation(false); });
    connect(ActionEditItem, &QAction::triggered, this, &TRefIdDialog::EditItem);
    connect(PopupEdit, &QAction::triggered, this, &TRefIdDialog::EditItem);
    connect(ActionDeleteItem, &QAction::triggered, this, &TRefIdDialog::DeleteItem);
    connect(PopupDelete, &QAction::triggered, this, &TRefIdDialog::DeleteItem);
    connect(ActionEditCutItem, &QAction::triggered, this, &TRefIdDialog::CutItem);
    connect(PopupCut, &QAction::triggered, this, &TRefIdDialog::CutItem);
    connect(ActionEditCopyItem, &QAction::triggered, this, &TRefIdDialog::CopyItem);
    connect(PopupCopy, &QAction::triggered, this, &TRefIdDialog::CopyItem);
    connect(ActionEditPasteItem, &QAction::triggered, this, &TRefIdDialog::PasteItem);
    connect(PopupPaste, &QAction::triggered, this, &TRefIdDialog::PasteItem);
    connect(ActionDelUnused, &QAction::triggered, this, &TRefIdDialog::DelUnused);
    connect(PopupDelUnused, &QAction::triggered, this, &TRefIdDialog::DelUnused);
    connect(ActionDelAllUnused, &QAction::triggered, this, &TRefIdDialog::DelAllUnused);
    connect(ActionShowItem, &QAction::triggered, this, [this] { ShowIfPagesUsed(true); });
    connect(PopupShow, &QAction::triggered, this, [this] { ShowIfPagesUsed(true); });
    // The two connections below each keep a copy of this lambda, because the local one ends with
    // BuildForm. It works on the active aspect's current tree node, so with the root current it
    // reaches the whole tree.
    const auto ExpandAll = [this](bool AExpand) {
        if (QTreeWidgetItem* N = Controls(ActiveAspect()).TreeView->currentItem())
            SetSubtreeExpanded(N, AExpand);
    };
    connect(ActionExpand, &QAction::triggered, this, [ExpandAll] { ExpandAll(true); });
    connect(ActionCollapse, &QAction::triggered, this, [ExpandAll] { ExpandAll(false); });
    connect(AlwaysShowUsedPages, &QCheckBox::toggled, this, [this](bool AOn) {
        ShowUsedPages = AOn;
        if (AOn)
            ShowIfPagesUsed(true);
    });
    connect(PopupGoto, &QAction::triggered, this, [this] { UsedBoxGoto(ActiveAspect()); });
    connect(PopupShowList, &QAction::triggered, this, [this] { UsedBoxShowList(ActiveAspect()); });
    // The states are worked out at each opening, as the current line changes in between. Going to
    // a page also needs a document window, and the picking entry points pass none.
    connect(UsedPopup, &QMenu::aboutToShow, this, [this] {
        QListWidget* Box = Controls(ActiveAspect()).UsedBox;
        const bool Line = Box->currentRow() >= 0;
        PopupGoto->setEnabled(FDocWindow && Line);
        PopupShowList->setEnabled(Line);
    });
}

// Expects C.Aspect to be set, since the object names and the captured aspect come from it. The
// panel is a caption row above a body: SetPanelCollapsed hides the body and leaves the caption to
// click on. Tree and list lie in the same place, and RefreshAspectViews shows one of them
// according to the mode.
QWidget* TRefIdDialog::BuildAspectPanel(TAspectControls& C)
{
    const auto I = std::size_t(C.Aspect);
    auto* Panel = new QWidget(this);
    Panel->setObjectName(QString::fromLatin1(PanelNames[I]));
    C.Panel = Panel;
    auto* Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    auto* CaptionRow = new QHBoxLayout;
    C.Caption = new QLabel(Panel);
    C.Caption->setAutoFillBackground(true);
    // A QLabel has no click signal, so eventFilter watches it: a press makes the panel active, a
    // double click closes or opens it.
    C.Caption->installEventFilter(this);
    CaptionRow->addWidget(C.Caption, 1);
    // Has to remain the first item of the panel's layout, because SetActiveView fetches item 0 and
    // casts it to a QHBoxLayout to insert the toolbar.
    Layout->addLayout(CaptionRow);
    C.Body = new QWidget(Panel);
    auto* BodyLayout = new QVBoxLayout(C.Body);
    BodyLayout->setContentsMargins(2, 2, 2, 2);
    C.ActLabel = new QLabel(C.Body);
    C.ActLabel->setObjectName(QString::fromLatin1(LabelNames[I]));
    C.ActLabel->setVisible(false);
    BodyLayout->addWidget(C.ActLabel);
    C.Splitter = new QSplitter(Qt::Horizontal, C.Body);
    auto* Views = new QWidget(C.Splitter);
    auto* ViewsLayout = new QVBoxLayout(Views);
    ViewsLayout->setContentsMargins(0, 0, 0, 0);
    C.TreeView = new QTreeWidget(Views);
    C.TreeView->setObjectName(QString::fromLatin1(TreeNames[I]));
    C.TreeView->setHeaderHidden(true);
    C.TreeView->setColumnCount(1);
    // Qt sends itemEntered only with mouse tracking on; without it the hint handler further down
    // would not run.
    C.TreeView->setMouseTracking(true);
    // setItemDelegate takes no ownership. The tree is passed as parent so that it deletes the
    // delegate.
    C.TreeView->setItemDelegate(new TNodeDelegate(this, C.Aspect, C.TreeView));
    C.ListView = new QTreeWidget(Views);
    C.ListView->setObjectName(QString::fromLatin1(ListNames[I]));
    C.ListView->setColumnCount(2);
    C.ListView->setRootIsDecorated(false);
    C.ListView->setSelectionMode(QAbstractItemView::SingleSelection);
    C.ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    C.ListView->header()->setSectionsClickable(true);
    C.ListView->header()->setSortIndicatorShown(false);
    ViewsLayout->addWidget(C.TreeView);
    ViewsLayout->addWidget(C.ListView);
    C.UsedBox = new QListWidget(C.Splitter);
    C.UsedBox->setObjectName(QString::fromLatin1(BoxNames[I]));
    C.UsedBox->setMinimumWidth(BoxMinWidth);
    C.UsedBox->setVisible(false);
    C.UsedBox->setContextMenuPolicy(Qt::CustomContextMenu);
    Views->setMinimumWidth(ListMinWidth);
    // This order makes the views index 0 and the used box index 1, which the splitter handler and
    // RestoreGeometry rely on when they read and set the sizes.
    C.Splitter->addWidget(Views);
    C.Splitter->addWidget(C.UsedBox);
    C.Splitter->setChildrenCollapsible(false);
    BodyLayout->addWidget(C.Splitter);
    Layout->addWidget(C.Body, 1);

    const TAspectKind A = C.Aspect;
    for (QTreeWidget* View : {C.TreeView, C.ListView}) {
        // Keys and focus arrive at the view, mouse presses and drops at its viewport, so
        // eventFilter has to watch both.
        View->installEventFilter(this);
        View->viewport()->installEventFilter(this);
        View->setContextMenuPolicy(Qt::CustomContextMenu);
        // In the tree the node under the pointer becomes current first, so the menu's commands act
        // on what was clicked. Item views report the position in viewport coordinates, which suits
        // both itemAt and the mapping to the screen.
        connect(View, &QWidget::customContextMenuRequested, this, [this, A, View](QPoint APos) {
            ViewFocused(A);
            if (View == Controls(A).TreeView)
                if (QTreeWidgetItem* N = View->itemAt(APos))
                    View->setCurrentItem(N);
            PrepareEditPopup(A);
            EditPopUp->popup(View->viewport()->mapToGlobal(APos));
        });
    }
    connect(C.TreeView, &QTreeWidget::currentItemChanged, this, [this, A] {
        UpdateActions();
        if (ShowUsedPages)
            ShowIfPagesUsed(true);
        (void)A;
    });
    // FillInTreeView blocks the tree's signals while it restores the stored states, so these two
    // handlers see the changes made afterwards, not the restoring itself.
    connect(C.TreeView, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* N) { NodeExpandedChanged(N, true); });
    connect(C.TreeView, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* N) { NodeExpandedChanged(N, false); });
    connect(C.TreeView, &QTreeWidget::itemEntered, this, [this, A](QTreeWidgetItem* N) {
        // The comparison avoids setting the same hint again while the pointer stays on one node.
        // RefreshAspectViews clears LastHintNode when it refills the trees, since a new node may
        // get the address of a deleted one.
        if (N == LastHintNode)
            return;
        LastHintNode = N;
        Controls(A).TreeView->setToolTip(N && N->parent() ? NodeFullText(N) : String());
    });
    // The box still lists the pages of the row just left, so it is hidden. The click, key release,
    // double click or Space that follows can fill it again for the new row.
    connect(C.ListView, &QTreeWidget::currentItemChanged, this, [this, A] {
        Controls(A).UsedBox->setVisible(false);
        UpdateActions();
    });
    // In the function list a single click leaves the used box closed; a double click, Space or the
    // menu command opens it there.
    connect(C.ListView, &QTreeWidget::itemClicked, this, [this, A] {
        if (A != asFunction && ShowUsedPages)
            ShowIfPagesUsed(true);
    });
    connect(C.ListView, &QTreeWidget::itemDoubleClicked, this, [this] { ShowIfPagesUsed(true); });
    connect(C.ListView->header(), &QHeaderView::sectionClicked, this,
            [this, A](int AColumn) { ListColumnClick(A, AColumn); });
    connect(C.UsedBox, &QListWidget::itemDoubleClicked, this, [this, A] { UsedBoxGoto(A); });
    connect(C.UsedBox, &QWidget::customContextMenuRequested, this, [this, A](QPoint APos) {
        ViewFocused(A);
        UsedPopup->popup(Controls(A).UsedBox->mapToGlobal(APos));
    });
    connect(C.Splitter, &QSplitter::splitterMoved, this, [this, A](int, int) {
        // The box keeps its minimum and leaves the list its own.
        QSplitter* S = Controls(A).Splitter;
        QList<int> Sizes = S->sizes();
        if (Sizes.size() == 2 && (Sizes[1] < BoxMinWidth || Sizes[0] < ListMinWidth)) {
            const int Total = Sizes[0] + Sizes[1];
            // In a total of 400, a box dragged to 60 goes back to 100 and the list gets 300; one
            // dragged to 320 is cut to 250, which leaves the list its 150. If the total is under
            // 250, the box keeps 100 and the list takes the rest. The std::max is needed because
            // std::clamp requires an upper bound not below the lower one.
            Sizes[1] =
                std::clamp(Sizes[1], BoxMinWidth, std::max(BoxMinWidth, Total - ListMinWidth));
            Sizes[0] = Total - Sizes[1];
            S->setSizes(Sizes);
        }
    });
    // Every aspect's list reorders by drag, as users expect of the location list.
    C.ListView->setDragEnabled(true);
    C.ListView->setAcceptDrops(true);
    // Qt is used for the dragging alone: eventFilter catches the drop and passes it to
    // ListDragDrop in place of the view's own move.
    C.ListView->setDragDropMode(QAbstractItemView::InternalMove);
    return Panel;
}

// Needs the widgets from BuildForm and the text numbers the constructor put into the control sets.
// It must run before ApplyMode, which gives the OK button another text in setup mode.
void TRefIdDialog::SetCaptions()
{
    setWindowTitle(GetLanguageText(1375));
    RefIdOk->setText(GetLanguageText(119));
    RefIdCancel->setText(GetLanguageText(56));
    ActionAddItem->setText(GetLanguageText(1030));
    ActionAddItem->setToolTip(GetLanguageText(1030));
    ActionAddTopLevelItem->setText(GetLanguageTextNoHotkey(4664));
    ActionAddTopLevelItem->setToolTip(GetLanguageText(4664));
    ActionExpand->setText(GetLanguageText(2300));
    ActionCollapse->setText(GetLanguageText(2301));
    DeleteUnusedReferences->setToolTip(GetLanguageText(2397));
    DeleteUnusedReferences->setText(GetLanguageTextNoHotkey(2397));
    ActionDelUnused->setText(GetLanguageText(2397));
    PopupDelUnused->setText(GetLanguageText(2397));
    ActionDeleteItem->setText(GetLanguageText(817));
    ActionDeleteItem->setToolTip(GetLanguageTextNoHotkey(817));
    PopupDelete->setText(GetLanguageText(817));
    ActionEditItem->setText(GetLanguageText(1402));
    ActionEditItem->setToolTip(GetLanguageTextNoHotkey(1402));
    PopupEdit->setText(GetLanguageText(1402));
    ActionEditCopyItem->setText(GetLanguageText(349));
    PopupCopy->setText(GetLanguageText(349));
    ActionEditCutItem->setText(GetLanguageText(348));
    PopupCut->setText(GetLanguageText(348));
    ActionEditPasteItem->setText(GetLanguageText(351));
    PopupPaste->setText(GetLanguageText(351));
    // Left empty because the text depends on the active aspect; SetActiveView fills it in whenever
    // that changes.
    ActionExportItem->setText(String());
    ActionExportItem->setToolTip(String());
    ActionShowItem->setText(GetLanguageText(2032));
    PopupShow->setText(GetLanguageText(2032));
    AlwaysShowUsedPages->setText(GetLanguageText(2032));
    RefIdPanel->setToolTip(GetLanguageText(2296));
    TreeViewToolBtn->setToolTip(GetLanguageText(2386));
    ListViewToolBtn->setToolTip(GetLanguageText(2387));
    PopupExportAll->setText(GetLanguageText(2529));
    ExportData->setText(GetLanguageTextNoHotkey(2529));
    ExportData->setToolTip(GetLanguageText(2529));
    PopupImport->setText(GetLanguageText(2530));
    ImportData->setText(GetLanguageTextNoHotkey(2530));
    ImportData->setToolTip(GetLanguageText(2530));
    PopupGoto->setText(GetLanguageText(1613));
    PopupShowList->setText(GetLanguageText(2531));
    BtnSetup->setText(GetLanguageText(2167) + QStringLiteral("..."));
    ActionSettings->setText(GetLanguageText(4667));
    ActionSettings->setToolTip(GetLanguageText(4668));
    ToolButtonAspects->setText(GetLanguageText(4669));
    ToolButtonAspects->setToolTip(GetLanguageText(4670));
    for (TAspectKind A : TAspect::AllAspectKinds()) {
        TAspectControls& C = Controls(A);
        const auto I = std::size_t(A);
        C.Caption->setText(GetLanguageText(PanelTexts[I]));
        C.ActLabel->setText(GetLanguageText(C.IDS_AspectConst));
        C.ListView->setHeaderLabels(
            {GetLanguageTextNoHotkey(C.IDS_AspectConst), GetLanguageText(1351)});
        DropDownItems[I]->setText(GetLanguageTextNoHotkey(C.IDS_AspectConst));
    }
}

void TRefIdDialog::ApplyMode()
{
    // As a manager the dialog returns no choice, so there is nothing to cancel and a single
    // closing button remains.
    if (FSetupOnly) {
        RefIdOk->setText(GetLanguageText(75));
        RefIdCancel->setVisible(false);
    }
    // Offered in setup mode once the store holds designations. ImportDesignations sets it again,
    // since an import may fill a store that was empty.
    ExportData->setEnabled(FSetupOnly && FRefIDs->InUse());
    ActionSettings->setVisible(FSetupOnly);
    ShowUsedPages = Defs() && Defs()->GetBool(kk_ShowRefIdPages);
    // setChecked would emit toggled, and its handler would ask for the used pages of a selection
    // before the views have been filled.
    const QSignalBlocker Block(AlwaysShowUsedPages);
    AlwaysShowUsedPages->setChecked(ShowUsedPages);
}

void TRefIdDialog::UpdateCaption()
{
    if (FSetupOnly) {
        setWindowTitle(GetLanguageText(1375));
        return;
    }
    // A temporary object collects the picks, because GetTotalRefName is what joins the aspects
    // into one name in display order and by the project's syntax.
    TObjectRefID Picks(nullptr, false);
    Picks.Assign(SelectedDesignations());
    setWindowTitle(GetLanguageText(1375) + QStringLiteral(" [") +
                   Picks.GetTotalRefName(String(), CurrentDisplayOrder(), FRefIDs->Syntax()) +
                   u']');
}

// ---- views

bool TRefIdDialog::TreeMode() const
{
    return TreeViewToolBtn->isChecked();
}

// Works out which designations to select again. A non-empty designation handed in by the caller
// comes first. Otherwise, when picking, each list's own index counts, which Finish set at the last
// OK. In setup mode with nothing handed in, no text is wanted and the fill functions choose their
// default row.
void TRefIdDialog::RefreshAspectViews()
{
    TAspectArray<String> Wanted{};
    if (FInRefID && !FInRefID->Empty()) {
        Wanted = FInRefID->ToStringArray();
    } else if (!FSetupOnly) {
        for (TAspectKind A : TAspect::AllAspectKinds())
            if (TReferenceIDList* L = FRefIDs->List(A); L && L->ListIndex() >= 0)
                if (TReferenceID* R = L->GetReferenceIDs(L->ListIndex()))
                    Wanted[std::size_t(A)] = R->StringID();
    }
    RefreshAspectViews(Wanted);
}

// Rebuilds the views of the three aspects for the current mode. The selection is passed as texts
// and not as pointers, so it can be found again after items, or even designations, were replaced.
// Visibility is settled first, then the used marks, then the contents.
void TRefIdDialog::RefreshAspectViews(const TAspectArray<String>& AWanted)
{
    TProjectBusyCursor Busy;
    const bool Tree = TreeMode();
    for (TAspectKind A : TAspect::AllAspectKinds()) {
        TAspectControls& C = Controls(A);
        C.TreeView->setVisible(Tree);
        C.ListView->setVisible(!Tree);
        ShowPanel(A, true);
        if (C.Collapsed)
            SetPanelCollapsed(A, false);
        const TReferenceIDList* L = FRefIDs->List(A);
        // Each panel is first shown and then hidden again if the store is in use but this aspect
        // has no designation. With an empty store the panels all stay, so that the user can begin
        // with any aspect.
        if (FRefIDs->InUse() && (!L || L->Count() == 0))
            ShowPanel(A, false);
    }
    // The old marks have to go before the drawing sets new ones, and both steps must come before
    // the fill functions, which read Used() to place the icon.
    FRefIDs->ClearUsed();
    UsedTag = FDrawing->UpdateReferenceIDsUsed();
    for (TAspectKind A : TAspect::AllAspectKinds()) {
        TAspectControls& C = Controls(A);
        if (Tree) {
            LastHintNode = nullptr;
            FillInTreeView(A, AWanted[std::size_t(A)]);
            C.ActLabel->setBuddy(C.TreeView);
        } else {
            FillListView(A, AWanted[std::size_t(A)]);
            // The rows are refilled in the store's order, so no column counts as sorted any more.
            // ListColumnClick puts its state and mark back after this call.
            FListViewSorting[std::size_t(A)] = TSorting();
            SetListViewSortMark(C.ListView, 0, -1);
            SetListViewSortMark(C.ListView, 1, -1);
            C.ActLabel->setBuddy(C.ListView);
        }
    }
    UpdateActions();
}

// Turns the flat list into a tree in three stages: sort the entries, collect for each entry the
// ones that lie below it, then attach nodes from the top. Where a dot starts a level, "=A", "=A.B"
// and "=A.B.C" give "=A", below it ".B", and below that ".C". An entry whose parent is not in the
// list goes under its nearest existing ancestor, or under the root with its full text.
void TRefIdDialog::FillInTreeView(TAspectKind AAspect, const String& AWanted)
{
    QTreeWidget* Tree = Controls(AAspect).TreeView;
    // Keeps clear() and the node building from raising current-item and expand signals. Otherwise
    // half-filled trees would drive the actions, and restoring a state would write it back.
    const QSignalBlocker Block(Tree);
    // clear() deletes the nodes of this tree, so a node remembered for copying has to be let go
    // before that.
    if (FCopyNode && FCopyNode->treeWidget() == Tree)
        ReleaseCopyNode();
    Tree->clear();
    // The root shows the project file's name without folder and last extension: "plant.v2.abc"
    // gives "plant.v2". Its null reference is how other methods tell it from a designation.
    auto* Root = new QTreeWidgetItem(Tree, {QFileInfo(FDrawing->FileName).completeBaseName()});
    SetRef(Root, nullptr);
    if (!FSetupOnly)
        Tree->setCurrentItem(Root);
    TReferenceIDList* L = FRefIDs->List(AAspect);
    struct TEntry {
        String Text;
        TReferenceID* RefID;
        QByteArray Key;
    };
    std::vector<TEntry> Entries;
    if (L)
        for (int I = 0; I < L->Count(); ++I)
            if (TReferenceID* R = L->GetReferenceIDs(I))
                Entries.push_back({R->StringID(), R, NaturalSortKey(R->StringID())});
    // The sort key is computed once for each entry instead of in every comparison. Being stable,
    // the sort leaves entries with equal keys in the store's order.
    std::stable_sort(Entries.begin(), Entries.end(),
                     [](const TEntry& X, const TEntry& Y) { return X.Key < Y.Key; });
    const int N = int(Entries.size());
    // The descendants of each entry, in sorted order: found through the level starts of each
    // text, so a node's scan visits only the entries below it.
    const TRefIDSyntax& Syntax = FRefIDs->Syntax();
    // Maps a lower-case text to the entries having it, so that a parent written in other case is
    // found as well. Entries that differ in case alone share one slot, which is why the value is a
    // list.
    std::unordered_map<String, std::vector<int>> ByFolded;
    for (int I = 0; I < N; ++I)
        ByFolded[Entries[std::size_t(I)].Text.toLower()].push_back(I);
    std::vector<std::vector<int>> Below(static_cast<std::size_t>(N));
    for (int I = 0; I < N; ++I) {
        const String& T = Entries[std::size_t(I)].Text;
        const String Folded = T.toLower();
        // Tries each proper beginning of the text as a parent. K stays below the full length, so
        // an entry is not tried against itself. For "=A.B" with a dot starting a level, K = 2
        // gives "=A", and if that exists as an entry, this one is noted below it. Beginnings that
        // StrIsChild refuses are skipped before the map is asked.
        for (qsizetype K = 1; K < T.size(); ++K) {
            if (!TReferenceIDList::StrIsChild(T.left(K), T, Syntax))
                continue;
            const auto It = ByFolded.find(Folded.left(K));
            if (It == ByFolded.end())
                continue;
            // The map ignores case, so the entry's own text is put to StrIsChild once more and its
            // answer decides.
            for (const int P : It->second)
                if (TReferenceIDList::StrIsChild(Entries[std::size_t(P)].Text, T, Syntax))
                    Below[std::size_t(P)].push_back(I);
        }
    }
    // Ascending indices mean sorted order. Step depends on it: ".B" has to be reached before
    // ".B.C", or the deeper entry would be attached directly to the upper node.
    for (std::vector<int>& B : Below)
        std::sort(B.begin(), B.end());
    // An entry is listed below each of its ancestors, not just the nearest one. This mark ensures
    // that it still becomes a single node, at the first place that reaches it.
    std::vector<char> Consumed(static_cast<std::size_t>(N), 0);
    QTreeWidgetItem* Selected = nullptr;
    // Called once a node's children are in place. The wanted node is merely noted here; selecting
    // and scrolling wait until the tree is complete.
    const auto Finish = [&](QTreeWidgetItem* ANode, const TReferenceID* ARef) {
        if (!ARef || ARef->Expanded())
            ANode->setExpanded(true);
        if (ARef && !AWanted.isEmpty() && ARef->StringID() == AWanted)
            Selected = ANode;
    };
    // A std::function, because a lambda cannot call itself by name. AParentLength cuts off the
    // part the parent already shows: below "=A" the entry "=A.B" appears as ".B". NodeFullText
    // depends on this, as it joins the pieces again.
    std::function<void(QTreeWidgetItem*, int, qsizetype)> Step =
        [&](QTreeWidgetItem* ANode, int AParent, qsizetype AParentLength) {
            for (const int J : Below[std::size_t(AParent)]) {
                if (Consumed[std::size_t(J)])
                    continue;
                Consumed[std::size_t(J)] = 1;
                const TEntry& E = Entries[std::size_t(J)];
                auto* Child = new QTreeWidgetItem(ANode, {E.Text.mid(AParentLength)});
                SetRef(Child, E.RefID);
                Step(Child, J, E.Text.size());
                Finish(Child, E.RefID);
            }
        };
    for (int I = 0; I < N; ++I) {
        if (Consumed[std::size_t(I)])
            continue;
        Consumed[std::size_t(I)] = 1;
        const TEntry& E = Entries[std::size_t(I)];
        auto* Node = new QTreeWidgetItem(Root, {E.Text});
        SetRef(Node, E.RefID);
        Step(Node, I, E.Text.size());
        Finish(Node, E.RefID);
    }
    Root->setExpanded(true);
    for (QTreeWidgetItem* Node = Root; Node; Node = Tree->itemBelow(Node))
        if (TReferenceID* R = RefOf(Node); R && R->Used())
            Node->setIcon(0, UsedIcon());
    if (Selected) {
        Tree->setCurrentItem(Selected);
        Tree->scrollToItem(Selected);
    }
    // In setup mode the root was not made current above, so it takes over here when no wanted text
    // was found. The tree thus has a current node in either mode.
    if (!Tree->currentItem())
        Tree->setCurrentItem(Root);
}

void TRefIdDialog::FillListView(TAspectKind AAspect, const String& AWanted)
{
    QTreeWidget* List = Controls(AAspect).ListView;
    const QSignalBlocker Block(List);
    List->setUpdatesEnabled(false);
    List->clear();
    // When picking, the first row stands for no designation. SelectedRefID relies on it being at
    // index 0; in setup mode the row is absent and the first designation has that index.
    if (!FSetupOnly) {
        auto* None = new QTreeWidgetItem(List, {GetLanguageText(1381), GetLanguageText(1381)});
        SetRef(None, nullptr);
        List->setCurrentItem(None);
    }
    QTreeWidgetItem* Selected = nullptr;
    // The rows follow the store's own order, which sorting by a column changes in the store
    // itself.
    if (TReferenceIDList* L = FRefIDs->List(AAspect))
        for (int I = 0; I < L->Count(); ++I)
            if (TReferenceID* R = L->GetReferenceIDs(I)) {
                auto* Row = new QTreeWidgetItem(List, {R->StringID(), R->Discription()});
                SetRef(Row, R);
                if (R->Used())
                    Row->setIcon(0, UsedIcon());
                if (!AWanted.isEmpty() && R->StringID() == AWanted)
                    Selected = Row;
            }
    if (Selected)
        List->setCurrentItem(Selected);
    if (FSetupOnly && !List->currentItem() && List->topLevelItemCount() > 0)
        List->setCurrentItem(List->topLevelItem(0));
    List->setUpdatesEnabled(true);
    if (QTreeWidgetItem* Cur = List->currentItem()) {
        List->scrollToItem(Cur);
        // The selected row becomes the sixth visible one when it lies further down.
        const int Top = List->indexOfTopLevelItem(List->itemAt(0, 1));
        const int Row = List->indexOfTopLevelItem(Cur);
        // With 10 as the top row and 20 as the current one, the bar moves on by 5, so that 15
        // becomes the top row and the current one is sixth. This counts on a scroll bar that moves
        // by rows, as it does when the view scrolls per item.
        if (Top >= 0 && Row - Top >= 6)
            List->verticalScrollBar()->setValue(List->verticalScrollBar()->value() +
                                                (Row - Top - 5));
    }
}

void TRefIdDialog::ListColumnClick(TAspectKind AAspect, int AColumn)
{
    TSorting& S = FListViewSorting[std::size_t(AAspect)];
    // A second click on the same column turns the direction round; a click on the other column
    // keeps it. With column 0 increasing, clicking column 0 gives descending and clicking column 1
    // gives ascending.
    const bool Descending =
        (AColumn == S.ColumnToSort && S.Increasing) || (AColumn != S.ColumnToSort && !S.Increasing);
    // Sorts the project's list and not just the view, so the new order is also the one met the
    // next time the views are filled.
    if (TReferenceIDList* L = FRefIDs->List(AAspect))
        L->Sort(AColumn == 1, Descending);
    TAspectArray<String> Wanted{};
    for (TAspectKind A : TAspect::AllAspectKinds())
        if (TReferenceID* R = SelectedRefID(A))
            Wanted[std::size_t(A)] = R->StringID();
    RefreshAspectViews(Wanted);
    // RefreshAspectViews has just reset the sorting state and the marks of the lists. Setting them
    // before that call would have no lasting effect, and the next click could not tell which way
    // to turn.
    TSorting& After = FListViewSorting[std::size_t(AAspect)];
    After.ColumnToSort = AColumn;
    After.Increasing = !Descending;
    QTreeWidget* List = Controls(AAspect).ListView;
    SetListViewSortMark(List, 1 - AColumn, -1);
    SetListViewSortMark(List, AColumn, Descending ? 0 : 1);
}

// The stored view tells tree from list as well as the aspect; here the two views of one aspect
// fall together, and any value not named counts as function.
TAspectKind TRefIdDialog::ActiveAspect() const
{
    switch (FActiveView) {
    case av_LocTreeView:
    case av_LocListView:
        return asLocation;
    case av_ProdTreeView:
    case av_ProdListView:
        return asProduct;
    default:
        return asFunction;
    }
}

void TRefIdDialog::SetActiveView(TAspectKind AAspect)
{
    // The function tree speaks for all three, as RefreshAspectViews switches them together.
    // isHidden is asked because the constructor calls this before the dialog is on screen, when
    // isVisible would be false for every widget.
    const bool Tree = !Controls(asFunction).TreeView->isHidden();
    static constexpr TRefIDActiveView Trees[] = {av_FuncTreeView, av_LocTreeView, av_ProdTreeView};
    static constexpr TRefIDActiveView Lists[] = {av_FuncListView, av_LocListView, av_ProdListView};
    FActiveView = (Tree ? Trees : Lists)[std::size_t(AAspect)];
    for (TAspectKind A : TAspect::AllAspectKinds()) {
        QLabel* Caption = Controls(A).Caption;
        QPalette P = Caption->palette();
        const bool Active = A == AAspect;
        P.setColor(QPalette::Window, P.color(Active ? QPalette::Highlight : QPalette::Mid));
        P.setColor(QPalette::WindowText,
                   P.color(Active ? QPalette::HighlightedText : QPalette::WindowText));
        Caption->setPalette(P);
        QFont F = Caption->font();
        F.setBold(Active);
        Caption->setFont(F);
    }
    TAspectControls& C = Controls(AAspect);
    // The single toolbar moves to the new panel. Giving it another parent also takes it out of the
    // old panel's layout.
    if (ToolBarAspect->parentWidget() != C.Panel) {
        ToolBarAspect->setParent(C.Panel);
        static_cast<QHBoxLayout*>(C.Panel->layout()->itemAt(0)->layout())->addWidget(ToolBarAspect);
    }
    // Changing the parent hides a widget in Qt, so the toolbar has to be shown again after a move.
    // In a collapsed panel it stays hidden.
    ToolBarAspect->setVisible(!C.Collapsed);
    ActionExportItem->setText(GetLanguageTextNoHotkey(C.IDS_RefIdExportAspectConst));
    ActionExportItem->setToolTip(GetLanguageText(C.IDS_RefIdExportAspectConst2));
    ActionImportItem->setText(GetLanguageText(C.IDS_RefIdImportAspectConst2));
    ActionImportItem->setToolTip(GetLanguageText(C.IDS_RefIdImportAspectConst2));
    UpdateCaption();
    UpdateActions();
}

// Runs for each focus, press and key in a view, so it does nothing when the aspect is active
// already. The toolbar's place is tested too: the stored view may name the aspect while the
// toolbar has not yet been put into its panel.
void TRefIdDialog::ViewFocused(TAspectKind AAspect)
{
    if (ActiveAspect() != AAspect || ToolBarAspect->parentWidget() != Controls(AAspect).Panel)
        SetActiveView(AAspect);
}

QTreeWidget* TRefIdDialog::ActiveViewWidget() const
{
    const TAspectControls& C = FControls[std::size_t(ActiveAspect())];
    return TreeMode() ? C.TreeView : C.ListView;
}

void TRefIdDialog::FocusView(TAspectKind AAspect)
{
    TAspectControls& C = Controls(AAspect);
    QTreeWidget* View = TreeMode() ? C.TreeView : C.ListView;
    View->setFocus();
    C.ActLabel->setBuddy(View);
}

void TRefIdDialog::SwitchView(bool ATree)
{
    // Both buttons are set explicitly, since clicking the one already checked would have switched
    // it off and left neither checked.
    TreeViewToolBtn->setChecked(ATree);
    ListViewToolBtn->setChecked(!ATree);
    ReleaseCopyNode();
    TAspectArray<String> Wanted{};
    for (TAspectKind A : TAspect::AllAspectKinds()) {
        const TAspectControls& C = Controls(A);
        // The buttons already tell the new mode here, so SelectedRefID would ask the view that is
        // about to be filled. The old view is therefore read directly.
        QTreeWidget* Old = ATree ? C.ListView : C.TreeView;
        if (TReferenceID* R = RefOf(Old->currentItem()))
            Wanted[std::size_t(A)] = R->StringID();
    }
    // The active view's value differs between tree and list. The aspect is read before the refill
    // and set again after it, which turns a tree value into the matching list value or the
    // reverse.
    const TAspectKind Focused = ActiveAspect();
    RefreshAspectViews(Wanted);
    SetActiveView(Focused);
    if (isVisible())
        FocusView(Focused);
    LayoutAspectPanels();
}

void TRefIdDialog::ShowPanel(TAspectKind AAspect, bool AShow)
{
    Controls(AAspect).Panel->setVisible(AShow);
}

// Reads the panel's own flag, which holds before the dialog is first shown and after it has
// closed. The constructor and Finish ask at just those times.
bool TRefIdDialog::PanelShown(TAspectKind AAspect) const
{
    return !FControls[std::size_t(AAspect)].Panel->isHidden();
}

void TRefIdDialog::DropDownAspectsPopup()
{
    // Counted afresh when the menu opens, because an aspect in use on some page must not be
    // hidden. An aspect without a list, or with no used designation, can be switched off.
    FRefIDs->ClearUsed();
    UsedTag = FDrawing->UpdateReferenceIDsUsed();
    for (TAspectKind A : TAspect::AllAspectKinds()) {
        QAction* Item = DropDownItems[std::size_t(A)];
        Item->setChecked(PanelShown(A));
        const TReferenceIDList* L = FRefIDs->List(A);
        Item->setEnabled(!L || L->UsedCount() == 0);
    }
}

void TRefIdDialog::DropDownAspectsClick(TAspectKind AAspect, bool AChecked)
{
    DropDownItems[std::size_t(AAspect)]->setChecked(AChecked);
    // Every panel is set from the check marks and not just the clicked one; DropDownAspectsPopup
    // brought the marks into line with the panels when the menu opened.
    for (TAspectKind A : TAspect::AllAspectKinds())
        ShowPanel(A, DropDownItems[std::size_t(A)]->isChecked());
    LayoutAspectPanels();
}

// Changes the state and visibility, not the heights; the handler of the double click calls
// LayoutAspectPanels afterwards. Opening a panel also makes it the active one, while closing it
// leaves the active aspect as it is.
void TRefIdDialog::SetPanelCollapsed(TAspectKind AAspect, bool ACollapsed)
{
    TAspectControls& C = Controls(AAspect);
    C.Collapsed = ACollapsed;
    C.Body->setVisible(!ACollapsed);
    if (ToolBarAspect->parentWidget() == C.Panel)
        ToolBarAspect->setVisible(!ACollapsed);
    if (!ACollapsed)
        SetActiveView(AAspect);
}

void TRefIdDialog::LayoutAspectPanels()
{
    int Visible = 0;
    for (TAspectKind A : TAspect::AllAspectKinds())
        Visible += PanelShown(A) ? 1 : 0;
    // At least one panel has to stay. If the last one was switched off, the three come back and
    // the menu closes, as its check marks no longer match. This also keeps the division below from
    // dividing by zero.
    if (Visible == 0) {
        for (TAspectKind A : TAspect::AllAspectKinds())
            ShowPanel(A, true);
        DropDownAspects->hide();
        Visible = 3;
    }
    // For a height of 600, two panels and a handle of 5, each gets 600 / 2 - 2 * 5 = 290. The
    // splitter expects one size for each of its widgets in order, so hidden panels are listed with
    // 0, and a negative height in a very small window is raised to 0.
    const int Height = RefIdPanel->height() / Visible - Visible * FPanelSplitter->handleWidth();
    QList<int> Sizes;
    for (TAspectKind A : TAspect::AllAspectKinds())
        Sizes << (PanelShown(A) ? std::max(Height, 0) : 0);
    FPanelSplitter->setSizes(Sizes);
}

void TRefIdDialog::resizeEvent(QResizeEvent* AEvent)
{
    // Qt delivers the first resize event when the dialog is shown, so the panels, first laid out
    // in the constructor with provisional heights, are laid out again with the real ones.
    QDialog::resizeEvent(AEvent);
    LayoutAspectPanels();
}

// ---- selection

TReferenceID* TRefIdDialog::SelectedRefID(TAspectKind AAspect) const
{
    const TAspectControls& C = FControls[std::size_t(AAspect)];
    if (TreeMode())
        return RefOf(C.TreeView->currentItem());
    QTreeWidgetItem* Row = C.ListView->currentItem();
    // When picking, row 0 is the none row, and -1 would be an item outside the top level; both
    // mean that nothing is selected. In setup mode row 0 is an ordinary designation.
    if (!Row || (!FSetupOnly && C.ListView->indexOfTopLevelItem(Row) <= 0))
        return nullptr;
    return RefOf(Row);
}

TRefIDRec TRefIdDialog::SelectedDesignations() const
{
    TRefIDRec Result;
    for (TAspectKind A : TAspect::AllAspectKinds())
        Result.SetAspect(A, SelectedRefID(A));
    return Result;
}

String TRefIdDialog::NodeFullText(const QTreeWidgetItem* ANode) const
{
    String Text;
    // Joins the pieces from the node upwards: ".B" below "=A" gives "=A.B". The loop stops before
    // the root, whose text is the project's name, so the root itself gives an empty text.
    for (const QTreeWidgetItem* N = ANode; N && N->parent(); N = N->parent())
        Text.prepend(N->text(0));
    return Text;
}

// Adds to AList without clearing it, as Finish calls it once for each aspect with the same list.
// If no single designation is chosen for an aspect, that is with the root or none row current,
// every designation of the aspect is added.
void TRefIdDialog::CollectFullNames(TAspectKind AAspect, QStringList& AList) const
{
    const TAspectControls& C = FControls[std::size_t(AAspect)];
    const TReferenceIDList* L = FRefIDs->List(AAspect);
    const auto All = [&](const TReferenceID* AParent) {
        for (int I = 0; L && I < L->Count(); ++I)
            if (const TReferenceID* R = L->GetReferenceIDs(I);
                R && (!AParent || L->IsChild(AParent, R)))
                AList << R->StringID();
    };
    if (!TreeMode()) {
        // The list has no subtree to walk: the row's designation and those below it, and for
        // the none row every one, as the root gives in the tree.
        QTreeWidgetItem* Row = C.ListView->currentItem();
        if (!Row)
            return;
        if (const TReferenceID* R = SelectedRefID(AAspect)) {
            AList << R->StringID();
            All(R);
        } else {
            All(nullptr);
        }
        return;
    }
    QTreeWidgetItem* Node = C.TreeView->currentItem();
    if (!Node)
        return;
    if (!Node->parent()) {
        All(nullptr);
        return;
    }
    // Names are put together from the node texts and come in tree order, each node before its
    // children, whether or not the branch is open.
    std::function<void(const QTreeWidgetItem*)> Walk = [&](const QTreeWidgetItem* N) {
        AList << NodeFullText(N);
        for (int K = 0; K < N->childCount(); ++K)
            Walk(N->child(K));
    };
    Walk(Node);
}

// Visits nodes in closed branches as well. A null ARefID finds the root or the none row where
// there is one, because those items store a null reference.
QTreeWidgetItem* TRefIdDialog::FindNode(TAspectKind AAspect, const TReferenceID* ARefID) const
{
    QTreeWidget* View = TreeMode() ? FControls[std::size_t(AAspect)].TreeView
                                   : FControls[std::size_t(AAspect)].ListView;
    for (QTreeWidgetItemIterator It(View); *It; ++It)
        if (RefOf(*It) == ARefID)
            return *It;
    return nullptr;
}

bool TRefIdDialog::SelectRefID(TAspectKind AAspect, const TReferenceID* ARefID)
{
    QTreeWidgetItem* Node = FindNode(AAspect, ARefID);
    if (!Node)
        return false;
    Node->treeWidget()->setCurrentItem(Node);
    Node->treeWidget()->scrollToItem(Node);
    return true;
}

void TRefIdDialog::NodeExpandedChanged(QTreeWidgetItem* ANode, bool AExpanded)
{
    // Keeps the open state in the designation itself, from where FillInTreeView restores it. The
    // root has no designation and is opened anew at each filling.
    if (TReferenceID* R = RefOf(ANode))
        R->SetExpanded(AExpanded);
}

// ---- events

bool TRefIdDialog::eventFilter(QObject* AObject, QEvent* AEvent)
{
    // First finds the aspect that the watched object belongs to, then handles the event for it.
    // Returning true keeps the event from the widget; the false after most cases lets the view do
    // its normal work as well.
    for (TAspectKind A : TAspect::AllAspectKinds()) {
        TAspectControls& C = Controls(A);
        if (AObject == C.Caption) {
            if (AEvent->type() == QEvent::MouseButtonDblClick) {
                SetPanelCollapsed(A, !C.Collapsed);
                LayoutAspectPanels();
                return true;
            }
            if (AEvent->type() == QEvent::MouseButtonPress)
                ViewFocused(A);
            return false;
        }
        const bool View = AObject == C.TreeView || AObject == C.ListView;
        const bool Port = AObject == C.TreeView->viewport() || AObject == C.ListView->viewport();
        if (!View && !Port)
            continue;
        switch (AEvent->type()) {
        case QEvent::FocusIn:
            ViewFocused(A);
            break;
        case QEvent::MouseButtonPress:
            ViewFocused(A);
            if (AObject == C.TreeView->viewport() && TreeMouseDown(A, AEvent))
                return true;
            break;
        case QEvent::KeyPress:
            if (View) {
                auto* Key = static_cast<QKeyEvent*>(AEvent);
                ViewFocused(A);
                if (ViewKey(A, Key->key(), Key->modifiers()))
                    return true;
            }
            break;
        case QEvent::KeyRelease:
            // Moving to another row with the arrow keys hides the used box. It is filled for the
            // new row on release, so a key held down does not search the pages for every row
            // passed.
            if (View && AObject == C.ListView && A != asFunction && ShowUsedPages)
                ShowIfPagesUsed(true);
            break;
        case QEvent::Drop:
            if (Port && AObject == C.ListView->viewport()) {
                ListDragDrop(A, AObject, AEvent);
                // The view must not see this drop, or it would carry out a move of its own besides
                // the one made in ListDragDrop.
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }
    return QDialog::eventFilter(AObject, AEvent);
}

bool TRefIdDialog::TreeMouseDown(TAspectKind AAspect, QEvent* AEvent)
{
    QTreeWidget* Tree = Controls(AAspect).TreeView;
    const auto* Mouse = static_cast<QMouseEvent*>(AEvent);
    QTreeWidgetItem* Node = Tree->itemAt(Mouse->position().toPoint());
    if (!Node)
        return false;
    if (Mouse->button() == Qt::RightButton) {
        Tree->setCurrentItem(Node);
        return false;
    }
    // Ctrl on the expand button opens or closes the whole subtree.
    if (Mouse->button() != Qt::LeftButton || !(Mouse->modifiers() & Qt::ControlModifier) ||
        Node->childCount() == 0 ||
        Mouse->position().toPoint().x() >= Tree->visualItemRect(Node).left())
        return false;
    // Reached for a left press with Ctrl to the left of the text of a node that has children,
    // which is where the tree draws its expand sign. Returning true stops the tree from toggling
    // the same node once more.
    SetSubtreeExpanded(Node, !Node->isExpanded());
    return true;
}

bool TRefIdDialog::ViewKey(TAspectKind AAspect, int AKey, Qt::KeyboardModifiers AModifiers)
{
    const bool Ctrl = AModifiers & Qt::ControlModifier;
    switch (AKey) {
    case Qt::Key_Insert:
        // Insert does the same as ActionAddItem. With Ctrl in the tree it passes false like
        // ActionAddTopLevelItem; in the list Ctrl makes no difference.
        AddDesignation(!Ctrl || !TreeMode());
        break;
    case Qt::Key_Delete:
        // The action's state is checked because a key reaches this code whatever the buttons show.
        // A disabled command still uses up its key.
        if (ActionDeleteItem->isEnabled())
            DeleteItem();
        break;
    case Qt::Key_F2:
        if (ActionEditItem->isEnabled())
            EditItem();
        break;
    case Qt::Key_Space:
        ShowIfPagesUsed(true);
        break;
    case Qt::Key_X:
    case Qt::Key_C:
    case Qt::Key_V:
        // Without Ctrl these are plain letters, which the view needs for its search by typing. In
        // list mode the combinations are left to Qt as well.
        if (!Ctrl || !TreeMode())
            return false;
        // Brings the menu entries up to date as if the menu were opening, so that the shortcuts
        // obey the same conditions as the commands in it.
        PrepareEditPopup(AAspect);
        if (AKey == Qt::Key_X && PopupCut->isEnabled())
            CutItem();
        else if (AKey == Qt::Key_C && PopupCopy->isEnabled())
            CopyItem();
        else if (AKey == Qt::Key_V && PopupPaste->isEnabled())
            PasteItem();
        break;
    default:
        return false;
    }
    FocusView(AAspect);
    return true;
}

void TRefIdDialog::ListDragDrop(TAspectKind AAspect, QObject*, QEvent* AEvent)
{
    auto* Drop = static_cast<QDropEvent*>(AEvent);
    QTreeWidget* List = Controls(AAspect).ListView;
    QTreeWidgetItem* Source = List->currentItem();
    QTreeWidgetItem* Target = List->itemAt(Drop->position().toPoint());
    // With a move action reported back, the view that started the drag would delete the dragged
    // row after the drop. Ignoring the action and still accepting the event ends the drag without
    // that.
    Drop->setDropAction(Qt::IgnoreAction);
    Drop->accept();
    // A drop on empty space, on the dragged row itself or from another aspect's list changes
    // nothing.
    if (!Source || !Target || Source == Target || Drop->source() != List)
        return;
    MoveListRow(AAspect, List->indexOfTopLevelItem(Source), List->indexOfTopLevelItem(Target));
}

// ---- used pages

void TRefIdDialog::ShowUsedPagesOf(TReferenceID* ARefID, TAspectKind AAspect)
{
    TAspectControls& C = Controls(AAspect);
    QListWidget* Box = C.UsedBox;
    TObjectList* Pages = nullptr;
    if (ARefID)
        FDrawing->FindReferenceIDsUsed(ARefID, Pages);
    // The guard frees the list on each way out of the method, by the call that keeps the objects,
    // as the pages in it belong to the drawing.
    const std::unique_ptr<TObjectList, void (*)(TObjectList*)> Keep(Pages, [](TObjectList* L) {
        if (L)
            L->FreeKeepObjects();
    });
    // A null designation ends here too, because no search was made and Pages is still null.
    if (!Pages || Pages->Count() == 0) {
        Box->setVisible(false);
        return;
    }
    Box->clear();
    // Remembers whose pages the box shows. UsedBoxShowList needs that designation, and the
    // selection may have moved on by then.
    Box->setProperty("Tag", QVariant::fromValue(quintptr(ARefID)));
    for (int I = 0; I < Pages->Count(); ++I) {
        auto* Page = static_cast<TDocPage*>(Pages->Items(I));
        String Line = GetLanguageText(1660) + QStringLiteral(": ") + Page->PageNumber();
        if (const TObjectRefID* Own = Page->ReferenceID())
            Line = Format(
                QStringLiteral("%s (%s)"),
                {Line, Own->GetTotalRefName(String(), CurrentDisplayOrder(), FRefIDs->Syntax())});
        auto* Item = new QListWidgetItem(Line, Box);
        // The bare page address; the methods that use it first look it up among the drawing's
        // pages.
        Item->setData(Qt::UserRole, QVariant::fromValue(quintptr(Page)));
    }
    Box->setVisible(true);
}

void TRefIdDialog::ShowIfPagesUsed(bool AFlag)
{
    if (AFlag)
        ShowUsedPagesOf(SelectedRefID(ActiveAspect()), ActiveAspect());
}

void TRefIdDialog::UsedBoxGoto(TAspectKind AAspect)
{
    QListWidgetItem* Line = Controls(AAspect).UsedBox->currentItem();
    if (!Line || !FDocWindow)
        return;
    auto* Page = reinterpret_cast<TDocPage*>(Line->data(Qt::UserRole).value<quintptr>());
    // A page no longer in the drawing gives a negative index, and nothing happens. ChangePage
    // counts from 1, so the first page, index 0, is passed as 1.
    const int Index = FDrawing->Pages()->IndexOf(Page);
    if (Index >= 0)
        FDocWindow->ChangePage(Index + 1, false, true);
}

void TRefIdDialog::UsedBoxShowList(TAspectKind AAspect)
{
    QListWidget* Box = Controls(AAspect).UsedBox;
    QListWidgetItem* Line = Box->currentItem();
    if (!Line)
        return;
    auto* Page = reinterpret_cast<TDocPage*>(Line->data(Qt::UserRole).value<quintptr>());
    auto* RefID = reinterpret_cast<TReferenceID*>(Box->property("Tag").value<quintptr>());
    // Page and designation come back as stored addresses. The page is looked up in the drawing
    // before it is followed, and a box that was never filled has no designation.
    if (FDrawing->Pages()->IndexOf(Page) < 0 || !RefID)
        return;
    TListWindowRequest R;
    R.Caption = Format(QStringLiteral("%s  %s"), {RefID->StringID(), RefID->Discription()});
    R.Width = 400;
    R.Height = 300;
    R.Sizeable = true;
    R.Columns = {
        {GetLanguageText(2536), {}}, {GetLanguageText(63), {}}, {GetLanguageText(139), {}}};
    // Adds one value to each column at a time, so that the three columns stay equally long and the
    // values of one row keep together.
    const auto Row = [&R](const String& A, const String& B, const String& C) {
        R.Columns[0].Values << A;
        R.Columns[1].Values << B;
        R.Columns[2].Values << C;
    };
    if (!TObjectRefID::IsEmptyOrNil(Page->ReferenceID()))
        Row(GetLanguageText(1660), Page->PageNumber(), GetLanguageText(2534));
    // The search hands its result back through the reference, and the list is deleted after use.
    // It may stay null, which the loop condition allows for. The symbol search below follows the
    // same pattern.
    TLines* Frames = nullptr;
    Page->ReferenceIdFindRefFrames(RefID, Frames);
    for (int I = 0; Frames && I < Frames->Count(); ++I) {
        const TGdrLine* F = Frames->Line(I);
        String Name;
        if (const IRefFrameLine* Frame = AsRefFrame(F)) {
            const std::vector<TGdrText*> Texts = Frame->RefFrameTexts();
            // The name is taken from the frame's first text and only if that is a TNameText;
            // otherwise the cell stays empty and the frame is listed by its position.
            if (!Texts.empty())
                if (auto* N = dynamic_cast<TNameText*>(Texts.front()))
                    Name = N->GetStringRefID();
        }
        const TJoinPoint* P = F->FirstPoint();
        Row(GetLanguageText(2535), Name, P ? FormatPoint3DTextDefault(P->X, P->Y, P->Z) : String());
    }
    delete Frames;
    TSymbols* Symbols = nullptr;
    Page->ReferenceIDFindSymbols(nullptr, RefID, Symbols);
    for (int I = 0; Symbols && I < Symbols->Count(); ++I) {
        const TGdrSymbol* S = Symbols->Symbol(I);
        const T3DLongPoint P = S->Position();
        Row(GetLanguageText(137),
            S->SymbolTexts() ? S->SymbolTexts()->StringFullNameSubName() : String(),
            FormatPoint3DTextDefault(P.X, P.Y, P.Z));
    }
    delete Symbols;
    ShowListWindow(R);
}

// ---- list files

void TRefIdDialog::ImportDesignations(std::optional<TAspectKind> AOnly)
{
    // False means a cancelled chooser or preview, a failed read or nothing merged. The views are
    // then still right and keep their selection.
    if (!ImportRefIDs(this, *FDrawing, AOnly))
        return;
    RefreshAspectViews();
    LayoutAspectPanels();
    // The import may have put the first designations into an empty store, for which ApplyMode had
    // switched the export off.
    ExportData->setEnabled(FRefIDs->InUse());
}

// ---- format settings

void TRefIdDialog::ActionSettingsExecute()
{
    const auto& Hook = RefIDDialogs().ExecuteRefIDFormatDialog;
    // The format dialog is registered from elsewhere; as long as it is not, the command does
    // nothing.
    if (!Hook)
        return;
    // The dialog works on this copy. Store, drawing and settings are written after it returns
    // true, so a cancel leaves them untouched.
    TRefIDSettings S;
    S.Format1 = FRefIDs->DisplayFormat1();
    S.Format2 = FRefIDs->DisplayFormat2();
    S.Syntax = FRefIDs->Syntax();
    S.RefOnSignals = FRefIDs->RefGenerelOption().fRefOnSignals;
    S.RefOnWireNos = FRefIDs->RefGenerelOption().fRefOnWireNos;
    S.LocOnCables = FRefIDs->RefGenerelOption().fLocOnCables;
    S.SuppressDisplayOfDot = RefIDSettingBool(kk_SuppressDisplayOfDotInRefID);
    S.FullExclConcat = FDrawing->FullExclConcat();
    if (!Hook(S))
        return;
    FRefIDs->SetDisplayFormat1(S.Format1);
    FRefIDs->SetDisplayFormat2(S.Format2);
    FRefIDs->SetSyntax(S.Syntax);
    FDrawing->SaveRefIDSyntaxToAppData();
    if (Defs())
        Defs()->SetBool(kk_SuppressDisplayOfDotInRefID, S.SuppressDisplayOfDot);
    TRefGenerelOption O;
    O.fRefOnSignals = S.RefOnSignals;
    O.fRefOnWireNos = S.RefOnWireNos;
    O.fLocOnCables = S.LocOnCables;
    FRefIDs->SetRefGenerelOption(O);
    FDrawing->SaveRefIDGeneralSettings();
    FDrawing->SetFullExclConcat(S.FullExclConcat);
    // The syntax decides which text counts as a child of another, so a new one can change the
    // shape of the whole tree.
    RefreshAspectViews();
}

// ---- geometry

void TRefIdDialog::RestoreGeometry()
{
    LoadFormBounds(this, GBounds);
    const String File = ExistingFormsIni();
    if (File.isEmpty())
        return;
    const String Section = objectName();
    for (TAspectKind A : TAspect::AllAspectKinds()) {
        TAspectControls& C = Controls(A);
        for (int K = 0; K < 2; ++K) {
            // The key is the list's object name followed by the column number, for example
            // "FuncListView0". A missing key gives -1, and the column keeps its present width.
            const Integer W =
                ReadIniInteger(File, Section, C.ListView->objectName() + String::number(K), -1);
            if (W > 0)
                C.ListView->setColumnWidth(K, W);
        }
        const Integer W =
            ReadIniInteger(File, Section, C.UsedBox->objectName() + QStringLiteral("Splitter"), -1);
        if (W >= BoxMinWidth) {
            QList<int> Sizes = C.Splitter->sizes();
            if (Sizes.size() == 2) {
                // With sizes adding up to 500 and a stored 200, the views get 300 and the box 200.
                // If the splitter has no real size yet and the sum is 0, the total becomes 200 +
                // 150 = 350, so the views are not given a negative share.
                const int Total = std::max(Sizes[0] + Sizes[1], W + ListMinWidth);
                C.Splitter->setSizes({Total - W, W});
            }
        }
    }
}

void TRefIdDialog::SaveGeometry()
{
    SaveFormBounds(this, GBounds);
    const String File = ExistingFormsIni();
    if (File.isEmpty())
        return;
    const String Section = objectName();
    for (TAspectKind A : TAspect::AllAspectKinds()) {
        TAspectControls& C = Controls(A);
        for (int K = 0; K < 2; ++K)
            WriteIniInteger(File, Section, C.ListView->objectName() + String::number(K),
                            C.ListView->columnWidth(K));
        // A hidden box has no width worth keeping, so the value stored earlier stays in the file.
        if (C.UsedBox->width() > 0 && !C.UsedBox->isHidden())
            WriteIniInteger(File, Section, C.UsedBox->objectName() + QStringLiteral("Splitter"),
                            C.UsedBox->width());
    }
}

// ---- closing

bool TRefIdDialog::Finish(bool AOk, TObjectRefID* ARefID, QStringList* AList)
{
    // Called after the form has closed but while it still exists, because the widgets are read
    // here. The view mode and the used-pages option are kept on cancel as well as on OK.
    if (TDefsObject* D = Defs()) {
        D->SetBool(kk_RefIDsTreeView, TreeViewToolBtn->isChecked());
        D->SetBool(kk_ShowRefIdPages, AlwaysShowUsedPages->isChecked());
    }
    // Hidden and collapsed panels are left out, since their present height says nothing about the
    // size wanted when they are open. Their earlier value stays.
    for (TAspectKind A : TAspect::AllAspectKinds())
        if (PanelShown(A) && !Controls(A).Collapsed)
            GPanelHeights[std::size_t(A)] = Controls(A).Panel->height();
    // In setup mode there is no choice to hand back, so the caller's designation and list stay
    // unchanged even when the form was closed with OK.
    const bool Result = AOk && !FSetupOnly;
    if (!Result)
        return false;
    if (AList)
        AList->clear();
    const TRefIDRec Picks = SelectedDesignations();
    // Remembers the picks in the store's lists. The next picking dialog selects them again when
    // the caller hands in no designation of its own.
    for (TAspectKind A : TAspect::AllAspectKinds())
        if (TReferenceIDList* L = FRefIDs->List(A))
            L->SetListIndexOf(Picks.GetAspect(A));
    if (ARefID)
        ARefID->Assign(Picks);
    if (AList)
        for (TAspectKind A : TAspect::AllAspectKinds())
            CollectFullNames(A, *AList);
    return true;
}

// ---- entry points

namespace {

bool RunManager(TDocWindow* ADocWindow, TDrawing* ADrawing, TObjectRefID* ARefID, bool ASetupOnly,
                QStringList* AList, std::unordered_set<const TReferenceID*>* ADeleted = nullptr)
{
    if (!ADrawing || !ADrawing->ReferenceIDs())
        return false;
    TRefIdDialog Form(ADocWindow, ADrawing, ARefID, ASetupOnly);
    const bool Ok = RunForm(&Form, QStringLiteral("TRefIdDialog"));
    // Taken while the form still exists, and on cancel too, because designations deleted in the
    // window stay deleted however it is closed.
    if (ADeleted)
        *ADeleted = Form.Deleted();
    return Form.Finish(Ok, ARefID, AList);
}

} // namespace

void ShowRefIDManager(TDocWindow* ADocWindow, TDrawing* ADrawing)
{
    // Setup mode with no designation and no list, so there is no result to pass on.
    RunManager(ADocWindow, ADrawing, nullptr, true, nullptr);
}

bool SelectRefIDDialog(TDrawing* ADrawing, TObjectRefID* ARefID, QStringList* AList)
{
    return RunManager(nullptr, ADrawing, ARefID, false, AList);
}

// Works on a copy of the record and takes over the enabled aspects alone. With just the location
// enabled, a newly picked location replaces the old one, while a function picked in the same
// window is dropped and the record keeps its own.
bool SelectRefIDRecord(TDrawing* ADrawing, TRefIDRec& ARefID, const TAspectKindSet& AEnabled)
{
    TObjectRefID Picks(nullptr, false);
    Picks.Assign(ARefID);
    std::unordered_set<const TReferenceID*> Deleted;
    const bool Ok = RunManager(nullptr, ADrawing, &Picks, false, nullptr, &Deleted);
    for (TAspectKind A : TAspect::AllAspectKinds())
        if (Ok && AEnabled.Contains(A))
            ARefID.SetAspect(A, Picks.Items(A));
        else if (Deleted.count(ARefID.GetAspect(A)) > 0)
            // The record never keeps a designation freed in the window.
            ARefID.SetAspect(A, nullptr);
    return Ok;
}

void RegisterRefIDManager()
{
    // Starts from the hooks already registered and replaces two of them, so that others, such as
    // the format dialog, stay in place when the set is written back.
    TRefIDDialogs Hooks = RefIDDialogs();
    Hooks.ShowRefIDManager = &ShowRefIDManager;
    Hooks.SelectRefIDDialog = &SelectRefIDDialog;
    SetRefIDDialogs(Hooks);
    SetSelectRefIDDialog(&SelectRefIDRecord);
}

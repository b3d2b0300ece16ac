/*
 * Lets the user sort names into an included and an excluded tree, shown flat or split into up to
 * three levels. Names enter as lists, are split into nodes by FillTreeFromList and joined again by
 * TreeToList, both of which must use the view the tree was filled with. Buttons, double clicks,
 * keys and drops all end in MoveSelected, which rebuilds the moved branch in the other tree. The
 * caller's lists change only when the dialog is accepted.
 */
#include "tools/toolclient/ManipulationForm.h"

#include "platform/rtl/Classes.h"
#include "plugins/base/ToolLanguage.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// Item data that holds the mark, so that it can be read back and copied without relying on the
// text colour.
constexpr int StateRole = Qt::UserRole + 1;

// A tree that takes drags only from its partner and moves the partner's selection on a drop.
class TManipTree : public QTreeWidget {
public:
    // All three callbacks must be set before the tree gets events, since the handlers call them
    // without a test. MakeTree does this.
    std::function<const QTreeWidget*()> Partner;
    std::function<void()> TakeFromPartner;
    std::function<void()> GiveAway;
    using QTreeWidget::QTreeWidget;

protected:
    void dragEnterEvent(QDragEnterEvent* AEvent) override
    {
        if (AEvent->source() == Partner())
            AEvent->acceptProposedAction();
        else
            AEvent->ignore();
    }
    void dragMoveEvent(QDragMoveEvent* AEvent) override
    {
        if (AEvent->source() == Partner())
            AEvent->acceptProposedAction();
        else
            AEvent->ignore();
    }
    void dropEvent(QDropEvent* AEvent) override
    {
        if (AEvent->source() != Partner())
            return AEvent->ignore();
        // A move action would make the source view remove its dragged rows itself after the drop.
        // MoveSelected already deletes them, so the drop is reported as a copy.
        AEvent->setDropAction(Qt::CopyAction);
        AEvent->accept();
        TakeFromPartner();
    }
    void keyPressEvent(QKeyEvent* AEvent) override
    {
        // Handled here and not passed on, so Enter moves the selection instead of pressing the
        // dialog's default button.
        if (AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter ||
            AEvent->key() == Qt::Key_Space)
            return GiveAway();
        QTreeWidget::keyPressEvent(AEvent);
    }
};

// The colour is taken from the palette at this moment; a later palette change does not recolour
// the item.
void SetMark(QTreeWidgetItem* AItem, bool AMarked)
{
    AItem->setData(0, StateRole, AMarked ? 1 : 0);
    AItem->setForeground(0, QApplication::palette().color(AMarked ? QPalette::PlaceholderText
                                                                  : QPalette::WindowText));
}

bool Marked(const QTreeWidgetItem* AItem)
{
    return AItem->data(0, StateRole).toInt() == 1;
}

// A null parent stands for the top level, here and in ChildAt, so that callers can walk all levels
// in the same way.
int ChildCount(QTreeWidget* ATree, QTreeWidgetItem* AParent)
{
    return AParent ? AParent->childCount() : ATree->topLevelItemCount();
}

QTreeWidgetItem* ChildAt(QTreeWidget* ATree, QTreeWidgetItem* AParent, int AIndex)
{
    return AParent ? AParent->child(AIndex) : ATree->topLevelItem(AIndex);
}

// The child of AParent (top level without one) with that text, made when there is none.
QTreeWidgetItem* ChildNamed(QTreeWidget* ATree, QTreeWidgetItem* AParent, const String& AText,
                            bool AMarked, bool* AMade = nullptr)
{
    // The first match wins and keeps its own mark; AMarked counts only for a new item.
    for (int K = 0; K < ChildCount(ATree, AParent); ++K)
        if (ChildAt(ATree, AParent, K)->text(0) == AText)
            return ChildAt(ATree, AParent, K);
    // Passing the parent or the tree to the constructor also appends the item as the last one
    // there and hands over its ownership.
    auto* Item = AParent ? new QTreeWidgetItem(AParent) : new QTreeWidgetItem(ATree);
    Item->setText(0, AText);
    SetMark(Item, AMarked);
    if (AMade)
        *AMade = true;
    return Item;
}

// Merges a branch into the tree: nodes with the same text at the same level are reused, and only
// missing ones are added. Copying "+B2" with "-K4" into a "+B2" that holds "-K3" leaves one "+B2"
// with both. A name that is already there is not added twice.
QTreeWidgetItem* CopyInto(QTreeWidget* ATree, QTreeWidgetItem* AParent,
                          const QTreeWidgetItem* ANode)
{
    QTreeWidgetItem* Copy = ChildNamed(ATree, AParent, ANode->text(0), Marked(ANode));
    for (int K = 0; K < ANode->childCount(); ++K)
        CopyInto(ATree, Copy, ANode->child(K));
    return Copy;
}

} // namespace

// Splits at the first "-" and at a "+" before it: "=A1+B2-K3" gives "=A1", "+B2", "-K3", and
// "=A1-K3" gives "=A1", an empty level and "-K3". Without a "-" the whole text is the name, with
// both levels empty.
std::array<String, 3> SplitNameLevels(const String& AName)
{
    const qsizetype Minus = AName.indexOf(u'-');
    if (Minus < 0)
        return {String(), String(), AName};
    qsizetype Plus = AName.indexOf(u'+');
    // A "+" behind the first "-" belongs to the name: "=A1-K3+X" keeps "-K3+X" as its last part.
    if (Plus > Minus)
        Plus = -1;
    // Where the text in front of the levels ends. It is 0 for "+B2-K3", which passes the test
    // below with an empty first level, while "AB-K3" gives 2, has no "=" and stays whole.
    const qsizetype FirstEnd = Plus >= 0 ? Plus : Minus;
    // Text before the levels that is not a function level stays part of the name, so that
    // joining the levels always gives the name again.
    if (FirstEnd > 0 && !AName.left(FirstEnd).contains(u'='))
        return {String(), String(), AName};
    return {AName.left(FirstEnd), Plus >= 0 ? AName.mid(Plus, Minus - Plus) : String(),
            AName.mid(Minus)};
}

TManipNames ManipNamesOf(const TStringList* AList)
{
    TManipNames Names;
    // A null list counts as empty. An entry is marked when it has an object attached; the pointer
    // is only compared with null, never followed.
    if (AList)
        for (int K = 0; K < AList->Count(); ++K)
            Names.push_back({AList->Strings(K), AList->Objects(K) != nullptr});
    return Names;
}

void FillTreeFromList(QTreeWidget* ATree, const TManipNames& ANames, TManipView AView)
{
    ATree->clear();
    for (const TManipName& N : ANames) {
        if (AView == mvFlat) {
            auto* Item = new QTreeWidgetItem(ATree);
            Item->setText(0, N.Name);
            SetMark(Item, N.Marked);
            continue;
        }
        // Level nodes are shared and the name below them is new each time: "=A1+B2-K3" and
        // "=A1+B2-K4" make one "=A1", one "+B2" and two names.
        const std::array<String, 3> Levels = SplitNameLevels(N.Name);
        QTreeWidgetItem* Parent = nullptr;
        if (!Levels[0].isEmpty())
            Parent = ChildNamed(ATree, nullptr, Levels[0], false);
        // Without a first level Parent is still null here, so "+B2" becomes a top-level node.
        if (!Levels[1].isEmpty())
            Parent = ChildNamed(ATree, Parent, Levels[1], false);
        // Made without looking for an equal one, so a name listed twice appears twice.
        auto* Item = Parent ? new QTreeWidgetItem(Parent) : new QTreeWidgetItem(ATree);
        Item->setText(0, Levels[2]);
        SetMark(Item, N.Marked);
    }
}

QStringList TreeToList(const QTreeWidget* ATree, TManipView AView)
{
    QStringList Names;
    for (int K = 0; K < ATree->topLevelItemCount(); ++K) {
        const QTreeWidgetItem* Top = ATree->topLevelItem(K);
        // A node without children is taken as a complete name, whatever its depth. For this reason
        // emptied level nodes must not stay in a tree.
        if (AView == mvFlat || Top->childCount() == 0) {
            Names.append(Top->text(0));
            continue;
        }
        for (int C = 0; C < Top->childCount(); ++C) {
            const QTreeWidgetItem* Child = Top->child(C);
            if (Child->childCount() == 0) {
                Names.append(Top->text(0) + Child->text(0));
                continue;
            }
            // Joining the texts from the top down undoes the split: "=A1", "+B2" and "-K3" give
            // "=A1+B2-K3". The split makes three levels at most, so nothing deeper is read.
            for (int G = 0; G < Child->childCount(); ++G)
                Names.append(Top->text(0) + Child->text(0) + Child->child(G)->text(0));
        }
    }
    return Names;
}

TManipulationForm::TManipulationForm(QWidget* AOwner) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("ManipulationForm"));
    resize(522, 194);
    setMinimumWidth(522);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    FOk = new QPushButton(GetToolString(1), this);
    FOk->setObjectName(QStringLiteral("BtnOk"));
    FOk->setDefault(true);
    FCancel = new QPushButton(GetToolString(2), this);
    FCancel->setObjectName(QStringLiteral("BtnCancel"));
    connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);

    FPopupMenu = new QMenu(this);
    FPopupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    FPopupHierachical = FPopupMenu->addAction(GetToolString(52014));
    FPopupHierachical->setObjectName(QStringLiteral("PopupHierachical"));
    FPopupHierachical->setCheckable(true);
    FPopupHierachical->setChecked(true);
    // The triggered signal comes from the user's choice and not from setChecked, so SetView can
    // set the tick without being called again.
    connect(FPopupHierachical, &QAction::triggered, this,
            [this](bool AOn) { SetView(AOn ? mvHierachi : mvFlat); });

    FLabelExcluded = new QLabel(this);
    FLabelExcluded->setObjectName(QStringLiteral("LabelExcluded"));
    FLabelIncluded = new QLabel(this);
    FLabelIncluded->setObjectName(QStringLiteral("LabelIncluded"));
    FExcluded = MakeTree(QStringLiteral("TreeViewExcluded"));
    FIncluded = MakeTree(QStringLiteral("TreeViewIncluded"));

    const auto Button = [this](const char* AName, const char* AText) {
        auto* B = new QPushButton(QString::fromLatin1(AText), this);
        B->setObjectName(QString::fromLatin1(AName));
        QFont Bold = B->font();
        Bold.setBold(true);
        B->setFont(Bold);
        return B;
    };
    FInclude = Button("BtnInclude", ">");
    FIncludeAll = Button("BtnIncludeAll", ">>");
    FExclude = Button("BtnExclude", "<");
    FExcludeAll = Button("BtnExcludeAll", "<<");
    connect(FInclude, &QPushButton::clicked, this, [this] { MoveSelected(FExcluded, FIncluded); });
    connect(FExclude, &QPushButton::clicked, this, [this] { MoveSelected(FIncluded, FExcluded); });
    // Selecting everything also selects the level nodes; MoveSelected then takes whole branches
    // and skips the nodes below them.
    connect(FIncludeAll, &QPushButton::clicked, this, [this] {
        FExcluded->selectAll();
        MoveSelected(FExcluded, FIncluded);
    });
    connect(FExcludeAll, &QPushButton::clicked, this, [this] {
        FIncluded->selectAll();
        MoveSelected(FIncluded, FExcluded);
    });

    auto* Left = new QVBoxLayout;
    Left->addWidget(FLabelExcluded);
    Left->addWidget(FExcluded);
    auto* Middle = new QVBoxLayout;
    Middle->addStretch();
    for (QPushButton* B : {FInclude, FIncludeAll, FExclude, FExcludeAll})
        Middle->addWidget(B);
    Middle->addStretch();
    auto* Right = new QVBoxLayout;
    Right->addWidget(FLabelIncluded);
    Right->addWidget(FIncluded);
    // Both tree columns have stretch 1 and share any extra width equally, while the button columns
    // keep theirs.
    auto* Panel = new QHBoxLayout;
    Panel->addLayout(Left, 1);
    Panel->addLayout(Middle);
    Panel->addLayout(Right, 1);
    auto* Buttons = new QVBoxLayout;
    Buttons->addWidget(FOk);
    Buttons->addWidget(FCancel);
    Buttons->addStretch();
    auto* Outer = new QHBoxLayout(this);
    Outer->addLayout(Panel, 1);
    Outer->addLayout(Buttons);
}

QTreeWidget* TManipulationForm::MakeTree(const QString& AName)
{
    auto* Tree = new TManipTree(this);
    Tree->setObjectName(AName);
    Tree->setHeaderHidden(true);
    Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Tree->setDragEnabled(true);
    Tree->setAcceptDrops(true);
    Tree->setDragDropMode(QAbstractItemView::DragDrop);
    Tree->setDefaultDropAction(Qt::CopyAction);
    Tree->setIndentation(25);
    Tree->setRootIsDecorated(false);
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // Both trees open the same menu, since the view is switched for both together.
    connect(Tree, &QWidget::customContextMenuRequested, this, [this, Tree](const QPoint& APos) {
        FPopupMenu->popup(Tree->viewport()->mapToGlobal(APos));
    });
    // The partner is looked up at each call, not now: while the first tree is being made, the
    // second does not exist yet.
    Tree->Partner = [this, Tree] { return Other(Tree); };
    Tree->TakeFromPartner = [this, Tree] { MoveSelected(Other(Tree), Tree); };
    Tree->GiveAway = [this, Tree] { MoveSelected(Tree, Other(Tree)); };
    // Moves the whole selection, not just the item that was double-clicked.
    connect(Tree, &QTreeWidget::itemDoubleClicked, this,
            [this, Tree] { MoveSelected(Tree, Other(Tree)); });
    return Tree;
}

void TManipulationForm::SetEnableHierachicView(bool AValue)
{
    FEnableHierachicView = AValue;
    // A tree cannot stay in levels once they are disabled, so it is rebuilt flat.
    if (!AValue && FView == mvHierachi)
        SetView(mvFlat);
}

void TManipulationForm::SetView(TManipView AView)
{
    if (AView == FView)
        return;
    // Choosing the level view also enables it, so the two settings cannot contradict each other.
    if (AView == mvHierachi)
        FEnableHierachicView = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QStringList Included, Excluded;
    // Must come before FView changes, because ReadTrees joins the nodes according to FView. Read
    // as flat, a tree in levels would give only its top-level texts.
    ReadTrees(Included, Excluded);
    FView = AView;
    FPopupHierachical->setChecked(AView == mvHierachi);
    // TreeToList returns texts only, so the names go back in with no mark.
    const auto Unmarked = [](const QStringList& ANames) {
        TManipNames Names;
        for (const QString& N : ANames)
            Names.push_back({N, false});
        return Names;
    };
    FillTrees(Unmarked(Included), Unmarked(Excluded));
    QApplication::restoreOverrideCursor();
}

void TManipulationForm::FillTrees(const TManipNames& AIncluded, const TManipNames& AExcluded)
{
    // Fills both trees in the current view and replaces what they held; the nodes are expanded
    // last, when all of them exist.
    FillTreeFromList(FIncluded, AIncluded, FView);
    FillTreeFromList(FExcluded, AExcluded, FView);
    FIncluded->expandAll();
    FExcluded->expandAll();
}

void TManipulationForm::ReadTrees(QStringList& AIncluded, QStringList& AExcluded) const
{
    AIncluded = TreeToList(FIncluded, FView);
    AExcluded = TreeToList(FExcluded, FView);
}

void TManipulationForm::MoveSelected(QTreeWidget* ASource, QTreeWidget* ADest)
{
    QList<QTreeWidgetItem*> Selected = ASource->selectedItems();
    // A node moves with its subtree: selected nodes under a selected node are left to it.
    const auto UnderSelected = [&](const QTreeWidgetItem* AItem) {
        // Deleting a node also frees its children. If a child were listed beside its selected
        // ancestor, the loop below would use it after it was freed.
        for (const QTreeWidgetItem* P = AItem->parent(); P; P = P->parent())
            if (Selected.contains(P))
                return true;
        return false;
    };
    QList<QTreeWidgetItem*> Moving;
    for (QTreeWidgetItem* Item : Selected)
        if (!UnderSelected(Item))
            Moving.append(Item);
    QTreeWidgetItem* Last = nullptr;
    // In tree order, so that moved names keep their order.
    for (QTreeWidgetItem* Node : Moving) {
        // Collected from the root down, so that the same path can be found or made in the
        // destination: moving "-K3" from "=A1" and "+B2" first provides those two nodes there.
        QList<QTreeWidgetItem*> Ancestors;
        for (QTreeWidgetItem* P = Node->parent(); P; P = P->parent())
            Ancestors.prepend(P);
        QTreeWidgetItem* Parent = nullptr;
        for (const QTreeWidgetItem* A : Ancestors)
            Parent = ChildNamed(ADest, Parent, A->text(0), Marked(A));
        Last = CopyInto(ADest, Parent, Node);
        // The parent has to be read before the node is deleted.
        QTreeWidgetItem* Up = Node->parent();
        delete Node;
        // Removes levels left without names, going upwards; otherwise TreeToList would return an
        // empty "=A1" as a name. No node still waiting in Moving is hit, because nodes below a
        // selected ancestor were left out.
        while (Up && Up->childCount() == 0) {
            QTreeWidgetItem* Next = Up->parent();
            delete Up;
            Up = Next;
        }
    }
    // Opens the path to the node moved last. With nothing selected Last is null and nothing
    // happens.
    for (QTreeWidgetItem* P = Last; P; P = P->parent())
        P->setExpanded(true);
}

int ShowManipulationForm(std::unique_ptr<TStringList>& AIncluded,
                         std::unique_ptr<TStringList>& AExcluded, const String& ACaption,
                         const String& AIncludedLabel, const String& AExcludedLabel, int)
{
    TManipulationForm Form(QApplication::activeWindow());
    Form.setWindowTitle(ACaption);
    Form.LabelExcluded()->setText(AExcludedLabel);
    Form.LabelIncluded()->setText(AIncludedLabel);
    Form.FillTrees(ManipNamesOf(AIncluded.get()), ManipNamesOf(AExcluded.get()));
    Form.SetEnableHierachicView(true);
    Form.PopupHierachical()->setChecked(false);
    const int Result = Form.exec();
    QCoreApplication::processEvents();
    // After a cancel both lists stay as they were, and a null one stays null.
    if (Result == QDialog::Accepted) {
        QStringList Included, Excluded;
        Form.ReadTrees(Included, Excluded);
        const auto Put = [](std::unique_ptr<TStringList>& AList, const QStringList& ANames) {
            if (!AList)
                AList = std::make_unique<TStringList>();
            // The list object is kept and refilled, so the caller's pointer to an existing list
            // stays valid. Names are added without objects.
            AList->Clear();
            for (const QString& N : ANames)
                AList->Add(N);
        };
        Put(AIncluded, Included);
        Put(AExcluded, Excluded);
    }
    return Result;
}

int ManipulateLists(std::unique_ptr<TStringList>& AIncluded,
                    std::unique_ptr<TStringList>& AExcluded, const String& ACaption,
                    const String& AIncludedLabel, const String& AExcludedLabel)
{
    // The last argument is left to its default; ShowManipulationForm does not use its value.
    return ShowManipulationForm(AIncluded, AExcluded, ACaption, AIncludedLabel, AExcludedLabel);
}

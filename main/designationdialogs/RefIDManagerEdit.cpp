// The manager's edits: add, rename, delete, cut, copy, paste, delete unused and reorder. Each
// changes the store at once and marks the project changed.

#include "designationdialogs/RefIDManager.h"

#include "designationdialogs/RefIDInputForm.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"

#include <QAction>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>

namespace {

// The designation's address is kept as an integer in the item's column 0 under UserRole. A null
// item gives null, and so does an item that was never given an address, because an unset variant
// converts to 0. Callers use that to recognise the root and the none row.
TReferenceID* RefOf(const QTreeWidgetItem* AItem)
{
    return AItem ? reinterpret_cast<TReferenceID*>(AItem->data(0, Qt::UserRole).value<quintptr>())
                 : nullptr;
}

// The item holds just the address and does not own the designation, so whoever frees a designation
// must also remove or refill the item that points at it.
void SetRef(QTreeWidgetItem* AItem, TReferenceID* ARefID)
{
    AItem->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(ARefID)));
}

// The walk starts at the node itself, so a node counts as below itself. PasteItem and
// PrepareEditPopup both use this to keep a cut subtree from being pasted inside itself.
bool IsBelow(const QTreeWidgetItem* ANode, const QTreeWidgetItem* AAncestor)
{
    for (const QTreeWidgetItem* N = ANode; N; N = N->parent())
        if (N == AAncestor)
            return true;
    return false;
}

void Info2003(const String& AFullText)
{
    MessageDlgOk(ProgramTitle(), Format(GetLanguageText(2003), {AFullText}), mtInformation);
}

} // namespace

String TRefIdDialog::PreTextOf(TAspectKind AAspect) const
{
    return FControls[std::size_t(AAspect)].PreText;
}

// In selection mode row 0 is the none row, so index 4 of the store's list is shown in row 5. In
// management mode there is no such row and index 4 is row 4.
int TRefIdDialog::ListRowOfIndex(int AListIndex) const
{
    return FSetupOnly ? AListIndex : AListIndex + 1;
}

void TRefIdDialog::MarkChanged()
{
    FDrawing->SetSaved(false);
}

// Common end of most edits: focus returns to the view that is shown, and the aspect label's buddy
// follows it, so the label's shortcut leads to the tree or the list, whichever is visible. It does
// not mark the project changed, as it also runs after a cancelled add or a mere copy.
void TRefIdDialog::AfterEdit(TAspectKind AAspect)
{
    TAspectControls& C = Controls(AAspect);
    QTreeWidget* View = TreeMode() ? C.TreeView : C.ListView;
    View->viewport()->update();
    View->setFocus();
    C.ActLabel->setBuddy(View);
    UpdateActions();
}

// Everything that may still point at the designation lets go first, and the aspect list disposes
// of it last. The tree node or list row is left to the caller, which must remove it or refill the
// view.
void TRefIdDialog::FreeDesignation(TAspectKind AAspect, TReferenceID* ARefID)
{
    if (!ARefID)
        return;
    // The loop repeats until Remove reports a negative result, so a designation entered several
    // times among the last used ones leaves no entry behind.
    if (TReferenceIDList* Last = FRefIDs->LastIDList(AAspect))
        while (Last->Remove(ARefID) >= 0) {
        }
    if (FInRefID && FInRefID->Items(AAspect) == ARefID)
        FInRefID->SetItems(AAspect, nullptr);
    // The address is noted while the designation still exists. After Dispose the entry may be
    // compared but not followed.
    FDeleted.insert(ARefID);
    if (TReferenceIDList* L = FRefIDs->List(AAspect))
        L->Dispose(ARefID);
}

// Forgets the held node without deleting it. Only a cut node was greyed, so only then is the
// default text colour put back.
void TRefIdDialog::ReleaseCopyNode()
{
    if (FCopyNode && FCopyIsCut)
        FCopyNode->setForeground(0, QBrush());
    FCopyNode = nullptr;
    FCopyIsCut = false;
}

// Designations are freed from the leaves upwards while all the items still exist. One delete of
// the top item then removes it from its parent and takes its child items with it.
void TRefIdDialog::DeleteNodeTree(TAspectKind AAspect, QTreeWidgetItem* ANode)
{
    std::function<void(QTreeWidgetItem*)> Free = [&](QTreeWidgetItem* N) {
        for (int K = 0; K < N->childCount(); ++K)
            Free(N->child(K));
        // The node held for paste may lie anywhere in the subtree, so each node is compared.
        // Otherwise FCopyNode would point at a deleted item; LastHintNode is cleared for the same
        // reason.
        if (N == FCopyNode) {
            FCopyNode = nullptr;
            FCopyIsCut = false;
        }
        if (N == LastHintNode)
            LastHintNode = nullptr;
        FreeDesignation(AAspect, RefOf(N));
    };
    Free(ANode);
    delete ANode;
}

// Searches depth first, testing a child before what lies below it, and returns the first node in
// use or null. ANode itself is not tested, so DeleteItem and CutItem check its designation
// beforehand.
QTreeWidgetItem* TRefIdDialog::FindUsedBelow(QTreeWidgetItem* ANode) const
{
    for (int K = 0; K < ANode->childCount(); ++K) {
        QTreeWidgetItem* Child = ANode->child(K);
        if (const TReferenceID* R = RefOf(Child); R && FDrawing->ReferenceIDInUse(R, ri_All))
            return Child;
        if (QTreeWidgetItem* Below = FindUsedBelow(Child))
            return Below;
    }
    return nullptr;
}

// ---- add

void TRefIdDialog::AddDesignation(bool AAsChild)
{
    const TAspectKind A = ActiveAspect();
    TAspectControls& C = Controls(A);
    const bool Tree = TreeMode();
    String Text = PreTextOf(A);
    String Descr;
    QTreeWidgetItem* RefNode = nullptr;
    QTreeWidgetItem* RefRow = nullptr;
    if (Tree) {
        QTreeWidgetItem* Root = C.TreeView->topLevelItem(0);
        // A child goes under the current node. Without a current node, or for a top level add, the
        // root is the parent.
        RefNode = AAsChild && C.TreeView->currentItem() ? C.TreeView->currentItem() : Root;
        if (const TReferenceID* R = RefOf(RefNode); R && PanelShown(A)) {
            if (FRefIDs->Syntax().DotIsPrefix())
                Text = QStringLiteral(".");
            Descr = R->Discription();
        }
    } else {
        RefRow = C.ListView->currentItem();
        // Without a current row the first row supplies the suggested text. In selection mode that
        // can be the none row, which has no designation, so the aspect's prefix text stays as the
        // suggestion.
        if (const TReferenceID* R = RefOf(RefRow ? RefRow : C.ListView->topLevelItem(0));
            R && PanelShown(A)) {
            Text = R->StringID();
            Descr = R->Discription();
        }
    }
    if (InputReferenceDesignation(GetLanguageText(1030), Text, Descr)) {
        const String Entered = Text.trimmed();
        // In the tree the user types just the node's own part: below a node whose full text is
        // =A1, entering .B2 gives =A1.B2. In the list the entry is already the full designation.
        const String Full = Tree ? NodeFullText(RefNode) + Entered : Entered;
        TReferenceIDList* L = FRefIDs->List(A);
        if (Entered.isEmpty()) {
            // nothing to add
        } else if (TReferenceID* Existing = L ? L->TextFindReferenceID(Full) : nullptr) {
            // A designation that exists already is not added twice; it is selected and the user is
            // told.
            SelectRefID(A, Existing);
            Info2003(Full);
        } else {
            // A hidden panel is opened only now, when something is really added, so a cancelled,
            // empty or duplicate entry leaves it hidden.
            if (!PanelShown(A)) {
                ShowPanel(A, true);
                C.TreeView->setVisible(Tree);
                C.ListView->setVisible(!Tree);
                LayoutAspectPanels();
            }
            if (Tree) {
                TReferenceID* Parent = RefOf(RefNode);
                TReferenceID* New = nullptr;
                // The store's list is flat, so the child is placed directly behind its parent:
                // with the parent at index 3 it takes index 4. If the parent is the root or is not
                // in the list, the designation goes in through AddID.
                if (Parent && L && L->IndexOf(Parent) >= 0)
                    New = L->InsertReferenceID(L->IndexOf(Parent) + 1, Full, Descr);
                else
                    New = FRefIDs->AddID(A, Full, Descr);
                auto* Node = new QTreeWidgetItem(RefNode, {Entered});
                SetRef(Node, New);
                RefNode->setExpanded(true);
                // Only a child becomes the current node, so adding children repeatedly goes one
                // level deeper each time. A top level add leaves the selection where it was.
                if (AAsChild) {
                    C.TreeView->setCurrentItem(Node);
                    C.TreeView->scrollToItem(Node);
                }
            } else {
                QTreeWidget* List = C.ListView;
                const int Row = RefRow ? List->indexOfTopLevelItem(RefRow) : -1;
                const TReferenceID* After = RefOf(RefRow);
                TReferenceID* New = nullptr;
                QTreeWidgetItem* Item = nullptr;
                // With no current row, or with the last one current, the new row goes to the end.
                // Otherwise it follows the current row.
                if (Row < 0 || Row == List->topLevelItemCount() - 1 || !L) {
                    New = FRefIDs->AddID(A, Full, Descr);
                    Item = new QTreeWidgetItem(List);
                } else {
                    // The none row has no designation, so After is null and the new one becomes
                    // index 0 of the store, shown in row 1 directly below the none row.
                    New = L->InsertReferenceID(After ? L->IndexOf(After) + 1 : 0, Full, Descr);
                    Item = new QTreeWidgetItem;
                    List->insertTopLevelItem(Row + 1, Item);
                }
                Item->setText(0, Full);
                Item->setText(1, Descr);
                SetRef(Item, New);
                List->setCurrentItem(Item);
                List->scrollToItem(Item);
            }
            MarkChanged();
        }
    }
    AfterEdit(A);
}

// ---- rename and describe

void TRefIdDialog::EditItem()
{
    const TAspectKind A = ActiveAspect();
    TAspectControls& C = Controls(A);
    TReferenceID* R = SelectedRefID(A);
    TReferenceIDList* L = FRefIDs->List(A);
    if (!R || !L)
        return;
    const bool Tree = TreeMode();
    QTreeWidgetItem* Node = Tree ? C.TreeView->currentItem() : C.ListView->currentItem();
    // The tree offers only the node's own part for editing, the list the whole designation. Full
    // below is put together to match.
    String Text = Tree ? Node->text(0) : R->StringID();
    String Descr = R->Discription();
    if (!InputReferenceDesignation(StripHotkey(ActionEditItem->text()), Text, Descr))
        return;
    const String Entered = Text.trimmed();
    QTreeWidgetItem* ParentNode = Tree ? Node->parent() : nullptr;
    const String Full =
        ParentNode && RefOf(ParentNode) ? NodeFullText(ParentNode) + Entered : Entered;
    if (Entered.isEmpty())
        return;
    // Finding the designation itself is no conflict, which lets the user keep the name and change
    // only the description.
    if (TReferenceID* Other = L->TextFindReferenceID(Full); Other && Other != R) {
        SelectRefID(A, Other);
        Info2003(Full);
        return;
    }
    // The old text must be taken before SetID, since the loop below finds the dependent
    // designations by it.
    const String OldFull = R->ID();
    const bool Changed = Full != OldFull;
    if (Changed) {
        R->SetID(Full);
        Node->setText(0, Tree ? Entered : R->StringID());
    }
    R->SetDiscription(Descr);
    if (!Tree)
        Node->setText(1, Descr);
    if (Changed) {
        bool Asked = false;
        // Every node by its designation, made at the first other one renamed.
        QHash<const TReferenceID*, QTreeWidgetItem*> NodeOf;
        // Designations starting with the old text are renamed along with this one. Changing =A1 to
        // =B7 turns =A1.K2 into =B7.K2: the first three characters are replaced and .K2 is kept.
        // The match is by text, not by position in the tree.
        for (int I = 0; I < L->Count(); ++I) {
            TReferenceID* O = L->GetReferenceIDs(I);
            if (!O || O == R || !O->ID().startsWith(OldFull))
                continue;
            // In the list the user is asked once, at the first dependent designation found.
            // Declining ends the loop, but the edited designation keeps its new name. In the tree
            // the others follow without a question.
            if (!Tree && !Asked) {
                Asked = true;
                if (AskYesNo(StripHotkey(ActionEditItem->text()),
                             Format(GetLanguageText(2019), {OldFull}), mtConfirmation, true) != 1)
                    break;
            }
            O->SetID(Full + O->ID().mid(OldFull.size()));
            if (Tree) {
                // The node shows its part below the parent node; an unrelated designation that
                // was renamed with it must not keep its old text on screen.
                if (NodeOf.isEmpty())
                    for (QTreeWidgetItemIterator It(C.TreeView); *It; ++It)
                        NodeOf.insert(RefOf(*It), *It);
                // Below a parent whose full text is =B7, the designation =B7.K2 shows as .K2. If
                // it does not start with the parent's text, the node shows it whole.
                if (QTreeWidgetItem* ON = NodeOf.value(O)) {
                    const String ParentText = NodeFullText(ON->parent());
                    ON->setText(0, O->ID().startsWith(ParentText) ? O->ID().mid(ParentText.size())
                                                                  : O->ID());
                }
            } else if (QTreeWidgetItem* Row = C.ListView->topLevelItem(ListRowOfIndex(I));
                       Row && RefOf(Row) == O) {
                Row->setText(0, O->StringID());
            }
        }
        C.TreeView->viewport()->update();
    }
    MarkChanged();
    AfterEdit(A);
}

// ---- delete

void TRefIdDialog::DeleteItem()
{
    const TAspectKind A = ActiveAspect();
    TAspectControls& C = Controls(A);
    TReferenceID* R = SelectedRefID(A);
    if (!R)
        return;
    // The drawing is asked directly instead of relying on the Used flag, which is only as recent
    // as the last usage update.
    if (FDrawing->ReferenceIDInUse(R, ri_All)) {
        MessageDlgOk(ProgramTitle(), Format(GetLanguageText(1382), {C.StrAspect, R->StringID()}),
                     mtWarning);
        return;
    }
    const bool Tree = TreeMode();
    QTreeWidgetItem* Node = Tree ? C.TreeView->currentItem() : C.ListView->currentItem();
    if (AskYesNo(ProgramTitle(),
                 Format(GetLanguageText(1383), {C.StrAspect, Tree ? Node->text(0) : R->StringID()}),
                 mtConfirmation, true) != 1)
        return;
    if (Tree) {
        // One used designation further down stops the whole deletion. It is selected so that the
        // user sees what is in the way, and nothing has been freed by then.
        if (QTreeWidgetItem* Used = FindUsedBelow(Node)) {
            MessageDlgOk(ProgramTitle(),
                         Format(GetLanguageText(1382), {C.StrAspect, NodeFullText(Used)}),
                         mtWarning);
            C.TreeView->setCurrentItem(Used);
            C.TreeView->scrollToItem(Used);
            return;
        }
        // The selection moves to the parent before the subtree goes, so the view's current item is
        // not one being deleted. A node with a designation is not the root, so it has a parent.
        C.TreeView->setCurrentItem(Node->parent());
        DeleteNodeTree(A, Node);
    } else {
        QTreeWidget* List = C.ListView;
        const int Row = List->indexOfTopLevelItem(Node);
        FreeDesignation(A, R);
        delete Node;
        const int Count = List->topLevelItemCount();
        // The row that moved up into the gap is selected. If row 4 of five rows was deleted, four
        // remain and min(4, 3) selects row 3, the new last one.
        if (Count > 0)
            List->setCurrentItem(List->topLevelItem(std::min(Row, Count - 1)));
    }
    MarkChanged();
    AfterEdit(A);
}

// ---- cut, copy, paste

void TRefIdDialog::CutItem()
{
    const TAspectKind A = ActiveAspect();
    TAspectControls& C = Controls(A);
    // An earlier cut or copy is dropped before any check, so it is gone even when this cut is
    // refused.
    ReleaseCopyNode();
    QTreeWidgetItem* Node = C.TreeView->currentItem();
    TReferenceID* R = RefOf(Node);
    if (!TreeMode() || !R)
        return;
    if (FDrawing->ReferenceIDInUse(R, ri_All)) {
        MessageDlgOk(ProgramTitle(), Format(GetLanguageText(1382), {C.StrAspect, R->StringID()}),
                     mtWarning);
        return;
    }
    if (QTreeWidgetItem* Used = FindUsedBelow(Node)) {
        MessageDlgOk(ProgramTitle(),
                     Format(GetLanguageText(1382), {C.StrAspect, NodeFullText(Used)}), mtWarning);
        C.TreeView->setCurrentItem(Used);
        return;
    }
    // Cutting changes nothing in the store: the node is only remembered and greyed, and PasteItem
    // does the actual move. That is why the project is not marked changed here.
    FCopyNode = Node;
    FCopyIsCut = true;
    Node->setForeground(0, QColor(0xC0, 0xC0, 0xC0));
    AfterEdit(A);
}

void TRefIdDialog::CopyItem()
{
    const TAspectKind A = ActiveAspect();
    QTreeWidgetItem* Node = Controls(A).TreeView->currentItem();
    if (!TreeMode() || !RefOf(Node))
        return;
    // Unlike in CutItem, the earlier node is released only once there is something to copy. If
    // that node was cut, it gets its normal colour back.
    ReleaseCopyNode();
    FCopyNode = Node;
    AfterEdit(A);
}

// Copies one node and, by recursion, everything below it. Each copy is a new designation whose
// text is the new parent's full text plus the name, with the source's description.
void TRefIdDialog::CopyNodeTo(TAspectKind AAspect, QTreeWidgetItem* ASource,
                              QTreeWidgetItem* ATarget, const String& AName, QTreeWidgetItem* ASkip)
{
    const TReferenceID* From = RefOf(ASource);
    TReferenceID* New = FRefIDs->AddID(AAspect, NodeFullText(ATarget) + AName,
                                       From ? From->Discription() : String());
    auto* Node = new QTreeWidgetItem(ATarget, {AName});
    SetRef(Node, New);
    // The outermost call passes null, so the first node created becomes the one to skip at every
    // deeper level. When a node is copied into its own descendant, the copy lies inside the
    // source, and without the skip the recursion would copy its own result.
    QTreeWidgetItem* Skip = ASkip ? ASkip : Node;
    // The children as they were: the new node may land inside the copied subtree.
    std::vector<QTreeWidgetItem*> Children;
    for (int K = 0; K < ASource->childCount(); ++K)
        if (ASource->child(K) != Skip)
            Children.push_back(ASource->child(K));
    for (QTreeWidgetItem* Child : Children)
        CopyNodeTo(AAspect, Child, Node, Child->text(0), Skip);
}

void TRefIdDialog::PasteItem()
{
    const TAspectKind A = ActiveAspect();
    QTreeWidget* Tree = Controls(A).TreeView;
    QTreeWidgetItem* Target = Tree->currentItem();
    QTreeWidgetItem* Held = FCopyNode;
    // The held node must belong to this aspect's tree, so a paste into another aspect does
    // nothing, and neither does pasting a node onto itself.
    if (!TreeMode() || !Target || !Held || Held->treeWidget() != Tree || Target == Held)
        return;
    // A cut subtree cannot move into itself: the paste would delete its own copy.
    if (FCopyIsCut && IsBelow(Target, Held))
        return;
    String Name = Held->text(0);
    const auto Taken = [Target](const String& AText) {
        for (int K = 0; K < Target->childCount(); ++K)
            if (Target->child(K)->text(0) == AText)
                return true;
        return false;
    };
    // The number is always appended to the original text. If .K1 is taken below the target, .K1(1)
    // is tried, then .K1(2), until a name is free among the target's direct children.
    for (int Counter = 1; Taken(Name); ++Counter)
        Name = Format(QStringLiteral("%s(%d)"), {Held->text(0), Counter});
    CopyNodeTo(A, Held, Target, Name, nullptr);
    Target->setExpanded(true);
    // A move is a copy followed by deletion of the source, so the moved designations are new
    // objects and the old addresses end up in FDeleted. After a plain copy the node stays held and
    // can be pasted again.
    if (FCopyIsCut) {
        Held->setForeground(0, QBrush());
        DeleteNodeTree(A, Held);
        FCopyNode = nullptr;
        FCopyIsCut = false;
    }
    MarkChanged();
    AfterEdit(A);
}

// ---- delete unused

void TRefIdDialog::DelUnused()
{
    const TAspectKind A = ActiveAspect();
    TAspectControls& C = Controls(A);
    // The Used flags are cleared and rebuilt from the drawing before the question, because the
    // deletion below relies on them. They stay refreshed if the user declines.
    FRefIDs->ClearUsed();
    UsedTag = FDrawing->UpdateReferenceIDsUsed();
    if (AskOkCancel(C.StrAspect, C.StrAspect + QStringLiteral(". ") + GetLanguageTextNoHotkey(2397),
                    mtConfirmation) != 1)
        return;
    TReferenceIDList* L = FRefIDs->List(A);
    if (!L)
        return;
    if (!TreeMode()) {
        const QTreeWidgetItem* Row = C.ListView->currentItem();
        const String Caption = Row ? Row->text(0) : String();
        bool Any = false;
        // The loop runs backwards because FreeDesignation takes entries out of this list: removing
        // index 4 leaves indexes 0 to 3 unchanged.
        for (int I = L->Count() - 1; I >= 0; --I)
            if (TReferenceID* R = L->GetReferenceIDs(I); R && !R->Used()) {
                FreeDesignation(A, R);
                Any = true;
            }
        if (Any) {
            MarkChanged();
            // The freed rows still hold old addresses, so the list is filled anew, with the former
            // current row's text as the wanted selection.
            FillListView(A, Caption);
            FListViewSorting[std::size_t(A)] = TSorting();
        }
    } else {
        bool Any = false;
        // Children are handled before their parent, so a branch can vanish in one pass. With .A
        // over .B over .C, all unused, .C goes first, which makes .B a leaf, then .A. If .C is
        // used, all three stay, because only nodes without children are removed.
        std::function<void(QTreeWidgetItem*)> Walk = [&](QTreeWidgetItem* N) {
            for (int K = N->childCount() - 1; K >= 0; --K) {
                QTreeWidgetItem* Child = N->child(K);
                Walk(Child);
                const TReferenceID* R = RefOf(Child);
                if (Child->childCount() == 0 && R && !R->Used()) {
                    // The selection moves up to the parent first, so that the current item is not
                    // the one being deleted.
                    if (C.TreeView->currentItem() == Child)
                        C.TreeView->setCurrentItem(N);
                    DeleteNodeTree(A, Child);
                    Any = true;
                }
            }
        };
        if (QTreeWidgetItem* Root = C.TreeView->topLevelItem(0))
            Walk(Root);
        if (Any)
            MarkChanged();
    }
    AfterEdit(A);
}

void TRefIdDialog::DelAllUnused()
{
    for (TAspectKind A : TAspect::AllAspectKinds()) {
        TAspectControls& C = Controls(A);
        const bool Holds = TreeMode() ? C.TreeView->topLevelItem(0) &&
                                            C.TreeView->topLevelItem(0)->childCount() > 0
                                      : C.ListView->topLevelItemCount() > 1;
        if (!Holds)
            continue;
        // DelUnused works on the active aspect, so each panel is opened and made active before the
        // call. The user is asked separately for each aspect, and declining one does not stop the
        // others.
        if (C.Collapsed)
            SetPanelCollapsed(A, false);
        SetActiveView(A);
        FocusView(A);
        DelUnused();
    }
}

// ---- reorder

void TRefIdDialog::MoveListRow(TAspectKind AAspect, int AFrom, int ATo)
{
    QTreeWidget* List = Controls(AAspect).ListView;
    TReferenceIDList* L = FRefIDs->List(AAspect);
    // Rows are converted to store indexes. In selection mode dragging row 3 to row 1 moves index 2
    // to index 0, while the none row becomes -1 and is rejected below, as source and as target.
    const int Offset = FSetupOnly ? 0 : 1;
    const int From = AFrom - Offset;
    const int To = ATo - Offset;
    if (!L || From < 0 || To < 0 || From == To || From >= L->Count() || To >= L->Count())
        return;
    L->Move(From, To);
    // The row is taken out before it is inserted, so it ends up at row ATo whether it moved up or
    // down.
    QTreeWidgetItem* Row = List->takeTopLevelItem(AFrom);
    List->insertTopLevelItem(ATo, Row);
    List->setCurrentItem(Row);
    MarkChanged();
    List->viewport()->update();
}

// ---- action states

void TRefIdDialog::UpdateActions()
{
    const TAspectKind A = ActiveAspect();
    const TReferenceID* R = SelectedRefID(A);
    ActionAddTopLevelItem->setVisible(TreeMode());
    ActionEditItem->setEnabled(R != nullptr);
    // This goes by the Used flag from the last usage update. DeleteItem asks the drawing again
    // before it deletes anything.
    ActionDeleteItem->setEnabled(R != nullptr && !R->Used());
}

void TRefIdDialog::PrepareEditPopup(TAspectKind AAspect)
{
    TAspectControls& C = Controls(AAspect);
    const bool Tree = TreeMode();
    QTreeWidgetItem* Node = Tree ? C.TreeView->currentItem() : C.ListView->currentItem();
    const TReferenceID* R = Tree ? RefOf(Node) : SelectedRefID(AAspect);
    PopupShow->setVisible(R && R->Used());
    PopupDelete->setEnabled(R && !R->Used());
    PopupDelUnused->setEnabled(UsedTag.UnUsed[std::size_t(AAspect)]);
    PopupEdit->setEnabled(R != nullptr);
    // Cut, copy, paste, expand and collapse exist for the tree only. The tree branch below then
    // narrows them to what the current node allows.
    for (QAction* Item : {PopupCut, PopupCopy, PopupPaste, ActionExpand, ActionCollapse})
        Item->setVisible(Tree);
    if (Tree) {
        // This reads the state just given to PopupDelete, so a used designation can be neither
        // deleted nor cut. A node that is already cut cannot be cut again.
        PopupCut->setEnabled(PopupDelete->isEnabled() && !(FCopyIsCut && FCopyNode == Node));
        PopupCopy->setEnabled(PopupEdit->isEnabled());
        // The conditions mirror those in PasteItem and must change together with them, or the menu
        // would offer a paste that does nothing.
        PopupPaste->setEnabled(Node && FCopyNode && FCopyNode->treeWidget() == C.TreeView &&
                               Node != FCopyNode && !(FCopyIsCut && IsBelow(Node, FCopyNode)));
        const bool Children = Node && Node->childCount() > 0;
        // At most one of the two is shown: expand for a closed node with children, collapse for an
        // open one, neither for a leaf.
        ActionExpand->setVisible(Children && !Node->isExpanded());
        ActionCollapse->setVisible(Children && Node->isExpanded());
    }
    ActionDeleteItem->setEnabled(PopupDelete->isEnabled());
    PopupExportAll->setVisible(FSetupOnly && FRefIDs->InUse());
    PopupExport->setVisible(FSetupOnly);
    PopupImport->setVisible(FSetupOnly);
    PopupExport->setText(GetLanguageText(C.IDS_RefIdExportAspectConst));
    PopupExport->setToolTip(GetLanguageText(C.IDS_RefIdExportAspectConst2));
}

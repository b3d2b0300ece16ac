/*
 * Fills the process-wide debug switches from the command line and shows plan data as a tree in one
 * shared modal window. ShowPlanDataTree builds the tree on the calling thread, then lets the
 * window thread fetch the form, add the tree and run it. The form is kept in a QPointer, so a
 * request after its deletion makes a new one.
 */
#include "PlanDebug.h"

#include "plugins/base/ToolUtil.h"

#include <QApplication>
#include <QPointer>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace plan {

namespace {

QPointer<TDebugForm>& DebugFormRef()
{
    static QPointer<TDebugForm> Form;
    return Form;
}

void AddNode(QTreeWidgetItem* AParent, const TPlanTreeNode& ANode)
{
    auto* Item = new QTreeWidgetItem(AParent, QStringList{ANode.Text});
    // The symbol a node stands for, as the window's data of the node.
    if (ANode.Symbol)
        Item->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(ANode.Symbol)));
    for (const TPlanTreeNode& Child : ANode.Children)
        AddNode(Item, Child);
}

} // namespace

TDebugSwitches& DebugSwitches()
{
    static TDebugSwitches Switches;
    return Switches;
}

void ReadDebugSwitches()
{
    TDebugSwitches& S = DebugSwitches();
    const bool Test = IsCmdSwitch(QStringLiteral("TEST"));
    // One switch sets three flags here and the symbols' test mode below, so they stay equal after
    // a read.
    S.TestDetails = S.TestOutlines = S.TestChecks = Test;
    S.OneGroup = IsCmdSwitch(QStringLiteral("ONEGROUP"));
    S.ShowList = IsCmdSwitch(QStringLiteral("SHOWLIST"));
    S.ShowProcedures = IsCmdSwitch(QStringLiteral("SHOWPROCEDURES"));
    PlanSymbolTestMode() = Test;
}

TDebugForm::TDebugForm(QWidget* AParent) : QDialog(AParent), FTreeView(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("DebugForm"));
    FTreeView->setHeaderHidden(true);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(FTreeView);
    auto* Root = new QTreeWidgetItem(FTreeView, QStringList{QStringLiteral("Test")});
    Root->setExpanded(true);
}

TDebugForm::~TDebugForm()
{
    if (DebugFormRef() == this)
        DebugFormRef() = nullptr;
}

void TDebugForm::ShowTree(const TPlanTreeNode& ANode)
{
    // The root item made by the constructor. Trees of earlier calls stay under it; the new one is
    // appended, which is why the last child is expanded below.
    QTreeWidgetItem* Root = FTreeView->topLevelItem(0);
    AddNode(Root, ANode);
    Root->setExpanded(true);
    Root->child(Root->childCount() - 1)->setExpanded(true);
}

TDebugForm* GetDebugForm()
{
    if (!DebugFormRef())
        DebugFormRef() = new TDebugForm();
    return DebugFormRef();
}

void ShowPlanDataTree(const TKvnTerminalPlanData& AData,
                      const std::function<void(const std::function<void()>&)>& ASynchronize)
{
    const TPlanTreeNode Tree = CreateTree(AData);
    // The lambda refers to the local Tree, so whatever runs it must be done before this function
    // returns; the blocking queued connection below ensures that.
    const auto Show = [&Tree] {
        TDebugForm* Form = GetDebugForm();
        Form->ShowTree(Tree);
        Form->exec();
    };
    // Windows belong to the window thread; a worker hands the window over.
    if (QThread::currentThread() == qApp->thread())
        Show();
    else if (ASynchronize)
        ASynchronize(Show);
    else
        QMetaObject::invokeMethod(qApp, Show, Qt::BlockingQueuedConnection);
}

} // namespace plan

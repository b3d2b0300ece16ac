#pragma once
// The developer aids of the plan program: the debug switches of the command line and the debug
// window that shows a tree of plan data.

#include "PlanTermList.h"

#include <QDialog>

class QTreeWidget;
class QTreeWidgetItem;

namespace plan {

struct TDebugSwitches {
    bool TestDetails = false;
    bool OneGroup = false;
    bool ShowList = false;
    bool TestOutlines = false;
    bool ShowProcedures = false;
    bool TestChecks = false;
    bool operator==(const TDebugSwitches&) const = default;
};

// Set once at start-up, before the plan program starts.
TDebugSwitches& DebugSwitches();
// From the tool command line: "/TEST" sets its three flags (and the plan symbols' test mode).
void ReadDebugSwitches();

// A tree window; Esc closes it. Root "Test".
class TDebugForm : public QDialog {
public:
    explicit TDebugForm(QWidget* AParent = nullptr);
    ~TDebugForm() override;
    QTreeWidget* TreeView() const { return FTreeView; }
    // ANode under the root, expanded.
    void ShowTree(const TPlanTreeNode& ANode);

private:
    QTreeWidget* FTreeView;
};

// The program's one debug window, made on first use.
TDebugForm* GetDebugForm();

// With "/SHOWLIST": the data's tree in the debug window, modally on the window thread (through
// ASynchronize from a worker).
void ShowPlanDataTree(const TKvnTerminalPlanData& AData,
                      const std::function<void(const std::function<void()>&)>& ASynchronize);

} // namespace plan

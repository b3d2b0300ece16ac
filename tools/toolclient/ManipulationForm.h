#pragma once
// The window in which the user divides names (components, cables, terminal rows) into excluded
// and included by moving them between two trees, flat or by the levels of a designation.

#include "platform/rtl/Types.h"

#include <QDialog>
#include <QStringList>
#include <QTreeWidget>

#include <array>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class TStringList;

enum TManipView {
    mvFlat,
    mvHierachi
};

// The three levels of a name: before "+" (or before "-" without "+"; empty without "="), from
// "+" up to "-", and from "-" on (the whole name without "-"). Joined they give the name.
std::array<String, 3> SplitNameLevels(const String& AName);

// A name and whether the caller marked it (shown grey).
struct TManipName {
    String Name;
    bool Marked = false;
};
using TManipNames = std::vector<TManipName>;

// The names of a list, marked where it holds an object.
TManipNames ManipNamesOf(const TStringList* AList);
// The tree's names: one node per name, or under the nodes of their first two levels.
void FillTreeFromList(QTreeWidget* ATree, const TManipNames& ANames, TManipView AView);
// The names of a tree in tree order, the levels of a hierarchical one joined again.
QStringList TreeToList(const QTreeWidget* ATree, TManipView AView);

class TManipulationForm : public QDialog {
    Q_OBJECT
public:
    explicit TManipulationForm(QWidget* AOwner = nullptr);

    TManipView View() const { return FView; }
    void SetView(TManipView AView);
    bool EnableHierachicView() const { return FEnableHierachicView; }
    void SetEnableHierachicView(bool AValue);

    void FillTrees(const TManipNames& AIncluded, const TManipNames& AExcluded);
    void ReadTrees(QStringList& AIncluded, QStringList& AExcluded) const;
    // Moves the selection of ASource to ADest, merging equal names and dropping emptied levels.
    void MoveSelected(QTreeWidget* ASource, QTreeWidget* ADest);

    QTreeWidget* TreeViewExcluded() const { return FExcluded; }
    QTreeWidget* TreeViewIncluded() const { return FIncluded; }
    QLabel* LabelExcluded() const { return FLabelExcluded; }
    QLabel* LabelIncluded() const { return FLabelIncluded; }
    QPushButton* BtnInclude() const { return FInclude; }
    QPushButton* BtnIncludeAll() const { return FIncludeAll; }
    QPushButton* BtnExclude() const { return FExclude; }
    QPushButton* BtnExcludeAll() const { return FExcludeAll; }
    QPushButton* BtnOk() const { return FOk; }
    QPushButton* BtnCancel() const { return FCancel; }
    QAction* PopupHierachical() const { return FPopupHierachical; }

private:
    QTreeWidget* MakeTree(const QString& AName);
    QTreeWidget* Other(const QTreeWidget* ATree) const
    {
        return ATree == FIncluded ? FExcluded : FIncluded;
    }

    TManipView FView = mvFlat;
    bool FEnableHierachicView = false;
    QTreeWidget* FExcluded = nullptr;
    QTreeWidget* FIncluded = nullptr;
    QLabel* FLabelExcluded = nullptr;
    QLabel* FLabelIncluded = nullptr;
    QPushButton *FInclude = nullptr, *FIncludeAll = nullptr, *FExclude = nullptr,
                *FExcludeAll = nullptr, *FOk = nullptr, *FCancel = nullptr;
    QMenu* FPopupMenu = nullptr;
    QAction* FPopupHierachical = nullptr;
};

// Runs the window over the two lists; on OK they are replaced by the trees' names (a list that
// was none is made), otherwise they stay. The last argument is not used. The modal result.
int ShowManipulationForm(std::unique_ptr<TStringList>& AIncluded,
                         std::unique_ptr<TStringList>& AExcluded, const String& ACaption,
                         const String& AIncludedLabel, const String& AExcludedLabel, int = 0);
// The same under the name the plan programs use.
int ManipulateLists(std::unique_ptr<TStringList>& AIncluded,
                    std::unique_ptr<TStringList>& AExcluded, const String& ACaption,
                    const String& AIncludedLabel, const String& AExcludedLabel);

#pragma once

// The tree page's component-function list: the grid "SGridCompFuncList" of names and function
// texts, rebuilt from the items whenever its tab is shown, each accepted edit written back into
// its module or extra, and the two reset buttons.

#include "plugins/panel/core/CompFuncList.h"

#include <QObject>

class QPushButton;
class QTableWidget;

namespace panel {

class TFormTessaro;

class TCompFuncListPage : public QObject {
public:
    TCompFuncListPage(TFormTessaro& form, QTableWidget* grid);

    // Fills the grid (mode 0 names, 1 function texts, 2 both; see the core's routine).
    void UpdateCompFuncList(int mode, bool reset);
    // The tab shown and left.
    void TabSheetCompFuncListShow();
    void TabSheetCompFuncListExit();
    // The reset buttons: every name (mode 0) or every function text (mode 1) made anew.
    void ResetClick(int mode);
    // An edit of a cell: refused (the cell keeps its text and shows why) or written back.
    // Returns the refusal's text number, 0 when accepted.
    int CellEdited(int row, int column, const String& value);
    bool CompFuncListChanged() const { return FChanged; }
    // The database's function text of an article.
    String GetCompFuncText(const String& article) const;

private:
    TCompFuncSources Sources() const;
    void MarkCell(int row, int column, int refusal);
    void TabChanged(int index);

    TFormTessaro& FForm;
    QTableWidget* FGrid = nullptr;
    QPushButton* FResetNames = nullptr;
    QPushButton* FResetFunctions = nullptr;
    bool FFilling = false;
    bool FChanged = false;
    int FShownTab = -1;
};

} // namespace panel

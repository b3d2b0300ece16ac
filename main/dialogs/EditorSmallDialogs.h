#pragma once

// The small editor dialogs: revisions of a project, a check list of items, the unit pages of a
// project and the set-up of an index page.

#include "platform/rtl/Types.h"
#include "uikit/DialogBase.h"

#include <QStringList>

#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class TCompTexts;
class TDrawing;
class TIndexMaster;

// ---- revisions

class TRevisionDialog : public TMrlDialog {
    Q_OBJECT
public:
    explicit TRevisionDialog(QWidget* AOwner = nullptr);
    // Times are file date stamps; 0 is none.
    Integer StartTime = 0;
    Integer StopTime = 0;
    void RefreshRevision();
    void StartBtnClick();
    void EndBtnClick();
    void ContBtnClick();
    // The user's click on the check box (already toggled).
    void UseRevChkClick();
    // Sets the check box as the program does, without its click rule.
    void SetUseRevisions(bool AOn);

    QCheckBox* UseRevChk = nullptr;
    QPushButton *StartBtn = nullptr, *EndBtn = nullptr, *ContBtn = nullptr;
    QLabel *StartLbl = nullptr, *EndLbl = nullptr;

private:
    bool FSetting = false;
};

// The clock of the revision dialog (a file date stamp); tests put their own in.
void SetRevisionClock(std::function<Integer()> AClock);

// True on OK, and only then are both times written.
bool ShowRevisionDialog(Integer& AStartTime, Integer& AStopTime);

// ---- check list

// The component database library has a form of the same name, linked into the same program:
// this one lives in a namespace of its own.
namespace editordialogs {

class TSelectListItems : public TMrlDialog {
    Q_OBJECT
public:
    explicit TSelectListItems(QWidget* AOwner = nullptr);
    // Ticks the items whose text is in ASelected; on OK adds the newly ticked texts and removes
    // the unticked ones from it (texts that are no item stay). True on OK.
    bool Execute(const QStringList& AValues, QStringList& ASelected);
    // A double click toggles an enabled item.
    void ToggleItem(int ARow);

    QListWidget* CheckListBox = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr;
};

} // namespace editordialogs
using editordialogs::TSelectListItems;

// ---- units

class TUnitsDialog : public TMrlDialog {
    Q_OBJECT
public:
    TUnitsDialog(QWidget* AOwner, TDrawing* ADrawing);
    // The row under the grid's current row when it is a unit page; closes with OK.
    void Choose();
    int PageCount() const { return int(FPageList.size()); }
    TCompTexts* SelectedData = nullptr;

    QTableWidget* PageGrid = nullptr;

private:
    std::vector<TCompTexts*> FPageList;
};

// The component texts of the chosen unit page (owned by the page), or nil.
TCompTexts* ShowUnitsDialog(TDrawing* ADrawing);

// ---- index set-up

constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrYes = 6;

class TIndexSetupDialog : public TMrlDialog {
    Q_OBJECT
public:
    explicit TIndexSetupDialog(QWidget* AOwner = nullptr);
    void SetFrom(const TIndexMaster& AMaster);
    // The boxes that differ written to the master; true when any did.
    bool WriteTo(TIndexMaster& AMaster) const;
    // The enable rule of a box, run when its state changes (setting the boxes runs them in
    // their order, a later one overriding an earlier one).
    void EnableRule(QCheckBox* ABox);
    int ModalResult = mrCancel;

    QCheckBox *DividersOnlyChk = nullptr, *ChapterOnlyChk = nullptr, *AllPagesChk = nullptr,
              *TabNormalPageChk = nullptr, *DividersTitleChk = nullptr, *InColumnsChk = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr, *UpdateBtn = nullptr;
};

// The modal result (mrOk, mrCancel or mrYes for Update). AMasterPageIndex: the index of the
// current list page's master page, -1 without one; AChanged is written unless Cancel.
int ShowIndexSetupDialog(TDrawing& ADrawing, int& AMasterPageIndex, bool& AChanged);

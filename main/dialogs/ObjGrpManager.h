#pragma once

// The object-group manager over the current page of a document window: the page's groups and
// the objects of the selection; a group made of the selection (or of the groups it touches),
// objects taken out of a group, a group selected, renamed or dissolved. Every change is one
// command session of the window's command manager, so one undo step.

#include "platform/rtl/Types.h"
#include "uikit/DialogBase.h"

#include <optional>

class QLabel;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTableWidget;
class QWidget;
class TCommandManager;
class TDocPage;
class TDocWindow;
class TDrawControl;
class TDrawingObjects;
class TMainObject;
class TObjGrp;
class TObjGrps;
class TSelectStatus;

enum TSelectionMode {
    sm_NothingSelected,
    sm_ItemsNotInObjGrp,
    sm_OneObjGrpSelected,
    sm_MultipleObjGrpSelected
};

class TObjGrpManager : public TMrlDialog {
    Q_OBJECT
public:
    explicit TObjGrpManager(QWidget* AOwner = nullptr);

    // Takes the window's state, selects the whole group when the selection lies in one, fills.
    void Init(TSelectStatus* ASelectStatus, TDocPage* APage, TDrawControl* ADrawControl,
              TDocWindow* ADocWindow);
    void RefreshLists(bool AFirstTime);
    // The current group row selected in the drawing; AClose closes the window afterwards.
    void ViewObjGrp(bool AClose);
    // The selected rows of the selection list become the drawing's selection.
    void CurrentSelectionRowsSelected();
    void ButtonCreateRemoveObjGrpClick();
    void ButtonRenameObjGrpClick();
    void ButtonExplodeObjGrpClick();

    // The group's id of a row of the groups list; 0 for the header and empty rows.
    Integer GroupIdOfRow(int ARow) const;
    // The object of a data row of the selection list; nil for the header and empty rows.
    TMainObject* ObjectOfRow(int ARow) const;

    TSelectionMode SelectionMode = sm_NothingSelected;
    Integer CurrentlyViewingObjGrpId() const { return fCurrentlyViewingObjGrpId; }
    void SetCurrentlyViewingObjGrpId(Integer AId);
    const String& CurrentlyViewingObjGrpName() const { return fCurrentlyViewingObjGrpName; }

    QWidget* PanelObjGrpOnPage = nullptr;
    QLabel* LabelObjGrpOnPage = nullptr;
    QTableWidget* AdvStringGridObjGrpOnPage = nullptr;
    QPushButton *ButtonSelectObjGrp = nullptr, *ButtonRenameObjGrp = nullptr,
                *ButtonExplodeObjGrp = nullptr;
    QSplitter* Splitter = nullptr;
    QWidget* PanelCurrentSelection = nullptr;
    QLabel* LabelcurrentSelection = nullptr;
    QTableWidget* AdvStringGridCurrentSelection = nullptr;
    QPushButton* ButtonCreateRemoveObjGrp = nullptr;
    QStatusBar* StatusBar = nullptr;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;

private:
    void UpdateSelectionMode();
    void FillSelection();
    void UpdateButtons();
    void FitWidths();
    void SetGroupButtons(bool AEnabled);
    void SelectNothing();
    TObjGrps* Groups() const;
    // The group of the current row of the groups list, nil when it is gone.
    TObjGrp* CurrentGroup() const;

    Integer fCurrentlyViewingObjGrpId = -1;
    String fCurrentlyViewingObjGrpName;
    String FCaption;
    TDrawControl* DrawControl = nullptr;
    TSelectStatus* SelectStatus = nullptr;
    TDrawingObjects* DrawObject = nullptr;
    TDocPage* FPage = nullptr;
    TDocWindow* Docwin = nullptr;
    int CurrentRow = 1;
    bool FFilling = false;
};

// Object groups are on in the object-group program type and edition, or with the program-wide
// switch.
bool ObjectGroupsOn();
// Runs the manager modally over the window's selection and page; nothing while groups are off.
void ShowObjGrpManager(TSelectStatus* ASelectStatus, TDocPage* APage, TDrawControl* ADrawControl,
                       TDocWindow* ADocWindow);

// In the manager's open session: every object of the page in group AOldID goes to ANewID
// (symbols, lines, arcs, texts, data fields, pictures, in that order).
void ChangeObjGrpIDs(TCommandManager& AManager, TDrawingObjects& APage, Integer AOldID,
                     Integer ANewID);
// One step: the group's objects leave it and the group is removed.
void ExplodeObjGrp(TCommandManager& AManager, TDrawingObjects& APage, TObjGrp& AGroup);
// The refusal's message, or nothing when AName may name a new group of the list.
std::optional<String> ObjGrpNameRefusal(const TObjGrps* AGroups, const String& AName);

#pragma once

// The set-up dialog of parts, component and unit lists: the database table, what the list
// includes, the sort order with the order of the designation parts, how groups are separated,
// which pages and layers feed it, the selection criteria, repeat texts and replacements. It
// edits a list set-up record (the master data of the list's master page, or the record of the
// list file dialog); the cable add-on length is kept with the master page and written on OK.

#include "lists/gui/ListSetupForm.h"

class QListWidget;
class TObject;
class TPartMaster;

class TListSetupDialog : public TListSetupForm {
    Q_OBJECT
public:
    explicit TListSetupDialog(QWidget* AParent = nullptr);
    ~TListSetupDialog() override;

    bool ExtArticlesDefined = false;
    bool EnableUpdate = false;
    // The end of the database fields and of the part entries in a field list.
    int PartDataOffs = 0;
    int SymbolDataOffs = 0;
    // 1/1000 mm; the last valid length the box showed.
    Integer AddOnCableLength = 0;
    // The criteria text box the symbol-type pick list last covered.
    QLineEdit* LastTeditBox = nullptr;

    // Steps 2 and 3 of opening: what enable update shows, and the texts.
    void Prepare();
    void SetCaptions();
    void LoadFromMaster() override;
    void StoreToMaster() override;

    // ---- handlers
    void CompClick();
    void CableAddOnExit();
    void ExternalUpdateChkClick();
    void MajorBoxChange();
    void PrimaryBoxChange();
    void MoveUpBtnClick();
    void MoveDownBtnClick();
    // Moves the name part at AFrom to ATo (a drop on another entry).
    void MoveNamePart(int AFrom, int ATo);
    void CritTextBoxClick(int ARow);
    void aPickListChange();
    void FillFieldBox(QComboBox* ABox) override;
    // The name order the list shows, as stored: 0x123 when it cannot be made.
    Integer ShownNameOrder() const;

    // ---- controls
    QWidget* DefaultsTab;
    QWidget* SortingTab;
    QLabel* DBLbl;
    QComboBox* DBBox;
    QCheckBox* IncludeUnitChkBox;
    QCheckBox* IncludeLinesChkBox;
    QLabel* CableAddOnLabel;
    QLineEdit* CableAddOn;
    QCheckBox* JumperLinksOnlyChk;
    QCheckBox* IncludeAddsChkBox;
    QCheckBox* SimpleListChkBox;
    QCheckBox* ExtArticlesChk;
    QCheckBox* ListOneChk;
    QLabel* MajorLbl;
    QComboBox* MajorBox;
    QLabel* MinorLbl;
    QGroupBox* SortFieldBox;
    QLabel* PrimaryLbl;
    QComboBox* PrimaryBox;
    QLabel* SecondaryLbl;
    QComboBox* SecondaryBox;
    QLabel* NameOrderLbl;
    QListWidget* NameOrderBox;
    QPushButton* MoveUpBtn;
    QPushButton* MoveDownBtn;
    QGroupBox* RadioGroupIncludeAccessories;
    QRadioButton* AccessoriesOffBtn;
    QRadioButton* AccessoriesOnBtn;
    QComboBox* aPickList;

protected:
    bool HasRecord() const override { return Master() != nullptr; }
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void CriteriaFieldChanged(int ARow) override;
    int FindCriteriaEntry(QComboBox* ABox, const TCriteria& ACriteria) override;
    void CompleteCriteria(TCriteria& ACriteria) override;
    void SetSplitRule() override;

private:
    TPartMaster* Master() const;
    bool IsList(Byte AKind) const { return PageFunction == AKind; }
    bool PageRangeEditable() const;
    void ShowCableAddOn();
    void CoverWithPickList(QLineEdit* ABox);
    void SetSeparationCaptions();
    void LoadNameOrder();
    void UpdateMoveButtons();
    void SetOptionControlsEnabled(bool AEnabled);
};

// Shows the set-up of a parts, component or unit list for AStatus (the project: its current
// list page's master; or a record the caller owns). Returns 1 OK, 6 update, 2 cancel; the master
// page's index (-1 without one) and whether the set-up changed.
int ShowListSetupDialog(TDrawing* ADrawing, Byte APageFunction, bool AEnableUpdate,
                        bool AExtArticlesDefined, TObject* AStatus, int& AMasterPageIndex,
                        bool& AChanged);

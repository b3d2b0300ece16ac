#pragma once

// The set-up dialog of terminal, cable, PLC and connection lists: sort order, how the list is
// split over its pages, which pages and layers feed it, selection criteria, repeat texts and
// replacements, and whether an outside file fills it. It edits a list set-up record (the master
// data of the list's master page, or the record of the list file dialog); the caller decides
// what to regenerate.

#include "platform/rtl/Types.h"
#include "uikit/DialogBase.h"

#include <QComboBox>

#include <functional>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTabWidget;
class QToolButton;
class TConnMaster;
class TDrawing;
class TListMaster;
class TObject;

// A combo box that tells when its list is about to drop down.
class TDropDownComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    std::function<void()> OnDropDown;
    void showPopup() override;
};

class TListESetupDialog : public TMrlDialog {
    Q_OBJECT
public:
    explicit TListESetupDialog(QWidget* AParent = nullptr);
    ~TListESetupDialog() override;

    TDrawing* Drawing = nullptr;
    TListMaster* MasterData = nullptr;
    Byte PageFunction = 0;
    bool Changed = false;
    bool CriteriasChanged = false;
    bool RepeatsChanged = false;
    bool ReplacesChanged = false;
    bool SettingData = false;
    // 1 OK, 6 update, 2 cancel: what the buttons close the form with.
    int ModalResult = 2;

    // The record of AStatus: a project's current list page's master page (its index, else -1)
    // or the record itself (-1).
    int SelectMaster(TObject* AStatus);
    void SetCaptions();
    void LoadFromMaster();
    void StoreToMaster();

    // ---- handlers
    void LineNoSpinUpClick();
    void LineNoSpinDownClick();
    void SeparationGrpClick();
    void FieldBoxChange(int ARow);
    void ORCheckBoxClick();
    void ButtonAddCriteriaClick();
    void RepeatBoxChange(int ARow);
    void ReplaceBoxChange(int ARow);
    void FromPageBtnClick();
    void ToPageBtnClick();
    void LayBtnClick();
    void ExternalUpdateChkClick();
    void ListOneChkClick();
    void ItemsInTitleChkClick();
    void ChkOnlyOnesPerSignalClick();
    // Fills a field box of the Criteria, Repeats or Replace tab when it has no items.
    void FillFieldBox(QComboBox* ABox);
    // The data number of the box's chosen item; 0 without one.
    Integer FieldDataNo(const QComboBox* ABox) const;

    // ---- controls
    QTabWidget* PageControl;
    QWidget* Defaults;
    QWidget* Criteria;
    QWidget* Repeats;
    QWidget* Replace;
    QLabel* SortLbl;
    QComboBox* SortBox;
    QCheckBox* ListOneChk;
    QCheckBox* SymbOrderChk;
    QCheckBox* ChkOnlyOnesPerSignal;
    QRadioButton* RadioBtnShowPotName;
    QRadioButton* RadioBtnShowOneConnOnly;
    QGroupBox* SeparationGrp;
    QRadioButton* NoneShiftChk;
    QRadioButton* PageShiftChk;
    QRadioButton* LineShiftChk;
    QLineEdit* LineNoBox;
    QWidget* LineNoSpin;
    QToolButton* LineNoSpinUp;
    QToolButton* LineNoSpinDown;
    QCheckBox* DontBreakChk;
    QCheckBox* IndexAllChk;
    QCheckBox* ItemsInTitleChk;
    QCheckBox* ItemsInTitleChkNameOnly;
    QCheckBox* InColumnsChk;
    QGroupBox* PageLay;
    QLabel* FromPageLbl;
    QLabel* ToPageLbl;
    QLabel* LagLbl;
    QLineEdit* StartPageBox;
    QLineEdit* EndPageBox;
    QLineEdit* LayBox;
    QPushButton* FromPageBtn;
    QPushButton* ToPageBtn;
    QPushButton* LayBtn;
    QCheckBox* ExternalUpdateChk;
    QLabel* FieldLbl;
    QLabel* OppLbl;
    QLabel* CritTextLbl;
    QLabel* CaseLbl;
    QCheckBox* ORCheckBox;
    QPushButton* ButtonAddCriteria;
    QScrollArea* CritScrollBox;
    QWidget* CritRows;
    QLabel* RepeatFieldLbl;
    QLabel* RepeatTextLbl;
    QLabel* ReplaceFieldLbl;
    QLabel* ReplaceWithLbl;
    QPushButton* UpdateBtn;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    // The rows, in row order (each control's row number from 1 in its property "Tag").
    std::vector<QComboBox*> CritFieldBoxes;
    std::vector<QComboBox*> CritOppBoxes;
    std::vector<QLineEdit*> CritTextBoxes;
    std::vector<QCheckBox*> CritCaseBoxes;
    std::vector<QComboBox*> RepeatFieldBoxes;
    std::vector<QLineEdit*> RepeatTextBoxes;
    std::vector<QComboBox*> ReplaceFieldBoxes;
    std::vector<QComboBox*> ReplaceWithBoxes;

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    TConnMaster* Master() const;
    bool IsKind(Byte AKind) const { return PageFunction == AKind; }
    // The first criteria row, then one row under the lowest, 40 pixels down.
    void AddFirstCriteriaRow();
    void AddCriteriaRow();
    // Tags the row's controls, lists them and binds their events.
    void JoinCriteriaRow(QComboBox* AField, QComboBox* AOpp, QLineEdit* AText, QCheckBox* ACase,
                         int ARow);
    TDropDownComboBox* NewFieldBox(QWidget* AParent, const QString& AName, int ARow);
    void SetSplitRule();
    void PickInto(int ARow, Integer ADataNo);
    void ChooseSetupPage(QLineEdit* ABox);
    void LoadSort();
    void StoreSort();
    void SetOptionControlsEnabled(bool AEnabled);
};

// Shows the dialog for AStatus (the project: its current list page's set-up; or a set-up
// record). Returns 1 OK, 6 update, 2 cancel; AChanged and AMasterPageIndex as the dialog found.
int ShowListESetupDialog(TDrawing* ADrawing, bool AllowUpdate, Byte APageFunction, TObject* AStatus,
                         bool& AChanged, int& AMasterPageIndex);

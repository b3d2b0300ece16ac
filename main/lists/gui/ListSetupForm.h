#pragma once

// What the two list set-up dialogs share: the criteria rows with their connector labels and the
// button that adds rows, the repeat and replace rows, the page range and layer box with their
// choosers, the list separation with its line spinner, the external-update box and the buttons.
// Each dialog lays these out on its own tabs and offers its own field entries.

#include "platform/rtl/Types.h"
#include "uikit/DialogBase.h"

#include <QComboBox>

#include <functional>
#include <memory>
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
class TCriteria;
class TDocPage;
class TDrawing;
class TListMaster;
class TObject;
struct TFormPos;

// A combo box that tells when its list is about to drop down.
class TDropDownComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    std::function<void()> OnDropDown;
    void showPopup() override;
};

class TListSetupForm : public TMrlDialog {
    Q_OBJECT
public:
    // ARowPitch: the distance of one criteria row below the one above.
    TListSetupForm(int ARowPitch, QWidget* AParent);
    ~TListSetupForm() override;

    TDrawing* Drawing = nullptr;
    TListMaster* MasterData = nullptr;
    // The list page holding MasterData, or none (a record of the list file dialog).
    TDocPage* MasterPage = nullptr;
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
    virtual void LoadFromMaster() = 0;
    virtual void StoreToMaster() = 0;
    // Fills the controls, runs the form as AClassName and, unless cancelled, stores. 1 OK,
    // 6 update, 2 cancel; without a record of the dialog's kind (AHasRecord) OK closes as Cancel.
    int RunSetup(const String& AClassName, bool& AChanged);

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
    void ItemsInTitleChkClick();
    // Fills a field box of the criteria, repeat or replace rows when it has no items.
    virtual void FillFieldBox(QComboBox* ABox) = 0;
    // The data number of the box's chosen item; 0 without one.
    Integer FieldDataNo(const QComboBox* ABox) const;
    // A criteria row whose stored field is not on offer: red, and its criterion is kept as it
    // was until the row gets a field or the empty entry.
    bool IsUnknownRow(int ARow) const;

    // ---- controls
    QTabWidget* PageControl;
    QWidget* Criteria;
    QWidget* Repeats;
    QWidget* Replace;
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
    // The record is of the dialog's kind.
    virtual bool HasRecord() const = 0;
    void showEvent(QShowEvent* AEvent) override;
    // The remembered place of the form, loaded now and on showing, saved when it goes.
    void UseFormPos(TFormPos& APos, const String& ASection);
    // Gives every row its state for no field, as filling does, and clears the changed flags.
    void InitRows();
    void AddSymbolDataFieldNames(QComboBox* ABox) const;
    // The captions of the shared controls.
    void SetSharedCaptions();
    // The row's field was set (by the user or while filling); the dialog's own help for it.
    virtual void CriteriaFieldChanged(int ARow) = 0;
    // The entry of a field box that stands for ACriteria; -1 when none does.
    virtual int FindCriteriaEntry(QComboBox* ABox, const TCriteria& ACriteria);
    virtual void SetSplitRule();
    // The project's help for a criterion's text (AWhich 0 a used name, 1 a type, 2 an article,
    // 3 a function) into the row's text box; true when the row was offered a choice.
    bool PickCriteriaText(int ARow, int AWhich);
    // What a dialog adds to each criterion it stores.
    virtual void CompleteCriteria(TCriteria& ACriteria) { (void)ACriteria; }
    // The outside-the-tabs row: external update box and the buttons, under the tabs.
    void AddButtonRow();
    // Rows, page range, layers and the separation: loaded from and stored into MasterData.
    void LoadRules();
    void StoreRules();
    void LoadPagesAndSeparation();
    void StorePagesAndSeparation();
    // The window colour while AEnabled, else the button face; a red field box stays red.
    static void ShowEnabled(QWidget* AControl, bool AEnabled);

    const int RowPitch;

private:
    void AddFirstCriteriaRow();
    void AddCriteriaRow();
    // Tags the row's controls, lists them and binds their events.
    void JoinCriteriaRow(QComboBox* AField, QComboBox* AOpp, QLineEdit* AText, QCheckBox* ACase,
                         int ARow);
    TDropDownComboBox* NewFieldBox(QWidget* AParent, const QString& AName, int ARow);
    void ChooseSetupPage(QLineEdit* ABox);
    void MarkUnknown(int ARow, const TCriteria& ACriteria);
    void ClearUnknown(int ARow);

    TFormPos* FFormPos = nullptr;
    String FFormPosName;
    // Per criteria row: the stored criterion whose field is not on offer, or none.
    std::vector<std::unique_ptr<TCriteria>> UnknownCriterias;
};

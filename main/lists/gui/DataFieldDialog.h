#pragma once

// The data-field definition dialog: what a data field shows (category and number), the number's
// options, pre-text, fill character, field width, the text switches, and the link field or range
// of the numbers that take one. It reads and writes only the window's data-field link; a
// property whose valid flag is false (the selected fields differ) is shown gray and written back
// only when the user touched its control.

#include "platform/rtl/Types.h"
#include "uikit/DialogBase.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TDataFieldLink;
class TDataFieldOptionPanel;
class TDataLink;
class TDrawing;

class TDataFieldDlg : public TMrlDialog {
    Q_OBJECT
public:
    explicit TDataFieldDlg(QWidget* AParent = nullptr);
    ~TDataFieldDlg() override;

    // The nine categories in the order of their radio buttons and lists.
    enum TCategory {
        cSystem,
        cProject,
        cPage,
        cSymbol,
        cIndex,
        cPart,
        cTerm,
        cCable,
        cPLC
    };
    static constexpr int CategoryCount = 9;

    Integer ProjectDataOffs = 0;
    Integer PageDataOffs = 0;
    Integer PartDataOffs = 0;
    TDataLink* DataLink = nullptr;
    bool IsPlace = false;
    TDrawing* Drawing = nullptr;
    bool fIsInInchMode = false;

    // Captions and the fixed lists (before the link is loaded).
    void SetTexts();
    void LoadFromLink(const TDataFieldLink& ALink);
    void StoreToLink(TDataFieldLink& ALink) const;

    // The chosen number and its label (0 and empty when no category or entry is chosen).
    Integer ChosenDataNo() const;
    String ChosenLabel() const;
    int CheckedCategory() const;
    // Rebuilds the text and option controls for the chosen number.
    void RebuildControls(Byte AOptions, const class TDfOptions* AOptionsEx);

    // ---- handlers
    void RadioBtnClick(int ACategory);
    void DataBoxChange(int ACategory);
    void CopyBtnClick();
    void PreTextBoxChange();

    // ---- controls
    QGroupBox* DataTypeGrp;
    std::array<QRadioButton*, CategoryCount> RadioBtns{};
    std::array<QComboBox*, CategoryCount> DataBoxes{};
    QRadioButton *SystemRadioBtn, *ProjectRadioBtn, *PageRadioBtn, *SymbolRadioBtn, *IndexRadioBtn,
        *PartRadioBtn, *TermRadioBtn, *CableRadioBtn, *PLCRadioBtn;
    QComboBox *SystemDataBox, *ProjectDataBox, *PageDataBox, *SymbolDataBox, *IndexDataBox,
        *PartDataBox, *TermDataBox, *CableDataBox, *PLCDataBox;
    QLabel* HintLbl;
    TDataFieldOptionPanel* OptionsPanel;
    QComboBox* ProjectLinkFieldBox;
    QComboBox* PageLinkFieldBox;
    QWidget* CtrlPanel;
    QLabel* PreTextLabel;
    QLineEdit* PreTextBox;
    QToolButton* CopyBtn;
    QLabel* FillCharLabel;
    QLineEdit* FillCharBox;
    QLabel* FieldWidthLabel;
    QLineEdit* FieldWidthBox;
    QCheckBox* NextDataBox;
    QCheckBox* WrapTextBox;
    QCheckBox* KeepLineBreakChk;
    QCheckBox* ShowTextOnDataBox;
    QLabel* RangeLbl;
    QLineEdit* RangeBox;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void ShowHint(QComboBox* ABox, int AIndex);
    void FillLinkFieldBox(QComboBox* ABox);
    void SelectLinkField(QComboBox* ABox, const TDataFieldLink& ALink);
    void SelectDataNo(Integer ADataNo, const String& AName);
    void HideCategories();
    bool FProjectLinksFilled = false;
    bool FPageLinksFilled = false;
    // The show-text box is hidden for the chosen number whatever the pre-text.
    bool FShowTextHidden = false;
};

// Shows the dialog on the window's link (placing a new field or changing selected ones); on OK
// writes the link back and answers true.
bool ShowDataFieldDialog(QWidget* AOwner, bool APlacing, TDrawing* ADrawing,
                         TDataFieldLink* AFieldLink, TDataLink* ADataLink, bool AInchMode);

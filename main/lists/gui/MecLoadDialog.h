#pragma once

// The load list placement dialog of the mechanical load, the power load and place available: it
// checks the database fields the command needs, takes all components or those matching a search
// text, the database field naming the mechanical symbol and the options, and builds the list in
// the project for the window's next click.

#include "platform/rtl/Types.h"
#include "uikit/DialogBase.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class TDocPage;
class TDrawing;

// The modes: mechanical load, power load, place available.
enum TMecLoadMode {
    mlm_Mechanical,
    mlm_Power,
    mlm_Available
};

class TMecLoadDialog : public TMrlDialog {
    Q_OBJECT
public:
    explicit TMecLoadDialog(QWidget* AParent = nullptr);
    ~TMecLoadDialog() override;

    void ReplaceAllClick();
    void PlaceChoiceClick();
    void SummaBtnClick();

    TMecLoadMode LoadMode = mlm_Mechanical;
    TDrawing* Drawing = nullptr;

    QWidget* PanelTop;
    QLabel* DBSymbolFieldLbl;
    QComboBox* DBSymbolFieldBox;
    QLabel* SearchLbl;
    QLineEdit* SearchTextBox;
    QPushButton* SummaBtn;
    QRadioButton* PlaceAllBtn;
    QRadioButton* SearchPlaceBtn;
    QCheckBox* ShowListChk;
    QCheckBox* SpaceChk;
    QCheckBox* BoxesChk;
    QCheckBox* AllMechPagesChk;
    QCheckBox* ReplaceAllMechanicalSymbols;
    QGroupBox* DefFileGrp;
    QLabel* DefFileLbl;
    QPushButton* SelectDefFileBtn;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};

// True when OK built the list (or, for the mechanical load, the list window or the replacement
// follows). ASearchText and AReplaceAll in and out, ABoxes out.
bool ShowMecLoadDialog(TMecLoadMode AMode, TDrawing& AProject, TDocPage& APage, String& ASearchText,
                       bool& AReplaceAll, bool& ABoxes);
// The dialog as the window's load commands ask for it.
void RegisterMecLoadDialog();

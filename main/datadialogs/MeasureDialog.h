#pragma once

// The settings of a measurement (dimension): the end figures (states of the figure symbols),
// extension lines, text above or below, unit, decimals and the text's font, colour, height and
// style, with the measured value in the caption.

#include "foundation/DefsObject.h"
#include "uikit/DialogBase.h"

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The states a figure symbol file offers (the symbol library registers it); false when the file
// cannot be loaded. Without it the figure lists stay empty and the states are kept.
using TFigureStatesSource =
    std::function<bool(const String& AFileName, std::vector<Integer>& AStates)>;
void SetFigureStatesSource(TFigureStatesSource ASource);
bool HasFigureStatesSource();

class TMeasureDialog : public TMrlDialog {
    Q_OBJECT
public:
    explicit TMeasureDialog(QWidget* AParent = nullptr);

    Integer SizeVal = 0;
    int UnitNo = 2;
    bool WithUnit = false;
    QChar DecimalNo = u'1';
    Integer TextFont = 0, TextColor = 0, TextHeight = 25, TextWidth = 0, TextStatus = 0;
    // The main window's display unit and black background, for the text dialog.
    int MainUnit = 2;
    bool BlackBackground = false;
    bool SetData = false;

    // While SetData (opening) the unit follows the value; afterwards the chosen unit stays.
    void UpdateCaption();
    void UpdateValueLabels();
    void UpdateTextSample();
    void EditTextDataClick();
    // Fills a figure list from the symbol's states and selects AState.
    void FillFigureList(QComboBox* ABox, const String& AFileName, Integer AState);

    QComboBox* StartFigureBox;
    QComboBox* EndFigureBox;
    QRadioButton* OverBtn;
    QRadioButton* UnderBtn;
    QLabel* SizeOverLbl;
    QLabel* SizeUnderLbl;
    QCheckBox* StartLineChk;
    QCheckBox* EndLineChk;
    QLabel* EndLineLbl;
    QCheckBox* WithUnitChk;
    QComboBox* DecNoBox;
    QComboBox* UnitBox;
    QLabel* TextDataLabel;
    QPushButton* EditTextData;
    QPushButton* OKbtn;
    QPushButton* CancelBtn;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
};

// ASizeValue: the measured distance (1/1000 mm). AData is written only on OK. An existing
// measurement hides the above/below choice and keeps TextOver.
bool ShowMeasureDialog(bool AExisting, Integer ASizeValue, TMeasureData& AData, int AMainUnit = 2,
                       bool ABlackBackground = false);

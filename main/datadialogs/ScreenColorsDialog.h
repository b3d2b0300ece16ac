#pragma once

// The screen colours of the document windows: window, dots, grid, grid 10, help lines,
// highlight, cross-hair, gradient bars and hot-track marking, with a small preview of the entry
// chosen. The highlight and cross-hair are drawn exclusive-or with the window colour, so they are
// held that way and picked as seen on the screen.

#include "platform/graphics/GraphicsTypes.h"
#include "uikit/DialogBase.h"

#include <array>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

enum TScreenColorEntry {
    sc_Window,
    sc_Dots,
    sc_Grid,
    sc_Grid10,
    sc_Help,
    sc_HighLight,
    sc_CrossHair,
    sc_GradientBars,
    sc_HotTrack,
    ScreenColorCount
};

class TUserColorDialog : public TMrlDialog {
    Q_OBJECT
public:
    explicit TUserColorDialog(QWidget* AParent = nullptr);

    std::array<TColor, ScreenColorCount> Colors{};
    bool WinColorBlack = false;

    int Chosen() const;
    void Choose(int AEntry);
    // Draws the preview of the chosen entry and sets the button's state.
    void DrawPreview();
    // The colour dialog for the chosen entry.
    void ColorBtnClick();

    std::array<QRadioButton*, ScreenColorCount> ColorItems{};
    QButtonGroup* ColorGrp;
    QPushButton* ColorBtn;
    QLabel* Image1;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;
};

// The nine colours in and out (highlight and cross-hair as the drawing holds them); on a black
// background the window colour is fixed and given back unchanged. True on OK.
bool ShowUserColorDialog(TColor& ADot, TColor& AGrid, TColor& AGrid10, TColor& AWindow,
                         TColor& AHelp, TColor& AHighLight, TColor& ACrossHair, TColor& AGradient,
                         TColor& AHotTrack, bool AWinColorBlack);

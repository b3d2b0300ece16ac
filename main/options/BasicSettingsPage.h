#pragma once

// The basic settings page: colour, width and style of five kinds of lines and the look of six
// kinds of frame, cloud and measure texts, each as a program setting and as a project value of
// [BasicSection], applied to the drawn objects as one undo step; the screen and custom colours.
// Everything is stored at once; OK adds nothing.

#include "foundation/SharedTypes.h"
#include "options/OptionsDialog.h"
#include "options/RadioGroup.h"

#include <array>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TGdrText;

// The sample of a text: text 629 with its height, in its colour, bold, italic (12 points, left)
// or upright (15 points, centred).
void ShowTextSample(QLabel* ALabel, const TGdrText& AText);

// The line style of each entry of the style box: solid, dotted, dashed, then in style order.
const std::array<TLineStyle, 11>& BasicLineStyles();

class TBasicSettingsPage : public TOptionsPage {
public:
    TBasicSettingsPage();
    ~TBasicSettingsPage() override;
    QWidget* Create(TOptionsDialog& ADialog) override;
    void LoadResourceStrings(TOptionsDialog& ADialog) override;
    void Init(TOptionsDialog& ADialog) override;
    // The text copies live from the opening to the closing.
    void Closed(TOptionsDialog& ADialog) override;

    TRadioGroup* BasicLineSettings = nullptr;
    QPushButton* LineColorBox = nullptr;
    QComboBox* LineStyleBox = nullptr;
    QComboBox* LineWidthBox = nullptr;
    QPushButton* ApplyButton = nullptr;
    QPushButton* SaveBasicLineSettingsToolBtn = nullptr;
    QPushButton* GetBasicLineSettingsToolBtn = nullptr;
    QPushButton* BasicSettingToProject = nullptr;
    TRadioGroup* RefFrameTexts = nullptr;
    QLabel* RefBetLabel = nullptr;
    QPushButton* SaveBasicTextSettingsToolBtn = nullptr;
    QPushButton* GetBasicTextSettingsToolBtn = nullptr;
    QPushButton* BasicTextSettingToProject = nullptr;
    QGroupBox* GroupBoxColors = nullptr;
    QPushButton* ColorBtn = nullptr;
    QPushButton* ButtonCustomColors = nullptr;

    TColor LineColor() const { return FLineColor; }
    // A colour chosen in the colour box.
    void SetLineColor(TColor AColor);
    void ShowBasicLineSettings();
    void ApplyButtonClick();
    void SaveBasicLineSettingsClick();
    void GetBasicLineSettingsClick();
    // The boxes' values onto every line of the kind, one undo step; the count changed.
    int BasicSettingToProjectClick();
    void ShowSelectedBasicText();
    void SaveBasicTextSettingsClick();
    void GetBasicTextSettingsClick();
    int BasicTextSettingToProjectClick();
    // The 16 custom colours edited in the colour dialog and stored in [CustomColors].
    void ButtonCustomColorsClick();
    // The text slot of a kind (0..5).
    TGdrText* Slot(int AKind) const { return FTexts[size_t(AKind)].get(); }

private:
    void LineBoxChanged();
    void LoadTexts();
    TOptionsDialog* FDialog = nullptr;
    TColor FLineColor = 0;
    bool FShowing = false;
    std::array<std::unique_ptr<TGdrText>, 6> FTexts;
};

#pragma once

// The pointer and screen page: cross-hair and cursor, grid display, hints, windows, zoom, lines,
// tool-bar looks, transparency, measuring unit, mouse functions, message time and line gaps.

#include "foundation/DefsObject.h"
#include "optionrules/OptionsRules.h"
#include "options/OptionsDialog.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;

// The measuring unit (1..6) of [SystemData] MeasureUnit; mm for anything else.
int SettingsMeasureUnit();

class TPointerPage : public TOptionsPage {
public:
    QWidget* Create(TOptionsDialog& ADialog) override;
    void LoadResourceStrings(TOptionsDialog& ADialog) override;
    void Init(TOptionsDialog& ADialog) override;
    void Ok(TOptionsOkStep AStep, TOptionsDialog& ADialog) override;

    QComboBox* GridBox = nullptr;
    QCheckBox* CrossHairIsOn = nullptr;
    QCheckBox* SmallCrossHair = nullptr;
    QCheckBox* MouseCursorIsOn = nullptr;
    QCheckBox* OrthoRubberBand = nullptr;
    QCheckBox* SnapRubberBand = nullptr;
    QCheckBox* NetRoutingOn = nullptr;
    QComboBox* ListUnitSelector = nullptr;
    QComboBox* ComboBoxMiddleMouseButtonFunction = nullptr;
    QComboBox* ComboBoxMouseWheelFunction = nullptr;
    QCheckBox* HintsIsOn = nullptr;
    QCheckBox* ShowPopupInformation = nullptr;
    QCheckBox* ShowPopupHelp = nullptr;
    QCheckBox* PageTabsIsOn = nullptr;
    QCheckBox* BackGroundIsBlack = nullptr;
    QCheckBox* ViewWindowIsOn = nullptr;
    QCheckBox* TreeViewWindowIsOn = nullptr;
    QCheckBox* TreeViewOnInDesignSymbChk = nullptr;
    QCheckBox* PaperSizeFrameIsOn = nullptr;
    QCheckBox* PrinterSizeFrameIsOn = nullptr;
    QCheckBox* PickMenuIsOn = nullptr;
    QCheckBox* MarkerAutoZoom = nullptr;
    QSlider* MarkerZoomLevel = nullptr;
    QCheckBox* AlphablendChk = nullptr;
    QSlider* AlphablendBar = nullptr;
    QCheckBox* AskForSymbolName = nullptr;
    QCheckBox* KeepZoom = nullptr;
    QCheckBox* KeepPageZoom = nullptr;
    QCheckBox* Ortho45 = nullptr;
    QCheckBox* StraightenLines = nullptr;
    QCheckBox* UseCompPreText = nullptr;
    QCheckBox* AlignGrid = nullptr;
    QCheckBox* GridOnListsChk = nullptr;
    QCheckBox* FlatButtonsOn = nullptr;
    QCheckBox* GradientBarsChk = nullptr;
    QCheckBox* GradientPickMenuChk = nullptr;
    QCheckBox* chkUseLargeIcons = nullptr;
    QCheckBox* ShowScrollBars = nullptr;
    QCheckBox* AutoHideScrollBar = nullptr;
    QCheckBox* ChkAutoShowAvailWin = nullptr;
    QCheckBox* ChkAutoShowAvail = nullptr;
    QSlider* MessageDisplayTimeBar = nullptr;
    QLabel* MessageDisplayTimeLabel = nullptr;
    QComboBox* LineGapSelection = nullptr;
    QLabel* LineGapLabel = nullptr;
    QLabel* ListUnitLabel = nullptr;
    QLabel* MiddleLabel = nullptr;
    QLabel* WheelLabel = nullptr;

    // The measuring unit was changed in this opening.
    bool ListUnitSelectorChanged = false;

    // Stores the message time of the bar (as when it loses the focus).
    void StoreMessageTime();
    // The main window's line-width and radius boxes refilled for the unit, with unit hints.
    void UpdateMeasureUnitBoxes();

private:
    struct TKeyCheck {
        QCheckBox* Box;
        TKvnKey Key;
        Word Caption;
    };
    void CursorClicked(bool ACrossHair, bool AOn);
    void ShowVisibility();
    void ApplyAlphaBlendPreview();
    void UnitSelected(int AIndex);
    TPointerChoice Choice() const;

    TOptionsDialog* FDialog = nullptr;
    std::vector<TKeyCheck> FOkChecks;
};

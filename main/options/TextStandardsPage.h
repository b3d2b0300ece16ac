#pragma once

// The text and symbol standards page: the standard text of every text type of the project and
// of the program (look, visibility, upper case), the transfer between the two and onto the
// project's texts, the symbol types of current-path naming, cable directions and the
// alternative symbol pen. Every change acts at once.

#include "options/OptionsDialog.h"
#include "options/RadioGroup.h"
#include "options/core/TextStandards.h"

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TGdrText;

// The choice of the objects whose name texts take the symbol-name standard: 0 symbols, cables
// and lines, 1 signals, 2 wire numbers, with the current-page box; false when cancelled. The
// object lists register it; absent, the symbol-name standard is applied to symbols, cables and
// lines after the usual page question.
using TNameObjectsChooser =
    std::function<bool(const String& ACaption, int& AChoice, bool& ACurrentPageOnly)>;
void SetNameObjectsChooser(TNameObjectsChooser AChooser);

class TTextStandardsPage : public TOptionsPage {
public:
    QWidget* Create(TOptionsDialog& ADialog) override;
    void LoadResourceStrings(TOptionsDialog& ADialog) override;
    void Init(TOptionsDialog& ADialog) override;
    // The reference pre-texts into the project (only after a changed format).
    void Ok(TOptionsOkStep AStep, TOptionsDialog& ADialog) override;

    TRadioGroup* DefTextType = nullptr;
    TRadioGroup* DefTextTypes = nullptr;
    QGroupBox* TextSelectedBox = nullptr;
    QLabel* TextDataLabel = nullptr;
    QCheckBox* TextsVisible = nullptr;
    QCheckBox* UppercaseOnly = nullptr;
    QPushButton* GetDFTextsToolBtn = nullptr;
    QPushButton* SetDFTextsToolBtn = nullptr;
    QPushButton* SetProTxtToolBtn = nullptr;
    QLabel* LabelCurrentPathSymbols = nullptr;
    QLabel* StaticTextCurrentPathSymbols = nullptr;
    QPushButton* BtnEditCurrentPathSymbolsBrowse = nullptr;
    QGroupBox* CablePanel = nullptr;
    TRadioGroup* HorizontalCablesDir = nullptr;
    TRadioGroup* VerticalCablesDir = nullptr;
    QCheckBox* AltSymbPenChk = nullptr;

    TMainTextType GetSelectedTextType() const;
    void UpdateSelectedTextType();
    void ShowDefTextType(bool AShowDefault);
    // Project to program (true) or program to project.
    void CopyTextData(bool ACopyToDefaultData);
    // The standard onto the project's texts of the type, one undo step; the count changed.
    int SetProTxtBtnClick();
    void UpdateCurrentPathSymbolsText();
    void BtnEditCurrentPathSymbolsBrowseClick();

    // The reference pre-texts edited here: the settings', then the project's.
    QChar LocalSignalRefPreText, LocalSymbolRefPreText, LocalCrossRefPreText;

private:
    TTextGroup SelectedGroup() const;
    TGdrText* ProjectText(TMainTextType AType) const;
    TOptionsDialog* FDialog = nullptr;
    QList<TTextGroup> FGroups;
    int FLastGroup = 0;
    bool FUpdating = false;
};

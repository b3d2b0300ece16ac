#pragma once

// The text and symbol standards page: the standard text of every text type of the project and
// of the program (look, visibility, upper case), the transfer between the two and onto the
// project's texts, the symbol types of current-path naming, cable directions and the
// alternative symbol pen. Every change acts at once.

#include "optionrules/NameFormats.h"
#include "optionrules/TextStandards.h"
#include "options/OptionsDialog.h"
#include "options/RadioGroup.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TGdrText;

// The choice of the objects whose name texts take the symbol-name standard: 0 symbols, cables
// and lines, 1 signals, 2 wire numbers, with the current-page box; false when cancelled. The
// object lists register it; absent, the symbol-name standard is applied to symbols, cables and
// lines after the usual page question.
using TNameObjectsChooser =
    std::function<bool(const String& ACaption, int& AChoice, bool& ACurrentPageOnly)>;
void SetNameObjectsChooser(TNameObjectsChooser AChooser);
const TNameObjectsChooser& NameObjectsChooser();

class TSymbolStandardLists;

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
    // The program's standard lists.
    TSymbolStandardLists* SymbolPanel = nullptr;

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

    // Name and reference formats of the selected type, written into the project at every change.
    QGroupBox* FormatPanel = nullptr;
    QLabel* FormatLbl = nullptr;
    QComboBox* NameFormatSelect = nullptr;
    QComboBox* OtherFormatSelect = nullptr;
    QLineEdit* FirstSep = nullptr;
    QLabel* SeparatorLabel = nullptr;
    QLabel* SecondFormat = nullptr;
    QLabel* SecondFormatLabel = nullptr;
    QLineEdit* SecondSep = nullptr;
    QLabel* SecondSeparatorLabel = nullptr;
    QCheckBox* AutoRotNameChk = nullptr;
    QCheckBox* XYreference = nullptr;
    QGroupBox* ReferenceGroupBox = nullptr;
    QCheckBox* FuncCheck = nullptr;
    QCheckBox* LocCheck = nullptr;
    QCheckBox* ProdCheck = nullptr;
    QLineEdit* RefSep = nullptr;
    QLabel* RefBetResult = nullptr;
    QLineEdit* PreChar = nullptr;
    QLabel* PreCharLabel = nullptr;

    void UpdateTextFormats(const String& ATextFormat);
    void UpdateSelectedFormat();
    void SetFormatVisibility(bool AVisibilityOn, int AIndex);
    QComboBox* ActiveFormatSelect() const;

private:
    TTextGroup SelectedGroup() const;
    TGdrText* ProjectText(TMainTextType AType) const;
    QChar* LocalPreText(TMainTextType AType);
    QWidget* CreateFormatPanel(QWidget* AParent);
    // A typed separator: normalised, its edit selected for the next key, the format rebuilt.
    void SeparatorEdited(QLineEdit* AEdit, const String& AEmpty, bool ANormalize);
    TOptionsDialog* FDialog = nullptr;
    QList<TTextGroup> FGroups;
    int FLastGroup = 0;
    bool FUpdating = false;
    bool FShowingStandards = false;
    // Cleared while the format controls are filled, so their handlers leave the format alone.
    bool FFormatReady = false;
    TFormatChoice FFormat;
};

#pragma once

// The page setup page: page type and function, paper size, scale, grid and snaps, isometric
// angle, text reading direction, the list drawn on the page, the layout symbols' database field
// and the circuit-board pads; and the program's default setup for the current kind of page.

#include "foundation/Geometry.h"
#include "foundation/SharedTypes.h"
#include "options/OptionsDialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class TDocPage;
class TMultiObjectMenu;
class TPageDimensionsTable;
class TRadioGroup;

class TPageSetupPage : public TOptionsPage {
public:
    QWidget* Create(TOptionsDialog& ADialog) override;
    void LoadResourceStrings(TOptionsDialog& ADialog) override;
    void Init(TOptionsDialog& ADialog) override;
    void Ok(TOptionsOkStep AStep, TOptionsDialog& ADialog) override;
    bool CheckEntries(TOptionsDialog& ADialog) override;

    TRadioGroup* PageType = nullptr;
    QGroupBox* PageFunctionLabel = nullptr;
    QComboBox* SelectedPageFunctionBox = nullptr;
    QLabel* PageScaleLabel = nullptr;
    QComboBox* PageScaleSelector = nullptr;
    QGroupBox* SnapAndGridGroup = nullptr;
    QLabel* GridLbl = nullptr;
    QLineEdit* GridEdit = nullptr;
    QLabel* NormalSnapLbl = nullptr;
    QLineEdit* NormalSnapEdit = nullptr;
    QLabel* FineSnapLbl = nullptr;
    QLineEdit* FineSnapEdit = nullptr;
    QCheckBox* SnapAndGridToPaperScale = nullptr;
    QLabel* ISOAngleLbl = nullptr;
    QSpinBox* DisplayISOAngle = nullptr;
    QLabel* TextCornerLabel = nullptr;
    QSpinBox* DisplayTextCorner = nullptr;
    QCheckBox* WithListChk = nullptr;
    TRadioGroup* ListTypeGrp = nullptr;
    QLabel* DBMechSymbolFieldLbl = nullptr;
    QComboBox* DBMechSymbolFieldBox = nullptr;
    QGroupBox* PCBpadsGrp = nullptr;
    QCheckBox* ShowPadsChk = nullptr;
    QCheckBox* FillPadsChk = nullptr;
    QLabel* PadsColorLbl = nullptr;
    QPushButton* PadsColorBtn = nullptr;
    QLabel* PageTypeStdLbl = nullptr;
    QWidget* DfBtnPanel = nullptr;
    QToolButton* GetPageDfTextsToolBtn = nullptr;
    QToolButton* SetPageDfTextsToolBtn = nullptr;
    QToolButton* ShowPageDfTextsToolBtn = nullptr;
    // Paper size.
    QGroupBox* PaperSizeGrp = nullptr;
    QRadioButton* StdPaperSizeChk = nullptr;
    QLabel* PaperTablesLbl = nullptr;
    QComboBox* PaperDimTablesBox = nullptr;
    QLabel* PaperSizesLbl = nullptr;
    QComboBox* PaperSizeBox = nullptr;
    QCheckBox* VerticalChk = nullptr;
    QRadioButton* UserPaperSizeChk = nullptr;
    QLabel* PaperSizeLbl = nullptr;
    QComboBox* PageWidthBox = nullptr;
    QComboBox* PageHeightBox = nullptr;
    QLabel* CurPageSizeLbl = nullptr;
    TMultiObjectMenu* ListMenu = nullptr;
    TMultiObjectMenu* CornerMenu = nullptr;
    TMultiObjectMenu* FunctionMenu = nullptr;

    TDocPageType SelectedPageType = pt_Schematic;
    bool PageSetupChanged = false;
    bool PageWasMechanical = false;
    String OldScaleValue;
    double OldPageScale = 1;
    // The chosen paper.
    String PaperName;
    Integer PaperWidth = 0;
    Integer PaperHeight = 0;
    TLongRect PaperMargins{};
    TPageDimensionsTable* PageNorm = nullptr;
    bool PageSizeChanged = false;
    bool SizesFilled = false;

    void UpdatePageMenuData(bool ADefaultUpdate);
    void UpdatePageType(TDocPageType APageType, TPageFunction APageFunction);
    void SetIsoVisibility();
    void SetPCBVisibility();
    void LockSnapEdits(TDocPageType APageType);
    void PageTypeClick();
    void SelectedPageFunctionBoxChange();
    void PageScaleSelectorEnter();
    // What is wrong with the scale text, naming the field and its range; empty when it is a
    // whole number the page takes.
    String ScaleProblem() const;
    // The same for a length edit with its label and range.
    String LengthProblem(const QLineEdit* AEdit, const QLabel* ALabel, Integer AMin,
                         Integer AMax) const;
    // The lower limit of the grid: the fine snap typed, else the window's.
    Integer GridMinimum() const;
    void SetPageDfTextsToolBtnClick();
    // The grid and snap edits: checked on leaving, stepped by the spin buttons.
    void GridEditExit();
    void NormalSnapEditExit();
    void FineSnapEditExit();
    void SpinGrid(bool AUp);
    void SpinNormalSnap(bool AUp);
    void SpinFineSnap(bool AUp);

    // Paper size.
    int FillPaperTables();
    int FillPaperSizes(int ATableItem);
    void PaperSizeChkClick();
    void PaperDimTablesBoxChange();
    void PaperSizeBoxChange();
    void PageWidthBoxExit();
    void PageHeightBoxExit();
    void ApplyPaperSize(TDocPage* APage);
    // The size name the controls choose: standard, user or none, with the vertical marker.
    String ChosenSizeName() const;

private:
    TDocPage* Page() const;
    void LoadPaper(bool ADefaults);
    String SizeItemText(const String& ASize, Integer AWidth, Integer AHeight) const;
    String LengthBoxText(Integer AValue) const;

    TOptionsDialog* FDialog = nullptr;
    Integer FPadsColor = 0;
};

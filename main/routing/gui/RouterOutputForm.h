#pragma once

// The router output window: the lists of TRouterOutputTables in tabs, their settings fields, the
// highlighting of a clicked row's line in the document window, production mode, the database
// look-ups of the default articles and the spreadsheet output of each list.

#include "routing/RouterOutput.h"

#include <QDialog>
#include <QPoint>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QAction;
class QGroupBox;

class TMechecanicalRouterOutputForm : public QDialog {
    Q_OBJECT
public:
    TMechecanicalRouterOutputForm(IRouterOutputPage& APage, IRouterOutputHost& AHost,
                                  int AUnitIndex, bool ADataBaseIsOn, QWidget* AParent = nullptr);
    ~TMechecanicalRouterOutputForm() override;

    // Loads the settings of the folder and builds every list; false (nothing shown) on a page
    // that is no ground-plan page.
    bool PrepareOutput(const String& ASettingsFolder);
    // Writes the settings, the open tabs and sheets included.
    void SaveSettings();

    TRouterOutputTables& Tables() { return FTables; }
    QTableWidget* Grid(TRouterList AList) const { return FGrids[size_t(AList)]; }
    // The marked cell (column, row of the list) of a grid; (-1, -1) when none.
    QPoint MarkedCell(TRouterList AList) const { return FMarked[size_t(AList)]; }
    // A press on the cell (column, row of the list; row 0 is the header) of a grid, as the mouse
    // gives it.
    void GridMouseDown(TRouterList AList, int ACol, int ARow, bool AAltDown);
    // The line highlighted through the document window's selection, or -1.
    int LastHighLight() const { return FLastHighLight; }
    const std::vector<int>& HighLightedCable() const { return FHighLightedCable; }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void BuildControls();
    void SetLanguageTexts();
    void FieldsToControls();
    void ControlsToFields();
    // Refills the grids whose lists changed, the labels and the enabling.
    void ShowLists();
    void FillGrid(TRouterList AList);
    void ResizeGrid(TRouterList AList);
    void MarkThisCell(TRouterList AList, int ACol, int ARow);
    void PaintCell(TRouterList AList, int ACol, int ARow, bool AMarked);

    // Highlighting in the drawing.
    void ShowPage();
    void ClearHighLightedCable();
    void ClearHighLightedWire();
    void ChangeWiresColor(TRouterList AList, Integer AColor);
    void SetAllLinesToDimColor();
    void SetAllLinesToNormalColor();
    void SetPen(int ALine, Integer AColor);
    void DisplaySelectedWire(TRouterList AList, int ACol, int ARow, Integer AColor, bool AAlt);
    void HighLightSelectedWire(TRouterList AList, int ACol, int ARow, bool AAlt);
    void DisplaySelectedCable(int ARow);
    void HighLightSelectedCable(int ARow);
    void TrayGridClick(int ACol, int ARow);
    TKvnPoint3D ObjectPosition(const TRouterObject& AObject) const;

    // Handlers.
    void OnFieldEdited(void (TRouterOutputTables::*AHandler)());
    void ProductionModeClick();
    String LookupDefaultArticle(QLineEdit* AEdit, String& ADescription);
    void TrayDBLookupClick();
    void WireDBLookupClick();
    void CableDBLookupClick();
    void JumperDBLookupClick();
    void UpdateCableLengthInDiagramsClick();
    void SaveListGridToExcelFile(TRouterList AList, Word AFileText, Word ASheetText);

    IRouterOutputPage& FPage;
    IRouterOutputHost& FHost;
    int FUnitIndex;
    bool FDataBaseIsOn;
    TRouterOutputTables FTables;
    bool FShowing = false;

    std::array<QTableWidget*, rl_Count> FGrids{};
    std::array<unsigned, rl_Count> FShownGeneration{};
    std::array<QPoint, rl_Count> FMarked;
    int FLastHighLight = -1;
    std::vector<int> FHighLightedCable;

    QTabWidget *MRFtab = nullptr, *WireSection = nullptr, *CableWiresSection = nullptr,
               *JumperPageControl = nullptr;
    QCheckBox *ProductionMode = nullptr, *UseDBheight = nullptr, *DisplayCableWarnings = nullptr,
              *DisplayJumperWarnings = nullptr, *WithWireReferenceDesignations = nullptr,
              *WithCableReferenceDesignations = nullptr;
    QLineEdit *DefaultComponentHeight = nullptr, *DefaultTray = nullptr, *MaxTrayCapasity = nullptr,
              *DefaultWire = nullptr, *DefaultWireAddOnLength = nullptr, *AltJumperLink = nullptr,
              *DefaultCable = nullptr, *MaxCableWireDifference = nullptr,
              *DefaultCableAddOnLength = nullptr, *DefaultJumper = nullptr,
              *MaxJumperDistance = nullptr;
    QComboBox *DBHeightFieldBox = nullptr, *WireFormatSelection = nullptr,
              *CableFormatSelection = nullptr;
    QPushButton *TrayDBLookup = nullptr, *WireDBLookup = nullptr, *CableDBLookup = nullptr,
                *JumperDBLookup = nullptr, *UpdateCableLengthInDiagrams = nullptr;
    QAction *SaveComponentDataToExcel = nullptr, *TraysToExcelFile = nullptr,
            *SaveWireListToExcelsheet = nullptr, *SaveCableListToExcelSheet = nullptr,
            *JumpersToExcelFile = nullptr, *WireMarkingToExcelFile = nullptr,
            *CableMarkingToExcelFile = nullptr;
    QLabel *NoOfComponentsLabel = nullptr, *DefaultHeightLabel = nullptr,
           *DBFieldHeightLabel = nullptr, *CableUpdateLabel = nullptr, *DefaultTrayLabel = nullptr,
           *TrayDescriptionLabel = nullptr, *TrayCapasityLabel = nullptr,
           *MaxTrayCapacityLabel = nullptr, *DefaultWireLabel = nullptr,
           *WireDescriptionLabel = nullptr, *DfWireDiameterLabel = nullptr,
           *DefaultWireAddOnLengthLabel = nullptr, *AltJumperLinkLabel = nullptr,
           *DefaultCableLabel = nullptr, *CableDescriptionLabel = nullptr,
           *MaxCableWireDifferenceLabel = nullptr, *DefaultCableAddOnLengthLabel = nullptr,
           *DefaultJumperLabel = nullptr, *JumperDescriptionLabel = nullptr,
           *MaxJumperDistanceLabel = nullptr;
    QGroupBox *CableUpdateGroup = nullptr, *WireMarkingGroup = nullptr,
              *CableMarkingGroup = nullptr;
};

// The window for the page the document window shows, modal, with the settings of the settings
// folder; its settings are written when it closes. Nothing is shown on a page that is no
// ground-plan page (false). The command "FunctionsQuillan" calls it.
bool ShowRouterOutputForm(IRouterOutputPage& APage, IRouterOutputHost& AHost, int AUnitIndex);

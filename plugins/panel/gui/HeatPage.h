#pragma once

// The "Power dissipation" page of the main form: the option boxes, the result labels and the
// warning, the heat grid and the developer's phase-current grid, print, swap and save; and the
// form's side of the phase and heat calculations (busy state, cursor, status bar currents). The
// calculations themselves are the headless engine's.

#include "plugins/panel/core/HeatTable.h"
#include "plugins/panel/core/PanelHeat.h"

#include "platform/rtl/Types.h"

#include <QObject>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;

namespace panel {

class TFormTessaro;
struct THeatPrintJob;

class THeatPage : public QObject {
public:
    // Builds the page's controls into the form's "TabSheetPowerDissipation".
    explicit THeatPage(TFormTessaro& form);
    ~THeatPage() override;

    // A module is being moved: the calculations wait for its drop.
    bool InMoveComponent = false;

    THeatEngine& Engine();
    const THeatResult& LastResult() const { return FResult; }

    void CalculateHeat(bool Forced);
    void CalculateAmps(const String& StepText);
    void CorrectPhases();
    void BalancePhases();
    void AssignPhasesToNewModule(String& PhaseText);
    bool CanCalculateHeat() { return Engine().CanCalculateHeat; }
    bool HeatResultsShown() const;
    bool AmbientTempIsValid() const;
    void ShowPhaseCurrents(double L1, double L2, double L3);
    void ResetHeatLabels();
    void ClearHeatGridSelection();
    void SetScreenCursor(Qt::CursorShape cursor);
    void FillDeveloperHeatTable();
    // Keeps the chosen page of the generated document; -1 when it has none.
    int ChooseHeatPage(IHeatPageDocument& document);
    // The two ends of a developer's click on "Runs": the message text.
    String RunsText() const;

    // Button handlers.
    void ButtonPrintClick();
    void ButtonSwapGridsClick();
    void ButtonSaveGridClick();
    // Shows the developer-mode controls as the options say.
    void ApplyOptions();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    String T(int id) const;
    void BuildControls(QWidget* page);
    void OptionChanged(QComboBox* box);
    void SyncBoxesFromProject();
    void StoreBoxesInProject();
    void ShowResult(const THeatResult& r, double wiresLoss);
    void CopyToGrid(const TTextTable& table, QTableWidget* grid, bool rightAligned);
    THeatPrintJob PrintJob() const;

    TFormTessaro& FForm;
    std::unique_ptr<THeatEngine> FEngine;
    THeatResult FResult;
    Qt::CursorShape FLastCursor = Qt::ArrowCursor;
    bool FCursorSet = false;
    int FOldCol = -1, FOldRow = -1;
    // The export options last written to or read from the project.
    TExportOptions FSynced;
    String FSyncedFile;
    bool FSyncing = false;

    QComboBox* FAmbient = nullptr;
    QComboBox* FWiresLoss = nullptr;
    QComboBox* FRatedCurrent = nullptr;
    QCheckBox* FAdvGrid = nullptr;
    QCheckBox* FDBView = nullptr;
    QGroupBox* FVarmetal = nullptr;
    QGroupBox* FPowerDissipation = nullptr;
    QLabel* FAmbientLabel = nullptr;
    QLabel* FRatedLabel = nullptr;
    QLabel* FWiresLabel = nullptr;
    QLabel* FPanelsCalculatedBy = nullptr;
    QLabel* FInternalTemp = nullptr;
    QLabel* FOperationalCurrent = nullptr;
    QLabel* FSimultaneity = nullptr;
    QLabel* FForComponents = nullptr;
    QLabel* FForWires = nullptr;
    QLabel* FTotal = nullptr;
    QLabel* FWarning = nullptr;
    QLabel* FCantShow = nullptr;
    QLabel* FCantShowNext = nullptr;
    QTableWidget* FGridHeat = nullptr;
    QTableWidget* FGridPhases = nullptr;
    QPushButton* FPrint = nullptr;
    QPushButton* FSwap = nullptr;
    QPushButton* FSave = nullptr;
};

} // namespace panel

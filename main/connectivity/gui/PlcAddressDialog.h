#pragma once

// The PLC address dialog: the transfer of names and addresses from the PLC reference symbols to
// the PLC I/O symbols (transfer page), and the re-addressing of the reference symbols from a
// start address (re-addressing page). Execute changes the drawing as one undo step.

#include "connectivity/PlcAddressing.h"
#include "uikit/DialogBase.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class TDrawing;

class TPlcAddressDialog : public TMrlDialog {
public:
    TPlcAddressDialog(TDrawing& ADrawing, bool ATransfer, TObject* AUndoList,
                      QWidget* AParent = nullptr);
    ~TPlcAddressDialog() override;

    bool UpdatePlcs() const { return FUpdatePlcs; }
    bool Transfer() const { return FTransfer; }
    const TPlcCollection& Collection() const { return FCollection; }
    // The increment of a re-addressed point (the grid's rows).
    Integer IncrementOf(const TPlcPoint& APoint) const;

    void UpdateSelectedPlcData();
    void ExecuteButtonClick();
    void SetMethod(TPlcMethod AMethod);

    QButtonGroup* AddressingMethode = nullptr;
    QLabel* MethodeLabel = nullptr;
    QComboBox* AddressMethodeBox = nullptr;
    QComboBox* FunctionBox = nullptr;
    QComboBox* LocationBox = nullptr;
    QComboBox* cbProductaspect = nullptr;
    QLabel* FunctionLabel = nullptr;
    QLabel* LocationLabel = nullptr;
    QLabel* lbProductAspect = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* PlcRefInputLabel = nullptr;
    QLabel* PlcRefOutputLabel = nullptr;
    QLabel* PlcInputLabel = nullptr;
    QLabel* PlcOutputLabel = nullptr;
    QButtonGroup* CollRowSeeking = nullptr;
    QStackedWidget* Pages = nullptr;
    QPushButton* FunctionDirection = nullptr;
    QPushButton* ConLabelDirection = nullptr;
    QPushButton* ConDescriptionDirection = nullptr;
    QComboBox* PLCNoSysBox = nullptr;
    QLineEdit* PLCStartAddress = nullptr;
    QTableWidget* IOStatusGrid = nullptr;
    QComboBox* PLCReferenceSelect = nullptr;
    QButtonGroup* InOutSelect = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* ExecuteButton = nullptr;

private:
    void BuildForm();
    void FindIOsyntaxes();
    String AspectFilter(QComboBox* ABox, QLabel* ALabel, Word ALabelText, int AAspect);
    void RebuildReferenceSelect();
    void RebuildGrid();
    void ReadIOstatusTypeSettings();
    void CheckIncrementCell(int ARow, bool AReport);
    void BlankIncrementsToOne();
    void IOtoPLCreferenceSymbols();
    void ReadTransferSettings();
    void SaveTransferSettings();
    void ReadReferenceSettings();
    void SaveReferenceSettings();
    void ClearPLCreferenceSelect();
    void ShowCounts();
    TPlcMethod Method() const;
    TPlcClass Class() const;
    void ChangeDirection(QPushButton* AButton, TTransferDirection& ADirection);
    void ShowDirection(QPushButton* AButton, TTransferDirection ADirection);

    TDrawing& FDrawing;
    TObject* FUndoList;
    bool FTransfer;
    bool FUpdatePlcs = false;
    bool FStarted = false;
    bool FForceUpdate = false;
    bool FMixedIo = true;
    String FEmptyIOName;
    String FInputAddress = QStringLiteral("0.00");
    String FOutputAddress = QStringLiteral("0.00");
    TTransferDirections FDirections;
    TPlcCollection FCollection;
};

// Runs the dialog; true when Execute changed the drawing (AUndoList, may be nil, holds it).
bool ShowPlcAddressDialog(TDrawing& ADrawing, bool ATransfer, TObject* AUndoList);

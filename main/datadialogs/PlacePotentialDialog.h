#pragma once

// The dialog before potentials (supply rails) are placed: which group (upper, lower, both), per
// group the first name, how many, whether further names come from the name list or are counted
// up, and the rail position to start at; signal references and reference designations of the
// end symbols. The caller places the rails as one undo step.

#include "designations/ReferenceIDs.h"
#include "uikit/DialogBase.h"

#include <array>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDrawing;
class TFrameSelectAspect;
class TSignalIDFrame;
class TStrings;

enum TPotUpperLower {
    po_Upper,
    po_Lower,
    po_Both
};

// Element 0: the 1-based entry of the position list chosen; 1..10: the position numbers offered.
using TPotentialPositions = std::array<Integer, 11>;

// What the placing reads and writes of the document window's signal settings.
struct TSignalRefData {
    bool WithRef = false;
    String RefText;
    TRefIDRec RefID;
    bool DispAllRef = false;
    bool RefOnSignals = false;
};

// The setup dialog of the rails per paper size (size name, out: the settings of that size were
// saved; inch mode); registered by it. Without it the setup button is off.
using TPotentialSetupRoutine =
    std::function<bool(const String& ASizeName, bool& ASetUpChanged, bool AInchMode)>;
void SetPotentialSetupDialog(TPotentialSetupRoutine ADialog);

class TPlacePotentialDialog : public TMrlDialog {
    Q_OBJECT
public:
    explicit TPlacePotentialDialog(QWidget* AParent = nullptr);
    ~TPlacePotentialDialog() override;

    struct TGroup {
        QComboBox* NameBox;
        QComboBox* CountBox;
        QGroupBox* CountModeGrp;
        QRadioButton* ListMode;
        QRadioButton* CountMode;
        QComboBox* PosBox;
    };
    TGroup Upper, Lower;
    QCheckBox* ReferenceCheck;
    QLineEdit* ReferenceBox;
    QGroupBox* RefIDGrp;
    TFrameSelectAspect* FrameSelectAspect;
    QPushButton* RefIDBtn;
    QCheckBox* DispAllRefChk;
    QPushButton* UpperBtn;
    QPushButton* LowerBtn;
    QPushButton* BothBtn;
    QPushButton* SetupBtn;
    QPushButton* CancelBtn;

    TDrawing* Drawing = nullptr;
    TSignalRefData* SignalData = nullptr;
    TRefIDRec IDRef;
    bool FSetUpChanged = false;
    bool fIsInInchMode = false;
    // Which placing button closed the form.
    TPotUpperLower Chosen = po_Upper;
    // The frame's designations against the signal data's (made when the signal data is known).
    std::unique_ptr<TSignalIDFrame> IDFrame;

    // The names the group will place, as its caption shows them.
    String NamePreview(const TGroup& AGroup) const;
    void CountChanged(TGroup& AGroup);
    void SetupBtnClick();
};

// Fills the box from the list: a blank name picks the first item; a listed one that item, or
// without AKeep the one after it; an unlisted name is appended to the list (in memory) and
// picked.
void FillPotentialNameBox(QComboBox* ABox, const String& AName, TStrings* AList, bool AKeep);

// True when a placing button closed it; only then are the outputs written. A count above 1 in the
// count mode comes back negative.
bool ShowPlacePotentialDialog(TDrawing* ADrawing, TPotUpperLower& AGroup,
                              TPotentialPositions& AUpperPos, TPotentialPositions& ALowerPos,
                              String& AUpperName, String& ALowerName, int& AUpperIndex,
                              int& ALowerIndex, int& AUpperCount, int& ALowerCount,
                              TStrings* AUpperNames, TStrings* ALowerNames,
                              TSignalRefData& ASignalData, bool& ASetUpChanged, bool AInchMode);

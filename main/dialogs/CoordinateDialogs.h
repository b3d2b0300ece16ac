#pragma once

// Typed points and spacings: the coordinate input dialog (absolute, relative or polar, in 2-D or
// 3-D, relative to an origin) and the spacing dialog of the distribute command. Lengths are typed
// in the caller's display unit, which a text without a unit gets appended.

#include "foundation/Geometry.h"
#include "platform/rtl/Types.h"
#include "uikit/DialogBase.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TXYInputDialog : public TMrlDialog {
    Q_OBJECT
public:
    // The reference point is ALastPoint less AOrigin (Z 0 in 2-D).
    TXYInputDialog(bool AWith3D, int AUnitIndex, const T3DLongPoint& ALastPoint,
                   const T3DLongPoint& AOrigin, QWidget* AOwner = nullptr);
    // Remembers the mode for the next dialog of the run.
    ~TXYInputDialog() override;

    // 0 absolute, 1 relative, 2 polar: shows the mode's labels and starts its edits.
    void SetMode(int AMode);
    int Mode() const;
    // The entered point relative to the origin; false when a needed value does not parse.
    bool EnteredPoint(int APlane, T3DLongPoint& APoint) const;

    T3DLongPoint RefPos;
    String DefUnit;
    int DefUnitIndex = 0;

    QLabel *LastX = nullptr, *LastY = nullptr, *LastZ = nullptr;
    QLabel *LastXVal = nullptr, *LastYVal = nullptr, *LastZVal = nullptr;
    QLabel *X = nullptr, *Y = nullptr, *Z = nullptr, *LengthV = nullptr, *AngleV = nullptr;
    QLineEdit *NewX = nullptr, *NewY = nullptr, *NewZ = nullptr;
    QGroupBox* ModeGrp = nullptr;
    QRadioButton *AbsoluteBtn = nullptr, *RelativeBtn = nullptr, *PolarBtn = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr;
};

// True on OK with every needed value parsed; APoint is then the entered point in drawing
// coordinates. APlane: 0 XY, 1 XZ, 2 YZ (the polar plane).
bool InputCoordinates(bool AWith3D, int AUnitIndex, const T3DLongPoint& ALastPoint,
                      T3DLongPoint& APoint, int APlane, const T3DLongPoint& AOrigin);

// The document window's services name their spacing callback TSpaceDialog too.
namespace editordialogs {

class TSpaceDialog : public TMrlDialog {
    Q_OBJECT
public:
    TSpaceDialog(bool AWith3D, bool AShowAlfaSort, int AUnitIndex, QWidget* AOwner = nullptr);
    // The three distances in the display unit, each starting from the unit of the one before.
    void SetDistance(const T3DLongPoint& ADistance, int AUnitIndex);
    bool EnteredDistance(T3DLongPoint& ADistance) const;

    String DefUnit;
    QGroupBox* DistanceGrp = nullptr;
    QLabel *XLabel = nullptr, *YLabel = nullptr, *ZLabel = nullptr;
    QLineEdit *XDistance = nullptr, *YDistance = nullptr, *ZDistance = nullptr;
    QCheckBox *AlignChkBox = nullptr, *AlfaSortChkBox = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr;
};

} // namespace editordialogs

// AAlign and AAlfaSort are set to the remembered options first, so Cancel leaves those; on OK
// with all three distances parsed they take the entries (and are remembered) and true returns.
bool ShowSpaceDialog(bool AWith3D, bool AShowAlfaSort, bool& AAlign, T3DLongPoint& ADistance,
                     int AUnitIndex, bool& AAlfaSort);

// The run's memory of both dialogs (tests start from the defaults).
void ResetCoordinateDialogMemory();

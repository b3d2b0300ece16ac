/*
 * Turns typed lengths into 3-D points for two modal dialogs, one asking for a point and one for
 * three distances. Both wrapper functions fill a form, run it, parse its edits after an accepted
 * close and write the caller's point only when every needed text parses. The point dialog works
 * relative to the origin, which is subtracted on the way in and added back on the way out. One
 * static record carries the input mode and the two options from call to call.
 */
#include "dialogs/CoordinateDialogs.h"

#include "foundation/Language.h"
#include "foundation/Units.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace {

// Kept for the rest of the run, as the user left them.
struct TCoordinateMemory {
    // Same numbering as SetMode: 0 absolute, 1 relative, 2 polar.
    int InputMode = 0;
    bool Align = false;
    bool AlfaSort = false;
};

TCoordinateMemory& Memory()
{
    static TCoordinateMemory M;
    return M;
}

// A bare number takes AUnit, while a text that names its own unit keeps it: with AUnit "mm", "12"
// is read as 12 mm. V is meaningful only when true returns.
bool ParseInUnit(const QLineEdit* AEdit, const String& AUnit, Integer& V)
{
    return ParseLengthText(AddUnitIfMissing(AEdit->text().trimmed(), AUnit), V);
}

// A label naming its edit, side by side in AGrid's row from column ACol.
void AddLabelledEdit(QGridLayout* AGrid, QWidget* AParent, Word ATextNo, QLabel*& ALabel,
                     QLineEdit*& AEdit, int ARow, int ACol)
{
    ALabel = new QLabel(GetLanguageText(ATextNo), AParent);
    AEdit = new QLineEdit(AParent);
    ALabel->setBuddy(AEdit);
    AGrid->addWidget(ALabel, ARow, ACol);
    AGrid->addWidget(AEdit, ARow, ACol + 1);
}

// The row comes back without an owner, so the caller must add it to a layout, which then takes it
// over. The buttons belong to AForm from the start.
QHBoxLayout* OkCancelButtons(QDialog* AForm, QPushButton*& AOk, QPushButton*& ACancel)
{
    auto* Row = new QHBoxLayout;
    Row->addStretch();
    AOk = new QPushButton(GetLanguageText(119), AForm);
    ACancel = new QPushButton(GetLanguageText(56), AForm);
    AOk->setDefault(true);
    Row->addWidget(AOk);
    Row->addWidget(ACancel);
    QObject::connect(AOk, &QPushButton::clicked, AForm, &QDialog::accept);
    QObject::connect(ACancel, &QPushButton::clicked, AForm, &QDialog::reject);
    return Row;
}

} // namespace

// Goes back to absolute mode with both options off. A coordinate dialog still open at this moment
// stores its own mode again when it is destroyed.
void ResetCoordinateDialogMemory()
{
    Memory() = {};
}

// ------------------------------------------------------------------------- coordinate input

TXYInputDialog::TXYInputDialog(bool AWith3D, int AUnitIndex, const T3DLongPoint& ALastPoint,
                               const T3DLongPoint& AOrigin, QWidget* AOwner)
    : TMrlDialog(AOwner), DefUnit(UnitSuffix(AUnitIndex)), DefUnitIndex(AUnitIndex)
{
    setObjectName(QStringLiteral("XYInputDialog"));
    setWindowTitle(GetLanguageText(73) + QStringLiteral(" (") + DefUnit + u')');

    T3DLongPoint Last = ALastPoint;
    T3DLongPoint Origin = AOrigin;
    // With both Z values at 0 the reference Z is 0 too, so the hidden Z edit starts from a zero
    // text. It has to hold something that parses, because EnteredPoint reads it in 2-D as well.
    if (!AWith3D)
        Last.Z = Origin.Z = 0;
    // The flag false subtracts and true adds: a last point of (500, 300, 0) with the origin at
    // (100, 100, 0) gives the reference (400, 200, 0).
    RefPos = Offset3DPointCopy(Last, false, Origin);

    auto* Grid = new QGridLayout;
    const auto RefLabel = [&](Word ATextNo, Integer AValue, QLabel*& ACaption, QLabel*& AValueLbl,
                              int ARow) {
        ACaption = new QLabel(GetLanguageText(ATextNo), this);
        // This text, unit included, is also what absolute mode copies into the edits, so it must
        // stay in a form that ParseInUnit reads.
        AValueLbl = new QLabel(FormatLengthInUnit(AValue, u'2', AUnitIndex) + DefUnit, this);
        AValueLbl->setFrameShape(QFrame::Panel);
        AValueLbl->setFrameShadow(QFrame::Sunken);
        AValueLbl->setMinimumWidth(90);
        Grid->addWidget(ACaption, ARow, 0);
        Grid->addWidget(AValueLbl, ARow, 1);
    };
    RefLabel(628, RefPos.X, LastX, LastXVal, 0);
    RefLabel(63330, RefPos.Y, LastY, LastYVal, 1);
    RefLabel(637, RefPos.Z, LastZ, LastZVal, 2);
    AddLabelledEdit(Grid, this, 638, X, NewX, 0, 2);
    AddLabelledEdit(Grid, this, 639, Y, NewY, 1, 2);
    AddLabelledEdit(Grid, this, 640, Z, NewZ, 2, 2);
    // Polar mode names the first two edits differently, at the same places.
    LengthV = new QLabel(GetLanguageText(641), this);
    AngleV = new QLabel(GetLanguageText(642), this);
    Grid->addWidget(LengthV, 0, 2);
    Grid->addWidget(AngleV, 1, 2);
    if (!AWith3D) {
        for (QWidget* W : {static_cast<QWidget*>(LastZ), static_cast<QWidget*>(LastZVal),
                           static_cast<QWidget*>(Z), static_cast<QWidget*>(NewZ)})
            W->hide();
    }

    ModeGrp = new QGroupBox(this);
    auto* Modes = new QVBoxLayout(ModeGrp);
    AbsoluteBtn = new QRadioButton(GetLanguageText(643), ModeGrp);
    RelativeBtn = new QRadioButton(GetLanguageText(644), ModeGrp);
    PolarBtn = new QRadioButton(GetLanguageText(645), ModeGrp);
    Modes->addWidget(AbsoluteBtn);
    Modes->addWidget(RelativeBtn);
    Modes->addWidget(PolarBtn);

    auto* Top = new QHBoxLayout;
    Top->addLayout(Grid, 1);
    Top->addWidget(ModeGrp);
    auto* Column = new QVBoxLayout(this);
    Column->addLayout(Top);
    Column->addLayout(OkCancelButtons(this, OkBtn, CancelBtn));

    // Only the user's click restarts the edits; the initial mode does it in SetMode.
    connect(AbsoluteBtn, &QRadioButton::clicked, this, [this] { SetMode(0); });
    connect(RelativeBtn, &QRadioButton::clicked, this, [this] { SetMode(1); });
    connect(PolarBtn, &QRadioButton::clicked, this, [this] { SetMode(2); });
    // Has to come after all labels, edits and radio buttons exist, since SetMode touches nearly
    // all of them.
    SetMode(Memory().InputMode);
    NewX->setFocus();

    static TFormPos Pos;
    RememberFormPos(this, Pos);
}

// Runs after Cancel as well, so the mode is remembered however the dialog closes. The radio
// buttons can still be read here, because child widgets are deleted later, in the base destructor.
TXYInputDialog::~TXYInputDialog()
{
    Memory().InputMode = Mode();
}

int TXYInputDialog::Mode() const
{
    return PolarBtn->isChecked() ? 2 : RelativeBtn->isChecked() ? 1 : 0;
}

void TXYInputDialog::SetMode(int AMode)
{
    // Values out of range are clamped, -1 to absolute and 7 to polar, so exactly one of the three
    // buttons gets checked.
    AMode = qBound(0, AMode, 2);
    (AMode == 0 ? AbsoluteBtn : AMode == 1 ? RelativeBtn : PolarBtn)->setChecked(true);
    const bool Polar = AMode == 2;
    X->setVisible(!Polar);
    Y->setVisible(!Polar);
    LengthV->setVisible(Polar);
    AngleV->setVisible(Polar);
    // Polar input has just a length and an angle, so the third edit plays no part in it.
    NewZ->setEnabled(!Polar);
    // Absolute mode starts from the displayed reference point, the other two from a zero step, so
    // OK without typing means the reference point in each mode. Whatever was typed before the
    // switch is lost.
    if (AMode == 0) {
        NewX->setText(LastXVal->text());
        NewY->setText(LastYVal->text());
        NewZ->setText(LastZVal->text());
    } else {
        NewX->setText(QStringLiteral("0"));
        NewY->setText(QStringLiteral("0"));
        NewZ->setText(QStringLiteral("0"));
    }
}

bool TXYInputDialog::EnteredPoint(int APlane, T3DLongPoint& APoint) const
{
    const int M = Mode();
    if (M == 2) {
        Integer Length = 0;
        bool AngleOk = false;
        const double Angle = NewY->text().trimmed().replace(u',', u'.').toDouble(&AngleOk);
        if (!ParseInUnit(NewX, DefUnit, Length) || !AngleOk || !std::isfinite(Angle))
            return false;
        // No length is no step: the reference point itself.
        T3DLongPoint Step;
        // A negative length counts as no step as well.
        if (Length > 0) {
            // Degrees become radians, and both parts are rounded to whole units: a length of 1000
            // at 30 degrees gives First 866 and Second 500.
            const double A = Angle / 360.0 * 2.0 * std::numbers::pi;
            const auto First = static_cast<Integer>(std::llround(Length * std::cos(A)));
            const auto Second = static_cast<Integer>(std::llround(Length * std::sin(A)));
            // The step lies in the plane, so the reference's third coordinate stays.
            if (APlane == 1)
                Step = {First, 0, Second};
            else if (APlane == 2)
                Step = {0, First, Second};
            else
                Step = {First, Second, 0};
        }
        APoint = Offset3DPointCopy(RefPos, true, Step);
        return true;
    }
    // Parsing goes into a local point, so APoint keeps its value when one of the three texts
    // fails.
    T3DLongPoint P;
    if (!ParseInUnit(NewX, DefUnit, P.X) || !ParseInUnit(NewY, DefUnit, P.Y) ||
        !ParseInUnit(NewZ, DefUnit, P.Z))
        return false;
    // Relative entries are steps from the reference: (10, 0, 0) from (400, 200, 0) gives (410,
    // 200, 0). Absolute entries are already relative to the origin and stay as typed.
    if (M == 1)
        Offset3DPoint(P, true, RefPos);
    APoint = P;
    return true;
}

bool InputCoordinates(bool AWith3D, int AUnitIndex, const T3DLongPoint& ALastPoint,
                      T3DLongPoint& APoint, int APlane, const T3DLongPoint& AOrigin)
{
    // The inner block destroys the form, which stores its mode, before pending messages are
    // processed.
    bool Ok = false;
    {
        TXYInputDialog Form(AWith3D, AUnitIndex, ALastPoint, AOrigin);
        T3DLongPoint P;
        // A text that does not parse closes the dialog just like a good one; the caller gets
        // false, as after Cancel, and APoint is unchanged.
        if (RunForm(&Form, QStringLiteral("TXYInputDialog")) && Form.EnteredPoint(APlane, P)) {
            APoint = Offset3DPointCopy(P, true, AOrigin);
            Ok = true;
        }
    }
    ProcessMessagesGuarded();
    return Ok;
}

// ------------------------------------------------------------------------------- spacing

namespace editordialogs {

TSpaceDialog::TSpaceDialog(bool AWith3D, bool AShowAlfaSort, int AUnitIndex, QWidget* AOwner)
    : TMrlDialog(AOwner), DefUnit(UnitSuffix(AUnitIndex))
{
    setObjectName(QStringLiteral("SpaceDialog"));
    SetCaptionText(794);
    DistanceGrp = new QGroupBox(QStringLiteral("%1 (%2)").arg(GetLanguageText(795), DefUnit), this);
    auto* Grid = new QGridLayout(DistanceGrp);
    AddLabelledEdit(Grid, DistanceGrp, 638, XLabel, XDistance, 0, 0);
    AddLabelledEdit(Grid, DistanceGrp, 639, YLabel, YDistance, 1, 0);
    AddLabelledEdit(Grid, DistanceGrp, 640, ZLabel, ZDistance, 2, 0);
    if (!AWith3D) {
        ZLabel->hide();
        ZDistance->hide();
    }
    AlignChkBox = new QCheckBox(GetLanguageText(796), this);
    AlfaSortChkBox = new QCheckBox(GetLanguageText(797), this);
    // The box is hidden but still holds the remembered option, so OK hands that option back
    // unchanged.
    AlfaSortChkBox->setVisible(AShowAlfaSort);
    AlignChkBox->setChecked(Memory().Align);
    AlfaSortChkBox->setChecked(Memory().AlfaSort);

    auto* Column = new QVBoxLayout(this);
    Column->addWidget(DistanceGrp);
    Column->addWidget(AlignChkBox);
    Column->addWidget(AlfaSortChkBox);
    Column->addLayout(OkCancelButtons(this, OkBtn, CancelBtn));
    XDistance->setFocus();

    static TFormPos Pos;
    RememberFormPos(this, Pos);
}

void TSpaceDialog::SetDistance(const T3DLongPoint& ADistance, int AUnitIndex)
{
    // Unit is passed on from one distance to the next, so the order X, Y, Z matters: X starts from
    // AUnitIndex, Y from what X left there, and Z from what Y left.
    int Unit = AUnitIndex;
    for (const auto& [Edit, Value] :
         {std::pair{XDistance, ADistance.X}, std::pair{YDistance, ADistance.Y},
          std::pair{ZDistance, ADistance.Z}}) {
        String Text;
        FormatLengthAutoUnit(Value, u'2', true, Text, Unit);
        Edit->setText(Text);
    }
}

// All three texts must parse, the Z edit hidden in 2-D included; otherwise ADistance is not
// touched.
bool TSpaceDialog::EnteredDistance(T3DLongPoint& ADistance) const
{
    T3DLongPoint D;
    if (!ParseInUnit(XDistance, DefUnit, D.X) || !ParseInUnit(YDistance, DefUnit, D.Y) ||
        !ParseInUnit(ZDistance, DefUnit, D.Z))
        return false;
    ADistance = D;
    return true;
}

} // namespace editordialogs

bool ShowSpaceDialog(bool AWith3D, bool AShowAlfaSort, bool& AAlign, T3DLongPoint& ADistance,
                     int AUnitIndex, bool& AAlfaSort)
{
    AAlign = Memory().Align;
    AAlfaSort = Memory().AlfaSort;
    bool Ok = false;
    {
        editordialogs::TSpaceDialog Form(AWith3D, AShowAlfaSort, AUnitIndex);
        Form.SetDistance(ADistance, AUnitIndex);
        if (RunForm(&Form, QStringLiteral("TSpaceDialog"))) {
            // The options are stored and handed back before the distances are parsed, so they hold
            // even when a distance fails and false returns.
            AAlign = Memory().Align = Form.AlignChkBox->isChecked();
            AAlfaSort = Memory().AlfaSort = Form.AlfaSortChkBox->isChecked();
            Ok = Form.EnteredDistance(ADistance);
        }
    }
    ProcessMessagesGuarded();
    return Ok;
}

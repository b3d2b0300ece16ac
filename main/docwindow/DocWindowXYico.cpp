// The command of the XY coordinate icon: moving it, typed coordinates and turning its plane.
// The page origin follows the icon.

#include "document/DocPage.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/XYico.h"
#include "foundation/Snap.h"
#include "foundation/Units.h"
#include "model/DrawControl.h"

// Does nothing unless both a current page and an icon exist. Each command that moves the icon
// calls it right after the move, which keeps the two positions equal.
void TDocWindow::SetOriginFromIcon()
{
    if (FCurPage && FXYico)
        FCurPage->SetOrigo(FXYico->Position());
}

// A move by mouse takes two calls: cf_Move saves the running command and makes the icon's command
// current, then cf_Point places the icon and restores the saved one. cf_Change and cf_Orientate
// finish in a single call. Without an icon, not even FLastCommFunc changes.
void TDocWindow::HandleXYicoCommand(const T3DLongPoint& APoint, TCommFunc AFunc)
{
    if (!FXYico)
        return;
    FLastCommFunc = AFunc;
    IDocWindowHost* Host = DocWindowHost();
    switch (AFunc) {
    case cf_Point: {
        // A two-point mode waits for its own second point.
        if (FCommandMode != M_Normal)
            break;
        // Snapping alters the point in place, so it works on a copy. It comes before the move, so
        // the icon and the page origin both get the snapped position.
        T3DLongPoint P = APoint;
        SnapPoint(P, FMouseSnap);
        FXYico->Move(FDrawControl.get(), P);
        SetOriginFromIcon();
        FRubberBand = false;
        FCurCommand = FOldCommand;
        UpdateMenusAndSpeedBars();
        ClearRefOrigo();
        break;
    }
    case cf_Change: {
        if (!Host)
            break;
        String Texts[3];
        if (!Host->GetOriginBoxes(Texts[0], Texts[1], Texts[2]))
            break;
        const String Suffix = UnitSuffix(Host->MeasureUnitIndex());
        Integer V[3];
        // All three texts are parsed before anything moves, so one unreadable coordinate leaves
        // the icon and the origin where they were. A number typed without a unit gets the host's
        // current one.
        for (int I = 0; I < 3; ++I)
            if (!ParseLengthText(AddUnitIfMissing(Texts[I].trimmed(), Suffix), V[I]))
                return;
        FXYico->Move(FDrawControl.get(), {V[0], V[1], V[2]});
        SetOriginFromIcon();
        break;
    }
    case cf_Move: {
        // A repeated cf_Move must not save c_XYico as the old command, or cf_Point would return to
        // the icon's command instead of the one before it.
        if (FCurCommand != c_XYico)
            FOldCommand = FCurCommand;
        FCurCommand = c_XYico;
        UpdateMenusAndSpeedBars();
        FRubberBand = true;
        const T3DLongPoint& P = FXYico->Position();
        if (Host) {
            // The unit follows X's size and is kept for Y and Z.
            int Unit = -1;
            String X, Y, Z;
            FormatLengthAutoUnit(P.X, u'2', true, X, Unit);
            FormatLengthAutoUnit(P.Y, u'2', true, Y, Unit);
            FormatLengthAutoUnit(P.Z, u'2', true, Z, Unit);
            Host->SetOriginBoxes(X, Y, Z);
        }
        // Stays set while the icon is being moved; cf_Point clears it again.
        SetRefOrigo(P);
        break;
    }
    case cf_Orientate:
        FXYico->ChangeDirection(FDrawControl.get());
        // Read after the turn, so that drawing and mouse snapping both take over the new plane.
        FDrawControl->SetCurOrientation(FXYico->Direction());
        FMouseSnap.XYDirection = FXYico->Direction();
        break;
    default:
        break;
    }
}

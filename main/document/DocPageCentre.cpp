// The screen extent of a page's objects and the offset that centres them in the frame.

#include "document/DocPage.h"
#include "model/Arcs.h"
#include "model/DrawControl.h"
#include "model/Lines.h"
#include "symbols/ExtObj.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

namespace {

constexpr TRect EmptyScreenRect{2147483647, -2147483647, -2147483647, 2147483647};

} // namespace

void TDocPage::PageRect(TDrawControl* ADCt, TRect& ARect, bool WithHeader) const
{
    ARect = EmptyScreenRect;
    if (!ADCt)
        return;
    if (Symbols())
        Symbols()->SymbolsRect(ADCt, ARect);
    if (Lines())
        Lines()->LinesRect(ADCt, ARect);
    if (Arcs())
        Arcs()->ArcsRect(ADCt, ARect);
    if (Pictures())
        Pictures()->PicturesRect(ADCt, ARect);
    if (WithHeader)
        for (const TGdrSymbol* H : {FPageHeader1, FPageHeader2})
            if (H)
                H->SymbolRect(ADCt, ARect);
}

TLongPoint TDocPage::GetCentrateOrigo(TDrawControl* ADCt) const
{
    const TLongPoint Middle{DisplayWidth() / 2, DisplayHeight() / 2};
    if (Empty() || !ADCt)
        return Middle;
    TRect R;
    PageRect(ADCt, R, false);
    // Only texts on the page: nothing to centre.
    if (R.Left > R.Right)
        return Middle;
    struct TRestore {
        TDrawControl* DC;
        TXYDirection Orientation;
        bool WasUnscaled;
        ~TRestore()
        {
            DC->SetCurOrientation(Orientation);
            if (!WasUnscaled)
                DC->ScaleAndISOon();
        }
    } Restore{ADCt, ADCt->CurOrientation(), ADCt->NoScale()};
    ADCt->ScaleAndISOoff();
    ADCt->SetCurOrientation(d_XY);
    // Top holds the larger screen Y: P1 is the lower left corner of the drawing, P2 the upper
    // right one.
    const TLongPoint P1{ADCt->PosX(R.Left), ADCt->PosY(R.Top)};
    const TLongPoint P2{ADCt->PosX(R.Right), ADCt->PosY(R.Bottom)};
    const TLongRect M = GetMarginRect();
    const Int64 X = (Int64(M.Right) - P2.X) - (Int64(P1.X) - M.Left);
    const Int64 Y = (Int64(M.Top) - P2.Y) - (Int64(P1.Y) - M.Bottom);
    return {CheckedCoordinate(double(X) / 2), CheckedCoordinate(double(Y) / 2)};
}

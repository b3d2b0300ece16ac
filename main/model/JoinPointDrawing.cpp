#include "model/DrawControl.h"
#include "model/MainObject.h"
#include "model/Markers.h"

// A box marker drawn exclusive-or around the point: drawing it twice erases it.
void TJoinPoint::HighLight(TDrawControl* ADCt)
{
    TMarkers* M = Markers();
    if (!ADCt || !ADCt->Canvas() || !M)
        return;
    TPen& Pen = ADCt->Canvas()->Pen();
    const TPenMode Old = Pen.Mode();
    Pen.SetMode(pmXor);
    M->DrawBox(*ADCt, Position(), false, true, Co_White, 4);
    Pen.SetMode(Old);
}

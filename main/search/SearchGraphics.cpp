/*
 * Shows and erases one search result on the window's canvas. The result callback fills the new
 * graphics, Draw copies them over the shown ones and draws them, and Undraw draws the shown ones
 * again, which erases them. For a change of result Undraw must run before Draw, since Draw
 * overwrites what is needed for erasing and clears the flag that lets both act on ch_Normal.
 */
#include "search/SearchGraphics.h"

#include "model/DrawControl.h"
#include "model/Markers.h"
#include "platform/graphics/Canvas.h"

TSearchData::TSearchData(bool AOsnapSearch) : FOSnapOn(AOsnapSearch) {}

void TSearchData::Draw(TDrawControl* ADCt, TCrshrFunction AFunc, const TSearchHintControl* HintCtrl)
{
    if (!(AFunc == ch_On || (AFunc == ch_Normal && FNewData)))
        return;
    FCurGraphics.Assign(FNewGraphics);
    if (FCurGraphics.FValid) {
        DrawItems(ADCt);
        if (HintCtrl && FCurGraphics.FHintOn && HintCtrl->SetHint)
            HintCtrl->SetHint(FCurGraphics.FHintText);
        if (HintCtrl && HintCtrl->Cursor && HintCtrl->SetCursor &&
            FCurGraphics.FObjCursor != NoObjectCursor) {
            const int Now = HintCtrl->Cursor();
            if (Now != FCurGraphics.FObjCursor) {
                // Saved just when the cursor really changes, so that Undraw knows there is
                // something to put back; NoObjectCursor means nothing saved.
                FOldCursor = Now;
                HintCtrl->SetCursor(FCurGraphics.FObjCursor);
            }
        }
    }
    FNewData = false;
    FNewGraphics.FValid = false;
}

void TSearchData::Undraw(TDrawControl* ADCt, TCrshrFunction AFunc,
                         const TSearchHintControl* HintCtrl)
{
    if (!(AFunc == ch_Off || (AFunc == ch_Normal && FNewData)))
        return;
    if (!FCurGraphics.FValid)
        return;
    // Must draw exactly what Draw drew, or traces stay on the window; so the shown graphics must
    // not be changed in between.
    DrawItems(ADCt);
    if (HintCtrl && FCurGraphics.FHintOn && HintCtrl->SetHint)
        HintCtrl->SetHint(String());
    if (HintCtrl && HintCtrl->Cursor && HintCtrl->SetCursor && FOldCursor != NoObjectCursor &&
        HintCtrl->Cursor() != FOldCursor)
        HintCtrl->SetCursor(FOldCursor);
    FOldCursor = NoObjectCursor;
    FCurGraphics.FObjCursor = NoObjectCursor;
}

bool TSearchData::CursorIsOn() const
{
    return FCurGraphics.FValid && FCurGraphics.FObjCursor != NoObjectCursor;
}

void TSearchData::DrawItems(TDrawControl* ADCt)
{
    TCanvas* C = ADCt ? ADCt->Canvas() : nullptr;
    if (!C)
        return;
    const TSearchGraphics& G = FCurGraphics;
    const TPen Old = C->Pen();
    // The pen comes back whatever a marker does.
    struct TRestore {
        TCanvas* C;
        const TPen& Pen;
        ~TRestore() { C->Pen() = Pen; }
    } Restore{C, Old};
    // White in exclusive or inverts the pixels beneath, so the same call draws and erases.
    C->Pen().SetMode(pmXor);
    auto WhitePen = [C] {
        C->Pen().SetStyle(psSolid);
        C->Pen().SetWidth(1);
        C->Pen().SetColor(clWhite);
    };
    if (G.FBoxOn && Markers()) {
        WhitePen();
        // The flag is read at drawing time: if it changed while a marker is shown, a circle would
        // be erased with a box.
        if (FOSnapOn)
            Markers()->DrawCircle(*ADCt, G.FBoxPos, false, false, clWhite, 3);
        else
            Markers()->DrawBox(*ADCt, G.FBoxPos, false, false, clWhite, 6);
    }
    if (G.FCrossOn && Markers()) {
        WhitePen();
        Markers()->DrawFixedX(*ADCt, G.FCrossPos, false, clWhite, 6);
    }
    if (G.FLineOn) {
        C->Pen().SetStyle(psSolid);
        C->Pen().SetWidth(G.FLineWidth);
        C->Pen().SetColor(G.FLineColor);
        C->MoveTo(G.FLineP1.X, G.FLineP1.Y);
        C->LineTo(G.FLineP2.X, G.FLineP2.Y);
    }
    if (G.FPolyOn) {
        C->Pen().SetStyle(psSolid);
        C->Pen().SetWidth(1);
        C->Pen().SetColor(TColor(0x7F2D3F));
        C->Polyline(G.FPolyRect.data(), Integer(G.FPolyRect.size()));
    }
    if (G.FLongBoxOn) {
        WhitePen();
        ADCt->RBox(G.FLongBox);
    }
}

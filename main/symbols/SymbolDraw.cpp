// Placed symbol: drawing in the two layer passes, erasing, highlighting and the alternative pens.

#include "foundation/DefsObject.h"
#include "foundation/PenColors.h"
#include "model/Arcs.h"
#include "model/DrawControl.h"
#include "model/DrawSwitches.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/ListReceivers.h"
#include "model/Markers.h"
#include "model/Texts.h"
#include "platform/graphics/Canvas.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataFieldServices.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"

#include <cmath>
#include <typeinfo>

namespace {

// One switch for the whole program; ExtentTellsCulling reads it before anything else.
bool GCulling = true;

// Room for what the drawing adds around the objects: markers in pixels, pens, pads and the
// warning icon in page units.
constexpr int CullPixels = 24;
constexpr Integer CullMargin = 6000;

// A connection is open when it has no joint or its joint holds fewer than two entries; only such
// pins get a box marker.
bool IsOpen(const TConnection* C)
{
    return !C->JointTo() || C->JointTo()->Count() < 2;
}

// Puts the drawing context and the drawing switches back as they were, whether the drawing in
// between returned or raised.
class TDrawRestore {
public:
    // Must be created before the first change to the context, since it records the values found
    // here.
    explicit TDrawRestore(TDrawControl* ADCt)
        : FDC(ADCt), FMarkLines(ADCt->MarkLines()), FLay0(ADCt->LayControl.LaysModes[0]),
          FTextMarkers(TextMarkersEnabled)
    {}
    ~TDrawRestore()
    {
        // Undoes the symbol parameters before the scale, the reverse of the order in which drawing
        // sets them. Only steps that were reported through the methods below are undone.
        if (FSymbolParms)
            FDC->SymbolParmsOff();
        if (FMaxLinePen)
            FDC->SetMaxLinePenWidth(0);
        SetTextMarkersEnabled(FTextMarkers);
        if (FHead)
            FDC->ScaleAndISOon();
        FDC->SetMarkLines(FMarkLines);
        FDC->LayControl.LaysModes[0] = FLay0;
        // Mark colours, visibility and pen width go back to fixed values and not to saved ones, so
        // callers must not expect a setting of their own to survive a symbol.
        FDC->SetUseMarkColors(false);
        FDC->SetVisible(true);
        FDC->SetAltPenWidth(0);
    }
    // A copy would run the restoring steps a second time.
    TDrawRestore(const TDrawRestore&) = delete;
    TDrawRestore& operator=(const TDrawRestore&) = delete;

    void HeadOff()
    {
        FDC->ScaleAndISOoff();
        FHead = true;
    }
    // Only notes the fact; the caller has switched the parameters on itself just before.
    void SymbolParmsOn() { FSymbolParms = true; }
    // Ends the parameters early and clears the flag, so that the destructor does not switch them
    // off again.
    void SymbolParmsOff()
    {
        FDC->SymbolParmsOff();
        FSymbolParms = false;
    }
    void MaxLinePenSet() { FMaxLinePen = true; }

private:
    TDrawControl* FDC;
    bool FMarkLines;
    // Layer 0 is saved because LayDraw rewrites its entry for the time of one symbol.
    Byte FLay0;
    bool FTextMarkers;
    bool FHead = false;
    bool FSymbolParms = false;
    bool FMaxLinePen = false;
};

} // namespace

bool SymbolDrawCulling()
{
    return GCulling;
}

void SetSymbolDrawCulling(bool Value)
{
    GCulling = Value;
}

// The page box that the symbol's drawing can reach, cached in two steps. Unchanged revisions
// return it at once; otherwise a digest over places and texts is compared, and only a new digest
// has the box rebuilt.
const TLongRect& TGdrSymbol::DrawExtent() const
{
    // Every change of a place, box, text layout or string, and every entry joining or leaving
    // a list (a pin, a text), moves one of these revisions; a change made while layout notes
    // are muted does not, so then only the digest tells.
    const bool Muted = TextLayoutNotesMuted();
    const std::uint64_t Geometry = GeometryRevision(), Texts = TextContentRevision(),
                        Lists = LayerContentRevision();
    if (FExtentValid && FExtentRevisionsKnown && !Muted && FExtentGeometry == Geometry &&
        FExtentTexts == Texts && FExtentLists == Lists)
        return FDrawExtent;
    // Revisions read while notes are muted are marked as unknown, so the next call cannot trust
    // them and goes by the digest again.
    FExtentRevisionsKnown = !Muted;
    FExtentGeometry = Geometry;
    FExtentTexts = Texts;
    FExtentLists = Lists;
    // A digest of what the extent depends on: the symbol's place and box and, per text, its
    // place, look and length (which stands for its content; a name text also tells NameChanged,
    // which drops the extent).
    std::uint64_t Stamp = 1469598103934665603ull;
    // The multiplication after each step makes the order count, so exchanging X and Y changes the
    // digest as well.
    const auto Mix = [&](std::int64_t V) { Stamp = (Stamp ^ std::uint64_t(V)) * 1099511628211ull; };
    const auto MixText = [&](const TGdrText* T) {
        if (!T)
            return;
        Mix(T->X);
        Mix(T->Y);
        Mix(T->Direction());
        Mix(T->Height());
        Mix(T->StoredWidth());
        Mix(T->Origin());
        Mix(T->TheText().size());
    };
    const auto MixList = [&](const TTexts* L) {
        for (int I = 0; L && I < L->Count(); ++I)
            MixText(static_cast<const TGdrText*>(L->TKvnObjectList::Items(I)));
    };
    Mix(X);
    Mix(Y);
    Mix(FSymbolBox.Left);
    Mix(FSymbolBox.Right);
    Mix(FSymbolBox.Top);
    Mix(FSymbolBox.Bottom);
    MixList(FSymbolTexts);
    for (int I = 0; FConnections && I < FConnections->Count(); ++I) {
        const auto* C = static_cast<const TConnection*>(FConnections->TKvnObjectList::Items(I));
        Mix(C->X);
        Mix(C->Y);
        MixList(C->PinTexts());
        if (C->Reference())
            MixText(dynamic_cast<const TGdrText*>(C->Reference()->RefObject()));
    }
    // The reference object need not be a text; the cast then gives null, which MixText and Add
    // skip.
    const TGdrText* RefText =
        FReference ? dynamic_cast<const TGdrText*>(FReference->RefObject()) : nullptr;
    MixText(RefText);
    // The revisions were stored above, so after a match here the next call can already return at
    // the first test.
    if (FExtentValid && FExtentStamp == Stamp)
        return FDrawExtent;
    TLongRect R = EmptyLongRect();
    SymbolLongRect(R);
    // OutsideWindow relies on the insertion point lying inside the box, so this line must stay
    // even if the symbol's own box seems to be enough.
    ExtendLongRect(GetXYPoint(), R);
    const auto Add = [&](const TGdrText* T) {
        if (!T)
            return;
        // The box must fit what is shown, which can be longer than the stored text: a name text
        // with a reference ID shows the full name, and a reference text has its PreText added.
        String Shown = T->TheText();
        if (const auto* Name = dynamic_cast<const TNameText*>(T); Name && Name->ReferenceID())
            Shown = const_cast<TNameText*>(Name)->GetStringFullNameSubName();
        if (const auto* Ref = dynamic_cast<const TRefText*>(T))
            Shown += Ref->PreText();
        T->ExtendReachBox(Shown, R);
    };
    for (int I = 0; FSymbolTexts && I < FSymbolTexts->Count(); ++I)
        Add(FSymbolTexts->Items(I));
    for (int I = 0; FConnections && I < FConnections->Count(); ++I) {
        const TConnection* C = FConnections->GetItem(I);
        ExtendLongRect(C->GetXYPoint(), R);
        for (int K = 0; C->PinTexts() && K < C->PinTexts()->Count(); ++K)
            Add(C->PinTexts()->Items(K));
        if (C->Reference())
            Add(dynamic_cast<const TGdrText*>(C->Reference()->RefObject()));
    }
    Add(RefText);
    if (FReference)
        ExtendLongRect({FReference->Position().X, FReference->Position().Y}, R);
    // The margin is added in 64 bits and then clamped, so a box near the coordinate limit does not
    // wrap round to the other side. Top grows upwards here, so it gets the plus and Bottom the
    // minus.
    R.Left = SaturatedCoordinate(Int64(R.Left) - CullMargin);
    R.Bottom = SaturatedCoordinate(Int64(R.Bottom) - CullMargin);
    R.Right = SaturatedCoordinate(Int64(R.Right) + CullMargin);
    R.Top = SaturatedCoordinate(Int64(R.Top) + CullMargin);
    FDrawExtent = R;
    FExtentValid = true;
    FExtentStamp = Stamp;
    return FDrawExtent;
}

// When this is false, the box must not be used to skip drawing. Heads on layer 0 are excluded
// because they are drawn with the scale switched off, so a page box says nothing about their
// pixels.
bool TGdrSymbol::ExtentTellsCulling(const TDrawControl& ADCt) const
{
    // Only plain pages in the XY plane, and only what the box and texts tell: a joined signal's
    // stretch and data fields (drawn in symbol coordinates) are not in the extent.
    return GCulling && !ADCt.Mode3D() && !ADCt.ISOmetric() && FOrientation == d_XY && Z == 0 &&
           !HasJoinSignalRef() && !FDataFields && !(FSymbolType1 == st_Head && FLay == 0);
}

// DrawExtent() is evaluated only after the extent is known to count. APixels may be used only when
// the result is true.
bool TGdrSymbol::PixelsReached(const TDrawControl& ADCt, TRect& APixels) const
{
    return ExtentTellsCulling(ADCt) && ADCt.PageBox(DrawExtent(), CullPixels, APixels);
}

// Errs towards drawing: false also stands for "cannot tell".
bool TGdrSymbol::OutsideWindow(TDrawControl* ADCt) const
{
    if (!ExtentTellsCulling(*ADCt))
        return false;
    const TRect& W = ADCt->WinRect();
    // The extent holds the insertion point, so a symbol whose point the window shows reaches it:
    // no need to check the texts' digest for the symbols in view.
    const TPoint P = ADCt->ScrXY(X, Y, 0);
    if (P.X >= W.Left - CullPixels && P.X <= W.Right + CullPixels && P.Y >= W.Top - CullPixels &&
        P.Y <= W.Bottom + CullPixels)
        return false;
    const TLongRect& R = DrawExtent();
    const TPoint A = ADCt->ScrXY(R.Left, R.Top, 0);
    const TPoint B = ADCt->ScrXY(R.Right, R.Bottom, 0);
    // The corners may change sides on the screen, hence min and max. With the window's left edge
    // at 0, a box ending at -30 is outside, one ending at -20 is not, as 24 pixels are allowed for
    // markers.
    return std::max(A.X, B.X) < W.Left - CullPixels || std::min(A.X, B.X) > W.Right + CullPixels ||
           std::max(A.Y, B.Y) < W.Top - CullPixels || std::min(A.Y, B.Y) > W.Bottom + CullPixels;
}

// Two passes, mode 2 before mode 1, so what belongs to mode 1 is painted on top. LayDraw reads the
// pass from CurrentMode, which therefore has to be set before each call.
void TGdrSymbol::Draw(TDrawControl* ADCt)
{
    if (!ADCt)
        return;
    ADCt->LayControl.CurrentMode = 2;
    LayDraw(ADCt);
    ADCt->LayControl.CurrentMode = 1;
    LayDraw(ADCt);
}

void TGdrSymbol::DrawBoxMarkers(TDrawControl* ADCt, bool Undimmed, bool AUndraw)
{
    TMarkers* M = Markers();
    if (!M || !FConnections || FConnections->Count() == 0)
        return;
    // Erasing paints the same box in the background colour; pins that are joined get none either
    // way.
    const auto Box = [&](const TConnection* C) {
        if (!IsOpen(C))
            return;
        if (AUndraw)
            M->DrawBox(*ADCt, C->Position(), false, true, ADCt->BackColor(), 4);
        else
            M->DrawBox(*ADCt, C->Position(), false, Undimmed, Co_HelpColor, 4);
    };
    const int N = FConnections->Count();
    switch (FSymbolType1) {
    case st_Branch:
    case st_Cable:
        for (int I = 0; I < N; ++I)
            Box(FConnections->GetItem(I));
        break;
    case st_BusBar:
        // The first and last connections of a bus bar are left out: with four connections 1 and 2
        // get a box, with two or fewer none does.
        for (int I = 1; I < N - 1; ++I)
            Box(FConnections->GetItem(I));
        break;
    case st_Signal:
    case st_WireNumber:
    case st_TestPoint:
        Box(FConnections->GetItem(0));
        break;
    default:
        break;
    }
}

namespace {

// A plain symbol whose parts all lie on layer 0 draws nothing in the pass of another layer than
// its own: there its layer-0 parts are off. Anything else (parts on other layers, special types,
// pictures, warnings, a selection mark, texts or pins of other classes) takes the full pass.
bool DrawsNothingInPass(const TGdrSymbol& S, const TDrawControl& ADCt)
{
    const TLayControl& L = ADCt.LayControl;
    const Byte Mode = L.CurrentMode;
    // The modes are bits: a layer with mode 1 gives 1 & 2 = 0 in pass 2, so it is not in that
    // pass. If the layer is in the pass, the symbol has something to draw and the shortcut ends
    // here.
    if (Mode == 0 || (L.LaysModes[S.Lay()] & Mode) == Mode)
        return false;
    // These cheap tests come before PartsOnLayer0(), which may have to walk all the parts.
    const TSymbolType Type = S.SymbolType1();
    if (!S.LibType() || S.DataFields() || S.Reference() || S.PermanentSelectionActive() ||
        S.WarningsAndErrors().FKind != wkNone || OnePointSymbolTypes().Contains(Type) ||
        Type == st_Branch || Type == st_Cable || Type == st_BusBar || Type == st_Head ||
        Type == st_MultiSignal)
        return false;
    return S.PartsOnLayer0();
}

bool TextsOnLayer0(const TTexts* ATexts)
{
    if (ATexts)
        for (int I = 0; I < ATexts->Count(); ++I) {
            const TGdrText* T = ATexts->Items(I);
            // typeid asks for the exact class, so a text of a derived class, which may draw
            // differently, fails the test. Null entries and a null list pass.
            if (T && ((typeid(*T) != typeid(TGdrText) && typeid(*T) != typeid(TNameText)) ||
                      T->Lay() != 0))
                return false;
        }
    return true;
}

} // namespace

// The result is cached under a key of the content revision and the list pointers, so a replaced
// list or library type also leads to a new walk. Without a library type the answer is false and
// the full pass is taken.
bool TGdrSymbol::PartsOnLayer0() const
{
    const TGdrLibType* Type0 = FLibType;
    if (!Type0)
        return false;
    // The walk meets every pin and text cold in the pass of the other layer; the lists' and
    // layers' revision says when it has to be made again.
    const TPartsKey Key{LayerContentRevision(), FConnections,   FSymbolTexts, Type0,
                        Type0->Texts(),         Type0->Lines(), Type0->Arcs()};
    if (Key == FPartsKey)
        return FPartsOnLayer0;
    const auto Walk = [&] {
        if (FConnections)
            for (int I = 0; I < FConnections->Count(); ++I) {
                const TConnection* C = FConnections->GetItem(I);
                if (!C || typeid(*C) != typeid(TConnection) || C->Lay() != 0)
                    return false;
            }
        if (!TextsOnLayer0(FSymbolTexts) || !TextsOnLayer0(Type0->Texts()))
            return false;
        if (const TLines* Lines = Type0->Lines())
            for (int I = 0; I < Lines->Count(); ++I)
                if (const TGdrLine* Line = Lines->Line(I); Line && Line->Lay() != 0)
                    return false;
        if (const TArcs* Arcs = Type0->Arcs())
            for (int I = 0; I < Arcs->Count(); ++I)
                if (const TArc* A = Arcs->Arc(I); A && A->Lay() != 0)
                    return false;
        return true;
    };
    FPartsOnLayer0 = Walk();
    // The key is stored after the walk, so a walk that throws does not mark an old result as
    // current.
    FPartsKey = Key;
    return FPartsOnLayer0;
}

// Draws one pass from bottom to top: selection mark, star, pins and box markers, figure, pins
// again, texts, reference, warning icon. CurrentMode must hold the pass. The order decides what
// covers what.
void TGdrSymbol::LayDraw(TDrawControl* ADCt)
{
    if (!ADCt)
        return;
    if (DrawsNothingInPass(*this, *ADCt)) {
        // The 0x80 bit notes that the layer has an object. It does not disturb the pass test,
        // which masks with the mode bits 1 and 2.
        ADCt->LayControl.LaysModes[FLay] |= 0x80;
        return;
    }
    // The whole page in view is drawn whole, as it always was.
    if (!ADCt->FullScreenDraw() && OutsideWindow(ADCt)) {
        // Still counts as an object of its layer.
        ADCt->LayControl.LaysModes[FLay] |= 0x80;
        return;
    }
    TColor C = PenColor(Co_Black);
    // An invisible symbol is left out on paper but shown on the screen in the Co_NoPrint pen.
    if (!Visible()) {
        if (ADCt->Printing())
            return;
        C = PenColor(Co_NoPrint);
    }
    // From here on the context is changed, so each later way out, a thrown exception included,
    // goes through the destructor. The returns above have changed nothing it would have to undo.
    TDrawRestore Restore(ADCt);
    ADCt->SetVisible(Visible());
    if (ADCt->MarkSymbols())
        ADCt->GetMarkColor(this, C);
    ADCt->CheckLayControl(FLay, C);
    ADCt->SetMarkLines(false);
    if (PermanentSelectionActive())
        DrawPermanentSelection(ADCt);
    if (FSymbolType1 == st_Head && FLay == 0)
        Restore.HeadOff();
    const Byte Mode = ADCt->LayControl.CurrentMode;
    bool Undimmed = false;
    // Parts on layer 0 follow the layer of their symbol. For a symbol on layer 5 with mode 1,
    // entry 0 becomes 0 in pass 2, switching those parts off, and 1 in pass 1, switching them on.
    // Restore puts the entry back for the next symbol.
    if ((ADCt->LayControl.LaysModes[FLay] & Mode) == Mode) {
        ADCt->LayControl.LaysModes[0] = Mode;
        Undimmed = C != PenColor(Co_Dim);
        TMarkers* M = Markers();
        // The marker pen replaces the colour only on an undimmed symbol, so the star of a dimmed
        // one stays dim.
        if (Undimmed && M)
            C = M->PenIndex();
        if (M && FSymbolType1 != st_Measure && FSymbolType1 != st_Branch)
            M->DrawStar(*ADCt, Position(), C);
    } else {
        ADCt->LayControl.LaysModes[0] = 0;
    }
    if (HasConnections()) {
        if (FSymbolType1 == st_Branch) {
            DrawBoxMarkers(ADCt, Undimmed, false);
        } else if (!OnePointSymbolTypes().Contains(FSymbolType1)) {
            ADCt->SetSymbolScale(Scale());
            if (FSymbolType1 == st_Cable && TextTypeVisibility()) {
                const bool Old = TextTypeDisplayed(tt_PinDescription);
                // Puts the pin description switch back even when drawing the pins throws.
                struct TBack {
                    bool Old;
                    ~TBack() { SetTextTypeDisplayed(tt_PinDescription, Old); }
                } Back{Old};
                SetTextTypeDisplayed(tt_PinDescription, true);
                FConnections->Draw(ADCt);
            } else if (FSymbolType1 == st_BusBar) {
                // A bus bar's pins are drawn without their own markers; DrawBoxMarkers below adds
                // boxes for the inner ones.
                TSwitchSaver<bool> Off(ShowMarkers, false);
                FConnections->Draw(ADCt);
            } else if (ADCt->Canvas()->Pen().Mode() != pmCopy) {
                // Under the figure too: drawn twice in a combining mode they cancel out.
                FConnections->Draw(ADCt);
            }
            // In copy mode the drawing over the figure below paints the same pixels again, so
            // the one under it is left out.
            DrawBoxMarkers(ADCt, Undimmed, false);
        } else {
            DrawBoxMarkers(ADCt, Undimmed, false);
        }
    }
    if (FLibType) {
        SymbolParmsOn(ADCt);
        Restore.SymbolParmsOn();
        // Text markers are off only while the library figure and the data fields are drawn.
        SetTextMarkersEnabled(false);
        TDataFields* Fields = DataFields();
        // Data fields are drawn in two parts, one before the figure and one after it, told apart
        // by the last argument.
        if (Fields)
            DataFieldServices().OffsDraw(Fields, ADCt, FState, true);
        // A branch has two pens: the second goes in through the context here, the first as
        // arguments of OffsDraw.
        if (FSymbolType1 == st_Branch) {
            ADCt->SetAltPenIndex(AltPenIndex2());
            ADCt->SetAltPenWidth(AltPenWidth2());
        }
        ISymbolPage* Page = PageLink();
        const bool GroundPlane = Page && Page->PageType() == pt_GroundPlane;
        if (GroundPlane) {
            // On ground plane pages the page limits the line width. Restore is told at once, so
            // the limit is lifted even if the figure throws.
            ADCt->SetMaxLinePenWidth(Page->ThinLinesOnMechanicalSymbols());
            Restore.MaxLinePenSet();
        }
        FLibType->OffsDraw(ADCt, FState, FAltPenWidth, FAltPenIndex, GetStrechOffset(), false);
        if (GroundPlane)
            ADCt->SetMaxLinePenWidth(0);
        if (Fields)
            DataFieldServices().OffsDraw(Fields, ADCt, FState, false);
        // Switched on for the pins and texts that follow, whatever the caller had; the destructor
        // brings back the caller's value.
        SetTextMarkersEnabled(true);
        Restore.SymbolParmsOff();
    }
    // The pins over the figure. A bus bar had its pins drawn before the figure and is not drawn
    // again; a multi-signal is let through even if it counts as a one-point type.
    if (FConnections && ((!OnePointSymbolTypes().Contains(FSymbolType1) &&
                          FSymbolType1 != st_Branch && FSymbolType1 != st_BusBar) ||
                         FSymbolType1 == st_MultiSignal))
        FConnections->Draw(ADCt);
    if (FSymbolTexts)
        FSymbolTexts->Draw(ADCt);
    if (FReference)
        FReference->Draw(ADCt);
    if (WarningsAndErrors().FKind != wkNone)
        DrawSymbolWarningIcon(ADCt, false);
}

// Erases in the same two passes as Draw, but without the window and layer shortcuts, so whatever
// an earlier drawing left is painted over.
void TGdrSymbol::UnDraw(TDrawControl* ADCt)
{
    if (!ADCt)
        return;
    for (Byte Mode : {Byte(2), Byte(1)}) {
        ADCt->LayControl.CurrentMode = Mode;
        // Created inside the loop, so the second pass starts from a restored context.
        TDrawRestore Restore(ADCt);
        if (FSymbolType1 == st_Head && FLay == 0)
            Restore.HeadOff();
        DrawBoxMarkers(ADCt, true, true);
        if (FLibType) {
            SymbolParmsOn(ADCt);
            Restore.SymbolParmsOn();
            if (FSymbolType1 == st_Branch) {
                ADCt->SetAltPenWidth(AltPenWidth2());
                // The second pen of a branch passes through the context, so it must be given the
                // background colour to erase.
                ADCt->SetAltPenIndex(ADCt->BackColor());
            }
            FLibType->OffsUnDraw(ADCt, FState, FAltPenWidth, GetStrechOffset());
            // Resets the pen before the data fields are erased, or they would take over the
            // branch's width.
            ADCt->SetAltPenWidth(0);
            if (TDataFields* Fields = DataFields())
                DataFieldServices().OffsUnDraw(Fields, ADCt, FState);
            Restore.SymbolParmsOff();
        }
        if (TMarkers* M = Markers(); M && FSymbolType1 != st_Measure && FSymbolType1 != st_Branch)
            M->UnDrawStar(*ADCt, Position());
        if (FConnections &&
            (!OnePointSymbolTypes().Contains(FSymbolType1) || FSymbolType1 == st_MultiSignal))
            FConnections->UnDraw(ADCt);
        if (FSymbolTexts)
            FSymbolTexts->UnDraw(ADCt);
        if (FReference)
            FReference->UnDraw(ADCt);
        if (WarningsAndErrors().FKind != wkNone)
            DrawSymbolWarningIcon(ADCt, true);
    }
}

void TGdrSymbol::HighLight(TDrawControl* ADCt)
{
    if (!ADCt)
        return;
    TDrawRestore Restore(ADCt);
    if (FSymbolType1 == st_Head && FLay == 0)
        Restore.HeadOff();
    TLongRectPoints Area;
    GetLongRectArera(Area, false, 0);
    ADCt->Invert3DPointRect(FOrientation, Area, co_HighLight, Position());
}

void TGdrSymbol::TextTypeDraw(TDrawControl* ADCt)
{
    if (FSymbolTexts)
        FSymbolTexts->TextTypeDraw(ADCt);
    if (FConnections)
        FConnections->TextTypeDraw(ADCt);
}

// A mark for the screen only; printing leaves it out.
void TGdrSymbol::DrawPermanentSelection(TDrawControl* ADCt)
{
    if (ADCt->Printing())
        return;
    TLongRectPoints Area;
    GetLongRectArera(Area, false, 0);
    ADCt->DrawPolygonRect(FOrientation, Area, Position(), Co_Brown);
}

void TGdrSymbol::DrawSymbolWarningIcon(TDrawControl* ADCt, bool AUndraw)
{
    if (ADCt->Printing() || ADCt->PDFOutPut())
        return;
    TLongBox B;
    if (!GetWarningIconRect(B))
        return;
    // The size is the box's width; abs() covers a box whose Xhi lies below Xlo.
    ADCt->DrawWarningIcon(Position(), {B.Xlo, B.Ylo, B.Zlo}, std::abs(B.Xhi - B.Xlo), AUndraw);
}

// Changes one of the symbol's two pens and redraws the lines concerned; true means that something
// changed. A negative index, as GetAltPenData can return, is refused.
bool TGdrSymbol::SetAltPen(TDrawControl* ADCt, Integer APenWidth, TColor AColor, Integer AAltIndex)
{
    if (AAltIndex < 0 || !FLibType || !FLibType->IsUseAltPen())
        return false;
    // The setting can switch alternative pens off for other symbols, but a branch may still change
    // its pens.
    if (!SettingBool(kk_UseSymbolAltPen) && FSymbolType1 != st_Branch)
        return false;
    // Index 1 is the first pen; any other index that is not negative means the second.
    const bool First = AAltIndex == 1;
    const Integer CurWidth = First ? FAltPenWidth : AltPenWidth2();
    const TColor CurColor = First ? FAltPenIndex : AltPenIndex2();
    if (APenWidth == CurWidth && AColor == CurColor)
        return false;
    TDrawRestore Restore(ADCt);
    SymbolParmsOn(ADCt);
    Restore.SymbolParmsOn();
    const T3DLongPoint Offset = GetStrechOffset();
    // Has to come before the fields change, because the old lines can be erased only with the old
    // width.
    FLibType->AltPenOffsUnDraw(ADCt, FState, FAltPenWidth, Offset);
    if (First) {
        FAltPenWidth = APenWidth;
        FAltPenIndex = AColor;
    } else {
        SetAltPenWidth2(APenWidth);
        SetAltPenIndex2(AColor);
        // The second pen travels through the context and not as an argument, so the new values
        // must be set before AltPenOffsDraw.
        ADCt->SetAltPenWidth(APenWidth);
        ADCt->SetAltPenIndex(AColor);
    }
    FLibType->AltPenOffsDraw(ADCt, FState, FAltPenWidth, FAltPenIndex, Offset);
    ADCt->SetAltPenWidth(0);
    return true;
}

// Tells which pen draws the line at a connection. The first pen is the default, and it stays for
// symbols that are no branches, for states below 2 and for indices outside 0 to 2.
void TGdrSymbol::GetAltPenData(Integer AConnIndex, Integer& AWidth, TColor& APen, Integer& AltIndex)
{
    AWidth = FAltPenWidth;
    APen = FAltPenIndex;
    AltIndex = 1;
    if (FSymbolType1 != st_Branch || FState < 2 || AConnIndex < 0 || AConnIndex > 2)
        return;
    // Rows are connections 0 to 2, columns the state groups. In state 5, connection 1 gives
    // Table[1][0] = 2, the second pen, and connection 2 gives -1, for which width and pen keep the
    // first pen's values.
    static const Integer Table[3][3] = {
        // state 5, state 6, any other state
        {1, -1, 1},
        {2, 2, -1},
        {-1, 1, 2},
    };
    const int Column = FState == 5 ? 0 : FState == 6 ? 1 : 2;
    AltIndex = Table[AConnIndex][Column];
    if (AltIndex == 2) {
        AWidth = AltPenWidth2();
        APen = AltPenIndex2();
    }
}

/*
 * Draws, moves, turns, copies, compares and finds a connection pin together with the pin texts,
 * reference and polygon it owns, each of which may be absent. TConnection holds layer, direction
 * and packed I/O status itself and hands text work to its pin texts. Move, Place and OffsetRotate
 * change the position through SetPosition, which carries the attached texts along, while Mirror
 * places each part by itself. Draw and UnDraw reach the polygon through DrawPolygon and the pad
 * through DrawPCBPad, with keeper objects putting changed canvas and marker settings back. Status
 * names and limits come from one shared set of pin rules, which SetPinRules has to supply first.
 */
#include "symbols/Connection.h"

#include "foundation/Angles.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/PenColors.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "model/CanvasRoutines.h"
#include "model/DefTexts.h"
#include "model/DrawControl.h"
#include "model/Lines.h"
#include "model/Markers.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/Connections.h"
#include "symbols/DefaultPinTexts.h"
#include "symbols/IOStatus.h"

#include <cmath>

namespace {

// Shared by all pins and not owned here. While it is null, the status indexes read as 0, their
// setters do nothing and the status string is empty.
const IPinRules* GPinRules = nullptr;

// The program type whose pins draw PCB pads.
constexpr int ElectronicsProgramType = 3;
// Pads are drawn with the line pen of this width and shrunk by it.
constexpr Integer PadPenWidth = 180;
// How far a new single reference stands from the pin name text, and the step it grows by.
constexpr Integer RefDistanceStart = 2500;
constexpr Integer RefDistanceStep = 1000;
// The text of a missing status half.
constexpr Word NoStatusText = 801;

// A copy of a default pin text, its offset taken from the pin at APin; for a pin text slot,
// whose list tells of it.
TGdrText* DefaultPinText(const TGdrText* ADefault, const T3DLongPoint& APin)
{
    return ADefault->CopyForList(Offset3DPointCopy(ADefault->Position(), true, APin));
}

// Restores the pen and brush of a canvas when a drawing ends, whether it returned or raised.
class TCanvasToolsKeeper {
public:
    // A null canvas is allowed: nothing is saved then, and the destructor leaves early.
    explicit TCanvasToolsKeeper(TCanvas* ACanvas) : FCanvas(ACanvas)
    {
        if (FCanvas) {
            FPenColor = FCanvas->Pen().Color();
            FPenWidth = FCanvas->Pen().Width();
            FPenMode = FCanvas->Pen().Mode();
            FBrushStyle = FCanvas->Brush().Style();
            FBrushColor = FCanvas->Brush().Color();
        }
    }
    ~TCanvasToolsKeeper()
    {
        if (!FCanvas)
            return;
        FCanvas->Pen().SetColor(FPenColor);
        FCanvas->Pen().SetWidth(FPenWidth);
        FCanvas->Pen().SetMode(FPenMode);
        FCanvas->Brush().SetStyle(FBrushStyle);
        FCanvas->Brush().SetColor(FBrushColor);
    }
    TCanvasToolsKeeper(const TCanvasToolsKeeper&) = delete;
    TCanvasToolsKeeper& operator=(const TCanvasToolsKeeper&) = delete;

private:
    TCanvas* FCanvas;
    TColor FPenColor = 0;
    Integer FPenWidth = 1;
    TPenMode FPenMode = pmCopy;
    TBrushStyle FBrushStyle = bsSolid;
    TColor FBrushColor = 0;
};

// Sets the markers' pen width for a drawing and puts it back afterwards.
class TMarkerWidthKeeper {
public:
    TMarkerWidthKeeper(TMarkers& AMarkers, Integer AFactor)
        : FMarkers(AMarkers), FOld(AMarkers.PenWidth())
    {
        // The clamp keeps the product within a Word, since the cast would otherwise wrap a large
        // width to a small one. A width of 2 with factor 5 gives 10, and a width of 0 gives 1.
        FMarkers.SetPenWidth(Word(std::clamp<Integer>(FOld * AFactor, 1, 65535)));
    }
    ~TMarkerWidthKeeper() { FMarkers.SetPenWidth(FOld); }
    TMarkerWidthKeeper(const TMarkerWidthKeeper&) = delete;
    TMarkerWidthKeeper& operator=(const TMarkerWidthKeeper&) = delete;

private:
    TMarkers& FMarkers;
    Word FOld;
};

// Switches the drawing context to symbol parameters for the time of a drawing.
class TSymbolParmsScope {
public:
    TSymbolParmsScope(TDrawControl& ADCt, const T3DLongPoint& AOffs) : FDCt(ADCt)
    {
        FDCt.SetSymbolParms(AOffs, 0, false, false, d_XY, 1, 1);
    }
    ~TSymbolParmsScope() { FDCt.SymbolParmsOff(); }
    TSymbolParmsScope(const TSymbolParmsScope&) = delete;
    TSymbolParmsScope& operator=(const TSymbolParmsScope&) = delete;

private:
    TDrawControl& FDCt;
};

// A positive integer of a pad description, 0 for anything else.
Integer PadNumber(const String& S)
{
    bool Ok = false;
    const int V = S.trimmed().toInt(&Ok);
    return Ok && V > 0 ? V : 0;
}

// A pad size at the drawing context's symbol scale, less the pen width; EIntOverflow when it
// leaves the coordinate range.
Integer PadSize(const TDrawControl& ADCt, Integer ASize)
{
    double V = ASize;
    if (ADCt.SymbolScale() != 1)
        V = ASize * ADCt.SymbolScale();
    return CheckedCoordinate(CheckedCoordinate(V) - Int64(PadPenWidth));
}

// Reads one colour setting through a member function pointer, and falls back to ADefault while
// there is no settings object.
TColor SettingColor(TColor (TDefsObject::*AReader)(), TColor ADefault)
{
    TDefsObject* D = Defs();
    return D ? (D->*AReader)() : ADefault;
}

} // namespace

// Keeps the pointer only, so the rules object has to live for as long as pins ask for their
// status. Passing null switches back to the state without rules.
void SetPinRules(const IPinRules* ARules)
{
    GPinRules = ARules;
}

const IPinRules* PinRules()
{
    return GPinRules;
}

// ---------------------------------------------------------------------------------------------
// TConnectionPolygon

TConnectionPolygon::TConnectionPolygon()
    : TStatusObject(cp_Filled | cp_Border | cp_Printed), FPoints(5), FPenIndex(PenColor(Co_Black)),
      FFillIndex(PenColor(Co_Black))
{}

// The caller owns the new polygon. The status is stored before AddRect runs, so the shape mark
// that AddRect sets has the last word over whatever AStatus says about a circle.
TConnectionPolygon* TConnectionPolygon::CreateRect(TColor APenIndex, TColor AFillIndex,
                                                   Cardinal AStatus, Integer Left, Integer Top,
                                                   Integer Right, Integer Bottom)
{
    auto* P = new TConnectionPolygon;
    P->LStatus = AStatus;
    P->FPenIndex = APenIndex;
    P->FFillIndex = AFillIndex;
    P->AddRect(Left, Top, Right, Bottom);
    return P;
}

// Makes a full circle in the two-point form of AddCircle. As in CreateRect, the status goes in
// before the shape mark is set.
TConnectionPolygon* TConnectionPolygon::CreateArc(TColor APenIndex, TColor AFillIndex,
                                                  Cardinal AStatus, Integer X, Integer Y, Integer Z,
                                                  Integer R)
{
    auto* P = new TConnectionPolygon;
    P->LStatus = AStatus;
    P->FPenIndex = APenIndex;
    P->FFillIndex = AFillIndex;
    P->AddCircle(X, Y, Z, R);
    return P;
}

TConnectionPolygon* TConnectionPolygon::Copy() const
{
    auto* P = new TConnectionPolygon;
    P->LStatus = LStatus;
    P->FPenIndex = FPenIndex;
    P->FFillIndex = FFillIndex;
    P->FPoints.CopyObjects(&FPoints);
    return P;
}

int TConnectionPolygon::SizeIs() const
{
    return int(sizeof(TConnectionPolygon)) + FPoints.SizeIs();
}

bool TConnectionPolygon::ObjCompare(const TMainObject* AObject) const
{
    const auto* P = dynamic_cast<const TConnectionPolygon*>(AObject);
    return P && P->LStatus == LStatus && P->FPenIndex == FPenIndex && P->FFillIndex == FFillIndex &&
           FPoints.ObjCompare(&P->FPoints);
}

// Gives null when the entry is not a TStatusPoint, which is why the polygon loop in DrawIn tests
// each point.
TStatusPoint* TConnectionPolygon::Point(int AIndex) const
{
    return dynamic_cast<TStatusPoint*>(FPoints.GetItem(AIndex));
}

// The list keeps the new point and the caller only borrows it. At MaxPolygonPoints nothing is
// added and null comes back, so a caller that uses the result has to test it.
TStatusPoint* TConnectionPolygon::AddPoint(Integer X, Integer Y, Integer Z)
{
    if (FPoints.Count() >= MaxPolygonPoints)
        return nullptr;
    auto* P = new TStatusPoint(T3DLongPoint{X, Y, Z}, 0);
    FPoints.Add(P);
    return P;
}

// Replaces the old points. The first corner is stored again as the fifth point, so that an
// unfilled rectangle, drawn as a polyline, closes: 0, 0, 100, 50 gives (0,0), (100,0), (100,50),
// (0,50), (0,0).
void TConnectionPolygon::AddRect(Integer Left, Integer Top, Integer Right, Integer Bottom)
{
    FPoints.FreeObjects();
    SetCircle(false);
    AddPoint(Left, Top, 0);
    AddPoint(Right, Top, 0);
    AddPoint(Right, Bottom, 0);
    AddPoint(Left, Bottom, 0);
    AddPoint(Left, Top, 0);
}

// A circle is stored as exactly two points: the centre, and a second one whose X holds the radius
// and is no position. Code that goes through the points must therefore ask Circle() first.
void TConnectionPolygon::AddCircle(Integer X, Integer Y, Integer Z, Integer R)
{
    FPoints.FreeObjects();
    SetCircle(true);
    AddPoint(X, Y, Z);
    AddPoint(R, 0, 0);
}

void TConnectionPolygon::OffsDraw(TDrawControl* ADCt, Byte ALay)
{
    DrawIn(ADCt, ALay, false);
}

void TConnectionPolygon::OffsUnDraw(TDrawControl* ADCt, Byte ALay)
{
    DrawIn(ADCt, ALay, true);
}

// Common path for drawing and erasing. Erasing paints the same shape in the background colour and
// skips the layer check, so a shape can be removed even when its layer no longer allows drawing.
void TConnectionPolygon::DrawIn(TDrawControl* ADCt, Byte ALay, bool AUndraw)
{
    if (!ADCt || !ADCt->Canvas() || (ADCt->Printing() && !Printed()))
        return;
    TColor Pen = AUndraw ? ADCt->BackColor() : FPenIndex;
    TColor Fill = AUndraw ? ADCt->BackColor() : FFillIndex;
    if (!AUndraw) {
        if (!ADCt->CheckLayControl(ALay, Pen))
            return;
        // This test works on colour indexes, so it has to come before GetColor turns them into
        // real colours. A pen that is dim takes the fill with it, so that no bright area remains
        // inside a dimmed outline.
        if (Pen == PenColor(Co_Dim))
            Fill = Pen;
        Pen = ADCt->GetColor(Pen);
        Fill = ADCt->GetColor(Fill);
    }
    TCanvas& C = *ADCt->Canvas();
    TCanvasToolsKeeper Keeper(&C);
    C.Pen().SetStyle(psSolid);
    C.Pen().SetMode(pmCopy);
    C.Pen().SetWidth(Border() ? ADCt->GetLinePenWidth(PadPenWidth) : 1);
    if (ADCt->Printing())
        C.Brush().SetStyle(bsClear);
    // Anything but the two points of AddCircle can't be read as centre and radius, so nothing is
    // drawn then; the keeper still restores the canvas on this early return.
    if (Circle()) {
        if (FPoints.Count() != 2)
            return;
        // Without a border the outline takes the fill colour and so merges with the area.
        C.Pen().SetColor(Border() ? Pen : Fill);
        SetBrushStyleColor(C.Brush(), Filled() ? bsSolid : bsClear, Fill);
        ADCt->DEllipse(Point(1)->X, Point(0)->Position());
        return;
    }
    std::vector<TPoint> Screen;
    Screen.reserve(size_t(FPoints.Count()));
    for (int I = 0; I < FPoints.Count(); ++I)
        if (const TStatusPoint* P = Point(I))
            Screen.push_back(ADCt->ScrXY(P->Position()));
    if (Screen.empty())
        return;
    C.Pen().SetColor(Pen);
    if (Filled()) {
        SetBrushStyleColor(C.Brush(), bsSolid, Fill);
        DrawCanvasPolygon(C, Screen, Integer(Screen.size()));
    } else {
        DrawCanvasPolyline(C, Screen, Integer(Screen.size()), ADCt->PDFOutPut());
    }
}

// ---------------------------------------------------------------------------------------------
// TConnection: life and owned parts

TConnection::TConnection(const T3DLongPoint& APoint, Byte ALay) : TJoinPoint(APoint, 0), FLay(ALay)
{}

TConnection::~TConnection() = default;

// The copy gets its own texts and reference, and the polygon only when that is marked for copying.
// The reference goes through SetReference, so that its owner becomes the copy and not this pin.
// The joint of this pin is handed over as the copy's old joint, and the symbol is not set here.
TConnection* TConnection::Copy() const
{
    auto* C = new TConnection(Position(), FLay);
    C->LStatus = LStatus;
    C->FIOstatus = FIOstatus;
    C->FIOStatusType = FIOStatusType;
    C->FDirection = FDirection;
    if (FPinTexts)
        C->FPinTexts.reset(FPinTexts->Copy());
    if (FReference)
        C->SetReference(FReference->Copy());
    if (FPolygon && FPolygon->InclCopy())
        C->FPolygon.reset(FPolygon->Copy());
    C->SetOldJointTo(JointTo());
    return C;
}

int TConnection::SizeIs() const
{
    int Size = int(sizeof(TConnection));
    if (FPinTexts)
        Size += FPinTexts->SizeIs();
    if (FReference)
        Size += FReference->SizeIs();
    return Size;
}

// Pin texts are compared by content, but for the reference only its presence counts: two pins
// whose references show different texts can still be equal. The cheap field tests come first and
// the base class compares the rest.
bool TConnection::ObjCompare(const TMainObject* AObject) const
{
    const auto* C = dynamic_cast<const TConnection*>(AObject);
    if (!C || C->FIOstatus != FIOstatus || C->FLay != FLay || C->FDirection != FDirection ||
        C->FIOStatusType != FIOStatusType)
        return false;
    if (bool(FPinTexts) != bool(C->FPinTexts) ||
        (FPinTexts && !FPinTexts->ObjCompare(C->FPinTexts.get())))
        return false;
    if (bool(FReference) != bool(C->FReference))
        return false;
    return TStatusPoint::ObjCompare(AObject);
}

// Takes over settings, not parts: no text, reference or polygon is created or removed here. A
// source that is not a TConnection still passes on its base class parameters, as these are copied
// before the cast is tested.
void TConnection::CopyParms(const TMainObject* AConnection)
{
    TStatusPoint::CopyParms(AConnection);
    const auto* C = dynamic_cast<const TConnection*>(AConnection);
    if (!C)
        return;
    WriteLayer(FLay, C->FLay);
    FIOstatus = C->FIOstatus;
    FIOStatusType = C->FIOStatusType;
    FDirection = C->FDirection;
    if (!FPinTexts || !C->FPinTexts)
        return;
    // A text type is skipped unless both pins have that text.
    for (Integer Type = tt_PinName; Type <= tt_PinDescription; ++Type) {
        TGdrText* Mine = FPinTexts->GetPinText(Type);
        const TGdrText* Theirs = C->FPinTexts->GetPinText(Type);
        if (Mine && Theirs)
            Mine->CopyParms(Theirs);
    }
}

// Without defaults this only makes sure that an empty text holder exists. With them it sets every
// type from tt_PinName to tt_PinDescription, also where the pin already had a text;
// AddDefaultPinTexts is the variant that keeps existing ones. ADefTexts must then hold a text for
// each of these types, since the copy is made through that pointer.
void TConnection::InitPinTexts(const TDefTexts* DefTexts)
{
    if (!FPinTexts)
        FPinTexts = std::make_unique<TPinTexts>();
    if (!DefTexts)
        return;
    for (Integer Type = tt_PinName; Type <= tt_PinDescription; ++Type)
        FPinTexts->SetPinText(Type, DefaultPinText(DefTexts->GetText(Type), Position()));
}

// Fills only the gaps, so texts the pin already has keep their content and place. A pin with no
// holder at all goes through InitPinTexts, where there is nothing to overwrite.
void AddDefaultPinTexts(TConnection& APin, const TDefTexts* ADefTexts)
{
    TPinTexts* Texts = APin.PinTexts();
    if (!Texts) {
        APin.InitPinTexts(ADefTexts);
        return;
    }
    if (!ADefTexts)
        return;
    const T3DLongPoint At = APin.Position();
    for (Integer Type = tt_PinName; Type <= tt_PinDescription; ++Type) {
        // An empty slot of the list takes the text straight (a read pin has all four, most of
        // them empty): the slot's general setter was a quarter of this.
        const int Slot = int(Type - tt_PinName);
        const bool InList = Slot < Texts->Count();
        // Looks at the raw list entry. The slot number is the distance from tt_PinName, so the pin
        // name is slot 0.
        if (InList && Texts->TList::Items(Slot))
            continue;
        TGdrText* T = DefaultPinText(ADefTexts->GetText(Type), At);
        if (InList) {
            // The type is set by hand here, before the text goes straight into the slot.
            T->SetTextType(TMainTextType(Type));
            Texts->FillEmptyEntry(Slot, T);
        } else {
            Texts->SetPinText(Type, T);
        }
    }
}

// Texts a search finds come and go with these parts: the search grids file them anew.
void TConnection::SetPinTexts(TPinTexts* Value)
{
    // Takes ownership of Value. The comparison matters: reset with the pointer already held would
    // delete the object and leave the pin pointing at freed memory.
    if (Value != FPinTexts.get())
        FPinTexts.reset(Value);
    NoteNonLineGeometryChanged();
}

// Takes ownership and makes this pin the reference's owner; null removes the reference. The same
// pointer may be passed again, since the comparison keeps reset from deleting it.
void TConnection::SetReference(TReference* Value)
{
    if (Value != FReference.get())
        FReference.reset(Value);
    NoteNonLineGeometryChanged();
    if (FReference)
        FReference->SetOwner(this);
}

// Takes ownership, with the same guard against being given the polygon it already holds. Null
// removes the polygon.
void TConnection::SetPolygon(TConnectionPolygon* Value)
{
    if (Value != FPolygon.get())
        FPolygon.reset(Value);
}

// ---------------------------------------------------------------------------------------------
// properties

IConnectionSymbol* TConnection::PlacedSymbol() const
{
    // Null when the pin has no symbol or when its symbol does not offer this interface, so callers
    // have to test the result even where FSymbol is set.
    return dynamic_cast<IConnectionSymbol*>(FSymbol);
}

void TConnection::SetDirection(Integer Value)
{
    FDirection = NormalizeAngle(Value);
}

// The status byte holds the main index in its upper four bits and the extension in its lower four:
// 0x23 means main 2, extension 3. An index above what the current rules know reads as 0, while the
// stored byte stays as it is.
Integer TConnection::IOStatusMainIndex() const
{
    const Integer Main = FIOstatus >> 4;
    return GPinRules && Main <= GPinRules->MainCount() ? Main : 0;
}

void TConnection::SetIOStatusMainIndex(Integer Value)
{
    if (!GPinRules)
        return;
    // The limit of 15 is what four bits can hold. With 4 main entries, setting 3 on 0x23 gives
    // 0x33, and setting 5 falls back to 0 and gives 0x03; the extension survives in both cases.
    const Integer Main = Value >= 0 && Value <= std::min(GPinRules->MainCount(), 15) ? Value : 0;
    FIOstatus = Byte((Main << 4) | (FIOstatus & 0x0F));
}

Integer TConnection::IOStatusExtIndex() const
{
    const Integer Ext = FIOstatus & 0x0F;
    return GPinRules && Ext <= GPinRules->ExtCount() ? Ext : 0;
}

void TConnection::SetIOStatusExtIndex(Integer Value)
{
    if (!GPinRules)
        return;
    // Out of range values become 0 as in the main index setter, and here the upper four bits are
    // kept.
    const Integer Ext = Value >= 0 && Value <= std::min(GPinRules->ExtCount(), 15) ? Value : 0;
    FIOstatus = Byte((FIOstatus & 0xF0) | Ext);
}

// Joins the two names with a dot: 35 is 0x23 and gives main name 2, a dot and extension name 3.
// With 32, which is 0x20, the second half is the no-status text.
String TConnection::IOStatusString() const
{
    if (!GPinRules)
        return String();
    // Values 0 to 16 and 239 to 255 give the no-status text alone, before any index is looked up
    // in the rules.
    if (FIOstatus <= 16 || FIOstatus > 238)
        return GetLanguageText(NoStatusText);
    const Integer Main = FIOstatus >> 4, Ext = FIOstatus & 0x0F;
    // Unlike the index getters, which fall back to 0, an index beyond the rules gives an empty
    // string here.
    if (Main > GPinRules->MainCount() || Ext > GPinRules->ExtCount())
        return String();
    const String MainName = Main == 0 ? GetLanguageText(NoStatusText) : GPinRules->MainName(Main);
    const String ExtName = Ext == 0 ? GetLanguageText(NoStatusText) : GPinRules->ExtName(Ext);
    return MainName + u'.' + ExtName;
}

bool TConnection::IsTerminalOutput() const
{
    return IOStatusInFilter(iof_TerminalOutput, FIOstatus);
}

bool TConnection::IsTerminalInput() const
{
    return IOStatusInFilter(iof_TerminalInput, FIOstatus);
}

bool TConnection::IsPLCconnection() const
{
    const IConnectionSymbol* S = PlacedSymbol();
    return S && S->SymbolType1() == st_Plc;
}

// A symbol named K1 with pin name 3 gives "K1:3". Without a usable symbol the colon stays in
// front, as in ":3".
String TConnection::CompAndPinName() const
{
    const IConnectionSymbol* S = PlacedSymbol();
    return (S ? S->SymbolNameSubName() : String()) + u':' + PinName();
}

String TConnection::PinName() const
{
    return FPinTexts ? FPinTexts->PinName() : String();
}

// A comma is what marks several names in one text, as in "1,2".
bool TConnection::MultiPinName() const
{
    const String Name = PinName();
    return !IsBlank(Name) && Name.contains(u',');
}

// ---------------------------------------------------------------------------------------------
// geometry

void TConnection::OffsetAttached(const T3DLongPoint& AOffs)
{
    // The pin texts always follow the pin, but a reference of a fixed type keeps its own place.
    // OffsetRotate and Mirror make the same exception.
    if (FPinTexts)
        FPinTexts->OffsetTexts(AOffs);
    if (FReference && !IsFixedRefType(FReference->RefType()))
        FReference->OffsetText(AOffs);
}

// The offset is new position minus old, so it has to be worked out before the base class stores
// the new one. Going from (100,0) to (300,50) shifts the attached texts by (200,50).
void TConnection::SetPosition(const T3DLongPoint& APos)
{
    OffsetAttached(Offset3DPointCopy(APos, false, Position()));
    TStatusPoint::SetPosition(APos);
}

// Erasing comes first because UnDraw paints at the position the pin has at that moment; after
// SetPosition the old picture would stay on the canvas.
void TConnection::Move(TDrawControl* ADCt, const T3DLongPoint& APoint)
{
    UnDraw(ADCt);
    SetPosition(APoint);
    Draw(ADCt);
}

// Unlike Move, this erases nothing, so it suits a pin that is not yet on the canvas.
void TConnection::Place(TDrawControl* ADCt, const T3DLongPoint& APoint, bool DrawIt)
{
    SetPosition(APoint);
    if (DrawIt)
        Draw(ADCt);
}

void TConnection::OffsetRotate(TXYDirection Orientation, Integer DeltaDir,
                               const T3DLongPoint& AOffs)
{
    // One normalised angle for the pin, its texts and its reference, so a negative turn cannot
    // send them different ways.
    const Integer Angle = NormalizeAngle(DeltaDir);
    // Turns the pin round AOffs by taking the centre off, rotating and adding it back. In the XY
    // plane, a half turn of a pin at (300,0) round (100,0) goes through (200,0) and (-200,0) to
    // (-100,0).
    T3DLongPoint P = Offset3DPointCopy(Position(), false, AOffs);
    Rotate3DPoint(Orientation, P, Angle);
    Offset3DPoint(P, true, AOffs);
    // This first carries texts and reference along unturned. They are then turned round the pin's
    // new place, so the order matters: turned before the move, they would have the wrong centre.
    SetPosition(P);
    const T3DLongPoint Pin = Position();
    if (FPinTexts)
        FPinTexts->OffsetRotate(Orientation, Angle, Pin);
    if (FReference && !IsFixedRefType(FReference->RefType()))
        FReference->OffsetRotate(Orientation, Angle, Pin);
    FDirection = AngleSum(FDirection, Angle);
}

// Turns round the coordinate origin, not round the pin itself.
void TConnection::Rotate(TXYDirection Orientation, Integer ADeltaDir)
{
    OffsetRotate(Orientation, ADeltaDir, T3DLongPoint{});
}

void TConnection::Mirror(bool Vertical)
{
    auto MirrorText = [&](TGdrText& T) {
        T3DLongPoint P = T.Position();
        Mirror3DPoint(Vertical, d_XY, P);
        T.SetPosition(P);
        T.Mirror(Vertical);
    };
    T3DLongPoint P = Position();
    Mirror3DPoint(Vertical, d_XY, P);
    // The base class setter is used because each text is mirrored from its own position below. The
    // pin's own SetPosition would shift the texts first, and they would then be mirrored from the
    // wrong place.
    TStatusPoint::SetPosition(P);
    if (FPinTexts)
        for (int I = 0; I < FPinTexts->Count(); ++I)
            if (TGdrText* T = FPinTexts->Items(I))
                MirrorText(*T);
    if (FReference && !IsFixedRefType(FReference->RefType()))
        if (TRefText* T = FReference->RefTextObject())
            MirrorText(*T);
}

// The pin's layer decides for its texts too: when the pin is not on ALay, its texts are left alone
// even if some of them are.
void TConnection::MoveLay(Integer ALay, Integer NewLay)
{
    if (FLay != ALay)
        return;
    WriteLayer(FLay, Byte(NewLay));
    if (FPinTexts)
        FPinTexts->MoveLay(ALay, NewLay);
}

void TConnection::ConnectionLongRect(TLongRect& ARect, bool WithTexts) const
{
    // Only widens ARect, so the caller has to pass a rectangle that is already set up.
    ExtendLongRect(GetXYPoint(), ARect);
    if (WithTexts && FPinTexts)
        FPinTexts->TextsLongRect(nullptr, false, false, true, ARect);
}

// For a pin at (1000,1000) the box runs from 1010 to 5000 in X and from -3000 to 1010 in Y. The
// sums are made in Int64, so they can't wrap before the range check sees them.
bool TConnection::GetWarningIconRect(TLongBox& ARect) const
{
    ARect.Xlo = CheckedCoordinate(Int64(X) + 10);
    ARect.Xhi = CheckedCoordinate(Int64(X) + 4000);
    ARect.Ylo = CheckedCoordinate(Int64(Y) - 4000);
    ARect.Yhi = CheckedCoordinate(Int64(Y) + 10);
    ARect.Zlo = 0;
    ARect.Zhi = 0;
    return true;
}

// ---------------------------------------------------------------------------------------------
// tests and queries

bool TConnection::IsMetaPin(bool AThroughTerminals, bool AThroughBusbars) const
{
    const IConnectionSymbol* S = PlacedSymbol();
    if (!S)
        return false;
    // A terminal counts only if the caller allows it and both of its sides carry the same
    // potential. A busbar needs just the caller's flag, and other symbol types don't count.
    if (S->SymbolType1() == st_Terminal)
        return AThroughTerminals && S->TermSamePotentialOnBothSides();
    return S->SymbolType1() == st_BusBar && AThroughBusbars;
}

// Pins on different symbol objects can still be the same when these belong to one component, which
// AOptions helps to decide. Names are compared without regard to case, so "a1" equals "A1". On a
// terminal the name is not enough, and the input and output roles have to agree as well.
bool TConnection::IsSamePin(const TConnection* AConn, Integer AOptions) const
{
    if (!FSymbol || !AConn)
        return false;
    if (FSymbol != AConn->FSymbol) {
        const IConnectionSymbol* Mine = PlacedSymbol();
        const IConnectionSymbol* Theirs = AConn->PlacedSymbol();
        if (!Mine || !Theirs || !Mine->IsSameComponent(Theirs, AOptions))
            return false;
    }
    if (PinName().toUpper() != AConn->PinName().toUpper())
        return false;
    const IConnectionSymbol* S = PlacedSymbol();
    if (S && S->SymbolType1() == st_Terminal)
        return IsTerminalOutput() == AConn->IsTerminalOutput() &&
               IsTerminalInput() == AConn->IsTerminalInput();
    return true;
}

// Both pins have to sit on the very same symbol object, and that has to be a terminal; belonging
// to the same component, as in IsSamePin, is not enough.
bool TConnection::IsConnectionPair(const TConnection* AConn) const
{
    const IConnectionSymbol* S = PlacedSymbol();
    return AConn && FSymbol && FSymbol == AConn->FSymbol && S && S->SymbolType1() == st_Terminal;
}

bool TConnection::ComparePinText(bool CaseCmp, Integer ATextType, const String& AText) const
{
    const TGdrText* T = FPinTexts ? FPinTexts->GetPinText(ATextType) : nullptr;
    // A blank pin text never matches, not even when AText is blank too.
    if (!T || IsBlank(T->TheText()))
        return false;
    return T->TheText().compare(AText, CaseCmp ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

bool TConnection::HasActiveReference() const
{
    return FReference && !IsBlank(FReference->RefText());
}

TGdrText* TConnection::FindConnectionText(TFindTextRec& FindTextRec)
{
    if (!FPinTexts)
        return nullptr;
    // With tt_None all pin texts are searched, otherwise just the one of the given type.
    if (FindTextRec.TextType == tt_None)
        return FPinTexts->FindText(FindTextRec);
    TGdrText* T = FPinTexts->GetPinText(FindTextRec.TextType);
    return T ? T->FindText(FindTextRec.AllText, FindTextRec.CaseCmp, FindTextRec.FindText)
             : nullptr;
}

TConnection* TConnection::PosFindConnection(const T3DLongPoint& APoint, bool UseZ, bool UseLay0,
                                            Byte ALay, const TSnap& ASnap, Integer& FindLay)
{
    if (Invisible())
        return nullptr;
    // With UseLay0 a pin on layer 0 counts as lying on the searched layer: searched with ALay 3 it
    // is tested as layer 3, and without the flag as layer 0.
    const Byte Counted = UseLay0 && FLay == 0 ? ALay : FLay;
    if (UseZ) {
        TLongBox Cube;
        LongBoxAroundPoint(Cube, APoint, ASnap.Snap);
        return HitTestBoxForIndex(Cube, Position(), Counted, ALay, FindLay) ? this : nullptr;
    }
    TLongRect Square;
    LongRectAroundPoint(Square, TLongPoint{APoint.X, APoint.Y}, ASnap.Snap);
    return HitTestRectForIndex(Square, GetXYPoint(), Counted, ALay, FindLay) ? this : nullptr;
}

// Exchanges status, reference and text contents, while position, layer, direction and polygon stay
// with each pin. Text objects are not exchanged either, so each text keeps its place.
void TConnection::PinSwop(TConnection* C)
{
    if (!C || C == this)
        return;
    std::swap(FIOstatus, C->FIOstatus);
    std::swap(FIOStatusType, C->FIOStatusType);
    std::swap(FReference, C->FReference);
    // After the swap each reference still names the other pin as its owner, so both have to be set
    // anew.
    if (FReference)
        FReference->SetOwner(this);
    if (C->FReference)
        C->FReference->SetOwner(C);
    if (!FPinTexts || !C->FPinTexts)
        return;
    const IConnectionSymbol* S = PlacedSymbol();
    // On a terminal the visibility stays with the text's place and does not travel with its
    // content.
    const bool SwapVisibility = !(S && S->SymbolType1() == st_Terminal);
    const int N = std::min(FPinTexts->Count(), C->FPinTexts->Count());
    for (int I = 0; I < N; ++I) {
        TGdrText* A = FPinTexts->Items(I);
        TGdrText* B = C->FPinTexts->Items(I);
        if (!A || !B)
            continue;
        const String Text = A->TheText();
        A->SetTheText(B->TheText());
        B->SetTheText(Text);
        if (SwapVisibility) {
            const bool Hidden = A->Invisible();
            A->SetInvisible(B->Invisible());
            B->SetInvisible(Hidden);
        }
    }
}

// Switching off deletes the reference, and switching on leaves an existing one untouched. A new
// one is copied from the library pin when the symbol is known and InactiveRef holds; otherwise a
// single reference is made and placed beside the pin name.
void TConnection::ActivateReference(bool AActivate)
{
    if (!AActivate) {
        FReference.reset();
        return;
    }
    if (FReference)
        return;
    if (IConnectionSymbol* S = PlacedSymbol(); S && InactiveRef()) {
        TConnections* Own = S->SymbolConnections();
        // The library pin is found by its position in the list, and a cable uses entry 0 for each
        // of its pins. The -1 for a symbol without connections fails the range test below and
        // leaves LibPin null.
        const int Index = S->SymbolType1() == st_Cable ? 0 : Own ? Own->IndexOf(this) : -1;
        const TConnections* Lib = S->LibTypeConnections();
        const TConnection* LibPin =
            Lib && Index >= 0 && Index < Lib->Count() ? Lib->GetItem(Index) : nullptr;
        // With no library reference to copy, the pin stays without one; the single reference below
        // is not used as a substitute.
        if (!LibPin || !LibPin->FReference)
            return;
        std::unique_ptr<TReference> Ref(LibPin->FReference->Copy());
        // Keeps the distance the reference has from its pin in the library. With the library pin
        // at (100,100), its reference at (100,600) and this pin at (2000,300), the offset (0,500)
        // puts the copy at (2000,800).
        const T3DLongPoint Offset = Offset3DPointCopy(Ref->Position(), false, LibPin->Position());
        Ref->SetPosition(Offset3DPointCopy(Position(), true, Offset));
        if (S->SymbolDirection() != 0)
            Ref->OffsetRotate(S->SymbolOrientation(), FDirection, Position());
        if (TRefText* T = Ref->RefTextObject()) {
            if (S->VMirrored())
                S->MirrorText(T, true);
            if (S->HMirrored())
                S->MirrorText(T, false);
        }
        SetReference(Ref.release());
        return;
    }
    // The unique_ptr holds the reference until SetReference takes it over, so it is freed if the
    // placing raises.
    auto Ref = std::make_unique<TReference>(this);
    Ref->SetRefType(rt_SingleRef);
    PlaceNewReference(*Ref);
    SetReference(Ref.release());
}

// Expects a new reference whose text position is still relative, because that position is added to
// the pin or the name text. It has to run just once for each reference.
void TConnection::PlaceNewReference(TReference& ARef)
{
    TRefText* T = ARef.RefTextObject();
    if (!T)
        return;
    const TGdrText* Name = FPinTexts ? FPinTexts->PinNameText() : nullptr;
    if (!Name) {
        // No name text to stand beside: the default place relative to the pin.
        T->SetPosition(Offset3DPointCopy(T->Position(), true, Position()));
        return;
    }
    T->SetDirection(Name->Direction());
    T->SetOrigin(Name->Origin());
    const T3DLongPoint NamePos = Name->Position();
    const IConnectionSymbol* S = PlacedSymbol();
    const Integer Dir = Name->Direction();
    // Without a symbol there is no side to move away from, and at directions that are no multiple
    // of 900 the shift along one axis does not fit. The default offset from the name is used then.
    if (!S || Dir % 900 != 0) {
        T->SetPosition(Offset3DPointCopy(T->Position(), true, NamePos));
        return;
    }
    Integer Distance = RefDistanceStart;
    const Integer Width = Name->TextWidth(100);
    // Grows in fixed steps until the name fits: a width of 2500 keeps 2500, and 3200 gives 3500.
    while (Width > Distance)
        Distance += RefDistanceStep;
    const T3DLongPoint Origin = S->SymbolOrigin();
    T3DLongPoint P = NamePos;
    // Moves the reference along the text line, away from the symbol's origin. With the origin at X
    // 0, a name at X -1500 and a distance of 3500 it lands at -5000. The sum is made in double, so
    // it can't wrap as an Integer; the other directions do the same in Y.
    if (Dir == 0 || Dir == 1800)
        P.X = SaturatedCoordinate(double(P.X) + (NamePos.X > Origin.X ? Distance : -Distance));
    else
        P.Y = SaturatedCoordinate(double(P.Y) + (NamePos.Y > Origin.Y ? Distance : -Distance));
    T->SetPosition(P);
}

// ---------------------------------------------------------------------------------------------
// pin texts

void TConnection::SetPinTextVisible(Integer ATextType, bool SetIt)
{
    // This and the following text methods pass the call on to the pin texts. A pin without texts
    // does nothing, and the methods with a result return false.
    if (FPinTexts)
        FPinTexts->SetPinTextVisible(ATextType, SetIt);
}

void TConnection::TextTypeDraw(TDrawControl* ADCt)
{
    if (FPinTexts)
        FPinTexts->TextTypeDraw(ADCt);
}

bool TConnection::SetDataList(Integer AGroupNo, TStrings* AList, TReferenceIDs* AReferenceIDs)
{
    return FPinTexts && FPinTexts->SetDataList(AGroupNo, AList, AReferenceIDs);
}

void TConnection::GetDataList(TObject* AOwner, Integer AGroupNo, TTagStrings* AList,
                              TStrings* ANames, bool WithRefIDs, Integer& NextGrpNo)
{
    // Without texts the lists and NextGrpNo stay as the caller passed them, so they need valid
    // values beforehand.
    if (FPinTexts)
        FPinTexts->GetDataList(AOwner, AGroupNo, AList, ANames, WithRefIDs, NextGrpNo);
}

bool TConnection::GroupNoFound(Integer AGroupNo) const
{
    return FPinTexts && FPinTexts->GroupNoFound(AGroupNo);
}

void TConnection::GetUsedDataTagGrp(TDataTagGroups& AList) const
{
    if (FPinTexts)
        FPinTexts->GetUsedDataTagGrp(AList);
}

bool TConnection::HasDataTagNos() const
{
    return FPinTexts && FPinTexts->HasDataTagNos();
}

void TConnection::ClearDataTagNos()
{
    // HasDataTagNos also covers a pin without texts, which is why FPinTexts can be used here
    // without a test of its own.
    if (HasDataTagNos())
        FPinTexts->ClearDataTagNos();
}

bool TConnection::SetDataTagNos()
{
    return FPinTexts && FPinTexts->SetDataTagNos();
}

bool TConnection::SetDataTagGroup(Integer AGroupNo, bool CleanText)
{
    return FPinTexts && FPinTexts->SetDataTagGroup(AGroupNo, CleanText);
}

void TConnection::LinkIDFindTexts(TObject* APage, TObject* ARefObj, Integer ALinkID,
                                  TObjectList*& FoundTexts) const
{
    // FoundTexts stays unchanged for a pin without texts, so the caller has to initialise the
    // pointer.
    if (FPinTexts)
        FPinTexts->LinkIDFindTexts(APage, ARefObj, ALinkID, FoundTexts);
}

void TConnection::GetLinkedTexts(TTexts*& FoundTexts) const
{
    if (FPinTexts)
        FPinTexts->GetLinkedTexts(FoundTexts);
}

void TConnection::ClearTextLinks()
{
    if (FPinTexts)
        FPinTexts->ClearTextLinks();
}

// ---------------------------------------------------------------------------------------------
// drawing

void TConnection::DrawPolygon(TDrawControl* ADCt, bool AUndraw)
{
    if (!FPolygon)
        return;
    // The polygon's points are relative to the pin, and the scope makes the pin position their
    // offset. ADCt has to be valid here; Draw and UnDraw have tested it before.
    TSymbolParmsScope Scope(*ADCt, Position());
    if (AUndraw)
        FPolygon->OffsUnDraw(ADCt, FLay);
    else
        FPolygon->OffsDraw(ADCt, FLay);
}

// Later parts are painted over earlier ones: selection mark, polygon, marker, texts, pad, warning
// icon and reference. When the layer check refuses the pin's layer, none of them appears.
void TConnection::Draw(TDrawControl* ADCt)
{
    if (Invisible() || !ADCt || !ADCt->Canvas())
        return;
    TMarkers* M = Markers();
    TColor Color = M ? M->PenIndex() : PenColor(Co_Black);
    if (!ADCt->CheckLayControl(FLay, Color))
        return;
    // Drawn first and with five times the marker pen width, so that the normal marker comes on top
    // and the brown shows round it. The keepers end with this block, before the normal marker is
    // drawn.
    if (M && PermanentSelectionActive()) {
        TCanvasToolsKeeper Keeper(ADCt->Canvas());
        TMarkerWidthKeeper Width(*M, 5);
        M->DrawDiamont(*ADCt, false, Position(), PenColor(Co_Brown));
    }
    // When printing, two conditions have to hold: this setting, and the polygon's own Printed
    // mark, which DrawIn tests.
    if (!ADCt->Printing() || SettingBool(kk_PrintConnPolygons))
        DrawPolygon(ADCt, false);
    if (M)
        M->DrawDiamont(*ADCt, IsTerminalOutput(), Position(), Color);
    if (FPinTexts) {
        // The pad belongs to this block because its size is read from the pin description, one of
        // the pin texts.
        FPinTexts->Draw(ADCt);
        if (ProgramType() == ElectronicsProgramType && ADCt->Mode3D())
            DrawPCBPad(ADCt, SettingColor(&TDefsObject::PCBpadsColor, 0));
    }
    // The icon is for the screen only and never goes to a printer or PDF. Its size of 3990 is the
    // width of the box, from X + 10 to X + 4000.
    if (WarningsAndErrors().FKind != wkNone && !ADCt->Printing() && !ADCt->PDFOutPut()) {
        TLongBox Box;
        GetWarningIconRect(Box);
        ADCt->DrawWarningIcon(Position(), T3DLongPoint{Box.Xlo, Box.Ylo, Box.Zlo}, 3990, false);
    }
    if (FReference)
        FReference->Draw(ADCt);
}

// Makes no layer check, so a pin can also be erased after its layer stopped allowing drawing. The
// pad is erased by drawing it again in the background colour.
void TConnection::UnDraw(TDrawControl* ADCt)
{
    if (Invisible() || !ADCt || !ADCt->Canvas())
        return;
    DrawPolygon(ADCt, true);
    if (TMarkers* M = Markers())
        M->UnDrawDiamont(*ADCt, IsTerminalOutput(), Position());
    if (FPinTexts)
        FPinTexts->UnDraw(ADCt);
    if (FReference)
        FReference->UnDraw(ADCt);
    if (FPinTexts && ProgramType() == ElectronicsProgramType && ADCt->Mode3D())
        DrawPCBPad(ADCt, ADCt->BackColor());
}

void TConnection::HighLight(TDrawControl* ADCt)
{
    if (Invisible() || !ADCt || !ADCt->Canvas())
        return;
    if (TMarkers* M = Markers()) {
        // Both keepers end with this block. Without that, the Draw below would run in xor mode and
        // with the tripled marker width.
        TCanvasToolsKeeper Keeper(ADCt->Canvas());
        TMarkerWidthKeeper Width(*M, 3);
        ADCt->Canvas()->Pen().SetMode(pmXor);
        M->DrawConnSelect(*ADCt, true, Position(), PenColor(co_HighLight));
    }
    Draw(ADCt);
}

// The pad is described by a pin description that begins with '#'. "#1500,900" is a rectangle of
// width and height, "#1500" a circle of that diameter, and text after a '|' is ignored. Other
// descriptions draw nothing.
void TConnection::DrawPCBPad(TDrawControl* ADCt, TColor AColor)
{
    if (!ADCt || !ADCt->Canvas() || !SettingBool(kk_ShowPCBpads))
        return;
    String Pad = FPinTexts ? FPinTexts->PinDescription() : String();
    if (Pad.size() <= 1 || !Pad.startsWith(u'#'))
        return;
    Pad = Pad.mid(1).section(u'|', 0, 0);
    TCanvas& C = *ADCt->Canvas();
    TCanvasToolsKeeper Keeper(&C);
    const TColor Color = ADCt->GetColor(AColor);
    SetPenIfChanged(C.Pen(), psSolid, ADCt->GetLinePenWidth(PadPenWidth), Color);
    const bool Fill = SettingBool(kk_FillPCBpads);
    SetBrushStyleColor(C.Brush(), Fill ? bsSolid : bsClear, Color);
    if (const int Comma = Pad.indexOf(u','); Comma >= 0) {
        const Integer W0 = PadNumber(Pad.left(Comma)), H0 = PadNumber(Pad.mid(Comma + 1));
        // A missing, zero or unreadable half drops the whole pad, as in "#1500,".
        if (W0 == 0 || H0 == 0)
            return;
        const Integer W = PadSize(*ADCt, W0), H = PadSize(*ADCt, H0);
        if (W <= 0 || H <= 0)
            return;
        // For "#1500,900" at scale 1 the reduced size is 1320 by 720, so the corner starts at
        // (-660,-360). It is turned by the pin's direction while still relative to the centre, and
        // only then moved to the pin.
        TLongPoint Corner{-(W / 2), -(H / 2)};
        RotateLongPoint(Corner, FDirection);
        Corner = TLongPoint{CheckedCoordinate(Int64(Corner.X) + X),
                            CheckedCoordinate(Int64(Corner.Y) + Y)};
        TLongRectPoints Outline;
        MakePolarLine(Outline, Corner, H, W, FDirection);
        std::array<TPoint, 5> Screen;
        for (size_t I = 0; I < 5; ++I)
            Screen[I] = ADCt->ScrXY(Outline[I].X, Outline[I].Y, Z);
        // A polygon closes itself and needs four corners; the polyline needs the fifth point to
        // close the outline.
        if (Fill)
            DrawCanvasPolygon(C, Screen, 4);
        else
            DrawCanvasPolyline(C, Screen, 5, ADCt->PDFOutPut());
        return;
    }
    const Integer D0 = PadNumber(Pad);
    if (D0 == 0)
        return;
    const Integer D = ADCt->ScrXSize(PadSize(*ADCt, D0));
    // A screen diameter of 1 would halve to a radius of 0, so circles that small are left out.
    if (D > 1)
        DrawCanvasCircle(C, D / 2, ADCt->ScrXY(Position()));
}

// Without a symbol the result keeps its default values. The symbol type is filled in only when the
// symbol offers the connection interface, so Symbol can be set while the type is still the
// default.
TConnectionOwnerInfo TConnection::ConnectionOwner() const
{
    TConnectionOwnerInfo Info;
    if (!Symbol())
        return Info;
    Info.Symbol = Symbol();
    if (const IConnectionSymbol* S = PlacedSymbol())
        Info.SymbolType = S->SymbolType1();
    return Info;
}

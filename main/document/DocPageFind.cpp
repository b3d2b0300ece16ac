// What lies at a point of a page, which object carries a text and where a new line may end.

#include "document/DocPage.h"
#include "files/OleLinks.h"
#include "foundation/Snap.h"
#include "model/Arcs.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/PointInPolyLine.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/ContactRef.h"
#include "symbols/DataFields.h"
#include "symbols/ExtObj.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <limits>

namespace {

// An empty callback counts as "go on", so callers that cannot be interrupted may pass {} as
// PosFindObject does.
bool Aborted(const TAbortFunction& OnCheckAbort)
{
    return OnCheckAbort && OnCheckAbort();
}

// Reference texts are looked for only under these two types; with a type such as tt_FreeText the
// reference searches are skipped.
bool AnyOrSingleRef(TMainTextType AType)
{
    return AType == tt_None || AType == tt_SingleRef;
}

// The pin of a bus bar nearest to APoint; nil without pins.
TConnection* NearestPin(const TGdrSymbol& ABusBar, const T3DLongPoint& APoint)
{
    TConnections* Pins = ABusBar.Connections();
    if (!Pins)
        return nullptr;
    TConnection* Best = nullptr;
    double BestDist = std::numeric_limits<double>::max();
    for (int I = 0; I < Pins->Count(); ++I) {
        TConnection* C = Pins->GetItem(I);
        if (!C)
            continue;
        // The cast comes before the subtraction, so differences and squares are computed in
        // double. A distance of 100000 already squares to 10000000000, more than 32 bits hold.
        const double DX = double(C->Position().X) - APoint.X;
        const double DY = double(C->Position().Y) - APoint.Y;
        const double DZ = double(C->Position().Z) - APoint.Z;
        const double D = DX * DX + DY * DY + DZ * DZ;
        // The strict comparison keeps the first of several equally near pins, so the result
        // depends on the order of the list. The root is never taken, because comparing squares
        // gives the same order.
        if (D < BestDist) {
            BestDist = D;
            Best = C;
        }
    }
    return Best;
}

// A point-in-polygon test over a line's points, closed back to the first point.
bool InsideLine(const T3DLongPoint& APoint, const TGdrLine& ALine)
{
    // The empty line must leave early because Point(0) and Point(N - 1) are read further down.
    const int N = ALine.Count();
    if (N == 0)
        return false;
    TPointInPolygonTest Test;
    Test.Initialize(APoint.X, APoint.Y);
    for (int I = 0; I < N; ++I) {
        const T3DLongPoint P = ALine.Point(I)->Position();
        Test.AddVertex(P.X, P.Y);
    }
    const T3DLongPoint First = ALine.Point(0)->Position();
    const T3DLongPoint Last = ALine.Point(N - 1)->Position();
    // A square drawn with four points, (0,0) (10,0) (10,10) (0,10), gets (0,0) again as fifth
    // vertex. If the line already ends where it began, nothing is added, which avoids a side of
    // zero length.
    if (First.X != Last.X || First.Y != Last.Y)
        Test.AddVertex(First.X, First.Y);
    return Test.IsInside();
}

} // namespace

// A null line contains no point, so callers need not test for it.
bool PointInLinePolygon(const T3DLongPoint& APoint, const TGdrLine* ALine)
{
    return ALine && InsideLine(APoint, *ALine);
}

// True as soon as one line of the page encloses the point. Overlapping polygons do not cancel each
// other, and list items that are not a TGdrLine are passed over.
bool TDocPage::PointInPolyLine(const T3DLongPoint& APoint) const
{
    bool Inside = false;
    if (Lines())
        for (int I = 0; I < Lines()->Count(); ++I)
            if (const auto* L = dynamic_cast<const TGdrLine*>(Lines()->Items(I)))
                Inside = InsideLine(APoint, *L) || Inside;
    return Inside;
}

// The order of the searches decides what wins where objects overlap. With DesignSymbol it is pins,
// arcs, texts, lines; otherwise it is arcs, texts, symbols, lines. ACommand leaves out its own
// kind: c_Arc skips arcs, c_Symbol skips symbols or pins. The first hit is returned and ObjectData
// tells its owner and details. APoint is also an output, since a hit on a line's point moves it
// there.
TMainObject* TDocPage::PosFindObject(TKvnCommand ACommand, bool DesignSymbol,
                                     TFindObjectData& ObjectData, Integer& FindLay,
                                     const TSnap& ASnap, Byte ALay, bool SymbolTexts, bool UseZ,
                                     T3DLongPoint& APoint, bool RefFramesTo)
{
    // Shared by two places below, of which DesignSymbol lets only one run. Besides returning the
    // hit it fills ObjectData.
    const auto FindSymbols = [&]() -> TMainObject* {
        if (DesignSymbol) {
            ObjectData.ConnSymbol = nullptr;
            TConnections* Pins = Connections();
            TConnection* C =
                Pins ? Pins->PosFindConnection(APoint, UseZ, true, ALay, ASnap, FindLay) : nullptr;
            if (C)
                ObjectData.AOwner = Pins;
            return C;
        }
        // Cleared before the search so that a miss does not leave the symbol and pin of an earlier
        // call in ObjectData.
        ObjectData.ConnSymbol = nullptr;
        ObjectData.Connection = nullptr;
        if (!Symbols())
            return nullptr;
        TConnection* Pin = nullptr;
        TGdrSymbol* S =
            Symbols()->PosFindSymbol(APoint, UseZ, ALay, ASnap, true, false, false, Pin, FindLay);
        if (!S)
            return nullptr;
        ObjectData.Connection = Pin;
        // A bus bar may be hit away from its pins. The nearest pin then stands in, so the bar is
        // still reported with a connection; a bar without pins keeps a null Connection and is
        // handled below like a symbol hit without a pin.
        if (S->SymbolType1() == st_BusBar && !ObjectData.Connection)
            ObjectData.Connection = NearestPin(*S, APoint);
        // With a pin hit the owner is the symbol's pin list and ConnSymbol names the symbol. A
        // st_Branch symbol stays owned by the page's symbol list even then, though Connection
        // remains set. The returned object is the symbol in both cases.
        if (S->SymbolType1() != st_Branch && ObjectData.Connection) {
            ObjectData.AOwner = S->Connections();
            ObjectData.ConnSymbol = S;
        } else {
            ObjectData.AOwner = Symbols();
        }
        // The offset from the searched point to the symbol's origin: an origin at X 1000 and a
        // point at X 980 give 20, which is then snapped.
        T3DLongPoint Anker{S->Position().X - APoint.X, S->Position().Y - APoint.Y,
                           S->Position().Z - APoint.Z};
        SnapPoint(Anker, ASnap);
        ObjectData.AnkerPoint = Anker;
        return S;
    };

    // While a symbol is designed its pins come before arcs and texts, so a pin lying under a text
    // can still be picked.
    if (DesignSymbol && ACommand != c_Symbol)
        if (TMainObject* O = FindSymbols())
            return O;
    if (ACommand != c_Arc && Arcs())
        if (TArc* A = Arcs()->PosFindArc(APoint, UseZ, ALay, ASnap, FindLay)) {
            ObjectData.AOwner = Arcs();
            return A;
        }
    if (ACommand != c_Text) {
        // tt_None asks for a text of any type. Owner, reference object and parent go straight into
        // ObjectData, which is why they must be cleared again if the hit is not used.
        TGdrText* T = PosFindTextType(nullptr, tt_None, {}, ObjectData.AOwner, ObjectData.RefObject,
                                      ObjectData.RefParent, ObjectData.IsSymbolText, FindLay, ASnap,
                                      ALay, UseZ, APoint, DesignSymbol, RefFramesTo);
        // IsSymbolText is also set for texts of lines and frames, so without SymbolTexts and
        // outside design mode those are dropped as well and the search goes on to symbols and
        // lines.
        if (T && (SymbolTexts || DesignSymbol || !ObjectData.IsSymbolText))
            return T;
        // A dropped symbol text leaves nothing behind for the searches that follow.
        ObjectData.AOwner = nullptr;
        ObjectData.RefObject = nullptr;
        ObjectData.RefParent = nullptr;
        ObjectData.IsSymbolText = false;
    }
    if (!DesignSymbol && ACommand != c_Symbol)
        if (TMainObject* O = FindSymbols())
            return O;
    if (ACommand != c_Line && Lines()) {
        TGdrLine* L = Lines()->PosFindLineAndPoint(APoint, UseZ, ALay, ASnap, ASnap, FScale, fm_All,
                                                   ObjectData.APLPoint, ObjectData.StartOfSeg,
                                                   ObjectData.PointHit, FindLay, 0);
        if (L) {
            // A reference frame reports one of two points only. A hit on Point(2) stays; a hit on
            // Point(1), or no point at all, becomes Point(0). The count is tested first because
            // Point(2) needs at least three points.
            if (L->LineObjectType() == ot_RefFrame && L->Count() > 2 &&
                ObjectData.APLPoint != L->Point(2))
                ObjectData.APLPoint = L->Point(0);
            // This must follow the choice of the frame's point, so that APoint lands on the point
            // that is finally reported.
            if (ObjectData.APLPoint)
                APoint = ObjectData.APLPoint->Position();
            ObjectData.AOwner = Lines();
            return L;
        }
    }
    return nullptr;
}

// The searches run in stages and the first hit ends them: free texts, data fields, then either the
// designed symbol or the placed symbols followed by the lines. ATextType closes the stages that
// cannot hold that type. Between stages OnCheckAbort is asked, so a null result can mean "nothing
// there" as well as "interrupted".
TGdrText* TDocPage::PosFindTextType(TDrawControl* ADCt, TMainTextType ATextType,
                                    const TAbortFunction& OnCheckAbort, TObjectList*& AOwner,
                                    TMainObject*& ARefObject, TMainObject*& ARefParent,
                                    bool& IsSymbolText, Integer& FindLay, const TSnap& ASnap,
                                    Byte ALay, bool UseZ, const T3DLongPoint& APoint,
                                    bool DesignSymbol, bool RefFramesTo)
{
    // All outputs are reset first, so a caller may reuse its variables between calls; stages that
    // find nothing mostly rely on these values.
    AOwner = nullptr;
    ARefObject = nullptr;
    ARefParent = nullptr;
    IsSymbolText = false;
    TGdrText* Found = nullptr;

    // 1. Free texts.
    if ((ATextType == tt_None || ATextType == tt_FreeText) && Texts()) {
        // This search gets an empty callback; an abort is noticed only once it has returned.
        Found = Texts()->PosFindText(ADCt, APoint, UseZ, ALay, 0, ASnap, FindLay, {});
        if (Found)
            AOwner = Texts();
    }
    if (Found || Aborted(OnCheckAbort))
        return Found;
    // 2. Data fields.
    if ((ATextType == tt_None || ATextType == tt_DataField) && DataFields()) {
        Found =
            DataFields()->PosFindText(ADCt, APoint, UseZ, ALay, 0, ASnap, FindLay, OnCheckAbort);
        if (Found)
            AOwner = DataFields();
    }
    if (Found || Aborted(OnCheckAbort))
        return Found;

    // This branch always returns by itself, so in design mode neither placed symbols nor the texts
    // of lines are searched.
    if (DesignSymbol) {
        // 3. The designed symbol's own texts, pin texts and references.
        if (TSymbolTexts* ST = SymbolTexts()) {
            Found = ST->PosFindTextType(ADCt, ATextType, false, APoint, UseZ, ALay, 0, ASnap,
                                        FindLay, OnCheckAbort);
            // The page's own reference may point to an object that is no text; the cast turns that
            // case, and a missing reference, into null. The hit is still reported with the
            // symbol's text list as owner.
            if (!Found && AnyOrSingleRef(ATextType))
                if (auto* RefText =
                        dynamic_cast<TGdrText*>(Reference() ? Reference()->RefObject() : nullptr))
                    if (RefText->HitAtPoint(ADCt, APoint, UseZ, RefText->Lay(), ALay, ASnap,
                                            FindLay))
                        Found = RefText;
            if (Found)
                AOwner = ST;
        }
        if (!Found && !Aborted(OnCheckAbort))
            if (TConnections* Pins = Connections()) {
                // A separate variable is needed because a TTexts*& parameter cannot bind to
                // AOwner, which is a pointer to the more general TObjectList.
                TTexts* PinOwner = nullptr;
                Found = Pins->PosFindPinTextType(ATextType, false, APoint, UseZ, true, ALay, ASnap,
                                                 FindLay, ARefObject, PinOwner, OnCheckAbort);
                AOwner = PinOwner;
                if (!Found && AnyOrSingleRef(ATextType)) {
                    Found = Pins->PosFindRefText(APoint, false, UseZ, true, ALay, ASnap, FindLay,
                                                 ARefObject, OnCheckAbort);
                    // The reference search reports its pin through ARefObject, and the owner is
                    // derived from that pin.
                    if (auto* C = dynamic_cast<TConnection*>(ARefObject))
                        AOwner = C->PinTexts();
                }
            }
        if (Found) {
            // The page itself plays the part of the symbol while one is designed, so it is given
            // as parent.
            ARefParent = this;
            IsSymbolText = true;
        }
        return Found;
    }

    // 4. Placed symbols: their texts, pin texts and references.
    if (Symbols()) {
        TStatusPoint* Ref = nullptr;
        TTexts* Owner = nullptr;
        Found = Symbols()->PosFindSymbolTextType(ADCt, ATextType, APoint, UseZ, ALay, ASnap,
                                                 FindLay, Ref, Owner, OnCheckAbort);
        if (Found) {
            // For a symbol's own text the same object serves as reference object and parent; for a
            // pin text below, the pin is the object and its symbol the parent.
            AOwner = Owner;
            ARefObject = Ref;
            ARefParent = Ref;
        }
        if (!Found && !Aborted(OnCheckAbort)) {
            TGdrSymbol* S = nullptr;
            TMainObject* Pin = nullptr;
            Found = Symbols()->PosFindPinTextType(ATextType, APoint, UseZ, ALay, ASnap, FindLay, S,
                                                  Pin, Owner, OnCheckAbort);
            if (Found) {
                AOwner = Owner;
                ARefObject = Pin;
                ARefParent = S;
            }
        }
        if (!Found && !Aborted(OnCheckAbort) && AnyOrSingleRef(ATextType)) {
            TMainObject* Hit = nullptr;
            Found = Symbols()->PosFindRefText(ADCt, APoint, UseZ, ALay, ASnap, FindLay, Hit,
                                              OnCheckAbort);
            // ARefObject is then the only output that is set: no text, no owner, no parent, and
            // IsSymbolText stays false. The lines are not searched either.
            if (!Found && dynamic_cast<TRefContactObj*>(Hit)) {
                // A contact reference answers for itself: the search ends here.
                ARefObject = Hit;
                return nullptr;
            }
            if (Found) {
                ARefObject = Hit;
                // If the hit is not a symbol, owner and parent stay null although a text is
                // returned, so callers must test both.
                if (auto* S = dynamic_cast<TGdrSymbol*>(Hit)) {
                    AOwner = S->SymbolTexts();
                    ARefParent = S;
                }
            }
        }
    }
    if (Found || Aborted(OnCheckAbort)) {
        IsSymbolText = Found != nullptr;
        return Found;
    }
    // 5. The lines' texts.
    if (HasLines()) {
        TGdrLine* L = nullptr;
        Found = Lines()->PosFindLineTextType(ATextType, false, APoint, UseZ, ALay, ASnap, FindLay,
                                             L, OnCheckAbort);
        if (Found) {
            ARefObject = L;
            ARefParent = L;
            AOwner = L ? L->LineTexts() : nullptr;
        }
        // A frame's texts belong to no list: the frame answers for them.
        if (!Found && RefFramesTo && (ATextType == tt_None || ATextType == tt_SymbolName) &&
            !Aborted(OnCheckAbort)) {
            Found =
                Lines()->PosFindRefFrameText(APoint, UseZ, ALay, ASnap, FindLay, L, OnCheckAbort);
            if (Found) {
                ARefObject = L;
                ARefParent = L;
            }
        }
    }
    // Despite its name the flag is true for line and frame texts too. Only free texts and data
    // fields return with it false.
    IsSymbolText = Found != nullptr;
    return Found;
}

TExtObj* TDocPage::PosFindPicture(const T3DLongPoint& APoint, bool UseZ, Integer& FindLay,
                                  const TSnap& ASnap, Byte ALay) const
{
    return Pictures() ? Pictures()->PosFindPicture(APoint, UseZ, ALay, ASnap, FindLay) : nullptr;
}

// Pins win over lines. The return value tells whether the hit fits AElectric and may be used; the
// output pointers may be set even when it is false, so they must not be taken as proof of success.
bool TDocPage::PosFindLineOrConnection(const TSnap& ASnap, T3DLongPoint& APoint, bool& PointHit,
                                       bool& StartOfSegment, TJoinPoint*& ALPoint, TGdrLine*& ALine,
                                       TConnection*& AConn, TGdrSymbol*& ASymbol, bool AElectric,
                                       bool SearchConns, bool SearchLines, Byte ALay)
{
    PointHit = false;
    StartOfSegment = false;
    ALPoint = nullptr;
    ALine = nullptr;
    AConn = nullptr;
    ASymbol = nullptr;
    const TFindLineMode Mode = AElectric ? fm_Electrical : fm_NoneElectrical;
    if (SearchConns && HasSymbols())
        AConn = Symbols()->PosFindConnection(APoint, false, ALay, ASnap, ASymbol);
    // A bus bar hit beside its pins counts as a hit of either kind. True comes back with AConn
    // null and only ASymbol set.
    if (!AConn && ASymbol && ASymbol->SymbolType1() == st_BusBar)
        return true;
    // A pin of the wrong kind ends the search with false; a line lying under it is not tried.
    if (AConn)
        return AConn->Electrical() == AElectric;
    if (!SearchLines || !Lines())
        return false;
    Integer FindLay = -2;
    ALine = Lines()->PosFindLineAndPoint(APoint, false, ALay, ASnap, ASnap, FScale, Mode, ALPoint,
                                         StartOfSegment, PointHit, FindLay, 0);
    // Refused are lines with SignalsJoint, filled lines and a direct hit on a fixed point. A hit
    // elsewhere on a line that has fixed points is accepted.
    return ALine && !ALine->SignalsJoint() && !ALine->Filled() &&
           !(PointHit && ALPoint && ALPoint->FixPoint());
}

// Membership is decided by IndexOf on the pointer itself. The cast is there only because IndexOf
// takes a pointer to non-const; the same holds for the two methods after it.
bool TDocPage::PointerFindSymbol(const TGdrSymbol* ASymbol) const
{
    return HasSymbols() && Symbols()->IndexOf(const_cast<TGdrSymbol*>(ASymbol)) >= 0;
}

bool TDocPage::PointerFindLine(const TGdrLine* ALine) const
{
    return HasLines() && Lines()->IndexOf(const_cast<TGdrLine*>(ALine)) >= 0;
}

bool TDocPage::PointerFindText(const TGdrText* AText) const
{
    return HasTexts() && Texts()->IndexOf(const_cast<TGdrText*>(AText)) >= 0;
}

bool TDocPage::PointerFindPicture(const TExtObj* APicture) const
{
    return PictureFound(APicture);
}

TGdrSymbol* TDocPage::PointerFindConnection(const TConnection* AConnection, int& AIndex) const
{
    if (!HasSymbols())
        return nullptr;
    // A local Integer takes the index because the list's reference parameter need not match the
    // int of this signature. Without symbols AIndex is left as the caller set it.
    Integer Index = 0;
    TGdrSymbol* S = Symbols()->ConnectionFindSymbol(AConnection, Index);
    AIndex = Index;
    return S;
}

TGdrLine* TDocPage::PointerFindLinePoint(const TStatusPoint* APoint, int& AIndex) const
{
    return HasLines() ? Lines()->PointFindLine(APoint, AIndex) : nullptr;
}

// FoundSymbols is handed on by reference and stays untouched on a page without symbols, so the
// caller has to initialise it.
void TDocPage::TextFindSymbols(TMainTextType ATextType, bool WithSubName, TSymbols*& FoundSymbols,
                               const String& AText)
{
    if (HasSymbols())
        Symbols()->TextFindSymbols(this, ATextType, WithSubName, AText, FoundSymbols);
}

void TDocPage::TextFindSymbolsNotProcessed(TMainTextType ATextType, bool WithSubName,
                                           TSymbols*& FoundSymbols, const String& AText)
{
    if (HasSymbols())
        Symbols()->TextFindSymbolsNotProcessed(this, ATextType, WithSubName, AText, FoundSymbols);
}

TGdrSymbol* TDocPage::TextFindSymbol(TMainTextType ATextType, const String& AText) const
{
    return HasSymbols() ? Symbols()->TextFindSymbol(true, ATextType, AText) : nullptr;
}

// Only free texts and data fields are handled here. For a text of another type nothing happens: it
// is neither removed nor disposed of, whatever DisposeIt says.
void TDocPage::RemoveText(TDrawControl* ADCt, TGdrText* AText, bool DisposeIt)
{
    if (!AText)
        return;
    if (AText->TextType() == tt_FreeText && Texts())
        Texts()->RemoveText(ADCt, AText, DisposeIt);
    else if (AText->TextType() == tt_DataField && DataFields())
        DataFields()->RemoveText(ADCt, AText, DisposeIt);
}

// FindTextRec keeps the place of the search between calls, so the same record must be passed again
// to get the next match.
TGdrText* TDocPage::FindSymbolText(TFindTextRec& FindTextRec)
{
    TGdrText* Found = FindFigureText(FindTextRec, SymbolTexts(), DataFields(), Connections(), true);
    // Only a search for tt_None is rewound here; for other types the record is left as
    // FindFigureText set it.
    if (!Found && FindTextRec.TextType == tt_None) {
        // Past the last match: the next call starts again at the symbol texts.
        FindTextRec.ConnIndex = -1;
        FindTextRec.TextIndex = 0;
        FindTextRec.DataFieldsChecked = false;
    }
    return Found;
}

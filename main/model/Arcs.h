#pragma once

// Arcs, circles and ellipses of pages and figures (TArc) and their list (TArcs).

#include "model/LineStyles.h"
#include "model/Lines.h"
#include "model/ModelTypes.h"

// Status bits of an arc.
constexpr Cardinal ga_UseAltPen = 0x1;
constexpr Cardinal ga_Filled = 0x8;
constexpr Cardinal ga_UseAltPen2 = 0x1000;

// An arc around its position (the centre), counter-clockwise from StartAng to EndAng (tenths of
// a degree). Start 0 and end 3600 make a full circle; equal angles are drawn as one as well.
// An ellipse factor other than 0 (a signed percentage) stretches the second axis, and the
// ellipse turns by Rotation.
class TArc : public TStatusPoint {
public:
    TArc(const T3DLongPoint& ACenter, Integer ARadius, Integer AStartAng, Integer AEndAng,
         TColor APenIndex, Integer APenWidth);

    TArc* Copy() const override;
    // The arc's own read-write properties, in declaration order, then the roots'.
    void PropertiesAssign(const TMainObject* AObject) override;
    int SizeIs() const override;
    bool ObjCompare(const TMainObject* AObject) const override;
    bool Empty() const override { return false; }
    // The status, the position and every attribute; AObject must be a TArc.
    void CopyParms(const TMainObject* AObject) override;
    void Draw(TDrawControl* ADCt) override;
    String GetDebugString() const override;

    Integer Radius() const { return FRadius; }
    void SetRadius(Integer Value) { FRadius = Value; }
    Integer StartAng() const { return FStartAng; }
    void SetStartAng(Integer Value);
    Integer EndAng() const { return FEndAng; }
    void SetEndAng(Integer Value);
    bool Circle() const { return FStartAng == 0 && FEndAng == 3600; }
    TColor PenIndex() const { return FPenIndex; }
    void SetPenIndex(TColor Value) { FPenIndex = Value; }
    Integer PenWidth() const { return FPenWidth; }
    // A width of 0 or less is ignored.
    void SetPenWidth(Integer Value);
    Byte Lay() const { return FLay; }
    void SetLay(Byte Value) { WriteLayer(FLay, Value); }
    TXYDirection Orientation() const { return FOrientation; }
    void SetOrientation(TXYDirection Value) { FOrientation = Value; }
    Integer EllipsFactor() const { return FEllipsFactor; }
    void SetEllipsFactor(Integer Value) { FEllipsFactor = Value; }
    Integer Rotation() const { return FRotation; }
    void SetRotation(Integer Value) { FRotation = Value; }
    Integer State() const { return FState; }
    void SetState(Integer Value) { FState = Value; }
    Integer ObjGrpID() const { return FObjGrpID; }
    void SetObjGrpID(Integer Value) { FObjGrpID = Value; }
    bool Filled() const { return LongHasBits(LStatus, ga_Filled); }
    // Filling also sets pen width 100.
    void SetFilled(bool Value);
    bool IsUseAltPen() const { return LongHasBits(LStatus, ga_UseAltPen); }
    void SetUseAltPen(bool Value) { SetLongBits(LStatus, ga_UseAltPen, Value); }
    bool IsUseAltPen2() const { return LongHasBits(LStatus, ga_UseAltPen2); }
    void SetUseAltPen2(bool Value) { SetLongBits(LStatus, ga_UseAltPen2, Value); }

    // To APoint in the plane AOrientation; ALay >= 0 becomes the layer.
    void Place(TDrawControl* ADCt, const T3DLongPoint& APoint, TXYDirection AOrientation,
               Integer ALay, bool DrawIt);
    void Move(TDrawControl* ADCt, const T3DLongPoint& APoint, bool UndrawIt, Integer ALay);
    void Orientate(TDrawControl* ADCt, TXYDirection AOrientation);
    // With WithPos the centre turns about (0, 0); an ellipse turns its rotation, an arc its
    // angles (0..3599; a full circle stays). EIntOverflow leaves the arc as it was.
    void Rotate(Integer ADeltaDir, bool WithPos);
    void Mirror(bool Vertical);
    void ScaleArc(double AScale, const T3DLongPoint& ARef);
    void ArcLongRect(TLongRect& ARect) const;
    void ArcLongBox(TLongBox& ABox) const;
    // The drawn point nearest to APos.
    T3DLongPoint FindNearestGraphicPoint(const T3DLongPoint& APos) const;
    // APos lies within AHalf of the drawn curve, or inside a filled arc.
    bool HitAt(const T3DLongPoint& APos, Integer AHalf, bool UseZ) const;
    // The drawn curve in document units.
    TDocPath Outline(const T3DLongPoint& AOffset = {}) const;

    void UnDraw(TDrawControl* ADCt);
    // Exclusive-or in the highlight colour: twice restores the picture.
    void HighLight(TDrawControl* ADCt);
    void OffsDraw(TDrawControl* ADCt, Integer AltPenWidth, TColor AltPenIndex,
                  const T3DLongPoint& MoveOffset, bool AUndraw);

private:
    void DrawArc(TDrawControl* ADCt, const T3DLongPoint& AOffset, bool AUndraw, bool AAltPen,
                 Integer AltPenWidth, TColor AltPenIndex);

    Integer FRadius;
    Integer FStartAng;
    Integer FEndAng;
    TColor FPenIndex;
    Integer FPenWidth;
    Integer FEllipsFactor = 0;
    Integer FRotation = 0;
    Integer FState = 0;
    Integer FObjGrpID = 0;
    TXYDirection FOrientation = d_XY;
    Byte FLay = 0;
};

// The arcs of a page or figure; the list owns them as every object list does.
class TArcs : public TObjectList {
public:
    explicit TArcs(int ALimit = 0) : TObjectList(ALimit) {}

    TArc* Arc(int AIndex) const;
    int FoundIndex() const { return FFoundIndex; }

    void InsertArc(TArc* AArc) { Add(AArc); }
    void DeleteArc(TArc* AArc) { Remove(AArc); }
    // Erases the arc (with a context) and takes it out; ADispose frees it.
    void RemoveArc(TDrawControl* ADCt, TArc* AArc, bool ADispose);

    // The arc whose curve passes within ASnap of APoint (points of a filled one inside it),
    // cycling from the found index like the line search; FindLay as there.
    TArc* PosFindArc(const T3DLongPoint& APoint, bool UseZ, Byte ALay, const TSnap& ASnap,
                     Integer& FindLay, const TAbortFunction& OnCheckAbort = {});
    // New borrowing lists, nil when none: centres in the box, or extents meeting it.
    TObjectList* AreaFindArcs(const TLongBox& ABox, Integer ALay) const;
    TObjectList* AreaFindIntersectingArcs(const TLongBox& ABox, Integer ALay) const;
    void FindOverlappingArcs(bool IncludeCurrent, TOverlapMode AMode, TObjectList*& Found,
                             const TArc* AArc) const;
    void ScaleArcs(double AScale, const T3DLongPoint& ARef);

    void ArcsLongBox(TLongBox& ABox) const;
    void ArcsLongRect(TLongRect& ARect) const;
    void ArcsVisibleLongRect(TLongRect& ARect, Integer AState) const;
    // Extends the screen rectangle ARect, larger Y in Top.
    void ArcsRect(TDrawControl* ADCt, TRect& ARect) const;

    void Draw(TDrawControl* ADCt);
    void UnDraw(TDrawControl* ADCt);
    void OffsDraw(TDrawControl* ADCt, Integer AState, Integer AltPenWidth, TColor AltPenIndex,
                  const T3DLongPoint& MoveOffset);
    void OffsUnDraw(TDrawControl* ADCt, Integer AState, Integer AltPenWidth,
                    const T3DLongPoint& MoveOffset);
    void HighLight(TDrawControl* ADCt);

    // A new list of copies, owned by the caller.
    TArcs* Copy() const;
    virtual void ClearObjGrps();
    void VisibleStatus(bool& AnyVisible, bool& AnyInVisible) const;
    void MoveLay(Integer ALay, Integer NewLay);
    void RemoveLay(Integer ALay);
    void GetStates(std::vector<Integer>& AList) const;
    bool ValidState(Integer AState) const;
    bool HasStates() const;

private:
    int FFoundIndex = 0;
};

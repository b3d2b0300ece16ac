/*
 * Holds two editable sets of properties, one for lines and reference frames and one for arcs,
 * which sit between the model objects and whatever shows or edits them. A set is filled from one
 * object or a list, read or changed through its accessors, and written back to one object or a
 * list. Each property has a bit number that tells whether its value is valid, and the same number
 * must be used in the flag macro and in every accessor of that property. The numbers are private
 * to each class: the pen index is bit 2 for lines but bit 3 for arcs.
 */
#pragma once

#include "foundation/SharedTypes.h"
#include "links/ObjLink.h"
#include "model/ModelTypes.h"

class TGdrLine;
class TLines;

// The drawing properties of lines and reference frames: styles, pen, width, the distance,
// extension and openness of the two-line (box) styles, filling, visibility, the electrical and
// jumper-link flags, insulation, arrows and the without-wire-numbers flag.
class TLineLink : public TObjLink {
public:
    TLineLink();

    // Covers the three validity members outside the bit set as well as the packed flags.
    void SetAllValidFlags(bool ASetIt) override;

    // Adds one line to what has been gathered so far; it does not reset, so GetLines can call it
    // for one line after another.
    void GetLine(const TGdrLine* ALine);
    // Resets, then gathers every line of the list.
    void GetLines(const TLines* ALines);
    // Changes only what is valid, and depends on the style the line has after the change:
    // distance, extension and openness go to box lines, the wiring flags to the other lines that
    // are no reference frames.
    void SetLine(TGdrLine* ALine) const;
    // Nothing for an absent list.
    void SetLines(TLines* ALines) const;

    // Bits 0 to 11 say which properties are valid, and bits 12 to 18 hold the values of the yes/no
    // properties. The two numbers of MRL_LINK_BOOL are the validity bit and the value bit, so
    // FillLine is valid by bit 5 and stored in bit 12. A new property needs free bits, and the
    // range in SetAllValidFlags has to grow with it.
    MRL_LINK_FLAG(LineStyleValid, 0)
    MRL_LINK_FLAG(FillStyleValid, 1)
    MRL_LINK_FLAG(PenIndexValid, 2)
    MRL_LINK_FLAG(PenWidthValid, 3)
    MRL_LINK_FLAG(DistanceValid, 4)
    MRL_LINK_FLAG(FillLineValid, 5)
    MRL_LINK_FLAG(UseAltPenValid, 6)
    MRL_LINK_FLAG(ExtendLineValid, 7)
    MRL_LINK_FLAG(OpenLineValid, 8)
    MRL_LINK_FLAG(VisibleValid, 9)
    MRL_LINK_FLAG(ElectricalValid, 10)
    MRL_LINK_FLAG(JumperLinkValid, 11)
    MRL_LINK_BOOL(FillLine, 5, 12)
    MRL_LINK_BOOL(UseAltPen, 6, 13)
    MRL_LINK_BOOL(ExtendLine, 7, 14)
    MRL_LINK_BOOL(OpenLine, 8, 15)
    MRL_LINK_BOOL(Visible, 9, 16)
    MRL_LINK_BOOL(Electrical, 10, 17)
    MRL_LINK_BOOL(JumperLink, 11, 18)

    TLineStyle LineStyle() const { return FLineStyle; }
    void SetLineStyle(TLineStyle Value);
    // Assign whatever the mode.
    void ChangeLineStyle(TLineStyle Value);
    // The position of the style in the main window's line-style selector; -1 when none.
    Integer IntegerLineStyle() const;
    // A negative value makes the style invalid; otherwise the style is taken from the selector's
    // current entry, not from Value.
    void SetIntegerLineStyle(Integer Value);
    TFillStyle FillStyle() const { return FFillStyle; }
    void SetFillStyle(TFillStyle Value) { Put(1, FFillStyle, LFillStyle, Value); }
    // The position in the main window's line-style table; -1 when none.
    Integer IntegerFillStyle() const;
    // A position outside the table counts as failed input.
    void SetIntegerFillStyle(Integer Value);
    Integer PenIndex() const { return FPenIndex; }
    void SetPenIndex(Integer Value);
    void ChangePenIndex(Integer Value);
    Integer IntegerPenIndex() const;
    void SetIntegerPenIndex(Integer Value);
    Integer PenWidth() const { return FPenWidth; }
    void SetPenWidth(Integer Value);
    void ChangePenWidth(Integer Value);
    String StringPenWidth() const;
    void SetStringPenWidth(const String& Value);
    Integer Distance() const { return FDistance; }
    void SetDistance(Integer Value) { Put(4, FDistance, LDistance, Value); }
    String StringDistance() const;
    void SetStringDistance(const String& Value);

    bool IsWithInsulation() const { return FIsWithInsulation; }
    void SetIsWithInsulation(bool Value)
    {
        PutBool(FIsWithIsolationValid, FIsWithInsulation, Value);
    }
    bool IsWithArrow() const { return FIsWithArrow; }
    void SetIsWithArrow(bool Value) { PutBool(FIsWithArrowValid, FIsWithArrow, Value); }
    bool IsWithoutWireNos() const { return FIsWithoutWireNos; }
    void SetIsWithoutWireNos(bool Value)
    {
        PutBool(FIsWithoutWireNosValid, FIsWithoutWireNos, Value);
    }
    // Validity flags kept as plain members and not as bits. SetLine reads them directly, and
    // SetAllValidFlags has to name each of them.
    bool FIsWithArrowValid = false;
    bool FIsWithIsolationValid = false;
    bool FIsWithoutWireNosValid = false;

private:
    // Every pair holds the current value (F) and the last valid one (L), which is shown in
    // last-valid mode when the current value is not valid.
    TLineStyle FLineStyle = ls_Solid, LLineStyle = ls_Solid;
    TFillStyle FFillStyle = fs_None, LFillStyle = fs_None;
    // Without a default here, because the constructor asks the settings for the pen; the order
    // matters, as LPenIndex is copied from FPenIndex.
    Integer FPenIndex, LPenIndex;
    Integer FPenWidth = 250, LPenWidth = 250;
    Integer FDistance = 10000, LDistance = 10000;
    bool FIsWithArrow = false;
    bool FIsWithInsulation = false;
    bool FIsWithoutWireNos = false;
};

// The line styles drawn as two parallel lines: only they have a distance, an extension and an
// open end.
bool IsBoxLineStyle(TLineStyle AStyle);

class TArc;
class TArcs;

// The properties of arcs: radius, angles, pen, width, ellipse factor, filling, alternative pen.
class TArcLink : public TObjLink {
public:
    TArcLink();

    // Touches the eight validity bits and leaves the yes/no values in bits 8 and 9 as they are.
    void SetAllValidFlags(bool ASetIt) override { SetBits(0, 7, ASetIt); }

    void GetArc(const TArc* AArc);
    void GetArcs(const TArcs* AArcs);
    void SetArc(TArc* AArc) const;
    void SetArcs(TArcs* AArcs) const;

    MRL_LINK_FLAG(RadiusValid, 0)
    MRL_LINK_FLAG(StartAngValid, 1)
    MRL_LINK_FLAG(EndAngValid, 2)
    MRL_LINK_FLAG(PenIndexValid, 3)
    MRL_LINK_FLAG(PenWidthValid, 4)
    MRL_LINK_FLAG(EllipsFactorValid, 5)
    MRL_LINK_FLAG(FillArcValid, 6)
    MRL_LINK_FLAG(UseAltPenValid, 7)
    MRL_LINK_BOOL(FillArc, 6, 8)
    MRL_LINK_BOOL(UseAltPen, 7, 9)

    Integer Radius() const { return FRadius; }
    void SetRadius(Integer Value) { Put(0, FRadius, LRadius, Value); }
    String StringRadius() const;
    void SetStringRadius(const String& Value);
    Integer StartAng() const { return FStartAng; }
    void SetStartAng(Integer Value) { Put(1, FStartAng, LStartAng, Value); }
    String StringStartAng() const;
    void SetStringStartAng(const String& Value);
    Integer EndAng() const { return FEndAng; }
    void SetEndAng(Integer Value) { Put(2, FEndAng, LEndAng, Value); }
    String StringEndAng() const;
    void SetStringEndAng(const String& Value);
    Integer PenIndex() const { return FPenIndex; }
    void SetPenIndex(Integer Value) { Put(3, FPenIndex, LPenIndex, Value); }
    Integer IntegerPenIndex() const;
    void SetIntegerPenIndex(Integer Value);
    Integer PenWidth() const { return FPenWidth; }
    void SetPenWidth(Integer Value) { Put(4, FPenWidth, LPenWidth, Value); }
    String StringPenWidth() const;
    void SetStringPenWidth(const String& Value);
    Integer EllipsFactor() const { return FEllipsFactor; }
    void SetEllipsFactor(Integer Value) { Put(5, FEllipsFactor, LEllipsFactor, Value); }
    // Shown as a scale, while EllipsFactor gives the stored signed percentage.
    String StringEllipsFactor() const;
    void SetStringEllipsFactor(const String& Value);

private:
    Integer FRadius = 10000, LRadius = 10000;
    Integer FStartAng = 0, LStartAng = 0;
    // Angles are in tenths of a degree, so the default from 0 to 3600 is a full circle.
    Integer FEndAng = 3600, LEndAng = 3600;
    Integer FPenIndex, LPenIndex;
    Integer FPenWidth = 250, LPenWidth = 250;
    Integer FEllipsFactor = 0, LEllipsFactor = 0;
};

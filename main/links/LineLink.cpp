/*
 * Collects the properties of one or many lines or arcs into a single set of values, each with a
 * validity flag, and writes the valid ones back. The gathering methods pass every element through
 * the same setters an editor would use, and the writing methods test a flag before each change, so
 * a property without a valid common value leaves the elements as they are. In between, the String
 * and Integer accessors turn the stored values into texts and list positions and back. When a
 * value is not valid, they can fall back on the last valid one, if that mode is on.
 */
#include "links/LineLink.h"

#include "foundation/Quantities.h"
#include "foundation/TextUtils.h"
#include "foundation/Units.h"
#include "links/LinkSettings.h"
#include "model/Arcs.h"
#include "model/Line.h"
#include "model/Lines.h"

bool IsBoxLineStyle(TLineStyle AStyle)
{
    // The ranges follow the order of the enumeration, both ends included. A style inserted between
    // two bounds becomes a box style without any change here.
    const int S = int(AStyle);
    return (S >= ls_SolidBox && S <= ls_RoundBox) || S == ls_SolidFDiag50 || S == ls_SolidCross50 ||
           (S >= ls_DashDotChannel && S <= ls_DashDotChannel50) ||
           (S >= ls_ZFigur && S <= ls_DashedBox);
}

// The second initializer reads FPenIndex, which works because that member is declared before
// LPenIndex.
TLineLink::TLineLink() : FPenIndex(links::DefaultPenIndex()), LPenIndex(FPenIndex) {}

void TLineLink::SetAllValidFlags(bool ASetIt)
{
    // Bits 0 to 11 hold the packed validity flags; the three flags below live in members of their
    // own and have to be set one by one.
    SetBits(0, 11, ASetIt);
    FIsWithArrowValid = ASetIt;
    FIsWithIsolationValid = ASetIt;
    FIsWithoutWireNosValid = ASetIt;
}

// Assigning is the same as a change; the change also assigns while comparing.
void TLineLink::SetLineStyle(TLineStyle Value)
{
    Put(0, FLineStyle, LLineStyle, Value);
}

void TLineLink::ChangeLineStyle(TLineStyle Value)
{
    Parsed(0, FLineStyle, LLineStyle, true, Value);
}

void TLineLink::SetPenIndex(Integer Value)
{
    Put(2, FPenIndex, LPenIndex, Value);
}

void TLineLink::ChangePenIndex(Integer Value)
{
    Parsed(2, FPenIndex, LPenIndex, true, Value);
}

void TLineLink::SetPenWidth(Integer Value)
{
    Put(3, FPenWidth, LPenWidth, Value);
}

void TLineLink::ChangePenWidth(Integer Value)
{
    Parsed(3, FPenWidth, LPenWidth, true, Value);
}

// The selector names its styles by letter, counted from A for style 0, so style 2 is looked up as
// "C". The search runs from the end, so of two equal entries the later one wins. The result is -1
// when there is no usable style or the selector does not hold it.
Integer TLineLink::IntegerLineStyle() const
{
    if (!LineStyleValid() && !LastValidMode())
        return -1;
    const TLineStyle Style = LineStyleValid() ? FLineStyle : LLineStyle;
    const String Letter(QChar(u'A' + int(Style)));
    const std::vector<String> Items = links::LineTypeItems();
    for (int I = int(Items.size()) - 1; I >= 0; --I)
        if (Items[I] == Letter)
            return I;
    return -1;
}

// Value decides no more than whether the style is valid. The style itself is read from the
// selector, which must therefore already stand on the new entry when this is called.
void TLineLink::SetIntegerLineStyle(Integer Value)
{
    SetLineStyleValid(Value >= 0);
    if (Value < 0)
        return;
    if (const std::optional<Integer> Selected = links::SelectedLineStyle())
        FLineStyle = LLineStyle = TLineStyle(*Selected);
}

// Searches from the end, so when several entries share a fill style the last position is given.
Integer TLineLink::IntegerFillStyle() const
{
    if (!FillStyleValid() && !LastValidMode())
        return -1;
    const TFillStyle Fill = FillStyleValid() ? FFillStyle : LFillStyle;
    const std::vector<Integer> Fills = links::LineStyleFills();
    for (int I = int(Fills.size()) - 1; I >= 0; --I)
        if (Fills[I] == Integer(Fill))
            return I;
    return -1;
}

void TLineLink::SetIntegerFillStyle(Integer Value)
{
    const std::vector<Integer> Fills = links::LineStyleFills();
    // An entry the table does not hold cannot be chosen.
    const bool Ok = Value >= 0 && Value < Integer(Fills.size());
    // The table is read under the same condition that guards the index: with four entries, 3 is
    // taken, while 4 and -1 go in as failed input with fs_None as a mere filler.
    Parsed(1, FFillStyle, LFillStyle, Ok, Ok ? TFillStyle(Fills[Value]) : fs_None);
}

Integer TLineLink::IntegerPenIndex() const
{
    return ShownPen(2, FPenIndex, LPenIndex);
}

void TLineLink::SetIntegerPenIndex(Integer Value)
{
    SetPenPosition(2, FPenIndex, LPenIndex, Value);
}

String TLineLink::StringPenWidth() const
{
    return ShownLength(3, FPenWidth, LPenWidth);
}

void TLineLink::SetStringPenWidth(const String& Value)
{
    ParseLengthInto(3, FPenWidth, LPenWidth, Value);
}

String TLineLink::StringDistance() const
{
    return ShownLength(4, FDistance, LDistance);
}

void TLineLink::SetStringDistance(const String& Value)
{
    ParseLengthInto(4, FDistance, LDistance, Value);
}

void TLineLink::GetLine(const TGdrLine* ALine)
{
    SetVisible(ALine->Visible());
    SetLineStyle(ALine->LineStyle());
    SetFillStyle(ALine->FillStyle());
    SetPenWidth(ALine->PenWidth());
    SetPenIndex(Integer(ALine->PenIndex()));
    SetUseAltPen(ALine->UseAltPen());
    SetFillLine(ALine->Filled());
    SetElectrical(ALine->Electrical());
    SetJumperLink(ALine->JumperLink());
    SetIsWithInsulation(ALine->WithInsulations());
    SetIsWithArrow(ALine->WithArrows());
    SetIsWithoutWireNos(ALine->WithOutWireNo());
    // Lines of other styles have no say in these three values, so a plain line among box lines
    // does not turn their common distance into a mixed one.
    if (IsBoxLineStyle(ALine->LineStyle())) {
        SetDistance(ALine->Distance());
        SetExtendLine(ALine->Extended());
        SetOpenLine(ALine->Open());
    }
    // Comes after the last setter, so that one line is taken in completely before the next is
    // gathered.
    Gathered();
}

void TLineLink::GetLines(const TLines* ALines)
{
    // Done even for an absent list, so an earlier gathering does not carry over into the next one.
    SetCompareData(false);
    if (!ALines)
        return;
    for (const TGdrLine* L : CheckedElements<TGdrLine>(*ALines, "TGdrLine"))
        GetLine(L);
}

// Writes in a fixed order: the style goes in early because the choice between box and plain line
// further down reads it back from the line. Values that are not valid are left alone on the line.
void TLineLink::SetLine(TGdrLine* ALine) const
{
    if (VisibleValid())
        ALine->SetVisible(Visible());
    if (LineStyleValid())
        ALine->SetLineStyle(FLineStyle);
    if (FillStyleValid())
        ALine->SetFillStyle(FFillStyle);
    if (PenWidthValid())
        ALine->SetPenWidth(FPenWidth);
    if (PenIndexValid())
        ALine->SetPenIndex(TColor(FPenIndex));
    if (UseAltPenValid())
        ALine->SetUseAltPen(UseAltPen());
    if (FillLineValid())
        ALine->SetFilled(FillLine());
    // Asks the line and not FLineStyle, so a selection of mixed styles is decided line by line.
    // Box lines end here and do not get the electrical, jumper, insulation, arrow and wire-number
    // properties.
    if (IsBoxLineStyle(ALine->LineStyle())) {
        if (DistanceValid())
            ALine->SetDistance(FDistance);
        if (ExtendLineValid())
            ALine->SetExtended(ExtendLine());
        if (OpenLineValid())
            ALine->SetOpen(OpenLine());
        return;
    }
    // A line that has just been given a plain style loses what belonged to the box style: a
    // distance of 10000 becomes 0 if the distance is valid. When the style is not valid the line
    // keeps its own, and nothing is cleared.
    if (LineStyleValid()) {
        if (DistanceValid())
            ALine->SetDistance(0);
        if (ExtendLineValid())
            ALine->SetExtended(false);
        if (OpenLineValid())
            ALine->SetOpen(false);
    }
    // Reference frames share the drawing properties above but take none of the wiring properties
    // below.
    if (AsRefFrame(ALine))
        return;
    if (ElectricalValid())
        ALine->SetElectrical(Electrical());
    if (JumperLinkValid())
        ALine->SetJumperLink(JumperLink());
    if (FIsWithIsolationValid)
        ALine->SetWithInsulations(FIsWithInsulation);
    if (FIsWithArrowValid)
        ALine->SetWithArrows(FIsWithArrow);
    if (FIsWithoutWireNosValid)
        ALine->SetWithOutWireNo(FIsWithoutWireNos);
}

void TLineLink::SetLines(TLines* ALines) const
{
    if (!ALines)
        return;
    std::vector<TGdrLine*> Lines = CheckedElements<TGdrLine>(*ALines, "TGdrLine");
    for (TGdrLine* L : Lines)
        SetLine(L);
}

// ---- TArcLink

TArcLink::TArcLink() : FPenIndex(links::DefaultPenIndex()), LPenIndex(FPenIndex) {}

String TArcLink::StringRadius() const
{
    return ShownLength(0, FRadius, LRadius);
}

void TArcLink::SetStringRadius(const String& Value)
{
    ParseLengthInto(0, FRadius, LRadius, Value);
}

String TArcLink::StringStartAng() const
{
    return ShownAngle(1, FStartAng, LStartAng);
}

void TArcLink::SetStringStartAng(const String& Value)
{
    ParseAngleInto(1, FStartAng, LStartAng, Value);
}

String TArcLink::StringEndAng() const
{
    return ShownAngle(2, FEndAng, LEndAng);
}

void TArcLink::SetStringEndAng(const String& Value)
{
    ParseAngleInto(2, FEndAng, LEndAng, Value);
}

Integer TArcLink::IntegerPenIndex() const
{
    return ShownPen(3, FPenIndex, LPenIndex);
}

void TArcLink::SetIntegerPenIndex(Integer Value)
{
    SetPenPosition(3, FPenIndex, LPenIndex, Value);
}

String TArcLink::StringPenWidth() const
{
    return ShownLength(4, FPenWidth, LPenWidth);
}

void TArcLink::SetStringPenWidth(const String& Value)
{
    ParseLengthInto(4, FPenWidth, LPenWidth, Value);
}

// The factor is stored as a signed percentage and shown as a scale; both directions must use the
// matching pair of conversions.
String TArcLink::StringEllipsFactor() const
{
    if (!EllipsFactorValid() && !LastValidMode())
        return {};
    return FormatFloatShort(
        SignedPercentToScale(EllipsFactorValid() ? FEllipsFactor : LEllipsFactor));
}

// Accepts a number above 0 and below 1000000, with blanks around it ignored. Zero, negative, empty
// or unreadable text is passed on as failed input, and the limits are checked before the
// conversion to an integer.
void TArcLink::SetStringEllipsFactor(const String& Value)
{
    double Factor = 0;
    const bool Ok = !IsBlank(Value) && TryTextToFloatDot(Value.trimmed(), Factor) && Factor > 0 &&
                    Factor < 1.0e6;
    Parsed(5, FEllipsFactor, LEllipsFactor, Ok, Ok ? ScaleToSignedPercent(Factor) : 0);
}

void TArcLink::GetArc(const TArc* AArc)
{
    SetRadius(AArc->Radius());
    SetStartAng(AArc->StartAng());
    SetEndAng(AArc->EndAng());
    SetPenWidth(AArc->PenWidth());
    SetPenIndex(Integer(AArc->PenIndex()));
    SetUseAltPen(AArc->IsUseAltPen());
    SetFillArc(AArc->Filled());
    SetEllipsFactor(AArc->EllipsFactor());
    Gathered();
}

// An absent list still resets the comparison, as with lines.
void TArcLink::GetArcs(const TArcs* AArcs)
{
    SetCompareData(false);
    if (!AArcs)
        return;
    for (const TArc* A : CheckedElements<TArc>(*AArcs, "TArc"))
        GetArc(A);
}

// Unlike a line, an arc has no property that depends on another, so each one is written on the
// strength of its own flag.
void TArcLink::SetArc(TArc* AArc) const
{
    if (RadiusValid())
        AArc->SetRadius(FRadius);
    if (StartAngValid())
        AArc->SetStartAng(FStartAng);
    if (EndAngValid())
        AArc->SetEndAng(FEndAng);
    if (PenWidthValid())
        AArc->SetPenWidth(FPenWidth);
    if (PenIndexValid())
        AArc->SetPenIndex(TColor(FPenIndex));
    if (UseAltPenValid())
        AArc->SetUseAltPen(UseAltPen());
    if (FillArcValid())
        AArc->SetFilled(FillArc());
    if (EllipsFactorValid())
        AArc->SetEllipsFactor(FEllipsFactor);
}

void TArcLink::SetArcs(TArcs* AArcs) const
{
    if (!AArcs)
        return;
    for (TArc* A : CheckedElements<TArc>(*AArcs, "TArc"))
        SetArc(A);
}

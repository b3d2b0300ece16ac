/*
 * Rebuilds the primitives of a source drawing as lines, arcs, texts and symbols of the host,
 * through its automation interfaces. The viewport geometry passes plain primitives to the conveyor
 * sink, which adds them to the context's current figure; attributes and block references it
 * handles itself. While a library type is the current figure, attribute definitions become its
 * pins, data fields and symbol texts, and DrawBlockFinishUp then settles the pin positions. On a
 * page, BlockReferenceDC places a symbol and makes it current, and AttributeReferenceDC afterwards
 * fills that symbol's texts. The current figure, page and symbol in the context's state therefore
 * steer nearly every step, and LastConnection ties a pin's further texts to the pin name handled
 * before them.
 */
#include "KvnGeometry.h"

#include "DrawableTraits.h"
#include "Drawables.h"
#include "FigureOffsets.h"
#include "GsDevice.h"
#include "KvnContext.h"
#include "KvnUnits.h"
#include "Testing.h"

#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "plugins/base/ToolLanguage.h"

#include "libraries/automation/abi/AllSafe.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace dxfimport {

using namespace kvn;

namespace {

// Brings an angle in tenths of a degree into 0 to 3599. The second step is needed because % keeps
// the sign of its left operand: -10 gives -10, then 3590.
int Mod3600(int A)
{
    return ((A % 3600) + 3600) % 3600;
}

} // namespace

// Folds the source alignments into the host's origins 0 to 8; what is not listed, such as 0 and 5,
// becomes 0. TextProc relies on the grouping of the results: 0 to 2 shift a block of several lines
// fully, 3 to 5 by half, 6 and up not at all.
int HostTextOrigin(int AAlignment)
{
    switch (AAlignment) {
    case 1:
    case 13:
        return 1;
    case 2:
    case 14:
        return 2;
    case 4:
    case 10:
        return 4;
    case 6:
        return 6;
    case 7:
        return 7;
    case 8:
        return 8;
    case 9:
        return 3;
    case 11:
        return 5;
    default:
        return 0;
    }
}

// Turns a width limit into the host's field width, capped at 255. A limit of 50 with font width 25
// gives 50000 / 250 = 200. A zero font width falls back to the height and then to 1, so the
// division cannot meet a zero.
int TextFieldWidth(double AMaxWidth, int AFontWidth, int AFontHeight)
{
    int C = AFontWidth * 10;
    if (C == 0)
        C = AFontHeight;
    if (C == 0)
        C = 1;
    // A width that cannot be converted to 32 bits counts as wider than the field can say, so it
    // gets the cap as well.
    try {
        return std::min(255, NearestInt32(AMaxWidth * 1000) / C);
    } catch (const Exception&) {
        return 255;
    }
}

// ---- sink -------------------------------------------------------------------------------------

TOdGiKvnConveyorGeometry::TOdGiKvnConveyorGeometry(TGiContext* AContext, void* AOwner)
    : FDrawContext(AContext), FOwner(AOwner)
{}

KvnPtr<IKvnFigure> TOdGiKvnConveyorGeometry::Figure() const
{
    return FDrawContext->KvnState().CurrentFigure();
}

// False also when there is no current figure, so callers need no check of their own.
bool TOdGiKvnConveyorGeometry::FigureIsLibType() const
{
    const auto& F = Figure();
    return F && F.Query<IKvnLibType>();
}

String TOdGiKvnConveyorGeometry::CurrentInfo() const
{
    return CurrentDrawable ? EntityInfoString(*CurrentDrawable) : String();
}

const QStringList& TOdGiKvnConveyorGeometry::HostFonts()
{
    // The list is fetched from the host once and kept. It is set to an empty list first, so a
    // drawing without an application object is not asked again for each text.
    if (!FHostFonts) {
        FHostFonts = QStringList();
        const auto App = safe::IKvnDrawing(FDrawContext->KvnDrawing()).Get_Application();
        if (App)
            FHostFonts = safe::IKvnApplication(App).Get_AvailableFonts().toStringList();
    }
    return *FHostFonts;
}

int TOdGiKvnConveyorGeometry::DroppedCount(TDroppedGeometry ACause) const
{
    // Looked up with find, because the method is const and a cause that never occurred has no
    // entry; it counts as 0.
    const auto It = FDropped.find(ACause);
    return It == FDropped.end() ? 0 : It->second;
}

bool StrokeFontDraws(char32_t AChar)
{
    // Accepts Latin up to U+024F, the Greek block and the ohm sign. TextProc passes single UTF-16
    // units, so a character outside the basic plane arrives as surrogates from 0xD800 up and
    // counts as not drawn.
    return AChar < 0x250 || (AChar >= 0x370 && AChar < 0x400) || AChar == 0x2126;
}

void TOdGiKvnConveyorGeometry::ReportDroppedGeometry()
{
    // The cause itself is the index, so the order has to follow TDroppedGeometry and a new cause
    // needs its text here at the same position.
    static const char* const Texts[] = {
        "%d line(s) cut or left out at the coordinate limits",
        "%d ellipse(s) left out for an ellipse factor the program does not allow",
        "%d text(s) left out for abnormal sizes",
        "%d arc(s) left out without radius or sweep (below a tenth of a degree)",
        "%d text(s) hold characters the stroke font lacks and show them as boxes: map their "
        "text style to a system font"};
    for (const auto& [Cause, Count] : FDropped)
        if (Count > 0)
            FDrawContext->WarningMsgFmt(QLatin1String(Texts[Cause]), {TVarRec(Count)}, wkUndefined);
    // Starts a new count, so a second report does not repeat these. DroppedCount answers 0 from
    // here on, so read the counts before reporting.
    FDropped.clear();
}

// Adds one host line and then its points one by one. The attributes and line style are set before
// the points, so a line cut short by a bad coordinate still looks as it should.
void TOdGiKvnConveyorGeometry::PolylineProc(const TOdPoint3DArray& AVerts, double AWidth,
                                            int AFillType)
{
    if (AVerts.empty())
        return;
    const auto Line = safe::IKvnLines(safe::IKvnFigure(Figure()).Get_Lines()).Add();
    const safe::IKvnLine L(Line);
    FDrawContext->DrawableTraits().KvnObjectTraits().ApplyAttributes(Line,
                                                                     FDrawContext->KvnDrawing());
    // A running tally: a lump for the set-up of the line here, then one for each point added
    // below.
    FHostCalls += 8;
    // Inside a library type the line keeps whatever electrical state the host gave it; elsewhere
    // the mapping decides.
    if (!FigureIsLibType())
        L.Set_Electrical(FDrawContext->Mapping()->MapFileData()->ElectricalLines);
    if (AFillType == FillTypeFilled)
        L.Set_Filled(true);
    // The state is read back from the line because, in a library type, it was not set above. An
    // electrical line takes no width.
    if (AWidth != 0 && !L.Get_Electrical()) {
        L.Set_LineStyle(14);
        // The width goes into the line's distance in thousandths, cut and not rounded: 2.5 becomes
        // 2500.
        L.Set_Distance(int32_t(std::trunc(AWidth * 1000)));
    }
    for (std::size_t I = 0; I < AVerts.size(); ++I) {
        try {
            const TKvnPoint3DEx P = TKvnUnits::ConvertPoint3D(AVerts[I]);
            L.AddPoint(P.X, P.Y, P.Z);
            ++FHostCalls;
        } catch (const Exception& E) {
            // When the first point fails the line has no points at all and is removed again. When
            // a later one fails, the points so far remain and the rest is left out. Either way the
            // line counts once as dropped, whatever the log level.
            if (I == 0)
                L.Delete();
            Drop(dgCoordinateLimits);
            if (LogLevel() >= 1)
                FDrawContext->WarningMsg(E.Message() + u' ' + CurrentInfo(), {}, wkInternalError);
            break;
        }
    }
}

// The fit points become the points of one line marked as curved, which leaves the curve between
// them to the host. Unlike a polyline it is set as not electrical, whatever the mapping says.
void TOdGiKvnConveyorGeometry::SplineProc(const TOdPoint3DArray& AFitPoints, int AFillType)
{
    const auto Line = safe::IKvnLines(safe::IKvnFigure(Figure()).Get_Lines()).Add();
    const safe::IKvnLine L(Line);
    FDrawContext->DrawableTraits().KvnObjectTraits().ApplyAttributes(Line,
                                                                     FDrawContext->KvnDrawing());
    L.Set_Electrical(false);
    if (AFillType == FillTypeFilled)
        L.Set_Filled(true);
    L.Set_CurvedLine(true);
    for (const TOdPoint3D& P : AFitPoints) {
        const TKvnPoint3DEx K = TKvnUnits::ConvertPoint3D(P);
        L.AddPoint(K.X, K.Y, K.Z);
    }
}

// Adds an arc, or a full circle, which the host takes as start and end both 0. Angles arrive in
// radians and are compared in tenths of a degree, so the rounding cases are settled before
// anything is added to the figure.
void TOdGiKvnConveyorGeometry::CircleProc(const TOdPoint3D& ACenter, double ARadius,
                                          double AStartAng, double AEndAng,
                                          const TOdVector3D& ANormal, const TOdVector3D&)
{
    const TKvnPoint3DEx C = TKvnUnits::ConvertPoint3D(ACenter);
    const int32_t R = TKvnUnits::ConvertRadius(ARadius);
    int S = TKvnUnits::ConvertAngle(AStartAng), E = TKvnUnits::ConvertAngle(AEndAng);
    if (ANormal.Z < 0) {
        // Seen from below: mirrored about the Y axis.
        const int S0 = S;
        // Mirroring about Y turns an angle a into 1800 - a, and the extra 3600 keeps the result
        // positive. The ends change places because the direction of travel reverses: 0 to 900
        // becomes 4500 to 5400, which is 90 to 180 degrees.
        S = 5400 - Mod3600(E);
        E = 5400 - Mod3600(S0);
    }
    // Both ends at 0 pass by this test, since that pair already means a full circle.
    if (S != 0 && S == E) {
        // An arc all but closed rounds to equal ends: it is drawn as the circle it shows. One
        // that sweeps less than the host's tenth of a degree has nothing to draw.
        const double Sweep =
            std::remainder(AEndAng - AStartAng - std::numbers::pi, 2 * std::numbers::pi) +
            std::numbers::pi;
        // The remainder lies between -pi and pi, so adding pi brings the sweep into 0 to 2 pi. A
        // sweep of 0.02 degrees stays near 0 and one of 359.98 degrees near 2 pi, so half a turn
        // tells the two kinds apart even though their rounded ends are equal.
        if (Sweep < std::numbers::pi) {
            Drop(dgDegenerateArc);
            return;
        }
        S = E = 0;
    }
    // A small but positive radius can round to 0 in host units, so the converted value is tested
    // and not ARadius.
    if (R == 0) {
        Drop(dgDegenerateArc);
        return;
    }
    const auto Arc =
        safe::IKvnArcs(safe::IKvnFigure(Figure()).Get_Arcs()).AddXYZ(C.X, C.Y, C.Z, R, S, E);
    FDrawContext->DrawableTraits().KvnObjectTraits().ApplyAttributes(Arc,
                                                                     FDrawContext->KvnDrawing());
    FHostCalls += 6;
}

// The host describes an ellipse by one radius, a factor for the other axis and a rotation. The arc
// is therefore added as a circular one and then stretched and turned.
void TOdGiKvnConveyorGeometry::EllipseProc(const TOdPoint3D& ACenter, const TOdVector3D& ANormal,
                                           const TOdVector3D& AMinorAxis,
                                           const TOdVector3D& AMajorAxis, double ARadiusRatio,
                                           double AStartAngle, double AEndAngle)
{
    const TKvnPoint3DEx C = TKvnUnits::ConvertPoint3D(ACenter);
    // The axis nearer the X direction becomes the radius.
    const bool MinorIsRadius = std::fabs(AMinorAxis.X) >= std::fabs(AMajorAxis.X);
    // The factor is the other axis divided by the chosen radius, taking the ratio as minor to
    // major. With a minor axis of 5 along X and a major axis of 10 along Y the ratio is 0.5, the
    // radius 5 and the factor 1 / 0.5 = 2.
    const double Radius = VectorLength(MinorIsRadius ? AMinorAxis : AMajorAxis);
    const double Factor = MinorIsRadius ? 1 / ARadiusRatio : ARadiusRatio;
    if (AMinorAxis.Z != AMajorAxis.Z)
        FDrawContext->WarningMsg(QStringLiteral("Arcs rotated around X or Y axis is not supported"),
                                 {}, wkUndefined);
    // A positive factor has to be above 100 / 32767, about 0.00305, and no factor may exceed 300.
    // The condition is written as a negation so that NaN, for which each comparison is false, is
    // discarded too, as is the infinity from a ratio of 0.
    if (!(Factor <= 300 && (Factor <= 0 || 100 / Factor < 32767))) {
        Drop(dgEllipseFactor);
        if (LogLevel() >= 1)
            FDrawContext->WarningMsgFmt(
                QStringLiteral("EllipseFactor of ellipse %s is not allowed. Ellipse discarded"),
                {TVarRec(CurrentInfo())}, wkUndefined);
        return;
    }
    int S = TKvnUnits::ConvertAngle(AStartAngle), E = TKvnUnits::ConvertAngle(AEndAngle);
    // Here the sign of the angle turns, unlike the mirroring about Y in CircleProc. The ends swap
    // again: 0 to 900 becomes 2700 to 3600.
    if (ANormal.Z < 0) {
        const int S0 = S;
        S = 3600 - Mod3600(E);
        E = 3600 - Mod3600(S0);
    }
    const int32_t Rotation = AMajorAxis.X == 0 && AMajorAxis.Y == 0
                                 ? 0
                                 : TKvnUnits::ConvertAngle(std::atan2(AMajorAxis.Y, AMajorAxis.X));
    if (S == E)
        E = S + 1;
    const auto Arc = safe::IKvnArcs(safe::IKvnFigure(Figure()).Get_Arcs())
                         .AddXYZ(C.X, C.Y, C.Z, TKvnUnits::ConvertRadius(Radius), S, E);
    const safe::IKvnArc A(Arc);
    A.Set_EllipseFactor(Factor);
    // The turn is about the arc's own centre, so the position given to AddXYZ stays valid.
    if (Rotation != 0)
        A.Rotate(Rotation, C.ToKvn());
    FDrawContext->DrawableTraits().KvnObjectTraits().ApplyAttributes(Arc,
                                                                     FDrawContext->KvnDrawing());
    FHostCalls += 8;
}

// The host gets a point as a tiny full circle: radius 10 in host units, with both angles 0.
void TOdGiKvnConveyorGeometry::PointProc(const TOdPoint3D& APosition, const TOdVector3D&, double)
{
    const TKvnPoint3DEx P = TKvnUnits::ConvertPoint3D(APosition);
    const auto Arc =
        safe::IKvnArcs(safe::IKvnFigure(Figure()).Get_Arcs()).AddXYZ(P.X, P.Y, P.Z, 10, 0, 0);
    FDrawContext->DrawableTraits().KvnObjectTraits().ApplyAttributes(Arc,
                                                                     FDrawContext->KvnDrawing());
    FHostCalls += 6;
}

// Adds an empty text to the current figure, styles it, and sets the words last. The style has to
// come first, because the field width, the stroke font test and the shift for several lines all
// depend on the font that ApplyTextStyle chooses.
void TOdGiKvnConveyorGeometry::TextProc(const TOdPoint3D& APosition, const TOdPoint3D& AAlignPoint,
                                        const String& AMsg, const TOdGiTextStyle& ATextStyle,
                                        bool ARaw, double AOblique, double AMaxWidth,
                                        double AHeight, double ARotation,
                                        const TOdVector3D& ANormal)
{
    if (AMsg.isEmpty())
        return;
    // An invisible text (a hidden attribute: an article, a pin number) has its size all the
    // same: it comes in hidden, as the traits say, and is not lost.
    if (ATextStyle.XScale == 0) {
        Drop(dgTextSize);
        if (LogLevel() >= 1)
            FDrawContext->WarningMsg(
                QStringLiteral("Text(s) are ignored, because of abnormal sizes"), {}, wkUndefined);
        return;
    }
    String Msg = AMsg;
    // The mapping replaces the text in place, so it works on a copy. It runs before the formatting
    // codes are parsed and so sees them too.
    FDrawContext->Mapping()->TextMapping(Msg);
    // Alignments 0 and 5 are anchored at the insertion position, the others at the alignment
    // point. AttributeDC and AttributeReferenceDC follow the same rule.
    const int A = ATextStyle.Alignment;
    const TKvnPoint3DEx Anchor =
        TKvnUnits::ConvertPoint3D(A != 0 && A != 5 ? AAlignPoint : APosition);
    const safe::IKvnTexts Texts(safe::IKvnFigure(Figure()).Get_Texts());
    const auto Text = Texts.AddXYZ(Anchor.X, Anchor.Y, Anchor.Z, {});
    TMTextFormatting Formatting;
    Formatting.UseRawText = ARaw;
    if (!ARaw) {
        String Plain;
        // Splits the inline codes from the words: the codes go to ApplyTextStyle as overrides and
        // the plain words become the text. Raw text skips this, so its codes are shown as they are
        // written.
        ParseMTextFormatting(Msg, Formatting, Plain);
        Msg = Plain;
    }
    if (!ApplyTextStyle(Text, ANormal, Formatting, ATextStyle, AOblique, AHeight, ARotation)) {
        // The text was already added, so a failed style has to take it out again. It is found as
        // the last one, which holds as long as nothing adds another text to the figure between
        // AddXYZ and this line.
        Texts.Delete(Texts.Get_Count() - 1);
        Drop(dgTextSize);
        const String Name = CurrentDrawable ? CurrentDrawable->ClassName() : String();
        FDrawContext->WarningMsg(Format(TlGetLanguageText(40012), {TVarRec(Name)}) +
                                     QStringLiteral(" (\"") + Msg + QStringLiteral("\")"),
                                 {}, wkUndefined);
        return;
    }
    const safe::IKvnText T(Text);
    // A width limit of 0 means no limit. The font size is read back from the text, since the field
    // width depends on the size the style has just set.
    if (AMaxWidth != 0) {
        const safe::IKvnTextFont F(T.Get_Font());
        T.Set_FieldWidth(TextFieldWidth(AMaxWidth, F.Get_Width(), F.Get_Height()));
        T.Set_WrapText(true);
    }
    T.Set_Text(Msg);
    // FStrokeFont was set by the ApplyTextStyle call above and describes this text. The text stays
    // in the drawing; the count only feeds the final report.
    if (FStrokeFont &&
        !std::all_of(Msg.begin(), Msg.end(), [](QChar C) { return StrokeFontDraws(C.unicode()); }))
        Drop(dgStrokeGlyphs);
    // Each ^ in the text stands for a line break, so one of them makes two lines.
    const int Lines = 1 + int(Msg.count(u'^'));
    if (Lines > 1) {
        const int H = safe::IKvnTextFont(T.Get_Font()).Get_Height();
        const int O = T.Get_Alignment();
        // Raised so the first line stays where the source put it.
        double Shift = (Lines - 1) * H * 100 * 1.5;
        // With 3 lines of height 25 the full shift is 2 * 25 * 100 * 1.5 = 7500. Origins 3 to 5
        // take half of it, 3750, and those from 6 up take none.
        if (O >= 3 && O <= 5)
            Shift /= 2;
        else if (O > 5)
            Shift = 0;
        if (Shift != 0)
            T.Set_Position({Anchor.X, NearestInt32(Anchor.Y + Shift), Anchor.Z});
    }
    FDrawContext->DrawableTraits().KvnObjectTraits().ApplyAttributes(Text,
                                                                     FDrawContext->KvnDrawing());
    FHostCalls += 16;
}

// Works out face, size and emphasis from the style and the inline overrides, and writes them to
// the text. False means that no usable size came out. The font name may be set by then, so the
// caller must not take the text for untouched. As a side effect it records in FStrokeFont whether
// this text uses the stroke font.
bool TOdGiKvnConveyorGeometry::ApplyTextStyle(const KvnPtr<IKvnText>& AText, const TOdVector3D&,
                                              const TMTextFormatting& AFormatting,
                                              const TOdGiTextStyle& ATextStyle, double AOblique,
                                              double AHeight, double ARotation)
{
    // A height of 0 means that the text has none of its own and takes that of its style.
    double Height = AHeight != 0 ? AHeight : ATextStyle.Height;
    double XScale = ATextStyle.XScale;
    String Face = ATextStyle.Font.Typeface;
    bool Bold = ATextStyle.Font.Bold, Italic = ATextStyle.Font.Italic;
    // The width and height codes are factors on the style's values, while face, bold and italic
    // replace them. A style scale of 0.8 with a width code of 1.5 gives 1.2.
    if (!AFormatting.UseRawText) {
        if (AFormatting.Uses(mtuWidthFactor))
            XScale *= AFormatting.TextWidthFactor;
        if (AFormatting.Uses(mtuHeightFactor))
            Height *= AFormatting.TextHeightFactor;
        if (AFormatting.Uses(mtuFont))
            Face = AFormatting.Font;
        if (AFormatting.Uses(mtuBold))
            Bold = AFormatting.Bold;
        if (AFormatting.Uses(mtuItalic))
            Italic = AFormatting.Italic;
    }
    const safe::IKvnText T(AText);
    const safe::IKvnTextFont Font(T.Get_Font());
    TAcadMappingImport& Mapping = *FDrawContext->Mapping();
    const String FontName = Mapping.GetFontName(Face, HostFonts());
    FStrokeFont = FontName.compare(StrokeFontName, Qt::CaseInsensitive) == 0;
    Font.Set_Name(FontName);
    // The size is looked up by the source face, not by the host font name it was mapped to.
    const TPointDouble Size = Mapping.GetTextSize(Face, XScale, Height);
    if (Size.X <= 0 || Size.Y <= 0)
        return false;
    // Tested a second time after the conversion, because a small positive size can still round to
    // 0 in host units.
    const TKvnPoint3DEx K = TKvnUnits::ConvertTextSize(Size.X, Size.Y);
    if (K.X <= 0 || K.Y <= 0)
        return false;
    Font.Set_Width(K.X);
    Font.Set_Height(K.Y);
    Font.Set_Bold(Bold);
    // An obliqued text becomes italic.
    Font.Set_Italic(Italic || AOblique > 0);
    T.Set_Alignment(HostTextOrigin(ATextStyle.Alignment));
    T.Set_Direction(TKvnUnits::ConvertTextAngle(ARotation));
    return true;
}

// An attribute's value is taken as raw text, so the style and the arguments alone decide its look
// and no inline codes are applied.
bool TOdGiKvnConveyorGeometry::ApplyAttributeTextStyle(const KvnPtr<IKvnText>& AText,
                                                       const TOdVector3D& ANormal,
                                                       const TOdGiTextStyle& ATextStyle,
                                                       double AOblique, double AHeight,
                                                       double ARotation)
{
    TMTextFormatting Raw;
    Raw.UseRawText = true;
    return ApplyTextStyle(AText, ANormal, Raw, ATextStyle, AOblique, AHeight, ARotation);
}

// ---- viewport geometry ------------------------------------------------------------------------

TKvnGiViewportGeometry::TKvnGiViewportGeometry(TOdGiConveyorGeometry* AConveyorGeometry,
                                               TGiContext* AContext)
    : TOdGiViewportGeometry(AConveyorGeometry), FContext(AContext)
{
    // The context points at the geometry created last, which lets other code reach it. The pointer
    // does not own it.
    FContext->CurrentViewportGeometry = this;
}

TKvnGiViewportGeometry::~TKvnGiViewportGeometry()
{
    // Another geometry may have registered itself in the meantime; its entry must not be cleared
    // by the end of this one.
    if (FContext->CurrentViewportGeometry == this)
        FContext->CurrentViewportGeometry = nullptr;
}

void TKvnGiViewportGeometry::PolygonDC(const TOdPoint3DArray& AVerts, double AWidth)
{
    ConveyorGeometry()->PolylineProc(AVerts, AWidth, CurrentFillType());
}

void TKvnGiViewportGeometry::CircleDC(const TOdPoint3D& ACenter, double ARadius, double AStartAng,
                                      double AEndAng, const TOdVector3D& ANormal,
                                      const TOdVector3D& AExtrusion)
{
    ConveyorGeometry()->CircleProc(ACenter, ARadius, AStartAng, AEndAng, ANormal, AExtrusion);
}

void TKvnGiViewportGeometry::EllipseDC(const TOdPoint3D& ACenter, const TOdVector3D& ANormal,
                                       const TOdVector3D& AMinorAxis, const TOdVector3D& AMajorAxis,
                                       double ARadiusRatio, double AStartAngle, double AEndAngle)
{
    ConveyorGeometry()->EllipseProc(ACenter, ANormal, AMinorAxis, AMajorAxis, ARadiusRatio,
                                    AStartAngle, AEndAngle);
}

void TKvnGiViewportGeometry::PointDC(const TOdPoint3D& APosition, const TOdVector3D& ANormal,
                                     double AThickness)
{
    ConveyorGeometry()->PointProc(APosition, ANormal, AThickness);
}

// Inside a library type, a text that looks like a PLC address is treated as the attribute
// BlockFreeText1 if the mapping gives that tag a type. Other texts go on to the base class.
void TKvnGiViewportGeometry::TextDC(const TOdPoint3D& APosition, const TOdPoint3D& AAlignmentPoint,
                                    const TOdVector3D& ANormal, double ARotation, double AHeight,
                                    double AMaxWidth, double AOblique, bool ARaw,
                                    const String& AMsg)
{
    const auto& Figure = FContext->KvnState().CurrentFigure();
    if (Figure && Figure.Query<IKvnLibType>()) {
        const TMappedTextType Kind =
            FContext->Mapping()->GetTextType(QStringLiteral("BlockFreeText1"));
        // Matches DI or DO in either case, a blank, one character, a dot and one character: "DI
        // 0.1" fits, "DO 12.3" does not. It is static, so the pattern is compiled once.
        static const QRegularExpression Mask(QStringLiteral("^D[IO] .\\..$"),
                                             QRegularExpression::CaseInsensitiveOption);
        if (Kind.KvnTextType != 0 && Mask.match(AMsg).hasMatch()) {
            const int T = Kind.KvnTextType;
            // Types 8 to 10 are texts of a pin and need LastConnection. When there is none, an
            // empty attribute under the reserved tag goes first; if the mapping makes that tag a
            // pin name, it leaves the pin they attach to.
            if ((T == 8 || T == 9 || T == 10) && !LastConnection)
                AttributeDC(APosition, AAlignmentPoint, ANormal, ARotation, AHeight, AOblique, {},
                            QStringLiteral("§§§TagNameAlwaysPinName§§§"));
            AttributeDC(APosition, AAlignmentPoint, ANormal, ARotation, AHeight, AOblique, AMsg,
                        QStringLiteral("BlockFreeText1"));
            return;
        }
    }
    TOdGiViewportGeometry::TextDC(APosition, AAlignmentPoint, ANormal, ARotation, AHeight,
                                  AMaxWidth, AOblique, ARaw, AMsg);
}

namespace {

// The reserved tag for a pin that is made just to carry other texts. CreateAttributeDefinitionText
// leaves its name empty instead of showing the tag there.
const String AlwaysPinNameTag = QStringLiteral("§§§TagNameAlwaysPinName§§§");

// The symbol text of host types 3 to 6.
KvnPtr<IKvnText> SymbolTextOfType(const KvnPtr<IKvnSymbolTexts>& ATexts, int AType)
{
    const safe::IKvnSymbolTexts T(ATexts);
    // The name text comes through its own accessor and interface and has to be asked for the
    // general one; it is tested first because a symbol may have none.
    if (AType == 3) {
        const KvnPtr<IKvnNameText> Name = T.Get_NameText();
        return Name ? Name.Query<IKvnText>() : KvnPtr<IKvnText>();
    }
    return T.ItemByType(AType);
}

// The pin's name (7), function (8), label (9) or description (10) text.
KvnPtr<IKvnText> ConnectionTextOfType(const KvnPtr<IKvnConnection>& AConnection, int AType)
{
    const safe::IKvnConnectionTexts T(safe::IKvnConnection(AConnection).Get_Texts());
    switch (AType) {
    case 7:
        return T.Get_PinNameText();
    case 8:
        return T.Get_PinFunctionText();
    case 9:
        return T.Get_PinLabelText();
    case 10:
        return T.Get_PinDescriptionText();
    // Callers pass 7 or have checked the range first, so any other number is a mistake in the
    // calling code and not in the drawing.
    default:
        throw EImportDWGError(QStringLiteral("Not a connection text"));
    }
}

TKvnPoint3DEx PositionOf(const KvnPtr<IKvnConnection>& AConnection)
{
    return TKvnPoint3DEx::FromKvn(safe::IKvnConnection(AConnection).Get_Position());
}

// The index of the name in a data-name array (folding case); a missing name is appended and the
// array written back.
int DataNameIndex(const QVariant& ANames, const String& AName,
                  const std::function<void(const QVariant&)>& AWrite)
{
    // An empty variant gives an empty list, so the first name gets index 0. With the names A and
    // B, "b" gives 1 and "C" is appended and gives 2. The array goes back to the host only when it
    // has grown.
    QVariantList Names = ANames.toList();
    for (int I = 0; I < Names.size(); ++I)
        if (Names[I].toString().compare(AName, Qt::CaseInsensitive) == 0)
            return I;
    Names << AName;
    AWrite(Names);
    return int(Names.size()) - 1;
}

} // namespace

// Gives the number LinkData expects for a data field of this kind, and 0 for kinds without one.
// Higher level and location share 35.
int DataNumberOfExtraTextType(TExtraTextType AExtra)
{
    switch (AExtra) {
    case et_UserName:
        return 1;
    case et_PrintDate:
        return 2;
    case et_ProjectDataField:
        return 10;
    case et_Filename:
        return 12;
    case et_PageDataField:
        return 20;
    case et_PageNumber:
        return 22;
    case et_PageTitle:
        return 23;
    case et_PrintScale:
        return 26;
    case et_FirstUsedPage:
        return 28;
    case et_LastUsedPage:
        return 29;
    case et_NextUsedPage:
        return 30;
    case et_PreviousUsedPage:
        return 31;
    case et_PageNumberOf:
        return 32;
    case et_HigherLevel:
    case et_Location:
        return 35;
    default:
        return 0;
    }
}

// Besides the text shown in the field, the value is kept where its kind belongs: with the page,
// the project, the symbol or a title. Kinds without such a place are ignored, and so are page and
// symbol kinds when no page or symbol is current.
void StoreDataFieldValue(TExtraTextType AExtra, const String& ATag, const String& AValue,
                         TGiContext& AContext)
{
    const safe::IKvnDrawing Drawing(AContext.KvnDrawing());
    const KvnPtr<IKvnPage>& Page = AContext.KvnState().CurrentPage();
    switch (AExtra) {
    case et_PageDataField: {
        if (!Page)
            return;
        const int I = DataNameIndex(Drawing.Get_LocalAskData(), ATag,
                                    [&](const QVariant& V) { Drawing.Set_LocalAskData(V); });
        const safe::IKvnPage P(Page);
        // The count is read after DataNameIndex, which may just have added the name to the array.
        // A page that still has no slot for the index gets a warning instead of a write out of
        // range.
        if (I < P.Get_LocalUserDataCount())
            P.Set_LocalUserData(I, AValue);
        else if (AContext.OnWarning)
            AContext.OnWarning(QStringLiteral("OLE: Page data error"));
        return;
    }
    case et_ProjectDataField: {
        const int I = DataNameIndex(Drawing.Get_ProjectAskData(), ATag,
                                    [&](const QVariant& V) { Drawing.Set_ProjectAskData(V); });
        Drawing.Set_ProjectUserData(I, AValue);
        return;
    }
    case et_SymbolDataField: {
        const KvnPtr<IKvnSymbol>& Symbol = AContext.KvnState().CurrentSymbol();
        if (!Symbol)
            return;
        const int I = DataNameIndex(Drawing.Get_SymbolAskData(), ATag,
                                    [&](const QVariant& V) { Drawing.Set_SymbolAskData(V); });
        // The data field text can be set through the newer symbol interface alone; a symbol
        // without it is left as it is.
        if (const KvnPtr<IKvnSymbol2> S = Symbol.Query<IKvnSymbol2>())
            safe::IKvnSymbol2(S).Set_DatafieldText(I, AValue);
        return;
    }
    case et_HigherLevel:
    case et_Location:
        // An empty value must not wipe a designation that the page already has.
        if (AValue.isEmpty() || !Page)
            return;
        if (AExtra == et_HigherLevel)
            safe::IKvnPage(Page).Set_FunctionRefID(AValue);
        else
            safe::IKvnPage(Page).Set_LocationRefID(AValue);
        // Tells the later stages that the page now has a designation to pass on.
        AContext.DoInheritPageReferenceDesignations = true;
        return;
    case et_ProjectTitle:
        Drawing.Set_Title(AValue);
        return;
    case et_PageTitle:
        if (Page)
            safe::IKvnFigure(Page.Query<IKvnFigure>()).Set_Title(AValue);
        return;
    default:
        return;
    }
}

// Gives the pin with the smallest sum of X and Y distance, or null when none is near enough. The
// sum must be below twice the limit: with a limit of 500, a pin 600 across and 300 up (900) is
// found, one 600 across and 400 up (1000) is not. Z is ignored, and the first of two equally near
// pins wins.
KvnPtr<IKvnConnection> FindNearestConnection(const KvnPtr<IKvnSymbol>& ASymbol,
                                             const TKvnPoint3DEx& APoint, int ALimit)
{
    const safe::IKvnConnections C(safe::IKvnSymbol(ASymbol).Get_Connections());
    KvnPtr<IKvnConnection> Best;
    int64_t BestDistance = 2 * int64_t(ALimit);
    for (int I = 0; I < C.Get_Count(); ++I) {
        const KvnPtr<IKvnConnection> Item = C.Get_Item(I);
        const TKvnPoint3DEx P = PositionOf(Item);
        // Widened to 64 bits before subtracting, since the difference of two 32-bit coordinates
        // may not fit in 32.
        const int64_t D = std::abs(int64_t(P.X) - APoint.X) + std::abs(int64_t(P.Y) - APoint.Y);
        if (D < BestDistance) {
            BestDistance = D;
            Best = Item;
        }
    }
    return Best;
}

// Draws an attribute definition. Tags the mapping deletes give nothing. Outside a library type the
// definition is an ordinary text; inside one it becomes a text the type owns, and its origin is
// recorded so that references to the block can find the same place later.
void TKvnGiViewportGeometry::AttributeDC(const TOdPoint3D& APosition,
                                         const TOdPoint3D& AAlignmentPoint,
                                         const TOdVector3D& ANormal, double ARotation,
                                         double AHeight, double AOblique, const String& AMsg,
                                         const String& ATagString)
{
    String Value;
    if (!MappedAttributeValue(ATagString, AMsg, Value))
        return;
    const KvnPtr<IKvnFigure>& Figure = FContext->KvnState().CurrentFigure();
    const KvnPtr<IKvnLibType> LibType = Figure ? Figure.Query<IKvnLibType>() : nullptr;
    if (!LibType) {
        // Without a block reference there is no value to show, so the definition shows its tag.
        TextDC(APosition, AAlignmentPoint, ANormal, ARotation, AHeight, 0, AOblique, true,
               FCurrentBlockReference ? Value : ATagString);
        return;
    }
    const int Alignment = CurrentTextStyle().Alignment;
    TKvnPoint3DEx Anchor;
    // A position beyond the host's coordinates costs this one attribute and not the whole import.
    try {
        Anchor = TKvnUnits::ConvertPoint3D(Alignment == 0 || Alignment == 5 ? APosition
                                                                            : AAlignmentPoint);
    } catch (const Exception& E) {
        if (LogLevel() >= 1) {
            const auto* Sink = ConveyorGeometry();
            const String Info =
                Sink && Sink->CurrentDrawable ? EntityInfoString(*Sink->CurrentDrawable) : String();
            FContext->WarningMsg(E.Message() + u' ' + Info, {}, wkInternalError);
        }
        return;
    }
    // Filled in by CreateAttributeDefinitionText; the record below gets its own clone, so this one
    // can end with the method.
    auto Origin = std::make_unique<TKvnTextOrigin>();
    const KvnPtr<IKvnText> Text =
        CreateAttributeDefinitionText(LibType, *Origin, Anchor, Value, ATagString);
    if (Text) {
        const String BlockName = FCurrentBlockReference ? FCurrentBlockReference->BlockName()
                                                        : FCurrentExplodedBlockReferenceName;
        // CreateAttributeDefinitionText may have changed Value, as it does for pin names, so the
        // record holds the text as it was stored. FindSymbolText and SetBlockFreeText read these
        // records.
        FContext->LoadedAttribsOnCurrentBlock().Add(ATagString, BlockName, Value, Origin->Clone());
        // The style can be applied by the host sink alone, so the conveyor is asked for its type;
        // with another sink the text keeps the host's font.
        if (auto* Sink = dynamic_cast<TOdGiKvnConveyorGeometry*>(ConveyorGeometry()))
            Sink->ApplyAttributeTextStyle(Text, ANormal, CurrentTextStyle(), AOblique, AHeight,
                                          ARotation);
        FContext->DrawableTraits().KvnObjectTraits().ApplyAttributes(Text, FContext->KvnDrawing());
    } else if (AlwaysDrawAttDefs) {
        // The plain text path: a PLC-address value must not come back here.
        TOdGiViewportGeometry::TextDC(APosition, AAlignmentPoint, ANormal, ARotation, AHeight, 0,
                                      AOblique, true, Value);
    }
}

TMappedTextType TKvnGiViewportGeometry::AttributeTextType(const String& ATag) const
{
    const TAcadMappingImport& Mapping = *FContext->Mapping();
    TMappedTextType Kind = Mapping.GetTextType(ATag);
    // A tag unknown to the mapping becomes a data field (type 2) when the map file asks for that.
    // A tag that has just an extra type is known, and stays as it is.
    if (Kind.KvnTextType == 0 && Kind.ExtraTextType == et_None &&
        Mapping.MapFileData()->UnmappedAttributesAsDataFields)
        Kind.KvnTextType = 2;
    return Kind;
}

bool TKvnGiViewportGeometry::MappedAttributeValue(const String& ATag, const String& AMsg,
                                                  String& AValue) const
{
    const TAcadMappingImport& Mapping = *FContext->Mapping();
    // On false AValue is left untouched and the caller has to drop the attribute.
    if (Mapping.MapFileData()->GetDoDeleteAttText(ATag))
        return false;
    AValue = AMsg;
    Mapping.TextMapping(AValue);
    return true;
}

// Finds or makes the text of the library type that the tag's type stands for, then writes value
// and position to it. Null means that the type offers no such text, and the caller decides whether
// to draw a plain one. AOrigin tells which text it was, with the pin's index for connection texts
// and -1 for the others.
KvnPtr<IKvnText> TKvnGiViewportGeometry::CreateAttributeDefinitionText(
    const KvnPtr<IKvnLibType>& ALibType, TKvnTextOrigin& AOrigin, const TKvnPoint3DEx& APoint,
    String& AValue, const String& ATag)
{
    TMappedTextType Kind = AttributeTextType(ATag);
    // An unmapped tag is recorded as type 1, which none of the branches below serves, so the
    // result is null.
    if (Kind.KvnTextType == 0)
        Kind.KvnTextType = 1;
    AOrigin.TextType = Kind;
    AOrigin.ConnectionIndex = -1;
    const KvnPtr<IKvnFigure> Figure = ALibType.Query<IKvnFigure>();
    KvnPtr<IKvnText> Text;
    const int Type = Kind.KvnTextType;
    if (Type == 2) {
        Text = FindOrAddDataField(Figure, Kind.ExtraTextType, true, AValue, ATag);
    } else if (Type >= 3 && Type <= 6) {
        // These texts serve whole values. A tag with an extra type, such as a location, holds just
        // a part and gets no text here.
        if (Kind.ExtraTextType == et_None)
            Text = SymbolTextOfType(safe::IKvnFigure(Figure).Get_SymbolTexts(), Type);
    } else if (Type == 7) {
        const TLoadedBlockInfo* Info =
            FContext->LoadedBlocks().GetInfo(safe::IKvnLibType(ALibType).Get_Name());
        int Index = -1;
        // A type taken from a library already has its pins, so its pin is looked up by name;
        // otherwise a new one is added at the attribute's position.
        const KvnPtr<IKvnConnection> C = FindOrAddConnection(
            ALibType, AValue, Info && Info->LibTypeLoadedFromAcadLibrary, Index, APoint, ATag);
        if (C) {
            AOrigin.ConnectionIndex = Index;
            Text = ConnectionTextOfType(C, 7);
        } else {
            Index = -1;
        }
        // Done after the lookup, so that a library pin is still searched for by the name as
        // written. A value "A*1" is stored as "A_1".
        AValue.replace(u'*', u'_').replace(u'?', u'_');
        // Compared by object, because several tags may lead to the same pin and DrawBlockFinishUp
        // should move it once.
        if (C && std::none_of(ConnectionsToBeReplaced.begin(), ConnectionsToBeReplaced.end(),
                              [&](const KvnPtr<IKvnConnection>& K) { return K.Get() == C.Get(); }))
            ConnectionsToBeReplaced.push_back(C);
        // Set even when no pin was found. Function, label and description texts that follow then
        // find none, instead of landing on the pin before.
        LastConnection = C;
        LastConnectionIndex = Index;
    } else if (Type >= 8 && Type <= 10 && LastConnection) {
        // These texts carry no pin of their own, so a pin's name has to come before its function,
        // label and description.
        Text = ConnectionTextOfType(LastConnection, Type);
        AOrigin.ConnectionIndex = LastConnectionIndex;
    }
    if (!Text)
        return {};
    const safe::IKvnText T(Text);
    T.Set_Text(AValue);
    // The text is read back from the host. If it is empty, the tag stands in so that the text can
    // be seen and found, except under the reserved tag, whose pin stays nameless.
    if (T.Get_Text().isEmpty() && ATag != AlwaysPinNameTag)
        T.Set_Text(ATag);
    T.Set_Position(APoint.ToKvn());
    return Text;
}

// Finds the type's data field by name, ignoring case, or adds one. Value, link and stored data are
// written for a new field only.
KvnPtr<IKvnText> TKvnGiViewportGeometry::FindOrAddDataField(const KvnPtr<IKvnFigure>& AFigure,
                                                            TExtraTextType AExtra, bool ACreate,
                                                            const String& AValue,
                                                            const String& ATag)
{
    const safe::IKvnDatafields Fields(safe::IKvnFigure(AFigure).Get_Datafields());
    KvnPtr<IKvnDatafield> Found;
    // Runs to the end without a break, so of several fields with the same name the last one is
    // used.
    for (int I = 0; I < Fields.Get_Count(); ++I) {
        const KvnPtr<IKvnDatafield> F = Fields.Get_Item(I);
        if (safe::IKvnDatafield(F).Get_FieldName().compare(ATag, Qt::CaseInsensitive) == 0)
            Found = F;
    }
    if (!Found && ACreate) {
        // Added at the origin, since CreateAttributeDefinitionText sets the position of every text
        // it returns.
        Found = Fields.Add({0, 0, 0}, String());
        const safe::IKvnDatafield F(Found);
        F.Set_FieldName(ATag);
        safe::IKvnText(Found.Query<IKvnText>()).Set_Text(AValue);
        // The host links only through a data link; an import without one, or with one no
        // window stands behind (a drawing loaded without a window), keeps the field unlinked.
        if (FContext->KvnDataLink()) {
            try {
                F.LinkData(DataNumberOfExtraTextType(AExtra), FContext->KvnDataLink());
            } catch (const std::exception&) {
            }
        }
        StoreDataFieldValue(AExtra, ATag, AValue, *FContext);
    }
    return Found ? Found.Query<IKvnText>() : nullptr;
}

// Finds a pin by its name text or adds a new one, as AFind says; the search does not add a missing
// pin. AIndex is written on success alone, so the caller presets it. Failures end in a null
// result, most with a warning, and do not stop the block.
KvnPtr<IKvnConnection>
TKvnGiViewportGeometry::FindOrAddConnection(const KvnPtr<IKvnLibType>& ALibType,
                                            const String& AValue, bool AFind, int& AIndex,
                                            const TKvnPoint3DEx& APoint, const String& ATag)
{
    const String Block = safe::IKvnLibType(ALibType).Get_Name();
    try {
        const safe::IKvnLibTypeConnections C(
            safe::IKvnFigure(ALibType.Query<IKvnFigure>()).Get_Connections());
        if (AFind) {
            // Without this an empty value would match the first pin that has no name.
            if (AValue.isEmpty())
                return {};
            for (int I = 0; I < C.Get_Count(); ++I) {
                const KvnPtr<IKvnConnection> Item = C.Get_Item(I);
                const KvnPtr<IKvnText> Name = ConnectionTextOfType(Item, 7);
                if (Name &&
                    safe::IKvnText(Name).Get_Text().compare(AValue, Qt::CaseInsensitive) == 0) {
                    AIndex = I;
                    return Item;
                }
            }
            return {};
        }
        if (C.Get_Count() >= MaxAttributePins) {
            // The pin is lost; say so whatever the log level.
            FContext->WarningMsgFmt(
                QStringLiteral("Block %s: no pin for attribute %s (at most %d pins)"),
                {TVarRec(Block), TVarRec(ATag), TVarRec(MaxAttributePins)}, wkUndefined);
            return {};
        }
        const KvnPtr<IKvnConnection> Added = C.Add(APoint.X, APoint.Y, APoint.Z);
        if (!Added)
            return {};
        // The new pin needs its text objects before ConnectionTextOfType can hand one out.
        safe::IKvnConnection(Added).InitTexts(FContext->KvnDrawing());
        // Relies on the host appending new pins at the end.
        AIndex = C.Get_Count() - 1;
        return Added;
    } catch (const Exception& E) {
        FContext->WarningMsgFmt(QStringLiteral("Block %s: no pin for attribute %s (%s)"),
                                {TVarRec(Block), TVarRec(ATag), TVarRec(E.Message())}, wkUndefined);
        return {};
    }
}

// The counterpart of CreateAttributeDefinitionText for a placed symbol: it finds the text a tag
// stands for but creates nothing. Null makes the caller draw the value on the page.
KvnPtr<IKvnText> TKvnGiViewportGeometry::FindSymbolText(const KvnPtr<IKvnSymbol>& ASymbol,
                                                        const String& ATag,
                                                        const String& ATagBlockName,
                                                        const TMappedTextType& AType,
                                                        const TKvnPoint3DEx& AAnchor)
{
    const int Type = AType.KvnTextType;
    const safe::IKvnSymbol S(ASymbol);
    if (Type == 2) {
        const safe::IKvnDatafields Fields(S.Get_Datafields());
        for (int I = 0; I < Fields.Get_Count(); ++I) {
            const KvnPtr<IKvnDatafield> F = Fields.Get_Item(I);
            if (safe::IKvnDatafield(F).Get_FieldName().compare(ATag, Qt::CaseInsensitive) == 0)
                return F.Query<IKvnText>();
        }
        return {};
    }
    if (Type >= 3 && Type <= 6)
        return SymbolTextOfType(S.Get_SymbolTexts(), Type);
    if (Type == 7) {
        // The pin the library type recorded for the tag, else the nearest one.
        KvnPtr<IKvnConnection> C;
        const safe::IKvnConnections Pins(S.Get_Connections());
        if (TLoadedAttribs* Attribs = FContext->LoadedBlocks().GetAttribsFromLibtypeName(
                safe::IKvnLibType(S.Get_LibType()).Get_Name())) {
            const TKvnTextOrigin* O = Attribs->FindTextOriginByTag(ATag, ATagBlockName);
            // The index was recorded for the library type, so it is checked against the pins this
            // symbol really has. The nearest pin is used when it does not fit.
            if (O && O->ConnectionIndex >= 0 && O->ConnectionIndex < Pins.Get_Count())
                C = Pins.Get_Item(O->ConnectionIndex);
        }
        if (!C)
            C = FindNearestConnection(ASymbol, AAnchor,
                                      FContext->Mapping()->MapFileData()->PinNameLimit);
        // Kept for the types 8 to 10 that follow, and cleared when no pin was found, so their
        // texts do not go to the previous pin.
        LastConnection = C;
        return C ? ConnectionTextOfType(C, 7) : nullptr;
    }
    if (Type >= 8 && Type <= 10 && LastConnection)
        return ConnectionTextOfType(LastConnection, Type);
    return {};
}

// Puts the value of an attribute reference into the matching text of the current symbol, then
// gives that text the position and style from the source. A value without a matching text is drawn
// on the page, so it is not lost.
void TKvnGiViewportGeometry::AttributeReferenceDC(const TOdPoint3D& APosition,
                                                  const TOdPoint3D& AAlignmentPoint,
                                                  const TOdVector3D& ANormal, double ARotation,
                                                  double AHeight, double AOblique,
                                                  const String& AMsg, const String& ATagString,
                                                  const String& ATagBlockName)
{
    String Msg;
    if (!MappedAttributeValue(ATagString, AMsg, Msg))
        return;
    TAcadMappingImport& Mapping = *FContext->Mapping();
    TKvnState& State = FContext->KvnState();
    const KvnPtr<IKvnSymbol>& Symbol = State.CurrentSymbol();
    // Without a symbol, or while a block is being exploded, there is nothing to fill yet. The
    // entity is put aside with the nested blocks.
    if (!Symbol || !FCurrentExplodedBlockReferenceName.isEmpty()) {
        if (const auto* Sink = ConveyorGeometry(); Sink && Sink->CurrentDrawable)
            FContext->NestedBlocks().AddPostponedAttRef(*Sink->CurrentDrawable);
        return;
    }
    const TMappedTextType Type = AttributeTextType(ATagString);
    const int Alignment = CurrentTextStyle().Alignment;
    const TOdPoint3D Anchor = Alignment == 0 || Alignment == 5 ? APosition : AAlignmentPoint;
    // Types 0 and 1 are free text, so no search is made for them.
    KvnPtr<IKvnText> Text;
    if (Type.KvnTextType != 1 && Type.KvnTextType != 0)
        Text = FindSymbolText(Symbol, ATagString, ATagBlockName, Type,
                              TKvnUnits::ConvertPoint3D(Anchor));
    if (!Text) {
        // With this option a value 24V under the tag VOLT is drawn as 24V(VOLT).
        if (Mapping.MapFileData()->AddTagStringToValuesOfUnmappedAttributes)
            Msg += u'(' + ATagString + u')';
        DrawTextOnPage(APosition, AAlignmentPoint, Msg, AOblique, AHeight, ARotation, ANormal);
        return;
    }
    // Marks a text that belongs to a symbol. The name stays in the traits, which is why
    // DrawTextOnPage looks for it and puts another layer in its place.
    FContext->DrawableTraits().KvnObjectTraits().LayerName = QStringLiteral("#Index0");
    const safe::IKvnText T(Text);
    const safe::IKvnSymbol S(Symbol);
    if (Type.KvnTextType == 3) {
        const safe::IKvnNameText Name(Text.Query<IKvnNameText>());
        // The attribute holds one designation part and not the name itself. It ends here, so the
        // name text keeps its position and style.
        if (Type.ExtraTextType == et_HigherLevel || Type.ExtraTextType == et_Location) {
            if (Type.ExtraTextType == et_HigherLevel)
                Name.Set_FunctionID(Msg);
            else
                Name.Set_LocationID(Msg);
            // A name text must not be left empty, so a dot stands in for the missing name.
            if (T.Get_Text().isEmpty())
                T.Set_Text(QStringLiteral("."));
            return;
        }
        // A name without designation parts keeps the ones the symbol had.
        const String Function = Name.Get_FunctionID(), Location = Name.Get_LocationID();
        // Setting the name can change both parts, so they were read before and are put back when
        // the new name brought none.
        S.Set_Name(Msg);
        if (Name.Get_FunctionID().isEmpty() && Name.Get_LocationID().isEmpty()) {
            Name.Set_FunctionID(Function);
            Name.Set_LocationID(Location);
        }
    } else {
        // An equal text is not written again.
        if (T.Get_Text() != Msg)
            T.Set_Text(Msg);
        // Every pin of a terminal carries the terminal's pin name.
        if (Type.KvnTextType == 7 &&
            safe::IKvnLibType(S.Get_LibType()).Get_SymbolType1() == st_Terminal) {
            const safe::IKvnConnections Pins(S.Get_Connections());
            for (int I = 0; I < Pins.Get_Count(); ++I)
                safe::IKvnConnection(Pins.Get_Item(I)).Set_PinName(T.Get_Text());
        }
    }
    if (Type.KvnTextType == 2)
        StoreDataFieldValue(Type.ExtraTextType, ATagString, Msg, *FContext);
    TKvnPoint3DEx P = TKvnUnits::ConvertPoint3D(Anchor);
    double Height = AHeight, Rotation = ARotation;
    if (Type.KvnTextType == 2) {
        // A symbol's data fields are kept in the symbol's own coordinates.
        const TKvnPoint3DEx At = TKvnPoint3DEx::FromKvn(S.Get_Position());
        // A scale of 0 is read as 1, since the position and the height are divided by it.
        const double K = S.Get_ScaleFactor() != 0 ? S.Get_ScaleFactor() : 1.0;
        const int D = S.Get_Direction();
        P = {NearestInt32((double(P.X) - At.X) / K), NearestInt32((double(P.Y) - At.Y) / K),
             CheckedInt32(int64_t(P.Z) - At.Z)};
        // Undoes the placing of the symbol: take off its position, divide by its scale, turn back
        // by its direction. For a symbol at 10000,5000 with scale 2 and direction 0, a text at
        // 14000,9000 becomes 2000,2000, and a height of 5 becomes 2.5.
        RotatePoint(P, int16_t(-D));
        Height = AHeight / K;
        // The direction is in tenths of a degree and the text's angle in radians, so a direction
        // of 900 takes off half of pi.
        Rotation = ARotation - D / 10.0 * M_PI / 180.0;
    }
    T.Set_Position(P.ToKvn());
    if (auto* Sink = dynamic_cast<TOdGiKvnConveyorGeometry*>(ConveyorGeometry()))
        Sink->ApplyAttributeTextStyle(Text, ANormal, CurrentTextStyle(), AOblique, Height,
                                      Rotation);
    FContext->DrawableTraits().KvnObjectTraits().ApplyAttributes(Text, FContext->KvnDrawing());
}

// Returns the tag itself while it is free, then tag[1], tag[2] and so on, taking the first unused
// one. The result is not entered in the set here; the caller has to do that before asking for the
// next.
String TKvnGiViewportGeometry::GetUniqueTagString(const String& ATagString) const
{
    if (!FCurrentlyDrawnAttDefsTagStrings.contains(ATagString))
        return ATagString;
    for (int I = 1;; ++I) {
        const String T = ATagString + u'[' + String::number(I) + u']';
        if (!FCurrentlyDrawnAttDefsTagStrings.contains(T))
            return T;
    }
}

// Draws a text on the current page while a symbol or another figure may be current. The state is
// saved around it and restored on both ways out, so the caller goes on with the same symbol.
void TKvnGiViewportGeometry::DrawTextOnPage(const TOdPoint3D& APosition,
                                            const TOdPoint3D& AAlignmentPoint, const String& AMsg,
                                            double AOblique, double AHeight, double ARotation,
                                            const TOdVector3D& ANormal)
{
    TKvnState& State = FContext->KvnState();
    State.SaveState();
    try {
        State.SetCurrentFigure(State.CurrentPage().Query<IKvnFigure>());
        TKvnObjectTraits& Traits = FContext->DrawableTraits().KvnObjectTraits();
        // A page text may not keep the layer name meant for texts inside a symbol. It takes the
        // symbol's own layer, or a fixed one with a warning if there is no symbol.
        if (Traits.LayerName == QLatin1String("#Index0")) {
            if (State.CurrentSymbol()) {
                Traits.LayerName =
                    safe::IKvnLayer(safe::IKvnSymbol(State.CurrentSymbol()).Get_Layer()).Get_Name();
            } else {
                Traits.LayerName = QStringLiteral("#Index1");
                FContext->WarningMsg(QStringLiteral("Error: KvnText.Layer set to 0 (on a page)"),
                                     {}, wkInternalError);
            }
        }
        // Cleared after the layer was read from it, and before the text is drawn, so that the text
        // does not count as part of the symbol.
        State.SetCurrentSymbol({});
        TextDC(APosition, AAlignmentPoint, ANormal, ARotation, AHeight, 0, AOblique, true, AMsg);
    } catch (...) {
        State.RestoreState();
        throw;
    }
    State.RestoreState();
}

void TKvnGiViewportGeometry::SetCurrentBlockReference(const TDxfSourceEntity* AValue)
{
    // A reference and the exploding flag exclude each other: setting a reference clears the flag.
    // Null just drops the reference and leaves the flag alone.
    if (AValue) {
        FCurrentBlockReference = *AValue;
        FCurrentlyExplodingBlockReferenceToNewBlock = false;
    } else {
        FCurrentBlockReference.reset();
    }
}

void TKvnGiViewportGeometry::SetCurrentlyExplodingBlockReferenceToNewBlock(bool AValue)
{
    FCurrentlyExplodingBlockReferenceToNewBlock = AValue;
    // Dropped for either value of the flag, so a caller that ends the exploding has to set its
    // reference again.
    FCurrentBlockReference.reset();
}

void TKvnGiViewportGeometry::SetCurrentBlock(int ABlockIndex)
{
    // The collected pins belong to one block. They are thrown away on a change of block and kept
    // when the same index is set again.
    if (ABlockIndex != FCurrentBlock)
        ConnectionsToBeReplaced.clear();
    FCurrentBlock = ABlockIndex;
}

namespace {

// What makes two lines or two arcs equal: all points in order and all listed properties. A line
// drawn in the opposite direction is therefore not a copy.
struct TLineRecord {
    std::vector<TKvnPoint3DEx> Points;
    std::vector<int64_t> Properties;
    bool operator==(const TLineRecord&) const = default;
};

// A real compared exactly, as the integers beside it.
int64_t Bits(double AValue)
{
    // Copying the bytes is the defined way to see a double as an integer. Equality is then by bit
    // pattern, so 0.0 and -0.0 differ.
    int64_t R = 0;
    std::memcpy(&R, &AValue, sizeof AValue);
    return R;
}

int LayerNumber(const KvnPtr<IKvnLayer>& ALayer)
{
    // An item without a layer gets -1, so it can be compared like the others.
    return ALayer ? safe::IKvnLayer(ALayer).Get_Index() : -1;
}

TLineRecord LineRecord(const KvnPtr<IKvnLine>& ALine)
{
    const safe::IKvnLine L(ALine);
    TLineRecord R;
    const safe::IKvnPoints P(L.Get_Points());
    for (int I = 0; I < P.Get_Count(); ++I)
        R.Points.push_back(
            TKvnPoint3DEx::FromKvn(safe::IKvnStatusPoint(P.Get_Item(I)).Get_Position()));
    const KvnPtr<IKVNLine5> L5 = ALine.Query<IKVNLine5>();
    // The values are compared by position, so a new property may go anywhere as long as every
    // record gets it. The pen index is used where the interface offers it, else the pen colour.
    R.Properties = {L.Get_LineStyle(),
                    L5 ? safe::IKVNLine5(L5).Get_PenIndex() : L.Get_PenColor(),
                    L.Get_PenWidth(),
                    Bits(L.Get_Quantity()),
                    L.Get_Filled(),
                    L.Get_JumperLink(),
                    L.Get_IsCableWire(),
                    L.Get_PartLine(),
                    L.Get_Extended(),
                    L.Get_Open(),
                    L.Get_Pattern(),
                    L.Get_CurvedLine(),
                    L.Get_Distance(),
                    L.Get_Visible(),
                    LayerNumber(L.Get_Layer())};
    return R;
}

// As LineRecord, with the centre as the single point. Radius, angles, rotation and ellipse factor
// are among the properties, so arcs around one centre still differ.
TLineRecord ArcRecord(const KvnPtr<IKvnArc>& AArc)
{
    const safe::IKvnArc A(AArc);
    const KvnPtr<IKvnArc2> A2 = AArc.Query<IKvnArc2>();
    const TKvnPoint3DEx P = TKvnPoint3DEx::FromKvn(A.Get_Position());
    TLineRecord R;
    R.Points = {P};
    R.Properties = {A.Get_Radius(),
                    A.Get_StartAngle(),
                    A.Get_EndAngle(),
                    A.Get_PenWidth(),
                    A.Get_Rotation(),
                    A.Get_Filled(),
                    Bits(A.Get_EllipseFactor()),
                    A.Get_EllipseFactorValue(),
                    A2 ? safe::IKvnArc2(A2).Get_ColorValue() : A.Get_Color(),
                    LayerNumber(A.Get_Layer()),
                    A.Get_IsCircle(),
                    A.Get_Visible()};
    return R;
}

// The later copies among AItems, deleted last first; each compared property read once.
template <class TItem>
void DeleteLaterCopies(const std::vector<TItem>& AItems,
                       const std::function<TLineRecord(const TItem&)>& ARecord,
                       const std::function<void(const TItem&)>& ADelete)
{
    constexpr std::size_t Limit = 100;
    // Each item is compared with those before it, so the work grows with the square of their
    // number. From 100 items on, the figure is left as it is.
    if (AItems.size() >= Limit)
        return;
    std::vector<TLineRecord> Records;
    for (const TItem& I : AItems)
        Records.push_back(ARecord(I));
    std::vector<std::size_t> Copies;
    // For the items A, B, A, A the copies are 2 and 3, and the first A stays. The break enters
    // each copy once, even when it equals several earlier items.
    for (std::size_t J = 1; J < Records.size(); ++J)
        for (std::size_t I = 0; I < J; ++I)
            if (Records[I] == Records[J]) {
                Copies.push_back(J);
                break;
            }
    for (auto It = Copies.rbegin(); It != Copies.rend(); ++It) {
        // A copy the host refuses to delete stays, and the others are still tried.
        try {
            ADelete(AItems[*It]);
        } catch (const std::exception&) {
        }
    }
}

// The first point of the first line, else the first arc's or text's position, else the middle
// of the library type's rectangle.
TKvnPoint3DEx LibTypeReferencePoint(const KvnPtr<IKvnLibType>& ALibType)
{
    const safe::IKvnFigure F(ALibType.Query<IKvnFigure>());
    const safe::IKvnLines Lines(F.Get_Lines());
    for (int I = 0; I < Lines.Get_Count(); ++I) {
        const safe::IKvnPoints P(safe::IKvnLine(Lines.Get_Item(I)).Get_Points());
        if (P.Get_Count() > 0)
            return TKvnPoint3DEx::FromKvn(safe::IKvnStatusPoint(P.Get_Item(0)).Get_Position());
        // Only the first line is asked. If it has no points, the search goes on with the arcs.
        break;
    }
    const safe::IKvnArcs Arcs(F.Get_Arcs());
    if (Arcs.Get_Count() > 0)
        return TKvnPoint3DEx::FromKvn(safe::IKvnArc(Arcs.Item(0)).Get_Position());
    const safe::IKvnTexts Texts(F.Get_Texts());
    if (Texts.Get_Count() > 0)
        return TKvnPoint3DEx::FromKvn(safe::IKvnText(Texts.Get_Item(0)).Get_Position());
    TKvnRect R{};
    safe::IKvnLibType(ALibType).GetRect(0, R);
    // A left edge at the largest 32-bit value is taken as a rectangle that was never filled, and
    // the origin is returned.
    if (R.Left == std::numeric_limits<int32_t>::max())
        return {};
    // Added in 64 bits, because the sum of two edges may exceed 32 bits although their middle
    // fits.
    const int64_t X = (int64_t(R.Left) + R.Right) / 2, Y = (int64_t(R.Top) + R.Bottom) / 2;
    if (X < INT32_MIN || X > INT32_MAX || Y < INT32_MIN || Y > INT32_MAX)
        return {};
    return {int32_t(X), int32_t(Y), 0};
}

} // namespace

// Removes repeated lines and arcs from a figure; texts are not compared. The items are first
// copied into vectors, since deleting changes the host's own collections while they would be
// walked.
void RemoveDuplicates(const KvnPtr<IKvnFigure>& AFigure)
{
    const safe::IKvnFigure F(AFigure);
    std::vector<KvnPtr<IKvnLine>> Lines;
    const safe::IKvnLines L(F.Get_Lines());
    for (int I = 0; I < L.Get_Count(); ++I)
        Lines.push_back(L.Get_Item(I));
    DeleteLaterCopies<KvnPtr<IKvnLine>>(
        Lines, LineRecord, [](const KvnPtr<IKvnLine>& A) { safe::IKvnLine(A).Delete(); });
    std::vector<KvnPtr<IKvnArc>> Arcs;
    const safe::IKvnArcs A(F.Get_Arcs());
    for (int I = 0; I < A.Get_Count(); ++I)
        Arcs.push_back(A.Item(I));
    DeleteLaterCopies<KvnPtr<IKvnArc>>(Arcs, ArcRecord,
                                       [](const KvnPtr<IKvnArc>& X) { safe::IKvnArc(X).Delete(); });
}

// Finds where a pin should sit, starting from its name text. It first looks for the nearest line
// point within 15000 units in X and in Y, then for the foot of a perpendicular on a horizontal or
// vertical segment. If neither is found, or the host fails, the point itself comes back. The
// result has Z 0 in each case.
TKvnPoint3DEx SnapToNearestLinePoint(const TKvnPoint3DEx& APoint, const KvnPtr<IKvnFigure>& AFigure)
{
    constexpr int64_t Half = 15000;
    const TKvnPoint3DEx P{APoint.X, APoint.Y, 0};
    try {
        const auto Inside = [&](const TKvnPoint3DEx& Q) {
            return std::llabs(int64_t(Q.X) - P.X) <= Half && std::llabs(int64_t(Q.Y) - P.Y) <= Half;
        };
        std::vector<std::vector<TKvnPoint3DEx>> Lines;
        const safe::IKvnLines L(safe::IKvnFigure(AFigure).Get_Lines());
        for (int I = 0; I < L.Get_Count(); ++I)
            Lines.push_back(LineRecord(L.Get_Item(I)).Points);
        std::vector<TKvnPoint3DEx> All;
        for (const auto& Line : Lines)
            All.insert(All.end(), Line.begin(), Line.end());
        const auto Distance = [&](const TKvnPoint3DEx& Q) -> int64_t {
            const double Dx = double(Q.X) - P.X, Dy = double(Q.Y) - P.Y;
            if (Q.X == P.X || Q.Y == P.Y)
                return int64_t(std::abs(Dx) + std::abs(Dy));
            return int64_t(std::sqrt(Dx * Dx + Dy * Dy));
        };
        std::optional<TKvnPoint3DEx> Best;
        int64_t BestDistance = 0;
        for (const TKvnPoint3DEx& Q : All) {
            const auto Same = [&](const TKvnPoint3DEx& O) { return O.X == Q.X && O.Y == Q.Y; };
            // A place that occurs more than once is where lines meet or one closes, so it is not
            // taken as an open end. All points of the figure are counted, not just those inside
            // the window.
            if (!Inside(Q) || std::count_if(All.begin(), All.end(), Same) > 1)
                continue;
            const int64_t D = Distance(Q);
            if (!Best || D < BestDistance) {
                Best = Q;
                BestDistance = D;
            }
        }
        if (Best)
            return {Best->X, Best->Y, 0};
        // A point on a horizontal or vertical segment near the window.
        std::optional<TKvnPoint3DEx> Offer;
        int64_t OfferDistance = 0;
        for (const auto& Line : Lines)
            for (std::size_t I = 1; I < Line.size(); ++I) {
                const TKvnPoint3DEx &A = Line[I - 1], &B = Line[I];
                // Takes a segment with both ends in the window, or one whose bounding box touches
                // it, so a long line that passes through is not missed.
                const bool Near =
                    (Inside(A) && Inside(B)) ||
                    !(std::max(A.X, B.X) < P.X - Half || std::min(A.X, B.X) > P.X + Half ||
                      std::max(A.Y, B.Y) < P.Y - Half || std::min(A.Y, B.Y) > P.Y + Half);
                if (!Near)
                    continue;
                std::optional<TKvnPoint3DEx> Q;
                // The foot must fall on the segment. From 1000,500 the segment 0,0 to 3000,0
                // offers 1000,0 at distance 500. Slanting segments offer nothing.
                if (A.Y == B.Y && P.X >= std::min(A.X, B.X) && P.X <= std::max(A.X, B.X))
                    Q = TKvnPoint3DEx{P.X, A.Y, 0};
                else if (A.X == B.X && P.Y >= std::min(A.Y, B.Y) && P.Y <= std::max(A.Y, B.Y))
                    Q = TKvnPoint3DEx{A.X, P.Y, 0};
                if (!Q)
                    continue;
                const int64_t D = std::llabs(int64_t(Q->X) - P.X) + std::llabs(int64_t(Q->Y) - P.Y);
                if (!Offer || D < OfferDistance) {
                    Offer = Q;
                    OfferDistance = D;
                }
            }
        return Offer ? *Offer : P;
    } catch (const std::exception&) {
        return P;
    }
}

// Ends the drawing of a library type: copies are removed, the collected pins go to the reference
// point, then to the line ends near their names, and pins that still coincide are separated. A
// figure that is no library type is left alone. An exception ends the work quietly, with what was
// done so far kept.
void TKvnGiViewportGeometry::DrawBlockFinishUp()
{
    const KvnPtr<IKvnFigure>& Figure = FContext->KvnState().CurrentFigure();
    const KvnPtr<IKvnLibType> LibType = Figure ? Figure.Query<IKvnLibType>() : nullptr;
    if (!LibType)
        return;
    try {
        // Has to come before the snapping: with a line present twice, each of its points would
        // occur twice and SnapToNearestLinePoint would skip them all.
        RemoveDuplicates(Figure);
        if (TTesting::ConnectionPosCalcDisabled())
            return;
        const TKvnPoint3DEx R = LibTypeReferencePoint(LibType);
        // The pins go to the reference point, their texts stay where the definitions put them.
        for (const KvnPtr<IKvnConnection>& C : ConnectionsToBeReplaced) {
            // Taken before the pin moves, because it is the way the pin will go; the factor -1
            // then takes the texts back by the same amount.
            const TKvnPoint3DEx D = R - PositionOf(C);
            safe::IKvnConnection(C).Set_Position(R.ToKvn());
            OffsetConnectionTexts(C, D, -1);
        }
        std::vector<TKvnPoint3DEx> Given;
        constexpr std::size_t Snapped = 17;
        // At most the first 17 pins are snapped. Further ones stay on the reference point and are
        // left to SeparateCoincidentConnections.
        for (std::size_t I = 0; I < ConnectionsToBeReplaced.size() && I < Snapped; ++I) {
            const KvnPtr<IKvnConnection>& C = ConnectionsToBeReplaced[I];
            const KvnPtr<IKvnText> Name = ConnectionTextOfType(C, 7);
            if (!Name)
                continue;
            const TKvnPoint3DEx At = TKvnPoint3DEx::FromKvn(safe::IKvnText(Name).Get_Position());
            TKvnPoint3DEx To = SnapToNearestLinePoint(At, Figure);
            // Two pins may not share a line point: the later one goes to the place of its own name
            // text instead.
            if (std::find(Given.begin(), Given.end(), To) != Given.end())
                To = At;
            Given.push_back(To);
            const TKvnPoint3DEx D = To - PositionOf(C);
            safe::IKvnConnection(C).Set_Position(To.ToKvn());
            OffsetConnectionTexts(C, D, -1);
        }
        SeparateCoincidentConnections(safe::IKvnFigure(Figure).Get_Connections());
        // Remembers the type for the later recalculation of its pins; without collected pins
        // nothing was moved here.
        if (!ConnectionsToBeReplaced.empty())
            FContext->LibtypesRecalcConnections.push_back(LibType);
    } catch (const std::exception&) {
    }
}

void TKvnGiViewportGeometry::SetCurrentExplodedBlockReferenceNameAndPosition(const String& AValue,
                                                                             const TOdPoint3D& APos)
{
    // A name that is not empty makes AttributeReferenceDC put attributes aside, and AttributeDC
    // records it as the block name. An empty name ends that.
    FCurrentExplodedBlockReferenceName = AValue;
    FCurrentExplodedBlockReferencePosition = APos;
}

// Places a block as a symbol on the current page: library type, position, direction, scale,
// mirroring, then attributes and per-symbol settings. The order matters, since the later steps
// read position, direction and scale back from the symbol. Outside a page the reference is skipped
// with a warning.
void TKvnGiViewportGeometry::BlockReferenceDC(const TOdPoint3D& AInsertionPoint,
                                              double ATransformationScale,
                                              const TDxfSourceEntity& ABlockReference)
{
    TKvnState& State = FContext->KvnState();
    const String Name = ABlockReference.BlockName();
    const KvnPtr<IKvnPage> Page =
        State.CurrentFigure() ? State.CurrentFigure().Query<IKvnPage>() : KvnPtr<IKvnPage>();
    if (!Page) {
        FContext->WarningMsgFmt(QStringLiteral("Block in block ignored (%s)"), {TVarRec(Name)},
                                wkUndefined);
        return;
    }
    const KvnPtr<IKvnLibType> LibType = FContext->GetLibTypeFromBlock(Name);
    if (!LibType)
        throw EImportDWGError(
            Format(QStringLiteral("Libtype not found for block %s"), {TVarRec(Name)}));
    // A page header block fills the page's header symbol instead of adding one.
    KvnPtr<IKvnSymbol> Symbol;
    TOdPoint3D Insertion = AInsertionPoint;
    if (safe::IKvnLibType(LibType).Get_SymbolType1() == st_Head)
        Symbol = safe::IKvnPage(Page).Get_PageHeader();
    // A header type on a page that has no header symbol is added like any other symbol, and then
    // its insertion point is not scaled.
    const bool IsHeader = bool(Symbol);
    if (IsHeader) {
        const double K = FContext->Mapping()->AdjustedMapping().PageHeaderScale;
        Insertion = {Insertion.X * K, Insertion.Y * K, Insertion.Z * K};
    } else {
        Symbol = safe::IKvnSymbols(safe::IKvnPage(Page).Get_Symbols()).Add(LibType);
        if (!Symbol)
            throw EImportDWGError(
                Format(QStringLiteral("Cannot add symbol for block %s"), {TVarRec(Name)}));
        // The host takes a free-standing library type into the drawing, or uses its own copy.
        if (const KvnPtr<IKvnLibType> Used = safe::IKvnSymbol(Symbol).Get_LibType())
            FContext->ReplaceStoredLibType(LibType, Used);
    }
    const safe::IKvnSymbol S(Symbol);
    const auto* Insert = std::get_if<TInsertData>(&ABlockReference.Db().Data);
    if (!Insert)
        throw EImportDWGError(
            Format(QStringLiteral("Libtype not found for block %s"), {TVarRec(Name)}));
    const TInsertData& D = *Insert;
    try {
        S.Set_Position(TKvnUnits::ConvertPoint3D(Insertion).ToKvn());
        // The position is read back from the symbol, then the block's recorded offset is added
        // with a range check. A result outside 32 bits ends the placing with a warning.
        TKvnPoint3DEx P = TKvnPoint3DEx::FromKvn(S.Get_Position());
        if (const TLoadedBlockInfo* Info = FContext->LoadedBlocks().GetInfoFromBlockName(Name)) {
            P.X = CheckedInt32(int64_t(P.X) + Info->SymbolOffset.X);
            P.Y = CheckedInt32(int64_t(P.Y) + Info->SymbolOffset.Y);
            P.Z = CheckedInt32(int64_t(P.Z) + Info->SymbolOffset.Z);
        }
        S.Set_Position(P.ToKvn());
        S.Set_Direction(TKvnUnits::ConvertAngle(D.rotang));
    } catch (const Exception& E) {
        if (LogLevel() >= 1)
            FContext->WarningMsg(E.Message() + u' ' + EntityInfoString(ABlockReference), {},
                                 wkInternalError);
        return;
    }
    double F = FContext->Mapping()->GetSymbolScaleFactor(D.xscale, D.yscale, D.zscale) *
               ATransformationScale;
    // Lowers the factor before the host sees it, so that no symbol text grows too large.
    LimitSymbolScale(Symbol, F);
    try {
        // If the host still refuses the factor, the symbol is placed at its natural size.
        S.Set_ScaleFactor(F);
    } catch (const Exception&) {
        S.Set_ScaleFactor(1.0);
    }
    // A negative X scale mirrors left to right and a negative Y scale top to bottom;
    // PlaceMirroredConnections turns the same signs.
    S.Set_VMirrored(D.xscale < 0);
    S.Set_HMirrored(D.yscale < 0);
    if (D.xscale < 0 || D.yscale < 0)
        PlaceMirroredConnections(Symbol);
    FContext->DrawableTraits().KvnObjectTraits().ApplyAttributes(Symbol, FContext->KvnDrawing(),
                                                                 IsHeader);
    ApplySymbolIniOffset(Symbol, Name);
    ApplyBranchFigureSettings(Symbol, Name);
    TKvnRect R{};
    S.GetRect(0, R);
    SetBlockFreeText(Symbol);
    // Set last, when the symbol is complete. The attribute references that follow fill its texts.
    State.SetCurrentSymbol(Symbol);
}

// Lowers the scale until each font width and height of the symbol's texts, multiplied by it, is no
// more than 65535. A height of 400 at scale 200 would be 80000, so the scale becomes 65535 / 400 =
// 163.8375. It is never raised, and sizes of 0 are passed over, which also avoids dividing by
// them.
void TKvnGiViewportGeometry::LimitSymbolScale(const KvnPtr<IKvnSymbol>& ASymbol, double& AScale)
{
    constexpr double Limit = 65535;
    const safe::IKvnSymbolTexts Texts(safe::IKvnSymbol(ASymbol).Get_SymbolTexts());
    for (int I = 0; I < Texts.Get_Count(); ++I) {
        const KvnPtr<IKvnText> T = Texts.Get_Item(I);
        if (!T)
            continue;
        const safe::IKvnTextFont Font(safe::IKvnText(T).Get_Font());
        for (const int Size : {Font.Get_Width(), Font.Get_Height()})
            if (Size > 0 && Size * AScale >= Limit)
                AScale = std::min(AScale, Limit / Size);
    }
}

// Works out the pin positions of a mirrored symbol from those of its library type: mirror, scale,
// turn, then move to the symbol. With V set, scale 2, direction 0 and the symbol at 10000,10000, a
// pin at 1000,500 goes to -2000,1000 and ends at 8000,11000.
void TKvnGiViewportGeometry::PlaceMirroredConnections(const KvnPtr<IKvnSymbol>& ASymbol)
{
    const safe::IKvnSymbol S(ASymbol);
    const safe::IKvnConnections Own(
        safe::IKvnFigure(S.Get_LibType().Query<IKvnFigure>()).Get_Connections());
    const safe::IKvnConnections Placed(S.Get_Connections());
    const TKvnPoint3DEx At = TKvnPoint3DEx::FromKvn(S.Get_Position());
    const bool V = S.Get_VMirrored(), H = S.Get_HMirrored();
    const double K = S.Get_ScaleFactor();
    const int16_t Direction = int16_t(S.Get_Direction());
    // Pins are paired by index, so the loop stops at the shorter of the two lists.
    for (int I = 0; I < Own.Get_Count() && I < Placed.Get_Count(); ++I) {
        TKvnPoint3DEx P = PositionOf(Own.Get_Item(I));
        // The graphics are scaled; their pins go with them.
        P = {NearestInt32((V ? -P.X : P.X) * K), NearestInt32((H ? -P.Y : P.Y) * K), P.Z};
        RotatePoint(P, Direction);
        P = {CheckedInt32(int64_t(P.X) + At.X), CheckedInt32(int64_t(P.Y) + At.Y),
             CheckedInt32(int64_t(P.Z) + At.Z)};
        safe::IKvnConnection(Placed.Get_Item(I)).Set_Position(P.ToKvn());
    }
}

// Carries the address text found while the library type was drawn over to the placed symbol.
// TextDC recorded it under BlockFreeText1 with its pin and type, and the same pin of this symbol
// gets the value. A block without such a record is left alone.
void TKvnGiViewportGeometry::SetBlockFreeText(const KvnPtr<IKvnSymbol>& ASymbol)
{
    const safe::IKvnSymbol S(ASymbol);
    TLoadedAttribs* Attribs = FContext->LoadedBlocks().GetAttribsFromLibtypeName(
        safe::IKvnLibType(S.Get_LibType()).Get_Name());
    if (!Attribs)
        return;
    const String Tag = QStringLiteral("BlockFreeText1");
    const TKvnTextOrigin* Origin = Attribs->FindTextOriginByTag(Tag, {});
    if (!Origin)
        return;
    if (!Origin->IsConnectionText())
        throw EImportDWGError(
            QStringLiteral("BlockFreeText1 can only be used for connection point texts"));
    const int Type = Origin->TextType.KvnTextType;
    const safe::IKvnConnections Pins(S.Get_Connections());
    // The index comes from the library type, so it is checked against the pins of this symbol.
    if (Type < 7 || Type > 10 || Origin->ConnectionIndex >= Pins.Get_Count())
        return;
    if (const KvnPtr<IKvnText> T =
            ConnectionTextOfType(Pins.Get_Item(Origin->ConnectionIndex), Type))
        safe::IKvnText(T).Set_Text(Attribs->GetAttribValue(Tag));
}

void TKvnGiViewportGeometry::ApplySymbolIniOffset(const KvnPtr<IKvnSymbol>& ASymbol,
                                                  const String& ABlockName)
{
    const String Folder = FContext->Mapping()->MapFileData()->SymbolConvPath;
    // Block names may hold * or ?, as anonymous blocks such as *U12 do. These are wildcards in
    // file names, so no file is looked for.
    if (Folder.isEmpty() || ABlockName.contains(u'*') || ABlockName.contains(u'?'))
        return;
    const String Ini = SymbolFolderFile(Folder, ABlockName, QStringLiteral(".INI"));
    if (Ini.isEmpty())
        return;
    TMemIniFile File(Ini);
    const int X = File.ReadInteger(QStringLiteral("Symbol"), QStringLiteral("OffsetX"), 0);
    const int Y = File.ReadInteger(QStringLiteral("Symbol"), QStringLiteral("OffsetY"), 0);
    const int Z = File.ReadInteger(QStringLiteral("Symbol"), QStringLiteral("OffsetZ"), 0);
    // Missing entries read as 0, and with no offset at all the symbol's position is not written
    // again.
    if (X == 0 && Y == 0 && Z == 0)
        return;
    const safe::IKvnSymbol S(ASymbol);
    const TKvnPoint3DEx P = TKvnPoint3DEx::FromKvn(S.Get_Position());
    S.Set_Position({CheckedInt32(int64_t(P.X) + X), CheckedInt32(int64_t(P.Y) + Y),
                    CheckedInt32(int64_t(P.Z) + Z)});
}

// Takes the first step whose limit is not below the value: 2000 gives 0.4, 2001 gives 0.5 and
// everything above 7500 gives 2.0. Each factor is its limit divided by 5000. The list must stay in
// rising order.
double BranchFigureFactor(int AMountingModeBend)
{
    const std::pair<int, double> Steps[] = {
        {2000, 0.4}, {2500, 0.5}, {4000, 0.8}, {5000, 1.0}, {7500, 1.5}};
    for (const auto& [Limit, Factor] : Steps)
        if (AMountingModeBend <= Limit)
            return Factor;
    return 2.0;
}

void TKvnGiViewportGeometry::ApplyBranchFigureSettings(const KvnPtr<IKvnSymbol>& ASymbol,
                                                       const String& ABlockName)
{
    const safe::IKvnSymbol S(ASymbol);
    // The settings concern symbol type 32 alone; other symbols pass through unchanged.
    if (S.Get_SymbolType1() != 32)
        return;
    const double B = BranchFigureFactor(FContext->Mapping()->MapFileData()->MountingModeBend);
    int State = -1, Angle = 0;
    // A block without an entry for state and angle is not scaled either, as the method ends before
    // all three changes.
    if (!FContext->Mapping()->GetSymbolStateAndAngle(ABlockName, State, Angle))
        return;
    // -1 is the preset and means that no state was given, so the symbol keeps its own.
    if (State != -1) {
        if (const KvnPtr<IKvnStatusPoint> Point = ASymbol.Query<IKvnStatusPoint>())
            safe::IKvnStatusPoint(Point).Set_State(State);
    }
    // Multiplied onto the scale that BlockReferenceDC has already set, and not put in its place. A
    // symbol at 1.5 with a factor of 0.4 ends at 0.6.
    if (B != 1)
        S.Set_ScaleFactor(S.Get_ScaleFactor() * B);
    // The angle is added to the direction from the drawing, and the sum is normalised because it
    // may pass a full turn.
    if (Angle != 0)
        S.Set_Direction(NormalizeAngle(S.Get_Direction() + Angle));
}

} // namespace dxfimport

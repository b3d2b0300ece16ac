#include "dwg/ObjectExport.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/RefFrame.h"
#include "dwg/ACadMap.h"
#include "dwg/ExchangeHelpers.h"
#include "foundation/Angles.h"
#include "foundation/ColorLists.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "foundation/Segments.h"
#include "foundation/TextUtils.h"
#include "model/Arcs.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "model/TextFont.h"
#include "symbols/DataField.h"
#include "symbols/NameText.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

constexpr double DegToRad = 0.017453292519943295;

bool IsDrawnStyle(int Style)
{
    return (Style >= 0 && Style <= 10) || (OemType() == oem_Dravo && Style >= 48 && Style <= 53);
}

THandleStr LineTypeByName(TACADDrawing& Target, const String& Name)
{
    return Target.LineTypeList()->FindByName(Name);
}

bool IsAttributeType(TMainTextType Type)
{
    return Type >= tt_DataField && Type <= tt_SingleRef;
}

double ProportionalFactor()
{
    const TACadMap* M = ExportState().Map;
    return M && M->proportionaltextfactor > 0 ? M->proportionaltextfactor : 1.0;
}

bool AttribsAsFreeTexts()
{
    const TACadMap* M = ExportState().Map;
    return M && M->AttribsAsFreeTexts;
}

signed char CurrentTextCorner()
{
    const TDrawing* D = ExportState().Source;
    if (!D || !D->Pages())
        return -1;
    const int Index = D->PageIndex() - 1;
    if (Index < 0 || Index >= D->Pages()->Count())
        return -1;
    const TDocPage* P = D->Pages()->Page(Index);
    return P ? P->TextCorner() : -1;
}

// The page's text-corner rule on a direction: true when it turns the text by 180 degrees.
bool TextCornerTurns(signed char Corner, Integer D)
{
    switch (Corner) {
    case 0:
        return D > 750 && D < 2550;
    case 1:
        return D > 1050 && D < 2850;
    case 2:
        return D > 2550 || D < 750;
    case 3:
        return D > 2850 || D < 1050;
    default:
        return false;
    }
}

T3DLongPoint Mid(const TLongPoint& A, const TLongPoint& B, Integer Z)
{
    return {RoundExport(A.X / 2.0 + B.X / 2.0), RoundExport(A.Y / 2.0 + B.Y / 2.0), Z};
}

// The anchor of a multi-line text not hung from its top row: the point of its whole rectangle
// that the origin names.
T3DLongPoint MultiLineTextAnchor(TGdrText& Text, TTextOrigin Origin)
{
    const T3DLongPoint Pos = Text.Position();
    const TLongRectPoints R =
        Text.GetTextRectPoints(Text.TheText(), ExportState().DrawControl, false, Pos);
    switch (Origin) {
    case to_LB:
        return {R[0].X, R[0].Y, Pos.Z};
    case to_CB:
        return Mid(R[0], R[1], Pos.Z);
    case to_RB:
        return {R[1].X, R[1].Y, Pos.Z};
    case to_LC:
        return Mid(R[3], R[4], Pos.Z);
    case to_CC:
        return {RoundExport(R[1].X / 2.0 + R[3].X / 2.0), RoundExport(R[0].Y / 2.0 + R[2].Y / 2.0),
                Pos.Z};
    case to_RC:
        return Mid(R[1], R[2], Pos.Z);
    default:
        return Pos;
    }
}

TPLineObj TextFramePolyline(TGdrText& Text, bool AsDefinition, bool Invisible)
{
    const T3DLongPoint Pos = Text.Position();
    const TLongRectPoints R = Text.ExpandTextRectPoints(
        Text.GetTextRectPoints(Text.TheText(), ExportState().DrawControl, false, Pos), 0.4);
    TPLineObj F;
    for (const TLongPoint& P : R)
        F.Points.push_back(ToDrawingPoint3D(P.X, P.Y, Pos.Z));
    F.Color = ExportColor(Text.PenIndex());
    F.Visible = Text.Visible() && !Invisible;
    F.LayerHandle = ExportLayerHandle(Text.Lay(), AsDefinition);
    return F;
}

Integer CheckedInt(qint64 V)
{
    if (V < std::numeric_limits<Integer>::min() || V > std::numeric_limits<Integer>::max())
        throw ERangeError(QStringLiteral("Value %1 out of range").arg(V));
    return Integer(V);
}

} // namespace

Integer RoundExport(double Value)
{
    const double R = std::nearbyint(Value);
    if (!(R >= std::numeric_limits<Integer>::min() && R <= std::numeric_limits<Integer>::max()))
        throw ERangeError(QStringLiteral("Value %1 out of range").arg(Value));
    return Integer(R);
}

int ExportColor(TColor Color)
{
    return ExportColorCode(ExportState().Maps, StandardColorIndex(Color, 0)).trimmed().toInt();
}

bool IsBandLineStyle(int Style)
{
    return (Style >= 14 && Style <= 25) || Style == 31 || Style == 32 ||
           (Style >= 39 && Style <= 41) || (Style >= 43 && Style <= 47);
}

THandleStr ExportLineTypeHandle(TACADDrawing& Target, int Style)
{
    const bool Dravo = Style >= 48 && Style <= 53 && OemType() == oem_Dravo;
    if (Style == 0 || IsBandLineStyle(Style) || Dravo)
        return LineTypeByName(Target, QStringLiteral("CONTINUOUS"));
    if (!IsDrawnStyle(Style)) {
        // One line of a style without a drawing must not stop the whole export.
        ExportState().Warn(
            QStringLiteral("Lines of style %1 have no line type and are written continuous")
                .arg(Style));
        return LineTypeByName(Target, QStringLiteral("CONTINUOUS"));
    }
    return LineTypeByName(Target, QString::number(Style & 0x7F));
}

int DistinctPointCount(const std::vector<TPoint3DDouble>& Points)
{
    int N = int(Points.size());
    if (N > 1 && SamePoint3DDouble(Points.front(), Points.back()))
        --N;
    return N;
}

std::array<TPoint3DDouble, 4> SolidCorners(const std::vector<TPoint3DDouble>& Points)
{
    switch (DistinctPointCount(Points)) {
    case 3:
        return {Points[0], Points[1], Points[2], Points[2]};
    case 4:
        return {Points[0], Points[1], Points[3], Points[2]};
    default:
        throw Exception(QStringLiteral("To many edges in polyline to export as solid"));
    }
}

void ExportLineGeometry(TDWGEntityList& EntityList, const TGdrLine& Line, bool AsDefinition)
{
    if (Line.PenIndex() == ExportPlaceholderColor)
        return;
    TACADDrawing& Target = *EntityList.BlockHeaderList()->Drawing();
    const TExchangeScale& Scale = ExchangeScale();
    std::vector<T3DLongPoint> Raw;
    std::vector<TPoint3DDouble> Points;
    for (int I = 0; Line.Points() && I < Line.Points()->Count(); ++I)
        if (const TJoinPoint* P = Line.Points()->Point(I)) {
            const T3DLongPoint Pos = P->Position();
            Raw.push_back(Pos);
            Points.push_back(ToDrawingPoint3D(Pos.X, Pos.Y, Pos.Z));
        }
    const std::vector<double> Bulges(Points.size(), Line.ArcLine() ? 1.0 : 0.0);
    const int Style = int(Line.LineStyle());
    const THandleStr LineType = ExportLineTypeHandle(Target, Style);
    const double Width = double(Line.PenWidth()) / Scale.LengthDivisor;
    const Integer Thickness = RoundExport(Width);
    const THandleStr Layer = ExportLayerHandle(Line.Lay(), AsDefinition);
    const int Color = ExportColor(Line.PenIndex());
    if (Line.CurvedLine()) {
        auto S = TDWGSPLineObj::CreateDefaults(&Target);
        S->FitPoints = Points;
        EntityList.AddSPline(*S, Color, Thickness, Width, LineType, Layer);
        return;
    }
    if (IsBandLineStyle(Style)) {
        const int Last = int(Raw.size()) - 2;
        const bool Both = Line.Extended() || Line.ClosedLine();
        for (int I = 0; I <= Last; ++I) {
            std::array<T3DLongPoint, 4> C;
            ThickSegmentCorners(Raw[std::size_t(I)], Raw[std::size_t(I) + 1], Line.Distance(), C,
                                Both || I > 0, Both || I < Last, Line.Distance());
            auto D = [&](int K) {
                return ToDrawingPoint3D(C[std::size_t(K)].X, C[std::size_t(K)].Y,
                                        C[std::size_t(K)].Z);
            };
            EntityList.AddTraceOrSolid(true, D(3), D(0), D(2), D(1), Color, Thickness, LineType,
                                       Layer, true);
        }
        return;
    }
    const int Distinct = DistinctPointCount(Points);
    if (Line.Filled() && (Distinct == 3 || Distinct == 4)) {
        const auto C = SolidCorners(Points);
        EntityList.AddTraceOrSolid(true, C[0], C[1], C[2], C[3], Color, Thickness, LineType, Layer,
                                   Line.Visible());
        return;
    }
    EntityList.AddPolyline(Points, Bulges, Color, Thickness, Width, Line.Filled(), LineType, Layer,
                           Line.Visible());
}

void ExportArc(TDWGEntityList& EntityList, const TArc& Arc, bool AsDefinition)
{
    if (Arc.PenIndex() == ExportPlaceholderColor)
        return;
    TACADDrawing& Target = *EntityList.BlockHeaderList()->Drawing();
    const TExchangeScale& Scale = ExchangeScale();
    const THandleStr LineType = LineTypeByName(Target, QStringLiteral("CONTINUOUS"));
    const int Color = ExportColor(Arc.PenIndex());
    const T3DLongPoint P = Arc.Position();
    const TPoint3DDouble Centre = ToDrawingPoint3D(P.X, P.Y, P.Z);
    const double Radius = double(Arc.Radius()) / Scale.LengthDivisor;
    const Integer Thickness = RoundExport(double(Arc.PenWidth()) / Scale.LengthDivisor);
    const THandleStr Layer = ExportLayerHandle(Arc.Lay(), AsDefinition);
    if (Arc.Circle() || Arc.EllipsFactor() != 0) {
        EntityList.AddCircle(Centre, Radius, Color, Thickness, Arc.Filled(), LineType, Layer,
                             Arc.Visible());
        return;
    }
    const double ToRad = DegToRad / Scale.AngleDivisor;
    EntityList.AddArc(Centre, Radius, Arc.StartAng() * ToRad, Arc.EndAng() * ToRad, Color,
                      Thickness, Arc.Filled(), LineType, Layer, Arc.Visible());
}

String DataFieldTag(int DataNo, const String& Text, int Index)
{
    static const std::pair<int, const char*> Names[] = {{1, "SystemUsername"},
                                                        {2, "SystemDate"},
                                                        {3, "SystemTime"},
                                                        {4, "SystemCompany"},
                                                        {5, "SystemProgramType"},
                                                        {6, "SystemPath"},
                                                        {11, "ProjectTitle"},
                                                        {12, "Filename"},
                                                        {13, "RDSlist"},
                                                        {15, "Logo"},
                                                        {16, "CreateTime"},
                                                        {17, "Remarks"},
                                                        {19, "Logo2"},
                                                        {21, "PageIndex"},
                                                        {22, "PageNumber"},
                                                        {23, "PageTitle"},
                                                        {24, "PageTime"},
                                                        {25, "PageScale"},
                                                        {26, "PagePrintScale"},
                                                        {27, "PageTextCorner"},
                                                        {28, "FirstUsedPage"},
                                                        {29, "LastUsedPage"},
                                                        {30, "NextUsedPage"},
                                                        {31, "PrevUsedPage"},
                                                        {32, "UsedPages"},
                                                        {35, "PageRDS"},
                                                        {36, "Picture"},
                                                        {37, "PageCreateTime"},
                                                        {38, "PageNameIndexed"},
                                                        {39, "PageFirstLastItems"},
                                                        {310, "PagePrintedTime"},
                                                        {311, "PageRemarks"},
                                                        {312, "PageActiveLayer"},
                                                        {313, "PageGroupLayers"},
                                                        {381, "LastUsedWireNo"}};
    if (DataNo == 10)
        return QStringLiteral("DF_ProjectData[%1]").arg(Text);
    if (DataNo == 20)
        return QStringLiteral("DF_PageData[%1]").arg(Text);
    for (const auto& [No, Name] : Names)
        if (No == DataNo)
            return QStringLiteral("DF_") + QLatin1String(Name);
    return QStringLiteral("DF") + QString::number(Index);
}

TTextAlignment TextAlignmentOf(TTextOrigin Origin)
{
    static const TTextAlignment Table[] = {{0, 1, 7}, {1, 1, 8}, {2, 1, 9}, {0, 2, 4}, {1, 2, 5},
                                           {2, 2, 6}, {0, 3, 1}, {1, 3, 2}, {2, 3, 3}};
    const int I = int(Origin);
    return I >= 0 && I < 9 ? Table[I] : Table[0];
}

String MTextFontPrefix(const String& S, const String& FontName, bool Bold, bool Italic,
                       int CodePage)
{
    String F;
    if (!FontName.isEmpty())
        F = FontName + QLatin1Char('|');
    F += Bold ? QStringLiteral("B1|") : QStringLiteral("B0|");
    F += Italic ? QStringLiteral("I1|") : QStringLiteral("I0|");
    F += QLatin1Char('p') + QString::number(CodePage);
    return QStringLiteral("{\\f") + F + QLatin1Char(';') + S + QLatin1Char('}');
}

String MTextWidthPrefix(const String& S, double Factor)
{
    // Two decimals, "." and "," whatever the locale.
    return QStringLiteral("\\W") + QLocale::c().toString(Factor, 'f', 2) + QLatin1Char(';') + S;
}

void TextAttributeTag(TGdrText& Text, int Index, String& Value, String& Tag, String& Prompt)
{
    const String N = QString::number(Index);
    switch (Text.TextType()) {
    case tt_DataField: {
        auto* F = dynamic_cast<TDataField*>(&Text);
        Tag = DataFieldTag(F ? F->DataNo() : 0, Text.TheText(), Index);
        Prompt = F ? F->PreStr() : String();
        Value = Text.GetPASDisplayText();
        break;
    }
    case tt_SymbolName:
        Tag = QStringLiteral("SN");
        Prompt = QStringLiteral("Symbol name");
        if (auto* Name = dynamic_cast<TNameText*>(&Text))
            Value = Name->GetPASDisplayText(ExportState().DrawControl, true);
        break;
    case tt_SymbolType:
        Tag = QStringLiteral("ST");
        Prompt = QStringLiteral("Symbol type");
        break;
    case tt_SymbolArticle:
        Tag = QStringLiteral("SA");
        Prompt = QStringLiteral("Symbol article");
        break;
    case tt_SymbolFunction:
        Tag = QStringLiteral("SF");
        Prompt = QStringLiteral("Symbol function");
        break;
    case tt_PinName:
        Tag = QStringLiteral("PN") + N;
        Prompt = QStringLiteral("Pin name");
        break;
    case tt_PinFunction:
        Tag = QStringLiteral("PF") + N;
        Prompt = QStringLiteral("Pin function");
        break;
    case tt_PinLabel:
        Tag = QStringLiteral("PL") + N;
        Prompt = QStringLiteral("Pin label");
        break;
    case tt_PinDescription:
        Tag = QStringLiteral("PD") + N;
        Prompt = QStringLiteral("Pin description");
        break;
    case tt_SignalRef:
    case tt_SingleRef:
        Tag = QStringLiteral("REF") + N;
        Prompt.clear();
        Value = Text.GetPASDisplayText();
        break;
    default:
        break;
    }
}

void ExportText(TDWGEntityList& EntityList, const TGdrText& AText, const String& TextStr,
                bool AsDefinition, int Index, const T3DLongPoint& Offset, double Scale,
                int Rotation, TPLineObjList* FrameList, bool NoAttributes, bool ForceInvisible)
{
    if (AText.PenIndex() == ExportPlaceholderColor || IsBlank(TextStr) ||
        (AText.TextType() == tt_SignalRef && AText.TheText().isEmpty()))
        return;
    TACADDrawing& Target = *EntityList.BlockHeaderList()->Drawing();
    const TExchangeScale& Units = ExchangeScale();
    const TIoDataMaps* Maps = ExportState().Maps;
    TDrawControl* DC = ExportState().DrawControl;
    if (AttribsAsFreeTexts())
        NoAttributes = true;
    // Working values: the text-corner turn is made on a copy, the model stays as it is.
    auto& Text = const_cast<TGdrText&>(AText);
    std::unique_ptr<TGdrText> Turned;
    Integer Dir = CheckedInt(qint64(Text.Direction()) + Rotation);
    if (TextCornerTurns(CurrentTextCorner(), ((Dir % 3600) + 3600) % 3600) && !Text.Fixed()) {
        Turned.reset(Text.Copy());
        Turned->SetDirection(Text.Direction() >= 1800 ? Text.Direction() - 1800
                                                      : Text.Direction() + 1800);
        Turned->SetOrigin(TTextOrigin(8 - Text.Origin()));
    }
    TGdrText& W = Turned ? *Turned : Text;
    const TTextOrigin Origin = W.Origin();
    Dir = W.Direction();
    const int Color = ExportColor(W.PenIndex());

    bool Attribute = IsAttributeType(W.TextType()) && !NoAttributes;
    String Value = TextStr, Tag, Prompt;
    if (Attribute)
        TextAttributeTag(W, Index, Value, Tag, Prompt);
    const bool MultiLine = Value.contains(QLatin1Char('^'));
    if (!AsDefinition && MultiLine)
        Attribute = false; // a multi-line text is never an attribute of an insert
    T3DLongPoint Anchor = W.Position();
    if (MultiLine && Origin != to_LT && Origin != to_CT && Origin != to_RT)
        Anchor = MultiLineTextAnchor(W, Origin);

    TTextData Data;
    Data.height = double(W.Height()) / Units.TextHeightDivisor;
    double MetricWidth = 0;
    if (W.StoredWidth() != 0) {
        Data.widthfactor = double(W.StoredWidth()) / W.Height() * ProportionalFactor();
        MetricWidth = double(W.StoredWidth()) * 100;
    } else {
        Data.widthfactor = 0.66 * ProportionalFactor();
        MetricWidth = RoundExport(W.Height() * 0.66 * 100);
    }
    Data.rotang = double(Dir) / Units.AngleDivisor * DegToRad;
    const TTextAlignment Align = TextAlignmentOf(Origin);
    Data.justification = Align.justification;
    Data.vertalignment = Align.vertalignment;
    const bool Invisible = W.Invisible() || ForceInvisible;
    if (W.FontNo() > 0)
        Data.shapefileobjhandle =
            Target.ShapefileList()->FindByName(Defs()->TextFontName(W.FontNo()));

    T3DLongPoint Align3 = Anchor;
    T3DLongPoint Start = Anchor;
    if (!MultiLine && DC && TextFont()) {
        if (W.FontNo() > 0)
            W.SetWinFont(DC);
        TextFont()->SetLastFontNo(W.FontNo());
        TextFont()->SetIsPropSpacing(W.Proportional());
        const TLongPoint S =
            TextFont()->WHStartPoint(DC, Origin, RoundExport(MetricWidth),
                                     CheckedInt(qint64(W.Height()) * 100), Value, Anchor, Dir);
        Start = {S.X, S.Y, Anchor.Z};
    }
    if (!AsDefinition && W.TextType() == tt_DataField) {
        if (Scale != 1.0) {
            Data.height *= Scale;
            Start = {RoundExport(Start.X * Scale), RoundExport(Start.Y * Scale),
                     RoundExport(Start.Z * Scale)};
            Align3 = {RoundExport(Align3.X * Scale), RoundExport(Align3.Y * Scale), Align3.Z};
        }
        Start.X = CheckedInt(qint64(Start.X) + Offset.X);
        Start.Y = CheckedInt(qint64(Start.Y) + Offset.Y);
        Align3.X = CheckedInt(qint64(Align3.X) + Offset.X);
        Align3.Y = CheckedInt(qint64(Align3.Y) + Offset.Y);
        if (Rotation != 0) {
            Data.rotang += double(Rotation) / Units.AngleDivisor * DegToRad;
            for (T3DLongPoint* P : {&Start, &Align3}) {
                TLongPoint R{CheckedInt(qint64(P->X) - Offset.X),
                             CheckedInt(qint64(P->Y) - Offset.Y)};
                RotateLongPoint(R, Rotation);
                P->X = CheckedInt(qint64(R.X) + Offset.X);
                P->Y = CheckedInt(qint64(R.Y) + Offset.Y);
            }
            Align3.Z = 0;
        }
        if (!IsBlank(Value) && Value.startsWith(QLatin1Char('\t'))) {
            Start.X = CheckedInt(qint64(Start.X) + 15000);
            Align3.X = CheckedInt(qint64(Align3.X) + 15000);
            Value.remove(0, 1);
        }
    }
    Data.secondtextloc = ToDrawingPoint2D(Align3.X, Align3.Y);
    const THandleStr Layer = ExportLayerHandle(W.Lay(), AsDefinition);
    const TPoint3DDouble Pt = ToDrawingPoint3D(Start.X, Start.Y, Start.Z);
    if (Attribute && AsDefinition) {
        EntityList.AddAttDef(Pt, Data, Color, EncodeExportText(Maps, Tag),
                             EncodeExportText(Maps, Prompt), String(), Layer, Invisible);
        return;
    }
    if (Attribute) {
        EntityList.AddAttr(Pt, Data, Color, EncodeExportText(Maps, Tag),
                           EncodeExportText(Maps, Value), Layer, Invisible, false);
    } else if (MultiLine) {
        auto M = TDWGMTextObj::CreateDefaults(&Target);
        M->attachpt = Align.attachpt;
        M->pt0 = Pt;
        const double A = double(Dir) / 10 * DegToRad;
        M->xdir = {std::cos(A), std::sin(A), 0};
        M->ht = Data.height;
        M->refrectwid = 0;
        M->boxht = 0;
        M->boxwid = 0;
        M->linespacingfactor = 1.0;
        M->linespacingstyle = 1;
        M->drawdir = 1;
        String S = EncodeMTextContents(Value);
        S = MTextFontPrefix(S, W.FontNo() > 0 ? Defs()->TextFontName(W.FontNo()) : String(),
                            W.Bold(), W.Italic(), Target.CodePageNumber());
        if (Data.widthfactor != 1.0)
            S = MTextWidthPrefix(S, Data.widthfactor);
        M->FullTextStr = EncodeExportText(Maps, S);
        M->shapefileobjhandle = Data.shapefileobjhandle;
        EntityList.AddMText(*M, Color, Layer, Invisible);
    } else {
        EntityList.AddText(Pt, EncodeExportText(Maps, Value), Data, Color, Layer, Invisible);
    }
    if (W.TextOutLine() != tb_None) {
        TPLineObjList Own;
        (FrameList ? *FrameList : Own).push_back(TextFramePolyline(W, AsDefinition, Invisible));
        if (!FrameList)
            WriteFramePolylines(EntityList, Own, false);
    }
}

void WriteFramePolylines(TDWGEntityList& EntityList, const TPLineObjList& FrameList, bool Invisible)
{
    for (const TPLineObj& F : FrameList) {
        const int Color = F.Color > 15 ? StandardColorIndex(TColor(F.Color), 7) : F.Color;
        EntityList.AddPolyline(F.Points, {}, Color, 0, F.Width, false, THandleStr(), F.LayerHandle,
                               F.Visible && !Invisible);
    }
}

void ExportLineTexts(TDWGEntityList& EntityList, const TGdrLine& Line)
{
    const TTexts* Texts = Line.LineTexts();
    for (int I = 0; Texts && I < Texts->Count(); ++I)
        if (TGdrText* T = Texts->Items(I))
            ExportText(EntityList, *T, T->GetPASDisplayText(), true, I, {}, 1.0, 0, nullptr, true,
                       !Line.Visible());
}

void ExportLine(TDWGEntityList& EntityList, const TGdrLine& Line, bool AsDefinition)
{
    ExportLineTexts(EntityList, Line);
    ExportLineGeometry(EntityList, Line, AsDefinition);
    const auto* Frame = dynamic_cast<const TRefFrame*>(&Line);
    if (!Frame)
        return;
    TDrawControl* DC = ExportState().DrawControl;
    const bool Hidden = !Frame->Visible();
    if (TNameText* Name = Frame->Name())
        ExportText(EntityList, *Name, Name->GetPASDisplayText(DC, true), false, 0, {}, 1.0, 0,
                   nullptr, true, Hidden);
    Frame->DescrTexts().ForEach(TAspectItemEnumProc<TAspectDescrText*>([&](TAspectDescrText* T) {
        if (T)
            ExportText(EntityList, *T, T->GetPASDisplayText(DC, false), false, 0, {}, 1.0, 0,
                       nullptr, true, Hidden);
    }));
}

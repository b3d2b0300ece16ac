#include "dwg/ObjectExport.h"

#include "dwg/ExchangeHelpers.h"
#include "foundation/ColorLists.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "foundation/Segments.h"
#include "model/Arcs.h"
#include "model/Line.h"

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

/*
 * Does the arithmetic behind an import: host points in 32-bit integers, drawing points and vectors
 * in doubles, and lookups that turn a drawing's codes into scales and kind numbers. The integer
 * operators compute in 64 bits and pass through one range check, so a result that does not fit
 * raises EIntOverflow instead of wrapping. GetDrawingExtents ties several routines together: it
 * reads the header through VariantToPoint3D, judges it with IsValidExtents, and otherwise merges
 * the boxes of model space and judges the result by the same test.
 */
#include "GeoRecords.h"

#include <QCoreApplication>

#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// The operands must be widened before the operation, not after it: 2147483647 + 1 arrives here as
// 2147483648 and raises, while a 32-bit sum would already have overflowed. The product of two
// int32_t values always fits in 64 bits.
int32_t Checked(int64_t V)
{
    if (V < std::numeric_limits<int32_t>::min() || V > std::numeric_limits<int32_t>::max())
        throw EIntOverflow(QStringLiteral("Integer overflow"));
    return int32_t(V);
}

} // namespace

TKvnPoint3DEx TKvnPoint3DEx::operator+(const TKvnPoint3DEx& B) const
{
    return {Checked(int64_t(X) + B.X), Checked(int64_t(Y) + B.Y), Checked(int64_t(Z) + B.Z)};
}
// Even a difference can leave the range: 0 - (-2147483648) is 2147483648, one above the largest
// int32_t.
TKvnPoint3DEx TKvnPoint3DEx::operator-(const TKvnPoint3DEx& B) const
{
    return {Checked(int64_t(X) - B.X), Checked(int64_t(Y) - B.Y), Checked(int64_t(Z) - B.Z)};
}
TKvnPoint3DEx TKvnPoint3DEx::operator*(const TKvnPoint3DEx& B) const
{
    return {Checked(int64_t(X) * B.X), Checked(int64_t(Y) * B.Y), Checked(int64_t(Z) * B.Z)};
}
TKvnPoint3DEx TKvnPoint3DEx::operator*(int32_t K) const
{
    return {Checked(int64_t(X) * K), Checked(int64_t(Y) * K), Checked(int64_t(Z) * K)};
}

TOdRectDouble TOdRectDouble::Empty()
{
    return {DBL_MAX, DBL_MIN, DBL_MIN, DBL_MAX};
}

// Replaces an existing entry and never grows the list. A negative index becomes a huge
// std::size_t, so at() raises std::out_of_range for it as for one past the end.
void TKvnPoint3DList::SetItems(int AIndex, const TKvnPoint3DEx& APt)
{
    FItems.at(std::size_t(AIndex)) = std::make_unique<TKvnPoint3DObj>(APt);
}

int TKvnPoint3DList::Add(const TKvnPoint3DEx& APt)
{
    FItems.push_back(std::make_unique<TKvnPoint3DObj>(APt));
    return Count() - 1;
}

// Linear search; with duplicates the lowest index wins.
int TKvnPoint3DList::IndexOf(const TKvnPoint3DEx& APt) const
{
    for (std::size_t I = 0; I < FItems.size(); ++I)
        if (FItems[I]->Rec == APt)
            return int(I);
    return -1;
}

TKvnPoint3DEx MakePoint3D(int32_t X, int32_t Y, int32_t Z)
{
    return {X, Y, Z};
}

TKvnPoint3DEx MakePoint2D(int32_t X, int32_t Y)
{
    return {X, Y, 0};
}

// The edges count as inside, and Z is ignored. Y grows upwards, so ARect[3] is the lower bound:
// with {0, 10, 20, 5} the point (20, 5) is inside and (20, 4) is not.
bool PointInRect(const std::array<int32_t, 4>& ARect, const TKvnPoint3DEx& APt)
{
    return ARect[0] <= APt.X && APt.X <= ARect[2] && ARect[3] <= APt.Y && APt.Y <= ARect[1];
}

// Distance in the XY plane; Z takes no part, so (0, 0, 0) and (3, 4, 9) are 5 apart.
double PointDistance(const TKvnPoint3DEx& A, const TKvnPoint3DEx& B)
{
    // Converting the first operand makes the subtraction run in double, so points at opposite ends
    // of the integer range do not overflow.
    const double Dx = double(B.X) - A.X, Dy = double(B.Y) - A.Y;
    if (A.X == B.X)
        return std::abs(Dy);
    if (A.Y == B.Y)
        return std::abs(Dx);
    return std::sqrt(Dx * Dx + Dy * Dy);
}

// Z stays as it is. The sum goes through the checked operator+, so an offset out of range raises
// EIntOverflow.
TKvnPoint3DEx OffsetPoint(const TKvnPoint3DEx& P, int32_t DX, int32_t DY)
{
    return P + TKvnPoint3DEx{DX, DY, 0};
}

TKvnPoint3DEx OffsetPoint(const TKvnPoint3DEx& P, int32_t DX, int32_t DY, int32_t DZ)
{
    return P + TKvnPoint3DEx{DX, DY, DZ};
}

// V is not normalised: the point moves by K times the length of V, which equals K only for a unit
// vector.
TOdPoint3D PointPlusScaled(const TOdPoint3D& P, const TOdVector3D& V, double K)
{
    return P + V * K;
}

double VectorLength(const TOdVector3D& V)
{
    return std::sqrt(V.X * V.X + V.Y * V.Y + V.Z * V.Z);
}

// Angle in radians in the XY plane, from -3π/2 to π/2 and not normalised: (-1, 1) gives -π/4 - π =
// -5π/4, the same direction as 3π/4. Compare results only after bringing them to one range.
double DirectionAngle(const TOdVector3D& V)
{
    // Keeps the division below from a zero divisor; a vector without X and Y gives 0.
    if (V.X == 0)
        return V.Y > 0 ? std::numbers::pi / 2 : V.Y < 0 ? -std::numbers::pi / 2 : 0;
    const double A = std::atan(V.Y / V.X);
    return V.X < 0 ? A - std::numbers::pi : A;
}

QVariant Point3DToVariant(const TOdPoint3D& P)
{
    return QVariantList{P.X, P.Y, P.Z};
}

QVariant Point2DToVariant(const TOdPoint2D& P)
{
    return QVariantList{P.X, P.Y};
}

// Reads back what Point3DToVariant writes. A two-element list from Point2DToVariant raises, as
// does a variant that holds no list; elements after the third are ignored.
TOdPoint3D VariantToPoint3D(const QVariant& V)
{
    const QVariantList L = V.toList();
    if (L.size() < 3)
        throw EConvertError(QStringLiteral("A 3-D point needs three coordinates"));
    return {L[0].toDouble(), L[1].toDouble(), L[2].toDouble()};
}

// A minimum of 1e20 or a maximum of -1e20 marks extents that were never set, so the comparisons
// are strict. The width in X must be positive as well.
bool IsValidExtents(const TOdPoint3D& AMin, const TOdPoint3D& AMax)
{
    return AMin.X < 1e20 && AMin.Y < 1e20 && AMin.Z < 1e20 && AMax.X > -1e20 && AMax.Y > -1e20 &&
           AMax.Z > -1e20 && AMax.X > AMin.X;
}

bool GetDrawingExtents(TDxfSourceDocument& ADocument, TOdPoint3D& AMin, TOdPoint3D& AMax,
                       bool AIgnoreHeader)
{
    const TOdPoint3D HMin = VariantToPoint3D(ADocument.GetVariable(QStringLiteral("EXTMIN")));
    const TOdPoint3D HMax = VariantToPoint3D(ADocument.GetVariable(QStringLiteral("EXTMAX")));
    if (!AIgnoreHeader && IsValidExtents(HMin, HMax)) {
        AMin = HMin;
        AMax = HMax;
        return true;
    }
    // The box starts inside out, so the first measured entity replaces both corners. If none is
    // measurable, AMin.X stays above AMax.X and the final check returns false; the caller must
    // then not use the corners.
    constexpr double Far = 2147483647.0;
    AMin = {Far, Far, Far};
    AMax = {-Far, -Far, -Far};
    TDxfSourceBlock& Model = ADocument.ModelSpace();
    for (int I = 0; I < Model.Count(); ++I) {
        // Keeps the application responsive on large drawings, at entities 0, 5000, 10000 and so
        // on. Event handlers can run in the middle of the measuring; without an application object
        // there are no events to process.
        if (I % 5000 == 0 && QCoreApplication::instance())
            QCoreApplication::processEvents();
        const TDxfBox B = Model.Item(I).BoundingBox();
        const TOdPoint3D Lo = TOdPoint3D::From(B.Min), Hi = TOdPoint3D::From(B.Max);
        // A vertical or horizontal line has a box without width or height: it still counts, or
        // the clip window left it out as outside the extents.
        const bool Measurable = Lo.X < 1e20 && Lo.Y < 1e20 && Lo.Z < 1e20 && Hi.X > -1e20 &&
                                Hi.Y > -1e20 && Hi.Z > -1e20 && Hi.X >= Lo.X && Hi.Y >= Lo.Y;
        if (!Measurable)
            continue;
        AMin = {std::min(AMin.X, Lo.X), std::min(AMin.Y, Lo.Y), std::min(AMin.Z, Lo.Z)};
        AMax = {std::max(AMax.X, Hi.X), std::max(AMax.Y, Hi.Y), std::max(AMax.Z, Hi.Z)};
    }
    return IsValidExtents(AMin, AMax);
}

// ACustomScale counts only for code 1. The fixed codes are ratios: 4 gives 0.25, a 1:4 reduction,
// and 15 gives 4, a 4:1 enlargement.
double ViewportScaleFactor(int AStandardScale, double ACustomScale)
{
    switch (AStandardScale) {
    case 1:
        return ACustomScale;
    case 3:
        return 0.5;
    case 4:
        return 0.25;
    case 6:
        return 0.125;
    case 7:
        return 0.1;
    case 8:
        return 0.0625;
    case 9:
        return 0.05;
    case 10:
        return 1.0 / 30;
    case 11:
        return 0.025;
    case 12:
        return 0.02;
    case 13:
        return 0.01;
    case 14:
        return 2;
    case 15:
        return 4;
    case 16:
        return 8;
    case 17:
        return 10;
    case 18:
        return 100;
    default:
        return 1;
    }
}

double ViewportScaleFactor(const TDxfSourceEntity& AViewport)
{
    return ViewportScaleFactor(AViewport.StandardScale(), AViewport.CustomScale());
}

// The position in the table is the kind number: AcDbLine is 0, AcDbRasterImage 32. Inserting or
// reordering names would renumber the kinds, so new ones belong at the end. The comparison is
// exact and case-sensitive.
int GetEntityKind(const String& AClassName)
{
    static const char* const Names[] = {"AcDbLine",
                                        "AcDbArc",
                                        "AcDbPoint",
                                        "AcDbPolyline",
                                        "AcDb2dPolyline",
                                        "AcDbAttribute",
                                        "AcDbCircle",
                                        "AcDbEllipse",
                                        "AcDbMText",
                                        "AcDbPolygonMesh",
                                        "AcDbSolid",
                                        "AcDbText",
                                        "AcDbBlockReference",
                                        "AcDbAttributeDefinition",
                                        "AcDbViewport",
                                        "AcDbTrace",
                                        "AcDbMInsertBlock",
                                        "AcDbSpline",
                                        "AcDbRegion",
                                        "AcDbFace",
                                        "AcDbHatch",
                                        "AcDbRotatedDimension",
                                        "AcDbProxyEntity",
                                        "AcDbAlignedDimension",
                                        "AcDbDiametricDimension",
                                        "AcDbRadialDimension",
                                        "AcDb2LineAngularDimension",
                                        "AcDbLeader",
                                        "AcDbTolerance",
                                        "AcDbOrdinateDimension",
                                        "AcDbBody",
                                        "AcDbOle2Frame",
                                        "AcDbRasterImage"};
    for (int I = 0; I < int(std::size(Names)); ++I)
        if (AClassName == QLatin1String(Names[I]))
            return I;
    return 255;
}

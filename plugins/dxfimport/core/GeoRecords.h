#pragma once

// The value records of the import's two worlds (the drawing's doubles, the host's integers), the
// lists of host objects and points, and the routines that read a drawing's extents and scales.

#include "ImportDecl.h"

#include "platform/rtl/Classes.h"

#include <QVariant>

#include <vector>

// Host points; arithmetic leaving the 32-bit range raises EIntOverflow.
struct TKvnPoint3DEx {
    int32_t X = 0, Y = 0, Z = 0;
    TKvnPoint3DEx operator+(const TKvnPoint3DEx& B) const;
    TKvnPoint3DEx operator-(const TKvnPoint3DEx& B) const;
    TKvnPoint3DEx operator*(const TKvnPoint3DEx& B) const; // component-wise
    TKvnPoint3DEx operator*(int32_t K) const;
    bool operator==(const TKvnPoint3DEx&) const = default;
    kvn::TKvnPoint3D ToKvn() const { return {X, Y, Z}; }
    static TKvnPoint3DEx FromKvn(const kvn::TKvnPoint3D& P) { return {P.X, P.Y, P.Z}; }
};

struct TOdPoint2D {
    double X = 0, Y = 0;
};

struct TOdPoint3D {
    double X = 0, Y = 0, Z = 0;
    TOdPoint3D operator+(const TOdPoint3D& B) const { return {X + B.X, Y + B.Y, Z + B.Z}; }
    TOdPoint3D operator-(const TOdPoint3D& B) const { return {X - B.X, Y - B.Y, Z - B.Z}; }
    TOdPoint3D operator*(const TOdPoint3D& B) const { return {X * B.X, Y * B.Y, Z * B.Z}; }
    TOdPoint3D operator*(double K) const { return {X * K, Y * K, Z * K}; }
    bool operator==(const TOdPoint3D&) const = default;
    static TOdPoint3D From(const TPoint3DDouble& P) { return {P.X, P.Y, P.Z}; }
};
using TOdVector3D = TOdPoint3D;
using TOdPoint3DArray = std::vector<TOdPoint3D>;

// Left, Top, Right, Bottom; Y upwards.
struct TOdRectDouble {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    TOdPoint2D TopLeft() const { return {Left, Top}; }
    TOdPoint2D BottomRight() const { return {Right, Bottom}; }
    bool Equals(const TOdRectDouble& R) const
    {
        return Left == R.Left && Top == R.Top && Right == R.Right && Bottom == R.Bottom;
    }
    // Left and Bottom the largest double, Top and Right the smallest positive one.
    static TOdRectDouble Empty();
};

// Borrowed host references, read back under their interface.
template <class I> class TKvnObjectList {
public:
    void Add(const kvn::KvnPtr<I>& AItem) { FItems.push_back(AItem); }
    int Count() const { return int(FItems.size()); }
    const kvn::KvnPtr<I>& Items(int AIndex) const { return FItems.at(std::size_t(AIndex)); }
    void Clear() { FItems.clear(); }

private:
    std::vector<kvn::KvnPtr<I>> FItems;
};
using TKvnStatusPointList = TKvnObjectList<kvn::IKvnStatusPoint>;
using TKvnLineList = TKvnObjectList<kvn::IKvnLine>;

class TKvnPoint3DObj : public TObject {
public:
    explicit TKvnPoint3DObj(const TKvnPoint3DEx& APt) : Rec(APt) {}
    TKvnPoint3DEx Rec;
};

class TKvnPoint3DList {
public:
    int Count() const { return int(FItems.size()); }
    TKvnPoint3DEx Items(int AIndex) const { return FItems.at(std::size_t(AIndex))->Rec; }
    void SetItems(int AIndex, const TKvnPoint3DEx& APt);
    int Add(const TKvnPoint3DEx& APt);
    int IndexOf(const TKvnPoint3DEx& APt) const; // equal in X, Y and Z; -1 none

private:
    std::vector<std::unique_ptr<TKvnPoint3DObj>> FItems;
};

TKvnPoint3DEx MakePoint3D(int32_t X, int32_t Y, int32_t Z);
TKvnPoint3DEx MakePoint2D(int32_t X, int32_t Y);
// ARect is left, top, right, bottom with top above bottom.
bool PointInRect(const std::array<int32_t, 4>& ARect, const TKvnPoint3DEx& APt);
double PointDistance(const TKvnPoint3DEx& A, const TKvnPoint3DEx& B);
TKvnPoint3DEx OffsetPoint(const TKvnPoint3DEx& P, int32_t DX, int32_t DY);
TKvnPoint3DEx OffsetPoint(const TKvnPoint3DEx& P, int32_t DX, int32_t DY, int32_t DZ);
TOdPoint3D PointPlusScaled(const TOdPoint3D& P, const TOdVector3D& V, double K);
double VectorLength(const TOdVector3D& V);
double DirectionAngle(const TOdVector3D& V);
QVariant Point3DToVariant(const TOdPoint3D& P);
QVariant Point2DToVariant(const TOdPoint2D& P);
TOdPoint3D VariantToPoint3D(const QVariant& V);

bool IsValidExtents(const TOdPoint3D& AMin, const TOdPoint3D& AMax);
// The saved header extents when valid and not ignored, else measured from model space.
bool GetDrawingExtents(TDxfSourceDocument& ADocument, TOdPoint3D& AMin, TOdPoint3D& AMax,
                       bool AIgnoreHeader);
double ViewportScaleFactor(const TDxfSourceEntity& AViewport);
double ViewportScaleFactor(int AStandardScale, double ACustomScale);
// The kind number of a class name; 255 when none.
int GetEntityKind(const String& AClassName);
inline int GetEntityKind(const TDxfSourceEntity& AEntity)
{
    return GetEntityKind(AEntity.ClassName());
}

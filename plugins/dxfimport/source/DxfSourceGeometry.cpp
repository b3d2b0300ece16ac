// Boxes and explosion of the source's entities.

#include "DxfSource.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2 * std::numbers::pi;
constexpr double DegToRad = std::numbers::pi / 180;
// Width of one character of the program's stroke font, per unit of text height.
constexpr double CharWidth = 0.66;

TPoint3DDouble Mul(const TPoint3DDouble& A, double K)
{
    return {A.X * K, A.Y * K, A.Z * K};
}
TPoint3DDouble Plus(const TPoint3DDouble& A, const TPoint3DDouble& B)
{
    return {A.X + B.X, A.Y + B.Y, A.Z + B.Z};
}
TPoint3DDouble Cross(const TPoint3DDouble& A, const TPoint3DDouble& B)
{
    return {A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X};
}
double Length(const TPoint3DDouble& A)
{
    return std::sqrt(A.X * A.X + A.Y * A.Y + A.Z * A.Z);
}
TPoint3DDouble Unit(const TPoint3DDouble& A)
{
    const double L = Length(A);
    return L == 0 ? A : Mul(A, 1 / L);
}
double Coord(const TPoint3DDouble& P, int I)
{
    return I == 0 ? P.X : I == 1 ? P.Y : P.Z;
}

// An elliptic arc C + U cos t + V sin t for t from T0 to T1 (T1 > T0): its end points and the
// extremes of each coordinate that lie on it.
void AddArc(TDxfBox& Box, const TPoint3DDouble& C, const TPoint3DDouble& U, const TPoint3DDouble& V,
            double T0, double T1)
{
    auto At = [&](double T) { return Plus(C, Plus(Mul(U, std::cos(T)), Mul(V, std::sin(T)))); };
    Box.Add(At(T0));
    Box.Add(At(T1));
    for (int I = 0; I < 3; ++I) {
        const double Ui = Coord(U, I), Vi = Coord(V, I);
        if (Ui == 0 && Vi == 0)
            continue;
        const double Base = std::atan2(Vi, Ui);
        for (double K = std::ceil((T0 - Base) / Pi); Base + K * Pi <= T1; ++K)
            Box.Add(At(Base + K * Pi));
    }
}

bool IsPlanarZ(const TPoint3DDouble& N)
{
    return N.X == 0 && N.Y == 0 && N.Z > 0;
}

TPoint3DDouble Normal(const TDbEntity& E)
{
    const auto& X = E.Header.extrusion;
    return {X[0], X[1], X[2]};
}

// A polyline's segment from A to B with a bulge, in its plane; widths widen it.
void AddSegment(TDxfBox& Box, const TDxfTransform& Ocs, const TPoint3DDouble& A,
                const TPoint3DDouble& B, double Bulge, double Width)
{
    const double H = Width / 2;
    auto AddWide = [&](const TPoint3DDouble& P) {
        if (H == 0) {
            Box.Add(Ocs.Apply(P));
            return;
        }
        for (const double Dx : {-H, H})
            for (const double Dy : {-H, H})
                Box.Add(Ocs.Apply({P.X + Dx, P.Y + Dy, P.Z}));
    };
    if (Bulge == 0 || (A.X == B.X && A.Y == B.Y)) {
        AddWide(A);
        AddWide(B);
        return;
    }
    const double Dx = B.X - A.X, Dy = B.Y - A.Y;
    const double Chord = std::hypot(Dx, Dy);
    const double K = (1 - Bulge * Bulge) / (4 * Bulge);
    const TPoint3DDouble C{(A.X + B.X) / 2 - Dy * K, (A.Y + B.Y) / 2 + Dx * K, A.Z};
    const double R = Chord * (1 + Bulge * Bulge) / (4 * std::abs(Bulge)) + H;
    double T0 = std::atan2(A.Y - C.Y, A.X - C.X);
    double Sweep = 4 * std::atan(Bulge);
    if (Sweep < 0) {
        T0 += Sweep;
        Sweep = -Sweep;
    }
    TDxfBox Local;
    AddArc(Local, C, {R, 0, 0}, {0, R, 0}, T0, T0 + Sweep);
    if (H != 0) {
        const double Ri = std::max(0.0, R - 2 * H);
        AddArc(Local, C, {Ri, 0, 0}, {0, Ri, 0}, T0, T0 + Sweep);
    }
    for (const double X : {Local.Min.X, Local.Max.X})
        for (const double Y : {Local.Min.Y, Local.Max.Y})
            Box.Add(Ocs.Apply({X, Y, A.Z}));
}

// A text of N characters of the stroke rule at P, rotated, as its four corners.
void AddTextBox(TDxfBox& Box, const TDxfTransform& Ocs, const TPoint3DDouble& P, double Width,
                double Height, double Rotation, double DropX = 0, double DropY = 0)
{
    const double C = std::cos(Rotation), S = std::sin(Rotation);
    for (const double X : {DropX, DropX + Width})
        for (const double Y : {DropY, DropY + Height})
            Box.Add(Ocs.Apply({P.X + X * C - Y * S, P.Y + X * S + Y * C, P.Z}));
}

double TextWidth(const String& Text, double Height, double WidthFactor)
{
    return CharWidth * Height * double(Text.size()) * (WidthFactor == 0 ? 1 : WidthFactor);
}

// The lines of a multi-line text without its formatting codes.
QStringList MTextLines(const String& Text)
{
    String T = Text;
    T.replace(QStringLiteral("\\P"), QStringLiteral("\n"));
    static const QRegularExpression Codes(QStringLiteral("\\\\[A-Za-z][^;\\\\{}]*;|[{}]"));
    T.remove(Codes);
    return T.split(u'\n');
}

void AddTagPoints(TDxfBox& Box, const TDbEntity& E)
{
    const auto& Tags = E.ProxyTags;
    for (std::size_t I = 0; I + 1 < Tags.size(); ++I) {
        const int C = Tags[I].Code;
        if (C < 10 || C > 18 || Tags[I + 1].Code != C + 10)
            continue;
        TPoint3DDouble P{Tags[I].Value.trimmed().toDouble(), Tags[I + 1].Value.trimmed().toDouble(),
                         0};
        if (I + 2 < Tags.size() && Tags[I + 2].Code == C + 20)
            P.Z = Tags[I + 2].Value.trimmed().toDouble();
        Box.Add(P);
    }
}

TDxfBox ProxyBox(TDxfSourceDocument& Doc, const TDbEntity& E)
{
    TDxfBox Box;
    const TDxfSourceEntity S(&Doc, &E, -1, -1);
    switch (S.ProxyKind()) {
    case TDxfProxyKind::Point:
        Box.Add(S.ProxyPoint(10));
        break;
    case TDxfProxyKind::Face3D:
        for (const int C : {10, 11, 12, 13})
            Box.Add(S.ProxyPoint(C));
        break;
    case TDxfProxyKind::Dimension: {
        // Its drawing is its block, inserted at the origin.
        if (TDxfSourceBlock* B = Doc.FindBlock(S.DimensionBlock()))
            Box.Add(B->Extents());
        if (!Box.Valid())
            AddTagPoints(Box, E);
        break;
    }
    case TDxfProxyKind::Leader:
        for (const TPoint3DDouble& P : S.ProxyPoints(10))
            Box.Add(P);
        break;
    case TDxfProxyKind::Image: {
        const TPoint3DDouble O = S.ProxyPoint(10), U = S.ProxyPoint(11), V = S.ProxyPoint(12),
                             Size = S.ProxyPoint(13);
        const TPoint3DDouble W = Mul(U, Size.X), H = Mul(V, Size.Y);
        Box.Add(O);
        Box.Add(Plus(O, W));
        Box.Add(Plus(O, H));
        Box.Add(Plus(Plus(O, W), H));
        break;
    }
    default:
        AddTagPoints(Box, E);
    }
    return Box;
}

TDxfBox PolylineBox(const TDbEntity& E, const TPLineData& P,
                    const std::vector<const TDbEntity*>& Vertices)
{
    TDxfBox Box;
    const bool Flat = (P.polyflag & (8 | 16 | 64)) == 0;
    const TDxfTransform Ocs = Flat ? TDxfTransform::Ocs(Normal(E)) : TDxfTransform{};
    std::vector<const TVertexData*> V;
    for (const TDbEntity* X : Vertices)
        if (const auto* D = std::get_if<TVertexData>(&X->Data)) {
            // A polyface's face records carry no point.
            if ((P.polyflag & 64) && (D->vertexflag & 128) && !(D->vertexflag & 64))
                continue;
            V.push_back(D);
        }
    if (!Flat) {
        for (const TVertexData* D : V)
            Box.Add(D->pt0);
        return Box;
    }
    const bool Closed = (P.polyflag & 1) != 0;
    for (std::size_t I = 0; I < V.size(); ++I) {
        const bool Last = I + 1 == V.size();
        if (Last && !Closed) {
            AddSegment(Box, Ocs, {V[I]->pt0.X, V[I]->pt0.Y, P.z1}, {V[I]->pt0.X, V[I]->pt0.Y, P.z1},
                       0, std::max(V[I]->StartWidth, V[I]->EndWidth));
            break;
        }
        const TVertexData* N = V[Last ? 0 : I + 1];
        AddSegment(Box, Ocs, {V[I]->pt0.X, V[I]->pt0.Y, P.z1}, {N->pt0.X, N->pt0.Y, P.z1},
                   V[I]->Bulge, std::max(V[I]->StartWidth, V[I]->EndWidth));
    }
    return Box;
}

// The database keeps the file's closed bit of a light-weight polyline as 0x200.
bool LwClosed(const TLWPlineData& L)
{
    return (L.Flag & 0x200) != 0;
}

TDxfBox LwPolylineBox(const TDbEntity& E, const TLWPlineData& L)
{
    TDxfBox Box;
    const TDxfTransform Ocs = TDxfTransform::Ocs(Normal(E));
    const bool Closed = LwClosed(L);
    const auto& V = L.Points;
    for (std::size_t I = 0; I < V.size(); ++I) {
        const bool Last = I + 1 == V.size();
        const double W = std::max({L.constantwidth, V[I].StartWidth, V[I].EndWidth});
        const TPoint3DDouble A{V[I].X, V[I].Y, L.elevation};
        if (Last && !Closed) {
            AddSegment(Box, Ocs, A, A, 0, W);
            break;
        }
        const auto& N = V[Last ? 0 : I + 1];
        AddSegment(Box, Ocs, A, {N.X, N.Y, L.elevation}, V[I].Bulge, W);
    }
    return Box;
}

template <class TTextish> TDxfBox TextBox(const TDbEntity& E, const TTextish& T, const String& S)
{
    TDxfBox Box;
    const TTextData& D = T.TextData;
    AddTextBox(Box, TDxfTransform::Ocs(Normal(E)), T.pt0, TextWidth(S, D.height, D.widthfactor),
               D.height, D.rotang);
    return Box;
}

TDxfBox MTextBox(const TMTextData& M)
{
    TDxfBox Box;
    const QStringList Lines = MTextLines(M.FullTextStr);
    qsizetype Chars = 0;
    for (const String& L : Lines)
        Chars = std::max(Chars, L.size());
    const double W = std::max(M.refrectwid, CharWidth * M.ht * double(Chars));
    const double H = M.ht + (double(Lines.size()) - 1) * M.ht * 5.0 / 3.0 * M.linespacingfactor;
    const int Col = (M.attachpt - 1) % 3, Row = (M.attachpt - 1) / 3;
    const double DropX = -W * Col / 2.0;
    const double DropY = Row == 0 ? -H : Row == 1 ? -H / 2 : 0;
    AddTextBox(Box, {}, M.pt0, W, H, std::atan2(M.xdir.Y, M.xdir.X), DropX, DropY);
    return Box;
}

TDxfBox InsertBox(TDxfSourceDocument& Doc, const TDbEntity& E, const TInsertData& I)
{
    TDxfBox Box;
    const int B = Doc.Database().FindBlockByHandle(I.blockheaderobjhandle);
    if (B < 0)
        return Box;
    const TDxfBox Inner = Doc.BlockExtents(B);
    if (!Inner.Valid())
        return Box;
    const TDxfTransform T = TDxfSourceEntity(&Doc, &E, -1, -1).InsertTransform();
    const double C = std::cos(I.rotang), S = std::sin(I.rotang);
    const TDxfTransform O = TDxfTransform::Ocs(Normal(E));
    for (int Row = 0; Row < std::max<int>(1, I.numrows); ++Row)
        for (int Col = 0; Col < std::max<int>(1, I.numcols); ++Col) {
            const double Dx = Col * I.coldist, Dy = Row * I.rowdist;
            const TPoint3DDouble Shift = O.ApplyVector({Dx * C - Dy * S, Dx * S + Dy * C, 0});
            for (const double X : {Inner.Min.X, Inner.Max.X})
                for (const double Y : {Inner.Min.Y, Inner.Max.Y})
                    for (const double Z : {Inner.Min.Z, Inner.Max.Z})
                        Box.Add(Plus(T.Apply({X, Y, Z}), Shift));
        }
    return Box;
}

} // namespace

void TDxfBox::Add(const TPoint3DDouble& P)
{
    Min = {std::min(Min.X, P.X), std::min(Min.Y, P.Y), std::min(Min.Z, P.Z)};
    Max = {std::max(Max.X, P.X), std::max(Max.Y, P.Y), std::max(Max.Z, P.Z)};
}

void TDxfBox::Add(const TDxfBox& B)
{
    if (B.Valid()) {
        Add(B.Min);
        Add(B.Max);
    }
}

TPoint3DDouble TDxfTransform::Apply(const TPoint3DDouble& P) const
{
    return {M[0] * P.X + M[1] * P.Y + M[2] * P.Z + M[3],
            M[4] * P.X + M[5] * P.Y + M[6] * P.Z + M[7],
            M[8] * P.X + M[9] * P.Y + M[10] * P.Z + M[11]};
}

TPoint3DDouble TDxfTransform::ApplyVector(const TPoint3DDouble& V) const
{
    return {M[0] * V.X + M[1] * V.Y + M[2] * V.Z, M[4] * V.X + M[5] * V.Y + M[6] * V.Z,
            M[8] * V.X + M[9] * V.Y + M[10] * V.Z};
}

TDxfTransform TDxfTransform::Then(const TDxfTransform& Outer) const
{
    TDxfTransform R;
    const auto& A = Outer.M;
    for (int Row = 0; Row < 3; ++Row) {
        for (int Col = 0; Col < 4; ++Col) {
            double V = Col == 3 ? A[std::size_t(Row * 4 + 3)] : 0;
            for (int K = 0; K < 3; ++K)
                V += A[std::size_t(Row * 4 + K)] * M[std::size_t(K * 4 + Col)];
            R.M[std::size_t(Row * 4 + Col)] = V;
        }
    }
    return R;
}

TDxfTransform TDxfTransform::Ocs(const TPoint3DDouble& Extrusion)
{
    TDxfTransform T;
    const TPoint3DDouble N = Unit(Extrusion);
    if (Length(N) == 0 || IsPlanarZ(N))
        return T;
    // The arbitrary axis rule of the format.
    const TPoint3DDouble Ax = std::abs(N.X) < 1.0 / 64 && std::abs(N.Y) < 1.0 / 64
                                  ? Unit(Cross({0, 1, 0}, N))
                                  : Unit(Cross({0, 0, 1}, N));
    const TPoint3DDouble Ay = Unit(Cross(N, Ax));
    T.M = {Ax.X, Ay.X, N.X, 0, Ax.Y, Ay.Y, N.Y, 0, Ax.Z, Ay.Z, N.Z, 0};
    return T;
}

TDxfBox EntityBox(TDxfSourceDocument& ADoc, const TDbBlock& ABlock, std::size_t AIndex)
{
    const TDbEntity& E = ABlock.Entities[AIndex];
    std::vector<const TDbEntity*> Vertices;
    if (E.Header.enttype == AD_ENT_POLYLINE)
        for (std::size_t J = AIndex + 1;
             J < ABlock.Entities.size() && ABlock.Entities[J].Header.enttype == AD_ENT_VERTEX; ++J)
            Vertices.push_back(&ABlock.Entities[J]);
    return EntityBox(ADoc, E, Vertices);
}

TDxfBox EntityBox(TDxfSourceDocument& ADoc, const TDbEntity& E,
                  const std::vector<const TDbEntity*>& AVertices)
{
    TDxfBox Box;
    const TPoint3DDouble N = Normal(E);
    if (IsProxyEntityType(E.Header.enttype))
        return ProxyBox(ADoc, E);
    if (const auto* L = std::get_if<TLineData>(&E.Data)) {
        Box.Add(L->pt0);
        Box.Add(L->pt1);
    } else if (const auto* C = std::get_if<TCircleData>(&E.Data)) {
        const TDxfTransform O = TDxfTransform::Ocs(N);
        AddArc(Box, O.Apply(C->pt0), O.ApplyVector({C->radius, 0, 0}),
               O.ApplyVector({0, C->radius, 0}), 0, TwoPi);
    } else if (const auto* A = std::get_if<TArcData>(&E.Data)) {
        const TDxfTransform O = TDxfTransform::Ocs(N);
        double End = A->endang;
        while (End <= A->stang)
            End += TwoPi;
        AddArc(Box, O.Apply(A->pt0), O.ApplyVector({A->radius, 0, 0}),
               O.ApplyVector({0, A->radius, 0}), A->stang, End);
    } else if (const auto* El = std::get_if<TEllipseData>(&E.Data)) {
        const TPoint3DDouble Minor =
            Mul(Cross(Unit(Length(N) == 0 ? TPoint3DDouble{0, 0, 1} : N), El->pt1offset),
                El->minortomajorration);
        double End = El->endparam;
        while (End <= El->startparam)
            End += TwoPi;
        AddArc(Box, El->pt0, El->pt1offset, Minor, El->startparam, End);
    } else if (const auto* S = std::get_if<TSolidData>(&E.Data)) {
        const TDxfTransform O = TDxfTransform::Ocs(N);
        for (const TPoint3DDouble& P : {S->pt0, S->pt1, S->pt2, S->pt3})
            Box.Add(O.Apply(P));
    } else if (const auto* T = EntityData<TTextRecData>(E)) {
        Box = TextBox(E, *T, T->textstr);
    } else if (const auto* At = EntityData<TAttribData>(E)) {
        if (!(At->attflag & 1))
            Box = TextBox(E, *At, At->attval);
    } else if (const auto* Ad = EntityData<TAttDefData>(E)) {
        Box = TextBox(E, *Ad, Ad->tag);
    } else if (const auto* M = EntityData<TMTextData>(E)) {
        Box = MTextBox(*M);
    } else if (const auto* I = std::get_if<TInsertData>(&E.Data)) {
        Box = InsertBox(ADoc, E, *I);
    } else if (const auto* P = std::get_if<TPLineData>(&E.Data)) {
        Box = PolylineBox(E, *P, AVertices);
    } else if (const auto* Lw = std::get_if<TLWPlineData>(&E.Data)) {
        Box = LwPolylineBox(E, *Lw);
    } else if (const auto* Sp = EntityData<TSPLineData>(E)) {
        // The curve lies inside the hull of its control points.
        for (const TControlPoint& Cp : Sp->ControlPoints)
            Box.Add(Cp.Pt);
        for (const TPoint3DDouble& F : Sp->FitPoints)
            Box.Add(F);
    } else if (const auto* H = EntityData<THatchDbData>(E)) {
        const TDxfTransform O = TDxfTransform::Ocs(N);
        for (const THatchBoundaryData& Path : H->Paths) {
            for (const TLWPLinePoint& V : Path.Vertices)
                Box.Add(O.Apply({V.X, V.Y, H->pt0.Z}));
            for (const THatchEdge& Ed : Path.Edges) {
                const auto& V = Ed.Values;
                if (Ed.Type == 1 && V.size() >= 4) {
                    Box.Add(O.Apply({V[0], V[1], H->pt0.Z}));
                    Box.Add(O.Apply({V[2], V[3], H->pt0.Z}));
                } else if (Ed.Type == 2 && V.size() >= 3) {
                    for (const double Dx : {-V[2], V[2]})
                        for (const double Dy : {-V[2], V[2]})
                            Box.Add(O.Apply({V[0] + Dx, V[1] + Dy, H->pt0.Z}));
                } else if (Ed.Type == 3 && V.size() >= 5) {
                    const double R = std::hypot(V[2], V[3]);
                    for (const double Dx : {-R, R})
                        for (const double Dy : {-R, R})
                            Box.Add(O.Apply({V[0] + Dx, V[1] + Dy, H->pt0.Z}));
                } else {
                    for (std::size_t K = 0; K + 1 < V.size(); K += 2)
                        Box.Add(O.Apply({V[K], V[K + 1], H->pt0.Z}));
                }
            }
        }
    } else if (const auto* Vp = EntityData<TViewportEntData>(E)) {
        Box.Add(TPoint3DDouble{Vp->cen.X - Vp->width / 2, Vp->cen.Y - Vp->height / 2, Vp->cen.Z});
        Box.Add(TPoint3DDouble{Vp->cen.X + Vp->width / 2, Vp->cen.Y + Vp->height / 2, Vp->cen.Z});
    }
    return Box;
}

// ---- explosion -----------------------------------------------------------------------------

namespace {

struct TPlacement {
    TDxfTransform T;
    double Sx = 1, Sy = 1, Sz = 1, Rotation = 0;
    bool Uniform() const { return std::abs(std::abs(Sx) - std::abs(Sy)) < 1e-12; }
    bool Mirrored() const { return (Sx < 0) != (Sy < 0); }
};

// A new entity with the source's look and a fresh handle.
TDbEntity Derived(TDxfSourceDocument& Doc, const TDbEntity& From, const char* Kind, int Type)
{
    TDbEntity E;
    E.Header = From.Header;
    E.Header.enttype = int16(Type);
    E.Header.enthandle = Doc.NewHandle();
    E.LineType = From.LineType;
    E.PaperSpace = From.PaperSpace;
    E.KindName = QLatin1String(Kind);
    return E;
}

// The parameter of a block-plane angle on the ellipse a circle becomes.
double EllipseParameter(const TPlacement& P, bool MajorAlongX, double A)
{
    const double Cs = std::cos(A), Sn = std::sin(A);
    const double Sx = P.Sx < 0 ? -1 : 1, Sy = P.Sy < 0 ? -1 : 1;
    return MajorAlongX ? std::atan2(Sy * Sn, Sx * Cs) : std::atan2(-Sx * Cs, Sy * Sn);
}

void PlaceArc(TDxfSourceDocument& Doc, const TDbEntity& E, const TPlacement& P,
              const TPoint3DDouble& Centre, double Radius, double Start, double End, bool Full,
              std::vector<TDbEntity>& Out)
{
    const TPoint3DDouble C = P.T.Apply(Centre);
    if (P.Uniform()) {
        const double R = Radius * std::abs(P.Sx);
        TDbEntity N = Derived(Doc, E, Full ? "CIRCLE" : "ARC", Full ? AD_ENT_CIRCLE : AD_ENT_ARC);
        N.Header.extrusion = {0, 0, 1};
        if (Full)
            N.Data = TCircleData{C, R};
        else {
            // Mirrored placements turn the sweep round.
            auto Map = [&](double A) {
                const TPoint3DDouble V = P.T.ApplyVector({std::cos(A), std::sin(A), 0});
                return std::atan2(V.Y, V.X);
            };
            double S = Map(Start), En = Map(End);
            if (P.Mirrored())
                std::swap(S, En);
            N.Data = TArcData{C, R, S, En};
        }
        Out.push_back(std::move(N));
        return;
    }
    const double Ax = Radius * std::abs(P.Sx), Ay = Radius * std::abs(P.Sy);
    const bool AlongX = Ax >= Ay;
    const double Cs = std::cos(P.Rotation), Sn = std::sin(P.Rotation);
    TEllipseData D;
    D.pt0 = C;
    D.pt1offset =
        AlongX ? TPoint3DDouble{Ax * Cs, Ax * Sn, 0} : TPoint3DDouble{-Ay * Sn, Ay * Cs, 0};
    D.minortomajorration = AlongX ? Ay / Ax : Ax / Ay;
    if (!Full) {
        D.startparam = EllipseParameter(P, AlongX, Start);
        D.endparam = EllipseParameter(P, AlongX, End);
        if (P.Mirrored())
            std::swap(D.startparam, D.endparam);
    }
    TDbEntity N = Derived(Doc, E, "ELLIPSE", AD_ENT_ELLIPSE);
    N.Header.extrusion = {0, 0, 1};
    N.Data = D;
    Out.push_back(std::move(N));
}

void PlaceText(TTextData& D, TPoint3DDouble& Pt, const TPlacement& P)
{
    Pt = P.T.Apply(Pt);
    const TPoint3DDouble S2 = P.T.Apply({D.secondtextloc.X, D.secondtextloc.Y, 0});
    D.secondtextloc = {S2.X, S2.Y};
    D.height *= std::abs(P.Sy);
    if (P.Sy != 0)
        D.widthfactor *= std::abs(P.Sx / P.Sy);
    D.rotang += P.Rotation;
}

// One entity of a block placed by an insert; the list holds its vertices for a polyline.
void PlaceEntity(TDxfSourceDocument& Doc, const TDbBlock& B, std::size_t I, const TPlacement& P,
                 std::vector<TDbEntity>& Out)
{
    const TDbEntity& E = B.Entities[I];
    const bool Flat = IsPlanarZ(Normal(E));
    if (const auto* C = std::get_if<TCircleData>(&E.Data); C && Flat) {
        PlaceArc(Doc, E, P, C->pt0, C->radius, 0, TwoPi, true, Out);
        return;
    }
    if (const auto* A = std::get_if<TArcData>(&E.Data); A && Flat) {
        PlaceArc(Doc, E, P, A->pt0, A->radius, A->stang, A->endang, false, Out);
        return;
    }
    TDbEntity N = E;
    N.Header.enthandle = Doc.NewHandle();
    auto Pt = [&](TPoint3DDouble& X) { X = P.T.Apply(X); };
    VisitEntityData(
        [&](auto& D) {
            using T = std::decay_t<decltype(D)>;
            if constexpr (std::is_same_v<T, TLineData>) {
                Pt(D.pt0);
                Pt(D.pt1);
            } else if constexpr (std::is_same_v<T, TCircleData> || std::is_same_v<T, TArcData>) {
                Pt(D.pt0);
                D.radius *= std::abs(P.Sx);
            } else if constexpr (std::is_same_v<T, TEllipseData>) {
                Pt(D.pt0);
                D.pt1offset = P.T.ApplyVector(D.pt1offset);
            } else if constexpr (std::is_same_v<T, TSolidData>) {
                Pt(D.pt0);
                Pt(D.pt1);
                Pt(D.pt2);
                Pt(D.pt3);
            } else if constexpr (std::is_same_v<T, TTextRecData> ||
                                 std::is_same_v<T, TAttDefData>) {
                PlaceText(D.TextData, D.pt0, P);
            } else if constexpr (std::is_same_v<T, TMTextData>) {
                Pt(D.pt0);
                D.xdir = Unit(P.T.ApplyVector(D.xdir));
                D.ht *= std::abs(P.Sy);
                D.refrectwid *= std::abs(P.Sx);
            } else if constexpr (std::is_same_v<T, TInsertData>) {
                Pt(D.pt0);
                D.xscale *= P.Sx;
                D.yscale *= P.Sy;
                D.zscale *= P.Sz;
                D.rotang += P.Rotation;
            } else if constexpr (std::is_same_v<T, TLWPlineData>) {
                for (TLWPLinePoint& V : D.Points) {
                    const TPoint3DDouble Q = P.T.Apply({V.X, V.Y, D.elevation});
                    V.X = Q.X;
                    V.Y = Q.Y;
                    V.StartWidth *= std::abs(P.Sx);
                    V.EndWidth *= std::abs(P.Sx);
                    if (P.Mirrored())
                        V.Bulge = -V.Bulge;
                }
                D.constantwidth *= std::abs(P.Sx);
            } else if constexpr (std::is_same_v<T, TSPLineData>) {
                for (TControlPoint& Cp : D.ControlPoints)
                    Pt(Cp.Pt);
                for (TPoint3DDouble& F : D.FitPoints)
                    Pt(F);
            } else if constexpr (std::is_same_v<T, TVertexData>) {
                Pt(D.pt0);
                if (P.Mirrored())
                    D.Bulge = -D.Bulge;
            }
        },
        N);
    if (IsProxyEntityType(N.Header.enttype)) {
        // Points of the kept tags (groups 10 to 18 with their Y and Z) go with the placement.
        auto& Tags = N.ProxyTags.List();
        for (std::size_t K = 0; K + 1 < Tags.size(); ++K) {
            const int Code = Tags[K].Code;
            if (Code < 10 || Code > 18 || Tags[K + 1].Code != Code + 10)
                continue;
            const bool HasZ = K + 2 < Tags.size() && Tags[K + 2].Code == Code + 20;
            const TPoint3DDouble Q =
                P.T.Apply({Tags[K].Value.toDouble(), Tags[K + 1].Value.toDouble(),
                           HasZ ? Tags[K + 2].Value.toDouble() : 0});
            Tags[K].Value = String::number(Q.X, 'g', 17);
            Tags[K + 1].Value = String::number(Q.Y, 'g', 17);
            if (HasZ)
                Tags[K + 2].Value = String::number(Q.Z, 'g', 17);
        }
    }
    Out.push_back(std::move(N));
}

// A polyline's vertices as lines and arcs.
void ExplodeSegments(TDxfSourceDocument& Doc, const TDbEntity& E,
                     const std::vector<TLWPLinePoint>& V, double Elevation, bool Closed,
                     std::vector<TDbEntity>& Out)
{
    const TDxfTransform O = TDxfTransform::Ocs(Normal(E));
    const std::size_t Count = Closed ? V.size() : (V.empty() ? 0 : V.size() - 1);
    for (std::size_t I = 0; I < Count; ++I) {
        const TLWPLinePoint& A = V[I];
        const TLWPLinePoint& B = V[(I + 1) % V.size()];
        if (A.Bulge == 0) {
            TDbEntity L = Derived(Doc, E, "LINE", AD_ENT_LINE);
            L.Header.extrusion = {0, 0, 1};
            L.Data = TLineData{O.Apply({A.X, A.Y, Elevation}), O.Apply({B.X, B.Y, Elevation})};
            Out.push_back(std::move(L));
            continue;
        }
        const double Dx = B.X - A.X, Dy = B.Y - A.Y;
        const double K = (1 - A.Bulge * A.Bulge) / (4 * A.Bulge);
        const double Cx = (A.X + B.X) / 2 - Dy * K, Cy = (A.Y + B.Y) / 2 + Dx * K;
        const double R = std::hypot(A.X - Cx, A.Y - Cy);
        double S = std::atan2(A.Y - Cy, A.X - Cx), En = std::atan2(B.Y - Cy, B.X - Cx);
        if (A.Bulge < 0)
            std::swap(S, En);
        TDbEntity Arc = Derived(Doc, E, "ARC", AD_ENT_ARC);
        Arc.Data = TArcData{{Cx, Cy, Elevation}, R, S, En};
        Out.push_back(std::move(Arc));
    }
}

// The lines from point to point, in world coordinates.
void AddLines(TDxfSourceDocument& Doc, const TDbEntity& E, const std::vector<TPoint3DDouble>& Pts,
              std::vector<TDbEntity>& Out)
{
    for (std::size_t I = 1; I < Pts.size(); ++I) {
        TDbEntity L = Derived(Doc, E, "LINE", AD_ENT_LINE);
        L.Header.extrusion = {0, 0, 1};
        L.Data = TLineData{Pts[I - 1], Pts[I]};
        Out.push_back(std::move(L));
    }
}

// A point of the curve: de Boor on the weighted control points (a weight below 0 counts as 1).
TPoint3DDouble SplinePoint(const TSPLineData& S, double U)
{
    const int P = S.degree;
    const int N = int(S.ControlPoints.size());
    int K = P;
    while (K < N - 1 && U >= S.Knots[std::size_t(K + 1)])
        ++K;
    std::vector<std::array<double, 4>> D;
    for (int J = 0; J <= P; ++J) {
        const TControlPoint& C = S.ControlPoints[std::size_t(K - P + J)];
        const double W = C.Weight < 0 ? 1.0 : C.Weight;
        D.push_back({C.Pt.X * W, C.Pt.Y * W, C.Pt.Z * W, W});
    }
    for (int R = 1; R <= P; ++R)
        for (int J = P; J >= R; --J) {
            const double Lo = S.Knots[std::size_t(J + K - P)];
            const double Hi = S.Knots[std::size_t(J + 1 + K - R)];
            const double A = Hi == Lo ? 0.0 : (U - Lo) / (Hi - Lo);
            for (int C = 0; C < 4; ++C)
                D[std::size_t(J)][std::size_t(C)] =
                    (1 - A) * D[std::size_t(J - 1)][std::size_t(C)] +
                    A * D[std::size_t(J)][std::size_t(C)];
        }
    const auto& H = D[std::size_t(P)];
    const double W = H[3] == 0 ? 1.0 : H[3];
    return {H[0] / W, H[1] / W, H[2] / W};
}

double DistanceToChord(const TPoint3DDouble& M, const TPoint3DDouble& A, const TPoint3DDouble& B)
{
    const double Dx = B.X - A.X, Dy = B.Y - A.Y, Dz = B.Z - A.Z;
    const double L2 = Dx * Dx + Dy * Dy + Dz * Dz;
    double T = L2 == 0 ? 0 : ((M.X - A.X) * Dx + (M.Y - A.Y) * Dy + (M.Z - A.Z) * Dz) / L2;
    T = std::clamp(T, 0.0, 1.0);
    return std::hypot(M.X - (A.X + T * Dx), M.Y - (A.Y + T * Dy), M.Z - (A.Z + T * Dz));
}

// The curve between U0 and U1 as points within ATolerance of it (the end point not added).
void SplineSpan(const TSPLineData& S, double U0, double U1, const TPoint3DDouble& A,
                const TPoint3DDouble& B, int ADepth, std::vector<TPoint3DDouble>& AOut)
{
    constexpr double Tolerance = 0.01;
    constexpr int MinDepth = 2, MaxDepth = 16;
    const double Um = (U0 + U1) / 2;
    const TPoint3DDouble M = SplinePoint(S, Um);
    // The quarter points too, so that an S-shaped span is not taken for straight.
    const bool Flat = DistanceToChord(M, A, B) <= Tolerance &&
                      DistanceToChord(SplinePoint(S, (U0 + Um) / 2), A, B) <= Tolerance &&
                      DistanceToChord(SplinePoint(S, (Um + U1) / 2), A, B) <= Tolerance;
    if (ADepth >= MaxDepth || (ADepth >= MinDepth && Flat)) {
        AOut.push_back(A);
        return;
    }
    SplineSpan(S, U0, Um, A, M, ADepth + 1, AOut);
    SplineSpan(S, Um, U1, M, B, ADepth + 1, AOut);
}

// The points of a spline's curve, or its fit points when it has no control points; empty when
// the record does not describe a curve.
std::vector<TPoint3DDouble> SplinePoints(const TSPLineData& S)
{
    const std::size_t N = S.ControlPoints.size();
    if (N == 0)
        return S.FitPoints.size() >= 2 ? S.FitPoints : std::vector<TPoint3DDouble>{};
    if (S.degree < 1 || N < std::size_t(S.degree) + 1 || S.Knots.size() != N + S.degree + 1)
        return {};
    std::vector<TPoint3DDouble> Out;
    const double First = S.Knots[std::size_t(S.degree)], Last = S.Knots[N];
    // Span by span between distinct knots, so that no span is skipped.
    for (std::size_t K = std::size_t(S.degree); K < N; ++K) {
        const double U0 = S.Knots[K], U1 = S.Knots[K + 1];
        if (U1 <= U0 || U0 < First || U1 > Last)
            continue;
        SplineSpan(S, U0, U1, SplinePoint(S, U0), SplinePoint(S, U1 - (U1 - U0) * 1e-12), 0, Out);
    }
    Out.push_back(SplinePoint(S, Last - (Last - First) * 1e-12));
    return Out;
}

// A boundary path as a closed polygon in the hatch's plane; arcs in steps of at most 5 degrees.
std::vector<TPointDouble> HatchPathPolygon(const THatchBoundaryData& Path)
{
    std::vector<TPointDouble> Out;
    auto Arc = [&](double Cx, double Cy, double Rx, double Ry, double Rot, double A0, double A1) {
        const int N = std::max(2, int(std::ceil(std::abs(A1 - A0) / (5 * DegToRad))));
        const double Cr = std::cos(Rot), Sr = std::sin(Rot);
        for (int K = 0; K <= N; ++K) {
            const double A = A0 + (A1 - A0) * K / N;
            const double X = Rx * std::cos(A), Y = Ry * std::sin(A);
            Out.push_back({Cx + X * Cr - Y * Sr, Cy + X * Sr + Y * Cr});
        }
    };
    // Angles of an edge: counter-clockwise from start to end, or turned round when clockwise.
    auto Sweep = [](double S, double E, bool Ccw, double& A0, double& A1) {
        S *= DegToRad;
        E *= DegToRad;
        if (!Ccw) {
            S = -S;
            E = -E;
        }
        while (E <= S)
            E += TwoPi;
        A0 = Ccw ? S : -S;
        A1 = Ccw ? E : -E;
    };
    if (Path.PathFlag & 2) {
        const auto& V = Path.Vertices;
        for (std::size_t I = 0; I < V.size(); ++I) {
            const TLWPLinePoint& A = V[I];
            const TLWPLinePoint& B = V[(I + 1) % V.size()];
            if (A.Bulge == 0 || (I + 1 == V.size() && !Path.Closed)) {
                Out.push_back({A.X, A.Y});
                continue;
            }
            const double Dx = B.X - A.X, Dy = B.Y - A.Y;
            const double K = (1 - A.Bulge * A.Bulge) / (4 * A.Bulge);
            const double Cx = (A.X + B.X) / 2 - Dy * K, Cy = (A.Y + B.Y) / 2 + Dx * K;
            const double R = std::hypot(A.X - Cx, A.Y - Cy);
            const double S = std::atan2(A.Y - Cy, A.X - Cx);
            Arc(Cx, Cy, R, R, 0, S, S + 4 * std::atan(A.Bulge));
            Out.pop_back();
        }
        return Out;
    }
    for (const THatchEdge& Ed : Path.Edges) {
        const auto& V = Ed.Values;
        double A0 = 0, A1 = 0;
        if (Ed.Type == 1 && V.size() >= 4) {
            Out.push_back({V[0], V[1]});
            Out.push_back({V[2], V[3]});
        } else if (Ed.Type == 2 && V.size() >= 6) {
            Sweep(V[3], V[4], V[5] != 0, A0, A1);
            Arc(V[0], V[1], V[2], V[2], 0, A0, A1);
        } else if (Ed.Type == 3 && V.size() >= 8) {
            const double R = std::hypot(V[2], V[3]);
            Sweep(V[5], V[6], V[7] != 0, A0, A1);
            Arc(V[0], V[1], R, R * V[4], std::atan2(V[3], V[2]), A0, A1);
        }
    }
    return Out;
}

// The stretches of the line P + t*D inside the polygons, by the even-odd rule.
std::vector<std::pair<double, double>>
InsideStretches(const std::vector<std::vector<TPointDouble>>& Polys, const TPointDouble& P,
                const TPointDouble& D)
{
    std::vector<double> T;
    for (const auto& Poly : Polys)
        for (std::size_t I = 0; I < Poly.size(); ++I) {
            const TPointDouble& A = Poly[I];
            const TPointDouble& B = Poly[(I + 1) % Poly.size()];
            // Signed sides of the line; half-open so that a shared vertex counts once.
            const double Sa = (A.X - P.X) * D.Y - (A.Y - P.Y) * D.X;
            const double Sb = (B.X - P.X) * D.Y - (B.Y - P.Y) * D.X;
            if ((Sa > 0) == (Sb > 0))
                continue;
            const double F = Sa / (Sa - Sb);
            const double X = A.X + (B.X - A.X) * F, Y = A.Y + (B.Y - A.Y) * F;
            T.push_back((X - P.X) * D.X + (Y - P.Y) * D.Y);
        }
    std::sort(T.begin(), T.end());
    std::vector<std::pair<double, double>> Out;
    for (std::size_t I = 0; I + 1 < T.size(); I += 2)
        if (T[I + 1] > T[I])
            Out.emplace_back(T[I], T[I + 1]);
    return Out;
}

void AddHatchLine(TDxfSourceDocument& Doc, const TDbEntity& E, const TDxfTransform& O, double Z,
                  const TPointDouble& A, const TPointDouble& B, std::vector<TDbEntity>& Out)
{
    TDbEntity L = Derived(Doc, E, "LINE", AD_ENT_LINE);
    L.Header.extrusion = {0, 0, 1};
    L.Data = TLineData{O.Apply({A.X, A.Y, Z}), O.Apply({B.X, B.Y, Z})};
    Out.push_back(std::move(L));
}

// A hatch as solids fanned over each boundary, or as its pattern lines inside the boundary.
void ExplodeHatch(TDxfSourceDocument& Doc, const TDbEntity& E, const THatchDbData& H,
                  std::vector<TDbEntity>& Out)
{
    const TDxfTransform O = TDxfTransform::Ocs(Normal(E));
    std::vector<std::vector<TPointDouble>> Polys;
    for (const THatchBoundaryData& Path : H.Paths) {
        std::vector<TPointDouble> Poly = HatchPathPolygon(Path);
        if (Poly.size() >= 3)
            Polys.push_back(std::move(Poly));
    }
    const double Z = H.pt0.Z;
    if (H.Solidfill != 0) {
        for (const auto& Poly : Polys)
            for (std::size_t I = 1; I + 1 < Poly.size(); ++I) {
                TDbEntity S = Derived(Doc, E, "SOLID", AD_ENT_SOLID);
                const TPoint3DDouble A = O.Apply({Poly[0].X, Poly[0].Y, Z});
                const TPoint3DDouble B = O.Apply({Poly[I].X, Poly[I].Y, Z});
                const TPoint3DDouble C = O.Apply({Poly[I + 1].X, Poly[I + 1].Y, Z});
                S.Header.extrusion = {0, 0, 1};
                S.Data = TSolidData{A, B, C, C};
                Out.push_back(std::move(S));
            }
        return;
    }
    double MinX = 1e300, MinY = 1e300, MaxX = -1e300, MaxY = -1e300;
    for (const auto& Poly : Polys)
        for (const TPointDouble& P : Poly) {
            MinX = std::min(MinX, P.X);
            MinY = std::min(MinY, P.Y);
            MaxX = std::max(MaxX, P.X);
            MaxY = std::max(MaxY, P.Y);
        }
    if (Polys.empty())
        return;
    for (const THatchPatternLine& L : H.PatternLines) {
        const TPointDouble D{std::cos(L.Angle * DegToRad), std::sin(L.Angle * DegToRad)};
        const TPointDouble Nrm{-D.Y, D.X};
        const double Step = L.Offset.X * Nrm.X + L.Offset.Y * Nrm.Y;
        const double Shift = L.Offset.X * D.X + L.Offset.Y * D.Y;
        if (std::abs(Step) < 1e-9)
            continue;
        // The family's lines that cross the boundary's box.
        double Lo = 1e300, Hi = -1e300;
        for (const double X : {MinX, MaxX})
            for (const double Y : {MinY, MaxY}) {
                const double S = (X - L.Base.X) * Nrm.X + (Y - L.Base.Y) * Nrm.Y;
                Lo = std::min(Lo, S / Step);
                Hi = std::max(Hi, S / Step);
            }
        double Period = 0;
        for (const double Dash : L.Dashes)
            Period += std::abs(Dash);
        for (double K = std::ceil(Lo); K <= std::floor(Hi); ++K) {
            const TPointDouble P{L.Base.X + K * L.Offset.X, L.Base.Y + K * L.Offset.Y};
            for (const auto& [T0, T1] : InsideStretches(Polys, P, D)) {
                auto At = [&](double T) { return TPointDouble{P.X + T * D.X, P.Y + T * D.Y}; };
                if (Period <= 0) {
                    if (Out.size() >= MaxHatchLines)
                        return;
                    AddHatchLine(Doc, E, O, Z, At(T0), At(T1), Out);
                    continue;
                }
                // Dashes run from the line's own origin, which moves by the offset along it.
                const double Origin = K * Shift;
                double T = Origin + std::floor((T0 - Origin) / Period) * Period;
                while (T < T1) {
                    for (const double Dash : L.Dashes) {
                        const double A = std::max(T, T0), B = std::min(T + std::abs(Dash), T1);
                        if (Dash > 0 && B > A) {
                            if (Out.size() >= MaxHatchLines)
                                return;
                            AddHatchLine(Doc, E, O, Z, At(A), At(B), Out);
                        }
                        T += std::abs(Dash);
                    }
                }
            }
        }
    }
}

// The grid lines of a polygon mesh: M rows of N vertices, each direction closed by its flag.
void AddMeshLines(TDxfSourceDocument& Doc, const TDbEntity& E, const TPLineData& P,
                  const std::vector<TPoint3DDouble>& V, std::vector<TDbEntity>& Out)
{
    const std::size_t M = std::size_t(std::max<int16>(P.meshm, 0));
    const std::size_t N = std::size_t(std::max<int16>(P.meshn, 0));
    if (M == 0 || N == 0 || V.size() < M * N)
        return;
    auto Line = [&](std::vector<TPoint3DDouble> Pts, bool Closed) {
        if (Closed && Pts.size() > 2)
            Pts.push_back(Pts.front());
        AddLines(Doc, E, Pts, Out);
    };
    for (std::size_t R = 0; R < M; ++R)
        Line({V.begin() + long(R * N), V.begin() + long((R + 1) * N)}, (P.polyflag & 32) != 0);
    for (std::size_t C = 0; C < N; ++C) {
        std::vector<TPoint3DDouble> Col;
        for (std::size_t R = 0; R < M; ++R)
            Col.push_back(V[R * N + C]);
        Line(Col, (P.polyflag & 1) != 0);
    }
}

// The visible edges of a polyface mesh's faces; a negative index hides the edge it starts.
void AddPolyfaceLines(TDxfSourceDocument& Doc, const TDbEntity& E,
                      const std::vector<const TDbEntity*>& Vertices, std::vector<TDbEntity>& Out)
{
    std::vector<TPoint3DDouble> Points;
    std::vector<const TVertexData*> Faces;
    for (const TDbEntity* X : Vertices)
        if (const auto* D = std::get_if<TVertexData>(&X->Data)) {
            if (D->vertexflag & 64)
                Points.push_back(D->pt0);
            else if (D->vertexflag & 128)
                Faces.push_back(D);
        }
    for (const TVertexData* F : Faces) {
        std::vector<int> Idx;
        for (const int16 I : F->polyfacevert)
            if (I != 0)
                Idx.push_back(I);
        for (std::size_t K = 0; Idx.size() > 1 && K < Idx.size(); ++K) {
            const int A = Idx[K], B = Idx[(K + 1) % Idx.size()];
            const std::size_t Ia = std::size_t(std::abs(A)) - 1, Ib = std::size_t(std::abs(B)) - 1;
            if (A < 0 || Ia >= Points.size() || Ib >= Points.size())
                continue;
            AddLines(Doc, E, {Points[Ia], Points[Ib]}, Out);
        }
    }
}

// ---- a dimension without its block -----------------------------------------------------------

// What a dimension is drawn from: the style it names (its values when the file lacks it those of
// the drawing's unit system), its definition points in the plane of its extrusion, its parts.
class TDimensionDrawing {
public:
    TDimensionDrawing(TDxfSourceDocument& ADoc, const TDxfSourceEntity& AEntity,
                      std::vector<TDbEntity>& AOut)
        : FDoc(ADoc), FEntity(AEntity), FOut(AOut), FOcs(TDxfTransform::Ocs(Normal(AEntity.Db())))
    {
        const TDxfDatabase& Db = ADoc.Database();
        const String Name = AEntity.ProxyString(3);
        FStyle = Db.Header.Measurement ? MetricDimStyle() : TDimStyleData{};
        for (const TDimStyleData& D : Db.DimStyles)
            if (D.Name.compare(Name, Qt::CaseInsensitive) == 0)
                FStyle = D;
        const double Scale = FStyle.Scale > 0 ? FStyle.Scale : 1;
        FArrow = FStyle.ArrowSize * Scale;
        FExo = FStyle.ExtOffset * Scale;
        FExe = FStyle.ExtExtension * Scale;
        FHeight = FStyle.TextHeight * Scale;
        FGap = FStyle.Gap * Scale;
        const int S = Db.FindStyleByName(QStringLiteral("Standard"));
        if (S >= 0)
            FTextStyle = Db.Styles[std::size_t(S)].ObjHandle;
        const TPoint3DDouble D10 = AEntity.ProxyPoint(10);
        FElevation = Along(D10, FOcs.ApplyVector({0, 0, 1}));
    }

    void Draw()
    {
        const int Kind = FEntity.ProxyInt(70) & 7;
        // The world's definition points in the plane's own coordinates (the text's point is
        // given in them).
        const TPoint3DDouble X = FOcs.ApplyVector({1, 0, 0}), Y = FOcs.ApplyVector({0, 1, 0});
        const auto P = [&](int Code) {
            const TPoint3DDouble W = FEntity.ProxyPoint(Code);
            return TPoint2{Along(W, X), Along(W, Y)};
        };
        switch (Kind) {
        case 0:
        case 1:
            Linear(P(13), P(14), P(10), Kind == 1);
            break;
        case 2: // two lines: the first through 13 and 14, the second through 10 and 15
            TwoLineAngle(P(13), P(14), P(10), P(15), P(16));
            break;
        case 3:
            Diameter(P(15), P(10));
            break;
        case 4:
            Radius(P(10), P(15));
            break;
        case 5:
            ThreePointAngle(P(15), P(13), P(14), P(10));
            break;
        case 6:
            Ordinate(P(10), P(13), P(14), (FEntity.ProxyInt(70) & 64) != 0);
            break;
        default:
            break;
        }
    }

private:
    struct TPoint2 {
        double X = 0, Y = 0;
    };
    static double Along(const TPoint3DDouble& P, const TPoint3DDouble& Axis)
    {
        return P.X * Axis.X + P.Y * Axis.Y + P.Z * Axis.Z;
    }
    static TPoint2 Add(TPoint2 A, TPoint2 B) { return {A.X + B.X, A.Y + B.Y}; }
    static TPoint2 Sub(TPoint2 A, TPoint2 B) { return {A.X - B.X, A.Y - B.Y}; }
    static TPoint2 Scaled(TPoint2 A, double K) { return {A.X * K, A.Y * K}; }
    static double Dot(TPoint2 A, TPoint2 B) { return A.X * B.X + A.Y * B.Y; }
    static double Len(TPoint2 A) { return std::hypot(A.X, A.Y); }
    static TPoint2 Dir(double A) { return {std::cos(A), std::sin(A)}; }
    static TPoint2 UnitOf(TPoint2 A)
    {
        const double L = Len(A);
        return L == 0 ? TPoint2{} : Scaled(A, 1 / L);
    }
    // An angle turned so that a text along it reads from the left or from below.
    static double Readable(double A)
    {
        A = std::remainder(A, TwoPi);
        if (A > Pi / 2 + 1e-9)
            A -= Pi;
        else if (A <= -Pi / 2 + 1e-9)
            A += Pi;
        return A;
    }

    TPoint3DDouble World(TPoint2 P) const { return FOcs.Apply({P.X, P.Y, FElevation}); }
    TDbEntity Part(const char* AKind, int AType) const
    {
        TDbEntity N = Derived(FDoc, FEntity.Db(), AKind, AType);
        N.Header.extrusion = {0, 0, 1};
        return N;
    }
    void Line(TPoint2 A, TPoint2 B)
    {
        TDbEntity N = Part("LINE", AD_ENT_LINE);
        N.Data = TLineData{World(A), World(B)};
        FOut.push_back(std::move(N));
    }
    // A closed filled arrow whose tip is at T, pointing along D.
    void Arrow(TPoint2 T, TPoint2 D)
    {
        D = UnitOf(D);
        if (FArrow <= 0 || Len(D) == 0)
            return;
        const TPoint2 Back = Sub(T, Scaled(D, FArrow));
        const TPoint2 Side = Scaled({-D.Y, D.X}, FArrow / 6);
        TDbEntity N = Part("SOLID", AD_ENT_SOLID);
        const TPoint3DDouble B1 = World(Add(Back, Side)), B2 = World(Sub(Back, Side));
        N.Data = TSolidData{World(T), B1, B2, B2};
        FOut.push_back(std::move(N));
    }
    // An extension line along the unit direction D from the defining point at distance From of
    // the origin's side to where the dimension line meets it at To.
    void Extension(TPoint2 Origin, TPoint2 D, double From, double To)
    {
        const double Sign = To >= From ? 1 : -1;
        const double A = From + Sign * FExo, B = To + Sign * FExe;
        if ((B - A) * Sign > 0)
            Line(Add(Origin, Scaled(D, A)), Add(Origin, Scaled(D, B)));
    }
    void Arc(TPoint2 C, double R, double Start, double End)
    {
        TDbEntity N = Part("ARC", AD_ENT_ARC);
        const TPoint3DDouble W = World(C);
        // The arc's angles in the world's plane: the plane turned by the extrusion.
        const TPoint3DDouble S = FOcs.ApplyVector({std::cos(Start), std::sin(Start), 0});
        const TPoint3DDouble E = FOcs.ApplyVector({std::cos(End), std::sin(End), 0});
        // A plane seen from below turns the sweep round.
        if (FOcs.ApplyVector({0, 0, 1}).Z < 0)
            N.Data = TArcData{W, R, std::atan2(E.Y, E.X), std::atan2(S.Y, S.X)};
        else
            N.Data = TArcData{W, R, std::atan2(S.Y, S.X), std::atan2(E.Y, E.X)};
        FOut.push_back(std::move(N));
    }

    // The measurement as the style writes it: rounded to its decimals, zeros it suppresses
    // left out, its decimal separator.
    static String Number(double V, int Decimals, int Suppress, char16_t Separator, int Trailing,
                         int Leading)
    {
        String T = String::number(V, 'f', std::clamp(Decimals, 0, 8));
        if (T.contains(u'.') && (Suppress & Trailing)) {
            while (T.endsWith(u'0'))
                T.chop(1);
            if (T.endsWith(u'.'))
                T.chop(1);
        }
        if (Suppress & Leading) {
            if (T.startsWith(QLatin1String("0.")))
                T.remove(0, 1);
            else if (T.startsWith(QLatin1String("-0.")))
                T.remove(1, 1);
        }
        if (T == QLatin1String("-0"))
            T = QStringLiteral("0");
        T.replace(u'.', Separator);
        return T;
    }
    String Length(double V) const
    {
        return Number(V * FStyle.LinearFactor, FStyle.Decimals, FStyle.ZeroSuppress,
                      FStyle.DecimalSeparator, 8, 4);
    }
    String Angle(double Radians) const
    {
        return Number(Radians / DegToRad, FStyle.AngleDecimals, FStyle.AngleZeroSuppress,
                      FStyle.DecimalSeparator, 2, 1) +
               QChar(0xB0);
    }

    // The dimension's text: its own, the measurement in place of "<>", none for a blank, at its
    // text point (else at Where) along the angle Along unless the style keeps texts level.
    void Text(const String& Measured, TPoint2 Where, double Along)
    {
        String T = FEntity.ProxyString(1);
        if (T.isEmpty())
            T = Measured;
        else if (T == QLatin1String(" "))
            return;
        else
            T.replace(QLatin1String("<>"), Measured);
        const TPoint3DDouble Own = FEntity.ProxyPoint(11, {NAN, NAN, NAN});
        const TPoint2 At = std::isnan(Own.X) ? Where : TPoint2{Own.X, Own.Y};
        const TPoint3DDouble Turn = FEntity.ProxyPoint(53, {NAN, 0, 0});
        const double Rotation = !std::isnan(Turn.X)     ? Turn.X * DegToRad
                                : FStyle.TextHorizontal ? 0
                                                        : Readable(Along);
        TMTextData M;
        M.pt0 = FOcs.Apply({At.X, At.Y, FElevation});
        M.xdir = FOcs.ApplyVector({std::cos(Rotation), std::sin(Rotation), 0});
        M.ht = FHeight;
        M.attachpt = uint8(std::clamp(FEntity.ProxyInt(71, 5), 1, 9));
        M.FullTextStr = T;
        M.shapefileobjhandle = FTextStyle;
        TDbEntity N = Part("MTEXT", AD_ENT_MTEXT);
        N.Data = std::move(M);
        FOut.push_back(std::move(N));
    }
    // Where a text goes that has no point of its own: beside the middle of the line A to B.
    TPoint2 Beside(TPoint2 A, TPoint2 B) const
    {
        const TPoint2 D = UnitOf(Sub(B, A));
        return Add(Scaled(Add(A, B), 0.5), Scaled({-D.Y, D.X}, FGap + FHeight / 2));
    }

    // Between the points 13 and 14, its line through 10: rotated by group 50, or aligned with
    // the points.
    void Linear(TPoint2 P1, TPoint2 P2, TPoint2 OnLine, bool Aligned)
    {
        const double Theta =
            Aligned ? std::atan2(P2.Y - P1.Y, P2.X - P1.X) : FEntity.ProxyPoint(50).X * DegToRad;
        const TPoint2 U = Dir(Theta);
        const TPoint2 A = Add(OnLine, Scaled(U, Dot(Sub(P1, OnLine), U)));
        const TPoint2 B = Add(OnLine, Scaled(U, Dot(Sub(P2, OnLine), U)));
        for (const auto& [From, To] : {std::pair{P1, A}, std::pair{P2, B}}) {
            const double L = Len(Sub(To, From));
            if (L > 0)
                Extension(From, UnitOf(Sub(To, From)), 0, L);
        }
        if (Len(Sub(B, A)) > 0) {
            Line(A, B);
            Arrow(A, Sub(A, B));
            Arrow(B, Sub(B, A));
        }
        Text(Length(std::abs(Dot(Sub(P2, P1), U))), Beside(A, B), Theta);
    }
    // From the centre 10 to the point 15 on the curve.
    void Radius(TPoint2 C, TPoint2 P)
    {
        const double R = Len(Sub(P, C));
        const TPoint2 D = UnitOf(Sub(P, C));
        const TPoint3DDouble Own = FEntity.ProxyPoint(11, {NAN, NAN, NAN});
        const double ToText = std::isnan(Own.X) ? R : Len(Sub({Own.X, Own.Y}, C));
        if (ToText <= R) {
            Line(C, P);
            Arrow(P, D);
        } else {
            Line(P, Add(C, Scaled(D, ToText)));
            Arrow(P, Scaled(D, -1));
        }
        Text(QStringLiteral("R") + Length(R), Add(C, Scaled(D, R / 2)), std::atan2(D.Y, D.X));
    }
    // Across the curve from 15 to 10.
    void Diameter(TPoint2 P, TPoint2 Q)
    {
        const TPoint2 D = UnitOf(Sub(P, Q));
        const TPoint2 C = Scaled(Add(P, Q), 0.5);
        const double R = Len(Sub(P, Q)) / 2;
        Line(Q, P);
        Arrow(P, D);
        Arrow(Q, Scaled(D, -1));
        const TPoint3DDouble Own = FEntity.ProxyPoint(11, {NAN, NAN, NAN});
        if (!std::isnan(Own.X)) {
            // A text outside the curve is reached by the line drawn on to it.
            const TPoint2 T = Sub({Own.X, Own.Y}, C);
            const double ToText = Len(T);
            if (ToText > R && R > 0)
                Line(Dot(T, D) >= 0 ? P : Q, Add(C, Scaled(D, Dot(T, D) >= 0 ? ToText : -ToText)));
        }
        Text(QChar(0xD8) + Length(2 * R), C, std::atan2(D.Y, D.X));
    }
    // The arc about V between the rays along R1 and R2, through Location; extension lines out
    // to it from the points that define each ray (their nearest and farthest distance from V).
    void AngleArc(TPoint2 V, TPoint2 R1, TPoint2 R2, TPoint2 Location, bool Short,
                  std::pair<double, double> Span1, std::pair<double, double> Span2)
    {
        const double Radius = Len(Sub(Location, V));
        double A1 = std::atan2(R1.Y, R1.X), A2 = std::atan2(R2.Y, R2.X);
        double Sweep = std::remainder(A2 - A1, TwoPi);
        if (Sweep < 0)
            Sweep += TwoPi;
        const TPoint2 L = Sub(Location, V);
        double At = std::atan2(L.Y, L.X) - A1;
        At = std::remainder(At, TwoPi);
        if (At < 0)
            At += TwoPi;
        // The sweep from the first ray that holds the location; two lines measure below 180.
        if (Short ? Sweep > Pi : At > Sweep) {
            std::swap(A1, A2);
            std::swap(Span1, Span2);
            Sweep = TwoPi - Sweep;
        }
        for (const auto& [A, Span] : {std::pair{A1, Span1}, std::pair{A2, Span2}}) {
            if (Radius > Span.second)
                Extension(V, Dir(A), Span.second, Radius);
            else if (Radius < Span.first)
                Extension(V, Dir(A), Span.first, Radius);
        }
        if (Radius > 0) {
            Arc(V, Radius, A1, A1 + Sweep);
            Arrow(Add(V, Scaled(Dir(A1), Radius)), {std::sin(A1), -std::cos(A1)});
            Arrow(Add(V, Scaled(Dir(A1 + Sweep), Radius)),
                  {-std::sin(A1 + Sweep), std::cos(A1 + Sweep)});
        }
        const double Middle = A1 + Sweep / 2;
        Text(Angle(Sweep), Add(V, Scaled(Dir(Middle), Radius + FGap + FHeight / 2)),
             Middle - Pi / 2);
    }
    // The nearest and farthest distance from V of two points along the unit ray R.
    static std::pair<double, double> Span(TPoint2 V, TPoint2 R, TPoint2 A, TPoint2 B)
    {
        const double Da = Dot(Sub(A, V), R), Db = Dot(Sub(B, V), R);
        return {std::min(Da, Db), std::max(Da, Db)};
    }
    void TwoLineAngle(TPoint2 A1, TPoint2 A2, TPoint2 B1, TPoint2 B2, TPoint2 Location)
    {
        const TPoint2 D1 = UnitOf(Sub(A2, A1)), D2 = UnitOf(Sub(B2, B1));
        const double Cross = D1.X * D2.Y - D1.Y * D2.X;
        if (std::abs(Cross) < 1e-12)
            return;
        // Where the lines meet, and on which side of each the location lies.
        const TPoint2 W = Sub(B1, A1);
        const TPoint2 V = Add(A1, Scaled(D1, (W.X * D2.Y - W.Y * D2.X) / Cross));
        const TPoint2 L = Sub(Location, V);
        const double U1 = (L.X * D2.Y - L.Y * D2.X) / Cross, U2 = (D1.X * L.Y - D1.Y * L.X) / Cross;
        const TPoint2 R1 = Scaled(D1, U1 < 0 ? -1 : 1), R2 = Scaled(D2, U2 < 0 ? -1 : 1);
        AngleArc(V, R1, R2, Location, true, Span(V, R1, A1, A2), Span(V, R2, B1, B2));
    }
    void ThreePointAngle(TPoint2 V, TPoint2 P1, TPoint2 P2, TPoint2 Location)
    {
        const double L1 = Len(Sub(P1, V)), L2 = Len(Sub(P2, V));
        if (L1 == 0 || L2 == 0)
            return;
        AngleArc(V, UnitOf(Sub(P1, V)), UnitOf(Sub(P2, V)), Location, false, {L1, L1}, {L2, L2});
    }
    // The feature at 13 measured along X (or Y) from the origin 10, its leader to 14.
    void Ordinate(TPoint2 Origin, TPoint2 Feature, TPoint2 End, bool AlongX)
    {
        const TPoint2 D = Sub(End, Feature);
        const double L = Len(D);
        if (L > 0)
            Extension(Feature, UnitOf(D), 0, L - FExe);
        const double V = AlongX ? Feature.X - Origin.X : Feature.Y - Origin.Y;
        Text(Length(std::abs(V)), End, std::atan2(D.Y, D.X));
    }

    TDxfSourceDocument& FDoc;
    const TDxfSourceEntity& FEntity;
    std::vector<TDbEntity>& FOut;
    TDxfTransform FOcs;
    double FElevation = 0;
    TDimStyleData FStyle;
    double FArrow = 0, FExo = 0, FExe = 0, FHeight = 0, FGap = 0;
    THandleStr FTextStyle;
};

} // namespace

bool TDxfSourceEntity::Explode(std::vector<TDbEntity>& AOut) const
{
    const TDbEntity& E = *FEntity;
    if (const auto* I = std::get_if<TInsertData>(&E.Data)) {
        const int B = FDoc->Database().FindBlockByHandle(I->blockheaderobjhandle);
        if (B < 0)
            return false;
        TPlacement P;
        P.T = InsertTransform();
        P.Sx = I->xscale;
        P.Sy = I->yscale;
        P.Sz = I->zscale;
        P.Rotation = I->rotang;
        const TDbBlock& Block = FDoc->Database().Blocks[std::size_t(B)];
        for (std::size_t J = 0; J < Block.Entities.size(); ++J)
            if (Block.Entities[J].Header.enttype != AD_ENT_BLOCK &&
                Block.Entities[J].Header.enttype != AD_ENT_ATTRIB)
                PlaceEntity(*FDoc, Block, J, P, AOut);
        return true;
    }
    if (const auto* L = std::get_if<TLWPlineData>(&E.Data)) {
        ExplodeSegments(*FDoc, E, L->Points, L->elevation, LwClosed(*L), AOut);
        return true;
    }
    if (const auto* P = std::get_if<TPLineData>(&E.Data)) {
        if (P->polyflag & 64) {
            AddPolyfaceLines(*FDoc, E, Vertices(), AOut);
            return !AOut.empty();
        }
        if (P->polyflag & 16) {
            std::vector<TPoint3DDouble> Pts;
            for (const TDbEntity* X : Vertices())
                if (const auto* D = std::get_if<TVertexData>(&X->Data))
                    Pts.push_back(D->pt0);
            AddMeshLines(*FDoc, E, *P, Pts, AOut);
            return !AOut.empty();
        }
        if (P->polyflag & 8) {
            // A 3-D polyline: its lines, in world coordinates.
            std::vector<TPoint3DDouble> Pts;
            for (const TDbEntity* X : Vertices())
                if (const auto* D = std::get_if<TVertexData>(&X->Data); D && !(D->vertexflag & 16))
                    Pts.push_back(D->pt0);
            if ((P->polyflag & 1) && Pts.size() > 2)
                Pts.push_back(Pts.front());
            AddLines(*FDoc, E, Pts, AOut);
            return true;
        }
        std::vector<TLWPLinePoint> V;
        for (const TDbEntity* X : Vertices())
            if (const auto* D = std::get_if<TVertexData>(&X->Data); D && !(D->vertexflag & 16))
                V.push_back({D->pt0.X, D->pt0.Y, D->Bulge, D->StartWidth, D->EndWidth});
        ExplodeSegments(*FDoc, E, V, P->z1, (P->polyflag & 1) != 0, AOut);
        return true;
    }
    if (const auto* Sp = EntityData<TSPLineData>(E)) {
        const std::vector<TPoint3DDouble> Pts = SplinePoints(*Sp);
        if (Pts.size() < 2)
            return false;
        // A curve in one plane parallel to XY becomes one polyline, any other one lines.
        if (std::all_of(Pts.begin(), Pts.end(),
                        [&](const TPoint3DDouble& Q) { return Q.Z == Pts.front().Z; })) {
            TDbEntity L = Derived(*FDoc, E, "LWPOLYLINE", AD_ENT_LWPLINE_NO);
            L.Header.extrusion = {0, 0, 1};
            TLWPlineData D;
            D.elevation = Pts.front().Z;
            for (const TPoint3DDouble& Q : Pts)
                D.Points.push_back({Q.X, Q.Y, 0, 0, 0});
            D.numpoints = int32(D.Points.size());
            L.Data = std::move(D);
            AOut.push_back(std::move(L));
            return true;
        }
        AddLines(*FDoc, E, Pts, AOut);
        return true;
    }
    if (const auto* H = EntityData<THatchDbData>(E)) {
        ExplodeHatch(*FDoc, E, *H, AOut);
        return !AOut.empty();
    }
    return ExplodeProxy(AOut);
}

bool TDxfSourceEntity::ExplodeProxy(std::vector<TDbEntity>& AOut) const
{
    const TDbEntity& E = *FEntity;
    switch (ProxyKind()) {
    case TDxfProxyKind::Dimension: {
        // The drawing of a dimension is its block, already in world coordinates; one written
        // without its block is drawn from its definition points.
        const int B =
            DimensionBlock().isEmpty() ? -1 : FDoc->Database().FindBlockByName(DimensionBlock());
        if (B < 0) {
            TDimensionDrawing(*FDoc, *this, AOut).Draw();
            return !AOut.empty();
        }
        const TDbBlock& Block = FDoc->Database().Blocks[std::size_t(B)];
        for (std::size_t J = 0; J < Block.Entities.size(); ++J)
            if (Block.Entities[J].Header.enttype != AD_ENT_BLOCK &&
                Block.Entities[J].Header.enttype != AD_ENT_ATTRIB)
                PlaceEntity(*FDoc, Block, J, TPlacement{}, AOut);
        return !AOut.empty();
    }
    case TDxfProxyKind::Leader: {
        const std::vector<TPoint3DDouble> Pts = ProxyPoints(10);
        if (Pts.size() < 2)
            return false;
        AddLines(*FDoc, E, Pts, AOut);
        return true;
    }
    case TDxfProxyKind::Tolerance: {
        const String Text = ProxyString(1);
        if (Text.isEmpty())
            return false;
        // The frame's text height is the dimension style's; its default by the unit system.
        const bool Metric = FDoc->Database().Header.Measurement != 0;
        TTextRecData T;
        T.pt0 = ProxyPoint(10);
        const TPoint3DDouble Dir = ProxyPoint(11, {1, 0, 0});
        T.TextData.rotang = std::atan2(Dir.Y, Dir.X);
        T.TextData.height = Metric ? 2.5 : 0.18;
        T.textstr = Text;
        TDbEntity N = Derived(*FDoc, E, "TEXT", AD_ENT_TEXT);
        N.Header.extrusion = {0, 0, 1};
        N.Data = std::move(T);
        AOut.push_back(std::move(N));
        return true;
    }
    default:
        return false;
    }
}

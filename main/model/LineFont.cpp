#include "model/LineFont.h"

#include "model/DrawControl.h"
#include "platform/rtl/Exceptions.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

namespace {

constexpr TLineFontRow Rows[10] = {
    {4, {0, 14, 18, 32}, 36},
    {14, {0, 2, 6, 8, 12, 14, 18, 20, 24, 26, 30, 32, 36, 38}, 42},
    {4, {0, 24, 28, 30}, 34},
    {6, {0, 24, 28, 30, 34, 36}, 40},
    {8, {0, 24, 28, 30, 34, 36, 40, 42}, 46},
    {6, {0, 10, 14, 24, 28, 30}, 34},
    {8, {0, 10, 14, 24, 28, 30, 34, 36}, 40},
    {10, {0, 10, 14, 24, 28, 30, 34, 36, 40, 42}, 46},
    {14, {0, 1, 3, 4, 6, 7, 9, 10, 12, 13, 15, 16, 18, 19}, 21},
    {4, {0, 10, 20, 30}, 40},
};

Integer Difference(Integer A, Integer B)
{
    const Int64 D = Int64(B) - Int64(A);
    if (D < std::numeric_limits<Integer>::min() || D > std::numeric_limits<Integer>::max())
        throw EIntOverflow(QStringLiteral("Integer overflow"));
    return Integer(D);
}

// The nearest integer, a half to the even one, as nearbyint gives it in the default rounding
// mode but without the library call: adding and taking away 1.5 * 2^52 leaves it for |V| < 2^51.
constexpr double Magic = 6755399441055744.0;

double RoundEven(double V)
{
    return std::abs(V) < 2251799813685248.0 ? (V + Magic) - Magic : std::nearbyint(V);
}

Integer Rounded(double V)
{
    const double R = RoundEven(V);
    if (!(R >= std::numeric_limits<Integer>::min() && R <= std::numeric_limits<Integer>::max()))
        throw ERangeError(QStringLiteral("Range check error"));
    return Integer(R);
}

std::unique_ptr<TLineFont>& ProgramFontSlot()
{
    static std::unique_ptr<TLineFont> Font;
    return Font;
}

} // namespace

const TLineFontRow& LineFontRow(Integer LineIndex)
{
    if (LineIndex < 1 || LineIndex > 10)
        throw ERangeError(QStringLiteral("Range check error"));
    return Rows[LineIndex - 1];
}

TLineFont::TLineFont(Integer ALength) : FntLength(ALength), PW(double(ALength) / LineFontCells) {}

void TLineFont::ScaleFont(const TDrawControl& ADCt, Integer X1, Integer Y1, Integer Z1, Integer X2,
                          Integer Y2, Integer Z2, Integer LineIndex, Integer FirstCp,
                          Integer& Repeats, Integer& LastCp, bool& FontShift)
{
    const bool Symb = ADCt.UseSymbParms();
    const double Scale = ADCt.Scale();
    const double Pw = Symb ? PW : PW / Scale;
    const TLineFontRow& Row = LineFontRow(LineIndex);
    const Integer P = Row.Period;
    const Integer Dx = Difference(X1, X2);
    const Integer Dy = Difference(Y1, Y2);
    const Integer Dz = Difference(Z1, Z2);
    double Cx = 0, Cy = 0, Cz = 0, E = 0;
    if (Dz != 0 || (Dx != 0 && Dy != 0)) {
        E = std::sqrt(double(Dx) * Dx + double(Dy) * Dy + double(Dz) * Dz);
        const double S =
            Symb ? FntLength / E / LineFontCells : FntLength / (E * Scale) / LineFontCells;
        Cx = Dx * S;
        Cy = Dy * S;
        Cz = Dz * S;
    } else if (Dx != 0) {
        Cx = Dx > 0 ? Pw : -Pw;
        E = std::abs(double(Dx));
    } else {
        Cy = Dy > 0 ? Pw : -Pw;
        E = std::abs(double(Dy));
    }
    fLDeltX = Cx != 0 ? Rounded(P * Cx) : 0;
    fLDeltY = Cy != 0 ? Rounded(P * Cy) : 0;
    fLDeltZ = Cz != 0 ? Rounded(P * Cz) : 0;
    fContLDX = Cx != 0 ? Rounded(-(FirstCp * Cx)) : 0;
    fContLDY = Cy != 0 ? Rounded(-(FirstCp * Cy)) : 0;
    fContLDZ = Cz != 0 ? Rounded(-(FirstCp * Cz)) : 0;
    // |K * C| <= |P * C| for every cell, and that passed the range check above, so the cells
    // need neither the check nor the large-value case of RoundEven.
    auto Fill = [&](double C, Integer T3DLongPoint::*Axis) {
        for (Integer K = 0; K <= P; ++K) {
            const double V = K * C;
            FLineCell[std::size_t(K)].*Axis = C != 0 ? Integer((V + Magic) - Magic) : 0;
        }
    };
    Fill(Cx, &T3DLongPoint::X);
    Fill(Cy, &T3DLongPoint::Y);
    Fill(Cz, &T3DLongPoint::Z);
    const double Cells = E / Pw;
    if (!(Cells < double(std::numeric_limits<Integer>::max())))
        throw ERangeError(QStringLiteral("Range check error"));
    Integer G = Integer(Cells);
    if (E > 0 && G == 0)
        G = 1;
    if (FirstCp < 1) {
        Repeats = G / P;
        LastCp = G % P;
        FontShift = G > P;
    } else if (G > P) {
        FontShift = true;
        const Int64 H = Int64(G) + FirstCp - P;
        Repeats = Integer(H / P);
        LastCp = Integer(H % P);
    } else {
        Repeats = 0;
        const Int64 H = Int64(FirstCp) + G;
        FontShift = H > P;
        LastCp = Integer(FontShift ? H % P : H);
    }
}

TLineFont& ProgramLineFont()
{
    if (!ProgramFontSlot())
        CreateProgramLineFont();
    return *ProgramFontSlot();
}

void CreateProgramLineFont()
{
    if (!ProgramFontSlot())
        ProgramFontSlot() = std::make_unique<TLineFont>(20000);
}

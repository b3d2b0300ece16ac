/*
 * Sorts data-field numbers into classes by fixed inclusive ranges and holds three computations
 * that need no field object: picture placement, EAN-13 modules and the text shown for a pretext
 * and value. The classes overlap, as 105 passes both the TermList and the TermPin test, and
 * numbers such as 0 or 250 belong to none. No function keeps state, so calls may come in any
 * order.
 */
#include "symbols/DataFieldNumbers.h"

#include "foundation/TextUtils.h"
#include "foundation/Units.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

namespace {

bool In(Integer ANo, Integer ALow, Integer AHigh)
{
    return ANo >= ALow && ANo <= AHigh;
}

} // namespace

bool IsSystemDataFieldNo(Integer ANo)
{
    return In(ANo, 1, 9);
}

bool IsProjectDataFieldNo(Integer ANo)
{
    return In(ANo, 10, 19) || In(ANo, 380, 399);
}

bool IsPageDataFieldNo(Integer ANo)
{
    return In(ANo, 20, 39) || In(ANo, 310, 329);
}

bool IsIndexDataFieldNo(Integer ANo)
{
    return In(ANo, 40, 59);
}

bool IsPartListDataFieldNo(Integer ANo)
{
    return In(ANo, 60, 99);
}

bool IsTermListDataFieldNo(Integer ANo)
{
    return In(ANo, 100, 149);
}

bool IsCableListDataFieldNo(Integer ANo)
{
    return In(ANo, 150, 199);
}

bool IsPLCListDataFieldNo(Integer ANo)
{
    return In(ANo, 200, 249);
}

bool IsSymbolDataFieldNo(Integer ANo)
{
    return In(ANo, 300, 309);
}

bool IsLineDataFieldNo(Integer ANo)
{
    return In(ANo, 400, 409);
}

bool IsTermPinDataFieldNo(Integer ANo)
{
    return In(ANo, 105, 109);
}

// These numbers pass a second class test too: 15 and 19 are also project numbers, 36 is also a
// page number.
bool IsPictureDataFieldNo(Integer ANo)
{
    return ANo == 36 || ANo == 15 || ANo == 19;
}

bool IsStdFigurFieldNo(Integer ANo)
{
    return IsPictureDataFieldNo(ANo) || ANo == 66;
}

T3DLongPoint DataFieldPicturePos(TTextOrigin AOrigin, const T3DLongPoint& APos, Integer ADirection,
                                 Integer APictureWidth, Integer APictureHeight)
{
    if (ADirection % 900 != 0 || ADirection < 0 || ADirection > 2700 || AOrigin < to_LB ||
        AOrigin > to_RT)
        return APos;
    // Fractions of width and height (0, 1 half, 2 whole) per origin and direction.
    struct TShift {
        signed char X, Y;
    };
    // Rows follow the order of TTextOrigin and columns are quarter turns, so a reordered enum
    // needs reordered rows. Width only moves X and height only Y, in every direction. For to_CB at
    // 900 the entry is {2, 1}: with APos (1000, 500) and a picture of 200 x 100 the corner is
    // (800, 450).
    static constexpr TShift Shifts[9][4] = {
        {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, // to_LB
        {{1, 0}, {2, 1}, {1, 2}, {0, 1}}, // to_CB
        {{2, 0}, {2, 2}, {0, 2}, {0, 0}}, // to_RB
        {{0, 1}, {1, 0}, {2, 1}, {1, 2}}, // to_LC
        {{1, 1}, {1, 1}, {1, 1}, {1, 1}}, // to_CC
        {{2, 1}, {1, 2}, {0, 1}, {1, 0}}, // to_RC
        {{0, 2}, {0, 0}, {2, 0}, {2, 2}}, // to_LT
        {{1, 2}, {0, 1}, {1, 0}, {2, 1}}, // to_CT
        {{2, 2}, {0, 2}, {0, 0}, {2, 0}}, // to_RT
    };
    const TShift S = Shifts[AOrigin][ADirection / 900];
    // Widened to 64 bits so that the subtraction cannot overflow before CheckedCoordinate tests
    // it. An odd size loses its half unit, 101 giving 50.
    const auto Part = [](Integer ASize, int AFraction) -> Int64 {
        return AFraction == 2 ? Int64(ASize) : AFraction == 1 ? Int64(ASize / 2) : 0;
    };
    return {CheckedCoordinate(Int64(APos.X) - Part(APictureWidth, S.X)),
            CheckedCoordinate(Int64(APos.Y) - Part(APictureHeight, S.Y)), APos.Z};
}

bool Ean13Modules(const String& AText, std::array<bool, Ean13ModuleCount>& AModules)
{
    if (AText.size() != 13)
        return false;
    for (QChar C : AText)
        if (C < u'0' || C > u'9')
            return false;
    // The left-hand odd-parity codes; even parity is the right-hand code read backwards, and the
    // right-hand code is the odd one inverted.
    static constexpr const char* Odd[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                            "0110001", "0101111", "0111011", "0110111", "0001011"};
    // The parity of digits 2 to 7 by the first digit ('G' even).
    static constexpr const char* Parity[10] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                               "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};
    // Guards and digits take 3 + 42 + 5 + 42 + 3 = 95 places, so At ends exactly at the array's
    // size; a changed pattern length must keep that sum.
    std::array<bool, Ean13ModuleCount> M{};
    int At = 0;
    const auto Put = [&](const char* ABits, bool AInvert, bool AReverse) {
        for (int I = 0; I < 7; ++I) {
            const char B = ABits[AReverse ? 6 - I : I];
            M[At++] = (B == '1') != AInvert;
        }
    };
    const auto Guard = [&](const char* ABits) {
        for (const char* P = ABits; *P; ++P)
            M[At++] = *P == '1';
    };
    const int First = AText[0].unicode() - u'0';
    Guard("101");
    for (int K = 1; K <= 6; ++K) {
        const int D = AText[K].unicode() - u'0';
        // The first digit has no modules of its own and shows only in this choice. With 4 first
        // the pattern is LGLLGG, so K = 2, 5 and 6 take even codes; a 0 then turns from 0001101
        // into 0100111.
        const bool Even = Parity[First][K - 1] == 'G';
        // Even parity: the right-hand code (inverted odd) reversed.
        Put(Odd[D], Even, Even);
    }
    Guard("01010");
    for (int K = 7; K <= 12; ++K)
        Put(Odd[AText[K].unicode() - u'0'], true, false);
    Guard("101");
    AModules = M;
    return true;
}

String ComposeDataFieldText(const String& APreText, const String& AValue, bool AShowTextOnData,
                            bool AForDrawing)
{
    const bool BlankValue = IsBlank(AValue);
    const qsizetype Percent = APreText.indexOf(u'%');
    const QChar Kind =
        Percent >= 0 && Percent + 1 < APreText.size() ? APreText[Percent + 1] : QChar();
    if (Kind == u'-' || Kind == u'.' || Kind == u'f' || Kind == u'[' || Kind == u's') {
        if (BlankValue && AShowTextOnData)
            return String();
        if (Kind == u'-')
            return APreText.left(Percent);
        if (Kind == u'[')
            return APreText.left(Percent) + AValue;
        // An "s" directive accepts even a blank value, while "." and "f" need a readable number.
        // Otherwise control drops to the plain joining below, where the pretext appears with its
        // directive characters.
        try {
            double V = 0;
            if (Kind == u's')
                return Format(APreText, {AValue});
            if (!BlankValue && TryTextToFloat(AValue, V))
                return Format(APreText, {V});
        } catch (const EConvertError&) {
            // The pretext does not fit its value: shown as it stands.
        }
    }
    String Text = AForDrawing && AShowTextOnData && BlankValue ? String() : APreText;
    // A value of spaces only is blank but not empty, so it is still appended outside drawing.
    if (!AValue.isEmpty() && !(AForDrawing && BlankValue))
        Text += AValue;
    return Text;
}

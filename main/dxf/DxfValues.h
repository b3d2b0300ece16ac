#pragma once

// The types of DXF group codes and the parsing of their values, one rule for the reader and
// for the writer's kept tags (what goes out must read again).

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>

namespace dxfvalues {

enum class TValueKind : quint8 {
    Text,
    Real,
    Int16,
    Int32,
    Int64,
    Bool,
    Binary
};

inline bool IsNumberKind(TValueKind K)
{
    return K != TValueKind::Text && K != TValueKind::Binary;
}

inline bool IsIntegerKind(TValueKind K)
{
    return IsNumberKind(K) && K != TValueKind::Real;
}

// The standard parsers take exactly the numbers Qt's do, but a leading "+"; whatever they
// refuse goes to Qt's for the final word.
template <class T> bool ParseNumber(QByteArrayView B, T& Out)
{
    const char* First = B.data();
    const char* Last = First + B.size();
    const auto R = std::from_chars(First, Last, Out);
    return R.ec == std::errc() && R.ptr == Last && First != Last;
}

// QByteArray::trimmed without the copy it makes of a line that has spaces to lose.
inline QByteArrayView Trimmed(QByteArrayView B)
{
    auto Space = [](char C) { return C == ' ' || (C >= '\t' && C <= '\r'); };
    qsizetype First = 0, Last = B.size();
    while (First < Last && Space(B[First]))
        ++First;
    while (Last > First && Space(B[Last - 1]))
        --Last;
    return B.sliced(First, Last - First);
}

inline TValueKind KindOf(int C)
{
    if ((C >= 10 && C <= 59) || (C >= 110 && C <= 149) || (C >= 210 && C <= 239) ||
        (C >= 460 && C <= 469) || (C >= 1010 && C <= 1059))
        return TValueKind::Real;
    if ((C >= 60 && C <= 79) || (C >= 170 && C <= 179) || (C >= 270 && C <= 289) ||
        (C >= 370 && C <= 389) || (C >= 400 && C <= 409) || (C >= 1060 && C <= 1070))
        return TValueKind::Int16;
    if ((C >= 90 && C <= 99) || (C >= 420 && C <= 429) || (C >= 440 && C <= 459) || C == 1071)
        return TValueKind::Int32;
    if (C >= 160 && C <= 169)
        return TValueKind::Int64;
    if (C >= 290 && C <= 299)
        return TValueKind::Bool;
    if ((C >= 310 && C <= 319) || C == 1004)
        return TValueKind::Binary;
    return TValueKind::Text;
}

// The kinds of the group codes a file uses, looked up once each.
class TKindTable {
public:
    TKindTable()
    {
        for (int C = 0; C < Size; ++C)
            FKinds[std::size_t(C)] = KindOf(C);
    }
    TValueKind operator()(int C) const
    {
        return C >= 0 && C < Size ? FKinds[std::size_t(C)] : KindOf(C);
    }

private:
    static constexpr int Size = 1100;
    std::array<TValueKind, Size> FKinds;
};

inline const TKindTable& Kinds()
{
    static const TKindTable Table;
    return Table;
}

// A plain decimal of at most 15 digits ("-12.375", most reals of a file): its digits as an
// integer and the power of ten are both exact, so the one division rounds as the standard
// parser does. False for anything else.
inline bool ParseShortDecimal(QByteArrayView B, double& Out)
{
    static constexpr double Tens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* P = B.data();
    const char* const End = P + B.size();
    const bool Negative = P < End && *P == '-';
    P += Negative;
    quint64 Digits = 0;
    int Count = 0, Fraction = 0;
    bool Dot = false;
    for (; P < End; ++P) {
        const unsigned D = unsigned(*P - '0');
        if (D < 10) {
            if (++Count > 15)
                return false;
            Digits = Digits * 10 + D;
            Fraction += Dot;
        } else if (*P == '.' && !Dot) {
            Dot = true;
        } else {
            return false;
        }
    }
    if (Count == 0)
        return false;
    const double V = double(Digits) / Tens[Fraction];
    Out = Negative ? -V : V;
    return true;
}

// A real as the file writes it: the standard parser first, Qt's for what it refuses; false for
// what is no finite number.
inline bool ParseReal(QByteArrayView Number, double& Out)
{
    if (ParseShortDecimal(Number, Out))
        return true;
    bool Ok = true;
    if (!ParseNumber(Number, Out))
        Out = QString::fromLatin1(Number).toDouble(&Ok);
    return Ok && std::isfinite(Out);
}

// An integer the same way. Qt's parser stops at a NUL byte: "7\0x" is 7.
inline bool ParseInteger(QByteArrayView Number, qint64& Out)
{
    bool Ok = true;
    if (!ParseNumber(Number, Out))
        Out = QString::fromLatin1(Number).toLongLong(&Ok);
    return Ok;
}

inline bool FitsKind(TValueKind K, qint64 V)
{
    return (K != TValueKind::Int16 || (V >= -32768 && V <= 32767)) &&
           (K != TValueKind::Int32 ||
            (V >= std::numeric_limits<qint32>::min() && V <= std::numeric_limits<qint32>::max()));
}

} // namespace dxfvalues

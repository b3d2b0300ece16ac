/*
 * Translates two-letter I/O codes to status bytes and back through one table, and judges such
 * bytes by their two halves. The low half picks terminal or PLC, the high half the direction, and
 * the filter and compatibility tests are built from these small predicates. Nothing here keeps
 * state.
 */
#include "symbols/IOStatus.h"

#include <array>
#include <initializer_list>
#include <utility>

namespace {

struct TIOStatusCode {
    const char* Code;
    Byte Status;
};

constexpr std::array<TIOStatusCode, 8> IOStatusCodes{{{"ET", 0x12},
                                                      {"IT", 0x22},
                                                      {"OP", 0x13},
                                                      {"IP", 0x23},
                                                      {"EO", 0x34},
                                                      {"EI", 0x44},
                                                      {"IO", 0x54},
                                                      {"II", 0x64}}};

int Kind(Byte AStatus)
{
    return AStatus & 0x0F;
}

int Class(Byte AStatus)
{
    return AStatus >> 4;
}

bool OneOf(int AValue, std::initializer_list<int> AValues)
{
    for (int v : AValues)
        if (v == AValue)
            return true;
    return false;
}

bool IsPLC(Byte AStatus)
{
    return OneOf(Kind(AStatus), {3, 4});
}

bool IsTerminal(Byte AStatus)
{
    return OneOf(Kind(AStatus), {2, 4});
}

// The direction of classes 4 and 5 depends on the side asked about: EI (0x44) is an output for a
// terminal but an input for a PLC, and IO (0x54) the reverse.
bool IsOutputClass(Byte AStatus, bool APLC)
{
    return OneOf(Class(AStatus),
                 APLC ? std::initializer_list<int>{1, 3, 5} : std::initializer_list<int>{1, 3, 4});
}

bool IsInputClass(Byte AStatus, bool APLC)
{
    return OneOf(Class(AStatus),
                 APLC ? std::initializer_list<int>{2, 4, 6} : std::initializer_list<int>{2, 5, 6});
}

} // namespace

Byte IOStatusFromString(const String& S)
{
    if (S.size() < 2)
        return 0;
    const String code = S.left(2);
    for (const TIOStatusCode& entry : IOStatusCodes)
        if (code == QLatin1String(entry.Code))
            return entry.Status;
    return 0;
}

String IOStatusToString(Byte AStatus)
{
    for (const TIOStatusCode& entry : IOStatusCodes)
        if (entry.Status == AStatus)
            return QString::fromLatin1(entry.Code);
    return QStringLiteral("N");
}

// The side flags test kind and class together, so a byte with a fitting class but another kind is
// not matched. With no flags set the result is false.
bool IOStatusInFilter(TIOStatusFilter AFlags, Byte AStatus)
{
    return ((AFlags & iof_PLC) && IsPLC(AStatus)) ||
           ((AFlags & iof_TerminalOutput) && IsTerminal(AStatus) &&
            IsOutputClass(AStatus, false)) ||
           ((AFlags & iof_TerminalInput) && IsTerminal(AStatus) && IsInputClass(AStatus, false)) ||
           ((AFlags & iof_PLCOutput) && IsPLC(AStatus) && IsOutputClass(AStatus, true)) ||
           ((AFlags & iof_PLCInput) && IsPLC(AStatus) && IsInputClass(AStatus, true));
}

bool IOStatusCompatible(Byte A, Byte B)
{
    if (A == B)
        return true;
    // Exactly one of the two must be combined from here on: different bytes of one kind fail, and
    // so does a terminal status against a PLC one.
    if (Kind(A) == Kind(B) || (Kind(A) != 4 && Kind(B) != 4))
        return false;
    const Byte combined = Kind(A) == 4 ? A : B;
    const Byte simple = Kind(A) == 4 ? B : A;
    const int combinedClass = Class(combined);
    // The key has the halves swapped, kind first: ET is 0x12, kind 2 and class 1, and gives 0x21.
    switch (Kind(simple) * 16 + Class(simple)) {
    case 0x21: // ET: the output side of EO and EI
        return OneOf(combinedClass, {3, 4});
    case 0x22: // IT: the input side of IO and II
        return OneOf(combinedClass, {5, 6});
    case 0x31: // OP: the PLC outputs EO and IO
        return OneOf(combinedClass, {3, 5});
    case 0x32: // IP: only EI
        return combinedClass == 4;
    default:
        return false;
    }
}

bool SamePLCDirection(Byte A, Byte B)
{
    // A bare 3 has class 0, which is neither input nor output, so the direction test below would
    // refuse it.
    if (A == 3 && B == 3)
        return true;
    if (!IsPLC(A) || !IsPLC(B))
        return false;
    return (IsOutputClass(A, true) && IsOutputClass(B, true)) ||
           (IsInputClass(A, true) && IsInputClass(B, true));
}

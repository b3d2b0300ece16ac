/*
 * Keeps settable names for page types and page functions, and maps page functions to the numbers
 * of their captions in the language texts. The names live in two tables behind one mutex, and each
 * access checks its index. The captions are separate from these names: they are looked up through
 * GetLanguageText at each call, and the number 0 stands for no caption.
 */
#include "foundation/PageNames.h"

#include "foundation/Language.h"

#include <QMutex>

#include <array>

namespace {

// Values come from stored pages, so they are checked against the table's size.
constexpr int PageTypeCount = pt_Ignore + 1;
// Relies on pf_Standard being the highest value. For a function above it, Get would return an
// empty name and Set would drop the name.
constexpr int PageFunctionCount = pf_Standard + 1;

struct TPageNames {
    QMutex Lock;
    std::array<String, PageTypeCount> Types;
    std::array<String, PageFunctionCount> Functions;
};

TPageNames& Names()
{
    static TPageNames Value;
    return Value;
}

// The result is copied while the lock is held, so a concurrent Set cannot change it under the
// caller.
template <std::size_t N> String Get(const std::array<String, N>& ATable, int AIndex)
{
    QMutexLocker Guard(&Names().Lock);
    return AIndex >= 0 && AIndex < int(N) ? ATable[AIndex] : String();
}

template <std::size_t N> void Set(std::array<String, N>& ATable, int AIndex, const String& AName)
{
    QMutexLocker Guard(&Names().Lock);
    if (AIndex >= 0 && AIndex < int(N))
        ATable[AIndex] = AName;
}

} // namespace

String PageTypeName(TDocPageType AType)
{
    return Get(Names().Types, int(AType));
}

void SetPageTypeName(TDocPageType AType, const String& AName)
{
    Set(Names().Types, int(AType), AName);
}

String PageFunctionName(TPageFunction AFunction)
{
    return Get(Names().Functions, int(AFunction));
}

void SetPageFunctionName(TPageFunction AFunction, const String& AName)
{
    Set(Names().Functions, int(AFunction), AName);
}

Word PageTypeCaptionText(TPageFunction AFunction)
{
    switch (AFunction) {
    case pf_Normal:
        return 676;
    case pf_Ignore:
        return 677;
    case pf_Unit:
        return 678;
    case pf_Index:
        return 679;
    case pf_Part:
        return 680;
    case pf_Power:
        return 864;
    case pf_Comp:
        return 902;
    case pf_Term:
        return 982;
    case pf_Cable:
        return 1021;
    case pf_PLC:
        return 1034;
    case pf_Ostrell:
        return 1634;
    case pf_CablePlan:
        return 1635;
    case pf_Divider:
        return 1700;
    case pf_ConnPlan:
        return 2244;
    case pf_SymbolDoc:
        return 2245;
    case pf_Standard:
        return 741;
    default:
        return 0;
    }
}

// AIndex is a position in this shorter table, not a TPageFunction: position 5 gives 902, the
// number of pf_Comp, and 864 of pf_Power does not occur. Position 8 and negative ones give 0.
Word PageFunctionBoxText(int AIndex)
{
    static constexpr Word Texts[] = {676, 677, 678, 679, 680, 902, 1700, 2245};
    return AIndex >= 0 && AIndex < int(std::size(Texts)) ? Texts[AIndex] : 0;
}

String PageTypeCaption(TPageFunction AFunction)
{
    const Word Text = PageTypeCaptionText(AFunction);
    return Text ? GetLanguageText(Text) : String();
}

String PageFunctionBoxCaption(int AIndex)
{
    const Word Text = PageFunctionBoxText(AIndex);
    return Text ? GetLanguageText(Text) : String();
}

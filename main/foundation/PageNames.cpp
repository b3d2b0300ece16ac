#include "foundation/PageNames.h"

#include <QMutex>

#include <array>

namespace {

// Values come from stored pages, so they are checked against the table's size.
constexpr int PageTypeCount = pt_Ignore + 1;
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

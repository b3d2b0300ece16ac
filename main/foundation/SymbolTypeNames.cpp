#include "foundation/SymbolTypeNames.h"

#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "platform/rtl/SysUtils.h"

#include <array>

namespace {

// Text numbers by type; 0 where the name is not a language text.
constexpr std::array<Word, SymbolTypeCount> TypeTexts = {
    255,  // st_Normal
    256,  // st_Head
    257,  // st_Ignore
    258,  // st_Relay
    259,  // st_Open
    260,  // st_Close
    261,  // st_Switch
    262,  // st_MasterRef
    263,  // st_WithRef
    264,  // st_Reference
    265,  // st_Signal
    266,  // st_Terminal
    267,  // st_Plc
    268,  // st_Data
    329,  // st_NoneElectric
    748,  // st_Support
    749,  // st_Power
    750,  // st_Cable
    807,  // st_WireNumber
    808,  // st_TestPoint
    834,  // st_MultiSignal
    0,    // st_DynCable
    0,    // st_DynTerm
    1772, // st_PowerSource
    1773, // st_PowerDistrb
    1774, // st_PowerLoad
    1775, // st_PowerCable
    1782, // st_CableDuct
    1925, // st_Insertion
    2193, // st_PlcRef
    0,    // st_Measure
    2357, // st_LineConnect
    0,    // st_Branch
    2502, // st_BusBar
    2503, // st_PowerFuse
    2991, // st_Flow
    4101, // st_Reduction
    3057, // st_None
};

constexpr Word SignalText = 265;
constexpr Word OemSignalText = 3001;
constexpr int OemWithOwnSignalName = 1;

bool IsSymbolType(int value)
{
    return value >= 0 && value < SymbolTypeCount;
}

} // namespace

Word SymbolTypeTextNumber(TSymbolType AType, int AOemType)
{
    if (!IsSymbolType(AType))
        return 0;
    if (AType == st_Signal && AOemType == OemWithOwnSignalName)
        return OemSignalText;
    return TypeTexts[AType];
}

void GetSymbolTypeName(TSymbolType AType, String& AName)
{
    switch (AType) {
    case st_DynCable:
        AName = QStringLiteral("DynCable");
        return;
    case st_DynTerm:
        AName = QStringLiteral("DynTerm");
        return;
    case st_Branch:
        AName = QStringLiteral("Branch");
        return;
    default:
        break;
    }
    const Word id = SymbolTypeTextNumber(AType, OemType());
    AName = id != 0 ? GetLanguageText(id) : String();
}

String GetSymbolTypeName(TSymbolType AType)
{
    String name;
    GetSymbolTypeName(AType, name);
    return name;
}

int SymbolTypeFromName(const String& AName)
{
    if (SameText(AName, GetSymbolTypeName(st_None)))
        return st_None;
    for (int t = 0; t < st_None; ++t) {
        const auto type = TSymbolType(t);
        if (SameText(AName, GetSymbolTypeName(type)))
            return type;
        // The edition with its own signal name still knows the common one.
        if (type == st_Signal && OemType() == OemWithOwnSignalName &&
            SameText(AName, GetLanguageText(SignalText)))
            return type;
    }
    return -1;
}

TSymbolType SymbolTypeFromName(const String& AName, TSymbolType ADefault)
{
    const int type = SymbolTypeFromName(AName);
    return type < 0 ? ADefault : TSymbolType(type);
}

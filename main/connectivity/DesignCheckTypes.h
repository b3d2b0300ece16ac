#pragma once

// The options of the design check: which of the 41 check kinds run, two connection limits and,
// for the five symbol-text checks, the classes of symbols they apply to; saved in the user
// settings' [CheckOptions].

#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"

#include <array>
#include <cstdint>

class TDefsObject;

// The kinds; a kind's number is its bit in the set and in the saved integer.
constexpr TDesignCheckKind dcMissingSymbolName = 0;
constexpr TDesignCheckKind dcMissingPinName = 1;
constexpr TDesignCheckKind dcDoublePins = 2;
constexpr TDesignCheckKind dcMultibleSignalsInNet = 3;
constexpr TDesignCheckKind dcOnePointNet = 4;
constexpr TDesignCheckKind dcParkedLine = 5;
constexpr TDesignCheckKind dcParkedSignal = 6;
constexpr TDesignCheckKind dcMountingMode = 7;
constexpr TDesignCheckKind dcSignalOnSignal = 8;
constexpr TDesignCheckKind dcNotConnectedPin = 9;
constexpr TDesignCheckKind dcBusMissMatch = 10;
constexpr TDesignCheckKind dcZeroPointNet = 11;
constexpr TDesignCheckKind dcMissingLineName = 12;
constexpr TDesignCheckKind dcMissingLineType = 13;
constexpr TDesignCheckKind dcMissingLineArticle = 14;
constexpr TDesignCheckKind dcMissingLineFunction = 15;
constexpr TDesignCheckKind dcSymbolsMissingType = 16;
constexpr TDesignCheckKind dcSymbolsMissingFunction = 17;
constexpr TDesignCheckKind dcSymbolsMissingArticle = 18;
constexpr TDesignCheckKind dcConnsWireCountGreaterThan = 19;
constexpr TDesignCheckKind dcConnsJumperCountGreaterThan = 20;
constexpr TDesignCheckKind dcConnsOverlappingConnectionPoints = 21;
constexpr TDesignCheckKind dcConnsNonConductingLine = 22;
constexpr TDesignCheckKind dcPLCMissingIOAddress = 23;
constexpr TDesignCheckKind dcPLCMultibleIOAddress = 24;
constexpr TDesignCheckKind dcPLCMissingIOStatustype = 25;
constexpr TDesignCheckKind dcCablesMixedCables = 26;
constexpr TDesignCheckKind dcCablesCableOnJumper = 27;
constexpr TDesignCheckKind dcLineDataMismatch = 28;
constexpr TDesignCheckKind co_CheckNetList = 29;
constexpr TDesignCheckKind co_OptimizeDesign = 30;
constexpr TDesignCheckKind co_JoinError = 31;
constexpr TDesignCheckKind dcNetRedundantLinks = 32;
constexpr TDesignCheckKind dcNetBrokenNet = 33;
constexpr TDesignCheckKind dcNetUnreachableNet = 34;
constexpr TDesignCheckKind dcWireNoMissing = 35;
constexpr TDesignCheckKind dcDravo3DNonUniqueName = 36;
constexpr TDesignCheckKind dcDravo3DCompareDiameter = 37;
constexpr TDesignCheckKind dcMissingSymbolRefID = 38;
constexpr TDesignCheckKind dcWireNoMismatch = 39;
constexpr TDesignCheckKind dcWireNoDublets = 40;
constexpr int DesignCheckKindCount = 41;

// A set of kinds 0 to 40.
class TDesignCheckKinds {
public:
    constexpr TDesignCheckKinds() = default;
    constexpr TDesignCheckKinds(std::initializer_list<TDesignCheckKind> AKinds)
    {
        for (TDesignCheckKind k : AKinds)
            Include(k);
    }

    constexpr bool Contains(TDesignCheckKind AKind) const
    {
        return AKind < DesignCheckKindCount && (FBits >> AKind) & 1u;
    }
    constexpr void Include(TDesignCheckKind AKind)
    {
        if (AKind < DesignCheckKindCount)
            FBits |= std::uint64_t(1) << AKind;
    }
    constexpr void Exclude(TDesignCheckKind AKind)
    {
        if (AKind < DesignCheckKindCount)
            FBits &= ~(std::uint64_t(1) << AKind);
    }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr std::uint64_t Bits() const { return FBits; }
    constexpr bool operator==(const TDesignCheckKinds&) const = default;

private:
    std::uint64_t FBits = 0;
};

// Bit i set for kind i, i = 0 to 40; higher bits 0.
Int64 DesignCheckKindsToInt64(const TDesignCheckKinds& AKinds);
// Bits 41 to 63 are ignored.
TDesignCheckKinds DesignCheckKindsFromInt64(Int64 AValue);

// Classes of placed symbols for the symbol-text checks: members 0 wire numbers, 1 cables,
// 2 terminals, 10 every other type (bits 0 to 10 of 16).
using TDCSymbolTypes = std::uint16_t;
constexpr TDCSymbolTypes dcstWireNumbers = 1u << 0;
constexpr TDCSymbolTypes dcstCables = 1u << 1;
constexpr TDCSymbolTypes dcstTerminals = 1u << 2;
constexpr TDCSymbolTypes dcstOtherSymbols = 1u << 10;
constexpr TDCSymbolTypes dcstAll = dcstWireNumbers | dcstCables | dcstTerminals | dcstOtherSymbols;
Int64 DCSymbolTypesToInt64(TDCSymbolTypes ATypes);
TDCSymbolTypes DCSymbolTypesFromInt64(Int64 AValue);
// Whether a symbol of the type belongs to a class in the set.
bool DCSymbolTypesApply(TDCSymbolTypes ATypes, TSymbolType ASymbolType);

enum TDCSymbolTextType {
    dcttName,
    dcttArticle,
    dcttType,
    dcttFunction,
    dcttRefID
};
using TDCSymbolTypesArray = std::array<TDCSymbolTypes, 5>;

struct TDesignCheckOptions {
    TDesignCheckKinds CheckKinds;
    std::int32_t MaxConns = 0;
    std::int32_t MaxJumpers = 0;
    TDCSymbolTypesArray MissingSymbolTextSymbolTypes{};

    // No kinds, limits 0, every set empty.
    static TDesignCheckOptions Empty() { return {}; }
    bool IsEqual(const TDesignCheckOptions& ADC) const;
    // The kinds as an integer and the extra-options text (limits and the five sets).
    void PackSavedata(Int64& AKindsInt, String& AExtraOptions) const;
    // The limits always become 2; a set missing from the text is all four classes.
    void SetFromSavedata(Int64 AKindsInt, const String& AExtraOptions);

    // The options of the check on demand in [CheckOptions]: CheckOption1 and CheckOption1Ex.
    void Load(TDefsObject& ADefs);
    void Save(TDefsObject& ADefs) const;
};

// The kinds checked online (CheckOptionsOnline); the online check has no extra text.
TDesignCheckKinds LoadOnlineCheckKinds(TDefsObject& ADefs);
void SaveOnlineCheckKinds(TDefsObject& ADefs, const TDesignCheckKinds& AKinds);

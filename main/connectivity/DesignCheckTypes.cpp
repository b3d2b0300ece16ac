/*
 * Converts the design check options between sets in memory and the integers and text kept in the
 * settings. Kinds and symbol classes are bit sets, and masks on the way out and in drop bits that
 * have no meaning here. PackSavedata and SetFromSavedata do the conversion, while Load and Save
 * only move the results to and from the settings object. The online kinds take the same integer
 * route without any text.
 */
#include "connectivity/DesignCheckTypes.h"

#include "foundation/DefsObject.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

namespace {

// The one is widened before the shift because 41 places do not fit in a 32-bit integer; the mask
// covers bits 0 to 40.
constexpr std::uint64_t KindsMask = (std::uint64_t(1) << DesignCheckKindCount) - 1;
constexpr std::uint64_t SymbolTypesMask = (1u << 11) - 1;

} // namespace

Int64 DesignCheckKindsToInt64(const TDesignCheckKinds& AKinds)
{
    return Int64(AKinds.Bits() & KindsMask);
}

TDesignCheckKinds DesignCheckKindsFromInt64(Int64 AValue)
{
    TDesignCheckKinds kinds;
    const auto bits = std::uint64_t(AValue) & KindsMask;
    for (int i = 0; i < DesignCheckKindCount; ++i)
        if ((bits >> i) & 1u)
            kinds.Include(TDesignCheckKind(i));
    return kinds;
}

Int64 DCSymbolTypesToInt64(TDCSymbolTypes ATypes)
{
    return Int64(ATypes & SymbolTypesMask);
}

TDCSymbolTypes DCSymbolTypesFromInt64(Int64 AValue)
{
    return TDCSymbolTypes(std::uint64_t(AValue) & SymbolTypesMask);
}

// A type without a class of its own falls under the other symbols. With the set 6 (cables and
// terminals), st_Terminal gives 6 & 4 and applies, while st_Plc gives 6 & 1024 = 0 and does not.
bool DCSymbolTypesApply(TDCSymbolTypes ATypes, TSymbolType ASymbolType)
{
    switch (ASymbolType) {
    case st_WireNumber:
        return ATypes & dcstWireNumbers;
    case st_Cable:
        return ATypes & dcstCables;
    case st_Terminal:
        return ATypes & dcstTerminals;
    default:
        return ATypes & dcstOtherSymbols;
    }
}

bool TDesignCheckOptions::IsEqual(const TDesignCheckOptions& ADC) const
{
    return CheckKinds == ADC.CheckKinds && MaxConns == ADC.MaxConns &&
           MaxJumpers == ADC.MaxJumpers &&
           MissingSymbolTextSymbolTypes == ADC.MissingSymbolTextSymbolTypes;
}

void TDesignCheckOptions::PackSavedata(Int64& AKindsInt, String& AExtraOptions) const
{
    AKindsInt = DesignCheckKindsToInt64(CheckKinds);
    QStringList sets;
    for (TDCSymbolTypes types : MissingSymbolTextSymbolTypes)
        sets << QString::number(DCSymbolTypesToInt64(types));
    TStringList list;
    list.Add(QStringLiteral("MaxConns=%1").arg(MaxConns));
    list.Add(QStringLiteral("MaxJumpers=%1").arg(MaxJumpers));
    // The sets are written by position, so their order must stay that of the array. Five full sets
    // give "(1031;1031;1031;1031;1031)", as 1 + 2 + 4 + 1024 = 1031.
    list.Add(QStringLiteral("SymTypes_MissingSymTexts=(") + sets.join(u';') + u')');
    AExtraOptions = list.CommaText();
}

void TDesignCheckOptions::SetFromSavedata(Int64 AKindsInt, const String& AExtraOptions)
{
    CheckKinds = DesignCheckKindsFromInt64(AKindsInt);
    TStringList list;
    list.SetCommaText(AExtraOptions);
    // Both limits are fixed at 2 whatever was saved.
    MaxConns = 2;
    MaxJumpers = 2;
    String sets = list.Values(QStringLiteral("SymTypes_MissingSymTexts"));
    sets.remove(u'(');
    sets.remove(u')');
    // Splitting an empty text would yield one empty item, which reads as 0 and would leave the
    // first set empty instead of full.
    const QStringList items = sets.isEmpty() ? QStringList() : sets.split(u';');
    for (int i = 0; i < int(MissingSymbolTextSymbolTypes.size()); ++i) {
        if (i < items.size()) {
            Int64 value = 0;
            // An unreadable item becomes an empty set, unlike an absent one: "(3;x)" gives 3, 0
            // and then three full sets.
            if (!TryStrToInt64(items[i], value))
                value = 0;
            MissingSymbolTextSymbolTypes[std::size_t(i)] = DCSymbolTypesFromInt64(value);
        } else
            MissingSymbolTextSymbolTypes[std::size_t(i)] = dcstAll;
    }
}

void TDesignCheckOptions::Load(TDefsObject& ADefs)
{
    SetFromSavedata(ADefs.CheckOption1(), ADefs.CheckOption1Ex());
}

void TDesignCheckOptions::Save(TDefsObject& ADefs) const
{
    Int64 kinds = 0;
    String extra;
    PackSavedata(kinds, extra);
    ADefs.SetCheckOption1(kinds);
    ADefs.SetCheckOption1Ex(extra);
}

TDesignCheckKinds LoadOnlineCheckKinds(TDefsObject& ADefs)
{
    return DesignCheckKindsFromInt64(ADefs.CheckOptionsOnline());
}

void SaveOnlineCheckKinds(TDefsObject& ADefs, const TDesignCheckKinds& AKinds)
{
    ADefs.SetCheckOptionsOnline(DesignCheckKindsToInt64(AKinds));
}

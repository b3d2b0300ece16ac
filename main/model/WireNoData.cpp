/*
 * Turns an index and a page into wire-number text and keeps the settings behind it.
 * FormatWireNumber builds its format on demand through BuildWireNoFormat and caches it in
 * FFormatStr; the setters for the prefix, digits, separator and format flags empty that cache when
 * their value changes, which forces the rebuild. Code that writes those fields directly has to
 * look after FFormatStr itself. The write count and the restart part are packed with the flags
 * into FStatus.
 */
#include "model/WireNoData.h"

#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

String BuildWireNoFormat(const String& APrefix, bool FixDigits, bool InclPageNo, Integer ADigits,
                         QChar ASeparator, bool PageSep)
{
    String Result = APrefix;
    // Format reads "%" as the start of a placeholder, so a prefix "5%" has to go in as "5%%" to
    // print as "5%". This must come before the placeholders are added, or they would be doubled
    // too.
    Result.replace(u'%', QStringLiteral("%%"));
    Result += FixDigits ? QStringLiteral("%0:.") + String::number(ADigits) + u'd'
                        : QStringLiteral("%0:d");
    // Prefix "W", two digits, page and separator "/" give "%1:s/W%0:.2d", so index 7 on page 3
    // prints "3/W07". Without FixDigits the page is left out even when InclPageNo is set.
    if (FixDigits && InclPageNo)
        Result.prepend(PageSep ? QStringLiteral("%1:s") + ASeparator : QStringLiteral("%1:s"));
    return Result;
}

TWireNoData::TWireNoData() : FSymbolName(QStringLiteral("WIRENO")) {}

TWireNoData::~TWireNoData() = default;

// The loaded symbol is not carried over, so the copy starts with none. The list of excluded
// signals is duplicated, since each object owns its own.
TWireNoData* TWireNoData::Copy() const
{
    auto* Result = new TWireNoData;
    Result->FSymbolName = FSymbolName;
    Result->FPrefix = FPrefix;
    Result->FStartValue = FStartValue;
    Result->FPageSpares = FPageSpares;
    Result->FDigitsNo = FDigitsNo;
    Result->FSeparator = FSeparator;
    Result->FWireNoMode = FWireNoMode;
    Result->FWireNoDir = FWireNoDir;
    Result->FNumbering = FNumbering;
    Result->FSelectedOnly = FSelectedOnly;
    Result->FFormatStr = FFormatStr;
    Result->SetExcSignals(FExcSignals.get());
    Result->FStatus = FStatus;
    return Result;
}

int TWireNoData::SizeIs() const
{
    int Size = int(sizeof(TWireNoData)) + int(FSymbolName.size() + FPrefix.size());
    if (FExcSignals)
        for (int I = 0; I < FExcSignals->Count(); ++I)
            Size += int(sizeof(void*)) + int(FExcSignals->Strings(I).size()) + 1;
    return Size;
}

// The cached format and the loaded symbol take no part, so formatting a number does not make two
// equal objects differ.
bool TWireNoData::ObjCompare(const TMainObject* AObject) const
{
    const auto* W = dynamic_cast<const TWireNoData*>(AObject);
    if (!W)
        return false;
    auto Signals = [](const TWireNoData* D) {
        return D->FExcSignals ? D->FExcSignals->Text() : String();
    };
    return W->FSymbolName == FSymbolName && W->FPrefix == FPrefix &&
           W->FStartValue == FStartValue && W->FPageSpares == FPageSpares &&
           W->FDigitsNo == FDigitsNo && W->FSeparator == FSeparator &&
           W->FWireNoMode == FWireNoMode && W->FWireNoDir == FWireNoDir &&
           W->FNumbering == FNumbering && W->FSelectedOnly == FSelectedOnly &&
           W->FStatus == FStatus && Signals(W) == Signals(this);
}

void TWireNoData::CopyParms(const TWireNoData* ASource)
{
    if (!ASource || ASource == this)
        return;
    // Through the setter, so that a different name also drops the symbol loaded for the old one.
    SetSymbolName(ASource->FSymbolName);
    constexpr Cardinal Copied = wnd_SingleWire | wnd_ThroughTerms | wnd_FixDigits | wnd_InclPageNo |
                                wnd_PageRestart | wnd_RestartMask | wnd_InclCables;
    // Replaces just the masked bits: a target of 0x10004 (Locked, FixDigits) and a source of 0x8
    // (InclPageNo) give 0x10008, so Locked survives.
    FStatus = (FStatus & ~Copied) | (ASource->FStatus & Copied);
    FWireNoMode = ASource->FWireNoMode;
    FPageSpares = ASource->FPageSpares;
    FPrefix = ASource->FPrefix;
    FStartValue = ASource->FStartValue;
    FDigitsNo = ASource->FDigitsNo;
    FFormatStr = ASource->FFormatStr;
    // A source without a list leaves the target's own exclusions in place.
    if (ASource->FExcSignals)
        SetExcSignals(ASource->FExcSignals.get());
}

String TWireNoData::FormatWireNumber(Integer AIndex, const String& APageNumber)
{
    // A text stored with SetFormatStr is used as it stands until a change of one of the parts
    // clears it.
    if (FFormatStr.isEmpty())
        FFormatStr =
            BuildWireNoFormat(FPrefix, FixDigits(), InclPageNo(), FDigitsNo, FSeparator, PageSep());
    try {
        return Format(FFormatStr, {AIndex, APageNumber});
    } catch (const Exception&) {
        return String();
    }
}

bool TWireNoData::ExcludeSignal(const String& ASignalName) const
{
    if (!FExcSignals)
        return false;
    String Name = ASignalName;
    const int At = Name.indexOf(SettingChar(kk_VariantPreText));
    // With "#" as the separator, "L1#A" is looked up as "L1". Position 0 is left alone, as cutting
    // there would leave an empty name.
    if (At > 0)
        Name.truncate(At);
    return FExcSignals->IndexOf(Name) >= 0;
}

void TWireNoData::SetSymbolName(const String& Value)
{
    const String Upper = Value.toUpper();
    // Compared after the upper-casing, so a name that differs just in case keeps the loaded
    // symbol.
    if (Upper != FSymbolName)
        FWireSymbol.reset();
    FSymbolName = Upper;
}

void TWireNoData::SetWireSymbol(TMainObject* Value)
{
    // Resetting a unique_ptr to the pointer it already holds would delete the object and leave the
    // pointer dangling.
    if (Value != FWireSymbol.get())
        FWireSymbol.reset(Value);
}

void TWireNoData::SetPrefix(const String& Value)
{
    if (Value != FPrefix)
        FFormatStr.clear();
    FPrefix = Value;
}

void TWireNoData::SetDigitsNo(Integer Value)
{
    if (Value != FDigitsNo)
        FFormatStr.clear();
    FDigitsNo = Value;
}

void TWireNoData::SetSeparator(QChar Value)
{
    if (Value != FSeparator)
        FFormatStr.clear();
    FSeparator = Value;
}

void TWireNoData::SetExcSignals(const TStringList* AList)
{
    if (!AList || AList->Count() == 0) {
        FExcSignals.reset();
        return;
    }
    if (AList == FExcSignals.get())
        return;
    // The copy is finished before it replaces the stored list, so an exception in Assign leaves
    // the old list intact.
    auto List = std::make_unique<TStringList>();
    List->Assign(AList);
    FExcSignals = std::move(List);
}

void TWireNoData::SetStatus(Cardinal Value)
{
    constexpr Cardinal FormatBits = wnd_FixDigits | wnd_InclPageNo | wnd_PageSep;
    // XOR leaves the bits that change: going from 0x4 to 0x104 touches PageSep and drops the
    // format, while 0x4 to 0x14 touches PageRestart and keeps it.
    if ((Value ^ FStatus) & FormatBits)
        FFormatStr.clear();
    FStatus = Value;
}

void TWireNoData::SetFlag(Cardinal ABit, bool V)
{
    FStatus = V ? FStatus | ABit : FStatus & ~ABit;
}

void TWireNoData::SetFormatFlag(Cardinal ABit, bool V)
{
    if (V != Flag(ABit))
        FFormatStr.clear();
    SetFlag(ABit, V);
}

TWireNoWriteCount TWireNoData::WriteCount() const
{
    // Tested first, so once a pin wins if a stored status has both write bits set.
    if (Flag(wnd_WritePrPin))
        return wc_OnePrPin;
    return Flag(wnd_WriteDbl) ? wc_TwoPrWire : wc_OnePrWire;
}

void TWireNoData::SetWriteCount(TWireNoWriteCount Value)
{
    // Both bits are written each time; wc_OnePrWire has no bit of its own and is stored as both
    // off.
    SetFlag(wnd_WritePrPin, Value == wc_OnePrPin);
    SetFlag(wnd_WriteDbl, Value == wc_TwoPrWire);
}

TRefIDPart TWireNoData::RefIDRestartPart() const
{
    switch (FStatus & wnd_RestartMask) {
    case wnd_RestartFuncID:
        return rrFuncID;
    case wnd_RestartLocID:
        return rrLocID;
    case wnd_RestartProdID:
        return rrProdID;
    case wnd_RestartMask:
        return rrFullRefID;
    default:
        return rrNone;
    }
}

void TWireNoData::SetRefIDRestartPart(TRefIDPart Value)
{
    // Indexed by TRefIDPart, so the entries must keep the order of that enum: rrLocID is 2 and
    // picks wnd_RestartLocID. The range check below guards the lookup.
    static constexpr Cardinal Bits[] = {0, wnd_RestartFuncID, wnd_RestartLocID, wnd_RestartProdID,
                                        wnd_RestartMask};
    if (Value < rrNone || Value > rrFullRefID)
        throw ERangeError(QStringLiteral("Range check error: restart part %1").arg(int(Value)));
    FStatus = (FStatus & ~wnd_RestartMask) | Bits[Value];
}

TSettingsHook WireNoSettingsHook()
{
    return {[](TDefsObject& ADefs) {
                // The deleter travels with the pointer because it needs the complete type, which
                // is known here.
                ADefs.SetWireNoData({new TWireNoData, [](TWireNoData* D) { delete D; }});
            },
            {}};
}

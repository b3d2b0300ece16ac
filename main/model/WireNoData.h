#pragma once

// The wire-numbering settings of a project, and the program's defaults that the settings object
// holds: the wire-number symbol, the number format, the direction and mode of a numbering run,
// and the signal names left out.

#include "foundation/GlobalSettings.h"
#include "model/MainObject.h"

#include <memory>

class TStringList;
class TDefsObject;

enum TWireNoMode {
    wm_FillIn,
    wm_FillInReNumber,
    wm_ReNumber,
    wm_RemovePlace,
    wm_Remove
};

enum TWireNoDirection {
    wd_LeftUp,
    wd_UpLeft,
    wd_LeftDown,
    wd_DownLeft,
    wd_RightDown,
    wd_DownRight,
    wd_RightUp,
    wd_UpRight
};

// Of fixed width: a stored value beyond the two known ones reads back as it is.
enum TWireNoNumbering : int {
    wn_ConsecutiveNumbering,
    wn_NetNameConnection
};

// The part of a designation at whose change the numbering starts again.
enum TRefIDPart {
    rrNone,
    rrFuncID,
    rrLocID,
    rrProdID,
    rrFullRefID
};

// How often a wire number is written: once a wire, twice a wire, once a pin.
enum TWireNoWriteCount {
    wc_OnePrWire,
    wc_TwoPrWire,
    wc_OnePrPin
};

// Bits of the status word.
constexpr Cardinal wnd_SingleWire = 0x1;
constexpr Cardinal wnd_ThroughTerms = 0x2;
constexpr Cardinal wnd_FixDigits = 0x4;
constexpr Cardinal wnd_InclPageNo = 0x8;
constexpr Cardinal wnd_PageRestart = 0x10;
constexpr Cardinal wnd_InclCables = 0x20;
constexpr Cardinal wnd_RotateRight = 0x40;
constexpr Cardinal wnd_ManualFormat = 0x80;
constexpr Cardinal wnd_PageSep = 0x100;
constexpr Cardinal wnd_WritePrPin = 0x1000;
constexpr Cardinal wnd_WriteDbl = 0x2000;
constexpr Cardinal wnd_SortColor = 0x4000;
constexpr Cardinal wnd_SortWidth = 0x8000;
constexpr Cardinal wnd_Locked = 0x10000;
constexpr Cardinal wnd_SplitVariants = 0x20000;
constexpr Cardinal wnd_WithFunctionAspect = 0x40000;
constexpr Cardinal wnd_WithLocationAspect = 0x80000;
constexpr Cardinal wnd_RestartLocID = 0x100000;
constexpr Cardinal wnd_RestartFuncID = 0x200000;
constexpr Cardinal wnd_RestartProdID = 0x400000;
constexpr Cardinal wnd_RestartMask = 0x700000;
constexpr Cardinal wnd_WithProductAspect = 0x800000;
constexpr Cardinal wnd_IncludeJumperLinks = 0x1000000;

// The number format: APrefix with every "%" doubled, then "%0:d" (with FixDigits ".<digits>"
// before the "d"); with FixDigits and InclPageNo together "%1:s", followed by ASeparator when
// PageSep is set, stands in front.
String BuildWireNoFormat(const String& APrefix, bool FixDigits, bool InclPageNo, Integer ADigits,
                         QChar ASeparator, bool PageSep);

class TWireNoData : public TMainObject {
public:
    // Symbol "WIRENO", no prefix, start 0, no spares, 2 digits, separator "/", mode fill-in,
    // direction left-up, consecutive numbering, every flag off, no excluded signals.
    TWireNoData();
    ~TWireNoData() override;
    TWireNoData(const TWireNoData&) = delete;
    TWireNoData& operator=(const TWireNoData&) = delete;

    TWireNoData* Copy() const override;
    int SizeIs() const override;
    bool ObjCompare(const TMainObject* AObject) const override;

    // Copies the symbol name, the number format, SingleWire, the mode, ThroughTerms, FixDigits,
    // InclPageNo, PageRestart, the restart part, InclCables, the spares, the prefix, the start
    // value, the digits and, when ASource has one, its list of excluded signals.
    void CopyParms(const TWireNoData* ASource);

    // The wire-number text of AIndex on page APageNumber; the format is built on the first call
    // after a change of its parts. Empty when formatting fails.
    String FormatWireNumber(Integer AIndex, const String& APageNumber);
    // ASignalName is excluded; the name is cut before the variant separator of the settings
    // when that stands after the first character.
    bool ExcludeSignal(const String& ASignalName) const;

    // ---- fields
    // Stored in upper case; another name drops the loaded symbol.
    const String& SymbolName() const { return FSymbolName; }
    void SetSymbolName(const String& Value);
    // The loaded wire-number symbol, owned; replacing it frees the old one.
    TMainObject* WireSymbol() const { return FWireSymbol.get(); }
    void SetWireSymbol(TMainObject* Value);
    const String& Prefix() const { return FPrefix; }
    void SetPrefix(const String& Value);
    Integer StartValue() const { return FStartValue; }
    void SetStartValue(Integer Value) { FStartValue = Value; }
    Integer PageSpares() const { return FPageSpares; }
    void SetPageSpares(Integer Value) { FPageSpares = Value; }
    Integer DigitsNo() const { return FDigitsNo; }
    void SetDigitsNo(Integer Value);
    QChar Separator() const { return FSeparator; }
    void SetSeparator(QChar Value);
    TWireNoMode WireNoMode() const { return FWireNoMode; }
    void SetWireNoMode(TWireNoMode Value) { FWireNoMode = Value; }
    TWireNoDirection WireNoDir() const { return FWireNoDir; }
    void SetWireNoDir(TWireNoDirection Value) { FWireNoDir = Value; }
    TWireNoNumbering Numbering() const { return FNumbering; }
    void SetNumbering(TWireNoNumbering Value) { FNumbering = Value; }
    bool SelectedOnly() const { return FSelectedOnly; }
    void SetSelectedOnly(bool Value) { FSelectedOnly = Value; }
    // The format the last FormatWireNumber built; empty while it is to be built.
    const String& FormatStr() const { return FFormatStr; }
    void SetFormatStr(const String& Value) { FFormatStr = Value; }
    // Owned; nil when no signal is excluded.
    TStringList* ExcSignals() const { return FExcSignals.get(); }
    // Stores a copy of AList; nil or an empty list frees the stored one.
    void SetExcSignals(const TStringList* AList);

    // ---- the status word
    Cardinal Status() const { return FStatus; }
    void SetStatus(Cardinal Value);
    bool SingleWire() const { return Flag(wnd_SingleWire); }
    void SetSingleWire(bool V) { SetFlag(wnd_SingleWire, V); }
    bool ThroughTerms() const { return Flag(wnd_ThroughTerms); }
    void SetThroughTerms(bool V) { SetFlag(wnd_ThroughTerms, V); }
    bool FixDigits() const { return Flag(wnd_FixDigits); }
    void SetFixDigits(bool V) { SetFormatFlag(wnd_FixDigits, V); }
    bool InclPageNo() const { return Flag(wnd_InclPageNo); }
    void SetInclPageNo(bool V) { SetFormatFlag(wnd_InclPageNo, V); }
    bool PageRestart() const { return Flag(wnd_PageRestart); }
    void SetPageRestart(bool V) { SetFlag(wnd_PageRestart, V); }
    bool InclCables() const { return Flag(wnd_InclCables); }
    void SetInclCables(bool V) { SetFlag(wnd_InclCables, V); }
    bool RotateRight() const { return Flag(wnd_RotateRight); }
    void SetRotateRight(bool V) { SetFlag(wnd_RotateRight, V); }
    bool ManualFormat() const { return Flag(wnd_ManualFormat); }
    void SetManualFormat(bool V) { SetFlag(wnd_ManualFormat, V); }
    bool PageSep() const { return Flag(wnd_PageSep); }
    void SetPageSep(bool V) { SetFormatFlag(wnd_PageSep, V); }
    TWireNoWriteCount WriteCount() const;
    void SetWriteCount(TWireNoWriteCount Value);
    bool SortColor() const { return Flag(wnd_SortColor); }
    void SetSortColor(bool V) { SetFlag(wnd_SortColor, V); }
    bool SortWidth() const { return Flag(wnd_SortWidth); }
    void SetSortWidth(bool V) { SetFlag(wnd_SortWidth, V); }
    bool Locked() const { return Flag(wnd_Locked); }
    void SetLocked(bool V) { SetFlag(wnd_Locked, V); }
    bool SplitVariants() const { return Flag(wnd_SplitVariants); }
    void SetSplitVariants(bool V) { SetFlag(wnd_SplitVariants, V); }
    bool WithFunctionAspect() const { return Flag(wnd_WithFunctionAspect); }
    void SetWithFunctionAspect(bool V) { SetFlag(wnd_WithFunctionAspect, V); }
    bool WithLocationAspect() const { return Flag(wnd_WithLocationAspect); }
    void SetWithLocationAspect(bool V) { SetFlag(wnd_WithLocationAspect, V); }
    bool WithProductAspect() const { return Flag(wnd_WithProductAspect); }
    void SetWithProductAspect(bool V) { SetFlag(wnd_WithProductAspect, V); }
    bool IncludeJumperLinks() const { return Flag(wnd_IncludeJumperLinks); }
    void SetIncludeJumperLinks(bool V) { SetFlag(wnd_IncludeJumperLinks, V); }
    // Bits 20 to 22: location alone, function alone, product alone, all three; a combination
    // of two reads as rrNone.
    TRefIDPart RefIDRestartPart() const;
    void SetRefIDRestartPart(TRefIDPart Value);

private:
    bool Flag(Cardinal ABit) const { return (FStatus & ABit) != 0; }
    void SetFlag(Cardinal ABit, bool V);
    // A flag that takes part in the number format: the format is built again.
    void SetFormatFlag(Cardinal ABit, bool V);

    String FSymbolName;
    std::unique_ptr<TMainObject> FWireSymbol;
    String FPrefix;
    // Wires are numbered from 1 unless a project's settings say otherwise.
    Integer FStartValue = 1;
    Integer FPageSpares = 0;
    Integer FDigitsNo = 2;
    QChar FSeparator = u'/';
    TWireNoMode FWireNoMode = wm_FillIn;
    TWireNoDirection FWireNoDir = wd_LeftUp;
    TWireNoNumbering FNumbering = wn_ConsecutiveNumbering;
    bool FSelectedOnly = false;
    String FFormatStr;
    std::unique_ptr<TStringList> FExcSignals;
    Cardinal FStatus = 0;
};

// The settings hook that makes the settings object's default wire-number settings when it is
// created (the settings hold them through a forward-declared pointer).
TSettingsHook WireNoSettingsHook();

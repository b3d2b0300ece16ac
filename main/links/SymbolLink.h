#pragma once

#include "foundation/SharedTypes.h"
#include "links/ObjLink.h"

#include <memory>
#include <vector>

class TAccessoryList;
class TConnection;
class TConnections;
class TDrawing;
class TGdrLibType;
class TGdrSymbol;
class TStrings;
class TSymbols;

// Symbols of these first types are neither gathered nor changed by the symbol links.
bool IsLinkExcludedSymbol(const TGdrSymbol* ASymbol);

// The non-text properties of placed symbols: library name, scale, direction, types, the
// reference settings, the electrical and mechanical flags, protection, wire count, state, the
// common states and the accessory list of the symbol's component.
class TSymbolLink : public TObjLink {
public:
    explicit TSymbolLink(TDrawing* ADrawing);
    ~TSymbolLink() override;

    void SetAllValidFlags(bool ASetIt) override;

    void GetSymbol(const TGdrSymbol* ASymbol);
    // Resets, then gathers every placed symbol of the list.
    void GetSymbols(const TSymbols* ASymbols);
    void SetSymbol(TGdrSymbol* ASymbol);
    // The accessory list, when changed, goes once to each distinct component of the symbols.
    void SetSymbols(TSymbols* ASymbols);

    MRL_LINK_FLAG(LibNameValid, 0)
    MRL_LINK_FLAG(ScaleValid, 1)
    MRL_LINK_FLAG(DirectionValid, 2)
    MRL_LINK_FLAG(SymbolType1Valid, 3)
    MRL_LINK_FLAG(WithRefValid, 4)
    MRL_LINK_FLAG(ElectricValid, 5)
    MRL_LINK_FLAG(MechanicValid, 6)
    MRL_LINK_FLAG(ProtectValid, 7)
    MRL_LINK_FLAG(WireCountValid, 8)
    MRL_LINK_FLAG(StateValid, 9)
    MRL_LINK_FLAG(VisibleValid, 10)
    MRL_LINK_FLAG(ShowAllValid, 11)
    MRL_LINK_FLAG(MechLoadValid, 12)
    MRL_LINK_FLAG(SymbolType2Valid, 13)
    MRL_LINK_FLAG(RefTextValid, 14)
    MRL_LINK_FLAG(SameSubNameRefValid, 15)
    MRL_LINK_BOOL(WithRef, 4, 16)
    MRL_LINK_BOOL(Electric, 5, 17)
    MRL_LINK_BOOL(Mechanic, 6, 18)
    MRL_LINK_BOOL(Protect, 7, 19)
    MRL_LINK_BOOL(ShowAllRef, 11, 20)
    MRL_LINK_BOOL(SameSubNameRef, 15, 21)
    MRL_LINK_BOOL(MechLoad, 12, 23)
    MRL_LINK_BOOL(Visible, 10, 27)
    MRL_LINK_FLAG(SymbolType1Changed, 24)
    MRL_LINK_FLAG(SymbolType2Changed, 25)
    MRL_LINK_FLAG(RefColumnLinesChanged, 26)
    MRL_LINK_FLAG(VisibleChanged, 28)
    // Written plainly, never compared.
    MRL_LINK_FLAG(InColumn, 22)

    const String& LibName() const { return FLibName; }
    // Assigning: valid only for a name that is not blank.
    void SetLibName(const String& Value);
    // Without folder, extension and query; empty when not valid.
    String BaseLibName() const;
    // The library type of that name in the drawing; nil when not valid.
    TGdrLibType* LibType() const;
    double Scale() const { return FScale; }
    // Assigning: valid only above 0.
    void SetScale(double Value);
    String StringScale() const;
    void SetStringScale(const String& Value);
    Integer Direction() const { return FDirection; }
    void SetDirection(Integer Value) { Put(2, FDirection, LDirection, Value); }
    String StringDirection() const { return ShownAngle(2, FDirection, LDirection); }
    void SetStringDirection(const String& Value)
    {
        ParseAngleInto(2, FDirection, LDirection, Value);
    }
    TSymbolType SymbolType1() const { return FSymbolType1; }
    void SetSymbolType1(TSymbolType Value) { Put(3, FSymbolType1, Value); }
    TSymbolType SymbolType2() const { return FSymbolType2; }
    void SetSymbolType2(TSymbolType Value) { Put(13, FSymbolType2, Value); }
    const String& RefText() const { return FRefText; }
    void SetRefText(const String& Value) { Put(14, FRefText, Value); }
    bool PLCendComponentValid() const { return FPLCendComponentValid; }
    void SetPLCendComponentValid(bool Value) { FPLCendComponentValid = Value; }
    bool PLCendComponent() const { return Bit(29); }
    // Comparing always clears its flag: the setting is never common to several symbols.
    void SetPLCendComponent(bool Value);
    Integer WireCount() const { return FWireCount; }
    void SetWireCount(Integer Value) { Put(8, FWireCount, LWireCount, Value); }
    String StringWireCount() const;
    void SetStringWireCount(const String& Value);
    String StringRefColumnLines() const;
    void SetStringRefColumnLines(const String& Value);
    Integer RefColumnLines() const { return FRefColumnLines; }
    Integer State() const { return FState; }
    void SetState(Integer Value) { Put(9, FState, LState, Value); }
    String StringState() const;
    void SetStringState(const String& Value);
    const std::vector<Integer>& States() const { return FStates; }
    void GetStringStates(TStrings* AList) const;

    TAccessoryList* AccessoryList() const { return fAccessoryList.get(); }
    void SetAccessoryList(TAccessoryList* Value);
    bool fAccessoryListValid = false;
    bool fAccessoryListChanged = false;
    // A changed list is waiting: SetSymbol and SetSymbols write it.
    bool WritesAccessories() const { return fAccessoryListValid && fAccessoryListChanged; }
    // The symbols whose components SetSymbols writes the list to, one for each component (each
    // symbol without one); none when no list waits. A caller records their lists before.
    std::vector<TGdrSymbol*> AccessoryTargets(const TSymbols* ASymbols) const;

    TDrawing* Drawing = nullptr;
    double PScale = 1.0;

private:
    bool RefScaled(const TGdrSymbol* ASymbol) const;
    bool PageAtRefScale() const;
    void ApplyProperties(TGdrSymbol* ASymbol) const;
    void ApplyReference(TGdrSymbol* ASymbol) const;
    void ApplyBusBarReference(TGdrSymbol* ASymbol) const;
    void ApplyAccessories(TGdrSymbol* ASymbol) const;
    void DropAccessories();

    String FLibName, LLibName;
    double FScale = 1.0, LScale = 1.0;
    Integer FDirection = 0, LDirection = 0;
    TSymbolType FSymbolType1 = st_Normal;
    TSymbolType FSymbolType2 = st_None;
    Integer FWireCount = 0, LWireCount = 0;
    Integer FRefColumnLines = 0;
    String FRefText;
    Integer FState = 0, LState = 0;
    std::vector<Integer> FStates;
    bool FPLCendComponentValid = false;
    std::unique_ptr<TAccessoryList> fAccessoryList;
};

// The properties of pins: PLC I/O status, address protection, dot and double-check settings and
// the pin reference.
class TConnectionLink : public TObjLink {
public:
    TConnectionLink() = default;

    void SetAllValidFlags(bool ASetIt) override;

    void GetConnection(const TConnection* AConnection, TGdrSymbol* S);
    void GetConnections(const TConnections* AConnections);
    // DesignSymbol: a symbol is being designed.
    void SetConnection(TConnection* AConnection, TGdrSymbol* S, bool DesignSymbol) const;
    // The i-th symbol goes with the i-th connection only when both lists are as long.
    void SetConnections(TConnections* AConnections, TSymbols* ASymbols, bool InDesignSymbol) const;

    MRL_LINK_FLAG(IOStatusMainValid, 0)
    MRL_LINK_FLAG(IOStatusExtValid, 1)
    MRL_LINK_FLAG(NoDotCountValid, 2)
    MRL_LINK_FLAG(SymbolValid, 3)
    MRL_LINK_FLAG(NoDoubleCheckValid, 4)
    MRL_LINK_FLAG(WithRefValid, 5)
    MRL_LINK_FLAG(InActiveRefValid, 6)
    MRL_LINK_FLAG(IOStatusTypeValid, 7)
    MRL_LINK_FLAG(IOAddressProtectedValid, 8)
    MRL_LINK_BOOL(NoDotCount, 2, 9)
    MRL_LINK_BOOL(NoDoubleCheck, 4, 10)
    MRL_LINK_BOOL(WithRef, 5, 11)
    MRL_LINK_BOOL(InActiveRef, 6, 12)
    bool AlwaysShowDots() const { return Bit(13); }
    void SetAlwaysShowDots(bool Value);

    Byte IOStatusMain() const { return FIOStatusMain; }
    void SetIOStatusMain(Byte Value) { Put(0, FIOStatusMain, LIOStatusMain, Value); }
    Byte IOStatusExt() const { return FIOStatusExt; }
    void SetIOStatusExt(Byte Value) { Put(1, FIOStatusExt, LIOStatusExt, Value); }
    Byte IOStatus() const { return Byte((FIOStatusMain << 4) | FIOStatusExt); }
    const String& IOStatusType() const { return FIOStatusType; }
    void SetIOStatusType(const String& Value) { Put(7, FIOStatusType, Value); }
    bool IOAddressProtected() const { return FIOAddressProtected; }
    void SetIOAddressProtected(bool Value);
    bool AlwaysShowDotsValid() const { return FAlwaysShowDotsValid; }
    void SetAlwaysShowDotsValid(bool Value) { FAlwaysShowDotsValid = Value; }
    // Nil when not valid.
    TGdrSymbol* Symbol() const { return SymbolValid() ? FSymbol : nullptr; }
    // Assigning: valid only for a symbol.
    void SetSymbol(TGdrSymbol* Value);

private:
    Byte FIOStatusMain = 0, LIOStatusMain = 0;
    Byte FIOStatusExt = 0, LIOStatusExt = 0;
    String FIOStatusType;
    bool FIOAddressProtected = false;
    TGdrSymbol* FSymbol = nullptr;
    bool FAlwaysShowDotsValid = false;
};

#pragma once

// The mechanical load list: the components of the schematic pages that still lack their
// mechanical symbol on a layout page, and the mechanical placement an imported component list
// gives an entry.

#include "symbols/ComponentSort.h"

class TSymbols;

constexpr Cardinal md_Protect = 0x1;
constexpr Cardinal md_Mirrored = 0x2;
constexpr Cardinal md_PosDataValid = 0x4;

// A mechanical placement read from an imported list; its position is the placement point.
class TMecData : public TStatusPoint {
public:
    TMecData() : TStatusPoint({0, 0, 0}, 0) {}

    const String& MecType() const { return FMecType; }
    void SetMecType(const String& Value) { FMecType = Value; }
    std::int16_t Direction() const { return FDirection; }
    void SetDirection(std::int16_t Value) { FDirection = Value; }
    Byte Lay() const { return FLay; }
    void SetLay(Byte Value) { FLay = Value; }
    bool Protect() const { return LongHasBits(LStatus, md_Protect); }
    void SetProtect(bool Value) { SetLongBits(LStatus, md_Protect, Value); }
    bool Mirrored() const { return LongHasBits(LStatus, md_Mirrored); }
    void SetMirrored(bool Value) { SetLongBits(LStatus, md_Mirrored, Value); }
    // The position and direction were read and may be used.
    bool PosDataValid() const { return LongHasBits(LStatus, md_PosDataValid); }
    void SetPosDataValid(bool Value) { SetLongBits(LStatus, md_PosDataValid, Value); }

private:
    String FMecType;
    std::int16_t FDirection = 0;
    Byte FLay = 1;
};

class TMecComps : public TComponentSort {
public:
    explicit TMecComps(IComponentDocument* D);

    // Fills the list from the schematic pages of the document, in name order.
    void BuildMecComps(const String& SearchText, bool AddOptAccessory);
    // Matches the entries against the symbols of the layout page; true while an entry or one of
    // its accessories is not placed there. AUnknown gets the page's symbols no entry claimed.
    bool FindMissing(TMainObject* APage, TSymbols* AUnknown);
    // The AIndex-th (from 1) mechanical symbol name of the database value AFileName.
    static String GetMecType(Integer AIndex, const String& AFileName);
};

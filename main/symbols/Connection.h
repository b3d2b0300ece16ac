#pragma once

// A connection point: one pin of a placed symbol or of a library type. Lines ending on it
// share its join group. This is the part join groups and copies need; the pin texts, the
// reference, the owner, the I/O status and the pad outline join it with the connection list.

#include "model/Joins.h"

// Status bits of a connection; the root bits (hidden, selected, processed, MoveLegal) keep
// their meaning. NoDotCount and AlwaysShowDot are the join groups' cs_ bits.
constexpr Cardinal cs_Electrical = 0x1;
constexpr Cardinal cs_Invisible = 0x2;
constexpr Cardinal cs_CableScreen = 0x4;
constexpr Cardinal cs_NoDoubleCheck = 0x8;
constexpr Cardinal cs_InactiveRef = 0x200;
constexpr Cardinal cs_IOAddressProtected = 0x800;

class TConnection : public TJoinPoint {
public:
    // Status 0, at APoint on layer ALay.
    TConnection(const T3DLongPoint& APoint, Byte ALay);

    // Position, layer and the whole status word; OldJointTo is this pin's group.
    TConnection* Copy() const override;
    int SizeIs() const override;
    bool IsConnection() const override { return true; }

    // A pin is never a jumper link or a fixed point; bits 2 and 4 mean hidden and screen here.
    bool Invisible() const override { return LongHasBits(LStatus, cs_Invisible); }
    void SetInvisible(bool Value) override { SetLongBits(LStatus, cs_Invisible, Value); }
    bool JumperLink() const override { return false; }
    void SetJumperLink(bool Value) override {}
    bool FixPoint() const override { return false; }
    void SetFixPoint(bool Value) override {}
    bool CableScreen() const override { return LongHasBits(LStatus, cs_CableScreen); }
    void SetCableScreen(bool Value) override { SetLongBits(LStatus, cs_CableScreen, Value); }

    Byte Lay() const { return FLay; }
    void SetLay(Byte Value) { FLay = Value; }

    bool Electrical() const { return LongHasBits(LStatus, cs_Electrical); }
    void SetElectrical(bool Value) { SetLongBits(LStatus, cs_Electrical, Value); }
    bool NoDoubleCheck() const { return LongHasBits(LStatus, cs_NoDoubleCheck); }
    void SetNoDoubleCheck(bool Value) { SetLongBits(LStatus, cs_NoDoubleCheck, Value); }
    // The pin does not count when junction dots are counted.
    bool NoDotCount() const { return LongHasBits(LStatus, cs_NoDotCount); }
    void SetNoDotCount(bool Value) { SetLongBits(LStatus, cs_NoDotCount, Value); }
    bool InactiveRef() const { return LongHasBits(LStatus, cs_InactiveRef); }
    void SetInactiveRef(bool Value) { SetLongBits(LStatus, cs_InactiveRef, Value); }
    // A junction dot shows at the pin whatever the number of lines.
    bool AlwaysShowDot() const { return LongHasBits(LStatus, cs_AlwaysShowDot); }
    void SetAlwaysShowDot(bool Value) { SetLongBits(LStatus, cs_AlwaysShowDot, Value); }
    bool IOAddressProtected() const { return LongHasBits(LStatus, cs_IOAddressProtected); }
    void SetIOAddressProtected(bool Value) { SetLongBits(LStatus, cs_IOAddressProtected, Value); }

private:
    Byte FLay;
};

#pragma once

// The I/O status byte of a pin: the low 4 bits are the kind (2 terminal side, 3 PLC direction,
// 4 both), the high 4 bits the class; 0 is no status. Eight classes have two-letter codes.

#include "platform/rtl/Types.h"

// Flags of IOStatusInFilter; a filter is any combination of them.
using TIOStatusFilter = Byte;
constexpr TIOStatusFilter iof_PLC = 1;            // OP, IP, EO, EI, IO, II
constexpr TIOStatusFilter iof_TerminalOutput = 2; // ET, EO, EI
constexpr TIOStatusFilter iof_TerminalInput = 4;  // IT, IO, II
constexpr TIOStatusFilter iof_PLCOutput = 8;      // OP, EO, IO
constexpr TIOStatusFilter iof_PLCInput = 16;      // IP, EI, II

// The byte of a code; only the first two characters count, case-sensitively; 0 otherwise.
Byte IOStatusFromString(const String& S);
// The code of one of the eight bytes, "N" for any other.
String IOStatusToString(Byte AStatus);
// True when AStatus matches at least one flag of AFlags; any byte is judged by kind and class.
bool IOStatusInFilter(TIOStatusFilter AFlags, Byte AStatus);
// Whether a combined status (kind 4) and a simple one (kind 2 or 3) can meet; equal bytes
// always can. Symmetric.
bool IOStatusCompatible(Byte A, Byte B);
// Both are PLC statuses of the same direction (or both exactly 3).
bool SamePLCDirection(Byte A, Byte B);

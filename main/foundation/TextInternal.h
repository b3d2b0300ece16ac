#pragma once

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Types.h"

// Small helpers shared by the foundation's text units; not part of their interface.
namespace textinternal {

// Trimming as the stored data expects it is the runtime's: every character up to code 32 counts
// as white space (QString::trimmed would also take non-breaking spaces and keep control
// characters).
using ::Trim;
using ::TrimLeft;
using ::TrimRight;

// A whole decimal number with an optional sign, nothing else (no blanks); false when the text is
// not one or does not fit into 32 bits.
bool TryParseWholeNumber(const String& S, int& AValue);

// Reads the run of decimal digits starting at APos into AValue and moves APos behind it; false
// when there is no digit at APos or the run does not fit into 32 bits (APos is then unchanged).
bool ReadDigitRun(QStringView S, qsizetype& APos, int& AValue);

} // namespace textinternal

#pragma once

// The windows' tool texts: the language library's, else the English text, so that a window never
// fails for want of a language library.

#include "platform/rtl/Types.h"

namespace dxfimport {

String ToolText(int ANumber, const char* AEnglish);

} // namespace dxfimport

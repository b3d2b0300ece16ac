#pragma once

// The single-line diagram library of the program folder, loaded by its absolute path for each
// check and released after it; its exports are bound by name.

#include "platform/rtl/Types.h"

#include <functional>

namespace panel {

// The start-up check: true when the library exists, loads and is at least of the required
// version. dummyName receives its symbol for modules without a diagram symbol ("SLDDummy" when
// it does not say). A missing file is no message; a library that does not load is text 337, an
// old or unreadable version text 338.
bool CheckSLDPlugin(const String& path, String& dummyName, const std::function<String(int)>& text,
                    const std::function<void(const String&)>& message);

} // namespace panel

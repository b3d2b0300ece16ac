#pragma once
// The names of document-window handlers that code of the program calls by name (menus, command
// files, tool entries, bars). Each one made at namespace scope enters the program-wide list, so
// that a start-up check finds a name nobody registered before a user meets the silent no-op.

#include "platform/rtl/Types.h"

#include <vector>

class TDispatchedDocHandler {
public:
    explicit TDispatchedDocHandler(const char* AName);
    operator const String&() const { return FName; }
    const String& Name() const { return FName; }

private:
    String FName;
};

// Every name entered by a TDispatchedDocHandler, in the order they were made.
const std::vector<String>& DispatchedDocHandlerNames();

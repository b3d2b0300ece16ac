#pragma once

// The desktop search has no filter libraries to register: the class keeps the callers' queries
// and answers that nothing can be registered or is indexed.

#include "platform/rtl/Types.h"

// The shared folder of several installations; this system has none, so every step that needs
// it is skipped.
String GetCommonFilesFolder();
String ReadCommonFilesDir();

class TKvnIFilter {
public:
    static bool CanRegister() { return false; }
    static bool GetIsFileExtIndexed(const String& AFileExt) { return false; }
    static String GetRegisteredBy(const String& AFileExt) { return {}; }
};

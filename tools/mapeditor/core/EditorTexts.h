#pragma once

// The editor's texts by number: tool texts from the tool library, main texts from the program's
// language files. A missing text is reported through a handler the window registers (Abort or
// Ignore); without one it comes back empty.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

#include <functional>

namespace mapeditor {

MRL_DECLARE_EXCEPTION(EMapEditorError, Exception)

// Answers true to go on with an empty text, false to stop (the text then raises).
using TMissingTextHandler = std::function<bool(const String& AMessage)>;
void SetMissingTextHandler(TMissingTextHandler AHandler);

// "Language ressource string (<library>:<n>) missing".
String MissingTextMessage(const String& ALibrary, int ANumber);
String ToolText(int ANumber);
String MainText(int ANumber);
// Whether the tool text exists, asking nobody.
bool ToolTextExists(int ANumber);
// The tool text, or AFallback when the library lacks it, asking nobody.
String ToolTextOr(int ANumber, const String& AFallback);

} // namespace mapeditor

#pragma once
// The drawing's text-driven system commands and system functions: a blank-separated command or
// function word (any case) followed by its arguments.

#include "platform/rtl/Types.h"

#include <QVariant>

class TDrawing;

namespace kvn {

// "AfterProjectGeneration", "AfterTranslation" or "MoveLinePoint page line point X Y [Z]"; true
// when the command was recognised and carried out.
bool ExecuteDrawingSysCmd(TDrawing* ADrawing, const String& ACommand);
// "CompareLibTypeGraphics handle handle [options]"; AValue is a Boolean afterwards, false unless
// the function gives true.
void EvaluateDrawingSysFunction(TDrawing* ADrawing, const String& AFunction, QVariant& AValue);

} // namespace kvn

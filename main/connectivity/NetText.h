#pragma once

// Language texts used as format strings by the net builder and its commands. A translation whose
// placeholders do not fit the values must not end the run: such a text is filled value by value
// (a missing value gives nothing, extra values are dropped) and logged once.

#include "platform/rtl/SysUtils.h"

#include <initializer_list>

String NetFormat(const String& AFormat, std::initializer_list<TVarRec> AArgs);
// The language text of that number, formatted as NetFormat does.
String NetText(Word AId, std::initializer_list<TVarRec> AArgs);

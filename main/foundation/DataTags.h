#pragma once

#include "platform/rtl/Types.h"

// Data tags in texts: "<" default value "/@" number ["[" field numbers "]"] ">". A tagged text's
// template is the text followed by "#=#" and its current value.

// The number after the first "/@" (up to the next "[" or ">"), trimmed, when it is a whole number
// from 1 to 65534; otherwise false and N = 0.
bool GetDataTagNo(const String& S, int& N);
// The template of a tagged text: S, with "#=#" and the default value appended when it is not
// blank; empty when S holds no complete tag.
String MakeDataTagText(const String& S);
// The display text of a template for a new value: the tag replaced by the value (or by the
// fields of it that the tag selects). ATemplate loses its old "#=#" value and gets the new one.
String ApplyDataTagValue(const String& AValue, String& ATemplate);
// What lies between the tag's "<" and ">" (the "/@" part included); ADefault without a tag.
String GetDataTagInner(const String& S, const String& ADefault);
// S without its tag, or without everything from the "/@" on when the tag is not closed.
String RemoveDataTag(const String& S);

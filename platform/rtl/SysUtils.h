#pragma once

// Conversions, formatting and string routines of the runtime the model was written against.

#include "platform/rtl/Types.h"

// Comparisons: negative, zero or positive. CompareStr/CompareText compare UTF-16 code units
// (CompareText folds only A..Z); the Ansi forms fold every letter. None of them collates by the
// user's locale: sorted lists are searched by halving and exchanged between machines, so their
// order must not depend on the machine.
int CompareStr(const String& s1, const String& s2);
int CompareText(const String& s1, const String& s2);
bool SameStr(const String& s1, const String& s2);
bool SameText(const String& s1, const String& s2);
int AnsiCompareStr(const String& s1, const String& s2);
int AnsiCompareText(const String& s1, const String& s2);
bool AnsiSameStr(const String& s1, const String& s2);
bool AnsiSameText(const String& s1, const String& s2);

// s enclosed in quote, each quote inside doubled.
String AnsiQuotedStr(const String& s, QChar quote);
// AnsiQuotedStr with the single quote.
String QuotedStr(const String& s);

#pragma once

// Line wrapping with the caller's break characters (WrapText of TextUtils.h with its own).

#include "platform/rtl/Types.h"

#include <QChar>

// KeepWords: a line without a break character grows past Width and is cut after the next one
// (never inside a word). KeepQuoted: no break falls inside single or double quotes.
struct TWrapRules {
    String BreakChars;
    bool KeepWords = false;
    bool KeepQuoted = false;
};
void WrapText(const String& S, QChar Sep, int Width, bool Keep, const TWrapRules& Rules, String& R);

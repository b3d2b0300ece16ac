#pragma once

// What the edits' completion drop-down and their built-in character map show, without widgets.

#include "platform/rtl/Types.h"

#include <QStringList>

// The history's texts to offer for what the edit holds (trimmed, markers removed): by prefix or
// by similarity. Empty when there is nothing to show, also when the one match is the text itself.
// Texts stay Unicode all the way.
QStringList CompletionCandidates(const String& AText, QChar AHiLine, QChar ALowLine, bool ASimilar);

// The character map has 16 columns and 8 rows of the codes 128..255, read in the system's ANSI
// code page; its choice starts at the euro sign.
constexpr int CharacterMapColumns = 16;
constexpr int CharacterMapRows = 8;
constexpr QChar CharacterMapDefault = QChar(8364);
QChar CharacterMapChar(int AColumn, int ARow);

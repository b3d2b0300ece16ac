#pragma once

// The values of a model-table line ("tagno=v1;v2"): split with either quote honoured, and joined
// with each value trimmed and quoted where it has to be, so a table is written back as read.

#include "platform/rtl/Types.h"

#include <QHash>
#include <QStringList>

class TStringList;

QStringList SplitModelValues(const String& AText);
String JoinModelValues(const QStringList& AValues);
// The values text of the line with that key; empty when there is none.
String ModelLineValues(const TStringList& ATable, const String& AKey);
// The first line of each key, for the look-ups of a whole tag list.
QHash<String, int> ModelLineIndex(const TStringList& ATable);
// The values text of line I.
String ModelLineValuesAt(const TStringList& ATable, int I);

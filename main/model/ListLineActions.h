#pragma once

// The line actions of the list-ordering dialog, on its lines without any widget: moving the line
// under the caret one place up or down, and sorting all lines in natural order.

#include <QStringList>

// Each move returns the line that holds the moved line now (where the caret goes, so that
// repeated clicks carry the same line on); a line that cannot move stays and is returned.
int MoveLineUp(QStringList& ALines, int ALine);
int MoveLineDown(QStringList& ALines, int ALine);
// Ascending natural order (NaturalGreater); equal lines keep their order.
void SortLinesNaturally(QStringList& ALines);

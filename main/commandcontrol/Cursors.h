#pragma once
// The program's screen cursors by number, as the drawing and the main window name them: 0 the
// default, 1 the open hand, 2 and 10 the closed hand, 99 the blank cursor, -6 the zoom box's
// diagonal arrow, -11 the hour-glass, -21 the pointing hand, -23 and -24 the program's own pick
// cursors. Other numbers give the default arrow.

#include <QCursor>

void InitScreenCursors();
QCursor ScreenCursor(int AIndex);

#pragma once

// Moving symbols, pins and line points of one page while everything joined to them follows:
// the line ends at a moved pin, the lines at a moved point, the small symbols on a dragged
// point. Each routine records what it changed into the undo list it is given (made on first
// need when nil), undraws before a change and draws after when it has a drawing context.

#include "foundation/Geometry.h"

class TConnection;
class TDocPage;
class TDrawControl;
class TGdrLine;
class TGdrSymbol;
class TJoinPoint;
class TLines;
class TSymbolHitData;
class TSymbols;
class TUndoList;

// Moves ASymbol to ANewPos dragging the line ends joined to its pins, then places it so that it
// joins what it touches there. Nothing for a cable or bus bar move that breaks their limits.
// HitData comes back when the placing changed joins or lines; the caller owns it.
void MoveSymbolWithLines(TDrawControl* ADCt, TGdrSymbol* ASymbol, T3DLongPoint ANewPos, int ALay,
                         TDocPage* APage, TSymbols* NotConnectableSymbols,
                         TLines* NotConnectableLines, const TSnap& ASnap, bool LinesToo,
                         bool UndrawIt, bool AlignLines, bool SnapToLine, TSymbolHitData*& HitData,
                         bool RecordUndo, TUndoList*& UndoList, bool UseSymbolObjectSnap);
void MoveConnectionWithLines(TDrawControl* ADCt, const T3DLongPoint& ANewPos, TConnection* AConn,
                             TGdrSymbol* AParent, TDocPage* APage, bool AlignLines, bool RecordUndo,
                             TUndoList*& UndoList);
// With Disconnect the point leaves its group first (a T-join of two unitable lines heals).
void MoveLinePointWithJoins(TDrawControl* ADCt, const T3DLongPoint& ANewPos, TGdrLine* ALine,
                            TJoinPoint* APoint, TDocPage* APage, bool Align, bool Disconnect,
                            bool RecordUndo, TUndoList*& UndoList);
// Keeps the segments at APoint horizontal or vertical by dragging its neighbours along; true when
// anything moved.
bool MoveLinePointAligned(TDrawControl* ADCt, TGdrLine* ALine, TJoinPoint* APoint,
                          const T3DLongPoint& ANewPos, TDocPage* APage, bool RecordUndo,
                          TUndoList*& UndoList);
// True when segments went; with RecordUndo ALine then names its replacement.
bool RemoveLineExtendedSegments(TDrawControl* ADCt, TGdrLine*& ALine, TDocPage* APage,
                                TUndoList*& UndoList, bool RecordUndo);

#pragma once

// The line tool's routines, shared by its files (LineHandler.cpp: the frame, the dispatch and
// the selection commands; LineDraw.cpp: drawing a line; LineEdits.cpp: edits of a selected
// line). Not for other libraries: HandleLineCommand is the entry.

#include "handlers/LineHandler.h"

class TDocPage;
class TDrawing;
class TGdrSymbol;
class TJoinPoint;
class TSelectStatus;
class TConnection;
class TMainObject;

namespace linetool {

TSelectStatus& Sel(TDocWindow& AWindow);
bool ActionOn(int ACmdId);
// The box and channel styles: never electrical.
bool IsBoxStyle(TLineStyle AStyle);
bool SnapBand();
// A timed pop-up at the cursor (JumperLinkTime); nothing for 0 or less.
void TimedPopup(TDocWindow& AWindow, const String& AText);
// The speed bar's pen into the window's line link.
void ReadSpeedBarIntoLink(TDocWindow& AWindow);

// ---- drawing a line (LineDraw.cpp)
void BeginDrawLine(THandlerCall& C);
void StartNewLine(TDocWindow& W, bool IsRefFrame);
void StartRefFrame(THandlerCall& C);
void StartCloud(THandlerCall& C);
void CreateLineRubberBand(TDocWindow& W);
void ApplySpeedBarToLineInProgress(THandlerCall& C);
void LineUndone(THandlerCall& C);
void InvertDrawingDirection(THandlerCall& C);
void ActivateLineRouter(TDocWindow& W);
void LineClick(THandlerCall& C);
// Ends the line in progress at the window's last line point (cf_End; also before a point move).
void FinishLineAtLastPoint(THandlerCall& C);
// Drops the hit-line record and keeps the window's copy of its signal start.
void ClearHitLines(TDocWindow& W);
void StoreHitLines(TDocWindow& W, const THitLines& AHit);
// The joins of an end of the line being placed or copied.
void RecordStartHit(TDocWindow& W, TGdrLine* ALine, bool MovePoint, TJoinPoint* HitPoint,
                    TGdrLine* HitLine, bool StartOfSeg, bool PointHit, TMainObject* ASymbol,
                    TConnection* AConn);
void RecordEndHit(TDocWindow& W, TGdrLine* ALine, bool MovePoint, TJoinPoint* HitPoint,
                  TGdrLine* HitLine, bool StartOfSeg, bool PointHit, TMainObject* ASymbol,
                  TConnection* AConn);

// ---- edits of a selected line (LineEdits.cpp)
void DeleteOrCut(THandlerCall& C);
void CopyLine(THandlerCall& C);
void PasteLine(THandlerCall& C);
void PlaceCopiedLine(THandlerCall& C);
void RaiseLine(THandlerCall& C);
void LowerLine(THandlerCall& C);
void ShowOrHide(THandlerCall& C);
void MoveLinePointCommand(THandlerCall& C);
void InsertPointCommand(THandlerCall& C);
void FoldCornerCommand(THandlerCall& C);
void TrimCommand(THandlerCall& C);
void ToggleArrowOrInsulation(THandlerCall& C);
void ToggleWireNumber(THandlerCall& C);
void RotateLineStyle(THandlerCall& C);
// ---- the flow direction (LineFlow.cpp)
void SwitchFlowDirection(THandlerCall& C);
// Reverses every line with arrows on ALine's flow path and turns the flow symbols between them,
// as one step; AReplacement gets ALine's reversed copy. False (nothing done) for a line without
// arrows or one that is not electrical.
bool ReverseFlowPath(TDocWindow& W, TGdrLine* ALine, TGdrLine** AReplacement = nullptr);
// ---- joining signals to a bus line (LineJoinSignal.cpp)
void BeginJoinSignal(THandlerCall& C);
void PickJoinConnection(THandlerCall& C);
void PickJoinPosition(THandlerCall& C);
void SweepJoinConnections(THandlerCall& C);
// ---- the net of a selected wire (LineNets.cpp)
void ShowNet(THandlerCall& C);
void ListNet(THandlerCall& C);
void MarkNet(THandlerCall& C);
void HighlightNet(THandlerCall& C);
void CheckNet(THandlerCall& C);

// The next style of the cycle (backwards with ABack); skipped styles are never answered.
TLineStyle NextLineStyle(TLineStyle AStyle, bool AElectrical, bool ABack);

} // namespace linetool

#pragma once

// The area command handler: area selection by corners, sweep, page, layer or height, and the
// functions on a highlighted area (move, mirror, delete and cut, clipboard, scale, show and hide,
// lines, routing); the placing of areas that follow the mouse (copies, paste data, sub-drawings,
// several available symbols). A current picture takes every function (the picture handler).

#include "docwindow/DocWindowServices.h"
#include "platform/rtl/Types.h"

#include <memory>
#include <optional>

class TDocWindow;
class TSelectArea;
class TSymbols;
class TDrawing;

void HandleAreaCommand(TDocWindow& AWindow, const std::optional<T3DLongPoint>& APoint,
                       TCommFunc AFunc, TMouseButton AButton);

// The area's rubber band (mode 0 or 1 moves, 2 copies) with the anchor offset ARef.
void StartAreaRubberBand(TDocWindow& AWindow, TSelectArea& AArea, int AMode,
                         const T3DLongPoint& ARef);

// ---- placing (AreaPlacement.cpp)
void BeginAreaCopy(TDocWindow& AWindow, TCommFunc AFunc, const T3DLongPoint& APoint);
void BeginAreaPaste(TDocWindow& AWindow, const T3DLongPoint& APoint, TCommFunc AFunc,
                    TMouseButton AButton);
// One copy of the current area at APoint, as one undo step; the current area stays.
void PlaceCurrentArea(TDocWindow& AWindow, const T3DLongPoint& APoint);
void InsertSubDrawing(TDocWindow& AWindow);
// Loads the file as the current area that follows the mouse. A file that cannot be read is
// reported naming it; nothing follows then and the command mode stays. False then.
bool BeginPlaceSubDrawing(TDocWindow& AWindow, const String& AFileName, bool RemoveMountingBranches,
                          bool CrossHairOff);
// The layout symbols the component database names for the area's symbols, in a row from the
// origin, as a new area with nothing else (text 2785 when none has one).
std::unique_ptr<TSelectArea> MechanicalSymbolsArea(TDocWindow& AWindow, TSelectArea& AArea);
// The symbols become the current area, laid out in rows (a PLC row along the page's columns).
void PlaceMultiAvailSymbols(TDocWindow& AWindow, std::unique_ptr<TSymbols> ASymbols);

// The area of a one-page project or symbol file: its page's objects, their library types bound
// into ATarget. Raises an exception naming the file when it is no regular file, cannot be read or
// holds more than one page.
std::unique_ptr<TSelectArea> LoadFileAsSelectArea(const String& AFileName, TDrawing& ATarget);

// The scale factor typed: empty when it is taken, else what to tell (not a number, or the
// largest factor that keeps the area's high corner in range). AFactor out.
String CheckScaleFactor(const String& AText, const TLongBox& ABox, double& AFactor);

#pragma once

// The frame every command handler runs around its routine: the object snap (not for cf_Draw),
// the cross-hair off and on, the last command function, the found object that switches the
// command and is selected, and the net-changed event for the net points a routine collected.

#include "connectivity/PointTableNetList.h"
#include "document/DocPage.h"
#include "docwindow/DocWindowServices.h"
#include "selection/SelectStatus.h"

#include <functional>
#include <optional>

class TDocWindow;
class TDrawing;
class TMainObject;

struct THandlerCall {
    TDocWindow& Window;
    T3DLongPoint Point;
    TCommFunc Func;
    TMouseButton Button;
    // Set by a routine: the frame switches the window to the object's kind and selects it.
    TMainObject* Found = nullptr;
    TFindObjectData FoundData;
    // Only when nothing else is selected (the line handler's rule); else always.
    bool SwitchOnlyWithoutObjectCmd = false;
    // The found object's own handler completes the selection with cf_Click (the area's rule).
    bool ClickFound = false;
    // Lines and symbols whose net changed; the frame completes the net and fires the event.
    TNetPoints NetPoints;
    bool HasNetPoints = false;
};

// Runs APrepare (after the snap; false ends the call there, with nothing else done), then the
// cross-hair and last-function steps around ADispatch, then the found object and the nets.
void RunHandlerFrame(TDocWindow& AWindow, const std::optional<T3DLongPoint>& APoint,
                     TCommFunc AFunc, TMouseButton AButton,
                     const std::function<bool(THandlerCall&)>& APrepare,
                     const std::function<void(THandlerCall&)>& ADispatch);

// Text Id1, a blank, text Id2, a blank and AText titles the next undo step (at LastPointed).
void TitleNextStep(TDocWindow& AWindow, int Id1, int Id2, const String& AText);
// The current page's text (text 1660 and the page number), which titles an area's steps.
String PageText(const TDocWindow& AWindow);
// The drawing's contact references are switched on (paste data carries this state).
bool ContactRefsOn(const TDrawing* ADrawing);

// The draw-order step of a function on a list of ACount objects, the overlapping ones found at
// AFirst and ALast: the object's new index and the step's title text.
void DrawOrderTarget(TCommFunc AFunc, int ACount, int AFirst, int ALast, int& ANew, int& ATitle);
// The select-all mode of a select-all or area-select function.
TSelectAllMode SelectAllModeOf(TCommFunc AFunc);
// The inverses of what AList recorded run at once: a command that failed part-way leaves the
// page as it was.
class TUndoList;
void TakeBack(TDocWindow& AWindow, TUndoList& AList);

// The area's objects as a multi-selection: highlighted, the edit-menu bits with show (and hide)
// when any is hidden (visible) outside symbol design, valid for the area-select functions.
void ShowMultiSelection(TDocWindow& AWindow, TCommFunc AFunc, Cardinal AStatus, bool AnyVisible,
                        bool AnyInvisible);

// A copy of the selected object at AAt starts: the cursor, the last point and the reference
// origin there, dragging off (the copy follows the cursor until it is placed).
void StartCopyAt(TDocWindow& AWindow, const T3DLongPoint& AAt);
// The copy being placed, drawn active, becomes the paste data (from ASelectPage, command
// ACommand) and the edit menu is cleared.
void OfferCopy(TDocWindow& AWindow, const TMainObject& ACopy, const TDocPage* ASelectPage,
               Byte ACommand);

// A tool's click that found AHit (its own kind, or nil): without Ctrl, a click neither in the
// selected area nor on the selection (AHitSelected: AHit is the current object or in the
// selection) drops the selection, when there is one (AHasCurrent or a multi-selection).
void DropSelectionOnClickAway(THandlerCall& C, bool AHasCurrent, bool AHitSelected);
// A tool's click that found nothing of its kind: with the automatic command change on, the
// object of any kind under the click, for the frame to switch to and select.
void FindOtherKindAtClick(THandlerCall& C, TDocPage& APage, bool AInDesign, bool ARefFrames);

// The symbol design flag, the active layer and the window's mouse snap, short.
bool Designing(const TDocWindow& AWindow);
Integer ActiveLayer(const TDocWindow& AWindow);
T3DLongPoint Snapped(const TDocWindow& AWindow, const T3DLongPoint& APoint);

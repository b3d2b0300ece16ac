#pragma once

// The line tool's handler (hk_Line): lines, wires, frames and clouds drawn point by point and
// joined to pins, wires and bus bars; the edits of a selected line. The origin handler of the
// symbol tool's reference mode lives beside it. Neither keeps state of its own beyond the
// window's line tool record below.

#include "docwindow/DocWindowServices.h"
#include "editing/LinePlacing.h"
#include "handlers/HandlerFrame.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class TDocWindow;
class TGdrLine;
class TGdrSymbol;
class TJoinPoint;
class TLines;
class TNet;

void HandleLineCommand(TDocWindow& AWindow, const std::optional<T3DLongPoint>& APoint,
                       TCommFunc AFunc, TMouseButton AButton);
// Before steps are undone or redone: the line in progress goes unless the steps are its own
// points, since they may free what its ends join. The undo's hook (SetBeforeUndoHook).
void GiveUpLineBeforeUndo(TDocWindow& AWindow, bool ARedo, int ACount);
// The page origin while the symbol tool is in its reference mode.
void HandleReferenceCommand(TDocWindow& AWindow, const std::optional<T3DLongPoint>& APoint,
                            TCommFunc AFunc, TMouseButton AButton);

// What the line being drawn joins at its ends, and the last line point, per window; cleared
// when a line ends or a copy is placed. Freed with the window.
struct TLineToolState {
    THitLines HitLines;
    T3DLongPoint LastLinePoint{};
    bool InsertCloudRepeated = false;
    // A line started from the symbol tool ended open: the tool goes back to symbols.
    bool ChangeToSymbol = false;
    // The history's step count when the line in progress got its first point.
    int FirstStep = 0;
    // Joining signals to a bus line: the join dialog was answered for the series, the join
    // position is known. Cleared when a join command begins.
    bool JoinSymbolKnown = false;
    bool JoinPointKnown = false;
};
TLineToolState& LineToolStateOf(TDocWindow& AWindow);

// The dialogs the line tool opens, registered by the dialog libraries. Absent: no signal is
// placed at an open end, a join asks nothing and joins nothing, the data dialog does not open.
struct TLineToolServices {
    // 0 cancelled; in signal mode 1 place a signal, 2 no signal; in join mode 3.
    std::function<int(TDocWindow& AWindow, bool AJoinMode, bool ASeveral,
                      TWindowSignalData& ASignal)>
        SignalDialog;
    // The data dialog for the selected line or area (true on OK, the window's links written).
    std::function<bool(TDocWindow& AWindow, bool ASingleObject)> LineDataDialog;
    // The design check of the net at AAt, a pin of ASymbol or a joined point without one (its
    // errors to the check window); AResult 0 no errors, 1 errors, 2 nothing checked; the net,
    // the caller's. Absent: check net does nothing (also in the pin tool).
    std::function<std::unique_ptr<TNet>(TDocWindow& AWindow, TGdrSymbol* ASymbol, TJoinPoint* AAt,
                                        int& AResult)>
        CheckNetAtPoint;
    // The net sizes (members, both included) whose missing pins mark net marks, also in the
    // pin tool. Absent: any.
    std::function<std::pair<int, int>(TDocWindow& AWindow)> NetMarkLimits;
    // The select window: the lines of a multi-page selection under a title text, AItem's row
    // marked; and the list shown again after a data change while it lists AWindow's objects.
    // Absent: the selection is made and nothing is listed.
    std::function<void(TDocWindow& AWindow, int ATitle, TLines* ALines, TGdrLine* AItem)>
        SelectWindowShowLines;
    std::function<void(TDocWindow& AWindow, TLines* ALines)> SelectWindowUpdateLines;
};
void SetLineToolServices(TLineToolServices AServices);
const TLineToolServices& LineToolServices();

// The object word of a line in undo titles (frame, jumper link, line) and the coordinate text
// of its first point (empty without points).
int LineObjectWord(const TGdrLine* ALine);
String LineFirstPointText(const TGdrLine* ALine);

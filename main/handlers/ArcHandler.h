#pragma once

// The arc tool's handler (hk_Arc): arcs and circles drawn, selected, copied, moved, aligned,
// spaced, orientated, shown and hidden, turned into lines, deleted and re-ordered, each change
// one named undo step. It runs the common frame with no state of its own: the attached arc,
// the arc link and the modes live in the window.

#include "docwindow/DocWindowServices.h"

#include <memory>
#include <optional>

class TArc;
class TDocWindow;

void HandleArcCommand(TDocWindow& AWindow, const std::optional<T3DLongPoint>& APoint,
                      TCommFunc AFunc, TMouseButton AButton);

// A new arc as the tool draws it before the speed bar's values: centre (0, 0, 0), radius 5 mm,
// a full turn, pen width 1 mm in colour 0.
std::unique_ptr<TArc> NewDefaultArc();

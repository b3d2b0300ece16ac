#pragma once

// The drop-down of the undo command: one row per step, newest first, of which five show at
// first, and a footer that shows five more while hovered. Hovering a row highlights it and all
// newer ones (the steps a click undoes); the footer then says how many.

#include "platform/rtl/Types.h"

#include <functional>
#include <vector>

class QMenu;

// The rows' state, apart from the widgets that paint it.
class TUndoMenuState {
public:
    explicit TUndoMenuState(int ASteps) : FSteps(ASteps), FVisible(ASteps < 5 ? ASteps : 5) {}

    int Steps() const { return FSteps; }
    int VisibleCount() const { return FVisible; }
    // -2 before the first painting, -1 when no row is hovered, else the hovered row.
    int Tag() const { return FTag; }
    void Painted()
    {
        if (FTag < -1)
            FTag = -1;
    }
    // ARow in 0 .. Steps()-1, or Steps() for the footer. True when the rows must be repainted.
    bool Enter(int ARow);
    bool Leave(int ARow);
    bool Highlighted(int ARow) const { return FTag >= 0 && ARow <= FTag; }
    // The footer's text: the count a click would undo, or the number of steps.
    String FooterText() const;

private:
    int FSteps;
    int FVisible;
    int FTag = -2;
};

// Fills AMenu with the rows of ATitles (newest first); AOnClick gets the number of steps to
// undo. Returns the state the rows paint from, owned by the menu.
TUndoMenuState* BuildUndoMenu(QMenu* AMenu, const std::vector<String>& ATitles,
                              std::function<void(int ACount)> AOnClick);

#pragma once

// The net commands that the line and pin tools share: the nets library's net shown, marked,
// highlighted and checked from a start point (a pin or a joined line point). Not for other
// libraries.

#include <memory>

class TDocWindow;
class TGdrSymbol;
class TJoinPoint;
class TNet;

namespace nettool {

// The object viewer on the selection (view 0 the net, 1 its list); absent: nothing.
void OpenNetViewer(TDocWindow& AWindow, int AView);
// Nil shows net hint 2. A net whose size lies within the line tool's mark limits shows its
// members on the window's page, missing pins marked, as the window's figure when more than one
// remains.
void MarkNet(TDocWindow& AWindow, std::unique_ptr<TNet> ANet);
// The lines of the net at AStart on the window's page, highlighted in the net colour.
void HighlightNet(TDocWindow& AWindow, TJoinPoint* AStart);
// The line tool's check of the net at AStart (a pin of ASymbol, or a joined point without
// one): the selection cleared (ClearMode as given), the result's hint, the net's members on
// the page as the window's figure. Without the check, nothing.
void CheckNet(TDocWindow& AWindow, TGdrSymbol* ASymbol, TJoinPoint* AStart, bool AClearMode);

} // namespace nettool

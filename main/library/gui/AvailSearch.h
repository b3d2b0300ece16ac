#pragma once

// The search for what of a component is still to place: the sections of its articles' symbol
// strings that no placed symbol covers. In check mode it only answers whether anything is left;
// otherwise it fills a database pick window with the sections.

#include "document/DocNames.h"
#include "model/ObjectLists.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/rtl/Types.h"

#include <QStringList>
#include <functional>
#include <memory>

class QObject;
class TDBPickWindow;
class TDrawing;
class TGdrSymbol;
class TSymbols;

// The placed symbols of the component (object types symbol, cable, bus bar) on normal
// schematic and mechanical pages; never nil. The list borrows them.
TBorrowedList<TSymbols> FindSymbolsWithName(TDrawing& ADrawing, const String& AComponentName);

// True when sections are left (and, unless ACheckOnly, inserted into APickWindow). Outside check
// mode APickWindow must be given (Exception "Parameter DBPickMenu cannot be NIL").
bool FillDBPickWindow(bool ACheckOnly, TDBPickWindow* APickWindow, const TPoint& APosition,
                      TGdrSymbol* ACompareSymbol, const String& AComponentName,
                      const String& AArticle, TDrawing& ADrawing, TGdrSymbol* AArticleSymbol,
                      TAvailOptions AAvailOptions);
// Check mode, or a new modal pick window at APosition with APickIndex preselected; a pick sets
// APicked and APickIndex.
bool FillDBPickMenuFor(bool ACheckOnly, const TPoint& APosition, TGdrSymbol* ASymbol,
                       const String& AComponentName, const String& AArticle, TDrawing& ADrawing,
                       bool& APicked, int& APickIndex, TAvailOptions AAvailOptions);
// Fills the current pick window (made when there is none) and runs it modally when something is
// left; quiet when nothing is.
void ShowDBPickMenuForSymbol(const TPoint& APosition, TGdrSymbol* ACompareSymbol,
                             const String& AComponentName, const String& AArticle,
                             TDrawing& ADrawing, int APickIndex,
                             std::function<void(QObject*, int)> AOnPick,
                             TGdrSymbol* AArticleSymbol);

// Replaces the "*" of terminal pin-name sections by the terminal's pin name (see the .cpp).
String ReplaceTerminalStar(const String& APinNames, const String& ATerminalPin);

// The "#R"/"#X" symbol strings met in check mode are collected here and shown once per run
// (a run: the available-symbols window's update, the used-name list) instead of one message
// per component. Outside a run each one is shown at once.
class TAvailMessageRun {
public:
    TAvailMessageRun();
    ~TAvailMessageRun();
    TAvailMessageRun(const TAvailMessageRun&) = delete;
    TAvailMessageRun& operator=(const TAvailMessageRun&) = delete;
};

#pragma once
// The state every IApp object of the process shares (the current project, the found page and
// object) and the lookups each member starts with: the current project by its rule, a project by
// handle, a page by index, a symbol by handle on a page or, for a negative page number, wherever
// it lies (through the handle table and a remembered page, never a scan of every page).

#include "platform/graphics/GraphicsTypes.h"
#include "platform/rtl/Types.h"

#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <vector>

class TDocPage;
class TDocWindow;
class TDrawing;
class TGdrSymbol;
class TMainObject;
class TApplicationData;
class TStrings;

namespace kvn::oldapp {

// The open document windows of the main window, in window order.
std::vector<TDocWindow*> OpenDocWindows();
// The active child of the main window when it is a document window.
TDocWindow* ActiveDocWindow();

// The current project by the rule: a set one that is no longer open is cleared, none means the
// active document window at this call. nullptr when there is none.
TDocWindow* CurrentProject();
// The project a member set (nullptr when none is set or it closed since), to put back after a
// member that sets another for a while.
TDocWindow* ChosenProject();
void SetCurrentProject(TDocWindow* AWindow);
// The open document window of a project handle; nullptr for 0, an unknown id or a closed one.
TDocWindow* WindowOfHandle(std::int32_t AHandle);
std::int32_t HandleOfWindow(TDocWindow* AWindow);

// Page APageNo (0-based) of the window's project; nullptr outside 0 to count - 1. Sets the found
// page.
TDocPage* PageOf(TDocWindow* AWindow, int APageNo);
// The index of APage in the window's project, -1 when it is none of its pages.
int IndexOfPage(TDocWindow* AWindow, TDocPage* APage);
// Page APageNo of the current project.
TDocPage* CurrentPage(int APageNo);

struct TFoundSymbol {
    TDocWindow* Window = nullptr;
    TDocPage* Page = nullptr;
    TGdrSymbol* Symbol = nullptr;
    int PageNo = -1;
    explicit operator bool() const { return Symbol != nullptr; }
};
// The symbol AHandle of the window's project: on page APageNo, or for a negative APageNo on the
// page that holds it. Sets the found page and object.
TFoundSymbol FindSymbol(TDocWindow* AWindow, int APageNo, std::int32_t AHandle);
TFoundSymbol FindSymbol(int APageNo, std::int32_t AHandle); // in the current project
// The handle of a symbol now on APage (remembers the page for later lookups).
std::int32_t SymbolHandle(TGdrSymbol* ASymbol, TDocPage* APage);

TDocPage* FoundPage();
TMainObject* FoundObject();

// The colour of a highlight's pen AColor: the pen colour table's slot, or for a number past
// the slots the colour itself (plug-ins highlight with 255, red).
TColor HighlightPenColor(std::int32_t AColor);

// Whether APage is the page the window shows now.
bool IsShownPage(TDocWindow* AWindow, const TDocPage* APage);
// The whole window drawn again with its zoom (a page's joins or header changed).
void RedrawWindow(TDocWindow* AWindow);
// The window's history, and an open automation group, hold the objects of their steps by
// address: once a member frees one, no step may bring it back, so they are emptied (as the
// object model's deletions empty the history). Nothing without a window.
void ForgetHistory(TDocWindow* AWindow);
// Erases the symbol before a change and draws it after, on the page shown only; the window
// repaints once at its next paint.
class TSymbolRedraw {
public:
    TSymbolRedraw(const TFoundSymbol& AFound, bool ATextsOnly = false);
    ~TSymbolRedraw();
    TSymbolRedraw(const TSymbolRedraw&) = delete;
    TSymbolRedraw& operator=(const TSymbolRedraw&) = delete;

private:
    TDocWindow* FWindow = nullptr;
    TGdrSymbol* FSymbol = nullptr;
    bool FTextsOnly = false;
    bool FReachedWindow = false;
};
// Draws a symbol just placed on the page shown.
void DrawPlaced(TDocWindow* AWindow, const TDocPage* APage, TGdrSymbol* ASymbol);
// Whether what the symbol draws can reach the window's view: a symbol wholly beside the view
// asks for no repaint (a run of scripted calls on symbols parked off the view would otherwise
// repaint the whole window after every call).
bool ReachesView(TDocWindow* AWindow, const TGdrSymbol* ASymbol);

// ---- lists crossing the interface: one-dimensional arrays from bound 0
QVariant TextArray(const QStringList& ATexts);
// The lines of a string list (none for nil).
QStringList TextLines(const TStrings* AList);
QVariant NumberArray(const std::vector<std::int32_t>& ANumbers);
// The elements of an array argument from its lower bound; ALowerBound gets that bound (0 for a
// list without one). A value that is no array gives no elements.
QVariantList ArrayElements(const QVariant& AArray, int* ALowerBound = nullptr);
bool IsNullArgument(const QVariant& AValue);
std::int32_t ElementNumber(const QVariant& AElement);

// A section name that is empty or only blanks.
bool IsBlankSection(const String& ASection);
// "[" + ASection + "]".
String SectionName(const String& ASection);

// Reports a member that found a registered operation missing (the member soft-fails).
void LogMissing(const char* AMember, const char* AOperation);

// The update of symbols from the component database, which its library registers:
// one symbol (ASymbol), one page (APage, ASymbol nil) or the whole project (both nil). Absent,
// UpdateProjectFromDB answers false.
using TUpdateFromDatabase =
    std::function<bool(TDocWindow& AWindow, TDocPage* APage, TGdrSymbol* ASymbol)>;
void SetOldAppDatabaseUpdate(TUpdateFromDatabase AUpdate);
const TUpdateFromDatabase& OldAppDatabaseUpdate();

// Frees the module state at the end of the program (each part on its own; a failure is logged
// and the rest is still freed).
void FreeOldAppState();
// Called by FreeOldAppState for the parts of later member families (their lists).
void AddOldAppStateFreer(const char* AName, std::function<void()> AFree);

} // namespace kvn::oldapp

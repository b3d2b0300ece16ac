#pragma once
// Pages entering a project from outside it: a project or standard file (InsertFile), pages of
// another open project (InsertAlienPages), and what the page operations share with them.

#include "docwindow/DocWindowServices.h"
#include "editing/PageListUndo.h"
#include "foundation/SharedTypes.h"

#include <memory>
#include <vector>

class QObject;
class TDocPage;
class TDocWindow;
class TDrawing;
class TGdrLine;
class TGdrSymbol;
class TSelectArea;

// FileName is not used: the pages are given.
using TInsertAlienArgs = TInsertFileRequest;

// The pages (not of any project; the caller keeps what is not taken) go into the window's
// project at the position as one history step; the taken ones leave APages.
bool InsertAlienPages(TDocWindow& AWindow, const TInsertAlienArgs& AArgs,
                      std::vector<TDocPage*>& APages, TDrawing& ASource);
// Reads the file into a temporary project and inserts its pages. False, and logged, when
// nothing was inserted while the program waits for an outside tool.
bool InsertFile(TDocWindow& AWindow, const TInsertFileRequest& ARequest);
void InsertProjectClick(TDocWindow& AWindow, QObject* ASender);

// The rename dialog tells that it was shown: until the next InsertFile the insertion does not
// ask again whether to keep page numbers.
void SetRenameDialogShown();

// Inserted part lines take names no part line of the project has: the name's base (without
// its trailing digits) and the lowest free number from 1 on, compared without case.
void RenumberInsertedPartLines(TDrawing& ADrawing, const std::vector<TGdrLine*>& ALines);

// ---- shared by the page operations

// The hour-glass for the length of an operation, restored also when it raises.
class TWaitCursor {
public:
    TWaitCursor();
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// One history step of a page operation: its records go into List(); Commit adds the number,
// title and function changes of the pages and hands the step to the window's history.
class TPageStep {
public:
    explicit TPageStep(TDocWindow& AWindow);
    ~TPageStep();
    TPageStep(const TPageStep&) = delete;
    TPageStep& operator=(const TPageStep&) = delete;
    TUndoList& List() { return *FList; }
    void Commit(const String& ATitle);

private:
    TDocWindow& FWindow;
    TPageListSnapshot FSnapshot;
    std::unique_ptr<TUndoList> FList;
};

// The objects of pages coming in, borrowed (they stay the pages') into a selection area with
// the designations they use: the rename checks hand it to the dialog, which maps those.
class TPagesArea {
public:
    // AAllLines: every line of the pages, else their reference frames only.
    TPagesArea(const std::vector<TDocPage*>& APages, bool AAllLines);
    ~TPagesArea();
    TPagesArea(const TPagesArea&) = delete;
    TPagesArea& operator=(const TPagesArea&) = delete;
    TSelectArea* Area() const { return FArea.get(); }
    // Some page, symbol or frame carries a designation.
    bool Designated() const;
    // The designations the objects carry now become the project's own.
    void TakeOver(TDrawing& ADrawing) const;

private:
    class TPageEntry;
    std::vector<std::unique_ptr<TPageEntry>> FPages;
    std::unique_ptr<TSelectArea> FArea;
};

// The page's symbols appended to ASymbols, for the rename check of pages coming in.
void AppendSymbolsOf(const TDocPage& APage, std::vector<TGdrSymbol*>& ASymbols);
// The page at AIndex (0-based) is shown, with its tabs, full-screen.
void ShowPageAt(TDocWindow& AWindow, int AIndex);
// References from AFirst on (with the window's contact references) when they update by
// themselves.
void UpdateReferencesFrom(TDocWindow& AWindow, int AFirst);
// The source's save password is known or given now.
bool SourcePasswordGiven(TDocWindow& AWindow, TDrawing& ASource);
// Relays of the pages (not yet in the project) whose names the project's relays use are
// renamed.
void CheckRelayNamesOf(TDrawing& ADrawing, const std::vector<TDocPage*>& APages);
// The wire numbers of the page's wire-number symbols renumbered (when wire numbering exists).
void RenumberCopiedWireNumbers(TDocWindow& AWindow, TDocPage& APage);
// The wire numbers and part lines that came in with the pages (now in the project) get new
// numbers: once, after the rename check asked for it.
void RenumberIncomingPages(TDocWindow& AWindow, const std::vector<TDocPage*>& APages);

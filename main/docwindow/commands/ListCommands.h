#pragma once
// The Lists menu of the document window: updating list pages, their set-up, lists to files,
// the net list and the list imports. The generators, dialogs and import windows are the
// registered services of DocCommandServices.h.

#include "docwindow/DocWindowTypes.h"
#include "foundation/SharedTypes.h"

#include <Qt>

#include <vector>

class QObject;
class TDocPage;
class TDocWindow;
class TGdrSymbol;
class TStringList;

// The list pages of AKind (AMasterPage -1: all masters); the page they name is shown.
void UpdateList(TDocWindow& AWindow, TPageFunction AKind, int AMasterPage, bool ASilent);
// Every list; APageNo the page to show or -1.
void UpdateListsAll(TDocWindow& AWindow, bool ASilent, int& APageNo);
// An outside-filled list page: its file is asked for and read again.
void UpDateListFromFile(TDocWindow& AWindow, TDocPage& APage);
// False when the user cancelled after the database settings changed.
bool ConfirmDbSettingsChanged(TDocWindow& AWindow);
// The name a list file is proposed under: the remembered one, else the list folder, the
// project's name and the kind's extension.
String ProposedListFileName(TDocWindow& AWindow, const String& ALast, const String& AExtension);

// The active-list dialog over ASymbols: false when cancelled; kept, ASymbols holds the symbols
// the dialog left in its list; dropped, it is empty.
bool ActListDialog(TDocWindow& AWindow, const String& AMsg, const String& AC2,
                   const TStringList* AL3, const TStringList* AL2,
                   std::vector<TGdrSymbol*>& ASymbols, const String& AC3);

// The index update; with Ctrl the developer test window instead, with Ctrl+Shift nothing.
void ListsUpdateIndex(TDocWindow& AWindow, Qt::KeyboardModifiers AKeys);

// The window's remembered list files (the last of each command).
struct TListFileMemory {
    String PartList, CompList, TermList, CableList, PLCList, ConnList, Connections, WireNo, NetFile,
        ReadCompList, ReadPartList;
    String Imports[5];
};
TListFileMemory& ListFileMemory(TDocWindow& AWindow);

void RegisterListCommands();

#pragma once
// The renaming checks of a document window that copying and inserting pages and files call:
// whether inserted symbols are renamed (the rename dialog, or the window's remembered answer),
// current-path names, a changed name format, renumbered part lines and the two rename commands.

#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"

#include <vector>

class QObject;
class TDocPage;
class TDocWindow;
class TDrawing;
class TGdrLine;
class TObject;
class TSelectArea;
class TStringList;
class TSymbols;
struct TCPRenameData;

// The window's remembered answers of the rename dialog besides its status word, which the
// window holds itself (SymbRenameStatus: the insertions set it for their length). Status bits:
// 1 rename, 2 terminals, 4 terminal pins, 8 terminals only (current path), 16 wire numbers
// too, 32 with pages, 128 do not ask again, 256 ask again when tag values are given.
struct TRenameMemory {
    int StartNo = 0;
    TNoSys NoSys = ns10;
    String ModelSelected;
};
TRenameMemory& RenameMemory(TDocWindow& AWindow);

struct TRenameCheck {
    TSelectArea* Selected = nullptr;
    const TStringList* TagValues = nullptr;
    bool HasTagLists = false;
    bool ShowChk = false;
    bool WithPages = false;
    bool AnyLineNumbers = false;
    bool AnyWireNumbers = false;
};

// False when the user cancelled (the caller drops what it inserted). ARenWireNos: renumber the
// wire numbers too.
bool CheckSymbolsRename(TDocWindow& AWindow, TSymbols* ASymbols, const TRenameCheck& ACheck,
                        bool ACurrentPathNaming, bool& ARenWireNos);
// 0 renamed, 1 nothing to check, 2 names kept, 3 cancelled. AObject: a symbol list, a page, a
// page list or the project.
int CopyCheckCurrentPathRename(TDocWindow& AWindow, TObject* AObject, TDocPage* APage,
                               TCPRenameData& ARenameData, bool& ARenWireNos,
                               const TRenameCheck& ACheck, bool AGetNotRenamed, TNoSys ANoSys,
                               int AFirstPage);
// The options dialog changed the name format to ANewFormat (the drawing's NameFormat is the one
// in force); false when it was refused or declined, the old format then stays.
bool CheckNameFormatChange(TDocWindow& AWindow, const String& ANewFormat);
void FunctionsCheckNamePreCharClick(TDocWindow& AWindow, QObject* ASender);
void FunctionsForceCurrentPathNamesClick(TDocWindow& AWindow, QObject* ASender);

#pragma once
// The main window's actions and menus as one table, and the pass that binds them to the command
// table (RegisterCommands). The main window builds its menus from the table; the table also
// gives every caption's language text, so a language change walks the same rows.

#include "platform/rtl/Types.h"

#include <functional>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;
class QWidget;
class TCmdCtrl;

struct TMainActionDef {
    const char* Name; // the action's given name
    int CmdId;        // its command id, -1 when the command table does not know it
    Word Text;        // caption text number
    bool Dots;        // the action opens a dialog: "..." after the caption
    const char* Menu; // the menu or sub-menu that shows it
    Word ShortCut;    // the designed shortcut (shortcut code)
    int ImageIndex;   // tool-bar image, -1 none
};
const std::vector<TMainActionDef>& MainActionDefs();
// The command id of an action name by the naming rule ("Act" + id name without "ci_", without
// regard to case, and the table of other names); -1 when none.
int ActionCmdId(const String& AActionName);

struct TMainMenuDef {
    const char* Name;   // "FileMenu", or a sub-menu such as "FileExport"
    const char* Parent; // the heading of a sub-menu, empty for a heading
    Word Text;          // caption text number
};
const std::vector<TMainMenuDef>& MainMenuDefs();

// Creates every action of the table on the form (named, with its designed shortcut, caption
// placeholder and image index property) and the menu bar with its headings and sub-menus in
// table order. Captions are assigned by LoadMainCaptions.
void CreateMainActionsAndMenus(QMainWindow* AForm);
QAction* FindMainAction(const QWidget* AForm, const String& AName);
QMenu* FindMainMenu(const QWidget* AForm, const String& AName);
// A menu item of the design: the action of that name with "Act" before it.
bool MenuItemVisible(const QWidget* AForm, const String& AItemName);

// The captions of the actions and menus from the language texts.
void LoadMainCaptions(QWidget* AForm);
// Every heading of the form's menu bar and every item of its menus and sub-menus gets a hot key
// unique in its menu (kept where it has one that is), as LoadMainCaptions does after the texts.
void GiveMenuHotKeys(QWidget* AForm);
// From now on AMenu's shown items get their hot keys whenever it is about to show, after what its
// own handlers connected before fill in.
void GiveHotKeysAsShown(QMenu* AMenu);

// What RegisterCommands reads besides the form.
struct TRegisterCommandsContext {
    String HomeFolder;        // with a trailing separator
    String CommandKeyLetters; // text 210's first 50 characters
    int MaxPageHistory = 0;   // setting MaxPageHistory
    bool AutoChangeCommand = false;
    // The settings' current object command (TDefsObject.KvnCommand), read and written back.
    std::function<int()> GetKvnCommand;
    std::function<void(int)> SetKvnCommand;
    // The settings' link actions: (name of the setting's action, caption) in step 1 order.
    std::vector<std::pair<String, String>> LinkActions;
};
// Binds every action to its command id; false when the command table cannot be read (nothing is
// registered then).
bool RegisterCommands(QWidget* AForm, TCmdCtrl& ACmdCtrl, const TRegisterCommandsContext& AContext);
// The steps after the table was read: binds the actions, hides empty menus, fixes the object
// command (RegisterCommands runs it after LoadCmdStatus).
void BindCommands(QWidget* AForm, TCmdCtrl& ACmdCtrl, const TRegisterCommandsContext& AContext);

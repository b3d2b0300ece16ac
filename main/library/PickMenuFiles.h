#pragma once

// The pick-menu files of the settings folder: base name + "." + number, number 0 the fixed
// panes, 1 to 998 the menus; the first line is the menu's title, the others its pane lines;
// UTF-16 little-endian with byte-order mark, CRLF. Menus copied from the administrator folder at
// start are common menus: they are copied anew at every start, so the window keeps them
// read-only.

#include "platform/rtl/Types.h"

#include <QStringList>

#include <vector>

inline constexpr int PickMenuLastNumber = 998;

String PickMenuFileName(const String& AFolder, const String& ABase, int ANumber);

// One existing menu: "%3d" of its number, with titles "%3d:%s" of number and first line.
struct TPickMenuEntry {
    int Number = 0;
    String Text;
};
// The menus of the folder sorted as text (right-aligned numbers sort numerically); files whose
// extension is no number (or 0) are no menus.
std::vector<TPickMenuEntry> ListPickMenus(const String& AFolder, const String& ABase,
                                          bool AWithTitles);
// The position of the menu ANumber in the list; -1 when it is not there.
int PickMenuPosition(const std::vector<TPickMenuEntry>& AMenus, int ANumber);
// The next (or previous) menu, wrapping; the first when ACurrent is not listed; ACurrent when
// there are none.
int NeighbourPickMenu(const std::vector<TPickMenuEntry>& AMenus, int ACurrent, bool ANext);
// The number a new menu gets: 1 when the first menu is above 1, else the first gap after
// ACurrent; 0 when none can be made (no list, ACurrent not listed, past 998).
int NewPickMenuNumber(const std::vector<TPickMenuEntry>& AMenus, int ACurrent);
// A tab's text: a title longer than 20 characters is cut to 18 + "...".
String PickMenuTabText(const String& ATitle);

// The lines of a menu file; false when it cannot be read.
bool ReadPickMenuFile(const String& AFileName, QStringList& ALines);
// False when the file could not be written (the caller reports it).
bool WritePickMenuFile(const String& AFileName, const QStringList& ALines);

// Copies every base-name file of the administrator folder into the settings folder (replacing
// the copy there) and marks its number as a common menu. The failures' file names.
QStringList CopyAdminPickMenus(const String& AAdminFolder, const String& ASettingsFolder,
                               const String& ABase);
bool IsCommonPickMenu(const String& ABase, int ANumber);
// A settings folder without any base-name file (a fresh one) gets the menus the program folder
// ships, as the user's own. The failures' file names; nothing is copied into a folder that
// holds menus of its own, even when the user removed some.
QStringList CopyDefaultPickMenus(const String& AProgramFolder, const String& ASettingsFolder,
                                 const String& ABase);
// Forgets the common menus (program end, tests).
void ClearCommonPickMenus();

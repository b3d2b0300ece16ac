#pragma once

// The library's windowed entry points over its state (the exports that open windows): the
// lookup dialog, the record editor, the open-database wizard and the menu-link browser.

#include "platform/rtl/Types.h"

class TDBDlg;

// The host binding: the core's hooks registered and, when the host runs a widget application,
// the library's own windows shown; a host without widgets keeps the headless answers.
void BindDBLibraryWindows();
// Hints of the library's windows (the tool tip of the control the mouse enters, status tips;
// cut to 255 characters) go to the host's hint window (its "text" property, else its title) and
// to the second panel of the lookup's status bar. Installed once by BindDBLibraryWindows.
void InstallDBHintMirror();

// The library's look (flat style, icon size, gradient) into the image module and the lookup
// window.
void ApplyDBLook();
// After the library read its language again: the lookup's filter functions and, when its window
// exists, the window's texts in the new language.
void ReloadDBDlgTexts(TDBDlg* ADlg);

bool DBGetdataBasedata(bool AFindOpen);
// The record editor on the lookup's shown dataset; nothing without a lookup dialog.
void DBEditRecord(bool AViewOnly);
bool DBRunOpenDatabaseWizard(bool AOpenFileDirectly, bool ASwitchOn);
// The set-up dialog on the library's mapping; an OK while the database is on switches it off and
// on again.
bool DBRunDBSetupDialog();
// The chosen link code ("code=text" with AWithText); AText without a lookup menu or on cancel.
String DBSelectDBMenuLink(const String& AText, bool AWithText);
// Empty without a lookup menu or a point of that code.
String DBGetDBMenuLinkText(const String& ALink);

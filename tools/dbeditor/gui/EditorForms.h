#pragma once

// Form places in the dialog settings file (kvndbdlg.ini: one section per form, named after the
// form) and the editor's four message boxes, whose buttons carry the editor's own texts.

#include "tools/dbeditor/core/EditorHelpers.h"

class QLabel;
class QWidget;
class TDBNavigator;

namespace kvndb {

// Horizontal screen resolution over 96: the factor designed pixel sizes are scaled by.
double DisplayScale();
// The dialog settings file; set once at start.
void SetDialogIniFile(const String& AFileName);
const String& DialogIniFile();

// A form's size, position and state; a place off the desktop keeps the designed position.
void RestoreFormPlace(QWidget* AForm, TFormPlace& APlace);
bool SaveFormPlace(QWidget* AForm, TFormPlace& APlace);
// Position only, for dialogs.
void RestoreDialogPlace(QWidget* AForm, TFormPlace& APlace);
bool SaveDialogPlace(QWidget* AForm, TFormPlace& APlace);
// A value kept beside a form's place in its section; the default when the file or key is missing.
int ReadFormInteger(const QWidget* AForm, const String& AKey, int ADefault);
bool WriteFormInteger(const QWidget* AForm, const String& AKey, int AValue);
// The message of the exception that stopped the last write.
const String& LastFormPlaceError();

// 1 for the leftmost button, 0 when closed without one; "&&" in the text starts a line; dialog
// type 0 warning, 1 error, 2 information, 3 question, 4 none.
int MessageBoxOk(const String& ACaption, const String& AText, int ADlgType);
int MessageBoxYesNo(const String& ACaption, const String& AText, int ADlgType);
int MessageBoxYesNoCancel(const String& ACaption, const String& AText, int ADlgType);
int MessageBoxOkCancel(const String& ACaption, const String& AText, int ADlgType);
// "Text|*.a;*.b|..." as the file dialogs take it: "Text (*.a *.b);;...".
String QtFileFilter(const String& AFilter);
// Shows the prefix and the path shortened to fit the label less Reserve pixels, measured in the
// label's font; the whole path is the label's hint.
void ShowShortenedPath(QLabel* ALabel, const String& APrefix, const String& APath,
                       int AReserve = 0);
// An error box with caption text 21.
void ShowEditorError(const String& AText);
// A navigator of the record panels with the given buttons (bits 1 << TNavigateBtn), the shared
// images and the editor's hints.
TDBNavigator* NewRecordNavigator(QWidget* AParent, const char* AName, unsigned AButtons);

} // namespace kvndb

#pragma once

#include "platform/rtl/Types.h"

#include <QList>
#include <QStringList>

// Fills dblib_core's window hooks (messages, login prompt, the confirmation before a linked file
// opens). The library's own windows answer only once SetDBWindowsShown(true) is called (the host
// binding of the library does that); until then the hooks go through the UI kit's dialog family
// (a test's answerer, else the program's forms, else the log), so no test opens a window. A
// test's answerer, or a caller without a user, is asked also once the windows are shown.
void RegisterDBLibGui();
void SetDBWindowsShown(bool AValue);
bool DBWindowsShown();

// A question with the library's button texts (numbers, 1 to 4 of them): the library's message
// dialog once its windows are shown, else the UI kit's dialog family. 1..4 for the button, 0
// when closed without one.
int DBAskButtons(const String& ACaption, const String& AText, int ADlgType,
                 const QList<Word>& AButtonTexts);
// The same with the button captions given (a program's own texts).
int DBAskButtonTexts(const String& ACaption, const String& AText, int ADlgType,
                     const QStringList& AButtons);
// One line of text, the same way: the library's input box, else the UI kit's text request.
bool DBAskText(const String& ACaption, const String& APrompt, String& AValue);

#pragma once
// The list windows of the tool programs: a text list to read, print, save or abort.

#include "plugins/base/ListWindowX.h"

#include <QStringList>

#include <memory>

enum TListWindowFlag {
    lwPrint = 1,
    lwSave = 2,
    lwAbort = 4
};

// A hidden window of that caption and client size, centred on the screen, with the buttons of
// AFlags (lwPrint, lwSave, lwAbort) and the tool texts as captions.
std::unique_ptr<TListWindowX> CreateListWindow(const String& ACaption, int AClientWidth,
                                               int AClientHeight, int AFlags);
std::unique_ptr<TListWindowX> CreatePlainListWindow(const String& ACaption, int AClientWidth,
                                                    int AClientHeight);
// The lines in a window of half the screen, shown modally: its result (TListWindowX::AbortResult
// after Abort).
int ShowListWindowModal(const String& ACaption, const QStringList& ALines, int AFlags);

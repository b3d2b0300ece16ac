#pragma once

// Registers the document window's undoable commands under their handler names.
void RegisterDocWindowCommands();

#include <QVariantList>

class QObject;
class TDocWindow;

// Registers ACommand under the handler name AName; it runs for document windows only.
void RegisterWindowCommand(const char* AName, void (*ACommand)(TDocWindow&, QObject*));
// The same for a command that takes the caller's arguments.
void RegisterWindowCommandWithArgs(const char* AName,
                                   void (*ACommand)(TDocWindow&, QObject*, const QVariantList&));

#pragma once
// What the main window needs of the file commands and the project-file reader, registered by them
// when they exist. Without them a command line's files are logged, not opened.

#include "platform/rtl/Types.h"

#include <functional>

// Opens a project file as a document window (the kind ls_Project); false when it was not found.
using TOpenFileHandler = std::function<bool(const String& AFileName)>;
void SetOpenFileHandler(TOpenFileHandler AHandler);
bool HasOpenFileHandler();
const TOpenFileHandler& OpenFileHandler();

// True while a project file is read or written (the inactivity count waits).
void SetProjectFileBusyQuery(std::function<bool()> AQuery);
bool IsProjectFileBusy();

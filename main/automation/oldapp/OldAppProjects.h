#pragma once
// What other IApp families use of the project members.

#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"

class TApplicationData;
class TDocWindow;

namespace kvn::oldapp {

// Opens a file into a new window through the main window's open routine, maximised; the window
// becomes the current project (cleared when it did not open). AMember names the calling member
// to a caller without user interface (CallerInteraction.h).
TDocWindow* OpenDocument(const QString& AMember, const String& AFileName, TLoadSaveFile AFileType,
                         bool ANewFile, bool AUseFileLock);
// The current project's application data for a negative page number, else that page's (made
// when ACreate and it has none); nullptr without project or page.
TApplicationData* DataOfPage(int APageNo, bool ACreate);
// A copy of the library type AName of ASource enters ADestination unless that has one of the
// name; true when ADestination has it afterwards.
bool TransferLibType(TDocWindow* ASource, TDocWindow* ADestination, const String& AName);

} // namespace kvn::oldapp

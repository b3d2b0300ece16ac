/*
 * Registers the file layer's settings hook and lists the hooks the layer relies on, with a test
 * for each. Both functions use the same name constant, so the test looks up exactly the name that
 * was registered.
 */
#include "files/RegisterFiles.h"

#include "files/ExtFiler.h"
#include "files/ExtFilerStorage.h"
#include "files/IoUserInterface.h"
#include "files/OleLinks.h"
#include "files/ProjectData.h"
#include "foundation/GlobalSettings.h"

void RegisterFiles()
{
    RegisterSettingsHook(String::fromUtf16(ExtObjSettingsHookName), ExtObjSettingsHook());
}

THookList FilesHooks()
{
    // Each row holds a function, not its result, so a hook installed after the list is built still
    // counts as present.
    return {
        {"settings hook: embedded-object blocks", "files",
         [] { return HasSettingsHook(String::fromUtf16(ExtObjSettingsHookName)); }},
        {"questions and messages of file reads", "uikit_core", &HasIoUserInterface},
        {"questions and messages of OLE objects and links", "uikit_core", &HasOleMessageCallbacks},
        // Windows: the program's start-up calls InstallOleDialogs() (symbols_oleui).
        {"dialogs of OLE objects and links", "mrlcad", &HasOleDialogCallbacks},
        {"embedded objects read from a compound file", "symbols", &HasExtObjFactory},
        {"password question of protected projects", "docwindow", &HasFilePasswordQuery},
        {"code-page questions of single-byte projects", "datadialogs", &HasCodePageQuestions},
    };
}

#include "files/RegisterFiles.h"

#include "files/ExtFiler.h"
#include "files/IoUserInterface.h"
#include "foundation/GlobalSettings.h"

void RegisterFiles()
{
    RegisterSettingsHook(String::fromUtf16(ExtObjSettingsHookName), ExtObjSettingsHook());
}

THookList FilesHooks()
{
    return {
        {"settings hook: embedded-object blocks", "files",
         [] { return HasSettingsHook(String::fromUtf16(ExtObjSettingsHookName)); }},
        {"questions and messages of file reads", "uikit_core", &HasIoUserInterface},
    };
}

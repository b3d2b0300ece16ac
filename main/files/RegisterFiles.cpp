#include "files/RegisterFiles.h"

#include "files/ExtFiler.h"
#include "files/IoUserInterface.h"

namespace {

const char16_t* const ExtObjHook = u"embedded-object blocks";

} // namespace

void RegisterFiles()
{
    RegisterSettingsHook(String::fromUtf16(ExtObjHook), ExtObjSettingsHook());
}

THookList FilesHooks()
{
    return {
        {"settings hook: embedded-object blocks", "files",
         [] { return HasSettingsHook(String::fromUtf16(ExtObjHook)); }},
        {"questions and messages of file reads", "uikit_core", &HasIoUserInterface},
    };
}

#include "model/RegisterModel.h"

#include "model/DefTextData.h"
#include "model/DrawControl.h"
#include "model/DrawServices.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/SymbolParts.h"
#include "model/Texts.h"
#include "model/WireNoData.h"

namespace {

const char16_t* const WireNoHook = u"wire-number settings";
const char16_t* const DefTextsHook = u"default texts";

} // namespace

void RegisterModel()
{
    RegisterSettingsHook(String::fromUtf16(WireNoHook), WireNoSettingsHook());
    RegisterSettingsHook(String::fromUtf16(DefTextsHook), DefTextsSettingsHook());
}

THookList ModelHooks()
{
    return {
        {"settings hook: wire-number settings", "model",
         [] { return HasSettingsHook(String::fromUtf16(WireNoHook)); }},
        {"settings hook: default texts", "model",
         [] { return HasSettingsHook(String::fromUtf16(DefTextsHook)); }},
        {"pin lists of figures", "symbols", &HasFigureConnectionsFactory},
        {"reference frames of lines", "document", &HasRefFrameFactory},
        {"reference frames of pages", "document", &HasPageRefFrameHandlerFactory},
        {"undoable text commands", "editing", &HasTextCommandHooks},
        {"layout of part-line texts", "editing", &HasRestoreTextDataHook},
        {"drawing error messages", "uikit_core", &HasDrawMessageHandler},
        {"text drawing failures", "uikit_core", &HasTextDrawFailureHandler},
        {"main window state for drawing", "mainwindow", &HasMainFormLink},
    };
}

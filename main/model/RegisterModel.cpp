/*
 * Connects the drawing model to the rest of the program at startup and reports which of its hooks
 * are filled. RegisterModel stores the two settings hooks under the names from the header and
 * creates the program line font. ModelHooks looks those same names up again, so registration and
 * check have to share the constants.
 */
#include "model/RegisterModel.h"

#include "foundation/GlobalSettings.h"
#include "model/ComponentCharacteristics.h"
#include "model/DefTextData.h"
#include "model/DrawControl.h"
#include "model/DrawServices.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/LineFont.h"
#include "model/SymbolParts.h"
#include "model/Texts.h"
#include "model/WireNoData.h"

void RegisterModel()
{
    RegisterSettingsHook(String::fromUtf16(WireNoSettingsHookName), WireNoSettingsHook());
    RegisterSettingsHook(String::fromUtf16(DefTextsSettingsHookName), DefTextsSettingsHook());
    CreateProgramLineFont();
}

THookList ModelHooks()
{
    // Each entry pairs its labels with a check that runs when called, not when the list is built.
    // The settings checks need a lambda to pass the hook name; the others take no argument.
    return {
        {"settings hook: wire-number settings", "model",
         [] { return HasSettingsHook(String::fromUtf16(WireNoSettingsHookName)); }},
        {"settings hook: default texts", "model",
         [] { return HasSettingsHook(String::fromUtf16(DefTextsSettingsHookName)); }},
        {"pin lists of figures", "symbols", &HasFigureConnectionsFactory},
        {"characteristics view of lines", "symbols", &HasLineCharacteristicsFactory},
        {"reference frames of lines", "document", &HasRefFrameFactory},
        {"reference frames of pages", "document", &HasPageRefFrameHandlerFactory},
        {"undoable text rotation", "editing", &HasRotateTextCommandHook},
        {"undoable text change with its linked texts", "textlinks", &HasChangeTextCommandHook},
        {"layout of part-line texts", "editing", &HasRestoreTextDataHook},
        {"drawing error messages", "uikit_core", &HasDrawMessageHandler},
        {"text drawing failures", "uikit_core", &HasTextDrawFailureHandler},
        {"main window state for drawing", "mainwindow", &HasMainFormLink},
    };
}

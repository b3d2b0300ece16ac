/*
 * Connects the platform layer's ANSI text conversion to the foundation's code-page routines and
 * lists the hooks that higher libraries have to fill.
 */
#include "foundation/RegisterFoundation.h"

#include "foundation/CodePage.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/SingleInstance.h"
#include "platform/rtl/TextEncoding.h"

void RegisterFoundation()
{
    SetAnsiCodec({[](const QByteArray& bytes) { return CodePageToString(bytes, 0); },
                  [](const String& text) { return StringToCodePage(text, 0); }});
}

THookList FoundationCoreHooks()
{
    // Each entry holds the address of its check, not a result, so the check can be made after the
    // list is built.
    return {
        {"settings start-up messages", "uikit_core", &HasSettingsMessageProc},
        {"language text load errors", "uikit_core", &HasLanguageErrorHandler},
        {"plain message box", "uikit_core", &HasPlainMessageHandler},
        {"parameters of later program starts", "mainwindow", &HasInstanceParamsHandler},
    };
}

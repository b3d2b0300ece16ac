/*
 * Wires up the import at load time: a callback that words the refusal of a DWG file, cleared test
 * switches and the registered page steps.
 */
#include "RegisterDxfImport.h"

#include "ImportRun.h"
#include "PageSteps.h"
#include "Testing.h"

#include "platform/rtl/SysUtils.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/dxfimport/source/DxfSource.h"

void RegisterDxfImportCore()
{
    SetDwgRefusalText([](const String& AFileName) {
        return TlGetLanguageText(60017) + QStringLiteral(": ") +
               TextNamingFile(KvnGetLanguageText(62600), AFileName);
    });
    TTesting::Reset();
    dxfimport::RegisterPageSteps();
}

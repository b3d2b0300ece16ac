#pragma once

// What the panel designer's tests and benchmarks need of a host without the program: a system
// and a work folder, every other request answered empty; and the shipped English texts.

#include "plugins/base/shell/PluginLanguage.h"
#include "plugins/panel/gui/FormTessaro.h"

#include <QtGlobal>

namespace paneltest {

struct TFolderHost final : panel::ITessaroHost {
    String System, Work;
    String SystemFolder() override { return System; }
    String WorkFolder() override { return Work; }
    String ProjectFolder() override { return Work; }
    String ListFolder() override { return Work; }
    String SymbolFolderAlias() override { return {}; }
    String NamePrefix(int) override { return {}; }
    panel::THostDatabaseSetup DatabaseSetup() override { return {}; }
    void LockUserInterface(QWidget*, bool) override {}
    void BindOldInterfaceToActiveProject() override {}
    void AlignPageTimes() override {}
    QRect MainWindowRect() override { return {}; }
};

// The designer's English text of that number, from the program folder the tests run on.
inline String KitText(int AId)
{
    static TPluginLanguage language(QStringLiteral("Tessaro"), QStringLiteral("uk"));
    static const bool ready = [] {
        language.SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        language.SetLanguage(QStringLiteral("uk"));
        return true;
    }();
    (void)ready;
    return language.GetLanguageText(Word(AId));
}

} // namespace paneltest

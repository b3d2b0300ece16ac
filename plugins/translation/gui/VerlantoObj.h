#pragma once
// The translation plug-in object: a modal plug-in of the shell whose run loads the translation
// configuration, re-reads the language choice from the host's settings folder, shows the main
// form (or, with the dictionaries switch, the window of active dictionaries) and saves the
// configuration after a clean run only.

#include "plugins/base/shell/ShellPlugin.h"

#include <QDialog>

#include <functional>

namespace translation {

// True when one item of the parameter text (items end at ';', '=' or a blank) is
// "-DICTIONARIES" or "/DICTIONARIES" in any case.
bool HasDictionariesSwitch(const String& AParams);

// Makes the main form of a run, owned by the caller; registered by the unit that holds it.
using TMainFormFactory = std::function<QDialog*(QWidget* AParent)>;
void SetMainFormFactory(TMainFormFactory AFactory);

// The title of the plug-in's windows; the host's application keeps its own name.
String PluginWindowTitle();

class TVerlanto final : public TShellPlugin {
public:
    TVerlanto();
    ~TVerlanto() override;

    bool Execute() override;
    void Set_KvnApplication(kvn::IKvnApplication* AApplication) override;
    void SetDirectories(const String& ASysDir, const String& AHomeDir) override;
    // Through the ANSI face as through the wide one: no progress callback is used.
    kvn::KvnPluginProgress Get_OnProgressA() override;
    void Set_OnProgressA(kvn::KvnPluginProgress AValue) override;

protected:
    QWidget* CreateForm(QWidget* AParent) override;
};

} // namespace translation

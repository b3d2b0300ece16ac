#pragma once

// The panel designer plug-in: a modal window on the shell, guarded by the lock "Tessaro", with
// its texts from the Tessaro language libraries; the form reaches the program through
// TAutomationTessaroHost.

#include "FormTessaro.h"

#include "plugins/base/shell/ShellPlugin.h"

#include "libraries/automation/abi/AllSafe.h"

#include <memory>

namespace panel {

TShellDescriptor TessaroDescriptor();

// The program behind the automation interfaces in this process.
class TAutomationTessaroHost final : public ITessaroHost {
public:
    TAutomationTessaroHost(kvn::KvnPtr<kvn::IKvnApplication> application, String systemFolder,
                           String workFolder);
    String SystemFolder() override { return FSystem; }
    String WorkFolder() override { return FWork; }
    String ProjectFolder() override;
    String ListFolder() override;
    String SymbolFolderAlias() override;
    String NamePrefix(int kind) override;
    THostDatabaseSetup DatabaseSetup() override;
    void LockUserInterface(QWidget* form, bool lock) override;
    void BindOldInterfaceToActiveProject() override;
    void AlignPageTimes() override;
    QRect MainWindowRect() override;
    String DatabaseFolder() override;
    kvn::KvnPtr<kvn::IKvnApplication> Application() override { return FApp; }

private:
    String Folder(int index);
    kvn::KvnPtr<kvn::IKvnApplication> FApp;
    String FSystem, FWork;
};

class TTessaroPlugin final : public TShellPlugin {
public:
    TTessaroPlugin();
    ~TTessaroPlugin() override;

protected:
    QWidget* CreateForm(QWidget* parent) override;

private:
    std::unique_ptr<TAutomationTessaroHost> FHost;
};

} // namespace panel

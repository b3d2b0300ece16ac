// The single-line diagram plug-in's entry in Kelsing.so: a modeless tool window, one in the
// process, its texts from the language library named by Language.ini of the settings folder.

#include "plugins/base/shell/HostVersion.h"
#include "plugins/base/shell/ShellPlugin.h"
#include "plugins/singleline/gui/FormKelsing.h"

#include "libraries/automation/abi/AllSafe.h"

namespace {

// The language prefix and default language equal those that Draw1LinesInAutomation passes to its
// TPluginLanguage. Change them together, or the window and the exported drawing may take their
// texts from different places.
TShellDescriptor KelsingDescriptor()
{
    TShellDescriptor d;
    d.Name = QStringLiteral("Kelsing");
    d.WindowClass = QStringLiteral("TFormKelsing");
    d.Showing = TShellDescriptor::TShowing::Modeless;
    d.LanguagePrefix = QStringLiteral("Kelsing");
    d.LanguageIni = TShellDescriptor::TLanguageIni::SettingsFolder;
    d.DefaultLanguage = QStringLiteral("dk");
    d.NoDocumentText = 78;
    d.NoDocumentInformation = true;
    d.NoDocumentAnswer = true;
    return d;
}

class TKelsingPlugin final : public TShellPlugin {
public:
    TKelsingPlugin() : TShellPlugin(KelsingDescriptor()) {}

    bool Execute() override
    {
        // The base class runs first because the window is looked up only afterwards. Without a
        // window of this type the registration is skipped, and the result is the base class's in
        // either case.
        const bool finished = TShellPlugin::Execute();
        // The shell links the window when it shows it; then the program may post to it.
        if (auto* form = qobject_cast<sld::TFormKelsing*>(Window()))
            form->RegisterForSelection();
        return finished;
    }

protected:
    // The checks run in order: a host that is too old fails with text 85, and the database field
    // mapping is then not looked at. On false, message holds what to tell the user.
    bool CheckHost(String& message) override
    {
        const auto text = [this](Word id) { return GetLanguageText(id); };
        if (!HostVersionAtLeast(KvnApplication().Get(), QStringLiteral("12.0.0.0"))) {
            message = text(85);
            return false;
        }
        return sld::CheckDatabaseFieldMapping(KvnApplication().Get(), text, message);
    }

    QWidget* CreateForm(QWidget* parent) override
    {
        using namespace kvn;
        // These folders are the starting values. Each stays in force when there are no preferences
        // or when its preference text is empty.
        sld::TKelsingFolders folders{HomeDirectory(), SystemDirectory()};
        if (const KvnPtr<IKvnApplicationPreferences> preferences =
                safe::IKvnApplication(KvnApplication()).Get_Preferences()) {
            const safe::IKvnApplicationPreferences p(preferences);
            if (const String settings = p.Get_LibraryFolder(-2); !settings.isEmpty())
                folders.Settings = settings;
            if (const String program = p.Get_LibraryFolder(-1); !program.isEmpty())
                folders.Program = program;
        }
        // The text callback captures this plug-in, and the window is modeless, so the plug-in must
        // live as long as the form can ask for texts.
        auto* form = new sld::TFormKelsing(parent, KvnApplication().Get(), folders,
                                           [this](Word id) { return GetLanguageText(id); });
        return form;
    }
};

} // namespace

MRL_DEFINE_PLUGIN_ENTRY(TKelsingPlugin)

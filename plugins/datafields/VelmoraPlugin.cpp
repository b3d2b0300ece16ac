// The data-field editor plug-in library: a modeless tool window, one in the process, its texts
// from the language library named by Language.ini of the settings folder.

#include "plugins/base/shell/ShellPlugin.h"
#include "plugins/datafields/gui/PIDModuleForm.h"

#include "libraries/automation/abi/AllSafe.h"

namespace {

// Runs as an argument of the TShellPlugin constructor, before the plug-in object exists, so it is
// a free function and cannot use plug-in members.
TShellDescriptor VelmoraDescriptor()
{
    TShellDescriptor d;
    d.Name = QStringLiteral("Velmora");
    d.WindowClass = QStringLiteral("TPIDModuleForm");
    d.Showing = TShellDescriptor::TShowing::Modeless;
    d.LanguagePrefix = QStringLiteral("Velmora");
    d.LanguageIni = TShellDescriptor::TLanguageIni::SettingsFolder;
    d.DefaultLanguage = QStringLiteral("uk");
    d.NoDocumentText = 2;
    d.NoDocumentInformation = true;
    d.NoDocumentAnswer = true;
    return d;
}

class TVelmoraPlugin final : public TShellPlugin {
public:
    TVelmoraPlugin() : TShellPlugin(VelmoraDescriptor()) {}

protected:
    // Hands the form what it needs from outside: the application object, three folders and a
    // source of texts. The text callback captures this plug-in, so the plug-in has to live as long
    // as the form may ask for a text.
    QWidget* CreateForm(QWidget* parent) override
    {
        using namespace kvn;
        // Stays empty when the application returns no preferences object; the form is still
        // created, with an empty third folder.
        String symbols;
        if (const KvnPtr<IKvnApplicationPreferences> preferences =
                safe::IKvnApplication(KvnApplication()).Get_Preferences())
            symbols = safe::IKvnApplicationPreferences(preferences).Get_LibraryFolder(1);
        return new datafields::TPIDModuleForm(parent, KvnApplication(),
                                              {HomeDirectory(), SystemDirectory(), symbols},
                                              [this](int id) { return GetLanguageText(Word(id)); });
    }
};

} // namespace

MRL_DEFINE_PLUGIN_ENTRY(TVelmoraPlugin)

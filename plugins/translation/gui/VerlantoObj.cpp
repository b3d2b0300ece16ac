#include "VerlantoObj.h"

#include "plugins/translation/core/Dictionaries.h"
#include "plugins/translation/core/TranslateConfig.h"
#include "plugins/translation/core/TranslationServices.h"
#include "plugins/translation/gui/DictionariesWindow.h"

#include "plugins/base/KvnDefs.h"
#include "plugins/base/ToolLanguage.h"

#include "libraries/automation/abi/AllSafe.h"
#include "platform/rtl/Exceptions.h"

#include <QRegularExpression>

namespace translation {

namespace {

TMainFormFactory& MainFormFactory()
{
    static TMainFormFactory Factory;
    return Factory;
}

String& WindowTitle()
{
    static String Title;
    return Title;
}

TShellDescriptor VerlantoDescriptor()
{
    TShellDescriptor Result;
    Result.Name = QStringLiteral("Verlanto");
    Result.Showing = TShellDescriptor::TShowing::Modal;
    Result.LanguagePrefix = QStringLiteral("Kvntl");
    return Result;
}

} // namespace

bool HasDictionariesSwitch(const String& AParams)
{
    static const QRegularExpression Separators(QStringLiteral("[;=\\s]+"));
    const QStringList Items = AParams.split(Separators, Qt::SkipEmptyParts);
    return std::any_of(Items.begin(), Items.end(), [](const QString& AItem) {
        return AItem.compare(QLatin1String("-DICTIONARIES"), Qt::CaseInsensitive) == 0 ||
               AItem.compare(QLatin1String("/DICTIONARIES"), Qt::CaseInsensitive) == 0;
    });
}

void SetMainFormFactory(TMainFormFactory AFactory)
{
    MainFormFactory() = std::move(AFactory);
}

String PluginWindowTitle()
{
    return WindowTitle();
}

TVerlanto::TVerlanto() : TShellPlugin(VerlantoDescriptor()) {}

TVerlanto::~TVerlanto()
{
    // The shared reference must not keep the host's application past the plug-in.
    SetSharedKvnApplication({});
}

void TVerlanto::SetDirectories(const String& ASysDir, const String& AHomeDir)
{
    TShellPlugin::SetDirectories(ASysDir, AHomeDir);
    KvnDefs().SetSystemDirectory(ASysDir);
    KvnDefs().SetHomeDirectory(AHomeDir);
    // The texts come from the language libraries of the host's program folder.
    ToolStrings().SetProgramFolder(ASysDir);
    ProgramStrings().SetProgramFolder(ASysDir);
}

void TVerlanto::Set_KvnApplication(kvn::IKvnApplication* AApplication)
{
    CheckTypeLibrary();
    FKvnApplication = kvn::KvnPtr<kvn::IKvnApplication>(AApplication);
    SetSharedKvnApplication(FKvnApplication);
    if (!AApplication || (!HomeDirectory().isEmpty() && !SystemDirectory().isEmpty()))
        return;
    // Each folder the host did not give comes from its preferences; a given one is kept.
    const kvn::safe::IKvnApplicationPreferences Preferences(
        kvn::safe::IKvnApplication(FKvnApplication).Get_Preferences());
    const String Home =
        HomeDirectory().isEmpty() ? Preferences.Get_LibraryFolder(-2) : HomeDirectory();
    const String System =
        SystemDirectory().isEmpty() ? Preferences.Get_LibraryFolder(-1) : SystemDirectory();
    SetDirectories(System, Home);
}

kvn::KvnPluginProgress TVerlanto::Get_OnProgressA()
{
    return kvn::KvnPluginProgress{nullptr, nullptr};
}

void TVerlanto::Set_OnProgressA(kvn::KvnPluginProgress) {}

bool TVerlanto::Execute()
{
    RequireKvnApplication();
    // Both of its windows need a user, the dictionaries window too.
    if (!Get_UIInteractive())
        throw Exception(NoSilentModeText(Descriptor().Name));
    LoadTranslateConfig();
    // The list follows the file: one kept from an earlier run would be written over changes
    // made to the file since.
    ReloadActiveDictionaries();
    WindowTitle() = QStringLiteral("Translate");
    // The user's language choice is the host's settings folder's, not the program folder's.
    ToolStrings().InitLanguage(HomeDirectory());
    ProgramStrings().InitLanguage(HomeDirectory());
    bool Result = true;
    if (HasDictionariesSwitch(Get_ParamString())) {
        ShowActiveDictionariesWindow(MainWindow());
    } else {
        Result = TShellPlugin::Execute();
    }
    // Reached only after a clean run: a failed one leaves the saved configuration as it was.
    SaveTranslateConfig();
    return Result;
}

QWidget* TVerlanto::CreateForm(QWidget* AParent)
{
    if (!MainFormFactory())
        throw Exception(QStringLiteral("Verlanto: the translation window is not available"));
    QDialog* Form = MainFormFactory()(AParent);
    Form->setWindowTitle(PluginWindowTitle());
    return Form;
}

} // namespace translation

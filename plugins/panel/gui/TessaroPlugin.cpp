/*
 * Connects the form to the running program: a descriptor for the shell, a host that answers the
 * form through the automation interfaces, and the plug-in that creates both. CreateForm builds the
 * host first and hands the form a plain pointer to it, while the plug-in keeps the ownership. The
 * host fetches the preferences anew for each lookup, so a changed setting is seen the next time it
 * is asked for. Functions called by name go through ByName, whose handled flag tells whether the
 * program answered.
 */
#include "TessaroPlugin.h"

#include "ModulePickers.h"

#include "plugins/base/shell/FormPosition.h"
#include "plugins/base/shell/PluginWindowLink.h"

#include <QDir>
#include <QFileInfo>

namespace panel {

namespace {

// An empty folder stays empty, since adding a slash would turn it into the root. "/opt/kit"
// becomes "/opt/kit/", and a name ending in either kind of slash is left as it is.
String WithSeparator(String folder)
{
    if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    return folder;
}

// With a null base the result is an invalid variant and handled is false, so callers can pass on a
// failed interface query without testing it first.
QVariant ByName(const kvn::KvnPtr<kvn::IKvnBase>& base, const String& name, const QVariant& p,
                bool& handled)
{
    QVariant result;
    handled = false;
    if (base)
        kvn::safe::IKvnBase(base).ExecuteByName(name, p, result, handled);
    return result;
}

} // namespace

TShellDescriptor TessaroDescriptor()
{
    TShellDescriptor d;
    d.Name = QStringLiteral("Tessaro");
    d.Showing = TShellDescriptor::TShowing::Modal;
    d.LockName = QStringLiteral("Tessaro");
    d.LanguagePrefix = QStringLiteral("Tessaro");
    d.LanguageIni = TShellDescriptor::TLanguageIni::SettingsFolder;
    d.DefaultLanguage = QStringLiteral("dk");
    d.NoDocumentText = 76;
    d.NoDocumentAnswer = true;
    return d;
}

// Both folders get their closing separator here, so file names can be appended to them directly.
TAutomationTessaroHost::TAutomationTessaroHost(kvn::KvnPtr<kvn::IKvnApplication> application,
                                               String systemFolder, String workFolder)
    : FApp(std::move(application)), FSystem(WithSeparator(std::move(systemFolder))),
      FWork(WithSeparator(std::move(workFolder)))
{}

// The index goes unchanged to the preferences: this class uses 0 for projects, 3 for the database
// and 5 for lists. Without preferences the result is empty.
String TAutomationTessaroHost::Folder(int index)
{
    const auto preferences = kvn::safe::IKvnApplication(FApp).Get_Preferences();
    if (!preferences)
        return {};
    return WithSeparator(
        kvn::safe::IKvnApplicationPreferences(preferences).Get_LibraryFolder(index));
}

String TAutomationTessaroHost::ProjectFolder()
{
    return Folder(0);
}

String TAutomationTessaroHost::ListFolder()
{
    return Folder(5);
}

String TAutomationTessaroHost::DatabaseFolder()
{
    return Folder(3);
}

// Returns the path of the first alias named TSRM in upper or lower case, or an empty string when
// there is none.
String TAutomationTessaroHost::SymbolFolderAlias()
{
    const auto preferences = kvn::safe::IKvnApplication(FApp).Get_Preferences();
    if (!preferences)
        return {};
    const auto aliases =
        kvn::safe::IKvnApplicationPreferences(preferences).Get_SymbolFolderAliases();
    if (!aliases)
        return {};
    const kvn::safe::IKvnSymbolFolderAliases list(aliases);
    for (int i = 0; i < list.Get_Count(); ++i)
        if (list.Get_AliasName(i).compare(QStringLiteral("TSRM"), Qt::CaseInsensitive) == 0)
            return list.Get_AliasPath(i);
    return {};
}

// The kind counts from 1, so kind 1 asks for GetLocationPreText and kind 3 for
// GetComponentPreText. A kind outside 1 to 3, or a call the program does not handle, gives an
// empty prefix.
String TAutomationTessaroHost::NamePrefix(int kind)
{
    static const char* const names[] = {"GetLocationPreText", "GetFunctionPreText",
                                        "GetComponentPreText"};
    if (kind < 1 || kind > 3)
        return {};
    const auto preferences = kvn::safe::IKvnApplication(FApp).Get_Preferences();
    bool handled = false;
    const QVariant v =
        ByName(preferences ? preferences.Query<kvn::IKvnBase>() : kvn::KvnPtr<kvn::IKvnBase>(),
               String::fromLatin1(names[kind - 1]), 0, handled);
    return handled ? v.toString() : String();
}

THostDatabaseSetup TAutomationTessaroHost::DatabaseSetup()
{
    THostDatabaseSetup setup;
    // The function captures its own interface pointer instead of this, so it stays usable after
    // the host is gone. The preferences are read when it is called, not when the setup is made.
    setup.AssignedFieldName = [app = FApp](int kind) -> String {
        const auto preferences = kvn::safe::IKvnApplication(app).Get_Preferences();
        if (!preferences)
            return {};
        const auto second = preferences.Query<kvn::IKvnApplicationPreferences2>();
        if (!second)
            return {};
        const auto db = kvn::safe::IKvnApplicationPreferences2(second).Get_DatabaseSetup();
        return db ? kvn::safe::IKvnDatabaseSetup(db).Get_FieldName(uint8_t(kind)) : String();
    };
    return setup;
}

// The token of the form's window link tells the program which window the lock belongs to. Without
// a link or the older interface nothing happens.
void TAutomationTessaroHost::LockUserInterface(QWidget* form, bool lock)
{
    const auto app = FApp.Query<kvn::IApp>();
    TPluginWindowLink* link = TPluginWindowLink::Of(form);
    if (app && link)
        kvn::safe::IApp(app).LockUserInterface(std::int32_t(link->Token()), lock);
}

void TAutomationTessaroHost::BindOldInterfaceToActiveProject()
{
    const auto app = FApp.Query<kvn::IApp>();
    if (!app)
        return;
    const kvn::safe::IApp old(app);
    old.SetOleProject(old.GetActiveProject());
}

// Works in two passes, because the largest time must be known before the first page is written.
// Pages with the times 5, 9 and 2 all get 9. Each page is made active before it is read or
// written, so the active page changes along the way.
void TAutomationTessaroHost::AlignPageTimes()
{
    const auto document = kvn::safe::IKvnApplication(FApp).Get_ActiveDocument();
    if (!document)
        return;
    const auto drawing = kvn::safe::IKvnDocument(document).Get_Drawing();
    if (!drawing)
        return;
    const kvn::safe::IKvnPages pages(kvn::safe::IKvnDrawing(drawing).Get_Pages());
    const int count = pages.Get_Count();
    const auto page = [&](int i) { return pages.Get_Item(i); };
    const auto Activate = [](const kvn::KvnPtr<kvn::IKvnPage>& p) {
        if (const auto ref = p.Query<kvn::IKvnBasePageRef>())
            kvn::safe::IKvnBasePageRef(ref).Set_Active(true);
    };
    int latest = 0;
    for (int i = 0; i < count; ++i) {
        const auto p = page(i);
        Activate(p);
        bool handled = false;
        bool ok = false;
        const int time =
            ByName(p.Query<kvn::IKvnBase>(), QStringLiteral("GetPageTime"), 0, handled).toInt(&ok);
        // A page that does not answer, or answers with something other than a number, does not
        // count towards the largest time.
        if (handled && ok)
            latest = std::max(latest, time);
    }
    // No page gave a positive time, so the pages keep what they have.
    if (latest < 1)
        return;
    for (int i = 0; i < count; ++i) {
        const auto p = page(i);
        Activate(p);
        bool handled = false;
        ByName(p.Query<kvn::IKvnBase>(), QStringLiteral("SetPageTime"), latest, handled);
    }
}

QRect TAutomationTessaroHost::MainWindowRect()
{
    const TRect r = HostWindowRect();
    // The rectangle is built from position and size: edges at 10 and 110 give a width of 100.
    return {r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top};
}

TTessaroPlugin::TTessaroPlugin() : TShellPlugin(TessaroDescriptor()) {}

TTessaroPlugin::~TTessaroPlugin() = default;

QWidget* TTessaroPlugin::CreateForm(QWidget* parent)
{
    const String program = Language().ProgramFolder();
    String work = HomeDirectory();
    // The home directory remains the work folder when there are no preferences or this folder is
    // empty there.
    if (const auto preferences = kvn::safe::IKvnApplication(KvnApplication()).Get_Preferences())
        if (const String settings =
                kvn::safe::IKvnApplicationPreferences(preferences).Get_LibraryFolder(-2);
            !settings.isEmpty())
            work = settings;
    // The host must exist before the form, which gets just a plain pointer to it through the
    // arguments.
    FHost = std::make_unique<TAutomationTessaroHost>(KvnApplication(), program, work);
    TFormTessaroArgs args;
    args.Host = FHost.get();
    args.Text = [this](int id) { return GetLanguageText(Word(id)); };
    // The current language comes first, then each language library adds its text unless that is
    // empty or already listed. The program folder is captured by value because the form calls this
    // after CreateForm has returned.
    args.TextsOfEveryLanguage = [this, program](int id) {
        QStringList texts{GetLanguageText(Word(id))};
        // The project data keys of a file written in another language are read as well.
        const QStringList libraries =
            QDir(program).entryList({QStringLiteral("Tessaro_*.so")}, QDir::Files);
        for (const String& file : libraries) {
            // "Tessaro_" is 8 characters long, so "Tessaro_UK.so" gives the code "uk".
            const String code = QFileInfo(file).completeBaseName().mid(8).toLower();
            TPluginLanguage other(QStringLiteral("Tessaro"), code);
            other.SetProgramFolder(program);
            other.SetLanguage(code);
            const String text = other.GetLanguageText(Word(id));
            if (!text.isEmpty() && !texts.contains(text))
                texts << text;
        }
        return texts;
    };
    // The code "uk" becomes "UK_", the form of prefix that picture label keys such as
    // "UK_lamp.bmp" carry.
    args.LanguageStr = Language().LanguageCode().toUpper() + u'_';
    args.LibraryFile = ShellLibraryFile();
    TModulePickers::Install();
    auto* form = new TFormTessaro(args, parent);
    form->BindOldInterfaceToActiveProject();
    return form;
}

} // namespace panel

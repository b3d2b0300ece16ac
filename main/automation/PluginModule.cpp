/*
 * Loads plug-in libraries, wraps each in a module object and runs it for the program. Both run
 * functions go through LoadPluginModule, which checks the path, offers the host services, finds an
 * entry and adopts the interface it gives; they then hand over parameters, window token and
 * Application object, with Execute last. Text goes through the wide interface when the plug-in has
 * one, else through the ANSI one. Two static tables are shared: plug-in receivers by token, and
 * the load addresses of loaded libraries, by which IsPluginObject knows a plug-in's widgets. A
 * module must drop its interfaces before its library goes.
 */
#include "automation/PluginModule.h"

#include "automation/AutoObject.h"
#include "automation/AutomationServices.h"
#include "automation/CallerInteraction.h"
#include "automation/Receivers.h"
#include "foundation/CodePage.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/LogMessages.h"
#include "foundation/Paths.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "mainwindow/MainForm.h"
#include "platform/automation/OleErrors.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"
#include "uicore/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <map>
#include <optional>
#include <typeinfo>

#include <dlfcn.h>

namespace kvn {

namespace {

using TEntry = void (*)(kvn::IPlugIn**);
using TInit = std::int32_t (*)(const TKvnHostServices*);

QByteArray ToAnsi(const String& AText)
{
    return StringToCodePage(AText, SystemAnsiCodePage());
}

String FromAnsi(const QByteArray& ABytes)
{
    return CodePageToString(ABytes, SystemAnsiCodePage());
}

String FileNameOnly(const String& AFile)
{
    return QFileInfo(AFile).fileName();
}

} // namespace

namespace {

// A plug-in window's receiver: the program's messages to its token go to the plug-in's routine.
// Withdrawn, it forgets the routine at once (the library may go next) and goes itself later,
// as it may be withdrawn from inside its own delivery.
class TPluginReceiver final : public QObject {
public:
    // The context is not owned: it is kept only to be handed back with each delivery.
    TPluginReceiver(KvnReceiverDeliver ADeliver, void* AContext)
        : FDeliver(ADeliver), FContext(AContext)
    {}
    void Withdraw()
    {
        // Messages that still arrive before the deferred deletion find no routine and are answered
        // with false.
        FDeliver = nullptr;
        deleteLater();
    }
    bool event(QEvent* AEvent) override
    {
        // Everything else goes to the base class, among it the deferred deletion that Withdraw
        // asks for.
        if (AEvent->type() != TReceiverMessageEvent::EventType())
            return QObject::event(AEvent);
        auto* Message = static_cast<TReceiverMessageEvent*>(AEvent);
        Message->Answer =
            FDeliver && FDeliver(FContext, Message->Msg, Message->WParam, Message->LParam) != 0;
        // The event counts as handled even without a routine; what the routine said travels in
        // Answer.
        return true;
    }

private:
    KvnReceiverDeliver FDeliver;
    void* FContext;
};

// The services' texts are NUL-ended UTF-16, not the interfaces' counted strings.
String FromTerminated(const char16_t* AText)
{
    // A null pointer counts as an empty text, so a plug-in may leave out the class name or
    // caption.
    return AText ? QString::fromUtf16(AText) : String();
}

// Keyed by token. The guarded pointers turn null when a receiver is deleted elsewhere, so the
// withdrawal below can test them before use.
std::map<std::uint32_t, QPointer<TPluginReceiver>>& PluginReceivers()
{
    static std::map<std::uint32_t, QPointer<TPluginReceiver>> Receivers;
    return Receivers;
}

// The plug-in calls this through the services table, so no exception may leave it: a null routine
// or a failure gives token 0.
std::uint32_t RegisterPluginReceiver(KvnReceiverDeliver ADeliver, void* AContext,
                                     const char16_t* AClassName, const char16_t* ACaption) noexcept
{
    if (!ADeliver)
        return 0;
    try {
        auto* Receiver = new TPluginReceiver(ADeliver, AContext);
        const TWindowHandle Token =
            RegisterLocalReceiver(Receiver, FromTerminated(AClassName), FromTerminated(ACaption));
        // The token is the key, so registration has to come first.
        PluginReceivers()[Token] = Receiver;
        return Token;
    } catch (...) {
        return 0;
    }
}

// An unknown token, or one withdrawn before, is ignored, so calling twice does no harm.
void UnregisterPluginReceiver(std::uint32_t AToken) noexcept
{
    const auto It = PluginReceivers().find(AToken);
    if (It == PluginReceivers().end())
        return;
    // A failure here is swallowed so that the steps below still cut the routine off; otherwise a
    // message could reach code of a library already unloaded.
    try {
        UnregisterReceiver(AToken);
    } catch (...) {
    }
    if (It->second)
        It->second->Withdraw();
    // Last, because erasing invalidates the iterator used above.
    PluginReceivers().erase(It);
}

// Answers 1 only when the main window took the key; no main window, a refusal and an exception all
// give 0, which leaves the key to the plug-in.
std::int32_t ForwardPluginKey(std::int32_t AKey, std::int32_t AModifiers,
                              const char16_t* AText) noexcept
{
    try {
        TMainForm* Form = TheMainForm();
        return Form && Form->ForwardKey(AKey, Qt::KeyboardModifiers(AModifiers),
                                        FromTerminated(AText))
                   ? 1
                   : 0;
    } catch (...) {
        return 0;
    }
}

} // namespace

const TKvnHostServices* PluginHostServices()
{
    // One static table, so the pointer a plug-in receives stays valid after KvnPluginInit returns.
    // The initialisers follow the field order of the structure; a new service must keep to it.
    static const TKvnHostServices Services = {
        sizeof(TKvnHostServices),  KvnAbiTag,        &ReadErrorInfo, &RegisterPluginReceiver,
        &UnregisterPluginReceiver, &ForwardPluginKey};
    return &Services;
}

namespace {

// The images (load addresses) of the plug-in libraries loaded now, with their modules' count.
std::map<const void*, int>& LoadedPluginImages()
{
    static std::map<const void*, int> Images;
    return Images;
}

// Asks the dynamic loader which image contains the address and gives that image's base address;
// null for a null address or one in no loaded image.
const void* ImageOf(const void* AAddress)
{
    Dl_info Info{};
    return AAddress && ::dladdr(AAddress, &Info) ? Info.dli_fbase : nullptr;
}

} // namespace

TPluginModule::TPluginModule(KvnPtr<kvn::IPlugIn> APlugIn, std::unique_ptr<TSharedLibrary> ALibrary)
    : FPlugIn(std::move(APlugIn)), FPlugInU(FPlugIn.Query<kvn::IPlugInU>()),
      FLibrary(std::move(ALibrary))
{
    // The first entry found is enough to locate the image. The break keeps a library that exports
    // two of the entries from being counted twice for one module.
    if (FLibrary)
        for (const char* Entry : {"LoadKorvanePlugin2", "LoadKorvanePluginU", "LoadKorvanePlugin"})
            if (const void* Image = ImageOf(FLibrary->Procedure(Entry))) {
                FImage = Image;
                ++LoadedPluginImages()[Image];
                break;
            }
}

TPluginModule::~TPluginModule()
{
    // The plug-in's code lives in the library: every reference goes before it is unloaded.
    FPlugInU.Reset();
    FPlugIn.Reset();
    // Two modules of one library share an address: the first to go takes the count from 2 to 1 and
    // the image stays known, the second takes it to 0 and removes it.
    if (FImage && --LoadedPluginImages()[FImage] <= 0)
        LoadedPluginImages().erase(FImage);
    // Members are destroyed in reverse order of declaration, which would take FLibrary first and
    // release the interfaces into unloaded code; the explicit resets reverse that.
    FLibrary.reset();
}

// Walks from the object up through its parents, so a button deep inside a plug-in's form is
// recognised by the form. A null object gives false, and an address in no image gives null, which
// is never a key.
bool IsPluginObject(const QObject* AObject)
{
    if (LoadedPluginImages().empty())
        return false;
    // The window or a widget in it is of a class of a plug-in library: the type's information
    // lies in that library (plug-ins are built with hidden symbols), also for a class without
    // a meta object of its own.
    for (const QObject* O = AObject; O; O = O->parent())
        if (LoadedPluginImages().count(ImageOf(&typeid(*O))))
            return true;
    return false;
}

safe::IPlugInU TPluginModule::PluginInterface() const
{
    if (!FPlugInU)
        throw EOleException(E_NOINTERFACE, QStringLiteral("Interface not supported"));
    return safe::IPlugInU(FPlugInU);
}

bool TPluginModule::Execute()
{
    // Told to run without user interaction: the routines it reaches show it nothing either.
    std::optional<TRunWithoutUser> WithoutUser;
    // The guard lives until the function ends, so it also covers the GetLastError call in the
    // handler.
    if (FRunWithoutUser)
        WithoutUser.emplace();
    try {
        return PluginAnsiInterface().Execute();
    } catch (const EOleException& E) {
        // The plug-in's own message, when it kept one.
        String Message = GetLastError();
        if (Message.isEmpty())
            Message = E.Description();
        // Only the text is replaced; code and source stay those of the original failure.
        throw EOleException(E.Code(), Message, E.Source());
    }
}

String TPluginModule::GetLastError()
{
    if (FPlugInU)
        return PluginInterface().GetLastError();
    return FromAnsi(PluginAnsiInterface().GetLastError());
}

String TPluginModule::ParamString()
{
    if (FPlugInU)
        return PluginInterface().Get_ParamString();
    return FromAnsi(PluginAnsiInterface().Get_ParamString());
}

// A text of 300 characters reaches a plug-in with the wide interface whole, and an ANSI-only one
// as its first 255. The cut is made before the conversion, so it counts characters of the wide
// text.
void TPluginModule::SetParamString(const String& AValue)
{
    if (FPlugInU)
        PluginInterface().Set_ParamString(AValue);
    else
        PluginAnsiInterface().Set_ParamString(ToAnsi(AValue.left(255)));
}

KvnPluginProgressU TPluginModule::OnProgress()
{
    return FPlugInU ? PluginInterface().Get_OnProgress() : KvnPluginProgressU{};
}

// Without the wide interface the value is dropped silently, so RunPluginModule can set it for
// either kind of plug-in.
void TPluginModule::SetOnProgress(const KvnPluginProgressU& AValue)
{
    if (FPlugInU)
        PluginInterface().Set_OnProgress(AValue);
}

bool TPluginModule::UIInteractive()
{
    return PluginAnsiInterface().Get_UIInteractive();
}

void TPluginModule::SetUIInteractive(bool AValue)
{
    PluginAnsiInterface().Set_UIInteractive(AValue);
    // The host's word counts, whether or not the plug-in keeps it (the plug-in base ignores it).
    FRunWithoutUser = !AValue;
}

void TPluginModule::SetMainWindowHandle(std::uint32_t AValue)
{
    PluginAnsiInterface().Set_MainWindowHandle(AValue);
}

void TPluginModule::SetKvnApplication(const KvnPtr<IKvnApplication>& AValue)
{
    PluginAnsiInterface().Set_KvnApplication(AValue);
}

void TPluginModule::SetDirectories(const String& ASysDir, const String& AHomeDir)
{
    if (FPlugInU)
        PluginInterface().SetDirectories(ASysDir, AHomeDir);
    else
        PluginAnsiInterface().SetDirectories(ToAnsi(ASysDir.left(255)), ToAnsi(AHomeDir.left(255)));
}

bool PluginAllowed(const String& AFileName)
{
    const QFileInfo File(AFileName);
    // A relative path would depend on the current folder, so it is refused outright.
    if (!File.isAbsolute())
        return false;
    // Cleaning resolves ".." before the comparison: with the program in /opt/app,
    // "/opt/app/../x.so" becomes "/opt/x.so" and does not match the folder.
    const String Path = QDir::cleanPath(File.absoluteFilePath());
    const String Program = QDir::cleanPath(ProgramFolder());
    // The added slash keeps /opt/app2 from passing as /opt/app. An empty program folder must be
    // skipped, as the prefix would then be "/" and match every absolute path.
    if (!Program.isEmpty() && Path.startsWith(Program + u'/'))
        return true;
    if (TDefsObject* D = Defs()) {
        TStringList List;
        D->ReadPluginsSection(&List);
        for (int I = 0; I < List.Count(); ++I) {
            String Entry = List.ValueFromIndex(I).trimmed();
            // A line without a value is itself taken as the path, so both "name=path" and a bare
            // path work.
            if (Entry.isEmpty())
                Entry = List.Strings(I).trimmed();
            // Entries may be written with backslashes or a folder macro; both are resolved before
            // the comparison, which needs the exact cleaned path.
            Entry = ExpandFolderMacro(String(Entry).replace(u'\\', u'/'));
            if (!Entry.isEmpty() && QDir::cleanPath(Entry) == Path)
                return true;
        }
    }
    return false;
}

std::unique_ptr<TPluginModule> LoadPluginModule(const String& AFileName)
{
    // Checked before Load, because loading a library already runs its initialisers.
    if (!PluginAllowed(AFileName))
        throw Exception(
            QStringLiteral("The plug-in %1 is not in the program folder or the plug-in list")
                .arg(AFileName));
    auto Library = std::make_unique<TSharedLibrary>();
    if (!Library->Load(QFileInfo(AFileName).absoluteFilePath()))
        throw EOSError(Library->ErrorText(), 2);
    // The optional first call: the host's services, and the interfaces' tag it was built with.
    bool TagMatches = false;
    // A library without this entry leaves TagMatches false, and then an old entry below is refused
    // even if the user answers Yes.
    if (auto Init = reinterpret_cast<TInit>(Library->Procedure("KvnPluginInit")))
        TagMatches = Init(PluginHostServices()) == std::int32_t(KvnAbiTag);
    auto Entry = reinterpret_cast<TEntry>(Library->Procedure("LoadKorvanePlugin2"));
    if (!Entry) {
        Entry = reinterpret_cast<TEntry>(Library->Procedure("LoadKorvanePluginU"));
        if (!Entry)
            Entry = reinterpret_cast<TEntry>(Library->Procedure("LoadKorvanePlugin"));
        // With none of the three entries there is nothing to ask about: the question is skipped
        // and the caller gets nullptr.
        if (Entry) {
            const String Name = FileNameOnly(AFileName);
            const bool Yes =
                AskYesNo(ProgramTitle(),
                         QStringLiteral("This module ") + Name +
                             QStringLiteral(" is not compatible with version 15. It may crash or "
                                            "have unexpected behaviour. Do you want to run it "
                                            "anyway? "),
                         0, true) == 1;
            // Mended: an old entry runs only when its interfaces are the host's.
            if (!Yes || !TagMatches)
                throw EPluginObsoleteV14(
                    QStringLiteral("Incompatible module ") + AFileName +
                    QStringLiteral(". Module is made for KORVANE CAD version 14 or lower"));
        }
    }
    if (!Entry)
        return nullptr;
    kvn::IPlugIn* Raw = nullptr;
    Entry(&Raw);
    if (!Raw)
        return nullptr;
    // Adopt takes over the reference the entry handed out. The library moves into the module with
    // it, so the code stays loaded as long as the interface is held.
    return std::make_unique<TPluginModule>(KvnPtr<kvn::IPlugIn>::Adopt(Raw), std::move(Library));
}

std::uint32_t MainWindowToken()
{
    static TWindowHandle Token = 0;
    // Reads null once the form is deleted, so a new form is told apart even if it is created at
    // the same address.
    static QPointer<TMainForm> Owner;
    TMainForm* Form = TheMainForm();
    if (!Form)
        return 0;
    // A main window made again (tests, a restart of the user interface) gets its own token.
    if (!Token || Owner != Form) {
        // The old token is withdrawn first, so no message for the former window is delivered to
        // the new one.
        if (Token)
            UnregisterReceiver(Token);
        Token = RegisterLocalReceiver(Form, QStringLiteral("TMainForm"), ProgramTitle());
        Owner = Form;
        // Plug-ins find the window their forms belong to by this token.
        Form->setProperty("mrlWindowToken", Token);
    }
    return Token;
}

namespace {

// The plug-in's progress: its message in the main window's first status panel.
void ShowProgress(void*, std::int32_t, bool*, const char16_t* AMessage)
{
    const String Text = KvnToQString(AMessage);
    // An empty message leaves the panel's former text standing; the service may also be unset,
    // hence the test.
    if (!Text.isEmpty() && AutomationServices().SetStatusPanelText)
        AutomationServices().SetStatusPanelText(0, Text);
}

} // namespace

std::shared_ptr<TPluginModule> ExecutePluginModule(const String& AFileName, const String& AParams,
                                                   const KvnPtr<IKvnApplication>& AApplication)
{
    std::unique_ptr<TPluginModule> Module;
    try {
        // Only a refused old plug-in ends quietly with a message; the V14 exception is caught
        // through its base class, and other failures go on to the caller.
        Module = LoadPluginModule(AFileName);
    } catch (const EPluginObsolete& E) {
        ShowPlainMessage(E.Message());
        return nullptr;
    }
    if (!Module)
        throw Exception(QStringLiteral("The file %1 is not a KORVANE module").arg(AFileName));
    Module->SetParamString(QStringLiteral("CommandLineParameters=") + AParams);
    Module->SetMainWindowHandle(MainWindowToken());
    Module->SetKvnApplication(AApplication);
    // A finished module is still owned by the local pointer, so returning here frees it and
    // unloads its library.
    if (Module->Execute())
        return nullptr;
    return std::shared_ptr<TPluginModule>(std::move(Module));
}

bool RunPluginModule(const String& AModule, const String& AMifFile, const String& AParams,
                     const KvnPtr<IKvnApplication>& AApplication)
{
    std::unique_ptr<TPluginModule> Module = LoadPluginModule(AModule);
    if (!Module)
        throw Exception(QStringLiteral("The file %1 is not a KORVANE module").arg(AModule));
    // The items are split for the checks here only: "A=1; B=2;" gives "A=1" and "B=2", while the
    // plug-in receives the text undivided.
    TStringList Items;
    for (const QString& Item : AParams.split(u';', Qt::SkipEmptyParts))
        Items.Add(Item.trimmed());
    Module->SetParamString(AParams);
    Module->SetMainWindowHandle(MainWindowToken());
    Module->SetKvnApplication(AApplication);
    Module->SetOnProgress(KvnPluginProgressU{&ShowProgress, nullptr});
    const int UI = Items.IndexOfName(QStringLiteral("UIInteractive"));
    if (UI >= 0) {
        // Any value but TRUE, in whatever case, switches interaction off, so "UIInteractive=1"
        // does too. Without the item the plug-in's own setting stays.
        Module->SetUIInteractive(
            Items.ValueFromIndex(UI).compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0);
        // This item is meant for the host and need not be declared, so it leaves the list before
        // the MIF check; the parameter text already given to the plug-in still contains it.
        Items.Delete(UI);
    }
    if (!AMifFile.isEmpty()) {
        TIniFile Mif(AMifFile);
        const QStringList Declared =
            Mif.ReadString(QStringLiteral("MODUL"), QStringLiteral("PARAMETERS"), String())
                .split(u';', Qt::SkipEmptyParts);
        // Collects every undeclared name so that one exception reports them all. With "File;Scale"
        // declared, "File=a;Size=2" gives "Parameter SIZE is not declared in MIF file".
        String Undeclared;
        for (int I = 0; I < Items.Count(); ++I) {
            const String Item = Items.Strings(I);
            const String Name = Item.contains(u'=') ? Item.left(Item.indexOf(u'=')) : Item;
            const bool Known = std::any_of(Declared.begin(), Declared.end(), [&](const QString& D) {
                return D.trimmed().compare(Name.trimmed(), Qt::CaseInsensitive) == 0;
            });
            if (!Known)
                Undeclared +=
                    QStringLiteral("Parameter %1 is not declared in MIF file").arg(Name.toUpper()) +
                    QStringLiteral("\r\n");
        }
        if (!Undeclared.isEmpty())
            throw Exception(Undeclared);
    }
    // A module whose window stays open is kept by the main window, never freed under it.
    if (!Module->Execute()) {
        if (TMainForm* Form = TheMainForm())
            Form->KeepPlugin(std::shared_ptr<TPluginModule>(std::move(Module)));
    }
    // True says that the module ran, whether it finished or its window stays open; failures leave
    // by exception.
    return true;
}

} // namespace kvn

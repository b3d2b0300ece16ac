/*
 * Answers a host through two faces, TAnsi and TWide, that live inside one plug-in object and share
 * its state and its single reference count. Nearly every call on a face runs a member of the owner
 * inside Guard, which turns an exception into E_FAIL plus a stored message. The ANSI text members
 * convert and then call the wide ones, so parameters and folders are kept once. Setting the
 * application first checks the type library, then fills in folders the host has not given. Main
 * window, host services and warning box are static and shared by the plug-in objects.
 */
#include "CustomPlugin.h"

#include "ToolUtil.h"

#include "foundation/Paths.h"
#include "libraries/automation/abi/AllSafe.h"
#include "libraries/language/strings/LanguageStrings.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TextEncoding.h"
#include "platform/system/SharedLibrary.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <QXmlStreamReader>

#include <cstring>
#include <utility>

using namespace kvn;

namespace {

// QPointer goes null when the widget is destroyed, so MainWindow then answers null and not a
// dangling pointer.
QPointer<QWidget>& HostWindow()
{
    static QPointer<QWidget> window;
    return window;
}

const TKvnHostServices*& Services()
{
    static const TKvnHostServices* services = nullptr;
    return services;
}

TCustomPlugin::TWarningBox& WarningBox()
{
    static TCustomPlugin::TWarningBox box;
    return box;
}

void ToShort(const String& text, KvnShortString* out)
{
    FillShortString(text, reinterpret_cast<unsigned char*>(out));
}

// A null pointer reads as an empty text, so a null passed to the ANSI setters clears the
// parameters or the folder.
QByteArray FromShort(const KvnShortString* in)
{
    return in ? QByteArray(in->Text, in->Length) : QByteArray();
}

String FromWide(const char16_t* text)
{
    return KvnToQString(text);
}

} // namespace

TCustomPlugin::TCustomPlugin()
{
    // The faces reach the object's state only through this back pointer. The faces of a copied
    // object would still point at the first one, so the class must stay non-copyable.
    FAnsi.Owner = this;
    FWide.Owner = this;
    // Plug-ins have no home folder of their own: the host's comes with the application.
    SetToolRunsInLibrary(true);
}

TCustomPlugin::~TCustomPlugin() = default;

uint32_t TCustomPlugin::Release()
{
    // The new count is kept in a local because the member is gone after the delete. A new object
    // starts at 0, so its first holder must call AddRef before any Release: 0 would wrap to
    // 4294967295 and the object would never be deleted here.
    const uint32_t refs = --FRefs;
    if (refs == 0)
        delete this;
    return refs;
}

// Rethrows the exception in flight to sort it by type, so it may only be called from inside a
// catch handler; without a current exception the bare throw ends the process.
void TCustomPlugin::StoreError()
{
    try {
        throw;
    } catch (const Exception& e) {
        FLastError = e.Message();
    } catch (const EOleException& e) {
        FLastError = e.Description();
    } catch (const std::exception& e) {
        FLastError = QString::fromLocal8Bit(e.what());
    } catch (...) {
        FLastError = QStringLiteral("Unknown error");
    }
}

// S_OK says only that nothing was thrown; a False from Execute still comes back with S_OK and
// travels in the out parameter. The message stays in FLastError until the next failure or the next
// ExecuteA.
template <class F> HResult TCustomPlugin::Guard(F&& f) noexcept
{
    try {
        f();
        return S_OK;
    } catch (...) {
        StoreError();
        return E_FAIL;
    }
}

HResult TCustomPlugin::Query(const KvnGuid& iid, void** object) noexcept
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // The IUnknown id gives the ANSI face whichever face was asked, which keeps the COM rule that
    // one object has one identity pointer.
    if (iid == IPlugIn::IID || iid == IUnknownK::IID)
        *object = static_cast<IPlugIn*>(&FAnsi);
    else if (iid == IPlugInU::IID)
        *object = static_cast<IPlugInU*>(&FWide);
    else if (!(*object = QueryFace(iid)))
        return E_NOINTERFACE;
    // The count belongs to the whole object, so a pointer got through one face may be released
    // through another.
    AddRef();
    return S_OK;
}

void* TCustomPlugin::QueryFace(const KvnGuid&)
{
    return nullptr;
}

bool TCustomPlugin::ExecuteA()
{
    // Without an application this throws before the old message is cleared, and Guard then stores
    // the new one. Past this point the last error can only come from this run or a later call.
    RequireKvnApplication();
    FLastError.clear();
    return Execute();
}

bool TCustomPlugin::Get_UIInteractive()
{
    return true;
}

void TCustomPlugin::Set_UIInteractive(bool) {}

String TCustomPlugin::Get_ParamString()
{
    return FParams.DelimitedText();
}

void TCustomPlugin::Set_ParamString(const String& value)
{
    FParams.SetDelimitedText(value);
}

QByteArray TCustomPlugin::Get_ParamStringA()
{
    // Going through a short string makes the cut to 255 bytes. The text comes from the virtual
    // Get_ParamString, so a descendant that overrides that one serves both faces.
    KvnShortString s;
    ToShort(Get_ParamString(), &s);
    return FromShort(&s);
}

void TCustomPlugin::Set_ParamStringA(const QByteArray& value)
{
    Set_ParamString(AnsiToString(value));
}

KvnPluginProgress TCustomPlugin::Get_OnProgressA()
{
    throw Exception(QStringLiteral("Not implemented"));
}

void TCustomPlugin::Set_OnProgressA(KvnPluginProgress)
{
    throw Exception(QStringLiteral("Not implemented"));
}

// A wide host gets an empty callback and its own is ignored, both with S_OK, while the ANSI pair
// throws and so answers E_FAIL.
KvnPluginProgressU TCustomPlugin::Get_OnProgress()
{
    return KvnPluginProgressU{nullptr, nullptr};
}

void TCustomPlugin::Set_OnProgress(KvnPluginProgressU) {}

void TCustomPlugin::Set_MainWindowHandle(uint32_t token)
{
    // A widget without the property reads as 0, so a token of 0 would match the first unmarked
    // window. With 0 or an unknown token the window found earlier stays.
    if (token == 0)
        return;
    // The host marks its main window with its token; the Qt objects are shared with the host.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->property("mrlWindowToken").toUInt() == token) {
            HostWindow() = widget;
            return;
        }
}

QWidget* TCustomPlugin::MainWindow()
{
    return HostWindow();
}

void TCustomPlugin::Set_KvnApplication(IKvnApplication* application)
{
    // Runs before the application is stored: an unreadable type library throws here and leaves the
    // former application in place. A mere version mismatch only warns, and the application is
    // still taken.
    CheckTypeLibrary();
    FKvnApplication = KvnPtr<IKvnApplication>(application);
    if (!application || (!FHomeDirectory.isEmpty() && !FSystemDirectory.isEmpty()))
        return;
    // Reached only with an application and at least one empty folder. Both folders are read into
    // locals first, so an exception on the way leaves the stored ones unchanged.
    const safe::IKvnApplicationPreferences preferences(
        safe::IKvnApplication(FKvnApplication).Get_Preferences());
    // A folder the host gave stays: only the missing one comes from the application.
    const String home =
        FHomeDirectory.isEmpty() ? preferences.Get_LibraryFolder(-2) : FHomeDirectory;
    const String system =
        FSystemDirectory.isEmpty() ? preferences.Get_LibraryFolder(-1) : FSystemDirectory;
    SetDirectories(system, home);
}

namespace {

String PreferencesText(const KvnPtr<IKvnApplication>& application, const String& name)
{
    if (!application)
        return {};
    const KvnPtr<IKvnApplicationPreferences> preferences =
        safe::IKvnApplication(application).Get_Preferences();
    // Each missing link, be it the application, its preferences or the by-name interface, ends in
    // an empty text and not in an exception.
    const auto base = preferences ? preferences.Query<IKvnBase>() : KvnPtr<IKvnBase>();
    if (!base)
        return {};
    QVariant result;
    bool handled = false;
    safe::IKvnBase(base).ExecuteByName(name, 0, result, handled);
    return handled ? result.toString() : String();
}

} // namespace

String TCustomPlugin::GetFunctionPreText() const
{
    return PreferencesText(FKvnApplication, QStringLiteral("GetFunctionPreText"));
}

String TCustomPlugin::GetLocationPreText() const
{
    return PreferencesText(FKvnApplication, QStringLiteral("GetLocationPreText"));
}

void TCustomPlugin::SetDirectoriesA(const QByteArray& sysDir, const QByteArray& homeDir)
{
    SetDirectories(AnsiToString(sysDir), AnsiToString(homeDir));
}

void TCustomPlugin::SetDirectories(const String& sysDir, const String& homeDir)
{
    FSystemDirectory = sysDir;
    FHomeDirectory = homeDir;
}

QByteArray TCustomPlugin::GetLastErrorA()
{
    KvnShortString s;
    ToShort(GetLastError(), &s);
    return FromShort(&s);
}

String TCustomPlugin::GetLastError()
{
    return FLastError;
}

bool TCustomPlugin::Execute()
{
    return false;
}

void TCustomPlugin::RequireKvnApplication() const
{
    if (!FKvnApplication)
        throw Exception(QStringLiteral("KvnApplication not set"));
}

// Examples: "MrlCad.exe" gives "KVNELCAD.TLB", while "tool.v2.exe" gives "tool.v2.TLB", since only
// the last suffix is dropped.
String PluginTypeLibraryFile(const String& programFile)
{
    const QFileInfo program(programFile);
    const String folder = program.absolutePath();
    String name;
    const String base = program.fileName();
    if (base.compare(QStringLiteral("MRLCAD.EXE"), Qt::CaseInsensitive) == 0 ||
        base.compare(QStringLiteral("mrlcad"), Qt::CaseInsensitive) == 0)
        name = QStringLiteral("KVNELCAD.TLB");
    else
        name = program.completeBaseName() + QStringLiteral(".TLB");
    String found = FindFileNoCase(folder, std::as_const(name));
    if (found.isEmpty()) {
        QStringList libraries = QDir(folder).entryList(
            {QStringLiteral("*.TLB"), QStringLiteral("*.tlb")}, QDir::Files, QDir::Name);
        if (!libraries.isEmpty())
            found = folder + u'/' + libraries.constFirst();
    }
    // With no library in the folder the answer is a path that does not exist; CheckTypeLibrary
    // relies on that to skip the check.
    return found.isEmpty() ? folder + u'/' + name : found;
}

void TCustomPlugin::CheckTypeLibrary()
{
    // A program folder without a type library has nothing to check against.
    const String file = PluginTypeLibraryFile(ProgramFileName());
    if (QFileInfo::exists(file))
        CheckTypeLibraryFile(file);
}

void TCustomPlugin::CheckTypeLibraryFile(const String& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw EInOutError(
            QStringLiteral("Error loading type library \"%1\": %2").arg(file, in.errorString()));
    QXmlStreamReader xml(&in);
    int major = -1;
    int minor = -1;
    // Looks at the root element only, as the break ends the loop after one pass. A file that is
    // not XML or has another root leaves major at -1 and is rejected below. A "typelib" root
    // without a major attribute reads as 0 and so counts as incompatible.
    while (xml.readNextStartElement()) {
        if (xml.name() == u"typelib") {
            major = xml.attributes().value(QLatin1String("major")).toInt();
            minor = xml.attributes().value(QLatin1String("minor")).toInt();
        }
        break;
    }
    if (major < 0)
        throw EInOutError(
            QStringLiteral("Error loading type library \"%1\": not a type library").arg(file));
    // The major number must match exactly and the minor is a lower bound: 2.6 and 2.10 pass, 2.5
    // and 3.0 warn.
    if (major == 2 && minor >= 6)
        return;
    const String text = QStringLiteral("Typelibrary (%1 v%2.%3) is not compatible!")
                            .arg(QFileInfo(file).fileName())
                            .arg(major)
                            .arg(minor);
    const String caption = QStringLiteral("Installation error");
    // Logged before the choice below, so the message reaches the log whether or not a box appears.
    WriteLog(caption + QStringLiteral(":  ") + text);
    // A silent or batch run must not stop at a box.
    if (!Get_UIInteractive() || IsCmdSwitch(QStringLiteral("BATCH"))) {
        qWarning("%s", qUtf8Printable(text));
        return;
    }
    // A handler set through SetWarningBox replaces the Qt box; setting an empty function brings
    // the Qt box back.
    if (WarningBox())
        WarningBox()(caption, text);
    else
        QMessageBox::warning(MainWindow(), caption, text);
}

void TCustomPlugin::SetHostServices(const TKvnHostServices* services)
{
    // Only the pointer is kept, so the host's structure must live as long as the plug-ins use it.
    Services() = services;
}

const TKvnHostServices* TCustomPlugin::HostServices()
{
    return Services();
}

void TCustomPlugin::SetWarningBox(TWarningBox box)
{
    WarningBox() = std::move(box);
}

// ---- the two interfaces

HResult TCustomPlugin::TAnsi::QueryInterface(const KvnGuid& iid, void** object) noexcept
{
    return Owner->Query(iid, object);
}

HResult TCustomPlugin::TAnsi::Get_ParamString(KvnShortString* Value) noexcept
{
    return Owner->Guard([&] {
        const QByteArray bytes = Owner->Get_ParamStringA();
        // Length is a single byte, so the size is limited before the cast: 300 bytes give 255,
        // where a bare cast would give 44.
        Value->Length = uint8_t(std::min<qsizetype>(bytes.size(), 255));
        std::memcpy(Value->Text, bytes.constData(), Value->Length);
    });
}

HResult TCustomPlugin::TAnsi::Set_ParamString(const KvnShortString* Value) noexcept
{
    return Owner->Guard([&] { Owner->Set_ParamStringA(FromShort(Value)); });
}

HResult TCustomPlugin::TAnsi::Get_OnProgress(KvnPluginProgress* Value) noexcept
{
    return Owner->Guard([&] { *Value = Owner->Get_OnProgressA(); });
}

HResult TCustomPlugin::TAnsi::Set_OnProgress(KvnPluginProgress Value) noexcept
{
    return Owner->Guard([&] { Owner->Set_OnProgressA(Value); });
}

HResult TCustomPlugin::TAnsi::Get_UIInteractive(int16_t* Value) noexcept
{
    // Automation's True is -1, with all bits set, not 1; the setter takes any nonzero value as
    // True.
    return Owner->Guard([&] { *Value = Owner->Get_UIInteractive() ? -1 : 0; });
}

HResult TCustomPlugin::TAnsi::Set_UIInteractive(int16_t Value) noexcept
{
    return Owner->Guard([&] { Owner->Set_UIInteractive(Value != 0); });
}

HResult TCustomPlugin::TAnsi::Set_MainWindowHandle(uint32_t AWnd) noexcept
{
    return Owner->Guard([&] { Owner->Set_MainWindowHandle(AWnd); });
}

HResult TCustomPlugin::TAnsi::Set_KvnApplication(IKvnApplication* App) noexcept
{
    return Owner->Guard([&] { Owner->Set_KvnApplication(App); });
}

HResult TCustomPlugin::TAnsi::SetDirectories(const KvnShortString* ASysDir,
                                             const KvnShortString* AHomeDir) noexcept
{
    return Owner->Guard([&] { Owner->SetDirectoriesA(FromShort(ASysDir), FromShort(AHomeDir)); });
}

HResult TCustomPlugin::TAnsi::GetLastError(KvnShortString* Value) noexcept
{
    // Does not go through Guard, because a failure while reading the message would then overwrite
    // the very message being asked for. On failure the host gets an empty text.
    try {
        const QByteArray bytes = Owner->GetLastErrorA();
        Value->Length = uint8_t(std::min<qsizetype>(bytes.size(), 255));
        std::memcpy(Value->Text, bytes.constData(), Value->Length);
        return S_OK;
    } catch (...) {
        Value->Length = 0;
        return E_FAIL;
    }
}

HResult TCustomPlugin::TAnsi::Execute(int16_t* Value) noexcept
{
    *Value = 0;
    // The result is zeroed beforehand, so a run that throws reads as False next to its E_FAIL.
    return Owner->Guard([&] { *Value = Owner->ExecuteA() ? -1 : 0; });
}

HResult TCustomPlugin::TWide::QueryInterface(const KvnGuid& iid, void** object) noexcept
{
    return Owner->Query(iid, object);
}

HResult TCustomPlugin::TWide::Get_ParamString(KvnBStr* Value) noexcept
{
    *Value = nullptr;
    // The null set beforehand remains when the getter throws, so the host never sees an
    // uninitialized pointer.
    return Owner->Guard([&] { *Value = KvnFromQString(Owner->Get_ParamString()); });
}

HResult TCustomPlugin::TWide::Set_ParamString(const char16_t* Value) noexcept
{
    return Owner->Guard([&] { Owner->Set_ParamString(FromWide(Value)); });
}

HResult TCustomPlugin::TWide::Get_OnProgress(KvnPluginProgressU* Value) noexcept
{
    return Owner->Guard([&] { *Value = Owner->Get_OnProgress(); });
}

HResult TCustomPlugin::TWide::Set_OnProgress(KvnPluginProgressU Value) noexcept
{
    return Owner->Guard([&] { Owner->Set_OnProgress(Value); });
}

HResult TCustomPlugin::TWide::Get_UIInteractive(int16_t* Value) noexcept
{
    return Owner->Guard([&] { *Value = Owner->Get_UIInteractive() ? -1 : 0; });
}

HResult TCustomPlugin::TWide::Set_UIInteractive(int16_t Value) noexcept
{
    return Owner->Guard([&] { Owner->Set_UIInteractive(Value != 0); });
}

HResult TCustomPlugin::TWide::Set_MainWindowHandle(uint32_t AWnd) noexcept
{
    return Owner->Guard([&] { Owner->Set_MainWindowHandle(AWnd); });
}

HResult TCustomPlugin::TWide::Set_KvnApplication(IKvnApplication* App) noexcept
{
    return Owner->Guard([&] { Owner->Set_KvnApplication(App); });
}

HResult TCustomPlugin::TWide::SetDirectories(const char16_t* ASysDir,
                                             const char16_t* AHomeDir) noexcept
{
    return Owner->Guard([&] { Owner->SetDirectories(FromWide(ASysDir), FromWide(AHomeDir)); });
}

HResult TCustomPlugin::TWide::GetLastError(KvnBStr* Value) noexcept
{
    *Value = KvnFromQString(Owner->FLastError);
    return S_OK;
}

HResult TCustomPlugin::TWide::Execute(int16_t* Value) noexcept
{
    *Value = 0;
    // Calls Execute directly, unlike the ANSI face: no application is required here and an earlier
    // last error is not cleared. An Execute that needs the application can call
    // RequireKvnApplication itself.
    return Owner->Guard([&] { *Value = Owner->Execute() ? -1 : 0; });
}

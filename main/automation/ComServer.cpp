/*
 * Reads the program's type library description from an XML file and uses it to register,
 * unregister and report the automation server. ProgramTypeLibrary reads the file once and keeps
 * the result in function-local statics until ResetProgramTypeLibrary clears them; the lookup,
 * registration and report routines take the description as a parameter. Registering writes a D-Bus
 * service file and registry entries whose key is built from the library's id and version, and
 * unregistering rebuilds the same key to erase them. HandleServerSwitches ties this to the command
 * line and turns the outcome into a number.
 */
#include "automation/ComServer.h"

#include "automation/AutoObject.h"
#include "automation/AutomationServices.h"
#include "foundation/Paths.h"
#include "platform/rtl/IniFiles.h"
#include "platform/system/RegistryStore.h"
#include "uicore/Dialogs.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace kvn {

namespace {

// ProgramTypeLibrary hands out a pointer into this optional, so the pointer holds only until the
// next reset.
std::optional<TTypeLibInfo>& Loaded()
{
    static std::optional<TTypeLibInfo> Info;
    return Info;
}

// Kept apart from Loaded so that a failed load also counts as done: the error box comes up once,
// and later calls just return null.
bool& Tried()
{
    static bool Value = false;
    return Value;
}

String& FileOverride()
{
    static String Name;
    return Name;
}

const String RegistrationErrorCaption =
    QStringLiteral("Error (un)registering KORVANE entries in Windows Registry");

// The version is part of the key: id {A} with major 2 and minor 1 gives
// Software\Classes\Typelib\{A}\2.1, so each version has entries of its own.
String TypeLibKey(const TTypeLibInfo& ALib)
{
    return QStringLiteral("Software\\Classes\\Typelib\\%1\\%2.%3")
        .arg(ALib.LibId)
        .arg(ALib.Major)
        .arg(ALib.Minor);
}

} // namespace

bool HasServerSwitch(const QStringList& AArguments, const char* AName)
{
    // Skips the program's own path. One leading slash or dash is dropped and the rest must match
    // whole, in any case: /RegServer matches regserver, while --regserver leaves -regserver and
    // does not.
    for (const QString& Arg : AArguments.mid(1))
        if ((Arg.startsWith(u'/') || Arg.startsWith(u'-')) &&
            Arg.mid(1).compare(QLatin1String(AName), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

String TypeLibFileName()
{
    if (!FileOverride().isEmpty())
        return FileOverride();
    // Cuts only the last suffix of the program's name: /opt/k/prog.1.bin gives /opt/k/prog.1.TLB.
    // The extension's upper case matters on a case-sensitive file system.
    const QFileInfo Program(QCoreApplication::applicationFilePath());
    return Program.absolutePath() + u'/' + Program.completeBaseName() + QStringLiteral(".TLB");
}

std::optional<TTypeLibInfo> ReadTypeLibrary(const String& AFileName)
{
    QFile File(AFileName);
    if (!File.open(QIODevice::ReadOnly))
        return std::nullopt;
    QXmlStreamReader Xml(&File);
    TTypeLibInfo Info;
    Info.FileName = AFileName;
    bool Seen = false;
    while (!Xml.atEnd()) {
        if (Xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Elements are recognised by name at any depth. A missing attribute is no error; it reads
        // as an empty string, or 0 for the version numbers.
        const auto Attr = Xml.attributes();
        if (Xml.name() == u"typelib") {
            Seen = true;
            Info.Name = Attr.value(QStringLiteral("name")).toString();
            Info.LibId = Attr.value(QStringLiteral("libid")).toString();
            Info.Major = Attr.value(QStringLiteral("major")).toInt();
            Info.Minor = Attr.value(QStringLiteral("minor")).toInt();
        } else if (Xml.name() == u"coclass") {
            // Both lists grow in the same step, even when an attribute is absent, because
            // GetCoClassID pairs a name with its id by index.
            Info.CoClasses.append(Attr.value(QStringLiteral("name")).toString());
            Info.CoClassIds.append(Attr.value(QStringLiteral("clsid")).toString());
        }
    }
    // The reader's atEnd is also true after a parse error, so a truncated file leaves the loop
    // like a complete one and is rejected only here. Well-formed XML without a typelib element is
    // refused as well.
    if (Xml.hasError() || !Seen)
        return std::nullopt;
    return Info;
}

const TTypeLibInfo* ProgramTypeLibrary()
{
    if (!Tried()) {
        Tried() = true;
        const String File = TypeLibFileName();
        Loaded() = ReadTypeLibrary(File);
        if (!Loaded()) {
            MessageDlgOk(QStringLiteral("Error in installation"),
                         QStringLiteral("Unable to load type library ") + File, 1);
            return nullptr;
        }
        // A different version only warns: the library stays loaded and is returned, unlike a
        // failed read, which gives null.
        if (Loaded()->Major != TypeLibMajor || Loaded()->Minor != TypeLibMinor)
            MessageDlgOk(QStringLiteral("Error in installation"),
                         QStringLiteral("Incorrect TLB file. The TLB file might be obsolete (") +
                             File + u')',
                         1);
    }
    return Loaded() ? &*Loaded() : nullptr;
}

void ResetProgramTypeLibrary(const String& AFileName)
{
    // Nothing is read here; the next ProgramTypeLibrary call loads again, from AFileName or, when
    // that is empty, from the name derived from the program's path.
    Loaded().reset();
    Tried() = false;
    FileOverride() = AFileName;
}

String GetCoClassID(const TTypeLibInfo& ALib, const String& ACoClassName)
{
    // An exact match anywhere in the list beats one that differs in case: with Shape listed before
    // shape, asking for shape returns the second id. The second loop runs only when no exact match
    // exists.
    for (qsizetype I = 0; I < ALib.CoClasses.size(); ++I)
        if (ALib.CoClasses[I] == ACoClassName)
            return ALib.CoClassIds[I];
    for (qsizetype I = 0; I < ALib.CoClasses.size(); ++I)
        if (ALib.CoClasses[I].compare(ACoClassName, Qt::CaseInsensitive) == 0)
            return ALib.CoClassIds[I];
    return String();
}

String GetCoClassIDOrRaise(const TTypeLibInfo& ALib, const String& ACoClassName)
{
    // An empty id stands for not found, so a class listed without a clsid raises too.
    const String Id = GetCoClassID(ALib, ACoClassName);
    if (Id.isEmpty())
        RaiseOleError(QStringLiteral("CoClass ") + ACoClassName +
                          QStringLiteral(" not found in typelib ") + ALib.FileName,
                      nullptr, E_FAIL);
    return Id;
}

bool CheckTypeLibIsRegistered(const TTypeLibInfo& ALib)
{
    const TRegistryStore Store;
    // Looks under the key for this exact version; entries of another version of the same library
    // do not count.
    if (!Store.ReadString(TRegistryRoot::CurrentUser, TypeLibKey(ALib), String()).isEmpty())
        return true;
    MessageDlgOk(QStringLiteral("Error in KORVANE installation"),
                 QStringLiteral("The typelibrary is not registered correctly\r\n(") +
                     ALib.FileName + u')',
                 1);
    return false;
}

String ServiceFileName()
{
    const String Data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return Data + QStringLiteral("/dbus-1/services/org.mrlcad.Mrlcad.service");
}

String ServiceFileText(const String& AProgram, const String& AHome, const String& ASystem)
{
    String Exec = AProgram;
    // The home folder is passed on only when it differs from the system folder. Cleaned paths are
    // compared, so /opt/k/ and /opt/k are equal and add nothing, while /home/u adds /N:"/home/u"
    // after the program.
    if (QDir::cleanPath(AHome) != QDir::cleanPath(ASystem))
        Exec += QStringLiteral(" /N:\"") + AHome + u'"';
    return QStringLiteral("[D-BUS Service]\nName=org.mrlcad.Mrlcad\nExec=") + Exec + u'\n';
}

bool RegisterServer(const TTypeLibInfo& ALib, const String& AProgram, const String& AHome,
                    const String& ASystem)
{
    try {
        const String File = ServiceFileName();
        QDir().mkpath(QFileInfo(File).absolutePath());
        QFile Out(File);
        // Truncating replaces an earlier service file, so registering again after the program has
        // moved leaves only the new Exec line.
        if (!Out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw Exception(QStringLiteral("Cannot write %1").arg(File));
        Out.write(ServiceFileText(AProgram, AHome, ASystem).toUtf8());
        // Closed here so the text is flushed to disk before the registry is touched.
        Out.close();
        const TRegistryStore Store;
        const String RegistryFile = Store.WritableRootFile(TRegistryRoot::CurrentUser);
        QDir().mkpath(QFileInfo(RegistryFile).absolutePath());
        TIniFile Registry(RegistryFile);
        // Three separate sections are written: the version key, its \0\linux and its \HELPDIR.
        // UnregisterServer lists the same three, so a section added here has to be added there.
        Registry.WriteString(TypeLibKey(ALib), QStringLiteral("@"), ALib.Name);
        Registry.WriteString(TypeLibKey(ALib) + QStringLiteral("\\0\\linux"), QStringLiteral("@"),
                             ALib.FileName);
        Registry.WriteString(TypeLibKey(ALib) + QStringLiteral("\\HELPDIR"), QStringLiteral("@"),
                             QFileInfo(ALib.FileName).absolutePath());
        // An optional hook, tested before the call. It comes last, so an exception from the steps
        // above skips it.
        if (AutomationServices().ShellIntegration)
            AutomationServices().ShellIntegration(true);
        return true;
    } catch (const std::exception& E) {
        MessageDlgOk(RegistrationErrorCaption, QString::fromUtf8(E.what()), 1);
        return false;
    }
}

bool UnregisterServer(const TTypeLibInfo& ALib)
{
    try {
        // Undoes registration from its last step backwards: the hook first, then the service file,
        // then the registry sections.
        if (AutomationServices().ShellIntegration)
            AutomationServices().ShellIntegration(false);
        // A file that is already gone makes this return false rather than throw, so the registry
        // sections are still erased.
        QFile::remove(ServiceFileName());
        const TRegistryStore Store;
        TIniFile Registry(Store.WritableRootFile(TRegistryRoot::CurrentUser));
        for (const String& Key : {TypeLibKey(ALib), TypeLibKey(ALib) + QStringLiteral("\\0\\linux"),
                                  TypeLibKey(ALib) + QStringLiteral("\\HELPDIR")})
            Registry.EraseSection(Key);
        return true;
    } catch (const std::exception& E) {
        MessageDlgOk(QStringLiteral("Error"),
                     QStringLiteral("Unable to unregister type library (") + ALib.FileName + u')',
                     1);
        return false;
    }
}

String ServerInfoReport(const TTypeLibInfo& ALib, const String& AProgram)
{
    const String CrLf = QStringLiteral("\r\n");
    // The lookup that does not raise is used on purpose: a class absent from the library leaves
    // its ClassID blank and the rest of the report is still built.
    const String App = GetCoClassID(ALib, QStringLiteral("Application"));
    const String LibType = GetCoClassID(ALib, QStringLiteral("KvnLibType"));
    String R;
    R += QStringLiteral("SERVER:") + CrLf;
    R += QStringLiteral("   Server filename: ") + AProgram + CrLf;
    R += QStringLiteral("   Server key: ") + QStringLiteral("org.mrlcad.Mrlcad") + CrLf;
    R += QStringLiteral("   Server name: ") + ServerName() + CrLf + CrLf;
    R += QStringLiteral("TYPELIB:") + CrLf;
    R += QStringLiteral("   Filename: ") + ALib.FileName + CrLf;
    R += QStringLiteral("   Lib Guid: ") + ALib.LibId + CrLf;
    R += QStringLiteral("   Name: ") + ALib.Name + CrLf;
    R += QStringLiteral("   DocString: ") + ALib.Name + QStringLiteral(" automation") + CrLf;
    R += QStringLiteral("   Version: %1.%2 ").arg(ALib.Major).arg(ALib.Minor) + CrLf + CrLf;
    R += QStringLiteral("   Application Object:") + CrLf;
    R += QStringLiteral("      ClassID: ") + App + CrLf;
    R += QStringLiteral("      ProgID: ") + ServerName() + QStringLiteral(".Application") + CrLf;
    R += QStringLiteral("   LibType Object:") + CrLf;
    R += QStringLiteral("      ClassID: ") + LibType + CrLf;
    R += QStringLiteral("      ProgID: ") + ServerName() + QStringLiteral(".KvnLibType") + CrLf +
         CrLf;
    R += QStringLiteral("ALL COOBJECTS IN SERVER: ") + CrLf + ALib.CoClasses.join(u',') + CrLf +
         CrLf;
    const TRegistryStore Store;
    // One lookup of the library's key decides both ProgIDFromCLSID lines below; the two classes
    // are not looked up separately.
    const String Registered =
        Store.ReadString(TRegistryRoot::CurrentUser, TypeLibKey(ALib), String());
    R += QStringLiteral("REGISTRY ENTRIES: ") + CrLf + QStringLiteral("      Application Object") +
         CrLf;
    R += QStringLiteral("         ProgIDFromCLSID: ") +
         (Registered.isEmpty() ? QStringLiteral("Class not registered")
                               : ServerName() + QStringLiteral(".Application")) +
         CrLf;
    R += QStringLiteral("      LibType Object") + CrLf;
    R += QStringLiteral("         ProgIDFromCLSID: ") +
         (Registered.isEmpty() ? QStringLiteral("Class not registered")
                               : ServerName() + QStringLiteral(".KvnLibType")) +
         CrLf;
    return R;
}

void ShowServerInfo(const TTypeLibInfo& ALib, const String& AProgram)
{
    // Built once, so the copied text is exactly the report shown, without the question appended to
    // it.
    const String Report = ServerInfoReport(ALib, AProgram);
    if (AskYesNo(QStringLiteral("Ole Server information"),
                 Report + QStringLiteral("\r\n\r\n\r\nCopy theese data to the clipboard?"), 2,
                 true) == 1)
        if (QGuiApplication::clipboard())
            QGuiApplication::clipboard()->setText(Report);
}

std::optional<int> HandleServerSwitches(const QStringList& AArguments)
{
    const bool Register = HasServerSwitch(AArguments, "regserver");
    const bool Unregister = HasServerSwitch(AArguments, "unregserver");
    // Loaded before the switches are acted on, so a start without any switch also reports a
    // missing library and returns 1.
    const TTypeLibInfo* Lib = ProgramTypeLibrary();
    if (!Lib)
        return 1;
    // No value means that neither switch was given, which keeps it distinct from 0, a switch that
    // was carried out.
    if (!Register && !Unregister)
        return std::nullopt;
    String Home, System;
    ResolveSystemFolder(Home, System, AArguments.mid(1), QCoreApplication::applicationFilePath());
    // Registering wins when both switches are present; UnregisterServer is then not called.
    const bool Ok =
        Register ? RegisterServer(*Lib, QCoreApplication::applicationFilePath(), Home, System)
                 : UnregisterServer(*Lib);
    return Ok ? 0 : 4040;
}

} // namespace kvn

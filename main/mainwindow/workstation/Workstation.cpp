/*
 * Decides at start-up whether the program runs from its own folder or from a per-user workstation
 * folder, and carries out the scripts that fill and update such a folder. CheckWorkstationSetup
 * first looks for a folder whose "ws.id" names this program folder and creates one if there is
 * none; both ways end in Adopt, which switches the home folder. Scripts are INI files: section
 * "files" feeds TwsFileCmdList, section "inifiles" feeds TwsIniCmdList, and each list is loaded
 * first and carried out afterwards. Definitions are the exception: they take effect while loading,
 * because the lines after them may use their values as macros.
 */
#include "mainwindow/workstation/Workstation.h"

#include "foundation/FileNames.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"
#include "platform/system/RegistryStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/statfs.h>
#include <unistd.h>

namespace {

// Set by Adopt alone and cleared at the start of each CheckWorkstationSetup, so it tells the
// outcome of the latest check.
bool GInWorkstation = false;

// The one probe record of the process, handed out by reference so that SetWorkstationProbe can
// overwrite it. A member left empty means the built-in check is used.
TWorkstationProbe& Probe()
{
    static TWorkstationProbe Value;
    return Value;
}

// Asks the system for the rights of the real user. A folder that does not exist also counts as not
// writable.
bool DefaultWritable(const String& AFolder)
{
    return ::access(QFile::encodeName(AFolder).constData(), W_OK) == 0;
}

// NFS and the SMB/CIFS file systems.
bool DefaultNetwork(const String& AFolder)
{
    // A folder that cannot be queried counts as local, so a failure here does not by itself lead
    // to a workstation folder.
    struct statfs Info {};
    if (::statfs(QFile::encodeName(AFolder).constData(), &Info) != 0)
        return false;
    const auto Type = static_cast<unsigned long>(Info.f_type);
    return Type == 0x6969UL || Type == 0x517BUL || Type == 0xFF534D42UL || Type == 0xFE534D42UL;
}

String DataFolder()
{
    return Probe().DataFolder ? Probe().DataFolder()
                              : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// Strips trailing separators of both kinds but keeps a lone one, so "/a//" gives "/a" while "/"
// stays the root.
String NoDelimiter(const String& AFolder)
{
    String Result = AFolder;
    while (Result.size() > 1 && (Result.endsWith(u'/') || Result.endsWith(u'\\')))
        Result.chop(1);
    return Result;
}

// An empty folder stays empty; adding the separator would turn "no folder" into the root.
String WithDelimiter(const String& AFolder)
{
    return AFolder.isEmpty() ? AFolder : NoDelimiter(AFolder) + u'/';
}

// Compares the cleaned texts without touching the disk: "/opt/app/" and "/opt/x/../app" are equal,
// but a symbolic link and its target are not.
bool SameFolder(const String& A, const String& B)
{
    return QDir::cleanPath(A).compare(QDir::cleanPath(B), Qt::CaseInsensitive) == 0;
}

void ReplaceAllNoCase(String& AText, const String& AFrom, const String& ATo)
{
    AText.replace(AFrom, ATo, Qt::CaseInsensitive);
}

// Folder macros, the variables and the "$NAME$" escapes of a command.
String ExpandScriptMacros(const String& ACmd, const String& AHome, const String& ASys,
                          const TStringList* AVars)
{
    // The order matters. Folder macros go first, then the defined variables, so a variable's value
    // is put in after the folder macros were handled and a folder macro inside it stays as text.
    String Text = ACmd;
    Text = ReplaceDirMacro(Text, QStringLiteral("%SYSDIR%"), ASys);
    Text = ReplaceDirMacro(Text, QStringLiteral("%HOMEDIR%"), AHome);
    Text = ReplaceDirMacro(Text, QStringLiteral("%INSTALLPATH%"), AHome);
    Text = ReplaceDirMacro(Text, QStringLiteral("%INSTALLFROM%"), ASys);
    Text = ReplaceDirMacro(Text, QStringLiteral("%SYSTEMPATH%"), AHome);
    for (int I = 0; AVars && I < AVars->Count(); ++I)
        ReplaceAllNoCase(Text, u'%' + AVars->Names(I) + u'%', AVars->ValueFromIndex(I));
    // This must come last: "$HOMEDIR$" becomes the literal text "%HOMEDIR%" and is not expanded
    // any more. That is how a script writes a macro into a settings file instead of its present
    // value.
    for (const char* Name : {"SYSDIR", "HOMEDIR", "SYSTEMPATH", "OPTIONPATH", "LIBNAME",
                             "INSTALLPATH", "WINCMDDIR", "WINDIR", "WINSYSTEMDIR", "INIFILEENTRY",
                             "REGINIPATH", "INSTALLFROM", "NOW", "COMMONFILES", "PROGRAMFILES"}) {
        const String N = QString::fromLatin1(Name);
        ReplaceAllNoCase(Text, u'$' + N + u'$', u'%' + N + u'%');
    }
    return Text;
}

// Removes every occurrence of the marker; true when it was there.
bool TakeMarker(String& AText, const char* AMarker)
{
    const String M = QString::fromLatin1(AMarker);
    if (!AText.contains(M, Qt::CaseInsensitive))
        return false;
    AText.remove(M, Qt::CaseInsensitive);
    return true;
}

// A tag at the front ("<DefPath name>"): its inner text, the tag removed.
bool TakeTag(String& AText, const char* ATag, String& AInner)
{
    const String T = QString::fromLatin1(ATag);
    if (!AText.startsWith(T, Qt::CaseInsensitive))
        return false;
    // A tag without its closing bracket is no tag: the text is left as it was, to be read as part
    // of the command.
    const qsizetype End = AText.indexOf(u'>');
    if (End < 0)
        return false;
    AInner = AText.mid(T.size(), End - T.size());
    AText.remove(0, End + 1);
    return true;
}

// With ARemoveEmpty an empty value takes the name out of the list, so later conditions and macros
// no longer find it.
void SetVariable(TStringList* AList, const String& AName, const String& AValue, bool ARemoveEmpty)
{
    const int At = AList->IndexOfName(AName);
    if (AValue.isEmpty() && ARemoveEmpty) {
        if (At >= 0)
            AList->Delete(At);
        return;
    }
    if (At < 0)
        AList->Add(AName + u'=' + AValue);
    else
        AList->SetValueFromIndex(At, AValue);
}

// The registry root of a command's target.
TRegistryRoot RootKey(const String& AName)
{
    // Both the long and the short names are accepted in any case. Known roots without a store here
    // and unknown names throw, which ends the one command that named them.
    const String N = AName.toUpper();
    if (N == u"HKEY_LOCAL_MACHINE" || N == u"HKEY_LM")
        return TRegistryRoot::LocalMachine;
    if (N == u"HKEY_CURRENT_USER" || N == u"HKEY_CU")
        return TRegistryRoot::CurrentUser;
    if (N == u"HKEY_CLASSES_ROOT" || N == u"HKEY_CR")
        return TRegistryRoot::ClassesRoot;
    if (N == u"HKEY_USERS" || N == u"HKEY_US")
        return TRegistryRoot::Users;
    if (N == u"HKEY_CURRENT_CONFIG" || N == u"HKEY_CC")
        return TRegistryRoot::CurrentConfig;
    if (N == u"HKEY_PERFORMANCE_DATA" || N == u"HKEY_PD" || N == u"HKEY_DYN_DATA" ||
        N == u"HKEY_DD")
        throw Exception(QStringLiteral("The registry root %1 is not kept on this system").arg(N));
    throw EUnknownRegistryRootKey(QStringLiteral("Unknown Registry RootKey : %1").arg(N));
}

// An empty key means the default value of a registry key, which is kept under the name "@" in the
// file behind the store.
String ValueName(const String& AKey)
{
    return AKey.isEmpty() ? QStringLiteral("@") : AKey;
}

// ASys is joined to the file name as it stands, so it must end with a separator. Settings that
// cannot be read count as "not workstation-only".
bool IsWorkstationOnly(const String& ASys)
{
    try {
        TIniFile Ini(ASys + QStringLiteral("KvnCad.INI"));
        return Ini.ReadBool(QStringLiteral("SystemData"), QStringLiteral("WorkstationOnly"), false);
    } catch (const Exception&) {
        return false;
    }
}

// SetHomeFolder gets the folder with its trailing separator, whichever form the caller holds.
void Adopt(const String& AFolder)
{
    SetHomeFolder(WithDelimiter(AFolder));
    SetHomeDiffers(true);
    GInWorkstation = true;
}

bool FindWorkstationFolder(const String& ASys)
{
    const QDir Base(DataFolder());
    if (!Base.exists())
        return false;
    // Name filters of QDir ignore case by default, so "workstation*" also finds the "WorkStation",
    // "WorkStation1" and so on made by CreateWorkstationFolder. The first match in name order
    // wins.
    for (const QFileInfo& Entry : Base.entryInfoList(
             {QStringLiteral("workstation*")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        TIniFile Id(Entry.absoluteFilePath() + QStringLiteral("/ws.id"));
        const String Owner =
            Id.ReadString(QStringLiteral("System"), QStringLiteral("ID"), String());
        // A folder without an owner entry is passed over: it is either foreign or was left by a
        // copy that did not finish.
        if (!Owner.isEmpty() && SameFolder(Owner, ASys)) {
            Adopt(Entry.absoluteFilePath());
            return true;
        }
    }
    return false;
}

bool CreateWorkstationFolder(const String& ASys)
{
    const String Base = DataFolder() + QStringLiteral("/WorkStation");
    String Folder = Base;
    // Takes the first free name: with "WorkStation" and "WorkStation1" present, N reaches 2 and
    // the folder becomes "WorkStation2". Existing folders are not reused, since they may belong to
    // another installation.
    for (int N = 1; QFileInfo::exists(Folder); ++N)
        Folder = Base + QString::number(N);
    // The folder has to exist before the copy, because CopyWorkstationFiles refuses a home folder
    // that is not there.
    if (!QDir().mkpath(Folder))
        return false;
    // A folder whose copy failed gets no "ws.id" and is never adopted.
    if (!CopyWorkstationFiles(ASys, Folder))
        return false;
    TIniFile Id(Folder + QStringLiteral("/ws.id"));
    Id.WriteString(QStringLiteral("System"), QStringLiteral("ID"), ASys);
    Adopt(Folder);
    return true;
}

} // namespace

// Replaces all three members at once and matters only for checks made afterwards.
void SetWorkstationProbe(TWorkstationProbe AProbe)
{
    Probe() = std::move(AProbe);
}

bool InWorkstationFolder()
{
    return GInWorkstation;
}

String ReplaceDirMacro(const String& AText, const String& AMacro, const String& ADir)
{
    // One occurrence followed by a separator decides for the whole text. With the folder
    // "/home/u/", both "%HOMEDIR%/a.ini" and "%HOMEDIR%a.ini" become "/home/u/a.ini": the first
    // drops the folder's own separator, the second adds it.
    String Text = AText;
    if (Text.contains(AMacro + u'\\', Qt::CaseInsensitive) ||
        Text.contains(AMacro + u'/', Qt::CaseInsensitive))
        ReplaceAllNoCase(Text, AMacro, NoDelimiter(ADir));
    else if (Text.contains(AMacro, Qt::CaseInsensitive))
        ReplaceAllNoCase(Text, AMacro, WithDelimiter(ADir));
    return Text;
}

bool CheckWorkstationSetup(const QStringList& AArgs)
{
    GInWorkstation = false;
    // The switch is tested before anything else, so with it no folder is probed, searched or
    // created.
    for (const String& Arg : AArgs)
        if (Arg.compare(QLatin1String("/A"), Qt::CaseInsensitive) == 0)
            return true;
    const String Sys = ProgramFolder();
    // A home folder that already differs from the program folder was chosen elsewhere and is kept.
    if (!SameFolder(HomeFolder(), Sys))
        return true;
    const auto Writable = Probe().FolderWritable ? Probe().FolderWritable : DefaultWritable;
    const auto Network = Probe().OnNetworkFileSystem ? Probe().OnNetworkFileSystem : DefaultNetwork;
    // All three conditions must hold to stay in the program folder. The settings file is read
    // last, and only for a folder that is writable and local.
    if (Writable(Sys) && !Network(Sys) && !IsWorkstationOnly(Sys))
        return true;
    // Searching comes first so that a second start finds the folder of the first one again. False
    // means that neither finding nor creating worked.
    return FindWorkstationFolder(Sys) || CreateWorkstationFolder(Sys);
}

bool CopyWorkstationFiles(const String& ASysDir, const String& AHomeDir)
{
    if (ASysDir.trimmed().isEmpty() || AHomeDir.trimmed().isEmpty() ||
        !QFileInfo(ASysDir).isDir() || !QFileInfo(AHomeDir).isDir())
        return false;
    const String Script = WithDelimiter(ASysDir) + QStringLiteral("Wstation.ini");
    if (!QFileInfo(Script).isFile())
        return false;
    // TwsFileCmdList puts file names directly behind these folders, hence the trailing separators.
    TwsFileCmdList List(WithDelimiter(AHomeDir), WithDelimiter(ASysDir));
    List.LoadfromIniFile(Script);
    return List.CopyFiles();
}

bool UpdateWorkstation(const String& ASysDir, const String& AHomeDir)
{
    if (ASysDir.trimmed().isEmpty() || AHomeDir.trimmed().isEmpty() ||
        !QFileInfo(ASysDir).isDir() || !QFileInfo(AHomeDir).isDir())
        return false;
    // A program folder without this script has nothing to update, and the caller gets false.
    const String Script = WithDelimiter(ASysDir) + QStringLiteral("WSUpdate.ini");
    if (!QFileInfo(Script).isFile())
        return false;
    return RunWorkstationScript(Script, ASysDir, AHomeDir);
}

// Files are copied before the second list is even loaded, because its definitions read INI files
// while loading and its conditions test whether files exist; both must see the copied files.
bool RunWorkstationScript(const String& AIniFile, const String& ASysDir, const String& AHomeDir)
{
    {
        TwsFileCmdList Files(WithDelimiter(AHomeDir), WithDelimiter(ASysDir));
        Files.LoadfromIniFile(AIniFile);
        Files.CopyFiles();
    }
    {
        TwsIniCmdList Inis(AHomeDir, ASysDir);
        Inis.LoadfromIniFile(AIniFile);
        Inis.Execute();
    }
    // The line is added after both sections were worked through. If the log cannot be opened this
    // throws, although the commands have already taken effect.
    QFile Log(WithDelimiter(AHomeDir) + QStringLiteral("wsupdate.log"));
    if (!Log.open(QIODevice::Append))
        throw EInOutError(
            QStringLiteral("Cannot write %1: %2").arg(Log.fileName(), Log.errorString()));
    Log.write((QDateTime::currentDateTime().toString(Qt::ISODate) + u' ' + AIniFile +
               QStringLiteral("\r\n"))
                  .toUtf8());
    return true;
}

void ApplyWorkstationUpdates(const String& ASysDir, const String& AHomeDir)
{
    const QDir Sys(ASysDir);
    if (!Sys.exists())
        throw EInOutError(QStringLiteral("The folder %1 does not exist").arg(ASysDir));
    // Name order fixes the sequence in which several pending scripts run.
    for (const QFileInfo& Script :
         Sys.entryInfoList({QStringLiteral("*.wsupdate")}, QDir::Files, QDir::Name)) {
        const String Target = WithDelimiter(AHomeDir) + Script.fileName();
        if (QFileInfo::exists(Target))
            continue;
        // The copy is made only after the run, so a script that ended in an exception has no mark
        // and is run again the next time. A failed copy throws, as the script would otherwise be
        // repeated unnoticed.
        if (RunWorkstationScript(Script.absoluteFilePath(), ASysDir, AHomeDir) &&
            !QFile::copy(Script.absoluteFilePath(), Target))
            throw EInOutError(
                QStringLiteral("Cannot copy %1 to %2").arg(Script.absoluteFilePath(), Target));
    }
}

// File commands

TwsFileCmdList::TwsFileCmdList(const String& AHomeDir, const String& ASysDir)
    : FHomeDir(AHomeDir), FSysDir(ASysDir)
{}

// The condition must stand at the very front of the command. It is taken off before the macros are
// expanded and the path is examined.
void TwsFileCmdList::AddCmd(const String& ACmd)
{
    TwsFileCmd Cmd;
    String Text = ACmd;
    if (Text.startsWith(QLatin1String("<FileExists>"), Qt::CaseInsensitive)) {
        Cmd.Option = wsFileExists;
        TakeMarker(Text, "<FileExists>");
    } else if (Text.startsWith(QLatin1String("<FileNotExists>"), Qt::CaseInsensitive)) {
        Cmd.Option = wsFileNotExists;
        TakeMarker(Text, "<FileNotExists>");
    }
    Text = ExpandScriptMacros(Text, FHomeDir, FSysDir, nullptr);
    // A name without a folder is looked for in the program folder, so "a.ini" with FSysDir
    // "/opt/app/" becomes "/opt/app/a.ini".
    Cmd.FileName = GetFileNamePart(4, Text).isEmpty() ? FSysDir + Text : Text;
    FItems.push_back(Cmd);
}

void TwsFileCmdList::LoadfromIniFile(const String& AIniFile)
{
    TIniFile Ini(AIniFile);
    TStringList Values;
    Ini.ReadSectionValues(QStringLiteral("files"), &Values);
    // Only the part after "=" is the command; for "1=%SYSDIR%a.ini" the name "1" merely labels the
    // line.
    for (int I = 0; I < Values.Count(); ++I)
        AddCmd(Values.ValueFromIndex(I));
}

bool TwsFileCmdList::CopyFiles()
{
    bool Result = true;
    for (const TwsFileCmd& Cmd : FItems) {
        // Only "*" makes a command a pattern; a name with "?" is treated as a plain file name.
        if (Cmd.FileName.contains(u'*')) {
            const QDir Dir(GetFileNamePart(4, Cmd.FileName));
            for (const QFileInfo& Entry : Dir.entryInfoList(
                     {GetFileNamePart(2, Cmd.FileName)},
                     QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
                // Subfolders match the pattern too but are skipped as done, so the copy is not
                // recursive. The first file that fails ends this command's loop, and the next
                // command still runs.
                Result = !Entry.isFile() || CopyFile(Entry.absoluteFilePath(),
                                                     FHomeDir + Entry.fileName(), Cmd.Option);
                if (!Result)
                    break;
            }
        } else if (QFileInfo(Cmd.FileName).isFile()) {
            Result =
                CopyFile(Cmd.FileName, FHomeDir + GetFileNamePart(2, Cmd.FileName), Cmd.Option);
        } else {
            // A source that is not there is no failure, so a script may name optional files.
            Result = true;
        }
    }
    return Result;
}

// An unmet condition returns true, since leaving the file alone is then the intended result. False
// means that removing the old file or copying failed.
bool TwsFileCmdList::CopyFile(const String& ASource, const String& ADest, TwsFileCmdOption AOption)
{
    const bool Exists = QFileInfo::exists(ADest);
    switch (AOption) {
    case wsFileNotExists:
        if (Exists)
            return true;
        break;
    case wsFileExists:
        // Copied onto an existing destination only, so it must replace it.
        if (!Exists)
            return true;
        if (!QFile::remove(ADest))
            return false;
        break;
    case wsCopyAllways:
        break;
    }
    return QFile::copy(ASource, ADest);
}

// INI and registry commands

TwsIniCmdList::TwsIniCmdList(const String& AHomeDir, const String& ASysDir)
    : FHomeDir(NoDelimiter(AHomeDir)), FSysDir(NoDelimiter(ASysDir)),
      FDefVars(std::make_unique<TStringList>()), FDefPaths(std::make_unique<TStringList>())
{}

// Defined here, where TStringList is a complete type, as the unique_ptr members need it for
// deletion.
TwsIniCmdList::~TwsIniCmdList() = default;

// Takes the command apart from the outside in: markers, front tags, macros, then the fields
// "file,section,key=value". It changes nothing in the list, but its result depends on the
// variables defined so far.
TwsIniCmd TwsIniCmdList::Parse(const String& ACmd) const
{
    TwsIniCmd C;
    String Text = ACmd;
    // Each option is one bit of Options, at the position of its enum value; Has tests the same
    // bit.
    const auto Set = [&C](TiniFileCmdOption AOption) { C.Options |= 1u << AOption; };
    // Markers are found anywhere in the text and must go before the tags are tried, because
    // TakeTag looks only at the front: in "<KeyExists><IF Lang=de>..." the IF is reached once the
    // marker is gone.
    if (TakeMarker(Text, "<SysDir>"))
        C.EncodeSysDir = true;
    else if (TakeMarker(Text, "<NoSysDir>"))
        C.EncodeSysDir = false;
    if (TakeMarker(Text, "<FileExists>"))
        Set(iFileExists);
    else if (TakeMarker(Text, "<FileNotExists>"))
        Set(iFileNotExists);
    if (TakeMarker(Text, "<KeyExists>"))
        Set(iKeyExists);
    else if (TakeMarker(Text, "<KeyNotExists>"))
        Set(iKeyNotExists);
    if (TakeMarker(Text, "<DeleteSection>"))
        Set(iDeleteSection);
    if (TakeMarker(Text, "<DeleteKey>"))
        Set(iDeleteKey);
    if (TakeMarker(Text, "<RenameKey>"))
        Set(iRenameKey);
    String Inner;
    if (TakeTag(Text, "<DefPath ", Inner))
        Set(iDefPathVar), C.VarName = Inner;
    else if (TakeTag(Text, "<DefVar ", Inner))
        Set(iDefVar), C.VarName = Inner;
    else if (TakeTag(Text, "<DefVal ", Inner))
        Set(iDefVal), C.VarName = Inner;
    else if (TakeTag(Text, "<DefExistsVal ", Inner))
        Set(iDefExistsval), C.VarName = Inner;
    // The blank at the end of "<IF " keeps it from matching "<IfNot ". For "<IF Lang=de>" VarName
    // becomes "Lang" and VarValue "de"; without "=" VarValue is empty.
    const bool If = TakeTag(Text, "<IF ", Inner);
    const bool IfNot = !If && TakeTag(Text, "<IfNot ", Inner);
    if (If || IfNot) {
        Set(If ? iIF : iIFNot);
        const qsizetype Eq = Inner.indexOf(u'=');
        C.VarName = Eq < 0 ? Inner : Inner.left(Eq);
        C.VarValue = Eq < 0 ? String() : Inner.mid(Eq + 1);
    }
    if (TakeMarker(Text, "<AllWays>"))
        Set(iallways);
    if (C.Options == 0)
        Set(iallways);
    // Decided before macros are expanded, so a variable's value cannot turn a file command into a
    // registry command.
    C.Registry = Text.startsWith(QLatin1String("HKEY_"), Qt::CaseInsensitive);
    Text = ExpandScriptMacros(Text, FHomeDir, FSysDir, FDefVars.get());
    // Only the first two commas and the first "=" after them separate fields:
    // "a.ini,Main,Path=x,y=z" gives the file "a.ini", section "Main", key "Path" and value
    // "x,y=z". As macros are already expanded, a comma in a variable's value counts as well.
    // Without a comma the whole text is the section.
    const qsizetype Comma = Text.indexOf(u',');
    C.FileName = Comma < 0 ? String() : Text.left(Comma);
    const String Rest = Comma < 0 ? Text : Text.mid(Comma + 1);
    const qsizetype Second = Rest.indexOf(u',');
    if (Second < 0) {
        C.Section = Rest;
    } else {
        C.Section = Rest.left(Second);
        const String Tail = Rest.mid(Second + 1);
        const qsizetype Eq = Tail.indexOf(u'=');
        C.Key = Eq < 0 ? Tail : Tail.left(Eq);
        C.Value = Eq < 0 ? String() : Tail.mid(Eq + 1);
    }
    return C;
}

// The order of the lines matters: a macro takes the value its variable has when the line is added,
// and a later definition does not alter queued commands. IF conditions differ, as Run looks their
// variables up at execution and so sees the last definition.
void TwsIniCmdList::AddCmd(const String& ACmd)
{
    const TwsIniCmd C = Parse(ACmd);
    if (C.Has(iDefPathVar) || C.Has(iDefVar) || C.Has(iDefVal) || C.Has(iDefExistsval)) {
        try {
            Define(C);
        } catch (const std::exception& E) {
            ShowPlainMessage(QString::fromUtf8(E.what()));
        }
        return;
    }
    FItems.push_back(C);
}

void TwsIniCmdList::LoadfromIniFile(const String& AIniFile)
{
    TIniFile Ini(AIniFile);
    TStringList Values;
    Ini.ReadSectionValues(QStringLiteral("inifiles"), &Values);
    // Here the whole line is the command, unlike in the "files" section: its "=" belongs to
    // "key=value" or to a condition.
    for (int I = 0; I < Values.Count(); ++I)
        AddCmd(Values.Strings(I));
}

void TwsIniCmdList::Define(const TwsIniCmd& C)
{
    // For a registry command without a section the value stays empty, and the root name is not
    // even checked.
    String Value;
    if (C.Registry) {
        if (!C.Section.isEmpty())
            Value = TRegistryStore().ReadString(RootKey(C.FileName),
                                                NormalizeRegistryKeyPath(C.Section),
                                                C.Key.isEmpty() ? String() : C.Key);
    } else {
        // The value in the command is the default: with "a.ini,Main,Lang=en" the result is "en"
        // when the file or the entry is missing.
        Value = C.Value;
        if (QFileInfo(C.FileName).isFile())
            Value = TIniFile(C.FileName).ReadString(C.Section, C.Key, C.Value);
    }
    // FDefPaths is read by the conditions in Run only, FDefVars also by the macro expansion in
    // Parse. The first and last branches drop a name whose value came out empty.
    if (C.Has(iDefVar))
        SetVariable(FDefPaths.get(), C.VarName, Value, true);
    else if (C.Has(iDefPathVar))
        SetVariable(FDefPaths.get(), C.VarName, Value, false);
    else if (C.Has(iDefVal))
        SetVariable(FDefVars.get(), C.VarName, Value, false);
    else
        SetVariable(FDefVars.get(), C.VarName, Value, true);
}

void TwsIniCmdList::Execute()
{
    for (const TwsIniCmd& C : FItems) {
        try {
            Run(C);
        } catch (const std::exception& E) {
            // The command ends; the run goes on with the next one.
            ShowPlainMessage(QString::fromUtf8(E.what()));
        }
    }
}

void TwsIniCmdList::Run(const TwsIniCmd& C)
{
    // FDefPaths goes first, so a name defined in both lists has its FDefPaths value in conditions.
    const auto Lookup = [this](const String& AName, bool& AFound) {
        int At = FDefPaths->IndexOfName(AName);
        if (At >= 0) {
            AFound = true;
            return FDefPaths->ValueFromIndex(At);
        }
        At = FDefVars->IndexOfName(AName);
        AFound = At >= 0;
        return AFound ? FDefVars->ValueFromIndex(At) : String();
    };
    bool Found = false;
    const String Current = Lookup(C.VarName, Found);
    // An undefined variable fails the condition, even when it is compared with an empty value.
    if (C.Has(iIF) && !(Found && Current.compare(C.VarValue, Qt::CaseInsensitive) == 0))
        return;
    if (C.Has(iIFNot) && (Found || C.VarValue.isEmpty()))
        return;
    String Value = C.Value;
    // Stores the program folder as a macro, so the setting still fits when that folder moves. With
    // FSysDir "/opt/app", "/opt/app/lib/a" becomes "%SYSDIR%lib/a": the separator goes too,
    // because ReplaceDirMacro puts it back when no separator follows the macro. An empty FSysDir
    // must be kept out, as replacing an empty text would insert the macro between all characters.
    if (C.EncodeSysDir && !FSysDir.isEmpty()) {
        if (Value.contains(FSysDir + u'/', Qt::CaseInsensitive))
            ReplaceAllNoCase(Value, FSysDir + u'/', QStringLiteral("%SYSDIR%"));
        else
            ReplaceAllNoCase(Value, FSysDir, QStringLiteral("%SYSDIR%"));
    }
    if (C.Registry) {
        const TRegistryRoot Root = RootKey(C.FileName);
        const String Path = NormalizeRegistryKeyPath(C.Section);
        TRegistryStore Store;
        TIniFile Ini(Store.WritableRootFile(Root));
        // The branches form a ranking: rename, delete section, delete key, conditional write,
        // plain write. Only the first that applies is carried out, and file conditions are not
        // looked at for registry commands.
        if (C.Has(iRenameKey)) {
            // Here C.Value is the new name, not data, so the form without the folder macro is
            // used. An existing value of that name is not overwritten.
            if (!Path.isEmpty() && !C.Value.isEmpty() && Store.ReadValue(Root, Path, C.Key) &&
                !Store.ReadValue(Root, Path, C.Value)) {
                const String Old = Ini.ReadString(Path, ValueName(C.Key), String());
                Ini.DeleteKey(Path, ValueName(C.Key));
                Ini.WriteString(Path, C.Value, Old);
            }
        } else if (C.Has(iDeleteSection)) {
            if (!Path.isEmpty())
                Ini.EraseSection(Path);
        } else if (C.Has(iDeleteKey)) {
            if (!Path.isEmpty())
                Ini.DeleteKey(Path, ValueName(C.Key));
        } else if (C.Has(iKeyExists)) {
            if (Store.ReadValue(Root, Path, C.Key))
                Ini.WriteString(Path, ValueName(C.Key), Value);
        } else if (C.Has(iKeyNotExists)) {
            if (!Store.ReadValue(Root, Path, C.Key))
                Ini.WriteString(Path, ValueName(C.Key), Value);
        } else {
            Ini.WriteString(Path, ValueName(C.Key), Value);
        }
        return;
    }
    const bool FileThere = QFileInfo(C.FileName).isFile();
    if (C.Has(iRenameKey)) {
        if (!FileThere)
            return;
        TIniFile Ini(C.FileName);
        TStringList Lines;
        Ini.ReadSectionValues(C.Section, &Lines);
        // With the entries A, B, C and B renamed to X, B and C are deleted and X and C written,
        // which keeps the order A, X, C. Lines holds the old values, so it must be read before the
        // deletions.
        const int At = Lines.IndexOfName(C.Key);
        if (At < 0)
            return;
        // The entries from the key to the end are written again, the key renamed in place.
        for (int I = At; I < Lines.Count(); ++I)
            Ini.DeleteKey(C.Section, Lines.Names(I));
        for (int I = At; I < Lines.Count(); ++I)
            Ini.WriteString(C.Section, I == At ? C.Value : Lines.Names(I), Lines.ValueFromIndex(I));
        return;
    }
    if (C.Has(iDeleteSection)) {
        TIniFile(C.FileName).EraseSection(C.Section);
        return;
    }
    if (C.Has(iDeleteKey)) {
        TIniFile(C.FileName).DeleteKey(C.Section, C.Key);
        return;
    }
    // A key cannot exist without its file, so iKeyExists also needs the file. iKeyNotExists passes
    // when the file is missing.
    if (((C.Has(iFileExists) || C.Has(iKeyExists)) && !FileThere) ||
        (C.Has(iFileNotExists) && FileThere))
        return;
    TIniFile Ini(C.FileName);
    // Passed as the default, this text tells a missing entry from one that is present but empty,
    // which an empty default could not do.
    const String Missing = QStringLiteral("$$$$$$");
    if (C.Has(iKeyExists) && Ini.ReadString(C.Section, C.Key, Missing) == Missing)
        return;
    if (C.Has(iKeyNotExists) && Ini.ReadString(C.Section, C.Key, Missing) != Missing)
        return;
    Ini.WriteString(C.Section, C.Key, Value);
}

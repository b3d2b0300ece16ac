// KvnAppIn.so: the tool-application interface library. The program hands it the objects a tool
// definition (".pai") asks for; it keeps them, and the tool's change records, in files of a
// private folder, starts nothing itself and names the programs the program is to start.
//
// A definition is a text of "Key=Value" lines: Program, Parameters ("%EXCHANGE%" stands for the
// folder; without the key the folder alone), RequestProgram, Export, Scope, Import (numbers),
// Fields (the import request's field offsets to set, comma-separated) and DBFields (component
// database fields per symbol, comma-separated). The template the definition call writes for a
// missing file lists the database's field names it was given (ordinal 17) as AvailableDBFields.
//
// The folder "kvnappin-<process id>" lies in the user's runtime folder (else TMPDIR or /tmp),
// mode 0700 and owned by the user, or nothing runs. The version call starts a run, empties it
// and removes the user's folders of ended processes. Exported records of kind K go to "K.rec",
// database values to "K.db" (one per line); the tool writes its changes to "changes-K.rec"
// (project title and pages both as K 1024) and may leave "request.flags" (a request program's
// new export flags) and "import.flags.out" (its own import flags). The programs started next
// find the folder in the environment variable KVNAPPIN_EXCHANGE. "calls.log" lists the export
// frames for whoever checks the order.

#include "libraries/appinterface/AppInterfaceAbi.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace appin;

namespace {

const std::string FolderPrefix = "kvnappin-";

std::string BaseFolder()
{
    const char* Base = std::getenv("XDG_RUNTIME_DIR");
    if (!Base || !*Base)
        Base = std::getenv("TMPDIR");
    if (!Base || !*Base)
        Base = "/tmp";
    return Base;
}

std::string Folder()
{
    return BaseFolder() + '/' + FolderPrefix + std::to_string(getpid());
}

// A folder outlives its process (the library is unloaded before each tool starts, so it cannot
// clean up behind itself); the next run removes the user's own folders of processes that ended.
void RemoveFoldersOfEndedProcesses()
{
    std::error_code Error;
    for (const auto& Entry : std::filesystem::directory_iterator(BaseFolder(), Error)) {
        const std::string Name = Entry.path().filename().string();
        if (Name.rfind(FolderPrefix, 0) != 0)
            continue;
        const std::string Digits = Name.substr(FolderPrefix.size());
        if (Digits.empty() || Digits.size() > 9 ||
            Digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t Pid = static_cast<pid_t>(std::stol(Digits));
        struct stat Info {};
        if (Pid == getpid() || lstat(Entry.path().c_str(), &Info) != 0 || !S_ISDIR(Info.st_mode) ||
            Info.st_uid != getuid())
            continue;
        if (kill(Pid, 0) == 0 || errno != ESRCH)
            continue;
        std::filesystem::remove_all(Entry.path(), Error);
    }
}

// The folder, made when missing; empty when it cannot be trusted.
std::string SafeFolder()
{
    const std::string Path = Folder();
    if (mkdir(Path.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat Info {};
    if (lstat(Path.c_str(), &Info) != 0 || !S_ISDIR(Info.st_mode) || Info.st_uid != getuid() ||
        (Info.st_mode & 077) != 0)
        return {};
    return Path;
}

// Checked once while the library is loaded: the folder is the user's own, mode 0700, so nobody
// else can swap it later.
std::string RunFolder;

std::string File(const std::string& AName)
{
    if (RunFolder.empty())
        RunFolder = SafeFolder();
    return (RunFolder.empty() ? SafeFolder() : RunFolder) + '/' + AName;
}

bool Exists(const std::string& APath)
{
    struct stat Info {};
    return stat(APath.c_str(), &Info) == 0;
}

void WriteText(const std::string& APath, const std::string& AText)
{
    std::ofstream(APath, std::ios::trunc) << AText;
}

std::string ReadText(const std::string& APath)
{
    std::ifstream In(APath);
    std::stringstream Text;
    Text << In.rdbuf();
    return Text.str();
}

// The call log and the export files stay open while a kind is exported: a record is a write,
// not an open and a close.
std::ofstream CallLog;
std::map<uint32_t, std::ofstream> ExportFiles;

void Log(const std::string& ALine, bool AFlush = true)
{
    if (!CallLog.is_open())
        CallLog.open(File("calls.log"), std::ios::app);
    CallLog << ALine << '\n';
    if (AFlush)
        CallLog.flush();
}

void CloseExportFiles()
{
    for (auto& [Kind, Out] : ExportFiles)
        Out.close();
    ExportFiles.clear();
}

std::map<std::string, std::string> ReadDefinition(const std::string& APath)
{
    std::map<std::string, std::string> Result;
    std::ifstream In(APath);
    std::string Line;
    while (std::getline(In, Line)) {
        if (!Line.empty() && Line.back() == '\r')
            Line.pop_back();
        const size_t Eq = Line.find('=');
        if (Eq != std::string::npos)
            Result[Line.substr(0, Eq)] = Line.substr(Eq + 1);
    }
    return Result;
}

std::map<std::string, std::string> CurrentDefinition()
{
    return ReadDefinition(ReadText(File("definition")));
}

uint32_t Number(const std::string& AText)
{
    return uint32_t(std::strtoul(AText.c_str(), nullptr, 10));
}

std::vector<std::string> Items(const std::string& AText)
{
    std::vector<std::string> Result;
    std::stringstream In(AText);
    std::string Item;
    while (std::getline(In, Item, ','))
        if (!Item.empty())
            Result.push_back(Item);
    return Result;
}

void PutText(unsigned char* AText, int32_t AMax, const std::string& AValue)
{
    if (!AText || AMax <= 0)
        return;
    const size_t Length = std::min(AValue.size(), size_t(std::min<int32_t>(AMax, ShortStringMax)));
    AText[0] = static_cast<unsigned char>(Length);
    std::memcpy(AText + 1, AValue.data(), Length);
}

std::string TakeText(const unsigned char* AText)
{
    return AText ? std::string(reinterpret_cast<const char*>(AText) + 1, AText[0]) : std::string();
}

uint32_t KindOfOrdinal(int AOrdinal)
{
    switch (AOrdinal) {
    case ord_Symbol:
    case ord_ReadSymbol:
        return kb_Symbols;
    case ord_SymbolDataField:
    case ord_ReadSymbolDataField:
        return kb_SymbolDataFields;
    case ord_Connection:
    case ord_ReadConnection:
        return kb_Connections;
    case ord_Line:
    case ord_ReadLine:
        return kb_Lines;
    case ord_LinePoint:
        return kb_LinePoints;
    case ord_Text:
    case ord_ReadText:
        return kb_Texts;
    case ord_PageDataField:
    case ord_ReadPageDataField:
        return kb_PageDataFields;
    case ord_Arc:
        return kb_Arcs;
    case ord_LibTypeText:
    case ord_ReadLibTypeText:
        return kb_LibTypeTexts;
    case ord_LibTypeDataField:
    case ord_ReadLibTypeDataField:
        return kb_LibTypeDataFields;
    case ord_ProjectTitle:
        return kb_ProjectTitle;
    case ord_Page:
    case ord_ReadPage:
        return kb_Pages;
    case ord_AskData:
    case ord_ReadAskData:
        return kb_AskData;
    case ord_LibType:
        return kb_LibTypes;
    case ord_RefDesignation:
    case ord_ReadRefDesignation:
        return kb_RefDesignations;
    default:
        return 0;
    }
}

uint8_t WriteRecord(int AOrdinal, const void* ARecord)
{
    const uint32_t Kind = KindOfOrdinal(AOrdinal);
    if (!ARecord || !Kind)
        return 0;
    std::ofstream& Out = ExportFiles[Kind];
    if (!Out.is_open())
        Out.open(File(std::to_string(Kind) + ".rec"), std::ios::binary | std::ios::app);
    Out.write(static_cast<const char*>(ARecord), std::streamsize(RecordSize(Kind)));
    return Out.good() ? 1 : 0;
}

// The change file being read, one at a time.
std::FILE* ChangeFile = nullptr;

uint8_t ReadRecord(int AOrdinal, void* ARecord, uint8_t* AEnd)
{
    const size_t Size = RecordSize(KindOfOrdinal(AOrdinal));
    if (!ARecord || !AEnd || !Size)
        return 0;
    *AEnd = 0;
    if (!ChangeFile) {
        *AEnd = 1;
        return 1;
    }
    const size_t Read = std::fread(ARecord, 1, Size, ChangeFile);
    if (Read == 0) {
        *AEnd = 1;
        return 1;
    }
    return Read == Size ? 1 : 0; // a cut record is an error, not data
}

// The record procedures share one signature per group; the ordinal picks the kind.
template <int Ordinal> uint8_t RecordProc(const void* ARecord)
{
    return WriteRecord(Ordinal, ARecord);
}

template <int Ordinal> uint8_t ReadProc(void* ARecord, uint8_t* AEnd)
{
    return ReadRecord(Ordinal, ARecord, AEnd);
}

} // namespace

#define KVN_EXPORT extern "C" __attribute__((visibility("default")))

KVN_EXPORT uint16_t KvnAppIn100()
{
    // A run starts here: what the last one left goes.
    CloseExportFiles();
    CallLog.close();
    const std::string Path = SafeFolder();
    if (Path.empty())
        return 0;
    RemoveFoldersOfEndedProcesses();
    for (const char* Name :
         {"calls.log", "definition", "request.flags", "request.pending", "request.done",
          "request.ran", "import.flags", "import.flags.out", "dbfields"})
        std::remove((Path + '/' + Name).c_str());
    for (uint32_t Kind = 1; Kind <= kb_RefDesignations; Kind <<= 1)
        for (const std::string& Name : {std::to_string(Kind) + ".rec", std::to_string(Kind) + ".db",
                                        "changes-" + std::to_string(Kind) + ".rec"})
            std::remove((Path + '/' + Name).c_str());
    return InterfaceVersion;
}

KVN_EXPORT uint8_t KvnAppIn1(void*, unsigned char* ADefinition, int32_t AMax, uint8_t* AChanged,
                             uint8_t* ARunAgain)
{
    // No dialog of its own: a missing definition gets a template to edit.
    if (AChanged)
        *AChanged = 0;
    if (ARunAgain)
        *ARunAgain = 0;
    const std::string Name = TakeText(ADefinition);
    if (Name.empty() || AMax <= 0)
        return 0;
    std::string Fields;
    std::stringstream Names(ReadText(File("dbfields")));
    for (std::string Field; std::getline(Names, Field);)
        Fields += (Fields.empty() ? "" : ",") + Field;
    std::remove(File("dbfields").c_str());
    if (!Exists(Name))
        WriteText(Name, "Program=\nParameters=%EXCHANGE%\nExport=2049\nScope=0\nImport=0\n"
                        "AvailableDBFields=" +
                            Fields + "\n");
    return 1;
}

KVN_EXPORT uint8_t KvnAppIn17(int32_t, const unsigned char* AName)
{
    // The database's field names, offered in the next template.
    const std::string Name = TakeText(AName);
    if (Name.empty() || Name.find_first_of(",\r\n") != std::string::npos)
        return 1;
    std::ofstream(File("dbfields"), std::ios::app) << Name << '\n';
    return 1;
}

KVN_EXPORT uint8_t KvnAppIn2(uint32_t* AExportFlags, uint8_t* ADatabaseRequest, uint16_t* AScope,
                             uint8_t* AImportRequest, const unsigned char* ADefinition)
{
    if (!AExportFlags || !ADatabaseRequest || !AScope || !AImportRequest || SafeFolder().empty())
        return 0;
    const std::string Name = TakeText(ADefinition);
    auto Definition = ReadDefinition(Name);
    if (Definition.empty())
        return 0;
    WriteText(File("definition"), Name);
    uint32_t Flags = Number(Definition["Export"]);
    if (Exists(File("request.flags")))
        Flags = Number(ReadText(File("request.flags")));
    else if (Exists(File("request.ran")))
        Flags &= ~uint32_t(kb_RequestProgram); // the request program asked for nothing more
    if ((Flags & kb_RequestProgram) && !Exists(File("request.done")))
        WriteText(File("request.pending"), "");
    *AExportFlags = Flags;
    *AScope = uint16_t(Number(Definition["Scope"]));
    const uint16_t Fields = uint16_t(Items(Definition["DBFields"]).size());
    std::memset(ADatabaseRequest, 0, DatabaseRequestSize);
    std::memcpy(ADatabaseRequest, &Fields, sizeof Fields);
    std::memset(AImportRequest, 0, ImportRequestSize);
    const uint32_t Import = Number(Definition["Import"]);
    std::memcpy(AImportRequest, &Import, sizeof Import);
    for (const std::string& Field : Items(Definition["Fields"])) {
        const uint32_t Offset = Number(Field);
        if (Offset >= 4 && Offset < ImportRequestSize)
            AImportRequest[Offset] = 1;
    }
    return 1;
}

KVN_EXPORT void KvnAppIn35(unsigned char* AText, int32_t AMax)
{
    auto Definition = CurrentDefinition();
    // The programs the program starts next learn the folder from their environment.
    setenv("KVNAPPIN_EXCHANGE", SafeFolder().c_str(), 1);
    if (Exists(File("request.pending"))) {
        std::remove(File("request.pending").c_str());
        WriteText(File("request.done"), "");
        WriteText(File("request.ran"), "");
        std::remove(File("request.flags").c_str());
        PutText(AText, AMax, Definition["RequestProgram"]);
        return;
    }
    PutText(AText, AMax, Definition["Program"]);
}

KVN_EXPORT void KvnAppIn36(unsigned char* AText, int32_t AMax)
{
    auto Definition = CurrentDefinition();
    const std::string Path = SafeFolder();
    std::string Params = Definition.count("Parameters") ? Definition["Parameters"] : "%EXCHANGE%";
    for (size_t At; (At = Params.find("%EXCHANGE%")) != std::string::npos;)
        Params.replace(At, 10, Path);
    PutText(AText, AMax, Params);
}

KVN_EXPORT uint8_t KvnAppIn38(uint32_t AImportFlags)
{
    std::remove(File("request.done").c_str());
    std::remove(File("import.flags.out").c_str());
    WriteText(File("import.flags"), std::to_string(AImportFlags));
    return 1;
}

KVN_EXPORT void KvnAppIn39(uint32_t* AImportFlags)
{
    if (AImportFlags && Exists(File("import.flags.out")))
        *AImportFlags = Number(ReadText(File("import.flags.out")));
}

KVN_EXPORT uint8_t KvnAppIn3(uint32_t AKind)
{
    CloseExportFiles();
    Log("begin " + std::to_string(AKind));
    std::remove(File(std::to_string(AKind) + ".rec").c_str());
    std::remove(File(std::to_string(AKind) + ".db").c_str());
    if (AKind == kb_ProjectTitle)
        std::remove(File(std::to_string(kb_Pages) + ".rec").c_str());
    return 1;
}

KVN_EXPORT uint8_t KvnAppIn4(uint32_t AKind)
{
    CloseExportFiles();
    Log("end " + std::to_string(AKind));
    return 1;
}

KVN_EXPORT uint8_t KvnAppIn19(uint32_t AKind)
{
    Log("written " + std::to_string(AKind), false);
    return 1;
}

KVN_EXPORT uint8_t KvnAppIn5(const void* R)
{
    return RecordProc<ord_Symbol>(R);
}
KVN_EXPORT uint8_t KvnAppIn6(const void* R)
{
    return RecordProc<ord_SymbolDataField>(R);
}
KVN_EXPORT uint8_t KvnAppIn7(const void* R)
{
    return RecordProc<ord_Connection>(R);
}
KVN_EXPORT uint8_t KvnAppIn8(const void* R)
{
    return RecordProc<ord_Line>(R);
}
KVN_EXPORT uint8_t KvnAppIn9(const void* R)
{
    return RecordProc<ord_LinePoint>(R);
}
KVN_EXPORT uint8_t KvnAppIn10(const void* R)
{
    return RecordProc<ord_Text>(R);
}
KVN_EXPORT uint8_t KvnAppIn11(const void* R)
{
    return RecordProc<ord_PageDataField>(R);
}
KVN_EXPORT uint8_t KvnAppIn12(const void* R)
{
    return RecordProc<ord_Arc>(R);
}
KVN_EXPORT uint8_t KvnAppIn13(const void* R)
{
    return RecordProc<ord_LibTypeText>(R);
}
KVN_EXPORT uint8_t KvnAppIn14(const void* R)
{
    return RecordProc<ord_LibTypeDataField>(R);
}
KVN_EXPORT uint8_t KvnAppIn15(const void* R)
{
    return RecordProc<ord_ProjectTitle>(R);
}
KVN_EXPORT uint8_t KvnAppIn16(const void* R)
{
    return RecordProc<ord_Page>(R);
}
KVN_EXPORT uint8_t KvnAppIn40(const void* R)
{
    return RecordProc<ord_AskData>(R);
}
KVN_EXPORT uint8_t KvnAppIn42(const void* R)
{
    return RecordProc<ord_LibType>(R);
}
KVN_EXPORT uint8_t KvnAppIn44(const void* R)
{
    return RecordProc<ord_RefDesignation>(R);
}

KVN_EXPORT uint8_t KvnAppIn34(int32_t, uint16_t AIndex, unsigned char* AName, int32_t AMax)
{
    const auto Fields = Items(CurrentDefinition()["DBFields"]);
    if (AIndex < 1 || AIndex > Fields.size())
        return 0;
    PutText(AName, AMax, Fields[AIndex - 1]);
    return 1;
}

KVN_EXPORT uint8_t KvnAppIn18(int32_t, const unsigned char* AValue)
{
    std::ofstream(File(std::to_string(kb_Symbols) + ".db"), std::ios::app)
        << TakeText(AValue) << '\n';
    return 1;
}

KVN_EXPORT uint8_t KvnAppIn20(uint32_t AKind)
{
    if (ChangeFile)
        std::fclose(ChangeFile);
    ChangeFile = std::fopen(File("changes-" + std::to_string(AKind) + ".rec").c_str(), "rb");
    return 1;
}

KVN_EXPORT uint8_t KvnAppIn21(uint32_t AKind)
{
    if (ChangeFile)
        std::fclose(ChangeFile);
    ChangeFile = nullptr;
    // Read once: the next round must not apply them again.
    std::remove(File("changes-" + std::to_string(AKind) + ".rec").c_str());
    return 1;
}

KVN_EXPORT uint8_t KvnAppIn22(void* R, uint8_t* E)
{
    return ReadProc<ord_ReadSymbol>(R, E);
}
KVN_EXPORT uint8_t KvnAppIn23(void* R, uint8_t* E)
{
    return ReadProc<ord_ReadSymbolDataField>(R, E);
}
KVN_EXPORT uint8_t KvnAppIn24(void* R, uint8_t* E)
{
    return ReadProc<ord_ReadConnection>(R, E);
}
KVN_EXPORT uint8_t KvnAppIn25(void* R, uint8_t* E)
{
    return ReadProc<ord_ReadLine>(R, E);
}
KVN_EXPORT uint8_t KvnAppIn27(void* R, uint8_t* E)
{
    return ReadProc<ord_ReadText>(R, E);
}
KVN_EXPORT uint8_t KvnAppIn28(void* R, uint8_t* E)
{
    return ReadProc<ord_ReadPageDataField>(R, E);
}
KVN_EXPORT uint8_t KvnAppIn30(void* R, uint8_t* E)
{
    return ReadProc<ord_ReadLibTypeText>(R, E);
}
KVN_EXPORT uint8_t KvnAppIn31(void* R, uint8_t* E)
{
    return ReadProc<ord_ReadLibTypeDataField>(R, E);
}
KVN_EXPORT uint8_t KvnAppIn33(void* R, uint8_t* E)
{
    return ReadProc<ord_ReadPage>(R, E);
}
KVN_EXPORT uint8_t KvnAppIn41(void* R, uint8_t* E)
{
    return ReadProc<ord_ReadAskData>(R, E);
}
KVN_EXPORT uint8_t KvnAppIn43(void* R, uint8_t* E)
{
    return ReadProc<ord_ReadRefDesignation>(R, E);
}

#pragma once
// The workstation set-up: where the program folder is no place for a user's settings (it cannot
// be written, it lies on a network file system, or the installation is workstation-only), each
// user gets a workstation folder of the program in the user's data folder, filled from the copy
// script "Wstation.ini" of the program folder and found again through its "ws.id". The update
// scripts ("WSUpdate.ini", "*.wsupdate") copy files and edit settings and registry values.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TStringList;

MRL_DECLARE_EXCEPTION(EUnknownRegistryRootKey, Exception)

// What the start-up check asks of the system; each can be replaced (tests).
struct TWorkstationProbe {
    std::function<bool(const String& AFolder)> FolderWritable;
    std::function<bool(const String& AFolder)> OnNetworkFileSystem;
    // The folder the workstation folders live in (the user's data folder of the program).
    std::function<String()> DataFolder;
};
void SetWorkstationProbe(TWorkstationProbe AProbe);

// Run once before any form: adopts or creates the workstation folder when one is needed; false
// ends the start. AArgs: the command line ("/A" keeps the program folder).
bool CheckWorkstationSetup(const QStringList& AArgs);
// Whether the home folder is a workstation folder of this run.
bool InWorkstationFolder();
// "WSUpdate.ini" of the program folder on the home folder; true when it ran.
bool UpdateWorkstation(const String& ASysDir, const String& AHomeDir);
// The one-shot "*.wsupdate" scripts not yet run for the home folder (their copy marks them done).
void ApplyWorkstationUpdates(const String& ASysDir, const String& AHomeDir);
bool RunWorkstationScript(const String& AIniFile, const String& ASysDir, const String& AHomeDir);
bool CopyWorkstationFiles(const String& ASysDir, const String& AHomeDir);
String ReplaceDirMacro(const String& AText, const String& AMacro, const String& ADir);

enum TwsFileCmdOption {
    wsFileExists,
    wsFileNotExists,
    wsCopyAllways
};

struct TwsFileCmd {
    String FileName;
    TwsFileCmdOption Option = wsCopyAllways;
};

class TwsFileCmdList {
public:
    TwsFileCmdList(const String& AHomeDir, const String& ASysDir);
    void AddCmd(const String& ACmd);
    void LoadfromIniFile(const String& AIniFile);
    bool CopyFiles();
    bool CopyFile(const String& ASource, const String& ADest, TwsFileCmdOption AOption);
    const std::vector<TwsFileCmd>& Items() const { return FItems; }

private:
    String FHomeDir, FSysDir;
    std::vector<TwsFileCmd> FItems;
};

enum TiniFileCmdOption {
    iFileExists,
    iFileNotExists,
    iKeyExists,
    iKeyNotExists,
    iallways,
    iDeleteSection,
    iDeleteKey,
    iDefPathVar,
    iDefVar,
    iDefVal,
    iDefExistsval,
    iIF,
    iIFNot,
    iRenameKey
};

struct TwsIniCmd {
    bool Registry = false;
    bool EncodeSysDir = true;
    unsigned Options = 0;
    String FileName, Section, Key, Value, VarName, VarValue;
    bool Has(TiniFileCmdOption AOption) const { return (Options & (1u << AOption)) != 0; }
};

class TwsIniCmdList {
public:
    TwsIniCmdList(const String& AHomeDir, const String& ASysDir);
    ~TwsIniCmdList();
    // Definitions run at once; other commands wait for Execute.
    void AddCmd(const String& ACmd);
    void LoadfromIniFile(const String& AIniFile);
    void Execute();
    TStringList* DefVars() const { return FDefVars.get(); }
    TStringList* DefPaths() const { return FDefPaths.get(); }
    const std::vector<TwsIniCmd>& Items() const { return FItems; }
    // Parses one command as the list would (macros with the variables defined so far).
    TwsIniCmd Parse(const String& ACmd) const;

private:
    void Run(const TwsIniCmd& ACmd);
    void Define(const TwsIniCmd& ACmd);
    String FHomeDir, FSysDir;
    std::unique_ptr<TStringList> FDefVars, FDefPaths;
    std::vector<TwsIniCmd> FItems;
};

#pragma once

// The program's document types on the desktop, per user, after the freedesktop.org rules: one
// shared-mime-info package per type, the program's desktop entries (open, symbol, print, place)
// with its icons, and the default application of each type. Every file written carries the hash
// of the program command in its name, so two installations or settings folders never share one,
// and removal touches nothing but these files and defaults that name them.

#include "platform/rtl/Types.h"

#include <QStringList>

#include <functional>

// The order is fixed: it indexes the extension table and travels as a number.
enum TAssFileType : Byte {
    as_PRO, // project files
    as_SYM, // symbol files
    as_STD, // project templates, registered like projects
    as_PR,  // project backups
    as_SY,  // symbol backups
    as_ST   // template backups
};
constexpr int AssFileTypeCount = 6;

// "PRO", "SYM", "STD", "~PR", "~SY", "~ST".
String AssFileExt(TAssFileType AType);
// "application/x-mrlcad-project", ...-symbol, -template, -project-backup, -symbol-backup,
// -template-backup.
String AssMimeType(TAssFileType AType);
bool IsSymbolFileType(TAssFileType AType);
// Text 1759, 1758 or 4278 without "|": the type's comment on the desktop.
String AssDescription(TAssFileType AType);

// The outside programs the registration runs; an empty name is a program not installed (the
// default is each one found on the search path). Tests and benchmarks replace them.
struct TDesktopTools {
    String XdgMime;
    String UpdateMimeDatabase;
    String UpdateDesktopDatabase;
};
TDesktopTools DefaultDesktopTools();
void SetDesktopTools(const TDesktopTools& ATools);
const TDesktopTools& DesktopTools();

// Whether the settings folder is a per-user workstation folder of this run (the workstation
// set-up of the main window answers); unset reads false.
void SetUserWorkstationFolderQuery(std::function<bool()> AQuery);
bool HasUserWorkstationFolderQuery();

class TFileAssociation {
public:
    // AUseParamStr false: this program with the folders of the start-up; true: the program file
    // and the settings folder given as the first two arguments of this process.
    explicit TFileAssociation(bool AUseParamStr);
    // A given program file and settings folder, compared as the second form does.
    TFileAssociation(const String& AExeFileName, const String& AHomeDirectory);

    // `"<program>"`, followed by ` "/N:<settings folder>"` for a settings folder named apart
    // from the program's.
    String GetProgCommand() const;
    // 0 the type opens with this program command; 1 no default application (or our type is not
    // defined); 2 the default is another program's; 3 the default is this program's with another
    // command (another installation or settings folder).
    int CheckFileAssociation(TAssFileType AType) const;
    // Deletes this command's files of the type; the default is reset only where it names one of
    // them. 0 the default was ours, 1 it was not, -1 a file could not be written or deleted.
    int RemoveFileAssociation(TAssFileType AType);
    // Define the type, list it in the desktop entries and make this program its default. The
    // topic has no counterpart here (the verbs are always command lines). False when a file
    // could not be written.
    bool MakePROFileAssociation(const String& ATopic, TAssFileType AType);
    bool MakeSYMFileAssociation(const String& ATopic, TAssFileType AType);
    // The shell extensions have no counterpart: these do nothing.
    void MakeInfoTipRegistration(TAssFileType AType) {}
    void RemoveInfoTipRegistration(TAssFileType AType) {}
    void MakePropSheetRegistration(TAssFileType AType) {}
    void RemovePropSheetRegistration(TAssFileType AType) {}

    // "mrlcad-<h>": the start of every file name of this program command.
    String FileStem() const { return FStem; }
    // The desktop id of the entry that opens (project types) or edits (symbol types) the type.
    String OpenEntryId(TAssFileType AType) const;
    String MimePackageFile(TAssFileType AType) const;
    const String& HomeDirectory() const { return FHomeDirectory; }
    const String& SystemDirectory() const { return FSystemDirectory; }
    const String& ExeFileName() const { return FExeFileName; }
    bool IsWorkStation() const { return FIsWorkStation; }

private:
    void Setup(const String& AExeFileName, const String& AHomeDirectory, bool AFromParams);
    bool MakeAssociation(TAssFileType AType);
    bool WriteDesktopEntries();
    bool Registered(TAssFileType AType) const;
    void UpdateCaches() const;

    String FHomeDirectory;
    String FSystemDirectory;
    String FExeFileName;
    bool FIsWorkStation = false;
    String FStem;
};

// The unit routines of the callers: registration switches, automation server, the dialog.
bool RegisterProjectFileType(const String& ATopic, TAssFileType AType, bool AWithShellExtensions,
                             bool AUseParamStr);
bool RegisterSymbolFileType(const String& ATopic, TAssFileType AType, bool AUseParamStr);
// 0 removed, 1 not this program's, -1 failure.
int UnregisterFileType(TAssFileType AType, bool AWithShellExtensions, bool AUseParamStr);
// Projects and symbols where no program opens them yet; other programs' and installations'
// types are never taken over.
void RegisterShellIntegration(bool AUseParamStr);
// Every type that opens with this program command.
void UnregisterShellIntegration(bool AUseParamStr);

// The default lines of a mimeapps.list text: AMimeType set to AId (AId empty: only the ids for
// which ADrop answers true are taken out of its default and added lines, a line left empty is
// dropped). Every other line is kept as it stands.
String RewriteMimeAppsList(const String& AText, const String& AMimeType, const String& AId,
                           const std::function<bool(const String& AId)>& ADrop = {});
// The Exec value of a desktop entry for the items (an item with a reserved character quoted
// after the entry rules, "%" doubled) followed by the field codes as they stand.
String DesktopExecValue(const QStringList& AItems, const String& AFieldCodes);

// One source for the desktop files of both forms: the installed one (data/desktop, which
// cmake/Install.cmake installs: the program by its bare name, the installed icon names, every
// type) and a user's registration above (the program command, icons named by its stem, the
// types registered).
struct TDesktopFile {
    String Name; // the file name: a desktop id or the MIME package's
    String Text; // empty: the entry has no types and is not wanted
};
struct TDesktopEntryForm {
    String Stem;           // the start of the desktop ids and the icon names
    QStringList Program;   // the program and its settings switch
    String Title;          // the entries' names
    String ProgramCommand; // X-Mrlcad-Program; empty: the installed entries carry none
};
// A shared-mime-info package of the types (comment, icon AIconStem + "-" + the kind's, first
// line and glob), with ACommandFiles also the command files' type.
String MimePackageText(const QList<TAssFileType>& ATypes, const String& AIconStem,
                       bool ACommandFiles);
// The open, symbol, print and place entries of the types.
QList<TDesktopFile> DesktopEntryTexts(const TDesktopEntryForm& AForm,
                                      const QList<TAssFileType>& ATypes);
// The installed form: org.mrlcad.Mrlcad.desktop, org.mrlcad.Mrlcad-symbol.desktop and the
// package org.mrlcad.Mrlcad.xml.
QList<TDesktopFile> InstalledDesktopFiles();
// Whether the entry file is an installed entry of the installation whose program folder is
// ASystemDirectory (<prefix>/lib/mrlcad/ and <prefix>/share/applications/).
bool IsInstalledEntryOf(const String& AEntryFile, const String& ASystemDirectory);

#pragma once
// The tool utilities plug-ins and tool programs share: the message dialog that logs in batch
// mode, the batch log, command-line switches, folder macros, paths, INI string lists (long values
// split over numbered keys) and running a program.

// JoinPath, GetShortPath, ShowPlainMessage and NaturalGreater are the foundation's.
#include "foundation/FileNames.h"
#include "foundation/LogMessages.h"
#include "foundation/TextUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

#include <QMessageBox>
#include <QStringList>

#include <functional>

class TCustomIniFile;
class TStrings;
class TStringList;
class QWidget;

// A failure the tool programs show their user as a warning (message only).
MRL_DECLARE_EXCEPTION(ETools, Exception)

// The command line the tools read (without the program); by default the running program's. A
// plug-in runs in the host's process, so this is the host's.
QStringList ToolArguments();
// Replaces it (tests, tool programs that parse their own): the globals and the log begin anew.
void SetToolArguments(const QStringList& arguments);
// True when the code runs inside a plug-in library (the plug-in object sets it).
bool ToolRunsInLibrary();
void SetToolRunsInLibrary(bool value);

// True when an argument, upper-cased, is "/" or "-" and the name (a leading "-" or "/" of the
// name ignored).
bool IsCmdSwitch(const String& name);
// The value of the first argument that is "/" or "-", the name (compared without case, a
// leading "-" or "/" of it ignored) and the value: as typed, at most 1000 characters, one
// leading ":" dropped. Arguments are trimmed; empty when none matches.
String GetCmdSwitchValue(const String& name);

enum class TToolDialogType {
    Warning,
    Error,
    Information,
    Confirmation,
    Custom
};
// The modal result; in batch mode nothing is shown, one log line is written and the answer is
// Cancel.
QMessageBox::StandardButton ToolMessageDlg(const String& message, const String& caption,
                                           TToolDialogType type, int helpContext,
                                           QMessageBox::StandardButton defaultButton,
                                           QMessageBox::StandardButtons buttons);
// ToolMessageDlg with the default button OK, else Yes, else Retry of the set.
QMessageBox::StandardButton ToolMessageBox(const String& message, const String& caption,
                                           TToolDialogType type, int helpContext,
                                           QMessageBox::StandardButtons buttons);
// A plain box with the text, no title and an OK button; in batch mode the text is logged.
void ToolErrorBox(const String& text);

// The batch log: the program's state folder ($XDG_STATE_HOME/mrlcad/) + the program's file name
// + ".log". StartLog keeps an existing log as "~log" when it can, else appends to it.
String LogFileName();
void StartLog();
bool LogStarted();
// One line (long time, blank, text) when the log was started.
void WriteLog(const String& text);

// The first "%SYSDIR%", "%SYSDIR8%", "%HOMEDIR%", "%HOMEDIR8%" (any case) each replaced by its
// folder, joined to what follows with exactly one separator; the rest kept as written.
String ExpandDirMacros(const String& path, const String& systemDir, const String& homeDir);
// A path beginning with the system (home) folder, compared without case, gets "%SYSDIR%"
// ("%HOMEDIR%") for each occurrence of that folder as written.
String PackDirMacros(const String& path, const String& systemDir, const String& homeDir);
// The running program's folder, with trailing separator.
String GetProgramDir();
// Where a file dialog for the user's own files starts: the folder given when it exists outside
// the program folder (KvnDefs' system folder: shipped files, seldom writable) and is not the
// settings folder given (the programs' own files, a default nobody chose), else the documents
// folder (the home folder when there is none).
String UserFilesStartFolder(const String& folder, const String& settingsFolder = String());
// The folder of the first argument beginning "/N" (a ":" after it dropped; the current folder
// when empty), else the program folder; kept as given, with trailing separator. Raises
// "GetHomeDir cannot be used in a DLL" inside a plug-in library.
String GetHomeDir();
// True when the file exists and cannot be opened for reading.
bool IsFileInUse(const String& fileName);
// A new, empty, unique file in the temporary folder, named after the running program.
String GetTempFileNameForProgram();

// Runs the program with its arguments (never through a shell) and waits, events running, until
// it ends, the application quits or cancelled() answers true (the program is then stopped).
// False after "Error executing : <program> <arguments>" when it cannot be started (without the
// message when the caller reports the failure itself).
bool ExecuteAndWait(const String& program, const QStringList& arguments, qint64& processId,
                    const std::function<bool()>& cancelled = {}, bool reportFailure = true);
// Shows the lines in the text window, waits until it is closed; the temporary file it was saved
// to is deleted (raises when that fails).
void ShowInNotepad(TStrings* lines);

// The parts of a text before and after its first "|": the whole text before and an empty text
// after when it has none.
String GetBarPart(const String& text, bool after);
// "^" is the line break of the main program's texts.
int CountCarets(const String& text);
int CountChar(QChar c, const String& text);
String RemoveCarets(const String& text);
// The text with "^" line breaks at maxLen characters, broken only after one of
// " #)+,./:;=[\^_" and never inside quotes (a line without a break character stays whole). A
// text that would take exactly two lines is split near its middle instead (SplitTextBalanced).
String SplitTextIntoLines(const String& text, int maxLen);
// Two halves split at the break character nearest the middle, each then wrapped; a text of at
// most maxLen characters comes back trimmed, one without a break character unchanged.
String SplitTextBalanced(const String& text, int maxLen);
// A display form of at most maxLen characters: the leading folders after the drive become
// "\..." (in the path's own separator), and what is still too long ends in "...".
String ShortenPathText(const String& path, int maxLen);
// The file name without its "?" variant: from the first "?" up to the first "." after it, or to
// the end when there is no ".".
String RemoveFileNameVariant(const String& fileName);
void SwapInts(int& a, int& b);
// The running program's version values (FileVersion, ProductVersion, ...); empty for a missing
// one; raises "No version information found" when the program has none.
String GetVersionInfoValue(const String& name);
String GetFileVersionText();
String GetProductVersionText();

// The caption without its first "&".
String RemoveAccelerator(const String& caption);
// Disables the control and every control inside it.
void DisableControls(QWidget* control);

// A new list from the key (or its split form): ";" separates, quotes keep a part whole; the
// default (or an empty list) when the key is missing. The caller owns the list.
TStringList* ReadIniStringList(TCustomIniFile* ini, const String& section, const String& key,
                               const TStrings* defaults = nullptr);
void WriteIniStringList(TCustomIniFile* ini, const String& section, const String& key,
                        const TStrings* list);
// The numbered keys key0, key1, ... joined up to the first missing one; def when none.
String ReadSplitIniString(TCustomIniFile* ini, const String& section, const String& key,
                          const String& def);
// Removes the numbered keys, then writes the value in parts of partLength - 1 characters.
void WriteSplitIniString(TCustomIniFile* ini, const String& section, const String& key,
                         int partLength, const String& value);
// Removes key0, key1, ... up to the first missing one.
void DeleteSplitIniString(TCustomIniFile* ini, const String& section, const String& key);

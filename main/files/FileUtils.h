#pragma once

// Files around a project file that are not its record format: the lock file that tells others
// the project is open, the recovery copy of the auto-save, the backup kept by every save, I/O
// error texts, and the field splitting of data lines.

#include "platform/rtl/Types.h"

#include <QStringList>

#include <array>
#include <functional>

// The lock state of a project file.
enum TFileLockType {
    fl_None = 0,
    fl_Locked = 1,     // someone else's lock file
    fl_NotLocked = 2,  // no lock file, or a blank one
    fl_LockedByMe = 3, // the lock content is our own
    fl_ReadOnly = 4,   // the project file cannot be written
    fl_NoLocking = 5   // locking switched off (set by the open check, never here)
};

// The file exists and is not writable: no write permission in its mode, or none for us.
bool IsReadOnlyFile(const String& AFileName);

// Why an existing file cannot be opened for reading ("permission denied"), in the program's
// language; empty when it can, or when there is no such file (its own message says so).
String FileReadRefusal(const String& AFileName);

// Who holds a lock: the three lines of a lock file.
struct TLockIdentity {
    String ComputerName; // at most 16 characters
    String NetworkUser;  // the user the folder is reached as on a network share; empty locally
    String UserName;     // the login name
};
// The identity of the running program for a lock file's folder. The default asks the system;
// a replacement (tests, or a second identity in one process) is used until reset with {}.
using TLockIdentityProvider = std::function<TLockIdentity(const String& AFolder)>;
void SetLockIdentityProvider(TLockIdentityProvider AProvider);
TLockIdentity OwnLockIdentity(const String& AFolder);

// "~$" and the project's file name, in the project's folder.
String GetProjectLockFileName(const String& AProjectFile);
// Creates the lock file whole and exclusively: a lock that someone else's content holds is
// never overwritten (false); our own or an emptied one is replaced. True when the lock is ours.
bool CreateProjectLockFile(const String& AProjectFile);
// True when no lock file is left, or it could be emptied.
bool RemoveProjectLockFile(const String& AProjectFile);
TFileLockType GetProjectLockState(const String& AProjectFile);
// Who holds the lock and since when (the project file's time), for a message; empty when the
// lock file cannot be read.
String GetProjectLockInfo(const String& AProjectFile);
// The three lines joined; empty on any read error.
String ReadLockFileContent(const String& AProjectFile);

// The recovery copy of a project in the recovery folder (RecoveryFolder): its name without
// extensions, a short hash of the full path (projects of one name in two folders, or a project and
// a standard of one name, keep apart), ".$ST" for standards and ".$PR" otherwise. ACopy above 1
// names a further copy of a project of that name and folder ("~<hash>-<copy>"): two unsaved
// projects of one name each keep their own.
String GetRecoveryFileName(const String& AProjectFile, int ACopy = 1);
// The project name a recovery copy's name is made of: without the folder's mark after "~" (and
// the number of a further copy).
String RecoveryCopyProjectName(const String& ACopy);
// The first "*.$PR" of the settings folder, else the first "*.$ST", else empty.
String FindRecoveryFile();
// Every recovery copy, in the order FindRecoveryFile takes them.
QStringList FindRecoveryFiles();
// AKeep off: deletes the recovery file; on: moves it to the trash, or keeps it as a
// ".BKRecoveryFile" copy when the trash refuses it. AName is a project or a recovery file.
bool HandleRecoveryFile(const String& AName, bool AKeep);
bool RenameRecoveryFile(const String& AOldProject, const String& ANewProject);
// Moves the recovery copy ACopy to the name ATarget (replacing a file there); false when there
// is no copy or it could not be moved.
bool MoveRecoveryFile(const String& ACopy, const String& ATarget);
// Into the desktop's trash; true on success.
bool MoveFileToRecycleBin(const String& AFileName);

// ".~" and the second and third characters of the extension (.PRO gives .~PR).
String GetBackupFileName(const String& AFileName);
// Where the backup waits during a save: the name with ".~~~".
String GetPendingBackupFileName(const String& AFileName);
// The steps of a save around the writer's atomic write. Before (with backups): the previous
// file is linked (or copied) to the pending backup; false when that failed. After a success the
// pending backup replaces the backup; after a failure it is dropped. The file itself is never
// moved away, so a failed save leaves file and backup as they were.
bool BackupOnSave(const String& AFileName, bool AWithBackup, bool ABefore, bool ASuccess);

// True for a name without drive letter; a name with one has no drive on this system: shows I/O
// error 152 (or 3 for a first character that is no letter) and answers false.
bool CheckDriveReady(const String& AName);
// The user message of an I/O result or system error code for a file.
String GetIoErrorText(int ACode, const String& AFileName);
// Nothing for 0; else the message (and "&&" and AExtra when given) in the program's message box.
void ShowIoError(int ACode, const String& AFileName, const String& AExtra = String());
// The chosen parts of a system error code (the number, the symbolic name, the English message),
// joined by CR LF; a code not in the table is "Unknown Error-variable", "Errordescribtion not
// found.".
String GetWindowsErrorText(int ACode, bool AWithCode, bool AWithName, bool AWithText);
// How many codes the table knows.
int WindowsErrorTableSize();
// The I/O result of an errno value: ENOENT 2, ENOTDIR 3, EMFILE 4, EACCES 5, ENOSPC 101, ...
int IoResultOfErrno(int AErrno);

// Fields of a data line: the 1-based first and last position of each field and its text.
constexpr int MaxDataLineFields = 25;
struct TDecodeCount {
    int Start = 0;
    int End = 0;
    String Text;
};
struct TDecodeCountArray {
    int Count = 0;
    std::array<TDecodeCount, MaxDataLineFields> Fields;
};
// Splits ALine behind AStartCode (found without case; none when blank) from the first
// AFieldStart on into fields separated by runs of ASeparator. A field in double quotes runs to
// the next double quote; in single quotes two single quotes stand for one and the second is
// removed from ALine. A line ending in separators gives one more, empty field. At most 25.
void SplitDataLine(TDecodeCountArray& AFields, const String& AStartCode, QChar AFieldStart,
                   String& ALine, QChar ASeparator);
// Field AN (1 to 25) of a line; empty when there are fewer.
String GetDataLineField(const String& AStartCode, QChar AFieldStart, QChar ASeparator, int AN,
                        const String& ALine);

// 1 for 0 and for every negative number.
int DecimalDigitCount(int AValue);
// Not blank, only the digits 0-9.
bool IsNumericText(const String& AText);
// A name without folder that does not begin with a separator gets AFolder in front.
String AddDefaultFolder(String& AFileName, const String& AFolder);

#pragma once

// A file held open under an exclusive advisory lock, replaced as a whole: new content is written
// to a temporary file in the same folder, locked before it is renamed over the old one, so the
// lock passes to the new content without a gap and a failed write leaves the old file whole.
// Failures raise EOleSysError with the storage result of the system error.

#include "files/OleResults.h"

#include <QByteArray>

class TLockedFile {
public:
    TLockedFile() = default;
    ~TLockedFile();
    TLockedFile(const TLockedFile&) = delete;
    TLockedFile& operator=(const TLockedFile&) = delete;

    // Opens an existing file read-write and locks it; a file another holder has locked is a
    // share violation.
    void Open(const String& AFileName);
    // Opens or creates the file and locks it; its content is replaced by the first Replace.
    void Create(const String& AFileName);
    // A new file of a unique name in the temporary folder, deleted when closed.
    void CreateTemporary();
    bool IsOpen() const { return FHandle >= 0; }
    const String& FileName() const { return FFileName; }

    // The file's size in bytes; 0 when it cannot be told.
    qint64 Size() const;
    QByteArray ReadAll();
    // Writes the whole content beside the file and renames it over the file.
    void Replace(const QByteArray& AContent);
    void Close();

private:
    void OpenLocked(const String& AFileName, int AFlags);
    [[noreturn]] void Fail(int AErrno, const String& AWhat) const;

    int FHandle = -1;
    String FFileName;
    bool FDeleteOnClose = false;
};

// True when the file cannot be opened for writing, another holder has locked it, or an office
// lock file (".~lock.NAME#") lies beside it.
bool IsFileLocked(const String& AFileName);

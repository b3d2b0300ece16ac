#pragma once

// Windows-compatible INI files. Declarations agreed between the INI layer and its users; the
// implementation lives in IniFiles.cpp.
//
// Rules: section and key names compare without regard to case; the first matching section and
// key win; values are trimmed and one pair of enclosing quotes is removed as the Windows profile
// reader does; integers accept "$" and "0x" hex; keys keep their file order; a file keeps its own
// encoding (UTF-16LE/BE or UTF-8 with BOM, else UTF-8 when valid, else the ANSI code page);
// values are never cut at a fixed length. TIniFile writes through at once: each write re-reads the
// file, changes it and replaces it atomically (temporary file + rename) under a lock file, so
// other processes see the change at once and a crash never leaves half a file.

#include "platform/rtl/TextEncoding.h"
#include "platform/rtl/Types.h"

#include <memory>

class TStrings;

// Ansi, Utf8, Utf8Bom, Utf16LE, Utf16BE: the text files' own encodings.
using TIniEncoding = TTextEncoding;

class TCustomIniFile {
public:
    explicit TCustomIniFile(const String& fileName);
    virtual ~TCustomIniFile();
    TCustomIniFile(const TCustomIniFile&) = delete;
    TCustomIniFile& operator=(const TCustomIniFile&) = delete;

    const String& FileName() const { return FFileName; }

    virtual String ReadString(const String& section, const String& ident, const String& def) = 0;
    virtual void WriteString(const String& section, const String& ident, const String& value) = 0;

    // Default when missing or not a number ("$1F", "0x1F" read as hex).
    virtual Integer ReadInteger(const String& section, const String& ident, Integer def);
    virtual void WriteInteger(const String& section, const String& ident, Integer value);
    virtual Int64 ReadInt64(const String& section, const String& ident, Int64 def);
    virtual void WriteInt64(const String& section, const String& ident, Int64 value);
    // The platform form: "0" is false, any other number true, written "1"/"0".
    virtual bool ReadBool(const String& section, const String& ident, bool def);
    virtual void WriteBool(const String& section, const String& ident, bool value);
    // Invariant decimal point; "," also accepted on reading.
    virtual double ReadFloat(const String& section, const String& ident, double def);
    virtual void WriteFloat(const String& section, const String& ident, double value);

    bool SectionExists(const String& section);
    virtual bool ValueExists(const String& section, const String& ident);

    // Key names of a section, in file order.
    virtual void ReadSection(const String& section, TStrings* strings) = 0;
    // Section names, in file order.
    virtual void ReadSections(TStrings* strings) = 0;
    // "key=value" lines of a section, in file order.
    virtual void ReadSectionValues(const String& section, TStrings* strings) = 0;
    virtual void EraseSection(const String& section) = 0;
    virtual void DeleteKey(const String& section, const String& ident) = 0;
    // Writes pending changes (TMemIniFile); nothing to do for TIniFile.
    virtual void UpdateFile() = 0;

private:
    String FFileName;
};

// How a write replaces a file: both ways are atomic (readers and a crashed process leave the
// old or the new file); Durable also syncs it to disk before answering.
enum class TIniSync {
    Durable,
    AtomicOnly
};

// Writes through to the file at every change; reads see changes by other processes.
class TIniFile : public TCustomIniFile {
public:
    // A file that does not exist yet is created on the first write, in newFileEncoding.
    explicit TIniFile(const String& fileName, TIniEncoding newFileEncoding = TIniEncoding::Utf8);
    ~TIniFile() override;

    String ReadString(const String& section, const String& ident, const String& def) override;
    void WriteString(const String& section, const String& ident, const String& value) override;
    void ReadSection(const String& section, TStrings* strings) override;
    void ReadSections(TStrings* strings) override;
    void ReadSectionValues(const String& section, TStrings* strings) override;
    void EraseSection(const String& section) override;
    void DeleteKey(const String& section, const String& ident) override;
    void UpdateFile() override;
    // Writes the file again as it stands, through the lock and the replacement every change
    // takes: a write test that leaves the settings as they were. A missing file is created
    // empty in newFileEncoding.
    void Rewrite();

    TIniEncoding Encoding();

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

// Reads the whole file once and keeps it in memory; UpdateFile writes it back.
class TMemIniFile : public TCustomIniFile {
public:
    explicit TMemIniFile(const String& fileName, TIniEncoding newFileEncoding = TIniEncoding::Utf8);
    ~TMemIniFile() override;

    String ReadString(const String& section, const String& ident, const String& def) override;
    void WriteString(const String& section, const String& ident, const String& value) override;
    void ReadSection(const String& section, TStrings* strings) override;
    void ReadSections(TStrings* strings) override;
    void ReadSectionValues(const String& section, TStrings* strings) override;
    void EraseSection(const String& section) override;
    void DeleteKey(const String& section, const String& ident) override;
    void UpdateFile() override;

    TIniEncoding Encoding() const;
    // For state that is cheap to lose on a power cut and written often (window places):
    // AtomicOnly skips the syncs that cost milliseconds per write.
    void SetSync(TIniSync sync);

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

// While one is alive (in any thread), TMemIniFile::UpdateFile keeps the new contents in memory
// and each file changed is written once, when the outermost batch ends, through the same lock
// and replacement; a TMemIniFile opened meanwhile reads the kept contents. A crash loses at most
// the batch; what is still kept when the program ends normally is written then.
class TIniWriteBatch {
public:
    TIniWriteBatch();
    // Writes what is kept when it is the outermost; a failure goes to LastError.
    ~TIniWriteBatch();
    TIniWriteBatch(const TIniWriteBatch&) = delete;
    TIniWriteBatch& operator=(const TIniWriteBatch&) = delete;

    // Writes what is kept now; throws EIniFileException naming the first file that failed
    // after trying every file.
    static void Flush();
    // True while the file's new contents wait for a batch's end.
    static bool Holds(const String& fileName);
    // The message of the last failed write at a batch's end; empty after a successful one.
    static String LastError();
};

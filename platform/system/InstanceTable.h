#pragma once
// The table of running main programs in shared memory, which tool programs read to find one: up
// to 15 records of process id, main window (the process id), program path and type-library
// version, in the 4,024-byte layout every reader expects. Each change is a read-modify-write
// under a file lock; the records of processes that no longer run are dropped whenever the table
// is read. Every user of a block holds a shared flock on it while it has it open: a block is
// removed only under an exclusive one, so never while another program still uses it.

#include "platform/rtl/Types.h"

#include <cstdint>
#include <functional>

// One record as it lies in the block (268 bytes, no padding).
#pragma pack(push, 1)
struct TProgramInstance {
    std::uint32_t ProcessID = 0;
    std::uint32_t MainWindowHandle = 0;
    std::uint8_t FilenameLength =
        0; // the path in UTF-8, its last 255 bytes on a character boundary
    char Filename[255] = {};
    std::uint8_t TlbMajorVersion = 0;
    std::uint8_t TlbMinorVersion = 0;
    std::uint16_t Reserved = 0;

    String FileName() const;
    void SetFileName(const String& APath);
};
struct TSharedDataBlock {
    std::int32_t Count;
    TProgramInstance Items[15];
};
#pragma pack(pop)
static_assert(sizeof(TProgramInstance) == 268);
static_assert(sizeof(TSharedDataBlock) == 4024);

// The path as a record stores it: UTF-8, the last 255 bytes, never starting inside a character.
QByteArray ShortenedInstancePath(const String& APath);

// The block of this user on this session bus: "/KorvaneOLESharedDataBlock.<uid>", followed by
// "." and a hash of $DBUS_SESSION_BUS_ADDRESS when that is set. A program on another session's
// bus cannot be reached, so its record must not be found.
String DefaultInstanceBlockName();
// "/KorvaneOLESharedDataBlock.<uid>": every block of this user starts with it.
String InstanceBlockUserPrefix();

class TKvnSharedData {
public:
    // The block of DefaultInstanceBlockName() unless a test names another, and the lock file in
    // ALockFolder ($XDG_RUNTIME_DIR/mrlcad when empty). RegisterInstance sweeps the abandoned
    // blocks named ASweepPrefix or ASweepPrefix.<anything>: by default those of this user with
    // the default block, none with a named one.
    explicit TKvnSharedData(const String& ABlockName = String(),
                            const String& ALockFolder = String(),
                            const String& ASweepPrefix = String());
    // Removes the block when no program has a record in it and nobody else has it open.
    ~TKvnSharedData();
    TKvnSharedData(const TKvnSharedData&) = delete;
    TKvnSharedData& operator=(const TKvnSharedData&) = delete;

    // False with ErrorText() when the block or the lock cannot be opened.
    bool Open();
    const String& ErrorText() const { return FErrorText; }

    // The first record of that path (compared without case); all zeros when none.
    TProgramInstance FindProgram(const String& AFilepath);
    int Count();
    // EListError "Index out of range" outside 0..Count-1.
    TProgramInstance GetItem(int AIndex);
    // Replaces a record of the same path; the sixteenth drops record 0.
    void Add(const TProgramInstance& ARecord);
    void RemoveByFilename(const String& AFilename);
    void RemoveByProcessID(std::uint32_t AProcessID);
    // The record of this process: its id (also as main window), APath, version Major.Minor.
    // First sweeps the blocks of the sweep prefix that are abandoned: not this one, owned by
    // this user, open in no program and every process with a record in them gone.
    void RegisterInstance(const String& APath, int AMajor, int AMinor);
    // Removes every record of this process, and the block with the last record when no other
    // program has it open.
    void UnregisterInstance();
    // Whether a process of that id runs (tests replace it).
    static bool (*ProcessAlive)(std::uint32_t AProcessID);

    // For tests: the raw block.
    const TSharedDataBlock* Block() const { return FBlock; }
    // Unlinks the shared memory object (tests).
    void Unlink();
    // The number of blocks removed (see RegisterInstance).
    int SweepAbandoned();

private:
    class TLock;
    // Under the lock: the block gone when unused; closed here in any case.
    void ReleaseIfUnused();
    void CloseBlock();
    // Drops the records of dead processes (under the lock).
    void DropDead();
    void DeleteRecord(int AIndex);
    bool RemoveWhere(const std::function<bool(const TProgramInstance&)>& AMatch);

    String FBlockName;
    String FLockFolder;
    String FSweepPrefix;
    TSharedDataBlock* FBlock = nullptr;
    // Open while mapped: it carries the shared flock that keeps the block.
    int FBlockFd = -1;
    int FLockFd = -1;
    String FErrorText;
};

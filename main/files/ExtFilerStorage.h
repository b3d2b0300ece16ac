#pragma once

// The second store of embedded objects: a compound file beside the project with one stream per
// object, named by the object's storage name ("IMG3", "OLE0"), and the info stream "KvnInfo"
// (NextObjNo, two reserved 32-bit words and 4 reserved bytes, little-endian).
//
// The file is held open under an exclusive lock while the filer has it; its elements live in
// memory and every commit writes the whole file beside the old one and renames it over, so a
// failed write never damages what was saved before. Every failing storage operation raises
// EExtFiler with the storage message and an IO result (2 not found, 3 path or name, 4 too many
// files, 5 access, 32 locked, 101 disk full, 255 other).

#include "files/ExtFiler.h"
#include "files/OleResults.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>

struct TCompoundElement;
class TLockedFile;

enum class TExtObjType {
    otOleObject,
    otPicture
};

struct TExtFilerObjectInfo {
    qint32 NextObjNo = 0;
    quint32 Reserved1 = 0;
    quint32 Reserved2 = 0;
    String Reserved3; // not stored
};

// What GetObjStat tells of an element.
struct TStatStg {
    String Name;
    Int64 Size = 0;
    bool Storage = false;
};

class EExtFiler : public EOleSysError {
public:
    EExtFiler(const String& AMsg, HRESULT AErrorCode, int AIOResult)
        : EOleSysError(AMsg, AErrorCode), FIOResult(AIOResult)
    {}
    int IOResult() const { return FIOResult; }

private:
    int FIOResult;
};

// The IO result of a failing storage result (255 for results outside the table).
int StorageIOResult(HRESULT AResult);
// Passes results that are no failure; raises EExtFiler for the others.
void OleStorageCheck(HRESULT AResult, const String& AContext = {});

// Makes the object ReadObj2 returns: a picture or an OLE object (or for another type an object
// without a valid picture) at the origin, named AIdent. The object classes register it.
using TExtObjFactory =
    std::function<std::unique_ptr<IExtObjContent>(TExtObjType AType, const String& AIdent)>;
void SetExtObjFactory(TExtObjFactory AFactory);
const TExtObjFactory& ExtObjFactory();
bool HasExtObjFactory();

class TExtFiler {
public:
    // With a name: opens the file when it exists, else creates it.
    explicit TExtFiler(const String& AFilename = {});
    // Closes the file, committing it.
    ~TExtFiler();
    TExtFiler(const TExtFiler&) = delete;
    TExtFiler& operator=(const TExtFiler&) = delete;

    // A new, empty compound file (an empty name: a temporary one, deleted when closed).
    void NewFile(const String& AFilename);
    void OpenFile(const String& AFilename);
    void SaveFile();
    void CloseFile();
    // Continues on a copy of every element under the new name; the old file stays as committed.
    void SaveFileAs(const String& AFilename);
    // The file written anew: every commit does that already, so this is a commit.
    void Defragment();

    // Writes the object's stream, replacing one of the same name; a new name raises NextObjNo.
    // A failure leaves the file and NextObjNo as they were.
    void WriteObj(IExtObjContent& AExtObj, bool AOverwrite);
    // Loads the object from its stream.
    void ReadObj(IExtObjContent& AExtObj);
    // A new object of that type loaded from the stream AIdent; the caller owns it. Without a valid
    // picture the user is told which stream of which file failed.
    std::unique_ptr<IExtObjContent> ReadObj2(const String& AIdent, TExtObjType AObjType);
    void RemoveObj(const String& AIdent);
    // Every element but the info stream; nothing without a file.
    std::optional<QStringList> GetObjectsNames() const;
    void GetObjStat(const String& AIdent, TStatStg& AStat) const;
    bool ExistsObj(const String& AIdent) const;
    void IncNextObjNo();

    // Writes every object with an embedded picture or OLE object under new numbers, committing
    // once. False when one failed, the first failure's IO result in LastIOError; the list ends
    // there unless AContinueAfterFailure.
    bool SaveObjectsToFile(std::span<IExtObjContent* const> AExtObjs,
                           bool AContinueAfterFailure = false);
    // Reads every such object in turn, numbered by the read count. An object that fails is left
    // without content and invalid, its IO result in LastIOError, and the others still load;
    // false when any failed.
    bool LoadObjectsFromFile(std::span<IExtObjContent* const> AExtObjs);

    const String& Filename() const { return FFilename; }
    qint32 NextObjNo() const { return FInfo.NextObjNo; }
    int LastIOError() const { return FLastIOError; }
    bool HasStorage() const;

private:
    const TCompoundElement& Storage(const String& AOperation) const;
    TCompoundElement& Storage(const String& AOperation);
    void WriteInfo();
    void ReadInfo();
    void Commit();
    String FileText() const;
    EExtFiler StreamNotFound(const String& AName) const;

    std::unique_ptr<TCompoundElement> FStorage;
    std::unique_ptr<TLockedFile> FFile;
    String FFilename;
    TExtFilerObjectInfo FInfo;
    qint32 FLastReadObjNo = 0;
    int FLastIOError = 0;
    // Set while a list is written: one commit at its end.
    bool FBatch = false;
    // Changed since the last commit.
    bool FDirty = false;
};

/*
 * Keeps embedded objects as streams of a compound file that is worked on as a tree in memory while
 * the file itself stays open. Creating or opening a file fills the tree; changes to it set FDirty,
 * and Commit then writes the whole tree out in one replacement. An info stream beside the objects
 * carries the number the next new object gets. List saving numbers objects from there and holds
 * back commits until its end, while list loading counts up from its own position. Storage failures
 * are raised as EExtFiler with both an HRESULT and a small I/O code.
 */
#include "files/ExtFilerStorage.h"

#include "files/CompoundFile.h"
#include "files/IoUserInterface.h"
#include "files/KvnFiles.h"
#include "files/LockedFile.h"

#include <QDebug>
#include <QFileInfo>
#include <QtEndian>

#include <limits>

namespace {

// Lies among the object streams under a name of its own, so reading and listing objects have to
// leave it out.
const String InfoStreamName = QStringLiteral("KvnInfo");
// Three 32-bit values at offsets 0, 4 and 8; the last four bytes are written as zero. ReadInfo
// asks for the first 12 bytes only.
constexpr int InfoStreamSize = 16;
const String NoStorageText = QStringLiteral("No storage was created/opened");

// A function-local static is built on first use, so a factory can be registered even while other
// static objects are being initialised.
TExtObjFactory& Factory()
{
    static TExtObjFactory factory;
    return factory;
}

// Saving and loading a list both skip by this test, so skipped entries use up no number on either
// side.
bool IsStored(const IExtObjContent* AExtObj)
{
    return AExtObj && (AExtObj->EmbeddedPicture() || AExtObj->OleObject());
}

// Runs a storage step, turning a failing storage result into EExtFiler.
template <typename F> auto Checked(F AStep)
{
    try {
        return AStep();
    } catch (const EOleSysError& e) {
        // An EExtFiler already carries its I/O code and passes unchanged; only other storage
        // errors get one derived from the HRESULT.
        if (dynamic_cast<const EExtFiler*>(&e))
            throw;
        throw EExtFiler(e.Message(), e.ErrorCode(), StorageIOResult(e.ErrorCode()));
    }
}

} // namespace

// Several results share one code, so the HRESULT cannot be recovered from it; EExtFiler therefore
// carries both. The places below that spell out both values keep to the same pairs, for instance
// STG_E_MEDIUMFULL with 101.
int StorageIOResult(HRESULT AResult)
{
    switch (AResult) {
    case STG_E_FILENOTFOUND:
        return 2;
    case STG_E_PATHNOTFOUND:
    case STG_E_INVALIDNAME:
        return 3;
    case STG_E_TOOMANYOPENFILES:
        return 4;
    case STG_E_ACCESSDENIED:
    case STG_E_INVALIDHANDLE:
    case STG_E_DISKISWRITEPROTECTED:
        return 5;
    case STG_E_SHAREVIOLATION:
        return 32;
    case STG_E_MEDIUMFULL:
        return 101;
    default:
        return 255;
    }
}

void OleStorageCheck(HRESULT AResult, const String& AContext)
{
    if (!Failed(AResult))
        return;
    throw EExtFiler(AContext, AResult, StorageIOResult(AResult));
}

// Replaces any earlier factory. An empty function unregisters it, after which HasExtObjFactory is
// false and ReadObj2 raises.
void SetExtObjFactory(TExtObjFactory AFactory)
{
    Factory() = std::move(AFactory);
}

const TExtObjFactory& ExtObjFactory()
{
    return Factory();
}

bool HasExtObjFactory()
{
    return static_cast<bool>(Factory());
}

// An empty name leaves the filer without a storage; operations that need one raise until NewFile
// or OpenFile is called.
TExtFiler::TExtFiler(const String& AFilename)
{
    if (AFilename.isEmpty())
        return;
    if (QFileInfo::exists(AFilename))
        OpenFile(AFilename);
    else
        NewFile(AFilename);
}

// The last changes are committed here, but a destructor must not throw, so a failure is only
// logged. Call CloseFile beforehand to learn of it.
TExtFiler::~TExtFiler()
{
    try {
        CloseFile();
    } catch (const Exception& e) {
        qWarning().noquote() << e.Message();
    }
}

bool TExtFiler::HasStorage() const
{
    return FStorage != nullptr;
}

EExtFiler TExtFiler::StreamNotFound(const String& AName) const
{
    return EExtFiler(QStringLiteral("OLE Storage: File not found: stream \"%1\" of \"%2\"")
                         .arg(AName, FileText()),
                     STG_E_FILENOTFOUND, 2);
}

// The open file's own name comes first, since a temporary file has one while FFilename is empty.
String TExtFiler::FileText() const
{
    return FFile ? FFile->FileName() : FFilename;
}

// The gate for operations that need a storage: it raises instead of returning null, with
// AOperation in front of the message when given.
const TCompoundElement& TExtFiler::Storage(const String& AOperation) const
{
    if (!FStorage)
        throw Exception(AOperation.isEmpty() ? NoStorageText
                                             : AOperation + QStringLiteral(": ") + NoStorageText);
    return *FStorage;
}

TCompoundElement& TExtFiler::Storage(const String& AOperation)
{
    // as_const selects the const overload; without it this function would call itself. Casting
    // const away is allowed because this object is not const.
    return const_cast<TCompoundElement&>(std::as_const(*this).Storage(AOperation));
}

// Changes the tree alone; the file follows with the next Commit. Byte order is fixed to
// little-endian, whatever the machine.
void TExtFiler::WriteInfo()
{
    QByteArray bytes(InfoStreamSize, '\0');
    qToLittleEndian<qint32>(FInfo.NextObjNo, bytes.data());
    qToLittleEndian<quint32>(FInfo.Reserved1, bytes.data() + 4);
    qToLittleEndian<quint32>(FInfo.Reserved2, bytes.data() + 8);
    TCompoundElement info;
    info.Name = InfoStreamName;
    info.Data = bytes;
    Storage({}).Put(std::move(info));
    FDirty = true;
}

void TExtFiler::ReadInfo()
{
    const TCompoundElement* info = Storage({}).Find(InfoStreamName);
    if (!info || info->Storage)
        throw StreamNotFound(InfoStreamName);
    if (info->Damaged || info->Data.size() < 12)
        throw EExtFiler(QStringLiteral("The info stream of \"%1\" is damaged").arg(FileText()),
                        STG_E_DOCFILECORRUPT, 255);
    // Replaced only after the stream has passed its checks, so a missing or damaged one leaves
    // FInfo as it was.
    FInfo = {};
    FInfo.NextObjNo = qFromLittleEndian<qint32>(info->Data.constData());
    FInfo.Reserved1 = qFromLittleEndian<quint32>(info->Data.constData() + 4);
    FInfo.Reserved2 = qFromLittleEndian<quint32>(info->Data.constData() + 8);
    // The number becomes an ObjectID, where -1 stands for "no name"; a negative value could not
    // name a stream properly.
    if (FInfo.NextObjNo < 0)
        throw EExtFiler(QStringLiteral("The next object number %1 in \"%2\" is invalid")
                            .arg(FInfo.NextObjNo)
                            .arg(FileText()),
                        STG_E_DOCFILECORRUPT, 255);
}

// Does nothing without a storage, during a batch or without changes. FDirty is cleared only after
// Replace has succeeded, so a failed commit leaves the changes pending for the next one.
void TExtFiler::Commit()
{
    // A file only read is not written again.
    if (!FStorage || !FFile || FBatch || !FDirty)
        return;
    Checked([&] { FFile->Replace(WriteCompound(*FStorage)); });
    FDirty = false;
}

// The previous file is committed and released first. The new file is prepared in a local, so if
// creating it fails the filer is simply closed.
void TExtFiler::NewFile(const String& AFilename)
{
    CloseFile();
    auto file = std::make_unique<TLockedFile>();
    Checked([&] {
        if (AFilename.isEmpty())
            file->CreateTemporary();
        else
            file->Create(AFilename);
    });
    FFile = std::move(file);
    FStorage = std::make_unique<TCompoundElement>();
    FStorage->Storage = true;
    FInfo = {};
    FLastReadObjNo = 0;
    FFilename = AFilename;
    try {
        // Has to come before the Commit below: it sets FDirty, without which nothing would be
        // written.
        WriteInfo();
        // A new file is a valid compound file at once; an existing one keeps its objects until
        // the first commit brings the new ones, so a failure or crash before then loses nothing
        // (and the save of a whole list writes and syncs the file once).
        if (FFile->Size() == 0)
            Commit();
    } catch (...) {
        FStorage.reset();
        FFile.reset();
        throw;
    }
}

// File and tree are read into locals and taken over only when both are complete.
void TExtFiler::OpenFile(const String& AFilename)
{
    CloseFile();
    auto file = std::make_unique<TLockedFile>();
    auto storage = Checked([&] {
        file->Open(AFilename);
        return std::make_unique<TCompoundElement>(ReadCompound(
            file->ReadAll(), QStringLiteral("\"%1\"").arg(AFilename), MaxUnpackedSize()));
    });
    FFile = std::move(file);
    FStorage = std::move(storage);
    FFilename = AFilename;
    FLastReadObjNo = 0;
    FDirty = false;
    try {
        // A file without a usable info stream is let go again, so the filer never stays open with
        // an unknown next number.
        ReadInfo();
    } catch (...) {
        FStorage.reset();
        FFile.reset();
        throw;
    }
}

// The first call serves only to raise when no storage is open. WriteInfo sets FDirty, so the file
// is written even if no object changed.
void TExtFiler::SaveFile()
{
    Storage({});
    WriteInfo();
    Commit();
}

void TExtFiler::CloseFile()
{
    if (!FStorage)
        return;
    // Released whatever the commit does: what was committed before stays on disk.
    struct TRelease {
        TExtFiler* Filer;
        ~TRelease()
        {
            Filer->FStorage.reset();
            Filer->FFile.reset();
            Filer->FLastReadObjNo = 0;
            Filer->FDirty = false;
        }
    } release{this};
    Commit();
}

// The filer moves to the new file only after that is completely written; if this fails, the old
// file stays in use.
void TExtFiler::SaveFileAs(const String& AFilename)
{
    Storage({});
    // Saving under the current name must not create the file a second time while it is held open.
    if (FFile && QFileInfo(AFilename).absoluteFilePath() ==
                     QFileInfo(FFile->FileName()).absoluteFilePath()) {
        SaveFile();
        return;
    }
    // Pending changes go to the old file first, so it is complete when the filer leaves it.
    Commit();
    WriteInfo();
    auto file = std::make_unique<TLockedFile>();
    Checked([&] {
        file->Create(AFilename);
        file->Replace(WriteCompound(*FStorage));
    });
    FFile = std::move(file);
    FFilename = AFilename;
    FDirty = false;
}

// Rewriting the file from the tree is the whole method: FDirty is forced because Commit would
// otherwise skip an unchanged file. A filer without a file name is left alone.
void TExtFiler::Defragment()
{
    if (FFilename.isEmpty())
        return;
    FDirty = true;
    Commit();
}

// Checked before the increment, as going past the largest 32-bit value would be signed overflow.
// The exception leaves the number unchanged.
void TExtFiler::IncNextObjNo()
{
    if (FInfo.NextObjNo == std::numeric_limits<qint32>::max())
        throw EExtFiler(
            QStringLiteral("The object numbers of \"%1\" are exhausted").arg(FileText()),
            STG_E_MEDIUMFULL, 101);
    ++FInfo.NextObjNo;
}

// Tree and FInfo change together or not at all: on failure the old stream is put back, or the new
// one removed, and the old numbers are restored. Otherwise a later commit would write a change
// that was reported as failed.
void TExtFiler::WriteObj(IExtObjContent& AExtObj, bool AOverwrite)
{
    // Replaces a stream of the same name whatever AOverwrite says.
    TCompoundElement& storage = Storage(QStringLiteral("Cannot write object"));
    const String name = AExtObj.GetNameForStorage();
    if (name.isEmpty())
        throw Exception(QStringLiteral("Cannot write object: Incorrect name"));
    if (!IsValidElementName(name))
        throw EExtFiler(QStringLiteral("OLE Storage: Invalid name: \"%1\"").arg(name),
                        STG_E_INVALIDNAME, 3);
    const TCompoundElement* existing = storage.Find(name);
    // A copy, not the pointer, because Put replaces the element the pointer refers to.
    const std::optional<TCompoundElement> old =
        existing ? std::optional<TCompoundElement>(*existing) : std::nullopt;
    const TExtFilerObjectInfo oldInfo = FInfo;
    try {
        TMemoryStream stream;
        AExtObj.SaveToStream(&stream);
        TCompoundElement element;
        element.Name = name;
        element.Data = QByteArray(static_cast<const char*>(stream.Memory()),
                                  static_cast<qsizetype>(stream.Size()));
        // Only a new name uses up a number; replacing a stream leaves NextObjNo alone.
        if (!old)
            IncNextObjNo();
        storage.Put(std::move(element));
        FDirty = true;
        // Before Commit, so that the stream and the raised number reach the file in one write.
        WriteInfo();
        Commit();
    } catch (const Exception& e) {
        if (old)
            storage.Put(*old);
        else
            storage.Remove(name);
        FInfo = oldInfo;
        // FInfo alone is not enough: the info stream in the tree may already hold the raised
        // number.
        WriteInfo();
        if (dynamic_cast<const EExtFiler*>(&e))
            throw;
        throw EExtFiler(QStringLiteral("Cannot write object \"%1\" to \"%2\": %3")
                            .arg(name, FileText(), e.Message()),
                        STG_E_WRITEFAULT, 255);
    }
}

void TExtFiler::ReadObj(IExtObjContent& AExtObj)
{
    const TCompoundElement& storage = Storage({});
    const String name = AExtObj.GetNameForStorage();
    const TCompoundElement* element = storage.Find(name);
    if (!element || element->Storage || name == InfoStreamName)
        throw StreamNotFound(name);
    if (element->Damaged)
        throw EExtFiler(QStringLiteral("Stream \"%1\" of \"%2\" is damaged").arg(name, FileText()),
                        STG_E_DOCFILECORRUPT, 255);
    TBytesReadStream stream(element->Data);
    AExtObj.LoadFromStream(&stream);
    // Counted only after a successful load; LoadObjectsFromFile moves the position itself when one
    // fails.
    ++FLastReadObjNo;
}

// A missing stream or factory raises, but content that cannot be loaded does not: the caller then
// gets an object marked invalid, and the user a message. The factory must return an object, as it
// is used at once.
std::unique_ptr<IExtObjContent> TExtFiler::ReadObj2(const String& AIdent, TExtObjType AObjType)
{
    const TCompoundElement& storage = Storage({});
    const TCompoundElement* element = storage.Find(AIdent);
    if (!element || element->Storage)
        throw StreamNotFound(AIdent);
    if (!Factory())
        throw Exception(QStringLiteral("No embedded-object classes are registered"));
    std::unique_ptr<IExtObjContent> object = Factory()(AObjType, AIdent);
    bool loaded = false;
    if (object->ValidPicture() && !element->Damaged) {
        try {
            TBytesReadStream stream(element->Data);
            object->LoadFromStream(&stream);
            // Asked again because a load can end without an exception and still leave no valid
            // picture.
            loaded = object->ValidPicture();
        } catch (const Exception& e) {
            qWarning().noquote() << e.Message();
        }
    }
    if (!loaded) {
        object->SetValidPicture(false);
        const String text =
            QStringLiteral("Error reading ole-object/picture \"%1\" from file \"%2\"")
                .arg(AIdent, FileText());
        // Without a message box handler, as in a program with no user interface, the text goes to
        // the log.
        if (const auto& show = IoUserInterface().MessageBox)
            show(text);
        else
            qWarning().noquote() << text;
    }
    return object;
}

// Without a storage, or for an unknown name, nothing happens and nothing is written. NextObjNo is
// not lowered, so the number is not handed out again.
void TExtFiler::RemoveObj(const String& AIdent)
{
    if (!FStorage)
        return;
    if (FStorage->Remove(AIdent)) {
        FDirty = true;
        Commit();
    }
}

// No value means no open storage; an empty list means an open one without objects.
std::optional<QStringList> TExtFiler::GetObjectsNames() const
{
    if (!FStorage)
        return std::nullopt;
    QStringList names;
    for (const TCompoundElement& element : FStorage->Elements)
        if (element.Name != InfoStreamName)
            names << element.Name;
    return names;
}

void TExtFiler::GetObjStat(const String& AIdent, TStatStg& AStat) const
{
    const TCompoundElement* element = Storage({}).Find(AIdent);
    if (!element)
        throw StreamNotFound(AIdent);
    AStat.Name = element->Name;
    AStat.Size = element->Data.size();
    AStat.Storage = element->Storage;
}

// Tests the bare name, so it is true for the info stream and for nested storages as well.
bool TExtFiler::ExistsObj(const String& AIdent) const
{
    return FStorage && FStorage->Find(AIdent) != nullptr;
}

bool TExtFiler::SaveObjectsToFile(std::span<IExtObjContent* const> AExtObjs,
                                  bool AContinueAfterFailure)
{
    FLastIOError = 0;
    // One commit for the whole list: what was written before a failure is kept.
    bool result = true;
    const auto failed = [&](int AIOResult, const String& AMessage) {
        qWarning().noquote() << AMessage;
        // Keeps the code of the first failure; later ones are only logged.
        if (result)
            FLastIOError = AIOResult;
        result = false;
    };
    // Makes the Commit inside WriteObj return at once, leaving the tree dirty for the single
    // commit at the end.
    FBatch = true;
    for (IExtObjContent* extObj : AExtObjs) {
        if (!IsStored(extObj))
            continue;
        try {
            // WriteObj raises NextObjNo for each new name: starting at 3, a picture and an OLE
            // object become IMG3 and OLE4.
            extObj->SetObjectID(FInfo.NextObjNo);
            WriteObj(*extObj, true);
        } catch (const EExtFiler& e) {
            failed(e.IOResult(), e.Message());
        } catch (const Exception& e) {
            failed(255, e.Message());
        }
        if (!result && !AContinueAfterFailure)
            break;
    }
    // Must be reset before the Commit below, which would otherwise do nothing.
    FBatch = false;
    try {
        Commit();
    } catch (const EExtFiler& e) {
        failed(e.IOResult(), e.Message());
    }
    return result;
}

// Numbers run on from FLastReadObjNo, which is 0 after opening, so a second call continues where
// the first stopped. Unlike in saving, FLastIOError ends up with the code of the last failure.
bool TExtFiler::LoadObjectsFromFile(std::span<IExtObjContent* const> AExtObjs)
{
    FLastIOError = 0;
    bool result = true;
    for (IExtObjContent* extObj : AExtObjs) {
        if (!IsStored(extObj))
            continue;
        const qint32 number = FLastReadObjNo;
        try {
            extObj->SetObjectID(number);
            ReadObj(*extObj);
            continue;
        } catch (const EExtFiler& e) {
            FLastIOError = e.IOResult();
            qWarning().noquote() << e.Message();
        } catch (const Exception& e) {
            FLastIOError = 255;
            qWarning().noquote() << QStringLiteral("Cannot read object \"%1\" from \"%2\": %3")
                                        .arg(extObj->GetNameForStorage(), FileText(), e.Message());
        }
        // A failed object keeps its number, so the ones after it still find their streams.
        FLastReadObjNo = number + 1;
        extObj->SetValidPicture(false);
        // Comes after the log message above, which still needs the object's storage name; with -1
        // that name is empty.
        extObj->SetObjectID(-1);
        result = false;
    }
    return result;
}

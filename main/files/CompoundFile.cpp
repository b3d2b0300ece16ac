/*
 * Keeps the element tree and leaves the parsing and building of compound bytes to a separate
 * module. ReadCompound and WriteCompound fetch its routines through Routines, receive failures in
 * a TCompoundError and let Raise turn them into exceptions on this side, as the routines
 * themselves are noexcept. Lookups, name checks and the signature test work without the module.
 */
#include "files/CompoundFile.h"

#include "files/CompoundRoutines.h"
#include "platform/rtl/LazyModule.h"

#include <cerrno>
#include <new>

namespace {

constexpr int MaxElementNameLength = 31;
const QByteArray Signature = QByteArray::fromHex("D0CF11E0A1B11AE1");

// The module object is created at the first call and shared by later ones. A failure to get the
// routines is raised as EOleSysError, the type that other storage failures have.
const TCompoundRoutines& Routines()
{
    static TLazyModule Module(CompoundModuleFile, CompoundEntry, CompoundVersion);
    try {
        return Module.Routines<TCompoundRoutines>();
    } catch (const Exception& E) {
        throw EOleSysError(E.Message(), STG_E_INVALIDFUNCTION);
    }
}

void Raise(const TCompoundError& AError)
{
    // Tested first, so running out of memory stays std::bad_alloc even if Failed is set as well.
    if (AError.NoMemory)
        throw std::bad_alloc();
    if (AError.Failed)
        throw EOleSysError(AError.Message, AError.Code);
}

} // namespace

HRESULT StorageResultOfErrno(int AErrno)
{
    switch (AErrno) {
    case ENOENT:
        return STG_E_FILENOTFOUND;
    case ENOTDIR:
        return STG_E_PATHNOTFOUND;
    case EMFILE:
    case ENFILE:
        return STG_E_TOOMANYOPENFILES;
    case EACCES:
    case EPERM:
        return STG_E_ACCESSDENIED;
    case EROFS:
        return STG_E_DISKISWRITEPROTECTED;
    case EWOULDBLOCK:
        return STG_E_SHAREVIOLATION;
    case ENOSPC:
    case EDQUOT:
        return STG_E_MEDIUMFULL;
    case ENAMETOOLONG:
        return STG_E_INVALIDNAME;
    case ENOMEM:
        return STG_E_INSUFFICIENTMEMORY;
    default:
        return STG_E_WRITEFAULT;
    }
}

// The pointer leads into the Elements vector: a later Put or Remove on this storage can invalidate
// it.
TCompoundElement* TCompoundElement::Find(const String& AName)
{
    for (TCompoundElement& element : Elements)
        if (element.Name == AName)
            return &element;
    return nullptr;
}

const TCompoundElement* TCompoundElement::Find(const String& AName) const
{
    return const_cast<TCompoundElement*>(this)->Find(AName);
}

TCompoundElement& TCompoundElement::Put(TCompoundElement AElement)
{
    if (TCompoundElement* old = Find(AElement.Name)) {
        *old = std::move(AElement);
        return *old;
    }
    Elements.push_back(std::move(AElement));
    return Elements.back();
}

bool TCompoundElement::Remove(const String& AName)
{
    for (auto it = Elements.begin(); it != Elements.end(); ++it)
        if (it->Name == AName) {
            Elements.erase(it);
            return true;
        }
    return false;
}

bool IsValidElementName(const String& AName)
{
    if (AName.isEmpty() || AName.size() > MaxElementNameLength)
        return false;
    for (const QChar c : AName)
        if (c == u'/' || c == u'\\' || c == u':' || c == u'!')
            return false;
    return true;
}

bool IsCompoundBytes(const QByteArray& ABytes)
{
    return ABytes.startsWith(Signature);
}

TCompoundElement ReadCompound(const QByteArray& ABytes, const String& AWhat, Int64 AMaxStreamSize)
{
    // Checked before Routines is called, so bytes of another kind are refused without loading the
    // module.
    if (!IsCompoundBytes(ABytes))
        throw EOleSysError(QStringLiteral("%1 is no compound file").arg(AWhat),
                           STG_E_INVALIDHEADER);
    TCompoundElement Root;
    TCompoundError Error;
    Routines().Read(ABytes, AWhat, AMaxStreamSize, Root, Error);
    Raise(Error);
    return Root;
}

QByteArray WriteCompound(const TCompoundElement& ARoot)
{
    QByteArray Bytes;
    TCompoundError Error;
    Routines().Write(ARoot, Bytes, Error);
    Raise(Error);
    return Bytes;
}

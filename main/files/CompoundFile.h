#pragma once

// Compound files (structured storage) as a tree held in memory. Reading takes the whole file and
// keeps every stream's bytes; writing builds a new file from the tree. Nothing is changed in
// place: a caller that keeps a compound file on disk writes the new bytes beside it and renames
// them over the old file.

#include "files/OleResults.h"

#include <QByteArray>

#include <vector>

struct TCompoundElement {
    String Name;
    bool Storage = false;
    // A stream's bytes.
    QByteArray Data;
    // A storage's class id: 16 bytes, all zero when none was set.
    QByteArray ClassID;
    // A storage's elements, in the order they were read or added.
    std::vector<TCompoundElement> Elements;
    // A stream whose sectors could not be read: its bytes are lost and it cannot be written.
    bool Damaged = false;

    // The element of exactly that name (case counts), or null.
    TCompoundElement* Find(const String& AName);
    const TCompoundElement* Find(const String& AName) const;
    // Replaces an element of that name or adds a new one at the end.
    TCompoundElement& Put(TCompoundElement AElement);
    // True when an element of that name was there.
    bool Remove(const String& AName);
};

// Element names: 1 to 31 characters, none of "/", "\", ":", "!".
bool IsValidElementName(const String& AName);

// The root storage of compound file bytes. A stream larger than AMaxStreamSize, or bytes that are
// no compound file, raise EOleSysError (STG_E_INVALIDHEADER, STG_E_DOCFILECORRUPT) naming AWhat;
// a stream whose sectors are damaged is kept as Damaged and the others still load.
TCompoundElement ReadCompound(const QByteArray& ABytes, const String& AWhat, Int64 AMaxStreamSize);
// The compound file of a root storage. Damaged streams are left out; an invalid name raises
// EOleSysError (STG_E_INVALIDNAME).
QByteArray WriteCompound(const TCompoundElement& ARoot);
// True when the bytes begin with the compound-file signature.
bool IsCompoundBytes(const QByteArray& ABytes);

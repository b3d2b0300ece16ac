#pragma once

// The DXF form of the drawing database.

#include "dxf/DxfDatabase.h"

#include <QByteArray>

// The drawing as ASCII DXF: R12 (AC1009) when R12 is set, else R2000 (AC1015). Every character
// outside ASCII goes out as \U+XXXX. Messages gets one line per thing the version cannot carry
// (names mapped to R12's rules, entities left out).
QByteArray WriteDxf(const TDxfDatabase& Db, bool R12, QStringList& Messages);

// Reads ASCII DXF of any version or binary DXF. A malformed file raises EOpenDWG (od_BadFile)
// naming the file and the line (the byte offset for binary files).
std::unique_ptr<TDxfDatabase> ReadDxf(const QByteArray& Bytes, const String& FileName);
// The same of an opened file, read through a mapping of its bytes where it can be mapped (read
// whole otherwise): nothing is copied before the tags are split.
std::unique_ptr<TDxfDatabase> ReadDxfFile(class QFile& File, const String& FileName);

// Where an entity read from the file began, as its messages give it: "line N" of an ASCII file,
// "byte N" of a binary one; empty for an entity made here or a file no longer readable. Reads the
// file up to that place, so it is for messages only.
String DxfEntityPlace(const String& FileName, const TEntityHeaderData& Header);

// The quick pre-read: od_Ok when the bytes start like a DXF file and end with its EOF, else
// od_BadFile.
int CheckDxfStructure(const QByteArray& Bytes);

// The text of a file value: \U+XXXX escapes (and pairs of escaped surrogates) decoded.
String DecodeDxfUnicode(const String& S);
// The text for a file value: everything outside ASCII as \U+XXXX, control characters as ^X.
String EncodeDxfUnicode(const String& S);

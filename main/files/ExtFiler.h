#pragma once

// Embedded objects (OLE objects and pictures) inside project files: each object's bytes become a
// text block of the open file container,
//
//   .ExtObjData <storage name>
//   <payload lines>
//   .end
//
// with the payload either compressed (first line the MD5 of the Base64 text of the zlib stream,
// then that text in lines of 76 characters) or hexadecimal (first line a checksum, then 64 bytes
// a line as upper-case hex digits). A first payload line of exactly 32 characters marks the
// compressed form.

#include "foundation/GlobalSettings.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <span>

class TkvnCustomFile;

// What the block routines need of an embedded object; the picture and OLE object classes
// implement it.
class IExtObjContent {
public:
    virtual ~IExtObjContent() = default;

    // The object's whole content, as its own stream format has it.
    virtual void SaveToStream(TStream* AStream) = 0;
    virtual void LoadFromStream(TStream* AStream) = 0;
    virtual int ObjectID() const = 0;
    virtual void SetObjectID(int AValue) = 0;
    virtual bool EmbeddedPicture() const = 0;
    virtual bool OleObject() const = 0;
    virtual bool ValidPicture() const = 0;
    // Cleared when a load fails, after the object was loaded from an empty stream (it drops its
    // content).
    virtual void SetValidPicture(bool AValue) = 0;

    // "OLE" or "IMG" and the ObjectID; empty for ObjectID -1.
    String GetNameForStorage() const;
};

// ErrorCode 1: the block is malformed; 2: its content fails its checksum.
class EExtObjAsciiFiler : public Exception {
public:
    EExtObjAsciiFiler(int AErrorCode, const String& AMsg) : Exception(AMsg), FErrorCode(AErrorCode)
    {}
    int ErrorCode() const { return FErrorCode; }

private:
    int FErrorCode;
};

// The form new blocks are written in (compressed unless the settings say otherwise).
void SetExtObjAsciiFormat(bool ACompress);
bool IsCompressObjects();
// The settings hook that passes the settings' CompressObjects on whenever the settings object is
// created.
TSettingsHook ExtObjSettingsHook();

// The block of every object of the list that holds an embedded picture or an OLE object, in list
// order, each object's ObjectID set to its index. Write failures raise EKvnFileError.
void SaveExtObjsToAsciiFile(TkvnCustomFile& AFile, std::span<IExtObjContent* const> AExtObjs);
// Reads the blocks back in the same order. An object whose block is missing, malformed or fails
// its checksum is left as an empty block leaves it (no content, no valid picture) and AError is
// set; the others still load. Returns
// the progress made: each line read counts its length plus 2.
Int64 LoadExtObjsFromAsciiFile(TkvnCustomFile& AFile, std::span<IExtObjContent* const> AExtObjs,
                               bool& AError);
// The next line of the file being read, valid until the next call; false at its end. A reader
// that takes the container's lines as views (NextLine) hands them on through this, since a file
// is read either that way or through ReadLN.
using TExtObjLineSource = std::function<bool(QStringView&)>;
Int64 LoadExtObjsFromLines(const TExtObjLineSource& ANextLine,
                           std::span<IExtObjContent* const> AExtObjs, bool& AError);

// The payload lines of the object in the current form; raises "Error converting ExtObj to ASCII".
QStringList ExtObjToAsciiLines(IExtObjContent& AExtObj);
// Loads the object from payload lines; EExtObjAsciiFiler 2 when they do not decode.
void ExtObjFromAsciiLines(const QStringList& ALines, IExtObjContent& AExtObj);

// The two forms apart from any object. The decoders answer nothing when the lines are damaged.
QStringList BytesToHexLines(const QByteArray& AContent);
QStringList BytesToBase64Lines(const QByteArray& AContent);
std::optional<QByteArray> AsciiLinesToBytes(const QStringList& ALines);

#pragma once

// What can be read of an OLE object's storage without its server ([MS-OLEDS]): the type names
// and ProgID of "\1CompObj", the cached presentations of the "\2OlePres" streams (metafile,
// enhanced metafile, device-independent bitmap), the link's source from the monikers of "\1Ole"
// and the file of a package's "\1Ole10Native". Every parser takes untrusted bytes and answers
// nothing (or raises EOleSysError) on damage; none reads past its input.

#include "files/CompoundFile.h"

#include <optional>

// Clipboard formats of presentations.
constexpr quint32 CF_BITMAP = 2;
constexpr quint32 CF_METAFILEPICT = 3;
constexpr quint32 CF_DIB = 8;
constexpr quint32 CF_ENHMETAFILE = 14;

// Draw aspects.
constexpr quint32 DVASPECT_CONTENT = 1;
constexpr quint32 DVASPECT_ICON = 4;

struct TCompObjInfo {
    String UserType; // the full user type name
    String ProgID;   // "Package", "Word.Document.8", ...
    String ClipboardFormat;
};

struct TOlePresentation {
    quint32 Format = 0; // CF_...
    quint32 Aspect = 0; // DVASPECT_...
    quint32 Width = 0;  // HIMETRIC
    quint32 Height = 0;
    QByteArray Data;
    // The presentation as picture file bytes: a placeable Windows metafile, an enhanced metafile
    // or a BMP file; empty for other formats.
    QByteArray PictureBytes() const;
};

struct TOleLinkInfo {
    bool Linked = false;
    quint32 UpdateOption = 0;
    String SourceDisplayName; // the absolute source moniker's display name
    int FileNameLength = 0;   // the length of its file part
};

struct TPackageContent {
    String Label;
    String FileName; // the file's original path
    QByteArray Data;
};

std::optional<TCompObjInfo> ParseCompObj(const QByteArray& AStream);
std::optional<TOlePresentation> ParseOlePresentation(const QByteArray& AStream);
std::optional<TOleLinkInfo> ParseOleStream(const QByteArray& AStream);
// The display name of a moniker stream (file monikers, and the first part of a composite).
std::optional<String> ParseMonikerDisplayName(const QByteArray& AStream, int& AFileNameLength);
std::optional<TPackageContent> ParseOle10Native(const QByteArray& AStream);

// The parsed view of one OLE object's storage.
struct TOleStorageInfo {
    TCompoundElement Root;
    std::optional<TCompObjInfo> CompObj;
    std::vector<TOlePresentation> Presentations; // in stream name order
    std::optional<TOleLinkInfo> Link;
    // The presentation of the aspect (content, else the first one there is); nil when none.
    const TOlePresentation* PresentationFor(quint32 AAspect) const;
};
// Reads an object's storage (compound file bytes); EOleSysError when it is not one.
TOleStorageInfo ReadOleStorage(const QByteArray& AStorage, const String& AWhat);

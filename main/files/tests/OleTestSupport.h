#pragma once

// OLE object storages of known content, written by the tests themselves: "\1CompObj" with type
// names and ProgID, "\2OlePres" presentations (a Windows or enhanced metafile, a bitmap), a
// "\1Ole" stream with a file moniker for links, and a package's "\1Ole10Native".

#include "files/CompoundFile.h"
#include "files/OleStorage.h"

#include <QtEndian>

namespace mrltest {

inline void Put16(QByteArray& ABytes, quint16 AValue)
{
    ABytes.append(char(AValue & 0xFF)).append(char(AValue >> 8));
}

inline void Put32(QByteArray& ABytes, quint32 AValue)
{
    Put16(ABytes, quint16(AValue & 0xFFFF));
    Put16(ABytes, quint16(AValue >> 16));
}

inline void PutAnsi(QByteArray& ABytes, const QByteArray& AText)
{
    Put32(ABytes, quint32(AText.size() + 1));
    ABytes.append(AText).append('\0');
}

inline void PutUnicode(QByteArray& ABytes, const QString& AText)
{
    Put32(ABytes, quint32(AText.size() + 1));
    ABytes.append(reinterpret_cast<const char*>(AText.utf16()), AText.size() * 2).append(2, '\0');
}

inline QByteArray CompObjStream(const QString& AUserType, const QString& AProgID)
{
    QByteArray bytes;
    Put32(bytes, 0xFFFE0001);
    Put32(bytes, 0x00000A03);
    bytes.append(20, '\0');
    PutAnsi(bytes, AUserType.toLatin1());
    Put32(bytes, 0); // no clipboard format
    PutAnsi(bytes, AProgID.toLatin1());
    Put32(bytes, 0x71B239F4);
    PutUnicode(bytes, AUserType);
    Put32(bytes, 0);
    PutUnicode(bytes, AProgID);
    return bytes;
}

// A presentation stream: format, aspect, extent in HIMETRIC and the data.
inline QByteArray OlePresStream(quint32 AFormat, quint32 AAspect, quint32 AWidth, quint32 AHeight,
                                const QByteArray& AData)
{
    QByteArray bytes;
    Put32(bytes, 0xFFFFFFFF);
    Put32(bytes, AFormat);
    Put32(bytes, 4); // no target device
    Put32(bytes, AAspect);
    Put32(bytes, 0xFFFFFFFF);
    Put32(bytes, 2);
    Put32(bytes, 0);
    Put32(bytes, AWidth);
    Put32(bytes, AHeight);
    Put32(bytes, quint32(AData.size()));
    return bytes + AData;
}

// A file moniker of the path.
inline QByteArray FileMoniker(const QString& APath)
{
    QByteArray bytes = QByteArray::fromHex("0303000000000000C000000000000046");
    Put16(bytes, 0);
    PutAnsi(bytes, APath.toLatin1());
    Put16(bytes, 0xFFFF);
    Put16(bytes, 0xDEAD);
    bytes.append(16, '\0');
    const QByteArray unicode(reinterpret_cast<const char*>(APath.utf16()), APath.size() * 2);
    Put32(bytes, quint32(6 + unicode.size()));
    Put32(bytes, quint32(unicode.size()));
    Put16(bytes, 3);
    return bytes + unicode;
}

// The "\1Ole" stream: embedded, or linked to the file with the update option.
inline QByteArray OleStream(const QString& ALinkedFile = {}, quint32 AUpdateOption = 1)
{
    QByteArray bytes;
    Put32(bytes, 0x02000001);
    Put32(bytes, ALinkedFile.isEmpty() ? 0 : 1);
    Put32(bytes, AUpdateOption);
    Put32(bytes, 0);
    Put32(bytes, 0);
    if (!ALinkedFile.isEmpty()) {
        Put32(bytes, 0);
        const QByteArray moniker = FileMoniker(ALinkedFile);
        Put32(bytes, quint32(moniker.size()));
        bytes += moniker;
    }
    return bytes;
}

inline QByteArray Ole10NativeStream(const QByteArray& ALabel, const QByteArray& AFile,
                                    const QByteArray& AData)
{
    QByteArray body;
    Put16(body, 2);
    body.append(ALabel).append('\0').append(AFile).append('\0');
    Put32(body, 0x00030000);
    Put32(body, quint32(AFile.size() + 1));
    body.append(AFile).append('\0');
    Put32(body, quint32(AData.size()));
    body += AData;
    QByteArray bytes;
    Put32(bytes, quint32(body.size()));
    return bytes + body;
}

inline TCompoundElement Stream(const QString& AName, const QByteArray& AData)
{
    TCompoundElement element;
    element.Name = AName;
    element.Data = AData;
    return element;
}

// An object's storage: type names, one presentation, the "\1Ole" stream and extra streams.
inline QByteArray OleObjectStorage(const QString& AUserType, const QString& AProgID,
                                   const QByteArray& APresentation, const QString& ALinkedFile = {},
                                   std::vector<TCompoundElement> AExtra = {})
{
    TCompoundElement root;
    root.Storage = true;
    root.ClassID = QByteArray::fromHex("0C000300000000000C00000000000046");
    root.Put(Stream(QStringLiteral("\x01"
                                   "CompObj"),
                    CompObjStream(AUserType, AProgID)));
    root.Put(Stream(QStringLiteral("\x01"
                                   "Ole"),
                    OleStream(ALinkedFile)));
    if (!APresentation.isEmpty())
        root.Put(Stream(QStringLiteral("\x02"
                                       "OlePres000"),
                        APresentation));
    for (TCompoundElement& extra : AExtra)
        root.Put(std::move(extra));
    return WriteCompound(root);
}

} // namespace mrltest

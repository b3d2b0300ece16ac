/*
 * Builds a zip archive in memory: BuildZip writes a local header and the data per entry while it
 * collects the central directory, then appends that directory and the end record with the comment.
 * Settings in TEntry make the headers disagree with the data. Both headers of an entry get the
 * same values, so a reader meets the same statement in either.
 */
#pragma once

// Zip archives made byte by byte, so that tests can hold archives no zip writer makes: damaged
// checksums, encrypted entries, sizes that lie.

#include <QByteArray>
#include <QtEndian>

#include <zlib.h>

#include <vector>

namespace ziptest {

struct TEntry {
    QByteArray Name;
    QByteArray Data;
    bool Deflate = false;
    // Sets the flag bit in the headers; the data itself stays unencrypted.
    bool Encrypted = false;
    bool BadCrc = false;
    // The uncompressed size the headers state; -1: the true one.
    qint64 StatedSize = -1;
};

inline void Put16(QByteArray& A, quint16 V)
{
    char b[2];
    qToLittleEndian(V, b);
    A.append(b, 2);
}

inline void Put32(QByteArray& A, quint32 V)
{
    char b[4];
    qToLittleEndian(V, b);
    A.append(b, 4);
}

inline QByteArray RawDeflate(const QByteArray& AData)
{
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound leaves room for the whole result, so one deflate call with Z_FINISH is enough.
    // The negative window bits above leave out the zlib header, which zip entries do not have.
    QByteArray out(static_cast<qsizetype>(deflateBound(&z, AData.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(AData.constData()));
    z.avail_in = static_cast<uInt>(AData.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    return out;
}

inline QByteArray BuildZip(const std::vector<TEntry>& AEntries, const QByteArray& AComment = {})
{
    QByteArray zip;
    QByteArray central;
    for (const TEntry& e : AEntries) {
        const QByteArray stored = e.Deflate ? RawDeflate(e.Data) : e.Data;
        // Counted over the unpacked data, as zip requires, also for a deflated entry.
        quint32 crc = crc32(0, reinterpret_cast<const Bytef*>(e.Data.constData()),
                            static_cast<uInt>(e.Data.size()));
        if (e.BadCrc)
            crc ^= 0x5A5A5A5A;
        // The compressed size stays true: 10 bytes of data with a StatedSize of 4 still unpack to
        // 10.
        const quint32 size = e.StatedSize >= 0 ? quint32(e.StatedSize) : quint32(e.Data.size());
        const quint16 flags = e.Encrypted ? 1 : 0;
        const quint16 method = e.Deflate ? 8 : 0;
        // Taken before the local header is appended, since the central record points at that
        // header's first byte.
        const quint32 offset = quint32(zip.size());
        Put32(zip, 0x04034b50);
        Put16(zip, 20);
        Put16(zip, flags);
        Put16(zip, method);
        Put16(zip, 0);
        Put16(zip, 0x21);
        Put32(zip, crc);
        Put32(zip, quint32(stored.size()));
        Put32(zip, size);
        Put16(zip, quint16(e.Name.size()));
        Put16(zip, 0);
        zip.append(e.Name);
        zip.append(stored);

        Put32(central, 0x02014b50);
        Put16(central, 20);
        Put16(central, 20);
        Put16(central, flags);
        Put16(central, method);
        Put16(central, 0);
        Put16(central, 0x21);
        Put32(central, crc);
        Put32(central, quint32(stored.size()));
        Put32(central, size);
        Put16(central, quint16(e.Name.size()));
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        Put32(central, 0);
        Put32(central, offset);
        central.append(e.Name);
    }
    const quint32 centralOffset = quint32(zip.size());
    zip.append(central);
    Put32(zip, 0x06054b50);
    Put16(zip, 0);
    Put16(zip, 0);
    // Counts have 16 bits and offsets 32, with no Zip64 records, so the archives must stay within
    // those ranges.
    Put16(zip, quint16(AEntries.size()));
    Put16(zip, quint16(AEntries.size()));
    Put32(zip, quint32(central.size()));
    Put32(zip, centralOffset);
    Put16(zip, quint16(AComment.size()));
    zip.append(AComment);
    return zip;
}

} // namespace ziptest

/*
 * Runs the file, memory, string and shared-bytes streams through reading, writing, seeking and
 * resizing, and checks the errors they raise. File contents are read back with QFile, apart from
 * the stream code under test. The streams share a position that reads and writes advance, so most
 * expectations depend on the calls before them.
 */
#include "platform/rtl/Streams.h"
#include "platform/rtl/Exceptions.h"

#include "tests/testmain/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray FileBytes(const QString& name)
{
    QFile file(name);
    // The marker keeps a file that cannot be opened apart from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Runs the action and returns the message of a TError. An exception of another type passes through
// and fails the test, so the error class is checked along with the text.
template <class TError> QString MessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const TError& e) {
        return e.Message();
    }
    return "<no error>";
}

} // namespace

TEST(Streams, FileStreamReadsWritesSeeksAndTruncates)
{
    mrltest::TempDir dir;
    const QString name = dir.File("data.bin");
    {
        TFileStream out(name, fmCreate | fmShareExclusive);
        out.WriteBuffer("hello world", 11);
        EXPECT_EQ(out.Position(), 11);
        // Five back from the end of 11 is 6, where "world" starts.
        EXPECT_EQ(out.Seek(-5, soFromEnd), 6);
        out.WriteBuffer("WORLD", 5);
        out.SetPosition(0);
        char first[5];
        out.ReadBuffer(first, 5);
        EXPECT_EQ(QByteArray(first, 5), "hello");
    }
    // The block has ended and closed the stream before the file is read back.
    EXPECT_EQ(FileBytes(name), "hello WORLD");
    {
        TFileStream io(name, fmOpenReadWrite);
        EXPECT_EQ(io.Size(), 11);
        io.SetSize(5);
        EXPECT_EQ(io.Position(), 0);
        // The cut to "hello" left the position at 0, so without this seek the "!" would overwrite
        // the "h".
        io.Seek(0, soEnd);
        io.WriteBuffer("!", 1);
    }
    EXPECT_EQ(FileBytes(name), "hello!");
    {
        // fmCreate empties an existing file.
        TFileStream again(name, fmCreate);
        EXPECT_EQ(again.Size(), 0);
    }
}

TEST(Streams, FileErrorsNameTheFileAndTheReason)
{
    mrltest::TempDir dir;
    const QString missing = dir.File("missing.bin");
    // The part after the file name is the system's own reason, here in the wording of POSIX
    // systems.
    EXPECT_EQ(MessageOf<EFOpenError>([&] { TFileStream s(missing, fmOpenRead); }),
              "Cannot open file \"" + missing + "\". No such file or directory");
    const QString noFolder = dir.File("no/such.bin");
    EXPECT_EQ(MessageOf<EFCreateError>([&] { TFileStream s(noFolder, fmCreate); }),
              "Cannot create file \"" + noFolder + "\". No such file or directory");
    EXPECT_EQ(MessageOf<EFOpenError>([&] { TFileStream s(dir.Path(), fmOpenRead); }),
              "Cannot open file \"" + dir.Path() + "\". Is a directory");

    const QString name = dir.File("short.bin");
    {
        TFileStream out(name, fmCreate);
        out.WriteBuffer("abc", 3);
    }
    TFileStream in(name, fmOpenRead);
    char buffer[8];
    // ReadBuffer wants the full count and raises an error for 8 bytes out of 3. A short read is no
    // system error, so no reason follows the name.
    EXPECT_EQ(MessageOf<EReadError>([&] { in.ReadBuffer(buffer, 8); }),
              "Stream read error: \"" + name + "\"");
    EXPECT_EQ(MessageOf<EWriteError>([&] { in.WriteBuffer("x", 1); }),
              "Stream write error: \"" + name + "\". Bad file descriptor");
}

TEST(Streams, MemoryStreamGrowsAndCopies)
{
    TMemoryStream m;
    m.WriteBuffer("abcdef", 6);
    m.SetPosition(8);
    m.WriteBuffer("Z", 1); // the gap reads as zero bytes
    EXPECT_EQ(m.Size(), 9);
    // The length is given because the text contains zero bytes, where a plain literal would end.
    EXPECT_EQ(QByteArray(static_cast<const char*>(m.Memory()), 9), QByteArray("abcdef\0\0Z", 9));
    m.SetPosition(4);
    char rest[16];
    // From position 4 of 9 there are 5 bytes left. Read returns what it got, then 0 at the end,
    // where ReadBuffer throws.
    EXPECT_EQ(m.Read(rest, 16), 5);
    EXPECT_EQ(m.Read(rest, 16), 0);
    EXPECT_THROW(m.ReadBuffer(rest, 1), EReadError);
    m.SetSize(3);
    // The position was 9 and is pulled back to the new end.
    EXPECT_EQ(m.Position(), 3);
    EXPECT_THROW(m.SetSize(-1), EStreamError);

    TMemoryStream copy;
    copy.WriteBuffer("xy", 2);
    EXPECT_EQ(copy.CopyFrom(&m, 0), 3); // 0: all of the source from its beginning
    m.SetPosition(1);
    copy.CopyFrom(&m, 2);
    EXPECT_EQ(QByteArray(static_cast<const char*>(copy.Memory()), copy.Size()), "xyabcbc");
    m.SetPosition(2);
    // One byte is left after position 2, so five cannot be had. The file saved below still has the
    // seven bytes from before, so the failed copy added nothing.
    EXPECT_THROW(copy.CopyFrom(&m, 5), EReadError);

    mrltest::TempDir dir;
    copy.SaveToFile(dir.File("copy.bin"));
    TMemoryStream loaded;
    // Old contents, to show that loading replaces them rather than appending.
    loaded.WriteBuffer("old", 3);
    loaded.LoadFromFile(dir.File("copy.bin"));
    EXPECT_EQ(loaded.Position(), 0);
    EXPECT_EQ(QByteArray(static_cast<const char*>(loaded.Memory()), loaded.Size()), "xyabcbc");
    EXPECT_THROW(loaded.LoadFromFile(dir.File("none.bin")), EFOpenError);
    EXPECT_EQ(loaded.Size(), 7); // a failed load keeps the contents
    loaded.Clear();
    EXPECT_EQ(loaded.Size(), 0);
}

TEST(Streams, MemoryStreamGrowsWithZerosOverMemoryItHeld)
{
    // Shrinking keeps the memory: growing again must not bring the old bytes back.
    TMemoryStream m;
    m.Reserve(64);
    m.WriteBuffer("abcdefgh", 8);
    m.SetSize(2);
    m.SetSize(6);
    EXPECT_EQ(QByteArray(static_cast<const char*>(m.Memory()), 6), QByteArray("ab\0\0\0\0", 6));
    // The "b" is still in memory at index 1, so the write at 3 has to clear indexes 1 and 2 as it
    // passes the end.
    m.SetSize(1);
    m.SetPosition(3);
    m.WriteBuffer("Z", 1);
    EXPECT_EQ(QByteArray(static_cast<const char*>(m.Memory()), 4), QByteArray("a\0\0Z", 4));
    // Unfilled growth is for a writer that fills what it adds; it moves nothing in reserve.
    const void* memory = m.Memory();
    // 40 bytes fit the 64 reserved, so the address stays. The check below covers the first four
    // bytes, as those added are left for the writer to fill.
    m.SetSizeUnfilled(40);
    EXPECT_EQ(m.Size(), 40);
    EXPECT_EQ(m.Memory(), memory);
    EXPECT_EQ(QByteArray(static_cast<const char*>(m.Memory()), 4), QByteArray("a\0\0Z", 4));
}

TEST(Streams, StringStreamAndStringLists)
{
    TStringStream s(QStringLiteral("Grüße"));
    // Five letters, of which ü and ß take two bytes each in UTF-8.
    EXPECT_EQ(s.Size(), 7);
    EXPECT_EQ(s.ReadString(4), QStringLiteral("Gr\u00FC")); // a count of bytes
    s.Seek(0, soEnd);
    s.WriteString("!");
    EXPECT_EQ(s.DataString(), QStringLiteral("Grüße!"));
    TStringStream wide("ab", TTextEncoding::Utf16BE);
    EXPECT_EQ(wide.Size(), 4);
    EXPECT_EQ(wide.DataString(), "ab");

    // A string list reads from the stream's position and writes with its encoding's mark.
    TMemoryStream m;
    m.WriteBuffer("skip", 4);
    const QByteArray text = "\xEF\xBB\xBFone\r\ntwo";
    m.WriteBuffer(text.constData(), static_cast<int>(text.size()));
    // Skips the first four bytes, so the encoding mark is the first thing the list reads.
    m.SetPosition(4);
    TStringList list;
    list.LoadFromStream(&m);
    EXPECT_EQ(list.CommaText(), "one,two");
    EXPECT_EQ(list.Encoding(), TTextEncoding::Utf8Bom);
    TMemoryStream out;
    list.SaveToStream(&out);
    // The last line gets a line break too, although the text read had none there.
    EXPECT_EQ(QByteArray(static_cast<const char*>(out.Memory()), out.Size()),
              "\xEF\xBB\xBFone\r\ntwo\r\n");
}

TEST(Streams, BytesReadStreamReadsSharedBytesAndRefusesChanges)
{
    const QByteArray bytes("0123456789");
    TBytesReadStream stream(bytes);
    EXPECT_EQ(stream.Size(), 10);
    char buffer[4] = {};
    EXPECT_EQ(stream.Read(buffer, 4), 4);
    EXPECT_EQ(QByteArray(buffer, 4), "0123");
    EXPECT_EQ(stream.Seek(-2, soEnd), 8);
    // Two bytes are left from position 8, so the rest of the buffer keeps its old content.
    EXPECT_EQ(stream.Read(buffer, 4), 2) << "only what is left";
    EXPECT_EQ(QByteArray(buffer, 2), "89");
    EXPECT_EQ(stream.Read(buffer, 4), 0);
    EXPECT_THROW(stream.Seek(-1, soBeginning), EStreamError);
    EXPECT_THROW(stream.Write("x", 1), EStreamError);
    EXPECT_THROW(stream.SetSize(3), EStreamError);
    stream.SetPosition(1);
    EXPECT_EQ(ReadStreamBytes(&stream, 3), "123");
}

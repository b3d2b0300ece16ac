#include "files/KvnFiles.h"

#include "files/LineReadAhead.h"
#include "files/SyncBehind.h"
#include "files/ZipArchive.h"

#include "ZipBuilder.h"
#include "foundation/CodePage.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <functional>

#include <algorithm>
#include <cerrno>

#include <unistd.h>

namespace {

QString S(const char* AUtf8)
{
    return QString::fromUtf8(AUtf8);
}

QByteArray Bytes(const char* AData, qsizetype ALength)
{
    return QByteArray(AData, ALength);
}

QByteArray Utf16(const QString& AText, bool ABigEndian, bool AMark = true)
{
    QByteArray out =
        AMark ? (ABigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2)) : QByteArray();
    for (QChar c : AText) {
        const char hi = char(c.unicode() >> 8);
        const char lo = char(c.unicode() & 0xFF);
        out.append(ABigEndian ? hi : lo).append(ABigEndian ? lo : hi);
    }
    return out;
}

QStringList ReadAll(TKvnFile& AFile)
{
    QStringList lines;
    String line;
    while (!AFile.Eof()) {
        EXPECT_EQ(AFile.ReadLN(line), kfOK);
        lines << line;
    }
    return lines;
}

// The same lines read as views, from the start again.
QStringList ReadAllViews(TKvnFile& AFile)
{
    EXPECT_EQ(AFile.GotoStartOfFile(), kfOK);
    QStringList lines;
    QStringView line;
    while (AFile.NextLine(line))
        lines << line.toString();
    return lines;
}

// The same lines read ahead on a thread from the start again (when the content is not empty),
// each with what the thread found for it: here its length. After AStopAfter lines the thread is
// ended by a question for the position, and the container reads on by itself.
QStringList ReadAllAhead(TKvnFile& AFile, int AStopAfter = -1)
{
    class TLengths : public TLinePreparer {
        void Prepare(const char16_t*, qsizetype ASize, int& ARecord, int& AValueCount,
                     std::vector<TLineValue>&) override
        {
            ARecord = int(ASize);
            AValueCount = -1;
        }
    };
    EXPECT_EQ(AFile.GotoStartOfFile(), kfOK);
    const Int64 from = TkvnCustomFile::ReadAheadFrom();
    TkvnCustomFile::SetReadAheadFrom(1);
    const bool started = AFile.StartReadAhead(std::make_unique<TLengths>());
    TkvnCustomFile::SetReadAheadFrom(from);
    EXPECT_EQ(AFile.ReadingAhead(), started);
    QStringList lines;
    QStringView line;
    TPreparedLine prepared;
    while (AFile.NextLine(line, prepared)) {
        EXPECT_EQ(prepared.Prepared, AFile.ReadingAhead());
        if (prepared.Prepared) {
            EXPECT_EQ(prepared.Record, line.size());
        }
        lines << line.toString();
        if (lines.size() == AStopAfter) {
            EXPECT_GT(AFile.Position(), 0);
            EXPECT_FALSE(AFile.ReadingAhead());
        }
    }
    return lines;
}

// A project-like content at least ALength bytes long.
QByteArray BigProjectText(int ALength)
{
    QByteArray text("\xEF\xBB\xBF");
    for (int i = 0; text.size() < ALength; ++i)
        text += ".Line " + QByteArray::number(i) + ",1000,2000,\"L\xC3\xA4nge\"\r\n";
    return text;
}

class KvnFileTest : public ::testing::Test {
protected:
    QString Write(const QString& AName, const QByteArray& AData)
    {
        FDir.Write(AName, AData);
        return FDir.File(AName);
    }

    mrltest::TempDir FDir;
};

} // namespace

TEST_F(KvnFileTest, LineEnds)
{
    struct TCase {
        QByteArray Content;
        QStringList Lines;
    };
    const TCase cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\n\rb", {"a", "b"}},
        // Two equal line-end characters end two lines: the empty line between them is kept.
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\r\n", {"a"}},
        {"\r\nb", {"", "b"}},
        {"last line", {"last line"}},
        {"\xEF\xBB\xBF", {}},
        {"\xEF\xBB\xBF\xC3\xA4\r\n\r\nz", {S("ä"), "", "z"}},
        // Only the first mark is one; invalid bytes become replacement characters.
        {"\xEF\xBB\xBF\xEF\xBB\xBF"
         "a\r\nb\xFF\xC3",
         {QChar(0xFEFF) + S("a"), S("b\uFFFD\uFFFD")}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Content.toHex(' ').toStdString());
        TKvnFile file;
        ASSERT_EQ(file.OpenFile(Write("lines.txt", c.Content)), kfOK);
        EXPECT_EQ(ReadAll(file), c.Lines) << c.Content.toStdString();
        EXPECT_EQ(ReadAllViews(file), c.Lines) << c.Content.toStdString();
        EXPECT_EQ(ReadAllAhead(file), c.Lines) << c.Content.toStdString();
    }
    // Both byte orders of UTF-16 split into lines; a trailing odd byte is dropped.
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        TKvnFile file;
        ASSERT_EQ(file.OpenFile(Write("u.txt", Utf16(S("ä\r\n\r\nb\nc"), big) + "x")), kfOK);
        EXPECT_EQ(file.ReadLNFunc(), &TkvnCustomFile::ReadLnUnicode);
        EXPECT_EQ(ReadAll(file), QStringList({S("ä"), "", "b", "c"})) << big;
        EXPECT_EQ(ReadAllViews(file), QStringList({S("ä"), "", "b", "c"})) << big;
        EXPECT_EQ(ReadAllAhead(file), QStringList({S("ä"), "", "b", "c"})) << big;
    }
    {
        // Back to the first line, behind the mark.
        TKvnFile file;
        ASSERT_EQ(file.OpenFile(Write("again.txt", "\xEF\xBB\xBF"
                                                   "one\r\ntwo")),
                  kfOK);
        EXPECT_EQ(ReadAll(file).size(), 2);
        EXPECT_FALSE(file.Bof());
        EXPECT_EQ(file.GotoStartOfFile(), kfOK);
        EXPECT_TRUE(file.Bof());
        EXPECT_EQ(file.Position(), 3);
        EXPECT_EQ(ReadAll(file), QStringList({"one", "two"}));
    }
    // A file holding only a byte order mark is at its end at once, and at its start.
    TKvnFile file;
    ASSERT_EQ(file.OpenFile(Write("bom.txt", Utf16(QString(), false))), kfOK);
    EXPECT_TRUE(file.Eof());
    EXPECT_TRUE(file.Bof());
    EXPECT_EQ(file.Size(), 2);
}

// Lines read as views are decoded in blocks of about 1 MiB: every kind of line end, also where
// a block ends inside a run of them, and lines longer than a block read as line by line.
TEST_F(KvnFileTest, LineViewsAcrossBlocks)
{
    const char* const ends[] = {"\r\n", "\n", "\r", "\n\r", "\r\n\r\n", "\n\n", "\r\r\n"};
    QString text;
    bool longDone = false;
    quint32 seed = 7;
    const auto next = [&seed](quint32 AMod) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % AMod;
    };
    while (text.size() < 3 * 1024 * 1024) {
        // One line longer than a block, after the first block.
        const bool longLine = !longDone && text.size() > 1200000;
        longDone = longDone || longLine;
        const int length = longLine ? 1300000 : static_cast<int>(next(90));
        text += QString(length, QLatin1Char('a' + static_cast<char>(next(26))));
        if (next(3) == 0)
            text += QString::fromUtf8("ä");
        text += QString::fromLatin1(ends[next(7)]);
    }
    for (const bool utf16 : {false, true}) {
        SCOPED_TRACE(utf16 ? "UTF-16" : "UTF-8");
        TKvnFile file;
        ASSERT_EQ(file.OpenFile(Write("big.txt",
                                      utf16 ? Utf16(text, false) : "\xEF\xBB\xBF" + text.toUtf8())),
                  kfOK);
        const QStringList expected = ReadAll(file);
        ASSERT_GT(expected.size(), 1000);
        EXPECT_TRUE(ReadAllViews(file) == expected);
        EXPECT_TRUE(file.Eof());
        // Read ahead on a thread in blocks of their own: the same lines; ended in the middle
        // of a block, the container goes on with the next line.
        EXPECT_TRUE(ReadAllAhead(file) == expected);
        EXPECT_TRUE(file.Eof());
        EXPECT_TRUE(ReadAllAhead(file, 5000) == expected);
        EXPECT_TRUE(file.Eof());
    }
}

TEST_F(KvnFileTest, EncodingOfUnmarkedFiles)
{
    const QString name = Write("ansi.txt", "\xB9\xE6\r\n");
    {
        // The program's own code page: its shared encoding, none made for the file.
        TKvnFile file;
        file.SetCodePage(ProgramCodePage());
        ASSERT_EQ(file.OpenFile(name), kfOK);
        ASSERT_TRUE(file.Encoding());
        EXPECT_EQ(*file.Encoding(), TKvnEncoding::Default());
        EXPECT_FALSE(file.OwnEncoding());
        EXPECT_TRUE(file.IsReadingASCII());
        EXPECT_EQ(file.ReadLNFunc(), &TkvnCustomFile::ReadLnAnsi);
        EXPECT_EQ(file.GetEncodingName(), QString());
    }
    {
        // The handler chooses Central European; the text is read in it.
        TKvnFile file;
        int asked = -1;
        file.SetOnGetCodePage([&](TkvnCustomFile*, int& ACodePage, bool&) {
            asked = ACodePage;
            ACodePage = ProgramCodePage() == 1250 ? 1252 : 1250;
        });
        ASSERT_EQ(file.OpenFile(name), kfOK);
        EXPECT_EQ(asked, ProgramCodePage());
        EXPECT_TRUE(file.OwnEncoding());
        String line;
        EXPECT_EQ(file.ReadLN(line), kfOK);
        EXPECT_EQ(line, file.CodePage() == 1250 ? S("ąć") : S("¹æ"));
    }
    {
        TKvnFile file;
        file.SetOnGetCodePage([](TkvnCustomFile*, int&, bool& ACancel) { ACancel = true; });
        EXPECT_EQ(file.OpenFile(name), kfAborted);
    }
    {
        // An empty file in a code page of 16-bit units.
        TKvnFile file;
        file.SetCodePage(1200);
        ASSERT_EQ(file.OpenFile(Write("empty.txt", QByteArray())), kfOK);
        EXPECT_EQ(file.asString(), QString());
        EXPECT_TRUE(file.Eof());
    }
    {
        // A code page without conversion is refused when the file is opened, not at the first
        // line.
        TKvnFile file;
        file.SetCodePage(1361);
        EXPECT_EQ(file.OpenFile(name), kfOpenError);
        EXPECT_TRUE(file.ErrorMsg().contains(QLatin1String("1361")));
    }
    // Marks decide over the code page.
    const struct {
        QByteArray Content;
        const char* Name;
    } marked[] = {{"\xEF\xBB\xBFx", "UTF8"},
                  {Utf16(S("x"), false), "Unicode"},
                  {Utf16(S("x"), true), "Unicode BigEndian"}};
    for (const auto& m : marked) {
        SCOPED_TRACE(m.Name);
        TKvnFile file;
        file.SetCodePage(1250);
        ASSERT_EQ(file.OpenFile(Write("m.txt", m.Content)), kfOK);
        EXPECT_EQ(file.GetEncodingName(), QLatin1String(m.Name));
        EXPECT_FALSE(file.IsReadingASCII());
        EXPECT_EQ(file.asString(), S("x"));
    }
}

TEST_F(KvnFileTest, WritingAndSaving)
{
    const QString name = FDir.File("new.pro");
    {
        TKvnFile file;
        ASSERT_EQ(file.CreateFile(name), kfOK);
        EXPECT_EQ(file.WriteStr(QString()), kfOK);
        EXPECT_EQ(file.Size(), file.BufSize()); // grown in steps, cut at close
        EXPECT_EQ(file.WriteLn(S("Länge")), kfOK);
        EXPECT_EQ(file.WriteLn(QString()), kfOK);
        EXPECT_EQ(file.WriteStr(S("end")), kfOK);
        EXPECT_EQ(file.CloseFile(), kfOK);
        EXPECT_FALSE(file.ISOpen());
    }
    EXPECT_EQ(FDir.Read("new.pro"), QByteArray("\xEF\xBB\xBFL\xC3\xA4nge\r\n\r\nend"));
    {
        TKvnFile file;
        ASSERT_EQ(file.CreateFile(name, 1200), kfOK);
        EXPECT_EQ(file.GetEncodingName(), QLatin1String("Unicode"));
        EXPECT_EQ(file.WriteLn(S("ä")), kfOK);
        EXPECT_EQ(file.CloseFile(), kfOK);
    }
    EXPECT_EQ(FDir.Read("new.pro"), Utf16(S("ä\r\n"), false));
    {
        // A code page of its own writes no mark; 65002 is the marked UTF-8.
        TKvnFile file;
        ASSERT_EQ(file.CreateFile(name, 1250), kfOK);
        EXPECT_TRUE(file.OwnEncoding());
        EXPECT_EQ(file.WriteStr(S("ą")), kfOK);
        EXPECT_EQ(file.CloseFile(), kfOK);
        EXPECT_EQ(FDir.Read("new.pro"), QByteArray("\xB9"));
        ASSERT_EQ(file.CreateFile(name, 65002), kfOK);
        EXPECT_EQ(file.GetEncodingName(), QLatin1String("UTF8"));
        EXPECT_EQ(file.CreateFile(name, 1361), kfCreateError);
    }
    {
        // A save that fails keeps the container open with its content and a message.
        TKvnFile file;
        ASSERT_EQ(file.CreateFile(FDir.File("missing/folder/x.pro")), kfOK);
        ASSERT_EQ(file.WriteLn(S("kept")), kfOK);
        EXPECT_EQ(file.CloseFile(), kfSaveError);
        EXPECT_TRUE(file.ISOpen());
        EXPECT_FALSE(file.ErrorMsg().isEmpty());
        EXPECT_TRUE(file.asString().startsWith(S("kept")));
    }
    {
        // Writing needs an open container; opening a clean one and closing it writes nothing.
        TKvnFile file;
        EXPECT_EQ(file.WriteStr(S("x")), kfNotOpen);
        EXPECT_EQ(file.GotoStartOfFile(), kfNotOpen);
        EXPECT_EQ(file.Size(), -1);
        ASSERT_EQ(file.OpenFile(name), kfOK);
        EXPECT_EQ(file.CloseFile(), kfOK);
        EXPECT_FALSE(file.ISOpen());
    }
}

// Writing through to the file as the content grows, or not: the same file, the same result and
// message, and no file beside it, whatever was done to the content meanwhile.
TEST_F(KvnFileTest, WritingThroughGivesTheFileOfAWholeSave)
{
    const QString big = QString::fromLatin1(BigProjectText(3 << 20)).mid(1) + S("Länge ✓");
    struct TCase {
        const char* Name;
        std::function<void(TKvnFile&)> Write;
    };
    const TCase cases[] = {
        {"appended only",
         [&](TKvnFile& f) {
             EXPECT_EQ(f.WriteStr(big), kfOK);
             EXPECT_EQ(f.WriteLn(S("ä")), kfOK);
             EXPECT_EQ(f.WriteStr(QString()), kfOK);
         }},
        {"written over its start",
         [&](TKvnFile& f) {
             EXPECT_EQ(f.WriteLn(S("first")), kfOK);
             const Int64 end = f.Position();
             f.SetPosition(3);
             EXPECT_EQ(f.WriteStr(S("F")), kfOK);
             f.SetPosition(end);
             EXPECT_EQ(f.WriteStr(big), kfOK);
         }},
        {"written into the stream",
         [&](TKvnFile& f) {
             EXPECT_EQ(f.WriteStr(big), kfOK);
             f.Stream()->WriteBuffer("!", 1);
             EXPECT_EQ(f.WriteLn(S("last")), kfOK);
         }},
        {"cut and written on",
         [&](TKvnFile& f) {
             EXPECT_EQ(f.WriteStr(big), kfOK);
             EXPECT_EQ(f.Flush(), kfOK);
             EXPECT_EQ(f.WriteLn(S("after")), kfOK);
         }},
        {"written past its end over memory it held",
         [&](TKvnFile& f) {
             EXPECT_EQ(f.WriteStr(big), kfOK);
             f.SetPosition(10);
             EXPECT_EQ(f.Flush(), kfOK);
             f.SetPosition(5000);
             EXPECT_EQ(f.WriteLn(S("gap")), kfOK);
         }},
        {"never written", [](TKvnFile&) {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Written through or not, into memory reserved for all of it or grown as it comes.
        QByteArray written[2][2];
        for (const bool through : {false, true})
            for (const bool reserved : {false, true}) {
                mrltest::TempDir dir;
                const QString name = dir.File("out.pro");
                TKvnFile file;
                ASSERT_EQ(file.CreateFile(name), kfOK);
                if (reserved)
                    file.ReserveContent(8 << 20);
                file.SetWriteThrough(through);
                c.Write(file);
                ASSERT_EQ(file.CloseFile(), kfOK);
                written[through][reserved] = dir.Read("out.pro");
                EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden),
                          QStringList{"out.pro"});
            }
        for (const auto& w : {written[0][1], written[1][0], written[1][1]}) {
            EXPECT_EQ(w.size(), written[0][0].size());
            EXPECT_TRUE(w == written[0][0]);
        }
        EXPECT_TRUE(written[0][0].startsWith("\xEF\xBB\xBF"));
    }
    {
        // The gap behind the end is zeros, not what the memory held before.
        mrltest::TempDir dir;
        TKvnFile file;
        ASSERT_EQ(file.CreateFile(dir.File("gap.pro")), kfOK);
        cases[4].Write(file);
        ASSERT_EQ(file.CloseFile(), kfOK);
        const QByteArray bytes = dir.Read("gap.pro");
        ASSERT_EQ(bytes.size(), 5005);
        EXPECT_EQ(bytes.mid(10, 4990), QByteArray(4990, '\0'));
        EXPECT_EQ(bytes.mid(5000), QByteArray("gap\r\n"));
    }

    // A folder that is not there: the result and the message of the whole save.
    QString messages[2];
    for (const bool through : {false, true}) {
        TKvnFile file;
        ASSERT_EQ(file.CreateFile(FDir.File("missing/folder/x.pro")), kfOK);
        file.SetWriteThrough(through);
        ASSERT_EQ(file.WriteLn(S("kept")), kfOK);
        EXPECT_EQ(file.CloseFile(), kfSaveError);
        EXPECT_TRUE(file.ISOpen());
        messages[through] = file.ErrorMsg();
    }
    EXPECT_EQ(messages[1], messages[0]);

    // Zipped, or dropped before it was closed: the old file stays until the close replaces it.
    const QString name = Write("old.pro", "old");
    {
        TKvnFile file;
        ASSERT_EQ(file.CreateFile(name), kfOK);
        file.SetWriteThrough(true);
        ASSERT_EQ(file.WriteStr(big), kfOK);
    }
    EXPECT_EQ(FDir.Read("old.pro"), QByteArray("old"));
    {
        TKvnFile file;
        file.SetInZip(true);
        ASSERT_EQ(file.CreateFile(name), kfOK);
        file.SetWriteThrough(true);
        ASSERT_EQ(file.WriteStr(big), kfOK);
        ASSERT_EQ(file.CloseFile(), kfOK);
    }
    EXPECT_TRUE(IsZipFile(name));
    EXPECT_EQ(QDir(FDir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.pro"});
    TKvnFile zipped;
    ASSERT_EQ(zipped.OpenFile(name), kfOK);
    EXPECT_EQ(zipped.asString(), big);
}

namespace {

// A write-back the system reports as failed to a sync: what is on disk is not what was written,
// here the file cut to nothing behind the writer's back.
int FailingSync(int AHandle)
{
    EXPECT_EQ(::ftruncate(AHandle, 0), 0);
    errno = EIO;
    return -1;
}

} // namespace

// A large save made durable behind its writes as it grows: the same file; and a sync behind that
// failed keeps the written copy from being committed, so the close writes the content anew.
TEST_F(KvnFileTest, SyncsBehindTheWritesKeepTheFileWhole)
{
    const Int64 step = TSyncBehind::Step();
    const auto back = qScopeGuard([step] {
        TSyncBehind::SetStep(step);
        TSyncBehind::SetSyncFunction(nullptr);
    });
    TSyncBehind::SetStep(64 << 10);
    const QString piece = QString::fromLatin1(BigProjectText(40 << 10)).mid(1);
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "a sync fails" : "syncs succeed");
        TSyncBehind::SetSyncFunction(failing ? &FailingSync : nullptr);
        const QString name = Write("synced.pro", "old");
        TKvnFile file;
        ASSERT_EQ(file.CreateFile(name), kfOK);
        file.SetWriteThrough(true);
        QString whole;
        for (int i = 0; i < 12; ++i) {
            ASSERT_EQ(file.WriteStr(piece), kfOK);
            whole += piece;
        }
        ASSERT_EQ(file.CloseFile(), kfOK);
        EXPECT_GT(file.SyncsBehind(), 0);
        EXPECT_TRUE(FDir.Read("synced.pro") == "\xEF\xBB\xBF" + whole.toUtf8());
        EXPECT_EQ(QDir(FDir.Path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"synced.pro"});
    }
}

TEST_F(KvnFileTest, AbortIsFinal)
{
    TKvnFile file;
    ASSERT_EQ(file.CreateFile(FDir.File("a.pro")), kfOK);
    file.UserAbort();
    String line;
    EXPECT_EQ(file.OpenFile(FDir.File("a.pro")), kfAborted);
    EXPECT_EQ(file.ReadLN(line), kfAborted);
    EXPECT_EQ(file.WriteStr(S("x")), kfAborted);
    EXPECT_EQ(file.Flush(), kfAborted);
    EXPECT_EQ(file.CloseFile(), kfAborted);
    EXPECT_EQ(file.CreateFile(FDir.File("b.pro")), kfAborted);
    EXPECT_FALSE(QFile::exists(FDir.File("a.pro")));

    try {
        file.CheckIOError(kfSaveError);
        FAIL();
    } catch (const EKvnFileError& e) {
        EXPECT_EQ(e.ErrorCode(), kfSaveError);
        EXPECT_EQ(e.Message(), S("IOError (20010) on file access to ") + FDir.File("a.pro"));
    }
    EXPECT_NO_THROW(file.CheckIOError(kfOK));

    // Read ahead on a thread, the lines end after those of the block in hand, as without.
    TKvnFile big;
    ASSERT_EQ(big.OpenFile(Write("big.pro", BigProjectText(3 << 20))), kfOK);
    ASSERT_GE(TkvnCustomFile::ReadAheadFrom(), 1 << 20);
    if (big.StartReadAhead(nullptr)) {
        QStringView view;
        ASSERT_TRUE(big.NextLine(view));
        EXPECT_EQ(view, QStringLiteral(".Line 0,1000,2000,\"L\u00e4nge\""));
        big.UserAbort();
        int rest = 0;
        while (big.NextLine(view))
            ++rest;
        EXPECT_FALSE(big.ReadingAhead());
        EXPECT_LT(rest, 3000);
        EXPECT_FALSE(big.StartReadAhead(nullptr));
    }
}

TEST_F(KvnFileTest, ZipRecognition)
{
    const QByteArray zip = ziptest::BuildZip({{"a", "zipped\r\n"}});
    // Padding the archive's comment sets the length exactly.
    auto sized = [&](int ALength) {
        const QByteArray base = ziptest::BuildZip({{"a", "zipped\r\n"}});
        return ziptest::BuildZip({{"a", "zipped\r\n"}}, QByteArray(ALength - base.size(), 'c'));
    };
    TKvnFile file;
    ASSERT_EQ(file.OpenFile(Write("short.pro", sized(591))), kfOK);
    EXPECT_FALSE(file.InZip());
    EXPECT_EQ(file.Size(), 591);
    ASSERT_EQ(file.OpenFile(Write("long.pro", sized(592))), kfOK);
    EXPECT_TRUE(file.InZip());
    EXPECT_EQ(file.asString(), S("zipped\r\n"));
    EXPECT_EQ(file.ExtractedFileName(), S("a"));
    // ".sym" never, ".zip" always, any case.
    EXPECT_FALSE(IsZipFile(Write("big.SYM", sized(1000))));
    ASSERT_EQ(file.OpenFile(FDir.File("big.SYM")), kfOK);
    EXPECT_FALSE(file.InZip());
    EXPECT_TRUE(IsZipFile(Write("small.Zip", zip)));
    EXPECT_FALSE(IsZipFile(FDir.File("missing.pro")));
    EXPECT_EQ(file.Size(), 1000);
    // OmmitZipCheck opens the bytes as they are.
    TKvnFile raw;
    ASSERT_EQ(raw.OpenFile(FDir.File("long.pro"), true), kfOK);
    EXPECT_FALSE(raw.InZip());
    EXPECT_EQ(raw.Size(), 592);

    TMemoryStream stream;
    stream.LoadFromFile(FDir.File("short.pro"));
    // The signature is looked for at the start, wherever the stream stands.
    stream.SetPosition(3);
    EXPECT_TRUE(IsZipStream(&stream));
    EXPECT_EQ(stream.Position(), 3);
}

// Beyond 64 MiB a stated size is reserved at once only when deflate could make it of the data.
TEST(ZipArchive, AStatedSizeIsReservedOnlyWhereTheDataCanInflateToIt)
{
    constexpr Int64 MiB = 1 << 20;
    const struct {
        Int64 Stated;
        Int64 Compressed;
        bool Plausible;
    } cases[] = {
        {100, 1, true},
        {64 * MiB, 1, true},
        {64 * MiB + 1, 1, false},
        {100 * MiB, 100 * MiB / 1032, true},
        {100 * MiB, 100 * MiB / 1032 - 1, false},
        {100 * MiB, 10 * MiB, true},
        {100 * MiB, 200 * MiB, true},
        {4095 * MiB, 4 * MiB, true},
        {4095 * MiB, MiB, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InflatedSizeIsPlausible(c.Stated, c.Compressed), c.Plausible)
            << c.Stated << " from " << c.Compressed;
}

TEST_F(KvnFileTest, DamagedArchives)
{
    using ziptest::TEntry;
    struct TCase {
        const char* Name;
        QByteArray Zip;
        int Code;
        QString Message;
    };
    const QByteArray big(3000, 'x');
    const QByteArray full = ziptest::BuildZip({{"a", big, true}});
    // An invalid block type in the first byte of the deflated data (after the 31 header bytes).
    QByteArray badData = full;
    badData[31] = char(0xFF);
    // Large enough to be inflated in pieces, its pages mapped ahead of the inflate while it fails.
    const QByteArray large = BigProjectText(5 << 19);
    QByteArray badMiddle = ziptest::BuildZip({{"a", large, true}});
    badMiddle.replace(badMiddle.size() / 2, 64, QByteArray(64, char(0xFF)));
    const TCase cases[] = {
        {"empty.zip", ziptest::BuildZip({}), kfUnzipError, S("No files in zip file %1")},
        {"locked.zip", ziptest::BuildZip({{"a", big, false, true}}), kfBadPassword,
         S("Bad password")},
        {"crc.zip", ziptest::BuildZip({{"a", big, false, false, true}}), kfCrcError,
         S("CRC error in %1\rCalculated CRC ")},
        {"crcd.zip", ziptest::BuildZip({{"a", big, true, false, true}}), kfCrcError,
         S("CRC error in %1\rCalculated CRC ")},
        // Cut in the middle: no end record any more.
        {"cut.zip", full.left(full.size() / 2), kfUnzipError,
         S("Damaged or incomplete zip file %1")},
        // An entry that inflates to more than it says.
        {"bomb.zip", ziptest::BuildZip({{"a", big, true, false, false, 100}}), kfUnzipError,
         S("The entry a of zip file %1 unpacks to more than 100 bytes")},
        {"short.zip", ziptest::BuildZip({{"a", big, true, false, false, 4000}}), kfUnzipError,
         S("Damaged or incomplete zip file %1: the entry a ends after 3000 of 4000 bytes")},
        {"baddata.zip", badData, kfUnzipError, S("Damaged or incomplete zip file %1: ")},
        {"badmiddle.zip", badMiddle, kfUnzipError, S("Damaged or incomplete zip file %1: ")},
        // A size far beyond the data: the inflate ends early and the entry is read again.
        {"shortlarge.zip", ziptest::BuildZip({{"a", large, true, false, false, 48 << 20}}),
         kfUnzipError,
         S("Damaged or incomplete zip file %1: the entry a ends after ") +
             QString::number(large.size()) + S(" of 50331648 bytes")},
        {"missing.zip", QByteArray(), kfZipOpenError, S("Can't open %1")},
    };
    for (const TCase& c : cases) {
        const QString name = FDir.File(QLatin1String(c.Name));
        if (!c.Zip.isNull())
            Write(QLatin1String(c.Name), c.Zip);
        TKvnFile file;
        EXPECT_EQ(file.OpenFile(name), c.Code) << c.Name;
        EXPECT_TRUE(file.ErrorMsg().startsWith(c.Message.arg(name)))
            << c.Name << ": " << file.ErrorMsg().toStdString();
        EXPECT_FALSE(file.ISOpen()) << c.Name;
    }
    // The CRC of the whole content, also of one inflated in several pieces.
    for (const auto& [content, deflate] :
         {std::pair(big, false), std::pair(big, true), std::pair(large, true)}) {
        const QString name =
            Write("crcx.zip", ziptest::BuildZip({{"a", content, deflate, false, true}}));
        TKvnFile file;
        ASSERT_EQ(file.OpenFile(name), kfCrcError);
        const quint32 crc =
            crc32(0, reinterpret_cast<const Bytef*>(content.constData()), uInt(content.size()));
        EXPECT_EQ(file.ErrorMsg(), S("CRC error in %1\rCalculated CRC %2 expected CRC %3")
                                       .arg(name)
                                       .arg(crc, 0, 16)
                                       .arg(crc ^ 0x5A5A5A5A, 0, 16));
        EXPECT_FALSE(file.ISOpen());
    }
    {
        // A stated size above the limit is refused before anything is unpacked.
        const Int64 old = MaxUnpackedSize();
        SetMaxUnpackedSize(1000);
        TKvnFile file;
        EXPECT_EQ(file.OpenFile(Write("large.zip", full)), kfUnzipError);
        EXPECT_TRUE(file.ErrorMsg().contains(QLatin1String("larger than 1000 bytes")));
        SetMaxUnpackedSize(old);
    }
    // Several entries: the first one only.
    TKvnFile file;
    ASSERT_EQ(file.OpenFile(Write("two.zip", ziptest::BuildZip({{"first.pro", "one", true},
                                                                {"second.pro", "two"}}))),
              kfOK);
    EXPECT_EQ(file.asString(), S("one"));
    EXPECT_EQ(file.ExtractedFileName(), S("first.pro"));
}

TEST_F(KvnFileTest, ZippedRoundTrip)
{
    const QString name = FDir.File("plan.pro");
    const QString comment = S("Projekt Müller\r\nSeite 1");
    {
        TKvnFile file;
        ASSERT_EQ(file.CreateFile(name), kfOK);
        file.SetInZip(true);
        file.SetComment(comment);
        ASSERT_EQ(file.WriteLn(S("Größe")), kfOK);
        ASSERT_EQ(file.CloseFile(), kfOK);
        EXPECT_FALSE(file.ISOpen());
    }
    const QByteArray zip = FDir.Read("plan.pro");
    // A small project is padded to the size at which it is taken for an archive again.
    EXPECT_EQ(zip.size(), 592);
    // The comment carries the UTF-8 mark and closes the archive.
    EXPECT_TRUE(zip.endsWith(QByteArray("\xEF\xBB\xBF") + comment.toUtf8()));
    TMemoryStream stream;
    stream.LoadFromFile(name);
    String read;
    ReadZipComment(&stream, 0, read);
    EXPECT_EQ(read, comment);
    EXPECT_EQ(stream.Position(), 0);
    stream.SetPosition(100);
    ReadZipComment(&stream, 0, read);
    EXPECT_EQ(read, comment) << "read from anywhere in the stream";
    EXPECT_EQ(stream.Position(), 100);
    {
        TKvnFile file;
        std::vector<int> progress;
        file.SetProgressBar([&](int APercent) { progress.push_back(APercent); });
        ASSERT_EQ(file.OpenFile(name), kfOK);
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.back(), 100);
        EXPECT_TRUE(file.InZip());
        // The archive has the file's own name: the entry drops the extension too.
        EXPECT_EQ(file.ExtractedFileName(), S("plan"));
        EXPECT_EQ(file.Comment(), comment);
        EXPECT_EQ(file.GetEncodingName(), QLatin1String("UTF8"));
        EXPECT_EQ(ReadAll(file), QStringList({S("Größe")}));
    }
    {
        // Another archive name keeps the extension; UTF-16 content still gets a UTF-8 comment
        // that reads back; ANSI content an ANSI one.
        TKvnFile file;
        file.SetZipFileName(FDir.File("other.zip"));
        ASSERT_EQ(file.CreateFile(name, 1200), kfOK);
        file.SetInZip(true);
        file.SetComment(S("Größe"));
        ASSERT_EQ(file.WriteLn(S("x")), kfOK);
        ASSERT_EQ(file.CloseFile(), kfOK);
        TKvnFile back;
        ASSERT_EQ(back.OpenFile(FDir.File("other.zip")), kfOK);
        EXPECT_EQ(back.ExtractedFileName(), S("plan.pro"));
        EXPECT_EQ(back.Comment(), S("Größe"));
        EXPECT_EQ(back.GetEncodingName(), QLatin1String("Unicode"));

        TKvnFile ansi;
        ASSERT_EQ(ansi.CreateFile(FDir.File("ansi.zip"), 0), kfOK);
        ansi.SetInZip(true);
        ansi.SetComment(S("Grüße"));
        ASSERT_EQ(ansi.CloseFile(), kfOK);
        EXPECT_TRUE(FDir.Read("ansi.zip").endsWith(StringToCodePage(S("Grüße"), 0)));
        ASSERT_EQ(back.OpenFile(FDir.File("ansi.zip")), kfOK);
        EXPECT_EQ(back.Comment(), S("Grüße"));
        EXPECT_EQ(back.Size(), 0);
    }
}

TEST_F(KvnFileTest, LargeArchivesAreDeflatedInChunksJoinedIntoOneStream)
{
    // Content sizes (mark included) at and around the chunk size of a mebibyte: references
    // reach back across chunk borders, a last chunk may be whole or a few bytes.
    for (const qsizetype size : {qsizetype(1) << 20, (qsizetype(3) << 20) + 7}) {
        SCOPED_TRACE(testing::Message() << "size " << size);
        QByteArray text = BigProjectText(int(size)).left(size).mid(3);
        const QString content = QString::fromUtf8(text);
        ASSERT_EQ(content.toUtf8().size() + 3, size);
        auto save = [&](const QString& AName) {
            TKvnFile file;
            EXPECT_EQ(file.CreateFile(FDir.File(AName)), kfOK);
            file.SetInZip(true);
            file.SetEntryTime(1700000000);
            std::vector<int> progress;
            file.SetProgressBar([&](int APercent) { progress.push_back(APercent); });
            EXPECT_EQ(file.WriteStr(content), kfOK);
            EXPECT_EQ(file.CloseFile(), kfOK);
            EXPECT_FALSE(progress.empty());
            EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
            return FDir.Read(AName);
        };
        const QByteArray first = save(S("a.pro"));
        EXPECT_EQ(save(S("a.pro")), first) << "the same content gives the same archive";
        TKvnFile back;
        std::vector<int> progress;
        back.SetProgressBar([&](int APercent) { progress.push_back(APercent); });
        ASSERT_EQ(back.OpenFile(FDir.File("a.pro")), kfOK);
        EXPECT_TRUE(back.InZip());
        EXPECT_EQ(back.asString(), content);
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_EQ(progress.back(), 100);
        // Stopped at the first piece, the open fails and the file stays closed.
        TKvnFile stopped;
        stopped.SetProgressBar([&](int) { stopped.UserAbort(); });
        EXPECT_EQ(stopped.OpenFile(FDir.File("a.pro")), kfAborted);
        EXPECT_FALSE(stopped.ISOpen());
    }
}

TEST_F(KvnFileTest, LongCommentIsCutBetweenCharacters)
{
    // 40000 two-byte characters do not fit the 16-bit comment length with the three mark bytes.
    const QString comment(40000, QChar(0xE4));
    TKvnFile file;
    ASSERT_EQ(file.CreateFile(FDir.File("c.pro")), kfOK);
    file.SetInZip(true);
    file.SetComment(comment);
    ASSERT_EQ(file.CloseFile(), kfOK);
    ASSERT_EQ(file.OpenFile(FDir.File("c.pro")), kfOK);
    EXPECT_EQ(file.Comment(), QString(32766, QChar(0xE4)));
}

TEST_F(KvnFileTest, FailedPackKeepsTheOldFile)
{
    const QString name = Write("keep.pro", "old content");
    TKvnFile file;
    ASSERT_EQ(file.CreateFile(name), kfOK);
    file.SetInZip(true);
    ASSERT_EQ(file.WriteStr(QString::fromLatin1(BigProjectText(200000))), kfOK);
    file.SetProgressBar([&](int) { file.UserAbort(); });
    EXPECT_EQ(file.CloseFile(), kfAborted);
    EXPECT_EQ(FDir.Read("keep.pro"), QByteArray("old content"));
}

TEST_F(KvnFileTest, CachedLoad)
{
    TKvnFile file;
    int calls = 0;
    file.SetOnCachedLoadFromFile([&](TStream* AStream, const String&) {
        ++calls;
        AStream->WriteBuffer("cached\r\n", 8);
        return calls == 1;
    });
    ASSERT_EQ(file.OpenFile(FDir.File("c.sym")), kfOK);
    EXPECT_EQ(ReadAll(file), QStringList({"cached"}));
    // When the hook answers false the disk is read, and what the hook wrote is dropped.
    ASSERT_EQ(file.CloseFile(), kfOK);
    ASSERT_EQ(file.OpenFile(Write("c.sym", "disk")), kfOK);
    EXPECT_EQ(ReadAll(file), QStringList({"disk"}));
}

TEST_F(KvnFileTest, EncodingOfFiles)
{
    EXPECT_FALSE(GetFileEncoding(FDir.File("none.ini")));
    EXPECT_FALSE(IsAnsiFile(Write("empty.ini", QByteArray())));
    EXPECT_TRUE(IsAnsiFile(Write("ansi.ini", "[A]")));
    EXPECT_FALSE(IsAnsiFile(Write("utf8.ini", "\xEF\xBB\xBF[A]")));
    ASSERT_TRUE(GetFileEncoding(FDir.File("utf8.ini")));
    EXPECT_EQ(*GetFileEncoding(FDir.File("utf8.ini")), TKvnEncoding::UTF8());

    EXPECT_TRUE(CreateUnicodeFile(FDir.File("new.ini")));
    EXPECT_EQ(FDir.Read("new.ini"), Bytes("\xFF\xFE", 2));
    EXPECT_FALSE(CreateUnicodeFile(FDir.File("new.ini")));
}

// Bytes encoded into memory that is used again are the bytes a write encodes, in every form,
// for broken surrogates too, and whatever the memory held before.
TEST_F(KvnFileTest, EncodingIntoKeptMemoryGivesTheWrittenBytes)
{
    const String texts[] = {
        String(),
        QStringLiteral("plain ASCII"),
        QString::fromUtf8("\xC3\xA4\xE2\x82\xAC \xF0\x9F\x98\x80 \xE4\xB8\xAD"),
        String(QChar(0xD800)) + u'x' + QChar(0xDC00) + QChar(0xD83D),
    };
    for (const TKvnEncoding& encoding : {TKvnEncoding::UTF8(), TKvnEncoding::FromCodePage(1200),
                                         TKvnEncoding::FromCodePage(1252)}) {
        QByteArray kept(1000, 'z');
        for (const String& text : texts) {
            encoding.EncodeInto(kept, text);
            EXPECT_EQ(kept, encoding.Encode(text))
                << encoding.CodePage() << " " << text.toStdString();
        }
    }
}

TEST_F(KvnFileTest, SettingsFileBecomesUnicode)
{
    EXPECT_TRUE(ConvertSettingsFileToUnicode(FDir.File("KvnCad.INI")));
    EXPECT_EQ(FDir.Read("KvnCad.INI"), Bytes("\xFF\xFE", 2));
    EXPECT_FALSE(ConvertSettingsFileToUnicode(FDir.File("KvnCad.INI")));

    const QByteArray ansi = StringToCodePage(S("[A]\r\nName=Jürgen\r\n"), 0);
    Write("Other.INI", ansi);
    Write("Other.bak", "older backup");
    EXPECT_TRUE(ConvertSettingsFileToUnicode(FDir.File("Other.INI")));
    EXPECT_EQ(FDir.Read("Other.INI"), Utf16(S("[A]\r\nName=Jürgen\r\n"), false));
    EXPECT_EQ(FDir.Read("Other.bak"), QByteArray("older backup"));

    Write("Third.INI", ansi);
    EXPECT_TRUE(ConvertSettingsFileToUnicode(FDir.File("Third.INI")));
    EXPECT_EQ(FDir.Read("Third.bak"), ansi);
}

TEST_F(KvnFileTest, SmallArchivesAreTakenForArchivesAgain)
{
    // Archives of every size up to the limit, some just below it, must still be unpacked.
    const QString name = FDir.File("small.pro");
    QString content;
    quint32 random = 1;
    for (int length = 400; length < 600; ++length) {
        while (content.size() < length) {
            random = random * 1103515245 + 12345;
            content += QChar(char16_t(u'!' + (random >> 16) % 90));
        }
        SCOPED_TRACE(testing::Message() << "length " << length);
        TKvnFile file;
        ASSERT_EQ(file.CreateFile(name), kfOK);
        file.SetInZip(true);
        ASSERT_EQ(file.WriteStr(content), kfOK);
        ASSERT_EQ(file.CloseFile(), kfOK);
        EXPECT_GE(QFileInfo(name).size(), 592) << length;
        TKvnFile back;
        ASSERT_EQ(back.OpenFile(name), kfOK);
        EXPECT_TRUE(back.InZip()) << length;
        EXPECT_EQ(back.asString(), content) << length;
    }
}

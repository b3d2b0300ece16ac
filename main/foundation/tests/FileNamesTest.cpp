/*
 * Pins down the file name helpers and the small readers and writers of titles and first lines by
 * comparing exact results for literal inputs. The string checks need no files of their own and run
 * from tables or single calls. The reader tests share a fixture that gives each test a new
 * temporary folder, so a file written by one cannot affect another. They write raw bytes first,
 * which keeps line endings and encodings under the test's control, then read them back.
 */
#include "foundation/FileNames.h"
#include "foundation/tests/TextTestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(FileNames, GetFileNamePartKinds)
{
    // The index into parts is the kind: 0 base name, 1 extension with its dot, 2 both, 3 path
    // without extension, 4 folder with its closing separator. Only the last dot after the last
    // separator splits, so "file.tar.gz" gives "file.tar" and ".gz".
    const struct {
        const char* name;
        const char* parts[5];
    } cases[] = {
        {"C:\\dir\\name.ext", {"name", ".ext", "name.ext", "C:\\dir\\name", "C:\\dir\\"}},
        {"/home/u/a.b/file", {"file", "", "file", "/home/u/a.b/file", "/home/u/a.b/"}},
        {"dir\\file.tar.gz", {"file.tar", ".gz", "file.tar.gz", "dir\\file.tar", "dir\\"}},
        {"C:file.txt", {"file", ".txt", "file.txt", "C:file", "C:"}},
        {"file", {"file", "", "file", "file", ""}},
        {".bashrc", {"", ".bashrc", ".bashrc", "", ""}},
        {"a.b\\", {"", "", "", "a.b\\", "a.b\\"}},
        {"", {"", "", "", "", ""}},
    };
    for (const auto& c : cases) {
        for (int kind = 0; kind < 5; ++kind)
            EXPECT_EQ(GetFileNamePart(kind, S(c.name)), S(c.parts[kind])) << c.name << " " << kind;
        EXPECT_EQ(GetFileNamePart(5, S(c.name)), QString()) << c.name;
    }
    EXPECT_EQ(FileNameWithoutQuery(S("C:\\x\\name?v=1")), S("name"));
    EXPECT_EQ(FileNameWithoutQuery(S("/x/doc.pdf")), S("doc"));
}

TEST(FileNames, JoiningKeepsExactlyOneSeparator)
{
    // The two functions differ for a name that starts with a separator or drive: "C:\a\" with "\b"
    // expands to "\b" but joins to "C:\a\b". They also differ for an empty name, where only
    // expanding adds the closing separator. A folder starting with a slash gets a slash, the
    // others a backslash.
    const struct {
        const char* folder;
        const char* name;
        const char* expanded;
        const char* joined;
    } cases[] = {
        {"C:\\a", "b.txt", "C:\\a\\b.txt", "C:\\a\\b.txt"},
        {"C:\\a\\", "b", "C:\\a\\b", "C:\\a\\b"},
        {"C:\\a", "\\b", "\\b", "C:\\a\\b"},
        {"C:\\a\\", "\\b", "\\b", "C:\\a\\b"},
        {"C:\\a", "D:\\x", "D:\\x", "C:\\a\\D:\\x"},
        {"", "b", "b", "b"},
        {"C:\\a", "", "C:\\a\\", "C:\\a"},
        {"/home/u", "b", "/home/u/b", "/home/u/b"},
        {"/home/u/", "/b", "/b", "/home/u/b"},
        {"rel", "b", "rel\\b", "rel\\b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExpandRelativePath(S(c.folder), S(c.name)), S(c.expanded))
            << c.folder << " + " << c.name;
        EXPECT_EQ(JoinPath(S(c.folder), S(c.name)), S(c.joined)) << c.folder << " + " << c.name;
    }
    // Blank includes text made only of spaces, which comes back untrimmed.
    EXPECT_EQ(IncludeTrailingBackslashIfNotBlank(S("  ")), S("  "));
    EXPECT_EQ(IncludeTrailingBackslashIfNotBlank(S("C:\\a")), S("C:\\a\\"));
    EXPECT_EQ(IncludeTrailingBackslashIfNotBlank(S("C:\\a\\")), S("C:\\a\\"));
    EXPECT_EQ(IncludeTrailingBackslashIfNotBlank(S("/a")), S("/a/"));
}

TEST(FileNames, Encodings)
{
    EXPECT_EQ(PercentEncodeFileNameChars(S("a?b")), S("a%3Fb"));
    EXPECT_EQ(PercentEncodeFileNameChars(S("\"*/:<>?\\|x%")), S("%22%2A%2F%3A%3C%3E%3F%5C%7Cx%"));
    // The space becomes an underscore and the seven marks become B to H in this order, so a dot
    // turns into D.
    EXPECT_EQ(EncodeFileNameChars(S("a b\\/.:,*?")), S("a_bBCDEFGH"));
    // The stored mapping is lossy: different texts meet in one name.
    EXPECT_EQ(EncodeFileNameChars(S("1.2")), EncodeFileNameChars(S("1D2")));
}

TEST(FileNames, KindsOfFiles)
{
    // The flag picks the accepted extensions: .pro and .std when false, .sym when true, in any
    // letter case.
    EXPECT_TRUE(IsProjectFileName(S("x\\a.pro"), false));
    EXPECT_TRUE(IsProjectFileName(S("a.Std"), false));
    EXPECT_FALSE(IsProjectFileName(S("a.sym"), false));
    EXPECT_TRUE(IsProjectFileName(S("a.SYM"), true));
    EXPECT_FALSE(IsProjectFileName(S("a.pro"), true));
    EXPECT_FALSE(IsProjectFileName(S("a.pro\\b"), false));
    EXPECT_TRUE(IsDxfDwgFileName(S("/p/a.dwg")));
    EXPECT_TRUE(IsDxfDwgFileName(S("a.DXF")));
    EXPECT_FALSE(IsDxfDwgFileName(S("a.dxf.bak")));
    EXPECT_EQ(GetShortPath(S("/a b/c")), S("/a b/c"));
}

class FileReaders : public ::testing::Test {
protected:
    QString Path(const char* name) const { return FDir.filePath(QString::fromLatin1(name)); }
    QString Write(const char* name, const QByteArray& data) const
    {
        // The file closes when it goes out of scope, so the data is flushed before the caller
        // opens the returned path.
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return file.fileName();
    }

    QTemporaryDir FDir;
};

TEST_F(FileReaders, TitleLines)
{
    EXPECT_EQ(ReadFileTitleLine(Write("a.def", "; defs\r\n.title  'My Defs' \r\nX\r\n")),
              S("My Defs"));
    // The directive stands on the fourth line here, too late to be found; in the next check a
    // leading space rules it out.
    EXPECT_EQ(ReadFileTitleLine(Write("b.def", "1\n2\n3\n.TITLE late\n")), QString());
    EXPECT_EQ(ReadFileTitleLine(Write("c.def", " .TITLE indented\n")), QString());
    EXPECT_EQ(ReadFileTitleLine(Path("missing.def")), QString());
    // The file exists and holds a title, so the empty result comes from the star in its name.
    Write("d*.def", ".TITLE star\n");
    EXPECT_EQ(ReadFileTitleLine(Path("d*.def")), QString());
    // UTF-16LE with byte-order mark, Latin-1 without one.
    QByteArray utf16("\xFF\xFE", 2);
    const QString text = S(".TITLE \"Zürich\"\r\n");
    // size() counts two-byte units, hence the doubling. The units are in host order, which fits
    // the mark on a little-endian machine.
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    EXPECT_EQ(ReadFileTitleLine(Write("e.def", utf16)), S("Zürich"));
    EXPECT_EQ(ReadFileTitleLine(Write("f.def", ".TITLE Z\xFCrich\n")), S("Zürich"));

    // The "#@#" prefix is removed but the trailing space stays; an incomplete prefix gives no
    // title.
    EXPECT_EQ(ReadSchFileTitle(Write("a.sch", "#@#Main panel \r\nbody")), S("Main panel "));
    EXPECT_EQ(ReadSchFileTitle(Write("b.sch", "#@\nbody")), QString());
    EXPECT_EQ(ReadSchFileTitle(Path("missing.sch")), QString());
}

TEST_F(FileReaders, FirstLineAndWriteLine)
{
    // The preset value shows the difference between failure, which leaves the variable alone, and
    // an empty file, which succeeds and clears it.
    QString line = S("old");
    EXPECT_FALSE(ReadFirstLineOfFile(Path("missing.lgn"), line));
    EXPECT_EQ(line, S("old"));
    EXPECT_TRUE(ReadFirstLineOfFile(Write("empty.lgn", ""), line));
    EXPECT_EQ(line, QString());
    EXPECT_TRUE(ReadFirstLineOfFile(Write("cr.lgn", "one\rtwo"), line));
    EXPECT_EQ(line, S("one"));
    // A first line longer than one read.
    const QByteArray longLine(100000, 'x');
    EXPECT_TRUE(ReadFirstLineOfFile(Write("long.lgn", longLine + "\r\nnext"), line));
    EXPECT_EQ(line.size(), longLine.size());
    // Each character is stored as the bytes 0A 01, so a search for a newline byte would cut the
    // line at its start.
    const QString wide = QString(30000, QChar(0x010A)) + S("\nnext\n"); // 0x0A inside characters
    QByteArray utf16("\xFF\xFE", 2);
    utf16.append(reinterpret_cast<const char*>(wide.utf16()), wide.size() * 2);
    EXPECT_TRUE(ReadFirstLineOfFile(Write("wide.lgn", utf16), line));
    EXPECT_EQ(line, QString(30000, QChar(0x010A)));

    const QString splash = Path("SPLASH.LGN");
    EXPECT_TRUE(WriteLineToFile(S("logo ä.bmp"), splash));
    EXPECT_TRUE(ReadFirstLineOfFile(splash, line));
    EXPECT_EQ(line, S("logo ä.bmp"));
    // The text is stored as UTF-8 without a mark and ends in one line feed: 12 bytes, two of them
    // for the umlaut.
    EXPECT_EQ(GetFileSizeByName(splash), QByteArray("logo \xC3\xA4.bmp\n").size());
    // A blank text writes nothing and leaves the file.
    EXPECT_FALSE(WriteLineToFile(S("  "), splash));
    EXPECT_TRUE(ReadFirstLineOfFile(splash, line));
    EXPECT_EQ(line, S("logo ä.bmp"));
    // An I/O error is reported, not swallowed.
    EXPECT_FALSE(WriteLineToFile(S("x"), Path("no such folder/SPLASH.LGN")));

    EXPECT_EQ(GetFileSizeByName(Path("missing")), -1);
    // A folder counts as no file and gives -1 as well.
    EXPECT_EQ(GetFileSizeByName(FDir.path()), -1);
}

TEST_F(FileReaders, StoredNamesAreFoundInAnyCase)
{
    Write("Title.DEF", ".TITLE Found\n");
    // The name differs from the one on disk in letter case and ends with a backslash part, so
    // plain opening would fail on a case-sensitive system.
    const QString stored = QDir::toNativeSeparators(FDir.path()) + S("\\title.def");
    EXPECT_EQ(ReadFileTitleLine(stored), S("Found"));
    EXPECT_EQ(GetFileSizeByName(stored), 13);
    // Reading back through the spelling on disk proves that the existing file was overwritten and
    // no second one created beside it.
    EXPECT_TRUE(WriteLineToFile(S("again"), stored));
    QString line;
    EXPECT_TRUE(ReadFirstLineOfFile(Path("Title.DEF"), line));
    EXPECT_EQ(line, S("again"));
}

TEST(FileNames, LanguagePdfFileName)
{
    EXPECT_EQ(LanguagePdfFileNameForLangId(S("Manual_"), 1045), S("Manual_pl.pdf"));
    EXPECT_EQ(LanguagePdfFileNameForLangId(S("Manual_"), 1033), S("Manual_uk.pdf"));
    // An id without a suffix of its own falls back to the one used for 1033.
    EXPECT_EQ(LanguagePdfFileNameForLangId(S("Manual_"), 0x7F7F), S("Manual_uk.pdf"));
}

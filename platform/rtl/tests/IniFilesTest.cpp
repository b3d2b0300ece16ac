/*
 * Checks INI reading and writing on real files in a temporary folder, mostly by comparing the
 * whole file byte for byte after a write. A test puts bytes on disk, opens them through TIniFile
 * or TMemIniFile, and looks at the values returned and the bytes left behind. TIniFile notices
 * changes on disk, so several objects on one path see each other's work; TMemIniFile keeps the
 * copy it loaded until UpdateFile, and an open TIniWriteBatch holds that output back until the
 * outermost batch ends. Steps within a test build on the file left by earlier ones.
 */
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"

#include "tests/testmain/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

QByteArray Utf16LE(const QString& text)
{
    // Copies the code units in the host's byte order, which is little-endian on the hosts this
    // expects. size() counts units of two bytes. No byte order mark is added; callers put it in
    // front.
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// Copies the list into a type that EXPECT_EQ can compare and print as a whole, so order and count
// are checked along with the text.
QStringList Lines(TStrings& list)
{
    QStringList out;
    for (int i = 0; i < list.Count(); ++i)
        out += list[i];
    return out;
}

// GoogleTest builds a new fixture for each test, so files never carry over from one to the next.
// Name only forms a path, which lets a test begin with a file that does not exist.
class IniFile : public ::testing::Test {
protected:
    mrltest::TempDir FDir;
    QString Name(const char* file = "test.ini") const { return FDir.File(QString::fromUtf8(file)); }
};

// One line or pair of lines for each reading rule: quoting, repeated keys, damaged lines, an
// unclosed header and a section that occurs twice. The rewrite test uses the same bytes to show
// that none of these oddities is tidied up.
const QByteArray Sample = "; settings\r\n"
                          "stray=before any section\r\n"
                          "[SystemData]\r\n"
                          "  Title = \"  Mrl CAD  \"  \r\n"
                          "Single='x'\r\n"
                          "Mixed=\"x'\r\n"
                          "Inner=a \"b\" c\r\n"
                          "Empty=\r\n"
                          "Key=first\r\n"
                          "KEY=second\r\n"
                          "Semi=a ; not a comment\r\n"
                          "this line is damaged\r\n"
                          "=no key\r\n"
                          "[broken section\r\n"
                          "Tail=1\r\n"
                          "\r\n"
                          "[ Other ]\r\n"
                          "Hex=$1F\r\n"
                          "[systemdata]\r\n"
                          "Key=third\r\n"
                          "Later=hidden\r\n";

TEST_F(IniFile, ReadsLikeThePlatformProfileReader)
{
    FDir.Write("test.ini", Sample);
    TIniFile ini(Name());
    struct Case {
        const char* Section;
        const char* Key;
        const char* Expected;
    } cases[] = {
        {"SystemData", "Title", "  Mrl CAD  "}, // trimmed, then one pair of quotes removed
        {"systemDATA", "title", "  Mrl CAD  "}, // names compare without case
        {"SystemData", "Single", "x"},          // single quotes too
        {"SystemData", "Mixed", "\"x'"},        // quotes must match
        {"SystemData", "Inner", "a \"b\" c"},   // only enclosing quotes
        {"SystemData", "Empty", ""},            // present but empty: not the default
        {"SystemData", "Key", "first"},         // first match wins
        {"SystemData", "Semi", "a ; not a comment"},
        {"SystemData", "Tail", "1"}, // damaged lines do not end the section
        {" Other ", "Hex", "$1F"},
        {"SystemData", "Later", "<def>"}, // a repeated section is not read
        {"", "stray", "<def>"},           // keys before the first section are not read
        {"SystemData", "Missing", "<def>"},
        {"Nowhere", "Key", "<def>"},
    };
    // "<def>" occurs nowhere in the sample, so getting it back means the key was not found, which
    // an empty string could not tell apart from "Empty=".
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadString(c.Section, c.Key, "<def>"), QString::fromUtf8(c.Expected))
            << c.Section << "/" << c.Key;

    TStringList list;
    ini.ReadSection("SYSTEMDATA", &list);
    // Key is listed once although KEY repeats it, and the lines without a key or without an equals
    // sign are left out. Tail still belongs here because "[broken section" opens no section.
    EXPECT_EQ(Lines(list),
              QStringList({"Title", "Single", "Mixed", "Inner", "Empty", "Key", "Semi", "Tail"}));
    // The list still holds the keys from the call before; the expectation shows that a read
    // replaces the contents instead of adding to them.
    ini.ReadSections(&list);
    EXPECT_EQ(Lines(list), QStringList({"SystemData", "Other"}));
    ini.ReadSectionValues("Other", &list);
    EXPECT_EQ(Lines(list), QStringList({"Hex=$1F"}));
    EXPECT_TRUE(ini.SectionExists("other"));
    EXPECT_FALSE(ini.SectionExists("Nowhere"));
    EXPECT_TRUE(ini.ValueExists("SystemData", "EMPTY"));
    EXPECT_FALSE(ini.ValueExists("SystemData", "Later"));
}

TEST_F(IniFile, TypedReadersAndWriters)
{
    FDir.Write("test.ini",
               "[N]\n"
               "a=$1F\nb=0x1f\nc=0X1F\nd=-12\ne= 42 \nf=12abc\ng=$FFFFFFFF\nh=2147483648\n"
               "i=-2147483648\nj=\nk=$\nl=0x\nm=--1\nn=+7\n"
               "t0=0\nt1=1\nt2=2\ntyes=Yes\n"
               "f1=2,5\nf2=1.25\nf3=1e3\nf4=x\nf5=nan\n");
    TIniFile ini(Name());
    // 99 is the default and marks text that is not a whole number, such as "12abc", "--1" or a
    // bare "$" or "0x". Hex may fill all 32 bits, so $FFFFFFFF becomes -1, but decimal 2147483648
    // is one above the largest Integer and gives the default.
    const std::pair<const char*, Integer> ints[] = {
        {"a", 31},  {"b", 31}, {"c", 31},
        {"d", -12}, {"e", 42}, {"f", 99},
        {"g", -1},  {"h", 99}, {"i", std::numeric_limits<Integer>::min()},
        {"j", 99},  {"k", 99}, {"l", 99},
        {"m", 99},  {"n", 7},  {"zz", 99}};
    for (const auto& [key, expected] : ints)
        EXPECT_EQ(ini.ReadInteger("n", key, 99), expected) << key;
    // The same two texts fit in 64 bits, so here neither wraps nor falls back to the default.
    EXPECT_EQ(ini.ReadInt64("n", "h", 0), 2147483648LL);
    EXPECT_EQ(ini.ReadInt64("n", "g", 0), 0xFFFFFFFFLL);

    // A boolean is read as a number, and anything but zero is true. The defaults are chosen
    // opposite to the expected result where the key holds a number, so a fallback would show.
    EXPECT_FALSE(ini.ReadBool("n", "t0", true));
    EXPECT_TRUE(ini.ReadBool("n", "t1", false));
    EXPECT_TRUE(ini.ReadBool("n", "t2", false));
    EXPECT_FALSE(ini.ReadBool("n", "tyes", false)); // not a number: the default
    EXPECT_TRUE(ini.ReadBool("n", "missing", true));

    // Comma and point are both taken as the decimal sign, whatever the locale. "nan" is refused
    // like any other text that gives no usable number.
    EXPECT_DOUBLE_EQ(ini.ReadFloat("n", "f1", 0), 2.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("n", "f2", 0), 1.25);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("n", "f3", 0), 1000);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("n", "f4", 7), 7);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("n", "f5", 7), 7);

    ini.WriteBool("w", "on", true);
    ini.WriteBool("w", "off", false);
    ini.WriteInteger("w", "int", -5);
    ini.WriteInt64("w", "big", 1LL << 40);
    ini.WriteFloat("w", "float", 0.1);
    TStringList list;
    ini.ReadSectionValues("w", &list);
    // Booleans are stored as 1 and 0, which ReadBool can read back, and 0.1 is written in its
    // short form rather than with all the digits of the double.
    EXPECT_EQ(Lines(list),
              QStringList({"on=1", "off=0", "int=-5", "big=1099511627776", "float=0.1"}));
}

TEST_F(IniFile, Utf16FileKeepsEverythingButTheChangedLine)
{
    // The Ł cannot be held in Latin-1, and the line without an equals sign and the blank line are
    // there to be carried through the write unchanged.
    const QString text = QStringLiteral("[SystemData]\r\nProgramTitle=Schaltplan Ä\r\n"
                                        "UserName=Łukasz\r\nnot a key\r\n\r\n[Other]\r\nX=1\r\n");
    const QByteArray original = QByteArray("\xFF\xFE", 2) + Utf16LE(text);
    FDir.Write("test.ini", original);

    TIniFile ini(Name());
    EXPECT_EQ(ini.Encoding(), TIniEncoding::Utf16LE);
    EXPECT_EQ(ini.ReadString("SystemData", "UserName", ""), QStringLiteral("Łukasz"));
    // Section and key are given in lower case on purpose: the write must find the existing line
    // and keep its spelling, so the file still says UserName.
    ini.WriteString("systemdata", "username", QStringLiteral("Żaneta"));

    const QString expected =
        QString(text).replace(QStringLiteral("UserName=Łukasz"), QStringLiteral("UserName=Żaneta"));
    EXPECT_EQ(FDir.Read("test.ini"), QByteArray("\xFF\xFE", 2) + Utf16LE(expected));

    // New keys go to the end of their section, new sections to the end of the file.
    ini.WriteString("SystemData", "Lock", QStringLiteral("!§No"));
    ini.WriteString("New", "A", "1");
    // replace() changes the string it is called on, so a copy is taken and expected stays as it
    // was. Lock goes below the damaged line but above the blank line that separates the sections,
    // and the new section gets a blank line of its own in front.
    const QString grown = QString(expected).replace(QStringLiteral("not a key\r\n"),
                                                    QStringLiteral("not a key\r\nLock=!§No\r\n")) +
                          QStringLiteral("\r\n[New]\r\nA=1\r\n");
    EXPECT_EQ(FDir.Read("test.ini"), QByteArray("\xFF\xFE", 2) + Utf16LE(grown));
    EXPECT_EQ(TIniFile(Name()).ReadString("SystemData", "Lock", ""), QStringLiteral("!§No"));
}

TEST_F(IniFile, AnsiAndUtf8FilesKeepTheirEncoding)
{
    // Not valid UTF-8, so ANSI; a byte the code page might not map (0x81) stays as it is.
    const QByteArray ansi = "[SystemData]\nLocked=!\xA7Yes\nRaw=\x81\xE4\nName=old\n";
    FDir.Write("ansi.ini", ansi);
    TIniFile a(Name("ansi.ini"));
    EXPECT_EQ(a.Encoding(), TIniEncoding::Ansi);
    EXPECT_EQ(a.ReadString("SystemData", "Locked", ""), QStringLiteral("!§Yes"));
    // Only the Name line is encoded anew. If the whole text were decoded and encoded again, a byte
    // such as 0x81 could be lost.
    a.WriteString("SystemData", "Name", QStringLiteral("Müller"));
    EXPECT_EQ(FDir.Read("ansi.ini"),
              "[SystemData]\nLocked=!\xA7Yes\nRaw=\x81\xE4\nName=M\xFCller\n");

    // A character the code page lacks is refused and the copy in memory stays whole.
    TMemIniFile mem(Name("ansi.ini"));
    // This file already holds ANSI bytes, so it cannot switch to a wider encoding the way a pure
    // ASCII file does. The second call also shows that the section is not left behind, empty, when
    // its first key is refused.
    EXPECT_THROW(mem.WriteString("SystemData", "Name", QStringLiteral("中")), EIniFileException);
    EXPECT_THROW(mem.WriteString("New", "Name", QStringLiteral("中")), EIniFileException);
    EXPECT_EQ(mem.ReadString("SystemData", "Name", ""), QStringLiteral("Müller"));
    EXPECT_FALSE(mem.SectionExists("New"));

    const QByteArray utf8 = "\xEF\xBB\xBF[S]\r\nA=\xC2\xA7\r\nB=x";
    FDir.Write("bom.ini", utf8);
    TIniFile b(Name("bom.ini"));
    EXPECT_EQ(b.Encoding(), TIniEncoding::Utf8Bom);
    EXPECT_EQ(b.ReadString("S", "A", ""), QStringLiteral("§"));
    b.WriteString("S", "B", QStringLiteral("ÿ")); // the last line keeps having no line end
    EXPECT_EQ(FDir.Read("bom.ini"), "\xEF\xBB\xBF[S]\r\nA=\xC2\xA7\r\nB=\xC3\xBF");
    // B was the last line and had no line end, so it must get one first; otherwise the result
    // would be a single line "B=ÿC=c".
    b.WriteString("S", "C", "c");
    EXPECT_EQ(FDir.Read("bom.ini"), "\xEF\xBB\xBF[S]\r\nA=\xC2\xA7\r\nB=\xC3\xBF\r\nC=c\r\n");

    FDir.Write("plain.ini", "[S]\nA=\xC3\xA4\n");
    // C3 A4 is a valid two-byte sequence and there is no mark, so the file counts as plain UTF-8
    // and not as ANSI.
    EXPECT_EQ(TIniFile(Name("plain.ini")).Encoding(), TIniEncoding::Utf8);
}

TEST_F(IniFile, MissingFileIsCreatedOnFirstWriteInTheRequestedEncoding)
{
    const QString name = Name("new.ini");
    // The encoding passed here matters because there is no file yet whose own encoding could be
    // found.
    TIniFile ini(name, TIniEncoding::Utf16LE);
    EXPECT_EQ(ini.ReadString("A", "B", "def"), "def");
    ini.DeleteKey("A", "B"); // nothing to delete: no file appears
    ini.EraseSection("A");
    EXPECT_FALSE(QFileInfo::exists(name));
    ini.WriteString("A", "B", "c");
    // A new file uses CR LF, and its first section has no blank line in front of it.
    EXPECT_EQ(FDir.Read("new.ini"), QByteArray("\xFF\xFE", 2) + Utf16LE("[A]\r\nB=c\r\n"));
    // A write uses a lock file beside the target, which must be gone once the call returns.
    EXPECT_FALSE(QFileInfo::exists(name + ".lock"));
}

TEST_F(IniFile, DamagedLinesSurviveRewritesByteForByte)
{
    // The lone 0xFF makes the file invalid as UTF-8, so it is handled as ANSI. "[no close" opens
    // no section, which is why A is still found in S and changed in place.
    const QByteArray damaged =
        "junk before\r\n[S]\r\n\x01\x02 binary\xFF\r\n=x\r\n[no close\r\nA=1\r\n";
    FDir.Write("test.ini", damaged);
    TIniFile ini(Name());
    ini.WriteString("S", "A", "2");
    ini.WriteString("S", "B", "3");
    EXPECT_EQ(FDir.Read("test.ini"),
              "junk before\r\n[S]\r\n\x01\x02 binary\xFF\r\n=x\r\n[no close\r\nA=2\r\nB=3\r\n");
}

TEST_F(IniFile, ARewriteLeavesTheFileAsItStoodAndFailsWhereAWriteWould)
{
    FDir.Write("test.ini", Sample);
    TIniFile ini(Name());
    ini.Rewrite();
    EXPECT_EQ(FDir.Read("test.ini"), Sample);
    EXPECT_FALSE(QFileInfo::exists(Name() + ".lock"));

    TIniFile fresh(Name("new.ini"), TIniEncoding::Utf16LE);
    fresh.Rewrite();
    // With nothing to store, the new file consists of the two bytes of the mark alone.
    EXPECT_EQ(FDir.Read("new.ini"), QByteArray("\xFF\xFE", 2));

    // A folder that cannot be made: the rewrite raises and creates nothing.
    FDir.Write("file", "x");
    // "file" is an ordinary file, so no folder of that name can be created to hold test.ini.
    TIniFile nowhere(FDir.File("file/test.ini"));
    EXPECT_THROW(nowhere.Rewrite(), EIniFileException);
    EXPECT_EQ(FDir.Read("file"), "x");
}

TEST_F(IniFile, EraseSectionAndDeleteKeyRemoveEveryCopy)
{
    FDir.Write("test.ini", "[A]\nx=1\ny=2\nX=3\n\n[B]\nz=1\n[a]\nw=1\n");
    TIniFile ini(Name());
    // Both x=1 and X=3 have to go. Reading takes the first match, so removing only the first would
    // bring the value 3 into view instead of deleting the key.
    ini.DeleteKey("a", "X");
    EXPECT_EQ(FDir.Read("test.ini"), "[A]\ny=2\n\n[B]\nz=1\n[a]\nw=1\n");
    // The second [a] is hidden while the first exists; were it left in the file, erasing the
    // section would make w=1 readable.
    ini.EraseSection("A");
    EXPECT_EQ(FDir.Read("test.ini"), "[B]\nz=1\n");
    EXPECT_FALSE(ini.SectionExists("A"));
}

TEST_F(IniFile, ValuesAreNeverCutAndUnsafeTextIsRefused)
{
    TIniFile ini(Name());
    // 5001 characters, with a distinct one at the very end, so a value cut at any length fails the
    // comparison.
    const QString longValue = QString(5000, u'v') + u'Ω';
    ini.WriteString("S", "Long", longValue);
    EXPECT_EQ(TIniFile(Name()).ReadString("S", "Long", ""), longValue);

    // Taken before the refused calls, to show at the end that none of them touched the file.
    const QByteArray before = FDir.Read("test.ini");
    // The line breaks would turn one value into a new [Admin] section with its own Lock key. The
    // names below are refused for similar reasons: they contain an equals sign or a closing
    // bracket, are empty, or would make the line a comment.
    EXPECT_THROW(ini.WriteString("S", "K", "a\r\n[Admin]\r\nLock=1"), EIniFileException);
    EXPECT_THROW(ini.WriteString("S", "K=1", "v"), EIniFileException);
    EXPECT_THROW(ini.WriteString("S]", "K", "v"), EIniFileException);
    EXPECT_THROW(ini.WriteString("", "K", "v"), EIniFileException);
    EXPECT_THROW(ini.WriteString("S", ";K", "v"), EIniFileException);
    EXPECT_EQ(FDir.Read("test.ini"), before);
}

TEST_F(IniFile, SecondObjectAndOtherWritersAreSeenAtOnce)
{
    TIniFile first(Name());
    TIniFile second(Name());
    // This read comes before the file exists, so second has already seen it missing. The next read
    // must still notice that first has created it.
    EXPECT_EQ(second.ReadString("S", "K", "none"), "none");
    first.WriteString("S", "K", "1");
    EXPECT_EQ(second.ReadString("S", "K", "none"), "1");
    second.WriteString("S", "L", "2"); // re-reads before writing: first's key stays
    EXPECT_EQ(first.ReadString("S", "K", ""), "1");
    EXPECT_EQ(first.ReadString("S", "L", ""), "2");

    // An edit in place of the same size is seen too.
    QByteArray bytes = FDir.Read("test.ini");
    bytes.replace("K=1", "K=9");
    FDir.Write("test.ini", bytes);
    // Leaves the access time alone and sets the modification time to now. The size is the same as
    // before, so it cannot give the edit away.
    struct timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
    ::utimensat(AT_FDCWD, QFile::encodeName(Name()).constData(), times, 0);
    EXPECT_EQ(first.ReadString("S", "K", ""), "9");

    // Once the file is gone the default must come back, not the value read a moment ago.
    QFile::remove(Name());
    EXPECT_EQ(first.ReadString("S", "K", "gone"), "gone");
}

TEST_F(IniFile, ConcurrentWritersLoseNothing)
{
    constexpr int Writers = 4;
    constexpr int Keys = 6;
    std::vector<std::thread> threads;
    for (int w = 0; w < Writers; ++w)
        threads.emplace_back([&, w] {
            // Each thread has its own object, so nothing but the file is shared. A write reads,
            // changes and replaces the whole file; if two of these overlapped, one thread's key
            // would vanish.
            TIniFile ini(Name());
            for (int k = 0; k < Keys; ++k)
                ini.WriteInteger("S", QStringLiteral("W%1K%2").arg(w).arg(k), k);
        });
    // The threads refer to this test's locals and must end before the keys are counted.
    for (auto& t : threads)
        t.join();
    TStringList keys;
    TIniFile(Name()).ReadSection("S", &keys);
    // The names W0K0 to W3K5 are all different, so 24 keys means no write was lost.
    EXPECT_EQ(keys.Count(), Writers * Keys);
}

TEST_F(IniFile, ReplaceKeepsLinksAndPermissions)
{
    const QString real = Name("real.ini");
    FDir.Write("real.ini", "[S]\nA=1\n");
    ::chmod(QFile::encodeName(real).constData(), 0640);
    ASSERT_TRUE(QFile::link(real, Name("link.ini")));
    TIniFile ini(Name("link.ini"));
    // Replacing the file at the link's own path would turn the link into an ordinary file and
    // leave real.ini with the old value. The write has to go to the target.
    ini.WriteString("S", "A", "2");
    EXPECT_TRUE(QFileInfo(Name("link.ini")).isSymLink());
    EXPECT_EQ(FDir.Read("real.ini"), "[S]\nA=2\n");
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
    // The mask drops the file type bits. 0640 is neither of the usual modes for new files, 0644
    // and 0600, so a replacement that does not copy the mode is noticed.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(IniFile, UnreadableFileIsNeverOverwritten)
{
    // A folder in place of the file cannot be read: a write must fail, not replace it.
    ASSERT_TRUE(QDir(FDir.Path()).mkdir("dir.ini"));
    TIniFile ini(Name("dir.ini"));
    // Reading does not report the failure and just gives the default, so the write is where the
    // caller learns of it.
    EXPECT_EQ(ini.ReadString("S", "A", "def"), "def");
    EXPECT_THROW(ini.WriteString("S", "A", "1"), EIniFileException);
    EXPECT_TRUE(QFileInfo(Name("dir.ini")).isDir());
}

TEST_F(IniFile, MemIniFileReadsOnceAndWritesOnUpdate)
{
    FDir.Write("test.ini", "[S]\r\nA=1\r\n; keep me\r\n");
    TMemIniFile mem(Name());
    // Changes the file after it was loaded. The object does not look at it again, and UpdateFile
    // later puts its own copy in place, so "changed" is lost.
    FDir.Write("test.ini", "[S]\r\nA=changed\r\n; keep me\r\n");
    EXPECT_EQ(mem.ReadString("S", "A", ""), "1");
    mem.WriteString("S", "B", "2");
    mem.WriteString("T", "C", "3");
    EXPECT_EQ(FDir.Read("test.ini"), "[S]\r\nA=changed\r\n; keep me\r\n");
    mem.UpdateFile();
    // B goes after the last key and above the trailing comment, which stays at the end of the
    // section.
    EXPECT_EQ(FDir.Read("test.ini"), "[S]\r\nA=1\r\nB=2\r\n; keep me\r\n\r\n[T]\r\nC=3\r\n");

    // A refused write changes nothing held.
    EXPECT_THROW(mem.WriteString("S", "A", "x\ny"), EIniFileException);
    EXPECT_EQ(mem.ReadString("S", "A", ""), "1");

    TMemIniFile missing(Name("none.ini"), TIniEncoding::Utf8Bom);
    missing.UpdateFile(); // nothing changed: no file
    EXPECT_FALSE(QFileInfo::exists(Name("none.ini")));
    missing.WriteString("S", "A", "ä");
    missing.UpdateFile();
    EXPECT_EQ(FDir.Read("none.ini"), "\xEF\xBB\xBF[S]\r\nA=\xC3\xA4\r\n");
}

TEST_F(IniFile, AWriteBatchWritesEachFileOnceAtItsEnd)
{
    FDir.Write("test.ini", "[S]\r\nA=1\r\n");
    QByteArray expected = "[S]\r\nA=1\r\nN=49\r\n";
    {
        TIniWriteBatch batch;
        // Every round opens a new object, which must see what the previous one stored although the
        // disk has not changed. In round 0 N is missing and the default -1 equals i - 1; in round
        // 49 it reads 48 and writes 49.
        for (int i = 0; i < 50; ++i) {
            TMemIniFile ini(Name());
            // A durable write among them keeps the batch's write durable.
            ini.SetSync(i == 7 ? TIniSync::Durable : TIniSync::AtomicOnly);
            EXPECT_EQ(ini.ReadInteger("S", "N", -1), i - 1);
            ini.WriteInteger("S", "N", i);
            ini.WriteInteger("K", QStringLiteral("K%1").arg(i), i);
            ini.UpdateFile();
        }
        {
            // The end of a nested batch writes nothing; other.ini must wait for the outer one as
            // well.
            TIniWriteBatch inner;
            TMemIniFile other(Name("other.ini"));
            other.WriteString("S", "A", "2");
            other.UpdateFile();
        }
        // Nothing reached the disk yet: a crash now leaves the file as it was.
        EXPECT_EQ(FDir.Read("test.ini"), "[S]\r\nA=1\r\n");
        EXPECT_FALSE(QFileInfo::exists(Name("other.ini")));
    }
    // N kept its place in [S] with the last value, and the section K was added once, with its keys
    // in the order they were written.
    expected += "\r\n[K]\r\n";
    for (int i = 0; i < 50; ++i)
        expected += "K" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\r\n";
    EXPECT_EQ(FDir.Read("test.ini"), expected);
    EXPECT_EQ(FDir.Read("other.ini"), "[S]\r\nA=2\r\n");
    EXPECT_TRUE(TIniWriteBatch::LastError().isEmpty());

    // A file that cannot be written at the end names itself; the others are still written.
    {
        TIniWriteBatch batch;
        // The folder "missing" does not exist. UpdateFile raises nothing while the batch is open,
        // so the failure is known only at the end of the batch and is read from LastError.
        TMemIniFile lost(Name("missing/x.ini"));
        lost.WriteString("S", "A", "1");
        lost.UpdateFile();
        // Queued after the file that fails, to show that the batch goes on past an error.
        TMemIniFile kept(Name());
        kept.WriteString("S", "A", "3");
        kept.UpdateFile();
    }
    EXPECT_TRUE(TIniWriteBatch::LastError().contains(Name("missing/x.ini")));
    EXPECT_EQ(TMemIniFile(Name()).ReadString("S", "A", ""), "3");
}

TEST_F(IniFile, AWriteBatchStillOpenAtANormalEndIsWritten)
{
    // Run in a child process because the test needs a real process exit; the parent then looks at
    // the file.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TIniWriteBatch batch;
        TMemIniFile ini(Name());
        ini.WriteString("S", "A", "1");
        ini.UpdateFile();
        // std::exit does not destroy local objects, so the batch's destructor never runs here. The
        // pending write has to be made by something that runs during normal process exit.
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code has a meaning only after a normal exit, so that is tested first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(FDir.Read("test.ini"), "[S]\r\nA=1\r\n");
}

} // namespace

// Old editors end lines with CR alone: such a file is read line by line, and a write keeps its
// line ends instead of appending a second copy of the section.
TEST_F(IniFile, CarriageReturnOnlyLinesAreLines)
{
    const QString text = QStringLiteral("[SystemData]\rTitle=Plan\rUser=Ola\r");
    // The same text is run once as single bytes and once as UTF-16LE, since the line ends must be
    // found in both forms.
    for (const bool utf16 : {false, true}) {
        SCOPED_TRACE(utf16 ? "UTF-16LE" : "ANSI");
        const QByteArray bytes =
            utf16 ? QByteArray("\xFF\xFE", 2) + Utf16LE(text) : text.toLatin1();
        FDir.Write("test.ini", bytes);
        TIniFile ini(Name());
        EXPECT_EQ(ini.ReadString("SystemData", "Title", "-"), "Plan");
        EXPECT_EQ(ini.ReadString("SystemData", "User", "-"), "Ola");
        ini.WriteString("SystemData", "User", "Ela");
        ini.WriteString("SystemData", "Lock", "1");
        // The added Lock line ends in a lone CR like its neighbours, not in the CR LF that a new
        // file gets.
        const QString expected = QStringLiteral("[SystemData]\rTitle=Plan\rUser=Ela\rLock=1\r");
        EXPECT_EQ(FDir.Read("test.ini"),
                  utf16 ? QByteArray("\xFF\xFE", 2) + Utf16LE(expected) : expected.toLatin1());
    }
    // A lone CR beside CR LF and LF lines.
    FDir.Write("test.ini", "[A]\r\nX=1\rY=2\nZ=3");
    TIniFile mixed(Name());
    EXPECT_EQ(mixed.ReadString("A", "X", "-"), "1");
    EXPECT_EQ(mixed.ReadString("A", "Y", "-"), "2");
    EXPECT_EQ(mixed.ReadString("A", "Z", "-"), "3");
}

// An unmarked ASCII file, as Windows programs write them, that gets a non-ASCII value: in the
// ANSI code page when it holds the value, else the whole file as UTF-16LE with its mark. Never
// unmarked UTF-8, which a Windows program sharing the file would read as garbage.
TEST_F(IniFile, AsciiFileTakesANonAsciiValueInAFormWindowsReads)
{
    FDir.Write("test.ini", "[S]\r\nA=1\r\n");
    TIniFile ansi(Name());
    // The ü is stored as the single byte 0xFC. That makes the file invalid as UTF-8, so the next
    // object to open it finds ANSI and reads the name correctly.
    ansi.WriteString("S", "Name", QStringLiteral("Müller"));
    EXPECT_EQ(FDir.Read("test.ini"), "[S]\r\nA=1\r\nName=M\xFCller\r\n");
    EXPECT_EQ(TIniFile(Name()).ReadString("S", "Name", ""), QStringLiteral("Müller"));

    // Back to pure ASCII: with the ANSI byte from the first half still in the file, the next value
    // would be refused.
    FDir.Write("test.ini", "[S]\r\nA=1\r\n");
    TIniFile wide(Name());
    wide.WriteString("S", "Name", QStringLiteral("中"));
    // The lines that were there before are converted too, since one file cannot mix two encodings.
    EXPECT_EQ(FDir.Read("test.ini"),
              QByteArray("\xFF\xFE", 2) + Utf16LE(QStringLiteral("[S]\r\nA=1\r\nName=中\r\n")));
    TIniFile back(Name());
    EXPECT_EQ(back.Encoding(), TIniEncoding::Utf16LE);
    EXPECT_EQ(back.ReadString("S", "Name", ""), QStringLiteral("中"));
    EXPECT_EQ(back.ReadString("S", "A", ""), "1");
}

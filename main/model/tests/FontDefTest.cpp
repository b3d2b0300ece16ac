/*
 * Checks how font data is read and queried: the stroke font kept as text, the binary character
 * font and the coverage of a Windows font. Most tests write a small file into a temporary
 * directory, load it and then inspect the font, the exception or the messages shown. ChrFile
 * builds the binary images and TMessages collects what the loader reports. The message handler is
 * shared by the whole program, so it has to be cleared before the list it fills goes away.
 */
#include "ModelTestSupport.h"

#include "model/FontDef.h"
#include "platform/rtl/Exceptions.h"

#include "tests/testmain/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace modeltest;

namespace {

// F is closed by its destructor on return, so the data is written out before a caller opens the
// path. WriteOnly truncates: a reused name keeps nothing of the previous case.
QString WriteFile(const mrltest::TempDir& Dir, const QString& Name, const QByteArray& Data)
{
    const QString Path = Dir.File(Name);
    QFile F(Path);
    F.open(QIODevice::WriteOnly);
    F.write(Data);
    return Path;
}

} // namespace

// An unindented line is a hexadecimal code, an indented one a pair of decimal values for that
// code. The empty line in the middle does not end character 0041.
TEST(StrokeFontFile, ReadsCodesAndEntries)
{
    mrltest::TempDir Dir;
    TFontDataDefUnicode Font;
    ASSERT_TRUE(Font.LoadFromFile(WriteFile(
        Dir, "KVNFONT.DAT", "0041\r\n 1 2\r\n 0 0\r\n\r\n 12 32\r\n00C5\r\n -2 300\r\n")));
    ASSERT_EQ(Font.Count(), 2);
    const TFontChar* A = Font.GetFontChar(0x41);
    ASSERT_NE(A, nullptr);
    EXPECT_EQ(A->ChrCoors, (TCharCoorsU{{1, 2}, {0, 0}, {12, 32}}));
    EXPECT_EQ(A->OrigASCII, 0);
    // Values keep their low 8 bits: -2 is the byte FE, 300 the byte 2C.
    const TFontChar* Ring = Font.GetFontChar(0xC5);
    EXPECT_EQ(std::uint8_t(Ring->ChrCoors[0].X), 0xFE);
    EXPECT_EQ(std::uint8_t(Ring->ChrCoors[0].Y), 0x2C);
    EXPECT_EQ(Font.GetFontChar(0x42), nullptr);
}

TEST(StrokeFontFile, MalformedFilesNameFileAndLineAndKeepTheFont)
{
    mrltest::TempDir Dir;
    TFontDataDefUnicode Font;
    ASSERT_TRUE(Font.LoadFromFile(WriteFile(Dir, "good.dat", "0041\r\n 1 1\r\n 0 0\r\n")));
    struct TCase {
        const char* Data;
        const char* Expected;
    };
    const TCase Cases[] = {
        {" 5 10\r\n", "line 1"},                // entry before any code
        {"0041\r\n 1 x\r\n", "line 2"},         // bad number
        {"0041\r\n 1 1\r\n0041\r\n", "line 3"}, // a code twice
        {"0041\r\n 12\r\n", "line 2"},          // one value only
        {"0041\r\nZZZZ\r\n", "line 2"},         // not hexadecimal
        {"0041\r\n12345\r\n", "line 2"},        // beyond 16 bits
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Data);
        const QString Path = WriteFile(Dir, "bad.dat", C.Data);
        try {
            Font.LoadFromFile(Path);
            ADD_FAILURE() << C.Data;
        } catch (const EFontFileError& E) {
            EXPECT_TRUE(E.Message().startsWith("Format error in ")) << qPrintable(E.Message());
            EXPECT_TRUE(E.Message().contains("bad.dat")) << qPrintable(E.Message());
            EXPECT_TRUE(E.Message().contains(C.Expected)) << qPrintable(E.Message());
        }
        EXPECT_EQ(Font.Count(), 1);
        EXPECT_NE(Font.GetFontChar(0x41), nullptr);
    }
}

TEST(StrokeFontFile, MissingFileIsAnInstallationError)
{
    mrltest::TempDir Dir;
    TFontDataDefUnicode Font;
    try {
        Font.LoadFromFile(Dir.File("KVNFONT.DAT"));
        FAIL();
    } catch (const Exception& E) {
        EXPECT_TRUE(E.Message().startsWith("Installation error. File not found: "));
        EXPECT_TRUE(E.Message().endsWith("KVNFONT.DAT"));
    }
}

TEST(StrokeFontFile, UnopenableFileIsReportedAndFails)
{
    TEnglishTexts Texts;
    mrltest::TempDir Dir;
    ASSERT_TRUE(QDir(Dir.Path()).mkdir("KVNFONT.DAT")); // there, but no file to read
    QStringList Shown;
    SetDrawMessageHandler([&](const String& T) { Shown << T; });
    TFontDataDefUnicode Font;
    EXPECT_FALSE(Font.LoadFromFile(Dir.File("KVNFONT.DAT")));
    // Cleared before the ASSERT below, which may leave the test: the handler refers to Shown, and
    // a later message would write to a destroyed list.
    SetDrawMessageHandler(nullptr);
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].endsWith("\n\nThe program cannot start without its stroke font "
                                  "KVNFONT.DAT. Please install the program again."))
        << qPrintable(Shown[0]);
}

TEST(StrokeFontFile, EnumerationAndCoverage)
{
    mrltest::TempDir Dir;
    TFontDataDefUnicode Font;
    ASSERT_TRUE(Font.LoadFromFile(WriteFile(Dir, "f.dat", "0044\r\n0041\r\n0042\r\n")));
    std::unique_ptr<TEnumFontChar> E(Font.CreateEnumFontChars());
    QString Seen;
    while (E->MoveNext())
        Seen += QChar(E->Current()->Char);
    EXPECT_EQ(Seen, "ABD");
    EXPECT_FALSE(E->MoveNext());
    E->Reset();
    ASSERT_TRUE(E->MoveNext());
    EXPECT_EQ(E->Current()->Char, 0x41);

    Integer Glyphs = 0;
    TFontRanges Ranges;
    Font.GetKvnFontUnicodeRanges(Glyphs, Ranges);
    EXPECT_EQ(Glyphs, 3);
    // 0x20 is not in this file and still gets a range, while the glyph count covers just the three
    // codes read. 0x41 and 0x42 adjoin and share one range of length 2.
    EXPECT_EQ(Ranges, (TFontRanges{{0x20, 1}, {0x41, 2}, {0x44, 1}}));

    QByteArray Ascii;
    for (int C = 0x20; C <= 0x7E; ++C)
        Ascii += QByteArray::number(C, 16).toUpper().rightJustified(4, '0') + "\r\n";
    ASSERT_TRUE(Font.LoadFromFile(WriteFile(Dir, "ascii.dat", Ascii)));
    Font.GetKvnFontUnicodeRanges(Glyphs, Ranges);
    // 0x20 to 0x7E are 95 codes in a single range, but the blank is left out of the glyph count,
    // which gives 94.
    EXPECT_EQ(Glyphs, 94);
    EXPECT_EQ(Ranges, (TFontRanges{{0x20, 95}}));
}

TEST(StrokeFontFile, TheShippedFontCoversItsCharacterSets)
{
    TFontDataDefUnicode Font;
    ASSERT_TRUE(Font.LoadFromFile(mrltest::SourceDir() + "/data/KVNFONT.DAT"));
    for (int C = 0x20; C <= 0x7E; ++C)
        EXPECT_NE(Font.GetFontChar(Word(C)), nullptr) << C;
    for (int C = 0xA0; C <= 0x17F; ++C)
        EXPECT_NE(Font.GetFontChar(Word(C)), nullptr) << C;
    for (const int C : {0x25A1, 0x25B5, 0x3A9, 0x3BC, 0x20AC})
        EXPECT_NE(Font.GetFontChar(Word(C)), nullptr) << C;
}

namespace {

// Builds a font image: 2088 bytes of header, that is 40 plus 256 table places of 8 bytes, followed
// by Block. Codes must lie in 0 to 255, and Name has the 23 bytes from 13 up to the block size at
// 36. BlockSize is written as given and need not match Block, which is how the tests make damaged
// files.
QByteArray ChrFile(Integer BlockSize, const std::vector<std::pair<int, TCharPointer>>& Pointers,
                   const QByteArray& Block, const char* Name = "TEST")
{
    QByteArray D(2088, '\0');
    D[0] = 7;
    memcpy(D.data() + 1, "KVNFONT", 7);
    D[12] = char(strlen(Name));
    memcpy(D.data() + 13, Name, strlen(Name));
    // Writes the low byte first. The conversion to unsigned makes negative values come out as
    // their bit pattern: -4 becomes FC FF FF FF.
    auto Put32 = [&](int At, Integer V) {
        for (int i = 0; i < 4; ++i)
            D[At + i] = char((std::uint32_t(V) >> (8 * i)) & 0xFF);
    };
    Put32(36, BlockSize);
    for (const auto& [Code, P] : Pointers) {
        // Character 65 has its place at 40 + 65 * 8 = 560: four bytes of Start, then one byte of
        // Stop at 564. The remaining three stay zero.
        Put32(40 + Code * 8, P.Start);
        D[40 + Code * 8 + 4] = char(P.Stop);
    }
    return D + Block;
}

// The handler keeps a pointer to this object, so the object must stay where it was made. The
// destructor sets the handler to none, not back to an earlier one.
struct TMessages {
    TMessages()
    {
        SetDrawMessageHandler([this](const String& T) { Shown << T; });
    }
    ~TMessages() { SetDrawMessageHandler(nullptr); }
    QStringList Shown;
};

} // namespace

TEST(CharFontFile, ReadsHeaderTableAndEntries)
{
    mrltest::TempDir Dir;
    TMessages Messages;
    QByteArray Block;
    for (int K = 1; K <= 8; ++K)
        Block += char(K) + QByteArray(1, char(-K));
    TFontDataDefAnsi Font;
    ASSERT_TRUE(
        Font.LoadFromFile(WriteFile(Dir, "a.fnt", ChrFile(16, {{65, TCharPointer{5, 3}}}, Block))));
    EXPECT_EQ(Font.FontName(), "TEST");
    EXPECT_EQ(Font.ChrPointers()[65].Start, 5);
    EXPECT_EQ(Font.ChrPointers()[65].Stop, 3);
    // Entries 5, 6 and 7: bytes 2096..2101 of the file.
    EXPECT_EQ(Font.ChrCoors()[4], (TShortPoint{5, -5}));
    EXPECT_EQ(Font.ChrCoors()[6], (TShortPoint{7, -7}));
    EXPECT_TRUE(Messages.Shown.isEmpty());
}

TEST(CharFontFile, FailuresAreReportedAndLeaveTheFontEmpty)
{
    TEnglishTexts Texts;
    mrltest::TempDir Dir;
    TMessages Messages;
    TFontDataDefAnsi Font;
    // An empty block: failure without a message.
    EXPECT_FALSE(Font.LoadFromFile(WriteFile(Dir, "empty.fnt", ChrFile(0, {}, {}))));
    EXPECT_TRUE(Messages.Shown.isEmpty());
    // Short file, a character outside its block, an impossible block size: reported.
    EXPECT_FALSE(Font.LoadFromFile(WriteFile(Dir, "short.fnt", ChrFile(16, {}, "ab"))));
    // A block of 4 bytes has two entries, while 9 entries from the second one on would reach the
    // tenth.
    EXPECT_FALSE(Font.LoadFromFile(
        WriteFile(Dir, "outside.fnt", ChrFile(4, {{65, TCharPointer{2, 9}}}, "abcd"))));
    EXPECT_FALSE(Font.LoadFromFile(WriteFile(Dir, "huge.fnt", ChrFile(-4, {}, {}))));
    EXPECT_FALSE(Font.LoadFromFile(Dir.File("none.fnt")));
    ASSERT_EQ(Messages.Shown.size(), 4);
    EXPECT_EQ(Messages.Shown[0], "The font file " + Dir.File("short.fnt") + " could not be read.");
    EXPECT_EQ(Messages.Shown[3], "The font file " + Dir.File("none.fnt") + " cannot be opened.");
    EXPECT_TRUE(Font.ChrCoors().empty());
    EXPECT_TRUE(Font.FontName().isEmpty());
}

TEST(FontCheck, CoverageOfAWindowsFont)
{
    TFontCheck Check;
    EXPECT_TRUE(Check.CharInFont(0x4E00)); // no font: everything passes
    EXPECT_TRUE(Check.StringInFont(""));
    Check.SetFontName("Arial");
    EXPECT_TRUE(Check.CharInFont('A'));
    EXPECT_FALSE(Check.CharInFont(0x4E00));
    EXPECT_FALSE(Check.StringInFont(""));
    EXPECT_TRUE(Check.StringInFont(QString::fromUtf8("Zażółć")));
    // U+1F600 takes two 16-bit units in a QString. The letter A alone is in the font, so the
    // refusal comes from what follows it.
    EXPECT_FALSE(Check.StringInFont(QString::fromUtf8("A\U0001F600")));
    Check.SetFontName("");
    EXPECT_TRUE(Check.FontRanges().empty());
}

/*
 * Checks how page setup is kept per printer in an INI file: what a missing section reads as, the
 * exact bytes a save writes, and which values and names are refused. Each test builds the file
 * name from a temporary folder of its own, so the one state they share is the process-wide default
 * locale, which decides how PaperScale is written and read. Saves report by their bool result; the
 * bytes on disk and the section read back show the rest.
 */
#include "platform/print/PrinterSection.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>

namespace {

// Sets the default locale for a block. The destructor puts the C locale in place, not the one
// found before, so scopes must not be nested: the inner one would end the outer's setting too.
struct TLocaleScope {
    explicit TLocaleScope(const QLocale& L) { QLocale::setDefault(L); }
    ~TLocaleScope() { QLocale::setDefault(QLocale::c()); }
};

} // namespace

TEST(PrinterSection, ANewPrinterReadsTheDefaults)
{
    mrltest::TempDir Dir;
    const String File = PrinterSetupFileName(Dir.Path());
    const TPrinterSection S = ReadPrinterSection(File, QStringLiteral("Office"));
    // Nothing has been written yet, so this is the answer for a missing file. The literals below
    // pin the defaults themselves, which this comparison alone would let drift.
    EXPECT_EQ(S, TPrinterSection{});
    EXPECT_EQ(S.PaperWidth, 210000);
    EXPECT_EQ(S.PaperHeight, 297000);
    EXPECT_EQ(S.PaperLeftMargin, 20000);
    EXPECT_EQ(S.PaperTopMargin, 5000);
    EXPECT_EQ(S.SelectedBin, -1);
    EXPECT_EQ(S.AltKvnFontNo, -2);
    EXPECT_TRUE(ReadAskWhenChangingPrinter(File));
}

TEST(PrinterSection, WritesItsKeysInTheFileOrder)
{
    mrltest::TempDir Dir;
    const String File = PrinterSetupFileName(Dir.Path());
    TPrinterSection S;
    S.PaperScale = 0.5;
    S.ColoredDrawing = true;
    ASSERT_TRUE(SavePrinterSection(File, QStringLiteral("Office"), S));
    // The whole file is compared, so key order, CRLF line ends and the blank line between sections
    // all count. The save also records the printer in [LastUsedPrinter].
    const QByteArray Expected = "[Office]\r\n"
                                "PaperHeight=297000\r\n"
                                "PaperWidth=210000\r\n"
                                "TopMargin=5000\r\n"
                                "BottomMargin=5000\r\n"
                                "LeftMargin=20000\r\n"
                                "RightMargin=5000\r\n"
                                "PaperOffsetX=0\r\n"
                                "PaperOffsetY=0\r\n"
                                "PaperScale=0.5\r\n"
                                "PaperIsPortrait=1\r\n"
                                "AutoOrientation=1\r\n"
                                "AutoScale=1\r\n"
                                "CenterDrawing=1\r\n"
                                "ColoredDrawing=1\r\n"
                                "MirrorEvenPage=0\r\n"
                                "MirrorOddPage=0\r\n"
                                "ReversedPrintOut=0\r\n"
                                "MinLinePenWidth=150\r\n"
                                "MinTextPenWidth=150\r\n"
                                "DfPrintWithPreview=1\r\n"
                                "SelectedBin=-1\r\n"
                                "DuplexSelected=0\r\n"
                                "PaperSize=-1\r\n"
                                "AltKvnFontNo=-2\r\n"
                                "\r\n"
                                "[LastUsedPrinter]\r\n"
                                "PrinterName=Office\r\n";
    EXPECT_EQ(Dir.Read(QStringLiteral("PrtSetup.INI")), Expected);
    // Saved as Office and read as office: section names match without regard to case.
    // LastUsedPrinter comes from the other section and was empty in S, so it is cleared before the
    // comparison.
    TPrinterSection Back = ReadPrinterSection(File, QStringLiteral("office"));
    EXPECT_EQ(Back.LastUsedPrinter, QStringLiteral("Office"));
    Back.LastUsedPrinter.clear();
    EXPECT_EQ(Back, S);
}

TEST(PrinterSection, ScalesThatDoNotReadGiveOne)
{
    mrltest::TempDir Dir;
    const String File = PrinterSetupFileName(Dir.Path());
    const std::pair<const char*, double> Cases[] = {
        {"0", 1.0}, {"-2", 1.0}, {"abc", 1.0}, {"1,5", 1.0}, {"2.25", 2.25}};
    for (const auto& [Text, Scale] : Cases) {
        // Each pass replaces the file, so the reader must not answer from an earlier one. The
        // value ends the file without a line break and still has to be read.
        Dir.Write(QStringLiteral("PrtSetup.INI"), QByteArray("[P]\r\nPaperScale=") + Text);
        EXPECT_DOUBLE_EQ(ReadPrinterSection(File, QStringLiteral("P")).PaperScale, Scale) << Text;
    }
}

TEST(PrinterSection, TheScaleFollowsTheLocale)
{
    mrltest::TempDir Dir;
    const String File = PrinterSetupFileName(Dir.Path());
    TPrinterSection S;
    S.PaperScale = 1.5;
    {
        // The save and the read in this block must both run under the German setting, for 1.5 to
        // go out and come back as 1,5; the closing brace ends it before the last check.
        const TLocaleScope German(QLocale(QLocale::German, QLocale::Germany));
        ASSERT_TRUE(SavePrinterSection(File, QStringLiteral("P"), S));
        EXPECT_TRUE(Dir.Read(QStringLiteral("PrtSetup.INI")).contains("PaperScale=1,5\r\n"));
        EXPECT_DOUBLE_EQ(ReadPrinterSection(File, QStringLiteral("P")).PaperScale, 1.5);
    }
    // Written under another locale: not a number here, so the default.
    EXPECT_DOUBLE_EQ(ReadPrinterSection(File, QStringLiteral("P")).PaperScale, 1.0);
}

TEST(PrinterSection, PrinterNamesWithIniCharactersAndBlankNames)
{
    mrltest::TempDir Dir;
    const String File = PrinterSetupFileName(Dir.Path());
    TPrinterSection S;
    S.PaperOffsetX = 1234;
    const String Name = QStringLiteral("HP Floor 2 A=B");
    ASSERT_TRUE(SavePrinterSection(File, Name, S));
    EXPECT_EQ(ReadPrinterSection(File, Name).PaperOffsetX, 1234);
    EXPECT_FALSE(SavePrinterSection(File, QStringLiteral("  "), S));
    // The INI layer refuses to write a section name with "]" (it would not find it again in
    // every reader); the file stays as it was.
    const QByteArray Before = Dir.Read(QStringLiteral("PrtSetup.INI"));
    EXPECT_FALSE(SavePrinterSection(File, QStringLiteral("HP [Floor 2]"), S));
    EXPECT_EQ(Dir.Read(QStringLiteral("PrtSetup.INI")), Before);
    EXPECT_EQ(ReadPrinterSection(File, Name).LastUsedPrinter, Name);
    // A file written elsewhere with such a section reads up to the line's last "]".
    Dir.Write(QStringLiteral("PrtSetup.INI"), "[HP [Floor 2]]\r\nPaperOffsetY=77\r\n");
    // Cutting the header at its first ] would leave the name HP [Floor 2 and miss this section.
    EXPECT_EQ(ReadPrinterSection(File, QStringLiteral("HP [Floor 2]")).PaperOffsetY, 77);
}

TEST(PrinterSection, AskOptionAndWriteFailures)
{
    mrltest::TempDir Dir;
    const String File = PrinterSetupFileName(Dir.Path());
    ASSERT_TRUE(SaveAskWhenChangingPrinter(File, false));
    EXPECT_FALSE(ReadAskWhenChangingPrinter(File));
    EXPECT_TRUE(Dir.Read(QStringLiteral("PrtSetup.INI")).contains("AskWhenChangingPrinter=0"));
    // A folder in the way of the file: reported, not thrown.
    const String Blocked = Dir.File(QStringLiteral("blocked/PrtSetup.INI"));
    // A plain file stands where the folder would have to be, so the path cannot be created even by
    // root, whom a read-only folder would not stop.
    Dir.Write(QStringLiteral("blocked"), "not a folder");
    EXPECT_FALSE(SavePrinterSection(Blocked, QStringLiteral("P"), TPrinterSection{}));
    EXPECT_FALSE(SaveAskWhenChangingPrinter(Blocked, true));
}

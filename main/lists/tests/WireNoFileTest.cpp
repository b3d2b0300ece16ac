// The wire-number file of a drawing, read back as bytes, as CSV by Python and as a workbook by
// openpyxl.

#include "lists/WireNoFile.h"

#include "connectivity/tests/NetFixture.h"
#include "main/model/tests/ModelTestSettings.h"
#include "model/WireNoData.h"
#include "platform/spreadsheet/tests/SpreadsheetTestSupport.h"
#include "tests/testmain/TestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace conntest;

namespace {

T3DLongPoint Pt(Integer AX, Integer AY)
{
    return {AX, AY, 0};
}

QByteArray FileBytes(const QString& AFile)
{
    QFile F(AFile);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("<missing>");
}

// Every wire gets its own row, and Write joins the drawing before each export. The settings start
// in single-wire mode, which the tests of whole potentials switch off.
struct TWireNoProject : TNetFixture {
    TWireNoProject() { Settings.SetSingleWire(true); }
    // A wire-number symbol at the end of a wire of that colour, one wire a row.
    TGdrSymbol* OnWire(const String& AName, TColor AColor, Integer AWidth = 250)
    {
        // Rows lie 10000 apart and the wires run level, so no two of them touch and each stays a
        // net of its own.
        const Integer Y = Integer(FRows++) * 10000;
        TGdrLine* Line = Wire(0, {Pt(0, Y), Pt(10000, Y)});
        Line->SetPenIndex(AColor);
        Line->SetPenWidth(AWidth);
        TGdrSymbol* S = At(0, st_WireNumber, 1, 0, Pt(10000, Y), AName);
        // The export can be limited to symbols with this flag, so it is set to make a new symbol
        // count in both modes.
        S->SetNotWritten(true);
        return S;
    }
    TWireNoFileResult Write(const QString& AFile, bool AAll = true)
    {
        // The connections come from what has been placed so far, so joining belongs here, after
        // the last symbol and before the file is written.
        Join();
        return WriteWireNoFile(*Drawing, Settings, ProjectWireNoSource(*Drawing), AAll, AFile);
    }
    TWireNoData Settings;
    mrltest::TempDir Dir;
    modeltest::TEnglishTexts Texts;

private:
    int FRows = 0;
};

// As numbers, red (255) is below blue (16711680), and the colour groups are sorted by these
// numbers.
constexpr TColor Red = 255;
constexpr TColor Blue = 16711680;

} // namespace

// Any extension other than the known ones gives plain text, and so does a name without one.
TEST(WireNoFile, KindFollowsTheExtensionInAnyCase)
{
    EXPECT_EQ(WireNoFileKind("a/b.CsV"), wfk_Separated);
    EXPECT_EQ(WireNoFileKind("b.xls"), wfk_Xls);
    EXPECT_EQ(WireNoFileKind("b.XLSX"), wfk_Xlsx);
    EXPECT_EQ(WireNoFileKind("b.wno"), wfk_Text);
    EXPECT_EQ(WireNoFileKind("b"), wfk_Text);
}

TEST(WireNoFile, SingleWiresSkipARepeatedTextAndWriteTwicePerWire)
{
    TWireNoProject P;
    // The second W1 is skipped before the lines are doubled, so three symbols give two texts and
    // four lines, not six.
    P.Settings.SetWriteCount(wc_TwoPrWire);
    P.OnWire("W1", Red);
    P.OnWire("W1", Red);
    P.OnWire("W2", Red);
    const QString File = P.Dir.File("p.wno");
    const TWireNoFileResult R = P.Write(File);
    ASSERT_TRUE(R.Ok) << R.Error.toStdString();
    EXPECT_TRUE(R.Created);
    EXPECT_EQ(FileBytes(File), QByteArray("W1\r\nW1\r\nW2\r\nW2\r\n"));
}

TEST(WireNoFile, NumbersStandInTheNaturalOrderOfTheirNames)
{
    TWireNoProject P;
    // Compared as plain strings, W10 would come before W2 and W9; the digits have to be compared
    // as a number.
    for (const char* Name : {"W10", "W9", "W1", "W2"})
        P.OnWire(Name, Red);
    const QString File = P.Dir.File("p.wno");
    ASSERT_TRUE(P.Write(File).Ok);
    EXPECT_EQ(FileBytes(File), QByteArray("W1\r\nW2\r\nW9\r\nW10\r\n"));
}

TEST(WireNoFile, GroupsByColourWithHeadersInAscendingColourOrder)
{
    TWireNoProject P;
    P.Settings.SetSortColor(true);
    // Blue first on the page: the sort puts red (255) in front.
    P.OnWire("W2", Blue);
    P.OnWire("W1", Red);
    const QString File = P.Dir.File("p.txt");
    ASSERT_TRUE(P.Write(File).Ok);
    EXPECT_EQ(FileBytes(File), QByteArray("** C:255\r\nW1\r\n** C:16711680\r\nW2\r\n"));

    // By both, a new width alone starts a group too.
    TWireNoProject Q;
    Q.Settings.SetSortColor(true);
    Q.Settings.SetSortWidth(true);
    Q.OnWire("W1", Red, 250);
    Q.OnWire("W2", Red, 500);
    // This writes over the file of the first project, so the bytes compared next are the second
    // one's only.
    ASSERT_TRUE(Q.Write(File).Ok);
    EXPECT_EQ(FileBytes(File), QByteArray("** C:255 W:250\r\nW1\r\n** C:255 W:500\r\nW2\r\n"));
}

TEST(WireNoFile, SeparatedFileQuotesBlanksAndHeadersAndPythonReadsItBack)
{
    TWireNoProject P;
    P.Settings.SetSortWidth(true);
    // A blank or a quote makes a value quoted, and C3 with neither stays bare. The group header
    // holds a blank too, so it is quoted like any other line.
    P.OnWire("A 1", Red, 250);
    P.OnWire("B\"2", Red, 250);
    P.OnWire("C3", Red, 250);
    const QString File = P.Dir.File("p.csv");
    ASSERT_TRUE(P.Write(File).Ok);
    EXPECT_EQ(FileBytes(File), QByteArray("\"** W:250\"\r\n\"A 1\"\r\n\"B\"\"2\"\r\nC3\r\n"));
    // The script starts at the left margin inside the raw string because Python takes indentation
    // as part of the code.
    const QByteArray Rows = mrltest::RunPython(QStringLiteral(R"(
import csv, sys
with open(sys.argv[1], newline='', encoding='cp1252') as f:
    print('|'.join(r[0] for r in csv.reader(f)))
)"),
                                               {File});
    EXPECT_EQ(Rows.trimmed(), QByteArray("** W:250|A 1|B\"2|C3"));
}

TEST(WireNoFile, WorkbookHoldsTheLinesWithoutQuotes)
{
    TWireNoProject P;
    P.Settings.SetSortColor(true);
    P.OnWire("A 1", Red);
    const QString File = P.Dir.File("p.xlsx");
    ASSERT_TRUE(P.Write(File).Ok);
    // The same "A 1" that a separated file puts in quotes is stored bare in its cell, and the
    // header takes a row of its own.
    const mrltest::TOpenpyxlBook Book = mrltest::ReadWithOpenpyxl(File);
    ASSERT_EQ(Book.Sheets.size(), 1u);
    EXPECT_EQ(mrltest::OpenpyxlValues(Book.Sheets[0]),
              (std::vector<std::vector<QString>>{{"** C:255"}, {"A 1"}}));
}

TEST(WireNoFile, OldBinaryWorkbookNameIsRefusedNamingTheFile)
{
    TWireNoProject P;
    TGdrSymbol* S = P.OnWire("W1", Red);
    const QString File = P.Dir.File("p.xls");
    const TWireNoFileResult R = P.Write(File);
    EXPECT_FALSE(R.Ok);
    EXPECT_TRUE(R.Error.contains(File)) << R.Error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(File));
    // The symbol stays marked as not written, so a later export limited to unwritten numbers still
    // includes it.
    EXPECT_TRUE(S->NotWritten());
}

TEST(WireNoFile, OnlyUnwrittenModeWritesAnEmptySecondFile)
{
    TWireNoProject P;
    P.OnWire("W1", Red);
    P.OnWire("W2", Red);
    const QString File = P.Dir.File("p.wno");
    ASSERT_TRUE(P.Write(File, false).Ok);
    EXPECT_EQ(FileBytes(File), QByteArray("W1\r\nW2\r\n"));
    // The first write took the flag from both symbols, so nothing is left for this one. It still
    // succeeds and replaces the file with an empty one instead of leaving the old numbers there.
    const TWireNoFileResult Second = P.Write(File, false);
    EXPECT_TRUE(Second.Ok && Second.Created);
    EXPECT_EQ(FileBytes(File), QByteArray());
    // All writes them again.
    ASSERT_TRUE(P.Write(File, true).Ok);
    EXPECT_EQ(FileBytes(File), QByteArray("W1\r\nW2\r\n"));
}

TEST(WireNoFile, NoWireNumberSymbolCreatesNoFile)
{
    TWireNoProject P;
    P.At(0, st_Normal, 2, 0, Pt(0, 0), "-K1");
    const QString File = P.Dir.File("p.wno");
    const TWireNoFileResult R = P.Write(File);
    // Unlike a drawing whose numbers are all written already, one without any wire number makes no
    // file. That still counts as success, so callers have to look at Created as well as Ok.
    EXPECT_TRUE(R.Ok);
    EXPECT_FALSE(R.Created);
    EXPECT_FALSE(QFileInfo::exists(File));
}

TEST(WireNoFile, FailedWriteNamesTheFileKeepsTheOldOneAndMarksNothingWritten)
{
    TWireNoProject P;
    TGdrSymbol* S = P.OnWire("W1", Red);
    // The folders do not exist, so the file cannot be opened.
    const QString Missing = P.Dir.File("no/such/folder/p.wno");
    TWireNoFileResult R = P.Write(Missing);
    EXPECT_FALSE(R.Ok);
    EXPECT_FALSE(R.Created);
    EXPECT_TRUE(R.Error.contains(Missing)) << R.Error.toStdString();
    // The flag may only go once the file has been written; otherwise these numbers would be left
    // out of the next export of unwritten ones.
    EXPECT_TRUE(S->NotWritten());
    // The marks set on the drawing have to be cleared on the way out of a failure too.
    EXPECT_TRUE(TNetFixture::AllMarksClear(*P.Drawing));
}

TEST(WireNoFile, PotentialOnePerPinCountsTheNetsPinsOnceForTheNet)
{
    TWireNoProject P;
    P.Settings.SetSingleWire(false);
    P.Settings.SetWriteCount(wc_OnePrPin);
    // T1 - 5 - T2 - 5 - T3 - L1 on one potential.
    P.At(0, st_Terminal, 1, 0, Pt(0, 0), "-X1", "1");
    // Both symbols carry the same text on one potential, so the net is counted once and not once
    // for each symbol.
    P.At(0, st_WireNumber, 1, 0, Pt(5000, 0), "5")->SetNotWritten(true);
    P.At(0, st_Terminal, 1, 0, Pt(10000, 0), "-X1", "2");
    P.At(0, st_WireNumber, 1, 0, Pt(15000, 0), "5")->SetNotWritten(true);
    P.At(0, st_Terminal, 1, 0, Pt(20000, 0), "-X1", "3");
    P.At(0, st_Signal, 1, 0, Pt(25000, 0), "L1");
    // Five wires of 5000 each end exactly where a symbol sits, which ties all six symbols into one
    // net.
    for (Integer X = 0; X < 25000; X += 5000)
        P.Wire(0, {Pt(X, 0), Pt(X + 5000, 0)});
    const QString File = P.Dir.File("p.wno");
    ASSERT_TRUE(P.Write(File).Ok);
    // Three lines for the three terminal pins; the signal L1 adds none.
    EXPECT_EQ(FileBytes(File), QByteArray("5\r\n5\r\n5\r\n"));
    EXPECT_TRUE(TNetFixture::AllMarksClear(*P.Drawing));

    // One per wire: one line for each link of the net.
    P.Settings.SetWriteCount(wc_OnePrWire);
    ASSERT_TRUE(P.Write(File).Ok);
    // The two links are 1 to 2 and 2 to 3. The stretch from terminal 3 to the signal is not
    // counted.
    EXPECT_EQ(FileBytes(File), QByteArray("5\r\n5\r\n"));
}

// X1:1 -5- X1:2 =jumper= X1:3 -core of -W1- X1:4 on one potential, one line per wire: the jumper
// link counts only when asked for, the link through the cable core never.
TEST(WireNoFile, PotentialPerWireCountsJumperLinksWhenAskedAndCableCoresNever)
{
    TWireNoProject P;
    P.Settings.SetSingleWire(false);
    P.Settings.SetWriteCount(wc_OnePrWire);
    P.At(0, st_Terminal, 1, 0, Pt(0, 0), "-X1", "1");
    P.At(0, st_WireNumber, 1, 0, Pt(5000, 0), "5")->SetNotWritten(true);
    P.At(0, st_Terminal, 1, 0, Pt(10000, 0), "-X1", "2");
    P.At(0, st_Terminal, 1, 0, Pt(20000, 0), "-X1", "3");
    P.At(0, st_Cable, 1, 0, Pt(25000, 0), "-W1");
    P.At(0, st_Terminal, 1, 0, Pt(30000, 0), "-X1", "4");
    // The wire number and the cable each sit between two wires, so a link from terminal to
    // terminal can run over more than one wire.
    P.Wire(0, {Pt(0, 0), Pt(5000, 0)});
    P.Wire(0, {Pt(5000, 0), Pt(10000, 0)});
    P.Wire(0, {Pt(10000, 0), Pt(20000, 0)})->SetJumperLink(true);
    P.Wire(0, {Pt(20000, 0), Pt(25000, 0)});
    P.Wire(0, {Pt(25000, 0), Pt(30000, 0)});
    const QString File = P.Dir.File("j.wno");
    struct TCase {
        bool Jumpers;
        TWireNoWriteCount Count;
        QByteArray Expected;
    };
    // Without jumpers only the link from 1 to 2 counts, which gives one line. With them the link
    // from 2 to 3 joins in and gives two, and two per wire makes four.
    for (const TCase& C :
         {TCase{false, wc_OnePrWire, "5\r\n"}, TCase{true, wc_OnePrWire, "5\r\n5\r\n"},
          TCase{true, wc_TwoPrWire, "5\r\n5\r\n5\r\n5\r\n"}}) {
        P.Settings.SetIncludeJumperLinks(C.Jumpers);
        P.Settings.SetWriteCount(C.Count);
        ASSERT_TRUE(P.Write(File).Ok);
        EXPECT_EQ(FileBytes(File), C.Expected) << C.Jumpers << ' ' << int(C.Count);
        // Checked in every turn, because the next one goes over the same drawing.
        EXPECT_TRUE(TNetFixture::AllMarksClear(*P.Drawing));
    }
}

// The PLC list import over real definition files, list files and a drawing with a PLC and its
// reference: reading, matching, the texts written back and their undo.

#include "lists/PlcImport.h"

#include "editing/UndoItem.h"
#include "editing/UndoList.h"
#include "foundation/Language.h"
#include "lists/ExcelIO.h"
#include "lists/tests/PlcProjectFixture.h"
#include "main/model/tests/ModelTestSettings.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/IOStatus.h"
#include "tests/testmain/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace plctest;

// A refused definition gives an error that starts with the message for its fault and ends with the
// path of the file.
TEST(PlcImport, DefinitionFaultsAreNamedWithTheirText)
{
    struct TCase {
        QByteArray Text;
        Word Message;
    };
    // In turn: no fields at all, a list type other than PLCList, a format number out of range,
    // fixed widths together with ColOptimize, and a label as the only field, with nothing to find
    // a pin by.
    const TCase Cases[] = {
        {"[ID]\r\nListType=PLCList\r\n", 1437},
        {Definition(AddrLabelDescr, "Format=0\r\n", "TermList"), 1438},
        {Definition(AddrLabelDescr, "Format=4\r\n"), 1439},
        {Definition(AddrLabelDescr, "Format=1\r\nColOptimize=1\r\n"), 1440},
        {Definition("Field1=Label:207:10:0\r\n", "Format=0\r\n"), 1441},
    };
    TPlcProject P;
    for (const TCase& C : Cases) {
        // The same file and the same P.Def serve all the cases, so each turn overwrites what the
        // turn before it left.
        WriteFile(P.Dir.File("d.plc"), C.Text);
        String Error;
        EXPECT_FALSE(ReadPlcDefinition(P.Dir.File("d.plc"), P.Def, Error));
        EXPECT_TRUE(Error.startsWith(GetLanguageText(C.Message))) << Error.toStdString();
        EXPECT_TRUE(Error.endsWith(P.Dir.File("d.plc"))) << Error.toStdString();
    }
}

TEST(PlcImport, DefinitionGivesRolesAndALastFieldWithoutCodeStillReadsTheFormat)
{
    TPlcProject P;
    // A field line holds caption, code, width and flags. The caption ends at the bar, so "PLC|x"
    // gives "PLC". The code 0 of Field3 makes no column, and the format section after it must
    // still be read.
    WriteFile(P.Dir.File("d.plc"),
              Definition("Field1=PLC|x:200:6:8\r\nField2=Address:206:8:0\r\nField3=Note:0:5:0\r\n",
                         "Format=2\r\nHeader=1\r\nSepChar=9\r\n"));
    String Error;
    ASSERT_TRUE(ReadPlcDefinition(P.Dir.File("d.plc"), P.Def, Error)) << Error.toStdString();
    EXPECT_EQ(P.Def.Format, 2);
    EXPECT_EQ(P.Def.SepChar, u';') << "workbooks take the semicolon";
    EXPECT_TRUE(P.Def.WithHeader);
    ASSERT_EQ(P.Def.Columns.size(), 2u);
    EXPECT_EQ(P.Def.Columns[0].Caption, "PLC");
    EXPECT_EQ(P.Def.Columns[0].Flags, 8);
    // Column turns a role into an index into Columns, and gives -1 for a role that the definition
    // lacks. Callers have to test for that before indexing.
    EXPECT_EQ(P.Def.Column(pr_Name), 0);
    EXPECT_EQ(P.Def.Column(pr_Address), 1);
    EXPECT_EQ(P.Def.Column(pr_Label), -1);
}

TEST(PlcImport, SeparatedListSkipsHeaderAndBlankLinesAndDequotesCells)
{
    TPlcProject P;
    TGrid Rows;
    String Error;
    // Three columns are defined, so the first data line is split at its first two separators only,
    // and "a;b;c" stays one cell. Blanks around I0.0 and the quotes around the label go away.
    ASSERT_TRUE(P.Read(Definition(AddrLabelDescr, "Format=0\r\nSepChar=59\r\nHeader=1\r\n"),
                       "Addr;Label;Descr\r\n\r\n I0.0 ;\"new 0\";a;b;c\r\nI0.1;;\r\n", Rows, Error))
        << Error.toStdString();
    ASSERT_EQ(Rows.size(), 2u);
    EXPECT_EQ(Rows[0], (TRow{"I0.0", "new 0", "a;b;c"})) << "the last cell takes the rest";
    // A row can therefore be shorter than Columns, and code that reads a cell has to check the
    // row's size first.
    EXPECT_EQ(Rows[1], (TRow{"I0.1"})) << "empty trailing cells are not stored";

    // Here no header is declared, so the first line is data. The error carries the number of the
    // bad line, counted from 1.
    EXPECT_FALSE(P.Read(Definition(AddrLabelDescr, "Format=0\r\nSepChar=59\r\n"),
                        "I0.0;a\r\nno separator\r\n", Rows, Error));
    EXPECT_EQ(Error, Format(GetLanguageText(1442), {2}));
    // A file with nothing but blank lines is an error of its own, not an empty list read with
    // success.
    EXPECT_FALSE(P.Read(Definition(AddrLabelDescr, "Format=0\r\n"), "\r\n  \r\n", Rows, Error));
    EXPECT_TRUE(Error.startsWith(GetLanguageText(1445)));
    String Missing;
    // P.Def is still the definition read just before. The fresh string makes sure that the text
    // checked comes from this call.
    EXPECT_FALSE(ReadPlcList(P.Dir.File("none.txt"), P.Def, Rows, Missing));
    EXPECT_TRUE(Missing.startsWith(GetLanguageText(1444)));
}

// The first 5 characters, "I0.0 ", lose their blank; the next 4 are "lamp"; and "XYZ" lies beyond
// the last width and is dropped. A line that ends before the second column gives a row of one
// cell.
TEST(PlcImport, FixedWidthColumnsTakeTheirWidthsInTurn)
{
    TPlcProject P;
    TGrid Rows;
    String Error;
    ASSERT_TRUE(
        P.Read(Definition("Field1=Address:206:5:0\r\nField2=Label:207:4:0\r\n", "Format=1\r\n"),
               "I0.0 lampXYZ\r\nI0.1\r\n", Rows, Error))
        << Error.toStdString();
    ASSERT_EQ(Rows.size(), 2u);
    EXPECT_EQ(Rows[0], (TRow{"I0.0", "lamp"}));
    EXPECT_EQ(Rows[1], (TRow{"I0.1"}));
}

TEST(PlcImport, WorkbookRowsBecomeGridRowsWithLineBreaksAsCarets)
{
    TPlcProject P;
    WriteFile(P.Dir.File("d.plc"), Definition(AddrLabelDescr, "Format=2\r\nHeader=1\r\n"));
    String Error;
    ASSERT_TRUE(ReadPlcDefinition(P.Dir.File("d.plc"), P.Def, Error));
    // Of the three rows written, the header is skipped and the empty one dropped, which leaves
    // one. Its line break turns into the caret that pin texts use for a break, so both sides can
    // be compared.
    WriteGridToExcel(P.Dir.File("l.xlsx"), {{"Addr", "Label"}, {"I0.0", "two\nlines"}, {"", ""}},
                     false, "PLC");
    TGrid Rows;
    ASSERT_TRUE(ReadPlcList(P.Dir.File("l.xlsx"), P.Def, Rows, Error)) << Error.toStdString();
    ASSERT_EQ(Rows.size(), 1u);
    EXPECT_EQ(Rows[0][1], "two^lines");
}

TEST(PlcImport, ChangedTextsOfPinAndReferenceAreOneUndoStep)
{
    TPlcProject P;
    TGrid Rows;
    String Error;
    // I0.0 gets a label; its description differs from "motor^on" only by the line break;
    // Q9.9 is no pin of the project.
    ASSERT_TRUE(P.Read(Definition(AddrLabelDescr, "Format=0\r\nSepChar=59\r\n"),
                       "I0.0;new label;motor on\r\nI0.1;old 1;motor on\r\nQ9.9;x;y\r\n", Rows,
                       Error));
    TPlcChanges Changes;
    // This call only compares and collects; the drawing is not written to until ApplyPlcChanges.
    ASSERT_EQ(BuildPlcChanges(*P.Drawing, P.Def, Rows, {}, Changes), TPlcBuild::Changes);
    EXPECT_EQ(Changes.MissingIO, 1);
    ASSERT_EQ(Changes.Rows.size(), 2u) << "the unchanged I0.1 gets no row";
    const TPlcChangeRow& Row = Changes.Rows[0];
    EXPECT_EQ(Row.Address, "I0.0");
    EXPECT_TRUE(Row.Values[pv_Label].Changed);
    EXPECT_EQ(Row.Values[pv_Label].Old, "old 0");
    EXPECT_FALSE(Row.Values[pv_Descr].Changed);
    EXPECT_FALSE(Changes.Present[pv_Address]) << "no pin column: the address is the key";
    // An address that the drawing lacks still gets a row, marked by "##" before the address and
    // "#####" in place of an old text.
    const TPlcChangeRow& Missing = Changes.Rows[1];
    EXPECT_TRUE(Missing.Missing);
    EXPECT_EQ(Missing.Address, "##Q9.9");
    EXPECT_EQ(Missing.Values[pv_Label].Old, "#####");
    // The row for Q9.9 does bring a description, but a missing pin does not count as a change of
    // that column.
    EXPECT_FALSE(Changes.AnyChange[pv_Descr]);

    TUndoList History;
    // "new label" has nine characters and the old text "old 0" five, so it is broken at the blank,
    // and the caret takes the blank's place. The pin of the reference follows the PLC's pin within
    // the same undo entry.
    ASSERT_TRUE(ApplyPlcChanges(*P.Drawing, Changes, History));
    EXPECT_EQ(History.Count(), 1);
    // Broken into lines of at most the old text's length.
    EXPECT_EQ(P.PinText(P.PLC, 0, tt_PinLabel), "new^label");
    EXPECT_EQ(P.PinText(P.Ref, 0, tt_PinLabel), "new^label");
    EXPECT_EQ(P.PinText(P.PLC, 1, tt_PinLabel), "old 1");

    TUndoRun Run{nullptr, P.Page(0), P.Drawing.get(), nullptr};
    // Undoing the one entry has to restore both symbols; otherwise the reference would show
    // another text than its PLC.
    History.UndoNext(Run);
    EXPECT_EQ(P.PinText(P.PLC, 0, tt_PinLabel), "old 0");
    EXPECT_EQ(P.PinText(P.Ref, 0, tt_PinLabel), "old 0");
}

TEST(PlcImport, KeptLineBreaksAndUpperCaseChangeTheComparison)
{
    TPlcProject P;
    TGrid Rows;
    String Error;
    ASSERT_TRUE(P.Read(Definition(AddrLabelDescr, "Format=0\r\nSepChar=59\r\n"),
                       "I0.0;old 0;motor on\r\n", Rows, Error));
    TPlcChanges Changes;
    // Without this option "motor on" equals the drawing's "motor^on". With it the caret counts as
    // a difference, and the row appears although its label is the same.
    TPlcImportOptions Keep;
    Keep.KeepLineBreaks = true;
    ASSERT_EQ(BuildPlcChanges(*P.Drawing, P.Def, Rows, Keep, Changes), TPlcBuild::Changes);
    EXPECT_TRUE(Changes.Rows[0].Values[pv_Descr].Changed);
    TPlcImportOptions Upper;
    // The list's text is put in capitals before it is compared. Changes is filled anew by each
    // build, so its first row now belongs to this run.
    Upper.Uppercase = true;
    ASSERT_EQ(BuildPlcChanges(*P.Drawing, P.Def, Rows, Upper, Changes), TPlcBuild::Changes);
    EXPECT_EQ(Changes.Rows[0].Values[pv_Descr].New, "MOTOR ON");
}

TEST(PlcImport, PinColumnMatchesByPinAndNameAndOffersNoChoice)
{
    TPlcProject P;
    TGrid Rows;
    String Error;
    // Name and pin together are the key here, and the address becomes a value to write. Pin 2 of
    // -A1 goes from I0.1 to I1.7. The second row is missing because there is no -A9, even though
    // its address I0.0 exists on -A1.
    ASSERT_TRUE(P.Read(Definition("Field1=Name:200:6:0\r\nField2=Pin:205:4:0\r\n"
                                  "Field3=Address:206:8:0\r\n",
                                  "Format=0\r\nSepChar=59\r\n"),
                       "-A1;2;I1.7\r\n-A9;1;I0.0\r\n", Rows, Error));
    TPlcChanges Changes;
    TPlcImportOptions O;
    // Being called at all fails the test; the return value only lets the build go on.
    O.ChoosePlcs = [](TStringList&) -> bool {
        ADD_FAILURE() << "a name column asks no PLC choice";
        return true;
    };
    ASSERT_EQ(BuildPlcChanges(*P.Drawing, P.Def, Rows, O, Changes), TPlcBuild::Changes);
    ASSERT_EQ(Changes.Rows.size(), 2u);
    EXPECT_TRUE(Changes.Rows[0].Values[pv_Address].Changed);
    EXPECT_EQ(Changes.Rows[0].Values[pv_Address].Old, "I0.1");
    EXPECT_TRUE(Changes.Rows[0].Address.isEmpty()) << "a changed address is not repeated";
    EXPECT_TRUE(Changes.Rows[1].Missing);
}

// NoPlc is a result of its own, so a caller can tell a drawing without a PLC from a list that
// changes nothing.
TEST(PlcImport, AProjectWithoutPlcGivesNoChanges)
{
    TNetFixture P;
    modeltest::TEnglishTexts Texts;
    TPlcDefinition Def;
    Def.Columns = {{"Address", 206, 8, 0}};
    // With the definition built by hand, the index has to be filled too: -1 for each role without
    // a column, then the one column that exists.
    Def.Index.fill(-1);
    Def.Index[pr_Address] = 0;
    TPlcChanges Changes;
    EXPECT_EQ(BuildPlcChanges(*P.Drawing, Def, {{"I0.0"}}, {}, Changes), TPlcBuild::NoPlc);
    EXPECT_FALSE(Changes.Any());
}

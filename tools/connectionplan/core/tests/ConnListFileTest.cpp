// The connection-list file read into a component connection list.

#include "tools/connectionplan/core/ConnListFile.h"

#include "tools/plans/core/tests/PlainRefDes.h"

#include "plugins/base/ToolUtil.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace connplan;

// Eleven columns: five for each end, then the wire. The row is skipped when reading, so a file
// holding nothing else gives no records.
const char* const Header = "From;Type;Article;Function;Pin;To;Type;Article;Function;Pin;Wire\n";

struct ConnListFile : ::testing::Test {
    plantest::TPlainRefDes PlainNames;
    mrltest::TempDir Dir;

    // Every call overwrites the same file, so a test must read one body before writing the next.
    // The local QFile closes on return, which flushes the text before the reader opens it.
    String Write(const QByteArray& ABody)
    {
        const String F = Dir.File(QStringLiteral("conn.txt"));
        QFile File(F);
        EXPECT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(ABody);
        return F;
    }
};

TEST_F(ConnListFile, FieldsQuotesAndFormatErrors)
{
    // The byte order mark and the header must not end up in a record, and the surplus twelfth
    // field of the second row raises no error.
    TConnListFileRecArray R =
        ReadConnListFileRecords(Write(QByteArray("\xEF\xBB\xBF") + Header +
                                      "-K1;\"Relay 24 V\";A1;F;13;-X1;T;A2;F2;1;W7\n"
                                      "-K2;Relay 24 V;A1;F;13;-X1;T;A2;F2;1;W8;more\n"));
    ASSERT_EQ(R.size(), 2u);
    EXPECT_EQ(R[0].SymbolFrom.TypeText, "Relay 24 V");
    EXPECT_EQ(R[0].SymbolTo.ConnectionName, "1");
    EXPECT_EQ(R[0].WireNo, "W7");
    EXPECT_EQ(R[0].RowNo, 1);
    // An unquoted space splits the field: the rest shifts by one.
    EXPECT_EQ(R[1].SymbolFrom.TypeText, "Relay");
    EXPECT_EQ(R[1].SymbolFrom.Article, "24");
    // Two unquoted spaces add two fields, so the eleventh one, read as the wire number, is F2
    // instead of W8.
    EXPECT_EQ(R[1].WireNo, "F2");

    EXPECT_TRUE(ReadConnListFileRecords(Write(Header)).empty());
    const String Short = Write(QByteArray(Header) + "-K1;R;A;F;13;-X1;T;A;F;1;W\n-K1;R;A\n");
    try {
        ReadConnListFileRecords(Short);
        ADD_FAILURE() << "no error";
    } catch (const ETools& E) {
        EXPECT_TRUE(E.Message().startsWith("Format error in connectionlist file"));
        EXPECT_TRUE(E.Message().contains(Short));
        EXPECT_TRUE(E.Message().contains("line 3")) << E.Message().toStdString();
    }
}

TEST_F(ConnListFile, TerminalSidesTakeTheirDirectionFromTheTerminalList)
{
    TConnListFileRecArray R =
        ReadConnListFileRecords(Write(QByteArray(Header) + "-X1;T;;;1;-M1;M;;;U;W1\n"
                                                           "-K1;R;;;2;-X1;T;;;1;W2\n"
                                                           "-X1;T;;;1;-Q9;Q;;;3;W3\n"));
    // The entry names the terminal and its pin, then the output's far component and pin, then the
    // input's. Row one matches -M1 U, row two -K1 2, and -Q9 3 matches neither, so that side keeps
    // osNone.
    SetTerminalSideDirections(R, {{"-X1", "1", "-M1", "U", "-K1", "2"}});
    EXPECT_EQ(R[0].SymbolFrom.OutputStatus, TKvnOutputStatus::osOutput);
    EXPECT_EQ(R[1].SymbolTo.OutputStatus, TKvnOutputStatus::osInput);
    EXPECT_EQ(R[2].SymbolFrom.OutputStatus, TKvnOutputStatus::osNone);

    std::unique_ptr<TComponentConnectionList> L = BuildConnListFromRecords(nullptr, R, {"-x1"});
    // Pass 1 gives -X1, -K1, -X1 (a component coming back gets a new entry); pass 2 the far ends.
    QStringList Order;
    for (int I = 0; I < L->Count(); ++I)
        Order << L->GetItem(I).Symbol->Name();
    EXPECT_EQ(Order, (QStringList{"-X1", "-K1", "-X1", "-M1", "-X1", "-Q9"}));
    const TCCIConnListItem& ToMotor = L->GetItem(0).Connections->GetItem(0);
    EXPECT_EQ(ToMotor.PinIndex, 1); // output side
    EXPECT_EQ(ToMotor.WireNoFilename, "WireNo.SYM");
    EXPECT_EQ(ToMotor.PageIndex, -1);
    const TCCIConnListItem& FromRelay = L->GetItem(1).Connections->GetItem(0);
    EXPECT_EQ(FromRelay.ConnectedPinIndex, 0); // input side
    // The far end points to the symbol of the first -X1 entry, although pass 2 lists this row's
    // -X1 at index 4.
    EXPECT_EQ(FromRelay.ConnectedSymbol, L->GetItem(0).Symbol);
    // Both ends of one line carry its row.
    EXPECT_EQ(L->GetItem(3).Connections->GetItem(0).ListRow, ToMotor.ListRow);
    // Entry 3 is -M1, the far end of row one, so the terminal's output pin now appears as the
    // connected one.
    EXPECT_EQ(L->GetItem(3).Connections->GetItem(0).ConnectedPinIndex, 1);
    // Pins of a component are added once by name.
    EXPECT_EQ(L->GetItem(3).Symbol->ConnectionsPoints().CommaText(), "U");

    TStringList Ignored;
    Ignored.Add("-X1");
    // Each row has -X1 at one end, so ignoring it drops three of the six entries and leaves -K1,
    // -M1 and -Q9.
    EXPECT_EQ(BuildConnListFromRecords(&Ignored, R, {"-X1"})->Count(), 3);
}

} // namespace

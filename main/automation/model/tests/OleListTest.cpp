// The lists of a project: building, rows, list files and the cable list's filter.

#include "automation/model/OleList.h"
#include "automation/model/tests/ModelTransport.h"
#include "automation/model/tests/ModelWindowFixture.h"
#include "connectivity/tests/NetFixture.h"
#include "document/ListMaster.h"
#include "foundation/HandleTable.h"
#include "lists/ListDefinition.h"
#include "selection/SelectStatus.h"
#include "symbols/Connection.h"

#include <QFile>
#include <QFileInfo>

using namespace kvn;
using namespace modeltest;

namespace {

// The filter items arrive in lower case and still reach their properties. Both "yes" and "y"
// switch a flag on, and the "N" at the end of the test leaves it off.
TEST(CableListFilter, IsUpperCasedAndSplitIntoItems)
{
    const std::unique_ptr<TConnMaster> M =
        CableMasterFromFilter(QStringLiteral("la=1,2;listone=y;fr=3;to=5;sortwithinsymbol=yes"));
    EXPECT_EQ(M->GroupLayers()->CommaText(), QStringLiteral("1,2"));
    EXPECT_TRUE(M->ListOne());
    EXPECT_EQ(M->StartPage(), QStringLiteral("3"));
    EXPECT_EQ(M->EndPage(), QStringLiteral("5"));
    EXPECT_TRUE(M->SymbOrder());
    // A DataNo of -1 and a null Layers mark what a case leaves unchecked, so one table serves both
    // the sort index and the layer list.
    struct TCase {
        const char* Filter;
        int DataNo;
        const char* Layers;
    };
    // "SORTINDEX=4" gives 4, while a value that is no number and a key without any value both give
    // 2. "LA=x,1" ends as the single layer 0, so one bad entry replaces the whole list. An unknown
    // key is passed over and the LA=7 behind it is still read.
    for (const TCase& C : {TCase{"SORTINDEX=4", 4, nullptr}, TCase{"SORTINDEX=four", 2, nullptr},
                           TCase{"SORTINDEX", 2, nullptr}, TCase{"LA=x,1", -1, "0"},
                           TCase{"UNKNOWN=1;LA=7", -1, "7"}}) {
        const std::unique_ptr<TConnMaster> F = CableMasterFromFilter(QString::fromLatin1(C.Filter));
        if (C.DataNo >= 0) {
            EXPECT_EQ(F->DataNo(), C.DataNo) << C.Filter;
        }
        if (C.Layers) {
            EXPECT_EQ(F->GroupLayers()->CommaText(), QString::fromLatin1(C.Layers)) << C.Filter;
        }
    }
    EXPECT_FALSE(CableMasterFromFilter(QStringLiteral("LISTONE=N"))->ListOne());
}

// The status indexes that Terminal gives to connection 0 and connection 1 of each terminal it
// places.
constexpr Byte External = 0x12;
constexpr Byte Internal = 0x22;

// The second project holds two wired terminals, -X1 and -X2.
struct Lists : ModelTransportTest, MainWindowFixture {
    // Builds the drawing on a single page, page 0. SetUp moves the drawing out into the second
    // window, so nothing can be placed through Net afterwards.
    conntest::TNetFixture Net{1};
    TRef Entry;
    // Entry has to be made last: it wraps the drawing Second holds at that moment, which must
    // already be the one built here. The base SetUp is called by name because this override hides
    // it.
    void SetUp() override
    {
        ModelTransportTest::SetUp();
        Start();
        TGdrSymbol* T1 = Terminal({100000, 100000, 0}, "-X1");
        TGdrSymbol* T2 = Terminal({100000, 140000, 0}, "-X2");
        TGdrSymbol* M1 = Net.Place(0, st_Normal, 2, {40000, 100000, 0}, "-M1");
        TGdrSymbol* K1 = Net.Place(0, st_Normal, 2, {160000, 140000, 0}, "-K1");
        // Each terminal is wired on one side only, and on different sides: -X1 through pin 0 to
        // the motor's pin 1, -X2 through pin 1 to pin 0 of -K1.
        Net.Wire(0, {Net.Pin(T1, 0), Net.Pin(M1, 1)});
        Net.Wire(0, {Net.Pin(T2, 1), Net.Pin(K1, 0)});
        Net.Join();
        Net.Page(0)->SetSize(QStringLiteral("A3|420000,297000,-20000,-10000,-10000,-10000"));
        // The page selected so far belongs to the drawing about to be replaced. It is cleared
        // before the swap, and ChangePage, which counts from 1, then selects the first page of the
        // new drawing.
        Second->SelectStatus()->CurrentPage = nullptr;
        Second->SetDrawing(std::move(Net.Drawing));
        Second->ChangePage(1, false, false);
        Entry = Share(MakeWrapper(QStringLiteral("TKvnLists"), Second->Drawing(), Second,
                                  AutomationApplication()));
    }
    // Undoes SetUp in reverse: the entry object is let go while the transport still works, and the
    // window goes last.
    void TearDown() override
    {
        Entry = {};
        ModelTransportTest::TearDown();
        Stop();
    }
    // Places a two-pin terminal on page 0 and gives its two connections different status indexes.
    // The pointer returned is a plain one into the drawing and stays usable after the drawing has
    // moved to the window.
    TGdrSymbol* Terminal(T3DLongPoint APos, const String& AName)
    {
        TGdrSymbol* T = Net.Place(0, st_Terminal, 2, APos, AName);
        conntest::TNetFixture::Conn(T, 0)->SetIOStatusIndex(External);
        conntest::TNetFixture::Conn(T, 1)->SetIOStatusIndex(Internal);
        return T;
    }
    // Lets the tests pass plain literals. It hides the base method of the same name, so the
    // qualified call is needed to get to that one instead of calling itself.
    TAnswer Call(const TRef& AObject, const char* AInterface, const char* AMember,
                 const QVariantList& AIn = {})
    {
        return ModelTransportTest::Call(AObject, QString::fromLatin1(AInterface),
                                        QString::fromLatin1(AMember), AIn);
    }
};

TEST_P(Lists, TerminalListRowsAreCheckedAndKeepTheirList)
{
    const TAnswer Made = Call(Entry, "IKvnLists", "TerminalList", {QString()});
    ASSERT_EQ(Made.Code, S_OK) << Made;
    TRef List = Made.Object();
    EXPECT_EQ(Call(List, "IKvnList", "Get_ListType").Value().toInt(), 4);
    const int Count = Call(List, "IKvnList", "Get_Count").Value().toInt();
    ASSERT_EQ(Count, 2);
    // With two rows the valid indexes are 0 and 1, so 2 and -1 are the nearest wrong ones on
    // either side. The message must name the index that was asked for.
    for (const int Index : {Count, -1}) {
        const TAnswer Out = Call(List, "IKvnList", "Get_Item", {Index});
        EXPECT_EQ(Out.Code, E_FAIL);
        EXPECT_EQ(Out.Description, QStringLiteral("List index out of bounds (%1)").arg(Index));
    }
    const TRef Row = Call(List, "IKvnList", "Get_Item", {0}).Object();
    ASSERT_FALSE(Row.IsNull());
    // Some point of the row is a net point of the project.
    std::uint32_t Point = 0;
    // Which kinds carry a point depends on the row, so the kinds are tried from 0 upwards and the
    // first handle that is not 0 ends the loop.
    for (int Kind = 0; Kind <= 9 && !Point; ++Kind)
        Point = Call(Row, "IKvnListConnData", "GetDataPoint", {Kind, 0}).Value().toUInt();
    ASSERT_NE(Point, 0u);
    EXPECT_NE(Handles().Lookup(Point), nullptr);
    // The row holds its list: released by the client, the rows still answer.
    Release(List);
    EXPECT_EQ(Call(Row, "IKvnListConnData", "GetDataPoint", {0, 0}).Code, S_OK);
    std::uint32_t Again = 0;
    // The same search in the same order must stop at the same handle, which shows that the row
    // still reads its own data and not merely that it answers.
    for (int Kind = 0; Kind <= 9 && !Again; ++Kind)
        Again = Call(Row, "IKvnListConnData", "GetDataPoint", {Kind, 0}).Value().toUInt();
    EXPECT_EQ(Again, Point);
    // The window goes while the client still holds a list: its rows go with the window.
    const TRef Held = Call(Entry, "IKvnLists", "TerminalList", {QString()}).Object();
    // Qt deletes a widget's children with it, so Second is gone after this line and must be nulled
    // before anything uses it again.
    delete Second->parentWidget();
    Second = nullptr;
    // A list without its window reports no rows instead of failing. Asking for a row then gives
    // "List error", not the out of bounds message an index beyond a live list gets.
    EXPECT_EQ(Call(Held, "IKvnList", "Get_Count").Value().toInt(), 0);
    EXPECT_EQ(Call(Held, "IKvnList", "Get_Item", {0}).Description, QStringLiteral("List error"));
}

TEST_P(Lists, KindsAndTheirRows)
{
    const TRef Parts = Call(Entry, "IKvnLists", "PartList", {QString()}).Object();
    EXPECT_EQ(Call(Parts, "IKvnList", "Get_ListType").Value().toInt(), 2);
    EXPECT_GT(Call(Parts, "IKvnList", "Get_Count").Value().toInt(), 0);
    const TRef Part = Call(Parts, "IKvnList", "Get_Item", {0}).Object();
    EXPECT_EQ(Call(Part, "IKvnListConnData", "GetDataLine", {0, 0}).Code, E_NOTIMPL);
    // A sort index that is no number does not stop the list from being made.
    const TRef Cables =
        Call(Entry, "IKvnLists", "CableList", {QStringLiteral("sortindex=x")}).Object();
    EXPECT_EQ(Call(Cables, "IKvnList", "Get_ListType").Value().toInt(), 5);
    // The call hands back two values: the list at position 0 and a success flag at position 1.
    // Both are checked, since S_OK alone does not say that a list was made.
    const TAnswer Conns =
        Call(Entry, "IKvnBase", "ExecuteByName", {QStringLiteral("CreateConnList"), QString()});
    ASSERT_EQ(Conns.Code, S_OK) << Conns;
    ASSERT_TRUE(Conns.Value(1).toBool());
    const TRef Links = Conns.Object(0);
    EXPECT_EQ(Call(Links, "IKvnList", "Get_ListType").Value().toInt(), 8);
    if (Call(Links, "IKvnList", "Get_Count").Value().toInt() > 0) {
        const TRef Link = Call(Links, "IKvnList", "Get_Item", {0}).Object();
        // Kind 0 is the signal in a connection list, and a signal is no symbol. The call is
        // refused with a message that names the kind.
        const TAnswer Signal = Call(Link, "IKvnListConnData", "GetDataSymbol", {0, 0});
        EXPECT_EQ(Signal.Code, E_FAIL);
        EXPECT_EQ(Signal.Description,
                  QStringLiteral("Datatype signal not allowed for GetDataSymbol"));
    }
    EXPECT_EQ(Call(Entry, "IKvnLists2", "ReservedCall", {0}).Code, E_NOTIMPL);
    EXPECT_TRUE(Call(Parts, "IKvnList2", "IsSameObject", {Arg(Parts)}).Value().toBool());
    EXPECT_FALSE(Call(Parts, "IKvnList2", "IsSameObject", {Arg(Cables)}).Value().toBool());
}

TEST_P(Lists, WriteListFileByKind)
{
    const QString Bad = Dir.File(QStringLiteral("bad.csv"));
    // The kind 9 is refused before the target is opened, so no empty file is left behind.
    const TAnswer Nine = Call(Entry, "IKvnLists", "WriteListFile", {Bad, 9, QString()});
    EXPECT_EQ(Nine.Code, E_UNEXPECTED);
    EXPECT_EQ(Nine.Description, QStringLiteral("Incorrect ListType"));
    EXPECT_FALSE(QFileInfo::exists(Bad));

    // The fields come from a setup file; without one there are none and nothing is written.
    TListDefinition Setup(pf_Term);
    TDataOptions Name(QStringLiteral("Name"));
    Name.SetDataNo(100);
    Name.SetFieldWidth(16);
    Setup.Fields.push_back(Name);
    const QString SetupFile = Dir.File(QStringLiteral("terminals.tfs"));
    ASSERT_TRUE(Setup.Save(SetupFile));
    const QString Terminals = Dir.File(QStringLiteral("terminals.csv"));
    EXPECT_NE(Call(Entry, "IKvnLists", "WriteListFile", {Terminals, 4, QString()}).Code, S_OK);
    const TAnswer Written = Call(Entry, "IKvnLists", "WriteListFile", {Terminals, 4, SetupFile});
    ASSERT_EQ(Written.Code, S_OK) << Written;
    QFile File(Terminals);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    // Every line ends in CR LF, so splitting leaves an empty piece after the last one, which
    // SkipEmptyParts drops to keep the count right.
    const QStringList Lines =
        QString::fromLatin1(File.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const TRef List = Call(Entry, "IKvnLists", "TerminalList", {QString()}).Object();
    // The file may hold more lines than the list has rows, but not fewer: with two terminals at
    // least two lines are needed.
    EXPECT_GE(Lines.size(), Call(List, "IKvnList", "Get_Count").Value().toInt());
    EXPECT_TRUE(Lines.join(u' ').contains(QStringLiteral("X1"))) << Lines.join(u'|').toStdString();
}

MODEL_TRANSPORTS(Lists);

} // namespace

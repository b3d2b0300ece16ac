// The lists of a project: building, rows, list files and the cable list's filter.

#include "automation/model/OleList.h"
#include "automation/model/tests/ModelTransport.h"
#include "automation/model/tests/ModelWindowFixture.h"
#include "foundation/HandleTable.h"
#include "project/document/ListMaster.h"

#include <QFile>
#include <QFileInfo>

using namespace kvn;
using namespace modeltest;

namespace {

TEST(CableListFilter, IsUpperCasedAndSplitIntoItems)
{
    const std::unique_ptr<TConnMaster> M =
        CableMasterFromFilter(QStringLiteral("la=1,2;listone=y;fr=3;to=5;sortwithinsymbol=yes"));
    EXPECT_EQ(M->GroupLayers()->CommaText(), QStringLiteral("1,2"));
    EXPECT_TRUE(M->ListOne());
    EXPECT_EQ(M->StartPage(), QStringLiteral("3"));
    EXPECT_EQ(M->EndPage(), QStringLiteral("5"));
    EXPECT_TRUE(M->SymbOrder());
    struct TCase {
        const char* Filter;
        int DataNo;
        const char* Layers;
    };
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

struct Lists : ModelTransportTest, MainWindowFixture {
    TDocWindow* Sample = nullptr;
    TRef Entry;
    void SetUp() override
    {
        ModelTransportTest::SetUp();
        Start();
        const QString Copy = Dir.File(QStringLiteral("MotorStarter.PRO"));
        ASSERT_TRUE(QFile::copy(mrltest::SourceDir() + "/data/Samples/MotorStarter.PRO", Copy));
        Sample = Form->OpenFile(Copy, ls_Project, false, false, false);
        ASSERT_NE(Sample, nullptr);
        Entry = Share(MakeWrapper(QStringLiteral("TKvnLists"), Sample->Drawing(), Sample,
                                  AutomationApplication()));
    }
    void TearDown() override
    {
        Entry = {};
        ModelTransportTest::TearDown();
        if (Sample)
            Sample->Drawing()->SetSaved(true);
        Stop();
    }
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
    ASSERT_GT(Count, 0);
    for (const int Index : {Count, -1}) {
        const TAnswer Out = Call(List, "IKvnList", "Get_Item", {Index});
        EXPECT_EQ(Out.Code, E_FAIL);
        EXPECT_EQ(Out.Description, QStringLiteral("List index out of bounds (%1)").arg(Index));
    }
    const TRef Row = Call(List, "IKvnList", "Get_Item", {0}).Object();
    ASSERT_FALSE(Row.IsNull());
    // Some point of the row is a net point of the project.
    std::uint32_t Point = 0;
    for (int Kind = 0; Kind <= 9 && !Point; ++Kind)
        Point = Call(Row, "IKvnListConnData", "GetDataPoint", {Kind, 0}).Value().toUInt();
    ASSERT_NE(Point, 0u);
    EXPECT_NE(Handles().Lookup(Point), nullptr);
    // The row holds its list: released by the client, the rows still answer.
    Release(List);
    EXPECT_EQ(Call(Row, "IKvnListConnData", "GetDataPoint", {0, 0}).Code, S_OK);
    std::uint32_t Again = 0;
    for (int Kind = 0; Kind <= 9 && !Again; ++Kind)
        Again = Call(Row, "IKvnListConnData", "GetDataPoint", {Kind, 0}).Value().toUInt();
    EXPECT_EQ(Again, Point);
}

TEST_P(Lists, KindsAndTheirRows)
{
    const TRef Parts = Call(Entry, "IKvnLists", "PartList", {QString()}).Object();
    EXPECT_EQ(Call(Parts, "IKvnList", "Get_ListType").Value().toInt(), 2);
    EXPECT_GT(Call(Parts, "IKvnList", "Get_Count").Value().toInt(), 0);
    const TRef Part = Call(Parts, "IKvnList", "Get_Item", {0}).Object();
    EXPECT_EQ(Call(Part, "IKvnListConnData", "GetDataLine", {0, 0}).Code, E_NOTIMPL);
    const TRef Cables =
        Call(Entry, "IKvnLists", "CableList", {QStringLiteral("sortindex=x")}).Object();
    EXPECT_EQ(Call(Cables, "IKvnList", "Get_ListType").Value().toInt(), 5);
    const TAnswer Conns =
        Call(Entry, "IKvnBase", "ExecuteByName", {QStringLiteral("CreateConnList"), QString()});
    ASSERT_EQ(Conns.Code, S_OK) << Conns;
    ASSERT_TRUE(Conns.Value(1).toBool());
    const TRef Net = Conns.Object(0);
    EXPECT_EQ(Call(Net, "IKvnList", "Get_ListType").Value().toInt(), 8);
    if (Call(Net, "IKvnList", "Get_Count").Value().toInt() > 0) {
        const TRef Link = Call(Net, "IKvnList", "Get_Item", {0}).Object();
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
    const TAnswer Nine = Call(Entry, "IKvnLists", "WriteListFile", {Bad, 9, QString()});
    EXPECT_EQ(Nine.Code, E_UNEXPECTED);
    EXPECT_EQ(Nine.Description, QStringLiteral("Incorrect ListType"));
    EXPECT_FALSE(QFileInfo::exists(Bad));

    const QString Terminals = Dir.File(QStringLiteral("terminals.csv"));
    const TAnswer Written = Call(Entry, "IKvnLists", "WriteListFile", {Terminals, 4, QString()});
    ASSERT_EQ(Written.Code, S_OK) << Written;
    QFile File(Terminals);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QStringList Lines =
        QString::fromLatin1(File.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const TRef List = Call(Entry, "IKvnLists", "TerminalList", {QString()}).Object();
    EXPECT_GE(Lines.size(), Call(List, "IKvnList", "Get_Count").Value().toInt());
}

MODEL_TRANSPORTS(Lists);

} // namespace

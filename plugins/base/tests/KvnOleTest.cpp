/*
 * Runs the client class TKvnOle against a recording application and checks which method is called,
 * with which arguments, and what comes back. A call is recorded with the number of its method, and
 * that number is also the member's place in the bus table, so calls in process can be compared
 * with what the bus carries. Lists are followed in both directions, and failures are checked to
 * end either in False or in EOleException, depending on the operation.
 */
#include "plugins/base/KvnOle.h"

#include "plugins/base/KvnOleCallCases.h"
#include "plugins/base/RecordingApp.h"

#include "libraries/automation/abi/KvnOleSvServer.h"
#include "libraries/automation/dbus/BusTables.h"
#include "libraries/automation/dbus/BusValues.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(KvnOle, EachOneCallOperationCallsItsMethodOnceWithItsArgumentsInOrder)
{
    const std::vector<TKvnOleCallCase> cases = KvnOleCallCases();
    // 225 methods: the list operations and PlaceHeader are written by hand.
    EXPECT_EQ(cases.size(), 225u - 33u);
    // Collects the method numbers: as many different ones as there are cases, 192, means that no
    // method is tested twice in place of another.
    std::set<int> methods;
    for (const TKvnOleCallCase& c : cases) {
        TRecordingApp app;
        {
            // The client lives in a block of its own, so it has given back its reference before
            // Refs is read; the 1 left is the count the application had before.
            TKvnOle ole(&app);
            c.Call(ole);
        }
        ASSERT_EQ(app.Calls.size(), 1u) << c.Name;
        EXPECT_EQ(app.Calls[0].Method, c.Method) << c.Name;
        EXPECT_EQ(app.Calls[0].Arguments, c.Expected) << c.Name;
        EXPECT_EQ(app.Refs, 1u) << c.Name;
        methods.insert(c.Method);
    }
    EXPECT_EQ(methods.size(), cases.size());
}

// The recording application with answers of its own for the list members.
class TListApp : public TRecordingApp {
public:
    // Defs and Data are the two answers of GetProjectData; List serves both the page tags and the
    // symbol states.
    QVariant Defs, Data, List;
    // The 16-bit boolean the members hand back: -1 is True, 0 is False.
    int16_t Answer = -1;
    // OpenProject and SetSymbolDataFields return this at once, PlaceHeader on its second call.
    kvn::HResult FailWith = kvn::S_OK;

    kvn::HResult GetProjectData(kvn::KvnVariant* ADefs, kvn::KvnVariant* AData) noexcept override
    {
        // The base comes first to record the call; the lines after it then put this class's
        // answers in place of anything it left there.
        TRecordingApp::GetProjectData(ADefs, AData);
        *ADefs = kvn::KvnFromQVariant(Defs);
        *AData = kvn::KvnFromQVariant(Data);
        return kvn::S_OK;
    }
    kvn::HResult GetPageTagData(int32_t PageNo, int32_t AGroupNo, kvn::KvnVariant* AList,
                                int16_t* Value) noexcept override
    {
        TRecordingApp::GetPageTagData(PageNo, AGroupNo, AList, Value);
        *AList = kvn::KvnFromQVariant(List);
        *Value = Answer;
        return kvn::S_OK;
    }
    kvn::HResult GetSymbolStates(int32_t PageNo, int32_t SymbolHandle, kvn::KvnVariant* States,
                                 int16_t* Value) noexcept override
    {
        TRecordingApp::GetSymbolStates(PageNo, SymbolHandle, States, Value);
        *States = kvn::KvnFromQVariant(List);
        *Value = Answer;
        return kvn::S_OK;
    }
    kvn::HResult PlaceHeader(int32_t APageNo, const char16_t* HeaderFilename,
                             int16_t* Value) noexcept override
    {
        TRecordingApp::PlaceHeader(APageNo, HeaderFilename, Value);
        *Value = Answer;
        // The base has already recorded this call, so a size of 2 means the second one. The count
        // covers all methods, so a test of this failure needs an application without earlier
        // calls.
        return Calls.size() == 2 ? FailWith : kvn::S_OK;
    }
    kvn::HResult OpenProject(const char16_t* AFilename, int32_t* Value) noexcept override
    {
        TRecordingApp::OpenProject(AFilename, Value);
        return FailWith;
    }
    kvn::HResult SetSymbolDataFields(int32_t APageNo, int32_t ASymbolHandle,
                                     const kvn::KvnVariant* AData, int16_t* Value) noexcept override
    {
        TRecordingApp::SetSymbolDataFields(APageNo, ASymbolHandle, AData, Value);
        *Value = 0;
        return FailWith;
    }
};

// A value of each type the old interface's members take.
QVariant ArgumentOfType(const QString& AType)
{
    if (AType == u"BSTR")
        return QStringLiteral("s");
    if (AType == u"WordBool")
        return true;
    if (AType == u"Double")
        return 0.5;
    if (AType == u"OleVariant")
        return QVariantList{1, 2, 3};
    // Any other type name gets an integer. A new type in the bus table that takes no number needs
    // a branch of its own above.
    return 11;
}

// A call built by name goes one of two ways: in process through the client's late binding, over
// the bus through the bus tables to the server's. Every member of the bus table, found by its
// name in process (letter case ignored, as on the bus), reaches the slot the server's dispatch
// finds for that name and answers as many values as the bus carries back.
TEST(KvnOle, EveryMemberTheBusCarriesIsCalledByNameInProcess)
{
    const kvn::bus::TBusInterface* Bus = kvn::bus::FindBusInterface(QStringLiteral("IApp"));
    ASSERT_TRUE(Bus);
    ASSERT_EQ(Bus->MemberCount, 225);
    for (int K = 0; K < Bus->MemberCount; ++K) {
        const kvn::bus::TBusMember& M = Bus->Members[K];
        const QString Name = QString::fromLatin1(M.Name);
        // K must mean the same member in the bus table, in the server's dispatch and in the
        // recorded call below; a member inserted in just one of them shifts all that follow.
        EXPECT_EQ(kvn::srv::IApp::MemberIndex(Name), K) << M.Name;
        QVariantList In;
        // One value for each type the member takes, in order, since the call is refused when the
        // number or a type does not fit.
        for (const QString& T : kvn::bus::BusTypes(M.In))
            In << ArgumentOfType(T);
        TRecordingApp App;
        QVariantList Out;
        {
            const TKvnOle Ole(&App);
            Out = Ole.CallByName(Name.toLower(), In);
        }
        ASSERT_EQ(App.Calls.size(), 1u) << M.Name;
        EXPECT_EQ(App.Calls[0].Method, K) << M.Name;
        EXPECT_EQ(App.Calls[0].Arguments.size(), In.size()) << M.Name;
        EXPECT_EQ(Out.size(), kvn::bus::BusTypes(M.Out).size()) << M.Name;
        EXPECT_EQ(App.Refs, 1u) << M.Name;
    }
}

TEST(KvnOle, ACallByNameTheInterfaceDoesNotTakeRaisesAndCallsNothing)
{
    TRecordingApp App;
    const TKvnOle Ole(&App);
    // An unknown name, one argument too few, one too many, and a text where a number is needed.
    const struct {
        const char* Member;
        QVariantList In;
    } Cases[] = {{"NoSuchMember", {}},
                 {"GetSymbolCount", {}},
                 {"GetSymbolCount", {1, 2}},
                 {"GetSymbolCount", {QStringLiteral("page")}}};
    for (const auto& C : Cases)
        EXPECT_THROW(Ole.CallByName(QString::fromLatin1(C.Member), C.In), kvn::EOleException)
            << C.Member << " " << C.In.size();
    // The arguments are checked before the call goes out, so even a wrong one leaves no record.
    EXPECT_TRUE(App.Calls.empty());
}

TEST(KvnOle, StringListsTravelAsArraysFromZero)
{
    TListApp app;
    TKvnOle ole(&app);
    TStringList empty;
    ole.SetProjectData(&empty);
    TStringList two;
    two.Add(QStringLiteral("A=1"));
    two.Add(QStringLiteral("B=2"));
    ole.SetPageData(3, &two);
    ASSERT_EQ(app.Calls.size(), 2u);
    // An empty list is an empty array, not an empty value.
    EXPECT_EQ(app.Calls[0].Arguments, QVariantList{QVariant(QStringList())});
    EXPECT_EQ(app.Calls[1].Method, 184);
    EXPECT_EQ(app.Calls[1].Arguments,
              (QVariantList{3, QStringList{QStringLiteral("A=1"), QStringLiteral("B=2")}}));

    // Integers travel as an array of numbers, not of texts, and negative ones keep their sign.
    TIntList coords;
    coords.Add(10);
    coords.Add(-20);
    ole.PlacePolyLine(1, 2, &coords);
    EXPECT_EQ(app.Calls[2].Method, 34);
    EXPECT_EQ(app.Calls[2].Arguments, (QVariantList{1, 2, QVariantList{10, -20}}));
}

TEST(KvnOle, ReceivedListsAndTheirExceptions)
{
    TListApp app;
    TKvnOle ole(&app);
    std::unique_ptr<TStringList> defs, data;
    // No project: an empty first array gives two empty lists.
    app.Defs = QStringList();
    app.Data = QVariant();
    ole.GetProjectData(defs, data);
    // Both lists are made by the call, though the variables came in null.
    ASSERT_TRUE(defs && data);
    EXPECT_EQ(defs->Count(), 0);
    EXPECT_EQ(data->Count(), 0);
    app.Defs = QVariant();
    // One variable is null and the other still holds a list; after the call both must be there and
    // empty.
    defs.reset();
    ole.GetProjectData(defs, data);
    ASSERT_TRUE(defs && data);
    EXPECT_EQ(defs->Count() + data->Count(), 0);
    // Pairs by the index of the first array, from its low bound.
    app.Defs =
        QVariant::fromValue(kvn::KvnArrayValue{1, {QStringLiteral("Title"), QStringLiteral("No")}});
    app.Data = QStringList{QStringLiteral("T"), QStringLiteral("7")};
    ole.GetProjectData(defs, data);
    // The first array counts from 1, yet both lists come out from 0: Title with T, then No with 7.
    ASSERT_EQ(defs->Count(), 2);
    EXPECT_EQ(defs->Strings(1), QStringLiteral("No"));
    EXPECT_EQ(data->Strings(1), QStringLiteral("7"));
    // Not an array: the variant error.
    app.Defs = QVariant(5);
    EXPECT_THROW(ole.GetProjectData(defs, data), EVariantError);

    std::unique_ptr<TStringList> tags = std::make_unique<TStringList>();
    app.Answer = 0;
    app.List = QVariant();
    EXPECT_FALSE(ole.GetPageTagData(2, 0, tags));
    // On False the list the caller brought along is dropped, so the variable is null afterwards.
    // Symbol states behave differently, see below.
    EXPECT_EQ(tags, nullptr);
    app.Answer = -1;
    app.List = QStringList{QStringLiteral("V=1")};
    EXPECT_TRUE(ole.GetPageTagData(2, 0, tags));
    ASSERT_TRUE(tags);
    EXPECT_EQ(tags->Strings(0), QStringLiteral("V=1"));

    // Symbol states: made only on True and an array; otherwise the variable stays.
    auto states = std::make_unique<TIntList>();
    // The bare pointer shows whether the call kept the caller's list or put a new one in its
    // place.
    TIntList* kept = states.get();
    app.Answer = -1;
    app.List = QVariant();
    // The result follows the answer alone: True comes back although there was no array and the
    // list was not touched.
    EXPECT_TRUE(ole.GetSymbolStates(1, 2, states));
    EXPECT_EQ(states.get(), kept);
    app.List = QVariantList{4, 5};
    EXPECT_TRUE(ole.GetSymbolStates(1, 2, states));
    ASSERT_EQ(states->Count(), 2);
    EXPECT_EQ(states->Items(1), 5);
}

TEST(KvnOle, PlaceHeaderCallsTwiceAndTurnsFailuresIntoFalse)
{
    TListApp app;
    TKvnOle ole(&app);
    EXPECT_TRUE(ole.PlaceHeader(4, QStringLiteral("head.pro")));
    ASSERT_EQ(app.Calls.size(), 2u);
    // The first call carries an empty file name, the second the real one.
    EXPECT_EQ(app.Calls[0].Arguments, (QVariantList{4, QString()}));
    EXPECT_EQ(app.Calls[1].Arguments, (QVariantList{4, QStringLiteral("head.pro")}));

    TListApp failing;
    failing.FailWith = kvn::E_FAIL;
    TKvnOle other(&failing);
    // The first call still succeeds here; the error of the second becomes False and is not raised.
    EXPECT_FALSE(other.PlaceHeader(4, QStringLiteral("head.pro")));
    EXPECT_FALSE(other.SetSymbolDataFields(1, 2, nullptr));
    // Other operations raise what the server answered.
    EXPECT_THROW(other.OpenProject(QStringLiteral("x.pro")), kvn::EOleException);
}

} // namespace

// Cable wires asked of the real program in process, on the two cables of CableTestProject.h.

#include "tools/plans/cable/CableRequest.h"

#include "tools/plans/cable/tests/CableTestProject.h"
#include "tools/plans/core/tests/PlanProgramFixture.h"

#include "platform/rtl/Classes.h"
#include "plugins/base/ToolLanguage.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace plan;

// Runs the cable and terminal requests against a live program that holds two drawn cables, and
// checks the wires they return. SetUp starts the program, chooses the tool language and draws the
// cables, keeping their handles and the index of the screen wire. Request ties the callbacks of a
// run to the fixture, so progress, errors and the stop flag can be seen and set by a test. The
// program's cable list is state shared by all requests, which is why several tests end by checking
// that it is no longer initialized.
struct CableRequestInProgram : plantest::PlanProgramFixture {
    int32_t W1 = 0, W2 = 0, Screen = -1;

    void SetUp() override
    {
        PlanProgramFixture::SetUp();
        // The tool texts need their folder and language before a request runs, as the progress
        // message is later compared with GetToolString.
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ToolStrings().SetLanguage(QStringLiteral("uk"));
        const cabletest::TTwoCables P =
            cabletest::DrawTwoCables(*Kvn, mrltest::SourceDir() + QStringLiteral("/data/Symbols"));
        W1 = P.W1;
        W2 = P.W2;
        Screen = P.Screen;
    }

    std::unique_ptr<TKvnCablewireList> ReadCables(const TStrings* AIncluded = nullptr)
    {
        TFilterRec Filter;
        // The filter keeps only a pointer, so the list of names must live until the request
        // returns. Null means no restriction by name.
        Filter.Included = AIncluded;
        return ReadCableListWires(*Host, Filter, 0, false, Request());
    }
    TCableRequestRun Request()
    {
        TCableRequestRun R;
        R.Run.Progress = [this](const String& A) { Progress << A; };
        // The flag is read at the time of the call, not copied, so setting Stop later also affects
        // a run already built. The callbacks hold this and must not outlive the fixture.
        R.Run.Stopped = [this] { return Stop; };
        R.ErrorLog = [this](const String& A) { Errors << A; };
        return R;
    }
    QStringList Progress, Errors;
    bool Stop = false;
};

// "cable:wire index" to "from>to" of every wire, and the count of screens.
std::map<String, String> Cores(const TKvnCablewireList& AList, int& AScreens)
{
    std::map<String, String> Result;
    AScreens = 0;
    for (int K = 0; K < AList.Count(); ++K) {
        const TKvnCablewire& W = *AList.GetItem(K);
        AScreens += W.CableWireIsScreen ? 1 : 0;
        // A second wire with the same cable and index would overwrite the first, so the size of
        // the map counts distinct cores.
        Result[W.CableFullName + u':' + QString::number(W.CableWireIndex)] =
            W.FromSide.FullName + u'>' + W.ToSide.FullName;
    }
    return Result;
}

TEST_F(CableRequestInProgram, CableListGivesEveryCoreWithItsCableTextsAndEnds)
{
    const std::unique_ptr<TKvnCablewireList> L = ReadCables();
    ASSERT_TRUE(L);
    int Screens = 0;
    const std::map<String, String> C = Cores(*L, Screens);
    ASSERT_EQ(C.size(), 4u) << L->CommaText().toStdString();
    EXPECT_EQ(Screens, 1);
    std::set<String> Pairs;
    for (const auto& [Wire, Ends] : C) {
        EXPECT_TRUE(Wire.startsWith("-W")) << Wire.toStdString();
        Pairs.insert(Ends);
    }
    // Each core joins one terminal to the contact below it, in one direction or the other.
    for (int K = 1; K <= 4; ++K) {
        // arg replaces both places marked %1, so K = 1 gives "-X1>-M1" and "-M1>-X1".
        const String A = QStringLiteral("-X%1>-M%1").arg(K), B = QStringLiteral("-M%1>-X%1").arg(K);
        EXPECT_TRUE(Pairs.count(A) + Pairs.count(B) == 1) << K;
    }
    std::map<String, String> WiresStr;
    for (int K = 0; K < L->Count(); ++K) {
        const TKvnCablewire& W = *L->GetItem(K);
        EXPECT_EQ(W.CableFilename, Host->ReadSymbol(W.CableHandle).Filename);
        EXPECT_EQ(W.Quantity, W.CableHandle == W2 ? 2.5 : 0.0) << K;
        // In a cable list the row is the wire's position in the unfiltered result, counted from
        // zero.
        EXPECT_EQ(W.OriginalRow, K);
        EXPECT_NE(W.FromSide.UniqueSymbolIndex, -1);
        // Pin lists are required only for ordinary cores; a screen may come without them.
        if (!W.CableWireIsScreen) {
            EXPECT_NE(W.FromSide.KvnSymConns, nullptr);
            EXPECT_NE(W.ToSide.KvnSymConns, nullptr);
        }
        // One wire list per cable, the same on each of its wires.
        const auto [It, New] = WiresStr.emplace(W.CableFullName, W.WiresStr);
        // emplace keeps the text of the first wire seen for a cable, so each later wire of that
        // cable is compared with the first one.
        EXPECT_EQ(It->second, W.WiresStr);
        (void)New;
    }
    ASSERT_EQ(WiresStr.size(), 2u);
    // One comma means two entries, one for each of the cable's two wires.
    for (const auto& [Cable, Str] : WiresStr)
        EXPECT_EQ(Str.count(u','), 1) << Cable.toStdString() << ": " << Str.toStdString();
    // Progress is reported once for each wire, not once for each cable.
    ASSERT_EQ(Progress.size(), L->Count());
    EXPECT_TRUE(Progress.front().startsWith(GetToolString(51092) + u' ' + "-W"));
    EXPECT_TRUE(Errors.isEmpty());
    EXPECT_FALSE(TKvn::KvnListsInitialized().CableListInitialized) << "the list is freed";
}

TEST_F(CableRequestInProgram, IncludedCablesAndAStoppedRun)
{
    // Both spellings name the same cable. The count of 2 below shows that its wires are not
    // returned twice.
    TStringList Included;
    Included.Add(QStringLiteral("-w2")); // the designation compares without regard to case
    Included.Add(QStringLiteral("-W2"));
    const std::unique_ptr<TKvnCablewireList> L = ReadCables(&Included);
    ASSERT_TRUE(L);
    ASSERT_EQ(L->Count(), 2);
    for (int K = 0; K < L->Count(); ++K)
        EXPECT_EQ(L->GetItem(K)->CableHandle, W2);
    EXPECT_LT(L->GetItem(0)->OriginalRow, L->GetItem(1)->OriginalRow);

    // The next ReadCables sees the flag and gives null, not an empty or partial list. The
    // program's cable list must be released on this path too.
    Stop = true;
    EXPECT_EQ(ReadCables(), nullptr);
    EXPECT_FALSE(TKvn::KvnListsInitialized().CableListInitialized);
}

TEST_F(CableRequestInProgram, TerminalListGivesTerminalToSymbolAcrossTheCable)
{
    TStringList Included;
    // Named in the reverse of their natural order, so that the check of the first and last
    // terminal can tell the order of the request from a sorted one.
    Included.Add(QStringLiteral("-X3"));
    Included.Add(QStringLiteral("-X1"));
    TFilterRec Filter;
    Filter.Included = &Included;
    const TCableRequestRun R = Request();
    for (const TExtInt Side : {eiExternal, eiInternal}) {
        const std::unique_ptr<TKvnCablewireList> L =
            ReadTerminalListWires(*Host, Filter, false, false, Side, R);
        ASSERT_TRUE(L);
        SCOPED_TRACE(Side);
        QStringList Terms;
        for (int K = 0; K < L->Count(); ++K) {
            const TKvnCablewire& W = *L->GetItem(K);
            Terms << W.FromSide.FullName;
            EXPECT_TRUE(W.FromSide.SymbolIsTerm);
            EXPECT_EQ(W.FromSide.SymbolIsTermAndPinIsOutput, Side == eiExternal);
            // The two flags are opposites: on the external side the pin is an output and the
            // terminal is not the cable's own from side, on the internal side the reverse.
            EXPECT_EQ(W.FromSide.IsActuallyCableFromSide, Side != eiExternal);
            EXPECT_EQ(W.OriginalRow, -1);
            // A row can also stand for a terminal with no cable on the side asked for. It then has
            // no symbol at the other end and a wire index of -1.
            if (W.CableHandle != 0) {
                // replace changes the string in place, so it works on a copy. Terminal -X3 must
                // lead to -M3, and through -W2, as only -X1 of the two lies on -W1.
                EXPECT_EQ(W.ToSide.FullName, QString(W.FromSide.FullName).replace("-X", "-M"));
                EXPECT_EQ(W.CableFullName, W.FromSide.FullName == "-X1" ? "-W1" : "-W2");
                EXPECT_FALSE(W.CableWireName.isEmpty());
            } else {
                EXPECT_EQ(W.ToSide.SymbolHandle, 0);
                EXPECT_EQ(W.CableWireIndex, -1);
            }
        }
        // Terminals in the order they were named.
        ASSERT_FALSE(Terms.isEmpty());
        EXPECT_EQ(Terms.front(), "-X3");
        EXPECT_EQ(Terms.back(), "-X1");
    }
    EXPECT_FALSE(TKvn::KvnListsInitialized().CableListInitialized);
}

TEST_F(CableRequestInProgram, ScreensAreMarkedFromTheCableList)
{
    TKvnCablewireList L(true);
    // The three wires are the screen, another wire of the same cable, and the same index on the
    // other cable. Only the first may be marked, so cable and index must both match.
    for (const auto& [Cable, Index] :
         {std::pair{W1, Screen}, std::pair{W1, Screen == 0 ? 1 : 0}, std::pair{W2, Screen}}) {
        auto* W = new TKvnCablewire;
        // Handle and index are all that is filled in; marking needs no names or ends.
        W->CableHandle = Cable;
        W->CableWireIndex = Index;
        L.Add(W);
    }
    MarkScreenWires(*Kvn, L);
    EXPECT_TRUE(L.GetItem(0)->CableWireIsScreen);
    EXPECT_FALSE(L.GetItem(1)->CableWireIsScreen);
    EXPECT_FALSE(L.GetItem(2)->CableWireIsScreen);
    EXPECT_FALSE(TKvn::KvnListsInitialized().CableListInitialized);
}

TEST_F(CableRequestInProgram, CriteriaNamesForTheWindows)
{
    const QStringList Cables = GetCriteriaCableNames(*Host, {}, false);
    EXPECT_EQ(Cables, (QStringList{"-W1", "-W2"}));
    const QStringList Wires = GetCriteriaCableWireNames(*Host, {}, false, 0, false);
    EXPECT_EQ(Wires.size(), 4) << Wires.join(' ').toStdString();
    // filter keeps the names that contain the text, so each cable must supply two of the four
    // names, written with the cable first and a colon after it.
    EXPECT_EQ(Wires.filter("-W1:").size(), 2);
    EXPECT_EQ(Wires.filter("-W2:").size(), 2);
}

} // namespace

// The cable wire request against the real program under a private session bus (the test runs
// under dbus-run-session): two cables drawn over the bus, read from the cable list and the
// terminal list in a few waits, the program's lists freed; and the whole cable plan of them
// generated over the bus.
// Arguments: the program, the symbol folder, the folder of the cable's file as shipped before it
// had a screen.

#include "tools/plans/cable/CableDiagram.h"
#include "tools/plans/cable/CableRequest.h"

#include "tools/plans/cable/tests/CableTestProject.h"
#include "tools/plans/core/PlanCableSettings.h"
#include "tools/plans/core/PlanRoutines.h"
#include "tools/plans/core/PlanSymbols.h"
#include "tools/toolclient/Kvn.h"

#include "foundation/UnicodeFile.h"
#include "libraries/automation/abi/OleDrawingProxy.h"
#include "libraries/automation/abi/OleSymbolProxy.h"
#include "libraries/automation/abi/OleSymbolTextsProxy.h"
#include "libraries/automation/dbus/BusObject.h"
#include "platform/rtl/Classes.h"
#include "plugins/base/PlanGlobals.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"
#include "plugins/base/bustest/BusProgram.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace {

QString ProgramPath;
QString SymbolFolder;
// The cable's symbol file as shipped before it had a screen.
QString UnscreenedFolder;

using namespace plan;

struct CableRequestOverTheBus : ::testing::Test {
    std::unique_ptr<bustest::TProgram> Program;
    QTemporaryDir Folder;
    TKvn* Kvn = nullptr;
    cabletest::TTwoCables Drawn;

    void SetUp() override
    {
        Program = std::make_unique<bustest::TProgram>(
            ProgramPath,
            QStringLiteral("[PageSetup]\nSize=A3|420000,297000,-20000,-10000,-10000,-10000\n"));
        std::unique_ptr<TKvn> Made;
        ASSERT_TRUE(bustest::WaitFor([&] {
            try {
                Made = std::make_unique<TKvn>(QString(), false);
                return true;
            } catch (const Exception&) {
                return false;
            }
        }));
        Kvn = Made.get();
        // The current facade formats the designations.
        SetGlobalKvn(Made.release());
        ResetRefDesDisplay();
        ASSERT_NE(Kvn->CreateProject(QStringLiteral("Cables"),
                                     Folder.filePath(QStringLiteral("Cables.PRO"))),
                  0);
        Drawn = cabletest::DrawTwoCables(*Kvn, SymbolFolder);
    }
    void TearDown() override
    {
        SetGlobalKvn(nullptr);
        SetRefDesFormatter({});
        ResetRefDesDisplay();
        Program.reset();
    }
};

TCableRequestRun Running()
{
    TCableRequestRun R;
    R.Run.Stopped = [] { return false; };
    return R;
}

TEST_F(CableRequestOverTheBus, CableAndTerminalListsGiveTheWiresInAFewWaits)
{
    TPlanHost Host(*Kvn);
    const std::uint64_t Before = kvn::bus::AwaitedRoundTrips();
    const std::unique_ptr<TKvnCablewireList> L = ReadCableListWires(Host, {}, 0, false, Running());
    const std::uint64_t Waits = kvn::bus::AwaitedRoundTrips() - Before;
    ASSERT_TRUE(L);
    // A fixed number of runs, whatever the number of wires.
    EXPECT_LE(Waits, 40u);
    EXPECT_FALSE(TKvn::KvnListsInitialized().CableListInitialized);
    ASSERT_EQ(L->Count(), 4) << L->CommaText().toStdString();
    int Screens = 0;
    for (int K = 0; K < L->Count(); ++K) {
        const TKvnCablewire& W = *L->GetItem(K);
        SCOPED_TRACE(K);
        Screens += W.CableWireIsScreen;
        const bool Second = W.CableHandle == Drawn.W2;
        EXPECT_EQ(W.CableFullName, Second ? "-W2" : "-W1");
        EXPECT_EQ(W.Quantity, Second ? Drawn.Quantity : 0.0);
        EXPECT_FALSE(W.CableWireName.isEmpty());
        EXPECT_EQ(W.CableFilename, Host.ReadSymbol(W.CableHandle).Filename);
        // Each core joins a terminal and the contact below it.
        const TKvnCableEnd& Term = W.FromSide.SymbolIsTerm ? W.FromSide : W.ToSide;
        const TKvnCableEnd& Contact = W.FromSide.SymbolIsTerm ? W.ToSide : W.FromSide;
        ASSERT_TRUE(Term.FullName.startsWith("-X")) << Term.FullName.toStdString();
        EXPECT_EQ(Contact.FullName, QString(Term.FullName).replace("-X", "-M"));
        EXPECT_GT(Term.PinCount(), 0);
        EXPECT_GT(Contact.PinCount(), 0);
    }
    EXPECT_EQ(Screens, 1);

    TStringList Included;
    Included.Add(QStringLiteral("-X1"));
    TPlanHost Again(*Kvn);
    const std::unique_ptr<TKvnCablewireList> T =
        ReadTerminalListWires(Again, {&Included, nullptr, {}}, false, false, eiExternal, Running());
    ASSERT_TRUE(T);
    ASSERT_GT(T->Count(), 0);
    bool AcrossTheCable = false;
    for (int K = 0; K < T->Count(); ++K) {
        const TKvnCablewire& W = *T->GetItem(K);
        EXPECT_EQ(W.FromSide.FullName, "-X1");
        if (W.CableHandle == Drawn.W1) {
            AcrossTheCable = true;
            EXPECT_EQ(W.ToSide.FullName, "-M1");
        }
    }
    EXPECT_TRUE(AcrossTheCable);
    EXPECT_FALSE(TKvn::KvnListsInitialized().CableListInitialized);

    EXPECT_EQ(GetCriteriaCableNames(Again, {}, false), (QStringList{"-W1", "-W2"}));
    EXPECT_EQ(GetCriteriaCableWireNames(Again, {}, false, 0, false).size(), 4);
}

// The shipped cable takes its screen: beside its last core, off the cores' level; once only;
// a core placed after it is a core again, and the cable list reads the screen as a screen.
TEST_F(CableRequestOverTheBus, TheShippedCableTakesItsScreenOnce)
{
    const int32_t W = Drawn.W2;
    const int32_t Screen = Kvn->PlaceCableScreen(0, W);
    ASSERT_EQ(Screen, 2);
    EXPECT_EQ(Kvn->PlaceCableScreen(0, W), -1) << "a cable has one screen";
    int32_t X = 0, Y = 0, Z = 0, Core = 0, CoreY = 0;
    Kvn->GetSymbolConnectionPosRel(0, W, Screen, X, Y, Z);
    Kvn->GetSymbolConnectionPosRel(0, W, 1, Core, CoreY, Z);
    EXPECT_GT(X, Core);
    EXPECT_NE(Y, CoreY);
    int32_t Wx = 0, Wy = 0, Layer = 0;
    Kvn->GetSymbolPos(0, W, Wx, Wy, Z, Layer);
    const int32_t Added = Kvn->PlaceCableWire(0, W, true, Wx + Core + 30000, Wy + CoreY, 0);
    ASSERT_GE(Added, 0);
    String Name, F, L, D;
    Kvn->GetSymbolConnectionText(0, W, Added, Name, F, L, D);
    EXPECT_EQ(Name, QStringLiteral("1")) << "a new core copies a core, not the screen";
    // Read back through the object model: W2's screen, and W1's second core made its screen.
    std::vector<bool> Placed(4, false);
    Placed[size_t(Screen)] = true;
    EXPECT_EQ(ReadCableScreens(*Kvn, {W, Drawn.W1}, {4, 2}),
              (std::vector<std::vector<bool>>{Placed, {false, true}}));

    TPlanHost Host(*Kvn);
    const std::unique_ptr<TKvnCablewireList> List =
        ReadCableListWires(Host, {}, 0, false, Running());
    ASSERT_TRUE(List);
    int Cores = 0, Screens = 0;
    for (int K = 0; K < List->Count(); ++K)
        if (const TKvnCablewire& R = *List->GetItem(K); R.CableHandle == W)
            ++(R.CableWireIsScreen ? Screens : Cores);
    EXPECT_EQ(Cores, 3);
    EXPECT_EQ(Screens, 1);
}

// The designation options of a run: the symbols looked up once, the calls before and behind
// them in the same runs, the options as set.
TEST_F(CableRequestOverTheBus, DesignationOptionsLookTheSymbolsUpOnceARun)
{
    const std::vector<int32_t> Handles = Kvn->GetSymbolHandles(0);
    ASSERT_GE(Handles.size(), 4u);
    std::vector<TPlanCallSpec> Types;
    for (int32_t H : Handles)
        Types.push_back({"GetSymbolType", {-1, H}});
    // Read anew through the object model, past the run's name texts.
    const auto OptionsOf = [&](int32_t AHandle) {
        const kvn::bus::IKvnDrawingProxy Drawing(Kvn->GetActiveDrawingBus());
        const kvn::bus::IKvnSymbolProxy Symbol(Drawing.GetSymbolFromHandle(-1, AHandle));
        const kvn::bus::IKvnSymbolTextsProxy Texts(Symbol.Get_SymbolTexts());
        return kvn::bus::IKvnNameTextProxy(Texts.Get_NameText()).Get_RefDesOptions() & 6;
    };
    TBusNameTexts Names;
    std::vector<int> Seen;
    const auto Set = [&](int AFlags) {
        const std::uint64_t Before = kvn::bus::AwaitedRoundTrips();
        SetRefDesOptionsAmid(
            *Kvn, -1, Handles, AFlags, Types,
            [&](const std::vector<QVariantList>& AOut) {
                Seen.clear();
                for (const QVariantList& O : AOut)
                    Seen.push_back(O.value(0).toInt());
                return std::vector<TPlanCallSpec>{
                    {"SetSymbolNameData", {-1, Handles[0], -1, -1, -1, -1, -1, -1, 1, -1}}};
            },
            &Names);
        return kvn::bus::AwaitedRoundTrips() - Before;
    };
    const std::uint64_t First = Set(2);
    for (int32_t H : Handles)
        EXPECT_EQ(OptionsOf(H), 2) << H;
    const std::uint64_t Second = Set(4);
    EXPECT_LT(Second, First);
    EXPECT_LE(Second, 2u) << "the active drawing, then the options with the calls around them";
    EXPECT_EQ(Names.Names.size(), Handles.size());
    ASSERT_EQ(Seen.size(), Handles.size());
    for (size_t K = 0; K < Handles.size(); ++K) {
        EXPECT_EQ(Seen[K], Kvn->GetSymbolType(-1, Handles[K])) << Handles[K];
        EXPECT_EQ(OptionsOf(Handles[K]), 4) << Handles[K];
    }
}

// A run holds the active project: the object-model steps take its document without asking the
// program again, a page step's check goes with the calls, and a change of the active project
// raises at the next step, as does a hold of a project that is not the active one.
TEST_F(CableRequestOverTheBus, TheActiveProjectIsHeldForARunAndAChangeRaises)
{
    using bustest::RoundTripsOf;
    const int32_t Cables = Kvn->GetActiveProjectHandle();
    const kvn::bus::TKvnBusObject Drawing = Kvn->GetActiveDrawingBus();
    {
        TKvn::TActiveDocumentHold Hold(*Kvn, Cables);
        EXPECT_EQ(RoundTripsOf([&] { EXPECT_EQ(Kvn->GetActiveDrawingBus(), Drawing); }), 0u);
        const std::vector<int32_t> Handles = Kvn->GetSymbolHandles(0);
        ASSERT_FALSE(Handles.empty());
        // The step's check costs no wait of its own: it goes with the step's calls.
        const std::uint64_t Options = RoundTripsOf([&] { SetRefDesOptions(*Kvn, 0, Handles, 2); });
        EXPECT_EQ(RoundTripsOf([&] {
                      Hold.Check();
                      SetRefDesOptions(*Kvn, 0, Handles, 4);
                  }),
                  Options);
        EXPECT_NO_THROW(Hold.Check());
        const int32_t Other =
            Kvn->CreateProject(QStringLiteral("Other"), Folder.filePath(QStringLiteral("O.PRO")));
        ASSERT_NE(Other, 0);
        ASSERT_EQ(Kvn->GetActiveProjectHandle(), Other);
        // Held: the steps still draw into the project held, not into the new active one.
        EXPECT_EQ(Kvn->GetActiveDrawingBus(), Drawing);
        // The check sent before the change finds none; the next one does.
        EXPECT_NO_THROW(Hold.Check());
        EXPECT_THROW(Hold.Check(), Exception);
    }
    EXPECT_THROW(TKvn::TActiveDocumentHold(*Kvn, Cables), Exception);
    // Without a hold the active project is found anew.
    EXPECT_FALSE(Kvn->GetActiveDrawingBus() == Drawing);
}

// A failed generation is kept for the test, not shown in a window nobody answers.
class TRecordingCableDiagram : public TCableDiagram {
public:
    using TCableDiagram::TCableDiagram;
    void ShowGenerationError(std::exception_ptr AError) override
    {
        try {
            std::rethrow_exception(AError);
        } catch (const std::exception& E) {
            Error = QString::fromUtf8(E.what());
        }
    }
    String Error;
};

// The whole plan of the sample, appended to it (the active project again after), with the
// waits it took; AChange sets what the test varies.
std::uint64_t RunWholePlan(TKvn& AKvn, const QTemporaryDir& AFolder, const String& ASymbols,
                           const std::function<void(TConfigCable&)>& AChange = {})
{
    SetToolArguments({QStringLiteral("/BATCH")});
    ResetPlanGlobals();
    const String Ini = AFolder.filePath(QStringLiteral("Cable.ini"));
    EnsureUnicodeFile(Ini);
    TCableUIC::SetInifileName(Ini);
    SetPlanVersionText([] { return QStringLiteral("17.0 (1.0.0.1)"); });
    TCableUIC::ResetConfig(false);
    std::unique_ptr<TConfigCable> Config = CreateDefaultCableConfig(false, Ini);
    Config->PageHeader1.clear();
    Config->PageHeader2.clear();
    Config->NewProjectName = QStringLiteral("Plan");
    Config->NewProjectFilename = AFolder.filePath(QStringLiteral("generated.pro"));
    Config->TerminalSymbolfile = ASymbols + QStringLiteral("/IEC_X.SYM");
    Config->ToFromSides = tfBoth;
    if (AChange)
        AChange(*Config);
    const int32_t Source = AKvn.GetActiveProject();
    TRecordingCableDiagram D(Config.get(), false, false, TUpdateData());
    QStringList Log;
    D.SetProcs({}, [&Log](const String& A) { Log << A; }, {});
    const std::uint64_t Before = kvn::bus::AwaitedRoundTrips();
    D.Run(AKvn);
    const std::uint64_t Waits = kvn::bus::AwaitedRoundTrips() - Before;
    SetToolArguments({});
    ResetPlanGlobals();
    SetPlanVersionText({});
    EXPECT_TRUE(D.GeneratedOk()) << D.Error.toStdString() << Log.join(u'\n').toStdString();
    AKvn.SetOleProject(Source);
    AKvn.DropPageCache();
    return Waits;
}

TEST_F(CableRequestOverTheBus, TheWholePlanIsGeneratedAndAppended)
{
    const std::uint64_t Waits = RunWholePlan(*Kvn, Folder, SymbolFolder);
    // The drawing page, the title page, the plan page.
    ASSERT_EQ(Kvn->GetPageCount(), 3);
    std::map<int, int> Types;
    for (int32_t H : Kvn->GetSymbolHandles(2))
        ++Types[Kvn->GetSymbolType(2, H)];
    EXPECT_EQ(Types[SymbolTypeTerminal], 4);
    EXPECT_EQ(Types[0], 4);
    EXPECT_EQ(Types[SymbolTypeCable], 2);
    // A line per core that is no screen on each side, a horizontal line per cable, a vertical
    // line per cable and side, and W1's screen line from its pin to the screen of its
    // information symbol.
    EXPECT_EQ(Kvn->GetLineCount(2), 13);
    EXPECT_EQ(Kvn->GetTextCount(2), 6);
    // The request, both sides and one page: only the calls whose answers the next step needs
    // wait, and the routines of a page take their steps at its shared waits (148 measured with
    // the screen drawn, 139 without; 145 without it and with the page diagram's steps waiting
    // alone, 213 when each routine waited alone, 280 when every run and each object-model step
    // waited).
    EXPECT_LE(Waits, 151u);
}

// A project saved with the cable's type before it had a screen keeps that type when it is opened
// after the library's cable got one: no screen to place, and the plan as it was (the plan above
// without W1's screen line).
TEST_F(CableRequestOverTheBus, AProjectOfTheUnscreenedCablePlansAsBefore)
{
    QTemporaryDir Old;
    for (const char* Name : {"IEC_X.SYM", "IEC_NO.SYM"})
        ASSERT_TRUE(QFile::copy(QDir(SymbolFolder).filePath(QString::fromLatin1(Name)),
                                Old.filePath(QString::fromLatin1(Name))));
    ASSERT_TRUE(QFile::copy(UnscreenedFolder + QStringLiteral("/IEC_W.SYM"),
                            Old.filePath(QStringLiteral("IEC_W.SYM"))));
    const String Saved = Folder.filePath(QStringLiteral("Unscreened.PRO"));
    ASSERT_NE(Kvn->CreateProject(QStringLiteral("Unscreened"), Saved), 0);
    cabletest::DrawTwoCables(*Kvn, Old.path());
    Kvn->SaveWorkFile(Kvn->GetActiveProject(), Saved);
    Kvn->CloseProject(Kvn->GetActiveProject(), false);
    // The library's cable is the screened one now.
    QFile::remove(Old.filePath(QStringLiteral("IEC_W.SYM")));
    ASSERT_TRUE(QFile::copy(QDir(SymbolFolder).filePath(QStringLiteral("IEC_W.SYM")),
                            Old.filePath(QStringLiteral("IEC_W.SYM"))));
    ASSERT_NE(Kvn->OpenProject(Saved), 0);
    Kvn->DropPageCache();
    std::vector<int32_t> Cables;
    for (int32_t H : Kvn->GetSymbolHandles(0))
        if (Kvn->GetSymbolType(0, H) == SymbolTypeCable)
            Cables.push_back(H);
    ASSERT_EQ(Cables.size(), 2u);
    for (int32_t H : Cables) {
        EXPECT_EQ(Kvn->GetSymbolConnectionCount(0, H), 2) << H;
        EXPECT_EQ(Kvn->PlaceCableScreen(0, H), -1) << H;
    }
    RunWholePlan(*Kvn, Folder, SymbolFolder);
    ASSERT_EQ(Kvn->GetPageCount(), 3);
    EXPECT_EQ(Kvn->GetLineCount(2), 12);
    EXPECT_EQ(Kvn->GetTextCount(2), 6);
}

TEST_F(CableRequestOverTheBus, ThePagesOfAPlanAreCalculatedSideBySide)
{
    // A page a cable: the two page diagrams take their steps in the same rounds.
    const std::uint64_t Waits = RunWholePlan(*Kvn, Folder, SymbolFolder,
                                             [](TConfigCable& C) { C.NewPageOnNewCable = true; });
    ASSERT_EQ(Kvn->GetPageCount(), 4);
    int Lines = 0, Texts = 0;
    for (const int Page : {2, 3}) {
        std::map<int, int> Types;
        for (int32_t H : Kvn->GetSymbolHandles(Page))
            ++Types[Kvn->GetSymbolType(Page, H)];
        EXPECT_EQ(Types[SymbolTypeCable], 1) << "page " << Page;
        EXPECT_GE(Types[SymbolTypeTerminal], 1) << "page " << Page;
        Lines += Kvn->GetLineCount(Page);
        Texts += Kvn->GetTextCount(Page);
    }
    // The same lines and texts as on the one page, split between the two.
    EXPECT_EQ(Lines, 13);
    EXPECT_EQ(Texts, 6);
    // The second page adds its drawing's waits, not those of its calculation (159 measured, 148
    // for the plan on one page; a page diagram alone takes about 19).
    EXPECT_LE(Waits, 165u);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: plans_cable_bus_test <program> <symbol folder> "
                             "<unscreened cable folder>\n");
        return 2;
    }
    ProgramPath = QFileInfo(QString::fromLocal8Bit(argv[1])).canonicalFilePath();
    SymbolFolder = QFileInfo(QString::fromLocal8Bit(argv[2])).canonicalFilePath();
    UnscreenedFolder = QFileInfo(QString::fromLocal8Bit(argv[3])).canonicalFilePath();
    ToolStrings().SetProgramFolder(QFileInfo(ProgramPath).absolutePath() + u'/');
    ToolStrings().SetLanguage(QStringLiteral("uk"));
    return RUN_ALL_TESTS();
}

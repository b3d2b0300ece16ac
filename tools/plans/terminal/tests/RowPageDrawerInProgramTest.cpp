// A terminal plan's row drawn into the real main window's program, in process: two terminals
// wired to two coils, columns built from the placed symbols, one page drawn.

#include "PlanSettingsFixture.h"

#include "tools/plans/terminal/RowColumns.h"
#include "tools/plans/terminal/RowPageDrawer.h"

#include "tools/plans/core/PlanDebug.h"
#include "tools/plans/core/PlanTermList.h"
#include "tools/plans/core/tests/PlanProgramFixture.h"
#include "tools/plans/terminal/DataCopy.h"

#include "tools/toolclient/Kvn.h"

#include "libraries/automation/abi/AllSafe.h"
#include "main/automation/oldapp/OldAppState.h"
#include "main/document/DocPage.h"

#include "plugins/base/PlanGlobals.h"
#include "plugins/base/ToolLanguage.h"
#include "tests/testmain/TestSupport.h"

#include <algorithm>

namespace {

using namespace termplan;

struct RowPageDrawerInProgram : plantest::PlanProgramFixture {
    plan::TKvnTerminalPlanData Data;
    std::vector<String> Log;
    int FOldSnap = 0;

    void SetUp() override
    {
        PlanProgramFixture::SetUp();
        FOldSnap = PlanGlobals().Snap();
        PlanGlobals().SetSnap(2500);
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ToolStrings().SetLanguage(QStringLiteral("uk"));
    }
    void TearDown() override
    {
        plan::DebugSwitches().TestOutlines = false;
        PlanGlobals().SetSnap(FOldSnap);
        PlanProgramFixture::TearDown();
    }
    std::unique_ptr<plan::TKvnSymbol> Symbol(const char* AFile, const char* AName, int32_t AX)
    {
        const int32_t H = Place(AFile, AX, 250000);
        Kvn->SetSymbolText(-1, H, QString::fromLatin1(AName), QString(), QString(), QString());
        auto S = plan::CreateKvnSymbol(*Host, 0, H);
        S->CalcLineDirs();
        return S;
    }
};

TEST_F(RowPageDrawerInProgram, TerminalsAndTheirSymbolsAreMovedOntoThePageAndJoinedByLines)
{
    for (int I = 0; I < 2; ++I) {
        auto Item = std::make_unique<plan::TKvnTerminalListItem>();
        auto T = Symbol("IEC_X.SYM", "X1", 30000 + 20000 * I);
        Item->Terminal.reset(static_cast<plan::TKvnTerminalSymbol*>(T.release()));
        ASSERT_TRUE(Item->Terminal->IsTerminalSymbol());
        const int Out = FindPinByStatus(*Item->Terminal, TKvnOutputStatus::osOutput);
        ASSERT_GE(Out, 0);
        auto C = std::make_unique<plan::TKvnConnection>();
        C->ConnectedSymbolIndex = I;
        C->SymbolPinIndex = 0;
        C->TermPinIndex = Out;
        C->OutputStatus = TKvnOutputStatus::osOutput;
        C->WireNoSymbolIndex = I == 0 ? 0 : -1;
        C->CableSymbolIndex = 0;
        C->CableWireName = QString::number(I + 1);
        if (I == 0)
            C->PartLineTexts = std::make_unique<plan::TPartLineTexts>(
                plan::TPartLineTexts{QStringLiteral("PL1"), QStringLiteral("Feed"),
                                     QStringLiteral("ART-7"), QStringLiteral("H07V-K")});
        Item->ExternalConnections.push_back(std::move(C));
        Item->LaskeID = 4;
        Item->Terminal->ReferenceDesignation.Func = QStringLiteral("A1");
        Item->Terminal->ReferenceDesignation.Loc =
            I == 0 ? QStringLiteral("L2") : QStringLiteral("L3");
        Data.TerminalList->Items.push_back(std::move(Item));
        Data.ExternalSymbols->Add(Symbol("IEC_COIL.SYM", I == 0 ? "K1" : "K2", 150000 + 80000 * I));
    }
    termplan::testing::TExternalRightSettings Plan;
    plan::TConfigTerm& Settings = Plan.Config;
    Settings.HeadlineExt = QStringLiteral("Motors");
    Settings.ShowWireNoSymbolExt = true;
    Settings.ShowCableSymbolExt = true;
    // The cable symbol stands beyond its first wire, so its wires all leave it downwards.
    Settings.CablespaceRefToWire = 5000;
    // Both lines run in one cable of a library symbol; the cable's own symbol holds its quantity.
    auto Cable = std::make_unique<plan::TKvnCableSymbol>();
    Cable->Filename = mrltest::SourceDir() + QStringLiteral("/data/Symbols/IEC_W.SYM");
    Cable->SetHandle(Place("IEC_W.SYM", 300000, 50000));
    Kvn->SetSymbolQuantity(0, Cable->Handle(), 12.5);
    Cable->ReferenceDesignation.CName = QStringLiteral("W1");
    Cable->WithReference = true;
    Data.ExternalCables->Add(std::move(Cable));
    Settings.SetPageRefDes = true;
    Settings.SymbolTextsVisible.VisibilityAsInProject = false;
    Settings.SymbolTextsVisible.CableName = true;
    Settings.SymbolTextsVisible.CableFunction = false;
    Settings.SymbolTextsVisible.CableArticle = false;
    Settings.SymbolTextsVisible.CableType = true;
    // The first line's wire number, a library symbol not placed yet.
    auto WireNo = std::make_unique<plan::TKvnSymbol>();
    WireNo->Filename = mrltest::SourceDir() + QStringLiteral("/data/Symbols/WIRENO.SYM");
    WireNo->ReferenceDesignation.CName = QStringLiteral("W7");
    Data.ExternalWireNos->Add(std::move(WireNo));
    TPageLoopHost Loop;
    Loop.ErrorLog = [this](const String& T) { Log.push_back(T); };
    Loop.FirstPage = 0;
    TRowColumnsContext Context;
    Context.CS = RowCoordSystem(true);
    Context.RowConfig = CreateSymbolRowConfig(Settings);
    Context.Host = &Loop;
    TDrawSymbolRowPage Drawer(*Kvn, Loop.ErrorLog, {});
    const TRect Place{20000, 270000, 400000, 20000};
    plan::DebugSwitches().TestOutlines = true;
    const int32_t LinesBefore = Kvn->GetLineCount(0);
    const int32_t SymbolsBefore = Kvn->GetSymbolCount(0);
    const std::vector<int32_t> HandlesBefore = Kvn->GetSymbolHandles(0);
    ASSERT_EQ(CalculateRows(Data, Settings, Context, Place, Place, Drawer), 1);
    // The two terminals share a jumper, but this terminal symbol has no pins for one.
    EXPECT_EQ(Log, (std::vector<String>{GetToolString(15107)}));
    // One electrical line per connection, split where the cable's wires and the wire number
    // are connected onto it, its pieces joined at both ends; no jumper; a test frame per column
    // on layer 2. The first connection's line carries its part line's texts.
    const kvn::safe::IKvnDrawing Drawing(
        kvn::safe::IKvnDocument(Kvn->GetActiveOleProject()).Get_Drawing());
    const kvn::safe::IKvnPage Page0(kvn::safe::IKvnPages(Drawing.Get_Pages()).Get_Item(0));
    const kvn::safe::IKvnLines PageLines(Page0.Get_Lines());
    int Drawn = 0, Frames = 0, Texted = 0;
    for (int32_t K = 0; K < PageLines.Get_Count(); ++K) {
        const kvn::safe::IKvnLine Line(PageLines.Get_Item(K));
        if (kvn::safe::IKvnLayer(Line.Get_Layer()).Get_Index() == 2) {
            ++Frames;
            continue;
        }
        ++Drawn;
        EXPECT_TRUE(Line.Get_Electrical()) << K;
        const int32_t H = Line.Get_LineHandle();
        EXPECT_NE(Kvn->GetLinePointJoinIndex(0, H, 0), -1) << K;
        EXPECT_NE(Kvn->GetLinePointJoinIndex(0, H, Kvn->GetLinePointCount(0, H) - 1), -1) << K;
        if (!Line.Get_LineTexts())
            continue;
        const kvn::safe::IKvnLineTexts Texts(Line.Get_LineTexts());
        if (kvn::safe::IKvnText(Texts.Get_Item(0)).Get_Text() != QStringLiteral("PL1"))
            continue;
        ++Texted;
        EXPECT_EQ(kvn::safe::IKvnText(Texts.Get_ArticleText()).Get_Text(), QStringLiteral("ART-7"));
        EXPECT_EQ(kvn::safe::IKvnText(Texts.Get_TypeText()).Get_Text(), QStringLiteral("H07V-K"));
        EXPECT_EQ(kvn::safe::IKvnText(Texts.Get_FunctionText()).Get_Text(), QStringLiteral("Feed"));
    }
    EXPECT_EQ(Frames, 2);
    EXPECT_EQ(Kvn->GetLineCount(0), LinesBefore + Drawn + Frames);
    EXPECT_EQ(Drawn, 2 + 2) << "each line split once at its cable wire";
    EXPECT_GE(Texted, 1);
    // The symbols' column has its headline; the terminals' column, whose headline is empty,
    // gets no text.
    const kvn::safe::IKvnTexts PageTexts(Page0.Get_Texts());
    ASSERT_EQ(PageTexts.Get_Count(), 1);
    EXPECT_EQ(kvn::safe::IKvnText(PageTexts.Get_Item(0)).Get_Text(), QStringLiteral("Motors"));
    EXPECT_EQ(Kvn->GetSymbolCount(0), SymbolsBefore + 2) << "the wire number and the cable";

    std::vector<TPoint> Positions;
    for (const auto& Item : Data.TerminalList->Items) {
        const TPoint3D P = Item->Terminal->GetPos();
        Positions.push_back({P.X, P.Y});
    }
    for (plan::TKvnSymbol* S : Data.ExternalSymbols->Symbols()) {
        const TPoint3D P = S->GetPos();
        Positions.push_back({P.X, P.Y});
    }
    for (const TPoint& P : Positions) {
        EXPECT_GE(P.X, Place.Left);
        EXPECT_LE(P.X, Place.Right);
        EXPECT_GE(P.Y, Place.Bottom);
        EXPECT_LE(P.Y, Place.Top);
    }
    // Terminals in the first column, the coils right of them; the row runs down the page.
    EXPECT_LT(Positions[0].X, Positions[2].X);
    EXPECT_GT(Positions[0].Y, Positions[1].Y);
    EXPECT_EQ(Positions[0].X % 2500, 0) << "on the snap";

    // The page takes the designation both terminals share (the first terminal's location wins
    // the tie); its product aspect the page keeps as it was.
    QString Func, Loc, Name, Sub;
    ASSERT_TRUE(Kvn->GetReferenceID(0, 0, Func, Loc, Name, Sub));
    EXPECT_EQ(Func, QStringLiteral("A1"));
    EXPECT_EQ(Loc, QStringLiteral("L2"));

    // The cable symbol shows its designation as the cable did, and its type and name texts
    // stacked leftwards of it, turned.
    int32_t CableH = 0;
    for (const int32_t H : Kvn->GetSymbolHandles(0)) {
        if (std::find(HandlesBefore.begin(), HandlesBefore.end(), H) == HandlesBefore.end() &&
            Kvn->GetSymbolFilename(0, H).endsWith(QStringLiteral("IEC_W.SYM"), Qt::CaseInsensitive))
            CableH = H;
    }
    ASSERT_NE(CableH, 0);
    EXPECT_TRUE(Kvn->GetSymbolWithReference(Kvn->GetActiveOleProject().Get(), -1, CableH));
    EXPECT_EQ(plan::CableQuantities(*Host, {CableH}), std::vector<double>{12.5});
    // Left of the cable symbol the type text, then the name, both turned: the wires placed on
    // it afterwards do not lay them out anew.
    const kvn::safe::IKvnSymbol Cab(Drawing.GetSymbolFromHandle(-1, CableH));
    const kvn::safe::IKvnSymbolTexts Texts(Cab.Get_SymbolTexts());
    const auto At = Cab.Get_Position();
    const kvn::safe::IKvnText TypeText(Texts.Get_TypeText().Query<kvn::IKvnText>());
    const kvn::safe::IKvnText NameText(Texts.Get_NameText().Query<kvn::IKvnText>());
    for (const auto& [Text, Offset] : {std::pair{&TypeText, 2500}, std::pair{&NameText, 5000}}) {
        EXPECT_EQ(Text->Get_PositionExt().X, At.X - Offset);
        EXPECT_EQ(Text->Get_PositionExt().Y, At.Y);
        EXPECT_EQ(Text->Get_Direction(), 900);
    }
}

// A page whose terminal column holds no box: its title is set empty, and the page designation is
// written (empty) only when the settings ask for it.
TEST_F(RowPageDrawerInProgram, APageWithoutTerminalsGetsAnEmptyTitleAndADesignationWhenAsked)
{
    for (const bool SetRefDes : {false, true}) {
        SCOPED_TRACE(SetRefDes);
        plan::RunHostCalls(
            *Kvn, {{"SetReferenceID",
                    {0, 0, QStringLiteral("F0"), QStringLiteral("L0"), String(), String()}},
                   {"SetPageTitle", {0, QStringLiteral("Old")}}});
        plan::TKvnTerminalPlanData Coils;
        Coils.ExternalSymbols->Add(Symbol("IEC_COIL.SYM", "K9", 150000));
        termplan::testing::TExternalRightSettings Plan;
        Plan.Config.SetPageRefDes = SetRefDes;
        TPageLoopHost Loop;
        Loop.ErrorLog = [this](const String& T) { Log.push_back(T); };
        Loop.FirstPage = 0;
        TRowColumnsContext Context;
        Context.CS = RowCoordSystem(true);
        Context.RowConfig = CreateSymbolRowConfig(Plan.Config);
        Context.Host = &Loop;
        TDrawSymbolRowPage Drawer(*Kvn, Loop.ErrorLog, {});
        const TRect Place{20000, 270000, 400000, 20000};
        ASSERT_EQ(CalculateRows(Coils, Plan.Config, Context, Place, Place, Drawer), 1);
        Drawer.Finish();
        // The title the program keeps for an empty one.
        const String Title = kvn::oldapp::CurrentPage(0)->TitleFormat1();
        plan::RunHostCalls(*Kvn, {{"SetPageTitle", {0, String()}}});
        EXPECT_EQ(Title, kvn::oldapp::CurrentPage(0)->TitleFormat1());
        QString Func, Loc, Name, Sub;
        ASSERT_TRUE(Kvn->GetReferenceID(0, 0, Func, Loc, Name, Sub));
        EXPECT_EQ(Func, SetRefDes ? QString() : QStringLiteral("F0"));
        EXPECT_EQ(Loc, SetRefDes ? QString() : QStringLiteral("L0"));
    }
}

} // namespace

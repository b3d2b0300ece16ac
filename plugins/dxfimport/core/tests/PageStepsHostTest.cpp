// The page steps after an import, against the real main window: paper formats and custom pages,
// the negative-coordinate offset, branch snapping, the layer split and page designations.

#include "plugins/dxfimport/core/PageSteps.h"

#include "plugins/dxfimport/core/KvnContext.h"

#include "plugins/base/ToolLanguage.h"

#include "plugins/dxfimport/core/tests/HostWindow.h"
#include "tests/testmain/TestSupport.h"

#include "libraries/automation/abi/AllSafe.h"

#include <gtest/gtest.h>

namespace {

using namespace dxfimport;
using namespace kvn;

// Each test gets its own window, drawing and first page from this fixture. The members hold plain
// interface handles, and the helpers wrap them in the safe:: types at the point of a call. Tests
// that expect a message raise the log level themselves, and Fit collects what is said in Warnings.
struct PageStepsHost : ::testing::Test {
    std::unique_ptr<dxftest::THostWindow> Host;
    KvnPtr<IKvnDrawing> Drawing;
    KvnPtr<IKvnPage> Page;
    QStringList Warnings;

    // The window comes first because the drawing is made from it. The program folder for the
    // tool's texts is taken from the environment; when the variable is unset, qEnvironmentVariable
    // gives an empty string.
    void SetUp() override
    {
        Host = std::make_unique<dxftest::THostWindow>();
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        Drawing = Host->NewDrawing(1);
        Page = Pages().Get_Item(0);
    }
    // The log level outlives a test, so it goes back to 0 for the next one. The page and drawing
    // handles are let go before the window they came from is destroyed.
    void TearDown() override
    {
        SetLogLevel(0);
        Page = {};
        Drawing = {};
        Host.reset();
    }
    safe::IKvnPages Pages() const
    {
        return safe::IKvnPages(safe::IKvnDrawing(Drawing).Get_Pages());
    }
    safe::IKvnFigure Figure() const { return safe::IKvnFigure(Page.Query<IKvnFigure>()); }
    // Adds a line straight to the page's figure, with its points in the order given. The
    // electrical flag is written in both cases, so a test never depends on the host's default for
    // new lines.
    KvnPtr<IKvnLine> Line(std::initializer_list<TKvnPoint3D> APoints, bool AElectrical = false)
    {
        const KvnPtr<IKvnLine> L = safe::IKvnLines(Figure().Get_Lines()).Add();
        const safe::IKvnLine S(L);
        for (const TKvnPoint3D& P : APoints)
            S.AddPoint(P.X, P.Y, P.Z);
        S.Set_Electrical(AElectrical);
        return L;
    }
    TKvnPoint3D PointOf(const KvnPtr<IKvnLine>& ALine, int AIndex) const
    {
        return safe::IKvnStatusPoint(
                   safe::IKvnPoints(safe::IKvnLine(ALine).Get_Points()).Get_Item(AIndex))
            .Get_Position();
    }
    // Fits the page as an import would. The two ids are the program the drawing was decoded as and
    // the one the map file names; tests vary them because the offset, scale and format steps
    // depend on them.
    void Fit(TAppId ADecoded = ap_Acad, TAppId AMapApp = ap_Acad)
    {
        TFitPageInput In;
        In.MapAppId = AMapApp;
        In.DecodedAppId = ADecoded;
        In.OnWarning = [this](const String& M) { Warnings << M; };
        FitPage(Page, In);
    }
    safe::IKvnPageSetup Setup() const
    {
        return safe::IKvnPageSetup(safe::IKvnPage(Page).Get_PageSetup());
    }
};

// Checks the size rule without a host. 500000 x 30000 only has its short side raised, to 210000,
// and needs no factor. 1500000 x 300000 is reduced by 2/3 to 1000000 x 200000, and that height is
// not raised to 210000 again afterwards.
TEST(PageSize, CustomPagesRaiseShortSidesAndReduceLongOnes)
{
    struct TCase {
        int32_t W, H, WantW, WantH;
        std::vector<double> Factors;
    };
    // The tall cases mirror the wide ones. For 30000 x 2500000 the width first rises to a tenth of
    // the height, 250000, and the factor 0.4 then gives 100000 x 1000000.
    const TCase Cases[] = {
        {500000, 30000, 500000, 210000, {}},
        {1500000, 300000, 1000000, 200000, {1000000.0 / 1500000}},
        // The height rises to a tenth of the width before the width comes down.
        {3000000, 100000, 1000000, 100000, {1000000.0 / 3000000}},
        {30000, 2500000, 100000, 1000000, {1000000.0 / 2500000}},
        {20000, 3000000, 100000, 1000000, {1000000.0 / 3000000}},
    };
    for (const TCase& C : Cases) {
        const TCustomPageSize S = CustomPageSize(C.W, C.H);
        EXPECT_EQ(S.Width, C.WantW) << C.W << 'x' << C.H;
        EXPECT_EQ(S.Height, C.WantH) << C.W << 'x' << C.H;
        // Fatal on purpose: the loop below indexes the expected factors by the size of the actual
        // ones, so differing lengths would read past the end.
        ASSERT_EQ(S.Factors.size(), C.Factors.size()) << C.W << 'x' << C.H;
        for (std::size_t I = 0; I < S.Factors.size(); ++I)
            EXPECT_DOUBLE_EQ(S.Factors[I], C.Factors[I]);
    }
    // Zero means that a data field number has no program text. The data field test further down
    // relies on this to decide which fields keep their old text.
    EXPECT_EQ(DataFieldLanguageText(1), 288);
    EXPECT_EQ(DataFieldLanguageText(32), 305);
    EXPECT_EQ(DataFieldLanguageText(3), 0);
}

// The sizes grow past one format after another: 50000 x 30000 fits format 0, 250000 x 200000 needs
// format 1 and 421000 x 298000 needs format 2. The last line is too wide for them and gets a
// custom page.
TEST_F(PageStepsHost, PagesTakeTheFirstPaperFormatThatHoldsThem)
{
    const struct {
        int32_t W, H;
        int Format;
    } Cases[] = {{50000, 30000, 0}, {250000, 200000, 1}, {421000, 298000, 2}};
    for (const auto& C : Cases) {
        const KvnPtr<IKvnLine> L = Line({{0, 0, 0}, {C.W, C.H, 0}});
        Fit();
        EXPECT_EQ(Setup().Get_SizeName(), QLatin1String(PaperFormat(C.Format).Name))
            << C.W << 'x' << C.H;
        // The line has to go before the next case, because the fit looks at everything on the
        // page. Were the 298000 high line still there, the custom page at the end could not come
        // out 210000 high.
        safe::IKvnLine(L).Delete();
    }
    Line({{0, 0, 0}, {500000, 30000, 0}});
    Fit();
    EXPECT_EQ(Setup().Get_Width(), 500000);
    EXPECT_EQ(Setup().Get_Height(), 210000);
}

// The longest side allowed is 1000000, so a width of 1500000 gives the scale 1000000 / 1500000 =
// 2/3, and the height follows from 300000 to 200000. The level is raised before the fit because
// the message is expected above level 0.
TEST_F(PageStepsHost, ALargeDrawingScalesThePageAndSaysSoAboveLogLevelZero)
{
    Line({{0, 0, 0}, {1500000, 300000, 0}});
    SetLogLevel(1);
    Fit();
    EXPECT_NEAR(safe::IKvnPage(Page).Get_Scale(), 2.0 / 3, 1e-6);
    EXPECT_EQ(Setup().Get_Width(), 1000000);
    EXPECT_EQ(Setup().Get_Height(), 200000);
    ASSERT_EQ(Warnings.size(), 1);
    // Just the leading zero of the scale is compared, which leaves the number of decimals in the
    // message open.
    EXPECT_TRUE(Warnings[0].startsWith(QStringLiteral("Page scale set to 0")))
        << Warnings[0].toStdString();
    EXPECT_TRUE(Warnings[0].endsWith(QStringLiteral("(Grid too dense)")));
}

// The grid step is 2500. X starts at -3000, which holds one whole step, so the objects move by
// 2500 and the point ends at -500, still negative. Y at -100 is less than a step and stays, hence
// the offset (2500,0,0).
TEST_F(PageStepsHost, NegativeCoordinatesMoveTheObjectsByWholeGridSteps)
{
    const KvnPtr<IKvnLine> L = Line({{-3000, -100, 0}, {10000, 10000, 0}});
    SetLogLevel(1);
    Fit();
    EXPECT_EQ(PointOf(L, 0).X, -500);
    EXPECT_EQ(PointOf(L, 0).Y, -100);
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_EQ(Warnings[0],
              QStringLiteral("Objects offsetted (2500,0,0) on page after import (negative "
                             "coordinates)"));

    // Decoded as another program: told, nothing moved. From that program itself: nothing at all.
    Warnings.clear();
    // The line still starts at -500 after the first fit, so there are negative coordinates left to
    // report although nothing may move.
    Fit(ap_Korvane);
    EXPECT_EQ(PointOf(L, 0).X, -500);
    EXPECT_EQ(Warnings.size(), 1);
    // A scale of 3 and format 2 are values the fit would not choose for this small line, so
    // finding them unchanged shows that the page was left alone.
    safe::IKvnPage(Page).Set_Scale(3);
    Setup().Set_SizeName(QLatin1String(PaperFormat(2).Name));
    Fit(ap_Elprocad, ap_Elprocad);
    EXPECT_EQ(PointOf(L, 0).X, -500);
    EXPECT_FLOAT_EQ(safe::IKvnPage(Page).Get_Scale(), 3);
    EXPECT_EQ(Setup().Get_SizeName(), QLatin1String(PaperFormat(2).Name));
}

// Covers both sides of the snap distance of 2500 and the condition that a line is electrical. The
// type has one connection at its own origin, and the pin's position is read back from the placed
// symbol instead of being assumed.
TEST_F(PageStepsHost, LinePointsCloserThanTheSnapJoinTheBranchPins)
{
    const KvnPtr<IKvnLibType> Type =
        safe::IKvnLibTypes(safe::IKvnDrawing(Drawing).Get_LibTypes()).Add(QStringLiteral("BR"));
    safe::IKvnLibType(Type).Set_SymbolType1(32);
    safe::IKvnLibTypeConnections(safe::IKvnFigure(Type.Query<IKvnFigure>()).Get_Connections())
        .Add(0, 0, 0);
    const KvnPtr<IKvnSymbol> Branch =
        safe::IKvnSymbols(safe::IKvnPage(Page).Get_Symbols()).Add(Type);
    safe::IKvnStatusPoint(Branch.Query<IKvnStatusPoint>()).Set_Position({50000, 50000, 0});
    const TKvnPoint3D Pin =
        safe::IKvnConnection(
            safe::IKvnConnections(safe::IKvnSymbol(Branch).Get_Connections()).Get_Item(0))
            .Get_Position();
    // The point is 2400 away in X and in Y, about 3394 along the diagonal, and must still snap.
    // The distance is therefore compared per axis and not as a radius of 2500.
    const KvnPtr<IKvnLine> Near =
        Line({{Pin.X - 2400, Pin.Y + 2400, 0}, {Pin.X + 40000, Pin.Y, 0}}, true);
    // Exactly 2500 away, one point in X and the other in Y: the limit itself does not count as
    // near, so both points stay.
    const KvnPtr<IKvnLine> Off = Line({{Pin.X + 2500, Pin.Y, 0}, {Pin.X, Pin.Y - 2500, 0}}, true);
    const KvnPtr<IKvnLine> Plain = Line({{Pin.X + 100, Pin.Y, 0}, {0, 0, 0}}, false);
    SnapLinesToBranches(Page);
    EXPECT_EQ(PointOf(Near, 0).X, Pin.X);
    EXPECT_EQ(PointOf(Near, 0).Y, Pin.Y);
    EXPECT_EQ(PointOf(Off, 0).X, Pin.X + 2500);
    EXPECT_EQ(PointOf(Off, 1).Y, Pin.Y - 2500);
    EXPECT_EQ(PointOf(Plain, 0).X, Pin.X + 100) << "not an electrical line";
}

// Puts one line on layer 0 and one on layer 7, splits the page and follows both. The source page
// gets a name-bearing format first, so that the new pages can be seen to take over its setup.
TEST_F(PageStepsHost, EveryLayerGetsAPageNamedAfterItWithItsObjectsOnLayerOne)
{
    const safe::IKvnLayers Layers(safe::IKvnDrawing(Drawing).Get_Layers());
    safe::IKvnLayer(Layers.Item(0)).Set_Name(QStringLiteral("Zero"));
    safe::IKvnLayer(Layers.Item(7)).Set_Name(QStringLiteral("Seven"));
    const KvnPtr<IKvnLine> OnZero = Line({{0, 0, 0}, {1000, 0, 0}});
    safe::IKvnLine(OnZero).Set_Layer(Layers.Item(0));
    const KvnPtr<IKvnLine> OnSeven = Line({{0, 0, 0}, {2000, 0, 0}});
    safe::IKvnLine(OnSeven).Set_Layer(Layers.Item(7));
    Setup().Set_SizeName(QLatin1String(PaperFormat(2).Name));
    const int Before = Pages().Get_Count();

    SplitLayersToPages(Drawing, Page);

    // The split adds 255 pages behind the existing ones in layer order, so the page of layer N is
    // found at Before + N. The check is fatal because the lookups below use those indexes.
    ASSERT_EQ(Pages().Get_Count(), Before + 255);
    const auto PageAt = [&](int ALayer) {
        return safe::IKvnPage(Pages().Get_Item(Before + ALayer));
    };
    EXPECT_EQ(PageAt(0).Get_PageNumber(), QStringLiteral("Zero"));
    EXPECT_EQ(PageAt(7).Get_PageNumber(), QStringLiteral("Seven"));
    EXPECT_EQ(safe::IKvnPageSetup(PageAt(7).Get_PageSetup()).Get_SizeName(),
              QLatin1String(PaperFormat(2).Name));
    const auto CountOn = [](const KvnPtr<IKvnPage>& P) {
        return safe::IKvnLines(safe::IKvnFigure(P.Query<IKvnFigure>()).Get_Lines()).Get_Count();
    };
    EXPECT_EQ(CountOn(Page), 0) << "everything left the source page";
    EXPECT_EQ(CountOn(Pages().Get_Item(Before)), 1);
    EXPECT_EQ(CountOn(Pages().Get_Item(Before + 7)), 1);
    EXPECT_EQ(CountOn(Pages().Get_Item(Before + 1)), 0);
    const safe::IKvnLines Moved(
        safe::IKvnFigure(Pages().Get_Item(Before).Query<IKvnFigure>()).Get_Lines());
    // The line came from layer 0 and must now be on layer 1: once the page stands for the layer,
    // the objects on it no longer carry the old one.
    EXPECT_EQ(safe::IKvnLayer(safe::IKvnLine(Moved.Get_Item(0)).Get_Layer()).Get_Index(), 1);
}

// The page's "=A" is put before the symbol's "=B" to give "=A=B". The page has no location, so the
// symbol's empty location must stay empty and not gain a stray prefix.
TEST_F(PageStepsHost, PageDesignationsGoInFrontOfTheSymbolsOwn)
{
    const KvnPtr<IKvnLibType> Type =
        safe::IKvnLibTypes(safe::IKvnDrawing(Drawing).Get_LibTypes()).Add(QStringLiteral("K"));
    const KvnPtr<IKvnSymbol> S = safe::IKvnSymbols(safe::IKvnPage(Page).Get_Symbols()).Add(Type);
    const safe::IKvnNameText Name(
        safe::IKvnSymbolTexts(safe::IKvnSymbol(S).Get_SymbolTexts()).Get_NameText());
    Name.Set_FunctionID(QStringLiteral("=B"));
    safe::IKvnPage(Page).Set_FunctionRefID(QStringLiteral("=A"));
    InheritPageRefDes(Page);
    EXPECT_EQ(Name.Get_FunctionID(), QStringLiteral("=A=B"));
    EXPECT_EQ(Name.Get_LocationID(), QString()) << "the page has no location";
}

// The result is optional, so its presence is asserted before it is read. A layer counts as visible
// when either the visible or the active bit is set, and that has to agree with the host's own
// answer.
TEST_F(PageStepsHost, LayerModeFlagsComeFromTheHost)
{
    const safe::IKvnLayers Layers(safe::IKvnDrawing(Drawing).Get_Layers());
    const std::optional<int32_t> Flags = LayerModeFlags(Layers.Item(1));
    ASSERT_TRUE(Flags.has_value());
    EXPECT_EQ(bool(*Flags & (LayerModeVisible | LayerModeActiveBit)),
              safe::IKvnLayer(Layers.Item(1)).Get_Visible());
}

} // namespace

namespace {

using namespace dxfimport;
using namespace kvn;

// The host hands out the data field numbers, so the test reads them back and derives what to
// expect: a number with a program text takes that text, a number without one keeps the text it was
// added with.
TEST_F(PageStepsHost, LibraryTypeDataFieldsTakeTheProgramsTexts)
{
    const KvnPtr<IKvnLibType> Type =
        safe::IKvnLibTypes(safe::IKvnDrawing(Drawing).Get_LibTypes()).Add(QStringLiteral("D"));
    const safe::IKvnDatafields Fields(safe::IKvnFigure(Type.Query<IKvnFigure>()).Get_Datafields());
    const KvnPtr<IKvnDatafield> Known = Fields.Add({0, 0, 0}, QStringLiteral("old"));
    const KvnPtr<IKvnDatafield> Other = Fields.Add({0, 5000, 0}, QStringLiteral("kept"));
    const int KnownNo = safe::IKvnDatafield(Known).Get_DataNo();
    const int OtherNo = safe::IKvnDatafield(Other).Get_DataNo();
    SetLibTypeDataFieldTexts(Drawing);
    const safe::IKvnApplication App(safe::IKvnDrawing(Drawing).Get_Application());
    const auto TextOf = [](const KvnPtr<IKvnDatafield>& F) {
        return safe::IKvnText(F.Query<IKvnText>()).Get_Text();
    };
    const auto Want = [&](int ANo, const char* AOld) {
        const int T = DataFieldLanguageText(ANo);
        return T ? App.LoadString(T) : QLatin1String(AOld);
    };
    EXPECT_EQ(TextOf(Known), Want(KnownNo, "old")) << KnownNo;
    EXPECT_EQ(TextOf(Other), Want(OtherNo, "kept")) << OtherNo;
}

// The first page gets a header made from a type of its own and the second page none; the step must
// give the second the same type at the same position. Both the map data and the loaded drawing's
// info name ap_Elprocad, the case under test.
TEST_F(PageStepsHost, PagesWithoutAHeaderGetTheFirstPagesForADrawingOfElProCad)
{
    const KvnPtr<IKvnLibType> Frame =
        safe::IKvnLibTypes(safe::IKvnDrawing(Drawing).Get_LibTypes()).Add(QStringLiteral("FRAME"));
    safe::IKvnLines(safe::IKvnFigure(Frame.Query<IKvnFigure>()).Get_Lines()).Add();
    safe::IKvnPage(Page).SetPageHeaderLibType(Frame);
    const KvnPtr<IKvnSymbol> First = safe::IKvnPage(Page).Get_PageHeader();
    if (!First)
        GTEST_SKIP() << "the host gives no header for a library type of its own";
    // A position away from the origin tells a copied header from one left where the host first
    // puts it.
    safe::IKvnStatusPoint(First.Query<IKvnStatusPoint>()).Set_Position({5000, 2500, 0});
    // The second page has its own format, which must survive: setting a header must not bring the
    // first page's setup along.
    const KvnPtr<IKvnPage> Second = Pages().Add(0, String());
    safe::IKvnPageSetup(safe::IKvnPage(Second).Get_PageSetup())
        .Set_SizeName(QLatin1String(PaperFormat(2).Name));

    TAcadMapFileData Map;
    Map.ImportData().AppID = ap_Elprocad;
    TLoadedDrawingInfo Info;
    Info.DecodedAsAppID = ap_Elprocad;
    TGiContext Ctx;
    // The context keeps a pointer to Info, so Info is declared before it and outlives it.
    Ctx.LoadedDrawingInfo = &Info;
    Ctx.Init(&Map.ImportData(), Drawing, {}, Page, {}, {}, false);
    Ctx.OnWarning = [this](const String& M) { Warnings << M; };
    SetLogLevel(1);
    SetPageHeaderOnEveryPage(Ctx, Page);

    const KvnPtr<IKvnSymbol> Given = safe::IKvnPage(Second).Get_PageHeader();
    ASSERT_TRUE(Given);
    EXPECT_EQ(safe::IKvnLibType(safe::IKvnSymbol(Given).Get_LibType()).Get_Name(),
              QStringLiteral("FRAME"));
    EXPECT_EQ(safe::IKvnStatusPoint(Given.Query<IKvnStatusPoint>()).Get_Position().X, 5000);
    EXPECT_EQ(safe::IKvnPageSetup(safe::IKvnPage(Second).Get_PageSetup()).Get_SizeName(),
              QLatin1String(PaperFormat(2).Name))
        << "its own paper format kept";
    EXPECT_TRUE(
        Warnings.contains(QStringLiteral("After post-treatment: page header set on every page")));
    EXPECT_EQ(safe::IKvnLayer(safe::IKvnDrawing(Drawing).Get_ActiveLayer()).Get_Index() == 0, false)
        << "never left on layer 0";
}

} // namespace

namespace {

using namespace dxfimport;
using namespace kvn;

// The type's graphics start at 10000,10000. Moving them to the origin would shift every placed
// copy, so the symbols are moved to compensate: the plain one from 50000 to 60000 in X, the
// mirrored one from 90000 to 80000. Y grows by 10000 for both, as the mirroring is horizontal.
TEST_F(PageStepsHost, ALibraryTypeMovedToTheOriginMovesItsSymbolsTheOtherWay)
{
    const KvnPtr<IKvnLibType> Type =
        safe::IKvnLibTypes(safe::IKvnDrawing(Drawing).Get_LibTypes()).Add(QStringLiteral("OFF"));
    const safe::IKvnLine L(
        safe::IKvnLines(safe::IKvnFigure(Type.Query<IKvnFigure>()).Get_Lines()).Add());
    L.AddPoint(10000, 10000, 0);
    L.AddPoint(20000, 10000, 0);
    const safe::IKvnSymbols Symbols(safe::IKvnPage(Page).Get_Symbols());
    const KvnPtr<IKvnSymbol> Plain = Symbols.Add(Type);
    const KvnPtr<IKvnSymbol> Mirrored = Symbols.Add(Type);
    safe::IKvnStatusPoint(Plain.Query<IKvnStatusPoint>()).Set_Position({50000, 50000, 0});
    safe::IKvnStatusPoint(Mirrored.Query<IKvnStatusPoint>()).Set_Position({90000, 50000, 0});
    safe::IKvnSymbol(Mirrored).Set_HMirrored(true);
    const auto At = [](const KvnPtr<IKvnSymbol>& S) {
        return safe::IKvnStatusPoint(S.Query<IKvnStatusPoint>()).Get_Position();
    };

    ShiftSymbolsForLibTypeOrigins(Drawing);

    TKvnRect R{};
    safe::IKvnLibType(Type).GetRect(0, R);
    // The smaller of the two edges is taken, so the check does not depend on which side the host
    // reports as left.
    EXPECT_EQ(std::min(R.Left, R.Right), 0) << "the graphics start at the origin";
    EXPECT_EQ(At(Plain).X, 60000);
    EXPECT_EQ(At(Plain).Y, 60000);
    EXPECT_EQ(At(Mirrored).X, 80000) << "mirrored: the offset the other way in X";
    EXPECT_EQ(At(Mirrored).Y, 60000);
}

} // namespace

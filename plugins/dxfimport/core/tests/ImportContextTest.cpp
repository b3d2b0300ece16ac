// One import's context without a host: warnings and errors, progress and abort, the checks of
// mapping file and drawing, view scale and placement, layer search, explosion, traits values,
// block attributes and the drawing frame.

#include "plugins/dxfimport/core/DrawableTraits.h"
#include "plugins/dxfimport/core/KvnContext.h"

#include "plugins/dxfimport/core/tests/DxfText.h"

#include "plugins/base/ToolLanguage.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace dxfimport;
using dxftest::TDxfText;

// Shared ground of the tests: a context whose callbacks write into the fixture's lists instead of
// opening dialogs. Info and Data stand before Ctx because it keeps pointers to them, and members
// are destroyed in reverse order.
struct ImportContext : ::testing::Test {
    mrltest::TempDir Dir;
    TAcadMapFileData Data;
    TLoadedDrawingInfo Info;
    std::unique_ptr<TGiContext> Ctx;
    std::unique_ptr<TDxfSourceDocument> Doc;
    QStringList Sent, Asked;
    struct TPrompt {
        String Caption, Message;
        double Default;
    };
    std::vector<TPrompt> Prompts;
    double PromptAnswer = 0; // 0: the default

    void SetUp() override
    {
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        // The log level belongs to no context, so it is reset before and after each test;
        // otherwise the levels 1 and 9 set further down would leak into later tests and add lines
        // to their logs.
        SetLogLevel(0);
        Ctx = NewContext();
    }
    void TearDown() override { SetLogLevel(0); }
    // A second context made in the same test shares Sent, Asked, Info and Data with the first;
    // only what the context itself holds, such as WarningLog and the progress counters, starts
    // afresh.
    std::unique_ptr<TGiContext> NewContext()
    {
        auto C = std::make_unique<TGiContext>();
        C->LoadedDrawingInfo = &Info;
        C->OnWarning = [this](const String& M) { Sent << M; };
        C->OnPrompt = [this](const String& ACaption, const String& AMessage, double ADefault) {
            Prompts.push_back({ACaption, AMessage, ADefault});
            // An answer other than 0 replaces the default, even one far too small, which lets a
            // test check how the caller limits it.
            return PromptAnswer ? PromptAnswer : ADefault;
        };
        C->OnAskError = [this](const String& M) {
            Asked << M;
            return QMessageBox::Ignore;
        };
        // The mapping comes last: SetMapping can already warn about a missing folder, and the
        // handlers must be in place for Sent to receive that line.
        C->SetMapping(std::make_unique<TAcadMappingImport>(&Data.ImportData()));
        return C;
    }
    void Open(const TDxfText& AText)
    {
        // The context gets a bare pointer while Doc keeps the ownership. SetDocument also runs the
        // check of the application, so Info.DecodedAsAppID has to be set before Open to have an
        // effect.
        Doc = AText.Open(Dir);
        Ctx->SetDocument(Doc.get());
    }
    TDxfSourceEntity Entity(int AIndex) { return Doc->ModelSpace().Item(AIndex); }
    // The rectangle is filled as left, top, right, bottom with Y pointing up: View(100, 60) gives
    // 0, 60, 100, 0. The scale is 1; a test sets it to 0 when it wants the scale calculated.
    static TView View(double AWidth, double AHeight, TViewKind AKind = vkOther, double ALeft = 0,
                      double ABottom = 0)
    {
        TView V;
        V.Rect = {ALeft, ABottom + AHeight, ALeft + AWidth, ABottom};
        V.Kind = AKind;
        V.Scale = 1;
        return V;
    }
};

TEST_F(ImportContext, WarningLinesByKind)
{
    struct TCase {
        String Msg, Item;
        TWarningKind Kind;
        String Line;
    };
    // Message, item, kind and the expected line. A message is appended to the kind's text with a
    // colon and a space, and as the text for wkErrorInDWG ends in a colon itself, two colons meet
    // there. With wkUndefined the message stands alone and the item is dropped; an empty message
    // still makes an empty line.
    const TCase Cases[] = {
        {{}, {}, wkErrorInDWG, QStringLiteral("There seems to be an internal error in the file:")},
        {QStringLiteral("bad"),
         {},
         wkErrorInDWG,
         QStringLiteral("There seems to be an internal error in the file:: bad")},
        {{},
         QStringLiteral("Hatch"),
         wkEntityNotSupported,
         QStringLiteral("Drawing object Hatch is not supported")},
        {QStringLiteral("x"),
         {},
         wkOutsideClippingRect,
         QStringLiteral("Some drawing entities not imported (Outside clipping rectangle): x")},
        {QStringLiteral("plain"), QStringLiteral("ignored"), wkUndefined, QStringLiteral("plain")},
        {{}, {}, wkUndefined, {}},
    };
    QStringList Expected;
    for (const TCase& C : Cases) {
        Ctx->WarningMsg(C.Msg, C.Item, C.Kind);
        Expected << C.Line;
    }
    Ctx->InfoMsg(QStringLiteral("hello"));
    Expected << QStringLiteral("Info: hello");
    Ctx->InfoMsgFmt(QStringLiteral("%d blocks"), {3});
    Expected << QStringLiteral("Info: 3 blocks");
    Ctx->WarningMsgFmt(QStringLiteral("at %s"), {QStringLiteral("A1")}, wkErrorInDWG);
    Expected << QStringLiteral("There seems to be an internal error in the file:: at A1");
    // The log and the callback receive the same lines in the same order, the information lines
    // among them.
    EXPECT_EQ(Ctx->WarningLog, Expected);
    EXPECT_EQ(Sent, Expected);
}

// A failure of one entity of any kind, the host's own included, names the entity and the line it
// began at, and gives the cause in its own words, not the generic text of the host's result.
TEST_F(ImportContext, AnEntitysFailureNamesItsKindHandleAndLine)
{
    // Two entities of the same kind on the same layer, so only the handle and the line number can
    // tell them apart in the message.
    Open(
        TDxfText().WithEntities(TDxfText::Line("0", 0, 0, 1, 1) + TDxfText::Line("0", 2, 2, 3, 3)));
    Ctx->Interactive = false;
    const String Second = Entity(1).Handle();
    // The host's exception carries a result code as well as a text; only the text may show up in
    // the line. A plain standard exception takes the same path and gives its what().
    Ctx->EntityError(kvn::EOleException(E_UNEXPECTED, QStringLiteral("Integer overflow")),
                     Entity(1));
    Ctx->EntityError(std::out_of_range("vector::at"), Entity(1));
    ASSERT_EQ(Ctx->WarningLog.size(), 2);
    // The line of the file the second "LINE" stands on.
    QFile File(Doc->FileName());
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QByteArray Bytes = File.readAll();
    const qsizetype At = Bytes.indexOf("\nLINE\n", Bytes.indexOf("\nLINE\n") + 1);
    ASSERT_GT(At, 0);
    const String Prefix = QStringLiteral("Error importing entity (%1 AcDbLine): line %2: ")
                              .arg(Second)
                              .arg(Bytes.left(At + 1).count('\n') + 1);
    EXPECT_EQ(Ctx->WarningLog[0], Prefix + QStringLiteral("Integer overflow"));
    EXPECT_EQ(Ctx->WarningLog[1], Prefix + QStringLiteral("vector::at"));
}

TEST_F(ImportContext, ErrorsAreAskedIgnoredOrAbortTheImport)
{
    Open(TDxfText().WithEntities(TDxfText::Line("0", 0, 0, 1, 1)));
    // The fixture's handler answers Ignore, so the import goes on. An error with an entity gets a
    // prefix naming it; one without, as below, is passed on as it is.
    Ctx->ErrorMsg(QStringLiteral("first"), Entity(0));
    EXPECT_EQ(Asked.size(), 1);
    EXPECT_TRUE(Asked[0].startsWith(QStringLiteral("Error importing entity (")));
    EXPECT_TRUE(Asked[0].endsWith(QStringLiteral(" AcDbLine): first"))) << Asked[0].toStdString();
    EXPECT_EQ(Ctx->WarningLog, QStringList{Asked[0]}) << "an ignored error is logged";

    // A silent import asks nothing and logs.
    Ctx->Interactive = false;
    Ctx->ErrorMsg(QStringLiteral("quiet"));
    EXPECT_EQ(Asked.size(), 1);
    EXPECT_EQ(Ctx->WarningLog.last(), QStringLiteral("quiet"));

    Ctx->Interactive = true;
    Ctx->OnAskError = [this](const String& M) {
        Asked << M;
        return QMessageBox::Abort;
    };
    Sent.clear();
    // The size before the abort. The aborting error itself is asked but not logged, so the count
    // must still be the same at the end.
    const int Logged = int(Ctx->WarningLog.size());
    Ctx->ErrorMsg(QStringLiteral("stop"));
    EXPECT_TRUE(Ctx->Aborted());
    // Once aborted the context is silent: a further error is not asked, and neither warnings nor
    // information lines reach the log or the callback.
    Ctx->ErrorMsg(QStringLiteral("again"));
    Ctx->WarningMsg(QStringLiteral("later"), {}, wkErrorInDWG);
    Ctx->InfoMsg(QStringLiteral("info"));
    EXPECT_EQ(Asked.last(), QStringLiteral("stop"));
    EXPECT_EQ(Ctx->WarningLog.size(), Logged);
    EXPECT_TRUE(Sent.isEmpty());
}

TEST_F(ImportContext, ProgressStopsNearTheEndAndItsOverflowIsPerImport)
{
    std::vector<int> Reported;
    bool AbortNow = false;
    // The position is reported in parts of 100000 of the maximum: 95 of 100 steps give 95000. The
    // handler writes its abort flag on each report, so AbortNow can be switched later in the test.
    Ctx->OnProgress = [&](int AMicro, bool& AAbort, const String&) {
        Reported.push_back(AMicro);
        AAbort = AbortNow;
    };
    Ctx->ProgressMax = 100;
    for (int I = 0; I < 95; ++I)
        Ctx->ProgressStep();
    EXPECT_EQ(Ctx->ProgressPos, 95);
    EXPECT_EQ(Reported.back(), 95000);
    // The position stops at 95 % of the maximum, and from here on steps are counted as overflow
    // instead.
    Ctx->ProgressStep();
    EXPECT_EQ(Ctx->ProgressPos, 95) << "the 96th step no longer moves";
    EXPECT_EQ(Ctx->ProgressOverflow(), 1);
    // With the one step above this makes 10000 overflowing steps, the last count that leaves the
    // position at 95. The next step starts both from 0 again and reports the 0.
    for (int I = 0; I < 9999; ++I)
        Ctx->ProgressStep();
    EXPECT_EQ(Ctx->ProgressOverflow(), 10000);
    EXPECT_EQ(Ctx->ProgressPos, 95);
    Ctx->ProgressStep();
    EXPECT_EQ(Ctx->ProgressOverflow(), 0);
    EXPECT_EQ(Ctx->ProgressPos, 0);
    EXPECT_EQ(Reported.back(), 0);

    // A second import starts from nothing.
    auto Next = NewContext();
    Next->OnProgress = Ctx->OnProgress;
    Next->ProgressMax = 100;
    // One step past the 95 that move. An overflow of exactly 1 shows that the counter belongs to
    // the context and carries nothing over from the first import.
    for (int I = 0; I < 96; ++I)
        Next->ProgressStep();
    EXPECT_EQ(Next->ProgressOverflow(), 1);
    // An empty drawing has no maximum: a step neither divides by it nor moves.
    auto Empty = NewContext();
    const std::size_t Before = Reported.size();
    Empty->OnProgress = Ctx->OnProgress;
    Empty->ProgressStep();
    EXPECT_EQ(Empty->ProgressPos, 0);
    EXPECT_EQ(Reported.size(), Before);

    // The same handler has run before with false and the import went on; now its out parameter
    // alone aborts it.
    AbortNow = true;
    Ctx->ReportProgress(5, QStringLiteral("x"));
    EXPECT_TRUE(Ctx->Aborted());
}

TEST_F(ImportContext, ProgressMaximumCountsEveryBlockRoundedToEven)
{
    QByteArray Five, Fifteen;
    for (int I = 0; I < 5; ++I)
        Five += TDxfText::Point(I, 0);
    for (int I = 0; I < 15; ++I)
        Fifteen += TDxfText::Point(I, 1);
    // 5 x 1.1 = 5.5 -> 6, 15 x 1.1 = 16.5 -> 16.
    Open(TDxfText().WithBlocks(TDxfText::Block("B", Fifteen)).WithEntities(Five));
    // The argument is added after the rounding, so the sum is 25. The 15 points are what tells the
    // roundings apart: rounding halves up would make 16.5 into 17 and the sum 26, while 5.5 gives
    // 6 either way.
    Ctx->CalcProgressMax(3);
    EXPECT_EQ(Ctx->ProgressMax, 6 + 16 + 3);
}

TEST_F(ImportContext, MappingFileForAnotherApplicationIsReported)
{
    // The first argument is the detected application, the second the one the mapping file is meant
    // for. With ap_Acad detected just the five values listed warn, and the other values of the
    // range pass silently.
    for (int Decoded = AppIdLow; Decoded <= AppIdHigh; ++Decoded) {
        Sent.clear();
        Ctx->CheckAppIdMismatch(ap_Acad, TAppId(Decoded));
        const bool Warned =
            Decoded == 2 || Decoded == 3 || Decoded == 4 || Decoded == 6 || Decoded == 7;
        // An ASSERT, because Sent[0] is read next and must exist.
        ASSERT_EQ(Sent.size(), Warned ? 1 : 0) << Decoded;
        if (Warned) {
            EXPECT_EQ(Sent[0], QStringLiteral("The file was not detected to be a %1 file, for "
                                              "which the selected mapfile is intended")
                                   .arg(AppIdDisplayName(Decoded)));
        }
        Sent.clear();
        // The same application on both sides never warns, whatever its value.
        Ctx->CheckAppIdMismatch(TAppId(Decoded), TAppId(Decoded));
        EXPECT_TRUE(Sent.isEmpty());
    }
    // The document's own application is detected when it is set.
    Info.DecodedAsAppID = ap_Veks;
    Sent.clear();
    Open(TDxfText());
    EXPECT_EQ(Info.DetectedAppID, ap_Acad);
    EXPECT_EQ(Sent.size(), 1);
}

TEST_F(ImportContext, MissingSymbolFolderIsReportedOnceAndForgotten)
{
    // The path is changed in the data and a new mapping is built over the same data; the folder is
    // checked when the context takes the mapping over.
    Data.ImportData().SymbolConvPath = Dir.File(QStringLiteral("nowhere"));
    Ctx->SetMapping(std::make_unique<TAcadMappingImport>(&Data.ImportData()));
    EXPECT_EQ(Ctx->WarningLog, QStringList{QStringLiteral("Map file: Folder %1 does not exist")
                                               .arg(Dir.File(QStringLiteral("nowhere")))});
    // The missing folder is removed from the shared data itself, not from a copy, so later
    // mappings over this data no longer see it.
    EXPECT_TRUE(Data.ImportData().SymbolConvPath.isEmpty());
    Data.ImportData().SymbolConvPath = Dir.Path();
    Ctx->SetMapping(std::make_unique<TAcadMappingImport>(&Data.ImportData()));
    // Still the one line from the missing folder: an existing one is kept and adds nothing.
    EXPECT_EQ(Ctx->WarningLog.size(), 1);
    EXPECT_EQ(Data.ImportData().SymbolConvPath, Dir.Path());
}

TEST_F(ImportContext, EntitiesOutsideTheDrawingExtents)
{
    Open(TDxfText().WithEntities(TDxfText::Text("   ") + TDxfText::Line("0", 0, 0, 1, 1) +
                                 TDxfText::Text("Motor")));
    ASSERT_EQ(Doc->ModelSpace().Count(), 3);
    // A text of spaces alone counts as blank. The line has no text at all and is not blank either,
    // so its loss is reported.
    EXPECT_TRUE(TGiContext::IsBlankTextEntity(Entity(0)));
    EXPECT_FALSE(TGiContext::IsBlankTextEntity(Entity(1)));
    EXPECT_FALSE(TGiContext::IsBlankTextEntity(Entity(2)));
    // Not the extents: nothing at level 0.
    Ctx->AddClippingWarning(Entity(1));
    EXPECT_TRUE(Ctx->WarningLog.isEmpty());
    // The loss is reported when the view is the drawing's extents, where nothing should fall
    // outside. The flag is set straight in the adjusted mapping, without calculating a view.
    Ctx->Mapping()->AdjustedMapping().IsViewDrawingExtents = true;
    Ctx->AddClippingWarning(Entity(0));
    EXPECT_TRUE(Ctx->WarningLog.isEmpty()) << "a blank text is no loss";
    Ctx->AddClippingWarning(Entity(1));
    EXPECT_EQ(Ctx->WarningLog, QStringList{QStringLiteral(
                                   "One or more drawing objects outside the drawing extents was "
                                   "discarded")});
    // A high level adds a line for each discarded entity, and that line does not spare blank
    // texts: the same entity that was silent above is now named.
    SetLogLevel(9);
    Ctx->AddClippingWarning(Entity(0));
    EXPECT_TRUE(Ctx->WarningLog.last().startsWith(
        QStringLiteral("Info: Entity outside clipping rectangle. Discarding AcDbText ")))
        << "named by the drawable's information";
}

TEST_F(ImportContext, SmallDrawingsAreScaledUpOnlyWhenTheUserAgrees)
{
    Open(TDxfText().WithEntities(TDxfText::Point(1, 1)));
    // Two scales come out of CalcAdjustedMapping: the view's scale through this out parameter, and
    // the factor applied to the drawing in AdjustedMapping().Scale. This test looks at the second
    // only.
    double S = 0;
    Ctx->CalcAdjustedMapping(View(100, 60), S);
    EXPECT_TRUE(Prompts.empty()) << "210/60 rounds to 0 tens: no prompt";
    EXPECT_EQ(Ctx->Mapping()->AdjustedMapping().Scale, 1);

    // 210/30 is 7, which rounds to one ten, so 10 is recommended. With PromptAnswer at 0 the
    // handler returns that default and it becomes the scale.
    Ctx->CalcAdjustedMapping(View(50, 30), S);
    ASSERT_EQ(Prompts.size(), 1u);
    EXPECT_EQ(Prompts[0].Default, 10);
    EXPECT_EQ(Prompts[0].Caption, QStringLiteral("Import scale"));
    EXPECT_EQ(Prompts[0].Message,
              QStringLiteral("An import scale factor of at least 10 is recommended"));
    EXPECT_EQ(Ctx->Mapping()->AdjustedMapping().Scale, 10);
    // Any answer is taken, down to 0.001.
    PromptAnswer = 0.00001;
    Ctx->CalcAdjustedMapping(View(50, 30), S);
    EXPECT_EQ(Ctx->Mapping()->AdjustedMapping().Scale, 0.001);
    // An import scale of the mapping's own asks nothing.
    Prompts.clear();
    Data.ImportData().ImportScale = 2;
    Ctx->CalcAdjustedMapping(View(50, 30), S);
    EXPECT_TRUE(Prompts.empty());
}

TEST_F(ImportContext, LargerBlockScalesRaiseTheRecommendedScale)
{
    Open(TDxfText()
             .WithBlocks(TDxfText::Block("B", TDxfText::Point(0, 0)))
             .WithEntities(TDxfText::Insert("B", 30, 2)));
    double S = 0;
    // The view is the 100 by 60 one that asks nothing in the test above, so the recommended 30
    // comes from the block reference alone, from the larger of its two values.
    Ctx->CalcAdjustedMapping(View(100, 60), S);
    ASSERT_EQ(Prompts.size(), 1u);
    EXPECT_EQ(Prompts[0].Default, 30);
}

TEST_F(ImportContext, ViewScaleFitsTheViewOnAPaperFormat)
{
    Open(TDxfText().WithEntities(TDxfText::Point(1, 1)));
    double S = 0;
    TView V = View(5000, 3000);
    // A view scale of 0 asks for one to be calculated; any other value is taken over and only
    // limited, as the end of this test shows.
    V.Scale = 0;
    Ctx->CalcAdjustedMapping(V, S);
    // The view is 5000/12 = 416.7 mm wide at 1/12, too wide for the frame, and 384.6 by 230.8 mm
    // at 1/13, which fits.
    EXPECT_DOUBLE_EQ(S, 1.0 / 13);
    // 1/25 is taken as 1/25.4: 9500 x 5000 first fits at j = 25.
    V = View(9500, 5000);
    V.Scale = 0;
    Ctx->CalcAdjustedMapping(V, S);
    // At 1/24 the width would be 395.8 mm, at 1/25 it is 380 mm. The result is compared with
    // 1/25.4, the scale that replaces 1/25.
    EXPECT_DOUBLE_EQ(S, 1 / 25.4);
    // A view inside a frame unscaled keeps 1; one that would only fill the sheet is halved;
    // the mapping's limit is the floor.
    V = View(200, 280);
    V.Scale = 0;
    Ctx->CalcAdjustedMapping(V, S);
    EXPECT_EQ(S, 0.5) << "A4 portrait's frame is 185 mm wide, A3's 277 mm high";
    // 180 mm is within the 185 mm of A4 portrait's frame, and the height that was too much for A3
    // fits there, so nothing is reduced.
    V = View(180, 280);
    V.Scale = 0;
    Ctx->CalcAdjustedMapping(V, S);
    EXPECT_EQ(S, 1);
    // A scale given by the view is not calculated anew but raised to the mapping's limit, here
    // 0.005 from the data's default.
    V.Scale = 0.0001;
    Ctx->CalcAdjustedMapping(V, S);
    EXPECT_EQ(S, 0.005);
    // Without a limit from the mapping a floor of 1/3500 remains, which is still above the 0.0001
    // asked for. The page header takes over the same limited scale.
    Data.ImportData().PageScaleLimit = 0;
    Ctx->CalcAdjustedMapping(V, S);
    EXPECT_DOUBLE_EQ(S, 1.0 / 3500);
    EXPECT_DOUBLE_EQ(Ctx->Mapping()->AdjustedMapping().PageHeaderScale, 1.0 / 3500);
}

TEST_F(ImportContext, InchDrawingsAreConvertedWithALineAtLevelOne)
{
    // $MEASUREMENT of 0 marks a drawing in English units, which makes the import convert inches to
    // millimetres by 25.4.
    Open(TDxfText().WithHeader("9\n$MEASUREMENT\n70\n0\n").WithEntities(TDxfText::Point(1, 1)));
    SetLogLevel(1);
    double S = 0;
    // The adjusted scale is a factor beside the import's own scale, not a product with it, so 25.4
    // here is the conversion alone.
    Data.ImportData().ImportScale = 1;
    Ctx->CalcAdjustedMapping(View(1000, 1000, vkDrawingExtents), S);
    EXPECT_DOUBLE_EQ(Ctx->Mapping()->AdjustedMapping().Scale, 25.4);
    EXPECT_EQ(Sent, QStringList{QStringLiteral("Scaled (paper unit conversion)")});
    EXPECT_TRUE(Ctx->WarningLog.isEmpty()) << "sent, not logged";
    // The mapping's own units win over the drawing's.
    Data.ImportData().AcadUnits = QStringLiteral("MM");
    Ctx->CalcAdjustedMapping(View(1000, 1000, vkDrawingExtents), S);
    EXPECT_EQ(Ctx->Mapping()->AdjustedMapping().Scale, 1);
    // A drawing of the program's own applications is taken as it is.
    Data.ImportData().AcadUnits.clear();
    Info.DecodedAsAppID = ap_Eplan;
    Ctx->CalcAdjustedMapping(View(1000, 1000, vkDrawingExtents), S);
    EXPECT_EQ(Ctx->Mapping()->AdjustedMapping().Scale, 1);
    // Such a drawing is not clipped either.
    EXPECT_TRUE(Ctx->Mapping()->AdjustedMapping().NoClipping);
}

TEST_F(ImportContext, HugeDrawingsAreScaledDownWithAWarning)
{
    Open(TDxfText().WithEntities(TDxfText::Point(1, 1)));
    double S = 0;
    // The 3e5 is the margin of 5 % on both sides of the width, so the limit is checked against the
    // widened view and not against the drawing itself.
    Ctx->CalcAdjustedMapping(View(3000000, 1000), S);
    // (3e6 + 3e5) exceeds the limit: NiceScale(2147483 / 3.3e6) = 1/20.
    EXPECT_DOUBLE_EQ(Ctx->Mapping()->AdjustedMapping().Scale, 1.0 / 20);
    EXPECT_EQ(Sent, QStringList{QStringLiteral("The drawing is scaled by 1/20 because the extents "
                                               "exceeds the limits for coordinates in Korvane")});
    // The mapping's own scale is not limited; the window stops at the coordinate limit.
    Data.ImportData().ImportScale = 2;
    // The margin is 5 % of 1500000, 75000 on each side. Times 2 the right edge would be at 3150000
    // and is held at 2147483, while the left edge at -150000 is within the limit and stays.
    Ctx->CalcAdjustedMapping(View(1500000, 1000), S);
    const TInTheProcessAdjustedMapping& A = Ctx->Mapping()->AdjustedMapping();
    EXPECT_EQ(A.Scale, 1);
    EXPECT_EQ(A.ClipRectMax.X, 2147483);
    EXPECT_EQ(A.ClipRectMin.X, -2 * 75000);
}

TEST_F(ImportContext, ViewIsPlacedOnItsPaperFormatAndSnapped)
{
    Open(TDxfText().WithEntities(TDxfText::Point(1, 1)));
    const TView V = View(100, 100, vkDrawingExtents, 10, 10);
    // A4 portrait: 20 mm from the left, 5 mm from the bottom; with the offset on the grid.
    const TOdPoint2D D = Ctx->CalcPagePlacement(V, {-10, -10, 0}, 2.5, 1, 1);
    EXPECT_EQ(D.X, 20);
    EXPECT_EQ(D.Y, 5);
    // The origin plus the margin goes up to the grid and the origin is taken off again: -11 + 20 =
    // 9 goes to 10 and leaves 21; -11 + 5 = -6 goes to -5 and leaves 6.
    const TOdPoint2D Off = Ctx->CalcPagePlacement(V, {-11, -11, 0}, 2.5, 1, 1);
    EXPECT_EQ(Off.X, 21);
    EXPECT_EQ(Off.Y, 6);
    // Wider than A4 portrait's frame: A4 landscape's; past every frame the sheet that holds
    // it, into its left margin with the right one kept, into both centred.
    EXPECT_EQ(Ctx->CalcPagePlacement(View(202, 100), {0, 0, 0}, 2.5, 1, 1).X, 5);
    EXPECT_EQ(Ctx->CalcPagePlacement(View(402, 100), {0, 0, 0}, 2.5, 1, 1).X, 7.5)
        << "420 - 10 - 402 = 8 mm, down to the grid";
    // The 1 mm from centring and the origin of -1 add up to 0, which is on the grid, so the
    // centred position is kept unchanged.
    EXPECT_EQ(Ctx->CalcPagePlacement(View(418, 100), {-1, 0, 0}, 2.5, 1, 1).X, 1)
        << "210 - 209 = 1 mm";
    // The drawing's units times the import's factor decide the sheet, and the origin snaps on
    // the page's grid: 20 by 15 units at 10 are 200 by 150 mm, on A4 landscape; the origin at
    // -31 mm goes to -25 mm, up from the margin, so the view starts 6 mm in.
    const TOdPoint2D Scaled = Ctx->CalcPagePlacement(View(20, 15), {-3.1, -3.1, 0}, 2.5, 1, 10);
    EXPECT_DOUBLE_EQ(Scaled.X, 6);
    EXPECT_DOUBLE_EQ(Scaled.Y, 6);
    // Wider than A4 portrait: A4 landscape with its own margins; at scale 1/2 a 500 mm view.
    const TOdPoint2D Wide = Ctx->CalcPagePlacement(View(500, 300), {0, 0, 0}, 2.5, 0.5, 1);
    EXPECT_EQ(Wide.X, 5);
    EXPECT_EQ(Wide.Y, 5);
    TView NoRect = V;
    // This value in the left edge marks a rectangle that was never set; no sheet is chosen then
    // and the placement is 0.
    NoRect.Rect.Left = 2147483647;
    EXPECT_EQ(Ctx->CalcPagePlacement(NoRect, {-1, -1, 0}, 2.5, 1, 1).X, 0);

    double S = 0;
    Ctx->CalcAdjustedMapping(V, S);
    const TInTheProcessAdjustedMapping& A = Ctx->Mapping()->AdjustedMapping();
    // The offset is the way from the view's own corner to its place on the page: from 10 to 20 in
    // X, from 10 down to 5 in Y.
    EXPECT_EQ(A.Offset.X, 10);
    EXPECT_EQ(A.Offset.Y, -5);
    // The 5 % margin, moved with the view.
    EXPECT_EQ(A.ClipRectMin.X, -5 + 20);
    EXPECT_EQ(A.ClipRectMax.Y, 105 + 5);
    EXPECT_EQ(A.ClipRectMin.Z, -1000000);
}

TEST_F(ImportContext, ModelViewportTakesTheMappingsScalesAndTheLimits)
{
    Data.ImportData().ImportScale = 2;
    Data.ImportData().SetZToZero = true;
    // Written directly, as no view is calculated here. The viewport multiplies it with the import
    // scale, 2 x 1.5 = 3, and SetZToZero flattens the drawing through a Z scale of 0.
    Ctx->Mapping()->AdjustedMapping().Scale = 1.5;
    const auto V = CreateModelViewport(*Ctx->Mapping());
    const TViewTransformations& T = V->ViewportTransformations();
    EXPECT_EQ(T.Scale, 3);
    EXPECT_EQ(T.ZScale, 0);
    EXPECT_EQ(T.ClipRectMax, (TOdPoint3D{2147483.0, 2147483.0, 1000000.0}));
    // The limits themselves are inside: a point exactly on the corner is not clipped.
    EXPECT_FALSE(V->OutsideClipRect({2147483, -2147483, 0}, false));
    Data.ImportData().ImportScale = 0;
    // An import scale of 0 would give a viewport that collapses the drawing, so it is refused with
    // an exception.
    EXPECT_THROW(CreateModelViewport(*Ctx->Mapping()), EImportDWGError);
}

TEST_F(ImportContext, LayerSearchIsCachedPerNameAndDocument)
{
    Open(TDxfText().WithLayers({TDxfText::Layer("WIRES", 3, "DASHED")}));
    // The reference is kept across the change of document below, so the cache must notice the new
    // drawing itself.
    TCachedSearching& C = Ctx->CachedSearching();
    ASSERT_NE(C.FindLayerByName(*Doc, QStringLiteral("WIRES")), nullptr);
    EXPECT_EQ(C.FindLayerByName(*Doc, QStringLiteral("WIRES"))->Color, 3);
    // Walks counts the passes over the layer table: two searches for the same name took one.
    EXPECT_EQ(C.Walks(), 1);
    // Names are compared with their case, so this is a different name and costs a walk of its own.
    EXPECT_EQ(C.FindLayerByName(*Doc, QStringLiteral("wires")), nullptr);
    EXPECT_EQ(C.FindLayerByName(*Doc, QStringLiteral("wires")), nullptr);
    EXPECT_EQ(C.Walks(), 2) << "a failed search is cached too";
    // Another drawing never answers from this one's table.
    auto Other = TDxfText().WithEntities({}).Open(Dir, QStringLiteral("other.dxf"));
    Ctx->SetDocument(Other.get());
    // WIRES was found and cached for the first drawing; the second has no such layer, and an
    // answer from the old table would point into the wrong document.
    EXPECT_EQ(C.FindLayerByName(*Other, QStringLiteral("WIRES")), nullptr);
}

TEST_F(ImportContext, ExplosionReturnsTheNewEntitiesOrAnEmptyList)
{
    Open(TDxfText()
             .WithBlocks(
                 TDxfText::Block("B", TDxfText::Line("0", 0, 0, 1, 0) + TDxfText::Point(2, 2)))
             .WithEntities(TDxfText::Insert("B", 2, 2) + TDxfText::Line("0", 0, 0, 1, 1)));
    // The parts come in the order in which they stand in the block.
    const auto Parts = Ctx->ExplodeEntity(Entity(0));
    ASSERT_EQ(Parts->Count(), 2);
    EXPECT_EQ(Parts->Item(0).ClassName(), QStringLiteral("AcDbLine"));
    EXPECT_EQ(Parts->Item(1).ClassName(), QStringLiteral("AcDbPoint"));
    const auto None = Ctx->ExplodeEntity(Entity(1));
    // An entity that can't be exploded gives an empty list and not a null pointer, so a caller can
    // loop over the result without a test.
    ASSERT_TRUE(None);
    EXPECT_EQ(None->Count(), 0);
}

TEST_F(ImportContext, TraitsMapAtOnceAndTheLayerFillsWhatWasByLayer)
{
    Open(TDxfText().WithLayers(QList<QByteArray>{TDxfText::Layer("L3", 3, "DASHED")}));
    TKvnGiDrawableTraits& T = Ctx->DrawableTraits();
    TKvnObjectTraits& O = T.KvnObjectTraits();
    // Weights arrive in hundredths of a millimetre and are kept ten times as large: 50 becomes
    // 500. The three negative codes, which name no width, all give 250, while 0 stays 0.
    for (const auto& [In, Out] : {std::pair{-3, 250}, {-2, 250}, {-1, 250}, {0, 0}, {50, 500}}) {
        T.SetLineWeight(In);
        EXPECT_EQ(O.PenWidth, Out) << In;
    }
    // The name is compared without its case; an empty name is an ordinary one and does not mean by
    // layer.
    for (const auto& [Name, ByLayer] : {std::pair{"ByLayer", true},
                                        {"BYLAYER", true},
                                        {"bylayer", true},
                                        {"", false},
                                        {"DASHED", false}}) {
        T.SetLinetype(QString::fromLatin1(Name), false);
        EXPECT_EQ(O.LineTypeByLayer, ByLayer) << Name;
    }
    // Colour 256 is the index for by layer. The three values are set first and the layer last,
    // because SetLayer is the step that replaces what is marked by layer with the layer's own
    // values and clears the marks.
    T.SetColor({256, -1}, false);
    T.SetLinetype(QStringLiteral("ByLayer"), false);
    T.SetLineWeight(-1);
    T.SetLayer(QStringLiteral("L3"), false);
    EXPECT_EQ(O.Color, 0x00FF00) << "the mapping's colour of index 3";
    EXPECT_FALSE(O.ColorByLayer);
    EXPECT_EQ(O.LineStyle, BuiltInLineStyle(QStringLiteral("DASHED")));
    EXPECT_FALSE(O.LineTypeByLayer);
    EXPECT_EQ(O.LayerName, Ctx->Mapping()->GetLayer(QStringLiteral("L3"), false));
    // The entity's own values stay where it gave them.
    T.SetColor({1, -1}, false);
    T.SetLayer(QStringLiteral("L3"), false);
    EXPECT_EQ(O.Color, Ctx->Mapping()->GetColor(1, -1, false));
    // Caught by hand and not with EXPECT_THROW, since the message has to be checked too.
    try {
        T.SetLayer(QStringLiteral("l3"), false);
        FAIL() << "a layer of another case was found";
    } catch (const EImportDWGError& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Layer l3 not found"));
    }
    // The device's private copy carries everything back.
    TKvnGiDrawableTraits Copy(nullptr);
    Copy.Assign(T);
    EXPECT_EQ(Copy.Owner(), Ctx.get());
    EXPECT_EQ(Copy.KvnObjectTraits().Color, O.Color);
    EXPECT_EQ(Copy.KvnObjectTraits().LayerName, O.LayerName);
    O.Visible = false;
    // The pen width still was 250 from the weight above, so the 0 shows that the reset did take
    // place.
    O.ResetToDefaults();
    EXPECT_EQ(O.PenWidth, 0);
    EXPECT_FALSE(O.Visible) << "visibility and layer survive a reset";
}

TEST_F(ImportContext, StateRestoresOnlyWhatWasSaved)
{
    TKvnState& S = Ctx->KvnState();
    S.SetCurrentSymbolIsTemp(true);
    // Nothing has been saved yet: restoring is then without effect and does not fall back to a
    // default.
    S.RestoreState();
    EXPECT_TRUE(S.CurrentSymbolIsTemp());
    // Saved states form a stack. True is saved first and false second, so the first restore gives
    // false and the second true, after which the stack is empty.
    S.SaveState();
    S.SetCurrentSymbolIsTemp(false);
    S.SaveState();
    S.RestoreState();
    EXPECT_FALSE(S.CurrentSymbolIsTemp());
    S.RestoreState();
    EXPECT_TRUE(S.CurrentSymbolIsTemp());
    EXPECT_EQ(S.SavedCount(), 0);
    // Without a page the number reads as a dash, not as an empty text.
    EXPECT_EQ(S.GetCurrentPageNumber(), QStringLiteral("-"));
}

TEST_F(ImportContext, AttributeTagsFindTheirOriginsByBlock)
{
    TLoadedAttribs A;
    const auto Origin = [](int AConnection) {
        auto O = std::make_unique<TKvnTextOrigin>();
        O->ConnectionIndex = AConnection;
        return O;
    };
    // Tag, block, value and origin. The entries cover both cases of a tag, a named and an empty
    // block, and connection indexes inside and outside the array used below.
    A.Add(QStringLiteral("PIN"), QStringLiteral("Y"), QStringLiteral("1"), Origin(0));
    A.Add(QStringLiteral("pin"), {}, QStringLiteral("2"), Origin(1));
    A.Add(QStringLiteral("Name"), QStringLiteral("X"), QStringLiteral("-K1"), Origin(-1));
    A.Add({}, {}, QStringLiteral("empty"), Origin(5));
    // An empty block in the search accepts an entry of any block, so the first PIN is found
    // although it belongs to Y.
    EXPECT_EQ(A.FindTextOriginByTag(QStringLiteral("Pin"), {}), A.TextOrigins().GetItem(0));
    EXPECT_EQ(A.FindTextOriginByTag(QStringLiteral("PIN"), QStringLiteral("X")),
              A.TextOrigins().GetItem(1))
        << "Y is skipped, the empty block name taken";
    EXPECT_EQ(A.FindTextOriginByTag(QStringLiteral("NAME"), QStringLiteral("Y")), nullptr);
    // An empty tag is compared like any other and is no wildcard: the second entry, whose block is
    // empty too, is passed over in favour of the one without a tag.
    EXPECT_EQ(A.FindTextOriginByTag({}, QStringLiteral("Z")), A.TextOrigins().GetItem(3));
    EXPECT_EQ(A.GetAttribValue(QStringLiteral("NAME")), QStringLiteral("-K1"));
    EXPECT_EQ(A.GetAttribValue(QStringLiteral("none")), String());

    // Cloned before the change, so that shared origins would show up as changed indexes in the
    // clone.
    const auto Copy = A.Clone();
    // The array is indexed by the old connection index: 0 becomes 3 and 1 becomes 4. An index with
    // no place in the array, such as -1 or 5, is left alone.
    A.ChangeConnectionIndexes({3, 4});
    const auto Index = [](TLoadedAttribs& L, int I) {
        return L.TextOrigins().GetItem(I)->ConnectionIndex;
    };
    EXPECT_EQ(Index(A, 0), 3);
    EXPECT_EQ(Index(A, 1), 4);
    EXPECT_EQ(Index(A, 2), -1) << "no connection text";
    EXPECT_EQ(Index(A, 3), 5) << "beyond the array";
    EXPECT_EQ(Index(*Copy, 0), 0) << "the clone's origins are its own";
    Copy->TextOrigins().CorrectConnectionIndexes(1, 7);
    EXPECT_EQ(Index(*Copy, 1), 7);
}

TEST_F(ImportContext, BlockNamesFindTheirFirstEntryInAnyCase)
{
    TLoadedBlocks R;
    std::vector<TLoadedBlockInfo*> Infos;
    for (const char* Name : {"MOTOR", "Motor", "Ärger", "Lamp"}) {
        auto I = std::make_unique<TLoadedBlockInfo>();
        Infos.push_back(I.get());
        // The list takes the ownership of each entry; the bare pointers in Infos only serve to
        // recognise them again.
        R.Add({}, QString::fromUtf8(Name), std::move(I), nullptr);
    }
    // The second entry matches exactly, yet the first one wins, because names that differ only in
    // case count as the same.
    EXPECT_EQ(R.GetInfoFromBlockName(QStringLiteral("Motor")), Infos[0]);
    EXPECT_EQ(R.GetInfoFromBlockName(QStringLiteral("motor")), Infos[0]);
    EXPECT_EQ(R.GetInfoFromBlockName(QString::fromUtf8("ärger")), Infos[2]) << "any letter";
    EXPECT_EQ(R.GetInfoFromBlockName(QStringLiteral("Lamp")), Infos[3]);
    EXPECT_EQ(R.GetInfoFromBlockName(QStringLiteral("Lamp")), Infos[3]);
    EXPECT_EQ(R.GetInfoFromBlockName(QStringLiteral("Fan")), nullptr);
    EXPECT_EQ(R.IndexOfBlockName(QStringLiteral("lamp")), 3);
    EXPECT_EQ(R.Count(), 4);
    // The later entry stays in the list under its own spelling; only the search by name does not
    // reach it.
    EXPECT_EQ(R.GetAcadBlockNameItem(1), QStringLiteral("Motor"));
}

TEST_F(ImportContext, NestedBlocksKeepEachPostponedReferenceOnce)
{
    Open(TDxfText().WithEntities(TDxfText::Line("0", 0, 0, 1, 1) + TDxfText::Point(0, 0)));
    TNestedBlocks& B = Ctx->NestedBlocks();
    EXPECT_TRUE(B.IsTopLevel());
    B.PushBlock(QStringLiteral("OUTER"));
    // One open block still counts as the top level; only a block within a block does not.
    EXPECT_TRUE(B.IsTopLevel());
    B.PushBlock(QStringLiteral("INNER"));
    EXPECT_FALSE(B.IsTopLevel());
    EXPECT_EQ(B.CommaText(), QStringLiteral("OUTER,INNER"));
    B.AddPostponedAttRef(Entity(0));
    // The repeated reference is ignored, so two remain at the end out of three calls.
    B.AddPostponedAttRef(Entity(0));
    B.PopBlock();
    // Each reference keeps the innermost block open when it was added: INNER before the PopBlock,
    // OUTER after it. Closing a block does not discard the references postponed in it.
    B.AddPostponedAttRef(Entity(1));
    ASSERT_EQ(B.PostponedAttRefsCount(), 2);
    EXPECT_EQ(B.GetPostponedAttRef(0).BlockName, QStringLiteral("INNER"));
    EXPECT_EQ(B.GetPostponedAttRef(1).BlockName, QStringLiteral("OUTER"));
    // The copy has its own list and survives the clearing, so it can still be worked through
    // afterwards.
    const auto Copy = B.GetPostponedAttRefsCopy();
    B.ClearPostponedAttRefs();
    EXPECT_EQ(Copy->size(), 2u);
    EXPECT_EQ(B.PostponedAttRefsCount(), 0);
}

// The frame's parts a drawable meets: a sink recording what reaches it, a device and view
// with a factory.
struct TRecordingSink : TOdGiConveyorGeometry {
    QStringList Calls;
    void PointProc(const TOdPoint3D&, const TOdVector3D&, double) override { Calls << "point"; }
    void CircleProc(const TOdPoint3D&, double, double, double, const TOdVector3D&,
                    const TOdVector3D&) override
    {}
    void EllipseProc(const TOdPoint3D&, const TOdVector3D&, const TOdVector3D&, const TOdVector3D&,
                     double, double, double) override
    {}
    // Throws on an empty list before recording anything, which gives the tests a failure inside
    // the sink to follow.
    void PolylineProc(const TOdPoint3DArray& AVerts, double, int AFill) override
    {
        if (AVerts.empty())
            throw Exception(QStringLiteral("no points"));
        Calls << QStringLiteral("polyline %1 %2").arg(AVerts.size()).arg(AFill);
    }
    void TextProc(const TOdPoint3D&, const TOdPoint3D&, const String& AMsg,
                  const TOdGiTextStyle& AStyle, bool, double, double, double, double,
                  const TOdVector3D&) override
    {
        // The typeface is recorded with the text to show which style was current when it was
        // drawn.
        Calls << QStringLiteral("text %1 %2").arg(AMsg, AStyle.Font.Typeface);
    }
    void SplineProc(const TOdPoint3DArray&, int) override {}
};

// Overrides what these tests don't need with empty bodies; polygons and texts run through the
// inherited code to the sink.
struct TTestGeometry : TOdGiViewportGeometry {
    using TOdGiViewportGeometry::TOdGiViewportGeometry;
    void CircleDC(const TOdPoint3D&, double, double, double, const TOdVector3D&,
                  const TOdVector3D&) override
    {}
    void EllipseDC(const TOdPoint3D&, const TOdVector3D&, const TOdVector3D&, const TOdVector3D&,
                   double, double, double) override
    {}
    void PointDC(const TOdPoint3D&, const TOdVector3D&, double) override {}
    void AttributeReferenceDC(const TOdPoint3D&, const TOdPoint3D&, const TOdVector3D&, double,
                              double, double, const String&, const String&, const String&) override
    {}
    String ExplodingBlockName() const override { return QStringLiteral("BLK"); }
};

// Records its calls in a log owned by the test. The factory must set Log before the drawable is
// used.
struct TTestDrawable : IDrawable {
    QStringList* Log;
    String Kind;
    void SetAttributes(TGiDrawableTraits& ATraits) override
    {
        // Leaves a trace in the traits it is given, by which the test can tell whose traits they
        // were.
        ATraits.SetVisible(false);
        *Log << "attributes " + Kind;
    }
    bool WorldDraw(TOdGiWorldDraw&) override { return false; }
    void ViewportDraw(TOdGiViewportDraw&) override { *Log << "draw " + Kind; }
    String GetInfoString() const override { return Kind; }
    void SetExplodingBlockName(const String& AName) override { *Log << "block " + AName; }
};

struct TTestView : TGiView {};
struct TTestDevice : TGiDevice {
    TTestView* FView;
    bool Accept = true;
    bool AcceptDrawable(IDrawable&) override { return Accept; }
    TGiView* View() const override { return FView; }
};

TEST_F(ImportContext, ViewportDrawClipsMarksZAndDrawsThroughTheFactory)
{
    Open(TDxfText().WithEntities(TDxfText::Line("0", 0, 0, 1, 1) + TDxfText::Point(0, 0) +
                                 TDxfText::Text("x")));
    TRecordingSink Sink;
    TOdGiViewport Viewport;
    TViewTransformations T;
    T.ClipRectMin = {0, 0, -1};
    T.ClipRectMax = {10, 10, 1};
    Viewport.AddTransformations(T);
    // Draw takes the ownership in the next line; the bare pointer stays usable as long as Draw
    // lives and is also what the context refers to.
    auto* Geometry = new TTestGeometry(&Sink);
    TKvnGiViewportDraw Draw(std::unique_ptr<TOdGiViewportGeometry>(Geometry), Ctx.get(), &Viewport);
    Ctx->CurrentViewportGeometry = Geometry;
    Ctx->Mapping()->AdjustedMapping().IsViewDrawingExtents = true;
    // A line and not a blank text, whose loss would not be reported.
    Sink.CurrentDrawable = Entity(0);

    EXPECT_FALSE(Draw.CheckClipping(TOdPoint3D{10, 20, 0.5}, true));
    EXPECT_TRUE(Info.ZCoordinates) << "inside, and still a Z";
    // Points on the border of the clipping box are inside.
    EXPECT_FALSE(Draw.CheckClipping(TOdPoint3DArray{{0, 0, 0}, {10, 10, 0}}, false));
    EXPECT_TRUE(Draw.CheckClipping(TOdPoint3DArray{{0, 0, 0}, {11, 0, 0}, {20, 0, 0}}, false));
    EXPECT_EQ(Ctx->WarningLog.size(), 1) << "the test stops at the first point outside";
    // A text is tested at its insertion point when left or fit aligned, else at its alignment
    // point.
    EXPECT_FALSE(Draw.CheckClippingText({1, 1, 0}, {50, 50, 0}, false, 0));
    EXPECT_FALSE(Draw.CheckClippingText({1, 1, 0}, {50, 50, 0}, false, 5));
    // The alignment 1 is neither left (0) nor fit (5), so the point at 50, 50 counts, which is
    // outside.
    EXPECT_TRUE(Draw.CheckClippingText({1, 1, 0}, {50, 50, 0}, false, 1));

    // The sink's failures are swallowed in a polygon only.
    Geometry->Polygon({}, 0);
    EXPECT_THROW(Geometry->PolygonDC({}, 0), Exception);
    Geometry->SetCurrentFillType(FillTypeNotFilled);
    Geometry->PolygonDC({{0, 0, 0}, {1, 1, 0}}, 0);
    // One call only: the two empty polygons threw before they were recorded. The 255 comes from
    // the fill type set above.
    EXPECT_EQ(Sink.Calls, QStringList{QStringLiteral("polyline 2 255")});

    QStringList Log;
    TTestView View;
    TTestDevice Device;
    Device.FView = &View;
    View.DrawableFactory = [&Log](const TDxfSourceEntity& E) -> std::unique_ptr<IDrawable> {
        // No drawable for a point: the entity is reported as not supported, without the AcDb of
        // its class name, and the ones after it are still drawn.
        if (E.ClassName() == QStringLiteral("AcDbPoint"))
            return nullptr;
        auto D = std::make_unique<TTestDrawable>();
        D->Log = &Log;
        D->Kind = E.ClassName();
        return D;
    };
    Ctx->Device = &Device;
    Ctx->WarningLog.clear();
    Draw.DrawEntitiesArray({Entity(0), Entity(1), Entity(2)});
    EXPECT_EQ(Log, (QStringList{"attributes AcDbLine", "block BLK", "draw AcDbLine",
                                "attributes AcDbText", "block BLK", "draw AcDbText"}));
    EXPECT_EQ(Ctx->WarningLog,
              QStringList{QStringLiteral("Drawing object Point is not supported")});
    EXPECT_FALSE(Ctx->DrawableTraits().KvnObjectTraits().Visible) << "the context's traits";
    // A device that refuses the drawable stops it before its first call, so not even its
    // attributes are set.
    Device.Accept = false;
    Log.clear();
    Draw.DrawEntitiesArray({Entity(0)});
    EXPECT_TRUE(Log.isEmpty());
}

TEST_F(ImportContext, TextStylesAreFoundExactlyAndMultiLineTextsAreUpright)
{
    std::vector<TDxfTextStyleInfo> Styles(2);
    Styles[0].Name = QStringLiteral("Slanted");
    Styles[0].TypeFace = QStringLiteral("Arial");
    Styles[0].FontFile = QStringLiteral("arial.ttf");
    Styles[0].WidthFactor = 0.7;
    Styles[0].Oblique = 0.3;
    Styles[0].Height = 5;
    Styles[1].Name = QStringLiteral("Shapes");
    Styles[1].FontFile = QStringLiteral("simplex.shx");
    TRecordingSink Sink;
    TTestGeometry G(&Sink);
    TTextEntityValues MText;
    MText.StyleName = QStringLiteral("Slanted");
    MText.Height = 2.5;
    // The style's width factor 0.7, slant 0.3 and height 5 must not come through: a multi-line
    // text takes only the font from its style, and its height from the entity.
    G.SetCurrentMTextStylings(MText, Styles, 7);
    // A reference to the geometry's current style, so the checks below see each later change
    // through it.
    const TOdGiTextStyle& S = G.CurrentTextStyle();
    EXPECT_EQ(S.Font.Typeface, QStringLiteral("Arial"));
    EXPECT_EQ(S.XScale, 1.0);
    EXPECT_EQ(S.ObliqueAngle, 0);
    EXPECT_FALSE(S.Backward);
    EXPECT_EQ(S.Alignment, 7);
    EXPECT_EQ(S.Height, 2.5);

    TTextEntityValues Text{QStringLiteral("slanted"), 3, 0.1, 0.9, true, 2};
    // The entity's own width factor 0.9 is used, not the style's 0.7, and it is applied although
    // the style was not found.
    G.SetCurrentTextStylings(Text, Styles);
    EXPECT_EQ(S.Font.Typeface, QStringLiteral("Arial")) << "no style of that case: font kept";
    EXPECT_EQ(S.XScale, 0.9);
    EXPECT_TRUE(S.Backward);
    Text.StyleName = QStringLiteral("Shapes");
    G.SetCurrentTextStylings(Text, Styles);
    // This style has no typeface, so the name of its font file serves as one.
    EXPECT_EQ(S.Font.Typeface, QStringLiteral("simplex.shx"));
    EXPECT_EQ(S.FontFile, QStringLiteral("simplex.shx"));

    // Read from a drawing's text.
    Open(TDxfText()
             .WithStyles("0\nSTYLE\n2\nNarrow\n70\n0\n40\n0\n41\n0.5\n50\n0\n71\n0\n42\n2.5\n"
                         "3\nromans.shx\n4\n\n")
             .WithEntities(TDxfText::Text("x", "Narrow")));
    TTextEntityValues Read;
    ASSERT_TRUE(ReadTextEntityValues(*Doc, Entity(0), Read));
    EXPECT_EQ(Read.StyleName, QStringLiteral("Narrow"));
    EXPECT_EQ(Read.Height, 2.5);
    // Reading the values did not make them current: the geometry still has the style Shapes, so
    // its font appears and not the one of Narrow.
    G.TextDC({}, {}, {}, 0, 2.5, 0, 0, false, QStringLiteral("x"));
    EXPECT_EQ(Sink.Calls.last(), QStringLiteral("text x simplex.shx"));
}

} // namespace

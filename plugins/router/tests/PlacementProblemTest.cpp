// The model of the layout page built from the real program in process.
#include "plugins/router/core/PlacementProblem.h"
#include "plugins/router/core/PlacementGraphics.h"

#include "libraries/automation/abi/AllSafe.h"

#include "automation/AutomationServices.h"
#include "main/automation/oldapp/tests/OldAppFixture.h"

#include <QFile>
#include <QStringList>

namespace {

using namespace router;
using namespace kvn;

// Drawing is not this model's: the descendant's slots record that they ran.
class TTestProblem : public TPlacementProblem {
public:
    using TPlacementProblem::TPlacementProblem;
    // The empty override leaves lines untagged, so the ids checked in the tests that use this
    // class are those the tests set themselves or the model's own reading changes.
    void TagLine(const KvnPtr<IKvnLine>&, std::uint32_t) override {}
    // Both clearing slots add to the same counter, so Cleared tells that some clearing ran but not
    // which one.
    void ClearAirLinks() override { ++Cleared; }
    void ClearWires() override { ++Cleared; }
    int Cleared = 0;
};

// Reads a pin's position from the host itself: the connection with this zero-based index is
// queried for its status point, which reports x, y and z. Wires drawn between two such positions
// end exactly on the pins.
TKvnPoint3D PinAt(const safe::IKvnSymbol& s, int index)
{
    std::int32_t x = 0, y = 0, z = 0;
    safe::IKvnStatusPoint(
        KvnPtr<IKvnStatusPoint>(safe::IKvnConnections(s.Get_Connections()).Get_Item(index)))
        .GetXYZ(x, y, z);
    return {x, y, z};
}

struct PlacementProblemTest : oldapptest::OldAppFixture {
    // Held for the whole test and handed to each model through Get(), so a model must be gone
    // before TearDown clears it.
    KvnPtr<IKvnApplication> Application;
    std::int32_t Project = 0;

    void SetUp() override
    {
        OldAppFixture::SetUp();
        Application = AutomationApplication();
        // The tests address the project's three pages by index: 0 is the schematic, 1 and 2 serve
        // as layout pages.
        Project = NewProject("layout.kvn", 3);
    }
    void TearDown() override
    {
        // The reference is let go before the base fixture takes the program down; the other order
        // would leave an interface pointer to something already torn down.
        Application = {};
        OldAppFixture::TearDown();
    }
    // The document is fetched anew on each call instead of being cached, so the fixture keeps no
    // document reference that TearDown would have to release.
    safe::IKvnDocument Document() const
    {
        return safe::IKvnApplication(Application).Get_ActiveDocument();
    }
    safe::IKvnPage Page(int index) const
    {
        return safe::IKvnPages(safe::IKvnDrawing(Document().Get_Drawing()).Get_Pages())
            .Get_Item(index);
    }
    safe::IKvnSymbol Place(int page, const char* file, int x, int y, const char* name)
    {
        const safe::IKvnSymbol s(Page(page).PlaceSymbol(x, y, 0, mrltest::ShippedSymbolFile(file)));
        s.Set_Name(QString::fromUtf8(name));
        return s;
    }
    safe::IKvnLine Wire(int page, TKvnPoint3D from, TKvnPoint3D to, const char* name = nullptr)
    {
        const safe::IKvnLine l(safe::IKvnLines(Page(page).Get_Lines()).Add());
        l.AddPoint(from.X, from.Y, from.Z);
        l.AddPoint(to.X, to.Y, to.Z);
        // New lines are made electrical here because the links of the layout are derived from the
        // wires of the schematic page.
        l.Set_Electrical(true);
        if (name) {
            // The line's texts have to be created before item 0 can be fetched and given the name.
            // Without a name the line is left without this step.
            l.CreateLineTexts();
            const safe::IKvnTexts texts{KvnPtr<IKvnTexts>(l.Get_LineTexts())};
            safe::IKvnText(texts.Get_Item(0)).Set_Text(QString::fromUtf8(name));
        }
        return l;
    }
    // Schematic: F1 wired to F2 and to F3; layout page 2: F1 and, 1 m to its right, F2.
    // Returns the schematic wire from F1 to F2.
    safe::IKvnLine Generate(const char* wireName = nullptr)
    {
        const safe::IKvnSymbol f1 = Place(0, "IEC_FUSE.SYM", 50000, 100000, "-F1");
        const safe::IKvnSymbol f2 = Place(0, "IEC_FUSE.SYM", 100000, 100000, "-F2");
        const safe::IKvnSymbol f3 = Place(0, "IEC_FUSE.SYM", 150000, 100000, "-F3");
        // Pin 0 of -F1 goes to pin 0 of -F2, while pin 1 goes to -F3, which gets no counterpart on
        // page 2. One wire therefore yields a link on the layout page and the other a cross-page
        // link.
        const safe::IKvnLine wire = Wire(0, PinAt(f1, 0), PinAt(f2, 0), wireName);
        Wire(0, PinAt(f1, 1), PinAt(f3, 1));
        // Page type 1 marks the layout page; the symbols placed on it are matched with the
        // schematic ones by their names.
        Page(2).Set_PageType(1);
        // -F2 is placed before -F1 on purpose: the model has to order symbols by position, not by
        // the order in which the page holds them.
        Place(2, "IEC_FUSE.SYM", 1100000, 200000, "-F2");
        Place(2, "IEC_FUSE.SYM", 100000, 200000, "-F1");
        // Leaves the schematic page active, so a model built next has to find and activate the
        // layout page itself.
        Document().Set_ActivePage(Page(0).Ptr());
        return wire;
    }
    // A line of the layout page with that style, pen-table colour, double-line distance and
    // class tag.
    safe::IKvnLine PageLine(std::initializer_list<std::pair<int, int>> points, Integer style,
                            Integer color, Integer distance, const char* tag = nullptr)
    {
        // Unlike Wire, this does not make the line electrical; style, colour and distance alone
        // decide whether it is read as a tray, an obstacle or neither.
        const safe::IKvnLine l(safe::IKvnLines(Page(2).Get_Lines()).Add());
        for (const auto& [x, y] : points)
            l.AddPoint(x, y, 0);
        l.Set_LineStyle(style);
        l.Set_PenColor(color);
        l.Set_Distance(distance);
        if (tag) {
            // The class tag is stored as the line's first text, the same place where Wire puts a
            // wire's name.
            l.CreateLineTexts();
            const safe::IKvnTexts texts{KvnPtr<IKvnTexts>(l.Get_LineTexts())};
            safe::IKvnText(texts.Get_Item(0)).Set_Text(QString::fromUtf8(tag));
        }
        return l;
    }
    std::unique_ptr<TTestProblem> Create()
    {
        // The text callback turns each message number into "text n", so a test can recognise a
        // message by its number whatever the language. The constructor reads the pages at once and
        // may throw EPlacement.
        return std::make_unique<TTestProblem>(
            Application.Get(), [](int n) { return QStringLiteral("text %1").arg(n); });
    }
};

TEST_F(PlacementProblemTest, FirstGroundPlanePageBecomesTheLayoutPage)
{
    Generate();
    // Fixes the starting point, so that the change to page 2 checked below can only come from
    // building the model.
    ASSERT_EQ(safe::IKvnPage(Document().Get_ActivePage()).Get_PageIndex(), 0);
    const auto problem = Create();
    EXPECT_EQ(problem->PageIndex(), 2);
    EXPECT_EQ(safe::IKvnPage(Document().Get_ActivePage()).Get_PageIndex(), 2);
    ASSERT_EQ(problem->InitialSymbols().size(), 2u);
    // Sorted by X: F1 first although placed second.
    EXPECT_EQ(problem->InitialSymbols()[0].Coords.X, 100000);
    EXPECT_EQ(problem->InitialSymbols()[0].Coords.Page, 2);
    // Left and Right are offsets from the symbol's own position, not page coordinates: the symbol
    // stands at x 100000, yet Left is below zero.
    EXPECT_LT(problem->InitialSymbols()[0].Left, 0);
    EXPECT_GT(problem->InitialSymbols()[0].Right, 0);

    ASSERT_EQ(problem->LayoutPageLinks().size(), 1u);
    const TLayoutLink& link = problem->LayoutPageLinks()[0];
    EXPECT_TRUE(link.LinkDescr.startsWith(QStringLiteral("(wire) -F1:")))
        << link.LinkDescr.toStdString();
    EXPECT_TRUE(link.LinkDescr.contains(QStringLiteral(" (to) -F2:")));
    EXPECT_EQ(link.Status, TLinkStatus::lsUnrouted);
    // The order of the two pins within a link is not taken for granted; the pin of symbol 0, which
    // is -F1 after sorting, is picked by its index.
    const TLayoutPin& f1 = link.Pins[0].SymIndex == 0 ? link.Pins[0] : link.Pins[1];
    EXPECT_EQ(f1.PinIndex, 0);
    EXPECT_EQ(f1.Coords.Page, 2);
    // A pin's page position is the symbol's position plus the pin's offset dx, so moving a symbol
    // moves its pins by the same amount.
    EXPECT_EQ(f1.Coords.X, 100000 + f1.dx);
    // F1's other pin leads to F3, which is not on the layout page.
    ASSERT_EQ(problem->CrossPageLinks().size(), 1u);
    // A cross-page link is known by the end that is on the layout page: symbol 0, pin 1.
    EXPECT_EQ(problem->CrossPageLinks()[0].SymIndex, 0);
    EXPECT_EQ(problem->CrossPageLinks()[0].PinIndex, 1);
}

TEST_F(PlacementProblemTest, ActiveIsometricPageIsUsedAndMissingLayoutPageIsReported)
{
    // Page 1 would qualify too and comes first, but the active page 2 of type 2 wins over it.
    Page(1).Set_PageType(1);
    Page(2).Set_PageType(2);
    Document().Set_ActivePage(Page(2).Ptr());
    EXPECT_EQ(Create()->PageIndex(), 2);

    // With both pages back at type 0 no page qualifies, and the constructor reports message 910 by
    // throwing.
    Page(1).Set_PageType(0);
    Page(2).Set_PageType(0);
    try {
        // FAIL is reached only if no exception comes; any exception other than EPlacement would
        // also fail the test.
        Create();
        FAIL() << "no layout page";
    } catch (const EPlacement& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("text 910"));
    }
}

TEST_F(PlacementProblemTest, LayoutPageLeavesOutCablesWireNumbersAndHiddenSymbols)
{
    Page(1).Set_PageType(1);
    // The one symbol that is to remain. Each of the next three is left out for a different reason:
    // its type, its symbol file or its visibility.
    Place(1, "IEC_FUSE.SYM", 10000, 10000, "-F9");
    Place(1, "IEC_FUSE.SYM", 20000, 10000, "-W1").Set_SymbolType1(HostType::Cable);
    Place(1, "WIRENO.SYM", 30000, 10000, "7");
    Place(1, "IEC_FUSE.SYM", 40000, 10000, "-F8").Set_Visible(false);
    const auto problem = Create();
    ASSERT_EQ(problem->InitialSymbols().size(), 1u);
    // The x position tells that the survivor is -F9 and not one of the other three, which stand at
    // 20000, 30000 and 40000.
    EXPECT_EQ(problem->InitialSymbols()[0].Coords.X, 10000);
}

TEST_F(PlacementProblemTest, SymbolsSortByXThenY)
{
    // NoOfLinks is borrowed here as a label holding the original index, since the sort carries it
    // along without comparing it.
    TLayoutSymbols symbols(4);
    const std::pair<Integer, Integer> at[] = {{10, 5}, {0, 9}, {0, 2}, {0, 9}};
    for (std::size_t k = 0; k < 4; ++k) {
        symbols[k].Coords.X = at[k].first;
        symbols[k].Coords.Y = at[k].second;
        symbols[k].NoOfLinks = Integer(k);
    }
    TPlacementProblem::SortLayoutPageSymbols(symbols);
    std::vector<Integer> order;
    for (const TLayoutSymbol& s : symbols)
        order.push_back(s.NoOfLinks);
    // (0, 2) with label 2 comes first, then the equal pair (0, 9) with labels 1 and 3 in their
    // original order, and (10, 5) last. Equal positions must not change places.
    EXPECT_EQ(order, (std::vector<Integer>{2, 1, 3, 0}));
}

TEST_F(PlacementProblemTest, ClassTagsInTexts)
{
    // The keyword is matched without regard to case and blanks around the name are dropped. An
    // empty name and a missing closing bracket both give an empty class, the same as no tag.
    const std::pair<const char*, const char*> cases[] = {{"W1 [ class = Power ]", "Power"},
                                                         {"[CLASS=Power]", "Power"},
                                                         {"[class=]", ""},
                                                         {"[class= ]", ""},
                                                         {"[class=Power", ""},
                                                         {"no tag", ""}};
    for (const auto& [text, cls] : cases)
        EXPECT_EQ(ExtractClassTag(QString::fromUtf8(text)), QString::fromUtf8(cls)) << text;

    Generate("W1 [ class = Power ]");
    const auto problem = Create();
    ASSERT_EQ(problem->LayoutPageLinks().size(), 1u);
    // The link's name keeps the whole text including the tag; the class is extracted beside it,
    // not cut out of it.
    EXPECT_EQ(problem->LayoutPageLinks()[0].LinkName, QStringLiteral("W1 [ class = Power ]"));
    EXPECT_EQ(problem->LayoutPageLinks()[0].LinkClass, QStringLiteral("Power"));
    // The model also collects the classes met on its links into one list, here holding the single
    // entry of the one link.
    ASSERT_EQ(problem->LinkClasses().Count(), 1);
    EXPECT_EQ(problem->LinkClasses().Strings(0), QStringLiteral("Power"));
}

TEST_F(PlacementProblemTest, ModesScopeLengthsAndForces)
{
    Generate();
    const auto problem = Create();
    const TLayoutLink& link = problem->LayoutPageLinks()[0];
    // With no operating modes set a wire link is out of scope, and including cables alone does not
    // bring it in.
    EXPECT_FALSE(problem->IsLinkIncluded(link));
    problem->SetOperatingModes({omIncludeCables});
    // Changing the set adds omInvalid, which marks the model as not up to date. Update removes it,
    // and setting an unchanged set must not bring it back.
    EXPECT_TRUE(problem->OperatingModes().Contains(omInvalid));
    EXPECT_FALSE(problem->IsLinkIncluded(link));
    // The same set again changes nothing.
    TOperatingModes modes{omIncludeWires, omNormalizedVectors};
    problem->SetOperatingModes(modes);
    problem->Update();
    EXPECT_FALSE(problem->OperatingModes().Contains(omInvalid));
    problem->SetOperatingModes(modes);
    EXPECT_FALSE(problem->OperatingModes().Contains(omInvalid));
    EXPECT_TRUE(problem->IsLinkIncluded(link));

    problem->UpdateMetrics();
    // The pins compared differ in x only, 100000 against 1100000 plus the same offset, so both
    // lengths come to 1000000.
    EXPECT_DOUBLE_EQ(problem->AirLengthM(), 1000000.0);
    EXPECT_DOUBLE_EQ(problem->AirLengthE(), 1000000.0);
    const TLayoutSymbols& s = problem->CurrentSymbols();
    // With omNormalizedVectors the pull has the fixed size 30000 for this link and only its
    // direction varies: -F1 is drawn to the right, -F2 to the left.
    EXPECT_DOUBLE_EQ(s[0].ForceVectorX, 30000.0);
    EXPECT_DOUBLE_EQ(s[0].ForceVectorY, 0.0);
    EXPECT_DOUBLE_EQ(s[1].ForceVectorX, -30000.0);
    // Only the link to -F2 is counted; the wire to -F3 leaves the page and adds nothing.
    EXPECT_EQ(s[0].NoOfLinks, 1);

    problem->SetOperatingModes({omIncludeWires});
    problem->UpdateMetrics();
    // Without normalising, the force follows the distance: 500000 is half of the 1000000 between
    // the two ends.
    EXPECT_DOUBLE_EQ(problem->CurrentSymbols()[0].ForceVectorX, 500000.0);
}

TEST_F(PlacementProblemTest, PlacementsMoveTheHostSymbolsAndRestore)
{
    Generate();
    const auto problem = Create();
    problem->SetOperatingModes({omIncludeWires});
    // Exhaustive over two symbols: the swapped order is as long, so the first stays best.
    problem->RunAutoplacement(
        [](IPlacementModel& model, Integer n) {
            // Two symbols have two orders, so the search ends by itself after generation 2. The
            // state callback keeps answering asRunning and so does not stop it early.
            return std::make_unique<TPermutationsAlgorithm>(model, n);
        },
        [] { return TAlgorithmState::asRunning; });
    EXPECT_EQ(problem->AlgorithmState(), TAlgorithmState::asFinished);
    EXPECT_EQ(problem->PlacementAlgorithm()->Generation(), 2);

    // A copy, because the initial placement must stay as it was for RestoreOriginalPlacement. The
    // copy's Symbol still refers to the host's symbol, through which the real position is read
    // below.
    TLayoutSymbols moved = problem->InitialSymbols();
    moved[0].Coords.X = 600000;
    problem->SetSymbolCoordinates(moved);
    std::int32_t x = 0, y = 0, z = 0;
    safe::IKvnStatusPoint(KvnPtr<IKvnStatusPoint>(moved[0].Symbol)).GetXYZ(x, y, z);
    // The position is read from the host, not from the model, which proves that
    // SetSymbolCoordinates moved the real symbol.
    EXPECT_EQ(x, 600000);
    // -F1 now stands at 600000 and -F2 still at 1100000, leaving 500000 between them.
    EXPECT_DOUBLE_EQ(problem->AirLengthM(), 500000.0);
    problem->RestoreOriginalPlacement();
    safe::IKvnStatusPoint(KvnPtr<IKvnStatusPoint>(moved[0].Symbol)).GetXYZ(x, y, z);
    EXPECT_EQ(x, 100000);
    EXPECT_GT(problem->Cleared, 0);
}

TEST_F(PlacementProblemTest, EditedWiresAreKeptOnlyWhileTheirEndsStayOnThePins)
{
    Generate();
    // The first model serves only to learn the pins' positions and the link's index; the second
    // one, built after the lines exist, is the one that has to recognise them.
    const auto first = Create();
    const TLayoutLink& link = first->LayoutPageLinks()[0];
    const auto point = [](const TPoint5D& p) { return TKvnPoint3D{p.X, p.Y, p.Z}; };
    // Runs from pin 1 to pin 0, against the order in the link: an edited wire is matched by its
    // ends whichever way it was drawn.
    const KvnPtr<IKvnLine> kept =
        Wire(2, point(link.Pins[1].Coords), point(link.Pins[0].Coords)).Ptr();
    // Begins on a pin but ends at (5000, 5000), away from the other one, so it no longer connects
    // the link.
    const KvnPtr<IKvnLine> left =
        Wire(2, point(link.Pins[0].Coords), TKvnPoint3D{5000, 5000, 0}).Ptr();
    // Both lines get the link's index with the edited bit set: 0xFC000000 is 0xF4000000 plus that
    // bit.
    SetInternalAPIID(kept, 0xFC000000u | std::uint32_t(link.CombinedIndex));
    SetInternalAPIID(left, 0xFC000000u | std::uint32_t(link.CombinedIndex));

    const auto second = Create();
    EXPECT_EQ(second->LayoutPageLinks()[0].Status, TLinkStatus::lsUserModified);
    EXPECT_EQ(GetInternalAPIID(kept) & idUserEdited, idUserEdited);
    // The line that left its pin loses the edited bit and becomes an ordinary drawn wire again;
    // its index stays.
    EXPECT_EQ(GetInternalAPIID(left), 0xF4000000u | std::uint32_t(link.CombinedIndex));

    const Integer lines = safe::IKvnLines(Page(2).Get_Lines()).Get_Count();
    second->EraseUserModifiedWires();
    EXPECT_EQ(second->LayoutPageLinks()[0].Status, TLinkStatus::lsUnrouted);
    // Only the kept wire goes. The other line is still on the page, since it no longer counts as
    // edited.
    EXPECT_EQ(safe::IKvnLines(Page(2).Get_Lines()).Get_Count(), lines - 1);
}

TEST_F(PlacementProblemTest, EvaluationRoutesTheLinksWithoutDrawing)
{
    Generate();
    const auto problem = Create();
    problem->SetOperatingModes({omIncludeWires, omAutoroute});
    // The count is taken before the evaluation so that any line drawn by it would show.
    const Integer lines = safe::IKvnLines(Page(2).Get_Lines()).Get_Count();
    // Both pins stand at one height, nothing between them: the straight run.
    EXPECT_DOUBLE_EQ(problem->EvaluatePlacement(problem->CurrentSymbols()), 1000000.0);
    EXPECT_EQ(problem->LayoutPageLinks()[0].Status, TLinkStatus::lsRouted);
    EXPECT_EQ(problem->FailureCount(), 0);
    // The node count shows that the router really ran and that the length was not simply measured
    // between the pins.
    EXPECT_GT(problem->MaxNodeCount(), 0);
    EXPECT_EQ(safe::IKvnLines(Page(2).Get_Lines()).Get_Count(), lines);
    // A routed status does not imply a line on the page: after an evaluation the link has a route
    // but its Wire is still empty.
    EXPECT_FALSE(problem->LayoutPageLinks()[0].Wire);

    // The links of a placement found by the searches are routed, not measured in the air.
    problem->RunAutoplacement(
        [](IPlacementModel& model, Integer n) {
            return std::make_unique<TPermutationsAlgorithm>(model, n);
        },
        [] { return TAlgorithmState::asRunning; });
    // Both orders of the two symbols are equally long, so the best fitness is the same straight
    // 1000000 as above.
    EXPECT_DOUBLE_EQ(problem->PlacementAlgorithm()->BestSoFar().Fitness, 1000000.0);
}

TEST_F(PlacementProblemTest, EnclosedPinFailsAndWeighsInTheEvaluation)
{
    // -F2 stands at (1100000, 200000). The obstacle runs past it from x 1090000 to 1110000, and
    // half its distance of 40000 alone covers y from 180000 to 220000.
    Generate();
    // A wide double obstacle line over F2: its pins lie inside.
    PageLine({{1090000, 200000}, {1110000, 200000}}, 14, 1, 40000);
    const auto problem = Create();
    std::vector<String> messages;
    // The handler is installed before the evaluation, so a message sent during it would be caught;
    // the failure shows only in the status, the count and the result.
    problem->SetMessageHandler([&messages](const String& m) { messages.push_back(m); });
    problem->SetOperatingModes({omIncludeWires, omAvoidObstacles});
    const double length = problem->EvaluatePlacement(problem->CurrentSymbols());
    EXPECT_EQ(problem->LayoutPageLinks()[0].Status, TLinkStatus::lsFailed);
    EXPECT_EQ(problem->FailureCount(), 1);
    // The straight fallback segment plus the failure's weight.
    EXPECT_DOUBLE_EQ(length, 1000000.0 + FailurePenalty);
    EXPECT_TRUE(messages.empty());
}

TEST_F(PlacementProblemTest, PageLinesBecomeTraysAndObstaclesByStyleColourAndClass)
{
    Generate("[class=Power]");
    PageLine({{0, 0}, {100000, 0}}, 15, 0, 5000);    // tray
    PageLine({{0, 50000}, {0, 90000}}, 14, 1, 5000); // obstacle
    // A class list on a line limits it to links of those classes; the untagged tray above serves
    // links of every class tried here.
    PageLine({{0, 300000}, {50000, 300000}}, 15, 0, 5000, "[class=Signal]");
    PageLine({{0, 400000}, {50000, 400000}}, 15, 0, 5000, "[class=Power, no_class]");
    PageLine({{0, 500000}, {50000, 500000}}, 3, 0, 5000); // neither
    const auto problem = Create();
    problem->SetOperatingModes({omIncludeWires, omUseTrays, omAvoidObstacles, omPreferAxes});
    // Reads the lines of the page into the model; CollectObstacles then picks from what was read,
    // so this has to come first.
    problem->ReadPageForPass();
    const TLayoutLink& link = problem->LayoutPageLinks()[0];
    RRouter::TTrays trays;
    RRouter::TObstacles obstacles;
    problem->CollectObstacles(link, QStringLiteral("Power"), trays, obstacles);
    ASSERT_EQ(obstacles.size(), 1u);
    // The obstacle reaches 3500 beyond its line: x from 0 to -3500 and y from 90000 to 93500. That
    // is 1000 more than half of the distance 5000.
    EXPECT_EQ(obstacles[0].Rct.x0, -3500);
    EXPECT_EQ(obstacles[0].Rct.y1, 93500);
    // Flg is clear for an obstacle line, in contrast to the symbols further down.
    EXPECT_FALSE(obstacles[0].Flg);
    // The tray line and the Power line, each the centre line first, then grown by 1500.
    ASSERT_EQ(trays.size(), 4u);
    EXPECT_EQ(trays[0].Rct.y0, 0);
    EXPECT_FALSE(trays[0].Flg);
    // A tray grows by 1500 only, 1000 less than half of its distance, so that a route stays inside
    // its edges.
    EXPECT_EQ(trays[1].Rct.y0, -1500);
    EXPECT_EQ(trays[1].Rct.x1, 101500);
    EXPECT_TRUE(trays[1].Flg);
    EXPECT_EQ(trays[2].Rct.y0, 400000);

    problem->CollectObstacles(link, QString(), trays, obstacles);
    EXPECT_EQ(trays.size(), 4u); // no_class serves links without a class
    // The same containers are passed again and still hold four trays, so each call replaces the
    // earlier contents instead of adding to them.
    problem->CollectObstacles(link, QStringLiteral("Signal"), trays, obstacles);
    ASSERT_EQ(trays.size(), 4u);
    // The untagged tray stays first; the Signal line at y 300000 takes the place of the Power line
    // at 400000.
    EXPECT_EQ(trays[2].Rct.y0, 300000);

    problem->SetOperatingModes({omIncludeWires, omUseTrays, omAvoidSymbols});
    problem->CollectObstacles(link, QStringLiteral("Power"), trays, obstacles);
    // Without omPreferAxes each of the two matching lines gives a single rectangle instead of a
    // centre line and a grown one. The obstacle line is gone as well, because omAvoidObstacles is
    // off.
    EXPECT_EQ(trays.size(), 2u);
    ASSERT_EQ(obstacles.size(), 2u); // the two symbols, grown by 2 mm, crossable at the ends
    EXPECT_TRUE(obstacles[0].Flg && obstacles[1].Flg);
    // The symbol's left edge is its position plus the negative offset Left; the 2000 widens it
    // further to the left.
    EXPECT_EQ(obstacles[0].Rct.x0, 100000 + problem->InitialSymbols()[0].Left - 2000);
}

TEST_F(PlacementProblemTest, ClassListsAndJoinedTexts)
{
    // List entries are compared whole, without regard to case or surrounding blanks, so "Pow" does
    // not match "Power".
    EXPECT_TRUE(ClassListContains(QStringLiteral("power"), QStringLiteral("Signal, Power ")));
    EXPECT_FALSE(ClassListContains(QStringLiteral("Pow"), QStringLiteral("Power")));
    // The joining blank appears only between two non-empty parts; with one part empty the other is
    // returned as it is.
    EXPECT_EQ(JoinNonEmpty(QString(), QStringLiteral("b")), QStringLiteral("b"));
    EXPECT_EQ(JoinNonEmpty(QStringLiteral("a"), QString()), QStringLiteral("a"));
    EXPECT_EQ(JoinNonEmpty(QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("a b"));
}

} // namespace

namespace {

using namespace router;
using namespace kvn;

// Takes over the pages and helpers of the plain model's tests but builds the drawing descendant,
// so link wires and air links really appear on page 2.
struct PlacementGraphicsTest : PlacementProblemTest {
    std::unique_ptr<TPlacementWithGraphics> CreateDrawn()
    {
        return std::make_unique<TPlacementWithGraphics>(
            Application.Get(), [](int n) { return QStringLiteral("text %1").arg(n); });
    }
    std::vector<KvnPtr<IKvnLine>> Tagged(std::uint32_t mask, std::uint32_t bits)
    {
        std::vector<KvnPtr<IKvnLine>> found;
        const safe::IKvnLines lines(Page(2).Get_Lines());
        for (Integer k = 0; k < lines.Get_Count(); ++k) {
            const KvnPtr<IKvnLine> line = lines.Get_Item(k);
            // The mask chooses which bits of the id are compared: a full mask finds one exact id,
            // 0xF0000000 any line whose top four bits equal those asked for.
            if ((GetInternalAPIID(line) & mask) == bits)
                found.push_back(line);
        }
        return found;
    }
    static String FunctionText(const KvnPtr<IKvnLine>& line)
    {
        // The line's texts are queried as symbol texts, because the function text is reached
        // through that interface.
        const safe::IKvnSymbolTexts texts{
            KvnPtr<IKvnSymbolTexts>(safe::IKvnLine(line).Get_LineTexts())};
        return safe::IKvnText(texts.Get_FunctionText()).Get_Text();
    }
};

TEST_F(PlacementGraphicsTest, UpdateDrawsTaggedWiresAndReplacesThemNextTime)
{
    Generate();
    const auto problem = CreateDrawn();
    problem->SetOperatingModes({omIncludeWires, omAutoroute, omShowAirLinks});
    problem->Update();
    const TLayoutLink& link = problem->LayoutPageLinks()[0];
    EXPECT_EQ(link.Status, TLinkStatus::lsRouted);
    ASSERT_TRUE(link.Wire);
    // A link's own length is in millimetres, 1000.0, while the model's total is in page units,
    // 1000000; the two must not be added up directly.
    EXPECT_DOUBLE_EQ(link.WireLength, 1000.0);
    EXPECT_DOUBLE_EQ(problem->WireLength(), 1000000.0);
    // A routed wire's id joins 0xF4000000 with the index of its link, which is how a drawn line is
    // traced back to the link.
    const std::uint32_t wireTag = 0xF4000000u | std::uint32_t(link.CombinedIndex);
    EXPECT_EQ(GetInternalAPIID(link.Wire), wireTag);
    const safe::IKvnLine wire(link.Wire);
    // The drawn wire is not electrical, unlike the schematic wire that its link comes from.
    EXPECT_FALSE(wire.Get_Electrical());
    EXPECT_EQ(wire.Get_PenWidth(), problem->ScaledWidth(1800));
    EXPECT_EQ(safe::IKvnPoints(wire.Get_Points()).Get_Count(), 2);
    EXPECT_TRUE(FunctionText(link.Wire).contains(QStringLiteral("(autorouted wire)")));
    EXPECT_TRUE(
        FunctionText(link.Wire).contains(QStringLiteral("length = 1000.000 mm (Euclidean)")));
    ASSERT_TRUE(link.AirLink);
    EXPECT_EQ(GetInternalAPIID(link.AirLink), 0xF2000000u);
    EXPECT_TRUE(FunctionText(link.AirLink).contains(QStringLiteral("(airline connection)")));

    // The second Update must erase the wire and the air link of the first before drawing new ones;
    // otherwise the count would grow with each pass.
    const Integer lines = safe::IKvnLines(Page(2).Get_Lines()).Get_Count();
    problem->Update();
    EXPECT_EQ(safe::IKvnLines(Page(2).Get_Lines()).Get_Count(), lines);
    EXPECT_EQ(Tagged(0xFFFFFFFFu, wireTag).size(), 1u);
}

TEST_F(PlacementGraphicsTest, EditedWiresSurviveTheErasure)
{
    Generate();
    const auto problem = CreateDrawn();
    problem->SetOperatingModes({omIncludeWires, omAutoroute});
    problem->Update();
    const KvnPtr<IKvnLine> wire = problem->LayoutPageLinks()[0].Wire;
    // Sets the edited bit by hand, as if the wire had been changed on the page after it was drawn.
    SetInternalAPIID(wire, GetInternalAPIID(wire) | idUserEdited);
    const KvnPtr<IKvnLine> other = safe::IKvnLines(Page(2).Get_Lines()).Add();
    safe::IKvnLine(other).AddPoint(0, 0, 0);
    safe::IKvnLine(other).AddPoint(1000, 0, 0);
    // Has the id of a drawn wire without the edited bit, so the erasure removes it although the
    // model did not draw it: ownership is read from the id alone.
    SetInternalAPIID(other, 0xF4000000u);
    problem->EraseGraphics();
    EXPECT_EQ(Tagged(0xF0000000u, 0xF0000000u).size(), 1u);
    // The second argument decides whether edited lines count as own. Passing false is what spares
    // them.
    EXPECT_TRUE(TPlacementWithGraphics::IsOwnLine(wire, true));
    EXPECT_FALSE(TPlacementWithGraphics::IsOwnLine(wire, false));

    const safe::IKvnArcs arcs(Page(2).Get_Arcs());
    const Integer before = arcs.Get_Count();
    // Two circles that differ in radius and pen width; only the first has the measures by which
    // the erasure takes an arc for its own.
    safe::IKvnArc(arcs.Add(TKvnPoint3D{0, 0, 0}, 11800, 0, 3600)).Set_PenWidth(317);
    safe::IKvnArc(arcs.Add(TKvnPoint3D{0, 0, 0}, 1800, 0, 3600)).Set_PenWidth(100);
    problem->EraseGraphics();
    ASSERT_EQ(arcs.Get_Count(), before + 1);
    // The first circle stood at index before; with it erased, the second one moves down to that
    // index.
    EXPECT_EQ(safe::IKvnArc(arcs.Item(before)).Get_Radius(), 1800);
}

TEST_F(PlacementGraphicsTest, FailedLinkIsDrawnStraightInTheFailurePen)
{
    Generate();
    // F2's pins inside a wide double obstacle line.
    const safe::IKvnLine blocker(safe::IKvnLines(Page(2).Get_Lines()).Add());
    blocker.AddPoint(1090000, 200000, 0);
    blocker.AddPoint(1110000, 200000, 0);
    blocker.Set_LineStyle(14);
    blocker.Set_PenColor(1);
    blocker.Set_Distance(40000);
    const auto problem = CreateDrawn();
    problem->SetOperatingModes({omIncludeWires, omAutoroute, omAvoidObstacles});
    problem->Update();
    const TLayoutLink& link = problem->LayoutPageLinks()[0];
    EXPECT_EQ(link.Status, TLinkStatus::lsFailed);
    EXPECT_EQ(problem->FailureCount(), 1);
    ASSERT_TRUE(link.Wire);
    // A failed link's line starts with 0xF2000000 instead of 0xF4000000 but keeps the link's
    // index, so it can be told from a routed wire and still leads to its link.
    EXPECT_EQ(GetInternalAPIID(link.Wire), 0xF2000000u | std::uint32_t(link.CombinedIndex));
    EXPECT_EQ(safe::IKvnLine(link.Wire).Get_PenWidth(), 200);
    EXPECT_EQ(safe::IKVNLine5(link.Wire.Query<IKVNLine5>()).Get_PenIndex(), 0xA020F0);
    EXPECT_EQ(safe::IKvnPoints(safe::IKvnLine(link.Wire).Get_Points()).Get_Count(), 2);
    EXPECT_TRUE(FunctionText(link.Wire).contains(QStringLiteral("(autorouter failure)")));
    // A drawing pass adds no failure weight.
    EXPECT_DOUBLE_EQ(problem->WireLength(), 1000000.0);
}

TEST_F(PlacementGraphicsTest, TreeNodesHighlightTheirLinks)
{
    Generate();
    const auto problem = CreateDrawn();
    problem->SetOperatingModes({omIncludeWires, omAutoroute, omShowAirLinks});
    problem->Update();
    const TLayoutLink& link = problem->LayoutPageLinks()[0];
    // The pointers are taken after Update has drawn the lines; before that there would be nothing
    // to highlight.
    const KvnPtr<IUnknownK> wire(link.Wire);
    const KvnPtr<IUnknownK> air(link.AirLink);
    const auto highlighted = [this] {
        return safe::IKvnPage3(Page(2).Ptr().Query<IKvnPage3>()).Get_HighlightedObjectsCount(1, 6);
    };
    // Tree nodes are numbered so that LinkNode is the first link; node 0 is the root.
    const Integer link0 = TPlacementWithGraphics::LinkNode;
    problem->HighlightIndex(link0, false);
    EXPECT_TRUE(TPlacementWithGraphics::GetPermanentSelection(wire));
    EXPECT_TRUE(TPlacementWithGraphics::GetPermanentSelection(air));
    // At least two, the wire and its air link; more objects may be lit with them.
    EXPECT_GE(highlighted(), 2);
    // Ctrl toggles the link off again.
    problem->HighlightIndex(link0, true);
    EXPECT_FALSE(TPlacementWithGraphics::GetPermanentSelection(wire));
    EXPECT_FALSE(TPlacementWithGraphics::GetPermanentSelection(air));
    // The class node lights every link of the class; the root only resets.
    problem->HighlightIndex(TPlacementWithGraphics::ClassNode, false);
    EXPECT_TRUE(TPlacementWithGraphics::GetPermanentSelection(wire));
    problem->HighlightIndex(0, false);
    EXPECT_FALSE(TPlacementWithGraphics::GetPermanentSelection(wire));
    EXPECT_EQ(highlighted(), 0);
}

TEST_F(PlacementGraphicsTest, JumperIsOneStraightLineAndNeverFails)
{
    // The schematic wire is marked before the model is built, since the model takes the jumper
    // flag from it when it reads the links.
    Generate().Set_JumperLink(true);
    // Even with F2's pins inside an obstacle.
    const safe::IKvnLine blocker(safe::IKvnLines(Page(2).Get_Lines()).Add());
    blocker.AddPoint(1090000, 200000, 0);
    blocker.AddPoint(1110000, 200000, 0);
    blocker.Set_LineStyle(14);
    blocker.Set_PenColor(1);
    blocker.Set_Distance(40000);
    const auto problem = CreateDrawn();
    problem->SetOperatingModes({omIncludeJumpers, omAutoroute, omAvoidObstacles});
    problem->Update();
    const TLayoutLink& link = problem->LayoutPageLinks()[0];
    EXPECT_EQ(link.Flags & lfJumper, lfJumper);
    EXPECT_TRUE(link.LinkDescr.startsWith(QStringLiteral("(jumper) ")));
    EXPECT_EQ(link.Status, TLinkStatus::lsRouted);
    EXPECT_EQ(problem->FailureCount(), 0);
    ASSERT_TRUE(link.Wire);
    // The jumper's id has the extra bit 0x00400000 on top of the usual 0xF4000000.
    EXPECT_EQ(GetInternalAPIID(link.Wire), 0xF4400000u | std::uint32_t(link.CombinedIndex));
    EXPECT_EQ(safe::IKVNLine5(link.Wire.Query<IKVNLine5>()).Get_PenIndex(), 0xA020);
    EXPECT_EQ(safe::IKvnLine(link.Wire).Get_PenWidth(), problem->ScaledWidth(1800));
    EXPECT_EQ(safe::IKvnPoints(safe::IKvnLine(link.Wire).Get_Points()).Get_Count(), 2);
}

TEST_F(PlacementGraphicsTest, DiagramColoursAndStyles)
{
    // The first two fields are set on the schematic wire; the last two are the pen and style
    // expected on the wire drawn on the layout page.
    struct TCase {
        Integer DiagramPen, DiagramStyle;
        bool ExceptBlack;
        Integer Pen, Style;
    };
    const TCase cases[] = {
        {0, 0, true, 0x20A0, 0},  // black in the diagram keeps the wire colour
        {0, 0, false, 0, 0},      // without Except Black it takes pen 0
        {0, 10, true, 0, 10},     // style 10 carries over on a black pen
        {0x40, 1, true, 0x40, 0}, // other styles do not
    };
    for (const TCase& c : cases) {
        // Each case needs a project of its own, since Generate adds its symbols anew. The first
        // round takes down what the test's own start had set up, and the last project is left to
        // the regular TearDown. Models and wires live inside the loop body, so they are gone
        // before the next TearDown.
        TearDown();
        SetUp();
        const safe::IKvnLine diagram = Generate();
        diagram.Set_LineStyle(c.DiagramStyle);
        safe::IKVNLine5(diagram.Ptr().Query<IKVNLine5>()).Set_PenIndex(c.DiagramPen);
        const auto problem = CreateDrawn();
        TOperatingModes modes{omIncludeWires, omAutoroute, omDiagramColors};
        // Only omExceptBlack varies between the cases; omDiagramColors is on in all of them.
        if (c.ExceptBlack)
            modes.Include(omExceptBlack);
        problem->SetOperatingModes(modes);
        problem->Update();
        const TLayoutLink& link = problem->LayoutPageLinks()[0];
        ASSERT_TRUE(link.Wire) << c.DiagramPen;
        EXPECT_EQ(safe::IKVNLine5(link.Wire.Query<IKVNLine5>()).Get_PenIndex(), c.Pen)
            << c.DiagramPen << " " << c.DiagramStyle;
        EXPECT_EQ(safe::IKvnLine(link.Wire).Get_LineStyle(), c.Style)
            << c.DiagramPen << " " << c.DiagramStyle;
    }
}

// The window's modes at a first start.
const TOperatingModes FirstStartModes{omIncludeWires, omIncludeCables,      omAddMissingPins,
                                      omAutoroute,    omAvoidObstacles,     omUseTrays,
                                      omPreferAxes,   omDiagramColors,      omExceptBlack,
                                      omShowAirLinks, omShowCrossPageLinks, omExcludeTerminals};

// The shipped sample's cabinet layout, routed with the window's first-start modes.
struct SampleLayoutTest : oldapptest::OldAppFixture {
    KvnPtr<IKvnApplication> Application;

    void SetUp() override
    {
        OldAppFixture::SetUp();
        const String file = Dir.File(QStringLiteral("MotorStarter.PRO"));
        // The sample is copied into the test's own directory and opened there, so the shipped file
        // is not touched.
        ASSERT_TRUE(QFile::copy(
            mrltest::SourceDir() + QStringLiteral("/data/Samples/MotorStarter.PRO"), file));
        ASSERT_NE(Form->OpenFile(file, ls_Project, false, false, false), nullptr);
        // Fetched only once the project is open. If a check above fails, the test's body is not
        // run.
        Application = AutomationApplication();
    }
    void TearDown() override
    {
        Application = {};
        OldAppFixture::TearDown();
    }
};

TEST_F(SampleLayoutTest, CabinetLayoutRoutesItsDevicesAlongTheDucts)
{
    TPlacementWithGraphics problem(Application.Get(),
                                   [](int n) { return QStringLiteral("text %1").arg(n); });
    QStringList names;
    for (const TLayoutSymbol& s : problem.InitialSymbols())
        names << safe::IKvnSymbol(s.Symbol).Get_Name();
    // The model orders symbols by position; sorting by name makes the comparison independent of
    // where the devices stand.
    names.sort();
    EXPECT_EQ(names.join(u' '), QStringLiteral("-A1 -F2 -F3 -G1 -K1 -Q1 -X1.1 -X1.2 -X1.3 -X1.PE"));
    problem.SetOperatingModes(FirstStartModes);
    problem.Update();
    // The main circuit's poles and the control wires between cabinet devices.
    QStringList descriptions;
    for (const TLayoutLink& link : problem.LayoutPageLinks()) {
        descriptions << link.LinkDescr;
        EXPECT_EQ(link.Status, TLinkStatus::lsRouted) << link.LinkDescr.toStdString();
        EXPECT_TRUE(link.Wire) << link.LinkDescr.toStdString();
    }
    EXPECT_EQ(descriptions.size(), 17);
    EXPECT_TRUE(descriptions.contains(QStringLiteral("(wire) -K1:1 (to) -Q1:2")));
    EXPECT_TRUE(descriptions.contains(QStringLiteral("(wire) -X1.1:1 (to) -F2:2")));
    EXPECT_EQ(problem.FailureCount(), 0);
    EXPECT_GT(problem.WireLength(), 0);
    EXPECT_TRUE(problem.RoutingHints().isEmpty());
}

// Routes kept from earlier passes give what routing anew gives: placements evaluated in turn on
// one model weigh what each weighs on a model of its own.
TEST_F(SampleLayoutTest, KeptRoutesGiveWhatRoutingAnewGives)
{
    // Compared field by field and exactly, with no tolerance for the length: a kept route has to
    // give the very same number as a new one.
    struct TResult {
        double Length;
        Integer Failures;
        std::int64_t Nodes;
        bool operator==(const TResult&) const = default;
    };
    const auto model = [this] {
        auto problem = std::make_unique<TPlacementWithGraphics>(
            Application.Get(), [](int n) { return QStringLiteral("text %1").arg(n); });
        problem->SetOperatingModes(FirstStartModes);
        return problem;
    };
    const auto evaluate = [](TPlacementProblem& problem, const TLayoutSymbols& symbols) {
        // The evaluation runs first, because the failure and node counts describe the pass it has
        // just made.
        const double length = problem.EvaluatePlacement(symbols);
        return TResult{length, problem.FailureCount(), problem.MaxNodeCount()};
    };
    const auto kept = model();
    const TLayoutSymbols original = kept->InitialSymbols();
    // -Q1 and -A1 trade places, then -Q1 and a terminal of the lower row.
    TLayoutSymbols once = original;
    // Only the coordinates are exchanged. The symbols keep their indices, so their links still
    // refer to the right devices. Indices 0 and 9 are the first and last of the ten symbols.
    std::swap(once[0].Coords, once[9].Coords);
    TLayoutSymbols twice = once;
    std::swap(twice[0].Coords, twice[1].Coords);
    const TResult first = evaluate(*kept, original);
    const TResult second = evaluate(*kept, once);
    const TResult third = evaluate(*kept, twice);
    // The placements must differ in length, or the equalities below would hold even if a stale
    // route were returned.
    EXPECT_NE(first.Length, second.Length);
    EXPECT_NE(second.Length, third.Length);
    EXPECT_EQ(evaluate(*kept, original), first);
    EXPECT_EQ(evaluate(*kept, once), second);
    // A fresh model has no kept routes, so it gives the value to measure the long-lived model
    // against.
    EXPECT_EQ(evaluate(*model(), once), second);
    EXPECT_EQ(evaluate(*model(), twice), third);
    // Dropping the kept routes forces the same model to route everything again, and the result
    // must not move.
    kept->ForgetRoutes();
    EXPECT_EQ(evaluate(*kept, twice), third);
}

} // namespace

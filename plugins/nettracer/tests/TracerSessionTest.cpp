// The trace over the real program in process: clicks as the program reports them, highlights
// read back from its pages.
#include "plugins/nettracer/core/TracerSession.h"

#include "libraries/automation/abi/AllSafe.h"

#include "automation/AutomationServices.h"
#include "docwindow/DocWindow.h"
#include "main/automation/oldapp/tests/OldAppFixture.h"
#include "mainwindow/MainForm.h"
#include "selection/SelectStatus.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"

#include <QFile>

#include <algorithm>

namespace {

using namespace nettracer;
using namespace kvn;

// Gives each test a new three-page project and a tracing session on it, with helpers that draw
// through the automation interfaces and set the program's selection directly. Page and pin numbers
// count from 0.
struct TracerSessionTest : oldapptest::OldAppFixture {
    KvnPtr<IKvnApplication> Application;
    std::int32_t Project = 0;
    std::unique_ptr<TTracerSession> Session;

    void SetUp() override
    {
        OldAppFixture::SetUp();
        Application = AutomationApplication();
        Project = NewProject("trace.kvn", 3);
        Session = std::make_unique<TTracerSession>(Application.Get());
    }
    void TearDown() override
    {
        // Releases in the reverse order of SetUp: the session was built on Application's pointer,
        // and both belong to the program that the base fixture takes down last.
        Session.reset();
        Application = {};
        OldAppFixture::TearDown();
    }
    safe::IKvnDocument Document() const
    {
        // Asks for the active document on each call, so the helpers built on it follow whichever
        // document is active at that moment.
        return safe::IKvnDocument(safe::IKvnApplication(Application).Get_ActiveDocument());
    }
    KvnPtr<IKvnPage> Page(int index) const
    {
        return safe::IKvnPages(safe::IKvnDrawing(Document().Get_Drawing()).Get_Pages())
            .Get_Item(index);
    }
    safe::IKvnSymbol Fuse(int page, int x, int y)
    {
        return safe::IKvnSymbol(
            safe::IKvnPage(Page(page))
                .PlaceSymbol(x, y, 0,
                             mrltest::SourceDir() + QStringLiteral("/data/Symbols/IEC_FUSE.SYM")));
    }
    TKvnPoint3D PinAt(const safe::IKvnSymbol& s, int pin)
    {
        return router::PositionOf(
            KvnPtr<IKvnStatusPoint>(safe::IKvnConnections(s.Get_Connections()).Get_Item(pin)));
    }
    // A wire from one symbol's pin to another's.
    safe::IKvnLine Wire(int page, const TKvnPoint3D& a, const TKvnPoint3D& b)
    {
        // Draws at most one corner: along a's height to b's X, then up or down to b. From (10, 20)
        // to (50, 80) the points are (10, 20), (50, 20) and (50, 80); at equal heights the last
        // two coincide.
        const safe::IKvnLine l(safe::IKvnLines(safe::IKvnPage(Page(page)).Get_Lines()).Add());
        l.AddPoint(a.X, a.Y, 0);
        l.AddPoint(b.X, a.Y, 0);
        l.AddPoint(b.X, b.Y, 0);
        l.Set_Electrical(true);
        return l;
    }
    Integer Highlighted(int page)
    {
        // The tests compare this count only with zero, to tell a page with highlights from one
        // without.
        return safe::IKvnPage3(Page(page).Query<IKvnPage3>()).Get_HighlightedObjectsCount(1, 6);
    }
    bool LineHighlighted(const safe::IKvnLine& line)
    {
        // The state is read by name through the base interface. A result left unset reads as
        // false, because an invalid QVariant converts to false.
        QVariant result;
        bool handled = false;
        safe::IKvnBase(line.Ptr().Query<IKvnBase>())
            .ExecuteByName(QStringLiteral("GetPermanentSelectionActive"), QVariant(), result,
                           handled);
        return result.toBool();
    }
    TSelectStatus* Selection() { return Window(Project)->SelectStatus(); }
    // The program's own selection, as a click leaves it.
    void Select(const safe::IKvnSymbol* symbol, int pin = -1)
    {
        // All three fields are cleared first, so at most one is set afterwards. A null symbol
        // stops there and leaves an empty selection, which is what a stale click meets.
        TSelectStatus* sel = Selection();
        sel->CurSymbol = nullptr;
        sel->CurConnection = nullptr;
        sel->CurLine = nullptr;
        if (!symbol)
            return;
        // The automation object is not the program's own symbol; its handle leads to that one,
        // which the selection fields need.
        const auto found =
            kvn::oldapp::FindSymbol(Window(Project), -1, std::int32_t(symbol->Get_Handle()));
        // A failed ASSERT here leaves only this helper, not the calling test, which then goes on
        // with an empty selection.
        ASSERT_TRUE(found);
        // The default of -1 selects the symbol itself; from 0 up, the number picks one of its
        // connections and CurSymbol stays null.
        if (pin < 0)
            sel->CurSymbol = found.Symbol;
        else
            sel->CurConnection = found.Symbol->Connections()->GetItem(pin);
    }
    void GoTo(int page) { Document().Set_ActivePage(Page(page)); }
};

// Starts on the empty middle page, so that there is a highlighted page to step to in both
// directions.
TEST_F(TracerSessionTest, ClicksHighlightAndTheButtonsStepThroughTheirPages)
{
    // Page 0 and page 2 each hold a wired pair of fuses; page 1 stays empty.
    const safe::IKvnSymbol a = Fuse(0, 50000, 50000);
    const safe::IKvnSymbol b = Fuse(0, 100000, 50000);
    const safe::IKvnLine ab = Wire(0, PinAt(a, 1), PinAt(b, 0));
    // This pair makes four fuses with two pins each, hence the 8 pin handles expected further
    // down, although only page 0 is traced by then.
    const safe::IKvnSymbol c = Fuse(2, 50000, 50000);
    const safe::IKvnSymbol d = Fuse(2, 100000, 50000);
    const safe::IKvnLine cd = Wire(2, PinAt(c, 1), PinAt(d, 0));
    Session->Options().SelectionMode = Integer(TSelectionMode::Nets);
    GoTo(1);

    Select(&a);
    EXPECT_EQ(Session->OnHostClick(ClickKind::Symbol), TTracerSession::TClick::Traced);
    EXPECT_TRUE(LineHighlighted(ab));
    EXPECT_FALSE(LineHighlighted(cd));
    // The pin click is found through the handle map built with the netlist.
    EXPECT_EQ(Session->PinHandleCount(), 8);
    Session->Options().AdditiveSelection = true;
    Select(&d, 0);
    EXPECT_EQ(Session->OnHostClick(ClickKind::Pin), TTracerSession::TClick::Traced);
    EXPECT_TRUE(LineHighlighted(ab));
    EXPECT_TRUE(LineHighlighted(cd));
    // One entry for each page: the additive click on page 2 has joined page 0's highlight instead
    // of replacing it.
    EXPECT_EQ(Session->PageMap(), (TPageMap{true, false, true}));

    EXPECT_EQ(Session->CurrentStepButtons(), (TStepButtons{true, true, true, true}));
    ASSERT_TRUE(Session->Step(TStep::Next));
    EXPECT_EQ(Session->CurrentPageIndex(), 2);
    // Page 2 is the last highlighted page, so both forward steps are off, while First and Prev
    // still lead to page 0.
    EXPECT_EQ(Session->CurrentStepButtons(), (TStepButtons{true, true, false, false}));
    ASSERT_TRUE(Session->Step(TStep::First));
    EXPECT_EQ(Session->CurrentPageIndex(), 0);
    // No highlighted page lies before page 0, so the step is refused.
    EXPECT_FALSE(Session->Step(TStep::Prev));

    // Without the additive option a click first clears every highlight.
    Session->Options().AdditiveSelection = false;
    Select(&c);
    Session->OnHostClick(ClickKind::Symbol);
    EXPECT_FALSE(LineHighlighted(ab));
    EXPECT_TRUE(LineHighlighted(cd));
    Session->DiscardPageMap();
    EXPECT_EQ(Highlighted(0), 0);
    EXPECT_GT(Highlighted(2), 0);
    // The current page is still 0 and only page 2 is highlighted. Prev is off, but First stays on
    // because the first highlighted page is not the current one.
    EXPECT_EQ(Session->CurrentStepButtons(), (TStepButtons{true, false, true, true}));
}

// Clicks the same wire from both ends: the symbol click on one fuse toggles the highlight, the pin
// click on the other only ever sets it.
TEST_F(TracerSessionTest, InvertingClearsASecondClickButNotAPinClick)
{
    const safe::IKvnSymbol a = Fuse(0, 50000, 50000);
    const safe::IKvnSymbol b = Fuse(0, 100000, 50000);
    const safe::IKvnLine ab = Wire(0, PinAt(a, 1), PinAt(b, 0));
    Session->Options().SelectionMode = Integer(TSelectionMode::Links);
    Session->Options().InvertSelection = true;
    Select(&a);
    Session->OnHostClick(ClickKind::Symbol);
    EXPECT_TRUE(LineHighlighted(ab));
    Session->OnHostClick(ClickKind::Symbol);
    EXPECT_FALSE(LineHighlighted(ab));
    // Pin 0 of the second fuse is the wire's other end, and the wire is dark at this point, so the
    // first pin click has to light it.
    Select(&b, 0);
    Session->OnHostClick(ClickKind::Pin);
    EXPECT_TRUE(LineHighlighted(ab));
    // The same pin again with inverting still on: a symbol click would clear the wire here, the
    // pin click leaves it lit.
    Session->OnHostClick(ClickKind::Pin);
    EXPECT_TRUE(LineHighlighted(ab));
}

TEST_F(TracerSessionTest, StaleAndDisabledClicksOnlyCount)
{
    const safe::IKvnSymbol a = Fuse(0, 50000, 50000);
    const safe::IKvnSymbol b = Fuse(0, 100000, 50000);
    const safe::IKvnLine ab = Wire(0, PinAt(a, 1), PinAt(b, 0));
    Select(&a);
    Session->OnHostClick(ClickKind::Symbol);
    ASSERT_TRUE(LineHighlighted(ab));

    // The selection went before the posted message arrived: counted, nothing changes.
    Select(nullptr);
    // The three real kinds find nothing selected and are stale; 0 and 3 are no kind of click and
    // are ignored without adding to the stale count.
    const struct {
        qint64 WParam;
        TTracerSession::TClick Result;
    } cases[] = {{ClickKind::Symbol, TTracerSession::TClick::Stale},
                 {ClickKind::Line, TTracerSession::TClick::Stale},
                 {ClickKind::Pin, TTracerSession::TClick::Stale},
                 {0, TTracerSession::TClick::Ignored},
                 {3, TTracerSession::TClick::Ignored}};
    // The value streamed after the check names the failing case.
    for (const auto& c : cases)
        EXPECT_EQ(Session->OnHostClick(c.WParam), c.Result) << c.WParam;
    EXPECT_EQ(Session->StaleClickCount(), 3);
    EXPECT_TRUE(LineHighlighted(ab));

    Session->Options().SelectionMode = Integer(TSelectionMode::Disabled);
    // Darkens the wire first, so that the check below can show that the disabled click lit
    // nothing. The second fuse is wired to it and would light it in a working mode.
    Session->ClearHighlighting();
    Select(&b);
    EXPECT_EQ(Session->OnHostClick(ClickKind::Symbol), TTracerSession::TClick::Ignored);
    EXPECT_FALSE(LineHighlighted(ab));
    // One traced click, five from the table and one while disabled make 7: every message counts,
    // whatever its result.
    EXPECT_EQ(Session->ClickCount(), 7);
}

// Makes no second click until the netlist is dropped, so the pairs found after SetMode can only
// come from the click the session kept.
TEST_F(TracerSessionTest, AModeChangeTracesAgainFromTheStoredClick)
{
    const safe::IKvnSymbol a = Fuse(0, 50000, 50000);
    const safe::IKvnSymbol b = Fuse(0, 100000, 50000);
    Wire(0, PinAt(a, 1), PinAt(b, 0));
    Select(&a);
    Session->OnHostClick(ClickKind::Symbol);
    ASSERT_TRUE(Session->HasNetlist());
    // Links mode finds the wire's link; nets mode the whole nets of both pins.
    const auto links = Session->Pairs();
    EXPECT_TRUE(std::any_of(links.begin(), links.end(),
                            [](const VirIdov::TLinklistIndexPair& p) { return p.LinkIndex >= 0; }));
    Session->SetMode(Integer(TSelectionMode::Nets));
    ASSERT_TRUE(Session->HasNetlist());
    const auto nets = Session->Pairs();
    // Needed before the next check, since all_of also holds for an empty range.
    ASSERT_FALSE(nets.empty());
    EXPECT_TRUE(std::all_of(nets.begin(), nets.end(), [](const VirIdov::TLinklistIndexPair& p) {
        return p.LinkIndex == -1;
    }));
    // A drawing change drops the netlist; the next click builds it again.
    Session->DiscardNetlist();
    EXPECT_FALSE(Session->HasNetlist());
    // The first fuse is still selected from the start of the test, so this click is not stale.
    Session->OnHostClick(ClickKind::Symbol);
    EXPECT_TRUE(Session->HasNetlist());
}

TEST_F(TracerSessionTest, ThroughTerminalsJoinsBothSidesOfATerminal)
{
    // A fuse wired to each side of one terminal.
    const safe::IKvnSymbol a = Fuse(0, 50000, 50000);
    const safe::IKvnSymbol b = Fuse(0, 150000, 50000);
    const safe::IKvnSymbol x(safe::IKvnPage(Page(0)).PlaceSymbol(
        100000, 80000, 0, mrltest::SourceDir() + QStringLiteral("/data/Symbols/IEC_X.SYM")));
    // The type is set explicitly, so the test does not depend on what the symbol file makes of it.
    x.Set_SymbolType1(router::HostType::Terminal);
    x.Set_Name(QStringLiteral("-X1:1"));
    // Pins 0 and 1 each take a wire below, so a symbol with fewer would spoil the setup.
    ASSERT_GE(safe::IKvnConnections(x.Get_Connections()).Get_Count(), 2);
    const safe::IKvnLine wa = Wire(0, PinAt(a, 1), PinAt(x, 0));
    const safe::IKvnLine wb = Wire(0, PinAt(b, 1), PinAt(x, 1));
    Session->Options().SelectionMode = Integer(TSelectionMode::Nets);
    Select(&a);
    Session->OnHostClick(ClickKind::Symbol);
    // Without the option the net ends at the terminal: the wire on the clicked fuse's side lights
    // up, the one beyond it stays dark.
    EXPECT_TRUE(LineHighlighted(wa));
    EXPECT_FALSE(LineHighlighted(wb));

    // Turns on tracing through terminals alone. No click follows, so the second wire can light up
    // only because the change of option traces again.
    Session->SetMetapinOptions(true, false);
    EXPECT_GT(Session->IsMPCount(), 0);
    EXPECT_TRUE(LineHighlighted(wa));
    EXPECT_TRUE(LineHighlighted(wb)) << "the terminal's other side";
}

// The sample: a click on the contactor -K1 highlights its nets' lines on every page they reach.
struct TracerSampleTest : oldapptest::OldAppFixture {};

TEST_F(TracerSampleTest, AContactorsNetsAreHighlightedOnTheirPages)
{
    // Works on a copy in the test's own directory and leaves the sample itself unopened.
    const String file = Dir.File(QStringLiteral("MotorStarter.PRO"));
    ASSERT_TRUE(QFile::copy(mrltest::SourceDir() + "/data/Samples/MotorStarter.PRO", file));
    TDocWindow* window = Form->OpenFile(file, ls_Project, false, false, false);
    ASSERT_NE(window, nullptr);
    window->SetDrawingLoaded(true);
    const KvnPtr<IKvnApplication> application = AutomationApplication();
    const safe::IKvnDocument document(safe::IKvnApplication(application).Get_ActiveDocument());
    const safe::IKvnPages pages(safe::IKvnDrawing(document.Get_Drawing()).Get_Pages());
    KvnPtr<IKvnSymbol> k1;
    // Both loops also test k1, so the search ends at the first symbol of that name in page order.
    for (Integer p = 0; p < pages.Get_Count() && !k1; ++p) {
        const safe::IKvnSymbols symbols(safe::IKvnPage(pages.Get_Item(p)).Get_Symbols());
        for (Integer i = 0; i < symbols.Get_Count() && !k1; ++i) {
            const KvnPtr<IKvnSymbol> s = symbols.Get_Item(i);
            if (safe::IKvnSymbol(s).Get_Name() == QStringLiteral("-K1"))
                k1 = s;
        }
    }
    ASSERT_TRUE(k1);
    const auto found =
        kvn::oldapp::FindSymbol(window, -1, std::int32_t(safe::IKvnSymbol(k1).Get_Handle()));
    ASSERT_TRUE(found);
    window->SelectStatus()->CurSymbol = found.Symbol;

    // Declared after application and therefore destroyed before it, the same order the other
    // fixture keeps by hand.
    TTracerSession session(application.Get());
    session.Options().SelectionMode = Integer(TSelectionMode::Nets);
    ASSERT_EQ(session.OnHostClick(ClickKind::Symbol), TTracerSession::TClick::Traced);
    ASSERT_FALSE(session.Pairs().empty());
    // Each pair points into the netlist by NetIndex. The sum shows that the traced nets really
    // hold lines, since pairs alone could name empty nets.
    std::size_t lines = 0;
    for (const VirIdov::TLinklistIndexPair& pair : session.Pairs())
        lines += session.Netlist()[std::size_t(pair.NetIndex)].Handles.size();
    EXPECT_GT(lines, 0u);
    const TPageMap map = session.PageMap();
    // Has to stop the test on failure, because the loop uses the map's positions as page numbers.
    ASSERT_EQ(map.size(), std::size_t(pages.Get_Count()));
    Integer marked = 0;
    for (std::size_t p = 0; p < map.size(); ++p) {
        const Integer count = safe::IKvnPage3(pages.Get_Item(Integer(p)).Query<IKvnPage3>())
                                  .Get_HighlightedObjectsCount(1, 6);
        // Compares both ways: a page marked without highlights fails, and so does a highlighted
        // page that is not marked.
        EXPECT_EQ(map[p], count > 0) << p;
        marked += map[p] ? 1 : 0;
    }
    // The comparison above would also hold if no page were highlighted at all.
    EXPECT_GT(marked, 0);
}

} // namespace

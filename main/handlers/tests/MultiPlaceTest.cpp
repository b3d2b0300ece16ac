// Multi-place: copies of the attached symbol wherever a drawn polyline crosses the page's lines.

#include "SymbolToolTestWindow.h"

#include "links/SymbTextLink.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"

#include <map>
#include <stdexcept>

namespace {

using namespace handlertest;

// Horizontal wires at the given heights from x = 10 to 90 mm; a terminal T1 attached.
class MultiPlaceTest : public SymbolToolTest {
protected:
    // The fixture's own symbol is moved well away from the wires, which end at X 90000, so that no
    // polyline here meets it.
    MultiPlaceTest() { Symbol->SetPosition({150000, 150000, 0}); }
    void WiresAt(std::initializer_list<Integer> AYs)
    {
        for (Integer Y : AYs)
            undotest::AddWire(Page(), {{10000, Y, 0}, {90000, Y, 0}})->SetLay(1);
    }
    // AddTwoPin puts the new symbol on the page, but an attached symbol belongs to the window. It
    // has to leave the page's list before the unique_ptr takes it over, or it would have two
    // owners. The returned pointer is only a view of it.
    TGdrSymbol* Attach(TSymbolType AType = st_Terminal, const char* AName = "T1")
    {
        TGdrSymbol* Made = undotest::AddTwoPin(Page(), {0, 0, 0}, AType);
        Page().Symbols()->Delete(Page().Symbols()->IndexOf(Made));
        Made->SymbolTexts()->NameText()->SetTheText(QString::fromLatin1(AName));
        W->SetCurrentSymbol(std::unique_ptr<TGdrSymbol>(Made));
        Sym(cf_Get);
        return Made;
    }
    // The polyline through the points (a true flag: Ctrl held at that point), then its end.
    void Polyline(std::initializer_list<std::pair<T3DLongPoint, bool>> APoints)
    {
        // The modes are set directly, as the menu is not part of these tests. The keys are set
        // before each point because the handler reads them from the window, and they are released
        // before the closing call so that Ctrl cannot affect the end. That call needs no point of
        // its own.
        W->SetCommandMode(M_MultiPlaceStart);
        for (const auto& [P, Ctrl] : APoints) {
            W->SetMouseKeys(mbLeft, Ctrl ? Qt::ControlModifier : Qt::NoModifier);
            Sym(cf_Point, P);
        }
        W->SetMouseKeys(mbLeft, Qt::NoModifier);
        W->SetCommandMode(M_MultiplaceEnd);
        Sym(cf_Point);
    }
    // The placed symbols other than the fixture's, in page order.
    std::vector<TGdrSymbol*> Placed()
    {
        std::vector<TGdrSymbol*> R;
        for (int I = 0; I < Page().Symbols()->Count(); ++I)
            if (Page().Symbols()->Symbol(I) != Symbol)
                R.push_back(Page().Symbols()->Symbol(I));
        return R;
    }
    static String NameOf(const TGdrSymbol* S) { return S->SymbolTexts()->NameText()->TheText(); }
};

TEST_F(MultiPlaceTest, EachCrossingGetsACopyAsOneStepThatUndoes)
{
    WiresAt({20000, 40000, 60000});
    // The type is noted now, to be compared with whatever symbol is attached after the copies were
    // placed.
    const TSymbolType Type = Attach()->SymbolType1();
    const std::string Before = Print();
    Polyline({{{50000, 10000, 0}, false}, {{50000, 70000, 0}, false}});
    const auto Copies = Placed();
    ASSERT_EQ(Copies.size(), 3u);
    for (const TGdrSymbol* P : Copies)
        EXPECT_EQ(P->Position().X, 50000);
    // Three crossings, at Y 20000, 40000 and 60000, still make a single step.
    ASSERT_EQ(Steps(), 1);
    EXPECT_EQ(W->MainUndoList()->StepTitle(0), TMainUndoList::MakeTitle(2625, 0, String()));
    EXPECT_EQ(W->CommandMode(), M_Normal);
    EXPECT_EQ(W->MultiPlaceLine(), nullptr);
    ASSERT_NE(W->CurrentSymbol(), nullptr) << "the symbol stays attached";
    EXPECT_EQ(W->CurrentSymbol()->SymbolType1(), Type);
    ExpectRoundTrip(Before, "multi-place");
}

TEST_F(MultiPlaceTest, OnePointOrCtrlSegmentsPlaceNothing)
{
    WiresAt({20000, 40000});
    Attach();
    // A single point has no segment and so no crossing; the command ends without a step and the
    // symbol stays attached for the polyline below.
    Polyline({{{50000, 10000, 0}, false}});
    EXPECT_TRUE(Placed().empty());
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(W->CommandMode(), M_Normal);
    // Up across the first wire, then a Ctrl segment across the second: only the first counts.
    Polyline({{{50000, 10000, 0}, false}, {{50000, 30000, 0}, false}, {{50000, 50000, 0}, true}});
    const auto Copies = Placed();
    ASSERT_EQ(Copies.size(), 1u);
    EXPECT_EQ(Copies[0]->Position().Y, 20000);
}

TEST_F(MultiPlaceTest, NamesCountInTheDirectionTheLineWasDrawn)
{
    WiresAt({20000, 40000, 60000});
    for (bool Upwards : {true, false}) {
        Attach(st_Normal, "X1");
        W->SymbTextLink()->GetNameMode = gs_CountUp;
        // Each round has its own X, since the copies of the first round are still on the page
        // during the second.
        const Integer X = Upwards ? 30000 : 70000;
        if (Upwards)
            Polyline({{{X, 10000, 0}, false}, {{X, 70000, 0}, false}});
        else
            Polyline({{{X, 70000, 0}, false}, {{X, 10000, 0}, false}});
        // The names are looked up by height, so the test does not depend on the order in which the
        // page lists the copies. The size is checked first, because operator[] would add an empty
        // name for a missing height.
        std::map<Integer, String> NameAtY;
        for (const TGdrSymbol* P : Placed())
            if (P->Position().X == X)
                NameAtY[P->Position().Y] = NameOf(P);
        ASSERT_EQ(NameAtY.size(), 3u);
        // Drawn upwards, the wire at 20000 is met first and gets the plain X1; drawn downwards,
        // the one at 60000 does.
        EXPECT_EQ(NameAtY[Upwards ? 20000 : 60000], QStringLiteral("X1")) << Upwards;
        EXPECT_NE(NameAtY[Upwards ? 60000 : 20000], QStringLiteral("X1")) << Upwards;
        W->ClearCommandStatus(dm_Off);
    }
}

TEST_F(MultiPlaceTest, TerminalsOfOneNameCloseTogetherShowOneName)
{
    struct TCase {
        Integer Gap;
        int VisibleNames;
    };
    // Wires 5 mm apart leave one name visible, wires 10 mm apart leave both. The exact limit
    // between the two is not fixed by this test.
    for (const TCase& C : {TCase{5000, 1}, TCase{10000, 2}}) {
        W = std::make_unique<TDocWindow>();
        W->resize(800, 600);
        W->ChangeCommand(c_Symbol, true);
        // The fixture's symbol went with the old window. Without the reset, Placed would compare
        // against a dangling pointer.
        Symbol = nullptr;
        WiresAt({50000, 50000 + C.Gap});
        Attach();
        Polyline({{{40000, 30000, 0}, false}, {{40000, 90000, 0}, false}});
        const auto Copies = Placed();
        ASSERT_EQ(Copies.size(), 2u) << C.Gap;
        int Visible = 0;
        for (const TGdrSymbol* P : Copies)
            Visible += P->SymbolTexts()->NameText()->Visible() ? 1 : 0;
        EXPECT_EQ(Visible, C.VisibleNames) << C.Gap;
        EXPECT_NE(Copies[0]->MainGroupIndex(), 0) << "terminals get group indexes";
    }
}

TEST_F(MultiPlaceTest, ACancelledFirstDialogPlacesNothing)
{
    Settings->SetAskForSymbolName(true);
    int Dialogs = 0;
    TSymbolToolServices S;
    S.ShowDataDialog = [&](TDocWindow&, TSymbolDataRequest&) {
        ++Dialogs;
        // False stands for a cancelled dialog. Two wires are crossed but only one dialog may
        // appear: the first refusal ends the whole run, not just its own copy.
        return false;
    };
    SetSymbolToolServices(S);
    WiresAt({20000, 40000});
    Attach();
    const std::string Before = Print();
    Polyline({{{50000, 10000, 0}, false}, {{50000, 50000, 0}, false}});
    EXPECT_EQ(Dialogs, 1);
    EXPECT_EQ(Print(), Before);
    EXPECT_EQ(Steps(), 0);
}

// The speed bar fails after the first copy went down: the command takes it back.
TEST_F(MultiPlaceTest, AFailurePartWayLeavesNothingBehind)
{
    class TFailingHost : public THost {
    public:
        void SymbolSpeedBarHook(TDocWindow&) override
        {
            if (++Calls == FailAt)
                throw std::runtime_error("speed bar failed");
        }
        int Calls = 0;
        // High enough that attaching the symbol does not fail; the test lowers it once everything
        // is set up.
        int FailAt = 1000;
    };
    TFailingHost Failing;
    SetDocWindowHost(&Failing);
    WiresAt({20000, 40000, 60000});
    Attach();
    const std::string Before = Print();
    // Attaching may already have called the hook, so the count starts again here and FailAt refers
    // to the polyline alone.
    Failing.Calls = 0;
    Failing.FailAt = 2; // the data step of the second crossing
    Asked.clear();
    Polyline({{{50000, 10000, 0}, false}, {{50000, 70000, 0}, false}});
    // The exception does not leave the command: its text is shown as a message, and the page, the
    // steps and the polyline are as they were before.
    EXPECT_TRUE(Asked.contains(QStringLiteral("speed bar failed")));
    EXPECT_EQ(Print(), Before);
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(W->MultiPlaceLine(), nullptr);
    // Failing is a local object, so the window goes first, while its host still exists, and only
    // then is the fixture's host put back.
    W.reset();
    SetDocWindowHost(&Host);
}

TEST_F(MultiPlaceTest, ADoubleClickOrEnterEndsTheLineAndEscDropsIt)
{
    WiresAt({20000, 40000});
    Attach();
    W->SetCommandMode(M_MultiPlaceStart);
    Sym(cf_Point, {50000, 10000, 0});
    Sym(cf_Point, {50000, 50000, 0});
    // The double click falls on the last point and must not add a third copy.
    Sym(cf_DblClk, {50000, 50000, 0});
    EXPECT_EQ(Placed().size(), 2u);
    EXPECT_EQ(W->CommandMode(), M_Normal);
    // Enter ends it as well.
    W->SetCommandMode(M_MultiPlaceStart);
    Sym(cf_Point, {55000, 10000, 0});
    Sym(cf_Point, {55000, 30000, 0});
    W->FormKeyPress(13, Qt::NoModifier);
    // The second line stops at Y 30000 and so crosses just the wire at 20000, which brings the two
    // copies to three.
    EXPECT_EQ(Placed().size(), 3u);
    EXPECT_EQ(W->CommandMode(), M_Normal);
    W->SetCommandMode(M_MultiPlaceStart);
    Sym(cf_Point, {60000, 10000, 0});
    Sym(cf_Point, {60000, 50000, 0});
    // This line crosses both wires, so ending it instead of dropping it would leave five copies.
    W->ESCPressed();
    EXPECT_EQ(W->MultiPlaceLine(), nullptr);
    EXPECT_EQ(W->CommandMode(), M_Normal);
    EXPECT_EQ(Placed().size(), 3u);
}

} // namespace

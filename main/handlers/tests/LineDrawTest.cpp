// Drawing lines with the line tool: starting, adding points, joining and ending.

#include "LineToolTestWindow.h"

#include "document/Drawing.h"
#include "editing/WindowUndo.h"
#include "foundation/GlobalSettings.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "model/ApplicationData.h"
#include "model/DefTextData.h"
#include "model/GdrText.h"
#include "model/Joins.h"
#include "model/SymbolTexts.h"
#include "symbols/DefaultPinTexts.h"

#include <QCoreApplication>

#include <cmath>

namespace {

using namespace handlertest;

using LineDrawTest = LineToolTest;

TEST_F(LineDrawTest, AWireFromPinToPinJoinsBothEndsAndUndoesWhole)
{
    const std::string Before = Print();
    Draw();
    ASSERT_NE(W->LastLine(), nullptr);
    EXPECT_EQ(W->LastLine()->Count(), 0);
    Line(cf_Point, {22000, 20000, 0});
    Line(cf_Point, {22000, 40000, 0});
    Line(cf_Point, {78000, 41000, 0}); // straightened to the horizontal
    Line(cf_Point, {78000, 20000, 0});
    ASSERT_EQ(LineCount(), 1);
    TGdrLine* L = PageLine(0);
    EXPECT_TRUE(L->Electrical());
    ASSERT_EQ(L->Count(), 4);
    EXPECT_EQ(L->Point(2)->Position(), (T3DLongPoint{78000, 40000, 0}));
    EXPECT_EQ(L->FirstPoint()->Position(), Pin(Left, 1)->Position());
    EXPECT_EQ(L->LastPoint()->Position(), Pin(Right, 0)->Position());
    EXPECT_NE(L->FirstPoint()->JointTo(), nullptr);
    EXPECT_NE(L->LastPoint()->JointTo(), nullptr);
    EXPECT_TRUE(SignalAsks.empty()) << "a wire that ends on a pin asks for no signal";
    ASSERT_NE(W->LastLine(), nullptr) << "the next line follows";
    EXPECT_EQ(W->LastLine()->Count(), 0);
    const int Steps = this->Steps();
    ExpectRoundTrip(Before, "wire", Steps);
}

} // namespace

namespace {

using namespace handlertest;

TEST_F(LineToolTest, OpenEndsAskForASignalAndJoinedEndsDoNot)
{
    Draw();
    Line(cf_Point, {40000, 50000, 0});
    EXPECT_EQ(SignalAsks.size(), 1u) << "a wire starting in free space asks first";
    Line(cf_Point, {60000, 50000, 0});
    Line(cf_Point, {60000, 50000, 0}); // the last point again ends the line
    ASSERT_EQ(LineCount(), 1);
    EXPECT_EQ(PageLine(0)->Count(), 2);
    EXPECT_EQ(SignalAsks.size(), 2u) << "the open end asks too";
    EXPECT_EQ(SignalAsks, (std::vector<bool>{false, false})) << "both in signal mode";

    // Cancel at the start adds nothing.
    SignalAnswer = 0;
    Line(cf_Point, {40000, 70000, 0});
    EXPECT_EQ(W->LastLine()->Count(), 0);
}

// A wire whose end asked for a signal starts a chain: each wire after it takes the next signal
// name by the name mode; a wire joined at both ends before the chain changes nothing.
TEST_F(LineToolTest, TheSignalNameCountsOnAfterEachWireFromASignal)
{
    for (const TGetNameMode Mode : {gs_CountUp, gs_Same}) {
        W->SignalData().SignalName = QStringLiteral("L1");
        W->SignalData().GetNameMode = Mode;
        Draw();
        Line(cf_Point, Pin(Left, 1)->Position());
        Line(cf_Point, Pin(Right, 0)->Position());
        EXPECT_EQ(W->SignalData().SignalName, QStringLiteral("L1")) << Mode;
        std::vector<String> Names;
        for (const Integer Y : {50000, 70000}) {
            Line(cf_Point, {40000, Y, 0});
            Line(cf_Point, {60000, Y, 0});
            Line(cf_Point, {60000, Y, 0});
            Names.push_back(W->SignalData().SignalName);
        }
        const std::vector<String> Wanted =
            Mode == gs_Same ? std::vector<String>{"L1", "L1"} : std::vector<String>{"L2", "L3"};
        EXPECT_EQ(Names, Wanted) << Mode;
    }
}

// The Signal dialog at the open end of a wire from a pin shows what the pin gives the signal: a
// PLC pin its function, any other pin (or one set so in the project) its component and pin name.
TEST_F(LineToolTest, TheOpenEndOfAWireFromAPinOffersThePinsFunctionOrName)
{
    String Offered;
    TLineToolServices S;
    S.SignalDialog = [&Offered](TDocWindow&, bool, bool, TWindowSignalData& ASignal) {
        Offered = ASignal.ConnFunction;
        return 2;
    };
    SetLineToolServices(S);
    struct TCase {
        TSymbolType Type;
        const char* Function;
        bool ByPinSetting;
        bool WantFunction;
    };
    const TCase Cases[] = {
        {st_Normal, "F1", false, false},
        {st_Plc, "I0.1", false, true},
        {st_Plc, " ", false, false},
        {st_Plc, "I0.1", true, false},
    };
    Integer X = 20000;
    for (const TCase& C : Cases) {
        TConnection* From = Pin(AddOn({X, 60000, 0}, C.Type), 1);
        X += 10000;
        AddDefaultPinTexts(*From, W->Drawing()->DefTexts());
        From->PinTexts()->SetPinFunction(QString::fromLatin1(C.Function));
        W->Drawing()->ApplicationData()->WriteInteger(QStringLiteral("[SpecialSection]"),
                                                      QStringLiteral("SignalNameSetting"),
                                                      C.ByPinSetting ? 1 : 0);
        Offered.clear();
        Draw();
        Line(cf_Point, From->Position());
        Line(cf_Point, {From->Position().X, 80000, 0});
        Line(cf_Point, {From->Position().X, 80000, 0});
        EXPECT_EQ(Offered,
                  C.WantFunction ? QString::fromLatin1(C.Function) : From->CompAndPinName())
            << C.Function << " " << C.ByPinSetting;
    }
}

TEST_F(LineToolTest, ClicksThatAddNothing)
{
    Draw();
    Line(cf_Point, {22000, 20000, 0});
    ASSERT_EQ(W->LastLine()->Count(), 1);
    const int Steps = this->Steps();
    // Left Alt held: no point.
    W->SetMouseKeys(mbLeft, Qt::AltModifier);
    Line(cf_Point, {22000, 40000, 0});
    EXPECT_EQ(W->LastLine()->Count(), 1);
    W->SetMouseKeys(mbLeft, Qt::NoModifier);
    // A function outside the table: only the last function changes.
    Line(cf_Rotate, {22000, 60000, 0});
    EXPECT_EQ(W->LastCommFunc(), cf_Rotate);
    EXPECT_EQ(W->LastLine()->Count(), 1);
    EXPECT_EQ(this->Steps(), Steps);
}

TEST_F(LineToolTest, ALineGivenUpLeavesNoStepsOfItsPointsBehind)
{
    Draw();
    Line(cf_Point, {30000, 50000, 0});
    Line(cf_Point, {30000, 60000, 0});
    Line(cf_Point, {40000, 60000, 0});
    ASSERT_EQ(Steps(), 2);
    const std::string Before = Print();
    Line(cf_Draw); // a fresh line: the one in progress goes
    EXPECT_EQ(Steps(), 0);
    WindowUndo(*W, 1);
    EXPECT_EQ(Print(), Before);
}

TEST_F(LineToolTest, AStraightContinuationMovesTheLastPoint)
{
    Draw();
    Line(cf_Point, {30000, 50000, 0});
    Line(cf_Point, {40000, 50000, 0});
    Line(cf_Point, {50000, 50000, 0});
    ASSERT_EQ(W->LastLine()->Count(), 2);
    EXPECT_EQ(W->LastLine()->LastPoint()->Position(), (T3DLongPoint{50000, 50000, 0}));
    // Undo while drawing puts the point back, and the rubber band starts from it again.
    WindowUndo(*W, 1);
    Line(cf_Undo);
    ASSERT_NE(W->LastLine(), nullptr);
    EXPECT_EQ(W->LastLine()->LastPoint()->Position(), (T3DLongPoint{40000, 50000, 0}));
    EXPECT_TRUE(W->RubberBand());
    // Clicking where the undone point was adds it again rather than ending the line.
    Line(cf_Point, {50000, 50000, 0});
    ASSERT_NE(W->LastLine(), nullptr);
    EXPECT_EQ(W->LastLine()->Count(), 2);
    EXPECT_EQ(LineCount(), 0);
}

TEST_F(LineToolTest, RectanglesCloseAndFramesAreNeverElectrical)
{
    W->SetLineMode(lm_Rect);
    Draw();
    EXPECT_EQ(W->Hint(), GetLanguageText(14));
    Line(cf_Point, {30000, 50000, 0});
    EXPECT_EQ(W->Hint(), GetLanguageText(15));
    Line(cf_Point, {60000, 70000, 0});
    ASSERT_EQ(LineCount(), 1);
    TGdrLine* R = PageLine(0);
    EXPECT_EQ(R->Count(), 5);
    EXPECT_EQ(R->FirstPoint()->Position(), R->LastPoint()->Position());
    EXPECT_TRUE(SignalAsks.empty()) << "rectangle mode never asks for a signal";

    W->SetLineMode(lm_Straight);
    Draw();
    EXPECT_EQ(W->Hint(), GetLanguageText(428));
    Line(cf_RefFrame);
    ASSERT_NE(W->LastLine(), nullptr);
    EXPECT_EQ(W->LastLine()->LineObjectType(), ot_RefFrame);
    EXPECT_FALSE(W->LastLine()->Electrical());
}

// A cloud asks for its text: the function text of the cloud, at its centre raised by half its
// "^" line breaks, in the drawing's cloud look divided by the page scale; cancelled, no text.
TEST_F(LineToolTest, ACloudTakesItsTextAtItsCentreAndCancelledNone)
{
    const auto Cloud = [&](const char* AText) -> TGdrLine* {
        const int Before = LineCount();
        W->InsertCloudClick(nullptr);
        if (AText)
            Typed.push_back(QString::fromUtf8(AText));
        Line(cf_Point, {30000, 50000, 0});
        Line(cf_Point, {70000, 70000, 0});
        EXPECT_EQ(LineCount(), Before + 1) << AText;
        return LineCount() == Before + 1 ? PageLine(Before) : nullptr;
    };
    const auto TextOf = [](TGdrLine* L) {
        return L && L->PartLine() ? L->LineTexts()->GetSymbText(tt_SymbolFunction) : nullptr;
    };
    TGdrLine* Plain = Cloud(nullptr);
    ASSERT_NE(Plain, nullptr);
    EXPECT_TRUE(Plain->ArcLine());
    EXPECT_FALSE(Plain->PartLine()) << "cancelled: no text";
    EXPECT_EQ(Captions.back(), GetLanguageTextNoHotkey(19));

    TGdrLine* One = Cloud("Rev A");
    TGdrText* T1 = TextOf(One);
    ASSERT_NE(T1, nullptr);
    EXPECT_EQ(T1->TheText(), QStringLiteral("Rev A"));
    EXPECT_TRUE(T1->Visible());
    EXPECT_TRUE(T1->ForceVisible());
    EXPECT_EQ(T1->Lay(), One->Lay()) << "drawn with its cloud";
    const T3DLongPoint Centre = T1->Position();
    const Integer H = T1->Height();

    // Two breaks raise it by one and a half heights; three by the same.
    for (const char* Text : {"Rev ^B^C", "R^E^V^D"}) {
        TGdrText* T = TextOf(Cloud(Text));
        ASSERT_NE(T, nullptr) << Text;
        EXPECT_EQ(T->Position(), (T3DLongPoint{Centre.X, Centre.Y + (H + H / 2) * 100, Centre.Z}))
            << Text;
    }
    // At 1:2 the text is half as high, once: with the default look and with the cloud look set.
    Page().SetScale(2);
    TGdrText* Half = TextOf(Cloud("Rev E"));
    ASSERT_NE(Half, nullptr);
    EXPECT_EQ(Half->Height(), H / 2);
    TGdrText Look(QString(), 0, 40, 0, to_LB, 0, {});
    Look.SetWidth(30);
    ASSERT_TRUE(SaveCloudText(*Defs(), &Look));
    TGdrText* Set = TextOf(Cloud("Rev F"));
    ASSERT_NE(Set, nullptr);
    EXPECT_EQ(Set->Height(), 20);
    EXPECT_EQ(Set->StoredWidth(), 15);

    // The next cloud is ready at once: two clicks place it.
    ASSERT_NE(W->LastLine(), nullptr);
    EXPECT_TRUE(W->DrawActive());
    const int Before = LineCount();
    Line(cf_Point, {30000, 50000, 0});
    Line(cf_Point, {70000, 70000, 0});
    ASSERT_EQ(LineCount(), Before + 1);
    EXPECT_TRUE(PageLine(Before)->ArcLine());
}

TEST_F(LineToolTest, AWireMergedWithAnotherIsOneStepThatUndoesWhole)
{
    TGdrLine* Old = Wire({{30000, 60000, 0}, {40000, 60000, 0}});
    Old->SetPenWidth(Host.PenWidth);
    Old->SetPenIndex(TColor(Host.PenColor));
    const std::string Before = Print();
    const int StepsBefore = Steps();
    Draw();
    Line(cf_Point, {40000, 60000, 0});
    Line(cf_Point, {40000, 80000, 0});
    Line(cf_Point, {60000, 80000, 0});
    Line(cf_End);
    ASSERT_EQ(LineCount(), 1) << "the new wire continues the old one";
    EXPECT_EQ(PageLine(0)->Count(), 4);
    EXPECT_EQ(Steps(), StepsBefore + 1);
    ExpectRoundTrip(Before, "merged wire");
}

TEST_F(LineToolTest, ACustomPatternStartsWithItsDistance)
{
    Host.PenStyle = Integer(ls_custom_pattern);
    Draw();
    ASSERT_NE(W->LastLine(), nullptr);
    EXPECT_EQ(W->LastLine()->Distance(), 2000);
}

TEST_F(LineToolTest, AClickWithoutALineSelectsTheWireAndASecondOneItsSegment)
{
    TGdrLine* L =
        Wire({{30000, 50000, 0}, {50000, 50000, 0}, {50000, 70000, 0}, {70000, 70000, 0}});
    Line(cf_Point, {40000, 50000, 0});
    Line(cf_Click, {40000, 50000, 0});
    EXPECT_EQ(Sel().CurLine, L);
    EXPECT_TRUE(Sel().AllSegments);
    EXPECT_TRUE(Sel().LineHighLighted());
    EXPECT_TRUE(W->EditMenuStatus() & 0x400) << "trim offered";
    Line(cf_Point, {50000, 60000, 0});
    Line(cf_Click, {50000, 60000, 0});
    EXPECT_EQ(Sel().CurLine, L);
    EXPECT_FALSE(Sel().AllSegments) << "the second click takes the segment only";
}

// A wire on another layer is found only with left Alt, which offers its layer; Yes makes it the
// active one as the layer dialog does, the old layer staying visible.
TEST_F(LineToolTest, AnAltClickOnAWireOfAnotherLayerOffersItsLayer)
{
    TGdrLine* L = Wire({{30000, 50000, 0}, {50000, 50000, 0}});
    L->SetLay(4);
    for (const int Answer : {2, 1}) {
        TLayControl& Lays = W->DrawControl()->LayControl;
        Lays.ActiveLay = 1;
        Lays.LaysModes[1] = 1;
        Lays.LaysModes[4] = 2;
        Asked.clear();
        Answers = {Answer};
        W->SetMouseKeys(mbLeft, Qt::AltModifier);
        Line(cf_Point, {40000, 50000, 0});
        W->SetMouseKeys(mbLeft, Qt::NoModifier);
        EXPECT_EQ(Asked, QStringList{QStringLiteral("Make layer 4 the active layer?")});
        EXPECT_EQ(Sel().CurLine, nullptr);
        const bool Yes = Answer == 1;
        EXPECT_EQ(int(Lays.ActiveLay), Yes ? 4 : 1) << Answer;
        EXPECT_EQ(int(Lays.LaysModes[1]), Yes ? 2 : 1) << Answer;
        EXPECT_EQ(int(Lays.LaysModes[4]), Yes ? 1 : 2) << Answer;
        EXPECT_EQ(Host.StatusLayer, int(Lays.ActiveLay)) << Answer;
    }
    Line(cf_Point, {40000, 50000, 0});
    Line(cf_Click, {40000, 50000, 0});
    EXPECT_EQ(Sel().CurLine, L) << "a plain click on the active layer selects it";
}

} // namespace

namespace {

using namespace handlertest;

// The Signal dialog runs an event loop inside the click, and input that reaches the window once
// the dialog is gone but before the click has ended waits or is dropped: an Esc there used to
// end the line under the running click (a freed line), a press to start a second click inside
// it.
TEST_F(LineToolTest, InputWhileTheSignalDialogAsksDoesNotReenterTheClick)
{
    TLineToolServices S;
    S.SignalDialog = [this](TDocWindow& AWindow, bool AJoin, bool, TWindowSignalData&) {
        SignalAsks.push_back(AJoin);
        if (SignalAsks.size() == 1) {
            AWindow.FormMouseDown(mbLeft, Qt::NoModifier, 10, 10);
            AWindow.FormMouseUp(mbLeft, Qt::NoModifier, 10, 10);
            AWindow.EscapeKey();
        }
        return 2;
    };
    SetLineToolServices(S);
    Draw();
    Click({40000, 50000, 0});
    EXPECT_EQ(SignalAsks.size(), 1u) << "the press inside the dialog started no click";
    ASSERT_NE(W->LastLine(), nullptr);
    EXPECT_EQ(W->LastLine()->Count(), 1) << "the click ended with its point";
    // The Esc comes once the click is over: the one-point line goes, a fresh one follows.
    QCoreApplication::sendPostedEvents(W.get());
    ASSERT_NE(W->LastLine(), nullptr);
    EXPECT_EQ(W->LastLine()->Count(), 0);
    EXPECT_EQ(LineCount(), 0);
    EXPECT_EQ(Steps(), 0);
}

} // namespace

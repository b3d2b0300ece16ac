// The net commands of the line and pin tools on one small page: two symbols joined by a wire,
// and a wire joined to nothing.

#include "LineToolTestWindow.h"

#include "connectivity/NetBuilder.h"
#include "connectivity/NetgenList.h"
#include "handlers/ConnectionHandler.h"
#include "handlers/HandlerServices.h"
#include "model/DrawControl.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"

#include <QCoreApplication>
#include <QImage>
#include <QResizeEvent>

namespace {

using namespace handlertest;

class LineNetsTest : public LineToolTest {
protected:
    LineNetsTest()
    {
        Netgen::SetNetHintProc([this](const String& AText, int) { Hints << AText; });
        // A wire from the right pin of one symbol to the left pin of another.
        Left = undotest::AddTwoPin(Page(), {60000, 60000, 0});
        Right = undotest::AddTwoPin(Page(), {100000, 60000, 0});
        Joined = Wire({{62000, 60000, 0}, {98000, 60000, 0}});
        undotest::JoinAll(Page(), {Joined->FirstPoint(), Left->Connections()->GetItem(1)});
        undotest::JoinAll(Page(), {Joined->LastPoint(), Right->Connections()->GetItem(0)});
        Loose = Wire({{60000, 120000, 0}, {100000, 120000, 0}});
        TSymbolToolServices Symbols = SymbolToolServices();
        Symbols.ObjectViewer = [this](TDocWindow&, int AView) { Views.push_back(AView); };
        SetSymbolToolServices(std::move(Symbols));
    }

public:
    // The pin tool on the joined pin of the left symbol.
    void OnPin(TCommFunc AFunc)
    {
        W->ClearSelectStatus(true);
        Sel().CurConnection = JoinedPin();
        Sel().ConnSymbol = Left;
        Sel().SelectPage = &Page();
        HandleConnectionCommand(*W, T3DLongPoint{}, AFunc, mbLeft);
    }
    // The line tool on the joined wire.
    void OnWire(TCommFunc AFunc)
    {
        Choose(Joined);
        Line(AFunc);
    }

protected:
    ~LineNetsTest() override
    {
        Netgen::SetNetHintProc({});
        TLineToolServices S = LineToolServices();
        S.CheckNetAtPoint = nullptr;
        S.NetMarkLimits = nullptr;
        SetLineToolServices(std::move(S));
        TSymbolToolServices Symbols = SymbolToolServices();
        Symbols.ObjectViewer = nullptr;
        SetSymbolToolServices(std::move(Symbols));
    }
    TConnection* JoinedPin() const { return Left->Connections()->GetItem(1); }
    // The joined pins labelled with their net, as a net list leaves them: a pin's net is the
    // pins that share its label.
    void LabelNet()
    {
        for (TConnection* C : {JoinedPin(), Right->Connections()->GetItem(0)})
            C->PinTexts()->SetPinLabel(QStringLiteral("N1"));
    }
    // The window sized and painted as on screen, the page in view.
    void Paint()
    {
        W->CurPage()->SetSize(QStringLiteral("A3|420000,297000,-20000,-10000,-10000,-10000"));
        W->SetDrawingLoaded(true);
        const QSize Old = W->size();
        QResizeEvent E(QSize(800, 500), Old);
        QCoreApplication::sendEvent(W.get(), &E);
        W->RepaintFormAndCursor();
        QCoreApplication::sendPostedEvents(W.get(), DocWindowEventType(wm_RepaintAfterResize));
    }
    void Reset()
    {
        W->FreeRubberband();
        W->SetRubberBand(false);
        Hints.clear();
        Views.clear();
    }
    TGdrSymbol* Left = nullptr;
    TGdrSymbol* Right = nullptr;
    TGdrLine* Joined = nullptr;
    TGdrLine* Loose = nullptr;
    QStringList Hints;
    std::vector<int> Views;
};

using TOn = void (LineNetsTest::*)(TCommFunc);
struct TTool {
    const char* Name;
    TOn On;
};
const TTool Tools[] = {{"wire", &LineNetsTest::OnWire}, {"pin", &LineNetsTest::OnPin}};

TEST_F(LineNetsTest, AWireJoinedToNothingHasNoNet)
{
    int Checks = 0;
    TLineToolServices S = LineToolServices();
    S.CheckNetAtPoint = [&](TDocWindow&, TGdrSymbol*, TJoinPoint*, int&) {
        ++Checks;
        return std::unique_ptr<TNet>();
    };
    SetLineToolServices(std::move(S));
    for (const TCommFunc F : {cf_ShowNet, cf_MarkNet, cf_HiLiNet, cf_CheckNet}) {
        Choose(Loose);
        Line(F);
        EXPECT_FALSE(W->RubberBand()) << int(F);
    }
    EXPECT_EQ(Checks, 0);
    EXPECT_TRUE(Hints.isEmpty());
    Choose(Loose);
    Line(cf_ListNet);
    EXPECT_EQ(Hints, QStringList{GetLanguageText(1508)});
}

TEST_F(LineNetsTest, CheckingStartsAtTheJoinedPointOrThePinAndShowsItsHint)
{
    TJoinPoint* CheckedAt = nullptr;
    TGdrSymbol* CheckedSymbol = nullptr;
    TLineToolServices S = LineToolServices();
    S.CheckNetAtPoint = [&](TDocWindow&, TGdrSymbol* ASymbol, TJoinPoint* AAt, int& AResult) {
        CheckedSymbol = ASymbol;
        CheckedAt = AAt;
        AResult = 0;
        return std::unique_ptr<TNet>();
    };
    SetLineToolServices(std::move(S));
    // The selected point is the wire's last: its own join group.
    Choose(Joined, 1);
    Line(cf_CheckNet);
    EXPECT_EQ(CheckedAt, Joined->LastPoint());
    EXPECT_EQ(CheckedSymbol, nullptr);
    EXPECT_EQ(Hints, QStringList{GetLanguageText(1511)});

    Reset();
    OnPin(cf_CheckNet);
    EXPECT_EQ(CheckedAt, JoinedPin());
    EXPECT_EQ(CheckedSymbol, Left);
    EXPECT_EQ(Hints, QStringList{GetLanguageText(1511)});
    EXPECT_EQ(Sel().CurConnection, nullptr);
}

// The net of a pin is the one its label names: without a net list there is none to mark.
TEST_F(LineNetsTest, MarkingShowsTheLabelledNetWithinTheLimits)
{
    for (const TTool& T : Tools) {
        Reset();
        (this->*T.On)(cf_MarkNet);
        EXPECT_FALSE(W->RubberBand()) << T.Name;
        EXPECT_EQ(Hints, QStringList{GetLanguageText(1508)}) << T.Name;
    }
    LabelNet();
    std::pair<int, int> Limits{0, 100};
    TLineToolServices S = LineToolServices();
    S.NetMarkLimits = [&](TDocWindow&) { return Limits; };
    SetLineToolServices(std::move(S));
    for (const TTool& T : Tools) {
        Reset();
        (this->*T.On)(cf_MarkNet);
        EXPECT_TRUE(W->RubberBand()) << T.Name;
        EXPECT_TRUE(Hints.isEmpty()) << T.Name;
        EXPECT_EQ(Sel().CurConnection, nullptr) << T.Name;
        EXPECT_EQ(Sel().CurLine, nullptr) << T.Name;
    }
    // Two members: a lower limit of three or an upper one of one marks nothing.
    for (const std::pair<int, int>& Outside : {std::pair{3, 100}, std::pair{0, 1}})
        for (const TTool& T : Tools) {
            Reset();
            Limits = Outside;
            (this->*T.On)(cf_MarkNet);
            EXPECT_FALSE(W->RubberBand()) << T.Name << " " << Outside.first;
        }
}

TEST_F(LineNetsTest, HighlightingPaintsTheWiresOfTheNetOnly)
{
    Paint();
    const TPoint OnNet = W->DrawControl()->ScrXY(T3DLongPoint{80000, 60000, 0});
    const TPoint OffNet = W->DrawControl()->ScrXY(T3DLongPoint{80000, 120000, 0});
    for (const TTool& T : Tools) {
        W->RepaintFormAndCursor();
        const QImage Before = W->BackBuffer().Image().copy();
        ASSERT_TRUE(Before.rect().contains(OnNet.X, OnNet.Y));
        ASSERT_TRUE(Before.rect().contains(OffNet.X, OffNet.Y));
        (this->*T.On)(cf_HiLiNet);
        const QImage& After = W->BackBuffer().Image();
        EXPECT_NE(After.pixel(OnNet.X, OnNet.Y), Before.pixel(OnNet.X, OnNet.Y)) << T.Name;
        EXPECT_EQ(After.pixel(OffNet.X, OffNet.Y), Before.pixel(OffNet.X, OffNet.Y)) << T.Name;
        EXPECT_FALSE(Joined->AllPointsSelected()) << T.Name;
    }
}

TEST_F(LineNetsTest, PinListsItsNetOnlyWithALabel)
{
    OnPin(cf_ShowNet);
    OnPin(cf_ListNet);
    EXPECT_EQ(Views, std::vector<int>{0});
    EXPECT_EQ(Hints, QStringList{GetLanguageText(1508)});
    LabelNet();
    Reset();
    OnPin(cf_ListNet);
    EXPECT_EQ(Views, std::vector<int>{1});
    EXPECT_TRUE(Hints.isEmpty());
}

// On a ground-plane page a pin marks the net that its symbol's namesake has on the schematic.
TEST_F(LineNetsTest, PinOnAGroundPlaneMarksTheSchematicNet)
{
    Left->SymbolTexts()->SetName(QStringLiteral("K1"));
    Right->SymbolTexts()->SetName(QStringLiteral("K2"));
    auto* Layout = new TDocPage(QStringLiteral("2"), QStringLiteral("A3"), pt_GroundPlane, 1.0, 0,
                                2500, 0, 0, nullptr);
    W->Drawing()->AddPage(Layout);
    TGdrSymbol* Parts[2];
    int K = 0;
    for (const char* Name : {"K1", "K2"}) {
        Parts[K] = undotest::AddTwoPin(*Layout, {60000 + 40000 * K, 200000, 0});
        Parts[K]->SymbolTexts()->SetName(QString::fromLatin1(Name));
        ++K;
    }
    W->ChangePage(2, false, false);
    ASSERT_EQ(W->CurPage(), Layout);
    W->ClearSelectStatus(true);
    Sel().CurConnection = Parts[0]->Connections()->GetItem(1);
    Sel().ConnSymbol = Parts[0];
    Sel().SelectPage = Layout;
    HandleConnectionCommand(*W, T3DLongPoint{}, cf_MarkNet, mbLeft);
    EXPECT_TRUE(W->RubberBand());
    EXPECT_TRUE(Hints.isEmpty());
}

} // namespace

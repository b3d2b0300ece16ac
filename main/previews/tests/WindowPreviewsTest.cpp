// The figure and router of a real document window, reached through its preview services: shown
// in its back buffer, erased again, and the proposals placed as wires with undo.

#include "PreviewTestPages.h"
#include "previews/tests/PreviewPoints.h"

#include "commandcontrol/DocumentWindow.h"
#include "docwindow/DocWindow.h"
#include "editing/WindowUndo.h"
#include "main/docwindow/tests/DocWindowTestHost.h"
#include "main/model/tests/ModelTestSettings.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "platform/graphics/Canvas.h"
#include "previews/RegisterPreviews.h"
#include "selection/ConnectionRouter.h"
#include "selection/SelectStatus.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"

#include <QAction>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QResizeEvent>

#include <gtest/gtest.h>

namespace {

class WindowPreviews : public ::testing::Test {
protected:
    WindowPreviews()
    {
        modeltest::StrokeFont();
        W.CurPage()->SetSize(QStringLiteral("A3|420000,297000,-20000,-10000,-10000,-10000"));
        W.SetDrawingLoaded(true);
        const QSize Old = W.size();
        W.resize(800, 600);
        QResizeEvent E(QSize(800, 600), Old);
        QCoreApplication::sendEvent(&W, &E);
        // The view is set by the paint that the resize posts.
        W.RepaintFormAndCursor();
        QCoreApplication::sendPostedEvents(&W, DocWindowEventType(wm_RepaintAfterResize));
        Page = W.CurPage();
        Page->SetJoins(Page->Joins() ? Page->Joins() : new TJoins);
        W.DrawControl()->LayControl.ActiveLay = 0;
    }
    QImage Buffer() { return W.BackBuffer().Image().copy(); }
    // The page painted into the back buffer, which the previews then draw over.
    void Paint() { W.FullScreenRedraw(); }
    // The pointer moved onto a page point, the cursor layer drawn there.
    void PointerAt(const T3DLongPoint& APoint)
    {
        const TPoint S = W.DrawControl()->ScrXY(APoint.X, APoint.Y, 0);
        QMouseEvent E(QEvent::MouseMove, QPointF(S.X, S.Y), W.mapToGlobal(QPointF(S.X, S.Y)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&W, &E);
        W.HandleCrossHair(ch_On);
    }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TDocWindow W;
    TDocPage* Page = nullptr;
};

TEST_F(WindowPreviews, TheRoutersProposalsBecomeWiresInOneUndoStep)
{
    TGdrLine* Bus = undotest::AddWire(*Page, {P(20000, 80000), P(120000, 80000)});
    auto* T =
        new TGdrSymbol(symtest::MakeLibType("T", st_Normal, {{{0, 2000, 0}, "1"}}), true, true);
    T->SetPosition(P(90000, 50000));
    Page->InsertSymbol(T);
    auto R = std::make_unique<TRouter>(W.DrawControl(), 191, psDot, 0);
    ASSERT_TRUE(R->SetPage(Page));
    ASSERT_TRUE(R->SetConnections(T, nullptr, T3DLongPoint{}, false));
    TRouter* Router = R.get();
    W.SetRouter(WindowRouter(std::move(R)));
    Paint();
    const QImage Before = Buffer();
    ASSERT_TRUE(W.RouteTo(T->Position()));
    EXPECT_TRUE(Router->Visible());
    EXPECT_NE(Buffer(), Before);

    const std::string Unrouted = undotest::PageFingerprint(*Page);
    TMainUndoList* History = W.MainUndoList();
    History->SetNextTitle(2317, 2324, T->Position(), "");
    History->PlaceRoutedLines(nullptr,
                              Router->GetRoutedLines(DefaultRouterLineData(), nullptr, Page),
                              W.Drawing(), Page, T);
    W.FreeRouter();
    EXPECT_EQ(W.Router(), nullptr);
    EXPECT_EQ(Buffer(), Before);
    // The wire is split where the new piece joins it.
    EXPECT_EQ(Page->Lines()->Count(), 3);
    EXPECT_TRUE(T->Connections()->GetItem(0)->JointTo());
    EXPECT_TRUE(Bus->Electrical());
    WindowUndo(W, 1);
    EXPECT_EQ(undotest::PageFingerprint(*Page), Unrouted);
}

TEST_F(WindowPreviews, TheFigureFollowsTheCursorAndTheIdleTimeRoutesItsWire)
{
    undotest::AddTwoPin(*Page, P(100000, 100000));
    Paint();
    const QImage Before = Buffer();
    W.SetRubbFigur(WindowFigur(CreateLineRubbFigur(W.DrawControl(), P(80000, 100000), Page, false,
                                                   false, false, false, TSnap{}, true)));
    EXPECT_TRUE(W.RubberBand());
    EXPECT_TRUE(W.RouterCrossHairActive());
    W.MoveRubbFigur(P(120000, 110000), false);
    W.MoveRubbFigur(P(120000, 100000), false);
    EXPECT_NE(Buffer(), Before);
    const QImage Straight = Buffer();
    W.DoIdleSearch(false);
    W.RedrawRouterCrossHair();
    EXPECT_NE(Buffer(), Straight);
    EXPECT_GT(LastDrawnRoutedPath().size(), 2u);
    W.FreeRubberband();
    EXPECT_EQ(Buffer(), Before);
    EXPECT_FALSE(W.RouterCrossHairActive());
    EXPECT_TRUE(LastDrawnRoutedPath().empty());
}

// The selection's move asks the window's router through the slot, as the symbol handler will.
TEST_F(WindowPreviews, AMovedSymbolTakesTheRoutersWiresInOneStepAndANewLinkTheSpeedBarsLook)
{
    doctest::TSpyHost Host;
    // A box style cannot draw a wire: new wires get solid.
    Host.PenWidth = 500;
    Host.PenColor = 3;
    Host.PenStyle = ls_SolidBox;
    Host.WithoutWireNo = true;
    SetDocWindowHost(&Host);
    struct TUninstall {
        ~TUninstall() { SetDocWindowHost(nullptr); }
    } Uninstall;
    // A free pin as the target: a wire as target would give the routed wire its own look.
    TGdrSymbol* C = undotest::AddTwoPin(*Page, P(132000, 20000));
    TGdrSymbol* T = undotest::AddTwoPin(*Page, P(90000, 50000));
    TSelectStatus& Sel = *W.SelectStatus();
    Sel.SetPage(true, Page);
    Sel.CurSymbol = T;
    TMainUndoList* History = W.MainUndoList();
    const T3DLongPoint To = P(90000, 20000);
    auto StartRouter = [&] {
        auto R = std::make_unique<TRouter>(W.DrawControl(), 191, psDot, 0);
        EXPECT_TRUE(R->SetPage(Page));
        const bool Any = R->SetConnections(T, nullptr, T3DLongPoint{}, true);
        W.SetRouter(WindowRouter(std::move(R)));
        EXPECT_EQ(WindowConnectionRouter(&W), W.Router());
        return Any;
    };
    auto Move = [&](const TRoutedLines* ALines) {
        Sel.MoveSymbol(W.DrawControl(), nullptr, nullptr, To, -1, TSnap{}, true, false, true, false,
                       false, nullptr, ALines, nullptr, History, false);
        W.FreeRouter();
    };
    auto LineAt = [&](const T3DLongPoint& AEnd) -> TGdrLine* {
        for (int I = 0; Page->Lines() && I < Page->Lines()->Count(); ++I) {
            TGdrLine* L = Page->Lines()->Line(I);
            if (L->FirstPoint()->Position() == AEnd || L->LastPoint()->Position() == AEnd)
                return L;
        }
        return nullptr;
    };
    auto ExpectLook = [](const TGdrLine* L, const char* AWhat) {
        ASSERT_NE(L, nullptr) << AWhat;
        EXPECT_EQ(L->PenWidth(), 500) << AWhat;
        EXPECT_EQ(L->PenIndex(), TColor(3)) << AWhat;
        EXPECT_EQ(L->LineStyle(), ls_Solid) << AWhat;
    };

    // A free pin: the router's proposal at the cursor becomes a wire of the move's one step.
    const std::string Before = undotest::PageFingerprint(*Page);
    const int Steps = History->Count();
    ASSERT_TRUE(StartRouter());
    ASSERT_TRUE(W.RouteTo(To));
    IConnectionRouter* Router = WindowConnectionRouter(&W);
    const TRoutedLines* Lines = Router->RouteMoved(W.DrawControl(), Sel);
    ASSERT_NE(Lines, nullptr);
    Router->ErasePreview(W.DrawControl());
    EXPECT_FALSE(W.Router()->Visible());
    Move(Lines);
    EXPECT_EQ(T->Position(), To);
    EXPECT_EQ(History->Count(), Steps + 1);
    TConnection* Right = T->Connections()->GetItem(1);
    ExpectLook(LineAt(Right->Position()), "routed wire");
    EXPECT_TRUE(LineAt(Right->Position())->WithOutWireNo());
    EXPECT_EQ(LineAt(Right->Position()), LineAt(C->Connections()->GetItem(0)->Position()));
    EXPECT_TRUE(Right->JointTo());
    WindowUndo(W, 1);
    EXPECT_EQ(undotest::PageFingerprint(*Page), Before);
    // Undo clears the selection.
    Sel.CurSymbol = T;

    // A pin joined to a symbol that stays: a moved symbol with joins is not routed, and the
    // wire that keeps the link has the speed bar's look.
    TGdrSymbol* B = undotest::AddTwoPin(*Page, P(86000, 50000));
    TConnection* Left = T->Connections()->GetItem(0);
    undotest::JoinAll(*Page, {B->Connections()->GetItem(1), Left});
    EXPECT_FALSE(StartRouter());
    EXPECT_FALSE(W.RouteTo(To));
    EXPECT_EQ(WindowConnectionRouter(&W)->RouteMoved(W.DrawControl(), Sel), nullptr);
    Move(nullptr);
    ExpectLook(LineAt(Left->Position()), "link wire");
    EXPECT_EQ(LineAt(Left->Position()), LineAt(B->Connections()->GetItem(1)->Position()));
}

TEST_F(WindowPreviews, TheFigureComesAndGoesWithTheCursorLayerAndSurvivesARepaint)
{
    undotest::AddTwoPin(*Page, P(100000, 100000));
    W.HandleCrossHair(ch_Off);
    Paint();
    W.HandleCrossHair(ch_Off);
    const QImage Bare = Buffer();
    W.SetRubbFigur(WindowFigur(CreateLineRubbFigur(W.DrawControl(), P(80000, 100000), Page, false,
                                                   false, false, false, TSnap{}, false)));
    PointerAt(P(120000, 110000));
    EXPECT_TRUE(W.RubbFigurShown());
    const QImage Shown = Buffer();
    EXPECT_NE(Shown, Bare);

    W.HandleCrossHair(ch_Off);
    EXPECT_FALSE(W.RubbFigurShown());
    EXPECT_EQ(Buffer(), Bare);

    // A repaint takes the layer off the buffer and puts it back: the figure once, not erased.
    PointerAt(P(120000, 110000));
    Paint();
    EXPECT_EQ(Buffer(), Shown);

    // A figure whose rubber band was switched off goes with the layer.
    W.SetRubberBand(false);
    W.HandleCrossHair(ch_Off);
    EXPECT_EQ(W.RubbFigur(), nullptr);
    EXPECT_EQ(Buffer(), Bare);
}

} // namespace

// The main window's router switches reach the window's live router by their handler names; the
// toggles follow the action's state, so a repeated call changes nothing.
TEST_F(WindowPreviews, TheRouterSwitchesActOnTheLiveRouter)
{
    QAction Action;
    Action.setCheckable(true);
    const auto Switch = [&](const char* AName, bool AChecked) {
        Action.setChecked(AChecked);
        CallDocHandler(&W, QString::fromLatin1(AName), &Action);
    };
    Switch("RouterUpClick", false);
    EXPECT_EQ(W.Router(), nullptr) << "no router: nothing";
    undotest::AddTwoPin(*Page, P(100000, 100000));
    TGdrSymbol* T = undotest::AddTwoPin(*Page, P(60000, 60000));
    auto R = std::make_unique<TRouter>(W.DrawControl(), 191, psDot, 0);
    ASSERT_TRUE(R->SetPage(Page));
    ASSERT_TRUE(R->SetConnections(T, nullptr, T3DLongPoint{}, false));
    TRouter* Router = R.get();
    W.SetRouter(WindowRouter(std::move(R)));

    Switch("RouterUpClick", false);
    EXPECT_FALSE(Router->Flag(rt_RouteUp));
    EXPECT_TRUE(Router->Flag(rt_RouteDown));
    for (int I = 0; I < 2; ++I) {
        Switch("RouterOnlyIfAllClick", false);
        EXPECT_FALSE(Router->Flag(rt_OnlyIfAll)) << I;
        Switch("RouterClosestOnlyClick", true);
        EXPECT_TRUE(Router->Flag(rt_ClosLineDirOnly)) << I;
    }
    Switch("RouterStraightVerticalClick", true);
    EXPECT_EQ(Router->StraightDir(), sd_Vertical);
    Switch("RouterDownRightClick", true);
    EXPECT_EQ(Router->AngleDir(), ad_DownRight);
    const bool Inverted = Router->Flag(rt_InvertOrder);
    Switch("RouterInversOrderClick", true);
    EXPECT_NE(Router->Flag(rt_InvertOrder), Inverted);
}

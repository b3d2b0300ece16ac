// The figure and router of a real document window, reached through its preview services: shown
// in its back buffer, erased again, and the proposals placed as wires with undo.

#include "PreviewTestPages.h"

#include "docwindow/DocWindow.h"
#include "editing/WindowUndo.h"
#include "main/model/tests/ModelTestSettings.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "platform/graphics/Canvas.h"
#include "previews/RegisterPreviews.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QResizeEvent>

#include <gtest/gtest.h>

namespace {

T3DLongPoint P(Integer X, Integer Y)
{
    return {X, Y, 0};
}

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

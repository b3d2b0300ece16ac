// The rubber band as part of a document window's cursor layer: drawn with the cross-hair,
// erased with it, and drawn once again after a repaint took it off the buffer.

#include "PreviewTestPages.h"

#include "docwindow/DocWindow.h"
#include "main/model/tests/ModelTestSettings.h"
#include "model/DrawControl.h"
#include "platform/graphics/Canvas.h"
#include "previews/RegisterPreviews.h"
#include "previews/RubbCreators.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QResizeEvent>

#include <gtest/gtest.h>

namespace {

class CursorLayerPreviews : public ::testing::Test {
protected:
    CursorLayerPreviews()
    {
        modeltest::StrokeFont();
        W.CurPage()->SetSize(QStringLiteral("A3|420000,297000,-20000,-10000,-10000,-10000"));
        W.SetDrawingLoaded(true);
        const QSize Old = W.size();
        W.resize(800, 600);
        QResizeEvent E(QSize(800, 600), Old);
        QCoreApplication::sendEvent(&W, &E);
        W.RepaintFormAndCursor();
        QCoreApplication::sendPostedEvents(&W, DocWindowEventType(wm_RepaintAfterResize));
        W.DrawControl()->LayControl.ActiveLay = 0;
    }
    QImage Buffer() { return W.BackBuffer().Image().copy(); }
    // The pointer moved onto a page point, the layer drawn there.
    void On(const T3DLongPoint& APoint)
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
};

TEST_F(CursorLayerPreviews, TheFigureComesAndGoesWithTheLayerAndSurvivesARepaint)
{
    undotest::AddTwoPin(*W.CurPage(), {100000, 100000, 0});
    W.HandleCrossHair(ch_Off);
    W.FullScreenRedraw();
    W.HandleCrossHair(ch_Off);
    const QImage Bare = Buffer();
    W.SetRubbFigur(WindowFigur(CreateLineRubbFigur(W.DrawControl(), {80000, 100000, 0},
                                                   W.CurPage(), false, false, false, false,
                                                   TSnap{}, false)));
    On({120000, 110000, 0});
    EXPECT_TRUE(W.RubbFigurShown());
    const QImage Shown = Buffer();
    EXPECT_NE(Shown, Bare);

    W.HandleCrossHair(ch_Off);
    EXPECT_FALSE(W.RubbFigurShown());
    EXPECT_EQ(Buffer(), Bare);

    // A repaint takes the layer off the buffer and puts it back: the figure once, not erased.
    On({120000, 110000, 0});
    W.FullScreenRedraw();
    EXPECT_EQ(Buffer(), Shown);

    // A figure whose rubber band was switched off goes with the layer.
    W.SetRubberBand(false);
    W.HandleCrossHair(ch_Off);
    EXPECT_EQ(W.RubbFigur(), nullptr);
    EXPECT_EQ(Buffer(), Bare);
}

} // namespace

#include "commandcontrol/tests/ControlTestSupport.h"

#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "mainwindow/bars/Hints.h"
#include "model/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

using namespace controltest;

namespace {

struct HintsTest : ::testing::Test {
    TProgramFolder Folder;
    QWidget Owner;
    THints Hints{&Owner};
    QDateTime Now = QDateTime(QDate(2026, 1, 5), QTime(10, 0, 0));

    void SetUp() override
    {
        Hints.SetClock([this] { return Now; });
        Hints.SetForegroundQuery([] { return true; });
        bool Failed = false;
        CreateGlobalSettings(Failed);
        ASSERT_NE(Defs(), nullptr);
        Defs()->SetInt(kk_WarnShowTime, 5);
    }
    void TearDown() override { SaveAndFreeGlobalSettings(); }
    void Click(QWidget* AWidget, QPoint AAt)
    {
        QMouseEvent Press(QEvent::MouseButtonPress, AAt, AWidget->mapToGlobal(AAt), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(AWidget, &Press);
    }
};

} // namespace

TEST_F(HintsTest, ABalloonWithTimeStaysForTheWarningTimeUnlessForced)
{
    Hints.ShowMsgHintWnd(true, QPoint(400, 300), {}, QStringLiteral("Saved"));
    ASSERT_NE(Hints.MsgHintWnd(), nullptr);
    Now = Now.addSecs(4);
    Hints.ReleaseMsgHintWnd(false);
    EXPECT_NE(Hints.MsgHintWnd(), nullptr) << "within the warning time";
    Hints.ReleaseMsgHintWnd(true);
    EXPECT_EQ(Hints.MsgHintWnd(), nullptr);
    // Without the time it goes at once; after the time it goes too.
    Hints.ShowMsgHintWnd(false, QPoint(400, 300), {}, QStringLiteral("Saved"));
    Hints.ReleaseMsgHintWnd(false);
    EXPECT_EQ(Hints.MsgHintWnd(), nullptr);
    Hints.ShowMsgHintWnd(true, QPoint(400, 300), {}, QStringLiteral("Saved"));
    Now = Now.addSecs(5);
    Hints.ReleaseMsgHintWnd(false);
    EXPECT_EQ(Hints.MsgHintWnd(), nullptr);
}

TEST_F(HintsTest, ATwoLineBalloonFitsItsLongerLineAndItsTailEndsBelowThePosition)
{
    const QPoint At(500, 400);
    const String Text = QStringLiteral("Short\nA much longer second line");
    Hints.ShowMsgHintWnd(false, At, {}, Text);
    TBobleWindow* B = Hints.MsgHintWnd();
    ASSERT_NE(B, nullptr);
    const QFontMetrics M(B->font());
    const int Longer = M.horizontalAdvance(QStringLiteral("A much longer second line"));
    EXPECT_NEAR(B->width(), Longer + 16, 1);
    const int BodyHeight = B->height() - 24;
    EXPECT_GE(BodyHeight, 32);
    EXPECT_EQ(B->geometry().right() + 1, At.x());
    EXPECT_EQ(B->y() + BodyHeight, At.y());
    // The tail's tip: the template's (32, 56) moved with the body.
    EXPECT_EQ(B->Outline()[9], QPoint(B->width(), BodyHeight + 24));
    EXPECT_EQ(B->y() + B->Outline()[9].y(), At.y() + 24);
    // A short text keeps the 32 by 32 body.
    B->SetBoundsRect(QRect(0, 0, 10, 10));
    EXPECT_EQ(B->size(), QSize(32, 56));
    EXPECT_EQ(B->Outline(), BalloonTemplate());
}

TEST_F(HintsTest, TheFadeInEndsOpaqueAtTheTwentySixthTick)
{
    TBobleWindow B;
    B.Timer()->stop();
    B.Timer()->start();
    for (int Tick = 1; Tick <= 25; ++Tick)
        B.TimerTimer();
    EXPECT_EQ(B.BlendValue(), 250);
    EXPECT_TRUE(B.Blending());
    B.TimerTimer();
    EXPECT_FALSE(B.Blending());
    EXPECT_EQ(B.BlendValue(), 250);
    EXPECT_DOUBLE_EQ(B.windowOpacity(), 1.0);
}

TEST_F(HintsTest, TheCheckBoxCallsItsEventOnceAndEveryClickHides)
{
    int Called = 0;
    Hints.ShowMsgHintWnd(
        false, QPoint(600, 500), [&] { ++Called; },
        QStringLiteral("The project is locked by another user"));
    TBobleWindow* B = Hints.MsgHintWnd();
    ASSERT_TRUE(B->CheckBoxVisible);
    B->Render(); // lays out the check box
    Click(B, B->ClickRect().center());
    EXPECT_EQ(Called, 1);
    EXPECT_TRUE(B->Checked);
    EXPECT_TRUE(B->isHidden());
    B->show();
    Click(B, QPoint(4, 4));
    EXPECT_EQ(Called, 1);
    EXPECT_TRUE(B->isHidden());
}

TEST_F(HintsTest, ThePlainHintShowsOnlyInTheForegroundAndTellsWhenItGoes)
{
    int Released = 0;
    Hints.OnReleased = [&] { ++Released; };
    Hints.SetForegroundQuery([] { return false; });
    Hints.ShowHintWnd(QPoint(10, 10), QStringLiteral("K1"));
    EXPECT_EQ(Hints.HintWnd(), nullptr);
    EXPECT_FALSE(Hints.ReleaseHintWnd());
    Hints.SetForegroundQuery([] { return true; });
    Hints.ShowHintWnd(QPoint(10, 10), QStringLiteral("K1"));
    ASSERT_NE(Hints.HintWnd(), nullptr);
    EXPECT_EQ(Hints.HintWnd()->text(), QStringLiteral("K1"));
    EXPECT_TRUE(Hints.ReleaseHintWnd());
    EXPECT_EQ(Released, 1);
}

TEST_F(HintsTest, TheBalloonLooksAsDesigned)
{
    TBobleWindow B;
    B.CheckBoxVisible = true;
    B.ShowMsg(QPoint(400, 300), QStringLiteral("The page was changed\nafter the last revision"));
    modeltest::ExpectGolden(B.Render(), QStringLiteral("balloon"),
                            QStringLiteral("main/mainwindow/tests/golden"));
}

/*
 * Tests the message box both as a built widget and as a blocking question. Layout tests call Build
 * and read the geometry without running the box. Tests of answers first queue a step with WhenOpen
 * and then call the blocking function, whose event loop runs the step inside the open box. The
 * step has to end the box, or the call does not return. Button answers count from 1, and 0 means
 * closed without a button.
 */
#include "uikit/MessageDialog.h"
#include "model/tests/ModelTestSettings.h"
#include "model/tests/ModelTestSupport.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/MessageLayout.h"
#include "uikit/tests/UikitGolden.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <thread>

namespace {

// DefaultButton counts from 1 while Buttons is indexed from 0, so the 1 set here means Buttons[0].
// AButtons must fit into R.Buttons.
TDialogRequest Message(const String& AText, Byte AType, QStringList AButtons)
{
    TDialogRequest R;
    R.Caption = QStringLiteral("Caption");
    R.Text = AText;
    R.DialogType = AType;
    R.ButtonCount = int(AButtons.size());
    for (int i = 0; i < AButtons.size(); ++i)
        R.Buttons[size_t(i)] = AButtons[i];
    R.DefaultButton = 1;
    return R;
}

// Runs AStep once the next modal box is open.
void WhenOpen(std::function<void(TMessageDialog&)> AStep)
{
    // The zero timer fires when an event loop next runs, so WhenOpen must come before the blocking
    // call. AStep is captured by value because this function has returned by then.
    QTimer::singleShot(0, [AStep] {
        auto* Box = qobject_cast<TMessageDialog*>(QApplication::activeModalWidget());
        // This leaves the lambda alone; the blocking call goes on and the box stays open.
        ASSERT_NE(Box, nullptr);
        AStep(*Box);
    });
}

void SendKey(QWidget* AWidget, int AKey)
{
    QKeyEvent Press(QEvent::KeyPress, AKey, Qt::NoModifier);
    // sendEvent delivers at once, so the key has been handled on return and the event may live on
    // the stack.
    QApplication::sendEvent(AWidget, &Press);
}

class MessageDialogTest : public ::testing::Test {
protected:
    void SetUp() override { InstallDialogPresenter(); }
    // The presenter is global, so an empty one is put back for the tests that follow.
    void TearDown() override { SetDialogPresenter({}); }
    modeltest::TEnglishTexts Texts;
};

} // namespace

TEST_F(MessageDialogTest, LinesAreCentredOrLeftAlignedAndKeepASingleAmpersand)
{
    TMessageDialog Box;
    Box.Build(Message(QStringLiteral("First line&&Fish & chips"), mtInformation, {"OK"}));
    const QList<QLabel*> Lines = Box.LineLabels();
    ASSERT_EQ(Lines.size(), 2);
    EXPECT_EQ(Lines[1]->text(), QStringLiteral("Fish & chips"));
    ASSERT_NE(Box.Image, nullptr);
    const int IconSpace = Box.Image->width() + 10;
    const int W = Box.width() - IconSpace;
    // The icon space is taken off on both sides, which puts the centre in the middle of the whole
    // box: with a width of 300 and an icon space of 42, W is 258 and the centre 216 / 2 + 42 =
    // 150.
    const int Centre = (W - IconSpace) / 2 + IconSpace;
    for (QLabel* Line : Lines)
        EXPECT_EQ(Line->x(), Centre - Line->width() / 2) << Line->text().toStdString();

    TMessageDialog Left;
    // The leading "&<" asks for left alignment, and the lines then start at a fixed distance from
    // the icon.
    Left.Build(Message(QStringLiteral("&<A\r\nB"), mtInformation, {"OK"}));
    for (QLabel* Line : Left.LineLabels())
        EXPECT_EQ(Line->x(), Left.Image->width() + 10 + 18);
}

TEST_F(MessageDialogTest, ButtonsGetAcceleratorsAndTheDefaultHasTheFocus)
{
    TDialogRequest R =
        Message(QStringLiteral("Save?"), mtConfirmation, {"Save", "Save as", "Cancel"});
    R.DefaultButton = 2;
    TMessageDialog Box;
    Box.Build(R);
    EXPECT_EQ(Box.Buttons[0]->text(), QStringLiteral("&Save"));
    // The S is already taken by the first button, so the second one gets its next letter.
    EXPECT_EQ(Box.Buttons[1]->text(), QStringLiteral("S&ave as"));
    EXPECT_EQ(Box.Buttons[2]->text(), QStringLiteral("&Cancel"));
    EXPECT_TRUE(Box.Buttons[3]->isHidden());
    // QRect::right() is x + width - 1, so the added 1 makes this the full span from the first
    // button to the third.
    EXPECT_EQ(Box.Buttons[2]->geometry().right() + 1 - Box.Buttons[0]->x(), 283);
    EXPECT_EQ(Box.FocusTarget(), Box.Buttons[1]);
}

TEST_F(MessageDialogTest, ATimedBoxClosesItselfWithZero)
{
    WhenOpen([](TMessageDialog& ABox) {
        EXPECT_TRUE(ABox.Timer1->isActive());
        EXPECT_EQ(ABox.Timer1->interval(), 5000);
        // Starting the timer again replaces the 5000 ms just checked, so the test need not wait
        // for them.
        ABox.Timer1->start(1); // let it fire now
    });
    bool Checked = false;
    EXPECT_EQ(MessageDialogTimed(5, "C", "T", mtWarning, 2, 1, "A", "B", "", "", true, false, "",
                                 Checked),
              0);
}

TEST_F(MessageDialogTest, TheCloseIconAndEscGiveZeroUnlessTheBoxMayNotBeClosed)
{
    WhenOpen([](TMessageDialog& ABox) { ABox.close(); });
    EXPECT_EQ(AskYesNoCancel("C", "T", mtConfirmation, 3), 0) << "not the Cancel button's 3";

    WhenOpen([](TMessageDialog& ABox) {
        EXPECT_FALSE(ABox.windowFlags() & Qt::WindowCloseButtonHint);
        SendKey(&ABox, Qt::Key_Escape);
        ABox.close();
        EXPECT_TRUE(ABox.isVisible()) << "Esc and close do nothing";
        // With Esc and close ignored, a button is the way out of the loop; Buttons[1] gives the 2
        // expected below.
        ABox.Buttons[1]->click();
    });
    EXPECT_EQ(AskYesNo("C", "T", mtConfirmation, false), 2);
}

TEST_F(MessageDialogTest, EscStillWritesTheCheckBoxBack)
{
    WhenOpen([](TMessageDialog& ABox) {
        EXPECT_EQ(ABox.FocusTarget(), ABox.Buttons[0]);
        ABox.CheckBox1->setChecked(true);
        SendKey(&ABox, Qt::Key_Escape);
    });
    bool Checked = false;
    // The answer is 0, yet Checked must receive the tick: the write-back may not depend on the
    // button pressed.
    EXPECT_EQ(AskOkCancelWithCheckBox("C", "T", "Do not ask again", true, mtWarning, Checked), 0);
    EXPECT_TRUE(Checked);
}

TEST_F(MessageDialogTest, NestedBoxesAreWithdrawnFromOutsideInEitherOrder)
{
    int Inner = -1;
    // The inner box is withdrawn first (from another thread), then the outer one.
    WhenOpen([&](TMessageDialog&) {
        WhenOpen([](TMessageDialog& AInner) {
            EXPECT_EQ(AInner.windowTitle(), QStringLiteral("Inner"));
            // join() blocks the GUI thread until the call returns, so CloseOpenMessageDialog may
            // not wait for the GUI thread, or both would hang.
            std::thread([] { EXPECT_TRUE(CloseOpenMessageDialog()); }).join();
        });
        // This call runs a second event loop inside the outer box's step. Once it returns, the
        // outer box is the open one again and the next withdrawal reaches it.
        Inner = MessageDlgOk("Inner", "T", mtPlain);
        EXPECT_TRUE(CloseOpenMessageDialog());
    });
    EXPECT_EQ(MessageDlgOk("Outer", "T", mtPlain), mrClosedFromOutside);
    EXPECT_EQ(Inner, mrClosedFromOutside);

    // The inner box is answered; the outer one can still be withdrawn.
    WhenOpen([&](TMessageDialog&) {
        WhenOpen([](TMessageDialog& AInner) { AInner.Buttons[0]->click(); });
        Inner = MessageDlgOk("Inner", "T", mtPlain);
        EXPECT_TRUE(CloseOpenMessageDialog());
    });
    EXPECT_EQ(MessageDlgOk("Outer", "T", mtPlain), mrClosedFromOutside);
    EXPECT_EQ(Inner, 1);
    EXPECT_EQ(OpenMessageDialogCount(), 0);
}

TEST_F(MessageDialogTest, PopupStandsAboveItsPointAndEndsByItsTimer)
{
    WhenOpen([](TMessageDialog& ABox) {
        EXPECT_EQ(ABox.y() + ABox.height(), 300);
        EXPECT_EQ(ABox.x(), 200);
        // The popup takes its time in milliseconds, whereas MessageDialogTimed takes seconds: 5
        // became 5000 there.
        EXPECT_EQ(ABox.Timer1->interval(), 700);
        EXPECT_TRUE(ABox.windowFlags() & Qt::FramelessWindowHint);
        ABox.Timer1->start(1);
    });
    ShowPopupMessageAt(200, 300, 700, QStringLiteral("Saved"));
}

TEST_F(MessageDialogTest, GoldenBoxWithIconCheckBoxAndFourButtons)
{
    TDialogRequest R = Message(QStringLiteral("The page has been changed.&&Save the changes?"),
                               mtConfirmation, {"Yes", "Yes to all", "No", "Cancel"});
    R.ShowCheckBox = true;
    R.CheckBoxText = QStringLiteral("Do not ask again");
    TMessageDialog Box;
    Box.Build(R);
    modeltest::ExpectGolden(Box.grab().toImage(), QStringLiteral("messagebox"), Golden);
}

TEST_F(MessageDialogTest, APreparedFormAnswersWhatItClosedWith)
{
    // A form with buttons of its own (Yes 6, No 7) gives them back; accept and reject stay 1
    // and 0. Its own answers came back as 0, so a Yes to such a question was a cancel.
    const struct {
        std::function<void(QDialog&)> Close;
        int Result;
    } Cases[] = {{[](QDialog& D) { D.done(6); }, 6},
                 {[](QDialog& D) { D.done(7); }, 7},
                 {[](QDialog& D) { D.accept(); }, 1},
                 {[](QDialog& D) { D.reject(); }, 0}};
    for (const auto& C : Cases) {
        QDialog Form;
        // RunDialog blocks within the same pass of the loop, so Form and C are still alive when
        // the timer fires.
        QTimer::singleShot(0, &Form, [&] { C.Close(Form); });
        TDialogRequest R;
        R.Kind = TDialogKind::Form;
        R.Form = &Form;
        EXPECT_EQ(RunDialog(R), C.Result);
    }
}

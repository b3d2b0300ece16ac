#include "database/library/gui/DBMessageDialog.h"
#include "database/library/core/DBLanguage.h"
#include "database/library/gui/DlgPlacement.h"
#include "database/library/gui/tests/EnglishTexts.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <functional>

namespace {

using dblib::TMessageDialog;

// Runs the step once the next modal window is open.
void WhenOpen(std::function<void(QDialog&)> AStep)
{
    QTimer::singleShot(0, [AStep] {
        auto* Dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(Dialog, nullptr);
        AStep(*Dialog);
    });
}

class DBMessageDialogTest : public ::testing::Test {
protected:
    void SetUp() override { UseEnglishDBTexts(); }
    void TearDown() override { UnloadDBLanguage(); }
};

QLabel* Line(QDialog& D, int N)
{
    return D.findChild<QLabel*>(QStringLiteral("Line%1").arg(N));
}

} // namespace

TEST_F(DBMessageDialogTest, ThreeLinesAreCentredAndMoveTheButtonsDown)
{
    TMessageDialog One, Three;
    One.Build("C", "Short", 4, false, {}, false, {"OK"});
    Three.Build("C", "First line&&A much longer second line&&x", 4, false, {}, false, {"OK"});
    EXPECT_EQ(Three.LineCount, 3);
    EXPECT_EQ(Three.height() - One.height(), 32);
    EXPECT_EQ(Three.Button1->y() - One.Button1->y(), 32);
    const int Centre = Three.width() / 2;
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        QLabel* L = Line(Three, n);
        ASSERT_NE(L, nullptr);
        EXPECT_EQ(L->y(), 16 * n);
        EXPECT_LE(std::abs(L->x() + Three.TextWidth(L->text()) / 2 - Centre), 1);
    }
    EXPECT_EQ(Line(Three, 2)->text(), "A much longer second line");
    EXPECT_EQ(Three.LongestLine, Three.TextWidth("A much longer second line"));
}

TEST_F(DBMessageDialogTest, WidthFollowsIconCaptionAndButtons)
{
    TMessageDialog Caption;
    const String Long(60, u'W');
    Caption.Build(Long, "x", 4, false, {}, false, {"OK"});
    EXPECT_GE(Caption.width(), Caption.TextWidth(Long) + 20);

    TMessageDialog Four;
    Four.Build("C", "x", 4, false, {}, false, {"1", "2", "3", "4"});
    EXPECT_GE(Four.width(), 400);
    for (int k = 1; k < 4; ++k)
        EXPECT_EQ(Four.Button(k)->x() - Four.Button(k - 1)->x(), 100) << "button " << k + 1;
    EXPECT_EQ(Four.Button1->x(), (Four.width() - 380) / 2);
    EXPECT_TRUE(Four.Button4->isVisibleTo(&Four));

    // The icon part shifts the lines' centre to the right.
    TMessageDialog Plain, Warning;
    const String Text(40, u'a');
    Plain.Build("C", Text, 4, false, {}, false, {"OK"});
    Warning.Build("C", Text, 0, false, {}, false, {"OK"});
    ASSERT_NE(Warning.Image, nullptr);
    EXPECT_EQ(Plain.Image, nullptr);
    const int IconPart = Warning.Image->width() + 10;
    EXPECT_EQ(Warning.width() - Plain.width(), IconPart);
    EXPECT_EQ(Line(Warning, 1)->x() - Line(Plain, 1)->x(), IconPart);
}

TEST_F(DBMessageDialogTest, CheckBoxIsCentredAndKeepsTheHeight)
{
    TMessageDialog With, Without;
    With.Build("C", "x&&y", 4, true, "Do not ask again", true, {"OK"});
    Without.Build("C", "x&&y", 4, false, {}, false, {"OK"});
    EXPECT_EQ(With.height() - Without.height(), 30);
    EXPECT_TRUE(With.CheckBox1->isVisibleTo(&With));
    EXPECT_TRUE(With.CheckBox1->isChecked());
    EXPECT_EQ(With.CheckBox1->y(), 92 + 16);
    const int Width = With.TextWidth("Do not ask again") + 17;
    EXPECT_EQ(With.CheckBox1->width(), Width);
    EXPECT_EQ(With.CheckBox1->x(), (With.width() - Width) / 2);
}

TEST_F(DBMessageDialogTest, AnswersTheButtonOrZero)
{
    WhenOpen([](QDialog& D) {
        auto* Yes = D.findChild<QPushButton*>("Button1");
        auto* No = D.findChild<QPushButton*>("Button2");
        EXPECT_EQ(Yes->text(), "&Yes");
        EXPECT_EQ(No->text(), "&No");
        EXPECT_FALSE(D.findChild<QPushButton*>("Button3")->isVisibleTo(&D));
        No->click();
    });
    EXPECT_EQ(DBMessageYesNo("C", "Go?", 3), 2);

    WhenOpen([](QDialog& D) {
        QKeyEvent Escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&D, &Escape);
    });
    EXPECT_EQ(DBMessageYesNo("C", "Go?", 3), 0);

    WhenOpen([](QDialog& D) {
        EXPECT_EQ(D.findChild<QPushButton*>("Button3")->text(), "Cancel");
        D.reject();
    });
    EXPECT_EQ(DBMessageYesNoCancel("C", "Go?", 3), 0);

    bool Checked = false;
    WhenOpen([](QDialog& D) {
        D.findChild<QCheckBox*>("CheckBox1")->setChecked(true);
        D.findChild<QPushButton*>("Button4")->click();
    });
    EXPECT_EQ(DBMessageDialogEx("C", "x", 2, Checked, "Again", true, "d", "c", "b", "a", 4), 4);
    EXPECT_TRUE(Checked);
}

TEST_F(DBMessageDialogTest, InputTextConfirmsOrKeepsTheValue)
{
    String Value = "abc";
    WhenOpen([](QDialog& D) {
        auto* Edit = D.findChild<QLineEdit*>("Edit");
        ASSERT_NE(Edit, nullptr);
        EXPECT_EQ(Edit->text(), "abc");
        EXPECT_EQ(Edit->selectedText(), "abc");
        EXPECT_EQ(Edit->maxLength(), 255);
        auto* Cancel = D.findChild<QPushButton*>("CancelButton");
        EXPECT_EQ(Cancel->text(), "Cancel");
        Edit->setText("changed");
        Cancel->click();
    });
    EXPECT_FALSE(DBInputText("C", "Name", Value));
    EXPECT_EQ(Value, "abc");

    WhenOpen([](QDialog& D) {
        auto* Ok = D.findChild<QPushButton*>("OKButton");
        EXPECT_EQ(Ok->text(), "OK");
        EXPECT_TRUE(Ok->isDefault());
        EXPECT_EQ(D.height(), Ok->geometry().bottom() + 1 + 10);
        D.findChild<QLineEdit*>("Edit")->setText("new");
        Ok->click();
    });
    EXPECT_TRUE(DBInputText("C", "Name", Value));
    EXPECT_EQ(Value, "new");
}

namespace {

class DlgPlacementTest : public ::testing::Test {
protected:
    mrltest::TempDir Dir;
    String Ini() const { return Dir.File("HollinDlg.ini"); }
    QRect Desk() const
    {
        QRect R;
        for (const QScreen* S : QGuiApplication::screens())
            R = R.united(S->geometry());
        return R;
    }
};

// A sizeable form named like the library's dialogs.
struct TSizeable : QWidget {
    TSizeable()
    {
        setObjectName("DBDlg");
        resize(300, 200);
        move(40, 30);
    }
};

} // namespace

TEST_F(DlgPlacementTest, BoundsRoundTripAndAnUnchangedCloseWritesNothing)
{
    {
        TSizeable Form;
        TDlgPlacement Record;
        LoadDlgFormBounds(&Form, Record, Ini());
        EXPECT_EQ(Form.pos(), QPoint(40, 30));
        SaveDlgFormBounds(&Form, Record, Ini());
        EXPECT_FALSE(QFile::exists(Ini())) << "nothing moved";
        Form.move(70, 60);
        Form.resize(350, 250);
        SaveDlgFormBounds(&Form, Record, Ini());
        ASSERT_TRUE(QFile::exists(Ini()));
        const QByteArray Bytes = Dir.Read("HollinDlg.ini");
        EXPECT_TRUE(Bytes.startsWith("\xFF\xFE")) << "the library's settings files are UTF-16";
    }
    TSizeable Again;
    TDlgPlacement Fresh;
    LoadDlgFormBounds(&Again, Fresh, Ini());
    EXPECT_EQ(Again.pos(), QPoint(70, 60));
    EXPECT_EQ(Again.size(), QSize(350, 250));
    QFile::remove(Ini());
    SaveDlgFormBounds(&Again, Fresh, Ini());
    EXPECT_FALSE(QFile::exists(Ini())) << "closed where it opened";
}

TEST_F(DlgPlacementTest, AnAxisOffTheDesktopKeepsTheDesignedPosition)
{
    const QRect D = Desk();
    ASSERT_FALSE(D.isEmpty());
    struct TCase {
        const char* Name;
        int Left, Top;
        bool KeepsLeft, KeepsTop;
    } Cases[] = {
        {"beyond the right edge", D.right() + 50, 100, true, false},
        {"left of the desktop", D.left() - 400, 100, true, false},
        {"below the bottom", 100, D.bottom() + 50, false, true},
        {"above the top", 100, D.top() - 30, false, true},
        {"inside", 120, 110, false, false},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        mrltest::TempDir Own;
        const String File = Own.File("HollinDlg.ini");
        Own.Write(
            "HollinDlg.ini",
            QStringLiteral("[MessageDialog]\nLeft=%1\nTop=%2\n").arg(C.Left).arg(C.Top).toUtf8());
        QWidget Form;
        Form.setObjectName("MessageDialog");
        Form.setFixedSize(200, 100);
        Form.move(33, 44);
        TDlgPlacement Record;
        LoadDlgFormBounds(&Form, Record, File);
        EXPECT_EQ(Form.x(), C.KeepsLeft ? 33 : C.Left);
        EXPECT_EQ(Form.y(), C.KeepsTop ? 44 : C.Top);
        EXPECT_EQ(Form.size(), QSize(200, 100)) << "a dialog frame keeps its size";
    }
}

TEST_F(DlgPlacementTest, TheRecordServesTheRunWithoutReadingTheFileAgain)
{
    TDlgPlacement Record;
    {
        QWidget Form;
        Form.setObjectName("MessageDialog");
        Form.setFixedSize(200, 100);
        Form.move(10, 10);
        LoadDlgFormPos(&Form, Record, Ini());
        Form.move(150, 140);
        SaveDlgFormPos(&Form, Record, Ini());
    }
    Dir.Write("HollinDlg.ini", "[MessageDialog]\nLeft=5\nTop=5\n");
    QWidget Next;
    Next.setObjectName("MessageDialog");
    Next.setFixedSize(200, 100);
    LoadDlgFormPos(&Next, Record, Ini());
    EXPECT_EQ(Next.pos(), QPoint(150, 140));
}

#include "uikit/KvnEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace {

void Press(QWidget* AWidget, int AKey, const QString& AText = QString(),
           Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
{
    QKeyEvent Event(QEvent::KeyPress, AKey, AModifiers, AText);
    QApplication::sendEvent(AWidget, &Event);
}

void TypeInto(QWidget* AWidget, const QString& AText)
{
    for (QChar C : AText)
        Press(AWidget, C.toUpper().unicode(), QString(C));
}

} // namespace

TEST(KvnEdit, TypedNumbersAndMeasurementsValidate)
{
    TKvnEdit Edit;
    Edit.SetBehaviour(bhNum);
    Edit.SetNumMin(1);
    Edit.SetNumMax(999);
    int Changes = 0;
    Edit.OnChangeEvent = [&](TKvnEdit*) { ++Changes; };
    TypeInto(&Edit, "12.5");
    EXPECT_EQ(Changes, 4);
    ASSERT_TRUE(Edit.IsValid());
    EXPECT_EQ(Edit.GetLong(), 12);
    Edit.SetText("1000");
    EXPECT_FALSE(Edit.IsValid());
    Edit.SetBehaviour(bhReal);
    Edit.SetNumMax(std::nullopt);
    Edit.SetMeasurement({{"mm", 1}, {"m", 1000}}, 1);
    Edit.SetText("2.5 m");
    ASSERT_TRUE(Edit.IsValid());
    EXPECT_EQ(Edit.GetReal(), 2500.f);
    Edit.ResetMeasurement();
    EXPECT_FALSE(Edit.IsValid());
}

TEST(KvnEdit, KeysEditAndMarkTheText)
{
    TKvnEdit Edit;
    Edit.SetBehaviour(bhHiLow);
    Edit.SetText(QString::fromUtf8("ABC"));
    Press(&Edit, Qt::Key_Home);
    Press(&Edit, Qt::Key_Right, QString(), Qt::ShiftModifier);
    Press(&Edit, Qt::Key_PageUp, QString(), Qt::ControlModifier);
    EXPECT_EQ(Edit.Text(), QString::fromUtf8("«A«BC"));
    Press(&Edit, Qt::Key_End);
    Press(&Edit, Qt::Key_Backspace);
    EXPECT_EQ(Edit.Text(), QString::fromUtf8("«A«B"));
    // Control characters and Ctrl+Space type nothing; composed text does.
    Press(&Edit, Qt::Key_Space, " ", Qt::ControlModifier);
    Press(&Edit, Qt::Key_Tab, "\t");
    QInputMethodEvent Compose;
    Compose.setCommitString(QString::fromUtf8("é"));
    QApplication::sendEvent(&Edit, &Compose);
    EXPECT_EQ(Edit.Model().Plain(), QString::fromUtf8("ABé"));
}

TEST(KvnEdit, ClipboardCopiesMarksAndPastesOneLine)
{
    QClipboard* Clipboard = QGuiApplication::clipboard();
    ASSERT_NE(Clipboard, nullptr);
    TKvnEdit Source;
    Source.SetBehaviour(bhHiLow);
    Source.SetText(QString::fromUtf8("«A»B"));
    Press(&Source, Qt::Key_Home);
    Press(&Source, Qt::Key_End, QString(), Qt::ShiftModifier);
    Press(&Source, Qt::Key_C, QString(), Qt::ControlModifier);
    TKvnEdit Target;
    Target.SetBehaviour(bhHiLow);
    Target.SetText(QString());
    Press(&Target, Qt::Key_V, QString(), Qt::ControlModifier);
    EXPECT_EQ(Target.Text(), QString::fromUtf8("«A»B«»"));
    Clipboard->setText("first\nsecond");
    TKvnEdit Plain;
    Plain.SetText(QString());
    Press(&Plain, Qt::Key_Insert, QString(), Qt::ShiftModifier);
    EXPECT_EQ(Plain.Text(), "first");
}

TEST(KvnEdit, TheCaretStaysInTheVisibleWindow)
{
    TKvnEdit Edit;
    Edit.resize(100, 22);
    Edit.SetText(QString(200, 'W'));
    Press(&Edit, Qt::Key_End);
    EXPECT_GT(Edit.VisibleStart(), 150);
    const int Start = Edit.VisibleStart();
    // Everything from the window start to the caret fits.
    EXPECT_LE(Edit.PosFromX(90), 201);
    Press(&Edit, Qt::Key_Home);
    EXPECT_EQ(Edit.VisibleStart(), 1);
    EXPECT_LT(1, Start);
    Edit.SetMaskString("##/-##");
    TypeInto(&Edit, "1234");
    EXPECT_EQ(Edit.Text(), "12-34");
    EXPECT_EQ(Edit.GetMaskTextValue(3), "4");
}

/*
 * Tests TKvnEdit, a single-line edit with its own text model, in which markers stand for lines
 * over and under the characters. Most tests send key, mouse and input method events to the widget
 * and then read the text, caret or validity back. Others cover the shared context menu, inserting
 * special characters, the mode with a plain line edit inside, and keys passed on to a dialog. The
 * completion tests at the end need the text history, which is global and has to be opened and
 * closed around them.
 */
#include "uikit/KvnEdit.h"
#include "model/tests/ModelTestSettings.h"
#include "model/tests/ModelTestSupport.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"
#include "uicore/History.h"
#include "uikit/CompletionDropDown.h"
#include "uikit/DialogBase.h"
#include "uikit/EditMenus.h"
#include "uikit/MessageDialog.h"
#include "uikit/SmallDialogs.h"
#include "uikit/tests/UikitGolden.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace {

// Sends only the press, without a release. The event goes to the given widget whether or not it
// has the focus.
void Press(QWidget* AWidget, int AKey, const QString& AText = QString(),
           Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
{
    QKeyEvent Event(QEvent::KeyPress, AKey, AModifiers, AText);
    QApplication::sendEvent(AWidget, &Event);
}

void TypeInto(QWidget* AWidget, const QString& AText)
{
    // For Latin letters Qt's key codes equal the upper case character, so 'm' is sent as key 'M'
    // with the text "m".
    for (QChar C : AText)
        Press(AWidget, C.toUpper().unicode(), QString(C));
}

// Sends press and release at half the height. It sends no context menu event, which MenuOpenedBy
// does separately.
void Click(QWidget* AWidget, Qt::MouseButton AButton, int AX)
{
    const QPointF At(AX, AWidget->height() / 2);
    QMouseEvent Press(QEvent::MouseButtonPress, At, AWidget->mapToGlobal(At), AButton, AButton,
                      Qt::NoModifier);
    QApplication::sendEvent(AWidget, &Press);
    QMouseEvent Release(QEvent::MouseButtonRelease, At, AWidget->mapToGlobal(At), AButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(AWidget, &Release);
}

// Sends the context-menu event and reports which menu opened (closing it again).
QWidget* MenuOpenedBy(TKvnEdit& AEdit, QContextMenuEvent::Reason AReason)
{
    QWidget* Opened = nullptr;
    QTimer Closer;
    Closer.setSingleShot(true);
    QObject::connect(&Closer, &QTimer::timeout, [&] {
        Opened = QApplication::activePopupWidget();
        if (Opened)
            Opened->close();
    });
    // Must start before the event is sent: an open menu runs its own event loop and returns when
    // closed, which the timer does from inside that loop. If no menu opens, the function returns
    // first, the timer is destroyed unfired and the result is null.
    Closer.start(0);
    QContextMenuEvent Event(AReason, QPoint(5, 5), AEdit.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&AEdit, &Event);
    return Opened;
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
    // One change is reported per typed character, four for "12.5".
    EXPECT_EQ(Changes, 4);
    ASSERT_TRUE(Edit.IsValid());
    // The fraction is dropped on reading, while the text itself remains valid.
    EXPECT_EQ(Edit.GetLong(), 12);
    Edit.SetText("1000");
    EXPECT_FALSE(Edit.IsValid());
    Edit.SetBehaviour(bhReal);
    // The upper limit has to go first, as the 2500 expected below would be above 999.
    Edit.SetNumMax(std::nullopt);
    Edit.SetMeasurement({{"mm", 1}, {"m", 1000}}, 1);
    Edit.SetText("2.5 m");
    ASSERT_TRUE(Edit.IsValid());
    // The number is multiplied by the factor of its unit: 2.5 * 1000 = 2500.
    EXPECT_EQ(Edit.GetReal(), 2500.f);
    // Without the units, the "m" in the unchanged text is no longer accepted.
    Edit.ResetMeasurement();
    EXPECT_FALSE(Edit.IsValid());
}

TEST(KvnEdit, KeysEditAndMarkTheText)
{
    TKvnEdit Edit;
    Edit.SetBehaviour(bhHiLow);
    Edit.SetText(QString::fromUtf8("ABC"));
    Press(&Edit, Qt::Key_Home);
    // Selects the A, so that Ctrl+PageUp puts the upper line over that one character. The markers
    // then stand in front of it and behind it.
    Press(&Edit, Qt::Key_Right, QString(), Qt::ShiftModifier);
    Press(&Edit, Qt::Key_PageUp, QString(), Qt::ControlModifier);
    EXPECT_EQ(Edit.Text(), QString::fromUtf8("«A«BC"));
    Press(&Edit, Qt::Key_End);
    // Removes the C and not a marker, since the caret moves over characters and the marks belong
    // to these.
    Press(&Edit, Qt::Key_Backspace);
    EXPECT_EQ(Edit.Text(), QString::fromUtf8("«A«B"));
    // Control characters and Ctrl+Space type nothing; composed text does.
    Press(&Edit, Qt::Key_Space, " ", Qt::ControlModifier);
    Press(&Edit, Qt::Key_Tab, "\t");
    // Composed characters arrive as a commit string and not as a key press, so they take another
    // way into the text.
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
    // A has the upper line, B has both. The text set in Source leaves the lines open at its end;
    // the pasted piece closes them, so that text typed behind it would not be marked as well.
    EXPECT_EQ(Target.Text(), QString::fromUtf8("«A»B«»"));
    Clipboard->setText("first\nsecond");
    TKvnEdit Plain;
    Plain.SetText(QString());
    // Shift+Insert pastes like Ctrl+V. The edit holds one line, so the clipboard text is cut at
    // the line break.
    Press(&Plain, Qt::Key_Insert, QString(), Qt::ShiftModifier);
    EXPECT_EQ(Plain.Text(), "first");
}

TEST(KvnEdit, TheCaretStaysInTheVisibleWindow)
{
    TKvnEdit Edit;
    Edit.resize(100, 22);
    Edit.SetText(QString(200, 'W'));
    Press(&Edit, Qt::Key_End);
    // Positions count from 1. With 200 wide letters in 100 pixels, a caret at the end needs the
    // window to start far to the right.
    EXPECT_GT(Edit.VisibleStart(), 150);
    const int Start = Edit.VisibleStart();
    // Everything from the window start to the caret fits.
    EXPECT_LE(Edit.PosFromX(90), 201);
    Press(&Edit, Qt::Key_Home);
    EXPECT_EQ(Edit.VisibleStart(), 1);
    EXPECT_LT(1, Start);
    Edit.SetMaskString("##/-##");
    TypeInto(&Edit, "1234");
    // The hyphen comes from the mask and is not typed; only the # places take the digits.
    EXPECT_EQ(Edit.Text(), "12-34");
    // The index counts the # places from 0, not the characters: place 3 is the 4, although
    // character 3 of "12-34" is the 3.
    EXPECT_EQ(Edit.GetMaskTextValue(3), "4");
}

TEST(KvnEdit, TheMenuFollowsTheEditAndUndoTakesTheTextOfTheFocus)
{
    TKvnPopUp Menu;
    TKvnEdit Edit;
    Edit.APopUp = &Menu;
    Edit.SetBehaviour(bhHiLow);
    Edit.SetText(QStringLiteral("Motor"));
    Edit.show();
    // The window is activated first, because the edit must really receive the focus: this is when
    // it stores the text for undo.
    QApplication::setActiveWindow(&Edit);
    // The reason matters: focus by the Tab key selects the whole text, so typing "Pump" below
    // replaces "Motor".
    Edit.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(Edit.hasFocus());
    EXPECT_EQ(Edit.UndoText(), QStringLiteral("Motor"));
    Edit.PrepareMenu(&Menu);
    EXPECT_FALSE(Menu.fMenuItemUndo->isEnabled()) << "nothing changed since the focus came";
    EXPECT_TRUE(Menu.fMenuItemCut->isEnabled()) << "the keyboard focus selected everything";
    EXPECT_TRUE(Menu.fMenuItemUpLine->isVisible());
    EXPECT_FALSE(Menu.FMenuItemLinkText->isVisible());
    TypeInto(&Edit, "Pump");
    Edit.PrepareMenu(&Menu);
    EXPECT_TRUE(Menu.fMenuItemUndo->isEnabled());
    EXPECT_FALSE(Menu.fMenuItemCopy->isEnabled());
    Menu.fMenuItemUndo->trigger();
    EXPECT_EQ(Edit.Text(), QStringLiteral("Motor"));
    // Behind the fifth letter, as caret positions count from 1.
    EXPECT_EQ(Edit.Model().Caret(), 6);
    Menu.fMenuItemSelectAll->trigger();
    // The items are updated by PrepareMenu alone here. Triggering a disabled action does nothing,
    // so the state has to be refreshed after selecting.
    Edit.PrepareMenu(&Menu);
    Menu.fMenuItemUpLine->trigger();
    EXPECT_EQ(Edit.Text(), QString::fromUtf8("«Motor«"));

    int Linked = 0;
    Edit.OnLinkText = [&](TKvnEdit*) { ++Linked; };
    Edit.SetBehaviour(bhNum);
    Edit.SetText(QString());
    Edit.PrepareMenu(&Menu);
    EXPECT_FALSE(Menu.fMenuItemUpLine->isVisible()) << "marks only in marked text";
    EXPECT_FALSE(Menu.fMenuItemSelectAll->isEnabled());
    ASSERT_TRUE(Menu.FMenuItemLinkText->isVisible());
    Menu.FMenuItemLinkText->trigger();
    EXPECT_EQ(Linked, 1);
}

TEST(KvnEdit, RightClickShowsTheSharedMenuOrOnlyPlacesTheCaret)
{
    TKvnEdit Edit;
    Edit.SetText(QStringLiteral("ABCDEF"));
    Edit.show();
    Click(&Edit, Qt::RightButton, 200);
    // Position 200 lies beyond the text, so the caret goes behind the sixth letter.
    EXPECT_EQ(Edit.Model().Caret(), 7) << "no menu: the click places the caret";
    EXPECT_EQ(MenuOpenedBy(Edit, QContextMenuEvent::Mouse), nullptr);

    TKvnPopUp Shared;
    Edit.APopUp = &Shared;
    Click(&Edit, Qt::RightButton, 8);
    EXPECT_EQ(Edit.Model().Caret(), 7) << "the shared menu comes instead";
    EXPECT_EQ(MenuOpenedBy(Edit, QContextMenuEvent::Mouse), &Shared);
    EXPECT_EQ(MenuOpenedBy(Edit, QContextMenuEvent::Keyboard), &Shared);

    QMenu Own;
    Own.addAction(QStringLiteral("Own"));
    // The edit's own menu comes before the shared one in APopUp. With it set, a right click places
    // the caret again.
    Edit.PopupMenu = &Own;
    EXPECT_EQ(MenuOpenedBy(Edit, QContextMenuEvent::Mouse), &Own);
    Click(&Edit, Qt::RightButton, 8);
    EXPECT_EQ(Edit.Model().Caret(), 1);
}

TEST(KvnEdit, SpecialCharactersReplaceTheSelection)
{
    TKvnEdit Edit;
    Edit.SetText(QStringLiteral("R=10k"));
    Edit.show();
    Edit.setFocus(Qt::MouseFocusReason);
    Press(&Edit, Qt::Key_End);
    // Selects the k, which the inserted character has to replace and which has to stay when the
    // choice is cancelled.
    Press(&Edit, Qt::Key_Left, QString(), Qt::ShiftModifier);
    bool Cancel = true;
    // The handler refers to the local variable Cancel, so that both outcomes run through the same
    // handler. It is removed again before the test goes on.
    SetKvnEditInsertSymbolHandler([&](bool& ACancelled) {
        ACancelled = Cancel;
        return QChar(0x2126);
    });
    Edit.InsertSymbol();
    EXPECT_EQ(Edit.Text(), QStringLiteral("R=10k")) << "cancelled";
    Cancel = false;
    Edit.InsertSymbol();
    EXPECT_EQ(Edit.Text(), QStringLiteral("R=10") + QChar(0x2126));
    EXPECT_EQ(Edit.Model().Caret(), 5) << "the caret stays in front of the character";
    SetKvnEditInsertSymbolHandler({});

    // Without a handler the kit's character map answers: OK untouched gives the euro sign.
    modeltest::TEnglishTexts Texts;
    InstallDialogPresenter();
    // Queued before InsertSymbol(), which does not return until the character dialog is closed.
    // The dialog has to be answered from within its own event loop.
    QTimer::singleShot(0, [] {
        auto* Picker = qobject_cast<TCharPickerForm*>(QApplication::activeModalWidget());
        ASSERT_NE(Picker, nullptr);
        EXPECT_EQ(Picker->Grid->item(0, 0)->text(), QString(QChar(0x20AC)));
        Picker->OkButton->click();
    });
    Edit.InsertSymbol();
    SetDialogPresenter({});
    // The caret was still in front of the first inserted character, so the euro sign lands before
    // it.
    EXPECT_EQ(Edit.Text(), QString::fromUtf8("R=10€") + QChar(0x2126));
}

TEST(KvnEdit, PlainEditModeKeepsTheTextAndTheHandlers)
{
    TKvnEdit Edit;
    Edit.SetBehaviour(bhHiLow);
    Edit.SetCharCase(kcUpperCase);
    Edit.SetText(QString::fromUtf8("«A«b"));
    int Changes = 0;
    QChar LastKey;
    Edit.OnChangeEvent = [&](TKvnEdit*) { ++Changes; };
    Edit.OnKeyPressEvent = [&](TKvnEdit*, QChar& AChar) {
        LastKey = AChar;
        // Handing back a null character swallows the key. The handler still sees it, so LastKey is
        // x although the text does not change.
        if (AChar == u'x')
            AChar = QChar();
    };
    Edit.resize(120, 22);
    Edit.show();
    Edit.SetForceNormalEdit(true);
    ASSERT_NE(Edit.NormalEdit(), nullptr);
    EXPECT_EQ(Edit.Text(), QStringLiteral("AB")) << "the plain text, without markers";
    EXPECT_EQ(Edit.NormalEdit()->geometry(), Edit.rect());
    // Sets the cursor behind the text without selecting, otherwise the typed letter could land
    // elsewhere or replace something.
    Edit.NormalEdit()->end(false);
    TypeInto(Edit.NormalEdit(), "cx");
    EXPECT_EQ(LastKey, QChar(u'x'));
    EXPECT_EQ(Edit.Text(), QStringLiteral("ABC")) << "case rule kept, x dropped by the handler";
    // The c is the one change counted. Switching the mode and the swallowed x report none.
    EXPECT_EQ(Changes, 1);
    Edit.SetForceNormalEdit(false);
    EXPECT_EQ(Edit.NormalEdit(), nullptr);
    // The text typed in the plain edit is taken over, and the marks lost on entering that mode do
    // not come back.
    EXPECT_EQ(Edit.Text(), QStringLiteral("ABC"));
    Edit.setFocus(Qt::MouseFocusReason);
    Press(&Edit, Qt::Key_End);
    TypeInto(&Edit, "d");
    EXPECT_EQ(LastKey, QChar(u'd'));
    EXPECT_EQ(Edit.Text(), QStringLiteral("ABCD"));
}

// The keys the edit has no use for belong to its dialog, in both edit modes.
TEST(KvnEdit, EscAndReturnGoOnToTheDialog)
{
    for (const bool Plain : {false, true}) {
        // A new dialog is built for each key and mode, since the key under test closes it.
        for (const auto& [Key, Text, Wanted] :
             {std::tuple{int(Qt::Key_Return), "\r", QDialog::Accepted},
              std::tuple{int(Qt::Key_Enter), "\r", QDialog::Accepted},
              std::tuple{int(Qt::Key_Escape), "\x1b", QDialog::Rejected}}) {
            SCOPED_TRACE(testing::Message() << "plain " << Plain << ", key " << Key);
            TMrlDialog Dialog;
            auto* Ok = new QPushButton(QStringLiteral("OK"), &Dialog);
            Ok->setDefault(true);
            QObject::connect(Ok, &QPushButton::clicked, &Dialog, &QDialog::accept);
            auto* Edit = new TKvnEdit(&Dialog);
            Edit->move(0, 30);
            Edit->SetForceNormalEdit(Plain);
            // Neither Accepted nor Rejected, so a dialog that did not finish is noticed.
            int Finished = -1;
            QObject::connect(&Dialog, &QDialog::finished, [&](int AResult) { Finished = AResult; });
            Dialog.show();
            Edit->setFocus();
            // In plain mode the inner line edit has the focus and gets the keys, so they have to
            // pass through it to reach the dialog.
            QWidget* Focus = Plain ? static_cast<QWidget*>(Edit->NormalEdit()) : Edit;
            TypeInto(Focus, "a");
            Press(Focus, Key, QString::fromLatin1(Text));
            EXPECT_EQ(Finished, Wanted);
            EXPECT_EQ(Edit->Text(), QStringLiteral("a")) << "the key typed nothing";
        }
    }
}

TEST(KvnEdit, GoldenMarksSelectionAndMask)
{
    TKvnEdit Edit;
    Edit.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    Edit.resize(150, 22);
    Edit.SetBehaviour(bhHiLow);
    Edit.SetText(QString::fromUtf8("«RESET« K»1» Motor"));
    Edit.show();
    Edit.setFocus(Qt::MouseFocusReason);
    Press(&Edit, Qt::Key_Home);
    // Moves the caret in front of the fourth letter. The next five steps select "ET K1", which
    // covers both kinds of marks and a plain space.
    for (int i = 0; i < 3; ++i)
        Press(&Edit, Qt::Key_Right);
    for (int i = 0; i < 5; ++i)
        Press(&Edit, Qt::Key_Right, QString(), Qt::ShiftModifier);
    modeltest::ExpectGolden(Edit.grab().toImage(), "kvnedit_marks", Golden);

    TKvnEdit Masked;
    Masked.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    Masked.resize(150, 22);
    Masked.SetMaskString("##/-##/-####");
    // Fills three of the eight places, so the picture shows typed and empty places together.
    TypeInto(&Masked, "123");
    modeltest::ExpectGolden(Masked.grab().toImage(), "kvnedit_mask", Golden);
}

namespace {

// Opens a text history in a temporary folder with three entries, and shows a focused edit for the
// drop-down list to attach to.
class KvnCompletion : public ::testing::Test {
protected:
    void SetUp() override
    {
        HashInit(Dir.Path(), QStringLiteral("k.act"));
        HashAddTextCase(QStringLiteral("Motor 2"));
        HashAddTextCase(QStringLiteral("Motor 1"));
        HashAddTextCase(QStringLiteral("Pump"));
        Edit.resize(150, 22);
        Edit.move(100, 100);
        Edit.show();
        Edit.setFocus(Qt::MouseFocusReason);
    }
    // The history is global. It is closed here while the folder still exists, and
    // KvnCompletionSwitch relies on none being active.
    void TearDown() override { HashDone(); }
    QStringList Shown() const
    {
        QStringList Items;
        const TCompletionDropDown* D = Edit.DropDown();
        // A hidden list counts as empty, even if it still holds items from before.
        for (int i = 0; D->Shown() && i < D->List()->count(); ++i)
            Items << D->List()->item(i)->text();
        return Items;
    }
    mrltest::TempDir Dir;
    TKvnEdit Edit;
};

} // namespace

TEST_F(KvnCompletion, TheFirstLetterOffersBothMotorsAndEnterTakesOne)
{
    Edit.SetAutoCom(true);
    ASSERT_TRUE(Edit.AutoCom());
    TypeInto(&Edit, "M");
    // The list does not follow the order of adding, in which "Motor 2" came first.
    EXPECT_EQ(Shown(), (QStringList{"Motor 1", "Motor 2"}));
    EXPECT_EQ(Edit.DropDown()->Window()->pos(), Edit.mapToGlobal(QPoint(0, Edit.height() + 1)));
    Edit.move(130, 140);
    EXPECT_EQ(Edit.DropDown()->Window()->pos(), Edit.mapToGlobal(QPoint(0, Edit.height() + 1)))
        << "the list follows the edit";
    Press(&Edit, Qt::Key_Down);
    // The first key goes to "Motor 1" and the second to "Motor 2". Return then takes the entry
    // instead of leaving the edit.
    Press(&Edit, Qt::Key_Down);
    Press(&Edit, Qt::Key_Return);
    EXPECT_EQ(Edit.Text(), QStringLiteral("Motor 2"));
    EXPECT_FALSE(Edit.DropDown()->Shown());
    EXPECT_EQ(Edit.Model().Caret(), 8);
    // No stored text begins with "Motor 20", so nothing is offered.
    TypeInto(&Edit, "0");
    EXPECT_TRUE(Shown().isEmpty());
    Edit.AddAutoComText();
    Edit.SetText(QString::fromUtf8("Ω"));
    Edit.AddAutoComText();
    // The text added last stands first.
    EXPECT_EQ(Hash().Texts().first(), QString::fromUtf8("Ω")) << "texts stay Unicode";
}

TEST_F(KvnCompletion, CtrlSpaceOffersWithoutTypingASpace)
{
    Edit.SetForceAutoCom(true);
    TypeInto(&Edit, "Mo");
    EXPECT_FALSE(Edit.DropDown()->Shown()) << "only on demand";
    Press(&Edit, Qt::Key_Space, " ", Qt::ControlModifier);
    EXPECT_EQ(Shown(), (QStringList{"Motor 1", "Motor 2"}));
    EXPECT_EQ(Edit.Text(), QStringLiteral("Mo"));
    // The same keys close an open list again, and no space is typed either way.
    Press(&Edit, Qt::Key_Space, " ", Qt::ControlModifier);
    EXPECT_FALSE(Edit.DropDown()->Shown());
    EXPECT_EQ(Edit.Text(), QStringLiteral("Mo"));
}

TEST(KvnCompletionSwitch, NoHistoryNoCompletion)
{
    ASSERT_FALSE(HashActive());
    TKvnEdit Edit;
    // Without an active history neither switch can be turned on, so both getters still answer
    // false.
    Edit.SetAutoCom(true);
    Edit.SetForceAutoCom(true);
    EXPECT_FALSE(Edit.AutoCom());
    EXPECT_FALSE(Edit.ForceAutoCom());
}

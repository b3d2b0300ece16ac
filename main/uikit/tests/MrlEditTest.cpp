/*
 * Tests the marked edit box, its combo box, the popup menus and the completion list, mostly
 * through real key events. A marked box keeps a mode for each visible character; text() gives the
 * bare characters, Text() the text with marks, and CharModeText() the modes. The tests compare
 * these views after typing, deleting, undoing and pasting. Completion draws on a global history,
 * which must be opened before a box can switch completion on and is closed again after each test.
 */
#include "uikit/MrlEdit.h"
#include "model/tests/ModelTestSettings.h"
#include "model/tests/ModelTestSupport.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/History.h"
#include "uikit/EditMenus.h"
#include "uikit/MessageDialog.h"
#include "uikit/SmallDialogs.h"
#include "uikit/tests/UikitGolden.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

// AKey and AText are separate parts of an event: the key code picks commands such as Backspace,
// while the text is what gets inserted.
void Key(QWidget* AWidget, int AKey, const QString& AText = QString(),
         Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
{
    QKeyEvent Press(QEvent::KeyPress, AKey, AModifiers, AText);
    QApplication::sendEvent(AWidget, &Press);
}

void Type(QWidget* AWidget, const QString& AText)
{
    // Qt's codes for letter keys are those of the capitals, so "m" is sent as Key_M with the text
    // "m". Going key by key runs the box's own handling after each character.
    for (QChar c : AText)
        Key(AWidget, c.toUpper().unicode(), QString(c));
}

struct TMarkedBox {
    TMarkedBox()
    {
        // Marks count in this behaviour alone; a box left as constructed keeps them as ordinary
        // text, as the case of Normal shows.
        Edit.SetBehaviour(bhHiLow);
        Edit.resize(150, 24);
    }
    TMrlEdit Edit;
};

} // namespace

TEST(MrlEdit, MarkedTextBothWays)
{
    // Modes has one sign per visible character: # for none, + for upper line, - for underline, *
    // for both. In "«A»B«C»" the upper line starts at A, the underline joins at B, and the upper
    // line ends before C, which gives "+*-".
    struct TCase {
        const char* Text;
        const char* Visible;
        const char* Modes;
    };
    for (const TCase& Case :
         std::vector<TCase>{{"«AB«C", "ABC", "++#"}, {"«A»B«C»", "ABC", "+*-"}}) {
        SCOPED_TRACE(Case.Text);
        TMarkedBox Box;
        Box.Edit.SetText(QString::fromUtf8(Case.Text));
        EXPECT_EQ(Box.Edit.text(), QString::fromUtf8(Case.Visible));
        EXPECT_EQ(Box.Edit.CharModeText(), QString::fromUtf8(Case.Modes));
        EXPECT_EQ(Box.Edit.Text(), QString::fromUtf8(Case.Text));
    }
    TMarkedBox NoHi;
    // A null character switches the upper-line mark off.
    NoHi.Edit.SetHiLine(QChar());
    NoHi.Edit.SetText(QStringLiteral("«A"));
    EXPECT_EQ(NoHi.Edit.text(), QStringLiteral("«A")) << "171 is an ordinary character";
    TMrlEdit Normal;
    Normal.SetText(QStringLiteral("«A«"));
    EXPECT_EQ(Normal.text(), QStringLiteral("«A«"));
    EXPECT_EQ(Normal.Text(), QStringLiteral("«A«"));
}

TEST(MrlEdit, TypingAndBackspaceKeepTheMarks)
{
    TMarkedBox Box;
    Box.Edit.SetText(QStringLiteral("A»BC»"));
    Box.Edit.setCursorPosition(2);
    Type(&Box.Edit, QStringLiteral("X"));
    // The caret stood at visible position 2, after B; marks do not count in cursor positions.
    EXPECT_EQ(Box.Edit.Text(), QStringLiteral("A»BXC»")) << "between under-lined B and C";
    Box.Edit.end(false);
    Type(&Box.Edit, QStringLiteral("Y"));
    EXPECT_EQ(Box.Edit.Text(), QStringLiteral("A»BXC»Y")) << "at the end: unmarked";

    Box.Edit.SetText(QStringLiteral("«A«BC»D»"));
    Box.Edit.setSelection(1, 2);
    // B and C go, leaving A with an upper line and D with an underline. Text() closes the first
    // mark before it opens the second.
    Key(&Box.Edit, Qt::Key_Backspace);
    EXPECT_EQ(Box.Edit.Text(), QStringLiteral("«A«»D»")) << Box.Edit.Text().toStdString();
    EXPECT_EQ(Box.Edit.CharModeText(), QStringLiteral("+-"));

    // A repeated character typed before its twin takes the mode after the caret.
    Box.Edit.SetText(QStringLiteral("A»BB»C"));
    Box.Edit.setCursorPosition(1);
    Type(&Box.Edit, QStringLiteral("B"));
    // ABBC becomes ABBBC, and the text alone does not tell which B is new. The modes must still
    // grow from "#--#" by one underline.
    EXPECT_EQ(Box.Edit.CharModeText(), QStringLiteral("#---#"));
    Key(&Box.Edit, Qt::Key_Z, QString(), Qt::ControlModifier);
    // The expected string is built from the current length, so there must be one mode per
    // character after undo as well.
    EXPECT_EQ(Box.Edit.CharModeText(), QString(Box.Edit.text().size(), u'#'))
        << "undo drops the marks";
}

TEST(MrlEdit, CopyAndPasteCarryTheMarksOfTheWholeText)
{
    TMarkedBox From, To;
    From.Edit.SetText(QStringLiteral("«AB«C"));
    From.Edit.selectAll();
    From.Edit.CopyMarked();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("«AB«C"));
    To.Edit.SetText(QStringLiteral("»X»"));
    To.Edit.end(false);
    To.Edit.PasteMarked();
    EXPECT_EQ(To.Edit.text(), QStringLiteral("XABC"));
    EXPECT_EQ(To.Edit.Text(), QStringLiteral("X«AB«C")) << "the old marks are lost";
    // The position counts visible characters: X and the pasted ABC make 4, although Text() is
    // longer.
    EXPECT_EQ(To.Edit.cursorPosition(), 4);

    From.Edit.setSelection(1, 1);
    From.Edit.CutMarked();
    // A part of the text is copied without marks, while the characters left behind keep theirs.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("B"));
    EXPECT_EQ(From.Edit.Text(), QStringLiteral("«A«C"));
}

TEST(MrlEdit, LineBreaksAndControlCharactersBecomeSpaces)
{
    TMrlEdit Edit;
    Edit.insert(QStringLiteral("a\tb"));
    EXPECT_EQ(Edit.text(), QStringLiteral("a b"));
    Edit.AllowControlCharacters = true;
    // The switch acts when text is inserted, so the space made from the first tab stays a space.
    Edit.insert(QStringLiteral("\t"));
    EXPECT_EQ(Edit.text(), QStringLiteral("a b\t"));
}

TEST(MrlEdit, TheMenuTogglesMarksAndFollowsTheBox)
{
    TMarkedBox Box;
    TKvnPopUp Menu;
    Box.Edit.APopUp = &Menu;
    Box.Edit.SetText(QStringLiteral("ABC"));
    // The state of the menu items is worked out here, so PrepareMenu is called again after each
    // change to the selection, the marks or the callback.
    Box.Edit.PrepareMenu(&Menu);
    EXPECT_FALSE(Menu.fMenuItemCut->isEnabled());
    EXPECT_TRUE(Menu.fMenuItemUpLine->isVisible());
    EXPECT_FALSE(Menu.FMenuItemLinkText->isVisible());
    Box.Edit.setSelection(0, 2);
    Box.Edit.PrepareMenu(&Menu);
    EXPECT_TRUE(Menu.fMenuItemCopy->isEnabled());
    Menu.fMenuItemUpLine->trigger();
    EXPECT_EQ(Box.Edit.Text(), QStringLiteral("«AB«C"));
    // Having a link callback is enough to show the link item; a null underline mark hides the
    // underline item.
    Box.Edit.OnLinkText = [] {};
    Box.Edit.SetLowLine(QChar());
    Box.Edit.PrepareMenu(&Menu);
    EXPECT_TRUE(Menu.FMenuItemLinkText->isVisible());
    EXPECT_FALSE(Menu.fMenuItemUnderLine->isVisible());
    TMrlEdit Plain;
    Plain.PrepareMenu(&Menu);
    EXPECT_FALSE(Menu.fMenuItemUpLine->isVisible()) << "only in marked boxes";
}

TEST(MrlEdit, TheUntouchedPickerInsertsTheEuroSignWithTheModeAfterIt)
{
    modeltest::TEnglishTexts Texts;
    InstallDialogPresenter();
    TMarkedBox Box;
    Box.Edit.SetText(QStringLiteral("A»B»"));
    Box.Edit.setCursorPosition(1);
    // InsertSymbol blocks in the picker, so the click on OK has to be queued first.
    QTimer::singleShot(0, [] {
        auto* Picker = qobject_cast<TCharPickerForm*>(QApplication::activeModalWidget());
        ASSERT_NE(Picker, nullptr);
        Picker->OkButton->click();
    });
    Box.Edit.InsertSymbol();
    SetDialogPresenter({});
    // The caret stood between plain A and underlined B, and the new character takes the mode of B.
    EXPECT_EQ(Box.Edit.Text(), QStringLiteral("A»€B»"));
}

TEST(MrlEdit, GoldenMarkedEditAndCombo)
{
    TMarkedBox Box;
    Box.Edit.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    Box.Edit.SetText(QStringLiteral("«RESET« K»1»"));
    Box.Edit.setCursorPosition(0);
    modeltest::ExpectGolden(Box.Edit.grab().toImage(), "mrledit", Golden);

    TMrlComboBox Combo;
    Combo.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    Combo.SetItems({"«Reset«", "Set"});
    Combo.SetItemIndex(0);
    modeltest::ExpectGolden(Combo.grab().toImage(), "mrlcombobox", Golden);
}

TEST(MrlComboBox, ItemsTextIndexAndHeight)
{
    TMrlComboBox Combo;
    Combo.SetItems({"«Reset«", "Set"});
    EXPECT_EQ(Combo.ItemIndex(), -1);
    Combo.SetItemIndex(0);
    EXPECT_EQ(Combo.AnEdit->text(), QStringLiteral("Reset"));
    EXPECT_EQ(Combo.Text(), QStringLiteral("«Reset«"));
    // Note that -1 does not clear the choice; it is ignored just as 5 is, and item 0 stays chosen.
    Combo.SetItemIndex(-1);
    Combo.SetItemIndex(5);
    EXPECT_EQ(Combo.ItemIndex(), 0) << "an index outside the list changes nothing";
    Combo.AnComboBox->setCurrentIndex(1);
    EXPECT_EQ(Combo.Text(), QStringLiteral("Set")) << "choosing in the list";
    Combo.resize(148, 10);
    EXPECT_EQ(Combo.height(), 24);
    Combo.resize(200, 30);
    // Qt holds back the resize event of a hidden widget until it is shown, so the inner geometry
    // is read after this.
    Combo.show();
    EXPECT_EQ(Combo.AnEdit->geometry(), QRect(0, 1, 200 - 17, 30));
    bool DroppedDown = false;
    Combo.OnDropDown = [&] { DroppedDown = true; };
    Combo.AnComboBox->showPopup();
    EXPECT_TRUE(DroppedDown);
    Combo.AnComboBox->hidePopup();
}

TEST(EditBoxPopupMenu, LayoutsFollowTheOptions)
{
    // The box lives only as long as the lambda runs, so the item texts are copied out before it
    // goes.
    const auto Layout = [](TGenPopupOptions AOptions) {
        QLineEdit Box;
        QStringList Items;
        for (const QAction* A : AttachEditBoxPopupMenu(&Box, AOptions)->actions())
            Items << (A->isSeparator() ? QStringLiteral("-") : A->text());
        return Items;
    };
    EXPECT_EQ(Layout({goCopy, goPaste}), (QStringList{"Copy", "Paste"}));
    // Separators are not merged: with the middle groups left out, two stand side by side.
    EXPECT_EQ(Layout({goUndo, goSelectAll}), (QStringList{"Undo", "-", "-", "Select all"}));
    EXPECT_EQ(Layout(AllPopupOptions()), (QStringList{"Undo", "-", "Cut", "Copy", "Paste", "Delete",
                                                      "-", "Insert symbol", "-", "Select all"}));
}

TEST(EditBoxPopupMenu, AttachingTwiceKeepsTheMenuAndStatesFollowTheBox)
{
    QPlainTextEdit Memo;
    QMenu* Menu = AttachEditBoxPopupMenu(&Memo, AllPopupOptions());
    // The second call hands back the first menu and its options have no effect: Cut and Delete are
    // still found below.
    EXPECT_EQ(AttachEditBoxPopupMenu(&Memo, {goCopy}), Menu);
    EXPECT_EQ(static_cast<TEditBoxPopupMenu*>(Menu)->GetOwner(), &Memo);
    Memo.setPlainText(QStringLiteral("text"));
    static_cast<TEditBoxPopupMenu*>(Menu)->FPopupHelper->UpdateItems();
    const auto Enabled = [Menu](const char* AName) {
        for (const QAction* A : Menu->actions())
            if (A->objectName() == QLatin1String(AName))
                return A->isEnabled();
        // A missing item would otherwise read as disabled and let the EXPECT_FALSE lines pass.
        ADD_FAILURE() << AName;
        return false;
    };
    EXPECT_FALSE(Enabled("ActPopupCut"));
    EXPECT_FALSE(Enabled("ActPopupCopy"));
    EXPECT_FALSE(Enabled("ActPopupDelete"));
    EXPECT_TRUE(Enabled("ActPopupInsertSymbol"));
    EXPECT_TRUE(Enabled("ActPopupSelectAll"));
}

namespace {

class Completion : public ::testing::Test {
protected:
    void SetUp() override
    {
        HashInit(Dir.Path(), QStringLiteral("c.act"));
        Box.resize(150, 24);
        Box.move(100, 100);
        Box.show();
        Box.setFocus();
    }
    // TearDown runs before the members are destroyed, so the history is closed while its directory
    // still exists.
    void TearDown() override { HashDone(); }
    QStringList Shown() const
    {
        QStringList Items;
        // The list is read only while it is dropped down; a hidden list and an empty one both give
        // no items.
        for (int i = 0; Box.DropDownShown() && i < Box.AutoComList()->count(); ++i)
            Items << Box.AutoComList()->item(i)->text();
        return Items;
    }
    mrltest::TempDir Dir;
    TMrlEdit Box;
};

} // namespace

TEST(CompletionSwitch, AutoComBeforeTheHistoryStaysOff)
{
    // The history is global, so this test holds only if no earlier one left it open.
    ASSERT_FALSE(HashActive());
    TMrlEdit Box;
    Box.SetAutoCom(true);
    EXPECT_FALSE(Box.AutoCom());
    Box.SetForceAutoCom(true);
    EXPECT_FALSE(Box.ForceAutoCom());
}

TEST_F(Completion, PrefixCandidatesAlphabeticalAndNothingForAnExactSingleMatch)
{
    HashAddTextCase(QStringLiteral("Mount"));
    HashAddTextCase(QStringLiteral("Motor"));
    Box.SetAutoCom(true);
    ASSERT_TRUE(Box.AutoCom());
    Type(&Box, QStringLiteral("mo"));
    // The texts were added in the other order and with capitals, so the list is sorted and the
    // prefix is matched without regard to case.
    EXPECT_EQ(Shown(), (QStringList{"Motor", "Mount"}));
    HashDeleteText(QStringLiteral("Mount"));
    Box.clear();
    Type(&Box, QStringLiteral("Motor"));
    EXPECT_TRUE(Shown().isEmpty()) << "the only candidate equals the text";
    Box.clear();
    Type(&Box, QStringLiteral("motor"));
    // The exact-match rule does regard case: "motor" differs from "Motor", so the candidate is
    // still offered and can correct the spelling.
    EXPECT_EQ(Shown(), (QStringList{"Motor"}));
    Key(&Box, Qt::Key_Down);
    Key(&Box, Qt::Key_Return);
    EXPECT_EQ(Box.text(), QStringLiteral("Motor"));
    EXPECT_FALSE(Box.DropDownShown());
}

TEST_F(Completion, SevenOfTwentyRows)
{
    for (int i = 0; i < 20; ++i)
        HashAddTextCase(QStringLiteral("Pump %1").arg(i, 2, 10, QLatin1Char('0')));
    Box.SetAutoCom(true);
    Type(&Box, QStringLiteral("pu"));
    EXPECT_EQ(Shown().size(), 20);
    // All twenty candidates are in the list, but the window is only seven rows high.
    EXPECT_EQ(Box.DropDownRows(), 7);
    EXPECT_EQ(Box.AutoComList()->height(), 7 * Box.AutoComList()->sizeHintForRow(0) + 5);
    EXPECT_EQ(Box.DropDownWindow()->pos(), Box.mapToGlobal(QPoint(0, Box.height() + 1)));
}

TEST_F(Completion, CtrlSpaceShowsSimilarTextsAndHidesThemAgainWithoutASpace)
{
    HashAddTextCase(QStringLiteral("MOTOR"));
    Box.SetForceAutoCom(true);
    ASSERT_TRUE(Box.ForceAutoCom());
    // MOTR is not a prefix of MOTOR, so the match below must come from a search for similar texts.
    Type(&Box, QStringLiteral("MOTR"));
    EXPECT_FALSE(Box.DropDownShown()) << "completion is only on demand";
    Key(&Box, Qt::Key_Space, QStringLiteral(" "), Qt::ControlModifier);
    EXPECT_EQ(Shown(), (QStringList{"MOTOR"}));
    // The event carries a space as its text, so the box must swallow it both times for the text to
    // stay MOTR.
    Key(&Box, Qt::Key_Space, QStringLiteral(" "), Qt::ControlModifier);
    EXPECT_FALSE(Box.DropDownShown());
    EXPECT_EQ(Box.text(), QStringLiteral("MOTR"));
}

TEST_F(Completion, DeleteInTheListRemovesTheTextForGood)
{
    HashAddTextCase(QStringLiteral("Motor"));
    HashAddTextCase(QStringLiteral("Mount"));
    Box.SetAutoCom(true);
    Type(&Box, QStringLiteral("mo"));
    Key(&Box, Qt::Key_Down);
    // With a row chosen, Delete acts on the list and the history and leaves the typed "mo" alone,
    // which AddAutoComText then stores.
    Key(&Box, Qt::Key_Delete);
    EXPECT_EQ(Shown(), (QStringList{"Mount"}));
    EXPECT_EQ(Hash().Texts(), (QStringList{"Mount"}));
    Box.AddAutoComText();
    // Sorting disregards case here too; by character code the capital M would come first.
    EXPECT_EQ(Hash().Texts(), (QStringList{"mo", "Mount"}));
}

TEST_F(Completion, ABoxNearTheScreenBottomGetsFewerRows)
{
    for (int i = 0; i < 20; ++i)
        HashAddTextCase(QStringLiteral("Valve %1").arg(i, 2, 10, QLatin1Char('0')));
    const QRect Screen = Box.screen()->geometry();
    // This leaves about 60 pixels below the box. The row height depends on the font, so the test
    // checks bounds and no exact count.
    Box.move(Box.pos().x(), Screen.bottom() - Box.height() - 60);
    Box.SetAutoCom(true);
    Type(&Box, QStringLiteral("va"));
    ASSERT_TRUE(Box.DropDownShown());
    EXPECT_LT(Box.DropDownRows(), 7);
    EXPECT_GE(Box.DropDownRows(), 1);
}

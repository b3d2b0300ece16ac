/*
 * Drives a TCustomTranslationGrid over a small set of project texts and checks what the user would
 * see and what ends up stored in the texts. The base fixture owns the texts and the grid; the
 * derived one also shows the grid and adds helpers that open an editor, send keys and answer
 * message boxes. A test normally adds its texts, assigns the host callbacks, calls Init and then
 * acts through actions, events or grid methods. Results are read back from the view, the model,
 * the texts and the log. Because editing finishes in queued steps, the helpers run the event loop
 * before anything is checked.
 */
#include "plugins/translation/gui/TranslationGrid.h"

#include "foundation/gui/Gui.h"
#include "platform/print/PrinterUtils.h"
#include "platform/print/tests/CupsTestSupport.h"
#include "plugins/base/KvnDefs.h"
#include "plugins/translation/core/tests/TranslationFixtures.h"
#include "plugins/translation/gui/tests/GridPictures.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

using namespace translationtest;

// Danish is the source language in each Init here, while English and German are targets. German is
// left without translations in most places, which gives the tests a column of empty cells.
constexpr TLangID Danish = 1030, English = 1033, German = 1031;

// Base fixture for tests that need no keyboard input. The order of the members matters, since they
// are built from top to bottom and destroyed from bottom to top.
class TranslationGridTest : public TTranslationTest {
protected:
    // Returns the new text so that a test can go on with it, for example to add a German
    // translation or a page. With no AEnglish the translation is not set at all, and the English
    // cell counts as empty.
    TProjectText* Add(const String& AValue, const String& AEnglish = {})
    {
        TProjectText* Text = Texts.Add();
        Text->SetValue(AValue, true);
        if (!AEnglish.isEmpty())
            Text->Translations().SetItem(English, AEnglish, true);
        return Text;
    }
    // The grid gets a pointer to Texts, not a list of its own. Tests that add texts later call
    // Init again to have them shown, and those that choose default columns assign that callback
    // first, because Init asks for it.
    void Init()
    {
        TLangIDList Languages;
        Languages.Assign({English, German});
        Grid.Init(Danish, Languages, &Texts);
    }
    TProjectTexts Texts;
    // The grid takes its pictures from the program folder, which a test program is not in.
    struct TProgramFolder {
        // Runs in a constructor so that the folder is set during the construction of the fixture,
        // before the grid below is built.
        TProgramFolder() { KvnDefs().SetSystemDirectory(qEnvironmentVariable("MRL_PROGRAM_DIR")); }
    } ProgramFolder;
    // Has to stay the last member: it is built after the program folder is set and destroyed
    // before the texts it points to.
    TCustomTranslationGrid Grid;
};

TEST_F(TranslationGridTest, ActionsTextsAndEventsAsCreated)
{
    EXPECT_EQ(Grid.Action("ActionEdit")->shortcut(), QKeySequence(Qt::Key_Insert));
    EXPECT_EQ(Grid.Action("ActionTransferSrcTexts")->shortcut(),
              QKeySequence(Qt::ALT | Qt::Key_Insert));
    EXPECT_EQ(Grid.Action("ActionRemoveRecord")->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_Delete));
    EXPECT_TRUE(Grid.Action("ActionEdit")->isCheckable());
    EXPECT_FALSE(Grid.Action("ActionImport")->isVisible());
    EXPECT_TRUE(Grid.Action("ActionShowEqualTextsOnceOnly")->isChecked());
    EXPECT_TRUE(Grid.ChkShowEqualTextOnceOnly->isChecked());
    EXPECT_EQ(Grid.Action("ActionEdit")->text(), String("Edit"));
    EXPECT_EQ(Grid.LabelChkShowEqualTextOnceOnly->text(), String("Show identical texts once only"));
    EXPECT_EQ(Grid.ActionList("ActionListCommon").size(), 13u);
    // The grid has not been shown yet, so isVisible would be false for any child. isVisibleTo asks
    // whether the bar would appear if the grid did, which is the state meant here.
    EXPECT_FALSE(Grid.ToolBarTranslations->isVisibleTo(&Grid));
    // The row height is 16 pixels at 96 dots per inch and grows with the screen: 120 dots give 16
    // * 120 / 96 = 20, and 144 give 24. The dots per inch are a floating-point number, so nothing
    // is cut off before the rounding.
    EXPECT_EQ(
        TCustomTranslationGrid::DefaultRowHeight(),
        int(std::nearbyint(16 * QGuiApplication::primaryScreen()->logicalDotsPerInchX() / 96)));

    // A callback can be assigned once. The first assignment passes and the second throws, even
    // though it is a valid function too.
    Grid.SetOnCanEditText([](int, int) { return true; });
    try {
        Grid.SetOnCanEditText([](int, int) { return false; });
        // FAIL returns from the test instead of throwing, so the catch below cannot swallow it.
        FAIL() << "no error";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), String("Eventhandler already assigned"));
    }
    Grid.SetOnGetDefaultColumns([] { return TColumnOptions(tdPlacement | tdNotes); });
    EXPECT_THROW(Grid.SetOnGetDefaultColumns([] { return TColumnOptions(0); }), Exception);
}

TEST_F(TranslationGridTest, InitLaysOutTheHostsColumnsAndSharesTheWidth)
{
    Add("Motor", "Engine");
    Add("Pumpe");
    Grid.SetOnGetDefaultColumns([] { return TColumnOptions(tdPlacement | tdNotes); });
    // Counts the calls of the host's hook, which has to run exactly once for one Init.
    int Hooked = 0;
    Grid.DoInitView = [&](TCustomTranslationGrid&) { ++Hooked; };
    // The grid gets its size and handles the pending events before Init, so that the column widths
    // are worked out from a laid-out view.
    Grid.resize(800, 400);
    Grid.show();
    QApplication::processEvents();
    Init();
    EXPECT_EQ(Hooked, 1);
    EXPECT_EQ(Grid.Columns(), TColumnOptions(tdPlacement | tdNotes));
    EXPECT_EQ(Grid.StringGrid->model()->rowCount(), 2);
    // Row 0 of the model's own numbering is the header, so its display text is what the view's
    // header shows in capitals. Data rows therefore start at 1 in the model and at 0 in the view.
    EXPECT_EQ(Grid.StringGrid->model()
                  ->headerData(Grid.Model().SrcLanguageCol(), Qt::Horizontal)
                  .toString(),
              Grid.Model()
                  .GetCellText(Grid.Model().SrcLanguageCol(), 0, TCellPurpose::cpDisplay)
                  .toUpper());
    // Source, targets and notes share what the fixed and placement columns leave.
    const int Src = Grid.Model().SrcLanguageCol();
    EXPECT_EQ(Grid.ColumnWidth(Src), Grid.ColumnWidth(Src + 1));
    EXPECT_EQ(Grid.ColumnWidth(Src), Grid.ColumnWidth(Grid.Model().NotesCol()));
    EXPECT_GE(Grid.ColumnWidth(Grid.Model().PlacementCol()), 32);
    EXPECT_TRUE(Grid.Action("ActionTransferSrcTexts")->text().startsWith("Insert "));
    // One translated text is enough: "Engine" makes English count as found although "Pumpe" has no
    // translation, while German has none.
    EXPECT_TRUE(Grid.TranslationsFoundFor(English));
    EXPECT_FALSE(Grid.TranslationsFoundFor(German));
    // The search ignores case, as "pumpe" finds "Pumpe", and it makes the found text the selected
    // one. A value that is not there gives false.
    EXPECT_TRUE(Grid.GotoTextValue("pumpe"));
    EXPECT_EQ(Grid.SelectedText()->Value(), String("Pumpe"));
    EXPECT_FALSE(Grid.GotoTextValue("Ventil"));
    Grid.hide();
}

TEST_F(TranslationGridTest, HeaderClicksSortAndTheCheckBoxJoins)
{
    Add("b", "same");
    Add("a", "x");
    Add("b", "other");
    Init();
    QHeaderView* Header = Grid.StringGrid->horizontalHeader();
    const int Src = Grid.Model().SrcLanguageCol();
    // Emitting the signal stands for a click on the header. The first click on a column sorts it
    // ascending, the next one on the same column turns the order round.
    emit Header->sectionClicked(Src);
    EXPECT_EQ(Header->sortIndicatorSection(), Src);
    EXPECT_EQ(Header->sortIndicatorOrder(), Qt::AscendingOrder);
    emit Header->sectionClicked(Src);
    EXPECT_EQ(Header->sortIndicatorOrder(), Qt::DescendingOrder);
    // The label toggles the check box, and with it the joining.
    QMouseEvent Release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Grid.LabelChkShowEqualTextOnceOnly, &Release);
    EXPECT_FALSE(Grid.ChkShowEqualTextOnceOnly->isChecked());
    // Unjoined, the three texts take three rows. Joined again below, the two "b" texts share one
    // and two rows are left, although their translations "same" and "other" differ: joining goes
    // by the source text.
    EXPECT_EQ(Grid.StringGrid->model()->rowCount(), 3);
    Grid.ChkShowEqualTextOnceOnly->click();
    EXPECT_TRUE(Grid.Action("ActionShowEqualTextsOnceOnly")->isChecked());
    EXPECT_EQ(Grid.StringGrid->model()->rowCount(), 2);
    EXPECT_EQ(Grid.Columns() & tdTextIndex, 0u);
}

TEST_F(TranslationGridTest, JoinedRowsMarksAndASortedColumnAsShown)
{
    // Two texts with the same source but different translations, so that the joined row has no
    // single English value to show. The blanks around the word are part of the source.
    Add(" Motor ", "Engine");
    Add(" Motor ", "Drive");
    Add("Pumpe", "Pump")->Translations().SetItem(German, "Pumpe", true);
    Add("Ventil");
    Grid.SetOnGetDefaultColumns([] { return TColumnOptions(tdNotes); });
    Grid.resize(700, 260);
    Grid.show();
    QApplication::processEvents();
    Init();
    Grid.Model().SetJoinDublets(true);
    Grid.SortByColumn(Grid.Model().SrcLanguageCol());
    QApplication::processEvents();
    // The joined row sorts before "Pumpe" and "Ventil" and so is the view's row 0. Its cell shows
    // a placeholder instead of one of the two translations, and the hint adds the number 2.
    const QModelIndex Varies = Grid.StringGrid->model()->index(0, Grid.LanguageToColumn(English));
    EXPECT_EQ(Varies.data().toString(), String("(Varies)"));
    EXPECT_EQ(Varies.data(Qt::ToolTipRole).toString(), String("(Varies) (2)"));
    const QString Folder = qEnvironmentVariable("MRL_SCREENSHOT_DIR");
    // The picture is saved only when the variable names a folder. Otherwise the block is skipped,
    // and nothing in the test depends on it.
    if (!Folder.isEmpty()) {
        QDir().mkpath(Folder);
        Grid.grab().save(QDir(Folder).filePath("translation_grid.png"));
    }
    Grid.hide();
}

TEST_F(TranslationGridTest, ColumnActionsAndDeveloperAids)
{
    Add("Mo");
    Init();
    // The same action switches the column on and off. Column numbers can shift with each toggle,
    // so the test asks the model for them anew instead of keeping them.
    Grid.Action("ActionToggleNotesColumn")->trigger();
    EXPECT_TRUE(Grid.Columns() & tdNotes);
    EXPECT_GE(Grid.Model().NotesCol(), 0);
    Grid.Action("ActionToggleNotesColumn")->trigger();
    EXPECT_FALSE(Grid.Columns() & tdNotes);
    Grid.Action("ActionToggleColumnID")->trigger();
    // The index column goes directly behind the fixed column 0 and pushes the source column to the
    // right.
    EXPECT_EQ(Grid.Model().TextIndexCol(), 1);
    // The table holds the header as its first line, so one text gives two lines and the text
    // itself is found at index 1.
    const auto Table = Grid.DisplayTable();
    ASSERT_EQ(Table.size(), 2u);
    EXPECT_EQ(Table[1][std::size_t(Grid.Model().SrcLanguageCol())], String("Mo"));
    Grid.StringGrid->setCurrentIndex(
        Grid.StringGrid->model()->index(0, Grid.Model().SrcLanguageCol()));
    // Each character is written as its decimal code with a blank after it: "M" is 77 and "o" is
    // 111, which also explains the blank at the end.
    EXPECT_EQ(Grid.CurrentCellCodes(), String("TEXT=#77 #111 "));
    EXPECT_FALSE(Grid.PopupTestSubMenu->menuAction()->isVisible());
}

// A link into the project whose changes cannot be undone.
class TFixedLink : public TKvnTextLink {
public:
    // Only the value is kept here. Whatever else the grid asks of the link is answered by the base
    // class.
    String Value() const override { return FValue; }
    void SetValue(const String& AValue) override { FValue = AValue; }

private:
    String FValue;
};

// Fixture for tests that edit. It shows the grid and offers the helpers that imitate the user; row
// numbers passed to them are the model's, in which 0 is the header.
class TranslationGridEditTest : public TranslationGridTest {
protected:
    void SetUp() override
    {
        TranslationGridTest::SetUp();
        Grid.resize(700, 300);
        Grid.show();
        // Widgets get the keyboard focus only in the active window, and both the editor and the
        // typing tests depend on it.
        QApplication::setActiveWindow(&Grid);
    }
    // Turns a model row into the view's numbering: Cell(Src, 1) is the view's row 0. The index is
    // made afresh on each call, as one kept across a sort or a new Init may point to another text
    // or to nothing.
    QModelIndex Cell(int ACol, int AModelRow)
    {
        return Grid.StringGrid->model()->index(AModelRow - 1, ACol);
    }
    // Opens the editor on the cell, types AText over its text and presses AKey.
    void Type(const QModelIndex& ACell, const String& AText, int AKey = Qt::Key_Return)
    {
        // The order counts: the cell must be current before edit mode is switched on, and the
        // queued steps must have run before the editor can be found as the widget of that cell.
        Grid.StringGrid->setCurrentIndex(ACell);
        Grid.SetEditMode(true);
        Settle();
        auto* Editor = qobject_cast<QLineEdit*>(Grid.StringGrid->indexWidget(ACell));
        // This leaves only the helper, not the calling test, which goes on and reports its own
        // failures. An invalid cell ends here too, as it has no widget.
        ASSERT_NE(Editor, nullptr);
        Editor->setText(AText);
        Key(Editor, AKey);
    }
    // The event carries a key code but no text, so it suits command keys such as Return and
    // Escape. Characters are put in with setText or with an event that has text.
    static void Key(QWidget* ATarget, int AKey)
    {
        QKeyEvent Press(QEvent::KeyPress, AKey, Qt::NoModifier);
        QApplication::sendEvent(ATarget, &Press);
        Settle();
    }
    // The editor commits, closes and the grid answers in queued steps.
    static void Settle()
    {
        // A queued step can queue the next one, so a single pass could stop halfway through
        // storing a cell. Several passes let the chain run out.
        for (int Pass = 0; Pass < 5; ++Pass)
            QApplication::processEvents();
    }
    // Answers the next message boxes with these buttons, counting the questions.
    void Answer(std::vector<QMessageBox::StandardButton> AAnswers)
    {
        // Must be called before the action that asks, because a modal box blocks the caller until
        // it is closed. The timer keeps firing in the box's own event loop and presses the button
        // from there.
        auto* Poll = new QTimer(&Grid);
        Poll->setInterval(0);
        // The answers are copied into the lambda, which is mutable so that it can use them up one
        // by one. The list must hold at least one answer, and the timer goes once the last is
        // given, so a further question would get no click.
        QObject::connect(Poll, &QTimer::timeout, [this, Poll, AAnswers]() mutable {
            // Boxes are looked for among all top-level windows, and one that is closed but not yet
            // deleted is passed over by the visibility check. The box has to offer the expected
            // button, as button() returns null for one it lacks.
            for (QWidget* Window : QApplication::topLevelWidgets())
                if (auto* Box = qobject_cast<QMessageBox*>(Window); Box && Box->isVisible()) {
                    ++Asked;
                    Box->button(AAnswers.front())->click();
                    AAnswers.erase(AAnswers.begin());
                    if (AAnswers.empty())
                        Poll->deleteLater();
                    // One box for each timeout, so that an answer is not spent on a second box
                    // before the first click has taken effect.
                    return;
                }
        });
        Poll->start();
    }
    // Grows through the whole test and is not reset by Answer, so tests compare running totals.
    int Asked = 0;
};

TEST_F(TranslationGridEditTest, AnEmptySourceKeepsTheUserThereAndEscapeRestores)
{
    Add("Motor", "Engine");
    Init();
    const int Src = Grid.Model().SrcLanguageCol();
    Type(Cell(Src, 1), "");
    // Return on an empty source stores nothing: the cell stays modified, the text keeps "Motor",
    // and the editor stays open with the user's empty input.
    EXPECT_TRUE(Grid.ModifiedCell().IsModified);
    EXPECT_EQ(Texts.GetItem(0)->Value(), String("Motor"));
    auto* Editor = qobject_cast<QLineEdit*>(Grid.StringGrid->indexWidget(Cell(Src, 1)));
    ASSERT_NE(Editor, nullptr);
    EXPECT_TRUE(Editor->text().isEmpty());
    // Escape gives up the pending change. Only then does the cell count as unmodified and show the
    // stored value again.
    Key(Editor, Qt::Key_Escape);
    EXPECT_FALSE(Grid.ModifiedCell().IsModified);
    EXPECT_EQ(Cell(Src, 1).data().toString(), String("Motor"));

    // A translation is stored, the row below becomes current.
    Add("Pumpe");
    Init();
    int Changed = 0;
    Grid.OnCellModified = [&](int, int, const String&) { ++Changed; };
    // The blanks typed at the end are dropped on storing, so "Drive  " becomes "Drive". The host
    // is told once for the one cell.
    Type(Cell(Grid.LanguageToColumn(English), 1), "Drive  ");
    EXPECT_EQ(Texts.GetItem(0)->Translations().GetItem(English), String("Drive"));
    EXPECT_TRUE(Grid.ModifiedTranslations());
    EXPECT_TRUE(Grid.Modified());
    EXPECT_EQ(Changed, 1);
    // The view counts from 0, so row 1 is the second text, directly below the cell just stored.
    EXPECT_EQ(Grid.StringGrid->currentIndex().row(), 1);
}

TEST_F(TranslationGridEditTest, AHeaderClickSortsOnlyOnceThePendingCellIsStored)
{
    Add("Motor", "Engine");
    Add("Pumpe", "Drive");
    Init();
    const int Src = Grid.Model().SrcLanguageCol(), En = Grid.LanguageToColumn(English);
    QHeaderView* Header = Grid.StringGrid->horizontalHeader();
    Type(Cell(Src, 1), "");
    // The sort column is remembered rather than assumed, since the test only claims that the
    // refused click leaves it as it was.
    const int SortedBefore = Grid.Model().SortedByCol();
    emit Header->sectionClicked(En);
    EXPECT_EQ(Grid.Model().SortedByCol(), SortedBefore) << "an empty source is still pending";
    Key(Grid.StringGrid->indexWidget(Cell(Src, 1)), Qt::Key_Escape);
    // With nothing pending the same click now sorts, moves the current cell to the clicked column
    // and ends edit mode. By English, "Drive" comes before "Engine", which brings "Pumpe" to the
    // first row.
    emit Header->sectionClicked(En);
    EXPECT_EQ(Grid.Model().SortedByCol(), En);
    EXPECT_EQ(Grid.StringGrid->currentIndex().column(), En);
    EXPECT_FALSE(Grid.EditMode());
    EXPECT_FALSE(Grid.Action("ActionEdit")->isChecked());
    EXPECT_EQ(Cell(Src, 1).data().toString(), String("Pumpe")) << "Drive before Engine";
}

TEST_F(TranslationGridEditTest, ADuplicateSourceIsRefused)
{
    Add("Motor");
    Add("Pumpe");
    Grid.SetSourceDubletsAllowed(false);
    Init();
    const int Src = Grid.Model().SrcLanguageCol();
    // The row is found by its content, so the test does not depend on the order in which Init
    // shows the texts. With two rows it can only be 1 or 2.
    const int PumpeRow = Cell(Src, 1).data().toString() == String("Pumpe") ? 1 : 2;
    Type(Cell(Src, PumpeRow), "Motor");
    EXPECT_TRUE(Log().contains(QStringLiteral("The text \"Motor\" is already in the dictionary")));
    // Unlike an empty source, a duplicate does not stay pending: the refusal is logged, and both
    // the text and the cell go back to "Pumpe".
    EXPECT_FALSE(Grid.ModifiedCell().IsModified);
    EXPECT_EQ(Texts.GetItem(1)->Value(), String("Pumpe"));
    EXPECT_EQ(Cell(Src, PumpeRow).data().toString(), String("Pumpe"));
}

TEST_F(TranslationGridEditTest, ChangesThatCannotBeUndoneAskUntilYesToAll)
{
    SetToolArguments({});
    for (const char* Value : {"Motor", "Pumpe", "Ventil"}) {
        // Add of the fixture would give a text of the usual kind, so these are built by hand
        // around a link whose changes cannot be taken back.
        auto* Text = new TProjectText(&Texts, std::make_unique<TFixedLink>());
        Texts.Add(Text);
        Text->SetValue(Value, true);
        Text->Origin().OriginTextType = TOriginTextType::ottNormal;
        Text->Origin().KvnTextType = 1;
    }
    Init();
    const int Src = Grid.Model().SrcLanguageCol();
    // Looked up before each edit, because a stored value may change the order of the rows. If the
    // value is missing, -1 leads to an invalid cell, and Type then fails for want of an editor.
    const auto RowOf = [&](const char* AValue) {
        for (int Row = 1; Row <= 3; ++Row)
            if (Cell(Src, Row).data().toString() == String(AValue))
                return Row;
        return -1;
    };
    // Two answers serve three edits. No leaves "Motor" as it was, YesToAll stores "Pumpe 1", and
    // "Ventil 1" is then stored without a question, so the count stays at 2.
    Answer({QMessageBox::No, QMessageBox::YesToAll});
    Type(Cell(Src, RowOf("Motor")), "Motor 1");
    EXPECT_EQ(Asked, 1);
    EXPECT_EQ(Texts.GetItem(0)->Value(), String("Motor"));
    Type(Cell(Src, RowOf("Pumpe")), "Pumpe 1");
    EXPECT_EQ(Asked, 2);
    EXPECT_EQ(Texts.GetItem(1)->Value(), String("Pumpe 1"));
    Type(Cell(Src, RowOf("Ventil")), "Ventil 1");
    EXPECT_EQ(Asked, 2);
    EXPECT_EQ(Texts.GetItem(2)->Value(), String("Ventil 1"));
}

TEST_F(TranslationGridEditTest, AJoinedTextChangesAllOrNone)
{
    Add("Motor", "Engine");
    Add("Motor", "Drive");
    int Questions = 0;
    // Agrees to the first question, refuses the second and would agree to any later one. A total
    // of exactly 2 thus proves that asking stops at the refusal.
    Grid.SetOnCanModifyValue([&](TText*, const String&) { return ++Questions != 2; });
    Init();
    Grid.Model().SetJoinDublets(true);
    const int Src = Grid.Model().SrcLanguageCol();
    Type(Cell(Src, 1), "Motor 2");
    EXPECT_EQ(Questions, 2); // the group, then its texts up to the refusal
    EXPECT_TRUE(Log().contains(QStringLiteral("At least one of the texts cannot be modified")));
    // Neither text has changed, not even one that might have been allowed: all texts of the row
    // are asked before the first is written.
    EXPECT_EQ(Texts.GetItem(0)->Value(), String("Motor"));
    EXPECT_EQ(Texts.GetItem(1)->Value(), String("Motor"));
    // Left empty, a varying cell keeps both translations.
    const int En = Grid.LanguageToColumn(English);
    EXPECT_EQ(Cell(En, 1).data().toString(), String("(Varies)"));
    // Leaving the editor empty on such a cell means no change. Taking it as a new value would wipe
    // both "Engine" and "Drive".
    Type(Cell(En, 1), "");
    EXPECT_FALSE(Grid.ModifiedCell().IsModified);
    EXPECT_EQ(Texts.GetItem(0)->Translations().GetItem(English), String("Engine"));
    EXPECT_EQ(Texts.GetItem(1)->Translations().GetItem(English), String("Drive"));
}

TEST_F(TranslationGridEditTest, EditModeNeedsTextsAndTheHostsConsent)
{
    // Before Init even the joining action is off; it comes on with Init, whether or not there are
    // texts.
    EXPECT_FALSE(Grid.Action("ActionShowEqualTextsOnceOnly")->isEnabled());
    Init();
    // Without texts: one empty row, find and replace off, no edit mode.
    EXPECT_EQ(Grid.StringGrid->model()->rowCount(), 1);
    EXPECT_FALSE(Grid.Action("ActionSearchFind")->isEnabled());
    EXPECT_FALSE(Grid.Action("ActionSearchReplace")->isEnabled());
    EXPECT_TRUE(Grid.Action("ActionShowEqualTextsOnceOnly")->isEnabled());
    // A host shows the actions it needs (a hidden action counts as disabled).
    Grid.Action("ActionExport")->setVisible(true);
    Grid.Action("ActionTranslateUsingDictionary")->setVisible(true);
    // While a task runs, its own action stays enabled and the export is blocked. Going back to no
    // task releases the export again.
    Grid.SetTaskState(TTaskState::tsIsTranslatingUsingDictionary);
    EXPECT_FALSE(Grid.Action("ActionExport")->isEnabled());
    EXPECT_TRUE(Grid.Action("ActionTranslateUsingDictionary")->isEnabled());
    Grid.SetTaskState(TTaskState::tsNoTask);
    EXPECT_TRUE(Grid.Action("ActionExport")->isEnabled());
    // The request is ignored without an error, and the checkable action must not stay pressed as
    // if edit mode were on.
    Grid.SetEditMode(true);
    EXPECT_FALSE(Grid.EditMode());
    EXPECT_FALSE(Grid.Action("ActionEdit")->isChecked());
    Add("Motor");
    // Now there is a text, so the refusal of edit mode can only come from the host. Finding is
    // still offered, as it changes nothing.
    Grid.SetOnCanEditText([](int, int) { return false; });
    Init();
    Grid.SetEditMode(true);
    EXPECT_FALSE(Grid.EditMode());
    Grid.StringGrid->setCurrentIndex(Cell(Grid.Model().SrcLanguageCol(), 1));
    EXPECT_TRUE(Grid.Action("ActionSearchFind")->isEnabled());
}

// A character typed on a cell starts editing it with that character; keys with Ctrl and Delete
// do not.
TEST_F(TranslationGridEditTest, TypingOnACellEditsIt)
{
    Add("Motor", "Engine");
    Add("Pumpe");
    Init();
    const QModelIndex Target = Cell(Grid.LanguageToColumn(English), 2);
    Grid.StringGrid->setCurrentIndex(Target);
    Grid.StringGrid->setFocus();
    ASSERT_FALSE(Grid.EditMode());
    // Both keys arrive with a control character as their text, 0x7f for Delete and 0x03 for
    // Ctrl+C. A grid that only looked for non-empty text would start editing on them. Inside this
    // loop Key is the key code and hides the helper of that name.
    for (const auto& [Key, Modifiers] : {std::pair{int(Qt::Key_Delete), Qt::NoModifier},
                                         std::pair{int(Qt::Key_C), Qt::ControlModifier}}) {
        QKeyEvent Press(QEvent::KeyPress, Key, Modifiers,
                        Key == Qt::Key_Delete ? QString(QChar(0x7f)) : QStringLiteral("\x03"));
        QApplication::sendEvent(Grid.StringGrid, &Press);
        Settle();
        EXPECT_FALSE(Grid.EditMode()) << Key;
    }
    QKeyEvent Press(QEvent::KeyPress, Qt::Key_P, Qt::ShiftModifier, QStringLiteral("P"));
    QApplication::sendEvent(Grid.StringGrid, &Press);
    Settle();
    EXPECT_TRUE(Grid.EditMode());
    auto* Editor = qobject_cast<QLineEdit*>(Grid.StringGrid->indexWidget(Target));
    ASSERT_NE(Editor, nullptr);
    // Inserted at the cursor, "ump" completes the "P" that opened the editor. The stored "Pump"
    // shows that the first character was neither lost nor left selected and overwritten.
    Editor->insert(QStringLiteral("ump"));
    Key(Editor, Qt::Key_Return);
    EXPECT_EQ(Texts.GetItem(1)->Translations().GetItem(English), String("Pump"));
}

TEST_F(TranslationGridEditTest, SourceTextsFillEmptyTargetCells)
{
    Add("Motor");
    Add("Pumpe", "Pump");
    Add("Ventil");
    Init();
    const int De = Grid.LanguageToColumn(German), En = Grid.LanguageToColumn(English);
    String Told;
    Grid.OnCellModified = [&](int, int, const String& AValue) { Told = AValue; };
    Grid.StringGrid->setCurrentIndex(Cell(De, 1));
    Grid.StringGrid->selectionModel()->select(QItemSelection(Cell(De, 1), Cell(De, 3)),
                                              QItemSelectionModel::ClearAndSelect);
    // With true the copied source gets a mark of the target language at its end, so "Motor"
    // becomes "Motor<DEU>". Each text is compared with its own source, whatever row it stands in.
    Grid.TransferSrcTexts(true);
    for (int I = 0; I < 3; ++I)
        EXPECT_EQ(Texts.GetItem(I)->Translations().GetItem(German),
                  Texts.GetItem(I)->Value() + "<DEU>");
    EXPECT_TRUE(Told.endsWith("<DEU>"));
    EXPECT_TRUE(Grid.ModifiedTranslations());
    // Only empty cells: the existing English translation stays.
    Grid.StringGrid->setCurrentIndex(Cell(En, 1));
    Grid.StringGrid->selectionModel()->select(QItemSelection(Cell(En, 1), Cell(En, 3)),
                                              QItemSelectionModel::ClearAndSelect);
    // With false the source is copied without a mark, as the plain "Motor" shows. The selection
    // covers filled and empty cells alike, and the filled one is skipped.
    Grid.TransferSrcTexts(false);
    EXPECT_EQ(Texts.GetItem(1)->Translations().GetItem(English), String("Pump"));
    EXPECT_EQ(Texts.GetItem(0)->Translations().GetItem(English), String("Motor"));
}

TEST_F(TranslationGridEditTest, FindAndReplaceAll)
{
    Add("Pumpe", "Pump");
    Add("Motor", "Motor one");
    Add("Ventil", "motor two");
    Add("Relæ", "Motor three");
    Init();
    // Puts the rows in the order in which the texts were added, so that model row 2 is Texts item
    // 1. The row numbers below rely on it.
    Grid.Model().SortByTextIndex();
    const int En = Grid.LanguageToColumn(English);
    Grid.StringGrid->setCurrentIndex(Cell(En, 1)); // "Pump": no match
    // Case is ignored: "MOTOR" finds "Motor one" in the second row, which the view counts as 1.
    EXPECT_TRUE(Grid.FindNext("MOTOR", 0, true));
    EXPECT_EQ(Grid.StringGrid->currentIndex().row(), 1);
    EXPECT_FALSE(Grid.FindNext("nothing", 0, true));
    // Back to the first row, so that the replacing starts above all three matches.
    Grid.StringGrid->setCurrentIndex(Cell(En, 1));
    // Four steps: three replacements, the last step finds nothing more.
    EXPECT_EQ(Grid.ReplaceAll("motor", "Engine", 0, true), 4);
    EXPECT_TRUE(Log().contains(QStringLiteral("3 texts were replaced"))) << Log().toStdString();
    // Only the matching part is replaced and the rest of the translation stays. "motor two" in
    // small letters becomes "Engine two" as well.
    EXPECT_EQ(Texts.GetItem(1)->Translations().GetItem(English), String("Engine one"));
    EXPECT_EQ(Texts.GetItem(2)->Translations().GetItem(English), String("Engine two"));
    EXPECT_EQ(Texts.GetItem(3)->Translations().GetItem(English), String("Engine three"));
    EXPECT_EQ(Texts.GetItem(0)->Translations().GetItem(English), String("Pump"));
}

TEST_F(TranslationGridEditTest, TheFindDialogSearchesTheCurrentColumn)
{
    Add("Motor", "Engine");
    Add("Pumpe", "Pump");
    Init();
    Grid.Model().SortByTextIndex();
    const int En = Grid.LanguageToColumn(English);
    Grid.StringGrid->setCurrentIndex(Cell(En, 1));
    // The trigger returns while the dialog is open, so the test can go on to find it by its name
    // among the grid's children and work with it.
    Grid.Action("ActionSearchFind")->trigger();
    auto* Dialog = Grid.findChild<QDialog*>("FindDialog");
    ASSERT_NE(Dialog, nullptr);
    // The title names the column that was current on opening, using the header text from row 0.
    EXPECT_EQ(Dialog->windowTitle(),
              "Find (" + Grid.Model().GetCellText(En, 0, TCellPurpose::cpDisplay) + ")");
    Dialog->findChild<QLineEdit*>("EditFind")->setText("pump");
    for (QPushButton* Button : Dialog->findChildren<QPushButton*>())
        if (Button->text() == String("Find next"))
            Button->click();
    EXPECT_EQ(Grid.StringGrid->currentIndex().row(), 1);
    // The second search starts from the hit and goes on past it. "Pump" occurs once in the column,
    // so the grid reports that nothing was found.
    for (QPushButton* Button : Dialog->findChildren<QPushButton*>())
        if (Button->text() == String("Find next"))
            Button->click();
    EXPECT_TRUE(Log().contains(QStringLiteral("Find:  Text not found")));
    Dialog->close();
}

TEST_F(TranslationGridEditTest, ClipboardAndPasteOffer)
{
    Add("Motor", "Engine");
    Init();
    const int Src = Grid.Model().SrcLanguageCol();
    Grid.StringGrid->setCurrentIndex(Cell(Src, 1));
    Grid.CopyToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), String("Motor"));
    // The first data row and the first column after the fixed ones offer paste too.
    Grid.UpdatePaste();
    EXPECT_TRUE(Grid.Action("ActionEditPaste")->isVisible());
    QGuiApplication::clipboard()->setText("Drive");
    Grid.StringGrid->setCurrentIndex(Cell(Grid.LanguageToColumn(English), 1));
    // Pasting opens the editor with the text but does not store it, so Return has to follow before
    // the translation can be checked.
    Grid.PasteFromClipboard();
    Key(Grid.StringGrid->indexWidget(Grid.StringGrid->currentIndex()), Qt::Key_Return);
    EXPECT_EQ(Texts.GetItem(0)->Translations().GetItem(English), String("Drive"));
    QGuiApplication::clipboard()->clear();
    Grid.UpdatePaste();
    EXPECT_FALSE(Grid.Action("ActionEditPaste")->isVisible());
}

// A text that counts how often its place in the project was to be shown.
class TShownText : public TProjectText {
public:
    using TProjectText::TProjectText;
    void ExecuteTextLink(kvn::IKvnDocument* ADoc) override
    {
        // Nothing is opened. The call is only counted and its document kept, so that a test can
        // tell who triggered it and with what.
        ++Shown;
        Document = ADoc;
    }
    int Shown = 0;
    kvn::IKvnDocument* Document = nullptr;
};

TEST_F(TranslationGridEditTest, ThePopUpFollowsTheCellUnderTheMouse)
{
    auto* Text = new TShownText(&Texts);
    Texts.Add(Text);
    Text->SetValue("Motor", true);
    Add("Pumpe", "Pump");
    Grid.SetOnGetDefaultColumns([] { return TColumnOptions(tdPlacement); });
    Init();
    Settle();
    const int Src = Grid.Model().SrcLanguageCol(), En = Grid.LanguageToColumn(English),
              Place = Grid.Model().PlacementCol();
    // The middle of a cell in the view's own coordinates, which the mouse methods of the grid
    // expect and the events below are sent with.
    const auto At = [&](int ACol, int AModelRow) {
        return Grid.StringGrid->visualRect(Cell(ACol, AModelRow)).center();
    };
    const auto Shows = [&](const char* AName) { return Grid.Action(AName)->isVisible(); };
    // Sends a full click to the viewport, where a table view receives its mouse events. On release
    // the list of held buttons is empty, as the button is already up.
    const auto Click = [&](Qt::MouseButton AButton, const QPoint& APos) {
        QWidget* Viewport = Grid.StringGrid->viewport();
        QMouseEvent Press(QEvent::MouseButtonPress, APos, Viewport->mapToGlobal(APos), AButton,
                          AButton, Qt::NoModifier);
        QApplication::sendEvent(Viewport, &Press);
        QMouseEvent Release(QEvent::MouseButtonRelease, APos, Viewport->mapToGlobal(APos), AButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Viewport, &Release);
        Settle();
    };
    const int MotorRow = Cell(Src, 1).data().toString() == String("Motor") ? 1 : 2;
    // The rows are 1 and 2, so the difference from 3 gives the other one.
    const int PumpRow = 3 - MotorRow;

    // A right click outside the selection makes that cell current; a fixed cell keeps the column.
    Grid.StringGrid->setCurrentIndex(Cell(Src, MotorRow));
    Grid.ContextMenuAt(At(En, PumpRow));
    EXPECT_EQ(Grid.StringGrid->currentIndex(), Cell(En, PumpRow));
    // Column 0 is the fixed handle of the row. Only the row follows the mouse, and the current
    // column stays English.
    Grid.ContextMenuAt(At(0, MotorRow));
    EXPECT_EQ(Grid.StringGrid->currentIndex(), Cell(En, MotorRow));

    // One position of the mouse and which of the three actions it should show.
    struct TCase {
        int Col, Row;
        bool Copy, Transfer, Goto;
    };
    // Over an empty translation nothing is copied but the source may fill it; the placement
    // cell offers only to show the text in the project.
    for (const TCase& Case :
         {TCase{Src, MotorRow, true, false, false}, TCase{En, PumpRow, true, true, false},
          TCase{En, MotorRow, false, true, false}, TCase{Place, MotorRow, false, false, true}}) {
        // This case list is about visibility alone. Filling is visible over "Pump" too, although
        // that cell already has a translation; whether it is enabled is checked after the loop.
        Grid.UpdateMouseActions(At(Case.Col, Case.Row));
        EXPECT_EQ(Shows("ActionEditCopy"), Case.Copy) << Case.Col << "/" << Case.Row;
        EXPECT_EQ(Shows("ActionTransferSrcTexts"), Case.Transfer) << Case.Col << "/" << Case.Row;
        EXPECT_EQ(Shows("ActionGotoProjectText"), Case.Goto) << Case.Col << "/" << Case.Row;
        EXPECT_FALSE(Shows("ActionEditCut")) << "only in the editor";
    }
    // Filling is enabled only while a selected row of the current column is empty.
    Grid.StringGrid->setCurrentIndex(Cell(En, PumpRow));
    Grid.UpdateMouseActions(At(En, PumpRow));
    EXPECT_FALSE(Grid.Action("ActionTransferSrcTexts")->isEnabled());
    EXPECT_TRUE(Grid.Action("ActionEditCopy")->isEnabled());
    // Rows 1 and 2 take in the empty translation of "Motor", which turns filling on. Copying needs
    // a single cell and goes off.
    Grid.StringGrid->selectionModel()->select(QItemSelection(Cell(En, 1), Cell(En, 2)),
                                              QItemSelectionModel::ClearAndSelect);
    Grid.UpdateMouseActions(At(En, PumpRow));
    EXPECT_TRUE(Grid.Action("ActionTransferSrcTexts")->isEnabled());
    EXPECT_FALSE(Grid.Action("ActionEditCopy")->isEnabled()) << "two cells selected";

    // In the editor with characters selected, cut and delete are offered; delete not for source.
    Grid.StringGrid->setCurrentIndex(Cell(En, PumpRow));
    Grid.SetEditMode(true);
    Settle();
    auto* Editor = qobject_cast<QLineEdit*>(Grid.StringGrid->indexWidget(Cell(En, PumpRow)));
    ASSERT_NE(Editor, nullptr);
    Editor->selectAll();
    Grid.UpdateMouseActions(At(En, PumpRow));
    EXPECT_TRUE(Shows("ActionEditCut"));
    EXPECT_TRUE(Shows("ActionEditDelete"));
    Grid.UpdateMouseActions(At(Src, PumpRow));
    EXPECT_FALSE(Shows("ActionEditDelete"));
    Key(Editor, Qt::Key_Escape);

    // A left click on a placement cell shows the text's place with the host's document; a click
    // on the row's handle selects the whole row with edit mode off.
    auto* Document = reinterpret_cast<kvn::IKvnDocument*>(quintptr(0x10));
    Grid.OnGetActiveDocument = [&] { return Document; };
    Click(Qt::LeftButton, At(Place, MotorRow));
    EXPECT_EQ(Text->Shown, 1);
    EXPECT_EQ(Text->Document, Document);
    // The right click shows nothing, but it leaves the placement cell as the one last under the
    // mouse, which the action triggered next works on.
    Click(Qt::RightButton, At(Place, MotorRow));
    EXPECT_EQ(Text->Shown, 1) << "only the left button";
    Grid.Action("ActionGotoProjectText")->trigger();
    EXPECT_EQ(Text->Shown, 2) << "the action works on the cell last under the mouse";
    Grid.StringGrid->setCurrentIndex(Cell(Place, MotorRow));
    Key(Grid.StringGrid, Qt::Key_Return);
    EXPECT_EQ(Text->Shown, 3) << "Enter on a placement cell";
    Click(Qt::LeftButton, At(0, PumpRow));
    EXPECT_FALSE(Grid.EditMode());
    // The selection holds one index for each column, which is how a fully selected row is told
    // from a single cell.
    EXPECT_EQ(Grid.StringGrid->selectionModel()->selectedIndexes().size(),
              Grid.Model().columnCount());
    EXPECT_EQ(Grid.SelectedText(), Grid.GetTextFromRow(PumpRow));
}

TEST_F(TranslationGridEditTest, TheEyeShowsWhetherATextsPlaceCanBeShown)
{
    // Three situations: a text on a page, one without a page, and two equal texts that each have a
    // page but share one row once joined.
    Add("Motor")->Origin().SetPage("1", 0, false);
    Add("Ventil");
    for (int I = 0; I < 2; ++I)
        Add("Pumpe")->Origin().SetPage("2", 1, false);
    Grid.SetOnGetDefaultColumns([] { return TColumnOptions(tdPlacement); });
    Init();
    Grid.Model().SetJoinDublets(true);
    Settle();
    const int Src = Grid.Model().SrcLanguageCol(), Place = Grid.Model().PlacementCol();
    const auto RowOf = [&](const char* AValue) {
        for (int Row = 1; Row <= Grid.StringGrid->model()->rowCount(); ++Row)
            if (Cell(Src, Row).data().toString() == String(AValue))
                return Row;
        return -1;
    };
    // Only a text on a page is shown; a joined row of two texts is not.
    EXPECT_TRUE(Grid.TextLinkExecutable(RowOf("Motor")));
    EXPECT_FALSE(Grid.TextLinkExecutable(RowOf("Ventil")));
    EXPECT_FALSE(Grid.TextLinkExecutable(RowOf("Pumpe")));

    // A selected or current cell can be painted with its own background or frame, which would
    // spoil the comparison of pixels.
    Grid.StringGrid->clearSelection();
    Grid.StringGrid->setCurrentIndex(QModelIndex());
    Settle();
    TGui& Module = Grid.GuiModule();
    const auto Painted = [&](int ARow) { return CellCorner(*Grid.StringGrid, Cell(Place, ARow)); };
    const auto Expected = [&](const QImage& AEye) {
        return OnCellBackground(*Grid.StringGrid, AEye);
    };
    const QImage Eye = Module.SmallImagelist()->Image(TCustomTranslationGrid::EyeImageIndex);
    const QImage Greyed = Module.SmallDisabledImages.Image(TCustomTranslationGrid::EyeImageIndex);
    // If both pictures came out alike, for instance because neither could be loaded, the two
    // comparisons below would prove nothing.
    ASSERT_NE(Expected(Eye), Expected(Greyed)) << "the picture is drawn";
    EXPECT_EQ(Painted(RowOf("Motor")), Expected(Eye));
    EXPECT_EQ(Painted(RowOf("Ventil")), Expected(Greyed));
}

TEST_F(TranslationGridTest, TheToolBarsLookAsTheMainSettingsSay)
{
    // Without a file every flag is on and the colours are the defaults.
    const TGridToolBarLook Defaults = TGridToolBarLook::Read(Dir.File("none.ini"));
    EXPECT_TRUE(Defaults.UseLargeIcons && Defaults.GradientBars && Defaults.FlatButtons);
    EXPECT_EQ(Defaults.HotTrackColor, QColor(0xD2, 0xE3, 0x91));
    EXPECT_EQ(Defaults.GradientBarColor, QColor(0xC0, 0xC7, 0xCB));

    // The three flags cover the reading of values: "YES" in capitals is on, while "no" and "1" are
    // off.
    Dir.Write("KVNCAD.INI", "[DisplaySetup]\nUseLargeIcons=no\nGradientBars=YES\nFlatButtons=1\n"
                            "[ColorSetup]\nHotTrackColor=255\n");
    const TGridToolBarLook Look = TGridToolBarLook::Read(Dir.File("KVNCAD.INI"));
    EXPECT_FALSE(Look.UseLargeIcons);
    EXPECT_TRUE(Look.GradientBars);
    EXPECT_FALSE(Look.FlatButtons) << "only Yes is on";
    // The number holds red in its lowest byte: 255 is 0x0000FF, so red is 255 and green and blue
    // are 0.
    EXPECT_EQ(Look.HotTrackColor, QColor(Qt::red));
    // The two looks differ in the icon size: without large icons the bars use 16 pixels, with them
    // 24. Applying the second look must undo the first.
    Grid.ApplyToolBarLook(Look);
    EXPECT_EQ(Grid.ToolBarTranslations->iconSize(), QSize(16, 16));
    Grid.ApplyToolBarLook(Defaults);
    EXPECT_EQ(Grid.ToolBarDictionary->iconSize(), QSize(24, 24));
}

// A grid that keeps what is dropped on it.
class TDropGrid : public TCustomTranslationGrid {
public:
    // Keeps the text and its row instead of storing anything. Row starts at -1, which is no row,
    // and takes the model's numbering.
    void DropText(TText* AText, int, int ARow) override
    {
        Dropped = AText;
        Row = ARow;
    }
    TText* Dropped = nullptr;
    int Row = -1;
};

TEST_F(TranslationGridEditTest, TextsDragOnlyToAnotherGridsDataRows)
{
    Add("Motor");
    Init();
    // Declared before the grid that shows them, so that they outlive it at the end of the test.
    TProjectTexts OtherTexts;
    OtherTexts.Add()->SetValue("Pumpe", true);
    TDropGrid Other;
    TLangIDList Languages;
    Languages.Assign({English});
    Other.Init(Danish, Languages, &OtherTexts);
    Other.resize(400, 200);
    Other.show();
    QApplication::processEvents();
    // The data describes the text in model row 1, and the caller has to delete it. One object
    // serves for all the attempts below.
    std::unique_ptr<QMimeData> Data(Grid.DragData(1));
    EXPECT_FALSE(Grid.CanAcceptDrop(Data.get(), 1)); // onto itself
    EXPECT_TRUE(Other.CanAcceptDrop(Data.get(), 1));
    EXPECT_FALSE(Other.CanAcceptDrop(Data.get(), 0)); // the header
    EXPECT_FALSE(Other.CanAcceptDrop(Data.get(), 2)); // no text there
    // Plain text from elsewhere is refused even if its words equal a text of the grid, since it
    // does not come from a translation grid.
    QMimeData Foreign;
    Foreign.setText("Motor");
    EXPECT_FALSE(Other.CanAcceptDrop(&Foreign, 1));
    // Dropped on the other grid's first data row.
    const QRect Target = Other.StringGrid->visualRect(Other.StringGrid->model()->index(0, 1));
    EXPECT_FALSE(Grid.DropAt(Data.get(), Target.center()));
    EXPECT_TRUE(Other.DropAt(Data.get(), Target.center()));
    EXPECT_EQ(Other.Dropped, Texts.GetItem(0));
    EXPECT_EQ(Other.Row, 1);

    // The events of a drop reach the grid through its view; other data is refused.
    Other.Dropped = nullptr;
    QWidget* Viewport = Other.StringGrid->viewport();
    QDragEnterEvent Enter(Target.center(), Qt::CopyAction, Data.get(), Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(Viewport, &Enter);
    EXPECT_TRUE(Enter.isAccepted());
    QDropEvent Drop(QPointF(Target.center()), Qt::CopyAction, Data.get(), Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(Viewport, &Drop);
    EXPECT_TRUE(Drop.isAccepted());
    EXPECT_EQ(Other.Dropped, Texts.GetItem(0));
    QDragMoveEvent ForeignMove(Target.center(), Qt::CopyAction, &Foreign, Qt::LeftButton,
                               Qt::NoModifier);
    QApplication::sendEvent(Viewport, &ForeignMove);
    EXPECT_FALSE(ForeignMove.isAccepted());
}

TEST_F(TranslationGridEditTest, SelectionsOfTexts)
{
    Add("Motor");
    Add("Pumpe");
    Add("Ventil");
    Init();
    Grid.Model().SortByTextIndex();
    EXPECT_TRUE(Grid.SelectText(Texts.GetItem(1)));
    EXPECT_EQ(Grid.StringGrid->currentIndex().row(), 1);
    // No text to select gives false and is not an error.
    EXPECT_FALSE(Grid.SelectText(nullptr));
    // The selected rows' texts, only with the source column in the selection.
    const int Src = Grid.Model().SrcLanguageCol();
    // Four cells in two rows give two texts, so a row counts once however many of its cells are
    // selected.
    Grid.StringGrid->selectionModel()->select(QItemSelection(Cell(Src, 2), Cell(Src + 1, 3)),
                                              QItemSelectionModel::ClearAndSelect);
    TIntfPtr<ITextList> Selected = Grid.GetSelectedTexts();
    ASSERT_TRUE(Selected);
    EXPECT_EQ(Selected->TextCount(), 2);
    Grid.StringGrid->selectionModel()->select(Cell(Src + 1, 2),
                                              QItemSelectionModel::ClearAndSelect);
    // Without the source column there is no list at all, rather than an empty one.
    EXPECT_FALSE(Grid.GetSelectedTexts());
    EXPECT_TRUE(Grid.SelectText(Texts.GetItem(2), Src + 1));
    EXPECT_EQ(Grid.StringGrid->currentIndex(), Cell(Src + 1, 3));
    // No cell is pending, so the form may close.
    EXPECT_TRUE(Grid.FormCloseQueryHandler());
}

TEST_F(TranslationGridEditTest, ThePrinterByName)
{
    printtest::TPrivateCups Cups;
    if (!Cups.SkipReason().isEmpty())
        GTEST_SKIP() << Cups.SkipReason().toStdString();
    // The process number in the queue's name keeps test programs that run at the same time apart.
    const QString Second =
        Cups.AddQueue(QStringLiteral("second%1").arg(QCoreApplication::applicationPid()),
                      QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"));
    ResetPrintServer();
    // With a single printer the choice by name could not be told from the fallback, so at least
    // two are required.
    ASSERT_GE(PrinterNames().size(), 2);
    TCustomTranslationGrid::SetSelectedPrinterName(Second);
    EXPECT_EQ(TCustomTranslationGrid::SelectedPrinterName(), Second);
    // An unknown name: the system's default, else the first.
    TCustomTranslationGrid::SetSelectedPrinterName(QStringLiteral("no such printer"));
    const QString Default = QPrinterInfo::defaultPrinterName();
    EXPECT_EQ(TCustomTranslationGrid::SelectedPrinterName(),
              PrinterNames().contains(Default) ? Default : PrinterNames().front());
}

TEST_F(TranslationGridEditTest, GotoEmptyAndPrinting)
{
    Add("Motor", "Engine");
    Add("Pumpe");
    Add("Ventil", "Valve");
    Init();
    Grid.Model().SortByTextIndex();
    const int En = Grid.LanguageToColumn(English);
    // The search starts at the last row while the only empty English cell lies above it. It is
    // found all the same, so the search is not limited to the rows below.
    Grid.StringGrid->setCurrentIndex(Cell(En, 3));
    Grid.GotoEmpty(En);
    EXPECT_EQ(Grid.StringGrid->currentIndex(), Cell(En, 2));
    EXPECT_TRUE(Grid.EditMode());
    // Ends the edit mode that GotoEmpty switched on, so that the printing starts without an open
    // editor.
    Grid.SetEditMode(false);

    QPrinter Printer(QPrinter::HighResolution);
    // Writing to a PDF file needs no real printer, and the result can be read back as text.
    Printer.setOutputFormat(QPrinter::PdfFormat);
    const QString Pdf = Dir.File(QStringLiteral("grid.pdf"));
    Printer.setOutputFileName(Pdf);
    EXPECT_EQ(Grid.PrintTo(Printer), 1);
    QProcess ToText;
    ToText.start(QStringLiteral("pdftotext"),
                 {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
    // Waits without a time limit. If the program cannot be started this gives false and the test
    // stops here.
    ASSERT_TRUE(ToText.waitForFinished(-1));
    const QString Text = QString::fromUtf8(ToText.readAllStandardOutput());
    EXPECT_TRUE(Text.contains(QStringLiteral("Valve"))) << Text.toStdString();
    EXPECT_TRUE(Text.contains(QStringLiteral("Pumpe")));
}

// A text whose notes cannot be read.
class TBrokenText : public TProjectText {
public:
    using TProjectText::TProjectText;
    // Throws from a plain read, so the failure comes up while the notes cell is being drawn or
    // asked for its hint.
    String Description() const override { throw Exception(QStringLiteral("link gone")); }
};

TEST_F(TranslationGridTest, AFailingCellIsDrawnEmptyAndLoggedOnce)
{
    Add("Motor");
    Texts.Add(new TBrokenText(&Texts));
    Texts.Add(new TBrokenText(&Texts));
    Grid.SetOnGetDefaultColumns([] { return TColumnOptions(tdNotes); });
    Grid.resize(600, 200);
    Init();
    Grid.show();
    QApplication::processEvents();
    const QImage Shown = Grid.grab().toImage();
    EXPECT_FALSE(Shown.isNull());
    // Two failing texts, drawn both on showing and again for the picture, still leave a single
    // entry. Otherwise each repaint would fill the log.
    EXPECT_EQ(Log().count(QStringLiteral("a cell cannot be drawn: link gone")), 1);
    // Its hint is empty rather than a failure out of Qt's event handling.
    const QModelIndex Broken = Grid.StringGrid->model()->index(1, Grid.Model().NotesCol());
    EXPECT_FALSE(Broken.data(Qt::ToolTipRole).isValid());
    Grid.hide();
}

} // namespace

// A bar narrower than its buttons moves the last ones to its overflow menu instead of cutting
// every caption.
TEST_F(TranslationGridTest, EveryToolBarButtonShowsItsWholeCaption)
{
    Add("Motor");
    Init();
    Grid.ApplyToolBarLook(TGridToolBarLook::Read(Dir.File("none.ini")));
    // These actions are made visible by the test, as a host would do, to put more captions on the
    // bar than it may have room for.
    for (const char* Name : {"ActionExport", "ActionImport", "ActionTranslateUsingDictionary",
                             "ActionTransferToDictionary", "ActionDictionaryOptions"})
        Grid.Action(QLatin1String(Name))->setVisible(true);
    Grid.ToolBarTranslations->show();
    Grid.resize(600, 400);
    Grid.show();
    QApplication::processEvents();
    for (QToolButton* Button : Grid.ToolBarTranslations->findChildren<QToolButton*>()) {
        // Buttons moved to the overflow menu are not visible, and the button that opens that menu
        // has no action of its own. Neither has a caption to measure here.
        if (!Button->isVisibleTo(&Grid) || Button->defaultAction() == nullptr)
            continue;
        // The size hint is the room a button wants for its whole caption, so a smaller width would
        // mean cut text.
        EXPECT_GE(Button->width(), Button->sizeHint().width()) << Button->text().toStdString();
    }
}

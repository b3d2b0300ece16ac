// The special characters dialog: the shortcut file, the grid's cells and columns, the code edit
// and the recently used characters.

#include "dialogs/InsertCharDialog.h"

#include "main/dialogs/tests/DialogShot.h"
#include "main/dialogs/tests/FormAnswer.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/model/tests/ModelTestSupport.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "platform/graphics/Canvas.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The shortcut pairs are state shared outside the fixture, so they are reset before and after each
// test. Without that, a pair bound in one test would still answer KeyOfChar in the next.
class InsertCharDialogTest : public ::testing::Test {
protected:
    InsertCharDialogTest() { ResetShortCutPairs(); }
    ~InsertCharDialogTest() override { ResetShortCutPairs(); }
    // The path lies in a temporary folder made anew for each test, so the file does not exist
    // until WriteIni or a dialog writes it.
    String IniFile() const { return Dir.filePath(QStringLiteral("CharShortCuts.ini")); }
    // A failed ASSERT leaves only this helper, and the test goes on. The file is closed, and so
    // flushed, when F goes out of scope.
    void WriteIni(const QByteArray& AText) const
    {
        QFile F(IniFile());
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(AText);
    }
    // A file that cannot be opened reads as empty, so the content checks fail on their own.
    QByteArray ReadIni() const
    {
        QFile F(IniFile());
        return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
    }
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
    QTemporaryDir Dir;
};

TEST_F(InsertCharDialogTest, TheShortcutFileLoadsSkipsDamageAndTheLaterLineWins)
{
    // First use: no file, only U+23DA on E.
    TInsertSymbolDialog::EnableShortcuts(QKeySequence(QStringLiteral("Ctrl+D")), IniFile());
    ASSERT_EQ(ShortCutPairs().size(), 1u);
    EXPECT_EQ(KeyOfChar(QChar(0x23DA)), 'E');
    // The modifier comes from the command's own shortcut: Ctrl+D turns key J into Ctrl+J, although
    // J has no pair yet.
    EXPECT_EQ(PairShortcut('J'), QKeySequence(QStringLiteral("Ctrl+J")));

    ResetShortCutPairs();
    // Both sides are hexadecimal: 004A is the key J and 03A9 the character. The second line has a
    // damaged key and the third a damaged value, so two of the four remain. The count of 2 also
    // shows that the first-use pair on E is not added to pairs read from a file.
    WriteIni("[InsertChar]\n004A=03A9\nzz=1234\n0031=xyz\n0032=2082\n");
    TInsertSymbolDialog::EnableShortcuts(QKeySequence(QStringLiteral("Ctrl+D")), IniFile());
    ASSERT_EQ(ShortCutPairs().size(), 2u);
    EXPECT_EQ(KeyOfChar(QChar(0x03A9)), 'J');
    EXPECT_EQ(KeyOfChar(QChar(0x2082)), '2');

    // Binding K to U+03A9 in a dialog: saved beside the old line, and K wins when read again.
    dlgtest::AnswerForm<TInsertSymbolDialog>(
        Answerer, QDialog::Rejected, [](TInsertSymbolDialog& F) {
            F.SetSelectionBox({0x03A9});
            F.SelectBoxCell(0);
            EXPECT_TRUE(F.CmbShortcut->isEnabled());
            EXPECT_EQ(F.CmbShortcut->currentData().toInt(), 'J');
            // The list items carry the key code as their data, so findData turns K into the row
            // that the handler expects.
            F.CmbShortcutSelect(F.CmbShortcut->findData('K'));
        });
    String Last;
    ShowInsertSymbolDialog(nullptr, nullptr, QStringLiteral("DejaVu Sans"), Last);
    // The form was answered with Rejected, yet the binding holds: a shortcut is bound and saved
    // when it is picked, without waiting for OK.
    EXPECT_EQ(KeyOfChar(QChar(0x03A9)), 'K');
    const QByteArray Saved = ReadIni();
    EXPECT_TRUE(Saved.contains("004A=03A9")) << Saved.toStdString();
    EXPECT_TRUE(Saved.contains("004B=03A9")) << Saved.toStdString();
    // Memory is emptied first, so the next answer can come only from the saved file, where J and K
    // both name U+03A9.
    ResetShortCutPairs();
    TInsertSymbolDialog::EnableShortcuts(QKeySequence(QStringLiteral("Ctrl+D")), IniFile());
    EXPECT_EQ(KeyOfChar(QChar(0x03A9)), 'K');
}

// No fixture is needed here: these functions work on their arguments alone, without a dialog or
// the shortcut pairs.
TEST(InsertCharCells, ColumnsCellsAndCodes)
{
    // Each step is tested on both sides: 959 still gives 20 columns and 960 gives 32, then 1439
    // gives 32 and 1440 gives 48.
    const struct {
        int Width, Columns;
    } Widths[] = {{100, 20}, {959, 20}, {960, 32}, {1439, 32}, {1440, 48}};
    for (const auto& W : Widths)
        EXPECT_EQ(CharGridColumns(W.Width), W.Columns) << W.Width;

    // A range is a first code and a count, and the cells run on through the ranges. Cells 0 to 2
    // are 0x20 to 0x22, cells 3 to 19 are 0x391 to 0x3A1, and cells 20 to 26 are 0x3A3 to 0x3A9.
    // Cell 27 is therefore the first one past the end and gives 0, as a negative cell does.
    const TCharRanges Ranges = {{0x20, 3}, {0x391, 17}, {0x3A3, 7}};
    EXPECT_EQ(CellToChar(Ranges, 0), u' ');
    EXPECT_EQ(CellToChar(Ranges, 3), char16_t(0x391));
    EXPECT_EQ(CellToChar(Ranges, 20), char16_t(0x3A3));
    EXPECT_EQ(CellToChar(Ranges, 27), 0);
    EXPECT_EQ(CellToChar(Ranges, -1), 0);
    // U+03A2 is not in the font: the next code present.
    EXPECT_EQ(CellToChar(Ranges, FirstCellAtLeast(Ranges, 0x3A2)), char16_t(0x3A3));
    EXPECT_EQ(CellToChar(Ranges, FirstCellAtLeast(Ranges, 0x3A9)), char16_t(0x3A9));
    // No range reaches 0x3B0, so there is no cell to give. The -1 fits CellToChar, which answers 0
    // for it.
    EXPECT_EQ(FirstCellAtLeast(Ranges, 0x3B0), -1);

    // Parsing drops the part that is not hexadecimal and the empty one. Writing back gives four
    // upper-case digits, so 03a9 becomes 03A9.
    EXPECT_EQ(LastCharsText(ParseLastChars(QStringLiteral("03a9;zz;;2082"))),
              QStringLiteral("03A9;2082"));
    std::vector<char16_t> Box = {1, 2, 3};
    // The last argument is the most the box may hold. A character already present does not move; a
    // new one goes to the front, and the last is dropped when the box is full: adding 9 to 1, 2, 3
    // with a limit of 3 pushes out the 3. With a limit of 4, adding 8 drops nothing.
    AddToSelectionBox(Box, 2, 3);
    EXPECT_EQ(Box, (std::vector<char16_t>{1, 2, 3}));
    AddToSelectionBox(Box, 9, 3);
    EXPECT_EQ(Box, (std::vector<char16_t>{9, 1, 2}));
    AddToSelectionBox(Box, 8, 4);
    EXPECT_EQ(Box, (std::vector<char16_t>{8, 9, 1, 2}));
}

TEST_F(InsertCharDialogTest, TypingACodeChoosesItAndTheBoxRemembersIt)
{
    TInsertSymbolDialog::EnableShortcuts(QKeySequence(), String());
    const QStringList Fonts = {QStringLiteral("KORVANE"), QStringLiteral("DejaVu Sans")};
    dlgtest::AnswerForm<TInsertSymbolDialog>(
        Answerer, QDialog::Accepted, [](TInsertSymbolDialog& F) {
            EXPECT_EQ(F.ComboBoxFonts->currentText(), QStringLiteral("DejaVu Sans"));
            EXPECT_GT(F.GlyphCount(), 1000);
            // A first use shows the 14 default characters.
            EXPECT_EQ(F.SelectionBoxChars(), DefaultLastChars());
            // Without a shortcut on the command the list holds only its no-shortcut item.
            EXPECT_EQ(F.CmbShortcut->count(), 1);
            EXPECT_FALSE(F.CmbShortcut->isEnabled());
            F.EditCharacterCode->setText(QStringLiteral("3A9"));
            // QLineEdit sends textEdited only for typing by the user, not for setText, so the test
            // sends it to make the dialog react. Three digits are enough: 3A9 is read as 0x03A9.
            emit F.EditCharacterCode->textEdited(F.EditCharacterCode->text());
            EXPECT_EQ(F.CurrentChar(), char16_t(0x03A9));
        });
    // Last carries the remembered characters in and out of the call, as codes joined by
    // semicolons, so the calls below build on one another.
    String Last;
    EXPECT_EQ(ShowInsertSymbolDialog(nullptr, &Fonts, QStringLiteral("DejaVu Sans"), Last),
              char16_t(0x03A9));
    // Already in the box: the order stays.
    EXPECT_EQ(Last, LastCharsText(DefaultLastChars()));

    dlgtest::AnswerForm<TInsertSymbolDialog>(
        Answerer, QDialog::Accepted, [](TInsertSymbolDialog& F) {
            F.EditCharacterCode->setText(QStringLiteral("41"));
            emit F.EditCharacterCode->textEdited(F.EditCharacterCode->text());
        });
    EXPECT_EQ(ShowInsertSymbolDialog(nullptr, &Fonts, QStringLiteral("DejaVu Sans"), Last), u'A');
    // U+0041 was not in the box, so it goes to the front and the former first character, 23DA,
    // moves to second place.
    EXPECT_TRUE(Last.startsWith(QStringLiteral("0041;23DA;"))) << Last.toStdString();

    // Cancel answers 0 and keeps the box.
    const String Before = Last;
    dlgtest::AnswerForm<TInsertSymbolDialog>(Answerer, QDialog::Rejected,
                                             [](TInsertSymbolDialog&) {});
    EXPECT_EQ(ShowInsertSymbolDialog(nullptr, &Fonts, QStringLiteral("DejaVu Sans"), Last), 0);
    EXPECT_EQ(Last, Before);
}

TEST_F(InsertCharDialogTest, TheStrokeFontsCellsAreDrawnByTheProgramsRenderer)
{
    modeltest::StrokeFont();
    const QSize Cell(30, 30);
    // The arguments after the cell size are the background, the ink and the highlight flag. This
    // count is the measure for the highlighted cell below.
    const int Plain = modeltest::InkCount(StrokeCharImage(u'A', Cell, clWhite, clBlack, false));
    EXPECT_GT(Plain, 10);
    // Highlighted: the cell in the highlight colours.
    const QImage Marked = StrokeCharImage(u'A', Cell, TColor(0x800000), clWhite, true);
    EXPECT_EQ(Marked.pixelColor(0, 0), ToQColor(TColor(0x800000)));
    EXPECT_GT(modeltest::InkCount(Marked), Plain) << "white ink on the dark cell";
    // A space has no strokes, so a count of 0 also shows that the white background is not taken
    // for ink.
    EXPECT_EQ(modeltest::InkCount(StrokeCharImage(u' ', Cell, clWhite, clBlack, false)), 0);

    // The grid of the stroke font shows ink inside its first cell, the grid lines left out.
    TInsertSymbolDialog::EnableShortcuts(QKeySequence(), String());
    const QStringList Fonts = {QStringLiteral("KORVANE"), QStringLiteral("DejaVu Sans")};
    // The dialog is built and shown directly, without the answerer, because the test needs its
    // grid on screen to grab pixels from it.
    TInsertSymbolDialog F(nullptr, QStringLiteral("KORVANE"), &Fonts);
    F.resize(720, 520);
    F.show();
    ASSERT_GT(F.GlyphCount(), 100);
    QTableView* Grid = F.DrawGridComplete;
    // A selected cell has a highlight background, which could pass for a drawn character when the
    // ink is counted.
    Grid->clearSelection();
    const QRect First = Grid->visualRect(Grid->model()->index(0, 1)).adjusted(2, 2, -2, -2);
    const QImage Shot = Grid->viewport()->grab(First).toImage();
    EXPECT_GT(modeltest::InkCount(Shot), 0);
}

} // namespace

namespace {

// DejaVu Sans in the grid with U+03A9 chosen; the image when the screenshot script asks.
TEST_F(InsertCharDialogTest, Screenshot)
{
    TInsertSymbolDialog::EnableShortcuts(QKeySequence(QStringLiteral("Ctrl+D")), IniFile());
    const QStringList Fonts = {QStringLiteral("KORVANE"), QStringLiteral("DejaVu Sans")};
    dlgtest::ShootNextForm(
        Answerer, QStringLiteral("editordialogs3_"), "insert_char",
        [](QDialog& D) {
            auto& F = static_cast<TInsertSymbolDialog&>(D);
            F.resize(720, 520);
            F.EditCharacterCode->setText(QStringLiteral("3A9"));
            emit F.EditCharacterCode->textEdited(F.EditCharacterCode->text());
            // The chosen cell may lie outside the visible rows, so the grid is scrolled to it
            // before the picture is taken.
            F.DrawGridComplete->scrollTo(F.DrawGridComplete->currentIndex());
            EXPECT_EQ(F.CurrentChar(), char16_t(0x03A9));
        },
        false);
    String Last;
    ShowInsertSymbolDialog(nullptr, &Fonts, QStringLiteral("DejaVu Sans"), Last);
}

} // namespace

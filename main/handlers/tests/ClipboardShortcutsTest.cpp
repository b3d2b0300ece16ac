// The clipboard shortcuts taken from the main window's actions, the inner frame of font design
// and the font edit buffer.

#include "handlers/ClipboardShortcuts.h"
#include "commandcontrol/MainActions.h"
#include "model/Arcs.h"
#include "model/FontEdit.h"
#include "model/Lines.h"
#include "platform/rtl/Exceptions.h"
#include "tests/testmain/TestSupport.h"

#include <QAction>
#include <QMainWindow>

#include <gtest/gtest.h>

#include <limits>
#include <map>

namespace {

// The map is keyed by object name, so actions that share a name, or have none, fall into one entry
// and the last one found wins.
std::map<QString, QKeySequence> ShortcutsOf(const QMainWindow& AForm)
{
    std::map<QString, QKeySequence> R;
    for (const QAction* A : AForm.findChildren<QAction*>())
        R[A->objectName()] = A->shortcut();
    return R;
}

// Two in-place edits opened one after the other disable twice before the one restore.
TEST(ClipboardShortcutsTest, DisablingTwiceThenRestoringGivesEveryShortcutBack)
{
    QMainWindow Form;
    CreateMainActionsAndMenus(&Form);
    QAction* Copy = FindMainAction(&Form, QStringLiteral("ActEditCopy"));
    ASSERT_NE(Copy, nullptr);
    Copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    // The snapshot is taken after Ctrl+C is set, so the comparison at the end covers that shortcut
    // too.
    const auto Before = ShortcutsOf(Form);
    TSavedClipboardShortcuts Saved;
    Saved.DisableShortcuts(&Form);
    EXPECT_TRUE(Copy->shortcut().isEmpty());
    ASSERT_FALSE(Saved.List().empty());
    const std::size_t Count = Saved.List().size();
    // By now the shortcuts are empty. Saving them a second time would put blanks on the list
    // beside, or in place of, the real ones.
    Saved.DisableShortcuts(&Form);
    EXPECT_EQ(Saved.List().size(), Count) << "the second call keeps what the first saved";
    Saved.RestoreShortcuts();
    // The first restore empties the list, so the second has nothing to write and must leave the
    // shortcuts alone.
    Saved.RestoreShortcuts();
    EXPECT_EQ(ShortcutsOf(Form), Before);
    EXPECT_EQ(Copy->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_TRUE(Saved.List().empty());
}

TEST(ClipboardShortcutsTest, TheSameActionAddedTwiceIsStoredTwice)
{
    QAction Action;
    Action.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    TSavedClipboardShortcuts Saved;
    Saved.Add(&Action);
    Saved.Add(&Action);
    EXPECT_EQ(Saved.List().size(), 2u);
}

TEST(ClipboardShortcutsTest, TheMarginRectangleIsTakenInWithoutCorrection)
{
    TLongRect Inner;
    // 100 mm wide: the inner frame is turned inside out, as the frame drawing expects.
    OffsetMarginRect(TLongRect{200000, 0, 0, 100000}, Inner);
    // The side margins are 60000 and the upper and lower ones 80000. Left is 0 + 60000 and Right
    // is 100000 - 60000 = 40000, so they cross; Top is 200000 - 80000 and Bottom is 0 + 80000.
    EXPECT_EQ(Inner.Left, 60000);
    EXPECT_EQ(Inner.Right, 40000);
    EXPECT_GT(Inner.Left, Inner.Right);
    EXPECT_EQ(Inner.Top, 120000);
    EXPECT_EQ(Inner.Bottom, 80000);
    const Integer Max = std::numeric_limits<Integer>::max();
    const Integer Min = std::numeric_limits<Integer>::min();
    // Each rectangle overflows at a different side: Left plus 60000, Bottom plus 80000, Right
    // minus 60000 and Top minus 80000.
    for (const TLongRect& R : {TLongRect{0, Max - 1000, 0, 0}, TLongRect{0, 0, Max, 0},
                               TLongRect{0, 0, 0, Min + 5}, TLongRect{Min, 0, 0, 0}}) {
        // The output gets known values first, so a result written before the throw would show in
        // Top.
        Inner = {1, 2, 3, 4};
        EXPECT_THROW(OffsetMarginRect(R, Inner), EIntOverflow);
        EXPECT_EQ(Inner.Top, 1) << "nothing written";
    }
}

TEST(ClipboardShortcutsTest, AFontFileGivesANewBufferEachTimeAndAnUnreadableOneNone)
{
    mrltest::TempDir Dir;
    const String File = Dir.Path() + "/design.chr";
    {
        TEditFontArray Font;
        TLines Lines;
        TArcs Arcs;
        Arcs.Add(new TArc({70000, 90000, 0}, 10000, 0, 3600, 0, 1));
        Font.SaveEditChar(TLongRect{300000, 0, 0, 400000}, 65, &Lines, &Arcs);
        Font.SetFontName("Design");
        ASSERT_TRUE(Font.SaveToFile(File));
    }
    // The font that wrote the file has gone out of scope, so both buffers get their content from
    // the disk. They must be separate objects with an equal character 65.
    std::unique_ptr<TEditFontArray> First = LoadEditFontFile(File);
    std::unique_ptr<TEditFontArray> Second = LoadEditFontFile(File);
    ASSERT_NE(First, nullptr);
    ASSERT_NE(Second, nullptr);
    EXPECT_NE(First.get(), Second.get());
    EXPECT_EQ(First->Char(65), Second->Char(65));
    EXPECT_EQ(LoadEditFontFile(Dir.Path() + "/missing.chr"), nullptr);
}

} // namespace

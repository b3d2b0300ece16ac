// Pick-menu files: numbering, listing, tab texts, the file format read back by an outside
// reader, and the administrator's common menus.

#include "library/PickMenuFiles.h"

#include "library/tests/LibraryTestSupport.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

namespace {

// The directory is removed when the call returns, so callers get entries whose files are gone and
// may look at numbers and texts but not open a menu.
std::vector<TPickMenuEntry> Menus(std::initializer_list<int> ANumbers)
{
    mrltest::TempDir dir;
    for (int number : ANumbers)
        EXPECT_TRUE(WritePickMenuFile(PickMenuFileName(dir.Path(), "PickMenu", number),
                                      {QStringLiteral("Menu %1").arg(number)}));
    return ListPickMenus(dir.Path(), "PickMenu", false);
}

// Each case gives the menus on disk, the current menu and the number expected for a new one. With
// 1, 2 and 4 taken, a new menu beside 2 fills the gap at 3, while one beside 4 becomes 5 although
// 3 is free. With 2 and 3 taken, the answer for 2 is 1 and not 4. The result 0 means no number:
// after 998, for a current menu that is not listed (7), and for an empty list.
TEST(PickMenuFiles, NewMenuNumbers)
{
    const struct {
        std::initializer_list<int> Existing;
        int Current;
        int Expected;
    } cases[] = {
        {{1, 2, 4}, 2, 3},  {{1, 2, 4}, 4, 5}, {{2, 3}, 2, 1}, {{1, 2, 3}, 1, 4},
        {{1, 998}, 998, 0}, {{1, 2}, 7, 0},    {{}, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NewPickMenuNumber(Menus(c.Existing), c.Current), c.Expected)
            << "current " << c.Current;
}

TEST(PickMenuFiles, ListingSortsNumericallyAndNeighboursWrap)
{
    mrltest::TempDir dir;
    // Written out of order so that the list has to sort: as text, 12 would come before 5. Menu 0
    // is written as well, yet three entries are expected below, because number 0 is left out of
    // the list.
    for (int number : {12, 1, 5, 0})
        ASSERT_TRUE(WritePickMenuFile(PickMenuFileName(dir.Path(), "PickMenu", number),
                                      {QStringLiteral("Title %1").arg(number), "x.sym;;;;"}));
    // Neither a suffix that is no number nor the longer base name PickMenuDS may slip into the
    // list of PickMenu.
    dir.Write("PickMenu.bak", "x");
    dir.Write("PickMenuDS.3", "x");
    dir.Write("PickMenu.00007", "x"); // more than four characters: no menu
    const std::vector<TPickMenuEntry> menus = ListPickMenus(dir.Path(), "PickMenu", true);
    ASSERT_EQ(menus.size(), 3u);
    // The number is padded to three places, so one-digit and two-digit menus line up in front of
    // the colon.
    EXPECT_EQ(menus[0].Text, "  1:Title 1");
    EXPECT_EQ(menus[1].Text, "  5:Title 5");
    EXPECT_EQ(menus[2].Text, " 12:Title 12");
    EXPECT_EQ(NeighbourPickMenu(menus, 12, true), 1);
    EXPECT_EQ(NeighbourPickMenu(menus, 1, false), 12);
    EXPECT_EQ(NeighbourPickMenu(menus, 5, true), 12);
    EXPECT_EQ(NeighbourPickMenu(menus, 7, true), 1) << "an unlisted menu goes to the first";
    // Positions count from 0 in the sorted list, so menu 12 stands at 2; a number that is not
    // listed gives -1.
    EXPECT_EQ(PickMenuPosition(menus, 12), 2);
    EXPECT_EQ(PickMenuPosition(menus, 2), -1);
}

// A text of 25 characters keeps its first 18 and gets three dots, while one of exactly 20 stays
// whole.
TEST(PickMenuFiles, TabTextsAreCut)
{
    EXPECT_EQ(PickMenuTabText("1234567890123456789012345"), "123456789012345678...");
    EXPECT_EQ(PickMenuTabText("12345678901234567890"), "12345678901234567890");
}

TEST(PickMenuFiles, FilesAreUtf16WithMarkAndCrlf)
{
    mrltest::TempDir dir;
    const String file = PickMenuFileName(dir.Path(), "PickMenu", 3);
    ASSERT_TRUE(WritePickMenuFile(file, {"Relais \u00e4", "#L#CMD_ELine.SYM;0;250;0;B=0.25;2"}));
    QString error;
    // Reading with a foreign program catches a mistake that writer and reader share, which a round
    // trip through ReadPickMenuFile alone would hide. The umlaut shows whether characters beyond
    // ASCII survive.
    const QStringList outside = librarytest::ReadUtf16LinesByPython(file, error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(outside, QStringList({"Relais \u00e4", "#L#CMD_ELine.SYM;0;250;0;B=0.25;2"}));
    QStringList lines;
    ASSERT_TRUE(ReadPickMenuFile(file, lines));
    EXPECT_EQ(lines.value(0), "Relais \u00e4");
    // The writer reports failure for a folder that does not exist; it does not create it.
    EXPECT_FALSE(WritePickMenuFile(dir.File("missing/PickMenu.1"), {"x"}));
}

TEST(PickMenuFiles, ShippedMenusGoOnlyIntoASettingsFolderWithoutMenus)
{
    mrltest::TempDir program, home, own;
    ASSERT_TRUE(WritePickMenuFile(PickMenuFileName(program.Path(), "PickMenu", 1), {"Shipped"}));
    ASSERT_TRUE(WritePickMenuFile(PickMenuFileName(program.Path(), "PickMenu", 0), {"Fixed"}));
    EXPECT_TRUE(CopyDefaultPickMenus(program.Path(), home.Path(), "PickMenu").isEmpty());
    QStringList lines;
    ASSERT_TRUE(ReadPickMenuFile(PickMenuFileName(home.Path(), "PickMenu", 1), lines));
    EXPECT_EQ(lines.value(0), "Shipped");
    EXPECT_TRUE(QFileInfo::exists(PickMenuFileName(home.Path(), "PickMenu", 0)));
    // A menu copied from the program folder belongs to the user; copying does not mark it as
    // common.
    EXPECT_FALSE(IsCommonPickMenu("PickMenu", 1));

    // A folder with a menu of its own (the user removed menu 1) keeps what it has.
    ASSERT_TRUE(WritePickMenuFile(PickMenuFileName(own.Path(), "PickMenu", 7), {"Own"}));
    EXPECT_TRUE(CopyDefaultPickMenus(program.Path(), own.Path(), "PickMenu").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(PickMenuFileName(own.Path(), "PickMenu", 1)));
}

TEST(PickMenuFiles, AdministratorMenusReplaceTheCopiesAndAreCommon)
{
    mrltest::TempDir admin, home;
    // The common menus are kept for the whole process and not per folder, so the test starts from
    // an empty record and empties it again at its end.
    ClearCommonPickMenus();
    ASSERT_TRUE(WritePickMenuFile(PickMenuFileName(admin.Path(), "PickMenu", 4), {"Shared"}));
    ASSERT_TRUE(WritePickMenuFile(PickMenuFileName(home.Path(), "PickMenu", 4), {"Old copy"}));
    ASSERT_TRUE(WritePickMenuFile(PickMenuFileName(home.Path(), "PickMenu", 2), {"Own"}));
    EXPECT_TRUE(CopyAdminPickMenus(admin.Path(), home.Path(), "PickMenu").isEmpty());
    QStringList lines;
    ASSERT_TRUE(ReadPickMenuFile(PickMenuFileName(home.Path(), "PickMenu", 4), lines));
    EXPECT_EQ(lines.value(0), "Shared");
    EXPECT_TRUE(IsCommonPickMenu("PickMenu", 4));
    EXPECT_FALSE(IsCommonPickMenu("PickMenu", 2));
    // Being common hangs on base name and number together: number 4 of another menu family is not
    // affected.
    EXPECT_FALSE(IsCommonPickMenu("PickMenuDS", 4));
    ClearCommonPickMenus();
}

} // namespace

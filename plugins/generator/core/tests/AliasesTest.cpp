/*
 * Checks how an alias table turns %NAME% tokens into folders and back, and where the folder dialog
 * places itself. The alias tests share a fixture that sets a fixed home directory, since the
 * expected paths contain it. They lean on two rules: names match without regard to case, and the
 * order of the table decides which alias applies. The dialog test needs no window, because the
 * position is computed from rectangles passed in.
 */
#include "plugins/generator/core/Aliases.h"
#include "plugins/generator/core/FolderDialog.h"

#include "plugins/base/KvnDefs.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The home directory belongs to the object behind KvnDefs(), which outlives a test, so the old
// value is saved and put back.
class AliasesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FOldHome = KvnDefs().HomeDirectory();
        KvnDefs().SetHomeDirectory(QStringLiteral("/home/User/Cfg/"));
    }
    void TearDown() override { KvnDefs().SetHomeDirectory(FOldHome); }

private:
    String FOldHome;
};

TEST_F(AliasesTest, ReservedNamesAreRefused)
{
    TAliases aliases;
    // The mixed spellings show that the reserved names are matched without regard to case, with
    // and without the ending 8.
    for (const char* name : {"homedir", "SYSDIR", "SysDir8", "HOMEDIR8"}) {
        try {
            aliases.Add(QString::fromLatin1(name), QStringLiteral("/x/"));
            ADD_FAILURE() << name;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Illegal alias name"));
        }
    }
    // Add returns the index of a new alias. For a name already there it returns -1 and replaces
    // the folder, as the lookup of "Home" then shows.
    EXPECT_EQ(aliases.Add(QStringLiteral("HOME"), QStringLiteral("/x/")), 0);
    EXPECT_EQ(aliases.Add(QStringLiteral("home"), QStringLiteral("/y/")), -1);
    EXPECT_EQ(aliases.GetFolder(QStringLiteral("Home")), QStringLiteral("/y/"));
    EXPECT_TRUE(aliases.GetFolder(QStringLiteral("none")).isEmpty());
    // Reading an unknown alias gives an empty string, but setting one throws and does not create
    // it.
    try {
        aliases.SetFolder(QStringLiteral("none"), QStringLiteral("/z/"));
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("alias not found"));
    }
}

TEST_F(AliasesTest, FoldersAreExpandedAndChainedInTableOrder)
{
    TAliases aliases;
    aliases.Add(QStringLiteral("A"), QStringLiteral("%HOMEDIR%templates\\"));
    // Kept as written (no upper-casing) after the home folder.
    EXPECT_EQ(aliases.GetFolder(QStringLiteral("A")), QStringLiteral("/home/User/Cfg/templates\\"));
    // %a% finds A despite its case, and B takes over A's folder with the home directory already
    // filled in.
    aliases.Add(QStringLiteral("B"), QStringLiteral("%a%Sub\\"));
    EXPECT_EQ(aliases.GetFolder(QStringLiteral("B")),
              QStringLiteral("/home/User/Cfg/templates\\Sub\\"));
    // The first alias is never unpacked with a later one.
    aliases.SetFolder(QStringLiteral("A"), QStringLiteral("%B%x\\"));
    EXPECT_EQ(aliases.GetFolder(QStringLiteral("A")), QStringLiteral("%B%x\\"));
}

TEST_F(AliasesTest, UnpackAndPack)
{
    TAliases aliases;
    aliases.Add(QStringLiteral("A"), QStringLiteral("C:\\T\\"));
    aliases.Add(QStringLiteral("B"), QStringLiteral("C:\\T\\B\\"));
    struct {
        const char* Packed;
        const char* Unpacked;
    } const roundTrips[] = {{"%A%SUB\\", "C:\\T\\SUB\\"}, {"%a%x.pro", "C:\\T\\x.pro"}};
    for (const auto& c : roundTrips) {
        EXPECT_EQ(aliases.UnpackFilepath(QString::fromLatin1(c.Packed)),
                  QString::fromLatin1(c.Unpacked));
        // Packing writes the name as the table spells it, so the lower-case %a% of the second pair
        // comes back as %A%.
        EXPECT_EQ(
            aliases.Packfilepath(QString::fromLatin1(c.Unpacked), {QStringLiteral("A")}),
            QString::fromLatin1(c.Packed).replace(QStringLiteral("%a%"), QStringLiteral("%A%")));
    }
    // Unknown token: kept, case as written.
    EXPECT_EQ(aliases.UnpackFilepath(QStringLiteral("%B2%x.pro")), QStringLiteral("%B2%x.pro"));
    EXPECT_EQ(aliases.Packfilepath(QStringLiteral("C:\\OTHER\\X.PRO")),
              QStringLiteral("C:\\OTHER\\X.PRO"));
    // Table order: A packs first, so B's folder no longer matches.
    EXPECT_EQ(aliases.Packfilepath(QStringLiteral("c:\\t\\b\\y.pro")),
              QStringLiteral("%A%b\\y.pro"));
    // A list of names limits packing to those aliases. With just B allowed its longer folder
    // matches; in the next check it does not, and the path stays unchanged although A would fit.
    EXPECT_EQ(aliases.Packfilepath(QStringLiteral("c:\\t\\b\\y.pro"), {QStringLiteral("b")}),
              QStringLiteral("%B%y.pro"));
    EXPECT_EQ(aliases.Packfilepath(QStringLiteral("C:\\T\\y.pro"), {QStringLiteral("B")}),
              QStringLiteral("C:\\T\\y.pro"));
    // The token is found in the middle of a path too, and reported in the table's spelling.
    EXPECT_EQ(aliases.GetListOfAliases(QStringLiteral("c:\\x\\%a%y")),
              QStringList{QStringLiteral("A")});
}

TEST_F(AliasesTest, StringsAsAliasFolderItems)
{
    TAliases aliases;
    TStringList items;
    items.Add(QStringLiteral("HOMEDIR=%SYSDIR%raw"));
    items.Add(QStringLiteral("T=C:\\T\\"));
    aliases.SetStrings(&items);
    // Taken as they stand: no name check, no expansion.
    EXPECT_EQ(aliases.GetFolder(QStringLiteral("homedir")), QStringLiteral("%SYSDIR%raw"));
    // The caller owns the list that Strings() returns.
    const std::unique_ptr<TStringList> back(aliases.Strings());
    EXPECT_TRUE(back->Equals(&items));
    TAliases copy;
    copy.Assign(aliases);
    EXPECT_EQ(copy.Count(), 2);
}

TEST(FolderDialog, PlacementStaysOnTheScreen)
{
    TFolderDialog dialog;
    const QRect screen(0, 0, 1000, 800);
    const QSize size(300, 200);
    // The dialog goes 20 pixels in from the corner of the given rectangle: 100 + 20 and 50 + 20.
    EXPECT_EQ(dialog.DialogTopLeft(QRect(100, 50, 400, 400), screen, size), QPoint(120, 70));
    // 920 and 720 would run off the screen, so they are pulled back to 1000 - 300 = 700 and 800 -
    // 200 = 600.
    EXPECT_EQ(dialog.DialogTopLeft(QRect(900, 700, 400, 400), screen, size), QPoint(700, 600));
    dialog.DialogPosition = TFolderDialog::fdpScreenCenter;
    // 349 and not 350, because QRect::center() of a width of 1000 starting at 0 is 499, and 499 -
    // 150 = 349. The height gives 399 - 100 = 299 in the same way.
    EXPECT_EQ(dialog.DialogTopLeft(QRect(), screen, size), QPoint(349, 299));
    dialog.DialogPosition = TFolderDialog::fdpXY;
    dialog.DialogX = -5;
    dialog.DialogY = 40;
    // A negative coordinate is raised to the screen's edge, while 40 is in range and stays.
    EXPECT_EQ(dialog.DialogTopLeft(QRect(), screen, size), QPoint(0, 40));
    EXPECT_EQ(TFolderDialog::Version(), QStringLiteral("1.1.1.0"));
    EXPECT_EQ(dialog.Options, TFolderDialog::TFolderOptions(TFolderDialog::fdoNewDialogStyle));
}

} // namespace

#include "tools/dbeditor/core/EditorHelpers.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <set>

using namespace kvndb;

TEST(EditorHelpers, CombinePathJoinsWithExactlyOneBackslash)
{
    const struct {
        const char* Folder;
        const char* Name;
        const char* Expected;
    } cases[] = {{"C:\\a\\", "\\b", "C:\\a\\b"},
                 {"C:\\a", "b", "C:\\a\\b"},
                 {"", "\\b", "b"},
                 {"C:\\a", "", "C:\\a"},
                 {"C:\\a\\", "b", "C:\\a\\b"}};
    for (const auto& c : cases)
        EXPECT_EQ(CombinePath(c.Folder, c.Name), c.Expected) << c.Folder << " + " << c.Name;
}

TEST(EditorHelpers, FileNamePartsAndRoots)
{
    const String name = QStringLiteral("C:\\x\\a.b.txt");
    EXPECT_EQ(FileNamePart(0, name), "a");
    EXPECT_EQ(FileNamePart(1, name), ".txt");
    EXPECT_EQ(FileNamePart(2, name), "a.b.txt");
    EXPECT_EQ(FileNamePart(3, name), "C:\\x\\a");
    EXPECT_EQ(FileNamePart(4, name), "C:\\x\\");
    EXPECT_EQ(FileNamePart(0, "/home/u/parts.sqlite"), "parts");
    EXPECT_EQ(ExtractPathRoot("C:\\x"), "C:");
    EXPECT_EQ(ExtractPathRoot("\\\\server\\share\\x"), "\\\\server");
    EXPECT_EQ(ExtractPathRoot("\\\\server"), "\\\\server");
    EXPECT_EQ(ExtractPathRoot("/home/u"), "");
}

TEST(EditorHelpers, NaturalOrder)
{
    const struct {
        const char* A;
        const char* B;
        bool Greater;
    } cases[] = {{"Rev10", "Rev9", true}, {"010", "9", true},   {"A", "A", false},
                 {"", "x", false},        {"x", "", true},      {"Rev9", "Rev10", false},
                 {"ab1", "a1", true},     {"a1", "ab1", false}, {"B", "A", true},
                 {"A1b", "A1", true},     {"A1", "A1b", false}, {"", "", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsNaturallyGreater(c.A, c.B), c.Greater) << c.A << " > " << c.B;
}

TEST(EditorHelpers, ShortenedPathKeepsRootAndLastElement)
{
    const auto width = [](const String& s) { return int(s.size()); };
    const String path = QStringLiteral("C:\\Program\\Data\\Sub\\parts.mdb");
    EXPECT_EQ(ShortenPathForCanvas(path, width, 100), path);
    EXPECT_EQ(ShortenPathForCanvas(path, width, 24), "C:\\...\\Sub\\parts.mdb");
    // Too narrow for anything: the last element stays.
    EXPECT_EQ(ShortenPathForCanvas(path, width, 3), "C:\\...\\parts.mdb");
    // A path of this system is shortened at its own separator.
    EXPECT_EQ(ShortenPathForCanvas("/home/u/Data/Sub/parts.txt", width, 20), "/.../Sub/parts.txt");
}

TEST(EditorHelpers, DrivesOfThisSystem)
{
    QTemporaryDir dir;
    EXPECT_TRUE(DriveReady(dir.path()));
    EXPECT_TRUE(DriveReady(dir.filePath("missing/file.db")));
    EXPECT_TRUE(DriveReady("relative.db"));
    // A removable medium that is not inserted has no mount folder.
    EXPECT_FALSE(DriveReady("/media/mrl-no-such-medium/parts.db"));
    EXPECT_FALSE(DriveReady("/run/media/nobody/mrl-no-such-medium/"));
    EXPECT_EQ(PathDriveType("/media/mrl-no-such-medium/parts.db"), 2);
    EXPECT_EQ(PathDriveType("\\\\server\\share"), 4);
    EXPECT_EQ(PathDriveType(dir.path()), 3);
    EXPECT_EQ(PathDriveType(dir.filePath("missing/x.db")), 3);
    EXPECT_EQ(PathDriveType(""), 0);
}

TEST(EditorHelpers, CodePagesStartWithWindowsAndUnicodeAndHoldEachNumberOnce)
{
    const std::vector<TCodePageEntry> list = FillCodePageList(true);
    ASSERT_GT(list.size(), 10u);
    EXPECT_TRUE(list[0].Name.startsWith("Windows ("));
    EXPECT_EQ(list[1].Name, "Unicode");
    EXPECT_EQ(list[1].CodePage, 1200);
    EXPECT_EQ(list[2].Name, "Unicode UTF-8");
    EXPECT_EQ(list[2].CodePage, 65002);
    std::set<int> seen;
    for (const TCodePageEntry& e : list)
        EXPECT_TRUE(seen.insert(e.CodePage).second) << e.CodePage;
    EXPECT_TRUE(seen.count(850));
    const std::vector<TCodePageEntry> plain = FillCodePageList(false);
    EXPECT_NE(plain[1].CodePage, 1200);
}

TEST(EditorHelpers, AFormOffTheDesktopOpensAtItsDesignedPlace)
{
    const QRect desktop(0, 0, 1920, 1080);
    const QRect designed(100, 80, 400, 300);
    EXPECT_EQ(FittedFormPosition({300, 200, 400, 300, 0}, designed, desktop), QPoint(300, 200));
    EXPECT_EQ(FittedFormPosition({2500, 200, 400, 300, 0}, designed, desktop), QPoint(100, 200));
    EXPECT_EQ(FittedFormPosition({-395, 200, 400, 300, 0}, designed, desktop), QPoint(100, 200));
    EXPECT_EQ(FittedFormPosition({300, 1200, 400, 300, 0}, designed, desktop), QPoint(300, 80));
    EXPECT_EQ(FittedFormPosition({300, -20, 400, 300, 0}, designed, desktop), QPoint(300, 80));
}

TEST(EditorHelpers, TheSplitBarKeepsFiftyPixels)
{
    EXPECT_EQ(ClampSplitWidth(200, 800, 4), 200);
    EXPECT_EQ(ClampSplitWidth(10, 800, 4), 50);
    EXPECT_EQ(ClampSplitWidth(790, 800, 4), 750);
    // A window narrower than 100 pixels plus the bar.
    EXPECT_EQ(ClampSplitWidth(70, 90, 4), 50);
    EXPECT_EQ(ClampSplitWidth(0, 90, 4), 50);
}

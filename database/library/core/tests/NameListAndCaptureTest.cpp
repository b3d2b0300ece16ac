#include "database/library/core/ErrorCapture.h"
#include "database/library/core/NameStringList.h"
#include "database/library/core/PathRoutines.h"

#include <gtest/gtest.h>

namespace {

using dblib::TNameStringList;
using namespace dblib;

struct TGreaterCase {
    const char* A;
    const char* B;
    bool Greater;
};

TEST(NameStringList, NaturalOrderTable)
{
    const TGreaterCase cases[] = {
        {"Name10", "Name9", true},
        {"Name9", "Name10", false},
        {"Name007", "Name10", true},
        {"a", "B", true},
        {"B", "a", false},
        {"1abc", "abc", false},
        {"abc  ", "abc", false},
        {"abc", "abc  ", false},
        {"", "a", false},
        {"a", "", true},
        {"  ", "", false},
        {"", "  ", false},
        {"Provider 4.0", "Provider 3.51", true},
    };
    for (const TGreaterCase& c : cases) {
        SCOPED_TRACE(std::string(c.A) + " > " + c.B);
        EXPECT_EQ(IsNameGreater(QString::fromUtf8(c.A), QString::fromUtf8(c.B)), c.Greater);
    }
}

TEST(NameStringList, SortKeepsObjectsAndFindsExactly)
{
    TNameStringList list;
    TObject a, b, c;
    list.AddObject("x10", &a);
    list.AddObject("x9", &b);
    list.AddObject("x9  ", &c);
    list.Sort();
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Strings(2), "x10");
    EXPECT_EQ(list.Objects(2), &a);
    int index = -1;
    EXPECT_TRUE(list.Find("x10", index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(list.Find("x9 ", index));
    TNameStringList empty;
    EXPECT_FALSE(empty.Find("a", index));
    EXPECT_EQ(index, 0);
}

TEST(ErrorCapture, CountsWithoutCaseAndKeepsFirstSpelling)
{
    ResetErrorCapture();
    EXPECT_EQ(CatchErrorCount(), 0);
    EXPECT_EQ(GetCatchError(0, true), "");
    std::vector<QString> shown;
    SetDBMessagePresenter(
        [&](const QString&, const QString& text, TDBMsgIcon) { shown.push_back(text); });
    BeginCatchErrors();
    ReportError(Exception("Field not found"));
    ReportMessage("Caption", "Field not found", mtDBWarning);
    ReportError(Exception("FIELD NOT FOUND"));
    ReportError(Exception("Other"));
    EndCatchErrors();
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(CatchErrorCount(), 2);
    EXPECT_EQ(GetCatchError(0, false), "Field not found");
    EXPECT_EQ(GetCatchErrorCount(0), 3);
    EXPECT_EQ(GetCatchError(1, true), "Other (1)");
    EXPECT_EQ(GetCatchError(5, true), "");
    // Off again: shown, the list unchanged.
    ReportError(Exception("Later"));
    EXPECT_EQ(shown, std::vector<QString>{"Later"});
    EXPECT_EQ(CatchErrorCount(), 2);
    // A second begin empties the list even while capturing.
    BeginCatchErrors();
    ReportError(Exception("A"));
    BeginCatchErrors();
    EXPECT_EQ(CatchErrorCount(), 0);
    EndCatchErrors();
    SetDBMessagePresenter(nullptr);
    ResetErrorCapture();
}

struct TPartCase {
    int Mode;
    const char* Name;
    const char* Part;
};

TEST(PathRoutines, FileNamePartsAndDrives)
{
    const TPartCase cases[] = {
        {0, "C:\\D\\a.b.mdb", "a"},           {3, "C:\\D\\a.b.mdb", "C:\\D\\a"},
        {1, "C:\\D\\a.b.mdb", ".mdb"},        {2, "C:\\D\\a.b.mdb", "a.b.mdb"},
        {4, "C:\\D\\a.b.mdb", "C:\\D\\"},     {5, "C:\\D\\a.mdb", ""},
        {0, "/home/u/parts.sqlite", "parts"},
    };
    for (const TPartCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Mode) + " " + c.Name);
        EXPECT_EQ(ExtractFileNamePart(c.Mode, c.Name), QString::fromUtf8(c.Part));
    }
    EXPECT_EQ(GetPathDrive("\\\\server\\share\\f.txt"), "\\\\server");
    EXPECT_EQ(GetPathDrive("\\\\server"), "\\\\server");
    EXPECT_EQ(GetPathDrive("C:\\x"), "C:");
    EXPECT_EQ(GetPathDrive("rel\\x"), "");
    EXPECT_EQ(GetPathDriveType("\\\\server\\share"), 4);
    EXPECT_EQ(GetPathDriveType("C:\\x"), 0);
    EXPECT_EQ(GetPathDriveType("/home/u"), 0);
}

TEST(PathRoutines, ShortenPathToWidth)
{
    const auto Chars = [](const String& S) { return int(S.size()); };
    struct TCase {
        const char* Path;
        int Width;
        const char* Shortened;
    } cases[] = {
        {"C:\\A\\B\\c.txt", 20, "C:\\A\\B\\c.txt"},
        {"C:\\A\\Bbbb\\Cccc\\c.txt", 17, "C:\\...\\Cccc\\c.txt"},
        {"C:\\A\\B\\c.txt", 1, "C:\\...\\c.txt"},
        {"\\\\srv\\share\\dir\\file.db", 1, "\\\\srv\\...\\file.db"},
        {"/home/user/parts/db/parts.sqlite", 20, "/.../db/parts.sqlite"},
        {"averyveryverylongname.sqlite", 5, "...\\averyveryverylongname.sqlite"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Path) + " in " + std::to_string(c.Width));
        EXPECT_EQ(ShortenPathToWidth(c.Path, Chars, c.Width), QString::fromUtf8(c.Shortened));
    }
}

} // namespace

// Settings files made UTF-16 LE with mark: created, converted once with one backup, left alone.

#include "foundation/UnicodeFile.h"
#include "foundation/CodePage.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace {

QByteArray Utf16(const String& text)
{
    return QByteArray("\xFF\xFE", 2) +
           QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

TEST(UnicodeFile, OtherEncodingsAreConvertedOnceWithOneBackup)
{
    SetProgramCodePage(1252);
    struct {
        const char* Name;
        QByteArray Bytes;
        String Text;
    } const cases[] = {
        {"utf8", QStringLiteral("[S]\r\nK=Größe €\r\n").toUtf8(),
         QStringLiteral("[S]\r\nK=Größe €\r\n")},
        {"utf8mark",
         "\xEF\xBB\xBF"
         "K=\xC3\xA5",
         QStringLiteral("K=å")},
        // Not valid UTF-8: the ANSI code page (0x80 is the euro sign in 1252, not Latin-1's).
        {"cp1252",
         "K=Gr\xF6\xDF"
         "e \x80",
         QStringLiteral("K=Größe €")},
        {"utf16be", QByteArray("\xFE\xFF\x00K\x00=", 6), QStringLiteral("K=")},
        {"empty", QByteArray(), String()},
    };
    for (const auto& c : cases) {
        mrltest::TempDir dir;
        const String name = QString::fromLatin1(c.Name);
        dir.Write(name + QStringLiteral(".ini"), c.Bytes);
        EXPECT_TRUE(EnsureUnicodeFile(dir.File(name + QStringLiteral(".ini")))) << c.Name;
        EXPECT_EQ(dir.Read(name + QStringLiteral(".ini")), Utf16(c.Text)) << c.Name;
        EXPECT_EQ(dir.Read(name + QStringLiteral(".bak")), c.Bytes) << c.Name;
        // Done: a second call changes neither file.
        EXPECT_FALSE(EnsureUnicodeFile(dir.File(name + QStringLiteral(".ini")))) << c.Name;
        EXPECT_EQ(dir.Read(name + QStringLiteral(".ini")), Utf16(c.Text)) << c.Name;
        EXPECT_EQ(dir.Read(name + QStringLiteral(".bak")), c.Bytes) << c.Name;
    }
    SetProgramCodePage(0);
}

TEST(UnicodeFile, MissingFilesGetTheMarkAloneAndTheFirstBackupStays)
{
    mrltest::TempDir dir;
    const String file = dir.File(QStringLiteral("Tool.ini"));
    EXPECT_TRUE(EnsureUnicodeFile(file));
    EXPECT_EQ(dir.Read(QStringLiteral("Tool.ini")), QByteArray("\xFF\xFE", 2));
    EXPECT_FALSE(QFileInfo::exists(dir.File(QStringLiteral("Tool.bak"))));

    dir.Write(QStringLiteral("Tool.ini"), "first");
    EXPECT_TRUE(EnsureUnicodeFile(file));
    dir.Write(QStringLiteral("Tool.ini"), "second");
    EXPECT_TRUE(EnsureUnicodeFile(file));
    EXPECT_EQ(dir.Read(QStringLiteral("Tool.bak")), QByteArray("first"));
    EXPECT_EQ(dir.Read(QStringLiteral("Tool.ini")), Utf16(QStringLiteral("second")));
    // Found without regard to case, as stored names are.
    EXPECT_FALSE(EnsureUnicodeFile(dir.File(QStringLiteral("TOOL.INI"))));

    // A settings folder not made yet is made with the file.
    EXPECT_TRUE(EnsureUnicodeFile(dir.File(QStringLiteral("user/mrlcad/Tool.ini"))));
    EXPECT_EQ(dir.Read(QStringLiteral("user/mrlcad/Tool.ini")), QByteArray("\xFF\xFE", 2));
}

} // namespace

// The settings file: the user's copy made UTF-16 once, a missing one created, the shipped one
// only read.

#include "tools/exchangeeditor/WendralSettings.h"
#include "tools/exchangeeditor/EditorTexts.h"

#include "platform/rtl/IniFiles.h"
#include "platform/rtl/TextEncoding.h"
#include "plugins/base/KvnDefs.h"
#include "tests/testmain/TestSupport.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace exchangeeditor;

namespace {

class WendralSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        KvnDefs().SetSystemDirectory(qEnvironmentVariable("MRL_PROGRAM_DIR") + u'/');
    }
    String User() const { return UserWendralIniFileName(); }
    QByteArray UserBytes() const { return Dir.Read(QStringLiteral("mrlcad/Wendral.INI")); }

    mrltest::TempDir Dir;
    mrltest::ScopedEnv Config{"XDG_CONFIG_HOME", Dir.Path()};
};

QByteArray Digest(const String& AFile)
{
    QFile File(AFile);
    return File.open(QIODevice::ReadOnly)
               ? QCryptographicHash::hash(File.readAll(), QCryptographicHash::Sha256)
               : QByteArray();
}

} // namespace

TEST_F(WendralSettings, AMissingFileIsMadeWithTheMarkOnlyAndTheDefaultIsUsed)
{
    const QByteArray Shipped = Digest(ShippedWendralIniFileName());
    EXPECT_EQ(User(), Dir.File(QStringLiteral("mrlcad/Wendral.INI")));
    EXPECT_EQ(ReadWendralLink(), QString::fromLatin1(DefaultWendralLink));
    EXPECT_EQ(UserBytes(), QByteArray("\xFF\xFE", 2));
    EXPECT_EQ(Digest(ShippedWendralIniFileName()), Shipped);
}

TEST_F(WendralSettings, AnAnsiFileIsKeptOnceAsBakAndRewrittenInUtf16)
{
    // "æ" in the Western code page.
    const QByteArray Ansi("[System]\r\nWendralLink=https://example.org/f\xE6rdig\r\n");
    Dir.Write(QStringLiteral("mrlcad/Wendral.INI"), Ansi);
    EXPECT_EQ(ReadWendralLink(), QStringLiteral("https://example.org/færdig"));
    EXPECT_EQ(Dir.Read(QStringLiteral("mrlcad/Wendral.bak")), Ansi);
    EXPECT_TRUE(UserBytes().startsWith(QByteArray("\xFF\xFE", 2)));
    TMemIniFile Ini(User());
    EXPECT_EQ(Ini.Encoding(), TTextEncoding::Utf16LE);
    EXPECT_EQ(Ini.ReadString(QStringLiteral("System"), QStringLiteral("WendralLink"), String()),
              QStringLiteral("https://example.org/færdig"));

    // Written in UTF-16 now: read as it is; an older ".bak" is never replaced.
    Dir.Write(QStringLiteral("mrlcad/Wendral.bak"), "first");
    const QByteArray Utf16 = UserBytes();
    EXPECT_EQ(ReadWendralLink(), QStringLiteral("https://example.org/færdig"));
    EXPECT_EQ(UserBytes(), Utf16);
    Dir.Write(QStringLiteral("mrlcad/Wendral.INI"), "[System]\nWendralLink=https://x.org\n");
    EXPECT_EQ(ReadWendralLink(), QStringLiteral("https://x.org"));
    EXPECT_EQ(Dir.Read(QStringLiteral("mrlcad/Wendral.bak")), QByteArray("first"));
}

TEST_F(WendralSettings, TheUsersCopyWinsOverTheShippedOne)
{
    TMemIniFile Shipped(ShippedWendralIniFileName());
    const String Link =
        Shipped.ReadString(QStringLiteral("System"), QStringLiteral("WendralLink"), String());
    ASSERT_FALSE(Link.isEmpty());
    EXPECT_EQ(Shipped.Encoding(), TTextEncoding::Utf16LE);
    Dir.Write(QStringLiteral("mrlcad/Wendral.INI"), "[Other]\nKey=1\n");
    EXPECT_EQ(ReadWendralLink(), Link);
    Dir.Write(QStringLiteral("mrlcad/Wendral.INI"),
              EncodeText(QStringLiteral("[System]\nWendralLink=mine\n"), TTextEncoding::Utf16LE));
    EXPECT_EQ(ReadWendralLink(), QStringLiteral("mine"));
}

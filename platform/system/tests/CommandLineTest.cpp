// The home folder a command line names with "/N".

#include "platform/system/CommandLine.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

TEST(CommandLine, HomeFolderArgument)
{
    mrltest::TempDir dir;
    // This folder is what lets "/NO" name an existing folder "O"; "/NODRAW" would need one called
    // "ODRAW", so it yields none.
    ASSERT_TRUE(QDir(dir.Path()).mkdir(QStringLiteral("O")));
    // Declared after dir and so destroyed before it: the old working directory is back before the
    // temporary folder's object goes, even when an ASSERT returns early.
    struct TBack {
        String Folder = QDir::currentPath();
        ~TBack() { QDir::setCurrent(Folder); }
    } back;
    ASSERT_TRUE(QDir::setCurrent(dir.Path()));
    // Read back instead of taken from dir.Path(), as the system may spell the same folder
    // differently, for example with symbolic links resolved.
    const String current = QDir::currentPath();
    struct {
        QStringList Arguments;
        std::optional<String> Folder;
    } const cases[] = {
        {{QStringLiteral("/N")}, current},
        {{QStringLiteral("/n:")}, current},
        {{QStringLiteral("/N:/opt/Mrl Settings")}, QStringLiteral("/opt/Mrl Settings")},
        {{QStringLiteral("/N:\"/home/u/set\"")}, QStringLiteral("/home/u/set")},
        // Without the colon only an existing folder counts, as typed.
        {{QStringLiteral("/NO")}, QStringLiteral("O")},
        {{QStringLiteral("/NODRAW")}, std::nullopt},
        {{QStringLiteral("/NOWIREGROUP"), QStringLiteral("/N:Later")}, QStringLiteral("Later")},
        {{QStringLiteral("x"), QStringLiteral("-N:y")}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HomeFolderArgument(c.Arguments), c.Folder)
            << c.Arguments.join(u' ').toStdString();
}

} // namespace

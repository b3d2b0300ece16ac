/*
 * Pins the command table's lookups from id to name, from name back to id and from id to file key,
 * where an unknown id gives an empty string and an unknown name -1.
 */
#include "libraries/commands/cmddecl/CmdDecl.h"

#include <gtest/gtest.h>

#include <QSet>

TEST(CmdDecl, NamesAndKeys)
{
    EXPECT_EQ(CmdIdName(ci_Status), "ci_Status");
    EXPECT_EQ(CmdIdName(ci_FileOPen), "ci_FileOPen");
    EXPECT_EQ(CmdIdName(CmdIdCount), QString());
    EXPECT_EQ(CmdIdByName("ci_RouterUpLeft"), int(ci_RouterUpLeft));
    EXPECT_EQ(CmdIdByName("ci_fileopen"), -1);
    EXPECT_EQ(CmdKey(ci_Status), QString());
    EXPECT_EQ(CmdKey(ci_FileNew), "FileNew");
    EXPECT_EQ(CmdKey(ci_FileOPen), "FileOpen");
    // A key can't be derived from its name: these two commands carry each other's, and shortcut
    // files depend on that.
    EXPECT_EQ(CmdKey(ci_FunctionsWithArrow), "FunctionsWithIsolation");
    EXPECT_EQ(CmdKey(ci_FunctionsWithIsolation), "FunctionsWithArrow");
    EXPECT_EQ(CmdKey(ci_ListsResetNetList), "ListsCreateNetList");
    EXPECT_EQ(CmdKey(ci_Tools), "Tools");
    // Every key names one command, or a file line could reach two.
    QSet<QString> keys;
    for (int id = 1; id < CmdIdCount; ++id)
        keys.insert(CmdKey(id));
    EXPECT_EQ(keys.size(), CmdIdCount - 1);
}

/*
 * Checks the case-blind file search in one folder and the refusals of TSharedLibrary, using small
 * text files in place of real libraries.
 */
#include "platform/system/SharedLibrary.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

TEST(SharedLibrary, FindsFilesWithoutRegardToCase)
{
    mrltest::TempDir dir;
    dir.Write("ORMID.so", "x");
    dir.Write("Kvntl_pl.so", "x");
    EXPECT_EQ(FindFileNoCase(dir.Path(), "ORMID.so"), dir.File("ORMID.so"));
    EXPECT_EQ(FindFileNoCase(dir.Path(), "ormid.SO"), dir.File("ORMID.so"));
    EXPECT_EQ(FindFileNoCase(dir.Path(), "kvntl_PL.so"), dir.File("Kvntl_pl.so"));
    EXPECT_EQ(FindFileNoCase(dir.Path(), "Hollin.so"), QString());
    // A name with a folder part finds nothing, just as an absent file does.
    EXPECT_EQ(FindFileNoCase(dir.Path(), "../ORMID.so"), QString());
}

TEST(SharedLibrary, LoadsOnlyAbsolutePaths)
{
    mrltest::TempDir dir;
    dir.Write("broken.so", "not a library");
    TSharedLibrary lib({"GetCmds"});
    EXPECT_FALSE(lib.Load("libc.so.6")) << "a search path is never used";
    EXPECT_TRUE(lib.ErrorText().contains("absolute"));
    // The path is absolute and the file exists, but its content is no library: loading fails with
    // an error text, and no procedure can be had afterwards.
    EXPECT_FALSE(lib.Load(dir.File("broken.so")));
    EXPECT_FALSE(lib.ErrorText().isEmpty());
    EXPECT_FALSE(lib.Loaded());
    EXPECT_EQ(lib.Procedure(1), nullptr);
    EXPECT_FALSE(lib.HasOrdinals(1));
}

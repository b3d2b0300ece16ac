/*
 * Exercises the INI helpers on real files in temporary folders. Reads give the caller's default
 * when the file, the key or a usable number is missing, and writes return false instead of
 * creating a file. File names are matched in any letter case, and a write must leave the other
 * lines of the file untouched.
 */
#include "foundation/IniHelpers.h"
#include "foundation/ProgramState.h"

#include "tests/testmain/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(IniHelpers, ReadAndWriteOnlyExistingFiles)
{
    mrltest::TempDir dir;
    const QString missing = dir.File("none.ini");
    EXPECT_EQ(ReadIniInteger(missing, "S", "I", 7), 7);
    EXPECT_TRUE(ReadIniBool(missing, "S", "B", true));
    EXPECT_EQ(ReadIniString(missing, "S", "T", "def"), "def");
    EXPECT_FALSE(WriteIniInteger(missing, "S", "I", 1));
    EXPECT_FALSE(WriteIniBool(missing, "S", "B", true));
    EXPECT_FALSE(WriteIniString(missing, "S", "T", "x"));
    EXPECT_FALSE(QFileInfo::exists(missing));

    dir.Write("KvnCad.INI", "[LastUsed]\nLastModeInLibMenu=$10\nYes=Yes\nB=0\nT=\"x\"\n");
    const QString name = dir.File("kvncad.ini"); // any letter case
    // A leading "$" marks a hexadecimal number, so $10 reads as 16.
    EXPECT_EQ(ReadIniInteger(name, "LastUsed", "LastModeInLibMenu", 1), 16);
    // T holds text, so the integer read falls back to the default 1.
    EXPECT_EQ(ReadIniInteger(name, "LastUsed", "T", 1), 1);
    EXPECT_TRUE(ReadIniBool(name, "LastUsed", "Yes", true)); // not an integer: the default
    EXPECT_FALSE(ReadIniBool(name, "LastUsed", "Yes", false));
    EXPECT_FALSE(ReadIniBool(name, "LastUsed", "B", true));
    String value = "old";
    // This form overwrites the variable in both outcomes: with the text freed of its quotes, or
    // with the default, so "old" must not survive.
    ReadIniString(name, "LastUsed", "T", value, "def");
    EXPECT_EQ(value, "x");
    ReadIniString(name, "LastUsed", "Missing", value, "def");
    EXPECT_EQ(value, "def");

    EXPECT_TRUE(WriteIniInteger(name, "LastUsed", "LastModeInLibMenu", 4));
    EXPECT_TRUE(WriteIniBool(name, "LastUsed", "B", true));
    EXPECT_TRUE(WriteIniString(name, "New", "T", "y"));
    EXPECT_FALSE(WriteIniString(name, "New", "T", "line\nbreak")); // refused, not raised
    // The file keeps its own spelling of the name, $10 is replaced by a decimal 4, the untouched T
    // keeps its quotes, and the refused line break leaves T=y from the write before.
    EXPECT_EQ(dir.Read("KvnCad.INI"),
              "[LastUsed]\nLastModeInLibMenu=4\nYes=Yes\nB=1\nT=\"x\"\n\n[New]\nT=y\n");
}

TEST(IniHelpers, LastUsedPrinterName)
{
    mrltest::TempDir dir;
    // The call without an argument looks for the printer file in this home folder.
    SetHomeFolder(dir.Path() + "/");
    EXPECT_EQ(GetLastUsedPrinterName(), "");
    dir.Write("prtsetup.ini", "[LastUsedPrinter]\r\nPrinterName=Office A3\r\n");
    EXPECT_EQ(GetLastUsedPrinterName(), "Office A3");
    QDir().mkdir(dir.File("broken"));
    // A folder that bears the file's name is found but cannot be opened as a file.
    QDir().mkdir(dir.File("broken/PrtSetup.INI")); // cannot be read: empty, no error
    EXPECT_EQ(GetLastUsedPrinterName(dir.File("broken")), "");
    EXPECT_EQ(GetLastUsedPrinterName(""), "");
}

} // namespace

/*
 * Checks how the program learns its type, OEM type, title and version, and how it loads an edition
 * library, using files written into temporary folders. ReadProgramIdentity fills process-wide
 * settings that the getters then return, so the tests share this state and set it before they read
 * it. Version data comes from a text file beside the binary: TVersionInfo reads it, and
 * TOemControl gives the same data for a loaded edition. The program folder must be set before a
 * TOemControl is built, because the library is looked up there.
 */
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "foundation/Version.h"

#include "platform/rtl/Exceptions.h"

#include "tests/testmain/TestSupport.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(ProgramIdentity, ReadFromTheProgramFoldersSettingsFile)
{
    mrltest::TempDir dir;
    const QString folder = dir.Path() + "/";
    // Numbers out of range or unreadable become 0: types 9 and x give 0, as does OEM type -3,
    // while $1 is read as hexadecimal 1. A title of blanks gives the default for the type, and
    // quotes around a title are removed.
    struct Case {
        QByteArray File; // empty: no file
        int Type;
        int Oem;
        const char* Title;
    } cases[] = {
        {"", 0, 0, "MrlCAD"},
        {"[SystemData]\r\nProgramType=1\r\nProgramTitle=  \r\n", 1, 0, "GdrCAD"},
        {"[systemdata]\r\nprogramtype=2\r\nOemType=4\r\nProgramTitle=\"Plan 2\"\r\n", 2, 4,
         "Plan 2"},
        {"[SystemData]\r\nProgramType=9\r\nOemType=-3\r\n", 0, 0, "MrlCAD"},
        {"[SystemData]\r\nProgramType=x\r\nOemType=$1\r\n", 0, 1, "MrlCAD"},
    };
    for (const Case& c : cases) {
        // The rows share one folder, so a row without a file must not find the file of an earlier
        // row.
        QFile::remove(dir.File("kvncad.ini"));
        if (!c.File.isEmpty())
            dir.Write("kvncad.ini", c.File); // found in any letter case
        // No row expects 3, so a result of 0 proves that the read reset the setting.
        SetProgramType(3);
        SetOemType(3);
        ReadProgramIdentity(folder);
        EXPECT_EQ(ProgramType(), c.Type) << c.File.constData();
        EXPECT_EQ(OemType(), c.Oem) << c.File.constData();
        EXPECT_EQ(ProgramTitle(), QString::fromUtf8(c.Title)) << c.File.constData();
        // OEM type 5 counts as service too, so comparing with 4 holds only while no row yields 5.
        EXPECT_EQ(IsServiceOemType(), c.Oem == 4) << c.File.constData();
    }
    EXPECT_EQ(GetDefaultProgramTitle(1), "GdrCAD");
    // An unknown type gets the title of type 0.
    EXPECT_EQ(GetDefaultProgramTitle(7), "MrlCAD");
    EXPECT_TRUE(IsServiceOemType(5));
    EXPECT_FALSE(IsServiceOemType(oem_Dravo));
}

TEST(ProgramIdentity, VersionTexts)
{
    // Parts left out become 0 and leading zeros vanish, so 4.02 reads back as 4.2.0.0.
    const std::pair<const char*, const char*> good[] = {{"1.2.3.4", "1.2.3.4"},
                                                        {" 17 ", "17.0.0.0"},
                                                        {"4.02", "4.2.0.0"},
                                                        {"65535.0.0.1", "65535.0.0.1"}};
    for (const auto& [text, built] : good) {
        TFixedFileVersion v;
        EXPECT_TRUE(ParseFixedFileVersion(text, v)) << text;
        EXPECT_EQ(v.BuildStr(), built) << text;
    }
    // A version has one to four parts of plain digits, each at most 65535. Signs are refused, even
    // a plus.
    for (const char* text : {"", "1.2.3.4.5", "1..2", "a.b", "65536", "-1", "+1"}) {
        TFixedFileVersion v;
        EXPECT_FALSE(ParseFixedFileVersion(text, v)) << text;
    }
}

TEST(ProgramIdentity, VersionInfoComesFromTheSidecarFile)
{
    mrltest::TempDir dir;
    EXPECT_FALSE(TVersionInfo(dir.File("missing.so")).VersionInfoFound());
    dir.Write("plain.so", "x");
    EXPECT_FALSE(TVersionInfo(dir.File("plain.so")).VersionInfoFound());

    dir.Write("tool.so", "x");
    // The name differs from tool.so in letter case and must still be found.
    dir.Write("TOOL.SO.VER", "[Version]\nFileVersion=3.1.0.12\nProductName=Tool\n"
                             "ProductVersion=3.1\n");
    const TVersionInfo info(dir.File("tool.so"));
    EXPECT_TRUE(info.VersionInfoFound());
    EXPECT_EQ(info.FixedFileVersionBuildStr(), "3.1.0.12");
    EXPECT_EQ(info.ProductName(), "Tool");
    EXPECT_EQ(info.Value("productversion"), "3.1");

    dir.Write("bad.so", "x");
    dir.Write("bad.so.ver", "[Version]\nFileVersion=new\n");
    // A FileVersion that cannot be parsed makes the whole file count as not found.
    EXPECT_FALSE(TVersionInfo(dir.File("bad.so")).VersionInfoFound());

    const TVersionInfo self(QCoreApplication::applicationFilePath());
    EXPECT_TRUE(self.VersionInfoFound());
    EXPECT_EQ(self.FixedFileVersionBuildStr(), ProgramVersionText());
    // The About box's copyright row reads it.
    EXPECT_TRUE(self.LegalCopyright().contains("mrlcad developers"));
    EXPECT_FALSE(self.Value("CompanyName").isEmpty());
}

TEST(ProgramIdentity, EditionControlLoadsTheEditionLibrary)
{
    mrltest::TempDir dir;
    SetProgramFolder(dir.Path() + "/");
    {
        // Edition 0 needs no library, so it raises nothing and has a null handle.
        TOemControl standard(0);
        EXPECT_EQ(standard.Handle(), nullptr);
        EXPECT_EQ(standard.FileVersion(), "");
    }
    try {
        TOemControl missing(4);
        FAIL() << "a missing edition library must raise";
    } catch (const EInOutError& e) {
        // With no file to match, the message holds the lower-case name; a library that is found
        // reports its real spelling, as LibraryFileName shows below.
        EXPECT_TRUE(e.Message().contains(dir.File("mrloem4.so"))) << e.what();
    }

    // MRL_PROGRAM_DIR must name the folder of the built test library, or the copy fails and the
    // test stops.
    const QString built = qEnvironmentVariable("MRL_PROGRAM_DIR") + "/mrl_test_edition.so";
    ASSERT_TRUE(QFile::copy(built, dir.File("MrlOem4.so")));
    dir.Write("MrlOem4.so.ver",
              "[Version]\nFileVersion=2.0.1.7\nProductName=Service\nProductVersion=2.0\n");
    TOemControl edition(4);
    EXPECT_NE(edition.Handle(), nullptr);
    EXPECT_EQ(edition.LibraryFileName(), dir.File("MrlOem4.so"));
    EXPECT_EQ(edition.ProductName(), "Service");
    EXPECT_EQ(edition.ProductVersion(), "2.0");
    String version;
    edition.GetFileVersion(version);
    EXPECT_EQ(version, "2.0.1.7");
}

} // namespace

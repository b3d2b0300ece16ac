// ORMID.so as the program uses it: loaded by absolute path, its routines bound by ordinal.

#include "libraries/commands/cmddecl/CmdDecl.h"
#include "libraries/commands/cmddecl/CmdLibraryExports.h"
#include "platform/rtl/TextEncoding.h"
#include "platform/system/SharedLibrary.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// Each test gets its own loaded library and temporary folder. A failed load ends SetUp with a
// fatal assertion, so the test body never binds a routine.
class OrmidTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FLib.Load(QString::fromUtf8(ORMID_LIBRARY))) << FLib.ErrorText().toStdString();
    }

    // The pointer aims into the copy kept in FNames, so it outlives the caller's temporary. Later
    // push_backs may move the QString objects, but not the character buffers they own.
    const char16_t* W(const QString& name)
    {
        FNames.push_back(name);
        return reinterpret_cast<const char16_t*>(FNames.back().utf16());
    }
    void ToFile(const TCmdShortCuts& keys, const QString& file)
    {
        FLib.Bind<TCmdShortCutsToFileProc>(2)(keys.data(), W(file));
    }
    // The loaded flag.
    bool FromFile(TCmdShortCuts& keys, const QString& file)
    {
        // 7 is no valid answer, so a routine that leaves the flag untouched fails the check below
        // instead of passing as loaded or not loaded.
        uint8_t loaded = 7;
        FLib.Bind<TCmdShortCutsFromFileProc>(3)(keys.data(), W(file), &loaded);
        EXPECT_LE(loaded, 1);
        return loaded == 1;
    }
    QStringList Lines(const QString& name, TTextEncoding* encoding = nullptr)
    {
        TTextEncoding found;
        const QString text = DecodeText(FDir.Read(name), found);
        if (encoding)
            *encoding = found;
        // A text ending in a line break splits into one extra empty piece. Dropping it makes the
        // list size equal the number of lines.
        QStringList lines = text.split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.back().isEmpty())
            lines.pop_back();
        return lines;
    }

    TSharedLibrary FLib{{std::begin(CmdLibraryOrdinalNames), std::end(CmdLibraryOrdinalNames)}};
    mrltest::TempDir FDir;
    std::vector<QString> FNames;
};

// Zero means no shortcut here: the writer leaves such entries out of the file.
TCmdShortCuts Zero()
{
    TCmdShortCuts keys;
    keys.fill(0);
    return keys;
}

TEST_F(OrmidTest, ExportsTheFiveOrdinalsOnly)
{
    EXPECT_TRUE(FLib.HasOrdinals(5));
    EXPECT_EQ(FLib.Bind<TGetOemTypeProc>(5)(), 0u);
    // One past the last name in CmdLibraryOrdinalNames, so the lookup must give null.
    EXPECT_EQ(FLib.Procedure(6), nullptr);
    // Nothing of the static libraries leaves it.
    EXPECT_EQ(FLib.Procedure("_Z9CmdIdNamei"), nullptr);
    EXPECT_EQ(FLib.Procedure("_Z17StandardCmdStatusv"), nullptr);
}

TEST_F(OrmidTest, StatusTableOfTheStandardProgramType)
{
    TCmdStatus status;
    // 0xFFFF is no expected status, so an entry that GetCmds skips turns up as an extra group in
    // the tally.
    status.fill(0xFFFF);
    FLib.Bind<TGetCmdsProc>(1)(status.data());
    EXPECT_EQ(status[ci_Status], ps_MDIAppl);
    std::map<uint16_t, int> counts;
    for (int id = 1; id < CmdIdCount; ++id)
        ++counts[status[id]];
    // The groups add up to 292 (10 + 75 + 17 + 190), which is every id but 0.
    const std::map<uint16_t, int> expected = {
        {0x8051, 10}, {0x0057, 75}, {0x0000, 17}, {0x0051, 190}};
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(status[ci_Tools], 0x8051);
    EXPECT_EQ(status[ci_FileExportAsPDF], 0x0057);
    EXPECT_EQ(status[ci_ListsPCBLoad], 0);
    EXPECT_EQ(status[ci_FileClose], 0x0051);
}

// The net program types' libraries: the standard table with the seven net-list commands
// available, the same exports and files.
TEST(OrmidProgramTypes, TheNetProgramTypesOfferTheNetListCommands)
{
    const struct {
        int Type;
        const char* File;
    } libraries[] = {{2, ORMID2_LIBRARY}, {3, ORMID3_LIBRARY}};
    for (const auto& library : libraries) {
        SCOPED_TRACE(library.Type);
        TSharedLibrary lib{{std::begin(CmdLibraryOrdinalNames), std::end(CmdLibraryOrdinalNames)}};
        ASSERT_TRUE(lib.Load(QString::fromUtf8(library.File))) << lib.ErrorText().toStdString();
        ASSERT_TRUE(lib.HasOrdinals(5));
        EXPECT_EQ(lib.Bind<TGetOemTypeProc>(5)(), 0u);
        TCmdStatus status;
        status.fill(0xFFFF);
        lib.Bind<TGetCmdsProc>(1)(status.data());
        ASSERT_NE(ProgramTypeCmdStatus(library.Type), nullptr);
        EXPECT_EQ(status, *ProgramTypeCmdStatus(library.Type));
        // Checks the table a second time against the rule that builds it: the standard status
        // everywhere except 0x0051 for the net-list commands. Comparing with ProgramTypeCmdStatus
        // alone would miss an error made in both.
        for (int id = 0; id < CmdIdCount; ++id) {
            const bool net = std::find(std::begin(NetListCommands), std::end(NetListCommands),
                                       TCmdIDs(id)) != std::end(NetListCommands);
            EXPECT_EQ(status[id], net ? 0x0051 : StandardCmdStatus()[id])
                << CmdIdName(id).toStdString();
        }
        mrltest::TempDir dir;
        std::u16string name = dir.File("ids.ini").toStdU16String();
        lib.Bind<TCmdIdsToFileProc>(4)(name.c_str());
        TTextEncoding found;
        const QStringList lines = DecodeText(dir.Read("ids.ini"), found).split("\r\n");
        EXPECT_TRUE(lines.contains("ListsWriteNetList=238,0"));
        // The standard library has status 0 for this command and leaves it out of its file, so the
        // line shows that the file follows the library's own table.
        EXPECT_TRUE(lines.contains("ListsPCBLoad=244,0"));
    }
    EXPECT_EQ(ProgramTypeCmdStatus(1), nullptr) << "no library of its own";
    EXPECT_EQ(ProgramTypeCmdStatus(4), nullptr);
}

TEST_F(OrmidTest, CommandIdFileListsEveryCommandOfTheTable)
{
    FLib.Bind<TCmdIdsToFileProc>(4)(W(FDir.File("ids.ini")));
    TTextEncoding encoding;
    const QStringList lines = Lines("ids.ini", &encoding);
    EXPECT_EQ(encoding, TTextEncoding::Utf16LE);
    // Two header lines, then 265 commands: the 75 with status 0x0057 plus the 190 with 0x0051.
    // That leaves no room for the 17 with status 0 and the 10 with 0x8051.
    ASSERT_EQ(lines.size(), 2 + 265);
    EXPECT_EQ(lines[0], "[CmdIDs]");
    EXPECT_EQ(lines[1], "Version=42");
    EXPECT_EQ(lines[2], "FileNew=2,0");
    EXPECT_TRUE(lines.contains("FunctionsMessurement=196,0"));
    EXPECT_FALSE(lines.contains("ListsPCBLoad=244,0"));
    EXPECT_FALSE(lines.contains("File=1,0"));
}

TEST_F(OrmidTest, ShortCutsRoundTripAndKeepEntryZero)
{
    TCmdShortCuts keys;
    // The values are nonzero and differ per id, so no entry is left out and a swapped or shifted
    // one shows. The highest, 0x4000 + 292 * 3 = 17260, fits 16 bits.
    for (int id = 0; id < CmdIdCount; ++id)
        keys[id] = TShortCut(0x4000 + id * 3);
    const QString file = FDir.File("ShortCut.ini");
    ToFile(keys, file);
    const QStringList lines = Lines("ShortCut.ini");
    ASSERT_EQ(lines.size(), 2 + 292);
    EXPECT_EQ(lines[0], "[ShortCuts]");
    EXPECT_EQ(lines[1], "Version=42");
    // Ids start at 1 below the two header lines, so id 152 stands at index 153, as
    // FunctionsWithIsolation=16840. The key is the crossed one, not the command's name.
    EXPECT_EQ(lines[2 + ci_FunctionsWithArrow - 1],
              QString("FunctionsWithIsolation=%1").arg(0x4000 + 152 * 3));
    TCmdShortCuts back = Zero();
    back[0] = 999;
    EXPECT_TRUE(FromFile(back, file));
    EXPECT_EQ(back[0], 999);
    // Entry 0 is neither written nor read, so it is copied by hand before the whole tables are
    // compared.
    back[0] = keys[0];
    EXPECT_EQ(back, keys);
}

TEST_F(OrmidTest, AllZeroGivesTheHeaderOnly)
{
    ToFile(Zero(), FDir.File("ShortCut.ini"));
    EXPECT_EQ(Lines("ShortCut.ini"), QStringList({"[ShortCuts]", "Version=42"}));
}

TEST_F(OrmidTest, LinesAreTrimmedAndKeysCompareExactly)
{
    FDir.Write("ShortCut.ini", "[ShortCuts]\r\nVersion=42\r\n  EditDelete = 46  \r\n"
                               "editmove=5\r\nEditRotate=x\r\nViewZoom=65537\r\n");
    TCmdShortCuts keys = Zero();
    // Nonzero start values tell an entry left alone (11 stays) from one overwritten with 0 (12 is
    // lost).
    keys[ci_EditMove] = 11;
    keys[ci_EditRotate] = 12;
    EXPECT_TRUE(FromFile(keys, FDir.File("ShortCut.ini")));
    EXPECT_EQ(keys[ci_EditDelete], 46);
    EXPECT_EQ(keys[ci_EditMove], 11) << "a key in another case is no key";
    EXPECT_EQ(keys[ci_EditRotate], 0) << "no integer stores 0";
    // 65537 is 0x10001, which leaves 1.
    EXPECT_EQ(keys[ci_ViewZoom], 1) << "low 16 bits";
}

// With the header and current version on the first two lines, keys are found only in table order:
// FileNew comes after FileSave here, so it is missed and keeps 77. Any other layout is read in
// whatever order its lines have, then rewritten in the writer's layout.
TEST_F(OrmidTest, LayoutDecidesOrderAndRewrite)
{
    struct TCase {
        const char* Name;
        QByteArray Text;
        bool BothRead;
        bool Rewritten;
    } cases[] = {
        {"writer's layout", "[ShortCuts]\r\nVersion=42\r\nFileSave=5\r\nFileNew=3\r\n", false,
         false},
        {"older version", "[ShortCuts]\r\nVersion=41\r\nFileSave=5\r\nFileNew=3\r\n", true, true},
        {"no header", "FileSave=5\nFileNew=3\n", true, true},
        {"version not second", "[ShortCuts]\r\nFileSave=5\r\nVersion=42\r\nFileNew=3\r\n", true,
         true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FDir.Write("ShortCut.ini", c.Text);
        TCmdShortCuts keys = Zero();
        keys[ci_FileNew] = 77;
        // No case text holds FileExit, so its line in a rewritten file proves that the rewrite
        // saves the whole merged table, not just the keys that were read.
        keys[ci_FileExit] = 88;
        EXPECT_TRUE(FromFile(keys, FDir.File("ShortCut.ini")));
        EXPECT_EQ(keys[ci_FileSave], 5);
        EXPECT_EQ(keys[ci_FileNew], c.BothRead ? 3 : 77);
        EXPECT_EQ(keys[ci_FileExit], 88);
        if (c.Rewritten)
            EXPECT_EQ(Lines("ShortCut.ini"), QStringList({"[ShortCuts]", "Version=42", "FileNew=3",
                                                          "FileSave=5", "FileExit=88"}));
        else
            EXPECT_EQ(FDir.Read("ShortCut.ini"), c.Text);
    }
}

// A file that names no command is not loaded and not rewritten: it would wipe every designed
// shortcut for good.
TEST_F(OrmidTest, FilesNamingNoCommandAreLeftAlone)
{
    // The third text needs an explicit length because its zero byte would end a C string. The last
    // one has an old version, which alone would lead to a rewrite, but no known key.
    for (const QByteArray& text :
         {QByteArray(), QByteArray("[ShortCuts]"), QByteArray("\xff\x00garbage\x01=\x02", 11),
          QByteArray("[ShortCuts]\r\nVersion=7\r\nNoSuchKey=4\r\n")}) {
        SCOPED_TRACE(text.toHex().toStdString());
        FDir.Write("ShortCut.ini", text);
        TCmdShortCuts keys = Zero();
        keys[ci_FileNew] = 77;
        const TCmdShortCuts before = keys;
        EXPECT_FALSE(FromFile(keys, FDir.File("ShortCut.ini")));
        // The caller's shortcuts must survive a refused file, so nothing may be cleared before a
        // key is found.
        EXPECT_EQ(keys, before);
        EXPECT_EQ(FDir.Read("ShortCut.ini"), text);
    }
    TCmdShortCuts keys = Zero();
    EXPECT_FALSE(FromFile(keys, FDir.File("missing.ini")));
}

// Neither routine returns a result, so a failed write shows only in the absent file. The missing
// folders are not created either.
TEST_F(OrmidTest, UnwritableTargetsAreSwallowed)
{
    const QString file = FDir.File("no/such/folder/ShortCut.ini");
    ToFile(Zero(), file);
    FLib.Bind<TCmdIdsToFileProc>(4)(W(file));
    EXPECT_FALSE(QFileInfo::exists(file));
}

} // namespace

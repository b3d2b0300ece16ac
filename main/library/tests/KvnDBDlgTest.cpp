// The binding of the database library: loading and binding by name, the not-loaded answers,
// "FILE=" references, the editor's arguments and the real library on the sample database.

#include "database/library/client/KvnDBDlg.h"

#include "foundation/LogMessages.h"
#include "library/tests/LibraryTestSupport.h"
#include "model/tests/ModelTestSettings.h"
#include "platform/rtl/IniFiles.h"
#include "tests/testmain/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using librarytest::StubSet;
using librarytest::TShownMessages;

// The loaded library is shared by the whole process, so each test unloads it at its end.
// FreeDatabaseLibrary is also called when loading failed or the test has already freed the
// library. Shown captures the messages, so they can be checked.
class DatabaseBinding : public ::testing::Test {
protected:
    void TearDown() override { kvndbdlg::FreeDatabaseLibrary(); }
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TShownMessages Shown;
};

// After a failed load the wrappers must stay callable and give fixed answers: empty text, 0, false
// or a null pointer, and -1 for field sizes.
TEST_F(DatabaseBinding, WithoutTheLibraryOneMessageAndEveryWrapperAnswersEmpty)
{
    mrltest::TempDir empty;
    EXPECT_FALSE(kvndbdlg::LoadDatabaseLibrary(empty.Path()));
    ASSERT_EQ(Shown.Plain.size(), 1);
    const String message = Shown.Plain[0];
    EXPECT_TRUE(message.startsWith("Error : ")) << message.toStdString();
    EXPECT_TRUE(message.contains("Can't find \"" + empty.File("Hollin.so") + "\".\r"))
        << message.toStdString();
    EXPECT_TRUE(message.endsWith(
        "Please Make sure the file is in the application directory and try again!"));
    EXPECT_FALSE(kvndbdlg::IsDatabaseLibraryLoaded());
    EXPECT_EQ(kvndbdlg::GetTypeVal(), "");
    EXPECT_EQ(kvndbdlg::FindDBArticle("A1"), 0);
    EXPECT_EQ(kvndbdlg::GetFieldSize("ARTNO"), -1);
    EXPECT_EQ(kvndbdlg::GetAssignedFieldSize(0), -1);
    // Functions that transform a text give their input back unchanged, so a caller keeps what it
    // had when no library is there.
    EXPECT_EQ(kvndbdlg::SelectDBMenuLink("12=Motors", true), "12=Motors");
    EXPECT_EQ(kvndbdlg::ExpandEnvString("%HOME%"), "%HOME%");
    EXPECT_FALSE(kvndbdlg::OpenLookupWithArticles("A1"));
    EXPECT_EQ(kvndbdlg::GetUrlLinks("A1"), nullptr);
    EXPECT_EQ(kvndbdlg::CountDBPinNames(1), 0);
    EXPECT_TRUE(kvndbdlg::BuildDatabaseEditorArguments().isEmpty());
}

TEST_F(DatabaseBinding, ALibraryWithoutOptionalExportsLoads)
{
    ASSERT_TRUE(kvndbdlg::LoadDatabaseLibrary(HOLLIN_STUB_NOURL_DIR))
        << Shown.Plain.join("\n").toStdString();
    EXPECT_TRUE(Shown.Plain.isEmpty());
    EXPECT_TRUE(kvndbdlg::IsDatabaseLibraryLoaded());
    // Loading again while the library is loaded simply answers true.
    EXPECT_TRUE(kvndbdlg::LoadDatabaseLibrary(HOLLIN_STUB_NOURL_DIR));
    EXPECT_EQ(kvndbdlg::GetUrlLinks("A1"), nullptr);
    EXPECT_FALSE(kvndbdlg::HasExport("GetUrlLinks"));
    // StubSet reaches only a library that is already in memory, so it has to follow the load.
    StubSet(HOLLIN_STUB_NOURL_DIR, "GetTypeVal", "Contactor");
    EXPECT_EQ(kvndbdlg::GetTypeVal(), "Contactor");
    EXPECT_EQ(kvndbdlg::FindDBArticle("A1"), 1);
    EXPECT_EQ(kvndbdlg::GetFieldSize("ARTNO"), 12);
    // Missing in the stub: the not-loaded answers.
    EXPECT_EQ(kvndbdlg::GetAssignedFieldSize(0), -1);
    EXPECT_EQ(kvndbdlg::SelectDBMenuLink("7", false), "7");
    EXPECT_FALSE(kvndbdlg::OpenLookupWithArticles("A1"));

    // The marker counts only at the start of the value and in any case: "(ignore) motor" becomes
    // empty, while "M3 (ignore)" is kept whole.
    for (const auto& [value, expected] :
         {std::pair{"(ignore) motor", ""}, {"(IGNORE)", ""}, {"M3 (ignore)", "M3 (ignore)"}}) {
        StubSet(HOLLIN_STUB_NOURL_DIR, "GetMecSymbolField", value);
        EXPECT_EQ(kvndbdlg::GetMecSymbolField(), expected) << value;
    }

    kvndbdlg::FreeDatabaseLibrary();
    EXPECT_FALSE(kvndbdlg::IsDatabaseLibraryLoaded());
    EXPECT_EQ(kvndbdlg::GetTypeVal(), "");
}

// Unlike the optional exports, a missing SetDataBaseData makes the whole load fail. The library is
// unloaded again and the wrappers fall back to their not-loaded answers, such as 0 from
// FindDBArticle.
TEST_F(DatabaseBinding, ALibraryWithoutTheRequiredExportIsUnloaded)
{
    EXPECT_FALSE(kvndbdlg::LoadDatabaseLibrary(HOLLIN_STUB_NODATA_DIR));
    ASSERT_EQ(Shown.Plain.size(), 1);
    EXPECT_TRUE(Shown.Plain[0].startsWith("Can't load SetDataBaseData from Hollin.so\rError : "))
        << Shown.Plain[0].toStdString();
    EXPECT_FALSE(kvndbdlg::IsDatabaseLibraryLoaded());
    EXPECT_EQ(kvndbdlg::FindDBArticle("A1"), 0);
    EXPECT_EQ(kvndbdlg::GetFieldSize("ARTNO"), -1);
}

// Each list entry is one argument, so a path with a space such as "C:\My DB\parts.mdb;Parts" needs
// no quotes. The order is fixed: /R for read-only, /B when an alias is set, then the location.
// Without a location the list is empty, even when read-only is set.
TEST_F(DatabaseBinding, EditorArgumentsAreSeparateAndUnquoted)
{
    ASSERT_TRUE(kvndbdlg::LoadDatabaseLibrary(HOLLIN_STUB_NOURL_DIR));
    struct TCase {
        const char* Location;
        const char* Alias;
        bool ReadOnly;
        QStringList Expected;
    };
    for (const TCase& c : {
             TCase{"C:\\My DB\\parts.mdb;Parts", "", true, {"/R", "C:\\My DB\\parts.mdb;Parts"}},
             TCase{"C:\\My DB\\parts.mdb;Parts", "", false, {"C:\\My DB\\parts.mdb;Parts"}},
             TCase{"Shop;Parts", "Shop", false, {"/B", "Shop;Parts"}},
             TCase{"Shop;Parts", "Shop", true, {"/R", "/B", "Shop;Parts"}},
             TCase{"", "", true, {}},
         }) {
        StubSet(HOLLIN_STUB_NOURL_DIR, "GetDBAliasAndTableName", c.Location);
        StubSet(HOLLIN_STUB_NOURL_DIR, "GetDBAliasName", c.Alias);
        // The arguments are built anew on each call, so a changed setting takes effect without
        // loading the library again.
        Settings->SetDbReadOnly(c.ReadOnly);
        EXPECT_EQ(kvndbdlg::BuildDatabaseEditorArguments(), c.Expected) << c.Location;
    }
    // Loaded, the location is the library's.
    StubSet(HOLLIN_STUB_NOURL_DIR, "GetDBAliasAndTableName", "x.sqlite;T");
    // Neither the null INI file nor the empty folder matters here, because the loaded library
    // answers first.
    EXPECT_EQ(kvndbdlg::GetDBLocation(nullptr, {}), "x.sqlite;T");
}

// Without the library the location is put together from the INI file. A bare file name goes below
// the given folder, a name with a drive stays as it is, and an alias takes precedence over the
// file. The table follows a ';' when set; an alias keeps its ';' even without a table, as in
// "Shop;". A table alone gives an empty location.
TEST_F(DatabaseBinding, LocationFromTheSettingsWithoutLibrary)
{
    mrltest::TempDir folder;
    struct TCase {
        const char* Ini;
        const char* Expected;
    };
    for (const TCase& c : {
             TCase{"[Database]\nDatabaseFile=parts.mdb\n", "C:\\Db\\parts.mdb"},
             TCase{"[Database]\nDatabaseFile=parts.mdb\nDBTable=P\n", "C:\\Db\\parts.mdb;P"},
             TCase{"[Database]\nDatabaseFile=D:\\x\\parts.mdb\n", "D:\\x\\parts.mdb"},
             TCase{"[Database]\nDBAlias=Shop\nDatabaseFile=parts.mdb\n", "Shop;"},
             TCase{"[Database]\nDBTable=P\n", ""},
         }) {
        folder.Write("s.ini", c.Ini);
        TMemIniFile ini(folder.File("s.ini"));
        EXPECT_EQ(kvndbdlg::GetDBLocation(&ini, "C:\\Db"), c.Expected) << c.Ini;
    }
    // A null INI file is allowed and gives an empty location.
    EXPECT_EQ(kvndbdlg::GetDBLocation(nullptr, "C:\\Db"), "");
}

// Only Library is registered as a folder for references. Outside holds a file of the same name,
// x.txt, with other content, so a reference that escaped would show up in the result.
class FileReferences : public DatabaseBinding {
protected:
    void SetUp() override
    {
        Library.Write("x.txt", "P1\r\nP2,\r\n\r\n");
        Library.Write("x.CBL", "P1\r\nP2,\r\n");
        Library.Write("n.txt", "1,2\r\n3,4\r\n");
        Library.Write("sub/y.txt", "Y\r\n");
        Outside.Write("x.txt", "secret\r\n");
        // The folders come from a callback that captures this fixture, so TearDown must unset it
        // before the fixture is destroyed.
        kvndbdlg::SetDBFileFolders([this] { return QStringList{Library.Path() + "/"}; });
    }
    void TearDown() override
    {
        kvndbdlg::SetDBFileFolders({});
        // The override replaces the base version, so the library is freed only through this
        // explicit call.
        DatabaseBinding::TearDown();
    }
    mrltest::TempDir Library;
    mrltest::TempDir Outside;
};

// In a .txt file each line gets a ';' unless it already ends in a separator, and empty lines add
// nothing: "P1", "P2,", "" become "P1;P2,". A .CBL file uses ',' instead. A number after the name
// limits the items, so n.txt,3 gives "1,2,3"; 0, a non-number or more than the file holds gives
// the whole text with its closing comma. Names match in any case, and a backslash separates
// folders.
TEST_F(FileReferences, ListsAndCountedItemsComeFromTheLibraryFolder)
{
    struct TCase {
        QString Value;
        const char* Expected;
    };
    for (const TCase& c : {
             TCase{"A;FILE=x.txt;B", "A;P1;P2,;B"},
             TCase{"A;FILE=x.CBL;B", "A;P1,P2,;B"},
             TCase{"  FILE=X.TXT  ", "P1;P2,"},
             TCase{"FILE=sub\\y.txt", "Y;"},
             TCase{"FILE=n.txt,3", "1,2,3"},
             TCase{"FILE=n.txt,5", "1,2,3,4,"},
             TCase{"FILE=n.txt,0", "1,2,3,4,"},
             TCase{"A;FILE=n.txt,x;B", "A;1,2,3,4,;B"},
             TCase{"A;FILE=missing.txt;B", "A;B"},
             TCase{"no reference", "no reference"},
         })
        EXPECT_EQ(kvndbdlg::ExpandDBFileReferences(c.Value), c.Expected) << c.Value.toStdString();
    // Even the missing file in the table raises no dialog; it is only logged.
    EXPECT_TRUE(Shown.Boxes.isEmpty()) << Shown.Boxes.join("\n").toStdString();

    // A missing file leaves only its reference out, and the log names the file and the record.
    QStringList Logged;
    SetLogSink([&Logged](const String& ALine) { Logged << ALine; });
    EXPECT_EQ(kvndbdlg::ExpandDBFileReferences("K1;FILE=gone.txt;K9", "R7"), "K1;K9");
    // The sink refers to the local list, so it is removed before the ASSERT below can leave the
    // test.
    SetLogSink({});
    ASSERT_EQ(Logged.size(), 1);
    EXPECT_TRUE(Logged[0].contains("gone.txt") && Logged[0].contains("R7"))
        << Logged[0].toStdString();
}

TEST_F(FileReferences, ReferencesOutsideTheLibraryFoldersAreRefusedByName)
{
    // The link's name lies inside the library folder but its target does not, so a check of the
    // name alone would let it through.
    ASSERT_TRUE(QFile::link(Outside.File("x.txt"), Library.File("link.txt")));
    for (const QString& value :
         {QString("FILE=../../x.txt"), "FILE=" + Outside.File("x.txt"), QString("FILE=link.txt"),
          "FILE=" + Outside.File("x.txt") + ",2"}) {
        // Emptied for each value, so that exactly one message can be expected per refused
        // reference.
        Shown.Boxes.clear();
        EXPECT_EQ(kvndbdlg::ExpandDBFileReferences(value), "") << value.toStdString();
        ASSERT_EQ(Shown.Boxes.size(), 1) << value.toStdString();
        // Skips the 5 characters of "FILE=" and cuts off a count after the comma, leaving the bare
        // file name that the message must contain.
        EXPECT_TRUE(Shown.Boxes[0].contains(value.mid(5).section(',', 0, 0)))
            << Shown.Boxes[0].toStdString();
    }
    // An absolute name inside the library folder is fine.
    EXPECT_EQ(kvndbdlg::ExpandDBFileReferences("FILE=" + Library.File("x.txt")), "P1;P2,");
}

// A pure text function, so no fixture or library is needed. Each of the five characters is
// replaced by exactly one other and the plain x passes through.
TEST(DatabaseFileChars, OldEightBitCharactersAreMapped)
{
    EXPECT_EQ(
        kvndbdlg::MapDBFileSpecialChars(QString::fromUtf16(u"\u201E\u2026\u00B6\u00B7\u00B8x")),
        QString::fromUtf16(u"\u23DA\u23CA\u339F\u00B2\u00B3x"));
}

// The real library of the build on a copy of the sample database, in the program's order.
TEST_F(DatabaseBinding, TheRealLibraryLoadsLooksUpAndLoadsAgain)
{
    // The test works on a copy, so nothing it does can change the sample files in the source tree.
    mrltest::TempDir folder;
    for (const char* name : {"Components.sqlite", "Components_Parts.IDB", "Components_Menu.IDB"})
        ASSERT_TRUE(
            QFile::copy(mrltest::SourceDir() + "/data/Database/" + name, folder.File(name)));
    folder.Write("KvnCad.INI", "[Database]\nDatabaseOn=Yes\nDatabaseFile=Components.sqlite\n"
                               "DBTable=Parts\nArticleField=ARTNO\nTypeField=TYP\n"
                               "SymbolField=SYMBOL\n");
    // The second round shows that closing and freeing leave nothing behind that would prevent
    // another load in the same process.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(kvndbdlg::LoadDatabaseLibrary(HOLLIN_LIBRARY_DIR))
            << Shown.Plain.join("\n").toStdString();
        // Folders, program type and INI section are set before the setup is read, and the database
        // is switched on last, once the setup is known.
        kvndbdlg::szSetDBSysHomeDir(folder.Path(), folder.Path());
        kvndbdlg::SetDBProgramType(1);
        kvndbdlg::szSetHollinrary(folder.Path());
        kvndbdlg::szSetAppIniFileSection("E");
        EXPECT_TRUE(kvndbdlg::szLoadDbSetupFromIniFIle(folder.File("KvnCad.INI")));
        ASSERT_TRUE(kvndbdlg::SetDatabaseOn(true));
        // The INI names only Components.sqlite; the library answers with the full path in the
        // copied folder, plus ";Parts" for the table.
        EXPECT_EQ(kvndbdlg::GetDBLocation(nullptr, {}),
                  folder.File("Components.sqlite") + ";Parts");
        QStringList fields;
        EXPECT_GT(kvndbdlg::GetDataBaseFieldNames(fields), 3);
        EXPECT_TRUE(kvndbdlg::IsDataBaseField("artno"));
        EXPECT_EQ(kvndbdlg::FindDBArticle("no such article"), 0);
        // The search that succeeds comes last, so the record fetched by GetFieldValues and read by
        // the two getters below is DEL-K1001.
        EXPECT_EQ(kvndbdlg::FindDBArticle("DEL-K1001"), 1);
        kvndbdlg::GetFieldValues();
        EXPECT_EQ(kvndbdlg::GetTypeVal(), "Contactor K01");
        EXPECT_EQ(kvndbdlg::GetSymbolVal(), "KM3");
        // Names its article itself, so it does not depend on the record found above.
        EXPECT_EQ(kvndbdlg::GetDBIndexedFieldValue("BRA-Q1003", "TYP"), "Motor breaker Q03");
        // Closing is a call into the library and therefore has to come before the library is
        // freed.
        kvndbdlg::CloseDBDll();
        kvndbdlg::FreeDatabaseLibrary();
        EXPECT_FALSE(kvndbdlg::IsDatabaseLibraryLoaded());
    }
    EXPECT_TRUE(Shown.Plain.isEmpty()) << Shown.Plain.join("\n").toStdString();
}

} // namespace

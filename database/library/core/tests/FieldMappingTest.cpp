/*
 * Checks how database columns are mapped to their uses, from the display strings up to the
 * settings files. The first tests work on the lists and the setup object in memory, the fixture
 * adds a real table to compare names and values with, and the last group loads and saves ini files
 * in a temporary folder. Settings files are written as UTF-8 and read back as UTF-16 after a save,
 * since saving converts them.
 */
#include "DBTestSupport.h"

#include "database/library/core/DBDataset.h"
#include "database/library/core/DataBaseSetup.h"
#include "database/library/core/DisplayList.h"

#include <QFile>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

TEST(DisplayList, ParsesAndWritesDisplayStrings)
{
    TDBDisplayList list;
    list.AddData("ARTNO", "Article", 20, taLeftJustify);
    EXPECT_EQ(list.GetDisplayStr(0), "ARTNO:20$$LArticle");
    // The text is field, colon, width, "$$", one letter for the alignment and the display name.
    // Without "$$" all after the colon is the name ("C"), a width that is no number gives 0 ("D"),
    // only the first "$$" separates ("E"), and an unknown letter is used up and means left ("F").
    struct TCase {
        const char* Text;
        const char* Field;
        int Width;
        TDBAlignment Align;
        const char* Name;
    } cases[] = {
        {"A:12$$rRight", "A", 12, taRightJustify, "Right"},
        {"B:7$$cMid", "B", 7, taCenter, "Mid"},
        {"C:rest", "C", 0, taLeftJustify, "rest"},
        {"D:x1$$LName", "D", 0, taLeftJustify, "Name"},
        {"E:$$LName$$2", "E", 0, taLeftJustify, "Name$$2"},
        {"F:5$$Q", "F", 5, taLeftJustify, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const int i = list.AddDisplayStr(c.Text);
        EXPECT_EQ(list.Items(i).Fieldname, c.Field);
        EXPECT_EQ(list.Items(i).Width, c.Width);
        EXPECT_EQ(list.Items(i).Alignment, c.Align);
        EXPECT_EQ(list.Items(i).DisplayName, c.Name);
    }
    // Without separator only the field name changes.
    list.SetDisplayStr(1, "Other");
    EXPECT_EQ(list.Items(1).Fieldname, "Other");
    // The width 12 is still that of the "A" entry, which stood at index 1 behind ARTNO.
    EXPECT_EQ(list.Items(1).Width, 12);
    // A name holding "$$" survives a round trip.
    list.SetDisplayStr(1, list.GetDisplayStr(5));
    // Index 5 is the "E" entry, so its text was written out and parsed once more.
    EXPECT_EQ(list.Items(1).DisplayName, "Name$$2");
    list.AddData("Empty", "", 0, taLeftJustify);
    // A known field answers with its display name even if that is empty; an unknown one answers
    // with the name asked for.
    EXPECT_EQ(list.FieldNameToDisplayName("Empty"), "");
    EXPECT_EQ(list.FieldNameToDisplayName("none"), "none");
    // The lookup minds case: the list holds "ARTNO".
    EXPECT_EQ(list.GetFieldNameIndex("artno"), -1);
    list.Items(0).IsValid = true;
    TDBDisplayList copy;
    copy.Assign(list);
    EXPECT_EQ(copy.Count(), list.Count());
    // The mark is not copied, so a copied list has to be checked anew.
    EXPECT_FALSE(copy.Items(0).IsValid);
    EXPECT_THROW(list.Items(99), EListError);
}

TEST(FieldMapping, KindsAndLists)
{
    TDataBaseSetup setup;
    setup.SetText("CWCodeField", "Code");
    // A stored name does not make every kind count as assigned: dfCWCode and dfSymbolFields answer
    // false though filled, dfArt answers true.
    EXPECT_FALSE(setup.ISFieldAssigned(dfCWCode));
    EXPECT_EQ(setup.GetAssignedFieldName(dfCWCode), "Code");
    setup.SetAssignedFieldName(dfSymbolFields, "Sym1");
    setup.SetAssignedFieldName(dfSymbolFields, "Sym 2");
    setup.SetAssignedFieldName(dfSymbolFields, "SYM1");
    // "SYM1" is dropped as a repeat of "Sym1", and the name with a space is quoted so that the
    // list can be split again.
    EXPECT_EQ(setup.GetAssignedFieldName(dfSymbolFields), "Sym1,\"Sym 2\"");
    EXPECT_FALSE(setup.ISFieldAssigned(dfSymbolFields));
    setup.SetAssignedFieldName(dfCWFields, "A");
    // An empty name clears the list instead of adding an entry.
    setup.SetAssignedFieldName(dfCWFields, "");
    EXPECT_EQ(setup.CWFields()->Count(), 0);
    setup.SetAssignedFieldName(dfArt, "ARTNO");
    EXPECT_TRUE(setup.ISFieldAssigned(dfArt));
    // Kinds outside the known range give an empty name or false, not an error.
    EXPECT_EQ(setup.GetAssignedFieldName(42), "");
    EXPECT_FALSE(setup.ISFieldAssigned(-1));
    EXPECT_EQ(setup.SQLTrueValue().toString(), "True");
    EXPECT_EQ(setup.SQLFalseValue().toString(), "False");
    setup.SetText("MecSymbolField", "M1,M2,M3");
    setup.SplitMecSymbolField();
    // The same text is split twice to show that M2 and M3 are not added to the symbol fields
    // again; M1 stays behind as the single field.
    setup.SetText("MecSymbolField", "M1,M2,M3");
    setup.SplitMecSymbolField();
    EXPECT_EQ(setup.MecSymbolField(), "M1");
    EXPECT_EQ(setup.GetAssignedFieldName(dfSymbolFields), "Sym1,\"Sym 2\",M2,M3");
    setup.SetDataBaseOn(true);
    setup.SetDefaultTreeMenu("TreeMenuHideObsolete", true);
    // With the database switched on, the default given for this flag leaves it false.
    EXPECT_FALSE(setup.Flag("TreeMenuHideObsolete"));
    EXPECT_EQ(setup.IniFileSection(), "App_");
    setup.SetIniFileSection("E");
    EXPECT_EQ(setup.IniFileSection(), "App_E");
}

// A table of four articles whose Status differs in case and in blanks around it, and whose Locked
// column is true for A2 alone.
class FieldMappingOnTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto conn = Folder.NewDatabase(
            "parts.sqlite",
            {"CREATE TABLE Parts (ARTNO TEXT(20) PRIMARY KEY, Status TEXT(10), Locked BOOLEAN)",
             "INSERT INTO Parts VALUES ('A1', 'approved', 0)",
             "INSERT INTO Parts VALUES ('A2', 'Draft', 1)",
             "INSERT INTO Parts VALUES ('A3', ' Released ', 0)",
             "INSERT INTO Parts VALUES ('A4', '', 0)"});
        // The setup takes the connection over. It is declared after Folder and so destroyed before
        // the folder is removed.
        Setup.SetDBConnection(std::move(conn));
        Setup.SetTableName("Parts");
    }
    TDBTestFolder Folder;
    TDataBaseSetup Setup;
};

TEST_F(FieldMappingOnTable, ApprovedRecordsStayReadOnly)
{
    Setup.SetText("ApprovedField", "Status");
    Setup.SetText("ApprovedValues", "APPROVED; released");
    Setup.SetFlag("ApprovedReadOnly", true);
    TmrlTable table(Setup.DBConnection());
    table.SetTableName("Parts");
    table.Open();
    const struct {
        const char* Article;
        bool Editable;
    } cases[] = {{"A1", false}, {"A2", true}, {"A3", false}, {"A4", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Article);
        ASSERT_TRUE(table.Locate("ARTNO", {c.Article}, 0));
        // The approved values are split at ";" and compared without case or outer blanks, so
        // "approved" and " Released " lock their records while "Draft" and an empty status do not.
        EXPECT_EQ(Setup.doAllowEditRecord(&table), c.Editable);
    }
    // A Boolean column counts when true, whatever the values say.
    Setup.SetText("ApprovedField", "Locked");
    ASSERT_TRUE(table.Locate("ARTNO", {"A2"}, 0));
    // A2 is locked now though its status is "Draft", and A1 is free though "approved".
    EXPECT_FALSE(Setup.doAllowEditRecord(&table));
    ASSERT_TRUE(table.Locate("ARTNO", {"A1"}, 0));
    EXPECT_TRUE(Setup.doAllowEditRecord(&table));
    // Without a dataset there is nothing to protect, so editing is allowed.
    EXPECT_TRUE(Setup.doAllowEditRecord(nullptr));
}

TEST_F(FieldMappingOnTable, CheckAssignedFieldsKeepsColumnsOnly)
{
    Setup.SetAssignedFieldName(dfArt, "artno");
    Setup.SetAssignedFieldName(dfType, "Missing");
    Setup.SetAssignedFieldName(dfSymbolFields, "Status");
    Setup.SetAssignedFieldName(dfSymbolFields, "Gone");
    Setup.DisplayFields()->AddData("ARTNO", "Article", 10, taLeftJustify);
    Setup.DisplayFields()->AddData("Nope", "x", 10, taLeftJustify);
    Setup.CheckAssignedFields();
    // Columns are matched without case, and the spelling that was assigned is kept.
    EXPECT_EQ(Setup.ArticleField(), "artno");
    // A single field whose column is missing is emptied; lists lose just the entries that have no
    // column.
    EXPECT_EQ(Setup.TypeField(), "");
    EXPECT_EQ(Setup.GetAssignedFieldName(dfSymbolFields), "Status");
    ASSERT_EQ(Setup.DisplayFields()->Count(), 1);
    EXPECT_EQ(Setup.DisplayFields()->Items(0).Fieldname, "ARTNO");
}

// Decodes a saved settings file. It must start with the little-endian byte order mark, which is
// skipped; the cast relies on a little-endian host.
QString ReadUtf16(const QString& Name)
{
    QFile f(Name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                              (bytes.size() - 2) / 2);
}

// Writes UTF-8 without a byte order mark; the file is closed on return, so it can be loaded at
// once.
void WriteText(const QString& Name, const QString& Text)
{
    QFile f(Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Text.toUtf8());
}

TEST(MappingSettings, SaveWritesOnlyWhatDiffers)
{
    TDBTestFolder folder;
    const QString file = folder.File("user.ini");
    WriteText(file, "[Database]\nArticleField=ARTNO\n");
    TDataBaseSetup setup;
    EXPECT_EQ(setup.LoadFromInifile(file, "Database"), 0);
    EXPECT_EQ(setup.ArticleField(), "ARTNO");
    EXPECT_EQ(setup.Number("SearchFuncIndex"), 0);
    EXPECT_EQ(setup.SaveToIniFIle(file, "Other"), 0);
    // Converted to UTF-16 after a backup.
    EXPECT_TRUE(QFile::exists(folder.File("user.bak")));
    const QString text = ReadUtf16(file);
    // Cuts off [Database], so that the counts below see the new section alone.
    const QString other = text.mid(text.indexOf("[Other]"));
    EXPECT_TRUE(other.contains("ArticleField=ARTNO"));
    EXPECT_TRUE(other.contains("SearchFuncIndex=0"));
    EXPECT_TRUE(other.contains("SearchFuncIndex2=0"));
    // Three keys in all: settings still at their defaults are left out, apart from the two search
    // indexes, which are written at 0 as well.
    EXPECT_EQ(other.count('='), 3) << other.toStdString();

    // A false PreviewShow is written even though the key was missing, and reads back.
    setup.SetFlag("PreviewShow", false);
    EXPECT_EQ(setup.SaveToIniFIle(file, "Other"), 0);
    TDataBaseSetup back;
    EXPECT_EQ(back.LoadFromInifile(file, "Other"), 0);
    EXPECT_FALSE(back.Flag("PreviewShow"));
    // Loading an empty section reads nothing.
    TDataBaseSetup empty;
    EXPECT_EQ(empty.LoadFromInifile(file, "Nothing"), 0);
    EXPECT_EQ(empty.ArticleField(), "");
}

TEST(MappingSettings, DisplayAndLinkEntriesRoundTrip)
{
    TDBTestFolder folder;
    const QString file = folder.File("old.ini");
    // Holds the older form with one DisplayField key repeated, and two link entries whose names
    // differ in case alone.
    WriteText(
        file,
        "[Database]\nDisplayField=A:5$$LFirst\nDisplayField=B:6$$RSecond\nDisplayField=C:7$$"
        "CThird\n"
        "LinkEnv0=DOCS=/srv/docs\nLinkEnv1=docs=/srv/new\nLinkEnv2=WEB=http://x\nUseSymbols=1\n");
    TDataBaseSetup setup;
    EXPECT_EQ(setup.LoadFromInifile(file, "Database"), 0);
    ASSERT_EQ(setup.DisplayFields()->Count(), 3);
    EXPECT_EQ(setup.DisplayFields()->Items(2).DisplayName, "Third");
    ASSERT_NE(setup.LinkEnviroment(), nullptr);
    ASSERT_EQ(setup.LinkEnviroment()->Count(), 2);
    // The later entry replaces the value of the earlier one but keeps its spelling, so three lines
    // give two entries.
    EXPECT_EQ(setup.LinkEnviroment()->Strings(0), "DOCS=/srv/new");
    // Still read as UTF-8: loading numbers the display keys in the file but does not convert it.
    QString text = QString::fromUtf8([&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }());
    EXPECT_TRUE(text.contains("DisplayField0=A:5$$LFirst"));
    EXPECT_TRUE(text.contains("DisplayField2=C:7$$CThird"));
    EXPECT_FALSE(text.contains("DisplayField="));

    // The save rewrites display and link entries in one update.
    setup.DisplayFields()->Delete(0);
    EXPECT_EQ(setup.SaveToIniFIle(file, "Database"), 0);
    text = ReadUtf16(file);
    // With "A" deleted the others move up, B from 1 to 0 and C from 2 to 1, and the key left over
    // at 2 has to go.
    EXPECT_TRUE(text.contains("DisplayField0=B:6$$RSecond"));
    EXPECT_TRUE(text.contains("DisplayField1=C:7$$CThird"));
    EXPECT_FALSE(text.contains("DisplayField2"));
    EXPECT_TRUE(text.contains("LinkEnv1=WEB=http://x"));
    // A key outside the rewritten groups survives the save.
    EXPECT_TRUE(text.contains("UseSymbols=1"));
}

TEST(MappingSettings, AdministratorFileLocks)
{
    TDBTestFolder folder;
    // A value that starts with "!§" is locked, and what follows the mark is the value.
    // ArticleField thus locks an empty name, while TypeField sets a value the user may change.
    WriteText(folder.File("kvnsys.ini"),
              QString::fromUtf8("[Database]\nArticleField=!§\nShowApproved=!§1\n"
                                "HideObsolete=yes\nDatabaseOn=!§yes\nTypeField=TYP\n"
                                "DisplayField0=!§X:3$$LNew\n"));
    TDataBaseSetup setup;
    setup.SetText("SysDir", folder.Dir.path());
    setup.SetText("ArticleField", "Mine");
    setup.SetFlag("ObsoleteFilter", true);
    setup.DisplayFields()->AddData("A", "a", 1, taLeftJustify);
    setup.DisplayFields()->AddData("B", "b", 1, taLeftJustify);
    // Locked beforehand, with no such key in the file, to show that loading clears a lock.
    setup.SetLocked("LockFunctionField", true);
    setup.LoadSysIniFile("Database");
    EXPECT_EQ(setup.ArticleField(), "");
    EXPECT_TRUE(setup.Locked("LockArticleField"));
    EXPECT_TRUE(setup.Flag("ApprovedFilter"));
    EXPECT_TRUE(setup.Locked("LockApprovedFilter"));
    // It was set to true above, and HideObsolete=yes turned it off without a lock.
    EXPECT_FALSE(setup.Flag("ObsoleteFilter"));
    EXPECT_FALSE(setup.Locked("LockObsoleteFilter"));
    EXPECT_TRUE(setup.DataBaseOn());
    EXPECT_TRUE(setup.Locked("LockDataBaseOn"));
    EXPECT_EQ(setup.TypeField(), "TYP");
    EXPECT_FALSE(setup.Locked("LockTypeField"));
    // A missing key keeps the value and clears the lock.
    EXPECT_FALSE(setup.Locked("LockFunctionField"));
    // The file's one entry takes the place of item 0, and the list keeps its length.
    ASSERT_EQ(setup.DisplayFields()->Count(), 2);
    EXPECT_EQ(setup.DisplayFields()->Items(0).Fieldname, "X");
}

TEST(MappingSettings, SystemFolderMacro)
{
    // The folder with and without a closing backslash has to give the same results.
    for (const char* sys : {"C:\\Prog", "C:\\Prog\\"}) {
        SCOPED_TRACE(sys);
        TDataBaseSetup setup;
        setup.SetText("SysDir", sys);
        EXPECT_EQ(setup.DecodeSysDir("%SYSDIR%Data\\a.mdb"), "C:\\Prog\\Data\\a.mdb");
        EXPECT_EQ(setup.DecodeSysDir("%sysdir%\\Data\\a.mdb"), "C:\\Prog\\Data\\a.mdb");
        EXPECT_EQ(setup.EncodeSysDir("c:\\prog\\Data\\a.mdb"), "%SYSDIR%Data\\a.mdb");
        // The folder name has to end at a backslash: "C:\Program" begins with "C:\Prog" but lies
        // outside it.
        EXPECT_EQ(setup.EncodeSysDir("C:\\Program\\x.mdb"), "C:\\Program\\x.mdb");
        EXPECT_EQ(setup.DecodeSysDir(setup.EncodeSysDir("C:\\Prog\\x\\y.mdb")),
                  "C:\\Prog\\x\\y.mdb");
    }
    TDataBaseSetup none;
    // Without a system folder the macro stays in the text.
    EXPECT_EQ(none.DecodeSysDir("%SYSDIR%a"), "%SYSDIR%a");
}

} // namespace

/*
 * Gives each test a private copy of the sample component database, opened through the real
 * library, with a component and a database object ready for an update. SetUp copies the files,
 * adds columns through Python, opens the database and then builds the field view, in that order,
 * because each step reads what the one before left. Tests change the component, call the wizard's
 * functions and read the result through a separate Python process, so values the library merely
 * holds in memory do not count. The wizard state is shared by the whole process and is saved
 * before and restored after a test.
 */
#pragma once

// The sample component database with the wizard's own columns (reference id, kind, mechanical
// symbol), opened through the real database library, and read back by python3's sqlite3.

#include "database/library/client/KvnDBDlg.h"
#include "library/tests/LibraryTestSupport.h"
#include "model/tests/ModelTestSettings.h"
#include "tests/testmain/TestSupport.h"
#include "wizard/WizardDatabase.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

// Derived fixtures have to call this SetUp first and this TearDown last, since their windows work
// on the open database and on the wizard state handled here.
class TWizardDbFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Taken before anything can fail: googletest still runs TearDown after a failed assertion
        // in SetUp, and it would otherwise put an empty state back.
        Saved = WizardState();
        const QDir folder(Dir.Path());
        for (const char* name :
             {"Components.sqlite", "Components_Parts.IDB", "Components_Menu.IDB"})
            ASSERT_TRUE(QFile::copy(mrltest::SourceDir() + "/data/Database/" + name,
                                    folder.filePath(name)));
        // The columns are added and committed before the library opens the file, so that it finds
        // them when it reads the table. The script prints an empty object, which is what the
        // comparison expects.
        ASSERT_EQ(Python("c.execute('ALTER TABLE Parts ADD COLUMN REFID TEXT(10)')\n"
                         "c.execute('ALTER TABLE Parts ADD COLUMN CWCODE TEXT(1)')\n"
                         "c.execute('ALTER TABLE Parts ADD COLUMN MECSYM TEXT(60)')\n" +
                         ExtraColumns() + "c.commit()\nprint('{}')"),
                  QJsonObject());
        ASSERT_TRUE(librarytest::OpenDatabase(Dir.Path(), SetupIni().toUtf8() + ExtraSetup()));
        WizardState() = TWizardState();
        // The folder is set after the state has been renewed, which would erase it, and it ends in
        // a slash.
        WizardState().DatabaseLibraryFolder = Dir.Path() + u'/';
        DB.CreateDBObject();
        // Follows the width of the kind column that CreateDBObject has just found, so it has to
        // come after that call.
        C.FCWCodeActive = DB.DataFieldCWCodeLength > 0;
        // Makes the entries that SetView searches. Calling SetView before this step would report a
        // missing entry.
        BuildFieldViewEntries(C, DB);
    }
    // The database settings the tests open the table with.
    static QString SetupIni()
    {
        return QStringLiteral("[Database]\nDatabaseOn=Yes\nDatabaseFile=Components.sqlite\n"
                              "DBTable=Parts\nArticleField=ARTNO\nAltArticleField=ALTART\n"
                              "TypeField=TYP\nFunctionField=FUNC\nSymbolField=SYMBOL\n"
                              "PinNameField=PINS\nSymbolRefField=REFID\nMecSymbField=MECSYM\n"
                              "DescriptionField=DESCR\nFabrikatField=MAKER\nReadOnlyField=STATUS\n"
                              "Price1Field=PRICE\nMarkField=APPROVED\n");
    }
    // The table opened again with other settings.
    void Reopen(const QString& AIni)
    {
        // The old connection is closed first. ExtraSetup is not added here, so the text passed in
        // has to be complete, and FCWCodeActive keeps the value from SetUp.
        librarytest::CloseDatabase();
        ASSERT_TRUE(librarytest::OpenDatabase(Dir.Path(), AIni.toUtf8()));
        DB.CreateDBObject();
        BuildFieldViewEntries(C, DB);
    }
    // Python lines adding columns, and setup lines naming them, for fixtures that need more.
    virtual QByteArray ExtraColumns() const { return {}; }
    // Appended to the setup text, so it continues the Database section that SetupIni starts.
    virtual QByteArray ExtraSetup() const { return {}; }
    void TearDown() override
    {
        // Closed here, before the temporary folder with the database file is destroyed as a
        // member.
        librarytest::CloseDatabase();
        WizardState() = Saved;
    }

    // Runs a script with the database open as c; its last output line is a JSON object.
    QJsonObject Python(const QByteArray& AScript)
    {
        QProcess python;
        python.start("/usr/bin/python3", {"-c",
                                          "import sqlite3,json,sys\n"
                                          "c=sqlite3.connect(sys.argv[1])\n" +
                                              QString::fromUtf8(AScript),
                                          Dir.File("Components.sqlite")});
        EXPECT_TRUE(python.waitForFinished(mrltest::WaitLimitMs));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        // The whole output is parsed, so a script has to print one JSON object and nothing else.
        // Output that is no object gives an empty one.
        return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    }
    // The record of an article as the outside reader sees it; empty when there is none.
    QJsonObject RowOf(const String& AArticle)
    {
        QProcess python;
        // The article is passed as a process argument and bound to the question mark, so quotes in
        // an article number do not disturb the script or the query.
        python.start("/usr/bin/python3",
                     {"-c",
                      "import sqlite3,json,sys\nc=sqlite3.connect(sys.argv[1])\n"
                      "c.row_factory=sqlite3.Row\n"
                      "r=c.execute('SELECT * FROM Parts WHERE ARTNO=?',(sys.argv[2],)).fetchone()\n"
                      "print(json.dumps(dict(r) if r else {}))",
                      Dir.File("Components.sqlite"), AArticle});
        EXPECT_TRUE(python.waitForFinished(mrltest::WaitLimitMs));
        return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    }
    void SetView(const char* AField, const String& AValue)
    {
        for (TArrayOfAllOtherMappedFields& e : C.AllOtherMappedFieldsProcessedLast)
            if (e.FMappedDBFieldName == QLatin1String(AField)) {
                e.fTheValue = AValue;
                // Clearing the flag turns a grey entry into one the update writes. Entries that
                // stay grey are left out, which is how the tests choose the fields they post.
                e.DifferentData = false;
                return;
            }
        // Reports a misspelt or unmapped field, which would otherwise look like a value the update
        // had dropped. The test itself goes on.
        ADD_FAILURE() << "no field-view entry " << AField;
    }
    TArrayOfCompData Symbol(const char* AName, const char* APins)
    {
        TArrayOfCompData r;
        r.SymLibFileName = QString::fromUtf8(AName);
        r.SymbolType = r.SymbolBirthType = st_Normal;
        r.SetPinDataStr(QString::fromUtf8(APins));
        return r;
    }

    modeltest::TEnglishTexts Texts;
    // Members are destroyed in reverse order, so the database object and the component go before
    // the folder they were loaded from.
    mrltest::TempDir Dir;
    TMyDBObject DB;
    TMyComponent C;
    TWizardState Saved;
};

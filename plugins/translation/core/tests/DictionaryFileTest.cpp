/*
 * Tests dictionary files and what surrounds them: creating, opening and writing SQLite
 * dictionaries, converting Jet files, importing old text files, progress, configuration and
 * language lists. NewDictionary makes a file, TTextDictionaryDB opens it and writes changes
 * through, and Sqlite or Rows reads it back in a separate Python process, so the checks see what
 * reached the file and not the object's memory. The import tests answer the program's questions
 * from prepared lists. Python 3 with its sqlite3 module must be available as python3.
 */
#include "plugins/translation/core/DictionaryDB.h"

#include "database/library/core/tests/DBTestSupport.h"
#include "database/library/core/tests/JetFileWriter.h"
#include "plugins/base/CustomProgressManager.h"
#include "plugins/base/KvnDefs.h"
#include "plugins/translation/core/DicFileImport.h"
#include "plugins/translation/core/Dictionaries.h"
#include "plugins/translation/core/TranslateConfig.h"
#include "plugins/translation/core/tests/TranslationFixtures.h"

#include "main/foundation/CodePage.h"

#include <QProcess>
#include <QThread>

namespace {

using namespace translationtest;

// The same numbers end the column names: a Danish source text is stored in FromText_1030.
constexpr TLangID Danish = 1030, English = 1033, German = 1031;

// Runs Python's sqlite3 module on the file; the script's output.
QString Sqlite(const QString& AFile, const QString& AScript)
{
    // The script finds the open connection in c. The file name travels as an argument, so it needs
    // no quoting inside the script. A script that changes rows has to commit by itself.
    QProcess Python;
    Python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sqlite3,sys\nc=sqlite3.connect(sys.argv[1])\n") + AScript,
                  AFile});
    EXPECT_TRUE(Python.waitForFinished(-1));
    // A Python exception ends the process with a nonzero code, and its traceback becomes the
    // failure message. The test goes on with whatever output there was.
    EXPECT_EQ(Python.exitCode(), 0) << Python.readAllStandardError().toStdString();
    // Trimming drops the line feed of the last print, so expected texts end without one.
    return QString::fromUtf8(Python.readAllStandardOutput()).trimmed();
}

// Dumps the first table that is not SQLite's own, ordered by its first column, which is then left
// out. Fields are joined by a bar and rows by a line feed; NULL prints as nothing, so it looks
// like an empty text. A row 2, Motor, NULL, Motor de reads "Motor||Motor de".
QString Rows(const QString& AFile)
{
    return Sqlite(AFile,
                  QStringLiteral("t=[r[0] for r in c.execute(\"select name from "
                                 "sqlite_master where type='table' and name not like "
                                 "'sqlite_%'\")][0]\n"
                                 "for r in c.execute('select * from \"%s\" order by 1' % t):"
                                 " print('|'.join('' if v is None else str(v) for v in r[1:]))"));
}

// The whole run's fraction of every progress reported.
struct TRecordingProgress : TCustomProgressManager {
    TRecordingProgress() : TCustomProgressManager(QStringLiteral("Start")) {}
    // Total maps the fraction of the current section onto the whole run, so the list holds overall
    // values. The using declaration keeps the other Progress overloads callable, which this
    // override would otherwise hide.
    void Progress(double AFraction) override { Totals.push_back(Total(AFraction)); }
    using TCustomProgressManager::Progress;
    std::vector<double> Totals;
};

// Moves the home and system directories into the test's own directory and collects the messages of
// the dictionary storage.
class DictionaryFileTest : public TTranslationTest {
protected:
    void SetUp() override
    {
        TTranslationTest::SetUp();
        // Both directories end with a slash. The configuration test depends on them: it expects
        // %HOMEDIR% and relative file names to resolve to paths below Dir.
        KvnDefs().SetHomeDirectory(Dir.Path() + u'/');
        KvnDefs().SetSystemDirectory(Dir.Path() + QStringLiteral("/sys/"));
        TDictionaryStorage::SetMessageHandler([this](const String& AText) { Messages << AText; });
    }
    void TearDown() override
    {
        // The handler captures this fixture but is installed through a static function, so it has
        // to go before the fixture does; a later message would otherwise reach a destroyed object.
        TDictionaryStorage::SetMessageHandler({});
        TTranslationTest::TearDown();
    }
    // Only creates the file; the caller opens it. The order of ATo becomes the order of the
    // translation columns.
    String NewDictionary(const QString& AName, TLangID AFrom = Danish,
                         const TLangIDArray& ATo = {English, German})
    {
        const String File = Dir.File(AName);
        TDictionaryFiler::CreateNew(File, AFrom, ATo);
        return File;
    }
    // Converting an old file adds one message, so the size tells whether a second open converted
    // it again.
    QStringList Messages;
};

TEST_F(DictionaryFileTest, NewFileHasTheTableColumnsAndIndexes)
{
    const String File = NewDictionary(QStringLiteral("new.MDB"));
    // Field 1 of each table_info row is the column name. The source column comes before the
    // translations, which keep the order they were given in.
    EXPECT_EQ(Sqlite(File, QStringLiteral("print(','.join(r[1] for r in c.execute('pragma "
                                          "table_info(KvnDictionary)')))")),
              QStringLiteral("id,FromText_1030,ToText_1033,ToText_1031"));
    // Python sorts capitals before small letters, which puts FromText_1030 ahead of id.
    EXPECT_EQ(Sqlite(File, QStringLiteral("print(','.join(sorted(r[0] for r in c.execute(\"select "
                                          "name from sqlite_master where type='index'\"))))")),
              QStringLiteral("FromText_1030,id"));
    TTextDictionaryDB Dictionary;
    Dictionary.OpenFile(File, nullptr);
    // The languages come back from the file alone: this object was told nothing but the file name.
    EXPECT_EQ(Dictionary.SourceLanguage(), Danish);
    EXPECT_EQ(Dictionary.TranslationsLanguages().ToArray(), (TLangIDArray{English, German}));
    EXPECT_EQ(Dictionary.Texts().Count(), 0);
}

TEST_F(DictionaryFileTest, RecognisesTheColumnsOfFilesMadeElsewhere)
{
    struct TCase {
        const char* Create;
        const char* Error; // null: opens
    };
    // The table's name is free and foreign columns such as Note are passed over. What counts is
    // exactly one FromText column and at least one ToText column, spelled in that case and ending
    // in the number of a known language. A number that is out of range, 70000, raises a different
    // error from an unknown one, 9999.
    const TCase Cases[] = {
        {"create table Words (ID integer, FromText_1030 text, Note text, ToText_1033 text)",
         nullptr},
        {"create table A (FromText_1030 text, FromText_1031 text, ToText_1033 text)",
         "Dictionary format error"},
        {"create table A (Value text, ToText_1033 text)", "Dictionary format error"},
        {"create table A (fromtext_1030 text, ToText_1033 text)", "Dictionary format error"},
        {"create table A (FromText_1030 text)", "Dictionary format error"},
        {"create table A (FromText_x text, ToText_1033 text)", "Dictionary format error"},
        {"create table A (FromText_9999 text, ToText_1033 text)", "Dictionary format error"},
        {"create table A (FromText_1030 text, ToText_70000 text)", "Range check error"},
    };
    int N = 0;
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Create);
        const String File = Dir.File(QStringLiteral("case%1.mdb").arg(++N));
        // Adds one row to the new table. The third word of the statement is the table name, and
        // the commas give the number of columns: three commas mean the first case, which gets real
        // values, while two commas yield "null,null,null". Without the commit Python would drop
        // the inserted row on closing.
        Sqlite(File, QStringLiteral("c.execute('%1')\nc.execute(\"insert into %2 values (%3)\")\n"
                                    "c.commit()")
                         .arg(QString::fromLatin1(Case.Create),
                              QString::fromLatin1(Case.Create).section(u' ', 2, 2),
                              QString::fromLatin1(Case.Create).count(u',') == 3
                                  ? QStringLiteral("1,'Motor','x','Motor en'")
                                  : QStringLiteral("null") +
                                        QStringLiteral(",null").repeated(
                                            QString::fromLatin1(Case.Create).count(u','))));
        TTextDictionaryDB Dictionary;
        if (Case.Error) {
            try {
                Dictionary.OpenFile(File, nullptr);
                ADD_FAILURE() << "opened";
            } catch (const Exception& E) {
                // Only the start of the message is compared, so it may carry details after it.
                EXPECT_TRUE(E.Message().startsWith(QString::fromLatin1(Case.Error)))
                    << E.Message().toStdString();
            }
            // A refused file must leave the object without a file name, as if nothing had been
            // opened.
            EXPECT_TRUE(Dictionary.Filename().isEmpty());
        } else {
            Dictionary.OpenFile(File, nullptr);
            ASSERT_EQ(Dictionary.Texts().Count(), 1);
            EXPECT_EQ(Dictionary.Texts().GetItem(0)->Translations().GetItem(English),
                      QStringLiteral("Motor en"));
        }
    }
    // A file that does not exist is an input/output error, not a format error.
    EXPECT_THROW(TTextDictionaryDB().OpenFile(Dir.File(QStringLiteral("none.mdb")), nullptr),
                 EInOutError);
}

// Files that are no dictionary (empty, text, a dictionary of either format cut in half) under
// the names a dictionary has: refused as no dictionary, with the file's name, and nothing made
// beside them. An empty file ended the program.
TEST_F(DictionaryFileTest, EmptyCutAndForeignFilesAreNoDictionary)
{
    const String Jet = Dir.File(QStringLiteral("jet.mdb"));
    WriteJetFile(Jet, {{QStringLiteral("KvnDictionary"),
                        {{QStringLiteral("ID"), TJetColumnKind::Long},
                         {QStringLiteral("FromText_1030"), TJetColumnKind::Memo},
                         {QStringLiteral("ToText_1033"), TJetColumnKind::Memo}},
                        {{1, QStringLiteral("Motor"), QStringLiteral("Motor en")}}}});
    // The second format to be cut in half: a SQLite dictionary, filled below with 500 texts,
    // beside the Jet file above.
    const String Sound = NewDictionary(QStringLiteral("sound.mdb"));
    {
        TTextDictionaryDB Filled;
        Filled.OpenFile(Sound, nullptr);
        // Declared after the dictionary and so destroyed before it: the bulk ends while the file
        // is still open. The scope closes both before the file is used as a source for the cut
        // copies.
        const auto Bulk = Filled.BeginBulk();
        for (int I = 0; I < 500; ++I)
            Filled.AddText()->SetValue(QStringLiteral("Text %1 of the dictionary").arg(I));
    }
    const QString Bad = Dir.File(QStringLiteral("bad"));
    // A directory of its own, so that the count at the end sees the bad files and whatever opening
    // them left behind, but not the two sources.
    ASSERT_TRUE(QDir().mkpath(Bad));
    const std::vector<TBadDatabaseFile> Files =
        WriteBadDatabaseFiles(Bad, {QStringLiteral("MDB"), QStringLiteral("ACCDB")}, {Jet, Sound});
    // Two extensions times four kinds of content: empty, text, half a Jet file and half a SQLite
    // file.
    ASSERT_EQ(Files.size(), 8u);
    for (const TBadDatabaseFile& File : Files) {
        SCOPED_TRACE(File.File.toStdString());
        TTextDictionaryDB Dictionary;
        try {
            Dictionary.OpenFile(File.File, nullptr);
            ADD_FAILURE() << "opened";
        } catch (const Exception& E) {
            EXPECT_TRUE(E.Message().startsWith(
                QStringLiteral("The file \"%1\" is not a dictionary: ").arg(File.File)))
                << E.Message().toStdString();
        }
        EXPECT_TRUE(Dictionary.Filename().isEmpty());
    }
    // Still the same eight: a refused file leaves no backup or other new file beside it.
    EXPECT_EQ(QDir(Bad).entryList(QDir::Files).size(), 8)
        << QDir(Bad).entryList().join(u' ').toStdString();
}

TEST_F(DictionaryFileTest, WritesThroughFindingTheRowByItsExactOldValue)
{
    const String File = NewDictionary(QStringLiteral("write.mdb"));
    {
        TTextDictionaryDB Dictionary;
        Dictionary.OpenFile(File, nullptr);
        // Differs from the next text only in case. A lookup of the old value that ignored case
        // could change this row instead of the other.
        TDicText* Twin = Dictionary.AddText();
        Twin->SetValue(QStringLiteral("MOTOR"));
        TDicText* Text = Dictionary.AddText();
        Text->SetValue(QStringLiteral("Motor"));                          // inserts
        Text->Translations().SetItem(German, QStringLiteral("Motor de")); // updates
        Text->SetValue(QStringLiteral("Motoren")); // found by "Motor", not "MOTOR"
        Text->SetValue(QStringLiteral("Motorer")); // found by the first change
        // Pasted into a statement, this value would end the SQL string at its first quote. It has
        // to come back unchanged, with the table still there.
        const String Hostile = QStringLiteral("it's \"quoted\"'); DROP TABLE KvnDictionary;--");
        Dictionary.AddText()->SetValue(Hostile);
        TDicText* Cleared = Dictionary.AddText();
        Cleared->SetValue(QStringLiteral("Lampe"));
        Cleared->Translations().SetItem(English, QStringLiteral("Lamp"));
        Cleared->SetValue(String()); // keeps its translation under "(empty)"
        EXPECT_EQ(Cleared->Value(), QStringLiteral("(empty)"));
        Twin->SetValue(String()); // no translations: deleted
    }
    // In the order of the ids. The first row, MOTOR, is gone, and the fields are source, English
    // and German.
    EXPECT_EQ(Rows(File), QStringLiteral("Motorer||Motor de\n"
                                         "it's \"quoted\"'); DROP TABLE KvnDictionary;--||\n"
                                         "(empty)|Lamp|"));
    TTextDictionaryDB Reopened;
    Reopened.OpenFile(File, nullptr);
    ASSERT_EQ(Reopened.Texts().Count(), 3);
    // The last saved value is what a later change finds its row by, so it has to be set for texts
    // that were loaded and not only for those written in this session.
    EXPECT_EQ(Reopened.Texts().GetDicText(0)->LastSavedValue(), QStringLiteral("Motorer"));
    EXPECT_EQ(Reopened.Texts().GetItem(1)->Value(),
              QStringLiteral("it's \"quoted\"'); DROP TABLE KvnDictionary;--"));
    Reopened.Remove(Reopened.Texts().GetDicText(0));
    EXPECT_EQ(Reopened.Texts().Count(), 2);
    // The count has to stay at 2 after refreshing too: the removed text may not come back.
    Reopened.Refresh();
    EXPECT_EQ(Reopened.Texts().Count(), 2);
    EXPECT_TRUE(Reopened.LookupTranslation(Reopened.Texts().GetItem(0), English).isEmpty());
}

TEST_F(DictionaryFileTest, LanguagesAddedAndRemovedKeepLaterWritesInTheirColumns)
{
    const String File = NewDictionary(QStringLiteral("langs.mdb"), Danish, {English});
    TTextDictionaryDB Dictionary;
    Dictionary.OpenFile(File, nullptr);
    Dictionary.AddLanguage(English); // present: nothing
    // The new column goes behind the existing ones, so German follows English.
    Dictionary.AddLanguage(German);
    EXPECT_EQ(Dictionary.TranslationsLanguages().ToArray(), (TLangIDArray{English, German}));
    TDicText* Text = Dictionary.AddText();
    Text->SetValue(QStringLiteral("Motor"));
    // Set in the opposite order of the columns; each text still has to land in the column of its
    // own language.
    Text->Translations().SetItem(German, QStringLiteral("Motor de"));
    Text->Translations().SetItem(English, QStringLiteral("Motor en"));
    EXPECT_EQ(Rows(File), QStringLiteral("Motor|Motor en|Motor de"));
    Dictionary.RemoveLanguage(English);
    // With the English column gone, German has moved up one place. A write that kept the old
    // position would miss its column.
    Text->Translations().SetItem(German, QStringLiteral("Der Motor"));
    EXPECT_EQ(Rows(File), QStringLiteral("Motor|Der Motor"));
    // A dictionary needs at least one translation language, so removing German now is refused.
    try {
        Dictionary.RemoveLanguage(German);
        ADD_FAILURE();
    } catch (const EDictionaryFileError& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Attempt to remove last language"));
    }
    // English is no longer in the file, and asking for it again raises the same type of error.
    EXPECT_THROW(Dictionary.RemoveLanguage(English), EDictionaryFileError);
}

TEST_F(DictionaryFileTest, AWriteLockOfAnotherProgramIsReported)
{
    const String File = NewDictionary(QStringLiteral("locked.mdb"));
    TTextDictionaryDB Dictionary;
    Dictionary.OpenFile(File, nullptr);
    // A second process takes an exclusive lock and keeps it until a line arrives on its input.
    // With isolation_level=None Python starts no transactions of its own, so the explicit begin
    // stands. The word "locked" is printed, and flushed at once, only when the lock is held.
    QProcess Holder;
    Holder.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sqlite3,sys\nc=sqlite3.connect(sys.argv[1],"
                                 "isolation_level=None)\nc.execute('begin exclusive')\n"
                                 "print('locked',flush=True)\nsys.stdin.readline()"),
                  File});
    // Waits for that word. Without it the write below could run before the lock exists and
    // succeed.
    ASSERT_TRUE(Holder.waitForReadyRead(-1));
    EXPECT_THROW(Dictionary.AddText()->SetValue(QStringLiteral("Motor")),
                 EDictionaryFileErrorCannotLockTable);
    // The line ends the script's readline; the process then exits, and its lock goes with it.
    Holder.write("\n");
    Holder.closeWriteChannel();
    // Waiting here lets the script finish by itself; destroying a QProcess that still runs would
    // kill it.
    ASSERT_TRUE(Holder.waitForFinished(-1));
}

TEST_F(DictionaryFileTest, AnOldFormatFileIsConvertedOnceAndKept)
{
    const String File = Dir.File(QStringLiteral("jet.mdb"));
    // The second row has no English text, so the conversion also meets a null value.
    TJetTable Table{QStringLiteral("KvnDictionary"),
                    {{QStringLiteral("ID"), TJetColumnKind::Long},
                     {QStringLiteral("FromText_1030"), TJetColumnKind::Memo},
                     {QStringLiteral("ToText_1033"), TJetColumnKind::Memo}},
                    {{1, QStringLiteral("Motor"), QStringLiteral("Motor en")},
                     {2, QStringLiteral("Pumpe"), QVariant()}}};
    WriteJetFile(File, {Table});
    // Read before the first open, which replaces the file under the same name; the backup has to
    // equal these bytes exactly.
    const QByteArray Original = Dir.Read(QStringLiteral("jet.mdb"));
    TTextDictionaryDB First;
    First.OpenFile(File, nullptr);
    ASSERT_EQ(First.Texts().Count(), 2);
    EXPECT_EQ(First.Texts().GetItem(0)->Translations().GetItem(English),
              QStringLiteral("Motor en"));
    EXPECT_EQ(Dir.Read(QStringLiteral("jet.mdb.bak")), Original);
    EXPECT_EQ(Messages.size(), 1);
    // Changes the converted file. A second conversion, or a return to the old content, would lose
    // this text, so finding it below shows that the second open took the file as it was.
    First.Texts().GetItem(1)->Translations().SetItem(English, QStringLiteral("Pump"));
    TTextDictionaryDB Second;
    Second.OpenFile(File, nullptr);
    EXPECT_EQ(Second.Texts().GetItem(1)->Translations().GetItem(English), QStringLiteral("Pump"));
    EXPECT_EQ(Messages.size(), 1);
}

TEST_F(DictionaryFileTest, ABulkWritesInOneTransactionCommittedOnAbortToo)
{
    const String File = NewDictionary(QStringLiteral("bulk.mdb"));
    TTextDictionaryDB Dictionary;
    Dictionary.OpenFile(File, nullptr);
    try {
        // Lives inside the try block, so the exception destroys it on the way to the handler. That
        // is the moment the transaction is committed.
        const auto Bulk = Dictionary.BeginBulk();
        Dictionary.AddText()->SetValue(QStringLiteral("Motor"));
        // Another process can read the file during the bulk but sees only what was committed: no
        // row yet.
        EXPECT_EQ(Sqlite(File, QStringLiteral("print(c.execute('select count(*) from "
                                              "KvnDictionary').fetchone()[0])")),
                  QStringLiteral("0")); // not committed yet
        // An abort does not undo the work: the text set before it has to be in the file
        // afterwards.
        throw EAbort(String());
    } catch (const EAbort&) {
    }
    EXPECT_EQ(Rows(File), QStringLiteral("Motor||"));
}

TEST_F(DictionaryFileTest, AProjectsTextsAddedToAFileDictionaryReachTheFileInOneBulk)
{
    const String File = NewDictionary(QStringLiteral("project.mdb"), Danish, {English});
    TTextDictionaryDB Dictionary;
    Dictionary.OpenFile(File, nullptr);
    TProjectTexts Project;
    // Motor comes twice but may enter the dictionary once, hence two texts added out of three.
    for (const char* Value : {"Motor", "Pumpe", "Motor"}) {
        TProjectText* Text = Project.Add();
        Text->SetValue(QString::fromLatin1(Value), true);
        Text->Translations().SetItem(English, QString::fromLatin1(Value) + QStringLiteral(" en"),
                                     true);
    }
    const auto Status = Dictionary.AddTextsToDictionary(Project, Danish, nullptr, {}, {}, {});
    EXPECT_EQ(Status.CountAdded, 2);
    EXPECT_EQ(Rows(File), QStringLiteral("Motor|Motor en\nPumpe|Pumpe en"));
}

TEST_F(DictionaryFileTest, OpeningReportsProgressInSections)
{
    TRecordingProgress Progress;
    const String File = NewDictionary(QStringLiteral("progress.mdb"));
    {
        // Fills the file in a scope of its own, so the bulk is committed and the file closed
        // before the open that is measured.
        TTextDictionaryDB Dictionary;
        Dictionary.OpenFile(File, nullptr);
        const auto Bulk = Dictionary.BeginBulk();
        for (int I = 0; I < 2500; ++I)
            Dictionary.AddText()->SetValue(QStringLiteral("Text %1").arg(I));
    }
    TTextDictionaryDB Dictionary;
    Dictionary.OpenFile(File, &Progress);
    EXPECT_EQ(Dictionary.Texts().Count(), 2500);
    // Open: recognising 0..0.35, then rows at 1,000 and 2,000 of 2,500 in 0.35..0.7 (the first
    // of them reporting 0 first).
    const std::vector<double> Expected{0.0, 0.35, 0.35, 0.35, 0.35 + 0.35 * 0.4, 0.35 + 0.35 * 0.8};
    // 1,000 of 2,500 rows are 0.4 of the second section, so 0.35 + 0.35 * 0.4 = 0.49; 2,000 rows
    // give 0.63. The last 500 rows bring no report of their own. The sizes are asserted first
    // because the loop indexes both lists.
    ASSERT_EQ(Progress.Totals.size(), Expected.size());
    for (std::size_t I = 0; I < Expected.size(); ++I)
        EXPECT_NEAR(Progress.Totals[I], Expected[I], 1e-6) << I;
}

TEST(ProgressManagerTest, SectionsMapOntoTheWholeRun)
{
    TRecordingProgress P;
    // The first section covers 0 to 0.5, so its end is 0.5 of the run. The next starts there: its
    // 0.0 is again 0.5 and its 1.0 is 1.0.
    P.SectionsBegin(0.5);
    P.Progress(1.0);
    P.SectionsNext(0.5);
    P.Progress(0.0);
    P.Progress(1.0);
    P.SectionsEnd();
    EXPECT_EQ(P.Totals, (std::vector<double>{0.5, 0.5, 1.0}));
    // The one open section has been closed, so neither ending nor moving on has anything to work
    // on.
    EXPECT_THROW(P.SectionsEnd(), Exception);
    EXPECT_THROW(P.SectionsNext(0.5), Exception);
    EXPECT_THROW(P.SectionsBegin(1000.0), ERangeError);
    // A section of nothing leaves its parent's share intact.
    P.SectionsBegin(0.0);
    P.SectionsEnd();
    EXPECT_DOUBLE_EQ(P.SectionFractionOfTotal(), 1.0);

    bool Abort = false;
    // KeepCaption leaves the caption as it is, while an empty string is a caption like another and
    // clears it.
    P.Progress(0.2, Abort, KeepCaption());
    EXPECT_EQ(P.Caption(), QStringLiteral("Start"));
    P.Progress(0.3, Abort, String());
    EXPECT_TRUE(P.Caption().isEmpty());
    // A flag that is already set on entry makes the call raise EAbort.
    Abort = true;
    EXPECT_THROW(P.Progress(0.4, Abort), EAbort);
}

TEST_F(DictionaryFileTest, ActiveDictionariesPickByLanguagesInListOrder)
{
    TActiveDictionaries List;
    TActiveDictionary* DanishFirst = List.Add();
    DanishFirst->SourceLang = Danish;
    DanishFirst->DestLanguages = {English, German};
    TActiveDictionary* EnglishDanish = List.Add();
    EnglishDanish->SourceLang = English;
    EnglishDanish->DestLanguages = {Danish};
    // The search below still returns this entry: FindDictionary does not look at Enabled, so a
    // caller that cares has to check it.
    EnglishDanish->Enabled = false;
    // No target languages means any target: German to Danish and German to 1036 both find this
    // entry.
    TActiveDictionary* AnyTarget = List.Add();
    AnyTarget->SourceLang = German;

    struct TCase {
        TLangID Source, Target;
        TActiveDictionary* Expected;
    };
    // A target of 0 asks for the source language only, so Danish with 0 gives the first Danish
    // entry.
    const TCase OneWay[] = {{Danish, German, DanishFirst}, {English, Danish, EnglishDanish},
                            {Danish, 0, DanishFirst},      {German, Danish, AnyTarget},
                            {German, 1036, AnyTarget},     {1036, English, nullptr}};
    for (const TCase& Case : OneWay)
        EXPECT_EQ(List.FindDictionary(Case.Source, Case.Target), Case.Expected)
            << Case.Source << " " << Case.Target;
    // Index 2 is AnyTarget, whose pointer is not used after this.
    List.Delete(2);
    // The first entry has German only as a target and does not work both ways yet, so German to
    // Danish finds nothing.
    EXPECT_EQ(List.FindDictionary(German, Danish), nullptr);
    DanishFirst->BothWays = true;
    // Reversed, the first entry now fits as well as EnglishDanish, which has English as its
    // source. The one earlier in the list wins.
    EXPECT_EQ(List.FindDictionary(English, Danish), DanishFirst);

    const String File = NewDictionary(QStringLiteral("dan.mdb"), Danish, {English});
    // The name is made from the abbreviated names of the source and the target language.
    EXPECT_EQ(List.AddFromFile(File)->Name, QStringLiteral("DAN - ENU"));
    EXPECT_THROW(List.AddFromFile(Dir.File(QStringLiteral("gone.mdb"))), Exception);
    // Two entries were left and one was added; the file that could not be opened leaves no entry
    // behind.
    EXPECT_EQ(List.Count(), 3);
}

TEST_F(DictionaryFileTest, ConfigurationLoadsAndSavesTheWholeTree)
{
    Dir.Write(QStringLiteral("KVNCAD.INI"), "[SystemData]\nLanguageCode=1033\n");
    // The sections are numbered 1 and 3, and only the first is loaded: reading stops at the gap.
    Dir.Write(QStringLiteral("Translate.ini"),
              "[Translate.ActiveDictionaries.1]\nFilename=%HOMEDIR%/Dic/Mixed.mdb\n"
              "Name=DAN - ENU\nLanguageCode=1030\nDestLanguageCodes=1031,,abc\nBothWays=1\n"
              "[Translate.ActiveDictionaries.3]\nFilename=lost.mdb\nLanguageCode=1033\n"
              "[Translate.System]\nIgnoredTextTypes=S.NAME\n");
    LoadTranslateConfig();
    // Held across the later loads, so loading has to refill this object and not replace it.
    TAppConfig& App = GetTranslateConfig().App();
    ASSERT_EQ(App.ActiveDictionariesCount(), 1);
    const TAppActiveDictionary& Entry = *App.GetActiveDictionary(0);
    // The home directory ends with a slash and the text after %HOMEDIR% starts with one; the
    // result has a single slash.
    EXPECT_EQ(Entry.Filename.toStdString(),
              (Dir.Path() + QStringLiteral("/Dic/Mixed.mdb")).toStdString());
    // From "1031,,abc": an empty or unreadable target code becomes 0 and keeps its place in the
    // list. An unreadable source code, further down, makes loading fail instead.
    EXPECT_EQ(Entry.DestLanguages, (TLangIDArray{German, 0, 0}));
    EXPECT_TRUE(Entry.BothWays);
    // Translate.ini sets neither of these, so they are the values loading falls back on.
    EXPECT_EQ(App.Misc().LastSrcLanguage, English);
    EXPECT_EQ(App.Misc().LastDstLanguage, German);
    EXPECT_FALSE(
        App.TextTypesToTranslate().GetIsTranslated({3, TOriginTextType::ottNormal, false}));
    // The ignored types from the file stand in place of the defaults, which would be 15.
    EXPECT_EQ(App.TextTypesToTranslate().GetExcluded().size(), 1u);
    App.TextTypesToTranslate().ResetToDefault();
    EXPECT_EQ(App.TextTypesToTranslate().GetExcluded().size(), 15u);

    SaveTranslateConfig();
    // Clearing the list before loading makes sure that the entry checked next comes from the saved
    // file.
    App.ClearActiveDictionaries();
    LoadTranslateConfig();
    ASSERT_EQ(App.ActiveDictionariesCount(), 1);
    EXPECT_TRUE(App.GetActiveDictionary(0)->BothWays);
    EXPECT_EQ(App.TextTypesToTranslate().GetExcluded().size(), 15u);

    Dir.Write(QStringLiteral("Translate.ini"),
              "[Translate.ActiveDictionaries.1]\nFilename=rel.mdb\nLanguageCode=x\n");
    try {
        LoadTranslateConfig();
        ADD_FAILURE();
    } catch (const Exception& E) {
        EXPECT_TRUE(E.Message().startsWith(QStringLiteral("Error loading configuration ")));
    }
    Dir.Write(QStringLiteral("Translate.ini"),
              "[Translate.ActiveDictionaries.1]\nFilename=rel.mdb\nLanguageCode=1030\n");
    LoadTranslateConfig();
    // A file name without a directory is taken relative to the system directory, not to the home
    // directory.
    EXPECT_EQ(App.GetActiveDictionary(0)->Filename, Dir.Path() + QStringLiteral("/sys/rel.mdb"));
}

TEST_F(DictionaryFileTest, TheExchangeFileEditorStartsFromTheProgramFolder)
{
    const QString Record = Dir.File(QStringLiteral("args.txt"));
    // A stand-alone shell script in the editor's place writes its arguments one per line. It
    // writes to a .part file and renames it, so the name the test waits for appears only with the
    // full content.
    Dir.Write(QStringLiteral("sys/wendral"),
              QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.part' && mv '%1.part' '%1'\n")
                  .arg(Record)
                  .toUtf8());
    // The system starts the script only if it is executable, and the shell has to read it as well.
    QFile::setPermissions(Dir.File(QStringLiteral("sys/wendral")),
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    StartExchangeFileEditor(QStringLiteral("/data/my file.xml"), QStringLiteral("/home/x/"));
    // The record file is the sign that the program has run; the call itself returns nothing to
    // wait on.
    while (!QFile::exists(Record))
        QThread::msleep(10);
    // The file name with a space arrives as one argument, and the directory follows as a second
    // one behind /N:.
    EXPECT_EQ(Dir.Read(QStringLiteral("args.txt")), QByteArray("/data/my file.xml\n/N:/home/x/\n"));
    // With the program gone, starting has to fail with an error that names it.
    QFile::remove(Dir.File(QStringLiteral("sys/wendral")));
    try {
        StartExchangeFileEditor(String(), QStringLiteral("/home/x/"));
        ADD_FAILURE();
    } catch (const Exception& E) {
        EXPECT_TRUE(E.Message().contains(QStringLiteral("wendral")));
    }
}

// Adds prepared answers for the questions an import asks, so no dialog is needed.
class DicFileImportTest : public DictionaryFileTest {
protected:
    TDicImportQuestions Answers(const TLangIDArray& AHeader, const TLangIDArray& AChosen,
                                QStringList AFiles)
    {
        TDicImportQuestions Q;
        // The answers are captured by value because the functions outlive this call's parameters.
        Q.AskLanguages = [AHeader](QWidget*, const String&, const QStringList&) { return AHeader; };
        Q.SelectDictionaries = [AChosen](QWidget*, const String&, const TLangIDArray&, bool&) {
            return AChosen;
        };
        // Hands out the file names one per question; the lambda is mutable because it uses up its
        // own copy. Once the list is empty it returns an empty name, which the import takes as
        // cancelled.
        Q.AskTargetFile = [this, AFiles](QWidget*, const String&) mutable {
            return AFiles.isEmpty() ? String() : Dir.File(AFiles.takeFirst());
        };
        return Q;
    }
};

TEST_F(DicFileImportTest, SplitsTheOldFileByChosenSourceLanguage)
{
    // A byte order mark and CRLF line ends, then the header with two languages. Bars separate the
    // records: Motor/Motor, MOTOR/Motorblock, Valve without a German line, an empty record, and
    // Lamp/Lampe.
    Dir.Write(QStringLiteral("old.DIC"), QByteArray("\xEF\xBB\xBF") +
                                             "engelsk\r\ntysk\r\n|\r\nMotor\r\nMotor\r\n|\r\n"
                                             "MOTOR\r\nMotorblock\r\n|\r\nValve\r\n|\r\n|\r\n"
                                             "Lamp\r\nLampe\r\n");
    bool Cancelled = false;
    auto Results =
        TDicFileImport::LoadFromDICFile(nullptr, Dir.File(QStringLiteral("old.DIC")), Cancelled,
                                        Answers({English, German}, {English, German}, {}));
    ASSERT_EQ(Results.size(), 2u);
    EXPECT_FALSE(Cancelled);
    // Writes each text as value=translations, joined by semicolons, so a whole result compares as
    // one string.
    const auto Describe = [](const TTexts& ATexts) {
        QStringList Items;
        for (int I = 0; I < ATexts.Count(); ++I)
            Items << ATexts.GetItem(I)->Value() + u'=' +
                         ATexts.GetItem(I)->Translations().ToString();
        return Items.join(u';');
    };
    EXPECT_EQ(Results[0].Data.Language, English);
    EXPECT_EQ(Results[0].Data.DestLanguages, TLangIDArray{German});
    // MOTOR equals Motor apart from case, so the first record wins and Motorblock does not appear.
    // Valve stays without a translation, and the empty record adds nothing.
    EXPECT_EQ(Describe(*Results[0].Texts), QStringLiteral("Motor=Motor;Valve=;Lamp=Lampe"));
    EXPECT_EQ(Results[1].Data.DestLanguages, TLangIDArray{English});
    // Seen from German the same records are all different texts, so Motorblock is kept with MOTOR
    // as its translation. Valve has no German text and drops out.
    EXPECT_EQ(Describe(*Results[1].Texts),
              QStringLiteral("Motor=Motor;Motorblock=MOTOR;Lampe=Lamp"));

    // Two header lines of one language: listed once; the later line is the translation, the
    // earlier one the text of that language.
    Dir.Write(QStringLiteral("twice.DIC"),
              "dansk\nengelsk\nbritisk\n|\nMotor\nEngine\nMotor car\n");
    auto Twice =
        TDicFileImport::LoadFromDICFile(nullptr, Dir.File(QStringLiteral("twice.DIC")), Cancelled,
                                        Answers({Danish, English, English}, {Danish, English}, {}));
    // One result for each chosen language, though the header has three lines.
    ASSERT_EQ(Twice.size(), 2u);
    EXPECT_EQ(Twice[0].Data.DestLanguages, TLangIDArray{English});
    EXPECT_EQ(Describe(*Twice[0].Texts), QStringLiteral("Motor=Motor car"));
    EXPECT_EQ(Describe(*Twice[1].Texts), QStringLiteral("Engine=Motor"));

    // No bar follows the header, so there is no place where the records begin.
    Dir.Write(QStringLiteral("noheader.DIC"), "engelsk\ntysk\n");
    EXPECT_THROW(TDicFileImport::LoadFromDICFile(nullptr, Dir.File(QStringLiteral("noheader.DIC")),
                                                 Cancelled, Answers({English}, {English}, {})),
                 EDictionaryFileError);
}

TEST_F(DicFileImportTest, ConvertsIntoNewFilesAndStopsOnlyTheCancelledOne)
{
    QByteArray Old = "dansk\nengelsk\ntysk\n|\n";
    // Each record ends with a bar, the last one too; that closing bar does not count as a fourth
    // record.
    for (int I = 0; I < 3; ++I)
        Old += QStringLiteral("Motor %1\nMotor %1 en\nMotor %1 de\n|\n").arg(I).toUtf8();
    Dir.Write(QStringLiteral("old.DIC"), Old);
    QStringList Created;
    bool Cancelled = false;
    auto Questions = Answers({Danish, English, German}, {Danish, German},
                             {QStringLiteral("dan.mdb"), QStringLiteral("deu.mdb")});
    int Written = 0;
    // Called for each dictionary with its number of texts; the function it returns then counts
    // them. The counter is captured by reference, so it must outlive the conversion. Two
    // dictionaries with three texts each make 6.
    Questions.ShowWriting = [&Written](QWidget*, int ACount) {
        EXPECT_EQ(ACount, 3);
        return std::function<void(int)>([&Written](int) { ++Written; });
    };
    ConvertDicFile(nullptr, Dir.File(QStringLiteral("old.DIC")), Created, Cancelled, Questions);
    EXPECT_FALSE(Cancelled);
    EXPECT_EQ(Written, 6);
    // The created files are listed in the order in which their names were asked for.
    ASSERT_EQ(Created, (QStringList{Dir.File(QStringLiteral("dan.mdb")),
                                    Dir.File(QStringLiteral("deu.mdb"))}));
    EXPECT_EQ(Rows(Created[0]), QStringLiteral("Motor 0|Motor 0 en|Motor 0 de\n"
                                               "Motor 1|Motor 1 en|Motor 1 de\n"
                                               "Motor 2|Motor 2 en|Motor 2 de"));
    // The German dictionary has German as its source column; the other two languages become the
    // translations.
    EXPECT_EQ(Sqlite(Created[1], QStringLiteral("print(','.join(r[1] for r in c.execute('pragma "
                                                "table_info(KvnDictionary)')))")),
              QStringLiteral("id,FromText_1031,ToText_1030,ToText_1033"));
    EXPECT_EQ(Rows(Created[1]), QStringLiteral("Motor 0 de|Motor 0|Motor 0 en\n"
                                               "Motor 1 de|Motor 1|Motor 1 en\n"
                                               "Motor 2 de|Motor 2|Motor 2 en"));

    // The second file question cancelled: the first dictionary stays, the run reports cancelled.
    Created.clear();
    // Two dictionaries are chosen but only one file name is prepared, so the second question
    // returns an empty name.
    ConvertDicFile(
        nullptr, Dir.File(QStringLiteral("old.DIC")), Created, Cancelled,
        Answers({Danish, English, German}, {Danish, German}, {QStringLiteral("dan2.mdb")}));
    EXPECT_TRUE(Cancelled);
    EXPECT_EQ(Created, QStringList{Dir.File(QStringLiteral("dan2.mdb"))});
    // An existing target is never overwritten.
    EXPECT_THROW(
        ConvertDicFile(nullptr, Dir.File(QStringLiteral("old.DIC")), Created, Cancelled,
                       Answers({Danish, English, German}, {Danish}, {QStringLiteral("dan.mdb")})),
        EDictionaryFileError);
    // The list is rotated so that each language leads once: moving Danish to the end gives
    // English, German, Danish.
    EXPECT_EQ(TDicFileImport::GetLanguageCombinations({Danish, English, German}),
              (TLangIDArrayArray{{Danish, English, German},
                                 {English, German, Danish},
                                 {German, Danish, English}}));
}

TEST(LanguagesTest, IdentifiersNamesAndCodePages)
{
    // The sublanguage sits above the ten bits of the primary language: 1 * 1024 + 7 = 1031.
    EXPECT_EQ(MakeLangID(7, 1), German);
    // 0x3FF is the largest primary language that fits ten bits, but 64 is one more than the six
    // bits of the sublanguage hold.
    EXPECT_THROW(MakeLangID(0x3FF, 64), ERangeError);
    // The sort identifier lies above the language's 16 bits, so with sort 0 the number does not
    // change.
    EXPECT_EQ(MakeLCID(German, 0), 1031u);
    EXPECT_THROW(MakeLCID(German, -1), ERangeError);
    EXPECT_EQ(GetLocaleString(Danish, LOCALE_SABBREVLANGNAME), QStringLiteral("DAN"));
    EXPECT_THROW(GetLocaleString(0x7FFF, LOCALE_SLANGUAGE), EConvertError);
    // An unknown language gets the system's code page instead of an error, unlike the locale text
    // above.
    EXPECT_EQ(DefaultAnsiCodePage(0x7FFF), SystemAnsiCodePage());
    EXPECT_EQ(DefaultAnsiCodePage(1045), 1250);
    TLanguageObjects Objects;
    auto Sorted = Objects.GetSortedList();
    EXPECT_GE(Sorted->IndexOfLocaleID(German), 0);
    EXPECT_EQ(Sorted->IndexOfLocaleID(0x7FFF), -1);
    // Comparing neighbours is enough to prove the order; equal names are allowed.
    for (int I = 1; I < Sorted->Count(); ++I)
        EXPECT_LE(Sorted->Name(I - 1).compare(Sorted->Name(I), Qt::CaseInsensitive), 0);
    TCodepageArray Pages;
    TCodepages::GetSupported(Pages);
    EXPECT_NE(std::find(Pages.begin(), Pages.end(), 1252u), Pages.end());
    std::vector<TLangID> Asked;
    // The callback is asked about 0x7FFF only, not about German. It answers true through its last
    // parameter, and the check returns false.
    EXPECT_FALSE(CheckLanguageCodepages(
        {German, 0x7FFF},
        [&Asked](void*, TLangID L, int, bool& C) {
            Asked.push_back(L);
            C = true;
        },
        nullptr));
    EXPECT_EQ(Asked, std::vector<TLangID>{0x7FFF});
    // Without a callback the same unknown language passes.
    EXPECT_TRUE(CheckLanguageCodepages({0x7FFF}, {}, nullptr));
}

// The wizard's lists: every country of a language, alphabetically ("English (Australia)" ...
// "English (Zimbabwe)"); a typed language name means the language's main country.
TEST(LanguagesTest, ATypedNamePicksTheLanguageNotItsFirstCountry)
{
    TLanguageObjects Objects;
    const auto Sorted = Objects.GetSortedList();
    QStringList Names;
    std::vector<TLangID> Langs;
    // Names and Langs are filled side by side, so an index into one is valid for the other.
    for (int I = 0; I < Sorted->Count(); ++I) {
        Names << Sorted->Name(I);
        Langs.push_back(Sorted->GetObject(I)->LangID());
    }
    // Returns the locale name of the entry picked for a typed text, or an empty string when the
    // index is negative.
    const auto Picked = [&](const char* ATyped) {
        const int I = TypedLanguageIndex(Names, Langs, QString::fromUtf8(ATyped));
        return I < 0 ? QString() : QString::fromLatin1(IcuLocaleName(Langs[std::size_t(I)]));
    };
    const QString Typed = Picked("English");
    EXPECT_TRUE(Typed == QStringLiteral("en_US") || Typed == QStringLiteral("en_GB"))
        << Typed.toStdString();
    // Case and a name typed only in part make no difference to the language found.
    EXPECT_EQ(Picked("engl"), Typed);
    // A bare language name gives its main country, though others may sort before it. As soon as
    // part of a country is typed, that country wins: "German (Liech" finds Liechtenstein. A text
    // that starts with a language but fits no entry picks nothing, and neither does an empty one,
    // so the first entry is not a default.
    const struct {
        const char* Typed;
        const char* Locale;
    } Rows[] = {
        {"German", "de_DE"},
        {"GERMAN", "de_DE"},
        {"French", "fr_FR"},
        {"German (Liech", "de_LI"},
        {"English (Zimbabwe)", "en_ZW"},
        {"Xhosa nowhere", ""},
        {"", ""},
    };
    for (const auto& Row : Rows)
        EXPECT_EQ(Picked(Row.Typed), QString::fromLatin1(Row.Locale)) << Row.Typed;
}

} // namespace

// Hollin.so as a host uses it: loaded by file name, every export bound by name.

#include "database/library/HollinExports.h"
#include "database/library/core/tests/DBTestSupport.h"
#include "tests/testmain/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace {

class THollin {
public:
    THollin() { Handle = dlopen(HOLLIN_LIBRARY, RTLD_NOW | RTLD_LOCAL); }
    ~THollin()
    {
        if (Handle)
            dlclose(Handle);
    }
    template <class F> F* Bind(const char* Name) const
    {
        return reinterpret_cast<F*>(dlsym(Handle, Name));
    }
    void* Handle = nullptr;
};

// A text out-parameter as a host holds it.
struct TOutText {
    char16_t* Value = nullptr;
    ~TOutText() { std::free(Value); }
    QString Text() const { return Value ? QString::fromUtf16(Value) : QString("<null>"); }
};

const char16_t* W(const QString& S)
{
    return reinterpret_cast<const char16_t*>(S.utf16());
}

TEST(HollinLibrary, ExportsOnlyItsNamesAndLoadsAgain)
{
    {
        THollin lib;
        ASSERT_NE(lib.Handle, nullptr) << dlerror();
        EXPECT_NE(lib.Bind<void()>("SetDataBaseData"), nullptr);
        EXPECT_NE(lib.Bind<void()>("AccessEOF"), nullptr);
        EXPECT_NE(lib.Bind<void()>("HideDBSearchEditControls"), nullptr);
        // Nothing of the static libraries leaves it.
        EXPECT_EQ(lib.Bind<void()>("_Z15ReportMessageRK7QStringS1_10TDBMsgIcon"), nullptr);
        EXPECT_EQ(lib.Bind<void()>("_Z9JoinPathRK7QStringS1_"), nullptr);
        lib.Bind<void()>("CloseDBDll")();
    }
    THollin again;
    ASSERT_NE(again.Handle, nullptr);
    EXPECT_EQ(again.Bind<int16_t(int32_t)>("ISDBFieldAssigned")(0), 0);
}

// Writes the host's settings file (with the given mapping keys) and runs the main program's
// calling order up to SetDatabaseOn, whose answer it returns.
int16_t StartHost(const THollin& Lib, const TDBTestFolder& Folder, const char* Mapping,
                  const QString& Database, const QString& SectionWord, bool OemEdition)
{
    QFile ini(Folder.File("KvnCad.INI"));
    if (!ini.open(QIODevice::WriteOnly))
        return 0;
    ini.write(
        QString(
            "[Database]\nDatabaseOn=Yes\nDatabaseFile=%1\nDBTable=Parts\nArticleField=ARTNO\n%2")
            .arg(Database, QString::fromUtf8(Mapping))
            .toUtf8());
    ini.close();
    const QString dir = Folder.Dir.path(), file = Folder.File("KvnCad.INI");
    Lib.Bind<void(intptr_t)>("SetDBApplication")(0);
    Lib.Bind<void(intptr_t)>("SetDBResourceInstance")(0);
    Lib.Bind<void(const char16_t*, const char16_t*)>("szSetDBSysHomeDir")(W(dir), W(dir));
    Lib.Bind<void(int32_t)>("SetDBProgramType")(1);
    if (OemEdition)
        Lib.Bind<void(int32_t)>("SetDBOemType")(1);
    Lib.Bind<void(const char16_t*)>("szSetHollinrary")(W(dir));
    Lib.Bind<void(const char16_t*)>("szSetAppIniFileSection")(W(SectionWord));
    EXPECT_EQ(Lib.Bind<int16_t(const char16_t*)>("szLoadDbSetupFromIniFIle")(W(file)), -1);
    return Lib.Bind<int16_t(int16_t)>("SetDatabaseOn")(1);
}

class HollinHost : public ::testing::Test {
protected:
    template <class F, class... A> auto Call(const char* Name, A... Args)
    {
        F* f = Lib.Bind<F>(Name);
        EXPECT_NE(f, nullptr) << Name;
        return f(Args...);
    }
    void SetUp() override
    {
        ASSERT_NE(Lib.Handle, nullptr) << dlerror();
        auto conn = Folder.NewDatabase(
            "parts.sqlite",
            {"CREATE TABLE Parts (ARTNO TEXT(12) PRIMARY KEY, ALTART TEXT(12), TYP TEXT(30), SYM "
             "TEXT(40), DESCR TEXT)",
             "INSERT INTO Parts VALUES ('K1-100', 'ALT-7', 'Contactor 3P', 'KM3', 'It''s 100% "
             "_new_')",
             "INSERT INTO Parts VALUES ('K1-101', NULL, 'Contactor 4P', 'KM4', 'Äpfel')",
             "INSERT INTO Parts VALUES ('K1-102', NULL, 'Contactor 4P ext', 'KM4', 'ÄPFEL')",
             "INSERT INTO Parts VALUES ('Q1', NULL, 'Breaker', 'Q.SYM.X', NULL)"});
        conn->Close();
        ASSERT_EQ(
            StartHost(
                Lib, Folder,
                "AltArticleField=ALTART\nTypeField=TYP\nSymbolField=SYM\nDescriptionField=DESCR\n",
                "parts.sqlite", "E", false),
            -1);
    }
    void TearDown() override
    {
        if (!Lib.Handle)
            return;
        const QString file = Folder.File("KvnCad.INI");
        EXPECT_EQ((Call<int16_t(const char16_t*)>("szSaveDBSetupToIniFile", W(file))), -1);
        Call<void(const char16_t*)>("szSaveAppInifileSection", W(QString("E")));
        Call<void()>("CloseDBDll");
    }
    QString FieldValue(const char* Field)
    {
        TOutText out;
        Call<void(char16_t**, const char16_t*)>("GetDBFieldValue", &out.Value, W(QString(Field)));
        return out.Text();
    }
    TDBTestFolder Folder;
    THollin Lib;
};

TEST_F(HollinHost, FindsArticlesTypesAndSymbols)
{
    using TFind = int32_t(const char16_t*);
    EXPECT_EQ(Call<TFind>("FindDBArticle", W(QString("K1-101"))), 1);
    EXPECT_EQ(FieldValue("TYP"), "Contactor 4P");
    EXPECT_EQ(Call<TFind>("FindDBArticle", W(QString("K1-101"))), 1);
    // Only as alternative article: 2, twice.
    EXPECT_EQ(Call<TFind>("FindDBArticle", W(QString("ALT-7"))), 2);
    EXPECT_EQ(Call<TFind>("FindDBArticle", W(QString("ALT-7"))), 2);
    EXPECT_EQ(Call<TFind>("FindDBArticle", W(QString("NOPE"))), 0);
    // Longer than the field: not found.
    EXPECT_EQ(Call<TFind>("FindDBArticle", W(QString("K1-1000000000000"))), 0);
    EXPECT_EQ(Call<TFind>("FindDBArticle", nullptr), 0);

    using TType = int32_t(const char16_t*, int16_t);
    EXPECT_EQ(Call<TType>("FindDBTypeEx", W(QString("Contactor 4")), 0), 2);
    EXPECT_EQ(FieldValue("ARTNO"), "K1-101");
    EXPECT_EQ(Call<TType>("FindDBTypeEx", W(QString("Breaker")), 0), 1);
    EXPECT_EQ(Call<TType>("FindDBTypeEx", W(QString("Contactor 4P")), 1), 1);
    // Only the low byte of the flag counts.
    EXPECT_EQ(Call<TType>("FindDBTypeEx", W(QString("Contactor 4")), 0x100), 2);
    // "%" and "_" in a value match literally.
    EXPECT_EQ(Call<TType>("FindDBTypeEx", W(QString("Contactor%")), 0), 0);

    using TSym = uint8_t(const char16_t*, const char16_t*);
    EXPECT_EQ(Call<TSym>("FindDBSymbolsEx", W(QString("SYM")), W(QString("/lib/sym/Q.SYM.X"))), 1);
    EXPECT_EQ(FieldValue("ARTNO"), "Q1");
    EXPECT_EQ(Call<TSym>("FindDBSymbolsEx", W(QString("NOFIELD")), W(QString("x"))), 0);

    TOutText value;
    Call<void(char16_t**, const char16_t*, const char16_t*)>(
        "GetDBIndexedFieldValue", &value.Value, W(QString("K1-100")), W(QString("DESCR")));
    EXPECT_EQ(value.Text(), "It's 100% _new_");
}

TEST_F(HollinHost, RecordValuesAndSetupQueries)
{
    using TFind = int32_t(const char16_t*);
    using TText = void(char16_t**);
    EXPECT_EQ(Call<TFind>("FindDBArticle", W(QString("K1-100"))), 1);
    Call<void()>("GetFieldValues");
    EXPECT_EQ(Call<uint8_t()>("GetDataValid"), 1);
    TOutText text;
    Call<TText>("GetArticleVal", &text.Value);
    EXPECT_EQ(text.Text(), "K1-100");
    Call<TText>("GetAltArticleVal", &text.Value);
    EXPECT_EQ(text.Text(), "ALT-7");
    Call<TText>("GetDescriptionVal", &text.Value);
    EXPECT_EQ(text.Text(), "It's 100% _new_");
    Call<TText>("GetPinNameVal", &text.Value);
    EXPECT_EQ(text.Text(), "");
    // Without GetFieldValues the copied values stay those of the last copy.
    EXPECT_EQ(Call<TFind>("FindDBArticle", W(QString("Q1"))), 1);
    Call<TText>("GetArticleVal", &text.Value);
    EXPECT_EQ(text.Text(), "K1-100");

    Call<void(char16_t**, int32_t)>("GetPriceField", &text.Value, 3);
    EXPECT_EQ(text.Text(), "");
    EXPECT_EQ(Call<int32_t()>("GetDataBaseFieldsCount"), 5);
    Call<void(char16_t**, int32_t)>("GetDataBaseFieldName", &text.Value, 1);
    EXPECT_EQ(text.Text(), "ALTART");
    Call<void(char16_t**, int32_t)>("GetDataBaseFieldName", &text.Value, 5);
    EXPECT_EQ(text.Text(), "ALTART");
    EXPECT_EQ(Call<int32_t()>("GetDataBaseTableCount"), 1);
    EXPECT_EQ(Call<int32_t(int32_t)>("GetAssignedFieldSize", 42), -1);
    EXPECT_EQ(Call<int32_t(int32_t)>("GetAssignedFieldSize", 0), 12);
    EXPECT_EQ(Call<uint8_t(const char16_t*)>("GetFieldType", W(QString("TYP"))), 24);
    EXPECT_EQ(Call<uint8_t(const char16_t*)>("GetFieldType", W(QString("DESCR"))), 39);
    Call<void(char16_t**, const char16_t*)>("FindFieldValue", &text.Value, W(QString("NOFIELD")));
    EXPECT_EQ(text.Text(), "");
}

TEST_F(HollinHost, EditsReachTheDatabaseAlsoWithTheCache)
{
    using TUpdate = uint8_t(const char16_t*, int16_t);
    using TField = uint8_t(const char16_t*, const char16_t*);
    EXPECT_EQ(Call<int16_t()>("CanModify"), -1);
    Call<void()>("EnableDBCache");
    ASSERT_EQ(Call<int32_t(const char16_t*)>("FindDBArticle", W(QString("K1-101"))), 1);
    ASSERT_EQ(Call<int32_t(const char16_t*)>("FindDBArticle", W(QString("k1-101"))), 1);
    EXPECT_EQ(Call<TUpdate>("UpdateRecord", W(QString("k1-101")), 0), 1);
    EXPECT_EQ(Call<TField>("UpdateFieldByName", W(QString("TYP")), W(QString("Changed 'type'"))),
              1);
    EXPECT_EQ(Call<int16_t()>("PostRecord"), -1);
    // Too long for the field: refused before editing.
    Call<void()>("BeginCatchErrors");
    EXPECT_EQ(
        Call<uint8_t(int32_t, const char16_t*)>("UpdateField", 0, W(QString("1234567890123"))), 0);
    Call<void()>("EndCatchErrors");
    EXPECT_EQ(Call<int32_t()>("CatchErrorCount"), 1);
    EXPECT_EQ(Call<int16_t()>("PostRecord"), -1);
    // Missing article: added when asked, with its apostrophe.
    EXPECT_EQ(Call<TUpdate>("UpdateRecord", W(QString("N'1")), 0), 0);
    EXPECT_EQ(Call<TUpdate>("UpdateRecord", W(QString("N'1")), 1), 1);
    EXPECT_EQ(Call<TField>("UpdateFieldByName", W(QString("DESCR")), W(QString("new"))), 1);
    EXPECT_EQ(Call<int16_t()>("PostRecord"), -1);
    Call<void()>("DisableDBCache");

    TmrlDBConnection check(Folder.File("parts.sqlite"), ctUnknown);
    check.Open();
    QSqlQuery q(check.Database());
    ASSERT_TRUE(q.exec("SELECT TYP FROM Parts WHERE ARTNO = 'K1-101'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "Changed 'type'");
    ASSERT_TRUE(q.exec("SELECT DESCR FROM Parts WHERE ARTNO = 'N''1'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "new");
}

TEST_F(HollinHost, SelectionsBindValues)
{
    using TSelect = int16_t(const char16_t*);
    EXPECT_EQ(Call<TSelect>("SelectDBArticles", W(QString("K1-100,\"Q1\""))), -1);
    EXPECT_EQ(Call<TSelect>("SelectDBArticles", W(QString("x' OR '1'='1"))), 0);
    EXPECT_EQ(Call<TSelect>("SelectDBArticles", W(QString(""))), 0);
    using TField = int16_t(const char16_t*, const char16_t*);
    EXPECT_EQ(Call<TField>("SelectDBField", W(QString("DESCR")), W(QString("It's 100% _new_"))),
              -1);
    EXPECT_EQ(Call<TField>("SelectDBField", W(QString("DESCR")), nullptr), -1);
    EXPECT_EQ(FieldValue("ARTNO"), "Q1");
}

TEST_F(HollinHost, CacheAnswersInAnyCase)
{
    using TFind = int32_t(const char16_t*);
    Call<void()>("EnableDBCache");
    EXPECT_EQ(Call<TFind>("FindDBArticle", W(QString("K1-102"))), 1);
    // Drop the row behind the library's back: the cache still knows it.
    TOutText name;
    Call<void(char16_t**)>("GetADOConnection", &name.Value);
    ASSERT_FALSE(name.Text().isEmpty());
    EXPECT_EQ(Call<TFind>("FindDBArticle", W(QString("K1-100"))), 1);
    EXPECT_EQ(Call<TFind>("FindDBArticle", W(QString("k1-102"))), 1);
    EXPECT_EQ(FieldValue("DESCR"), "ÄPFEL");
    Call<void()>("DisableDBCache");
}

TEST_F(HollinHost, ErrorsAreCapturedAndTextsReplaced)
{
    Call<void()>("BeginCatchErrors");
    EXPECT_EQ(FieldValue("NOFIELD"), "");
    EXPECT_EQ(FieldValue("NOFIELD"), "");
    Call<void()>("EndCatchErrors");
    EXPECT_EQ(Call<int32_t()>("CatchErrorCount"), 1);
    EXPECT_EQ(Call<int32_t(int32_t)>("GetCatchErrorCount", 0), 2);
    TOutText text;
    text.Value = static_cast<char16_t*>(std::malloc(64));
    Call<void(char16_t**, int32_t, int16_t)>("GetCatchError", &text.Value, 0, 1);
    EXPECT_TRUE(text.Text().contains("NOFIELD")) << text.Text().toStdString();
    EXPECT_TRUE(text.Text().endsWith("(2)"));
    Call<void(char16_t**)>("GetDBTableName", &text.Value);
    EXPECT_EQ(text.Text(), "Parts");
    Call<void(char16_t**, int32_t)>("GetDBAssignedFieldName", &text.Value, 2);
    EXPECT_EQ(text.Text(), "TYP");
    EXPECT_EQ(Call<int16_t(int32_t)>("ISDBFieldAssigned", 0), -1);
    EXPECT_EQ(Call<int16_t(int32_t)>("ISDBFieldAssigned", 39), 0);
    EXPECT_EQ(Call<int16_t()>("ISDBFileBased"), 0);
    EXPECT_EQ(Call<int16_t()>("isUsingADO"), -1);
    EXPECT_EQ(Call<uint8_t(const char16_t*)>("ChangeDataBase", W(QString("PARTS"))), 0);
}

TEST_F(HollinHost, TableInterfaceByHandle)
{
    const QString file = Folder.File("own.sqlite");
    Call<void(const char16_t*, int32_t)>("AccessCreateDatabase", W(file), 0);
    const int32_t db = Call<int32_t(const char16_t*)>("AccessOpenDB", W(file));
    EXPECT_EQ(db, 0);
    EXPECT_EQ((Call<int32_t(int32_t, const char16_t*)>(
                  "AccessExecuteSQL", db,
                  W(QString("CREATE TABLE T (A TEXT(10) PRIMARY KEY, B INTEGER, C REAL)")))),
              0);
    const int32_t table = Call<int32_t(int32_t)>("AccessCreateTable", db);
    EXPECT_EQ(table, 1);
    HollinVariant names{}, values{};
    HollinVariant nameItems[2]{}, valueItems[2]{};
    nameItems[0].Kind = nameItems[1].Kind = hvText;
    nameItems[0].Text = const_cast<char16_t*>(u"A");
    nameItems[1].Text = const_cast<char16_t*>(u"B");
    valueItems[0].Kind = hvText;
    valueItems[0].Text = const_cast<char16_t*>(u"x'1");
    valueItems[1].Kind = hvInteger;
    valueItems[1].Integer = 7;
    names.Kind = values.Kind = hvArray;
    names.Count = values.Count = 2;
    names.Items = nameItems;
    values.Items = valueItems;
    using TAppend = uint8_t(int32_t, const char16_t*, const HollinVariant*, const HollinVariant*);
    EXPECT_EQ(Call<TAppend>("AccessTableAppend", table, W(QString("T")), &names, &values), 1);
    // Mismatched arrays: an error, no record.
    values.Count = 1;
    Call<void()>("BeginCatchErrors");
    EXPECT_EQ(Call<TAppend>("AccessTableAppend", table, W(QString("T")), &names, &values), 0);
    Call<void()>("EndCatchErrors");
    EXPECT_EQ(Call<int32_t()>("CatchErrorCount"), 1);
    EXPECT_EQ(Call<uint8_t(int32_t)>("AccessRecordFirst", table), 1);
    HollinVariant record{};
    Call<void(HollinVariant*, int32_t)>("AccessReadRecord", &record, table);
    ASSERT_EQ(record.Kind, hvArray);
    ASSERT_EQ(record.Count, 3);
    EXPECT_EQ(QString::fromUtf16(record.Items[0].Text), "x'1");
    EXPECT_EQ(record.Items[1].Integer, 7);
    EXPECT_EQ(record.Items[2].Kind, hvNull);
    Call<void(HollinVariant*, int32_t, const char16_t*)>("AccessFieldByName", &record, table,
                                                         W(QString("B")));
    EXPECT_EQ(record.Kind, hvInteger);
    EXPECT_EQ(record.Count, 0);
    Call<void(HollinVariant*, int32_t)>("AccessReadRecord", &record, 99);
    EXPECT_EQ(record.Kind, hvEmpty);
    EXPECT_EQ(Call<uint8_t(int32_t, const char16_t*)>("AccessOpenTable", db, W(QString("T"))), 0);
    Call<void(int32_t)>("AccessCloseDB", db);
    EXPECT_EQ(Call<uint8_t(int32_t)>("AccessEOF", table), 1);
    EXPECT_EQ(Call<int32_t(const char16_t*)>("AccessOpenDB", W(file)), 2);
    // Empty, text and cut files: no handle, a captured error naming the file.
    const QString Bad = Folder.File("bad");
    ASSERT_TRUE(QDir().mkpath(Bad));
    for (const TBadDatabaseFile& bad : WriteBadDatabaseFiles(
             Bad, {"mdb", "accdb", "sqlite"}, {WriteSoundSQLiteFile(Folder, "sound.sqlite")})) {
        SCOPED_TRACE(bad.File.toStdString());
        Call<void()>("BeginCatchErrors");
        EXPECT_EQ(Call<int32_t(const char16_t*)>("AccessOpenDB", W(bad.File)), -1);
        Call<void()>("EndCatchErrors");
        ASSERT_EQ(Call<int32_t()>("CatchErrorCount"), 1);
        TOutText said;
        Call<void(char16_t**, int32_t, int16_t)>("GetCatchError", &said.Value, 0, 0);
        EXPECT_TRUE(said.Text().contains(bad.File)) << said.Text().toStdString();
    }
}

} // namespace

namespace {

// The calling order of the main program on a copy of the sample database.
TEST(HollinSample, HostOrderOnTheSampleDatabase)
{
    THollin lib;
    ASSERT_NE(lib.Handle, nullptr);
    TDBTestFolder folder;
    for (const char* name : {"Components.sqlite", "Components_Parts.IDB", "Components_Menu.IDB"})
        ASSERT_TRUE(
            QFile::copy(mrltest::SourceDir() + "/data/Database/" + name, folder.File(name)));
    ASSERT_EQ(StartHost(lib, folder,
                        "TypeField=TYP\nDescriptionField=DESCR\nSymbolField="
                        "SYMBOL\nDefaultLinkField=DATASHEET\n",
                        "Components.sqlite", QString(), true),
              -1);
    const QString file = folder.File("KvnCad.INI");
    lib.Bind<void(int16_t)>("SetDBDlgFlatStyle")(1);
    lib.Bind<void(int16_t)>("SetDBDlgIconSize")(0);
    lib.Bind<void(uint32_t, uint32_t, uint32_t, int16_t)>("SetDBDlgGradientStyle")(
        0xFFFFFF, 0xC0C0C0, 0xFF0000, -1);

    TOutText name;
    lib.Bind<void(char16_t**)>("GetADOConnection")(&name.Value);
    QSqlQuery q(QSqlDatabase::database(name.Text()));
    ASSERT_TRUE(
        q.exec("SELECT ARTNO FROM Parts WHERE DATASHEET IS NOT NULL ORDER BY ARTNO LIMIT 1"));
    ASSERT_TRUE(q.next());
    const QString article = q.value(0).toString();
    EXPECT_EQ(lib.Bind<int32_t(const char16_t*)>("FindDBArticle")(W(article)), 1);
    TOutText links;
    lib.Bind<void(char16_t**, const char16_t*)>("GetUrlLinks")(&links.Value, W(article));
    EXPECT_TRUE(links.Text().startsWith("DATASHEET=\"https://")) << links.Text().toStdString();
    TOutText path;
    lib.Bind<void(char16_t**, const char16_t*)>("ExpandEnvString")(&path.Value,
                                                                   W(QString("%HOME%/x")));
    EXPECT_EQ(path.Text(), qEnvironmentVariable("HOME") + "/x");

    // Another thread is refused, with a captured error and the empty answer.
    lib.Bind<void()>("BeginCatchErrors")();
    int32_t fromThread = -7;
    std::thread other(
        [&] { fromThread = lib.Bind<int32_t(const char16_t*)>("FindDBArticle")(W(article)); });
    other.join();
    lib.Bind<void()>("EndCatchErrors")();
    EXPECT_EQ(fromThread, 0);
    EXPECT_EQ(lib.Bind<int32_t()>("CatchErrorCount")(), 1);

    EXPECT_EQ(lib.Bind<int16_t(const char16_t*)>("szSaveDBSetupToIniFile")(W(file)), -1);
    lib.Bind<void(const char16_t*)>("szSaveAppInifileSection")(W(QString()));
    lib.Bind<void()>("CloseDBDll")();
    // Saved as the file name alone: the database lies in the library folder.
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    const QString text = QString::fromUtf16(
        reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    EXPECT_TRUE(text.contains("DatabaseFile=Components.sqlite")) << text.toStdString();
    EXPECT_TRUE(text.contains("DatabaseOn=Yes"));
}

} // namespace

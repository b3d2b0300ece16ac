// The component database library on a table of 100,000 components, article indexed: finds
// through Hollin.so as a host binds it (database and cache), and the datasets' open, count,
// sort and locate. PostgreSQL runs too when MRL_BENCH_PG holds a connection string of ours
// ("Provider=PostgreSQL;Data Source=...;Initial Catalog=...;User ID=...;Password=...").

#include "database/library/core/DBDataset.h"
#include "database/library/core/DBFilter.h"

#include "BenchSupport.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdlib>
#include <memory>
#include <random>

namespace {

// Measures article finds through a shared library bound at run time, and open, count, sort,
// locate, filter and duplicate search through the dataset classes, on a Parts table that Fill
// writes. The SQLite benchmarks take file and connection from Database() and only read the table,
// so they can share it in whatever order they run. FindArticles carries the find benchmarks: it
// builds a THost, which writes a settings file and drives the library through looked-up functions,
// and times nothing but the find. FilterFunction does the same service for the two filter
// benchmarks.
constexpr int Rows = 100000;

// The six-digit padding makes text order equal to number order: 42 gives ART-000042, and the last
// row, 99999, gives ART-099999.
QString Article(int I)
{
    return QString("ART-%1").arg(I, 6, 10, QChar('0'));
}

// Drops an existing Parts table before creating its own, so a server database can be filled again
// by a later run. The connection must be open already.
void Fill(TmrlDBConnection& Conn)
{
    QSqlDatabase db = Conn.Database();
    QSqlQuery q(db);
    q.exec("DROP TABLE IF EXISTS " + Conn.QuoteTableName("Parts"));
    q.exec(QString("CREATE TABLE %1 (%2 VARCHAR(20) PRIMARY KEY, %3 VARCHAR(40), %4 VARCHAR(100), "
                   "%5 VARCHAR(20))")
               .arg(Conn.QuoteTableName("Parts"), Conn.QuoteFieldName("ARTNO"),
                    Conn.QuoteFieldName("TYP"), Conn.QuoteFieldName("DESCR"),
                    Conn.QuoteFieldName("MAKER")));
    // One transaction spans all the inserts; otherwise each row would be committed by itself,
    // which makes the fill far slower.
    Conn.BeginTrans();
    QSqlQuery insert(db);
    insert.prepare(QString("INSERT INTO %1 VALUES (?, ?, ?, ?)").arg(Conn.QuoteTableName("Parts")));
    // The values bind by position, so their order must follow the columns of the CREATE TABLE. The
    // remainders set the group sizes: 997 types give 100 or 101 rows each, 13 makers 7,692 or
    // 7,693 each.
    for (int i = 0; i < Rows; ++i) {
        insert.addBindValue(Article(i));
        insert.addBindValue(QString("Type %1").arg(i % 997));
        insert.addBindValue(QString("Component number %1 of the benchmark").arg(i));
        insert.addBindValue(QString("Maker %1").arg(i % 13));
        insert.exec();
    }
    Conn.CommitTrans();
}

// The order of the members matters: File is computed from Dir, and Conn, declared last, is
// destroyed before Dir removes the directory with the database in it.
struct TBenchDatabase {
    QTemporaryDir Dir;
    QString File = Dir.filePath("bench.sqlite");
    std::unique_ptr<TmrlDBConnection> Conn;
    TBenchDatabase()
    {
        TmrlDBConnection create(QString(), ctADOConnectString);
        create.CreateAccessDatabase(File, 0);
        Conn = std::make_unique<TmrlDBConnection>(File, ctUnknown);
        Conn->Open();
        Fill(*Conn);
    }
};

TBenchDatabase& Database()
{
    return BenchFixture<TBenchDatabase>();
}

// Hollin.so switched on for the table of a connection string or file.
struct THost {
    void* Lib = nullptr;
    QTemporaryDir Dir;
    // The cast is unchecked: F has to be the exact signature of the exported function, as neither
    // compiler nor loader compares them.
    template <class F> F* Fn(const char* Name) { return reinterpret_cast<F*>(dlsym(Lib, Name)); }
    explicit THost(const QString& DatabaseFile)
    {
        // RTLD_NOW resolves the library's symbols at load, so no lazy binding falls into the first
        // measured call. RTLD_LOCAL keeps its names out of the global scope, leaving Fn as the way
        // to them.
        Lib = dlopen(HOLLIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        QFile ini(Dir.filePath("KvnCad.INI"));
        ini.open(QIODevice::WriteOnly);
        ini.write(QString("[Database]\nDatabaseOn=Yes\nDatabaseFile=%1\nDBTable="
                          "Parts\nArticleField=ARTNO\nTypeField=TYP\n")
                      .arg(DatabaseFile)
                      .toUtf8());
        // Closing writes out what QFile still buffers; the library is given the path next and must
        // find the whole text there.
        ini.close();
        // Named variables, because W hands out pointers into the strings' own buffers, which have
        // to live through the calls below.
        const QString dir = Dir.path(), file = Dir.filePath("KvnCad.INI");
        Fn<void(const char16_t*, const char16_t*)>("szSetDBSysHomeDir")(W(dir), W(dir));
        Fn<int16_t(const char16_t*)>("szLoadDbSetupFromIniFIle")(W(file));
        Fn<int16_t(int16_t)>("SetDatabaseOn")(1);
    }
    ~THost()
    {
        // Has to come before dlclose, which may unmap the code. Dir is a member and goes after
        // this body, so the settings file outlives the library.
        Fn<void()>("CloseDBDll")();
        dlclose(Lib);
    }
    // Copies nothing: the result is the string's zero-terminated buffer, valid only while S lives
    // unchanged.
    static const char16_t* W(const QString& S)
    {
        return reinterpret_cast<const char16_t*>(S.utf16());
    }
};

void FindArticles(benchmark::State& State, const QString& DatabaseFile, bool Cache)
{
    THost host(DatabaseFile);
    auto find = host.Fn<int32_t(const char16_t*)>("FindDBArticle");
    std::vector<QString> articles;
    // The fixed seed gives the same sequence of articles in every run, so that figures can be
    // compared.
    std::mt19937 random(7);
    for (int i = 0; i < 4096; ++i)
        articles.push_back(Article(int(random() % Rows)));
    // With the cache on, each article is asked for once untimed. The list then turns to lower
    // case, so the timed finds ask for art-000042 where the table holds ART-000042.
    if (Cache) {
        host.Fn<void()>("EnableDBCache")();
        for (const QString& a : articles)
            find(THost::W(a));
        for (QString& a : articles)
            a = a.toLower();
    }
    size_t i = 0;
    for (auto _ : State) {
        // Distinct neighbours: the current record never answers.
        const QString& a = articles[i++ % articles.size()];
        benchmark::DoNotOptimize(find(THost::W(a)));
    }
}

void BM_FindDBArticle_SQLite(benchmark::State& State)
{
    FindArticles(State, Database().File, false);
}
void BM_FindDBArticle_Cache(benchmark::State& State)
{
    FindArticles(State, Database().File, true);
}

void BM_FindDBArticle_PostgreSQL(benchmark::State& State)
{
    const QString connect = qEnvironmentVariable("MRL_BENCH_PG");
    if (connect.isEmpty()) {
        State.SkipWithError("MRL_BENCH_PG not set");
        return;
    }
    // The benchmark library may call this function several times while it settles the iteration
    // count; the static initializer fills the server's table only on the first call.
    static bool filled = [&] {
        TmrlDBConnection conn(connect, ctADOConnectString);
        conn.Open();
        Fill(conn);
        return true;
    }();
    (void)filled;
    // A data-link file carries the connection string to the host's settings.
    QTemporaryDir dir;
    QFile udl(dir.filePath("bench.udl"));
    udl.open(QIODevice::WriteOnly);
    // The password is in the string: no login prompt.
    udl.write(("[oledb]\r\n" + connect + ";Persist Security Info=True\r\n").toUtf8());
    // The file must be complete before the host loads it. The directory lives until this function
    // returns, when FindArticles has already destroyed its host.
    udl.close();
    FindArticles(State, dir.filePath("bench.udl"), false);
}

void BM_OpenAnd100Rows(benchmark::State& State)
{
    for (auto _ : State) {
        TmrlQuery q(Database().Conn.get());
        q.SetSQLText("SELECT * FROM Parts");
        q.Open();
        for (int i = 0; i < 100 && !q.Eof(); ++i)
            q.Next();
    }
}

void BM_RecordCount(benchmark::State& State)
{
    // A new query in each pass keeps a count from an earlier pass from answering; the open is
    // therefore part of the time.
    for (auto _ : State) {
        TmrlQuery q(Database().Conn.get());
        q.SetSQLText("SELECT * FROM Parts");
        q.Open();
        benchmark::DoNotOptimize(q.RecordCount());
    }
}

void BM_Sort(benchmark::State& State)
{
    TmrlQuery q(Database().Conn.get());
    q.SetSQLText("SELECT * FROM Parts");
    q.Open();
    // Going to the last row beforehand keeps the reading this needs out of the first timed sort.
    q.Last();
    bool descending = false;
    for (auto _ : State) {
        // The direction alternates so that no pass asks for the order already set. ARTNO is unique
        // and settles the order among the hundred or so rows of one type.
        q.SetSort(descending ? "TYP DESC, ARTNO" : "TYP, ARTNO");
        descending = !descending;
    }
}

void BM_Locate(benchmark::State& State)
{
    TmrlQuery q(Database().Conn.get());
    q.SetSQLText("SELECT * FROM Parts");
    q.Open();
    q.Last();
    int i = 0;
    // The step 7919 shares no factor with 100,000, so the search jumps about the table: rows 0,
    // 7919, 15838. The lower-case key needs loCaseInsensitive, and loPartialKey as the stored text
    // goes on. The closing "of" keeps 7919 from also matching 79190.
    for (auto _ : State)
        benchmark::DoNotOptimize(
            q.Locate("DESCR", {QString("component number %1 of").arg((i++ * 7919) % Rows)},
                     loCaseInsensitive | loPartialKey));
}

// Each filter function of the lookup on the description: the first rows, then the whole result.
void FilterFunction(benchmark::State& State, bool Whole)
{
    TFilterDB filter(Database().Conn.get());
    filter.TableName = "Parts";
    const int function = int(State.range(0));
    const QString values[] = {"number 4", "Component number 1", "of the benchmark",
                              "Component number 50000 of the benchmark"};
    // A Like function gets a pattern with wildcards, the others a plain text picked by index:
    // function 6 takes entry 6 % 4 = 2, "of the benchmark". Without Whole the pass ends once the
    // filter is applied; Last forces the way to the end of the result.
    for (auto _ : State) {
        const TSQLFunction* f = filter.Function(function);
        const QString value =
            f->Condition == TSQLCondition::Like ? "%number 7%" : values[function % 4];
        filter.ApplyFilter(*f, "DESCR", value, "Component number 9", true);
        if (Whole)
            filter.Last();
        benchmark::DoNotOptimize(filter.RecNo());
    }
    State.SetLabel(filter.Function(function)->Name.toStdString());
}

void BM_FilterFirstRows(benchmark::State& State)
{
    FilterFunction(State, false);
}
void BM_FilterWholeResult(benchmark::State& State)
{
    FilterFunction(State, true);
}

void BM_Duplicates(benchmark::State& State)
{
    // With 997 types over 100,000 rows every TYP value is repeated, so each record belongs to a
    // group of duplicates: the largest result this table can give.
    TFilterDB filter(Database().Conn.get());
    filter.TableName = "Parts";
    for (auto _ : State)
        benchmark::DoNotOptimize(
            filter.GetDobbeltRecordList("TYP", false, State.range(0) != 0).size());
}

// The lookup's approved-and-obsolete filter: two approved values and one obsolete value give four
// alternatives; the filtered dataset opens and counts its rows.
void BM_RecordFilterFourAlternatives(benchmark::State& State)
{
    // A null Value becomes an invalid QVariant, for the operator that compares with nothing.
    const auto term = [](const char* Field, TRecordFilterTerm::TOp Op, const char* Value) {
        return TRecordFilterTerm{Field, Op, Value ? QVariant(QString(Value)) : QVariant(), true};
    };
    TRecordFilter filter;
    // A null TYP needs an alternative of its own, since in SQL a comparison of null with "Type 5"
    // is not true. Fill leaves no TYP null, so here these alternatives add cost but no rows.
    for (const char* approved : {"Maker 1", "Maker 2"}) {
        filter.Alternatives.push_back({term("MAKER", TRecordFilterTerm::opEqual, approved),
                                       term("TYP", TRecordFilterTerm::opNotEqual, "Type 5")});
        filter.Alternatives.push_back({term("MAKER", TRecordFilterTerm::opEqual, approved),
                                       term("TYP", TRecordFilterTerm::opIsNull, nullptr)});
    }
    filter.Text = "four alternatives";
    for (auto _ : State) {
        TmrlQuery q(Database().Conn.get());
        q.SetSQLText("SELECT * FROM Parts");
        q.Open();
        q.SetFilter(filter);
        q.SetFiltered(true);
        for (int i = 0; i < 100 && !q.Eof(); ++i)
            q.Next();
        benchmark::DoNotOptimize(q.RecordCount());
    }
}

} // namespace

BENCHMARK(BM_RecordFilterFourAlternatives)->Unit(benchmark::kMillisecond);
// DenseRange includes both ends, so this runs functions 0 to 19; each number must be one that
// filter.Function knows.
BENCHMARK(BM_FilterFirstRows)->DenseRange(0, 19)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterWholeResult)->DenseRange(0, 19)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Duplicates)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindDBArticle_SQLite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindDBArticle_Cache)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindDBArticle_PostgreSQL)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenAnd100Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Locate)->Unit(benchmark::kMillisecond);

// The component wizard: 100,000 symbol fields of mixed notation taken apart into records and
// built back (target 200 ms), the symbol page filled with 50 symbols and their previews from
// the library of the sources (target 100 ms; the library types are cached by the form after the
// first fill, as in a session of the wizard), and the database symbol menu over 20,000 articles
// of one group reached through Hollin.so, singly and as whole sets (target 300 ms; previews are
// drawn as items come into view, so none here). Over 50,000 articles: a multiple edit writing
// 200 of them (target 2 s), the filter query with its grid (target 300 ms); and a workbook of
// 5,000 rows loaded into the external list page (target 1 s).

#include "BenchDatabase.h"
#include "BenchSupport.h"

#include "cadfile/RegisterCadFile.h"
#include "document/Drawing.h"
#include "foundation/Language.h"
#include "library/gui/PreviewItems.h"
#include "platform/spreadsheet/Spreadsheet.h"
#include "wizard/CompSymbolSyntax.h"
#include "wizard/FormWizardComp.h"
#include "wizard/WizardComponent.h"
#include "wizard/WizardMultiEdit.h"
#include "wizard/WizardSymbolMenu.h"

#include <QApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

// Times the component wizard from field text up to its forms and database queries. Parsing needs
// only the strings below; the other benchmarks take a fixture from BenchFixture before their
// loops, which keeps its set-up out of the figures. Both database fixtures follow one path:
// MakePartsTable writes a SQLite file, BenchOpenDatabase opens it with an ini text, WizardState
// gets the folder, and then the field lists are built. The wizard state is shared, so the fixture
// built last decides which folder it names.
const char* const Fields[] = {"KA;NO#2;NC",
                              "[A|B]#2",
                              "K1(A#3);B",
                              "[A;B|C];D=R",
                              "X#0;Y",
                              "M(MOTOR=T,P\xc2\xa7"
                              "2)",
                              "A*M=N;B*W=N",
                              "[A#12|B]"};

void BM_ParseAndBuildSymbolFields(benchmark::State& AState)
{
    // The target is only reported beside the result; nothing here fails when it is missed.
    AState.counters["target_ms"] = 200;
    std::vector<String> fields;
    // The eight patterns repeat 12,500 times each. They are read as UTF-8 because one holds a
    // section sign as two bytes; its literal is split before the 2, which the hex escape would
    // otherwise swallow.
    for (int i = 0; i < 100000; ++i)
        fields.push_back(QString::fromUtf8(Fields[i % std::size(Fields)]));
    std::size_t built = 0;
    for (auto _ : AState) {
        built = 0;
        for (const String& field : fields) {
            TMyComponent c;
            // Parsing is followed by setting SymbolBirthType equal to SymbolType in each record,
            // so the builder receives records in which the two agree.
            c.SymbData = SymbolRecordsFromField(field, QString(), false, {});
            for (TArrayOfCompData& r : c.SymbData)
                r.SymbolBirthType = r.SymbolType;
            // Adding up the lengths gives the loop a result that depends on each built text, so
            // the work can't be dropped as unused.
            built += BuildSymbolFieldText(c).size();
        }
        benchmark::DoNotOptimize(built);
    }
    AState.counters["fields"] = double(fields.size());
}
BENCHMARK(BM_ParseAndBuildSymbolFields)->Unit(benchmark::kMillisecond);

struct TWizardPage {
    std::unique_ptr<TDrawing> Drawing;
    std::unique_ptr<TFormWizardComp> Form;
    TWizardPage()
    {
        // The application object has to exist before any widget, and the form below is one.
        BenchApplication("bench_wizard");
        BenchBesideTheProgram();
        TStringList none;
        Drawing = std::make_unique<TDrawing>(&none, &none, nullptr, nullptr, false, nullptr);
        // The callback captures this and reads Drawing when it is called, so the fixture must stay
        // at its address and withdraw the callback before it goes.
        SetPreviewLoadContextProc([this] {
            TPreviewLoadContext context;
            context.Drawing = Drawing.get();
            return context;
        });
        Form = std::make_unique<TFormWizardComp>(nullptr, Drawing.get());
        const char* const names[] = {"IEC_COIL", "IEC_CO", "IEC_F_NC", "IEC_LAMP", "IEC_FUSE"};
        // Fifty records over five names, so each symbol file appears ten times.
        for (int i = 0; i < 50; ++i) {
            TArrayOfCompData r;
            r.SymLibFileName = QStringLiteral(MRL_SOURCE_DIR "/data/Symbols/") +
                               QString::fromLatin1(names[i % std::size(names)]) +
                               QStringLiteral(".SYM");
            Form->MyComponent().SymbData.push_back(r);
        }
    }
    ~TWizardPage()
    {
        // The form goes first because it was given a plain pointer to the drawing. The callback is
        // withdrawn next, since it hands out the same pointer, and only then is the drawing freed.
        Form.reset();
        SetPreviewLoadContextProc(nullptr);
        Drawing.reset();
        FreeProgramCadFile();
    }
};

void BM_FillSymbolPage(benchmark::State& AState)
{
    AState.counters["target_ms"] = 100;
    TWizardPage& P = BenchFixture<TWizardPage>();
    int items = 0;
    for (auto _ : AState) {
        P.Form->ShowComponentSymbols();
        // The list is found by its object name. findChild returns null when nothing matches and
        // the result is used directly, so the form must keep this name.
        items = P.Form->findChild<QListWidget*>(QStringLiteral("ListViewSymbols"))->count();
        benchmark::DoNotOptimize(items);
    }
    AState.counters["symbols"] = items;
}
BENCHMARK(BM_FillSymbolPage)->Unit(benchmark::kMillisecond);

constexpr int MenuArticles = 20000;

// A table of ARows articles: article, type and description numbered, the rest bound by ABind.
void MakePartsTable(const String& AFile, const char* ACreate, const char* AInsert, int ARows,
                    const std::function<void(QSqlQuery&, int)>& ABind)
{
    {
        // The inner block destroys the query and the database handle before removeDatabase runs;
        // Qt requires that no handle still uses the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench_wizard");
        db.setDatabaseName(AFile);
        db.open();
        QSqlQuery q(db);
        q.exec(QString::fromLatin1(ACreate));
        // One transaction for all rows; otherwise SQLite would commit each insert on its own,
        // which is far slower.
        db.transaction();
        q.prepare(QString::fromLatin1(AInsert));
        for (int a = 0; a < ARows; ++a) {
            // Padding to five digits turns 7 into ART00007; the multiple edit and the workbook
            // build their article numbers the same way. Binding is by position, so the three
            // values here must match the first three placeholders, and ABind adds the remaining
            // ones in order.
            q.addBindValue(QStringLiteral("ART%1").arg(a, 5, 10, QLatin1Char('0')));
            q.addBindValue(QStringLiteral("Type %1").arg(a));
            q.addBindValue(QStringLiteral("Article %1").arg(a));
            ABind(q, a);
            q.exec();
        }
        db.commit();
    }
    // Frees the connection name, which the next table made in this process uses again.
    QSqlDatabase::removeDatabase("bench_wizard");
}

// Dir is declared before DB, so it is destroyed after it and the folder is still there while DB is
// being closed down.
struct TMenuDatabase {
    QTemporaryDir Dir;
    TMyDBObject DB;
    TMenuDatabase()
    {
        BenchApplication("bench_wizard");
        MakePartsTable(Dir.filePath("Parts.sqlite"),
                       "CREATE TABLE Parts (ARTNO TEXT PRIMARY KEY, TYP TEXT, DESCR TEXT, "
                       "MAKER TEXT, MENULINK TEXT, SYMBOL TEXT, PINS TEXT)",
                       "INSERT INTO Parts VALUES (?, ?, ?, 'Maker', 'G1', ?, '1,2')", MenuArticles,
                       [](QSqlQuery& q, int a) {
                           // 2,000 distinct sets of 300 symbols, some with alternatives.
                           const int set = a % 2000;
                           // Set 20 gives "[S20|T20];IEC_CO#2" and set 301 gives
                           // "S1;IEC_CO#2;K301". Set numbers repeat every 2,000 rows, so each is
                           // shared by ten articles.
                           q.addBindValue(
                               set % 10 == 0
                                   ? QStringLiteral("[S%1|T%1];IEC_CO#2").arg(set % 300)
                                   : QStringLiteral("S%1;IEC_CO#2;K%2").arg(set % 300).arg(set));
                       });
        // The field names in this text must match the columns created above, and the database file
        // is named relative to the folder passed with it.
        BenchOpenDatabase(QStringLiteral(HOLLIN_LIBRARY), Dir.path(),
                          "[Database]\nDatabaseOn=Yes\nDatabaseFile=Parts.sqlite\nDBTable=Parts\n"
                          "ArticleField=ARTNO\nTypeField=TYP\nSymbolField=SYMBOL\n"
                          "PinNameField=PINS\nDescriptionField=DESCR\nFabrikatField=MAKER\n");
        WizardState().DatabaseLibraryFolder = Dir.path() + u'/';
        DB.CreateDBObject();
        DB.BuildDBFieldLists();
        // The ini text has no entry for the group column, so it is named here by hand.
        DB.DataFieldLinkTableCode = QStringLiteral("MENULINK");
    }
};

// Both menu benchmarks run through here and differ only in AGroupView, which decides whether
// combined selection is allowed.
void SymbolMenu(benchmark::State& AState, bool AGroupView)
{
    AState.counters["target_ms"] = 300;
    TMenuDatabase& D = BenchFixture<TMenuDatabase>();
    TSymbolMenuSetup setup;
    setup.Field = D.DB.DataFieldSymbol;
    setup.AllowCombiSelecting = AGroupView;
    // The inserted rows all carry G1 and Maker, so these two values leave none of the 20,000
    // articles out.
    setup.GroupNo = QStringLiteral("G1");
    setup.Manufacturer = QStringLiteral("Maker");
    std::size_t items = 0;
    for (auto _ : AState) {
        // The menu is built and destroyed inside the loop, so both count towards the time. Its
        // entries are read straight after construction, without showing it.
        TFormCompWizSymbMenu menu(nullptr, D.DB, setup, nullptr);
        items = menu.Model().Entries().size();
        benchmark::DoNotOptimize(items);
    }
    AState.counters["items"] = double(items);
}

void BM_SymbolMenuSingleSymbols(benchmark::State& AState)
{
    SymbolMenu(AState, false);
}
BENCHMARK(BM_SymbolMenuSingleSymbols)->Unit(benchmark::kMillisecond);

void BM_SymbolMenuWholeSets(benchmark::State& AState)
{
    SymbolMenu(AState, true);
}
BENCHMARK(BM_SymbolMenuWholeSets)->Unit(benchmark::kMillisecond);

// The highest number is ART49999, so five digits still suffice.
constexpr int EditArticles = 50000;

// Registered after the menu's: it opens a database of its own.
struct TEditDatabase {
    QTemporaryDir Dir;
    TMyDBObject DB;
    TEditDatabase()
    {
        BenchApplication("bench_wizard");
        // The maker is the row number modulo 250, giving Maker 0 to Maker 249 with 200 articles
        // each.
        MakePartsTable(
            Dir.filePath("Parts.sqlite"),
            "CREATE TABLE Parts (ARTNO TEXT(30) PRIMARY KEY, TYP TEXT(60), DESCR TEXT, "
            "MAKER TEXT(40), SYMBOL TEXT(60), PINS TEXT(200), REFID TEXT(10))",
            "INSERT INTO Parts VALUES (?, ?, ?, ?, 'KA', 'A1,A2', 'K')", EditArticles,
            [](QSqlQuery& q, int a) { q.addBindValue(QStringLiteral("Maker %1").arg(a % 250)); });
        // Unlike the menu's settings, these also map SymbolRefField to REFID, which goes with the
        // RefId part switched on in the multiple edit.
        BenchOpenDatabase(QStringLiteral(HOLLIN_LIBRARY), Dir.path(),
                          "[Database]\nDatabaseOn=Yes\nDatabaseFile=Parts.sqlite\nDBTable=Parts\n"
                          "ArticleField=ARTNO\nTypeField=TYP\nSymbolField=SYMBOL\n"
                          "PinNameField=PINS\nDescriptionField=DESCR\nFabrikatField=MAKER\n"
                          "SymbolRefField=REFID\n");
        WizardState().DatabaseLibraryFolder = Dir.path() + u'/';
        DB.CreateDBObject();
        DB.BuildDBFieldLists();
    }
};

void BM_MultipleEditOf200Articles(benchmark::State& AState)
{
    AState.counters["target_ms"] = 2000;
    TEditDatabase& D = BenchFixture<TEditDatabase>();
    TMyComponent c;
    // A step of 211 spreads the articles over the table without repeats: the last is 199 * 211 =
    // 41989, still below 50,000. A larger step or count must stay within the table.
    for (int a = 0; a < 200; ++a)
        c.FArticleArray.append(QStringLiteral("ART%1").arg(a * 211, 5, 10, QLatin1Char('0')));
    TActiveParts parts;
    parts.RefId = true;
    int round = 0;
    qsizetype written = 0;
    for (auto _ : AState) {
        // The name changes each round, K1 to K99 and then K0, so a round never repeats the value
        // of the one before.
        c.FCompName = QStringLiteral("K%1").arg(++round % 100);
        written = UpdateSeveralArticles(c, D.DB, parts).Written.size();
        benchmark::DoNotOptimize(written);
    }
    AState.counters["articles"] = double(written);
}
BENCHMARK(BM_MultipleEditOf200Articles)->Unit(benchmark::kMillisecond);

void BM_FilterQueryWithGrid(benchmark::State& AState)
{
    AState.counters["target_ms"] = 300;
    TEditDatabase& D = BenchFixture<TEditDatabase>();
    // The middle part of each line comes from the language table and not from a fixed word, so the
    // lines follow the language that is loaded.
    QStringList lines{FilterLineText({"MAKER", GetLanguageText(4294), "Maker 1"}),
                      FilterLineText({"TYP", GetLanguageText(4296), "Type"})};
    // The query is built once, before the loop; the timed part is running it and filling the
    // model.
    const TFilterQuery query = BuildFilterQuery(D.DB, lines);
    QSqlQueryModel model;
    QTableView grid;
    grid.resize(800, 600);
    // With the view attached, its reaction to the model's new contents is timed too, although the
    // grid is never shown.
    grid.setModel(&model);
    int count = 0;
    for (auto _ : AState) {
        String error;
        if (!RunFilter(D.DB, query, &model, count, error))
            AState.SkipWithError(error.toStdString().c_str());
        benchmark::DoNotOptimize(model.rowCount());
    }
    // The count comes from RunFilter and not from rowCount, because QSqlQueryModel may fetch rows
    // in portions and report only those fetched so far.
    AState.counters["records"] = count;
}
BENCHMARK(BM_FilterQueryWithGrid)->Unit(benchmark::kMillisecond);

void BM_LoadExternalList5000Rows(benchmark::State& AState)
{
    AState.counters["target_ms"] = 1000;
    // Called for its effect alone: the database and the wizard state are set up before the form is
    // made.
    TEditDatabase& D = BenchFixture<TEditDatabase>();
    Q_UNUSED(D);
    // The first row holds the headings, named after table columns apart from QTY; 5,000 data rows
    // follow.
    TGrid cells{{"ARTNO", "QTY", "TYP", "DESCR", "SYMBOL", "PINS"}};
    for (int r = 0; r < 5000; ++r)
        cells.push_back({QStringLiteral("ART%1").arg(r, 5, 10, QLatin1Char('0')),
                         QString::number(r % 17), QStringLiteral("Type %1").arg(r),
                         QStringLiteral("Article %1 of the list").arg(r), QStringLiteral("KA"),
                         QStringLiteral("A1,A2")});
    QTemporaryDir dir;
    const String file = dir.filePath("list.xlsx");
    // The sheet takes the address of cells, so the grid must live until the workbook is written.
    // The file is made once and only loading it is timed.
    WriteWorkbook(file, {TSheetToWrite{QStringLiteral("Parts"), &cells, {}}});
    TStringList none;
    TDrawing drawing(&none, &none, nullptr, nullptr, false, nullptr);
    // The form gets a plain pointer to the drawing. Being declared after it, the form is destroyed
    // first.
    TFormWizardComp form(nullptr, &drawing);
    int rows = 0;
    for (auto _ : AState) {
        // A failed load marks the benchmark as failed, so the time of a load that did nothing is
        // not taken for a result.
        if (!form.LoadExternalList(file))
            AState.SkipWithError("the workbook was not loaded");
        rows = form.ExternalList().RowCount();
    }
    AState.counters["rows"] = rows;
}
BENCHMARK(BM_LoadExternalList5000Rows)->Unit(benchmark::kMillisecond);

} // namespace

// The data dialog's look-up of the article over a component database of 100,000 articles (made
// here in SQLite, mapped like the shipped sample): one character typed into the article box (the
// user-interface thread only restarts the settling timer) and the settled look-up (links,
// description, preview). The form is shown and answered at once, as a test's answerer does.
#include "database/library/client/KvnDBDlg.h"
#include "datadialogs/DataDialog.h"
#include "datadialogs/ShowDataDialog.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "links/SymbTextLink.h"
#include "links/SymbolLink.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"
#include "uikit/MrlEdit.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// Times the article box of the data dialog against a component database that is made once in a
// temporary folder. MakeDatabase writes the tables and the INI file and then brings up the
// database library, and the fixture adds a one-page project for the dialog to work on. Show()
// opens the dialog on the first symbol and runs the benchmark's loop from inside the dialog
// answerer, so one open form serves all iterations and its creation is not timed. If the database
// or the form is not as expected, the program exits instead of reporting a figure.
constexpr int Articles = 100000;

// Pads the number to six digits, so 42 becomes ART-000042 and text order equals number order.
QString ArticleNo(int I)
{
    return QStringLiteral("ART-%1").arg(I, 6, 10, QLatin1Char('0'));
}

// Returns false at the first checked step that fails. The files have to be complete before the
// library is loaded and pointed at the folder.
bool MakeDatabase(const QString& AFolder)
{
    const QString Source = QStringLiteral(MRL_SOURCE_DIR "/data/Database/");
    // QFile::copy does not overwrite, so the folder must not hold these files yet.
    for (const char* Name : {"Components_Parts.IDB", "Components_Menu.IDB"})
        if (!QFile::copy(Source + QLatin1String(Name), AFolder + u'/' + QLatin1String(Name)))
            return false;
    {
        // Db and Q live in a block of their own because Qt wants no object left on a connection
        // when removeDatabase is called below.
        QSqlDatabase Db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        Db.setDatabaseName(AFolder + QStringLiteral("/Components.sqlite"));
        if (!Db.open())
            return false;
        QSqlQuery Q(Db);
        Q.exec(QStringLiteral(
            "CREATE TABLE Parts (ARTNO TEXT(30) PRIMARY KEY, ALTART TEXT(30), TYP TEXT(60), "
            "FUNC TEXT(60), DESCR TEXT, MAKER TEXT(40), SYMBOL TEXT(60), PINS TEXT(200), "
            "PRICE REAL, APPROVED BOOLEAN, STATUS TEXT(20), MENULINK TEXT(10), "
            "DATASHEET TEXT(200), PREVIEW TEXT(200))"));
        Q.exec(QStringLiteral("CREATE INDEX ix_TYP ON Parts (TYP)"));
        Q.exec(QStringLiteral("CREATE TABLE Menu (MENUINDEX TEXT(20), MENULINK TEXT(10), "
                              "MENUTEXT TEXT(80))"));
        // One transaction for all the rows; otherwise SQLite would commit each of the 100,000
        // inserts separately.
        Db.transaction();
        Q.prepare(QStringLiteral("INSERT INTO Parts VALUES (?, NULL, ?, 'Relay', ?, 'Arkwell', "
                                 "'KA', 'A1,A2,11,12,14', 12.5, 1, 'approved', '0102', ?, NULL)"));
        for (int I = 0; I < Articles; ++I) {
            // Values are bound by position, so the four calls must keep the order of the question
            // marks: number, type, description, data sheet. I % 97 makes about 1,030 articles
            // share a type name; article 100 is a Relay KA3.
            Q.addBindValue(ArticleNo(I));
            Q.addBindValue(QStringLiteral("Relay KA%1").arg(I % 97));
            Q.addBindValue(QStringLiteral("Auxiliary relay %1").arg(I));
            Q.addBindValue(QStringLiteral("https://datasheets.example.com/%1.pdf").arg(I));
            if (!Q.exec())
                return false;
        }
        Db.commit();
        Db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    QFile Ini(AFolder + QStringLiteral("/KvnCad.INI"));
    if (!Ini.open(QIODevice::WriteOnly))
        return false;
    // The field entries name columns of the Parts table created above, so a renamed column has to
    // be changed in both places.
    Ini.write("[Database]\nDatabaseOn=Yes\nDatabaseFile=Components.sqlite\nDBTable=Parts\n"
              "ArticleField=ARTNO\nAltArticleField=ALTART\nTypeField=TYP\nFunctionField=FUNC\n"
              "SymbolField=SYMBOL\nPinNameField=PINS\n");
    // Closing flushes the text to disk before the setup is read from the file below.
    Ini.close();
    if (!kvndbdlg::LoadDatabaseLibrary(QStringLiteral(HOLLIN_LIBRARY_DIR)))
        return false;
    kvndbdlg::szSetDBSysHomeDir(AFolder, AFolder);
    kvndbdlg::SetDBProgramType(1);
    kvndbdlg::szSetHollinrary(AFolder);
    kvndbdlg::szSetAppIniFileSection(QStringLiteral("E"));
    // The database is switched on only if the setup could be loaded.
    return kvndbdlg::szLoadDbSetupFromIniFIle(AFolder + QStringLiteral("/KvnCad.INI")) &&
           kvndbdlg::SetDatabaseOn(true);
}

struct TLookUpFixture {
    TLookUpFixture()
    {
        BenchApplication("bench_datadialog2");
        BenchBesideTheProgram();
        if (!MakeDatabase(Folder.path())) {
            std::fprintf(stderr, "bench_datadialog2: the component database could not be made\n");
            std::exit(1);
        }
        Drawing = std::make_unique<TDrawing>(nullptr, nullptr, nullptr, nullptr, false, nullptr);
        TGeneratedProjectShape Shape;
        Shape.SymbolsPerPage = 10;
        Shape.WiresPerPage = Shape.TextsPerPage = 0;
        Page = new TDocPage(QStringLiteral("1"), QStringLiteral("A3|ISOA"), pt_Schematic, 1.0, 0,
                            2500, 0, 0, nullptr);
        Drawing->AddPage(Page);
        FillGeneratedPage(*Drawing, *Page, Shape);
        Drawing->SetPageIndex(1);
        SymbolLink = std::make_unique<TSymbolLink>(Drawing.get());
    }
    ~TLookUpFixture()
    {
        // This body runs before the members are destroyed, so the database is closed while its
        // temporary folder still exists.
        kvndbdlg::CloseDBDll();
        kvndbdlg::FreeDatabaseLibrary();
    }
    void Show(const std::function<void(TDataDialog&)>& AOnForm)
    {
        TextLink.SetCompareData(false);
        SymbolLink->SetCompareData(false);
        TextLink.GetSymbol(Page->Symbols()->Symbol(0), Page);
        SymbolLink->GetSymbol(Page->Symbols()->Symbol(0));
        // The answerer holds AOnForm by reference and is therefore removed at the end of Show(). A
        // dialog other than the data form ends the program, since it would spoil the measurement.
        SetDialogAnswerer([&AOnForm](TDialogRequest& R) {
            auto* F = R.Kind == TDialogKind::Form ? qobject_cast<TDataDialog*>(R.Form) : nullptr;
            if (!F) {
                std::fprintf(stderr, "bench_datadialog2: unexpected dialog: %s\n",
                             qPrintable(R.Text));
                std::exit(1);
            }
            F->show();
            AOnForm(*F);
            F->hide();
            R.Result = 0;
        });
        bool FromDatabase = false;
        ShowDataDialog(false, false, false, true, false, dm_Change, ns10, 1, Drawing.get(), Page,
                       &TextLink, SymbolLink.get(), nullptr, nullptr, nullptr, ot_Symbol,
                       FromDatabase);
        SetDialogAnswerer({});
    }
    // Declared first, so the folder is there for MakeDatabase and is removed last.
    QTemporaryDir Folder;
    std::unique_ptr<TDrawing> Drawing;
    TDocPage* Page = nullptr;
    TSymbTextLink TextLink;
    std::unique_ptr<TSymbolLink> SymbolLink;
};

void BM_ArticleBoxKey(benchmark::State& State)
{
    TLookUpFixture& P = BenchFixture<TLookUpFixture>();
    P.Show([&State](TDataDialog& F) {
        F.ArticleBox->setFocus();
        F.ArticleBox->SetText(QStringLiteral("ART-0"));
        for (auto _ : State) {
            QKeyEvent Press(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
            // sendEvent delivers the key directly and returns when it is handled. The loop does
            // not run the event loop itself, so a timer restarted by the key is not waited for.
            QApplication::sendEvent(F.ArticleBox, &Press);
            State.PauseTiming();
            // Keeps the text short, outside the timing. If a key adds one character, the 5
            // characters of ART-0 pass the limit after 26 keys.
            if (F.ArticleBox->text().size() > 30)
                F.ArticleBox->SetText(QStringLiteral("ART-0"));
            State.ResumeTiming();
        }
    });
}
BENCHMARK(BM_ArticleBoxKey)->Unit(benchmark::kMicrosecond);

void BM_SettledLookUp(benchmark::State& State)
{
    TLookUpFixture& P = BenchFixture<TLookUpFixture>();
    P.Show([&State](TDataDialog& F) {
        int I = 0;
        for (auto _ : State) {
            State.PauseTiming();
            // 7919 shares no factor with 100,000, so the steps reach every article before one
            // repeats. The first is ART-007919, and the thirteenth wraps round to ART-002947.
            F.ArticleBox->SetText(ArticleNo((I += 7919) % Articles));
            State.ResumeTiming();
            // Called directly, so the figure holds the look-up without the settling delay.
            F.BuildLinkMenu();
            benchmark::DoNotOptimize(F.LinkMenu->actions().size());
        }
        // Checks the menu of the last article, so that a look-up which finds nothing is not
        // reported as a fast one.
        if (F.LinkMenu->actions().isEmpty()) {
            std::fprintf(stderr, "bench_datadialog2: the look-up found no links\n");
            std::exit(1);
        }
    });
}
BENCHMARK(BM_SettledLookUp)->Unit(benchmark::kMillisecond);

} // namespace

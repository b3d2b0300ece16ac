// The single-line diagram plug-in's project walk and "Create diagram" in process: the walk of a
// 1,000-page project whose feeder holds 2,000 components, and the whole run for a feeder of 500.

#include "BenchProgramInProcess.h"

#include "libraries/automation/abi/AllSafe.h"
#include "plugins/base/shell/PluginLanguage.h"
#include "plugins/singleline/gui/SLDCreateRun.h"
#include "plugins/singleline/gui/SLDWalkProject.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

using namespace kvn;
using namespace sld;

// Handed to the walk and the run as their source of texts. The language object is made on the
// first call and kept; the initialiser of bound then sets the folder and the language once, and it
// must stay below language, which it uses.
String Text(Word id)
{
    static TPluginLanguage language(QStringLiteral("Kelsing"), QStringLiteral("dk"));
    static const bool bound = [] {
        language.SetProgramFolder(BenchProgramDir());
        language.SetLanguage(QStringLiteral("uk"));
        return true;
    }();
    return bound ? language.GetLanguageText(id) : String();
}

// Answers in place of a user, so a run never waits for a dialog. Confirm is answered with yes but
// AskYesNo with no, and messages and reports are dropped.
class TYes : public ISLDCreateUi {
public:
    void ShowMessage(const String&) override {}
    bool AskYesNo(const String&) override { return false; }
    bool Confirm(const String&) override { return true; }
    void Report(const String&) override {}
};

struct TWalkBench : TProgramInProcessBench {
    TWalkBench() : TProgramInProcessBench("bench_sld_walk") {}

    static TKvnPoint3D PinAt(const KvnPtr<IKvnSymbol>& s, bool upper)
    {
        // The pins are read with the walk's own reader, so the wires end exactly where the walk
        // will look for them. The index of the upper pin is 0 or 1, and 1 - top is the other one;
        // the lower pin may therefore be asked for only on symbols with two pins, here the fuse
        // and the contacts.
        const TWalkSymbol w = TKvnWalkProject::Read(s);
        const int top = UpperConnectionIndex(w.Pins);
        return w.Pins[size_t(upper ? top : 1 - top)].Position;
    }
    static void Wire(const safe::IKvnLines& lines, const TKvnPoint3D& a, const TKvnPoint3D& b)
    {
        const safe::IKvnLine line(lines.Add());
        // The wire runs level from a to the X of b and then straight to b. Wires from the same pin
        // thus share their first stretch and branch off it one after another.
        line.AddPoint(a.X, a.Y, a.Z);
        line.AddPoint(b.X, a.Y, a.Z);
        line.AddPoint(b.X, b.Y, b.Z);
        line.Set_Electrical(true);
    }

    // A project of that many pages; page 0 holds the signal INPUT, a fuse under it, contacts
    // under the fuse and lamps under each contact, so many components in all.
    KvnPtr<IKvnDocument> Project(int pages, int components, quint32& input)
    {
        // A project as the program makes one (its first page sized).
        safe::IApp(Application.Query<IApp>())
            .CreateProject(QStringLiteral("Feeder"), Home.path() + QStringLiteral("/feeder.PRO"));
        const KvnPtr<IKvnDocument> d = safe::IKvnApplication(Application).Get_ActiveDocument();
        const safe::IKvnPages list(
            safe::IKvnDrawing(safe::IKvnDocument(d).Get_Drawing()).Get_Pages());
        while (list.Get_Count() < pages)
            list.Add(0, String());
        const safe::IKvnPage page(list.Get_Item(0));
        // One A0 page holds the whole feeder: 40 contacts in 8 columns of 5 rows, their lamps
        // side by side under each.
        const safe::IKvnPageSetup setup(page.Get_PageSetup());
        setup.Set_SizeName(QStringLiteral("A0|ISOA"));
        setup.Set_Orientation(0);
        const safe::IKvnLines lines(safe::IKvnFigure(KvnPtr<IKvnFigure>(page.Ptr())).Get_Lines());
        const String dir = BenchProgramDir() + QStringLiteral("/");
        auto place = [&](const String& file, int x, int y, const String& name) {
            const KvnPtr<IKvnSymbol> s = page.PlaceSymbol(x, y, 0, dir + file);
            // An empty pointer means the symbol could not be placed. The exception stops the
            // set-up here, because the lines below use the symbol and a feeder with gaps would
            // give a wrong component count.
            if (!s)
                throw std::runtime_error("the symbol was not placed");
            safe::IKvnSymbol(s).Set_Name(name);
            // A signal has no article.
            if (!file.startsWith(QStringLiteral("SGSIGNAL")))
                safe::IKvnText(
                    safe::IKvnSymbolTexts(safe::IKvnSymbol(s).Get_SymbolTexts()).Get_ArticleText())
                    .Set_Text(QStringLiteral("A-") + name);
            return s;
        };
        const KvnPtr<IKvnSymbol> signal =
            place(QStringLiteral("SGSIGNAL.SYM"), 20000, 820000, QStringLiteral("INPUT"));
        // The handle goes back to the caller, which uses it to tell the walk or the run where to
        // start.
        input = safe::IKvnStatusPoint(KvnPtr<IKvnStatusPoint>(signal)).Get_Handle();
        const KvnPtr<IKvnSymbol> fuse =
            place(QStringLiteral("Symbols/IEC_FUSE.SYM"), 20000, 790000, QStringLiteral("-F1"));
        Wire(lines, PinAt(signal, true), PinAt(fuse, true));
        const int contacts = 40;
        // The lamps shared out, the first contacts one more, so the feeder holds exactly so many.
        const int lamps = components - 1 - contacts;
        // Starts at 1 for the fuse. The tests against components also cover small numbers: with
        // 10, lamps is -31, no contact gets a lamp, and the loop ends after 9 contacts.
        int made = 1;
        for (int k = 0; k < contacts && made < components; ++k) {
            // Contact 9 (k = 9) stands in column 1 of row 1, at x 180000 and y 590000. The spacing
            // leaves room for the lamps: the 49th lies 121,250 to the right of its contact, short
            // of the next column at 140,000.
            const int x = 40000 + (k % 8) * 140000;
            const int y = 740000 - (k / 8) * 150000;
            const KvnPtr<IKvnSymbol> contact = place(QStringLiteral("Symbols/IEC_NO.SYM"), x, y,
                                                     QStringLiteral("-K%1").arg(k + 1));
            ++made;
            Wire(lines, PinAt(fuse, false), PinAt(contact, true));
            const int lampsHere = lamps / contacts + (k < lamps % contacts ? 1 : 0);
            for (int l = 0; l < lampsHere && made < components; ++l, ++made) {
                const KvnPtr<IKvnSymbol> lamp =
                    place(QStringLiteral("Symbols/IEC_LAMP.SYM"), x + 1250 + l * 2500, y - 60000,
                          QStringLiteral("-H%1.%2").arg(k + 1).arg(l + 1));
                Wire(lines, PinAt(contact, false), PinAt(lamp, true));
            }
        }
        // Run once, after the last wire, so that all the branches are in place when the joins are
        // made.
        page.CreateJoins();
        safe::IKvnDocument(d).Set_ActivePage(page.Ptr());
        return d;
    }
    static void Close(const KvnPtr<IKvnDocument>& d)
    {
        safe::IKvnDocument(d).Set_Saved(true);
        safe::IKvnDocument(d).Close(false, String());
    }
};

void BM_Walk2000ComponentsOf1000Pages(benchmark::State& state)
{
    TWalkBench& B = BenchFixture<TWalkBench>();
    quint32 input = 0;
    const KvnPtr<IKvnDocument> project = B.Project(1000, 2000, input);
    TYes ui;
    size_t found = 0;
    for (auto _ : state) {
        // Both objects are made anew for each pass, so nothing found by an earlier walk is reused.
        TKvnWalkProject walked(B.Application.Get());
        TSLDWalk walk(walked, ui, Text);
        // The start symbol is given twice, as decimal text and as a number; both must be the same
        // handle.
        walk.EditHandle = QString::number(input);
        walk.CurrentSymbolSelectedHandle = input;
        // wrNoEnd is the result this feeder is expected to give; any other one marks the benchmark
        // as failed.
        if (walk.RunProjectWalk() != wrNoEnd)
            state.SkipWithError("the walk did not finish");
        found = walk.ExtractedData.size();
    }
    state.counters["components"] = double(found);
    TWalkBench::Close(project);
}
// Three passes are fixed here, instead of letting the library repeat until it has enough time.
BENCHMARK(BM_Walk2000ComponentsOf1000Pages)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CreateDiagram500Components(benchmark::State& state)
{
    TWalkBench& B = BenchFixture<TWalkBench>();
    quint32 input = 0;
    const KvnPtr<IKvnDocument> project = B.Project(10, 500, input);
    const safe::IKvnPages pages(
        safe::IKvnDrawing(safe::IKvnDocument(project).Get_Drawing()).Get_Pages());
    TYes ui;
    TCreateRequest request;
    request.StartSymbol = QStringLiteral("INPUT");
    request.StartHandle = input;
    int diagramPages = 0;
    for (auto _ : state) {
        TSLDCreateRun run(B.Application.Get(), Text, ui);
        if (!run.Run(request))
            state.SkipWithError("the run failed");
        state.PauseTiming();
        // The run adds its diagram to the project itself, behind the 10 pages made above. With 14
        // pages, 4 are new and 10 to 13 are deleted, so the next pass starts with 10 again.
        // Without new pages the range would be 10 to 9, hence the test.
        diagramPages = pages.Get_Count() - 10;
        if (diagramPages > 0)
            pages.DeletePages(10, pages.Get_Count() - 1);
        state.ResumeTiming();
    }
    state.counters["pages"] = diagramPages;
    TWalkBench::Close(project);
}
BENCHMARK(BM_CreateDiagram500Components)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

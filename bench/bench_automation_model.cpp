// The object model's selection, texts and text lists: lines of a window's page selected by a
// filter of 10,000 handles in process; every text of a 500-page project of 100,000 texts paged
// with the collections' Range over a peer connection to the program's bus server; 10,000 text
// get/put pairs over the peer.

#include "BenchPeer.h"
#include "BenchSupport.h"

#include "automation/AutomationServices.h"
#include "automation/model/OleDrawing.h"
#include "automation/model/OleProject.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "docwindow/DocWindow.h"
#include "libraries/automation/abi/AllSafe.h"
#include "model/Lines.h"
#include "selection/SelectStatus.h"
#include "symbols/SelectArea.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

using namespace kvn;

namespace {

constexpr int SelectedLines = 10000;
constexpr int PageCount = 500;
constexpr int TextsPerPage = 200;
// At 200 texts a page, 10,000 pairs take the texts of the first 50 pages; batches of 2,000 make 5
// rounds of gets and puts.
constexpr int TextPairs = 10000;
constexpr int Batch = 2000;

// A shown document window whose page holds the lines to select, and its document wrapper.
struct TLineWindow {
    // Declared before the wrapper, so the wrapper is let go before the window it stands for is
    // destroyed.
    std::unique_ptr<TDocWindow> W;
    KvnPtr<kvn::IKvnDocument> Document;
    QString Filter;
    TLineWindow()
    {
        BenchApplication("bench_automation_model");
        LoadBenchFont();
        W = std::make_unique<TDocWindow>();
        TDocPage* Page = W->CurPage();
        TGeneratedProjectShape Shape;
        // Symbols and texts are switched off, so the page gets wires only and their number can be
        // checked against SelectedLines.
        Shape.SymbolsPerPage = 0;
        Shape.TextsPerPage = 0;
        Shape.WiresPerPage = SelectedLines;
        Shape.Columns = 100;
        Shape.Pitch = 4000;
        Page->SetSize(QStringLiteral("A1|841000,594000,-20000,-10000,-10000,-10000"));
        FillGeneratedPage(*W->Drawing(), *Page, Shape);
        W->SetDrawingLoaded(true);
        W->resize(1280, 800);
        W->show();
        QApplication::processEvents();
        // The filter names each line by its handle, in the form "line.handle in (11,12,13)", so
        // the cost of parsing and matching 10,000 handles is part of the measurement.
        QStringList Ids;
        for (int K = 0; K < Page->Lines()->Count(); ++K)
            Ids << QString::number(Page->Lines()->Line(K)->AutomationHandle());
        Filter = QStringLiteral("line.handle in (%1)").arg(Ids.join(u','));
        Document = TKvnDocument::GetOleWrapper(AutomationApplication(), W.get());
    }
};

void BM_SelectLinesByFilterInProcess(benchmark::State& AState)
{
    TLineWindow& Window = BenchFixture<TLineWindow>();
    safe::IKvnDocument Document(Window.Document);
    // Automation errors arrive as exceptions. Catching them here turns a failure into a skipped
    // benchmark with its message, and the other benchmarks can still run.
    try {
        const KvnPtr<kvn::IKvnPage> Page = Document.Get_ActivePage();
        // Each iteration selects the same lines over the previous selection. The count below has
        // to equal 10,000 exactly, so selections that added up would be noticed.
        for (auto _ : AState)
            Document.Select(Page, {}, Window.Filter);
    } catch (const std::exception& E) {
        AState.SkipWithError(E.what());
        return;
    }
    // Lines() can be null, which counts here as zero selected lines.
    const int Selected = Window.W->SelectStatus()->CurArea->Lines()
                             ? Window.W->SelectStatus()->CurArea->Lines()->Count()
                             : 0;
    if (Selected != SelectedLines)
        AState.SkipWithError("not every line was selected");
    AState.counters["lines"] = double(Selected);
}
BENCHMARK(BM_SelectLinesByFilterInProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

struct TTextProject {
    // Declared before Wrapper, so the automation wrapper is let go first and does not outlive the
    // drawing it refers to.
    std::unique_ptr<TDrawing> Drawing;
    KvnPtr<kvn::IKvnDrawing> Wrapper;
    TTextProject()
    {
        TGeneratedProjectShape Shape;
        Shape.Pages = PageCount;
        Shape.SymbolsPerPage = 0;
        Shape.WiresPerPage = 0;
        Shape.TextsPerPage = TextsPerPage;
        Drawing = MakeGeneratedProject(Shape);
        Wrapper = TKvnDrawing::GetOleWrapper(Drawing.get(), nullptr, AutomationApplication());
    }
};

using TPeer = TBenchDrawingPeer<TTextProject>;

// The text lists of all pages: each page's list asked together, then their counts together.
struct TTextLists {
    // Pages, Lists and Counts run in parallel: entry P of each belongs to page P. The paths are
    // plain strings whose destruction releases nothing on the server, so Release has to be called
    // once they are no longer needed.
    QString PageList;
    QStringList Pages;
    QStringList Lists;
    QList<int> Counts;
    // Goes from the inside out: the text lists, the pages they came from, then the page
    // collection.
    void Release(TPeer& APeer) const
    {
        APeer.ReleaseAll(Lists);
        APeer.ReleaseAll(Pages);
        APeer.Release(PageList);
    }
};

// Needs one group of calls for all the text lists and one for all the counts, instead of two
// awaited calls per page. The replies have to come in the order of the paths asked, since the
// lists and counts are matched by index alone.
TTextLists TextListsOf(TPeer& APeer)
{
    TTextLists T;
    T.PageList = APeer.Object(TPeer::Drawing(), "IKvnDrawing", "Get_Pages");
    T.Pages = APeer.Items(T.PageList);
    for (const QVariant& Path :
         APeer.CallAll(T.Pages, TPeer::Interface("IKvnFigure"), QStringLiteral("Get_Texts")))
        T.Lists << Path.value<QDBusObjectPath>().path();
    for (const QVariant& Count :
         APeer.CallAll(T.Lists, TPeer::Interface("Collection"), QStringLiteral("Count")))
        T.Counts << Count.toInt();
    return T;
}

// Every page's texts with Range, the pages' ranges asked together, each text released.
void BM_PageAllTextsOverThePeer(benchmark::State& AState)
{
    TPeer* Ready = TPeer::Ready(AState);
    if (!Ready)
        return;
    TPeer& Peer = *Ready;
    std::int64_t Texts = 0;
    // Taken before the first iteration, so wrapper_growth shows what all iterations together left
    // behind; 0 means that as many wrappers were released as were made.
    const int Before = LiveAutomationObjects();
    try {
        for (auto _ : AState) {
            const TTextLists T = TextListsOf(Peer);
            QStringList RangeOf;
            QVariantList Starts;
            // Flattens the work into pairs of list and start index, so that the ranges of all
            // pages can be asked together. With a RangePage of 80, say, a list of 200 texts would
            // give the starts 0, 80 and 160; an empty list gives none.
            for (int P = 0; P < T.Lists.size(); ++P)
                for (int Start = 0; Start < T.Counts[P]; Start += TPeer::RangePage) {
                    RangeOf << T.Lists[P];
                    Starts << Start;
                }
            // Set back in each iteration, so the check after the loop compares the last pass alone
            // with 500 * 200 = 100,000.
            Texts = 0;
            for (const QVariant& Page : Peer.CallEach(
                     RangeOf, TPeer::Interface("Collection"), QStringLiteral("Range"), [&](int K) {
                         return QVariantList{Starts[K], TPeer::RangePage};
                     })) {
                QStringList Items;
                // The reply still holds a packed D-Bus array, which qdbus_cast unpacks into object
                // paths.
                for (const QDBusObjectPath& Path : qdbus_cast<QList<QDBusObjectPath>>(Page))
                    Items << Path.path();
                Texts += Items.size();
                // Every path received stands for a wrapper on the server, so each range is
                // released as soon as it has been counted.
                Peer.ReleaseAll(Items);
            }
            T.Release(Peer);
        }
    } catch (const std::exception& E) {
        AState.SkipWithError(E.what());
        return;
    }
    if (Texts != std::int64_t(PageCount) * TextsPerPage)
        AState.SkipWithError("not every text was paged");
    // A round trip after the releases: the server has handled them when it answers.
    Peer.Call(TPeer::Drawing(), TPeer::Interface("IKvnDrawing"), QStringLiteral("Get_Title"));
    AState.counters["texts"] = double(Texts);
    AState.counters["wrapper_growth"] = double(LiveAutomationObjects() - Before);
}
BENCHMARK(BM_PageAllTextsOverThePeer)->Unit(benchmark::kMillisecond)->UseRealTime();

// The texts of the first pages read and written back changed, Batch at a time: the gets
// sent together, then the puts.
void BM_TextGetPutPairsOverThePeer(benchmark::State& AState)
{
    TPeer* Ready = TPeer::Ready(AState);
    if (!Ready)
        return;
    TPeer& Peer = *Ready;
    const QString Text = TPeer::Interface("IKvnText");
    try {
        // The text paths are gathered once before the loop, so the timing covers only the gets and
        // puts.
        const TTextLists T = TextListsOf(Peer);
        QStringList Texts;
        // Adds whole pages until there are enough texts: 50 pages of 200 give exactly 10,000.
        for (int P = 0; Texts.size() < TextPairs && P < T.Lists.size(); ++P)
            Texts << Peer.Items(T.Lists[P]);
        Texts = Texts.mid(0, TextPairs);
        if (Texts.size() != TextPairs) {
            AState.SkipWithError("too few texts");
            return;
        }
        for (auto _ : AState)
            for (int From = 0; From < TextPairs; From += Batch) {
                const QStringList Part = Texts.mid(From, Batch);
                // All gets of the batch are answered before the first put is sent, as each new
                // text is made from the old one. Values[K] belongs to Part[K].
                const QList<QVariant> Values = Peer.CallAll(Part, Text, QStringLiteral("Get_Text"));
                // A mark added or taken away: every put changes the text.
                Peer.CallEach(Part, Text, QStringLiteral("Set_Text"), [&](int K) {
                    // "T1" becomes "T1*" in one iteration and "T1" again in the next, so the texts
                    // do not grow however many iterations run.
                    QString V = Values[K].toString();
                    return QVariantList{V.endsWith(u'*') ? V.chopped(1) : V + u'*'};
                });
            }
        // Released after the loop, because the same paths serve every iteration.
        Peer.ReleaseAll(Texts);
        T.Release(Peer);
    } catch (const std::exception& E) {
        AState.SkipWithError(E.what());
        return;
    }
    AState.counters["pairs"] = double(TextPairs);
}
BENCHMARK(BM_TextGetPutPairsOverThePeer)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

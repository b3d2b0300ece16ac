// The PLC list import on a generated project of 500 pages, each with a PLC of ten inputs wired to
// a component: a 5,000-row separated PLC list (address, label, description) is read by its
// definition and matched with the project's PLC pins (target 300 ms for both).
#include "BenchConnProject.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "lists/PlcImport.h"
#include "symbols/IOStatus.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int Pages = 500;
constexpr int PinsPerPage = 10;

// The page and pin are used zero-based: page 3, pin 7 gives "I3.7". The drawing's pins and the
// rows of the list file both take their address from here, so the two agree; a change of the
// format has to stay in this one place.
String Address(int APage, int APin)
{
    return QStringLiteral("I%1.%2").arg(APage).arg(APin);
}

class TPlcProject {
public:
    TPlcProject()
    {
        // The zero counts keep generated symbols, wires and texts off the pages, so what is
        // matched comes from the PLC and component placed below.
        TGeneratedProjectShape shape;
        shape.Pages = Pages;
        shape.SymbolsPerPage = 0;
        shape.WiresPerPage = 0;
        shape.TextsPerPage = 0;
        Drawing = MakeGeneratedProject(shape);
        TBenchPlacer placer(*Drawing);
        TGdrLibType* plc = placer.Type("BPLC.SYM", st_Plc, PinsPerPage);
        // Twice the PLC's pins, because input i is wired to component pin 2 * i: input 9 ends on
        // pin 18 of pins 0 to 19.
        TGdrLibType* comp = placer.Type("BCOMP.SYM", st_Normal, 2 * PinsPerPage);
        const Byte input = IOStatusFromString("IP");
        for (int p = 0; p < Pages; ++p) {
            TDocPage* page = Drawing->Pages()->Page(p);
            TGdrSymbol* a = TBenchPlacer::Place(page, plc, {40000, 40000, 0},
                                                QStringLiteral("-A%1").arg(p + 1));
            TGdrSymbol* k = TBenchPlacer::Place(page, comp, {200000, 40000, 0},
                                                QStringLiteral("-K%1").arg(p + 1));
            for (int i = 0; i < PinsPerPage; ++i) {
                TConnection* c = a->Connections()->GetItem(i);
                c->SetIOStatusIndex(input);
                c->PinTexts()->SetPinName(QString::number(i + 1));
                c->PinTexts()->SetPinFunction(Address(p, i));
                // Differs from the "label 0" to "label 9" of the list file, so the pins do not
                // already carry the text of their rows.
                c->PinTexts()->SetPinLabel(QStringLiteral("old"));
                TBenchPlacer::Wire(page, TBenchPlacer::Pin(a, i), TBenchPlacer::Pin(k, 2 * i));
            }
            // Called once per page, after its last wire is placed.
            page->CreateJoins();
        }
        // F closes at the end of each call, so the text is in the file before ReadPlcDefinition or
        // ReadPlcList opens it.
        const auto Write = [this](const char* AName, const QByteArray& AText) {
            QFile F(Dir.filePath(AName));
            F.open(QIODevice::WriteOnly);
            F.write(AText);
        };
        // The three fields stand in the column order of the rows written below, and character 59
        // is the semicolon that separates them there.
        Write("d.plc", "[ID]\r\nProgram=Bench\r\nListType=PLCList\r\n[FIELDS]\r\n"
                       "Field1=Address:206:8:0\r\nField2=Label:207:10:0\r\n"
                       "Field3=Description:208:20:0\r\n[FILEFORMAT]\r\nFormat=0\r\nSepChar=59\r\n");
        // Page index 2, pin 3 gives "I2.3;label 3;input of page 3": the address counts pages from
        // 0, the description from 1.
        QByteArray list;
        for (int p = 0; p < Pages; ++p)
            for (int i = 0; i < PinsPerPage; ++i)
                list += (Address(p, i) +
                         QStringLiteral(";label %1;input of page %2\r\n").arg(i).arg(p + 1))
                            .toLatin1();
        Write("l.txt", list);
        String error;
        ReadPlcDefinition(Dir.filePath("d.plc"), Definition, error);
    }

    // Holds d.plc and l.txt and deletes them when destroyed, so the project has to outlive the
    // runs that read the list.
    QTemporaryDir Dir;
    std::unique_ptr<TDrawing> Drawing;
    TPlcDefinition Definition;
};

TPlcProject& Project()
{
    // Built on the first call, which comes before the timed loop, and reused when the benchmark
    // function is called again.
    static TPlcProject project;
    return project;
}

void BM_PLCListReadAndMatch(benchmark::State& State)
{
    TPlcProject& P = Project();
    size_t changed = 0;
    for (auto _ : State) {
        // Rows and changes start empty in each iteration, so no run builds on the results of the
        // one before.
        TGrid rows;
        String error;
        ReadPlcList(P.Dir.filePath("l.txt"), P.Definition, rows, error);
        TPlcChanges changes;
        BuildPlcChanges(*P.Drawing, P.Definition, rows, {}, changes);
        changed = changes.Rows.size();
    }
    State.counters["changed"] = double(changed);
    // Only reported beside the measured time; nothing here compares the two.
    State.counters["target_ms"] = 300;
}
BENCHMARK(BM_PLCListReadAndMatch)->Unit(benchmark::kMillisecond);

} // namespace

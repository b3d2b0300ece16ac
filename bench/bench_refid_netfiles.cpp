// Net files for PCB layout programs in the shipped "Standard" definition: a board of 5,000
// components (PCB type, position and direction each) and 20,000 nets of four points, written
// whole and read back; and the designation manager filled with 10,000 designations in tree view
// and a rename that reaches half of them.
#include "connectivity/netfiles/NetFiles.h"

#include "BenchSupport.h"
#include "designationdialogs/RefIDInputForm.h"
#include "designationdialogs/RefIDManager.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "uicore/Dialogs.h"

#include <QLineEdit>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

constexpr int Components = 5000;
constexpr int Nets = 20000;

struct TBoard {
    TBoard()
    {
        BenchBesideTheProgram();
        for (int c = 0; c < Components; ++c) {
            TNetFileComp comp;
            comp.Name = QStringLiteral("U%1").arg(c + 1);
            comp.Type = QStringLiteral("Relay %1").arg(c % 40);
            comp.Article = QStringLiteral("ART-%1").arg(c % 300);
            comp.HasMecData = true;
            comp.PcbType = QStringLiteral("DIL%1").arg(8 + 2 * (c % 10));
            comp.X = 2540 * (c % 100);
            comp.Y = 2540 * (c / 100);
            comp.Direction = 900 * (c % 4);
            comp.PosValid = true;
            Content.Comps.push_back(comp);
        }
        for (int n = 0; n < Nets; ++n) {
            TNetFileNet net{QStringLiteral("N%1").arg(n + 1), {}};
            for (int p = 0; p < 4; ++p)
                net.Points.push_back(
                    {QStringLiteral("U%1").arg((n * 7 + p * 1013) % Components + 1),
                     QString::number(p + 1 + n % 12), String()});
            Content.Nets.push_back(std::move(net));
        }
        File = Folder.filePath(QStringLiteral("board.net"));
    }
    TNetFileContent Content;
    QTemporaryDir Folder;
    QString File;
};

TBoard& Board()
{
    return BenchFixture<TBoard>();
}

void BM_WriteNetFile(benchmark::State& State)
{
    TBoard& board = Board();
    String error;
    for (auto _ : State)
        if (!WriteNetListFile(board.Content, board.File, QStringLiteral("Standard"), {}, error))
            State.SkipWithError(qPrintable(error));
}
BENCHMARK(BM_WriteNetFile)->Unit(benchmark::kMillisecond);

void BM_ReadNetFile(benchmark::State& State)
{
    TBoard& board = Board();
    String error;
    if (!WriteNetListFile(board.Content, board.File, QStringLiteral("Standard"), {}, error)) {
        State.SkipWithError(qPrintable(error));
        return;
    }
    std::size_t nets = 0;
    for (auto _ : State) {
        TNetFileContent read;
        if (!ReadNetListFile(QStringLiteral("Standard"), board.File, read, nullptr, error))
            State.SkipWithError(qPrintable(error));
        nets = read.Nets.size();
    }
    State.counters["nets"] = double(nets);
}
BENCHMARK(BM_ReadNetFile)->Unit(benchmark::kMillisecond);

} // namespace

// ---- the designation manager

namespace {

// 10,020 function designations in three levels (20 x 20 x 24), the manager in tree view.
struct TManagerProject {
    TManagerProject()
    {
        BenchBesideTheProgram();
        BenchApplication("bench_refid_netfiles");
        TStringList Fields;
        Drawing = std::make_unique<TDrawing>(&Fields, &Fields, nullptr, nullptr, false, nullptr);
        Drawing->FileName = QStringLiteral("/tmp/Bench.pro");
        Drawing->AddPage(new TDocPage(QStringLiteral("1"), QStringLiteral("A3|ISOA"), pt_Schematic,
                                      1.0, 0, 2500, 0, 0, nullptr));
        TReferenceIDs* Store = Drawing->ReferenceIDs();
        for (int A = 1; A <= 20; ++A) {
            const String Top = QStringLiteral("=A%1").arg(A);
            Store->AddID(asFunction, Top, QStringLiteral("area %1").arg(A));
            for (int B = 1; B <= 20; ++B) {
                const String Mid = Top + QStringLiteral(".B%1").arg(B);
                Store->AddID(asFunction, Mid, QString());
                for (int K = 1; K <= 24; ++K)
                    Store->AddID(asFunction, Mid + QStringLiteral(".K%1").arg(K), QString());
            }
        }
        Defs()->SetBool(kk_RefIDsTreeView, true);
    }
    std::unique_ptr<TDrawing> Drawing;
};

TManagerProject& ManagerProject()
{
    return BenchFixture<TManagerProject>();
}

// Opening: the form, the usage scan and every view filled.
void BM_ManagerFillTree10000(benchmark::State& State)
{
    TManagerProject& P = ManagerProject();
    int Nodes = 0;
    for (auto _ : State) {
        TRefIdDialog Form(nullptr, P.Drawing.get(), nullptr, true);
        Nodes = Form.Controls(asFunction).TreeView->topLevelItem(0)->childCount();
    }
    State.counters["top"] = double(Nodes);
}
BENCHMARK(BM_ManagerFillTree10000)->Unit(benchmark::kMillisecond);

// Renaming a top-level designation in tree view: the 5,510 designations that begin with its text
// ("=A1.B1.K1" ..., and "=A10" ... "=A19" with theirs) follow it, silently.
void BM_ManagerRename(benchmark::State& State)
{
    TManagerProject& P = ManagerProject();
    TRefIdDialog Form(nullptr, P.Drawing.get(), nullptr, true);
    // Each run renames back and forth, so every call starts where the last one ended.
    TReferenceID* Top = P.Drawing->ReferenceIDs()->List(asFunction)->GetReferenceIDs(0);
    SetDialogAnswerer([Top](TDialogRequest& R) {
        if (auto* Input = qobject_cast<TFormInputRefID*>(R.Form)) {
            Input->LabeledEditDesignation->setText(
                Top->ID() == QStringLiteral("=A1") ? QStringLiteral("=Z1") : QStringLiteral("=A1"));
            R.Result = 1;
        }
    });
    Form.SetActiveView(asFunction);
    for (auto _ : State) {
        Form.SelectRefID(asFunction, Top);
        Form.EditItem();
    }
    SetDialogAnswerer(nullptr);
    int Followers = -1;
    const TReferenceIDList* L = P.Drawing->ReferenceIDs()->List(asFunction);
    for (int I = 0; I < L->Count(); ++I)
        Followers += L->GetReferenceIDs(I)->ID().startsWith(Top->ID()) ? 1 : 0;
    State.counters["followers"] = double(Followers);
}
BENCHMARK(BM_ManagerRename)->Unit(benchmark::kMillisecond);

} // namespace

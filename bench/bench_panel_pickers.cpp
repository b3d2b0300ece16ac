// The panel designer's pickers over the shipped kit with its module table grown to 20,000 rows:
// a function change with its whole cascade (target 50 ms), one search of the record selection
// (target 30 ms) and the start-up of every picker (target 300 ms).

#include "BenchPanelKit.h"
#include "BenchSupport.h"

#include "plugins/panel/gui/FormTessaro.h"
#include "plugins/panel/gui/ModulePickers.h"
#include "plugins/panel/gui/PanelDialogs.h"
#include "plugins/panel/gui/RecordSelection.h"

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace panel;

String Text(int id)
{
    return id == 62 ? QStringLiteral("* All *") : QStringLiteral("<%1>").arg(id);
}

struct TPickersBench {
    QTemporaryDir Dir;
    TBenchPanelHost Host;
    std::unique_ptr<TFormTessaro> Form;

    TPickersBench()
    {
        BenchApplication("bench_panel_pickers");
        const QString program = BenchProgramDir() + u'/';
        const QString work = Dir.path() + u'/';
        // The kit's database grows to 20,000 modules of four makers, two functions, the phase
        // codes and seven currents; the settings point at the copy.
        CopyPanelKit(program, work, [](QSqlQuery& q) {
            q.prepare(QStringLiteral(
                "INSERT INTO Modules (TSR_EAN, TSR_MANUFACTOR, TSR_COMPFUNCTION, TSR_AMPS, "
                "TSR_DESCRIPTION, TSR_TYPE, TSR_PANELTYPE, TSR_MODULES, TSR_PHASES, "
                "TSR_CALCCODE, TSR_WEIGHT, TSR_COMPTYPE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "'C1', '0.1', 'MCB')"));
            const QStringList makers = {"Arkwell", "Brannholt", "Corvane", "Delmarin"};
            const QStringList phases = {"1", "1+N", "3", "3+N"};
            const QStringList amps = {"6", "10", "13", "16", "20", "25", "32"};
            for (int i = 0; i < 20000; ++i) {
                const QString type = QStringLiteral("X%1").arg(i);
                for (const QString& v : {QString::number(6000000 + i), makers[i % 4],
                                         i % 2 ? QStringLiteral("MCB") : QStringLiteral("RCD"),
                                         amps[i % 7], QStringLiteral("Device %1").arg(i), type,
                                         type, QString::number(1 + i % 4), phases[(i / 4) % 4]})
                    q.addBindValue(v);
                q.exec();
            }
        });
        Host.System = program;
        Host.Work = work;
        TPanelDialogs::SetMessage([](const String&, const String& m) {
            qFatal("bench_panel_pickers: %s", qPrintable(m));
        });
        TModulePickers::Install();
        TFormTessaroArgs args;
        args.Host = &Host;
        args.Text = Text;
        args.LanguageStr = QStringLiteral("UK_");
        Form = std::make_unique<TFormTessaro>(args);
        if (Form->QuitModule())
            qFatal("bench_panel_pickers: the kit did not start");
        Form->show();
    }
    QComboBox* Combo(const char* name) { return Form->findChild<QComboBox*>(name); }
};

void BM_FunctionChangeWithCascade(benchmark::State& state)
{
    auto& f = BenchFixture<TPickersBench>();
    QComboBox* functions = f.Combo("ComboBoxR1CompF");
    TModulePickers& pickers = TModulePickers::Of(*f.Form);
    // The lists show the group texts: the functions are found by their database values.
    const int mcb = static_cast<int>(f.Form->HelpStrListComp().indexOf("MCB"));
    const int rcd = static_cast<int>(f.Form->HelpStrListComp().indexOf("RCD"));
    int i = 0;
    for (auto _ : state) {
        functions->setCurrentIndex(++i % 2 ? mcb : rcd);
        pickers.ComboBoxR1CompFChange(functions);
        if (f.Form->GlobalAccess()->R1EAN.isEmpty())
            state.SkipWithError("no article taken");
    }
}
BENCHMARK(BM_FunctionChangeWithCascade)->Unit(benchmark::kMillisecond);

// A search as a typed filter runs it, and the empty filter listing every module.
void BM_RecordSelectionSearch(benchmark::State& state)
{
    auto& f = BenchFixture<TPickersBench>();
    TFormSelectingFromDB dialog(f.Form.get(), *f.Form->DM(), *f.Form->Options(),
                                TComponentMode::cm_Module, Text, String());
    auto* filter = dialog.findChild<QLineEdit*>("EditSQL");
    filter->setText(state.range(0) ? QStringLiteral("X19") : QString());
    for (auto _ : state) {
        dialog.Search();
        if (dialog.ShownRows() == 0)
            state.SkipWithError("nothing found");
    }
    state.counters["rows"] = dialog.ShownRows();
}

// The statement alone, for comparison with the search that fills the grid.
void BM_RecordSelectionStatement(benchmark::State& state)
{
    auto& f = BenchFixture<TPickersBench>();
    TPickerQueries queries(*f.Form->DM(), *f.Form->Options(), String());
    const TStatement s = queries.RecordSelection(
        TComponentMode::cm_Module, f.Form->Options()->Field(TFieldRole::Type), String());
    for (auto _ : state)
        if (!f.Form->DM()->OpenQuery(s))
            state.SkipWithError("the statement failed");
}
BENCHMARK(BM_RecordSelectionStatement)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordSelectionSearch)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_InitPickers(benchmark::State& state)
{
    auto& f = BenchFixture<TPickersBench>();
    TModulePickers& pickers = TModulePickers::Of(*f.Form);
    // The articles of the last time, as every start after the first has them.
    TConfigOption& o = *f.Form->Options();
    o.LastUsedR1 = QStringLiteral("6000001");
    o.LastUsedR2 = QStringLiteral("6000002");
    o.LastUsedR3 = QStringLiteral("6019999");
    o.LastUsedExtra = QStringLiteral("4011025");
    o.LastUsedPanel = QStringLiteral("4011028");
    for (auto _ : state) {
        pickers.InitPickers(f.Form->GroupsInUse());
        if (f.Form->GlobalAccess()->R3EAN != o.LastUsedR3)
            state.SkipWithError("the last used article was not taken");
    }
}
BENCHMARK(BM_InitPickers)->Unit(benchmark::kMillisecond);

} // namespace

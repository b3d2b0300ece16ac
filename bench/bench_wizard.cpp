// The component wizard: 100,000 symbol fields of mixed notation taken apart into records and
// built back (target 200 ms), and the symbol page filled with 50 symbols and their previews from
// the library of the sources (target 100 ms; the library types are cached by the form after the
// first fill, as in a session of the wizard).

#include "BenchSupport.h"

#include "files/cadfile/RegisterCadFile.h"
#include "library/gui/PreviewItems.h"
#include "project/document/Drawing.h"
#include "wizard/CompSymbolSyntax.h"
#include "wizard/FormWizardComp.h"
#include "wizard/WizardComponent.h"

#include <QApplication>
#include <QListWidget>

#include <benchmark/benchmark.h>

namespace {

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
    std::vector<String> fields;
    for (int i = 0; i < 100000; ++i)
        fields.push_back(QString::fromUtf8(Fields[i % std::size(Fields)]));
    std::size_t built = 0;
    for (auto _ : AState) {
        built = 0;
        for (const String& field : fields) {
            TMyComponent c;
            c.SymbData = SymbolRecordsFromField(field, QString(), false, {});
            for (TArrayOfCompData& r : c.SymbData)
                r.SymbolBirthType = r.SymbolType;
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
        BenchApplication("bench_wizard");
        BenchBesideTheProgram();
        TStringList none;
        Drawing = std::make_unique<TDrawing>(&none, &none, nullptr, nullptr, false, nullptr);
        SetPreviewLoadContextProc([this] {
            TPreviewLoadContext context;
            context.Drawing = Drawing.get();
            return context;
        });
        Form = std::make_unique<TFormWizardComp>(nullptr, Drawing.get());
        const char* const names[] = {"IEC_COIL", "IEC_CO", "IEC_F_NC", "IEC_LAMP", "IEC_FUSE"};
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
        Form.reset();
        SetPreviewLoadContextProc(nullptr);
        Drawing.reset();
        FreeProgramCadFile();
    }
};

void BM_FillSymbolPage(benchmark::State& AState)
{
    TWizardPage& P = BenchFixture<TWizardPage>();
    int items = 0;
    for (auto _ : AState) {
        P.Form->ShowComponentSymbols();
        items = P.Form->findChild<QListWidget*>(QStringLiteral("ListViewSymbols"))->count();
        benchmark::DoNotOptimize(items);
    }
    AState.counters["symbols"] = items;
}
BENCHMARK(BM_FillSymbolPage)->Unit(benchmark::kMillisecond);

} // namespace

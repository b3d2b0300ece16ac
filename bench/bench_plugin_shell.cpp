// The plug-in shell in the main window: the modeless probe loaded, run and shown (and freed)
// over a project; 100,000 program messages to its window's token; 1,000 window-position reads
// and writes in a settings file; 1,000 of the program's form bounds stored and read back, each
// call on its own and all in one write batch.

#include "BenchMainForm.h"
#include "BenchSupport.h"

#include "automation/AutomationServices.h"
#include "automation/PluginModule.h"
#include "commandcontrol/CmdCtrl.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/ProgramState.h"
#include "foundation/gui/FormPositions.h"
#include "libraries/automation/abi/KvnOleSvSafe.h"
#include "mainwindow/MainForm.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"
#include "plugins/base/shell/FormPosition.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>
#include <optional>

namespace {

QString ProbeLibrary()
{
    return BenchProgramDir() + QStringLiteral("../tests/plugins/shell_probe_modeless.so");
}

struct TShellHost {
    QTemporaryDir Home;
    std::unique_ptr<TMainForm> Form;
    kvn::safe::IApp App;
    TShellHost()
    {
        Form = MakeBenchMainForm("bench_plugin_shell", Home);
        Form->show();
        QCoreApplication::processEvents();
        TStringList List;
        List.Add(QStringLiteral("shell_probe_modeless=") + ProbeLibrary());
        Defs()->WritePluginsSection(&List);
        App = kvn::safe::IApp(kvn::AutomationApplication().Query<kvn::IApp>());
        App.CreateProject(QStringLiteral("Bench"), Home.filePath(QStringLiteral("bench.pro")));
    }
    ~TShellHost()
    {
        App = {};
        kvn::ReleaseAutomationApplication();
        Form.reset();
        FreeCmdCtrl();
    }
    std::shared_ptr<void> Open()
    {
        return kvn::ExecutePluginModule(ProbeLibrary(), QString(), kvn::AutomationApplication());
    }
};

QWidget* ProbeWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"ProbeForm")
            return w;
    return nullptr;
}

void BM_LoadExecuteAndShow(benchmark::State& state)
{
    TShellHost& host = BenchFixture<TShellHost>();
    for (auto _ : state) {
        std::shared_ptr<void> module = host.Open();
        if (!module || !ProbeWindow()) {
            state.SkipWithError("the probe opened no window");
            return;
        }
        QCoreApplication::processEvents();
        state.PauseTiming();
        module.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["target_ms"] = 50;
}
BENCHMARK(BM_LoadExecuteAndShow)->Unit(benchmark::kMillisecond);

void BM_100000HostMessages(benchmark::State& state)
{
    TShellHost& host = BenchFixture<TShellHost>();
    std::shared_ptr<void> module = host.Open();
    QPointer<QWidget> window = ProbeWindow();
    if (!module || !window) {
        state.SkipWithError("the probe opened no window");
        return;
    }
    host.App.SendOnSelection(window->property("token").toInt(), 1025);
    for (auto _ : state) {
        for (int i = 0; i < 100000; ++i)
            CmdCtrl()->SendExtSelectCmd(1, i);
        QCoreApplication::sendPostedEvents();
    }
    // The probe shows a burst once, after it.
    QCoreApplication::sendPostedEvents();
    if (window->property("messages").toInt() < 100000)
        state.SkipWithError("messages lost");
    state.counters["target_ms"] = 50;
}
BENCHMARK(BM_100000HostMessages)->Unit(benchmark::kMillisecond);

void BM_1000PositionReadsAndWrites(benchmark::State& state)
{
    BenchApplication("bench_plugin_shell");
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Bench.ini"));
    QWidget form;
    form.setObjectName(QStringLiteral("BenchForm"));
    form.resize(400, 300);
    const TMonitorRects monitors = {{0, 0, 1920, 1080}};
    for (auto _ : state) {
        // One batch, so the file is written once, at its end.
        TIniWriteBatch batch;
        for (int i = 0; i < 1000; ++i) {
            TFormPosition pos;
            ReadFormPosition(&form, pos, ini, TFormPositionBuild::Fixed, {}, monitors);
            form.move(100 + i % 500, 100 + i % 300);
            WriteFormPosition(&form, pos, ini);
        }
    }
    state.counters["target_ms"] = 100;
}
BENCHMARK(BM_1000PositionReadsAndWrites)->Unit(benchmark::kMillisecond);

// The reads alone (each a window kind read for the first time): each write above replaces the
// file by a rename, whose cost is the file system's (TMPDIR=/dev/shm shows the code's own).
void BM_1000PositionReads(benchmark::State& state)
{
    BenchApplication("bench_plugin_shell");
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Bench.ini"));
    QWidget form;
    form.setObjectName(QStringLiteral("BenchForm"));
    form.resize(400, 300);
    form.move(300, 200);
    TFormPosition stored;
    WriteFormPosition(&form, stored, ini);
    const TMonitorRects monitors = {{0, 0, 1920, 1080}};
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            TFormPosition pos;
            ReadFormPosition(&form, pos, ini, TFormPositionBuild::Fixed, {}, monitors);
        }
    }
}
BENCHMARK(BM_1000PositionReads)->Unit(benchmark::kMillisecond);

// The program's form positions ("KvnForms.ini" of the settings folder): the bounds of 50 kinds of
// window stored and read back 1,000 times, each call on its own (argument 0) and in one batch (1).
void BM_1000FormBoundsStoredAndRead(benchmark::State& state)
{
    BenchApplication("bench_plugin_shell");
    QTemporaryDir home;
    const String oldHome = HomeFolder();
    SetHomeFolder(home.path() + u'/');
    QWidget form;
    form.resize(400, 300);
    for (auto _ : state) {
        std::optional<TIniWriteBatch> batch;
        if (state.range(0) != 0)
            batch.emplace();
        for (int i = 0; i < 1000; ++i) {
            form.setObjectName(QStringLiteral("Form%1").arg(i % 50));
            form.move(100 + i % 500, 100 + i % 300);
            TFormBounds stored;
            SaveFormBounds(&form, stored);
            TFormBounds read;
            LoadFormBounds(&form, read);
        }
    }
    SetHomeFolder(oldHome);
    state.counters["target_ms"] = 100;
}
BENCHMARK(BM_1000FormBoundsStoredAndRead)
    ->ArgName("batch")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

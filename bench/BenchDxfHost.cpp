#include "BenchDxfHost.h"

#include "BenchSupport.h"

#include "automation/AutomationServices.h"
#include "automation/oldapp/OldAppState.h"
#include "commandcontrol/CmdCtrl.h"
#include "foundation/ProgramState.h"
#include "mainwindow/MainForm.h"

#include "libraries/automation/abi/AllSafe.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

kvn::KvnPtr<kvn::IKvnDrawing> BenchDxfHostDrawing()
{
    struct THost {
        QTemporaryDir Home;
        std::unique_ptr<TMainForm> Form;
        kvn::KvnPtr<kvn::IKvnApplication> Application;
        kvn::KvnPtr<kvn::IKvnDrawing> Drawing;
    };
    static THost* Host = nullptr;
    if (!Host) {
        Host = new THost;
        BenchApplication("bench_dxfimport_core");
        LoadBenchFont();
        SetProgramFolder(BenchProgramDir());
        SetHomeFolder(Host->Home.path() + u'/');
        CreateCmdCtrl();
        Host->Form = std::make_unique<TMainForm>();
        Host->Form->FormCreate();
        Host->Form->show();
        QCoreApplication::processEvents();
        Host->Application = kvn::AutomationApplication();
        const auto Doc =
            kvn::safe::IKvnDocuments(kvn::safe::IKvnApplication(Host->Application).Get_Documents())
                .Add(String(), Host->Home.filePath(QStringLiteral("bench.kvn")));
        Host->Drawing = kvn::safe::IKvnDocument(Doc).Get_Drawing();
        AtBenchEnd([] {
            Host->Drawing = {};
            Host->Application = {};
            kvn::ReleaseAutomationApplication();
            kvn::oldapp::FreeOldAppState();
            Host->Form.reset();
            FreeCmdCtrl();
            delete Host;
            Host = nullptr;
        });
    }
    return Host->Drawing;
}

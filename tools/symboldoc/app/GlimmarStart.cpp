/*
 * Takes the program from process start to its exit code. GlimmarProgramMain sets up the
 * application object, crash handling and texts, connects, and hands over to RunGlimmarCommandLine,
 * which lays the switches over the stored settings and then opens the window or runs a batch. Both
 * ways reach RunDocumentation, the window through the Run hook it is given. The connection is one
 * global facade that a documentation run releases and makes anew, so code that may act after a run
 * asks for it afresh instead of keeping a reference.
 */
#include "tools/symboldoc/app/GlimmarStart.h"

#include "tools/symboldoc/app/GlimmarRun.h"
#include "tools/symboldoc/app/LibDocForm.h"
#include "tools/symboldoc/core/GlimmarStartup.h"
#include "tools/toolclient/ClientReceiver.h"
#include "tools/toolclient/HostConnection.h"
#include "tools/toolclient/Kvn.h"
#include "tools/toolclient/ListWindows.h"
#include "tools/toolkit/ToolCrashReporter.h"

#include "foundation/gui/CrashReporter.h"
#include "libraries/automation/abi/KvnSafe.h"
#include "platform/rtl/Exceptions.h"
#include "plugins/base/KvnApplicationEx.h"
#include "plugins/base/KvnDefs.h"
#include "plugins/base/PlanGlobals.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QPointer>
#include <QTimer>

namespace symboldoc {

namespace {

String Tool(int ANumber)
{
    return GetToolString(Word(ANumber));
}

// Read anew for each box: the display name is "Glimmar" until ShowMainForm replaces it with text
// 9037.
String Caption()
{
    return QGuiApplication::applicationDisplayName();
}

void Box(const String& AText, TToolDialogType AType)
{
    ToolMessageBox(AText, Caption(), AType, 0, QMessageBox::Ok);
}

// An Exception gives its own text directly; other exceptions have just what(), which is read as
// UTF-8.
String MessageOf(const std::exception& AError)
{
    if (const auto* E = dynamic_cast<const Exception*>(&AError))
        return E->Message();
    return String::fromUtf8(AError.what());
}

String WithLeading(const String& ALeading, const String& AText)
{
    return ALeading.isEmpty() ? AText : ALeading + u'\n' + AText;
}

String UsageText()
{
    return Tool(9000) + QStringLiteral("\n\n") + Tool(9001) + u'\n' + Tool(9002) + u'\n' +
           Tool(9003);
}

// The running program, or the one of the server folder started and waited for; then the
// window thread's facade with its version check.
void Connect()
{
    const QStringList Arguments = ToolArguments();
    const kvn::bus::TKvnBusObject Found =
        kvn::client::StartHostIfNeeded(Arguments, GetProgramDir());
    if (Found.IsNil())
        CreateGlobalKvn(QStringLiteral("6.00"));
    else
        SetGlobalKvn(new TKvn(Found, QStringLiteral("6.00")));
}

// Makes the facade on demand. The reference is good until the global facade is replaced, which a
// documentation run does, so do not hold it across one.
TKvn& Kvn()
{
    if (!GlobalKvn())
        CreateGlobalKvn(QStringLiteral("6.00"));
    return *GlobalKvn();
}

int ResultOfRun(const QStringList& AFiles, const TConfigGlimmar& AConfig)
{
    return int(RunDocumentation(AFiles, AConfig));
}

// The window: shown modally with the program's user interface locked for it, ended by the
// program's quit.
void ShowMainForm(TUIC_Glimmar& AUIC, TConfigGlimmar& AConfig, const String& AAppIni)
{
    TLibDocHooks Hooks;
    Hooks.Run = ResultOfRun;
    Hooks.PickFolder = [](const String& ATitle, const String& AStart) {
        return QFileDialog::getExistingDirectory(nullptr, ATitle, AStart);
    };
    // The hook needs the window as parent of the symbol dialog, yet the window is built from the
    // hooks. So the hook captures this pointer by reference and it is filled once the form exists.
    // Being declared before the form, it also outlives it.
    TLibDocForm* Shown = nullptr;
    Hooks.PickSymbol = [&Shown](const String& AFolder) {
        return Kvn().SelectPageheaderDlg(Shown, AFolder, true);
    };
    TLibDocForm Form(AUIC, AConfig, AAppIni, Hooks);
    Shown = &Form;
    QGuiApplication::setApplicationDisplayName(Tool(9037));
    TKvn& K = Kvn();
    // Stays 0 when the registration below fails. The window then opens all the same, and lock and
    // unlock both pass 0.
    std::uint32_t Token = 0;
    try {
        Token = (new TClientReceiver(&Form, QStringLiteral("TLibDocForm"), Tool(4011)))->Token();
    } catch (const std::exception& E) {
        LogMessage(QStringLiteral("The window is not known to the program: ") + MessageOf(E));
    }
    // Declared after Form and therefore destroyed before it, so OnQuit cannot reach a form that is
    // gone. Without a bus proxy it stays empty.
    std::unique_ptr<TKvnApplicationEx> Quit;
    if (const kvn::bus::IKvnApplicationProxy* App = K.ApplicationBus()) {
        Quit = std::make_unique<TKvnApplicationEx>(*App);
        QObject::connect(Quit.get(), &TKvnApplicationEx::OnQuit, &Form, [&Form] {
            Form.reject();
            QCoreApplication::quit();
        });
    }
    K.LockUserInterface(int32_t(Token), true);
    // Captures the token but not K: a run started from the window replaces the global facade, so K
    // may no longer exist when the window ends.
    QObject::connect(&Form, &QDialog::finished, &Form, [Token] {
        try {
            if (TKvn* Now = GlobalKvn())
                Now->LockUserInterface(int32_t(Token), false);
        } catch (const std::exception& E) {
            // The program went first: its lock went with the connection.
            LogMessage(QStringLiteral("The program's user interface was not handed back: ") +
                       MessageOf(E));
        }
    });
    // Queued, so that FormShow, which calls the program and may open an error box, runs inside
    // Loop with the window already shown.
    QTimer::singleShot(0, &Form, [&Form] { Form.FormShow(); });
    // Not exec(): the window hides itself while a documentation runs, which would end exec's
    // loop; this one ends only when the window is done.
    QEventLoop Loop;
    QObject::connect(&Form, &QDialog::finished, &Loop, &QEventLoop::quit);
    Form.setModal(true);
    Form.show();
    Loop.exec();
}

void ShowConfigWindow(const TConfigGlimmar& AConfig, bool ABatch)
{
    const std::unique_ptr<TListWindowX> Window =
        CreatePlainListWindow(QStringLiteral("Glimmar Configuration Window"), 500, 200);
    for (const String& Line : ConfigWindowLines(AConfig, ABatch))
        Window->AddLine(Line);
    // The window stays unshown when both the switch and the process say batch; with either one
    // alone it is shown and waited for.
    if (!ABatch || !PlanGlobals().BatchMode())
        Window->exec();
}

} // namespace

void ReportError(const String& ALeading, const std::exception& AError)
{
    // The first match ends the call, so a tool failure stays a warning and does not reach the
    // error texts below.
    if (dynamic_cast<const ETools*>(&AError)) {
        Box(WithLeading(ALeading, MessageOf(AError)), TToolDialogType::Warning);
        return;
    }
    if (const auto* Ole = dynamic_cast<const kvn::EOleException*>(&AError)) {
        // For this description text 1004 stands alone, without ALeading and without the code.
        if (Ole->Description() == QStringLiteral("Catastrophic failure")) {
            Box(Tool(1004), TToolDialogType::Error);
            return;
        }
        // The code is printed as a signed decimal number: 0x80004005 appears as -2147467259.
        Box(WithLeading(ALeading, Tool(1004) + QStringLiteral(":\n") + Ole->Description() +
                                      String::number(qint32(Ole->Code()))),
            TToolDialogType::Error);
        return;
    }
    Box(WithLeading(ALeading, Tool(1005) + QStringLiteral(": \n") + MessageOf(AError)),
        TToolDialogType::Error);
}

int RunGlimmarCommandLine()
{
    const TGlimmarSwitches Switches = ParseGlimmarSwitches(ToolArguments());
    const String Home = GetHomeDir();
    const String AppIni = ApplicationIniPath(Home, Switches.IniFile);
    if (Switches.Help) {
        Box(UsageText(), TToolDialogType::Information);
        return 0;
    }
    try {
        TKvn& K = Kvn();
        const String SymbolDir = K.GetProgramEnv(QStringLiteral("SymbolDir"));
        const String Proposed =
            ProposedSymbolLibrary(SymbolDir, K.GetProgramEnv(QStringLiteral("SysDir")));
        TConfigGlimmar Config;
        TUIC_Glimmar UIC(Config, Home);
        UIC.SetProgramSymbolDir(Proposed);
        UIC.ConvertInifileToUnicode();
        UIC.LoadConfig(nullptr, nullptr);
        // Must follow LoadConfig, which replaces Config as a whole; switches applied earlier would
        // be lost.
        ApplySwitches(Config, Switches, Proposed);
        if (Switches.ShowConfig)
            ShowConfigWindow(Config, Switches.Batch);
        // The window reports its failures itself, so closing it gives 0 whatever its runs
        // returned.
        if (!Switches.Batch) {
            ShowMainForm(UIC, Config, AppIni);
            return 0;
        }
        std::optional<QStringList> Files;
        if (Config.SymbolsInProject) {
            Files =
                CollectProjectSymbolFiles(K, Config.ProjectSymbolMask, Config.UseProjectSymbolMask,
                                          Config.ProjectOnlyDIApages, true, true);
        } else {
            TLibrarySearch Search;
            Search.LastModifiedOnly = Config.CriteriaLastModified;
            Search.Date = Config.CriteriaLastModifiedDate.date();
            Search.SubFolders = Config.SymbolLibrarySubDirs;
            Files = CollectLibrarySymbolFiles(Config.SymbolLibrary, Search, SymbolDir, KvnDefs());
        }
        // An absent list is run as an empty one. The temporary list lives until the call returns,
        // which the worker needs because it keeps a reference to it.
        const TGlimmarResult Result = RunDocumentation(Files.value_or(QStringList()), Config);
        if (Result == rcError)
            Box(Tool(5007), TToolDialogType::Error);
        // A result other than rcOk and rcError gives 1 without a box.
        return Result == rcOk ? 0 : 1;
    } catch (const std::exception& E) {
        ReportError(String(), E);
        return 1;
    }
}

int GlimmarProgramMain(int argc, char** argv)
{
    // The box is the fallback for a crash text that ReportToolCrash did not take.
    TCrashCatchingApplication App(argc, argv, [](const String& AText) {
        LogMessage(AText);
        if (!ReportToolCrash(AText))
            ToolErrorBox(AText);
    });
    QCoreApplication::setApplicationName(QStringLiteral("glimmar"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Glimmar"));
    InstallToolCrashReporter();
    if (PlanGlobals().BatchMode())
        StartLog();
    int Code = 1;
    try {
        // The texts are loaded before connecting, because the failure box below already needs text
        // 5019.
        ToolStrings().InitLanguage(GetHomeDir());
        Connect();
        Code = RunGlimmarCommandLine();
    } catch (const std::exception& E) {
        Box(Tool(5019) + QStringLiteral(":\n") + MessageOf(E), TToolDialogType::Error);
        Code = 1;
    }
    // Clears the facade while App still exists; App is destroyed when this function returns.
    SetGlobalKvn(nullptr);
    return Code;
}

} // namespace symboldoc

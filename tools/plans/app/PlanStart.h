#pragma once
// The plan program's spine from process start to end: its switches, the languages, the binding
// to the running program, the check of the open project, the main window of the plan kind (kept
// off the task bar, the program's user interface locked for it) and the hand-back at the end.

#include "platform/rtl/Types.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QWidget;
class TKvn;

// What a plan kind's main window offers the start-up besides being a window.
class IPlanMainWindow {
public:
    virtual ~IPlanMainWindow() = default;
    // The plan kind's settings window, only shown when AReadOnly.
    virtual void ShowConfigDlg(bool AReadOnly) = 0;
};

enum class TPlanKind {
    Terminal,
    Cable,
    Connection
};
// Makes the main window of a plan kind: a top-level widget that is an IPlanMainWindow.
using TPlanMainWindowFactory = std::function<QWidget*()>;
void SetPlanMainWindowFactory(TPlanKind AKind, TPlanMainWindowFactory AFactory);

// What sets one plan program apart at start-up. The default is ostrell's: terminal plans, or
// cable plans with "/CABLE".
struct TPlanProgramProfile {
    String Name;
    // The tool text of the window titles.
    std::function<String()> Title;
    // The lowest program version the run binds to.
    String MinVersion;
    // The first line of the version box.
    String VersionTitle;
    // The settings files a crash report attaches.
    std::function<QStringList()> SettingsFiles;
    // The active project has nothing to plan from: warning 51087 and a normal end.
    std::function<bool()> ProjectUnfit;
    // With "/TEST" an unfit project asks whether to close it and shows the settings.
    bool TestOpensUnfitProject = true;
    // The program's placeholder project is closed when unchanged.
    bool ClosePlaceholder = true;
    // Once bound and checked: what the run takes over from the program.
    std::function<void(TKvn&)> AfterBinding;
    std::function<TPlanKind()> Kind;
};
TPlanProgramProfile OstrellProfile();
// Called by a program before PlanProgramMain.
void SetPlanProgramProfile(TPlanProgramProfile AProfile);
const TPlanProgramProfile& PlanProgramProfile();

// "/CABLE" or "/CABLEPLAN" among the tool's arguments.
bool IsCablePlanRun();
// "/CHECK" (or "-CHECK", any case) among the arguments: the program ends at once.
bool IsPlanCheckRun(const QStringList& AArguments);

// StartPlanProgram's answer when the event loop is to run.
inline constexpr int PlanRunEventLoop = -1;
// Runs the start-up; PlanRunEventLoop, else the exit code (0 a normal end, 1 a failure).
int StartPlanProgram();
// Unlocks the program's user interface for the main window and lets it redraw.
void EndPlanProgram();

// Whether none of the page functions is a diagram page's: only 1, 11, 12, 14, or none at all.
bool OnlyNonDiagramPageFunctions(const std::vector<int>& AFunctions);
// The same for the active project of the running program.
bool ProjectHasNoDiagramPages();

// The text of the version box and the box.
String PlanVersionText();
void ShowPlanVersionInfo();

// The settings files a crash report names: the program's (ostrell: the cable plan's, then the
// terminal plan's).
QStringList PlanSettingsFiles();
void AddSettingsFilesToCrashReport(QStringList& AFiles);
// The reporter's dialog texts from main texts 2688 to 2732.
void SetCrashReportTexts();

// The main window of the run and the token it registered with; null and 0 before.
QWidget* PlanMainWindow();
std::uint32_t PlanWindowToken();

// The end of the running program. Its message 3024 to a window of the run is noted here (once
// logged); then the run ends with it and no call is made to it on the way out.
void NoteProgramEnded();
bool ProgramEnded();
// Whether the program is gone: its end was noted, the peer connection is closed, or its name on
// the bus has no owner any more.
bool ProgramLost();
// The program vanished without its end message: said in the batch log or a box, and the run
// ends with 1 (what it was doing was not done). Nothing more after a noted end.
void EndWithLostProgram();
// ACall to the program, skipped once its end was noted; when it fails because the program is
// gone the run ends as EndWithLostProgram says (false), any other failure is raised.
bool CallProgram(const std::function<void()>& ACall);

// The program: "/CHECK", the application, start-up, event loop and end.
int PlanProgramMain(int argc, char** argv);

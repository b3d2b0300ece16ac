/*
 * Generates plans, one configuration after another, each normally on a worker thread with its own
 * connection. DrawAllDiagrams makes a diagram through the registered maker and runs it;
 * GeneratePlan draws into a new project, then replaces the old plan in the source project, adds
 * the pages to it, or leaves the new project open. Program calls go out in batches, and some are
 * not awaited: their failures surface in CheckUnawaited or CollectAddedPages, which run before the
 * source is changed. Page calls without a project argument act on the program's current project,
 * so the order of SetOleProject calls matters. TPageJournal records changes of the source for a
 * roll-back.
 */
#include "PlanDriver.h"

#include "PlanDebug.h"
#include "PlanRefDes.h"
#include "PlanRoutines.h"
#include "PlanSymbols.h"

#include "tools/toolclient/Kvn.h"

#include "libraries/automation/abi/AllSafe.h"
#include "libraries/automation/abi/OleDrawingProxy.h"
#include "libraries/automation/abi/OleFigureProxy.h"
#include "libraries/automation/abi/OleLibTypeProxy.h"
#include "libraries/automation/abi/OlePageProxy.h"
#include "libraries/automation/abi/OleProjectProxy.h"
#include "libraries/automation/abi/OleSymbolProxy.h"
#include "tools/toolkit/PlanHelpers.h"
#include "tools/toolkit/ToolCrashReporter.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "plugins/base/PlanGlobals.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include <QApplication>
#include <QMutex>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <string_view>

namespace plan {

namespace {

const char* const OldPageMarkHead = "\u00a4%\u00a4%&\u00a4%&delete Index";
const char* const OldPageMarkTail = "\u00a4%\u00a4%&\u00a4%";
const char* const NewPageMark = "\u00a4%\u00a4%\u00a4%\u00a4%newpage\u00a4%\u00a4%\u00a4%\u00a4%";

// In process: the pages of that project (0: the active one).
kvn::KvnPtr<kvn::IKvnPages> PagesInProcess(TKvn& AKvn, int AProjectHandle)
{
    const kvn::KvnPtr<kvn::IKvnDocument> Document = AProjectHandle != 0
                                                        ? AKvn.GetProjectFromHandle(AProjectHandle)
                                                        : AKvn.GetActiveOleProject();
    return kvn::safe::IKvnDrawing(kvn::safe::IKvnDocument(Document.Get()).Get_Drawing())
        .Get_Pages();
}

// The page index between head and tail makes the mark of each old page different, so no two old
// pages share a number while they wait for removal.
String OldPageMark(int APage)
{
    return QString::fromUtf8(OldPageMarkHead) + QString::number(APage) +
           QString::fromUtf8(OldPageMarkTail);
}

// A call of a run that answers false failed.
bool AnswersChecked(const TPlanCallSpec& ACall)
{
    const std::string_view M = ACall.Member;
    // A header call counts only with a file name as its second argument: {3, ""} may answer false
    // without ending the plan, {3, "head"} may not.
    return M == "CopyPage" || M == "CopyEmptyPage" || M == "SetPageNumber" ||
           M == "SetReferenceID" || (M == "PlaceHeader" && !ACall.In.value(1).toString().isEmpty());
}

bool AnsweredTrue(const QVariantList& AOut)
{
    // The call's own answer is the last entry of its output; an empty output counts as false.
    return !AOut.isEmpty() && AOut.back().toBool();
}

// A refusal is the program's answer, not a fault of the tool: the plan ends with its message.
ETools CallFailed(const TPlanCallSpec& ACall)
{
    return ETools(Format(GetToolString(65102), {QString::fromLatin1(ACall.Member)}));
}

void CheckAnswers(const std::vector<QVariantList>& AOut, const std::vector<TPlanCallSpec>& ACalls)
{
    // Answers and calls are matched by index, so ACalls must be the list that was run, in the same
    // order.
    for (size_t K = 0; K < AOut.size(); ++K)
        if (AnswersChecked(ACalls[K]) && !AnsweredTrue(AOut[K]))
            throw CallFailed(ACalls[K]);
}

// The members whose false answer stops a run in the program. A header placed by name is checked
// too, but only here: the program cannot tell it from a call without name.
QStringList CheckedMembers()
{
    return {QStringLiteral("CopyPage"), QStringLiteral("CopyEmptyPage"),
            QStringLiteral("SetPageNumber"), QStringLiteral("SetReferenceID")};
}

// Over the bus the calls of a run go out before any answer is read (a wait per call would make
// the plan's waits grow with its pages), so the program is told to stop the run at the first
// call that answers false: the calls after it answer an error without running. In process the
// run stops there itself. AJournal takes the page changes from the answers: only the calls that
// answered true changed the source, each on the page at its index then.
std::vector<QVariantList> RunChecked(TKvn& AKvn, const std::vector<TPlanCallSpec>& ACalls,
                                     TPageJournal* AJournal = nullptr)
{
    // Without a journal nobody needs to know how far the run came, so the answers are checked
    // after the whole batch has been read.
    if (!AJournal) {
        std::vector<QVariantList> Out = RunHostCalls(AKvn, ACalls);
        AKvn.DropPageCache();
        CheckAnswers(Out, ACalls);
        return Out;
    }
    std::vector<TDeferredHostCalls::TAnswer> Answers;
    std::exception_ptr Error;
    if (AKvn.InProcess()) {
        // One call per batch, so that the run can stop between two calls. A false answer is still
        // kept in Answers before the loop ends: the journal and the failure check below both need
        // it.
        for (const TPlanCallSpec& C : ACalls) {
            try {
                Answers.push_back({RunHostCalls(AKvn, {C}).front(), {}});
            } catch (...) {
                // A call that raises ends the run there.
                Error = std::current_exception();
                break;
            }
            if (AnswersChecked(C) && !AnsweredTrue(Answers.back().Out))
                break;
        }
    } else {
        TDeferredHostCalls Run;
        AKvn.StopRunAtFalse(CheckedMembers());
        try {
            // A failing send may follow calls that already went out. The error is kept for later
            // and their answers are still collected, or the journal would miss page changes that
            // were made.
            Run.Send(AKvn, ACalls);
        } catch (...) {
            Error = std::current_exception();
        }
        // Always ended: else the client's later calls would all be refused.
        AKvn.StopRunAtFalse({});
        Answers = Run.CollectAnswers();
    }
    AKvn.DropPageCache();
    std::vector<QVariantList> Out;
    // An entry is added for failed calls too, with Made false, so that index K means the same call
    // in Out, Made and ACalls.
    std::vector<bool> Made;
    for (TDeferredHostCalls::TAnswer& A : Answers) {
        Made.push_back(!A.Error);
        Out.push_back(std::move(A.Out));
    }
    // The journal is brought up to date before anything is raised, because the handler in
    // GeneratePlan rolls back from it.
    AJournal->Made(ACalls, Out, Made);
    // The first failure in the run's order: a raised error, or a false answer, after which
    // nothing ran.
    for (size_t K = 0; K < Answers.size(); ++K) {
        if (Answers[K].Error)
            std::rethrow_exception(Answers[K].Error);
        if (AnswersChecked(ACalls[K]) && !AnsweredTrue(Out[K]))
            throw CallFailed(ACalls[K]);
    }
    // This error belongs to the sending or to a call that left no answer, thus after the answers
    // checked above; an earlier failure among those is reported first.
    if (Error)
        std::rethrow_exception(Error);
    return Out;
}

// The reads that show pages First … Last of the current project carry the plan's function:
// the page count and each page's parameters. Answered in the same run as calls before them.
void AddOldPlanPageReads(std::vector<TPlanCallSpec>& ACalls, int AFirst, int ALast)
{
    // An empty range, such as first 5 and last 4, is allowed and adds the page count alone. A
    // negative first page is refused only when there are pages to read.
    if (AFirst < 0 && AFirst <= ALast)
        throw Exception(QStringLiteral("Error during page deletion"));
    ACalls.push_back({"GetPageCount", {}});
    for (int P = AFirst; P <= ALast; ++P)
        ACalls.push_back({"GetPageParms", {P}});
}

// The answers of those reads from AAt on: the pages are there and carry AFunction.
void CheckOldPlanPages(const std::vector<QVariantList>& AOut, size_t AAt, int ALast, int AFunction)
{
    // Indices start at 0: with a count of 8, last page 7 passes and 8 raises.
    if (AOut[AAt].value(0).toInt() <= ALast)
        throw Exception(QStringLiteral("Error during page deletion"));
    // All answers after the count are taken as page parameters, with the function as their third
    // entry. The reads must therefore be the last calls of their run.
    for (size_t K = AAt + 1; K < AOut.size(); ++K)
        if (AOut[K].value(2).toInt() != AFunction)
            throw Exception(QStringLiteral("Error during page deletion"));
}

// The program names a page's header by its file name only.
bool SameFileName(const String& A, const String& B)
{
    const auto Name = [](const String& S) {
        // Without a separator both searches give -1 and the whole string is kept; "lib/head" and
        // "HEAD" therefore compare equal.
        return S.mid(std::max(S.lastIndexOf(u'/'), S.lastIndexOf(u'\\')) + 1);
    };
    return Name(A).compare(Name(B), Qt::CaseInsensitive) == 0;
}

void Check(bool AOk, const char* AWhat)
{
    if (!AOk)
        throw Exception(QStringLiteral("%1 failed").arg(QString::fromLatin1(AWhat)));
}

// Header AIndex of a page of the generated project through the object model, over the bus:
// the file of its library type (empty when the page has fewer headers), and setting it.
struct TBusPageHeaders {
    kvn::bus::TKvnBusObject Drawing;
    kvn::bus::TKvnBusObject Page;

    TBusPageHeaders(const kvn::bus::TKvnBusObject& ADrawing, const kvn::bus::TKvnBusObject& APages,
                    int APage)
        : Drawing(ADrawing), Page(kvn::bus::IKvnPagesProxy(APages).Get_Item(APage))
    {}
    String File(int AIndex) const
    {
        namespace bus = kvn::bus;
        // A header that cannot be read counts as none. Callers compare the result with the wanted
        // file, so they then go on to set it.
        try {
            const bus::TKvnBusObject Header = bus::IKvnPage2Proxy(Page).Get_PageHeaders(AIndex);
            if (Header.IsNil())
                return String();
            const bus::TKvnBusObject LibType = bus::IKvnSymbolProxy(Header).Get_LibType();
            return LibType.IsNil() ? String() : bus::IKvnLibTypeProxy(LibType).Get_Name();
        } catch (const std::exception&) {
            return String();
        }
    }
    void Set(int AIndex, const String& AFile) const
    {
        namespace bus = kvn::bus;
        // For an empty file name this stays nil and is handed on as it is, without loading a
        // library type.
        bus::TKvnBusObject LibType;
        if (!AFile.isEmpty())
            LibType =
                bus::IKvnLibTypesProxy(bus::IKvnDrawingProxy(Drawing).Get_LibTypes()).Load(AFile);
        bus::IKvnPage2Proxy(Page).SetPageHeaderLibTypeAt(AIndex, LibType);
    }
};

std::map<TDiagramClass, TDiagramMaker>& Makers()
{
    // Made on the first call, so a registration that runs during the static initialisation of
    // another file finds the map built.
    static std::map<TDiagramClass, TDiagramMaker> Registry;
    return Registry;
}

TDiagramRunner& Runner()
{
    // Empty until SetDiagramRunner is called; DrawAllDiagrams then uses the worker thread and the
    // modal window.
    static TDiagramRunner Current;
    return Current;
}

} // namespace

void TPageJournal::Undo(TKvn& AKvn)
{
    std::vector<TPlanCallSpec> Calls;
    // Last change first, because a step holds the page's index at the time of the change. If page
    // 4 was renumbered and then a page put in at 2, removing page 2 first brings the renumbered
    // page back to index 4.
    for (auto Step = FSteps.rbegin(); Step != FSteps.rend(); ++Step) {
        if (Step->Renumber)
            Calls.push_back({"SetPageNumber", {Step->Page, Step->OldNumber}});
        else
            Calls.push_back({"RemovePage", {Step->Page}});
    }
    // Emptied before the calls run: a roll-back that fails is not tried a second time.
    FSteps.clear();
    // Every call runs, then a false answer raises: a roll-back goes as far as it can.
    RunChecked(AKvn, Calls);
}

void TPageJournal::Track(int AProject, int ACurrent, int ACount,
                         const std::map<int, String>& ANumbers)
{
    // Starts the model of the source that Made keeps in step with the answers. ACurrent is the
    // program's current project at that moment; a wrong value would make Made attribute page calls
    // to the wrong project.
    FProject = AProject;
    FCurrent = ACurrent;
    FPages.assign(size_t(std::max(0, ACount)), {});
    // Pages without an entry in ANumbers stay unknown, and renumbering one of them leaves no step
    // to undo. Whoever renumbers existing pages must pass their numbers here.
    for (const auto& [Page, Number] : ANumbers)
        if (Page >= 0 && Page < ACount)
            FPages[size_t(Page)] = {false, true, Number};
}

void TPageJournal::Made(const std::vector<TPlanCallSpec>& ACalls,
                        const std::vector<QVariantList>& AOut, const std::vector<bool>& AMade)
{
    // Replays the run on the model, call by call. Answers may be fewer than calls when the run
    // stopped early; the calls after them changed nothing.
    for (size_t K = 0; K < AOut.size() && K < AMade.size(); ++K) {
        if (!AMade[K])
            continue;
        const std::string_view M = ACalls[K].Member;
        const QVariantList& In = ACalls[K].In;
        const bool True = AnsweredTrue(AOut[K]);
        // For calls that name no project: they touch the source only while it is current. AOrEnd
        // also accepts the index just behind the last page, where a page can be added.
        const auto InSource = [&](int APage, bool AOrEnd) {
            return FCurrent == FProject && APage >= 0 &&
                   size_t(APage) < FPages.size() + (AOrEnd ? 1 : 0);
        };
        // Followed even in the middle of a run, since the page calls after it act on the project
        // it selects.
        if (M == "SetOleProject") {
            if (True)
                FCurrent = In.value(0).toInt();
        } else if (M == "CopyPage" || M == "CopyEmptyPage") {
            const int At = In.value(3).toInt();
            // The copies name their target project as the second argument and the position as the
            // fourth, so the current project plays no part. Pages from the insert position on move
            // up by one in the model.
            if (True && In.value(1).toInt() == FProject && At >= 0 && size_t(At) <= FPages.size()) {
                FPages.insert(FPages.begin() + At, {true, false, {}});
                FSteps.push_back({At, false, {}});
            }
        } else if (M == "NewPage") {
            // It adds a page only at the end, and answers nothing.
            const int At = In.value(0).toInt();
            if (InSource(At, true) && size_t(At) == FPages.size()) {
                FPages.push_back({true, false, {}});
                FSteps.push_back({At, false, {}});
            }
        } else if (M == "SetPageNumber") {
            const int At = In.value(0).toInt();
            if (!True || !InSource(At, false))
                continue;
            // Each renumbering of a known page stores the number before it. If page 4 goes from
            // "12" to a mark and then to "7", undoing gives back the mark and then "12".
            TPage& P = FPages[size_t(At)];
            // A page the run put in goes again as a whole; the runs renumber no other page
            // than those whose numbers they read.
            if (!P.Ours && P.Known)
                FSteps.push_back({At, true, P.Number});
            P.Known = true;
            P.Number = In.value(1).toString();
        } else if (M == "RemovePage") {
            // A removal leaves no step, as the journal holds no page contents to restore. The
            // model drops the page so that later indices still fit.
            const int At = In.value(0).toInt();
            if (InSource(At, false))
                FPages.erase(FPages.begin() + At);
        }
    }
}

TCommonDiagram::TCommonDiagram(TCommonConfig* AConfig, bool AUpdate, bool AMultiUpdate,
                               const TUpdateData& AUpdateData)
    : FMultiUpdate(AMultiUpdate), FUpdate(AUpdate), FUpdateData(AUpdateData)
{
    SetConfig(AConfig);
    // The snap is process-wide, so making a diagram changes it for everyone who reads it from
    // PlanGlobals.
    if (AConfig)
        PlanGlobals().SetSnap(AConfig->Snap);
}

TCommonDiagram::~TCommonDiagram()
{
    // Execute works on this object's members, so the thread has to be over before they are
    // destroyed.
    WaitFor();
}

TKvn& TCommonDiagram::Kvn() const
{
    // Set for the length of Run. A step called before or after it gets this error instead of a
    // null reference.
    if (!FKvn)
        throw Exception(QStringLiteral("The generation is not running"));
    return *FKvn;
}

TPlanHost& TCommonDiagram::Host() const
{
    if (!FHost)
        throw Exception(QStringLiteral("The generation is not running"));
    return *FHost;
}

void TCommonDiagram::ExecFormCommand(TExecFormCommand ACommand)
{
    // A callback that was not set drops its command or text, so a diagram can run without a
    // window. The same holds for the two reports below.
    if (FExecFormCommand)
        FExecFormCommand(ACommand);
}

void TCommonDiagram::Progress(const String& AText)
{
    if (FProgress)
        FProgress(AText);
}

void TCommonDiagram::ErrorLog(const String& AText)
{
    if (FErrorLog)
        FErrorLog(AText);
}

void TCommonDiagram::SetProcs(TExecFormCommandProc AExecFormCommand, TProgressProc AErrorLog,
                              TProgressProc AProgress)
{
    FExecFormCommand = std::move(AExecFormCommand);
    FErrorLog = std::move(AErrorLog);
    FProgress = std::move(AProgress);
}

void TCommonDiagram::BuildDiagram(TExecFormCommandProc AExecFormCommand, TProgressProc AErrorLog,
                                  TProgressProc AProgress)
{
    // The callbacks are stored before the thread starts, since the worker reads them without a
    // lock.
    SetProcs(std::move(AExecFormCommand), std::move(AErrorLog), std::move(AProgress));
    start();
}

void TCommonDiagram::Execute()
{
    // The worker's own connection: the window thread's connection and lock stay its own.
    std::unique_ptr<TThreadKvnBinding> Binding;
    try {
        Binding = std::make_unique<TThreadKvnBinding>(PlanGlobals().MinKVNVersionReq());
    } catch (...) {
        // FKvn is still null here, so the message comes without a page range, and Run with its
        // clean-up is skipped.
        ShowGenerationError(std::current_exception());
        return;
    }
    Run(Binding->Kvn());
}

void TCommonDiagram::Run(TKvn& AKvn)
{
    FKvn = &AKvn;
    // What an earlier run left is let go first, so no step can meet projects of another
    // connection.
    FOrigBus = {};
    FDiagramsBus = {};
    FDiagramsPages = {};
    SendCursor(-11);
    // GeneratePlan reports its failures itself, so the releases below are also reached after a
    // plan that failed.
    GeneratePlan();
    SendCursor(0);
    try {
        FCursorCalls.Collect();
    } catch (const std::exception&) {
    }
    FCursorCalls.Clear();
    FUnawaited.Clear();
    FUnawaitedObjectCalls.clear();
    // The bus objects hold the run's connection: it goes on the run's thread, with the timer
    // and notifiers that live there.
    FOrigBus = {};
    FDiagramsBus = {};
    FDiagramsPages = {};
    FRefDes.Clear();
    // The host was built on this connection, so it is released while the connection is still set.
    FHost.reset();
    FKvn = nullptr;
}

void TCommonDiagram::SendUnawaited(const std::vector<TPlanCallSpec>& ACalls)
{
    // A failure shows up in the next CheckUnawaited. Before a step that relies on these calls, or
    // that changes the source project, that check must come first.
    FUnawaited.Send(Kvn(), ACalls);
}

void TCommonDiagram::CheckUnawaited()
{
    std::vector<kvn::bus::TBusPendingCall> Objects;
    // The object calls are taken out before anything can raise, so a failed call is not reported
    // again by the next check.
    std::swap(Objects, FUnawaitedObjectCalls);
    FUnawaited.Collect();
    for (const kvn::bus::TBusPendingCall& Call : Objects)
        Call.Result();
}

void TCommonDiagram::SendCursor(int ACursor)
{
    try {
        FCursorCalls.Send(Kvn(), {{"SetCursor", {ACursor}}});
    } catch (const std::exception&) {
        // Only the look of the program's cursor.
    }
}

void TCommonDiagram::ActivateProject(int AHandle, const kvn::bus::TKvnBusObject& ADocument)
{
    TKvn& K = Kvn();
    // In process the document is found by its handle and ADocument is ignored, so callers may pass
    // an empty one. Over the bus the handle is ignored and a nil document means that nothing is
    // sent.
    if (K.InProcess()) {
        if (const kvn::KvnPtr<kvn::IKvnDocument> Document = K.GetProjectFromHandle(AHandle))
            kvn::safe::IKvnApplication(K.ApplicationIntf()).Set_ActiveDocument(Document);
    } else if (const kvn::bus::IKvnApplicationProxy* App = K.ApplicationBus()) {
        if (!ADocument.IsNil())
            FUnawaitedObjectCalls.push_back(App->Send(QStringLiteral("IKvnApplication"),
                                                      QStringLiteral("Set_ActiveDocument"),
                                                      {QVariant::fromValue(ADocument)}));
    }
}

const kvn::bus::TKvnBusObject& TCommonDiagram::DiagramsPagesBus()
{
    // Fetched on first use and kept until Run lets it go. It needs the drawing found after the
    // project was created, so a call before that raises below.
    if (FDiagramsPages.IsNil() && !FDiagramsBus.Drawing.IsNil())
        FDiagramsPages = kvn::bus::IKvnDrawingProxy(FDiagramsBus.Drawing).Get_Pages();
    if (FDiagramsPages.IsNil())
        throw Exception(QStringLiteral("The generated project is not open"));
    return FDiagramsPages;
}

int TCommonDiagram::GetPlanPageFunction() const
{
    // The number is put on new pages by AddPage and compared with the old plan's pages by
    // ReplaceExistingPlan. Both uses must get the same value, or a generated plan could not be
    // updated later. A cable diagram with another configured type falls through to the tests
    // below.
    if (IsCableDiagram() && FCommonConfig && FCommonConfig->DiagramType == dtCableDiagram)
        return 12;
    if (IsTermDiagram())
        return 11;
    if (IsPirrowDiagram())
        return 14;
    throw Exception(QStringLiteral("Diagramtype?"));
}

String TCommonDiagram::GetProgType() const
{
    switch (FCommonConfig ? FCommonConfig->DiagramType : dtUninitialized) {
    case dtCableDiagram:
        return GetToolString(51093);
    case dtTermDiagram:
    case dtTermDiagramCableNotation:
        return GetToolString(15115);
    case dtPirrow:
        return GetToolString(53510);
    default:
        throw Exception(QStringLiteral("Progtype?"));
    }
}

void TCommonDiagram::ResolveLibrarySymbols()
{
    if (!FCommonConfig)
        return;
    TKvn& K = Kvn();
    TCommonConfig& C = *FCommonConfig;
    // The found names are written into the configuration itself, so the later transfers and
    // comparisons of headers all work with them.
    for (String* Name : {&C.TerminalSymbolfile, &C.PageHeader1, &C.PageHeader2})
        *Name = FindLibrarySymbolFile(K, *Name);
    // Each plan kind hands its settings on to the configuration its steps read.
    SetConfig(FCommonConfig);
}

void TCommonDiagram::BringWindowsToFront()
{
    // Widgets may be touched on the window thread only, and this runs on the worker.
    Synchronize([] {
        for (QWidget* W : QApplication::topLevelWidgets()) {
            if (W->isVisible() && !W->isModal())
                W->raise();
        }
    });
}

bool TCommonDiagram::AskAddToProject()
{
    // No box in a batch run: the plan goes into the project as if the user had agreed.
    if (PlanGlobals().BatchMode())
        return true;
    TKvn& K = Kvn();
    // The cursor value set at the start of the run is taken back while the box waits, and set
    // again after the answer.
    K.SetCursor(0);
    const String Text = GetToolString(15112).replace(QLatin1String("%s"), GetProgType()) + u'\r' +
                        GetToolString(15113);
    const bool Yes = MessageDlg(Text, TToolDialogType::Confirmation,
                                QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    K.SetCursor(-11);
    return Yes;
}

// The whole course of one plan. A stop request is tested before each step, so after one the
// remaining steps are skipped and control still reaches the part that closes the generated
// project. Errors are handled at the end: roll back the source, close the new project, then tell
// the user.
void TCommonDiagram::GeneratePlan()
{
    TKvn& K = Kvn();
    // Zero means there is no generated project to close. It goes back to zero once the close is
    // sent, so the error handler does not close it again.
    int NewProject = 0;
    FJournal.Clear();
    try {
        FOrigProjectHandle = 0;
        ResolveLibrarySymbols();
        SendUnawaited({{"GetActiveProjectHandle", {}}});
        // The source and the first number of the plan it updates, in one run.
        std::vector<TPlanCallSpec> Reads{{"GetActiveProject", {}}};
        // The second answer exists only for an update; FFirstPageNumberInProjectPlan is read from
        // it under the same condition.
        if (FUpdate)
            Reads.push_back({"GetPageNumber", {FUpdateData.FFirstPageExistingPlan}});
        const std::vector<QVariantList> Source = RunHostCalls(K, Reads);
        FOrigProjectHandle = Source[0].value(0).toInt();
        FHost =
            std::make_unique<TPlanHost>(K, K.InProcess() ? K.GetActiveOleProject().Get() : nullptr);
        FHost->SetSourceProject(FOrigProjectHandle);
        FOrigBus = FindBusProjects(K, {FOrigProjectHandle})[0];
        FRefDes.ReadSource(K, FOrigProjectHandle, FOrigBus.Drawing);
        Progress(GetToolString(15106));
        FFirstPageNumberInProjectPlan = FUpdate ? Source[1].value(0).toString() : String();
        if (!Terminated())
            ExecuteRequestData();
        if (!Terminated())
            SortKvnData();
        if (!Terminated()) {
            // The new project is the program's current one: its application data comes along.
            const std::vector<QVariantList> Made = RunHostCalls(
                K, {{"CreateProject",
                     {FCommonConfig->NewProjectName, FCommonConfig->NewProjectFilename}},
                    {"GetApplicationData", {}}});
            NewProject = Made[0].value(0).toInt();
            if (NewProject == 0)
                throw Exception(GetToolString(20073));
            FDiagramsBus = FindBusProjects(K, {NewProject})[0];
            FRefDes.CopyTo(K, NewProject, FDiagramsBus.Drawing);
            BringWindowsToFront();
            std::vector<TPlanCallSpec> Calls{{"SetOleProject", {NewProject}}};
            // The header types go into the new project ahead of any page that is to carry them;
            // empty names are skipped.
            for (const String& Header : {FCommonConfig->PageHeader1, FCommonConfig->PageHeader2}) {
                if (!Header.isEmpty())
                    Calls.push_back({"TransferLibType", {FOrigProjectHandle, 0, Header}});
            }
            Calls.push_back({"SetPageNumber", {0, QStringLiteral("...")}});
            // SetApplicationData gets the lines read above plus one more, so they are collected
            // first. The added line marks the project as generated.
            TStringList Data;
            for (const QVariant& Line : VariantArrayItems(Made[1].value(0)))
                Data.Add(Line.toString());
            Data.Add(QStringLiteral("AutoGenerated=1"));
            Calls.push_back({"SetApplicationData", {StringListToVariant(&Data)}});
            SendUnawaited(Calls);
            K.DropPageCache();
            FDiagramsProjectHandle = NewProject;
            FHost->SetPlanProject(NewProject, FDiagramsBus.Drawing);
            if (FUpdate)
                CopyLeaveAsIsPages();
            else
                ApplySymbolTextsVisible(FCommonConfig->SymbolTextsVisible);
        }
        if (!Terminated())
            PreparePageBox();
        // The calls sent before the page box were answered with it.
        CheckUnawaited();
        if (!Terminated())
            CheckConfigOk();
        if (!Terminated())
            TransferSymbols(FOrigProjectHandle, NewProject);
        if (!Terminated())
            CreateTermFigureFixed();
        if (!Terminated())
            CreateSymbolSubstList();
        if (!Terminated())
            ExecuteCalculation();
        if (!Terminated())
            ReportNotAcceptedSubsts();
        if (!Terminated() && FDrawIt) {
            RemoveAllKvnSymbols();
            if (!Terminated())
                Show();
        }
        // Also run after a stop. The answers to the page calls are read here, so a page that could
        // not be added ends the plan before anything goes into the source project.
        CollectAddedPages();
        if (!Terminated()) {
            SendCursor(0);
            ExecFormCommand(TExecFormCommand::ecShowLog);
            SendCursor(-11);
        }
        bool AddToProject = false;
        bool NoPlanPages = false;
        if (!Terminated()) {
            const std::vector<QVariantList> Count = RunHostCalls(
                K, {{"SetOleProject", {FDiagramsProjectHandle}}, {"GetPageCount", {}}});
            // Everything sent so far was answered before the count.
            CheckUnawaited();
            // The program keeps a project's last page: a plan without pages leaves the initial
            // one, and nothing goes into the source project.
            FPlanPageCount = Count[1].value(0).toInt() - 1;
            NoPlanPages = FPlanPageCount <= 0;
            // With 4 pages in the project, the initial one and 3 of the plan, the count becomes 3.
            // Removing page 0 moves the plan's pages to 0, 1 and 2, the indices the copying below
            // uses.
            if (!NoPlanPages) {
                SendUnawaited({{"RemovePage", {0}}});
                K.DropPageCache();
            }
            if (NoPlanPages) {
                Progress(String());
            } else if (FUpdate) {
                ExecFormCommand(TExecFormCommand::ecDisallowAbort);
                Progress(GetToolString(15111) + QStringLiteral("..."));
                ReplaceExistingPlan();
            } else {
                AddToProject = AskAddToProject();
                Progress(String());
                ExecFormCommand(TExecFormCommand::ecDisallowAbort);
                SendUnawaited({{"SetOleProject", {FDiagramsProjectHandle}}});
                // Page 0 is now the plan's first page. The settings go on it while the generated
                // project is current and before AddPlanToProject copies it.
                SaveConfig(0);
                if (AddToProject)
                    AddPlanToProject();
            }
        }
        // A finished new plan that the user did not want added is the case in which the generated
        // project stays open as the result. After an update, an addition, a plan without pages or
        // a stop it is closed and the source becomes current.
        if ((Terminated() && NewProject != 0) || FUpdate || AddToProject || NoPlanPages) {
            ActivateProject(FOrigProjectHandle, FOrigBus.Document);
            SendUnawaited(
                {{"CloseProject", {NewProject, false}}, {"SetOleProject", {FOrigProjectHandle}}});
            K.DropPageCache();
            NewProject = 0;
        }
        FSymbolSubstList.reset();
        if (!Terminated())
            MoveUndrawnSymbolsOntoPage();
        // A failure of anything still unanswered must show before the plan counts as generated. A
        // stopped run also arrives here and is marked good; DrawAllDiagrams asks for the stop
        // separately.
        CheckUnawaited();
        FGeneratedOk = true;
    } catch (...) {
        const std::exception_ptr Error = std::current_exception();
        // What was sent unanswered went before anything sent from here; a failure of it is
        // the one already raised or of no account beside it.
        try {
            CheckUnawaited();
        } catch (const std::exception&) {
        }
        // The source project goes back to what it was before the plan went into it.
        if (!FJournal.Empty()) {
            try {
                // The journal's calls name no project, so the source has to be current before they
                // run.
                K.SetOleProject(FOrigProjectHandle);
                FJournal.Undo(K);
            } catch (const std::exception& E) {
                // A failed roll-back goes to the log and does not replace the error that caused
                // it, which is still shown below.
                ErrorLog(QStringLiteral("\u00a41") + QString::fromUtf8(E.what()));
            }
        }
        if (NewProject != 0) {
            try {
                // Over the bus ActivateProject is avoided because it would send a call whose
                // answer no later check reads; Run discards such calls.
                if (K.InProcess())
                    ActivateProject(FOrigProjectHandle, {});
                else if (const kvn::bus::IKvnApplicationProxy* App = K.ApplicationBus();
                         App && !FOrigBus.Document.IsNil())
                    App->Set_ActiveDocument(FOrigBus.Document);
                K.CloseProject(NewProject, false);
                K.SetOleProject(FOrigProjectHandle);
            } catch (const std::exception&) {
            }
        }
        FSymbolSubstList.reset();
        // Raised again only to sort it by type: EAbort ends the plan silently, ETools is shown as
        // a message, and anything else is also noted as an internal error.
        try {
            std::rethrow_exception(Error);
        } catch (const EAbort&) {
        } catch (const ETools&) {
            ShowGenerationError(Error);
        } catch (...) {
            FInternalError = true;
            ShowGenerationError(Error);
        }
    }
}

void TCommonDiagram::ShowGenerationError(std::exception_ptr AError)
{
    String Prefix;
    // When several plans are updated, the page range tells the user which one failed. Reading it
    // may fail as well, and then the message goes out without it.
    if (FMultiUpdate && FKvn) {
        try {
            Prefix = u'(' +
                     PageRangeText(*FKvn, FUpdateData.FFirstPageExistingPlan,
                                   FUpdateData.FLastPageExistingPlan) +
                     u')';
        } catch (const std::exception&) {
        }
    }
    if (!Prefix.isEmpty())
        Prefix += u'\r';
    try {
        // A tool error becomes a warning box with its own text. Other exceptions go to the crash
        // reporter on the window thread.
        std::rethrow_exception(AError);
    } catch (const ETools& E) {
        MessageDlg(Prefix + E.Message(), TToolDialogType::Warning, QMessageBox::Ok);
    } catch (const std::exception& E) {
        const String Text = Prefix + QString::fromUtf8(E.what());
        Synchronize([&] { ReportToolCrash(Text); });
    } catch (...) {
        const String Text = Prefix + QStringLiteral("Unknown exception");
        Synchronize([&] { ReportToolCrash(Text); });
    }
}

// Measures the drawing area with a trial page. The page is added behind the last one of the
// generated project, given the plan's headers, read for its frame and box, and removed again, so
// the page count ends as it began.
void TCommonDiagram::PreparePageBox()
{
    TKvn& K = Kvn();
    const TCommonConfig& C = *FCommonConfig;
    const int P =
        RunHostCalls(K, {{"SetOleProject", {FDiagramsProjectHandle}}, {"GetPageCount", {}}})[1]
            .value(0)
            .toInt();
    K.DropPageCache();
    std::vector<TPlanCallSpec> Calls;
    if (FUpdate) {
        // For an update the trial page is an empty copy of the old plan's first page, so the
        // measured paper is the one the new pages will get too.
        Calls = {
            {"CopyEmptyPage",
             {FOrigProjectHandle, FDiagramsProjectHandle, FUpdateData.FFirstPageExistingPlan, P}},
            {"SetReferenceID", {P, 0, String(), String(), String(), String()}}};
    } else {
        Calls = {{"NewPage", {P}}};
        // The header calls below run at once, so the page has to exist before them. Without
        // headers NewPage stays in Calls and runs further down.
        if (!C.PageHeader1.isEmpty() || !C.PageHeader2.isEmpty()) {
            RunChecked(K, Calls);
            Calls.clear();
        }
        if (!C.PageHeader1.isEmpty()) {
            K.TransferLibType(FOrigProjectHandle, FDiagramsProjectHandle, C.PageHeader1);
            if (!K.PlaceHeader(P, C.PageHeader1))
                throw ETools(GetToolString(20071));
        }
        // Left alone when the page already has this header. After setting it the file is read
        // back, since SetHeader gives no answer for this index.
        if (!C.PageHeader2.isEmpty() && !SameFileName(HeaderFile(P, 1), C.PageHeader2)) {
            K.TransferLibType(FOrigProjectHandle, FDiagramsProjectHandle, C.PageHeader2);
            SetHeader(P, 1, C.PageHeader2);
            if (!SameFileName(HeaderFile(P, 1), C.PageHeader2))
                throw ETools(GetToolString(20071));
        }
    }
    // The first header is compared only where the plan has one.
    if (!C.PageHeader1.isEmpty()) {
        Calls.push_back({"GetHeaderFileName", {P}});
        // On an update the copy of the page is still waiting in Calls and runs here, ahead of the
        // name. The header name must stay the last call, as its answer is taken from the end.
        const String Current = RunChecked(K, Calls).back().value(0).toString();
        Calls.clear();
        if (Current != C.PageHeader1) {
            K.TransferLibType(FOrigProjectHandle, FDiagramsProjectHandle, C.PageHeader1);
            K.PlaceHeader(P, C.PageHeader1);
        }
    }
    // Page calls are still waiting here when the plan has no first header; they must run before
    // the frame is read.
    if (!Calls.empty()) {
        RunChecked(K, Calls);
        Calls.clear();
    }
    // Read while the trial page exists: the next run removes it.
    FAbsFramebox = PageFrame(P);
    Calls.push_back({"GetPageBox", {P}});
    Calls.push_back({"RemovePage", {P}});
    const std::vector<QVariantList> Out = RunChecked(K, Calls);
    // The last answer belongs to RemovePage, the one before it to GetPageBox.
    const QVariantList& Box = Out[Out.size() - 2];
    int32_t X1 = Box.value(0).toInt(), Y1 = Box.value(1).toInt(), X2 = Box.value(2).toInt(),
            Y2 = Box.value(3).toInt();
    // The low edges go through CeilToSnap and the high ones through FloorToSnap, so snapping moves
    // the box inwards.
    X1 = CeilToSnap(X1);
    X2 = FloorToSnap(X2);
    Y2 = FloorToSnap(Y2);
    Y1 = CeilToSnap(Y1);
    FAbsPagebox = TRect{X1, Y2, X2, Y1};
    // The relative box swaps the axes for plans that do not run top to bottom, so that its height
    // always lies along the column. A box with X from 0 to 420 and Y from 0 to 297 becomes left 0,
    // top 420, right 297, bottom 0.
    FRelPagebox = C.TopToBottom ? FAbsPagebox : TRect{Y1, X2, Y2, X1};
    const qint64 High =
        std::abs(qint64(FRelPagebox.Top) - FRelPagebox.Bottom) - C.TopMargin - C.BottomMargin;
    const qint64 Wide =
        std::abs(qint64(FRelPagebox.Right) - FRelPagebox.Left) - 2 * qint64(C.HorMargin);
    // What is left after the margins must be at least 100000 high and 50000 wide. A height of
    // 297000 with margins of 10000 at top and bottom leaves 277000 and passes. The sums are made
    // in 64 bits so that large coordinates cannot overflow.
    if (High < 100000 || Wide < 50000)
        throw ETools(GetToolString(60000));
}

TRect TCommonDiagram::PageFrame(int APage, bool ASource)
{
    // [left, bottom, right, top] of the sheet inside its margins; none from an older program.
    QVariantList R;
    try {
        TKvn& K = Kvn();
        const QString Name = QStringLiteral("GetFrameRect");
        if (K.InProcess()) {
            // ASource picks the source project by its handle; handle 0 means the active project.
            const kvn::KvnPtr<kvn::IKvnPage> Page =
                kvn::safe::IKvnPages(PagesInProcess(K, ASource ? FOrigProjectHandle : 0))
                    .Get_Item(APage);
            QVariant Result;
            bool Handled = false;
            kvn::safe::IKvnBase(Page.Query<kvn::IKvnBase>())
                .ExecuteByName(Name, QVariant(), Result, Handled);
            if (Handled)
                R = Result.toList();
        } else {
            const kvn::bus::TKvnBusObject Pages =
                ASource ? kvn::bus::IKvnDrawingProxy(FOrigBus.Drawing).Get_Pages()
                        : DiagramsPagesBus();
            const auto [Handled, Result] =
                kvn::bus::IKvnPagesProxy(Pages).Get_Item(APage).ExecuteByName(Name, QVariant());
            if (Handled)
                R = Result.toList();
        }
    } catch (const std::exception&) {
        R.clear();
    }
    // An error, a call that was not handled or an odd answer all end in the zero rectangle, which
    // AbsPageboxInFrame recognises by its equal edges as no frame.
    if (R.size() != 4)
        return TRect{0, 0, 0, 0};
    // The answer's order differs from that of TRect: apart from snapping, [10, 20, 400, 290]
    // becomes left 10, top 290, right 400, bottom 20.
    return TRect{CeilToSnap(R[0].toInt()), FloorToSnap(R[3].toInt()), FloorToSnap(R[2].toInt()),
                 CeilToSnap(R[1].toInt())};
}

TRect TCommonDiagram::AbsPageboxInFrame() const
{
    const TRect& F = FAbsFramebox;
    const TRect& B = FAbsPagebox;
    // No usable frame: the page box alone limits the drawing.
    if (F.Left >= F.Right || F.Bottom >= F.Top)
        return B;
    // The overlap of both, with top above bottom: a box from 0 to 420 and a frame from 10 to 400
    // give 10 to 400. Should they not overlap, the page box is returned, so callers do not get an
    // empty area from a bad frame.
    const TRect A{std::max(B.Left, F.Left), std::min(B.Top, F.Top), std::min(B.Right, F.Right),
                  std::max(B.Bottom, F.Bottom)};
    if (A.Left >= A.Right || A.Bottom >= A.Top)
        return B;
    return A;
}

TRect TCommonDiagram::RelPageboxInFrame() const
{
    const TRect A = AbsPageboxInFrame();
    // The same swap of axes as for FRelPagebox in PreparePageBox; the two must stay alike.
    return FCommonConfig->TopToBottom ? A : TRect{A.Bottom, A.Right, A.Top, A.Left};
}

String TCommonDiagram::HeaderFile(int APage, int AIndex)
{
    TKvn& K = Kvn();
    // The first header comes from a page call without a project argument, so the generated project
    // must be current. The others are read through the object model.
    if (AIndex == 0) {
        String Name;
        K.GetHeaderFileName(APage, Name);
        return Name;
    }
    if (!K.InProcess())
        return TBusPageHeaders(FDiagramsBus.Drawing, DiagramsPagesBus(), APage).File(AIndex);
    return K.GetPageHeaderFilename(K.GetActiveOleProject().Get(), APage, AIndex);
}

void TCommonDiagram::SetHeader(int APage, int AIndex, const String& AFile)
{
    TKvn& K = Kvn();
    if (AIndex == 0) {
        // A refusal of the first header raises here. For the other indices nothing is reported
        // back, so a caller that must be sure reads the file again, as PreparePageBox does.
        Check(K.PlaceHeader(APage, AFile), "PlaceHeader");
        return;
    }
    if (!K.InProcess()) {
        TBusPageHeaders(FDiagramsBus.Drawing, DiagramsPagesBus(), APage).Set(AIndex, AFile);
        return;
    }
    K.SetPageHeader(K.GetActiveOleProject().Get(), APage, AIndex, AFile);
}

void TCommonDiagram::TransferHeader(const String& AFile)
{
    // A header type is sent over once per diagram, however many pages use it. The name is noted
    // after the send, so one that raised is tried again with the next page.
    if (AFile.isEmpty() || FTransferredHeaders.contains(AFile))
        return;
    // With the page calls: a failure is the added page's.
    SendPageCalls(Kvn(),
                  {{"TransferLibType", {FOrigProjectHandle, FDiagramsProjectHandle, AFile}}});
    FTransferredHeaders << AFile;
}

// Adds page AN at the end of the generated project, in one of three ways: an empty copy of a page
// already made here, an empty copy of the old plan's first page, or a new page built up from the
// configuration. Any failure in these becomes the same user message.
void TCommonDiagram::AddPage(int AN, const String& AHeader1, const String& AHeader2)
{
    TKvn& K = Kvn();
    // The count is known after a page added here; anything else makes it read again.
    if (FDestPageCount < 0 || FDestPageCountOf != FDiagramsProjectHandle) {
        FDestPageCount =
            RunHostCalls(K, {{"SetOleProject", {FDiagramsProjectHandle}}, {"GetPageCount", {}}})[1]
                .value(0)
                .toInt();
        FDestPageCountOf = FDiagramsProjectHandle;
    }
    if (AN < FDestPageCount)
        throw Exception(QStringLiteral("NewPage cannot insert page, only add"));
    // Unknown while the page is being made. It becomes AN + 1 at the end, so after a failure the
    // next call reads the count again instead of trusting it.
    FDestPageCount = -1;
    const int F = GetPlanPageFunction();
    try {
        std::vector<TPlanCallSpec> Calls;
        if (FUpdate && FTemplatePage >= 0 && FTemplateHeaders == QStringList{AHeader1, AHeader2}) {
            // A later page is an empty copy of the first one made here: the same headers, no
            // designation and no settings, in one run.
            Calls = {{"CopyEmptyPage",
                      {FDiagramsProjectHandle, FDiagramsProjectHandle, FTemplatePage, AN}},
                     {"SetPageReference", {AN, 0}}};
            // Page 0 is the project's initial page, so AN 1 is the plan's first page and takes
            // over the number the old plan began with.
            if (AN == 1)
                Calls.push_back({"SetPageNumber", {1, FFirstPageNumberInProjectPlan}});
            SendPageCalls(K, Calls);
        } else if (FUpdate) {
            Calls = {{"CopyEmptyPage",
                      {FOrigProjectHandle, FDiagramsProjectHandle,
                       FUpdateData.FFirstPageExistingPlan, AN}},
                     {"SetReferenceID", {AN, 0, String(), String(), String(), String()}},
                     {"SetPageReference", {AN, 0}}};
            if (AN == 1)
                Calls.push_back({"SetPageNumber", {1, FFirstPageNumberInProjectPlan}});
            Calls.push_back({"GetHeaderFileName", {AN}});
            // These answers are awaited, unlike those of the other two ways, because the copied
            // page's header decides what follows. The header name is the last call, so it is the
            // last answer.
            const std::vector<QVariantList> Out = RunHostCalls(K, Calls);
            K.DropPageCache();
            CheckAnswers(Out, Calls);
            // The page was copied from the old plan's first page, which may carry that plan's
            // settings; the new ones are saved separately.
            RemoveConfigOnPage(AN);
            if (Out.back().value(0).toString() != AHeader1 && !AHeader1.isEmpty()) {
                TransferHeader(AHeader1);
                SetHeader(AN, 0, AHeader1);
            }
            // A second header that cannot be set is shown as an error, but the page is kept and
            // the plan goes on.
            if (!SameFileName(HeaderFile(AN, 1), AHeader2)) {
                try {
                    TransferHeader(AHeader2);
                    SetHeader(AN, 1, AHeader2);
                } catch (const std::exception& E) {
                    MessageDlg(QStringLiteral("Requires KVNELCAD.EXE 11.0.1.1 or above\r\n"
                                              "Error msg: ") +
                                   QString::fromUtf8(E.what()),
                               TToolDialogType::Error, QMessageBox::Ok);
                }
            }
            // Remembered after both headers are dealt with, so the later copies of this page bring
            // them along. A page with other headers misses the template and replaces it.
            FTemplatePage = AN;
            FTemplateHeaders = QStringList{AHeader1, AHeader2};
        } else {
            TransferHeader(AHeader1);
            TransferHeader(AHeader2);
            Calls.push_back({"NewPage", {AN}});
            if (!AHeader1.isEmpty()) {
                Calls.push_back({"PlaceHeader", {AN, String()}});
                Calls.push_back({"PlaceHeader", {AN, AHeader1}});
            }
            Calls.push_back({"SetPageTitle", {AN, FCommonConfig->PageTitle}});
            // Kept for the list on the title page, which AddPlanToProject writes for new plans;
            // the update ways above do not need it.
            NotePageTitle(AN, FCommonConfig->PageTitle);
            Calls.push_back({"SetPageFunction", {AN, F}});
            if (AN == 1)
                Calls.push_back({"SetPageNumber", {1, QStringLiteral("1")}});
            Calls.push_back({"SetPageReference", {AN, 0}});
            SendPageCalls(K, Calls);
            if (!AHeader2.isEmpty())
                SetHeader(AN, 1, AHeader2);
        }
        FDestPageCount = AN + 1;
    } catch (const std::exception&) {
        // The reason is replaced by one text for the user, whichever call failed.
        throw Exception(GetToolString(20067));
    }
}

void TCommonDiagram::SendPageCalls(TKvn& AKvn, const std::vector<TPlanCallSpec>& ACalls)
{
    // Over the bus the answers wait until CollectAddedPages, so adding a page does not hold up the
    // drawing.
    FAddedPages.Send(AKvn, ACalls);
    AKvn.DropPageCache();
    // In process they have run: their answers are checked here, as ever.
    if (AKvn.InProcess())
        CollectAddedPages();
}

void TCommonDiagram::CollectAddedPages()
{
    try {
        std::vector<TPlanCallSpec> Calls;
        std::vector<QVariantList> Out;
        for (auto& [Call, Answer] : FAddedPages.Collect()) {
            // Split into two parallel lists, because CheckAnswers matches them by index.
            Calls.push_back(std::move(Call));
            Out.push_back(std::move(Answer));
        }
        CheckAnswers(Out, Calls);
    } catch (const std::exception&) {
        throw Exception(GetToolString(20067));
    }
}

void TCommonDiagram::CopyLeaveAsIsPages()
{
    // -1 stands for no pages to keep; other negative values are refused below.
    if (FUpdateData.FLeavesAsIsPagesFrom == -1)
        return;
    TKvn& K = Kvn();
    const int From = FUpdateData.FLeavesAsIsPagesFrom, To = FUpdateData.FLeavesAsIsPagesTo;
    if (From < 0)
        throw Exception(QStringLiteral("Page %1 to keep is not in the project").arg(From + 1));
    // The source's page count and the kept pages' numbers in one run.
    std::vector<TPlanCallSpec> Reads{{"SetOleProject", {FOrigProjectHandle}}, {"GetPageCount", {}}};
    for (int P = To; P >= From; --P)
        Reads.push_back({"GetPageNumber", {P}});
    const std::vector<QVariantList> Out = RunHostCalls(K, Reads);
    K.DropPageCache();
    const int Count = Out[1].value(0).toInt();
    std::vector<TPlanCallSpec> Calls{{"SetOleProject", {FDiagramsProjectHandle}}};
    int Kept = 0;
    for (int P = To; P >= From; --P) {
        // Checked while the calls are still being put together, so a missing page raises before
        // any page has been copied.
        if (P >= Count)
            throw Exception(QStringLiteral("Page %1 to keep is not in the project").arg(P + 1));
        // Copying goes from the last page to the first, always to position 1, and each copy pushes
        // the ones before it back. Pages 4 to 6 are copied as 6, 5, 4 and end in the order 4, 5, 6
        // at positions 1 to 3.
        Calls.push_back({"CopyPage", {FOrigProjectHandle, FDiagramsProjectHandle, P, 1}});
        // The first two answers belong to the project and the count, and the numbers follow from
        // To downwards: with To 6, page 6 is answer 2 and page 5 is answer 3.
        Calls.push_back({"SetPageNumber", {1, Out[size_t(2 + To - P)].value(0).toString()}});
        ++Kept;
    }
    RunChecked(K, Calls);
    // The plan's own pages start behind the initial page and the kept ones: after three kept pages
    // at page 4.
    FFirstPage = Kept + 1;
}

// Swaps the old plan's pages in the source for the generated ones. New pages go in and are checked
// while the old ones are still there, so that a failure can be rolled back; only then are the old
// pages removed and the final numbers given. FAddedPagesAfterUpdate ends as the change in page
// count, which DrawAllDiagrams uses to shift the plans that follow.
void TCommonDiagram::ReplaceExistingPlan()
{
    TKvn& K = Kvn();
    const int First = FUpdateData.FFirstPageExistingPlan;
    const int Last = FUpdateData.FLastPageExistingPlan;
    const int F = GetPlanPageFunction();
    FAddedPagesAfterUpdate = 0;
    const int N = FPlanPageCount;
    if (N <= 0)
        return;
    // The new pages' numbers, then the old plan's pages checked and their numbers, in one run.
    std::vector<TPlanCallSpec> Reads{{"SetOleProject", {FDiagramsProjectHandle}}};
    for (int I = 0; I < N; ++I)
        Reads.push_back({"GetPageNumber", {I}});
    Reads.push_back({"SetOleProject", {FOrigProjectHandle}});
    for (int P = First; P <= Last; ++P)
        Reads.push_back({"GetPageNumber", {P}});
    const size_t OldAt = Reads.size();
    AddOldPlanPageReads(Reads, First, Last);
    const std::vector<QVariantList> Read = RunHostCalls(K, Reads);
    K.DropPageCache();
    CheckOldPlanPages(Read, OldAt, Last, F);
    // Nothing goes into the source before what was sent unanswered proved sound.
    CheckUnawaited();
    const auto NewNumber = [&](int I) { return Read[size_t(1 + I)].value(0).toString(); };
    const auto OldNumber = [&](int P) {
        // Skips the two project calls and the N new numbers: with N 4 and First 5, the number of
        // old page 5 is answer 6.
        return Read[size_t(N + 2 + P - First)].value(0).toString();
    };

    std::map<int, String> Numbers;
    for (int P = First; P <= Last; ++P)
        Numbers[P] = OldNumber(P);
    // The last project selected above is the source, hence the same handle twice. The numbers
    // cover exactly the old plan's pages, the ones that are renumbered below.
    FJournal.Track(FOrigProjectHandle, FOrigProjectHandle, Read[OldAt].value(0).toInt(), Numbers);
    // The pages beyond the old plan go behind it; the old pages get numbers no new page has
    // while both are in the project; the new pages go in front of them; the old pages are
    // checked where they are now. One run.
    std::vector<TPlanCallSpec> Calls;
    for (int I = 0; I < N; ++I) {
        // With old pages 5 to 7 and four new ones, I = 3 would land on 8, behind the old plan, and
        // is copied now. The other three follow below and push the old pages back.
        if (First + I > Last) {
            Calls.push_back(
                {"CopyPage", {FDiagramsProjectHandle, FOrigProjectHandle, I, First + I}});
            ++FAddedPagesAfterUpdate;
        }
    }
    for (int P = Last; P >= First; --P) {
        Calls.push_back({"SetPageNumber", {P, OldPageMark(P)}});
    }
    int C = 0;
    // Continuing that example, the new pages 0 to 2 go in at 5, 6 and 7 and C becomes 3. The old
    // pages now lie at 8 to 10, and the page copied first has moved from 8 to 11.
    for (int I = 0; I < N && First + I <= Last; ++I) {
        Calls.push_back({"CopyPage", {FDiagramsProjectHandle, FOrigProjectHandle, I, First + I}});
        // A placeholder. The final number may equal that of an old page, so it is given after the
        // old pages are gone.
        Calls.push_back({"SetPageNumber", {First + I, QString::fromUtf8(NewPageMark)}});
        ++FAddedPagesAfterUpdate;
        ++C;
    }
    const size_t MovedAt = Calls.size();
    AddOldPlanPageReads(Calls, First + C, Last + C);
    // The journal makes it possible to undo the copies and marks if one of these calls or the
    // check fails.
    CheckOldPlanPages(RunChecked(K, Calls, &FJournal), MovedAt, Last + C, F);
    // Everything that can fail is done before the first old page goes: the checks and the
    // settings on the new first page. Past this point the journal cannot bring pages back.
    SaveConfig(First);
    FJournal.Clear();
    Calls.clear();
    // From the back, so that a removal does not move the pages still to be removed. In the example
    // 10, 9 and 8 go, the new pages end at 5 to 8, and the counter falls from 4 to 1. Two new
    // pages for three old ones would give -1.
    for (int P = Last + C; P >= First + C; --P) {
        Calls.push_back({"RemovePage", {P}});
        --FAddedPagesAfterUpdate;
    }
    for (int I = 0; I < N; ++I)
        Calls.push_back({"SetPageNumber", {First + I, NewNumber(I)}});
    RunChecked(K, Calls);
    SendUnawaited(
        {{"NewPage", {First}}, {"UpdateDrawing", {}}, {"SetOleProject", {FDiagramsProjectHandle}}});
    K.DropPageCache();
}

void TCommonDiagram::NotePageTitle(int APage, const String& ATitle)
{
    FPageTitles[APage] = ATitle;
}

void TCommonDiagram::FillTitlePage(int APage, const String& ATitle, const QVariantList& ABox,
                                   const std::vector<TTitlePageEntry>& AContents)
{
    // The title page names the plan and lists its pages, in the drawing area inside the frame
    // beside the title block. None of it is worth failing the plan for.
    TKvn& K = Kvn();
    try {
        int32_t Left = ABox.value(0).toInt(), Bottom = ABox.value(1).toInt();
        int32_t Right = ABox.value(2).toInt(), Top = ABox.value(3).toInt();
        // A page of the plan's paper and title block has the plan's frame; another's is read.
        const bool PlansPaper =
            CeilToSnap(Left) == FAbsPagebox.Left && FloorToSnap(Right) == FAbsPagebox.Right &&
            CeilToSnap(Bottom) == FAbsPagebox.Bottom && FloorToSnap(Top) == FAbsPagebox.Top;
        // Equal snapped edges stand for the same paper, which saves reading the frame again.
        // Otherwise it is read from the source project, where the title page lies.
        const TRect Frame = PlansPaper ? FAbsFramebox : PageFrame(APage, true);
        // An empty frame leaves the page box as it is.
        if (Frame.Left < Frame.Right && Frame.Bottom < Frame.Top) {
            Left = std::max(Left, Frame.Left);
            Right = std::min(Right, Frame.Right);
            Bottom = std::max(Bottom, Frame.Bottom);
            Top = std::min(Top, Frame.Top);
        }
        const std::vector<TPlacedTitleText> Texts =
            TitlePageTexts(ATitle, AContents, TRect{Left, Top, Right, Bottom});
        std::vector<TPlanCallSpec> Calls;
        for (const TPlacedTitleText& T : Texts)
            Calls.push_back({"PlaceText", {T.Text, APage, T.X, T.Y, 0, 0}});
        // The first entry of each answer is handed to SetTextData for the same text below, so
        // Placed and Texts must keep the same order.
        const std::vector<QVariantList> Placed = RunHostCalls(K, Calls);
        Calls.clear();
        // The title block's black, not the text bar's colour.
        for (std::size_t I = 0; I < Texts.size(); ++I)
            Calls.push_back({"SetTextData",
                             {APage, Placed[I].value(0).toInt(), 0, Texts[I].Height,
                              Texts[I].Origin, 0, 0, Texts[I].Bold ? 1 : 0, 1, 0}});
        RunHostCalls(K, Calls);
    } catch (const std::exception& E) {
        // Logged instead of raised: the plan's pages are already in the project.
        ErrorLog(QStringLiteral("\u00a41") + QString::fromUtf8(E.what()));
    }
    K.DropPageCache();
}

// Appends the generated pages to the source project, behind a title page when its last page is not
// one already. The copying runs under the journal, so a failure takes the added pages out again.
void TCommonDiagram::AddPlanToProject()
{
    TKvn& K = Kvn();
    const std::vector<QVariantList> Counted =
        RunHostCalls(K, {{"SetOleProject", {FOrigProjectHandle}}, {"GetPageCount", {}}});
    K.DropPageCache();
    // Every page's function, in one run.
    std::vector<TPlanCallSpec> Reads;
    for (int P = 0, Count = Counted[1].value(0).toInt(); P < Count; ++P)
        Reads.push_back({"GetPageParms", {P}});
    const std::vector<QVariantList> Parms = RunHostCalls(K, Reads);
    // Nothing goes into the source before what was sent unanswered proved sound.
    CheckUnawaited();
    const auto Function = [&](int P) { return Parms[size_t(P)].value(2).toInt(); };
    // From here on S is the index at which the next page is added; it equals the page count.
    int S = int(Parms.size());
    FJournal.Track(FOrigProjectHandle, FOrigProjectHandle, S);
    int TitlePage = -1;
    String PageTitleWord;
    QVariantList TitleBox;
    // 13 is the function this method gives to a title page. With functions 1, 13, 12 the last page
    // is no title page, so a new one is added at index 3, and the search below finds page 1 as its
    // model.
    if (S == 0 || Function(S - 1) != 13) {
        String Title;
        if (IsCableDiagram())
            Title = GetToolString(51093);
        if (IsTermDiagram())
            Title = GetToolString(15115);
        if (IsPirrowDiagram())
            Title = GetToolString(53510);
        PageTitleWord = Title;
        int E = S - 1;
        while (E >= 0 && Function(E) != 13)
            --E;
        std::vector<TPlanCallSpec> Calls;
        if (E >= 0) {
            // The last title page copied empty through the generated project.
            const std::vector<TPlanCallSpec> Copies{
                {"CopyEmptyPage", {FOrigProjectHandle, FDiagramsProjectHandle, E, 0}},
                {"SetOleProject", {FDiagramsProjectHandle}},
                {"SetReferenceID", {0, 0, String(), String(), String(), String()}},
                {"SetOleProject", {FOrigProjectHandle}},
                {"CopyEmptyPage", {FDiagramsProjectHandle, FOrigProjectHandle, 0, S}}};
            // The copy at position 0 moves the plan's pages in the generated project up by one.
            // The RemovePage among the calls below takes it out, so that the copying loop finds
            // the plan at page 0 again.
            RunChecked(K, Copies, &FJournal);
            Calls = {{"SetReferenceID", {S, 0, String(), String(), String(), String()}},
                     {"SetOleProject", {FDiagramsProjectHandle}},
                     {"RemovePage", {0}},
                     {"SetOleProject", {FOrigProjectHandle}}};
        } else {
            // An empty copy of the plan's first page, without the plan's settings: its paper
            // and title block. A new page came in the program's default paper, under a title
            // block made for another.
            Calls = {{"CopyEmptyPage", {FDiagramsProjectHandle, FOrigProjectHandle, 0, S}}};
            for (const String& Section : ConfigSections())
                Calls.push_back({"ApplicationDataWriteSection", {S, Section, QVariant()}});
            Calls.push_back({"SetPageFunction", {S, 13}});
            Calls.push_back({"SetReferenceID", {S, 0, String(), String(), String(), String()}});
        }
        Calls.push_back({"SetPageNumber", {S, Title}});
        Calls.push_back({"SetPageTitle", {S, Title}});
        Calls.push_back({"GetPageBox", {S}});
        // The page box is read last in this run, because its answer is taken from the end.
        TitleBox = RunChecked(K, Calls, &FJournal).back();
        TitlePage = S;
        ++S;
    }
    const int C = FPlanPageCount;
    std::vector<TPlanCallSpec> Calls;
    for (int I = 0; I < C; ++I) {
        Calls.push_back({"CopyPage", {FDiagramsProjectHandle, FOrigProjectHandle, I, S + I}});
        if (TitlePage >= 0)
            Calls.push_back({"GetPageNumber", {S + I}});
    }
    const std::vector<QVariantList> Copied = RunChecked(K, Calls, &FJournal);
    S += C;
    // All copies are in, so there is nothing left to roll back: a later error leaves the added
    // pages where they are.
    FJournal.Clear();
    // Every copy answered: the source has S pages.
    const int T = S;
    if (TitlePage >= 0) {
        // The plan's pages were drawn behind the generated project's first page, gone since.
        std::vector<TTitlePageEntry> Entries;
        for (int I = 0; I < C; ++I) {
            // Titles were noted under the page's index at drawing time, so the lookup starts from
            // FFirstPage and not from 0. A page without a noted title gets an empty one.
            const auto Noted = FPageTitles.find(FFirstPage + I);
            Entries.push_back({Copied[std::size_t(2 * I + 1)].value(0).toString(),
                               Noted == FPageTitles.end() ? String() : Noted->second});
        }
        FillTitlePage(TitlePage, PageTitleWord, TitleBox, Entries);
    }
    SendUnawaited({{"NewPage", {T - 1}},
                   {"UpdateDrawing", {}},
                   {"NewPage", {T - C}},
                   {"UpdateDrawing", {}},
                   {"SetOleProject", {FDiagramsProjectHandle}}});
    K.DropPageCache();
}

void TCommonDiagram::CreateTermFigureFixed()
{
    TKvn& K = Kvn();
    FTermFigureFixed.reset();
    String Name = FCommonConfig->TerminalSymbolfile;
    // Name is captured by reference, so the second call tries the name found in between. An
    // exception and handle 0 both mean that the symbol could not be made.
    const auto Load = [&] {
        try {
            return K.CreateSymbol(Name);
        } catch (const std::exception&) {
            return int32_t(0);
        }
    };
    int32_t H = Load();
    if (H == 0) {
        // The search needs the source project as the current one; the generated project is made
        // current again before the symbol is loaded there.
        K.SetOleProject(FOrigProjectHandle);
        Name = FindProjectSymbolFile(K, Name);
        K.SetOleProject(FDiagramsProjectHandle);
        try {
            K.TransferLibType(FOrigProjectHandle, FDiagramsProjectHandle, Name);
        } catch (const std::exception&) {
        }
        // The configuration keeps the name that was found, so later steps use the same file. A
        // failed transfer was ignored above because the second load decides.
        FCommonConfig->TerminalSymbolfile = Name;
        H = Load();
    }
    if (H == 0)
        throw ETools(GetToolString(20064) + u' ' + Name);
    FTermFigureFixed = std::make_unique<TKvnSymbolFigure>(ReadSymbolFigure(K, H, true));
}

void TCommonDiagram::CreateSymbolSubstList()
{
    // Without a substitution file of its own the plan takes the list from its settings file.
    const String File = FCommonConfig->SymbolSubstFile.isEmpty() ? FCommonConfig->Inifilename
                                                                 : FCommonConfig->SymbolSubstFile;
    auto List = std::make_unique<TSymbolSubstList>(TSymbolSubstList::ReadFile(File));
    List->CountConnections(Kvn(), [&](const String& AFile) {
        const String Text = GetToolString(20080).replace(QLatin1String("%s"), AFile);
        // Any answer but Ignore asks the thread to stop, closing the box included. The list is
        // still stored below, and GeneratePlan ends at its next test of the stop flag.
        if (MessageDlg(Text, TToolDialogType::Warning, QMessageBox::Abort | QMessageBox::Ignore) !=
            QMessageBox::Ignore)
            Terminate();
    });
    FSymbolSubstList = std::move(List);
}

String TCommonDiagram::SubstituteSymbol(const String& ASymbolFile, const String& ANameText)
{
    // The cache is shared by all diagrams of the process, so an answer found for one plan serves
    // the next; the lock keeps two threads from using it at once.
    static QMutex CacheLock;
    static TSubstAcceptedCache Cache;
    if (!FSymbolSubstList)
        return String();
    const QMutexLocker Locker(&CacheLock);
    // Substitutions that were not accepted are gathered in FNotAcceptedSubsts, which
    // ReportNotAcceptedSubsts shows after the calculation.
    return FSymbolSubstList->SubstituteSymbol(Kvn(), ASymbolFile, ANameText, Cache,
                                              FNotAcceptedSubsts);
}

void TCommonDiagram::ReportNotAcceptedSubsts()
{
    if (FNotAcceptedSubsts.isEmpty())
        return;
    MessageDlg(GetToolString(61005) + u'\r' + FNotAcceptedSubsts.join(u',') +
                   QStringLiteral("\r\r") + GetToolString(61006),
               TToolDialogType::Information, QMessageBox::Ok);
}

void TCommonDiagram::ApplySymbolTextsVisible(const TSymbolTextsVisible& V)
{
    int Flags = 0;
    const auto Set = [&](int AFlag, bool AOn) {
        if (AOn)
            Flags |= AFlag;
    };
    // The project has one flag per kind of text, while the settings distinguish terminals, symbols
    // and cables. A kind is therefore shown as soon as one of them wants it: terminal names and
    // cable types alone give 16 + 32 = 48.
    Set(16, V.TermName || V.SymName || V.CableName);
    Set(128, V.TermFunction || V.SymFunction || V.CableFunction);
    Set(64, V.TermArticle || V.SymArticle || V.CableArticle);
    Set(32, V.TermType || V.SymType || V.CableType);
    Set(1, V.TermConnName || V.SymConnName);
    Set(2, V.TermConnFunction || V.SymConnFunction);
    Set(8, V.TermConnDescription || V.SymConnDescription);
    Set(4, V.TermConnLabel || V.SymConnLabel);
    SendUnawaited({{"SetProjectTextsVisible", {Flags, Flags}}});
}

void TCommonDiagram::MoveUndrawnSymbolsOntoPage()
{
    TKvn& K = Kvn();
    const std::vector<int32_t> Handles = K.GetSymbolHandles(0);
    std::vector<TPlanCallSpec> Reads;
    for (int32_t H : Handles)
        Reads.push_back({"GetSymbolPos", {0, H}});
    const std::vector<QVariantList> Pos = RunHostCalls(K, Reads);
    std::vector<TPlanCallSpec> Moves;
    for (size_t I = 0; I < Handles.size(); ++I) {
        // Ends the loop before the X position leaves the range of int, which happens after index
        // 214745. The sum is made in 64 bits so that the test itself cannot overflow.
        if (30000 + 10000 * qint64(I) > INT_MAX)
            break;
        if (Pos[I].value(0).toInt() < -1000) {
            // The place follows from the symbol's index in the list, not from how many were moved:
            // index 2 goes to X 50000 even if the first two stay. No two moved symbols share a
            // position.
            Moves.push_back(
                {"MoveSymbol", {0, Handles[I], 0, int(30000 + 10000 * I), 50000, 0, -1}});
            if (DebugSwitches().TestChecks)
                MessageDlg(QStringLiteral("TEST: Symbol not drawn"), TToolDialogType::Error,
                           QMessageBox::Ok);
        }
    }
    RunChecked(K, Moves);
}

// Registry and plan sets.

void RegisterDiagramClass(TDiagramClass AClass, TDiagramMaker AMaker)
{
    // A second registration for the same class replaces the first.
    Makers()[AClass] = std::move(AMaker);
}

std::unique_ptr<TCommonDiagram> CreateDiagram(TCommonConfig* AConfig, bool AUpdate,
                                              bool AMultiUpdate, const TUpdateData& AUpdateData)
{
    const auto Found = Makers().find(AConfig->GetDiagramClass());
    // An empty maker counts as none. AConfig must not be null, as its class is asked for above.
    if (Found == Makers().end() || !Found->second)
        throw Exception(QStringLiteral("No generation for this plan kind"));
    return Found->second(AConfig, AUpdate, AMultiUpdate, AUpdateData);
}

void SetDiagramRunner(TDiagramRunner ARunner)
{
    Runner() = std::move(ARunner);
}

TEnumPlans::TEnumPlans(const TCommonConfigArray& AConfigs, const TUpdateDataArray& AUpdateData)
    : FConfigArray(AConfigs)
{
    // One index walks through both lists, so there must be an update entry for each configuration;
    // surplus entries are harmless.
    if (AUpdateData.size() < AConfigs.size())
        throw ERangeError(QStringLiteral("Range check error"));
    FUpdateDataArray.assign(AUpdateData.begin(), AUpdateData.end());
}

TCommonConfig* TEnumPlans::CurrentConfig() const
{
    // Raises once the list is through; callers test Eof before asking.
    if (FIndex < 0 || FIndex >= int(FConfigArray.size()))
        throw ERangeError(QStringLiteral("Range check error"));
    return FConfigArray[size_t(FIndex)];
}

TUpdateData TEnumPlans::CurrentUpdateData() const
{
    if (FIndex < 0 || FIndex >= int(FUpdateDataArray.size()))
        throw ERangeError(QStringLiteral("Range check error"));
    return FUpdateDataArray[size_t(FIndex)];
}

TGenerateDiagrams::TGenerateDiagrams(const TCommonConfigArray& AConfigs,
                                     const TUpdateDataArray& AUpdateData, bool AUpdate)
    : FUpdate(AUpdate), FEnumPlans(AConfigs, AUpdateData)
{}

// Runs the plans strictly one after another in a single window, and ends at the first one that
// fails or is stopped.
void TGenerateDiagrams::DrawAllDiagrams()
{
    int Shift = 0;
    std::unique_ptr<TFormExecution> Window;
    // The window lets go of a thread only when it is bound to the next one.
    std::unique_ptr<TCommonDiagram> Previous;
    bool Stopped = false;
    int Number = 0;
    while (FOk && !FEnumPlans.Eof() && !Stopped) {
        TCommonConfig* Config = FEnumPlans.CurrentConfig();
        TUpdateData U = FEnumPlans.CurrentUpdateData();
        // Page indices were taken before the first plan ran. If an update added one page, a later
        // plan at pages 12 to 14 is now at 13 to 15. This holds only when the plans come in page
        // order.
        U.FFirstPageExistingPlan += Shift;
        U.FLastPageExistingPlan += Shift;
        // -1 means no kept pages and must not be shifted into a real index.
        if (U.FLeavesAsIsPagesFrom != -1)
            U.FLeavesAsIsPagesFrom += Shift;
        if (U.FLeavesAsIsPagesTo != -1)
            U.FLeavesAsIsPagesTo += Shift;
        std::unique_ptr<TCommonDiagram> Thread =
            CreateDiagram(Config, FUpdate, FEnumPlans.Count() > 1, U);
        ++Number;
        String Caption = Thread->GetCaption();
        if (!Window) {
            Window = CreateExecutionForm(Thread.get(), Caption, QStringLiteral("..."));
        } else {
            Window->SetThreadObject(Thread.get());
            // The plan before disallowed Abort for its commit; this one may be aborted again.
            Window->FlushPending();
            // Done after the pending commands were flushed, or a late one from the plan before
            // could disable the button again.
            Window->ButtonAbort->setEnabled(true);
        }
        Previous.reset();
        if (FEnumPlans.Count() > 1)
            Caption += QStringLiteral(" (%1)").arg(Number);
        Window->setWindowTitle(Caption);
        FCaptions << Caption;
        TFormExecution* W = Window.get();
        if (Runner()) {
            Runner()(*Thread, *W);
        } else {
            // The callbacks hold a bare pointer to the window. WaitFor below ends the worker
            // before the window can be released.
            Thread->BuildDiagram([W](TExecFormCommand C) { W->Command(C); },
                                 [W](const String& T) { W->LogProc(T); },
                                 [W](const String& T) { W->ProgressProc(T); });
            if (!W->isVisible())
                W->exec();
            Thread->WaitFor();
        }
        if (!Thread->GeneratedOk())
            FOk = false;
        Stopped = Thread->Terminated();
        // Added up over the plans, and negative when a plan became shorter.
        Shift += Thread->AddedPagesAfterUpdate();
        Previous = std::move(Thread);
        FEnumPlans.Next();
    }
    Window.reset();
    Previous.reset();
    QCoreApplication::processEvents();
}

bool GeneratePlans(bool AUpdate, const TCommonConfigArray& AConfigs,
                   const TUpdateDataArray& AUpdateData)
{
    TGenerateDiagrams Set(AConfigs, AUpdateData, AUpdate);
    Set.DrawAllDiagrams();
    return Set.Ok();
}

bool GenerateOnePlan(bool AUpdate, TCommonConfig* AConfig, const TUpdateData& AUpdateData)
{
    return GeneratePlans(AUpdate, {AConfig}, {AUpdateData});
}

void FinishPlanRun(TKvn* AKvn)
{
    const TKvnListsInit Lists = TKvn::KvnListsInitialized();
    // Nothing is left over in the usual case. Otherwise the fact is logged even without a
    // connection, and the lists are freed only with one.
    if (!Lists.TermListInitialized && !Lists.CableListInitialized && !Lists.ConnListInitialized)
        return;
    // A box here would hang a batch run at its end.
    WriteLog(QStringLiteral("Kvn Lists was not destroyed!!"));
    if (!AKvn)
        return;
    try {
        AKvn->FreeTermList();
        AKvn->FreeCableList();
        if (Lists.ConnListInitialized)
            AKvn->FreeConnList();
    } catch (const std::exception& E) {
        // The program may be gone at this end; what it kept goes with it.
        WriteLog(QString::fromUtf8(E.what()));
    }
}

} // namespace plan

#pragma once
// The generation driver: one plan generated in a worker thread into a project made for the run,
// then appended to the source project, put in place of the plan it updates, or left open; and
// the plan sets that run several plans under one progress window.

#include "PlanConfig.h"
#include "PlanRefDes.h"
#include "PlanRoutines.h"
#include "PlanSubst.h"

#include "tools/toolkit/FormExecution.h"

#include "platform/graphics/GraphicsTypes.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class TKvn;

namespace plan {

class TPlanHost;
class TKvnSymbolFigure;

// Page indexes of the source project.
struct TUpdateData {
    int32_t FFirstPageExistingPlan = -1;
    int32_t FLastPageExistingPlan = -1;
    // -1 in From: no page of the old plan is kept as it is.
    int32_t FLeavesAsIsPagesFrom = -1;
    int32_t FLeavesAsIsPagesTo = -1;
    int32_t FAddedPages = 0;
};
using TUpdateDataArray = std::vector<TUpdateData>;
// Not owned.
using TCommonConfigArray = std::vector<TCommonConfig*>;

// The page changes made in the source project while a plan goes into it, undone newest first
// so the project is as before when the run fails before its commit.
// The page changes made in the source project while a plan goes into it, undone newest first
// so the project is as before when the run fails before its commit. They are taken from the
// answers of the runs: the journal follows the source's pages as the calls that answered true
// changed them, so an undo goes to the page a change was made on.
class TPageJournal {
public:
    // The source project (AProject) as the next run finds it: ACount pages, the numbers of
    // those it may renumber, ACurrent the old interface's current project.
    void Track(int AProject, int ACurrent, int ACount, const std::map<int, String>& ANumbers = {});
    // A run's calls, their out-values and whether each was made (not failed).
    void Made(const std::vector<TPlanCallSpec>& ACalls, const std::vector<QVariantList>& AOut,
              const std::vector<bool>& AMade);
    bool Empty() const { return FSteps.empty(); }
    void Clear() { FSteps.clear(); }
    // In one run on the current project of the old interface.
    void Undo(TKvn& AKvn);

private:
    struct TStep {
        int Page;
        bool Renumber;
        String OldNumber;
    };
    struct TPage {
        bool Ours = false;
        bool Known = false;
        String Number;
    };
    std::vector<TStep> FSteps;
    int FProject = 0;
    int FCurrent = 0;
    std::vector<TPage> FPages;
};

class TCommonDiagram : public TToolsThread {
    Q_OBJECT
public:
    TCommonDiagram(TCommonConfig* AConfig, bool AUpdate, bool AMultiUpdate,
                   const TUpdateData& AUpdateData);
    // Waits for the worker: its run uses the diagram's members.
    ~TCommonDiagram() override;

    virtual String GetCaption() = 0;
    virtual void SetConfig(TCommonConfig* AConfig) { FCommonConfig = AConfig; }
    virtual void ExecuteRequestData() = 0;
    virtual void ExecuteCalculation() = 0;
    virtual bool IsCableDiagram() const { return false; }
    virtual bool IsTermDiagram() const { return false; }
    virtual bool IsPirrowDiagram() const { return false; }
    virtual void PreparePageBox();
    virtual void TransferSymbols(int ASrcProject, int ADestProject) = 0;
    virtual void RemoveAllKvnSymbols() = 0;
    // A tool exception as a warning (the page range first in a multi-plan run); any other to
    // the crash reporter. Called by the run; the boxes go to the window thread.
    virtual void ShowGenerationError(std::exception_ptr AError);
    virtual void CheckConfigOk() = 0;
    // Adds and draws the plan pages through AddPage.
    virtual void Show() = 0;
    // The configuration on that page of the old interface's current project.
    virtual void SaveConfig(int APage) = 0;
    virtual void RemoveConfigOnPage(int APage) = 0;
    // The application-data sections a plan keeps its configuration in.
    virtual QStringList ConfigSections() const = 0;
    virtual void SortKvnData() {}
    virtual void CreateTermFigureFixed();
    virtual String GetProgType() const;

    // Keeps the three procedures (the progress window's) and starts the worker, which binds its
    // own facade; the calling thread's connection stays as it is.
    void BuildDiagram(TExecFormCommandProc AExecFormCommand, TProgressProc AErrorLog,
                      TProgressProc AProgress);
    // The procedures without starting the worker (a host that runs the plan itself).
    void SetProcs(TExecFormCommandProc AExecFormCommand, TProgressProc AErrorLog,
                  TProgressProc AProgress);
    // The whole run on the calling thread over AKvn (a host that runs the program in process).
    void Run(TKvn& AKvn);

    // Page AN of the generated project with its headers; only at the end of it. The calls that
    // need no answer are sent without waiting; calls sent later run after them, and the driver
    // reads their answers when the plan is drawn (CollectAddedPages).
    void AddPage(int AN, const String& AHeader1, const String& AHeader2);
    // The answers of the pages added so far: 20067 when one failed.
    void CollectAddedPages();
    void SendPageCalls(TKvn& AKvn, const std::vector<TPlanCallSpec>& ACalls);
    // The substitute file for a symbol, or empty.
    String SubstituteSymbol(const String& ASymbolFile, const String& ANameText);
    void CreateSymbolSubstList();
    void ReportNotAcceptedSubsts();
    int GetPlanPageFunction() const;

    bool DrawIt() const { return FDrawIt; }
    void SetDrawIt(bool AValue) { FDrawIt = AValue; }
    int FirstPage() const { return FFirstPage; }
    TKvnSymbolFigure* TermFigureFixed() const { return FTermFigureFixed.get(); }
    int AddedPagesAfterUpdate() const { return FAddedPagesAfterUpdate; }
    int OrigProjectHandle() const { return FOrigProjectHandle; }
    int DiagramsProjectHandle() const { return FDiagramsProjectHandle; }
    const TRect& RelPagebox() const { return FRelPagebox; }
    const TRect& AbsPagebox() const { return FAbsPagebox; }
    // Over the bus: the generated project's drawing (nil in process and before it is made).
    const kvn::bus::TKvnBusObject& DiagramsDrawingBus() const { return FDiagramsBus.Drawing; }
    // The page box cut to the page's frame (the sheet inside its margins), in the plan's
    // orientation as RelPagebox; the page box itself where the program names no frame.
    TRect RelPageboxInFrame() const;
    // The same in page coordinates, as AbsPagebox.
    TRect AbsPageboxInFrame() const;
    bool GeneratedOk() const { return FGeneratedOk; }
    bool InternalError() const { return FInternalError; }
    bool Update() const { return FUpdate; }
    bool MultiUpdate() const { return FMultiUpdate; }
    const TUpdateData& UpdateData() const { return FUpdateData; }
    TCommonConfig* CommonConfig() const { return FCommonConfig; }
    const QStringList& NotAcceptedSubsts() const { return FNotAcceptedSubsts; }

    // The run's facade and host: valid while the run is on.
    TKvn& Kvn() const;
    TPlanHost& Host() const;

    // Sends a command to the progress window, when there is one.
    void ExecFormCommand(TExecFormCommand ACommand);
    void Progress(const String& AText);
    void ErrorLog(const String& AText);
    // The title a page of the generated project got, for the plan's title page.
    void NotePageTitle(int APage, const String& ATitle);

protected:
    void Execute() override;

private:
    void GeneratePlan();
    // Calls whose answers nothing needs at once: sent without waiting, in order with every
    // later call; their answers are read by CheckUnawaited (a failure raises there). In process
    // they run at once.
    void SendUnawaited(const std::vector<TPlanCallSpec>& ACalls);
    void CheckUnawaited();
    // The program's cursor: its answers are read at the end of the run and its failures change
    // nothing of the plan.
    void SendCursor(int ACursor);
    // The project of that handle becomes the program's active document.
    void ActivateProject(int AHandle, const kvn::bus::TKvnBusObject& ADocument);
    // Over the bus: the generated project's page collection (found on first use).
    const kvn::bus::TKvnBusObject& DiagramsPagesBus();
    void ApplySymbolTextsVisible(const TSymbolTextsVisible& AVisible);
    void CopyLeaveAsIsPages();
    void ReplaceExistingPlan();
    // The plan's name and its pages on its title page (APage of the source project, whose
    // drawing area ABox is).
    void FillTitlePage(int APage, const String& ATitle, const QVariantList& ABox,
                       const std::vector<TTitlePageEntry>& AContents);
    void AddPlanToProject();
    void MoveUndrawnSymbolsOntoPage();
    void BringWindowsToFront();
    // The terminal symbol and page headers named without folder, as the shipped ones are
    // offered, found in the program's symbol folders for the run.
    void ResolveLibrarySymbols();
    bool AskAddToProject();
    // The second header of page APage of the generated project: empty when it has fewer.
    String HeaderFile(int APage, int AIndex);
    // The frame of that page of the generated project, or (ASource) of the source project.
    TRect PageFrame(int APage, bool ASource = false);
    void SetHeader(int APage, int AIndex, const String& AFile);
    // A header's library type goes into the generated project once a run.
    void TransferHeader(const String& AFile);

    bool FDrawIt = true;
    int FFirstPage = 1;
    std::map<int, String> FPageTitles;
    bool FMultiUpdate = false;
    std::unique_ptr<TKvnSymbolFigure> FTermFigureFixed;
    int FAddedPagesAfterUpdate = 0;
    TCommonConfig* FCommonConfig = nullptr;
    String FFirstPageNumberInProjectPlan;
    bool FUpdate = false;
    TUpdateData FUpdateData;
    std::unique_ptr<TSymbolSubstList> FSymbolSubstList;
    QStringList FNotAcceptedSubsts;
    int FOrigProjectHandle = 0;
    int FDiagramsProjectHandle = 0;
    TRect FRelPagebox{0, 0, 0, 0};
    TRect FAbsPagebox{0, 0, 0, 0};
    TRect FAbsFramebox{0, 0, 0, 0};
    bool FGeneratedOk = false;
    bool FInternalError = false;

    TExecFormCommandProc FExecFormCommand;
    TProgressProc FErrorLog;
    TProgressProc FProgress;
    TKvn* FKvn = nullptr;
    std::unique_ptr<TPlanHost> FHost;
    TPageJournal FJournal;
    QStringList FTransferredHeaders;
    int FDestPageCount = -1;
    // The first page an update added, and its headers: the pattern of the pages after it.
    int FTemplatePage = -1;
    QStringList FTemplateHeaders;
    int FDestPageCountOf = 0;
    TDeferredHostCalls FAddedPages;
    TDeferredHostCalls FUnawaited;
    std::vector<kvn::bus::TBusPendingCall> FUnawaitedObjectCalls;
    TDeferredHostCalls FCursorCalls;
    // The pages of the generated plan once its initial page is gone.
    int FPlanPageCount = 0;
    // Over the bus: both projects' objects, found once a run.
    TBusProject FOrigBus;
    TBusProject FDiagramsBus;
    kvn::bus::TKvnBusObject FDiagramsPages;
    TRunRefDes FRefDes;
};

// Makes the generation thread of a plan kind; the plan kinds register theirs at start-up.
using TDiagramMaker = std::function<std::unique_ptr<TCommonDiagram>(
    TCommonConfig* AConfig, bool AUpdate, bool AMultiUpdate, const TUpdateData& AUpdateData)>;
void RegisterDiagramClass(TDiagramClass AClass, TDiagramMaker AMaker);
// "No generation for this plan kind" when none is registered.
std::unique_ptr<TCommonDiagram> CreateDiagram(TCommonConfig* AConfig, bool AUpdate,
                                              bool AMultiUpdate, const TUpdateData& AUpdateData);

// How a plan set runs each plan: by default in its worker under the set's progress window. A
// host running the program in process hands its own (the plan run on its thread).
using TDiagramRunner = std::function<void(TCommonDiagram& ADiagram, TFormExecution& AWindow)>;
void SetDiagramRunner(TDiagramRunner ARunner);

class TEnumPlans {
public:
    // "Range check error" when there is less update data than configurations.
    TEnumPlans(const TCommonConfigArray& AConfigs, const TUpdateDataArray& AUpdateData);
    TCommonConfig* CurrentConfig() const;
    TUpdateData CurrentUpdateData() const;
    void Next() { ++FIndex; }
    bool Eof() const { return FIndex >= int(FConfigArray.size()); }
    int Count() const { return int(FUpdateDataArray.size()); }

private:
    TCommonConfigArray FConfigArray;
    TUpdateDataArray FUpdateDataArray;
    int FIndex = 0;
};

class TGenerateDiagrams {
public:
    TGenerateDiagrams(const TCommonConfigArray& AConfigs, const TUpdateDataArray& AUpdateData,
                      bool AUpdate);
    void DrawAllDiagrams();
    bool Ok() const { return FOk; }
    // The window's captions of the plans run (for the windows that follow the run).
    const QStringList& Captions() const { return FCaptions; }

private:
    bool FUpdate;
    TEnumPlans FEnumPlans;
    bool FOk = true;
    QStringList FCaptions;
};

bool GeneratePlans(bool AUpdate, const TCommonConfigArray& AConfigs,
                   const TUpdateDataArray& AUpdateData);
bool GenerateOnePlan(bool AUpdate, TCommonConfig* AConfig, const TUpdateData& AUpdateData);

// The program's end: one log line when a list of the program was left built, and the lists
// freed through AKvn (none: only the line).
void FinishPlanRun(TKvn* AKvn = nullptr);

} // namespace plan

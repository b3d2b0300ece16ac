#include "PlanDriver.h"

#include "PlanDebug.h"
#include "PlanRefDes.h"
#include "PlanRoutines.h"
#include "PlanSymbols.h"

#include "tools/toolclient/Kvn.h"

#include "libraries/automation/abi/AllSafe.h"
#include "libraries/automation/abi/OleDrawingProxy.h"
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

#include <climits>
#include <string_view>

namespace plan {

namespace {

const char* const OldPageMarkHead = "\u00a4%\u00a4%&\u00a4%&delete Index";
const char* const OldPageMarkTail = "\u00a4%\u00a4%&\u00a4%";
const char* const NewPageMark = "\u00a4%\u00a4%\u00a4%\u00a4%newpage\u00a4%\u00a4%\u00a4%\u00a4%";

String OldPageMark(int APage)
{
    return QString::fromUtf8(OldPageMarkHead) + QString::number(APage) +
           QString::fromUtf8(OldPageMarkTail);
}

// A call of a run that answers false failed.
void CheckAnswers(const std::vector<QVariantList>& AOut, const std::vector<TPlanCallSpec>& ACalls)
{
    for (size_t K = 0; K < AOut.size(); ++K) {
        const std::string_view M = ACalls[K].Member;
        const bool Answers = M == "CopyPage" || M == "CopyEmptyPage" || M == "SetPageNumber" ||
                             M == "SetReferenceID" ||
                             (M == "PlaceHeader" && !ACalls[K].In.value(1).toString().isEmpty());
        if (Answers && !(AOut[K].isEmpty() ? false : AOut[K].back().toBool()))
            throw Exception(QStringLiteral("%1 failed").arg(QString::fromLatin1(ACalls[K].Member)));
    }
}

void RunChecked(TKvn& AKvn, const std::vector<TPlanCallSpec>& ACalls)
{
    if (ACalls.empty())
        return;
    const std::vector<QVariantList> Out = RunHostCalls(AKvn, ACalls);
    AKvn.DropPageCache();
    CheckAnswers(Out, ACalls);
}

// The program names a page's header by its file name only.
bool SameFileName(const String& A, const String& B)
{
    const auto Name = [](const String& S) {
        return S.mid(std::max(S.lastIndexOf(u'/'), S.lastIndexOf(u'\\')) + 1);
    };
    return Name(A).compare(Name(B), Qt::CaseInsensitive) == 0;
}

void Check(bool AOk, const char* AWhat)
{
    if (!AOk)
        throw Exception(QStringLiteral("%1 failed").arg(QString::fromLatin1(AWhat)));
}

// The project of that handle becomes the program's active document.
void ActivateProject(TKvn& AKvn, int AHandle)
{
    if (AKvn.InProcess()) {
        if (const kvn::KvnPtr<kvn::IKvnDocument> Document = AKvn.GetProjectFromHandle(AHandle))
            kvn::safe::IKvnApplication(AKvn.ApplicationIntf()).Set_ActiveDocument(Document);
    } else if (const kvn::bus::IKvnApplicationProxy* App = AKvn.ApplicationBus()) {
        const kvn::bus::TKvnBusObject Document = AKvn.GetProjectFromHandleBus(AHandle);
        if (!Document.IsNil())
            App->Set_ActiveDocument(Document);
    }
}

// Header AIndex of a page of the program's active project through the object model, over the
// bus: the file of its library type (empty when the page has fewer headers), and setting it.
struct TBusPageHeaders {
    kvn::bus::TKvnBusObject Drawing;
    kvn::bus::TKvnBusObject Page;

    TBusPageHeaders(TKvn& AKvn, int APage)
    {
        namespace bus = kvn::bus;
        Drawing = AKvn.GetActiveDrawingBus();
        Page = bus::IKvnPagesProxy(bus::IKvnDrawingProxy(Drawing).Get_Pages()).Get_Item(APage);
    }
    String File(int AIndex) const
    {
        namespace bus = kvn::bus;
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
        bus::TKvnBusObject LibType;
        if (!AFile.isEmpty())
            LibType =
                bus::IKvnLibTypesProxy(bus::IKvnDrawingProxy(Drawing).Get_LibTypes()).Load(AFile);
        bus::IKvnPage2Proxy(Page).SetPageHeaderLibTypeAt(AIndex, LibType);
    }
};

std::map<TDiagramClass, TDiagramMaker>& Makers()
{
    static std::map<TDiagramClass, TDiagramMaker> Registry;
    return Registry;
}

TDiagramRunner& Runner()
{
    static TDiagramRunner Current;
    return Current;
}

} // namespace

void TPageJournal::Undo(TKvn& AKvn)
{
    std::vector<TPlanCallSpec> Calls;
    for (auto Step = FSteps.rbegin(); Step != FSteps.rend(); ++Step) {
        if (Step->Renumber)
            Calls.push_back({"SetPageNumber", {Step->Page, Step->OldNumber}});
        else
            Calls.push_back({"RemovePage", {Step->Page}});
    }
    FSteps.clear();
    RunChecked(AKvn, Calls);
}

TCommonDiagram::TCommonDiagram(TCommonConfig* AConfig, bool AUpdate, bool AMultiUpdate,
                               const TUpdateData& AUpdateData)
    : FMultiUpdate(AMultiUpdate), FUpdate(AUpdate), FUpdateData(AUpdateData)
{
    SetConfig(AConfig);
    if (AConfig)
        PlanGlobals().SetSnap(AConfig->Snap);
}

TCommonDiagram::~TCommonDiagram()
{
    WaitFor();
}

TKvn& TCommonDiagram::Kvn() const
{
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
        ShowGenerationError(std::current_exception());
        return;
    }
    Run(Binding->Kvn());
}

void TCommonDiagram::Run(TKvn& AKvn)
{
    FKvn = &AKvn;
    try {
        AKvn.SetCursor(-11);
    } catch (const Exception&) {
    }
    GeneratePlan();
    try {
        AKvn.SetCursor(0);
    } catch (const Exception&) {
    }
    FHost.reset();
    FKvn = nullptr;
}

int TCommonDiagram::GetPlanPageFunction() const
{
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

void TCommonDiagram::BringWindowsToFront()
{
    Synchronize([] {
        for (QWidget* W : QApplication::topLevelWidgets()) {
            if (W->isVisible() && !W->isModal())
                W->raise();
        }
    });
}

bool TCommonDiagram::AskAddToProject()
{
    if (PlanGlobals().BatchMode())
        return true;
    TKvn& K = Kvn();
    K.SetCursor(0);
    const String Text = GetToolString(15112).replace(QLatin1String("%s"), GetProgType()) + u'\r' +
                        GetToolString(15113);
    const bool Yes = MessageDlg(Text, TToolDialogType::Confirmation,
                                QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    K.SetCursor(-11);
    return Yes;
}

void TCommonDiagram::GeneratePlan()
{
    TKvn& K = Kvn();
    int NewProject = 0;
    FJournal.Clear();
    try {
        FOrigProjectHandle = 0;
        K.GetActiveProjectHandle();
        FOrigProjectHandle = K.GetActiveProject();
        FHost =
            std::make_unique<TPlanHost>(K, K.InProcess() ? K.GetActiveOleProject().Get() : nullptr);
        FHost->SetSourceProject(FOrigProjectHandle);
        ReadRefDesFormats(K, FOrigProjectHandle);
        Progress(GetToolString(15106));
        FFirstPageNumberInProjectPlan =
            FUpdate ? K.GetPageNumber(FUpdateData.FFirstPageExistingPlan) : String();
        if (!Terminated())
            ExecuteRequestData();
        if (!Terminated())
            SortKvnData();
        if (!Terminated()) {
            NewProject =
                K.CreateProject(FCommonConfig->NewProjectName, FCommonConfig->NewProjectFilename);
            if (NewProject == 0)
                throw Exception(GetToolString(20073));
            CopyRefDesSettings(K, FOrigProjectHandle, NewProject);
            BringWindowsToFront();
            K.SetOleProject(NewProject);
            K.DropPageCache();
            for (const String& Header : {FCommonConfig->PageHeader1, FCommonConfig->PageHeader2}) {
                if (!Header.isEmpty())
                    K.TransferLibType(FOrigProjectHandle, 0, Header);
            }
            K.SetPageNumber(0, QStringLiteral("..."));
            FDiagramsProjectHandle = NewProject;
            TStringList Mark;
            Mark.Add(QStringLiteral("AutoGenerated=1"));
            K.SetApplicationData(&Mark, true);
            if (FUpdate)
                CopyLeaveAsIsPages();
            else
                ApplySymbolTextsVisible(FCommonConfig->SymbolTextsVisible);
        }
        if (!Terminated())
            PreparePageBox();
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
        CollectAddedPages();
        if (!Terminated()) {
            K.SetCursor(0);
            ExecFormCommand(TExecFormCommand::ecShowLog);
            K.SetCursor(-11);
        }
        bool AddToProject = false;
        bool NoPlanPages = false;
        if (!Terminated()) {
            K.SetOleProject(FDiagramsProjectHandle);
            // The program keeps a project's last page: a plan without pages leaves the initial
            // one, and nothing goes into the source project.
            NoPlanPages = K.GetPageCount() <= 1;
            if (!NoPlanPages)
                K.RemovePage(0);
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
                K.SetOleProject(FDiagramsProjectHandle);
                SaveConfig(0);
                if (AddToProject)
                    AddPlanToProject();
            }
        }
        if ((Terminated() && NewProject != 0) || FUpdate || AddToProject || NoPlanPages) {
            ActivateProject(K, FOrigProjectHandle);
            K.CloseProject(NewProject, false);
            NewProject = 0;
            K.SetOleProject(FOrigProjectHandle);
        }
        FSymbolSubstList.reset();
        if (!Terminated())
            MoveUndrawnSymbolsOntoPage();
        FGeneratedOk = true;
    } catch (...) {
        const std::exception_ptr Error = std::current_exception();
        // The source project goes back to what it was before the plan went into it.
        if (!FJournal.Empty()) {
            try {
                K.SetOleProject(FOrigProjectHandle);
                FJournal.Undo(K);
            } catch (const std::exception& E) {
                ErrorLog(QStringLiteral("\u00a41") + QString::fromUtf8(E.what()));
            }
        }
        if (NewProject != 0) {
            try {
                ActivateProject(K, FOrigProjectHandle);
                K.CloseProject(NewProject, false);
                K.SetOleProject(FOrigProjectHandle);
            } catch (const std::exception&) {
            }
        }
        FSymbolSubstList.reset();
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

void TCommonDiagram::ClearPageRefDes(int APage)
{
    RunChecked(Kvn(), {{"SetReferenceID", {APage, 0, String(), String(), String(), String()}}});
}

void TCommonDiagram::PreparePageBox()
{
    TKvn& K = Kvn();
    const TCommonConfig& C = *FCommonConfig;
    K.SetOleProject(FDiagramsProjectHandle);
    const int P = K.GetPageCount();
    if (FUpdate) {
        Check(K.CopyEmptyPage(FOrigProjectHandle, FDiagramsProjectHandle,
                              FUpdateData.FFirstPageExistingPlan, P),
              "CopyEmptyPage");
        ClearPageRefDes(P);
    } else {
        K.NewPage(P);
        if (!C.PageHeader1.isEmpty()) {
            K.TransferLibType(FOrigProjectHandle, FDiagramsProjectHandle, C.PageHeader1);
            if (!K.PlaceHeader(P, C.PageHeader1))
                throw ETools(GetToolString(20071));
        }
        if (!C.PageHeader2.isEmpty() && !SameFileName(HeaderFile(P, 1), C.PageHeader2)) {
            K.TransferLibType(FOrigProjectHandle, FDiagramsProjectHandle, C.PageHeader2);
            SetHeader(P, 1, C.PageHeader2);
            if (!SameFileName(HeaderFile(P, 1), C.PageHeader2))
                throw ETools(GetToolString(20071));
        }
    }
    String Current;
    K.GetHeaderFileName(P, Current);
    if (Current != C.PageHeader1 && !C.PageHeader1.isEmpty()) {
        K.TransferLibType(FOrigProjectHandle, FDiagramsProjectHandle, C.PageHeader1);
        K.PlaceHeader(P, C.PageHeader1);
    }
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    K.GetPageBox(P, X1, Y1, X2, Y2);
    K.RemovePage(P);
    X1 = CeilToSnap(X1);
    X2 = FloorToSnap(X2);
    Y2 = FloorToSnap(Y2);
    Y1 = CeilToSnap(Y1);
    FAbsPagebox = TRect(X1, Y2, X2, Y1);
    FRelPagebox = C.TopToBottom ? FAbsPagebox : TRect(Y1, X2, Y2, X1);
    const qint64 High =
        std::abs(qint64(FRelPagebox.Top) - FRelPagebox.Bottom) - C.TopMargin - C.BottomMargin;
    const qint64 Wide =
        std::abs(qint64(FRelPagebox.Right) - FRelPagebox.Left) - 2 * qint64(C.HorMargin);
    if (High < 100000 || Wide < 50000)
        throw ETools(GetToolString(60000));
}

String TCommonDiagram::HeaderFile(int APage, int AIndex)
{
    TKvn& K = Kvn();
    if (AIndex == 0) {
        String Name;
        K.GetHeaderFileName(APage, Name);
        return Name;
    }
    if (!K.InProcess())
        return TBusPageHeaders(K, APage).File(AIndex);
    return K.GetPageHeaderFilename(K.GetActiveOleProject().Get(), APage, AIndex);
}

void TCommonDiagram::SetHeader(int APage, int AIndex, const String& AFile)
{
    TKvn& K = Kvn();
    if (AIndex == 0) {
        Check(K.PlaceHeader(APage, AFile), "PlaceHeader");
        return;
    }
    if (!K.InProcess()) {
        TBusPageHeaders(K, APage).Set(AIndex, AFile);
        return;
    }
    K.SetPageHeader(K.GetActiveOleProject().Get(), APage, AIndex, AFile);
}

void TCommonDiagram::TransferHeader(const String& AFile)
{
    if (AFile.isEmpty() || FTransferredHeaders.contains(AFile))
        return;
    Kvn().TransferLibType(FOrigProjectHandle, FDiagramsProjectHandle, AFile);
    FTransferredHeaders << AFile;
}

void TCommonDiagram::AddPage(int AN, const String& AHeader1, const String& AHeader2)
{
    TKvn& K = Kvn();
    // The count is known after a page added here; anything else makes it read again.
    if (FDestPageCount < 0 || FDestPageCountOf != FDiagramsProjectHandle) {
        K.SetOleProject(FDiagramsProjectHandle);
        FDestPageCount = K.GetPageCount();
        FDestPageCountOf = FDiagramsProjectHandle;
    }
    if (AN < FDestPageCount)
        throw Exception(QStringLiteral("NewPage cannot insert page, only add"));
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
            const std::vector<QVariantList> Out = RunHostCalls(K, Calls);
            K.DropPageCache();
            CheckAnswers(Out, Calls);
            RemoveConfigOnPage(AN);
            if (Out.back().value(0).toString() != AHeader1 && !AHeader1.isEmpty()) {
                TransferHeader(AHeader1);
                SetHeader(AN, 0, AHeader1);
            }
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
        throw Exception(GetToolString(20067));
    }
}

void TCommonDiagram::SendPageCalls(TKvn& AKvn, const std::vector<TPlanCallSpec>& ACalls)
{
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
    if (FUpdateData.FLeavesAsIsPagesFrom == -1)
        return;
    TKvn& K = Kvn();
    K.SetOleProject(FOrigProjectHandle);
    K.DropPageCache();
    const std::unique_ptr<TStringList> Numbers = K.GetPageNumbers();
    K.SetOleProject(FDiagramsProjectHandle);
    std::vector<TPlanCallSpec> Calls;
    int Kept = 0;
    for (int P = FUpdateData.FLeavesAsIsPagesTo; P >= FUpdateData.FLeavesAsIsPagesFrom; --P) {
        if (P < 0 || P >= Numbers->Count())
            throw Exception(QStringLiteral("Page %1 to keep is not in the project").arg(P + 1));
        Calls.push_back({"CopyPage", {FOrigProjectHandle, FDiagramsProjectHandle, P, 1}});
        Calls.push_back({"SetPageNumber", {1, (*Numbers)[P]}});
        ++Kept;
    }
    RunChecked(K, Calls);
    FFirstPage = Kept + 1;
}

void TCommonDiagram::CheckOldPlanPages(int AFirst, int ALast, int AFunction)
{
    TKvn& K = Kvn();
    K.DropPageCache();
    const std::vector<TKvnPageInfo>& Pages = K.Pages();
    for (int P = ALast; P >= AFirst; --P) {
        if (P < 0 || P >= int(Pages.size()) || Pages[size_t(P)].Function != AFunction)
            throw Exception(QStringLiteral("Error during page deletion"));
    }
}

void TCommonDiagram::ReplaceExistingPlan()
{
    TKvn& K = Kvn();
    const int First = FUpdateData.FFirstPageExistingPlan;
    const int Last = FUpdateData.FLastPageExistingPlan;
    const int F = GetPlanPageFunction();
    FAddedPagesAfterUpdate = 0;
    K.SetOleProject(FDiagramsProjectHandle);
    K.DropPageCache();
    const int N = K.GetPageCount();
    if (N == 0)
        return;
    const std::unique_ptr<TStringList> Numbers = K.GetPageNumbers();
    K.SetOleProject(FOrigProjectHandle);
    CheckOldPlanPages(First, Last, F);
    std::vector<String> OldNumbers;
    for (int P = First; P <= Last; ++P)
        OldNumbers.push_back(K.Pages()[size_t(P)].Number);

    // The pages beyond the old plan go behind it.
    std::vector<TPlanCallSpec> Calls;
    for (int I = 0; I < N; ++I) {
        if (First + I > Last) {
            Calls.push_back(
                {"CopyPage", {FDiagramsProjectHandle, FOrigProjectHandle, I, First + I}});
            FJournal.Inserted(First + I);
            ++FAddedPagesAfterUpdate;
        }
    }
    RunChecked(K, Calls);
    // The old pages get numbers no new page has while both are in the project.
    Calls.clear();
    for (int P = Last; P >= First; --P) {
        Calls.push_back({"SetPageNumber", {P, OldPageMark(P)}});
        FJournal.Renumbered(P, OldNumbers[size_t(P - First)]);
    }
    RunChecked(K, Calls);
    Calls.clear();
    int C = 0;
    for (int I = 0; I < N && First + I <= Last; ++I) {
        Calls.push_back({"CopyPage", {FDiagramsProjectHandle, FOrigProjectHandle, I, First + I}});
        Calls.push_back({"SetPageNumber", {First + I, QString::fromUtf8(NewPageMark)}});
        FJournal.Inserted(First + I);
        ++FAddedPagesAfterUpdate;
        ++C;
    }
    RunChecked(K, Calls);
    // Everything that can fail is done before the first old page goes: the checks and the
    // settings on the new first page. Past this point the journal cannot bring pages back.
    CheckOldPlanPages(First + C, Last + C, F);
    SaveConfig(First);
    FJournal.Clear();
    Calls.clear();
    for (int P = Last + C; P >= First + C; --P) {
        Calls.push_back({"RemovePage", {P}});
        --FAddedPagesAfterUpdate;
    }
    RunChecked(K, Calls);
    Calls.clear();
    for (int I = 0; I < N; ++I)
        Calls.push_back({"SetPageNumber", {First + I, (*Numbers)[I]}});
    RunChecked(K, Calls);
    K.NewPage(First);
    K.UpdateDrawing();
    K.SetOleProject(FDiagramsProjectHandle);
}

void TCommonDiagram::AddPlanToProject()
{
    TKvn& K = Kvn();
    K.SetOleProject(FOrigProjectHandle);
    K.DropPageCache();
    const std::vector<TKvnPageInfo> Pages = K.Pages();
    int S = int(Pages.size());
    if (S == 0 || Pages.back().Function != 13) {
        String Title;
        if (IsCableDiagram())
            Title = GetToolString(51093);
        if (IsTermDiagram())
            Title = GetToolString(15115);
        if (IsPirrowDiagram())
            Title = GetToolString(53510);
        int E = S - 1;
        while (E >= 0 && Pages[size_t(E)].Function != 13)
            --E;
        if (E >= 0) {
            Check(K.CopyEmptyPage(FOrigProjectHandle, FDiagramsProjectHandle, E, 0),
                  "CopyEmptyPage");
            K.SetOleProject(FDiagramsProjectHandle);
            ClearPageRefDes(0);
            K.SetOleProject(FOrigProjectHandle);
            Check(K.CopyEmptyPage(FDiagramsProjectHandle, FOrigProjectHandle, 0, S),
                  "CopyEmptyPage");
            FJournal.Inserted(S);
            ClearPageRefDes(S);
            K.SetOleProject(FDiagramsProjectHandle);
            K.RemovePage(0);
            K.SetOleProject(FOrigProjectHandle);
        } else {
            K.NewPage(S);
            FJournal.Inserted(S);
            K.SetPageFunction(S, 13);
        }
        RunChecked(K, {{"SetPageNumber", {S, Title}}, {"SetPageTitle", {S, Title}}});
        ++S;
    }
    K.SetOleProject(FDiagramsProjectHandle);
    const int C = K.GetPageCount();
    K.SetOleProject(FOrigProjectHandle);
    std::vector<TPlanCallSpec> Calls;
    for (int I = 0; I < C; ++I) {
        Calls.push_back({"CopyPage", {FDiagramsProjectHandle, FOrigProjectHandle, I, S}});
        FJournal.Inserted(S);
        ++S;
    }
    RunChecked(K, Calls);
    FJournal.Clear();
    const int T = K.GetPageCount();
    K.NewPage(T - 1);
    K.UpdateDrawing();
    K.NewPage(T - C);
    K.UpdateDrawing();
    K.SetOleProject(FDiagramsProjectHandle);
}

void TCommonDiagram::CreateTermFigureFixed()
{
    TKvn& K = Kvn();
    FTermFigureFixed.reset();
    String Name = FCommonConfig->TerminalSymbolfile;
    const auto Load = [&] {
        try {
            return K.CreateSymbol(Name);
        } catch (const std::exception&) {
            return int32_t(0);
        }
    };
    int32_t H = Load();
    if (H == 0) {
        K.SetOleProject(FOrigProjectHandle);
        Name = FindProjectSymbolFile(K, Name);
        K.SetOleProject(FDiagramsProjectHandle);
        try {
            K.TransferLibType(FOrigProjectHandle, FDiagramsProjectHandle, Name);
        } catch (const std::exception&) {
        }
        FCommonConfig->TerminalSymbolfile = Name;
        H = Load();
    }
    if (H == 0)
        throw ETools(GetToolString(20064) + u' ' + Name);
    FTermFigureFixed = std::make_unique<TKvnSymbolFigure>(ReadSymbolFigure(K, H, true));
}

void TCommonDiagram::CreateSymbolSubstList()
{
    const String File = FCommonConfig->SymbolSubstFile.isEmpty() ? FCommonConfig->Inifilename
                                                                 : FCommonConfig->SymbolSubstFile;
    auto List = std::make_unique<TSymbolSubstList>(TSymbolSubstList::ReadFile(File));
    List->CountConnections(Kvn(), [&](const String& AFile) {
        const String Text = GetToolString(20080).replace(QLatin1String("%s"), AFile);
        if (MessageDlg(Text, TToolDialogType::Warning, QMessageBox::Abort | QMessageBox::Ignore) !=
            QMessageBox::Ignore)
            Terminate();
    });
    FSymbolSubstList = std::move(List);
}

String TCommonDiagram::SubstituteSymbol(const String& ASymbolFile, const String& ANameText)
{
    static QMutex CacheLock;
    static TSubstAcceptedCache Cache;
    if (!FSymbolSubstList)
        return String();
    const QMutexLocker Locker(&CacheLock);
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
    Set(16, V.TermName || V.SymName || V.CableName);
    Set(128, V.TermFunction || V.SymFunction || V.CableFunction);
    Set(64, V.TermArticle || V.SymArticle || V.CableArticle);
    Set(32, V.TermType || V.SymType || V.CableType);
    Set(1, V.TermConnName || V.SymConnName);
    Set(2, V.TermConnFunction || V.SymConnFunction);
    Set(8, V.TermConnDescription || V.SymConnDescription);
    Set(4, V.TermConnLabel || V.SymConnLabel);
    Kvn().SetProjectTextsVisible(Flags, Flags);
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
        if (30000 + 10000 * qint64(I) > INT_MAX)
            break;
        if (Pos[I].value(0).toInt() < -1000) {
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
    Makers()[AClass] = std::move(AMaker);
}

std::unique_ptr<TCommonDiagram> CreateDiagram(TCommonConfig* AConfig, bool AUpdate,
                                              bool AMultiUpdate, const TUpdateData& AUpdateData)
{
    const auto Found = Makers().find(AConfig->GetDiagramClass());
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
    if (AUpdateData.size() < AConfigs.size())
        throw ERangeError(QStringLiteral("Range check error"));
    FUpdateDataArray.assign(AUpdateData.begin(), AUpdateData.end());
}

TCommonConfig* TEnumPlans::CurrentConfig() const
{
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
        U.FFirstPageExistingPlan += Shift;
        U.FLastPageExistingPlan += Shift;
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

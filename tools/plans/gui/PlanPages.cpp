/*
 * Finds the generated plans among a project's pages, lists the items on them or in the project,
 * and keeps silent updates apart with a lock file. FindGeneratedPlans collects each page's
 * function and settings section, and PlansOfPages groups these into page ranges. The item lists
 * use batches of host calls whose answers are matched to the calls by position, so the loops that
 * build a batch and those that read it must run in the same order. TSilentUpdateLock polls either
 * on the calling thread or on a worker that posts its result to the main thread; its destructor
 * joins the worker before it releases the lock.
 */
#include "PlanPages.h"

#include "tools/plans/core/PlanCriteria.h"
#include "tools/plans/core/PlanDiagramBase.h"
#include "tools/plans/core/PlanRoutines.h"
#include "tools/plans/core/PlanSymbols.h"
#include "tools/toolclient/Kvn.h"
#include "tools/toolkit/UICBase.h"

#include "plugins/base/KvnOle.h"

#include "foundation/SingleInstance.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <unordered_map>
#include <unordered_set>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace plan {

namespace {

constexpr int CableSymbolType = 17;
// A symbol type, compared with GetSymbolType's answer; the equal 11 of TerminalPageFunction is a
// page function and is not interchangeable with it.
constexpr int TerminalSymbolType = 11;
constexpr int CablePageFunction = 12;
constexpr int TerminalPageFunction = 11;

// Copies the stamp into a nameless in-memory ini, so that ReadConfigTimeStamp can parse it as it
// would from a settings file. Without a TimeStamp line it reads from an empty section.
TDateTime TimeStampOfSection(const TStringList& ALines)
{
    TMemIniFile Ini{String()};
    for (int K = 0; K < ALines.Count(); ++K) {
        const String Line = ALines[K];
        const int Equal = Line.indexOf(u'=');
        // Lines without a name before the equals sign are skipped. Case and blanks around the name
        // do not matter: "timestamp =x" counts, with the value "x".
        if (Equal > 0 && Line.left(Equal).trimmed().compare(u"TimeStamp", Qt::CaseInsensitive) == 0)
            Ini.WriteString(QStringLiteral("S"), QStringLiteral("TimeStamp"), Line.mid(Equal + 1));
    }
    return ReadConfigTimeStamp(&Ini, QStringLiteral("S"));
}

// The names the generation's filters compare with: the symbols' full names.
std::vector<String> FullNames(TKvn& AKvn, const std::vector<int32_t>& AHandles)
{
    // Only in process is there a document to hand on; otherwise SymbolFullNames gets a null one.
    const kvn::KvnPtr<kvn::IKvnDocument> Doc =
        AKvn.InProcess() ? AKvn.GetActiveOleProject() : kvn::KvnPtr<kvn::IKvnDocument>();
    return SymbolFullNames(AKvn, Doc.Get(), AHandles);
}

// The items of the symbols of one type on a plan's pages of AFunction: every connection name
// split at commas (a cable's screen left out), or the name alone for a symbol without
// connections; AByStatus takes only the connections with either status bit. Each step reads all
// those pages in one run.
std::vector<TPlanItem> PlanItems(TKvn& AKvn, int AFirstPage, int ALastPage, int AFunction,
                                 int AType, bool AByStatus)
{
    std::vector<TPlanItem> Items;
    const std::vector<TKvnPageInfo>& Pages = AKvn.Pages();
    std::vector<TPlanCallSpec> Calls;
    for (int P = std::max(0, AFirstPage); P <= ALastPage && P < int(Pages.size()); ++P)
        if (Pages[size_t(P)].Function == AFunction)
            Calls.push_back({"GetSymbolCount", {P}});
    const std::vector<QVariantList> Counts = RunHostCalls(AKvn, Calls);
    std::vector<int> SymbolPages;
    // One entry per symbol, parallel to the handles read next: counts of 2 and 3 on pages 4 and 5
    // give 4, 4, 5, 5, 5.
    for (size_t K = 0; K < Counts.size(); ++K)
        for (int S = 0; S < Counts[K].value(0).toInt(); ++S)
            SymbolPages.push_back(Calls[K].In.value(0).toInt());
    Calls.clear();
    for (size_t K = 0, S = 0; K < Counts.size(); ++K)
        for (int N = 0; N < Counts[K].value(0).toInt(); ++N, ++S)
            Calls.push_back({"GetSymbolHandle", {SymbolPages[S], N}});
    const std::vector<QVariantList> All = RunHostCalls(AKvn, Calls);
    Calls.clear();
    for (size_t K = 0; K < All.size(); ++K)
        Calls.push_back({"GetSymbolType", {SymbolPages[K], All[K].value(0)}});
    const std::vector<QVariantList> Types = RunHostCalls(AKvn, Calls);
    std::vector<int32_t> Handles;
    std::vector<int> HandlePages;
    for (size_t K = 0; K < All.size(); ++K)
        if (Types[K].value(0).toInt() == AType) {
            Handles.push_back(All[K].value(0).toInt());
            HandlePages.push_back(SymbolPages[K]);
        }
    if (Handles.empty())
        return Items;
    const std::vector<String> Names = FullNames(AKvn, Handles);
    Calls.clear();
    for (size_t K = 0; K < Handles.size(); ++K)
        Calls.push_back({"GetSymbolConnectionCount", {HandlePages[K], Handles[K]}});
    const std::vector<QVariantList> PinCounts = RunHostCalls(AKvn, Calls);
    // The pins' texts, then their status, in one run.
    Calls.clear();
    for (size_t K = 0; K < Handles.size(); ++K)
        for (int C = 0; C < PinCounts[K].value(0).toInt(); ++C)
            Calls.push_back({"GetSymbolConnectionText", {HandlePages[K], Handles[K], C}});
    // The status calls are appended behind the text calls, so the status of pin 1 out of 3 is
    // answer 4. The total is fixed here because Calls grows inside the next loop.
    const size_t PinTotal = Calls.size();
    if (AByStatus)
        for (size_t K = 0; K < PinTotal; ++K)
            Calls.push_back({"GetSymbolConnectionIOstatus", Calls[K].In});
    const std::vector<QVariantList> Pins = RunHostCalls(AKvn, Calls);
    // A cable's screen is none of its wires.
    std::vector<std::vector<bool>> Screens;
    if (!AByStatus) {
        std::vector<int> PerSymbol;
        for (const QVariantList& C : PinCounts)
            PerSymbol.push_back(C.value(0).toInt());
        // Filled only in the mode without status; the loop below leaves the status branch before
        // it would index Screens.
        Screens = ReadCableScreens(AKvn, Handles, PerSymbol);
    }
    size_t Pin = 0;
    for (size_t K = 0; K < Handles.size(); ++K) {
        const String& Name = Names[K];
        const int Count = PinCounts[K].value(0).toInt();
        // A cable symbol without connections still gives one item. With AByStatus such a symbol
        // gives none.
        if (Count == 0 && !AByStatus) {
            Items.push_back({Name, HandlePages[K]});
            continue;
        }
        // Pin counts through the connections of all symbols. It advances in the loop header, so
        // the skipped connections also keep it in step with Pins.
        for (int C = 0; C < Count; ++C, ++Pin) {
            const String PinName = Pins[Pin].value(0).toString();
            if (AByStatus) {
                // Either of the two bits is enough: 0x10 and 0x20 pass, 0x0F does not.
                if ((Pins[PinTotal + Pin].value(0).toInt() & 0x30) != 0)
                    Items.push_back({Name + u':' + PinName, HandlePages[K]});
                continue;
            }
            if (Screens[K][size_t(C)])
                continue;
            // A connection "1,2" gives two items, Name:1 and Name:2, on the same page. An empty
            // name gives the single item "Name:".
            for (const String& Part : PinName.split(u','))
                Items.push_back({Name + u':' + Part, HandlePages[K]});
        }
    }
    return Items;
}

} // namespace

// A page of the wanted function begins a plan if it has a section or follows a page of another
// function; otherwise it extends the open one. With the function 12, pages of 12 with section, 12,
// 12 with section, 3 and 12 without section give the plans 0 to 1, 2 to 2 and 4 to 4, the last one
// without a configuration.
TPlanPagesArray PlansOfPages(const std::vector<TPlanPageScan>& APages, int APageFunction)
{
    TPlanPagesArray Plans;
    int Open = -1;
    bool OpenHasSection = false;
    TDateTime OpenStamp = 0;
    int FunctionBefore = -1;
    // Does nothing when no plan is open, so it can be called at every possible end of a plan.
    const auto Close = [&](int ALast) {
        if (Open < 0)
            return;
        TPlanPages Plan;
        Plan.FFromPage = Open;
        Plan.FToPage = ALast;
        Plan.FConfigIsNotAvailable = !OpenHasSection;
        Plan.FTimeStamp = OpenStamp;
        Plans.push_back(std::move(Plan));
        Open = -1;
    };
    for (int P = 0; P < int(APages.size()); ++P) {
        const TPlanPageScan& Page = APages[size_t(P)];
        if (Page.Function == APageFunction) {
            if (Page.HasSection || FunctionBefore != APageFunction) {
                // The running plan must be stored before Open and its stamp are overwritten.
                Close(P - 1);
                Open = P;
                OpenHasSection = Page.HasSection;
                OpenStamp = Page.HasSection ? Page.TimeStamp : 0;
            }
        } else {
            Close(P - 1);
        }
        FunctionBefore = Page.Function;
    }
    // A plan that reaches the last page meets no page that would end it.
    Close(int(APages.size()) - 1);
    return Plans;
}

TPlanPagesArray FindGeneratedPlans(TKvn& AKvn, const String& ASection, int APageFunction)
{
    (void)AKvn.GetActiveProject();
    // Dropped before Pages() is asked, so that the search does not work on page data kept from an
    // earlier call.
    AKvn.DropPageCache();
    const std::vector<TKvnPageInfo> Pages = AKvn.Pages();
    std::vector<TPlanPageScan> Scan(Pages.size());
    // The sections of the pages of that function, in one run.
    std::vector<TPlanCallSpec> Reads;
    std::vector<int> ReadPages;
    for (size_t P = 0; P < Pages.size(); ++P) {
        // Pages of other functions get nothing but their function; PlansOfPages needs no more of
        // them to see where a plan ends.
        Scan[P].Function = Pages[P].Function;
        if (Pages[P].Function != APageFunction)
            continue;
        Reads.push_back({"ApplicationDataReadSection", {int(P), ASection}});
        ReadPages.push_back(int(P));
    }
    const std::vector<QVariantList> Read = RunHostCalls(AKvn, Reads);
    std::vector<TStringList> Lines(ReadPages.size());
    // Holds positions in ReadPages and Lines, not page numbers, hence the double lookup
    // ReadPages[Bare[B]] below.
    std::vector<size_t> Bare;
    for (size_t K = 0; K < ReadPages.size(); ++K) {
        for (const QVariant& Line : VariantArrayItems(Read[K].value(0)))
            Lines[K].Add(Line.toString());
        if (Lines[K].Count() == 0)
            Bare.push_back(K);
    }
    // A page without its section may carry the old configuration symbol: the symbols' counts,
    // handles and types of those pages in three runs.
    std::vector<TPlanCallSpec> Calls;
    for (const size_t K : Bare)
        Calls.push_back({"GetSymbolCount", {ReadPages[K]}});
    const std::vector<QVariantList> Counts = RunHostCalls(AKvn, Calls);
    Calls.clear();
    for (size_t B = 0; B < Bare.size(); ++B)
        for (int S = 0; S < Counts[B].value(0).toInt(); ++S)
            Calls.push_back({"GetSymbolHandle", {ReadPages[Bare[B]], S}});
    const std::vector<QVariantList> Handles = RunHostCalls(AKvn, Calls);
    Calls.clear();
    for (size_t H = 0, B = 0; B < Bare.size(); ++B)
        for (int S = 0; S < Counts[B].value(0).toInt(); ++S, ++H)
            Calls.push_back({"GetSymbolType", {ReadPages[Bare[B]], Handles[H].value(0)}});
    const std::vector<QVariantList> Types = RunHostCalls(AKvn, Calls);
    bool Converted = false;
    // H runs on across the pages, because the handles and types of all bare pages lie one after
    // another in the answers.
    for (size_t H = 0, B = 0; B < Bare.size(); ++B) {
        TIntList PageHandles, PageTypes;
        for (int S = 0; S < Counts[B].value(0).toInt(); ++S, ++H) {
            PageHandles.Add(Handles[H].value(0).toInt());
            PageTypes.Add(Types[H].value(0).toInt());
        }
        const int P = ReadPages[Bare[B]];
        if (ConvertOldConfigSymbol(AKvn, P, ASection, &PageHandles, &PageTypes)) {
            Converted = true;
            // Read again at once, so the converted page counts as one with a section in the loop
            // below.
            AKvn.ApplicationDataReadSection(P, ASection, Lines[Bare[B]]);
        }
    }
    for (size_t K = 0; K < ReadPages.size(); ++K) {
        TPlanPageScan& Page = Scan[size_t(ReadPages[K])];
        Page.HasSection = Lines[K].Count() > 0;
        if (Page.HasSection)
            Page.TimeStamp = TimeStampOfSection(Lines[K]);
    }
    // The conversion worked on the pages, so the page data cached before it may no longer fit.
    if (Converted)
        AKvn.DropPageCache();
    return PlansOfPages(Scan, APageFunction);
}

// A missing or empty switch gives false and page 0. A value that is no number still counts as a
// silent run, but with page -1: "7" gives 7, "abc" gives -1. Callers have to check the page as
// well as the result.
bool IsSilentUpdateRun(int& APage)
{
    const String Value = GetCmdSwitchValue(QStringLiteral("UPDATE"));
    if (Value.isEmpty()) {
        APage = 0;
        return false;
    }
    bool Ok = false;
    const int Page = Value.trimmed().toInt(&Ok);
    APage = Ok ? Page : -1;
    return true;
}

String PlanSettingsHint(TKvn& AKvn, int AFirstPage, int ALastPage, TDateTime ATimeStamp)
{
    // Stays blank for other page functions, so that the columns after it keep their place. The
    // first page alone decides the kind.
    String Kind = QStringLiteral("   ");
    switch (AKvn.GetPageFunction(AFirstPage)) {
    case 11:
        Kind = GetKvnString(1632);
        break;
    case 12:
        Kind = GetKvnString(1633);
        break;
    case 14:
        Kind = GetKvnString(2011);
        break;
    default:
        break;
    }
    // A plan without a stamp carries 0, which would otherwise be shown as a real date.
    const String Stamp = ATimeStamp == 0 ? String() : DateTimeToStr(ATimeStamp);
    // "%-4s     %-20s %-22s": each text padded on the right.
    return Kind.leftJustified(4) + QStringLiteral("     ") +
           PageRangeText(AKvn, AFirstPage, ALastPage).leftJustified(20) + u' ' +
           Stamp.leftJustified(22);
}

std::vector<TPlanItem> CablePlanItems(TKvn& AKvn, int AFirstPage, int ALastPage)
{
    return PlanItems(AKvn, AFirstPage, ALastPage, CablePageFunction, CableSymbolType, false);
}

// Taken by status: a terminal gives items only for connections with a status bit set, and their
// names are not split at commas.
std::vector<TPlanItem> TerminalPlanItems(TKvn& AKvn, int AFirstPage, int ALastPage)
{
    return PlanItems(AKvn, AFirstPage, ALastPage, TerminalPageFunction, TerminalSymbolType, true);
}

// Gives one row per entry of the terminal list, in the list's order. The criteria are applied once
// per distinct symbol, and the rows are then built from the full list.
QStringList TerminalProjectItems(TKvn& AKvn, const TCriteriasRec& ACriterias, TExtInt ASide)
{
    try {
        // The old interface's project is the one the object model has active: the program's
        // window need not be (its user interface is locked for ours).
        (void)AKvn.GetActiveProjectHandle();
        AKvn.SetOleProject(AKvn.GetActiveProject());
        AKvn.CreateTermListEx(0);
        const std::vector<int32_t> Handles = TermListSymbolHandles(AKvn);
        std::vector<int32_t> Passing;
        std::unordered_set<int32_t> Seen;
        // Zero handles and repeats are left out of the filtering only: a list of 5, 0, 7, 5
        // filters 5 and 7, and if both pass the rows are 5, 7, 5.
        for (int32_t H : Handles)
            if (H != 0 && Seen.insert(H).second)
                Passing.push_back(H);
        FilterSymbolHandles(AKvn, nullptr, Passing, ACriterias, nullptr, nullptr, false);
        const std::unordered_set<int32_t> Kept(Passing.begin(), Passing.end());
        // The pin a row is named by: the plan pages name a terminal by its side pins, which
        // take the source's pin names of the sides drawn (both, for a plan of one side, the
        // name of that side's pin); connection 0 named an external-only plan's terminals by a
        // pin the plan never shows, so an unchanged plan listed every row as new.
        std::unordered_map<int32_t, int> SidePin;
        if (ASide != eiBoth) {
            std::vector<TPlanCallSpec> Calls;
            for (int32_t H : Passing)
                Calls.push_back({"GetSymbolConnectionCount", {-1, H}});
            const std::vector<QVariantList> Counts = RunHostCalls(AKvn, Calls);
            Calls.clear();
            for (size_t K = 0; K < Passing.size(); ++K)
                for (int P = 0; P < Counts[K].value(0).toInt(); ++P)
                    Calls.push_back({"GetSymbolConnectionIOstatus", {-1, Passing[K], P}});
            const std::vector<QVariantList> Status = RunHostCalls(AKvn, Calls);
            const TKvnOutputStatus Wanted =
                ASide == eiExternal ? TKvnOutputStatus::osOutput : TKvnOutputStatus::osInput;
            // Calls still holds the status calls, so their arguments tell which symbol and pin
            // each answer belongs to. The first pin with the wanted status wins, and values
            // outside 0 to 255 are skipped before the conversion.
            for (size_t K = 0; K < Calls.size(); ++K) {
                const int32_t H = Calls[K].In.value(1).toInt();
                const int32_t Io = Status[K].value(0).toInt();
                if (!SidePin.count(H) && Io >= 0 && Io <= 255 && OutputStatusOfIO(Io) == Wanted)
                    SidePin[H] = Calls[K].In.value(2).toInt();
            }
        }
        std::vector<int32_t> Rows;
        std::vector<std::pair<int32_t, int>> Pins;
        for (int32_t H : Handles)
            if (Kept.count(H)) {
                Rows.push_back(H);
                const auto It = SidePin.find(H);
                // Pin 0 serves when both sides are drawn or when no pin of the symbol has the
                // wanted status.
                Pins.emplace_back(H, It == SidePin.end() ? 0 : It->second);
            }
        const std::vector<String> Names = FullNames(AKvn, Rows);
        const std::vector<TKvnPinText> Pins0 = AKvn.GetConnectionTexts(-1, Pins);
        QStringList Result;
        for (size_t K = 0; K < Rows.size(); ++K)
            Result << Names[K] + u':' + Pins0[K].Name;
        return Result;
    } catch (const std::exception& E) {
        // The cause goes to the log only; the caller gets an ETools with the general message.
        LogMessage(QStringLiteral("The terminal list: ") + QString::fromUtf8(E.what()));
        throw ETools(GetToolString(20074));
    }
}

// The lock.

String TSilentUpdateLock::LockFileName()
{
    return QDir(InstanceRuntimeFolder()).filePath(QStringLiteral("GPlanSilentUpdate.lock"));
}

TSilentUpdateLock::~TSilentUpdateLock()
{
    // The order matters: the stop flag ends the polling, the join waits for it, and only then is
    // it settled whether the worker has put a descriptor into FFile for Release to close.
    FStop = true;
    if (FWorker.joinable())
        FWorker.join();
    Release();
}

// Tries at once and then about every 50 ms, so a wait of 0 means a single try. A stop request also
// ends as TimedOut. Failed leaves its reason in FError.
TSilentUpdateLock::TResult TSilentUpdateLock::Poll(int AWaitMs)
{
    String Name;
    try {
        Name = LockFileName();
    } catch (const std::exception& E) {
        FError = dynamic_cast<const Exception*>(&E) ? static_cast<const Exception&>(E).Message()
                                                    : QString::fromUtf8(E.what());
        return TResult::Failed;
    }
    // The file itself means nothing, only the lock on it does, so one left from an earlier run
    // does no harm. O_CLOEXEC keeps programs started from here from inheriting the descriptor and
    // with it the lock.
    const int File =
        ::open(QFile::encodeName(Name).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (File < 0) {
        FError = QStringLiteral("Cannot make the lock file %1: %2")
                     .arg(Name, QString::fromLocal8Bit(std::strerror(errno)));
        return TResult::Failed;
    }
    QElapsedTimer Clock;
    Clock.start();
    while (!FStop) {
        if (::flock(File, LOCK_EX | LOCK_NB) == 0) {
            // The descriptor stays open from here on, since closing it would give up the lock.
            FFile = File;
            return TResult::Taken;
        }
        // Another holder or an interrupting signal is a reason to try again; any other error will
        // not pass by waiting.
        if (errno != EWOULDBLOCK && errno != EINTR) {
            // The text is built before the close, which could change errno.
            FError = QStringLiteral("Cannot lock %1: %2")
                         .arg(Name, QString::fromLocal8Bit(std::strerror(errno)));
            ::close(File);
            return TResult::Failed;
        }
        if (Clock.elapsed() >= AWaitMs)
            break;
        ::usleep(50000);
    }
    ::close(File);
    return TResult::TimedOut;
}

// To be called at most once per object: the worker is joined only in the destructor, and assigning
// to a thread that is still joinable ends the program. The answer needs a running event loop on
// the main thread.
void TSilentUpdateLock::Acquire(int AWaitMs, QObject* AContext, std::function<void(TResult)> ADone)
{
    // The answer goes through the application object, which outlives the worker, and the
    // context is looked at on the main thread: looked at here, it could go between the look and
    // the call.
    QPointer<QObject> Context(AContext);
    FWorker = std::thread([this, AWaitMs, Context, Done = std::move(ADone)] {
        const TResult Result = Poll(AWaitMs);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [Context, Done, Result] {
                // If the context is gone the answer is dropped, but a lock already taken stays
                // held until Release or the destructor.
                if (Context)
                    Done(Result);
            },
            Qt::QueuedConnection);
    });
}

// Blocks the calling thread for up to the whole wait and gives the result directly, without the
// worker or the event loop.
TSilentUpdateLock::TResult TSilentUpdateLock::AcquireHere(int AWaitMs)
{
    return Poll(AWaitMs);
}

void TSilentUpdateLock::Release()
{
    if (FFile >= 0) {
        ::flock(FFile, LOCK_UN);
        ::close(FFile);
        // Makes a second call harmless, such as the destructor's after an explicit Release.
        FFile = -1;
    }
}

// An unset, non-numeric or negative variable gives 300000 ms, five minutes. 0 is accepted and lets
// Poll try just once.
int SilentUpdateWaitMs()
{
    bool Ok = false;
    const int Ms = qEnvironmentVariableIntValue("MRL_PLAN_SILENT_UPDATE_WAIT_MS", &Ok);
    return Ok && Ms >= 0 ? Ms : 300000;
}

} // namespace plan

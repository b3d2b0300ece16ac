/*
 * Runs reads and writes against the host program, either directly in process or as batches of
 * calls over a bus, and builds plan operations on them: designations, references, cable screens,
 * page lines, replacement symbols, symbol files and title page layout. Over the bus a task is cut
 * into stages: one stage sends its calls and returns true, the next reads the answers, so many
 * objects share one round trip. TCallRounds drives these routines: Add runs the first stage, Wait
 * reads the open answers and steps each routine once, and Finish or Settle repeat that to the end.
 * The functions ending in Steps hand out such routines, to be joined by InSequence or Together,
 * while plain functions with similar names run one in rounds of their own. The routines hold their
 * TCallRounds by reference, so it has to outlive them.
 */
#include "PlanRoutines.h"

#include "PlanSymbols.h"

#include "tools/toolclient/Kvn.h"
#include "tools/toolclient/WithReferenceSteps.h"

#include "foundation/Paths.h"

#include "libraries/automation/abi/AllSafe.h"
#include "libraries/automation/abi/OleApplicationPreferencesProxy.h"
#include "libraries/automation/abi/OleApplicationProxy.h"
#include "libraries/automation/abi/OleConnectionProxy.h"
#include "libraries/automation/abi/OleDrawingProxy.h"
#include "libraries/automation/abi/OleFigureProxy.h"
#include "libraries/automation/abi/OleLayerProxy.h"
#include "libraries/automation/abi/OleLibTypeProxy.h"
#include "libraries/automation/abi/OleLineProxy.h"
#include "libraries/automation/abi/OlePageProxy.h"
#include "libraries/automation/abi/OleProjectProxy.h"
#include "libraries/automation/abi/OleStatusObjectProxy.h"
#include "libraries/automation/abi/OleSymbolProxy.h"
#include "libraries/automation/abi/OleSymbolTextsProxy.h"
#include "libraries/automation/abi/OleTextProxy.h"
#include "platform/rtl/Classes.h"
#include "plugins/base/IntList.h"
#include "plugins/base/ToolLanguage.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <map>

#include <cstring>

namespace plan {

namespace {

// Kept per thread, so two readings of HostRunCallCount on one thread differ by that thread's own
// calls. A call counts when it is handed over, before its outcome is known.
thread_local std::uint64_t CallCount = 0;

} // namespace

std::uint64_t HostRunCallCount()
{
    return CallCount;
}

// Answers are matched to calls by index: RemovePowerRailHandles pairs Out[K] with its handle K.
// ACalls is only borrowed by the two callbacks.
std::vector<QVariantList> RunHostCalls(TKvn& AKvn, const std::vector<TPlanCallSpec>& ACalls)
{
    CallCount += ACalls.size();
    return AKvn.BulkCalls(
        int(ACalls.size()), [&](int K) { return ACalls[size_t(K)].Member; },
        [&](int K) { return ACalls[size_t(K)].In; }, {}, PlanRunWindow);
}

// Keeps three parallel lists: FCalls has the calls, FSent their pending answers over the bus, and
// FDone the answers already read, always for the first calls of the list. Collect depends on FDone
// being such a prefix.
void TDeferredHostCalls::Send(TKvn& AKvn, const std::vector<TPlanCallSpec>& ACalls)
{
    CallCount += ACalls.size();
    if (AKvn.InProcess()) {
        for (const TPlanCallSpec& C : ACalls) {
            // The answer is stored before the call. If CallByName throws, neither list has grown
            // and both still have the same length.
            FDone.push_back(AKvn.CallByName(QString::fromLatin1(C.Member), C.In));
            FCalls.push_back(C);
        }
        return;
    }
    // Answers left unread pile up in the program's connection; a full window is read first.
    if (FSent.size() + ACalls.size() > size_t(PlanRunWindow))
        for (size_t K = FDone.size(); K < FSent.size(); ++K)
            FDone.push_back(FSent[K].Result());
    // The entries of FSent stay after an early read and only FDone grows, so an index means the
    // same call in all lists. With 5 sent and 2 done, the read above fetches indexes 2 to 4.
    for (const TPlanCallSpec& C : ACalls) {
        FSent.push_back(AKvn.SendByName(QString::fromLatin1(C.Member), C.In));
        FCalls.push_back(C);
    }
}

// Returns the calls with their answers in the order of sending and leaves the object empty. The
// first failed answer is thrown, and the answers behind it are then lost to the caller;
// CollectAnswers is the variant that keeps them.
std::vector<std::pair<TPlanCallSpec, QVariantList>> TDeferredHostCalls::Collect()
{
    std::vector<TPlanCallSpec> Calls;
    std::vector<QVariantList> Done;
    std::vector<kvn::bus::TBusPendingCall> Sent;
    // The members are emptied before any answer is read, so an exception from Result leaves
    // nothing behind that a later Collect would return again.
    std::swap(Calls, FCalls);
    std::swap(Done, FDone);
    std::swap(Sent, FSent);
    std::vector<std::pair<TPlanCallSpec, QVariantList>> Result;
    for (size_t K = 0; K < Calls.size(); ++K)
        Result.emplace_back(Calls[K], K < Done.size() ? Done[K] : Sent[K].Result());
    return Result;
}

// Like Collect, but a failure is stored in the entry of its own call, so one bad call does not
// hide the others. Only answers still unread can fail here: those in FDone were read successfully
// during Send.
std::vector<TDeferredHostCalls::TAnswer> TDeferredHostCalls::CollectAnswers()
{
    std::vector<TPlanCallSpec> Calls;
    std::vector<QVariantList> Done;
    std::vector<kvn::bus::TBusPendingCall> Sent;
    std::swap(Calls, FCalls);
    std::swap(Done, FDone);
    std::swap(Sent, FSent);
    std::vector<TAnswer> Result(Calls.size());
    for (size_t K = 0; K < Calls.size(); ++K) {
        if (K < Done.size()) {
            Result[K].Out = std::move(Done[K]);
            continue;
        }
        try {
            Result[K].Out = Sent[K].Result();
        } catch (...) {
            // The exception is kept as a pointer so that the caller can rethrow it with its
            // original type.
            Result[K].Error = std::current_exception();
        }
    }
    return Result;
}

// Sends the calls and returns just their answers, at once. It empties the whole queue: answers to
// calls sent earlier are waited for and dropped. With 3 calls waiting and 2 asked, Collect yields
// 5 answers and those at 3 and 4 are returned.
std::vector<QVariantList> TDeferredHostCalls::Ask(TKvn& AKvn,
                                                  const std::vector<TPlanCallSpec>& ACalls)
{
    // Taken before Send, which lengthens FCalls; this is where the new calls begin.
    const size_t First = FCalls.size();
    Send(AKvn, ACalls);
    std::vector<QVariantList> Out;
    std::vector<std::pair<TPlanCallSpec, QVariantList>> All = Collect();
    for (size_t K = First; K < All.size(); ++K)
        Out.push_back(std::move(All[K].second));
    return Out;
}

// Forgets the calls without reading their answers, so failures among them go unreported.
void TDeferredHostCalls::Clear()
{
    FCalls.clear();
    FDone.clear();
    FSent.clear();
}

namespace {

// An exception_ptr can't be inspected directly; rethrowing it is the way to reach the message.
// Exceptions not derived from std::exception get a fixed text.
String ErrorText(const std::exception_ptr& AError)
{
    try {
        std::rethrow_exception(AError);
    } catch (const std::exception& E) {
        return QString::fromUtf8(E.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

// ADirect, where given, takes the place of CallByName for calls made in process by Send. It has no
// part in calls over the bus.
TCallRounds::TCallRounds(TKvn& AKvn, std::function<QVariantList(const TPlanCallSpec&)> ADirect)
    : FKvn(AKvn), FDirect(std::move(ADirect))
{}

bool TCallRounds::InProcess() const
{
    return FKvn.InProcess();
}

// Returns one shared answer per call. In process they are filled on return; over the bus they fill
// when a later Wait, a full window or ReadIfAnswered reads them. With AFailed a failure goes to
// that handler with the call's index; without it the failure is thrown, in process from here and
// over the bus from Wait.
std::vector<TCallRounds::TAnswerPtr>
TCallRounds::Send(const std::vector<TPlanCallSpec>& ACalls,
                  const std::function<void(std::size_t, const String&)>& AFailed)
{
    std::vector<TAnswerPtr> Answers;
    CallCount += ACalls.size();
    FSentCount += ACalls.size();
    if (InProcess()) {
        for (size_t K = 0; K < ACalls.size(); ++K) {
            const TAnswerPtr A = Answers.emplace_back(std::make_shared<TAnswer>());
            // Marked as read up front because there is no pending answer in process;
            // ReadIfAnswered must not touch Pending of such an entry.
            A->Read = true;
            try {
                A->Out = FDirect
                             ? FDirect(ACalls[K])
                             : FKvn.CallByName(QString::fromLatin1(ACalls[K].Member), ACalls[K].In);
            } catch (...) {
                // Without a handler the first failure ends the loop, so the calls after it are not
                // made. With one, the loop goes on to the next call.
                if (!AFailed)
                    throw;
                A->Error = std::current_exception();
                AFailed(K, ErrorText(A->Error));
            }
        }
        return Answers;
    }
    for (size_t K = 0; K < ACalls.size(); ++K) {
        const TAnswerPtr A = Answers.emplace_back(std::make_shared<TAnswer>());
        A->Pending = FKvn.SendByName(QString::fromLatin1(ACalls[K].Member), ACalls[K].In);
        // Left empty when there is no AFailed: ReadOpen tells by this whether to report the
        // failure or to keep it for Wait. AFailed is captured by copy since the reading happens
        // after Send has returned.
        std::function<void(const String&)> Failed;
        if (AFailed)
            Failed = [AFailed, K](const String& AError) { AFailed(K, AError); };
        Keep(
            [A] {
                // ReadIfAnswered may have taken the answer already. Its stored error is thrown
                // again here so that it still reaches the handler or Wait.
                if (A->Read) {
                    if (A->Error)
                        std::rethrow_exception(A->Error);
                    return;
                }
                // Set before Result, so that an answer which fails also counts as read and isn't
                // asked for a second time.
                A->Read = true;
                try {
                    A->Out = A->Pending.Result();
                } catch (...) {
                    A->Error = std::current_exception();
                    throw;
                }
            },
            std::move(Failed));
    }
    return Answers;
}

// Reads the answers only if all of them have arrived, and never blocks. On false nothing was read;
// an empty list gives true. Errors are stored, not thrown: the reader that Send gave to Keep
// raises them when the open answers are next read.
bool TCallRounds::ReadIfAnswered(const std::vector<TAnswerPtr>& AAnswers)
{
    for (const TAnswerPtr& A : AAnswers)
        if (!A->Read && !A->Pending.IsAnswered())
            return false;
    for (const TAnswerPtr& A : AAnswers) {
        if (A->Read)
            continue;
        A->Read = true;
        try {
            A->Out = A->Pending.Result();
        } catch (...) {
            A->Error = std::current_exception();
        }
    }
    return true;
}

// Registers a reader for a call already sent, and the handler for its failure. When PlanRunWindow
// readers are waiting they are run first, so handlers of earlier calls may run inside this call.
void TCallRounds::Keep(std::function<void()> ARead, std::function<void(const String&)> AFailed)
{
    // Answers left unread pile up in the program's connection; a full window is read first.
    if (FOpen.size() >= size_t(PlanRunWindow))
        ReadOpen();
    // Rounds compares this number before and after a round to see whether anything was sent.
    ++FSentCount;
    FOpen.push_back({std::move(ARead), std::move(AFailed)});
}

// Runs every open reader, even after one has failed. A failure goes to its own handler; of those
// without a handler the first is kept in FError and later ones are dropped.
void TCallRounds::ReadOpen()
{
    std::vector<TOpen> Open;
    // The list is taken out first because a handler may send further calls, which would add to
    // FOpen while it is being walked.
    std::swap(Open, FOpen);
    for (TOpen& O : Open) {
        try {
            O.Read();
        } catch (...) {
            if (O.Failed)
                O.Failed(ErrorText(std::current_exception()));
            else if (!FError)
                FError = std::current_exception();
        }
    }
}

// Runs the first step right away and keeps the routine only if it wants another. A routine that
// finishes at once, as the in-process branches do, never enters the list; an empty function is
// ignored. Routines added one after another thus send their first calls into the same round.
void TCallRounds::Add(TRoundRoutine ARoutine, bool ALasting)
{
    if (ARoutine && ARoutine())
        FRoutines.push_back({std::move(ARoutine), ALasting});
}

// One round: read all open answers, then step each routine once. A step may therefore rely on the
// answers to everything sent in the step before it.
void TCallRounds::Wait()
{
    ++FWaits;
    ReadOpen();
    if (FError) {
        std::exception_ptr E;
        // FError is cleared before the throw, so the object does not report the same failure
        // again. The routines are dropped, as their next steps would build on answers that failed.
        std::swap(E, FError);
        FRoutines.clear();
        std::rethrow_exception(E);
    }
    std::vector<TRoutine> Now;
    // Steps may call Add, which appends to FRoutines, so the loop works on a list of its own. If A
    // and B are stepped, A adds C and B ends, the next round has A, then C.
    std::swap(Now, FRoutines);
    std::vector<TRoutine> Left;
    for (TRoutine& R : Now)
        if (R.Step())
            Left.push_back(std::move(R));
    // Routines their steps added come after them.
    for (TRoutine& R : FRoutines)
        Left.push_back(std::move(R));
    FRoutines = std::move(Left);
}

// With AAll, any routine or unread answer counts. Otherwise only routines not marked lasting do,
// and unread answers alone don't keep the rounds going.
bool TCallRounds::Going(bool AAll) const
{
    if (AAll)
        return !FRoutines.empty() || !FOpen.empty();
    return std::any_of(FRoutines.begin(), FRoutines.end(),
                       [](const TRoutine& R) { return !R.Lasting; });
}

// Repeats Wait until Going says no, and stops with an exception when a round could change nothing.
void TCallRounds::Rounds(bool AAll)
{
    while (Going(AAll)) {
        const std::uint64_t Sent = FSentCount;
        const size_t Routines = FRoutines.size();
        const bool Open = !FOpen.empty();
        Wait();
        // A round with no answers to read, nothing sent and as many routines as before would
        // repeat forever. This is met when a TPageLinesRun is finished over the bus without Draw:
        // its routine keeps returning true while it waits for the lines.
        if (!Open && Sent == FSentCount && Routines == FRoutines.size())
            throw Exception(QStringLiteral("A run of calls waits for calls that are never sent"));
    }
}

// Waits for all routines and all answers, so failures of the last writes surface here. Runs that
// end in setters need this call.
void TCallRounds::Finish()
{
    Rounds(true);
}

// Waits only for the routines that aren't lasting. Lasting ones stay for later rounds, and answers
// to the last calls may still be unread.
void TCallRounds::Settle()
{
    Rounds(false);
}

// The active drawing is fetched once and then shared by all routines of these rounds. A nil answer
// is not remembered and is asked for again; in process the result is nil unless it was set before.
kvn::bus::TKvnBusObject TCallRounds::Drawing()
{
    if (FDrawing.IsNil() && !InProcess())
        FDrawing = FKvn.GetActiveDrawingBus();
    return FDrawing;
}

// Runs the routines one after another. When one ends, the next starts within the same step, so no
// round is lost between them. Empty functions are passed over.
TRoundRoutine InSequence(std::vector<TRoundRoutine> ARoutines)
{
    // The list and the position are shared, because a std::function can be copied and the copies
    // must continue at the same place.
    auto State =
        std::make_shared<std::pair<std::vector<TRoundRoutine>, size_t>>(std::move(ARoutines), 0);
    return [State] {
        auto& [Routines, K] = *State;
        // Returning true leaves K unchanged, so the same routine is resumed at the next step; K
        // moves on only when a routine has ended.
        for (; K < Routines.size(); ++K)
            if (Routines[K] && Routines[K]())
                return true;
        return false;
    };
}

// Steps all routines in each round, so their calls travel together and the whole takes as many
// rounds as the longest. Those that end are removed and the others keep their order.
TRoundRoutine Together(std::vector<TRoundRoutine> ARoutines)
{
    auto Left = std::make_shared<std::vector<TRoundRoutine>>(std::move(ARoutines));
    return [Left] {
        std::vector<TRoundRoutine> Still;
        for (TRoundRoutine& R : *Left)
            if (R && R())
                Still.push_back(std::move(R));
        *Left = std::move(Still);
        return !Left->empty();
    };
}

// The cache ANames is used for page -1 only: its key is the handle alone, so names found for
// another page could not be told apart. FNames takes its size from the member FHandles, since
// AHandles has been moved from by then; FHandles must stay declared before it.
TNameTextLookup::TNameTextLookup(TCallRounds& ARounds, std::vector<int32_t> AHandles,
                                 TBusNameTexts* ANames, int APage, bool ASkipMissing)
    : FRounds(ARounds), FHandles(std::move(AHandles)), FKnown(APage == -1 ? ANames : nullptr),
      FPage(APage), FSkipMissing(ASkipMissing), FNames(FHandles.size())
{}

// Goes from handle to symbol, to its texts, to its name text, one round for each. FMissing has the
// positions in FHandles still being looked up, and FSent their pending answers at the same
// indexes. Stages run 0, 1, 2, 4; 3 means finished.
bool TNameTextLookup::Step()
{
    namespace bus = kvn::bus;
    // Each stage reads the answers of the one before.
    const auto Next = [this](const auto& ASend) {
        // Both lists are rebuilt together so they stay parallel. With positions 0, 2, 5 and a nil
        // answer for 2 under FSkipMissing, 0 and 5 go on, and the name at 2 stays as it was
        // created.
        std::vector<size_t> Kept;
        std::vector<bus::TBusPending<bus::TKvnBusObject>> Sent;
        for (size_t I = 0; I < FMissing.size(); ++I) {
            const bus::TKvnBusObject O = FSent[I].Result();
            if (O.IsNil() && FSkipMissing)
                continue;
            Kept.push_back(FMissing[I]);
            Sent.push_back(FRounds.Track(ASend(O)));
        }
        FMissing = std::move(Kept);
        FSent = std::move(Sent);
        return !FMissing.empty();
    };
    switch (FStage) {
    case 0: {
        // Set to finished first and moved on only after the calls are sent, so an early return or
        // an exception leaves a lookup whose further steps do nothing.
        FStage = 3;
        if (FHandles.empty())
            return false;
        const bus::TKvnBusObject Active = FRounds.Drawing();
        if (Active.IsNil())
            throw Exception(QStringLiteral("No active project"));
        // The remembered objects belong to one drawing. When another has become active, the same
        // handle may mean a different symbol, so the names are discarded.
        if (FKnown && !(FKnown->Drawing == Active)) {
            FKnown->Drawing = Active;
            FKnown->Names.clear();
        }
        for (size_t K = 0; K < FHandles.size(); ++K) {
            if (FKnown)
                if (const auto It = FKnown->Names.find(FHandles[K]); It != FKnown->Names.end()) {
                    FNames[K] = It->second;
                    continue;
                }
            FMissing.push_back(K);
        }
        // With every name in the cache the lookup ends in its first step, without a wait.
        // ChangeRefDesOptionsSteps has to allow for that.
        if (FMissing.empty())
            return false;
        const bus::IKvnDrawingProxy Drawing(Active);
        for (size_t K : FMissing)
            FSent.push_back(FRounds.Track(Drawing.Send_GetSymbolFromHandle(FPage, FHandles[K])));
        FStage = 1;
        return true;
    }
    case 1:
        FStage = 3;
        if (!Next([](const bus::TKvnBusObject& S) {
                return bus::IKvnSymbolProxy(S).Send_Get_SymbolTexts();
            }))
            return false;
        FStage = 2;
        return true;
    case 2:
        FStage = 3;
        if (!Next([](const bus::TKvnBusObject& T) {
                return bus::IKvnSymbolTextsProxy(T).Send_Get_NameText();
            }))
            return false;
        FStage = 4;
        return true;
    case 4:
        FStage = 3;
        for (size_t I = 0; I < FMissing.size(); ++I) {
            const size_t K = FMissing[I];
            FNames[K] = FSent[I].Result();
            // Nil results are not remembered, so such a handle is looked up afresh next time. A
            // handle given twice is also looked up twice, and emplace keeps the first object.
            if (FKnown && !FNames[K].IsNil())
                FKnown->Names.emplace(FHandles[K], FNames[K]);
        }
        FMissing.clear();
        FSent.clear();
        return false;
    default:
        return false;
    }
}

// Finds the open documents and drawings for the handles in a few rounds, however many documents
// there are. The result has one entry per handle, in order; it stays empty for an unknown or
// negative handle, and all stay empty in process or without a bus application.
std::vector<TBusProject> FindBusProjects(TKvn& AKvn, const std::vector<int>& AHandles)
{
    namespace bus = kvn::bus;
    std::vector<TBusProject> Result(AHandles.size());
    const bus::IKvnApplicationProxy* App = AKvn.ApplicationBus();
    if (AKvn.InProcess() || !App || AHandles.empty())
        return Result;
    const bus::IKvnDocumentsProxy Documents(App->Get_Documents());
    // The count and the first page of items in one window; more pages only past the limit.
    const bus::TBusPending<int32_t> CountSent = Documents.Send_Get_Count();
    const QString Collection = QStringLiteral("Collection");
    const QString Range = QStringLiteral("Range");
    std::vector<bus::TBusPendingCall> Pages;
    Pages.push_back(Documents.Send(Collection, Range, {0, bus::CollectionRangeLimit}));
    const int Count = CountSent.Result();
    // The first page was asked for before the count was known, so this starts at the second. A
    // count of two and a half limits gives two more calls, at one and at two limits; a count up to
    // the limit gives none.
    for (int Start = bus::CollectionRangeLimit; Start < Count; Start += bus::CollectionRangeLimit)
        Pages.push_back(Documents.Send(Collection, Range, {Start, bus::CollectionRangeLimit}));
    // Items and Handles below are parallel: the position found for a handle is used as the
    // position of its document.
    std::vector<bus::TKvnBusObject> Items;
    for (const bus::TBusPendingCall& P : Pages)
        for (const QVariant& Item : P.Result().value(0).toList())
            Items.push_back(Item.value<bus::TKvnBusObject>());
    std::vector<bus::TBusPending<int32_t>> HandlesSent;
    for (const bus::TKvnBusObject& D : Items)
        HandlesSent.push_back(bus::IKvnDocumentProxy(D).Send_Get_Handle());
    std::vector<int32_t> Handles;
    for (const auto& P : HandlesSent)
        Handles.push_back(P.Result());
    // Each pending drawing carries its position in AHandles, because handles that weren't found
    // leave gaps.
    std::vector<std::pair<size_t, bus::TBusPending<bus::TKvnBusObject>>> DrawingsSent;
    for (size_t K = 0; K < AHandles.size(); ++K) {
        const auto Found = std::find(Handles.begin(), Handles.end(), AHandles[K]);
        if (AHandles[K] < 0 || Found == Handles.end())
            continue;
        Result[K].Document = Items[size_t(Found - Handles.begin())];
        DrawingsSent.emplace_back(K, bus::IKvnDocumentProxy(Result[K].Document).Send_Get_Drawing());
    }
    for (const auto& [K, P] : DrawingsSent)
        Result[K].Drawing = P.Result();
    return Result;
}

// Follows document, drawing, symbol and component name, and returns an empty string as soon as one
// of them is missing. An empty result thus does not tell which one it was.
String GetSymbolFullName(kvn::IKvnDocument* ADoc, int32_t ASymbolHandle)
{
    if (!ADoc)
        return {};
    const kvn::KvnPtr<kvn::IKvnDrawing> Drawing = kvn::safe::IKvnDocument(ADoc).Get_Drawing();
    if (!Drawing)
        return {};
    const kvn::KvnPtr<kvn::IKvnSymbol> Symbol =
        kvn::safe::IKvnDrawing(Drawing).GetSymbolFromHandle(-1, ASymbolHandle);
    if (!Symbol)
        return {};
    const kvn::KvnPtr<kvn::IKvnSymbol4> Symbol4 = Symbol.Query<kvn::IKvnSymbol4>();
    if (!Symbol4)
        return {};
    const kvn::KvnPtr<kvn::IKvnComponentName> Name =
        kvn::safe::IKvnSymbol4(Symbol4).Get_ComponentName();
    return Name ? kvn::safe::IKvnComponentName(Name).Get_FullName() : String();
}

namespace {

// AN calls of one kind in windows of PlanRunWindow: a window is sent, then its answers read.
template <class T, class FSend> std::vector<T> Windows(size_t AN, FSend&& ASend)
{
    std::vector<T> Results;
    Results.reserve(AN);
    std::vector<kvn::bus::TBusPending<T>> Open;
    for (size_t Start = 0; Start < AN; Start += PlanRunWindow) {
        Open.clear();
        for (size_t K = Start; K < std::min(AN, Start + PlanRunWindow); ++K)
            Open.push_back(ASend(K));
        for (const kvn::bus::TBusPending<T>& P : Open)
            Results.push_back(P.Result());
    }
    return Results;
}

// AN calls without answers in windows of PlanRunWindow, a window waited for as one.
template <class FSend> void SendWindows(size_t AN, FSend&& ASend)
{
    std::vector<kvn::bus::TBusPending<void>> Open;
    for (size_t Start = 0; Start < AN; Start += PlanRunWindow) {
        Open.clear();
        for (size_t K = Start; K < std::min(AN, Start + PlanRunWindow); ++K)
            ASend(K, Open);
        for (const kvn::bus::TBusPending<void>& P : Open)
            P.Result();
    }
}

// Over the bus: the active project's symbols of those handles (nil where none is).
std::vector<kvn::bus::TKvnBusObject> BusSymbols(TKvn& AKvn, const std::vector<int32_t>& AHandles)
{
    const kvn::bus::TKvnBusObject Active = AKvn.GetActiveDrawingBus();
    if (Active.IsNil())
        throw Exception(QStringLiteral("No active project"));
    const kvn::bus::IKvnDrawingProxy Drawing(Active);
    return Windows<kvn::bus::TKvnBusObject>(AHandles.size(), [&](size_t K) {
        return Drawing.Send_GetSymbolFromHandle(-1, AHandles[K]);
    });
}

} // namespace

// Project 0 stands for the active one. For a handle without a project the result is nil, which
// ReadSymbolObjectTextsSteps drops from its drawings.
kvn::bus::TKvnBusObject ProjectDrawingBus(TKvn& AKvn, int32_t AProject)
{
    if (AProject == 0)
        return AKvn.GetActiveDrawingBus();
    if (const kvn::bus::TKvnBusObject Doc = AKvn.GetProjectFromHandleBus(AProject); !Doc.IsNil())
        return kvn::bus::IKvnDocumentProxy(Doc).Get_Drawing();
    return {};
}

// Fills AResult by position of the handle. Handles without a symbol keep the default entry, and
// those without a component name keep an empty FullName but do get their flag. AResult is complete
// only when the routine has ended.
TRoundRoutine ReadSymbolObjectTextsSteps(TCallRounds& ARounds, std::vector<int32_t> AHandles,
                                         std::vector<kvn::bus::TKvnBusObject> ADrawings,
                                         std::shared_ptr<std::vector<TSymbolObjectTexts>> AResult)
{
    namespace bus = kvn::bus;
    struct TState {
        int Stage = 0;
        // Per drawing, the lookups of every handle.
        std::vector<std::vector<bus::TBusPending<bus::TKvnBusObject>>> Symbols;
        std::vector<bus::TBusPending<bus::TKvnBusObject>> Names;
        std::vector<bus::TBusPending<bool>> WithReference;
        std::vector<size_t> Found, Named;
        std::vector<bus::TBusPending<QString>> FullNames;
    };
    auto State = std::make_shared<TState>();
    // Sized before the first step, so the caller finds one default entry per handle even if no
    // drawing is left to ask.
    AResult->assign(AHandles.size(), {});
    std::erase_if(ADrawings, [](const bus::TKvnBusObject& D) { return D.IsNil(); });
    return [&ARounds, Handles = std::move(AHandles), Drawings = std::move(ADrawings), AResult,
            State]() -> bool {
        TState& S = *State;
        std::vector<TSymbolObjectTexts>& R = *AResult;
        // The stage is advanced before its work, so each case names the round whose answers it
        // reads.
        switch (S.Stage++) {
        case 0:
            if (Handles.empty() || Drawings.empty())
                return false;
            // Every drawing is asked in the same round: a handle names a symbol of one project.
            for (const bus::TKvnBusObject& D : Drawings) {
                const bus::IKvnDrawingProxy Drawing(D);
                S.Symbols.emplace_back();
                for (int32_t H : Handles)
                    S.Symbols.back().push_back(
                        ARounds.Track(Drawing.Send_GetSymbolFromHandle(-1, H)));
            }
            return true;
        case 1:
            // The component names and the flags in one round.
            for (size_t K = 0; K < Handles.size(); ++K) {
                bus::TKvnBusObject Symbol;
                // The first drawing that knows the handle wins, so the order of ADrawings decides
                // if several do.
                for (size_t D = 0; D < S.Symbols.size() && Symbol.IsNil(); ++D)
                    Symbol = S.Symbols[D][K].Result();
                if (Symbol.IsNil())
                    continue;
                // Found maps the shorter lists back to the handles. If only handles 1 and 3 have
                // symbols, Found is 1, 3 and the flag at index 1 goes to R[3].
                S.Found.push_back(K);
                S.Names.push_back(
                    ARounds.Track(bus::IKvnSymbol4Proxy(Symbol).Send_Get_ComponentName()));
                S.WithReference.push_back(
                    ARounds.Track(bus::IKvnSymbolProxy(Symbol).Send_Get_WithReference()));
            }
            return !S.Found.empty();
        case 2:
            for (size_t K = 0; K < S.Found.size(); ++K) {
                // The flag is stored before the name is tested, so a symbol without a component
                // name still reports it.
                R[S.Found[K]].WithReference = S.WithReference[K].Result();
                const bus::TKvnBusObject Name = S.Names[K].Result();
                if (Name.IsNil())
                    continue;
                S.Named.push_back(S.Found[K]);
                S.FullNames.push_back(
                    ARounds.Track(bus::IKvnComponentNameProxy(Name).Send_Get_FullName()));
            }
            return !S.Named.empty();
        default:
            for (size_t K = 0; K < S.Named.size(); ++K)
                R[S.Named[K]].FullName = S.FullNames[K].Result();
            // The wrappers handed out go with the connection: the transport has no pipelined
            // release.
            return false;
        }
    };
}

// Runs the steps alone, against the one project drawing. The shared result lives on while the
// routine holds it, and Finish ensures it is filled before the copy is returned.
std::vector<TSymbolObjectTexts>
ReadSymbolObjectTexts(TKvn& AKvn, const std::vector<int32_t>& AHandles, int32_t AProject)
{
    auto Result = std::make_shared<std::vector<TSymbolObjectTexts>>(AHandles.size());
    if (AHandles.empty())
        return *Result;
    TCallRounds Rounds(AKvn);
    Rounds.Add(
        ReadSymbolObjectTextsSteps(Rounds, AHandles, {ProjectDrawingBus(AKvn, AProject)}, Result));
    Rounds.Finish();
    return *Result;
}

// Returns, for each symbol, as many flags as ACounts gives, all false at first; a pin or symbol
// that isn't found leaves them false. ACounts must be at least as long as AHandles, or at()
// throws. A negative count is treated as 0.
std::vector<std::vector<bool>> ReadCableScreens(TKvn& AKvn, const std::vector<int32_t>& AHandles,
                                                const std::vector<int>& ACounts)
{
    auto Result = std::make_shared<std::vector<std::vector<bool>>>(AHandles.size());
    for (size_t K = 0; K < AHandles.size(); ++K)
        (*Result)[K].assign(size_t(std::max(0, ACounts.at(K))), false);
    if (AHandles.empty())
        return *Result;
    if (AKvn.InProcess()) {
        const kvn::safe::IKvnDrawing Drawing(AKvn.ActiveDrawing());
        for (size_t K = 0; K < AHandles.size(); ++K) {
            const kvn::KvnPtr<kvn::IKvnSymbol> Symbol =
                Drawing.GetSymbolFromHandle(-1, AHandles[K]);
            if (!Symbol.Get())
                continue;
            const kvn::safe::IKvnConnections Pins(kvn::safe::IKvnSymbol(Symbol).Get_Connections());
            std::vector<bool>& R = (*Result)[K];
            // Bounded on both sides: the symbol may have fewer connections than the caller
            // counted.
            for (int P = 0; P < int(R.size()) && P < Pins.Get_Count(); ++P)
                R[size_t(P)] = kvn::safe::IKvnConnection(Pins.Get_Item(P)).Get_CableScreen();
        }
        return *Result;
    }
    // Over the bus each step is one round over all symbols or all their connections.
    namespace bus = kvn::bus;
    struct TState {
        int Stage = 0;
        std::vector<bus::TBusPending<bus::TKvnBusObject>> Symbols, Lists, Pins;
        // For each entry of Pins, the symbol and the connection it belongs to. With counts 2 and 3
        // the pins are (0,0), (0,1), (1,0), (1,1), (1,2), so answer 3 goes to R[1][1].
        std::vector<std::pair<size_t, size_t>> At;
        std::vector<bus::TBusPending<bool>> Screens;
    };
    auto State = std::make_shared<TState>();
    const bus::TKvnBusObject Drawing = AKvn.GetActiveDrawingBus();
    TCallRounds Rounds(AKvn);
    Rounds.Add([&Rounds, &AHandles, Drawing, Result, State]() -> bool {
        TState& S = *State;
        std::vector<std::vector<bool>>& R = *Result;
        switch (S.Stage++) {
        case 0:
            if (Drawing.IsNil())
                return false;
            for (int32_t H : AHandles)
                S.Symbols.push_back(
                    Rounds.Track(bus::IKvnDrawingProxy(Drawing).Send_GetSymbolFromHandle(-1, H)));
            return true;
        case 1:
            for (auto& Symbol : S.Symbols) {
                const bus::TKvnBusObject O = Symbol.Result();
                // A missing symbol gets an empty placeholder to keep Lists parallel to Symbols.
                // The placeholder has no call behind it, so the next stage tests the symbol before
                // it reads the list.
                S.Lists.push_back(
                    O.IsNil() ? bus::TBusPending<bus::TKvnBusObject>()
                              : Rounds.Track(bus::IKvnSymbolProxy(O).Send_Get_Connections()));
            }
            return true;
        case 2:
            for (size_t K = 0; K < S.Lists.size(); ++K) {
                if (S.Symbols[K].Result().IsNil())
                    continue;
                const bus::TKvnBusObject List = S.Lists[K].Result();
                for (size_t P = 0; !List.IsNil() && P < R[K].size(); ++P) {
                    S.At.emplace_back(K, P);
                    S.Pins.push_back(
                        Rounds.Track(bus::IKvnConnectionsProxy(List).Send_Get_Item(int32_t(P))));
                }
            }
            return !S.Pins.empty();
        case 3:
            for (auto& Pin : S.Pins) {
                const bus::TKvnBusObject O = Pin.Result();
                // The same placeholder scheme as for the lists: the last stage looks at the pin
                // first and skips the answer that was never asked for.
                S.Screens.push_back(
                    O.IsNil() ? bus::TBusPending<bool>()
                              : Rounds.Track(bus::IKvnConnectionProxy(O).Send_Get_CableScreen()));
            }
            return true;
        default:
            for (size_t N = 0; N < S.Screens.size(); ++N)
                if (!S.Pins[N].Result().IsNil())
                    R[S.At[N].first][S.At[N].second] = S.Screens[N].Result();
            return false;
        }
    });
    Rounds.Finish();
    return *Result;
}

namespace {

// The designation display options of those symbols: AChange of the present options. ABefore
// run ahead of the symbols' lookups; the calls AThen makes of their out-values run behind the
// options.
TRoundRoutine ChangeRefDesOptionsSteps(TCallRounds& ARounds, int APage,
                                       std::vector<int32_t> AHandles, bool AReadFirst,
                                       std::function<int(int)> AChange,
                                       std::vector<TPlanCallSpec> ABefore = {},
                                       TCallsOfAnswers AThen = {}, TBusNameTexts* ANames = nullptr)
{
    struct TState {
        int Stage = 0;
        std::vector<TCallRounds::TAnswerPtr> Before;
        std::unique_ptr<TNameTextLookup> Lookup;
        std::vector<kvn::bus::TBusPending<int32_t>> Read;
        // Whether a wait passed since the calls of ABefore were sent.
        bool BeforeAnswered = false;
    };
    auto State = std::make_shared<TState>();
    return [&ARounds, APage, Handles = std::move(AHandles), AReadFirst, Change = std::move(AChange),
            ABefore = std::move(ABefore), AThen = std::move(AThen), ANames, State]() -> bool {
        TState& S = *State;
        // The out-values are passed to AThen in the order of ABefore, so it can pick them by
        // index.
        const auto BeforeOut = [&S] {
            std::vector<QVariantList> Out;
            for (const TCallRounds::TAnswerPtr& A : S.Before)
                Out.push_back(A->Out);
            return Out;
        };
        const auto Then = [&] {
            if (AThen)
                ARounds.Send(AThen(BeforeOut()));
        };
        // Any step after the first comes after a Wait, which reads all open answers before it
        // steps the routines.
        if (S.Stage > 0)
            S.BeforeAnswered = true;
        switch (S.Stage) {
        case 0: {
            if (Handles.empty() && ABefore.empty() && !AThen)
                return false;
            S.Before = ARounds.Send(ABefore);
            if (ARounds.InProcess()) {
                TKvn& K = ARounds.Kvn();
                for (int32_t H : Handles)
                    K.SetSymbolRefDesOptions(
                        APage, H, Change(AReadFirst ? K.GetSymbolRefDesOptions(APage, H) : 0));
                Then();
                return false;
            }
            // There are no options to write, but AThen still has to run. It needs the values of
            // ABefore, so it waits a round unless they have already arrived.
            if (Handles.empty() || ARounds.Drawing().IsNil()) {
                S.Stage = 3;
                if (AThen && !ABefore.empty() && !TCallRounds::ReadIfAnswered(S.Before))
                    return true;
                Then();
                return false;
            }
            // The lookup starts in the same step as ABefore, so its first calls share that round.
            S.Lookup = std::make_unique<TNameTextLookup>(ARounds, Handles, ANames, APage);
            S.Stage = 1;
            [[fallthrough]];
        }
        case 1:
            if (S.Lookup->Step())
                return true;
            S.Stage = 2;
            if (AReadFirst) {
                for (const kvn::bus::TKvnBusObject& N : S.Lookup->Names())
                    S.Read.push_back(
                        ARounds.Track(kvn::bus::IKvnNameTextProxy(N).Send_Get_RefDesOptions()));
                return true;
            }
            // Without a read there is nothing to wait for, and the writes go out in the step that
            // ended the lookup.
            [[fallthrough]];
        case 2: {
            const std::vector<kvn::bus::TKvnBusObject>& Names = S.Lookup->Names();
            // Change gets the present options when they were read, otherwise 0. The answers are
            // left to the rounds, so a failed write shows at the next Wait.
            for (size_t K = 0; K < Names.size(); ++K)
                ARounds.Track(kvn::bus::IKvnNameTextProxy(Names[K]).Send_Set_RefDesOptions(
                    Change(S.Read.empty() ? 0 : S.Read[K].Result())));
            S.Stage = 3;
            // The answers of ABefore are there once a wait passed.
            if (AThen && !ABefore.empty() && !S.BeforeAnswered &&
                !TCallRounds::ReadIfAnswered(S.Before))
                return true;
            Then();
            return false;
        }
        default:
            Then();
            return false;
        }
    };
}

void ChangeRefDesOptions(TKvn& AKvn, int APage, const std::vector<int32_t>& AHandles,
                         bool AReadFirst, std::function<int(int)> AChange,
                         const std::vector<TPlanCallSpec>& ABefore = {},
                         const TCallsOfAnswers& AThen = {}, TBusNameTexts* ANames = nullptr)
{
    TCallRounds Rounds(AKvn);
    Rounds.Add(ChangeRefDesOptionsSteps(Rounds, APage, AHandles, AReadFirst, std::move(AChange),
                                        ABefore, AThen, ANames));
    Rounds.Finish();
}

} // namespace

// ANames and ASymbols must be parallel. Nil names, which a lookup with ASkipMissing leaves for
// handles without a symbol, are passed over. The calls are only sent here; the caller's rounds
// read their answers and report failures.
void SendRefDesWrites(TCallRounds& ARounds, const std::vector<kvn::bus::TKvnBusObject>& ANames,
                      const std::vector<std::pair<int32_t, TRefDes>>& ASymbols)
{
    // The sub name has no pipelined setter; the designations written here keep theirs.
    for (size_t K = 0; K < ANames.size(); ++K) {
        if (ANames[K].IsNil())
            continue;
        const TRefDes& R = ASymbols[K].second;
        const kvn::bus::IKvnNameText3Proxy Name(ANames[K]);
        ARounds.Track(Name.Send_Set_Text(R.CName));
        ARounds.Track(Name.Send_SetReferenceDesignation(0, R.Func));
        ARounds.Track(Name.Send_SetReferenceDesignation(1, R.Loc));
        ARounds.Track(Name.Send_SetReferenceDesignation(2, R.Prod));
    }
}

namespace {

void WriteSymbolRefDesInProcess(TKvn& AKvn, kvn::IKvnDrawing* ADrawing,
                                const std::vector<std::pair<int32_t, TRefDes>>& ASymbols)
{
    // Holds the reference while the loop runs: ADrawing is a raw pointer and owns nothing.
    kvn::KvnPtr<kvn::IKvnDrawing> Active;
    if (!ADrawing) {
        Active = AKvn.ActiveDrawing();
        ADrawing = Active.Get();
    }
    for (const auto& [Handle, RefDes] : ASymbols)
        AKvn.SetReferenceID(ADrawing, Handle, RefDes);
}

} // namespace

// Keeps order and duplicates, so the names looked up for these handles match ASymbols by index in
// SendRefDesWrites.
std::vector<int32_t> HandlesOf(const std::vector<std::pair<int32_t, TRefDes>>& ASymbols)
{
    std::vector<int32_t> Handles;
    for (const auto& S : ASymbols)
        Handles.push_back(S.first);
    return Handles;
}

// Looks the names up on page -1, which lets ANames serve as cache across several routines, and
// then sends the writes in the step that ends the lookup. Handles without a symbol are skipped
// over the bus.
TRoundRoutine WriteSymbolRefDesSteps(TCallRounds& ARounds,
                                     std::vector<std::pair<int32_t, TRefDes>> ASymbols,
                                     TBusNameTexts* ANames)
{
    // The lookup is made in the first step, not here, so that the active drawing is asked for when
    // the routine runs. The outer shared pointer lets the const lambda set it and lets copies
    // share it.
    auto Lookup = std::make_shared<std::unique_ptr<TNameTextLookup>>();
    return [&ARounds, Symbols = std::move(ASymbols), ANames, Lookup]() -> bool {
        if (Symbols.empty())
            return false;
        if (ARounds.InProcess()) {
            WriteSymbolRefDesInProcess(ARounds.Kvn(), nullptr, Symbols);
            return false;
        }
        if (!*Lookup)
            *Lookup =
                std::make_unique<TNameTextLookup>(ARounds, HandlesOf(Symbols), ANames, -1, true);
        if ((*Lookup)->Step())
            return true;
        SendRefDesWrites(ARounds, (*Lookup)->Names(), Symbols);
        return false;
    };
}

// ADrawing counts in process only, with null meaning the active drawing; over the bus the names
// are looked up in the active drawing.
void WriteSymbolRefDes(TKvn& AKvn, kvn::IKvnDrawing* ADrawing,
                       const std::vector<std::pair<int32_t, TRefDes>>& ASymbols)
{
    if (ASymbols.empty())
        return;
    if (AKvn.InProcess()) {
        WriteSymbolRefDesInProcess(AKvn, ADrawing, ASymbols);
        return;
    }
    TCallRounds Rounds(AKvn);
    Rounds.Add(WriteSymbolRefDesSteps(Rounds, ASymbols));
    Rounds.Finish();
}

// Three stages over the bus: look the symbols up, read what is needed, then send a setter for
// those that ToSet lists. The setters' answers stay open, so the caller has to run the rounds to
// the end to learn of failures.
TRoundRoutine SetSymbolsWithReferenceSteps(TCallRounds& ARounds,
                                           std::vector<std::pair<int32_t, bool>> AFlags)
{
    auto Steps = std::make_shared<TWithReferenceSteps>(std::move(AFlags));
    auto Stage = std::make_shared<int>(0);
    return [&ARounds, Steps, Stage]() -> bool {
        const auto Track = [&ARounds](auto APending) { return ARounds.Track(std::move(APending)); };
        // The stage lives behind a shared pointer, as the lambda is const and its copies must not
        // start over.
        switch ((*Stage)++) {
        case 0:
            if (Steps->Flags().empty())
                return false;
            if (ARounds.InProcess()) {
                ARounds.Kvn().SetSymbolsWithReference(Steps->Flags());
                return false;
            }
            Steps->LookUp(ARounds.Drawing(), Track);
            return true;
        case 1:
            Steps->Read(Track);
            return true;
        default:
            for (const std::size_t K : Steps->ToSet())
                ARounds.Track(Steps->SendSet(K));
            return false;
        }
    };
}

// Clears the flag on each symbol and on all its connections. ADoc is used in process, where null
// means the active project; over the bus the active drawing is taken.
void SwitchOffReferences(TKvn& AKvn, kvn::IKvnDocument* ADoc, const std::vector<int32_t>& AHandles)
{
    if (AHandles.empty())
        return;
    if (AKvn.InProcess()) {
        kvn::KvnPtr<kvn::IKvnDocument> Active;
        if (!ADoc) {
            Active = AKvn.GetActiveOleProject();
            ADoc = Active.Get();
        }
        const kvn::safe::IKvnDrawing Drawing(kvn::safe::IKvnDocument(ADoc).Get_Drawing());
        for (int32_t H : AHandles) {
            const kvn::KvnPtr<kvn::IKvnSymbol> Symbol = Drawing.GetSymbolFromHandle(-1, H);
            AKvn.SetSymbolWithReference(ADoc, -1, H, false);
            const kvn::safe::IKvnConnections Pins(kvn::safe::IKvnSymbol(Symbol).Get_Connections());
            for (int32_t I = 0, N = Pins.Get_Count(); I < N; ++I)
                kvn::safe::IKvnConnection(Pins.Get_Item(I)).Set_WithReference(false);
        }
        return;
    }
    const std::vector<kvn::bus::TKvnBusObject> Symbols = BusSymbols(AKvn, AHandles);
    // All symbols are tested before the first write, so a handle without a symbol ends the call
    // with nothing changed.
    for (size_t K = 0; K < Symbols.size(); ++K)
        if (Symbols[K].IsNil())
            throw Exception(
                QStringLiteral("Error setting reference on symbol (Symbol.WithReference)"));
    SendWindows(Symbols.size(), [&](size_t K, std::vector<kvn::bus::TBusPending<void>>& Open) {
        Open.push_back(kvn::bus::IKvnSymbolProxy(Symbols[K]).Send_Set_WithReference(false));
    });
    const std::vector<kvn::bus::TKvnBusObject> Lists =
        Windows<kvn::bus::TKvnBusObject>(Symbols.size(), [&](size_t K) {
            return kvn::bus::IKvnSymbolProxy(Symbols[K]).Send_Get_Connections();
        });
    const std::vector<int32_t> Counts = Windows<int32_t>(Lists.size(), [&](size_t K) {
        return kvn::bus::IKvnConnectionsProxy(Lists[K]).Send_Get_Count();
    });
    // Flattens the connections of all symbols into one list, so they fill the windows regardless
    // of their symbol. Counts of 2, 0 and 1 give (0,0), (0,1), (2,0).
    std::vector<std::pair<size_t, int32_t>> Pins;
    for (size_t K = 0; K < Lists.size(); ++K)
        for (int32_t I = 0; I < Counts[K]; ++I)
            Pins.emplace_back(K, I);
    const std::vector<kvn::bus::TKvnBusObject> Items =
        Windows<kvn::bus::TKvnBusObject>(Pins.size(), [&](size_t K) {
            return kvn::bus::IKvnConnectionsProxy(Lists[Pins[K].first])
                .Send_Get_Item(Pins[K].second);
        });
    SendWindows(Items.size(), [&](size_t K, std::vector<kvn::bus::TBusPending<void>>& Open) {
        Open.push_back(kvn::bus::IKvnConnectionProxy(Items[K]).Send_Set_WithReference(false));
    });
}

// Flips the bits of AFlags, for which the present options must be read first. With AFlags 2,
// options 6 become 4, and a second call brings back 6.
void FlipRefDesOptions(TKvn& AKvn, int APage, const std::vector<int32_t>& AHandles, int AFlags)
{
    ChangeRefDesOptions(AKvn, APage, AHandles, true, [AFlags](int O) { return O ^ AFlags; });
}

// Replaces the options as a whole. The old value plays no part, which saves the round that
// FlipRefDesOptions needs for reading.
void SetRefDesOptions(TKvn& AKvn, int APage, const std::vector<int32_t>& AHandles, int AFlags)
{
    ChangeRefDesOptions(AKvn, APage, AHandles, false, [AFlags](int) { return AFlags; });
}

// Puts the option writes between two groups of calls: ABefore goes out ahead of the symbol
// lookups, and AThen turns its answers into the calls that follow the options. Doing all in one
// run saves the separate waits.
void SetRefDesOptionsAmid(TKvn& AKvn, int APage, const std::vector<int32_t>& AHandles, int AFlags,
                          const std::vector<TPlanCallSpec>& ABefore, const TCallsOfAnswers& AThen,
                          TBusNameTexts* ANames)
{
    ChangeRefDesOptions(
        AKvn, APage, AHandles, false, [AFlags](int) { return AFlags; }, ABefore, AThen, ANames);
}

TRoundRoutine FlipRefDesOptionsSteps(TCallRounds& ARounds, int APage, std::vector<int32_t> AHandles,
                                     int AFlags, TBusNameTexts* ANames)
{
    return ChangeRefDesOptionsSteps(
        ARounds, APage, std::move(AHandles), true, [AFlags](int O) { return O ^ AFlags; }, {}, {},
        ANames);
}

TRoundRoutine SetRefDesOptionsSteps(TCallRounds& ARounds, int APage, std::vector<int32_t> AHandles,
                                    int AFlags, std::vector<TPlanCallSpec> ABefore,
                                    TCallsOfAnswers AThen, TBusNameTexts* ANames)
{
    return ChangeRefDesOptionsSteps(
        ARounds, APage, std::move(AHandles), false, [AFlags](int) { return AFlags; },
        std::move(ABefore), std::move(AThen), ANames);
}

// Returns one name per handle, empty where none is found. With a document, or in process, the
// names are read one by one and AProject is not looked at; otherwise they are read in shared
// rounds from the project AProject.
std::vector<String> SymbolFullNames(TKvn& AKvn, kvn::IKvnDocument* ADoc,
                                    const std::vector<int32_t>& AHandles, int32_t AProject)
{
    std::vector<String> Names;
    Names.reserve(AHandles.size());
    if (ADoc || AKvn.InProcess()) {
        for (int32_t H : AHandles)
            Names.push_back(GetSymbolFullName(ADoc, H));
        return Names;
    }
    for (TSymbolObjectTexts& T : ReadSymbolObjectTexts(AKvn, AHandles, AProject))
        Names.push_back(std::move(T.FullName));
    return Names;
}

namespace {

// The replacement figure: the connection at the origin, a line to it from the left and a short
// stroke across that line.
constexpr int32_t ReplacementLines[2][4] = {{-5000, 0, 0, 0}, {-1250, -2500, -1250, 2500}};
constexpr int32_t ReplacementPen = 4;

// Builds a symbol type in memory, draws the figure into it and places it on the first page of the
// active drawing. The type bears the name of the requested file, so the placed symbol still shows
// which one was wanted.
uint32_t PlaceReplacementLocal(TKvn& AKvn, const String& AName)
{
    const kvn::safe::IKvnLibType Type(
        kvn::safe::IKvnApplication(kvn::KvnPtr<kvn::IKvnApplication>(AKvn.ApplicationIntf()))
            .CreateNewLibType());
    Type.Set_Name(AName);
    Type.Set_SymbolType1(SymbolTypePowerrail);
    const kvn::safe::IKvnFigure Figure(Type.Ptr().Query<kvn::IKvnFigure>());
    kvn::safe::IKvnLibTypeConnections(Figure.Get_Connections()).Add(0, 0, 0);
    for (const auto& L : ReplacementLines) {
        const kvn::safe::IKvnLine Line(kvn::safe::IKvnLines(Figure.Get_Lines()).Add());
        Line.AddPoint(L[0], L[1], 0);
        Line.AddPoint(L[2], L[3], 0);
        Line.Set_PenColor(ReplacementPen);
    }
    const kvn::safe::IKvnPage Page(
        kvn::safe::IKvnPages(kvn::safe::IKvnDrawing(AKvn.ActiveDrawing()).Get_Pages()).Get_Item(0));
    const kvn::KvnPtr<kvn::IKvnSymbol> Symbol =
        kvn::safe::IKvnSymbols(Page.Get_Symbols()).Add(Type.Ptr());
    return kvn::safe::IKvnStatusPoint(Symbol.Query<kvn::IKvnStatusPoint>()).Get_Handle();
}

// The same steps as PlaceReplacementLocal, made through the bus proxies. Both draw from
// ReplacementLines, so a change to the figure reaches both, while a change to the steps must be
// made twice. Returns 0 without an application or an active project.
uint32_t PlaceReplacementBus(TKvn& AKvn, const String& AName)
{
    const kvn::bus::IKvnApplicationProxy* App = AKvn.ApplicationBus();
    const kvn::bus::TKvnBusObject Document = AKvn.GetActiveOleProjectBus();
    if (!App || Document.IsNil())
        return 0;
    const kvn::bus::IKvnLibTypeProxy Type(App->CreateNewLibType());
    Type.Set_Name(AName);
    Type.Set_SymbolType1(SymbolTypePowerrail);
    const kvn::bus::IKvnFigureProxy Figure(Type);
    kvn::bus::IKvnLibTypeConnectionsProxy(Figure.Get_Connections()).Add(0, 0, 0);
    for (const auto& L : ReplacementLines) {
        const kvn::bus::IKvnLineProxy Line(kvn::bus::IKvnLinesProxy(Figure.Get_Lines()).Add());
        Line.AddPoint(L[0], L[1], 0);
        Line.AddPoint(L[2], L[3], 0);
        Line.Set_PenColor(ReplacementPen);
    }
    const kvn::bus::IKvnDrawingProxy Drawing(kvn::bus::IKvnDocumentProxy(Document).Get_Drawing());
    const kvn::bus::IKvnPageProxy Page(kvn::bus::IKvnPagesProxy(Drawing.Get_Pages()).Get_Item(0));
    const kvn::bus::IKvnStatusPointProxy Symbol(
        kvn::bus::IKvnSymbolsProxy(Page.Get_Symbols()).Add(Type));
    return Symbol.Get_Handle();
}

} // namespace

// Tries the file first and places the replacement figure when CreateSymbol returns 0. The result
// is 0 only if the replacement could not be placed either.
int32_t CreateSymbolOrDefault(TKvn& AKvn, const String& AFilename)
{
    // Read ahead of CreateSymbol, so the replacement goes to the position that held on entry,
    // whatever that call does to it.
    const int X = AKvn.TempSymPosX(), Y = AKvn.TempSymPosY();
    if (const int32_t Handle = AKvn.CreateSymbol(AFilename))
        return Handle;
    const int32_t Handle = int32_t(AKvn.InProcess() ? PlaceReplacementLocal(AKvn, AFilename)
                                                    : PlaceReplacementBus(AKvn, AFilename));
    // The replacement was added without a position of its own, so it has to be moved to where the
    // symbol was meant to go.
    if (Handle != 0)
        AKvn.MoveSymbol(0, Handle, 0, X, Y, 0, 255);
    return Handle;
}

// Looks for a file in the project's list by its name alone, ignoring folders and case, and returns
// the first match as the list spells it. Without a match AName comes back unchanged, without the
// added suffix.
String FindProjectSymbolFile(TKvn& AKvn, const String& AName)
{
    String Wanted = AName;
    // Backslashes are turned round for the test only. Where they aren't separators, QFileInfo
    // would see a suffix in the folder part of "Lib.v2\Motor" and no ".SYM" would be added.
    if (QFileInfo(QString(AName).replace(u'\\', u'/')).suffix().isEmpty())
        Wanted += QStringLiteral(".SYM");
    std::unique_ptr<TStringList> Files;
    AKvn.GetSymbolFileNames(Files);
    const auto NamePart = [](const String& S) {
        // lastIndexOf gives -1 when a separator is absent, so a bare name starts at 0 and is kept
        // whole.
        return S.mid(std::max(S.lastIndexOf(u'\\'), S.lastIndexOf(u'/')) + 1);
    };
    for (int I = 0; Files && I < Files->Count(); ++I)
        if (NamePart(Files->Strings(I)).compare(NamePart(Wanted), Qt::CaseInsensitive) == 0)
            return Files->Strings(I);
    return AName;
}

// Asks the application in process if there is one, otherwise the one on the bus. An empty string
// means that neither is at hand.
String HostLibraryFolder(TKvn& AKvn, int AKind)
{
    if (kvn::IKvnApplication* App = AKvn.ApplicationIntf())
        return kvn::safe::IKvnApplicationPreferences(
                   kvn::safe::IKvnApplication(kvn::KvnPtr<kvn::IKvnApplication>(App))
                       .Get_Preferences())
            .Get_LibraryFolder(AKind);
    if (const kvn::bus::IKvnApplicationProxy* Bus = AKvn.ApplicationBus())
        return kvn::bus::IKvnApplicationPreferencesProxy(Bus->Get_Preferences())
            .Get_LibraryFolder(AKind);
    return String();
}

// Searches the library folders for a bare file name: first the folder of kind 1, then "Symbols"
// below the folder of kind -1, then that folder itself. "Motor" is looked for as "Motor.SYM". If
// nothing is found, AName is returned as it was given, untrimmed.
String FindLibrarySymbolFile(TKvn& AKvn, const String& AName)
{
    const String Name = QString(AName).trimmed();
    // A name with a separator or a drive colon already says where the file is, so it isn't
    // searched for.
    if (Name.isEmpty() || Name.contains(u'/') || Name.contains(u'\\') || Name.contains(u':'))
        return AName;
    const String File = QFileInfo(Name).suffix().isEmpty() ? Name + QStringLiteral(".SYM") : Name;
    const String Program = HostLibraryFolder(AKvn, -1);
    QStringList Folders{HostLibraryFolder(AKvn, 1)};
    if (!Program.isEmpty())
        Folders << QDir(Program).filePath(QStringLiteral("Symbols")) << Program;
    for (const String& Folder : Folders) {
        // An empty path makes QDir use the current directory, so a folder that is not set would
        // otherwise search there.
        if (Folder.trimmed().isEmpty())
            continue;
        String Found;
        if (FindFileNoCase(QDir(Folder).filePath(File), Found))
            return Found;
    }
    return AName;
}

// Asks for all symbol types in one batch and erases the handles whose type is 33. A missing answer
// reads as 0, so its handle stays.
void RemovePowerRailHandles(TKvn& AKvn, std::vector<int32_t>& AHandles)
{
    std::vector<TPlanCallSpec> Calls;
    for (int32_t H : AHandles)
        Calls.push_back({"GetSymbolType", {-1, H}});
    const std::vector<QVariantList> Out = RunHostCalls(AKvn, Calls);
    // Runs from the end, because erasing shifts the later handles down and would break their match
    // with Out. With types 33, 5, 33 it erases index 2, then index 0, and the middle handle is
    // left.
    for (size_t K = AHandles.size(); K-- > 0;)
        if (Out[K].value(0).toInt() == 33)
            AHandles.erase(AHandles.begin() + std::ptrdiff_t(K));
}

namespace {

// The direct counterpart of TPageLinesRun::TState::Step; what a line receives must be kept the
// same in both. Lines are finished one at a time, so an exception leaves the earlier ones drawn.
void CreatePageLinesInProcess(TKvn& AKvn, int APage, const std::vector<TPageLineSpec>& ALines)
{
    const kvn::KvnPtr<kvn::IKvnDocument> Document = AKvn.GetActiveOleProject();
    if (!Document)
        throw Exception(QStringLiteral("No project to draw page lines in"));
    const kvn::safe::IKvnDrawing Drawing(kvn::safe::IKvnDocument(Document).Get_Drawing());
    const kvn::safe::IKvnPage Page(kvn::safe::IKvnPages(Drawing.Get_Pages()).Get_Item(APage));
    const kvn::safe::IKvnLines Lines(Page.Get_Lines());
    const kvn::safe::IKvnLayers Layers(Drawing.Get_Layers());
    for (const TPageLineSpec& Spec : ALines) {
        const kvn::safe::IKvnLine Line(Lines.Add());
        Line.Set_Layer(Layers.Item(Spec.Layer));
        for (const TPoint3D& P : Spec.Points)
            Line.AddPoint(P.X, P.Y, P.Z);
        if (Spec.Electrical)
            Line.Set_Electrical(true);
        if (!Spec.Texts)
            continue;
        // The texts objects are created only where the line has none yet; they must exist before
        // the four texts below can be set.
        if (!Line.Get_LineTexts())
            Line.CreateLineTexts();
        const kvn::safe::IKvnLineTexts Texts(Line.Get_LineTexts());
        // The name by its place: a line's own name text need not be a designation.
        kvn::safe::IKvnText(Texts.Get_Item(0)).Set_Text(Spec.Texts->NameText);
        kvn::safe::IKvnText(Texts.Get_ArticleText()).Set_Text(Spec.Texts->Articletext);
        kvn::safe::IKvnText(Texts.Get_TypeText()).Set_Text(Spec.Texts->TypeText);
        kvn::safe::IKvnText(Texts.Get_FunctionText()).Set_Text(Spec.Texts->FunctionText);
    }
}

} // namespace

// The state is shared between the TPageLinesRun and the routine in the rounds. Cache may point at
// the member Own, so the object must not be copied or moved; make_shared keeps it in place.
struct TPageLinesRun::TState {
    TCallRounds& Rounds;
    int Page;
    TPageLineObjects Own;
    TPageLineObjects* Cache;
    int Stage = 0;
    bool Given = false;
    bool Done = false;
    std::vector<TPageLineSpec> Lines;
    kvn::bus::TBusPending<kvn::bus::TKvnBusObject> Pages, Layers, PageItem, LinesOfPage;
    std::vector<kvn::bus::TBusPending<kvn::bus::TKvnBusObject>> Added;
    std::map<int32_t, kvn::bus::TBusPending<kvn::bus::TKvnBusObject>> LayerItems;
    // The lines that take part-line texts, their texts objects and the four texts of each.
    std::vector<kvn::bus::TKvnBusObject> Texted;
    // These point at the texts named by the line specs, which are not copied. They must stay alive
    // until the last stage has sent them.
    std::vector<const TPartLineTexts*> Texts;
    std::vector<kvn::bus::TBusPending<kvn::bus::TKvnBusObject>> TextsOf;
    std::vector<size_t> Missing;
    std::vector<kvn::bus::TBusPending<kvn::bus::TKvnBusObject>> Made;
    std::vector<kvn::bus::TBusPending<kvn::bus::TKvnBusObject>> Parts;

    TState(TCallRounds& ARounds, int APage, TPageLineObjects* ACache)
        : Rounds(ARounds), Page(APage), Cache(ACache ? ACache : &Own)
    {}
    bool Step();
};

// Fetches the page's line list first, waits at stage 3 until Draw has given the lines, then adds
// them, sets layers and points, and fills the part-line texts. A line without texts ends after
// stage 4.
bool TPageLinesRun::TState::Step()
{
    namespace bus = kvn::bus;
    switch (Stage) {
    case 0:
        // With a filled cache, the pages and layers of the drawing are known and the first round
        // is saved. The caller must not reuse a cache for another drawing, since nothing here
        // compares them.
        if (Cache->Pages.IsNil() || Cache->Layers.IsNil()) {
            const bus::TKvnBusObject Active = Rounds.Drawing();
            if (Active.IsNil())
                throw Exception(QStringLiteral("No project to draw page lines in"));
            const bus::IKvnDrawingProxy Drawing(Active);
            Pages = Rounds.Track(Drawing.Send_Get_Pages());
            Layers = Rounds.Track(Drawing.Send_Get_Layers());
            Stage = 1;
            return true;
        }
        Stage = 2;
        PageItem = Rounds.Track(bus::IKvnPagesProxy(Cache->Pages).Send_Get_Item(Page));
        return true;
    case 1:
        Cache->Pages = Pages.Result();
        Cache->Layers = Layers.Result();
        // The remembered layers came from the former Layers object and are of no use with the new
        // one.
        Cache->LayerItems.clear();
        Stage = 2;
        PageItem = Rounds.Track(bus::IKvnPagesProxy(Cache->Pages).Send_Get_Item(Page));
        return true;
    case 2:
        Stage = 3;
        LinesOfPage = Rounds.Track(bus::IKvnPageProxy(PageItem.Result()).Send_Get_Lines());
        return true;
    case 3: {
        // Nothing is sent while the lines are still to come, so other routines may use the time.
        // An empty list given by Draw ends the run instead.
        if (!Given)
            return true;
        if (Lines.empty())
            return false;
        const bus::IKvnLinesProxy PageLines(LinesOfPage.Result());
        for (size_t K = 0; K < Lines.size(); ++K)
            Added.push_back(Rounds.Track(PageLines.Send_Add()));
        const bus::IKvnLayersProxy AllLayers(Cache->Layers);
        // Each layer is asked for once, however many lines lie on it, and not at all if the cache
        // has it. Lines on layers 1, 1 and 2 with 2 cached give a single call.
        for (const TPageLineSpec& Spec : Lines)
            if (!Cache->LayerItems.count(Spec.Layer) && !LayerItems.count(Spec.Layer))
                LayerItems.emplace(Spec.Layer, Rounds.Track(AllLayers.Send_Item(Spec.Layer)));
        Stage = 4;
        return true;
    }
    case 4: {
        for (const auto& [Layer, Call] : LayerItems)
            Cache->LayerItems[Layer] = Call.Result();
        // Layers and points of all lines, then the texts of those that take part-line texts.
        for (size_t K = 0; K < Lines.size(); ++K) {
            const bus::IKvnLineProxy Line(Added[K].Result());
            Rounds.Track(Line.Send_Set_Layer(Cache->LayerItems[Lines[K].Layer]));
            for (const TPoint3D& P : Lines[K].Points)
                Rounds.Track(Line.Send_AddPoint(P.X, P.Y, P.Z));
            if (Lines[K].Electrical)
                Rounds.Track(Line.Send_Set_Electrical(true));
            if (Lines[K].Texts) {
                Texted.push_back(Added[K].Result());
                Texts.push_back(Lines[K].Texts);
            }
        }
        if (Texted.empty())
            return false;
        for (const bus::TKvnBusObject& L : Texted)
            TextsOf.push_back(Rounds.Track(bus::IKvnLineProxy(L).Send_Get_LineTexts()));
        Stage = 5;
        return true;
    }
    case 5:
        // The texts made where a line has none.
        for (size_t K = 0; K < TextsOf.size(); ++K)
            if (TextsOf[K].Result().IsNil())
                Missing.push_back(K);
        // The texts are created and then asked for again in the same round, which relies on the
        // calls being carried out in the order sent. Missing maps Made back to the lines.
        for (size_t K : Missing)
            Rounds.Track(bus::IKvnLineProxy(Texted[K]).Send_CreateLineTexts());
        for (size_t K : Missing)
            Made.push_back(Rounds.Track(bus::IKvnLineProxy(Texted[K]).Send_Get_LineTexts()));
        Stage = 6;
        // Only new texts need another round. If every line had its own, the answers are already
        // here and the next stage follows directly.
        if (!Missing.empty())
            return true;
        [[fallthrough]];
    case 6: {
        std::vector<bus::TKvnBusObject> Objects;
        for (const auto& T : TextsOf)
            Objects.push_back(T.Result());
        for (size_t K = 0; K < Missing.size(); ++K)
            Objects[Missing[K]] = Made[K].Result();
        for (const bus::TKvnBusObject& O : Objects) {
            const bus::IKvnSymbolTextsProxy T(O);
            // Four calls per line, in the order name, article, type, function. The last stage
            // counts on this order to find the value for each part.
            Parts.push_back(Rounds.Track(T.Send_Get_Item(0)));
            Parts.push_back(Rounds.Track(T.Send_Get_ArticleText()));
            Parts.push_back(Rounds.Track(T.Send_Get_TypeText()));
            Parts.push_back(Rounds.Track(T.Send_Get_FunctionText()));
        }
        Stage = 7;
        return true;
    }
    default:
        for (size_t K = 0; K < Parts.size(); ++K) {
            // K / 4 is the line and K % 4 the text within it: K = 6 is the type text of the second
            // line.
            const TPartLineTexts& T = *Texts[K / 4];
            const String& Value = K % 4 == 0   ? T.NameText
                                  : K % 4 == 1 ? T.Articletext
                                  : K % 4 == 2 ? T.TypeText
                                               : T.FunctionText;
            Rounds.Track(bus::IKvnTextProxy(Parts[K].Result()).Send_Set_Text(Value));
        }
        return false;
    }
}

// Over the bus, Add runs the first step here, so the page is being looked up before the lines are
// known. The routine shares the state and can outlive this object. In process nothing happens
// until Draw.
TPageLinesRun::TPageLinesRun(TCallRounds& ARounds, int APage, TPageLineObjects* ACache)
    : FState(std::make_shared<TState>(ARounds, APage, ACache))
{
    if (!ARounds.InProcess())
        ARounds.Add([State = FState] {
            State->Done = !State->Step();
            return !State->Done;
        });
}

// From stage 4 on, the calls that add the lines have been sent, though layers, points and texts
// may still follow. A run that ended without lines also counts.
bool TPageLinesRun::Added() const
{
    return FState->Done || FState->Stage >= 4;
}

bool TPageLinesRun::Done() const
{
    return FState->Done;
}

// Draws at once in process. Over the bus it only hands the lines over, and the routine takes them
// up when it is stepped at stage 3, so the rounds must still be run.
void TPageLinesRun::Draw(std::vector<TPageLineSpec> ALines)
{
    TState& S = *FState;
    if (S.Rounds.InProcess()) {
        if (!ALines.empty())
            CreatePageLinesInProcess(S.Rounds.Kvn(), S.Page, ALines);
        S.Done = true;
        return;
    }
    S.Lines = std::move(ALines);
    S.Given = true;
}

// Draw has to come before Finish, which would otherwise end with the exception for calls that are
// never sent.
void CreatePageLines(TKvn& AKvn, int APage, const std::vector<TPageLineSpec>& ALines)
{
    TCallRounds Rounds(AKvn);
    TPageLinesRun Lines(Rounds, APage);
    Lines.Draw(ALines);
    Rounds.Finish();
}

void CreatePageLine3D(TKvn& AKvn, int APage, int32_t ALayer, const std::vector<TPoint3D>& APoints)
{
    CreatePageLines(AKvn, APage, {{ALayer, APoints}});
}

void CreatePageLine(TKvn& AKvn, int APage, int32_t ALayer, const std::vector<TPoint>& APoints,
                    int32_t AZ)
{
    std::vector<TPoint3D> Points;
    for (const TPoint& P : APoints)
        Points.push_back({P.X, P.Y, AZ});
    CreatePageLine3D(AKvn, APage, ALayer, Points);
}

// Decides for MakePlainSymbol which types are turned into type 0. The list has gaps: 6 and 9 lie
// between listed values and are left as they are.
bool BecomesPlainSymbol(const TKvnSymbol& ASymbol)
{
    switch (ASymbol.SymbolType) {
    case 3:
    case 4:
    case 5:
    case 7:
    case 8:
    case 10:
        return true;
    default:
        return false;
    }
}

void MakePlainSymbol(TKvn& AKvn, const TKvnSymbol& ASymbol)
{
    if (BecomesPlainSymbol(ASymbol))
        AKvn.SetSymbolType(ASymbol.Page(), ASymbol.Handle(), 0);
}

// Gives the first page by number alone and the last one with its chapter. All three values go into
// a single arg call, so a percent sign with a digit inside a page number is not taken for a
// placeholder.
String PageRangeText(TKvn& AKvn, int AFirstPage, int ALastPage)
{
    return QStringLiteral("%1 %2 - %3")
        .arg(GetToolString(15088), AKvn.GetPageNumber(AFirstPage),
             AKvn.GetPageNumberAndChapter(ALastPage));
}

// Lays out the name and the page list as plain data, without calling the host. Y grows upwards, so
// Top must exceed Bottom. An area of 297000 by 210000 from 0, 0 puts the name at 148500, 162000,
// the first line at Y 143000, and has room for 23 rows in 2 columns.
std::vector<TPlacedTitleText>
TitlePageTexts(const String& AName, const std::vector<TTitlePageEntry>& APages, const TRect& AArea)
{
    // Heights and steps in drawing units: a 7 mm name, 3.5 mm lines 6 mm apart, a page's title
    // 20 mm after its number, columns 100 mm wide with room for the title's characters.
    constexpr int32_t NameHeight = 7000, LineHeight = 3500, LineStep = 6000, TitleOffset = 20000,
                      ColumnWidth = 100000, Inset = 10000;
    constexpr qsizetype TitleChars = 26;
    std::vector<TPlacedTitleText> Texts;
    const qint64 Left = AArea.Left + Inset, Right = AArea.Right - Inset;
    const qint64 Top = AArea.Top - Inset, Bottom = AArea.Bottom + Inset;
    // With nothing left inside the insets not even the name is placed. If only the rows lack room,
    // the name is returned alone.
    if (Right <= Left || Top <= Bottom)
        return Texts;
    const qint64 Centre = (Left + Right) / 2;
    const qint64 NameY = Top - (Top - Bottom) / 5;
    Texts.push_back({AName, int32_t(Centre), int32_t(NameY), NameHeight, 4, true});
    const qint64 FirstLine = NameY - NameHeight - 2 * LineStep;
    // The added 1 is the row on FirstLine itself: in the example 133000 / 6000 is 22, which makes
    // 23 rows.
    const qint64 Rows = std::max<qint64>(0, (FirstLine - Bottom) / LineStep + 1);
    // A narrow area still gets one column, even if it is less than a full column wide.
    const qint64 Columns = std::max<qint64>(1, (Right - Left) / ColumnWidth);
    const qint64 Room = Rows * Columns;
    if (Room == 0 || APages.empty())
        return Texts;
    const qint64 Count = std::min<qint64>(qint64(APages.size()), Room);
    const bool Cut = qint64(APages.size()) > Room;
    // Rounded up, so a column begun counts in full: 30 pages in 23 rows use 2. Only used columns
    // enter the centring, so a short list stands in the middle.
    const qint64 Used = std::min(Columns, (Count + Rows - 1) / Rows);
    // Two columns around 148500 begin at 48500. The lower limit matters in an area narrower than a
    // column, where the list would start left of the inset.
    const qint64 Start = std::max(Left, Centre - Used * ColumnWidth / 2);
    for (qint64 K = 0; K < Count; ++K) {
        // Columns are filled from top to bottom, then to the right. In the example entry 25 lies
        // in column 1, row 2, at X 148500 and Y 131000.
        const int32_t X = int32_t(Start + (K / Rows) * ColumnWidth);
        const int32_t Y = int32_t(FirstLine - (K % Rows) * LineStep);
        // When not all pages fit, the last place shows dots in place of an entry. With room for 46
        // and 50 pages, 45 are listed.
        if (Cut && K == Count - 1) {
            Texts.push_back({QStringLiteral("..."), X, Y, LineHeight, 3, false});
            break;
        }
        const TTitlePageEntry& E = APages[std::size_t(K)];
        String Title = E.Title.simplified();
        // The dots count towards the limit: a longer title keeps 23 characters and ends up 26
        // long.
        if (Title.size() > TitleChars)
            Title = Title.left(TitleChars - 3) + QStringLiteral("...");
        Texts.push_back({E.Number, X, Y, LineHeight, 3, false});
        if (!Title.isEmpty())
            Texts.push_back({Title, X + TitleOffset, Y, LineHeight, 3, false});
    }
    return Texts;
}

} // namespace plan

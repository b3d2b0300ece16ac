#pragma once
// Host calls the plan readers make in runs, and the small symbol routines of the plans.

#include "tools/toolkit/PlanHelpers.h"

#include "libraries/automation/dbus/BusObject.h"
#include "platform/rtl/Types.h"
#include "plugins/base/RefDes.h"

#include <QVariantList>

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class TKvn;

namespace kvn {
struct IKvnDocument;
struct IKvnDrawing;
} // namespace kvn

namespace plan {

// One old-interface call: its member and in-arguments.
struct TPlanCallSpec {
    const char* Member;
    QVariantList In;
};

// Calls a plan run sends before it reads their answers. A run of the plans is tens of
// thousands of calls; the bus daemon allows a connection 50,000 unanswered.
inline constexpr int PlanRunWindow = 5000;

// The calls' out-values (out-arguments, then the result) in call order. Over the bus one
// pipelined run (windows of PlanRunWindow unanswered calls); a failed call raises where its
// answer is read, after the calls before it were answered.
std::vector<QVariantList> RunHostCalls(TKvn& AKvn, const std::vector<TPlanCallSpec>& ACalls);

// Calls sent at once whose answers are read when collected. The program runs them in order
// before any call sent after them, so nothing waits for them meanwhile. In process they run at
// once.
class TDeferredHostCalls {
public:
    void Send(TKvn& AKvn, const std::vector<TPlanCallSpec>& ACalls);
    // The calls sent since the last collect and their out-values, in order; a failed call raises
    // where its answer is read, and the rest are dropped.
    std::vector<std::pair<TPlanCallSpec, QVariantList>> Collect();
    // The same without raising: a failed call's error stands in place of its out-values, and the
    // calls after it keep theirs.
    struct TAnswer {
        QVariantList Out;
        std::exception_ptr Error;
    };
    std::vector<TAnswer> CollectAnswers();
    // ACalls sent, then every answer read in one wait: the out-values of ACalls. A failed call,
    // of these or of those sent before, raises.
    std::vector<QVariantList> Ask(TKvn& AKvn, const std::vector<TPlanCallSpec>& ACalls);
    bool Pending() const { return !FCalls.empty(); }
    // Forgets the calls sent, answered or not.
    void Clear();

private:
    std::vector<TPlanCallSpec> FCalls;
    std::vector<QVariantList> FDone;
    std::vector<kvn::bus::TBusPendingCall> FSent;
};

// Runs of calls of several routines side by side, a round at a time: a routine is a series of
// steps, each sending calls whose answers its next step reads. A round waits once for every call
// sent in it, then each routine takes its next step; the program runs the calls in the order
// sent, so a step's calls go after everything sent before them. In process every call runs at
// once and a wait only moves the routines on. A routine's step returns false once it sent its
// last calls.
using TRoundRoutine = std::function<bool()>;
struct TBusNameTexts;

class TCallRounds {
public:
    // An old-interface call's answer, there after the round's wait (Error when it failed).
    struct TAnswer {
        QVariantList Out;
        std::exception_ptr Error;
        bool Read = false;
        kvn::bus::TBusPendingCall Pending;
    };
    using TAnswerPtr = std::shared_ptr<TAnswer>;
    // In process ADirect runs one call (RunHostCalls when none is given).
    explicit TCallRounds(TKvn& AKvn,
                         std::function<QVariantList(const TPlanCallSpec&)> ADirect = {});
    TCallRounds(const TCallRounds&) = delete;
    TCallRounds& operator=(const TCallRounds&) = delete;
    TKvn& Kvn() const { return FKvn; }
    bool InProcess() const;

    // Sent now. A failed call raises at the next wait, unless AFailed is given: then it is told
    // the call's index in ACalls and the error, and the others go on.
    std::vector<TAnswerPtr>
    Send(const std::vector<TPlanCallSpec>& ACalls,
         const std::function<void(std::size_t, const String&)>& AFailed = {});
    // An object call of the bus sent now; its answer is read from it after the next wait.
    template <class T> kvn::bus::TBusPending<T> Track(kvn::bus::TBusPending<T> ACall)
    {
        Keep([ACall] { ACall.Result(); });
        return ACall;
    }
    // Whether those answers are there already (a wait of another caller brought them): then
    // they are read.
    static bool ReadIfAnswered(const std::vector<TAnswerPtr>& AAnswers);
    // Its first step runs now, the others one after each wait. A lasting routine needs nothing
    // of its caller's that ends before the rounds: Settle leaves it going.
    void Add(TRoundRoutine ARoutine, bool ALasting = false);
    // Waits once for every call sent (a failed one raises here, after all were read), then every
    // routine takes its next step.
    void Wait();
    // Rounds until no routine is left and every call is answered.
    void Finish();
    // Rounds until no routine is left but lasting ones (the last steps' calls may be
    // unanswered).
    void Settle();
    bool Busy() const { return !FRoutines.empty() || !FOpen.empty(); }
    // The waits so far: what two steps of one round see alike.
    std::uint64_t WaitCount() const { return FWaits; }

    // The active project's drawing over the bus: looked up on first use, or the one given.
    kvn::bus::TKvnBusObject Drawing();
    void SetDrawing(const kvn::bus::TKvnBusObject& ADrawing) { FDrawing = ADrawing; }

private:
    struct TOpen {
        std::function<void()> Read;
        std::function<void(const String&)> Failed;
    };
    void Keep(std::function<void()> ARead, std::function<void(const String&)> AFailed = {});
    // Every open call's answer read; the first failure without a handler kept for the wait.
    void ReadOpen();
    // Waits until no routine is left (lasting ones too and nothing open with AAll); a round in
    // which nothing moves raises.
    void Rounds(bool AAll);
    bool Going(bool AAll) const;

    TKvn& FKvn;
    std::function<QVariantList(const TPlanCallSpec&)> FDirect;
    std::vector<TOpen> FOpen;
    struct TRoutine {
        TRoundRoutine Step;
        bool Lasting = false;
    };
    std::vector<TRoutine> FRoutines;
    std::exception_ptr FError;
    std::uint64_t FSentCount = 0;
    std::uint64_t FWaits = 0;
    kvn::bus::TKvnBusObject FDrawing;
};

// The routines' steps one routine after the other, the next starting in the step the one before
// ended in.
TRoundRoutine InSequence(std::vector<TRoundRoutine> ARoutines);
// The routines side by side as one: a step of each left in every step.
TRoundRoutine Together(std::vector<TRoundRoutine> ARoutines);

// The name texts of symbols of the active project (on page APage, -1: any) over the bus, in
// three steps: the symbols, their texts, the name texts. ANames gives those it knows and keeps
// those found (only for lookups on any page: a symbol moves between pages). A missing symbol
// raises, unless ASkipMissing: then its name text is nil.
class TNameTextLookup {
public:
    TNameTextLookup(TCallRounds& ARounds, std::vector<int32_t> AHandles, TBusNameTexts* ANames,
                    int APage = -1, bool ASkipMissing = false);
    // Sends the next lookups; false once every name text is known.
    bool Step();
    const std::vector<kvn::bus::TKvnBusObject>& Names() const { return FNames; }

private:
    TCallRounds& FRounds;
    std::vector<int32_t> FHandles;
    TBusNameTexts* FKnown = nullptr;
    int FPage = -1;
    bool FSkipMissing = false;
    int FStage = 0;
    std::vector<std::size_t> FMissing;
    std::vector<kvn::bus::TBusPending<kvn::bus::TKvnBusObject>> FSent;
    std::vector<kvn::bus::TKvnBusObject> FNames;
};

// Over the bus: the document and drawing objects of those projects (nil where none is open),
// found in four runs however many projects are open. In process none.
struct TBusProject {
    kvn::bus::TKvnBusObject Document;
    kvn::bus::TKvnBusObject Drawing;
};
std::vector<TBusProject> FindBusProjects(TKvn& AKvn, const std::vector<int>& AHandles);

// The calls RunHostCalls has made on this thread (for the benchmarks).
std::uint64_t HostRunCallCount();

// The full name of the symbol with that handle on any page of ADoc; empty when none has it.
String GetSymbolFullName(kvn::IKvnDocument* ADoc, int32_t ASymbolHandle);
// Those symbols' designations written through the object model: in process in ADrawing (none:
// the active project's), over the bus in the active project in a few windowed runs.
void WriteSymbolRefDes(TKvn& AKvn, kvn::IKvnDrawing* ADrawing,
                       const std::vector<std::pair<int32_t, TRefDes>>& ASymbols);
// The reference display of those symbols and of all their pins switched off, in ADoc in process
// (none: the active project), over the bus in the active project.
void SwitchOffReferences(TKvn& AKvn, kvn::IKvnDocument* ADoc, const std::vector<int32_t>& AHandles);
// The full names of the symbols with those handles (empty where none is): in process from ADoc,
// over the bus from project AProject (0: the program's active project) in a few windowed runs.
std::vector<String> SymbolFullNames(TKvn& AKvn, kvn::IKvnDocument* ADoc,
                                    const std::vector<int32_t>& AHandles, int32_t AProject = 0);
// Over the bus: the full names and with-reference flags of those symbols of project AProject
// (0: the active project). Handles name symbols of one project only: another project's symbol
// of the same number is not the one meant.
struct TSymbolObjectTexts {
    String FullName;
    bool WithReference = false;
};
std::vector<TSymbolObjectTexts>
ReadSymbolObjectTexts(TKvn& AKvn, const std::vector<int32_t>& AHandles, int32_t AProject = 0);
// Of the first ACounts[k] connections of each symbol AHandles[k] of the active project, whether it
// is a cable's screen (read through the object model, over the bus in four rounds).
std::vector<std::vector<bool>> ReadCableScreens(TKvn& AKvn, const std::vector<int32_t>& AHandles,
                                                const std::vector<int>& ACounts);
// Over the bus: the drawing of project AProject (0: the active project's), nil when none is.
kvn::bus::TKvnBusObject ProjectDrawingBus(TKvn& AKvn, int32_t AProject);
// ReadSymbolObjectTexts as a routine of ARounds (three steps) on the symbols of ADrawings (nil
// ones skipped), into AResult: each drawing is asked for every handle in the same round, and a
// symbol is read from the first that holds it.
TRoundRoutine ReadSymbolObjectTextsSteps(TCallRounds& ARounds, std::vector<int32_t> AHandles,
                                         std::vector<kvn::bus::TKvnBusObject> ADrawings,
                                         std::shared_ptr<std::vector<TSymbolObjectTexts>> AResult);

// Over the bus: the name-text objects of the symbols a run changed the designation options of,
// by handle, kept for the run (a symbol keeps its name text while it lives), for the drawing
// object they were found in.
struct TBusNameTexts {
    kvn::bus::TKvnBusObject Drawing;
    std::unordered_map<int32_t, kvn::bus::TKvnBusObject> Names;
};

// The designation display options of those symbols of the active project (page APage) each
// xor AFlags: in process one symbol after the other, over the bus in windowed runs.
void FlipRefDesOptions(TKvn& AKvn, int APage, const std::vector<int32_t>& AHandles, int AFlags);
// The same options set to AFlags.
void SetRefDesOptions(TKvn& AKvn, int APage, const std::vector<int32_t>& AHandles, int AFlags);
// Calls made of the out-values of earlier calls.
using TCallsOfAnswers =
    std::function<std::vector<TPlanCallSpec>(const std::vector<QVariantList>& AOut)>;
// SetRefDesOptions amid other calls: ABefore run ahead of it, then the calls AThen makes of
// their out-values behind it, in its own runs (over the bus no wait more than the options take).
// With ANames the symbols of any page (APage -1) are looked up once in the run.
void SetRefDesOptionsAmid(TKvn& AKvn, int APage, const std::vector<int32_t>& AHandles, int AFlags,
                          const std::vector<TPlanCallSpec>& ABefore, const TCallsOfAnswers& AThen,
                          TBusNameTexts* ANames = nullptr);

// The deferred forms of the three: routines of ARounds (not added yet), the options' sets and
// the calls of AThen sent without a wait of their own.
TRoundRoutine FlipRefDesOptionsSteps(TCallRounds& ARounds, int APage, std::vector<int32_t> AHandles,
                                     int AFlags, TBusNameTexts* ANames = nullptr);
TRoundRoutine SetRefDesOptionsSteps(TCallRounds& ARounds, int APage, std::vector<int32_t> AHandles,
                                    int AFlags, std::vector<TPlanCallSpec> ABefore = {},
                                    TCallsOfAnswers AThen = {}, TBusNameTexts* ANames = nullptr);
// The designations written onto those name texts (nil: left alone) without a wait.
void SendRefDesWrites(TCallRounds& ARounds, const std::vector<kvn::bus::TKvnBusObject>& ANames,
                      const std::vector<std::pair<int32_t, TRefDes>>& ASymbols);
std::vector<int32_t> HandlesOf(const std::vector<std::pair<int32_t, TRefDes>>& ASymbols);
// WriteSymbolRefDes as a routine of ARounds (the active project's drawing), with the name texts
// ANames knows.
TRoundRoutine WriteSymbolRefDesSteps(TCallRounds& ARounds,
                                     std::vector<std::pair<int32_t, TRefDes>> ASymbols,
                                     TBusNameTexts* ANames = nullptr);
// The with-reference flags of those symbols of the active project set where they differ, as a
// routine of ARounds (three steps over the bus).
TRoundRoutine SetSymbolsWithReferenceSteps(TCallRounds& ARounds,
                                           std::vector<std::pair<int32_t, bool>> AFlags);

// The project's symbol file whose file-name part is AName (".SYM" added without extension),
// letter case ignored; AName itself when none is.
String FindProjectSymbolFile(TKvn& AKvn, const String& AName);
// The program's library folder of AKind (1 the symbols', 3 the component database's, -1 the
// program folder); empty without a program.
String HostLibraryFolder(TKvn& AKvn, int AKind);
// A symbol file named without folder, as the settings offer the shipped ones, found in the
// program's symbol folder, its program folder's "Symbols" or the program folder (".SYM" added
// without extension, letter case ignored): that file with its folder; AName itself otherwise.
String FindLibrarySymbolFile(TKvn& AKvn, const String& AName);
// A temporary symbol of that file; when the file gives none, a symbol of a replacement type of
// that name made in the active project: a power rail (type 33) with one connection.
int32_t CreateSymbolOrDefault(TKvn& AKvn, const String& AFilename);
// Drops the handles of power rails (their types read in one run).
void RemovePowerRailHandles(TKvn& AKvn, std::vector<int32_t>& AHandles);

struct TPartLineTexts;
// Lines of a plan page: the layer and the points of each.
struct TPageLineSpec {
    int32_t Layer = 0;
    std::vector<TPoint3D> Points;
    // Set as an electrical connection (left as the program makes it otherwise).
    bool Electrical = false;
    // The part line's texts the drawn line takes (its texts made when it has none).
    const TPartLineTexts* Texts = nullptr;
};
// Lines on page APage of the program's active project through the object model: over the bus
// the lines added in one run, their layers and points set in a second.
void CreatePageLines(TKvn& AKvn, int APage, const std::vector<TPageLineSpec>& ALines);
// The drawing's pages and layers collections and its layers, kept over the pages of a run.
struct TPageLineObjects {
    kvn::bus::TKvnBusObject Pages;
    kvn::bus::TKvnBusObject Layers;
    std::map<int32_t, kvn::bus::TKvnBusObject> LayerItems;
};
// CreatePageLines in rounds: the page's lines collection is looked up from the first round on,
// the lines are added once given (Draw), then their layers, points and texts. Over the bus
// ACache keeps the collections for later pages.
class TPageLinesRun {
public:
    TPageLinesRun(TCallRounds& ARounds, int APage, TPageLineObjects* ACache = nullptr);
    // The lines to draw (once; an empty list ends the routine).
    void Draw(std::vector<TPageLineSpec> ALines);
    // Whether the lines given were added (their points and texts may follow).
    bool Added() const;
    // Whether the lines given and their texts were all sent.
    bool Done() const;

private:
    struct TState;
    std::shared_ptr<TState> FState;
};
void CreatePageLine3D(TKvn& AKvn, int APage, int32_t ALayer, const std::vector<TPoint3D>& APoints);
void CreatePageLine(TKvn& AKvn, int APage, int32_t ALayer, const std::vector<TPoint>& APoints,
                    int32_t AZ);

class TKvnSymbol;
// Symbols of kinds 3, 4, 5, 7, 8 and 10 placed by a plan become plain symbols of the program.
void MakePlainSymbol(TKvn& AKvn, const TKvnSymbol& ASymbol);
// Whether MakePlainSymbol changes that symbol's type (for runs that reset many).
bool BecomesPlainSymbol(const TKvnSymbol& ASymbol);
// "Page 1 - 5": tool text 15088, the first page's number, the last's with its chapter.
String PageRangeText(TKvn& AKvn, int AFirstPage, int ALastPage);

// A plan page as its title page lists it.
struct TTitlePageEntry {
    String Number;
    String Title;
};
// A text of a plan's title page: where it goes (y upwards), its height and origin (the
// program's text origin codes) and whether it is bold.
struct TPlacedTitleText {
    String Text;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Height = 0;
    int Origin = 0;
    bool Bold = false;
};
// The texts of a plan's title page inside AArea (y upwards, Top above Bottom): the plan's name
// large and centred in the upper part, below it the plan's pages in columns of number and
// title. Pages the area has no room for are left out after a last line "...".
std::vector<TPlacedTitleText>
TitlePageTexts(const String& AName, const std::vector<TTitlePageEntry>& APages, const TRect& AArea);

} // namespace plan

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

// The project's symbol file whose file-name part is AName (".SYM" added without extension),
// letter case ignored; AName itself when none is.
String FindProjectSymbolFile(TKvn& AKvn, const String& AName);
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

} // namespace plan

#pragma once
// The cable diagram's outputs (one cable wire as one side shows it) and the steps on them that
// need no symbol: same-cable test, cable groups, the tracks of the cables' vertical lines, the
// numbering of wires on one pin. And the diagram's small pieces around the request: its caption,
// the configuration a terminal plan in cable notation is drawn with, the check of the request's
// result, the debug rows and the transfer of the wires' symbol files.

#include "CablePlanClasses.h"

#include "tools/plans/core/PlanConfigTC.h"
#include "tools/plans/core/PlanDiagramBase.h"

#include "platform/graphics/GraphicsTypes.h"

#include <QStringList>

#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TKvn;

namespace plan {

class TConfigTerm;
class TConfigCable;

struct TCableOutput : TOutput {
    int32_t FVertLineIntersectY = INT_MAX;
    int32_t FCableOffset = -1;
    int32_t FCableWireOffset = 0;
    int32_t FWireCount = 0;
    String CableFilename;
    String CableWiresStr;
    bool IsScreen = false;
    int32_t PartLineHandle = 0;
    bool FHasExternalStatus = false;
    int32_t FCableGroupID = -1;

    // The cables' full names equal without regard to case; no cable counts as an empty name.
    bool IsSameCable(const TCableOutput& AOutput) const;
    // The designation text of the output's cable, empty without one.
    String CableText() const;
};

// What the side layout, the page widths and the page split read of a side's symbol, handed over
// by the side from its plan symbol.
struct TSideSymbol {
    bool HasHandle = false;
    bool IsTerminal = false;
    bool IsPowerrail = false;
    // The ends it stands for.
    int32_t UniqueSymbolIndex = -1;
    // The plan symbol's name: terminals of one strip share it.
    String Name;
    // Its box in its shown form, in column coordinates.
    int32_t Width = 0, Height = 0;
    // The normal size record's height, and on the snap grid; the special one's when it has one.
    int32_t NormalRelHeight = 0, NormalHeightInSnap = 0;
    std::optional<int32_t> SpecialHeightInSnap;
    // Its length along the column in its shown form.
    int32_t SymSpace = 0;
    // Top and bottom of its true box along the column, from its origin.
    int32_t BoxTop = 0, BoxBottom = 0;
    // The cables that reach it.
    int ConnectedCables = 0;
    // Its plan symbol's raw box (all 0 without handle) and its size record's box, across.
    TRect RawBox, SizeBox;
    // Its plan symbol's connection point names (none without handle).
    std::vector<String> PinNames;
};

class TCableOutputList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    TCableOutput* GetOutput(int AIndex) const { return FItems.at(size_t(AIndex)).get(); }
    TCableOutput& Add(std::unique_ptr<TCableOutput> AOutput);

private:
    std::vector<std::unique_ptr<TCableOutput>> FItems;
};

// The pins of the user's terminal symbol, -1 where it has none.
struct TUserDefTermSymbolData {
    int32_t ExtPinNo = -1, IntPinNo = -1;
};
struct TSideOutputs {
    TCableOutputList Outputs;
    // Per symbol, the pins that carry a plan wire (once per wire).
    std::vector<std::vector<int32_t>> ConnectedPins;
};
// One output per wire the side shows (by ASides: its end on a symbol, or either end for both
// sides), on the first symbol that stands for the wire's end. A wire whose symbol is not found
// keeps no symbol and is written to the error log (it is not drawn). With AUserDefTerm the
// outputs on terminals take its external or internal pin, on power rails pin 0. No output
// raises tool text 60010. AWithReference tells whether a cable symbol shows its designation.
TSideOutputs MakeOutputList(const TKvnCablewireList& AWires, bool AFromSide, TToFromSides ASides,
                            const std::vector<TSideSymbol>& ASymbols,
                            const std::function<bool(int32_t)>& AWithReference,
                            const TUserDefTermSymbolData* AUserDefTerm,
                            const std::function<void(const String&)>& AErrorLog,
                            const std::function<bool()>& AStopped);

// Both sides show the same wires: "Error calculating symbol position" when their counts differ.
void CheckSideOutputCounts(const TCableOutputList& AFrom, const TCableOutputList& ATo);
// Every output of both sides in group 1 when there are two or more.
void CalcCableGroups(TCableOutputList& AFrom, TCableOutputList& ATo);
// Each cable's track for its vertical line (FCableOffset from 0, alike on both sides): cables
// whose runs overlap get different tracks, and two different cables reaching one symbol on the
// same track move every other cable at or above it one track up.
void CalcCableOffsets(TCableOutputList& AFrom, TCableOutputList& ATo);
// The outputs on one symbol pin, in list order, numbered 1, 2, ... and the last 0.
void CalcWireOffsets(TCableOutputList& AOutputs);

// Tool texts 15099/15081 for a terminal plan in cable notation, else 51084/51025, by update.
String CableDiagramCaption(bool ATermDiagram, bool AUpdate);
// A terminal plan's settings as a cable plan's: both sides, the user's terminal symbol, and the
// from side first when the external side is wanted on the right.
void CableConfigFromTermConfig(const TConfigTerm& ATerm, TConfigCable& ACable);
// A request that gave no wire (a stopped one gives none, not an empty list) raises tool text
// 53509 naming terminals or cables.
void CheckRequestedWires(const TKvnCablewireList* AList, bool ATermDiagram);
// The debug grid's row of a wire: "from:pin", the cable, "to:pin"; row -1 the titles.
QStringList CablewireDebugRow(const TKvnCablewireList& AList, int AIndex);
// Every wire no page took (AddedToPage unset) whose two ends have designations, one error-log
// line each: a plan lacking wires says so.
void ReportMissingCablewires(const TKvnCablewireList& AList,
                             const std::function<void(const String&)>& AErrorLog);
// The designations of the outputs' cables, each once (case ignored), in output order.
QStringList GetCableNames(const TCableOutputList& AFromOutputs);
// A page's title: its first wire's cable name, or for a terminal plan its from end's name; empty
// for a page without wires.
String GetPageTitleText(const TKvnCablewireList& APageWires, bool ATermDiagram);

// The wires' cable and wire-number symbol files into the generated project, each file once.
void TransferCableSymbols(TKvn& AKvn, const TKvnCablewireList& AList, int ASourceProject,
                          int ADestProject);

} // namespace plan

#pragma once
// Small pieces of the cable and terminal plans' common diagram base.

#include "PlanConfigTC.h"
#include "PlanDriver.h"
#include "PlanRotation.h"

#include "plugins/base/RefDes.h"

#include "platform/graphics/GraphicsTypes.h"

#include <functional>
#include <memory>
#include <vector>

class QWidget;
class TKvn;
class TStringList;

namespace plan {

// A page of the generated project named in remarks: its number and "(index + 1)", only the
// bracket for a page not there yet.
String FormatPageRef(TKvn& AKvn, int APageIndex);
// The distinct names (case ignored) of the active project's terminals, in list order. The
// program's terminal list stays built for the window that asked; any failure raises tool text
// 20074.
std::unique_ptr<TStringList> GetTerminalNames(TKvn& AKvn);
// The symbol handle of every row of the program's terminal list (built by the caller): element
// 4, else element 6; "GetTermList did not return an array" for a row that is none.
std::vector<int32_t> TermListSymbolHandles(TKvn& AKvn);
// The active project carries the line the generation writes into a project it makes.
bool IsGeneratedPlanProject(TKvn& AKvn);

// A track number per position, from 1 up, so that different names whose ranges of positions
// overlap get different numbers; -1 for an empty name.
std::vector<int> CableTrackNumbers(const QStringList& ANames);
// The process-wide configuration of the plan kind as the settings section of page APage of the
// old interface's project ("CablePlan" for a cable plan, else "Ostrell"), with "TimeStamp".
void SavePlanConfigOnPage(TKvn& AKvn, int APage, bool ACablePlan);
// Removes the plans' settings sections ("Ostrell", "CablePlan", "OSTRELLC") from that page.
void RemovePlanConfigOnPage(TKvn& AKvn, int APage);
// The sections of the cable and terminal plans' configurations on a page.
QStringList PlanConfigSections();

// How the line from a symbol pin to the cable runs.
enum class TLineDirection : uint8_t {
    ldDirect,
    ldAroundUp,
    ldAroundDown,
    ldUp,
    ldDown,
    ldNotSet
};

struct TCableInfo {
    bool WithReference = false;
    TRefDes RefDes;
    String Filename, ArticleText, TypeText, FunctionText;
    double Quantity = 0;
    String FullName() const { return RefDes.GetDisplayText(); }
};

// One line of a plan side, from a symbol pin to a cable wire.
struct TOutput {
    virtual ~TOutput() = default;
    int32_t SymbolIndex = 0;
    // None when the output has no cable.
    std::unique_ptr<TCableInfo> CableInfo;
    TLineDirection SymbolLineDirection = TLineDirection::ldDirect;
    int32_t PinNo = 0;
    int32_t CableHandle = 0;
    int32_t CableWireIndex = 0;
    String CableWireName, CableWireFunc, CableWireDesc, CableWireLabel;
    int32_t SymbolLowerOffset = 0, SymbolUpperOffset = 0;
    int32_t AroundLineOffset = 0, AroundLineOffsetX = 0;
    int32_t AbsCableSymbolPosY = 0;
    String WireNo, Signal, WireNoFilename;
    bool ActualCableFromSide = false;
    bool CableFromSide = false;
};

// Numbers, per symbol of ASymbols, its outputs' lines that leave it up (SymbolUpperOffset) and
// down (SymbolLowerOffset) 0, 1, … by pin level, from the lowest level or, reversed, from the
// highest; the level across the column when top to bottom, else along it. Every other output
// keeps -1.
void NumberUpDownLines(const std::vector<TOutput*>& AOutputs, TSymbolList& ASymbols,
                       bool ATopToBottom, bool AReversed);

// The page box (top above bottom) moved inwards by the plan's margins: a terminal plan's own,
// else a cable plan's common ones (EInvalidCast for any other configuration).
void ShrinkByPlanMargins(TRect& ARect, const TCommonConfig& AConfig);

// Rows of text in a modal grid window of at most 400 by 400 pixels (window thread only): ARow(-1)
// the column titles, ARow(0 … ACount - 1) the rows, filling stops at a row that is none. True
// when it was closed with OK (Return); with Ctrl held as it closes it is shown again, not modal,
// and stays open.
using TGridRowFunc = std::function<std::unique_ptr<TStringList>(int AIndex)>;
bool ShowRowsInGridDialog(QWidget* AOwner, int ACount, const String& ACaption,
                          const TGridRowFunc& ARow);

// The cable and terminal plans' diagram base: every configuration is accepted here, the
// settings go on a page as the plan kind's.
class TCommonDiagramTC : public TCommonDiagram {
    Q_OBJECT
public:
    using TCommonDiagram::TCommonDiagram;
    void CheckConfigOk() override {}
    void SaveConfig(int APage) override;
    void RemoveConfigOnPage(int APage) override;
    QStringList ConfigSections() const override;
};

// One side of a cable or terminal plan diagram: its symbols, and the diagram's stop flag and
// message box for the generation thread.
class TCommonDiagramTCSide {
public:
    explicit TCommonDiagramTCSide(TCommonDiagramTC& ADiagram) : FDiagram(ADiagram) {}
    // A side whose symbol list owns its symbols or borrows them.
    TCommonDiagramTCSide(TCommonDiagramTC& ADiagram, bool AOwnsSymbols)
        : Symbols(AOwnsSymbols), FDiagram(ADiagram)
    {}
    virtual ~TCommonDiagramTCSide() = default;
    TCommonDiagramTCSide(const TCommonDiagramTCSide&) = delete;
    TCommonDiagramTCSide& operator=(const TCommonDiagramTCSide&) = delete;

    TCommonDiagramTC& Diagram() const { return FDiagram; }
    bool Terminated() const { return FDiagram.Terminated(); }
    QMessageBox::StandardButton MessageDlg(const String& AMsg, TToolDialogType AType,
                                           QMessageBox::StandardButtons AButtons)
    {
        return FDiagram.MessageDlg(AMsg, AType, AButtons);
    }

    // Set by the side itself.
    bool IsTermRight = false;
    TSymbolList Symbols;

private:
    TCommonDiagramTC& FDiagram;
};

} // namespace plan

#pragma once
// The plug-in's model of one layout page: its symbols, the links the project's nets ask
// between their pins, the pins that lead to other pages, the link classes and the modes that
// decide what is routed and shown. Placements tried or found go back to the host by moving
// its symbols. Drawing and routing are the descendant's.

#include "plugins/router/core/PlacementAlgorithms.h"
#include "plugins/router/core/PlacementTypes.h"
#include "plugins/router/core/PointMap.h"

#include "main/pointtable/StringList2.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace router {

struct TLayoutPin {
    Integer SymIndex = 0;  // in InitialSymbols
    Integer PinIndex = -1; // among the symbol's host pins; -1 when it has no matching pin
    TPoint5D Coords;       // L 0, P the layout page
    Integer dx = 0;        // from the symbol's insertion point, kept when symbols move
    Integer dy = 0;
};
using TLayoutPins = std::vector<TLayoutPin>;

enum class TLinkStatus : std::uint8_t {
    lsUnrouted,
    lsRouted,
    lsFailed,
    lsUserModified
};

// Point-table link flags the model reads.
constexpr Cardinal lfJumper = 2;
constexpr Cardinal lfCable = 4;

struct TLayoutLink {
    VirIdov::TLinklistIndexPair LinklistIndexPair;
    Integer CombinedIndex = 0;
    String LinkName, LinkArticle, LinkType, LinkFunction;
    Integer StyleInDiagram = 0;
    Integer ColorInDiagram = 0;
    TLinkStatus Status = TLinkStatus::lsUnrouted;
    String LinkDescr;
    String LinkClass;
    kvn::KvnPtr<kvn::IKvnLine> AirLink;
    kvn::KvnPtr<kvn::IKvnLine> Wire;
    double WireLength = 0; // mm
    TLayoutPin Pins[2];
    Cardinal Flags = 0;
};
using TLayoutLinks = std::vector<TLayoutLink>;

enum TOperatingMode : int {
    omIncludeWires,
    omIncludeCables,
    omIncludeJumpers,
    omAddMissingPins,
    omAutoroute,
    omAvoidObstacles,
    omAvoidSymbols,
    omUseTrays,
    omPreferAxes,
    omDiagramColors,
    omExceptBlack,
    omShowAirLinks,
    omShowPinVerticals,
    omShowCrossPageLinks,
    omExcludeTerminals,
    omShowForceVectors,
    omNormalizedVectors,
    omInvalid
};

// A set of operating modes, one bit each.
class TOperatingModes {
public:
    TOperatingModes() = default;
    TOperatingModes(std::initializer_list<TOperatingMode> modes)
    {
        for (TOperatingMode m : modes)
            Include(m);
    }
    static TOperatingModes FromMask(std::uint32_t mask)
    {
        TOperatingModes s;
        s.FMask = mask;
        return s;
    }
    bool Contains(TOperatingMode m) const { return FMask & Bit(m); }
    void Include(TOperatingMode m) { FMask |= Bit(m); }
    void Exclude(TOperatingMode m) { FMask &= ~Bit(m); }
    std::uint32_t Mask() const { return FMask; }
    bool operator==(const TOperatingModes&) const = default;

private:
    static std::uint32_t Bit(TOperatingMode m) { return std::uint32_t(1) << int(m); }
    std::uint32_t FMask = 0;
};

enum class TAlgorithmState {
    asStopped,
    asRunning,
    asPaused,
    asFinished
};
using TPauseFunction = std::function<TAlgorithmState()>;
using TPlacementAlgorithmClass =
    std::function<std::unique_ptr<TPlacementAlgorithm>(IPlacementModel&, Integer)>;
// Texts by number from the router's language library.
using TRouterText = std::function<String(int number)>;

// Bits of the internal automation id of the lines the plug-in draws.
constexpr std::uint32_t idDrawn = 0xF0000000u;
constexpr std::uint32_t idUserEdited = 0x08000000u;
constexpr std::uint32_t idEditedWire = 0xFC000000u;

// The host's internal automation id of an object, read and written by name.
std::uint32_t GetInternalAPIID(const kvn::KvnPtr<kvn::IKvnLine>& line);
void SetInternalAPIID(const kvn::KvnPtr<kvn::IKvnLine>& line, std::uint32_t id);

// The class named by "[class=...]" in a text (tag found ignoring case and blanks, the class
// trimmed); empty when the tag is missing, unclosed or names nothing.
String ExtractClassTag(const String& text);

class TPlacementProblem : public IPlacementModel {
public:
    // Builds the model of the layout page from the host; EPlacement with text 900 without a
    // document, 910 without a layout page.
    TPlacementProblem(kvn::IKvnApplication* application, TRouterText text);
    ~TPlacementProblem() override;

    static bool IsLayoutPage(const kvn::KvnPtr<kvn::IKvnPage>& page);
    static bool IsIsometricPage(const kvn::KvnPtr<kvn::IKvnPage>& page);
    // Ascending X, then Y; equal points keep their order, so places are reproducible.
    static void SortLayoutPageSymbols(TLayoutSymbols& symbols);

    const kvn::KvnPtr<kvn::IKvnPage>& LayoutPage() const { return FLayoutPage; }
    Integer PageIndex() const { return FPageIndex; }
    const TLayoutSymbols& InitialSymbols() const override { return FInitialSymbols; }
    const TLayoutSymbols& CurrentSymbols() const { return FCurrentSymbols; }
    const TLayoutLinks& LayoutPageLinks() const { return FLayoutPageLinks; }
    TLayoutLinks& LayoutPageLinks() { return FLayoutPageLinks; }
    const TLayoutPins& CrossPageLinks() const { return FCrossPageLinks; }
    const VirIdov::TStringList2& LinkClasses() const { return *FLinkClasses; }
    double AirLengthE() const { return FAirLengthE; }
    double AirLengthM() const { return FAirLengthM; }
    double WireLength() const { return FWireLength; }
    Integer FailureCount() const { return FFailureCount; }
    std::int64_t MaxNodeCount() const { return FMaxNodeCount; }
    TOperatingModes OperatingModes() const { return FOperatingModes; }
    void SetOperatingModes(TOperatingModes value);
    TPlacementMode PlacementMode() const override { return FPlacementMode; }
    void SetPlacementMode(TPlacementMode mode) { FPlacementMode = mode; }
    TPlacementAlgorithm* PlacementAlgorithm() const { return FPlacementAlgorithm.get(); }
    TAlgorithmState AlgorithmState() const { return FAlgorithmState; }

    void Invalidate() { FOperatingModes.Include(omInvalid); }
    void UpdateMetrics();
    void Update();
    void SetSymbolCoordinates(const TLayoutSymbols& symbols);
    void RestoreOriginalPlacement() { SetSymbolCoordinates(FInitialSymbols); }
    void SetRandomPlacement();
    void RunAutoplacement(const TPlacementAlgorithmClass& algorithm, TPauseFunction pause);
    void ContinueAutoplacement();
    void EraseUserModifiedWires();

    bool IsLinkIncluded(const TLayoutLink& link) const;
    void GetLinkEnds(const TLayoutLink& link, const TLayoutSymbols& symbols,
                     TPoint5D ends[2]) const;
    void ComputeAirLengths(const TLayoutSymbols& symbols);
    void ComputeForceVectors(TLayoutSymbols& symbols) const;

    // Drawing and routing, in the order Update calls them.
    virtual void TagLine(const kvn::KvnPtr<kvn::IKvnLine>& line, std::uint32_t tag) = 0;
    virtual void EraseGraphics() {}
    virtual void DrawAirLinks() {}
    virtual void DrawPinVerticals() {}
    virtual void ClearAirLinks() = 0;
    virtual void MarkCrossPageLinks() {}
    virtual void DrawForceVectors() {}
    virtual void RouteAllWires() {}
    virtual void ClearWires() = 0;
    virtual void Redraw() {}

protected:
    kvn::KvnPtr<kvn::IKvnApplication> FApplication;
    TRouterText FText;
    THostPointMap FPointMap;
    std::unique_ptr<VirIdov::TPointTable> FPointTable;
    VirIdov::TNaiveNetlist FNetlist;
    kvn::KvnPtr<kvn::IKvnPage> FLayoutPage;
    Integer FPageIndex = -1;
    TLayoutSymbols FInitialSymbols;
    TLayoutSymbols FCurrentSymbols;
    std::unique_ptr<VirIdov::TStringList2> FLayoutPageNames;
    TLayoutLinks FLayoutPageLinks;
    TLayoutPins FCrossPageLinks;
    std::unique_ptr<VirIdov::TStringList2> FLinkClasses;
    double FAirLengthE = 0;
    double FAirLengthM = 0;
    double FWireLength = 0;
    bool FIsFailure = false;
    Integer FFailureCount = 0;
    std::int64_t FMaxNodeCount = 0;
    TOperatingModes FOperatingModes;
    TPlacementMode FPlacementMode = TPlacementMode::pmSwapSymbols;
    std::unique_ptr<TPlacementAlgorithm> FPlacementAlgorithm;
    TAlgorithmState FAlgorithmState = TAlgorithmState::asStopped;
    TPauseFunction FPauseFunction;

private:
    void FindLayoutPage();
    void ReadLayoutPageSymbols();
    void BuildLayoutPageNames();
    void BuildLayoutLinks();
    void BuildLinkClasses();
    void DetectUserModifiedWires();
    bool FindLayoutPin(const VirIdov::TPin* pin, Integer& symIndex, Integer& pinIndex) const;
    void ReadLinkTexts(const VirIdov::TLink& link, TLayoutLink& layoutLink) const;
    void ReadDiagramStyle(const VirIdov::TLink& link, TLayoutLink& layoutLink) const;
    TLayoutPin MakeLayoutPin(Integer symIndex, Integer pinIndex) const;
    String LinkDescription(const VirIdov::TLink& link) const;
};

} // namespace router

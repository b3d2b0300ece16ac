#pragma once
// The plug-in's model of one layout page: its symbols, the links the project's nets ask
// between their pins, the pins that lead to other pages, the link classes and the modes that
// decide what is routed and shown. Placements tried or found go back to the host by moving
// its symbols. Drawing and routing are the descendant's.

#include "plugins/router/core/GridRouter.h"
#include "plugins/router/core/PlacementAlgorithms.h"
#include "plugins/router/core/PlacementTypes.h"
#include "plugins/router/core/PointMap.h"

#include "main/pointtable/StringList2.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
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

// What makes a page line a tray or an obstacle, and how routed lines are drawn; the form reads
// and writes them in its settings file.
struct TRouterSettings {
    Cardinal TrayStyles = 1u << 15; // line styles 0 to 31
    Cardinal TrayColors = 0x7FFD;   // pen-table indices 0 to 31
    Cardinal ObstStyles = 0xFFFFFFFEu;
    Cardinal ObstColors = 2;
    Integer ObstacleMargin = 1000;
    Integer SymbolMargin = 2000;
    Integer TrayMargin = 1000;
    Integer WireThickness = 1800;
    Integer AirLinkWidth = 200;
    Integer WireColor = 0x20A0;
    Integer CableCoreColor = 0xA04020;
    Integer JumperColor = 0xA020;
    Integer FailureColor = 0xA020F0;
    Integer UnroutedColor = 0x2080F0;
    Integer AirLinkWColor = 0x4080C0;
    Integer AirLinkCColor = 0xC06040;
    Integer AirLinkJColor = 0x40C040;
    Integer ArrowColor = 0x80B080;
    Integer ArrowLength = 5000;
    Integer ArrowWidth = 2400;
};

// Whether the comma-separated list holds the name, ignoring case.
bool ClassListContains(const String& name, const String& list);
// A, a blank and B, or the one that is not empty.
String JoinNonEmpty(const String& a, const String& b);

// A failed link weighs this much in an evaluation, so that a placement whose links fail never
// looks short.
constexpr double FailurePenalty = 10000000;

using TResetProc = std::function<void()>;

// Millisecond time stamps of the model's creation and durations of the last pass, for the
// form's report: the point table between T012 and T016, the layout symbols between T010 and
// T020, the links between T030 and T040, the classes up to T050; T100 the time spent
// collecting obstacles and trays, T200 the time in the router.
struct TTimeStamps {
    std::int64_t po_T010 = 0, po_T012 = 0, po_T016 = 0, po_T020 = 0, po_T030 = 0, po_T040 = 0,
                 po_T050 = 0, po_T100 = 0, po_T200 = 0;
};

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
    const TTimeStamps& TimeStamps() const { return FTimeStamps; }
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

    TRouterSettings& Settings() { return FSettings; }
    // Shows a message of a failed pass (the form's message box).
    void SetMessageHandler(std::function<void(const String&)> show)
    {
        FShowMessage = std::move(show);
    }

    // Routes every included link for the placement; segments go to the procedure, the reset
    // procedure runs before each link.
    void RouteLinks(const TLayoutSymbols& symbols, const RRouter::TSegmentProc& segmentProc,
                    const TResetProc& resetProc);
    // The evaluation pass: the routed length of the placement, moving and drawing nothing.
    double EvaluatePlacement(const TLayoutSymbols& symbols) override;
    RRouter::TRouterLink GetRouterLink(const TLayoutLink& link,
                                       const TLayoutSymbols& symbols) const;
    // The trays and obstacles for a link of that class, from the page read for the pass.
    void CollectObstacles(const TLayoutLink& link, const String& linkClass, RRouter::TTrays& trays,
                          RRouter::TObstacles& obstacles) const;
    // The page's tray and obstacle lines and the symbol boxes, read once for a pass.
    void ReadPageForPass();
    // Whether a page line of a class list serves links of that class.
    static bool LineServesClass(const String& classList, const String& linkClass);
    // The page's tray (or obstacle) lines of the last pass that serve the class.
    Integer ClassLineCount(const String& linkClass, bool trays) const;
    Integer ScaledWidth(Integer width) const;
    // The next pass routes every wire anew.
    void ForgetRoutes();

    bool IsLinkIncluded(const TLayoutLink& link) const;
    // What the page lacks for the modes, as texts for the report (the router's texts 911 to
    // 913): no layout symbols, no link in scope, or trays asked for on a page without tray
    // lines after a routing pass. Empty when the page routes.
    QStringList RoutingHints() const;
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
    // One wire's route, made from the page alone: routed beside the others, then taken in link
    // order as routing one after another would have given it.
    struct TWireRoute {
        RRouter::TRouterLink Link;
        RRouter::TObstacles Obstacles;
        RRouter::TTrays Trays;
        std::vector<std::pair<RRouter::TPnt, RRouter::TPnt>> Segments;
        std::exception_ptr Unread;  // the link's ends could not be read
        std::exception_ptr Failure; // what the router raised
        std::int64_t NodeCount = 0;
        std::int64_t CollectMs = 0;
        std::int64_t RouteMs = 0;
    };
    // A route is a function of its ends, leaving preferences, mode, obstacles and trays alone,
    // so each one made is kept under those: a placement that moves a few symbols routes only
    // their wires anew. The obstacle and tray lists are kept once each, by number.
    using TRouteKey = std::array<std::int64_t, 9>;
    struct TKeptRoute {
        std::vector<std::pair<RRouter::TPnt, RRouter::TPnt>> Segments;
        std::exception_ptr Failure;
        std::int64_t NodeCount = 0;
    };
    TRouteKey RouteKey(const TWireRoute& route, bool trayMode);
    std::int64_t ListNumber(const RRouter::TObstacles& list);
    std::map<TRouteKey, TKeptRoute> FKeptRoutes;
    std::multimap<std::uint64_t, std::size_t> FListsByHash;
    std::vector<RRouter::TObstacles> FLists;

    TWireRoute PrepareWire(const TLayoutLink& link) const;
    static void RunWire(TWireRoute& route, bool trayMode);
    void FinishWire(std::size_t index, const TWireRoute& route,
                    const RRouter::TSegmentProc& segmentProc, const TResetProc& resetProc);
    void RouteJumper(std::size_t index, const RRouter::TSegmentProc& segmentProc,
                     const TResetProc& resetProc);
    // Pen, style, width, tag and texts of the line the pass drew for the link; nothing in an
    // evaluation pass.
    void AnnotateWire(std::size_t index, const String& text, std::uint32_t tag, Integer pen,
                      Integer style, Integer width);

    struct TPageLine {
        bool Tray = false;
        bool Obstacle = false;
        Integer Distance = 0;
        String ClassList;
        std::vector<kvn::TKvnPoint3D> Points;
        kvn::KvnPtr<kvn::IKvnLine> Line;
    };
    std::vector<TPageLine> FPageLines;
    std::vector<kvn::TKvnRect> FSymbolBoxes;
    kvn::KvnPtr<kvn::IKvnLine> FKvnLine; // the line the drawing pass draws for the link
    bool FDrawingPass = false;
    const TLayoutSymbols* FPassSymbols = nullptr;
    TLayoutLink FLayoutLink;
    TRouterSettings FSettings;
    std::function<void(const String&)> FShowMessage;
    std::unique_ptr<TBandPool> FPool; // the wires' threads, made at the first routing pass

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
    TTimeStamps FTimeStamps;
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

#pragma once
// One single-line diagram in work: the components and edges read from the data and connection
// lines, the feeder tree, the laid-out symbols and lines and every value the layout and the page
// splitting share. Each run makes a new model, so nothing carries from one run to the next.
// Coordinates are 1/1000 mm with Y growing upwards; "div" and "mod" are C++'s / and %.

#include "libraries/automation/abi/Forward.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace sld {

using kvn::TKvnPoint3D;
using kvn::TKvnRect;

// A run that cannot go on (bad input lines, a diagram past its page limit); the caller reports it.
MRL_DECLARE_EXCEPTION(ESLDError, Exception)

struct TSymbolData {
    int DataID = 0;
    String DataCaption, DataTypeNr, DataEAN, DataBesk, DataFileName, DataIntType, SymbolState,
        Phase;
};

struct TConnSimple {
    int FromID = 0;
    int ToID = 0;
};

struct TDiagramSymbols {
    String SymbolID, SymbolName, SymbolFile;
    quint32 SymbolHandle = 0;
    TKvnPoint3D SymbolPos{0, 0, 0};
    int SymbolWidth = 0, SymbolHeight = 0;
    TKvnRect SymbolRect{0, 0, 0, 0};
    int SymbolPage = 0, SymbolConPoints = 0;
    TKvnPoint3D SymbolConPoint1{0, 0, 0}, SymbolConPoint2{0, 0, 0};
    int SymBolCon1Correction = 0, SymBolCon2Correction = 0, SymbolRectXCorrection = 0,
        SymbolRectYCorrection = 0;
    String SymbolState;
};

struct TDiagramLines {
    TKvnPoint3D LinePoint1{0, 0, 0}, LinePoint2{0, 0, 0};
    int LineWidth = 0, LineHeight = 0, LinePage = 0;
    int LineColor = 0;
};

struct TTreeviewExtInfo {
    int MaxHeight = 0, PriorY = 0, PositionOfX = 0, PositionOfY = 0, Layer = 0;
};

struct TCabinets {
    String CabiName;
    int CabiWidth = 0, CabiHeight = 0;
    TKvnPoint3D CabiStartPos{0, 0, 0}, CabiEndPos{0, 0, 0};
    int CabiOnPage = 0, CabiLevel = 0, IDInTreeView = 0, CabiChildren = 0;
    bool CabiMoved = false;
};

struct TSymbolsDimension {
    String SymID;
    int SymW = 0, SymH = 0;
    // False for a file whose measuring never happened: it has no size to give.
    bool Measured = true;
};

struct TSymbolID {
    int TreeviewID = 0;
    quint32 SymbolHandle = 0;
};

struct TPointsUsed {
    int XVal = 0, YVal = 0;
};

struct TProcessedSymbolsSimple {
    String ID, SymName;
    TKvnPoint3D AtCord{0, 0, 0};
};

// One node of the feeder tree; the nodes are held in pre-order (a node is followed by all its
// descendants, children in insertion order).
struct TFeederNode {
    int ID = 0;
    int Parent = -1; // absolute index, -1 for a top-level node
    int Level = 0;
    String Text; // "(" + id + ") " + caption
};

// A node of the feeder tree's debug view: its level, its text as shown and whether it shows
// its children.
struct TTreeViewNode {
    int Level = 0;
    String Text;
    bool Expanded = false;
};

// A symbol the host placed for measuring.
struct TSLDPlacedSymbol {
    TKvnRect Box{0, 0, 0, 0}; // box kind 0
    int ConnectionCount = 0;
    TKvnPoint3D Connection1{0, 0, 0}, Connection2{0, 0, 0};
};

// Places a symbol file (with an optional state) on the current page of the diagram document,
// reads its box and first two connection points and removes it again.
class ISLDSymbolSource {
public:
    virtual ~ISLDSymbolSource() = default;
    // False when the host cannot place the file.
    virtual bool MeasureSymbol(const String& file, const String& state, const TKvnPoint3D& at,
                               TSLDPlacedSymbol& placed) = 0;
};

// Where a run's messages go: the form shows them, the export collects them.
class ISLDReporter {
public:
    virtual ~ISLDReporter() = default;
    virtual void ShowMessage(const String& text) = 0;
    virtual void WarningLine(const String&) {}
};

using TSLDTexts = std::function<String(Word)>;

class TSLDModel {
public:
    explicit TSLDModel(TSLDTexts texts = {}, ISLDReporter* reporter = nullptr);

    // --- lists ---
    std::vector<TSymbolData> SymbolData;
    std::vector<TConnSimple> ConnSimple;
    std::vector<TFeederNode> FeederTree;
    // The debug view's copy of the feeder tree, made by BuildFeederTree; no window shows it.
    std::vector<TTreeViewNode> TreeViewComponents;
    std::vector<TDiagramSymbols> DiagramSymbols;
    std::vector<TDiagramLines> DiagramLines;
    std::vector<TDiagramSymbols> SymbolTemplates;
    std::vector<TTreeviewExtInfo> TreeviewExtInfo;
    std::vector<TCabinets> Cabinets;
    std::vector<TSymbolsDimension> SymbolsDimensions;
    std::vector<TSymbolID> SymbolIDs;
    std::vector<TPointsUsed> PointsUsed;
    std::vector<TProcessedSymbolsSimple> ProcessedSymbolsSimple;

    // --- values ---
    int StartX = 0, StartY = 0;
    int SpaceWidth = 20000, SpaceHeight = 20000;
    int PageWidth = 0, PageHeight = 0;
    int GridSize = 5000;
    int LastConPointX = 0, LastConPointY = 0, LastConPointZ = 0;
    int LastSignalID = -1;
    int PageCounter = 1;
    String WarningsText;
    String SplitInfoText;
    String MovedSymbol;
    int OverLapTimes = 0;
    bool AppErrorFlag = false;
    bool InAutomation = false;
    bool MergeRepeatedIDs = true;
    bool OpenCabinetNext = false;
    bool NoPageSplitWarned = false;
    bool ShowIDs = false; // "Show ID-numbers" of the debug view

    String Text(Word id) const;
    void ShowMessage(const String& text);

    // --- loading and the feeder tree ---
    // Loads the data and connection lines; false (and the message) when either list is empty.
    // Raises ESLDError naming the list, line number and line for a line without a number.
    bool BuildFeederTree(const QStringList& dataLines, const QStringList& connectionLines);
    // The feeder tree of the edges held (the first edge gives the root and its first child),
    // then the signal leaves.
    void BuildTreeFromEdges();
    void MarkSignalLeaves();
    int FindTreeNodeByID(int id) const; // absolute index, -1 when none
    String CaptionOfID(int id);
    String NodeText(int id);
    bool HasChildren(int id) const;
    bool HasParent(int id) const;
    String InheritedDescription(int id) const;
    int CountDescendants(int node) const;
    int CountEntriesWithoutSymbolFile() const;
    String CabinetNameOfPage(int page, const String& noNameCaption) const;
    void FillCabinetExtents(const String& defaultName);
    static int NodeID(const TFeederNode& node);
    // The feeder tree as the debug view shows it: without "Show ID-numbers" each text loses
    // what stands up to its first ")" (the blank after it stays); the first top-level node is
    // expanded with all its descendants.
    std::vector<TTreeViewNode> DebugTreeView() const;
    // Every node text loses what stands up to and including its first ") ".
    static void StripTreeNodeIDs(std::vector<TTreeViewNode>& nodes);

    // --- primitives ---
    // A line record with its extents; AddDiagramLine also records its ends.
    static TDiagramLines MakeDiagramLine(int x1, int y1, int x2, int y2, int color, int page);
    void AddDiagramLine(int x1, int y1, int x2, int y2, int color, int page);
    void MoveDiagramSymbol(int index, int x, int y);
    void AddSignalStub(int page, int y, int x, const String& name);
    void AlignSymbolOnLevel(int level, const TKvnPoint3D& pos, const String& name, int index,
                            int y);
    void AddWarning(const String& text);
    static bool SamePoint(const TKvnPoint3D& p, const TKvnPoint3D& q);
    int LastDiagramPage() const;
    bool SymbolBeyondPage(int page) const;
    bool LineAtRightBorder(int page, int& index) const;
    TKvnPoint3D OtherEndOfVerticalLine(const TKvnPoint3D& p, bool& found) const;
    int IndexOfVerticalLineAt(const TKvnPoint3D& p) const;
    bool PointUseCount(int count, int x, int y) const;
    int FindLowestXForThisYValue(int y, int page);
    int FirstLineFarEndX(int page) const;
    int FindSplitX(int page);
    void RemoveDanglingHorizontalLines();
    void MergeAndRemoveDegenerateLines();

    // --- operations ---
    bool IsEndOfHorizontalLine(const TKvnPoint3D& p) const;
    bool IsEndOfVerticalLine(const TKvnPoint3D& p) const;
    int HorizontalLineEndingAt(const TKvnPoint3D& p) const;
    String SymbolFileOfID(int id);
    bool SymbolSizeOfID(int id, int& width, int& height) const;
    int GetMaxHeightInLevel(int level);
    int MaxTreeLevel() const;
    void FillSymbolsDimensions();
    void AlignPageToOrigin(int page, int& dx, int& dy, int& minX, int& maxY);
    void CenterSymbolBetweenLines(int a, int b, int symbol);
    void CloseHorizontalGaps();
    bool FindSymbolOverlap(int& needed) const;
    int NormalizeLineDirections();
    void RemoveDuplicateLines();
    void UpdateSymbolGeometry(int kind);
    static bool IsNotPhaseSymbol(const String& fileName);

    // --- layout ---
    void ResetLayout();
    void MeasureSymbolTemplates(ISLDSymbolSource& source);
    void ComputeRows();
    void PlaceTreeSymbols(String& errorText);
    void PlaceSymbol(const String& file, int width, int height, int id, int treeIndex, int row);
    int AddRowDrop(int row, int symbol);
    int AddSecondPinDrop(int row, int symbol);
    void AdvanceRows(int row, int symbol);
    void AddCabinet(int treeIndex, int symbol);
    void AddHorizontalLine(int page, int x, int y, int length);
    int FarthestUsedX(int x, int y) const;
    int MaxXOnY(int y) const;
    bool LineExists(int x1, int y1, int x2, int y2) const;
    TKvnPoint3D OtherEndOfDrop(int x, int y) const;
    TKvnPoint3D RepeatedSymbolEnd(int id) const;
    bool IsPlacedID(int id) const;
    bool SymbolSizeOfFile(const String& file, int& width, int& height) const;
    TDiagramSymbols CopySymbolTemplate(int id) const;
    void AddSymbolID(int treeIndex);
    void RemoveDoubleLines();

    // --- splitting ---
    void SplitByCabinets();
    void MoveCabinetToNewPage(int k, int a);
    void ShiftSymbolsRightOfCabinet(int p, int k, int d);
    void SetCabinetPage(int k, int b);
    void ShiftCabinetsOnPage(int b, int dY, int dX);
    void ShiftLaterCabinetsLeft(int d, int k, int a);
    void SplitByPages(const String& signalName);
    void SplitPageAt(int x, int p, const String& signalName);
    void InsertDiagramPage(int q);
    void AddMarkerSymbol(int page, int x, int y, const String& name);
    int MaxSymbolPage() const;
    int MaxRightOnPage(int p) const;
    int MaxCabinetPage() const;
    int MaxCabinetLevel() const;
    bool IsSingleLineEnd(int x, int y, int page) const;

private:
    struct TPointIndex;
    const TSymbolData* DataOfID(int id) const;
    int TemplateOfID(int id) const;
    const TPointIndex& Points() const;
    void AddRootEntry(const QStringList& dataLines, const QStringList& connectionLines);
    void AppendNode(int parent, int id);
    void MoveSymbolBy(TDiagramSymbols& s, int dx, int dy);

    TSLDTexts FTexts;
    ISLDReporter* FReporter;
    // Look-ups over the lists, rebuilt when a list's length no longer matches.
    mutable std::unordered_map<int, int> FDataIndex;
    mutable size_t FDataIndexSize = size_t(-1);
    mutable std::unordered_map<int, int> FTemplateIndex;
    mutable size_t FTemplateIndexSize = size_t(-1);
    mutable std::shared_ptr<TPointIndex> FPoints;
};

// The plug-in's texts.
String SLDNoDataMessage();

} // namespace sld

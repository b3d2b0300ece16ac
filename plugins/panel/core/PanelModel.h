#pragma once

// The panel project in memory: the module tree under the power supply, the panels with their
// rows of module places, the extras that are not placed on rails, the export options and the
// project and technical data. Every view of the form reads this model; nothing else holds it.
// Lengths in "places" count half modules: a standard module takes two places.

#include "PanelText.h"

#include "platform/rtl/Types.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace panel {

enum class TPlaceStatus {
    ps_NotHandled,
    ps_Preview,
    ps_Panel
};

enum class TModulePlacesStatus {
    MPS_None,
    MPS_Left,
    MPS_Right,
    MPS_Both,
    MPS_Middles
};

enum class TExtraStatus {
    es_Placed,
    es_NotPlaced
};

struct TPictureDimension {
    int PicHeight = 0;
    int PicWidth = 0;
    bool operator==(const TPictureDimension&) const = default;
};

struct TScreenPoint {
    int X = -1;
    int Y = -1;
    bool operator==(const TScreenPoint&) const = default;
};

// One module of the distribution tree.
class TItemData {
public:
    struct TArgs {
        int Handle = 0;
        String Article;
        String Description;
        String PictureFileName;
        TPictureDimension PictureDimension;
        TScreenRect Rect;
        TPlaceStatus PlaceStatus = TPlaceStatus::ps_NotHandled;
        int ModuleWidth = 0;
        String PhaseStr;
        String Amps;
        String CompType;
        String The2Article;
        String The2Amp;
        String The2TypeDesc;
        String AddedPic;
        String AddedCompFunktionText;
        String CalcCode1;
        String CalcCode2;
        String SymbolName;
    };
    explicit TItemData(const TArgs& a);

    int FHandle = 0;
    String FArticle;
    String FDescription;
    String FPictureFileName;
    int FLane = -1;
    int FLevel = -1;
    TPictureDimension FPictureDimension;
    TScreenRect FRect;
    TScreenPoint FMiddleTop;
    TScreenPoint FMiddleBottom;
    TPlaceStatus FPlaceStatus = TPlaceStatus::ps_NotHandled;
    String FImageName;
    int FModuleWidth = 0;
    String FPhasesSetup;
    double FModulesBelow = 0;
    String FRefAmps;
    String FORGRefAmps;
    double FCalculatedAmps = 0;
    String FCalcCode;
    String F2CalcCode;
    String FCompType;
    String F2Article;
    String F2Amp;
    String F2OrgAmp;
    String F2TypeDesc;
    String FAddedPicture;
    String FCompFunktionText;
    String FAutomationName;
    String FSymbolName;
    String FTSRCode;

    bool operator==(const TItemData&) const = default;
};

// Splits "given/reduced" into the database current and the one calculated with; the reduced
// current never exceeds the given one.
void SplitAmps(const String& Amps, String& OrgAmps, String& RefAmps, bool LimitToOrg);

// One place (half a module) of a row.
struct TModulePlaces {
    bool Used = false;
    String Article;
    String SecondArticle;
    int FHandle = 0;
    TModulePlacesStatus Status = TModulePlacesStatus::MPS_None;
    int ModLength = 0;
    String PicShown;
    TPoint3D TopPoint;
    TPoint3D BottomPoint;
    unsigned AutomationHandle = 0;

    bool operator==(const TModulePlaces&) const = default;
};

// The status of place p of a module of Width places placed from First on.
TModulePlacesStatus PlaceStatusAt(int Width, int First, int p);

// One panel (enclosure).
class TMyPanel {
public:
    // An empty panel that the project reader fills field by field.
    TMyPanel() = default;
    // Rows and capacity from the database texts; a bad row text gives a panel without rows and
    // Report receives the message.
    struct TArgs {
        String Ean;
        String PanelType;
        String PanelDescription;
        String PanelTabName;
        String Manufactor;
        String NumberOfRows;
        String ModulesPossibleInPanel;
        String Type;
    };
    TMyPanel(const TArgs& a, const String& rowsFieldName, const std::function<String(int)>& text,
             const std::function<void(const String&)>& report);

    unsigned FAutomationHandle = 0;
    int FAutomationWidth = 0;
    int FAutomationHeight = 0;
    TPoint3D FAutomationPosition;
    String FAutomationSymbol;
    int FAutomationModuleWidth = 0;
    int FAutomationRailWidth = 0;
    TDrawRect FAutomationRect;
    String FPanelDescription;
    String FType;
    String FDescription;
    String FEan;
    String FManufactor;
    std::vector<std::vector<TModulePlaces>> FModulePlaces;
    double FModulesPossibleInPanel = 0;
    double FModulesPossibleOnEachRow = 0;
    int FNumberOfRows = 0;
    int FColumnsOfRows = 1;
    String FPanelNameInTab;
    String FPanelNameInTabGenericName;
    TScreenPoint FPosition;
    String FPanelType;
    String FPhaseSetup;
    TPoint3D FDimension;
    unsigned FRemHandle = 0;

    // Makes one place free again; the connection points and the symbol handle stay.
    void ClearModulePlace(int Row, int Place);
    // Frees every place that holds the item with this handle.
    void FreePlacesOf(int Handle);
};

// One extra item: a component that is not placed on a rail.
struct TExtra {
    TExtraStatus ExtraPlaceStatus = TExtraStatus::es_NotPlaced;
    int ExtraHandle = 0;
    String ExtraPicture;
    int ExtraModuleWidth = 0;
    String ExtraArticle;
    String ExtraAutomationName;
    String ExtraDescription;
    String ExtraSymbolName;
    String ExtraCompFuncList;

    bool operator==(const TExtra&) const = default;
};

// The extras list: a shown line with its item.
struct TExtraLine {
    String Text;
    TExtra Extra;
    bool operator==(const TExtraLine&) const = default;
};

// The module tree in depth-first display order; node 0 is the power-in item.
class TModuleTree {
public:
    int Count() const { return static_cast<int>(FNodes.size()); }
    TItemData& Item(int index) { return *FNodes.at(index).Item; }
    const TItemData& Item(int index) const { return *FNodes.at(index).Item; }
    // -1 for a node at the top level (the root and any node read without a parent).
    int Parent(int index) const { return FNodes.at(index).Parent; }
    int Level(int index) const { return FNodes.at(index).Level; }

    void Clear() { FNodes.clear(); }
    // Empties the tree and adds the power-in root with the given picture.
    void Reset(const String& powerInPicture);
    // Appends Item as the last child of Parent (-1: at the top level); returns its index.
    int AddChild(int parent, std::unique_ptr<TItemData> item);
    // Removes the node and its subtree.
    void Delete(int index);
    // Moves the node with its subtree to be the last child of target; false (nothing moved) for
    // the root, the node itself or a target inside its subtree. Returns the node's new index
    // through newIndex when given.
    bool MoveSubtree(int node, int target, int* newIndex = nullptr);
    // The previous (direction < 0) or next sibling, -1 when none.
    int Sibling(int node, int direction) const;
    // Swaps the node (with its subtree) with its previous or next sibling; returns the node's new
    // index, -1 when there is no such sibling.
    int SwapWithSibling(int node, int direction);

    // Whether node is below ancestor.
    bool IsDescendant(int node, int ancestor) const;
    // One past the last node of index's subtree.
    int SubtreeEnd(int index) const;
    // Module width of the node and its subtree, in places.
    int SubtreeModuleWidth(int index) const;
    // The node of the item with this handle (nodes 1 on), -1 when none.
    int IndexOfHandle(int handle) const;
    // On level 1, directly under the root.
    bool IsTopLevelModule(int handle) const;
    // The first node in display order whose picture holds the point, -1 when none.
    int NodeAtPoint(int x, int y) const;
    // The node that a dragged rectangle drops on (see the preview), -1 when none; dragged is the
    // node being dragged, -1 for a new module.
    int DropTargetNode(const TScreenRect& rect, int dragged) const;

    bool operator==(const TModuleTree& other) const;

private:
    struct TNode {
        int Parent = -1;
        int Level = 0;
        std::unique_ptr<TItemData> Item;
    };
    // Puts the nodes into the given order of old indices; reparent gives one node (old index) a
    // new parent (old index). Returns the new index of each old one.
    std::vector<int> Reorder(const std::vector<int>& order, int reparented, int newParent);
    std::vector<TNode> FNodes;
};

// The node at the index of the last "index:handle" line whose handle matches; -1 when none.
int NodeIndexByHandle(const String& handle, const QStringList& lines);

// The export page's options as the project file keeps them.
struct TExportOptions {
    int PowerDirection = 0;
    int AmbientTemp = 0;
    int Wireloss = 6;
    int RatedCurrent = 0;
    bool WithPanel = true;
    bool WithHeat = true;
    bool WithSLD = true;
    bool AdvGrid = false;
    bool UseAdvHeatOption = false;
    bool DrawConnections = true;
    bool ListOfComponentsFunctions = true;
    int LabelArkIndex = 0;
    bool operator==(const TExportOptions&) const = default;
};

// The keys of the technical data after the five project-data edits, in file order.
inline constexpr int TechDataCount = 19;
const std::array<String, TechDataCount>& TechDataKeys();
// The five project-data edits: customer, project no., constructor, approved by, date.
inline constexpr int ProjectDataCount = 5;

class TPanelProject {
public:
    TPanelProject();

    TModuleTree Tree;
    std::vector<std::unique_ptr<TMyPanel>> Panels;
    std::vector<TExtraLine> Extras;
    TExportOptions Options;
    std::array<String, ProjectDataCount> ProjectData;
    std::array<String, TechDataCount> TechData;
    // The selected panel tab; written, not read back.
    int SelectedPanel = 0;

    // Nothing to save: the root alone, no panel, no extra.
    bool IsEmpty() const;
    void Clear(const String& powerInPicture);
    // Frees the places of every node below index, on every panel.
    void FreePlacesOfSubtree(int index);
    // Whether every tree module is placed on a panel and no extra is left.
    bool AllPlaced() const;
};

// The picker state shared by the form's pages; here the constants every page computes with.
struct TGlobalAccess {
    // Sine and cosine of -30, 0, 30, 120 and 240 degrees.
    double MathSinDegToRadMinus30 = 0, MathSinDegToRad0 = 0, MathSinDegToRad30 = 0,
           MathSinDegToRad120 = 0, MathSinDegToRad240 = 0;
    double MathCosDegToRadMinus30 = 0, MathCosDegToRad0 = 0, MathCosDegToRad30 = 0,
           MathCosDegToRad120 = 0, MathCosDegToRad240 = 0;
    // The decimal separator that is not the local one.
    String NotDecimalSep;
    // The article each picker shows, as the drag sources and the settings file take it.
    String R1EAN, R2EAN, R3EAN;
    String R1PictureFileName, R2PictureFileName, R3PictureFileName;
    String R1CompType, R2CompType, R3CompType;
    String ExtraEAN, ExtraPictureFileName;
    // In places of half a module.
    int ListBoxExtraModuleWidth = 0;
    String PanelEAN;
};
void InitTrigConstants(TGlobalAccess& access);

} // namespace panel

#pragma once
// The symbol row of a terminal plan: columns of symbol boxes (internal, terminals, external),
// the pins of each box that have a line to a neighbouring column, and the bands a box reserves
// above and under itself for lines that cannot leave straight. Lengths are 1/1000 mm; inside a
// row positions grow downwards.

#include "tools/plans/core/PlanConfigTC.h"

#include "platform/rtl/Types.h"
#include "plugins/base/IntList.h"

#include <memory>
#include <vector>

namespace termplan {

using plan::pmAdjecentTerminals;
using plan::pmMinumumLineBreaks;
using plan::TPlacementMethod;

// Read-only for every symbol-row calculation of one plan.
struct TSymbolRowConfig {
    TPlacementMethod PlacementMethod = pmMinumumLineBreaks;
    int32_t SpaceBetweenLines = 0;
    int32_t SpaceLineToSymbol = 0;
    int32_t SpaceBtwSymbols = 0;
    int32_t SpaceBtwTermRows = 0;
    bool TopToBottom = false;
    bool NoReferences = false;
    int32_t SpaceBtwSymbolLines = 0;
    int32_t SpaceLineToOtherSymbol = 2500;
    int32_t EqualTermSpace = 0;
    plan::TSymbolTextsVisible VisibleTexts{};
    int32_t CableLineOffset = 0;
    int32_t SpaceBtwCables = 0;
    bool AllowTextManipulation = false;
    bool SetPageRefDes = false;
    bool NewPageOnNewTermRow = false;
    bool NewPageOnNewCable = false;
    int32_t HeadlineHeight = 0;
    int32_t CableSpaceRefToWire = 0;
};

struct TSymbolPin {
    int SymbolIndex = -1;
    int PinIndex = -1;
};
struct TIntSet {
    int First = 0;
    int Last = -1;
};
bool IntInRange(int AValue, const TIntSet& ARange);
TSymbolPin SetSymbolPin(int ASymbolIndex, int APinIndex);
bool SameSymbolPin(const TSymbolPin& A, const TSymbolPin& B);

enum TCRelativeLineDirection {
    rdFront,
    rdAround,
    rdRightOfSymbol,
    rdLeftOfSymbol,
    rdUninitialized
};
enum TNonDirectLineStyle {
    lsUninitialized,
    lsAboveSymbol,
    lsUnderSymbol,
    lsPerfectConnection
};

class TCConn;

struct TCConnCalc {
    TNonDirectLineStyle FNonDirectLineStyle = lsUninitialized;
    int NonDirectOffset = 0;
    int32_t FTopSpaceNormal = -1;
    int32_t FTopSpaceSpecial = -1;
    // 0 without a band position, else its line's distance from the symbol.
    int32_t CalcOffset(int32_t ASpaceBtwLines, int32_t ASpaceSymbolToLine) const;
};

// One pin of a box with a line on one side.
class TCConn {
public:
    TCConn(const String& AID, int AOrigPinNo, int32_t AActualTopSpaceNormal,
           int32_t AActualTopSpaceSpecial, int32_t ARelativeXPos, int AConnectionOrderIndex,
           TCRelativeLineDirection ALineDirection);

    String ID;
    bool FSpecialSymbol = false;
    int OrigPinNo = -1;
    int NoOfConnections = 9999;
    int32_t FActualTopSpaceNormal = 0;
    int32_t FActualTopSpaceSpecial = 0;
    int32_t RelativeXPos = 0;
    int FConnectionOrderIndex = 0;
    TCConnCalc Calc;
    TCRelativeLineDirection LineDirection = rdFront;

    bool Front() const { return LineDirection == rdFront; }
    int32_t ActualTopSpace() const
    {
        return FSpecialSymbol ? FActualTopSpaceSpecial : FActualTopSpaceNormal;
    }
    // "TopSpace has not been calculated" before the box computed it.
    int32_t TopSpace() const;
};

class TCConnList {
public:
    int Add(std::unique_ptr<TCConn> AConn);
    int Count() const { return int(FItems.size()); }
    TCConn* operator[](int AIndex) const { return FItems.at(std::size_t(AIndex)).get(); }
    // Front pins first, then by ascending top space; equal ones keep their order.
    void SortByTopSpace();
    int FindByOrigPinNo(int AOrigPinNo) const;
    void SetSpecialSymbol(bool ASpecial);

private:
    std::vector<std::unique_ptr<TCConn>> FItems;
};

struct TCSymBoxSizeData {
    int32_t Width = 0;
    int32_t Height = 0;
    double CenterOfRawBoxOffset = 0;
    int32_t ActualTopSpaceOffset = 0;
};

enum TCSymbolType {
    bstTerminal,
    bstPowerrail,
    bstOther
};

struct TCSymBoxSubGroups {
    int IDCable = -1;
    int IDLaske = -1;
};

class TCSymBox;

struct TCSymBoxCalc {
    explicit TCSymBoxCalc(TCSymBox& AOwner) : FSymBox(AOwner) {}
    TCSymBox& FSymBox;
    int32_t FLinesSpaceAbove = -1;
    int32_t FLinesSpaceUnder = -1;
    int FRotation = 0;
    int ICGroupID = -1;
    int SubICGroupID = -1;

    // Width and height exchanged on a quarter turn.
    int32_t Width() const;
    int32_t Height() const;
    int32_t LinesSpace() const;
    int32_t FullHeight() const;
    int32_t TopOffsetToActualSymBox() const { return FLinesSpaceAbove; }
    double SymmetricWidth() const;
    double FullWidth() const;
};

// One symbol of a column.
class TCSymBox {
public:
    TCSymBox(std::unique_ptr<TCSymBoxSizeData> ANormal, std::unique_ptr<TCSymBoxSizeData> ASpecial,
             std::unique_ptr<TCConnList> ALeft, std::unique_ptr<TCConnList> ARight);

    String ID;
    String SymbolName;
    bool FNeverAloneInGroup = false;
    int PrimGroupID = -1;
    TCSymBoxSubGroups SubGroups;
    TCSymbolType SymbolType = bstOther;
    // Repeated on a later page than its own.
    bool Duplet = false;
    // A terminal whose own name carries its number (the sub-name of its designation): it keeps
    // the form that shows its name, also below the first terminal of its strip.
    bool NameShowsNumber = false;

    bool SpecialSymbol() const { return FSpecial; }
    void SetSpecialSymbol(bool AValue);
    const TCSymBoxSizeData& UsedSizeData() const { return *FUsedSizeData; }
    bool HasNoConnections(bool ALeft) const;
    TCConnList* ConnList(bool ALeft) const
    {
        return ALeft ? FConnListLeft.get() : FConnListRight.get();
    }
    TCSymBoxCalc& CalcValues() { return FCalcValues; }
    const TCSymBoxCalc& CalcValues() const { return FCalcValues; }
    // The blank space between this box and ANext below it.
    virtual int32_t GetBlankSpaceBtwSymbols(const TCSymBox& ANext,
                                            const TSymbolRowConfig& AConfig) const;
    bool PageBreakBetween(const TCSymBox& ANext, const TSymbolRowConfig& AConfig) const;
    virtual ~TCSymBox() = default;

    // The steps of adding a box to a column, in their order.
    void CalcLineStyles();
    void CalcBandOffsets();
    void CalcBandSpaces(const TSymbolRowConfig& AConfig);
    void CalcTopSpaces(const TSymbolRowConfig& AConfig);

private:
    std::unique_ptr<TCSymBoxSizeData> FNormalSizeData;
    std::unique_ptr<TCSymBoxSizeData> FSpecialSizeData;
    const TCSymBoxSizeData* FUsedSizeData = nullptr;
    bool FSpecial = false;
    std::unique_ptr<TCConnList> FConnListLeft;
    std::unique_ptr<TCConnList> FConnListRight;
    TCSymBoxCalc FCalcValues{*this};
};

// The least gap above ABox (APrevBox the box above it, or none).
int32_t GetMinSpaceBtwSymBoxes(const TCSymBox& ABox, const TCSymBox* APrevBox,
                               const TSymbolRowConfig& AConfig);

enum TSymBoxListOption {
    sbDisallowRepeationOfSymbolOnDifferendPages = 1,
    sbIsTerminalRow = 2
};

// A column of boxes, top down.
class TCSymBoxList {
public:
    TCSymBoxList(const String& AName, const String& AHeadline, int AOptions, bool AOwnsObjects);
    ~TCSymBoxList();
    TCSymBoxList(const TCSymBoxList&) = delete;
    TCSymBoxList& operator=(const TCSymBoxList&) = delete;

    String Name;
    String Headline;
    int Options = 0;

    int Add(const String& AID, const String& ASymbolName, TCSymbolType ASymbolType,
            int APrimGroupID, const TCSymBoxSubGroups& ASubGroups, bool ANeverAloneInGroup,
            std::unique_ptr<TCSymBoxSizeData> ANormalSizeData,
            std::unique_ptr<TCSymBoxSizeData> ASpecialSizeData,
            std::unique_ptr<TCConnList> AConnListLeft, std::unique_ptr<TCConnList> AConnListRight,
            const TSymbolRowConfig& AConfig);
    // A box not owned by this list (a page's view of a plan's column).
    int AddRef(TCSymBox* ABox);
    void InsertRef(int AIndex, TCSymBox* ABox);
    // The first box of each run of equal symbol names is drawn in its special form.
    void SetSpecialSymbols();
    double GetWidth();
    double GetFullWidth();
    int FindLongestSymbolName() const;
    // Box AOrderList[i] becomes box i; the list names every box once.
    void SortByOrderList(const TIntList& AOrderList);
    TCSymBox* GetLast() const { return FItems.empty() ? nullptr : FItems.back(); }
    int Count() const { return int(FItems.size()); }
    TCSymBox* operator[](int AIndex) const { return FItems.at(std::size_t(AIndex)); }
    void SetItem(int AIndex, TCSymBox* ABox);
    bool OwnsObjects() const { return FOwnsObjects; }

private:
    std::vector<TCSymBox*> FItems;
    bool FOwnsObjects;
    double FWidth = -1.0;
    double FFullWidth = -1.0;
};

} // namespace termplan

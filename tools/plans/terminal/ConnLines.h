#pragma once
// The lines between two neighbouring columns of a symbol row: one line from a pin of a left box
// to a pin of a right box, the numbering of lines that share a pin, and the tracks the lines
// take in the gap so that they cross and overlap as little as possible.

#include "tools/plans/terminal/SymbolRow.h"

#include "tools/plans/core/PlanData.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace termplan {

struct TCConnLineCalc {
    int MultiConnNoLeft = -1;
    int MultiConnNoRight = -1;
};

struct TCConnLineInfo {
    // -1: no cable; the first cable is 0.
    int CableIndex = -1;
    bool IsScreen = false;
    String CableWireName;
    int WireNoIndex = -1;
    // The connection's own texts in the plan data (not copied); the drawn line takes them.
    const plan::TPartLineTexts* PartLineTexts = nullptr;
};

class TCConnLine {
public:
    String FDebugIDLeft;
    String FDebugIDRight;
    bool HasBeenDrawn = false;
    int FOriginalPinIndexLeft = -1;
    int FOriginalPinIndexRight = -1;
    TCConnLineCalc Calc;
    int SymBoxLeftIndex = -1;
    int SymBoxRightIndex = -1;
    int ConnLeftIndex = -1;
    int ConnRightIndex = -1;

    TCConnLineInfo& Info() { return *FInfo; }
    const TCConnLineInfo& Info() const { return *FInfo; }
    void SetInfo(std::unique_ptr<TCConnLineInfo> AInfo);
    // A page's copy of a plan line stands for the same record.
    void ShareInfo(const TCConnLine& AOther) { FInfo = AOther.FInfo; }
    int SymBoxIndex(bool ALeft) const { return ALeft ? SymBoxLeftIndex : SymBoxRightIndex; }
    int ConnIndex(bool ALeft) const { return ALeft ? ConnLeftIndex : ConnRightIndex; }
    // The fan-out shift of one end among the lines of its pin.
    int32_t CalcMultiConnOffset(bool ALeft, const TSymbolRowConfig& AConfig) const;

private:
    std::shared_ptr<TCConnLineInfo> FInfo = std::make_shared<TCConnLineInfo>();
};

class TCConnLineList;

class TEnumConnLineList : public plan::TEnum {
public:
    explicit TEnumConnLineList(const TCConnLineList& AOwner) : FOwner(AOwner)
    {
        FCurrentIndex = -1;
    }
    TCConnLine* FindSymbol(int ASymbolIndex, bool ASymbolIsOnLeft);
    // The other end of the next line of the box; "List to enumerate was not RESET" before Reset.
    TSymbolPin FindConnectedSymbol(int ASymbolIndex, bool ASymbolIsOnLeft);

private:
    const TCConnLineList& FOwner;
};

class TCConnLineList {
public:
    TCConnLineList(const String& AID, bool AOwnsObjects);
    ~TCConnLineList();
    TCConnLineList(const TCConnLineList&) = delete;
    TCConnLineList& operator=(const TCConnLineList&) = delete;

    String ID;

    TCConnLine* Add(int ASymLeft, int AConnLeft, int AOrigPinIndexLeft, int ASymRight,
                    int AConnRight, int AOrigPinIndexRight, const String& AIDLeft,
                    const String& AIDRight, std::unique_ptr<TCConnLineInfo> AInfo);
    // A line owned elsewhere (a page's view of a plan's lines); not numbered again.
    void AddRef(TCConnLine* ALine);
    int Count() const { return int(FItems.size()); }
    TCConnLine* operator[](int AIndex) const { return FItems.at(std::size_t(AIndex)); }

    bool AreSymbolsConnected(int SymA, int SymB, bool SymAIsOnLeft) const;
    bool IsConnectedTo(int ASymIndex, bool ASymIndexIsLeft, const TIntSet& ASymbolIndexes) const;
    bool HasConnectionsToSymbolsBefore(int ASym, int ABeforeIndex, bool ASymIsOnLeft);
    TIntList GetInterconnected(int SymA, int SymB) const;
    // The first pins of left box SymA and right box SymB, in their pin lists' order, that start
    // a line between the two (nullptr when none).
    void GetUppermostInterconnectedPin(int SymA, int SymB, const TCSymBoxList& SymListLeft,
                                       const TCSymBoxList& SymListRight, TCConn*& ConnLeft,
                                       TCConn*& ConnRight) const;
    // Exchanges the fan-out of lines at side-leaving pins (AHorisontal) or front/around pins.
    void RearrangeMultiConn(const TCSymBoxList& ALeftSymBoxList,
                            const TCSymBoxList& ARightSymBoxList, bool AHorisontal);
    TEnumConnLineList& EnumConnLines() { return FEnum; }

private:
    void RearrangeSide(const TCSymBoxList& ABoxes, bool ALeft, bool AHorisontal);

    std::vector<TCConnLine*> FItems;
    bool FOwnsObjects;
    TEnumConnLineList FEnum{*this};
    // The largest number given so far at each box and pin, per side.
    std::map<std::pair<int, int>, int> FLastNoLeft, FLastNoRight;
};

// One line of a gap for the track calculation: the heights of its two ends.
struct TTwoInts {
    int32_t Left = 0;
    int32_t Right = 0;
    bool IsBetween(int32_t AValue) const
    {
        return AValue >= std::min(Left, Right) && AValue <= std::max(Left, Right);
    }
    bool GoingUp() const { return Left < Right; }
    bool IsStraight() const { return Left == Right; }
};
using TLineBtwColList = std::vector<TTwoInts>;

enum TOffsetType {
    otMustBeGreater = 1,
    otMustBeSmaller = 2,
    otPreferGreater = 4,
    otPreferSmaller = 8,
    otPreferEqual = 16,
    otCanBeEqual = 32,
    otImpossible = 64
};

TLineBtwColList
CalcLinePointsBtwColumns(const TCSymBoxList& ALeftBoxes, const TCSymBoxList& ARightBoxes,
                         const TCConnLineList& ALines, const TIntList& ALeftPlacements,
                         const TIntList& ARightPlacements, const TSymbolRowConfig& AConfig);
void SeparateSwappedLines(const TLineBtwColList& ALinePoints, const TCSymBoxList& ALeftBoxes,
                          const TCSymBoxList& ARightBoxes, TCConnLineList& ALines);
// The relation flags of line p to line q.
int LineRelation(const TTwoInts& p, const TTwoInts& q);
// Every line's track (-1 for a straight one); AMaxOffset the largest (at least 0).
TIntList CalcLineOffsets(const TLineBtwColList& ALinePoints, int& AMaxOffset);

} // namespace termplan

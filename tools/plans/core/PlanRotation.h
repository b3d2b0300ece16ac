#pragma once
// How a plan symbol is turned and scaled to fit its column: the scale steps, the choice of turn
// by the sides its lines leave, the column-coordinate box, the column's symbol wrapper and list,
// the fit itself and the run's cache of results.

#include "PlanSymbols.h"

#include "plugins/base/IntList.h"

#include "platform/graphics/GraphicsTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace plan {

// The step below X among 1, 0.7, 0.5, 0.35, 0.25, 0.18; 0 for 0.18 or any other value.
double NextSmallerScale(double X);
// The largest step that brings A and B within MaxA and MaxB; 0.18 once a side would fall below
// 5000.
double FitScale(int32_t A, int32_t B, int32_t MaxA, int32_t MaxB);
// 0, 1800, 900 or 2700: the side most lines leave (Left, Top, Right, Bottom counts) turned
// left, the side already there two lines ahead; Turn allows only a quarter turn, Flat only a half.
int32_t ChooseSymbolRotation(const TRect& ACounts, bool ATurn, bool AFlat);
inline int32_t ChooseByFlag(int32_t A, int32_t B, bool AFlag)
{
    return AFlag ? A : B;
}

class TSymbol;

// A symbol's box in column coordinates: without top-to-bottom the axes are exchanged on storing.
class TSymbolSizeData {
public:
    explicit TSymbolSizeData(bool ATopToBottom, TSymbol* ASymbol = nullptr)
        : FTopToBottom(ATopToBottom), FSymbolRef(ASymbol)
    {}
    // The owning symbol, when there is one.
    TSymbol* SymbolRef() const { return FSymbolRef; }
    void Clear() { FSymbolBox = {}; }
    void SetSymbolBox(const TRect& AAbsoluteSymbolBox);
    const TRect& SymbolBox() const { return FSymbolBox; }
    // Left <= Right and Bottom <= Top.
    TRect TrueSymbolBox() const;
    int32_t RelWidth() const;
    int32_t RelHeight() const;
    // The height with both edges moved outwards onto the snap grid.
    int32_t RelHeightInSnap() const;

private:
    TRect FSymbolBox;
    bool FTopToBottom;
    TSymbol* FSymbolRef;
};

// A plan symbol as a column holds it: the pins that carry a line, its box in the normal and the
// special form (a terminal carrying the strip name), its place along and across the column.
class TSymbol {
public:
    explicit TSymbol(bool ATopToBottom);
    virtual ~TSymbol();
    TSymbol(const TSymbol&) = delete;
    TSymbol& operator=(const TSymbol&) = delete;

    // Indexes into the plan symbol's pins.
    TIntList& ListOfConnectedPins() { return FListOfConnectedPins; }
    const TIntList& ListOfConnectedPins() const { return FListOfConnectedPins; }
    TSymbolSizeData& SizeDataNormal() { return FSizeDataNormal; }
    // None until a special form is measured.
    TSymbolSizeData* SizeDataSpecial() const { return FSizeDataSpecial.get(); }
    TSymbolSizeData& CreateSizeDataSpecial();
    // The special record when the special form is shown; EInvalidOperation when it has none.
    TSymbolSizeData& SizeData();
    TKvnSymbol* KvnSymbol() const { return FKvnSymbol.get(); }
    // Takes the plan symbol; the earlier one is handed back.
    std::unique_ptr<TKvnSymbol> SetKvnSymbol(std::unique_ptr<TKvnSymbol> ASymbol);
    bool TopToBottom() const { return FTopToBottom; }

    // Clears both boxes and the raw box: after the plan symbol was turned or scaled.
    void InvalidateSizeData();
    // Fetched once from the plan symbol while Handle is set, turned a quarter without
    // top-to-bottom so that it is in column coordinates.
    const TRect& RawSymbolBox();
    // The cached raw box ordered (Left <= Right, Bottom <= Top); it does not fetch.
    TRect TrueRawSymbolBox() const;
    // "-X1:1" for a terminal, else the name and the first five pins ("-K1:1,2,3,4,5").
    String SymbolName() const;

    bool IsGenericSymbol = false;
    bool SpecialSymbol = false;
    String ID;
    int32_t OrigHandle = 0;
    int32_t Handle = 0;
    int32_t PosY = 0;
    int32_t AbsPosY = 0;
    int32_t AbsPosX = 0;
    int32_t InlineTerm = 0;
    int32_t JustBelowTerm = 0;

private:
    TIntList FListOfConnectedPins;
    TSymbolSizeData FSizeDataNormal;
    std::unique_ptr<TSymbolSizeData> FSizeDataSpecial;
    TRect FRawSymBox;
    bool FTopToBottom;
    std::unique_ptr<TKvnSymbol> FKvnSymbol;
};

// The symbols of a column side, owned or borrowed as made.
class TSymbolList {
public:
    explicit TSymbolList(bool AOwnsObjects = true) : FOwnsObjects(AOwnsObjects) {}
    ~TSymbolList();
    TSymbolList(const TSymbolList&) = delete;
    TSymbolList& operator=(const TSymbolList&) = delete;

    bool OwnsObjects() const { return FOwnsObjects; }
    int Count() const { return int(FItems.size()); }
    // EListError outside the list.
    TSymbol* Items(int I) const;
    TSymbol* operator[](int I) const { return Items(I); }
    // The item as a derived symbol class; EInvalidCast when it is of another.
    template <class T> T& ItemAs(int I) const
    {
        if (auto* P = dynamic_cast<T*>(Items(I)))
            return *P;
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    }
    // An owning list takes only owned symbols, a borrowing one only borrowed (EListError).
    int Add(std::unique_ptr<TSymbol> ASymbol);
    int Add(TSymbol* ASymbol);
    void SetItem(int I, std::unique_ptr<TSymbol> ASymbol);
    void SetItem(int I, TSymbol* ASymbol);
    void Delete(int I);
    void Clear();
    TIntList& UniqueSymbolIndexes() { return FUniqueSymbolIndexes; }

private:
    void CheckOwned(bool AOwned) const;

    bool FOwnsObjects;
    std::vector<TSymbol*> FItems;
    TIntList FUniqueSymbolIndexes;
};

struct TRotationScaleOptions {
    bool AllowRotation = false;
    bool AllowScaling = false;
    // Without it the fit always ends in a forced scale.
    bool SkipForcedFit = false;
    // The side towards which the column lies: where the symbol's lines are to go.
    TDirection Direction = dirRight;
    int32_t AreaWidth = 0;
    int32_t AreaHeight = 0;
    // Below these raw sizes a symbol is not scaled down.
    int32_t MinSymbolWidthScaling = 0;
    int32_t MinSymbolHeightScaling = 0;
};

// All listed pins of S, and all distances between them, at scale 1 / ADivisor lie on the snap
// grid, the distances 0 or at least two snaps.
bool PinsOnGridAtScale(const TIntList& APins, TKvnSymbol& S, int ADivisor);
// The scale at which the listed pins stay on the grid (1 for a terminal or no pins), raised
// until the box is not below the minimum sizes and 5000.
double CalcPinGridScale(TKvnSymbol& S, const TIntList& APins,
                        const TRotationScaleOptions& AOptions);
struct TRotationAndScale {
    int32_t Rotation = 0;
    double Scale = 1;
};
// The quarter turn and the scale that bring S into its column's area with the side most of its
// lines (ACounts: Left, Top, Right, Bottom) leave towards the column. A symbol that cannot fit
// is forced down to the smallest step; "Forced scaling" goes to AErrorLog (when set) where the
// symbol's scale was not allowed and APlaceText is not empty.
TRotationAndScale CalcRotationAndScale(TKvnSymbol& S, TRect ACounts, const TIntList& APins,
                                       const String& APlaceText,
                                       const TRotationScaleOptions& AOptions,
                                       const std::function<void(const String&)>& AErrorLog);

// A line of a symbol as the choice of its turn towards the terminals sees it: its pin's place
// relative to the insertion point and the direction it leaves in, and the place of the
// terminal it goes to in the terminals' order.
struct TPinLine {
    TPoint Pos;
    TDirection Dir = dirNoValue;
    int TerminalOrder = 0;
};
struct TSymbolTurn {
    // Added to the symbol's rotation (tenths of a degree).
    int32_t Rotation = 0;
    // Then mirrored along the row: its coordinate along ARowDir negated.
    bool Mirrored = false;
};
// Of the turn ARotation and the half turn beside it, each also mirrored along the row, the one
// that sends the most lines towards the terminals (AToward) and then keeps them in the order of
// their terminals along the row (ARowDir: where later terminals lie): a line that leaves away
// from the terminals goes round the symbol, and lines in the other order cross on their way.
// ARotation unmirrored wherever it does as well. The four share the footprint ARotation gives.
TSymbolTurn ChooseTurnTowardsTerminals(const std::vector<TPinLine>& ALines, int32_t ARotation,
                                       TDirection AToward, TPoint ARowDir);

struct TRotationScaleCalc {
    int32_t OrigHandle = 0;
    int32_t OrigRowIndex = 0;
    int32_t Rotation = 0;
    double Scale = 1;
};

// One result per source symbol, so a symbol is turned and scaled alike on every page.
class TRotationScaleCalcList {
public:
    // Replaces every entry of the handle by one at the end; the rotation reduced mod 3600 with
    // its sign kept.
    void Add(int32_t AOrigHandle, int32_t ARotation, double AScale);
    const TRotationScaleCalc* FindItem(int32_t AOrigHandle) const;
    const std::vector<TRotationScaleCalc>& Items() const { return FItems; }

private:
    std::vector<TRotationScaleCalc> FItems;
};

} // namespace plan

#pragma once
// One side of a cable plan diagram: its plan symbols (made in the generated project, or taken
// over from the main diagram on a page), their turn, scale and boxes, its outputs and the layout
// steps that run on them.

#include "CableOutputs.h"
#include "CablePageAreas.h"
#include "CableSideLayout.h"

#include "tools/plans/core/PlanDiagramBase.h"
#include "tools/plans/core/PlanRotation.h"
#include "tools/plans/core/PlanRoundTask.h"
#include "tools/plans/core/PlanRoutines.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace plan {

class TCableDiagram;
class TConfigCable;

class TSymbolC : public TSymbol {
public:
    using TSymbol::TSymbol;
    int32_t SymSpace() const { return SpecialSymbol ? SymSpaceSpecial : SymSpaceNormal; }
    // The plan symbol's designation text, formatted once (the formatter may ask the program).
    const String& PlanName() const;

    int32_t SymSpaceNormal = -1, SymSpaceSpecial = -1;
    int32_t UniqueSymbolIndex = -1;
    bool FPinSwopped = false;
    // Taken over by a page diagram.
    bool FPicked = false;
    QStringList FConnectedCables;

private:
    mutable std::optional<String> FPlanName;
};

// The name without the page designation's function, location and product parts.
String RemovePageRefDesParts(const String& AName, const TRefDes& APageRefDes);

// The run's turns and scales per source symbol: every page shows a symbol alike.
TRotationScaleCalcList& RotationScaleCache();

class TCableSide : public TCommonDiagramTCSide {
public:
    // Takes the side's symbols from the diagram's wires (a page side those of the main side it
    // shows); Build makes the new ones and the outputs.
    TCableSide(TCableDiagram& ADiagram, bool AIsFromSide);
    ~TCableSide() override;

    bool Draw() const { return FDraw; }
    bool IsFromSide() const { return FIsFromSide; }
    bool IsLeftSide() const { return FIsLeftSide; }
    TCableDiagram& CableDiagram() const { return FCable; }
    TCableOutputList& Outputs() { return FOutputs.Outputs; }
    const TCableOutputList& Outputs() const { return FOutputs.Outputs; }
    TSymbolC& Symbol(int AIndex) const { return Symbols.ItemAs<TSymbolC>(AIndex); }
    // None for an index or symbol index out of range.
    TSymbolC* GetSymbolOnOutput(int AOutput) const;

    // The side's steps, as tasks of the diagram's rounds.
    TRoundTask Build();
    TRoundTask RotateAndScaleSymbols(bool AMainDiagram);
    TRoundTask CalcSymbolBoxes();
    TRoundTask PrepareSide(bool AMainDiagram);
    // The raw boxes SideSymbols reads, in the rounds.
    TRoundTask PrefetchRawBoxes();
    // What the layout, the widths and the split read of each symbol.
    std::vector<TSideSymbol> SideSymbols() const;
    TSideDrawFacts DrawFacts() const;
    // The widest symbol in its shown form.
    int32_t MaxSymbolRelWidth() const;
    // The symbol that a page side takes over: the last one of that source handle and index not
    // picked yet (marked picked), or none.
    TSymbolC* PickMainSymbol(int32_t AOrigHandle, int32_t AUniqueIndex);
    const TUserDefTermSymbolData& UserDefTermSymbolData();
    // The text column's wanted width (0 without text manipulation) and its least (AMin).
    int32_t CalcTextColumnWidth(int32_t& AMin, int32_t APageBoxWidth,
                                const TRefDes& APageRefDes) const;
    // The symbols' texts into this side's text column of width ATextColumn, then their
    // visibility, as a routine of ARounds (not added yet).
    TRoundRoutine PlaceSymbolTextsSteps(TCallRounds& ARounds, const TRect& APageBox,
                                        int32_t ATextColumn);

    int32_t SymbolsWidth = 0;

private:
    const TConfigCable& Config() const;
    void MakeSymbolList(bool AMainDiagram);
    void MakeOutputList();
    struct TPendingCopy {
        TSymbolC* Symbol;
        const TKvnCablewire* Wire;
        const TKvnCableEnd* End;
    };
    struct TPendingCreate {
        TSymbolC* Symbol;
        const TKvnCableEnd* End;
        String File;
        bool UserTerm;
        bool Powerrail;
    };
    // A new plan symbol that takes its end's texts.
    struct TEndTransfer {
        int32_t Handle;
        const TKvnCableEnd* End;
    };
    // The new symbol's plan symbol, to be made from a file (ACreates) or copied (ACopies).
    void CreatePlanSymbol(TSymbolC& ASymbol, const TKvnCablewire& AWire, const TKvnCableEnd& AEnd,
                          std::vector<TPendingCopy>& ACopies,
                          std::vector<TPendingCreate>& ACreates);
    // Each in one run; the symbols made go to ARead, those that take their end's texts to
    // ATransfers.
    void MakeCreated(const std::vector<TPendingCreate>& ACreates, std::vector<TSymbolC*>& ARead,
                     std::vector<TEndTransfer>& ATransfers);
    TRoundTask MakeCopies(const std::vector<TPendingCopy>& ACopies, std::vector<TSymbolC*>& ARead,
                          std::vector<TEndTransfer>& ATransfers);
    // The ends' texts onto their new symbols, in runs over all of them.
    void TransferCableEndData(const std::vector<TEndTransfer>& ATransfers);
    // The symbols' turns and scales: their pin directions and boxes read first, the program's
    // calls in one run.
    TRoundTask RotateAndScaleInRun(std::vector<TSymbolC*> ASymbols, int32_t AWidth, int32_t AHeight,
                                   bool AUseCache);
    // One symbol's turn and scale, its calls added to ACalls.
    void RotateAndScaleSymbol(TSymbolC& ASymbol, int32_t AWidth, int32_t AHeight, bool AUseCache,
                              std::vector<TPlanCallSpec>& ACalls);
    TRoundTask ApplySymbolTextOptions();
    std::optional<TDirection> PinDirection(const TCableOutput& AOutput) const;
    // The pin directions of the symbols whose plan symbols lack them: their raw boxes and pin
    // positions in one run each.
    TRoundTask CalcLineDirs(const std::vector<TSymbolC*>& ASymbols);
    TRoundTask PrefetchPlacedBoxes(const std::vector<TSymbolC*>& ASymbols);

    TCableDiagram& FCable;
    bool FIsFromSide, FIsLeftSide, FDraw;
    // The symbols this side made; its list borrows them and the page sides borrow the main
    // side's, so a symbol lives as long as the diagram that made it.
    std::vector<std::unique_ptr<TSymbolC>> FMade;
    std::optional<TUserDefTermSymbolData> FUserDefTermSymbolData;
    std::optional<String> FPowerrailFile;
    TSideOutputs FOutputs;
    // The new symbols Build makes.
    std::vector<TPendingCopy> FCopies;
    std::vector<TPendingCreate> FCreates;
};

} // namespace plan

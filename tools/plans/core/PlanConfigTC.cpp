/*
 * Carries cable and terminal plan settings from one configuration to another through a chain of
 * Assign methods, each calling its base class first and then copying its own level. The chain
 * decides which kinds may be mixed: a cable configuration accepts either kind, a terminal
 * configuration only its own. Copy builds a new object on the same settings file and fills it
 * through the same chain, so a field missing from Assign is missing from copies too.
 */
#include "PlanConfigTC.h"

#include "platform/rtl/Exceptions.h"

namespace plan {

namespace {

// The pointer form of dynamic_cast yields null on a mismatch, which lets the failure go through
// RaiseInvalidCast instead of std::bad_cast. The dereference below relies on that call not
// returning.
template <class T> const T& CheckedCast(const TCommonConfig& ASource)
{
    const auto* Result = dynamic_cast<const T*>(&ASource);
    if (!Result)
        RaiseInvalidCast();
    return *Result;
}

} // namespace

void TConfigTC::Assign(const TCommonConfig& ASource)
{
    TCommonConfig::Assign(ASource);
    const auto& S = CheckedCast<TConfigTC>(ASource);
    ExtInt = S.ExtInt;
    Cbl_LineWidthHorCableLines = S.Cbl_LineWidthHorCableLines;
    Cbl_LineWidthVerCableLines = S.Cbl_LineWidthVerCableLines;
    Cbl_ShowWireNo = S.Cbl_ShowWireNo;
    CableLineOffset = S.CableLineOffset;
    Cbl_SpaceSymToVerCableLine = S.Cbl_SpaceSymToVerCableLine;
    Cbl_SpaceBtwTermRow = S.Cbl_SpaceBtwTermRow;
    HorCablelineDotted = S.HorCablelineDotted;
    HorCablelineStyle = S.HorCablelineStyle;
    AlwaysUseUserdefTermSymbol = S.AlwaysUseUserdefTermSymbol;
    Cbl_SpaceBtwCables = S.Cbl_SpaceBtwCables;
    ExtensionToVerCableLine = S.ExtensionToVerCableLine;
    CableLineLength = S.CableLineLength;
    FromSideOnTopOrLeft = S.FromSideOnTopOrLeft;
    Cbl_AlwaysSortByCableWire = S.Cbl_AlwaysSortByCableWire;
    MinSymbolHeightScaling = S.MinSymbolHeightScaling;
    MinSymbolWidthScaling = S.MinSymbolWidthScaling;
    Cbl_CenterWireText = S.Cbl_CenterWireText;
    OnlyOncePerSignal = S.OnlyOncePerSignal;
    OnlyOncePerSignalShowSignal = S.OnlyOncePerSignalShowSignal;
    SpaceBtwTermRow = S.SpaceBtwTermRow;
    MinSymbolSpaceCbl = S.MinSymbolSpaceCbl;
    AllowTextManipulation = S.AllowTextManipulation;
    AllowRotation = S.AllowRotation;
    AllowScaling = S.AllowScaling;
    NewPageOnNewCable = S.NewPageOnNewCable;
    NewPageOnNewTermRow = S.NewPageOnNewTermRow;
    // The common assignment leaves the terminal symbol alone; these configurations carry it.
    TerminalSymbolfile = S.TerminalSymbolfile;
    CablespaceRefToWire = S.CablespaceRefToWire;
    SpaceLineToSymbol = S.SpaceLineToSymbol;
    SpaceLines = S.SpaceLines;
    // S is a TConfigTC reference, so this and SpaceSymbolsToAroundLine are the shared members even
    // when the source is a TConfigTerm, which has its own pair under the same names.
    LineOffsetSpace = S.LineOffsetSpace;
    SpaceSymbolsToAroundLine = S.SpaceSymbolsToAroundLine;
    HeadlineHeight = S.HeadlineHeight;
    VerAroundSpace = S.VerAroundSpace;
    SetTextDataAfterScale = S.SetTextDataAfterScale;
    NoReferences = S.NoReferences;
    BottomMargin = S.BottomMargin;
    TopMargin = S.TopMargin;
    TopToBottom = S.TopToBottom;
}

std::unique_ptr<TCommonConfig> TConfigCable::Copy() const
{
    auto Result = std::make_unique<TConfigCable>(Inifilename);
    Result->Assign(*this);
    return Result;
}

void TConfigCable::Assign(const TCommonConfig& ASource)
{
    TConfigTC::Assign(ASource);
    // A terminal plan source fails this cast without an error: a new target then keeps tfTo, while
    // a cable source holding tfBoth passes tfBoth on. DiagramType has been copied from either
    // kind, but GetDiagramClass ignores it here.
    if (const auto* S = dynamic_cast<const TConfigCable*>(&ASource)) {
        ToFromSides = S->ToFromSides;
        AlwaysUseUserdefTermSymbol = S->AlwaysUseUserdefTermSymbol;
    }
}

std::unique_ptr<TCommonConfig> TConfigTerm::Copy() const
{
    auto Result = std::make_unique<TConfigTerm>(Inifilename);
    // Assign is virtual, so this runs TConfigTerm::Assign on the new object. DiagramType comes
    // along, and with it the class that GetDiagramClass reports.
    AssignTo(*Result);
    return Result;
}

void TConfigTerm::Assign(const TCommonConfig& ASource)
{
    TConfigTC::Assign(ASource);
    // A cable configuration satisfies the TConfigTC cast in the call above but is refused here.
    const auto& S = CheckedCast<TConfigTerm>(ASource);
    PlacementMethod = S.PlacementMethod;
    SpaceBtwSymbolLines = S.SpaceBtwSymbolLines;
    ExternalOnLeft = S.ExternalOnLeft;
    HeadlineExt = S.HeadlineExt;
    HeadlineInt = S.HeadlineInt;
    // Both names mean TConfigTerm's own members, which hide the shared ones already copied by
    // TConfigTC::Assign; without these two lines the terminal plan's values would not be carried
    // over.
    LineOffsetSpace = S.LineOffsetSpace;
    SpaceSymbolsToAroundLine = S.SpaceSymbolsToAroundLine;
    SpaceTermToLineBreak = S.SpaceTermToLineBreak;
    MinTermSpace = S.MinTermSpace;
    AutoAdjustConfig = S.AutoAdjustConfig;
    SpaceBetweenTermBlocks = S.SpaceBetweenTermBlocks;
    EqualTermSpace = S.EqualTermSpace;
    DottedExtLines = S.DottedExtLines;
    DottedExtLinesStyle = S.DottedExtLinesStyle;
    ShowCableOnceOnly = S.ShowCableOnceOnly;
    SpaceLinebreakToCableText = S.SpaceLinebreakToCableText;
    LineBetweenWiresInCable = S.LineBetweenWiresInCable;
    CableInfoSymbolFilenameExt = S.CableInfoSymbolFilenameExt;
    CableInfoSymbolFilenameInt = S.CableInfoSymbolFilenameInt;
    ShowCableSymbolExt = S.ShowCableSymbolExt;
    ShowWireNoSymbolExt = S.ShowWireNoSymbolExt;
    ShowCableSymbolInt = S.ShowCableSymbolInt;
    ShowWireNoSymbolInt = S.ShowWireNoSymbolInt;
    MinSymbolSpaceTP = S.MinSymbolSpaceTP;
    SpaceBtwCablesTP = S.SpaceBtwCablesTP;
    BottomMarginTP = S.BottomMarginTP;
    TopMarginTP = S.TopMarginTP;
    HorMarginTP = S.HorMarginTP;
}

} // namespace plan

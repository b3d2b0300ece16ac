#pragma once
// The cable plan's and the terminal plan's configurations: what both share, and each kind's own.

#include "PlanConfig.h"
#include "PlanTermList.h"

namespace plan {

enum TToFromSides : uint8_t {
    tfFrom,
    tfTo,
    tfBoth
};

enum TPlacementMethod : uint8_t {
    pmMinumumLineBreaks,
    pmAdjecentTerminals
};

class TConfigTC : public TCommonConfig {
public:
    using TCommonConfig::TCommonConfig;

    // Raises EInvalidCast for a source that is no TConfigTC. OneTermOnTwoConns,
    // ShowReferenceDesignations and the two cable info symbol names stay the target's.
    void Assign(const TCommonConfig& ASource) override;

    int32_t SpaceLineToSymbol = 0, SpaceLines = 0, LineOffsetSpace = 0;
    int32_t SpaceSymbolsToAroundLine = 0;
    bool AllowRotation = false, AllowScaling = false, AllowTextManipulation = false;
    int32_t HeadlineHeight = 0, VerAroundSpace = 0;
    bool AlwaysUseUserdefTermSymbol = false, OneTermOnTwoConns = false;
    int32_t MinSymbolHeightScaling = 0, MinSymbolWidthScaling = 0;
    bool ShowReferenceDesignations = false, NewPageOnNewCable = false;
    int32_t HorCablelineStyle = 0, ExtensionToVerCableLine = 0, CableLineLength = 0;
    int32_t CableLineOffset = 0;
    TExtInt ExtInt = eiExternal;
    bool NewPageOnNewTermRow = false, FromSideOnTopOrLeft = false, HorCablelineDotted = false;
    int32_t SpaceBtwTermRow = 0;
    bool SetTextDataAfterScale = false;
    int32_t CablespaceRefToWire = 0;
    bool NoReferences = false;
    int32_t MinSymbolSpaceCbl = 0;
    bool Cbl_ShowWireNo = false;
    int32_t Cbl_LineWidthHorCableLines = 0, Cbl_LineWidthVerCableLines = 0;
    int32_t Cbl_SpaceSymToVerCableLine = 0;
    bool Cbl_AlwaysSortByCableWire = false, Cbl_CenterWireText = false;
    String Cbl_CableWireInfoSymbolFilename, Cbl_CableInfoSymbolFilename;
    int32_t Cbl_SpaceBtwCables = 0, Cbl_SpaceBtwTermRow = 0;
    bool OnlyOncePerSignal = false, OnlyOncePerSignalShowSignal = false;
};

class TConfigCable : public TConfigTC {
public:
    using TConfigTC::TConfigTC;

    std::unique_ptr<TCommonConfig> Copy() const override;
    TDiagramClass GetDiagramClass() const override { return TDiagramClass::CableDiagram; }
    // Any TConfigTC is taken, so a terminal plan's settings can become a cable plan's;
    // ToFromSides only comes from another cable configuration.
    void Assign(const TCommonConfig& ASource) override;

    TToFromSides ToFromSides = tfTo;
};

class TConfigTerm : public TConfigTC {
public:
    using TConfigTC::TConfigTC;

    std::unique_ptr<TCommonConfig> Copy() const override;
    // A terminal plan in cable notation is drawn by the cable diagram.
    TDiagramClass GetDiagramClass() const override
    {
        return DiagramType == dtTermDiagram ? TDiagramClass::Ostrell : TDiagramClass::CableDiagram;
    }
    // Raises EInvalidCast for a source that is no TConfigTerm.
    void Assign(const TCommonConfig& ASource) override;

    TPlacementMethod PlacementMethod = pmMinumumLineBreaks;
    int32_t SpaceBtwSymbolLines = 0;
    bool ExternalOnLeft = false;
    String HeadlineExt, HeadlineInt;
    // The terminal plan keeps these two apart from the shared ones of the same name: code on a
    // TConfigTerm reads and stores these.
    int32_t LineOffsetSpace = 0, SpaceSymbolsToAroundLine = 0;
    int32_t SpaceTermToLineBreak = 0, MinTermSpace = 0;
    bool AutoAdjustConfig = false;
    int32_t SpaceBetweenTermBlocks = 0;
    bool EqualTermSpace = false, DottedExtLines = false;
    int32_t DottedExtLinesStyle = 0;
    bool ShowCableOnceOnly = false;
    int32_t SpaceLinebreakToCableText = 0;
    bool LineBetweenWiresInCable = false;
    String CableInfoSymbolFilenameExt, CableInfoSymbolFilenameInt;
    bool ShowCableSymbolExt = false, ShowWireNoSymbolExt = false;
    bool ShowCableSymbolInt = false, ShowWireNoSymbolInt = false;
    int32_t MinSymbolSpaceTP = 0, SpaceBtwCablesTP = 0;
    int32_t BottomMarginTP = 0, TopMarginTP = 0, HorMarginTP = 0;
};

} // namespace plan

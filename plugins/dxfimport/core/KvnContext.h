#pragma once

// The state of one import of one view: source drawing, host target, mapping, scale and clip
// window, blocks and attributes, traits, warnings, progress and abort. Every drawable and
// geometry of the vectorisation reaches it.

#include "CachedSearch.h"
#include "GiBase.h"
#include "KvnState.h"
#include "LoadedBlocks.h"
#include "MappingImport.h"

#include "platform/rtl/SysUtils.h"

#include <QMessageBox>

#include <cstdint>
#include <memory>
#include <optional>

namespace dxfimport {

class TKvnGiDrawableTraits;

// 0 user, 1 internal warnings, 9 all; one for the process, set from the import dialog.
std::uint8_t LogLevel();
void SetLogLevel(std::uint8_t ALevel);
// The statistics window of a run, switched in the import dialog's test menu.
bool StatInfoOn();
void SetStatInfoOn(bool AOn);

using TPluginProgressEvent =
    std::function<void(int AMicroPercent, bool& AAbort, const String& AMessage)>;
// The Abort/Ignore question of an error; Abort stops the import.
using TAskErrorEvent = std::function<QMessageBox::StandardButton(const String& AMessage)>;
// The tool message box with caption "Import error" (in batch mode it logs and answers Cancel).
QMessageBox::StandardButton AskErrorWithMessageBox(const String& AMessage);

// Which library type a block stands for: the registry, the symbol folder or a new one drawn
// from the block. Registered by the device's block loading.
class TLibTypeResolver {
public:
    virtual ~TLibTypeResolver() = default;
    virtual kvn::KvnPtr<kvn::IKvnLibType> GetLibTypeFromBlock(TGiContext& AContext,
                                                              const String& ABlockName) = 0;
    virtual kvn::KvnPtr<kvn::IKvnLibType> GetLibTypeFromACADLibrary(TGiContext& AContext,
                                                                    const String& ABlockName,
                                                                    TOdPoint2D& ASymbolOffset) = 0;
};

// The library-type substitution of the symbol folder, made on first use by the resolver.
class TLibtypeSubstitionBase {
public:
    virtual ~TLibtypeSubstitionBase() = default;
};

// The program's own applications write page coordinates, their sheet, frame and title block
// included: their drawings are taken as they lie, another program's go inside a frame.
bool OwnApplication(TAppId A);

struct TPaperFormat {
    const char* Name;
    int Width, Height;
    TPaperMargins Margins;
};
// From index -1 (the empty entry) to 2.
const TPaperFormat& PaperFormat(int AIndex);
constexpr int PaperFormatLow = -1;
constexpr int PaperFormatHigh = 2;
String FindPaperFormatName(double AWidth, double AHeight); // program units
int FindPaperFormat(int AWidth, int AHeight);
// The first format whose frame (the sheet less its margins) holds the size or the rectangle,
// program units on paper; -1 or empty when none.
int FindFramingFormat(double AWidth, double AHeight);
String FindFramingFormatName(double ALeft, double ABottom, double ARight, double ATop);
double NiceScale(double AScale);
// The five points of the rectangle's outline, then pen and line style.
kvn::KvnPtr<kvn::IKvnLine> AddRectangleLine(const kvn::KvnPtr<kvn::IKvnFigure>& AFigure,
                                            const TKvnPoint3DEx& ACorner1,
                                            const TKvnPoint3DEx& ACorner2, int ALineStyle,
                                            int APen);
kvn::KvnPtr<kvn::IKvnLine> AddClipRectBox(const kvn::KvnPtr<kvn::IKvnFigure>& AFigure,
                                          const TOdPoint3D& AMin, const TOdPoint3D& AMax,
                                          int ALineStyle, int APen);
// A negative factor moves the corners inwards by that part of the extent.
kvn::KvnPtr<kvn::IKvnLine> AddClipRectGutterBox(const kvn::KvnPtr<kvn::IKvnFigure>& AFigure,
                                                TOdPoint3D AMin, TOdPoint3D AMax, double AFactor,
                                                int ALineStyle, int APen);

// What a failure says: the host's description of a failed call, the text of one of ours, else
// what the exception gives.
String FailureText(const std::exception& AError);

class TGiContext {
public:
    TGiContext();
    ~TGiContext();
    TGiContext(const TGiContext&) = delete;
    TGiContext& operator=(const TGiContext&) = delete;

    kvn::KvnPtr<kvn::IKvnLine> BoxClipRect;
    kvn::KvnPtr<kvn::IKvnLine> BoxClipRectGutter;
    TWarningEvent OnWarning;
    QStringList WarningLog;
    TStatInfoEvent OnStatInfo;
    TPromptEvent OnPrompt;
    TPluginProgressEvent OnProgress;
    TAskErrorEvent OnAskError = AskErrorWithMessageBox;
    // False for a silent import: errors are logged, never asked.
    bool Interactive = true;
    bool TreatAsSymbol = false;
    TOdPoint3D DrawingExtMin, DrawingExtMax;
    TLoadedDrawingInfo* LoadedDrawingInfo = nullptr; // not owned
    bool IgnoreWarnings = false;
    bool DoInheritPageReferenceDesignations = false;
    TImportState ImportState;
    TGiDevice* Device = nullptr; // registers itself
    TOdGiViewportGeometry* CurrentViewportGeometry = nullptr;
    TLibTypeResolver* LibTypeResolver = nullptr;
    std::unique_ptr<TLibtypeSubstitionBase> LibtypeSubstition;
    std::vector<kvn::KvnPtr<kvn::IKvnLibType>> LibtypesRecalcConnections;

    void Init(TAcadMapFileDataImport* AMapFileData, const kvn::KvnPtr<kvn::IKvnDrawing>& ADrawing,
              const kvn::KvnPtr<kvn::IKvnDataLink>& ADataLink,
              const kvn::KvnPtr<kvn::IKvnPage>& APage, const kvn::KvnPtr<kvn::IKvnSymbol>& ASymbol,
              const kvn::KvnPtr<kvn::IKvnLibType>& ALibType, bool ATreatAsSymbol);
    void SetKvnDrawing(const kvn::KvnPtr<kvn::IKvnDrawing>& ADrawing);
    const kvn::KvnPtr<kvn::IKvnDrawing>& KvnDrawing() const { return FKvnDrawing; }
    const kvn::KvnPtr<kvn::IKvnDataLink>& KvnDataLink() const { return FKvnDataLink; }
    // Detects the source application and warns when the mapping file is for another.
    void SetDocument(TDxfSourceDocument* ADocument);
    TDxfSourceDocument* AcadDocument() const { return FDocument; }
    TDxfDatabase* ACadDatabase() const { return FDocument ? &FDocument->Database() : nullptr; }
    // The document's text styles, read once per document.
    const std::vector<TDxfTextStyleInfo>& TextStyles();
    void CheckAppIdMismatch(TAppId ADetected, TAppId ADecoded);
    // A symbol folder that does not exist is reported once and forgotten for this import.
    void SetMapping(std::unique_ptr<TAcadMappingImport> AMapping);
    TAcadMappingImport* Mapping() const { return FMapping.get(); }

    TKvnState& KvnState() { return *FKvnState; }
    TKvnGiDrawableTraits& DrawableTraits() { return *FDrawableTraits; }
    TLoadedBlocks& LoadedBlocks() { return *FLoadedBlocks; }
    TNestedBlocks& NestedBlocks() { return *FNestedBlocks; }
    TLoadedAttribs& LoadedAttribsOnCurrentBlock() { return *FLoadedAttribsOnCurrentBlock; }
    TCachedSearching& CachedSearching() { return FCachedSearching; }
    TExplodeEntityObj& ExplodeObject() { return FExplode; }

    const TDxfSourceEntity* CurrentBlockReference() const;
    bool CurrentlyExplodingBlockReferenceToNewBlock() const;

    bool Aborted() const { return FAborted; }
    void ErrorMsg(const String& AMessage);
    void ErrorMsg(const String& AMessage, const TDxfSourceEntity& AItem);
    // Any failure of one entity, the host's included, told as ErrorMsg with the entity and
    // where it stands in the file ("line N: " before the cause); the import goes on.
    void EntityError(const std::exception& AError, const TDxfSourceEntity& AItem);
    void WarningMsg(const String& AMessage, const String& AItem, TWarningKind AKind);
    void WarningMsgFmt(const String& AMessage, std::initializer_list<TVarRec> AArgs,
                       TWarningKind AKind);
    void InfoMsg(const String& AMessage);
    void InfoMsgFmt(const String& AMessage, std::initializer_list<TVarRec> AArgs);
    // The driver's writer: the context's warnings and the explosion's go to the same handler.
    void SetWarningHandler(const TWarningEvent& AHandler);
    void AddStatInfo(const String& AObject, int ACount);
    void AddClippingWarning(const TDxfSourceEntity& AEntity);
    static bool IsBlankTextEntity(const TDxfSourceEntity& AEntity);

    // The source's blocks (entities x 1.1 each) plus the view's entities.
    void CalcProgressMax(int AViewEntityCount);
    void ProgressStep();
    void ReportProgress(int AMicroPercent, const String& AMessage);
    int ProgressPos = 0;
    int ProgressMax = 0;
    int ProgressOverflow() const { return FProgressOverflow; }

    kvn::KvnPtr<kvn::IKvnLibType> GetLibTypeFromBlock(const String& ABlockName);
    kvn::KvnPtr<kvn::IKvnLibType> GetLibTypeFromACADLibrary(const String& ABlockName,
                                                            TOdPoint2D& ASymbolOffset);
    void ReplaceStoredLibType(const kvn::KvnPtr<kvn::IKvnLibType>& AOld,
                              const kvn::KvnPtr<kvn::IKvnLibType>& ANew);
    std::unique_ptr<TExplodedEntities> ExplodeEntity(const TDxfSourceEntity& AEntity);
    void DeleteClipRectBoxes();

    // Scale, placement on a paper format and clip window of the chosen view.
    void CalcAdjustedMapping(const TView& AUserView, double& ADrawingScale);
    // The offset (mm on paper) that puts the view inside the frame of the smallest paper format
    // holding it, the drawing's origin snapped to the grid. AScale is the page's scale, AFactor
    // the drawing's units to the program's (unit conversion and import scale).
    TOdPoint2D CalcPagePlacement(const TView& AView, const TPoint3DDouble& AOffset, double AGrid,
                                 double AScale, double AFactor) const;

private:
    void InitAdjustedMapping(const TView& AView);
    void ApplyUnitConversion(double& AScale, TAppId ADetected, TAppId ADecoded, const TView& AView);
    int GetDrawingUnits(const TView& AView) const;
    void LimitAndRecommendScale(double& AScale, const TOdPoint2D& AMin, const TOdPoint2D& AMax,
                                bool AImportScaleSet);
    double GetMaxBlockScaleFactor() const;
    void SetClipRect(const TOdPoint2D& AMin, const TOdPoint2D& AMax);
    double GetViewScale(const TView& AView, double AAdjustedScale, double ALimit) const;
    double CalcFitToPaperScale(const TView& AView, double AAdjustedScale) const;
    bool IsPagePlacementForced(const TView& AView) const;
    void AdjustOffsetToPage(bool AForce, const TView& AView, double AScale);
    void SetPageHeaderScale(double AScale);
    void AddClipRectBoxes();
    TAppId DecodedAsAppID() const;
    // Written by one of the program's own applications (detected or decoded as one).
    bool OwnDrawing() const;
    TAppId DetectedAppID() const;
    void Warn(const String& ALine);

    kvn::KvnPtr<kvn::IKvnDrawing> FKvnDrawing;
    kvn::KvnPtr<kvn::IKvnDataLink> FKvnDataLink;
    TDxfSourceDocument* FDocument = nullptr;
    std::optional<std::vector<TDxfTextStyleInfo>> FTextStyles;
    std::unique_ptr<TKvnState> FKvnState;
    std::unique_ptr<TAcadMappingImport> FMapping;
    std::unique_ptr<TKvnGiDrawableTraits> FDrawableTraits;
    std::unique_ptr<TLoadedBlocks> FLoadedBlocks;
    std::unique_ptr<TNestedBlocks> FNestedBlocks;
    std::unique_ptr<TLoadedAttribs> FLoadedAttribsOnCurrentBlock;
    TCachedSearching FCachedSearching;
    TExplodeEntityObj FExplode;
    bool FAborted = false;
    int FProgressOverflow = 0;
};

} // namespace dxfimport

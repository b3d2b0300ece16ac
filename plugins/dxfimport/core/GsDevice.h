#pragma once

// The import's output device and its view: the entities of the chosen rectangle wrapped in
// drawables and run through the viewport geometry into the host, the source layers mapped
// onto the host's, and a source block drawn into the current figure.

#include "KvnContext.h"
#include "KvnGeometry.h"
#include "KvnUnits.h"

#include <memory>
#include <vector>

namespace dxfimport {

class TGsKvnDevice;

class TGsView : public TGiView {
public:
    explicit TGsView(TGsKvnDevice* ADevice);

    // Left, Top, Right, Bottom in drawing units, Top above Bottom.
    TOdRectDouble UserViewRect;
    // Collected on first use: model space, or paper space when model space is empty.
    const std::vector<TDxfSourceEntity>& Entities();
    void SetViewportDB(const TDxfSourceEntity* AViewport);
    void SetViewportDB(const TDxfSourceEntity* AViewport,
                       const TViewTransformations& AAdditionalTransformations);
    bool RegenAbort() const;
    void Update();

    TOdGiViewport* Viewport() const { return FViewport.get(); }
    int DrawableCount() const { return int(FDrawables.size()); }
    int ExcludedCount() const { return int(FDrawablesExcluded.size()); }

    // Blocks not drawn through a reference: numbered blocks of a drawing that came from Akia
    // become pages, the others library types.
    void ImportRemainingBlocks();
    // The block onto a new page numbered block name / 10, placed among the pages in natural
    // order of their numbers.
    void DrawBlockAsPage(int ABlockIndex);
    // Each layout's own block (model space aside) as a library type of the drawing.
    void ImportLayoutBlocks();
    // The block references the mapping left out, drawn into a passing library type: their
    // blocks are loaded, no symbol is placed.
    void DrawExcludedBlockReferences();

private:
    bool InViewRect(const TDxfSourceEntity& AEntity) const;
    // False when an entity's error ended the import.
    bool DrawEach(const std::vector<std::unique_ptr<IDrawable>>& ADrawables, bool AReferencesOnly);

    TGsKvnDevice* FDevice;
    TGiContext* FDrawContext;
    std::vector<TDxfSourceEntity> FEntities;
    bool FCollected = false;
    std::vector<std::unique_ptr<IDrawable>> FDrawables;
    std::vector<std::unique_ptr<IDrawable>> FDrawablesExcluded;
    std::unique_ptr<TOdGiViewport> FViewport;
    TViewTransformations FAdditionalTransformations;
};

// Also the context's library-type resolver: the registry, the symbol folder, or the block drawn
// into a new library type.
class TGsKvnDevice : public TGiDevice, public TLibTypeResolver {
public:
    // Registers itself as the context's device and resolver.
    explicit TGsKvnDevice(TGiContext* AContext);
    ~TGsKvnDevice() override;

    TGsView* CreateView();
    TGiView* View() const override { return FView.get(); }
    TGsView* GsView() const { return FView.get(); }
    bool AcceptDrawable(IDrawable& ADrawable) override { return IncludeDrawable(ADrawable); }
    TOdGiKvnConveyorGeometry& Sink() { return *FDraw; }
    TGiContext* DrawContext() const { return FDrawContext; }
    void SetDrawContext(TGiContext* AContext);
    bool RegenAbort() const;

    // Layers, the view, the dropped-geometry summary and the host's redraw; a failing redraw
    // raises "Unexpected error: Error redrawing imported drawing".
    void Update();
    // The first 254 source layers onto host layers with names and visibility; the rest are
    // listed as unsupported.
    void ImportLayers();
    // False for an entity on a layer the mapping deletes.
    bool IncludeDrawable(IDrawable& ADrawable);
    // The block's entities into the current figure, its base point at the origin. Without a
    // viewport the model viewport of the mapping is used.
    void DrawBlock(int ABlockIndex, TOdGiViewport* AViewport);
    // The block drawn into a new library type: under AParent when given, else free-standing
    // (the host takes it into the drawing with its first symbol). AAttribs, when given, gets
    // the attributes met while drawing. The name is made unique in the drawing.
    kvn::KvnPtr<kvn::IKvnLibType> LoadBlock(int ABlockIndex, bool ATemporary,
                                            std::unique_ptr<TLoadedAttribs>* AAttribs,
                                            const kvn::KvnPtr<kvn::IKvnLibTypes>& AParent);
    // "Block %s not found" when the drawing has no such block.
    kvn::KvnPtr<kvn::IKvnLibType> LoadBlock(const String& ABlockName, bool ATemporary,
                                            std::unique_ptr<TLoadedAttribs>* AAttribs,
                                            const kvn::KvnPtr<kvn::IKvnLibTypes>& AParent);

    kvn::KvnPtr<kvn::IKvnLibType> GetLibTypeFromBlock(TGiContext& AContext,
                                                      const String& ABlockName) override;
    kvn::KvnPtr<kvn::IKvnLibType> GetLibTypeFromACADLibrary(TGiContext& AContext,
                                                            const String& ABlockName,
                                                            TOdPoint2D& ASymbolOffset) override;

private:
    // The registry's library type, the symbol folder's, or the block drawn into a new one.
    kvn::KvnPtr<kvn::IKvnLibType> FindOrLoadLibType(TGiContext& AContext, const String& ABlockName);
    // The library type of the symbol folder with the graphics of ALibType, loaded into the
    // drawing and prepared for the block; nil when none looks the same.
    kvn::KvnPtr<kvn::IKvnLibType>
    GetLibTypeBySameGraphics(TGiContext& AContext, const kvn::KvnPtr<kvn::IKvnLibType>& ALibType,
                             TOdPoint2D& ASymbolOffset);

    TGiContext* FDrawContext;
    std::unique_ptr<TGsView> FView;
    std::unique_ptr<TOdGiKvnConveyorGeometry> FDraw;
};

// The host's comparison of two library types (texts, lines, arcs, data fields; the connection
// count never), texts left out when asked.
bool CompareLibTypeGraphics(const kvn::KvnPtr<kvn::IKvnDrawing>& ADrawing,
                            const kvn::KvnPtr<kvn::IKvnLibType>& A,
                            const kvn::KvnPtr<kvn::IKvnLibType>& B, bool AIgnoreTexts);
// While another library type of the drawing has the name (without regard to case) and other
// graphics, an apostrophe goes before the name's extension: X.SYM becomes X'.SYM; at most 1001
// tries.
void MakeLibTypeNameUnique(const kvn::KvnPtr<kvn::IKvnLibType>& ALibType, TGiContext& AContext);
// The texts of a new library type are parked off the drawing; those no attribute placed go to
// the lower left corner of its graphics (coordinates truncated to a multiple of ASnap unless 0).
void ParkSymbolTexts(const kvn::KvnPtr<kvn::IKvnLibType>& ALibType);
void PlaceParkedSymbolTexts(const kvn::KvnPtr<kvn::IKvnLibType>& ALibType, int ASnap);
// A page-header block's library type takes the header the page had: named "<old>+<block>", the
// old header's contents exploded into it at their own coordinates.
void MergePageHeader(const kvn::KvnPtr<kvn::IKvnSymbol>& AHeader,
                     const kvn::KvnPtr<kvn::IKvnLibType>& ALibType, const String& ABlockName);
// A library type with neither electrical nor mechanical meaning (symbol type 14): what the
// import draws for an entity it cannot name, and an ignored block.
void MarkWithoutMeaning(const kvn::KvnPtr<kvn::IKvnLibType>& ALibType);
// A signal symbol's signal texts (type 11) in the signal style, under its name text.
void StyleSignalTexts(const kvn::KvnPtr<kvn::IKvnLibType>& ALibType);
// Name and file time for the block; the reference-point offset (none yet) is returned.
void SetupNewLibType(const kvn::KvnPtr<kvn::IKvnLibType>& ALibType, const String& ABlockName,
                     TGiContext& AContext, TOdPoint2D& ARefOffset);
// The symbol-folder file for a block name, found without regard to case; empty for a name
// that is not a plain base name (separators, "..", ":", device names, wildcards) or a file
// that does not lie inside the folder.
String SymbolFolderFile(const String& AFolder, const String& ABlockName, const String& AExt);

// The device's view for the rectangle: the mapping's scale, Z scale, offset and clip window,
// the entities collected and the progress maximum set from them.
void SetupActiveLayoutViews(TGsKvnDevice& ADevice, TGiContext& AContext,
                            const TOdRectDouble& AUserRect);

} // namespace dxfimport

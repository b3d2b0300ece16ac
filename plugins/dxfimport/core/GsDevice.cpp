/*
 * Turns the layers, entities and blocks of a source document into layers, figures, pages and
 * library types of the host drawing. SetupActiveLayoutViews makes the device's view and has it
 * collect the entities and wrap them in drawables; TGsKvnDevice::Update then imports the layers,
 * lets the view draw and asks the host to redraw. Blocks become library types through
 * FindOrLoadLibType, which prefers a type already loaded or a symbol file and otherwise has
 * LoadBlock and DrawBlock draw the block. The steps share one TGiContext, with its current figure,
 * drawable traits, nested block stack and collected attributes, so code that redirects these has
 * to put them back for whoever draws next.
 */
#include "GsDevice.h"

#include "ConnectionOrder.h"
#include "DrawableTraits.h"
#include "Drawables.h"
#include "FigureOffsets.h"
#include "KvnContext.h"
#include "LibtypeSubstitution.h"

#include "foundation/TextUtils.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "plugins/base/KvnDefs.h"

#include "libraries/automation/abi/AllSafe.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace dxfimport {

using namespace kvn;

namespace {

// Y grows upwards here, so ATop is the larger Y value, and points on an edge count as inside. With
// left 0, top 10, right 10, bottom 0 the point (10, 5) is inside; with top and bottom exchanged no
// point between them would be.
bool InRect(double AX, double AY, double ALeft, double ATop, double ARight, double ABottom)
{
    return AX >= ALeft && AX <= ARight && AY >= ABottom && AY <= ATop;
}

// The draw objects of one pass over the device's sink.
struct TDrawPass {
    // Viewport owns this object; the plain pointer stays for calls such as SetCurrentBlock. It
    // must be declared before Viewport, since members are initialised in the order of declaration
    // and Viewport's initialiser wraps this pointer.
    TKvnGiViewportGeometry* Geometry;
    TKvnGiWorldDraw World;
    TKvnGiViewportDraw Viewport;
    TDrawPass(TGsKvnDevice& ADevice, TGiContext* AContext, TOdGiViewport* AViewport)
        : Geometry(new TKvnGiViewportGeometry(&ADevice.Sink(), AContext)),
          World(std::make_unique<TKvnGiWorldGeometry>(&ADevice.Sink()), AContext),
          Viewport(std::unique_ptr<TOdGiViewportGeometry>(Geometry), AContext, AViewport)
    {}
    // The viewport pass only when the world pass drew nothing.
    void Draw(IDrawable& ADrawable, TGiContext& AContext)
    {
        // The attributes go into the traits of the context, not into a copy. They outlast this
        // drawable, which is why DrawBlock saves the traits and assigns them back.
        ADrawable.SetAttributes(AContext.DrawableTraits());
        if (!ADrawable.WorldDraw(World))
            ADrawable.ViewportDraw(Viewport);
    }
};

} // namespace

// ---- view -------------------------------------------------------------------------------------

TGsView::TGsView(TGsKvnDevice* ADevice) : FDevice(ADevice), FDrawContext(ADevice->DrawContext())
{
    // The factory can be replaced from outside. DrawBlock asks it too while the device has a view,
    // so a replacement also decides how the contents of blocks are drawn.
    DrawableFactory = [](const TDxfSourceEntity& AEntity) { return DrawableForEntity(AEntity); };
}

bool TGsView::InViewRect(const TDxfSourceEntity& AEntity) const
{
    // A view that shows the drawing's extents clips nothing, so UserViewRect is not consulted.
    if (FDrawContext->Mapping()->AdjustedMapping().IsViewDrawingExtents)
        return true;
    const TDxfBox B = AEntity.BoundingBox();
    const TOdRectDouble& R = UserViewRect;
    // Inside when a corner of either rectangle lies in the other.
    const double BL = B.Min.X, BB = B.Min.Y, BR = B.Max.X, BT = B.Max.Y;
    return InRect(BL, BB, R.Left, R.Top, R.Right, R.Bottom) ||
           InRect(BL, BT, R.Left, R.Top, R.Right, R.Bottom) ||
           InRect(BR, BB, R.Left, R.Top, R.Right, R.Bottom) ||
           InRect(BR, BT, R.Left, R.Top, R.Right, R.Bottom) ||
           InRect(R.Left, R.Top, BL, BT, BR, BB) || InRect(R.Left, R.Bottom, BL, BT, BR, BB) ||
           InRect(R.Right, R.Top, BL, BT, BR, BB) || InRect(R.Right, R.Bottom, BL, BT, BR, BB);
}

// Collects the entities on the first call and hands out the same list afterwards, so UserViewRect
// has to be set before that call: changing it later does not alter a list that holds something. An
// empty list is collected anew.
const std::vector<TDxfSourceEntity>& TGsView::Entities()
{
    if (FCollected && !FEntities.empty())
        return FEntities;
    FCollected = true;
    TDxfSourceDocument& Doc = *FDrawContext->AcadDocument();
    // Paper space stands in only when model space holds no entity at all. The count is taken
    // before clipping, so a model space whose entities are all outside the rectangle does not
    // switch to paper space.
    TDxfSourceBlock* Space = &Doc.ModelSpace();
    if (Space->Count() == 0)
        Space = &Doc.PaperSpace();
    auto E = Space->Enumerate();
    std::optional<TDxfSourceEntity> Item;
    while (E.Next(Item)) {
        if (InViewRect(*Item))
            FEntities.push_back(*Item);
        else
            FDrawContext->AddClippingWarning(*Item);
    }
    return FEntities;
}

// Rebuilds the viewport and both lists of drawables. Drawables that IncludeDrawable turns down are
// kept apart instead of dropped, because DrawExcludedBlockReferences may still need them at the
// end of Update.
void TGsView::SetViewportDB(const TDxfSourceEntity* AViewport)
{
    FViewport = std::make_unique<TOdGiViewport>();
    FViewport->SetViewportDB(AViewport);
    FViewport->AddTransformations(FAdditionalTransformations);
    FDrawables.clear();
    FDrawablesExcluded.clear();
    for (const TDxfSourceEntity& E : Entities()) {
        // A null drawable means that the factory has no way to draw this kind of entity; it costs
        // a warning, not the import.
        std::unique_ptr<IDrawable> D = DrawableFactory(E);
        if (!D)
            FDrawContext->WarningMsg({}, GetEntityTypeName(E), wkEntityNotSupported);
        else if (FDevice->IncludeDrawable(*D))
            FDrawables.push_back(std::move(D));
        else
            FDrawablesExcluded.push_back(std::move(D));
    }
}

void TGsView::SetViewportDB(const TDxfSourceEntity* AViewport,
                            const TViewTransformations& AAdditionalTransformations)
{
    // Stored first, because the other overload reads the member when it builds the viewport. A
    // later call without transformations uses these again.
    FAdditionalTransformations = AAdditionalTransformations;
    SetViewportDB(AViewport);
}

bool TGsView::RegenAbort() const
{
    return FDrawContext->Aborted();
}

// Draws the list through one shared pass. The result is false only when a drawable has failed and
// the import is aborted by then, which makes Update leave out the block imports.
bool TGsView::DrawEach(const std::vector<std::unique_ptr<IDrawable>>& ADrawables,
                       bool AReferencesOnly)
{
    TDrawPass Pass(*FDevice, FDrawContext, FViewport.get());
    for (const auto& D : ADrawables) {
        if (FDrawContext->Aborted())
            break;
        // The excluded list also holds plain entities of deleted layers; in that pass they are
        // left out and take no progress step.
        if (AReferencesOnly && !dynamic_cast<const TAcadBlockReferenceDrw*>(D.get()))
            continue;
        const auto* Drw = dynamic_cast<const TAcadEntityDrw*>(D.get());
        // The sink has to know the source entity before geometry arrives. A drawable without an
        // entity leaves the previous one in place.
        if (Drw)
            FDevice->Sink().CurrentDrawable = Drw->Entity();
        FDrawContext->ProgressStep();
        try {
            Pass.Draw(*D, *FDrawContext);
        } catch (const std::exception& E) {
            // A problem of one entity, a failed call of the host's included, is told and the
            // import goes on; only Abort stops it.
            if (Drw)
                FDrawContext->EntityError(E, Drw->Entity());
            else
                FDrawContext->ErrorMsg(FailureText(E));
            if (FDrawContext->Aborted())
                return false;
        }
    }
    return true;
}

// The order matters. The view's own drawables come first, so the blocks they refer to are already
// registered when ImportRemainingBlocks looks for blocks that nobody has loaded. The excluded
// references come last, after the passes that load blocks directly.
void TGsView::Update()
{
    FDevice->SetDrawContext(FDrawContext);
    if (!DrawEach(FDrawables, false))
        return;
    // A drawing taken in as a symbol consists of its own entities alone, so no further blocks,
    // layouts or pages are added.
    if (FDrawContext->TreatAsSymbol)
        return;
    const TAcadMapFileDataImport& Map = *FDrawContext->Mapping()->MapFileData();
    const TAppId Decoded = FDrawContext->LoadedDrawingInfo
                               ? FDrawContext->LoadedDrawingInfo->DecodedAsAppID
                               : TAppId(ap_None);
    if (Map.ImportPaperspaceBlocks)
        ImportLayoutBlocks();
    // Drawings decoded as ap_Akia go through this step whatever the mapping says, because their
    // blocks with numeric names become pages there.
    if (Map.ImportNotInsertedBlocks || Decoded == ap_Akia)
        ImportRemainingBlocks();
    if (Map.ImportExludedBlockRefs)
        DrawExcludedBlockReferences();
}

// Loads the block of each layout except model space as a library type of the drawing. LoadBlock
// does not register its result in LoadedBlocks, so ImportRemainingBlocks relies on its own
// IsLayout test to avoid loading these a second time.
void TGsView::ImportLayoutBlocks()
{
    TDxfSourceDocument& Doc = *FDrawContext->AcadDocument();
    const int Model = Doc.ModelSpace().Index();
    for (const TDxfLayoutInfo& L : Doc.Layouts()) {
        FDrawContext->ProgressStep();
        // The test for a negative index has to stay in front: the last condition uses the index to
        // fetch the block.
        if (L.BlockIndex < 0 || L.BlockIndex == Model || Doc.Block(L.BlockIndex).Count() == 0)
            continue;
        // The try stands inside the loop, so a layout that fails costs one warning and the next
        // one is still loaded. The attributes are collected for LoadBlock's sake and dropped with
        // each round.
        try {
            std::unique_ptr<TLoadedAttribs> Attribs;
            FDevice->LoadBlock(L.BlockIndex, false, &Attribs,
                               safe::IKvnDrawing(FDrawContext->KvnDrawing()).Get_LibTypes());
        } catch (const Exception&) {
            FDrawContext->WarningMsg(QStringLiteral("Error loading paperspace block"), {},
                                     wkUndefined);
        }
    }
}

// Draws the references that were filtered out into a helper library type instead of the page. That
// type is removed at the end, so the reference figures do not stay in the drawing.
void TGsView::DrawExcludedBlockReferences()
{
    TKvnState& State = FDrawContext->KvnState();
    State.SaveState();
    const KvnPtr<IKvnLibType> Excluded =
        safe::IKvnLibTypes(safe::IKvnDrawing(FDrawContext->KvnDrawing()).Get_LibTypes())
            .Add(QStringLiteral("excluded"));
    // The helper type leaves the drawing and the current figure is given back on every way out.
    struct TCleanUp {
        TKvnState& S;
        KvnPtr<IKvnLibType> L;
        // The state goes back first, so the current figure no longer points at the helper type
        // when that is removed. A failing removal is swallowed, because an exception leaving a
        // destructor would end the program.
        ~TCleanUp()
        {
            S.RestoreState();
            try {
                safe::IKvnLibType(L).Remove();
            } catch (...) {
            }
        }
    } CleanUp{State, Excluded};
    // From here on figures land in the helper type, until CleanUp restores the saved state.
    State.SetCurrentFigure(Excluded.Query<IKvnFigure>());
    DrawEach(FDrawablesExcluded, true);
}

// Brings in blocks that no drawn reference has asked for. Model space, paper space, layouts and
// blocks with a registered library type are passed over, which is why this has to run after the
// view's drawables.
void TGsView::ImportRemainingBlocks()
{
    TDxfSourceDocument& Doc = *FDrawContext->AcadDocument();
    const bool Akia = FDrawContext->LoadedDrawingInfo &&
                      FDrawContext->LoadedDrawingInfo->DecodedAsAppID == ap_Akia;
    const int Model = Doc.ModelSpace().Index(), Paper = Doc.PaperSpace().Index();
    for (int I = 0; I < Doc.BlockCount() && !FDrawContext->Aborted(); ++I) {
        TDxfSourceBlock& B = Doc.Block(I);
        if (I == Model || I == Paper || B.IsLayout() ||
            FDrawContext->LoadedBlocks().FindLibType(B.Name()))
            continue;
        // A block name is read with a point as the decimal separator, whatever the user's locale
        // says.
        TFormatSettings Dot;
        Dot.DecimalSeparator = u'.';
        // The large number is what StrToFloatDef returns for a name that is not a number. So "120"
        // is drawn as a page, while "PUMP" gives the large number back and is loaded as a library
        // type below.
        if (Akia && StrToFloatDef(B.Name(), 99999999999.0, Dot) != 99999999999.0) {
            DrawBlockAsPage(I);
            continue;
        }
        try {
            std::unique_ptr<TLoadedAttribs> Attribs;
            FDevice->LoadBlock(I, false, &Attribs,
                               safe::IKvnDrawing(FDrawContext->KvnDrawing()).Get_LibTypes());
        } catch (const Exception&) {
            FDrawContext->WarningMsg(QStringLiteral("Error loading block ") + B.Name(), {},
                                     wkUndefined);
        }
    }
}

// Makes a page out of a block and draws the block's contents on it. SaveState is matched by one
// RestoreState on the normal way out and one in the handler, so a new early return would need its
// own.
void TGsView::DrawBlockAsPage(int ABlockIndex)
{
    TDxfSourceBlock& Block = FDrawContext->AcadDocument()->Block(ABlockIndex);
    TKvnState& State = FDrawContext->KvnState();
    State.SaveState();
    try {
        // The page number is a tenth of the block's name: block "120" becomes page "12".
        const String Number = FloatToStr(StrToFloatDef(Block.Name(), 0) / 10);
        const safe::IKvnPages Pages(safe::IKvnDrawing(FDrawContext->KvnDrawing()).Get_Pages());
        KvnPtr<IKvnPage> Page;
        // Keeps the pages in ascending order by inserting before the first page with a greater
        // number. With pages 1, 2 and 10, a new page 3 goes in front of 10, because natural order
        // compares digits as numbers. An equal number is not greater, so the new page comes after
        // its equal. The loop ends as soon as Page is set.
        for (int I = 0; I < Pages.Get_Count() && !Page; ++I)
            if (::NaturalCompare(safe::IKvnPage(Pages.Get_Item(I)).Get_PageNumber(), Number) > 0)
                Page = Pages.Insert(I, 0, String());
        // No page has a greater number, or there are no pages yet, so the new one is appended and
        // given its sheet size here.
        if (!Page) {
            Page = Pages.Add(0, String());
            safe::IKvnPageSetup(safe::IKvnPage(Page).Get_PageSetup())
                .Set_SizeName(QStringLiteral("A3|ISOA"));
        }
        const safe::IKvnPage P(Page);
        State.SetCurrentFigure(Page.Query<IKvnFigure>());
        // The header comes from LoadedDrawingInfo, where LoadBlock leaves it after drawing a block
        // of type st_Head. Until such a block has been loaded there is nothing to assign.
        FDrawContext->ProgressStep();
        if (FDrawContext->LoadedDrawingInfo && FDrawContext->LoadedDrawingInfo->PageHeader)
            P.SetPageHeaderLibType(FDrawContext->LoadedDrawingInfo->PageHeader);
        // Puts the header where the first page has its own, so that it sits alike on these pages.
        // Either page may lack a header, and then nothing is moved.
        const KvnPtr<IKvnSymbol> FirstHeader = safe::IKvnPage(Pages.Get_Item(0)).Get_PageHeader();
        const KvnPtr<IKvnSymbol> Header = P.Get_PageHeader();
        if (FirstHeader && Header)
            safe::IKvnSymbol(Header).Set_Position(safe::IKvnSymbol(FirstHeader).Get_Position());
        P.Set_PageNumber(Number);
        // Drawn with the view's viewport, so the page gets the same scale and offset as the main
        // drawing. DrawBlock works on a copy when it has to add the block's base point.
        FDevice->DrawBlock(ABlockIndex, FViewport.get());
    } catch (...) {
        State.RestoreState();
        throw;
    }
    State.RestoreState();
}

// ---- device -----------------------------------------------------------------------------------

TGsKvnDevice::TGsKvnDevice(TGiContext* AContext)
    : FDrawContext(AContext), FDraw(std::make_unique<TOdGiKvnConveyorGeometry>(AContext, this))
{
    // The context reaches back to the device through these two pointers; the destructor clears
    // them again.
    FDrawContext->Device = this;
    FDrawContext->LibTypeResolver = this;
}

TGsKvnDevice::~TGsKvnDevice()
{
    // Cleared only while it still points here, because a device made later for the same context
    // may have put itself in this place.
    if (FDrawContext->LibTypeResolver == this)
        FDrawContext->LibTypeResolver = nullptr;
    // The view draws into FDraw and holds a pointer to this device, so it is detached and
    // destroyed while both still exist.
    if (FView)
        FView->SetDestGeometry(nullptr);
    FView.reset();
    if (FDrawContext->Device == this)
        FDrawContext->Device = nullptr;
}

void TGsKvnDevice::SetDrawContext(TGiContext* AContext)
{
    FDrawContext = AContext;
    FDrawContext->Device = this;
}

bool TGsKvnDevice::RegenAbort() const
{
    return FDrawContext->Aborted();
}

// The device owns the view. A second call destroys the first view, and pointers to it returned
// earlier are then invalid.
TGsView* TGsKvnDevice::CreateView()
{
    FView = std::make_unique<TGsView>(this);
    FView->SetDestGeometry(FDraw.get());
    return FView.get();
}

void TGsKvnDevice::Update()
{
    ImportLayers();
    if (FView)
        FView->Update();
    // Asked for after the view has drawn, so that the report covers the whole import.
    FDraw->ReportDroppedGeometry();
    try {
        const auto App = safe::IKvnDrawing(FDrawContext->KvnDrawing()).Get_Application();
        safe::IKvnApplication(App).Redraw();
    } catch (const std::exception&) {
        // The host's own error is replaced by one that names the step. By this point the layers
        // and entities have already been imported.
        throw Exception(QStringLiteral("Unexpected error: Error redrawing imported drawing"));
    }
}

// Renames layers the host drawing already has instead of adding new ones. Source layers are
// matched by position, not by name, and those without a counterpart are noted in
// UnsupportedLayers.
void TGsKvnDevice::ImportLayers()
{
    if (!FDrawContext->KvnDrawing())
        return;
    const safe::IKvnDrawing Drawing(FDrawContext->KvnDrawing());
    const safe::IKvnLayers Layers(Drawing.Get_Layers());
    const int HostCount = Layers.Get_Count();
    Drawing.Set_ActiveLayer(Layers.Item(1));
    const TAppId Decoded = FDrawContext->LoadedDrawingInfo
                               ? FDrawContext->LoadedDrawingInfo->DecodedAsAppID
                               : TAppId(ap_None);
    TDxfSourceDocument& Doc = *FDrawContext->AcadDocument();
    const String SourceActive = Doc.ActiveLayer();
    const std::vector<TDxfLayerInfo> Source = Doc.Layers();
    const auto ActiveIndex = [&Drawing] {
        return safe::IKvnLayer(Drawing.Get_ActiveLayer()).Get_Index();
    };
    for (int I = 0; I < int(Source.size()); ++I) {
        const TDxfLayerInfo& L = Source[std::size_t(I)];
        // For the applications from ap_Korvane to ap_Veks source layer 0 is host layer 0; for
        // others it is host layer 1, and so on. The range test depends on the order in which the
        // TAppId values are declared.
        const int N = Decoded >= ap_Korvane && Decoded <= ap_Veks ? I : I + 1;
        // Source layers from index 254 on are refused even if the host has room. With 10 host
        // layers and the shift by one, source layer 8 takes host layer 9, while source layer 9
        // would need layer 10 and is recorded as unsupported.
        if (I >= 254 || N >= HostCount) {
            FDrawContext->Mapping()->AdjustedMapping().UnsupportedLayers.Add(L.Name);
            continue;
        }
        const safe::IKvnLayer Host(Layers.Item(N));
        Host.Set_Name(L.Name);
        // The first source layer stays visible even when the source has it off or frozen.
        bool Visible = I == 0 || (!L.Off && !L.Frozen);
        if (!Visible && ActiveIndex() == N) {
            // The active layer may not be hidden: another visible one takes its place, or it
            // stays visible.
            bool Moved = false;
            // The search starts at 1, so host layer 0 is not picked as the substitute.
            for (int K = 1; K < HostCount && !Moved; ++K)
                if (K != N && safe::IKvnLayer(Layers.Item(K)).Get_Visible()) {
                    Drawing.Set_ActiveLayer(Layers.Item(K));
                    Moved = true;
                }
            Visible = !Moved;
        }
        Host.Set_Visible(Visible);
        // The source's active layer is taken over only if it ended up visible. The first source
        // layer is left out, as layer 1 was made active before the loop.
        if (L.Name == SourceActive && I > 0 && Visible)
            Drawing.Set_ActiveLayer(Layers.Item(N));
    }
    // For drawings not decoded as ap_Acad this overrides whatever the loop made active, so the
    // source's active layer has a lasting effect only for ap_Acad.
    if (Decoded != ap_Acad)
        Drawing.Set_ActiveLayer(Layers.Item(1));
}

// Applies the mapping's rules for deleted layers and blocks. The view calls it for top-level
// entities and keeps what is refused; DrawBlock calls it for the entities inside a block and drops
// what is refused.
bool TGsKvnDevice::IncludeDrawable(IDrawable& ADrawable)
{
    const auto* D = dynamic_cast<const TAcadEntityDrw*>(&ADrawable);
    // The rules look at a source entity, so a drawable without one is kept.
    if (!D)
        return true;
    const TDxfSourceEntity& E = D->Entity();
    if (FDrawContext->Mapping()->MapFileData()->GetDoDeleteLayer(E.Layer())) {
        if (LogLevel() >= 1)
            FDrawContext->InfoMsgFmt(QStringLiteral("DELETELAYER => Entity %s%s ignored"),
                                     {TVarRec(E.ClassName()), TVarRec(u' ' + E.Handle())});
        return false;
    }
    if (dynamic_cast<const TAcadBlockReferenceDrw*>(D) &&
        FDrawContext->Mapping()->MapFileData()->GetDoDeleteBlock(E.BlockName())) {
        if (LogLevel() >= 1)
            FDrawContext->InfoMsgFmt(QStringLiteral("DELETE BLOCK => BlockReference %s ignored"),
                                     {TVarRec(E.BlockName())});
        return false;
    }
    return true;
}

// Draws the contents of one block into the current figure, which the caller must have set. Without
// a viewport it makes one for model space. Block references inside the block can lead back here,
// hence the stack of names and the saved traits.
void TGsKvnDevice::DrawBlock(int ABlockIndex, TOdGiViewport* AViewport)
{
    TDxfSourceBlock& Block = FDrawContext->AcadDocument()->Block(ABlockIndex);
    FDrawContext->NestedBlocks().PushBlock(Block.Name());
    TKvnGiDrawableTraits Saved(FDrawContext);
    Saved.Assign(FDrawContext->DrawableTraits());
    // Holds a viewport made in this call, so that AViewport stays valid until the end. A viewport
    // passed in remains the caller's.
    std::unique_ptr<TOdGiViewport> Own;
    if (!AViewport) {
        Own = CreateModelViewport(*FDrawContext->Mapping());
        AViewport = Own.get();
    }
    const TPoint3DDouble Base = Block.BasePoint();
    if (Base.X != 0 || Base.Y != 0 || Base.Z != 0) {
        // The caller's viewport may serve for other blocks as well, so the base point is added to
        // a copy. A viewport made above is already private to this call.
        if (!Own) {
            Own = std::make_unique<TOdGiViewport>(*AViewport);
            AViewport = Own.get();
        }
        TViewTransformations T;
        // The base point is the spot by which a block is inserted. For a base point of (10, 5, 0)
        // the added offset is (-10, -5, 0), which makes that point the origin.
        T.Offset = {-Base.X, -Base.Y, -Base.Z};
        T.ClipRectMin = AViewport->ViewportTransformations().ClipRectMin;
        T.ClipRectMax = AViewport->ViewportTransformations().ClipRectMax;
        AViewport->AddTransformations(T);
    }
    // Called both after normal completion and from the handler, so the name pushed above is popped
    // once and the traits return to what the caller had.
    const auto Restore = [this, &Saved] {
        FDrawContext->DrawableTraits().Assign(Saved);
        FDrawContext->NestedBlocks().PopBlock();
    };
    try {
        TDrawPass Pass(*this, FDrawContext, AViewport);
        Pass.Geometry->SetCurrentBlock(ABlockIndex);
        auto En = Block.Enumerate();
        std::optional<TDxfSourceEntity> Item;
        while (!FDrawContext->Aborted() && En.Next(Item)) {
            // Without a view, the standard factory is used.
            std::unique_ptr<IDrawable> D =
                FView ? FView->DrawableFactory(*Item) : DrawableForEntity(*Item);
            if (!D) {
                FDrawContext->WarningMsg({}, GetEntityTypeName(*Item), wkEntityNotSupported);
            } else if (IncludeDrawable(*D)) {
                FDraw->CurrentDrawable = *Item;
                try {
                    Pass.Draw(*D, *FDrawContext);
                } catch (const std::exception& E) {
                    // Told by the entity that holds the block, with this part named.
                    throw Exception(FailureText(E) + QStringLiteral(" (Entity: ") +
                                    D->GetInfoString() + u')');
                }
            }
            FDrawContext->ProgressStep();
        }
        // Reached after the last entity and also after an abort, but not when an entity has
        // failed.
        Pass.Geometry->DrawBlockFinishUp();
    } catch (...) {
        Restore();
        throw;
    }
    Restore();
}

KvnPtr<IKvnLibType> TGsKvnDevice::LoadBlock(const String& ABlockName, bool ATemporary,
                                            std::unique_ptr<TLoadedAttribs>* AAttribs,
                                            const KvnPtr<IKvnLibTypes>& AParent)
{
    TDxfSourceBlock* Block = FDrawContext->AcadDocument()->FindBlock(ABlockName);
    // An unknown name raises an error here, so callers of this overload need no test for a missing
    // block.
    if (!Block)
        throw EImportDWGError(Format(QStringLiteral("Block %s not found"), {TVarRec(ABlockName)}));
    return LoadBlock(Block->Index(), ATemporary, AAttribs, AParent);
}

// Creates a library type and draws the block into it. The order is fixed: setup may assign the
// symbol type that decides about the viewport, texts are parked before drawing and placed after
// it, and the name is made unique last, because that compares finished graphics. Registering the
// result in LoadedBlocks is left to the caller.
KvnPtr<IKvnLibType> TGsKvnDevice::LoadBlock(int ABlockIndex, bool ATemporary,
                                            std::unique_ptr<TLoadedAttribs>* AAttribs,
                                            const KvnPtr<IKvnLibTypes>& AParent)
{
    TDxfSourceBlock& Block = FDrawContext->AcadDocument()->Block(ABlockIndex);
    const String Name = Block.Name();
    TKvnState& State = FDrawContext->KvnState();
    State.SaveState();
    // Every way out gives the import state back, so later entities land where they belong.
    struct TRestore {
        TKvnState& S;
        ~TRestore() { S.RestoreState(); }
    } Restore{State};
    // With a parent the type is added to that collection; without one the application creates a
    // free-standing type.
    const KvnPtr<IKvnLibType> LibType =
        AParent
            ? safe::IKvnLibTypes(AParent).Add(Name)
            : safe::IKvnApplication(safe::IKvnDrawing(FDrawContext->KvnDrawing()).Get_Application())
                  .CreateNewLibType();
    // Any text still at the parking position after DrawBlock was not placed by an attribute, and
    // PlaceParkedSymbolTexts recognises it by that.
    ParkSymbolTexts(LibType);
    TOdPoint2D RefOffset;
    safe::IKvnFigure(LibType.Query<IKvnFigure>())
        .Set_Title(QStringLiteral("Block ") + Block.Handle());
    SetupNewLibType(LibType, Name, *FDrawContext, RefOffset);
    State.SetCurrentFigure(LibType.Query<IKvnFigure>());
    FDrawContext->LoadedAttribsOnCurrentBlock().Clear();
    // The block keeps only the attributes put aside while it is drawn: another block's would
    // land on its symbols.
    FDrawContext->NestedBlocks().ClearPostponedAttRefs();
    // Read after SetupNewLibType, which may have set it from the mapping. The value is kept for
    // the tests below, even though MarkWithoutMeaning changes the type itself.
    const int SymbolType = safe::IKvnLibType(LibType).Get_SymbolType1();
    std::unique_ptr<TOdGiViewport> HeaderViewport;
    if (SymbolType == st_Ignore)
        MarkWithoutMeaning(LibType);
    // A page header is drawn with a scale of its own. For other types HeaderViewport stays null
    // and DrawBlock makes a plain model viewport.
    if (SymbolType == st_Head) {
        HeaderViewport = CreateModelViewport(*FDrawContext->Mapping());
        TViewTransformations T;
        T.Scale = FDrawContext->Mapping()->AdjustedMapping().PageHeaderScale;
        T.ClipRectMin = HeaderViewport->ViewportTransformations().ClipRectMin;
        T.ClipRectMax = HeaderViewport->ViewportTransformations().ClipRectMax;
        HeaderViewport->AddTransformations(T);
    }
    DrawBlock(ABlockIndex, HeaderViewport.get());
    // The attributes must be cloned before the collection is cleared below. A caller that passes
    // null does without them.
    if (AAttribs) {
        *AAttribs = FDrawContext->LoadedAttribsOnCurrentBlock().Clone();
        (*AAttribs)->SetPostponedAttRefs(FDrawContext->NestedBlocks().GetPostponedAttRefsCopy());
    }
    FDrawContext->LoadedAttribsOnCurrentBlock().Clear();
    // A trial load must not touch the page, so temporary types are left out. A page that already
    // has a header gets the old graphics merged into the new type before that type replaces it.
    if (!ATemporary && SymbolType == st_Head && State.CurrentPage()) {
        if (const KvnPtr<IKvnSymbol> Header = safe::IKvnPage(State.CurrentPage()).Get_PageHeader())
            MergePageHeader(Header, LibType, Name);
        // A page header block becomes the page's header; a failure keeps the page as it was.
        try {
            safe::IKvnPage(State.CurrentPage()).SetPageHeaderLibType(LibType);
            // Remembered for DrawBlockAsPage, which gives the pages it makes the same header.
            if (FDrawContext->LoadedDrawingInfo)
                FDrawContext->LoadedDrawingInfo->PageHeader = LibType;
        } catch (const Exception&) {
        }
    }
    PlaceParkedSymbolTexts(LibType, FDrawContext->Mapping()->MapFileData()->SetNormalSnap);
    TKvnRect R{};
    safe::IKvnLibType(LibType).GetRect(32, R);
    MakeLibTypeNameUnique(LibType, *FDrawContext);
    return LibType;
}

// Combines the page's present header with the new type. The type's name records both: an old
// "HEAD" and a block "LOGO" give "HEAD+LOGO".
void MergePageHeader(const KvnPtr<IKvnSymbol>& AHeader, const KvnPtr<IKvnLibType>& ALibType,
                     const String& ABlockName)
{
    const safe::IKvnSymbol H(AHeader);
    const KvnPtr<IKvnLibType> Old = H.Get_LibType();
    const safe::IKvnLibType OldType(Old);
    safe::IKvnLibType(ALibType).Set_Name(OldType.Get_Name() + u'+' + ABlockName);
    const TKvnPoint3D P = H.Get_Position();
    // The old header's graphics come in at their own coordinates; its library type is moved back
    // afterwards, as other pages may still show it.
    OffsetLibTypeContents(Old, -P.X, -P.Y);
    struct TMoveBack {
        // Refers to the local variable Old, which is declared earlier and so outlives this object.
        const KvnPtr<IKvnLibType>& L;
        TKvnPoint3D By;
        ~TMoveBack()
        {
            try {
                OffsetLibTypeContents(L, By.X, By.Y);
            } catch (...) {
            }
        }
    } MoveBack{Old, P};
    H.Explode(ALibType.Query<IDispatchK>());
    OldType.Set_SymbolType1(st_Head);
}

KvnPtr<IKvnLibType> TGsKvnDevice::GetLibTypeFromBlock(TGiContext& AContext,
                                                      const String& ABlockName)
{
    // Loading a block can run a drawing pass of its own in the middle of the caller's. The
    // caller's viewport geometry is put back on every way out, exceptions included.
    TOdGiViewportGeometry* const SavedGeometry = AContext.CurrentViewportGeometry;
    struct TRestore {
        TGiContext& C;
        TOdGiViewportGeometry* G;
        ~TRestore() { C.CurrentViewportGeometry = G; }
    } Restore{AContext, SavedGeometry};
    const KvnPtr<IKvnLibType> Result = FindOrLoadLibType(AContext, ABlockName);
    // Anything but a branch is returned as it is, a null result included.
    if (!Result || safe::IKvnLibType(Result).Get_SymbolType1() != st_Branch)
        return Result;
    // Every branch symbol is drawn with the system's branch figure, in mounting mode.
    const safe::IKvnDrawing Drawing(AContext.KvnDrawing());
    safe::IKvnDrawingPreferences(Drawing.Get_Preferences()).Set_MountingMode(true);
    String Folder = KvnDefs().SystemDirectory();
    if (!Folder.endsWith(u'/'))
        Folder += u'/';
    const KvnPtr<IKvnLibType> Branch =
        safe::IKvnLibTypes(Drawing.Get_LibTypes()).Load(Folder + QStringLiteral("BRANCHFIG.SYM"));
    if (!Branch)
        throw EImportDWGError(QStringLiteral("BRANCHFIG.SYM not found"));
    // The block's own library type stays registered in LoadedBlocks; only the caller receives the
    // branch figure in its place.
    return Branch;
}

// Tries the cheapest source first: a type registered for this name, then a symbol file with the
// block's name or with equal graphics, depending on SymbolConvKind, and finally the block drawn
// afresh. Each successful way leaves an entry in LoadedBlocks, so the next reference to the block
// ends at the first test.
KvnPtr<IKvnLibType> TGsKvnDevice::FindOrLoadLibType(TGiContext& AContext, const String& ABlockName)
{
    TLoadedBlocks& Blocks = AContext.LoadedBlocks();
    if (KvnPtr<IKvnLibType> Found = Blocks.FindLibType(ABlockName))
        return Found;
    const TAcadMapFileDataImport& Map = *AContext.Mapping()->MapFileData();
    if (!Map.SymbolConvPath.isEmpty() && Map.SymbolConvKind == skFromBlockName) {
        // The offset is not needed here, because GetLibTypeFromACADLibrary has stored it with the
        // registered block.
        TOdPoint2D Offset;
        if (KvnPtr<IKvnLibType> L = GetLibTypeFromACADLibrary(AContext, ABlockName, Offset))
            return L;
    }
    if (!Map.SymbolConvPath.isEmpty() && Map.SymbolConvKind == skFromLibtypeGraphics) {
        // The block drawn once into a free-standing library type, only to be compared.
        std::unique_ptr<TLoadedAttribs> Temporary;
        // Loaded as temporary, so a page header block is not put on the page by a mere comparison.
        const KvnPtr<IKvnLibType> T = LoadBlock(ABlockName, true, &Temporary, {});
        TKvnPoint3DEx Shift{};
        if (Map.OptimizeLibTypes)
            MoveLibTypeToOrigin(T, Shift);
        // Moving to the origin and sorting the connections happen before the comparison, because
        // they decide what is compared. Shift remembers the move for the symbol offset below.
        SortLibTypeConnections(T, AContext.KvnDrawing(), Temporary.get());
        TOdPoint2D Offset;
        if (KvnPtr<IKvnLibType> L = GetLibTypeBySameGraphics(AContext, T, Offset)) {
            auto Info = std::make_unique<TLoadedBlockInfo>();
            Info->LibTypeLoadedFromAcadLibrary = true;
            // Added in 64 bits and then checked: 2000000000 and 500000000 make 2500000000, which
            // is beyond the 32-bit limit of 2147483647 and would overflow as a 32-bit sum.
            Info->SymbolOffset = {CheckedInt32(Shift.X + int64_t(NearestInt32(Offset.X))),
                                  CheckedInt32(Shift.Y + int64_t(NearestInt32(Offset.Y))), 0};
            // The attributes were collected while the block was drawn for comparison; they are
            // registered with the symbol file's type that now stands for the block.
            Blocks.Add(L, ABlockName, std::move(Info), std::move(Temporary));
            return L;
        }
    }
    // No symbol file matched, so the block is drawn again, this time not as temporary. The type
    // used for the comparison is not reused.
    std::unique_ptr<TLoadedAttribs> Attribs;
    KvnPtr<IKvnLibType> Result = LoadBlock(ABlockName, false, &Attribs, {});
    Blocks.Add(Result, ABlockName, std::make_unique<TLoadedBlockInfo>(), std::move(Attribs));
    return Result;
}

// Looks for a symbol file named like the block. A null result, with or without a warning, is not
// fatal: FindOrLoadLibType then draws the block itself.
KvnPtr<IKvnLibType> TGsKvnDevice::GetLibTypeFromACADLibrary(TGiContext& AContext,
                                                            const String& ABlockName,
                                                            TOdPoint2D& ASymbolOffset)
{
    ASymbolOffset = {};
    const String Folder = AContext.Mapping()->MapFileData()->SymbolConvPath;
    if (Folder.isEmpty() || ABlockName.contains(u'*') || ABlockName.contains(u'?'))
        return {};
    // A symbol file is loaded and prepared once per import; later references reuse it.
    TLoadedBlocks& Blocks = AContext.LoadedBlocks();
    if (const TLoadedBlockInfo* Known = Blocks.GetInfoFromBlockName(ABlockName);
        Known && Known->LibTypeLoadedFromAcadLibrary) {
        ASymbolOffset = {double(Known->SymbolOffset.X), double(Known->SymbolOffset.Y)};
        return Blocks.FindLibType(ABlockName);
    }
    const String Path = SymbolFolderFile(Folder, ABlockName, QStringLiteral(".SYM"));
    if (Path.isEmpty())
        return {};
    try {
        const KvnPtr<IKvnLibType> L =
            safe::IKvnLibTypes(safe::IKvnDrawing(AContext.KvnDrawing()).Get_LibTypes()).Load(Path);
        if (!L) {
            AContext.WarningMsgFmt(QStringLiteral("Error loading symbol file %s (%s)"),
                                   {TVarRec(Path), TVarRec(QStringLiteral("the program gave no "
                                                                          "library type"))},
                                   wkUndefined);
            return {};
        }
        // Has to come while the type still bears the name it was loaded with, since the matching
        // ".INI" file is found by that name. It also fills in the symbol offset that is stored
        // below.
        SetupNewLibType(L, ABlockName, AContext, ASymbolOffset);
        MakeLibTypeNameUnique(L, AContext);
        safe::IKvnLibType(L).Set_Name(Path);
        if (LogLevel() == 9)
            AContext.InfoMsgFmt(QStringLiteral("Loading %s from AcadLibrary"), {TVarRec(Path)});
        auto Info = std::make_unique<TLoadedBlockInfo>();
        Info->LibTypeLoadedFromAcadLibrary = true;
        Info->SymbolOffset = {NearestInt32(ASymbolOffset.X), NearestInt32(ASymbolOffset.Y), 0};
        Blocks.Add(L, ABlockName, std::move(Info), std::make_unique<TLoadedAttribs>());
        return L;
    } catch (const Exception& E) {
        AContext.WarningMsgFmt(QStringLiteral("Cannot load symbol file %s (%s)"),
                               {TVarRec(Path), TVarRec(E.Message())}, wkUndefined);
        return {};
    }
}

// Looks for a symbol file whose graphics equal those of the given type, which serves for
// comparison only. The type returned is one loaded into the drawing.
KvnPtr<IKvnLibType> TGsKvnDevice::GetLibTypeBySameGraphics(TGiContext& AContext,
                                                           const KvnPtr<IKvnLibType>& ALibType,
                                                           TOdPoint2D& ASymbolOffset)
{
    ASymbolOffset = {};
    const String Folder = AContext.Mapping()->MapFileData()->SymbolConvPath;
    if (Folder.isEmpty())
        return {};
    // Created when first needed and kept in the context, so later blocks use the same object. The
    // cast below holds only as long as nothing but a TLibtypeSubstition is stored there.
    if (!AContext.LibtypeSubstition)
        AContext.LibtypeSubstition =
            std::make_unique<TLibtypeSubstition>(AContext.KvnDrawing(), Folder);
    auto& Substitution = static_cast<TLibtypeSubstition&>(*AContext.LibtypeSubstition);
    const KvnPtr<IKvnLibType> Same =
        Substitution.FindLibtypeWithSameGraphics(AContext.KvnDrawing(), ALibType);
    if (!Same)
        return {};
    Substitution.SetAsContainedInProject(Same);
    // The program names a loaded symbol file by its file name; the file is in the folder.
    const String Name = safe::IKvnLibType(Same).Get_Name();
    // A relative name such as "PUMP.SYM" is looked up in the folder; an absolute one is used
    // unchanged.
    const String File = QFileInfo(Name).isRelative() ? QDir(Folder).filePath(Name) : Name;
    const KvnPtr<IKvnLibType> L =
        safe::IKvnLibTypes(safe::IKvnDrawing(AContext.KvnDrawing()).Get_LibTypes()).Load(File);
    if (!L)
        return {};
    // Set up under the symbol's own name, so the mapping's symbol type is looked up by that name
    // and not by the block's.
    SetupNewLibType(L, safe::IKvnLibType(L).Get_Name(), AContext, ASymbolOffset);
    MakeLibTypeNameUnique(L, AContext);
    return L;
}

// Finds the file in the folder itself, not in subfolders, that bears the block's name with the
// given extension. An empty result means that there is none or that the name cannot be used.
String SymbolFolderFile(const String& AFolder, const String& ABlockName, const String& AExt)
{
    const String Base = ABlockName.trimmed();
    // The name comes from the drawing, so separators, drive colons, ".." and wildcards are
    // refused: the result must be one plain file of this folder.
    if (Base.isEmpty() || Base.contains(u'/') || Base.contains(u'\\') || Base.contains(u':') ||
        Base.contains(QLatin1String("..")) || Base.contains(u'*') || Base.contains(u'?'))
        return {};
    static const QRegularExpression Device(QStringLiteral("^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9])$"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Windows reserves these names whatever extension follows, so only the part before the first
    // dot is tested: "NUL.A.B" is refused because of "NUL".
    const qsizetype Dot = Base.indexOf(u'.');
    if (Device.match(Dot < 0 ? Base : Base.left(Dot)).hasMatch())
        return {};
    // Only the last extension is exchanged: "VALVE.2.DWG" becomes "VALVE.2.SYM", and "PUMP"
    // becomes "PUMP.SYM".
    const qsizetype Ext = Base.lastIndexOf(u'.');
    const String Wanted = (Ext < 0 ? Base : Base.left(Ext)) + AExt;
    const QDir Dir(AFolder);
    // The canonical path is empty when the folder does not exist.
    const String Root = QFileInfo(AFolder).canonicalFilePath();
    if (Root.isEmpty())
        return {};
    // The folder is listed instead of testing one path, so that upper and lower case do not matter
    // on file systems that distinguish them.
    for (const QFileInfo& F : Dir.entryInfoList(QDir::Files)) {
        if (F.fileName().compare(Wanted, Qt::CaseInsensitive) != 0)
            continue;
        // Symbolic links are resolved before the test, so a link that leads out of the folder is
        // passed over. The added slash keeps "/sym" from matching a file in "/symbols".
        const String Real = F.canonicalFilePath();
        if (Real.startsWith(Root + u'/'))
            return F.absoluteFilePath();
    }
    return {};
}

namespace {

// Where the texts of a new library type wait until an attribute places them.
constexpr TKvnPoint3D ParkedAt{-1073741823, -1073741823, -1073741823};

std::vector<safe::IKvnText> SymbolTextsOf(const KvnPtr<IKvnLibType>& ALibType)
{
    std::vector<safe::IKvnText> Out;
    const safe::IKvnSymbolTexts T(safe::IKvnFigure(ALibType.Query<IKvnFigure>()).Get_SymbolTexts());
    for (int I = 0; I < T.Get_Count(); ++I)
        Out.emplace_back(T.Get_Item(I));
    return Out;
}

// The coordinates are integers, so an exact comparison is enough. A text that really stood at this
// position would count as parked.
bool IsParked(const TKvnPoint3D& P)
{
    return P.X == ParkedAt.X && P.Y == ParkedAt.Y && P.Z == ParkedAt.Z;
}

} // namespace

void ParkSymbolTexts(const KvnPtr<IKvnLibType>& ALibType)
{
    for (const safe::IKvnText& T : SymbolTextsOf(ALibType))
        T.Set_Position(ParkedAt);
}

void PlaceParkedSymbolTexts(const KvnPtr<IKvnLibType>& ALibType, int ASnap)
{
    TKvnRect R{};
    safe::IKvnLibType(ALibType).GetRect(0, R);
    // The smaller values give the lower left corner whichever way round the host reports the
    // rectangle.
    const int32_t Left = std::min(R.Left, R.Right), Bottom = std::min(R.Top, R.Bottom);
    // An empty library type answers its rectangle's unset extremes.
    auto Coordinate = [ASnap](int32_t V) {
        // Both extremes become 0, so the texts of an empty type end up at the origin.
        if (V < -2147483646 || V == 2147483647)
            V = 0;
        // Rounds towards zero to a multiple of the snap: with a snap of 16, 37 becomes 32 and -37
        // becomes -32. A snap of 0 means no rounding and must not reach the division.
        return ASnap != 0 ? V / ASnap * ASnap : V;
    };
    const TKvnPoint3D At{Coordinate(Left), Coordinate(Bottom), 0};
    for (const safe::IKvnText& T : SymbolTextsOf(ALibType))
        if (IsParked(T.Get_Position()))
            T.Set_Position(At);
}

void MarkWithoutMeaning(const KvnPtr<IKvnLibType>& ALibType)
{
    const safe::IKvnLibType L(ALibType);
    L.Set_IsElectrical(false);
    L.Set_IsMechanical(false);
    L.Set_SymbolType1(st_NoneElectric);
}

// Gives a type its name, time, symbol type and origin. It serves types made from blocks as well as
// those loaded from symbol files. ARefOffset is zero unless the contents were moved.
void SetupNewLibType(const KvnPtr<IKvnLibType>& ALibType, const String& ABlockName,
                     TGiContext& AContext, TOdPoint2D& ARefOffset)
{
    const safe::IKvnLibType L(ALibType);
    // Must be read before the renaming below, because the ".INI" file is searched by the type's
    // former name.
    const String Before = L.Get_Name();
    L.Set_Name(ABlockName);
    L.Set_FileTime(DateTimeToFileDate(Now()));
    int SymbolType = 0;
    // Without an entry in the mapping the type keeps the symbol type it came with. The next test
    // reads it back from the type, so a signal symbol loaded from a file is styled too.
    if (AContext.Mapping()->GetSymbolType(ABlockName, SymbolType))
        L.Set_SymbolType1(SymbolType);
    if (L.Get_SymbolType1() == st_Signal)
        StyleSignalTexts(ALibType);
    ARefOffset = {};
    // The reference point a symbol file's ".INI" names becomes the library type's origin.
    const String Folder = AContext.Mapping()->MapFileData()->SymbolConvPath;
    if (Folder.isEmpty())
        return;
    const String Ini =
        SymbolFolderFile(Folder, QFileInfo(Before).completeBaseName(), QStringLiteral(".INI"));
    if (Ini.isEmpty())
        return;
    TMemIniFile File(Ini);
    const int X = File.ReadInteger(QStringLiteral("Libtype"), QStringLiteral("RefpointOffsetX"), 0);
    const int Y = File.ReadInteger(QStringLiteral("Libtype"), QStringLiteral("RefpointOffsetY"), 0);
    if (X == 0 && Y == 0)
        return;
    // With a reference point of (20, 0) the contents move by (-20, 0), which brings that point to
    // the origin. The caller gets (20, 0) back, so it can make up for the move when placing the
    // symbol.
    OffsetLibTypeContents(ALibType, -X, -Y);
    ARefOffset = {double(X), double(Y)};
}

void StyleSignalTexts(const KvnPtr<IKvnLibType>& ALibType)
{
    const KvnPtr<IKvnNameText> Name =
        safe::IKvnSymbolTexts(safe::IKvnFigure(ALibType.Query<IKvnFigure>()).Get_SymbolTexts())
            .Get_NameText();
    // The styled texts take the X of the name text, or 0 when the type has none; their Z is left
    // as it was.
    const int32_t X = Name ? safe::IKvnText(Name.Query<IKvnText>()).Get_Position().X : 0;
    for (const safe::IKvnText& T : SymbolTextsOf(ALibType)) {
        if (T.Get_TextType() != 11)
            continue;
        const safe::IKvnTextFont Font(T.Get_Font());
        Font.Set_Height(18);
        Font.Set_Width(12);
        T.Set_Color(4);
        T.Set_Alignment(6);
        T.Set_Position({X, -500, T.Get_Position().Z});
    }
}

// The host does the comparing. The request is a system variable whose name carries both handles
// and a number that depends on AIgnoreTexts, and the answer is read as a truth value.
bool CompareLibTypeGraphics(const KvnPtr<IKvnDrawing>& ADrawing, const KvnPtr<IKvnLibType>& A,
                            const KvnPtr<IKvnLibType>& B, bool AIgnoreTexts)
{
    const String Query = QStringLiteral("FUNCTION=CompareLibTypeGraphics %1 %2 %3")
                             .arg(safe::IKvnLibType(A).Get_Handle())
                             .arg(safe::IKvnLibType(B).Get_Handle())
                             .arg(AIgnoreTexts ? 17 : 16);
    return safe::IKvnDrawing(ADrawing).Get_SystemVariable(Query).toBool();
}

// Two library types may share a name as long as their graphics are equal. Only a namesake that
// looks different forces a new name, so the type's contents must be complete before this is
// called.
void MakeLibTypeNameUnique(const KvnPtr<IKvnLibType>& ALibType, TGiContext& AContext)
{
    const safe::IKvnLibType Own(ALibType);
    const int OwnHandle = Own.Get_Handle();
    // The other library types' names are read once; only namesakes are compared.
    const safe::IKvnLibTypes All(safe::IKvnDrawing(AContext.KvnDrawing()).Get_LibTypes());
    std::vector<std::pair<String, KvnPtr<IKvnLibType>>> Others;
    const int Count = All.Get_Count();
    Others.reserve(std::size_t(Count));
    for (int I = 0; I < Count; ++I) {
        const KvnPtr<IKvnLibType> Other = All.Get_Item(I);
        const safe::IKvnLibType O(Other);
        // The type itself is in the collection too and would be its own namesake, so it is left
        // out by its handle.
        if (O.Get_Handle() != OwnHandle)
            Others.emplace_back(O.Get_Name(), Other);
    }
    String Name = Own.Get_Name();
    for (int Try = 0; Try < 1001; ++Try) {
        const bool Clash = std::any_of(Others.begin(), Others.end(), [&](const auto& O) {
            // The names are compared first, so the host is asked only about namesakes.
            return O.first.compare(Name, Qt::CaseInsensitive) == 0 &&
                   !CompareLibTypeGraphics(AContext.KvnDrawing(), ALibType, O.second, false);
        });
        if (!Clash)
            return;
        // An apostrophe goes in front of the extension: "PUMP.SYM" becomes "PUMP'.SYM" and then
        // "PUMP''.SYM", while "PUMP" without a dot becomes "PUMP'". After 1001 rounds the last
        // name stays, whether it is unique or not.
        const qsizetype Dot = Name.lastIndexOf(u'.');
        Name = Dot < 0 ? Name + u'\'' : Name.left(Dot) + u'\'' + Name.mid(Dot);
        Own.Set_Name(Name);
    }
}

// Prepares the device for Update: it makes a new view, replacing an earlier one, and fills its
// lists. Nothing is drawn yet.
void SetupActiveLayoutViews(TGsKvnDevice& ADevice, TGiContext& AContext,
                            const TOdRectDouble& AUserRect)
{
    TGsView* View = ADevice.CreateView();
    TAcadMappingImport& M = *AContext.Mapping();
    const TInTheProcessAdjustedMapping& A = M.AdjustedMapping();
    TViewTransformations T;
    // Both scales apply together: an import scale of 2 and an adjusted scale of 10 give 20. A Z
    // scale of 0 flattens the drawing.
    T.Scale = M.ImportScale() * A.Scale;
    T.ZScale = M.SetZToZero() ? 0 : 1;
    T.Offset = TOdPoint3D::From(A.Offset);
    T.ClipRectMin = TOdPoint3D::From(A.ClipRectMin);
    T.ClipRectMax = TOdPoint3D::From(A.ClipRectMax);
    // Has to be set before Entities is called in the next statement, since that call clips by this
    // rectangle and keeps the list.
    View->UserViewRect = AUserRect;
    // The progress range counts only entities left after clipping; SetViewportDB then builds the
    // drawables from the same list.
    AContext.CalcProgressMax(int(View->Entities().size()));
    View->SetViewportDB(nullptr, T);
}

} // namespace dxfimport

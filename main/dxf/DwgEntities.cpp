/*
 * Walks the entities of one block and copies them into typed records. Reset puts the position
 * before the first entity, Read moves it on, and the As and Create methods turn the entity there
 * into a record. The list owns the As records in cache slots, while Create records belong to the
 * caller. Polyline vertices are entities of their own, so reading them moves the list on to the
 * end of the sequence. By-layer and by-block colours and line types are resolved here, and
 * by-block needs the block info that Read stores when it meets a block's start.
 */
#include "dxf/DwgDrawing.h"

#include <cstring>

namespace {

// Indexes FCaches. A slot must belong to one record type alone, because Cached casts the stored
// pointer to that type without a check.
enum TCacheSlot {
    csEntity,
    csLine,
    csArc,
    csCircle,
    csEllipse,
    csSolid,
    csTrace,
    csText,
    csMText,
    csAttrib,
    csAttDef,
    csInsert,
    csPLine,
    csVertex,
    csLWPLine,
    csSPLine,
    csHatch,
    csViewport
};

// The bytes are copied in the machine's own order, so on a little-endian machine 1.0 is added as
// 00 00 00 00 00 00 F0 3F.
void AppendDoubles(TByteArray& Out, std::initializer_list<double> Values)
{
    for (double V : Values) {
        uint8 B[8];
        std::memcpy(B, &V, 8);
        Out.insert(Out.end(), B, B + 8);
    }
}

void AppendInt16(TByteArray& Out, int16 V)
{
    Out.push_back(uint8(V & 0xFF));
    Out.push_back(uint8((V >> 8) & 0xFF));
}

} // namespace

TDWGEntityList::TDWGEntityList(TBlockHeaderList* ABlockHeaderList)
    : FBlockHeaderList(ABlockHeaderList)
{}

TDWGEntityList::~TDWGEntityList() = default;

// Pointers handed out earlier by the As methods or ReadSubEntities dangle after this. An emptied
// slot makes the next As call build its record anew from the entity that is then current.
void TDWGEntityList::FreeAndNilAllObj()
{
    FSubEntities.reset();
    for (auto& C : FCaches)
        C.reset();
}

const TDbBlock* TDWGEntityList::Block() const
{
    return FBlockHeaderList->CurrentBlock();
}

int TDWGEntityList::GetDrawingCodePage() const
{
    return FBlockHeaderList->Drawing()->CodePageNumber();
}

void TDWGEntityList::Reset()
{
    const TDbBlock* B = Block();
    FEntityListHandle = B ? int(HandleFromStr(B->ObjHandle)) : 0;
    FCurrent = -1;
    Refresh();
}

void TDWGEntityList::Read()
{
    OdError = 0;
    const TDbBlock* B = Block();
    // Past the last entity the position parks at the entity count, where CurrentEntity gives null,
    // and further reads keep it there. With three entities the indexes run 0, 1, 2, 3, and the
    // read that gives 3 sets od_EndOfList.
    const auto Step = [&] {
        if (!B || FCurrent + 1 >= int(B->Entities.size())) {
            FCurrent = B ? int(B->Entities.size()) : 0;
            OdError = od_EndOfList;
        } else {
            ++FCurrent;
        }
    };
    Step();
    // A block's start is none of its entities (Count leaves it out): it gives the block info
    // and the read goes on to the first entity, so Count reads reach the last one.
    if (const TDbEntity* E = CurrentEntity(); E && E->Header.enttype == AD_ENT_BLOCK) {
        auto Info = std::make_unique<TBlockInfo>();
        Info->entcolor = E->Header.entcolor;
        Info->entltypeobjhandle = E->LineType;
        if (const auto* D = std::get_if<TBlockBeginData>(&E->Data))
            Info->base = D->base;
        // The info must be complete before the second Step, which moves the position off the start
        // entity. GetRealEntColor and LookUpLineTypeObjEx resolve by-block values from it.
        FBlockHeaderList->SetBlockInfo(std::move(Info));
        Step();
    }
    const int Code = OdError;
    OdError = 0;
    CheckOdError(Code);
    Refresh();
}

int TDWGEntityList::Count()
{
    // A block's start entity is read first but is not one of its entities.
    const TDbBlock* B = Block();
    if (!B)
        return 0;
    const bool Start = !B->Entities.empty() && B->Entities.front().Header.enttype == AD_ENT_BLOCK;
    return int(B->Entities.size()) - (Start ? 1 : 0);
}

void TDWGEntityList::Delete(const THandleStr& AEntityObjHandle)
{
    TDbBlock* B = FBlockHeaderList->CurrentBlockForWrite();
    if (!B)
        return;
    for (std::size_t I = 0; I < B->Entities.size(); ++I)
        if (B->Entities[I].Header.enthandle == AEntityObjHandle) {
            // AEntityObjHandle may refer to the handle inside the erased entity, as in
            // DeleteAllViewports, so it must not be read after this.
            B->Entities.erase(B->Entities.begin() + long(I));
            // Entities behind the erased one slide down by one. Deleting index 3 while it is
            // current leaves the position at 2, and the next Read reaches the former index 4;
            // deleting index 1 instead keeps the position on the same entity.
            if (int(I) <= FCurrent)
                --FCurrent;
            Refresh();
            return;
        }
}

// The pointer goes into the block's own entity storage, so adding or deleting entities can
// invalidate it. Null means no block, nothing read yet, or a position past the end.
const TDbEntity* TDWGEntityList::CurrentEntity() const
{
    const TDbBlock* B = Block();
    if (!B || FCurrent < 0 || FCurrent >= int(B->Entities.size()))
        return nullptr;
    return &B->Entities[std::size_t(FCurrent)];
}

int TDWGEntityList::CurrentType() const
{
    const TDbEntity* E = CurrentEntity();
    return E ? E->Header.enttype : 0;
}

// TRec derives from TData, so the assignment fills just that part of the record. With no current
// entity, or one for which EntityData gives null, the record keeps its default values and is still
// returned, so callers do not get null.
template <class TRec, class TData> std::unique_ptr<TRec> TDWGEntityList::CreateFrom()
{
    auto R = std::make_unique<TRec>(this);
    if (const TDbEntity* E = CurrentEntity())
        if (const auto* D = EntityData<TData>(*E))
            static_cast<TData&>(*R) = *D;
    return R;
}

// Make runs when the slot is empty; a filled slot is returned as it is, so slots must be emptied
// whenever the position changes. The slot keeps ownership and the caller borrows the pointer. If
// Make throws, the slot stays empty and the next call tries again.
template <class TRec>
TRec* TDWGEntityList::Cached(std::unique_ptr<TDWGDataObj>& Slot,
                             std::unique_ptr<TRec> (TDWGEntityList::*Make)())
{
    if (!Slot)
        Slot = (this->*Make)();
    return static_cast<TRec*>(Slot.get());
}

// Takes the common header instead of kind-specific data, so it fits an entity of whatever type.
// FBlockHeader must be set here because the layer and line type look-ups dereference it.
std::unique_ptr<TDWGEntityObj> TDWGEntityList::CreateEntityObj()
{
    auto R = std::make_unique<TDWGEntityObj>(this);
    R->FBlockHeader = FBlockHeaderList;
    R->DrawingHandle = FBlockHeaderList->Drawing()->Handle();
    if (const TDbEntity* E = CurrentEntity())
        static_cast<TEntityHeaderData&>(*R) = E->Header;
    return R;
}

std::unique_ptr<TDWGLineObj> TDWGEntityList::CreateLineObj()
{
    return CreateFrom<TDWGLineObj, TLineData>();
}
std::unique_ptr<TDWGArcObj> TDWGEntityList::CreateArcObj()
{
    return CreateFrom<TDWGArcObj, TArcData>();
}
std::unique_ptr<TDWGCircleObj> TDWGEntityList::CreateCircleObj()
{
    return CreateFrom<TDWGCircleObj, TCircleData>();
}
std::unique_ptr<TDWGEllipseObj> TDWGEntityList::CreateEllipseObj()
{
    return CreateFrom<TDWGEllipseObj, TEllipseData>();
}
std::unique_ptr<TDWGSolidObj> TDWGEntityList::CreateSolidObj()
{
    return CreateFrom<TDWGSolidObj, TSolidData>();
}
// Traces share the four-corner data type of solids, which is also what AddTraceOrSolid stores for
// both.
std::unique_ptr<TDWGTraceObj> TDWGEntityList::CreateTraceObj()
{
    return CreateFrom<TDWGTraceObj, TSolidData>();
}
std::unique_ptr<TDWGTextObj> TDWGEntityList::CreateTextObj()
{
    return CreateFrom<TDWGTextObj, TTextRecData>();
}
std::unique_ptr<TDWGMTextObj> TDWGEntityList::CreateMTextObj()
{
    return CreateFrom<TDWGMTextObj, TMTextData>();
}
std::unique_ptr<TDWGAttribObj> TDWGEntityList::CreateAttribObj()
{
    return CreateFrom<TDWGAttribObj, TAttribData>();
}
std::unique_ptr<TDWGAttDefObj> TDWGEntityList::CreateAttDefObj()
{
    return CreateFrom<TDWGAttDefObj, TAttDefData>();
}
std::unique_ptr<TDWGInsertObj> TDWGEntityList::CreateInsertObj()
{
    return CreateFrom<TDWGInsertObj, TInsertData>();
}
std::unique_ptr<TDWGPLineObj> TDWGEntityList::CreatePLineObj()
{
    return CreateFrom<TDWGPLineObj, TPLineData>();
}
std::unique_ptr<TDWGVertexObj> TDWGEntityList::CreateVertexObj()
{
    return CreateFrom<TDWGVertexObj, TVertexData>();
}
std::unique_ptr<TDWGViewportEntObj> TDWGEntityList::CreateViewportEntObj()
{
    return CreateFrom<TDWGViewportEntObj, TViewportEntData>();
}

// -1 marks a value the polyline does not carry, so that callers can tell it from a real 0.
// ReadPolylineArrayObj turns such a bulge back into 0 and flags such widths as not valid.
std::unique_ptr<TDWGLWPlineObj> TDWGEntityList::CreateLWPLineObj()
{
    auto R = CreateFrom<TDWGLWPlineObj, TLWPlineData>();
    R->numpoints = int32(R->Points.size());
    for (TLWPLinePoint& P : R->Points) {
        if (!R->LinesHasBulges())
            P.Bulge = -1.0;
        if (!R->LinesHasWidths())
            P.StartWidth = P.EndWidth = -1.0;
    }
    return R;
}

std::unique_ptr<TDWGSPLineObj> TDWGEntityList::CreateSPLineObj()
{
    auto R = CreateFrom<TDWGSPLineObj, TSPLineData>();
    // Bit 4 marks a rational spline. Without it weights mean nothing and are set to -1, the same
    // value that AddSPline refuses when the bit is set.
    if (!(R->Flag & 4))
        for (TControlPoint& C : R->ControlPoints)
            C.Weight = -1.0;
    return R;
}

// Copies the pattern fields and then repacks each boundary path: the database keeps an edge as a
// list of doubles, the record as raw bytes whose layout depends on the edge type. An unsupported
// path throws, and the partly filled record is dropped.
std::unique_ptr<TDWGHatchObj> TDWGEntityList::CreateHatchObj()
{
    auto R = std::make_unique<TDWGHatchObj>(this);
    const TDbEntity* E = CurrentEntity();
    const auto* D = E ? EntityData<THatchDbData>(*E) : nullptr;
    if (!D)
        return R;
    R->pt0 = D->pt0;
    R->angle = D->angle;
    R->ScaleOrSpacing = D->ScaleOrSpacing;
    R->PixelSize = D->PixelSize;
    R->NumPaths = int32(D->Paths.size());
    R->NumSeedPoints = int32(D->SeedPoints.size());
    R->Name = D->Name;
    R->SeedPoints = D->SeedPoints;
    R->Associative = D->Associative;
    R->Solidfill = D->Solidfill;
    R->Style = D->Style;
    R->PatternType = D->PatternType;
    R->DoubleHatch = D->DoubleHatch;
    R->NumDefLines = D->NumDefLines;
    R->Path.NumPath = R->NumPaths;
    for (const THatchBoundaryData& B : D->Paths) {
        THatchPathRec P;
        P.PathFlag = B.PathFlag;
        if (B.PathFlag & 2)
            throw Exception(QStringLiteral("Bulge hatch not supported"));
        P.NumPathSegs = int32(B.Edges.size());
        for (const THatchEdge& Ed : B.Edges) {
            THatchPathSeg S;
            S.PathTypeStatus = Ed.Type;
            auto V = [&](std::size_t I) { return I < Ed.Values.size() ? Ed.Values[I] : 0.0; };
            if (Ed.Type == 1)
                AppendDoubles(S.Parameters, {V(0), V(1), V(2), V(3)});
            else if (Ed.Type == 2) {
                // A circular arc takes 5 x 8 + 2 = 42 bytes: centre, radius, two angles in degrees
                // and a 16-bit flag. The angles pass through unconverted.
                AppendDoubles(S.Parameters, {V(0), V(1), V(2), V(3), V(4)});
                AppendInt16(S.Parameters, int16(V(5)));
            } else if (Ed.Type == 3) {
                AppendDoubles(S.Parameters, {V(0), V(1), V(2), V(3), V(4), V(5), V(6)});
                AppendInt16(S.Parameters, int16(V(7)));
            } else if (Ed.Type == 4)
                throw Exception(QStringLiteral("Spline hatch not supported"));
            P.PathSegs.push_back(S);
        }
        P.NumBoundaries = int32(B.Boundaries.size());
        P.Boundaries = B.Boundaries;
        R->Path.Paths.push_back(P);
    }
    return R;
}

TDWGEntityObj* TDWGEntityList::AsEntityObj()
{
    return Cached(FCaches[csEntity], &TDWGEntityList::CreateEntityObj);
}
TDWGLineObj* TDWGEntityList::AsLineObj()
{
    return Cached(FCaches[csLine], &TDWGEntityList::CreateLineObj);
}
TDWGArcObj* TDWGEntityList::AsArcObj()
{
    return Cached(FCaches[csArc], &TDWGEntityList::CreateArcObj);
}
TDWGCircleObj* TDWGEntityList::AsCircleObj()
{
    return Cached(FCaches[csCircle], &TDWGEntityList::CreateCircleObj);
}
TDWGEllipseObj* TDWGEntityList::AsEllipseObj()
{
    return Cached(FCaches[csEllipse], &TDWGEntityList::CreateEllipseObj);
}
TDWGSolidObj* TDWGEntityList::AsSolidObj()
{
    return Cached(FCaches[csSolid], &TDWGEntityList::CreateSolidObj);
}
TDWGTraceObj* TDWGEntityList::AsTraceObj()
{
    return Cached(FCaches[csTrace], &TDWGEntityList::CreateTraceObj);
}
TDWGTextObj* TDWGEntityList::AsTextObj()
{
    return Cached(FCaches[csText], &TDWGEntityList::CreateTextObj);
}
TDWGMTextObj* TDWGEntityList::AsMTextObj()
{
    return Cached(FCaches[csMText], &TDWGEntityList::CreateMTextObj);
}
TDWGAttribObj* TDWGEntityList::AsAttribObj()
{
    return Cached(FCaches[csAttrib], &TDWGEntityList::CreateAttribObj);
}
TDWGAttDefObj* TDWGEntityList::AsAttDefObj()
{
    return Cached(FCaches[csAttDef], &TDWGEntityList::CreateAttDefObj);
}
TDWGInsertObj* TDWGEntityList::AsInsertObj()
{
    return Cached(FCaches[csInsert], &TDWGEntityList::CreateInsertObj);
}
TDWGPLineObj* TDWGEntityList::AsPLineObj()
{
    return Cached(FCaches[csPLine], &TDWGEntityList::CreatePLineObj);
}
TDWGVertexObj* TDWGEntityList::AsVertexObj()
{
    return Cached(FCaches[csVertex], &TDWGEntityList::CreateVertexObj);
}
TDWGLWPlineObj* TDWGEntityList::AsLWPLineObj()
{
    return Cached(FCaches[csLWPLine], &TDWGEntityList::CreateLWPLineObj);
}
TDWGSPLineObj* TDWGEntityList::AsSPLineObj()
{
    return Cached(FCaches[csSPLine], &TDWGEntityList::CreateSPLineObj);
}
TDWGHatchObj* TDWGEntityList::AsHatchObj()
{
    return Cached(FCaches[csHatch], &TDWGEntityList::CreateHatchObj);
}
TDWGViewportEntObj* TDWGEntityList::AsViewportEntObj()
{
    return Cached(FCaches[csViewport], &TDWGEntityList::CreateViewportEntObj);
}

// Call this with the polyline itself current. It reads on through the vertices and leaves the list
// on the end of the sequence; the result stays owned by the list. For another type the constructor
// throws, since AutoRead accepts a polyline alone.
TSubEntities* TDWGEntityList::ReadSubEntities()
{
    FSubEntities.reset();
    std::unique_ptr<TSubEntities> S;
    if (CurrentType() == AD_ENT_POLYLINE)
        S = std::make_unique<TDWGVertexes>(this, true);
    else
        S = std::make_unique<TSubEntities>(this, true);
    // Read moves on and releases the sub-entity list; keep this one.
    FSubEntities = std::move(S);
    return FSubEntities.get();
}

std::unique_ptr<TPolylineArrayObj> TDWGEntityList::ReadPolylineArrayObj()
{
    const int T = CurrentType();
    const int Lw = FBlockHeaderList->Drawing()->EntityTypeConsts().AD_ENT_Lwpline;
    if (T != AD_ENT_POLYLINE && T != Lw)
        throw EOpenDWGInternal(
            0, QStringLiteral("Attempt to read a non-polyline entity into a polyline-object"));
    auto R = std::make_unique<TPolylineArrayObj>(this);
    if (T == AD_ENT_POLYLINE) {
        R->LightWeight = false;
        // This must come before ReadSubEntities, which moves the list off the polyline.
        R->PolyLineObj = CreatePLineObj();
        // These vertices stay owned by the list, so they are gone after the next Read, while those
        // of a lightweight polyline live as long as the result.
        R->Vertexes = static_cast<TDWGVertexes*>(ReadSubEntities());
        return R;
    }
    R->LightWeight = true;
    const TDWGLWPlineObj* L = AsLWPLineObj();
    R->PolyLineObj = TDWGPLineObj::CreateDefaults(FBlockHeaderList->Drawing());
    R->PolyLineObj->z1 = L->elevation;
    R->PolyLineObj->StartWidth = R->PolyLineObj->EndWidth = L->constantwidth;
    if (L->IsClosed())
        R->PolyLineObj->polyflag |= 1;
    R->FOwnedVertexes = std::make_unique<TDWGVertexes>(this, false);
    for (const TLWPLinePoint& P : L->Points) {
        auto V = std::make_unique<TDWGVertexObj>(this);
        V->pt0 = {P.X, P.Y, L->elevation};
        V->StartWidth = P.StartWidth;
        V->EndWidth = P.EndWidth;
        V->Bulge = L->LinesHasBulges() ? P.Bulge : 0;
        // With no widths per point the fields hold -1 and are flagged invalid, so
        // ActualStartWidthOfFirstVertex falls back to the polyline's own width: a constantwidth of
        // 2 gives 2.
        V->startwidthvalid = V->endwidthvalid = L->LinesHasWidths() ? 1 : 0;
        R->FOwnedVertexes->AppendVertex(std::move(V));
    }
    R->Vertexes = R->FOwnedVertexes.get();
    return R;
}

// Colour 256 means by layer and 0 by block. By-layer takes the layer's colour at once; by-block
// takes the colour of the block's start and then, if that is 256, the entity's layer colour.
// ADefaultOnUnresolved stands in for a missing entity, and for by-block in model or paper space
// without block info. A result of 0 is possible when the block's own colour is 0.
int TDWGEntityList::GetRealEntColor(int ADefaultOnUnresolved)
{
    const TDbEntity* E = CurrentEntity();
    if (!E)
        return ADefaultOnUnresolved;
    TDxfDatabase& Db = FBlockHeaderList->Drawing()->Database();
    int C = E->Header.entcolor;
    auto LayerColor = [&]() -> int {
        const int I = Db.FindLayerByHandle(E->Header.entlayerobjhandle);
        if (I < 0) {
            OdError = od_BadHandle;
            const int Code = OdError;
            OdError = 0;
            CheckOdError(Code);
            return 7;
        }
        return Db.Layers[std::size_t(I)].Color;
    };
    if (C == 256)
        C = LayerColor();
    if (C != 0)
        return C;
    if (const TBlockInfo* Info = FBlockHeaderList->BlockInfo())
        C = Info->entcolor;
    else {
        const TDbBlock* B = Block();
        const TACADDrawing* D = FBlockHeaderList->Drawing();
        if (B && (B->ObjHandle == D->GetModelSpaceBlockHandle() ||
                  B->ObjHandle == D->GetPaperSpaceBlockHandle()))
            C = ADefaultOnUnresolved;
        else
            throw EOpenDWGInternal(
                3, QStringLiteral("Cannot retrieve entity color BYBLOCK, because") + QChar(13) +
                       QStringLiteral("entity AD_ENT_BLOCK is not yet read"));
    }
    // A by-block colour that resolves to by layer shows the entity's own layer colour.
    if (C == 256)
        return LayerColor();
    return C;
}

// ---- records ------------------------------------------------------------------------------

TDWGEntityObj* TDWGDataObj::EntityData() const
{
    return FEntityList ? FEntityList->AsEntityObj() : nullptr;
}

std::unique_ptr<TDWGLayerObj> TDWGEntityObj::LookUpLayerObj() const
{
    TLayerList* L = FBlockHeader->Drawing()->LayerList();
    L->Seek(entlayerobjhandle);
    return L->CreateLayerObj();
}

// The line type is read from the list's current entity, not from this record. With no entity or an
// empty handle it becomes the line type named ByLayer.
std::unique_ptr<TDWGLineTypeObj> TDWGEntityObj::LookUpLineTypeObj() const
{
    TACADDrawing* D = FBlockHeader->Drawing();
    const TDbEntity* E = FEntityList ? FEntityList->CurrentEntity() : nullptr;
    THandleStr H = E ? E->LineType.Str() : THandleStr();
    if (H.isEmpty()) {
        const int I = D->Database().FindLineTypeByName(QStringLiteral("ByLayer"));
        H = I >= 0 ? D->Database().LineTypes[std::size_t(I)].ObjHandle : H;
    }
    D->LineTypeList()->Seek(H);
    return D->LineTypeList()->CreateLineTypeObj();
}

std::unique_ptr<TDWGLineTypeObj> TDWGLayerObj::LookUpLineTypeObj() const
{
    FDrawing->LineTypeList()->Seek(linetypeobjhandle);
    return FDrawing->LineTypeList()->CreateLineTypeObj();
}

// Resolves in three steps whose order matters: by layer, then by block, then by layer again,
// because the block's start may itself be by layer. A by-block entity on a dashed layer, in a
// block whose start is by layer, thus ends up dashed.
std::unique_ptr<TDWGLineTypeObj>
TDWGEntityObj::LookUpLineTypeObjEx(const TDWGLineTypeObj* AUnresolvedLinetype) const
{
    auto Is = [](const std::unique_ptr<TDWGLineTypeObj>& T, const char* N) {
        return T && T->Name.compare(QLatin1String(N), Qt::CaseInsensitive) == 0;
    };
    auto ByLayer = [&] { return LookUpLayerObj()->LookUpLineTypeObj(); };
    std::unique_ptr<TDWGLineTypeObj> T = LookUpLineTypeObj();
    if (Is(T, "BYLAYER"))
        T = ByLayer();
    if (Is(T, "BYBLOCK")) {
        TACADDrawing* D = FBlockHeader->Drawing();
        if (const TBlockInfo* Info = FBlockHeader->BlockInfo()) {
            D->LineTypeList()->Seek(Info->entltypeobjhandle);
            T = D->LineTypeList()->CreateLineTypeObj();
        } else {
            const TDbBlock* B = FBlockHeader->CurrentBlock();
            const bool Layout = B && (B->ObjHandle == D->GetModelSpaceBlockHandle() ||
                                      B->ObjHandle == D->GetPaperSpaceBlockHandle());
            if (!AUnresolvedLinetype || !Layout)
                throw EOpenDWGInternal(
                    3, QStringLiteral("Cannot retrieve linetype BYBLOCK, because") + QChar(13) +
                           QStringLiteral("entity AD_ENT_BLOCK is not yet read"));
            T = std::make_unique<TDWGLineTypeObj>(*AUnresolvedLinetype);
        }
    }
    if (Is(T, "BYLAYER"))
        T = ByLayer();
    return T;
}

std::unique_ptr<TDWGVPortObj> TDWGVPortObj::CreateDefaults(TACADDrawing*)
{
    return std::make_unique<TDWGVPortObj>();
}

std::unique_ptr<TDWGLayoutObj> TDWGLayoutObj::CreateDefaults(TACADDrawing* ADrawing)
{
    auto L = std::make_unique<TDWGLayoutObj>(ADrawing);
    L->SetPlotSettings(std::make_unique<TDWGPlotSettings>());
    return L;
}

std::unique_ptr<TDWGMTextObj> TDWGMTextObj::CreateDefaults(TACADDrawing*)
{
    auto R = std::make_unique<TDWGMTextObj>();
    R->linespacingfactor = 0.9036144578313253;
    return R;
}

std::unique_ptr<TDWGPLineObj> TDWGPLineObj::CreateDefaults(TACADDrawing*)
{
    return std::make_unique<TDWGPLineObj>();
}

std::unique_ptr<TDWGSPLineObj> TDWGSPLineObj::CreateDefaults(TACADDrawing*)
{
    auto R = std::make_unique<TDWGSPLineObj>();
    R->Flag = 0;
    R->ldblob = 0;
    return R;
}

std::unique_ptr<TDWGViewportEntObj> TDWGViewportEntObj::CreateDefaults(TACADDrawing*)
{
    return std::make_unique<TDWGViewportEntObj>();
}

// The view has the viewport's proportions, so its width follows from viewheight: a 200 x 100
// viewport with viewheight 50 shows 100 x 50, and around centre 0,0 that gives -50, 25, 50, -25.
// height must not be 0.
TRectDouble TDWGViewportEntObj::GetViewRect() const
{
    const double W = width / height * viewheight;
    return {viewcenter.X - W / 2, viewcenter.Y + viewheight / 2, viewcenter.X + W / 2,
            viewcenter.Y - viewheight / 2};
}

// Scales about the view centre, which lands on the viewport's centre. With scale 2, cen.X 10 and
// viewcenter.X 3, a P.X of 4 gives 10 - 6 + 8 = 12.
TPoint3DDouble TDWGViewportEntObj::TransPtToPSpace(const TPoint3DDouble& P) const
{
    const double S = CalcScale();
    return {cen.X - viewcenter.X * S + P.X * S, cen.Y - viewcenter.Y * S + P.Y * S, P.Z * S};
}

TSubEntities::TSubEntities(TDWGEntityList* EntityList, bool Autoread)
{
    if (Autoread)
        AutoRead(EntityList);
}

// Stops on the end of the sequence, so the next Read goes on with the entity after the polyline.
void TSubEntities::AutoRead(TDWGEntityList* EntityList)
{
    if (EntityList->CurrentType() != AD_ENT_POLYLINE)
        throw Exception(QStringLiteral("Attempt to read sub-entries in a non-sequence entity"));
    while (EntityList->CurrentType() != AD_ENT_SEQEND) {
        EntityList->Read();
        const int T = EntityList->CurrentType();
        if (T == AD_ENT_SEQEND)
            break;
        if (T != AD_ENT_VERTEX)
            throw Exception(QStringLiteral("Unexpected error. No sub-items in sequence entity"));
        AddSubEntity(EntityList);
    }
}

void TSubEntities::AddSubEntity(TDWGEntityList* EntityList)
{
    FSubEntityList.push_back(EntityList->CreateEntityObj());
}

TDWGVertexes::TDWGVertexes(TDWGEntityList* EntityList, bool Autoread)
    : TSubEntities(EntityList, false)
{
    // The base constructor cannot reach this class's AddSubEntity.
    if (Autoread)
        AutoRead(EntityList);
}

// Takes the vertex data, where the base class takes the header, and the cast in GetItem relies on
// that.
void TDWGVertexes::AddSubEntity(TDWGEntityList* EntityList)
{
    FSubEntityList.push_back(EntityList->CreateVertexObj());
}

TDWGVertexObj* TDWGVertexes::GetItem(int Index) const
{
    return static_cast<TDWGVertexObj*>(FSubEntityList.at(std::size_t(Index)).get());
}

double TPolylineArrayObj::ActualStartWidthOfFirstVertex() const
{
    if (Vertexes && Vertexes->Count() > 0 && Vertexes->GetItem(0)->startwidthvalid > 0)
        return Vertexes->GetItem(0)->StartWidth;
    return PolyLineObj ? PolyLineObj->StartWidth : 0;
}

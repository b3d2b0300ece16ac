// Lines in both forms (a polyline block with its point records, or one record per segment),
// arcs, circles, the page's connection dots and the junction dots of imported drawings.

#include "cadfile/IoCadFile.h"

#include "document/DocPage.h"
#include "document/DotIterator.h"
#include "document/Drawing.h"
#include "document/RefFrame.h"
#include "files/IoDataFields.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "model/Arcs.h"
#include "model/EntryClass.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"

#include <QScopeGuard>

namespace {

// The box and fill styles keep their distance and bits 16 and 32 in files before 4.10.
bool KeepsOldBoxBits(TLineStyle AStyle)
{
    // The range tests rely on the order of the TLineStyle values, so a style added between two
    // bounds is taken in without any change here.
    return (AStyle >= ls_SolidBox && AStyle <= ls_RoundBox) || AStyle == ls_SolidFDiag50 ||
           AStyle == ls_SolidCross50 ||
           (AStyle >= ls_DashDotChannel && AStyle <= ls_DashDotChannel50) ||
           (AStyle >= ls_ZFigur && AStyle <= ls_DashedBox);
}

// The join list is made on the first request and then belongs with the page, so pages whose points
// are never joined get none from here. APage must not be null, which the caller tests first.
TJoins* PageJoins(TDocPage* APage)
{
    if (!APage->Joins())
        APage->SetJoins(new TJoins());
    return APage->Joins();
}

} // namespace

void TIoCadFile::RegisterLineRecords()
{
    using T = TIoCadFile;
    // Both line forms share SaveLineCollection, which tells them apart by the type of the record
    // it is given.
    SetRecordRoutines({io_LineData}, {nullptr, &T::StoreLineData, &T::SaveLineCollection});
    SetRecordRoutines({io_PolyLineBlockData},
                      {nullptr, &T::StorePolyLineData, &T::SaveLineCollection});
    SetRecordRoutines({io_PolyLineData},
                      {nullptr, &T::StorePolyLinePoint, &T::SavePointCollection});
    SetRecordRoutines({io_ArcData}, {nullptr, &T::StoreArcData, &T::SaveArcCollection});
    SetRecordRoutines({io_CircleData}, {nullptr, &T::StoreArcData, &T::SaveCircleCollection});
    // Vias and dots have a store routine but a null save routine: they are read, and not written
    // back under their own record types.
    SetRecordRoutines({io_ViaCommand}, {nullptr, &T::StoreArcData, nullptr});
    SetRecordRoutines({io_DodData}, {nullptr, &T::StoreDodData, nullptr});
}

// Gives the savers the object whose lines and arcs are to be written, chosen by the main state. In
// other states it is null, and the savers then treat the collection as empty.
TFigurObject* TIoCadFile::SaveObjectsFigure() const
{
    switch (IoMainState()) {
    case io_LibTypeData:
        return FSaveLibType;
    case io_PageData:
    case io_SchematicData:
        return FSavePage;
    default:
        return nullptr;
    }
}

// --- Reading ----------------------------------------------------------------------------------

void TIoCadFile::InitLineData(TIODataType* ARecord)
{
    // The line is built completely under a unique_ptr before the old FLine is touched, so an
    // exception from one of the checks would free it and leave FLine as it was.
    TIoDataFields* fields = ARecord->IoDataFields();
    const Integer distance = GetIntegerData(fields, df_Distance);
    const TLineStyle style = GetLineStyle(fields);
    auto line = std::make_unique<TGdrLine>(2, style, GetIntegerData(fields, df_PenWidth), distance,
                                           TColor(GetPenColorIndex(fields)));
    line->SetPattern(Byte(CheckedData(ARecord, df_Pattern, 255)));
    const Integer layer = GetLayer(fields);
    // The layer is stored as a Byte, so it is tested before the cast: 256 would otherwise turn
    // into layer 0.
    if (layer < 0 || layer > 255)
        RangeError(ARecord, df_Layer, layer);
    line->SetLay(Byte(layer));
    line->SetStatus(CheckedStatus(ARecord));
    line->SetState(GetIntegerData(fields, df_State));
    line->SetInternalOleID(GetIntegerData(fields, df_OleID));
    line->SetInternalID(GetIntegerData(fields, df_IntID));
    line->SetPermanentSelectionActive(GetIntegerData(fields, df_PermBit) == 1);
    line->FInternalPIDID = GetIntegerData(fields, df_PIDID);
    line->SetObjGrpID(GetIntegerData(fields, df_ObjGrpID));
    // For files of the older versions the two status bits and the distance are cleared on styles
    // outside KeepsOldBoxBits. This has to follow SetStatus, which would set the bits again.
    if (LessThanVersion410 && !KeepsOldBoxBits(style)) {
        line->LStatus &= ~(gl_Extended | gl_Open);
        line->SetDistance(0);
    }
    // A work line still open at this point is discarded, not inserted. A polyline whose points
    // should be kept must therefore have gone through EndWorkLine before the next line begins.
    DropWorkLine();
    FLine = line.release();
}

void TIoCadFile::DropWorkLine()
{
    // The points must leave their joins while they still exist, or a join would be left with
    // pointers to freed points. FLine may be null here, so LeaveJoins has to accept null.
    LeaveJoins(FLine);
    delete std::exchange(FLine, nullptr);
}

// Takes the work line out of FLine and hands it to the current page or library type. FLine must be
// set on entry, as the line is used without a test, and it is null afterwards whatever becomes of
// the line.
void TIoCadFile::InsertWorkLine(bool ARemoveZeroVectors)
{
    std::unique_ptr<TGdrLine> line(std::exchange(FLine, nullptr));
    // A line that goes no further is freed: its points leave their groups.
    auto dropped = qScopeGuard([&] { LeaveJoins(line.get()); });
    // Zero vectors go before the count is tested, so a line that shrinks below two points is
    // dropped instead of inserted without a segment.
    if (ARemoveZeroVectors)
        line->RemoveZeroVectors();
    if (line->Count() >= 2) {
        switch (IoMainState()) {
        case io_PageData:
        case io_SchematicData:
            // release() passes the line on and leaves the unique_ptr null, so the guard above does
            // nothing for an inserted line. Without a target the line stays owned here: the guard,
            // declared after it, runs first and takes its points out of their joins, then the line
            // is deleted.
            if (FCurPage)
                FCurPage->InsertLine(line.release());
            break;
        case io_LibTypeData:
            if (FLibType)
                FLibType->InsertLine(line.release());
            break;
        default:
            break;
        }
    }
}

void TIoCadFile::StoreLineData(TIODataType* ARecord)
{
    InitLineData(ARecord);
    // The line has already been built when the skip test is made, so it must be dropped again or
    // it would stay behind as an open work line.
    if (SkipData()) {
        DropWorkLine();
        return;
    }
    TIoDataFields* fields = ARecord->IoDataFields();
    FLine->AddLinePoint(Get3DLongPoint(fields, df_X1Pos, df_Y1Pos, df_Z1Pos));
    FLine->AddLinePoint(Get3DLongPoint(fields, df_X2Pos, df_Y2Pos, df_Z2Pos));
    InsertWorkLine(FOptions.RemoveZeroVectors);
}

void TIoCadFile::StorePolyLinePoint(TIODataType* ARecord)
{
    // The first point begins the line, with pen, style and layer taken from the fields of the
    // block record, not from the point record. Later points find FLine set and are appended, until
    // StorePolyLineData closes the line.
    if (!FLine) {
        InitLineData(GetIoDataType(io_PolyLineBlockData));
    }
    TIoDataFields* fields = ARecord->IoDataFields();
    if (FLine->Count() >= (FLine->CurvedLine() ? MaxCurvedLinePoints : MaxLinePoints)) {
        // A line holds a bounded number of points: the rest is named, not lost in silence.
        AddWarning(LinePointsDropped, QString::number(ARecord->IoLineNo()));
        return;
    }
    // Each point carries its own status, separate from the one the line got in InitLineData.
    TJoinPoint* point = FLine->MakeLinePoint(Get3DLongPoint(fields, df_X1Pos, df_Y1Pos, df_Z1Pos),
                                             CheckedStatus(ARecord));
    FLine->Points()->Add(point);
    // Join indexes refer to the join list of one page, so they are read only in the page state.
    // Points of library types and schematics stay unjoined.
    if (IoMainState() == io_PageData && FCurPage)
        PageJoins(FCurPage)->IndexToJoin(point, GetIntegerData(fields, df_JoinIndex));
}

void TIoCadFile::StorePolyLineData(TIODataType* ARecord)
{
    Q_UNUSED(ARecord);
    // The points have been stored by now. A block without any has no work line, and nothing is
    // inserted for it.
    if (!FLine)
        return;
    if (SkipData()) {
        DropWorkLine();
        return;
    }
    EndWorkLine();
}

// Points without their block record begin a line too. Left open past its page or type, it took
// the next block's line in, with texts that block's records cannot carry.
void TIoCadFile::EndWorkLine()
{
    // Zero vectors are removed only inside library types, whatever the option says. On a page the
    // points may be joined, and they are kept as read. Two-point lines differ: StoreLineData
    // applies the option in every state.
    if (FLine)
        InsertWorkLine(FOptions.RemoveZeroVectors && IoMainState() == io_LibTypeData);
}

// Serves the arc, circle and via records alike; the start and end angles in the fields decide how
// much of the circle is drawn.
void TIoCadFile::StoreArcData(TIODataType* ARecord)
{
    TIoDataFields* fields = ARecord->IoDataFields();
    const Integer layer = GetLayer(fields);
    if (SkipData())
        return;
    const bool pcb = FileFormat() == ff_Ipl || FileFormat() == ff_Ips;
    const TIo_DataType state = IoMainState();
    if (pcb && state != io_LibTypeData)
        return; // vias wait for the shape tables of the printed-circuit import
    auto arc = std::make_unique<TArc>(
        Get3DLongPoint(fields, df_X1Pos, df_Y1Pos, df_Z1Pos), GetIntegerData(fields, df_Radius),
        GetIntegerData(fields, df_StartAngle), GetIntegerData(fields, df_EndAngle),
        TColor(GetPenColorIndex(fields)), GetIntegerData(fields, df_PenWidth));
    if (layer < 0 || layer > 255)
        RangeError(ARecord, df_Layer, layer);
    arc->SetLay(Byte(layer));
    arc->SetStatus(CheckedStatus(ARecord));
    arc->SetEllipsFactor(GetIntegerData(fields, df_Factor));
    arc->SetRotation(GetIntegerData(fields, df_Rotation));
    arc->SetState(GetIntegerData(fields, df_State));
    arc->SetInternalOleID(GetIntegerData(fields, df_OleID));
    arc->SetInternalID(GetIntegerData(fields, df_IntID));
    arc->SetPermanentSelectionActive(GetIntegerData(fields, df_PermBit) == 1);
    arc->SetObjGrpID(GetIntegerData(fields, df_ObjGrpID));
    // If there is no library type or page to take it, the arc is still owned by the unique_ptr and
    // is freed on return.
    if (state == io_LibTypeData) {
        if (FLibType)
            FLibType->InsertArc(arc.release());
    } else if ((state == io_PageData || state == io_SchematicData) && FCurPage) {
        FCurPage->InsertArc(arc.release());
    }
}

// Dots are only collected in FDodList here; the page itself is not changed.
void TIoCadFile::StoreDodData(TIODataType* ARecord)
{
    TIoDataFields* fields = ARecord->IoDataFields();
    const Integer layer = GetLayer(fields);
    const TIo_DataType state = IoMainState();
    if (SkipData() || (state != io_PageData && state != io_SchematicData) ||
        !FOptions.CreateJoints || SymbolMode() || !FDrawing)
        return;
    if (layer < 0 || layer > 255)
        RangeError(ARecord, df_Layer, layer);
    // The second argument, the radius in StoreArcData, carries the index of the current page here,
    // so each collected dot remembers the page it came from.
    auto* dot =
        new TArc(Get3DLongPoint(fields, df_X1Pos, df_Y1Pos, df_Z1Pos), FDrawing->PageIndex(), 0,
                 360, TColor(0), 0); // the colour table's first pen
    dot->SetLay(Byte(layer));
    FDodList.push_back(dot);
}

// --- Writing ----------------------------------------------------------------------------------

void TIoCadFile::PrepareLineContext(TGdrLine* ALine)
{
    // The texts and quantity of the line before are cleared first, or a plain line following a
    // part line would be written with them.
    FSaveLineQuantity = 0;
    FSaveLineTexts = nullptr;
    FSaveFrameTexts = {};
    FSaveLine = ALine;
    if (ALine->PartLine()) {
        FSaveLineTexts = ALine->LineTexts();
        FSaveLineQuantity = ALine->Quantity();
    }
    // The name goes to slot 0 and the aspects to slots 1 to 3 in the order function, location,
    // product. A frame with only a location text fills slots 0 and 2 and leaves the others null. A
    // frame without a name gets none of its texts saved.
    if (auto* frame = EntryAs<TRefFrame>(ALine); frame && frame->Name()) {
        FSaveFrameTexts[0] = frame->Name();
        const TAspectKind aspects[] = {asFunction, asLocation, asProduct};
        for (int k = 0; k < 3; ++k) {
            TAspectDescrText* text = nullptr;
            if (frame->DescrTexts().TryGetValue(aspects[k], text))
                FSaveFrameTexts[k + 1] = text;
        }
        FSaveRefId = frame->Name()->ReferenceID();
    }
}

void TIoCadFile::SetLineFields(TIODataType* ARecord, const TGdrLine* ALine)
{
    TIoDataFields* fields = ARecord->IoDataFields();
    SetIntegerType(fields, ALine->Status(), df_Status);
    SetIntegerType(fields, ALine->Lay(), df_Layer);
    SetIntegerType(fields, Integer(ALine->PenIndex()), df_Color);
    SetIntegerType(fields, int(ALine->LineStyle()), df_LineStyle);
    SetIntegerType(fields, ALine->PenWidth(), df_PenWidth);
    SetIntegerType(fields, ALine->Distance(), df_Distance);
    SetIntegerType(fields, ALine->Pattern(), df_Pattern);
    SetIntegerType(fields, ALine->State(), df_State);
    SetIntegerType(fields, ALine->InternalOleID(), df_OleID);
    SetIntegerType(fields, ALine->InternalID(), df_IntID);
    // Permanent selection is written as 0, so a line read back from this record is not selected,
    // as InitLineData looks for a 1.
    SetIntegerType(fields, 0, df_PermBit);
    SetIntegerType(fields, ALine->FInternalPIDID, df_PIDID);
    SetIntegerType(fields, ALine->ObjGrpID(), df_ObjGrpID);
}

void TIoCadFile::SaveLineCollection(TIODataType* ARecord)
{
    const TFigurObject* figure = SaveObjectsFigure();
    const TLines* lines = figure ? figure->Lines() : nullptr;
    // For a two-point record a line of four points gives three records, and a line with a single
    // point gives none. The block form writes one record per line however many points it has.
    const bool twoPoint = ARecord->io_DataType() == io_LineData;
    TIoDataFields* fields = ARecord->IoDataFields();
    for (int i = 0; lines && i < lines->Count() && IoErrorNo() == 0; ++i) {
        TGdrLine* line = lines->Line(i);
        // This must come before SaveEncodedData, since it sets FSaveLine, from which
        // SavePointCollection takes its points.
        PrepareLineContext(line);
        if (!twoPoint) {
            SetLineFields(ARecord, line);
            // The block record has no position of its own, so both points are set to zero;
            // otherwise the fields could still hold values from an earlier record.
            SetAPoint(fields, {0, 0, 0}, true);
            SetAPoint(fields, {0, 0, 0}, false);
            SaveEncodedData(ARecord);
            continue;
        }
        // One record a segment; the frame texts go with the first, as they are written once.
        for (int k = 0; k + 1 < line->Count() && IoErrorNo() == 0; ++k) {
            SetLineFields(ARecord, line);
            SetAPoint(fields, line->Point(k)->Position(), true);
            SetAPoint(fields, line->Point(k + 1)->Position(), false);
            SaveEncodedData(ARecord);
        }
    }
    // The context points into the drawing and is valid only during the loop. With FSaveLine null
    // again, SavePointCollection writes nothing outside a line.
    FSaveLine = nullptr;
    FSaveLineTexts = nullptr;
    FSaveFrameTexts = {};
}

void TIoCadFile::SavePointCollection(TIODataType* ARecord)
{
    if (!FSaveLine)
        return;
    TIoDataFields* fields = ARecord->IoDataFields();
    // Only pages have their joins saved, matching StorePolyLinePoint, which reads the index back
    // in the page state alone.
    const TJoins* joins = IoMainState() == io_PageData && FSavePage ? FSavePage->Joins() : nullptr;
    for (int i = 0; i < FSaveLine->Count() && IoErrorNo() == 0; ++i) {
        const TJoinPoint* point = FSaveLine->Point(i);
        SetIntegerType(fields, point->Status(), df_Status);
        SetAPoint(fields, point->Position(), true);
        // A page without a join list gets index 0 for its points, so the field does not keep a
        // value from an earlier record.
        if (IoMainState() == io_PageData)
            SetIntegerType(fields, joins ? joins->JoinToIndex(point) : 0, df_JoinIndex);
        SaveEncodedData(ARecord);
    }
}

void TIoCadFile::SaveArcCollection(TIODataType* ARecord)
{
    const TFigurObject* figure = SaveObjectsFigure();
    const TArcs* arcs = figure ? figure->Arcs() : nullptr;
    TIoDataFields* fields = ARecord->IoDataFields();
    for (int i = 0; arcs && i < arcs->Count() && IoErrorNo() == 0; ++i) {
        const TArc* arc = arcs->Arc(i);
        // With SaveCircleAsArc off, full circles are left to SaveCircleCollection. With it on they
        // are written here and skipped there, so the two routines never both write the same
        // circle.
        if (!FOptions.SaveCircleAsArc && arc->Circle())
            continue;
        SetAPoint(fields, arc->Position(), true);
        SetIntegerType(fields, arc->Lay(), df_Layer);
        SetIntegerType(fields, Integer(arc->PenIndex()), df_Color);
        SetIntegerType(fields, arc->Radius(), df_Radius);
        SetIntegerType(fields, arc->StartAng(), df_StartAngle);
        SetIntegerType(fields, arc->EndAng(), df_EndAngle);
        SetIntegerType(fields, arc->PenWidth(), df_PenWidth);
        SetIntegerType(fields, arc->Status(), df_Status);
        SetIntegerType(fields, arc->EllipsFactor(), df_Factor);
        SetIntegerType(fields, arc->Rotation(), df_Rotation);
        SetIntegerType(fields, arc->State(), df_State);
        SetIntegerType(fields, arc->InternalOleID(), df_OleID);
        SetIntegerType(fields, arc->InternalID(), df_IntID);
        SetIntegerType(fields, 0, df_PermBit);
        SetIntegerType(fields, arc->ObjGrpID(), df_ObjGrpID);
        SaveEncodedData(ARecord);
    }
}

// Shared by the stored circles of a figure and the temporary ones made for dots; the arc is only
// read and need not outlive the call.
void TIoCadFile::SaveACircle(TIODataType* ARecord, const TArc* AArc)
{
    TIoDataFields* fields = ARecord->IoDataFields();
    SetAPoint(fields, AArc->Position(), true);
    SetIntegerType(fields, AArc->Lay(), df_Layer);
    SetIntegerType(fields, Integer(AArc->PenIndex()), df_Color);
    SetIntegerType(fields, AArc->Radius(), df_Radius);
    SetIntegerType(fields, AArc->StartAng(), df_StartAngle);
    SetIntegerType(fields, AArc->EndAng(), df_EndAngle);
    SetIntegerType(fields, AArc->PenWidth(), df_PenWidth);
    SetIntegerType(fields, AArc->Status(), df_Status);
    SetIntegerType(fields, AArc->EllipsFactor(), df_Factor);
    SetIntegerType(fields, AArc->Rotation(), df_Rotation);
    SaveEncodedData(ARecord);
}

void TIoCadFile::SaveCircleCollection(TIODataType* ARecord)
{
    if (!FOptions.SaveCircleAsArc) {
        const TFigurObject* figure = SaveObjectsFigure();
        const TArcs* arcs = figure ? figure->Arcs() : nullptr;
        for (int i = 0; arcs && i < arcs->Count() && IoErrorNo() == 0; ++i)
            if (arcs->Arc(i)->Circle())
                SaveACircle(ARecord, arcs->Arc(i));
    }
    // Dots do not depend on SaveCircleAsArc: they go out as circle records even when the real
    // circles are written as arcs.
    if (FOptions.SaveSimpleDots && IoMainState() == io_PageData && FSavePage)
        SavePageDots(ARecord);
}

void TIoCadFile::SavePageDots(TIODataType* ARecord)
{
    // Without the global defaults a size of 1000 is used. The size serves as both radius and pen
    // width of the circle below.
    const Integer size = Defs() ? Defs()->DotSize() : 1000;
    TDotIterator dots(FSavePage, -1, false);
    T3DLongPoint point;
    Integer colour = 0;
    bool suppressed = false;
    bool inner = false;
    while (IoErrorNo() == 0 && dots.GetNextDot(point, colour, suppressed, inner)) {
        // Suppressed and inner dots are passed over, so the file holds only the remaining ones.
        if (suppressed || inner)
            continue;
        // A whole circle in tenths of a degree, so the dot comes back as a dot.
        TArc dot(point, size, 0, 3600, TColor(colour), size);
        // The iterator supplies position and colour but no layer, so all dots are written on layer
        // 1.
        dot.SetLay(1);
        SaveACircle(ARecord, &dot);
    }
}

#pragma once

// The toolkit, the drawing and its lists: the interface the export and the import work with,
// over the drawing database of DxfDatabase.h. Every operation leaves its code in the object's
// OdError and the caller passes it to CheckOdError, as every operation here does itself.

#include "dxf/DwgRecords.h"
#include "dxf/DxfDatabase.h"
#include "platform/graphics/GraphicsTypes.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class TACADDrawing;

// Raises EOpenDWG for codes up to 1001 (the message: the error text + " (Error code: " + code
// + ")"), nothing from 1002 on; raises the silent EAbort "Loading aborted" after AbortLoading,
// whatever the code.
void CheckOdError(int ErrorCode);

// The width of a text in drawing units for a font file at a height and width factor, nothing
// when the font file cannot be found. Filled by the program's start-up; without it no font is
// found.
using TTextMeasureHook = std::function<std::optional<double>(
    const String& Text, const String& FontFile, double Height, double WidthFactor)>;
void SetTextMeasureHook(TTextMeasureHook Hook);
bool HasTextMeasureHook();
const TTextMeasureHook& TextMeasureHook();

// The Windows code page of a drawing-code-page name: the CodePageNames rows; 0 when none has it.
int CodePageOfDwgCodePageName(const String& Name);

class TOpenDWGToolkit {
public:
    TOpenDWGToolkit();
    ~TOpenDWGToolkit();

    // Reads a DXF file (ASCII of any version or binary). Raises EOpenDWG naming the file.
    std::unique_ptr<TACADDrawing> LoadDrawing(const String& AFilename);
    std::unique_ptr<TACADDrawing> NewDrawing(int ACADVersion = AcadVerR2000);
    // True when the quick pre-read finds the file sound; with AExceptionOnCorrupt a fault
    // raises EOpenDWG naming the file.
    bool CheckDrawingCorrupt(const String& AFilename, bool AExceptionOnCorrupt);
    void AbortLoading();
    bool LoadingAborted() const { return FLoadingAborted; }
    void ClearLoadingAborted() { FLoadingAborted = false; }

    int CodepageStrToIndex(const String& AStr);
    String CodepageIndexToStr(int Index);
    String GetCodepageStr(int ACodepageIndex) { return CodepageIndexToStr(ACodepageIndex); }
    int CodepagesCount();
    // Raises EOpenDWGCritical with the message of the error type.
    [[noreturn]] void DefaultCriticalErrorHandler(int ErrorType);

    int OdError() const { return FOdError; }
    // The text of an error code; the last error's own text (naming its file) when it has one.
    String ErrorText(int ErrorCode);
    void SetError(int ErrorCode, const String& Detail = {});
    void ResetError();

private:
    bool FLoadingAborted = false;
    int FOdError = 0;
    String FErrorDetail;
};

TOpenDWGToolkit* DwgToolkit();
void CreateDwgToolkit();
void FreeDwgToolkit();
// Nothing to register on this platform; kept for the automation start-up.
void RegisterDwgComServer();

enum TDrawingCreation {
    dcInitialized,
    dcNewDrawing,
    dcLoaded,
    dcResaved
};

struct TEntTypeConstsRec {
    int16 AD_ENT_ArcAlignedText = AD_ENT_ARCALIGNEDTEXT_NO;
    int16 AD_ENT_Hatch = AD_ENT_HATCH_NO;
    int16 AD_ENT_Image = AD_ENT_IMAGE_NO;
    int16 AD_ENT_Lwpline = AD_ENT_LWPLINE_NO;
    int16 AD_ENT_Ole2Frame = AD_ENT_OLE2FRAME_NO;
    int16 AD_ENT_RText = AD_ENT_RTEXT_NO;
    int16 AD_ENT_Wipeout = AD_ENT_WIPEOUT_NO;
};
struct TObjTypeConstsRec {
    int16 AD_ENT_Layout = AD_OBJ_LAYOUT_NO;
};

class TDrawingHeader {
public:
    explicit TDrawingHeader(TACADDrawing* ADrawing);
    THandleStr LinetypeHandle() const;
    void SetLinetypeHandle(const THandleStr& H);
    int DWGCodepage() const;
    // Raises EOpenDWGInternal (0, "Codepage <n> out of range") outside 0 to CodepagesCount.
    void SetDWGCodepage(int Value);
    bool SnapOn() const;
    void SetSnapOn(bool V);
    int16 pdmode() const;
    void Setpdmode(int16 V);
    double ViewSize() const;
    void SetViewSize(double V);
    double pdsize() const;
    void Setpdsize(double V);
    TPoint3DDouble extmax() const;
    void Setextmax(const TPoint3DDouble& V);
    TPoint3DDouble extmin() const;
    void Setextmin(const TPoint3DDouble& V);
    TPoint3DDouble InsertionBasePoint() const;
    void SetInsertionBasePoint(const TPoint3DDouble& V);
    TPoint3DDouble PaperspaceExtMax() const;
    void SetPaperspaceExtMax(const TPoint3DDouble& V);
    TPoint3DDouble PaperspaceExtMin() const;
    void SetPaperspaceExtMin(const TPoint3DDouble& V);
    TPoint3DDouble target() const;
    void Settarget(const TPoint3DDouble& V);
    TPoint3DDouble viewcenter() const;
    void Setviewcenter(const TPoint3DDouble& V);
    TPointDouble SnapSpaceXY() const;
    void SetSnapSpaceXY(const TPointDouble& V);
    String Menu() const;
    void SetMenu(const String& V);
    bool Changed() const { return FChanged; }

private:
    THeaderVars& Vars() const;
    TACADDrawing* FDrawing;
    bool FChanged = false;
};

// The rows of one table, one of them current.
class TTableListBase {
public:
    explicit TTableListBase(TACADDrawing* ADrawing) : FDrawing(ADrawing) {}
    virtual ~TTableListBase() = default;
    void Reset() { FCurrent = -1; }
    // The next record becomes current; past the last, od_EndOfList.
    void Read();
    int Count() const { return RowCount(); }
    int OdError = 0;
    int Current() const { return FCurrent; }

protected:
    virtual int RowCount() const = 0;
    TDxfDatabase& Db() const;
    // Makes the row of the handle current; false (and od_NotFound) when none has it.
    bool SeekRow(int Row);
    TACADDrawing* FDrawing;
    int FCurrent = -1;
};

class TLineTypeList : public TTableListBase {
public:
    using TTableListBase::TTableListBase;
    // The handle of the line type; raises EOpenDWG 303 when there is none.
    THandleStr FindByName(const String& AName);
    void Seek(const THandleStr& H);
    void Delete(const THandleStr& H);
    THandleStr AddLineType(const String& AName, const String& AText, int ACount, double ALength,
                           const std::vector<double>& Cells);
    std::unique_ptr<TDWGLineTypeObj> CreateLineTypeObj() const;
    TDWGLineTypeObj* AsLineTypeObj();

protected:
    int RowCount() const override;

private:
    std::unique_ptr<TDWGLineTypeObj> FLineTypeObj;
};

class TLayerList : public TTableListBase {
public:
    using TTableListBase::TTableListBase;
    // The handle of the layer, empty when there is none.
    THandleStr FindByName(const String& AName);
    void Seek(const THandleStr& H);
    void Delete(const THandleStr& H);
    THandleStr AddLayer(const String& AName, bool AVisible, bool AUseExisting);
    std::unique_ptr<TDWGLayerObj> CreateLayerObj() const;
    TDWGLayerObj* AsLayerObj();

protected:
    int RowCount() const override;

private:
    std::unique_ptr<TDWGLayerObj> FLayerObj;
};

class TUCSList : public TTableListBase {
public:
    using TTableListBase::TTableListBase;
    THandleStr AddUCS();
    void Delete(const THandleStr& H);
    std::unique_ptr<TDWGUCSObj> CreateUCSObj() const;
    TDWGUCSObj* AsUCSObj();

protected:
    int RowCount() const override;

private:
    std::unique_ptr<TDWGUCSObj> FUCSObj;
};

class TVPortList : public TTableListBase {
public:
    using TTableListBase::TTableListBase;
    THandleStr AddVPort(const TDWGVPortObj& ADWGVPortObj);
    // The active viewport for a rectangle (left, top, right, bottom, Y upwards); raises
    // EOpenDWGInternal 999999 for top below bottom or left right of right.
    THandleStr AddVPortSimple(double Left, double Top, double Right, double Bottom);
    void SetToDefault(const THandleStr& AVPortObjHandle);
    void Delete(const THandleStr& H);
    void DeleteAll();
    std::unique_ptr<TDWGVPortObj> CreateVPortObj() const;
    TDWGVPortObj* AsVPortObj();

protected:
    int RowCount() const override;

private:
    std::unique_ptr<TDWGVPortObj> FVPortObj;
};

class TViewList : public TTableListBase {
public:
    using TTableListBase::TTableListBase;
    THandleStr FindByName(const String& AName);
    THandleStr AddView();
    void Delete(const THandleStr& H);
    std::unique_ptr<TDWGViewObj> CreateViewObj() const;
    TDWGViewObj* AsViewObj();

protected:
    int RowCount() const override;

private:
    std::unique_ptr<TDWGViewObj> FViewObj;
};

class TRegAppList : public TTableListBase {
public:
    using TTableListBase::TTableListBase;
    THandleStr FindByName(const String& AName);
    void Add(const String& AName);
    void Delele(const THandleStr& H);

protected:
    int RowCount() const override;
};

class TShapefileList : public TTableListBase {
public:
    using TTableListBase::TTableListBase;
    THandleStr FindByName(const String& AName);
    void Seek(const THandleStr& ShapeObjHandle);
    void Delete(const THandleStr& H);
    THandleStr AddTextStyle(const String& TextStylename, const String& AFontFilename);
    std::unique_ptr<TDWGShapeFileObj> CreateShapeFileObj() const;
    // Whether a text can be placed with the current style's font file.
    bool CheckFontExists();

protected:
    int RowCount() const override;
};

class TOdObjectList {
public:
    explicit TOdObjectList(TACADDrawing* ADrawing) : FDrawing(ADrawing) {}
    void Reset() { FCurrent = -1; }
    void Read();
    int Count() const;
    std::unique_ptr<TDWGLayoutObj> CreateLayoutObj() const;
    int OdError = 0;

private:
    TACADDrawing* FDrawing;
    int FCurrent = -1;
};

class TBlockHeaderList : public TTableListBase {
public:
    explicit TBlockHeaderList(TACADDrawing* ADrawing);
    ~TBlockHeaderList() override;
    TDWGEntityList* EntityList() const { return FEntityList.get(); }
    TBlockInfo* BlockInfo() const { return FBlockInfo.get(); }
    void SetBlockInfo(std::unique_ptr<TBlockInfo> Info) { FBlockInfo = std::move(Info); }
    void Read();
    void SeekModelSpaceBlock();
    void SeekPaperSpaceBlock();
    void SeekBlock(const THandleStr& blockheaderobjhandle);
    void UpdateEntityList();
    void Refresh();
    std::unique_ptr<TDWGLayoutObj> LookupLayoutObject();
    // The current block header.
    const TDbBlock* CurrentBlock() const;
    TDbBlock* CurrentBlockForWrite();
    TACADDrawing* Drawing() const { return FDrawing; }

protected:
    int RowCount() const override;

private:
    void Moved();
    std::unique_ptr<TDWGEntityList> FEntityList;
    std::unique_ptr<TBlockInfo> FBlockInfo;
};

class TDWGEntityList {
public:
    explicit TDWGEntityList(TBlockHeaderList* ABlockHeaderList);
    ~TDWGEntityList();
    void Reset();
    // The next entity becomes current (the first after Reset); od_EndOfList past the last.
    void Read();
    int Count();
    void Delete(const THandleStr& AEntityObjHandle);
    void Refresh() { FreeAndNilAllObj(); }
    void FreeAndNilAllObj();
    int GetDrawingCodePage() const;
    bool IsProxyEntity() const { return IsProxyEntityType(CurrentType()); }
    bool IsGenericProxyEntity() const { return IsGenericProxyEntityType(CurrentType()); }
    int CurrentType() const;
    const TDbEntity* CurrentEntity() const;
    TBlockHeaderList* BlockHeaderList() const { return FBlockHeaderList; }
    int OdError = 0;

    // Records of the current entity; As... belong to the list until it moves on.
    TDWGEntityObj* AsEntityObj();
    TDWGLineObj* AsLineObj();
    TDWGArcObj* AsArcObj();
    TDWGCircleObj* AsCircleObj();
    TDWGEllipseObj* AsEllipseObj();
    TDWGSolidObj* AsSolidObj();
    TDWGTraceObj* AsTraceObj();
    TDWGTextObj* AsTextObj();
    TDWGMTextObj* AsMTextObj();
    TDWGAttribObj* AsAttribObj();
    TDWGAttDefObj* AsAttDefObj();
    TDWGInsertObj* AsInsertObj();
    TDWGPLineObj* AsPLineObj();
    TDWGVertexObj* AsVertexObj();
    TDWGLWPlineObj* AsLWPLineObj();
    TDWGSPLineObj* AsSPLineObj();
    TDWGHatchObj* AsHatchObj();
    TDWGViewportEntObj* AsViewportEntObj();

    std::unique_ptr<TDWGEntityObj> CreateEntityObj();
    std::unique_ptr<TDWGLineObj> CreateLineObj();
    std::unique_ptr<TDWGArcObj> CreateArcObj();
    std::unique_ptr<TDWGCircleObj> CreateCircleObj();
    std::unique_ptr<TDWGEllipseObj> CreateEllipseObj();
    std::unique_ptr<TDWGSolidObj> CreateSolidObj();
    std::unique_ptr<TDWGTraceObj> CreateTraceObj();
    std::unique_ptr<TDWGTextObj> CreateTextObj();
    std::unique_ptr<TDWGMTextObj> CreateMTextObj();
    std::unique_ptr<TDWGAttribObj> CreateAttribObj();
    std::unique_ptr<TDWGAttDefObj> CreateAttDefObj();
    std::unique_ptr<TDWGInsertObj> CreateInsertObj();
    std::unique_ptr<TDWGPLineObj> CreatePLineObj();
    std::unique_ptr<TDWGVertexObj> CreateVertexObj();
    std::unique_ptr<TDWGLWPlineObj> CreateLWPLineObj();
    std::unique_ptr<TDWGSPLineObj> CreateSPLineObj();
    // Raises "Bulge hatch not supported" for a polyline path and "Spline hatch not supported"
    // for a spline edge.
    std::unique_ptr<TDWGHatchObj> CreateHatchObj();
    std::unique_ptr<TDWGViewportEntObj> CreateViewportEntObj();

    // ---- writing: each add appends whole entities (a polyline with its vertices and end of
    // sequence) to the current block, or nothing when it fails. Angles in radians.
    std::unique_ptr<TDWGLineTypeObj> LookUpLineTypeObj();
    void AddLine(const TPoint3DDouble& pt0, const TPoint3DDouble& pt1, int32 Color, int32 Thickness,
                 const THandleStr& LinetypeHandle, const THandleStr& LayerHandle);
    // Raises EOpenDWGInternal 1 below version 5.
    void AddMLine(const TPoint3DDouble& basept, const std::vector<TMLineVertPoint>& VertPoints,
                  bool AClosed, int32 justification, const THandleStr& MLineStyle);
    // With AttributesFollow the insert waits for its attributes and MarkAttrSeqEnd.
    void AddInsert(const THandleStr& blockheaderobjhandle, const TPoint3DDouble& pt0, double xscale,
                   double yscale, double rotang, const THandleStr& LayerHandle,
                   bool AttributesFollow, bool AVisible);
    void AddAttr(const TPoint3DDouble& pt0, const TTextData& TextData, int32 Color,
                 const String& tag, const String& AttValue, const THandleStr& LayerHandle,
                 bool Invisible, bool AFramed);
    void AddAttDef(const TPoint3DDouble& pt0, const TTextData& TextData, int32 Color,
                   const String& tag, const String& prompt, const String& defaultval,
                   const THandleStr& LayerHandle, bool Invisible);
    void AddText(const TPoint3DDouble& pt0, const String& TxtStr, const TTextData& TextData,
                 int32 Color, const THandleStr& LayerHandle, bool Invisible);
    void AddMText(const TDWGMTextObj& AMTextObj, int32 Color, const THandleStr& LayerHandle,
                  bool Invisible);
    // The handle of the polyline; AFilled adds a solid hatch over the closed ring.
    THandleStr AddPolyline(const std::vector<TPoint3DDouble>& Points,
                           const std::vector<double>& ABulges, int32 Color, int32 Thickness,
                           double AWidth, bool AFilled, const THandleStr& LinetypeHandle,
                           const THandleStr& LayerHandle, bool AVisible);
    // Raises EOpenDWGInternal 4 for a rational spline's weight -1.
    void AddSPline(const TDWGSPLineObj& AsPLineObj, int32 Color, int32 Thickness, double AWidth,
                   const THandleStr& LinetypeHandle, const THandleStr& LayerHandle);
    void AddArc(const TPoint3DDouble& pt0, double radius, double StartAngle, double EndAngle,
                int32 Color, int32 Thickness, bool AFilled, const THandleStr& LinetypeHandle,
                const THandleStr& LayerHandle, bool AVisible);
    THandleStr AddCircle(const TPoint3DDouble& pt0, double radius, int32 Color, int32 Thickness,
                         bool AFilled, const THandleStr& LinetypeHandle,
                         const THandleStr& LayerHandle, bool AVisible);
    // Raises EOpenDWGInternal 1 below version 5.
    void AddEllipse(const TPoint3DDouble& pt0, const TPoint3DDouble& pt1offset,
                    double MinorToMajorRatio, double startparam, double endparam, int32 Color,
                    int32 Thickness, const THandleStr& LinetypeHandle,
                    const THandleStr& LayerHandle);
    void AddTraceOrSolid(bool Solid, const TPoint3DDouble& pt0, const TPoint3DDouble& pt1,
                         const TPoint3DDouble& pt2, const TPoint3DDouble& pt3, int32 Color,
                         int32 Thickness, const THandleStr& LinetypeHandle,
                         const THandleStr& LayerHandle, bool AVisible);
    void AddLineHatch(const THandleStr& BoundaryObjHandle,
                      const std::vector<TPoint3DDouble>& Points, int32 Color, int32 Thickness,
                      const THandleStr& LayerHandle);
    void AddCircleHatch(const THandleStr& BoundaryObjHandle, const TPointDouble& APt,
                        double ARadius, double AStartAngle, double AEndAngle, int32 Color,
                        const THandleStr& LayerHandle, bool AVisible);
    [[noreturn]] void AddImage(const TByteArray& APicture);
    // Raises EOpenDWGInternal 3 when the block holds entities already.
    void MarkBlockBegin(const TPoint3DDouble& ABasePoint);
    void MarkBlockEnd();
    void MarkAttrSeqEnd();

    // Raises EOpenDWGInternal 1 below version 4.
    void AddViewport(const TDWGViewportEntObj& AViewportEntObj);
    void DeleteAllViewports();
    void SetCurrentViewport() {}
    // A paper-space viewport on the layer "VIEWPORT" (made once).
    void AddViewportSimple(TPoint AViewportCenter, TPoint AViewportSize, TPoint AViewCenter,
                           TPoint AViewSize, int32 AID, int32 AStackValue);
    // An embedded object from its container's saved stream (a 12-byte header, then the
    // object's bytes); ARect's Top is the upper edge.
    void AddOle2Frame(const TByteArray& AContainerStream, const TRectDouble& ARect, double Z,
                      const THandleStr& ALayerHandle);
    // A picture kept in an image file beside the drawing (the caller writes the file): an image
    // entity over ARect and its definition naming AImageFile as the drawing refers to it.
    // R12 files cannot carry it; their save leaves it out and says so.
    THandleStr AddImageFile(const String& AImageFile, int APixelWidth, int APixelHeight,
                            const TRectDouble& ARect, double Z, const THandleStr& ALayerHandle);
    // The header of the entity written last.
    const TEntityHeaderData& EntityHeader() const { return FHeader; }

    TSubEntities* ReadSubEntities();
    std::unique_ptr<TPolylineArrayObj> ReadPolylineArrayObj();
    // The colour the current entity shows; ADefaultOnUnresolved for by block outside a block.
    int GetRealEntColor(int ADefaultOnUnresolved);

private:
    template <class TRec, class TData> std::unique_ptr<TRec> CreateFrom();
    template <class TRec>
    TRec* Cached(std::unique_ptr<TDWGDataObj>& Slot,
                 std::unique_ptr<TRec> (TDWGEntityList::*Make)());
    const TDbBlock* Block() const;
    TDxfDatabase& Db() const;
    TDbEntity NewEntity(int16 Type, const char* Kind) const;
    void Append(std::vector<TDbEntity> Entities);
    void Append(TDbEntity Entity);
    TBlockHeaderList* FBlockHeaderList;
    TEntityHeaderData FHeader;
    THandleStr FHeaderLineType;
    // An insert with its attributes so far, appended whole by MarkAttrSeqEnd.
    std::vector<TDbEntity> FPendingInsert;
    int FEntityListHandle = 0;
    int FCurrent = -1;
    std::unique_ptr<TSubEntities> FSubEntities;
    std::array<std::unique_ptr<TDWGDataObj>, 21> FCaches;
};

class TACADDrawing {
public:
    TACADDrawing(std::unique_ptr<TDxfDatabase> ADatabase, TDrawingCreation ACreation, int AVersion);
    ~TACADDrawing();
    TACADDrawing(const TACADDrawing&) = delete;
    TACADDrawing& operator=(const TACADDrawing&) = delete;

    int Handle() const { return FHandle; }
    TDxfDatabase& Database() const { return *FDatabase; }
    TBlockHeaderList* BlockHeaderList() const { return FBlockHeaderList.get(); }
    TOdObjectList* ObjectList() const { return FObjectList.get(); }
    TLineTypeList* LineTypeList() const { return FLineTypeList.get(); }
    TLayerList* LayerList() const { return FLayers.get(); }
    TUCSList* UCSList() const { return FUCSs.get(); }
    TVPortList* VPortList() const { return FVPorts.get(); }
    TViewList* ViewList() const { return FViews.get(); }
    TShapefileList* ShapefileList() const { return FShapeFiles.get(); }
    TRegAppList* RegAppList() const { return FRegApps.get(); }
    TDrawingHeader* DrawingHeaderDefaults() const { return FDrawingHeader.get(); }
    const TEntTypeConstsRec& EntityTypeConsts() const { return FEntityTypeConsts; }
    const TObjTypeConstsRec& ObjectTypeConsts() const { return FObjectTypeConsts; }
    TDrawingCreation DrawingCreation() const { return FDrawingCreation; }

    int DrawingACADVersion() const;
    // Writes ASCII DXF (R12 for versions 0 to 4, else R2000) through a temporary file in the
    // target folder; raises EOpenDWG naming the file for any other extension and any failure,
    // leaving an existing file as it was. The things the version could not carry are in
    // SaveMessages.
    void Save(const String& AFilename);
    void Save(const String& AFilename, QStringList& AErrorList);
    const QStringList& SaveMessages() const { return FSaveMessages; }
    // The audit: the structural faults of the drawing, nothing when it is sound.
    std::optional<QStringList> CheckDrawing(bool ASafeMode, bool AFullReport);

    // A new block definition, opened: the block header list stands on it and its entity list
    // writes into it until MarkBlockEnd.
    THandleStr AddBlock(const String& Name, const String& Descr, const TPoint3DDouble& BasePoint);
    // The paper space of one page: extents, two viewports and one viewport-table record.
    // ADrawingRect has Top above Bottom.
    void AddPaperSettings(TPoint APaperSize, TRect ADrawingRect, double AScaleFactor,
                          TPoint AModelSpacePt);
    THandleStr AddLayout(const THandleStr& ABlockHeaderObjHandle, const TDWGLayoutObj& ALayout);
    void SetLayout(const TDWGLayoutObj& ALayout);
    std::unique_ptr<TDWGLayoutObj> LookupActiveLayoutObj();
    // Where a text lands: its alignment point for an insertion point at the origin.
    TPoint3DDouble ComputeNewTextPoint(const String& ATextStr, const String& AFontFile,
                                       const TTextData& ATextData);
    THandleStr GetModelSpaceBlockHandle() const;
    THandleStr GetPaperSpaceBlockHandle() const;
    String GetFontName(const THandleStr& AShapeObjHandle);
    int CodePageNumber() const;

private:
    int FHandle;
    std::unique_ptr<TDxfDatabase> FDatabase;
    std::unique_ptr<TBlockHeaderList> FBlockHeaderList;
    std::unique_ptr<TLineTypeList> FLineTypeList;
    std::unique_ptr<TLayerList> FLayers;
    std::unique_ptr<TVPortList> FVPorts;
    std::unique_ptr<TUCSList> FUCSs;
    std::unique_ptr<TViewList> FViews;
    std::unique_ptr<TOdObjectList> FObjectList;
    std::unique_ptr<TShapefileList> FShapeFiles;
    std::unique_ptr<TRegAppList> FRegApps;
    TEntTypeConstsRec FEntityTypeConsts;
    TObjTypeConstsRec FObjectTypeConsts;
    std::unique_ptr<TDrawingHeader> FDrawingHeader;
    int FDrawingACADVersion;
    TDrawingCreation FDrawingCreation;
    QStringList FSaveMessages;
};

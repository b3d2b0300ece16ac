#pragma once

// The records the wrapper hands out: table records, entity records and layouts, each carrying
// the plain data of DwgData.h.

#include "dxf/DwgData.h"

#include <memory>
#include <vector>

class TACADDrawing;
class TBlockHeaderList;
class TDWGEntityList;
class TDWGEntityObj;
class TDWGLineTypeObj;

class TDWGDataObj {
public:
    explicit TDWGDataObj(TDWGEntityList* AEntityList = nullptr) : FEntityList(AEntityList) {}
    virtual ~TDWGDataObj() = default;
    // The entity header of the list the record was read from (its cache).
    TDWGEntityObj* EntityData() const;
    TDWGEntityList* EntityList() const { return FEntityList; }

protected:
    TDWGEntityList* FEntityList;
};

// A record over one data struct.
template <class TData> class TDWGRecord : public TDWGDataObj, public TData {
public:
    using TDWGDataObj::TDWGDataObj;
};

class TDWGLayerObj : public TDWGRecord<TLayerData> {
public:
    explicit TDWGLayerObj(TACADDrawing* ADrawing = nullptr) : FDrawing(ADrawing) {}
    int16 OdError = 0;
    // The layer's line type (a new record).
    std::unique_ptr<TDWGLineTypeObj> LookUpLineTypeObj() const;

private:
    TACADDrawing* FDrawing;
};

class TDWGLineTypeObj : public TDWGRecord<TLineTypeData> {};
class TDWGUCSObj : public TDWGRecord<TUCSData> {};
class TDWGViewObj : public TDWGRecord<TViewData> {};
class TDWGShapeFileObj : public TShapeFileData {};

class TDWGVPortObj : public TDWGRecord<TVPortData> {
public:
    // The defaults of a new viewport record of the drawing.
    static std::unique_ptr<TDWGVPortObj> CreateDefaults(TACADDrawing* ADrawing);
};

class TDWGPlotSettings : public TPlotSettingsData {};

class TDWGLayoutObj : public TLayoutData {
public:
    explicit TDWGLayoutObj(TACADDrawing* ADrawing) : FDrawing(ADrawing) {}
    // A layout with the defaults of a new layout, with plot settings.
    static std::unique_ptr<TDWGLayoutObj> CreateDefaults(TACADDrawing* ADrawing);
    TDWGPlotSettings* PlotSettings() const { return FPlotSettings.get(); }
    void SetPlotSettings(std::unique_ptr<TDWGPlotSettings> P) { FPlotSettings = std::move(P); }

private:
    TACADDrawing* FDrawing;
    std::unique_ptr<TDWGPlotSettings> FPlotSettings;
};

struct TBlockInfo {
    int16 entcolor = 0;
    THandleStr entltypeobjhandle;
    TPoint3DDouble base;
};

class TDWGEntityObj : public TDWGRecord<TEntityHeaderData> {
public:
    using TDWGRecord::TDWGRecord;
    TBlockHeaderList* FBlockHeader = nullptr;
    int32 DrawingHandle = 0;
    bool IsInvisible() const { return entflags & 4; }
    std::unique_ptr<TDWGLayerObj> LookUpLayerObj() const;
    // The line type of the list's current entity as stored (by layer and by block unresolved).
    std::unique_ptr<TDWGLineTypeObj> LookUpLineTypeObj() const;
    // The line type the entity is drawn with; AUnresolvedLinetype (the caller's) stands for a
    // by-block line type outside any block.
    std::unique_ptr<TDWGLineTypeObj>
    LookUpLineTypeObjEx(const TDWGLineTypeObj* AUnresolvedLinetype) const;
};

using TDWGLineObj = TDWGRecord<TLineData>;
using TDWGArcObj = TDWGRecord<TArcData>;
using TDWGCircleObj = TDWGRecord<TCircleData>;
using TDWGEllipseObj = TDWGRecord<TEllipseData>;
using TDWGSolidObj = TDWGRecord<TSolidData>;
using TDWGTraceObj = TDWGRecord<TSolidData>;
using TDWGTextObj = TDWGRecord<TTextRecData>;
using TDWGAttribObj = TDWGRecord<TAttribData>;
using TDWGAttDefObj = TDWGRecord<TAttDefData>;
using TDWGInsertObj = TDWGRecord<TInsertData>;
using TDWGVertexObj = TDWGRecord<TVertexData>;
using TDWGViewportEntObj_Base = TDWGRecord<TViewportEntData>;

class TDWGMTextObj : public TDWGRecord<TMTextData> {
public:
    using TDWGRecord::TDWGRecord;
    static std::unique_ptr<TDWGMTextObj> CreateDefaults(TACADDrawing* ADrawing);
};

class TDWGPLineObj : public TDWGRecord<TPLineData> {
public:
    using TDWGRecord::TDWGRecord;
    static std::unique_ptr<TDWGPLineObj> CreateDefaults(TACADDrawing* ADrawing);
};

class TDWGSPLineObj : public TDWGRecord<TSPLineData> {
public:
    using TDWGRecord::TDWGRecord;
    static std::unique_ptr<TDWGSPLineObj> CreateDefaults(TACADDrawing* ADrawing);
};

class TDWGLWPlineObj : public TDWGRecord<TLWPlineData> {
public:
    using TDWGRecord::TDWGRecord;
    bool LinesHasBulges() const { return Flag & 0x10; }
    bool LinesHasWidths() const { return Flag & 0x20; }
    bool LinesHasSameLineType() const { return Flag & 0x100; }
    bool IsClosed() const { return Flag & 0x200; }
};

class TDWGViewportEntObj : public TDWGViewportEntObj_Base {
public:
    using TDWGViewportEntObj_Base::TDWGViewportEntObj_Base;
    static std::unique_ptr<TDWGViewportEntObj> CreateDefaults(TACADDrawing* ADrawing);
    double CalcScale() const { return height / viewheight; }
    TRectDouble GetViewRect() const;
    TPoint3DDouble TransPtToPSpace(const TPoint3DDouble& AModelSpacePt) const;
};

using TByteArray = std::vector<uint8>;
struct THatchPathSeg {
    uint8 PathTypeStatus = 0; // 1 line, 2 circular arc, 3 elliptic arc, 4 spline
    TByteArray Parameters;
};
struct THatchPathRec {
    int32 PathFlag = 0;
    bool PixelSizePresent = false;
    int32 NumPathSegs = 0;
    bool BulgesPresent = false;
    std::vector<THatchPathSeg> PathSegs;
    int32 NumBoundaries = 0;
    std::vector<THandleStr> Boundaries;
};
struct THatchPath {
    int32 NumPath = 0;
    std::vector<THatchPathRec> Paths;
};

class TDWGHatchObj : public TDWGDataObj {
public:
    using TDWGDataObj::TDWGDataObj;
    TPoint3DDouble pt0;
    double angle = 0, ScaleOrSpacing = 1, PixelSize = 0;
    int32 NumPaths = 0, NumSeedPoints = 0;
    String Name;
    int32 PathBlob = 0, HatchBlob = 0, BoundaryObjBlob = 0;
    std::vector<TPointDouble> SeedPoints;
    THatchPath Path;
    int16 Associative = 0, Solidfill = 0, Style = 0, PatternType = 0, DoubleHatch = 0,
          NumDefLines = 0;
};

class TSubEntities {
public:
    // With Autoread, reads the vertices that follow the list's current polyline up to its end of
    // sequence; the list then stands on the end of sequence.
    TSubEntities(TDWGEntityList* EntityList, bool Autoread);
    virtual ~TSubEntities() = default;
    virtual TDWGDataObj* GetItem(int Index) const
    {
        return FSubEntityList.at(std::size_t(Index)).get();
    }
    virtual void AddSubEntity(TDWGEntityList* EntityList);
    int Count() const { return int(FSubEntityList.size()); }

protected:
    void AutoRead(TDWGEntityList* EntityList);
    std::vector<std::unique_ptr<TDWGDataObj>> FSubEntityList;
};

class TDWGVertexes : public TSubEntities {
public:
    TDWGVertexes(TDWGEntityList* EntityList, bool Autoread);
    void AddSubEntity(TDWGEntityList* EntityList) override;
    void AppendVertex(std::unique_ptr<TDWGVertexObj> Vertex)
    {
        FSubEntityList.push_back(std::move(Vertex));
    }
    TDWGVertexObj* GetItem(int Index) const override;
};

class TPolylineArrayObj : public TDWGDataObj {
public:
    using TDWGDataObj::TDWGDataObj;
    bool LightWeight = false;
    std::unique_ptr<TDWGPLineObj> PolyLineObj;
    // The list's sub-entity list for a polyline (FOwnedVertexes empty), an own one for a
    // lightweight polyline.
    TDWGVertexes* Vertexes = nullptr;
    std::unique_ptr<TDWGVertexes> FOwnedVertexes;
    double ActualStartWidthOfFirstVertex() const;
};

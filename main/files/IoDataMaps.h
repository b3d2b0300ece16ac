#pragma once

// Value maps of the line-format engine (.MAP files: file values to program values and back, per
// field kind), the pad, track and via shapes a PCB-style reader collects, and saved copies of a
// record's field values with the object they belong to.

#include "files/IoDataCodes.h"
#include "foundation/Geometry.h"
#include "model/MainObject.h"
#include "platform/rtl/Classes.h"

class TIoDataFields;

// Character mapping never makes a text longer than this.
constexpr qsizetype MaxMappedTextLength = 65536;

class TIoDataMap : public TMainObject {
public:
    TIoDataMap() = default;

    // When AValue is an integer n below the count and entry n equals AValue, n; otherwise the
    // list's own search (without regard to case). True when found.
    static bool FindString(const TStringList* AMapList, const String& AValue, int& MapIndex);
    // Import (MapInput) or export mapping of a value; see main/files/README.md. The untrimmed
    // value when nothing applies.
    String MapData(const String& AValue, const String& DfValue, bool MapInput);
    // Replaces the first item of every pair by the second, pair by pair, each occurrence found
    // anew from the start, at most as often as the text had characters.
    String MapCharCode(const String& TheValue, bool MapInput) const;
    // The layer of the import pair of AValue; empty when there is none.
    String GetMapToLayIn(const String& AValue) const;
    // Asks the user for the program value of an unknown file value and adds the pair; false
    // when the user cancels (or nobody can be asked).
    bool NewMapDataInserted(TStringList* AMapList, const String& AValue, int& MapIndex,
                            const String& DfValue);
    void InsertDataMapImport(const String& AMapFromIn, const String& AMapToIn,
                             const String& AMapToLayIn);
    void InsertDataMapExport(const String& AMapFromOut, const String& AMapToOut);

    TStringList MapFromIn;
    TStringList MapToIn;
    TStringList MapToLayIn;
    TStringList MapFromOut;
    TStringList MapToOut;
    String ForceSymbolValue;
    bool CreateIoMap = false;
    TDataFieldDefs df_MapType = df_NoDef;

    const String& dfMapName() const { return FdfMapName; }
    void SetdfMapName(const String& Value) { FdfMapName = Value; }
    const String& ForceProjectValue() const { return FForceProjectValue; }
    void SetForceProjectValue(const String& Value) { FForceProjectValue = Value; }
    TStringList* ReadValues() { return &FReadValues; }
    // A new, empty read-value list.
    void ClearReadValues() { FReadValues.Clear(); }

private:
    String FdfMapName;
    String FForceProjectValue;
    TStringList FReadValues;
};

class TIoDataMaps : public rtl::TObjectListOf<TIoDataMap> {
public:
    TIoDataMaps() = default;

    // Inserts an import entry into the map of the kind (made when missing). With an old map
    // file (no version) and a file value without "<" the pair is also an export pair.
    void InsertDataMapImport(const String& AMapFromIn, const String& AMapToIn,
                             const String& AMapToLayIn, TDataFieldDefs Adf_MapType,
                             const String& AdfMapName);
    void InsertDataMapExport(const String& AMapFromOut, const String& AMapToOut,
                             TDataFieldDefs Adf_MapType, const String& AdfMapName);
    void InsertReadValue(const String& AReadValue, TDataFieldDefs Adf_MapType);
    void ClearReadMapData();
    TIoDataMap* FindMapType(TDataFieldDefs Adf_MapType) const;
    TIoDataMap* FindMapName(const String& AMapName) const;
    String MapDataToLay(const String& AValue, TDataFieldDefs Adf_MapType) const;

    // Reads a map file into AIoDataMaps. AFieldNames is the field name table (FillIoFieldNames).
    // A file that cannot be read raises EReadError naming it; the maps read before stay.
    static void LoadIoDataMapFile(const String& FileName, TIoDataMaps* AIoDataMaps,
                                  const TStrings* AFieldNames);

    // The map of a kind, made (with the name) when there is none.
    TIoDataMap* MapOfKind(TDataFieldDefs Adf_MapType, const String& AdfMapName);

    String MapVersion;
};

struct TIplShape {
    bool Circle = false;
    Integer Radius = 0;
    Integer NoOfCoors = 0;
    TLongPoint Coors;
    Integer DrillSize = 0;
};

class TIplShapeObj : public TMainObject {
public:
    TIplShapeObj(const TIplShape& AIplShape, bool APadShape, int AShapeNo)
        : FIplShape(AIplShape), FPadShape(APadShape), FShapeNo(AShapeNo)
    {}
    const TIplShape& IplShape() const { return FIplShape; }
    bool PadShape() const { return FPadShape; }
    int ShapeNo() const { return FShapeNo; }

private:
    TIplShape FIplShape;
    bool FPadShape;
    int FShapeNo;
};

class TIplShapes : public rtl::TObjectListOf<TIplShapeObj> {
public:
    void InsertIplShape(const TIplShape& AIplShape, bool APadShape, int AShapeNo);
    // "#" and the diameter of a circular pad, else "#" X "," Y (Y "," X for an odd direction);
    // then "|" and the drill size. Empty when there is no pad of that number.
    String FindPadShapeString(int AShapeNo, int Direction) const;
    // The diameter of a circular track; 0 for another shape or none.
    Integer FindTrackShape(int AShapeNo) const;
    // The radius of a circular pad; 150 for another shape or none.
    Integer FindViaShape(int AShapeNo) const;

private:
    const TIplShapeObj* FindShape(int AShapeNo, bool APadShape) const;
};

class TDataObjectList : public TMainObject {
public:
    TDataObjectList(TIoDataFields* AFields, void* APointer);
    ~TDataObjectList() override;
    TIoDataFields* ObjIoDataFields() const { return FObjIoDataFields; }
    void* ObjPointer() const { return FObjPointer; }

private:
    TIoDataFields* FObjIoDataFields;
    void* FObjPointer;
};

class TDataObjectLists : public rtl::TObjectListOf<TDataObjectList> {
public:
    // Appends a copy of the field values with the pointer; nothing for no list.
    void InsertData(const TIoDataFields* AIODataFields, void* APointer);
};

#pragma once

// The drawing database: what a drawing holds, in memory. Tables, blocks with their entity lists,
// layouts and the header variables, every object with a handle from one 64-bit counter. It
// writes itself as DXF (R12 or R2000) and is read from DXF of any version (DxfIO.h).

#include "dxf/DwgData.h"

#include <QStringList>

#include <memory>
#include <unordered_set>
#include <variant>
#include <vector>

// The handles a drawing uses. Files number them from 1 up, so the low ones are bits (a large
// file's set was a hash node each, 25 MB for 500,000 handles); one far from the others, which
// would make the bits many, goes to a hash set.
class THandleSet {
public:
    // False when the handle is in the set already.
    bool Insert(THandleValue Value);
    bool Contains(THandleValue Value) const;

private:
    THandleValue Covered() const { return THandleValue(FBits.size()) * 64; }
    std::vector<quint64> FBits;
    std::unordered_set<THandleValue> FFar; // none below Covered()
    std::size_t FCount = 0;
};

struct TDxfTag {
    int Code = 0;
    String Value;
    bool operator==(const TDxfTag&) const = default;
};

// A viewport's data kept apart from its entity: as large as the other kinds together, it sized
// every entity of a drawing. Copies and compares as the data it holds.
class TViewportEntBox {
public:
    TViewportEntBox(TViewportEntData AData) // implicit: assigned as the data it boxes
        : FData(std::make_unique<TViewportEntData>(std::move(AData)))
    {}
    TViewportEntBox(const TViewportEntBox& AOther)
        : FData(AOther.FData ? std::make_unique<TViewportEntData>(*AOther.FData) : nullptr)
    {}
    TViewportEntBox(TViewportEntBox&&) noexcept = default;
    TViewportEntBox& operator=(const TViewportEntBox& AOther)
    {
        if (this != &AOther)
            FData = AOther.FData ? std::make_unique<TViewportEntData>(*AOther.FData) : nullptr;
        return *this;
    }
    TViewportEntBox& operator=(TViewportEntBox&&) noexcept = default;
    bool operator==(const TViewportEntBox& AOther) const
    {
        return FData && AOther.FData ? *FData == *AOther.FData : FData == AOther.FData;
    }
    const TViewportEntData* Get() const { return FData.get(); }
    TViewportEntData* Get() { return FData.get(); }

private:
    std::unique_ptr<TViewportEntData> FData;
};

// One entity of a block's list. Kinds the database does not model keep their tags (proxies).
struct TDbEntity {
    TEntityHeaderData Header;
    THandleStr LineType; // empty: by layer
    bool PaperSpace = false;
    String KindName; // the file's name of the kind
    std::variant<std::monostate, TLineData, TArcData, TCircleData, TEllipseData, TSolidData,
                 TTextRecData, TMTextData, TAttribData, TAttDefData, TInsertData, TPLineData,
                 TVertexData, TLWPlineData, TSPLineData, THatchDbData, TViewportEntBox,
                 TBlockBeginData>
        Data;
    std::vector<TDxfTag> ProxyTags;
    bool operator==(const TDbEntity&) const = default;
};

// The entity's data of kind T, the viewport's out of its box; nil for another kind.
template <class T> const T* EntityData(const TDbEntity& AEntity)
{
    return std::get_if<T>(&AEntity.Data);
}
template <> inline const TViewportEntData* EntityData<TViewportEntData>(const TDbEntity& AEntity)
{
    const auto* B = std::get_if<TViewportEntBox>(&AEntity.Data);
    return B ? B->Get() : nullptr;
}

struct TDbBlock {
    String Name;
    String Description;
    String XRefPath; // an external reference's file, as the file names it
    int16 Flags = 0;
    TPoint3DDouble Base;
    THandleStr ObjHandle;       // the block record
    THandleStr BeginHandle;     // its start entity
    THandleStr EndHandle;       // its end entity
    THandleStr layoutobjhandle; // null handle when it has no layout
    // A block's list begins with its start entity (type 12); model and paper space have none.
    std::vector<TDbEntity> Entities;
    bool operator==(const TDbBlock&) const = default;
};

// An object of a read file the database does not model, kept as read (without reactor groups and
// extended data) and written again in R2000 while its owner is written.
struct TDbObject {
    String KindName;
    THandleStr Handle, Owner;
    std::vector<TDxfTag> Tags; // from the 0 tag on
    bool operator==(const TDbObject&) const = default;
};

// Entries a read file's dictionary held beyond those the writer makes itself.
struct TDbDictionaryEntries {
    THandleStr Dictionary;
    std::vector<std::pair<String, THandleStr>> Entries;
    bool operator==(const TDbDictionaryEntries&) const = default;
};

struct TDbLayout {
    THandleStr ObjHandle;
    TLayoutData Layout;
    TPlotSettingsData Plot;
    // Made by the reader for a file without it: the writer needs one, look-ups see none.
    bool Supplied = false;
    bool operator==(const TDbLayout&) const = default;
};

struct THeaderVars {
    THandleStr LinetypeHandle; // current line type
    int DWGCodepage = 0;       // index into the code-page list, 0 the system's
    bool SnapOn = false;
    int16 pdmode = 0;
    double ViewSize = 297;
    double pdsize = 0;
    TPoint3DDouble extmax{420, 297, 0}, extmin, InsertionBasePoint, PaperspaceExtMax{420, 297, 0},
        PaperspaceExtMin, target, viewcenter{210, 148.5, 0};
    TPointDouble SnapSpaceXY{1, 1};
    String Menu = QStringLiteral(".");
    String AcadVer;        // $ACADVER as the file has it; empty for a new drawing
    int16 Measurement = 1; // 0 imperial, 1 metric
    int16 TileMode = 1;    // 1 model space active
    String CLayer;         // the active layer's name; empty: not in the file
    // Whether the file held $EXTMIN and $EXTMAX: the defaults above are no saved extents.
    bool HasExtMin = false, HasExtMax = false;
    bool operator==(const THeaderVars&) const = default;
};

// The code-page names the database knows, by index (0 stands for the system's code page).
const QStringList& DwgCodePageList();
int DwgCodePageCount(); // the highest valid index
// The Windows code page of a name of the list (without regard to case); 0 when it has none.
int WindowsCodePageOfDwgName(const String& Name);
// The list's name of a Windows code page, "ANSI_<n>" style as files carry it; empty when none.
String DwgNameOfWindowsCodePage(int CodePage);

class TDxfDatabase {
public:
    // A new drawing of the version with the standard records: layer "0", the line types
    // ByBlock, ByLayer and Continuous, text style Standard, application ACAD, dimension style
    // Standard, the active viewport, model and paper space with their layouts.
    explicit TDxfDatabase(int AcadVersion);
    // An empty database for the reader.
    struct EmptyTag {};
    explicit TDxfDatabase(EmptyTag);

    int AcadVersion = AcadVerR2000;
    THeaderVars Header;
    int LastError = od_Ok;

    std::vector<TLineTypeData> LineTypes;
    std::vector<TLayerData> Layers;
    std::vector<TShapeFileData> Styles;
    std::vector<TViewData> Views;
    std::vector<TUCSData> UCSs;
    std::vector<TVPortData> VPorts;
    std::vector<TNamedRecordData> AppIds;
    std::vector<TDimStyleData> DimStyles;
    std::vector<TDbBlock> Blocks;
    std::vector<TDbLayout> Layouts;
    // What a read file held that only goes back out as it came: its class definitions, its other
    // objects and the other entries of the root, group and multiline-style dictionaries.
    std::vector<TDxfTag> Classes;
    std::vector<TDbObject> Objects;
    std::vector<TDbDictionaryEntries> DictionaryEntries;
    const std::vector<std::pair<String, THandleStr>>* ExtraEntries(const THandleStr& Dict) const;

    // Handles of the tables and dictionaries, made with the database.
    enum TTableId {
        tbVPort,
        tbLType,
        tbLayer,
        tbStyle,
        tbView,
        tbUcs,
        tbAppId,
        tbDimStyle,
        tbBlockRecord,
        tbCount
    };
    std::array<THandleStr, tbCount> TableHandles;
    THandleStr RootDictionary, GroupDictionary, LayoutDictionary, MLineStyleDictionary,
        StandardMLineStyle;

    THandleStr NewHandle();
    // Marks a handle read from a file as used; false when it is used already.
    bool ClaimHandle(THandleValue Value);
    THandleValue HandSeed() const { return FNextHandle; }
    // A file read in one go claims its handles as it comes to them: until the last is claimed,
    // a handle made anew is a placeholder (DeferredHandleBase + n, the n-th made) and a file's
    // handle from DeferredHandleBase on is refused. Settling ends that and gives the
    // placeholders their handles, in the order they were made, as NewHandle would have then.
    static constexpr THandleValue DeferredHandleBase = THandleValue(1) << 63;
    void DeferNewHandles() { FDeferring = true; }
    THandleValue DeferredCount() const { return FDeferred; }
    std::vector<THandleStr> SettleNewHandles();
    void MakeStructuralHandles();

    int ModelSpaceIndex() const; // -1 when missing
    int PaperSpaceIndex() const;
    int FindBlockByHandle(const THandleStr& Handle) const;
    int FindBlockByName(const String& Name) const;
    int FindLayerByName(const String& Name) const; // without regard to case, as the tables
    int FindLayerByHandle(const THandleStr& Handle) const;
    int FindLineTypeByName(const String& Name) const;
    int FindLineTypeByHandle(const THandleStr& Handle) const;
    int FindStyleByName(const String& Name) const;
    int FindStyleByHandle(const THandleStr& Handle) const;
    int FindLayoutByHandle(const THandleStr& Handle) const;

    // A new block record with its start entity (model and paper space without one).
    TDbBlock& AddBlockRecord(const String& Name, const TPoint3DDouble& Base, int16 Flags = 0);
    // Appends an entity to a block: gives it a handle, the block as owner and, when empty, the
    // layer "0".
    TDbEntity& AddEntity(int BlockIndex, TDbEntity Entity);

    // The structural check behind the audit: one message per fault, none for a sound drawing.
    QStringList Audit() const;

private:
    THandleValue FNextHandle = 1;
    THandleSet FUsed;
    bool FDeferring = false;
    THandleValue FDeferred = 0;
};

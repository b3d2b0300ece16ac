#pragma once

// The drawing database: what a drawing holds, in memory. Tables, blocks with their entity lists,
// layouts and the header variables, every object with a handle from one 64-bit counter. It
// writes itself as DXF (R12 or R2000) and is read from DXF of any version (DxfIO.h).

#include "dxf/DwgData.h"

#include <QStringList>

#include <QByteArrayView>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <unordered_set>
#include <utility>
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

// The data of a kind larger than the others, kept apart from its entity so that it does not
// size every entity of a drawing (a drawing is mostly lines). Copies and compares as the data.
template <class T> class TEntDataBox {
public:
    TEntDataBox(T AData) // implicit: assigned as the data it boxes
        : FData(std::make_unique<T>(std::move(AData)))
    {}
    TEntDataBox(const TEntDataBox& AOther)
        : FData(AOther.FData ? std::make_unique<T>(*AOther.FData) : nullptr)
    {}
    TEntDataBox(TEntDataBox&&) noexcept = default;
    TEntDataBox& operator=(const TEntDataBox& AOther)
    {
        if (this != &AOther)
            FData = AOther.FData ? std::make_unique<T>(*AOther.FData) : nullptr;
        return *this;
    }
    TEntDataBox& operator=(TEntDataBox&&) noexcept = default;
    bool operator==(const TEntDataBox& AOther) const
    {
        return FData && AOther.FData ? *FData == *AOther.FData : FData == AOther.FData;
    }
    const T* Get() const { return FData.get(); }
    T* Get() { return FData.get(); }

private:
    std::unique_ptr<T> FData;
};

// A proxy's tags, kept apart for the same reason: most entities have none. Reads as the list.
class TProxyTags {
public:
    using TList = std::vector<TDxfTag>;
    TProxyTags() = default;
    TProxyTags(std::initializer_list<TDxfTag> ATags) { List() = ATags; }
    TProxyTags(const TProxyTags& AOther)
        : FTags(AOther.FTags && !AOther.FTags->empty() ? std::make_unique<TList>(*AOther.FTags)
                                                       : nullptr)
    {}
    TProxyTags(TProxyTags&&) noexcept = default;
    TProxyTags& operator=(const TProxyTags& AOther)
    {
        if (this != &AOther)
            FTags = AOther.FTags && !AOther.FTags->empty() ? std::make_unique<TList>(*AOther.FTags)
                                                           : nullptr;
        return *this;
    }
    TProxyTags& operator=(TProxyTags&&) noexcept = default;
    bool operator==(const TProxyTags& AOther) const { return Tags() == AOther.Tags(); }
    operator const TList&() const { return Tags(); } // implicit: read as the list
    const TList& Tags() const { return FTags ? *FTags : Empty(); }
    TList& List()
    {
        if (!FTags)
            FTags = std::make_unique<TList>();
        return *FTags;
    }
    bool empty() const { return !FTags || FTags->empty(); }
    std::size_t size() const { return FTags ? FTags->size() : 0; }
    const TDxfTag& operator[](std::size_t I) const { return (*FTags)[I]; }
    TList::const_iterator begin() const { return Tags().begin(); }
    TList::const_iterator end() const { return Tags().end(); }
    void push_back(TDxfTag ATag) { List().push_back(std::move(ATag)); }
    void reserve(std::size_t N) { List().reserve(N); }

private:
    static const TList& Empty();
    std::unique_ptr<TList> FTags;
};

// The file's name of an entity's kind. The names the database knows are one string each for
// every entity; another is the entity's own. Reads as the string.
class TKindName {
public:
    TKindName() = default;
    TKindName(const String& AName) { Set(AName); } // implicit: assigned as the string
    TKindName(QLatin1String AName) { Set(String(AName)); }
    TKindName(const TKindName& AOther) { *this = AOther; }
    TKindName(TKindName&& AOther) noexcept : FBits(AOther.FBits) { AOther.FBits = 0; }
    TKindName& operator=(const TKindName& AOther);
    TKindName& operator=(TKindName&& AOther) noexcept
    {
        std::swap(FBits, AOther.FBits);
        return *this;
    }
    ~TKindName() { Release(); }
    // The known name of the index (KnownCount of them), without looking it up.
    static TKindName Known(int AIndex);
    static int KnownIndex(QByteArrayView AName); // -1 for a name not known
    static int KnownCount();
    // The index among the kinds kept as proxies that have a type of their own; -1 for another.
    int KnownProxy() const;
    operator const String&() const { return Str(); } // implicit: read as the string
    const String& Str() const;
    bool isEmpty() const { return Str().isEmpty(); }
    friend bool operator==(const TKindName& A, const TKindName& B) { return A.Str() == B.Str(); }
    friend bool operator==(const TKindName& A, const String& B) { return A.Str() == B; }
    friend bool operator==(const TKindName& A, QLatin1String B) { return A.Str() == B; }
    friend bool operator==(const TKindName& A, const char16_t* B) { return A.Str() == B; }

private:
    void Set(const String& AName);
    void Release();
    // A known name's index * 2 + 1, or the own name's string; 0 none.
    std::uintptr_t FBits = 0;
};

// One entity of a block's list. Kinds the database does not model keep their tags (proxies).
struct TDbEntity {
    TEntityHeaderData Header;
    TDbHandle LineType; // none: by layer
    bool PaperSpace = false;
    TKindName KindName; // the file's name of the kind
    std::variant<std::monostate, TLineData, TArcData, TCircleData, TEllipseData, TSolidData,
                 TEntDataBox<TTextRecData>, TEntDataBox<TMTextData>, TEntDataBox<TAttribData>,
                 TEntDataBox<TAttDefData>, TInsertData, TPLineData, TVertexData, TLWPlineData,
                 TEntDataBox<TSPLineData>, TEntDataBox<THatchDbData>, TEntDataBox<TViewportEntData>,
                 TBlockBeginData>
        Data;
    TProxyTags ProxyTags;
    bool operator==(const TDbEntity&) const = default;
};

namespace dxfdetail {
template <class T, class TVariant> struct THolds;
template <class T, class... TKinds>
struct THolds<T, std::variant<TKinds...>> : std::bool_constant<(std::is_same_v<T, TKinds> || ...)> {
};
// The alternative the entity's data of kind T is held as: its box, where it has one.
template <class T> struct TBoxedIn {
    using Type = std::conditional_t<THolds<TEntDataBox<T>, decltype(TDbEntity::Data)>::value,
                                    TEntDataBox<T>, T>;
};
} // namespace dxfdetail

// The entity's data of kind T, out of its box where it has one; nil for another kind.
template <class T> const T* EntityData(const TDbEntity& AEntity)
{
    using TIn = typename dxfdetail::TBoxedIn<T>::Type;
    const TIn* D = std::get_if<TIn>(&AEntity.Data);
    if constexpr (std::is_same_v<TIn, T>)
        return D;
    else
        return D ? D->Get() : nullptr;
}
template <class T> T* EntityData(TDbEntity& AEntity)
{
    return const_cast<T*>(EntityData<T>(std::as_const(AEntity)));
}

template <class T> struct TIsEntDataBox : std::false_type {};
template <class T> struct TIsEntDataBox<TEntDataBox<T>> : std::true_type {};
// As std::visit over the entity's data, with the data out of its box (std::monostate for an
// entity without).
template <class TFunction, class TEntity>
decltype(auto) VisitEntityData(TFunction&& AFunction, TEntity& AEntity)
{
    return std::visit(
        [&](auto& D) -> decltype(auto) {
            if constexpr (TIsEntDataBox<std::decay_t<decltype(D)>>::value)
                return AFunction(*D.Get());
            else
                return AFunction(D);
        },
        AEntity.Data);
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
    THandleValue NewHandleValue(); // the same as a number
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

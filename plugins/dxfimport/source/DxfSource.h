#pragma once

// The drawing source of the DXF import: a read drawing seen as documents, collections and
// entities with the questions the import asks of them (class names, handles, colours, boxes,
// drawing variables, explosion). It sits on the drawing database; DWG is never read.

#include "dxf/DxfDatabase.h"

#include "platform/rtl/Exceptions.h"

#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <optional>

MRL_DECLARE_EXCEPTION(EImportDWGError, Exception)
MRL_DECLARE_EXCEPTION(EInvalidDWGVersion, EImportDWGError)
// A file the reader cannot take: its message names the file and the line.
MRL_DECLARE_EXCEPTION(EDamagedDrawing, EImportDWGError)
MRL_DECLARE_EXCEPTION(EImportDWGEntityError, EImportDWGError)

// The message a .dwg or .dwt gets (the file given); by default the program's text for it.
using TDwgRefusalText = std::function<String(const String& AFileName)>;
void SetDwgRefusalText(TDwgRefusalText AText);
String DwgRefusalText(const String& AFileName);
// The text with the file in place of its "%s"; the file alone when the text is missing (a
// language library not found), so a failure still names it.
String TextNamingFile(const String& AText, const String& AFileName);
// Whether the name ends in .dwg or .dwt (without regard to case).
bool IsDwgFileName(const String& AFileName);

// A box of world points; invalid (min above max) when the entity has no geometry.
struct TDxfBox {
    TPoint3DDouble Min{1e20, 1e20, 1e20};
    TPoint3DDouble Max{-1e20, -1e20, -1e20};
    bool Valid() const { return Max.X >= Min.X && Max.Y >= Min.Y && Max.Z >= Min.Z; }
    void Add(const TPoint3DDouble& P);
    void Add(const TDxfBox& B);
};

// Rotation about Z, scale and translation plus the plane of an extrusion: what places a block's
// entities through an insert.
struct TDxfTransform {
    // Row-major 3x4: world = M * (x, y, z, 1).
    std::array<double, 12> M{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    TPoint3DDouble Apply(const TPoint3DDouble& P) const;
    TPoint3DDouble ApplyVector(const TPoint3DDouble& V) const;
    TDxfTransform Then(const TDxfTransform& Outer) const; // this first, then Outer
    static TDxfTransform Ocs(const TPoint3DDouble& Extrusion);
};

class TDxfSourceDocument;

// The defined kinds of the proxies the database keeps with their tags.
enum class TDxfProxyKind {
    None,
    Point,
    Face3D,
    Dimension,
    Leader,
    Tolerance,
    Ole2Frame,
    Image,
    Other
};

// One entity: a block's entity in the database, or one made by an explosion (then owned by the
// list the explosion returned).
// A hatch's pattern explodes into at most this many lines.
constexpr std::size_t MaxHatchLines = 100000;

class TDxfSourceEntity {
public:
    TDxfSourceEntity(TDxfSourceDocument* ADoc, const TDbEntity* AEntity, int ABlock, int AIndex);

    const TDbEntity& Db() const { return *FEntity; }
    int BlockIndex() const { return FBlock; }
    int Index() const { return FIndex; } // in its block's list; -1 for a made entity

    // "AcDbLine", "AcDbBlockReference", ...; a proxy of an unknown kind: "AcDbProxyEntity".
    String ClassName() const;
    String KindName() const { return FEntity->KindName; }
    String Handle() const; // hex, upper case
    // Where it began in its file ("line N", "byte N" of a binary one); empty for a made entity.
    // Reads the file: for messages.
    String Place() const;
    String Layer() const;
    // 0 by block, 256 by layer, 1 to 255 the index.
    int ColorIndex() const { return FEntity->Header.entcolor; }
    // 0xRRGGBB of the entity's own true colour, -1 none.
    int TrueColor() const { return FEntity->Header.TrueColor; }
    String LineType() const; // "ByLayer" when the entity names none
    int LineWeight() const { return FEntity->Header.LineWeight; }
    bool Visible() const { return (FEntity->Header.entflags & 4) == 0; }
    TPoint3DDouble Extrusion() const;

    // The entity's box in its block's coordinates; invalid without geometry.
    TDxfBox BoundingBox() const;

    TDxfProxyKind ProxyKind() const;
    // Decoded proxies: the points and values of their tags.
    TPoint3DDouble ProxyPoint(int ACode, const TPoint3DDouble& ADefault = {}) const;
    std::vector<TPoint3DDouble> ProxyPoints(int ACode) const; // every occurrence, in order
    String ProxyString(int ACode) const;
    int ProxyInt(int ACode, int ADefault = 0) const;
    String DimensionBlock() const { return ProxyString(2); }
    int Face3DInvisibleEdges() const { return ProxyInt(70); }

    // Block references.
    bool IsBlockReference() const;
    String BlockName() const;
    bool IsExternalReference() const;
    String ExternalPath() const;
    TDxfTransform InsertTransform() const;
    // The attributes that follow an insert (entities of its list).
    std::vector<TDxfSourceEntity> Attributes() const;
    // Vertices of a polyline (the list's entities up to the end of sequence).
    std::vector<const TDbEntity*> Vertices() const;

    // Viewports.
    int StandardScale() const;
    double CustomScale() const; // paper height / view height
    bool ViewportOn() const;
    bool ViewportDisplayed() const;
    TPoint3DDouble ViewCenter() const;

    // Explosion into new entities with new handles: an insert's block entities placed by the
    // insert (circles and arcs under unequal scales become ellipses, nested inserts stay), a
    // polyline into lines and arcs. False for other kinds.
    bool Explode(std::vector<TDbEntity>& AOut) const;

private:
    bool ExplodeProxy(std::vector<TDbEntity>& AOut) const;

public:
private:
    friend class TDxfSourceDocument;
    TDxfSourceDocument* FDoc;
    const TDbEntity* FEntity;
    int FBlock;
    int FIndex;
};

// The entities of one block in file order, without vertices, attributes, ends of sequences and
// the block's start.
class TDxfSourceBlock {
public:
    TDxfSourceBlock(TDxfSourceDocument* ADoc, int ABlock);
    String Name() const;
    TPoint3DDouble BasePoint() const;
    bool IsLayout() const; // model or paper space
    String Handle() const; // of its block record, hex, upper case
    bool IsXRef() const;
    String XRefPath() const;
    int Count() const { return int(FItems.size()); }
    TDxfSourceEntity Item(int AIndex) const;
    // Walks the entities one at a time: false once past the last.
    class TEnumerator {
    public:
        explicit TEnumerator(const TDxfSourceBlock& ABlock) : FBlock(ABlock) {}
        bool Next(std::optional<TDxfSourceEntity>& AEntity);

    private:
        const TDxfSourceBlock& FBlock;
        int FPos = 0;
    };
    TEnumerator Enumerate() const { return TEnumerator(*this); }
    // The box of every entity, cached.
    TDxfBox Extents() const;
    int Index() const { return FBlock; }
    // A 3-D polyline through the flat list x0 y0 z0 x1 ...
    TDxfSourceEntity AddPolyline3D(const std::vector<double>& ACoordinates);

private:
    void Refresh();
    TDxfSourceDocument* FDoc;
    int FBlock;
    std::vector<int> FItems;
};

struct TDxfLayerInfo {
    String Name;
    int Color = 7;      // index; negative: off
    int TrueColor = -1; // 0xRRGGBB
    String LineType;
    int LineWeight = -3;
    bool Frozen = false, Locked = false, Off = false;
};

struct TDxfTextStyleInfo {
    String Name;
    String FontFile;
    String TypeFace; // from the style's extended data; else the font file
    bool Bold = false, Italic = false;
    double Height = 0, WidthFactor = 1, Oblique = 0;
};

struct TDxfLayoutInfo {
    String Name;
    int TabOrder = 0;
    int BlockIndex = -1; // its space
    TPlotSettingsData Plot;
};

class TDxfSourceDocument {
public:
    // Reads the file: a .dwg/.dwt, a file that cannot be read or a malformed one raises
    // EInvalidDWGVersion with a message naming the file (and the line).
    static std::unique_ptr<TDxfSourceDocument> Open(const String& AFileName, bool AReadOnly = true);
    explicit TDxfSourceDocument(std::unique_ptr<TDxfDatabase> ADb, const String& AFileName = {});
    ~TDxfSourceDocument();

    TDxfDatabase& Database() { return *FDb; }
    const TDxfDatabase& Database() const { return *FDb; }
    const String& FileName() const { return FFileName; }

    TDxfSourceBlock& ModelSpace();
    TDxfSourceBlock& PaperSpace();
    // Every block record, model and paper space included, in table order.
    int BlockCount() const { return int(FDb->Blocks.size()); }
    TDxfSourceBlock& Block(int AIndex);
    TDxfSourceBlock* FindBlock(const String& AName);
    std::vector<TDxfLayerInfo> Layers() const;
    std::vector<TDxfTextStyleInfo> TextStyles() const;
    std::vector<TDxfLayoutInfo> Layouts() const;
    std::vector<TViewData> Views() const { return FDb->Views; }
    QStringList RegisteredApplications() const;

    // Spaces: 1 model, 0 paper; from $TILEMODE at opening.
    int ActiveSpace() const { return FActiveSpace; }
    void SetActiveSpace(int ASpace) { FActiveSpace = ASpace; }
    String ActiveLayer() const;
    String ActiveLayout() const;
    // The paper-space viewport model space was entered through (-1: none).
    int ActivePViewport() const { return FActivePViewport; }
    void SetActivePViewport(int AEntityIndex) { FActivePViewport = AEntityIndex; }
    bool MSpace() const { return FMSpace; }
    void SetMSpace(bool AOn) { FMSpace = AOn; }

    // "MEASUREMENT" (int), "EXTMIN", "EXTMAX", "VIEWCTR" (3-D points as a list of three
    // doubles), "ACADVER", "CLAYER", "TILEMODE"; invalid for others. The name may begin with "$".
    QVariant GetVariable(const String& AName) const;
    bool HasSavedExtents() const { return FDb->Header.HasExtMin && FDb->Header.HasExtMax; }
    // The file-type code of $ACADVER (1 R12, 5, 9, 13, 25, 37, 49, 61, 73); -1 unknown.
    int OriginalFileType() const;
    // Writes DXF: code 1 (and the older DXF codes) R12, the other DXF codes R2000; a DWG or
    // template code raises EInvalidDWGVersion with the DWG text. Messages of the writer kept.
    void SaveAs(const String& AFileName, int AFileType);
    QStringList SaveMessages() const { return FSaveMessages; }
    void Regenerate() {}
    void Close();
    bool Closed() const { return !FDb; }
    // Adds a frame (closed 3-D polyline of the rectangle) to the block.
    void AddFrameToAcadBlock(const String& ABlockName, double AMinX, double AMinY, double AMaxX,
                             double AMaxY);

    // The box of a block, cached (an insert's box is its block's placed).
    TDxfBox BlockExtents(int ABlock);
    void InvalidateExtents(int ABlock);
    String LayerName(const THandleStr& AHandle) const;
    String LineTypeName(const THandleStr& AHandle) const;
    THandleStr NewHandle() { return FDb->NewHandle(); }

private:
    std::unique_ptr<TDxfDatabase> FDb;
    String FFileName;
    std::vector<std::unique_ptr<TDxfSourceBlock>> FBlocks;
    std::map<int, TDxfBox> FBlockBoxes;
    std::vector<int> FBoxing; // blocks being measured (a block inserting itself)
    int FActiveSpace = 1;
    int FActivePViewport = -1;
    bool FMSpace = false;
    QStringList FSaveMessages;
};

// Whether a file-type code is one of DXF, of DWG or of a template.
bool IsDxfFileType(int AFileType);
// The file-type code of a $ACADVER text; -1 unknown.
int FileTypeOfAcadVer(const String& AAcadVer);

// Bounding box of one entity of a block's list (the list needed for polylines and inserts).
TDxfBox EntityBox(TDxfSourceDocument& ADoc, const TDbBlock& ABlock, std::size_t AIndex);
TDxfBox EntityBox(TDxfSourceDocument& ADoc, const TDbEntity& AEntity,
                  const std::vector<const TDbEntity*>& AVertices = {});

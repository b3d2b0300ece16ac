#pragma once

// The line and wire object TGdrLine: a polyline, a wire or a closed figure of a page or a symbol
// figure, with its points, its look, its flags and, for a part line, its line texts.

#include "model/ComponentCharacteristics.h"
#include "model/LineStyles.h"
#include "model/Markable.h"
#include "model/ModelTypes.h"
#include "model/ObjectLists.h"
#include "model/SymbolParts.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class TLineTexts;   // the four texts of a part line (text lists)
class TDefTexts;    // the project's default texts
class TObjectRefID; // a reference designation
class TLines;
class TJoins;
class TDrawControl;

// Status bits of a line. Bits 16 and 32 mean Extended and Open for the box styles; for the other
// styles 32 together with 128 makes a jumper link.
constexpr Cardinal gl_UseAltPen = 0x1;
constexpr Cardinal gl_Curved = 0x2;
constexpr Cardinal gl_ArcLine = 0x4;
constexpr Cardinal gl_Filled = 0x8;
constexpr Cardinal gl_Extended = 0x10;
constexpr Cardinal gl_Open = 0x20;
constexpr Cardinal gl_JumperLink = 0x20;
constexpr Cardinal gl_SignalsJoint = 0x40;
constexpr Cardinal gl_Electrical = 0x80;
constexpr Cardinal gl_ShowSignal = 0x8000000;

// Point limits: a line takes at most this many points, a curved line fewer.
constexpr int MaxLinePoints = 1024;
constexpr int MaxCurvedLinePoints = 85;

// Internal automation ids of lines made by the layout router carry these bits; bit 27 marks one
// the user has edited since.
constexpr Cardinal RouterLineIdMask = 0xF4000000;
constexpr Cardinal RouterLineEditedBit = 0x8000000;
// The router's own lines (all four top bits) that are not routed wires (bit 26) but its force
// arrows (bit 24) and air links (bit 25, which also marks the stand-in of a failed route and the
// verticals of an isometric page): what it draws to show the placement, not the wiring.
constexpr Cardinal RouterOwnLineBits = 0xF0000000;
constexpr Cardinal RouterWireBit = 0x4000000;
constexpr Cardinal RouterAidBits = 0x3000000;

// A change of place applied to a line's texts and data fields along with its points.
struct TLineTransform {
    enum TKind {
        lt_Offset,
        lt_Rotate, // about (0, 0); texts at (0, 0, 0) stay
        lt_Mirror, // about the axes through (0, 0)
        lt_Scale   // about Ref
    };
    TKind Kind = lt_Offset;
    T3DLongPoint Offset;
    Integer Angle = 0;
    bool Vertical = false;
    double Scale = 1;
    T3DLongPoint Ref;
};

// A line's texts and data fields follow its points; a text at (0, 0, 0) is a text never placed
// and stays there when the line turns or is mirrored.
void TransformLineTexts(TTexts& ATexts, const TLineTransform& ATransform);

// How a line's texts and data fields are drawn along with it.
enum class TLineTextDraw {
    Draw,
    UnDraw,
    HighLight
};

// Lays out a part line's texts along the line for the page scale; the editing operations that
// define it fill it. Until then RestoreLineTextData raises EInvalidOpException.
class TGdrLine;
using TRestoreTextDataHook = std::function<void(TGdrLine& ALine, TDrawControl*, double AScale)>;
void SetRestoreTextDataHook(TRestoreTextDataHook AHook);
bool HasRestoreTextDataHook();

// The points of a line. Adding or taking out a point reports the line as changed (the
// geometry revision moves on), and the points of a line's own list know their line.
class TLinePoints : public TObjectList {
public:
    explicit TLinePoints(int ACapacity, const TObject* ALine = nullptr);
    ~TLinePoints() override;
    void ObjectNotify(TObject* Item, TListNotification Action) override;
    // The point at AIndex; nil for an entry that is no join point.
    TJoinPoint* Point(int AIndex) const;

private:
    int FForeign = 0; // entries that are not join points
    const TObject* FLine;
    // Most lines have two points: theirs live here (list storage).
    void* FSlots[2];
};

class TGdrLine : public TStatusObject, public TMarkable {
public:
    // A line without points with room for NoOfPoints, layer 0, state 0, no texts and no data
    // fields. The distance of a style up to 13 is stored as 0.
    TGdrLine(int NoOfPoints, TLineStyle AStyle, Integer AWidth, Integer ADist, TColor APenIndex);
    // Frees the line texts, the data fields and the points.
    ~TGdrLine() override;
    TGdrLine(const TGdrLine&) = delete;
    TGdrLine& operator=(const TGdrLine&) = delete;

    // ---- virtual operations
    virtual TObjectType LineObjectType() const { return ot_Line; }
    // An empty line of the same class; CreateCopy and Copy start from it.
    virtual TGdrLine* NewEmptyLine(int ACapacity) const;
    virtual void SetLay(Byte Value);
    // A line with this line's parameters (CopyParms) and no points.
    virtual TGdrLine* CreateCopy(int PointNo) const;
    // Tells caches of positions that the line changed (the lists' search index).
    virtual void Changed();
    // Status, look, layer, state, group, draw order, ids, copies of the texts and data fields.
    void CopyParms(const TMainObject* ALine) override;
    // Marks the points inside as selected and each segment with both ends inside as selected on
    // its first point, clears the marks of the others; true when any point is inside.
    virtual bool InArea(const TLongBox& AArea);
    virtual bool SetDataTagNos();
    virtual void OffsetMove(const T3DLongPoint& AOffset);
    // Shifts the line so that its first point lands on APoint; ALay >= 0 becomes its layer.
    virtual void Move(TDrawControl* ADCt, const T3DLongPoint& APoint, Integer ALay, bool UndrawIt);
    virtual void Place(TDrawControl* ADCt, const T3DLongPoint& APoint, Integer ALay, bool DrawIt);
    // Turns the points (only the selected ones with OnlySelected) about (0, 0).
    virtual void Rotate(bool OnlySelected, Integer ADeltaDir);
    // Scales the points about ARef; with Allways the band width of a box style scales too.
    virtual void ScaleLine(double AScale, const T3DLongPoint& ARef, bool Allways);

    TGdrLine* Copy() const override;
    // The line's own read-write properties, in declaration order, then the roots'.
    void PropertiesAssign(const TMainObject* AObject) override;
    int SizeIs() const override;
    bool ObjCompare(const TMainObject* AObject) const override;
    bool Empty() const override { return Count() == 0; }
    void Draw(TDrawControl* ADCt) override;
    // The window pixels the line may draw on (TDrawControl::PageBox): told only for a straight
    // line of a stroke style without marks, texts or data fields.
    bool PixelsReached(const TDrawControl& ADCt, TRect& APixels) const;
    int DrawOrder() const override { return FDrawOrder; }
    void SetDrawOrder(int Value) override { FDrawOrder = Value; }
    // The line and its points.
    void SetVisible(bool Value) override;
    String GetDebugString() const override;

    // ---- points
    TLinePoints* Points() const { return &FPoints; }
    int Count() const { return FPoints.Count(); }
    TJoinPoint* Point(int AIndex) const { return FPoints.Point(AIndex); }
    TJoinPoint* FirstPoint() const;
    TJoinPoint* LastPoint() const;
    // The following point; nil for the last point or a point not in the line.
    TJoinPoint* NextPoint(const TStatusPoint* APoint) const;
    // The preceding point; the point itself for the first point or a point not in the line.
    TJoinPoint* PrevPoint(const TStatusPoint* APoint) const;
    bool IsEndingPoint(const TStatusPoint* APoint) const;
    // The segment that starts (StartOfSeg) or ends at APoint is the first or the last one.
    bool IsEndingSegment(const TStatusPoint* APoint, bool StartOfSeg) const;
    // The end points that belong to join groups, else nil.
    void GetJoinPoints(TJoinPoint*& P1, TJoinPoint*& P2) const;
    // The last point when APoint is the first, else the first.
    TJoinPoint* GetOpposEndPoint(const TStatusPoint* APoint) const;
    // The second point when APoint is the first, else the second-last.
    TJoinPoint* GetEndPointNabor(const TStatusPoint* APoint) const;
    // Of the two end points the joined one nearer to APoint (the first on a tie); nil when
    // neither end is joined.
    TJoinPoint* NearestJointPoint(const TStatusPoint* APoint) const;
    // A new point for this line, not yet in it: AStatus with the line's jumper link and
    // visibility.
    TJoinPoint* MakeLinePoint(const T3DLongPoint& APos, Cardinal AStatus) const;
    // A new point at APos with status 0, the line's jumper link and visibility; nil when the line
    // is full (1024 points, 85 for a curved line).
    TJoinPoint* AddLinePoint(const T3DLongPoint& APos);
    // The same at APoint's position with APoint's status without bit 8 and the run-time marks.
    TJoinPoint* InsertLinePoint(const TJoinPoint* APoint);
    // A new point at APos after After (at the front for nil); nil when full or After is not here.
    TJoinPoint* InsertLinePointAfter(const TJoinPoint* After, const T3DLongPoint& APos);
    // Points along a circular arc from the last point to ALPoint (bend angle 2 atan |factor|,
    // turning left for a positive factor), then ALPoint itself; false when the line is full.
    bool InsertBendingPoint(const TJoinPoint* ALPoint, double BendFactor);
    void SetPointAt(int AIndex, const T3DLongPoint& APos);
    // Cuts the line to ACount points, freeing the rest.
    void Shrink(int ACount);

    // ---- geometry
    // The direction of the segment between APoint and its neighbour (the next point, the previous
    // one for the last point) as an undirected angle 0..1799 in the plane AOrient; returns the
    // neighbour. EIntOverflow when a difference leaves 32 bits.
    TJoinPoint* GetAngle(const TJoinPoint* APoint, TXYDirection& AOrient, Integer& AAngle) const;
    // For a horizontal segment from StartP SetP takes APoint's Y, for a vertical one its X.
    bool ALignPoint(const TJoinPoint* StartP, TJoinPoint* SetP, const T3DLongPoint& APoint);
    void LineLongRect(TLongRect& ARect) const;
    void LineLongBox(TLongBox& ABox) const;
    Integer LineLength() const;
    bool InRectArea(const TLongRectPoints& ARectArea, Integer ADir, TXYDirection AOrient) const;
    // The index i of the segment from point i-1 to point i that holds APos (the first one),
    // -1 when none.
    int PosInLineSegment(const T3DLongPoint& APos) const;
    int SegmentCount() const { return Count() > 1 ? Count() - 1 : 0; }
    // The longest segment by 3-D length (the first of equals); no points and 0 for a line of
    // fewer than two points.
    void GetLongestSegment(TJoinPoint*& P1, TJoinPoint*& P2, Integer& ALength) const;
    // The middle of the segment from point AIndex to the next.
    T3DLongPoint GetCenterOfLineSegment(int AIndex) const;
    // The text position lies within 10000 / AScale of the segment (see main/model/README.md).
    bool IsTextPosAtSegment(const T3DLongPoint& ATextPos, const T3DLongPoint& P1,
                            const T3DLongPoint& P2, double AScale = 1) const;
    // The screen rectangle of the segment from point AIndex to the next.
    bool LineSegmentRect(TDrawControl* ADCt, int AIndex, TRect& ARect) const;
    // The drawn point nearest to APos: on the path, or on the band border for a box style.
    T3DLongPoint FindNearestGraphicPoint(const T3DLongPoint& APos, double APageScale = 1) const;
    // At least four points, APoint is an end point, and first and last lie at one spot.
    bool ClosedEndPoint(const TStatusPoint* APoint, int& AIndex) const;
    bool ClosedLine() const;
    // The half width of the band of a box style in document units, 0 for other styles.
    double BandHalfWidth(double APageScale) const;

    // ---- edits
    void Mirror(bool Vertical, bool OnlySelected);
    bool CanUnite(const TGdrLine* ALine) const;
    // Takes over ALine's points (the point objects, keeping their join groups): InsertLine puts
    // them before the first point, else after the last; FromFirstPoint takes them from ALine's
    // first point on, else from its last point back. A first taken point at the spot of the end
    // it meets is freed instead. ALine is left without points. False when the result would be
    // too long (nothing changes then). The freed point leaves its group through AJoins, so a
    // group it leaves with one member is no longer listed.
    bool UniteLine(bool FromFirstPoint, bool InsertLine, TGdrLine* ALine, TJoins* AJoins);
    // Unites this line with the lines joined to its ends (see main/model/README.md).
    void UniteJointEqualLines(TLines* ALines, TJoins* AJoins);
    // The same with a quicker way to find the line of a point; AOnUnite takes every line united
    // into this one (left without points) and disposes of it.
    using TLineOfPoint = std::function<TGdrLine*(const TStatusPoint*)>;
    void UniteJointEqualLines(TLines* ALines, TJoins* AJoins, const TLineOfPoint& AFind,
                              const std::function<void(TGdrLine*)>& AOnUnite);
    // Removes every point at the position of the previous point; a joined point is kept in favour
    // of an unjoined neighbour. With AJoins the groups stay right. True when any went.
    bool RemoveZeroVectors(TJoins* AJoins = nullptr);
    bool AnyExtendedSegments() const;
    void RemoveExtendedSegments();
    // Toggles the corner at APoint between 90 degrees and a chamfer of ABend (see
    // main/model/README.md). The point taken out is not freed: the caller owns SkipPoint.
    bool Toggle45_90dgCorner(TJoinPoint* APoint, Integer ABend, int& SkipIndex,
                             TJoinPoint*& SkipPoint, TJoinPoint*& NewPoint);
    // Makes the outline a cloud of arcs of at most AArc chord, bulging outwards (a closed
    // outline runs counter-clockwise afterwards); ACenter gets its middle.
    void CreateCloud(Integer AGrid, Integer AArc, T3DLongPoint& ACenter);
    void SetNormalLine();
    // EInvalidOperation for a line of more than 85 points.
    void SetCurvedLine();
    void SetArcLine();
    bool CurvedLine() const { return LongHasBits(LStatus, gl_Curved); }
    bool ArcLine() const { return LongHasBits(LStatus, gl_ArcLine); }

    // ---- selection marks of the points
    void SelectAllPoints();
    void UnSelectAllPoints();
    bool AllPointsSelected() const;
    // Marks the segment that starts (StartOfSeg) or ends at APoint; ThisSegmentOnly clears the
    // other marks first.
    void SelectSegment(TJoinPoint* APoint, bool StartOfSeg, bool ThisSegmentOnly);

    // ---- part lines
    bool PartLine() const { return FLineTexts != nullptr; }
    TLineTexts* LineTexts() const { return FLineTexts; }
    // Takes over ATexts and frees the texts held before.
    void SetLineTexts(TLineTexts* ATexts);
    // Gives up the texts (or data fields) without freeing them.
    TLineTexts* ExtractLineTexts() { return std::exchange(FLineTexts, nullptr); }
    IDataFieldList* ExtractDataFields() { return std::exchange(FDataFields, nullptr); }
    // Gives a plain line texts made from ADefTexts and AScale, and takes them from a part line.
    void PartLineSwitch(TDefTexts* ADefTexts, double AScale);
    bool CanSetLineTexts(TDefTexts* ADefTexts, const String& AName, const String& AFunction,
                         const String& AArticle, const String& AType, double AScale);
    double Quantity() const;
    void SetQuantity(double Value);
    void MoveLinePointAndTexts(TJoinPoint* APoint, const T3DLongPoint& APos);
    // A part line's texts of the segment OldP1-OldP2 follow it to NewP1-NewP2 (a reference
    // frame moves its own texts); texts marked processed stay, moved ones are marked.
    virtual void MoveLineSegmentTexts(TMainTextType ATextType, const T3DLongPoint& NewP1,
                                      const T3DLongPoint& NewP2, const T3DLongPoint& OldP1,
                                      const T3DLongPoint& OldP2);
    void RestoreLineTextData(TDrawControl* ADCt, double AScale);
    // AMismatch when set; else AValue := this line's text (3 name, 4 type, 5 article,
    // 6 function) and true when both lines' texts are not blank and differ ignoring case.
    bool LineDataMismatch(const TGdrLine* ALine, TMainTextType ATextType, bool AMismatch,
                          String& AValue) const;
    // The name text's string, empty without texts.
    String ComponentName() const;
    TObjectRefID* ComponentRefID() const;
    // A new characteristics view of the line (made by the component identity).
    IElComponentCharacteristicsPtr ComponentCharacteristics() const;
    TDataFields* DataFields() const { return FDataFields ? FDataFields->DataFieldList() : nullptr; }
    IDataFieldList* DataFieldList() const { return FDataFields; }
    // Takes over AFields and frees the fields held before.
    void SetDataFields(IDataFieldList* AFields);

    // ---- attributes
    TLineStyle LineStyle() const { return TLineStyle(FLineStyle); }
    void SetLineStyle(TLineStyle Value);
    // The fill of the style table entry the line was drawn with; for the custom pattern the
    // pattern number. One stored byte with Pattern.
    TFillStyle FillStyle() const { return TFillStyle(FPattern); }
    void SetFillStyle(TFillStyle Value) { SetPattern(Byte(Value)); }
    Byte Pattern() const { return FPattern; }
    void SetPattern(Byte Value);
    TColor PenIndex() const { return FPenIndex; }
    void SetPenIndex(TColor Value) { FPenIndex = Value; }
    Integer PenWidth() const { return FPenWidth; }
    void SetPenWidth(Integer Value) { FPenWidth = Value; }
    Integer Distance() const { return FDistance; }
    void SetDistance(Integer Value);
    Byte Lay() const { return FLay; }
    Integer State() const { return FState; }
    void SetState(Integer Value) { FState = Value; }
    Integer ObjGrpID() const { return FObjGrpID; }
    void SetObjGrpID(Integer Value) { FObjGrpID = Value; }
    bool Filled() const { return LongHasBits(LStatus, gl_Filled); }
    // Filling also sets pen width 100, style ls_Solid and distance 0.
    void SetFilled(bool Value);
    bool UseAltPen() const { return LongHasBits(LStatus, gl_UseAltPen); }
    void SetUseAltPen(bool Value) { SetLongBits(LStatus, gl_UseAltPen, Value); }
    bool Electrical() const { return LongHasBits(LStatus, gl_Electrical); }
    // Clearing it also ends a jumper link.
    void SetElectrical(bool Value);
    bool JumperLink() const;
    // A jumper link is electrical; ignored for box styles. The points follow.
    void SetJumperLink(bool Value);
    bool SignalsJoint() const { return LongHasBits(LStatus, gl_SignalsJoint); }
    // Clearing it also clears the mark of every point.
    void SetSignalsJoint(bool Value);
    bool ShowSignal() const { return LongHasBits(LStatus, gl_ShowSignal); }
    void SetShowSignal(bool Value) { SetLongBits(LStatus, gl_ShowSignal, Value); }
    bool Extended() const;
    void SetExtended(bool Value);
    bool Open() const;
    void SetOpen(bool Value);
    // The per-point flags for the whole line: read true when any point has it, written to all.
    bool WithArrows() const;
    void SetWithArrows(bool Value);
    bool WithInsulations() const;
    void SetWithInsulations(bool Value);
    bool WithOutWireNo() const;
    // Ignored for box styles.
    void SetWithOutWireNo(bool Value);
    bool GetIsCableWire() const { return FCableWire; }
    void SetIsCableWire(bool Value) { FCableWire = Value; }
    bool LineRoutedByRouter() const;
    // A force arrow or air link of the layout router: a screen aid, left out wherever the
    // screen markers are (printing, the PDF, the print preview, pictures of the drawing).
    bool RouterScreenAid() const;
    void SetRoutedLineEditedByUser();
    // The page (the owner of the line list) that holds the line, nil when none.
    TObject* LineOnPageNo() const;
    TLines* OwnerLines() const { return FOwnerLines; }
    void SetOwnerLines(TLines* Value) { FOwnerLines = Value; }

    Integer FInternalPIDID = 0;

    // ---- drawing
    void UnDraw(TDrawControl* ADCt);
    // Exclusive-or drawing in AColor, with markers at the points: twice restores the picture.
    void HighLight(TDrawControl* ADCt, bool WithMarkers, TColor AColor);
    // Moved by MoveOffset; a line using the alternative pen takes AltPenWidth and AltPenIndex.
    void OffsDraw(TDrawControl* ADCt, Integer AltPenWidth, TColor AltPenIndex,
                  const T3DLongPoint& MoveOffset);
    void OffsUnDraw(TDrawControl* ADCt, Integer AltPenWidth, const T3DLongPoint& MoveOffset);
    void DrawCurvedLineEx(TDrawControl* ADCt);
    // The path as drawn (curved, arc or straight) in document units, moved by AOffset.
    TDocPath DrawnPath(const T3DLongPoint& AOffset = {}) const;
    // Draws with gaps at crossings (the line list computes them).
    void DrawWithGaps(TDrawControl* ADCt, const std::vector<TLineGap>& AGaps, bool AUndraw);

    // ---- TMarkable
    TMarkableKind MarkableKind() const override { return mk_Line; }
    bool MarkArticleBlank() const override;
    bool MarkElectrical() const override { return Electrical(); }
    bool MarkJumperLink() const override { return JumperLink(); }
    bool MarkShowSignal() const override { return ShowSignal(); }

protected:
    struct TDrawParams {
        T3DLongPoint Offset;
        bool Undraw = false;
        bool AltPen = false;
        Integer AltPenWidth = 0;
        TColor AltPenIndex = 0;
        const std::vector<TLineGap>* Gaps = nullptr;
    };
    void DrawLine(TDrawControl* ADCt, const TDrawParams& AParams);
    void FreeAttachments();
    // Applies new positions to the points, all or nothing, and the transform to the texts.
    void CommitPositions(const std::vector<std::pair<TJoinPoint*, T3DLongPoint>>& ANew,
                         const TLineTransform* ATextTransform);
    void TransformAttachments(const TLineTransform& ATransform);
    bool Full(int AExtra = 1) const;

private:
    // Held in place: a load makes lines by the hundred thousand, and a list apart cost each one
    // allocation more. Freed after the texts; the members after it own nothing.
    mutable TLinePoints FPoints;
    TLineTexts* FLineTexts = nullptr;
    IDataFieldList* FDataFields = nullptr;
    TLines* FOwnerLines = nullptr;
    Integer FPenWidth;
    Integer FDistance = 0;
    Integer FState = 0;
    Integer FObjGrpID = 0;
    Integer FDrawOrder = 0;
    TColor FPenIndex;
    Byte FLineStyle;
    Byte FPattern = 0;
    Byte FLay = 0;
    bool FCableWire = false;
};

class TGdrText;
class TReferenceID;  // one designation of a store (main/designations)
class TReferenceIDs; // a designation store (main/designations)
struct TRefIDRec;    // three designations by aspect (main/designations)

// A reference frame as the line lists see it (the frame class with the pages implements it; a
// line whose LineObjectType is ot_RefFrame is one).
class IRefFrameLine {
public:
    // The name text, then the aspect description texts; never nil entries.
    virtual std::vector<TGdrText*> RefFrameTexts() const = 0;
    // The designations of the name, as the other name texts do it.
    virtual void CheckAndInsertReferenceID(TReferenceIDs* AReferenceIDs) = 0;
    virtual void GetUsedReferenceIDs(TReferenceIDs* AReferenceIDs) const = 0;
    virtual bool ReferenceIDInUse(const TReferenceID* ARefID) const = 0;
    // The name's designations equal ARefID in AAspect, or in all aspects without one.
    virtual bool ReferenceIDsInUse(const TRefIDRec& ARefID,
                                   std::optional<TAspectKind> AAspect) const = 0;

protected:
    ~IRefFrameLine() = default;
};

// The frame view of ALine; nil for every other line.
IRefFrameLine* AsRefFrame(const TGdrLine* ALine);

// The reference frame class lives with the pages; it registers how an empty one is made.
using TRefFrameFactory = std::function<TGdrLine*(int ACapacity)>;
void SetRefFrameFactory(TRefFrameFactory AFactory);
bool HasRefFrameFactory();
// Replaces a plain line by a reference frame or a reference frame by a plain line with the same
// look, layer, state, status, object group and point objects; the old line is freed. When
// ALines holds the line the new one takes its place there. EInvalidOpException without a
// registered reference frame class.
void ToggleRefFrame(TGdrLine*& ALine, TLines* ALines = nullptr);

// Moves a point and, when it is joined, every line point of its group.
void MovePointWithJoins(TJoinPoint* APoint, const T3DLongPoint& APos);

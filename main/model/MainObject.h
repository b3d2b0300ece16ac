#pragma once

// The roots of every drawing object: TKvnBaseObject > TMainObject > TStatusObject >
// TStatusPoint > TJoinPoint, plus the small rectangle object TLongRectObj.
//
// Release is delete through the virtual destructor; a descendant's destructor releases what it
// owns. Operations a root cannot answer raise EAbstractError (see main/model/README.md).

#include "foundation/BitFlags.h"
#include "foundation/Geometry.h"
#include "foundation/HandleTable.h"
#include "foundation/Records.h"
#include "foundation/SharedTypes.h"
#include "platform/rtl/Classes.h"

#include <cstdint>

class TDrawControl;    // the drawing context
class TCommandManager; // the undo command manager of a document window
class TObjectList;     // the drawing object list (ObjectLists.h)
class TJoin;           // a join group (Joins.h)
class TStatusPoint;
class TMainObject;

// What the line code needs to know of a connection's owner.
struct TConnectionOwnerInfo {
    TMainObject* Symbol = nullptr;
    TSymbolType SymbolType = st_None;
};

// A counter that every change of a drawing object's position moves on. Caches of positions
// compare it; code that writes X, Y or Z of a point directly calls NoteGeometryChanged
// afterwards, which makes every such cache stale as a whole.
std::uint64_t GeometryRevision();
void NoteGeometryChanged();
// Finer reports for the search grids of the line lists, which then refile only the lines named:
// the points or the drawn extent of ALine changed, or objects moved of which none is a line or
// a line's point. Both move GeometryRevision on as well.
void NoteLineGeometryChanged(const TObject* ALine);
void NoteNonLineGeometryChanged();
// A line joined or left a list: the grids over texts go stale, those over extents of lines
// (which follow their lists) and of other objects do not.
void NoteLineListChanged();
// The lines named since the last change that made the line grids stale as a whole, at the
// positions LineJournalStart() up to LineJournalEnd(). A grid synchronised at a position below
// LineJournalStart() is stale.
std::uint64_t LineJournalStart();
std::uint64_t LineJournalEnd();
const TObject* LineJournalEntry(std::uint64_t APosition);

// The same for objects that are no lines (the symbols' grids): a change reported while a
// TGeometryOwnerScope lives is journalled as its owner's; any other change, and every
// NoteGeometryChanged, makes those grids stale as a whole. Line changes leave them alone.
std::uint64_t ObjectJournalStart();
std::uint64_t ObjectJournalEnd();
const TObject* ObjectJournalEntry(std::uint64_t APosition);

// A counter that every change of whether a symbol carries references moves on: its reference
// or the reference's type replaced, its status word written, a symbol made or freed. The lists of
// a page's reference-carrying symbols compare it.
std::uint64_t ReferenceStateRevision();
void NoteReferenceStateChanged();

// A counter that every entry entering or leaving a model list, and every layer number written
// to a line, arc, text or pin, moves on: what a cache found of which parts lie on which layer
// holds while it stays.
std::uint64_t LayerContentRevision();
void NoteLayerContentChanged();
// Stores a layer number, moving LayerContentRevision on when it changes.
inline void WriteLayer(Byte& AField, Byte AValue)
{
    if (AField != AValue) {
        AField = AValue;
        NoteLayerContentChanged();
    }
}

// A thread that makes objects no list of the project holds yet (the pages of a load decoded side
// by side) notes their changes in counters of its own while a TDetachedModelScope lives: they
// start far above the project's and apart for each scope, so what a cache found there is stale
// anywhere else, and nothing is journalled. When the objects join the project,
// JoinDetachedModel on the project's thread moves every counter on and makes the journals stale
// as a whole.
struct TDetachedModel {
    std::uint64_t Geometry = 0;
    std::uint64_t ReferenceState = 0;
    std::uint64_t LayerContent = 0;
    std::uint64_t TextContent = 0;
    bool TextChanged = false;
    bool TextVisibilityChanged = false;
};
extern constinit thread_local TDetachedModel* GDetachedModel;
class TDetachedModelScope {
public:
    explicit TDetachedModelScope(TDetachedModel& AModel);
    ~TDetachedModelScope();
    TDetachedModelScope(const TDetachedModelScope&) = delete;
    TDetachedModelScope& operator=(const TDetachedModelScope&) = delete;

private:
    TDetachedModel* FOuter;
};
void JoinDetachedModel(const TDetachedModel& AModel);
// Counters of its own, never joined, for the life of work that leaves the project as it found it
// (a drawing that puts back what it set, a writer): no revision of the project moves.
class TApartModel {
public:
    TApartModel() = default;
    TApartModel(const TApartModel&) = delete;
    TApartModel& operator=(const TApartModel&) = delete;

private:
    TDetachedModel FModel;
    TDetachedModelScope FScope{FModel};
};

class TGeometryOwnerScope {
public:
    explicit TGeometryOwnerScope(const TObject* AOwner);
    ~TGeometryOwnerScope();
    TGeometryOwnerScope(const TGeometryOwnerScope&) = delete;
    TGeometryOwnerScope& operator=(const TGeometryOwnerScope&) = delete;

private:
    const TObject* FOuter;
};

class TKvnBaseObject : public TObject {};

class TMainObject : public TKvnBaseObject {
public:
    TMainObject() = default;
    TMainObject(const TMainObject& AOther) : TKvnBaseObject(AOther) {}
    TMainObject& operator=(const TMainObject&) { return *this; }
    ~TMainObject() override;

    // The id automation clients know this object by: handed out (tagged AKind) on the first
    // request, dropped when the object is destroyed.
    std::uint32_t AutomationHandle(THandleKind AKind = THandleKind::MainObject);
    // A new object of the same class that belongs to no list and no join group.
    virtual TMainObject* Copy() const;
    // Does nothing here; status objects copy their parameters (CopyParms).
    virtual void Assign(const TMainObject* AObject);
    // Copies every public read-write property of AObject that this object also has, through
    // the setters, the most derived class's properties first (see main/model/README.md).
    virtual void PropertiesAssign(const TMainObject* AObject);
    // Bytes held, for the memory statistics only.
    virtual int SizeIs() const;
    virtual bool Empty() const;
    virtual bool ObjCompare(const TMainObject* AObject) const;
    virtual void Draw(TDrawControl* ADCt);
    // One line describing the object in log messages.
    virtual String GetDebugString() const;

    // The object as a positioned one, nil when it is not: the position comparisons ask this
    // for every pair they compare, where a dynamic_cast would cost most of a sort.
    virtual const TStatusPoint* AsStatusPoint() const { return nullptr; }

protected:
    [[noreturn]] void AbstractError(const char* AOperation) const;

private:
    bool FHandedOut = false; // not copied: a copy is another object
};

// Bits 0 to 23 of the status word are the stored Status; 24 to 31 are run-time marks.
constexpr Cardinal StatusMask = 0xFFFFFF;
constexpr Cardinal so_Hidden = 0x100;
constexpr Cardinal so_Selected = 0x40000000;
constexpr Cardinal so_Processed = 0x80000000;

class TStatusObject : public TMainObject {
public:
    explicit TStatusObject(Cardinal AStatus = 0);

    TStatusObject* Copy() const override;
    void Assign(const TMainObject* AObject) override;
    void PropertiesAssign(const TMainObject* AObject) override;
    int SizeIs() const override;

    virtual int DrawOrder() const;
    virtual void SetDrawOrder(int Value);
    virtual int PageIndex() const;
    virtual void SetVisible(bool Value);
    virtual bool Visible() const;
    virtual TMainObject* VirtualAsSymbol() const;
    virtual bool GetWarningIconRect(TLongBox& ARect) const;
    virtual TCommandManager* CommandManager() const;
    virtual TObject* OwnerDrawing() const;
    // Copies the status word; AObject must be a TStatusObject (EInvalidCast otherwise).
    virtual void CopyParms(const TMainObject* AObject);
    virtual void GetVirtualsAsSymbols(TObjectList* ASymbols);

    bool Selected() const { return LongHasBits(LStatus, so_Selected); }
    void SetSelected(bool Value) { SetLongBits(LStatus, so_Selected, Value); }
    bool Processed() const { return LongHasBits(LStatus, so_Processed); }
    void SetProcessed(bool Value) { SetLongBits(LStatus, so_Processed, Value); }
    Cardinal Status() const { return LStatus & StatusMask; }
    // Replaces the whole word, so the run-time marks of bits 24 to 31 are cleared.
    void SetStatus(Cardinal Value)
    {
        if (LStatus != (Value & StatusMask))
            NoteReferenceStateChanged();
        LStatus = Value & StatusMask;
    }
    bool PermanentSelectionActive() const { return FPermanentSelectionActive; }
    void SetPermanentSelectionActive(bool Value) { FPermanentSelectionActive = Value; }
    int InternalID() const { return FInternalID; }
    void SetInternalID(int Value) { FInternalID = Value; }
    int InternalOleID() const { return FInternalOleID; }
    void SetInternalOleID(int Value) { FInternalOleID = Value; }
    const TWarningsAndErrors& WarningsAndErrors() const { return FWarningsAndErrors; }
    void SetWarningsAndErrors(const TWarningsAndErrors& Value) { FWarningsAndErrors = Value; }

    // CmpOpt bit 1 asks for equal status words in all 32 bits; other bits are the callers'.
    bool Compare(const TStatusObject* AObject, Word CmpOpt) const;
    // The design check's warning icon at the lower left corner of GetWarningIconRect, on screen
    // only; AUndraw erases it. EIntOverflow for a box wider than the coordinate range.
    void DrawWarningIcon(TDrawControl* ADCt, bool AUndraw);

    Cardinal LStatus; // the status word; each class gives the low bits its own meanings

protected:
    int FInternalID = 0;
    int FInternalOleID = 0;
    bool FPermanentSelectionActive = false;
    TWarningsAndErrors FWarningsAndErrors;
};

// Status bits of positioned objects.
constexpr Cardinal sp_JumperLink = 0x2;
constexpr Cardinal sp_FixPoint = 0x4;
constexpr Cardinal sp_SignalsJoint = 0x10;
constexpr Cardinal sp_Offsetable = 0x20;
constexpr Cardinal sp_WithArrow = 0x1000;
constexpr Cardinal sp_WithInsulation = 0x2000;
constexpr Cardinal sp_WithOutWireNo = 0x4000;
constexpr Cardinal sp_MoveLegal = 0x1000000;
constexpr Cardinal sp_SegSel = 0x2000000;

class TStatusPoint : public TStatusObject {
public:
    TStatusPoint(const T3DLongPoint& Apoint, Cardinal AStatus);

    TStatusPoint* Copy() const override;
    void PropertiesAssign(const TMainObject* AObject) override;
    int SizeIs() const override;
    // True for a positioned object at the same X, Y and Z, whatever the status words.
    bool ObjCompare(const TMainObject* AObject) const override;
    bool GetWarningIconRect(TLongBox& ARect) const override;
    const TStatusPoint* AsStatusPoint() const override { return this; }
    // The status word, then the position; AObject must be a TStatusPoint.
    void CopyParms(const TMainObject* AObject) override;

    virtual int ObjGrp() const;
    virtual bool Invisible() const;
    virtual void SetInvisible(bool Value);
    virtual bool JumperLink() const;
    virtual void SetJumperLink(bool Value);
    virtual bool FixPoint() const;
    virtual void SetFixPoint(bool Value);
    virtual bool CableScreen() const;
    virtual void SetCableScreen(bool Value);

    T3DLongPoint Position() const { return {X, Y, Z}; }
    void SetPosition(const T3DLongPoint& Value);
    // The line whose point list holds this point (the point lists set it), nil for any other.
    virtual const TObject* LineOfPoint() const { return nullptr; }
    TLongPoint GetXYPoint() const { return {X, Y}; }

    bool WithArrow() const { return LongHasBits(LStatus, sp_WithArrow); }
    void SetWithArrow(bool Value) { SetLongBits(LStatus, sp_WithArrow, Value); }
    bool WithInsulation() const { return LongHasBits(LStatus, sp_WithInsulation); }
    void SetWithInsulation(bool Value) { SetLongBits(LStatus, sp_WithInsulation, Value); }
    bool WithOutWireNo() const { return LongHasBits(LStatus, sp_WithOutWireNo); }
    void SetWithOutWireNo(bool Value) { SetLongBits(LStatus, sp_WithOutWireNo, Value); }
    bool Offsetable() const { return LongHasBits(LStatus, sp_Offsetable); }
    void SetOffsetable(bool Value) { SetLongBits(LStatus, sp_Offsetable, Value); }
    bool MoveLegal() const { return LongHasBits(LStatus, sp_MoveLegal); }
    void SetMoveLegal(bool Value) { SetLongBits(LStatus, sp_MoveLegal, Value); }
    bool SegSel() const { return LongHasBits(LStatus, sp_SegSel); }
    void SetSegSel(bool Value) { SetLongBits(LStatus, sp_SegSel, Value); }
    bool SignalsJoint() const { return LongHasBits(LStatus, sp_SignalsJoint); }
    void SetSignalsJoint(bool Value) { SetLongBits(LStatus, sp_SignalsJoint, Value); }

    // Scale the position about ARef; coordinates saturate at +-2147483647.
    void ScalePosition(double AScale, const T3DLongPoint& ARef);
    void XYZScalePosition(double XScale, double YScale, double ZScale, const T3DLongPoint& ARef);

    Integer X;
    Integer Y;
    Integer Z;
};

class TJoinPoint : public TStatusPoint {
public:
    TJoinPoint(const T3DLongPoint& Apoint, Cardinal AStatus);

    // The copy joins nothing; it remembers this point's group in OldJointTo.
    TJoinPoint* Copy() const override;
    void PropertiesAssign(const TMainObject* AObject) override;
    int SizeIs() const override;
    String GetDebugString() const override;

    // Join groups treat pins apart from line points. The connection class lives with the
    // symbols, above this library, so it identifies itself through this.
    virtual bool IsConnection() const { return false; }
    // The placed symbol a connection belongs to and its type; nothing for a line point.
    virtual TConnectionOwnerInfo ConnectionOwner() const { return {}; }

    // The group this point belongs to and the group of the point it was copied from; neither
    // is owned by the point.
    TJoin* JointTo() const { return FJointTo; }
    void SetJointTo(TJoin* Value) { FJointTo = Value; }
    TJoin* OldJointTo() const { return FOldJointTo; }
    void SetOldJointTo(TJoin* Value) { FOldJointTo = Value; }
    const TObject* LineOfPoint() const override { return FLine; }
    void SetLineOfPoint(const TObject* Value) { FLine = Value; }

    bool InArea(const TLongBox& AArea) const;
    // Asked of the group; without one: false, true, true and true.
    bool AnyConnection(const TJoinPoint* NotP) const;
    bool CheckMoveLegal() const;
    bool CheckMountingMode(const TJoinPoint* P) const;
    bool CheckAddMountingMode(bool AddConnection) const;
    // An exclusive-or box marker around the point; drawing it twice erases it.
    void HighLight(TDrawControl* ADCt);

private:
    TJoin* FJointTo = nullptr;
    TJoin* FOldJointTo = nullptr;
    const TObject* FLine = nullptr;
};

class TLongRectObj : public TMainObject {
public:
    TLongRectObj() = default;

    Integer Left() const { return FLeft; }
    void SetLeft(Integer Value) { FLeft = Value; }
    Integer Top() const { return FTop; }
    void SetTop(Integer Value) { FTop = Value; }
    Integer Right() const { return FRight; }
    void SetRight(Integer Value) { FRight = Value; }
    Integer Bottom() const { return FBottom; }
    void SetBottom(Integer Value) { FBottom = Value; }

    void AssignRect(const TLongRect& ARect);
    // X moves Left and Right, Y moves Top and Bottom; Z is ignored. EIntOverflow leaves the
    // borders unchanged.
    void OffsetRect(const T3DLongPoint& AOffset);

private:
    Integer FLeft = 0;
    Integer FTop = 0;
    Integer FRight = 0;
    Integer FBottom = 0;
};

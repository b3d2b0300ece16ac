/*
 * Keeps the revision counters by which caches of positions, references, layers and texts learn
 * that they are stale, and implements the base classes of the drawing objects, whose setters move
 * those counters on. A change goes through one of the Note functions: on a thread with a detached
 * model it only raises that model's counter, otherwise it raises the project's counter and may
 * enter the changed object in a journal. Readers compare the revision first and then refile just
 * what the journal names. JoinDetachedModel must run after the detached scope has ended, or its
 * notes would land in a detached model again.
 */
#include "model/MainObject.h"

#include "model/DrawControl.h"
#include "model/EntryClass.h"
#include "model/GdrText.h"
#include "model/Joins.h"
#include "model/Markers.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Exceptions.h"

#include <atomic>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// CopyParms needs a source of its own level; a missing one is as wrong as a foreign one.
template <class T> const T& ParmsSource(const TMainObject* AObject)
{
    const T* source = EntryAs<const T>(AObject);
    if (!source)
        RaiseInvalidCast();
    return *source;
}

// Plain, unsynchronised variables: they belong to the project's thread, and a thread with a
// detached model raises its own counters instead.
std::uint64_t GeometryCounter = 0;
std::uint64_t ReferenceStateCounter = 1;

// The journal of named lines. Past this many entries the grids are made stale as a whole: a
// rebuild is then cheaper than refiling.
constexpr std::size_t LineJournalLimit = 1 << 16;
// Entry i stands at position LineJournalBase + i. Positions are never reused, so a reader can keep
// the end it last saw as a bookmark: with base 10 and three entries, start is 10 and end is 13.
std::vector<const TObject*> LineJournal;
std::uint64_t LineJournalBase = 0;
std::vector<const TObject*> ObjectJournal;
std::uint64_t ObjectJournalBase = 0;
// The object that non-line changes are journalled under while a TGeometryOwnerScope lives; null
// means that such a change cannot be put down to one object.
const TObject* GeometryOwner = nullptr;

// A gap of one position, so that a grid synchronised at the end is stale as well.
void StaleLineJournal()
{
    // With base 10 and three entries the new base is 14, so a grid synchronised at the old end,
    // 13, lies below the start and must rebuild. Without the + 1 it would pass as current. The
    // size has to be read before the clear.
    LineJournalBase += LineJournal.size() + 1;
    LineJournal.clear();
}

void StaleObjectJournal()
{
    ObjectJournalBase += ObjectJournal.size() + 1;
    ObjectJournal.clear();
}

// Apart from the notes, which every list change and text copy of a load passes: with the
// journal's growth inline they saved and restored five registers each time.
[[gnu::noinline]] void Journal(std::vector<const TObject*>& AJournal, const TObject* AObject)
{
    AJournal.push_back(AObject);
}

} // namespace

// One pointer per thread, null until a scope sets it, so a thread without a scope works on the
// project's counters.
constinit thread_local TDetachedModel* GDetachedModel = nullptr;

TDetachedModelScope::TDetachedModelScope(TDetachedModel& AModel)
    : FOuter(std::exchange(GDetachedModel, &AModel))
{
    // Each scope's counters begin apart from every other's and from the project's.
    static std::atomic<std::uint64_t> NextBase{std::uint64_t(1) << 62};
    // Atomic because scopes may start on several threads at once. Each takes a block of 2^40
    // values: the first begins at 2^62, the second at 2^62 + 2^40, so a revision remembered from
    // one scope does not match one from another.
    const std::uint64_t Base = NextBase.fetch_add(std::uint64_t(1) << 40);
    AModel.Geometry = AModel.ReferenceState = AModel.LayerContent = AModel.TextContent = Base;
}

TDetachedModelScope::~TDetachedModelScope()
{
    // Puts back the enclosing scope's model, or null. Scopes therefore have to end on the thread
    // that began them, in reverse order.
    GDetachedModel = FOuter;
}

void JoinDetachedModel(const TDetachedModel& AModel)
{
    // One step of each project counter is enough, however many changes the model noted; its own
    // counts are not added. This call also makes both journals stale, which covers the objects
    // that were never journalled.
    NoteGeometryChanged();
    NoteReferenceStateChanged();
    NoteLayerContentChanged();
    NoteTextContentChanged();
    // The flags are only ever raised here, so a change the project had already noted is not lost
    // when the model has none.
    if (AModel.TextChanged)
        SetTextChangedFlag(true);
    if (AModel.TextVisibilityChanged)
        SetTextVisibilityChangedFlag(true);
}

std::uint64_t GeometryRevision()
{
    return GDetachedModel ? GDetachedModel->Geometry : GeometryCounter;
}

std::uint64_t ReferenceStateRevision()
{
    return GDetachedModel ? GDetachedModel->ReferenceState : ReferenceStateCounter;
}

void NoteReferenceStateChanged()
{
    if (GDetachedModel)
        ++GDetachedModel->ReferenceState;
    else
        ++ReferenceStateCounter;
}

void NoteGeometryChanged()
{
    // Returns before the journals are touched, since they are shared and not locked.
    if (GDetachedModel) {
        ++GDetachedModel->Geometry;
        return;
    }
    ++GeometryCounter;
    StaleLineJournal();
    StaleObjectJournal();
}

void NoteLineGeometryChanged(const TObject* ALine)
{
    if (GDetachedModel) {
        ++GDetachedModel->Geometry;
        return;
    }
    ++GeometryCounter;
    // At the limit the line itself is not entered; the jump of the base already makes every line
    // grid rebuild. Only a direct repeat is dropped: changes of A, A, B, A are stored as A, B, A.
    // A repeat leaves LineJournalEnd where it was while GeometryRevision still moves on.
    if (LineJournal.size() >= LineJournalLimit)
        StaleLineJournal();
    else if (LineJournal.empty() || LineJournal.back() != ALine)
        Journal(LineJournal, ALine);
}

void NoteNonLineGeometryChanged()
{
    if (GDetachedModel) {
        ++GDetachedModel->Geometry;
        return;
    }
    ++GeometryCounter;
    // Without an owner there is nothing to name, so the object grids go stale as a whole. Code
    // that moves many parts of one object keeps the rebuild away by holding a TGeometryOwnerScope;
    // the parts then collapse into one entry as long as no other owner comes between.
    if (!GeometryOwner || ObjectJournal.size() >= LineJournalLimit)
        StaleObjectJournal();
    else if (ObjectJournal.empty() || ObjectJournal.back() != GeometryOwner)
        Journal(ObjectJournal, GeometryOwner);
}

void NoteLineListChanged()
{
    // Neither journal is touched, so only caches that compare GeometryRevision notice the change.
    if (GDetachedModel)
        ++GDetachedModel->Geometry;
    else
        ++GeometryCounter;
}

std::uint64_t LineJournalStart()
{
    return LineJournalBase;
}

std::uint64_t LineJournalEnd()
{
    return LineJournalBase + LineJournal.size();
}

const TObject* LineJournalEntry(std::uint64_t APosition)
{
    // APosition must be at least LineJournalStart() and below LineJournalEnd(); nothing checks it.
    // With base 14, position 15 is index 1. The journal does not own the object.
    return LineJournal[std::size_t(APosition - LineJournalBase)];
}

std::uint64_t ObjectJournalStart()
{
    return ObjectJournalBase;
}

std::uint64_t ObjectJournalEnd()
{
    return ObjectJournalBase + ObjectJournal.size();
}

const TObject* ObjectJournalEntry(std::uint64_t APosition)
{
    return ObjectJournal[std::size_t(APosition - ObjectJournalBase)];
}

// A detached thread journals nothing: its scopes leave the owner alone.
TGeometryOwnerScope::TGeometryOwnerScope(const TObject* AOwner)
    : FOuter(GDetachedModel ? GeometryOwner : std::exchange(GeometryOwner, AOwner))
{}

// The constructor left the owner alone on a detached thread, so nothing is restored there. Both
// ends must see the same state: a detached scope begun inside this one has to end before it.
TGeometryOwnerScope::~TGeometryOwnerScope()
{
    if (!GDetachedModel)
        GeometryOwner = FOuter;
}

// ---------------------------------------------------------------------------------------------
// TMainObject

void TMainObject::AbstractError(const char* AOperation) const
{
    RaiseAbstractError(*this, AOperation);
}

TMainObject::~TMainObject()
{
    // Objects that never gave out an id skip the handle table, which keeps ordinary deletion
    // cheap.
    if (FHandedOut)
        Handles().Drop(this);
}

std::uint32_t TMainObject::AutomationHandle(THandleKind AKind)
{
    // Set before the call, so the destructor asks for the drop even if HandOut raises.
    FHandedOut = true;
    return Handles().HandOut(this, AKind);
}

TMainObject* TMainObject::Copy() const
{
    // AbstractError does not return, which is why this and the similar methods below have no
    // return statement.
    AbstractError("Copy");
}

void TMainObject::Assign(const TMainObject* AObject) {}

void TMainObject::PropertiesAssign(const TMainObject* AObject) {}

int TMainObject::SizeIs() const
{
    AbstractError("SizeIs");
}

bool TMainObject::Empty() const
{
    AbstractError("Empty");
}

bool TMainObject::ObjCompare(const TMainObject* AObject) const
{
    AbstractError("ObjCompare");
}

void TMainObject::Draw(TDrawControl* ADCt)
{
    AbstractError("Draw");
}

String TMainObject::GetDebugString() const
{
    return ClassName();
}

// ---------------------------------------------------------------------------------------------
// TStatusObject

TStatusObject::TStatusObject(Cardinal AStatus) : LStatus(AStatus) {}

TStatusObject* TStatusObject::Copy() const
{
    // Only the status word goes along; ids, warnings and the permanent selection mark start at
    // their defaults in the copy.
    return new TStatusObject(LStatus);
}

void TStatusObject::Assign(const TMainObject* AObject)
{
    TMainObject::Assign(AObject);
    // CopyParms is virtual, so this one Assign also copies the position for a point. The source
    // must then be at least of the receiver's level: assigning a plain status object to a point
    // raises.
    CopyParms(AObject);
}

// Every class copies its own group of properties when the source has them too, then lets its
// ancestor copy the next group: the order a property list gives (own class first).
void TStatusObject::PropertiesAssign(const TMainObject* AObject)
{
    // A null or unrelated source fails the cast and this group is skipped without an error, unlike
    // in CopyParms.
    if (const auto* source = dynamic_cast<const TStatusObject*>(AObject)) {
        SetDrawOrder(source->DrawOrder());
        SetSelected(source->Selected());
        SetStatus(source->Status());
        SetProcessed(source->Processed());
        SetVisible(source->Visible());
        SetPermanentSelectionActive(source->PermanentSelectionActive());
        SetInternalID(source->InternalID());
        SetWarningsAndErrors(source->WarningsAndErrors());
        SetInternalOleID(source->InternalOleID());
    }
    TMainObject::PropertiesAssign(AObject);
}

int TStatusObject::SizeIs() const
{
    return sizeof(TStatusObject);
}

int TStatusObject::DrawOrder() const
{
    return 0;
}

// Ignored at this level, so PropertiesAssign can call it for classes that keep no draw order.
void TStatusObject::SetDrawOrder(int Value) {}

int TStatusObject::PageIndex() const
{
    return 0;
}

void TStatusObject::SetVisible(bool Value)
{
    // The bit is stored inverted: a status word of 0 means visible.
    SetLongBits(LStatus, so_Hidden, !Value);
}

bool TStatusObject::Visible() const
{
    return !LongHasBits(LStatus, so_Hidden);
}

TMainObject* TStatusObject::VirtualAsSymbol() const
{
    return nullptr;
}

bool TStatusObject::GetWarningIconRect(TLongBox& ARect) const
{
    return false;
}

TCommandManager* TStatusObject::CommandManager() const
{
    return nullptr;
}

TObject* TStatusObject::OwnerDrawing() const
{
    return nullptr;
}

void TStatusObject::CopyParms(const TMainObject* AObject)
{
    const Cardinal Old = LStatus;
    // All 32 bits are copied, run-time marks such as the selection included. A wrong source raises
    // before the word is written.
    LStatus = ParmsSource<TStatusObject>(AObject).LStatus;
    // A text's layout flags are in the status word, a symbol's pin-reference mark too.
    if (LStatus != Old) {
        NoteNonLineGeometryChanged();
        NoteReferenceStateChanged();
    }
}

void TStatusObject::GetVirtualsAsSymbols(TObjectList* ASymbols) {}

bool TStatusObject::Compare(const TStatusObject* AObject, Word CmpOpt) const
{
    // When the bit is not asked for, the answer is true even for a null AObject; when it is, null
    // compares unequal.
    if (!WordHasBits(CmpOpt, 1))
        return true;
    return AObject && AObject->LStatus == LStatus;
}

void TStatusObject::DrawWarningIcon(TDrawControl* ADCt, bool AUndraw)
{
    // Warnings belong to the screen; printouts and PDF files never show them.
    if (!ADCt || ADCt->Printing() || ADCt->PDFOutPut())
        return;
    TLongBox Box;
    // The base class answers false, so objects without a position draw no icon.
    if (!GetWarningIconRect(Box))
        return;
    // A box wider than the coordinate range gives no icon size: that is an overflow.
    const Integer Size = CheckedCoordinate(std::abs(Int64(Box.Xhi) - Box.Xlo));
    // The size comes from the width alone. A point at X = 10000 has a box from 8000 to 12000,
    // which gives the corner X 8000 and the size 4000.
    const T3DLongPoint Corner{Box.Xlo, Box.Ylo, Box.Zlo};
    ADCt->DrawWarningIcon(Corner, Corner, Size, AUndraw);
}

// ---------------------------------------------------------------------------------------------
// TStatusPoint

TStatusPoint::TStatusPoint(const T3DLongPoint& Apoint, Cardinal AStatus)
    : TStatusObject(AStatus), X(Apoint.X), Y(Apoint.Y), Z(Apoint.Z)
{}

TStatusPoint* TStatusPoint::Copy() const
{
    return new TStatusPoint(Position(), LStatus);
}

void TStatusPoint::PropertiesAssign(const TMainObject* AObject)
{
    if (const auto* source = dynamic_cast<const TStatusPoint*>(AObject)) {
        // Counts as a geometry change even when the position is the same, because SetPosition does
        // not compare.
        SetPosition(source->Position());
        SetInvisible(source->Invisible());
        SetJumperLink(source->JumperLink());
        SetFixPoint(source->FixPoint());
        SetCableScreen(source->CableScreen());
        SetWithArrow(source->WithArrow());
        SetWithInsulation(source->WithInsulation());
        SetWithOutWireNo(source->WithOutWireNo());
        SetOffsetable(source->Offsetable());
        SetMoveLegal(source->MoveLegal());
        SetSegSel(source->SegSel());
        SetSignalsJoint(source->SignalsJoint());
    }
    TStatusObject::PropertiesAssign(AObject);
}

int TStatusPoint::SizeIs() const
{
    return sizeof(TStatusPoint);
}

bool TStatusPoint::ObjCompare(const TMainObject* AObject) const
{
    const auto* point = dynamic_cast<const TStatusPoint*>(AObject);
    return point && point->X == X && point->Y == Y && point->Z == Z;
}

bool TStatusPoint::GetWarningIconRect(TLongBox& ARect) const
{
    // A 64-bit constant, so the sums below are made in 64 bits and then clipped. Close to the edge
    // of the coordinate range the box becomes narrower instead of wrapping round.
    constexpr Int64 Reach = 2000;
    ARect.Xlo = SaturatedCoordinate(X - Reach);
    ARect.Xhi = SaturatedCoordinate(X + Reach);
    ARect.Ylo = SaturatedCoordinate(Y - Reach);
    ARect.Yhi = SaturatedCoordinate(Y + Reach);
    ARect.Zlo = Z;
    ARect.Zhi = Z;
    return true;
}

void TStatusPoint::CopyParms(const TMainObject* AObject)
{
    // Checked before the ancestor runs: a status object that is no point raises while this
    // object's status word is still untouched.
    const auto& source = ParmsSource<TStatusPoint>(AObject);
    TStatusObject::CopyParms(AObject);
    SetPosition(source.Position());
}

int TStatusPoint::ObjGrp() const
{
    return -1;
}

bool TStatusPoint::Invisible() const
{
    return false;
}

void TStatusPoint::SetInvisible(bool Value) {}

bool TStatusPoint::JumperLink() const
{
    return LongHasBits(LStatus, sp_JumperLink);
}

void TStatusPoint::SetJumperLink(bool Value)
{
    SetLongBits(LStatus, sp_JumperLink, Value);
}

bool TStatusPoint::FixPoint() const
{
    return LongHasBits(LStatus, sp_FixPoint);
}

void TStatusPoint::SetFixPoint(bool Value)
{
    SetLongBits(LStatus, sp_FixPoint, Value);
}

bool TStatusPoint::CableScreen() const
{
    return false;
}

void TStatusPoint::SetCableScreen(bool Value) {}

void TStatusPoint::SetPosition(const T3DLongPoint& Value)
{
    X = Value.X;
    Y = Value.Y;
    Z = Value.Z;
    // All three coordinates are stored before the change is reported. A point in a line's list is
    // journalled under its line; any other point under the current geometry owner, or, without
    // one, it makes the object grids stale.
    if (const TObject* Line = LineOfPoint())
        NoteLineGeometryChanged(Line);
    else
        NoteNonLineGeometryChanged();
}

void TStatusPoint::ScalePosition(double AScale, const T3DLongPoint& ARef)
{
    XYZScalePosition(AScale, AScale, AScale, ARef);
}

void TStatusPoint::XYZScalePosition(double XScale, double YScale, double ZScale,
                                    const T3DLongPoint& ARef)
{
    // Moves ARef to the origin, scales, and moves back: X = 100 about 40 with factor 2 goes 60,
    // 120, 160. Working on a copy means that only the final position is reported.
    T3DLongPoint p = Offset3DPointCopy(Position(), false, ARef);
    Scale3DPointXYZ(p, XScale, YScale, ZScale);
    SetPosition(Offset3DPointCopy(p, true, ARef));
}

// ---------------------------------------------------------------------------------------------
// TJoinPoint

TJoinPoint::TJoinPoint(const T3DLongPoint& Apoint, Cardinal AStatus) : TStatusPoint(Apoint, AStatus)
{}

TJoinPoint* TJoinPoint::Copy() const
{
    auto* result = new TJoinPoint(Position(), LStatus);
    // Takes the current group, not this point's own FOldJointTo. The copy has no line either, so
    // until a point list sets one its moves count as non-line changes.
    result->FOldJointTo = FJointTo;
    return result;
}

void TJoinPoint::PropertiesAssign(const TMainObject* AObject)
{
    if (const auto* source = dynamic_cast<const TJoinPoint*>(AObject)) {
        // Only the pointer is stored; this does not enter the point in the group's member list.
        // The line of the source is not copied.
        SetJointTo(source->JointTo());
        SetOldJointTo(source->OldJointTo());
    }
    TStatusPoint::PropertiesAssign(AObject);
}

int TJoinPoint::SizeIs() const
{
    return sizeof(TJoinPoint);
}

String TJoinPoint::GetDebugString() const
{
    return QStringLiteral("(%1,%2,%3)").arg(X).arg(Y).arg(Z);
}

bool TJoinPoint::InArea(const TLongBox& AArea) const
{
    return PointInLongBox(AArea, Position());
}

bool TJoinPoint::AnyConnection(const TJoinPoint* NotP) const
{
    return FJointTo && FJointTo->AnyConnection(NotP);
}

bool TJoinPoint::CheckMoveLegal() const
{
    // A pin that may not move forbids the move at once. A group with a movable pin may move even
    // if some line points are unselected; without a pin, every line point must be selected. A
    // group with no members gives true.
    if (!FJointTo)
        return true;
    bool anyConnection = false;
    bool allSelected = true;
    for (int i = 0; i < FJointTo->Count(); ++i) {
        const TJoinPoint* member = FJointTo->Items(i);
        if (member->IsConnection()) {
            if (!member->MoveLegal())
                return false;
            anyConnection = true;
        } else if (!member->Selected()) {
            allSelected = false;
        }
    }
    return anyConnection || allSelected;
}

bool TJoinPoint::CheckMountingMode(const TJoinPoint* P) const
{
    return !FJointTo || FJointTo->CheckMountingMode(P);
}

bool TJoinPoint::CheckAddMountingMode(bool AddConnection) const
{
    return !FJointTo || FJointTo->CheckAddMountingMode(AddConnection);
}

// A box marker drawn exclusive-or around the point: drawing it twice erases it.
void TJoinPoint::HighLight(TDrawControl* ADCt)
{
    TMarkers* M = Markers();
    if (!ADCt || !ADCt->Canvas() || !M)
        return;
    TPen& Pen = ADCt->Canvas()->Pen();
    // The pen belongs to the canvas and is used by later drawing, so its mode is put back
    // afterwards.
    const TPenMode Old = Pen.Mode();
    Pen.SetMode(pmXor);
    M->DrawBox(*ADCt, Position(), false, true, Co_White, 4);
    Pen.SetMode(Old);
}

// ---------------------------------------------------------------------------------------------
// TLongRectObj

void TLongRectObj::AssignRect(const TLongRect& ARect)
{
    // Taken over as given: the borders are neither ordered nor checked.
    FLeft = ARect.Left;
    FTop = ARect.Top;
    FRight = ARect.Right;
    FBottom = ARect.Bottom;
}

void TLongRectObj::OffsetRect(const T3DLongPoint& AOffset)
{
    // All four results are worked out before the first border is stored, so an overflow in any of
    // them leaves the rectangle whole. The 64-bit sum matters: 2147483647 + 1 has to reach the
    // check as 2147483648 and not wrap.
    const Integer left = CheckedCoordinate(Int64(FLeft) + AOffset.X);
    const Integer right = CheckedCoordinate(Int64(FRight) + AOffset.X);
    const Integer top = CheckedCoordinate(Int64(FTop) + AOffset.Y);
    const Integer bottom = CheckedCoordinate(Int64(FBottom) + AOffset.Y);
    FLeft = left;
    FRight = right;
    FTop = top;
    FBottom = bottom;
}

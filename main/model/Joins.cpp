/*
 * Keeps the groups of points that meet at one spot and decides where a junction dot is drawn. A
 * TJoin is an ordered array of borrowed points whose first member stands for the spot; TJoins
 * turns a group's place in its list into a number and back. Membership has two sides, the array
 * and the point's JointTo: InsertPoint and Remove touch the array alone, while ConnectPoint,
 * IndexToJoin and RemoveFromJoin keep both in step. The dot functions start from JointTo, so a
 * point listed in a group but not linked to it gets no dot.
 */
#include "model/Joins.h"

#include "foundation/Quantities.h"
#include "model/DrawControl.h"
#include "model/EntryClass.h"
#include "model/JoinDots.h"
#include "model/ObjectLists.h"
#include "platform/rtl/Exceptions.h"

#include <QStringList>

#include <algorithm>

namespace {

// Shared by the whole program. While it is off, a single pin in a group is enough to deny the
// group an ordinary dot.
bool DotsCountConnectionsSwitch = true;

// A damaged file must not make the reader allocate without bound; no page comes near this.
constexpr int MaxJoinIndex = 1 << 22;

void CheckPoint(const TJoinPoint* APoint)
{
    if (!APoint)
        throw EInvalidOperation(QStringLiteral("TJoin.InsertPoint: no point given"));
}

bool HasConnectionBits(const TJoinPoint* P, Cardinal AMask)
{
    return P->IsConnection() && LongHasBits(P->LStatus, AMask);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TJoinMembers

void TJoinMembers::insert(std::size_t I, TJoinPoint* P)
{
    if (FFirst == 0) {
        // Room in front as large as the group, so a run of front insertions stays linear.
        const std::size_t room = std::max<std::size_t>(2, size());
        FSlots.insert(FSlots.begin(), room, nullptr);
        // FFirst grows by the same amount as the array, so size() still gives the old count and
        // the null slots stay outside begin() to end().
        FFirst = room;
    }
    --FFirst;
    // With slots [null, a, b] and FFirst 1, insert(1, P) lowers FFirst to 0, copies a to slot 0
    // and writes P to slot 1: a, P, b.
    std::copy(FSlots.begin() + std::ptrdiff_t(FFirst + 1),
              FSlots.begin() + std::ptrdiff_t(FFirst + 1 + I),
              FSlots.begin() + std::ptrdiff_t(FFirst));
    FSlots[FFirst + I] = P;
}

// ---------------------------------------------------------------------------------------------
// TJoin

void TJoin::CheckIndex(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
}

TJoinPoint* TJoin::Items(int AIndex) const
{
    CheckIndex(AIndex);
    return FPoints[static_cast<std::size_t>(AIndex)];
}

int TJoin::IndexOf(const TJoinPoint* APoint) const
{
    for (std::size_t i = 0; i < FPoints.size(); ++i)
        if (FPoints[i] == APoint)
            return static_cast<int>(i);
    return -1;
}

// The point's own JointTo is left as it was; RemoveFromJoin resets it as well.
int TJoin::Remove(const TJoinPoint* APoint)
{
    const int index = IndexOf(APoint);
    if (index >= 0)
        FPoints.erase(std::size_t(index));
    return index;
}

void TJoin::Delete(int AIndex)
{
    CheckIndex(AIndex);
    FPoints.erase(std::size_t(AIndex));
}

void TJoin::Exchange(int I, int J)
{
    CheckIndex(I);
    CheckIndex(J);
    FPoints.swap(std::size_t(I), std::size_t(J));
}

// What counts is who stands first. A plain line point takes the front, and a counting pin takes it
// only from another pin, otherwise index 1. So [L1, L2] becomes [L1, C, L2] with pin C, and [L3,
// L1, C, L2] with line point L3.
void TJoin::InsertPoint(TJoinPoint* Apoint)
{
    CheckPoint(Apoint);
    if (FPoints.empty()) {
        FPoints.push_back(Apoint);
    } else if (Apoint->IsConnection()) {
        if (LongHasBits(Apoint->LStatus, cs_NoDotCount))
            FPoints.push_back(Apoint);
        else if (FPoints.front()->IsConnection())
            FPoints.insert(0, Apoint);
        else
            FPoints.insert(1, Apoint);
    } else if (Apoint->JumperLink()) {
        FPoints.push_back(Apoint);
    } else {
        FPoints.insert(0, Apoint);
    }
}

void TJoin::InsertPoint(TJoin* AJoin, TJoinPoint* Apoint)
{
    if (!AJoin)
        throw EInvalidOperation(QStringLiteral("Self (TJoin) = nil"));
    AJoin->InsertPoint(Apoint);
}

// A group that P belonged to before still lists it, so take P out with RemoveFromJoin first.
void TJoin::ConnectPoint(TJoinPoint* P)
{
    InsertPoint(P);
    P->SetJointTo(this);
}

TJoin* TJoin::Copy() const
{
    auto* result = new TJoin;
    result->FPoints = FPoints;
    return result;
}

void TJoin::GetObjects(const TJoin* SrcList)
{
    if (!SrcList)
        return;
    // Copied out first, because SrcList may be this group and push_back would then move the array
    // under the loop.
    const std::vector<TJoinPoint*> members(SrcList->FPoints.begin(), SrcList->FPoints.end());
    for (TJoinPoint* point : members)
        FPoints.push_back(point);
}

void TJoin::LinkPoints(bool DoLink)
{
    for (TJoinPoint* point : FPoints)
        point->SetJointTo(DoLink ? this : nullptr);
}

void TJoin::SetPointsPosition(const T3DLongPoint& APos)
{
    for (TJoinPoint* point : FPoints)
        point->SetPosition(APos);
}

// An empty group raises EListError here, while InArea simply answers false.
T3DLongPoint TJoin::GetPointsPosition() const
{
    return Items(0)->Position();
}

bool TJoin::InArea(const TLongRect& ARect) const
{
    return !FPoints.empty() && PointInLongRect(ARect, FPoints.front()->GetXYPoint());
}

Word TJoin::SizeIs() const
{
    // Added up as Int64, so the range check sees the full figure before it is narrowed to a Word.
    const Int64 size = Int64(sizeof(TJoin)) + Int64(sizeof(void*)) * Count();
    if (!IsWordRange(size))
        throw ERangeError(QStringLiteral("Range check error"));
    return static_cast<Word>(size);
}

String TJoin::GetDebugString() const
{
    QStringList texts;
    for (const TJoinPoint* point : FPoints)
        texts << point->GetDebugString();
    return texts.join(QStringLiteral(", "));
}

bool TJoin::AnyConnection(const TJoinPoint* NotP) const
{
    return OtherConnection(NotP) != nullptr;
}

TJoinPoint* TJoin::OtherConnection(const TJoinPoint* NotP) const
{
    for (TJoinPoint* point : FPoints)
        if (point != NotP && point->IsConnection())
            return point;
    return nullptr;
}

TJoinPoint* TJoin::FirstConnection() const
{
    return OtherConnection(nullptr);
}

TJoinPoint* TJoin::FirstLinePoint() const
{
    for (TJoinPoint* point : FPoints)
        if (!point->IsConnection())
            return point;
    return nullptr;
}

// Null means either that P is not a member or that no line point follows it.
TJoinPoint* TJoin::NextLinePoint(const TJoinPoint* P) const
{
    const int index = IndexOf(P);
    if (index < 0)
        return nullptr;
    for (std::size_t i = static_cast<std::size_t>(index) + 1; i < FPoints.size(); ++i)
        if (!FPoints[i]->IsConnection())
            return FPoints[i];
    return nullptr;
}

void TJoin::GetJoinedConnections(const TJoinPoint* NotP, TObjectList*& FoundConns) const
{
    // A list passed in is overwritten without being freed.
    FoundConns = nullptr;
    for (TJoinPoint* point : FPoints) {
        if (point == NotP || !point->IsConnection())
            continue;
        if (!FoundConns)
            FoundConns = new TObjectList;
        FoundConns->Add(point);
    }
}

int TJoin::CountConnections(int& LinkCount) const
{
    int connections = 0;
    LinkCount = 0;
    for (const TJoinPoint* point : FPoints) {
        if (point->IsConnection())
            ++connections;
        else if (point->JumperLink())
            ++LinkCount;
    }
    return connections;
}

bool TJoin::CheckMountingMode(const TJoinPoint* P) const
{
    if (P)
        return CheckAddMountingMode(P->IsConnection());
    int linkCount = 0;
    const int connections = CountConnections(linkCount);
    // Count() includes the pins, so this is pins plus ordinary line points. One pin with two lines
    // gives 3 and passes; without a pin two lines are the limit, and two pins leave no room for a
    // line.
    const int wires = Count() - linkCount;
    if (connections > 2)
        return false;
    return wires <= (connections == 1 ? 3 : 2);
}

// Asks whether one more point would still pass CheckMountingMode, so its limits are one lower.
// With one pin and two lines present the figure is already 3, and neither a pin nor a line may be
// added.
bool TJoin::CheckAddMountingMode(bool AddConnection) const
{
    int linkCount = 0;
    const int connections = CountConnections(linkCount);
    const int wires = Count() - linkCount;
    if (connections > 1)
        return false;
    if (connections == 1)
        return wires <= (AddConnection ? 1 : 2);
    return wires <= (AddConnection ? 2 : 1);
}

// ---------------------------------------------------------------------------------------------
// TJoins

TJoins::TJoins(int ALimit) : rtl::TObjectListOf<TJoin>(false) {}

TJoins::~TJoins()
{
    // The base list is created as non-owning, so the groups are freed here. Entries may be null,
    // which delete accepts.
    for (int i = 0; i < Count(); ++i)
        delete Items(i);
    Clear();
}

void TJoins::FreeKeepObjects()
{
    // Emptied first, since the destructor frees whatever is still listed.
    Clear();
    delete this;
}

void TJoins::Dispose(TJoin* AJoin)
{
    // The members' JointTo is not reset; call LinkPoints(false) before this if the points live on.
    Remove(AJoin);
    delete AJoin;
}

void TJoins::GetObjects(const TJoins* SrcList)
{
    if (!SrcList)
        return;
    for (int i = 0; i < SrcList->Count(); ++i)
        Add(SrcList->Items(i));
}

void TJoins::CreateAndConnectPoint(TJoinPoint* P)
{
    auto* join = new TJoin;
    join->ConnectPoint(P);
    Add(join);
}

void TJoins::RemoveFromJoin(TJoinPoint* P, bool DisposeIt)
{
    TJoin* join = P->JointTo();
    if (!join)
        return;
    join->Remove(P);
    if (join->Count() < 2) {
        // The one member left must lose its reference before the group may be freed.
        join->LinkPoints(false);
        // A group of another list is not ours to free.
        const bool wasListed = Remove(join) >= 0;
        if (DisposeIt && !join->NeverDispose() && wasListed)
            delete join;
    }
    // P had already left the array, so LinkPoints did not reach it.
    P->SetJointTo(nullptr);
}

void TJoins::ExchangeJoins(TJoin* AJoin, TJoin*& NewJoin)
{
    const int index = IndexOf(AJoin);
    if (!AJoin || index < 0)
        return;
    if (!NewJoin)
        NewJoin = AJoin->Copy();
    // The members now point to NewJoin, while AJoin keeps its own array of the same points.
    NewJoin->LinkPoints(true);
    SetItems(index, NewJoin);
}

TJoins* TJoins::AreaFindJoins(const TLongRect& ARect) const
{
    TJoins* result = nullptr;
    for (int i = 0; i < Count(); ++i) {
        TJoin* join = Items(i);
        // Places can be null, because IndexToJoin lengthens the list ahead of the groups.
        if (!join || !join->InArea(ARect))
            continue;
        if (!result)
            result = new TJoins;
        result->Add(join);
    }
    return result;
}

int TJoins::SizeIs() const
{
    int size = sizeof(TJoins) + int(sizeof(void*)) * Count();
    for (int i = 0; i < Count(); ++i)
        if (const TJoin* join = Items(i))
            size += join->SizeIs();
    return size;
}

int TJoins::JoinToIndex(const TStatusPoint* Apoint) const
{
    const auto* point = EntryAs<const TJoinPoint>(Apoint);
    if (!point || !point->JointTo())
        return 0;
    // A group that is not in this list gives -1 + 1 = 0, the same answer as no group.
    return IndexOf(point->JointTo()) + 1;
}

void TJoins::IndexToJoin(TJoinPoint* Apoint, int AIndex)
{
    CheckPoint(Apoint);
    if (AIndex < 1)
        return;
    if (AIndex > MaxJoinIndex)
        throw ERangeError(QStringLiteral("Join group number %1 out of range").arg(AIndex));
    // Numbers may come in any order: 5 on an empty list makes five places and fills the last,
    // leaving the others null until their numbers turn up.
    if (Count() < AIndex)
        SetCount(AIndex);
    TJoin* join = Items(AIndex - 1);
    if (!join) {
        join = new TJoin;
        SetItems(AIndex - 1, join);
    }
    Apoint->SetJointTo(join);
    join->InsertPoint(Apoint);
}

bool TJoins::CheckMountingMode() const
{
    for (int i = 0; i < Count(); ++i)
        if (const TJoin* join = Items(i); join && !join->CheckMountingMode(nullptr))
            return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Junction dots

bool JoinHasAlwaysShowDot(const TJoinPoint* APoint)
{
    const TJoin* join = APoint ? APoint->JointTo() : nullptr;
    if (!join || join->Count() == 0)
        return false;
    if (HasConnectionBits(APoint, cs_AlwaysShowDot))
        return true;
    for (int i = 0; i < join->Count(); ++i)
        if (HasConnectionBits(join->Items(i), cs_AlwaysShowDot))
            return true;
    return false;
}

// Without an always-dot pin, three or more members are needed and one that does not count vetoes
// the dot: three lines and a cs_NoDotCount pin draw none. An always-dot pin lifts both rules, and
// one visible member is then enough.
bool JoinNeedsDot(const TJoinPoint* APoint, bool AnyMember)
{
    const TJoin* join = APoint ? APoint->JointTo() : nullptr;
    if (!join)
        return false;
    const bool always = JoinHasAlwaysShowDot(APoint);
    if (join->Count() <= 2 && !always)
        return false;
    if (!AnyMember && join->Items(0) != APoint)
        return false;
    if (!always)
        for (int i = 0; i < join->Count(); ++i) {
            const TJoinPoint* member = join->Items(i);
            // Pins that do not count, pins in mounting mode and jumper links make no dot.
            if (member->IsConnection()
                    ? HasConnectionBits(member, cs_NoDotCount) || !DotsCountConnectionsSwitch
                    : member->JumperLink())
                return false;
        }
    const int needed = always ? 1 : 3;
    int visible = 0;
    // Hidden members do not count: three lines with one hidden reach 2 of the 3 needed and get no
    // dot.
    for (int i = 0; i < join->Count(); ++i)
        if (join->Items(i)->Visible() && ++visible == needed)
            return true;
    return false;
}

void DrawJoinDot(TDrawControl* ADCt, const TJoinPoint* APoint, int ASize, bool AnyMember,
                 TColor AColor)
{
    if (ADCt && JoinNeedsDot(APoint, AnyMember))
        ADCt->DrawDot(APoint->Position(), ASize, AColor);
}

bool DotsCountConnections()
{
    return DotsCountConnectionsSwitch;
}

void SetDotsCountConnections(bool Value)
{
    DotsCountConnectionsSwitch = Value;
}

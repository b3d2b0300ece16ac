#pragma once

// Join groups: the line ends and pins that meet at one spot of a page (TJoin), and the groups
// of a page (TJoins). Groups never own their points; a page's TJoins owns its groups.

#include "model/MainObject.h"
#include "platform/graphics/GraphicsTypes.h"

#include <utility>
#include <vector>

// Status bits of a connection (pin) that join groups read. The connection class owns their
// meaning; a line point uses the same bits for other things, so they are read only after
// IsConnection().
constexpr Cardinal cs_NoDotCount = 0x10;
constexpr Cardinal cs_AlwaysShowDot = 0x400;

// The members of a join group. Points go in at the front, at index 1 and at the end; the array
// keeps room before its first member, so all three take constant time, while a group of two or
// three points stays as small as a plain array.
class TJoinMembers {
public:
    std::size_t size() const { return FSlots.size() - FFirst; }
    bool empty() const { return size() == 0; }
    TJoinPoint* operator[](std::size_t I) const { return FSlots[FFirst + I]; }
    TJoinPoint* front() const { return FSlots[FFirst]; }
    auto begin() const { return FSlots.begin() + std::ptrdiff_t(FFirst); }
    auto end() const { return FSlots.end(); }

    void push_back(TJoinPoint* P) { FSlots.push_back(P); }
    // Before member I; the members before it move one place to the front.
    void insert(std::size_t I, TJoinPoint* P);
    void erase(std::size_t I) { FSlots.erase(begin() + std::ptrdiff_t(I)); }
    void swap(std::size_t I, std::size_t J) { std::swap(FSlots[FFirst + I], FSlots[FFirst + J]); }
    void clear()
    {
        FSlots.clear();
        FFirst = 0;
    }

private:
    std::vector<TJoinPoint*> FSlots; // members from FFirst on
    std::size_t FFirst = 0;
};

// The members are kept so that the first one represents the spot (see InsertPoint).
class TJoin : public TObject {
public:
    TJoin() = default;
    ~TJoin() override = default; // the points stay

    int Count() const { return static_cast<int>(FPoints.size()); }
    TJoinPoint* Items(int AIndex) const;
    TJoinPoint* operator[](int AIndex) const { return Items(AIndex); }
    int IndexOf(const TJoinPoint* APoint) const;
    // Removes the first occurrence; its index, or -1.
    int Remove(const TJoinPoint* APoint);
    void Delete(int AIndex);
    void Clear() { FPoints.clear(); }
    // The two members change places (the net builder's turn preference).
    void Exchange(int I, int J);

    // The group survives falling below two members.
    bool NeverDispose() const { return FNeverDispose; }
    void SetNeverDispose(bool Value) { FNeverDispose = Value; }

    // Puts the point where it belongs: line points first (jumper-link ones last), then pins
    // (NoDotCount pins last).
    void InsertPoint(TJoinPoint* Apoint);
    // The same for a group that may be missing: raises "Self (TJoin) = nil" then.
    static void InsertPoint(TJoin* AJoin, TJoinPoint* Apoint);
    // InsertPoint, then P joins this group.
    void ConnectPoint(TJoinPoint* P);
    // A new group with the same members; their JointTo stays as it is.
    TJoin* Copy() const;
    void GetObjects(const TJoin* SrcList);
    // Every member's JointTo becomes this group, or nil.
    void LinkPoints(bool DoLink);
    void SetPointsPosition(const T3DLongPoint& APos);
    T3DLongPoint GetPointsPosition() const;
    bool InArea(const TLongRect& ARect) const;
    // Instance size and member references; ERangeError beyond 65535.
    Word SizeIs() const;
    String GetDebugString() const;

    bool AnyConnection(const TJoinPoint* NotP) const;
    TJoinPoint* OtherConnection(const TJoinPoint* NotP) const;
    TJoinPoint* FirstConnection() const;
    TJoinPoint* FirstLinePoint() const;
    TJoinPoint* NextLinePoint(const TJoinPoint* P) const;
    // FoundConns is created on the first hit and stays nil otherwise; the caller releases it
    // with FreeKeepObjects.
    void GetJoinedConnections(const TJoinPoint* NotP, TObjectList*& FoundConns) const;
    // The pins; LinkCount gets the line points that are jumper links.
    int CountConnections(int& LinkCount) const;
    // Mounting mode: at most one wire per terminal connection.
    bool CheckMountingMode(const TJoinPoint* P) const;
    bool CheckAddMountingMode(bool AddConnection) const;

private:
    void CheckIndex(int AIndex) const;

    TJoinMembers FPoints;
    bool FNeverDispose = false;
};

// The groups of a page, in the order their numbers are written to the project files.
class TJoins : public rtl::TObjectListOf<TJoin> {
public:
    explicit TJoins(int ALimit = 0);
    ~TJoins() override; // frees every group, never a point
    // Releases the list and leaves the groups alive.
    void FreeKeepObjects();

    void InsertJoin(TJoin* AJoin) { Add(AJoin); }
    void DeleteJoin(TJoin* AJoin) { Remove(AJoin); }
    void Dispose(TJoin* AJoin);
    void GetObjects(const TJoins* SrcList);
    void CreateAndConnectPoint(TJoinPoint* P);
    // Takes P out of its group; a group left with fewer than two members is dissolved and
    // leaves the list, freed when DisposeIt and not NeverDispose.
    void RemoveFromJoin(TJoinPoint* P, bool DisposeIt);
    // NewJoin (a copy of AJoin unless given) takes AJoin's place and its members; AJoin is not
    // freed. Nothing when AJoin is not in the list.
    void ExchangeJoins(TJoin* AJoin, TJoin*& NewJoin);
    // A new list borrowing the groups found, nil when none; release it with FreeKeepObjects.
    TJoins* AreaFindJoins(const TLongRect& ARect) const;
    int SizeIs() const;
    // Group numbers of the project files: 1 + the position of the point's group, 0 for none.
    int JoinToIndex(const TStatusPoint* Apoint) const;
    // Puts the point into the group numbered AIndex (>= 1), made when missing; Pack after the
    // last point drops the numbers nobody used.
    void IndexToJoin(TJoinPoint* Apoint, int AIndex);
    bool CheckMountingMode() const;
};

// Junction dots. A pin at the spot asks for a dot whatever the number of lines.
bool JoinHasAlwaysShowDot(const TJoinPoint* APoint);
// The dot where three visible points meet (one, when a pin asks for it always). Unless
// AnyMember only the group's first member draws it, so each spot gets one dot.
void DrawJoinDot(TDrawControl* ADCt, const TJoinPoint* APoint, int ASize, bool AnyMember,
                 TColor AColor);

// Whether pins count for junction dots; on at start. The document window sets it to the
// opposite of its project's mounting mode.
bool DotsCountConnections();
void SetDotsCountConnections(bool Value);

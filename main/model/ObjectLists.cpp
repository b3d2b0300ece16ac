/*
 * Implements the lists that hold drawing objects, and a list of names with objects attached.
 * Entries entering or leaving an object list pass through Notify, which moves the layer content
 * revision on and, in TObjectList, counts the entries that are not drawing objects. That count
 * lets GetItem skip the type check while it is 0. Sorting, sorted insertion and lookup share one
 * comparison per list: FOnSort for objects, NaturalCompare for names. FKeepObjects decides whether
 * releasing a list also frees its entries.
 */
#include "model/ObjectLists.h"

#include "model/ListQuickSort.h"

#include "foundation/Counters.h"
#include "foundation/Quantities.h"
#include "foundation/TextUtils.h"
#include "platform/rtl/Exceptions.h"

#include <QLoggingCategory>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include <new>
#include <typeinfo>
#include <utility>

Q_LOGGING_CATEGORY(lcObjectLists, "mrl.model.lists")

namespace {

// The entries of a pointer list sorted in place; nothing is reported to the list.
template <class TCompare> void QuickSortPointers(TList& AList, const TCompare& ACompare)
{
    // Swapping in the raw array bypasses Notify. This keeps TObjectList's foreign count right,
    // because a sort changes the order of the entries and not which ones are held.
    void** items = AList.List();
    ListQuickSort(
        0, AList.Count() - 1, [items](int I) { return items[I]; }, ACompare,
        [items](int I, int J) { std::swap(items[I], items[J]); });
}

const TStatusPoint* AsPoint(const TMainObject* AObject)
{
    return AObject ? AObject->AsStatusPoint() : nullptr;
}

// Compares two positioned objects key by key; 0 unless both are positioned.
template <class... TKeys> int ComparePoints(TMainObject* O1, TMainObject* O2, TKeys... AKeys)
{
    const TStatusPoint* p1 = AsPoint(O1);
    const TStatusPoint* p2 = AsPoint(O2);
    if (!p1 || !p2)
        return 0;
    int result = 0;
    // The fold stops at the first key that differs, so later keys only break ties. For X ascending
    // and Y descending, (10, 5) against (10, 8) gives 0 on X, then a positive result on Y, and
    // (10, 8) comes first.
    static_cast<void>((((result = AKeys(*p1, *p2)) != 0) || ...));
    return result;
}

// Descending order swaps the operands instead of negating the result, and the direction is fixed
// at compile time.
template <Integer TStatusPoint::*AAxis, bool AUp>
int Key(const TStatusPoint& A, const TStatusPoint& B)
{
    return AUp ? CompareIntegers(A.*AAxis, B.*AAxis) : CompareIntegers(B.*AAxis, A.*AAxis);
}

int PageKey(const TStatusPoint& A, const TStatusPoint& B)
{
    return CompareIntegers(A.PageIndex(), B.PageIndex());
}

// Whether an entry is a drawing object; every entry that enters or leaves a list passes here.
bool IsMainObject(const TObject* AItem)
{
    return AItem && IsEntryOf<TMainObject>(AItem);
}

[[noreturn]] void RaiseWrongItem(const TObject* AItem)
{
    // AItem must not be null; GetItem calls this only after a failed cast of a real entry.
    const String name = AItem->ClassName();
    // The exception is raised and caught at once to keep its standard message and append the class
    // name. It is caught by reference, so the bare throw passes on the extended message.
    try {
        RaiseInvalidCast();
    } catch (EInvalidCast& e) {
        e.SetMessage(e.Message() + QStringLiteral(". ") +
                     (name.isEmpty()
                          ? QStringLiteral("ClassName can not be specified!")
                          : QStringLiteral("Expected: TMainObject Actual: %1").arg(name)));
        throw;
    }
}

std::uint64_t LayerContentCounter = 1;

} // namespace

// Beside the list hook, which moves it on most often and steps the counter itself.
std::uint64_t LayerContentRevision()
{
    // While a detached model is set, its own counter is read and stepped, so its edits do not move
    // the shared revision. A saved revision can only be compared with one read from the same
    // counter.
    return GDetachedModel ? GDetachedModel->LayerContent : LayerContentCounter;
}

void NoteLayerContentChanged()
{
    if (GDetachedModel)
        ++GDetachedModel->LayerContent;
    else
        ++LayerContentCounter;
}

// ---------------------------------------------------------------------------------------------
// TKvnObjectList

TKvnObjectList::~TKvnObjectList()
{
    // A derived part is already gone at this point, so notifications sent from here end in
    // TKvnObjectList::Notify and not in an override such as TObjectList's.
    ReleaseEntries();
}

void TKvnObjectList::ReleaseEntries()
{
    if (!FKeepObjects)
        FreeObjects();
    Clear();
}

// The list deletes itself and must therefore have been created with new and not be touched
// afterwards. The destructor releases again, but finds an empty list and FKeepObjects set, so the
// former entries survive.
void TKvnObjectList::FreeKeepObjects()
{
    FKeepObjects = true;
    ReleaseEntries();
    delete this;
}

void TKvnObjectList::FreeObjects()
{
    // Count is read each time: freeing an entry may take others out of this list.
    for (int i = 0; i < Count(); ++i) {
        TObject* item = Items(i);
        if (!item)
            continue;
        // The slot is emptied before the delete, so the entry's destructor cannot come across
        // itself in this list, and the list hook still sees a living object.
        SetItems(i, nullptr);
        delete item;
    }
    Clear();
}

void TKvnObjectList::Notify(void* Item, TListNotification Action)
{
    NoteLayerContentChanged();
    ObjectNotify(static_cast<TObject*>(Item), Action);
    TList::Notify(Item, Action);
}

// Removal comes before the delete because the hook inspects the type of the leaving object. The
// object is deleted even if it was not in this list, and whatever FKeepObjects says.
void TKvnObjectList::Dispose(TObject* AObject)
{
    if (!AObject)
        return;
    Remove(AObject);
    delete AObject;
}

void TKvnObjectList::AtDispose(int AIndex)
{
    Dispose(Items(AIndex));
}

// Only pointers are taken over, so both lists then refer to the same objects and no more than one
// of them may free them.
void TKvnObjectList::GetObjects(const TKvnObjectList* SrcList)
{
    if (!SrcList)
        return;
    for (int i = 0; i < SrcList->Count(); ++i)
        Add(SrcList->Items(i));
}

// An entry that is no drawing object reaches ASortProc as null, so the procedure has to accept
// null, as the position comparisons here do.
void TKvnObjectList::SortMainObjects(const TSortProcedure& ASortProc)
{
    QuickSortPointers(*this, [&](void* A, void* B) {
        return ASortProc(dynamic_cast<TMainObject*>(static_cast<TObject*>(A)),
                         dynamic_cast<TMainObject*>(static_cast<TObject*>(B)));
    });
}

// ---------------------------------------------------------------------------------------------
// TObjectListEnumerator

bool TObjectListEnumerator::MoveNext()
{
    // At the end the index stays on the last entry, so Current still answers it after MoveNext has
    // returned false.
    if (FIndex + 1 >= FList->Count())
        return false;
    ++FIndex;
    return true;
}

TMainObject* TObjectListEnumerator::Current() const
{
    if (FIndex < 0 || FIndex >= FList->Count())
        return nullptr;
    return FList->GetItem(FIndex);
}

// ---------------------------------------------------------------------------------------------
// TObjectList

TObjectList::TObjectList(int ACapacity) : FOnSort(&TObjectList::SortCompare)
{
    if (ACapacity != 0)
        SetCapacity(ACapacity);
}

// While no foreign entry is held, the cheap static cast is valid. It relies on FForeignCount being
// exact, so every change of the set of entries must go through Notify.
TMainObject* TObjectList::GetItem(int AIndex) const
{
    TObject* item = TKvnObjectList::Items(AIndex);
    if (!item || FForeignCount == 0)
        return static_cast<TMainObject*>(item);
    if (auto* result = dynamic_cast<TMainObject*>(item))
        return result;
    RaiseWrongItem(item);
}

// Reading an entry is the check, as GetItem raises on a foreign one. Sort calls this first, so it
// fails before anything has moved and its comparison may cast without testing.
void TObjectList::CheckMainObjects() const
{
    for (int i = 0; FForeignCount > 0 && i < Count(); ++i)
        GetItem(i);
}

void TObjectList::Notify(void* Item, TListNotification Action)
{
    // Any action other than lnAdded counts as leaving. The item must still be alive, since its
    // type is examined.
    if (!IsMainObject(static_cast<TObject*>(Item)))
        FForeignCount += Action == lnAdded ? 1 : -1;
    TKvnObjectList::Notify(Item, Action);
}

// Errors are logged and answered with -1 instead of being passed on; the object is then not in the
// list and stays the caller's to free. In a sorted list the result is the position found by
// SortFind, not the last index.
int TObjectList::Add(TMainObject* O)
{
    try {
        if (!FSorted)
            return TKvnObjectList::Add(O);
        int index = 0;
        SortFind(O, index);
        TKvnObjectList::Insert(index, O);
        return index;
    } catch (const Exception& e) {
        qCWarning(lcObjectLists, "TObjectList.Add: %s", qUtf8Printable(e.Message()));
    } catch (const std::exception& e) {
        qCWarning(lcObjectLists, "TObjectList.Add: %s", e.what());
    }
    return -1;
}

// The sorted flag is not consulted. In a sorted list the caller must pick an index that keeps the
// order, or later binary searches will miss entries.
void TObjectList::InsertAt(int Index, TMainObject* O)
{
    if (!O)
        RaiseInvalidCast();
    TKvnObjectList::Insert(Index, O);
}

// A binary search that needs the list ordered by FOnSort. Without a match Index is the insertion
// place: 25 in 10, 20, 30 gives 2. With the default comparison every probe matches, so in a list
// of three Index is 1.
bool TObjectList::SortFind(TMainObject* O, int& Index) const
{
    int lo = 0;
    int hi = Count() - 1;
    bool found = false;
    while (hi >= lo) {
        const int mid = lo + (hi - lo) / 2;
        const int c = FOnSort(GetItem(mid), O);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                // This makes lo larger than hi and ends the search at the first hit. Among several
                // equal entries Index is therefore the one probed, not necessarily the first of
                // them.
                lo = mid;
                found = true;
            }
        }
    }
    Index = lo;
    return found;
}

void TObjectList::Sort()
{
    if (FSorted || Count() < 2)
        return;
    CheckMainObjects();
    QuickSortPointers(*this, [this](void* A, void* B) {
        return FOnSort(static_cast<TMainObject*>(static_cast<TObject*>(A)),
                       static_cast<TMainObject*>(static_cast<TObject*>(B)));
    });
}

void TObjectList::SetSorted(bool Value)
{
    // The sort must come before the flag is set, because Sort returns at once on a list already
    // marked sorted.
    if (Value && !FSorted)
        Sort();
    FSorted = Value;
}

void TObjectList::SetOnSort(const TSortProcedure& Value)
{
    // An empty procedure is replaced, so FOnSort can always be called. Existing entries are not
    // reordered: a list already marked sorted must be unsorted and sorted again to follow the new
    // comparison.
    FOnSort = Value ? Value : TSortProcedure(&TObjectList::SortCompare);
}

TMainObject* TObjectList::NextIndex()
{
    if (FCurIndex >= Count())
        return nullptr;
    TMainObject* result = GetItem(FCurIndex);
    ++FCurIndex;
    return result;
}

// Unlike GetObjects, this adds a copy of each entry and leaves out nulls, so the result can have
// fewer entries than the source.
void TObjectList::CopyObjects(const TObjectList* SrcList)
{
    if (!SrcList)
        return;
    for (TMainObject* item : *SrcList)
        if (item)
            Add(item->Copy());
}

void TObjectList::GetObjects(const TObjectList* SrcList)
{
    if (!SrcList)
        return;
    for (TMainObject* item : *SrcList)
        Add(item);
}

int TObjectList::SizeIs() const
{
    int size = sizeof(TObjectList) + int(sizeof(void*)) * Count();
    for (const TMainObject* item : *this)
        if (item)
            size += item->SizeIs();
    return size;
}

bool TObjectList::ObjCompare(const TObjectList* AList) const
{
    if (!AList || AList->Count() != Count())
        return false;
    for (int i = 0; i < Count(); ++i) {
        const TMainObject* mine = GetItem(i);
        const TMainObject* theirs = AList->GetItem(i);
        // Two nulls at the same index match, while a null against an object does not. Entries are
        // compared pairwise, so the same objects in another order count as different.
        if (!mine || !theirs ? mine != theirs : !mine->ObjCompare(theirs))
            return false;
    }
    return true;
}

void TObjectList::Shrink(int ACount)
{
    if (ACount >= Count())
        return;
    // The count goes down first, so that the capacity is never set below the number of entries
    // held. The dropped tail entries are not deleted here.
    SetCount(ACount);
    SetCapacity(ACount);
}

TMainObject* TObjectList::NextPrev(TMainObject* AObject, bool GetNext) const
{
    if (!AObject)
        return GetNext ? First() : Last();
    if (Count() == 1)
        return AObject;
    const int index = IndexOf(AObject);
    if (index < 0)
        return AObject;
    // Both directions wrap around. Count is added before subtracting, so the remainder cannot be
    // negative: from index 0 of 4, the previous one is (0 + 4 - 1) % 4 = 3.
    const int neighbour = GetNext ? (index + 1) % Count() : (index + Count() - 1) % Count();
    return GetItem(neighbour);
}

void TObjectList::MoveToLast(TMainObject* AObject)
{
    const int index = IndexOf(AObject);
    if (index >= 0 && index < Count() - 1)
        Move(index, Count() - 1);
}

// Finds the nearest positioned object strictly beyond APos on one axis and moves that coordinate
// of APos onto it, so repeated calls walk along. From X = 100 with objects at 90, 130 and 120, the
// first upward call answers 120 and the next 130. Objects level with APos are passed over, the
// earlier entry wins a tie, and APos is unchanged when null is returned.
TMainObject* TObjectList::FindNextObj(T3DLongPoint& APos, Integer T3DLongPoint::*AAxis,
                                      bool AUp) const
{
    TMainObject* result = nullptr;
    Int64 best = 0;
    for (TMainObject* item : *this) {
        const TStatusPoint* point = As<TStatusPoint>(item);
        if (!point)
            continue;
        const Int64 distance = AUp ? Int64(point->Position().*AAxis) - APos.*AAxis
                                   : Int64(APos.*AAxis) - point->Position().*AAxis;
        if (distance > 0 && (!result || distance < best)) {
            result = item;
            best = distance;
        }
    }
    if (result)
        APos.*AAxis = static_cast<TStatusPoint*>(result)->Position().*AAxis;
    return result;
}

TMainObject* TObjectList::FindNextObjRight(T3DLongPoint& APos) const
{
    return FindNextObj(APos, &T3DLongPoint::X, true);
}

TMainObject* TObjectList::FindNextObjLeft(T3DLongPoint& APos) const
{
    return FindNextObj(APos, &T3DLongPoint::X, false);
}

TMainObject* TObjectList::FindNextObjUp(T3DLongPoint& APos) const
{
    return FindNextObj(APos, &T3DLongPoint::Y, true);
}

TMainObject* TObjectList::FindNextObjDown(T3DLongPoint& APos) const
{
    return FindNextObj(APos, &T3DLongPoint::Y, false);
}

void TObjectList::GetVirtualsAsSymbols(TObjectList* ASymbols) const
{
    for (TMainObject* item : *this)
        if (TStatusObject* object = As<TStatusObject>(item))
            object->GetVirtualsAsSymbols(ASymbols);
}

std::vector<TMainObject*> TObjectList::ToMainObjectArray() const
{
    std::vector<TMainObject*> result;
    result.reserve(static_cast<std::size_t>(Count()));
    for (TMainObject* item : *this)
        result.push_back(item);
    return result;
}

String TObjectList::GetDebugString() const
{
    String result = QStringLiteral("(%1)").arg(Count());
    for (int i = 0; i < Count(); ++i) {
        if (i > 0)
            result += QStringLiteral(", ");
        // Caught per entry, so a foreign one shows its error text in its place and the entries
        // after it are still listed.
        try {
            if (const TMainObject* item = GetItem(i))
                result += item->GetDebugString();
        } catch (const Exception& e) {
            result += QStringLiteral("(%1)").arg(e.Message());
        }
    }
    return result;
}

int TObjectList::SortCompare(TMainObject* O1, TMainObject* O2)
{
    return 0;
}

int TObjectList::SortX(TMainObject* O1, TMainObject* O2)
{
    return ComparePoints(O1, O2, Key<&TStatusPoint::X, true>);
}

int TObjectList::SortDownX(TMainObject* O1, TMainObject* O2)
{
    return ComparePoints(O1, O2, Key<&TStatusPoint::X, false>);
}

int TObjectList::SortY(TMainObject* O1, TMainObject* O2)
{
    return ComparePoints(O1, O2, Key<&TStatusPoint::Y, true>);
}

int TObjectList::SortDownY(TMainObject* O1, TMainObject* O2)
{
    return ComparePoints(O1, O2, Key<&TStatusPoint::Y, false>);
}

int TObjectList::SortZ(TMainObject* O1, TMainObject* O2)
{
    return ComparePoints(O1, O2, Key<&TStatusPoint::Z, true>);
}

int TObjectList::SortLeftLo(TMainObject* O1, TMainObject* O2)
{
    return ComparePoints(O1, O2, Key<&TStatusPoint::X, true>, Key<&TStatusPoint::Y, true>);
}

int TObjectList::SortLeftHi(TMainObject* O1, TMainObject* O2)
{
    return ComparePoints(O1, O2, Key<&TStatusPoint::X, true>, Key<&TStatusPoint::Y, false>);
}

int TObjectList::SortRightLo(TMainObject* O1, TMainObject* O2)
{
    return ComparePoints(O1, O2, Key<&TStatusPoint::X, false>, Key<&TStatusPoint::Y, true>);
}

// Of (10, 5), (10, 8) and (20, 1), this order gives (20, 1), (10, 8), (10, 5).
int TObjectList::SortRightHi(TMainObject* O1, TMainObject* O2)
{
    return ComparePoints(O1, O2, Key<&TStatusPoint::X, false>, Key<&TStatusPoint::Y, false>);
}

// ---------------------------------------------------------------------------------------------
// TNameStringList

void TNameStringList::FreeWithObjects()
{
    // The attached objects are freed first, then the list itself, so it must have been created
    // with new.
    for (int i = 0; i < Count(); ++i)
        delete Objects(i);
    Clear();
    delete this;
}

void TNameStringList::Sort()
{
    if (Sorted() || Count() < 2)
        return;
    BeginUpdate();
    try {
        NameQuickSort(0, Count() - 1);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TNameStringList::NameQuickSort(int L, int R)
{
    ListQuickSort(
        L, R, [this](int I) { return Strings(I); }, &NaturalCompare,
        [this](int I, int J) { Exchange(I, J); });
}

bool TNameStringList::Find(const String& S, int& Index) const
{
    // Has to use the comparison NameQuickSort sorts by; with another one the search could miss
    // names that are present.
    return FindBy(S, Index, &NaturalCompare);
}

// Orders the names by their attached objects. AMethod gets null for an entry with no drawing
// object attached. A list marked sorted by name is left alone, as this order would break Find.
void TNameStringList::ObjectSort(const TSortProcedure& AMethod)
{
    if (Sorted() || Count() < 2)
        return;
    BeginUpdate();
    try {
        ListQuickSort(
            0, Count() - 1, [this](int I) { return dynamic_cast<TMainObject*>(Objects(I)); },
            AMethod, [this](int I, int J) { Exchange(I, J); });
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// Joins the names into one text and folds consecutive numbers: K1, K2, K3, K5 becomes K1..K3,K5.
// The list stays sorted afterwards, which callers relying on the earlier order must allow for.
String TNameStringList::GetNameListString()
{
    if (Count() == 0)
        return String();
    SetSorted(true);

    String result;
    String last;
    String prefix;
    String suffix;
    TNoSys alphabet = ns10;
    int length = 0;
    // The counting alphabet, prefix and suffix come from the first name of a run, and the
    // following names are split by that same alphabet until the run ends.
    auto startRun = [&](const String& AName) {
        last = AName;
        alphabet = GuessCounterType(AName);
        SetCounterType(alphabet);
        String counter;
        SplitCounterText(AName, alphabet, prefix, counter, suffix, false);
        length = 1;
    };
    // The first name is already in the text when a run closes. A run of one therefore adds
    // nothing, and a run of two is written with a comma because a range would save nothing.
    auto closeRun = [&] {
        if (length == 2)
            result += QStringLiteral(",") + last;
        else if (length > 2)
            result += QStringLiteral("..") + last;
    };

    result = Strings(0);
    startRun(result);
    for (int i = 1; i < Count(); ++i) {
        const String name = Strings(i);
        // A repeated name is dropped without lengthening the run, so K1, K1, K2 is still a run of
        // two.
        if (name == last)
            continue;
        String namePrefix;
        String nameCounter;
        String nameSuffix;
        SplitCounterText(name, alphabet, namePrefix, nameCounter, nameSuffix, false);
        if (namePrefix == prefix && nameSuffix == suffix &&
            name == IncrementCounterText(last, true, alphabet, 1, false)) {
            last = name;
            ++length;
            continue;
        }
        closeRun();
        result += QStringLiteral(",") + name;
        startRun(name);
    }
    // The last run has no successor to close it; without this call K1, K2, K3 would end up as just
    // K1.
    closeRun();
    return result;
}

int TNameStringList::WildCardFind(const String& S) const
{
    // A linear search in list order, so it also works on an unsorted list and the first match
    // wins.
    for (int i = 0; i < Count(); ++i)
        if (WildCardMatch(S, Strings(i)))
            return i;
    return -1;
}

int TNameStringList::SortLeftLo(TMainObject* O1, TMainObject* O2)
{
    // The page index decides before the coordinates, so an object at X = 900 on page 1 comes
    // before one at X = 10 on page 2.
    return ComparePoints(O1, O2, PageKey, Key<&TStatusPoint::X, true>, Key<&TStatusPoint::Y, true>);
}

int TNameStringList::SortLeftHi(TMainObject* O1, TMainObject* O2)
{
    return ComparePoints(O1, O2, PageKey, Key<&TStatusPoint::X, true>,
                         Key<&TStatusPoint::Y, false>);
}

int TNameStringList::SortRightLo(TMainObject* O1, TMainObject* O2)
{
    return ComparePoints(O1, O2, PageKey, Key<&TStatusPoint::X, false>,
                         Key<&TStatusPoint::Y, true>);
}

int TNameStringList::SortRightHi(TMainObject* O1, TMainObject* O2)
{
    return ComparePoints(O1, O2, PageKey, Key<&TStatusPoint::X, false>,
                         Key<&TStatusPoint::Y, false>);
}

// Keeps AList ascending and without duplicates, which the binary search also requires of the list
// passed in. The sign is dropped and 0 is ignored: adding -2 to 1, 3 gives 1, 2, 3, and adding 3
// again changes nothing.
void AddStateNumber(std::vector<Integer>& AList, Integer AState)
{
    if (AState == 0)
        return;
    const Integer S = std::abs(AState);
    const auto At = std::lower_bound(AList.begin(), AList.end(), S);
    if (At == AList.end() || *At != S)
        AList.insert(At, S);
}

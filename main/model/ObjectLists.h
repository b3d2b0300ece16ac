#pragma once

// The object lists of the model. TKvnObjectList never frees an entry behind the caller's back:
// removing an entry leaves it alive; the list frees its entries only when it is released
// (delete) or an entry is disposed. Lists that only borrow their entries (search results,
// selections) are released with FreeKeepObjects. Every insertion and removal passes the
// virtual hook ObjectNotify (see main/model/README.md, "Object lists").

#include "model/EntryClass.h"
#include "model/MainObject.h"

#include <functional>
#include <memory>
#include <set>
#include <vector>

// Negative when O1 sorts before O2, 0 when equal, positive when after.
using TSortProcedure = std::function<int(TMainObject* O1, TMainObject* O2)>;

class TKvnObjectList : public TList {
public:
    TKvnObjectList() = default;
    // Frees the entries (FreeObjects) unless released by FreeKeepObjects.
    ~TKvnObjectList() override;

    // Releases the list and leaves the entries alive. The list must have been made with new.
    void FreeKeepObjects();
    // Frees every entry, first to last (the hook sees each one deleted), then clears the list.
    void FreeObjects();

    // Called for every entry that enters (lnAdded, after it is stored) or leaves the list
    // (lnExtracted, lnDeleted); nil entries are not reported.
    virtual void ObjectNotify(TObject* Item, TListNotification Action) {}

    TObject* Items(int AIndex) const { return static_cast<TObject*>(TList::Items(AIndex)); }
    void SetItems(int AIndex, TObject* Value) { TList::SetItems(AIndex, Value); }
    TObject* operator[](int AIndex) const { return Items(AIndex); }
    int Add(TObject* AObject) { return TList::Add(AObject); }
    void Insert(int AIndex, TObject* AObject) { TList::Insert(AIndex, AObject); }
    int Remove(TObject* AObject) { return TList::Remove(AObject); }
    TObject* Extract(TObject* AObject) { return static_cast<TObject*>(TList::Extract(AObject)); }
    int IndexOf(const TObject* AObject) const
    {
        return TList::IndexOf(const_cast<TObject*>(AObject));
    }

    // Removes the first occurrence and frees the object, also when it was not in the list.
    void Dispose(TObject* AObject);
    void AtDispose(int AIndex);
    // Appends every entry of SrcList, nil entries included, without copying.
    void GetObjects(const TKvnObjectList* SrcList);
    // Entries that are not drawing objects reach ASortProc as nil.
    void SortMainObjects(const TSortProcedure& ASortProc);

protected:
    void Notify(void* Item, TListNotification Action) override;
    // Reports the remaining entries as deleted, last to first, after freeing them unless the
    // list keeps them. A class that overrides ObjectNotify calls this first in its destructor,
    // because the hook no longer reaches it from the base destructor.
    void ReleaseEntries();

private:
    bool FKeepObjects = false;
};

// The data-tag group numbers in use; a set, as the numbers come from files.
using TDataTagGroups = std::set<Integer>;

// The state numbers of the lists of a figure: |AState| once, ascending; 0 is no state.
void AddStateNumber(std::vector<Integer>& AList, Integer AState);

// Releases a borrowing list held by a std::unique_ptr.
struct TFreeKeepObjects {
    template <class T> void operator()(T* AList) const
    {
        if (AList)
            AList->FreeKeepObjects();
    }
};
template <class T> using TBorrowedList = std::unique_ptr<T, TFreeKeepObjects>;

class TObjectList;

class TObjectListEnumerator {
public:
    explicit TObjectListEnumerator(const TObjectList* AList) : FList(AList) {}
    // Advances; false once the index would reach Count.
    bool MoveNext();
    // The entry at the index, nil outside the list.
    TMainObject* Current() const;

private:
    int FIndex = -1;
    const TObjectList* FList;
};

// The list of drawing objects: typed access, an optional kept-sorted mode, the position
// comparisons and searches.
class TObjectList : public TKvnObjectList {
public:
    explicit TObjectList(int ACapacity = 0);

    // Typed access: nil stays nil, an entry of another class raises EInvalidCast.
    TMainObject* GetItem(int AIndex) const;
    TMainObject* Items(int AIndex) const { return GetItem(AIndex); }
    TMainObject* operator[](int AIndex) const { return GetItem(AIndex); }
    // Replaces the entry: the old one is reported deleted, the new one added.
    void SetItem(int AIndex, TMainObject* Value) { TKvnObjectList::SetItems(AIndex, Value); }
    TObject* GetItemAsPointer(int AIndex) const { return TKvnObjectList::Items(AIndex); }
    void SetItemAsPointer(int AIndex, TObject* Value) { TKvnObjectList::SetItems(AIndex, Value); }
    TMainObject* First() const { return GetItem(0); }
    TMainObject* Last() const { return GetItem(Count() - 1); }

    // Appends, or inserts in sorted place while Sorted. Never raises: a failure is logged and
    // gives -1.
    int Add(TMainObject* O);
    // Raises EInvalidCast for nil.
    void InsertAt(int Index, TMainObject* O);
    // Binary search with OnSort: the index of the equal entry met, or where O belongs.
    bool SortFind(TMainObject* O, int& Index) const;
    // Quicksort with OnSort (equal entries keep no particular order); nothing while Sorted.
    void Sort();
    void DoubleSort(TObjectList* AList) { Sort(); }
    bool Sorted() const { return FSorted; }
    // Switching on sorts the list first.
    void SetSorted(bool Value);
    const TSortProcedure& OnSort() const { return FOnSort; }
    // An empty procedure stands for SortCompare (no order).
    void SetOnSort(const TSortProcedure& Value);

    void ResetIndex() { FCurIndex = 0; }
    // The entry at the cursor, which then advances; nil once the cursor reaches Count.
    TMainObject* NextIndex();

    void CopyObjects(const TObjectList* SrcList);
    void GetObjects(const TObjectList* SrcList);
    bool Empty() const { return Count() == 0; }
    int SizeIs() const;
    bool ObjCompare(const TObjectList* AList) const;
    // Cuts the list to ACount entries without freeing the ones cut off.
    void Shrink(int ACount);
    // The cyclic neighbour of AObject; AObject itself when it is alone or not in the list.
    TMainObject* NextPrev(TMainObject* AObject, bool GetNext) const;
    void MoveToLast(TMainObject* AObject);
    // The nearest point strictly beyond APos in one direction (the first on equal distances);
    // APos takes its coordinate. Nil when none.
    TMainObject* FindNextObjRight(T3DLongPoint& APos) const;
    TMainObject* FindNextObjLeft(T3DLongPoint& APos) const;
    TMainObject* FindNextObjUp(T3DLongPoint& APos) const;
    TMainObject* FindNextObjDown(T3DLongPoint& APos) const;
    void GetVirtualsAsSymbols(TObjectList* ASymbols) const;
    std::vector<TMainObject*> ToMainObjectArray() const;
    TObjectListEnumerator GetEnumerator() const { return TObjectListEnumerator(this); }
    virtual String GetDebugString() const;

    // The comparisons by position: 0 unless both objects are positioned (TStatusPoint).
    static int SortCompare(TMainObject* O1, TMainObject* O2);
    static int SortX(TMainObject* O1, TMainObject* O2);
    static int SortDownX(TMainObject* O1, TMainObject* O2);
    static int SortY(TMainObject* O1, TMainObject* O2);
    static int SortDownY(TMainObject* O1, TMainObject* O2);
    static int SortZ(TMainObject* O1, TMainObject* O2);
    static int SortLeftLo(TMainObject* O1, TMainObject* O2);
    static int SortLeftHi(TMainObject* O1, TMainObject* O2);
    static int SortRightLo(TMainObject* O1, TMainObject* O2);
    static int SortRightHi(TMainObject* O1, TMainObject* O2);

    class const_iterator {
    public:
        const_iterator(const TObjectList* AList, int AIndex) : FList(AList), FIndex(AIndex) {}
        TMainObject* operator*() const { return FList->GetItem(FIndex); }
        const_iterator& operator++()
        {
            ++FIndex;
            return *this;
        }
        bool operator==(const const_iterator&) const = default;

    private:
        const TObjectList* FList;
        int FIndex;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, Count()}; }

protected:
    // Final: the text lists make the notes of a text's entering themselves (TTexts).
    void Notify(void* Item, TListNotification Action) final;

private:
    // The entries as drawing objects, checked once before a sort.
    void CheckMainObjects() const;
    TMainObject* FindNextObj(T3DLongPoint& APos, Integer T3DLongPoint::*AAxis, bool AUp) const;

    bool FSorted = false;
    TSortProcedure FOnSort;
    int FCurIndex = -1;
    // Entries that are not drawing objects; while there are none, typed access needs no check.
    int FForeignCount = 0;
};

// Names with their objects: sorts in natural order (K9 before K10), compresses runs of counted
// names into ranges and sorts by the positions of the attached objects.
class TNameStringList : public TStringList {
public:
    TNameStringList() = default;

    // Only kept for the code that formats names.
    bool BasicRefNameFormat() const { return FBasicNameFormat; }
    void SetBasicRefNameFormat(bool Value) { FBasicNameFormat = Value; }

    // Frees every attached object, then the list (which must have been made with new).
    void FreeWithObjects();
    // Natural order, inside one change bracket; nothing while Sorted.
    void Sort() override;
    void NameQuickSort(int L, int R);
    // Binary search in natural order; a hit needs the exact text.
    bool Find(const String& S, int& Index) const override;
    // Quicksort of the entries by their objects, strings moving along; nothing while Sorted.
    void ObjectSort(const TSortProcedure& AMethod);
    // "K1..K3,K5,M1" for K1, K2, K3, K5, M1; switches the list to Sorted.
    String GetNameListString();
    // The first name matching the pattern ("*", "?"), -1 when none.
    int WildCardFind(const String& S) const;

    // Comparisons for ObjectSort: page, then position; 0 unless both are positioned.
    static int SortLeftLo(TMainObject* O1, TMainObject* O2);
    static int SortLeftHi(TMainObject* O1, TMainObject* O2);
    static int SortRightLo(TMainObject* O1, TMainObject* O2);
    static int SortRightHi(TMainObject* O1, TMainObject* O2);

private:
    bool FBasicNameFormat = false;
};

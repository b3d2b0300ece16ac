#pragma once

// Reference designations. A project keeps one store (TReferenceIDs) with a list of designations
// per aspect; objects hold a TObjectRefID whose entries point at designations of that store, so
// a rename in the store reaches every object and two objects share a designation exactly when
// they point at the same object. Identity is object identity; a lookup by text compares the ID
// exactly, the parent test of the hierarchy ignores case.

#include "designations/ProjectCallbacks.h"
#include "designations/RefIDKinds.h"
#include "designations/RefIDStrings.h"
#include "model/ModelTypes.h"
#include "model/ObjectLists.h"

#include <QHash>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

class TReferenceIDs;
class TObjectRefID;

// One designation: its text with the aspect prefix (=G1, +A1, -K1) and a description.
class TReferenceID : public TMainObject {
public:
    TReferenceID(const String& AID, const String& ADis);

    const String& ID() const { return FID; }
    void SetID(const String& Value);
    // The ID, followed by " <<=" while Marked.
    String StringID() const;
    void SetStringID(const String& Value) { SetID(Value); }
    const String& Discription() const { return FDiscription; }
    void SetDiscription(const String& Value) { FDiscription = Value; }
    // Object designations that count this one (never below 0). Counted atomically: the pages
    // of a load decoded side by side count the project's designations at once.
    int RefCount() const
    {
        return std::atomic_ref(const_cast<int&>(FRefCount)).load(std::memory_order_relaxed);
    }
    void SetRefCount(int Value)
    {
        std::atomic_ref(FRefCount).store(Value < 0 ? 0 : Value, std::memory_order_relaxed);
    }
    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool Value) { FExpanded = Value; }
    bool Used() const { return FUsed; }
    void SetUsed(bool Value) { FUsed = Value; }
    // Set on designations made while inserting drawings, until the paste is renamed.
    bool Marked() const { return FMarked; }
    void SetMarked(bool Value);
    // A temporary designation of a paste: the first "~" is the second character (=~G1).
    bool IsTemp() const;

    void AddRefCount() { std::atomic_ref(FRefCount).fetch_add(1, std::memory_order_relaxed); }
    void ReleaseRefCount();

    // The StringID texts are equal (exact); nil counts as an empty text.
    static bool StringsEquals(const TReferenceID* A, const TReferenceID* B);

    // True when the ID is empty.
    bool Empty() const override;
    String GetDebugString() const override;
    int SizeIs() const override;

    // Changes with every change of any designation's ID; lists check it before they trust
    // their text index.
    static unsigned TextGeneration();
    // Changes with every change of what any designation shows (its ID or its paste mark): the
    // name forms that hold designations are built from it.
    static unsigned DisplayGeneration();

private:
    String FID;
    String FDiscription;
    bool FExpanded = false;
    bool FUsed = false;
    int FRefCount = 0;
    bool FMarked = false;
};

using TReferenceIDArray = std::vector<TReferenceID*>;

// One entry of the tree of an aspect list; Parent is nil at the top level.
struct TRefIDChild {
    TReferenceID* RefID = nullptr;
    TReferenceID* Parent = nullptr;
};

// The parent relation of one aspect list, one entry per designation in list order.
class TRefIDChildList : public TObject {
public:
    TRefIDChildList() = default;

    void Add(TReferenceID* ARefID, TReferenceID* AParent);
    int Count() const { return int(FItems.size()); }
    const TRefIDChild& Items(int AIndex) const { return FItems.at(std::size_t(AIndex)); }
    // The designations whose parent is AParent (nil: the top level), in list order.
    TReferenceIDArray GetChilds(const TReferenceID* AParent) const;
    // The parent of the first entry for ARefID; nil at the top level or when not listed.
    TReferenceID* GetParentOf(const TReferenceID* ARefID) const;
    // "child[parent], child, ..."
    String GetDebugString() const;

private:
    std::vector<TRefIDChild> FItems;
};

// The designations of one aspect, in list order. Whether the list frees its designations is
// fixed when it is made (the store decides). Lookups by text and by object and the hierarchy
// operations go through indexes built on demand, so they stay fast on large lists.
class TReferenceIDList : public TObjectList {
public:
    explicit TReferenceIDList(TReferenceIDs* AOwner, bool AOwnsObjects = true);
    ~TReferenceIDList() override;

    TReferenceIDs* Owner() const { return FOwner; }
    bool OwnsObjects() const { return FOwnsObjects; }
    // The current designation of the manager, -1 for none.
    int ListIndex() const { return FListIndex; }
    void SetListIndex(int Value) { FListIndex = Value; }
    int UsedCount() const { return FUsedCount; }
    void SetUsedCount(int Value) { FUsedCount = Value; }
    // The owner's syntax, the default one without owner.
    const TRefIDSyntax& Syntax() const;

    TReferenceID* AddReferenceID(const String& AID, const String& ADis);
    TReferenceID* InsertReferenceID(int AIndex, const String& AID, const String& ADis);

    // 1-based position, 0 for nil or a designation not in the list (the index project files
    // store for an object's designation).
    int ReferenceIDToIndex(const TReferenceID* AID) const;
    // The designation at a 1-based position; nil for 0 or beyond the list.
    TReferenceID* IndexToReferenceID(int AIndex) const;
    // 0-based; nil, or empty texts, out of range.
    TReferenceID* GetReferenceIDs(int AIndex) const;
    TReferenceID* ReferenceIDs(int AIndex) const { return GetReferenceIDs(AIndex); }
    // Raises for an entry that is not a designation.
    String GetStringIDs(int AIndex) const;
    String StringIDs(int AIndex) const { return GetStringIDs(AIndex); }
    String GetStringDiscrs(int AIndex) const;
    String StringDiscrs(int AIndex) const { return GetStringDiscrs(AIndex); }

    // The first designation whose ID is exactly AStr; nil for a blank text.
    TReferenceID* TextFindReferenceID(const String& AStr) const;
    // The designation of that ID, or a new one appended; an existing one keeps its description.
    TReferenceID* MergeStrReferenceID(const String& AID, const String& ADis);
    // The same, but an existing designation takes the new description.
    TReferenceID* MergeAndUpdateStrReferenceID(const String& AID, const String& ADis);
    // Maps a designation from elsewhere onto this list (nil stays nil).
    void MergeReferenceID(TReferenceID*& ARefID);
    // Builds the look-up indexes afresh, whatever moved behind the list's back: threads that
    // then only look up never build them, which two at once would do over each other.
    void MakeIndexes() const;
    void SetListIndexOf(const TReferenceID* ARefID);
    // Natural order of the IDs, or of the descriptions; equal keys keep their order.
    void Sort(bool ASortByDescription, bool ADescending);
    void ClearUsed();

    // ---- hierarchy ----
    // AChildID lies below AParentID at any depth (case ignored; see main/designations/README.md).
    bool StrIsChild(const String& AParentID, const String& AChildID) const;
    static bool StrIsChild(const String& AParentID, const String& AChildID,
                           const TRefIDSyntax& ASyntax);
    // The IDs differ and StrIsChild holds.
    bool IsChild(const TReferenceID* AParent, const TReferenceID* AChild) const;
    // A new list (the caller's): each designation with its nearest earlier ancestor.
    TRefIDChildList* GetStructure() const;
    // Nil: the designations without ancestor in the list; otherwise all below AParentID.
    TReferenceIDArray GetSubLevelReferenceIDs(const TReferenceID* AParentID) const;
    // From the top-level ancestor down to AID by the parents of GetStructure.
    TReferenceIDArray GetReferenceIDBranch(TReferenceID* AID) const;
    // AID's text with that of its last ancestor in the list cut off the front.
    String GetStringIDLeaf(const TReferenceID* AID) const;
    // The ancestors, each the last in list order above the one before.
    TReferenceIDArray GetParentReferenceIDs(const TReferenceID* AID) const;

    // ---- temporary designations of a paste ----
    // A new designation (the caller's, in no list): AStrID with "~" after APreChar (=~G1),
    // counted up while the list holds that ID; description "~" + ATitle.
    TReferenceID* CreateTempID(QChar APreChar, const String& AStrID, const String& ATitle) const;
    // Frees the temporary designations at the odd positions (the replacements of a remapping
    // store) and sets their entries to nil.
    void FreeTempRefIDs();

    // ---- list files ----
    // Rows of ID and description sorted by ID; false for an empty list or on failure (shown).
    bool SaveToFile(const String& AFileName) const;
    // Appends a designation per row with an ID; false when the file cannot be read or on
    // failure (shown), keeping the rows added before.
    bool LoadFromFile(const String& AFileName);
    // The rows SaveToFile writes, sorted.
    TListRows GetFileRows() const;

    // Shadows of the list operations that move entries without telling the list.
    void Exchange(int Index1, int Index2);
    void Move(int CurIndex, int NewIndex);
    void Pack();

protected:
    void ObjectNotify(TObject* Item, TListNotification Action) override;

private:
    struct TTextIndex;
    struct TFoldIndex;

    TReferenceID* RefAt(int AIndex) const;
    void InvalidateIndexes() const;
    const TTextIndex& TextIndex() const;
    const TFoldIndex& FoldIndex() const;
    int PositionOf(const TReferenceID* AID) const;
    // Calls AVisit(position) for every designation whose text is an ancestor text of AID
    // (same text, case ignored, as a level start of AID).
    template <class TVisit> void ForEachAncestorCandidate(const String& AID, TVisit AVisit) const;
    int ParentPosition(int APosition) const;
    TReferenceID* LastAncestor(const TReferenceID* AID) const;

    TReferenceIDs* FOwner;
    bool FOwnsObjects;
    int FListIndex = -1;
    int FUsedCount = 0;
    mutable std::unique_ptr<TTextIndex> FTextIndex;
    mutable std::unique_ptr<TFoldIndex> FFoldIndex;
};

// The three lists of a store, owned.
class TReferenceIDsAspects : public TAspectObjectDictionary<TReferenceIDList> {
public:
    TReferenceIDsAspects() : TAspectObjectDictionary<TReferenceIDList>(doOwnsValues) {}
    // Every list is nil or empty.
    bool GetEmpty() const;
    bool Empty() const { return GetEmpty(); }
};

// The general designation options of a project.
struct TRefGenerelOption {
    bool fRefOnSignals = false; // designations are shown on signals
    bool fRefOnWireNos = false; // designations are put into wire numbers
    bool fLocOnCables = false;  // the location is shown on cables
    bool operator==(const TRefGenerelOption&) const = default;
};

// Filled by the project's usage scan: per aspect, the list holds a designation no object uses.
struct TUsedRefIDStatus {
    TAspectArray<bool> UnUsed{};
    void Clear() { UnUsed = {}; }
};

// Three designations by aspect, passed by value; nil where an aspect has none. Owns nothing.
struct TRefIDRec {
    TAspectArray<TReferenceID*> FAspectArray{};

    void Clear() { FAspectArray = {}; }
    static TRefIDRec Empty() { return {}; }
    bool IsEmpty() const;
    TReferenceID* GetAspect(TAspectKind Aspect) const;
    void SetAspect(TAspectKind Aspect, TReferenceID* AValue);
    String GetStringID(TAspectKind Aspect) const;
    void Assign(const TRefIDRec& ARefID) { *this = ARefID; }
    // From a TObjectRefID; any other object raises EConvertError "Illegal assign".
    void Assign(const TObject* AObj);
    // Object identity per aspect: all three for an empty set, else the aspects in the set.
    bool Equals(const TRefIDRec& AObj, const TAspectKindSet& AspectSet) const;
    TAspectArray<String> ToStringArray() const;
    void ForEachAspect(const TAspectEnumProc<TReferenceID*>& AProc) const;
    bool All(const TAspectPredicate& APredicate) const;
    bool All(const TAspectItemPredicate<TReferenceID*>& APredicate) const;

    // Range-for over the (aspect, designation) pairs in aspect order.
    struct TPair {
        TAspectKind Aspect;
        TReferenceID* RefID;
    };
    class TAspectEnumerator {
    public:
        TAspectEnumerator(const TRefIDRec* ARec, int AIndex) : FRec(ARec), FIndex(AIndex) {}
        TPair operator*() const
        {
            return {TAspectKind(FIndex), FRec->FAspectArray[std::size_t(FIndex)]};
        }
        TAspectEnumerator& operator++()
        {
            ++FIndex;
            return *this;
        }
        bool operator==(const TAspectEnumerator&) const = default;

    private:
        const TRefIDRec* FRec;
        int FIndex;
    };
    TAspectEnumerator begin() const { return {this, 0}; }
    TAspectEnumerator end() const { return {this, AspectCount}; }
    TAspectEnumerator GetEnumerator() const { return begin(); }
};

// The designations of one object per aspect. Owns none of them; while MaintainRefCount is set,
// every designation that enters counts up and every one that leaves counts down (extraction
// excepted). Clear keeps the entries with nil values.
class TReferenceIDAspectDictionary : public TAspectObjectDictionary<TReferenceID> {
public:
    explicit TReferenceIDAspectDictionary(bool AMaintainRefCount);
    ~TReferenceIDAspectDictionary() override;

    bool MaintainRefCount() const { return FMaintainRefCount; }
    // Called once for every entry that changes (added, replaced, set to nil, removed).
    TMethodPointer<TAspectKind> OnEntryChanged;

    // The StringID of the aspect's designation, empty when it has none.
    String GetString(TAspectKind Aspect) const;
    String StringID(TAspectKind Aspect) const { return GetString(Aspect); }
    // Sets the entry without touching reference counts.
    void SetItemNoRefCount(TAspectKind Aspect, TReferenceID* AValue);
    // Every present entry becomes nil.
    void Clear() override;
    // Nil clears; another dictionary of this class is copied entry by entry (the same
    // designations); anything else raises "Unsupported assign".
    void Assign(const TObject* AObj);
    void Assign(const TReferenceIDAspectDictionary* AObj);
    // Clears ATarget, then stores (ID, description) of each aspect, empty where none.
    void AssignTo(TIdDescrStrDictionary* ATarget) const;
    TAspectArray<String> ToStringArray() const;
    bool IsEmpty() const { return Empty(); }
    // Empty equals only empty; otherwise the same designation per aspect, or with
    // AStringCompare equal StringID texts.
    bool Equals(const TReferenceIDAspectDictionary* AAspects, bool AStringCompare) const;
    // An empty set: as above without text comparison; otherwise identity on the set only.
    bool Equals(const TReferenceIDAspectDictionary* AAspects,
                const TAspectKindSet& RestrictAspects) const;
    bool Equals(const TObject* AObject) const;

protected:
    void ValueNotify(TReferenceID* const& AValue, TCollectionNotification AAction) override;
    void EntryChanged(TAspectKind AAspect) override;

private:
    bool FMaintainRefCount;
};

// Implemented by the name text (which lives above this library): an object designation owned
// by a name text asks it for the kind of object it names and tells it about changes.
class IRefIDNameText {
public:
    virtual ~IRefIDNameText() = default;
    // The kind of object named (ot_RefFrame for the name of a reference frame).
    virtual TObjectType OwnerType() const = 0;
    // The designations changed; the name text passes it on to its placed symbol.
    virtual void ReferenceIDChanged() = 0;
    // An entry changed in a designation that does not notify its owner: the forms of the name
    // changed all the same.
    virtual void ReferenceIDFormsChanged() {}
};

// The designations of one object (a name text, a page, a reference frame's name). The entries
// point at designations of the project's store.
class TObjectRefID : public TMainObject {
public:
    TObjectRefID(TMainObject* AOwner, bool ANotifyOwner);
    ~TObjectRefID() override;

    TMainObject* Owner() const { return FOwner; }
    void SetOwner(TMainObject* Value) { FOwner = Value; }
    bool NotifyOwner() const { return FNotifyOwner; }
    void SetNotifyOwner(bool Value);
    TReferenceIDAspectDictionary* Aspects() const { return FAspects.get(); }

    // Every entry nil (or none).
    bool Empty() const override;
    static bool IsEmptyOrNil(const TObjectRefID* A);

    bool Equals(const TObject* Obj) const;
    static bool Equals(const TObjectRefID* A, const TObjectRefID* B, bool AStringCompare);
    static bool Equals(const TObjectRefID* A, const TObjectRefID* B, const TAspectKindSet& Aspects);
    static bool Equals(const TObjectRefID* A, const TRefIDRec& B, const TAspectKindSet& Aspects);

    // Nil clears; another object designation is copied (same designations).
    void Assign(const TMainObject* AObject) override;
    // Clears, then sets all three aspects from the record (nil included).
    void Assign(const TRefIDRec& ARefID);
    void AssignTo(TRefIDRec& ARefID) const;
    void Clear();
    // Same owner, notification and designations.
    TObjectRefID* Copy() const override;
    // New designations with the texts and descriptions, no owner, no notification; the caller
    // owns the copy and its designations.
    TObjectRefID* XCopy() const;
    int SizeIs() const override;

    TReferenceID* Items(TAspectKind Aspect) const { return FAspects->Items(Aspect); }
    void SetItems(TAspectKind Aspect, TReferenceID* AValue) { FAspects->SetItems(Aspect, AValue); }
    TAspectArray<String> ToStringArray() const;
    String GetStringID(TAspectKind Aspect) const;
    String StringID(TAspectKind Aspect) const { return GetStringID(Aspect); }
    String GetIDDescription(TAspectKind Aspect) const;
    String StringDescription(TAspectKind Aspect) const { return GetIDDescription(Aspect); }
    // The aspect took part in the last display text (GetRefNameStr).
    bool GetIncl(TAspectKind AKind) const;
    bool Incl(TAspectKind AKind) const { return GetIncl(AKind); }
    TRefIDRec GetRefIDRec() const;

    // ---- texts ----
    // A builder of this object's aspect texts, "FLN", no name, symbol. A fresh one each call:
    // drawing threads ask one object at once.
    TRefIDStringBuilder GetStringBuilder(const TRefIDSyntax& ASyntax) const;
    void GetTotalRefName(String& ARefName, const String& AName, const String& OrderStr,
                         const TRefIDSyntax& ASyntax) const;
    String GetTotalRefName(const String& AName, const String& OrderStr,
                           const TRefIDSyntax& ASyntax) const;
    String GetTotalRefName(const TRefIDSyntax& ASyntax) const;
    // ACompName when AReferenceID is nil.
    static String StaticGetTotalRefName(const TObjectRefID* AReferenceID, const String& ACompName,
                                        const String& AOrderString, const TRefIDSyntax& ASyntax);
    String GetStringID(const TRefIDSyntax& ASyntax, const String& OrderString) const;
    String GetDebugString() const override;
    // Every entry is empty or begins with its aspect's prefix setting (or that setting is blank).
    bool CheckSuppressSubAspects() const;
    // The text shown for this object relative to the designation of its context (AMasterRefID,
    // may be nil). Never raises: on failure ARefName gets the name appended.
    void GetRefNameStr(const TObjectRefID* AMasterRefID, bool AExclCon, bool AFullExclConcat,
                       bool ASignalName, String& ARefName, const String& AName,
                       const TRefIDSyntax& ASyntax, const String& OrderStr);
    void GetDisplayRefName(const TObjectRefID* AMasterRefID, bool ASignalName, bool AFullExclConcat,
                           String& ARefName, const String& AName, const String& OrderStr,
                           const TRefIDSyntax& ASyntax);
    void GetDisplayRefName(bool ASignalName, String& ARefName, const String& AName,
                           const String& OrderStr, const TRefIDSyntax& ASyntax);
    String GetDisplayRefName(const TObjectRefID* AMasterRefID, bool ASignalName,
                             const String& AName, const TRefIDSyntax& ASyntax,
                             const String& OrderStr);
    String GetDisplayRefName(bool ASignalName, const String& AName, const String& OrderStr,
                             const TRefIDSyntax& ASyntax);
    // Function, location, product + AName, in the order of the three 2-bit fields of AOrder.
    String GetOrderStringName(int AOrder, const String& AName) const;
    // AName without this object's designation text (in front for order strings ending with N,
    // behind for those beginning with N).
    String GetBaseName(const String& AName, const String& AOrderStr,
                       const TRefIDSyntax& ASyntax) const;

    // Tells a name text owner that the designations changed (when NotifyOwner is set).
    void NotifyOwnerChanged();

private:
    void EntryChanged(TAspectKind AAspect);
    IRefIDNameText* NameTextOwner() const;

    TMainObject* FOwner;
    std::unique_ptr<TReferenceIDAspectDictionary> FAspects;
    TAspectArray<bool> FIncl{};
    bool FNotifyOwner;
};

// The designation store of a project (owning its designations) or of a selection (owning the
// designations it makes, or only collecting those a selection uses).
class TReferenceIDs : public TMainObject {
public:
    explicit TReferenceIDs(bool AOwnsReferenceIDObjects);
    ~TReferenceIDs() override;

    bool OwnsReferenceIDObjects() const { return FOwnsReferenceIDObjects; }
    TReferenceIDsAspects* Aspects() const { return FAspects.get(); }
    // Most recent first; never owning. A remapping store keeps pairs (old, replacement) here.
    TReferenceIDsAspects* LastIDs() const { return FLastIDs.get(); }
    // The aspect's list, nil when it has none.
    TReferenceIDList* List(TAspectKind Aspect) const;
    TReferenceIDList* LastIDList(TAspectKind Aspect) const;

    TReferenceID* AddID(TAspectKind Aspect, const String& AID, const String& ADis);
    int IDToIndex(TAspectKind Aspect, const TReferenceID* AID) const;
    TReferenceID* IndexToID(TAspectKind Aspect, int AIndex) const;
    String GetStringIDs(TAspectKind Aspect, int AIndex) const;
    String StringID(TAspectKind Aspect, int AIndex) const { return GetStringIDs(Aspect, AIndex); }
    String GetStringDescr(TAspectKind Aspect, int AIndex) const;
    String StringDescr(TAspectKind Aspect, int AIndex) const
    {
        return GetStringDescr(Aspect, AIndex);
    }

    // Points every entry of ARefID at this store's designation of the same ID (appended when
    // new); the designations held before are not freed here.
    void MergeReferenceID(TObjectRefID* ARefID);
    // A new object designation (the caller's) holding this store's designations of the
    // non-blank texts; nil when all are blank.
    TObjectRefID* MergeStringReferenceID(const TAspectArray<String>& AIDStrings,
                                         TMainObject* ARefIDOwner);
    TObjectRefID* MergeStringReferenceID(const TIdDescrStrDictionary& AIDAndDescrStrings,
                                         TMainObject* ARefIDOwner);
    // Appends the designations of ARefID that this store lacks; only for a store that does
    // not own its designations (raises otherwise).
    void GetUsedReferenceIDs(const TObjectRefID* ARefID);

    // Moves each designation of the record to the front of its last-used list.
    void UpdateLastUsed(const TRefIDRec& IDRef);

    bool InUse() const { return !Empty(); }
    bool Empty() const override;
    TAspectKindSet AspectKinds() const;
    TAspectKindSet UsedAspects() const;

    // DisplayFormat1 "|" DisplayFormat2; writing a text without "|" sets both.
    String DisplayFormat() const;
    void SetDisplayFormat(const String& Value);
    const String& DisplayFormat1() const { return FDisplayFormat1; }
    void SetDisplayFormat1(const String& Value) { FDisplayFormat1 = Value; }
    const String& DisplayFormat2() const { return FDisplayFormat2; }
    void SetDisplayFormat2(const String& Value) { FDisplayFormat2 = Value; }
    const TRefIDSyntax& Syntax() const { return FSyntax; }
    void SetSyntax(const TRefIDSyntax& Value);
    const TRefGenerelOption& RefGenerelOption() const { return fRefGenerelOption; }
    void SetRefGenerelOption(const TRefGenerelOption& Value) { fRefGenerelOption = Value; }

    void ClearUsed();
    void ClearMarked();
    // Empties every aspect list, freeing the designations when the store owns them; freed
    // designations are taken out of the last-used lists as well.
    void Clear();
    // FreeTempRefIDs of every last-used list.
    void FreeTempRefIDs();
    // The rows of all lists, each list's block sorted, blocks in enumeration order; false for
    // an empty store or on failure (shown).
    bool SaveToFile(const String& AFileName) const;
    int SizeIs() const override;

private:
    TReferenceIDList* EnsureList(TAspectKind Aspect);

    bool FOwnsReferenceIDObjects;
    std::unique_ptr<TReferenceIDsAspects> FAspects;
    std::unique_ptr<TReferenceIDsAspects> FLastIDs;
    String FDisplayFormat1;
    String FDisplayFormat2;
    TRefIDSyntax FSyntax;
    TRefGenerelOption fRefGenerelOption;
};

// Values the crash report shows about the designation code. The main window switches it on
// (and resets it); while it is on, reading an object's designation text counts its calls and
// wraps a failure as "Aspect Error: ...", and total names record what they were asked.
struct TRefIDTrace {
    bool Active = false;
    int GetStringCalls = 0;
    int LastIDLength = 0;
    bool LastMarked = false;
    bool LastIsTemp = false;
    bool LastEmpty = false;
    String OrderString;
    String Name;
    String Result;
    // What the component registry was searching (its first context string).
    String Context;
};
TRefIDTrace& RefIDTrace();
// Switches the trace on and resets its values.
void StartRefIDTrace();

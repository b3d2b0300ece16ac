/*
 * Keeps the designations of each aspect in lists, derives their tree from the texts alone, and
 * composes the texts shown for objects that refer to them. A TReferenceIDs store holds a main list
 * and a last-used list per aspect; merging a text gives the shared entry, which a TObjectRefID
 * then points to through a dictionary that counts references. List lookups go through hash indexes
 * that are rebuilt when the list size or the global text generation differs, so code that reorders
 * entries has to drop the indexes itself. Display texts leave out what an object shares with a
 * master designation.
 */
#include "designations/ReferenceIDs.h"

#include "designations/ProjectCallbacks.h"
#include "designations/RefIDSettings.h"
#include "foundation/Counters.h"
#include "foundation/Quantities.h"
#include "foundation/StringLists.h"
#include "foundation/TextUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

#include <QSet>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

// Advances with each changed ID of any designation. A list index remembers the value it was built
// at and counts as stale once the two differ.
unsigned GTextGeneration = 0;
// Advances on changed marks as well as changed IDs, since StringID shows both.
unsigned GDisplayGeneration = 0;

// Case folding of the parent test, one code point at a time (texts keep their length).
String FoldText(const String& S)
{
    String result = S;
    QChar* data = result.data();
    const qsizetype n = result.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = data[i].unicode();
        if (c < 128) {
            if (c >= u'A' && c <= u'Z')
                data[i] = QChar(char16_t(c + 32));
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && data[i + 1].isLowSurrogate()) {
            // A surrogate pair is folded as one code point and written back as a pair, and the low
            // half is then skipped. The text keeps its length, which lets callers use positions of
            // the original text in the folded one.
            const char32_t folded =
                QChar::toCaseFolded(QChar::surrogateToUcs4(c, data[i + 1].unicode()));
            data[i] = QChar(QChar::highSurrogate(folded));
            data[i + 1] = QChar(QChar::lowSurrogate(folded));
            ++i;
        } else {
            data[i] = QChar(char16_t(QChar::toCaseFolded(char32_t(c))));
        }
    }
    return result;
}

// The first ALength characters of A and B are equal when case is ignored.
bool SamePrefixNoCase(const String& A, const String& B, qsizetype ALength)
{
    // Both texts must have at least ALength characters, because the loop reads them without a
    // test. StrIsChild checks the child's length before it calls.
    const QChar* a = A.constData();
    const QChar* b = B.constData();
    for (qsizetype i = 0; i < ALength; ++i) {
        const char16_t ca = a[i].unicode();
        const char16_t cb = b[i].unicode();
        if (ca == cb)
            continue;
        if (ca < 128 && cb < 128) {
            const auto lower = [](char16_t c) {
                return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
            };
            if (lower(ca) != lower(cb))
                return false;
            continue;
        }
        // Reached at the first difference where at least one side is not ASCII. The whole prefix
        // is folded, as a single unit could be half of a surrogate pair, and an ASCII letter can
        // match a character outside ASCII: the Kelvin sign folds to k.
        return FoldText(A.left(ALength)) == FoldText(B.left(ALength));
    }
    return true;
}

bool IsAsciiLetter(QChar C)
{
    const char16_t c = C.unicode();
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool IsAsciiDigit(QChar C)
{
    return C.unicode() >= u'0' && C.unicode() <= u'9';
}

// Position k of AChild starts a level: the text before it is an ancestor text of AChild.
bool StartsLevel(const String& AChild, qsizetype K, const TRefIDSyntax& ASyntax)
{
    // In G1K2 the K starts a level because a digit stands before it; in GK2 it does not. A prefix
    // character at position 0 counts too, and the ancestor text is then the empty one. The test
    // must agree with StrIsChild, which asks the same question from the parent's side.
    const QChar c = AChild[K];
    if (ASyntax.IsPrefix(c))
        return true;
    return ASyntax.LettersArePrefix && IsAsciiLetter(c) && K > 0 && IsAsciiDigit(AChild[K - 1]) &&
           !ASyntax.IsPrefix(AChild[K - 1]);
}

// Frees the temporary designations at the odd positions of the lists (the replacement halves
// of a remapping store's pairs). Every entry holding one becomes nil, in all the lists, and a
// designation met twice is freed once.
void FreeTempDesignations(std::initializer_list<TReferenceIDList*> ALists)
{
    QSet<TReferenceID*> temps;
    for (TReferenceIDList* list : ALists)
        for (int i = 1; list && i < list->Count(); i += 2)
            if (TReferenceID* r = list->GetReferenceIDs(i); r && r->IsTemp())
                temps.insert(r);
    if (temps.isEmpty())
        return;
    // The entries are cleared before the objects are deleted, so none of the given lists is left
    // with a pointer to a freed designation. This pass looks at even positions too, since the same
    // object may stand there.
    for (TReferenceIDList* list : ALists)
        for (int i = 0; list && i < list->Count(); ++i)
            if (temps.contains(list->GetReferenceIDs(i)))
                list->SetItems(i, nullptr);
    qDeleteAll(temps);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Trace

TRefIDTrace& RefIDTrace()
{
    static TRefIDTrace trace;
    return trace;
}

void StartRefIDTrace()
{
    // A fresh record drops the counts and last values of an earlier trace before recording is
    // switched on.
    RefIDTrace() = TRefIDTrace();
    RefIDTrace().Active = true;
}

// ---------------------------------------------------------------------------------------------
// TReferenceID

TReferenceID::TReferenceID(const String& AID, const String& ADis) : FID(AID), FDiscription(ADis) {}

void TReferenceID::SetID(const String& Value)
{
    // Writing the same text must not advance the generations, or each such call would make the
    // indexes of all lists stale.
    if (Value == FID)
        return;
    FID = Value;
    // A designation does not know which lists hold it, so a rename is announced through the global
    // counter and each list notices at its next lookup.
    ++GTextGeneration;
    ++GDisplayGeneration;
}

void TReferenceID::SetMarked(bool Value)
{
    if (Value == FMarked)
        return;
    FMarked = Value;
    // The text generation stays, because the list indexes are keyed by ID and a mark does not
    // alter that.
    ++GDisplayGeneration;
}

String TReferenceID::StringID() const
{
    // The mark becomes part of the text: a marked =G1 reads "=G1 <<=". Code that measures or looks
    // up a designation therefore works on ID, not on StringID.
    return FMarked ? FID + QStringLiteral(" <<=") : FID;
}

bool TReferenceID::IsTemp() const
{
    // The tilde must be the second character and the first tilde of the text, as in -~K1, the form
    // CreateTempID builds.
    return FID.indexOf(u'~') == 1;
}

void TReferenceID::ReleaseRefCount()
{
    std::atomic_ref count(FRefCount);
    int now = count.load(std::memory_order_relaxed);
    // Counts down but stops at zero, which a plain atomic subtraction could not do. A failed
    // exchange reloads the current value into now, so the test for zero is repeated with it.
    // Reaching zero does not free the designation.
    while (now > 0 && !count.compare_exchange_weak(now, now - 1, std::memory_order_relaxed)) {
    }
}

bool TReferenceID::StringsEquals(const TReferenceID* A, const TReferenceID* B)
{
    // Nil compares as the empty text, so nil equals a designation without ID. Marks count, since
    // StringID carries them.
    return (A ? A->StringID() : String()) == (B ? B->StringID() : String());
}

bool TReferenceID::Empty() const
{
    return FID.isEmpty();
}

String TReferenceID::GetDebugString() const
{
    return FID;
}

int TReferenceID::SizeIs() const
{
    return int(sizeof(TReferenceID) + FID.size() + FDiscription.size() + 1);
}

unsigned TReferenceID::TextGeneration()
{
    return GTextGeneration;
}

unsigned TReferenceID::DisplayGeneration()
{
    return GDisplayGeneration;
}

// ---------------------------------------------------------------------------------------------
// TRefIDChildList

void TRefIDChildList::Add(TReferenceID* ARefID, TReferenceID* AParent)
{
    FItems.push_back({ARefID, AParent});
}

TReferenceIDArray TRefIDChildList::GetChilds(const TReferenceID* AParent) const
{
    // A nil parent answers the top-level entries, because those are stored with nil as their
    // parent. The result keeps the order in which the entries were added.
    TReferenceIDArray result;
    for (const TRefIDChild& item : FItems)
        if (item.Parent == AParent)
            result.push_back(item.RefID);
    return result;
}

TReferenceID* TRefIDChildList::GetParentOf(const TReferenceID* ARefID) const
{
    for (const TRefIDChild& item : FItems)
        if (item.RefID == ARefID)
            return item.Parent;
    // Nil has two meanings for the caller: an unknown designation, or a known one at the top
    // level.
    return nullptr;
}

String TRefIDChildList::GetDebugString() const
{
    QStringList parts;
    for (const TRefIDChild& item : FItems) {
        String part = item.RefID ? item.RefID->StringID() : String();
        if (item.Parent)
            part += u'[' + item.Parent->StringID() + u']';
        parts << part;
    }
    return parts.join(QStringLiteral(", "));
}

// ---------------------------------------------------------------------------------------------
// TReferenceIDList

// ID and object to their first position in the list.
struct TReferenceIDList::TTextIndex {
    // The object is kept beside its position so that a lookup can check whether the list still
    // holds it there.
    struct TSlot {
        int Position;
        TReferenceID* Ref;
    };
    QHash<String, TSlot> FirstByText;
    QHash<const TReferenceID*, int> FirstByObject;
    int Count = 0;
    unsigned Generation = 0;

    void Reserve(int ACount)
    {
        FirstByText.reserve(ACount);
        FirstByObject.reserve(ACount);
    }
    void Append(TReferenceID* ARefID, int APosition)
    {
        // Tested before inserting, since insert would overwrite the value and the index has to
        // keep the first position of a duplicate text or object.
        if (!FirstByText.contains(ARefID->ID()))
            FirstByText.insert(ARefID->ID(), {APosition, ARefID});
        if (!FirstByObject.contains(ARefID))
            FirstByObject.insert(ARefID, APosition);
    }
};

// Case-folded ID to the positions holding it, ascending: the ancestors of a designation are
// the designations whose folded text is one of its level starts.
struct TReferenceIDList::TFoldIndex {
    // The positions ascend because entries are appended in list order. ParentPosition's binary
    // search and LastAncestor's use of the last element depend on that.
    QHash<String, std::vector<int>> Positions;
    int Count = 0;
    unsigned Generation = 0;

    void Reserve(int ACount) { Positions.reserve(ACount); }
    void Append(TReferenceID* ARefID, int APosition)
    {
        Positions[FoldText(ARefID->ID())].push_back(APosition);
    }
};

TReferenceIDList::TReferenceIDList(TReferenceIDs* AOwner, bool AOwnsObjects)
    : FOwner(AOwner), FOwnsObjects(AOwnsObjects)
{}

TReferenceIDList::~TReferenceIDList()
{
    // An owning list gives up its designations together with the entries; any other list just
    // drops its pointers, as the designations belong elsewhere.
    if (FOwnsObjects)
        ReleaseEntries();
    else
        TList::Clear();
}

const TRefIDSyntax& TReferenceIDList::Syntax() const
{
    // Static, because the method returns a reference and a list without an owner has no syntax of
    // its own to refer to.
    static const TRefIDSyntax defaultSyntax;
    return FOwner ? FOwner->Syntax() : defaultSyntax;
}

TReferenceID* TReferenceIDList::RefAt(int AIndex) const
{
    // Any position outside the list answers nil, so callers can pass on a "not found" of -1
    // without a test, as in RefAt(ParentPosition(i)). An entry that is not a designation answers
    // nil as well.
    if (AIndex < 0 || AIndex >= Count())
        return nullptr;
    return dynamic_cast<TReferenceID*>(TKvnObjectList::Items(AIndex));
}

void TReferenceIDList::InvalidateIndexes() const
{
    FTextIndex.reset();
    FFoldIndex.reset();
}

namespace {

// An index kept through an append: it takes the new entry when it covered the list before.
template <class TIndex>
void AppendToIndex(std::unique_ptr<TIndex>& AIndex, TReferenceID* ARefID, int APosition)
{
    // An index that covered 5 entries accepts the new one at position 5; any other count means it
    // was already out of step, and it is dropped. The generation is left alone on purpose: after a
    // rename the index is still stale, and the next lookup rebuilds it.
    if (AIndex && AIndex->Count == APosition) {
        AIndex->Append(ARefID, APosition);
        AIndex->Count = APosition + 1;
    } else {
        AIndex.reset();
    }
}

// The index, built again when the list changed size or a designation was renamed since.
template <class TIndex, class TItem>
const TIndex& FreshIndex(std::unique_ptr<TIndex>& AIndex, int ACount, const TItem& AItem)
{
    // The size and the generation reveal added or removed entries and renamed designations. Two
    // entries that changed places alter neither, so the lookups check each hit against the list.
    if (!AIndex || AIndex->Count != ACount ||
        AIndex->Generation != TReferenceID::TextGeneration()) {
        auto index = std::make_unique<TIndex>();
        index->Reserve(ACount);
        // Nil entries are passed over but still use up a position, so the stored numbers are list
        // positions.
        for (int i = 0; i < ACount; ++i)
            if (TReferenceID* r = AItem(i))
                index->Append(r, i);
        index->Count = ACount;
        index->Generation = TReferenceID::TextGeneration();
        AIndex = std::move(index);
    }
    return *AIndex;
}

} // namespace

void TReferenceIDList::ObjectNotify(TObject* Item, TListNotification Action)
{
    // An append keeps the indexes; anything else drops them until the next lookup.
    const int last = Count() - 1;
    TReferenceID* appended = nullptr;
    // Right after an append the new item is the last entry. An insert further up shifts the
    // positions behind it, and the indexes cannot be extended for that.
    if (Action == lnAdded && last >= 0 && TKvnObjectList::Items(last) == Item)
        appended = dynamic_cast<TReferenceID*>(Item);
    if (!appended) {
        InvalidateIndexes();
        return;
    }
    // The last position equals the entry count before the append, the value AppendToIndex compares
    // with the index's own count.
    AppendToIndex(FTextIndex, appended, last);
    AppendToIndex(FFoldIndex, appended, last);
}

const TReferenceIDList::TTextIndex& TReferenceIDList::TextIndex() const
{
    return FreshIndex(FTextIndex, Count(), [this](int I) { return RefAt(I); });
}

const TReferenceIDList::TFoldIndex& TReferenceIDList::FoldIndex() const
{
    return FreshIndex(FFoldIndex, Count(), [this](int I) { return RefAt(I); });
}

void TReferenceIDList::MakeIndexes() const
{
    // Dropped first, so that the rebuild also takes in moved entries, which FreshIndex would not
    // notice by itself.
    InvalidateIndexes();
    TextIndex();
    FoldIndex();
}

int TReferenceIDList::PositionOf(const TReferenceID* AID) const
{
    if (!AID)
        return -1;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The index has as many entries as the list when it is returned, so the position read from
        // it lies inside the list. If another object stands there, the index is rebuilt once and
        // the second round works on current positions.
        const auto& objects = TextIndex().FirstByObject;
        const auto it = objects.constFind(AID);
        if (it == objects.constEnd())
            return -1;
        // The list stores its items as TObject pointers, so the address has to be compared as that
        // type.
        if (List()[*it] == static_cast<const TObject*>(AID))
            return *it;
        // Entries were moved behind the list's back: index again.
        InvalidateIndexes();
    }
    return -1;
}

// Appends without looking for an equal text, so duplicates are possible; MergeStrReferenceID is
// the way to reuse an entry. In an owning list the new designation belongs to the list.
TReferenceID* TReferenceIDList::AddReferenceID(const String& AID, const String& ADis)
{
    auto* result = new TReferenceID(AID, ADis);
    TKvnObjectList::Add(result);
    return result;
}

TReferenceID* TReferenceIDList::InsertReferenceID(int AIndex, const String& AID, const String& ADis)
{
    // Held by the smart pointer until Insert has returned, so a rejected index does not leak the
    // new designation.
    auto result = std::make_unique<TReferenceID>(AID, ADis);
    TKvnObjectList::Insert(AIndex, result.get());
    return result.release();
}

int TReferenceIDList::ReferenceIDToIndex(const TReferenceID* AID) const
{
    // Indexes given out here count from 1 and 0 means "not in the list"; IndexToReferenceID is the
    // inverse. The other methods count positions from 0.
    return PositionOf(AID) + 1;
}

TReferenceID* TReferenceIDList::IndexToReferenceID(int AIndex) const
{
    return AIndex >= 1 ? RefAt(AIndex - 1) : nullptr;
}

TReferenceID* TReferenceIDList::GetReferenceIDs(int AIndex) const
{
    return RefAt(AIndex);
}

String TReferenceIDList::GetStringIDs(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        return {};
    TObject* item = TKvnObjectList::Items(AIndex);
    if (!item)
        return {};
    // A foreign object raises here, where RefAt would quietly answer nil. Positions outside the
    // list and nil entries still give an empty text.
    auto* refID = dynamic_cast<TReferenceID*>(item);
    if (!refID)
        throw Exception(
            QStringLiteral("Classtype is %1. Extected was TReferenceID").arg(item->ClassName()));
    return refID->StringID();
}

String TReferenceIDList::GetStringDiscrs(int AIndex) const
{
    const TReferenceID* r = RefAt(AIndex);
    return r ? r->Discription() : String();
}

TReferenceID* TReferenceIDList::TextFindReferenceID(const String& AStr) const
{
    // A blank text is not looked up, so merging one adds a new entry each time. Other texts must
    // match exactly, case included, and of several equal entries the first one is answered.
    if (IsBlank(AStr))
        return nullptr;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto& texts = TextIndex().FirstByText;
        const auto it = texts.constFind(AStr);
        if (it == texts.constEnd())
            return nullptr;
        // The index is of the current texts (renames rebuild it); only moves can fool it.
        if (List()[it->Position] == static_cast<TObject*>(it->Ref))
            return it->Ref;
        // Entries were moved behind the list's back: index again.
        InvalidateIndexes();
    }
    return nullptr;
}

TReferenceID* TReferenceIDList::MergeStrReferenceID(const String& AID, const String& ADis)
{
    // A found entry keeps its own description; ADis is used just for a new one.
    // MergeAndUpdateStrReferenceID overwrites the description instead.
    if (TReferenceID* found = TextFindReferenceID(AID))
        return found;
    return AddReferenceID(AID, ADis);
}

TReferenceID* TReferenceIDList::MergeAndUpdateStrReferenceID(const String& AID, const String& ADis)
{
    if (TReferenceID* found = TextFindReferenceID(AID)) {
        found->SetDiscription(ADis);
        return found;
    }
    return AddReferenceID(AID, ADis);
}

void TReferenceIDList::MergeReferenceID(TReferenceID*& ARefID)
{
    // The caller's pointer is switched to this list's entry of the same text. The designation
    // passed in is neither changed nor freed.
    if (ARefID)
        ARefID = MergeStrReferenceID(ARefID->ID(), ARefID->Discription());
}

void TReferenceIDList::SetListIndexOf(const TReferenceID* ARefID)
{
    // Counts from 0, and becomes -1 when the designation is nil or not in the list.
    FListIndex = PositionOf(ARefID);
}

namespace {

// Natural sort keys of all entries in one buffer; the first bytes of each key sit in its entry,
// so most comparisons touch no other memory.
constexpr int SortHeadWords = 3;
constexpr qsizetype SortHeadBytes = 8 * SortHeadWords;

struct TSortEntry {
    quint64 Head[SortHeadWords];
    qsizetype Offset;
    qsizetype Length;
    int Index;
};

quint64 KeyWord(const char* AKey, qsizetype ALength, qsizetype AFrom)
{
    quint64 word = 0;
    // The first byte goes to the highest place, so comparing two words as numbers gives the same
    // order as comparing their bytes. Bytes past the end of the key count as 0: a key of 41 42
    // (hex) gives 4142000000000000.
    for (qsizetype i = AFrom; i < AFrom + 8; ++i)
        word = (word << 8) | (i < ALength ? quint8(AKey[i]) : 0u);
    return word;
}

int CompareKeys(const TSortEntry& A, const TSortEntry& B, const char* ABuffer)
{
    for (int w = 0; w < SortHeadWords; ++w)
        if (A.Head[w] != B.Head[w])
            return A.Head[w] < B.Head[w] ? -1 : 1;
    // Equal heads: the rest of the bytes, then the shorter key first.
    const qsizetype common = std::min(A.Length, B.Length);
    if (common > SortHeadBytes)
        if (const int c =
                std::memcmp(ABuffer + A.Offset + SortHeadBytes, ABuffer + B.Offset + SortHeadBytes,
                            std::size_t(common - SortHeadBytes)))
            return c;
    // Heads are padded with zeros, so a short key can equal the head of a longer one that really
    // contains zero bytes; the length then decides.
    return A.Length < B.Length ? -1 : A.Length > B.Length ? 1 : 0;
}

} // namespace

void TReferenceIDList::Sort(bool ASortByDescription, bool ADescending)
{
    const int n = Count();
    QByteArray buffer;
    std::vector<TSortEntry> entries(std::size_t(n), TSortEntry{});
    // A copy of the pointers, because the list's own array is overwritten in the new order at the
    // end.
    std::vector<void*> items(List(), List() + n);
    for (int i = 0; i < n; ++i) {
        TSortEntry& e = entries[std::size_t(i)];
        e.Offset = buffer.size();
        e.Index = i;
        // An entry that is nil or no designation gets an empty key, and so stands at the front in
        // ascending and at the back in descending order.
        if (const auto* r = dynamic_cast<const TReferenceID*>(static_cast<TObject*>(items[i])))
            AppendNaturalSortKey(buffer, ASortByDescription ? r->Discription() : r->ID());
        e.Length = buffer.size() - e.Offset;
    }
    const char* data = buffer.constData();
    // Done in a second pass, because the buffer may move while keys are being appended and its
    // address is final just now.
    for (TSortEntry& e : entries)
        for (int w = 0; w < SortHeadWords; ++w)
            e.Head[w] = KeyWord(data + e.Offset, e.Length, 8 * w);
    // Equal keys keep their order: the position decides between them.
    std::sort(entries.begin(), entries.end(),
              [data, ADescending](const TSortEntry& A, const TSortEntry& B) {
                  // Descending order swaps the operands rather than turning the result round, so
                  // the position test below works the same in both directions.
                  const int c = ADescending ? CompareKeys(B, A, data) : CompareKeys(A, B, data);
                  return c != 0 ? c < 0 : A.Index < B.Index;
              });
    // Written straight into the list's array, so no notification is sent and no entry is released
    // on the way. For the same reason the indexes do not hear of it and are dropped below.
    void** target = List();
    for (int i = 0; i < n; ++i)
        target[i] = items[std::size_t(entries[std::size_t(i)].Index)];
    InvalidateIndexes();
}

void TReferenceIDList::ClearUsed()
{
    for (int i = 0; i < Count(); ++i)
        if (TReferenceID* r = RefAt(i))
            r->SetUsed(false);
}

void TReferenceIDList::Exchange(int Index1, int Index2)
{
    TList::Exchange(Index1, Index2);
    // The list size is unchanged, so FreshIndex would go on using the old positions. Move has the
    // same need.
    InvalidateIndexes();
}

void TReferenceIDList::Move(int CurIndex, int NewIndex)
{
    TList::Move(CurIndex, NewIndex);
    InvalidateIndexes();
}

void TReferenceIDList::Pack()
{
    TList::Pack();
    // Entries behind a removed nil have moved up, so positions in the indexes no longer fit.
    InvalidateIndexes();
}

// ---- hierarchy ----

bool TReferenceIDList::StrIsChild(const String& AParentID, const String& AChildID,
                                  const TRefIDSyntax& ASyntax)
{
    // Case folding keeps lengths, so a child must be longer than its parent; texts equal when
    // case is ignored are never parent and child.
    const qsizetype n = AParentID.size();
    if (AChildID.size() <= n || !SamePrefixNoCase(AParentID, AChildID, n))
        return false;
    // The character right after the parent's text decides. With the default syntax =G1.K2 is below
    // =G1 because of the dot, but =G12 is not, since 2 starts no level.
    const QChar c = AChildID[n];
    if (ASyntax.IsPrefix(c))
        return true;
    // Without a prefix character a letter has to follow a digit: G1K2 is below G1, but GK2 is not
    // below G. A digit that is itself a prefix does not count here.
    return ASyntax.LettersArePrefix && IsAsciiLetter(c) && n > 0 &&
           IsAsciiDigit(AParentID[n - 1]) && !ASyntax.IsPrefix(AParentID[n - 1]);
}

bool TReferenceIDList::StrIsChild(const String& AParentID, const String& AChildID) const
{
    // The owner's syntax is read anew for each question, so a change of it takes effect at once.
    return StrIsChild(AParentID, AChildID, Syntax());
}

bool TReferenceIDList::IsChild(const TReferenceID* AParent, const TReferenceID* AChild) const
{
    return AParent && AChild && AParent->ID() != AChild->ID() &&
           StrIsChild(AParent->ID(), AChild->ID());
}

// Calls AVisit for each proper beginning of AID that ends at a level start and occurs in the list,
// shortest first. With the default syntax =G1.K2 asks for the empty text and for =G1. The number
// of hash lookups depends on the levels in AID, not on the length of the list.
template <class TVisit>
void TReferenceIDList::ForEachAncestorCandidate(const String& AID, TVisit AVisit) const
{
    const TRefIDSyntax& syntax = Syntax();
    const TFoldIndex& index = FoldIndex();
    String folded;
    for (qsizetype k = 0; k < AID.size(); ++k) {
        if (!StartsLevel(AID, k, syntax))
            continue;
        // Folded at the first level start, so a text without one costs no copy.
        if (folded.isNull())
            folded = FoldText(AID);
        // Position k was found in AID but holds for the folded text as well, since folding keeps
        // lengths.
        const auto it = index.Positions.constFind(folded.left(k));
        if (it != index.Positions.constEnd())
            AVisit(*it);
    }
}

int TReferenceIDList::ParentPosition(int APosition) const
{
    const TReferenceID* child = RefAt(APosition);
    if (!child)
        return -1;
    int best = -1;
    ForEachAncestorCandidate(child->ID(), [&](const std::vector<int>& APositions) {
        // The search finds the first position not before APosition, so the element in front of it
        // is the last earlier holder of that ancestor text.
        const auto it = std::lower_bound(APositions.begin(), APositions.end(), APosition);
        // The largest position wins, not the longest text. With =G1.K2 at 0, =G1 at 1 and
        // =G1.K2.X3 at 2 the parent of the last entry is =G1, because it stands nearest above.
        if (it != APositions.begin())
            best = std::max(best, *(it - 1));
    });
    return best;
}

// Looks at the whole list, also behind AID, and so needs no position: AID may be a designation the
// list does not hold. It must not be nil. Without an ancestor the position stays -1 and the answer
// is nil.
TReferenceID* TReferenceIDList::LastAncestor(const TReferenceID* AID) const
{
    int best = -1;
    ForEachAncestorCandidate(AID->ID(), [&](const std::vector<int>& APositions) {
        best = std::max(best, APositions.back());
    });
    return RefAt(best);
}

TRefIDChildList* TReferenceIDList::GetStructure() const
{
    auto result = std::make_unique<TRefIDChildList>();
    // Parents are looked for above each entry, so an entry listed before its parent text comes out
    // as top level. The caller owns the returned structure.
    for (int i = 0; i < Count(); ++i)
        if (TReferenceID* r = RefAt(i))
            result->Add(r, RefAt(ParentPosition(i)));
    return result.release();
}

TReferenceIDArray TReferenceIDList::GetSubLevelReferenceIDs(const TReferenceID* AParentID) const
{
    TReferenceIDArray result;
    for (int i = 0; i < Count(); ++i) {
        TReferenceID* r = RefAt(i);
        if (!r)
            continue;
        bool take;
        if (AParentID) {
            // Takes every depth below the parent, not just the next one: for =G1 both =G1.K2 and
            // =G1.K2.X3 are returned.
            take = IsChild(AParentID, r);
        } else {
            take = true;
            // Without a parent the top entries are wanted. One ancestor anywhere in the list rules
            // an entry out, even when it stands further down, which differs from GetStructure.
            ForEachAncestorCandidate(r->ID(), [&](const std::vector<int>&) { take = false; });
        }
        if (take)
            result.push_back(r);
    }
    return result;
}

TReferenceIDArray TReferenceIDList::GetReferenceIDBranch(TReferenceID* AID) const
{
    if (Count() == 0)
        return {};
    TReferenceIDArray result{AID};
    int position = PositionOf(AID);
    // A parent stands before its child in the list, so the position falls with each round and the
    // loop ends. Parents are put in front, which leaves the topmost first and AID last. A
    // designation that is not in the list comes back alone.
    while (position >= 0) {
        TReferenceID* parent = RefAt(ParentPosition(position));
        if (!parent)
            break;
        result.insert(result.begin(), parent);
        position = PositionOf(parent);
    }
    return result;
}

String TReferenceIDList::GetStringIDLeaf(const TReferenceID* AID) const
{
    if (!AID)
        return {};
    // With =G1 as the last listed ancestor, =G1.K2 leaves .K2. Which ancestor is cut off depends
    // on the order of the list, as LastAncestor goes by position.
    const TReferenceID* ancestor = LastAncestor(AID);
    // The ancestor is found by its ID; its mark (if any) is not part of AID's text.
    return ancestor ? AID->StringID().mid(ancestor->ID().size()) : AID->StringID();
}

TReferenceIDArray TReferenceIDList::GetParentReferenceIDs(const TReferenceID* AID) const
{
    TReferenceIDArray result;
    // Goes from AID upwards, so the nearest step comes first. An ancestor's ID is shorter than
    // that of its descendant, which ends the loop.
    for (const TReferenceID* current = AID; current;) {
        TReferenceID* parent = LastAncestor(current);
        if (parent)
            result.push_back(parent);
        current = parent;
    }
    return result;
}

// ---- temporary designations ----

TReferenceID* TReferenceIDList::CreateTempID(QChar APreChar, const String& AStrID,
                                             const String& ATitle) const
{
    String text;
    // With a minus as APreChar both -K1 and K1 become -~K1; the tilde in second place is what
    // IsTemp looks for.
    if (!AStrID.isEmpty() && AStrID[0] == APreChar)
        text = AStrID.left(1) + u'~' + AStrID.mid(1);
    else
        text = APreChar + String(u'~') + AStrID;
    // Counts the text up until the list has no entry of that text, so the new designation cannot
    // be mistaken for an existing one in a lookup.
    while (TextFindReferenceID(text))
        text = IncrementCounterText(text, true, ns10, 1, false);
    // The new designation is not put into the list; it is the caller's to place.
    return new TReferenceID(text, u'~' + ATitle);
}

void TReferenceIDList::FreeTempRefIDs()
{
    FreeTempDesignations({this});
}

// ---- list files ----

TListRows TReferenceIDList::GetFileRows() const
{
    TListRows rows;
    // Nil entries give no row. The sort below works on the rows, so the list itself keeps its
    // order.
    for (int i = 0; i < Count(); ++i)
        if (const TReferenceID* r = RefAt(i))
            rows.append(QStringList{r->StringID(), r->Discription()});
    SortRowsByColumn(rows, 0, 0, int(rows.size()) - 1);
    return rows;
}

namespace {

// File operations show their failure in the error box and answer false.
template <class TAction> bool ShowingErrors(const TAction& AAction)
{
    // Just the program's own Exception type is turned into a message; other exceptions pass
    // through to the caller.
    try {
        return AAction();
    } catch (const Exception& e) {
        ErrorMessage(e.Message());
        return false;
    }
}

// Writes the rows with the settings' separator; a spreadsheet is left open for the user.
bool WriteDesignationRows(const String& AFileName, const TListRows& ARows)
{
    // With no rows there is no file and no message, and the caller sees the same false as after an
    // error.
    if (ARows.isEmpty())
        return false;
    WriteListFile(AFileName, ARows, RefIDSettingChar(kk_DefaultSeparator),
                  IsExcelFileName(AFileName));
    return true;
}

} // namespace

bool TReferenceIDList::SaveToFile(const String& AFileName) const
{
    return ShowingErrors([&] { return WriteDesignationRows(AFileName, GetFileRows()); });
}

bool TReferenceIDList::LoadFromFile(const String& AFileName)
{
    return ShowingErrors([&] {
        TListRows rows;
        if (!ReadListFile(AFileName, rows, RefIDSettingChar(kk_DefaultSeparator)))
            return false;
        // Rows are added behind the entries already there and are not merged with them, so loading
        // a file twice gives each designation twice.
        for (const QStringList& row : rows) {
            // A row without ID names no designation (an empty ID would head every tree).
            if (row.isEmpty() || IsBlank(row[0]))
                continue;
            AddReferenceID(Trim(row[0]), row.size() > 1 ? Trim(row[1]) : String());
        }
        return true;
    });
}

// ---------------------------------------------------------------------------------------------
// TReferenceIDsAspects

bool TReferenceIDsAspects::GetEmpty() const
{
    // An aspect without a list counts as empty, just like one whose list has no entries.
    return All(TAspectItemPredicate<TReferenceIDList*>(
        [](TReferenceIDList* AList) { return !AList || AList->Count() == 0; }));
}

// ---------------------------------------------------------------------------------------------
// TRefIDRec

bool TRefIDRec::IsEmpty() const
{
    return std::all_of(FAspectArray.begin(), FAspectArray.end(),
                       [](const TReferenceID* r) { return r == nullptr; });
}

TReferenceID* TRefIDRec::GetAspect(TAspectKind Aspect) const
{
    CheckAspect(Aspect);
    return FAspectArray[Aspect];
}

void TRefIDRec::SetAspect(TAspectKind Aspect, TReferenceID* AValue)
{
    CheckAspect(Aspect);
    FAspectArray[Aspect] = AValue;
}

String TRefIDRec::GetStringID(TAspectKind Aspect) const
{
    const TReferenceID* r = GetAspect(Aspect);
    return r ? r->StringID() : String();
}

void TRefIDRec::Assign(const TObject* AObj)
{
    const auto* refID = dynamic_cast<const TObjectRefID*>(AObj);
    // Reached for nil too, because the cast of a nil pointer is nil: unlike the dictionary's
    // Assign, nil does not mean "clear" here.
    if (!refID)
        throw EConvertError(QStringLiteral("Illegal assign"));
    refID->AssignTo(*this);
}

bool TRefIDRec::Equals(const TRefIDRec& AObj, const TAspectKindSet& AspectSet) const
{
    // An empty set stands for all aspects. The designations are compared as objects, so two of the
    // same text in different lists are unequal.
    for (TAspectKind a : TAspect::AllAspectKinds())
        if ((AspectSet.Empty() || AspectSet.Contains(a)) && FAspectArray[a] != AObj.FAspectArray[a])
            return false;
    return true;
}

TAspectArray<String> TRefIDRec::ToStringArray() const
{
    TAspectArray<String> result;
    for (TAspectKind a : TAspect::AllAspectKinds())
        result[a] = GetStringID(a);
    return result;
}

void TRefIDRec::ForEachAspect(const TAspectEnumProc<TReferenceID*>& AProc) const
{
    for (TAspectKind a : TAspect::AllAspectKinds())
        AProc(a, FAspectArray[a]);
}

bool TRefIDRec::All(const TAspectPredicate& APredicate) const
{
    for (TAspectKind a : TAspect::AllAspectKinds())
        if (!APredicate(a))
            return false;
    return true;
}

bool TRefIDRec::All(const TAspectItemPredicate<TReferenceID*>& APredicate) const
{
    for (TReferenceID* r : FAspectArray)
        if (!APredicate(r))
            return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// TReferenceIDAspectDictionary

TReferenceIDAspectDictionary::TReferenceIDAspectDictionary(bool AMaintainRefCount)
    : TAspectObjectDictionary<TReferenceID>(doNotOwn), FMaintainRefCount(AMaintainRefCount)
{}

TReferenceIDAspectDictionary::~TReferenceIDAspectDictionary()
{
    // Here, while the counting hook still reaches this class.
    OnEntryChanged = nullptr;
    RemoveAll();
}

void TReferenceIDAspectDictionary::ValueNotify(TReferenceID* const& AValue,
                                               TCollectionNotification AAction)
{
    if (!FMaintainRefCount || !AValue)
        return;
    // Other actions leave the count alone, so each added link is matched by one release when it is
    // removed.
    if (AAction == cnAdded)
        AValue->AddRefCount();
    else if (AAction == cnRemoved)
        AValue->ReleaseRefCount();
}

void TReferenceIDAspectDictionary::EntryChanged(TAspectKind AAspect)
{
    OnEntryChanged(AAspect);
}

String TReferenceIDAspectDictionary::GetString(TAspectKind Aspect) const
{
    TRefIDTrace& trace = RefIDTrace();
    if (!trace.Active) {
        const TReferenceID* r = Items(Aspect);
        return r ? r->StringID() : String();
    }
    // Calls are counted before the entry is read. For a nil entry the count rises while the
    // recorded values stay those of the last designation found.
    ++trace.GetStringCalls;
    const TReferenceID* r = nullptr;
    try {
        r = Items(Aspect);
        if (!r)
            return {};
        trace.LastIDLength = int(r->ID().size());
        trace.LastMarked = r->Marked();
        trace.LastIsTemp = r->IsTemp();
        trace.LastEmpty = r->Empty();
        return r->StringID();
    } catch (const Exception& e) {
        // Recording changes the message of a failure; with the trace off the original exception
        // passes through.
        throw Exception(QStringLiteral("Aspect Error: ") + e.Message());
    }
}

void TReferenceIDAspectDictionary::SetItemNoRefCount(TAspectKind Aspect, TReferenceID* AValue)
{
    const bool maintain = FMaintainRefCount;
    // Switching counting off for the call covers both sides: the designation replaced is not
    // released and the new one is not counted. The caller must account for both. The flag is put
    // back on an exception as well, or later changes would go uncounted.
    FMaintainRefCount = false;
    try {
        SetItems(Aspect, AValue);
    } catch (...) {
        FMaintainRefCount = maintain;
        throw;
    }
    FMaintainRefCount = maintain;
}

void TReferenceIDAspectDictionary::Clear()
{
    // Entries are set to nil through SetItems instead of being dropped directly, so a clear takes
    // the same path as any other write.
    for (TAspectKind a : Keys())
        SetItems(a, nullptr);
}

void TReferenceIDAspectDictionary::Assign(const TObject* AObj)
{
    // Nil clears the dictionary, while an object of another kind raises and leaves the entries as
    // they were.
    if (!AObj) {
        Clear();
        return;
    }
    const auto* source = dynamic_cast<const TReferenceIDAspectDictionary*>(AObj);
    if (!source)
        throw Exception(QStringLiteral("Unsupported assign"));
    Assign(source);
}

void TReferenceIDAspectDictionary::Assign(const TReferenceIDAspectDictionary* AObj)
{
    // Without this test the clear below would empty the source before it is read.
    if (AObj == this)
        return;
    Clear();
    if (!AObj)
        return;
    AObj->ForEach(TAspectEnumProc<TReferenceID*>(
        [this](TAspectKind AAspect, TReferenceID* AValue) { SetItems(AAspect, AValue); }));
}

void TReferenceIDAspectDictionary::AssignTo(TIdDescrStrDictionary* ATarget) const
{
    if (!ATarget)
        return;
    ATarget->Clear();
    // Each aspect gets an entry, an empty pair where there is no designation. The plain ID is
    // taken, so a mark does not get into the texts.
    for (TAspectKind a : TAspect::AllAspectKinds()) {
        const TReferenceID* r = Items(a);
        ATarget->SetItems(a, r ? TIdDescrStrPair::Create(r->ID(), r->Discription())
                               : TIdDescrStrPair());
    }
}

TAspectArray<String> TReferenceIDAspectDictionary::ToStringArray() const
{
    TAspectArray<String> result;
    for (TAspectKind a : TAspect::AllAspectKinds())
        result[a] = GetString(a);
    return result;
}

bool TReferenceIDAspectDictionary::Equals(const TReferenceIDAspectDictionary* AAspects,
                                          bool AStringCompare) const
{
    // A nil dictionary and one without designations count as the same, whatever the comparison
    // mode.
    const bool otherEmpty = !AAspects || AAspects->Empty();
    if (Empty())
        return otherEmpty;
    if (!AAspects)
        return false;
    for (TAspectKind a : TAspect::AllAspectKinds()) {
        const TReferenceID* mine = Items(a);
        const TReferenceID* theirs = AAspects->Items(a);
        // Covers two nil entries as well as a shared designation. Texts are compared just for
        // different objects, and then with their marks.
        if (mine == theirs)
            continue;
        if (!AStringCompare || !TReferenceID::StringsEquals(mine, theirs))
            return false;
    }
    return true;
}

bool TReferenceIDAspectDictionary::Equals(const TReferenceIDAspectDictionary* AAspects,
                                          const TAspectKindSet& RestrictAspects) const
{
    // No restriction means all aspects, compared as objects.
    if (RestrictAspects.Empty())
        return Equals(AAspects, false);
    // A nil dictionary is read as one whose entries are all nil, so it equals this one when the
    // wanted aspects are empty here.
    for (TAspectKind a : TAspect::AllAspectKinds())
        if (RestrictAspects.Contains(a) && Items(a) != (AAspects ? AAspects->Items(a) : nullptr))
            return false;
    return true;
}

bool TReferenceIDAspectDictionary::Equals(const TObject* AObject) const
{
    if (const auto* other = dynamic_cast<const TReferenceIDAspectDictionary*>(AObject))
        return Equals(other, false);
    return AObject == static_cast<const void*>(this);
}

// ---------------------------------------------------------------------------------------------
// TObjectRefID

TObjectRefID::TObjectRefID(TMainObject* AOwner, bool ANotifyOwner)
    : FOwner(AOwner), FAspects(std::make_unique<TReferenceIDAspectDictionary>(true)),
      FNotifyOwner(false)
{
    // Done in the body because it installs the change hook on the dictionary, which has to exist
    // by then.
    SetNotifyOwner(ANotifyOwner);
}

TObjectRefID::~TObjectRefID()
{
    // The hook points into this object, so it is cut before the dictionary lets go of its entries;
    // otherwise each removal would call back during destruction.
    FAspects->OnEntryChanged = nullptr;
    FAspects.reset();
    FOwner = nullptr;
}

void TObjectRefID::SetNotifyOwner(bool Value)
{
    FNotifyOwner = Value;
    // The hook is installed for both values. With notification off the owner is still told that
    // the text forms changed, and EntryChanged chooses between the two calls.
    FAspects->OnEntryChanged = TMethodPointer<TAspectKind>(this, &TObjectRefID::EntryChanged);
}

IRefIDNameText* TObjectRefID::NameTextOwner() const
{
    // Nil for an object without owner and for an owner that has no name text; the callers test for
    // that.
    return dynamic_cast<IRefIDNameText*>(FOwner);
}

void TObjectRefID::EntryChanged(TAspectKind)
{
    if (FNotifyOwner)
        NotifyOwnerChanged();
    else if (IRefIDNameText* nameText = NameTextOwner())
        nameText->ReferenceIDFormsChanged();
}

void TObjectRefID::NotifyOwnerChanged()
{
    if (!FNotifyOwner)
        return;
    if (IRefIDNameText* nameText = NameTextOwner())
        nameText->ReferenceIDChanged();
}

bool TObjectRefID::Empty() const
{
    return FAspects->Empty();
}

bool TObjectRefID::IsEmptyOrNil(const TObjectRefID* A)
{
    return !A || A->Empty();
}

bool TObjectRefID::Equals(const TObject* Obj) const
{
    // Compares designations as objects, not by text.
    if (const auto* other = dynamic_cast<const TObjectRefID*>(Obj))
        return Equals(this, other, false);
    return Obj == static_cast<const void*>(this);
}

namespace {

// Both nil or empty, or both there and equal by the dictionary's comparison with AHow.
template <class THow>
bool EqualObjectRefIDs(const TObjectRefID* A, const TObjectRefID* B, const THow& AHow)
{
    // Settled first, so that nil and an empty object are equal in either combination. The type of
    // AHow then picks the dictionary's comparison: a bool for texts, a set for chosen aspects.
    if (TObjectRefID::IsEmptyOrNil(A) && TObjectRefID::IsEmptyOrNil(B))
        return true;
    return A && B && A->Aspects()->Equals(B->Aspects(), AHow);
}

} // namespace

bool TObjectRefID::Equals(const TObjectRefID* A, const TObjectRefID* B, bool AStringCompare)
{
    return EqualObjectRefIDs(A, B, AStringCompare);
}

bool TObjectRefID::Equals(const TObjectRefID* A, const TObjectRefID* B,
                          const TAspectKindSet& Aspects)
{
    return EqualObjectRefIDs(A, B, Aspects);
}

bool TObjectRefID::Equals(const TObjectRefID* A, const TRefIDRec& B, const TAspectKindSet& Aspects)
{
    if (!A || A->Empty())
        return B.IsEmpty();
    return B.Equals(A->GetRefIDRec(), Aspects);
}

void TObjectRefID::Assign(const TMainObject* AObject)
{
    if (!AObject) {
        Clear();
        return;
    }
    if (const auto* other = dynamic_cast<const TObjectRefID*>(AObject)) {
        FAspects->Assign(other->FAspects.get());
        return;
    }
    // Other kinds of source are left to the base class.
    TMainObject::Assign(AObject);
}

void TObjectRefID::Assign(const TRefIDRec& ARefID)
{
    Clear();
    // Written through the dictionary, so reference counts and change notifications follow each
    // aspect.
    for (TAspectKind a : TAspect::AllAspectKinds())
        FAspects->SetItems(a, ARefID.FAspectArray[a]);
}

void TObjectRefID::AssignTo(TRefIDRec& ARefID) const
{
    ARefID.Clear();
    for (TAspectKind a : TAspect::AllAspectKinds())
        ARefID.FAspectArray[a] = FAspects->Items(a);
}

void TObjectRefID::Clear()
{
    FAspects->Clear();
}

// The copy keeps the owner and shares the designations, which raises their reference counts.
TObjectRefID* TObjectRefID::Copy() const
{
    // Filled before the notification is switched on: a copy changes nothing of the owner's.
    auto result = std::make_unique<TObjectRefID>(FOwner, false);
    result->FAspects->Assign(FAspects.get());
    result->SetNotifyOwner(FNotifyOwner);
    return result.release();
}

// Makes separate designations from ID and description, so a later rename of the original does not
// reach the copy. Marks are not taken along, and without an owner nobody is notified.
TObjectRefID* TObjectRefID::XCopy() const
{
    auto result = std::make_unique<TObjectRefID>(nullptr, false);
    FAspects->ForEach(TAspectEnumProc<TReferenceID*>([&](TAspectKind a, TReferenceID* r) {
        if (r)
            result->FAspects->SetItems(a, new TReferenceID(r->ID(), r->Discription()));
    }));
    return result.release();
}

int TObjectRefID::SizeIs() const
{
    return int(sizeof(TObjectRefID) + sizeof(TReferenceIDAspectDictionary));
}

TAspectArray<String> TObjectRefID::ToStringArray() const
{
    return FAspects->ToStringArray();
}

String TObjectRefID::GetStringID(TAspectKind Aspect) const
{
    return FAspects->GetString(Aspect);
}

String TObjectRefID::GetIDDescription(TAspectKind Aspect) const
{
    const TReferenceID* r = FAspects->Items(Aspect);
    return r ? r->Discription() : String();
}

bool TObjectRefID::GetIncl(TAspectKind AKind) const
{
    CheckAspect(AKind);
    // Matches the atomic store in GetRefNameStr, which may run on another thread. Relaxed order is
    // enough for a flag read on its own, and the cast is needed because atomic_ref takes an object
    // that is not const.
    return std::atomic_ref(const_cast<bool&>(FIncl[AKind])).load(std::memory_order_relaxed);
}

TRefIDRec TObjectRefID::GetRefIDRec() const
{
    TRefIDRec result;
    AssignTo(result);
    return result;
}

// ---- texts ----

TRefIDStringBuilder TObjectRefID::GetStringBuilder(const TRefIDSyntax& ASyntax) const
{
    TRefIDStringBuilder builder;
    builder.SetObjectType(ot_Symbol);
    // Gives a builder for the designation without a name; GetTotalRefName switches the name on
    // again after setting it.
    builder.SetOmitName(true);
    builder.SetOrderString(DefaultOrderString());
    builder.SetAspects(ToStringArray());
    builder.SetOverridePrefixOnCompNameWithDot(ASyntax.DotIsPrefix());
    return builder;
}

void TObjectRefID::GetTotalRefName(String& ARefName, const String& AName, const String& OrderStr,
                                   const TRefIDSyntax& ASyntax) const
{
    TRefIDStringBuilder builder = GetStringBuilder(ASyntax);
    builder.SetOrderString(OrderStr);
    builder.SetComponentName(AName);
    builder.SetOmitName(false);
    ARefName = builder.ToString();
    if (TRefIDTrace& trace = RefIDTrace(); trace.Active) {
        trace.OrderString = OrderStr;
        trace.Name = AName;
        trace.Result = ARefName;
    }
}

String TObjectRefID::GetTotalRefName(const String& AName, const String& OrderStr,
                                     const TRefIDSyntax& ASyntax) const
{
    String result;
    GetTotalRefName(result, AName, OrderStr, ASyntax);
    return result;
}

String TObjectRefID::GetTotalRefName(const TRefIDSyntax& ASyntax) const
{
    return GetTotalRefName(String(), DefaultOrderString(), ASyntax);
}

String TObjectRefID::StaticGetTotalRefName(const TObjectRefID* AReferenceID,
                                           const String& ACompName, const String& AOrderString,
                                           const TRefIDSyntax& ASyntax)
{
    // Without a reference there is nothing to combine, and the name is returned unchanged.
    return AReferenceID ? AReferenceID->GetTotalRefName(ACompName, AOrderString, ASyntax)
                        : ACompName;
}

String TObjectRefID::GetStringID(const TRefIDSyntax& ASyntax, const String& OrderString) const
{
    return GetTotalRefName(String(), OrderString, ASyntax);
}

String TObjectRefID::GetDebugString() const
{
    String result = GetTotalRefName(DefaultRefIDSyntax());
    if (FOwner)
        result += QStringLiteral(" (ownerclass=") + FOwner->ClassName() + u')';
    return result;
}

bool TObjectRefID::CheckSuppressSubAspects() const
{
    bool result = true;
    FAspects->ForEach(TAspectEnumProc<TReferenceID*>([&](TAspectKind a, TReferenceID* r) {
        const String text = r ? r->StringID() : String();
        const QChar prefix = RefIDAspectPreText(a);
        // An aspect whose prefix setting is blank puts no demand on its text. One text that starts
        // differently makes the answer false for the whole object, and GetRefNameStr then shortens
        // no text in part.
        if (!text.isEmpty() && prefix != u' ' && !text.startsWith(prefix))
            result = false;
    }));
    return result;
}

// Shows this designation relative to AMasterRefID: a part equal to the master's is left out and a
// longer one is cut to its remainder. ARefName must be another string than AName and OrderStr,
// since it is emptied before they are read.
void TObjectRefID::GetRefNameStr(const TObjectRefID* AMasterRefID, bool AExclCon,
                                 bool AFullExclConcat, bool ASignalName, String& ARefName,
                                 const String& AName, const TRefIDSyntax& ASyntax,
                                 const String& OrderStr)
{
    ARefName.clear();
    try {
        const bool strict = CheckSuppressSubAspects();
        bool exclCon = AExclCon;
        bool exclConSet = false;
        TAspectArray<bool> removePart{};
        TAspectArray<String> texts;
        TAspectArray<bool> incl{};
        const auto masterOf = [AMasterRefID](TAspectKind a) -> const TReferenceID* {
            // A master designation with an empty ID is treated like none, so it neither removes a
            // part nor sets off the exclusion.
            const TReferenceID* m = AMasterRefID ? AMasterRefID->Items(a) : nullptr;
            return m && !m->ID().isEmpty() ? m : nullptr;
        };

        // The entries in enumeration order: a connection found early stops the removals.
        FAspects->ForEach(TAspectEnumProc<TReferenceID*>([&](TAspectKind a, TReferenceID* d) {
            const TReferenceID* m = masterOf(a);
            if (d && !d->ID().isEmpty()) {
                texts[a] = d->StringID();
                incl[a] = true;
                if (!exclCon && m) {
                    // A part can go when it is the master's own object or lies below it. With
                    // AFullExclConcat an unrelated designation instead forces the full text, as
                    // the parts left over would read as if they belonged to the master.
                    if (d == m || TReferenceIDList::StrIsChild(m->ID(), d->ID(), ASyntax))
                        removePart[a] = true;
                    else if (AFullExclConcat)
                        exclCon = exclConSet = true;
                }
            } else if (m && AFullExclConcat) {
                // The master has this aspect and the object does not, so leaving out other parts
                // would suggest a place the object is not in.
                exclCon = exclConSet = true;
            }
        }));
        // Display texts are made on drawing threads too (tiles that share a frame's name): each
        // flag gets its value in one store, so a reader never sees it cleared in passing.
        for (std::size_t i = 0; i < incl.size(); ++i)
            std::atomic_ref(FIncl[i]).store(incl[i], std::memory_order_relaxed);

        for (TAspectKind a : TAspect::AllAspectKinds()) {
            const TReferenceID* d = FAspects->Items(a);
            // An exclusion, given by the caller or found above, cancels the removals for all
            // aspects, including those marked before it was found.
            if (!d || exclCon || !removePart[a])
                continue;
            const TReferenceID* m = AMasterRefID ? AMasterRefID->Items(a) : nullptr;
            const String masterText = m ? m->StringID() : String();
            // When some text lacks its aspect's prefix, parts are not cut: a text equal to the
            // master's goes, any other stays in full.
            if (!strict) {
                if (texts[a] == masterText)
                    texts[a].clear();
                continue;
            }
            const String own = d->StringID();
            const bool above = AnsiSameText(masterText, own) ||
                               TReferenceIDList::StrIsChild(masterText, own, ASyntax);
            // Equal texts, ignoring case, leave nothing and the aspect disappears. For the master
            // =G1 the text =G1.K2 leaves .K2.
            String rest = above ? own.mid(masterText.size()) : own;
            if (!rest.isEmpty()) {
                const QChar prefix = RefIDAspectPreText(a);
                // The remainder gets the aspect's prefix again. With = as that prefix .K2 becomes
                // =K2, the dot being replaced, while K2, left over from =G1K2, gets it put in
                // front.
                if (rest[0] == u'.' || rest[0] == prefix)
                    rest[0] = prefix;
                else
                    rest.prepend(prefix);
            }
            texts[a] = rest;
        }

        TRefIDStringBuilder builder;
        builder.SetOrderString(OrderStr);
        builder.SetAspects(texts);
        builder.SetOverridePrefixOnCompNameWithDot(ASyntax.DotIsPrefix());
        const IRefIDNameText* nameText = NameTextOwner();
        // The owner's type matters because the builder places and prefixes a signal's name
        // differently; without a name text owner the object counts as a symbol.
        builder.SetObjectType(nameText ? nameText->OwnerType() : ot_Symbol);
        builder.SetComponentName(AName);
        ARefName = builder.ToString();

        // The leading sign goes on when the caller asked for the exclusion or when one was found
        // above. A blank setting means that no sign is shown.
        if (AExclCon || (exclConSet && AFullExclConcat)) {
            const QChar exclPrefix = RefIDSettingChar(kk_ExclConPreText);
            if (exclPrefix != u' ')
                ARefName.prepend(exclPrefix);
        }
    } catch (const std::exception&) {
        // A display text never fails: the name alone is still worth showing.
        if (!AName.isEmpty())
            ARefName += AName;
    }
}

void TObjectRefID::GetDisplayRefName(const TObjectRefID* AMasterRefID, bool ASignalName,
                                     bool AFullExclConcat, String& ARefName, const String& AName,
                                     const String& OrderStr, const TRefIDSyntax& ASyntax)
{
    bool exclCon = false;
    // The search is worth doing just when a sign could be shown, so a blank setting skips it. An
    // aspect that the master has and this object lacks is enough to ask for the exclusion.
    if (AFullExclConcat && !ASignalName && AMasterRefID &&
        RefIDSettingChar(kk_ExclConPreText) != u' ') {
        FAspects->ForEach(TAspectEnumProc<TReferenceID*>([&](TAspectKind a, TReferenceID*) {
            if (GetStringID(a).isEmpty() && AMasterRefID->Items(a))
                exclCon = true;
        }));
    }
    GetRefNameStr(AMasterRefID, exclCon, AFullExclConcat, ASignalName, ARefName, AName, ASyntax,
                  OrderStr);
}

void TObjectRefID::GetDisplayRefName(bool ASignalName, String& ARefName, const String& AName,
                                     const String& OrderStr, const TRefIDSyntax& ASyntax)
{
    // Without a master nothing can be left out, so the full designation is shown.
    GetDisplayRefName(nullptr, ASignalName, false, ARefName, AName, OrderStr, ASyntax);
}

String TObjectRefID::GetDisplayRefName(const TObjectRefID* AMasterRefID, bool ASignalName,
                                       const String& AName, const TRefIDSyntax& ASyntax,
                                       const String& OrderStr)
{
    String result;
    GetDisplayRefName(AMasterRefID, ASignalName, false, result, AName, OrderStr, ASyntax);
    return result;
}

String TObjectRefID::GetDisplayRefName(bool ASignalName, const String& AName,
                                       const String& OrderStr, const TRefIDSyntax& ASyntax)
{
    String result;
    GetDisplayRefName(nullptr, ASignalName, false, result, AName, OrderStr, ASyntax);
    return result;
}

String TObjectRefID::GetOrderStringName(int AOrder, const String& AName) const
{
    // Places are numbered from 1 for function, location and product, and element 0 adds nothing.
    // The name is tied to the product and moves with it.
    const String parts[4] = {String(), GetStringID(asFunction), GetStringID(asLocation),
                             GetStringID(asProduct) + AName};
    String result;
    for (int place = 1; place <= 3; ++place)
        result += parts[AspectOrderItem(place, AOrder)];
    return result;
}

String TObjectRefID::GetBaseName(const String& AName, const String& AOrderStr,
                                 const TRefIDSyntax& ASyntax) const
{
    if (IsBlank(AName))
        return AName;
    // The place of N counted from 1, or 0 without one. An empty order string gives 0 and has
    // length 0, so it takes the name-last branch below, which fits the FLN the builder uses for
    // it.
    const qsizetype p = AOrderStr.toUpper().indexOf(u'N') + 1;
    const String t = GetTotalRefName(String(), AOrderStr, ASyntax);
    if (IsBlank(t))
        return AName;
    if (p == AOrderStr.size()) {
        // With FLN and the designation =G1+S1 the text =G1+S1-K1 gives -K1.
        if (AName.startsWith(t))
            return AName.mid(t.size());
    } else if (p == 1) {
        const qsizetype at = AName.indexOf(t);
        // With NFL the designation must end the text: -K1=G1+S1 gives -K1. In all other cases,
        // such as N in the middle, the text comes back as it was.
        if (at >= 0 && at + t.size() == AName.size())
            return AName.left(at);
    }
    return AName;
}

// ---------------------------------------------------------------------------------------------
// TReferenceIDs

TReferenceIDs::TReferenceIDs(bool AOwnsReferenceIDObjects)
    : FOwnsReferenceIDObjects(AOwnsReferenceIDObjects),
      FAspects(std::make_unique<TReferenceIDsAspects>()),
      FLastIDs(std::make_unique<TReferenceIDsAspects>()), FDisplayFormat1(DefaultOrderString()),
      FDisplayFormat2(DefaultOrderString())
{
    for (TAspectKind a : TAspect::AllAspectKinds()) {
        FAspects->SetItems(a, new TReferenceIDList(this, AOwnsReferenceIDObjects));
        // Last-used lists refer to designations of the main lists and so do not own them, whatever
        // the store does.
        FLastIDs->SetItems(a, new TReferenceIDList(this, false));
    }
    // The options are read once, when the store is made; a later change of the settings does not
    // reach them.
    fRefGenerelOption.fRefOnSignals = RefIDSettingBool(kk_RefOnSignals);
    fRefGenerelOption.fRefOnWireNos = RefIDSettingBool(kk_RefOnWireNos);
    fRefGenerelOption.fLocOnCables = RefIDSettingBool(kk_LocOnCables);
}

TReferenceIDs::~TReferenceIDs()
{
    // The last-used lists go first: releasing a list looks at its entries.
    FLastIDs.reset();
    FAspects.reset();
}

TReferenceIDList* TReferenceIDs::List(TAspectKind Aspect) const
{
    return FAspects->Items(Aspect);
}

TReferenceIDList* TReferenceIDs::LastIDList(TAspectKind Aspect) const
{
    return FLastIDs->Items(Aspect);
}

TReferenceIDList* TReferenceIDs::EnsureList(TAspectKind Aspect)
{
    TReferenceIDList* list = FAspects->Items(Aspect);
    // Adding and merging go through here, so an aspect whose list is nil gets one with the store's
    // ownership; the reading methods treat nil as an empty list.
    if (!list) {
        list = new TReferenceIDList(this, FOwnsReferenceIDObjects);
        FAspects->SetItems(Aspect, list);
    }
    return list;
}

TReferenceID* TReferenceIDs::AddID(TAspectKind Aspect, const String& AID, const String& ADis)
{
    return EnsureList(Aspect)->AddReferenceID(AID, ADis);
}

int TReferenceIDs::IDToIndex(TAspectKind Aspect, const TReferenceID* AID) const
{
    const TReferenceIDList* list = List(Aspect);
    return list ? list->ReferenceIDToIndex(AID) : 0;
}

TReferenceID* TReferenceIDs::IndexToID(TAspectKind Aspect, int AIndex) const
{
    const TReferenceIDList* list = List(Aspect);
    return list ? list->IndexToReferenceID(AIndex) : nullptr;
}

String TReferenceIDs::GetStringIDs(TAspectKind Aspect, int AIndex) const
{
    const TReferenceIDList* list = List(Aspect);
    return list ? list->GetStringIDs(AIndex) : String();
}

String TReferenceIDs::GetStringDescr(TAspectKind Aspect, int AIndex) const
{
    const TReferenceIDList* list = List(Aspect);
    return list ? list->GetStringDiscrs(AIndex) : String();
}

void TReferenceIDs::MergeReferenceID(TObjectRefID* ARefID)
{
    if (!ARefID)
        return;
    ARefID->Aspects()->ForEach(TAspectEnumProc<TReferenceID*>([&](TAspectKind a, TReferenceID* d) {
        // The object is switched to this store's entry of the same text, which is made when there
        // is none. The designation it pointed to before is not freed.
        if (d)
            ARefID->SetItems(a, EnsureList(a)->MergeStrReferenceID(d->ID(), d->Discription()));
    }));
    ARefID->NotifyOwnerChanged();
}

namespace {

// A reference frame's name text does not pass changes on.
bool NotifiesOwner(const TMainObject* AOwner)
{
    const auto* nameText = dynamic_cast<const IRefIDNameText*>(AOwner);
    return !(nameText && nameText->OwnerType() == ot_RefFrame);
}

} // namespace

TObjectRefID* TReferenceIDs::MergeStringReferenceID(const TAspectArray<String>& AIDStrings,
                                                    TMainObject* ARefIDOwner)
{
    std::unique_ptr<TObjectRefID> result;
    for (TAspectKind a : TAspect::AllAspectKinds()) {
        if (IsBlank(AIDStrings[a]))
            continue;
        // Made at the first text that is not blank, so the answer is nil when all are blank. The
        // caller owns the object.
        if (!result)
            result = std::make_unique<TObjectRefID>(ARefIDOwner, NotifiesOwner(ARefIDOwner));
        result->SetItems(a, EnsureList(a)->MergeStrReferenceID(AIDStrings[a], String()));
    }
    return result.release();
}

TObjectRefID* TReferenceIDs::MergeStringReferenceID(const TIdDescrStrDictionary& AIDAndDescrStrings,
                                                    TMainObject* ARefIDOwner)
{
    std::unique_ptr<TObjectRefID> result;
    for (TAspectKind a : AIDAndDescrStrings.Keys()) {
        const TIdDescrStrPair pair = AIDAndDescrStrings.Items(a);
        if (IsBlank(pair.ID))
            continue;
        if (!result)
            result = std::make_unique<TObjectRefID>(ARefIDOwner, NotifiesOwner(ARefIDOwner));
        // The description is used for new designations; an entry that already has this text keeps
        // its own.
        result->SetItems(a, EnsureList(a)->MergeStrReferenceID(pair.ID, pair.Descr));
    }
    return result.release();
}

void TReferenceIDs::GetUsedReferenceIDs(const TObjectRefID* ARefID)
{
    if (!ARefID)
        return;
    // Designations of another store cannot become this one's to free.
    if (FOwnsReferenceIDObjects)
        throw EInvalidOperation(
            QStringLiteral("GetUsedReferenceIDs needs a store that does not own its designations"));
    ARefID->Aspects()->ForEach(TAspectEnumProc<TReferenceID*>([&](TAspectKind a, TReferenceID* d) {
        TReferenceIDList* list = EnsureList(a);
        // The designation itself is shared, not copied, and is added once however many objects
        // refer to it.
        if (d && list->ReferenceIDToIndex(d) == 0)
            list->Add(d);
    }));
}

void TReferenceIDs::UpdateLastUsed(const TRefIDRec& IDRef)
{
    for (TAspectKind a : TAspect::AllAspectKinds()) {
        TReferenceID* r = IDRef.FAspectArray[a];
        if (!r)
            continue;
        TReferenceIDList* list = LastIDList(a);
        if (!list) {
            list = new TReferenceIDList(this, false);
            FLastIDs->SetItems(a, list);
        }
        // Keeps the most recent designation in front without duplicates: with A, B, C in the list,
        // using C gives C, A, B. One that is already first stays where it is.
        const int at = list->IndexOf(r);
        if (at < 0)
            list->Insert(0, r);
        else if (at > 0)
            list->Move(at, 0);
    }
}

bool TReferenceIDs::Empty() const
{
    return FAspects->GetEmpty();
}

TAspectKindSet TReferenceIDs::AspectKinds() const
{
    TAspectKindSet result;
    // Asks whether the aspect has a list, even an empty one; UsedAspects below asks for entries.
    for (TAspectKind a : FAspects->Keys())
        if (FAspects->Items(a))
            result.Include(a);
    return result;
}

TAspectKindSet TReferenceIDs::UsedAspects() const
{
    TAspectKindSet result;
    for (TAspectKind a : FAspects->Keys())
        if (const TReferenceIDList* list = FAspects->Items(a); list && list->Count() > 0)
            result.Include(a);
    return result;
}

String TReferenceIDs::DisplayFormat() const
{
    return FDisplayFormat1 + u'|' + FDisplayFormat2;
}

void TReferenceIDs::SetDisplayFormat(const String& Value)
{
    const qsizetype bar = Value.indexOf(u'|');
    // One format without a bar serves both places. Otherwise the first bar divides, so FLN|NFL
    // gives FLN and NFL, and any further bar stays in the second.
    if (bar < 0) {
        FDisplayFormat1 = FDisplayFormat2 = Value;
        return;
    }
    FDisplayFormat1 = Value.left(bar);
    FDisplayFormat2 = Value.mid(bar + 1);
}

void TReferenceIDs::SetSyntax(const TRefIDSyntax& Value)
{
    // The list indexes need no rebuild, because they are keyed by folded texts and level starts
    // are worked out at each question.
    FSyntax = Value;
}

void TReferenceIDs::ClearUsed()
{
    for (TReferenceIDList* list : FAspects->Values())
        if (list)
            list->ClearUsed();
}

void TReferenceIDs::ClearMarked()
{
    for (TReferenceIDList* list : FAspects->Values())
        if (list)
            for (int i = 0; i < list->Count(); ++i)
                if (TReferenceID* r = list->GetReferenceIDs(i))
                    r->SetMarked(false);
}

void TReferenceIDs::Clear()
{
    // Designations that belong elsewhere are not freed; the lists just drop their pointers.
    if (!FOwnsReferenceIDObjects) {
        for (TReferenceIDList* list : FAspects->Values())
            if (list)
                list->TList::Clear();
        return;
    }
    // A last-used entry must never outlive its designation: the entries go first, then the
    // designations are freed.
    QSet<const void*> freed;
    for (const TReferenceIDList* list : FAspects->Values())
        for (int i = 0; list && i < list->Count(); ++i)
            freed.insert(list->List()[i]);
    // Runs backwards, since a delete moves the later entries up and a forward loop would skip one.
    for (TReferenceIDList* list : FLastIDs->Values())
        for (int i = list ? list->Count() - 1 : -1; i >= 0; --i)
            if (freed.contains(list->List()[i]))
                list->Delete(i);
    for (TReferenceIDList* list : FAspects->Values())
        if (list)
            list->FreeObjects();
}

void TReferenceIDs::FreeTempRefIDs()
{
    // All three lists go in one call, so a temporary designation found in several of them is
    // cleared everywhere and freed once.
    FreeTempDesignations({LastIDList(asFunction), LastIDList(asLocation), LastIDList(asProduct)});
}

bool TReferenceIDs::SaveToFile(const String& AFileName) const
{
    return ShowingErrors([&] {
        TListRows rows;
        // Rows are sorted within each aspect, and the aspects follow one another in the file.
        for (const TReferenceIDList* list : FAspects->Values())
            if (list)
                rows += list->GetFileRows();
        return WriteDesignationRows(AFileName, rows);
    });
}

int TReferenceIDs::SizeIs() const
{
    return int(sizeof(TReferenceIDs));
}

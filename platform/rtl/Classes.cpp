/*
 * Implements the pointer list TList, the owning rtl::TObjectList, and the string lists TStrings
 * and TStringList. TList keeps its entries in inline slots or on the heap and reports them through
 * Notify, which TObjectList uses to free them. TStrings builds its operations on primitives such
 * as Get, Insert and Delete, which TStringList supplies over a vector of text and object pairs.
 * Changes to a TStringList run between Changing and Changed, and BeginUpdate and EndUpdate fold
 * many into one pair of events. Deleted entries leave a list before their objects are freed,
 * because a destructor may come back to the list.
 */
#include "platform/rtl/Classes.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SortOrder.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <limits>
#include <new>
#include <stdexcept>
#include <typeinfo>
#include <utility>

namespace {

template <class TError> [[noreturn]] void RaiseIndexError(int index)
{
    throw TError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

// Never drops below the entries held. Shrinking goes by way of the entry count: with 3 entries,
// room for 10 and 5 asked, shrink_to_fit may go down to 3 and reserve then makes 5.
template <class TError, class TVector> void SetVectorCapacity(TVector& items, int capacity)
{
    if (capacity < 0 || static_cast<std::size_t>(capacity) < items.size())
        throw TError(QStringLiteral("List capacity out of bounds (%1)").arg(capacity));
    if (static_cast<std::size_t>(capacity) < items.capacity())
        items.shrink_to_fit();
    items.reserve(static_cast<std::size_t>(capacity));
}

bool ValidIndex(int index, std::size_t count)
{
    return index >= 0 && static_cast<std::size_t>(index) < count;
}

// Moves the element at curIndex to newIndex, shifting those between.
template <class TVector> void MoveElement(TVector& items, int curIndex, int newIndex)
{
    const auto begin = items.begin();
    // The two directions rotate different ranges: in A B C D, moving 0 to 2 gives B C A D, moving
    // 3 to 1 gives A D B C.
    if (curIndex < newIndex)
        std::rotate(begin + curIndex, begin + curIndex + 1, begin + newIndex + 1);
    else
        std::rotate(begin + newIndex, begin + curIndex, begin + curIndex + 1);
}

// Pairs BeginUpdate with EndUpdate even when an exception leaves the block. A copy would end the
// update twice, hence none is allowed.
class TUpdateBracket {
public:
    explicit TUpdateBracket(TStrings& strings) : FStrings(strings) { FStrings.BeginUpdate(); }
    ~TUpdateBracket() { FStrings.EndUpdate(); }
    TUpdateBracket(const TUpdateBracket&) = delete;
    TUpdateBracket& operator=(const TUpdateBracket&) = delete;

private:
    TStrings& FStrings;
};

bool IsBlankOrControl(QChar c)
{
    return c.unicode() <= u' ';
}

String ToDelimited(const TStrings& list, QChar delimiter, QChar quote, bool strict)
{
    const int count = list.Count();
    // A list of one empty string needs the bare quote pair; as an empty text it would read back as
    // a list with no entries.
    if (count == 1 && list.Strings(0).isEmpty())
        return String(2, quote);
    String result;
    for (int i = 0; i < count; ++i) {
        const String s = list.Strings(i);
        // Blanks end an item when the list is not strict, so there they call for quotes as well.
        const bool needsQuotes = std::any_of(s.begin(), s.end(), [&](QChar c) {
            return c == quote || c == delimiter || (!strict && IsBlankOrControl(c));
        });
        if (i > 0)
            result += delimiter;
        result += needsQuotes ? AnsiQuotedStr(s, quote) : s;
    }
    return result;
}

void FromDelimited(TStrings& list, const String& text, QChar delimiter, QChar quote, bool strict)
{
    TUpdateBracket bracket(list);
    list.Clear();
    const qsizetype n = text.size();
    qsizetype pos = 0;
    auto skipBlanks = [&] {
        if (!strict)
            while (pos < n && IsBlankOrControl(text[pos]))
                ++pos;
    };
    skipBlanks();
    while (pos < n) {
        if (text[pos] == quote) {
            // Moves pos past the closing quote, as the loop relies on it to get on.
            list.Add(AnsiExtractQuotedStr(text, pos, quote));
        } else {
            const qsizetype start = pos;
            // Without strict a blank ends the item too: a b,c gives a, b and c. With strict only
            // the delimiter does, so the same text gives a b and c.
            while (pos < n && (strict || !IsBlankOrControl(text[pos])) && text[pos] != delimiter)
                ++pos;
            list.Add(text.mid(start, pos - start));
        }
        skipBlanks();
        if (pos < n && text[pos] == delimiter) {
            // The loop ends with the text, so the empty item after a final delimiter is added
            // here: a, gives a and an empty string.
            if (pos + 1 == n)
                list.Add(String());
            ++pos;
            skipBlanks();
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TObject

String TObject::ClassName() const
{
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    String result = status == 0 && name ? String::fromUtf8(name) : String();
    std::free(name);
    // Like the given names, without the namespace (templates keep their full spelling).
    const qsizetype scope = result.lastIndexOf(QStringLiteral("::"));
    // rtl::TObjectList becomes TObjectList. In a template the last :: may belong to an argument,
    // where cutting would leave a fragment.
    if (scope >= 0 && !result.contains(u'<'))
        result = result.mid(scope + 2);
    return result;
}

void RaiseInvalidCast()
{
    throw EInvalidCast(QStringLiteral("Invalid class typecast"));
}

void RaiseAbstractError(const TObject& AObject, const char* AOperation)
{
    throw EAbstractError(QStringLiteral("Abstract error: %1.%2")
                             .arg(AObject.ClassName(), QLatin1String(AOperation)));
}

// ---------------------------------------------------------------------------------------------
// TList

namespace {

// Takes the entry at index out of the count entries, the later ones moving up.
void CloseGap(void** items, int& count, int index)
{
    std::memmove(items + index, items + index + 1,
                 sizeof(void*) * static_cast<std::size_t>(count - index - 1));
    --count;
}

} // namespace

TList::~TList()
{
    // Virtual calls made from here end at TList's own Notify. A class that overrides it has to
    // call Clear in its own destructor, as TObjectList does.
    Clear();
}

void TList::CheckIndex(int index) const
{
    if (!ValidIndex(index, static_cast<std::size_t>(FCount)))
        RaiseIndexError<EListError>(index);
}

void TList::UseInlineSlots(void** entries, int count)
{
    if (FCapacity != 0)
        return;
    // The slots are remembered as a distance from this, so they must lie in the same object, and
    // count must fit in 8 bits.
    FInlineOffset =
        static_cast<std::int32_t>(reinterpret_cast<char*>(entries) - reinterpret_cast<char*>(this));
    FInlineCount = static_cast<std::uint8_t>(count);
}

void** TList::InlineSlots() const
{
    return reinterpret_cast<void**>(reinterpret_cast<char*>(const_cast<TList*>(this)) +
                                    FInlineOffset);
}

void** TList::Room(int capacity)
{
    if (capacity == 0)
        return nullptr;
    // Inline room is not allocated; Adopt decides by the same comparison whether FItems has to be
    // deleted later, so the two must agree.
    if (capacity <= FInlineCount)
        return InlineSlots();
    return static_cast<void**>(::operator new(sizeof(void*) * static_cast<std::size_t>(capacity)));
}

void TList::Adopt(void** room, int capacity)
{
    // Runs after the entries were copied, since the old block goes here.
    if (FAllocated && room != FItems)
        ::operator delete(FItems);
    FItems = room;
    FCapacity = capacity;
    FAllocated = room && capacity > FInlineCount;
}

void TList::Reallocate(int capacity)
{
    // The room always holds the entries; said here, the optimised build sees no copy to nowhere.
    capacity = std::max(capacity, FCount);
    void** room = Room(capacity);
    if (room != FItems)
        std::copy_n(FItems, FCount, room);
    Adopt(room, capacity);
}

// Apart from Add and Insert, so that their path with room keeps its registers to itself.
[[gnu::noinline]] void TList::Grow(int extra)
{
    // Doubles, or takes as much as extra needs: 4 entries grow to 8 for one more, to 14 for ten
    // more. Computed in 64 bits, since doubling can pass the int range; only a real need beyond it
    // throws, a doubled size is just capped.
    const std::int64_t wanted = std::int64_t(FCount) + std::max(FCount, extra);
    if (std::int64_t(FCount) + extra > std::numeric_limits<int>::max())
        throw std::length_error("TList: too many entries");
    Reallocate(int(std::min<std::int64_t>(wanted, std::numeric_limits<int>::max())));
}

// Lists of every kind are filled one entry at a time, by the hundred thousand in a load.
int TList::Add(void* item)
{
    if (FCount == FCapacity) [[unlikely]]
        Grow(1);
    FItems[FCount++] = item;
    // Null entries are stored but not reported, here as in Insert, Delete and SetItems.
    if (item)
        Notify(item, lnAdded);
    return FCount - 1;
}

void TList::Insert(int index, void* item)
{
    if (index < 0 || index > Count())
        RaiseIndexError<EListError>(index);
    if (FCount == FCapacity)
        Grow(1);
    std::memmove(FItems + index + 1, FItems + index,
                 sizeof(void*) * static_cast<std::size_t>(FCount - index));
    FItems[index] = item;
    ++FCount;
    if (item)
        Notify(item, lnAdded);
}

void TList::Delete(int index)
{
    if (!ValidIndex(index, static_cast<std::size_t>(FCount)))
        CheckIndex(index);
    void* item = FItems[index];
    // Closed before Notify, which may delete the object: its destructor then finds the list
    // without it.
    CloseGap(FItems, FCount, index);
    if (item)
        Notify(item, lnDeleted);
}

int TList::Remove(void* item)
{
    const int index = IndexOf(item);
    if (index >= 0)
        Delete(index);
    return index;
}

void* TList::Extract(void* item)
{
    const int index = IndexOf(item);
    if (index < 0)
        return nullptr;
    // Like Delete, but reported as lnExtracted, which TObjectList does not answer by freeing: the
    // caller takes the object over.
    CloseGap(FItems, FCount, index);
    if (item)
        Notify(item, lnExtracted);
    return item;
}

int TList::IndexOf(void* item) const
{
    for (int i = 0; i < FCount; ++i)
        if (FItems[i] == item)
            return i;
    return -1;
}

void TList::Exchange(int index1, int index2)
{
    CheckIndex(index1);
    CheckIndex(index2);
    std::swap(FItems[index1], FItems[index2]);
}

void TList::Move(int curIndex, int newIndex)
{
    // Equal indexes return before the range check, so they never throw.
    if (curIndex == newIndex)
        return;
    CheckIndex(curIndex);
    CheckIndex(newIndex);
    if (curIndex < newIndex)
        std::rotate(FItems + curIndex, FItems + curIndex + 1, FItems + newIndex + 1);
    else
        std::rotate(FItems + newIndex, FItems + curIndex, FItems + curIndex + 1);
}

void TList::Sort(TListSortCompare compare)
{
    const auto order =
        StableSortOrder(Count(), [&](int a, int b) { return compare(FItems[a], FItems[b]); });
    // order[i] is the old index of the entry that belongs at i. Writing goes over FItems itself,
    // so the entries are read from a copy: C A B with the order 1, 2, 0 gives A B C.
    const std::vector<void*> items(FItems, FItems + FCount);
    for (int i = 0; i < FCount; ++i)
        FItems[i] = items[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])];
    // A sort leaves the room of the entries, as the sorted copy that replaced them had.
    if (FCapacity != FCount)
        Reallocate(FCount);
}

void TList::Pack()
{
    // Drops the nulls in one pass, keeping the order of the rest. The room stays as it is and
    // nothing is notified.
    FCount = static_cast<int>(std::remove(FItems, FItems + FCount, nullptr) - FItems);
}

void TList::Clear()
{
    // Deleting first lets each entry be notified; only then can the room go.
    SetCount(0);
    if (FCapacity != 0)
        Reallocate(0);
}

void TList::SetCount(int count)
{
    if (count < 0)
        throw EListError(QStringLiteral("List count out of bounds (%1)").arg(count));
    if (count > FCount) {
        if (count > FCapacity)
            Grow(count - FCount);
        // The new entries are nulls, set before FCount admits them, and are not notified.
        std::fill(FItems + FCount, FItems + count, nullptr);
        FCount = count;
    }
    // One at a time from the end: a freed item may remove others from this list.
    while (Count() > count)
        Delete(Count() - 1);
}

void TList::SetCapacity(int capacity)
{
    if (capacity < 0 || capacity < FCount)
        throw EListError(QStringLiteral("List capacity out of bounds (%1)").arg(capacity));
    if (capacity < FCapacity && FCapacity != FCount)
        Reallocate(FCount);
    if (capacity > FCapacity)
        Reallocate(capacity);
}

void TList::SetItems(int index, void* item)
{
    if (!ValidIndex(index, static_cast<std::size_t>(FCount)))
        CheckIndex(index);
    void* old = FItems[index];
    // Storing the same pointer must do nothing: an owning list would otherwise delete the object
    // it goes on holding.
    if (old == item)
        return;
    FItems[index] = item;
    if (old)
        Notify(old, lnDeleted);
    if (item)
        Notify(item, lnAdded);
}

namespace rtl {

TObjectList::~TObjectList()
{
    // The base destructor could no longer reach Notify here.
    Clear();
}

void TObjectList::Notify(void* item, TListNotification action)
{
    // Entries come back from void*, so they must have been stored as TObject pointers, not as
    // pointers to some other base.
    if (FOwnsObjects && action == lnDeleted)
        delete static_cast<TObject*>(item);
}

} // namespace rtl

// ---------------------------------------------------------------------------------------------
// TStrings

int TStrings::Add(const String& s)
{
    const int index = GetCount();
    Insert(index, s);
    return index;
}

int TStrings::AddObject(const String& s, TObject* object)
{
    const int index = Add(s);
    PutObject(index, object);
    return index;
}

int TStrings::AddPair(const String& name, const String& value)
{
    return Add(name + FNameValueSeparator + value);
}

void TStrings::AddStrings(const TStrings* strings)
{
    // Copied first: strings may be this very list.
    std::vector<std::pair<String, TObject*>> lines;
    for (int i = 0; i < strings->GetCount(); ++i)
        lines.emplace_back(strings->Get(i), strings->GetObject(i));
    TUpdateBracket bracket(*this);
    for (const auto& [s, object] : lines)
        AddObject(s, object);
}

void TStrings::Assign(const TStrings* source)
{
    if (source == this)
        return;
    TUpdateBracket bracket(*this);
    Clear();
    FNameValueSeparator = source->FNameValueSeparator;
    FDelimiter = source->FDelimiter;
    FQuoteChar = source->FQuoteChar;
    FStrictDelimiter = source->FStrictDelimiter;
    FLineBreak = source->FLineBreak;
    // Takes the object pointers along, not copies of the objects.
    AddStrings(source);
}

void TStrings::InsertObject(int index, const String& s, TObject* object)
{
    Insert(index, s);
    PutObject(index, object);
}

void TStrings::Exchange(int index1, int index2)
{
    TUpdateBracket bracket(*this);
    // All four values are read before the first is written, or the second entry would get its own
    // text back.
    const String s1 = Get(index1);
    TObject* object1 = GetObject(index1);
    const String s2 = Get(index2);
    TObject* object2 = GetObject(index2);
    Put(index1, s2);
    PutObject(index1, object2);
    Put(index2, s1);
    PutObject(index2, object1);
}

void TStrings::Move(int curIndex, int newIndex)
{
    if (curIndex == newIndex)
        return;
    TUpdateBracket bracket(*this);
    const String s = Get(curIndex);
    TObject* object = GetObject(curIndex);
    // newIndex counts in the list after the removal: in A B C, moving 0 to 2 leaves B C and
    // inserts at 2, giving B C A.
    Delete(curIndex);
    InsertObject(newIndex, s, object);
}

bool TStrings::Equals(const TStrings* strings) const
{
    // Compares texts only, and exactly: case counts whatever CompareStrings does, and objects are
    // ignored.
    if (GetCount() != strings->GetCount())
        return false;
    for (int i = 0; i < GetCount(); ++i)
        if (Get(i) != strings->Get(i))
            return false;
    return true;
}

int TStrings::IndexOf(const String& s) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (CompareStrings(Get(i), s) == 0)
            return i;
    return -1;
}

int TStrings::IndexOfName(const String& name) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const String s = Get(i);
        // The first separator splits the line, so a=b=c has the name a. Lines without one have no
        // name and are passed over.
        const qsizetype p = s.indexOf(FNameValueSeparator);
        if (p >= 0 && CompareStrings(s.left(p), name) == 0)
            return i;
    }
    return -1;
}

int TStrings::IndexOfObject(const TObject* object) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (GetObject(i) == object)
            return i;
    return -1;
}

void TStrings::BeginUpdate()
{
    // Called while the count is still 0, because TStringList's Changing is silent otherwise.
    // EndUpdate lowers the count before its call for the same reason.
    if (FUpdateCount == 0)
        SetUpdateState(true);
    ++FUpdateCount;
}

void TStrings::EndUpdate()
{
    // An unmatched EndUpdate must not leave the list silenced for good.
    if (FUpdateCount == 0)
        return;
    --FUpdateCount;
    if (FUpdateCount == 0)
        SetUpdateState(false);
}

String TStrings::Names(int index) const
{
    const String s = Get(index);
    const qsizetype p = s.indexOf(FNameValueSeparator);
    return p >= 0 ? s.left(p) : String();
}

String TStrings::ValueFromIndex(int index) const
{
    if (index < 0)
        return String();
    const String s = Get(index);
    const qsizetype p = s.indexOf(FNameValueSeparator);
    return p >= 0 ? s.mid(p + 1) : String();
}

void TStrings::SetValueFromIndex(int index, const String& value)
{
    // An empty value removes the line rather than leaving name= behind; with no line there is
    // nothing to do.
    if (value.isEmpty()) {
        if (index >= 0)
            Delete(index);
    } else if (index < 0) {
        Add(FNameValueSeparator + value);
    } else {
        PutValueLine(index, Names(index) + FNameValueSeparator + value);
    }
}

String TStrings::Values(const String& name) const
{
    return ValueFromIndex(IndexOfName(name));
}

void TStrings::SetValues(const String& name, const String& value)
{
    const int index = IndexOfName(name);
    if (value.isEmpty()) {
        if (index >= 0)
            Delete(index);
    } else if (index < 0) {
        Add(name + FNameValueSeparator + value);
    } else {
        // The line takes the name as given: SetValues of Color and 2 turns color=1 into Color=2
        // where case is ignored.
        PutValueLine(index, name + FNameValueSeparator + value);
    }
}

String TStrings::DelimitedText() const
{
    return ToDelimited(*this, FDelimiter, FQuoteChar, FStrictDelimiter);
}

void TStrings::SetDelimitedText(const String& value)
{
    FromDelimited(*this, value, FDelimiter, FQuoteChar, FStrictDelimiter);
}

String TStrings::CommaText() const
{
    return ToDelimited(*this, u',', u'"', FStrictDelimiter);
}

void TStrings::SetCommaText(const String& value)
{
    FromDelimited(*this, value, u',', u'"', FStrictDelimiter);
}

String TStrings::Text() const
{
    String result;
    for (int i = 0; i < GetCount(); ++i) {
        result += Get(i);
        // The last line gets its break too, which tells one empty line from an empty list.
        result += FLineBreak;
    }
    return result;
}

void TStrings::SetText(const String& value)
{
    TUpdateBracket bracket(*this);
    Clear();
    const qsizetype n = value.size();
    qsizetype pos = 0;
    while (pos < n) {
        const qsizetype start = pos;
        while (pos < n && value[pos] != u'\r' && value[pos] != u'\n')
            ++pos;
        Add(value.mid(start, pos - start));
        // CR, LF and CR LF each count as one break, so a CR LF CR LF b gives a, an empty line and
        // b. A break at the end adds no further line.
        if (pos < n && value[pos] == u'\r')
            ++pos;
        if (pos < n && value[pos] == u'\n')
            ++pos;
    }
}

void TStrings::LoadFromFile(const String& fileName)
{
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

void TStrings::LoadFromStream(TStream* stream)
{
    // Reads from the current position to the end. The lines are replaced only after decoding, and
    // the encoding is kept only when SetText is done.
    const QByteArray bytes = ReadStreamBytes(stream, stream->Size() - stream->Position());
    TTextEncoding encoding;
    const String text = DecodeText(bytes, encoding);
    SetText(text);
    FEncoding = encoding;
}

void TStrings::SaveToFile(const String& fileName, TTextEncoding encoding) const
{
    WriteFileAtomically(fileName, EncodeText(Text(), encoding));
}

void TStrings::SaveToStream(TStream* stream, TTextEncoding encoding) const
{
    const QByteArray bytes = EncodeText(Text(), encoding);
    WriteStreamBytes(stream, bytes.constData(), bytes.size());
}

void TStrings::Put(int index, const String& s)
{
    TObject* object = GetObject(index);
    TUpdateBracket bracket(*this);
    Delete(index);
    InsertObject(index, s, object);
}

int TStrings::CompareStrings(const String& s1, const String& s2) const
{
    return AnsiCompareText(s1, s2);
}

// ---------------------------------------------------------------------------------------------
// TStringList

TStringList::~TStringList()
{
    // The events go first, so freeing the objects cannot call a handler with a list half
    // destroyed.
    FOnChange = nullptr;
    FOnChanging = nullptr;
    // Taken out first: a freed object may still reach into this list.
    std::vector<TItem> items;
    items.swap(FItems);
    FreeObjects(items);
}

void TStringList::FreeObjects(std::vector<TItem>& items)
{
    if (!FOwnsObjects)
        return;
    for (TItem& item : items)
        delete std::exchange(item.FObject, nullptr);
}

void TStringList::CheckIndex(int index) const
{
    if (!ValidIndex(index, FItems.size()))
        RaiseIndexError<EStringListError>(index);
}

void TStringList::CheckNotSorted() const
{
    if (FSorted)
        throw EStringListError(QStringLiteral("Operation not allowed on sorted list"));
}

int TStringList::Add(const String& s)
{
    return AddObject(s, nullptr);
}

int TStringList::AddObject(const String& s, TObject* object)
{
    // An unsorted list appends. In a sorted one Find sets index to the place for s even when it
    // returns false.
    int index = Count();
    if (FSorted && Find(s, index)) {
        switch (FDuplicates) {
        case dupIgnore:
            // The entry already there stays and object is not stored, so it remains the caller's.
            return index;
        case dupError:
            throw EStringListError(QStringLiteral("String list does not allow duplicates"));
        case dupAccept:
            break;
        }
    }
    InsertItem(index, s, object);
    return index;
}

void TStringList::Assign(const TStrings* source)
{
    const auto* list = dynamic_cast<const TStringList*>(source);
    // Other kinds of list have no sorting rules to copy, and for the list itself the base returns
    // at once.
    if (!list || list == this) {
        TStrings::Assign(source);
        return;
    }
    // A copy of another string list takes its order rules too, so it holds exactly the same.
    TUpdateBracket bracket(*this);
    Clear();
    SetNameValueSeparator(list->NameValueSeparator());
    SetDelimiter(list->Delimiter());
    SetQuoteChar(list->QuoteChar());
    SetStrictDelimiter(list->StrictDelimiter());
    SetLineBreak(list->LineBreak());
    // Set directly, not through SetSorted: the items copied below are already in the order these
    // three settings stand for. FOwnsObjects is left as it is.
    FSorted = list->FSorted;
    FDuplicates = list->FDuplicates;
    FCaseSensitive = list->FCaseSensitive;
    FItems = list->FItems;
}

void TStringList::Clear()
{
    if (FItems.empty())
        return;
    Changing();
    std::vector<TItem> old;
    old.swap(FItems);
    FreeObjects(old);
    Changed();
}

void TStringList::Delete(int index)
{
    CheckIndex(index);
    Changing();
    TObject* object = FItems[static_cast<std::size_t>(index)].FObject;
    FItems.erase(FItems.begin() + index);
    if (FOwnsObjects)
        delete object;
    Changed();
}

void TStringList::Insert(int index, const String& s)
{
    InsertObject(index, s, nullptr);
}

void TStringList::InsertObject(int index, const String& s, TObject* object)
{
    CheckNotSorted();
    if (index < 0 || index > Count())
        RaiseIndexError<EStringListError>(index);
    InsertItem(index, s, object);
}

void TStringList::InsertItem(int index, const String& s, TObject* object)
{
    // Checks nothing: AddObject and InsertObject have settled the index, and the sorted order,
    // before.
    Changing();
    FItems.insert(FItems.begin() + index, TItem{s, object});
    Changed();
}

void TStringList::Exchange(int index1, int index2)
{
    CheckIndex(index1);
    CheckIndex(index2);
    Changing();
    std::swap(FItems[static_cast<std::size_t>(index1)], FItems[static_cast<std::size_t>(index2)]);
    Changed();
}

void TStringList::Move(int curIndex, int newIndex)
{
    if (curIndex == newIndex)
        return;
    // Checked before anything changes; the item and its object stay alive while moving.
    CheckIndex(curIndex);
    CheckIndex(newIndex);
    CheckNotSorted();
    Changing();
    MoveElement(FItems, curIndex, newIndex);
    Changed();
}

int TStringList::IndexOf(const String& s) const
{
    if (!FSorted)
        return TStrings::IndexOf(s);
    int index;
    return Find(s, index) ? index : -1;
}

bool TStringList::Find(const String& s, int& index) const
{
    return FindBy(s, index,
                  [this](const String& s1, const String& s2) { return CompareStrings(s1, s2); });
}

bool TStringList::FindBy(const String& s, int& index,
                         const std::function<int(const String&, const String&)>& compare) const
{
    // The list must be ordered by compare. The search goes on after a match, so index ends at the
    // first equal entry, or at the place to insert: in a b b d, b gives 1 and c gives 3.
    bool found = false;
    int lo = 0;
    int hi = Count() - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const int c = compare(FItems[static_cast<std::size_t>(mid)].FString, s);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0)
                found = true;
        }
    }
    index = lo;
    return found;
}

void TStringList::Sort()
{
    CustomSort([](TStringList* list, int index1, int index2) {
        return list->CompareStrings(list->FItems[static_cast<std::size_t>(index1)].FString,
                                    list->FItems[static_cast<std::size_t>(index2)].FString);
    });
}

void TStringList::CustomSort(TStringListSortCompare compare)
{
    // Another order would break the binary search of a sorted list, so the call does nothing
    // there.
    if (FSorted || Count() < 2)
        return;
    Changing();
    const auto order = StableSortOrder(
        Count(), [&](int index1, int index2) { return compare(this, index1, index2); });
    ApplySortOrder(FItems, order);
    Changed();
}

void TStringList::SetSorted(bool value)
{
    if (value == FSorted)
        return;
    // Before the flag is set, as CustomSort leaves a sorted list alone. Switching off keeps the
    // present order.
    if (value)
        Sort();
    FSorted = value;
}

void TStringList::SetCaseSensitive(bool value)
{
    if (value == FCaseSensitive)
        return;
    FCaseSensitive = value;
    if (FSorted) {
        // Cleared so that SetSorted does not return early and Sort runs again under the new
        // comparison.
        FSorted = false;
        SetSorted(true);
    }
}

void TStringList::SetCapacity(int value)
{
    SetVectorCapacity<EStringListError>(FItems, value);
}

int TStringList::CompareStrings(const String& s1, const String& s2) const
{
    return FCaseSensitive ? AnsiCompareStr(s1, s2) : AnsiCompareText(s1, s2);
}

String TStringList::Get(int index) const
{
    CheckIndex(index);
    return FItems[static_cast<std::size_t>(index)].FString;
}

TObject* TStringList::GetObject(int index) const
{
    CheckIndex(index);
    return FItems[static_cast<std::size_t>(index)].FObject;
}

void TStringList::Put(int index, const String& s)
{
    CheckNotSorted();
    CheckIndex(index);
    Changing();
    FItems[static_cast<std::size_t>(index)].FString = s;
    Changed();
}

void TStringList::PutObject(int index, TObject* object)
{
    // Allowed in a sorted list too, as the order depends on the text alone.
    CheckIndex(index);
    Changing();
    FItems[static_cast<std::size_t>(index)].FObject = object;
    Changed();
}

void TStringList::PutValueLine(int index, const String& line)
{
    // Put refuses a sorted list, so there the changed line moves to its new place instead.
    if (!FSorted) {
        Put(index, line);
        return;
    }
    CheckIndex(index);
    Changing();
    TItem item = std::move(FItems[static_cast<std::size_t>(index)]);
    FItems.erase(FItems.begin() + index);
    item.FString = line;
    int place;
    // Searched with the entry taken out, since its moved-from text would mislead the binary
    // search. The object travels along in item.
    Find(line, place);
    FItems.insert(FItems.begin() + place, std::move(item));
    Changed();
}

void TStringList::SetUpdateState(bool updating)
{
    // BeginUpdate and EndUpdate call this with the count at 0, so one pair of events covers the
    // whole bracket.
    if (updating)
        Changing();
    else
        Changed();
}

void TStringList::Changed()
{
    if (UpdateCount() == 0)
        FOnChange(this);
}

void TStringList::Changing()
{
    if (UpdateCount() == 0)
        FOnChanging(this);
}

#pragma once

// The object, list and string-list types the model was designed on.

#include "platform/rtl/TextEncoding.h"
#include "platform/rtl/Types.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <type_traits>
#include <typeinfo>
#include <vector>

class TStream;

// Root of the model's class trees. Objects are released through the virtual destructor.
class TObject {
public:
    TObject() = default;
    virtual ~TObject() = default;

    // The name of the object's own class as written in the code ("TStatusPoint"); empty when
    // the run-time type cannot be named.
    String ClassName() const;
};

[[noreturn]] void RaiseInvalidCast();
// Raises EAbstractError "Abstract error: <class of AObject>.<AOperation>": an operation the
// object's class leaves to descendants, or does not offer.
[[noreturn]] void RaiseAbstractError(const TObject& AObject, const char* AOperation);

// dynamic_cast<T*> with the answer remembered: it belongs to the object's class and to the part
// of it the pointer names, so the last ones met are kept per target class. List and draw loops
// cast every entry, and a full dynamic_cast walks the class tree each time. Nil when the object
// is no T (or nil).
template <class T, class TFrom> T* CachedCast(TFrom* object)
{
    if (!object)
        return nullptr;
    constexpr std::ptrdiff_t NoCast = PTRDIFF_MIN;
    struct TEntry {
        const std::type_info* Type = nullptr;
        std::ptrdiff_t Top = 0;
        std::ptrdiff_t Shift = NoCast;
    };
    thread_local TEntry Recent[8];
    const std::type_info* Type = &typeid(*object);
    const char* At = reinterpret_cast<const char*>(object);
    const std::ptrdiff_t Top = At - static_cast<const char*>(dynamic_cast<const void*>(object));
    TEntry& E = Recent[(reinterpret_cast<std::uintptr_t>(Type) >> 4) % std::size(Recent)];
    if (E.Type != Type || E.Top != Top) {
        T* Result = dynamic_cast<T*>(object);
        E = {Type, Top, Result ? reinterpret_cast<const char*>(Result) - At : NoCast};
    }
    if (E.Shift == NoCast)
        return nullptr;
    return reinterpret_cast<T*>(const_cast<char*>(At + E.Shift));
}

// The checked downcast of the model ("as"): nullptr stays nullptr, an object of another class
// raises EInvalidCast "Invalid class typecast".
template <class T, class TFrom> T* As(TFrom* object)
{
    if (!object)
        return nullptr;
    if (T* Result = CachedCast<T>(object))
        return Result;
    RaiseInvalidCast();
}

// A "procedure(...) of object" handler: an object and one of its member functions (or a plain
// function with a data pointer). Two handlers compare equal when both the object and the code are
// the same, which is what multicast event lists need to remove a handler again. Calling an empty
// handler does nothing.
template <typename... TArgs> class TMethodPointer {
public:
    TMethodPointer() = default;
    TMethodPointer(std::nullptr_t) {}

    template <class TObj, class TClass>
    TMethodPointer(TObj* object, void (TClass::*method)(TArgs...))
    {
        static_assert(std::is_base_of_v<TClass, TObj>, "the method must belong to the object");
        static_assert(sizeof(method) <= sizeof(FCode), "member function pointer too large");
        if (!object || !method)
            return;
        FData = static_cast<TClass*>(object);
        std::memcpy(FCode, &method, sizeof(method));
        FInvoke = &InvokeMember<TClass>;
    }

    using TPlainHandler = void (*)(void* data, TArgs...);
    TMethodPointer(void* data, TPlainHandler handler)
    {
        if (!handler)
            return;
        FData = data;
        std::memcpy(FCode, &handler, sizeof(handler));
        FInvoke = &InvokePlain;
    }

    explicit operator bool() const { return FInvoke != nullptr; }
    // The object the handler is called on (the "Data" half of a method record).
    void* Data() const { return FData; }

    void operator()(TArgs... args) const
    {
        if (FInvoke)
            FInvoke(*this, args...);
    }

    friend bool operator==(const TMethodPointer& a, const TMethodPointer& b)
    {
        return a.FData == b.FData && a.FInvoke == b.FInvoke &&
               std::memcmp(a.FCode, b.FCode, sizeof(a.FCode)) == 0;
    }

private:
    using TInvoke = void (*)(const TMethodPointer&, TArgs...);

    template <class TClass> static void InvokeMember(const TMethodPointer& self, TArgs... args)
    {
        void (TClass::*method)(TArgs...);
        std::memcpy(&method, self.FCode, sizeof(method));
        (static_cast<TClass*>(self.FData)->*method)(args...);
    }
    static void InvokePlain(const TMethodPointer& self, TArgs... args)
    {
        TPlainHandler handler;
        std::memcpy(&handler, self.FCode, sizeof(handler));
        handler(self.FData, args...);
    }

    void* FData = nullptr;
    alignas(void*) unsigned char FCode[2 * sizeof(void*)] = {};
    TInvoke FInvoke = nullptr;
};

using TNotifyEvent = TMethodPointer<TObject*>;

// ---------------------------------------------------------------------------------------------
// TList: a list of untyped pointers. rtl::TObjectList frees the objects it owns.

enum TListNotification {
    lnAdded,
    lnExtracted,
    lnDeleted
};

// Compare function of TList::Sort: negative, zero or positive.
using TListSortCompare = int (*)(void* item1, void* item2);

class TList : public TObject {
public:
    TList() = default;
    ~TList() override;
    TList(const TList&) = delete;
    TList& operator=(const TList&) = delete;

    int Add(void* item);
    void Insert(int index, void* item);
    void Delete(int index);
    // Removes the first occurrence; the index it had, or -1.
    int Remove(void* item);
    // Removes the first occurrence without freeing it; the item, or nullptr when absent.
    void* Extract(void* item);
    int IndexOf(void* item) const;
    void Exchange(int index1, int index2);
    void Move(int curIndex, int newIndex);
    void Sort(TListSortCompare compare);
    // Removes the nullptr entries.
    void Pack();
    void Clear();

    int Count() const { return FCount; }
    // Growing adds nullptr entries; shrinking deletes from the end.
    void SetCount(int count);
    // Grows as a std::vector does (to the count needed, at least doubling) and shrinks only by
    // SetCapacity and Clear, to the count.
    int Capacity() const { return FCapacity; }
    void SetCapacity(int capacity);
    // Inline: draw and search loops read every entry, the check is one comparison.
    void* Items(int index) const
    {
        if (static_cast<unsigned>(index) >= static_cast<unsigned>(FCount))
            CheckIndex(index);
        return FItems[index];
    }
    void SetItems(int index, void* item);
    void* operator[](int index) const { return Items(index); }
    void* First() const { return Items(0); }
    void* Last() const { return Items(Count() - 1); }
    // The entries themselves, for sorting and scanning in place; changing them notifies nobody.
    void** List() { return FItems; }
    void* const* List() const { return FItems; }

protected:
    // Called after an item entered or left the list.
    virtual void Notify(void* item, TListNotification action) {}
    void CheckIndex(int index) const;
    // For a list that is nearly always small and made by the hundred thousand (a line's points,
    // a pin's text slots): while its capacity fits the slots, the entries live in them, a
    // member of the derived class, instead of an allocation of their own. Called from the
    // derived constructor before anything is stored; a derived destructor that gives slots
    // releases the entries itself, as the base destructors run after its members are gone.
    template <std::size_t N> void UseInlineSlots(void* (&entries)[N])
    {
        static_assert(N <= 255);
        UseInlineSlots(entries, static_cast<int>(N));
    }

private:
    void UseInlineSlots(void** entries, int count);
    void** InlineSlots() const;
    // Room for capacity entries: the slots while they suffice, else a new allocation.
    void** Room(int capacity);
    // Takes room as the list's storage, of that capacity (the entries are already in it).
    void Adopt(void** room, int capacity);
    void Reallocate(int capacity);
    // Room for count + extra entries, grown as a std::vector grows.
    void Grow(int extra);

    void** FItems = nullptr;
    int FCount = 0;
    int FCapacity = 0;
    // The slots as an offset from the list, so that no list grows by a pointer.
    std::int32_t FInlineOffset = 0;
    std::uint8_t FInlineCount = 0;
    bool FAllocated = false;
};

// The platform's owning object list. It lives in namespace rtl because the drawing model has
// its own TObjectList (main/model/ObjectLists.h), which is the one the model code means.
namespace rtl {

class TObjectList : public TList {
public:
    explicit TObjectList(bool ownsObjects = true) : FOwnsObjects(ownsObjects) {}
    ~TObjectList() override;

    bool OwnsObjects() const { return FOwnsObjects; }
    void SetOwnsObjects(bool value) { FOwnsObjects = value; }

    int Add(TObject* item) { return TList::Add(item); }
    void Insert(int index, TObject* item) { TList::Insert(index, item); }
    int Remove(TObject* item) { return TList::Remove(item); }
    TObject* Extract(TObject* item) { return static_cast<TObject*>(TList::Extract(item)); }
    int IndexOf(TObject* item) const { return TList::IndexOf(item); }
    TObject* Items(int index) const { return static_cast<TObject*>(TList::Items(index)); }
    void SetItems(int index, TObject* item) { TList::SetItems(index, item); }
    TObject* operator[](int index) const { return Items(index); }
    TObject* First() const { return Items(0); }
    TObject* Last() const { return Items(Count() - 1); }

protected:
    void Notify(void* item, TListNotification action) override;

private:
    bool FOwnsObjects;
};

// A TObjectList whose items are known to be T (which derives from TObject).
template <class T> class TObjectListOf : public TObjectList {
    static_assert(std::is_base_of_v<TObject, T>);

public:
    using TObjectList::TObjectList;

    int Add(T* item) { return TObjectList::Add(item); }
    void Insert(int index, T* item) { TObjectList::Insert(index, item); }
    int Remove(T* item) { return TObjectList::Remove(item); }
    T* Extract(T* item) { return static_cast<T*>(TObjectList::Extract(item)); }
    int IndexOf(T* item) const { return TObjectList::IndexOf(item); }
    T* Items(int index) const { return static_cast<T*>(TObjectList::Items(index)); }
    void SetItems(int index, T* item) { TObjectList::SetItems(index, item); }
    T* operator[](int index) const { return Items(index); }
    T* First() const { return Items(0); }
    T* Last() const { return Items(Count() - 1); }
};

} // namespace rtl

// ---------------------------------------------------------------------------------------------
// TStrings / TStringList

enum TDuplicates {
    dupIgnore,
    dupAccept,
    dupError
};

// The abstract string list: every list of texts (string lists, list-box items, ...) offers this.
class TStrings : public TObject {
public:
    TStrings() = default;
    ~TStrings() override = default;
    TStrings(const TStrings&) = delete;
    TStrings& operator=(const TStrings&) = delete;

    virtual int Add(const String& s);
    virtual int AddObject(const String& s, TObject* object);
    int AddPair(const String& name, const String& value);
    void Append(const String& s) { Add(s); }
    virtual void AddStrings(const TStrings* strings);
    // Replaces the texts and objects by those of source, with its separators and quote character.
    virtual void Assign(const TStrings* source);
    virtual void Clear() = 0;
    virtual void Delete(int index) = 0;
    virtual void Insert(int index, const String& s) = 0;
    virtual void InsertObject(int index, const String& s, TObject* object);
    virtual void Exchange(int index1, int index2);
    virtual void Move(int curIndex, int newIndex);
    // Same count and the same texts, in the same order, compared exactly.
    bool Equals(const TStrings* strings) const;

    virtual int IndexOf(const String& s) const;
    int IndexOfName(const String& name) const;
    int IndexOfObject(const TObject* object) const;

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    int Count() const { return GetCount(); }
    String Strings(int index) const { return Get(index); }
    void SetStrings(int index, const String& s) { Put(index, s); }
    String operator[](int index) const { return Get(index); }
    TObject* Objects(int index) const { return GetObject(index); }
    void SetObjects(int index, TObject* object) { PutObject(index, object); }

    // "name=value" lines. A line without separator has no name.
    String Names(int index) const;
    String ValueFromIndex(int index) const;
    void SetValueFromIndex(int index, const String& value);
    String Values(const String& name) const;
    // Setting "" deletes the line; a new name is added at the end.
    void SetValues(const String& name, const String& value);

    QChar NameValueSeparator() const { return FNameValueSeparator; }
    void SetNameValueSeparator(QChar value) { FNameValueSeparator = value; }
    QChar Delimiter() const { return FDelimiter; }
    void SetDelimiter(QChar value) { FDelimiter = value; }
    QChar QuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(QChar value) { FQuoteChar = value; }
    // Without it, blanks and control characters separate items too.
    bool StrictDelimiter() const { return FStrictDelimiter; }
    void SetStrictDelimiter(bool value) { FStrictDelimiter = value; }
    const String& LineBreak() const { return FLineBreak; }
    void SetLineBreak(const String& value) { FLineBreak = value; }

    String DelimitedText() const;
    void SetDelimitedText(const String& value);
    // DelimitedText with "," and '"'.
    String CommaText() const;
    void SetCommaText(const String& value);
    // Every line followed by LineBreak.
    String Text() const;
    // Splits at CR LF, LF or CR; a final line break adds no empty line.
    void SetText(const String& value);

    // Encoding of the last file or stream read (UTF-8 for a new list); written back by default.
    TTextEncoding Encoding() const { return FEncoding; }
    void LoadFromFile(const String& fileName);
    // From the stream's position to its end.
    void LoadFromStream(TStream* stream);
    // Written beside and renamed over the old file, so a failure leaves the old file whole.
    void SaveToFile(const String& fileName) const { SaveToFile(fileName, FEncoding); }
    void SaveToFile(const String& fileName, TTextEncoding encoding) const;
    void SaveToStream(TStream* stream) const { SaveToStream(stream, FEncoding); }
    void SaveToStream(TStream* stream, TTextEncoding encoding) const;

protected:
    virtual String Get(int index) const = 0;
    virtual int GetCount() const = 0;
    virtual TObject* GetObject(int index) const { return nullptr; }
    virtual void Put(int index, const String& s);
    virtual void PutObject(int index, TObject* object) {}
    // Called when the first BeginUpdate opens (true) and the last EndUpdate closes (false).
    virtual void SetUpdateState(bool updating) {}
    // How IndexOf, IndexOfName and Values compare: case-insensitive here.
    virtual int CompareStrings(const String& s1, const String& s2) const;
    // Replaces the line at index for SetValues; a sorted list moves it to its sorted place.
    virtual void PutValueLine(int index, const String& line) { Put(index, line); }

private:
    int FUpdateCount = 0;
    QChar FNameValueSeparator = u'=';
    QChar FDelimiter = u',';
    QChar FQuoteChar = u'"';
    bool FStrictDelimiter = false;
    String FLineBreak = QStringLiteral("\r\n");
    TTextEncoding FEncoding = TTextEncoding::Utf8;
};

class TStringList;
// Compare function of TStringList::CustomSort: negative, zero or positive.
using TStringListSortCompare = int (*)(TStringList* list, int index1, int index2);

class TStringList : public TStrings {
public:
    explicit TStringList(bool ownsObjects = false) : FOwnsObjects(ownsObjects) {}
    ~TStringList() override;

    // On a sorted list the place of s; a duplicate follows Duplicates: dupIgnore returns the index
    // of the line already there and stores nothing (an owned object stays the caller's).
    int Add(const String& s) override;
    int AddObject(const String& s, TObject* object) override;
    void Assign(const TStrings* source) override;
    void Clear() override;
    void Delete(int index) override;
    void Insert(int index, const String& s) override;
    void InsertObject(int index, const String& s, TObject* object) override;
    void Exchange(int index1, int index2) override;
    void Move(int curIndex, int newIndex) override;
    int IndexOf(const String& s) const override;

    // Binary search of a sorted list: true when found; index is the first match or the place
    // where s belongs.
    virtual bool Find(const String& s, int& index) const;
    // The same search in another order (compare: negative, zero or positive).
    bool FindBy(const String& s, int& index,
                const std::function<int(const String&, const String&)>& compare) const;
    virtual void Sort();
    void CustomSort(TStringListSortCompare compare);

    bool Sorted() const { return FSorted; }
    void SetSorted(bool value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates value) { FDuplicates = value; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool value);
    // Owned objects are freed by Delete, Clear and the destructor (not when replaced).
    bool OwnsObjects() const { return FOwnsObjects; }
    void SetOwnsObjects(bool value) { FOwnsObjects = value; }
    int Capacity() const { return static_cast<int>(FItems.capacity()); }
    void SetCapacity(int value);

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(const TNotifyEvent& value) { FOnChange = value; }
    const TNotifyEvent& OnChanging() const { return FOnChanging; }
    void SetOnChanging(const TNotifyEvent& value) { FOnChanging = value; }

    int CompareStrings(const String& s1, const String& s2) const override;

protected:
    String Get(int index) const override;
    int GetCount() const override { return static_cast<int>(FItems.size()); }
    TObject* GetObject(int index) const override;
    void Put(int index, const String& s) override;
    void PutObject(int index, TObject* object) override;
    void PutValueLine(int index, const String& line) override;
    void SetUpdateState(bool updating) override;
    virtual void Changed();
    virtual void Changing();

private:
    struct TItem {
        String FString;
        TObject* FObject = nullptr;
    };
    void CheckIndex(int index) const;
    void InsertItem(int index, const String& s, TObject* object);
    void CheckNotSorted() const;
    void FreeObjects(std::vector<TItem>& items);

    std::vector<TItem> FItems;
    bool FSorted = false;
    TDuplicates FDuplicates = dupIgnore;
    bool FCaseSensitive = false;
    bool FOwnsObjects;
    TNotifyEvent FOnChange;
    TNotifyEvent FOnChanging;
};

#pragma once

// What limits the symbols the object lister lists: the static filter (one symbol, or the symbols
// of given full names, fixed when the window picks its view) and the lock to reference
// designations, switched in the window. Rows of texts, lines, frames and pages are never filtered.

#include "platform/rtl/Classes.h"

#include <QStringList>

class TDrawing;
class TGdrSymbol;
class TObjectRefID;
class TReferenceID;
class TReferenceIDList;

class TStaticFilter : public TObject {
public:
    explicit TStaticFilter(TGdrSymbol* ALockToSymbol = nullptr,
                           const QStringList* ANames = nullptr);

    TGdrSymbol* LockToSymbol() const { return FLockToSymbol; }
    void SetLockToSymbol(TGdrSymbol* Value) { FLockToSymbol = Value; }
    const QStringList& LockToStringFullNames() const { return FNames; }
    void SetLockToStringFullNames(const QStringList& Value) { FNames = Value; }

    // Nil clears the filter.
    void Assign(const TStaticFilter* AObj);
    // Nil equals an empty filter; names compare exactly and in order.
    bool Equals(const TStaticFilter* AObj) const;
    // The locked symbol only; else every symbol without names; else a symbol whose full name is
    // among the names, letter case ignored.
    bool AcceptSymbol(const TGdrSymbol* ASymbol) const;

private:
    TGdrSymbol* FLockToSymbol;
    QStringList FNames;
};

class TLockToRefID : public TObject {
public:
    TLockToRefID();
    ~TLockToRefID() override;
    TLockToRefID(const TLockToRefID&) = delete;
    TLockToRefID& operator=(const TLockToRefID&) = delete;

    bool Active = false;
    TObjectRefID* RefID() const { return FRefID; }
    // The lock uses ARefID without owning it; nil goes back to the lock's own empty one.
    void SetRefID(TObjectRefID* ARefID);

    // The symbol's designations lie at or below the locked one of every aspect the lock names.
    bool BelongsToRefID(const TGdrSymbol* S, const TDrawing* ADrawing) const;

private:
    TObjectRefID* FRefID;
    TObjectRefID* FOwnRefID;
};

// A at L, or A among the designations the project's list holds below L. Nil only matches nil.
bool ReferenceIDMatches(const TReferenceID* A, const TReferenceID* L,
                        const TReferenceIDList* AList);

class TFilter : public TObject {
public:
    TLockToRefID& LockToRefID() { return FLockToRefID; }
    const TLockToRefID& LockToRefID() const { return FLockToRefID; }

private:
    TLockToRefID FLockToRefID;
};

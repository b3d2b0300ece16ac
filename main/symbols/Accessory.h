#pragma once

// The accessories of an electrical component: further articles ordered with it, each with a
// quantity. They are copied and merged when symbols are copied, replaced or joined into one
// component.

#include "platform/rtl/Classes.h"

// Which side takes the other's data when two components meet.
enum TMergeDirection {
    mdAdoptMine,
    mdAdoptTheir,
    mdBothWays
};

class TAccessoryQuantity : public TObject {
public:
    TAccessoryQuantity(double AQuantity, const String& AArticle, const String& AFuncText,
                       const String& ATypeText);

    virtual void Clear();
    TAccessoryQuantity* Copy() const;
    // Same article, type and function texts (case-sensitive) and quantity; EInvalidCast when A
    // is no accessory entry.
    bool Equals(const TObject* A) const;

    const String& Article() const { return FArticle; }
    void SetArticle(const String& Value) { FArticle = Value; }
    double Quantity() const { return FQuantity; }
    void SetQuantity(double Value) { FQuantity = Value; }
    const String& TypeText() const { return FTypeText; }
    void SetTypeText(const String& Value) { FTypeText = Value; }
    const String& FunctionText() const { return FFunctionText; }
    void SetFunctionText(const String& Value) { FFunctionText = Value; }

private:
    String FArticle;
    double FQuantity;
    String FTypeText;
    String FFunctionText;
};

// An owning list of accessory entries.
class TAccessoryList : public rtl::TObjectListOf<TAccessoryQuantity> {
public:
    TAccessoryList() : rtl::TObjectListOf<TAccessoryQuantity>(true) {}

    TAccessoryQuantity* AddAccessory(double AQuantity, const String& AArticle,
                                     const String& AFuncText, const String& ATypeText);
    // Copies of the first ACount entries of AList (-1: all), in order.
    virtual void AddItems(const TAccessoryList* AList, int ACount);
    // Copies of AccessoryList's entries in place of the own (nil empties the list).
    virtual void Assign(const TAccessoryList* AccessoryList);
    TAccessoryList* Copy() const;
    // Same number of entries, pairwise equal in order; EInvalidCast when L is no accessory list.
    bool Equals(const TObject* L) const;
    // The first entry whose article equals AArticle ignoring the case of ASCII letters; -1.
    int IndexOf(const String& AArticle) const;
    using rtl::TObjectListOf<TAccessoryQuantity>::IndexOf;
    // Appends to each side what ADir gives it; entries are never combined. The counts are taken
    // before appending, so merging a list with itself ends.
    virtual void Merge(TAccessoryList* AList, TMergeDirection ADir);
};

// Clears every entry of AList (nil: nothing), then empties it.
void DoClear(TAccessoryList* AList);

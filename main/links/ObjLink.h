#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/Types.h"

#include <vector>

// The common base of the property links. A link gathers one or many objects of one kind; per
// property it then knows whether they all agree (the property is valid). Writing back touches
// only the valid properties. Bits 0..15 and 17..20 of the status word are valid flags, the
// others the subclass's Boolean values; bit 30 is the last-valid mode, bit 31 the comparing mode.
class TObjLink : public TObject {
public:
    static constexpr int LastValidModeBit = 30;
    static constexpr int CompareDataBit = 31;

    TObjLink() = default;

    // On: setters compare with the stored value; off: they assign. Switching it off is the reset
    // that starts every gathering: all valid flags and the count are cleared, the stored values
    // kept.
    bool CompareData() const { return Bit(CompareDataBit); }
    void SetCompareData(bool Value);
    // Writing X switches comparing to not X and touches nothing else.
    void SetAssignData(bool Value) { SetBit(CompareDataBit, !Value); }
    // On: presentation getters of invalid properties answer the last valid value.
    bool LastValidMode() const { return Bit(LastValidModeBit); }
    void SetLastValidMode(bool Value) { SetBit(LastValidModeBit, Value); }
    Integer Count() const { return FCount; }
    Cardinal Status() const { return FStatus; }

    // Sets or clears every valid flag of the link (the base has none).
    virtual void SetAllValidFlags(bool ASetIt) {}

    // The plain accessors of one status bit: no mode test, no reset.
    bool Bit(int ABit) const { return (FStatus >> ABit) & 1u; }
    void SetBit(int ABit, bool Value)
    {
        if (Value)
            FStatus |= Cardinal(1) << ABit;
        else
            FStatus &= ~(Cardinal(1) << ABit);
    }

protected:
    // The setter pattern: comparing keeps the flag only while the value equals the current one;
    // assigning stores current and last valid value and sets the flag.
    template <class T, class V> void Put(int AValidBit, T& F, T& L, const V& AValue)
    {
        if (CompareData()) {
            if (!(F == AValue))
                SetBit(AValidBit, false);
        } else {
            F = AValue;
            L = AValue;
            SetBit(AValidBit, true);
        }
    }
    // The same for a property without a last valid value.
    template <class T, class V> void Put(int AValidBit, T& F, const V& AValue)
    {
        if (CompareData()) {
            if (!(F == AValue))
                SetBit(AValidBit, false);
        } else {
            F = AValue;
            SetBit(AValidBit, true);
        }
    }
    // A Boolean property kept in a value bit.
    void PutBool(int AValidBit, int AValueBit, bool AValue);
    // The same with its valid flag in a field.
    void PutBool(bool& AValid, bool& AField, bool AValue);
    // What a presentation getter shows: the current value when valid, the last valid one in
    // last-valid mode, else AEmpty.
    template <class T> T Shown(int AValidBit, const T& F, const T& L, const T& AEmpty) const
    {
        if (Bit(AValidBit))
            return F;
        return LastValidMode() ? L : AEmpty;
    }
    // Stores a parsed presentation value, or clears the flag when it did not parse.
    template <class T> void Parsed(int AValidBit, T& F, T& L, bool AOk, const T& AValue)
    {
        SetBit(AValidBit, AOk);
        if (AOk) {
            F = AValue;
            L = AValue;
        }
    }
    // The presentation of length, angle and pen-index properties (conversions in LinkSettings.h):
    // "" or -1 when undetermined; a text that does not parse clears the flag and keeps the values.
    String ShownLength(int AValidBit, Integer F, Integer L) const;
    void ParseLengthInto(int AValidBit, Integer& F, Integer& L, const String& AText);
    String ShownAngle(int AValidBit, Integer F, Integer L) const;
    void ParseAngleInto(int AValidBit, Integer& F, Integer& L, const String& AText);
    Integer ShownPen(int AValidBit, Integer F, Integer L) const;
    // A negative position clears the flag.
    void SetPenPosition(int AValidBit, Integer& F, Integer& L, Integer APosition);
    // The end of gathering one object: counted, comparing on.
    void Gathered();
    // Sets or clears the valid bits AFirst..ALast.
    void SetBits(int AFirst, int ALast, bool Value);

    Cardinal FStatus = 0;
    Integer FCount = 0;
};

// An element of a list handed to a link that is not of the link's kind: EInvalidCast naming the
// index and the element's class.
[[noreturn]] void RaiseWrongLinkElement(int AIndex, const TObject* AElement, const char* AKind);

// The elements of AList as T, every one checked before any is used, so a wrong element raises
// before anything changes.
template <class T, class TList>
std::vector<T*> CheckedElements(const TList& AList, const char* AKind)
{
    std::vector<T*> Result;
    Result.reserve(std::size_t(AList.Count()));
    for (int I = 0; I < AList.Count(); ++I) {
        TObject* O = AList.Items(I);
        T* E = dynamic_cast<T*>(O);
        if (!E)
            RaiseWrongLinkElement(I, O, AKind);
        Result.push_back(E);
    }
    return Result;
}

// Declares the plain accessor pair of one status bit under a property name.
#define MRL_LINK_FLAG(Name, BitNo)                                                                 \
    bool Name() const                                                                              \
    {                                                                                              \
        return Bit(BitNo);                                                                         \
    }                                                                                              \
    void Set##Name(bool Value)                                                                     \
    {                                                                                              \
        SetBit(BitNo, Value);                                                                      \
    }

// Declares a Boolean property kept in value bit ValueNo with its valid flag ValidNo.
#define MRL_LINK_BOOL(Name, ValidNo, ValueNo)                                                      \
    bool Name() const                                                                              \
    {                                                                                              \
        return Bit(ValueNo);                                                                       \
    }                                                                                              \
    void Set##Name(bool Value)                                                                     \
    {                                                                                              \
        PutBool(ValidNo, ValueNo, Value);                                                          \
    }

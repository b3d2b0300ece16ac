/*
 * Implements the two modes shared by the property links: assigning stores a value and marks it
 * valid, comparing can only clear the mark. A gathering starts with SetCompareData(false), takes
 * the first object by assigning, and Gathered then switches to comparing for the rest. The
 * presentation functions turn stored integers into text or pen positions and back.
 */
#include "links/ObjLink.h"

#include "foundation/TextUtils.h"
#include "links/LinkSettings.h"
#include "model/PenIndex.h"
#include "platform/rtl/Exceptions.h"

void TObjLink::SetCompareData(bool Value)
{
    SetBit(CompareDataBit, Value);
    if (!Value) {
        SetAllValidFlags(false);
        FCount = 0;
    }
}

void TObjLink::PutBool(int AValidBit, int AValueBit, bool AValue)
{
    if (CompareData()) {
        // A differing value only clears the flag. The stored value stays that of the first object,
        // and a later match cannot make the property valid again.
        if (Bit(AValueBit) != AValue)
            SetBit(AValidBit, false);
    } else {
        SetBit(AValueBit, AValue);
        SetBit(AValidBit, true);
    }
}

void TObjLink::PutBool(bool& AValid, bool& AField, bool AValue)
{
    if (CompareData()) {
        if (AField != AValue)
            AValid = false;
    } else {
        AField = AValue;
        AValid = true;
    }
}

void TObjLink::Gathered()
{
    // The count rises only here, after all properties of an object are in, so a count of 0 marks
    // the first object during gathering.
    ++FCount;
    SetCompareData(true);
}

void TObjLink::SetBits(int AFirst, int ALast, bool Value)
{
    for (int I = AFirst; I <= ALast; ++I)
        SetBit(I, Value);
}

String TObjLink::ShownLength(int AValidBit, Integer F, Integer L) const
{
    if (!Bit(AValidBit) && !LastValidMode())
        return {};
    return links::LengthText(Bit(AValidBit) ? F : L);
}

void TObjLink::ParseLengthInto(int AValidBit, Integer& F, Integer& L, const String& AText)
{
    Integer V = 0;
    const bool Ok = links::ParseLength(AText, V);
    Parsed(AValidBit, F, L, Ok, V);
}

String TObjLink::ShownAngle(int AValidBit, Integer F, Integer L) const
{
    if (!Bit(AValidBit) && !LastValidMode())
        return {};
    return links::AngleText(Bit(AValidBit) ? F : L);
}

void TObjLink::ParseAngleInto(int AValidBit, Integer& F, Integer& L, const String& AText)
{
    Integer V = 0;
    const bool Ok = !IsBlank(AText) && links::ParseAngle(AText, V);
    Parsed(AValidBit, F, L, Ok, V);
}

Integer TObjLink::ShownPen(int AValidBit, Integer F, Integer L) const
{
    if (!Bit(AValidBit) && !LastValidMode())
        return -1;
    return PenIndexToColorValue(Bit(AValidBit) ? F : L);
}

void TObjLink::SetPenPosition(int AValidBit, Integer& F, Integer& L, Integer APosition)
{
    // The conversion also runs for a negative position, but Parsed then drops its result and keeps
    // F and L.
    Parsed(AValidBit, F, L, APosition >= 0, ColorValueToPenIndex(APosition));
}

void RaiseWrongLinkElement(int AIndex, const TObject* AElement, const char* AKind)
{
    // A null element also fails the cast, so it is reported as nil instead of being asked for its
    // class.
    const String Class = AElement ? AElement->ClassName() : QStringLiteral("nil");
    throw EInvalidCast(QStringLiteral("List element %1 is a %2, not a %3")
                           .arg(AIndex)
                           .arg(Class, QString::fromLatin1(AKind)));
}

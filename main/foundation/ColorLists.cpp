/*
 * Searches the pen colour table and the settings' colour lists, and converts colours to and from
 * the hexadecimal text of the custom slots. The versions without list arguments fetch the lists
 * from the settings object and pass them on to the versions that do the work.
 */
#include "foundation/ColorLists.h"

#include "foundation/GlobalSettings.h"
#include "foundation/PenColors.h"

#include <algorithm>

namespace {

// At most this many other colours are kept.
constexpr size_t OtherColorsKept = 15;

bool IsInList(const TColorList* AList, TColor AColor)
{
    return AList && std::find(AList->begin(), AList->end(), AColor) != AList->end();
}

} // namespace

Integer StandardColorIndex(TColor AColor, Integer ADefault)
{
    const TPenColors Table = PenColors();
    // When two slots hold the same colour, the lower index is returned.
    for (int i = 0; i < PenColorCount; ++i)
        if (Table[size_t(i)] == AColor)
            return i;
    return ADefault;
}

String StandardColorIndexText(TColor AColor, Integer ADefault)
{
    return String::number(StandardColorIndex(AColor, ADefault));
}

bool IsStandardOrCustomColor(TColor AColor, const TColorList* ACustom)
{
    const TPenColors Table = PenColors();
    for (int i = Co_Black; i <= Co_Gray; ++i)
        if (i != Co_NoPrint && Table[size_t(i)] == AColor)
            return true;
    return IsInList(ACustom, AColor);
}

bool IsStandardOrCustomColor(TColor AColor)
{
    TDefsObject* D = Defs();
    return IsStandardOrCustomColor(AColor, D ? &D->CustomColors() : nullptr);
}

void RememberOtherColor(TColor AColor, TColorList& AOther, const TColorList* ACustom)
{
    // A colour already listed keeps its place; it is not moved to the front.
    if (IsStandardOrCustomColor(AColor, ACustom) || IsInList(&AOther, AColor))
        return;
    AOther.insert(AOther.begin(), AColor);
    // The new colour is in front, so the cut drops the oldest one.
    if (AOther.size() > OtherColorsKept)
        AOther.resize(OtherColorsKept);
}

void RememberOtherColor(TColor AColor)
{
    if (TDefsObject* D = Defs())
        RememberOtherColor(AColor, D->OtherColors(), &D->CustomColors());
}

String ColorSlotText(TColor AColor)
{
    return String::number(AColor, 16).toUpper().rightJustified(6, u'0');
}

TColor ColorFromSlotText(const String& AText)
{
    const String T = AText.trimmed();
    // Must precede the number conversion, which would read the same text as the plain value
    // 0xFFFFFFFF.
    if (T.compare(QStringLiteral("FFFFFFFF"), Qt::CaseInsensitive) == 0)
        return NoColorSlot;
    bool Ok = false;
    const uint V = T.toUInt(&Ok, 16);
    return Ok ? TColor(V) : 0;
}

void UpdateCustomColorList(const QStringList& AOld, QStringList& ANew)
{
    // Slots are compared as text, so both lists need the form ColorSlotText writes: upper case,
    // padded to six digits.
    const String NoPrint = ColorSlotText(PenColor(Co_NoPrint));
    for (qsizetype i = 0; i < ANew.size(); ++i) {
        if (ANew.at(i) != NoPrint)
            continue;
        // A slot missing from the old list counts as no-print and so ends as "0".
        const String Old = i < AOld.size() ? AOld.at(i) : NoPrint;
        if (Old == NoPrint)
            ANew[i] = QStringLiteral("0");
        else
            ANew[i] = Old.isEmpty() ? QStringLiteral("FFFFFFFF") : Old;
    }
}

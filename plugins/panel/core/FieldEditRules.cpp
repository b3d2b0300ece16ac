/*
 * Checks edit input at two moments: FilterFieldKey judges a single key while typing, ValueAccepted
 * the finished text. The key filter knows little about a number's form, so the whole text still
 * needs the second check. AcceptValueForDescription picks the kind for that check, and nothing is
 * kept between calls.
 */
#include "FieldEditRules.h"

#include "PanelText.h"

namespace panel {

bool ValueAccepted(TAcceptValue kind, const String& text)
{
    switch (kind) {
    case TAcceptValue::av_String:
    case TAcceptValue::av_FloatOrEmpty:
        return true;
    case TAcceptValue::av_Integer:
        return IsIntegerText(text, false);
    case TAcceptValue::av_IntegerNotNeg:
        return IsIntegerText(text, true);
    case TAcceptValue::av_Float:
        return IsDecimalText(text, false);
    case TAcceptValue::av_FloatNotNeg:
        return IsDecimalText(text, true);
    case TAcceptValue::av_FloatOrIntAboveZero: {
        if (!IsDecimalText(text, true))
            return false;
        String dotted = NormalizeDecimalSeparator(text);
        dotted.replace(SystemDecimalSeparator(), u'.');
        return dotted.toDouble() > 0;
    }
    case TAcceptValue::av_FloatIntOnlyHalfUnits:
        return IsHalfUnitText(text, false);
    }
    return false;
}

TAcceptValue AcceptValueForDescription(const String& description,
                                       const std::function<String(int)>& text)
{
    // The match is exact, so text must deliver the same language the description was written in.
    const std::pair<int, TAcceptValue> kinds[] = {{549, TAcceptValue::av_Integer},
                                                  {550, TAcceptValue::av_IntegerNotNeg},
                                                  {552, TAcceptValue::av_Float},
                                                  {553, TAcceptValue::av_FloatNotNeg},
                                                  {559, TAcceptValue::av_FloatOrEmpty},
                                                  {560, TAcceptValue::av_FloatOrIntAboveZero},
                                                  {567, TAcceptValue::av_FloatIntOnlyHalfUnits}};
    for (const auto& [id, kind] : kinds)
        if (description == text(id))
            return kind;
    return TAcceptValue::av_String;
}

QChar FilterFieldKey(TKeysAllowed keys, QChar key, const String& current, QChar separator)
{
    if (key == u'\b')
        return key;
    const bool isSeparator = key == u',' || key == u'.';
    // Replaced before the mode is looked at, so ka_All is affected too: with "," as separator a
    // typed "." arrives as ",".
    if (isSeparator)
        key = separator;
    switch (keys) {
    case TKeysAllowed::ka_All:
        return key;
    case TKeysAllowed::ka_Number:
        // QChar::isDigit also accepts digits of other scripts; the bound of 128 leaves 0 to 9.
        return key.isDigit() && key.unicode() < 128 ? key : QChar();
    case TKeysAllowed::ka_NumbersComma:
        if (isSeparator)
            return current.contains(separator) ? QChar() : key;
        // A minus passes at any position, as the caret is not known here.
        return (key.isDigit() && key.unicode() < 128) || key == u'-' ? key : QChar();
    }
    return QChar();
}

QStringList FieldEditChoices(const QStringList& values, const String& prefix, bool removePrefix)
{
    QStringList items;
    for (String line : values) {
        // With prefix "p." the line "p.abc=12" becomes "abc". The loop works on a copy, so values
        // stays unchanged.
        if (removePrefix) {
            if (!prefix.isEmpty() && line.startsWith(prefix))
                line.remove(0, prefix.size());
            if (const int eq = line.indexOf(u'='); eq >= 0)
                line.truncate(eq);
        }
        items << line;
    }
    return items;
}

} // namespace panel

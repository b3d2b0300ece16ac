#pragma once

// The field value editor's rules: which keys its edit takes and which values it accepts.

#include "platform/rtl/Types.h"

#include <QStringList>

#include <functional>

namespace panel {

enum class TKeysAllowed {
    ka_All,
    ka_Number,
    ka_NumbersComma
};

enum class TAcceptValue {
    av_String,
    av_Integer,
    av_IntegerNotNeg,
    av_Float,
    av_FloatNotNeg,
    av_FloatOrEmpty,
    av_FloatOrIntAboveZero,
    av_FloatIntOnlyHalfUnits
};

// How a field's column stores its values.
enum class TFieldDataKind {
    Text,
    Integer,
    Decimal
};

bool ValueAccepted(TAcceptValue kind, const String& text);

// The kind a finding's value must have, by its description (the check's texts); av_String for
// any other.
TAcceptValue AcceptValueForDescription(const String& description,
                                       const std::function<String(int)>& text);

// The character a typed key puts into the edit holding current: "," and "." become the decimal
// separator; a null character when the key is dropped. Backspace always passes.
QChar FilterFieldKey(TKeysAllowed keys, QChar key, const String& current, QChar separator);

// The choices as the combo box lists them; with removePrefix a line loses the language prefix
// and everything from its first "=".
QStringList FieldEditChoices(const QStringList& values, const String& prefix, bool removePrefix);

} // namespace panel

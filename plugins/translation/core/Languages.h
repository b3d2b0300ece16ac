#pragma once
// Windows language identifiers over ICU: the locale of an identifier, its comparison without
// case, its upper-casing and the display names of a language.

#include "plugins/translation/core/TextUtils.h"

#include <QCollator>
#include <QLocale>

#include <vector>

namespace translation {

using TLangIDArray = std::vector<TLangID>;

// The ICU locale name of a Windows locale identifier ("da_DK" for 1030); empty when ICU does
// not know it.
QByteArray IcuLocaleName(TLocaleID ALocale);
// Cached per locale and thread: a collator without case, the locale for upper-casing.
const QCollator& LocaleCollator(TLocaleID ALocale);
const QLocale& LocaleOf(TLocaleID ALocale);

// The display name of a language. Kind 0 the three-letter Windows abbreviation (an identifier
// without one gives its ISO 639-2 code upper-cased), 1 the English name, 2 the name in the
// user's language, 3 the own table's name (SetLanguageNameList) else kind 2, 4 the native name;
// "<unknown>" for an identifier ICU does not know.
String LangIDToName(TLangID ALangID, int AKind);
// Replaces the own table by the entries of a ";"-separated list, each "<id>=<name>".
void SetLanguageNameList(const String& AText);
// The abbreviations of the source, " - ", and those of the targets joined by blanks.
String LangsToName(TLangID ALang, const TLangIDArray& ADestLangs);

} // namespace translation

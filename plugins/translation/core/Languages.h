#pragma once
// Windows language identifiers over ICU: the locale of an identifier, its comparison without
// case, its upper-casing and the display names of a language.

#include "plugins/translation/core/TextUtils.h"

#include <QCollator>
#include <QLocale>
#include <QStringList>

#include <functional>
#include <memory>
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

// The names the other modules use for the two above.
inline String LanguageName(TLangID ALangID, int AKind)
{
    return LangIDToName(ALangID, AKind);
}
inline void SetLanguageNames(const String& AText)
{
    SetLanguageNameList(AText);
}

// Primary | Sub << 10, and SortID << 16 | LangID; ERangeError outside 16 bits or for a
// negative part.
TLangID MakeLangID(int APrimary, int ASub);
TLocaleID MakeLCID(int ALangID, int ASortID);

// The entry of a list of language names (ALangs beside ANames, in list order) that a typed
// name picks: of the names that begin with the text (without case), those of the first one's
// language: the country of the system's locale, else the language's main country, else the name
// that is the text, else that first name. -1 when no name begins with the text.
int TypedLanguageIndex(const QStringList& ANames, const std::vector<TLangID>& ALangs,
                       const String& ATyped);

// The language of the system's locale (QLocale::system()); 1033 when ICU has no id for it. The
// user's default language is the same.
TLangID SystemDefaultLanguage();

// The locale items asked for by number.
enum TLocaleItem : uint32_t {
    LOCALE_SLANGUAGE = 0x0002,
    LOCALE_SABBREVLANGNAME = 0x0003,
    LOCALE_SNATIVELANGNAME = 0x0004,
    LOCALE_SENGLANGUAGE = 0x1001,
    LOCALE_IDEFAULTANSICODEPAGE = 0x1004
};
// The locale's item; EConvertError naming the locale when ICU cannot place it, naming the item
// when it is none of the above.
String GetLocaleString(TLocaleID ALocale, uint32_t AItem);
// The language's ANSI code page; the system's when the language has none.
int DefaultAnsiCodePage(TLangID ALangID);

class TLanguageObject {
public:
    TLanguageObject(const String& AName, TLocaleID ALocaleID) : FName(AName), FLocaleID(ALocaleID)
    {}
    const String& Name() const { return FName; }
    TLocaleID LocaleID() const { return FLocaleID; }
    TLangID LangID() const { return TLangID(FLocaleID & 0xFFFF); }

private:
    String FName;
    TLocaleID FLocaleID;
};

// Names with their language objects, which belong to the TLanguageObjects that made the list.
class TLangStringList {
public:
    int Count() const { return int(FNames.size()); }
    const String& Name(int AIndex) const { return FNames.at(AIndex); }
    TLanguageObject* GetObject(int AIndex) const { return FObjects.at(std::size_t(AIndex)); }
    int IndexOfLocaleID(TLocaleID ALocaleID) const;
    void Add(const String& AName, TLanguageObject* AObject);
    // Without case, as the names are shown.
    void Sort();

private:
    QStringList FNames;
    std::vector<TLanguageObject*> FObjects;
};

// One object per locale ICU gives a Windows identifier, in identifier order, each once; named
// with kind 2.
class TLanguageObjects {
public:
    TLanguageObjects();
    int Count() const { return int(FObjects.size()); }
    TLanguageObject* GetItem(int AIndex) const { return FObjects.at(std::size_t(AIndex)).get(); }
    std::unique_ptr<TLangStringList> GetSortedList() const;

private:
    std::vector<std::unique_ptr<TLanguageObject>> FObjects;
};

using TCodepageArray = std::vector<uint32_t>;

// The Windows code pages the foundation converts, in number order.
class TCodepages {
public:
    static void GetInstalled(TCodepageArray& ACodepages);
    static void GetSupported(TCodepageArray& ACodepages);
};

// A language is installed when ICU places its locale and its ANSI code page converts. For one
// that is not, the callback gets the user data, the language, its code page (0 without one) and
// may cancel: the check is then false. Without a callback such languages are passed over.
using TCheckLanguageCallback =
    std::function<void(void* AUserData, TLangID ALangID, int ACodePage, bool& ACancel)>;
bool IsLanguageInstalled(TLangID ALangID);
bool CheckLanguageCodepages(const TLangIDArray& ALanguages, const TCheckLanguageCallback& ACallback,
                            void* AUserData);
inline bool CheckLanguagesInstalled(const TLangIDArray& ALanguages,
                                    const TCheckLanguageCallback& ACallback, void* AUserData)
{
    return CheckLanguageCodepages(ALanguages, ACallback, AUserData);
}

} // namespace translation

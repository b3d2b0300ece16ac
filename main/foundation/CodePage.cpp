/*
 * Converts text between UTF-16 strings and the bytes of a code page through ICU, and looks up
 * Windows language ids, language codes and their code pages in one table. A conversion first turns
 * the code page numbers 0 and 1 into real ones, then takes a converter from a cache kept per
 * thread, and raises EConvertError when ICU has none. The threads share the program's code page,
 * an atomic number whose 0 means that the system's page applies. The order of the table's rows is
 * part of the result, since several look-ups take the first match.
 */
#include "foundation/CodePage.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TextEncoding.h"

#include <QLocale>

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/uloc.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

// The low 10 bits of Id are the primary language and the bits above them the sublanguage: 1033 is
// 0x409, language 9 with sublanguage 1.
struct TLanguage {
    Word Id;
    const char* Code; // the program's code
    int Ansi;
    int Oem;
};

// Codes follow the names of the language libraries ("uk" is English), so Ukrainian is "ua".
// A sublanguage not listed takes the first entry of its primary language; a code names the
// first entry that has it.
constexpr TLanguage Languages[] = {
    {1033, "uk", 1252, 437},  {1030, "dk", 1252, 850}, {1031, "de", 1252, 850},
    {1053, "se", 1252, 850},  {1044, "no", 1252, 850}, {1045, "pl", 1250, 852},
    {1035, "fi", 1252, 850},  {1036, "fr", 1252, 850}, {1040, "it", 1252, 850},
    {3082, "es", 1252, 850},  {1043, "nl", 1252, 850}, {2070, "pt", 1252, 850},
    {1046, "br", 1252, 850},  {1039, "is", 1252, 850}, {1029, "cz", 1250, 852},
    {1051, "sk", 1250, 852},  {1038, "hu", 1250, 852}, {1060, "si", 1250, 852},
    {1050, "hr", 1250, 852},  {2074, "rs", 1250, 852}, {1048, "ro", 1250, 852},
    {1052, "al", 1250, 852},  {1049, "ru", 1251, 866}, {1058, "ua", 1251, 866},
    {1059, "by", 1251, 866},  {1026, "bg", 1251, 866}, {1071, "mk", 1251, 866},
    {3098, "rs", 1251, 855},  {1032, "gr", 1253, 737}, {1055, "tr", 1254, 857},
    {1037, "il", 1255, 862},  {1025, "ar", 1256, 720}, {1065, "ir", 1256, 720},
    {1061, "ee", 1257, 775},  {1062, "lv", 1257, 775}, {1063, "lt", 1257, 775},
    {1066, "vn", 1258, 1258}, {1054, "th", 874, 874},  {1041, "jp", 932, 932},
    {2052, "cn", 936, 936},   {4100, "cn", 936, 936},  {1028, "tw", 950, 950},
    {3076, "hk", 950, 950},   {5124, "hk", 950, 950},  {1042, "kr", 949, 949},
};

const TLanguage* FindLanguage(Word langId)
{
    // The exact pass must come first: 3098 (0xC1A, "rs" with 1251) shares primary language 0x1A
    // with 1050 ("hr" with 1250), which stands earlier in the table. 2057 (0x809) has no row of
    // its own and reaches 1033 through the second pass.
    for (const TLanguage& l : Languages)
        if (l.Id == langId)
            return &l;
    const Word primary = langId & 0x3FF;
    for (const TLanguage& l : Languages)
        if ((l.Id & 0x3FF) == primary)
            return &l;
    return nullptr;
}

// 0 stands for "not set". Relaxed access is enough because no other data is published together
// with the number.
std::atomic<int> ProgramCodePageValue{0};

QByteArray IcuName(int codePage)
{
    switch (codePage) {
    case 1200:
        return "UTF-16LE";
    case 1201:
        return "UTF-16BE";
    case 65001:
        return "UTF-8";
    case 20127:
        return "US-ASCII";
    case 20866:
        return "KOI8-R";
    case 21866:
        return "KOI8-U";
    case 20936:
        return "gb2312";
    case 54936:
        return "gb18030";
    case 10000:
        return "macintosh";
    }
    // 28592 becomes "iso-8859-2".
    if (codePage >= 28591 && codePage <= 28605)
        return "iso-8859-" + QByteArray::number(codePage - 28590);
    if ((codePage >= 1250 && codePage <= 1258) || codePage == 874 ||
        (codePage >= 932 && codePage <= 950))
        return "windows-" + QByteArray::number(codePage);
    // The DOS pages end here, 437 as "ibm-437". A number without a converter gets a name as well;
    // it fails when the name is opened.
    return "ibm-" + QByteArray::number(codePage);
}

struct TConverterClose {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using TConverter = std::unique_ptr<UConverter, TConverterClose>;

// ICU converters keep state, so each thread has its own.
UConverter* OpenConverter(int codePage)
{
    // The cache owns the converters until its thread ends, so callers must not close the pointer
    // or hand it to another thread. A failed open is stored as null, which spares a second attempt
    // for the same code page.
    thread_local std::unordered_map<int, TConverter> cache;
    auto it = cache.find(codePage);
    if (it != cache.end())
        return it->second.get();
    UErrorCode error = U_ZERO_ERROR;
    TConverter converter(ucnv_open(IcuName(codePage).constData(), &error));
    if (U_FAILURE(error))
        converter.reset();
    if (converter) {
        // The result is not looked at: a converter that refuses a one-byte substitute stays usable
        // with its own.
        error = U_ZERO_ERROR;
        ucnv_setSubstChars(converter.get(), "?", 1, &error);
    }
    return cache.emplace(codePage, std::move(converter)).first->second.get();
}

int ResolveCodePage(int codePage)
{
    if (codePage == 0)
        return ProgramCodePage();
    if (codePage == 1)
        return ProgramOemCodePage();
    return codePage;
}

UConverter* Converter(int codePage)
{
    // The message names the resolved number, so a caller that passed 0 or 1 learns which real page
    // was missing.
    UConverter* converter = OpenConverter(ResolveCodePage(codePage));
    if (!converter)
        throw EConvertError(
            QStringLiteral("Code page %1 is not supported").arg(ResolveCodePage(codePage)));
    return converter;
}

// Returns false when a character was substituted (only checked when strict).
bool Encode(const String& text, int codePage, QByteArray& bytes, bool strict)
{
    UConverter* converter = Converter(codePage);
    const auto* source = reinterpret_cast<const UChar*>(text.utf16());
    // A strict call begins with pass 0, which stops at the first character the code page lacks;
    // pass 1 then converts again with substitutes. A strict caller therefore gets bytes along with
    // the false: a Cyrillic letter after "a" in code page 1252 gives "a?".
    for (int pass = strict ? 0 : 1; pass < 2; ++pass) {
        UErrorCode error = U_ZERO_ERROR;
        if (pass == 0)
            ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                                  &error);
        else
            ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr,
                                  nullptr, &error);
        // The converter is shared by the calls on this thread, so state left by an earlier text
        // must not leak into this one.
        ucnv_resetFromUnicode(converter);
        // The size is an upper bound: at three bytes per UTF-16 unit, five units reserve 23 bytes.
        // The buffer is cut to the written length after success.
        bytes.resize(qsizetype(text.size()) * ucnv_getMaxCharSize(converter) + 8);
        // ICU calls return at once when entered with a failure code, so it is cleared before the
        // conversion.
        error = U_ZERO_ERROR;
        const int32_t n = ucnv_fromUChars(converter, bytes.data(), int32_t(bytes.size()), source,
                                          int32_t(text.size()), &error);
        if (U_SUCCESS(error)) {
            bytes.resize(n);
            if (pass == 0)
                return true;
            return !strict;
        }
    }
    return false;
}

} // namespace

int SystemAnsiCodePage()
{
    // Worked out once, on the first call; a later change of the locale is not noticed. "pl_PL"
    // gives id 1045 and so 1250.
    static const int codePage = [] {
        const QByteArray name = QLocale::system().name().toLatin1();
        const uint32_t lcid = uloc_getLCID(name.constData());
        const TLanguage* language = lcid ? FindLanguage(Word(lcid)) : nullptr;
        return language ? language->Ansi : 1252;
    }();
    return codePage;
}

int ProgramCodePage()
{
    const int codePage = ProgramCodePageValue.load(std::memory_order_relaxed);
    return codePage ? codePage : SystemAnsiCodePage();
}

void SetProgramCodePage(int codePage)
{
    // 1 is refused by name because it would pass the support test, which resolves it to the
    // present OEM page; stored, it would make the program's page refer to a page derived from
    // itself. The test precedes the store, so a refused number leaves the old setting in force.
    if (codePage != 0 && (codePage == 1 || !IsCodePageSupported(codePage)))
        throw EConvertError(QStringLiteral("Code page %1 is not supported").arg(codePage));
    ProgramCodePageValue.store(codePage, std::memory_order_relaxed);
}

int ProgramOemCodePage()
{
    const int ansi = ProgramCodePage();
    // The first row with the ANSI page decides: 1252 gives 437 from the "uk" row although later
    // 1252 rows have 850, and 1251 gives 866, not 855. Moving rows changes these answers.
    for (const TLanguage& l : Languages)
        if (l.Ansi == ansi)
            return l.Oem;
    return 437;
}

bool IsCodePageSupported(int codePage)
{
    return OpenConverter(ResolveCodePage(codePage)) != nullptr;
}

String CodePageToString(const QByteArray& bytes, int codePage)
{
    UConverter* converter = Converter(codePage);
    ucnv_resetToUnicode(converter);
    String text(bytes.size() + 1, Qt::Uninitialized);
    UErrorCode error = U_ZERO_ERROR;
    int32_t n =
        ucnv_toUChars(converter, reinterpret_cast<UChar*>(text.data()), int32_t(text.size()),
                      bytes.constData(), int32_t(bytes.size()), &error);
    // On overflow ICU returns the full length needed, so the second attempt fits; the extra unit
    // leaves room for the terminator.
    if (error == U_BUFFER_OVERFLOW_ERROR) {
        text.resize(n + 1);
        error = U_ZERO_ERROR;
        ucnv_resetToUnicode(converter);
        n = ucnv_toUChars(converter, reinterpret_cast<UChar*>(text.data()), int32_t(text.size()),
                          bytes.constData(), int32_t(bytes.size()), &error);
    }
    if (U_FAILURE(error))
        throw EConvertError(QStringLiteral("Text cannot be converted from code page %1: %2")
                                .arg(ResolveCodePage(codePage))
                                .arg(QString::fromLatin1(u_errorName(error))));
    text.resize(n);
    return text;
}

QByteArray StringToCodePage(const String& text, int codePage)
{
    QByteArray bytes;
    Encode(text, codePage, bytes, false);
    return bytes;
}

bool StringToCodePage(const String& text, int codePage, QByteArray& bytes)
{
    return Encode(text, codePage, bytes, true);
}

Word LanguageIdFromCode(const String& code)
{
    const String wanted = code.trimmed();
    // A code with several rows gives the first id: "rs" is 2074 and not 3098, so an id does not
    // always survive the way through its code and back.
    for (const TLanguage& l : Languages)
        if (wanted.compare(QLatin1String(l.Code), Qt::CaseInsensitive) == 0)
            return l.Id;
    return 0;
}

String LanguageCodeFromId(Word langId)
{
    const TLanguage* language = FindLanguage(langId);
    return language ? QString::fromLatin1(language->Code) : String();
}

int GetLanguageAnsiCodePage(Word langId)
{
    const TLanguage* language = FindLanguage(langId);
    return language ? language->Ansi : ProgramCodePage();
}

int GetLanguageOemCodePage(Word langId)
{
    const TLanguage* language = FindLanguage(langId);
    return language ? language->Oem : ProgramOemCodePage();
}

int CodePageOfLanguageCode(const String& code)
{
    const Word id = LanguageIdFromCode(code);
    return id ? GetLanguageAnsiCodePage(id) : ProgramCodePage();
}

String CodePageSystemName(int codePage)
{
    UErrorCode error = U_ZERO_ERROR;
    // Opens a converter of its own, outside the cache. The name belongs to that converter and is
    // copied into the result before it closes.
    TConverter converter(ucnv_open(IcuName(codePage).constData(), &error));
    if (U_FAILURE(error) || !converter)
        return String();
    error = U_ZERO_ERROR;
    const char* name = ucnv_getName(converter.get(), &error);
    return U_FAILURE(error) || !name ? String() : String::fromLatin1(name);
}

// A stand-in of the database library with a few exports, for the binding's tests. Texts the
// test sets with HollinStubSet come back from the text getters of the same name.

#include "database/library/HollinExports.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

// Built on first use, so it is ready however early a test calls into the stub. A name that was
// never set reads as an empty text.
std::map<std::u16string, std::u16string>& Values()
{
    static std::map<std::u16string, std::u16string> values;
    return values;
}

// Replaces the caller's string: the old one is freed and the new one allocated with malloc, so the
// pointer must be null or come from malloc on entry, and the caller owns the result. The extra
// character is the terminator.
void Give(char16_t** AResult, const std::u16string& AValue)
{
    std::free(*AResult);
    *AResult = static_cast<char16_t*>(std::malloc((AValue.size() + 1) * sizeof(char16_t)));
    std::memcpy(*AResult, AValue.c_str(), (AValue.size() + 1) * sizeof(char16_t));
}

// A null pointer counts as an empty text, since a string must not be built from null.
std::u16string Text(const char16_t* AText)
{
    return AText ? std::u16string(AText) : std::u16string();
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) void HollinStubSet(const char16_t* AName,
                                                          const char16_t* AValue)
{
    Values()[Text(AName)] = Text(AValue);
}

#ifndef HOLLIN_STUB_NO_DATABASE_DATA
// The macro leaves this export out, which gives a library that lacks it.
void SetDataBaseData(const char16_t*, const char16_t*, const char16_t*) {}
#endif

#ifndef HOLLIN_STUB_NO_URL_LINKS
void GetUrlLinks(char16_t** Result, const char16_t*)
{
    Give(Result, Values()[u"GetUrlLinks"]);
}
#endif

void GetTypeVal(char16_t** Result)
{
    Give(Result, Values()[u"GetTypeVal"]);
}

void GetMecSymbolField(char16_t** Result)
{
    Give(Result, Values()[u"GetMecSymbolField"]);
}

void GetDBAliasName(char16_t** Result)
{
    Give(Result, Values()[u"GetDBAliasName"]);
}

void GetDBAliasAndTableName(char16_t** Result)
{
    Give(Result, Values()[u"GetDBAliasAndTableName"]);
}

// The one known article is "A1", compared exactly; "a1" gives 0.
int32_t FindDBArticle(const char16_t* Article)
{
    return Text(Article) == u"A1" ? 1 : 0;
}

int32_t GetFieldSize(const char16_t*)
{
    return 12;
}

void SetDBApplication(intptr_t) {}
}

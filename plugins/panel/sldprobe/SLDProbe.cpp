// A stand-in single-line library for the panel tests: it records the arguments of its drawing
// call in the file PANEL_SLD_PROBE_OUT names and draws nothing, leaving no new document.
#include "plugins/singleline/KelsingExports.h"

#include <cstdio>
#include <cstdlib>
#include <string>

// Default visibility keeps these entry points exported even when the library is built with hidden
// symbols.
#define PROBE_EXPORT __attribute__((visibility("default")))

namespace {

// The length comes from KvnStringLength, not from a search for the end. A unit below 0x80 gives
// one byte, below 0x800 two, otherwise three: "§" (0xA7) becomes C2 A7.
std::string Utf8(const char16_t* text)
{
    std::string out;
    for (uint32_t i = 0, n = kvn::KvnStringLength(text); i < n; ++i) {
        const char16_t c = text[i];
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

kvn::KvnBStr Out(const char16_t* text, uint32_t length)
{
    return kvn::KvnAllocString(text, length);
}

} // namespace

extern "C" {

PROBE_EXPORT void GetSLDVersionNumber(kvn::KvnBStr* version)
{
    *version = Out(u"17.0.0.0", 8);
}

PROBE_EXPORT void GetSLDDummyName(kvn::KvnBStr* name)
{
    *name = Out(u"ProbeDummy", 10);
}

PROBE_EXPORT int32_t Draw1LinesInAutomation(
    kvn::IKvnApplication* app, const char16_t* connections, const char16_t* data, int32_t startX,
    int32_t startY, int32_t spaceWidth, int32_t spaceHeight, int32_t pageWidth, int32_t pageHeight,
    int32_t nameVisible, int32_t typeVisible, int32_t functionMode, int32_t mergeRepeated,
    int32_t ignored, int32_t textSelector, const char16_t* separator, const char16_t* feedName,
    const char16_t* pageSize)
{
    // Without the variable nothing is written and the result is 0.
    const char* path = std::getenv("PANEL_SLD_PROBE_OUT");
    if (!path)
        return 0;
    // Each argument goes on a line of its own and the test reads them by index: 0 to 2 are the
    // application flag, connections and data, 3 to 14 the numbers, 15 to 17 the last strings. An
    // argument added in between shifts the ones behind it.
    if (FILE* f = std::fopen(path, "w")) {
        std::fprintf(f, "%d\n%s\n%s\n", app ? 1 : 0, Utf8(connections).c_str(), Utf8(data).c_str());
        for (const int32_t v :
             {startX, startY, spaceWidth, spaceHeight, pageWidth, pageHeight, nameVisible,
              typeVisible, functionMode, mergeRepeated, ignored, textSelector})
            std::fprintf(f, "%d\n", int(v));
        std::fprintf(f, "%s\n%s\n%s\n", Utf8(separator).c_str(), Utf8(feedName).c_str(),
                     Utf8(pageSize).c_str());
        std::fclose(f);
    }
    return 1;
}
}

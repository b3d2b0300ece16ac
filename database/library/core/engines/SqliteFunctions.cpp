/*
 * Supplies the SQLite side of the engine routines: Unicode upper and lower functions and a text
 * collation without regard to case. PrepareSqlite registers them on one connection, so it has to
 * run for each connection whose statements use them. The exported function at the end hands out a
 * constant table with the version, PrepareSqlite and the reader for Access files.
 */
#include "database/library/core/EngineRoutines.h"

#include <sqlite3.h>

#include <QString>
#include <QStringView>

#include <algorithm>

namespace {

// Unicode upper and lower case for SQLite, whose own functions fold only ASCII.
void CaseFunction(sqlite3_context* Ctx, int Argc, sqlite3_value** Argv, bool Upper)
{
    if (Argc != 1 || sqlite3_value_type(Argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(Ctx);
        return;
    }
    // ASCII text folds in place in the database's UTF-8: a filter over a large table runs this
    // once per row, and the round trip through UTF-16 was most of its time.
    const auto* utf8 = sqlite3_value_text(Argv[0]);
    // The length is asked for after the text, since sqlite3_value_text may convert the value and
    // change its byte count.
    const int length = sqlite3_value_bytes(Argv[0]);
    if (utf8 && std::all_of(utf8, utf8 + length, [](unsigned char c) { return c < 0x80; })) {
        // One byte more than the text for the closing zero; an empty string thus still asks for
        // one byte.
        auto* folded = static_cast<char*>(sqlite3_malloc(length + 1));
        if (!folded) {
            sqlite3_result_error_nomem(Ctx);
            return;
        }
        for (int i = 0; i < length; ++i) {
            const char c = char(utf8[i]);
            folded[i] = Upper ? (c >= 'a' && c <= 'z' ? char(c - 32) : c)
                              : (c >= 'A' && c <= 'Z' ? char(c + 32) : c);
        }
        folded[length] = 0;
        // SQLite takes over the buffer and releases it with sqlite3_free.
        sqlite3_result_text(Ctx, folded, length, sqlite3_free);
        return;
    }
    const auto* text = static_cast<const char16_t*>(sqlite3_value_text16(Argv[0]));
    const int bytes = sqlite3_value_bytes16(Argv[0]);
    const String s = QString::fromUtf16(text, bytes / 2);
    const String folded = Upper ? s.toUpper() : s.toLower();
    // SQLITE_TRANSIENT makes SQLite copy the text, because folded ends with this function. The
    // size is in bytes, two per UTF-16 unit.
    sqlite3_result_text16(Ctx, folded.utf16(), int(folded.size() * 2), SQLITE_TRANSIENT);
}

void UpperFunction(sqlite3_context* Ctx, int Argc, sqlite3_value** Argv)
{
    CaseFunction(Ctx, Argc, Argv, true);
}
void LowerFunction(sqlite3_context* Ctx, int Argc, sqlite3_value** Argv)
{
    CaseFunction(Ctx, Argc, Argv, false);
}

// SQLite passes the lengths in bytes and the text without a closing zero, so the views take half
// of each length.
int JetTextCompare(void*, int LengthA, const void* A, int LengthB, const void* B)
{
    const QStringView a(static_cast<const char16_t*>(A), LengthA / 2);
    const QStringView b(static_cast<const char16_t*>(B), LengthB / 2);
    return a.compare(b, Qt::CaseInsensitive);
}

void PrepareSqlite(void* AConnection) noexcept
{
    auto* raw = static_cast<sqlite3*>(AConnection);
    // SQLITE_DETERMINISTIC promises the same result for the same argument, which lets SQLite use
    // the functions in indexes and save repeated calls.
    const int flags = SQLITE_UTF16 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(raw, "upper", 1, flags, nullptr, &UpperFunction, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(raw, "lower", 1, flags, nullptr, &LowerFunction, nullptr, nullptr,
                               nullptr);
    sqlite3_create_collation_v2(raw, "JETTEXT", SQLITE_UTF16, nullptr, &JetTextCompare, nullptr);
}

} // namespace

void AccessReadInChild(int Fd, const char* Path) noexcept;

namespace {

const TEngineRoutines Routines{EngineVersion, &PrepareSqlite, &AccessReadInChild};

} // namespace

// C linkage and default visibility keep the symbol findable by its plain name at run time.
extern "C" __attribute__((visibility("default"))) const void* MrlEngineRoutines()
{
    return &Routines;
}

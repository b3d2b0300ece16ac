// The documentation project's title: its codes in both modes, any case, each replaced once.

#include "tools/symboldoc/app/GlimmarGenerator.h"

#include <gtest/gtest.h>

namespace {

using namespace symboldoc;

// Each row names a title, the mode and the expected text. Library codes vanish in project mode and
// project codes in library mode.
TEST(ExpandTitleCodes, EachModeFillsItsOwnCodesAndEmptiesTheOthers)
{
    // The day is passed in and formatted with ShortDateFormat, so the result depends neither on
    // the clock nor on the local date format.
    const QDate Today(2026, 12, 31);
    const String Date = Today.toString(ShortDateFormat());
    TConfigGlimmar Config;
    Config.SymbolLibrary = QStringLiteral("/lib/Std.Parts/RELAYS");
    Config.CriteriaLastModifiedDate = QDateTime(QDate(2024, 3, 5), QTime(0, 0));
    // The dots test the cutting: Motor.Starter.PRO gives Motor, and the folder /work/Plant.v2
    // gives /work/Plant.
    const String Name = QStringLiteral("/work/Plant.v2/Motor.Starter.PRO");
    const struct {
        const char* Title;
        bool Project;
        String Expected;
    } Cases[] = {
        {"[ProjectTitle]|[PROJECTFILENAME]|[projectfullpath]", true,
         QStringLiteral("Line 4|Motor|/work/Plant")},
        {"[SYMBOLLIBRARY][SYMBOLLIBRARYPATH][SYMBOLSMODIFIEDDATE]", true, String()},
        {"[SymbolLibrary] / [symbollibrarypath]", false, QStringLiteral("RELAYS / /lib/Std")},
        {"[SYMBOLSMODIFIEDDATE]", false, QDate(2024, 3, 5).toString(ShortDateFormat())},
        {"[PROJECTTITLE][PROJECTFILENAME][PROJECTFULLPATH]", false, String()},
        {"[date] [DATE]", true, Date + u' ' + Date},
        {"[date]", false, Date},
        {"no codes [DATE", false, QStringLiteral("no codes [DATE")},
    };
    // The library and its date stay set in project rows too, so an empty result there comes from
    // the mode, not from a missing value.
    for (const auto& C : Cases) {
        Config.ProjectTitle = QString::fromUtf8(C.Title);
        Config.SymbolsInProject = C.Project;
        EXPECT_EQ(ExpandTitleCodes(Config, Name, QStringLiteral("Line 4"), Today), C.Expected)
            << C.Title << " project " << C.Project;
    }
}

TEST(ExpandTitleCodes, InsertedTextIsNotScannedAgain)
{
    TConfigGlimmar Config;
    Config.SymbolsInProject = true;
    Config.ProjectTitle = QStringLiteral("[PROJECTTITLE]-[PROJECTTITLE]");
    // The project title itself looks like a code. A second pass over the result would turn it into
    // today's date.
    EXPECT_EQ(ExpandTitleCodes(Config, QStringLiteral("P.PRO"), QStringLiteral("[DATE]")),
              QStringLiteral("[DATE]-[DATE]"));
    // A trailing separator is ignored for the file name.
    Config.ProjectTitle = QStringLiteral("[PROJECTFILENAME]");
    // Backslashes separate folders here as well: without the last one the name is Mill.PRO, which
    // gives Mill.
    EXPECT_EQ(ExpandTitleCodes(Config, QStringLiteral("C:\\Jobs\\Mill.PRO\\"), String()),
              QStringLiteral("Mill"));
}

} // namespace

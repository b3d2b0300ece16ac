// The pins of one section of a database pin-name text.

#include "library/DBPins.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Checks how a pin-name text is split into sections and pins, and how the two-letter status codes
// map to numbers. One table runs texts through the section reader; the other test sets codes on a
// single pin and reads them back.
struct TPinCase {
    const char* Text;
    int Section;
    std::vector<std::tuple<const char*, const char*, int>> Pins;
};

TEST(DatabasePins, SectionsGiveTheirPinsWithFunctionAndStatus)
{
    // Sections are counted from 0 and parted by semicolons: in X1,X2;Y1 section 1 is Y1 and
    // section 2 is empty. Quotes keep a comma inside a name. K[/I:OP] has nothing before the
    // slash, so its function is empty while its status is still read.
    const TPinCase cases[] = {
        {"A1[Q1/I:EI],A2", 0, {{"A1", "Q1", 68}, {"A2", "", 0}}},
        {"X1,X2;Y1", 1, {{"Y1", "", 0}}},
        {"X1,X2;Y1", 2, {}},
        {"", 0, {}},
        {"'1,2',3", 0, {{"1,2", "", 0}, {"3", "", 0}}},
        {"K[/I:OP],L[%I0.1/I:IP]", 0, {{"K", "", 19}, {"L", "%I0.1", 35}}},
    };
    for (const TPinCase& c : cases) {
        const TDBPins pins = GetDBPinsOfSection(c.Text, c.Section);
        ASSERT_EQ(pins.size(), c.Pins.size()) << c.Text << " " << c.Section;
        for (size_t i = 0; i < pins.size(); ++i) {
            EXPECT_EQ(pins[i].Name, std::get<0>(c.Pins[i])) << c.Text;
            EXPECT_EQ(pins[i].FunctionText, std::get<1>(c.Pins[i])) << c.Text;
            EXPECT_EQ(pins[i].IOStatus, std::get<2>(c.Pins[i])) << c.Text;
        }
    }
}

TEST(DatabasePins, StatusCodesReadAndWrite)
{
    TDBPin pin("A1");
    EXPECT_EQ(pin.IOStatusStr(), "N");
    for (const auto& [code, value] : {std::pair{"EI", 68},
                                      {"EO", 52},
                                      {"ET", 18},
                                      {"OP", 19},
                                      {"II", 100},
                                      {"IO", 84},
                                      {"IP", 35},
                                      {"IT", 34}}) {
        pin.SetIOStatusStr(code);
        EXPECT_EQ(pin.IOStatus, value) << code;
        EXPECT_EQ(pin.IOStatusStr(), code);
    }
    // Codes are case-sensitive, and one that is not known resets the status to 0 instead of
    // keeping the last value.
    for (const char* other : {"XY", "E", "ei", ""}) {
        pin.SetIOStatusStr(other);
        EXPECT_EQ(pin.IOStatus, 0) << other;
    }
    TDBPinData data, copy;
    data.AddPinsFromStrings({"A[x/I:EI]", "B"});
    copy.Assign(data);
    // Assign appends and does not replace: two pins copied twice make four, and index 2 is the
    // first pin again.
    copy.Assign(data);
    EXPECT_EQ(copy.Pins().size(), 4u);
    EXPECT_EQ(copy.Pins()[2].FunctionText, "x");
}

} // namespace

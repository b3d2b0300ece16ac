/*
 * Pins down the one-byte I/O status: its two-letter codes, the filter flags that select it, and
 * the rules for pairing two of them. In the code table the low half of the byte follows the kind
 * (2 for codes ending in T, 3 for those ending in P, 4 for the rest), and the high half tells
 * codes of one kind apart. The tests are tables of literal bytes, so a changed rule shows up as a
 * single failing row.
 */
#include "symbols/IOStatus.h"

#include <gtest/gtest.h>

TEST(IOStatus, CodesAndBytes)
{
    const struct {
        const char* Code;
        Byte Status;
    } codes[] = {{"ET", 0x12}, {"IT", 0x22}, {"OP", 0x13}, {"IP", 0x23},
                 {"EO", 0x34}, {"EI", 0x44}, {"IO", 0x54}, {"II", 0x64}};
    for (const auto& c : codes) {
        SCOPED_TRACE(c.Code);
        EXPECT_EQ(IOStatusFromString(QString::fromLatin1(c.Code)), c.Status);
        EXPECT_EQ(IOStatusToString(c.Status), c.Code);
    }
    // Two characters are read and case counts: "ETX" gives 0x12 just as "ET" does, while "et" and
    // the single letter "E" give 0.
    const struct {
        const char* Text;
        Byte Status;
    } texts[] = {{"ETX", 0x12}, {"et", 0}, {"E", 0}, {"", 0}, {"NN", 0}, {"II ", 0x64}};
    for (const auto& t : texts)
        EXPECT_EQ(IOStatusFromString(QString::fromLatin1(t.Text)), t.Status) << t.Text;
    // Both halves of 0x14 occur in the codes, but not together, so it reads as "N" like any
    // unknown byte here.
    for (Byte other : {Byte(0), Byte(0x14), Byte(0x65), Byte(0xFF)})
        EXPECT_EQ(IOStatusToString(other), "N") << int(other);
}

TEST(IOStatus, Filters)
{
    // A status of the third kind can match on both sides: 0x44 passes for terminal output and PLC
    // input, 0x54 for terminal input and PLC output. Without flags nothing passes.
    const struct {
        TIOStatusFilter Flags;
        Byte Status;
        bool InFilter;
    } cases[] = {
        {iof_TerminalOutput | iof_TerminalInput, 0x13, false},
        {iof_PLC, 0x13, true},
        {iof_PLCOutput | iof_PLCInput, 0x12, false},
        {iof_TerminalOutput, 0x12, true},
        {iof_TerminalOutput, 0x44, true},
        {iof_TerminalInput, 0x44, false},
        {iof_TerminalInput, 0x54, true},
        {iof_PLCOutput, 0x54, true},
        {iof_PLCInput, 0x44, true},
        {iof_PLCInput, 0x64, true},
        {iof_PLCOutput, 0x64, false},
        {iof_PLC, 0x00, false},
        {0, 0x64, false},
        {iof_PLCOutput, 0x74, false}, // a class beyond the codes follows the same rules
        {iof_TerminalOutput, 0x42, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IOStatusInFilter(c.Flags, c.Status), c.InFilter)
            << "flags " << int(c.Flags) << ", status 0x" << std::hex << int(c.Status);
}

TEST(IOStatus, CompatibleAndSameDirection)
{
    const struct {
        Byte A, B;
        bool Compatible;
    } pairs[] = {
        {0x23, 0x44, true}, {0x23, 0x64, false}, {0x13, 0x54, true},  {0x12, 0x13, false},
        {0x12, 0x34, true}, {0x12, 0x44, true},  {0x12, 0x54, false}, {0x22, 0x54, true},
        {0x22, 0x64, true}, {0x13, 0x34, true},  {0x13, 0x44, false}, {0x44, 0x54, false},
        {0x44, 0x44, true}, {0x00, 0x00, true},  {0x44, 0x05, false}, {0x21, 0x44, false},
    };
    for (const auto& p : pairs) {
        EXPECT_EQ(IOStatusCompatible(p.A, p.B), p.Compatible)
            << std::hex << int(p.A) << " " << int(p.B);
        // The rule must not depend on the order of the two, so each pair is also tried swapped.
        EXPECT_EQ(IOStatusCompatible(p.B, p.A), p.Compatible)
            << std::hex << int(p.B) << " " << int(p.A);
    }

    // Equal bytes are not enough: 3 with 3 agrees, but 0x12 with itself does not, as it has no PLC
    // side.
    const struct {
        Byte A, B;
        bool Same;
    } directions[] = {{0x13, 0x54, true}, {0x13, 0x44, false}, {3, 3, true},    {0x12, 0x12, false},
                      {0x23, 0x64, true}, {0x34, 0x54, true},  {3, 0x13, false}};
    for (const auto& d : directions)
        EXPECT_EQ(SamePLCDirection(d.A, d.B), d.Same) << std::hex << int(d.A) << " " << int(d.B);
}

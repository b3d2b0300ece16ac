#include "files/MetaFileChecker.h"

#include "ZipBuilder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

using ziptest::Put16;
using ziptest::Put32;

// An enhanced metafile: its header, one 12-byte record of each type, the end record.
QByteArray Enhanced(const std::vector<quint32>& ATypes)
{
    QByteArray emf;
    Put32(emf, 1);
    Put32(emf, 88);
    emf.append(QByteArray(32, '\0'));
    Put32(emf, 0x464D4520);
    emf.append(QByteArray(88 - 44, '\0'));
    for (quint32 type : ATypes) {
        Put32(emf, type);
        Put32(emf, 12);
        Put32(emf, 0);
    }
    Put32(emf, 14);
    Put32(emf, 20);
    emf.append(QByteArray(12, '\0'));
    return emf;
}

// An old-style metafile with one record (three words of parameters) per function.
QByteArray Windows(std::initializer_list<quint16> AFunctions, bool APlaceable)
{
    QByteArray wmf;
    if (APlaceable) {
        Put32(wmf, 0x9AC6CDD7);
        wmf.append(QByteArray(18, '\0'));
    }
    Put16(wmf, 1);
    Put16(wmf, 9);
    Put16(wmf, 0x0300);
    wmf.append(QByteArray(12, '\0'));
    for (quint16 function : AFunctions) {
        Put32(wmf, 6);
        Put16(wmf, function);
        wmf.append(QByteArray(6, '\0'));
    }
    Put32(wmf, 3);
    Put16(wmf, 0);
    return wmf;
}

struct TFlags {
    bool BitMap, PolyLine, PolyLine16, PolyLineTo;
    bool operator==(const TFlags&) const = default;
};

TFlags Flags(const TMetaFileChecker& AChecker)
{
    return {AChecker.HasBitMap(), AChecker.HasPolyLine(), AChecker.HasPolyLine16(),
            AChecker.HasPolyLineTo()};
}

} // namespace

TEST(MetaFileChecker, EnhancedRecords)
{
    struct TCase {
        std::vector<quint32> Records;
        TFlags Expected;
    };
    const TCase cases[] = {
        // Lines and text only.
        {{4, 54, 84, 6}, {false, true, false, true}},
        {{87}, {false, false, true, false}},
        {{81}, {true, false, false, false}},
        {{76}, {true, false, false, false}},
        {{117}, {true, false, false, false}},
        {{75, 82, 113, 118}, {false, false, false, false}},
    };
    TMetaFileChecker checker;
    for (const TCase& c : cases) {
        SCOPED_TRACE("records " + testing::PrintToString(c.Records));
        EXPECT_TRUE(checker.Check(Enhanced(c.Records)));
        EXPECT_TRUE(Flags(checker) == c.Expected);
    }
}

TEST(MetaFileChecker, OldStyleMetafilesAsTheirEnhancedCopy)
{
    TMetaFileChecker checker;
    for (const bool placeable : {false, true}) {
        SCOPED_TRACE(placeable ? "placeable" : "plain");
        // Stretched device-independent bitmap and polyline.
        EXPECT_TRUE(checker.Check(Windows({0x0F43, 0x0325}, placeable)));
        EXPECT_TRUE(Flags(checker) == (TFlags{true, false, true, false}));
        // Line to and text out only.
        EXPECT_TRUE(checker.Check(Windows({0x0213, 0x0521}, placeable)));
        EXPECT_TRUE(Flags(checker) == (TFlags{false, false, false, false}));
    }
}

TEST(MetaFileChecker, DamagedRecordsStopTheCheck)
{
    TMetaFileChecker checker;
    QByteArray emf = Enhanced({81, 4});
    // The polyline record claims more bytes than there are.
    emf[88 + 12 + 4] = char(0x70);
    EXPECT_FALSE(checker.Check(emf));
    EXPECT_TRUE(Flags(checker) == (TFlags{true, false, false, false}));
    EXPECT_FALSE(checker.Check(emf.left(60)));
    EXPECT_FALSE(checker.Check(QByteArray("not a metafile at all")));
    EXPECT_TRUE(Flags(checker) == (TFlags{false, false, false, false}));
    QByteArray wmf = Windows({0x0F43}, false);
    wmf[18] = 2; // a record shorter than its own header
    EXPECT_FALSE(checker.Check(wmf));
}

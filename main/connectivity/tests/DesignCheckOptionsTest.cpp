/*
 * Tests how the design-check options pass to and from their saved form, a 64-bit mask of check
 * kinds and a text with limits and symbol-type sets. Reading does not mirror writing: limits are
 * written as held but come back as 2, and mask bits above 40 are lost. The last test takes the
 * same path through a settings file, next to the separately stored online check kinds.
 */
#include "connectivity/DesignCheckTypes.h"
#include "foundation/DefsObject.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

TDesignCheckOptions FromText(const String& AText, Int64 AKinds = 0)
{
    TDesignCheckOptions options;
    options.SetFromSavedata(AKinds, AText);
    return options;
}

} // namespace

TEST(DesignCheckOptionsTest, TheExtraTextFixesTheLimitsAndFillsMissingSets)
{
    struct TCase {
        const char* Text;
        TDCSymbolTypesArray Sets;
    };
    // Entries missing from the list become 1031, an unreadable one becomes 0, and a value that is
    // too large keeps its low 11 bits: 65535 gives 2047. Limits given in the text are ignored.
    const TCase cases[] = {
        {"", {1031, 1031, 1031, 1031, 1031}},
        {"MaxConns=7,MaxJumpers=0", {1031, 1031, 1031, 1031, 1031}},
        {"SymTypes_MissingSymTexts=(3;abc)", {3, 0, 1031, 1031, 1031}},
        {"SymTypes_MissingSymTexts=(1;2;4;1024;65535)", {1, 2, 4, 1024, 2047}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const TDesignCheckOptions options = FromText(QString::fromLatin1(c.Text));
        EXPECT_EQ(options.MaxConns, 2);
        EXPECT_EQ(options.MaxJumpers, 2);
        EXPECT_EQ(options.MissingSymbolTextSymbolTypes, c.Sets);
    }
}

TEST(DesignCheckOptionsTest, PackingWritesTheHeldValuesAndDropsBitsAbove40)
{
    TDesignCheckOptions options = FromText({}, Int64(-1));
    EXPECT_TRUE(options.CheckKinds.Contains(dcWireNoDublets));
    EXPECT_TRUE(options.CheckKinds.Contains(dcMissingSymbolName));
    Int64 kinds = 0;
    String extra;
    options.PackSavedata(kinds, extra);
    // From the 64 set bits of -1, bits 0 to 40 remain.
    EXPECT_EQ(kinds, (Int64(1) << 41) - 1);
    EXPECT_EQ(extra, "MaxConns=2,MaxJumpers=2,SymTypes_MissingSymTexts=(1031;1031;1031;1031;1031)");

    options.MaxConns = 7;
    options.MissingSymbolTextSymbolTypes = {3, 0, 1031, 1, 2};
    options.PackSavedata(kinds, extra);
    EXPECT_EQ(extra, "MaxConns=7,MaxJumpers=2,SymTypes_MissingSymTexts=(3;0;1031;1;2)");
    const TDesignCheckOptions back = FromText(extra, kinds);
    EXPECT_EQ(back.MissingSymbolTextSymbolTypes, options.MissingSymbolTextSymbolTypes);
    EXPECT_EQ(back.MaxConns, 2);
}

TEST(DesignCheckOptionsTest, EqualityComparesEveryField)
{
    EXPECT_TRUE(TDesignCheckOptions::Empty().IsEqual(TDesignCheckOptions::Empty()));
    const TDesignCheckOptions a = FromText({}, 0x15);
    TDesignCheckOptions b = a;
    EXPECT_TRUE(a.IsEqual(b));
    b.MissingSymbolTextSymbolTypes[dcttRefID] = dcstCables;
    EXPECT_FALSE(a.IsEqual(b));
    // Starting again from a leaves a single differing field for each comparison.
    b = a;
    b.MaxJumpers = 3;
    EXPECT_FALSE(a.IsEqual(b));
    b = a;
    // This needs the kind to be among bits 0, 2 and 4, which 0x15 sets; otherwise Exclude would
    // change nothing.
    b.CheckKinds.Exclude(dcOnePointNet);
    EXPECT_FALSE(a.IsEqual(b));
}

TEST(DesignCheckOptionsTest, TheOptionsSurviveASettingsFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const String file = dir.filePath(QStringLiteral("KvnCad.INI"));
    TDesignCheckOptions options =
        FromText(QStringLiteral("SymTypes_MissingSymTexts=(5;6)"),
                 (Int64(1) << dcDoublePins) | (Int64(1) << 40) | (Int64(1) << 50));
    {
        // The inner scope ends this object before the file is opened again, so the checks read
        // stored values.
        TDefsObject defs(file, String());
        options.Save(defs);
        SaveOnlineCheckKinds(defs, TDesignCheckKinds{dcMissingPinName, dcNetBrokenNet});
    }
    TDefsObject defs(file, String());
    EXPECT_EQ(defs.CheckOption1(), (Int64(1) << dcDoublePins) | (Int64(1) << 40));
    TDesignCheckOptions back;
    back.Load(defs);
    EXPECT_TRUE(back.IsEqual(options));
    EXPECT_EQ(LoadOnlineCheckKinds(defs), (TDesignCheckKinds{dcMissingPinName, dcNetBrokenNet}));
}

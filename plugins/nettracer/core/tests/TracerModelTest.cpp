/*
 * Checks the rules behind the tracer window with plain values, without opening a form: flag
 * letters, page stepping, window placement, settings and the lookup of a net by pin handle. The
 * first three tests compare results with literals worked out in advance. The settings test writes
 * and reads a real INI file in a temporary folder, and the last one builds a small point table and
 * computes its netlist before querying it. The tests share no state, so they can run in any order.
 */
#include "plugins/nettracer/core/TracerModel.h"

#include "main/pointtable/tests/TableInput.h"

#include "platform/rtl/IniFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace nettracer;

TEST(NetTracerModel, LinkFlagLettersKeepTheirOrder)
{
    // A set bit may have no letter: 0x0800 has one bit set and yields an empty string, while the
    // five bits of 0x810B yield five letters.
    const struct {
        Word Flags;
        const char* Letters;
    } cases[] = {{0, ""}, {0x810B, "WJBRH"}, {0x7235, "WCSPFdDM"}, {0x0004, "C"}, {0x0800, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(LinkFlagLetters(c.Flags), QString::fromLatin1(c.Letters)) << c.Flags;
}

TEST(NetTracerModel, StepButtonsFollowTheHighlightedPages)
{
    // Pages 1 and 3 are highlighted. From page 2 both directions have a target (1 and 3); from
    // page 4 there is nothing ahead, so Next is -1 and its button is off.
    const TPageMap map{false, true, false, true, false};
    const struct {
        Integer Current;
        TStepButtons Buttons;
        Integer First, Prev, Next, Last;
    } cases[] = {
        {0, {true, false, true, true}, 1, -1, 1, 3}, {1, {false, false, true, true}, 1, -1, 3, 3},
        {2, {true, true, true, true}, 1, 1, 3, 3},   {3, {true, true, false, false}, 1, 1, -1, 3},
        {4, {true, true, false, true}, 1, 3, -1, 3},
    };
    // Button and target are separate answers: on page 1 the First button is off because the page
    // is already shown, yet the First target is still 1.
    for (const auto& c : cases) {
        EXPECT_EQ(StepButtons(map, c.Current), c.Buttons) << c.Current;
        EXPECT_EQ(StepTarget(map, c.Current, TStep::First), c.First) << c.Current;
        EXPECT_EQ(StepTarget(map, c.Current, TStep::Prev), c.Prev) << c.Current;
        EXPECT_EQ(StepTarget(map, c.Current, TStep::Next), c.Next) << c.Current;
        EXPECT_EQ(StepTarget(map, c.Current, TStep::Last), c.Last) << c.Current;
    }
    // Nothing highlighted (or no map at all): every button is off.
    EXPECT_EQ(StepButtons(TPageMap(4, false), 2), TStepButtons{});
    EXPECT_EQ(StepButtons(TPageMap(), 0), TStepButtons{});
    EXPECT_EQ(StepTarget(TPageMap(4, false), 2, TStep::First), -1);
}

TEST(NetTracerModel, WindowComesBackInsideTheScreenHoldingIt)
{
    // Clamping moves a window and keeps its size. On the primary screen the limits for 160 x 258
    // are 1280 - 160 = 1120 and 1024 - 258 = 766.
    const QRect primary(0, 0, 1280, 1024);
    const QRect second(1280, 0, 1920, 1080);
    const QList<QRect> both{primary, second};
    // Saved on a larger screen: clamped into the one left.
    EXPECT_EQ(BoundsOnScreen(QRect(2500, 900, 160, 258), {primary}, 0), QRect(1120, 766, 160, 258));
    // Kept on the second monitor instead of jumping to the primary one.
    EXPECT_EQ(BoundsOnScreen(QRect(2500, 100, 160, 258), both, 0), QRect(2500, 100, 160, 258));
    // The second screen ends at x = 1280 + 1920 = 3200, so the left edge stops at 3200 - 160 =
    // 3040 and the top at 1080 - 258 = 822.
    EXPECT_EQ(BoundsOnScreen(QRect(3100, 900, 160, 258), both, 0), QRect(3040, 822, 160, 258));
    // Off every screen: the primary one.
    EXPECT_EQ(BoundsOnScreen(QRect(-500, -50, 160, 258), both, 0), QRect(0, 0, 160, 258));
    // Larger than the screen: left and top win.
    EXPECT_EQ(BoundsOnScreen(QRect(100, 100, 2000, 258), {primary}, 0), QRect(0, 100, 2000, 258));
}

TEST(NetTracerModel, SettingsRoundTripWithVersions)
{
    QTemporaryDir dir;
    const String file = dir.filePath(QString::fromLatin1(SettingsFile));
    TTravineSettings written;
    // FormHeight is not set here, so the 500 expected below is the default making the round trip.
    // The negative FormPosY shows that the sign survives.
    written.FormPosX = 900;
    written.FormPosY = -20;
    written.FormWidth = 300;
    written.ExpandedForm = true;
    written.SelectionMode = 1;
    written.ThroughBusbars = true;
    written.InvertSelection = true;
    {
        TMemIniFile ini(file);
        WriteSettings(ini, written);
    }
    TTravineSettings read;
    {
        TMemIniFile ini(file);
        ReadSettings(ini, read);
        EXPECT_EQ(ini.ReadString(QStringLiteral("TravineSetup"), QStringLiteral("DllVersion"), {}),
                  QStringLiteral("1.0.7.2"));
        EXPECT_EQ(
            ini.ReadString(QStringLiteral("TravineSetup"), QStringLiteral("LinklistVersion"), {}),
            QStringLiteral("4.6.0"));
    }
    EXPECT_EQ(read.FormPosX, 900);
    EXPECT_EQ(read.FormPosY, -20);
    EXPECT_EQ(read.FormWidth, 300);
    EXPECT_EQ(read.FormHeight, 500);
    EXPECT_TRUE(read.ExpandedForm);
    EXPECT_EQ(read.SelectionMode, 1);
    EXPECT_FALSE(read.ThroughTerminals);
    EXPECT_TRUE(read.ThroughBusbars);
    EXPECT_FALSE(read.AdditiveSelection);
    EXPECT_TRUE(read.InvertSelection);
    // Busbars alone give 2, terminals and busbars together give 3, and links mode gives 0 whatever
    // the boxes say.
    EXPECT_EQ(MetapinMode(read), 2);
    // The through-options count only in nets mode.
    read.SelectionMode = 0;
    read.ThroughTerminals = true;
    EXPECT_EQ(MetapinMode(read), 0);
    read.SelectionMode = 1;
    EXPECT_EQ(MetapinMode(read), 3);

    // A file without the section leaves the defaults.
    TTravineSettings defaults;
    defaults.FormPosX = 1110;
    TMemIniFile empty(dir.filePath(QStringLiteral("none.ini")));
    ReadSettings(empty, defaults);
    EXPECT_EQ(defaults.FormPosX, 1110);
    EXPECT_EQ(defaults.FormWidth, 240);
}

TEST(NetTracerModel, PinHandleFindsItsNetWithoutTheHost)
{
    using namespace pttest;
    TTableInput in;
    // The line joins pin 0 of the first symbol to the pin of the second, so handles 7001 and 7003
    // must lead to the same single entry. Pin 1 at (0, 3000) lies off that line.
    const THandle a = in.Symbol(0, {Pt(0, 0), Pt(0, 3000)});
    const THandle b = in.Symbol(0, {Pt(5000, 0)});
    in.Line({Pt(0, 0), Pt(5000, 0)});
    auto table = in.Build(Word(TraceOptions(true).Mask()));
    TNaiveNetlist netlist;
    table->ComputeNetlist(netlist);
    TPinHandleMap map;
    map.Add(7001, a, 0);
    map.Add(7002, a, 1);
    map.Add(7003, b, 0);

    TLinklistIndices fromB;
    FastFindIndicesFromPinHandle(*table, netlist, map, 7003, true, fromB);
    TLinklistIndices fromA;
    FastFindIndicesFromPinHandle(*table, netlist, map, 7001, true, fromA);
    ASSERT_EQ(fromB.size(), 1u);
    EXPECT_EQ(fromA, fromB);
    EXPECT_EQ(fromB[0].LinkIndex, -1);

    TLinklistIndices unknown;
    // A handle missing from the map is no error; the result just stays empty.
    FastFindIndicesFromPinHandle(*table, netlist, map, 9999, true, unknown);
    EXPECT_TRUE(unknown.empty());
}

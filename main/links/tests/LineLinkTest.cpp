/*
 * Checks how line and arc links gather properties, reset, write them back and present them as
 * dialog texts and selector positions. Whole objects are compared through fingerprints, so a
 * property that is wrongly written or forgotten shows without a check of its own. Most line tests
 * start from the plain line built by Line(), whose pen width of 250 several expectations rely on.
 * The length cases run one test body over a table of units and texts.
 */
#include "links/LineLink.h"
#include "links/tests/LinkTestSupport.h"
#include "main/model/tests/LineTestSupport.h"
#include "model/Lines.h"
#include "model/Texts.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>

using linetest::MakeLine;
using linktest::LineFingerprint;

namespace {

// Returns an owning pointer; tests that put the line into a list call release() so that it is not
// deleted twice.
std::unique_ptr<TGdrLine> Line(TLineStyle AStyle = ls_Solid, Integer ADistance = 0)
{
    return std::unique_ptr<TGdrLine>(MakeLine({{0, 0}, {10000, 0}}, AStyle, ADistance));
}

// Two lines of the same look: one differs from the other in every carried property.
std::unique_ptr<TGdrLine> OddLine()
{
    auto L = Line(ls_SolidBox, 4000);
    L->SetPenWidth(500);
    L->SetPenIndex(3);
    L->SetFillStyle(fs_Cross);
    L->SetUseAltPen(true);
    L->SetVisible(false);
    L->SetExtended(true);
    L->SetOpen(true);
    return L;
}

} // namespace

TEST(LineLinkTest, GatheringKeepsOnlyWhatAllLinesShare)
{
    TLineLink Link;
    TLines Empty(0);
    Link.GetLines(&Empty);
    EXPECT_EQ(Link.Count(), 0);
    // The low 16 status bits hold validity flags. The three flags checked next are plain members
    // outside the status word and need their own look.
    EXPECT_EQ(Link.Status() & 0xFFFF, 0u);
    EXPECT_FALSE(Link.FIsWithArrowValid || Link.FIsWithIsolationValid ||
                 Link.FIsWithoutWireNosValid);

    TLines Lines(0);
    Lines.Add(Line().release());
    auto Wide = Line();
    // The widths come in as 250, 700, 250. The second clears the flag and the third must not set
    // it again, although it equals the stored 250.
    Wide->SetPenWidth(700);
    Lines.Add(Wide.release());
    Lines.Add(Line().release()); // equal to the first: the width stays undetermined
    Link.GetLines(&Lines);
    EXPECT_EQ(Link.Count(), 3);
    EXPECT_FALSE(Link.PenWidthValid());
    EXPECT_TRUE(Link.LineStyleValid() && Link.PenIndexValid() && Link.VisibleValid() &&
                Link.ElectricalValid() && Link.FIsWithArrowValid);
    EXPECT_EQ(Link.StringPenWidth(), "");
    Link.SetLastValidMode(true);
    EXPECT_EQ(Link.StringPenWidth(), "0.25") << "the first line's width is the last valid one";
    Link.SetLastValidMode(false);

    // Assigning without a reset keeps the flags; a reset clears flags and count, not values.
    Link.SetAssignData(true);
    EXPECT_FALSE(Link.CompareData());
    EXPECT_TRUE(Link.LineStyleValid());
    EXPECT_EQ(Link.Count(), 3);
    // Stored just before the reset, so that the checks below can tell a cleared flag from a
    // cleared value.
    Link.SetIsWithInsulation(true);
    Link.SetCompareData(false);
    EXPECT_EQ(Link.Count(), 0);
    EXPECT_FALSE(Link.LineStyleValid() || Link.FIsWithIsolationValid);
    EXPECT_TRUE(Link.IsWithInsulation()) << "a reset keeps the stored values";
    // The stored width is still that of the first line: the differing 700 cleared the flag without
    // replacing the value.
    EXPECT_EQ(Link.PenWidth(), 250);
}

TEST(LineLinkTest, BoxDistanceComesOnlyFromTheFirstBoxLine)
{
    auto Box = Line(ls_SolidBox, 4000), Solid = Line();
    TLineLink Link;
    Link.GetLine(Box.get());
    // The solid line makes the style differ but contributes no distance, so the 4000 of the box
    // line stays determined.
    Link.GetLine(Solid.get());
    EXPECT_FALSE(Link.LineStyleValid());
    EXPECT_TRUE(Link.DistanceValid());
    EXPECT_EQ(Link.Distance(), 4000);

    // The same two lines in the other order, after a reset. Now the first line assigns no
    // distance, and comparing with the box line can clear a flag but not set one.
    Link.SetCompareData(false);
    Link.GetLine(Solid.get());
    Link.GetLine(Box.get());
    EXPECT_FALSE(Link.DistanceValid()) << "the solid line assigned no distance";
}

TEST(LineLinkTest, ApplyingFollowsTheLineStyle)
{
    TLineLink Link;
    // Starts with no flag set and in assigning mode, so that style and electrical are the
    // properties the link writes.
    Link.SetAllValidFlags(false);
    Link.SetAssignData(true);
    Link.SetLineStyle(ls_SolidBox);
    Link.SetElectrical(false);
    auto Wire = Line();
    // The opposite of the link's value, so that a write would be noticed.
    Wire->SetElectrical(true);
    Link.SetLine(Wire.get());
    EXPECT_EQ(Wire->LineStyle(), ls_SolidBox);
    EXPECT_TRUE(Wire->Electrical()) << "a box line keeps its electrical flag";

    TLineLink Solid;
    Solid.SetLineStyle(ls_Solid);
    // A determined distance that does not fit the style: the solid style has to win, and the box
    // must end with 0, not 4000.
    Solid.SetDistance(4000);
    auto Box = Line(ls_SolidBox, 4000);
    Solid.SetLine(Box.get());
    EXPECT_EQ(Box->LineStyle(), ls_Solid);
    EXPECT_EQ(Box->Distance(), 0) << "a solid style resets the box distance";
}

TEST(LineLinkTest, NothingValidChangesNothing)
{
    auto Source = OddLine(), Target = Line();
    Target->SetElectrical(true);
    TLineLink Link;
    Link.GetLine(Source.get());
    // The link still holds the odd line's values here, so a write that ignores a cleared flag
    // would change the target's fingerprint.
    Link.SetCompareData(false);
    const std::string Before = LineFingerprint(*Target);
    Link.SetLine(Target.get());
    EXPECT_EQ(LineFingerprint(*Target), Before);
}

TEST(LineLinkTest, RoundTripCarriesEveryPropertyAndOnlyTheValidOnes)
{
    // Runs both ways, a plain source onto an odd target and the reverse, so that properties have
    // to be switched on as well as off.
    for (bool Box : {false, true}) {
        auto Source = Box ? OddLine() : Line();
        // These are set just for the source that is not a box, since a box style does not carry
        // the electrical flag, as the test above shows.
        if (!Box) {
            Source->SetPenWidth(350);
            Source->SetPenIndex(5);
            Source->SetElectrical(true);
            Source->SetJumperLink(true);
            Source->SetWithArrows(true);
            Source->SetWithInsulations(true);
            Source->SetWithOutWireNo(true);
            Source->SetLineStyle(ls_Dash);
        }
        auto Target = Box ? Line() : OddLine();
        TLineLink Link;
        Link.GetLine(Source.get());
        Link.SetLine(Target.get());
        EXPECT_EQ(LineFingerprint(*Target), LineFingerprint(*Source)) << "box " << Box;
    }
    // One valid property: only the pen index moves.
    auto Source = OddLine(), Target = Line();
    TLineLink Link;
    Link.GetLine(Source.get());
    Link.SetCompareData(false);
    // Setting the flag by hand brings back the value 3 that the reset left stored, with no need to
    // gather again.
    Link.SetPenIndexValid(true);
    auto Expected = Line();
    Expected->SetPenIndex(3);
    Link.SetLine(Target.get());
    EXPECT_EQ(LineFingerprint(*Target), LineFingerprint(*Expected));
}

TEST(LineLinkTest, ResetKeepsInsulationArrowAndWireNumberValues)
{
    auto L = Line();
    L->SetWithInsulations(true);
    L->SetWithArrows(true);
    TLineLink Link;
    Link.GetLine(L.get());
    Link.SetCompareData(false);
    // A reset that cleared nothing but the status word would miss these three, as they are
    // separate members.
    EXPECT_FALSE(Link.FIsWithArrowValid || Link.FIsWithIsolationValid ||
                 Link.FIsWithoutWireNosValid);
    EXPECT_TRUE(Link.IsWithInsulation() && Link.IsWithArrow());
    EXPECT_FALSE(Link.IsWithoutWireNos());
}

TEST(LineLinkTest, AWrongListElementRaisesBeforeAnythingChanges)
{
    TLines Lines(0);
    Lines.Add(Line().release());
    // The text stands behind a proper line on purpose: checking and writing element by element
    // would have changed that line before the error.
    Lines.Add(new TGdrText(QStringLiteral("x"), 0, 25, 0, to_LB, 0, {}));
    TLineLink Link;
    Link.SetPenWidth(900);
    try {
        Link.SetLines(&Lines);
        // Reached if no exception comes; FAIL() then ends the test.
        FAIL() << "no error";
    } catch (const EInvalidCast& E) {
        // The message has to name the position of the wrong element, 1 counted from 0, and its
        // class.
        EXPECT_TRUE(E.Message().contains(u"1")) << E.Message().toStdString();
        EXPECT_TRUE(E.Message().contains(u"TGdrText")) << E.Message().toStdString();
    }
    EXPECT_EQ(Lines.Line(0)->PenWidth(), 250) << "the first line was not written";
}

// ---- presentation

struct TLengthCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* Name;
    // The unit in which lengths are shown. By the names of the cases, 2 is millimetre, 3
    // centimetre and 6 inch.
    int MeasureUnit;
    // Decides how a number without a suffix is read while the measuring unit is millimetre.
    int SystemUnit;
    const char* Text;
    Integer Stored; // 0: does not parse
    // Not looked at when Stored is 0, because the test returns before it shows anything.
    const char* Shown;
};

// Has no state of its own and serves to hand the cases to the test.
class LengthTextTest : public testing::TestWithParam<TLengthCase> {};

TEST_P(LengthTextTest, PenWidthReadsTheUnitAndShowsTheMeasuringUnit)
{
    const TLengthCase& C = GetParam();
    linktest::TUnits Units(C.MeasureUnit, C.SystemUnit);
    TLineLink Link;
    // A value that no case stores, so a failed parse that changes the width anyway is noticed.
    Link.SetPenWidth(111);
    Link.SetStringPenWidth(QString::fromUtf8(C.Text));
    if (C.Stored == 0) {
        EXPECT_FALSE(Link.PenWidthValid());
        EXPECT_EQ(Link.PenWidth(), 111) << "the stored value stays";
        return;
    }
    EXPECT_TRUE(Link.PenWidthValid());
    EXPECT_EQ(Link.PenWidth(), C.Stored);
    EXPECT_EQ(Link.StringPenWidth().toStdString(), C.Shown);
}

// Lengths are stored in thousandths of a millimetre: 0.5 inch is 12.7 mm and gives 12700. A suffix
// overrides both units. Without one, "0.5" is read as inches when inches are the measuring unit,
// even with centimetre as system unit, while under millimetre the system unit decides, so "1" with
// system centimetre gives 10000. The shown text follows the measuring unit: 10000 is "10.0" in
// millimetres and "0.394" in inches.
INSTANTIATE_TEST_SUITE_P(
    Units, LengthTextTest,
    testing::Values(TLengthCase{"mm_bare", 2, 2, "0.25", 250, "0.25"},
                    TLengthCase{"mm_comma", 2, 2, "0,25", 250, "0.25"},
                    TLengthCase{"inch_bare", 6, 2, "0.01", 254, "0.01"},
                    TLengthCase{"inch_mm_suffix", 6, 2, "10 mm", 10000, "0.394"},
                    TLengthCase{"inch_cm_suffix", 6, 2, "1 cm", 10000, "0.394"},
                    TLengthCase{"inch_inch_suffix", 6, 2, "0.5\"", 12700, "0.5"},
                    TLengthCase{"mm_inch_suffix", 2, 2, "0.5\"", 12700, "12.7"},
                    TLengthCase{"mm_bare_half", 2, 2, "0.5", 500, "0.5"},
                    TLengthCase{"mm_mm_suffix", 2, 2, "10 mm", 10000, "10.0"},
                    TLengthCase{"mm_cm_suffix", 2, 2, "1 cm", 10000, "10.0"},
                    TLengthCase{"system_inch_bare", 2, 6, "0.5", 12700, "12.7"},
                    TLengthCase{"system_inch_mm_suffix", 2, 6, "10 mm", 10000, "10.0"},
                    TLengthCase{"system_cm_bare", 2, 3, "1", 10000, "10.0"},
                    TLengthCase{"inch_system_cm_bare", 6, 3, "0.5", 12700, "0.5"},
                    TLengthCase{"blank", 2, 2, "  ", 0, ""},
                    TLengthCase{"garbage", 2, 2, "abc", 0, ""},
                    TLengthCase{"zero", 2, 2, "0", 0, ""}),
    [](const testing::TestParamInfo<TLengthCase>& I) { return std::string(I.param.Name); });

TEST(LineLinkTest, StyleSelectorPositionsComeFromTheMainWindow)
{
    // The present link is asked for just when there is one, and is kept to be put back at the end.
    const bool Had = HasMainFormLink();
    const TMainFormLink Old = Had ? MainFormLink() : TMainFormLink();
    TMainFormLink Link = Old;
    Link.LineStyleFills = [] {
        // fs_Solid stands at 1 and at 3, so the way back from fill to position is ambiguous and
        // the checks below can show which entry wins.
        return std::vector<Integer>{fs_None, fs_Solid, fs_Cross, fs_Solid};
    };
    Link.LineTypeItems = [] { return std::vector<String>{"A", "B", "O", "A"}; };
    Link.SelectedLineStyle = [] { return std::optional<Integer>(ls_SolidBox); };
    SetMainFormLink(Link);
    TLineLink L;
    L.SetIntegerFillStyle(2);
    EXPECT_TRUE(L.FillStyleValid());
    EXPECT_EQ(L.FillStyle(), fs_Cross);
    EXPECT_EQ(L.IntegerFillStyle(), 2) << "no later entry has the same fill";
    L.SetIntegerFillStyle(1);
    EXPECT_EQ(L.IntegerFillStyle(), 3) << "the last entry with that fill";
    // Position -1 means nothing is selected: the fill becomes undetermined and is shown as -1
    // again.
    L.SetIntegerFillStyle(-1);
    EXPECT_FALSE(L.FillStyleValid());
    EXPECT_EQ(L.IntegerFillStyle(), -1);
    // Position 0 is an "A" entry, yet the box style comes out, so the style is taken from
    // SelectedLineStyle and not from the position.
    L.SetIntegerLineStyle(0);
    EXPECT_EQ(L.LineStyle(), ls_SolidBox) << "the selector's selected style";
    EXPECT_EQ(L.IntegerLineStyle(), 2);
    L.ChangeLineStyle(ls_Solid);
    // ls_Solid matches both "A" entries, 0 and 3, and again the last one is reported.
    EXPECT_EQ(L.IntegerLineStyle(), 3);
    // Puts the earlier link back for later tests. The checks above are EXPECT ones, which do not
    // leave the test early, so this runs even after a failed check.
    SetMainFormLink(Old);
}

TEST(LineLinkTest, PenPositionSwapsFourteenAndFifteen)
{
    TLineLink L;
    // The swap is its own inverse, so each pair is checked from pen to position and back; 3 stands
    // for a pen that keeps its place.
    for (auto [Pen, Position] : {std::pair{14, 15}, {15, 14}, {3, 3}}) {
        L.ChangePenIndex(Pen);
        EXPECT_EQ(L.IntegerPenIndex(), Position);
        L.SetIntegerPenIndex(Position);
        EXPECT_EQ(L.PenIndex(), Pen);
    }
}

// ---- arcs

TEST(ArcLinkTest, RoundTripAndPresentation)
{
    linktest::TUnits Units(2, 2);
    // Angles are in tenths of a degree and lengths in thousandths of a millimetre, so 450 shows as
    // "45.0" and the radius 5000 as "5.0".
    TArc Source({0, 0, 0}, 5000, 450, 1800, 4, 350), Target({0, 0, 0}, 10000, 0, 3600, 7, 250);
    Source.SetEllipsFactor(100);
    Source.SetFilled(true);
    Source.SetUseAltPen(true);
    TArcLink Link;
    Link.GetArc(&Source);
    EXPECT_EQ(Link.StringEllipsFactor(), "2.0");
    EXPECT_EQ(Link.StringStartAng(), "45.0");
    EXPECT_EQ(Link.StringRadius(), "5.0");
    const std::string Untouched = linktest::ArcFingerprint(Target);
    // First the reset link must change nothing. Then setting the flags alone makes the same stored
    // values valid again, and the target must match the source in full.
    Link.SetCompareData(false);
    Link.SetArc(&Target);
    EXPECT_EQ(linktest::ArcFingerprint(Target), Untouched);
    Link.SetAllValidFlags(true);
    Link.SetArc(&Target);
    EXPECT_EQ(linktest::ArcFingerprint(Target), linktest::ArcFingerprint(Source));

    // A text that does not parse clears the flag and leaves the stored 100 as it was.
    Link.SetStringEllipsFactor("x");
    EXPECT_FALSE(Link.EllipsFactorValid());
    EXPECT_EQ(Link.EllipsFactor(), 100);
    // 12.25 degrees are 122.5 tenths, so rounding halves upwards would give 123 here.
    Link.SetStringEndAng("12.25");
    EXPECT_EQ(Link.EndAng(), 122) << "a half goes to the even neighbour";
    // An empty angle counts as undetermined, not as 0.
    Link.SetStringEndAng("");
    EXPECT_FALSE(Link.EndAngValid());
}

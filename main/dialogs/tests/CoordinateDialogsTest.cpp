/*
 * Drives the coordinate entry form and the spacing form through scripted answers and compares the
 * points and options they hand back. Typed text goes into the edit boxes as a user would enter it,
 * and the results are read in coordinate units, 1000 to the millimetre. Both forms remember
 * choices between calls, so the fixture clears that memory around each test, while calls within
 * one test rely on it. A bad value or Cancel has to leave the caller's point as it was.
 */
#include "dialogs/CoordinateDialogs.h"

#include "foundation/Language.h"
#include "foundation/Units.h"
#include "main/dialogs/tests/FormAnswer.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using TEditorSpaceDialog = editordialogs::TSpaceDialog;

// Passed as the unit of the dialogs: a bare "10" is then read as 10 mm, which is 10000, while a
// text with its own unit such as "1cm" is read by that unit.
constexpr int Mm = 2;
// The largest 32-bit signed value, where sums have to stop instead of wrapping round to negative.
constexpr Integer MaxCoord = 2147483647;

class CoordinateDialogsTest : public ::testing::Test {
protected:
    // The remembered mode and options outlive a dialog, so they are cleared before and after;
    // otherwise a test would depend on which one ran before it.
    CoordinateDialogsTest() { ResetCoordinateDialogMemory(); }
    ~CoordinateDialogsTest() override { ResetCoordinateDialogMemory(); }
    template <class T, class F> void Answer(int AResult, F AFill)
    {
        dlgtest::AnswerForm<T>(Answerer, AResult, AFill);
    }
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
};

// One entry and its result. Mode is 0 for absolute, 1 for relative and 2 for polar, where X holds
// the length and Y the angle in degrees. Z is typed in for 3-D entries that are not polar.
struct TPointCase {
    const char* Name;
    int Mode;
    bool With3D;
    int Plane;
    // Last is the reference point that relative and polar entries start from; Origin is the zero
    // point of absolute entries and supplies Z in 2-D.
    T3DLongPoint Last, Origin;
    const char *X, *Y, *Z;
    T3DLongPoint Expected;
};

TEST_F(CoordinateDialogsTest, EnteredPointsInEveryMode)
{
    // Gives one leg of a polar step, rounded to the nearest unit. For 10000 at 45.5 degrees the
    // cosine leg is 7009 and the sine leg 7133.
    const auto Deg = [](double L, double A, bool Sin) {
        const double R = A / 180.0 * std::numbers::pi;
        return static_cast<Integer>(std::llround(L * (Sin ? std::sin(R) : std::cos(R))));
    };
    // Absolute adds the origin: "1cm" is 10000, plus 100 gives 10100. Relative adds to Last: 5000
    // + 10000 gives 15000, whatever the origin. Plane 1 turns the polar angle from X towards Z, so
    // 90 degrees takes Z from 3000 to 13000; plane 2 starts along Y, so 0 degrees takes Y from
    // 2000 to 12000. In 2-D, Z is the origin's 4000 and not the 900 of Last. One metre added to
    // MaxCoord - 10 stops at MaxCoord.
    const TPointCase Cases[] = {
        {"relative from X 5 mm",
         1,
         true,
         0,
         {5000, 0, 0},
         {0, 0, 0},
         "10",
         "0",
         "0",
         {15000, 0, 0}},
        {"relative, origin added",
         1,
         true,
         0,
         {5000, 1000, 0},
         {1000, 2000, 3000},
         "10",
         "0",
         "1mm",
         {15000, 1000, 1000}},
        {"absolute with units of its own",
         0,
         true,
         0,
         {0, 0, 0},
         {100, 0, 0},
         "1cm",
         "2.5",
         "0",
         {10100, 2500, 0}},
        {"polar 10 mm at 90 deg", 2, true, 0, {0, 0, 0}, {0, 0, 0}, "10", "90", "", {0, 10000, 0}},
        {"polar length 0 is the reference point",
         2,
         true,
         0,
         {7000, -3000, 2000},
         {1000, 1000, 1000},
         "0",
         "30",
         "",
         {7000, -3000, 2000}},
        {"polar comma angle",
         2,
         true,
         0,
         {0, 0, 0},
         {0, 0, 0},
         "10",
         "45,5",
         "",
         {Deg(10000, 45.5, false), Deg(10000, 45.5, true), 0}},
        {"polar in XZ keeps Y",
         2,
         true,
         1,
         {1000, 2000, 3000},
         {0, 0, 0},
         "10",
         "90",
         "",
         {1000, 2000, 13000}},
        {"polar in YZ keeps X",
         2,
         true,
         2,
         {1000, 2000, 3000},
         {0, 0, 0},
         "10",
         "0",
         "",
         {1000, 12000, 3000}},
        {"2-D: Z is the origin's",
         1,
         false,
         0,
         {0, 0, 900},
         {0, 0, 4000},
         "1",
         "1",
         "",
         {1000, 1000, 4000}},
        {"2-D polar: Z is the origin's",
         2,
         false,
         0,
         {0, 0, 900},
         {0, 0, 4000},
         "1",
         "0",
         "",
         {1000, 0, 4000}},
        {"relative sums saturate",
         1,
         true,
         0,
         {MaxCoord - 10, 0, 0},
         {0, 0, 0},
         "1m",
         "0",
         "0",
         {MaxCoord, 0, 0}},
        {"polar sums saturate",
         2,
         true,
         0,
         {MaxCoord - 10, 0, 0},
         {0, 0, 0},
         "1m",
         "0",
         "",
         {MaxCoord, 0, 0}},
    };
    for (const TPointCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Capturing C by reference is enough, because InputCoordinates runs the lambda within the
        // same pass of the loop.
        Answer<TXYInputDialog>(1, [&C](TXYInputDialog& F) {
            (C.Mode == 0 ? F.AbsoluteBtn : C.Mode == 1 ? F.RelativeBtn : F.PolarBtn)->click();
            // The texts go in after the mode click, since changing the mode rewrites the entry
            // boxes.
            F.NewX->setText(QString::fromUtf8(C.X));
            F.NewY->setText(QString::fromUtf8(C.Y));
            if (C.With3D && C.Mode != 2)
                F.NewZ->setText(QString::fromUtf8(C.Z));
        });
        T3DLongPoint P;
        ASSERT_TRUE(InputCoordinates(C.With3D, Mm, C.Last, P, C.Plane, C.Origin));
        EXPECT_EQ(P.X, C.Expected.X);
        EXPECT_EQ(P.Y, C.Expected.Y);
        EXPECT_EQ(P.Z, C.Expected.Z);
    }
    EXPECT_EQ(Answerer.Pending(), 0);
}

TEST_F(CoordinateDialogsTest, BadValuesAndCancelLeaveThePoint)
{
    // Three different non-zero values, so that a change to any one coordinate shows.
    const T3DLongPoint Kept{1, 2, 3};
    const std::pair<int, const char*> Bad[] = {{1, "abc"}, {2, "x"}, {0, "5q"}};
    for (const auto& [Mode, YText] : Bad) {
        SCOPED_TRACE(Mode);
        Answer<TXYInputDialog>(1, [Mode, YText](TXYInputDialog& F) {
            (Mode == 0 ? F.AbsoluteBtn : Mode == 1 ? F.RelativeBtn : F.PolarBtn)->click();
            // X is valid and Y is not: a dialog that stored X before it had read Y would fail the
            // comparison with Kept.
            F.NewX->setText(QStringLiteral("5"));
            F.NewY->setText(QString::fromUtf8(YText));
        });
        T3DLongPoint P = Kept;
        EXPECT_FALSE(InputCoordinates(true, Mm, {}, P, 0, {}));
        EXPECT_EQ(P, Kept);
    }
    Answer<TXYInputDialog>(0, [](TXYInputDialog&) {});
    T3DLongPoint P = Kept;
    EXPECT_FALSE(InputCoordinates(true, Mm, {}, P, 0, {}));
    EXPECT_EQ(P, Kept);
}

TEST_F(CoordinateDialogsTest, TheFormShowsTheReferenceAndRemembersItsMode)
{
    Answer<TXYInputDialog>(0, [](TXYInputDialog& F) {
        // The form is answered Cancel, so these checks look at how it opens and how it reacts to a
        // click, not at a result.
        EXPECT_EQ(F.windowTitle(), GetLanguageText(73) + QStringLiteral(" (mm)"));
        EXPECT_TRUE(F.AbsoluteBtn->isChecked()) << "absolute at first";
        EXPECT_EQ(F.LastXVal->text(), FormatLengthInUnit(4000, u'2', Mm) + QStringLiteral("mm"));
        // In absolute mode the entry boxes start from the reference, so accepting at once would
        // repeat that point.
        EXPECT_EQ(F.NewX->text(), F.LastXVal->text());
        EXPECT_EQ(F.NewY->text(), F.LastYVal->text());
        EXPECT_TRUE(F.LastZVal->isHidden() && F.NewZ->isHidden()) << "2-D";
        F.PolarBtn->click();
        // Polar starts from zero, shows the length label in place of X and locks Z, as the step
        // stays within one plane.
        EXPECT_EQ(F.NewX->text(), QStringLiteral("0"));
        EXPECT_TRUE(F.X->isHidden());
        EXPECT_FALSE(F.LengthV->isHidden());
        EXPECT_FALSE(F.NewZ->isEnabled());
    });
    T3DLongPoint P;
    // Reference 5 mm less an origin of 1 mm.
    InputCoordinates(false, Mm, {5000, 0, 0}, P, 0, {1000, 0, 0});
    // Cancelled, yet the mode chosen last is the next dialog's.
    Answer<TXYInputDialog>(0, [](TXYInputDialog& F) {
        EXPECT_TRUE(F.PolarBtn->isChecked());
        EXPECT_FALSE(F.NewZ->isHidden()) << "3-D";
        EXPECT_EQ(F.NewY->text(), QStringLiteral("0"));
        F.AbsoluteBtn->click();
        // Going back to absolute puts the reference into the boxes again in place of the polar
        // zeros.
        EXPECT_EQ(F.NewX->text(), F.LastXVal->text());
    });
    InputCoordinates(true, Mm, {}, P, 0, {});
}

TEST_F(CoordinateDialogsTest, SpacingOptionsAreRememberedOnOkOnly)
{
    // Both start as true, so finding false after Cancel proves that the dialog wrote the
    // remembered options out.
    bool Align = true, Sort = true;
    T3DLongPoint D{1, 1, 1};
    // Cancel: the remembered options (off at first), the distance untouched.
    Answer<TEditorSpaceDialog>(0, [](TEditorSpaceDialog& F) {
        EXPECT_EQ(F.windowTitle(), GetLanguageText(794));
        EXPECT_EQ(F.DistanceGrp->title(), GetLanguageText(795) + QStringLiteral(" (mm)"));
        // Ticked and then cancelled: Align must still come back false.
        F.AlignChkBox->setChecked(true);
    });
    EXPECT_FALSE(ShowSpaceDialog(true, true, Align, D, Mm, Sort));
    EXPECT_FALSE(Align);
    EXPECT_FALSE(Sort);
    EXPECT_EQ(D, (T3DLongPoint{1, 1, 1}));

    D = {};
    Answer<TEditorSpaceDialog>(1, [](TEditorSpaceDialog& F) {
        EXPECT_EQ(F.XDistance->text(), QStringLiteral("0")) << "a zero distance";
        EXPECT_TRUE(F.ZLabel->isHidden() && F.ZDistance->isHidden()) << "2-D";
        EXPECT_TRUE(F.AlfaSortChkBox->isHidden());
        F.AlignChkBox->setChecked(true);
        // A comma is accepted as decimal sign, so 12,5 mm becomes 12500, and 2cm becomes 20000
        // although the form works in mm.
        F.XDistance->setText(QStringLiteral("12,5"));
        F.YDistance->setText(QStringLiteral("2cm"));
    });
    ASSERT_TRUE(ShowSpaceDialog(false, false, Align, D, Mm, Sort));
    EXPECT_TRUE(Align);
    EXPECT_FALSE(Sort);
    EXPECT_EQ(D, (T3DLongPoint{12500, 20000, 0}));

    // The next call starts from them; a distance that does not parse answers false.
    Answer<TEditorSpaceDialog>(1, [](TEditorSpaceDialog& F) {
        EXPECT_TRUE(F.AlignChkBox->isChecked());
        EXPECT_FALSE(F.AlfaSortChkBox->isHidden());
        // The distance of 20000 comes back as 20 mm with two decimals and the program's own
        // decimal separator.
        EXPECT_EQ(F.YDistance->text(),
                  QStringLiteral("20") + ProgramDecimalSeparator() + QStringLiteral("00mm"));
        F.ZDistance->setText(QStringLiteral("z"));
    });
    // Cleared by hand, so the true found below can come only from the dialog's memory, even though
    // the call answers false.
    Align = false;
    EXPECT_FALSE(ShowSpaceDialog(true, true, Align, D, Mm, Sort));
    EXPECT_TRUE(Align);
    // X and Y parse here and Z does not, and the whole distance stays as it was.
    EXPECT_EQ(D, (T3DLongPoint{12500, 20000, 0}));
}

} // namespace

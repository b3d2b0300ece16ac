/*
 * Runs the measurement dialog through scripted answers and checks both what it displays and what
 * it writes back. Show queues the answer, opens the dialog and lets the test work on the live
 * form; the results then land in the shared Data record. Sizes are in micrometres, and the unit
 * numbers used here are 1 for um, 2 for mm, 3 for cm and 6 for inches.
 */
#include "datadialogs/MeasureDialog.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

class MeasureDialogTest : public testing::Test {
protected:
    // The figure source is global; clearing it keeps one test's states out of the next.
    ~MeasureDialogTest() override { SetFigureStatesSource(nullptr); }
    // The answer is queued first because the dialog call does not return until it is answered.
    // Data carries over from one call to the next.
    bool Show(int AResult, bool AExisting, Integer ASize, std::function<void(TMeasureDialog&)> AUse)
    {
        Answerer.Then(TDialogKind::Form, AResult, [AUse](TDialogRequest& R) {
            auto* F = qobject_cast<TMeasureDialog*>(R.Form);
            ASSERT_NE(F, nullptr);
            AUse(*F);
        });
        return ShowMeasureDialog(AExisting, ASize, Data);
    }
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
    TMeasureData Data;
};

TEST_F(MeasureDialogTest, TheCaptionPicksTheUnitThatFitsTheValue)
{
    struct TCase {
        const char* Name;
        Integer Size;
        Integer StoredUnit, Unit;
        const char* Caption;
    } const Cases[] = {
        {"50 mm stored as cm", 50000, 3, 2, "[50.000mm]"},
        {"half a millimetre", 500, 2, 1, "[500um]"},
        {"inch stays inch", 180000, 6, 6, "[7.087\"]"},
    };
    for (const TCase& C : Cases) {
        Data.UnitNo = C.StoredUnit;
        EXPECT_TRUE(Show(1, false, C.Size, [&C](TMeasureDialog& F) {
            EXPECT_TRUE(F.windowTitle().endsWith(QString::fromUtf8(C.Caption)))
                << C.Name << ": " << F.windowTitle().toStdString();
            EXPECT_EQ(F.UnitBox->currentIndex() + 1, C.Unit) << C.Name;
        })) << C.Name;
        // The fitted unit is stored on OK even though the user did not touch it: 50000 stored as
        // cm comes back as mm. Inches stay, 180000 / 25400 giving 7.087.
        EXPECT_EQ(Data.UnitNo, C.Unit) << C.Name;
    }
}

TEST_F(MeasureDialogTest, ValueLabelsFiguresAndAnExistingMeasurement)
{
    SetFigureStatesSource([](const String& AFile, std::vector<Integer>& AStates) {
        if (AFile != QStringLiteral("MEASFIG.SYM"))
            return false;
        AStates = {1, 2, 4};
        return true;
    });
    Data.StartFig = QStringLiteral("MEASFIG.SYM");
    Data.EndFig = QStringLiteral("MISSING.SYM");
    Data.EndState = 3;
    Data.TextOver = false;
    EXPECT_TRUE(Show(1, true, 12345, [](TMeasureDialog& F) {
        EXPECT_TRUE(F.OverBtn->isHidden());
        EXPECT_EQ(F.StartFigureBox->count(), 4);
        EXPECT_EQ(F.StartFigureBox->currentText(), QStringLiteral("4"));
        EXPECT_EQ(F.EndFigureBox->count(), 0) << "a file that does not load";
        F.DecNoBox->setCurrentIndex(3);
        F.WithUnitChk->click();
        EXPECT_EQ(F.SizeOverLbl->text(), QStringLiteral("12.345mm"));
        F.UnitBox->setCurrentIndex(2); // the user's cm stays
        // 12345 um is 1.2345 cm; the half at the fourth decimal goes to the even digit 4.
        EXPECT_EQ(F.SizeUnderLbl->text(), QStringLiteral("1.234cm")) << "halves to even";
        EXPECT_TRUE(F.windowTitle().endsWith(QStringLiteral("cm]")))
            << F.windowTitle().toStdString();
        F.StartFigureBox->setCurrentIndex(1);
    }));
    EXPECT_FALSE(Data.TextOver) << "kept for an existing measurement";
    EXPECT_EQ(Data.StartState, 1);
    // The end figure did not load and its box is empty, so the stored state must survive OK.
    EXPECT_EQ(Data.EndState, 3);
    EXPECT_EQ(Data.DecimalNo, u'3');
    EXPECT_TRUE(Data.WithUnit);
    EXPECT_EQ(Data.UnitNo, 3);

    // Cancel writes nothing.
    const TMeasureData Before = Data;
    EXPECT_FALSE(Show(0, false, 12345, [](TMeasureDialog& F) { F.WithUnitChk->click(); }));
    EXPECT_TRUE(Data == Before);
}

} // namespace

/*
 * Drives the criteria frame as a user and as a caller would, and checks what it gives back. Each
 * test enables a set of fields, fills rows through their widgets or through SetCriterias, and
 * compares GetCriterias with the expected list. Rows are counted from 0. The fixture sets up the
 * tool texts first, since captions are compared with them.
 */
#include "tools/toolclient/FrameCriterias.h"

#include "platform/rtl/Exceptions.h"
#include "plugins/base/ToolLanguage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <QPixmap>

#include <gtest/gtest.h>

using namespace plan;

namespace {

struct CriteriaFrame : ::testing::Test {
    void SetUp() override
    {
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        // The language is fixed because one test expects a field name as a literal text.
        ToolStrings().SetLanguage(QStringLiteral("uk"));
    }
    // What a user does: opens the row's field list and picks the field.
    static void Pick(TFrameCriterias& AFrame, int ARow, TCriteriaField AField)
    {
        QComboBox* List = AFrame.GetCriteriaBoxes(ARow).CmbField;
        const int Index = List->findData(int(AField));
        // A failed assertion leaves only this helper; the calling test goes on with the row
        // unchanged.
        ASSERT_GE(Index, 0);
        List->setCurrentIndex(Index);
        // Qt sends activated only for a user's choice, not for setCurrentIndex, so it is emitted
        // by hand.
        emit List->activated(Index);
    }
};

TEST_F(CriteriaFrame, RowsWithAFieldBecomeCriteriaInRowOrderWithEqualsByDefault)
{
    TFrameCriterias Frame;
    Frame.SetEnabledFields({cf_name, cf_function, cfc_label});
    Pick(Frame, 0, cf_name);
    // Row 1 stays without a field, so row 2 has to come out as the second criterion.
    Pick(Frame, 2, cfc_label);
    const TCriteriaBoxes Third = Frame.GetCriteriaBoxes(2);
    Third.EditText->setText(QStringLiteral("L1*"));
    Third.ChkCaseSensitive->setChecked(true);
    EXPECT_FALSE(Frame.GetCriteriaBoxes(1).EditText->isEnabled());
    EXPECT_TRUE(Third.EditText->isEnabled());

    const TCriteriasRec Rec = Frame.GetCriterias();
    ASSERT_EQ(Rec.Criterias.size(), 2u);
    EXPECT_EQ(Rec.Criterias[0], (TCriteria{cf_name, opEqual, QString(), false}));
    EXPECT_EQ(Rec.Criterias[1], (TCriteria{cfc_label, opEqual, QStringLiteral("L1*"), true}));
    EXPECT_FALSE(Rec.CriteriasOR);
    EXPECT_EQ(Frame.GetCriteriaBoxes(1).LabelOrAnd->text(), GetToolString(1237));
    // A click, unlike setChecked, also sends the clicked signal, as a user's would.
    Frame.findChild<QCheckBox*>(QStringLiteral("ChkCriteriasOR"))->click();
    EXPECT_EQ(Frame.GetCriteriaBoxes(4).LabelOrAnd->text(), GetToolString(1422));
    EXPECT_TRUE(Frame.GetCriterias().CriteriasOR);
    if (const QString Shots = qEnvironmentVariable("MRL_SCREENSHOT_DIR"); !Shots.isEmpty()) {
        Frame.resize(420, 260);
        Frame.show();
        EXPECT_TRUE(Frame.grab().save(Shots + QStringLiteral("/toolclient_criteria_frame.png")));
    }
}

TEST_F(CriteriaFrame, ShownCriteriaReadBackAndAFieldNotOfferedRaisesAfterTheRowsBeforeIt)
{
    TFrameCriterias Frame;
    Frame.SetEnabledFields({cf_type, cf_refdes});
    // The order differs from that of the enabled fields, so reading back shows that the rows'
    // order counts.
    const TCriteriasRec Shown{{{cf_refdes, opNotEqual, QStringLiteral("=A1"), true},
                               {cf_type, opSmallerThan, QStringLiteral("B"), false}},
                              true};
    Frame.SetCriterias(Shown);
    EXPECT_EQ(Frame.GetCriterias().Criterias, Shown.Criterias);
    EXPECT_TRUE(Frame.GetCriterias().CriteriasOR);

    try {
        // The first field is offered and the second is not, so the exception comes after row 0 has
        // been filled.
        Frame.SetCriterias({{{cf_type, opEqual, QStringLiteral("X"), false},
                             {cfc_descr, opEqual, QStringLiteral("Y"), false}},
                            false});
        ADD_FAILURE() << "a field that is not offered was shown";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Criteria field is not enabled"));
    }
    const TCriterias Left = Frame.GetCriterias().Criterias;
    // Two rows were filled before; one left means that the old second criterion is gone as well.
    ASSERT_EQ(Left.size(), 1u);
    EXPECT_EQ(Left[0].Text, QStringLiteral("X"));
}

TEST_F(CriteriaFrame, WithoutEnabledFieldsTheListsOfferTheBlankEntryAndNamesComeFromTheTexts)
{
    TFrameCriterias Frame;
    Frame.SetEnabledFields({});
    QComboBox* List = Frame.GetCriteriaBoxes(3).CmbField;
    ASSERT_EQ(List->count(), 1);
    EXPECT_EQ(List->itemText(0), QStringLiteral("    "));
    EXPECT_EQ(Frame.FieldName(cf_name), QStringLiteral("Name"));
    EXPECT_EQ(Frame.GetCriterias().Criterias.size(), 0u);
    EXPECT_EQ(Frame.findChild<QLabel*>(QStringLiteral("LabelOperator"))->text(),
              GetToolString(1234));
    try {
        // The rows end at index 4. Component names count from 1, so index 5 is reported as
        // CmbCriteriaField6.
        Frame.GetCriteriaBoxes(5);
        ADD_FAILURE() << "a sixth row was found";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Component CmbCriteriaField6 not found"));
    }
}

} // namespace

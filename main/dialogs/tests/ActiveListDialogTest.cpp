/*
 * Checks the dialog that lists items with check boxes and asks Yes, No or Cancel. Answer queues a
 * scripted reply whose lambda works the open form, and Show then opens the dialog on the fixture's
 * Items and Objects, so the reply has to be queued first. The tests read the outcome from the
 * returned code, from the object pointers left in Items and from the rows recorded in Went.
 */
#include "dialogs/ActiveListDialog.h"

#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class ActiveListDialogTest : public ::testing::Test {
protected:
    ActiveListDialogTest()
    {
        for (int I = 0; I < 3; ++I) {
            // The item and Objects hold the same address at the same index, so a row that loses
            // its object can get it back from Objects.
            Items.AddObject(QStringLiteral("K%1").arg(I + 1), &Things[I]);
            Objects.push_back(&Things[I]);
        }
    }
    void Answer(int AResult, std::function<void(TActiveListDialog&)> AFill)
    {
        Answerer.Then(TDialogKind::Form, AResult, [AFill](TDialogRequest& R) {
            // A form of another class gives null here, and the assertion ends the lambda before
            // the fill can use it.
            auto* F = qobject_cast<TActiveListDialog*>(R.Form);
            ASSERT_NE(F, nullptr);
            AFill(*F);
        });
    }
    int Show(const String& AMsg, const TStrings* ACol1 = nullptr)
    {
        return ShowActiveListDialog(AMsg, QStringLiteral("Name"), QStringLiteral("Page"),
                                    QStringLiteral("Type"), Items, ACol1, nullptr, Objects,
                                    [this](TObject* AObject, int APage, bool, bool, bool) {
                                        // Went gathers the objects the dialog asks to go to;
                                        // returning true reports that the jump worked.
                                        Went.push_back(AObject);
                                        EXPECT_EQ(APage, 0);
                                        return true;
                                    });
    }
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
    TObject Things[3];
    TStringList Items;
    std::vector<TObject*> Objects;
    std::vector<TObject*> Went;
};

TEST_F(ActiveListDialogTest, YesKeepsTheCheckedRowsNoAndCancelLeaveTheItems)
{
    // The third item loses its object while Objects[2] keeps it, which lets the test tell
    // unchecked from checked again.
    Items.SetObjects(2, nullptr);
    Answer(1, [this](TActiveListDialog& F) {
        EXPECT_EQ(F.MsgLbl1->text(), QStringLiteral("Rename"));
        EXPECT_EQ(F.MsgLbl2->text(), QStringLiteral("these?"));
        EXPECT_TRUE(F.RowChecked(0));
        EXPECT_FALSE(F.RowChecked(2)) << "an item without its object starts unchecked";
        F.SetRowChecked(0, false);
        F.SetRowChecked(2, true);
        // The double click acts on the current row, so row 1 is made current first and Things[1]
        // lands in Went.
        F.ListView->setCurrentItem(F.ListView->topLevelItem(1));
        F.ListViewDblClick();
        F.YesBtn->click();
    });
    // The && parts the message into the two labels, "Rename" and "these?".
    EXPECT_EQ(Show(QStringLiteral("Rename&&these?")), mrActiveYes);
    EXPECT_EQ(Items.Objects(0), nullptr);
    EXPECT_EQ(Items.Objects(1), &Things[1]);
    EXPECT_EQ(Items.Objects(2), &Things[2]);
    EXPECT_EQ(Went, std::vector<TObject*>{&Things[1]});

    for (const auto& [Result, Expected] : {std::pair{7, mrActiveNo}, {2, mrActiveCancel}}) {
        const int Button = Result;
        Answer(Button == 7 ? 1 : 0, [Button](TActiveListDialog& F) {
            // A message without && leaves the second label empty.
            EXPECT_TRUE(F.MsgLbl2->text().isEmpty());
            for (int I = 0; I < 3; ++I)
                F.SetRowChecked(I, false);
            if (Button == 7)
                F.NoBtn->click();
        });
        EXPECT_EQ(Show(QStringLiteral("One line")), Expected);
        // All three rows were unchecked, so a rewrite would have left null here.
        EXPECT_EQ(Items.Objects(1), &Things[1]) << "only Yes rewrites the items";
    }
    // Yes with nothing checked empties every item.
    Answer(1, [](TActiveListDialog& F) {
        for (int I = 0; I < 3; ++I)
            F.SetRowChecked(I, false);
        F.YesBtn->click();
    });
    EXPECT_EQ(Show(QStringLiteral("m")), mrActiveYes);
    for (int I = 0; I < 3; ++I)
        EXPECT_EQ(Items.Objects(I), nullptr);
}

TEST_F(ActiveListDialogTest, ColumnTextsChooseTheStyleByTheirCount)
{
    // Ten and eleven rows stand on either side of the limit where the report style ends.
    for (const int Rows : {10, 11}) {
        Items.Clear();
        Objects.clear();
        TStringList Col1;
        for (int I = 0; I < Rows; ++I) {
            Items.Add(QStringLiteral("X%1").arg(I));
            Objects.push_back(nullptr);
            Col1.Add(QStringLiteral("page %1").arg(I));
        }
        Answer(0, [Rows](TActiveListDialog& F) {
            EXPECT_EQ(F.ReportStyle(), Rows <= 10) << Rows;
            EXPECT_FALSE(F.ToolBar1->isHidden());
            EXPECT_EQ(F.ListView->columnCount(), 2);
            EXPECT_EQ(F.ListView->topLevelItem(3)->text(1), QStringLiteral("page 3"));
        });
        Show(QStringLiteral("m"), &Col1);
    }
    // Without column texts the tool bar is hidden, though Items still holds the eleven rows of the
    // last pass.
    Answer(0, [](TActiveListDialog& F) { EXPECT_TRUE(F.ToolBar1->isHidden()); });
    Show(QStringLiteral("m"));
}

} // namespace

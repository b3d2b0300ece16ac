/*
 * Drives the dialog that places potentials and checks the names, counts, positions and
 * designations it writes to the fixture's fields. Show queues a handler that works on the open
 * form and then passes the same fields to the dialog function, so a second Show in one test starts
 * from what the first left behind. The setup and designation dialogs are replaced by lambdas
 * registered for the whole program, so the destructor or the end of the test has to take them
 * back.
 */
#include "datadialogs/PlacePotentialDialog.h"
#include "datadialogs/PotentialSetupDialog.h"
#include "datadialogs/SignalIDFrame.h"
#include "document/Drawing.h"
#include "foundation/Language.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "platform/rtl/Classes.h"
#include "uikit/DesignationFrame.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

class PlacePotentialDialogTest : public testing::Test {
protected:
    PlacePotentialDialogTest()
    {
        for (const char* N : {"L1", "L2", "L3", "N"})
            UpperNames.Add(QString::fromLatin1(N));
        LowerNames.Add(QStringLiteral("PE"));
        // Entries 0 to 10 hold their own index, except entry 0, which is set to 1 below because
        // positions count from 1.
        for (int i = 0; i <= 10; ++i)
            UpperPos[size_t(i)] = LowerPos[size_t(i)] = i;
        UpperPos[0] = LowerPos[0] = 1;
        doctest::AddNamedPage(*Drawing, {"K1"});
        Drawing->SetPageIndex(1);
        // The test main registered the program's setup dialog; each test sets its own.
        SetPotentialSetupDialog(nullptr);
    }
    // Puts the program's setup dialog back for tests that run later in the same process.
    ~PlacePotentialDialogTest() override { SetPotentialSetupDialog(&ShowPotentialSetupDialog); }

    bool Show(std::function<void(TPlacePotentialDialog&)> AUse)
    {
        // The queued 0 is only a start value. The button that AUse clicks sets the form's own
        // result, which is copied to R.Result and so decides between OK and Cancel.
        Answerer.Then(TDialogKind::Form, 0, [AUse](TDialogRequest& R) {
            auto* F = qobject_cast<TPlacePotentialDialog*>(R.Form);
            ASSERT_NE(F, nullptr);
            AUse(*F);
            R.Result = F->result();
        });
        return ShowPlacePotentialDialog(Drawing.get(), Group, UpperPos, LowerPos, UpperName,
                                        LowerName, UpperIndex, LowerIndex, UpperCount, LowerCount,
                                        &UpperNames, &LowerNames, Signal, SetUpChanged, false);
    }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
    std::unique_ptr<TDrawing> Drawing = doctest::NewDrawing();
    TStringList UpperNames, LowerNames;
    TPotentialPositions UpperPos{}, LowerPos{};
    TPotUpperLower Group = po_Both;
    String UpperName, LowerName = QStringLiteral("PE");
    // The -9 is a mark: a group that is not placed, or a cancelled dialog, leaves it untouched.
    int UpperIndex = -9, LowerIndex = -9, UpperCount = 0, LowerCount = 0;
    TSignalRefData Signal;
    bool SetUpChanged = false;
};

TEST_F(PlacePotentialDialogTest, TheNextNameAfterTheLastUsedIsProposed)
{
    QComboBox Box;
    struct TCase {
        const char* Name;
        // With the list L1, L2, L3, N the name L3 at index 2 proposes index 3, and N stays at 3 as
        // nothing follows it. PEN has to come last, because it is appended at index 4 and would
        // give N a successor.
        int Index;
    } const Cases[] = {{"L3", 3}, {"N", 3}, {"", 0}, {"PEN", 4}};
    for (const TCase& C : Cases) {
        FillPotentialNameBox(&Box, QString::fromLatin1(C.Name), &UpperNames, false);
        EXPECT_EQ(Box.currentIndex(), C.Index) << C.Name;
    }
    EXPECT_EQ(UpperNames.Count(), 5) << "an unknown name is appended";
    EXPECT_EQ(Box.currentText(), QStringLiteral("PEN"));
    // With the last argument true the name itself is selected, not the one after it.
    FillPotentialNameBox(&Box, QStringLiteral("L1"), &UpperNames, true);
    EXPECT_EQ(Box.currentIndex(), 0) << "kept after the setup";
}

TEST_F(PlacePotentialDialogTest, CountedAndListedNamesWithAVariant)
{
    UpperName = QStringLiteral("N"); // proposes N again: it is the last entry
    EXPECT_TRUE(Show([](TPlacePotentialDialog& F) {
        EXPECT_TRUE(F.UpperBtn->isDefault()) << "Enter places the upper group";
        // isHidden reads the widget's own flag, so the result does not depend on whether its
        // parents are on screen.
        EXPECT_TRUE(F.Upper.CountModeGrp->isHidden());
        F.Upper.NameBox->setEditText(QStringLiteral("L1"));
        // Index 2 stands for three potentials; with more than one the choice between counting and
        // listing appears.
        F.Upper.CountBox->setCurrentIndex(2);
        EXPECT_FALSE(F.Upper.CountModeGrp->isHidden());
        EXPECT_EQ(F.Upper.CountModeGrp->title(), QStringLiteral("L1,L2,L3"));
        F.Upper.CountMode->setChecked(true);
        F.Upper.NameBox->setEditText(QStringLiteral("L1 : A"));
        // The variant after the colon is written once, behind the last name, and without the
        // blanks around the colon.
        EXPECT_EQ(F.Upper.CountModeGrp->title(), QStringLiteral("L1,L2,L3:A"));
        F.Upper.PosBox->setCurrentIndex(3);
        F.UpperBtn->click();
    }));
    EXPECT_EQ(Group, po_Upper);
    // Counting up comes back as a negative count, so three counted names give -3; the list mode
    // below gives 3.
    EXPECT_EQ(UpperCount, -3);
    EXPECT_EQ(UpperName, QStringLiteral("L1 : A"));
    // Box index 3 is position 4.
    EXPECT_EQ(UpperPos[0], 4);
    EXPECT_EQ(LowerIndex, -9) << "the lower group is not placed";

    // The list mode with the list L1, L2 repeats the last entry.
    UpperNames.Clear();
    UpperNames.Add(QStringLiteral("L1"));
    UpperNames.Add(QStringLiteral("L2"));
    UpperName = QStringLiteral("L1");
    EXPECT_TRUE(Show([](TPlacePotentialDialog& F) {
        EXPECT_EQ(F.Upper.NameBox->currentIndex(), 1) << "the one after L1";
        F.Upper.NameBox->setCurrentIndex(0);
        F.Upper.CountBox->setCurrentIndex(2);
        EXPECT_EQ(F.Upper.CountModeGrp->title(), QStringLiteral("L1,L2,L2"));
        F.BothBtn->click();
    }));
    EXPECT_EQ(Group, po_Both);
    EXPECT_EQ(UpperCount, 3);
    // PE is the only lower name, so nothing follows it and it is proposed again.
    EXPECT_EQ(LowerCount, 1);
    EXPECT_EQ(LowerName, QStringLiteral("PE"));
}

TEST_F(PlacePotentialDialogTest, TheLastSetupAnswerCountsAndCancelWritesNothing)
{
    EXPECT_FALSE(Show([](TPlacePotentialDialog& F) {
        EXPECT_FALSE(F.SetupBtn->isEnabled()) << "no setup dialog registered";
        F.CancelBtn->click();
    }));
    EXPECT_EQ(UpperIndex, -9);

    // Each click on the setup button takes one entry, so there have to be as many answers as
    // clicks.
    std::vector<bool> Answers{true, false};
    SetPotentialSetupDialog([&Answers](const String& ASize, bool& AChanged, bool) {
        EXPECT_FALSE(ASize.isEmpty());
        // Reports a change on the first click and none on the second, while both calls return
        // true.
        AChanged = Answers.front();
        Answers.erase(Answers.begin());
        return true;
    });
    EXPECT_TRUE(Show([](TPlacePotentialDialog& F) {
        F.SetupBtn->click();
        F.SetupBtn->click();
        F.LowerBtn->click();
    }));
    EXPECT_FALSE(SetUpChanged) << "the second answer replaces the first";
    EXPECT_EQ(Group, po_Lower);
}

TEST_F(PlacePotentialDialogTest, DesignationsFromTheLastUsedAndTheDesignationDialog)
{
    TReferenceIDs& IDs = *Drawing->ReferenceIDs();
    // G1 belongs to the signal data and G7 is the last used one, so each check below can tell
    // which of them the form shows.
    TReferenceID* Own = IDs.AddID(asFunction, QStringLiteral("G1"), "");
    TReferenceID* Used = IDs.AddID(asFunction, QStringLiteral("G7"), "");
    TRefIDRec Last;
    Last.SetAspect(asFunction, Used);
    IDs.UpdateLastUsed(Last);
    ASSERT_TRUE(IDs.InUse());
    Signal.RefOnSignals = true;
    Signal.RefID.SetAspect(asFunction, Own);
    TRefIDRec Answer;
    bool Cancelled = false;
    SetSelectRefIDDialog([&](TDrawing*, TRefIDRec& ARef, const TAspectKindSet& AEnabled) {
        EXPECT_TRUE(AEnabled.Contains(asFunction));
        EXPECT_EQ(ARef.GetAspect(asFunction), Used) << "the edited designation is offered";
        // ARef is overwritten even when the answer is a cancel, so the test shows that the form
        // ignores the changed record then. Answer has no aspect set, which is what clears the
        // designation on OK.
        ARef = Answer;
        return !Cancelled;
    });
    EXPECT_TRUE(Show([&](TPlacePotentialDialog& F) {
        TFrameSelectAspect& Frame = *F.FrameSelectAspect;
        EXPECT_EQ(Frame.StringID(asFunction), Own->StringID());
        EXPECT_FALSE(Frame.AsPageBtnEnabled(asFunction)) << "it is the signal data's own";
        Frame.PopupLastUsed(asFunction);
        const QList<QAction*> Items = Frame.LastRefsPopup()->actions();
        ASSERT_EQ(Items.size(), 2);
        EXPECT_TRUE(Items[0]->text().startsWith(GetLanguageText(1660) + ": " + Own->StringID()));
        EXPECT_TRUE(Items[1]->text().startsWith("1 : " + Used->StringID()));
        // Picking G7 makes the form differ from the signal data, and only then is the button for
        // going back enabled.
        Items[1]->trigger();
        EXPECT_EQ(F.IDRef.GetAspect(asFunction), Used);
        EXPECT_TRUE(Frame.AsPageBtnEnabled(asFunction));
        ASSERT_TRUE(F.RefIDBtn->isEnabled());
        Cancelled = true;
        F.RefIDBtn->click();
        EXPECT_EQ(F.IDRef.GetAspect(asFunction), Used) << "a cancelled dialog changes nothing";
        Cancelled = false;
        F.RefIDBtn->click();
        EXPECT_EQ(F.IDRef.GetAspect(asFunction), nullptr) << "none clears every aspect";
        EXPECT_TRUE(Frame.StringID(asFunction).isEmpty());
        EXPECT_FALSE(Frame.DeleteBtnEnabled(asFunction));
        F.UpperBtn->click();
    }));
    // The lambda refers to locals of this test, so it is unregistered before they go out of scope.
    SetSelectRefIDDialog(nullptr);
    // Signal is written when the form closes with OK, so the cleared designation replaces G1.
    EXPECT_EQ(Signal.RefID.GetAspect(asFunction), nullptr);
}

} // namespace

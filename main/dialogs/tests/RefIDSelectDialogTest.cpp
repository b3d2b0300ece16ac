// The designation mapping of an inserted selection: pairs stored on OK, temporary designations
// that never outlive the pairs holding them (the sanitizers watch every step).

#include "dialogs/RefIDSelectDialog.h"

#include "datadialogs/SignalIDFrame.h"
#include "designations/ReferenceIDs.h"
#include "document/Drawing.h"
#include "foundation/Language.h"
#include "main/dialogs/tests/FormAnswer.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/model/tests/ModelTestSettings.h"
#include "symbols/SelectArea.h"

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using TDlg = TRefIDSelectDialog;

class RefIDSelectDialogTest : public ::testing::Test {
protected:
    RefIDSelectDialogTest()
    {
        auto Store = std::make_unique<TReferenceIDs>(true);
        A10 = Store->AddID(asFunction, "=A10", "ten");
        A9 = Store->AddID(asFunction, "=A9", "nine");
        Store->AddID(asFunction, "=G1", "taken");
        (void)D->SetReferenceIDs(std::move(Store));
        Area.GetReferenceIDs(true);
        G1 = Area.ReferenceIDs()->AddID(asFunction, "=G1", "source G1");
        L1 = Area.ReferenceIDs()->AddID(asLocation, "+L1", "source L1");
    }
    ~RefIDSelectDialogTest() override { SetSelectRefIDDialog({}); }
    TReferenceIDList& Pairs(TAspectKind A) const { return *Area.ReferenceIDs()->LastIDList(A); }
    TReferenceID* PairAt(TAspectKind A, int I) const
    {
        return static_cast<TReferenceID*>(Pairs(A).GetItemAsPointer(I));
    }
    // Chooses the box item of that text for a row.
    static void Choose(TDlg& F, int ARow, const String& AText)
    {
        F.ListViewSelectItem(ARow);
        QComboBox* B = F.AspectBox(F.Row(ARow).Aspect);
        const int I = B->findText(AText);
        ASSERT_GE(I, 0) << AText.toStdString();
        B->setCurrentIndex(I);
        F.RefIDBoxChange(I);
    }
    template <class F> bool Run(int AResult, F AFill)
    {
        dlgtest::AnswerForm<TDlg>(Answerer, AResult, AFill);
        return ShowRefIDSelectDialog(Area, *D);
    }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
    std::unique_ptr<TDrawing> D = doctest::NewDrawing();
    TSelectArea Area;
    TReferenceID *A10 = nullptr, *A9 = nullptr, *G1 = nullptr, *L1 = nullptr;
};

TEST_F(RefIDSelectDialogTest, ChoicesBecomePairsAndNotAssignedDropsOne)
{
    EXPECT_TRUE(Run(1, [](TDlg& F) {
        ASSERT_EQ(F.RowCount(), 2);
        EXPECT_EQ(F.TargetText(0), "(" + GetLanguageText(2465) + ")");
        const QComboBox* B = F.AspectBox(asFunction);
        ASSERT_EQ(B->count(), 5);
        // Natural order: digits compare by length first.
        EXPECT_EQ(B->itemText(2), "=A9\tnine");
        EXPECT_EQ(B->itemText(3), "=A10\tten");
        Choose(F, 0, "=A9\tnine");
        Choose(F, 1, GetLanguageText(1381));
        EXPECT_TRUE(F.HasNewIDs);
    }));
    ASSERT_EQ(Pairs(asFunction).Count(), 2);
    EXPECT_EQ(PairAt(asFunction, 0), G1);
    EXPECT_EQ(PairAt(asFunction, 1), A9);
    ASSERT_EQ(Pairs(asLocation).Count(), 2);
    EXPECT_EQ(PairAt(asLocation, 1), nullptr) << "no designation";

    // Shown again with the stored targets; not assigned removes the pair.
    EXPECT_TRUE(Run(1, [](TDlg& F) {
        EXPECT_EQ(F.TargetText(0), "=A9\tnine");
        EXPECT_EQ(F.TargetText(1), GetLanguageText(1381));
        Choose(F, 0, "(" + GetLanguageText(2465) + ")");
    }));
    EXPECT_EQ(Pairs(asFunction).Count(), 0);
    EXPECT_EQ(Pairs(asLocation).Count(), 2);
    // OK without a choice keeps the pairs; Cancel after a choice too.
    EXPECT_TRUE(Run(1, [](TDlg&) {}));
    EXPECT_FALSE(Run(0, [](TDlg& F) { Choose(F, 1, "(" + GetLanguageText(2465) + ")"); }));
    EXPECT_EQ(Pairs(asLocation).Count(), 2);
}

TEST_F(RefIDSelectDialogTest, TemporaryDesignationsLiveExactlyAsLongAsTheirPairs)
{
    EXPECT_TRUE(Run(1, [](TDlg& F) { F.TempBtnClick(); }));
    ASSERT_TRUE(Area.HasTempRefIDs());
    TReferenceID* Temp = PairAt(asFunction, 1);
    ASSERT_TRUE(Temp);
    // "=G1" is taken in the project, so the copy counts up.
    EXPECT_TRUE(Temp->IsTemp());
    EXPECT_EQ(Temp->Discription(), "~source G1");
    EXPECT_EQ(D->ReferenceIDs()->List(asFunction)->IndexOf(Temp), -1) << "kept out of the list";

    // A stored temporary target still shows in its box; replacing it and cancelling keeps the
    // pair, and a second Temp cancelled frees only what it made.
    EXPECT_FALSE(Run(0, [Temp](TDlg& F) {
        F.ListViewSelectItem(0);
        EXPECT_EQ(F.AspectBox(asFunction)->currentText(),
                  Temp->StringID() + "\t" + Temp->Discription());
        Choose(F, 0, "=A10\tten");
        F.TempBtnClick();
    }));
    ASSERT_EQ(PairAt(asFunction, 1), Temp);
    EXPECT_TRUE(Temp->IsTemp()) << "still alive";

    // Replaced and confirmed: the old temporary designation goes, the pair names the project's.
    EXPECT_TRUE(Run(1, [](TDlg& F) { Choose(F, 0, "=A10\tten"); }));
    EXPECT_EQ(PairAt(asFunction, 1), A10);
    EXPECT_TRUE(PairAt(asLocation, 1)->IsTemp()) << "the other row kept its own";
}

TEST_F(RefIDSelectDialogTest, NewChecksTargetsOnlyWhenTheProjectChanged)
{
    EXPECT_TRUE(Run(1, [](TDlg& F) { Choose(F, 0, "=A9\tnine"); }));
    // Cancelled: the saved flag stays as it was, in both states.
    SetSelectRefIDDialog([](TDrawing*, TRefIDRec&, const TAspectKindSet&) { return false; });
    for (const bool Saved : {false, true}) {
        D->SetSaved(Saved);
        Run(1, [](TDlg& F) { F.NewIDBtnClick(); });
        EXPECT_EQ(D->Saved(), Saved);
    }
    // The dialog deletes =A9 and adds =B1: the row falls back to no designation.
    SetSelectRefIDDialog([this](TDrawing* AD, TRefIDRec&, const TAspectKindSet&) {
        TReferenceIDList* L = AD->ReferenceIDs()->List(asFunction);
        L->TList::Extract(A9);
        delete A9;
        AD->ReferenceIDs()->AddID(asFunction, "=B1", "");
        AD->SetSaved(false);
        return true;
    });
    // Even cancelled, the stored pair lets go of the deleted designation.
    EXPECT_FALSE(Run(0, [](TDlg& F) {
        ASSERT_TRUE(F.NewIDBtn->isEnabled());
        F.NewIDBtnClick();
        EXPECT_EQ(F.TargetText(0), GetLanguageText(1381));
        EXPECT_GE(F.AspectBox(asFunction)->findText("=B1\t"), 0);
    }));
    ASSERT_EQ(Pairs(asFunction).Count(), 2);
    EXPECT_EQ(PairAt(asFunction, 1), nullptr);
}

TEST(RefIDSelectDialogEmptyTest, ASelectionWithoutDesignationsStoresNothing)
{
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
    auto D = doctest::NewDrawing();
    TSelectArea Area;
    Area.GetReferenceIDs(true);
    dlgtest::AnswerForm<TDlg>(Answerer, 1, [](TDlg& F) {
        EXPECT_EQ(F.RowCount(), 0);
        F.TempBtnClick();
        EXPECT_FALSE(F.HasNewIDs);
    });
    EXPECT_TRUE(ShowRefIDSelectDialog(Area, *D));
    EXPECT_FALSE(Area.HasNewReferenceIDs());
}

} // namespace

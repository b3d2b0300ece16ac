// The page reference settings dialog on a small chain of pages (a master and its slave), driven
// as a user would through the registered hook: boxes, lengths, defaults and the change status.

#include "designationdialogs/ReferenceDialog.h"

#include "datadialogs/TextDialog.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/DocRenaming.h"
#include "document/Drawing.h"
#include "document/RefIDDialogs.h"
#include "foundation/Language.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/model/tests/ModelTestSupport.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "model/DefTexts.h"
#include "model/GdrText.h"
#include "options/MeasureEdits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Each test starts from two pages whose horizontal ruler is active, counts up from 1 and has eight
// labels 10000 apart. Page 0 is the master and page 1 its slave. The numbers expected in the tests
// follow from these values, so changing one here means recalculating them.
class ReferenceDialogTest : public testing::Test {
protected:
    ReferenceDialogTest()
    {
        modeltest::StrokeFont();
        for (int I = 0; I < 2; ++I)
            doctest::AddNamedPage(*D, {});
        for (int I = 0; I < 2; ++I) {
            // Stored lengths are thousandths of the unit typed in the dialog's boxes: 12 typed
            // becomes 12000, so this page measures 420 by 297.
            Page(I)->SetPageWidth(420000);
            Page(I)->SetPageHeight(297000);
            TPageReference* R = Page(I)->PageReference();
            R->SetMainRef(mr_Horizontal);
            R->SetMasterRef(I == 0);
            R->XRef()->SetActive(true);
            R->XRef()->SetUpCount(true);
            R->XRef()->SetSpacing(10000);
            R->XRef()->SetNumber(8);
            R->XRef()->SetFirstRef(QStringLiteral("1"));
        }
        // Links the chain once both pages carry their master flags; the tests of ContinuedOn and
        // PrevMaster depend on this link.
        D->FindRefMasterSlave(true, false, false, Page(1));
        // The spin buttons step by this snap, so one click upwards takes a spacing of 10000 to
        // 12500.
        D->SetDIANormalSnap(2500);
    }
    TDocPage* Page(int I) const { return D->Pages()->Page(I); }
    // Opens the dialog on page APage through the hook; AFill acts as the user, AResult closes.
    Byte Run(int APage, int AResult, const std::function<void(TReferenceDlg&)>& AFill)
    {
        // The answer is queued before the hook is called, because the hook returns after the
        // dialog has closed. Holding AFill by reference is enough, as the answer is used up within
        // this call.
        Answerer.Then(TDialogKind::Form, AResult, [&AFill](TDialogRequest& R) {
            auto* F = qobject_cast<TReferenceDlg*>(R.Form);
            ASSERT_NE(F, nullptr);
            AFill(*F);
            if (F->UpdateAllUsedPages)
                R.Result = 1;
        });
        EXPECT_TRUE(HasPageReferenceDialog());
        const Byte Result = ShowPageReferenceDialog(nullptr, D.get(), Page(APage));
        // An answer still pending would mean that the dialog never opened and that the
        // expectations inside AFill never ran.
        EXPECT_EQ(Answerer.Pending(), 0);
        return Result;
    }
    // Pixels that are not white.
    static int Inked(const QImage& AImage)
    {
        // The comparison adds 1 for each differing pixel. It includes the alpha channel, so a
        // transparent pixel counts as inked too.
        int N = 0;
        for (int Y = 0; Y < AImage.height(); ++Y)
            for (int X = 0; X < AImage.width(); ++X)
                N += AImage.pixel(X, Y) != qRgb(255, 255, 255);
        return N;
    }
    // setText does not emit editingFinished, so the signal is sent by hand, as Enter or leaving
    // the box would send it.
    static void Type(QLineEdit* AEdit, const QString& AText)
    {
        AEdit->setText(AText);
        Q_EMIT AEdit->editingFinished();
    }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
    // Declared last, so the drawing is created after the settings, texts and answerer and
    // destroyed before them.
    std::unique_ptr<TDrawing> D = doctest::NewDrawing();
};

TEST_F(ReferenceDialogTest, TheBoxesSetTheMainDirectionAndTheStateText)
{
    const Byte Result = Run(1, 1, [this](TReferenceDlg& F) {
        EXPECT_TRUE(F.H.MainReference->isChecked());
        EXPECT_FALSE(F.H.RefSymbPosition.Edit->isHidden());
        EXPECT_TRUE(F.V.RefSymbPosition.Edit->isHidden());
        EXPECT_EQ(F.ActionLabel->text(), GetLanguageText(761));
        // The vertical ruler as main reference takes the box from the horizontal one.
        F.V.Active->click();
        // click() has no effect on a disabled button, so the ruler is switched on before its main
        // reference box is clicked.
        F.V.MainReference->click();
        EXPECT_FALSE(F.H.MainReference->isChecked());
        // The page is read while the dialog is still open: edits reach it at once and do not wait
        // for OK.
        EXPECT_EQ(Page(1)->PageReference()->MainRef(), mr_Vertical);
        EXPECT_TRUE(F.H.RefSymbPosition.Edit->isHidden());
        EXPECT_FALSE(F.V.RefSymbPosition.Edit->isHidden());
        // Both rulers off: the direction stays, the state text says so.
        F.H.Active->click();
        F.V.Active->click();
        EXPECT_EQ(Page(1)->PageReference()->MainRef(), mr_Vertical);
        EXPECT_EQ(F.ActionLabel->text(), GetLanguageText(867));
        EXPECT_FALSE(F.H.MainReference->isEnabled());
        // Rulers on without a main reference: no main direction.
        F.H.Active->click();
        F.V.Active->click();
        // The direction stayed vertical while the rulers were off, so this box is still checked
        // and the click clears it.
        F.V.MainReference->click();
        EXPECT_EQ(Page(1)->PageReference()->MainRef(), mr_None);
        EXPECT_EQ(F.ActionLabel->text(), GetLanguageText(866));
    });
    // The changes give a non-zero status, but the bit for all pages stays clear because
    // UpdateAllPages was not clicked.
    EXPECT_NE(Result, 0);
    EXPECT_EQ(Result & prc_AllOfSize, 0);
}

TEST_F(ReferenceDialogTest, LengthsAreTakenOverCheckedAndSpunByTheSnap)
{
    const TLengthUnits Units = MainLengthUnits();
    Run(1, 1, [&Units, this](TReferenceDlg& F) {
        TBasePageRef* X = Page(1)->PageReference()->XRef();
        QLineEdit* Edit = F.H.XPosition.Edit;
        Type(Edit, QStringLiteral("12"));
        EXPECT_EQ(X->Position().X, 12000);
        EXPECT_EQ(Edit->text(), MeasureEditText(12000, 2, Units));
        EXPECT_TRUE(Edit->text().startsWith(QStringLiteral("12.00"))) << Edit->text().toStdString();
        // A negative length, a text without a number and a length that is too large are each
        // refused: the page keeps 12000 and the box shows it again.
        for (const char* Bad : {"-3", "no length", "10001mm"}) {
            Type(Edit, QString::fromLatin1(Bad));
            EXPECT_EQ(X->Position().X, 12000) << Bad;
            EXPECT_EQ(Edit->text(), MeasureEditText(12000, 2, Units)) << Bad;
        }
        // With the snap of 2500 the spacing goes from 10000 to 12500, then two steps down to 7500.
        F.H.Spacing.Up->click();
        EXPECT_EQ(X->Spacing(), 12500);
        F.H.Spacing.Down->click();
        F.H.Spacing.Down->click();
        EXPECT_EQ(X->Spacing(), 7500);
        // The reference symbols' position goes through the page.
        Type(F.H.RefSymbPosition.Edit, QStringLiteral("40"));
        EXPECT_EQ(X->RefPosition(), 40000);
        // setValue emits its change signal by itself when the value differs, so no extra signal is
        // needed here.
        F.H.Number->setValue(12);
        EXPECT_EQ(X->Number(), 12);
        F.H.CountDown->click();
        EXPECT_FALSE(X->UpCount());
    });
}

TEST_F(ReferenceDialogTest, ContinuedOnFollowsTheChainAndSetsTheMastersStart)
{
    // The master has no master before it: the box is off and cannot be switched.
    Run(0, 0, [](TReferenceDlg& F) {
        EXPECT_FALSE(F.ContinuedOn->isChecked());
        EXPECT_FALSE(F.ContinuedOn->isEnabled());
    });
    Run(1, 1, [](TReferenceDlg& F) {
        EXPECT_TRUE(F.ContinuedOn->isChecked());
        EXPECT_TRUE(F.ContinuedOn->isEnabled());
        EXPECT_EQ(F.H.FirstRef->text(), QStringLiteral("1")); // the master's
        F.H.FirstRef->setText(QStringLiteral("5"));
        // setText does not emit textEdited, which stands for typing by the user, so it is sent by
        // hand.
        Q_EMIT F.H.FirstRef->textEdited(F.H.FirstRef->text());
    });
    // The 5 was typed on the slave but lands on the master. Its eight labels then run from 5 to
    // 12, which makes the slave start at 13.
    EXPECT_EQ(Page(0)->GetFirstRef(mr_Horizontal), QStringLiteral("5"));
    // The slave's own first label follows its master's eight labels.
    EXPECT_EQ(Page(1)->GetFirstRef(mr_Horizontal), QStringLiteral("13"));
}

TEST_F(ReferenceDialogTest, DefaultsLoadShowAndSaveAndCancelRestoresThePage)
{
    ASSERT_NE(Settings->PageReference(), nullptr);
    // The defaults differ from the fixture's 10000 and 8, so the checks can tell loaded values
    // from the page's own.
    Settings->PageReference()->XRef()->SetSpacing(7000);
    Settings->PageReference()->XRef()->SetNumber(3);
    TDocPage* Master = Page(1)->PageReference()->PrevMaster();
    const Byte Result = Run(1, 0, [this](TReferenceDlg& F) {
        TBasePageRef* X = Page(1)->PageReference()->XRef();
        // Shown while pressed, then back.
        Q_EMIT F.H.ShowDefaultsToolBtn->pressed();
        EXPECT_EQ(F.H.Number->value(), 3);
        // click() would send pressed and released together; sending them separately lets the test
        // look at the box in between.
        Q_EMIT F.H.ShowDefaultsToolBtn->released();
        EXPECT_EQ(F.H.Number->value(), 8);
        EXPECT_EQ(X->Spacing(), 10000);
        F.H.LoadDefaultsToolBtn->click();
        EXPECT_EQ(X->Spacing(), 7000);
        EXPECT_EQ(F.H.Number->value(), 3);
        // The vertical ruler and the main direction are changed as well, so the cancel has to
        // restore more than the loaded defaults.
        F.V.Active->click();
        F.V.MainReference->click();
    });
    EXPECT_EQ(Result, 0);
    const TPageReference* Ref = Page(1)->PageReference();
    EXPECT_EQ(Ref->XRef()->Spacing(), 10000);
    EXPECT_EQ(Ref->XRef()->Number(), 8);
    EXPECT_FALSE(Ref->YRef()->Active());
    EXPECT_EQ(Ref->MainRef(), mr_Horizontal);
    EXPECT_EQ(Ref->PrevMaster(), Master); // the chain is kept

    Run(1, 1, [](TReferenceDlg& F) {
        ASSERT_TRUE(F.SaveAsDefaultToolBtn->isEnabled());
        F.H.Spacing.Up->click();
        F.SaveAsDefaultToolBtn->click();
    });
    // The cancelled run left 10000 on the page, so one step up saves 12500 over the default of
    // 7000.
    EXPECT_EQ(Settings->PageReference()->XRef()->Spacing(), 12500);

    // Read-only settings: saving is off from the start and loading is refused with a message.
    Settings->SetBool(kk_DbReadOnly, true);
    // Scripted without Run, which opens the dialog right after queuing its form answer and leaves
    // no place to queue the message that follows.
    Answerer.Then(TDialogKind::Form, 1, [](TDialogRequest& R) {
        auto* F = qobject_cast<TReferenceDlg*>(R.Form);
        ASSERT_NE(F, nullptr);
        EXPECT_FALSE(F->SaveAsDefaultToolBtn->isEnabled());
        F->H.LoadDefaultsToolBtn->click();
    });
    Answerer.ThenMessage(1, [](TDialogRequest& R) { EXPECT_EQ(R.Text, GetLanguageText(1103)); });
    // Closed with OK, yet the status is 0, since the refused loading changed nothing.
    EXPECT_EQ(ShowPageReferenceDialog(nullptr, D.get(), Page(1)), 0);
    EXPECT_EQ(Answerer.Pending(), 0);
}

TEST_F(ReferenceDialogTest, UpdateAllPagesSetsBit128AndThePreviewShowsThePage)
{
    // OK without an edit reports no change.
    EXPECT_EQ(Run(1, 1, [](TReferenceDlg&) {}), 0);
    EXPECT_EQ(Run(1, 1,
                  [](TReferenceDlg& F) {
                      // The labels of the horizontal ruler show; a new spacing moves them.
                      const QImage Before = F.PreviewImage();
                      EXPECT_GT(Before.width(), 100);
                      EXPECT_GT(Inked(Before), 0);
                      Type(F.H.Spacing.Edit, QStringLiteral("30"));
                      EXPECT_NE(F.PreviewImage(), Before);
                      // Going back to 10 restores the stored 10000. The preview must match pixel
                      // for pixel, and the final status holds the bit for all pages and nothing
                      // else.
                      Type(F.H.Spacing.Edit, QStringLiteral("10"));
                      EXPECT_EQ(F.PreviewImage(), Before);
                      // This sets UpdateAllUsedPages, which Run turns into a dialog result of 1.
                      F.UpdateAllPages->click();
                  }),
              prc_AllOfSize);
}

TEST_F(ReferenceDialogTest, TheLabelStyleIsTheProjectsRulerText)
{
    const TGdrText* Style = D->DefTexts()->GetText(tt_XPageRef);
    // The height is copied now, because the dialog may change the text behind Style; the checks at
    // the end fetch the text again.
    const auto Height = Style->Height();
    Run(1, 1, [this](TReferenceDlg& F) {
        // The horizontal ruler's labels take the project's default text of their type.
        Answerer.Then(TDialogKind::Form, 1, [](TDialogRequest& R) {
            auto* T = qobject_cast<TTextDialog*>(R.Form);
            ASSERT_NE(T, nullptr);
            T->TextHeightBox->setEditText(QStringLiteral("5.0"));
        });
        // The text dialog opens inside this click, so its answer has to be queued beforehand,
        // while the outer dialog is still being answered.
        F.H.TextDataSetupToolBtn->click();
        // A cancelled text dialog changes nothing.
        Answerer.Then(TDialogKind::Form, 0, [](TDialogRequest& R) {
            qobject_cast<TTextDialog*>(R.Form)->TextHeightBox->setEditText(QStringLiteral("9.0"));
        });
        F.H.TextDataSetupToolBtn->click();
    });
    EXPECT_NE(D->DefTexts()->GetText(tt_XPageRef)->Height(), Height);
    // Text heights are stored in tenths: 5.0 gives 50. The cancelled 9.0 would have shown up as
    // 90.
    EXPECT_EQ(D->DefTexts()->GetText(tt_XPageRef)->Height(), 50);
    // The vertical ruler has a text of its own, which starts at the same height and must not
    // follow the change.
    EXPECT_EQ(D->DefTexts()->GetText(tt_YPageRef)->Height(), Height);
}

} // namespace

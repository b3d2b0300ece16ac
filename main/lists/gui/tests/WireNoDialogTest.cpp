// The wire numbering dialog on a real project: its example, control rule, key filters, signal
// lists, storing and the duplicate-number window.

#include "lists/gui/WireNoDialog.h"

#include "connectivity/tests/NetFixture.h"
#include "docwindow/DocWindow.h"
#include "lists/gui/DataFieldOptions.h"
#include "main/model/tests/ModelTestSettings.h"
#include "model/ApplicationData.h"
#include "model/WireNoData.h"
#include "platform/rtl/Classes.h"
#include "uicore/tests/UikitCoreTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace conntest;

namespace {

// A point on the drawing plane, with z at 0.
T3DLongPoint Pt(Integer AX, Integer AY)
{
    return {AX, AY, 0};
}

// Joins a project with numbering settings and a captioned dialog. A test changes Data or the
// drawing first and then calls Open, since the dialog takes its state from them in Load; a later
// change shows after another Open.
struct TDialogFixture : TNetFixture {
    TDialogFixture() { Form.SetCaptions(); }
    void Open(bool APageIsSchematic = true) { Form.Load(Drawing.get(), Data, APageIsSchematic); }
    modeltest::TEnglishTexts Texts;
    TWireNoData Data;
    TWireNoDialog Form;
};

} // namespace

TEST(WireNoDialog, ExampleShowsTheFirstNumbersOfTwoPages)
{
    struct TCase {
        bool PageNo;
        bool Restart;
        const char* Page1;
        const char* Page2;
    };
    // The example counts 25 wires on the first page and 20 on the second. Starting at 1, page one
    // ends at 25, the 5 spares use up 26 to 30, and page two runs from 31 to 50. With a restart,
    // page two begins at 1 again and ends at 20.
    const TCase Cases[] = {
        {false, false, "W001 - W025", "W031 - W050"},
        {true, true, "1/W001 - 1/W025", "2/W001 - 2/W020"},
    };
    for (const TCase& C : Cases) {
        TDialogFixture F;
        F.Data.SetPrefix("W");
        F.Data.SetFixDigits(true);
        F.Data.SetDigitsNo(3);
        F.Data.SetStartValue(1);
        F.Data.SetPageSpares(5);
        F.Data.SetInclPageNo(C.PageNo);
        F.Data.SetPageSep(C.PageNo);
        // Set in both cases, but the slash appears just in the one that has the page number and
        // its separator switched on.
        F.Data.SetSeparator(u'/');
        F.Data.SetPageRestart(C.Restart);
        F.Open();
        EXPECT_EQ(F.Form.Page1ResultLbl->text().toStdString(), C.Page1);
        EXPECT_EQ(F.Form.Page2ResultLbl->text().toStdString(), C.Page2);
    }
}

TEST(WireNoDialog, TheInfoNamesTheLastUsedWireNumberOrNone)
{
    TDialogFixture F;
    F.Open();
    EXPECT_EQ(F.Form.LabelInfo->text(), "Last used wire number: (None)");
    // W10 has to win over W9, which a plain text comparison would put last, and over W2, which is
    // placed last.
    for (const char* Name : {"W9", "W10", "W2"})
        F.At(0, st_WireNumber, 1, 0, Pt(0, 0), Name);
    // The info text is made while loading, so the new wire numbers need a second Open.
    F.Open();
    EXPECT_EQ(F.Form.LabelInfo->text(), "Last used wire number: W10");
}

TEST(WireNoDialog, DigitsSpinStaysInItsRangeAndUpdatesTheExample)
{
    TDialogFixture F;
    F.Data.SetFixDigits(true);
    F.Data.SetDigitsNo(9);
    F.Data.SetStartValue(1);
    F.Open();
    // Nine is the upper limit, so this click changes nothing.
    F.Form.DigitsUp->click();
    EXPECT_EQ(F.Form.DigitsBox->text(), "9");
    // Ten steps down from 9 would pass zero; the value stops at 2, and the example is then padded
    // to two digits, as in 01.
    for (int i = 0; i < 10; ++i)
        F.Form.DigitsDown->click();
    EXPECT_EQ(F.Form.DigitsBox->text(), "2");
    EXPECT_TRUE(F.Form.Page1ResultLbl->text().startsWith("01 - 25"));
    // The start value's down button stops at 1.
    F.Form.StartValDown->click();
    EXPECT_EQ(F.Form.StartValBox->text(), "1");
}

TEST(WireNoDialog, KeyFiltersTurnPercentIntoABlankAndLettersIntoZero)
{
    TDialogFixture F;
    F.Open();
    F.Form.SepBoxEdited("%");
    EXPECT_EQ(F.Form.SepBox->text(), " ");
    // The x becomes 0 and the 7 after it is not kept, so 4x7 ends as 40.
    F.Form.SparesNoBoxEdited("4x7");
    EXPECT_EQ(F.Form.SparesNoBox->text(), "40");
    // Storing into fresh settings shows that the filtered texts are what gets saved, not the typed
    // ones.
    TWireNoData Stored;
    F.Form.Store(Stored);
    EXPECT_EQ(Stored.Separator(), u' ');
    EXPECT_EQ(Stored.PageSpares(), 40);
}

TEST(WireNoDialog, SingleWireForcesConsecutiveAndConnectionNumberingHidesTheFormat)
{
    TDialogFixture F;
    F.Data.SetPrefix("X");
    F.Data.SetNumbering(wn_NetNameConnection);
    F.Open();
    // The form is never shown here, so isVisible would be false for each of these; isHidden tells
    // whether the dialog itself has hidden them.
    for (QWidget* W :
         std::initializer_list<QWidget*>{F.Form.StartValBox, F.Form.FixDigitsChk, F.Form.PageChk,
                                         F.Form.SepChk, F.Form.SparesNoBox, F.Form.RestartChk})
        EXPECT_TRUE(W->isHidden());
    // Connection numbering builds its examples from the prefix X and a terminal such as -Q1:2, so
    // there is no counter to format and no second page to show.
    EXPECT_EQ(F.Form.Page1Lbl->text(), "X-Q1:2, X-K5:3, X-Q7:2");
    EXPECT_TRUE(F.Form.Page2ResultLbl->text().isEmpty());

    // Choosing the single wire option overrides the loaded method: the combo box falls back to its
    // first entry and is locked, and the format fields return.
    F.Form.SinglePotGrp->Button(1)->click();
    EXPECT_EQ(F.Form.CmbNumbering->currentIndex(), 0);
    EXPECT_FALSE(F.Form.CmbNumbering->isEnabled());
    EXPECT_FALSE(F.Form.ThrueTermsChk->isEnabled());
    EXPECT_FALSE(F.Form.StartValBox->isHidden());
}

TEST(WireNoDialog, LockedLeavesOnlyCloseAndCancel)
{
    TDialogFixture F;
    F.Open();
    EXPECT_TRUE(F.Form.AllBtn->isEnabled());
    EXPECT_TRUE(F.Form.PageBtn->isEnabled());
    // Locking has to act at once, without a reload.
    F.Form.LockedChk->click();
    EXPECT_FALSE(F.Form.AllBtn->isEnabled());
    EXPECT_FALSE(F.Form.PageBtn->isEnabled());
    EXPECT_FALSE(F.Form.PagesBtn->isEnabled());
    EXPECT_TRUE(F.Form.CloseBtn->isEnabled());
    EXPECT_TRUE(F.Form.CancelBtn->isEnabled());
    // The current page is no schematic: no page button even unlocked.
    TDialogFixture G;
    // The page button depends on the kind of the current page as well as on the lock.
    G.Open(false);
    EXPECT_FALSE(G.Form.PageBtn->isEnabled());
}

TEST(WireNoDialog, StoringTakesDirectionMethodAndTheMethodStaysWithTheProject)
{
    TDialogFixture F;
    // One direction value is spread over two radio groups: wd_DownLeft shows as LeftHiChk with
    // HorizontalChk, and RightLoChk with VerticalChk is stored as wd_RightUp.
    F.Data.SetWireNoDir(wd_DownLeft);
    F.Open();
    EXPECT_TRUE(F.Form.LeftHiChk->isChecked());
    EXPECT_TRUE(F.Form.HorizontalChk->isChecked());
    F.Form.RightLoChk->setChecked(true);
    F.Form.VerticalChk->setChecked(true);
    F.Form.CmbNumbering->setCurrentIndex(1);
    F.Form.FunctionGrp->SetItemIndex(3);
    F.Form.StartValBox->setText("abc");
    // Set after loading, so the 7 can survive only if Store leaves the start value alone when the
    // box holds no number.
    F.Data.SetStartValue(7);
    F.Form.Store(F.Data);
    EXPECT_EQ(F.Data.WireNoDir(), wd_RightUp);
    EXPECT_EQ(F.Data.Numbering(), wn_NetNameConnection);
    EXPECT_EQ(F.Data.WireNoMode(), wm_RemovePlace);
    EXPECT_EQ(F.Data.StartValue(), 7) << "no number leaves the setting";

    // Store has filled the settings but not the project: with nothing written there yet, the
    // method reads as 0 until WriteNumberingMethod is called.
    EXPECT_EQ(ReadNumberingMethod(*F.Drawing), 0);
    WriteNumberingMethod(*F.Drawing, int(F.Data.Numbering()));
    // The method is kept as text, the ordinal of the enum value, so the order of those values is
    // part of the project's data.
    EXPECT_EQ(F.Drawing->ApplicationData()->ReadString("WireNoDataNumberingMethod",
                                                       "NumberingMethod", ""),
              "1");
    EXPECT_EQ(ReadNumberingMethod(*F.Drawing), 1);
}

TEST(WireNoDialog, SignalListsMoveSelectedItemsAndStoreOnlyWhenChanged)
{
    TDialogFixture F;
    // L1 is placed twice but listed once, which leaves three entries in the source list.
    for (const char* Name : {"L1", "L2", "N", "L1"})
        F.Place(0, st_Signal, 1, Pt(0, 0), Name);
    auto* Old = new TStringList;
    Old->Add("PE");
    F.Data.SetExcSignals(Old);
    // The settings keep a copy of their own: PE is still among the excluded signals when the
    // dialog loads them.
    delete Old;
    F.Open();
    F.Form.PageControl->setCurrentIndex(3);
    ASSERT_EQ(F.Form.SrcList->count(), 3);
    EXPECT_FALSE(F.Form.ExcludeBtn->isEnabled() && F.Form.DstList->count() == 0);
    // No signal has been moved yet, so Store must leave the list of the target unset instead of
    // creating one.
    TWireNoData Untouched;
    F.Form.Store(Untouched);
    EXPECT_EQ(Untouched.ExcSignals(), nullptr);

    F.Form.SrcList->item(0)->setSelected(true); // L1
    F.Form.SrcList->item(2)->setSelected(true); // N
    F.Form.IncludeBtn->click();
    // Visited from the last: N arrives before L1.
    ASSERT_EQ(F.Form.DstList->count(), 3);
    EXPECT_EQ(F.Form.DstList->item(1)->text(), "N");
    EXPECT_EQ(F.Form.DstList->item(2)->text(), "L1");
    // The moved items are gone and L2 has become the first entry; it is selected, so the next
    // click has something to move.
    EXPECT_TRUE(F.Form.SrcList->item(0)->isSelected());
    F.Form.Store(F.Data);
    ASSERT_NE(F.Data.ExcSignals(), nullptr);
    // PE from before plus the two signals just moved.
    EXPECT_EQ(F.Data.ExcSignals()->Count(), 3);

    // Once the source list is empty, both buttons that draw from it go off.
    F.Form.IncAllBtn->click();
    EXPECT_EQ(F.Form.SrcList->count(), 0);
    EXPECT_FALSE(F.Form.IncludeBtn->isEnabled());
    EXPECT_FALSE(F.Form.IncAllBtn->isEnabled());
}

TEST(WireNoDialog, NoSignalsLeaveTheIncludeButtonsDisabled)
{
    TDialogFixture F;
    F.Open();
    F.Form.PageControl->setCurrentIndex(3);
    EXPECT_EQ(F.Form.SrcList->count(), 0);
    EXPECT_FALSE(F.Form.IncludeBtn->isEnabled());
    EXPECT_FALSE(F.Form.IncAllBtn->isEnabled());
}

TEST(WireNoDialog, DuplicateWireNumbersAreListedOnceEach)
{
    // The check works on a drawing alone, so the plain net fixture is enough and no dialog is
    // built.
    TNetFixture P;
    modeltest::TEnglishTexts Texts;
    // Two separate wires, both numbered 101.
    for (Integer Y : {0, 10000}) {
        // Y doubles as the switch for the names: 0 gives the wire from -K1 to -K3, 10000 the one
        // from -K2 to -K4.
        P.At(0, st_Normal, 2, 0, Pt(0, Y), Y ? "-K2" : "-K1");
        P.At(0, st_WireNumber, 1, 0, Pt(5000, Y), "101");
        P.At(0, st_Normal, 2, 0, Pt(10000, Y), Y ? "-K4" : "-K3");
        P.Wire(0, {Pt(0, Y), Pt(5000, Y)});
        P.Wire(0, {Pt(5000, Y), Pt(10000, Y)});
    }
    // The nets have to be joined from the placed symbols and wires before the check can tell the
    // two wires apart.
    P.Join();
    TScriptedAnswerer Answerer;
    QString Caption;
    QStringList Shown;
    Answerer.Then(TDialogKind::ListWindow, 1, [&](TDialogRequest& R) {
        Caption = R.Caption;
        Shown = R.Items;
    });
    // The list window opens inside this call, and the same messages are returned to the caller.
    const QStringList Messages = ShowWirenumbersDesignCheckErrors(*P.Drawing);
    ASSERT_FALSE(Messages.isEmpty());
    EXPECT_EQ(Shown, Messages);
    // removeDuplicates changes its list and returns how many entries it dropped, so it works on a
    // copy and must return 0.
    QStringList Unique = Messages;
    EXPECT_EQ(Unique.removeDuplicates(), 0);
    EXPECT_TRUE(Caption.contains(QString::number(Messages.size()))) << Caption.toStdString();
}

TEST(WireNoDialog, TheMethodClosedWithCloseIsShownAgainForTheProject)
{
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TDocWindow Window;
    // A reference to the settings in the window's own drawing, so the dialog and the test work on
    // the same object.
    TWireNoData& Data = *Window.Drawing()->WireNoData();
    TScriptedAnswerer Answerer;
    // Runs while the dialog is open. An ASSERT in here ends just this function, not the test
    // around it.
    Answerer.Then(TDialogKind::Form, 1, [](TDialogRequest& R) {
        auto* Form = qobject_cast<TWireNoDialog*>(R.Form);
        ASSERT_NE(Form, nullptr);
        EXPECT_EQ(Form->CmbNumbering->currentIndex(), 0);
        Form->CmbNumbering->setCurrentIndex(1);
        Form->CloseBtn->click();
    });
    EXPECT_EQ(ShowWireNoDialog(Window, Data), wnr_Close);
    // Closing with a changed method marks the project as unsaved.
    EXPECT_FALSE(Window.PrjIsSaved());
    // The settings forget it; the project's application data keeps it.
    Data.SetNumbering(wn_ConsecutiveNumbering);
    // With the settings put back to consecutive, index 1 can come only from the project's
    // application data.
    Answerer.Then(TDialogKind::Form, 0, [](TDialogRequest& R) {
        EXPECT_EQ(qobject_cast<TWireNoDialog*>(R.Form)->CmbNumbering->currentIndex(), 1);
    });
    EXPECT_EQ(ShowWireNoDialog(Window, Data), wnr_Cancel);
}

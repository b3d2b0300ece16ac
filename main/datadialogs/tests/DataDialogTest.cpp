/*
 * Plays a user on the data dialog and checks what the dialog shows, what it returns and what it
 * leaves in the link objects. A test usually gathers symbols into the links, queues an answer that
 * acts on the prepared form, and then calls ShowDataDialog, which runs that answer before it
 * returns. Answers must therefore be queued before the call that opens the dialog, and results are
 * read from the links afterwards. A few tests skip this route and build a TDataDialog directly to
 * exercise its grids. The fixture's destructor resets the process-wide hooks, so one test's
 * settings do not reach the next.
 */
#include "datadialogs/DataDialog.h"
#include "datadialogs/DataDialogLayout.h"
#include "datadialogs/DataDlgSupport.h"
#include "datadialogs/PipeClass.h"
#include "datadialogs/ShowDataDialog.h"
#include "datadialogs/tests/DataDialogTestProject.h"
#include "document/Drawing.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/IniHelpers.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"
#include "links/LineLink.h"
#include "links/SymbTextLink.h"
#include "links/SymbolLink.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/WireNoData.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uikit/DialogBase.h"
#include "uikit/MrlEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using TFormAction = std::function<void(TDataDialog& F)>;

// Delivers a key press straight to W, whether or not it has the focus, and returns once the
// handlers have run. No release follows, so code waiting for a key release is not reached.
void Key(QWidget* W, int AKey, const QString& AText = QString(),
         Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
{
    QKeyEvent Press(QEvent::KeyPress, AKey, AModifiers, AText);
    QApplication::sendEvent(W, &Press);
}

// Sends one press for each character. Qt's codes for letters and digits equal their upper-case
// character codes, so "x" goes out as Qt::Key_X while the text keeps the lower-case "x" that lands
// in the box.
void Type(QWidget* W, const QString& AText)
{
    for (QChar C : AText)
        Key(W, C.toUpper().unicode(), QString(C));
}

// A left press without a release: enough for handlers that react to the press, but not a full
// click on a button. The point (2, 2) lies just inside the widget's corner.
void Press(QWidget* W)
{
    QMouseEvent E(QEvent::MouseButtonPress, QPointF(2, 2), W->mapToGlobal(QPointF(2, 2)),
                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(W, &E);
}

// Adds to the project fixture a way to open the dialog with a scripted user, and the line link
// that line dialogs need besides the inherited text and symbol links.
class DataDialogTest : public TDataDialogProject {
protected:
    ~DataDialogTest() override
    {
        // Hooks set by the tests capture local variables by reference. Those locals are gone when
        // the test body ends, so the hooks must be dropped before anything can call them again.
        SetDataDialogExtensions({});
        SetVisibleTextsSource({});
        SetKeyModifierSource({});
        // Qt keeps the modifiers of the last key event it saw as the keyboard's state.
        QWidget Receiver;
        // The helper sends no modifiers by default, so this press clears a Ctrl or Shift left over
        // from a test that sent them.
        Key(&Receiver, Qt::Key_unknown);
    }

    // Opens the dialog; AAction plays the user on the prepared form, AAccept closes it with OK.
    bool Run(TObjectType AKind, TDataDlgMode AMode, bool ASingle, const TFormAction& AAction,
             bool AAccept = true, bool AOfferAll = false)
    {
        // The answer is queued here and runs inside ShowDataDialog below, so capturing the
        // arguments by reference holds. The 1 or 0 is the form's result, OK or Cancel.
        Answerer.Then(TDialogKind::Form, AAccept ? 1 : 0, [&](TDialogRequest& R) {
            // A failed ASSERT leaves just this lambda; the dialog still closes with the queued
            // result and the test goes on.
            ASSERT_EQ(R.FormClass, QStringLiteral("TDataDialog"));
            auto* F = qobject_cast<TDataDialog*>(R.Form);
            ASSERT_TRUE(F);
            EXPECT_FALSE(F->SettingData) << "the fill is over before the form is handed on";
            F->show(); // the handlers that act only while the form shows
            if (AAction)
                AAction(*F);
            F->hide();
        });
        // Starts as true so that the check after the call proves that ShowDataDialog has cleared
        // it.
        bool FromDatabase = true;
        // The text and symbol links are passed for every kind, the line link for ot_Line alone.
        // Tests that need other combinations, such as no symbol link, call ShowDataDialog
        // themselves.
        const bool Result =
            ShowDataDialog(false, false, AOfferAll, ASingle, false, AMode, ns10, 1, Drawing.get(),
                           Page, &TextLink, SymbolLink.get(), nullptr,
                           AKind == ot_Line ? &LineLink : nullptr, nullptr, AKind, FromDatabase);
        EXPECT_FALSE(FromDatabase);
        return Result;
    }

    // Kept for the whole test, so its contents carry over from one Run to the next; tests that
    // open a line dialog usually reset it with SetCompareData(false).
    TLineLink LineLink;
};

} // namespace

TEST_F(DataDialogTest, OkCountsOnlyWithAChangeExceptWhilePlacing)
{
    // The links are gathered again before each Run because the dialog writes its outcome into
    // them; a second Run on used links would not start from the symbols' state.
    Gather({0});
    EXPECT_FALSE(Run(ot_Symbol, dm_Change, true, {})) << "nothing changed";
    Gather({0});
    EXPECT_TRUE(Run(ot_Symbol, dm_Place, true, {}));
    Gather({0});
    // The typed character is a real change, so the false result comes from Cancel and not from an
    // unedited form. The symbol's own name must stay K1.
    EXPECT_FALSE(Run(
        ot_Symbol, dm_Change, true, [](TDataDialog& F) { Type(F.NameBox, "0"); }, false))
        << "Cancel";
    EXPECT_EQ(Sym(0)->SymbolTexts()->StringName(), QStringLiteral("K1"));
}

TEST_F(DataDialogTest, AGreyNameAssignsNothingUntilTyped)
{
    // The two symbols share no name, so NameValid starts as false and the label is grey. After OK
    // the same flag tells whether there is a name to assign, which is why it must still be false
    // when nothing was typed.
    Gather({0, 1});
    ASSERT_FALSE(TextLink.NameValid());
    EXPECT_FALSE(Run(ot_Symbol, dm_Change, false, [](TDataDialog& F) {
        EXPECT_FALSE(IsBoxEnabled(F.NameLabel));
        EXPECT_TRUE(F.ChangeAllBtn->isHidden()) << "several symbols: no All button";
    }));
    EXPECT_FALSE(TextLink.NameValid());

    Gather({0, 1});
    EXPECT_TRUE(Run(ot_Symbol, dm_Change, false, [](TDataDialog& F) {
        // Emptied first so that "M7" is the whole name whatever the box showed before.
        F.NameBox->SetText(String());
        Type(F.NameBox, "M7");
        EXPECT_TRUE(IsBoxEnabled(F.NameLabel));
    }));
    EXPECT_TRUE(TextLink.NameValid());
    EXPECT_EQ(TextLink.Name(), QStringLiteral("M7"));
    EXPECT_TRUE(TextLink.NameChanged());
}

TEST_F(DataDialogTest, TouchingABlackLabelIsNoChange)
{
    // With one symbol the values are known and the labels black. Pressing in such a box must not
    // count as an edit, or OK would report a change the user never made.
    Gather({0});
    EXPECT_FALSE(Run(ot_Symbol, dm_Change, true, [](TDataDialog& F) {
        Press(F.TypeBox);
        Press(F.QuantityBox);
        EXPECT_FALSE(F.AnyChanges);
    }));
}

TEST_F(DataDialogTest, VisibilityIsAssignedOnlyWhenItChanges)
{
    Gather({0, 1});
    ASSERT_TRUE(SymbolLink->VisibleValid());
    // VisibleValid changes its meaning across the dialog: before, it says that the symbols agree;
    // after OK, that there is a value to assign. Here it goes from true to false, because two
    // clicks end where they began.
    Run(ot_Symbol, dm_Change, false, [](TDataDialog& F) {
        F.VisibleCheck->click();
        F.VisibleCheck->click();
    });
    EXPECT_FALSE(SymbolLink->VisibleValid()) << "toggled and back assigns nothing";

    // One hidden and one visible symbol give no common value, so the check starts grey. A single
    // click settles it, and that counts as a change whichever value results.
    Sym(1)->SetVisible(false);
    Gather({0, 1});
    ASSERT_FALSE(SymbolLink->VisibleValid());
    EXPECT_TRUE(Run(ot_Symbol, dm_Change, false, [](TDataDialog& F) {
        EXPECT_TRUE(IsCheckGrey(F.VisibleCheck));
        F.VisibleCheck->click();
        EXPECT_FALSE(IsCheckGrey(F.VisibleCheck));
    }));
    EXPECT_TRUE(SymbolLink->VisibleValid());
    EXPECT_TRUE(SymbolLink->VisibleChanged());
}

TEST_F(DataDialogTest, ASignalNameSplitsAtTheVariantCharacter)
{
    Sym(2)->SetSymbolType(st_Signal, st_None);
    Gather({2});
    // Taken from the project's defaults so that the test holds for whatever character is
    // configured.
    const QChar Sep = Defs()->VariantPreText();
    EXPECT_TRUE(Run(ot_Signal, dm_Change, true, [Sep](TDataDialog& F) {
        // The text is cut at the separator and both parts are trimmed: "K1 " becomes the name "K1"
        // and "  A " the sub-name "A".
        F.NameBox->SetText(QStringLiteral("K1 ") + Sep + QStringLiteral("  A "));
    }));
    EXPECT_EQ(TextLink.Name(), QStringLiteral("K1"));
    EXPECT_EQ(TextLink.SubName(), QStringLiteral("A"));
    EXPECT_TRUE(TextLink.SubNameValid());
    EXPECT_TRUE(TextLink.NameChanged());
}

TEST_F(DataDialogTest, PlcTabNumberSystemIncrementAndRememberedTab)
{
    Gather({0});
    // Bit 6 brings up the PLC tab for a symbol; further down, bit 7 does the same for a bus bar.
    TextLink.SetExtBit(6, true); // the outputs are common
    TextLink.PLCNoSys = ns8plusEn;
    EXPECT_TRUE(Run(ot_Symbol, dm_Change, true, [](TDataDialog& F) {
        EXPECT_TRUE(F.TabShown(F.PLCData));
        EXPECT_EQ(F.PLCNoSysBox->currentIndex(), 4) << "the fifth entry stands for ns8plusEn";
        // The increment runs from 1 to 16 and wraps at both ends: one step down from 1 shows 16,
        // and one step up from there shows 1 again.
        F.TextCountIncDown->click();
        EXPECT_EQ(F.TextCountIncLbl->text(), QStringLiteral("16")) << "down from 1 wraps";
        F.TextCountIncUp->click();
        EXPECT_EQ(F.TextCountIncLbl->text(), QStringLiteral("1")) << "up from 16 wraps";
        EXPECT_FALSE(F.AnyChanges) << "the increment alone is no change";
        // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so
        // the signal is emitted by hand. The entry was already current, which shows that choosing
        // the same number system again is enough to tick the Apply box.
        F.PLCNoSysBox->setCurrentIndex(4);
        emit F.PLCNoSysBox->activated(4);
        EXPECT_TRUE(F.PLCApplyChk->isChecked());
        // The page that is current at OK is the one the next dialogs try to open on.
        F.OptionsPgCtrl->setCurrentWidget(F.PLCData);
    }));
    EXPECT_EQ(TextLink.PLCNoSys, ns8plusEn);
    EXPECT_TRUE(TextLink.PLCRenumber());

    // The next symbol dialog opens on the PLC tab where it is visible, on General otherwise.
    Gather({1});
    TextLink.SetExtBit(6, true);
    Run(ot_Symbol, dm_Change, true,
        [](TDataDialog& F) { EXPECT_EQ(F.OptionsPgCtrl->currentWidget(), F.PLCData); });
    Gather({1});
    TextLink.SetExtBit(7, true);
    Run(ot_BusBar, dm_Change, true, [](TDataDialog& F) {
        EXPECT_EQ(F.OptionsPgCtrl->currentWidget(), F.PLCData) << "bus bars use the symbols' slot";
    });
    // Gathered without either bit, so the remembered PLC tab is not available and the dialog falls
    // back to General.
    Gather({1});
    Run(ot_Symbol, dm_Change, true, [](TDataDialog& F) { EXPECT_EQ(F.ActivePage(), F.General); });
}

TEST_F(DataDialogTest, HiddenTextKindsGetTheForceCheckOrTheX)
{
    // The source hands out a pointer to this array, so the array must live until the source is
    // replaced below. Each entry says whether one kind of text is shown in the project; here the
    // type text alone is hidden.
    std::array<bool, MainTextTypeCount> Visible{};
    Visible.fill(true);
    Visible[tt_SymbolType] = false;
    SetVisibleTextsSource([&Visible] { return &Visible; });
    Gather({0});
    Run(ot_Symbol, dm_Change, true, [](TDataDialog& F) {
        EXPECT_EQ(F.TypeVisibleCheck->toolTip(), GetLanguageText(2009));
        EXPECT_FALSE(F.TypeForceVisCheck->isHidden());
        EXPECT_TRUE(F.ArticleForceVisCheck->isHidden());
    });
    // The same hidden type text is marked differently for a multi-signal: the visibility check
    // itself carries an "X" and no force check is offered.
    Gather({0});
    Run(ot_MultiSignal, dm_Change, true, [](TDataDialog& F) {
        EXPECT_EQ(F.TypeVisibleCheck->text(), QStringLiteral("X"));
        EXPECT_EQ(F.TypeVisibleCheck->width(), 28);
        EXPECT_TRUE(F.TypeForceVisCheck->isHidden());
    });
    SetVisibleTextsSource({});
    Gather({0});
    Run(ot_Symbol, dm_Change, true, [](TDataDialog& F) {
        EXPECT_TRUE(F.TypeForceVisCheck->isHidden()) << "no table: no rule";
    });
}

TEST_F(DataDialogTest, AWireNumberAfterDecliningOffersAll)
{
    Sym(2)->SetSymbolType(st_WireNumber, st_None);
    Gather({2});
    // The last two arguments are OK and the offer to change all. With that offer the button is
    // enabled and the name recorded before the user has edited anything.
    Run(
        ot_WireNumber, dm_Change, true,
        [](TDataDialog& F) {
            EXPECT_TRUE(F.ChangeAllBtn->isEnabled());
            // The label joins the name of the text kind, "=" and a phrase with the current name K3
            // filled in. It is built from the language texts, so the test does not depend on the
            // language.
            EXPECT_EQ(F.ChangeAllLbl->text(),
                      GetLanguageText(1395) + u'=' + Format(GetLanguageText(1656), {"K3"}));
            EXPECT_TRUE(F.ChangeAllType.Contains(stt_SymbolName));
        },
        true, true);
}

TEST_F(DataDialogTest, TheManualFormatGoesBackThroughTheLink)
{
    Sym(2)->SetSymbolType(st_WireNumber, st_None);
    Drawing->WireNoData()->SetManualFormat(false);
    Gather({2});
    // The final false closes the dialog with Cancel. The click still reaches the link's
    // ManualFormat and its valid flag, while the project's own setting keeps its value.
    Run(
        ot_WireNumber, dm_Change, true, [](TDataDialog& F) { F.ManualChk->click(); }, false);
    EXPECT_FALSE(Drawing->WireNoData()->ManualFormat()) << "Cancel leaves the project alone";
    EXPECT_TRUE(TextLink.ManualFormatValid);
    EXPECT_TRUE(TextLink.ManualFormat);
    TextLink.SetCompareData(false);
    EXPECT_FALSE(TextLink.ManualFormatValid) << "the next gathering starts afresh";
}

TEST_F(DataDialogTest, ChangeAllBookkeeping)
{
    // A name with ":" after its first character forgets the recorded changes.
    Gather({0});
    // The "5" typed first makes sure that the colon lands after the first character. Until then
    // the edit is recorded and the button enabled; the colon empties the record and disables the
    // button again.
    Run(ot_Symbol, dm_Change, true, [](TDataDialog& F) {
        Type(F.NameBox, "5");
        EXPECT_TRUE(F.ChangeAllBtn->isEnabled());
        Type(F.NameBox, ":");
        EXPECT_FALSE(F.ChangeAllBtn->isEnabled());
        EXPECT_TRUE(F.ChangeAllType.Empty());
    });
    // With a global naming mode nothing is recorded.
    Gather({0});
    // NameStep with true switches on the global count-up mode. The edit that follows is in the
    // function box, so the mode suppresses the record for other texts too and not just for the
    // name.
    Run(ot_Symbol, dm_Change, true, [](TDataDialog& F) {
        F.NameStep(gs_CountUp, true);
        Type(F.FunctionBox, "x");
        EXPECT_TRUE(F.ChangeAllType.Empty());
    });
    // A cable's quantity asks for all without the button.
    Sym(2)->SetSymbolType(st_Cable, st_None);
    Gather({2});
    Run(ot_Cable, dm_Change, true, [](TDataDialog& F) {
        F.QuantityBox->setText(QStringLiteral("7"));
        EXPECT_TRUE(F.DoChangeAll);
        EXPECT_FALSE(F.ChangeAllBtn->isEnabled());
    });
}

TEST_F(DataDialogTest, GlobalNamingModeTogglesWithCtrl)
{
    Gather({0});
    bool Ctrl = true;
    // The dialog can ask for the keyboard state apart from the event it handles, so both are
    // given: this source reports Ctrl as held, and the events below carry the modifier as well.
    SetKeyModifierSource([&Ctrl] { return Ctrl ? int(Qt::ControlModifier) : 0; });
    Run(ot_Symbol, dm_Change, true, [](TDataDialog& F) {
        // The first Ctrl and "+" switches count-up on and shows "+" in the label; the second, the
        // same keys, goes back to gs_Same and clears the label.
        Key(F.NameBox, Qt::Key_Plus, QStringLiteral("+"), Qt::ControlModifier);
        EXPECT_EQ(F.GlobalNameMode, gs_CountUp);
        EXPECT_EQ(F.GlobalGetNameModeLbl->text(), QStringLiteral("+"));
        Key(F.NameBox, Qt::Key_Plus, QStringLiteral("+"), Qt::ControlModifier);
        EXPECT_EQ(F.GlobalNameMode, gs_Same);
        EXPECT_TRUE(F.GlobalGetNameModeLbl->text().isEmpty());
        // "+" and "?" on one key: the layout gives "?" with Shift, which means next free.
        Key(F.NameBox, Qt::Key_Question, QStringLiteral("?"),
            Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(F.GlobalNameMode, gs_NextFree);
    });
    EXPECT_EQ(TextLink.GetNameMode, gs_NextFree) << "the mode leaves with the link";
}

TEST_F(DataDialogTest, CountUpGivesTheProjectsNextName)
{
    Gather({2});
    EXPECT_TRUE(Run(ot_Symbol, dm_Change, true, [](TDataDialog& F) {
        // Calling the signal emits it, so the button's handler runs without a mouse event. K3 is
        // gathered here, and the project's next unused number gives K4.
        F.NameBtnCountUp->pressed();
        EXPECT_EQ(F.NameBox->Text(), QStringLiteral("K4"));
    }));
    EXPECT_EQ(TextLink.Name(), QStringLiteral("K4"));
}

TEST_F(DataDialogTest, CutAndPasteOfASignalKeepToTheName)
{
    Sym(2)->SetSymbolType(st_Signal, st_None);
    Gather({2});
    Run(ot_Signal, dm_Change, true, [](TDataDialog& F) {
        // A text in a second box shows that cutting a signal takes its name alone. The paste then
        // has to bring back K3, the name that was cut just before.
        F.FunctionBox->SetText(QStringLiteral("kept"));
        F.EditCutToolBtn->trigger();
        EXPECT_TRUE(F.NameBox->Text().isEmpty());
        EXPECT_EQ(F.FunctionBox->Text(), QStringLiteral("kept"));
        F.EditPasteToolBtn->trigger();
        EXPECT_EQ(F.NameBox->Text(), QStringLiteral("K3"));
    });
}

TEST_F(DataDialogTest, AProtectedNetListKeepsThePinArticle)
{
    // Protection must be on before the dialog opens. With it and the box's Tag at 1, typing in the
    // article box has to leave AnyChanges false.
    Drawing->SetNetListProt(true);
    Gather({0});
    Run(ot_Symbol, dm_Change, true, [](TDataDialog& F) {
        F.ArticleBox->setProperty("Tag", 1);
        Type(F.ArticleBox, "x");
        EXPECT_FALSE(F.AnyChanges);
    });
}

TEST_F(DataDialogTest, ALineFromTheSymbolEditorHasNoDataFieldTab)
{
    // No symbols are gathered here, so both links are reset by hand before they are passed on.
    TextLink.SetCompareData(false);
    LineLink.SetCompareData(false);
    Answerer.Then(TDialogKind::Form, 1, [](TDialogRequest& R) {
        auto* F = qobject_cast<TDataDialog*>(R.Form);
        EXPECT_FALSE(F->TabShown(F->TabLineDataFields));
        EXPECT_FALSE(F->TabShown(F->General));
        // The form is not shown in this test, so isVisibleTo asks whether the bar would appear if
        // the form did; isVisible would be false in either case.
        EXPECT_FALSE(F->OptionsPgCtrl->tabBar()->isVisibleTo(F));
    });
    bool FromDatabase = false;
    ShowDataDialog(true, false, false, true, false, dm_Change, ns10, 1, Drawing.get(), Page,
                   &TextLink, nullptr, nullptr, &LineLink, nullptr, ot_Line, FromDatabase);
}

TEST_F(DataDialogTest, ThePipeClassButtonOfAnElectricalLineWritesSpecAndDiameterBack)
{
    // The user's settings file names the test provider.
    QFile Ini(datadlg::UserIniFile());
    // Append mode creates the file if it is absent and keeps what it already holds, so that the
    // writing of the setting finds a file.
    ASSERT_TRUE(Ini.open(QIODevice::WriteOnly | QIODevice::Append));
    Ini.close();
    ASSERT_TRUE(WriteIniString(datadlg::UserIniFile(), QStringLiteral("PipeClasses"),
                               QStringLiteral("Provider"), QStringLiteral(PIPE_STUB_FILE)))
        << datadlg::UserIniFile().toStdString();
    // Checked before any dialog opens, so that a setting that was not picked up fails here and not
    // as a missing button later.
    ASSERT_EQ(PipeClassProviderFile(), QStringLiteral(PIPE_STUB_FILE));
    TextLink.SetCompareData(false);
    LineLink.SetCompareData(false);
    const auto Open = [&] {
        bool FromDatabase = false;
        ShowDataDialog(false, false, false, true, false, dm_Change, ns10, 1, Drawing.get(), Page,
                       &TextLink, nullptr, nullptr, &LineLink, nullptr, ot_Line, FromDatabase);
    };
    // The button needs both conditions: installed support and an electrical line. Each of the last
    // two rows takes one of them away.
    struct TCase {
        bool Installed, Electrical, Shown;
    } Cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const TCase& C : Cases) {
        SetPipeClassSupportInstalled(C.Installed);
        LineLink.SetElectrical(C.Electrical);
        Answerer.Then(TDialogKind::Form, 0, [&](TDialogRequest& R) {
            auto* F = qobject_cast<TDataDialog*>(R.Form);
            ASSERT_TRUE(F);
            EXPECT_EQ(F->DravoPipeClassBtn->isVisibleTo(F), C.Shown) << C.Installed << C.Electrical;
        });
        Open();
    }
    // The boxes preselect the pipe dialog, which writes its choice back.
    Answerer.Then(TDialogKind::Form, 0, [](TDialogRequest& R) {
        auto* F = qobject_cast<TDataDialog*>(R.Form);
        ASSERT_TRUE(F);
        // The lower-case "pn16" has to find the class regardless of case. The check afterwards
        // expects "PN16", so the text written back is the provider's spelling and not the user's.
        F->FunctionBox->SetText(QStringLiteral("pn16; Material=Steel"));
        F->TypeBox->SetText(QStringLiteral("DN50"));
        F->DravoPipeClassBtn->click();
        EXPECT_EQ(F->FunctionBox->Text(), QStringLiteral("PN16; Material=Steel"));
        EXPECT_EQ(F->TypeBox->Text(), QStringLiteral("DN50"));
    });
    Answerer.Then(TDialogKind::Form, 1, [](TDialogRequest& R) {
        EXPECT_EQ(R.FormClass, QStringLiteral("TPipeClassDialog"));
    });
    Open();
    // The fixture's destructor does not reset this flag, so the test puts it back itself.
    SetPipeClassSupportInstalled(false);
}

TEST_F(DataDialogTest, AnErrorInTheFillIsShownAndLosesNothingUnseen)
{
    TDataDialogExtensions E;
    // Runs while the form is being filled, so the error arises before a user could act. That is
    // why a message answer is queued and no form answer.
    E.ShowDescription = [](TDataDialog&) { throw EConvertError(QStringLiteral("bad value")); };
    SetDataDialogExtensions(E);
    Gather({0});
    Answerer.ThenMessage(1, [](TDialogRequest& R) {
        EXPECT_TRUE(R.Text.contains(QStringLiteral("bad value"))) << R.Text.toStdString();
        EXPECT_TRUE(R.Text.contains(QStringLiteral("fill")));
    });
    bool FromDatabase = false;
    // In dm_Place an OK without edits returns true, so the false result here comes from the error.
    EXPECT_FALSE(ShowDataDialog(false, false, false, true, false, dm_Place, ns10, 1, Drawing.get(),
                                Page, &TextLink, SymbolLink.get(), nullptr, nullptr, nullptr,
                                ot_Symbol, FromDatabase));
}

TEST_F(DataDialogTest, AnErrorInTheTransferIsShownToo)
{
    Gather({0});
    TextLink.SetExtBit(6, true);
    // The increment is read back from the label's text when OK transfers the data. "x" is no
    // number, so the conversion fails at that point, after the fill has gone well.
    Answerer.Then(TDialogKind::Form, 1, [](TDialogRequest& R) {
        qobject_cast<TDataDialog*>(R.Form)->TextCountIncLbl->setText(QStringLiteral("x"));
    });
    Answerer.ThenMessage(1, [](TDialogRequest& R) {
        EXPECT_TRUE(R.Text.contains(QStringLiteral("transfer"))) << R.Text.toStdString();
    });
    bool FromDatabase = false;
    EXPECT_FALSE(ShowDataDialog(false, false, false, true, false, dm_Place, ns10, 1, Drawing.get(),
                                Page, &TextLink, SymbolLink.get(), nullptr, nullptr, nullptr,
                                ot_Symbol, FromDatabase));
}

TEST_F(DataDialogTest, WithoutAFormAnswerTheDialogIsCancelled)
{
    // No answerer and no presenter: the log answers Cancel.
    SetDialogAnswerer({});
    Gather({0});
    bool FromDatabase = false;
    EXPECT_FALSE(ShowDataDialog(false, false, false, true, false, dm_Place, ns10, 1, Drawing.get(),
                                Page, &TextLink, SymbolLink.get(), nullptr, nullptr, nullptr,
                                ot_Symbol, FromDatabase));
}

TEST_F(DataDialogTest, WithoutDesignationsTheReferenceOptionsAreLeftAlone)
{
    // The precondition of the whole test: there is no designation structure, or it is not in use.
    ASSERT_FALSE(Drawing->ReferenceIDs() && Drawing->ReferenceIDs()->InUse());
    Gather({0});
    EXPECT_TRUE(Run(ot_Symbol, dm_Change, true, [](TDataDialog& F) {
        EXPECT_FALSE(F.TabShown(F.RefID));
        // The name is edited so that OK counts and the transfer really takes place; the four flags
        // below must still be false after it.
        Type(F.NameBox, "0");
    }));
    EXPECT_FALSE(TextLink.DispAllRefValid());
    EXPECT_FALSE(TextLink.OwnBreakRefValid());
    EXPECT_FALSE(TextLink.BreakRefTextValid());
    EXPECT_FALSE(TextLink.RefIDAnyValid());
}

namespace {

// A data field named ANamed with the value AValue, as a line carries it.
TDataField* Field(const String& AName, const String& AValue)
{
    // Allocated with new and returned as a bare pointer, so the caller has to hand it on; the test
    // passes it straight to TDataFields::Add.
    auto* F = new TDataField(AName, 0, 2500, 0, TTextOrigin(0), 0, T3DLongPoint{});
    F->SetPreText(AName);
    F->SetDataText(AValue);
    return F;
}

// Takes the column before the row, the reverse of QTableWidget::item. A cell without an item reads
// as an empty string, so the two cannot be told apart here.
String Cell(QTableWidget* G, int ACol, int ARow)
{
    return G->item(ARow, ACol) ? G->item(ARow, ACol)->text() : String();
}

} // namespace

TEST_F(DataDialogTest, LineDataFieldsMergeWithTheProjectsNames)
{
    // Built directly, without ShowDataDialog, so the drawing has to be set by hand before the grid
    // looks for the project's names.
    TDataDialog F;
    F.Drawing = Drawing.get();
    QTableWidget* G = F.StringGridLineDataFields;
    TDataFields Fields;
    Fields.Add(Field(QStringLiteral("colour"), QStringLiteral("RD")));
    Fields.Add(Field(QStringLiteral("Length"), QStringLiteral("3 m")));
    TSymbTextLink Link;
    // The index is the field's place in the list, not its row in the grid: 0 is "colour" and 1 is
    // "Length".
    Link.SetLineDatafieldsValid(0, true);
    Link.SetLineDatafieldsValid(1, false); // the lines differ in their length

    // Without project names the fields fill rows 1 onward; row 0 stays empty.
    F.SetLineDataFieldsGrid(G, &Fields, Link);
    EXPECT_EQ(Cell(G, 0, 0), String());
    EXPECT_EQ(Cell(G, 0, 1), QStringLiteral("colour"));

    // The project's names come first, in their order, and the line's other fields follow. "colour"
    // matches "Colour" despite the case, so the rows are Colour, Cross section and Length: three,
    // not four.
    Drawing->LineAskData()->Add(QStringLiteral("Colour"));
    Drawing->LineAskData()->Add(QStringLiteral("Cross section"));
    F.SetLineDataFieldsGrid(G, &Fields, Link);
    ASSERT_EQ(G->rowCount(), 3) << "a field among the project's names shows once";
    EXPECT_EQ(Cell(G, 1, 0), QStringLiteral("RD"));
    EXPECT_EQ(Cell(G, 0, 2), QStringLiteral("Length"));
    EXPECT_EQ(Cell(G, 1, 2), String()) << "a differing value is not shown";
    EXPECT_EQ(G->item(2, 0)->foreground().color(), QColor(QRgb(GreyBoxColor)));

    // Only common or edited rows go back.
    F.SettingData = false;
    G->item(1, 1)->setText(QStringLiteral("2.5"));
    // "colour" goes back because it is common and "Cross section" because it was edited. "Length"
    // differs between the lines and was not touched, so it is left out and the count is 2.
    TDataFields Back;
    F.GetLineDataFieldsGrid(G, &Back, Link);
    ASSERT_EQ(Back.Count(), 2);
    EXPECT_EQ(Back.GetItem(0)->PreStr(), QStringLiteral("colour")) << "the line's own spelling";
    EXPECT_EQ(Back.GetItem(1)->DataStr(), QStringLiteral("2.5"));
    EXPECT_EQ(Back.GetItem(1)->DataNo(), 400);
    // Index 1 was false for "Length" on the way in. It is now true and goes with the second field
    // of Back, the edited cross section.
    EXPECT_TRUE(Link.LineDatafieldsValid(1));
    EXPECT_TRUE(F.FLineDataFieldsChanged);
}

TEST_F(DataDialogTest, SymbolFieldValueListsAndTheirFaults)
{
    TDataDialog F;
    F.Drawing = Drawing.get();
    F.show();
    TStringList Values;
    TDataField Colour(QStringLiteral("Colour"), 0, 2500, 0, TTextOrigin(0), 0, T3DLongPoint{});
    TDataField Size(QStringLiteral("Size"), 0, 2500, 0, TTextOrigin(0), 0, T3DLongPoint{});
    TDataField Plain(QStringLiteral("Plain"), 0, 2500, 0, TTextOrigin(0), 0, T3DLongPoint{});
    for (TDataField* D : {&Colour, &Size, &Plain})
        D->SetPreText(D->TheText());
    // Each entry pairs a value with its field, and the order gives the grid's rows: Colour is 0,
    // Size is 1 and Plain is 2.
    Values.AddObject(QStringLiteral("RD"), &Colour);
    Values.AddObject(QStringLiteral("1"), &Size);
    Values.AddObject(QStringLiteral("x"), &Plain);
    F.SetDataFieldsGrid(F.SymbolFieldsGrid, &Values);
    F.SettingData = false;
    const QString Folder = HomeFolder();
    auto Write = [&Folder](const char* AName, const QByteArray& ABytes) {
        QFile File(Folder + QString::fromLatin1(AName));
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(ABytes);
    };
    // A value list is named after its field and holds one value per line, so this one gives the
    // combo two entries.
    Write("Colour.SDD", "RD\nBU\n");
    Write("Plain.SDD", "");
    QDir(Folder).mkdir(QStringLiteral("Size.SDD")); // found but unreadable

    // The arguments are column and row. The tab is made current afterwards because isVisible is
    // false for a widget on a page that is not showing.
    F.SymbolFieldsGridDataList(1, 0);
    F.OptionsPgCtrl->setCurrentWidget(F.TabSymbolDataFields);
    EXPECT_TRUE(F.SymbolFieldBox->isVisible());
    EXPECT_EQ(F.SymbolFieldBox->count(), 2);
    // RD is already the value of the cell, so leaving the combo with it must not mark the fields
    // as changed.
    F.SymbolFieldBox->setCurrentText(QStringLiteral("RD"));
    F.SymbolFieldBoxExit();
    EXPECT_FALSE(F.SymbolFieldsChanged) << "left unchanged";

    F.SymbolFieldsGridDataList(1, 2);
    EXPECT_FALSE(F.SymbolFieldBox->isVisible()) << "an empty list offers no combo";
    // Without a combo the user has to type the value, so the cells must still be editable.
    EXPECT_NE(F.SymbolFieldsGrid->editTriggers(), QAbstractItemView::NoEditTriggers);

    Answerer.ThenMessage(1, [&Folder](TDialogRequest& R) {
        EXPECT_TRUE(R.Text.contains(QStringLiteral("Size.SDD"))) << R.Text.toStdString();
    });
    // Makes sure that the lookup finds the entry, so that the message below comes from failing to
    // read it and not from failing to find it.
    ASSERT_FALSE(FindDataDlgFile(QStringLiteral("Size.SDD")).isEmpty()) << Folder.toStdString();
    F.SymbolFieldsGridDataList(1, 1);
    EXPECT_FALSE(F.SymbolFieldBox->isVisible());
    EXPECT_NE(F.SymbolFieldsGrid->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(DataDialogTest, TheLastUsedDesignationsAndTheNoDesignationItem)
{
    TReferenceID* G1 = Drawing->ReferenceIDs()->AddID(asFunction, QStringLiteral("G1"), "");
    // G1 is recorded as last used before the dialog opens, which puts it at index 0 of the popup's
    // choices.
    TRefIDRec Last;
    Last.SetAspect(asFunction, G1);
    Drawing->ReferenceIDs()->UpdateLastUsed(Last);
    ASSERT_TRUE(Drawing->ReferenceIDs()->InUse());
    Gather({0});
    EXPECT_TRUE(Run(ot_Symbol, dm_Change, true, [G1](TDataDialog& F) {
        EXPECT_TRUE(F.TabShown(F.RefID));
        F.LastRefsPopupChoose(asFunction, 0); // the first of the last used
        EXPECT_EQ(F.IDRef.GetAspect(asFunction), G1);
        EXPECT_EQ(F.FuncIDLbl->text(), G1->StringID());
        EXPECT_TRUE(F.ChangeAllType.Contains(stt_FunctionRef));
        F.LastRefsPopupChoose(asFunction, -2); // no designation
        EXPECT_EQ(F.IDRef.GetAspect(asFunction), nullptr);
        EXPECT_TRUE(F.FuncIDLbl->text().isEmpty());
        // Cleared by hand because the choices above have set it; otherwise the repeated choice
        // could not show that it changes nothing.
        F.AnyChanges = false;
        F.LastRefsPopupChoose(asFunction, -2);
        EXPECT_FALSE(F.AnyChanges) << "the same choice again changes nothing";
        // The final choice decides what the link receives, so G1 is chosen again before OK.
        F.LastRefsPopupChoose(asFunction, 0);
    }));
    EXPECT_TRUE(TextLink.GetIDRefChanged(asFunction));
    EXPECT_EQ(TextLink.GetIDRef(asFunction), G1);
    EXPECT_TRUE(TextLink.NameChanged()) << "a new designation renames";
}

// The options' "show all designations" choice of the project (stored under [SpecialSection])
// checks the dialog's box for a symbol that does not show them yet.
TEST_F(DataDialogTest, TheProjectsShowAllDesignationsChoiceChecksTheBox)
{
    Drawing->ReferenceIDs()->AddID(asFunction, QStringLiteral("G1"), "");
    ASSERT_TRUE(Drawing->ReferenceIDs()->InUse());
    for (const int Setting : {0, 1}) {
        SCOPED_TRACE(Setting);
        Drawing->ApplicationData()->WriteInteger(QStringLiteral("[SpecialSection]"),
                                                 QStringLiteral("ShowRefSetting"), Setting);
        Gather({0});
        // The symbol has a known value, and it is false. A ticked box in the second pass can
        // therefore come from the project's setting alone.
        ASSERT_TRUE(TextLink.DispAllRefValid());
        ASSERT_FALSE(TextLink.DispAllRef());
        // Each pass ends with Cancel, so the first leaves no change behind for the second.
        EXPECT_FALSE(Run(
            ot_Symbol, dm_Change, true,
            [Setting](TDataDialog& F) { EXPECT_EQ(F.DispAllRefChk->isChecked(), Setting == 1); },
            false));
    }
}

TEST_F(DataDialogTest, EachKindKeepsItsOwnSize)
{
    TextLink.SetCompareData(false);
    LineLink.SetCompareData(false);
    // The size is stored under the dialog's kind when the form closes, so each kind opens with its
    // own last size.
    Run(ot_Line, dm_Change, true, [](TDataDialog& F) { F.resize(720, 520); });
    Gather({0});
    Run(ot_Symbol, dm_Change, true, [](TDataDialog& F) {
        EXPECT_LT(F.width(), 720) << "the line's size is not the symbol's";
        F.resize(640, 480);
    });
    TextLink.SetCompareData(false);
    Run(ot_Line, dm_Change, true, [](TDataDialog& F) {
        EXPECT_EQ(F.width(), 720);
        EXPECT_EQ(F.height(), 520);
    });
    // The section name is "DataDialog" followed by the kind's name, as in DataDialogot_Line.
    // Renaming a kind would lose the sizes stored for it.
    QSettings Ini(FormsIniFileName(), QSettings::IniFormat);
    EXPECT_EQ(Ini.value(QStringLiteral("DataDialogot_Line/Width")).toInt(), 720);
    EXPECT_EQ(Ini.value(QStringLiteral("DataDialogot_Symbol/Width")).toInt(), 640);
}

TEST_F(DataDialogTest, DifferentLibrarySymbolsListTheirCommonStatesPlainly)
{
    // A state is numbered on a library symbol's line.
    for (int I : {0, 1}) {
        TLines* Lines = Sym(I)->LibType()->Lines();
        ASSERT_TRUE(Lines && Lines->Count() >= 1);
        Lines->Line(0)->SetState(1);
    }
    ASSERT_NE(Sym(0)->LibType(), Sym(1)->LibType());
    Gather({0, 1});
    ASSERT_FALSE(SymbolLink->LibNameValid());
    Run(ot_Symbol, dm_Change, false, [](TDataDialog& F) {
        EXPECT_FALSE(F.StateBox->isHidden());
        // Two entries: language text 255 in parentheses, then the common state "1". With different
        // library symbols there is no single figure to draw, so the state appears as plain text.
        ASSERT_EQ(F.StateBox->count(), 2);
        EXPECT_EQ(F.StateBox->itemText(0), u'(' + GetLanguageText(255) + u')');
        EXPECT_EQ(F.StateBox->itemText(1), QStringLiteral("1"));
        EXPECT_FALSE(F.StateLbl->isHidden());
    });
    // A figure of one library symbol is asked for when its drawer is there.
    int Asked = 0;
    TDataDialogExtensions E;
    // Counts the calls and returns true each time, which tells the dialog that the figure was
    // made. One symbol with one state must lead to exactly one call.
    E.CreateStateFigure = [&Asked](TDataDialog&, const String&) { return ++Asked > 0; };
    SetDataDialogExtensions(E);
    Gather({0});
    Run(ot_Symbol, dm_Change, true, {});
    EXPECT_EQ(Asked, 1);
}

TEST_F(DataDialogTest, TheUsedButtonPicksANameOfTheProject)
{
    Gather({0});
    Run(ot_Symbol, dm_Change, true, [this](TDataDialog& F) {
        // Queued from within the form's own answer, because the list opens during the click below.
        // indexOf gives -1 if K2 is not offered, which the next check reports along with the list.
        Answerer.Then(TDialogKind::SelectFromList, 1, [](TDialogRequest& R) {
            R.Index = int(R.Items.indexOf(QStringLiteral("K2")));
            EXPECT_GE(R.Index, 0) << R.Items.join(u',').toStdString();
        });
        F.NameBtnUsed->click();
        EXPECT_EQ(F.NameBox->Text(), QStringLiteral("K2"));
        EXPECT_TRUE(F.ChangeAllType.Contains(stt_SymbolName));
        EXPECT_EQ(F.GlobalNameMode, gs_Same);
    });
}

TEST_F(DataDialogTest, ItOpensWithTheFocusInTheNameWhateverBoxWasUsedLast)
{
    // The box used last (the function) is still stored, but the next symbol's name must not be
    // typed into it.
    QFile Ini(datadlg::UserIniFile());
    ASSERT_TRUE(Ini.open(QIODevice::WriteOnly | QIODevice::Append));
    Ini.close();
    // The 3 stands for the function box. It is written before the dialog opens so that a start
    // position taken from the setting would put the focus there.
    ASSERT_TRUE(WriteIniInteger(datadlg::UserIniFile(), QStringLiteral("LastUsed"),
                                QStringLiteral("LastUsedDataDlgTextBox"), 3));
    Run(ot_Symbol, dm_Change, true, [](TDataDialog& F) {
        // focusWidget gives the child that last received the focus within the form, so the check
        // does not need the window to be active. The cursor at the end lets typing continue the
        // name.
        EXPECT_EQ(F.focusWidget(), F.NameBox);
        EXPECT_EQ(F.NameBox->cursorPosition(), int(F.NameBox->text().size()));
    });
}

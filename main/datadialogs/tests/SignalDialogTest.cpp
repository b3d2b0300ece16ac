/*
 * Checks ShowSignalDialog by answering its form from a script: the code it returns, what it writes
 * into the Signal record and what a cancel leaves there. A test prepares the record, edits the
 * form inside the lambda given to Show and reads the record afterwards. The codes seen here are 0
 * for cancel, 1 for a signal, 2 for parking and 3 for a join. The record lives through the whole
 * test, so a second Show starts from what the first one left.
 */
#include "datadialogs/SignalDialog.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/model/tests/ModelTestSupport.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/Classes.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "uikit/KvnComboBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

class SignalDialogTest : public testing::Test {
protected:
    SignalDialogTest()
    {
        doctest::AddNamedPage(*Drawing, {"K1"});
        Drawing->SetPageIndex(1);
        // The record holds pointers to the fixture's lists, so names added to Symbols or Names
        // later in a test reach the next dialog. Signals and joins share one list.
        Signal.SignalSymbols = &Symbols;
        Signal.JoinSymbols = &Symbols;
        Signal.SignalNames = &Names;
        for (const char* S : {"A.SYM", "B.SYM"})
            Symbols.Add(QString::fromLatin1(S));
    }
    // AResult is how the form is answered, the return value is what the function makes of it: a
    // form answered with 1 gives 3 for a join.
    int Show(bool AJoin, bool ASeveral, int AResult, std::function<void(TSignalDialog&)> AUse)
    {
        Answerer.Then(TDialogKind::Form, AResult, [AUse](TDialogRequest& R) {
            auto* F = qobject_cast<TSignalDialog*>(R.Form);
            ASSERT_NE(F, nullptr);
            AUse(*F);
        });
        return ShowSignalDialog(Drawing.get(), ns10, 1, AJoin, ASeveral, Signal);
    }
    // A signal of that name on the page, of the library type AFile.
    void AddSignal(const char* AName, const char* AFile)
    {
        // A type already in the project is reused, so two signals of "B.SYM" share one library
        // type.
        TGdrLibType* L = Drawing->LibTypes()->FindType(QString::fromLatin1(AFile), 0, false, false);
        if (!L) {
            L = new TGdrLibType(QString::fromLatin1(AFile));
            L->SetSymbolType1(st_Signal);
            // The type to use from here on is the one the list returns, not necessarily the one
            // passed in.
            L = Drawing->LibTypes()->InsertLibType(L, false);
        }
        auto* S = new TGdrSymbol(L, true, true);
        S->SymbolTexts()->SetStringName(QString::fromLatin1(AName));
        // Pages count from 0 here and from 1 in SetPageIndex; both mean the single page "K1".
        Drawing->Pages()->Page(0)->InsertSymbol(S);
    }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
    std::unique_ptr<TDrawing> Drawing = doctest::NewDrawing();
    TStringList Symbols, Names;
    TWindowSignalData Signal;
};

TEST_F(SignalDialogTest, JoinCountingFollowsTheDirectionItCameWith)
{
    struct TCase {
        bool Several;
        Integer Direction;
        bool SecondBox;
        TCountMode Want;
    } const Cases[] = {
        {true, 900, true, cm_RightLeft}, {true, 900, false, cm_LeftRight},
        {true, 0, true, cm_DownUp},      {true, 0, false, cm_UpDown},
        {false, 900, true, cm_Down},     {false, 0, false, cm_Up},
    };
    for (const TCase& C : Cases) {
        Signal.Direction = C.Direction;
        // Cleared in each round, so the mode found afterwards comes from this round's box.
        Signal.CountMode = cm_None;
        EXPECT_EQ(Show(true, C.Several, 1,
                       [&C](TSignalDialog& F) {
                           // isVisibleTo tells whether the group would be seen if the form were
                           // shown, so the form need not be on screen.
                           EXPECT_FALSE(F.ActionGrp->isVisibleTo(&F));
                           (C.SecondBox ? F.CountDownCheck : F.CountUpCheck)->setChecked(true);
                       }),
                  3);
        EXPECT_EQ(Signal.CountMode, C.Want) << C.Several << " " << C.Direction;
    }
    // A count mode that does not fit the join mode is reset on opening, even when cancelled.
    Signal.CountMode = cm_LeftRight;
    EXPECT_EQ(Show(true, false, 0, [](TSignalDialog&) {}), 0);
    EXPECT_EQ(Signal.CountMode, cm_None);
}

TEST_F(SignalDialogTest, NameAndVariantAreSplitAndTrimmed)
{
    const QChar Sep = Settings->VariantPreText();
    EXPECT_EQ(Show(false, false, 1,
                   [Sep](TSignalDialog& F) {
                       // Split at the separator and trimmed on both sides: " L1 " gives "L1" and "
                       // A " gives "A". The name is stored even though the wire end is parked.
                       F.SignalNameBox->SetText(QStringLiteral(" L1 ") + Sep +
                                                QStringLiteral("  A "));
                       F.ParkBtn->setChecked(true);
                   }),
              2);
    EXPECT_EQ(Signal.SignalName, QStringLiteral("L1"));
    EXPECT_EQ(Signal.SignalVariant, QStringLiteral("A"));
    // Opened again, the box shows name and variant joined.
    Show(false, false, 0, [Sep](TSignalDialog& F) {
        EXPECT_EQ(F.SignalNameBox->Text(), QStringLiteral("L1") + Sep + QStringLiteral("A"));
    });
}

TEST_F(SignalDialogTest, AnUnlistedSymbolFileIsInsertedFirst)
{
    Signal.SignalSymbol = QStringLiteral("OWN.SYM");
    EXPECT_EQ(Show(false, false, 1,
                   [](TSignalDialog& F) {
                       // The listed files move down by one: OWN.SYM is 0, A.SYM 1 and B.SYM 2. The
                       // text leaves out the extension; the data keeps the full file name.
                       EXPECT_EQ(F.SymbolNameBox->currentIndex(), 0);
                       EXPECT_EQ(F.SymbolNameBox->itemData(0).toString(), "OWN.SYM");
                       EXPECT_EQ(F.SymbolNameBox->itemText(0), "OWN");
                       EXPECT_EQ(F.SymbolNameBox->findData(QStringLiteral("B.SYM")), 2);
                   }),
              2); // parking, the default action
    EXPECT_EQ(Signal.SignalSymbol, QStringLiteral("OWN.SYM"));
    // A listed one given without extension is found as it is listed.
    Signal.SignalSymbol = QStringLiteral("B.sym");
    // The name given differs from the listed one in case alone. The entry is matched regardless of
    // case, and its data keeps the listed spelling.
    Show(false, false, 0,
         [](TSignalDialog& F) { EXPECT_EQ(F.SymbolNameBox->currentData().toString(), "B.SYM"); });
}

TEST_F(SignalDialogTest, TheFileMostSignalsOfTheTypedNameUseIsChosenOnceTypingSettles)
{
    // For "24V" the count is one A.SYM against two B.SYM, so B.SYM wins; "0V" is used with A.SYM
    // only.
    AddSignal("24V", "A.SYM");
    AddSignal("24V", "B.SYM");
    AddSignal("24V", "B.SYM");
    AddSignal("0V", "A.SYM");
    Show(false, false, 1, [](TSignalDialog& F) {
        // With no symbol in the record the first listed file is chosen, which is not the one
        // expected later, so the change can be seen.
        ASSERT_EQ(F.SymbolNameBox->currentData().toString(), "A.SYM");
        QEventLoop Settled;
        // Queued, so the loop ends only after the dialog's own handling of the same timeout has
        // run.
        QObject::connect(&F.NameSettle, &QTimer::timeout, &Settled, &QEventLoop::quit,
                         Qt::QueuedConnection);
        for (const char* Typed : {"2", "24", "24V"})
            F.SignalNameBox->SetText(QString::fromLatin1(Typed));
        EXPECT_EQ(F.SymbolNameBox->currentData().toString(), "A.SYM") << "not while typing";
        Settled.exec();
        EXPECT_EQ(F.SymbolNameBox->currentData().toString(), "B.SYM");
        F.SignalNameBox->SetText(QStringLiteral("0V"));
        // Settles at once instead of waiting for the timer a second time.
        F.SettleName();
        EXPECT_EQ(F.SymbolNameBox->currentData().toString(), "A.SYM");
    });
    EXPECT_EQ(Signal.SignalName, QStringLiteral("0V"));
}

TEST_F(SignalDialogTest, CancelKeepsOnlyTheStandingNameMode)
{
    Signal.SignalName = QStringLiteral("X1");
    EXPECT_EQ(Show(false, false, 0,
                   [](TSignalDialog& F) {
                       // The second argument stands for the Ctrl key, which makes the mode a
                       // standing one. It reaches the record although the dialog is cancelled,
                       // while the typed "Y2" does not.
                       F.NameModeClick(gs_CountUp, true);
                       EXPECT_EQ(F.GlobalGetNameModeLbl->text(), QStringLiteral("+"));
                       F.SignalNameBox->SetText(QStringLiteral("Y2"));
                   }),
              0);
    EXPECT_EQ(Signal.GetNameMode, gs_CountUp);
    EXPECT_EQ(Signal.SignalName, QStringLiteral("X1"));
    // Ctrl on the same button switches it off again.
    Show(false, false, 0, [](TSignalDialog& F) { F.NameModeClick(gs_CountUp, true); });
    EXPECT_EQ(Signal.GetNameMode, gs_Same);
}

TEST_F(SignalDialogTest, AtAFreeWireEndItOpensToParkAndRefusesASignalWithoutAName)
{
    Names.Add(QStringLiteral("L1"));
    // The scripted 0 decides what the call returns, even though the form accepts itself at the end
    // of the script.
    EXPECT_EQ(Show(false, false, 0,
                   [this](TSignalDialog& F) {
                       // Return alone must not join a stray wire end to a net.
                       EXPECT_TRUE(F.ParkBtn->isChecked());
                       // A name is on offer in the list, but the box must not fill itself with it.
                       EXPECT_EQ(F.SignalNameBox->Text(), String());
                       // The form is really shown, as the checks of focus and of staying open need
                       // it on screen.
                       F.show();
                       QWidget* Name = F.focusWidget();
                       EXPECT_EQ(Name, F.SignalNameBox->AnEdit);
                       const auto Return = [Name] {
                           QKeyEvent Key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
                           QApplication::sendEvent(Name, &Key);
                       };
                       F.SignalBtn->setChecked(true);
                       // The message has to be scripted before Return is sent, because the refusal
                       // asks during that key press.
                       Answerer.ThenMessage(1);
                       Return();
                       // A QDialog's result starts as Rejected, so this shows only that nothing
                       // was accepted; the visibility check shows that the form was not closed.
                       EXPECT_EQ(F.result(), QDialog::Rejected);
                       EXPECT_TRUE(F.isVisible()) << "the dialog stays open";
                       ASSERT_EQ(Answerer.Asked().back().Kind, TDialogKind::Message);
                       EXPECT_EQ(Answerer.Asked().back().Text,
                                 QStringLiteral("Enter a signal name, or choose Park to leave "
                                                "the wire end open."));
                       EXPECT_EQ(F.focusWidget(), Name);
                       F.ParkBtn->setChecked(true);
                       Return();
                       EXPECT_EQ(F.result(), QDialog::Accepted) << "parking needs no name";
                   }),
              0);
}

// A first start names no signal symbols and a new project lists none of its own: the dialog
// offers the program's, as the shipped sample lists them, and a signal takes the first. Where
// the program's library holds none either, OK with Signal says so and keeps the dialog.
TEST_F(SignalDialogTest, ANewProjectIsOfferedTheProgramsSignalSymbolsOrTold)
{
    const String Folder = ProgramFolder();
    // Restores the program folder in a destructor, so that a failed ASSERT leaving the test early
    // does not pass the changed folder on to other tests.
    struct TRestore {
        String F;
        ~TRestore() { SetProgramFolder(F); }
    } Restore{Folder};
    modeltest::StrokeFont(); // the preview draws the symbol
    // The offer of the program's files is tested only if the settings list no signal symbols
    // themselves.
    ASSERT_EQ(Settings->SigTypes()->Count(), 0);
    Signal.SignalSymbols = nullptr;
    Signal.SignalName = QStringLiteral("+24V");
    SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR") + u'/');
    EXPECT_EQ(Show(false, false, 1,
                   [](TSignalDialog& F) {
                       QStringList Offered;
                       for (int I = 0; I < F.SymbolNameBox->count(); ++I)
                           Offered << F.SymbolNameBox->itemData(I).toString();
                       EXPECT_EQ(Offered, (QStringList{"IEC_POT.SYM", "IEC_POT_V.SYM"}));
                       F.SignalBtn->setChecked(true);
                   }),
              1);
    EXPECT_EQ(Signal.SignalSymbol, QStringLiteral("IEC_POT.SYM"));

    // A project that lists a standard file itself shows it once.
    Signal.SignalSymbols = &Symbols;
    // The project now lists A.SYM, B.SYM and iec_pot.sym. IEC_POT.SYM counts as the same file
    // despite its case, so only IEC_POT_V.SYM is added, as the fourth entry at index 3.
    Symbols.Add(QStringLiteral("iec_pot.sym"));
    Show(false, false, 0, [](TSignalDialog& F) {
        EXPECT_EQ(F.SymbolNameBox->count(), 4);
        EXPECT_EQ(F.SymbolNameBox->findData(QStringLiteral("IEC_POT_V.SYM")), 3);
    });

    Signal.SignalSymbols = nullptr;
    // The file taken earlier must go, as an unlisted one would be inserted into the box and the
    // count would not be 0.
    Signal.SignalSymbol.clear();
    // The test's settings folder stands in as a program folder without signal symbols.
    SetProgramFolder(Settings.Folder.Path() + u'/');
    EXPECT_EQ(Show(false, false, 0,
                   [this](TSignalDialog& F) {
                       EXPECT_EQ(F.SymbolNameBox->count(), 0);
                       F.show();
                       F.SignalBtn->setChecked(true);
                       Answerer.ThenMessage(1);
                       // Accepting asks the scripted message and returns with the form still open,
                       // as there is no file a signal could use.
                       F.accept();
                       EXPECT_TRUE(F.isVisible()) << "the dialog stays open";
                       ASSERT_EQ(Answerer.Asked().back().Kind, TDialogKind::Message);
                       EXPECT_EQ(Answerer.Asked().back().Text, GetLanguageText(65456));
                   }),
              0);
    EXPECT_EQ(Signal.SignalSymbol, String()) << "a cancelled dialog keeps the record";
}

} // namespace

// The symbol wizard: the code its settings write, the decoder deciding what counts as the
// result, the run's memory and the window's symbol generator.

#include "dialogs/SymbolWizard.h"

#include "dialogs/RegisterEditorDialogs3.h"
#include "docwindow/DocWindowServices.h"
#include "foundation/Language.h"
#include "foundation/PenColors.h"
#include "main/dialogs/tests/FormAnswer.h"
#include "main/dialogs/tests/PageWindowFixture.h"
#include "main/model/tests/ModelTestSupport.h"
#include "uikit/ColorPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// The unit handed to the wizard: with 2 the sizes are written in mm, while the inch case below
// passes 6.
constexpr int Mm = 2;
constexpr TColor LightGrey = 0xBFBFBF;

using TSettings = TSymbolWizardSettings;

// The second flag of a side chooses between its count and its names. Side 0 has it set and writes
// t4; side 1 has it clear and writes b(A1,A2), leaving its count of 1 unused.
TSettings Example()
{
    TSettings S;
    S.Sides[0] = {true, true, QStringLiteral("4"), QStringLiteral("1")};
    S.Sides[1] = {true, false, QStringLiteral("1"), QStringLiteral("A1,A2")};
    S.RefChar = QStringLiteral("K");
    return S;
}

// One row of the table: the settings, unit and mechanical flag that go in and the code that must
// come out. The name is printed when the row fails.
struct TCodeCase {
    const char* Name;
    TSettings Settings;
    int Unit;
    bool Mechanical;
    const char* Code;
};

TEST(SymbolWizardCode, WritesEveryPartInOrder)
{
    // Takes the settings by value and returns the changed copy, so each row can alter a few fields
    // without touching the others.
    const auto With = [](TSettings S, auto AChange) {
        AChange(S);
        return S;
    };
    const TCodeCase Cases[] = {
        {"the example", Example(), Mm, false, "#x20mmy10mmt4b(A1,A2)on(K)e"},
        {"no side: no pin layout", TSettings{}, Mm, true, "#x20mmy10mmn(A)g"},
        {"blank names write nothing for the side",
         With(TSettings{},
              [](TSettings& S) {
                  // The side is checked, so the layout letter o is still written, although its
                  // blank names leave out the side itself.
                  S.Sides[2] = {true, false, "3", "  "};
              }),
         Mm, false, "#x20mmy10mmon(A)e"},
        {"circle, inside, blank letter",
         With(Example(),
              [](TSettings& S) {
                  // The circle replaces both sizes by r5mm, the inside layout writes i where the
                  // others have o, and the blank letter drops the n(...) part altogether.
                  S.Rectangle = false;
                  S.PinLayout = TSettings::plInside;
                  S.RefChar = QStringLiteral(" ");
              }),
         Mm, false, "#r5mmt4b(A1,A2)ie"},
        {"pin lines of the first length",
         With(Example(), [](TSettings& S) { S.PinLayout = TSettings::plWithLines; }), Mm, false,
         "#x20mmy10mmt4b(A1,A2)-n(K)e"},
        {"pin lines of the third length",
         With(Example(),
              [](TSettings& S) {
                  S.PinLayout = TSettings::plWithLines;
                  // The number after the dash is the index plus one and is left out for the first
                  // length: index 0 gives "-", index 2 gives "-3".
                  S.LineLengthIndex = 2;
              }),
         Mm, false, "#x20mmy10mmt4b(A1,A2)-3n(K)e"},
        {"a colour outside the table is c0, a fill its index",
         With(TSettings{},
              [](TSettings& S) {
                  // The colour is not in the pen table, so its index falls back to 0, while the
                  // fill is taken from entry 4 and written as f4.
                  S.LineColor = 0x123456;
                  S.Filled = true;
                  S.FillColor = PenColors()[4];
              }),
         Mm, false, "#x20mmy10mmc0f4n(A)e"},
        {"light grey is index 16", With(TSettings{}, [](TSettings& S) { S.LineColor = LightGrey; }),
         Mm, false, "#x20mmy10mmc16n(A)e"},
        {"inch", With(TSettings{}, [](TSettings& S) { S.RefChar.clear(); }), 6, false,
         "#x20\"y10\"e"},
    };
    for (const TCodeCase& C : Cases)
        EXPECT_EQ(SymbolWizardCode(C.Settings, C.Unit, C.Mechanical), QString::fromUtf8(C.Code))
            << C.Name;

    // The optional last argument receives the size part alone; the full code returned is not
    // needed here.
    String Dimension;
    SymbolWizardCode(Example(), Mm, false, &Dimension);
    EXPECT_EQ(Dimension, QStringLiteral("#x20mmy10mm"));

    // The 300 letters of names alone exceed the limit, and the code as a whole is held to 254
    // characters.
    TSettings Long = TSettings{};
    Long.Sides[3] = {true, false, "1", QString(300, u'A')};
    EXPECT_EQ(SymbolWizardCode(Long, Mm, false).size(), 254);
}

// The wizard keeps its settings from one run to the next outside the dialog. They are reset before
// and after each test, so no test depends on what ran earlier, while runs within one test still
// share them.
class SymbolWizardTest : public dlgtest::PageWindowTest {
protected:
    SymbolWizardTest()
    {
        modeltest::StrokeFont();
        ResetSymbolWizardMemory();
    }
    ~SymbolWizardTest() override { ResetSymbolWizardMemory(); }
    template <class F> void Answer(int AResult, F AFill)
    {
        dlgtest::AnswerForm<TSymbolWizardDialog>(Answerer, AResult, AFill);
    }
    // A click toggles the button and emits clicked, as a user's would; setChecked would not emit
    // that signal.
    static void Click(QAbstractButton* AButton) { AButton->click(); }
    // The example set up as the user would: four on top, names at the bottom, letter K.
    static void EnterExample(TSymbolWizardDialog& F)
    {
        Click(F.Sides[0].Check);
        F.Sides[0].CountBox->setCurrentText(QStringLiteral("4"));
        Click(F.Sides[1].Check);
        Click(F.Sides[1].NamesBtn);
        F.Sides[1].NamesEdit->setText(QStringLiteral("A1,A2"));
        // Setting the text from code does not emit editingFinished, so it is sent by hand to make
        // the dialog take over the names. The letter below needs no such signal.
        emit F.Sides[1].NamesEdit->editingFinished();
        F.RefCharEdit->setText(QStringLiteral("K"));
    }
    // Needs an answer queued beforehand. The result starts empty and stays so when the dialog is
    // cancelled.
    String Run(bool AOnlyDimension, bool AMechDefault = false)
    {
        String Result;
        ShowSymbolWizard(nullptr, Mm, 2500, Result, clWhite, AOnlyDimension, nullptr, AMechDefault);
        return Result;
    }
};

TEST_F(SymbolWizardTest, OkReturnsTheCodeAndOnlyDimensionTheShape)
{
    Answer(QDialog::Accepted, [](TSymbolWizardDialog& F) {
        EnterExample(F);
        // Asks whether the panel would show if the dialog did, so the check holds even when the
        // dialog itself is not on screen.
        EXPECT_TRUE(F.Sides[0].ConnsPanel->isVisibleTo(&F));
        EXPECT_TRUE(F.PinLayoutPanel->isVisibleTo(&F));
        // Checked sides lose their caption; the unchecked ones read text 6 and a blank.
        const auto Caption = [&F](int ASide) {
            return static_cast<QGroupBox*>(F.Sides[size_t(ASide)].Panel)->title();
        };
        EXPECT_EQ(Caption(0), QString());
        EXPECT_EQ(Caption(2), GetLanguageText(6) + u' ');
        EXPECT_TRUE(F.windowTitle().endsWith(QStringLiteral("[#x20mmy10mmt4b(A1,A2)on(K)e]")))
            << F.windowTitle().toStdString();
        // The preview drew something besides the background.
        const QImage Image = F.PreviewImage();
        // A null image would make the ink count below meaningless, so the test stops here.
        ASSERT_FALSE(Image.isNull());
        EXPECT_GT(modeltest::InkCount(Image), 100);
    });
    EXPECT_EQ(Run(false), QStringLiteral("#x20mmy10mmt4b(A1,A2)on(K)e"));
    // The next run starts from that OK and returns its shape alone.
    Answer(QDialog::Accepted, [](TSymbolWizardDialog& F) {
        EXPECT_TRUE(F.Sides[1].NamesBtn->isChecked());
        EXPECT_EQ(F.Result(), QStringLiteral("#x20mmy10mmt4b(A1,A2)on(K)e"));
    });
    EXPECT_EQ(Run(true), QStringLiteral("#x20mmy10mm"));
}

TEST_F(SymbolWizardTest, CancelRemembersNothingAndTheMechanicalDefaultWaitsForAnOk)
{
    Answer(QDialog::Accepted, [](TSymbolWizardDialog& F) {
        // Nothing is stored yet, so the default passed to the run checks the box and the code ends
        // in g. The two clicks then turn it into an electrical circle, ending in e.
        EXPECT_TRUE(F.MechSymbolChk->isChecked());
        EXPECT_TRUE(F.Result().endsWith(u'g'));
        Click(F.CircleBtn);
        Click(F.MechSymbolChk);
    });
    EXPECT_EQ(Run(false, true), QStringLiteral("#r5mmn(A)e"));
    // Leaves the dialog in a state that differs from the stored one in shape, sides and letter, so
    // the next run would show it if any of this were remembered.
    Answer(QDialog::Rejected, [](TSymbolWizardDialog& F) {
        Click(F.SquareBtn);
        EnterExample(F);
    });
    EXPECT_EQ(Run(false, true), String());
    // The mechanical default no longer counts once an OK stored the flag.
    Answer(QDialog::Accepted, [](TSymbolWizardDialog& F) {
        EXPECT_TRUE(F.CircleBtn->isChecked());
        EXPECT_FALSE(F.Sides[0].Check->isChecked());
        EXPECT_FALSE(F.MechSymbolChk->isChecked());
        EXPECT_TRUE(F.CircleEdit->isVisibleTo(&F));
        EXPECT_FALSE(F.HeightEdit->isVisibleTo(&F));
    });
    EXPECT_EQ(Run(false, true), QStringLiteral("#r5mmn(A)e"));
}

TEST_F(SymbolWizardTest, ACodeTheDecoderRefusesKeepsTheLastGoodOne)
{
    Answer(QDialog::Accepted, [](TSymbolWizardDialog& F) {
        F.WidthEdit->setText(QStringLiteral("30"));
        emit F.WidthEdit->editingFinished();
        // The title shows the last code that was accepted. It is kept for comparison, as a refused
        // code must leave it alone.
        const QString Good = F.windowTitle();
        // Light grey is written as index 16, which the decoder does not take.
        F.LineColorBox->SetSelectedColor(LightGrey);
        emit F.LineColorBox->Changed();
        EXPECT_EQ(F.Result(), QStringLiteral("#x30mmy10mmn(A)e"));
        EXPECT_EQ(F.windowTitle(), Good);
        // A width that is no number is refused in the same way: the result keeps 30 and does not
        // fall back to the default of 20.
        F.WidthEdit->setText(QStringLiteral("abc"));
        emit F.WidthEdit->editingFinished();
        EXPECT_EQ(F.Result(), QStringLiteral("#x30mmy10mmn(A)e"));
    });
    EXPECT_EQ(Run(false), QStringLiteral("#x30mmy10mmn(A)e"));
    // The refused colour is remembered as chosen all the same.
    EXPECT_EQ(RememberedSymbolWizardSettings().LineColor, LightGrey);
}

TEST_F(SymbolWizardTest, PinLinesListTenSnapsAfterTheLayoutIsChosen)
{
    Answer(QDialog::Accepted, [](TSymbolWizardDialog& F) {
        EXPECT_EQ(F.LineLengthBox->count(), 8);
        EXPECT_EQ(F.LineLengthBox->itemText(0), QStringLiteral("2.5mm"));
        // The pin layout is written only when a side is checked, so one is chosen first. Its
        // untouched count of 1 gives the l1 in the code.
        Click(F.Sides[2].Check);
        Click(F.WithLinesBtn);
        ASSERT_EQ(F.LineLengthBox->count(), 10);
        EXPECT_EQ(F.LineLengthBox->itemText(0), QStringLiteral("2.50 mm"));
        // Ten times the first entry. Index 1, chosen below, is the second length and is written as
        // -2.
        EXPECT_EQ(F.LineLengthBox->itemText(9), QStringLiteral("25.00 mm"));
        EXPECT_TRUE(F.LineLengthBox->isVisibleTo(&F));
        F.LineLengthBox->setCurrentIndex(1);
    });
    EXPECT_EQ(Run(false), QStringLiteral("#x20mmy10mml1-2n(A)e"));
    // Enter in a size edit rebuilds and does not close the dialog.
    Answer(QDialog::Accepted, [](TSymbolWizardDialog& F) {
        F.HeightEdit->setText(QStringLiteral("15"));
        QKeyEvent Enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(F.HeightEdit, &Enter);
        EXPECT_EQ(F.Result(), QStringLiteral("#x20mmy15mml1-2n(A)e"));
        // This is Qt's own result of the dialog, not the wizard's code from Result(). It is still
        // 0 because the dialog has not been accepted by the key.
        EXPECT_EQ(F.result(), 0);
    });
    Run(false);
}

TEST_F(SymbolWizardTest, TheWindowsGeneratorPlacesTheCodeOrDesignsIt)
{
    // Registration is what fills in the generator read on the next line, so it has to come first.
    RegisterEditorDialogs3();
    const auto& Wizard = SymbolSourceServices().SymbolWizard;
    ASSERT_TRUE(Wizard) << "registered with the editor dialogs";
    Answer(QDialog::Accepted, [](TSymbolWizardDialog& F) {
        // A schematic page: electrical by default; the window can design the code.
        EXPECT_FALSE(F.MechSymbolChk->isChecked());
        EXPECT_TRUE(F.ButtonDesignSymbol->isVisibleTo(&F));
    });
    EXPECT_EQ(Wizard(*Window), QStringLiteral("#x20mmy10mmn(A)e"));

    // Opened by another window, there is no design button without a window to return to (the
    // start-up registrations give the component wizard's return; this is the window without).
    SetSymbolDesignReturnHook({});
    Answer(QDialog::Accepted,
           [](TSymbolWizardDialog& F) { EXPECT_FALSE(F.ButtonDesignSymbol->isVisibleTo(&F)); });
    // A plain widget stands in as the opening window, while the page window is still passed as the
    // last argument.
    QWidget Parent;
    String Result;
    ShowSymbolWizard(nullptr, Mm, 2500, Result, clWhite, false, &Parent, false, Window.get());

    // Choosing to design closes the wizard without a code, so the empty result looks like a
    // cancel. The difference is that the window is now in symbol design.
    Answer(QDialog::Rejected, [](TSymbolWizardDialog& F) { Click(F.ButtonDesignSymbol); });
    EXPECT_EQ(Wizard(*Window), String());
    EXPECT_TRUE(Window->InDesignSymbol());
}

} // namespace

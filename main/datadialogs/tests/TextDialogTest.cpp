#include "datadialogs/TextDialog.h"
#include "links/TextLink.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "model/DefTexts.h"
#include "model/GdrText.h"
#include "platform/rtl/Classes.h"
#include "uikit/ColorPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

class TextDialogTest : public testing::Test {
protected:
    TextDialogTest()
    {
        Fonts.Add(QStringLiteral("Stroke"));
        Fonts.Add(QStringLiteral("DejaVu Sans"));
        Link.DFontNo = 0;
        Link.DPenIndex = 0x0000FF;
        Link.DOrigin = 3;
        Link.DOutLine = 2;
        Link.DHeight = QStringLiteral("3.5");
        Link.DWidth = QStringLiteral("AUTO");
        Link.DBoldEnabled = false; // mixed
        Link.DItalic = Link.DItalicEnabled = true;
        Link.DUnderlineEnabled = Link.DVisibleEnabled = Link.DFixedEnabled = true;
        Link.DVisible = true;
        Link.DTranslateLockEnabled = Link.DWrapTextEnabled = true;
        Link.DSuppressLineBreakEnabled = Link.DProportionalEnabled = true;
        Link.DFieldWidth = QString();
        Link.DFieldWidthEnabled = false; // mixed
    }
    // The dialog answered with AResult after AUse drove it.
    bool Show(int AResult, std::function<void(TTextDialog&)> AUse, int AMeasure = 2,
              bool AAllFields = true, TDefTexts* ADefTexts = nullptr)
    {
        Answerer.Then(TDialogKind::Form, AResult, [AUse](TDialogRequest& R) {
            auto* F = qobject_cast<TTextDialog*>(R.Form);
            ASSERT_NE(F, nullptr);
            AUse(*F);
        });
        return ShowTextDialog(ADefTexts, &Link, &Fonts, false, AMeasure, AAllFields);
    }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
    TStringList Fonts;
    TTextLink Link;
};

TEST_F(TextDialogTest, AWindowsFontForcesAutomaticWidth)
{
    EXPECT_TRUE(Show(1, [](TTextDialog& F) {
        EXPECT_FALSE(F.ProportionalBox->isHidden());
        EXPECT_TRUE(F.TextWidthBox->isEnabled());
        F.FontBox->setCurrentIndex(1);
        EXPECT_TRUE(F.ProportionalBox->isHidden());
        EXPECT_FALSE(F.TextWidthBox->isEnabled());
        EXPECT_EQ(F.TextWidthBox->currentText(), QStringLiteral("AUTO"));
        F.FontBox->setCurrentIndex(0);
        EXPECT_TRUE(F.TextWidthBox->isEnabled());
        EXPECT_EQ(F.TextWidthBox->currentText(), QStringLiteral("AUTO"));
        // A new height resets the width.
        F.TextWidthBox->setEditText(QStringLiteral("2.0"));
        F.TextHeightBox->setEditText(QStringLiteral("5.0"));
        EXPECT_EQ(F.TextWidthBox->currentText(), QStringLiteral("AUTO"));
    }));
    EXPECT_EQ(Link.DFontNo, 0);
    EXPECT_EQ(Link.DHeight, QStringLiteral("5.0"));
    EXPECT_EQ(Link.DWidth, QStringLiteral("AUTO"));
}

TEST_F(TextDialogTest, MixedValuesStayUndecidedUntilTouched)
{
    EXPECT_TRUE(Show(1, [](TTextDialog& F) {
        EXPECT_TRUE(IsCheckGrey(F.BoldTextBox));
        EXPECT_FALSE(IsBoxEnabled(F.FieldWidthLabel));
        EXPECT_TRUE(F.FieldWidthBox->text().isEmpty());
        EXPECT_EQ(F.TextOriginBox->currentIndex(), 3);
        EXPECT_EQ(F.AdvDropDownColorTextColorBox->SelectedColor(), 0x0000FFu);
    }));
    EXPECT_FALSE(Link.DBoldEnabled) << "no text's boldness changes";
    EXPECT_FALSE(Link.DFieldWidthEnabled);
    EXPECT_TRUE(Link.DItalic && Link.DItalicEnabled);
    EXPECT_EQ(Link.DOutLine, 2);
    EXPECT_EQ(Link.DPenIndex, 0x0000FF);

    // A click into the field settles it, even empty; a click on the grey box settles bold.
    EXPECT_TRUE(Show(1, [](TTextDialog& F) {
        const QPointF At(4, 4);
        QMouseEvent Press(QEvent::MouseButtonPress, At, F.FieldWidthBox->mapToGlobal(At),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(F.FieldWidthBox, &Press);
        EXPECT_TRUE(IsBoxEnabled(F.FieldWidthLabel));
        F.BoldTextBox->click();
    }));
    EXPECT_TRUE(Link.DFieldWidthEnabled);
    EXPECT_TRUE(Link.DFieldWidth.isEmpty());
    EXPECT_TRUE(Link.DBoldEnabled);
    EXPECT_TRUE(Link.DBold);
}

TEST_F(TextDialogTest, InchesKeepUntouchedSizesAndAnEmptyOneUndecided)
{
    struct TCase {
        const char* Name;
        QString Height, Shown, Typed, Stored;
    } const Cases[] = {
        {"untouched keeps full precision", "3.5", "0.14", QString(), "3.5"},
        {"shown in inches", "2.5", "0.10", QString(), "2.5"},
        {"typed inches become millimetres", "2.5", "0.10", "0.2", "5.08"},
        {"mixed stays empty and undecided", QString(), QString(), QString(), QString()},
    };
    for (const TCase& C : Cases) {
        Link.DHeight = C.Height;
        Link.DWidth = QStringLiteral("AUTO");
        EXPECT_TRUE(Show(
            1,
            [&C](TTextDialog& F) {
                EXPECT_EQ(F.TextHeightBox->currentText(), C.Shown) << C.Name;
                if (!C.Typed.isEmpty())
                    F.TextHeightBox->setEditText(C.Typed);
            },
            6))
            << C.Name;
        EXPECT_EQ(Link.DHeight, C.Stored) << C.Name;
        EXPECT_EQ(Link.DWidth, QStringLiteral("AUTO")) << C.Name;
    }
}

TEST_F(TextDialogTest, StandardTextsReducedFieldsAndCancel)
{
    // Without default texts the list is off; the reduced set disables the flags but keeps them.
    EXPECT_TRUE(Show(
        1,
        [](TTextDialog& F) {
            EXPECT_FALSE(F.StdTextTypeBox->isEnabled());
            for (QWidget* W : std::initializer_list<QWidget*>{
                     F.TextOutLineBox, F.TextOriginBox, F.VisibleTextBox, F.FixedTextBox,
                     F.TranslateLockBox, F.FieldWidthBox, F.WrapTextBox, F.SuppressLineBreakChk})
                EXPECT_FALSE(W->isEnabled());
            EXPECT_FALSE(F.WTextLink);
        },
        2, false));
    EXPECT_TRUE(Link.DVisible && Link.DVisibleEnabled);
    EXPECT_EQ(Link.DOrigin, 3);

    // A standard text loads its properties; Cancel leaves the link as it was.
    TDefTexts Defaults;
    const QString Before = Link.DHeight;
    EXPECT_FALSE(Show(
        0,
        [](TTextDialog& F) {
            ASSERT_GT(F.StdTextTypeBox->count(), 0);
            F.StdTextTypeBox->setCurrentIndex(0);
            F.StdTextTypeBoxChange();
            ASSERT_TRUE(F.WTextLink);
            EXPECT_EQ(F.TextHeightBox->currentText(), QStringLiteral("2.5"));
            EXPECT_FALSE(IsCheckGrey(F.BoldTextBox));
            EXPECT_EQ(F.StdTextTypeBox->currentIndex(), 0);
        },
        2, true, &Defaults));
    EXPECT_EQ(Link.DHeight, Before);
    EXPECT_FALSE(Link.DBoldEnabled);
}

} // namespace

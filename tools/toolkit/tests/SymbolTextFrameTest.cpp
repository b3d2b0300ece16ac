/*
 * Drives the symbol text frame as its owner and a user would: visibility flags go in and come back
 * by kind of symbol, mouse presses open and close the sections, and the enabled state and captions
 * are read off the widgets. Each test builds its own frame, so check boxes and open sections do
 * not carry over. The language held by ToolStrings does outlive a test, and the caption test
 * therefore sets it again at its end. Tests that look at visibility show the frame first, because
 * a child of an unshown window does not count as visible.
 */
#include "tools/toolkit/SymbolTextFrame.h"

#include "plugins/base/ToolLanguage.h"

#include "tests/testmain/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// A press alone is enough, as the headers act on it without a release. sendEvent delivers it
// before returning, so the caller can check the result at once.
void Click(QWidget* AWidget)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), AWidget->mapToGlobal(QPointF(2, 2)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(AWidget, &press);
}

// QPixmap has no comparison of its own, so the pixels are compared as images.
bool ShowsPicture(const QLabel* AImage, const QPixmap& APicture)
{
    return AImage->pixmap().toImage() == APicture.toImage();
}

} // namespace

TEST(SymbolTextFrame, EachKindExchangesOnlyTheTextsItHas)
{
    TSymbolTextFrame frame;
    const TTextVisible all{true, true, true, true, true, true};
    frame.SetTextsVisibleTerminals(all);
    EXPECT_EQ(frame.TextsVisibleTerminals(), all);
    // Flags that a kind does not have are ignored when set and read back as false: the first and
    // the last two for cables, the last one for the other symbols.
    frame.SetTextsVisibleCables(all);
    EXPECT_EQ(frame.TextsVisibleCables(), (TTextVisible{false, true, true, true, false, false}));
    frame.SetTextsVisibleOthers(all);
    EXPECT_EQ(frame.TextsVisibleOthers(), (TTextVisible{true, true, true, true, true, false}));

    const TTextVisible some{false, true, false, false, true, true};
    frame.SetTextsVisibleTerminals(some);
    EXPECT_EQ(frame.TextsVisibleTerminals(), some);
    EXPECT_TRUE(frame.ChkOnceOnly->isChecked());
    EXPECT_TRUE(frame.ChkTermsConnName->isChecked());
    EXPECT_TRUE(frame.ChkOthersName->isChecked()) << "the other kinds keep theirs";
}

TEST(SymbolTextFrame, HeadersOpenAndCloseTheirSections)
{
    TSymbolTextFrame frame;
    frame.show();
    for (QFrame* content : {frame.PanelTxtTerms, frame.PanelTxtCables, frame.PanelTxtOthers})
        EXPECT_TRUE(content->isHidden()) << "closed at first";
    EXPECT_TRUE(ShowsPicture(frame.ImageTerms, frame.ImageList(0)));

    // The rows run in order on one frame and build on each other: the label opens the terminals,
    // their arrow closes them, and the last row finds them still closed. Afterwards only the
    // cables are open.
    struct TCase {
        QWidget* Clicked;
        QFrame* Content;
        QLabel* Image;
        bool Opens;
    } const cases[] = {
        {frame.LabelTxtTerms, frame.PanelTxtTerms, frame.ImageTerms, true},
        {frame.ImageTerms, frame.PanelTxtTerms, frame.ImageTerms, false},
        {frame.PanelCable, frame.PanelTxtCables, frame.ImageCables, true},
        {frame.ImageOthers, frame.PanelTxtOthers, frame.ImageOthers, true},
        {frame.PanelOthers, frame.PanelTxtOthers, frame.ImageOthers, false},
        // The terminals' header panel itself does nothing.
        {frame.PanelTerms, frame.PanelTxtTerms, frame.ImageTerms, false},
    };
    for (const TCase& c : cases) {
        Click(c.Clicked);
        EXPECT_EQ(c.Content->isVisible(), c.Opens) << c.Clicked->objectName().toStdString();
        EXPECT_TRUE(ShowsPicture(c.Image, frame.ImageList(c.Opens ? 1 : 0)));
    }

    // Keyboard focus is reported only in the active window, so the frame must be active before
    // hasFocus can be true below. PanelCableEnter then has to open the two closed sections as well
    // as move the focus.
    QApplication::setActiveWindow(&frame);
    frame.PanelCableEnter();
    for (QFrame* content : {frame.PanelTxtTerms, frame.PanelTxtCables, frame.PanelTxtOthers})
        EXPECT_TRUE(content->isVisible());
    EXPECT_TRUE(frame.ChkCablesFunction->hasFocus());
    // With MRL_SCREENSHOT_DIR set the opened frame is saved there.
    const QString folder = qEnvironmentVariable("MRL_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        frame.SetTextsVisibleTerminals({true, false, false, true, true, true});
        frame.grab().save(QDir(folder).filePath(QStringLiteral("symbol_text_frame.png")));
    }
}

TEST(SymbolTextFrame, DisablingReachesEveryControlAndHidesTheArrows)
{
    TSymbolTextFrame frame;
    frame.show();
    frame.SetEnabled(false);
    EXPECT_FALSE(frame.Enabled());
    for (QLabel* image : {frame.ImageTerms, frame.ImageCables, frame.ImageOthers})
        EXPECT_TRUE(image->isHidden());
    // findChildren searches the whole widget tree, so a check box added later to any section is
    // covered without being listed here.
    for (QCheckBox* box : frame.findChildren<QCheckBox*>())
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
    EXPECT_FALSE(frame.LabelTxtCable->isEnabled());

    frame.SetEnabled(true);
    EXPECT_TRUE(frame.Enabled());
    for (QLabel* image : {frame.ImageTerms, frame.ImageCables, frame.ImageOthers})
        EXPECT_FALSE(image->isHidden());
    for (QCheckBox* box : frame.findChildren<QCheckBox*>())
        EXPECT_TRUE(box->isEnabled()) << box->objectName().toStdString();
}

TEST(SymbolTextFrame, CaptionsComeFromTheToolTextsOfTheLanguage)
{
    mrltest::TempDir ini;
    ini.Write(QStringLiteral("Language.ini"), "[Language]\nLangCode=pl\n");
    ToolStrings().InitLanguage(ini.Path());
    ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
    TSymbolTextFrame frame;
    EXPECT_EQ(frame.size(), QSize(595, 355));
    frame.SetCaptionsFromToolTexts();
    // Check box captions carry ten blanks before the text; label captions carry none.
    const QString blanks(10, u' ');
    const std::pair<QWidget*, const char*> captions[] = {
        {frame.LabelTxtTerms, "Zaciski"},
        {frame.LabelTxtCable, "Kable"},
        {frame.LabelTxtOthers, "Inne symbole"},
        {frame.ChkTermsName, "nazwa"},
        {frame.ChkTermsArticle, "nr artykułu"},
        {frame.ChkTermsType, "typ"},
        {frame.ChkOnceOnly, "Tylko raz na stronie"},
        {frame.ChkTermsConnName, "Nazwa połączenia"},
        {frame.ChkCablesFunction, "funkcja"},
        {frame.ChkOthersConnName, "Nazwa połączenia"},
    };
    for (const auto& [control, text] : captions) {
        if (auto* label = qobject_cast<QLabel*>(control))
            EXPECT_EQ(label->text(), QString::fromUtf8(text));
        else
            EXPECT_EQ(qobject_cast<QCheckBox*>(control)->text(), blanks + QString::fromUtf8(text));
    }
    // Later tests in the same process would otherwise still find Polish selected.
    ToolStrings().UnloadLanguage();
    ToolStrings().SetLanguage(QStringLiteral("uk"));
}

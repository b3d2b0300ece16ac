/*
 * Drives the phase and current dialogs without a modal loop. Each test builds a dialog directly,
 * finds its child widgets by object name, clicks or sends keys to them, and then reads
 * ReturnString. DialogText stands for the language texts, so the expected captions show text
 * numbers.
 */
#include "plugins/panel/gui/ModuleDialogs.h"

#include "plugins/panel/core/PanelText.h"
#include "plugins/panel/gui/PanelDialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace panel;

namespace {

// Text 357 keeps two places to fill in, for the lower and upper limit; other ids come back as a
// tag such as <6>.
String DialogText(int id)
{
    return id == 357 ? QStringLiteral("range %s to %s") : QStringLiteral("<%1>").arg(id);
}

// Collects messages while it lives. The handler holds this, so the destructor must take it out
// again.
struct TSaid {
    TSaid()
    {
        TPanelDialogs::SetMessage([this](const String&, const String& text) { Lines << text; });
    }
    ~TSaid() { TPanelDialogs::SetMessage(nullptr); }
    QStringList Lines;
};

void Press(QWidget* w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

} // namespace

TEST(ModuleDialogs, PhaseSetupOffersWhatTheParentCarries)
{
    const auto dialog = [](const String& own, const String& parent) {
        return std::make_unique<TFormPhaseSetup>(nullptr, "MCB###Maker###16", own, parent, true,
                                                 DialogText, String());
    };
    auto d = dialog("k*12**12", "K*123N**13");
    std::vector<bool> enabled;
    for (int i = 0; i < 7; ++i)
        enabled.push_back(d->Choice(i)->isEnabled());
    // The parent ends in 13, so choices needing only 1 and 3 are enabled, such as 0 (1) and 4 (1
    // with 3).
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, true, false, true, false, false}));
    EXPECT_EQ(d->Choice(0)->text(), "<47>1");
    EXPECT_EQ(d->Choice(4)->text(), "<47>1 <47>3");
    EXPECT_TRUE(d->Choice(0)->isChecked());
    d->Choice(4)->setChecked(true);
    d->findChild<QPushButton*>("ButtonOK")->click();
    EXPECT_EQ(d->ReturnString, "K*12**13");

    // Escape must return nothing although another choice is checked.
    d = dialog("K*12**12", "K*123N**13");
    d->Choice(4)->setChecked(true);
    Press(d.get(), Qt::Key_Escape);
    EXPECT_TRUE(d->ReturnString.isEmpty());

    // One offer: checked on its own.
    d = dialog("K*1**1", "K*1**2");
    EXPECT_TRUE(d->Choice(1)->isChecked());
    d->findChild<QPushButton*>("ButtonOK")->click();
    EXPECT_EQ(d->ReturnString, "K*1**2");
}

TEST(ModuleDialogs, AmpsSetupKeepsToTheRange)
{
    TSaid said;
    TFormAmpsSetup d(nullptr, "MCB###Maker###25/16###B", "25", "16", "10-25", DialogText, String());
    EXPECT_EQ(d.windowTitle(), "<6>: 25");
    EXPECT_TRUE(d.findChild<QLabel*>("LabelDescription")->text().contains("(10-25) - 16"));
    auto* edit = d.findChild<QLineEdit*>("EditAmps");
    EXPECT_EQ(edit->text(), "16");
    d.show();
    // 9.5 lies below 10, so Return tells the range and leaves the dialog open; 25 is the upper
    // limit itself and is accepted.
    edit->setText("9.5");
    Press(edit, Qt::Key_Return);
    EXPECT_EQ(said.Lines, QStringList{"range 10 to 25"});
    EXPECT_TRUE(d.isVisible());
    edit->setText("25");
    d.findChild<QPushButton*>("ButtonOK")->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.ReturnString, "25");

    // OK turns the separator into the system's and pads to two decimals, 6.5 to 6.50; Cancel only
    // turns the separator of the old value.
    const String foreign = QStringLiteral("6") + ForeignDecimalSeparator() + "5";
    TFormAmpsSetup plain(nullptr, "MCB", "16", "16", "", DialogText, String());
    plain.findChild<QLineEdit*>("EditAmps")->setText(foreign);
    plain.ButtonOKClick();
    EXPECT_EQ(plain.ReturnString, QStringLiteral("6") + SystemDecimalSeparator() + "50");

    TFormAmpsSetup cancelled(nullptr, "MCB", "16", foreign, "", DialogText, String());
    cancelled.findChild<QLineEdit*>("EditAmps")->setText("12");
    cancelled.findChild<QPushButton*>("ButtonCancel")->click();
    EXPECT_EQ(cancelled.ReturnString, QStringLiteral("6") + SystemDecimalSeparator() + "5");
}

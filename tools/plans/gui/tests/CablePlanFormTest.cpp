/*
 * Checks the cable plan's settings window in both directions, from the shared configuration to the
 * controls and back, along with its dialog results. A test sets the shared configuration before it
 * constructs the form, since the controls are filled from it at that point; ReadConfig later
 * carries them back. ShowConfigForm blocks in a modal loop, so the steps for an open dialog are
 * queued with a zero timer beforehand and run inside that loop.
 */
#include "tools/plans/gui/CablePlanForm.h"

#include "PlanWindowFixture.h"

#include "tools/plans/core/PlanCableSettings.h"
#include "tools/toolclient/ClientReceiver.h"
#include "tools/toolkit/EditValid.h"

#include "tests/testmain/TestSupport.h"

#include "foundation/UnicodeFile.h"
#include "platform/rtl/IniFiles.h"
#include "plugins/base/ToolLanguage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace plan;
using namespace planwindowtest;

// The strings, the ini file name, the configuration and the version text are global to the
// process, so SetUp sets them again for each test.
class CablePlanWindow : public ::testing::Test {
protected:
    // Must stay above File, whose initializer uses it; members are built in the order of
    // declaration.
    mrltest::TempDir Dir;
    const String File = Dir.File(QStringLiteral("CblPlan.ini"));
    TFixtureHost Host;

    void SetUp() override
    {
        // Captions come from the program folder named by MRL_PROGRAM_DIR. The literals compared
        // below are the English texts this language yields.
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ToolStrings().SetLanguage(QStringLiteral("uk"));
        ProgramStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ProgramStrings().SetLanguage(QStringLiteral("uk"));
        EnsureUnicodeFile(File);
        TCableUIC::SetInifileName(File);
        // Follows SetInifileName, so the reset happens with this test's file in place, and drops
        // what an earlier test left in the shared configuration.
        TCableUIC::ResetConfig(false);
        SetPlanVersionText([] { return QStringLiteral("17.0 (1.0.0.1)"); });
    }
    // An empty function replaces the lambda, so the text doesn't outlast the test.
    void TearDown() override { SetPlanVersionText({}); }
};

TEST_F(CablePlanWindow, SortOrdersMapToTheirEntriesAndOthersStoreFive)
{
    struct Case {
        int Stored, Entry, ReadBack;
    };
    // Stored 2, 0 and 5 select entries 0, 1 and 2 and come back unchanged. 7 has no entry of its
    // own: it shows entry 2 and is read back as 5.
    for (const Case& C : {Case{2, 0, 2}, Case{0, 1, 0}, Case{5, 2, 5}, Case{7, 2, 5}}) {
        TCableUIC::GetConfig().PrimSortOrder = static_cast<uint8_t>(C.Stored);
        TFormMainCable Form(Host);
        EXPECT_EQ(Form.CmbSortOrder->currentIndex(), C.Entry) << C.Stored;
        TCableWindowUIC::ReadConfig(Form);
        EXPECT_EQ(TCableUIC::GetConfig().PrimSortOrder, C.ReadBack) << C.Stored;
        EXPECT_EQ(TCableUIC::GetConfig().SecSortOrder, 255);
    }
    // -1 is the index of a combo box with nothing selected; it gives 5 as well.
    EXPECT_EQ(TCableWindowUIC::SortOrderOfEntry(-1), 5);
}

TEST_F(CablePlanWindow, EveryTabShowsItsCaptionsAndTheConfiguration)
{
    // Holds for the whole test, because the widths are both shown and read back with a comma: 2400
    // appears as "2,4" and must return as 2400.
    TDecimalSeparator Polish(u',');
    TConfigCable& C = TCableUIC::GetConfig();
    C.TopToBottom = true;
    C.FromSideOnTopOrLeft = false;
    C.ToFromSides = tfFrom;
    C.Cbl_LineWidthHorCableLines = 2400;
    TFormMainCable Form(Host);
    EXPECT_EQ(Form.windowTitle(), GetToolString(51020) + QStringLiteral("  (Motor starter)"));
    EXPECT_EQ(Form.RadioGroupPlace->Items(), (QStringList{"Left to right", "Right to left"}));
    // FromSideOnTopOrLeft is false, so the second item, "Right to left", is selected.
    EXPECT_EQ(Form.RadioGroupPlace->ItemIndex(), 1);
    EXPECT_TRUE(Form.ChkFromSide->isChecked());
    EXPECT_FALSE(Form.ChkToSide->isChecked());
    EXPECT_EQ(Form.CmbLineWidthHorCableLines->currentText(), "2,4");
    EXPECT_EQ(Form.CmbLineWidthVerCableLines->itemText(0), "0,18");
    EXPECT_EQ(Form.CmbLineWidthVerCableLines->count(), 10);
    EXPECT_EQ(Form.GroupIgnored->title(), "Ignored Cables");

    Form.resize(700, 453);
    Form.show();
    // Pictures are saved just when MRL_SCREENSHOT_DIR is set, one per tab and named after the
    // tab's object; without it the loop still shows each tab once.
    const QString Folder = qEnvironmentVariable("MRL_SCREENSHOT_DIR");
    for (int i = 0; i < Form.PageControl->count(); ++i) {
        Form.PageControl->setCurrentIndex(i);
        if (!Folder.isEmpty())
            Form.grab().save(
                QDir(Folder).filePath(QStringLiteral("plans_cable_settings_%1.png")
                                          .arg(Form.PageControl->widget(i)->objectName())));
    }

    // Read back in the other orientation: the item stands for the other side.
    Form.RadioGroupOrientation->SetItemIndex(0);
    // Brings the place items in line with the new orientation before they are compared.
    Form.UpdateEnable();
    EXPECT_EQ(Form.RadioGroupPlace->Items(), (QStringList{"Top to bottom", "Bottom to top"}));
    TCableWindowUIC::ReadConfig(Form);
    EXPECT_FALSE(TCableUIC::GetConfig().TopToBottom);
    // Was false at the start and is now true, although the test never touched the place selection:
    // changing the orientation alone turns its meaning round.
    EXPECT_TRUE(TCableUIC::GetConfig().FromSideOnTopOrLeft);
    EXPECT_EQ(TCableUIC::GetConfig().ToFromSides, tfFrom);
    EXPECT_EQ(TCableUIC::GetConfig().Cbl_LineWidthHorCableLines, 2400);
    EXPECT_EQ(TCableUIC::GetConfig().DiagramType, dtCableDiagram);
}

TEST_F(CablePlanWindow, OneSideStaysAndTheTermSymbolFollowsItsBox)
{
    TFormMainCable Form(Host);
    ASSERT_TRUE(Form.ChkFromSide->isChecked() && Form.ChkToSide->isChecked());
    // Both sides start checked. The first click leaves just the To side; the second would leave
    // none, so the window checks the From side again.
    Form.ChkFromSide->click();
    Form.ChkToSide->click();
    EXPECT_TRUE(Form.ChkFromSide->isChecked());
    EXPECT_FALSE(Form.ChkToSide->isChecked());

    // Setting the box first makes the click turn it off, and click() also emits clicked, which
    // setChecked doesn't.
    Form.ChkUseAltTermSymbol->setChecked(true);
    Form.ChkUseAltTermSymbol->click();
    EXPECT_FALSE(Form.CmbTermSymbol->isEnabled());
    Form.ChkAllowTextManipulation->setChecked(false);
    Form.ChkAsInProject->setChecked(false);
    // The two boxes exclude each other. From both off, the first click checks text manipulation,
    // the second checks "as in project" and clears the first, and the third reverses that.
    Form.ChkAllowTextManipulation->click();
    Form.ChkAsInProject->click();
    EXPECT_FALSE(Form.ChkAllowTextManipulation->isChecked());
    Form.ChkAllowTextManipulation->click();
    EXPECT_FALSE(Form.ChkAsInProject->isChecked());
}

TEST_F(CablePlanWindow, SaveAsDefaultWithABadFieldStoresNothingAndFocusesIt)
{
    TFormMainCable Form(Host);
    Form.show();
    // A valid change beside the bad field: it must reach neither the configuration nor the file,
    // which shows that the check comes before any storing.
    Form.ChkNewPage->setChecked(true);
    Form.EditSpaceBtwCables->setText(QStringLiteral("4"));
    const QString Shown = BoxShownBy([&Form] { Form.BtnSaveDefaults->click(); });
    EXPECT_FALSE(Shown.isEmpty());
    EXPECT_EQ(Form.focusWidget(), Form.EditSpaceBtwCables);
    EXPECT_FALSE(TCableUIC::GetConfig().NewPageOnNewCable);
    TMemIniFile Ini(File);
    // The default "none" comes back when the key is absent, so this tells a key never written from
    // one stored as off.
    EXPECT_EQ(Ini.ReadString("CablePlan", "NewPageOnNewCable", "none"), "none");
}

TEST_F(CablePlanWindow, ReadOnlyOkReturnsCancelAndOkCopiesBack)
{
    // A separate object from the shared configuration, so the test can see whether OK copies the
    // controls back into it.
    TConfigCable Given(File);
    Given.Assign(TCableUIC::GetConfig());
    Given.Cbl_ShowWireNo = false;
    TUpdateData Existing;
    Existing.FFirstPageExistingPlan = 2;
    {
        TFormMainCable Form(Host);
        // Queued before ShowConfigForm blocks. Capturing Form by reference works because the modal
        // loop runs, and ends, within Form's lifetime.
        QTimer::singleShot(0, [&Form] {
            EXPECT_TRUE(Form.BtnSaveDefaults->isVisible());
            QMouseEvent Press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2),
                              Form.mapToGlobal(QPointF(2, 2)), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            // sendEvent delivers the press at once, so the box opens inside BoxShownBy. In
            // read-only mode a press on the form itself brings up this message.
            EXPECT_EQ(BoxShownBy([&] { QApplication::sendEvent(&Form, &Press); }),
                      GetToolString(52016));
            // Changes a control on purpose: a read-only OK must return Rejected and leave Given at
            // false.
            Form.ChkShowWireNo->setChecked(true);
            Form.BtnOk->click();
        });
        EXPECT_EQ(Form.ShowConfigForm(QStringLiteral("Plan"), true, Existing, &Given),
                  QDialog::Rejected);
        EXPECT_FALSE(Given.Cbl_ShowWireNo);
    }
    // Both configurations now have Cbl_ShowWireNo off, so the true expected at the end has to come
    // from the checkbox.
    TCableUIC::GetConfig().Assign(Given);
    TFormMainCable Form(Host);
    QTimer::singleShot(0, [&Form] {
        EXPECT_FALSE(Form.BtnSaveDefaults->isVisible());
        Form.ChkShowWireNo->setChecked(true);
        Form.BtnOk->click();
    });
    EXPECT_EQ(Form.ShowConfigForm(QStringLiteral("Plan"), false, TUpdateData(), &Given),
              QDialog::Accepted);
    EXPECT_TRUE(Given.Cbl_ShowWireNo);
    // A null configuration is refused with an exception, so no timer is needed to close a dialog
    // here.
    EXPECT_THROW(Form.ShowConfigForm(QString(), false, TUpdateData(), nullptr), Exception);
}

TEST_F(CablePlanWindow, RegistersForTheProgramsEndWhichClosesIt)
{
    TFormMainCable Form(Host);
    // Registration happens in the constructor, before the window is shown.
    EXPECT_EQ(Host.Registered, std::vector<QWidget*>{&Form});
    TConfigCable Given(File);
    Given.Assign(TCableUIC::GetConfig());
    // Posted from inside the modal loop; Qt's queue takes ownership of the event, hence the bare
    // new. Its arrival ends the dialog as Rejected without a button being pressed.
    QTimer::singleShot(
        0, [&Form] { QCoreApplication::postEvent(&Form, new TClientMessageEvent(1, 3024, 0, 0)); });
    EXPECT_EQ(Form.ShowConfigForm(QStringLiteral("Plan"), false, TUpdateData(), &Given),
              QDialog::Rejected);
}

} // namespace

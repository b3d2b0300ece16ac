/*
 * Drives the terminal plan settings window and compares its widgets with the configuration held by
 * TTermUIC and with the ini file behind it. Values travel from the configuration into the widgets
 * when a window is made or on UpdateUIFromConfig, and back through ReadConfig. A test therefore
 * fills the configuration or the file first and makes its TFormMain afterwards. ShowConfigForm
 * returns only once the window has closed, so the clicks meant for it are queued beforehand with a
 * zero timer. Configuration, texts and program arguments outlast a single test, so the fixture or
 * the test resets them.
 */
#include "tools/plans/gui/TermPlanForm.h"

#include "PlanWindowFixture.h"

#include "tools/plans/core/PlanCableSettings.h"
#include "tools/plans/core/PlanTermSettings.h"
#include "tools/toolclient/ClientReceiver.h"
#include "tools/toolkit/EditValid.h"
#include "tools/toolkit/MemCombobox.h"
#include "tools/toolkit/SymbolTextFrame.h"

#include "tests/testmain/TestSupport.h"

#include "foundation/UnicodeFile.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFocusEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using namespace plan;
using namespace planwindowtest;

// Gives each test its own folder, ini file and host, and a reset configuration. The windows are
// locals of the tests, so they are destroyed before the host they were made with.
class TermPlanWindow : public ::testing::Test {
protected:
    mrltest::TempDir Dir;
    const String File = Dir.File(QStringLiteral("Ostrell.ini"));
    TFixtureHost Host;

    void SetUp() override
    {
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ToolStrings().SetLanguage(QStringLiteral("uk"));
        ProgramStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ProgramStrings().SetLanguage(QStringLiteral("uk"));
        EnsureUnicodeFile(File);
        // The name outlasts a test and would otherwise still point into the folder of the test
        // before.
        TTermUIC::SetInifileName(File);
        TTermUIC::ResetConfig(false);
        // A fixed text, so the window does not depend on the version of the program under test.
        SetPlanVersionText([] { return QStringLiteral("17.0 (1.0.0.1)"); });
    }
    // An empty function takes the place of the one from SetUp, so nothing set here is left for
    // later tests.
    void TearDown() override { SetPlanVersionText({}); }

    // Writes keys as if they had been saved earlier; this has to happen before the window that
    // should read them is made.
    void WriteKeys(std::initializer_list<std::pair<const char*, const char*>> AKeys)
    {
        // The encoding is given because the file was made as a Unicode file in SetUp.
        TMemIniFile Ini(File, TIniEncoding::Utf16LE);
        for (const auto& [Key, Value] : AKeys)
            Ini.WriteString(QStringLiteral("Ostrell"), QLatin1String(Key), QLatin1String(Value));
        // WriteString changes only the copy in memory; this call puts it into the file.
        Ini.UpdateFile();
    }
    // click also emits clicked, as a user's click does, while setChecked emits only toggled.
    static void Click(QCheckBox* ABox) { ABox->click(); }
    static QStringList Entries(const QComboBox* ABox)
    {
        QStringList Result;
        for (int i = 0; i < ABox->count(); ++i)
            Result << ABox->itemText(i);
        return Result;
    }
};

TEST_F(TermPlanWindow, EveryTabShowsItsCaptionsAndTheConfiguration)
{
    // A reference to the shared configuration: what is set through it is what the window made
    // below shows.
    TConfigTerm& C = TTermUIC::GetConfig();
    C.HeadlineHeight = 2400;
    C.TopToBottom = true;
    C.ExtInt = eiBoth;
    TFormMain Form(Host);
    EXPECT_EQ(Form.windowTitle(), GetToolString(15000) + QStringLiteral(" (Motor starter)"));
    EXPECT_EQ(Form.ChkOnlyOncePerSignal->text(), GetKvnString(2945));
    EXPECT_EQ(Form.GroupIgnored->title(), "Ignored terminalrows");
    // Lengths are held in thousandths, so 2400 shows as 2.4.
    EXPECT_EQ(Form.EditHeadlineHeight->text(), "2.4");
    // Both sides, rows top to bottom.
    EXPECT_EQ(Form.RadioGroupPlace->Items(),
              (QStringList{"External on the left / Internal on the right",
                           "Internal on the left / External on the right"}));
    EXPECT_FALSE(Form.BtnLoadDefaults->isVisible());

    Form.resize(760, 560);
    Form.show();
    const QString Folder = qEnvironmentVariable("MRL_SCREENSHOT_DIR");
    for (int i = 0; i < Form.PageControl->count(); ++i) {
        // A hidden tab cannot be brought to the front as a user would see it, so it is passed
        // over.
        if (!Form.PageControl->isTabVisible(i))
            continue;
        // Runs with or without a screenshot folder, so each visible tab is made current at least
        // once.
        Form.PageControl->setCurrentIndex(i);
        if (!Folder.isEmpty())
            Form.grab().save(
                QDir(Folder).filePath(QStringLiteral("plans_term_settings_%1.png")
                                          .arg(Form.PageControl->widget(i)->objectName())));
    }
    Form.SetReadonly();
    if (!Folder.isEmpty())
        Form.grab().save(QDir(Folder).filePath(QStringLiteral("plans_term_settings_readonly.png")));
}

TEST_F(TermPlanWindow, LengthsShowInTheUsersNotationAndStoreThousandths)
{
    // Sets the decimal comma for this test alone; the destructor brings back the separator that
    // was there.
    TDecimalSeparator Polish(u',');
    struct Case {
        const char* Text;
        int32_t Value;
    };
    // With the comma set, a point is still accepted, so 2.4 and 2,4 both give 2400. The smallest
    // step, 0.001, gives 1.
    for (const Case& C : {Case{"2.4", 2400}, Case{"2,4", 2400}, Case{"0", 0}, Case{"12,5", 12500},
                          Case{"0.001", 1}}) {
        EXPECT_EQ(LengthValue(QLatin1String(C.Text)), C.Value) << C.Text;
    }
    EXPECT_EQ(LengthText(2400), "2,4");
    // Whole numbers show no separator and no trailing zeros.
    EXPECT_EQ(LengthText(5000), "5");
    EXPECT_EQ(LengthText(1), "0,001");
    // 3000000 in thousandths is 3000000000, above 2147483647, the largest int32_t, so it is
    // refused and not wrapped around.
    EXPECT_THROW(LengthValue(QStringLiteral("3000000")), ERangeError);
    // The whole text must be a number; a unit after it is an error and is not cut off.
    EXPECT_THROW(LengthValue(QStringLiteral("2,4 mm")), EConvertError);

    TFormMain Form(Host);
    Form.EditHeadlineHeight->setText(QStringLiteral("2,4"));
    TTermWindowUIC::ReadConfig(Form);
    EXPECT_EQ(TTermUIC::GetConfig().HeadlineHeight, 2400);
    TTermWindowUIC::UpdateUIFromConfig(Form);
    EXPECT_EQ(Form.EditHeadlineHeight->text(), "2,4");
}

TEST_F(TermPlanWindow, ConfigurationRoundTripsThroughTheWindow)
{
    // Where the external side lies follows the orientation's item order.
    struct Case {
        bool TopToBottom, ExternalOnLeft;
        int PlaceItem;
    };
    // With rows from top to bottom, item 0 puts the external side on the left. In the other
    // orientation the items are swapped, so external on the left is item 1.
    for (const Case& P :
         {Case{true, true, 0}, Case{true, false, 1}, Case{false, true, 1}, Case{false, false, 0}}) {
        // Each round starts from reset settings, so nothing is carried over from the case before.
        TTermUIC::ResetConfig(false);
        TConfigTerm& C = TTermUIC::GetConfig();
        C.TopToBottom = P.TopToBottom;
        C.ExternalOnLeft = P.ExternalOnLeft;
        C.ExtInt = eiBoth;
        C.PlacementMethod = pmAdjecentTerminals;
        C.ShowCableSymbolExt = false;
        C.ShowWireNoSymbolExt = true;
        C.SymbolTextsVisible.TermArticle = true;
        C.SymbolTextsVisible.CableType = true;
        C.SpaceBtwTermRow = 12500;
        C.Cbl_LineWidthHorCableLines = 350;
        C.HorCablelineStyle = 1;
        C.SetPageRefDes = true;
        // Made after the configuration is filled, so its widgets start from the values above.
        TFormMain Form(Host);
        EXPECT_EQ(Form.RadioGroupPlace->ItemIndex(), P.PlaceItem);
        // The two flags ShowCableSymbolExt and ShowWireNoSymbolExt are shown as one choice among
        // radio buttons; false and true select the wire number.
        EXPECT_TRUE(Form.RadioWireInfoExtWireNo->isChecked());
        // Clears the configuration while the window keeps its values, so what is checked below can
        // only have come back through the widgets.
        TTermUIC::ResetConfig(false);
        TTermWindowUIC::ReadConfig(Form);
        const TConfigTerm& R = TTermUIC::GetConfig();
        EXPECT_EQ(R.TopToBottom, P.TopToBottom);
        EXPECT_EQ(R.ExternalOnLeft, P.ExternalOnLeft);
        EXPECT_EQ(R.ExtInt, eiBoth);
        EXPECT_EQ(R.PlacementMethod, pmAdjecentTerminals);
        EXPECT_FALSE(R.ShowCableSymbolExt);
        EXPECT_TRUE(R.ShowWireNoSymbolExt);
        EXPECT_TRUE(R.SymbolTextsVisible.TermArticle);
        EXPECT_TRUE(R.SymbolTextsVisible.CableType);
        EXPECT_EQ(R.SpaceBtwTermRow, 12500);
        EXPECT_EQ(R.Cbl_LineWidthHorCableLines, 350);
        // Given above as HorCablelineStyle 1, it comes back from the window as the dotted flag.
        EXPECT_TRUE(R.HorCablelineDotted);
        EXPECT_TRUE(R.SetPageRefDes);
        EXPECT_TRUE(R.Initialized);
    }
}

TEST_F(TermPlanWindow, SidesNotationAndTextChoicesExcludeEachOther)
{
    TFormMain Form(Host);
    Form.show();
    // New settings show both sides; the last side cannot be unchecked: the other one takes
    // over.
    ASSERT_TRUE(Form.ChkExternal->isChecked() && Form.ChkInternal->isChecked());
    Click(Form.ChkInternal);
    ASSERT_TRUE(Form.ChkExternal->isChecked() && !Form.ChkInternal->isChecked());
    // Internal is already off, so unchecking External switches Internal on, and at least one side
    // stays chosen.
    Click(Form.ChkExternal);
    EXPECT_FALSE(Form.ChkExternal->isChecked());
    EXPECT_TRUE(Form.ChkInternal->isChecked());
    // With a single side left, the place choice speaks of top and bottom instead of left and
    // right.
    EXPECT_EQ(Form.RadioGroupPlace->Items().at(0), "Terminals at the top");
    Click(Form.ChkInternal);
    EXPECT_TRUE(Form.ChkExternal->isChecked());
    EXPECT_FALSE(Form.ChkInternal->isChecked());

    Click(Form.ChkInternal);
    ASSERT_TRUE(Form.ChkExternal->isChecked() && Form.ChkInternal->isChecked());
    // The tab that is about to be hidden is made current, so the change of notation has to move to
    // another one.
    Form.PageControl->setCurrentWidget(Form.TabRefine);
    Form.BtnNotationCableplan->click();
    EXPECT_TRUE(Form.ChkExternal->isChecked());
    // Both sides were checked before; cable notation keeps the external one.
    EXPECT_FALSE(Form.ChkInternal->isChecked());
    // isHidden tells the widget's own state. isVisible would also be false for a widget on a tab
    // that is not in front.
    EXPECT_TRUE(Form.RadioPlacementMethod->isHidden());
    EXPECT_TRUE(Form.GroupBoxCaption->isHidden());
    EXPECT_FALSE(Form.PageControl->isTabVisible(Form.PageControl->indexOf(Form.TabRefine)));
    EXPECT_EQ(Form.PageControl->currentWidget(), Form.TabRefineCbl);
    EXPECT_FALSE(Form.GroupBoxWireInfoExt->isEnabled());
    // In cable notation one side only.
    Click(Form.ChkInternal);
    EXPECT_FALSE(Form.ChkExternal->isChecked());
    // Going back shows the hidden parts again and returns to TabRefine.
    Form.BtnNotationOstrell->click();
    EXPECT_EQ(Form.PageControl->currentWidget(), Form.TabRefine);
    EXPECT_FALSE(Form.RadioPlacementMethod->isHidden());

    // Brings the box to a known state, so the click that follows surely checks it.
    Form.ChkAllowTextManipulation->setChecked(false);
    Click(Form.ChkAllowTextManipulation);
    ASSERT_TRUE(Form.ChkAllowTextManipulation->isChecked());
    Click(Form.ChkAsInProject);
    // The project's texts and changed texts exclude each other, and the text frame can be used
    // only with the latter.
    EXPECT_FALSE(Form.ChkAllowTextManipulation->isChecked());
    EXPECT_FALSE(Form.SymbolTextFrame->Enabled());
    Click(Form.ChkAllowTextManipulation);
    EXPECT_FALSE(Form.ChkAsInProject->isChecked());
    EXPECT_TRUE(Form.SymbolTextFrame->Enabled());

    Click(Form.ChkOnlyOncePerSignal);
    // The start state is not fixed here, so the check ties the two boxes together and holds
    // whichever way the click went.
    EXPECT_EQ(!Form.ChkOnlyOncePerSignalShowSignalOnly->isHidden(),
              Form.ChkOnlyOncePerSignal->isChecked());
}

TEST_F(TermPlanWindow, PageHeadersSelectByNameAndAddUnknownOnes)
{
    TFormMain Form(Host);
    // A bare name matches the entry with that file name, whatever its folder and extension. The
    // first argument picks the box: 0 is CmbPageheader1 and 1 is CmbPageheader2.
    Form.SetPageHeader(0, QStringLiteral("A4"));
    EXPECT_EQ(Form.CmbPageheader1->currentText(), "/lib/headers/A4.SYM");
    Form.SetPageHeader(0, QStringLiteral("/lib/other/A4L.SYM"));
    EXPECT_EQ(Form.CmbPageheader1->currentIndex(), 2);
    Form.SetPageHeader(1, QStringLiteral("B5"));
    // The host's three headers and the unknown B5, which is added so that the setting is not lost.
    EXPECT_EQ(Form.CmbPageheader2->count(), 4);
    EXPECT_EQ(Form.CmbPageheader2->currentText(), "B5");
    Form.SetPageHeader(1, QString());
    EXPECT_EQ(Form.CmbPageheader2->currentIndex(), -1);

    // From here PageHeaders throws. The window reports it in a box and goes on.
    Host.HeadersFail = true;
    const QString Shown = BoxShownBy([&Form] { Form.SetPageHeader(0, QStringLiteral("A3")); });
    EXPECT_EQ(Shown, GetToolString(5018));
    // The list is filled anew on each call, so the earlier entries are gone and one entry is left.
    EXPECT_EQ(Form.CmbPageheader1->count(), 1);
}

TEST_F(TermPlanWindow, TerminalSymbolListKeepsTenEntriesOnce)
{
    // Eight entries, with IEC_X.SYM already among them, so filling up with the built-in symbols
    // must not add it again.
    WriteKeys({{"TermSymbolList", "IEC_X.SYM,T1,T2,T3,T4,T5,T6,T7"}});
    TFormMain Form(Host);
    const QStringList List = Entries(Form.MemComboBoxTermSymbol);
    EXPECT_EQ(List.count(QStringLiteral("IEC_X.SYM")), 1);
    // The eight from the file and IEC_X_PE.SYM, which was missing and goes to the end.
    ASSERT_EQ(List.size(), 9);
    EXPECT_EQ(List.last(), "IEC_X_PE.SYM");
    EXPECT_EQ(Form.MemComboBoxTermSymbol->currentText(), "IEC_X.SYM");

    QFocusEvent Leave(QEvent::FocusOut, Qt::TabFocusReason);
    // N1 goes to the front and makes ten. N2 would make eleven, so the last one, IEC_X_PE.SYM,
    // drops out and T7 ends the list. The empty name changes nothing.
    for (const char* Name : {"N1", "N2", ""}) {
        Form.MemComboBoxTermSymbol->setEditText(QLatin1String(Name));
        // Leaving the box is what takes the typed text into the list, so the event is sent by hand
        // after each name.
        QApplication::sendEvent(Form.MemComboBoxTermSymbol, &Leave);
    }
    const QStringList After = Entries(Form.MemComboBoxTermSymbol);
    EXPECT_EQ(After.size(), 10);
    EXPECT_EQ(After.first(), "N2");
    // The oldest went; the empty text was not added.
    EXPECT_EQ(After.last(), "T7");
    EXPECT_FALSE(After.contains(QString()));
    // The list keys are read, never written.
    TTermWindowUIC::ReadConfig(Form);
    TTermUIC::SaveConfig(false);
    TMemIniFile Ini(File);
    EXPECT_EQ(Ini.ReadString("Ostrell", "TermSymbolList", ""), "IEC_X.SYM,T1,T2,T3,T4,T5,T6,T7");
}

TEST_F(TermPlanWindow, ReadOnlyOkChangesNothingAndBackgroundClicksExplain)
{
    TFormMain Form(Host);
    TConfigTerm Given(File);
    Given.Assign(TTermUIC::GetConfig());
    // Differs both from the default 2000 and from the 9 typed below, so a change in either
    // direction would show.
    Given.HeadlineHeight = 7000;
    TUpdateData Existing;
    Existing.FFirstPageExistingPlan = 3;
    QTimer::singleShot(0, [&Form] {
        EXPECT_EQ(Form.BtnOk->text(), GetToolString(6));
        EXPECT_FALSE(Form.BtnCancel->isVisible());
        EXPECT_TRUE(Form.BtnSaveDefaults->isVisible());
        EXPECT_FALSE(Form.BtnLoadDefaults->isEnabled());
        QMouseEvent Press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2),
                          Form.mapToGlobal(QPointF(2, 2)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // Runs inside the event loop of the settings window; the message box is then the active
        // modal window, and it is the one that gets closed.
        EXPECT_EQ(BoxShownBy([&] { QApplication::sendEvent(&Form, &Press); }),
                  GetToolString(52016));
        Form.EditHeadlineHeight->setText(QStringLiteral("9"));
        // In read-only mode OK just closes: the result is Rejected and the 9 typed before is not
        // taken over.
        Form.BtnOk->click();
    });
    EXPECT_EQ(Form.ShowConfigForm(QStringLiteral("Plan 1"), true, Existing, &Given),
              QDialog::Rejected);
    EXPECT_EQ(Given.HeadlineHeight, 7000);
    EXPECT_EQ(Form.windowTitle(), "Plan 1");
    try {
        // Without a configuration there is nothing to edit, so the call must throw; a normal
        // return is reported as a failure.
        Form.ShowConfigForm(QString(), false, Existing, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "Config=NIL not allowed");
    }
}

TEST_F(TermPlanWindow, OkCopiesBackAndANewPlanKeepsItsSettings)
{
    TFormMain Form(Host);
    EXPECT_EQ(Host.Registered, std::vector<QWidget*>{&Form}) << "registered when made";
    TConfigTerm Given(File);
    Given.Assign(TTermUIC::GetConfig());
    QTimer::singleShot(0, [&Form] {
        Form.EditHeadlineHeight->setText(QStringLiteral("3"));
        Form.BtnOk->click();
    });
    // A default TUpdateData names no existing plan, so this run is for a new one.
    EXPECT_EQ(Form.ShowConfigForm(QStringLiteral("New"), false, TUpdateData(), &Given),
              QDialog::Accepted);
    EXPECT_EQ(Given.HeadlineHeight, 3000);
    TMemIniFile Ini(File);
    // For a new plan OK also writes the settings to the ini file, beyond copying them into Given.
    // The 3 typed is stored as 3000.
    EXPECT_EQ(Ini.ReadString("Ostrell", "HeadlineHeight", ""), "3000");
}

TEST_F(TermPlanWindow, SaveAsDefaultWithABadFieldStoresNothing)
{
    TFormMain Form(Host);
    Form.show();
    Form.EditHeadlineHeight->setText(QStringLiteral("4"));
    // The window refuses this value, while the 4 in the headline field is a good one. The good one
    // must not be stored on its own.
    Form.EditMinSymbolSpace->setText(QStringLiteral("3"));
    const QString Shown = BoxShownBy([&Form] { Form.BtnSaveDefaults->click(); });
    EXPECT_FALSE(Shown.isEmpty());
    // The focus goes to the refused field, so the user sees which one to correct.
    EXPECT_EQ(Form.focusWidget(), Form.EditMinSymbolSpace)
        << Form.focusWidget()->objectName().toStdString();
    // Still the default, not the 4000 typed: the fields are taken over together or not at all.
    EXPECT_EQ(TTermUIC::GetConfig().HeadlineHeight, 2000);
    TMemIniFile Ini(File);
    EXPECT_EQ(Ini.ReadString("Ostrell", "HeadlineHeight", "none"), "none");
}

TEST_F(TermPlanWindow, TheProgramEndingClosesTheWindow)
{
    TFormMain Form(Host);
    EXPECT_EQ(Host.Registered, std::vector<QWidget*>{&Form}) << "registered when made";
    TConfigTerm Given(File);
    Given.Assign(TTermUIC::GetConfig());
    QTimer::singleShot(
        0, [&Form] { QCoreApplication::postEvent(&Form, new TClientMessageEvent(1, 3024, 0, 0)); });
    EXPECT_EQ(Form.ShowConfigForm(QStringLiteral("Plan"), false, TUpdateData(), &Given),
              QDialog::Rejected);
}

TEST_F(TermPlanWindow, TheTestMenuOpensOnlyWithTheTestSwitch)
{
    const QStringList Before = ToolArguments();
    for (const bool WithSwitch : {false, true}) {
        SetToolArguments(WithSwitch ? QStringList{QStringLiteral("/TEST")} : QStringList());
        // A new window for each round, made after the arguments are set.
        TFormMain Form(Host);
        Form.show();
        // The menu needs the right button together with Ctrl and Alt, besides the switch.
        QMouseEvent Press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3),
                          Form.mapToGlobal(QPointF(3, 3)), Qt::RightButton, Qt::RightButton,
                          Qt::ControlModifier | Qt::AltModifier);
        QApplication::sendEvent(&Form, &Press);
        EXPECT_EQ(Form.PopupMenuTest->isVisible(), WithSwitch) << WithSwitch;
        // Closes the popup before its window is destroyed at the end of the round.
        Form.PopupMenuTest->hide();
    }
    SetToolArguments(Before);

    TFormMain Form(Host);
    QStringList Items;
    for (const QAction* A : Form.PopupMenuTest->actions())
        Items << A->text();
    EXPECT_EQ(Items, (QStringList{"&About", "&Show drawing area", "TestDlg", "&Show debug log",
                                  "&Mem", "Free TermList, CableList, ConnList",
                                  "Save config on page", "Show Config", "Save Config to inifile"}));
    // "&Mem": the caption tells the address space.
    Form.PopupMenuTest->actions()[4]->trigger();
    ASSERT_TRUE(Form.windowTitle().startsWith(QStringLiteral("MEM=")))
        << Form.windowTitle().toStdString();
    bool Ok = false;
    // Skips the four characters of MEM= and reads the rest as a number.
    const qlonglong Bytes = Form.windowTitle().mid(4).toLongLong(&Ok);
    EXPECT_TRUE(Ok);
    // More than 1048576 bytes, which rules out a zero or a figure given in a larger unit by
    // mistake.
    EXPECT_GT(Bytes, 1 << 20);
    // Address space is counted in whole memory pages, so the figure must divide evenly by the page
    // size.
    EXPECT_EQ(Bytes % ::sysconf(_SC_PAGESIZE), 0);
}

} // namespace

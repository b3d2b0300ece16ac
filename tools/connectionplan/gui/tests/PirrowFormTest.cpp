/*
 * Tests the settings window, its exchange with the configuration and the settings file, and the
 * program's profile and texts. The window tests share a fixture that points TUIC at a settings
 * file in a temporary folder and replaces the connection with a fake host. Modal windows block the
 * test that opens them, so their checks and clicks are queued on timers beforehand. The last tests
 * need no window and use plain TEST.
 */
#include "tools/connectionplan/gui/PirrowForm.h"
#include "tools/connectionplan/gui/PirrowStart.h"
#include "tools/connectionplan/gui/UpdateFormPirrow.h"

#include "tools/plans/gui/tests/PlanWindowFixture.h"

#include "tools/connectionplan/core/PirrowConfig.h"
#include "tools/plans/core/PlanCableSettings.h"
#include "tools/toolclient/FrameCriterias.h"
#include "tools/toolclient/ManipulationForm.h"

#include "tests/testmain/TestSupport.h"

#include "foundation/UnicodeFile.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace connplan;
using namespace planwindowtest;

// The configuration and the text tables are shared by the whole process, so SetUp puts them into a
// known state before each test and the tests do not depend on their order.
class PirrowWindow : public ::testing::Test {
protected:
    mrltest::TempDir Dir;
    // Built from Dir, so it must stay declared after it: members are initialised in order of
    // declaration.
    const String File = Dir.File(QStringLiteral("Pirrow.ini"));
    TFixtureHost Host;

    void SetUp() override
    {
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ToolStrings().SetLanguage(QStringLiteral("uk"));
        ProgramStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ProgramStrings().SetLanguage(QStringLiteral("uk"));
        TUIC::SetInifileName(File);
        // As at start-up: nothing loaded yet.
        TUIC::ResetConfig(false);
        // With this off, creating the form has to load the settings, which the first test sees by
        // the flag turning true.
        TUIC::GetConfig().Initialized = false;
        plan::SetPlanVersionText([] { return QStringLiteral("17.0 (1.0.0.1)"); });
    }
    // The version text is shared too, so the empty function removes the lambda set in SetUp.
    void TearDown() override { plan::SetPlanVersionText({}); }

    // The default "-" tells a missing key from an empty one: PageHeader2 stored empty gives "", a
    // key never written gives "-".
    String Key(const char* AKey) const
    {
        TMemIniFile Ini(File, TIniEncoding::Utf16LE);
        return Ini.ReadString(QStringLiteral("Pirrow"), QLatin1String(AKey), QStringLiteral("-"));
    }
    void WriteKeys(std::initializer_list<std::pair<const char*, const char*>> AKeys)
    {
        EnsureUnicodeFile(File);
        TMemIniFile Ini(File, TIniEncoding::Utf16LE);
        for (const auto& [K, V] : AKeys)
            Ini.WriteString(QStringLiteral("Pirrow"), QLatin1String(K), QLatin1String(V));
        Ini.UpdateFile();
    }
    static QStringList Entries(const QComboBox* ABox)
    {
        QStringList Result;
        for (int K = 0; K < ABox->count(); ++K)
            Result << ABox->itemText(K);
        return Result;
    }
    // The caller owns the form. The names are captured by value because the form may ask for them
    // long after this call has returned.
    TFormMain* NewForm(QStringList AComponents = {})
    {
        return new TFormMain(Host, [AComponents] { return AComponents; });
    }
};

TEST_F(PirrowWindow, WithoutSettingsFileTheWindowShowsTheDefaultsOnFiveTabs)
{
    std::unique_ptr<TFormMain> Form(NewForm());
    EXPECT_TRUE(TUIC::GetConfig().Initialized) << "loaded from the missing file";
    EXPECT_TRUE(TUIC::GetConfig().StandardSorted);
    EXPECT_EQ(Form->windowTitle(), GetToolString(53500));
    EXPECT_EQ(Form->PageControl->count(), 5);
    const QStringList Tabs{GetKvnString(1232), GetKvnString(1233), GetToolString(4044),
                           GetToolString(4020), GetToolString(51027)};
    for (int K = 0; K < 5; ++K)
        EXPECT_EQ(Form->PageControl->tabText(K), Tabs[K]);
    EXPECT_EQ(Form->GroupIgnoreList->title(), "Ignored components");
    // Program texts can carry a second part after '|'; section(u'|', 0, 0) takes what stands
    // before it.
    EXPECT_EQ(Form->ChkLADName->text(), GetKvnString(2441).section(u'|', 0, 0));
    EXPECT_EQ(Form->BtnSaveAsDefault->toolTip(), GetKvnString(586).section(u'|', 0, 0));
    EXPECT_TRUE(Form->BtnColumns->isChecked());
    // The shipped library's terminals.
    EXPECT_EQ(Form->CmbTermSymbol->currentText(), "IEC_X.SYM");
    // No list is stored yet, so these entries come from the default that UpdateUINonConfig passes
    // to ReadString.
    EXPECT_EQ(Entries(Form->CmbTermSymbol), (QStringList{"IEC_X.SYM", "IEC_X_PE.SYM"}));
    EXPECT_EQ(Form->EditConnLineLength->text(), "15");
    EXPECT_EQ(Form->EditOwnPinName->text(), "<");
    EXPECT_TRUE(Form->ChkShowWireNo->isChecked());
    EXPECT_FALSE(Form->ChkSetPageRefDes->isChecked());
    EXPECT_EQ(Form->ListViewIgnored->count(), 0);
    EXPECT_EQ(Form->minimumSize(), QSize(510, 400));

    Form->resize(640, 460);
    Form->show();
    // Pictures are saved only when this variable names a folder, but the loop still shows each tab
    // once in an ordinary run.
    const QString Folder = qEnvironmentVariable("MRL_SCREENSHOT_DIR");
    for (int K = 0; K < Form->PageControl->count(); ++K) {
        Form->PageControl->setCurrentIndex(K);
        if (!Folder.isEmpty())
            Form->grab().save(
                QDir(Folder).filePath(QStringLiteral("connplan_settings_%1.png")
                                          .arg(Form->PageControl->widget(K)->objectName())));
    }
}

TEST_F(PirrowWindow, OkReadsEveryControlByTheWindowsRules)
{
    // Makes "12,5" a number whatever the machine's locale. Values are stored in thousandths: 12.5
    // becomes 12500, and 0.0019 becomes 1.9, which is cut to 1 where rounding would give 2.
    TDecimalSeparator Comma(u',');
    struct Case {
        const char* Length;
        int32_t Value;
    };
    // The locale's decimal form, truncated; no number is 10 mm.
    for (const Case& C : {Case{"12,5", 12500}, Case{"7", 7000}, Case{"0,0019", 1},
                          Case{"abc", 10000}, Case{"", 10000}}) {
        // A new form for each case, so no text from the case before is left in it.
        std::unique_ptr<TFormMain> Form(NewForm());
        Form->EditConnLineLength->setText(QLatin1String(C.Length));
        TWindowUIC::ReadConfig(*Form);
        EXPECT_EQ(TUIC::GetConfig().ConnLineLength, C.Value) << C.Length;
    }
    // 3000000 would be stored as 3,000,000,000, above the 2,147,483,647 that an int32_t holds, so
    // an error is expected and not a wrapped value.
    EXPECT_THROW(ConnLineLengthValue(QStringLiteral("3000000")), ERangeError);

    std::unique_ptr<TFormMain> Form(NewForm());
    Form->BtnRows->click();
    Form->SetPageHeader(Form->CmbPageheader1, QStringLiteral("A3.SYM"));
    Form->SetPageHeader(Form->CmbPageheader2, QStringLiteral("A4.SYM"));
    // The second header stays selected in its box while the check is off, so the empty PageHeader2
    // below can only come from the check.
    Form->ChkWithPageHeader->setChecked(false);
    // Checked but with the field name cleared on the next line: the pair that must give
    // SymbolFromDB false.
    Form->ChkSymbolFromDatabase->setChecked(true);
    Form->EditDBSymbolField->clear();
    Form->ChkShowPageRef->setChecked(true);
    Form->ChkLADType->setChecked(true);
    Form->ChkIncludeNotConnectedComponents->setChecked(true);
    Form->ChkTerminalsOnly->setChecked(true);
    Form->ListViewIgnored->addItem(QStringLiteral("-K9"));
    // Goes through the button's own handler and not ReadConfig alone, since the file, the symbol
    // list and the dialog result are checked as well.
    Form->OkClick();
    const TConfigPirrow& C = TUIC::GetConfig();
    EXPECT_FALSE(C.TopToBottom);
    EXPECT_FALSE(C.OneColumn);
    // Only the file name was given; the full path comes from the matching entry in the host's
    // header list.
    EXPECT_EQ(C.PageHeader1, "/lib/headers/A3.SYM");
    EXPECT_EQ(C.PageHeader2, "") << "without the second header";
    EXPECT_FALSE(C.SymbolFromDB) << "no database field";
    EXPECT_TRUE(C.ShowPageRef);
    EXPECT_TRUE(C.ShowLADType);
    EXPECT_TRUE(C.InclNotConnected);
    EXPECT_TRUE(C.InclNotConnectedTermsOnly);
    EXPECT_TRUE(C.TermsFromDB);
    EXPECT_TRUE(C.StandardSorted);
    ASSERT_TRUE(C.IgnoredKvnItems());
    EXPECT_EQ(C.IgnoredKvnItems()->CommaText(), "-K9");
    EXPECT_EQ(Form->result(), QDialog::Accepted);
    // A new plan: the file has the settings, the terminal symbols, and no component lists.
    EXPECT_EQ(Key("TopToBottom"), "0");
    EXPECT_EQ(Key("ShowPageRef"), "1");
    EXPECT_EQ(Key("PageHeader2"), "");
    EXPECT_EQ(Key("TermSymbolList"), "IEC_X.SYM,IEC_X_PE.SYM");
    // "-" here means the key was not written at all, although -K9 is in the configuration's ignore
    // list.
    EXPECT_EQ(Key("IgnoredComponents0"), "-");
    EXPECT_EQ(Key("IgnoredComponents"), "-");
    EXPECT_EQ(Key("TopMargin"), "-");

    // A second window starts from the configuration the first one left, which is why
    // ChkTerminalsOnly is still checked at the end though this window never touches it.
    std::unique_ptr<TFormMain> Again(NewForm());
    Again->BtnOneColumn->click();
    TWindowUIC::ReadConfig(*Again);
    EXPECT_TRUE(TUIC::GetConfig().TopToBottom);
    EXPECT_TRUE(TUIC::GetConfig().OneColumn);
    // Completes the round trip: both flags are true, and the window must still choose one column
    // and not columns.
    TWindowUIC::UpdateUIFromConfig(*Again);
    EXPECT_TRUE(Again->BtnOneColumn->isChecked());
    EXPECT_TRUE(Again->ChkTerminalsOnly->isChecked());
}

TEST_F(PirrowWindow, SaveAsDefaultStoresWhatTheWindowShows)
{
    std::unique_ptr<TFormMain> Form(NewForm());
    ASSERT_TRUE(Form->ChkShowWireNo->isChecked());
    // The box starts checked, so one click turns it off. OK is never pressed, so the values in the
    // file can only come from the save button.
    Form->ChkShowWireNo->click();
    Form->EditConnLineLength->setText(QStringLiteral("20"));
    Form->BtnSaveAsDefault->click();
    EXPECT_EQ(Key("ShowWireNo"), "0") << "the box changed a moment ago";
    EXPECT_EQ(Key("ConnLineLength"), "20000");
}

TEST_F(PirrowWindow, ControlsShowAndHideWithTheirChecks)
{
    std::unique_ptr<TFormMain> Form(NewForm());
    Form->show();
    // setChecked does not emit clicked, so UpdateEnable is called by hand here.
    const auto Check = [&Form](QCheckBox* ABox, bool AOn) {
        ABox->setChecked(AOn);
        Form->UpdateEnable();
    };
    Check(Form->ChkSymbolFromDatabase, true);
    EXPECT_FALSE(Form->ChkDBPinPosition->isEnabled());
    // isHidden reports only whether the control itself was hidden. isVisible would also be false
    // for a control on a tab that is not in front.
    EXPECT_FALSE(Form->EditDBSymbolField->isHidden());
    EXPECT_FALSE(Form->ChkConnectionsFromDatabase->isHidden());
    Check(Form->ChkSymbolFromDatabase, false);
    EXPECT_TRUE(Form->ChkDBPinPosition->isEnabled());
    EXPECT_TRUE(Form->LabelDBSymbolField->isHidden());
    Check(Form->ChkShowOwnPinName, true);
    EXPECT_FALSE(Form->EditOwnPinName->isHidden());
    Check(Form->ChkShowOwnPinName, false);
    EXPECT_TRUE(Form->LabelOwnPinName->isHidden());
    Check(Form->ChkWithPageHeader, false);
    EXPECT_FALSE(Form->CmbPageheader2->isEnabled());
    EXPECT_FALSE(Form->BtnBrowsePageHeader2->isEnabled());
    Check(Form->ChkIncludeNotConnectedComponents, false);
    EXPECT_TRUE(Form->ChkTerminalsOnly->isHidden());
    // A real click without UpdateEnable, which shows that the click alone refreshes the controls.
    // The box was unchecked just above, so this turns it on.
    Form->ChkIncludeNotConnectedComponents->click();
    EXPECT_FALSE(Form->ChkTerminalsOnly->isHidden());
}

TEST_F(PirrowWindow, PageHeadersSelectByFileNameWithoutCaseAndAddUnknownOnes)
{
    std::unique_ptr<TFormMain> Form(NewForm());
    struct Case {
        const char* Name;
        const char* Selected;
        int Count;
    };
    // The cases share one form, so their order matters: the first three match existing entries and
    // leave the count at 3, and the unknown B5.SYM is added and makes it 4.
    for (const Case& C : {Case{"a4.sym", "/lib/headers/A4.SYM", 3},
                          Case{"/LIB/OTHER/a4l.sym", "/lib/other/A4L.SYM", 3},
                          Case{"A4L.SYM", "/lib/other/A4L.SYM", 3}, Case{"B5.SYM", "B5.SYM", 4}}) {
        Form->SetPageHeader(Form->CmbPageheader1, QLatin1String(C.Name));
        EXPECT_EQ(Form->CmbPageheader1->currentText(), C.Selected) << C.Name;
        EXPECT_EQ(Form->CmbPageheader1->count(), C.Count) << C.Name;
    }
    // From here the host fails to deliver its headers, and the selection has to report that in a
    // message box.
    Host.HeadersFail = true;
    EXPECT_EQ(BoxShownBy(
                  [&Form] { Form->SetPageHeader(Form->CmbPageheader1, QStringLiteral("A3.SYM")); }),
              GetToolString(5018));
}

TEST_F(PirrowWindow, ReadOnlyTheOneButtonAndEscapeStoreAsOkAndTheCloseBoxCancels)
{
    TConfigPirrow Given(File);
    TUIC::ResetConfig(false);
    // Given starts as a copy of the default settings, so the line length set next is its only
    // difference from them.
    TUIC::GetConfig().AssignTo(Given);
    // Differs from the default of 15 shown in the first test, so "8" in the window proves that it
    // shows Given and not the shared configuration.
    Given.ConnLineLength = 8000;
    plan::TUpdateData Existing;
    // A first page marks the plan as existing, which is what makes the load-defaults button
    // visible below.
    Existing.FFirstPageExistingPlan = 3;
    for (const char* Way : {"button", "escape", "close box"}) {
        std::unique_ptr<TFormMain> Form(NewForm());
        // ShowConfigForm blocks until the window closes. The zero timer fires once its event loop
        // runs, so the checks see the window already open.
        QTimer::singleShot(0, [&Form, Way] {
            EXPECT_EQ(Form->BtnOk->text(), GetToolString(6));
            EXPECT_FALSE(Form->BtnCancel->isVisible());
            EXPECT_FALSE(Form->BtnLoadSystemDefaults->isVisible());
            EXPECT_TRUE(Form->BtnSaveAsDefault->isVisible());
            EXPECT_TRUE(Form->BtnLoadDefaults->isVisible()) << "an existing plan";
            EXPECT_FALSE(Form->TabWires->isEnabled());
            EXPECT_EQ(Form->EditConnLineLength->text(), "8");
            const String W = QLatin1String(Way);
            if (W == "button") {
                Form->BtnOk->click();
            } else if (W == "escape") {
                // sendEvent delivers at once and does not take ownership, so the event can live on
                // the stack; postEvent would need one on the heap.
                QKeyEvent Esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(Form.get(), &Esc);
            } else {
                Form->close();
            }
        });
        const int Result = Form->ShowConfigForm(QStringLiteral("Plan 1"), true, Existing, &Given);
        // Escape counts as OK in read-only mode, unlike in an ordinary dialog, where it rejects;
        // only the close box gives Rejected.
        EXPECT_EQ(Result, QString(Way) == "close box" ? QDialog::Rejected : QDialog::Accepted)
            << Way;
        EXPECT_EQ(Given.ConnLineLength, 8000) << Way;
        EXPECT_EQ(Form->windowTitle(), "Plan 1");
    }
    // A null configuration has to raise an error before any window opens. ADD_FAILURE catches the
    // case where the call simply returns.
    std::unique_ptr<TFormMain> Form(NewForm());
    try {
        Form->ShowConfigForm(QString(), false, Existing, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "Config=NIL not allowed");
    }
}

TEST_F(PirrowWindow, OkHandsThePlansOwnSettingsBack)
{
    TConfigPirrow Given(File);
    TUIC::ResetConfig(false);
    TUIC::GetConfig().AssignTo(Given);
    Given.ShowOwnPinName = true;
    // The window's configuration holds another plan's settings.
    TUIC::GetConfig().ShowOwnPinName = false;
    std::unique_ptr<TFormMain> Form(NewForm());
    QTimer::singleShot(0, [&Form] {
        EXPECT_TRUE(Form->ChkShowOwnPinName->isChecked());
        Form->ChkLADArticle->setChecked(true);
        Form->BtnOk->click();
    });
    EXPECT_EQ(Form->ShowConfigForm(QStringLiteral("New"), false, plan::TUpdateData(), &Given),
              QDialog::Accepted);
    EXPECT_TRUE(Given.ShowLADArticle);
    // The untouched setting must survive along with the edited one: the shared false must not have
    // replaced it.
    EXPECT_TRUE(Given.ShowOwnPinName);
}

TEST_F(PirrowWindow, TheIgnoreListOffersTheOthersAndMarksNamesTheProjectLacks)
{
    std::unique_ptr<TFormMain> Form(NewForm({"-K1", "-K2", "-X1", "-K3"}));
    // Deliberately not in the project's order, and -K9 is not in the project, so both the sorting
    // and the marking are tested.
    for (const char* Name : {"-K9", "-K3", "-K2"})
        Form->ListViewIgnored->addItem(QString::fromLatin1(Name));
    // The two-list window, once it is up (the wait window comes first), read and confirmed.
    QStringList Included, Excluded, Marked;
    QTimer Confirm;
    // Capturing by reference works because SelectDeselectIgnoredClick returns only after the
    // window is closed, while these locals still exist.
    QObject::connect(&Confirm, &QTimer::timeout, [&] {
        // The cast gives null for the wait window or when no modal window is up; the timer then
        // tries again at its next tick.
        auto* W = qobject_cast<TManipulationForm*>(QApplication::activeModalWidget());
        if (!W)
            return;
        // Stopped before accept(), so a later tick cannot read the window a second time and double
        // the lists.
        Confirm.stop();
        for (auto [Tree, Names] : {std::pair{W->TreeViewIncluded(), &Included},
                                   std::pair{W->TreeViewExcluded(), &Excluded}})
            for (int K = 0; K < Tree->topLevelItemCount(); ++K) {
                const QTreeWidgetItem* Item = Tree->topLevelItem(K);
                *Names << Item->text(0);
                // A 1 in this item role marks a name that the project does not have.
                if (Item->data(0, Qt::UserRole + 1).toInt() == 1)
                    Marked << Item->text(0);
            }
        W->accept();
    });
    Confirm.start(5);
    Form->SelectDeselectIgnoredClick();
    // The project's order, then the names it no longer has, marked.
    EXPECT_EQ(Included, (QStringList{"-K2", "-K3", "-K9"}));
    EXPECT_EQ(Excluded, (QStringList{"-K1", "-X1"}));
    EXPECT_EQ(Marked, QStringList{"-K9"});
    ASSERT_EQ(Form->ListViewIgnored->count(), 3);
    // Accepting writes the included names back in the order shown: -K9 was added first and now
    // stands last.
    EXPECT_EQ(Form->ListViewIgnored->item(2)->text(), "-K9");
}

TEST_F(PirrowWindow, NamesThatCannotBeReadAreReportedAndTheIgnoreListStays)
{
    int Asked = 0;
    // The return type is spelled out because the body only throws; it would otherwise be deduced
    // as void and not fit the callback.
    std::unique_ptr<TFormMain> Form(new TFormMain(Host, [&Asked]() -> QStringList {
        ++Asked;
        throw Exception(QStringLiteral("Ole active doc<>active doc"));
    }));
    Form->ListViewIgnored->addItem(QStringLiteral("-K2"));
    // The error box, once it is up (the wait window comes first), read and closed.
    QStringList Shown;
    QTimer Close;
    // Unlike the timer in the test before, this one is not stopped, because two error boxes are
    // expected, one for each click.
    QObject::connect(&Close, &QTimer::timeout, [&Shown] {
        if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            Shown << Box->text();
            Box->done(QMessageBox::Ok);
        }
    });
    Close.start(5);
    Form->SelectDeselectIgnoredClick();
    Form->SelectDeselectIgnoredClick();
    EXPECT_EQ(Shown, (QStringList{"Ole active doc<>active doc", "Ole active doc<>active doc"}));
    // A failure is not remembered as an empty result: two clicks make two requests.
    EXPECT_EQ(Asked, 2) << "asked again on the next click";
    ASSERT_EQ(Form->ListViewIgnored->count(), 1);
    EXPECT_EQ(Form->ListViewIgnored->item(0)->text(), "-K2");
}

TEST_F(PirrowWindow, TheWindowTalksOverItsOwnConnectionAndHandsTheProgramBackWhenItGoes)
{
    std::unique_ptr<TFormMain> Form(NewForm());
    // Comparing the whole vector also proves that creating the window reconnects exactly once.
    EXPECT_EQ(Host.Reconnects, std::vector<String>{"11.00"});
    EXPECT_EQ(Host.Unlocks, 0);
    // Destroying the form is what releases the program; the count was still 0 while the window
    // existed.
    Form.reset();
    EXPECT_EQ(Host.Unlocks, 1);
}

TEST(PirrowProgram, AProjectNeedsANormalPage)
{
    struct Case {
        std::vector<int> Functions;
        bool Lacks;
    };
    // {1, 11, 12, 14} still lacks one, since a connection plan page (14) does not count as normal.
    // {14, 0} shows that the position does not matter.
    for (const Case& C : {Case{{}, true}, Case{{1, 11, 12, 14}, true}, Case{{14, 0}, false},
                          Case{{0}, false}, Case{{2, 3}, true}}) {
        EXPECT_EQ(LacksNormalPage(C.Functions), C.Lacks) << C.Functions.size();
    }
}

TEST(PirrowProgram, TheProfileNamesTheProgramItsVersionAndSettings)
{
    // This test has no fixture, so it loads the texts itself; Title() looks its text up only when
    // called below.
    ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
    ToolStrings().SetLanguage(QStringLiteral("uk"));
    const TPlanProgramProfile P = PirrowProfile();
    EXPECT_EQ(P.Name, "pirrow");
    EXPECT_EQ(P.Title(), "Graphical connection plan");
    EXPECT_EQ(P.MinVersion, "11.00");
    EXPECT_EQ(P.SettingsFiles(), QStringList{GetHomeDir() + QStringLiteral("Pirrow.ini")});
    EXPECT_FALSE(P.TestOpensUnfitProject) << "51087 also with TEST";
    EXPECT_EQ(P.Kind(), TPlanKind::Connection);
}

TEST(PirrowProgram, TheUpdateWindowsTextsAreTheConnectionPlans)
{
    ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
    ToolStrings().SetLanguage(QStringLiteral("uk"));
    const plan::TUpdateFormStrings S = PirrowUpdateFormStrings();
    EXPECT_EQ(S.CablePlanShort, "Connectionplan");
    EXPECT_EQ(S.UpdateCableplan, "Update graphical connection plan");
    EXPECT_EQ(S.BuildNewCableplan, "Create new graphical connection plan");
    EXPECT_EQ(S.UpdateWithChanges, "NOT IMPLEMENTET");
    // Empty because PirrowUpdateFormStrings leaves this text unset, as it does the two checked at
    // the end.
    EXPECT_EQ(S.IncludedCables, "");
    EXPECT_EQ(S.IncludedCablesUpdated, "Selection of components to update/add/remove:");
    EXPECT_EQ(S.SelectionOfCables, S.IncludedCablesUpdated);
    EXPECT_EQ(S.Cables, "components");
    EXPECT_EQ(S.GetsCablesInfo, "Getting component data...");
    EXPECT_EQ(S.CablesIncluded, "components INCLUDED:");
    EXPECT_EQ(S.CablesNotIncluded, "components NOT INCLUDED:");
    EXPECT_EQ(S.SelectUnselectCables, "Select/Deselect components");
    EXPECT_EQ(S.AllPagesWillBeUpdated, "");
    EXPECT_EQ(S.NoUpdateNeccesary, "");
}

} // namespace

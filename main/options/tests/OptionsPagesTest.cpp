/*
 * Drives the real option pages through their own widgets and checks what reaches the settings, the
 * settings file, the host and the open project. A test queues an answer, 0 for Cancel or 1 for OK,
 * works on a page in the callback while the dialog is open, and reads the results once
 * ShowOptionsDialog has returned. Settings are stored at three moments: when a control changes, at
 * a page's own apply button, or at OK. Answering with Cancel is therefore how many tests prove
 * that a value was stored earlier than OK.
 */
#include "main/options/tests/OptionsTestSupport.h"

#include "dialogs/EditorSmallDialogs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "editing/MainUndoList.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "main/editing/tests/UndoTestPages.h"
#include "model/ApplicationData.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "options/BasicSettingsPage.h"
#include "options/DatabasePage.h"
#include "options/ExtraSettingsPage.h"
#include "options/PointerPage.h"
#include "options/SystemPage.h"
#include "options/TextStandardsPage.h"
#include "options/ToolsPage.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QToolButton>

namespace {

using opttest::OptionsTest;
using opttest::PageOf;

// The brackets belong to the section name that the project data expects.
const String Special = QStringLiteral("[SpecialSection]");

// The mouse cursor starts off and the cross hair on, so switching off the cross hair would leave
// no cursor at all; the page then has to switch the mouse cursor on.
TEST_F(OptionsTest, CursorRuleKeepsOneOnAndReportsTheChange)
{
    Defs()->SetBool(kk_MouseCursor, false);
    bool CursorOn = false, SmallVisible = true;
    AnswerDialog(1, [&](TOptionsDialog& D) {
        auto* P = PageOf<TPointerPage>(D, 2);
        ASSERT_TRUE(P->CrossHairIsOn->isChecked());
        // click() is used instead of setChecked() because it also emits clicked, as a user's click
        // does.
        P->CrossHairIsOn->click();
        CursorOn = P->MouseCursorIsOn->isChecked();
        // isVisibleTo the parent asks for the widget's own hidden state, whether or not the
        // windows above it are on screen.
        SmallVisible = P->SmallCrossHair->isVisibleTo(P->SmallCrossHair->parentWidget());
    });
    const TOptionsResult R = ShowOptionsDialog(nullptr, 2, {2});
    EXPECT_TRUE(CursorOn);
    EXPECT_FALSE(SmallVisible);
    EXPECT_TRUE(R.CursorUpdate);
    EXPECT_FALSE(Defs()->GetBool(kk_CrossHair));
    EXPECT_TRUE(Defs()->GetBool(kk_MouseCursor));
    // Unchanged pointer: no update.
    AnswerDialog(1, [](TOptionsDialog&) {});
    // The flag tells of a difference between this opening and the stored pointer, not of the OK
    // itself.
    EXPECT_FALSE(ShowOptionsDialog(nullptr, 2, {2}).CursorUpdate);
}

TEST_F(OptionsTest, UnitIsStoredAtOnceAndTheBoxesRefillOnlyOnOk)
{
    for (const int Result : {0, 1}) {
        // Emptied before each pass, so that any entry found later proves a refill by this opening.
        Host.LineWidth.clear();
        Defs()->SaveMeasureUnitIndex(2);
        AnswerDialog(Result, [](TOptionsDialog& D) {
            auto* P = PageOf<TPointerPage>(D, 2);
            P->ListUnitSelector->setCurrentIndex(2);
            // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so
            // the test emits it.
            emit P->ListUnitSelector->activated(2);
        });
        ShowOptionsDialog(nullptr, 2, {2});
        EXPECT_EQ(Defs()->MeasureUnit(), "cm") << Result;
        // After Cancel the unit is already cm but the host's box is still empty: storing the unit
        // and refilling the boxes are separate steps.
        EXPECT_EQ(Host.LineWidth.count() > 0, Result == 1);
        if (Result == 1) {
            EXPECT_TRUE(Host.LineWidth.toolTip().contains(QStringLiteral(" (cm)")))
                << Host.LineWidth.toolTip().toStdString();
        }
    }
}

TEST_F(OptionsTest, MessageTimeIsCappedAndRoundedWhenTheBarLosesTheFocus)
{
    // Lies above what the bar can show: 5000 is displayed as 2000.
    Defs()->SetInt(kk_MessageDisplayTime, 5000);
    int Shown = 0;
    AnswerDialog(0, [&](TOptionsDialog& D) {
        auto* P = PageOf<TPointerPage>(D, 2);
        Shown = P->MessageDisplayTimeBar->value();
        P->MessageDisplayTimeBar->setValue(1250);
        EXPECT_EQ(P->MessageDisplayTimeLabel->text(), Format(GetLanguageText(1513), {1200}));
        // Setting the value only updates the label, 1250 being shown as 1200. The loss of focus is
        // what stores it, and a sent event replaces a real change of focus.
        QFocusEvent Out(QEvent::FocusOut);
        QApplication::sendEvent(P->MessageDisplayTimeBar, &Out);
    });
    ShowOptionsDialog(nullptr, 2, {2});
    EXPECT_EQ(Shown, 2000);
    EXPECT_EQ(Defs()->GetInt(kk_MessageDisplayTime), 1200) << "stored at once, kept by Cancel";
}

// In the administrator file a value that begins with an exclamation mark and the section sign,
// bytes C2 A7 in UTF-8, locks its key. CrossHair and MeasureUnit are written that way, so their
// controls are disabled; the mouse cursor and the grid are not named there and stay enabled.
TEST_F(OptionsTest, LockedKeysDisableTheirControls)
{
    // The settings again with an administrator file beside them.
    Settings.Folder.Write(QStringLiteral("KvnSys.ini"),
                          "[DisplaySetup]\r\nHints=Yes\r\nCrossHair=!\xC2\xA7Yes\r\n"
                          "[SystemData]\r\nUserName=admin\r\nMeasureUnit=!\xC2\xA7mm\r\n");
    // The administrator file is read from the program folder.
    const String Program = ProgramFolder();
    // The folder is changed only around Restart, which reads the settings again; the old one is
    // put back at once so that later code finds the usual program folder.
    SetProgramFolder(Settings.Folder.Path() + u'/');
    Restart();
    SetProgramFolder(Program);
    AnswerDialog(0, [](TOptionsDialog& D) {
        auto* P = PageOf<TPointerPage>(D, 2);
        EXPECT_FALSE(P->CrossHairIsOn->isEnabled());
        EXPECT_FALSE(P->ListUnitSelector->isEnabled());
        EXPECT_TRUE(P->MouseCursorIsOn->isEnabled());
        EXPECT_TRUE(P->GridBox->isEnabled());
    });
    ShowOptionsDialog(nullptr, 2, {2});
}

// Every box the OK step stores, flipped; OK writes each as Yes/No, Cancel writes only the keys
// stored at once.
TEST_F(OptionsTest, PointerSettingsRoundTripThroughTheFile)
{
    // One pair of section and key for each of the twelve boxes flipped in FlipAll; a new box needs
    // an entry in both lists. White is the reverse of its box: BackGroundIsBlack checked is stored
    // as White=No.
    const std::pair<const char*, const char*> OkKeys[] = {
        {"DisplaySetup", "Hints"},        {"DisplaySetup", "ShowPopupInformation"},
        {"DisplaySetup", "PageTabs"},     {"DisplaySetup", "White"},
        {"ViewWindow", "ViewOn"},         {"TreeViewWindow", "TreeViewOn"},
        {"DisplaySetup", "ScrollBarsOn"}, {"DisplaySetup", "KeepZoom"},
        {"DisplaySetup", "Ortho45"},      {"DisplaySetup", "StraightenLines"},
        {"DisplaySetup", "Alphablend"},   {"SystemData", "MarkerAutoZoom"},
    };
    Defs()->SetInt(kk_GridStatus, 0); // the file exists before the dialog
    auto FlipAll = [](TOptionsDialog& D) {
        auto* P = PageOf<TPointerPage>(D, 2);
        for (QCheckBox* B :
             {P->HintsIsOn, P->ShowPopupInformation, P->PageTabsIsOn, P->BackGroundIsBlack,
              P->ViewWindowIsOn, P->TreeViewWindowIsOn, P->ShowScrollBars, P->KeepZoom, P->Ortho45,
              P->StraightenLines, P->AlphablendChk, P->MarkerAutoZoom})
            B->setChecked(!B->isChecked());
        P->GridBox->setCurrentIndex(2);
        // The one control here that does not wait for OK, so its No is in the file even after
        // Cancel.
        P->NetRoutingOn->click(); // at once
    };
    const QByteArray Before = SettingsBytes();
    AnswerDialog(0, FlipAll);
    ShowOptionsDialog(nullptr, 2, {2});
    {
        TIniFile File(Defs()->UserFileName());
        EXPECT_EQ(File.ReadString("RouterSetup", "NetRouterOn", {}), "No");
        EXPECT_EQ(File.ReadString("DisplaySetup", "GridPattern", {}), "0");
        // The fallback text tells a key that was never written from one with an empty value.
        EXPECT_EQ(File.ReadString("DisplaySetup", "Hints", QStringLiteral("absent")), "absent");
    }
    // Takes back the routing change that Cancel kept, so the second FlipAll starts from the same
    // state as the first.
    Defs()->SetBool(kk_NetRouterOn, true);
    EXPECT_NE(SettingsBytes(), Before);

    QMap<QString, QString> Stored;
    AnswerDialog(1, FlipAll);
    const TOptionsResult R = ShowOptionsDialog(nullptr, 2, {2});
    EXPECT_TRUE(R.GlobalRedraw);
    EXPECT_TRUE(R.BackgroundChanged);
    {
        TIniFile File(Defs()->UserFileName());
        for (const auto& [Section, Key] : OkKeys) {
            const String V = File.ReadString(Section, Key, {});
            // Only the form of the value is checked for all keys; the direction of the flip is
            // checked for Hints and White below.
            EXPECT_TRUE(V == "Yes" || V == "No") << Key << ": " << V.toStdString();
            Stored.insert(QString::fromLatin1(Key), V);
        }
        EXPECT_EQ(File.ReadString("DisplaySetup", "GridPattern", {}), "2");
        EXPECT_EQ(File.ReadString("DisplaySetup", "White", {}), "No");
    }
    // After a restart the dialog shows what it stored.
    Restart();
    AnswerDialog(0, [](TOptionsDialog& D) {
        auto* P = PageOf<TPointerPage>(D, 2);
        EXPECT_FALSE(P->HintsIsOn->isChecked());
        EXPECT_TRUE(P->BackGroundIsBlack->isChecked());
        EXPECT_EQ(P->GridBox->currentIndex(), 2);
    });
    ShowOptionsDialog(nullptr, 2, {2});
    EXPECT_EQ(Stored.value("Hints"), "No");
}

TEST_F(OptionsTest, LineGapIsWrittenToTheProjectAndHiddenWithoutOne)
{
    // Starts as true, so the test fails if the callback never runs.
    bool Visible = true;
    AnswerDialog(0, [&](TOptionsDialog& D) {
        Visible = PageOf<TPointerPage>(D, 2)->LineGapSelection->isVisibleTo(&D);
    });
    ShowOptionsDialog(nullptr, 2, {2});
    EXPECT_FALSE(Visible);

    TDocWindow& W = OpenWindow();
    AnswerDialog(0, [](TOptionsDialog& D) {
        auto* P = PageOf<TPointerPage>(D, 2);
        P->LineGapSelection->setCurrentIndex(2);
        // The choice writes to the project at once; the dialog is cancelled and the value 2 is
        // there all the same.
        emit P->LineGapSelection->activated(2);
    });
    ShowOptionsDialog(&W, 2, {2});
    EXPECT_EQ(W.Drawing()->ApplicationData()->ReadInteger("[LineGap]", "LineGapStatus", -1), 2);
}

TEST_F(OptionsTest, SpecialSettingsDefaultsAndEveryChangeStoredAtApply)
{
    TDocWindow& W = OpenWindow();
    TApplicationData& A = *W.Drawing()->ApplicationData();
    // The new project has no entry of its own for these two, so the page has to show the program
    // standards 1 and 2.
    Defs()->SetInt(kk_UpdateListsReminder, 1);
    Defs()->SetInt(kk_ListActionWhenSaving, 2);
    AnswerDialog(0, [](TOptionsDialog& D) {
        auto* P = PageOf<TSpecialSettingsPage>(D, 11);
        EXPECT_EQ(P->RenameSymbolsSetting->ItemIndex(), 0);
        EXPECT_FALSE(P->ReferenceDesignationShowAll->isChecked());
        EXPECT_EQ(P->SignalNameSetting->ItemIndex(), 0);
        EXPECT_FALSE(P->DotSettingNoLineDot->isChecked());
        EXPECT_FALSE(P->DotSettingNoConnectionDot->isChecked());
        EXPECT_TRUE(P->ThinLinesOnMechanicalSymbols->isChecked());
        EXPECT_TRUE(P->UpdateListsReminder->isChecked()) << "the program standard";
        EXPECT_EQ(P->UpdateListsWhenSavingBox->ItemIndex(), 2);
        EXPECT_FALSE(P->ApplySpecialSetting->isEnabled()) << "loading leaves nothing pending";
        // Two changes, one apply: both are stored.
        P->RenameSymbolsSetting->Item(1)->click();
        P->ThinLinesOnMechanicalSymbols->click();
        // Unlike the two changes before it, this one goes to two places: the project data and the
        // program setting.
        P->UpdateListsWhenSavingBox->Item(1)->click();
        EXPECT_TRUE(P->ApplySpecialSetting->isEnabled());
        // Apply writes everything pending and disables itself again. As the dialog is cancelled
        // afterwards, the values read below can only come from here.
        P->ApplySpecialSettingClick();
        EXPECT_FALSE(P->ApplySpecialSetting->isEnabled());
        // An unapplied change is lost with Cancel.
        P->DotSettingNoLineDot->click();
    });
    ShowOptionsDialog(&W, 11, {11});
    EXPECT_EQ(A.ReadInteger(Special, "RenameSetting", -1), 1);
    EXPECT_EQ(A.ReadInteger(Special, "ProjectThinLinesOnMechanicalSymbols", -1), 0);
    EXPECT_EQ(A.ReadInteger(Special, "UpdateListsWhenSaving", -1), 1);
    EXPECT_EQ(Defs()->GetInt(kk_ListActionWhenSaving), 1) << "also the program standard";
    // The fallback of -1 shows that the key was never written: the click after Apply stayed
    // pending and went with Cancel.
    EXPECT_EQ(A.ReadInteger(Special, "GlobalDotLineSetting", -1), -1);

    // A stored action above 2 shows the first entry; without a window the page is disabled.
    Defs()->HoldValue(kk_DBUpdateActionWhenSaving, 3);
    AnswerDialog(0, [](TOptionsDialog& D) {
        EXPECT_EQ(PageOf<TSpecialSettingsPage>(D, 11)->UpdateFromDBwhenSavingBox->ItemIndex(), 0);
    });
    ShowOptionsDialog(&W, 11, {11});
    AnswerDialog(0, [](TOptionsDialog& D) {
        auto* P = PageOf<TSpecialSettingsPage>(D, 11);
        EXPECT_FALSE(P->RenameSymbolsSetting->isEnabled());
        EXPECT_FALSE(P->ApplySpecialSetting->isEnabled());
    });
    ShowOptionsDialog(nullptr, 11, {11});
}

// The grid never has fewer than one row, so no tools at all are held as one empty entry. The test
// goes from that state to one tool and back again.
TEST_F(OptionsTest, ToolsGridKeepsARowAndRefusesDuplicateNames)
{
    const QByteArray Before = SettingsBytes();
    AnswerDialog(1, [](TOptionsDialog& D) {
        auto* P = PageOf<TToolsPage>(D, 5);
        EXPECT_EQ(P->Tools->rowCount(), 1);
    });
    ShowOptionsDialog(nullptr, 5, {5});
    // One empty entry in the lists, the menu and the file untouched.
    EXPECT_EQ(Host.Entries.MenuNames->Count(), 1);
    // An OK without changes must not rebuild the menu or touch the file.
    EXPECT_EQ(Host.MenuBuilds, 0);
    EXPECT_EQ(SettingsBytes(), Before);

    // Queues the answer to the next text prompt; a result of 0 cancels it. Answers are used in the
    // order queued, so the calls must match the order in which the page asks.
    auto Type = [this](const char* AText, int AResult = 1) {
        Answerer.Then(TDialogKind::TextInput, AResult,
                      [AText](TDialogRequest& R) { R.Value = QString::fromLatin1(AText); });
    };
    String Refused;
    AnswerDialog(1, [&](TOptionsDialog& D) {
        auto* P = PageOf<TToolsPage>(D, 5);
        // Lies below the last row, so no existing row is hit and the new tool is added at the end,
        // as index 1.
        const QPoint Below(5, 400);
        P->ToolsMouseDown(Below, true, false);
        // Adding a tool asks twice, first for the name and then for the program.
        Type("Calc");
        Type("/usr/bin/calc");
        P->AddToolsMenuItemClick();
        // Another case of the same name, a blank name, a cancelled program: no new row.
        Type("CALC");
        // The name is refused before the program is asked for, so a message is queued here and no
        // second text.
        Answerer.ThenMessage(1, [&](TDialogRequest& R) { Refused = R.Text; });
        P->AddToolsMenuItemClick();
        Type("  ");
        Answerer.ThenMessage(1);
        P->AddToolsMenuItemClick();
        Type("Edit");
        Type("", 0);
        P->AddToolsMenuItemClick();
        // The empty row and Calc; none of the three refused attempts left a row behind.
        EXPECT_EQ(P->Tools->rowCount(), 2);
    });
    ShowOptionsDialog(nullptr, 5, {5});
    EXPECT_EQ(Refused, Format(GetLanguageText(1137), {QStringLiteral("CALC")}));
    ASSERT_EQ(Host.Entries.MenuNames->Count(), 2);
    EXPECT_EQ(Host.Entries.MenuNames->Strings(1), "Calc");
    EXPECT_EQ(Host.Entries.ProgNames->Strings(1), "/usr/bin/calc");
    EXPECT_EQ(Host.MenuBuilds, 1);
    EXPECT_TRUE(SettingsBytes() != Before);

    // Deleting every row leaves one empty row.
    AnswerDialog(1, [this](TOptionsDialog& D) {
        auto* P = PageOf<TToolsPage>(D, 5);
        for (int I = 0; I < 2; ++I) {
            // Hits the top row both times. The first pass removes the empty row and leaves Calc,
            // the second removes Calc and gets an empty row in its place.
            P->ToolsMouseDown(QPoint(5, 2), true, false);
            Answerer.ThenMessage(1);
            P->RemoveToolsMenuItemClick();
        }
        EXPECT_EQ(P->Tools->rowCount(), 1);
    });
    ShowOptionsDialog(nullptr, 5, {5});
    ASSERT_EQ(Host.Entries.MenuNames->Count(), 1);
    EXPECT_EQ(Host.Entries.MenuNames->Strings(0), "");
}

} // namespace

namespace {

// Opens a project with two horizontal wires on its first page and makes that page current, so that
// settings applied to the project have exactly two lines to change.
class BasicSettingsTest : public OptionsTest {
protected:
    BasicSettingsTest()
    {
        TDocWindow& W = OpenWindow();
        TDocPage* Page = W.Drawing()->Pages()->Page(0);
        W.SetCurPage(Page);
        Wires = {undotest::AddWire(*Page, {{0, 0, 0}, {10000, 0, 0}}),
                 undotest::AddWire(*Page, {{0, 5000, 0}, {10000, 5000, 0}})};
    }
    // Drives the page of an opening.
    void OnPage(std::function<void(TBasicSettingsPage&)> AFill)
    {
        // Answers with Cancel, so whatever is stored afterwards came from the page's own buttons.
        // AFill is copied into the callback because it runs later, inside ShowOptionsDialog.
        AnswerDialog(0, [AFill](TOptionsDialog& D) { AFill(*PageOf<TBasicSettingsPage>(D, 10)); });
        ShowOptionsDialog(Window.get(), 10, {10});
    }
    // Plain pointers to lines on the page, used only while no undo has taken place.
    std::vector<TGdrLine*> Wires;
};

TEST_F(BasicSettingsTest, ApplyStoresWidthStyleAndColourInSettingsAndProject)
{
    // StyleEntry is the position in the box, not the stored style: entry 1 is the dot and entry 2
    // the dash. Widths are typed with comma or point and stored as thousandths, so "0,5" gives 500
    // and "0.7" gives 700.
    struct TRow {
        const char* Width;
        int StyleEntry;
        Integer StoredWidth;
        TLineStyle StoredStyle;
    };
    // A width that is no number keeps the stored one.
    const TRow Rows[] = {
        {"0,5", 1, 500, ls_Dot}, {"0.7", 2, 700, ls_Dash}, {"x", 0, 700, ls_Solid}};
    // Every row opens the dialog anew and builds on the one before, so the checks after the loop
    // see the last state: "x" left the width at 700 while the style still went to solid.
    for (const TRow& R : Rows)
        OnPage([&](TBasicSettingsPage& P) {
            EXPECT_FALSE(P.ApplyButton->isEnabled());
            P.SetLineColor(0x0000FF);
            P.LineWidthBox->setEditText(QString::fromLatin1(R.Width));
            P.LineStyleBox->setCurrentIndex(R.StyleEntry);
            EXPECT_TRUE(P.ApplyButton->isEnabled());
            P.ApplyButtonClick();
        });
    EXPECT_EQ(Defs()->GetInt(kk_DefaultLineWidth), 700);
    EXPECT_EQ(Defs()->GetInt(kk_DefaultLineStyle), ls_Solid);
    EXPECT_EQ(Defs()->GetColor(kk_DefaultLineColor), 0x0000FFu);
    const TApplicationData& A = *Window->Drawing()->ApplicationData();
    EXPECT_EQ(A.ReadInteger("[BasicSection]", "DefaultLineWidth", -1), 700);
    EXPECT_EQ(A.ReadInteger("[BasicSection]", "DefaultLineColor", -1), 0xFF);

    // A stored dash (1) shows the third entry; clouds show the first and keep their style.
    Window->Drawing()->ApplicationData()->WriteInteger("[BasicSection]", "DefaultLineStyle", 1);
    // The program setting is solid at this point, so showing the dash proves that the page reads
    // the project's value first.
    OnPage([](TBasicSettingsPage& P) {
        EXPECT_EQ(P.LineStyleBox->currentIndex(), 2);
        EXPECT_EQ(P.LineWidthBox->currentText(), "0.7");
        // Switching to clouds disables the style box, and Apply then writes the width alone: "1"
        // becomes 1000 and no CloudStyle key appears.
        P.BasicLineSettings->Item(2)->click();
        EXPECT_FALSE(P.LineStyleBox->isEnabled());
        EXPECT_EQ(P.LineStyleBox->currentIndex(), 0);
        P.LineWidthBox->setEditText("1");
        P.ApplyButtonClick();
    });
    EXPECT_EQ(A.ReadInteger("[BasicSection]", "CloudWidth", -1), 1000);
    EXPECT_FALSE(A.KeyExists("[BasicSection]", "CloudStyle"));
}

TEST_F(BasicSettingsTest, ToProjectIsOneUndoStep)
{
    TMainUndoList& Undo = *Window->MainUndoList();
    const int Steps = Undo.Count();
    int Changed = -1;
    String Told;
    OnPage([&](TBasicSettingsPage& P) {
        P.SetLineColor(0x00FF00);
        P.LineWidthBox->setEditText("0,5");
        P.LineStyleBox->setCurrentIndex(1);
        // Has to be queued before the click, because the message is shown while the button's code
        // is still running.
        Answerer.ThenMessage(1, [&](TDialogRequest& R) { Told = R.Text; });
        Changed = P.BasicSettingToProjectClick();
    });
    EXPECT_EQ(Changed, 2);
    EXPECT_EQ(Told, Format(GetLanguageText(4435), {2}));
    // Both wires were changed, yet the list grew by one, so a single undo takes the whole action
    // back.
    ASSERT_EQ(Undo.Count(), Steps + 1);
    for (TGdrLine* L : Wires) {
        EXPECT_EQ(L->PenWidth(), 500);
        EXPECT_EQ(L->LineStyle(), ls_Dot);
        EXPECT_EQ(L->PenIndex(), 0x00FF00u);
    }
    TDocPage* Page = Window->CurPage();
    TDrawing* Drawing = Window->Drawing();
    T3DLongPoint At{};
    Undo.Undo(nullptr, 1, Page, Drawing, At);
    // The lines are fetched from the page again, so the check does not rely on the Wires pointers
    // surviving the undo.
    for (int I = 0; I < Page->Lines()->Count(); ++I) {
        const TGdrLine* L = Page->Lines()->Line(I);
        EXPECT_EQ(L->PenWidth(), 250);
        EXPECT_EQ(L->LineStyle(), ls_Solid);
    }
    // Nothing of the kind: 0 changed.
    OnPage([&](TBasicSettingsPage& P) {
        // The page holds no lines of this kind. The count is 0, but a message still appears and
        // needs its answer.
        P.BasicLineSettings->Item(3)->click();
        Answerer.ThenMessage(1);
        Changed = P.BasicSettingToProjectClick();
    });
    EXPECT_EQ(Changed, 0);
}

} // namespace

namespace {

TEST_F(OptionsTest, SystemPageStoresTheUndoLevelAndRunsTheUpdateCheck)
{
    // The page does not keep so low a level: after OK 12 has become 50 although the test never
    // touches that control.
    Defs()->SetInt(kk_UndoLevel, 12);
    bool Grouped = true;
    AnswerDialog(1, [&](TOptionsDialog& D) {
        auto* P = PageOf<TSystemPage>(D, 7);
        // The group depends on Host.Web, which is not set in this first opening.
        Grouped = P->WebUpdateGrp->isVisibleTo(&D);
        P->UserName->setText("J. Miller");
    });
    ShowOptionsDialog(nullptr, 7, {7});
    EXPECT_FALSE(Grouped) << "no updater, no group";
    EXPECT_EQ(Defs()->GetInt(kk_UndoLevel), 50);
    EXPECT_EQ(Defs()->UserName(), "J. Miller");

    // An updater that finds nothing: text 2438, no download buttons.
    Settings.Folder.Write("wup.sh", "echo CheckResult=1\necho NewPatchReady=0\n"
                                    "echo NewReleaseReady=0\n");
    // Runs the script through the shell, so this part needs /bin/sh. The script only prints
    // name=value lines that the check evaluates.
    TmrlWebUpdate Web(std::make_unique<TWebUpdateCommand>(
        "/bin/sh", QStringList{Settings.Folder.File("wup.sh")}));
    // The host gets the address of a local object, so the pointer is reset at the end of the test,
    // before Web is destroyed.
    Host.Web = &Web;
    String Told;
    bool PatchButton = true, VersionButton = true;
    AnswerDialog(0, [&](TOptionsDialog& D) {
        auto* P = PageOf<TSystemPage>(D, 7);
        EXPECT_TRUE(P->WebUpdateGrp->isVisibleTo(&D));
        Answerer.ThenMessage(1, [&](TDialogRequest& R) { Told = R.Text; });
        P->UpdateCheckBtnClick();
        // The answer of the check arrives later, so the callback waits for the message while the
        // dialog is still open; the two buttons can only be judged after that.
        EXPECT_TRUE(mrltest::WaitUntil([&] { return !Told.isEmpty(); }));
        PatchButton = P->PatchToolBtn->isVisibleTo(&D);
        VersionButton = P->VersionToolBtn->isVisibleTo(&D);
    });
    ShowOptionsDialog(nullptr, 7, {7});
    EXPECT_EQ(Told, GetLanguageText(2438));
    EXPECT_FALSE(PatchButton);
    EXPECT_FALSE(VersionButton);
    Host.Web = nullptr;
}

} // namespace

namespace {

TEST(DBExclusionChoicesTest, FlagsOfTableExcludedMappedAndUsedNames)
{
    using TList = QList<TDBFieldChoice>;
    // Writes each choice as name:flags, so that order, spelling and flags are compared together.
    auto Flags = [](const TList& AList) {
        QStringList R;
        for (const TDBFieldChoice& C : AList)
            R << QStringLiteral("%1:%2").arg(C.Name).arg(C.Flags);
        return R;
    };
    // The flags add up: 1 excluded, 2 not in the table, 4 mapped, 8 used. Art is mapped and used,
    // 4 + 8 = 12; Gone is excluded but not in the table, 1 + 2 = 3; Extra is used but not in the
    // table, 8 + 2 = 10. Case is ignored and the table's spelling wins, so "price" marks Price,
    // and the blank name is dropped.
    EXPECT_EQ(Flags(DBExclusionChoices(true, {"Art", "Price", "Maker"}, {"price", "Gone"}, {"Art"},
                                       {"ART", "Extra", " "})),
              (QStringList{"Art:12", "Price:1", "Maker:0", "Gone:3", "Extra:10"}));
    // With false as the first argument only the excluded names are listed, and the flag for a name
    // not in the table is left out: Price has 1, not 3.
    EXPECT_EQ(Flags(DBExclusionChoices(false, {"Art"}, {"Price"}, {"Art"}, {"Art"})),
              (QStringList{"Price:1"}));
}

TEST_F(OptionsTest, DatabasePageWithoutTheLibrary)
{
    // 0x8000 is the bit behind UpdateFromDBChk; 0x32 stands for other options that must come
    // through OK unchanged.
    Defs()->SetInt(kk_DBCheckOptions, 0x8000 | 0x32);
    TDocWindow& W = OpenWindow();
    ASSERT_FALSE(W.Drawing()->LockProjectDb());
    QStringList Offered;
    // Takes the place of the field selection form: it notes the names offered, unchecks them all
    // and accepts by returning true.
    SetDBFieldSaveDialog([&](const QList<TDBFieldChoice>& AChoices, QStringList& AChecked) {
        for (const TDBFieldChoice& C : AChoices)
            Offered << C.Name;
        AChecked.clear();
        return true;
    });
    Defs()->DBFieldsExclPro()->Add("Price");
    Defs()->SaveDBFieldsExclPro();
    AnswerDialog(1, [](TOptionsDialog& D) {
        auto* P = PageOf<TDatabasePage>(D, 6);
        EXPECT_TRUE(P->DataBaseOff->isChecked());
        EXPECT_TRUE(P->UpdateFromDBChk->isChecked());
        EXPECT_FALSE(P->UpdateFromDBChk->isEnabled()) << "the database is off";
        EXPECT_FALSE(P->UpDateFromDBBtn->isEnabled());
        EXPECT_TRUE(P->ProjectDBGrp->isVisibleTo(&D));
        // A disabled box can still be changed from code, and OK stores its state even though the
        // user could not have clicked it.
        P->UpdateFromDBChk->setChecked(false);
        P->DBInProFileGrp->SetItemIndex(3);
        P->ChkLockProjectDatabase->setChecked(true);
        P->ExclDBBtnClick();
    });
    ShowOptionsDialog(&W, 6, {6});
    EXPECT_EQ(Offered, QStringList{"Price"});
    EXPECT_EQ(Defs()->DBFieldsExclPro()->Count(), 0);
    EXPECT_EQ(Defs()->GetInt(kk_DBCheckOptions), 0x32);
    EXPECT_EQ(Defs()->GetInt(kk_DBFieldsInPro), 3);
    EXPECT_TRUE(W.Drawing()->LockProjectDb());
    {
        TIniFile File(Defs()->UserFileName());
        // The key must be present and empty. Had it been removed, the fallback "absent" would come
        // back.
        EXPECT_EQ(File.ReadString("Database", "FieldsExclPro", "absent"), "");
    }
    // The hook outlives the test and refers to the local Offered, so it has to be cleared before
    // the test ends.
    SetDBFieldSaveDialog({});
}

} // namespace

namespace {

// The program type is global and decides which groups and panels the page has, so the fixture sets
// type 2 and its destructor puts the old one back.
class TextStandardsTest : public OptionsTest {
protected:
    TextStandardsTest() : FOldType(ProgramType()) { SetProgramType(2); }
    ~TextStandardsTest() override { SetProgramType(FOldType); }
    void OnPage(std::function<void(TTextStandardsPage&)> AFill)
    {
        // The dialog is always cancelled, so changes seen after OnPage were made by the controls
        // at once. The project window has to be opened first, as Window is passed on as it is.
        AnswerDialog(0, [AFill](TOptionsDialog& D) { AFill(*PageOf<TTextStandardsPage>(D, 8)); });
        ShowOptionsDialog(Window.get(), 8, {8});
    }
    int FOldType;
};

TEST_F(TextStandardsTest, GroupsTypesFlagsAndTheTransferToTheProgram)
{
    TDocWindow& W = OpenWindow();
    TDrawing& D = *W.Drawing();
    // Set in the project only, so the checked box further down shows that the page reads the
    // project's flags.
    D.VisibleTexts[tt_LineType] = true;
    OnPage([&](TTextStandardsPage& P) {
        EXPECT_EQ(P.DefTextType->Count(), 5);
        EXPECT_TRUE(P.CablePanel->isVisibleTo(P.CablePanel->window()));
        P.DefTextType->Item(4)->click();
        EXPECT_EQ(P.DefTextTypes->Count(), 4);
        P.DefTextTypes->Item(1)->click();
        EXPECT_EQ(P.GetSelectedTextType(), tt_LineType);
        EXPECT_TRUE(P.TextsVisible->isChecked());
        P.TextsVisible->click();
        P.UppercaseOnly->click();
        // Copies the project's flags to the program settings, which is why both sides are compared
        // after the dialog has closed.
        P.SetDFTextsToolBtn->click();
    });
    EXPECT_FALSE(D.VisibleTexts[tt_LineType]);
    EXPECT_TRUE(D.UpperCaseTexts[tt_LineType]);
    EXPECT_TRUE(Defs()->UpperCaseTexts()[tt_LineType]);
    EXPECT_FALSE(Defs()->VisibleTexts()[tt_LineType]);
    {
        TIniFile File(Defs()->UserFileName());
        // The number in the key is one below the value of the text type.
        EXPECT_FALSE(File.ReadString("DefaultTextData",
                                     QStringLiteral("DefText%1").arg(int(tt_LineType) - 1), {})
                         .isEmpty());
    }
    // The page opens on the group used last; program to project brings the flags back.
    Defs()->UpperCaseTexts()[tt_LineType] = false;
    OnPage([](TTextStandardsPage& P) {
        EXPECT_EQ(P.DefTextType->ItemIndex(), 4);
        P.DefTextTypes->Item(1)->click();
        P.GetDFTextsToolBtn->click();
        EXPECT_FALSE(P.UppercaseOnly->isChecked());
    });
    EXPECT_FALSE(D.UpperCaseTexts[tt_LineType]);

    // Program types 0 and 1: the free and symbol groups only; the cable panel is hidden.
    SetProgramType(1);
    OnPage([](TTextStandardsPage& P) {
        EXPECT_EQ(P.DefTextType->Count(), 2);
        EXPECT_FALSE(P.CablePanel->isVisibleTo(P.CablePanel->window()));
    });
}

TEST_F(TextStandardsTest, CurrentPathChooserChangesOnlyItsFirstThreeAndCancelKeepsTheSet)
{
    OpenWindow();
    TSymbolTypeSet Set;
    Set.Include(st_Normal);
    Set.Include(st_Relay);
    Defs()->SetCurrentPathSymbols(Set);
    // Cancel has to come first: it leaves the set alone, so the tooltip check holds for the second
    // pass too.
    for (const int Result : {0, 1}) {
        OnPage([&](TTextStandardsPage& P) {
            EXPECT_EQ(P.StaticTextCurrentPathSymbols->toolTip(),
                      GetLanguageTextNoHotkey(255) + u',' + GetLanguageTextNoHotkey(258));
            Answerer.Then(TDialogKind::Form, Result, [](TDialogRequest& R) {
                auto* L = qobject_cast<TSelectListItems*>(R.Form);
                ASSERT_NE(L, nullptr);
                L->CheckListBox->item(0)->setCheckState(Qt::Checked);   // terminals
                // The entry lies beyond the first three, which are the only ones taken over, so
                // unchecking it must not remove the relays even with OK.
                L->CheckListBox->item(4)->setCheckState(Qt::Unchecked); // relays stay
            });
            P.BtnEditCurrentPathSymbolsBrowseClick();
        });
        const TSymbolTypeSet Now = Defs()->CurrentPathSymbols();
        // The chooser's own OK stores the set at once, since the options dialog around it is
        // cancelled in both passes.
        EXPECT_EQ(Now.Contains(st_Terminal), Result == 1);
        EXPECT_TRUE(Now.Contains(st_Relay));
        EXPECT_TRUE(Now.Contains(st_Normal));
    }
}

TEST_F(TextStandardsTest, ApplyingAStandardAsksForThePagesAndStopsOnCancel)
{
    TDocWindow& W = OpenWindow();
    const int Steps = W.MainUndoList()->Count();
    OnPage([&](TTextStandardsPage& P) {
        P.DefTextType->Item(1)->click();
        P.DefTextTypes->Item(1)->click(); // symbol type
        // The answer 3 cancels at the question about the pages: the result is 0 and no closing
        // message follows.
        Answerer.ThenMessage(3);
        EXPECT_EQ(P.SetProTxtBtnClick(), 0);
        String Told;
        // The answer 2 goes on to the end, where a second message reports the number of texts
        // changed, here 0 as well.
        Answerer.ThenMessage(2);
        Answerer.ThenMessage(1, [&](TDialogRequest& R) { Told = R.Text; });
        EXPECT_EQ(P.SetProTxtBtnClick(), 0);
        EXPECT_EQ(Told, Format(GetLanguageText(2639), {0}));
    });
    // Allows for one undo step or none, but not one for each attempt.
    EXPECT_LE(W.MainUndoList()->Count(), Steps + 1);
}

} // namespace

namespace {

TEST_F(TextStandardsTest, StandardReferencePreTextsReachTheProjectAtOk)
{
    TDocWindow& W = OpenWindow();
    TApplicationData& A = *W.Drawing()->ApplicationData();
    A.WriteString("[IEC/EN_61175_PreTexts]", "SignalRefPreText", "#");
    const QChar Standard = Defs()->ReadSignalPreChar();
    // If the standard were also "#", the check after OK could not tell a written value from the
    // old one.
    ASSERT_NE(Standard, u'#');
    // Cancel runs first because OK replaces the project's "#", which both passes expect to find
    // when the page loads.
    for (const int Result : {0, 1}) {
        AnswerDialog(Result, [](TOptionsDialog& D) {
            auto* P = PageOf<TTextStandardsPage>(D, 8);
            EXPECT_EQ(P->LocalSignalRefPreText, u'#');
            P->DefTextType->Item(3)->click();
            P->DefTextTypes->Item(0)->click(); // signal references
            // Fetching the standard changes the page's copy and sets the flag; the project data
            // itself waits for OK.
            P->GetDFTextsToolBtn->click();
            EXPECT_TRUE(D.Result().RefFormatChanged);
        });
        const TOptionsResult R = ShowOptionsDialog(&W, 8, {8});
        // Cancel writes nothing; OK the standard's pre-texts.
        EXPECT_EQ(A.ReadString("[IEC/EN_61175_PreTexts]", "SignalRefPreText", {}),
                  Result ? String(Standard) : String("#"));
        // The flag is reported after Cancel too, so it does not tell whether anything was written.
        EXPECT_EQ(R.RefFormatChanged, true);
    }
}

} // namespace

namespace {

// setText does not emit textEdited, which Qt sends only for input by the user, so the helper emits
// it to reach the page's handlers.
void Type(QLineEdit* AEdit, const String& AText)
{
    AEdit->setText(AText);
    emit AEdit->textEdited(AText);
}

// The same for a box: the index is set first, so that the handler of activated finds the new entry
// current.
void Choose(QComboBox* ABox, int AIndex)
{
    ABox->setCurrentIndex(AIndex);
    emit ABox->activated(AIndex);
}

// Each edit rewrites the format string of the project while the dialog is open. The test therefore
// runs as one chain in which every expected string builds on the edits before it, and moving a
// step changes the later results.
TEST_F(TextStandardsTest, FormatControlsWriteTheProjectFormat)
{
    TDocWindow& W = OpenWindow();
    TDrawing& D = *W.Drawing();
    D.TextFormats[tt_SingleRef] = QStringLiteral("12  %s-%s$$2   %s");
    D.TextFormats[tt_SymbolName] = QStringLiteral("412 %s%s-%s$$12  %s/%s");
    AnswerDialog(1, [&](TOptionsDialog& Dlg) {
        TTextStandardsPage& P = *PageOf<TTextStandardsPage>(Dlg, 8);
        P.DefTextType->Item(3)->click();
        P.DefTextTypes->Item(1)->click(); // single references
        EXPECT_TRUE(P.FormatPanel->isVisibleTo(P.FormatPanel->window()));
        EXPECT_TRUE(P.OtherFormatSelect->isVisibleTo(P.FormatPanel));
        EXPECT_FALSE(P.NameFormatSelect->isVisibleTo(P.FormatPanel));
        EXPECT_EQ(P.OtherFormatSelect->count(), 9);
        // The page finds the entry by comparing the stored format with its list, and takes the
        // separator "-" out of the same string.
        EXPECT_EQ(P.OtherFormatSelect->currentIndex(), 1);
        EXPECT_EQ(P.FirstSep->text(), "-");
        EXPECT_FALSE(D.TextFormats[tt_SingleRef].isEmpty());
        P.FuncCheck->click();
        P.ProdCheck->click();
        Type(P.RefSep, QStringLiteral("."));
        // The two checks and the typed point only put a prefix, "13  %s%s.=+", in front of the old
        // format, which follows unchanged.
        EXPECT_EQ(D.TextFormats[tt_SingleRef], "13  %s%s.=+12  %s-%s$$2   %s");
        EXPECT_EQ(P.RefBetResult->text(), "=G1-Q1");
        // The round-bracket entry keeps the separator and the prefix.
        Choose(P.OtherFormatSelect, 2);
        EXPECT_EQ(D.TextFormats[tt_SingleRef], "13  %s%s.=+12  (%s-%s)$$2   (%s)");
        Type(P.PreChar, QStringLiteral("%"));
        EXPECT_EQ(P.LocalSymbolRefPreText, u'/');
        EXPECT_TRUE(Dlg.Result().RefFormatChanged);
        // Entry 0 means no format: the string becomes empty, and the prefix goes with it, so the
        // check box is cleared too.
        Choose(P.OtherFormatSelect, 0);
        EXPECT_EQ(D.TextFormats[tt_SingleRef], "");
        EXPECT_FALSE(P.FuncCheck->isChecked());

        P.DefTextType->Item(1)->click();
        P.DefTextTypes->Item(0)->click(); // symbol names
        EXPECT_TRUE(P.NameFormatSelect->isVisibleTo(P.FormatPanel));
        EXPECT_EQ(P.NameFormatSelect->itemText(1), "K1-5");
        // Clearing the separator leaves a blank, which drops it from a symbol name.
        Type(P.FirstSep, String());
        EXPECT_EQ(P.FirstSep->text(), " ");
        EXPECT_EQ(D.TextFormats[tt_SymbolName], "412 %s%s%s$$12  %s/%s");
        // The second separator may not be blank, unlike the first: clearing it brings back the
        // slash.
        Type(P.SecondSep, String());
        EXPECT_EQ(P.SecondSep->text(), "/");
        // A percent sign would read as the start of a placeholder in the format string, so a slash
        // is put in its place.
        Type(P.FirstSep, QStringLiteral("%"));
        EXPECT_EQ(D.TextFormats[tt_SymbolName], "412 %s%s/%s$$12  %s/%s");
    });
    EXPECT_TRUE(ShowOptionsDialog(&W, 8, {8}).RefFormatChanged);
    // The refused "%" was replaced by a slash on the page, and OK writes that slash to the
    // project.
    EXPECT_EQ(D.ApplicationData()->ReadString("[IEC/EN_61175_PreTexts]", "SymbolRefPreText", {}),
              "/");

    // Program type 3 shows the panel for the references only.
    SetProgramType(3);
    OnPage([](TTextStandardsPage& P) {
        P.DefTextType->Item(1)->click();
        P.DefTextTypes->Item(0)->click();
        EXPECT_FALSE(P.FormatPanel->isVisibleTo(P.FormatPanel->window()));
        // For symbol names of this type the list of current path symbols is shown and the format
        // panel hidden; for references it is the other way round.
        EXPECT_TRUE(P.StaticTextCurrentPathSymbols->isVisibleTo(P.FormatPanel->window()));
        P.DefTextType->Item(3)->click();
        P.DefTextTypes->Item(2)->click();
        EXPECT_TRUE(P.FormatPanel->isVisibleTo(P.FormatPanel->window()));
        EXPECT_FALSE(P.StaticTextCurrentPathSymbols->isVisibleTo(P.FormatPanel->window()));
    });
}

} // namespace

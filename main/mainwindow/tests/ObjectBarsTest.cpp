/*
 * Drives the main window's speed bars through their controls and compares the result with the link
 * objects, router data and actions they feed. The fixture creates the command control, registers
 * the main window and builds a form; tests for the pipe edition set the OEM type and build the
 * form again. Data runs both ways: Set calls fill the boxes from a link, Get calls read typed text
 * back into it. Later tests cover paste data, key handling, menus, the save command and the screen
 * markers, which depend on the lifetime and order of the windows.
 */
#include "commandcontrol/tests/ControlTestSupport.h"

#include "commandcontrol/CmdCtrl.h"
#include "commandcontrol/MainActions.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "links/LineLink.h"
#include "links/SymbolLink.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/RegisterMainWindow.h"
#include "mainwindow/bars/SpeedBars.h"
#include "model/Markers.h"
#include "model/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

using namespace controltest;

namespace {

// Bars, LineType and Distance are plain pointers into the current form. They are valid until Form
// is reset, and Make fetches them again for the new form.
struct ObjectBarsTest : ::testing::Test {
    TProgramFolder Folder;
    std::unique_ptr<TMainForm> Form;
    TSpeedBars* Bars = nullptr;
    QComboBox* LineType = nullptr;
    QComboBox* Distance = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(CreateCmdCtrl());
        RegisterMainWindow();
        Make();
    }
    void Make()
    {
        // The old window is destroyed before the next one is constructed, so two main windows
        // never exist side by side; assigning straight from make_unique would build the second one
        // first.
        Form.reset();
        Form = std::make_unique<TMainForm>();
        Form->FormCreate();
        Bars = Form->Bars();
        LineType = Bars->Control<QComboBox>("LineTypeBox");
        Distance = Bars->Control<QComboBox>("LineDistanceBox");
    }
    void TearDown() override
    {
        // The OEM type and the height input procedure are global and would carry over into the
        // next test. The form then goes before the command control, the reverse of SetUp.
        SetOemType(0);
        SetHeightInputProc({});
        Form.reset();
        FreeCmdCtrl();
    }
    QAction* A(const char* AName) { return Form->Action(AName); }
    QComboBox* Box(const char* AName) { return Bars->Control<QComboBox>(AName); }
    // Finds a style's item by its character, or gives -1 if the box lacks it. The style's number
    // cannot serve as the index, because the box has an order of its own.
    int ItemOf(TLineStyle AStyle) { return LineType->findText(String(LineStyleItemChar(AStyle))); }
    QStringList Items(QComboBox* ABox)
    {
        QStringList R;
        for (int I = 0; I < ABox->count(); ++I)
            R << ABox->itemText(I);
        return R;
    }
};

} // namespace

TEST_F(ObjectBarsTest, TheLineTypeBoxHoldsTheTableAndLoadsADistanceListOnlyWhenItChanges)
{
    ASSERT_EQ(LineType->count(), 32);
    // The items are letters counted from A by style number: O comes 14 letters after A and stands
    // for style 14, although its position in the box is 11.
    EXPECT_EQ(LineType->itemText(0), QStringLiteral("A"));
    EXPECT_EQ(LineType->itemText(11), QStringLiteral("O")) << "the solid box is style 14";
    EXPECT_EQ(Bars->LineStyleSelect().Styles[8], ls_Dot) << "the table's order is its own";
    // After the table: the standard distances with "2", although the solid line has none.
    EXPECT_EQ(Items(Distance), Bars->StdLineDists());
    EXPECT_EQ(Distance->currentText(), QStringLiteral("2"));
    Bars->UpdateLineSpeedBar(lm_Straight, false);
    EXPECT_FALSE(Distance->isEnabled());
    // This style brings its own list of distances. The text "2" has to survive the exchange of the
    // items.
    LineType->setCurrentIndex(ItemOf(ls_DashDotChannel));
    Bars->UpdateLineSpeedBar(lm_Straight, false);
    EXPECT_TRUE(Distance->isEnabled());
    EXPECT_EQ(Items(Distance), Bars->ChanDists());
    EXPECT_EQ(Distance->currentText(), QStringLiteral("2")) << "the text stays";
    LineType->setCurrentIndex(ItemOf(ls_EmptyBox));
    Bars->UpdateLineSpeedBar(lm_Straight, false);
    EXPECT_EQ(Items(Distance), Bars->StdLineDists());
    // The Tag property remembers the item the distances were last loaded for, which lets a later
    // update tell whether the style has changed.
    EXPECT_EQ(LineType->property("Tag").toInt(), ItemOf(ls_EmptyBox));
}

TEST_F(ObjectBarsTest, FillingAndCurvedModesDisableTheirBoxes)
{
    // The first three fields go into the update and the last three are the expected enabled
    // states. Filling turns all three controls off, curves and arcs leave just the width, and
    // outside symbol design a straight line loses the alternative pen but keeps type and width.
    struct TRow {
        TLineMode Mode;
        bool Fill;
        bool Design;
        bool TypeOn, WidthOn, AltOn;
    };
    const TRow Rows[] = {{lm_Straight, false, true, true, true, true},
                         {lm_Straight, true, true, false, false, false},
                         {lm_Curved, false, true, false, true, false},
                         {lm_Arc, false, true, false, true, false},
                         {lm_Straight, false, false, true, true, false}};
    LineType->setCurrentIndex(ItemOf(ls_EmptyBox));
    QToolButton* Alt = Bars->Control<QToolButton>("UseAltLinePenToolBtn");
    for (const TRow& Row : Rows) {
        A("ActFunctionsFillArea")->setEnabled(true);
        // A QAction that is not checkable reports itself as unchecked, so setChecked would have no
        // visible effect without this.
        A("ActFunctionsFillArea")->setCheckable(true);
        A("ActFunctionsFillArea")->setChecked(Row.Fill);
        Bars->UpdateLineSpeedBar(Row.Mode, Row.Design);
        EXPECT_EQ(LineType->isEnabled(), Row.TypeOn) << Row.Mode << Row.Fill;
        EXPECT_EQ(Box("LineWidthBox")->isEnabled(), Row.WidthOn) << Row.Mode << Row.Fill;
        EXPECT_EQ(Alt->isEnabled(), Row.AltOn) << Row.Mode << Row.Fill;
        // A widget placed in a QToolBar is shown and hidden through the action that the toolbar
        // made for it, so visibility is read from that action and not from the button.
        EXPECT_EQ(Alt->property("BarAction").value<QAction*>()->isVisible(), Row.Design);
        if (Row.Fill) {
            EXPECT_FALSE(Distance->isEnabled());
        }
    }
}

TEST_F(ObjectBarsTest, ArrowAndIsolationAreOfferedForThePipeStylesOnly)
{
    TDocWindow* Doc = Form->NewDocWindow();
    TLineLink& Link = *Doc->LineLink();
    // The pipe edition's update shows them; a hidden action cannot be enabled.
    for (const char* Name : {"ActFunctionsWithArrow", "ActFunctionsWithIsolation"})
        A(Name)->setVisible(true);
    for (const auto& [Style, Offered] : {std::pair{ls_Solid, false},
                                         {ls_Dravo_5_01, true},
                                         {ls_Dravo_5_12, true},
                                         {ls_SolidBox, false}}) {
        Link.SetCompareData(false);
        Link.ChangeLineStyle(Style);
        // Both flags are set on each pass, so a difference between the rows comes from the style.
        Link.FIsWithArrowValid = true;
        Link.FIsWithIsolationValid = true;
        Bars->SetLineSpeedBarData(Link, false);
        for (const char* Name : {"ActFunctionsWithArrow", "ActFunctionsWithIsolation"}) {
            EXPECT_EQ(A(Name)->isEnabled(), Offered) << Name << " " << Style;
            // Tag holds the opposite of the offer: 0 for the two pipe styles, 1 for solid and
            // solid box.
            EXPECT_EQ(A(Name)->property("Tag").toInt(), Offered ? 0 : 1) << Name << " " << Style;
        }
    }
    // Outside symbol design the alternative pen is never valid.
    Bars->GetLineSpeedBarData(Link);
    EXPECT_FALSE(Link.UseAltPenValid());
}

TEST_F(ObjectBarsTest, ThePipeEditionHas43ItemsAndACustomPatternSelectsItsItem)
{
    SetOemType(oem_Dravo);
    // The line type box is filled while the form is being built, so the form from SetUp, with its
    // 32 items, has to be replaced after the edition changes.
    Make();
    ASSERT_EQ(LineType->count(), 43);
    TDocWindow* Doc = Form->NewDocWindow();
    TLineLink& Link = *Doc->LineLink();
    Link.ChangeLineStyle(ls_custom_pattern);
    // A custom pattern is told apart by its fill style as well as its line style. Fill style 3
    // leads to index 41, the last but one of the 43 items.
    Link.SetFillStyle(TFillStyle(3));
    Bars->SetLineSpeedBarData(Link, false);
    EXPECT_EQ(LineType->currentIndex(), 41);
}

TEST_F(ObjectBarsTest, TheRouterTakesSolidForBoxStylesAndAQuarterMillimetreForABadWidth)
{
    LineType->setCurrentIndex(ItemOf(ls_SolidBox));
    // The box holds millimetres and the router takes thousandths of them: 0.5 becomes 500, and the
    // fallback of a quarter millimetre is 250.
    Box("LineWidthBox")->setEditText(QStringLiteral("0.5"));
    TRouterLineData Data = Bars->GetRouterLineData();
    EXPECT_EQ(Data.LineStyle, ls_Solid);
    EXPECT_EQ(Data.LineWidth, 500);
    LineType->setCurrentIndex(ItemOf(ls_Dash));
    EXPECT_EQ(Bars->GetRouterLineData().LineStyle, ls_Dash);
    QStringList Log;
    // The sink refers to the local Log, so it is removed again before the test ends.
    SetLogSink([&](const String& AText) { Log << AText; });
    for (const String& Bad :
         {String(), QStringLiteral("wide"), QStringLiteral("wide"), QStringLiteral("-1")}) {
        Box("LineWidthBox")->setEditText(Bad);
        EXPECT_EQ(Bars->GetRouterLineData().LineWidth, 250) << Bad.toStdString();
    }
    EXPECT_EQ(Log.filter(QStringLiteral("\"wide\"")).size(), 1) << "named once per value";
    EXPECT_EQ(Log.filter(QStringLiteral("\"-1\"")).size(), 1);
    SetLogSink({});
}

TEST_F(ObjectBarsTest, ANonNumberScaleIsLeftOutAndComesBackByLastValid)
{
    TDocWindow* Doc = Form->NewDocWindow();
    TSymbolLink& Link = *Doc->SymbolLink();
    Link.SetCompareData(false);
    Link.SetScale(2.0);
    Link.SetDirection(0);
    Bars->SetSymbolSpeedBarData(Link, true, 1.0, false);
    // The text shown for scale 2.0 is kept for the comparison below, which makes the test
    // independent of how the box formats numbers.
    const String Shown = Box("SymbolScaleBox")->currentText();
    Box("SymbolScaleBox")->setEditText(QStringLiteral("big"));
    // The text is no number, so the link's scale becomes not valid, while the direction from the
    // other box is still taken over.
    Bars->GetSymbolSpeedBarData(Link, 1.0);
    EXPECT_FALSE(Link.ScaleValid());
    EXPECT_TRUE(Link.DirectionValid());
    // The link has no valid scale to show now, so the box must return to the last valid text
    // instead of keeping "big".
    Bars->SetSymbolSpeedBarData(Link, false, 1.0, true);
    EXPECT_EQ(Box("SymbolScaleBox")->currentText(), Shown);
    // Angles are passed in tenths of a degree, so 900 is shown as 90.0.
    Bars->SetSymbolAngleBox(900);
    EXPECT_EQ(Box("SymbolAngBox")->currentText(), QStringLiteral("90.0"));
}

// The document window reads the angle a user typed into a bar's angle box and shows the angle it
// turned to there, through the main window.
TEST_F(ObjectBarsTest, TheWindowReadsAndShowsTheAngleBoxesThroughTheMainWindow)
{
    // The calls go through the host interface, the view of the main window that a document window
    // has.
    IDocWindowHost& Host = *Form;
    struct TCase {
        TKvnCommand Command;
        const char* Box;
    };
    for (const TCase& C : {TCase{c_Symbol, "SymbolAngBox"}, TCase{c_Text, "TextAngleBox"},
                           TCase{c_Area, "AreaAngleBox"}}) {
        Box(C.Box)->setEditText(QStringLiteral("45"));
        EXPECT_EQ(Host.AngleBoxText(C.Command), QStringLiteral("45")) << C.Box;
        // The angle is again in tenths of a degree: 2700 must replace the typed 45 with 270.0.
        Host.SetAngleBox(C.Command, 2700);
        EXPECT_EQ(Box(C.Box)->currentText(), QStringLiteral("270.0")) << C.Box;
    }
    // A command without an angle box gets an empty text.
    EXPECT_TRUE(Host.AngleBoxText(c_Line).isEmpty());
}

TEST_F(ObjectBarsTest, TheTextCountStepWrapsBetween1And99)
{
    // Rec refers to the bars' own record, so writing to it sets the starting point and reading it
    // shows what a step did. Up from 99 gives 1, and down from 1 gives 99.
    TTextCountRec& Rec = Bars->TextCountRec();
    Rec.TextCountInc = 99;
    Bars->TextCountStep(true);
    EXPECT_EQ(Rec.TextCountInc, 1);
    Bars->TextCountStep(false);
    EXPECT_EQ(Rec.TextCountInc, 99);
    EXPECT_EQ(Bars->Control<QLabel>("TextCountInclbl")->text(), QStringLiteral("99 "));
    // Ctrl on a count button makes every later text count; a plain click counts the box once.
    Bars->CountButtonMouseDown(true, true);
    EXPECT_EQ(Rec.TextIncMode, gs_CountUp);
    Bars->CountButtonMouseDown(true, false);
    EXPECT_EQ(Rec.TextIncMode, gs_Same);
    Rec.TextCountInc = 2;
    Box("LastTextBox")->setEditText(QStringLiteral("K7"));
    // The number at the end of the text is raised by the step and the letter is kept: K7 with step
    // 2 becomes K9.
    Bars->CountButtonClick(true);
    EXPECT_EQ(Box("LastTextBox")->currentText(), QStringLiteral("K9"));
}

TEST_F(ObjectBarsTest, AHeightWithoutUnitIsInTheMeasureUnitAndABadOneKeepsTheLastValid)
{
    QComboBox* Height = Box("HeightCoteBox");
    // The result is in thousandths of a millimetre: 12.5 gives 12500, and 3cm, being 30
    // millimetres, gives 30000 further down.
    Height->setEditText(QStringLiteral("12.5"));
    EXPECT_TRUE(Bars->HeightCoteChanged());
    EXPECT_EQ(Bars->HeightCoor(), 12500);
    // Once the height has been read, the box no longer counts as changed.
    EXPECT_FALSE(Bars->HeightCoteChanged());
    int Asked = 0;
    // Takes the place of the question to the user. Returning false means cancel; returning true
    // means that the text passed in now holds the new entry.
    SetHeightInputProc([&](String&) {
        ++Asked;
        return false;
    });
    Height->setEditText(QStringLiteral("high"));
    EXPECT_EQ(Bars->HeightCoor(), 12500) << "cancel keeps the last valid height";
    EXPECT_EQ(Asked, 1);
    EXPECT_TRUE(Bars->HeightCoteChanged()) << "the box stays marked";
    SetHeightInputProc([&](String& AText) {
        ++Asked;
        AText = QStringLiteral("3cm");
        return true;
    });
    // An accepted entry does not alter the read that asked for it: this call still returns the
    // last valid 12500, and the next call converts the entered 3cm.
    EXPECT_EQ(Bars->HeightCoor(), 12500);
    EXPECT_EQ(Asked, 2) << "asked once per read";
    EXPECT_EQ(Bars->HeightCoor(), 30000) << "the entered height is read next";
    Bars->SetHeightCoor(0);
    Height->setEditText(String());
    Height->setEditText(String());
    EXPECT_EQ(Bars->HeightCoor(), 0);
}

TEST_F(ObjectBarsTest, TheLineTypeItemsLookAsDesigned)
{
    SetOemType(oem_Dravo);
    Make();
    const int W = 64, H = 16;
    // Four items stand in a row and the division rounds up: 43 items need 11 rows, which makes the
    // sheet 256 by 176 pixels.
    QImage Sheet(W * 4, H * ((LineType->count() + 3) / 4), QImage::Format_RGB32);
    // A new QImage holds undefined pixels. One cell of the 44 stays empty, so without the fill the
    // comparison could change from run to run.
    Sheet.fill(Qt::white);
    QPainter P(&Sheet);
    for (int I = 0; I < LineType->count(); ++I)
        P.drawImage((I % 4) * W, (I / 4) * H, Bars->LineTypeItemImage(I, W, H));
    // Painting is finished before the image is handed on for the comparison.
    P.end();
    modeltest::ExpectGolden(Sheet, QStringLiteral("linetypebox"),
                            QStringLiteral("main/mainwindow/tests/golden"));
}

TEST_F(ObjectBarsTest, ThePasteDataOwnsItsCopiesAfterTheSourceWindowClosed)
{
    TDocWindow* Source = Form->NewDocWindow();
    TDocWindow* Target = Form->NewDocWindow();
    Source->Drawing()->SetSavePassWord(QStringLiteral("secret"));
    Source->Drawing()->SetWithSavePassWord(true);
    Source->Drawing()->PassWordKnown = true;
    // Kept as a string of its own, because the page it comes from is gone by the time the copies
    // are compared.
    const String Number = Source->CurPage()->PageNumber();
    const std::vector<const TDocPage*> Pages = {Source->CurPage()};
    Form->SetPasteDataFrom(Source, nullptr, &Pages, false, true, Source->CurPage(), 1);
    // A reference to the form's own record, so the checks after the source window is deleted see
    // what that did to the record.
    const TMainForm::TPasteData& Data = Form->PasteData();
    ASSERT_TRUE(Data.AnyData);
    EXPECT_TRUE(Data.IsPages);
    EXPECT_TRUE(Data.CutData);
    EXPECT_TRUE(Data.PdWithSavePassWord);
    EXPECT_TRUE(Data.PdPassWordKnown);
    EXPECT_TRUE(Form->Action("ActEditPaste")->isEnabled());
    ASSERT_EQ(Data.Pages.size(), 1u);
    EXPECT_NE(Data.Pages[0].get(), Source->CurPage()) << "a copy, not the source's page";
    // The source window goes: the copies stay whole and the source is known to be gone.
    for (QMdiSubWindow* Sub : Form->MdiArea()->subWindowList())
        if (Sub->widget() == Source)
            delete Sub;
    QCoreApplication::processEvents();
    EXPECT_TRUE(Data.SrcWindow.isNull());
    EXPECT_TRUE(Data.SrcClosed);
    EXPECT_EQ(Data.Pages[0]->PageNumber(), Number);
    EXPECT_EQ(Data.SelectPage->PageNumber(), Number);
    // A paste into another project takes a copy of the copy.
    std::unique_ptr<TDocPage> Pasted(Data.Pages[0]->Copy());
    EXPECT_EQ(Pasted->PageNumber(), Number);
    EXPECT_NE(Target->Drawing(), nullptr);
    // Emptying frees the copies and disables paste.
    Form->SetPasteDataFrom(Target, nullptr, nullptr, false, false, nullptr, 0);
    EXPECT_FALSE(Form->PasteData().AnyData);
    EXPECT_TRUE(Form->PasteData().Pages.empty());
    EXPECT_FALSE(Form->PasteData().IsPages);
    EXPECT_FALSE(Form->Action("ActEditPaste")->isEnabled());
}

// The main window goes while the window a copy came from is still open (the program ended by
// another way than closing its windows): the source window, gone with the main window's
// children, reaches back into no main window.
TEST_F(ObjectBarsTest, TheMainWindowGoesBeforeTheCopysSourceWindow)
{
    TDocWindow* Source = Form->NewDocWindow();
    const std::vector<const TDocPage*> Pages = {Source->CurPage()};
    Form->SetPasteDataFrom(Source, nullptr, &Pages, false, false, Source->CurPage(), 1);
    // Setting the data a second time from the same window covers the case where the new source is
    // also the old one.
    Form->SetPasteDataFrom(Source, nullptr, &Pages, false, false, Source->CurPage(), 1);
    ASSERT_TRUE(Form->PasteData().AnyData);
    // Destroying the form with Source still open is the test itself: it passes if this runs
    // through. The reset in TearDown then finds an empty pointer and does nothing.
    Form.reset();
}

// Esc closes a dialog that came at a page tab's press (its release went to the dialog): the
// tab's drag state does not take the key.
TEST_F(ObjectBarsTest, EscClosesADialogThatCameAtAPageTabsPress)
{
    Form->NewDocWindow();
    Form->show();
    // Puts the form into the state that a press on a page tab leaves behind, with no release to
    // end it.
    Form->SetDragMouseDown(true);
    QDialog Dialog(Form.get());
    Dialog.setModal(true);
    Dialog.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &Dialog);
    QKeyEvent Esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers at once and passes the application's event filters, so a filter that took
    // Esc for the drag would keep it from the dialog.
    QCoreApplication::sendEvent(&Dialog, &Esc);
    EXPECT_FALSE(Dialog.isVisible());
    EXPECT_EQ(Dialog.result(), QDialog::Rejected);
    // The drag state must be over as well, or it would take a later key.
    EXPECT_FALSE(Form->DragMouseDown());
}

// The bars call the active window's handlers: Enter in a speed box applies (a pipe style then
// carries arrows), and the height level chosen in a window comes back with that window.
TEST_F(ObjectBarsTest, TheBarsReachTheActiveWindowsHandlers)
{
    SetOemType(oem_Dravo);
    Make();
    Form->show();
    TDocWindow* First = Form->NewDocWindow();
    ASSERT_EQ(Form->ActiveTDocWindow(), First);
    LineType->setCurrentIndex(ItemOf(ls_Dravo_5_08));
    A("ActFunctionsWithArrow")->setCheckable(true);
    // Unchecked beforehand, so that the check mark after Enter proves that the window's handler
    // ran.
    A("ActFunctionsWithArrow")->setChecked(false);
    QComboBox* Width = Box("LineWidthBox");
    QKeyEvent Enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // In an editable combo box the typing goes to its inner line edit, so the key is sent there if
    // there is one.
    QCoreApplication::sendEvent(
        Width->lineEdit() ? static_cast<QObject*>(Width->lineEdit()) : Width, &Enter);
    EXPECT_TRUE(A("ActFunctionsWithArrow")->isChecked());

    QComboBox* Height = Box("HeightCoteBox");
    Height->clear();
    Height->addItems({"0", "1000", "2000"});
    Height->setCurrentIndex(2);
    // QComboBox emits activated for a choice by the user and not for setCurrentIndex, so the
    // signal is sent by hand.
    emit Height->activated(2);
    EXPECT_EQ(First->LastHeightCoteValue(), 2);
    TDocWindow* Second = Form->NewDocWindow();
    ASSERT_EQ(Form->ActiveTDocWindow(), Second);
    // A new window starts at -1, no level chosen, and does not inherit the 2 from the first one.
    EXPECT_EQ(Second->LastHeightCoteValue(), -1);
    // Moved away from 2, so that the 2 seen after switching back can come from nowhere but the
    // first window's stored level.
    Height->setCurrentIndex(0);
    Form->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(First->parentWidget()));
    ASSERT_EQ(Form->ActiveTDocWindow(), First);
    EXPECT_EQ(Height->currentIndex(), 2);
}

// What the user typed into the last-text box survives a cleared selection (the text tool clears
// it before it reads the box); a text set with its type replaces it.
TEST_F(ObjectBarsTest, ATextTypedIntoTheBoxStaysWhenTheSelectionIsCleared)
{
    Form->show();
    TDocWindow* Doc = Form->NewDocWindow();
    ASSERT_NE(Doc, nullptr);
    QComboBox* Last = Box("LastTextBox");
    Last->setEditText(QStringLiteral("K7"));
    Doc->ClearSelectStatus(true);
    EXPECT_EQ(Last->currentText(), QStringLiteral("K7"));
    // Stands for a text that arrives together with its type, in contrast to the typed K7. The
    // second clearing below must leave this one in place too.
    Form->LastTextBoxHook(*Doc, QStringLiteral("Rev B"), tt_SymbolFunction);
    EXPECT_EQ(Last->currentText(), QStringLiteral("Rev B"));
    Doc->ClearSelectStatus(true);
    EXPECT_EQ(Last->currentText(), QStringLiteral("Rev B"));
}

// Designing a symbol in the only open window keeps the menus of an open document: the Edit and
// Functions menus stay, and the pin command is offered with the symbol command.
TEST_F(ObjectBarsTest, SymbolDesignInTheOnlyWindowKeepsTheEditAndFunctionsMenus)
{
    Form->show();
    TDocWindow* Doc = Form->NewDocWindow();
    ASSERT_NE(Doc, nullptr);
    ASSERT_TRUE(Doc->DesignSymbol(true, String(), String(), nullptr, false));
    ASSERT_TRUE(Doc->InDesignSymbol());
    for (const char* Name : {"EditMenu", "FunctionsMenu"}) {
        QMenu* Menu = FindMainMenu(Form.get(), QString::fromLatin1(Name));
        ASSERT_NE(Menu, nullptr) << Name;
        // A menu in the menu bar is shown or hidden through its own action; isVisible on the QMenu
        // would tell whether it is popped up.
        EXPECT_TRUE(Menu->menuAction()->isVisible()) << Name;
    }
    Doc->ChangeCommand(c_Symbol, true);
    // Called after the change of command, so that the menus are brought up to date with c_Symbol
    // before the pin command is checked.
    Form->MenusHook(*Doc);
    EXPECT_TRUE(A("ActFunctionsConnections")->isVisible());
    EXPECT_TRUE(A("ActFunctionsConnections")->isEnabled());
}

// While a symbol of the project is edited the save replaces it and has no key; the end of that
// design mode gives the save its caption and key back.
TEST_F(ObjectBarsTest, TheSaveReplacesTheEditedSymbolOnlyWhileItIsEdited)
{
    Form->show();
    TDocWindow* Doc = Form->NewDocWindow();
    ASSERT_NE(Doc, nullptr);
    QAction* Save = A("ActFileSave");
    const QKeySequence Key = Save->shortcut();
    // With an empty key the comparison at the end of each round would prove nothing.
    ASSERT_FALSE(Key.isEmpty());
    // The second round shows that the normal caption and key are still restored after the save has
    // been switched over and back once.
    for (int K = 0; K < 2; ++K) {
        // The edit state is set before design mode starts and cleared before it ends, so the save
        // is back to normal once the mode is left.
        Doc->SetEditFromProject(true, QStringLiteral("X"), nullptr);
        ASSERT_TRUE(Doc->DesignSymbol(true, String(), String(), nullptr, false));
        EXPECT_EQ(Save->text(), GetLanguageText(1556));
        EXPECT_TRUE(Save->shortcut().isEmpty());
        Doc->SetEditFromProject(false, String(), nullptr);
        Doc->DesignSymbol(false, String(), QStringLiteral("#ForceClose"), nullptr, false);
        ASSERT_FALSE(Doc->InDesignSymbol());
        EXPECT_EQ(Save->text(), GetLanguageText(219));
        EXPECT_EQ(Save->shortcut(), Key);
    }
}

// The main window makes the screen markers the pins, joints and selections are drawn with, and
// frees them with itself.
TEST_F(ObjectBarsTest, TheMainWindowMakesTheScreenMarkersAndFreesThem)
{
    EXPECT_NE(Markers(), nullptr);
    // Markers is a global access function, so it can still be called after the form is gone and
    // must then give null instead of a dangling pointer.
    Form.reset();
    EXPECT_EQ(Markers(), nullptr);
}

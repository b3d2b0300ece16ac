/*
 * Checks the tool bars and the status line of a real main form: where buttons sit, how large they
 * are, which pictures and hints they carry, which object bar shows, and what the panels say. The
 * tests change settings, commands or the document, call the update methods the program itself
 * uses, and read the widgets afterwards. The form owns both parts, and the fixture holds the bars
 * by a plain pointer. Clock, text width and options dialog are replaced where a result would
 * otherwise depend on time, on the font or on a user. Settings that a test changes are shared with
 * whatever runs next, so several tests set them back.
 */
#include "commandcontrol/tests/ControlTestSupport.h"

#include "commandcontrol/CmdCtrl.h"
#include "connectivity/gui/DesignCheckWindow.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/PageNames.h"
#include "foundation/ProgramState.h"
#include "foundation/Units.h"
#include "foundation/gui/Gui.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/OptionsCommands.h"
#include "mainwindow/RegisterMainWindow.h"
#include "mainwindow/bars/SpeedBars.h"
#include "mainwindow/bars/StatusLine.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

using namespace controltest;

namespace {

struct SpeedBarsTest : ::testing::Test {
    TProgramFolder Folder;
    std::unique_ptr<TMainForm> Form;
    // Borrowed from the form and of no use once the form is reset.
    TSpeedBars* Bars = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(CreateCmdCtrl());
        // Made by the first test that finds none and kept for the following ones; TearDown does
        // not free it.
        if (!Gui())
            SetGui(new TGui);
        Form = std::make_unique<TMainForm>();
        Form->FormCreate();
        Bars = Form->Bars();
        // The sizes and places in these tests are those of small icons; a test that wants large
        // ones sets that itself.
        Defs()->SetBool(kk_UseLargeIcons, false);
    }
    void TearDown() override
    {
        // One test turns the visual themes off, and this puts the flag back even if that test
        // stops halfway.
        SetVisualThemesInUse(true);
        Form.reset();
        FreeCmdCtrl();
    }
    QToolButton* Button(const char* AName) { return Bars->Control<QToolButton>(AName); }
};

} // namespace

TEST_F(SpeedBarsTest, TheLeftBarPlacesUsedButtonsWithFivePixelGaps)
{
    struct TRow {
        const char* Button;
        int Top;
    };
    Bars->LoadSpeedBars();
    // A button is 22 high and a gap is 5: Snap at 5 ends at 27, so Markers stands at 32. Home at
    // 167 is followed by Redraw at 189 with no gap, as XYPos at 280 is by XYdir at 302. Between
    // Redraw, which ends at 211, and Magnetic at 226 lie 15 pixels, or three gaps.
    const TRow All[] = {{"SnapBtn", 5},          {"MarkersBtn", 32}, {"NewPageBtn", 59},
                        {"LayBtn", 86},          {"ZoomBtn", 113},   {"DragingBtn", 140},
                        {"HomeBtn", 167},        {"RedrawBtn", 189}, {"MagneticBtn", 226},
                        {"SnapInObjBtn", 253},   {"XYPosBtn", 280},  {"XYdirBtn", 302},
                        {"StatesToLaysBtn", 329}};
    for (const TRow& Row : All) {
        QToolButton* B = Button(Row.Button);
        ASSERT_NE(B, nullptr) << Row.Button;
        EXPECT_EQ(B->y(), Row.Top) << Row.Button;
        EXPECT_EQ(B->size(), QSize(23, 22)) << Row.Button;
    }
    // An unused snap button leaves no gap of its own; an unused button further down leaves the
    // gaps around it.
    CmdCtrl()->SetBtnUsed(ci_FunctionsNormalSnap, false);
    // Both the command's used flag and the button's visibility are changed before the bar is laid
    // out again.
    CmdCtrl()->SetBtnUsed(ci_ViewZoom, false);
    Button("SnapBtn")->setVisible(false);
    Button("ZoomBtn")->setVisible(false);
    Bars->LoadSpeedBars();
    EXPECT_TRUE(Button("SnapBtn")->isHidden());
    // Markers takes the top place at 5, NewPage follows at 32 and Lay at 59, all one step of 27
    // higher.
    EXPECT_EQ(Button("MarkersBtn")->y(), 5);
    EXPECT_EQ(Button("LayBtn")->y(), 59);
    // Lay ends at 81. The gaps on both sides of the missing zoom button remain, so the next button
    // stands at 81 + 5 + 5 = 91.
    EXPECT_EQ(Button("DragingBtn")->y(), 91);
}

TEST_F(SpeedBarsTest, SmallIconsGiveTheLeftAndTheToolBarButtonsTheirSizes)
{
    // Large icons come first, so that the change to small ones below really has sizes to undo.
    Defs()->SetBool(kk_UseLargeIcons, true);
    Bars->UpdateToolBarLook();
    EXPECT_EQ(Button("ZoomBtn")->size(), QSize(30, 31));
    Defs()->SetBool(kk_UseLargeIcons, false);
    Bars->UpdateToolBarLook();
    for (const char* Name : {"ZoomBtn", "HomeBtn", "SnapBtn", "MarkersBtn"})
        EXPECT_EQ(Button(Name)->size(), QSize(22, 23)) << Name;
    // The two kinds of bar differ by swapped sides: 22 wide and 23 high on the left bar, 23 wide
    // and 22 high on the tool bar.
    for (const char* Name : {"FileNewToolBtn", "UndoToolBtn", "CutToolBtn"})
        EXPECT_EQ(Button(Name)->size(), QSize(23, 22)) << Name;
}

// Every command button of the bars shows the picture the image table gives its command, drawn
// from a file the program folder holds, not the initials of its caption.
TEST_F(SpeedBarsTest, TheBarsButtonsShowTheImageTablesPictures)
{
    // A tool bar of another window of the form, whose command names no picture of the table.
    auto* Foreign = new QToolBar(Form.get());
    auto* Own = new QAction(QStringLiteral("Refresh list"), Foreign);
    Foreign->addAction(Own);
    auto* OwnButton = qobject_cast<QToolButton*>(Foreign->widgetForAction(Own));
    ASSERT_NE(OwnButton, nullptr);
    // Kept from before the update, to show that the bars leave a foreign button's style alone.
    const Qt::ToolButtonStyle OwnStyle = OwnButton->toolButtonStyle();
    Bars->LoadSpeedBars();
    Bars->UpdateToolBarLook();
    EXPECT_TRUE(Own->icon().isNull()) << "the bars gave another window's command a picture";
    EXPECT_FALSE(Own->property("ImageIndex").isValid());
    EXPECT_EQ(OwnButton->toolButtonStyle(), OwnStyle);
    std::vector<QWidget*> Holders = {Bars->MainToolBar(),
                                     Form->findChild<QWidget*>("LeftSpeedBar")};
    // The foreign tool bar stays out of this list; the form's own bars are the ones whose pictures
    // are checked.
    for (QToolBar* Bar : Bars->ObjectBars())
        Holders.push_back(Bar);
    int Checked = 0;
    for (QWidget* Bar : Holders) {
        ASSERT_NE(Bar, nullptr);
        for (QToolButton* Btn : Bar->findChildren<QToolButton*>()) {
            QAction* A = Btn->defaultAction();
            // Buttons without a default action or a name are not command buttons and have no
            // picture to compare.
            if (!A || Btn->objectName().isEmpty())
                continue;
            ++Checked;
            const int Index = A->property("ImageIndex").toInt();
            // An ASSERT, because the index is used below to look up the source and the picture.
            ASSERT_TRUE(Index >= 0 && Index < DesignedImageCount)
                << Btn->objectName().toStdString() << " shows image " << Index;
            const String Source = Gui()->Source(Index);
            EXPECT_TRUE(Source.startsWith(QStringLiteral("breeze:")) ||
                        Source.startsWith(QStringLiteral("own:")))
                << Btn->objectName().toStdString() << ": " << Source.toStdString();
            // A picture whose file is missing draws as a transparent square.
            const QImage Shown =
                Btn->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
            bool Drawn = false;
            for (int Y = 0; Y < Shown.height() && !Drawn; ++Y)
                for (int X = 0; X < Shown.width() && !Drawn; ++X)
                    Drawn = qAlpha(Shown.pixel(X, Y)) > 0;
            EXPECT_TRUE(Drawn) << Btn->objectName().toStdString() << ": " << Source.toStdString();
            EXPECT_EQ(Shown,
                      Gui()->SmallImagelist()->Image(Index).convertToFormat(QImage::Format_ARGB32))
                << Btn->objectName().toStdString();
        }
    }
    // Guards against a loop that finds few or no buttons and so passes without checking much.
    EXPECT_GT(Checked, 40);
}

TEST_F(SpeedBarsTest, GradientWithoutThemesKeepsThePlainBarButTakesTheColours)
{
    SetVisualThemesInUse(false);
    // Asked for while themes are off: the style has to stay off and the style sheet empty.
    Bars->SetBarsGradient(true);
    Bars->SetBarsGradientColor(0x00FF00, 0x0000FF);
    EXPECT_FALSE(Bars->MainToolBar()->property("GradientStyle").toBool());
    EXPECT_TRUE(Bars->MainToolBar()->styleSheet().isEmpty());
    // The colours are stored as properties all the same, the first as the gradient's end and the
    // second for hot tracking.
    EXPECT_EQ(Bars->MainToolBar()->property("GradientEndColor").toUInt(), 0x00FF00u);
    EXPECT_EQ(Bars->MainToolBar()->property("HotTrackColor").toUInt(), 0x0000FFu);
    SetVisualThemesInUse(true);
    // The same request now takes effect, which shows that the themes flag alone held it back.
    Bars->SetBarsGradient(true);
    EXPECT_TRUE(Bars->MainToolBar()->property("GradientStyle").toBool());
    Bars->RemoveBarsGradientBitMaps();
    EXPECT_FALSE(Bars->MainToolBar()->property("GradientStyle").toBool());
}

TEST_F(SpeedBarsTest, AMovedMainToolBarStoresItsPlaceAndNeverANegativeOne)
{
    Form->resize(1200, 800);
    Bars->MainToolBar()->move(-12, -3);
    // Called by hand in place of the end of a drag; this call is what stores the place.
    Bars->SpeedBarsEndBandMove(Bars->MainToolBar());
    // The place -12, -3 is stored as 0, 0; a place that is not negative is stored as it is, as 40,
    // 7 below shows.
    EXPECT_EQ(Defs()->GetInt(kk_MainToolBarLeft), 0);
    EXPECT_EQ(Defs()->GetInt(kk_MainToolBarTop), 0);
    Bars->MainToolBar()->move(40, 7);
    Bars->SpeedBarsEndBandMove(Bars->MainToolBar());
    EXPECT_EQ(Defs()->GetInt(kk_MainToolBarLeft), 40);
    EXPECT_EQ(Defs()->GetInt(kk_MainToolBarTop), 7);
}

TEST_F(SpeedBarsTest, AToolsTextIsAnImageNumberAPictureFileOrACaption)
{
    const int Count = Gui()->SmallImagelist()->Count();
    // Makes sure that image number 3 exists.
    ASSERT_GT(Count, 3);
    QToolButton* Three = Bars->AddToolButton(QStringLiteral("3"), true);
    // Run-time buttons are named by a running number that starts at 0.
    EXPECT_EQ(Three->objectName(), QStringLiteral("ToolBtn0"));
    EXPECT_EQ(Three->property("ImageIndex").toInt(), 3);
    EXPECT_TRUE(Three->text().isEmpty());
    // A number beyond the list is a caption drawn as a picture.
    QToolButton* Beyond = Bars->AddToolButton(QString::number(Count + 5), true);
    EXPECT_EQ(Beyond->objectName(), QStringLiteral("ToolBtn1"));
    EXPECT_EQ(Beyond->text(), QString::number(Count + 5));
    // The caption became a picture of its own, with an index behind the images that were in the
    // list before.
    EXPECT_GE(Beyond->property("ImageIndex").toInt(), Count);
    // The run-time buttons follow the project-references button.
    const QList<QAction*> Actions = Bars->MainToolBar()->actions();
    int Refs = -1, First = -1;
    for (int I = 0; I < Actions.size(); ++I) {
        // A tool bar's order is the order of its actions, so the buttons are found through the
        // widgets of those actions.
        QWidget* W = Bars->MainToolBar()->widgetForAction(Actions[I]);
        if (W == Button("ProjectReferncesToolBtn"))
            Refs = I;
        if (W == Three)
            First = I;
    }
    EXPECT_EQ(First, Refs + 1);
}

TEST_F(SpeedBarsTest, TwoPictureFilesWithoutFolderComeFromTheProgramOrTheHomeFolder)
{
    QImage Picture(16, 16, QImage::Format_RGB32);
    Picture.fill(Qt::red);
    // The same two names are put in both folders, so the stored path tells which folder was
    // searched.
    for (const String& Dir : {ProgramFolder(), HomeFolder()}) {
        ASSERT_TRUE(Picture.save(Dir + QStringLiteral("small.bmp"), "BMP"));
        ASSERT_TRUE(Picture.save(Dir + QStringLiteral("large.bmp"), "BMP"));
    }
    struct TRow {
        bool FromSysDir;
        String Folder;
    };
    for (const TRow& Row : {TRow{true, ProgramFolder()}, TRow{false, HomeFolder()}}) {
        auto* Btn = new QToolButton(Bars->MainToolBar());
        // The semicolon separates the small picture from the large one. The last argument chooses
        // the program folder when true and the home folder when false.
        Bars->SetToolBtnCaption(Btn, QStringLiteral("small.bmp;large.BMP"), Row.FromSysDir);
        EXPECT_EQ(Btn->property("SmallPicture").toString(), Row.Folder + "small.bmp");
        // The path keeps the spelling of the text, .BMP, although the file was saved as .bmp.
        EXPECT_EQ(Btn->property("LargePicture").toString(), Row.Folder + "large.BMP");
        // Loaded pictures get an index behind the designed images, so they cannot take the place
        // of one.
        EXPECT_GE(Btn->property("ImageIndex").toInt(), DesignedImageCount);
        EXPECT_TRUE(Btn->text().isEmpty());
    }
    // The files are removed again so that they do not stay behind in the two folders.
    for (const String& Dir : {ProgramFolder(), HomeFolder()}) {
        QFile::remove(Dir + QStringLiteral("small.bmp"));
        QFile::remove(Dir + QStringLiteral("large.bmp"));
    }
    // A picture that is not there: the text is the caption.
    auto* Missing = new QToolButton(Bars->MainToolBar());
    Bars->SetToolBtnCaption(Missing, QStringLiteral("gone.png"), true);
    EXPECT_EQ(Missing->text(), QStringLiteral("gone.png"));
}

TEST_F(SpeedBarsTest, SymbolDesignSwitchesTheInsertCommandsAndTheHints)
{
    Bars->UpdateDesignMode(true);
    EXPECT_EQ(Button("SymbolToolBtn")->toolTip(), GetLanguageText(39));
    EXPECT_EQ(Button("FileSaveToolBtn")->toolTip(), GetLanguageText(43));
    // Inserting a page makes no sense while a symbol is designed, so the command is hidden and not
    // just disabled.
    EXPECT_FALSE(Form->Action("ActInsertPage")->isVisible());
    Bars->UpdateDesignMode(false);
    EXPECT_EQ(Button("SymbolToolBtn")->toolTip(), GetLanguageText(38));
    EXPECT_EQ(Button("FileOpenToolBtn")->toolTip(), GetLanguageText(40));
}

TEST_F(SpeedBarsTest, AButtonOfItsOwnFollowsItsActionInTheUpdatePassUntilItGoes)
{
    QAction* Panning = Form->Action("ActViewPanning");
    Panning->setCheckable(true);
    auto* Own = new QToolButton(Bars->MainToolBar());
    Own->setCheckable(true);
    // Ties the button to an action that is not its default action; the update pass then copies the
    // checked state over.
    Bars->SetMirrorAction(Own, Panning);
    for (const bool Checked : {true, false}) {
        Panning->setChecked(Checked);
        Form->UpdateActions();
        EXPECT_EQ(Own->isChecked(), Checked);
    }
    // A button gone before its action leaves no dangling entry behind.
    delete Own;
    Panning->setChecked(true);
    // There is nothing to expect here: the pass just must not touch the deleted button, although
    // the action's state has changed.
    Form->UpdateActions();
}

TEST_F(SpeedBarsTest, AtMostOneObjectBarShows)
{
    TDocWindow* Doc = Form->NewDocWindow();
    Doc->SetCurCommand(c_Text);
    // The current command decides which object bar comes up, and UpdateAll is the step that
    // switches the bars.
    Bars->UpdateAll(*Doc);
    EXPECT_EQ(Bars->VisibleObjectBar(), Bars->Bar("TextToolBar"));
    Doc->SetCurCommand(c_Arc);
    Bars->UpdateAll(*Doc);
    EXPECT_EQ(Bars->VisibleObjectBar(), Bars->Bar("ArcToolBar"));
    // The new bar replaces the old one and does not join it.
    EXPECT_TRUE(Bars->Bar("TextToolBar")->isHidden());
    Doc->SetCurCommand(c_Symbol);
    Bars->UpdateAll(*Doc);
    EXPECT_EQ(Bars->VisibleObjectBar(), Bars->Bar("SymbolToolBar"));
    // A command with no bar of its own leaves the last one showing.
    Doc->SetCurCommand(c_DataField);
    Bars->UpdateAll(*Doc);
    EXPECT_EQ(Bars->VisibleObjectBar(), Bars->Bar("SymbolToolBar"));
}

// ---- the status line

TEST_F(SpeedBarsTest, ThePageMarksShowRevisionSaveAndSessionChanges)
{
    TDocWindow* Doc = Form->NewDocWindow();
    TDrawing* Drawing = Doc->Drawing();
    TDocPage* Page = Doc->CurPage();
    ASSERT_TRUE(Drawing && Page);
    Drawing->SetFileTime(1000);
    Drawing->SetRevisionStart(1500);
    // The page time 2000 lies after both the file time 1000 and the revision start 1500, and the
    // page is marked as changed in this session, so all three marks appear.
    Page->SetPageTime(2000);
    Page->SetChangedInSeccion(true);
    Form->StatusLine()->StatusLinePage(Drawing, Page, false);
    QLabel* Marks = Form->StatusPanel("StatusPage");
    EXPECT_EQ(Marks->text(), Format(GetLanguageText(2), {QStringLiteral("R+!")}));
    EXPECT_EQ(Marks->toolTip(), GetLanguageText(464));
    // With the last argument true the panel shows a fixed word, and the hint of the earlier marks
    // has to go as well.
    Form->StatusLine()->StatusLinePage(Drawing, Page, true);
    EXPECT_EQ(Marks->text(), QStringLiteral("SYMB"));
    EXPECT_TRUE(Marks->toolTip().isEmpty());
}

// What the document window reports reaches the status line: the pointer's place in panel 0 (the
// distance from a reference origin in panel 1), the page's snap, and the page's kind, whose start
// its narrow panel shows when all of it does not fit, with all of it in the panel's hint.
TEST_F(SpeedBarsTest, TheStatusLineShowsThePointerTheSnapAndThePagesKind)
{
    Bars->LoadSpeedBars();
    TDocWindow* Doc = Form->NewDocWindow();
    ASSERT_NE(Doc, nullptr);
    Defs()->SaveMeasureUnitIndex(2);
    IDocWindowHost& Host = *Form;
    // Coordinates are in thousandths of a millimetre: 12500 is shown as 12.50mm under unit index
    // 2.
    Host.ShowMousePosition(*Doc, {12500, 7500, 0}, false);
    EXPECT_EQ(Form->StatusLine()->Panel(0)->text(), QStringLiteral("x=12.50mm y=7.50mm"));
    Doc->SetRefOrigo({10000, 5000, 0});
    Host.ShowMousePosition(*Doc, {12500, 7500, 0}, false);
    // The distance is taken for each axis on its own: 12500 - 10000 and 7500 - 5000 both give
    // 2500, shown as 2.50mm.
    EXPECT_EQ(Form->StatusLine()->Panel(1)->text(), QStringLiteral("x=2.50mm y=2.50mm"));
    // Without the reference origin the panel shows the layer again, and a move leaves it.
    Doc->ClearRefOrigo();
    Host.ShowMousePosition(*Doc, {12500, 7500, 0}, false);
    EXPECT_TRUE(Form->StatusLine()->Panel(1)->text().startsWith(QStringLiteral("Layer ")))
        << Form->StatusLine()->Panel(1)->text().toStdString();

    QLabel* Snap = Form->StatusPanel("StatusSnap");
    // Emptied first, so the text checked below must have been written by SetPageGlobals.
    Snap->clear();
    Doc->SetPageGlobals();
    EXPECT_EQ(Snap->text(), FormatLengthInUnit(Doc->NormalSnap(), u'2', 2));
    EXPECT_FALSE(Snap->text().isEmpty());

    QLabel* Kind = Form->StatusPanel("StatusPageType");
    Form->StatusLine()->StatusLinePage(Doc->Drawing(), Doc->CurPage(), false);
    const String Whole = PageTypeName(Doc->CurPage()->PageType()) + u' ' +
                         PageFunctionName(Doc->CurPage()->PageFunction());
    // The text has to be too wide for the panel, otherwise the shortening would not be tested at
    // all.
    ASSERT_GT(Kind->fontMetrics().horizontalAdvance(Whole), Kind->contentsRect().width());
    const String Shown = Kind->text();
    EXPECT_LE(Kind->fontMetrics().horizontalAdvance(Shown), Kind->contentsRect().width());
    String Start = Shown;
    // Takes off the mark of the cut, be it dots or the single ellipsis character, so that what
    // remains can be compared with the start of the whole text.
    while (!Start.isEmpty() && (Start.endsWith(u'.') || Start.endsWith(QChar(0x2026))))
        Start.chop(1);
    EXPECT_FALSE(Start.isEmpty()) << Shown.toStdString();
    // What remains has to be a real part of the text: not empty, not the whole, and taken from its
    // beginning.
    EXPECT_NE(Start, Whole);
    EXPECT_TRUE(Whole.startsWith(Start)) << Shown.toStdString();
    EXPECT_EQ(Kind->toolTip(), GetLanguageText(462) + QStringLiteral(": ") + Whole);
}

// A tool's key pressed while its tool is on turns drawing on or off: the message panel says
// which tool is on and whether it draws, and follows the Draw command while it shows that.
TEST_F(SpeedBarsTest, TheStatusLineSaysWhichToolIsOnAndWhetherItDraws)
{
    TDocWindow* Doc = Form->NewDocWindow();
    ASSERT_NE(Doc, nullptr);
    QLabel* Panel = Form->StatusLine()->Panel(3);
    const String Draw = QStringLiteral(": ") + GetLanguageText(6020);
    const String Lines = GetLanguageText(6128);
    const String Texts = GetLanguageText(6130);
    // Whether a press leaves drawing on or off depends on the state before it, so the expected
    // text is built from DrawActive after each press.
    for (int Press = 0; Press < 2; ++Press) {
        Doc->FunctionsTextsClick(nullptr);
        EXPECT_EQ(Doc->CurCommand(), c_Text);
        EXPECT_EQ(Panel->text(), Doc->DrawActive() ? Texts + Draw : Texts) << Press;
    }

    Doc->FunctionsLinesClick(nullptr);
    EXPECT_EQ(Doc->CurCommand(), c_Line);
    EXPECT_EQ(Panel->text(), Doc->DrawActive() ? Lines + Draw : Lines);
    // One more press of the same key brings drawing on if it was off, so the steps below start
    // from a known state.
    if (!Doc->DrawActive())
        Doc->FunctionsLinesClick(nullptr);
    EXPECT_TRUE(Doc->DrawActive());
    EXPECT_EQ(Panel->text(), Lines + Draw);
    EXPECT_EQ(Doc->CurCommand(), c_Line);
    Doc->EditDrawClick(nullptr);
    EXPECT_FALSE(Doc->DrawActive());
    // The Draw command drops only the drawing part of the message; the tool stays on and named.
    EXPECT_EQ(Panel->text(), Lines);

    // Another message in the panel stays when drawing changes.
    Form->StatusLine()->DisplayHint(QStringLiteral("Saved"));
    Doc->EditDrawClick(nullptr);
    // Drawing does change here; only the panel keeps the other message.
    EXPECT_TRUE(Doc->DrawActive());
    EXPECT_EQ(Panel->text(), QStringLiteral("Saved"));
}

// Magnetic placement is on while its button is enabled and down; a data-field link to an
// options page opens the options with that page alone.
TEST_F(SpeedBarsTest, TheWindowAsksTheMagneticButtonAndOpensAnOptionsPage)
{
    Bars->LoadSpeedBars();
    TDocWindow* Doc = Form->NewDocWindow();
    ASSERT_NE(Doc, nullptr);
    IDocWindowHost& Host = *Form;
    QAction* Magnetic = Form->Action("ActFunctionsMagnetic");
    Magnetic->setCheckable(true);
    // Goes through the four combinations; a button that is down but disabled does not count.
    for (const auto& [Enabled, Checked] :
         {std::pair{false, false}, {false, true}, {true, false}, {true, true}}) {
        Magnetic->setEnabled(Enabled);
        Magnetic->setChecked(Checked);
        EXPECT_EQ(Host.MagneticButtonDown(), Enabled && Checked) << Enabled << Checked;
    }

    TDocWindow* Shown = nullptr;
    int Page = -1;
    QList<int> Pages;
    // The runner writes to local variables, so it is taken out again before the test ends; this
    // fixture's TearDown does not do it.
    SetOptionsDialogRunner(
        [&](TDocWindow* AWindow, int APage, const QList<int>& APages, TOptionsDialogResult&) {
            Shown = AWindow;
            Page = APage;
            Pages = APages;
        });
    Host.ShowOptionsSetup(4);
    // The symbol bar's type filter lists AUTO and the kinds; the window reads the chosen one.
    auto* Filter = Bars->Control<QComboBox>("SelectSymTypeBox");
    ASSERT_NE(Filter, nullptr);
    ASSERT_EQ(Filter->count(), 4);
    EXPECT_EQ(Filter->itemText(0), QStringLiteral("AUTO"));
    EXPECT_EQ(Filter->itemText(1), GetLanguageText(171));
    // The window gets the index of the list itself, so the second kind after AUTO is reported as
    // 2.
    Filter->setCurrentIndex(2);
    EXPECT_EQ(Host.SymbolSelectTypeIndex(), 2);
    SetOptionsDialogRunner({});
    EXPECT_EQ(Shown, Doc);
    EXPECT_EQ(Page, 4);
    EXPECT_EQ(Pages, QList<int>{4});
}

TEST_F(SpeedBarsTest, ThePageTitlePanelIsAtLeast150Wide)
{
    TDocWindow* Doc = Form->NewDocWindow();
    TStatusLine* Line = Form->StatusLine();
    // The panel is the text width plus 16, but not below 150: 133 gives 149 and is raised to 150,
    // 134 gives exactly 150, and 200 gives 216.
    for (const auto& [TextWidth, PanelWidth] :
         {std::pair{100, 150}, {133, 150}, {134, 150}, {200, 216}}) {
        // A fixed width replaces the measuring of the title, so the result does not depend on the
        // font.
        Line->SetTextWidthMeasure([W = TextWidth](const String&) { return W; });
        Line->StatusLinePage(Doc->Drawing(), Doc->CurPage(), false);
        EXPECT_EQ(Line->Panel(2)->width(), PanelWidth) << TextWidth;
    }
}

TEST_F(SpeedBarsTest, ThePaperSizeHintIsInWholeMillimetresOrInches)
{
    TDocWindow* Doc = Form->NewDocWindow();
    TDocPage* Page = Doc->CurPage();
    // The part before the bar is the name that the panel and the hint show.
    Page->SetSize(QStringLiteral("A3|ISOA.PDT"));
    // The size has to be known before the hint can be checked: 420000 by 297000 thousandths of a
    // millimetre.
    ASSERT_EQ(Page->DisplayWidth(), 420000);
    ASSERT_EQ(Page->DisplayHeight(), 297000);
    QLabel* Size = Form->StatusPanel("StatusPageSize");
    Form->StatusLine()->StatusLinePage(Doc->Drawing(), Page, false);
    EXPECT_EQ(Size->text(), QStringLiteral("A3"));
    EXPECT_EQ(Size->toolTip(), GetLanguageText(463) + QStringLiteral(": A3 420mm,297mm"));
    Defs()->SaveMeasureUnitIndex(6);
    Form->StatusLine()->StatusLinePage(Doc->Drawing(), Page, false);
    // 420 / 25.4 is 16.535 and 297 / 25.4 is 11.693, shown with two decimals as 16.54 and 11.69.
    EXPECT_EQ(Size->toolTip(), GetLanguageText(463) + QStringLiteral(": A3 16.54\",11.69\""));
    // Goes back to millimetres for the tests that follow.
    Defs()->SaveMeasureUnitIndex(2);
}

TEST_F(SpeedBarsTest, SimpleProgressDotsAtMostEvery200MsAndTheLastCallClears)
{
    TStatusLine* Line = Form->StatusLine();
    qint64 Now = 0;
    // The line reads this variable as its clock, so the loop below decides how much time has
    // passed.
    Line->SetTickSource([&] { return Now; });
    bool Abort = false;
    QStringList Shown;
    // The 21 calls run from 0 to 1000 in steps of 50. The text changes only after more than 200,
    // so at 250, 500, 750 and 1000. A change at exactly 200 would bring a sixth text.
    for (int Call = 0; Call < 21; ++Call, Now += 50) {
        Line->ProgressHandlerSimple(Call * 1000, Abort, QStringLiteral("Reading"));
        // Only changes are kept, so repeated texts within one interval count once.
        if (Shown.isEmpty() || Shown.last() != Line->Panel(3)->text())
            Shown << Line->Panel(3)->text();
    }
    EXPECT_EQ(Shown, (QStringList{"Reading", "Reading.", "Reading..", "Reading...", "Reading"}));
    // 100000 is the end of the progress; it clears the panel even though no time has passed since
    // the last change.
    Line->ProgressHandlerSimple(100000, Abort, QStringLiteral("Reading"));
    EXPECT_TRUE(Line->Panel(3)->text().isEmpty()) << "the final call clears at once";
    Line->ProgressHandler(5000, Abort, QStringLiteral("Saving"));
    EXPECT_EQ(Line->Panel(3)->text(), QStringLiteral("Saving"));
    Line->ProgressHandler(100000, Abort, QStringLiteral("Saving"));
    EXPECT_TRUE(Line->Panel(3)->text().isEmpty());
}

// The design check's progress shows a stop control while the check runs. Input elsewhere is
// dropped meanwhile; a click on the stop (or Escape) sets the abort flag from the next report
// on, and the last report takes the control away and forgets the press.
TEST_F(SpeedBarsTest, TheDesignChecksProgressHasAStopThatSetsTheAbortFlag)
{
    // Puts the progress handler into the design check's host, where the next line fetches it.
    RegisterMainWindow();
    const TOnProgress& Progress = DesignCheckHost().Progress;
    ASSERT_TRUE(Progress);
    // Clicks come as the window system's do: to the top-level window, at the widget's middle.
    Form->resize(1200, 800);
    Form->show();
    QWindow* Top = Form->windowHandle();
    // The top-level window has a window handle only after it has been shown or created, so Show
    // has to come first.
    ASSERT_NE(Top, nullptr);
    // The events are posted, not sent, so they wait in the queue until a progress report or the
    // event loop takes them out.
    const auto Click = [&](QWidget* AWidget) {
        const QPoint Middle(AWidget->width() / 2, AWidget->height() / 2);
        const QPointF At = AWidget->mapTo(Form.get(), Middle);
        for (const QEvent::Type T : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                Top, new QMouseEvent(T, At, AWidget->mapToGlobal(QPointF(Middle)), Qt::LeftButton,
                                     T == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                     Qt::NoModifier));
    };
    const String Text = GetLanguageText(4046);
    bool Abort = false;
    // The first report brings up the stop control; before it there is none to fetch.
    Progress(0, Abort, Text);
    QAbstractButton* Stop = Form->StatusLine()->StopControl();
    ASSERT_NE(Stop, nullptr);
    EXPECT_FALSE(Stop->isHidden());
    EXPECT_EQ(Stop->text(), GetLanguageText(636));
    EXPECT_FALSE(Abort);

    QToolButton* Other = Button("LayBtn");
    int OtherClicks = 0;
    QObject::connect(Other, &QAbstractButton::clicked, [&OtherClicks] { ++OtherClicks; });
    Click(Other);
    // This report handles the waiting click, which was not on the stop and so must not abort.
    Progress(1000, Abort, Text);
    EXPECT_FALSE(Abort);
    Click(Stop);
    Progress(2000, Abort, Text);
    EXPECT_TRUE(Abort);
    EXPECT_EQ(OtherClicks, 0) << "dropped while the check ran";
    // Reset by hand to show that the press is remembered outside the caller's flag: the next
    // report sets it again.
    Abort = false;
    Progress(3000, Abort, Text);
    EXPECT_TRUE(Abort) << "the press holds until the end";

    // The last report hides the control and forgets the press, which is why the next run can start
    // with the flag down.
    Progress(100000, Abort, String());
    EXPECT_TRUE(Stop->isHidden());
    Abort = false;
    Progress(0, Abort, Text);
    EXPECT_FALSE(Abort) << "a new run starts unpressed";
    // Escape goes to the form and not to the stop control, and still counts as a stop.
    QCoreApplication::postEvent(Form.get(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    Progress(1000, Abort, Text);
    EXPECT_TRUE(Abort);
    Progress(100000, Abort, String());
    Click(Other);
    QCoreApplication::sendPostedEvents();
    // Exactly one click also shows that the earlier one was thrown away and not held back until
    // the end.
    EXPECT_EQ(OtherClicks, 1) << "after the check input is taken again";
}

TEST_F(SpeedBarsTest, APanelClickRunsItsCommand)
{
    TStatusLine* Line = Form->StatusLine();
    QStringList Ran;
    QObject::connect(Form->Action("ActViewLay"), &QAction::triggered, [&] { Ran << "lay"; });
    // The first three panels are 180 wide, so 10 lies in panel 0 and 190 in panel 1. Panel 3 runs
    // from 540 for 500 pixels: 1039 is still inside and 1040 is not.
    EXPECT_EQ(Line->StatusPanelAt(10, 2), 0);
    EXPECT_EQ(Line->StatusPanelAt(190, 2), 1);
    EXPECT_EQ(Line->StatusPanelAt(180 * 3 + 499, 2), 3);
    EXPECT_EQ(Line->StatusPanelAt(180 * 3 + 500, 2), -1) << "right of panel 3";
    QStringList Executed;
    // Only the growth of the list is checked, since other actions may have been noted before.
    const auto Before = Form->LastActionNames().size();
    Line->PanelClick(Line->StatusPanelAt(190, 2));
    ASSERT_EQ(Form->LastActionNames().size(), Before + 1);
    EXPECT_EQ(Form->LastActionNames().back(), QStringLiteral("ActViewLay"));
    // A place right of the panels gives -1, and a click there must run nothing.
    Line->PanelClick(Line->StatusPanelAt(180 * 3 + 600, 2));
    EXPECT_EQ(Form->LastActionNames().size(), Before + 1);
}

TEST_F(SpeedBarsTest, TheStatusBarGaugeIsMadeOnceAndEndsQuietly)
{
    TStatusLine* Line = Form->StatusLine();
    // Ending a gauge that was never started has to be harmless.
    Line->EndGauge();
    EXPECT_EQ(Line->Gauge(), nullptr);
    QProgressBar* Gauge = Line->StartGauge(10);
    // A second start returns the same gauge with its new maximum and does not put another one into
    // the bar.
    EXPECT_EQ(Line->StartGauge(40), Gauge);
    EXPECT_EQ(Gauge->maximum(), 40);
    Line->UpdateGauge(5);
    EXPECT_EQ(Gauge->value(), 5);
    Line->EndGauge();
    EXPECT_EQ(Line->Gauge(), nullptr);
}

TEST_F(SpeedBarsTest, TheRedErrorBarLeavesPanelThreeAlone)
{
    TStatusLine* Line = Form->StatusLine();
    Line->resize(900, 20);
    Line->ActivateRedErrorBar();
    EXPECT_FALSE(Line->RedBar()) << "queued into the main thread";
    // The bar comes up only when the queued call is handled here, which allows it to be asked for
    // from another thread.
    QCoreApplication::processEvents();
    ASSERT_TRUE(Line->RedBar());
    for (int I = 0; I < 3; ++I)
        EXPECT_EQ(Line->Panel(I)->width(), 0);
    // With the first three panels at width 0, the last one may take up the whole 900 of the line.
    EXPECT_EQ(Line->Panel(3)->maximumWidth(), 900);
}

TEST_F(SpeedBarsTest, MeasurementAndCountHintsNameTheirUnitAndShortcut)
{
    struct TRow {
        const char* Hint;
        int Unit;
        const char* Shown;
    };
    // The unit goes into the short hint, in front of the bar that starts the long one. Index 1
    // gives um, 2 gives mm and 6 the inch sign.
    const TRow Rows[] = {{"Radius|The radius", 2, "Radius (mm)|The radius"},
                         {"Radius", 2, "Radius (mm)"},
                         {"Radius", 6, "Radius (\")"},
                         {"Radius|The radius", 1, "Radius (um)|The radius"}};
    for (const TRow& Row : Rows)
        EXPECT_EQ(MeasureBoxHint(QString::fromLatin1(Row.Hint), Row.Unit),
                  QString::fromLatin1(Row.Shown))
            << Row.Hint << " " << Row.Unit;
    // The inch sign comes from the language texts and is not fixed in the code.
    EXPECT_EQ(MeasureBoxHint(QStringLiteral("Radius|The radius"), 6),
              QStringLiteral("Radius (") + GetLanguageText(4485) + QStringLiteral(")|The radius"));
    // The remark in brackets is dropped; the command's key takes its place when it has one.
    EXPECT_EQ(CountButtonHint(QStringLiteral("Count up (Ctrl: all)"), QKeySequence()),
              QStringLiteral("Count up"));
    EXPECT_EQ(CountButtonHint(QStringLiteral("Count up (Ctrl: all)"), QKeySequence(Qt::Key_F7)),
              QStringLiteral("Count up (F7)"));
    // The bars' controls have their hints.
    EXPECT_EQ(Button("CutToolBtn")->toolTip(), GetLanguageText(439));
    // The tool tip is only the part of the hint before the bar.
    EXPECT_EQ(Bars->Control<QWidget>("LineWidthBox")->toolTip(),
              MeasureBoxHint(GetLanguageText(498), 2).section(u'|', 0, 0));
}

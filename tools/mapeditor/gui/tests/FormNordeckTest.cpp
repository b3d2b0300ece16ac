// The editor's window on real files: the start from the import dialog, the answer after a save,
// closing with changes, and the pages driven through their controls.

#include "tools/mapeditor/gui/FormNordeck.h"

#include "tools/mapeditor/core/EditorTexts.h"
#include "tools/mapeditor/core/MapFileAnswer.h"

#include "plugins/base/ToolLanguage.h"
#include "tests/testmain/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using mapeditor::TFormNordeck;

// AName is read as Latin-1 and appended to the fixture folder under the source tree. The result
// serves both to copy a drawing and to load one in place.
String Fixture(const char* AName)
{
    return mrltest::SourceDir() + QStringLiteral("/tools/mapeditor/core/tests/fixtures/") +
           QLatin1String(AName);
}

// Each test gets its own window and two temporary folders: Dir for maps, drawings and Nordeck.ini,
// and Runtime as the runtime folder of the session. The window's questions go through hooks that a
// test may replace.
class FormNordeck : public ::testing::Test {
protected:
    FormNordeck() : Env("XDG_RUNTIME_DIR", Runtime.Path())
    {
        // The XDG rules want a runtime folder that its owner alone can enter (0700), and Qt checks
        // this when it looks the folder up.
        QFile::setPermissions(Runtime.Path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::copy(Fixture("def_first.dxf"), Dir.File(QStringLiteral("X.dxf")));
        Form = std::make_unique<TFormNordeck>(Dir.Path());
        Form->ShowWarning = [this](const String& T) { Warnings << T; };
        // The comma expression counts the call, then returns an empty name, so a test can check
        // whether a save asked for one.
        Form->ChooseSaveAsName = [this] { return ++AskedSaveAs, String(); };
        Form->show();
    }
    ~FormNordeck() override
    {
        // A test may leave a document modified, or a hook that captures its locals, which are gone
        // by now. A fresh answer replaces both worries before the close, which runs while Dir
        // still exists to take Nordeck.ini.
        Form->AskSaveChanges = [](const String&) { return QMessageBox::No; };
        Form->close();
    }
    void CloseSummary()
    {
        // The summary is a separate window that may not be there, so the pointer is checked first.
        if (Form->LoadSummary)
            Form->LoadSummary->close();
    }
    static void Key(QWidget* AWidget, int AKey)
    {
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack. Event filters on the widget still run, and the widget needs no focus.
        QKeyEvent Press(QEvent::KeyPress, AKey, Qt::NoModifier);
        QApplication::sendEvent(AWidget, &Press);
    }
    // The order matters: Env is built from Runtime.Path(), and members are destroyed in reverse,
    // so the window goes first, then the variable is restored, then the folders are removed.
    mrltest::TempDir Runtime, Dir;
    mrltest::ScopedEnv Env;
    std::unique_ptr<TFormNordeck> Form;
    QStringList Warnings;
    int AskedSaveAs = 0;
};

TEST_F(FormNordeck, AStartFromTheImportShowsTheDrawingAndASaveAnswers)
{
    const String Map = Dir.File(QStringLiteral("acad.map"));
    // RELAY is mapped already, so it must show as marked once the drawing is loaded. The Foreign
    // section stands for content the editor does not know and must keep.
    Dir.Write(QStringLiteral("acad.map"), "[SymbolTypes]\nRELAY=RELAY;\n[Foreign]\nKeep=1\n");
    QLocalServer Listener;
    // The server listens before the save, so the answer finds it. The number must match the one
    // after -WINDOWHANDLE below.
    ASSERT_TRUE(Listener.listen(mapeditor::MapFileAnswerSocket(4242)));
    Form->ProcessCommandLine(mapeditor::ParseNordeckCommandLine(
        {Map, QStringLiteral("-SILENT"),
         QStringLiteral("-DRAWING") + Dir.File(QStringLiteral("X.dxf")),
         QStringLiteral("-WINDOWHANDLE4242")}));
    CloseSummary();
    EXPECT_TRUE(Warnings.isEmpty()) << Warnings.join(u'\n').toStdString();
    EXPECT_EQ(Form->Document().MapFilename(), Map);
    mapeditor::TMapListBox* From = Form->MapFrameBlocks->ListBoxFrom();
    // The parentheses of a marked item are painted by the delegate and are not part of its text,
    // so an exact match on the bare name finds it.
    const auto Found = From->findItems(QStringLiteral("RELAY"), Qt::MatchExactly);
    ASSERT_EQ(Found.size(), 1) << "the drawing's names show after the map was opened";
    // A row of the list is also the index in the model, which is why it can be passed to Marked.
    EXPECT_TRUE(Form->Data().Blocks.Marked(From->row(Found[0])));
    EXPECT_FALSE(From->findItems(QStringLiteral("PLACER"), Qt::MatchExactly).isEmpty());
    EXPECT_TRUE(Form->BtnDrawingInfo->isEnabled());

    // PLACER put into OPEN with the Insert key, then saved.
    From->clearSelection();
    // Insert takes the selection of the drawing list. With the old selection cleared first, PLACER
    // is the one name that moves.
    From->findItems(QStringLiteral("PLACER"), Qt::MatchExactly)[0]->setSelected(true);
    Key(Form->MapFrameBlocks->Receiver(QStringLiteral("OPEN")), Qt::Key_Insert);
    EXPECT_EQ(Form->MapFrameBlocks->Receiver(QStringLiteral("OPEN"))->count(), 1);
    EXPECT_TRUE(Form->Document().Modified());
    Form->BtnSave->click();
    EXPECT_EQ(AskedSaveAs, 0) << "saved under the map's own name";
    EXPECT_FALSE(Form->Document().Modified());
    const QByteArray Saved = Dir.Read(QStringLiteral("acad.map"));
    EXPECT_TRUE(Saved.contains("OPEN=PLACER;")) << Saved.constData();
    EXPECT_TRUE(Saved.contains("Keep=1"));

    // The connection arrives through the event loop, so the wait has to keep it running.
    ASSERT_TRUE(mrltest::WaitUntil([&] { return Listener.hasPendingConnections(); }));
    QLocalSocket* Peer = Listener.nextPendingConnection();
    const QByteArray Expected = mapeditor::MapFileAnswerBytes(Map);
    QByteArray Got;
    // The bytes may come in pieces and are collected until enough are there. A peer that hangs up
    // early also ends the wait, so a short answer fails in the comparison below.
    ASSERT_TRUE(mrltest::WaitUntil([&] {
        Got += Peer->readAll();
        return Got.size() >= Expected.size() || Peer->state() != QLocalSocket::ConnectedState;
    }));
    EXPECT_EQ(Got, Expected);
    // Checks the length without the function that built Expected: two bytes for each UTF-16 unit,
    // plus one more unit at the end. For a path of 20 characters that is 2 * (8 + 20 + 1) = 58
    // bytes.
    EXPECT_EQ(Got.size(), 2 * (QStringLiteral("MAPFILE=").size() + Map.size() + 1));
}

// The attributes-as-data-fields switch of an opened map shows in its box, and the box's click
// is saved into the map beside every key the editor does not know.
TEST_F(FormNordeck, TheAttributesAsDataFieldsBoxShowsAndSavesTheKey)
{
    const String Map = Dir.File(QStringLiteral("acad.map"));
    Dir.Write(
        QStringLiteral("acad.map"),
        "[TextTypes]\nSYMBOLNAME=NAME;\nUnmappedAttributesAsDataFields=0\n[Foreign]\nKeep=1\n");
    Form->ProcessCommandLine(mapeditor::ParseNordeckCommandLine({Map}));
    QCheckBox* Box =
        Form->findChild<QCheckBox*>(QStringLiteral("ChkUnmappedAttributesAsDataFields"));
    ASSERT_NE(Box, nullptr);
    EXPECT_FALSE(Box->isChecked());
    // click() toggles the box and emits clicked as a user's click does; setChecked would not emit
    // clicked.
    Box->click();
    EXPECT_TRUE(Form->Document().Modified());
    Form->BtnSave->click();
    EXPECT_FALSE(Form->Document().Modified());
    const QByteArray Saved = Dir.Read(QStringLiteral("acad.map"));
    EXPECT_TRUE(Saved.contains("UnmappedAttributesAsDataFields=1")) << Saved.constData();
    EXPECT_TRUE(Saved.contains("SYMBOLNAME=NAME;"));
    EXPECT_TRUE(Saved.contains("Keep=1"));
}

TEST_F(FormNordeck, CancelAtCloseKeepsTheWindowAndWritesNoSettings)
{
    Form->Document().SetModified();
    int Asked = 0;
    Form->AskSaveChanges = [&Asked](const String&) { return ++Asked, QMessageBox::Cancel; };
    // close() returns false when the window refuses the close event.
    EXPECT_FALSE(Form->close());
    EXPECT_EQ(Asked, 1);
    EXPECT_TRUE(Form->isVisible());
    EXPECT_FALSE(QFile::exists(Dir.File(QStringLiteral("Nordeck.ini"))));

    Form->AskSaveChanges = [](const String&) { return QMessageBox::No; };
    EXPECT_TRUE(Form->close());
    // Answering No drops the changes to the map, yet the settings are written, because this time
    // the close goes through.
    EXPECT_TRUE(QFile::exists(Dir.File(QStringLiteral("Nordeck.ini"))));
}

TEST_F(FormNordeck, AFailedSaveAtCloseKeepsTheWindow)
{
    // A map in a folder that is gone cannot be written.
    Form->Document().SetMapFilename(Dir.File(QStringLiteral("gone/acad.map")));
    Form->Document().SetModified();
    Form->AskSaveChanges = [](const String&) { return QMessageBox::Yes; };
    // A modal box would hold close() in its own event loop. The timer is queued beforehand, fires
    // inside that loop and closes the box; with no box open it does nothing.
    QTimer::singleShot(0, [] {
        if (QWidget* Box = QApplication::activeModalWidget())
            Box->close();
    });
    EXPECT_FALSE(Form->close());
    // The failed save must leave the document modified, or the next close would lose the changes
    // without asking.
    EXPECT_TRUE(Form->Document().Modified());
    Form->Document().SetModified(false);
}

TEST_F(FormNordeck, ModesSwitchPagesAndKeepRows)
{
    // Each mode has its own rows. Import0=3,1|Red shows as 3 and 1|Red, while Export0=4|Blue,5
    // shows as 5 and 4|Blue: the export entry is stored the other way round, and the grid columns
    // keep their sides.
    Dir.Write(QStringLiteral("m.map"), "[Color]\nImport0=3,1|Red\nExport0=4|Blue,5\n");
    Form->OpenFile(Dir.File(QStringLiteral("m.map")));
    QTableWidget* Grid = Form->MapColor->Grid();
    ASSERT_EQ(Grid->rowCount(), 1);
    EXPECT_EQ(Grid->item(0, 1)->text(), QStringLiteral("1|Red"));
    // An unknown object name gives false too. Both tabs used here are also seen visible once, so a
    // misspelled name cannot pass unnoticed.
    auto Visible = [this](const char* ATab) {
        for (int I = 0; I < Form->PageControl->count(); ++I)
            if (Form->PageControl->widget(I)->objectName() == QLatin1String(ATab))
                return Form->PageControl->isTabVisible(I);
        return false;
    };
    EXPECT_TRUE(Visible("TabBlockDefs"));
    EXPECT_FALSE(Visible("TabAdvancedExport"));
    Form->RadioBtnExport->click();
    EXPECT_FALSE(Visible("TabBlockDefs"));
    EXPECT_TRUE(Visible("TabAdvancedExport"));
    // The items are fetched again after each switch, since the grid now shows the rows of the
    // other mode.
    EXPECT_EQ(Grid->item(0, 0)->text(), QStringLiteral("5"));
    EXPECT_EQ(Grid->item(0, 1)->text(), QStringLiteral("4|Blue"));
    Form->RadioBtnImport->click();
    EXPECT_EQ(Grid->item(0, 0)->text(), QStringLiteral("3"));
}

TEST_F(FormNordeck, TheTabArrowsScrollThePageTabsInEitherMode)
{
    // Narrower than the tabs: the tab bar shows its arrows.
    Form->PageControl->setFixedWidth(Form->PageControl->tabBar()->sizeHint().width() / 2);
    // Lets the layout react to the new width, so that the arrows exist before they are searched
    // for.
    QApplication::processEvents();
    QTabBar* Bar = Form->PageControl->tabBar();
    for (QRadioButton* Mode : {Form->RadioBtnImport, Form->RadioBtnExport}) {
        Mode->click();
        QApplication::processEvents();
        QToolButton* Right = nullptr;
        // The arrows are tool buttons inside the tab bar without a public accessor; the visible
        // one furthest right scrolls towards the later tabs.
        for (QToolButton* B : Bar->findChildren<QToolButton*>())
            if (B->isVisible() && (!Right || B->x() > Right->x()))
                Right = B;
        ASSERT_TRUE(Right) << Mode->objectName().toStdString() << ": no arrows";
        // Each mode hides some pages, so index 0 may be a hidden tab, whose position says nothing.
        // The first visible one is measured instead.
        int First = -1;
        for (int I = 0; First < 0 && I < Bar->count(); ++I)
            if (Bar->isTabVisible(I))
                First = I;
        const int Before = Bar->tabRect(First).left();
        Right->click();
        QApplication::processEvents();
        // Scrolling to the right moves the tabs to the left, so the left edge must become smaller.
        EXPECT_LT(Bar->tabRect(First).left(), Before) << Mode->objectName().toStdString();
    }
}

TEST_F(FormNordeck, ALayerDoubleClickedOpensItsRowWithTheFocusRight)
{
    Form->LoadDrawing(Dir.File(QStringLiteral("X.dxf")));
    CloseSummary();
    mapeditor::TOne2oneMapFrame* Page = Form->MapLayer;
    bool Existed = false;
    // Layer 0 already has a row with the value 5, so the double click has to open that row for
    // editing and not add a second one.
    Page->Model().Add(QStringLiteral("0"), QStringLiteral("5"), Existed);
    Page->Refresh();
    const auto Zero = Page->ListBoxFrom()->findItems(QStringLiteral("0"), Qt::MatchExactly);
    ASSERT_EQ(Zero.size(), 1);
    Form->activateWindow();
    Page->AddFromListbox(Page->ListBoxFrom()->row(Zero[0]));
    ASSERT_TRUE(Page->RowEditor());
    EXPECT_EQ(Page->RowEditor()->Row, 0);
    EXPECT_EQ(Page->RowEditor()->ComboBox1->currentText(), QStringLiteral("0"));
    EXPECT_EQ(Page->RowEditor()->ComboBox2->currentText(), QStringLiteral("5"));
    // In an editable combo box the focus may sit in its line edit. Where the desktop does not
    // activate the window, focus cannot be judged and the check passes.
    EXPECT_TRUE(Page->RowEditor()->ComboBox2->hasFocus() ||
                QApplication::focusWidget() == Page->RowEditor()->ComboBox2->lineEdit() ||
                !Form->isActiveWindow());
    Page->RowEditor()->ComboBox2->setCurrentText(QStringLiteral("7"));
    // Ending the edit carries the texts of the two combo boxes into the grid row.
    Page->EndEditRow();
    EXPECT_EQ(Page->Grid()->item(0, 1)->text(), QStringLiteral("7"));
}

TEST_F(FormNordeck, ASecondDrawingReplacesEveryListAndTheBlockInformation)
{
    Dir.Write(QStringLiteral("e.map"), "[System]\nApplication=ELPROCAD\n");
    Form->OpenFile(Dir.File(QStringLiteral("e.map")));
    Form->LoadDrawing(Dir.File(QStringLiteral("X.dxf")));
    CloseSummary();
    EXPECT_EQ(Form->TextPages->text(), QStringLiteral("2") + mapeditor::ToolText(53013))
        << "layers 1, 2 and FRAME";
    const QStringList& Blocks = Form->Data().Blocks.FromItems();
    // The index in the model's list is the row the click handler expects, so the handler can be
    // called directly.
    Form->MapFrameBlocks->OnFromClicked(int(Blocks.indexOf(QStringLiteral("RELAY"))));
    EXPECT_EQ(Form->MemoBlockDefInfo->topLevelItemCount(), 2) << "POS and EXTRA";
    EXPECT_TRUE(Form->Data().LayerDefs.FromItems().contains(QStringLiteral("FRAME")));

    Form->LoadDrawing(Fixture("ref_first.dxf"));
    CloseSummary();
    // The second drawing must replace the names of the first and not add to them; PLACER and FRAME
    // occur in the first one.
    EXPECT_FALSE(Form->Data().Blocks.FromItems().contains(QStringLiteral("PLACER")));
    EXPECT_FALSE(Form->Data().LayerDefs.FromItems().contains(QStringLiteral("FRAME")));
    EXPECT_FALSE(Form->MapLayer->Model().FromItems().contains(QStringLiteral("FRAME")));
    EXPECT_EQ(Form->Data().Attributes.FromItems(), QStringList{QStringLiteral("POS")});
    // The tree still held the tags of RELAY from the first drawing, so the load has to empty it.
    EXPECT_EQ(Form->MemoBlockDefInfo->topLevelItemCount(), 0);
    EXPECT_EQ(Form->LoadedDrawingData()->DrawingFilename, Fixture("ref_first.dxf"));
}

TEST_F(FormNordeck, ReceiversSitRowByRowAndTypedNamesGoBackToTheDrawingList)
{
    mapeditor::TFrameMapping* Frame = Form->MapFrameBlocks;
    const auto& Lists = Frame->ReceiverListBoxes();
    // Guards the indexes 0 to 4 used below. With three lists to a row, index 3 is row 2, column 1,
    // and index 4 is row 2, column 2.
    ASSERT_GE(Lists.size(), 5u);
    EXPECT_EQ(Lists[1]->y(), Lists[0]->y());
    EXPECT_EQ(Lists[2]->y(), Lists[0]->y());
    EXPECT_GT(Lists[3]->y(), Lists[0]->y() + Lists[0]->height()) << "the fourth starts row 2";
    EXPECT_EQ(Lists[3]->x(), Lists[0]->x());
    EXPECT_EQ(Lists[4]->x(), Lists[1]->x());
    EXPECT_EQ(Lists[0]->objectName(), QStringLiteral("ListBoxRELAY"));
    EXPECT_TRUE(Frame->findChild<QLabel*>(QStringLiteral("TextLabelWITHREFERENCE")));

    QStringList Shown;
    Frame->ShowInformation = [&Shown](const String& T) { Shown << T; };
    Frame->AskUserDefinedName = [] { return QStringLiteral("Xyz"); };
    // UserDefinedField and RemoveSelected take the receiver's index, while Receiver takes its key.
    const int Switch = Form->Data().Blocks.ReceiverByKey(QStringLiteral("SWITCH"));
    Frame->UserDefinedField(Switch);
    EXPECT_EQ(Frame->Receiver(QStringLiteral("SWITCH"))->count(), 1);
    // Xyz already sits in SWITCH, so a second receiver must refuse it, and the message ends with
    // the name of the holder. One message in all also shows that the first entry was accepted
    // silently.
    Frame->UserDefinedField(0);
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].endsWith(QStringLiteral("SWITCH"))) << Shown[0].toStdString();

    Frame->Receiver(QStringLiteral("SWITCH"))->item(0)->setSelected(true);
    Frame->RemoveSelected(Switch);
    EXPECT_EQ(Frame->Receiver(QStringLiteral("SWITCH"))->count(), 0);
    // Xyz never came from the drawing, yet once removed it is offered in the drawing list like any
    // other name.
    EXPECT_FALSE(
        Frame->ListBoxFrom()->findItems(QStringLiteral("Xyz"), Qt::MatchExactly).isEmpty());
}

// The program's menu texts name the receivers without their menu marks: "Page &number..." is the
// page number here.
TEST_F(FormNordeck, ReceiverNamesShowNoMenuMarks)
{
    // The shipped English texts of the program and the tools.
    struct TShippedTexts {
        // These initialisers run before the constructor body, so they keep the old folders before
        // it sets the new ones.
        String Tool = ToolStrings().ProgramFolder(), Program = ProgramStrings().ProgramFolder();
        TShippedTexts()
        {
            for (TToolLanguage* L : {&ToolStrings(), &ProgramStrings()}) {
                L->SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR") + u'/');
                // Drops the texts already loaded, so that later lookups do not use those of the
                // former folder.
                L->UnloadLanguage();
            }
        }
        // The two language objects are shared with the other tests. A destructor restores them
        // even when an ASSERT leaves the test early.
        ~TShippedTexts()
        {
            ToolStrings().SetProgramFolder(Tool);
            ProgramStrings().SetProgramFolder(Program);
            ToolStrings().UnloadLanguage();
            ProgramStrings().UnloadLanguage();
        }
    } Shipped;
    Form->AskSaveChanges = [](const String&) { return QMessageBox::No; };
    Form->close();
    // The fixture's window was built before the folders changed, so a new one is needed to pick up
    // the shipped texts. It has none of the fixture's hooks, hence ShowWarning is set again.
    Form = std::make_unique<TFormNordeck>(Dir.Path());
    Form->ShowWarning = [this](const String& T) { Warnings << T; };
    for (mapeditor::TFrameMapping* Frame :
         {Form->MapFrameBlocks, Form->MapFrameAttDefs, Form->MapFrameLayer})
        for (const QLabel* Label :
             Frame->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^TextLabel"))))
            EXPECT_FALSE(Label->text().contains(u'&') || Label->text().endsWith(u'.'))
                << Label->objectName().toStdString() << ": " << Label->text().toStdString();
    const auto* Page =
        Form->MapFrameAttDefs->findChild<QLabel*>(QStringLiteral("TextLabelPAGENUMBER"));
    ASSERT_TRUE(Page);
    // The loop above would also accept empty labels; this exact text proves that the shipped texts
    // were loaded.
    EXPECT_EQ(Page->text(), QStringLiteral("Page number"));
}

TEST_F(FormNordeck, ABrokenDrawingAtStartIsAWarningAndTheStartGoesOn)
{
    // A single byte is no valid drawing, so loading must fail. The failure has to arrive as one
    // warning that names the file, and the button for drawing information stays disabled.
    Dir.Write(QStringLiteral("y.dwg"), "x");
    Form->ProcessCommandLine(mapeditor::ParseNordeckCommandLine(
        {QStringLiteral("-DRAWING") + Dir.File(QStringLiteral("y.dwg"))}));
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_TRUE(Warnings[0].contains(Dir.File(QStringLiteral("y.dwg"))));
    EXPECT_FALSE(Form->BtnDrawingInfo->isEnabled());
}

} // namespace

/*
 * Drives the sub-drawing browser through its public commands and through mouse events sent to its
 * tree, against temporary files, test settings and a test project model. The usual path is: write
 * the root folder and selected path to the settings, call Prepare, act on the selected node, then
 * check what arrived in the settings, the host's recorded calls, the model or the disk. The
 * settings and the tree's current node are the shared state, so a test selects its node before it
 * calls a command. The fixture builds a fresh set of all of this for each test.
 */
#include "uikit/tree/SubDrawBrowser.h"
#include "uikit/tree/TestProjectModel.h"
#include "uikit/tree/tests/TreeTestSupport.h"

#include "foundation/Language.h"
#include "model/tests/ModelTestSettings.h"
#include "platform/ui/FolderModel.h"
#include "platform/ui/ShellTree.h"
#include "uicore/tests/UikitCoreTestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>

namespace {

TEST(SubDrawBrowser, UpNeverReachesARoot)
{
    // An empty Parent means that there is no step up. "/d/Sub" still gives "/d", but "/d" gives
    // nothing because its parent is the root "/"; "D:\Sub" stops in the same way before the drive
    // root. A trailing separator does not count as a level: "/d/Sub/Motors/" gives "/d/Sub".
    struct TCase {
        QString Root, Parent;
    };
    for (const TCase& C :
         {TCase{"/d/Sub/Motors", "/d/Sub"}, TCase{"/d/Sub/Motors/", "/d/Sub"},
          TCase{"/d/Sub", "/d"}, TCase{"/d", ""}, TCase{"/", ""},
          TCase{"D:\\Sub\\Motors", "D:\\Sub"}, TCase{"D:\\Sub", ""}, TCase{"", ""}}) {
        SCOPED_TRACE(C.Root.toStdString());
        EXPECT_EQ(TSubDrawBrowser::UpFolder(C.Root), C.Parent);
    }
}

// Holds one browser as the central widget of the host's main window, over a small folder tree: Sub
// with Valve.STD, and Sub/Motors with Motor.pro and Notes.txt. The constructor does not call
// Prepare, so a test that needs the tree calls PrepareAt first.
class SubDrawBrowserTest : public ::testing::Test {
protected:
    SubDrawBrowserTest()
    {
        Files.Write(QStringLiteral("Sub/Motors/Motor.pro"), "motor");
        Files.Write(QStringLiteral("Sub/Motors/Notes.txt"), "not shown");
        Files.Write(QStringLiteral("Sub/Valve.STD"), "valve");
        // The handle returned here keys the host's data, so the project has to be in the model
        // before the host can show it or make it active.
        Project = Model.AddProject(QStringLiteral("/d/Plant.pro"), QStringLiteral("Plant"));
        Host.Shown[Project] = 1;
        Host.Active = Project;
        Browser = new TSubDrawBrowser(Model, Host, &Host.Main);
        Browser->resize(300, 400);
        Host.Main.setCentralWidget(Browser);
        // The window is shown because the tests use visual rectangles and screen coordinates,
        // which need a laid-out widget.
        Host.Main.show();
    }
    // Serves files as well as folders: the result is an absolute path without a trailing
    // separator, the form in which the browser reports its selection.
    QString Folder(const QString& AName) const { return QDir(Files.File(AName)).absolutePath(); }
    // Roots the browser as the settings say.
    void PrepareAt(const QString& ARoot, const QString& ASelected)
    {
        // Both settings are written before Prepare, which takes its root and preselection from
        // them; a later change has no effect on the tree until Prepare runs again.
        Settings->SetSubRootFolder(ARoot);
        Settings->SetSubDrawingPath(ASelected);
        Browser->Prepare();
    }
    // Sends the event straight to the tree's viewport, so it is handled before the call returns.
    // AAt is in viewport coordinates. A release reports no held buttons, since Qt leaves the
    // released button out of that state, while a press or a move reports the left one as held.
    void Mouse(QEvent::Type AType, QPoint AAt, Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
    {
        QWidget* View = Browser->ShellTree->viewport();
        QMouseEvent E(AType, AAt, View->mapToGlobal(AAt), Qt::LeftButton,
                      AType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      AModifiers);
        QApplication::sendEvent(View, &E);
    }

    // Members are destroyed in reverse order, so the host, whose main window owns the browser,
    // goes first while the settings, texts, files and model still exist. Keep Host below them.
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts English;
    mrltest::TempDir Files;
    TTestProjectModel Model;
    TTestTreeHost Host;
    TTreeHandle Project = 0;
    // Owned by the host's main window, so the fixture does not delete it.
    TSubDrawBrowser* Browser = nullptr;
};

TEST_F(SubDrawBrowserTest, PreparedFromTheSettings)
{
    PrepareAt(Folder("Sub"), Folder("Sub/Motors"));
    EXPECT_TRUE(Browser->ShellTree->isEnabled());
    EXPECT_FALSE(Browser->FIsShowAll);
    // The tree reports its root with a trailing "/", while the settings and the selected folder
    // carry none.
    EXPECT_EQ(Browser->ShellTree->RootedAtFileSystemFolder(), Folder("Sub") + "/");
    EXPECT_EQ(Browser->FSelectedFolder, Folder("Sub/Motors"));
    EXPECT_EQ(Browser->ShellTree->SelectedFolder(), Folder("Sub/Motors"));
    // The filter shows the sub-drawings without regard to case, and no other files.
    const QModelIndex Root = Browser->ShellTree->rootIndex();
    QStringList Shown;
    for (int i = 0; i < Browser->ShellTree->Model()->rowCount(Root); ++i)
        Shown << Browser->ShellTree->Model()->index(i, 0, Root).data().toString();
    // Sorted so that the check does not depend on the order in which the folder model lists its
    // rows.
    Shown.sort();
    EXPECT_EQ(Shown, (QStringList{"Motors", "Valve.STD"}));

    // The selected path equal to the root in another case preselects nothing; "*" shows all.
    Browser->Prepare();
    Settings->SetSubDrawingPath(Folder("Sub").toUpper());
    Browser->Prepare();
    EXPECT_TRUE(Browser->FSelectedFolder.isEmpty());
    // "*" stands in the root setting for showing everything; the preselected path is still
    // honoured then.
    Settings->SetSubRootFolder(QStringLiteral("*"));
    Settings->SetSubDrawingPath(Folder("Sub/Motors"));
    Browser->Prepare();
    EXPECT_TRUE(Browser->FIsShowAll);
    EXPECT_EQ(Browser->FSelectedFolder, Folder("Sub/Motors"));
}

TEST_F(SubDrawBrowserTest, UpFromHereAndShowAll)
{
    PrepareAt(Folder("Sub/Motors"), QString());
    Browser->Up();
    // Up stores the new root in the settings as well as moving the tree, so the next Prepare
    // starts from the same folder.
    EXPECT_EQ(Settings->SubRootFolder(), Folder("Sub"));
    EXPECT_EQ(Browser->ShellTree->RootedAtFileSystemFolder(), Folder("Sub") + "/");
    // FromHere works on the selected node, so one is chosen first. It makes that folder both the
    // new root and the selected path.
    ASSERT_TRUE(Browser->ShellTree->SetSelectedFolder(Folder("Sub/Motors")));
    Browser->FromHere();
    EXPECT_EQ(Settings->SubRootFolder(), Folder("Sub/Motors"));
    EXPECT_EQ(Settings->SubDrawingPath(), Folder("Sub/Motors"));
    Browser->ShowAll();
    EXPECT_EQ(Settings->SubRootFolder(), QStringLiteral("*"));
    EXPECT_TRUE(Browser->FIsShowAll);
    // The root folder itself is no node of the tree: a node below it is selected.
    ASSERT_TRUE(Browser->ShellTree->SetSelectedFolder(Folder("Sub/Motors/Motor.pro")));
    // The menu items' states are set by this call. With everything shown there is no higher root
    // to go to, so Up and Show All are both disabled.
    Browser->PreparePopupMenu();
    EXPECT_FALSE(Browser->SubPopupUp->isEnabled());
    EXPECT_FALSE(Browser->SubPopupShowAll->isEnabled());
}

TEST_F(SubDrawBrowserTest, ADragStartsOnlyOutsideTheRectangleAroundThePress)
{
    PrepareAt(Folder("Sub"), Folder("Sub/Valve.STD"));
    const QModelIndex Valve = Browser->ShellTree->currentIndex();
    ASSERT_TRUE(Valve.isValid());
    const QPoint At = Browser->ShellTree->TextRect(Valve).center();
    QStringList Dragged;
    // The handler receives the prepared drag and just notes its first file, so the test can check
    // the payload without running a drag loop.
    Browser->OnStartDrag = [&Dragged](QDrag* Drag) {
        Dragged << Drag->mimeData()->urls().value(0).toLocalFile();
    };
    Mouse(QEvent::MouseButtonPress, At);
    EXPECT_TRUE(Browser->MouseDown);
    // The rectangle around the press is not symmetric at this distance: 8 pixels to the left are
    // still inside, 8 to the right are already outside and start the drag.
    Mouse(QEvent::MouseMove, At - QPoint(8, 0));
    EXPECT_TRUE(Dragged.isEmpty()) << "8 pixels left stay inside";
    Mouse(QEvent::MouseMove, At + QPoint(8, 0));
    EXPECT_EQ(Dragged, QStringList{Folder("Sub/Valve.STD")});
    Mouse(QEvent::MouseButtonRelease, At + QPoint(8, 0));
    EXPECT_FALSE(Browser->MouseDown);
    // Without a preview window a Ctrl+click places nothing; Insert drops it as a project.
    Host.Calls.clear();
    Mouse(QEvent::MouseButtonPress, At, Qt::ControlModifier);
    Mouse(QEvent::MouseButtonRelease, At, Qt::ControlModifier);
    EXPECT_TRUE(Host.Calls.empty());
    Browser->Insert();
    Browser->Place();
    EXPECT_EQ(Host.Calls, (std::vector<String>{"drop " + Folder("Sub/Valve.STD") + " 1",
                                               "place " + Folder("Sub/Valve.STD")}));
}

// A preview that records where it was asked to show a file.
class TRecordingPreview : public ISubDrawPreview {
public:
    struct TShow {
        String File;
        bool Show;
        QPoint At;
    };
    // The records live outside the preview because the browser owns the preview object; the test
    // reads them through its own vector.
    explicit TRecordingPreview(std::vector<TShow>& AShows) : FShows(AShows) {}
    void ShowSubDrawing(const String& AFile, bool AShow, QPoint AAt) override
    {
        FShows.push_back({AFile, AShow, AAt});
        // Showing is sticky: a call with AShow false leaves it as it was, and HidePreview is what
        // resets it.
        FShowing = FShowing || AShow;
    }
    bool IsProject() const override { return false; }
    bool IsShowing() const override { return FShowing; }
    void HidePreview() override { FShowing = false; }
    // The browser needs this width to place the preview on the left: with the tree starting at x =
    // 520 it opens at 520 - 180 = 340.
    int PreviewWidth() const override { return 180; }

private:
    std::vector<TShow>& FShows;
    bool FShowing = false;
};

TEST_F(SubDrawBrowserTest, ThePreviewOpensBesideTheTreeAwayFromTheNearerScreenEdge)
{
    std::vector<TRecordingPreview::TShow> Shows;
    Host.Preview = [&Shows] { return std::make_unique<TRecordingPreview>(Shows); };
    PrepareAt(Folder("Sub"), Folder("Sub/Valve.STD"));
    TShellTree* Tree = Browser->ShellTree;
    const QModelIndex Valve = Tree->currentIndex();
    ASSERT_TRUE(Valve.isValid());
    const int ScreenWidth = Tree->screen()->geometry().width();
    struct TCase {
        int WindowLeft;
        bool LeftOfTree;
    };
    // The first window lies at the left screen edge, so the preview opens at the tree's right
    // side. The second starts 20 pixels past the middle, so it opens on the left.
    for (const TCase& C : {TCase{0, false}, TCase{ScreenWidth / 2 + 20, true}}) {
        SCOPED_TRACE(C.WindowLeft);
        Host.Main.move(C.WindowLeft, 30);
        // Lets the window move take effect before screen positions are read from it.
        QCoreApplication::processEvents();
        const QPoint Node = Tree->viewport()->mapToGlobal(Tree->visualRect(Valve).topLeft());
        // Checks the precondition of the case: if the window system put the window elsewhere, the
        // expected side would be wrong.
        ASSERT_EQ(Node.x() > ScreenWidth / 2, C.LeftOfTree);
        Shows.clear();
        // The is-project test shows the file, forced.
        EXPECT_FALSE(Browser->IsProjectSelected());
        ASSERT_EQ(Shows.size(), 1u);
        EXPECT_EQ(Shows[0].File, Folder("Sub/Valve.STD"));
        EXPECT_TRUE(Shows[0].Show);
        const int TreeLeft = Tree->mapToGlobal(QPoint(0, 0)).x();
        EXPECT_EQ(Shows[0].At,
                  QPoint(C.LeftOfTree ? TreeLeft - 180 : TreeLeft + Tree->width(), Node.y()));
    }
    // A showing preview is not loaded again for the same node; another node loads it.
    Shows.clear();
    // Clearing the current node first makes the next line a real change of selection, which is
    // what raises a new request for the preview.
    Tree->setCurrentIndex(QModelIndex());
    Tree->setCurrentIndex(Valve);
    Browser->ShowViewWindow(true);
    ASSERT_EQ(Shows.size(), 1u);
    Browser->ShowViewWindow(true);
    EXPECT_EQ(Shows.size(), 1u) << "no request pending";
    Tree->setCurrentIndex(QModelIndex());
    Tree->setCurrentIndex(Valve);
    Browser->ShowViewWindow(true);
    EXPECT_EQ(Shows.size(), 1u) << "same node, still showing";
    ASSERT_TRUE(Tree->SetSelectedFolder(Folder("Sub/Motors/Motor.pro")));
    Browser->ShowViewWindow(true);
    ASSERT_EQ(Shows.size(), 2u);
    EXPECT_EQ(Shows[1].File, Folder("Sub/Motors/Motor.pro"));
    // For a file the selected folder is the one that contains it.
    EXPECT_EQ(Browser->FSelectedFolder, Folder("Sub/Motors"));
}

TEST_F(SubDrawBrowserTest, PopupMenuAndDelete)
{
    PrepareAt(Folder("Sub"), Folder("Sub/Valve.STD"));
    Browser->PreparePopupMenu();
    EXPECT_TRUE(Browser->SubPopupDelete->isEnabled());
    EXPECT_TRUE(Browser->SubPopupInsert->isVisible());
    // The selected node is a file, which cannot become the root.
    EXPECT_FALSE(Browser->SubPopupFromHere->isEnabled());
    EXPECT_FALSE(Browser->SubPopupSaveAs->isVisible()) << "the project has no page";
    TScriptedAnswerer Answers;
    // Answers are used up in order: 2 declines the first deletion and the file stays, 1 confirms
    // the second and it goes.
    Answers.ThenMessage(2).ThenMessage(1);
    Browser->Delete();
    EXPECT_TRUE(QFileInfo::exists(Folder("Sub/Valve.STD")));
    Browser->Delete();
    EXPECT_FALSE(QFileInfo::exists(Folder("Sub/Valve.STD")));
    EXPECT_TRUE(Answers.Asked()[0].Text.contains(QStringLiteral("Valve.STD")));
    Browser->ShellTree->setCurrentIndex(QModelIndex());
    Browser->PreparePopupMenu();
    EXPECT_FALSE(Browser->SubPopupDelete->isVisible());
    EXPECT_TRUE(Browser->SubPopupShowAll->isVisible());
}

TEST_F(SubDrawBrowserTest, RenamesStayInTheirFolder)
{
    PrepareAt(Folder("Sub"), Folder("Sub/Valve.STD"));
    ASSERT_TRUE(Browser->ShellTree->OnRename);
    TScriptedAnswerer Answers;
    Answers.ThenMessage(1).ThenMessage(1);
    const QModelIndex Valve = Browser->ShellTree->currentIndex();
    // A name with a path part would move the file: "../Valve.std" up a level, "x/Valve.std" into a
    // subfolder. Both are refused, and one answer is queued for each refusal.
    EXPECT_FALSE(Browser->ShellTree->OnRename(Valve, QStringLiteral("../Valve.std")));
    EXPECT_FALSE(Browser->ShellTree->OnRename(Valve, QStringLiteral("x/Valve.std")));
    EXPECT_TRUE(Browser->ShellTree->OnRename(Valve, QStringLiteral("Valve 2.std")));
    // Labels are edited only during the Rename command.
    EXPECT_FALSE(Browser->ShellTree->OnCanEdit(Valve));
}

TEST_F(SubDrawBrowserTest, TagValuesReachCopiesWithAsManyValues)
{
    const QString Motor = Folder("Sub/Motors/Motor.pro");
    const TTreeHandle P1 = Model.AddPage(Project, QStringLiteral("1"), QStringLiteral("Power"));
    const TTreeHandle P2 = Model.AddPage(Project, QStringLiteral("2"), QStringLiteral("Pumps"));
    // The number links the two sections: "Sec3=Motor" means that this page's values for Motor are
    // in TagValues3. On the second page Motor is Sec2, hence TagValues2, and the Valve entry is
    // passed over.
    Model.ReplaceSection(P1, QStringLiteral("DataTemplates"), {QStringLiteral("Sec3=Motor")});
    Model.ReplaceSection(P1, QStringLiteral("TagValues3"),
                         {"P=1", "U=2", "I=3", "N=4"}); // 4 lines against 5
    Model.ReplaceSection(P2, QStringLiteral("DataTemplates"),
                         {QStringLiteral("Sec1=Valve"), QStringLiteral("Sec2=Motor")});
    Model.ReplaceSection(P2, QStringLiteral("TagValues2"), {"P=0", "U=0", "I=0", "N=0", "F=0"});
    // Five values: the first page's copy has four lines and stays as it is, the second page's has
    // five and is replaced as a whole.
    const std::vector<String> New = {"P=7.5", "U=400", "I=15", "N=1450", "F=50"};
    Model.SubDrawings[Motor] = TSubDrawingContent{1, New};
    EXPECT_FALSE(Browser->SubdrawingFoundInActualProject(Folder("Sub/Motors/Notes.txt")));
    EXPECT_FALSE(Browser->SubdrawingFoundInActualProject(Folder("Sub/Gone.pro")));
    std::vector<String> Results;
    ASSERT_TRUE(Browser->UpdateDrawingModelData(Motor, Results));
    EXPECT_EQ(Model.SectionLines(P1, QStringLiteral("TagValues3")).size(), 4u);
    EXPECT_EQ(Model.SectionLines(P2, QStringLiteral("TagValues2")), New);
    // Just the page whose values were replaced is reported, and the project then counts as
    // unsaved.
    EXPECT_EQ(Results, std::vector<String>{QStringLiteral("Page 2: Pumps")});
    EXPECT_FALSE(Model.Saved(Project));
    // The command lists the result.
    Browser->UpdateInProject();
    // The page already holds the new values from the call above, and the command still produces
    // its list, with the template's name in the first line.
    ASSERT_EQ(Host.ListLines.size(), 2u);
    EXPECT_TRUE(Host.ListLines[0].contains(QStringLiteral("(Motor)")));
    // A file that cannot be read updates nothing.
    Model.SubDrawings.clear();
    Results.clear();
    EXPECT_FALSE(Browser->UpdateDrawingModelData(Motor, Results));
    EXPECT_TRUE(Results.empty());
}

TEST_F(SubDrawBrowserTest, TheHintShowsTheFileHeader)
{
    // Mixes single quotes, double quotes and bare words, which the header reader has to accept
    // alike. The two texts with an empty or blank value are left out of the hint.
    Files.Write(QStringLiteral("Sub/Pump.pro"),
                ".KvnCADProject F1 V17.0 F3 0 '' \"18.12.2026 14:30\" 1 F8 F9 F10 F11 F12 F13 "
                "F14 \"\" F16 1\r\n"
                ".Title 'Pump station' 0\r\n"
                ".Comment 'first line'\r\n"
                ".Comment second\r\n"
                ".ProText 'Plant name' \"North basin\"\r\n"
                ".ProText Empty \"\"\r\n"
                ".ProText Blank ' '\r\n"
                ".Page 1\r\n");
    PrepareAt(Folder("Sub"), Folder("Sub"));
    TShellTree* Tree = Browser->ShellTree;
    // Selects the file to find its row, then moves the pointer to the row's centre with no button
    // held. Returns that point for later mouse events.
    const auto Hover = [&](const QString& AFile) {
        EXPECT_TRUE(Tree->SetSelectedFolder(AFile));
        const QPoint At = Tree->visualRect(Tree->currentIndex()).center();
        QMouseEvent E(QEvent::MouseMove, At, Tree->viewport()->mapToGlobal(At), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Tree->viewport(), &E);
        return At;
    };
    const QString Pump = Folder("Sub/Pump.pro");
    const QPoint At = Hover(Pump);
    EXPECT_EQ(Browser->Hint(), "Pump station\r\nComments:\r\nfirst line\r\nsecond\r\n"
                               "Plant name:North basin|" +
                                   Pump);
    // The hint is one string split at "|": the part before it becomes the tool tip, the path after
    // it the status tip.
    EXPECT_EQ(Tree->viewport()->toolTip(), Browser->Hint().section('|', 0, 0));
    EXPECT_EQ(Tree->statusTip(), Pump);

    // A file without a readable header gives the path only; a folder too.
    const QString Valve = Folder("Sub/Valve.STD");
    Hover(Valve);
    EXPECT_EQ(Browser->Hint(), "|" + Valve);
    Hover(Folder("Sub/Motors"));
    EXPECT_EQ(Browser->Hint(), "|" + Folder("Sub/Motors"));

    // A text cut off by the tree's width leads the hint.
    Browser->resize(40, 400);
    Hover(Pump);
    EXPECT_TRUE(Browser->Hint().startsWith("Pump.pro\r\nPump station\r\n"))
        << Browser->Hint().toStdString();

    // Holding the left button on a file clears it; so does pointing at no node.
    Mouse(QEvent::MouseButtonPress, At);
    Mouse(QEvent::MouseMove, At);
    EXPECT_TRUE(Browser->Hint().isEmpty());
    Mouse(QEvent::MouseButtonRelease, At);
    Hover(Pump);
    EXPECT_FALSE(Browser->Hint().isEmpty());
    // A point far below the few rows. The selection stays on Pump.pro here, so the cleared hint
    // shows that it follows the pointer and not the selected node.
    QMouseEvent Below(QEvent::MouseMove, QPoint(5, 390),
                      Tree->viewport()->mapToGlobal(QPoint(5, 390)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(Tree->viewport(), &Below);
    EXPECT_TRUE(Browser->Hint().isEmpty());
}

} // namespace

// The interactive run's preparation: a silent import shows no dialog, a cancelled one still hands
// its mapping file and views back.

#include "plugins/dxfimport/gui/GuiImportRun.h"
#include "plugins/dxfimport/gui/ImportDialog.h"

#include "plugins/base/KvnDefs.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include "plugins/dxfimport/core/tests/DxfText.h"
#include "plugins/dxfimport/core/tests/HostWindow.h"
#include "plugins/dxfimport/core/tests/ViewFixtures.h"
#include "tests/testmain/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QWidget>

#include "libraries/automation/abi/AllSafe.h"

#include <gtest/gtest.h>

namespace {

using namespace dxfimport;

using dxftest::ViewFixture;

// Shared ground for these tests: a temporary folder stands in as home directory, so the files a
// run looks up or writes there stay apart from the user's own.
struct GuiRun : ::testing::Test {
    mrltest::TempDir Home;
    void SetUp() override
    {
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        KvnDefs().SetHomeDirectory(Home.Path());
    }
    // The shower is one hook shared by all runs, so a test that replaces it would affect the next.
    // A replaced lambda may also hold references to locals of a finished test; putting back the
    // plain Execute call drops them.
    void TearDown() override
    {
        TDwgImportRunX::DialogShower() = [](TFormImportDlg& D) { return D.Execute(); };
    }
};

// The dialog counter is static and keeps counting across runs, so the test compares it with its
// value beforehand and not with zero.
TEST_F(GuiRun, ASilentImportShowsNoDialog)
{
    const int Before = TDwgImportRunX::DialogsShown();
    TDwgImportRunX Run;
    String Map;
    TViews Views;
    EXPECT_TRUE(Run.Prepare(ViewFixture("views_R2000.dxf"), false, Map, Views));
    EXPECT_EQ(TDwgImportRunX::DialogsShown(), Before);
    // With no dialog to choose in, the mapping file still has to be filled in, here with the
    // default one.
    EXPECT_TRUE(Map.endsWith(QStringLiteral("ACAD.MAP")));
    EXPECT_TRUE(Views.empty()) << "the run takes the saved extents";
}

// The replaced shower plays the user: it picks a mapping file, loads the views, chooses one and
// returns false, which counts as cancelling. Prepare then has to return false and yet fill both of
// its output arguments.
TEST_F(GuiRun, CancelStillHandsBackTheMapFileAndTheViews)
{
    QString Label;
    TDwgImportRunX::DialogShower() = [&Label](TFormImportDlg& D) {
        D.SetMapFile(QStringLiteral("/maps/chosen.map"));
        D.LoadViews();
        D.ViewList()->setCurrentIndex(2);
        // QComboBox emits activated for a user's choice but not for setCurrentIndex, so the signal
        // is sent by hand to make the dialog react to the selection.
        D.ViewList()->activated(2);
        // The text is copied out here because the dialog is within reach only while the shower
        // runs.
        Label = D.LabelText();
        return false;
    };
    TDwgImportRunX Run;
    String Map;
    TViews Views;
    EXPECT_FALSE(Run.Prepare(ViewFixture("views_R2000.dxf"), true, Map, Views));
    EXPECT_EQ(Map, QStringLiteral("/maps/chosen.map"));
    ASSERT_EQ(Views.size(), 1u);
    EXPECT_EQ(Views[0].Name, QStringLiteral("Viewport (A) [1]"));
    EXPECT_EQ(Label, QStringLiteral("Import AutoCAD\u00ae 2000 (R15) DXF file"))
        << "the worker ran when the views were read";
    EXPECT_EQ(Run.Driver()->OpenCount(), 1) << "opened once for the information and the views";
}

} // namespace

namespace {

using namespace dxfimport;
using namespace kvn;

// Adds a host window for tests that import into a real drawing. It is created after the base
// set-up, when program folder and home directory are in place, and goes before the base tear-down.
struct GuiRunHost : GuiRun {
    std::unique_ptr<dxftest::THostWindow> Host;
    void SetUp() override
    {
        GuiRun::SetUp();
        Host = std::make_unique<dxftest::THostWindow>();
    }
    void TearDown() override
    {
        Host.reset();
        GuiRun::TearDown();
    }
};

TEST_F(GuiRunHost, ViewsLandOnPagesOfTheirOwnFittedToTheirFormats)
{
    const int Before = TDwgImportRunX::DialogsShown();
    const auto Drawing = Host->NewDrawing(1);
    const safe::IKvnPages Pages(safe::IKvnDrawing(Drawing).Get_Pages());
    auto Doc = TDxfSourceDocument::Open(ViewFixture("views_R2000.dxf"));
    // The view list comes from a document opened separately by the test, so captions and view data
    // can be compared with what the run makes of the same file.
    const TViewList List = FileInfoViews(*Doc);
    TDwgImportRunX Run;
    TImportRequest R;
    R.FileName = ViewFixture("views_R2000.dxf");
    R.Application = Host->Application();
    R.Drawing = Drawing;
    R.Page = Pages.Get_Item(0);
    R.Interactive = false;
    ASSERT_TRUE(Run.Prepare(R.FileName, false, R.MapFile, R.Views));
    // Must follow Prepare, which writes R.Views itself and leaves it empty for a silent import.
    R.Views = {List[4].Info.Views[0], List[5].Info.Views[0]}; // the two named views
    TLoadedDrawingInfo Info;
    ASSERT_TRUE(Run.Run(R, Info));
    EXPECT_EQ(TDwgImportRunX::DialogsShown(), Before) << "a silent run asks nothing";
    ASSERT_EQ(Pages.Get_Count(), 3);
    // Page 0 belongs to List[4] and page 1 to List[5]; the third page counted above is not
    // examined.
    for (int I = 0; I < 2; ++I) {
        const KvnPtr<IKvnPage> Page = Pages.Get_Item(I);
        const safe::IKvnPage P(Page);
        EXPECT_EQ(P.Get_PageNumber(), List[4 + I].Caption);
        EXPECT_FALSE(safe::IKvnPageSetup(P.Get_PageSetup()).Get_SizeName().isEmpty())
            << "fitted to a paper format";
        EXPECT_FALSE(P.Get_IsEmpty()) << "the view's part of the drawing, page " << I;
    }
}

// A silent run opens no window of its own, neither progress nor warnings; its warnings go to
// the log.
TEST_F(GuiRunHost, ASilentRunShowsNoWindowAndLogsItsWarnings)
{
    // The redirected state folder stays in force to the end of the test, covering both the run and
    // the later LogFileName call.
    mrltest::TempDir State;
    const mrltest::ScopedEnv StateHome("XDG_STATE_HOME", State.Path());
    // An ellipse tilted out of its plane is drawn with a warning at every log level.
    dxftest::TDxfText Dxf = dxftest::TDxfText().WithEntities(
        "0\nELLIPSE\n8\n0\n10\n50\n20\n50\n30\n0\n11\n10\n21\n0\n31\n5\n40\n0.5\n"
        "41\n0\n42\n6.283185307179586\n" +
        dxftest::TDxfText::Line("0", 0, 0, 100, 50));
    // The ellipse's major axis is (10, 0, 5): its z part of 5 is what tilts it. The flat line
    // beside it gives the import something ordinary to draw.
    Home.Write(QStringLiteral("tilted.dxf"), Dxf.Bytes());
    // Installed on the application, the filter sees the events of its widgets; isWindow keeps
    // child widgets out of the list. Returning false lets each event go on to its receiver.
    struct TShown : QObject {
        QStringList Titles;
        bool eventFilter(QObject* AObject, QEvent* AEvent) override
        {
            auto* W = qobject_cast<QWidget*>(AObject);
            if (AEvent->type() == QEvent::Show && W && W->isWindow())
                Titles << W->windowTitle();
            return false;
        }
    } Shown;
    const auto Drawing = Host->NewDrawing(1);
    TDwgImportRunX Run;
    TImportRequest R;
    R.FileName = Home.File(QStringLiteral("tilted.dxf"));
    R.Application = Host->Application();
    R.Drawing = Drawing;
    R.Page = safe::IKvnPages(safe::IKvnDrawing(Drawing).Get_Pages()).Get_Item(0);
    R.Interactive = false;
    ASSERT_TRUE(Run.Prepare(R.FileName, false, R.MapFile, R.Views));
    TLoadedDrawingInfo Info;
    // The filter covers Run alone. The result is checked after its removal, since a failing ASSERT
    // leaves the test at once.
    qApp->installEventFilter(&Shown);
    const bool Done = Run.Run(R, Info);
    qApp->removeEventFilter(&Shown);
    ASSERT_TRUE(Done);
    // The host's own windows may come up meanwhile.
    for (const char* Own : {"DWG/DXF import", "Warnings while importing"})
        EXPECT_FALSE(Shown.Titles.contains(QLatin1String(Own)))
            << Shown.Titles.join(u'|').toStdString();
    QFile Log(LogFileName());
    ASSERT_TRUE(Log.open(QIODevice::ReadOnly)) << LogFileName().toStdString();
    EXPECT_TRUE(Log.readAll().contains("Arcs rotated around X or Y axis is not supported"));
}

} // namespace

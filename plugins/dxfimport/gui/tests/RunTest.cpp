// The interactive run's preparation: a silent import shows no dialog, a cancelled one still hands
// its mapping file and views back.

#include "plugins/dxfimport/gui/GuiImportRun.h"
#include "plugins/dxfimport/gui/ImportDialog.h"

#include "plugins/base/KvnDefs.h"
#include "plugins/base/ToolLanguage.h"

#include "plugins/dxfimport/core/tests/ViewFixtures.h"
#include "tests/testmain/TestSupport.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace {

using namespace dxfimport;

using dxftest::ViewFixture;

struct GuiRun : ::testing::Test {
    mrltest::TempDir Home;
    void SetUp() override
    {
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        KvnDefs().SetHomeDirectory(Home.Path());
    }
    void TearDown() override
    {
        TDwgImportRunX::DialogShower() = [](TFormImportDlg& D) { return D.Execute(); };
    }
};

TEST_F(GuiRun, ASilentImportShowsNoDialog)
{
    const int Before = TDwgImportRunX::DialogsShown();
    TDwgImportRunX Run;
    String Map;
    TViews Views;
    EXPECT_TRUE(Run.Prepare(ViewFixture("views_R2000.dxf"), false, Map, Views));
    EXPECT_EQ(TDwgImportRunX::DialogsShown(), Before);
    EXPECT_TRUE(Map.endsWith(QStringLiteral("ACAD.MAP")));
    EXPECT_TRUE(Views.empty()) << "the run takes the saved extents";
}

TEST_F(GuiRun, CancelStillHandsBackTheMapFileAndTheViews)
{
    QString Label;
    TDwgImportRunX::DialogShower() = [&Label](TFormImportDlg& D) {
        D.SetMapFile(QStringLiteral("/maps/chosen.map"));
        D.LoadViews();
        D.ViewList()->setCurrentIndex(2);
        D.ViewList()->activated(2);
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

// The choice of the power-dissipation page on a template of the real program, written and read
// back by the program, through its automation object model in process.

#include "plugins/panel/gui/HeatPageDocument.h"

#include "automation/Application.h"
#include "automation/AutomationServices.h"
#include "main/automation/oldapp/tests/OldAppFixture.h"

using namespace panel;

namespace {

struct HeatPageInProgram : oldapptest::OldAppFixture {
    kvn::KvnPtr<kvn::IKvnDocument> Active()
    {
        return kvn::safe::IKvnApplication(kvn::AutomationApplication()).Get_ActiveDocument();
    }
    // The table frame of a dissipation page: a line across its width.
    void Frame(int page, int width)
    {
        using namespace kvn;
        const safe::IKvnDrawing drawing(safe::IKvnDocument(Active()).Get_Drawing());
        const KvnPtr<IKvnPage> p = safe::IKvnPages(drawing.Get_Pages()).Get_Item(page);
        const safe::IKvnLine line(
            safe::IKvnLines(safe::IKvnFigure(KvnPtr<IKvnFigure>(p)).Get_Lines()).Add());
        line.AddPoint(10000, 20000, 0);
        line.AddPoint(10000 + width, 20000, 0);
    }
};

} // namespace

TEST_F(HeatPageInProgram, TemplateWithTwoHeatPagesKeepsOne)
{
    for (const bool wider : {false, true}) {
        const char* name = wider ? "wide.PRO" : "narrow.PRO";
        std::int32_t h = NewProject(name, 4);
        // A wide and a narrow table page, titled as the template marks its dissipation pages.
        Frame(1, 390000);
        Frame(3, 270000);
        {
            TKvnHeatPageDocument made(Active());
            made.SetPageTitle(1, "HEAT");
            made.SetPageTitle(3, "HEAT");
            ASSERT_GT(made.PageRight(1), made.PageRight(3));
        }
        App.SaveWorkFile(h, Path(name));
        App.CloseProject(h, false);
        h = App.OpenProject(Path(name));
        ASSERT_NE(h, 0) << name;
        TKvnHeatPageDocument read(Active());
        ASSERT_EQ(read.PageCount(), 4);
        const int right1 = read.PageRight(1), right3 = read.PageRight(3);
        const int kept = ChooseHeatPage(read, "Power dissipation", wider);
        EXPECT_EQ(read.PageCount(), 3) << name;
        EXPECT_EQ(kept, wider ? 1 : 2) << name;
        EXPECT_EQ(read.PageTitle(kept), "Power dissipation") << name;
        EXPECT_EQ(read.PageRight(kept), wider ? right1 : right3) << name;
        for (int i = 0; i < read.PageCount(); ++i)
            EXPECT_NE(read.PageTitle(i), "HEAT") << name << i;
        App.CloseProject(h, false);
    }
}

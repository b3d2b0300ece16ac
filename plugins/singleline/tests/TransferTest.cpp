// The diagram pages moved into the project they were made from, in the real program.
#include "plugins/singleline/core/SLDKvnHost.h"
#include "plugins/singleline/core/SLDTransfer.h"

#include "libraries/automation/abi/AllSafe.h"

#include "automation/AutomationServices.h"
#include "plugins/singleline/tests/SLDProgram.h"

namespace {

using namespace sld;
using namespace kvn;

// Serves twice in the expectations: as the page number of the divider page and as its figure
// title.
const String Divider = QStringLiteral("Singleline diagram");

// Runs against the live application object. Project() and Diagram() each create a document and
// then pick it up through Active(), so a pointer to one document must be taken before the next is
// created.
struct TransferTest : sldtest::TProgramFixture {
    KvnPtr<IKvnApplication> Application;
    void SetUp() override
    {
        TProgramFixture::SetUp();
        Application = AutomationApplication();
    }
    void TearDown() override
    {
        // The application reference is let go before the base fixture takes the program down, so
        // it does not outlive it.
        Application = {};
        TProgramFixture::TearDown();
    }
    KvnPtr<IKvnDocument> Active() const
    {
        return safe::IKvnApplication(Application).Get_ActiveDocument();
    }
    static safe::IKvnPages Pages(const KvnPtr<IKvnDocument>& d)
    {
        // Fetched anew on each call, so counts and indexes reflect pages added or moved since the
        // last look.
        return safe::IKvnDrawing(safe::IKvnDocument(d).Get_Drawing()).Get_Pages();
    }
    static safe::IKvnPage Page(const KvnPtr<IKvnDocument>& d, int i)
    {
        return Pages(d).Get_Item(i);
    }
    static String Number(const KvnPtr<IKvnDocument>& d, int i)
    {
        return Page(d, i).Get_PageNumber();
    }
    // A project of that many pages numbered P0, P1, ...
    KvnPtr<IKvnDocument> Project(int pages)
    {
        NewProject("source.PRO", pages);
        KvnPtr<IKvnDocument> d = Active();
        for (int i = 0; i < pages; ++i)
            Page(d, i).Set_PageNumber(QStringLiteral("P%1").arg(i));
        return d;
    }
    // A diagram document of three pages numbered 1, 2, 3.
    KvnPtr<IKvnDocument> Diagram()
    {
        safe::IKvnDocuments(safe::IKvnApplication(Application).Get_Documents())
            .Add(String(), QStringLiteral("SL-Diagram"));
        KvnPtr<IKvnDocument> d = Active();
        // Tops the new document up to three pages, however few it starts with. The tests rely on
        // exactly three: they expect 4 pages after a divider is added and 13 after a copy into
        // ten.
        while (Pages(d).Get_Count() < 3)
            Pages(d).Add(0, String());
        // Index and number differ by one: the page at index 0 is numbered "1".
        for (int i = 0; i < 3; ++i)
            Page(d, i).Set_PageNumber(QString::number(i + 1));
        return d;
    }
};

TEST_F(TransferTest, WithoutADividerTheDiagramGetsANewFirstPage)
{
    const KvnPtr<IKvnDocument> source = Project(2);
    const KvnPtr<IKvnDocument> diagram = Diagram();
    // Nothing in this project was given page function 13, the value the bare-copy test uses to
    // mark a divider, so a page has to be made: 3 + 1 = 4.
    PrepareDividerPage(Application.Get(), diagram.Get(), source.Get(), Divider, false);
    ASSERT_EQ(Pages(diagram).Get_Count(), 4);
    EXPECT_EQ(Page(diagram, 0).Get_PageFunction(), 13);
    EXPECT_EQ(Number(diagram, 0), Divider);
    EXPECT_EQ(safe::IKvnFigure(KvnPtr<IKvnFigure>(Page(diagram, 0).Ptr())).Get_Title(), Divider);
    // The former first page has moved to index 1, so the divider was inserted and did not replace
    // it.
    EXPECT_EQ(Number(diagram, 1), QStringLiteral("1"));
}

// The new divider is laid out as the diagram's pages are: their sheet, and their title block,
// which shows the divider's title.
TEST_F(TransferTest, ANewDividerTakesTheSheetAndTitleBlockOfTheDiagramPages)
{
    const KvnPtr<IKvnDocument> source = Project(2);
    const KvnPtr<IKvnDocument> diagram = Diagram();
    // All three pages get the same title block, so the result does not depend on which of them
    // serves as the pattern.
    for (int i = 0; i < 3; ++i) {
        const safe::IKvnPage page = Page(diagram, i);
        safe::IKvnDocument(diagram).Set_ActivePage(page.Ptr());
        ASSERT_TRUE(
            safe::IKvnPage2(page.Ptr().Query<IKvnPage2>())
                .SetPageHeaderByNameAt(0, mrltest::SourceDir() +
                                              QStringLiteral("/data/Symbols/TITLE_A3.SYM")));
    }
    // Must be read before the divider is inserted. Afterwards index 0 is the divider itself, and
    // the comparison would hold it against its own setup.
    const safe::IKvnPageSetup model(Page(diagram, 0).Get_PageSetup());
    PrepareDividerPage(Application.Get(), diagram.Get(), source.Get(), Divider, false);
    ASSERT_EQ(Pages(diagram).Get_Count(), 4);
    const safe::IKvnPage divider = Page(diagram, 0);
    const safe::IKvnPageSetup setup(divider.Get_PageSetup());
    EXPECT_EQ(setup.Get_SizeName(), model.Get_SizeName());
    EXPECT_EQ(setup.Get_Width(), model.Get_Width());
    EXPECT_EQ(setup.Get_Height(), model.Get_Height());
    const safe::IKvnPage2 page(divider.Ptr().Query<IKvnPage2>());
    // An assertion rather than an expectation, because the next step reads header 0.
    ASSERT_EQ(page.Get_PageHeaderCount(), 1);
    const safe::IKvnSymbol header(page.Get_PageHeaders(0));
    EXPECT_EQ(safe::IKvnLibType(header.Get_LibType()).Get_Name().toUpper(),
              QStringLiteral("TITLE_A3.SYM"));
    EXPECT_EQ(divider.Get_PageFunction(), 13);
    EXPECT_EQ(Number(diagram, 0), Divider);
}

TEST_F(TransferTest, ADividerPageIsCopiedBare)
{
    const KvnPtr<IKvnDocument> source = Project(3);
    const safe::IKvnPage divider = Page(source, 1);
    // Turns the middle page of the project into its divider, so the page has to be found by its
    // function and not by being first or last.
    divider.Set_PageFunction(13);
    const safe::IKvnFigure figure(KvnPtr<IKvnFigure>(divider.Ptr()));
    // A symbol, a line and a text are placed on the source divider so that the empty counts below
    // prove they were left behind.
    divider.PlaceSymbol(50000, 50000, 0,
                        mrltest::SourceDir() + QStringLiteral("/data/Symbols/IEC_FUSE.SYM"));
    const safe::IKvnLine line(safe::IKvnLines(figure.Get_Lines()).Add());
    line.AddPoint(10000, 10000, 0);
    line.AddPoint(90000, 10000, 0);
    safe::IKvnTexts(figure.Get_Texts()).Add(TKvnPoint3D{20000, 20000, 0}, QStringLiteral("Old"));
    const KvnPtr<IKvnDocument> diagram = Diagram();
    PrepareDividerPage(Application.Get(), diagram.Get(), source.Get(), Divider, false);
    ASSERT_EQ(Pages(diagram).Get_Count(), 4);
    const safe::IKvnPage first = Page(diagram, 0);
    EXPECT_EQ(first.Get_PageFunction(), 13);
    EXPECT_EQ(safe::IKvnSymbols(first.Get_Symbols()).Get_Count(), 0);
    const safe::IKvnFigure copied(KvnPtr<IKvnFigure>(first.Ptr()));
    EXPECT_EQ(safe::IKvnLines(copied.Get_Lines()).Get_Count(), 0);
    EXPECT_EQ(safe::IKvnArcs(copied.Get_Arcs()).Get_Count(), 0);
    // Of its texts only the chapter's name is left, across the middle of its frame.
    const safe::IKvnTexts texts(copied.Get_Texts());
    ASSERT_EQ(texts.Get_Count(), 1);
    // The text "Old" from the source is gone; the one text left is the name passed in.
    EXPECT_EQ(safe::IKvnText(texts.Get_Item(0)).Get_Text(), Divider);
    EXPECT_EQ(Number(diagram, 0), Divider);
}

TEST_F(TransferTest, DiagramPagesBecomeTheLastOrTheFirstPages)
{
    for (const bool first : {false, true}) {
        const KvnPtr<IKvnDocument> source = Project(10);
        // Kept to recognise the project afterwards: the copy must leave it, not the diagram, as
        // the active document.
        const int32_t handle = safe::IKvnDocument(source).Get_Handle();
        const KvnPtr<IKvnDocument> diagram = Diagram();
        CopyDiagramPages(Application.Get(), diagram.Get(), source.Get(), first);
        const KvnPtr<IKvnDocument> active = Active();
        ASSERT_EQ(safe::IKvnDocument(active).Get_Handle(), handle);
        ASSERT_EQ(Pages(active).Get_Count(), 13);
        // Index of the first moved page. Behind ten pages the diagram takes 10, 11 and 12; in
        // front it takes 0, 1 and 2, which pushes P0 to index 3.
        const int at = first ? 0 : 10;
        // The first moved page keeps its number "1", while the two after it are expected with an
        // "S" in front.
        EXPECT_EQ(Number(active, at), QStringLiteral("1")) << first;
        EXPECT_EQ(Number(active, at + 1), QStringLiteral("S2")) << first;
        EXPECT_EQ(Number(active, at + 2), QStringLiteral("S3")) << first;
        EXPECT_EQ(Number(active, first ? 3 : 0), QStringLiteral("P0")) << first;
        EXPECT_EQ(safe::IKvnPage(safe::IKvnDocument(active).Get_ActivePage()).Get_PageIndex(), at);
        // Each round closes its project, since the next one creates another under the same name.
        safe::IKvnDocument(active).Set_Saved(true);
        safe::IKvnDocument(active).Close(false, String());
    }
}

} // namespace

// Pages, the pages of a project, page setup and reference rulers, and virtual pages.

#include "automation/model/OlePage.h"
#include "automation/model/OleText.h"
#include "automation/model/tests/ModelTransport.h"
#include "automation/model/tests/ModelWindowFixture.h"
#include "document/DocPages.h"
#include "document/PageReference.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HandleTable.h"
#include "model/DrawSwitches.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/Texts.h"
#include "model/tests/ModelTestSupport.h"
#include "printing/tests/CupsTestSupport.h"
#include "printing/tests/PdfTestSupport.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uikit/TabSet.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QResizeEvent>

using namespace kvn;
using namespace modeltest;

namespace {

// The fixture looks at a page from two sides: through the wrappers a client uses, and directly in
// the model. Most tests act on one side and check on the other. Both sides count pages from 0.
struct PageTest : ModelTransportTest, MainWindowFixture {
    TRef Pages;
    void SetUp() override
    {
        ModelTransportTest::SetUp();
        Start();
        Pages = Share(TKvnPages::GetOleWrapper(Second->Drawing(), Second, AutomationApplication()));
    }
    // The wrapper of the page collection is dropped while the transport is still up and before the
    // window and its drawing go.
    void TearDown() override
    {
        Pages = {};
        ModelTransportTest::TearDown();
        Stop();
    }
    // Takes literals and hands them to the base method. The qualification is needed because this
    // method hides the one it calls.
    TAnswer Call(const TRef& AObject, const char* AInterface, const char* AMember,
                 const QVariantList& AIn = {})
    {
        return ModelTransportTest::Call(AObject, QString::fromLatin1(AInterface),
                                        QString::fromLatin1(AMember), AIn);
    }
    // A list of parameters travels as one single value behind the name; it is not spread over the
    // argument list. Without parameters a 0 is sent in its place.
    TAnswer ByName(const TRef& AObject, const char* AName, const QVariant& AParams = 0)
    {
        return Call(AObject, "IKvnBase", "ExecuteByName", {QString::fromLatin1(AName), AParams});
    }
    int Count() { return Call(Pages, "IKvnPages", "Get_Count").Value().toInt(); }
    TRef Item(int AIndex) { return Call(Pages, "IKvnPages", "Get_Item", {AIndex}).Object(); }
    TDrawing& Project() const { return *Second->Drawing(); }
    TDocPage* ModelPage(int AIndex) const { return Project().Pages()->Page(AIndex); }
    // Pages appended until the project holds ACount.
    void Grow(int ACount)
    {
        // Pages are only ever added, so a project that already holds ACount or more stays as it
        // is. ASSERT leaves the loop if Add fails, which would otherwise never end; it returns
        // from this helper only, not from the test.
        while (Count() < ACount)
            ASSERT_EQ(Call(Pages, "IKvnPages", "Add", {0, QString()}).Code, S_OK);
    }
    // AWindow at 900 x 700, its view set by the paint that the resize posts.
    static void SizeAndPaint(TDocWindow* AWindow)
    {
        // The old size is kept because the event below needs both. Qt holds back the resize event
        // of a widget that is not shown, so it is sent by hand.
        const QSize Old = AWindow->size();
        AWindow->resize(900, 700);
        QResizeEvent Resized(QSize(900, 700), Old);
        QCoreApplication::sendEvent(AWindow, &Resized);
        AWindow->RepaintFormAndCursor();
        // Limited to the one event type, so that the delayed repaint is carried out now and other
        // posted events stay in the queue.
        QCoreApplication::sendPostedEvents(AWindow, DocWindowEventType(wm_RepaintAfterResize));
    }
};

// A tool that renumbers writes one page's number after the other: the window's page tabs show
// each number as it is written.
TEST_P(PageTest, ThePageTabsShowANumberWrittenAtOnce)
{
    Grow(4);
    ASSERT_TRUE(Second->PageTabSet());
    // The third page gets "4", so a number is never confused with a position: a tab that merely
    // showed its index plus one would fail there.
    const char* Numbers[] = {"1", "2", "4", "5"};
    for (int I = 0; I < 4; ++I) {
        ASSERT_EQ(
            Call(Item(I), "IKvnPage", "Set_PageNumber", {QString::fromLatin1(Numbers[I])}).Code,
            S_OK);
        // Checked inside the loop: a tab row refreshed only after the last write would pass the
        // check below but not this one.
        EXPECT_EQ(Second->PageTabSet()->Tabs().value(I), QString::fromLatin1(Numbers[I]));
    }
    EXPECT_EQ(Second->PageTabSet()->Tabs(), (QStringList{"1", "2", "4", "5"}));
}

TEST_P(PageTest, ItemsAreCheckedAndTwoWrappersOfAPageAreTheSameObject)
{
    Grow(3);
    ASSERT_EQ(Count(), 3);
    // With three pages, 3 is the first index beyond the end.
    const TAnswer Past = Call(Pages, "IKvnPages", "Get_Item", {3});
    EXPECT_EQ(Past.Code, E_FAIL);
    EXPECT_EQ(Past.Description, QStringLiteral("List index out of bounds (3)"));
    EXPECT_EQ(Call(Pages, "IKvnPages", "Get_Item", {-1}).Code, E_FAIL);
    // Two separate requests for the same page. Both versions of IsSameObject must see through the
    // wrappers to the page itself, and the handle must be the model's own.
    const TRef Last = Item(2);
    const TRef Again = Item(2);
    EXPECT_EQ(Call(Last, "IKvnPage", "Get_PageIndex").Value().toInt(), 2);
    EXPECT_TRUE(Call(Last, "IKvnBase", "IsSameObject", {Arg(Again)}).Value().toBool());
    EXPECT_TRUE(Call(Last, "IKvnPage2", "IsSameObject", {Arg(Again)}).Value().toBool());
    EXPECT_FALSE(Call(Last, "IKvnPage2", "IsSameObject", {Arg(Item(0))}).Value().toBool());
    EXPECT_EQ(Call(Last, "IKvnBase", "Get_Handle").Value().toUInt(),
              ModelPage(2)->AutomationHandle());
    // The range reaches past the end and is cut to the three pages there are, where a single index
    // beyond the end is an error.
    EXPECT_EQ(Call(Pages, "Collection", "Range", {0, 10}).Objects().size(), 3);
}

TEST_P(PageTest, AddAndInsertGoThroughTheNewPageRoutine)
{
    Grow(2);
    // An unusual grid marks this page, so that a copy of its format can be recognised below.
    ModelPage(1)->SetGrid(7500);
    const TAnswer Added = Call(Pages, "IKvnPages", "Add", {0, QString()});
    ASSERT_EQ(Added.Code, S_OK) << Added;
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(Call(Added.Object(), "IKvnPage", "Get_PageIndex").Value().toInt(), 2);
    // In the middle the new page copies the format of the page it is put before.
    const TAnswer Inserted = Call(Pages, "IKvnPages", "Insert", {1, 0, QString()});
    ASSERT_EQ(Inserted.Code, S_OK) << Inserted;
    EXPECT_EQ(Count(), 4);
    // The new page takes index 1 and the marked page moves on to 2, so the grid of 7500 found at
    // index 1 is a copied one.
    EXPECT_EQ(Call(Inserted.Object(), "IKvnPage", "Get_PageIndex").Value().toInt(), 1);
    EXPECT_EQ(ModelPage(1)->Grid(), 7500);
    // An index equal to the number of pages is accepted and means appending.
    const TAnswer AtEnd = Call(Pages, "IKvnPages", "Insert", {4, 0, QString()});
    ASSERT_EQ(AtEnd.Code, S_OK) << AtEnd;
    EXPECT_EQ(Count(), 5);
    EXPECT_EQ(Call(AtEnd.Object(), "IKvnPage", "Get_PageIndex").Value().toInt(), 4);
    // A template that cannot be read adds nothing: an error, not a page.
    const TAnswer Bad =
        Call(Pages, "IKvnPages", "Add", {0, Dir.File(QStringLiteral("missing.tpl"))});
    EXPECT_NE(Bad.Code, S_OK);
    EXPECT_EQ(Count(), 5);
}

TEST_P(PageTest, DeletePagesClampsTheRange)
{
    Grow(4);
    // The two numbers are the first and the last page, both included. From 3 to 2 is an empty
    // range, which succeeds and deletes nothing; from 1 to 2 takes two of the four pages.
    ASSERT_EQ(Call(Pages, "IKvnPages", "DeletePages", {3, 2}).Code, S_OK);
    EXPECT_EQ(Count(), 4);
    ASSERT_EQ(Call(Pages, "IKvnPages", "DeletePages", {1, 2}).Code, S_OK);
    EXPECT_EQ(Count(), 2);
    // A project keeps one page: the last one is cleared instead.
    ModelPage(0)->InsertLine(new TGdrLine(2, ls_Solid, 250, 0, 0));
    // The range is cut to the pages that exist. It covers both of them, yet one page remains, and
    // the line just put on page 0 must be gone from it.
    ASSERT_EQ(Call(Pages, "IKvnPages", "DeletePages", {-5, 1000}).Code, S_OK);
    EXPECT_EQ(Count(), 1);
    EXPECT_TRUE(ModelPage(0)->Empty());
}

TEST_P(PageTest, CopyPageParametersCopiesAPageToAnotherPlace)
{
    Grow(2);
    ModelPage(0)->SetPageNumber(QStringLiteral("7"));
    ModelPage(0)->SetGrid(12500);
    // One parameter too few: the flag at position 1 reports false and no page is added.
    const TAnswer Short = ByName(Pages, "CopyPageParameters", QVariantList{0, 2, false});
    EXPECT_FALSE(Short.Value(1).toBool());
    EXPECT_EQ(Count(), 2);
    EXPECT_TRUE(
        ByName(Pages, "CopyPageParameters", QVariantList{5, 0, false, false}).Value(1).toBool());
    // Page 5 does not exist in a project of two. The call above reports true nevertheless, but
    // nothing is copied.
    EXPECT_EQ(Count(), 2);

    // The parameters begin with the source page and the place for the copy. The third decides
    // whether the page number is copied too: with true the copy is also numbered 7, with false, as
    // further below, it is not. The grid is copied either way.
    const TAnswer Kept = ByName(Pages, "CopyPageParameters", QVariantList{0, 2, true, false});
    ASSERT_EQ(Kept.Code, S_OK) << Kept;
    ASSERT_EQ(Count(), 3);
    EXPECT_EQ(ModelPage(2)->PageNumber(), QStringLiteral("7"));
    EXPECT_EQ(ModelPage(2)->Grid(), 12500);
    // The copy must be a page of its own and not the same object listed twice.
    EXPECT_NE(ModelPage(2), ModelPage(0));

    ASSERT_EQ(ByName(Pages, "CopyPageParameters", QVariantList{0, 3, false, false}).Code, S_OK);
    ASSERT_EQ(Count(), 4);
    EXPECT_NE(ModelPage(3)->PageNumber(), QStringLiteral("7"));
    EXPECT_EQ(ModelPage(3)->Grid(), 12500);
}

TEST_P(PageTest, ADeletedPageLeavesTheProjectAndGoesWithItsWrapper)
{
    Grow(3);
    ModelPage(1)->SetPageNumber(QStringLiteral("gone"));
    TRef Page = Item(1);
    // The handle is read before the page is deleted, because afterwards index 1 belongs to the
    // page that followed it.
    const std::uint32_t Id = ModelPage(1)->AutomationHandle();
    ASSERT_EQ(Call(Page, "IKvnPage", "Delete").Code, S_OK);
    EXPECT_EQ(Count(), 2);
    // The wrapper keeps the detached page until it is released.
    EXPECT_EQ(Call(Page, "IKvnPage", "Get_PageNumber").Value().toString(), QStringLiteral("gone"));
    // The page is no longer in the project, so it has no index. Printing fails for it, while
    // deleting it a second time succeeds without effect.
    EXPECT_EQ(Call(Page, "IKvnPage", "Get_PageIndex").Value().toInt(), -1);
    EXPECT_NE(Call(Page, "IKvnPage", "Print").Code, S_OK);
    EXPECT_EQ(Call(Page, "IKvnPage", "Delete").Code, S_OK);
    // The handle stays valid for as long as the wrapper keeps the page; releasing the wrapper ends
    // both.
    EXPECT_NE(Handles().Lookup(Id), nullptr);
    Release(Page);
    EXPECT_EQ(Handles().Lookup(Id), nullptr);
}

TEST_P(PageTest, PageDataAndItsErrors)
{
    const TRef Page = Item(0);
    TDocPage& P = *ModelPage(0);
    EXPECT_EQ(Call(Page, "IKvnPage", "PageRect", {2 | 4 | 16}).Value().toList(),
              (QVariantList{0, 0, 0, 0}));
    // The count itself is the first index out of range, whatever number of entries the page has.
    const int Locals = Call(Page, "IKvnPage", "Get_LocalUserDataCount").Value().toInt();
    const TAnswer Local = Call(Page, "IKvnPage", "Get_LocalUserData", {Locals});
    EXPECT_EQ(Local.Code, E_FAIL);
    EXPECT_EQ(Local.Description, QStringLiteral("List index out of bounds (%1)").arg(Locals));
    // A missing page header gives an empty object, unlike missing user data, which is an error.
    EXPECT_TRUE(Call(Page, "IKvnPage2", "Get_PageHeaders", {2}).Object().IsNull());
    EXPECT_EQ(Call(Page, "IKvnPage2", "Get_PageHeaderCount").Value().toInt(), 0);
    // A device context is refused on both transports, and the text must name the call to use in
    // its place.
    const TAnswer Dc = Call(Page, "IKvnPage", "DrawToDC", {0, 0, 0, 100, 100});
    EXPECT_EQ(Dc.Code, E_NOTIMPL);
    EXPECT_TRUE(Dc.Description.contains(QStringLiteral("DrawToImage")));
    EXPECT_EQ(Call(Page, "IKvnPage2", "Get_ReservedValue").Code, E_NOTIMPL);
    EXPECT_TRUE(Call(Page, "IKvnPage", "Get_ReservedObject").Object().IsNull());
    // Written through an interface and read by name: both have to lead to the same value of the
    // page.
    ASSERT_EQ(Call(Page, "IKvnPage3", "Set_Grid", {5000}).Code, S_OK);
    EXPECT_EQ(ByName(Page, "GetGridValue").Value().toInt(), 5000);
    ASSERT_EQ(ByName(Page, "SetPageTime", 0x5A2B3C4D).Code, S_OK);
    EXPECT_EQ(P.PageTime(), 0x5A2B3C4D);
    ASSERT_EQ(ByName(Page, "SetPageDataName", QStringLiteral("Feeder")).Code, S_OK);
    EXPECT_EQ(ByName(Page, "GetPageDataName").Value().toString(), QStringLiteral("Feeder"));
    EXPECT_EQ(Call(Page, "IKvnPage4", "Get_RefID", {3}).Description,
              QStringLiteral("Aspect not supported"));
    // Aspect 1 is the location and aspect 0 the function, so each can be read through either pair
    // of methods. Aspect 3 is refused above.
    const TAnswer Location = Call(Page, "IKvnPage", "Set_LocationRefID", {QStringLiteral("+A1")});
    ASSERT_EQ(Location.Code, S_OK) << Location;
    EXPECT_EQ(Call(Page, "IKvnPage", "Get_LocationRefID").Value().toString(),
              QStringLiteral("+A1"));
    EXPECT_EQ(Call(Page, "IKvnPage4", "Get_RefID", {1}).Value().toString(), QStringLiteral("+A1"));
    ASSERT_EQ(Call(Page, "IKvnPage4", "Set_RefID", {0, QStringLiteral("=G1")}).Code, S_OK);
    EXPECT_EQ(Call(Page, "IKvnPage", "Get_FunctionRefID").Value().toString(),
              QStringLiteral("=G1"));
    // Setting the function must not disturb the location stored beside it.
    EXPECT_EQ(Call(Page, "IKvnPage", "Get_LocationRefID").Value().toString(),
              QStringLiteral("+A1"));
}

TEST_P(PageTest, HighlightedObjectsCountByKindAndMask)
{
    TDocPage& P = *ModelPage(0);
    auto* Line = new TGdrLine(2, ls_Solid, 250, 0, 0);
    P.InsertLine(Line);
    Line->SetPermanentSelectionActive(true);
    auto* Text = new TGdrText(QStringLiteral("T"), 0, 2500, 0, to_LB, 0, T3DLongPoint{});
    Text->SetTextType(tt_FreeText);
    P.InsertText(Text);
    Text->SetPermanentSelectionActive(true);
    const TRef Page = Item(0);
    // Kind and Exclude are the two arguments of the call, Expected the number of objects that
    // remain.
    struct TCase {
        int Kind;
        int Exclude;
        int Expected;
    };
    // The page holds one highlighted line and one highlighted free text. Kind 1 counts both, kinds
    // 0 and 2 neither. Exclude is a set of bits: 1 and 8 take nothing away here, 16 and 256 take
    // one object each, and both together leave 2 - 2 = 0.
    for (const TCase& C :
         {TCase{0, 0, 0}, TCase{2, 0, 0}, TCase{1, 0, 2}, TCase{1, 1, 2}, TCase{1, 8, 2},
          TCase{1, 16, 1}, TCase{1, 256, 1}, TCase{1, 256 | 16, 0}}) {
        EXPECT_EQ(Call(Page, "IKvnPage3", "Get_HighlightedObjectsCount", {C.Kind, C.Exclude})
                      .Value()
                      .toInt(),
                  C.Expected)
            << "kind " << C.Kind << " exclude " << C.Exclude;
    }
    // A negative mask is an error, not a set with every bit on.
    EXPECT_NE(Call(Page, "IKvnPage3", "Get_HighlightedObjectsCount", {1, -1}).Code, S_OK);
}

TEST_P(PageTest, SetupAndReferenceRulers)
{
    const TRef Page = Item(0);
    TDocPage& P = *ModelPage(0);
    P.SetSize(QStringLiteral("U1|297000,297000,20000,10000,10000,10000"));
    const TRef Setup = Call(Page, "IKvnPage", "Get_PageSetup").Object();
    // The size is kept as one text, a name followed by the measures. Setting the width must
    // exchange the first measure and leave the name, the height and the margins alone.
    ASSERT_EQ(Call(Setup, "IKvnPageSetup", "Set_Width", {420000}).Code, S_OK);
    EXPECT_EQ(P.SizeName(), QStringLiteral("U1|420000,297000,20000,10000,10000,10000"));
    EXPECT_EQ(Call(Setup, "IKvnPageSetup", "Get_Width").Value().toInt(), 420000);
    // 1 stands for a vertical page and 2 for a horizontal one.
    ASSERT_EQ(Call(Setup, "IKvnPageSetup", "Set_Orientation", {1}).Code, S_OK);
    EXPECT_TRUE(P.Vertical());
    ASSERT_EQ(Call(Setup, "IKvnPageSetup", "Set_Orientation", {2}).Code, S_OK);
    EXPECT_FALSE(P.Vertical());

    // The frame: the sheet inside its margins, as left, bottom, right, top.
    P.SetSize(QStringLiteral("A3|420000,297000,-20000,-10000,-10000,-10000"));
    // The margins are 20000 at the left and 10000 at the other sides. That gives 20000 and 10000
    // for the lower left corner, 420000 - 10000 = 410000 for the right edge and 297000 - 10000 =
    // 287000 for the top.
    EXPECT_EQ(ByName(Page, "GetFrameRect").Value().toList(),
              (QVariantList{20000, 10000, 410000, 287000}));

    const TRef Ref = Call(Page, "IKvnPage", "Get_PageReference").Object();
    ASSERT_EQ(Call(Ref, "IKvnPageReference", "Set_MainRef", {2}).Code, S_OK);
    // 3 is out of range. The value set before must survive the refused call.
    const TAnswer Bad = Call(Ref, "IKvnPageReference", "Set_MainRef", {3});
    EXPECT_EQ(Bad.Code, E_INVALIDARG);
    EXPECT_EQ(Call(Ref, "IKvnPageReference", "Get_MainRef").Value().toInt(), 2);
    // The ruler object works on the page's own ruler and not on a copy: what is set through it is
    // looked up in the model below.
    const TRef X = Call(Ref, "IKvnPageReference", "Get_XRef").Object();
    ASSERT_EQ(Call(X, "IKvnBasePageRef", "Set_Position", {1500, -2500}).Code, S_OK);
    ASSERT_EQ(Call(X, "IKvnBasePageRef", "Set_FirstRef", {QStringLiteral("A")}).Code, S_OK);
    EXPECT_EQ(P.PageReference()->XRef()->Position(), (TLongPoint{1500, -2500}));
    EXPECT_EQ(Call(X, "IKvnBasePageRef", "Get_Position").Value().toList(),
              (QVariantList{1500, -2500}));
    EXPECT_EQ(P.PageReference()->XRef()->FirstRef(), QStringLiteral("A"));
    ASSERT_EQ(ByName(Page, "SetPageRefYSpacing", 4200).Code, S_OK);
    EXPECT_EQ(P.PageReference()->YRef()->Spacing(), 4200);
}

TEST_P(PageTest, AVirtualPageIsDrawnAndFreedWithItsLastReference)
{
    const TRef App = Share(AutomationApplication());
    // Not const, because the reference is released inside the test.
    TRef Page = Call(App, "IKvnApplication", "CreateVirtualPage").Object();
    ASSERT_FALSE(Page.IsNull());
    // The page belongs to no project, so its handle is the only way from the wrapper to the model
    // object. The cast holds because the handle was taken from a page.
    const std::uint32_t Id = Call(Page, "IKvnBase", "Get_Handle").Value().toUInt();
    auto* Model = static_cast<TDocPage*>(Handles().Lookup(Id));
    ASSERT_NE(Model, nullptr);
    EXPECT_EQ(Model->Grid(), 2500);
    EXPECT_EQ(Model->TextCorner(), -1);
    // Filled through the page's own collections, drawn without a window.
    const TRef Lines = Call(Page, "IKvnFigure", "Get_Lines").Object();
    const TRef Line = Call(Lines, "IKvnLines", "Add").Object();
    // Two points are needed for the line to have something to draw; a line just added has none of
    // its own.
    Call(Line, "IKvnLine6", "AddPoint", {20000, 20000, 0});
    Call(Line, "IKvnLine6", "AddPoint", {200000, 150000, 0});
    ASSERT_EQ(Model->Lines()->Count(), 1);
    const TAnswer Drawn = ByName(Page, "DrawToImage", QVariantList{400, 300});
    ASSERT_EQ(Drawn.Code, S_OK) << Drawn;
    // The image comes back as PNG bytes, which pass through both transports alike.
    const QImage Image = QImage::fromData(Drawn.Value(0).toByteArray(), "PNG");
    ASSERT_EQ(Image.size(), QSize(400, 300));
    EXPECT_GT(InkCount(Image), 100);
    // The same bytes on either road: the sheet with its line, as a device context got it.
    ExpectGolden(Image, QStringLiteral("virtual_page_line"),
                 QStringLiteral("main/automation/model/tests/golden"));
    // A width of 0 is refused as an argument; no empty image is made.
    EXPECT_EQ(ByName(Page, "DrawToImage", QVariantList{0, 300}).Code, E_INVALIDARG);
    // Nothing that needs a window works on it.
    EXPECT_NE(Call(Page, "IKvnPage", "Print").Code, S_OK);
    EXPECT_NE(Call(Page, "IKvnPage", "Set_PageIndex", {0}).Code, S_OK);
    // The index reads 0 although it cannot be set, whereas a page deleted from a project reads -1.
    EXPECT_EQ(Call(Page, "IKvnPage", "Get_PageIndex").Value().toInt(), 0);
    // Model must not be used after this line. The wrappers of the lines are still in scope here,
    // and they do not keep the page's handle alive.
    Release(Page);
    EXPECT_EQ(Handles().Lookup(Id), nullptr);
}

// The page the window shows, drawn by "DrawToImage" at the window's size, has the same pixels
// on the sheet as the window's own paint of it; the sheet's border and the view aids (grid,
// rulers, paper frame: off here) are the window's alone.
TEST_P(PageTest, DrawToImageEqualsTheWindowsPaintOfThePage)
{
    // The test opens a copy in its own directory, so the sample itself cannot be changed.
    const String File = Dir.File(QStringLiteral("MotorStarter.PRO"));
    ASSERT_TRUE(QFile::copy(mrltest::SourceDir() + "/data/Samples/MotorStarter.PRO", File));
    // The window's view aids off: grid, reference rulers and the paper frame.
    Defs()->SetGridStatus(0);
    Defs()->SetShowReference(false);
    const TSwitchSaver<bool> NoFrame(SettingsProcessState().FrameIsOn, false);
    TDocWindow* W = Form->OpenFile(File, ls_Project, false, false, false);
    ASSERT_NE(W, nullptr);
    W->SetDrawingLoaded(true);
    SizeAndPaint(W);
    // The first page with symbols on it.
    TDocPages& All = *W->Drawing()->Pages();
    int Shown = 0;
    // The count is tested first, so no page is asked for beyond the end. A page may have no symbol
    // list at all, hence the test for null before its count.
    while (Shown < All.Count() &&
           !(All.Page(Shown)->Symbols() && All.Page(Shown)->Symbols()->Count() > 0))
        ++Shown;
    ASSERT_LT(Shown, All.Count());
    // ChangePage counts from 1, the page list from 0. The check below makes sure that both mean
    // the same page.
    W->ChangePage(Shown + 1, false, false);
    TDocPage* Model = W->CurPage();
    ASSERT_EQ(Model, All.Page(Shown));
    const TRef Page =
        Share(TKvnPage::GetOleWrapper(Model, W, W->Drawing(), AutomationApplication()));
    // As it is, then turned: a vertical page shows its sheet the other way round.
    for (const bool Vertical : {false, true}) {
        SCOPED_TRACE(Vertical);
        Model->SetVertical(Vertical);
        // The back buffer has to be drawn anew after the turn, or the comparison would use the
        // sheet as it stood before. The copy is taken because later redraws change the buffer.
        W->FullScreenRedraw();
        const QImage Window = W->BackBuffer().Image().copy();
        const TDrawControl& Dc = *W->DrawControl();
        const TRect Win = Dc.WinRect();
        // Drawing coordinates grow upwards and screen coordinates downwards, so the page's height
        // gives the top of the rectangle and 0 its bottom.
        const TRect Sheet{Dc.ScrX(0), Dc.ScrY(Model->DisplayHeight()),
                          Dc.ScrX(Model->DisplayWidth()), Dc.ScrY(0)};
        // A sheet of a few pixels would make the comparison below meaningless.
        ASSERT_GT(Sheet.Right - Sheet.Left, 200) << Win.Right << " x " << Win.Bottom;
        // The window's rectangle ends beyond its last pixel.
        const QSize Size(Win.Right - Win.Left, Win.Bottom - Win.Top);
        const TAnswer Drawn =
            ByName(Page, "DrawToImage", QVariantList{Size.width(), Size.height()});
        ASSERT_EQ(Drawn.Code, S_OK) << Drawn;
        // Brought to the window's pixel format, so that a difference counted below comes from the
        // drawing and not from the way colours are stored.
        const QImage Image =
            QImage::fromData(Drawn.Value(0).toByteArray(), "PNG").convertToFormat(Window.format());
        ASSERT_EQ(Image.size(), Size);
        int Different = 0;
        int Ink = 0;
        // Starts one pixel inside the sheet and stops before its right and bottom edges, which
        // leaves the border out. The limits also keep the loop inside the image when the sheet
        // reaches beyond it.
        for (int Y = std::max(0, Sheet.Top + 1); Y < std::min(Image.height(), Sheet.Bottom); ++Y)
            for (int X = Sheet.Left + 1; X < std::min(Image.width(), Sheet.Right); ++X) {
                Different += Image.pixel(X, Y) != Window.pixel(X, Y) ? 1 : 0;
                Ink += Window.pixel(X, Y) != qRgb(255, 255, 255) ? 1 : 0;
            }
        // Enough pixels that are not white must be there, as two blank sheets would be equal too.
        EXPECT_GT(Ink, 2000);
        EXPECT_EQ(Different, 0);
    }
}

// Print sends the page, not the one the window shows, to the current printer, and the window
// goes back to its page.
TEST_P(PageTest, PrintSendsThePageToTheCurrentPrinter)
{
    printtest::TPrivateCups Cups;
    // Without a usable print system the test is skipped and does not fail.
    if (!Cups.SkipReason().isEmpty())
        GTEST_SKIP() << Cups.SkipReason().toStdString();
    ASSERT_TRUE(Cups.MakeCurrent());
    Grow(2);
    // A thick rectangle near the edges of the sheet. The first corner is repeated as the fifth
    // point to close it.
    auto* Frame = new TGdrLine(5, ls_Solid, 2000, 0, 0);
    for (const T3DLongPoint& P : {T3DLongPoint{20000, 20000, 0}, T3DLongPoint{400000, 20000, 0},
                                  T3DLongPoint{400000, 280000, 0}, T3DLongPoint{20000, 280000, 0},
                                  T3DLongPoint{20000, 20000, 0}})
        Frame->AddLinePoint(P);
    ModelPage(1)->InsertLine(Frame);
    // Shows the empty first page, so that the page to be printed, index 1, is not the current one.
    Second->ChangePage(1, false, false);
    ASSERT_EQ(Second->CurPage(), ModelPage(0));
    const TAnswer Printed = Call(Item(1), "IKvnPage", "Print");
    ASSERT_EQ(Printed.Code, S_OK) << Printed;
    // Print may change the page for its work, but the window must be back on the first one when
    // the call returns.
    EXPECT_EQ(Second->CurPage(), ModelPage(0));
    const QString Pdf = Cups.WaitForPdf();
    ASSERT_FALSE(Pdf.isEmpty()) << Cups.FailReason.toStdString();
    const QByteArray Info = printtest::RunTool(QStringLiteral("pdfinfo"), {Pdf});
    EXPECT_TRUE(Info.contains("Pages:           1")) << Info.toStdString();
    // The frame is on the paper: the empty first page was not what printed.
    const QString Png = Dir.File(QStringLiteral("printed"));
    // A low resolution is enough to count ink. With -singlefile the tool adds only ".png" to the
    // name given, without a page number, and the image is loaded under that name.
    printtest::RunTool(QStringLiteral("pdftoppm"),
                       {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"),
                        QStringLiteral("-singlefile"), Pdf, Png});
    const QImage Paper(Png + QStringLiteral(".png"));
    ASSERT_FALSE(Paper.isNull());
    EXPECT_GT(InkCount(Paper), 100);
}

// A change to a text of another page leaves the page shown as it is: the change bracket drew the
// text over the page shown, where it stayed (a tool writing to its pages in turn left their texts
// on the last one).
TEST_P(PageTest, AChangeOnAnotherPageLeavesThePageShownAsItIs)
{
    // The change bracket draws in a window on screen only.
    Form->show();
    TDocWindow* W = Second;
    W->SetDrawingLoaded(true);
    SizeAndPaint(W);
    // A second page with a text on it, the first one shown.
    W->ChangePage(2, false, false);
    // The pointer is taken while the second page is shown and stays valid after the window goes
    // back to the first.
    TDocPage* Other = W->CurPage();
    W->ChangePage(1, false, false);
    ASSERT_NE(Other, W->CurPage());
    // Both are conditions of the test: in a window that is hidden or not active the change might
    // draw nothing, and the comparison would pass without testing anything.
    ASSERT_TRUE(W->isVisible());
    ASSERT_EQ(Form->ActiveTDocWindow(), W);
    TGdrText* Model = TKvnText::CreateNewKvnObject({100000, 150000, 0}, QStringLiteral("K1 K2 K3"));
    Model->SetTextType(tt_FreeText);
    Model->SetHeight(8000);
    // The text is put into the model directly, on the page that is not shown. The wrapper made
    // next is given that page, not the current one.
    Other->InsertText(Model);
    const TRef Text = Share(TKvnText::GetOleWrapper(Model, Other, W->Drawing(), W));
    // Puts the back buffer into a known state before the changes, so that whatever differs later
    // was drawn by them.
    W->FullScreenRedraw();
    // Two changes in a row, each going through the wrapper. The new text is longer than the old
    // one and large enough to leave visible traces.
    ASSERT_EQ(Call(Text, "IKvnText2", "Set_Text", {QStringLiteral("TERMINAL X1")}).Code, S_OK);
    ASSERT_EQ(Call(Text, "IKvnText2", "Set_TranslateLock", {true}).Code, S_OK);
    EXPECT_TRUE(Model->TransLateLock());
    // What the window shows is what drawing its page anew shows.
    const QImage Shown = W->BackBuffer().Image().copy();
    // A full redraw wipes out anything painted over the page. If one of the changes had left
    // something there, the copy taken before would differ from the new image.
    W->FullScreenRedraw();
    EXPECT_TRUE(W->BackBuffer().Image() == Shown);
}

MODEL_TRANSPORTS(PageTest);

} // namespace

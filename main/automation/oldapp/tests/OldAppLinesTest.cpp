// The line, free text, picture, layer and selection members of IApp, and the drawing's system
// commands and functions.

#include "OldAppFixture.h"

#include "automation/oldapp/SysCommands.h"
#include "foundation/HandleTable.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "links/LineLink.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/Texts.h"
#include "model/tests/LineTestSupport.h"
#include "platform/graphics/Canvas.h"
#include "selection/SelectStatus.h"
#include "symbols/ExtObj.h"
#include "symbols/LibType.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>

using namespace oldapptest;

namespace {

std::vector<double> Reals(const QVariant& AArray)
{
    std::vector<double> Result;
    for (const QVariant& V : kvn::oldapp::ArrayElements(AArray))
        Result.push_back(V.toDouble());
    return Result;
}

// Every test here starts with a project of two pages, so 0 and 1 are the valid page indexes and 2
// is the first one out of range.
struct OldAppLines : OldAppFixture {
    std::int32_t Project = 0;
    void SetUp() override
    {
        OldAppFixture::SetUp();
        Project = NewProject("Lines.PRO", 2);
    }
    TDocWindow* Win() const { return Window(Project); }
    TDocPage* Page(int AIndex) const { return DrawingOf(Project)->Pages()->Page(AIndex); }
    // The handle is looked up as a main object and then cast with a check, so a handle of another
    // class gives null. Tests that go on to use the pointer assert it first.
    template <class T> T* Object(std::int32_t AHandle) const
    {
        return dynamic_cast<T*>(static_cast<TMainObject*>(
            Handles().Lookup(std::uint32_t(AHandle), THandleKind::MainObject)));
    }
    // Returns the window's own layer state by reference: what a test writes here is what the next
    // interface call finds.
    TLayControl& Lays() const { return Win()->DrawControl()->LayControl; }
    std::int32_t Contact(int APage, Integer X, Integer Y)
    {
        const std::int32_t H = App.PlaceSymbol(ShippedSymbolFile("IEC_NO.SYM"), APage, X, Y, 0, 0);
        EXPECT_NE(H, 0);
        return H;
    }
};

} // namespace

TEST_F(OldAppLines, LinesTakeTheLineBarAndReadBack)
{
    Integer Width = 0, Color = 0, Style = 0;
    Form->GetLineSpeedBar(Width, Color, Style);
    // The arguments are colour, style and width. A colour or style of -1 and a width of 0 leave
    // the bar's value alone, so this call changes the colour only and the later one with 700
    // changes the width only.
    App.SetLineOptions(5, -1, 0);
    Integer NewWidth = 0, NewColor = 0, NewStyle = 0;
    Form->GetLineSpeedBar(NewWidth, NewColor, NewStyle);
    EXPECT_EQ(NewColor, 5);
    EXPECT_EQ(NewWidth, Width);
    EXPECT_EQ(NewStyle, Style);
    App.SetLineOptions(-1, -1, 700);
    Form->GetLineSpeedBar(NewWidth, NewColor, NewStyle);
    EXPECT_EQ(NewColor, 5);
    EXPECT_EQ(NewWidth, 700);

    // Page 1 and layer 3 come first, then the two ends as X, Y, Z. The pen is not passed: colour 5
    // and width 700 come from the line bar set above.
    const std::int32_t H = App.PlaceLine(1, 3, 1000, 2000, 0, 9000, 2000, 0);
    auto* L = Object<TGdrLine>(H);
    ASSERT_TRUE(L);
    EXPECT_EQ(L->PenIndex(), 5);
    EXPECT_EQ(L->PenWidth(), 700);
    EXPECT_EQ(L->Lay(), 3);
    EXPECT_EQ(linetest::Positions(L), linetest::XY({{1000, 2000}, {9000, 2000}}));
    EXPECT_EQ(Win()->LineLink()->PenIndex(), 5) << "the window's line link agrees with the bar";

    // Eight elements: two complete triples, the rest ignored; read from the lower bound.
    const QVariant Eight = Array({10000, 5000, 0, 20000, 5000, 0, 30000, 5000}, /*ALowerBound=*/2);
    const std::int32_t P = App.PlacePolyLine(1, 0, Eight);
    ASSERT_NE(P, 0);
    EXPECT_EQ(App.GetLinePointCount(1, P), 2);
    // Page -1 finds the line on whichever page holds it, while a definite page must be the right
    // one.
    EXPECT_EQ(App.GetLinePointCount(-1, P), 2);
    EXPECT_EQ(App.GetLinePointCount(0, P), 0) << "not on that page";

    EXPECT_EQ(App.GetLineCount(1), 2);
    EXPECT_EQ(App.GetLineHandle(1, 0), H);
    EXPECT_EQ(App.GetLineHandle(1, 1), P);
    // Indexes run from 0 to the count less one; 2 and -1 lie just outside and give handle 0
    // instead of failing.
    EXPECT_EQ(App.GetLineHandle(1, 2), 0);
    EXPECT_EQ(App.GetLineHandle(1, -1), 0);
    EXPECT_EQ(App.PlaceLine(7, 0, 0, 0, 0, 1, 1, 0), 0);
    EXPECT_EQ(App.PlacePolyLine(-1, 0, Eight), 0);
    EXPECT_EQ(App.PlacePolyLine(1, 0, Array({1, 2})), 0) << "no complete point";
    // The three refused calls above must leave no half-made line behind, so the count is still the
    // two lines placed before.
    EXPECT_EQ(App.GetLineCount(1), 2);
}

TEST_F(OldAppLines, ElectricalLinesFollowTheAction)
{
    // The interface and the menu action share one switch. A line takes its electrical state from
    // it when placed, which is why a line is placed after each change.
    App.SetElectricalLines(true);
    EXPECT_TRUE(Form->ActionChecked(ci_FunctionsElectricLines));
    EXPECT_TRUE(Object<TGdrLine>(App.PlaceLine(0, 0, 0, 0, 0, 5000, 0, 0))->Electrical());
    App.SetElectricalLines(false);
    EXPECT_FALSE(Form->ActionChecked(ci_FunctionsElectricLines));
    EXPECT_FALSE(Object<TGdrLine>(App.PlaceLine(0, 0, 0, 0, 0, 5000, 0, 0))->Electrical());
}

TEST_F(OldAppLines, LineEndsReportTheirJoinGroupAndRemovalLeavesIt)
{
    Contact(0, 50000, 50000);
    // From the contact's upper pin (5 mm above its origin) upwards, with a bend.
    App.SetElectricalLines(true);
    // Point 0 lies on the contact's pin, point 1 is the bend and point 2 ends in the open. Only
    // point 0 can therefore belong to a join.
    const std::int32_t H =
        App.PlacePolyLine(0, 0, Array({50000, 55000, 0, 50000, 70000, 0, 60000, 70000, 0}));
    // Placing the line is not relied on to join it; the joins of page 0 are built here, before the
    // indexes are read.
    App.CreateJoins(0);
    const int Joined = App.GetLinePointJoinIndex(0, H, 0);
    ASSERT_GE(Joined, 0);
    // The index counts in the page's own join list, so it must lead to the very object the line's
    // end refers to, not just to some join.
    EXPECT_EQ(Page(0)->Joins()->Items(Joined), Object<TGdrLine>(H)->Point(0)->JointTo());
    EXPECT_EQ(App.GetLinePointJoinIndex(-1, H, 0), Joined);
    EXPECT_EQ(App.GetLinePointJoinIndex(0, H, 1), -1) << "a middle point";
    EXPECT_EQ(App.GetLinePointJoinIndex(0, H, 2), -1) << "a free end";
    // A point index past the last point gives the same -1 as an unjoined point, so a caller cannot
    // tell the two apart by this value.
    EXPECT_EQ(App.GetLinePointJoinIndex(0, H, 3), -1);

    App.RemoveLine(-1, H);
    EXPECT_EQ(App.GetLineCount(0), 0);
    // The handle outlives the line as a plain number. Reading through it after the removal gives 0
    // points and join index -1.
    EXPECT_EQ(App.GetLinePointCount(-1, H), 0);
    EXPECT_EQ(App.GetLinePointJoinIndex(0, H, 0), -1);
    App.RemoveLine(0, H); // gone: nothing
}

TEST_F(OldAppLines, FreeTextsArePlacedReadAndChanged)
{
    const std::int32_t H = App.PlaceText(QStringLiteral("Motor M1"), 1, 30000, 40000, 0, 4);
    auto* T = Object<TGdrText>(H);
    ASSERT_TRUE(T);
    EXPECT_EQ(T->TextType(), tt_FreeText);
    EXPECT_EQ(T->Origin(), to_LB);
    EXPECT_EQ(T->Lay(), 4);
    EXPECT_EQ(T->Position(), (T3DLongPoint{30000, 40000, 0}));
    EXPECT_EQ(App.GetTextCount(1), 1);
    EXPECT_EQ(App.GetTextHandle(1, 0), H);
    EXPECT_EQ(App.GetTextHandle(1, 1), 0);

    QString S;
    // The result is false for a text that was found as well, so success has to be read from S,
    // which comes back empty when the text is not on the given page.
    EXPECT_FALSE(App.GetText(1, H, S));
    EXPECT_EQ(S, QStringLiteral("Motor M1"));
    EXPECT_FALSE(App.SetText(-1, H, QStringLiteral("Pump P2")));
    EXPECT_EQ(T->TheText(), QStringLiteral("Pump P2"));
    EXPECT_FALSE(App.GetText(0, H, S)) << "not on that page";
    EXPECT_TRUE(S.isEmpty());

    // Each -1 keeps the present value. The height comes in thousandths of a millimetre and is
    // stored in tenths, so 5000 becomes 5000 / 100 = 50.
    App.SetTextData(1, H, -1, 5000, -1, -1, 3, -1, -1, -1);
    EXPECT_EQ(T->PenIndex(), 3);
    EXPECT_EQ(T->Height(), 50) << "5 mm, stored in tenths";
    EXPECT_EQ(App.PlaceText(QStringLiteral("x"), 2, 0, 0, 0, 0), 0);

    // The bar's sizes are drawn sizes: on a page of scale 2 the text is stored half as high.
    const Integer Height =
        Object<TGdrText>(App.PlaceText(QStringLiteral("a"), 0, 0, 0, 0, 0))->Height();
    Page(1)->SetScale(2.0);
    EXPECT_EQ(Object<TGdrText>(App.PlaceText(QStringLiteral("b"), 1, 0, 0, 0, 0))->Height(),
              Height / 2);
}

// A text placed, styled or changed by a caller shows on the page on screen at the window's next
// paint, drawn as the page's own redraw draws it: nothing of the old text is left and nothing
// beneath it taken, on the sheet and beside it (the erase painted the sheet's white there).
TEST_F(OldAppLines, FreeTextsShowOnThePageOnScreenWithoutARedraw)
{
    // The interface wants a page index, but the window only gives the page itself, so the index is
    // searched for. The loop ends because the current page is one of the project's pages.
    int Shown = 0;
    while (Page(Shown) != Win()->CurPage())
        ++Shown;
    ASSERT_TRUE(kvn::oldapp::IsShownPage(Win(), Page(Shown)));
    // The window's next paint, as the window system asks for it.
    const auto Screen = [this] {
        // Sent directly, the event is handled before the next line runs. The image is then copied
        // deeply, so a later paint cannot alter a picture already taken for comparison.
        QPaintEvent Paint(Win()->rect());
        QCoreApplication::sendEvent(Win(), &Paint);
        return Win()->BackBuffer().Image().copy();
    };
    // Counts the pixels that are not pure white. The exact shapes depend on the font, so the
    // checks below compare these counts with one another instead of with fixed numbers.
    const auto Ink = [](const QImage& AImage) {
        int N = 0;
        for (int Y = 0; Y < AImage.height(); ++Y)
            for (int X = 0; X < AImage.width(); ++X)
                N += AImage.pixel(X, Y) != qRgb(255, 255, 255) ? 1 : 0;
        return N;
    };
    // The empty page may already show a frame or other marks, so its own count is the base the
    // later ones are measured against.
    const int Blank = Ink(Screen());
    const std::int32_t H =
        App.PlaceText(QStringLiteral("MOTOR M1 PUMP P2"), Shown, 100000, 150000, 0, 1);
    ASSERT_NE(H, 0);
    const int Placed = Ink(Screen());
    EXPECT_GT(Placed, Blank);
    App.SetTextData(Shown, H, 8000, 16000, -1, -1, -1, -1, 1, -1);
    const int Larger = Ink(Screen());
    EXPECT_GT(Larger, Placed);
    App.SetText(Shown, H, QStringLiteral("M"));
    const int Shorter = Ink(Screen());
    // Less ink than the long text proves that the old letters were erased; more than the blank
    // page proves that the new one was drawn.
    EXPECT_LT(Shorter, Larger);
    EXPECT_GT(Shorter, Blank);
    // A text that runs over the sheet's right edge, made smaller.
    const std::int32_t Edge =
        App.PlaceText(QStringLiteral("TERMINAL STRIP X1 TERMINAL STRIP X2"), Shown,
                      Page(Shown)->DisplayWidth() - 20000, 150000, 0, 1);
    ASSERT_NE(Edge, 0);
    App.SetTextData(Shown, Edge, 8000, 16000, -1, -1, -1, -1, 1, -1);
    (void)Screen();
    App.SetTextData(Shown, Edge, 1000, 2000, -1, -1, -1, -1, 1, -1);
    // Taken before the full redraw, so it holds what the partial repaint left. A pixel that
    // differs afterwards is a remnant of the large text or a piece of the background that was
    // lost.
    const QImage Changed = Screen();
    Win()->FullScreenRedraw();
    const QImage Full = Screen();
    int Differ = 0;
    for (int Y = 0; Y < Full.height(); ++Y)
        for (int X = 0; X < Full.width(); ++X)
            Differ += Full.pixel(X, Y) != Changed.pixel(X, Y) ? 1 : 0;
    EXPECT_EQ(Differ, 0);
}

TEST_F(OldAppLines, PicturesAreSizedByTheirLoadedAspect)
{
    const QString File = Path("logo.bmp");
    // The content of the image does not matter, only its size: 400 by 300 gives an aspect of 4 to
    // 3.
    ASSERT_TRUE(QImage(400, 300, QImage::Format_RGB32).save(File));
    struct Case {
        int Width, Height, WantWidth, WantHeight;
    };
    // Loaded at 50 mm wide, the height by the image's aspect.
    const Case Cases[] = {{20000, 0, 20000, 15000},
                          {0, 9000, 12000, 9000},
                          {7000, 8000, 7000, 8000},
                          {0, 0, 50000, 37500},
                          {-5, -5, 50000, 37500}};
    std::vector<std::int32_t> Handles;
    for (const Case& C : Cases) {
        const std::int32_t H = App.PlacePicture(File, 1, 1000, 2000, 0, C.Width, C.Height);
        auto* P = Object<TExtObj>(H);
        ASSERT_TRUE(P) << C.Width << " x " << C.Height;
        EXPECT_EQ(P->Width(), C.WantWidth) << C.Width << " x " << C.Height;
        EXPECT_EQ(P->Height(), C.WantHeight) << C.Width << " x " << C.Height;
        EXPECT_EQ(P->Position(), (T3DLongPoint{1000, 2000, 0}));
        Handles.push_back(H);
    }
    EXPECT_EQ(App.GetPictureCount(1), int(std::size(Cases)));
    EXPECT_EQ(App.GetPictureHandle(1, 1), Handles[1]);
    EXPECT_EQ(App.GetPictureHandle(1, int(std::size(Cases))), 0);
    // A file that cannot be found and a page that does not exist both give handle 0, and neither
    // adds to the page's pictures.
    EXPECT_EQ(App.PlacePicture(Path("missing.bmp"), 1, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(App.PlacePicture(File, 5, 0, 0, 0, 0, 0), 0);

    // With page -1 the picture is found on page 1 and removed. The next call names the wrong page
    // and so removes nothing, which leaves four of the five.
    App.RemovePicture(-1, Handles[0]);
    App.RemovePicture(0, Handles[1]); // not on that page
    EXPECT_EQ(App.GetPictureCount(1), int(std::size(Cases)) - 1);
    // The pictures after the removed one move up, so the former second one now answers at index 0.
    // Indexes read before a removal are no longer good.
    EXPECT_EQ(App.GetPictureHandle(1, 0), Handles[1]);
}

TEST_F(OldAppLines, AreasAreCollectedByLayerPenAndMode)
{
    // A closed rectangle of pen 3 on layer 2, and one of another pen.
    auto* Frame = linetest::MakeLine(
        {{10000, 20000}, {50000, 20000}, {50000, 60000}, {10000, 60000}, {10000, 20000}});
    Frame->SetPenIndex(3);
    Frame->SetLay(2);
    Page(0)->InsertLine(Frame);
    auto* Other = linetest::MakeLine({{0, 0}, {5000, 0}, {5000, 5000}, {0, 5000}, {0, 0}});
    Other->SetPenIndex(4);
    Other->SetLay(2);
    Page(0)->InsertLine(Other);
    const auto Areas = [this](int ALayer, int APen, int AMode) {
        QVariant List;
        App.GetAreas(0, ALayer, APen, AMode, List);
        return Reals(List);
    };
    // The corner order is left, top, right, bottom, with the larger Y as the top: X from 10000 to
    // 50000 and Y from 60000 down to 20000.
    const std::vector<double> Rect{10000, 60000, 50000, 20000};
    EXPECT_EQ(Areas(2, 3, 0), Rect);
    EXPECT_EQ(Areas(2, 3, 1), Rect);
    // Layer -1 takes areas from any layer, while the pen must still match.
    EXPECT_EQ(Areas(-1, 3, 1), Rect);
    // Finding nothing is reported as one element of value 0, not as an empty array, so a caller
    // cannot go by the length being zero.
    const std::vector<double> None{0};
    EXPECT_EQ(Areas(2, 3, 2), None) << "symbols only";
    EXPECT_EQ(Areas(2, 3, 7), None);
    EXPECT_EQ(Areas(5, 3, 1), None);
    EXPECT_EQ(Areas(2, 6, 1), None);
}

TEST_F(OldAppLines, TextWidthFollowsTheCharacterWidth)
{
    std::int32_t Narrow = 0, Wide = 0, Longer = 0;
    // The widths depend on the font, so only their order is checked: the same text with wider
    // characters, and twice the text at the same character width, must both come out larger.
    App.GetTextWidth(1000, QStringLiteral("AB"), Narrow);
    App.GetTextWidth(2000, QStringLiteral("AB"), Wide);
    App.GetTextWidth(1000, QStringLiteral("ABAB"), Longer);
    EXPECT_GT(Narrow, 0);
    EXPECT_GT(Wide, Narrow);
    EXPECT_GT(Longer, Narrow);
}

TEST_F(OldAppLines, LayersAreShownHiddenAndChanged)
{
    TLayControl& L = Lays();
    // In LaysModes 0 is a hidden layer, 1 the active one and 2 a layer shown but not active.
    // ActiveLay and the single entry of value 1 must name the same layer, so both are set here.
    L.ActiveLay = 1;
    L.LaysModes.fill(0);
    L.LaysModes[1] = 1;
    App.SetLayVisible(5, 1);
    EXPECT_EQ(L.LaysModes[5], 2);
    App.SetLayVisible(5, -1); // a true WordBool hides
    EXPECT_EQ(L.LaysModes[5], 0);
    App.SetLayVisible(1, 0);
    EXPECT_EQ(L.LaysModes[1], 1) << "the active layer is not changed";
    App.SetLayVisible(256, 1);
    // Layer -1 addresses the whole range from 0 to 255. The active layer keeps its 1 whether the
    // others are shown or hidden.
    App.SetLayVisible(-1, 1);
    EXPECT_EQ(L.LaysModes[0], 2);
    EXPECT_EQ(L.LaysModes[255], 2);
    EXPECT_EQ(L.LaysModes[1], 1) << "showing all keeps the active one active";
    App.SetLayVisible(-1, 0);
    EXPECT_EQ(L.LaysModes[7], 0);
    EXPECT_EQ(L.LaysModes[1], 1);

    auto Names = std::make_unique<TStringList>();
    // The position in the list is the layer number, so a name is added for all 256 layers and only
    // number 7 gets a text.
    for (int I = 0; I < 256; ++I)
        Names->Add(I == 7 ? QStringLiteral("Cables") : QString());
    (void)DrawingOf(Project)->SetLayNames(std::move(Names));
    App.ChangeLay(1); // the active one: nothing
    EXPECT_EQ(L.LaysModes[1], 1);
    // A change of layer touches both modes: 7 goes from hidden to active, and 1 drops from active
    // to shown.
    App.ChangeLay(7);
    EXPECT_EQ(L.ActiveLay, 7);
    EXPECT_EQ(L.LaysModes[7], 1);
    EXPECT_EQ(L.LaysModes[1], 2) << "the old active layer stays shown";
    QLabel* LayPanel = Form->StatusPanel("StatusBarPanel1");
    ASSERT_TRUE(LayPanel);
    EXPECT_TRUE(LayPanel->text().contains(QLatin1String("Cables")))
        << LayPanel->text().toStdString();
    // A layer number past 255 is refused and the active layer stays 7.
    App.ChangeLay(300);
    EXPECT_EQ(L.ActiveLay, 7);
}

TEST_F(OldAppLines, SelectionStatusNamesTheSelectedKinds)
{
    // The contacts stand at X 20000, 40000 and 60000, and the line below runs from 10000 to 90000,
    // so the box selected later encloses all four objects.
    for (int I = 0; I < 3; ++I)
        Contact(0, 20000 + I * 20000, 50000);
    App.PlaceLine(0, 0, 10000, 10000, 0, 90000, 10000, 0);
    std::int32_t Status = -1;
    App.GetSelectionStatus(Status);
    EXPECT_EQ(Status, 0);
    Integer Left = 11, Right = 12, Bottom = 13, Top = 14;
    // Starts as true so that the false checked below must have been written by the call.
    bool AreaSelect = true;
    App.GetSelectionArea(Left, Right, Bottom, Top, AreaSelect);
    EXPECT_FALSE(AreaSelect);

    TSelectStatus* Sel = Win()->SelectStatus();
    // The selection is built on the window's own status object, as the interface only reads it:
    // the box is set and marked valid before the search, and the multiple selection and its page
    // are filled in afterwards.
    Sel->CurArea->SetArea({0, 100000, 0, 100000, -1000, 1000});
    Sel->CurArea->SetAreaValid(true);
    Sel->AreaFind(Page(0), false);
    Sel->MultiSelect = true;
    Sel->SelectPage = Page(0);
    App.GetSelectionStatus(Status);
    EXPECT_EQ(Status, 16387);
    App.GetSelectionArea(Left, Right, Bottom, Top, AreaSelect);
    EXPECT_TRUE(AreaSelect);
    // Compared with the area as it stands after the search, not with the numbers set above, so the
    // check holds even if the search adjusts the box.
    const TLongBox& Box = Sel->CurArea->Area();
    EXPECT_EQ((std::vector<Integer>{Left, Right, Bottom, Top}),
              (std::vector<Integer>{Box.Xlo, Box.Xhi, Box.Ylo, Box.Yhi}));

    // Holds a number beforehand, so an invalid value afterwards shows that the call cleared it.
    QVariant List = 5;
    App.GetSelection(1, List);
    EXPECT_FALSE(List.isValid());

    App.ClearSelection();
    App.GetSelectionStatus(Status);
    EXPECT_EQ(Status, 0);
}

TEST_F(OldAppLines, SystemCommandsReadTheirTokens)
{
    TDrawing* D = DrawingOf(Project);
    for (int I = 0; I < 3; ++I)
        Page(0)->InsertLine(
            linetest::MakeLine({{0, I * 10000}, {10000, I * 10000}, {20000, I * 10000}}));
    TGdrLine* Third = Page(0)->Lines()->Line(2);
    struct Case {
        const char* Command;
        bool Result;
    };
    const Case Cases[] = {{"aftertranslation", true},
                          {"AfterTranslation now", false},
                          {"MoveLinePoint 0 2 1 5000", false},
                          {"MoveLinePoint 0 2 1 5000 -2500 x", false},
                          {"MoveLinePoint 0 3 1 5000 -2500", false},
                          {"MoveLinePoint 0 2 3 5000 -2500", false},
                          {"MoveLinePoint 2 2 1 5000 -2500", false},
                          {"MoveLinePoint 0 2 1 5000 y", false},
                          {"DeleteEverything", false},
                          {"", false}};
    for (const Case& C : Cases)
        EXPECT_EQ(kvn::ExecuteDrawingSysCmd(D, QString::fromLatin1(C.Command)), C.Result)
            << C.Command;
    EXPECT_EQ(Third->Point(1)->Position(), (T3DLongPoint{10000, 20000, 0})) << "nothing moved";

    EXPECT_TRUE(kvn::ExecuteDrawingSysCmd(D, QStringLiteral("MoveLinePoint 0 2 1 5000 -2500")));
    EXPECT_EQ(Third->Point(1)->Position(), (T3DLongPoint{5000, -2500, 0}));
    // The sixth number is Z. The command before left it out and Z stayed 0; here it becomes 700.
    EXPECT_TRUE(kvn::ExecuteDrawingSysCmd(D, QStringLiteral("movelinepoint 0 2 1 6000 -2500 700")));
    EXPECT_EQ(Third->Point(1)->Position(), (T3DLongPoint{6000, -2500, 700}));

    // Marked as saved first, so that the changed state checked below can only come from the
    // command.
    D->SetSaved(true);
    EXPECT_TRUE(kvn::ExecuteDrawingSysCmd(D, QStringLiteral("AFTERPROJECTGENERATION")));
    EXPECT_FALSE(D->Saved()) << "the generated project counts as changed";
    EXPECT_EQ(kvn::oldapp::ActiveDocWindow(), Win());
    EXPECT_FALSE(kvn::ExecuteDrawingSysCmd(D, QStringLiteral("AfterProjectGeneration 1")));
}

TEST_F(OldAppLines, LibraryTypeGraphicsAreCompared)
{
    App.PlaceSymbol(ShippedSymbolFile("IEC_NO.SYM"), 0, 20000, 20000, 0, 0);
    App.PlaceSymbol(ShippedSymbolFile("IEC_NC.SYM"), 0, 40000, 20000, 0, 0);
    TLibTypes* Types = DrawingOf(Project)->LibTypes();
    ASSERT_GE(Types->Count(), 2);
    // The function takes library types by their automation handle written as a decimal number, not
    // by their index in the list.
    const auto Id = [&](int I) { return QString::number(Types->LibType(I)->AutomationHandle()); };
    const auto Compare = [&](const QString& AText) {
        // Starts as an integer, so the type check proves that the function wrote a bool. It must
        // do so for a malformed text as well, where the answer is false.
        QVariant Value = 5;
        kvn::EvaluateDrawingSysFunction(DrawingOf(Project), AText, Value);
        EXPECT_EQ(Value.metaType(), QMetaType::fromType<bool>()) << AText.toStdString();
        return Value.toBool();
    };
    EXPECT_TRUE(Compare(QStringLiteral("CompareLibTypeGraphics %1 %1").arg(Id(0))));
    // Comparing a type with itself is true in any letter case, and a third argument is accepted
    // when it is a number.
    EXPECT_TRUE(Compare(QStringLiteral("comparelibtypegraphics %1 %1 0").arg(Id(1))));
    EXPECT_FALSE(Compare(QStringLiteral("CompareLibTypeGraphics %1 %2").arg(Id(0), Id(1))));
    // Handle 0, a missing second handle, a third argument that is not a number, an unknown handle
    // and an unknown function name all read as false. A caller cannot tell them from two graphics
    // that really differ.
    EXPECT_FALSE(Compare(QStringLiteral("CompareLibTypeGraphics %1 0").arg(Id(0))));
    EXPECT_FALSE(Compare(QStringLiteral("CompareLibTypeGraphics %1").arg(Id(0))));
    EXPECT_FALSE(Compare(QStringLiteral("CompareLibTypeGraphics %1 %1 x").arg(Id(0))));
    EXPECT_FALSE(Compare(QStringLiteral("CompareLibTypeGraphics 99999999 %1").arg(Id(0))));
    EXPECT_FALSE(Compare(QStringLiteral("LibTypeGraphics %1 %1").arg(Id(0))));
}

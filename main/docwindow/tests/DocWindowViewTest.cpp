#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/PageMetrics.h"
#include "document/PageRefFrameHandler.h"
#include "document/PageReference.h"
#include "document/ProjectGenerator.h"
#include "document/RefFrame.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/XYico.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/model/tests/ModelTestSupport.h"
#include "model/DrawControl.h"
#include "model/DrawSwitches.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/MainObject.h"
#include "model/Markers.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Pictures.h"
#include "symbols/Connection.h"
#include "symbols/ContactRef.h"
#include "symbols/DynBitPicture.h"
#include "symbols/ExtObj.h"
#include "symbols/GeneratedLibType.h"
#include "symbols/LibType.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSet>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <tuple>

namespace {

// A loaded window of 800 x 500 pixels showing an A3 page at one pixel per 0.5 mm or so.
class DocWindowViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PageDimensionsTables().Clear();
        Settings->SetScrollBarsOn(true);
        Settings->SetAutoHideScrollBars(true);
        Window = std::make_unique<TDocWindow>();
        Window->CurPage()->SetSize(QStringLiteral("A3|420000,297000,-20000,-10000,-10000,-10000"));
        Window->SetDrawingLoaded(true);
        Resize(800, 500);
        CursorOutside();
    }
    void Resize(int W, int H)
    {
        const QSize Old = Window->size();
        Window->resize(W, H);
        QResizeEvent E(QSize(W, H), Old);
        QCoreApplication::sendEvent(Window.get(), &E);
        // The paint after a resize waits for its posted message.
        Window->RepaintFormAndCursor();
        QCoreApplication::sendPostedEvents(Window.get(), DocWindowEventType(wm_RepaintAfterResize));
    }
    void CursorOutside() { QCursor::setPos(Window->mapToGlobal(QPoint(5000, 5000))); }
    void CursorAt(const QPoint& AClient) { QCursor::setPos(Window->mapToGlobal(AClient)); }
    const TLongRect& Zoom() const { return Window->DrawControl()->CurZoom; }
    TDrawControl& DC() const { return *Window->DrawControl(); }
    static Int64 Width(const TLongRect& R) { return Int64(R.Right) - R.Left; }
    static Int64 Height(const TLongRect& R) { return Int64(R.Top) - R.Bottom; }

    void TearDown() override
    {
        Window.reset();
        PageDimensionsTables().Clear();
    }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    std::unique_ptr<TDocWindow> Window;
};

TEST_F(DocWindowViewTest, ZoomInShrinksAroundTheCentreOrCentresOnTheCursor)
{
    ASSERT_TRUE(Window->IsLastRedrawFullScreen());
    const TLongRect Whole = Zoom();
    Window->ZoomIn();
    EXPECT_FALSE(Window->IsLastRedrawFullScreen());
    EXPECT_NEAR(Width(Zoom()), Width(Whole) * 0.8, 2 * DC().DivX());
    EXPECT_NEAR(Zoom().Left + Width(Zoom()) / 2, Whole.Left + Width(Whole) / 2, DC().DivX());
    EXPECT_NEAR(Zoom().Bottom + Height(Zoom()) / 2, Whole.Bottom + Height(Whole) / 2, DC().DivY());

    // The pointer at (300, 200): the view is centred on its drawing point and the cursor is put
    // back on that point.
    CursorAt(QPoint(300, 200));
    QMouseEvent Move(QEvent::MouseMove, QPointF(300, 200), Window->mapToGlobal(QPointF(300, 200)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Window.get(), &Move);
    const T3DLongPoint Pointed = Window->Last3DMousePos();
    Window->ZoomIn();
    EXPECT_NEAR(Zoom().Left + Width(Zoom()) / 2, Pointed.X, DC().DivX());
    EXPECT_NEAR(Zoom().Bottom + Height(Zoom()) / 2, Pointed.Y, DC().DivY());
    const TPoint Screen = DC().ScrXY(Pointed);
    EXPECT_EQ(Window->mapFromGlobal(QCursor::pos()), QPoint(Screen.X, Screen.Y));
}

TEST_F(DocWindowViewTest, ZoomingInStopsAtTheMinimumOfThePageScale)
{
    for (const double Scale : {1.0, 2.0}) {
        SCOPED_TRACE(Scale);
        Window->CurPage()->SetScale(Scale);
        Window->FullScreenRedraw();
        for (int I = 0; I < 60; ++I)
            Window->ZoomIn();
        const Int64 Minimum = Int64(std::nearbyint(10000 / Scale));
        // The area keeps the window's shape: the shorter side is the minimum.
        EXPECT_NEAR(double(std::min(Width(Zoom()), Height(Zoom()))), double(Minimum),
                    2 * DC().DivX());
        EXPECT_GE(std::min(Width(Zoom()), Height(Zoom())), Minimum - 1);
    }
}

TEST_F(DocWindowViewTest, ZoomOutBeyondThePageShowsItWhole)
{
    Window->ZoomIn();
    Window->ZoomOut();
    EXPECT_FALSE(Window->IsLastRedrawFullScreen()) << "one step out still lies inside the page";
    Window->ZoomOut();
    EXPECT_TRUE(Window->IsLastRedrawFullScreen());
    const int Paints = Window->PaintCount();
    Window->ZoomOut();
    EXPECT_EQ(Window->PaintCount(), Paints) << "zoom out on the whole page does nothing";
}

TEST_F(DocWindowViewTest, ScrollingAtALimitDoesNotRepaint)
{
    for (int I = 0; I < 3; ++I)
        Window->ZoomIn();
    struct TCase {
        const char* Name;
        void (TDocWindow::*Scroll)(double);
        double Step;
        std::function<bool()> AtLimit;
    };
    const Integer MaxX = DC().MaxX(), MaxY = DC().MaxY();
    const TCase Cases[] = {
        {"left", &TDocWindow::HScroll, -0.5, [this] { return Zoom().Left == 0; }},
        {"right", &TDocWindow::HScroll, 0.5, [this, MaxX] { return Zoom().Right == MaxX; }},
        {"down", &TDocWindow::VScroll, -0.5, [this] { return Zoom().Bottom == 0; }},
        {"up", &TDocWindow::VScroll, 0.5, [this, MaxY] { return Zoom().Top == MaxY; }},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const Int64 W = Width(Zoom()), H = Height(Zoom());
        for (int I = 0; I < 20 && !C.AtLimit(); ++I)
            (Window.get()->*C.Scroll)(C.Step);
        ASSERT_TRUE(C.AtLimit());
        EXPECT_EQ(Width(Zoom()), W) << "scrolling keeps the size of the view";
        EXPECT_EQ(Height(Zoom()), H);
        const int Paints = Window->PaintCount();
        const TLongRect At = Zoom();
        (Window.get()->*C.Scroll)(C.Step);
        EXPECT_EQ(Window->PaintCount(), Paints);
        EXPECT_EQ(Zoom(), At);
    }
}

TEST_F(DocWindowViewTest, WheelZoomsOrScrollsByTheSettingAndTheKeys)
{
    enum TResult {
        Zoomed,
        ScrolledUp,
        ScrolledRight
    };
    const struct {
        int Function;
        Qt::KeyboardModifiers Keys;
        TResult Result;
    } Cases[] = {
        {1, Qt::NoModifier, Zoomed},
        {1, Qt::ControlModifier, ScrolledUp},
        {1, Qt::ControlModifier | Qt::ShiftModifier, ScrolledRight},
        {0, Qt::NoModifier, ScrolledUp},
        {0, Qt::ShiftModifier, ScrolledRight},
        {0, Qt::ControlModifier, Zoomed},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(testing::Message() << "function " << C.Function << " keys " << C.Keys);
        Settings->SetMouseWheelFunction(C.Function);
        Window->FullScreenRedraw();
        for (int I = 0; I < 3; ++I)
            Window->ZoomIn();
        const TLongRect Before = Zoom();
        bool Handled = false;
        Window->FormMouseWheel(120, C.Keys, Handled);
        EXPECT_TRUE(Handled);
        EXPECT_EQ(Width(Zoom()) < Width(Before), C.Result == Zoomed);
        EXPECT_EQ(Zoom().Bottom > Before.Bottom && Width(Zoom()) == Width(Before),
                  C.Result == ScrolledUp);
        EXPECT_EQ(Zoom().Left > Before.Left && Width(Zoom()) == Width(Before),
                  C.Result == ScrolledRight);
    }
    // A zoom box waiting for its corners keeps the wheel out.
    Window->ViewDoZoom();
    const TLongRect Before = Zoom();
    bool Handled = true;
    Window->FormMouseWheel(120, Qt::NoModifier, Handled);
    EXPECT_FALSE(Handled);
    EXPECT_EQ(Zoom(), Before);
}

TEST_F(DocWindowViewTest, PinchStepsBelowTenDoNothing)
{
    Window->ZoomGesture(true, QPoint(100, 100), 200);
    const int Paints = Window->PaintCount();
    Window->ZoomGesture(false, QPoint(100, 100), 209);
    Window->ZoomGesture(false, QPoint(100, 100), 200);
    EXPECT_EQ(Window->PaintCount(), Paints);
    const Int64 W = Width(Zoom());
    Window->ZoomGesture(false, QPoint(100, 100), 215);
    EXPECT_LT(Width(Zoom()), W) << "fingers apart by 15 zoom in";
    Window->ZoomGesture(false, QPoint(100, 100), 200);
    EXPECT_FALSE(Window->IsLastRedrawFullScreen() && Width(Zoom()) < W);
}

TEST_F(DocWindowViewTest, PreviousZoomTogglesBetweenTheLastTwoBoxes)
{
    const int Paints = Window->PaintCount();
    const TLongRect Whole = Zoom();
    Window->ShowPrevZoom();
    EXPECT_EQ(Window->PaintCount(), Paints + 1) << "without two boxes it only redraws";
    EXPECT_EQ(Zoom(), Whole);

    Window->DoViewZoom({100000, 50000}, {20000, 150000});
    const TLongRect First = Zoom();
    EXPECT_EQ(First.Left, 20000);
    EXPECT_EQ(First.Bottom, 50000);
    Window->DoViewZoom({200000, 100000}, {260000, 140000});
    const TLongRect Second = Zoom();
    Window->ShowPrevZoom();
    EXPECT_EQ(Zoom(), First);
    Window->ShowPrevZoom();
    EXPECT_EQ(Zoom(), Second);
}

TEST_F(DocWindowViewTest, UserViewIsStoredPerPageSizeAndShownByHome)
{
    TDocPage* Page = Window->CurPage();
    Page->SetScale(2);
    Window->FullScreenRedraw();
    // No user view yet: the command defines one at once with a zoom box.
    Window->ViewUserViewClick(nullptr);
    EXPECT_TRUE(Window->CreateUserView());
    EXPECT_EQ(Window->CommandMode(), M_ZoomLL);
    Window->DoViewZoom({20000, 10000}, {80000, 60000});
    EXPECT_FALSE(Window->CreateUserView());
    TLongRect Stored;
    Settings->GetUserViewSizes(Page->SizeName(), Stored);
    EXPECT_EQ(Stored.Left, 10000) << "stored divided by the page scale";
    EXPECT_EQ(Stored.Right, 40000);
    const TLongRect Defined = Zoom();

    Window->FullScreenRedraw();
    Window->ViewHomeClick(nullptr);
    EXPECT_FALSE(Window->IsLastRedrawFullScreen());
    EXPECT_EQ(Zoom(), Defined);
}

TEST_F(DocWindowViewTest, GaugeOutlinesTheWindowAndCollapsesToItsCentre)
{
    // Every step moves the outline.
    TDocWindow::SetGaugeInterval(0);
    const auto Restore = qScopeGuard([] { TDocWindow::SetGaugeInterval(50); });
    const QImage Before = Window->BackBuffer().Image().copy();
    auto Changed = [&](int X, int Y) {
        return Window->BackBuffer().Image().pixel(X, Y) != Before.pixel(X, Y);
    };
    Window->StartGauge(0);
    EXPECT_EQ(Window->BackBuffer().Image(), Before) << "no maximum, no gauge";

    Window->StartGauge(10);
    const int W = DC().WinPixels.X, H = DC().WinPixels.Y;
    // A pen of 3 pixels centred on the corners (1, 2) and (W - 3, H - 3), the far edges
    // excluded: three pixels wide along each edge, the outermost row or column kept.
    for (int D = 0; D < 3; ++D) {
        EXPECT_TRUE(Changed(D, H / 2)) << "left " << D;
        EXPECT_TRUE(Changed(W / 2, 1 + D)) << "top " << D;
        EXPECT_TRUE(Changed(W - 5 + D, H / 2)) << "right " << D;
        EXPECT_TRUE(Changed(W / 2, H - 5 + D)) << "bottom " << D;
    }
    EXPECT_FALSE(Changed(W / 2, 0));
    EXPECT_FALSE(Changed(W - 2, H / 2));
    EXPECT_FALSE(Changed(5, H / 2));
    EXPECT_FALSE(Changed(W / 2, H / 2));
    Window->UpdateGauge(10);
    EXPECT_FALSE(Changed(2, H / 2)) << "the outline moved away from the edge";
    EXPECT_TRUE(Changed(W / 2 - 2, H / 2)) << "at the maximum it lies at the centre";
    Window->EndGauge();
    EXPECT_EQ(Window->BackBuffer().Image(), Before);
}

// A save steps the gauge once a page: within the interval the outline stays, and showing it never
// draws the page again, even where the window's picture is due for a repaint.
TEST_F(DocWindowViewTest, GaugeStepsWithinTheIntervalNeitherMoveTheOutlineNorDrawThePage)
{
    TDocWindow::SetGaugeInterval(3600 * 1000);
    const auto Restore = qScopeGuard([] { TDocWindow::SetGaugeInterval(50); });
    Window->show();
    QCoreApplication::processEvents();
    const QImage Before = Window->BackBuffer().Image().copy();
    Window->StartGauge(200);
    const QImage Started = Window->BackBuffer().Image().copy();
    EXPECT_NE(Started, Before);
    // A change waiting for its paint: the gauge's paints leave it waiting.
    Window->SetDrawingLoaded(false);
    Window->SetDrawingLoaded(true);
    const int Paints = Window->PaintCount();
    for (int Page = 0; Page < 199; ++Page)
        Window->UpdateGauge(1);
    EXPECT_EQ(Window->BackBuffer().Image(), Started);
    EXPECT_EQ(Window->GaugeProgress(), 199);
    TDocWindow::SetGaugeInterval(0);
    Window->UpdateGauge(1);
    EXPECT_NE(Window->BackBuffer().Image(), Started) << "past the interval the outline moves";
    EXPECT_EQ(Window->PaintCount(), Paints);
    Window->EndGauge();
    EXPECT_EQ(Window->BackBuffer().Image(), Before);
    EXPECT_EQ(Window->PaintCount(), Paints);
}

TEST_F(DocWindowViewTest, ResizeAtThePageOriginShowsTheWholePage)
{
    for (int I = 0; I < 3; ++I)
        Window->ZoomIn();
    while (Zoom().Left > 0 || Zoom().Bottom > 0) {
        Window->HScroll(-1);
        Window->VScroll(-1);
    }
    const int Paints = Window->PaintCount();
    Resize(900, 600);
    EXPECT_EQ(Window->PaintCount(), Paints + 1) << "one paint, after the posted message";
    EXPECT_TRUE(Window->IsLastRedrawFullScreen());

    // Away from the origin the zoom stays.
    Window->ZoomIn();
    Window->HScroll(0.5);
    const Integer Left = Zoom().Left;
    Resize(800, 500);
    EXPECT_FALSE(Window->IsLastRedrawFullScreen());
    EXPECT_EQ(Zoom().Left, Left);
}

TEST_F(DocWindowViewTest, ScrollBarsFollowTheViewAndAFailedScrollChangesNothing)
{
    Window->ZoomIn();
    QScrollBar* H = Window->HScrollBar();
    QScrollBar* V = Window->VScrollBar();
    EXPECT_TRUE(H->isEnabled());
    EXPECT_GE(H->singleStep(), 1);
    EXPECT_EQ(H->maximum() + H->pageStep(), 32000);
    const int Left = Zoom().Left;
    const int Pos = Window->HScrollBarScroll(H->value() + H->pageStep() / 2);
    EXPECT_GT(Zoom().Left, Left);
    EXPECT_EQ(Pos, H->value());
    EXPECT_NEAR(Pos, double(Zoom().Left) / DC().MaxX() * 32000, 1);
    // The vertical bar runs top-down.
    const int Bottom = Zoom().Bottom;
    Window->VScrollBarScroll(V->value() - V->pageStep() / 2);
    EXPECT_GT(Zoom().Bottom, Bottom);

    // A view wider than the coordinates can hold: the step raises, the view stays.
    QStringList Log;
    SetLogSink([&Log](const String& AText) { Log << AText; });
    DC().CurZoom = TLongRect{200000, -2000000000, 0, 2000000000};
    const TLongRect Huge = Zoom();
    EXPECT_EQ(Window->HScrollBarScroll(H->value() - 10), 0);
    SetLogSink({});
    EXPECT_EQ(Zoom(), Huge);
    ASSERT_EQ(Log.size(), 1) << "the failure is logged, not swallowed";
    EXPECT_TRUE(Log[0].contains(QStringLiteral("scrolling failed"))) << Log[0].toStdString();

    Window->FullScreenRedraw();
    EXPECT_FALSE(H->isEnabled()) << "the whole page needs no bars";
}

TEST_F(DocWindowViewTest, AutoHiddenScrollBarsShowWhileThePointerIsInTheirStrip)
{
    const auto MoveTo = [this](int AX, int AY) {
        QMouseEvent Move(QEvent::MouseMove, QPointF(AX, AY), Window->mapToGlobal(QPointF(AX, AY)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Window.get(), &Move);
    };
    QScrollBar* H = Window->HScrollBar();
    QScrollBar* V = Window->VScrollBar();
    MoveTo(797, 497);
    EXPECT_TRUE(H->isHidden() && V->isHidden()) << "the whole page needs no bars";
    Window->ZoomIn();
    Window->ZoomIn();
    struct TCase {
        const char* Where;
        int X, Y;
        bool Horizontal, Vertical;
    };
    const TCase Cases[] = {
        {"right edge", 797, 250, false, true},
        {"bottom edge", 400, 497, true, false},
        {"corner", 797, 497, true, true},
        {"middle", 400, 250, false, false},
    };
    for (const TCase& Case : Cases) {
        MoveTo(Case.X, Case.Y);
        EXPECT_EQ(!H->isHidden(), Case.Horizontal) << Case.Where;
        EXPECT_EQ(!V->isHidden(), Case.Vertical) << Case.Where;
    }
}

// A title block: a 180 x 50 mm box reaching left and up from its insertion point.
TGdrSymbol* TitleBlock()
{
    auto* Type = new TGdrLibType("TITLE");
    auto* Frame = new TGdrLine(5, ls_Solid, 350, 0, 0);
    for (const T3DLongPoint& P :
         {T3DLongPoint{-180000, 0, 0}, T3DLongPoint{0, 0, 0}, T3DLongPoint{0, 50000, 0},
          T3DLongPoint{-180000, 50000, 0}, T3DLongPoint{-180000, 0, 0}})
        Frame->AddLinePoint(P);
    Type->InsertLine(Frame);
    Type->CalculateSymbolRect();
    // The symbol frees its type with itself.
    auto* Block = new TGdrSymbol(Type, true, true);
    Block->SetPosition({410000, 10000, 0});
    return Block;
}

// A generated page of every kind of object with grid, title block and the horizontal page
// ruler; the page reference is answered.
TPageReference& FillPictureTestPage(TDocWindow& AWindow)
{
    modeltest::StrokeFont();
    TDocPage* Page = AWindow.CurPage();
    Page->SetGrid(10000);
    TGeneratedProjectShape Shape;
    Shape.SymbolsPerPage = 60;
    Shape.WiresPerPage = 80;
    Shape.TextsPerPage = 40;
    Shape.ArcsPerPage = 12;
    Shape.Columns = 19;
    Shape.Pitch = 20000;
    FillGeneratedPage(*AWindow.Drawing(), *Page, Shape);
    (void)Page->SetPageHeaders(1, TitleBlock());
    TPageReference& R = *Page->PageReference();
    R.XRef()->SetFirstRef("1");
    R.XRef()->SetNumber(8);
    R.XRef()->SetSpacing(47500);
    R.XRef()->SetPosition({48750, 291000});
    R.XRef()->SetActive(true);
    R.SetMainRef(mr_Horizontal);
    return R;
}

TEST_F(DocWindowViewTest, AGeneratedPageIsPaintedWithSheetFrameGridRulersAndObjects)
{
    FillPictureTestPage(*Window);
    TDocPage* Page = Window->CurPage();
    Resize(1920, 1080);
    Window->FullScreenRedraw();
    EXPECT_EQ(Window->BackBuffer().Image().size(), QSize(1920, 1080));
    modeltest::ExpectGolden(Window->BackBuffer().Image(), "generated_page_1920x1080",
                            "main/docwindow/tests/golden");
    // Drawn in bands or tiles the page gives the same pixels, whole and zoomed in (lines and
    // texts then cross the tiles' edges from outside the window), and leaves the context as
    // drawing it whole.
    const QImage WholePage = Window->BackBuffer().Image().copy();
    Window->ZoomIn();
    Window->ZoomIn();
    const QImage Zoomed = Window->BackBuffer().Image().copy();
    const auto State = [&] {
        const TDrawControl& D = DC();
        return std::make_tuple(D.LayControl.LaysModes, D.LayControl.CurrentMode, D.ArcSteps,
                               D.DataList(), D.Visible(), D.NoScale(), D.UseSymbParms(),
                               D.HasRefFrames(), D.Canvas());
    };
    const auto Whole = State();
    // Bands of rows and grids of tiles, drawn on the band pool's threads.
    const std::pair<int, int> Grids[] = {{1, 1}, {2, 1}, {3, 1}, {8, 1}, {2, 2}, {3, 3}, {2, 8}};
    for (const auto& [Rows, Cols] : Grids) {
        SCOPED_TRACE(testing::Message() << Rows << " x " << Cols);
        Window->SetPageTiles(Rows, Cols);
        Window->Redraw();
        EXPECT_TRUE(Window->BackBuffer().Image() == Zoomed);
        EXPECT_TRUE(State() == Whole);
        Window->FullScreenRedraw();
        EXPECT_TRUE(Window->BackBuffer().Image() == WholePage);
        Window->ZoomIn();
        Window->ZoomIn();
    }
    Window->SetPageBands(1);
    auto Taken = Page->SetPageHeaders(1, nullptr);
}

// A reference frame registers with the context that draws it; drawn in tiles, the window still
// knows a frame that lies outside the first tile.
TEST_F(DocWindowViewTest, AFrameOutsideTheFirstTileRegistersWithTheWindow)
{
    SetPageRefFrameHandlerFactory([] { return std::make_unique<TRefFrameHandler>(); });
    const auto Unregister = qScopeGuard([] { SetPageRefFrameHandlerFactory({}); });
    Window = std::make_unique<TDocWindow>();
    Window->CurPage()->SetSize(QStringLiteral("A3|420000,297000,-20000,-10000,-10000,-10000"));
    Window->SetDrawingLoaded(true);
    Resize(800, 500);
    TRefFrame* Frame = NewRefFrameRectangle(TLongRect{60000, 330000, 20000, 400000}, clBlack);
    Window->CurPage()->InsertLine(Frame);
    for (const auto& [Rows, Cols] : {std::pair{1, 1}, std::pair{2, 8}}) {
        SCOPED_TRACE(testing::Message() << Rows << " x " << Cols);
        Window->SetPageTiles(Rows, Cols);
        Window->FullScreenRedraw();
        auto* Frames = dynamic_cast<TRefFrameHandler*>(DC().CurPageRefFrameHandler());
        ASSERT_TRUE(Frames);
        EXPECT_EQ(Frames->CurPageRefFrames(), std::vector<TRefFrame*>{Frame});
    }
}

// A picture across every tile: each tile asks it for its image at the same size (the first
// decodes and scales it, the picture keeps it), and the tiles give the one-thread picture.
TEST_F(DocWindowViewTest, APictureAcrossTheTilesDrawsAsOnOneThread)
{
    QImage Photo(2400, 1600, QImage::Format_RGB32);
    for (int Y = 0; Y < Photo.height(); ++Y) {
        auto* Row = reinterpret_cast<QRgb*>(Photo.scanLine(Y));
        for (int X = 0; X < Photo.width(); ++X)
            Row[X] = qRgb(X % 256, Y % 256, (X ^ Y) % 256);
    }
    const auto Draw = [&](int Rows, int Cols) {
        // A new picture each time: nothing decoded yet.
        auto* Picture = new TDynBitPicture({20000, 20000, 0}, {}, {}, false, false);
        Picture->SetGraphic(TGraphic::FromImage(Photo));
        Picture->SetValidPicture(true);
        Picture->SetWidth(380000);
        Picture->SetHeight(260000);
        TDocPage* Page = Window->CurPage();
        delete Page->Pictures();
        Page->SetPictures(new TExtObjs());
        Page->Pictures()->Add(Picture);
        Window->SetPageTiles(Rows, Cols);
        Window->FullScreenRedraw();
        return Window->BackBuffer().Image().copy();
    };
    const QImage Whole = Draw(1, 1);
    // The picture shows: far more colours than sheet and grid have.
    QSet<QRgb> Colours;
    for (int Y = 0; Y < Whole.height(); ++Y)
        for (int X = 0; X < Whole.width(); ++X)
            Colours.insert(Whole.pixel(X, Y));
    EXPECT_GT(Colours.size(), 1000);
    EXPECT_TRUE(Draw(2, 8) == Whole);
    EXPECT_TRUE(Draw(3, 3) == Whole);
    Window->SetPageBands(1);
}

// A project as a load leaves it (no file gives layer 0 its mode: visible, inactive) draws a
// title block, which always lies on layer 0, in full colour, and keeps layer 0's mode.
TEST_F(DocWindowViewTest, ATitleBlockOfALoadedProjectIsNotDimmed)
{
    TStringList None;
    const TDrawing Loaded(&None, &None, nullptr, nullptr, false, nullptr);
    DC().LayControl = Loaded.LayControl;
    TDocPage* Page = Window->CurPage();
    (void)Page->SetPageHeaders(1, TitleBlock());
    Window->FullScreenRedraw();
    const QImage& Image = Window->BackBuffer().Image();
    const QRgb Dim = QColor(0xBF, 0xBF, 0xBF).rgb();
    ASSERT_EQ(PenColor(Co_Dim), TColor(0xBFBFBF));
    int Dimmed = 0;
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            Dimmed += Image.pixel(X, Y) == Dim;
    EXPECT_EQ(Dimmed, 0);
    EXPECT_GT(modeltest::InkCount(Image), 0);
    EXPECT_EQ(DC().LayControl.LaysModes[0] & 3, 2);
    auto Taken = Page->SetPageHeaders(1, nullptr);
}

// A window puts its project's contact-reference data in force, so a coil's contact figure is
// drawn, and takes it out of force when it goes (the data goes with the project).
TEST_F(DocWindowViewTest, ACoilsContactFigureIsDrawnWithItsProjectsData)
{
    modeltest::StrokeFont();
    TDrawing& D = *Window->Drawing();
    EXPECT_EQ(CurrentContactRef(), D.ContactRef());
    TGdrLibType* Type = D.LibTypes()->InsertLibType(
        MakeGeneratedLibType(*D.DefTexts(), QStringLiteral("K.SYM"), 2), false);
    auto* Coil = new TGdrSymbol(Type, true, true);
    Coil->SetPosition({150000, 150000, 0});
    Window->CurPage()->InsertSymbol(Coil);
    Window->FullScreenRedraw();
    const int Without = modeltest::InkCount(Window->BackBuffer().Image());
    auto* Figure = new TReference(Coil);
    Figure->SetIORefType(rt_FixedContactRef);
    auto* List = new TRefContactList();
    List->AddRefToList(nullptr, nullptr, Type, QStringLiteral("1,2"), QString(), 0, 1);
    Figure->SetIORefObject(List);
    Figure->SetIOPosition({150000, 120000, 0});
    delete Coil->Reference();
    Coil->SetReference(Figure);
    // Whatever is in force meanwhile (none: another window took its own out), the window draws
    // with its project's data and leaves what it found.
    SetCurrentContactRef(nullptr);
    Window->FullScreenRedraw();
    EXPECT_GT(modeltest::InkCount(Window->BackBuffer().Image()), Without);
    EXPECT_EQ(CurrentContactRef(), nullptr);
    SetCurrentContactRef(D.ContactRef());
    Window.reset();
    EXPECT_EQ(CurrentContactRef(), nullptr);
}

// A window shown before its project is loaded passes over the paints meanwhile; once loaded it
// paints its page by itself (the page stayed blank until the window was resized).
TEST_F(DocWindowViewTest, AWindowPaintsItsPageOnceItsProjectIsLoaded)
{
    TDocWindow Late;
    Late.resize(400, 300);
    Late.show();
    const auto Painted = [&] {
        for (int I = 0; I < 100 && modeltest::InkCount(Late.BackBuffer().Image()) == 0; ++I)
            QCoreApplication::processEvents();
        return modeltest::InkCount(Late.BackBuffer().Image()) > 0;
    };
    ASSERT_FALSE(Painted()) << "nothing is drawn before the load";
    Late.SetDrawingLoaded(true);
    EXPECT_TRUE(Painted());
}

// A start shows its window and lays it out again before the project is loaded: the sizes on
// the way show white and leave no buffer behind, and the page gets one of the last size.
TEST_F(DocWindowViewTest, SizesBeforeTheLoadShowWhiteAndThePageGetsOneBufferOfTheLastSize)
{
    TDocWindow Late;
    Late.resize(400, 300);
    Late.show();
    for (const QSize S : {QSize(640, 420), QSize(600, 380)}) {
        Late.resize(S);
        const QImage Shown = Late.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(Shown.size(), S);
        EXPECT_EQ(modeltest::InkCount(Shown), 0) << "white at " << S.width() << "x" << S.height();
        EXPECT_LE(Late.BackBuffer().Image().width(), 1) << "no buffer before the load";
    }
    Late.SetDrawingLoaded(true);
    for (int I = 0; I < 100 && modeltest::InkCount(Late.BackBuffer().Image()) == 0; ++I)
        QCoreApplication::processEvents();
    EXPECT_EQ(Late.BackBuffer().Image().size(), QSize(600, 380));
    EXPECT_GT(modeltest::InkCount(Late.BackBuffer().Image()), 0);
}

TEST_F(DocWindowViewTest, TheCoordinateIconIsDrawnOnThreeDimensionalPagesOnly)
{
    modeltest::StrokeFont();
    TDocPage* Page = Window->CurPage();
    Page->SetGrid(0);
    Window->XYico()->SetPosition({200000, 40000, 0});
    Window->FullScreenRedraw();
    const QImage Plain = Window->BackBuffer().Image().copy();
    Page->SetPageType(pt_ISOmetric);
    Window->FullScreenRedraw();
    const QImage Iso = Window->BackBuffer().Image().copy();
    Page->SetPageType(pt_Schematic);
    Window->FullScreenRedraw();
    EXPECT_EQ(Window->BackBuffer().Image(), Plain);
    EXPECT_NE(Iso, Plain);
    modeltest::ExpectGolden(Iso, "xyicon_isometric_page", "main/docwindow/tests/golden");
}

TEST_F(DocWindowViewTest, ArrowJumpsGoToTheNextObjectOfTheCommandsKind)
{
    for (const Integer X : {100000, 200000}) {
        auto* T = new TGdrText("A", 0, 25, 0, to_LB, 0, {X, 50000, 0});
        T->SetTextType(tt_FreeText);
        Window->CurPage()->InsertText(T);
    }
    CursorAt(QPoint(100, 100));
    QMouseEvent Move(QEvent::MouseMove, QPointF(100, 100), Window->mapToGlobal(QPointF(100, 100)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Window.get(), &Move);
    Window->SetCurCommand(c_Line);
    Window->JumpToNextObject(1);
    EXPECT_FALSE(Window->ArrowKeys()) << "lines have no jump";

    Window->SetCurCommand(c_Text);
    const Integer Expected[] = {100000, 200000, 100000};
    const int Directions[] = {1, 1, 0};
    for (int I = 0; I < 3; ++I) {
        SCOPED_TRACE(I);
        Window->JumpToNextObject(Directions[I]);
        EXPECT_TRUE(Window->ArrowKeys());
        EXPECT_EQ(Window->LastArrowPos().X, Expected[I]);
        const TPoint Screen = DC().ScrXY(Window->LastArrowPos());
        EXPECT_EQ(Window->mapFromGlobal(QCursor::pos()), QPoint(Screen.X, Screen.Y));
    }
}

TEST_F(DocWindowViewTest, CaptionPathsAreShortenedToTheCaptionLimit)
{
    const QString Long = QStringLiteral("/home/engineer/") + QString(170, u'p') +
                         QStringLiteral("/plant/line 4/cabinet.pro");
    const struct {
        const char* Name;
        QString Path, Template;
        bool Shortened;
    } Cases[] = {
        {"short", QStringLiteral("/projects/a.pro"), QStringLiteral("%s - [%s]"), false},
        {"no bracket", Long, QStringLiteral("%s"), false},
        {"long", Long, QStringLiteral("Project - [%s]"), true},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        String Text;
        Window->FitPathForCaption(C.Path, C.Template, Text);
        if (!C.Shortened) {
            EXPECT_EQ(Text, C.Path);
            continue;
        }
        EXPECT_TRUE(Text.contains(QStringLiteral("..."))) << Text.toStdString();
        EXPECT_LT(Text.size(), 160 - C.Template.indexOf(u'[') - 1);
        EXPECT_TRUE(Text.endsWith(QStringLiteral("cabinet.pro")));
    }
}

TEST_F(DocWindowViewTest, RedrawingAllPagesEndsOnTheCurrentPage)
{
    for (int I = 2; I <= 4; ++I)
        Window->ChangePage(I, false, false);
    Window->ChangePage(2, false, false);
    TDocPage* Current = Window->CurPage();
    const int Paints = Window->PaintCount();
    Window->RedrawAllPages();
    EXPECT_EQ(Window->CurPage(), Current);
    EXPECT_GE(Window->PaintCount(), Paints + 4) << "every page shown once";
}

TEST_F(DocWindowViewTest, AZoomCarriedToAnotherPageIsShownThere)
{
    Settings->SetKeepZoom(true);
    Settings->SetKeepPageZoom(false);
    Window->ChangePage(2, false, false);
    Window->CurPage()->SetSize(QStringLiteral("A3|420000,297000,-20000,-10000,-10000,-10000"));
    Window->ChangePage(1, false, false);
    Window->FullScreenRedraw();
    Window->ZoomIn();
    const TLongRect Zoomed = Zoom();
    Window->ChangePage(2, false, false);
    EXPECT_FALSE(Window->IsLastRedrawFullScreen()) << "the next paint keeps the carried zoom";
    EXPECT_EQ(Zoom().Left, Zoomed.Left);
    EXPECT_EQ(Zoom().Bottom, Zoomed.Bottom);
}
} // namespace

// The screen markers are scaled to each view as it is painted: a pin's diamond shows.
TEST_F(DocWindowViewTest, APaintScalesTheScreenMarkersSoAPinsDiamondShows)
{
    SetMarkers(std::make_unique<TMarkers>());
    // Shown at every zoom (the whole sheet is beyond the automatic hiding's level).
    Settings->SetMarkerAutoZoom(false);
    const T3DLongPoint At{200000, 150000, 0};
    Window->CurPage()->InsertConnection(
        new TConnection(At, Byte(Window->DrawControl()->LayControl.ActiveLay)));
    const auto Paint = [&](bool AShow) {
        ShowMarkers = AShow;
        Window->FullScreenRedraw();
        const QPoint P(DC().ScrXY(At).X, DC().ScrXY(At).Y);
        return Window->BackBuffer().Image().copy(QRect(P - QPoint(12, 12), QSize(25, 25)));
    };
    const QImage Without = Paint(false);
    const QImage With = Paint(true);
    EXPECT_GT(DC().MarkerX2(), 0);
    EXPECT_NE(DC().MarkerY2(), 0) << "screen Y runs downwards";
    EXPECT_NE(With, Without) << "the diamond is drawn";
    ShowMarkers = true;
    SetMarkers(nullptr);
}

// A repaint moves nothing, so what searches and drawings keep of the page's places stays valid
// (the rulers' styles are copied afresh for each drawing).
TEST_F(DocWindowViewTest, ARepaintLeavesTheGeometryRevisionWhereItWas)
{
    modeltest::StrokeFont();
    TDocPage* Page = Window->CurPage();
    TGeneratedProjectShape Shape;
    Shape.SymbolsPerPage = 10;
    Shape.WiresPerPage = 10;
    Shape.TextsPerPage = 10;
    FillGeneratedPage(*Window->Drawing(), *Page, Shape);
    Window->FullScreenRedraw();
    ASSERT_NE(PageRefTextStyle(true), nullptr);
    const std::uint64_t Before = GeometryRevision();
    Window->FullScreenRedraw();
    Window->ZoomIn();
    EXPECT_EQ(GeometryRevision(), Before);
}

// A generated page with its grid, the page rulers along both edges of the window and a view of
// a whole number of document units a pixel: a scroll by whole pixels moves the picture.
class DocWindowScrollTest : public DocWindowViewTest {
protected:
    void SetUp() override
    {
        DocWindowViewTest::SetUp();
        TPageReference& R = FillPictureTestPage(*Window);
        R.YRef()->SetFirstRef("A");
        R.YRef()->SetNumber(6);
        R.YRef()->SetSpacing(47500);
        R.YRef()->SetPosition({5000, 10000});
        R.YRef()->SetActive(true);
    }
    void TearDown() override
    {
        auto Taken = Window->CurPage()->SetPageHeaders(1, nullptr);
        DocWindowViewTest::TearDown();
    }
    // The view of ADiv units a pixel with its lower left corner at (ALeft, ABottom).
    void ViewAt(double ADiv, Integer ALeft, Integer ABottom)
    {
        const TPoint& P = DC().WinPixels;
        Window->SetZoom(TLongRect{ABottom + Integer(std::lround(P.Y * ADiv)), ALeft, ABottom,
                                  ALeft + Integer(std::lround(P.X * ADiv))});
    }
    // The step moved the picture (or drew it whole) and gave the pixels of a whole paint.
    void ExpectStepAsWholePaint(const std::function<void()>& AStep, bool AShifts)
    {
        const int Shifted = Window->ShiftedPaints();
        const TLongRect Before = Zoom();
        AStep();
        ASSERT_FALSE(Zoom() == Before) << "the step moved the view";
        EXPECT_EQ(Window->ShiftedPaints() - Shifted, AShifts ? 1 : 0);
        const QImage Moved = Window->BackBuffer().Image().copy();
        Window->Redraw();
        EXPECT_EQ(Window->ShiftedPaints() - Shifted, AShifts ? 1 : 0) << "a redraw draws whole";
        EXPECT_TRUE(Window->BackBuffer().Image() == Moved);
    }
};

// Wheel steps are a quarter of the view, key steps half of it, each way on both axes; with
// an odd number of units a pixel every whole-pixel step moves the picture (a half cannot occur),
// with an even number only the even steps do, and a view of a fraction of units a pixel, or a
// step of a fraction of a pixel, is drawn whole. Each is the picture a whole paint gives.
TEST_F(DocWindowScrollTest, WholePixelStepsMoveThePictureAsAWholePaintDrawsIt)
{
    struct TStep {
        const char* Name;
        std::function<void(TDocWindow&)> Do;
        int Pixels; // of the 800 x 500 window
    };
    const TStep Steps[] = {
        {"wheel down",
         [](TDocWindow& W) {
             bool H = false;
             W.FormMouseWheel(-120, Qt::NoModifier, H);
         },
         125},
        {"wheel up",
         [](TDocWindow& W) {
             bool H = false;
             W.FormMouseWheel(120, Qt::NoModifier, H);
         },
         125},
        {"wheel right",
         [](TDocWindow& W) {
             bool H = false;
             W.FormMouseWheel(120, Qt::ShiftModifier, H);
         },
         200},
        {"wheel left",
         [](TDocWindow& W) {
             bool H = false;
             W.FormMouseWheel(-120, Qt::ShiftModifier, H);
         },
         200},
        {"key right", [](TDocWindow& W) { W.ViewScrollRightClick(nullptr); }, 400},
        {"key left", [](TDocWindow& W) { W.ViewScrollLeftClick(nullptr); }, 400},
        {"key up", [](TDocWindow& W) { W.ViewScrollUpClick(nullptr); }, 250},
        {"key down", [](TDocWindow& W) { W.ViewScrollDownClick(nullptr); }, 250},
    };
    ASSERT_EQ(DC().WinPixels, (TPoint{800, 500}));
    for (const double Div : {101.0, 100.0, 100.5}) {
        ViewAt(Div, 60000, 40000);
        ASSERT_EQ(DC().DivX(), Div);
        for (const TStep& S : Steps) {
            SCOPED_TRACE(testing::Message() << Div << " units a pixel, " << S.Name);
            const bool Whole = Div == std::floor(Div);
            const bool Shifts = Whole && (int(Div) % 2 == 1 || S.Pixels % 2 == 0);
            ExpectStepAsWholePaint([&] { S.Do(*Window); }, Shifts);
        }
    }
}

// Towards each edge of the page the last step stops at the edge: a whole number of pixels moves
// the picture, a part of one draws it whole, and either way the pixels are a whole paint's.
TEST_F(DocWindowScrollTest, StepsThatStopAtThePageEdgeGiveAWholePaintsPixels)
{
    struct TEdge {
        const char* Name;
        void (TDocWindow::*Scroll)(double);
        double Step;
    };
    const TEdge Edges[] = {{"left", &TDocWindow::HScroll, -0.25},
                           {"right", &TDocWindow::HScroll, 0.25},
                           {"bottom", &TDocWindow::VScroll, -0.25},
                           {"top", &TDocWindow::VScroll, 0.25}};
    for (const TEdge& E : Edges) {
        SCOPED_TRACE(E.Name);
        // 4,999 units from the lower left edges: a step that stops there moves by a part of a
        // pixel (on the other edges by what the page's size leaves).
        ViewAt(101, 4999 + 101 * 300, 4999 + 101 * 150);
        int Moves = 0;
        for (int I = 0; I < 40; ++I) {
            const TLongRect Before = Zoom();
            const int Shifted = Window->ShiftedPaints();
            (Window.get()->*E.Scroll)(E.Step);
            if (Zoom() == Before)
                break;
            const QImage Moved = Window->BackBuffer().Image().copy();
            const bool WasShifted = Window->ShiftedPaints() != Shifted;
            Moves += WasShifted;
            Window->Redraw();
            ASSERT_TRUE(Window->BackBuffer().Image() == Moved)
                << "step " << I << (WasShifted ? ", moved" : ", drawn whole");
        }
        EXPECT_GT(Moves, 0);
    }
}

// The cross-hair comes off the moved picture and is drawn again where the pointer is; what
// the buffer got after the paint (a highlight drawn over the page), or a change to the page that
// no paint showed yet, has the picture drawn whole.
TEST_F(DocWindowScrollTest, TheCursorLayerMovesNotWithThePictureAndLaterDrawingStopsTheMove)
{
    ViewAt(101, 60000, 40000);
    const QPoint At(300, 200);
    CursorAt(At);
    QMouseEvent Move(QEvent::MouseMove, QPointF(At), Window->mapToGlobal(QPointF(At)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Window.get(), &Move);
    ASSERT_EQ(Window->CrossHairState(), ch_On);
    ExpectStepAsWholePaint([&] { Window->HScroll(0.25); }, true);
    ASSERT_EQ(Window->CrossHairState(), ch_On);
    const struct {
        const char* Name;
        std::function<void()> Change;
    } Changes[] = {
        {"drawn over",
         [&] {
             TCanvas& C = *DC().Canvas();
             C.Pen().SetColor(clBlack);
             C.MoveTo(10, 10);
             C.LineTo(700, 400);
         }},
        {"line added",
         [&] {
             auto* Line = new TGdrLine(2, ls_Solid, 250, 0, 0);
             TJoinPoint A({70000, 50000, 0}, 0), B({130000, 80000, 0}, 0);
             Line->InsertLinePoint(&A);
             Line->InsertLinePoint(&B);
             Window->CurPage()->InsertLine(Line);
         }},
    };
    for (const auto& C : Changes) {
        SCOPED_TRACE(C.Name);
        C.Change();
        ExpectStepAsWholePaint([&] { Window->HScroll(0.25); }, false);
        // Drawn whole, the next step moves it again.
        ExpectStepAsWholePaint([&] { Window->HScroll(-0.25); }, true);
    }
}

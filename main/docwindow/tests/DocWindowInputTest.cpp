/*
 * Drives a document window with made-up mouse, key and paint events and checks what it draws,
 * which command functions it sends and which hints, links and references it follows. A fixture
 * builds a fresh window for a test and puts a recording host and recording command handlers in
 * place of the application's, so a test sends input and then reads the recorded calls, the
 * window's state or the pixels of its back buffer. The host, the handlers and the service tables
 * are process-wide, so they are set before they are needed and taken out again before the objects
 * they refer to go away. Events are mostly sent synchronously; where the code under test posts an
 * event, the test has to run it before looking at the result. The last tests need no window and
 * check the arithmetic of magnetic placement on plain rectangles.
 */
#include "DocWindowTestHost.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "document/PageMetrics.h"
#include "document/ProjectGenerator.h"
#include "document/ProjectSearch.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/MagneticPlacement.h"
#include "foundation/DataBaseFieldTypes.h"
#include "foundation/DefsObject.h"
#include "foundation/Records.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/model/tests/ModelTestSupport.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "platform/graphics/Canvas.h"
#include "search/SearchGraphics.h"
#include "search/SearchThread.h"
#include "symbols/Accessory.h"
#include "symbols/ComponentDatabase.h"
#include "symbols/ComponentIdentity.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/ContactRef.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/LibType.h"
#include "symbols/ObjectGroups.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QWindow>
#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

namespace {

// A main window with the input's answers a test sets.
class TInputHost : public doctest::TSpyHost {
public:
    // The drag tests measure against this answer: with the default 5, a pointer 5 pixels off the
    // press starts no sweep and one 6 pixels off does.
    int DragStartLimit() const override { return Limit; }
    bool MagneticButtonDown() const override { return Magnetic; }
    String AngleBoxText(TKvnCommand ACommand) const override { return AngleText; }
    void SetAngleBox(TKvnCommand, Integer ATenths) override { AngleShown = ATenths; }
    void StatusLineSnap(Integer ASnap, Integer) override { Snaps.push_back(ASnap); }
    // Counted, not stored: an unchanged count after a second move to the same pixel shows that the
    // window did not report the position again.
    void ShowMousePosition(TDocWindow&, const T3DLongPoint&, bool) override { ++Positions; }
    void StandardPopupHook(TDocWindow&) override { ++Popups; }
    void ShowOptionsSetup(int APage) override { SetupPages.push_back(APage); }
    std::vector<int> SetupPages;
    int Limit = 5;
    bool Magnetic = false;
    String AngleText;
    // Starts at a value that no test expects as an angle, so reading 450 later proves that
    // SetAngleBox was called.
    Integer AngleShown = -1;
    std::vector<Integer> Snaps;
    int Positions = 0;
    int Popups = 0;
};

// One call of a command handler as the fixture records it. WithPoint tells whether the optional
// position was filled: Escape and a double-click reach the handler without one.
struct TCall {
    TDocHandlerKind Kind;
    TCommFunc Func;
    bool WithPoint;
};

// Members are destroyed in reverse order of declaration, so Window, declared last, goes before the
// host, the call list and the settings it works with. TearDown keeps the same order by hand,
// because the process-wide host pointer must stay set until the window is gone.
class DocWindowInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PageDimensionsTables().Clear();
        // The host is in place before MakeWindow runs, so the window finds it from its
        // construction on.
        SetDocWindowHost(&Host);
        // Every handler kind gets a recorder, so a call sent to the wrong tool shows up in Calls
        // with its kind instead of vanishing. The lambdas capture this fixture, which is why
        // TearDown must replace all of them before the fixture is destroyed.
        for (int K = 0; K < DocHandlerKindCount; ++K)
            SetCommandHandler(TDocHandlerKind(K),
                              [this, K](TDocWindow&, const std::optional<T3DLongPoint>& APoint,
                                        TCommFunc AFunc, TMouseButton) {
                                  Calls.push_back({TDocHandlerKind(K), AFunc, bool(APoint)});
                              });
        Settings->SetMouseCursor(false);
        MakeWindow();
    }
    // K1 of kind AType with one pin A1.
    std::unique_ptr<TGdrSymbol> HintSymbol(const char* AName, TSymbolType AType)
    {
        // Callers get a symbol built on the type that InsertLibType returns, which is not taken to
        // be L itself. With the name K1 and the pin A1 below, a hint for this symbol begins with
        // "Name: K1:A1" where its kind shows pins.
        auto* L = new TGdrLibType(QString::fromLatin1(AName));
        L->InsertConnection(new TConnection({0, 0, 0}, 0));
        L->SetSymbolType1(AType);
        auto S = std::make_unique<TGdrSymbol>(
            Window->Drawing()->LibTypes()->InsertLibType(L, false), true, true);
        S->SymbolTexts()->SetStringName(QStringLiteral("K1"));
        auto* Pin = new TPinTexts;
        Pin->SetPinNameText(new TGdrText(QStringLiteral("A1"), 0, 2500, 0, to_LB, 0, {0, 0, 0}));
        S->Connections()->GetItem(0)->SetPinTexts(Pin);
        return S;
    }

    // Builds the window, gives it a page and a size, and drains what that set off. Tests call it a
    // second time after changing a setting or the database factory, because a window takes up the
    // search thread and its drawing's database while it is being made; a window made earlier would
    // not show the change.
    void MakeWindow()
    {
        // The old window is destroyed first. Assigning the new one alone would construct it while
        // the old one still lived, and two windows would share the host and handlers for that
        // time.
        Window.reset();
        Window = std::make_unique<TDocWindow>();
        // The first two numbers are the A3 sheet, 420 by 297 mm at 1000 units per mm. Points in
        // the tests, such as 100000, 100000 for a place 100 mm in and up, have to lie within it.
        Window->CurPage()->SetSize(QStringLiteral("A3|420000,297000,-20000,-10000,-10000,-10000"));
        Window->SetDrawingLoaded(true);
        const QSize Old = Window->size();
        Window->resize(800, 500);
        // Qt holds back the resize event of a hidden widget until it is shown, and most tests
        // never show the window. The event is therefore sent by hand, with the size read before
        // resize() as the old one.
        QResizeEvent E(QSize(800, 500), Old);
        QCoreApplication::sendEvent(Window.get(), &E);
        Window->RepaintFormAndCursor();
        // Delivers a repaint that the resize may have posted, and nothing else from the queue.
        // Left waiting, it would run in the middle of a test that processes events and add a paint
        // the test did not cause.
        QCoreApplication::sendPostedEvents(Window.get(), DocWindowEventType(wm_RepaintAfterResize));
        // Last step, so that a test counts only the calls of its own input.
        Calls.clear();
    }
    void TearDown() override
    {
        // The window goes while the host is still set, so anything it asks of the host during
        // destruction finds it. The handlers follow, since nothing can call them any more.
        Window.reset();
        SetDocWindowHost(nullptr);
        for (int K = 0; K < DocHandlerKindCount; ++K)
            SetCommandHandler(TDocHandlerKind(K), {});
        PageDimensionsTables().Clear();
    }
    // AButton is the button that caused the event and AHeld the buttons down after it, as Qt
    // reports them: a press lists its own button in both, a release has it only in the first, and
    // a move has no causing button. sendEvent returns after the window has handled the event, so a
    // test can check the result on the next line.
    void Send(QEvent::Type AType, QPoint APos, Qt::MouseButton AButton, Qt::MouseButtons AHeld,
              Qt::KeyboardModifiers AMods = Qt::NoModifier)
    {
        QMouseEvent E(AType, QPointF(APos), Window->mapToGlobal(QPointF(APos)), AButton, AHeld,
                      AMods);
        QCoreApplication::sendEvent(Window.get(), &E);
    }
    void Move(QPoint APos, Qt::MouseButtons AHeld = Qt::NoButton)
    {
        Send(QEvent::MouseMove, APos, Qt::NoButton, AHeld);
    }
    void Press(QPoint APos, Qt::MouseButton AButton = Qt::LeftButton,
               Qt::KeyboardModifiers AMods = Qt::NoModifier)
    {
        Send(QEvent::MouseButtonPress, APos, AButton, AButton, AMods);
    }
    void Release(QPoint APos, Qt::MouseButton AButton = Qt::LeftButton)
    {
        Send(QEvent::MouseButtonRelease, APos, AButton, Qt::NoButton);
    }
    void Key(QEvent::Type AType, int AKey, Qt::KeyboardModifiers AMods = Qt::NoModifier)
    {
        QKeyEvent E(AType, AKey, AMods);
        QCoreApplication::sendEvent(Window.get(), &E);
    }
    // Reads the back buffer and not the screen, so it works for a window that was never shown.
    TColor Pixel(int X, int Y) const { return Window->BackBuffer().Canvas().Pixel(X, Y); }
    // Reduces the calls to their functions in order, for tests that care about the sequence, such
    // as cf_Point followed by cf_Click, and not about the kind or the position.
    std::vector<TCommFunc> Funcs() const
    {
        std::vector<TCommFunc> R;
        for (const TCall& C : Calls)
            R.push_back(C.Func);
        return R;
    }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TInputHost Host;
    std::vector<TCall> Calls;
    std::unique_ptr<TDocWindow> Window;
};

TEST_F(DocWindowInputTest, TheCrossHairFollowsThePointerAndLeavesNothingBehind)
{
    // The empty page is white: the exclusive-or cross-hair in the white cross colour is black.
    ASSERT_EQ(Pixel(300, 100), clWhite);
    // With the pointer at 300, 200 the vertical line runs through column 300 and the horizontal
    // one through row 200. The samples at 300, 100 and 100, 200 each lie on one line only and far
    // from the crossing.
    Move(QPoint(300, 200));
    EXPECT_TRUE(Window->CrossHairDrawn());
    EXPECT_NE(Pixel(300, 100), clWhite);
    EXPECT_NE(Pixel(100, 200), clWhite);
    Move(QPoint(400, 250));
    EXPECT_EQ(Pixel(300, 100), clWhite);
    EXPECT_NE(Pixel(400, 100), clWhite);
    // A repaint draws the page afresh and puts the cross-hair back once.
    Window->RepaintFormAndCursor();
    // Exclusive or makes this check strict: a cross-hair put back twice would cancel itself out
    // and leave the pixel white. The next move then shows that the window still knows where it
    // drew, since it has to erase exactly that column.
    EXPECT_NE(Pixel(400, 100), clWhite);
    Move(QPoint(410, 250));
    EXPECT_EQ(Pixel(400, 100), clWhite);
    // A move to the same pixel changes nothing.
    const int Before = Host.Positions;
    Move(QPoint(410, 250));
    EXPECT_EQ(Host.Positions, Before);
}

// Once the pointer has left, what puts the cursor layer back (an undo by the keys or the menu,
// a repaint) leaves the cross-hair off until the pointer comes back.
TEST_F(DocWindowInputTest, TheCrossHairWaitsForThePointerThatLeft)
{
    Move(QPoint(300, 200));
    ASSERT_TRUE(Window->CrossHairDrawn());
    // Sent by hand, since no real pointer moves over the window.
    QEvent Leave(QEvent::Leave);
    QCoreApplication::sendEvent(Window.get(), &Leave);
    EXPECT_FALSE(Window->CrossHairDrawn());
    Window->HandleCrossHair(ch_Off);
    Window->HandleCrossHair(ch_On);
    EXPECT_FALSE(Window->CrossHairDrawn());
    Window->RepaintFormAndCursor();
    EXPECT_FALSE(Window->CrossHairDrawn());
    EXPECT_EQ(Pixel(300, 100), clWhite);
    EXPECT_EQ(Pixel(100, 200), clWhite);
    // A plain move is enough to bring the cross-hair back; no enter event is sent before it.
    Move(QPoint(320, 210));
    EXPECT_TRUE(Window->CrossHairDrawn());
    EXPECT_NE(Pixel(320, 100), clWhite);
}

// The window shown, the regions it is painted in collected, and its drawing area's pixels as
// the backing store (offscreen: an image at the window's origin) and the back buffer hold them.
class TShownWindow : public QObject {
public:
    // Shows the window and waits up to a hundred rounds of events for it to be exposed. It gives
    // up silently, so a test must assert Exposed() before relying on paints. Drawing is measured
    // once here and does not follow a later resize, and only paints that arrive after the filter
    // is installed are collected.
    explicit TShownWindow(TDocWindow& AWindow) : FWindow(AWindow)
    {
        AWindow.show();
        for (int I = 0; I < 100 && !AWindow.windowHandle()->isExposed(); ++I)
            QCoreApplication::processEvents();
        const TPoint Pixels = AWindow.DrawControl()->WinPixels;
        Drawing = QRect(0, 0, Pixels.X, Pixels.Y);
        AWindow.installEventFilter(this);
    }
    ~TShownWindow() override { FWindow.removeEventFilter(this); }
    // Notes the region before the window handles the paint. Returning false lets the event go on
    // to the window; true would swallow it and nothing would be drawn.
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Paint)
            FRegions.push_back(static_cast<QPaintEvent*>(AEvent)->region());
        return false;
    }
    bool Exposed() const { return FWindow.windowHandle()->isExposed(); }
    // What was painted since the last call, once the waiting events ran: at least one paint
    // with AOne, else all that a hundred rounds of events bring.
    QRegion Painted(bool AOne = true)
    {
        // With AOne the loop stops as soon as one paint has come. Without it all hundred rounds
        // run, which is what a test needs to see that no further paint follows, or to use up those
        // still waiting.
        for (int I = 0; I < 100 && (!AOne || FRegions.empty()); ++I)
            QCoreApplication::processEvents();
        EXPECT_TRUE(!AOne || !FRegions.empty());
        // The regions are united, so a spot painted twice counts once when Area measures the
        // result. The list is then emptied, and the next call reports only newer paints.
        QRegion All;
        for (const QRegion& R : FRegions)
            All += R;
        FRegions.clear();
        return All;
    }
    // The cast holds only where the backing store paints into a QImage, which the check of devType
    // tests first. The copy is cut to the drawing area so that it compares pixel for pixel with
    // Buffer().
    QImage Shown() const
    {
        QPaintDevice* Device = FWindow.backingStore()->paintDevice();
        EXPECT_EQ(Device->devType(), int(QInternal::Image));
        return static_cast<QImage*>(Device)->copy(Drawing);
    }
    QImage Buffer() const { return FWindow.BackBuffer().Image().copy(Drawing); }
    qint64 Whole() const { return qint64(Drawing.width()) * Drawing.height(); }
    // The rectangles of a QRegion do not overlap, so their areas can simply be added.
    static qint64 Area(const QRegion& R)
    {
        qint64 A = 0;
        for (const QRect& Rect : R)
            A += qint64(Rect.width()) * Rect.height();
        return A;
    }

    QRect Drawing;

private:
    TDocWindow& FWindow;
    std::vector<QRegion> FRegions;
};

TEST_F(DocWindowInputTest, ALayerMoveRepaintsOnlyWhatItChangedAndTheWindowShowsTheBuffer)
{
    TShownWindow W(*Window);
    ASSERT_TRUE(W.Exposed());
    ASSERT_GT(W.Whole(), 0);
    W.Painted(); // the first paint of the shown window

    // Cross-hair moves: the old and the new lines, a few rows and columns of the window.
    for (const QPoint P : {QPoint(300, 200), QPoint(400, 250), QPoint(401, 250), QPoint(5, 5)}) {
        // The pairs cover a jump in both directions, a step of one pixel in which the horizontal
        // line stays where it is, and a move close to the corner.
        Move(P);
        const QRegion R = W.Painted();
        // A twentieth separates the lines from their bounding box. On an area of 800 by 500 the
        // limit is 20000 pixels; two cross-hairs one pixel wide take about 2600, while one
        // rectangle around both would cover the whole area and fail.
        EXPECT_LT(W.Area(R), W.Whole() / 20) << P.x() << "," << P.y();
        EXPECT_EQ(W.Shown(), W.Buffer()) << P.x() << "," << P.y();
    }
    // The zoom box grows and shrinks with the pointer; what it leaves goes from the window too.
    Settings->SetMouseMiddleButtonFunction(0);
    Press(QPoint(100, 100), Qt::MiddleButton);
    // The box first grows to 300, 250 and then shrinks to 200, 150. In the last step the strip
    // between the two outlines has to be restored and painted in the window as well, or the
    // comparison finds remains of the larger box.
    for (const QPoint P : {QPoint(104, 100), QPoint(300, 250), QPoint(200, 150)}) {
        Move(P, Qt::MiddleButton);
        W.Painted();
        EXPECT_EQ(W.Shown(), W.Buffer()) << P.x() << "," << P.y();
    }
    EXPECT_TRUE(Window->AreaBoxOn());
    // The release zooms: the window is painted whole at once.
    Release(QPoint(200, 150), Qt::MiddleButton);
    // No events are processed between the release and this comparison, so it passes only if the
    // window painted itself while handling the release.
    EXPECT_EQ(W.Shown(), W.Buffer());
}

// A click that changes nothing of the drawing draws the page no more: the window is painted
// where the click's own marks went, the rest is as the back buffer holds it already.
TEST_F(DocWindowInputTest, AClickRepaintsOnlyWhatItsHandlerDrew)
{
    Window->SetCurCommand(c_Symbol);
    TShownWindow W(*Window);
    ASSERT_TRUE(W.Exposed());
    W.Painted();
    // The click's handler marks the spot as a selection does: in exclusive or, into the buffer.
    const QRect Mark(200, 150, 30, 20);
    // These handlers replace the fixture's recorders and refer to Mark by reference, so they must
    // not be called after this test has returned. The second round of the loop below empties them.
    for (int K = 0; K < DocHandlerKindCount; ++K)
        SetCommandHandler(TDocHandlerKind(K),
                          [&](TDocWindow& AWindow, const std::optional<T3DLongPoint>&,
                              TCommFunc AFunc, TMouseButton) {
                              // A click reaches the tool as cf_Point and then as cf_Click. Marking
                              // on both would draw the rectangle twice in exclusive or, and it
                              // would disappear again.
                              if (AFunc != cf_Click)
                                  return;
                              TCanvas* C = AWindow.DrawControl()->Canvas();
                              C->Pen().SetMode(pmXor);
                              C->Pen().SetColor(clWhite);
                              C->Brush().SetStyle(bsClear);
                              C->Rectangle(Mark.left(), Mark.top(), Mark.right(), Mark.bottom());
                              // The canvas is the window's own and is used by later drawing, so
                              // the pen goes back to copying.
                              C->Pen().SetMode(pmCopy);
                          });
    for (const bool Marks : {true, false}) {
        SCOPED_TRACE(Marks ? "a click that marks" : "a click on nothing");
        if (!Marks)
            for (int K = 0; K < DocHandlerKindCount; ++K)
                SetCommandHandler(TDocHandlerKind(K), {});
        // The pointer is brought to the spot first and the paints of that move are used up. What
        // Painted reports after the click then belongs to the click and not to the cross-hair
        // travelling there.
        Move(QPoint(215, 160));
        W.Painted(false);
        const int Draws = Window->PaintCount();
        Press(QPoint(215, 160));
        Release(QPoint(215, 160));
        const QRegion R = W.Painted(false);
        EXPECT_EQ(Window->PaintCount(), Draws) << "the page was drawn again";
        EXPECT_LT(W.Area(R), W.Whole() / 20);
        // Only the round that marks asks for this: taking the painted region away from the mark
        // must leave nothing. QRect counts the last pixel in, so Mark ends at 229, 169 and that is
        // the corner handed to Rectangle; the adjusted rectangle covers columns 200 to 228 and
        // rows 150 to 168.
        EXPECT_TRUE(!Marks || (QRegion(Mark.adjusted(0, 0, -1, -1)) - R).isEmpty());
        EXPECT_EQ(W.Shown(), W.Buffer());
    }
}

// Walks a table of command modes and checks for each which function a point sends and whether it
// marks the drawing as changed. The command is c_Symbol in every row, so the kind stays hk_Symbol
// and the mode alone picks the function.
TEST_F(DocWindowInputTest, PointerModesSendTheirFunctionAndMarkTheChange)
{
    struct TRow {
        TCommandMode Mode;
        TCommFunc Func; // cf_Undef: nothing is sent
        bool Changed;
    };
    const TRow Rows[] = {
        {M_Normal, cf_Point, false},
        {M_Move, cf_Move, true},
        {M_Copy, cf_Point, false},
        {M_Align, cf_Align, true},
        {M_SpaceStart, cf_Space, true},
        {M_SpaceEnd, cf_Space, true},
        {M_SpaceNewPos, cf_Space, true},
        {M_JoinCon, cf_JoinSignal, true},
        {M_JoinPos, cf_JoinSignal, true},
        {M_Trim, cf_Trim, true},
        {M_Core, cf_Point, false},
        {M_Rail, cf_Point, false},
        {M_PinSwop, cf_PinSwop, true},
        {M_Swop, cf_Swop, true},
        {M_InsertPoint, cf_InsertPoint, false},
        {M_FoldCorner, cf_FoldCorner, false},
        {M_MoveRef, cf_Moveref, true},
        {M_MultiPlaceStart, cf_Point, false},
        {M_MultiPlacePoint, cf_Point, false},
        {M_MultiplaceEnd, cf_Undef, false},
    };
    for (const TRow& Row : Rows) {
        SCOPED_TRACE(int(Row.Mode));
        Window->SetCurCommand(c_Symbol);
        Window->SetCommandMode(Row.Mode);
        // Set afresh for each row, because a changed drawing stays changed and would hide whether
        // the next row marks it.
        Window->Drawing()->SetSaved(true);
        Calls.clear();
        // Enters below the mouse handling, with a position in drawing units, so no pixel
        // conversion or snapping of a pointer position by the test is involved.
        Window->HandlePointInput(12000, 34000, mbLeft, true, true, 0);
        if (Row.Func == cf_Undef) {
            EXPECT_TRUE(Calls.empty());
        } else {
            ASSERT_EQ(Calls.size(), 1u);
            EXPECT_EQ(Calls[0].Kind, hk_Symbol);
            EXPECT_EQ(Calls[0].Func, Row.Func);
        }
        EXPECT_EQ(!Window->Drawing()->Saved(), Row.Changed);
        // The position is kept for every row, even for the mode that sends nothing to a tool.
        EXPECT_EQ(Window->LastClickPos(), (T3DLongPoint{12000, 34000, 0}));
        EXPECT_EQ(Window->LastPointed(), (T3DLongPoint{12000, 34000, 0}));
    }
    // The measuring modes go to the measuring tool.
    Window->SetCommandMode(M_MeasureStart);
    Calls.clear();
    Window->HandlePointInput(1, 2, mbLeft, true, true, 0);
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_EQ(Calls[0].Kind, hk_Measure);
}

TEST_F(DocWindowInputTest, AClickInsideTheDrawingReachesTheToolAsAPointThenAClick)
{
    Window->SetCurCommand(c_Line);
    Move(QPoint(200, 200));
    Press(QPoint(200, 200));
    Release(QPoint(200, 200));
    EXPECT_EQ(Funcs(), (std::vector<TCommFunc>{cf_Point, cf_Click}));
    // The expected position is worked out with the window's own conversion of pixel 200, 200, so
    // the check does not depend on the zoom or the margins of the page.
    EXPECT_EQ(Window->LastClickPos(), Window->DrawControl()->Get3DPoint(200, 200, {}, false));
}

TEST_F(DocWindowInputTest, ADoubleClickRunsOnceAtTheFollowingReleaseAndNotWithCtrl)
{
    Window->SetCurCommand(c_Text);
    // The events come in the order Qt sends them for a double-click: press, release, double-click
    // in place of the second press, release. The double-click only sets the active flag; the tool
    // hears of it at the release, which is why Calls is emptied just before.
    Press(QPoint(100, 100));
    Release(QPoint(100, 100));
    Send(QEvent::MouseButtonDblClick, QPoint(100, 100), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(Window->DblClkActive());
    Calls.clear();
    Release(QPoint(100, 100));
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_EQ(Calls[0].Func, cf_DblClk);
    EXPECT_FALSE(Calls[0].WithPoint);
    Calls.clear();
    Send(QEvent::MouseButtonDblClick, QPoint(100, 100), Qt::LeftButton, Qt::LeftButton,
         Qt::ControlModifier);
    EXPECT_FALSE(Window->DblClkActive());
    Release(QPoint(100, 100));
    // With Ctrl the release may still send other functions; only cf_DblClk is ruled out.
    for (const TCall& C : Calls)
        EXPECT_NE(C.Func, cf_DblClk);
}

// The timing log of the input: nothing while off; switched on, one line per press and release,
// written once the paint that shows its result has ended (during the handling, as a release's
// repaint, or the first one after it), "none" when the next event came before any paint.
TEST_F(DocWindowInputTest, TheTimingLogWritesALinePerPressAndReleaseOnceItsPaintEnds)
{
    Window->SetCurCommand(c_Line);
    Window->show();
    for (int I = 0; I < 100 && !Window->windowHandle()->isExposed(); ++I)
        QCoreApplication::processEvents();
    ASSERT_TRUE(Window->windowHandle()->isExposed());
    QCoreApplication::processEvents();
    doctest::TCategoryLines Timing("mrl.docwindow.timing");
    const QStringList& Lines = Timing.Lines;
    // Used in place of Send because it sets the event's time stamp. That number is what the log
    // must repeat in its server field, so 5000 here is expected as "server=5000" below.
    const auto Mouse = [this](QEvent::Type AType, QPoint APos, quint64 AStamp) {
        const bool Press = AType == QEvent::MouseButtonPress;
        QMouseEvent E(AType, QPointF(APos), Window->mapToGlobal(QPointF(APos)), Qt::LeftButton,
                      Press ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        E.setTimestamp(AStamp);
        QCoreApplication::sendEvent(Window.get(), &E);
    };
    // ALines is the total number of lines to wait for, not the number of new ones. Where no line
    // is due, as while the log is off, the loop runs through its hundred rounds, which gives an
    // unwanted line time to appear.
    const auto PaintAfter = [&](qsizetype ALines) {
        Window->update();
        for (int I = 0; I < 100 && Lines.size() < ALines; ++I)
            QCoreApplication::processEvents();
    };
    Mouse(QEvent::MouseButtonPress, QPoint(200, 200), 1000);
    PaintAfter(1);
    Mouse(QEvent::MouseButtonRelease, QPoint(200, 200), 1060);
    EXPECT_TRUE(Lines.isEmpty());

    Timing.SwitchOn(true);
    Mouse(QEvent::MouseButtonPress, QPoint(220, 200), 5000);
    PaintAfter(1);
    ASSERT_EQ(Lines.size(), 1);
    // A release that changed nothing on the screen is written with the first paint after it.
    Mouse(QEvent::MouseButtonRelease, QPoint(220, 200), 5060);
    PaintAfter(2);
    ASSERT_EQ(Lines.size(), 2);
    // No events run between this press and its release, so the press gets no paint of its own and
    // its line ends up with "none". The paint that follows belongs to the release, and both lines
    // are there together.
    Mouse(QEvent::MouseButtonPress, QPoint(240, 200), 7000);
    Mouse(QEvent::MouseButtonRelease, QPoint(240, 200), 7060);
    PaintAfter(4);
    ASSERT_EQ(Lines.size(), 4);
    Timing.SwitchOn(false);
    Mouse(QEvent::MouseButtonPress, QPoint(260, 200), 9000);
    // Asks for a fifth line that must not come, since the log was switched off before the press.
    PaintAfter(5);
    Mouse(QEvent::MouseButtonRelease, QPoint(260, 200), 9060);
    EXPECT_EQ(Lines.size(), 4);

    // The groups are the kind, the server time, the delivery time with three decimals, the paint
    // time or "none", and the counts of pixels and pages. The two counts only have to be whole
    // numbers; the paint time is taken as any run of non-blanks and looked at more closely below.
    const QRegularExpression Form(QStringLiteral(
        R"(^(press|release) button=left server=(\d+) delivered=(\d+\.\d{3}) painted=(\S+) )"
        R"(pixels=(\d+) pages=(\d+)$)"));
    const struct {
        const char* Kind;
        const char* Server;
        bool Painted;
    } Wanted[] = {{"press", "5000", true},
                  {"release", "5060", true},
                  {"press", "7000", false},
                  {"release", "7060", true}};
    // Carries the latest time seen from line to line. Each delivery must not lie before the paint
    // of the previous line, nor a paint before its own delivery; after a line without a paint the
    // delivery time is carried on.
    double Last = 0;
    for (int I = 0; I < Lines.size(); ++I) {
        SCOPED_TRACE(Lines[I].toStdString());
        const QRegularExpressionMatch M = Form.match(Lines[I]);
        ASSERT_TRUE(M.hasMatch());
        EXPECT_EQ(M.captured(1), QLatin1String(Wanted[I].Kind));
        EXPECT_EQ(M.captured(2), QLatin1String(Wanted[I].Server));
        const double Delivered = M.captured(3).toDouble();
        EXPECT_GE(Delivered, Last);
        Last = Delivered;
        if (!Wanted[I].Painted) {
            EXPECT_EQ(M.captured(4), QStringLiteral("none"));
            continue;
        }
        bool Number = false;
        const double Painted = M.captured(4).toDouble(&Number);
        ASSERT_TRUE(Number);
        EXPECT_GE(Painted, Delivered);
        Last = Painted;
    }
}

TEST_F(DocWindowInputTest, ADragStartsOnlyBeyondTheDragStartLimit)
{
    Window->SetCurCommand(c_Area);
    // The limit holds for each axis by itself: 5, 5 is about 7 pixels away in a straight line and
    // still starts nothing, while 6 on either axis alone is enough.
    for (const auto& [Dx, Dy, Starts] :
         std::vector<std::tuple<int, int, bool>>{{5, 5, false}, {6, 5, true}, {5, 6, true}}) {
        SCOPED_TRACE(testing::Message() << Dx << "," << Dy);
        Window->ClearCommandStatus(dm_NoAct);
        Move(QPoint(100, 100));
        Press(QPoint(100, 100));
        // The small step comes first to show where the distance is counted from. From 101 to 106
        // is only 5 pixels, so the row with 6 starts a sweep only because the press at 100 is the
        // origin.
        Move(QPoint(101, 100), Qt::LeftButton);
        Move(QPoint(100 + Dx, 100 + Dy), Qt::LeftButton);
        EXPECT_EQ(Window->SweepActive(), Starts);
        // The sweep draws its box from where the button went down.
        EXPECT_EQ(Window->AreaBoxOn(), Starts);
        Release(QPoint(100 + Dx, 100 + Dy));
        EXPECT_FALSE(Window->AreaBoxOn());
    }
}

TEST_F(DocWindowInputTest, TheMiddleButtonPansOrStartsAZoomBox)
{
    Settings->SetMouseMiddleButtonFunction(1);
    Move(QPoint(300, 200));
    const TLongRect Before = Window->DrawControl()->CurZoom;
    // Zoomed in first, so the view is smaller than before and its new position and width can be
    // compared with Zoomed. The pan changes where the view lies; the zoom box at the end must make
    // it narrower.
    Window->ZoomIn();
    const TLongRect Zoomed = Window->DrawControl()->CurZoom;
    Press(QPoint(300, 200), Qt::MiddleButton);
    EXPECT_TRUE(DocPanningMode());
    Move(QPoint(340, 200), Qt::MiddleButton);
    // The page follows the hand: the view went left.
    EXPECT_LT(Window->DrawControl()->CurZoom.Left, Zoomed.Left);
    Release(QPoint(340, 200), Qt::MiddleButton);
    EXPECT_FALSE(DocPanningMode());
    (void)Before;

    Settings->SetMouseMiddleButtonFunction(0);
    Press(QPoint(100, 100), Qt::MiddleButton);
    // The press opened the zoom box and took its first corner.
    EXPECT_EQ(Window->CommandMode(), M_ZoomRH);
    Move(QPoint(104, 100), Qt::MiddleButton);
    Move(QPoint(300, 250), Qt::MiddleButton);
    EXPECT_TRUE(Window->AreaBoxOn());
    // The release takes the second corner, zooms to the box and leaves the mode, so the window is
    // back to normal pointing without another click.
    Release(QPoint(300, 250), Qt::MiddleButton);
    EXPECT_EQ(Window->CommandMode(), M_Normal);
    EXPECT_FALSE(Window->AreaBoxOn());
    EXPECT_LT(Window->DrawControl()->CurZoom.Right - Window->DrawControl()->CurZoom.Left,
              Zoomed.Right - Zoomed.Left);
}

TEST_F(DocWindowInputTest, ShiftInDrawModeTakesTheFineSnapUntilReleased)
{
    Window->SetDrawActive(true);
    // The checked state of this menu entry stands for the chosen snap: checked is the normal one,
    // unchecked the fine one. Holding Shift clears it and the release sets it again, so the menu
    // and CurrentSnap() agree all the time.
    Host.Checked[ci_FunctionsNormalSnap] = true;
    Key(QEvent::KeyPress, Qt::Key_Shift);
    EXPECT_TRUE(Window->TempSnapChange());
    EXPECT_FALSE(Host.Checked[ci_FunctionsNormalSnap]);
    EXPECT_EQ(Window->CurrentSnap(), Window->FineSnap());
    Key(QEvent::KeyRelease, Qt::Key_Shift);
    EXPECT_FALSE(Window->TempSnapChange());
    EXPECT_TRUE(Host.Checked[ci_FunctionsNormalSnap]);
    EXPECT_EQ(Window->CurrentSnap(), Window->NormalSnap());
    // Shift with the fine snap already chosen changes nothing.
    Host.Checked[ci_FunctionsNormalSnap] = false;
    // With the fine snap already in force TempSnapChange stays off. Were it set, the release of
    // Shift would take the user to the normal snap although the fine one had been chosen.
    Key(QEvent::KeyPress, Qt::Key_Shift);
    EXPECT_FALSE(Window->TempSnapChange());
}

// A page change keeps the chosen snap: the fine one stays fine, of the new page's kind.
TEST_F(DocWindowInputTest, ThePageGlobalsKeepTheChosenSnap)
{
    for (const bool Normal : {true, false}) {
        SCOPED_TRACE(Normal);
        Host.Checked[ci_FunctionsNormalSnap] = Normal;
        Window->SetPageGlobals();
        EXPECT_EQ(Window->CurrentSnap(), Normal ? Window->NormalSnap() : Window->FineSnap());
    }
    // Guards the loop above: if both snaps had the same value, its comparisons would pass
    // whichever one the window had kept.
    ASSERT_NE(Window->NormalSnap(), Window->FineSnap());
}

TEST_F(DocWindowInputTest, EscapeEndsTheLineButKeepsTheLineCommand)
{
    Window->SetCurCommand(c_Line);
    auto Line = std::make_unique<TGdrLine>(2, ls_Solid, 250, 0, 0);
    TJoinPoint First({1000, 1000, 0}, 0);
    Line->InsertLinePoint(&First);
    // The window gets a bare pointer to a line the test owns. It is taken back at the end, before
    // Line is destroyed, so the window is not left pointing at a deleted line.
    Window->SetLastLine(Line.get());
    Calls.clear();
    Key(QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_EQ(Window->CurCommand(), c_Line);
    ASSERT_FALSE(Calls.empty());
    // Only the last call is checked: the line tool is told to draw, without a position, and the
    // command is still the line command.
    EXPECT_EQ(Calls.back().Kind, hk_Line);
    EXPECT_EQ(Calls.back().Func, cf_Draw);
    EXPECT_FALSE(Calls.back().WithPoint);
    Window->SetLastLine(nullptr);
}

TEST_F(DocWindowInputTest, EnterOverEmptySpaceOnlyClicks)
{
    Window->SetCurCommand(c_Symbol);
    // A key event carries no position, so the pointer itself is placed over the spot where Enter
    // is to click.
    QCursor::setPos(Window->mapToGlobal(QPoint(200, 200)));
    Key(QEvent::KeyPress, Qt::Key_Return);
    EXPECT_EQ(Funcs(), (std::vector<TCommFunc>{cf_Point, cf_Click}));
}

TEST_F(DocWindowInputTest, TheAngleBoxTurnsAndWrapsAtAFullTurn)
{
    struct TRow {
        const char* Text;
        bool Step;
        Integer Angle;
    };
    // The box holds degrees and the result is in tenths; a step adds 900. "315" gives 3150 + 900 =
    // 4050, which wraps to 450. "270" gives exactly 3600 and stays there, so only values beyond a
    // full turn wrap. A comma serves as the decimal sign, and text that is no number counts as 0,
    // which a step turns into 900.
    for (const TRow& Row :
         {TRow{"315", true, 450}, TRow{"360", false, 3600}, TRow{"270", true, 3600},
          TRow{"12,5", false, 125}, TRow{"x", true, 900}}) {
        SCOPED_TRACE(Row.Text);
        EXPECT_EQ(RotationAngleFromBox(QString::fromLatin1(Row.Text), Row.Step), Row.Angle);
    }
    // Nothing selected and nothing placed: the box shows the new angle (in tenths here).
    Window->SetCurCommand(c_Symbol);
    // The same case through the window: the host supplies the text 315 and must be handed back
    // 450.
    Host.AngleText = QStringLiteral("315");
    Window->RotateCurrentObject(true);
    EXPECT_EQ(Host.AngleShown, 450);
}

TEST_F(DocWindowInputTest, ARightClickPointsThenOpensTheMenu)
{
    Window->SetCurCommand(c_Symbol);
    Press(QPoint(150, 150), Qt::RightButton);
    Release(QPoint(150, 150), Qt::RightButton);
    // The right button sends the tool the same pair as a left click, so the object under the
    // pointer is already dealt with when the menu opens.
    EXPECT_EQ(Funcs(), (std::vector<TCommFunc>{cf_Point, cf_Click}));
    EXPECT_EQ(Host.Popups, 1);
}

TEST_F(DocWindowInputTest, TheTextUnderThePointerIsOutlinedAndHintedAndAClickTakesItsResult)
{
    modeltest::StrokeFont();
    // Must come before MakeWindow, since a window made while the setting is off has no search
    // thread.
    Settings->SetShowObjects(true);
    MakeWindow();
    Window->SetCurCommand(c_Text);
    auto* T = new TGdrText("Motor^on", 0, 5000, 0, to_LB, 0, {100000, 100000, 0});
    T->SetTextType(tt_FreeText);
    T->SetLay(Window->DrawControl()->LayControl.ActiveLay);
    Window->CurPage()->InsertText(T);
    Window->RepaintFormAndCursor();
    // The point lies 1 mm right of and 1.5 mm above the text's position, which puts it on the
    // lettering. It is turned into pixels only after the repaint, with the view that the moves and
    // the press will use.
    const TPoint At = Window->DrawControl()->ScrXY(T3DLongPoint{101000, 101500, 0});
    Move(QPoint(At.X - 3, At.Y));
    // The press comes before the search of the move ran: it runs first, for this position.
    ASSERT_NE(Window->SearchThread(), nullptr);
    Move(QPoint(At.X, At.Y));
    Press(QPoint(At.X, At.Y));
    EXPECT_EQ(Window->LastSearchResult().Command, c_Text);
    EXPECT_EQ(Window->LastSearchResult().Text, T);
    Release(QPoint(At.X, At.Y));
    // The search hands its result to the window as a posted event. Delivering just that kind is
    // enough for the outline and the hint to be ready for the checks below.
    QCoreApplication::sendPostedEvents(Window.get(), DocWindowEventType(wm_SearchResult));
    ASSERT_NE(Window->SearchData(), nullptr);
    const TSearchGraphics& G = Window->SearchData()->CurGraphics();
    EXPECT_TRUE(G.FValid);
    EXPECT_TRUE(G.FPolyOn);
    // The text's kind names it; a "^" breaks the hint into two lines.
    EXPECT_TRUE(G.FHintOn);
    // The line breaks of a hint are single carriage returns: one after the heading and one where
    // the text had its "^".
    EXPECT_EQ(G.FHintText, QStringLiteral("Free text:\rMotor\ron"));
    EXPECT_EQ(Window->Hint(), G.FHintText);
}

TEST_F(DocWindowInputTest, AWindowOpenedWithoutShowObjectsSearchesOnceItIsSwitchedOn)
{
    modeltest::StrokeFont();
    Settings->SetShowObjects(false);
    MakeWindow();
    EXPECT_EQ(Window->SearchThread(), nullptr);
    Window->SetCurCommand(c_Text);
    auto* T = new TGdrText("Pump", 0, 5000, 0, to_LB, 0, {100000, 100000, 0});
    T->SetTextType(tt_FreeText);
    T->SetLay(Window->DrawControl()->LayControl.ActiveLay);
    Window->CurPage()->InsertText(T);
    Window->RepaintFormAndCursor();

    Settings->SetShowObjects(true);
    // Makes the window follow the changed setting: switched on, it gets a running search thread;
    // switched off, the thread is gone and SearchThread() returns null again, as the end of the
    // test checks.
    Window->SetShowObjects();
    ASSERT_NE(Window->SearchThread(), nullptr);
    EXPECT_TRUE(Window->SearchThread()->IsOn());
    const TPoint At = Window->DrawControl()->ScrXY(T3DLongPoint{101000, 101500, 0});
    Move(QPoint(At.X, At.Y));
    Press(QPoint(At.X, At.Y));
    EXPECT_EQ(Window->LastSearchResult().Text, T);
    Release(QPoint(At.X, At.Y));

    // Off again: the search ends.
    Settings->SetShowObjects(false);
    Window->SetShowObjects();
    EXPECT_EQ(Window->SearchThread(), nullptr);
}

TEST_F(DocWindowInputTest, ASymbolHintNamesThePinItsTextsAndTheWarning)
{
    const auto MakeText = [](const char* AText) {
        return new TGdrText(QString::fromLatin1(AText), 0, 2500, 0, to_LB, 0, {0, 0, 0});
    };
    const auto MakeSymbol = [this](const char* AName, TSymbolType AType) {
        return HintSymbol(AName, AType);
    };
    std::unique_ptr<TGdrSymbol> Coil = MakeSymbol("K.SYM", st_Normal);
    TConnection* C = Coil->Connections()->GetItem(0);
    C->PinTexts()->SetPinLabelText(MakeText("coil"));
    TWarningsAndErrors Warning;
    Warning.SetKind(wkWarning);
    Warning.SetHint(QStringLiteral("open pin"));
    C->SetWarningsAndErrors(Warning);
    // The hint is put together from parts that start on a new line: the name with its pin, the
    // connection with its label and, at the very end, the warning. The warning is set off by
    // "\r\n", the other lines by "\r" alone.
    const String Hint = Window->GetSymbolHint(Coil.get(), C, false);
    EXPECT_TRUE(Hint.startsWith(QStringLiteral("Name: K1:A1\r"))) << Hint.toStdString();
    EXPECT_TRUE(Hint.contains(QStringLiteral("\rConnection: A1\rLabel: coil")));
    EXPECT_TRUE(Hint.endsWith(QStringLiteral("\r\nWarning: open pin")));
    // A power load hints no pin; a bus bar names its first pin without the pin block.
    std::unique_ptr<TGdrSymbol> Load = MakeSymbol("L.SYM", st_PowerLoad);
    EXPECT_TRUE(Window->GetSymbolHint(Load.get(), Load->Connections()->GetItem(0), false)
                    .startsWith(QStringLiteral("Name: K1\r")));
    std::unique_ptr<TGdrSymbol> Bar = MakeSymbol("B.SYM", st_BusBar);
    // No connection is passed, so the bar's first pin has to come from the symbol itself.
    const String BarHint = Window->GetSymbolHint(Bar.get(), nullptr, false);
    EXPECT_TRUE(BarHint.startsWith(QStringLiteral("Name: K1:A1"))) << BarHint.toStdString();
    EXPECT_FALSE(BarHint.contains(QStringLiteral("Connection: ")));
}

namespace {

// Builds a list of data fields from number, name and value, each marked to be shown. A test can
// thus leave a field out of a hint only through its number, its blank value or the kind of symbol.
// The list is made with new and passed straight to SetDataFields by the callers.
TDataFields*
HintFields(std::initializer_list<std::tuple<Integer, const char*, const char*>> AFields)
{
    auto* Fields = new TDataFields;
    for (const auto& [No, Name, Value] : AFields) {
        auto* F = new TDataField(QString::fromLatin1(Name), 0, 25, 0, to_LB, 0, {0, 0, 0});
        F->SetDataNo(No);
        F->SetDataStatus(ds_ShowData);
        F->SetDataText(QString::fromLatin1(Value));
        Fields->InsertText(F);
    }
    return Fields;
}

// The project's database data as the hint reads it: articles with a type and additionals.
class THintDatabase : public TObject, public IComponentDatabase {
public:
    bool DatabaseOn() const override { return true; }
    // Only the description has a column. For any other kind the empty name tells the caller that
    // the database holds no such field.
    String AssignedFieldName(int AKind) const override
    {
        return AKind == dfDescription ? QStringLiteral("DESCR") : String();
    }
    QStringList DatabaseFieldNames() const override { return {}; }
    // Moves the database to an article, and the getters below then answer for it, so it has to be
    // called first. A miss clears the position as well, and the getters return empty strings
    // instead of the data of the article found before.
    Integer FindArticle(const String& AArticle) override
    {
        const auto It = Rows.find(AArticle);
        Current = It == Rows.end() ? nullptr : &It->second;
        CurrentArticle = Current ? AArticle : String();
        return Current ? 1 : 0;
    }
    String GetFieldValue(const String& AColumn) override
    {
        const auto It = Descriptions.find(CurrentArticle);
        return AColumn == QLatin1String("DESCR") && It != Descriptions.end() ? It->second
                                                                             : String();
    }
    String GetTypeVal() override { return Current ? Current->first : String(); }
    String GetFunctionVal() override { return String(); }
    // ADetail is set on every call, to false when no article is current, so the caller never reads
    // a stale value. The additional articles come back as one raw string; splitting it is left to
    // the code that builds the hint.
    String GetAdditionals(bool& ADetail) override
    {
        ADetail = Current && Detail;
        return Current ? Current->second : String();
    }
    String GetIndexedFieldValue(const String&, const String&) override { return String(); }
    void BeginMultipleDBLookups(bool) override {}
    void EndMultipleDBLookups() override {}
    // Article -> (type, additional articles).
    static inline std::map<String, std::pair<String, String>> Rows;
    // The window's factory makes its own instances, which the tests do not get hold of. The data
    // is therefore static and can be filled before the window exists, but it also outlives a test
    // and must be emptied or replaced.
    static inline std::map<String, String> Descriptions;
    // The records ask for the accessories' descriptions.
    static inline bool Detail = false;
    // Points into Rows, so Rows must not be replaced between a FindArticle and the getters that
    // follow it.
    const std::pair<String, String>* Current = nullptr;
    String CurrentArticle;
};

} // namespace

TEST_F(DocWindowInputTest, ASymbolHintListsTheDataFieldsOfTheKindsThatShowThem)
{
    const struct {
        TSymbolType Kind;
        bool Shown;
    } Cases[] = {{st_Normal, true},    {st_Relay, true},      {st_WithRef, true},
                 {st_Terminal, true},  {st_TestPoint, true},  {st_PlcRef, true},
                 {st_Reduction, true}, {st_Signal, false},    {st_Reference, false},
                 {st_Head, false},     {st_PowerLoad, false}, {st_BusBar, false}};
    for (const auto& C : Cases) {
        std::unique_ptr<TGdrSymbol> S = HintSymbol("F.SYM", C.Kind);
        // One field for each outcome: 300 has a value and shows where the kind allows it, 301
        // holds only a blank and 60 has a number that hints leave out. The last two must be
        // missing for every kind in the table.
        S->SetDataFields(
            HintFields({{300, "Colour", "red"}, {301, "Rating", " "}, {60, "ARTNR", "X1"}}));
        const String Hint = Window->GetSymbolHint(S.get(), nullptr, false);
        SCOPED_TRACE(Hint.toStdString());
        EXPECT_EQ(Hint.contains(QStringLiteral("\rColour: red")), C.Shown) << int(C.Kind);
        // Blank fields and fields of other numbers never show.
        EXPECT_FALSE(Hint.contains(QStringLiteral("Rating")));
        EXPECT_FALSE(Hint.contains(QStringLiteral("ARTNR")));
    }
}

TEST_F(DocWindowInputTest, ASymbolHintEndsWithTheAdditionalArticlesOfItsDatabaseArticle)
{
    // The additionals of A100 mix the forms an entry can take: a quantity, surrounding blanks, a
    // quantity that is no number, and empty entries. B1 becomes "2, B1, Base", " C2 " becomes "1,
    // C2, Clip", and D3 becomes "1, D3, " with an empty type because it has no row here. The empty
    // entries at the end add nothing.
    THintDatabase::Rows = {
        {QStringLiteral("A100"), {QStringLiteral("Relay"), QStringLiteral("B1#2; C2 ;D3#x;;")}},
        {QStringLiteral("B1"), {QStringLiteral("Base"), String()}},
        {QStringLiteral("C2"), {QStringLiteral("Clip"), String()}},
        {QStringLiteral("A200"), {QStringLiteral("Timer"), String()}}};
    // The factory has to be set while the window and its drawing are made. It is removed right
    // after, so that windows of later tests get no database; the drawing keeps the one it has.
    SetDatabaseDataFactory([](TObject*) { return std::make_unique<THintDatabase>(); });
    MakeWindow();
    SetDatabaseDataFactory({});
    ASSERT_NE(Window->Drawing()->ComponentDatabase(), nullptr);
    const String Block = QStringLiteral("\r\nAdditional articles: (Quantity, Article, Type)");
    const struct {
        const char* Article;
        String Tail;
    } Cases[] = {
        // A quantity after "#"; 1 without one or when it is no number; no type when not found.
        {"A100", Block + QStringLiteral("\r2, B1, Base\r1, C2, Clip\r1, D3, ")},
        {"A200", String()},
        {"NOPE", String()},
    };
    for (const auto& C : Cases) {
        std::unique_ptr<TGdrSymbol> S = HintSymbol("D.SYM", st_Normal);
        S->SymbolTexts()->SetArticle(QString::fromLatin1(C.Article));
        TWarningsAndErrors Warning;
        Warning.SetKind(wkWarning);
        Warning.SetHint(QStringLiteral("open pin"));
        S->SetWarningsAndErrors(Warning);
        const String Hint = Window->GetSymbolHint(S.get(), nullptr, false);
        SCOPED_TRACE(Hint.toStdString());
        // The articles come before the warning block.
        const String Ending = C.Tail + QStringLiteral("\r\nWarning: open pin");
        EXPECT_TRUE(Hint.endsWith(Ending)) << C.Article;
        EXPECT_EQ(Hint.contains(QStringLiteral("Additional articles")), !C.Tail.isEmpty());
    }
}

// The article's description follows it while pop-up information is on; the component's
// accessories join the additional articles, with their descriptions when the record asks.
TEST_F(DocWindowInputTest, ASymbolHintDescribesItsArticleAndListsItsComponentsAccessories)
{
    THintDatabase::Rows = {{QStringLiteral("A100"), {QStringLiteral("Relay"), String()}},
                           {QStringLiteral("ACC1"), {QStringLiteral("Cover"), String()}}};
    THintDatabase::Descriptions = {{QStringLiteral("A100"), QStringLiteral("Relay 24 V")},
                                   {QStringLiteral("ACC1"), QStringLiteral("Dust cover")}};
    SetDatabaseDataFactory([](TObject*) { return std::make_unique<THintDatabase>(); });
    MakeWindow();
    SetDatabaseDataFactory({});
    std::unique_ptr<TGdrSymbol> S = HintSymbol("D.SYM", st_Normal);
    S->SymbolTexts()->SetArticle(QStringLiteral("A100"));
    std::unique_ptr<TElComponent> C(
        TElComponent::CreateTemporary(S->ComponentCharacteristics().get()));
    auto* Own = new TAccessoryList;
    // The blanks around the article and the type must not reach the hint, which is expected to
    // read "2, ACC1, Cover". ACC9 has no row in the database, so its type can only come from the
    // accessory itself.
    Own->AddAccessory(2, QStringLiteral(" ACC1 "), String(), QStringLiteral(" Cover "));
    Own->AddAccessory(1, QStringLiteral("ACC9"), String(), QStringLiteral("Spare"));
    C->SetAccessories(Own);
    S->SetComponent(C.get());
    const String Block = QStringLiteral("\r\nAdditional articles: (Quantity, Article, Type)");
    const struct {
        bool Information;
        bool Detail;
        bool Described;
        String Tail;
    } Cases[] = {
        {true, false, true, Block + QStringLiteral("\r2, ACC1, Cover\r1, ACC9, Spare")},
        {false, true, false,
         Block + QStringLiteral("\r2, ACC1, Cover, Dust cover\r1, ACC9, Spare")},
    };
    for (const auto& Case : Cases) {
        Settings->SetShowPopupInformation(Case.Information);
        THintDatabase::Detail = Case.Detail;
        const String Hint = Window->GetSymbolHint(S.get(), nullptr, false);
        SCOPED_TRACE(Hint.toStdString());
        EXPECT_EQ(Hint.contains(QStringLiteral("\rArticle: A100\rDescription: Relay 24 V\r")),
                  Case.Described);
        EXPECT_TRUE(Hint.endsWith(Case.Tail));
    }
    // The symbol holds a bare pointer to the component. C is declared after S and so destroyed
    // before it, and without this line the symbol would still point to it then.
    S->SetComponent(nullptr);
    THintDatabase::Descriptions.clear();
    THintDatabase::Detail = false;
}

TEST_F(DocWindowInputTest, TheHintSwitchesAddTheObjectGroupAndALinesDataFields)
{
    modeltest::StrokeFont();
    Window->CurPage()->ObjGrps()->AddObjGrp(7, QStringLiteral("Pumps"));
    std::unique_ptr<TGdrSymbol> S = HintSymbol("G.SYM", st_Normal);
    S->SetObjGrpID(7);
    auto Line = std::make_unique<TGdrLine>(2, ls_Solid, 250, 0, 0);
    Line->AddLinePoint({0, 0, 0});
    Line->AddLinePoint({1000, 0, 0});
    // The second field has an empty value and must not add a line, so the whole hint is "Line:"
    // and the colour.
    Line->SetDataFields(HintFields({{400, "Colour", "blue"}, {401, "Size", ""}}));
    auto Grouped = std::make_unique<TGdrLine>(2, ls_Solid, 250, 0, 0);
    Grouped->SetObjGrpID(7);
    auto Text = std::make_unique<TGdrText>(QStringLiteral("Pump"), 0, 5000, 0, to_LB, 0,
                                           T3DLongPoint{100000, 100000, 0});
    Text->SetTextType(tt_FreeText);
    Text->SetObjGrpID(7);
    TSearchResult R;
    R.Command = c_Text;
    R.Text = Text.get();
    const struct {
        bool Groups, Fields;
        const char* SymbolLine; // after the name and group index lines
        const char* LineHint;
        const char* GroupedLineHint;
        const char* TextEnd;
    } Cases[] = {
        {false, false, "", "", "", "Pump"},
        {true, false, "\rObject group: Pumps", "", "Line:\rObject group: Pumps",
         "Pump\rObject group: Pumps"},
        {false, true, "", "Line:\rColour: blue", "", "Pump"},
    };
    for (const auto& C : Cases) {
        // Both switches belong to the class and not to a window, so they hold for every window in
        // the process. They are set for each row and put back after the loop.
        TDocWindow::SetObjectGroupHints(C.Groups);
        TDocWindow::SetDataFieldHints(C.Fields);
        SCOPED_TRACE(std::to_string(C.Groups) + std::to_string(C.Fields));
        const String Hint = Window->GetSymbolHint(S.get(), nullptr, false);
        EXPECT_EQ(Hint.contains(QStringLiteral("Object group")), C.Groups) << Hint.toStdString();
        // Every text ends with an empty one, so for the rows without a group this says nothing and
        // the line above does the checking. The line hints are compared whole: a line with nothing
        // to tell has no hint at all, not a lone "Line:".
        EXPECT_TRUE(Hint.endsWith(QString::fromLatin1(C.SymbolLine)));
        EXPECT_EQ(Window->GetLineHint(Line.get()), QString::fromLatin1(C.LineHint));
        EXPECT_EQ(Window->GetLineHint(Grouped.get()), QString::fromLatin1(C.GroupedLineHint));
        TSearchGraphics G;
        BuildSearchGraphics(*Window, R, G);
        EXPECT_TRUE(G.FHintText.endsWith(QString::fromLatin1(C.TextEnd)))
            << G.FHintText.toStdString();
    }
    TDocWindow::SetObjectGroupHints(false);
    TDocWindow::SetDataFieldHints(false);
}

TEST_F(DocWindowInputTest, AClickOnALinkedFieldOfAHeadSymbolOrPageHeaderFollowsItsLink)
{
    modeltest::StrokeFont();
    // Page 2 is opened first only to get its pointer; the window then goes back to page 1, where
    // the links are tried. ChangePage counts pages from 1.
    Window->ChangePage(2, false, false);
    TDocPage* Second = Window->CurPage();
    Window->ChangePage(1, false, false);
    TDocPage* First = Window->CurPage();
    ASSERT_NE(First, Second);
    const Byte Active = Window->DrawControl()->LayControl.ActiveLay;
    // A field "X" at (100, 100) mm linked to APage, or to a special target without one.
    const auto LinkedSymbol = [&](TSymbolType AKind, TDocPage* APage, Integer ATarget) {
        auto* L = new TGdrLibType(QStringLiteral("HEAD%1.SYM").arg(int(AKind)));
        L->SetSymbolType1(AKind);
        auto* S =
            new TGdrSymbol(Window->Drawing()->LibTypes()->InsertLibType(L, false), false, false);
        S->SetLay(Active);
        auto* Fields = new TDataFields;
        auto* F = new TDataField(QStringLiteral("X"), 0, 2500, 0, to_LB, 0, {100000, 100000, 0});
        F->SetTextType(tt_DataField);
        // The link is made to a page in either case. For a special target the page is then taken
        // out again, which leaves only the target to follow.
        F->SetLinkPage(APage ? static_cast<TObject*>(APage) : First);
        F->FieldLink()->SetPageTarget(ATarget);
        if (!APage)
            F->FieldLink()->SetPage(nullptr);
        Fields->Add(F);
        S->SetDataFields(Fields);
        return S;
    };
    const T3DLongPoint OnField{100500, 101000, 0};
    // A point away from every linked field returns false, which tells the caller that the click is
    // still unused.
    EXPECT_FALSE(Window->CheckDataFieldLinkHit({300000, 200000, 0}));

    TGdrSymbol* Head = LinkedSymbol(st_Head, Second, 0);
    First->InsertSymbol(Head);
    EXPECT_TRUE(Window->CheckDataFieldLinkHit(OnField));
    EXPECT_EQ(Window->CurPage(), Second);
    Window->ChangePage(1, false, false);

    // A page header's link counts only when no head symbol on the active layer has one.
    ASSERT_EQ(First->SetPageHeaders(1, LinkedSymbol(st_Normal, nullptr, 2)), nullptr);
    EXPECT_TRUE(Window->CheckDataFieldLinkHit(OnField));
    EXPECT_EQ(Window->CurPage(), Second);
    EXPECT_TRUE(Host.SetupPages.empty());
    Window->ChangePage(1, false, false);
    // Moved off the active layer, the head symbol no longer takes the click although it lies at
    // the same spot. The page header's link is followed instead: it opens the options at setup
    // page 0 and leaves the current page alone.
    Head->SetLay(Byte(Active + 1));
    EXPECT_TRUE(Window->CheckDataFieldLinkHit(OnField));
    EXPECT_EQ(Window->CurPage(), First);
    EXPECT_EQ(Host.SetupPages, std::vector<int>{0});
}

// Coil K1 on page 1, its contact on page 2: a click on the contact's reference goes to the coil;
// a contact whose references are stale is updated first, with the window's contact-reference
// handler set only during the update.
TEST_F(DocWindowInputTest, AClickOnACrossReferenceGoesToTheReferencedSymbol)
{
    modeltest::StrokeFont();
    TDrawing& D = *Window->Drawing();
    Window->ChangePage(2, false, false);
    TDocPage* Second = Window->CurPage();
    Window->ChangePage(1, false, false);
    TDocPage* First = Window->CurPage();
    const Byte Active = Window->DrawControl()->LayControl.ActiveLay;
    // Has the generator add one symbol without wires or texts and takes it as the last one on the
    // page. Both symbols are named K1, which is what lets the update tie the contact to its coil.
    const auto Placed = [&](TDocPage* APage, TSymbolType AKind, TRefType ARef) {
        TGeneratedProjectShape Shape;
        Shape.SymbolsPerPage = 1;
        Shape.WiresPerPage = Shape.TextsPerPage = 0;
        FillGeneratedPage(D, *APage, Shape);
        TGdrSymbol* S = APage->Symbols()->Symbol(APage->SymbolCount() - 1);
        S->SymbolTexts()->SetName(QStringLiteral("K1"));
        S->SetLay(Active);
        S->SetSymbolType(AKind, st_None);
        if (!S->Reference())
            S->SetReference(new TReference(S));
        S->Reference()->SetRefType(ARef);
        return S;
    };
    TGdrSymbol* Coil = Placed(First, st_Relay, rt_MasterRef);
    TGdrSymbol* Contact = Placed(Second, st_Open, rt_SingleRef);
    ASSERT_TRUE(D.UpdateReference(Window->DrawControl(), true, &D, 0, nullptr));
    Window->ChangePage(2, false, false);
    // The click point is the middle of the reference text as measured on the page, so it does not
    // depend on where the update puts that text. Off lies 200 mm past its right edge and equally
    // far from its bottom edge.
    TLongRect R = EmptyLongRect();
    ASSERT_NE(Contact->Reference()->RefTextObject(), nullptr);
    ASSERT_TRUE(
        Contact->Reference()->RefTextObject()->TextRect(Window->DrawControl(), false, true, R));
    const T3DLongPoint OnRef{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2, 0};
    const T3DLongPoint Off{R.Right + 200000, R.Bottom + 200000, 0};

    EXPECT_FALSE(Window->CheckReferenceHit(Off));
    EXPECT_EQ(Window->CurPage(), Second);
    EXPECT_TRUE(Window->CheckReferenceHit(OnRef));
    EXPECT_EQ(Window->CurPage(), First);

    // The coil's references taken out: the contact points nowhere until it is updated again.
    ASSERT_TRUE(D.UpdateReference(Window->DrawControl(), false, Coil, 0, nullptr));
    Window->ChangePage(2, false, false);
    ASSERT_FALSE(Window->CheckReferenceHit(OnRef));
    std::vector<TDocWindow*> Asked;
    SetDocContactRefRoutine([&](TDocWindow* AWindow) -> TUpdateContactRefProc {
        Asked.push_back(AWindow);
        return [](const TRefGroupList&) {};
    });
    // The position passed in the next line misses the text; the last pointed position is the one
    // that lies on it. Passing the contact is what brings on the update of its stale references.
    Window->SetLastPointed(OnRef);
    EXPECT_TRUE(Window->CheckReferenceHit(Off, Contact));
    SetDocContactRefRoutine({});
    EXPECT_EQ(Window->CurPage(), First);
    // The routine was asked once, for this window. The handler it returned must be off the drawing
    // again, which the next line checks, so that later updates do not call into this window.
    EXPECT_EQ(Asked, std::vector<TDocWindow*>{Window.get()});
    EXPECT_FALSE(D.OnUpdateContactRef);
}

// A jump to a signal lights up its net on the page it lands on until the next paint; the net's
// lines on other pages are not drawn there.
TEST_F(DocWindowInputTest, AJumpToASignalLightsUpItsNetOnThePageItLandsOn)
{
    modeltest::StrokeFont();
    Window->ChangePage(2, false, false);
    TDocPage* Second = Window->CurPage();
    Window->ChangePage(1, false, false);
    TDocPage* First = Window->CurPage();
    const auto Wire = [](TDocPage* APage, Integer AY) {
        auto* L = new TGdrLine(2, ls_Solid, 250, 0, 0);
        L->AddLinePoint({100000, AY, 0});
        L->AddLinePoint({200000, AY, 0});
        APage->InsertLine(L);
        return L;
    };
    // The wires lie at different heights, 60 and 100 mm, so that each has its own pixels on page
    // 2. A line of page 1 drawn there by mistake would show at 100 mm.
    TGdrLine* Here = Wire(Second, 60000);
    TGdrLine* Elsewhere = Wire(First, 100000);
    TGdrSymbol* From = HintSymbol("SIG.SYM", st_Signal).release();
    First->InsertSymbol(From);
    TGdrSymbol* To = HintSymbol("SIG.SYM", st_Signal).release();
    Second->InsertSymbol(To);
    TGdrSymbol* Plain = HintSymbol("K.SYM", st_Normal).release();
    Second->InsertSymbol(Plain);
    std::vector<std::pair<TDocPage*, TConnection*>> Asked;
    // Stands in for the net builder: it notes the page and the connection it was asked about and
    // returns lines of both pages, so leaving out those of page 1 is up to the window.
    SetCollectNetLines([&](TDrawing*, TDocPage* APage, TConnection* AStart) {
        Asked.emplace_back(APage, AStart);
        TBorrowedList<TLines> Net(new TLines());
        Net->Add(Elsewhere);
        Net->Add(Here);
        return Net;
    });

    EXPECT_TRUE(Window->CheckReferenceHit({0, 0, 0}, From, false, To, Second));
    ASSERT_EQ(Window->CurPage(), Second);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0], std::make_pair(Second, To->Connections()->GetItem(0)));
    // A deep copy, because the repaint in the next line draws into the same buffer and takes the
    // highlight away. Comparing the two images then shows exactly what had been lit.
    const QImage Lit = Window->BackBuffer().Image().copy();
    Window->RepaintFormAndCursor();
    const QImage& Painted = Window->BackBuffer().Image();
    const TPoint OnHere = Window->DrawControl()->ScrXY(T3DLongPoint{150000, 60000, 0});
    const TPoint OnElsewhere = Window->DrawControl()->ScrXY(T3DLongPoint{150000, 100000, 0});
    ASSERT_TRUE(Painted.rect().contains(OnHere.X, OnHere.Y));
    ASSERT_TRUE(Painted.rect().contains(OnElsewhere.X, OnElsewhere.Y));
    EXPECT_NE(Lit.pixel(OnHere.X, OnHere.Y), Painted.pixel(OnHere.X, OnHere.Y));
    EXPECT_EQ(Lit.pixel(OnElsewhere.X, OnElsewhere.Y), Painted.pixel(OnElsewhere.X, OnElsewhere.Y));

    // Another kind of symbol has no net to show; without the net builder nothing lights up.
    Window->ChangePage(1, false, false);
    // The jump itself succeeds in this case and in the one without a builder; only the highlight
    // is missing. The unchanged size of Asked shows that the builder was not even called for a
    // symbol that is no signal.
    EXPECT_TRUE(Window->CheckReferenceHit({0, 0, 0}, From, false, Plain, Second));
    EXPECT_EQ(Asked.size(), 1u);
    SetCollectNetLines({});
    Window->ChangePage(1, false, false);
    EXPECT_TRUE(Window->CheckReferenceHit({0, 0, 0}, From, false, To, Second));
    EXPECT_EQ(Window->CurPage(), Second);
}

// A contact of a coil's list that is not placed yet becomes the symbol to place, with the
// entry's pins and group and the coil's texts; an or alternative not in use offers its section.
TEST_F(DocWindowInputTest, AnUnplacedContactBecomesTheSymbolToPlaceOrOffersItsAlternatives)
{
    modeltest::StrokeFont();
    TDrawing& D = *Window->Drawing();
    // Makes a contact type with two pins, both named "?". The names are placeholders: the placed
    // symbol must carry those of the list entry, so finding "13" and "14" later proves that they
    // were taken over.
    const auto Contact = [&](const char* AName, TSymbolType AKind) {
        auto* L = new TGdrLibType(QString::fromLatin1(AName));
        for (Integer Y : {0, 5000}) {
            auto* C = new TConnection({0, Y, 0}, 0);
            auto* Pin = new TPinTexts;
            Pin->SetPinNameText(new TGdrText(QStringLiteral("?"), 0, 2500, 0, to_LB, 0, {0, Y, 0}));
            C->SetPinTexts(Pin);
            L->InsertConnection(C);
        }
        L->SetSymbolType1(AKind);
        return D.LibTypes()->InsertLibType(L, false);
    };
    TGdrLibType* NO = Contact("NO.SYM", st_Open);
    // A fixed contact list needs a project to live in.
    struct TProject : IActiveSymbolProject {
        TObject* CurrentPage() override { return Page; }
        TGdrLibType* LoadSymbolFileAsLibType(const String&) override { return nullptr; }
        TObject* Page = nullptr;
    } Project;
    Project.Page = Window->CurPage();
    // The provider hands out a pointer to a local object, so it has to be cleared before the test
    // returns.
    SetActiveSymbolProjectProvider([&Project]() -> IActiveSymbolProject* { return &Project; });
    TGdrSymbol* Coil = HintSymbol("COIL.SYM", st_Relay).release();
    Coil->SymbolTexts()->SetArticle(QStringLiteral("A-1"));
    Coil->SymbolTexts()->SetSymbType(QStringLiteral("T-1"));
    Coil->SetMainGroupIndex(1);
    Window->CurPage()->InsertSymbol(Coil);
    Coil->SetReference(new TReference(Coil));
    TReference* R = Coil->Reference();
    R->SetRefType(rt_FixedContactRef);
    R->AddContactRef(NO, QStringLiteral("13,14"), 0, 1);
    // Or section 1: the alternative in use and one that is not.
    R->AddContactRef(Contact("NC.SYM", st_Close), QStringLiteral("21,22"), 1, 1);
    R->AddContactRef(Contact("CO.SYM", st_Switch), QStringLiteral("31,32"), 0x20001, 1);
    const std::vector<TRefContactObj*>& Entries = R->RefContactListObject()->RefList();
    ASSERT_EQ(Entries.size(), 3u);
    std::vector<TOrContactPick> Offered;
    // The services are copied, changed in one entry and set again as a whole, which leaves the
    // other entries as they were.
    TSymbolSourceServices Sources = SymbolSourceServices();
    Sources.ShowOrContactPick = [&](TDocWindow&, const TOrContactPick& APick) {
        Offered.push_back(APick);
    };
    SetSymbolSourceServices(Sources);

    // Starts from the line command, so that c_Symbol afterwards can only come from the click on
    // the entry.
    Window->ChangeCommand(c_Line, false);
    // The list entry is passed as the target, without a page, as it stands for a contact that is
    // not on any page yet. The new current symbol draws on three sources: the type, pins and group
    // come from the entry, the name and article from the coil.
    EXPECT_TRUE(Window->CheckReferenceHit({0, 0, 0}, Coil, false, Entries[0], nullptr));
    EXPECT_EQ(Window->CurCommand(), c_Symbol);
    TGdrSymbol* Current = Window->CurrentSymbol();
    ASSERT_NE(Current, nullptr);
    EXPECT_EQ(Current->LibType()->LibName(), QStringLiteral("NO.SYM"));
    EXPECT_EQ(Current->TotGroupIndex(), Entries[0]->GroupIndex());
    EXPECT_EQ(Current->SymbolTexts()->StringName(), QStringLiteral("K1"));
    EXPECT_EQ(Current->SymbolTexts()->Article(), QStringLiteral("A-1"));
    EXPECT_EQ(Current->Connections()->GetItem(0)->PinTexts()->PinName(), QStringLiteral("13"));
    EXPECT_EQ(Current->Connections()->GetItem(1)->PinTexts()->PinName(), QStringLiteral("14"));
    EXPECT_TRUE(Window->FromPickMenu());
    EXPECT_TRUE(Offered.empty());

    // With an alternative of the section placed, the entry itself is placed.
    Window->SetFromPickMenu(false);
    EXPECT_TRUE(Window->CheckReferenceHit({0, 0, 0}, Coil, true, Entries[1], nullptr));
    EXPECT_EQ(Window->CurrentSymbol()->LibType()->LibName(), QStringLiteral("NC.SYM"));
    EXPECT_TRUE(Offered.empty());
    // Without: the section's alternatives are offered, the current symbol stays.
    Window->SetFromPickMenu(false);
    Current = Window->CurrentSymbol();
    EXPECT_TRUE(Window->CheckReferenceHit({0, 0, 0}, Coil, false, Entries[1], nullptr));
    ASSERT_EQ(Offered.size(), 1u);
    // Symbols and pin names run in parallel, separated by semicolons, with a comma between the
    // pins of one contact: the first pair is NC.SYM with 21,22 and the second CO.SYM with 31,32.
    // NO.SYM belongs to no section and is not offered.
    EXPECT_EQ(Offered[0].Symbols, QStringLiteral("NC.SYM;CO.SYM"));
    EXPECT_EQ(Offered[0].PinNames, QStringLiteral("21,22;31,32"));
    EXPECT_EQ(Offered[0].Name, QStringLiteral("K1"));
    EXPECT_EQ(Offered[0].Type, QStringLiteral("T-1"));
    EXPECT_EQ(Offered[0].GroupIndex, 1);
    EXPECT_EQ(Window->CurrentSymbol(), Current);
    EXPECT_FALSE(Window->FromPickMenu());
    Sources.ShowOrContactPick = {};
    SetSymbolSourceServices(Sources);
    SetActiveSymbolProjectProvider({});
}

// Show-available on a cable offers its wires; a chosen core is gone to on its page, a cancel
// stays, and the wire list never outlives the question.
TEST_F(DocWindowInputTest, ShowAvailableOnACableGoesToTheChosenCore)
{
    Window->ChangePage(2, false, false);
    TDocPage* Second = Window->CurPage();
    Window->ChangePage(1, false, false);
    TDocPage* First = Window->CurPage();
    TGdrSymbol* Cable = HintSymbol("W.SYM", st_Cable).release();
    Cable->SymbolTexts()->SetStringName(QStringLiteral("W1"));
    First->InsertSymbol(Cable);
    TGdrSymbol* Core = HintSymbol("K.SYM", st_Normal).release();
    Second->InsertSymbol(Core);
    TConnection* Pin = Core->Connections()->GetItem(0);
    QStringList Asked;
    bool Choose = false;
    TSymbolSourceServices Sources = SymbolSourceServices();
    // Plays the user. With Choose off it reports a cancel, with no core and the index -1; with it
    // on it returns the pin on page 2. The index counts from 0 while ChangePage counts from 1, so
    // 1 means the second page.
    Sources.ShowCableWires = [&](TDocWindow&, const String& ACable, TStringList*,
                                 TConnection*& ACore, int& APageIndex) {
        Asked << ACable;
        ACore = Choose ? Pin : nullptr;
        APageIndex = Choose ? 1 : -1;
        return Choose;
    };
    SetSymbolSourceServices(Sources);
    TObject* Selected = nullptr;
    // The whole table is saved and put back at the end, because the replacement writes to a local
    // variable of this test.
    const TSelectionServices OldSel = SelectionServices();
    TSelectionServices Sel = OldSel;
    Sel.SelectObject = [&Selected](TSelectStatus&, TObject* AObject, TObject*) {
        Selected = AObject;
    };
    SetSelectionServices(Sel);

    Window->DoShowAvailable(Cable, String(), true, 0);
    EXPECT_EQ(Window->CurPage(), First);
    Choose = true;
    Window->DoShowAvailable(Cable, String(), true, 0);
    EXPECT_EQ(Asked, QStringList({QStringLiteral("W1"), QStringLiteral("W1")}));
    EXPECT_EQ(Window->CurPage(), Second);
    EXPECT_EQ(Selected, Pin);
    // The list handed to the question is gone once DoShowAvailable has returned, so nothing may
    // keep a pointer to it.
    EXPECT_EQ(Window->CurrentCableWires(), nullptr);
    SetSelectionServices(OldSel);
    Sources.ShowCableWires = {};
    SetSymbolSourceServices(Sources);
}

TEST_F(DocWindowInputTest, ASymbolFileBecomesALibraryTypeThatTheProjectSharesAfterward)
{
    modeltest::StrokeFont();
    // Blank names and a name with "#" that stands for no figure give null without loading
    // anything, so callers have to check the result.
    EXPECT_EQ(Window->LoadLibType(QStringLiteral("  ")), nullptr);
    EXPECT_EQ(Window->LoadLibType(QStringLiteral("#NOFIGURE")), nullptr);
    Settings->SetUseCacheForSymbols(true);
    const String File = mrltest::SourceDir() + QStringLiteral("/data/Symbols/IEC_CO.SYM");
    TGdrLibType* First = Window->LoadLibType(File);
    ASSERT_NE(First, nullptr);
    // The cache setting is back as it was.
    EXPECT_TRUE(Settings->UseCacheForSymbols());
    TLibTypes* Types = Window->Drawing()->LibTypes();
    // A freshly loaded type is not in the project's list yet; the caller inserts it. From then on
    // the code works with what InsertLibType returned, as that is the type a repeated load gives
    // back.
    ASSERT_EQ(Types->IndexOf(First), -1);
    TGdrLibType* Held = Types->InsertLibType(First, false);
    // Read again, the project's type of that name and file time is shared.
    EXPECT_EQ(Window->LoadLibType(File), Held);
}

TEST_F(DocWindowInputTest, DroppedFilesGoToTheirPlacingOrAreRefusedWithTheirName)
{
    QStringList Shown;
    // Answers dialogs in place of a user and keeps their text. Without placement services both
    // drops are refused, each with one message that names its file.
    SetDialogAnswerer([&Shown](TDialogRequest& R) { Shown << R.Text; });
    std::vector<std::tuple<String, bool, bool, Cardinal>> Inserted;
    std::vector<String> Placed;
    const Cardinal Before = Window->SymbRenameStatus();
    Window->DropPlace(QStringLiteral("/tmp/Plant.PRO"), true);
    Window->DropPlace(QStringLiteral("/tmp/Motor.SUB"), false);
    ASSERT_EQ(Shown.size(), 2);
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("/tmp/Plant.PRO")));
    EXPECT_TRUE(Shown[1].contains(QStringLiteral("/tmp/Motor.SUB")));

    TPlacementServices Place;
    Place.InsertFile = [&](TDocWindow& W, const String& AFile, bool AKeep, bool ARename) {
        Inserted.emplace_back(AFile, AKeep, ARename, W.SymbRenameStatus());
    };
    Place.BeginPlaceSubDrawing = [&](TDocWindow&, const String& AFile) { Placed.push_back(AFile); };
    SetPlacementServices(Place);
    // 33 is 32 + 1, so both flags are expected to be true in the call. The service also reads the
    // window's rename status while it runs, which shows that the setting is in force during the
    // drop; the earlier status must be back afterwards.
    Settings->SetDadRenameStatus(33);
    Window->DropPlace(QStringLiteral("/tmp/Plant.PRO"), true);
    Window->DropPlace(QStringLiteral("/tmp/Motor.SUB"), false);
    // A folder is not dropped.
    Window->DropPlace(QDir::tempPath(), false);
    // The services and the answerer refer to local variables, so both are removed before the
    // checks. The count of dialogs at the end is still 2: the accepted drops and the ignored
    // folder raised no message.
    SetPlacementServices({});
    SetDialogAnswerer({});
    ASSERT_EQ(Inserted.size(), 1u);
    EXPECT_EQ(std::get<0>(Inserted[0]), QStringLiteral("/tmp/Plant.PRO"));
    // The drop's rename status holds while it runs: bit 32 keeps page numbers, bit 1 renames.
    EXPECT_TRUE(std::get<1>(Inserted[0]));
    EXPECT_TRUE(std::get<2>(Inserted[0]));
    EXPECT_EQ(std::get<3>(Inserted[0]), 33u);
    EXPECT_EQ(Placed, (std::vector<String>{QStringLiteral("/tmp/Motor.SUB")}));
    EXPECT_EQ(Window->SymbRenameStatus(), Before);
    EXPECT_EQ(Shown.size(), 2);
}

// ---- the rules of magnetic placement on rectangles (mm as 1000 units)

TLongRect Box(Integer Left, Integer Bottom, Integer Right, Integer Top)
{
    // Takes the sides in the order left, bottom, right, top and stores them in the order of the
    // structure. Y grows upwards, so Top is the larger of the two heights.
    return TLongRect{Top, Left, Bottom, Right};
}

TEST(MagneticPlacementTest, NeighbourSearchAndSide)
{
    const Integer D = 25000;
    // A target at x 100..140, y 100..120; the mover 20 wide, 10 high.
    const TLongRect T = Box(100000, 100000, 140000, 120000);
    struct TRow {
        const char* Name;
        TLongRect M;
        int Index;
        TMagneticSide Side;
    };
    // The gap is taken between facing edges, and the rectangles must overlap in the other
    // direction. For "10 mm below" it is 100000 - 90000 = 10000. At exactly 25000 a neighbour is
    // still found but no side is given, so the search includes the limit and the side does not. At
    // 30000, or beside the target without overlap, nothing is found.
    const TRow Rows[] = {
        {"10 mm below", Box(105000, 80000, 125000, 90000), 0, ms_Below},
        {"10 mm above", Box(105000, 130000, 125000, 140000), 0, ms_Above},
        {"left", Box(70000, 105000, 90000, 115000), 0, ms_Left},
        {"right", Box(150000, 105000, 170000, 115000), 0, ms_Right},
        {"exactly the distance", Box(105000, 65000, 125000, 75000), 0, ms_None},
        {"beyond", Box(105000, 60000, 125000, 70000), -1, ms_None},
        {"no overlap across", Box(200000, 80000, 220000, 90000), -1, ms_None},
    };
    for (const TRow& Row : Rows) {
        SCOPED_TRACE(Row.Name);
        EXPECT_EQ(FindMagneticNeighbour(Row.M, {T}, D), Row.Index);
        // Only asked for a target that was found; for the index -1 there is nothing to take a side
        // of.
        if (Row.Index >= 0) {
            EXPECT_EQ(MagneticSideOf(Row.M, T, D, false), Row.Side);
        }
    }
    // Below: the top edge meets the target's bottom edge, X the target's position.
    const TLongRect B = Box(-10000, -5000, 10000, 5000); // relative to the mover's point
    const TLongRect H = Box(-20000, -10000, 20000, 10000);
    // Worked through: the target's bottom edge is at 110000 - 10000 = 100000 and the mover reaches
    // 5000 above its own point, so the point goes to Y 95000, up from 85000. X moves from 115000
    // to the target's 120000.
    const TLongPoint C =
        MagneticPoint(ms_Below, TLongPoint{115000, 85000}, TLongPoint{120000, 110000}, H, B, false);
    EXPECT_EQ(C.X, 120000);
    EXPECT_EQ(C.Y + B.Top, 110000 + H.Bottom);
    // Two targets at the same gap: the first in page order wins.
    const TLongRect M = Box(105000, 80000, 125000, 90000);
    // The tiny box at the origin is out of reach and drops out. The two equal targets follow it,
    // and the result 1, not 2, shows that a later one has to be nearer to win.
    EXPECT_EQ(FindMagneticNeighbour(M, {Box(0, 0, 1, 1), T, T}, D), 1);
}

TEST(MagneticPlacementTest, AreasNeedAPositiveGapAndANegativeSettingIs25mm)
{
    // The mover lies inside the area here, 5 mm from its left edge and 1 mm from its bottom edge.
    // With the last argument true the side is taken for an area, and the answer is the left
    // although the bottom is closer.
    const TLongRect M = Box(105000, 101000, 115000, 111000);
    EXPECT_EQ(FindMagneticArea(M, {}, 25000), -1);
    const TLongRect Area = Box(100000, 100000, 200000, 150000);
    EXPECT_EQ(FindMagneticArea(M, {Area}, 25000), 0);
    EXPECT_EQ(MagneticSideOf(M, Area, 25000, true), ms_Left);
    // A negative setting stands for the default of 25 mm; a positive one is taken as it is.
    EXPECT_EQ(MagneticDistanceOf(-100), 25000);
    EXPECT_EQ(MagneticDistanceOf(12000), 12000);
}

} // namespace

// The selection of a real document window: registered through its services, cleared before the
// objects it points at can go.

#include "SelectionTestPages.h"

#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "editing/WindowUndo.h"
#include "foundation/Language.h"
#include "foundation/Snap.h"
#include "search/SearchGraphics.h"
#include "search/SearchThread.h"
#include "uicore/Dialogs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

TSelectStatus& SelectionOf(TDocWindow& W)
{
    TSelectStatus* S = W.SelectStatus();
    if (!S)
        throw std::runtime_error("the window has no selection state");
    return *S;
}

// S selected and highlighted on APage, with the area (0, 0)-(100000, 100000) found there.
void HighlightSymbolAndArea(TDocWindow& W, TDocPage* APage, TGdrSymbol* S)
{
    TSelectStatus& Sel = SelectionOf(W);
    Sel.SetCurArea({100000, 100000, 0}, {0, 0, 0}, -1);
    Sel.AreaFind(APage, false);
    Sel.MultiSelect = true;
    Sel.CurSymbol = S;
    Sel.HighLight(W.DrawControl());
}

TEST(WindowSelection, UndoingThePlacingOfASelectedSymbolDropsTheSelectionFirst)
{
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    modeltest::StrokeFont();
    TDocWindow W;
    W.resize(400, 300);
    TSelectStatus& Sel = SelectionOf(W);
    TDocPage* Page = W.CurPage();
    ASSERT_EQ(Sel.CurrentPage, Page);
    TMainUndoList* History = W.MainUndoList();
    auto* S = new TGdrSymbol(
        symtest::MakeLibType("S", st_Normal, {{{-2000, 0, 0}, "1"}, {{2000, 0, 0}, "2"}}), true,
        true);
    T3DLongPoint At{50000, 50000, 0};
    History->SetNextTitle(2317, 137, At, "S");
    History->PlaceSymbol(W.DrawControl(), false, S, W.Drawing(), Page, At, 0, InitSnap(0, d_XY),
                         false, nullptr, false);
    ASSERT_EQ(Page->Symbols()->Count(), 1);

    Sel.CurSymbol = S;
    Sel.HiLiSymbol = true;
    Sel.ObjectOwner = Page->Symbols();
    Sel.HighLight(W.DrawControl());
    EXPECT_EQ(SelectionServices().ObjectCmd(Sel), c_Symbol);

    WindowUndo(W, 1);
    EXPECT_EQ(Sel.CurSymbol, nullptr);
    EXPECT_FALSE(Sel.HighLightOn);
    EXPECT_EQ(SelectionServices().ObjectCmd(Sel), c_None);

    // A new step drops the redo step and with it the symbol; a repaint reads no freed object.
    TGdrSymbol* Other = undotest::AddTwoPin(*Page, {100000, 50000, 0});
    History->SetNextTitle(352, 137, Other->Position(), "T");
    History->AddUndoItem(uf_Move, Page, Other,
                         new TMoveData(Other->Position(), 0, 0, d_XY, 0, Page, nullptr));
    EXPECT_EQ(History->RedoCount(), 0);
    W.RepaintFormAndCursor();
}

TEST(WindowSelection, ASelectionOnAPageThatIsDeletedIsDroppedAndNothingIsDrawn)
{
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    modeltest::StrokeFont();
    TDocWindow W;
    W.resize(400, 300);
    W.ChangePage(2, false, false);
    TDocPage* Second = W.CurPage();
    TSelectStatus& Sel = SelectionOf(W);
    TGdrSymbol* S = undotest::AddTwoPin(*Second, {50000, 50000, 0});
    undotest::AddWire(*Second, {{0, 50000, 0}, {48000, 50000, 0}});
    HighlightSymbolAndArea(W, Second, S);
    ASSERT_TRUE(Sel.HighLightOn);
    ASSERT_EQ(Sel.SelectPage, Second);

    // Page 1 is shown, page 2 goes with its objects.
    W.ChangePage(1, true, false);
    EXPECT_EQ(Sel.SelectPage, Second) << "the highlighted selection stays on its page";
    W.Drawing()->RemovePage(Second, true);
    EXPECT_EQ(Sel.SelectPage, W.CurPage());
    EXPECT_EQ(Sel.CurSymbol, nullptr);
    EXPECT_EQ(Sel.CurArea->Symbols(), nullptr);
    EXPECT_EQ(Sel.CurArea->Lines(), nullptr);
    EXPECT_FALSE(Sel.AnyThingHighLighted());
    W.RepaintFormAndCursor();
}

TEST(WindowSelection, ANewDrawingInTheWindowDropsTheSelectionOnTheOldOne)
{
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    modeltest::StrokeFont();
    TDocWindow W;
    W.resize(400, 300);
    W.ChangePage(2, false, false);
    TDocPage* Second = W.CurPage();
    TSelectStatus& Sel = SelectionOf(W);
    HighlightSymbolAndArea(W, Second, undotest::AddTwoPin(*Second, {50000, 50000, 0}));
    ASSERT_TRUE(Sel.HighLightOn);

    auto Other = std::make_unique<TDrawing>(nullptr, nullptr, nullptr, nullptr, false, nullptr);
    TDrawing* Raw = Other.get();
    W.SetDrawing(std::move(Other));
    EXPECT_EQ(Sel.Drawing, Raw);
    EXPECT_EQ(Sel.CurSymbol, nullptr);
    EXPECT_EQ(Sel.SelectPage, nullptr);
    EXPECT_FALSE(Sel.AnyThingHighLighted());
    // The old drawing and its pages are freed: changing page and painting reads none of them.
    W.ChangePage(1, false, true);
    W.RepaintFormAndCursor();
}

TEST(WindowSelection, CopyToClipBoardPicturesTheBoxItIsGiven)
{
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    modeltest::StrokeFont();
    TDocWindow W;
    W.resize(400, 300);
    TSelectStatus& Sel = SelectionOf(W);
    QClipboard* Board = QGuiApplication::clipboard();
    ASSERT_TRUE(Board);
    Board->setText("kept");
    W.CopyToClipBoard({0, 100000, 0, 40000, 0, 0});
    EXPECT_EQ(Board->text(), "kept") << "nothing selected";

    undotest::AddWire(*W.CurPage(), {{10000, 20000, 0}, {90000, 20000, 0}});
    Sel.SetCurArea({0, 0, 0}, {100000, 40000, 0}, -1);
    Sel.AreaFind(W.CurPage(), false);
    Sel.HiLiArea = true;
    const TLongBox Before = Sel.CurArea->Area();
    // A box twice as wide as the area: the picture is as wide as the box.
    W.CopyToClipBoard({0, 200000, 0, 40000, 0, 0});
    const QMimeData* Data = Board->mimeData();
    ASSERT_TRUE(Data && Data->hasFormat("image/svg+xml"));
    EXPECT_EQ(qvariant_cast<QImage>(Data->imageData()).width(), 2362);
    EXPECT_TRUE(Sel.CurArea->Area() == Before) << "the area keeps its box";
}

TEST(WindowSelection, ObjectSpaceStepsFromAnchorToEndPointOrByTheDialogsDistance)
{
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    modeltest::StrokeFont();
    TDocWindow W;
    W.resize(400, 300);
    TSelectStatus& Sel = SelectionOf(W);
    TDocPage* Page = W.CurPage();
    TMainUndoList* History = W.MainUndoList();
    // Where the texts land is the spacing's own test; here the steps of the pointer mode.
    const T3DLongPoint Starts[4] = {
        {21000, 5000, 0}, {3000, 6000, 0}, {14000, 7000, 0}, {9000, 8000, 0}};
    T3DLongPoint Distance{};
    bool Accept = true;
    int Asked = 0;
    SetSpaceDialog([&](bool, bool, bool&, T3DLongPoint& ADistance, int, bool&) {
        ++Asked;
        ADistance = Distance;
        return Accept;
    });
    const auto Cleanup = qScopeGuard([] { SetSpaceDialog({}); });
    const TSnap& Snap = W.MouseSnap();
    struct TCase {
        const char* Name;
        T3DLongPoint Distance;
        bool Accept;
    };
    const TCase Cases[] = {
        {"end point", {}, true}, {"distance", {5000, 0, 0}, true}, {"cancelled", {}, false}};
    // Each case 20 mm above the one before.
    Integer Y0 = 0;
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Distance = C.Distance;
        Accept = C.Accept;
        std::vector<TMainObject*> Objects;
        std::vector<TGdrText*> T;
        for (const T3DLongPoint& P : Starts) {
            auto* X = new TGdrText("t", 0, 2500, 0, to_LB, 0, {P.X, P.Y + Y0, 0});
            X->SetTextType(tt_FreeText);
            Page->InsertText(X);
            T.push_back(X);
            Objects.push_back(X);
        }
        Sel.Clear(false);
        Sel.SetPage(true, Page);
        Sel.SetCurArea({0, Y0, 0}, {30000, Y0 + 10000, 0}, -1);
        Sel.AreaFindTexts(Page, true);
        Sel.MultiSelect = true;
        const int Steps = History->Count();
        TCommandMode Mode = M_Normal;
        W.ObjectSpace(Mode, Objects, so_Texts, {});
        EXPECT_EQ(Mode, M_SpaceStart);
        const T3DLongPoint Anchor = SnapPointCopy({0, Y0, 0}, Snap);
        W.ObjectSpace(Mode, Objects, so_Texts, {0, Y0, 0});
        if (!C.Accept) {
            EXPECT_EQ(Mode, M_Normal);
            EXPECT_FALSE(Sel.MultiSelect) << "the selection is cleared";
            EXPECT_EQ(History->Count(), Steps);
        } else if (C.Distance == T3DLongPoint{}) {
            EXPECT_EQ(Mode, M_SpaceEnd);
            W.ObjectSpace(Mode, Objects, so_Texts, {30000, Y0 + 2000, 0});
            EXPECT_EQ(Mode, M_Normal);
        } else {
            EXPECT_EQ(Mode, M_Normal);
        }
        if (C.Accept) {
            // The leftmost text goes to the snapped anchor.
            EXPECT_EQ(T[1]->Position().X, Anchor.X);
            ASSERT_EQ(History->Count(), Steps + 1);
            EXPECT_TRUE(History->StepTitle(History->Count() - 1).startsWith("Space"));
        }
        Sel.Clear(false);
        Y0 += 20000;
    }
    EXPECT_EQ(Asked, 3);
}

TEST(WindowSelection, ANewDrawingForgetsASelectionInTheOldOne)
{
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TDocWindow W;
    TDocPage* Page = W.CurPage();
    TSelectStatus& Sel = SelectionOf(W);
    undotest::AddTwoPin(*Page, {50000, 50000, 0});
    undotest::AddWire(*Page, {{0, 50000, 0}, {48000, 50000, 0}});
    Sel.SetCurArea({0, 0, 0}, {100000, 100000, 0}, -1);
    Sel.AreaFind(Page, false);
    Sel.MultiSelect = true;
    Sel.HighLight(W.DrawControl());
    ASSERT_NE(Sel.CurArea->Lines(), nullptr);
    W.NewDrawing(false);
    EXPECT_EQ(Sel.CurArea->Lines(), nullptr);
    EXPECT_EQ(Sel.Drawing, W.Drawing());
    EXPECT_EQ(Sel.CurrentPage, W.CurPage());
    W.RepaintFormAndCursor();
}

TEST(WindowSelection, ARemovedPageIsForgottenByTheWindowsSearch)
{
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TDocWindow W;
    W.ChangePage(2, false, false);
    TDocPage* Second = W.CurPage();
    undotest::AddTwoPin(*Second, {50000, 50000, 0});
    W.StartWindowSearch(true, {50000, 50000, 0});
    ASSERT_NE(W.SearchThread(), nullptr);
    W.SearchThread()->RunScheduled();
    W.SearchThread()->SetSearchParms(c_Symbol, sm_Normal, tt_None, TSearchSet{c_Symbol}, false,
                                     false, false, Second, {50000, 50000, 0}, 0, 2000);
    W.SearchThread()->RunScheduled();
    ASSERT_EQ(W.LastSearchResult().Command, c_Symbol);
    W.ChangePage(1, false, false);
    W.Drawing()->RemovePage(Second, true);
    EXPECT_EQ(W.LastSearchResult().Symbol, nullptr);
    EXPECT_EQ(W.SearchThread()->DrawState(), ds_None);
    W.StopSearchThread();
    EXPECT_FALSE(W.SearchThread()->IsOn());
}

TEST(WindowSelection, AMoveTiedToItsPageEndsOnAPageChangeAFreeOneGoesOn)
{
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    QStringList Messages;
    SetDialogAnswerer([&](TDialogRequest& R) {
        Messages << R.Text;
        R.Result = 1;
    });
    struct TUninstall {
        ~TUninstall() { SetDialogAnswerer({}); }
    } Uninstall;
    TDocWindow W;
    W.ChangePage(2, false, false);
    W.ChangePage(1, false, false);
    TDocPage* First = W.CurPage();
    TSelectStatus& Sel = SelectionOf(W);
    TGdrSymbol* Free = undotest::AddTwoPin(*First, {50000, 50000, 0});
    TGdrSymbol* Tied = undotest::AddTwoPin(*First, {100000, 50000, 0});
    TGdrLine* L = undotest::AddWire(*First, {{102000, 50000, 0}, {150000, 50000, 0}});
    undotest::JoinAll(*First, {Tied->Connections()->GetItem(1), L->FirstPoint()});
    struct TCase {
        const char* Name;
        TGdrSymbol* Symbol;
        bool Ends;
    };
    const TCase Cases[] = {{"a free symbol", Free, false}, {"a joined symbol", Tied, true}};
    for (const TCase& C : Cases) {
        Messages.clear();
        W.ChangeCommand(c_Symbol, true);
        Sel.CurSymbol = C.Symbol;
        Sel.HiLiSymbol = true;
        W.SetCommandMode(M_Move);
        W.HandlePageAndLayShift(true);
        EXPECT_EQ(Sel.CurSymbol == nullptr, C.Ends) << C.Name;
        EXPECT_EQ(W.CommandMode() == M_Normal, C.Ends) << C.Name;
        EXPECT_EQ(Messages.size(), C.Ends ? 1 : 0) << C.Name;
        if (C.Ends) {
            EXPECT_EQ(Messages.value(0), GetLanguageText(23)) << C.Name;
        }
        W.SetCommandMode(M_Normal);
        Sel.Clear(false);
    }
}

TEST(WindowSelection, AFailingSearchIsShownOncePerWindowAndSearchesOn)
{
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    QStringList Messages;
    SetDialogAnswerer([&](TDialogRequest& R) {
        Messages << R.Text;
        R.Result = 1;
    });
    int Built = 0;
    TSearchGraphicsServices Graphics;
    Graphics.Build = [&](TDocWindow&, const TSearchResult&, TSearchGraphics&) {
        if (++Built <= 2)
            throw std::runtime_error("no graphics");
    };
    SetSearchGraphicsServices(Graphics);
    struct TUninstall {
        ~TUninstall()
        {
            SetDialogAnswerer({});
            SetSearchGraphicsServices({});
        }
    } Uninstall;
    TDocWindow W;
    TDocPage* Page = W.CurPage();
    undotest::AddTwoPin(*Page, {50000, 50000, 0});
    undotest::AddTwoPin(*Page, {100000, 50000, 0});
    undotest::AddTwoPin(*Page, {150000, 50000, 0});
    W.StartWindowSearch(true, {});
    for (Integer X : {50000, 100000, 150000}) {
        W.SearchThread()->SetSearchParms(c_Symbol, sm_Normal, tt_None, TSearchSet{c_Symbol}, false,
                                         false, false, Page, {X, 50000, 0}, 0, 2000);
        W.SearchThread()->RunScheduled();
    }
    EXPECT_EQ(Built, 3) << "every move searched again";
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], "(TSearchThread) no graphics");
    EXPECT_EQ(W.LastSearchResult().Symbol, Page->Symbols()->Symbol(2));
}

} // namespace

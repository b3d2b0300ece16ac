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
#include "uikit/core/Dialogs.h"

#include <gtest/gtest.h>

namespace {

TSelectStatus& SelectionOf(TDocWindow& W)
{
    TSelectStatus* S = W.SelectStatus();
    if (!S)
        throw std::runtime_error("the window has no selection state");
    return *S;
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
    Sel.SetCurArea({100000, 100000, 0}, {0, 0, 0}, -1);
    Sel.AreaFind(Second, false);
    Sel.MultiSelect = true;
    Sel.CurSymbol = S;
    Sel.HighLight(W.DrawControl());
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

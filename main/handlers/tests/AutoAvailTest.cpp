// The pick list of available symbols that follows the selection.

#include "HandlerTestWindow.h"

#include "handlers/AutoAvailSymHandler.h"
#include "handlers/HandlerServices.h"

#include <QCoreApplication>

namespace {

using namespace handlertest;

class AutoAvailTest : public HandlerTest {
protected:
    AutoAvailTest()
    {
        TAvailPickServices P;
        P.Exists = [] { return true; };
        P.Visible = [] { return true; };
        P.Clear = [this] { ++Cleared; };
        P.SetCaption = [this](const String& A) { Caption = A; };
        P.Fill = [this](TDocWindow&, const String&, const String&, TGdrSymbol*, int, int&) {
            ++Fills;
        };
        SetAvailPickServices(P);
        W->FormActivate();
        Handler = &AutoAvailSymHandlerOf(*W);
    }
    // The services hold lambdas that capture this fixture, so they are emptied before its counters
    // go away.
    ~AutoAvailTest() override { SetAvailPickServices({}); }
    void Choose(TGdrSymbol* S)
    {
        Sel().CurSymbol = S;
        W->EventLaunchers().FireSelectionChanged(W.get());
        // The refresh is posted to the window and not run inside the launcher call. Without this
        // delivery the counters would still hold their old values when the test reads them.
        QCoreApplication::sendPostedEvents(W.get());
    }
    TAutoAvailSymHandler* Handler = nullptr;
    int Cleared = 0;
    int Fills = 0;
    String Caption;
};

TEST_F(AutoAvailTest, OnlyComponentSymbolsRefillAndTheSameOneOnlyOnce)
{
    struct TCase {
        TSymbolType Type;
        bool Refills;
    };
    const TCase Cases[] = {{st_Signal, false},
                           {st_WireNumber, false},
                           {st_Branch, false},
                           {st_Insertion, false},
                           {st_Normal, true}};
    Integer X = 20000;
    for (const TCase& C : Cases) {
        Fills = 0;
        Choose(undotest::AddTwoPin(Page(), {X, 20000, 0}, C.Type));
        EXPECT_EQ(Fills, C.Refills ? 1 : 0) << int(C.Type);
        X += 20000;
    }
    // The last case was the st_Normal one, so the symbol chosen again here is one that did refill.
    Fills = 0;
    Choose(Sel().CurSymbol);
    EXPECT_EQ(Fills, 0) << "the same symbol again";
}

TEST_F(AutoAvailTest, ABurstOfChangesRunsOneRefresh)
{
    TGdrSymbol* A = undotest::AddTwoPin(Page(), {20000, 20000, 0});
    TGdrSymbol* B = undotest::AddTwoPin(Page(), {60000, 20000, 0});
    const int Before = Handler->Refreshes();
    for (int I = 0; I < 100; ++I) {
        // The choice alternates and ends on A, since 99 is odd. A handler that refreshed at each
        // change would count 100 here instead of 1.
        Sel().CurSymbol = I % 2 ? A : B;
        W->EventLaunchers().FireSelectionChanged(W.get());
    }
    QCoreApplication::sendPostedEvents(W.get());
    EXPECT_EQ(Handler->Refreshes() - Before, 1);
    EXPECT_EQ(Fills, 1);
}

TEST_F(AutoAvailTest, APageNeitherSchematicNorGroundPlaneEmptiesTheWindow)
{
    Page().SetPageType(pt_ISOmetric);
    TGdrSymbol* S = undotest::AddTwoPin(Page(), {20000, 20000, 0});
    // The handler is called directly, so no posted event has to be delivered first.
    EXPECT_FALSE(Handler->ShowAvailableSymbolPickMenu(false, S, "K1", "", W->Drawing()));
    EXPECT_EQ(Caption, GetLanguageText(3080));
    EXPECT_EQ(Cleared, 1);
    EXPECT_EQ(Fills, 0);
}

} // namespace

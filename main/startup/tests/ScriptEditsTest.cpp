// A script's edits through the old application interface beside the user's edits on the sample:
// what it refuses says why, and what it frees leaves no history behind that would bring it back.

#include "SampleWindowTest.h"

#include "automation/oldapp/OldAppState.h"
#include "automation/oldapp/tests/OldAppClient.h"
#include "docwindow/DocWindowServices.h"
#include "editing/UndoItem.h"
#include "model/Lines.h"
#include "platform/automation/OleErrors.h"
#include "selection/SelectStatus.h"

#include <functional>

namespace {

struct ScriptEditsTest : SampleWindowTest {
    kvn::safe::IApp App;

    void SetUp() override
    {
        SampleWindowTest::SetUp();
        App = oldapptest::AcquireApp();
        ASSERT_TRUE(App);
    }
    void TearDown() override
    {
        oldapptest::ReleaseApp(App);
        SampleWindowTest::TearDown();
    }
    // The cabinet's -K1 (no wires) selected and turned with the drawing's key: one step of the
    // history that holds the symbol.
    TGdrSymbol* TurnedByTheUser()
    {
        TGdrSymbol* S = SymbolToolOn(5, QStringLiteral("-K1"));
        if (!S)
            return nullptr;
        SelectionServices().SelectObject(*Doc->SelectStatus(), S, nullptr);
        const int Steps = UndoSteps();
        Key(Qt::Key_Space);
        EXPECT_EQ(UndoSteps(), Steps + 1);
        return S;
    }
    int PageIndex() const { return kvn::oldapp::IndexOfPage(Doc, Page()); }
    std::int32_t Handle(TGdrSymbol* ASymbol) const
    {
        return kvn::oldapp::SymbolHandle(ASymbol, Page());
    }
};

// The user turns the cabinet's -K1 (one step of the history), then a script removes it: that
// step names a symbol that is gone, so the history goes with it and Undo leaves the page alone.
TEST_F(ScriptEditsTest, ARemovalByAScriptEmptiesTheHistory)
{
    TGdrSymbol* Turned = TurnedByTheUser();
    ASSERT_NE(Turned, nullptr);
    const int Count = Page()->Symbols()->Count();

    App.RemoveSymbol(PageIndex(), Handle(Turned));
    ASSERT_EQ(Page()->Symbols()->Count(), Count - 1);
    EXPECT_EQ(UndoSteps(), 0);
    Action("ActEditUndo")->trigger();
    EXPECT_EQ(Page()->Symbols()->Count(), Count - 1);
}

// Every member that frees objects of a page does the same.
TEST_F(ScriptEditsTest, EveryMemberThatFreesEmptiesTheHistory)
{
    const struct {
        const char* Member;
        std::function<void(ScriptEditsTest&, TGdrSymbol*)> Call;
    } Rows[] = {
        {"RemoveLine",
         [](ScriptEditsTest& T, TGdrSymbol*) {
             ASSERT_GT(T.Page()->Lines()->Count(), 0);
             T.App.RemoveLine(T.PageIndex(), T.App.GetLineHandle(T.PageIndex(), 0));
         }},
        {"RemoveLay",
         [](ScriptEditsTest& T, TGdrSymbol*) {
             ASSERT_GT(T.Page()->Lines()->Count(), 0);
             T.App.RemoveLay(T.PageIndex(), T.Page()->Lines()->Line(0)->Lay());
         }},
    };
    for (const auto& Row : Rows) {
        SCOPED_TRACE(Row.Member);
        TGdrSymbol* Turned = TurnedByTheUser();
        ASSERT_NE(Turned, nullptr);
        const int Lines = Page()->Lines()->Count();
        Row.Call(*this, Turned);
        EXPECT_LT(Page()->Lines()->Count(), Lines);
        EXPECT_EQ(UndoSteps(), 0);
    }
}

// A script's open undo group that recorded the symbol before the script removed it: the group
// is emptied too and still closes as one step, which undoes nothing that is gone.
TEST_F(ScriptEditsTest, ARemovalEmptiesAnOpenGroup)
{
    TGdrSymbol* Turned = TurnedByTheUser();
    ASSERT_NE(Turned, nullptr);
    TMainUndoList& History = *Doc->MainUndoList();
    History.BeginOleUndo(QStringLiteral("Script"));
    History.AddUndoItem(uf_Change, Page(), Turned, static_cast<TMainObject*>(Turned->Copy()));
    ASSERT_EQ(History.OleUndoList()->Count(), 1);
    const int Count = Page()->Symbols()->Count();

    App.RemoveSymbol(PageIndex(), Handle(Turned));
    ASSERT_NE(History.OleUndoList(), nullptr);
    EXPECT_EQ(History.OleUndoList()->Count(), 0);
    History.EndOleUndo();
    EXPECT_EQ(UndoSteps(), 1);
    Action("ActEditUndo")->trigger();
    EXPECT_EQ(Page()->Symbols()->Count(), Count - 1);
    EXPECT_EQ(UndoSteps(), 0);
}

// A quarter turn of a symbol held by its wires is refused, as before; the call's error
// information says why (over the bus, the program's log).
TEST_F(ScriptEditsTest, ATurnOfAWiredSymbolIsRefusedWithItsReason)
{
    TGdrSymbol* Wired = nullptr;
    for (int N = 1; !Wired && N <= Doc->Drawing()->Pages()->Count(); ++N) {
        ShowPage(N);
        for (int I = 0; I < Page()->Symbols()->Count(); ++I) {
            TGdrSymbol* S = Page()->Symbols()->Symbol(I);
            INameTextForms* F = S->SymbolTexts() ? S->SymbolTexts()->NameForms() : nullptr;
            if (F && F->GetStringFullName().endsWith(QStringLiteral("-K1")) &&
                S->AnyConnectedLines()) {
                Wired = S;
                break;
            }
        }
    }
    ASSERT_NE(Wired, nullptr);
    const Integer Start = Wired->Direction();
    kvn::ClearErrorInfo();
    App.RotateSymbol(PageIndex(), Handle(Wired), 900);
    EXPECT_EQ(Wired->Direction(), Start);
    EXPECT_TRUE(kvn::ErrorInfoDescription().contains(QStringLiteral("connected lines")))
        << kvn::ErrorInfoDescription().toStdString();

    // A free symbol turns, and the call leaves no reason behind.
    TGdrSymbol* Free = SymbolToolOn(5, QStringLiteral("-K1"));
    ASSERT_NE(Free, nullptr);
    const Integer FreeStart = Free->Direction();
    App.RotateSymbol(PageIndex(), Handle(Free), 900);
    EXPECT_EQ(Free->Direction(), (FreeStart + 900) % 3600);
    EXPECT_TRUE(kvn::ErrorInfoDescription().isEmpty());
}

} // namespace

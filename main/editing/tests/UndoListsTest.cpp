/*
 * Exercises the undo and redo lists, the command manager that records into them and the drop-down
 * menu that shows their steps. Most tests push logging commands as steps with CommandStep, move
 * through them with THistory, and then compare the shared log, the step counts and the titles. The
 * log proves the order of calls, while the counter of living commands proves ownership, since a
 * command freed too early or kept too long changes it. Declare the log before the lists that hold
 * its commands, because their destructors still write to it when a test ends.
 */
#include "UndoTestPages.h"

#include "editing/Commands.h"
#include "editing/UndoMenu.h"
#include "editing/UndoStepError.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "platform/rtl/SysUtils.h"
#include "tests/testmain/TestSupport.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWidgetAction>

#include <gtest/gtest.h>

using namespace undotest;

namespace {

// A command that writes its calls into a shared log and counts the living ones.
struct TLog {
    std::vector<std::string> Calls;
    int Alive = 0;
};

class TLogCommand : public TUndoableCommand {
public:
    TLogCommand(TLog& ALog, std::string AName, bool AFails = false)
        : FLog(ALog), FName(std::move(AName)), FFails(AFails)
    {
        ++FLog.Alive;
    }
    ~TLogCommand() override { --FLog.Alive; }
    void Execute() override
    {
        // Throws before the log is written, so a refused call leaves no entry and the log holds
        // successful calls alone.
        if (FFails)
            throw Exception("refused");
        FLog.Calls.push_back("do " + FName);
    }
    void Undo() override
    {
        if (FFails)
            throw Exception("undo refused");
        FLog.Calls.push_back("undo " + FName);
    }
    // Ignores FFails, so a failed command that was wrongly redone would show up in the log instead
    // of throwing.
    void Redo() override { FLog.Calls.push_back("redo " + FName); }

private:
    // Held by reference, so the log has to outlive the command; the destructor lowers its counter.
    TLog& FLog;
    std::string FName;

public:
    // Public so that a test can make a command fail after it was recorded, and let it succeed
    // again later.
    bool FFails;
};

// One step holding a logging command, on AList.
void CommandStep(TMainUndoList& AList, TLog& ALog, const std::string& AName)
{
    // The title has to be set first: the step added next takes it. With both text ids 0 the title
    // is the name alone.
    AList.SetNextTitle(0, 0, {}, QString::fromStdString(AName));
    AList.AddUndoItem(uf_Command, nullptr, new TLogCommand(ALog, AName), nullptr);
}

// A main list limited to 50 steps, together with the page, drawing and position that its Undo and
// Redo calls need.
struct THistory {
    TMainUndoList List{50};
    TDocPage* Page = nullptr;
    TDrawing* Drawing = nullptr;
    T3DLongPoint Pos{};
    int Beeps = 0;
    THistory()
    {
        // The handler captures this object, so a THistory must not be copied or moved: the copied
        // handler would go on counting in the old one.
        List.OnBeep = [this] { ++Beeps; };
    }
    void Undo(int N = 1) { List.Undo(nullptr, N, Page, Drawing, Pos); }
    void Redo() { List.Redo(nullptr, Page, Drawing, Pos); }
};

} // namespace

TEST(UndoList, LimitsDropTheOldestAndFreeWhatTheyOwn)
{
    TLog Log;
    TUndoList L(3);
    for (int I = 0; I < 4; ++I)
        L.AddUndoItem(uf_Command, nullptr, new TLogCommand(Log, std::to_string(I)), nullptr);
    EXPECT_EQ(L.Count(), 3);
    EXPECT_EQ(Log.Alive, 3) << "the dropped item freed its command";

    // A limit of 0 means no limit, so all ten items stay until the limit is lowered below.
    TUndoList Ten(0);
    std::vector<TUndoItem*> Items;
    for (int I = 0; I < 10; ++I)
        Items.push_back(Ten.AddUndoItem(uf_Command, nullptr, new TLogCommand(Log, "t"), nullptr));
    Ten.SetMaxUndoItems(4);
    ASSERT_EQ(Ten.Count(), 4);
    // Lowering the limit to 4 drops the six oldest of ten, so index 0 is now the former item 6 and
    // index 3 the former item 9. The first six pointers in Items dangle from here on and must not
    // be followed.
    EXPECT_EQ(Ten.Items(0), Items[6]);
    EXPECT_EQ(Ten.Items(3), Items[9]);
    Ten.SetMaxUndoItems(-1);
    EXPECT_EQ(Ten.Count(), 0);
    // The three still alive belong to L, which is in scope until the end of the test.
    EXPECT_EQ(Log.Alive, 3) << "emptied by a negative limit, the items are freed";
}

// An item dropped without being undone frees the record made for it, whatever its code (the
// point flags of codes 29-31 and the cable of a removed connection too); the page of a join move
// and the point of a placed join reference are the document's and stay.
TEST(UndoList, ADroppedItemFreesTheRecordMadeForItAndNothingOfTheDocument)
{
    struct TCounted : TMainObject {
        int& Alive;
        explicit TCounted(int& AAlive) : Alive(AAlive) { ++Alive; }
        ~TCounted() override { --Alive; }
    };
    // Relies on the order of the codes in the enum: the range runs from uf_Place up to, but
    // without, uf_Command, which the next test covers.
    for (int Code = uf_Place; Code < uf_Command; ++Code) {
        SCOPED_TRACE(UndoFunctionName(TUndoFunction(Code)).toStdString());
        int Alive = 0;
        auto* Record = new TCounted(Alive);
        {
            // The inner scope destroys the list while the item is still on it, which drops the
            // item without any undo having run.
            TUndoList L(0);
            L.AddUndoItem(TUndoFunction(Code), nullptr, nullptr, Record);
        }
        const bool Documents = Code == uf_JMove || Code == uf_JRefPlace;
        EXPECT_EQ(Alive, Documents ? 1 : 0);
        if (Documents)
            delete Record;
    }
}

// Every code dropped unundone with an undo object and a record of its own kind: what the item
// owns is freed once, what is the document's stays (the leak check and the address checker see
// a record leaked or freed twice).
TEST(UndoList, EveryCodeFreesWhatItOwnsOnceAndNothingOfTheDocument)
{
    // Objects and records are counted apart, because an item may own one of the two and not the
    // other.
    struct TAlive {
        int Objects = 0;
        int Records = 0;
    };
    struct TCountedObject : TMainObject {
        int& Alive;
        explicit TCountedObject(int& AAlive) : Alive(AAlive) { ++Alive; }
        ~TCountedObject() override { --Alive; }
    };
    struct TCountedJoin : TJoin {
        int& Alive;
        explicit TCountedJoin(int& AAlive) : Alive(AAlive) { ++Alive; }
        ~TCountedJoin() override { --Alive; }
    };
    struct TCountedList : TUndoList {
        int& Alive;
        explicit TCountedList(int& AAlive) : TUndoList(0), Alive(AAlive) { ++Alive; }
        ~TCountedList() override { --Alive; }
    };
    struct TCountedCommand : TUndoableCommand {
        int& Alive;
        explicit TCountedCommand(int& AAlive) : Alive(AAlive) { ++Alive; }
        ~TCountedCommand() override { --Alive; }
    };
    for (int Code = uf_List; Code <= uf_Command; ++Code) {
        const auto F = TUndoFunction(Code);
        SCOPED_TRACE(UndoFunctionName(F).toStdString());
        TAlive Alive;
        TObject* Object = nullptr;
        switch (F) {
        case uf_List:
        case uf_ListFromRedo: {
            auto* L = new TCountedList(Alive.Objects);
            // The list's own item and its record go with it.
            L->AddUndoItem(uf_Change, nullptr, nullptr, new TCountedObject(Alive.Records));
            Object = L;
            break;
        }
        case uf_JPlace:
            Object = new TCountedJoin(Alive.Objects);
            break;
        case uf_Command:
            Object = new TCountedCommand(Alive.Objects);
            break;
        default:
            Object = new TCountedObject(Alive.Objects);
        }
        TMainObject* Record = new TCountedObject(Alive.Records);
        {
            TUndoList L(0);
            L.AddUndoItem(F, nullptr, Object, Record);
        }
        // Lists, placed things and commands exist because of the item, so it frees them. For the
        // other codes the undo object is part of the document and must survive the item.
        const bool OwnsObject = F == uf_List || F == uf_ListFromRedo || F == uf_Place ||
                                F == uf_JPlace || F == uf_LPPlace || F == uf_Command;
        const bool DocumentsRecord = F == uf_JMove || F == uf_JRefPlace;
        EXPECT_EQ(Alive.Objects, OwnsObject ? 0 : 1);
        // For the two list codes the count had reached 2, one record inside the inner list and one
        // on the outer item; both have to go to give 0.
        EXPECT_EQ(Alive.Records, DocumentsRecord ? 1 : 0);
        // Survivors are deleted here in place of the document. The final zero counts then show
        // that nothing is left over from this code.
        if (!OwnsObject)
            delete Object;
        if (DocumentsRecord)
            delete Record;
        EXPECT_EQ(Alive.Objects, 0);
        EXPECT_EQ(Alive.Records, 0);
    }
}

TEST(UndoList, RewritingStepsKeepsItemsTogether)
{
    TLog Log;
    TUndoList L(0);
    auto* C = new TLogCommand(Log, "a");
    L.AddUndoItem(uf_Command, nullptr, C, nullptr);
    // Wraps the last item in a list of its own that takes its place: L still counts one item, and
    // the command now sits one level deeper.
    TUndoList* Last = L.GetLastUndoList();
    EXPECT_EQ(L.Count(), 1);
    EXPECT_EQ(Last->Count(), 1);
    EXPECT_EQ(Last->Items(0)->UndoObject(), C);
    TUndoList Unrelated(0);
    // An object that no item in the list holds gives null, and nothing is changed.
    EXPECT_EQ(L.ChangeToList(&Unrelated, 1), nullptr);
    // ChangeToList on an object of the step list: it becomes a list, later items join it.
    TUndoList* Joined = Last->ChangeToList(C, 1);
    ASSERT_NE(Joined, nullptr);
    Joined->AddUndoItem(uf_Command, nullptr, new TLogCommand(Log, "b"), nullptr);
    Joined->AddUndoItem(uf_Command, nullptr, new TLogCommand(Log, "c"), nullptr);
    EXPECT_EQ(Joined->Count(), 3) << "a step list keeps every item whatever the count asked";
    TUndoList Collector;
    TUndoRun Run{nullptr, nullptr, nullptr, &Collector};
    // Undoing goes from the newest item to the oldest, through the nested lists too, so c, b, a
    // comes out. The list is empty afterwards, as its text shows.
    L.UndoAll(Run);
    EXPECT_EQ(Log.Calls, (std::vector<std::string>{"undo c", "undo b", "undo a"}));
    EXPECT_EQ(L.ToString(), "(UndoListCount0) ");
}

// Steps are named 0 to 50, so the 51st pushes out "0" and "1" becomes the oldest. Fifty undos end
// at "1" without a beep; one more finds the list empty and beeps instead of throwing.
TEST(MainUndoList, FiftyOneStepsAtLimitFifty)
{
    TLog Log;
    THistory H;
    for (int I = 0; I < 51; ++I)
        CommandStep(H.List, Log, std::to_string(I));
    EXPECT_EQ(H.List.Count(), 50);
    EXPECT_EQ(H.List.StepTitle(0), "1");
    H.Undo(50);
    EXPECT_EQ(H.List.Count(), 0);
    EXPECT_EQ(H.Beeps, 0);
    H.Undo();
    EXPECT_EQ(H.Beeps, 1);
    EXPECT_EQ(Log.Calls.back(), "undo 1");
}

TEST(MainUndoList, UndoRedoKeepsOrderTitlesAndEmptiesRedoOnAnEdit)
{
    TLog Log;
    THistory H;
    std::vector<std::string> Controls;
    H.List.SetOnSetControls([&](bool U, bool R, const String& T) {
        // Writes a state as two digits and the title: "10 ..." means that undo is possible and
        // redo is not.
        Controls.push_back(std::to_string(U) + std::to_string(R) + " " + T.toStdString());
    });
    for (const char* N : {"a", "b", "c"})
        CommandStep(H.List, Log, N);
    H.Undo(3);
    EXPECT_EQ(H.List.RedoCount(), 3);
    // Redo takes the step undone last first, so three calls restore a, b, c in their original
    // order.
    H.Redo();
    H.Redo();
    H.Redo();
    EXPECT_EQ(Log.Calls, (std::vector<std::string>{"undo c", "undo b", "undo a", "redo a", "redo b",
                                                   "redo c"}));
    // Redone steps keep their own titles, not the caption of the undo command.
    EXPECT_EQ(H.List.StepTitle(0), "a");
    EXPECT_EQ(H.List.StepTitle(2), "c");
    H.Undo();
    EXPECT_EQ(H.List.RedoCount(), 1);
    H.Redo();
    EXPECT_EQ(H.List.RedoCount(), 0);
    // Undoes c and b, then redoes b, which leaves c on the redo list for the new step to throw
    // away.
    H.Undo(2);
    H.Redo();
    CommandStep(H.List, Log, "d");
    EXPECT_EQ(H.List.RedoCount(), 0) << "a new edit empties the redo list";
    EXPECT_EQ(Controls.back(), "10 " + (GetLanguageTextNoHotkey(345) + " d").toStdString());
    H.List.ClearList();
    // Covers c as well, whose command had to be freed when the redo list was emptied by the edit.
    EXPECT_EQ(Log.Alive, 0);
}

TEST(MainUndoList, MakeTitle)
{
    modeltest::TEnglishTexts English;
    // The parts joined by blanks, empty ones left out.
    auto Join = [](std::initializer_list<String> AParts) {
        QStringList L;
        for (const String& S : AParts)
            if (!S.isEmpty())
                L << S;
        return L.join(u' ');
    };
    // Expected texts come from the same language table that titles are built from, so rewording an
    // entry does not break the rows below.
    const String Undo = GetLanguageTextNoHotkey(345);
    const String Symbol = GetLanguageTextNoHotkey(137);
    ASSERT_FALSE(Undo.isEmpty());
    struct TRow {
        int Id1, Id2;
        String Str, Expected;
    };
    // With no ids and no string, the title falls back to the undo text. A string alone is taken as
    // it is, without that text in front: "W1" stays "W1".
    for (const TRow& R :
         {TRow{0, 0, "", Undo}, TRow{0, 0, "W1", "W1"}, TRow{137, 0, "", Join({Symbol})},
          TRow{0, 137, "K1", Join({Symbol, "K1"})},
          TRow{345, 137, "K1", Join({Undo, Symbol, "K1"})}})
        EXPECT_EQ(TMainUndoList::MakeTitle(R.Id1, R.Id2, R.Str), R.Expected)
            << R.Id1 << " " << R.Id2 << " " << R.Str.toStdString();
}

TEST(MainUndoList, AutomationGroups)
{
    TLog Log;
    THistory H;
    // A group closed without any step in it still becomes one step under its own title.
    H.List.BeginOleUndo("Empty group");
    H.List.EndOleUndo();
    ASSERT_EQ(H.List.Count(), 1);
    EXPECT_EQ(H.List.StepTitle(0), "Empty group");
    // While a group is open the document's steps go into it; a second group closes the first.
    H.List.BeginOleUndo("First");
    CommandStep(H.List, Log, "x");
    CommandStep(H.List, Log, "y");
    // Still 1, for the empty group: the open group is not counted until it is closed, so x and y
    // do not show yet.
    EXPECT_EQ(H.List.Count(), 1);
    H.List.BeginOleUndo("Second");
    CommandStep(H.List, Log, "z");
    // Opening "Second" closed "First" and put it at index 1. "Second" itself is still open and z
    // is not counted.
    EXPECT_EQ(H.List.Count(), 2);
    EXPECT_EQ(H.List.StepTitle(1), "First");
    // Undo closes the open group first, so it undoes the group as one step.
    H.Undo();
    EXPECT_EQ(Log.Calls, (std::vector<std::string>{"undo z"}));
    H.Undo();
    EXPECT_EQ(Log.Calls, (std::vector<std::string>{"undo z", "undo y", "undo x"}));
}

TEST(MainUndoList, FailingItemNamesTheStepAndRedoRestores)
{
    TLog Log;
    THistory H;
    // Meant for the whole step: the items go into a plain list first, and the title is taken when
    // that list is added to the history.
    H.List.SetNextTitle(0, 0, {}, "Three");
    auto* L = new TUndoList(0);
    L->AddUndoItem(uf_Command, nullptr, new TLogCommand(Log, "a"), nullptr);
    auto* Bad = new TLogCommand(Log, "bad");
    L->AddUndoItem(uf_Command, nullptr, Bad, nullptr);
    L->AddUndoItem(uf_Command, nullptr, new TLogCommand(Log, "c"), nullptr);
    H.List.AddUndoItem(uf_List, nullptr, L, nullptr);
    // Undo runs backwards, so c succeeds, bad throws and a is not reached.
    Bad->FFails = true;
    try {
        H.Undo();
        FAIL() << "the failing item passed";
    } catch (const EUndoError& E) {
        EXPECT_TRUE(E.Message().contains("Three")) << E.Message().toStdString();
        EXPECT_TRUE(E.Message().contains("uf_Command")) << E.Message().toStdString();
    }
    EXPECT_EQ(Log.Calls, (std::vector<std::string>{"undo c"}));
    // The step is split: c moves to the redo list, while a and bad stay behind as one step that
    // can be tried again.
    ASSERT_EQ(H.List.RedoCount(), 1) << "the undone part is on the redo list";
    EXPECT_EQ(H.List.Count(), 1);
    H.Redo();
    EXPECT_EQ(Log.Calls, (std::vector<std::string>{"undo c", "redo c"}))
        << "the failed command is not redone as if it had been undone";
    // The redone c comes back as a step of its own beside the one holding a and bad, hence two
    // steps and the Undo(2) below.
    EXPECT_EQ(H.List.Count(), 2);
    // The failed command stayed in its step, alive: once it can, it undoes with the rest.
    Bad->FFails = false;
    H.Undo(2);
    EXPECT_EQ(Log.Calls,
              (std::vector<std::string>{"undo c", "redo c", "undo c", "undo bad", "undo a"}));
    EXPECT_EQ(H.List.Count(), 0);
    // The undo list is already empty, so the commands freed here are those waiting on the redo
    // list.
    H.List.ClearList();
    EXPECT_EQ(Log.Alive, 0);
}

TEST(MainUndoList, ACommandThatFailsToUndoStaysInTheHistory)
{
    TLog Log;
    THistory H;
    CommandStep(H.List, Log, "only");
    auto* Cmd = dynamic_cast<TLogCommand*>(H.List.Last()->UndoObject());
    ASSERT_NE(Cmd, nullptr);
    Cmd->FFails = true;
    EXPECT_THROW(H.Undo(), EUndoError);
    EXPECT_EQ(H.List.Count(), 1);
    EXPECT_EQ(H.List.RedoCount(), 0) << "nothing was undone, so nothing can be redone";
    // The same command object is still in place, so clearing its flag through this pointer lets
    // the next undo succeed.
    EXPECT_EQ(H.List.Last()->UndoObject(), Cmd);
    Cmd->FFails = false;
    H.Undo();
    H.Redo();
    EXPECT_EQ(Log.Calls, (std::vector<std::string>{"undo only", "redo only"}));
    EXPECT_EQ(H.List.Count(), 1);
    H.List.ClearList();
    EXPECT_EQ(Log.Alive, 0);
}

TEST(CommandManager, SessionsBecomeStepsAndUndoInReverse)
{
    TLog Log;
    THistory H;
    TCommandManager M(nullptr, &H.List);
    // Without an open session the command is refused before it runs, as the log shows no "do x".
    // It is freed all the same, or the living count at the end would not be 0.
    EXPECT_THROW(M.ExecuteCommand(new TLogCommand(Log, "x")), EInvalidOperation);
    EXPECT_THROW(M.EndSession(), EInvalidOperation);
    M.BeginSession(0, 0, "three");
    // Sessions do not nest. The refused call leaves the open one untouched, with its title
    // "three".
    EXPECT_THROW(M.BeginSession(0, 0, "again"), EInvalidOperation);
    for (const char* N : {"a", "b", "c"})
        M.ExecuteCommand(new TLogCommand(Log, N));
    // The command's own exception reaches the caller, and the session stays open and can be ended
    // normally.
    EXPECT_THROW(M.ExecuteCommand(new TLogCommand(Log, "fails", true)), Exception);
    M.EndSession();
    M.BeginSession(0, 0, "");
    M.EndSession();
    ASSERT_EQ(H.List.Count(), 2);
    EXPECT_EQ(H.List.StepTitle(0), "three");
    EXPECT_EQ(H.List.StepTitle(1), GetLanguageTextNoHotkey(345)) << "an empty session is a step";
    H.Undo(2);
    EXPECT_EQ(Log.Calls,
              (std::vector<std::string>{"do a", "do b", "do c", "undo c", "undo b", "undo a"}))
        << "the failed command was never recorded";
    // The undo took the empty session first and "three" second, so the first redo brings back
    // "three" and the second the empty step, which logs nothing.
    H.Redo();
    H.Redo();
    EXPECT_EQ(Log.Calls.back(), "redo c");
    // Both are refused even though the list has two steps to undo at this point; moving through
    // the history is done on the list.
    EXPECT_THROW(M.Undo(), EInvalidOperation);
    EXPECT_THROW(M.Redo(), EInvalidOperation);
    H.List.ClearList();
    EXPECT_EQ(Log.Alive, 0);
}

TEST(UndoMenu, TwelveStepsShowFiveThenMoreOnTheFooter)
{
    modeltest::TEnglishTexts English;
    TUndoMenuState S(12);
    EXPECT_EQ(S.VisibleCount(), 5);
    EXPECT_EQ(S.FooterText(), Format(GetLanguageTextNoHotkey(2318), {12}));
    // Rows are numbered from 0, so with 12 steps index 12 is the footer. Entering it shows five
    // more rows, 5 to 10, and the next time stops at the 12 there are.
    S.Enter(12);
    EXPECT_EQ(S.VisibleCount(), 10);
    S.Enter(12);
    EXPECT_EQ(S.VisibleCount(), 12);
    // Hovering a row selects it and all newer ones. Row 0 means one step, which has a text of its
    // own; row 2 means three steps and fills the number into the general text.
    S.Enter(0);
    EXPECT_EQ(S.FooterText(), GetLanguageTextNoHotkey(2319));
    S.Leave(0);
    S.Enter(2);
    EXPECT_TRUE(S.Highlighted(0));
    EXPECT_TRUE(S.Highlighted(2));
    EXPECT_FALSE(S.Highlighted(3));
    EXPECT_EQ(S.FooterText(), Format(GetLanguageTextNoHotkey(2318), {3}));
    S.Leave(5);
    EXPECT_TRUE(S.Highlighted(2)) << "leaving another row keeps the hover";
    S.Leave(2);
    EXPECT_FALSE(S.Highlighted(0));
}

TEST(UndoMenu, TheMenuHoldsARowPerStepAndAFooter)
{
    TLog Log;
    THistory H;
    QMenu Menu;
    // An empty history reports false and adds nothing to the menu.
    EXPECT_FALSE(H.List.SetUndoMenu(&Menu, {}));
    EXPECT_TRUE(Menu.actions().isEmpty());
    for (int I = 0; I < 12; ++I)
        CommandStep(H.List, Log, "step " + std::to_string(I));
    EXPECT_TRUE(H.List.SetUndoMenu(&Menu, {}));
    const QList<QAction*> A = Menu.actions();
    ASSERT_EQ(A.size(), 13);
    // The newest step comes first, so the top row is the last one added.
    EXPECT_EQ(A[0]->text(), "step 11");
    int Visible = 0;
    for (QAction* X : A)
        Visible += X->isVisible();
    // Five step rows and the footer; the remaining seven rows are in the menu but hidden.
    EXPECT_EQ(Visible, 6);
    EXPECT_EQ(H.List.UndoMenuVisCount, 5);
}

// The drop-down of 12 steps with the third row hovered: the three newest rows highlighted and
// the footer naming three steps. Under the real X platform (scripts/undo_menu_screenshot.sh)
// with MRL_SCREENSHOT_DIR set, the shown menu is saved there as undo_dropdown.png.
TEST(UndoMenu, DropDownWithTheThirdRowHovered)
{
    modeltest::TEnglishTexts English;
    TLog Log;
    THistory H;
    for (int I = 0; I < 12; ++I)
        CommandStep(H.List, Log, "Moving symbol K" + std::to_string(I + 1));
    QMenu Menu;
    int Clicked = 0;
    ASSERT_TRUE(H.List.SetUndoMenu(&Menu, [&](int ACount) { Clicked = ACount; }));
    // popup returns at once, unlike exec, so the test can go on; handling the pending events lets
    // the menu be shown.
    Menu.popup(QPoint(20, 20));
    QCoreApplication::processEvents();
    // The cast relies on the rows being widget actions. Index 2 is the third newest step, K10.
    QWidget* Third = static_cast<QWidgetAction*>(Menu.actions().at(2))->defaultWidget();
    ASSERT_NE(Third, nullptr);
    // The event is sent straight to the row, so the test does not depend on where the real pointer
    // is.
    QEnterEvent Enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(Third, &Enter);
    QCoreApplication::processEvents();
    // A fixed pixel format keeps the comparison independent of the format the grab comes in.
    const QImage Shot = Menu.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString Folder = qEnvironmentVariable("MRL_SCREENSHOT_DIR");
    if (!Folder.isEmpty()) {
        EXPECT_TRUE(Shot.save(Folder + QStringLiteral("/undo_dropdown.png")));
    } else {
        modeltest::ExpectGolden(Shot, QStringLiteral("undo_dropdown"),
                                QStringLiteral("main/editing/tests/golden"));
    }
    // The release alone counts as the click, with no press before it. The callback gets the row
    // index plus one, here 2 + 1 = 3.
    QMouseEvent Release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Third, &Release);
    EXPECT_EQ(Clicked, 3) << "the third row undoes three steps";
}

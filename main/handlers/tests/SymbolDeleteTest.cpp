// Deleting and cutting symbols with the symbol tool, alone or with their component.

#include "SymbolToolTestWindow.h"

#include "document/Drawing.h"
#include "docwindow/commands/ReferenceCommands.h"
#include "model/GdrText.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "symbols/Connections.h"
#include "symbols/ContactRef.h"
#include "symbols/Reference.h"
#include "tests/testmain/TestSupport.h"

#include <QFile>
#include <QScopeGuard>

namespace {

using namespace handlertest;

// Fixture that answers the delete question from a queue. A test fills Answers and Tick, deletes
// through Delete or Sym, and then reads from Asked, Captions and Buttons what was asked, and from
// OnPage and the page print what is left.
class SymbolDeleteTest : public SymbolToolTest {
protected:
    SymbolDeleteTest()
    {
        // The question's buttons and its check box, answered from the queue.
        SetDialogAnswerer([this](TDialogRequest& R) {
            Asked.push_back(R.Text);
            Captions.push_back(R.Caption);
            Buttons.push_back(int(R.ButtonCount));
            R.Checked = Tick;
            // An empty queue answers 0, the same as Esc in the table of the question test, so a
            // question no test expected deletes nothing.
            R.Result = Answers.empty() ? 0 : Answers.front();
            if (!Answers.empty())
                Answers.pop_front();
        });
    }
    // Sets name and article together, because symbols of the same name count as one component only
    // if the article matches too. Leaving AArticle out overwrites an article set earlier.
    static void Name(TGdrSymbol* S, const char* AName, const char* AArticle = "")
    {
        S->SymbolTexts()->NameText()->SetTheText(QString::fromLatin1(AName));
        S->SymbolTexts()->SetArticle(QString::fromLatin1(AArticle));
    }
    // A new window with an empty page (the old one goes with its history).
    void Fresh()
    {
        // Symbols of the former window must not be used after this, the fixture's own Symbol
        // included. Tests that call Fresh add their own.
        W = std::make_unique<TDocWindow>();
        W->resize(800, 600);
        W->ChangeCommand(c_Symbol, true);
    }
    // Looks for the address in the page's list and does not touch the symbol itself, so it can
    // also be asked about one that was removed.
    bool OnPage(const TGdrSymbol* S) { return Page().Symbols()->IndexOf(S) >= 0; }
    void Delete(TGdrSymbol* S, Qt::KeyboardModifiers AKeys = Qt::NoModifier)
    {
        Choose(S);
        // The command takes the keys from the window, so they have to be set before it is sent.
        W->SetMouseKeys(mbLeft, AKeys);
        Sym(cf_Delete);
    }
    // One entry per question, so its size is the number of questions and each value the number of
    // buttons offered.
    std::vector<int> Buttons;
    bool Tick = false;
};

TEST_F(SymbolDeleteTest, ASymbolAloneWithItsNameGoesWithoutAQuestion)
{
    struct TCase {
        const char* Name;
        const char* SymbolName;
        TCommFunc Func;
    };
    // The first two rows delete without a question because no other symbol shares a name with the
    // one chosen. The cut row gets a second K1, which would make a delete ask.
    const TCase Cases[] = {{"only symbol of the name", "K1", cf_Delete},
                           {"no name", "", cf_Delete},
                           {"cut", "K1", cf_Cut}};
    for (const TCase& C : Cases) {
        TGdrSymbol* S = AddOn({60000, 60000, 0});
        Name(S, C.SymbolName);
        if (C.Func == cf_Cut)
            Name(AddOn({90000, 60000, 0}), C.SymbolName); // a cut never asks
        // Taken after the row's symbols were added, so the round trip covers the removal alone.
        const std::string Before = Print();
        Asked.clear();
        Choose(S);
        Sym(C.Func);
        EXPECT_TRUE(Asked.isEmpty()) << C.Name;
        EXPECT_FALSE(OnPage(S)) << C.Name;
        // The last step is looked up, as the steps of the earlier rows stay in the list. UndoName
        // is read after the removal and relies on the removed symbol still existing.
        EXPECT_EQ(W->MainUndoList()->StepTitle(Steps() - 1),
                  TMainUndoList::MakeTitle(C.Func == cf_Cut ? 348 : 817, 171, S->UndoName()))
            << C.Name;
        ExpectRoundTrip(Before, C.Name);
    }
}

// Two symbols of one component, and a third of another component with the same name.
TEST_F(SymbolDeleteTest, TheQuestionOffersTheComponentOrEveryoneOfTheName)
{
    struct TCase {
        const char* Name;
        bool TwoComponents;
        int Answer;
        int ButtonCount;
        std::vector<bool> Kept; // first, its partner, the other component's symbol
    };
    // Answer is the number of the button pressed. The last button cancels, 3 of 3 or 4 of 4. A
    // second component of the same name adds a button, which moves "all of the name" from 2 to 3.
    const TCase Cases[] = {
        {"one component: only this", false, 1, 3, {false, true, true}},
        {"one component: all of the name", false, 2, 3, {false, false, true}},
        {"one component: cancel", false, 3, 3, {true, true, true}},
        {"two components: only this", true, 1, 4, {false, true, true}},
        {"two components: the component", true, 2, 4, {false, false, true}},
        {"two components: all of the name", true, 3, 4, {false, false, false}},
        {"two components: cancel", true, 4, 4, {true, true, true}},
        {"two components: Esc", true, 0, 4, {true, true, true}},
    };
    for (const TCase& C : Cases) {
        // Every row needs all three symbols again, and the row before may have removed them.
        Fresh();
        TGdrSymbol* First = AddOn({60000, 60000, 0});
        TGdrSymbol* Partner = AddOn({90000, 60000, 0});
        TGdrSymbol* Other = AddOn({120000, 60000, 0});
        Name(First, "K7", "A1");
        Name(Partner, "K7", "A1");
        // With one component the third symbol shares the article A1 but is called K8, so an equal
        // article alone must not draw it in. With two it shares the name K7 and differs in the
        // article.
        Name(Other, C.TwoComponents ? "K7" : "K8", C.TwoComponents ? "B2" : "A1");
        const std::string Before = Print();
        const int StepsBefore = Steps();
        Buttons.clear();
        Asked.clear();
        Captions.clear();
        Answers = {C.Answer};
        Delete(First);
        // One question covers the whole set, even where all three symbols go. The test has to stop
        // here on failure because the lists are indexed next.
        ASSERT_EQ(Buttons.size(), 1u) << C.Name;
        EXPECT_EQ(Buttons[0], C.ButtonCount) << C.Name;
        EXPECT_TRUE(Asked[0].startsWith(QStringLiteral("&<"))) << C.Name;
        EXPECT_TRUE(Captions[0].contains(QStringLiteral("K7"))) << C.Name;
        EXPECT_EQ(OnPage(First), C.Kept[0]) << C.Name;
        EXPECT_EQ(OnPage(Partner), C.Kept[1]) << C.Name;
        EXPECT_EQ(OnPage(Other), C.Kept[2]) << C.Name;
        // The first symbol goes in every row that deletes something, so it alone tells whether a
        // step is due.
        const bool Removed = !C.Kept[0];
        // The number of symbols does not matter: removing all three still adds a single step.
        EXPECT_EQ(Steps(), StepsBefore + (Removed ? 1 : 0)) << C.Name;
        if (Removed)
            ExpectRoundTrip(Before, C.Name);
    }
}

// A symbol between two wires: closing fills the gap, Ctrl leaves the wires open unless the
// question's check box is ticked.
TEST_F(SymbolDeleteTest, CtrlLeavesTheJoinedLinesOpenUnlessTheBoxIsTicked)
{
    // Builds the same page on each call and returns its print after the delete, so two prints can
    // differ only through the keys and the check box.
    auto Prints = [this](Qt::KeyboardModifiers AKeys, bool ATick) {
        Fresh();
        TGdrSymbol* S = AddOn({60000, 60000, 0});
        Name(S, "Q1", "A1");
        // A second Q1 is needed to bring up the question; without it the check box would not be
        // read at all.
        Name(AddOn({120000, 90000, 0}), "Q1", "A1");
        // The wires end at 58000 and begin at 62000, on the two pins of the symbol at 60000.
        // Deleting it leaves a gap of 4000 between them.
        TGdrLine* Left = undotest::AddWire(Page(), {{20000, 60000, 0}, {58000, 60000, 0}});
        TGdrLine* Right = undotest::AddWire(Page(), {{62000, 60000, 0}, {100000, 60000, 0}});
        Left->SetLay(1);
        Right->SetLay(1);
        undotest::JoinAll(Page(), {S->Connections()->GetItem(0), Left->Point(1)});
        undotest::JoinAll(Page(), {S->Connections()->GetItem(1), Right->Point(0)});
        Tick = ATick;
        // Button 1 removes just this symbol, so the other Q1 is on the page in all three prints.
        Answers = {1};
        Delete(S, AKeys);
        EXPECT_FALSE(OnPage(S));
        return Print();
    };
    const std::string Closed = Prints(Qt::NoModifier, true);
    const std::string CtrlOpen = Prints(Qt::ControlModifier, false);
    const std::string CtrlTicked = Prints(Qt::ControlModifier, true);
    // Shows first that open and closed wires print differently, without which the next comparison
    // would prove nothing.
    EXPECT_NE(Closed, CtrlOpen);
    EXPECT_EQ(CtrlTicked, Closed);
}

TEST_F(SymbolDeleteTest, ACutFillsThePasteDataWithTheSymbolOrTheArea)
{
    TGdrSymbol* Second = AddOn({90000, 20000, 0});
    Choose(Symbol);
    Sym(cf_Cut);
    ASSERT_NE(Host.Paste, nullptr);
    EXPECT_TRUE(Host.PasteCut);
    EXPECT_EQ(Host.PasteKind, Byte(c_Symbol));
    EXPECT_FALSE(OnPage(Symbol));
    // Together with Second this gives the area cut two symbols to take.
    AddOn({120000, 20000, 0});
    const std::string Before = Print();
    Sym(cf_SelectAllPage);
    ASSERT_TRUE(Sel().MultiSelect);
    Sym(cf_Cut);
    // The same command now stores an area, because the selection holds several objects and not one
    // current symbol.
    EXPECT_EQ(Host.PasteKind, Byte(c_Area));
    EXPECT_FALSE(OnPage(Second));
    EXPECT_EQ(Page().Symbols()->Count(), 0);
    EXPECT_EQ(W->MainUndoList()->StepTitle(Steps() - 1), TMainUndoList::MakeTitle(348, 385, ""));
    ExpectRoundTrip(Before, "area cut");
    Host.Paste.reset();
}

} // namespace

namespace {

// The addresses in the contact figure of the sample's coil -K1 on page 3.
QStringList ContactAddresses(TDocPage& APage)
{
    // Goes through the symbols in page order and each list in its own order, so comparing two
    // results also compares the order. A symbol without texts, reference or contact list adds
    // nothing.
    QStringList R;
    for (int I = 0; I < APage.Symbols()->Count(); ++I) {
        TGdrSymbol* S = APage.Symbols()->Symbol(I);
        if (S->SymbolTexts() && S->SymbolTexts()->Name() == QStringLiteral("-K1") && S->Reference())
            if (const TRefContactList* L = S->Reference()->RefContactListObject())
                for (const TRefContactObj* C : L->RefList())
                    R << C->RefText();
    }
    return R;
}

} // namespace

TEST_F(SymbolDeleteTest, UndoingTheDeletedSetBringsTheContactFigureBack)
{
    // The program's contact-figure routine, as the start-up registers it.
    SetDocContactRefRoutine([](TDocWindow* AWindow) -> TUpdateContactRefProc {
        // The routine is bound to the window it was asked for, and that window has to exist as
        // long as the routine is in use.
        return [AWindow](const TRefGroupList& AList) { InsertContactRefs(*AWindow, AList); };
    });
    // The registration is global. The guard takes it back even when an ASSERT leaves the test
    // early.
    const auto Reset = qScopeGuard([] { SetDocContactRefRoutine({}); });
    mrltest::TempDir Dir;
    // Works on a copy in a temporary folder, so the sample itself stays as it is.
    const String File = Dir.File(QStringLiteral("MotorStarter.PRO"));
    ASSERT_TRUE(
        QFile::copy(mrltest::SourceDir() + QStringLiteral("/data/Samples/MotorStarter.PRO"), File));
    ASSERT_TRUE(W->OpenFile(File, ls_Project));
    W->ChangePage(3, false, false);
    const QStringList Before = ContactAddresses(Page());
    // An empty list would let every comparison below pass without showing anything.
    ASSERT_FALSE(Before.isEmpty());
    TGdrSymbol* Coil = nullptr;
    for (int I = 0; I < Page().Symbols()->Count() && !Coil; ++I)
        if (TGdrSymbol* S = Page().Symbols()->Symbol(I);
            S->SymbolTexts() && S->SymbolTexts()->Name() == QStringLiteral("-K1") &&
            S->Reference() && S->Reference()->RefContactListObject())
            Coil = S;
    ASSERT_NE(Coil, nullptr);
    {
        // The shipped texts are what an update of the references writes.
        const TContactRefHookScope Hook(*W);
        // Runs before the delete to show that an update reproduces the stored addresses. A
        // difference after the undo then comes from the undo and not from the update.
        W->Drawing()->UpdateReference(W->DrawControl(), true, W->Drawing(), 0, &Page());
        EXPECT_EQ(ContactAddresses(Page()), Before);
    }
    // Button 2 takes at least the whole component in both forms of the question, so the coil goes
    // together with its partners.
    Answers = {2};
    Delete(Coil);
    EXPECT_TRUE(ContactAddresses(Page()).isEmpty());
    WindowUndo(*W, 1);
    EXPECT_EQ(ContactAddresses(Page()), Before);
}

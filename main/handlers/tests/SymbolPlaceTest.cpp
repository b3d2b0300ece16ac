// Attaching symbols to the cursor and placing them with the symbol tool.

#include "SymbolToolTestWindow.h"

#include "document/Drawing.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "links/SymbTextLink.h"
#include "links/SymbolLink.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "model/WireNoData.h"
#include "symbols/Connections.h"
#include "symbols/LibType.h"

namespace {

using namespace handlertest;

// Drives the symbol tool through hk_Symbol on a page that already holds the fixture's symbol, and
// checks what a click does to the page, to the symbol on the cursor and to the undo list. A test
// first attaches a symbol, by cf_Draw, a copy function, cf_Paste or SetCurrentSymbol with cf_Get,
// and then sends cf_Point with the place. Print() and Steps() taken around a call show whether the
// page changed and whether a step was recorded. Answers to dialogs and questions have to be set
// before the click that asks for them.
class SymbolPlaceTest : public SymbolToolTest {
protected:
    // The line tool's handler is global, and the one test that replaces it captures a local of its
    // body, so it is emptied after each test.
    ~SymbolPlaceTest() override { SetCommandHandler(hk_Line, {}); }
    // A null symbol or one without texts reads as an empty name, so callers need no check of their
    // own.
    static String NameOf(const TGdrSymbol* S)
    {
        return S && S->SymbolTexts() ? S->SymbolTexts()->GetSymbStringText(tt_SymbolName)
                                     : String();
    }
    // ASSERT_TRUE leaves only this function: when it fails, the calling test runs on with the name
    // unchanged.
    static void SetName(TGdrSymbol* S, const String& AName)
    {
        ASSERT_TRUE(S->SymbolTexts() && S->SymbolTexts()->NameText());
        S->SymbolTexts()->NameText()->SetTheText(AName);
    }
    // A copy of the symbol follows the cursor.
    TGdrSymbol* CopyOf(TGdrSymbol* S, TCommFunc AFunc = cf_Copy)
    {
        // The copy functions work on the selection, so S has to be chosen first. The returned
        // symbol belongs to the window and is on no page yet.
        Choose(S);
        Sym(AFunc);
        return W->CurrentSymbol();
    }
    // The attached symbol as the page prints it.
    std::string PrintAttached()
    {
        // Print() covers the page, not the cursor, so this is the counterpart for the attached
        // symbol, which must exist. A symbol named K? with two connections ends in " nK? c2".
        const TGdrSymbol* S = W->CurrentSymbol();
        return undotest::Pt(S->Position()) + " d" + std::to_string(S->Direction()) + " st" +
               std::to_string(S->Status()) + " s" + std::to_string(S->State()) + " n" +
               NameOf(S).toStdString() + " c" +
               std::to_string(S->Connections() ? S->Connections()->Count() : 0);
    }
    void DataDialog(bool AAnswer)
    {
        // Each call replaces the whole service set, so the latest answer counts, while Dialogs
        // runs on over the calls. False stands for a cancelled dialog.
        TSymbolToolServices S;
        S.ShowDataDialog = [this, AAnswer](TDocWindow&, TSymbolDataRequest&) {
            ++Dialogs;
            return AAnswer;
        };
        SetSymbolToolServices(S);
    }
    int Dialogs = 0;
};

TEST_F(SymbolPlaceTest, DrawAttachesTheSpeedBarsTypeAndNothingWithoutOne)
{
    // Switched on by hand, so that the false below shows that cf_Draw itself ended the drawing
    // when it found no type.
    W->SetDrawActive(true);
    Sym(cf_Draw);
    EXPECT_EQ(W->CurrentSymbol(), nullptr);
    EXPECT_FALSE(W->DrawActive());
    TGdrLibType* Type = symtest::MakeLibType("DRAWN", st_Normal, {{{0, 0, 0}, "1"}});
    W->Drawing()->LibTypes()->InsertLibType(Type, false);
    // The link is given the name alone; the equal pointer below shows that cf_Draw found the entry
    // of the drawing's list by it.
    W->SymbolLink()->SetLibName(Type->LibName());
    Sym(cf_Draw);
    ASSERT_NE(W->CurrentSymbol(), nullptr);
    EXPECT_EQ(W->CurrentSymbol()->LibType(), Type);
    EXPECT_TRUE(W->DrawActive());
    EXPECT_TRUE(W->RubberBand());
    EXPECT_EQ(Host.LastEditStatus, Cardinal(0x3200 | 0x1000));
}

TEST_F(SymbolPlaceTest, ACopyFollowsFromItsInsertionPointAndEachClickPlacesOneStep)
{
    SetName(Symbol, QStringLiteral("K1"));
    // Printed after the naming, so that a difference further down can come only from the
    // attaching.
    const std::string Empty = Print();
    TGdrSymbol* Attached = CopyOf(Symbol);
    ASSERT_NE(Attached, nullptr);
    EXPECT_TRUE(W->IsCopy());
    EXPECT_EQ(W->LastPointed().X, 30000) << "the cursor goes to the insertion point";
    EXPECT_EQ(Sel().CurSymbol, nullptr);
    EXPECT_EQ(Print(), Empty) << "attaching changes no page";
    // With the fixture's symbol counted, the click at 60000 makes two symbols and the one at 90000
    // three.
    for (Integer X : {60000, 90000}) {
        const std::string Before = Print();
        Sym(cf_Point, {X, 20000, 0});
        ASSERT_EQ(Page().Symbols()->Count(), X == 60000 ? 2 : 3);
        EXPECT_EQ(W->CurrentSymbol(), Attached) << "the symbol stays attached";
        // The new symbol is appended, so it is the last of the list; the attached one is a
        // different object and stays with the window.
        const TGdrSymbol* Placed = Page().Symbols()->Symbol(Page().Symbols()->Count() - 1);
        EXPECT_EQ(Placed->Position().X, X);
        EXPECT_EQ(W->MainUndoList()->StepTitle(Steps() - 1),
                  TMainUndoList::MakeTitle(2317, 137, Placed->UndoName()));
        // Before is taken anew in each pass, so the round trip covers one click. It has to end
        // with the symbol placed, or the next pass would not count three.
        ExpectRoundTrip(Before, "placing");
    }
}

TEST_F(SymbolPlaceTest, AnIdenticalCopyNeverAsksAndKeepsItsName)
{
    // With asking switched on, the zero below is owed to the identical copy; the plain copy at the
    // end proves that the setting works.
    Settings->SetAskForSymbolName(true);
    SetName(Symbol, QStringLiteral("K5"));
    DataDialog(true);
    CopyOf(Symbol, cf_CopyIdentical);
    Sym(cf_Point, {60000, 20000, 0});
    EXPECT_EQ(Dialogs, 0);
    ASSERT_EQ(Page().Symbols()->Count(), 2);
    EXPECT_EQ(NameOf(Page().Symbols()->Symbol(1)), QStringLiteral("K5"));
    // A plain copy asks.
    CopyOf(Symbol);
    // Dialogs is not reset in between, so the 1 belongs to this click alone.
    Sym(cf_Point, {90000, 20000, 0});
    EXPECT_EQ(Dialogs, 1);
}

TEST_F(SymbolPlaceTest, ARefusedPlacementLeavesPageAndAttachedSymbolAsTheyWere)
{
    Settings->SetAskForSymbolName(true);
    // The prefix check runs before the data step: it must not reach the attached symbol.
    Settings->SetUseCompPreText(true);
    // The "?" must still be in the attached name after both refusals; only the agreed placement at
    // the end may replace it.
    SetName(Symbol, QStringLiteral("K?"));
    CopyOf(Symbol);
    const std::string Page0 = Print();
    const std::string Attached0 = PrintAttached();
    struct TCase {
        const char* Name;
        T3DLongPoint At;
        bool DialogAnswer;
    };
    // The first place is free, so only the dialog refuses. In the second case the dialog would
    // agree, and the refusal comes from the fixture's symbol, which sits at exactly this point.
    const TCase Cases[] = {{"data dialog cancelled", {60000, 20000, 0}, false},
                           {"over the placed symbol", {30000, 20000, 0}, true}};
    for (const TCase& C : Cases) {
        DataDialog(C.DialogAnswer);
        Sym(cf_Point, C.At);
        EXPECT_EQ(Print(), Page0) << C.Name;
        EXPECT_EQ(PrintAttached(), Attached0) << C.Name;
        EXPECT_EQ(Steps(), 0) << C.Name;
    }
    // Asked is not cleared between the cases, so this shows that the question came up in at least
    // one of them.
    EXPECT_TRUE(Asked.contains(GetLanguageText(944)));
    // Agreed, the "?" is replaced before the symbol goes down.
    DataDialog(true);
    // No new copy is made: the symbol that went through both refusals is still attached and goes
    // down now.
    Sym(cf_Point, {60000, 20000, 0});
    ASSERT_EQ(Page().Symbols()->Count(), 2);
    EXPECT_FALSE(NameOf(Page().Symbols()->Symbol(1)).contains(u'?'));
}

TEST_F(SymbolPlaceTest, ASignalWithoutLinesStartsALineAndCablesAndBusBarsArmTheirTools)
{
    std::vector<TCommFunc> LineCalls;
    // The replacement only records the function it is called with, so the window keeps the state
    // in which the symbol tool handed over.
    SetCommandHandler(hk_Line, [&](TDocWindow&, const std::optional<T3DLongPoint>&, TCommFunc F,
                                   TMouseButton) { LineCalls.push_back(F); });
    struct TCase {
        const char* Name;
        TSymbolType Type;
        TKvnCommand Command;
        TCommandMode Mode;
    };
    const TCase Cases[] = {{"signal", st_Signal, c_Line, M_Normal},
                           {"cable", st_Cable, c_Symbol, M_Core},
                           {"bus bar", st_BusBar, c_Symbol, M_Rail}};
    for (const TCase& C : Cases) {
        // The signal case ends in the line tool, so each case goes back to the symbol tool. The
        // calls are cleared after that, so a call made by the change of tool is not counted.
        W->ChangeCommand(c_Symbol, true);
        LineCalls.clear();
        TGdrSymbol* Made = undotest::AddTwoPin(Page(), {0, 0, 0}, C.Type);
        // AddTwoPin puts the symbol on the page. Delete takes it off the list without freeing it,
        // so the window can become its only owner in the next line.
        Page().Symbols()->Delete(Page().Symbols()->IndexOf(Made));
        W->SetCurrentSymbol(std::unique_ptr<TGdrSymbol>(Made));
        Sym(cf_Get);
        // The index of the case spreads the clicks over Y 40000, 60000 and 80000, clear of the
        // fixture's symbol at 20000 and of each other.
        Sym(cf_Point, {60000, 40000 + 20000 * Integer(&C - Cases), 0});
        EXPECT_EQ(W->CurCommand(), C.Command) << C.Name;
        EXPECT_EQ(W->CommandMode(), C.Mode) << C.Name;
        if (C.Type == st_Signal) {
            EXPECT_EQ(W->AutoCommand(), c_Symbol) << "the symbol tool comes back after the line";
            ASSERT_FALSE(LineCalls.empty());
            EXPECT_EQ(LineCalls.back(), cf_Point) << "the line starts at the click";
            EXPECT_TRUE(W->HitLines().StartAtSignal);
        } else {
            EXPECT_TRUE(LineCalls.empty()) << C.Name;
            const TGdrSymbol* Placed = nullptr;
            for (int I = 0; I < Page().Symbols()->Count(); ++I)
                if (Page().Symbols()->Symbol(I)->SymbolType1() == C.Type)
                    Placed = Page().Symbols()->Symbol(I);
            ASSERT_NE(Placed, nullptr) << C.Name;
            // A cable gets its cores later, a bus bar its rails between its ends.
            EXPECT_EQ(Placed->Connections() ? Placed->Connections()->Count() : 0,
                      C.Type == st_Cable ? 0 : 2)
                << C.Name;
        }
        // A cable leaves M_Core behind and a bus bar M_Rail; the next case must not start in that
        // mode.
        W->SetCommandMode(M_Normal);
    }
}

TEST_F(SymbolPlaceTest, PastingFromAnotherProjectBringsTheLibraryType)
{
    auto Other = std::make_unique<TDocWindow>();
    TGdrLibType* Type = symtest::MakeLibType("FOREIGN", st_Normal, {{{0, 0, 0}, "1"}});
    auto* Foreign = new TGdrSymbol(Type, true, true);
    Other->CurPage()->InsertSymbol(Foreign);
    Other->Drawing()->LibTypes()->InsertLibType(Type, false);
    Host.SetPasteObject(*Other, *Foreign, false, false, Other->CurPage(), Byte(c_Symbol));
    // Without this check, finding the type after the paste would not prove that the paste brought
    // it.
    ASSERT_EQ(W->Drawing()->LibTypes()->FindType(QStringLiteral("FOREIGN"), 0, false, true),
              nullptr);
    Sym(cf_Paste);
    ASSERT_NE(W->CurrentSymbol(), nullptr);
    EXPECT_FALSE(W->IsCopy());
    EXPECT_NE(W->Drawing()->LibTypes()->FindType(QStringLiteral("FOREIGN"), 0, false, true),
              nullptr);
    // The paste object was made from Other and its symbol, so it is dropped while both still
    // exist.
    Host.Paste.reset();
}

// A wire with a wire number at its start; a second wire number is placed on the wire.
TEST_F(SymbolPlaceTest, AWireNumberOnANumberedLineAsksWhetherToTakeThatNumber)
{
    TGdrLine* Wire = undotest::AddWire(Page(), {{10000, 50000, 0}, {90000, 50000, 0}});
    Wire->SetLay(1);
    // The pins of a two-pin symbol lie 2000 to each side: 12000 - 2000 = 10000, the start of the
    // wire.
    TGdrSymbol* First = AddOn({12000, 50000, 0}, st_WireNumber);
    SetName(First, QStringLiteral("W12"));
    ASSERT_GT(First->Connections()->Count(), 0);
    // Joins the number to the wire, so that W12 belongs to the line on which the click at X 60000
    // lands.
    undotest::JoinAll(Page(), {First->Connections()->GetItem(0), Wire->Point(0)});
    struct TCase {
        const char* Name;
        int Answer; // 1 Yes, 2 No
        bool Adopted;
    };
    for (const TCase& C : {TCase{"yes", 1, true}, TCase{"no", 2, false}}) {
        TGdrSymbol* Made = undotest::AddTwoPin(Page(), {0, 0, 0}, st_WireNumber);
        Page().Symbols()->Delete(Page().Symbols()->IndexOf(Made));
        SetName(Made, QStringLiteral("NEW"));
        W->SetCurrentSymbol(std::unique_ptr<TGdrSymbol>(Made));
        Sym(cf_Get);
        // Cleared after the symbol is attached, so that only the questions of the placement are
        // looked at.
        Asked.clear();
        Answers = {C.Answer};
        const int Before = Page().Symbols()->Count();
        Sym(cf_Point, {60000, 50000 + (C.Adopted ? 0 : 0), 0});
        ASSERT_EQ(Page().Symbols()->Count(), Before + 1) << C.Name;
        EXPECT_TRUE(Asked.contains(Format(GetLanguageText(1657), {QStringLiteral("W12")})))
            << C.Name << ": " << Asked.join(QStringLiteral(" | ")).toStdString();
        const TGdrSymbol* Placed = nullptr;
        // The case before was undone, so apart from First the page holds one wire number, the one
        // just placed.
        for (int I = 0; I < Page().Symbols()->Count(); ++I)
            if (Page().Symbols()->Symbol(I) != First &&
                Page().Symbols()->Symbol(I)->SymbolType1() == st_WireNumber)
                Placed = Page().Symbols()->Symbol(I);
        ASSERT_NE(Placed, nullptr);
        // Answered No, the name need only differ from W12; it is not required to be still NEW.
        EXPECT_EQ(NameOf(Placed) == QStringLiteral("W12"), C.Adopted) << C.Name;
        WindowUndo(*W, 1);
    }
}

// Numbered anew, the other wire numbers of the potential take the number in the same step.
TEST_F(SymbolPlaceTest, RenamedWireNumbersOfThePotentialComeBackWithTheUndo)
{
    TGdrLine* Wire = undotest::AddWire(Page(), {{10000, 50000, 0}, {90000, 50000, 0}});
    Wire->SetLay(1);
    TGdrSymbol* First = AddOn({12000, 50000, 0}, st_WireNumber);
    SetName(First, QStringLiteral("W12"));
    undotest::JoinAll(Page(), {First->Connections()->GetItem(0), Wire->Point(0)});
    // With symbol names included here, the new number is passed on to First, which otherwise would
    // keep W12.
    W->SymbTextLink()->ChangeAllType.Include(stt_SymbolName);
    TGdrSymbol* Made = undotest::AddTwoPin(Page(), {0, 0, 0}, st_WireNumber);
    Page().Symbols()->Delete(Page().Symbols()->IndexOf(Made));
    SetName(Made, QStringLiteral("NEW"));
    W->SetCurrentSymbol(std::unique_ptr<TGdrSymbol>(Made));
    Sym(cf_Get);
    const std::string Before = Print();
    // No, so W12 is not taken over and the placed symbol brings a number of its own.
    Answers = {2};
    Sym(cf_Point, {60000, 50000, 0});
    // Placing and renaming share this step, so the single undo below has to take back both.
    ASSERT_EQ(Steps(), 1);
    // The test does not fix the new number, only that it is not W12; it is kept to compare with
    // the name after the redo.
    const String Renamed = NameOf(First);
    ASSERT_NE(Renamed, QStringLiteral("W12")) << "the first number follows the new one";
    WindowUndo(*W, 1);
    EXPECT_EQ(NameOf(First), QStringLiteral("W12"));
    EXPECT_EQ(Print(), Before);
    WindowRedo(*W);
    EXPECT_EQ(NameOf(First), Renamed);
}

TEST_F(SymbolPlaceTest, WithAutomaticNamingEachPlacementTakesTheNextFreeName)
{
    Host.Checked[ci_FunctionsAutoName] = true;
    // P1 is taken by the fixture's symbol and the attached one has the bare P, so the two clicks
    // give P2 and P3.
    SetName(Symbol, QStringLiteral("P1"));
    TGdrSymbol* Made = undotest::AddTwoPin(Page(), {0, 0, 0});
    Page().Symbols()->Delete(Page().Symbols()->IndexOf(Made));
    SetName(Made, QStringLiteral("P"));
    W->SetCurrentSymbol(std::unique_ptr<TGdrSymbol>(Made));
    Sym(cf_Get);
    Sym(cf_Point, {60000, 20000, 0});
    Sym(cf_Point, {90000, 20000, 0});
    ASSERT_EQ(Page().Symbols()->Count(), 3);
    QStringList Names;
    for (int I = 0; I < 3; ++I)
        Names << NameOf(Page().Symbols()->Symbol(I));
    // Sorted, so that the set of names is checked and not which symbol got which.
    Names.sort();
    EXPECT_EQ(Names.join(u','), QStringLiteral("P1,P2,P3"));
}

} // namespace

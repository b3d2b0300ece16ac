/*
 * The tests change the data of selected symbols, texts, arcs and pins through Sel and check the
 * result, its spread to related objects, and undo. The usual path is to fill link objects with the
 * new values, mark those values as valid and changed, point Sel at the target and call one of its
 * Set methods with the history. A change may reach other symbols of the same name, the other side
 * of a PLC point or equal cables on other pages, yet it has to stay a single undo step. Derived
 * fixtures widen Print where the drawing's fingerprint alone is not enough to compare states.
 */
#include "SelectionTestPages.h"

#include "links/SymbTextLink.h"
#include "links/SymbolLink.h"
#include "main/editing/tests/AccessoryPrint.h"
#include "main/symbols/tests/ComponentTestSupport.h"
#include "model/Arcs.h"
#include "model/Joins.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "selection/SelectData.h"
#include "symbols/Connections.h"
#include "symbols/DataFields.h"
#include "symbols/Reference.h"
#include "symbols/RegisterSymbols.h"
#include "symbols/SymbolList.h"

using namespace seltest;
using namespace undotest;

namespace {

class SelectDataTest : public SelectionTest {
protected:
    // The update hook can hold references to local variables of a test, so it must not outlive the
    // test.
    ~SelectDataTest() override { SetSymbolDatabaseUpdate({}); }
    std::string Print() const { return DrawingFingerprint(*Drawing); }
    // The page takes the symbol over; R is kept beforehand because the smart pointer is empty
    // after release.
    TGdrSymbol* Put(TDocPage* APage, const QString& AName, const QString& AArticle,
                    const T3DLongPoint& APos)
    {
        auto S = comptest::MakeSymbol(AName, st_Normal, 0, AArticle, {"1", "2"});
        S->SetPosition(APos);
        TGdrSymbol* R = S.get();
        APage->InsertSymbol(S.release());
        return R;
    }
    static String NameOf(const TGdrSymbol* S) { return S->SymbolTexts()->StringName(); }
    static String ArticleOf(const TGdrSymbol* S) { return S->SymbolTexts()->Article(); }
    // A link that renames (change all with bits ABits) or sets the article.
    void ApplyText(TGdrSymbol* S, std::initializer_list<TSymbParmType> ABits, const String& AName,
                   const String& AArticle, Word AOptions = 0)
    {
        // All valid flags are cleared first, so that only the values filled in below take part. An
        // empty name or article is left out altogether, which means this helper cannot be used to
        // erase one.
        TSymbTextLink Link;
        TSymbolLink SymbolLink(Drawing.get());
        Link.SetAllValidFlags(false);
        SymbolLink.SetAllValidFlags(false);
        if (!AName.isEmpty()) {
            Link.SetNameValid(true);
            Link.SetName(AName);
            Link.SetNameChanged(true);
        }
        if (!AArticle.isEmpty()) {
            Link.SetArticleValid(true);
            Link.SetArticle(AArticle);
            Link.SetArticleChanged(true);
        }
        // These bits name the texts that change in every symbol carrying the same name, not just
        // in S.
        for (TSymbParmType B : ABits)
            Link.ChangeAllType.Include(B);
        Sel->CurSymbol = S;
        Sel->SetSymbolTextData(nullptr, nullptr, Link, SymbolLink, ns10, 1, AOptions, &History);
    }
};

TEST_F(SelectDataTest, ATextTakesAnAbsoluteDirectionAndAnArcAQuarterTurn)
{
    TGdrText* T = AddText(*P1, "T", {1000, 1000, 0});
    Sel->CurText = T;
    Sel->RotateText(nullptr, 900, &History);
    // The direction is set, not added: the second call leaves 900 instead of reaching 1800. It
    // still records a step of its own, so the history holds two.
    Sel->RotateText(nullptr, 900, &History);
    EXPECT_EQ(T->Direction(), 900);
    EXPECT_EQ(History.Count(), 2);

    auto* A = new TArc({50000, 50000, 0}, 5000, 3000, 600, 0, 25);
    P1->InsertArc(A);
    const std::string Before = Print();
    History.ClearList();
    Sel->CurArc = A;
    Sel->RotateArc(nullptr, 900, &History);
    // Angles are in tenths of a degree and wrap at 3600. The arc ran from 3000 to 600, so a
    // quarter turn gives 3000 + 900 - 3600 = 300 and 600 + 900 = 1500.
    EXPECT_EQ(A->StartAng(), 300);
    EXPECT_EQ(A->EndAng(), 1500);
    ExpectUndoRedoCycles(History, P1, Drawing.get(), Before, Print());
}

TEST_F(SelectDataTest, TurningAJoinedSymbolByItsJoinsUndoesToTheOldJoins)
{
    TGdrSymbol* S = AddTwoPin(*P1, {100000, 100000, 0});
    TGdrLine* L1 = AddWire(*P1, {{90000, 100000, 0}, {98000, 100000, 0}});
    TGdrLine* L2 = AddWire(*P1, {{102000, 100000, 0}, {110000, 100000, 0}});
    JoinAll(*P1, {S->Connections()->GetItem(0), L1->LastPoint()});
    JoinAll(*P1, {S->Connections()->GetItem(1), L2->FirstPoint()});
    const std::string Before = Print();
    Sel->CurSymbol = S;
    Sel->RotateSymbol(nullptr, 900, true, &History);
    // The call asks for 900, but the symbol turns by its joins and ends at 1800. A half turn
    // exchanges the pins at 98000 and 102000, so both wire ends meet a pin again; after a quarter
    // turn neither would.
    EXPECT_EQ(S->Direction(), 1800);
    ASSERT_EQ(History.Count(), 1);
    ExpectUndoRedoCycles(History, P1, Drawing.get(), Before, Print());
}

TEST_F(SelectDataTest, AScaleThatIsNoPositiveNumberIsRefusedBeforeAnythingChanges)
{
    TGdrSymbol* S = AddTwoPin(*P1, {100000, 100000, 0});
    Sel->CurSymbol = S;
    TSymbolLink Link(Drawing.get());
    // Not-a-number is listed separately because every ordering comparison with it is false, so a
    // plain test for zero or less would let it through.
    for (double Bad : {0.0, -2.0, std::nan("")}) {
        Link.SetScale(Bad);
        EXPECT_THROW(Sel->SetSymbolData(nullptr, Link, 1.0, &History), ERangeError) << Bad;
    }
    // The refused calls must not leave even an empty step behind.
    EXPECT_EQ(History.Count(), 0);
    const std::string Before = Print();
    Link.SetScale(2.0);
    Sel->SetSymbolData(nullptr, Link, 1.0, &History);
    EXPECT_EQ(S->Scale(), 2.0);
    ExpectUndoRedoCycles(History, P1, Drawing.get(), Before, Print());
}

TEST_F(SelectDataTest, ChangeAllRenamesEverySymbolOfTheNameInOneStep)
{
    TGdrSymbol* A = Put(P1, "K1", "", {10000, 10000, 0});
    TGdrSymbol* B = Put(P1, "K1", "", {30000, 10000, 0});
    TGdrSymbol* C = Put(P2, "K1", "", {10000, 10000, 0});
    TGdrSymbol* Other = Put(P1, "K2", "", {50000, 10000, 0});
    ApplyText(A, {stt_SymbolName}, "K7", "");
    // The third symbol is on the other page, so the change reaches the whole drawing, while K2
    // stays untouched.
    EXPECT_EQ(NameOf(A) + NameOf(B) + NameOf(C) + NameOf(Other), "K7K7K7K2");
    ASSERT_EQ(History.Count(), 1);
    THistoryDriver{History, P1, Drawing.get()}.Undo();
    EXPECT_EQ(NameOf(A) + NameOf(B) + NameOf(C), "K1K1K1");

    // A name nobody else has: the single path, one plain change of the symbol.
    History.ClearList();
    ApplyText(Other, {stt_SymbolName}, "K9", "");
    EXPECT_EQ(NameOf(Other), "K9");
    ASSERT_EQ(History.Count(), 1);
    THistoryDriver{History, P1, Drawing.get()}.Undo();
    EXPECT_EQ(NameOf(Other), "K2");
}

// Records each update and the showing of the results.
// The accessory list the data dialog left in the symbol link is written in the data step, and
// undoing the step brings every component's old list back.
TEST_F(SelectDataTest, TheDataStepsAccessoryListUndoesAndRedoesWithTheStep)
{
    TGdrSymbol* A = Put(P1, "K1", "", {10000, 10000, 0});
    TGdrSymbol* B = Put(P1, "K1", "", {30000, 10000, 0});
    TGdrSymbol* C = Put(P1, "K2", "", {50000, 10000, 0});
    TGdrSymbol* Loose = Put(P1, "K3", "", {70000, 10000, 0});
    ASSERT_FALSE(A->Component()) << "the fixture registers no components";
    // The components are built by hand. A and B share K1 and so always show the same accessory
    // list, C has K2 to itself, and Loose belongs to none.
    TElComponent K1(nullptr, A->ComponentCharacteristics().get(), 1);
    TElComponent K2(nullptr, C->ComponentCharacteristics().get(), 2);
    K1.AddSymbol(A);
    K1.AddSymbol(B);
    K2.AddSymbol(C);
    // Within this test the name Print means the accessory lists; the drawing's fingerprint is
    // added separately where it is needed.
    const auto Print = [&] { return undotest::AccessoryPrint({A, B, C, Loose}); };
    struct TCase {
        const char* Name;
        TGdrSymbol* Single; // nil: the area of all four
        // The lists of A, B, C and Loose in that order. A dash is a component without accessories,
        // and none is a symbol without a component.
        std::string After;
    } Cases[] = {
        {"one symbol", A, "N*2|N*2|-|none"},
        {"one symbol without component", Loose, "X*1|X*1|-|N*2"},
        {"an area: each component once", nullptr, "N*2|N*2|N*2|N*2"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        History.ClearList();
        // Both components go back to the same start for every case: K1 with one X, K2 with
        // nothing.
        K1.SetAccessories(undotest::AccessoryList({{"X", 1}}));
        K2.SetAccessories(nullptr);
        const std::string Before = Print();
        TSymbTextLink Link;
        TSymbolLink SymbolLink(Drawing.get());
        Link.SetAllValidFlags(false);
        SymbolLink.SetAllValidFlags(false);
        SymbolLink.SetAccessoryList(undotest::AccessoryList({{"N", 2}}));
        // The list is written only when it is marked both valid and changed, so both flags are set
        // after all of them were cleared above.
        SymbolLink.fAccessoryListValid = true;
        SymbolLink.fAccessoryListChanged = true;
        Sel->Clear(false);
        Sel->MultiSelect = false;
        if (Case.Single) {
            Sel->CurSymbol = Case.Single;
        } else {
            Drag({0, 0, 0}, {100000, 20000, 0});
            Sel->AreaFind(P1, false);
            Sel->MultiSelect = true;
        }
        Sel->SetSymbolTextData(nullptr, nullptr, Link, SymbolLink, ns10, 1, 0, &History);
        ASSERT_EQ(History.Count(), 1);
        EXPECT_EQ(Print(), Case.After);
        // Taken after the step but also used below for the state before it: an accessory change
        // alone must leave the drawing's fingerprint as it was.
        const std::string Drawn = DrawingFingerprint(*Drawing);
        ExpectUndoRedoCyclesOf(
            History, P1, Drawing.get(), [&] { return Print() + DrawingFingerprint(*Drawing); },
            Before + Drawn, Case.After + Drawn);
        // A symbol without a component gets a temporary one to carry the list. If it stayed, the
        // next case would no longer start with Loose on its own.
        if (Loose->Component() && Loose->Component()->IsTemporary()) {
            // Back to the start for the next case: the undo takes the temporary one away.
            THistoryDriver{History, P1, Drawing.get()}.Undo();
            EXPECT_FALSE(Loose->Component());
        }
    }
}

struct TRecordingUpdate : ISymbolDatabaseUpdate {
    // The selection code owns the updater, so the results go to variables of the test, reached
    // through pointers that must all be set before use.
    std::vector<TGdrSymbol*>* Updated;
    int* Shown;
    TGdrSymbol* FailOn;
    void Begin(Word) override {}
    bool Update(TDrawing*, TDocPage*, TGdrSymbol* S, Word AOptions, TUndoList&) override
    {
        EXPECT_TRUE(AOptions & 512);
        // The throw comes before the symbol is recorded, so Updated holds only those that went
        // through.
        if (S == FailOn)
            throw Exception("database gone");
        Updated->push_back(S);
        return false;
    }
    void ShowResults(TDocWindow*, TDrawing*) override { ++*Shown; }
};

TEST_F(SelectDataTest, ARenamedSymbolsReferenceTextKeepsOneLineOnlyForOneColumnLine)
{
    const struct {
        const char* Lines;
        bool Suppress;
    } Cases[] = {{"1", true}, {"2", false}, {"x", false}};
    // Each case places its symbol 20000 further right. The one before has been renamed to K9 by
    // then, so no other K1 is left to be changed along with it.
    int X = 0;
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Lines);
        TGdrSymbol* S = Put(P1, "K1", "", {10000 + 20000 * X++, 10000, 0});
        S->SetReference(new TReference(S));
        S->Reference()->SetRefType(rt_SingleRef);
        auto* T = dynamic_cast<TGdrText*>(S->Reference()->RefObject());
        ASSERT_TRUE(T);
        // The text starts with the opposite of the expected value; otherwise a step that never
        // touched it would pass.
        T->SetSuppressLineBreak(!C.Suppress);
        const std::string Before = Print();
        TSymbTextLink Link;
        TSymbolLink SymbolLink(Drawing.get());
        Link.SetAllValidFlags(false);
        SymbolLink.SetAllValidFlags(false);
        Link.SetNameValid(true);
        Link.SetName("K9");
        Link.SetNameChanged(true);
        SymbolLink.SetStringRefColumnLines(C.Lines);
        Sel->CurSymbol = S;
        History.ClearList();
        Sel->SetSymbolTextData(nullptr, nullptr, Link, SymbolLink, ns10, 1, 0, &History);
        // Read anew from the reference instead of reusing the old pointer, so the check sees the
        // text that the reference holds after the step.
        T = dynamic_cast<TGdrText*>(S->Reference()->RefObject());
        ASSERT_TRUE(T);
        EXPECT_EQ(T->SuppressLineBreak(), C.Suppress);
        ExpectUndoRedoCycles(History, P1, Drawing.get(), Before, Print());
    }
}

TEST_F(SelectDataTest, AnArticleChangeWithDatabaseCheckingUpdatesEachSymbolOnceAndReportsOnce)
{
    TGdrSymbol* A = Put(P1, "K1", "A1", {10000, 10000, 0});
    TGdrSymbol* B = Put(P1, "K1", "A1", {30000, 10000, 0});
    TGdrSymbol* C = Put(P2, "K1", "A1", {10000, 10000, 0});
    std::vector<TGdrSymbol*> Updated;
    int Shown = 0;
    TGdrSymbol* FailOn = nullptr;
    // The factory is called whenever an updater is needed and reads FailOn at that moment.
    // Assigning FailOn later in the test is therefore enough to make the next run fail.
    SetSymbolDatabaseUpdate([&] {
        auto U = std::make_unique<TRecordingUpdate>();
        U->Updated = &Updated;
        U->Shown = &Shown;
        U->FailOn = FailOn;
        return U;
    });
    ApplyText(A, {stt_SymbolArticle}, "", "A2", 0x8000);
    EXPECT_EQ(ArticleOf(A) + ArticleOf(B) + ArticleOf(C), "A2A2A2");
    // The number is checked as well as the set, because a set alone would hide a symbol that was
    // updated twice.
    ASSERT_EQ(Updated.size(), 3u);
    EXPECT_EQ(std::set<TGdrSymbol*>(Updated.begin(), Updated.end()),
              (std::set<TGdrSymbol*>{A, B, C}));
    EXPECT_EQ(Shown, 1);
    EXPECT_EQ(History.Count(), 1);

    // Failing part-way: what changed is one step that undoes, and the error comes through.
    THistoryDriver{History, P1, Drawing.get()}.Undo();
    History.ClearList();
    FailOn = B;
    EXPECT_THROW(ApplyText(A, {stt_SymbolArticle}, "", "A3", 0x8000), Exception);
    // The exception does not lose the changes made so far: they are in the history as one step,
    // and undoing it restores all three articles, including any that were changed before B failed.
    ASSERT_EQ(History.Count(), 1);
    THistoryDriver{History, P1, Drawing.get()}.Undo();
    EXPECT_EQ(ArticleOf(A) + ArticleOf(B) + ArticleOf(C), "A1A1A1");
}

// A PLC module and its reference symbol, both named A1, with inputs I0.0 and I0.1.
class PlcDataTest : public SelectDataTest {
protected:
    PlcDataTest()
    {
        Module = doctest::AddPlcSymbol(*Drawing, *P1, st_Plc, "A1", {{"1", "I0.0"}, {"2", "I0.1"}});
        Ref = doctest::AddPlcSymbol(*Drawing, *P1, st_PlcRef, "A1", {{"1", "I0.0"}, {"2", "I0.1"}});
        Module->SetPosition({50000, 50000, 0});
        Ref->SetPosition({150000, 50000, 0});
    }
    // Writes each pin as name/function/label/description and a semicolon. A fresh module reads
    // 1/I0.0//;2/I0.1//; with the address as function and the last two texts empty.
    static std::string Pins(const TGdrSymbol* S)
    {
        std::string R;
        for (int I = 0; I < S->Connections()->Count(); ++I) {
            const TPinTexts* T = S->Connections()->GetItem(I)->PinTexts();
            R += (T->PinName() + "/" + T->PinFunction() + "/" + T->PinLabel() + "/" +
                  T->PinDescription() + ";")
                     .toStdString();
        }
        return R;
    }
    // The pin texts of both symbols are added so that the undo checks compare them directly.
    std::string Print() const { return DrawingFingerprint(*Drawing) + Pins(Module) + Pins(Ref); }
    // Writes pin texts (four per pin: name, function, label, description) to S alone.
    void EditPinText(TGdrSymbol* S, int AIndex, const String& AText)
    {
        TSymbTextLink Link;
        TSymbolLink SymbolLink(Drawing.get());
        Link.SetAllValidFlags(false);
        SymbolLink.SetAllValidFlags(false);
        // The present texts of S are loaded first and one entry is replaced, so that all other pin
        // texts are written back unchanged.
        Link.GetConnTexts(S);
        ASSERT_TRUE(Link.ConnTexts());
        Link.ConnTexts()->SetStrings(AIndex, AText);
        Link.SetConnTextsChanged(true);
        Sel->CurSymbol = S;
        Sel->SetSymbolTextData(nullptr, nullptr, Link, SymbolLink, ns10, 1, 0, &History);
    }
    TGdrSymbol* Module = nullptr;
    TGdrSymbol* Ref = nullptr;
};

TEST_F(PlcDataTest, EditedPinTextsReachTheOtherSideOfThePlcPoint)
{
    // The module hands labels and descriptions to its reference but keeps the reference's names;
    // the reference hands names, addresses and labels to the module.
    const struct {
        bool OnModule;
        // The index is four times the pin plus the field: 2 is the label of the first pin, 4 the
        // name of the second and 7 the description of the second.
        int Index;
        const char* Text;
        const char* ModulePins;
        const char* RefPins;
    } Cases[] = {
        {true, 2, "M0", "1/I0.0/M0/;2/I0.1//;", "1/I0.0/M0/;2/I0.1//;"},
        {true, 7, "Motor", "1/I0.0//;2/I0.1//Motor;", "1/I0.0//;2/I0.1//Motor;"},
        {true, 4, "X2", "1/I0.0//;X2/I0.1//;", "1/I0.0//;2/I0.1//;"},
        {false, 4, "X2", "1/I0.0//;X2/I0.1//;", "1/I0.0//;X2/I0.1//;"},
        {false, 2, "R0", "1/I0.0/R0/;2/I0.1//;", "1/I0.0/R0/;2/I0.1//;"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Text + std::string(C.OnModule ? " on the module" : " on the reference"));
        History.ClearList();
        const std::string Before = Print();
        EditPinText(C.OnModule ? Module : Ref, C.Index, C.Text);
        EXPECT_EQ(Pins(Module), C.ModulePins);
        EXPECT_EQ(Pins(Ref), C.RefPins);
        ASSERT_EQ(History.Count(), 1);
        const std::string After = Print();
        ExpectUndoRedoCyclesOf(
            History, P1, Drawing.get(), [this] { return Print(); }, Before, After);
        // The cycles leave the change in place. It is undone here, and the ASSERT makes sure that
        // the next case starts from the state its expected texts assume.
        THistoryDriver{History, P1, Drawing.get()}.Undo();
        ASSERT_EQ(Print(), Before);
    }
}

TEST_F(PlcDataTest, RenumberingMovesTheModuleOrFollowsTheReferenceAlone)
{
    // A second reference of A1 already names the pins at I1.0 and I1.1.
    TGdrSymbol* Ref2 =
        doctest::AddPlcSymbol(*Drawing, *P1, st_PlcRef, "A1", {{"K5", "I1.0"}, {"K6", "I1.1"}});
    Ref2->SetPosition({250000, 50000, 0});
    const struct {
        bool OnModule;
        bool Multi;
        const char* ModulePins;
        const char* RefPins;
    } Cases[] = {
        // The renumbered module takes the names its new addresses have on the references.
        {true, false, "K5/I1.0//;K6/I1.1//;", "1/I0.0//;2/I0.1//;"},
        {true, true, "K5/I1.0//;K6/I1.1//;", "1/I0.0//;2/I0.1//;"},
        // A renumbered reference takes its module along to the new addresses.
        {false, false, "1/I1.0//;2/I1.1//;", "1/I1.0//;2/I1.1//;"},
        {false, true, "1/I1.0//;2/I1.1//;", "1/I1.0//;2/I1.1//;"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::string(C.OnModule ? "module" : "reference") +
                     (C.Multi ? " in an area" : " alone"));
        History.ClearList();
        // Print knows only Module and Ref, so the pins of the second reference are added by hand
        // to show that they stay unchanged too.
        const std::string Before = Print() + Pins(Ref2);
        TGdrSymbol* S = C.OnModule ? Module : Ref;
        TSymbTextLink Link;
        TSymbolLink SymbolLink(Drawing.get());
        Link.SetAllValidFlags(false);
        SymbolLink.SetAllValidFlags(false);
        Link.SetNameValid(true);
        Link.SetName("A1");
        SymbolLink.SetSymbolType1(S->SymbolType1());
        Link.GetPLCAddresses(&SymbolLink, S);
        ASSERT_TRUE(Link.PLCInPuts());
        // Only the first address is given. Renumbering counts on from it, which is how the second
        // pin gets to I1.1.
        Link.PLCInPuts()->SetStrings(0, "I1.0");
        Link.SetPLCRenumber(true);
        Sel->CurSymbol = S;
        Sel->MultiSelect = C.Multi;
        if (C.Multi) {
            // The new list is handed over to CurArea, while S still belongs to the page and is
            // merely entered in the list.
            Sel->CurArea->SetSymbols(new TSymbols);
            Sel->CurArea->Symbols()->Add(S);
        }
        Sel->SetSymbolTextData(nullptr, nullptr, Link, SymbolLink, ns10, 1, 0, &History);
        Sel->Clear(false);
        Sel->MultiSelect = false;
        // With the module renumbered, it finds I1.0 and I1.1 on the second reference and takes the
        // names K5 and K6, while Ref keeps its old addresses. With Ref renumbered, the module
        // follows to the new addresses but keeps the names 1 and 2.
        EXPECT_EQ(Pins(Module), C.ModulePins);
        EXPECT_EQ(Pins(Ref), C.RefPins);
        EXPECT_EQ(Pins(Ref2), "K5/I1.0//;K6/I1.1//;");
        ASSERT_EQ(History.Count(), 1);
        const auto All = [&] { return Print() + Pins(Ref2); };
        const std::string After = All();
        ExpectUndoRedoCyclesOf(History, P1, Drawing.get(), All, Before, After);
        THistoryDriver{History, P1, Drawing.get()}.Undo();
        ASSERT_EQ(All(), Before);
    }
}

// Two cables W1 of one library type on both pages, a W1 of another type and a plain W1.
class CableFieldsTest : public SelectDataTest {
protected:
    CableFieldsTest()
    {
        RegisterSymbols();
        // Makes a library type with two data fields that start empty. The cables are built on the
        // pointer InsertLibType returns, not on L.
        const auto Type = [this](const QString& AName) {
            TGdrLibType* L = symtest::MakeLibType(AName, st_Cable, {{{0, 0, 0}, "1"}});
            auto* F = new TDataFields;
            for (const char* N : {"Type", "Length"}) {
                auto* D = new TDataField(N, 0, 25, 0, to_LB, 0, {0, 0, 0});
                D->SetDataNo(301);
                F->InsertText(D);
            }
            L->SetDataFields(F);
            return Drawing->LibTypes()->InsertLibType(L, false);
        };
        TGdrLibType* W = Type("W");
        TGdrLibType* Other = Type("W-OTHER");
        A = Place(P1, W, {20000, 20000, 0});
        B = Place(P2, W, {20000, 20000, 0});
        C = Place(P1, Other, {60000, 20000, 0});
        Plain = Place(P1, W, {100000, 20000, 0});
        // This symbol has the same name and library type as A and B, and so the same fields, but
        // it is no cable. It shows that name and type alone are not enough.
        Plain->SetSymbolType(st_Normal, st_None);
    }
    TGdrSymbol* Place(TDocPage* APage, TGdrLibType* AType, const T3DLongPoint& APos)
    {
        auto* S = new TGdrSymbol(AType, true, true);
        S->SetSymbolType(st_Cable, st_None);
        S->SymbolTexts()->SetName("W1");
        S->SetPosition(APos);
        APage->InsertSymbol(S);
        return S;
    }
    // Every field ends with a semicolon, so two empty fields give ;; while a symbol without data
    // fields gives an empty string.
    static std::string Fields(const TGdrSymbol* S)
    {
        std::string R;
        for (int I = 0; S->DataFields() && I < S->DataFields()->Count(); ++I)
            R += S->DataFields()->GetItem(I)->DataStr().toStdString() + ";";
        return R;
    }
    std::string Print() const
    {
        return DrawingFingerprint(*Drawing) + Fields(A) + "|" + Fields(B) + "|" + Fields(C) + "|" +
               Fields(Plain);
    }
    TGdrSymbol *A = nullptr, *B = nullptr, *C = nullptr, *Plain = nullptr;
};

TEST_F(CableFieldsTest, ACablesDataFieldsGoToEveryCableOfItsNameAndTypeInOneStep)
{
    TSymbTextLink Link;
    TSymbolLink SymbolLink(Drawing.get());
    Link.SetAllValidFlags(false);
    SymbolLink.SetAllValidFlags(false);
    // Fills the link with the fields of A, which gives it one entry for each of the two fields;
    // the strings below go in by the same order.
    Link.GetSymbolDataFields(A);
    ASSERT_TRUE(Link.SymbolDataFields());
    ASSERT_EQ(Link.SymbolDataFields()->Count(), 2);
    Link.SymbolDataFields()->SetStrings(0, "NYM");
    Link.SymbolDataFields()->SetStrings(1, "25 m");
    Link.SetSymbolDataFieldsChanged(true);
    const std::string Before = Print();
    Sel->CurSymbol = A;
    Sel->SetSymbolTextData(nullptr, nullptr, Link, SymbolLink, ns10, 1, 0, &History);
    EXPECT_EQ(Fields(A), "NYM;25 m;");
    // B is on the other page and still gets the values. C differs in library type and keeps its
    // empty fields.
    EXPECT_EQ(Fields(B), "NYM;25 m;");
    EXPECT_EQ(Fields(C), ";;");
    EXPECT_EQ(Fields(Plain), ";;");
    EXPECT_FALSE(Link.SymbolDataFieldsChanged()) << "the edited cable clears the link";
    ASSERT_EQ(History.Count(), 1);
    ExpectUndoRedoCyclesOf(
        History, P1, Drawing.get(), [this] { return Print(); }, Before, Print());
}

} // namespace

namespace {

class ConnectionDataTest : public SelectDataTest {
protected:
    // A link that names pins AName (counting up from it in a multi-selection).
    void NamePins(const String& AName, TGetNameMode AMode)
    {
        TSymbTextLink Link;
        TConnectionLink Pins;
        Link.SetAllValidFlags(false);
        Pins.SetAllValidFlags(false);
        Link.SetNameValid(true);
        Link.SetName(AName);
        Link.SetNameChanged(true);
        Link.GetNameMode = AMode;
        Sel->SetConnectionData(nullptr, Link, Pins, ns10, 1, false, &History);
    }
    static String Pin(const TGdrSymbol* S, int I)
    {
        return S->Connections()->GetItem(I)->PinTexts()->PinName();
    }
};

TEST_F(ConnectionDataTest, ATerminalThatKeepsItsPinNamesEqualTakesTheNameOnEveryPin)
{
    auto X = comptest::MakeSymbol("X1", st_Terminal, 0, "", {"1", "1"});
    TGdrSymbol* T = X.get();
    P1->InsertSymbol(X.release());
    // A single pin is described by three members that have to agree: the connection, the symbol it
    // sits on and the connection list that owns it.
    Sel->CurConnection = T->Connections()->GetItem(0);
    Sel->ConnSymbol = T;
    Sel->ObjectOwner = T->Connections();
    NamePins("4", gs_Same);
    // Only the first pin was selected, but the two names were equal before and have to remain so,
    // and therefore the second pin changes with it.
    EXPECT_EQ(Pin(T, 0) + Pin(T, 1), "44");
    ASSERT_EQ(History.Count(), 1);
    THistoryDriver{History, P1, Drawing.get()}.Undo();
    EXPECT_EQ(Pin(T, 0) + Pin(T, 1), "11");
}

TEST_F(ConnectionDataTest, CountedNamesFollowTheCornerTheAreaWasDrawnFrom)
{
    auto Made = comptest::MakeSymbol("A1", st_Normal, 0, "", {"a", "b", "c"});
    TGdrSymbol* S = Made.get();
    P1->InsertSymbol(Made.release());
    Sel->CurArea->SetConnections(new TConnections);
    Sel->ConnSymbols = new TSymbols;
    for (int I = 0; I < 3; ++I) {
        Sel->CurArea->Connections()->Add(S->Connections()->GetItem(I));
        Sel->ConnSymbols->Add(S);
    }
    Sel->MultiSelect = true;
    // Drawn from the right: the rightmost pin is counted first.
    Sel->CurArea->SetAreaPointMode(ap_RightLo);
    NamePins("1", gs_CountUp);
    // Counting starts at the right, so the last pin gets 1, the middle one 2 and the first 3,
    // against the order in which they were added.
    EXPECT_EQ(Pin(S, 0) + Pin(S, 1) + Pin(S, 2), "321");
    ASSERT_EQ(History.Count(), 1);
    THistoryDriver{History, P1, Drawing.get()}.Undo();
    EXPECT_EQ(Pin(S, 0) + Pin(S, 1) + Pin(S, 2), "abc");
}

} // namespace

/*
 * Exercises the symbol list TSymbols: text searches, hit testing, overlaps, joins, ordering, page
 * notices and the store of symbols with references. Sym builds a symbol with a library type of its
 * own, and the tests put it into the fixture's list and query that. Lists of results refer to
 * symbols the main list still holds, so they are released without their entries. The later tests
 * run the indexed searches beside plain walks over the list and demand the same answers, also
 * after edits that make an index stale. Switches and hooks set through free functions are put back
 * before a test ends.
 */
#include "SymbolTestHelpers.h"

#include "designations/ReferenceIDs.h"
#include "model/Joins.h"
#include "model/ListReceivers.h"
#include "symbols/NameText.h"
#include "symbols/Reference.h"
#include "symbols/SymbolList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

using namespace symtest;
using namespace modeltest;

namespace {

// A symbol with a 4 x 4 mm box about its insertion point, pins at the given offsets, name AName.
TGdrSymbol* Sym(T3DLongPoint APos, const QString& AName = "K1",
                const std::vector<TPinSpec>& APins = {}, TSymbolType AType = st_Normal,
                Byte ALay = 0, const QString& ALibName = "C:\\S\\A.SYM")
{
    // Every call makes a separate library type, even when the type name repeats. The returned
    // symbol belongs to nobody yet, so the caller has to put it into a list or delete it.
    TGdrLibType* L = MakeLibType(ALibName, AType, APins);
    L->SymbolTexts()->SetName(AName);
    auto* S = new TGdrSymbol(L, true, true);
    S->SetPosition(APos);
    S->SetLay(ALay);
    return S;
}

// Sets the snap distance alone and leaves the other fields of TSnap as its construction made them.
TSnap Snap(Integer ASnap)
{
    TSnap S;
    S.Snap = ASnap;
    return S;
}

// A page that counts symbols coming and going. The line and text notices are overridden with empty
// bodies because these tests do not look at them.
class TPage : public TStatusObject, public IPageObjectsReceiver {
public:
    void LineAdded(TGdrLine*) override {}
    void LineRemoved(TGdrLine*) override {}
    void SymbolAdded(TGdrSymbol*) override { ++Added; }
    void SymbolRemoved(TGdrSymbol*) override { ++Removed; }
    void TextAdded(TGdrText*) override {}
    void TextRemoved(TGdrText*) override {}
    int Added = 0;
    int Removed = 0;
};

// GoogleTest builds a new fixture for every test, so each one starts with an empty list and with
// no cycling position left from another.
class SymbolListTest : public ::testing::Test {
protected:
    SymbolListTest() { StrokeFont(); }
    TSymbols List;
};

} // namespace

TEST_F(SymbolListTest, TextFindersFirstLastAndBlank)
{
    TGdrSymbol* A = Sym({0, 0, 0}, "K1");
    TGdrSymbol* B = Sym({10000, 0, 0}, "K2");
    TGdrSymbol* C = Sym({20000, 0, 0}, "K1");
    for (TGdrSymbol* S : {A, B, C})
        List.InsertSymbol(S);
    EXPECT_EQ(List.TextFindSymbol(true, tt_SymbolName, "K1"), A);
    // The flag chooses the end from which to search: the name K1 is at index 0 and 2, so true
    // gives A and false gives C.
    EXPECT_EQ(List.TextFindSymbol(false, tt_SymbolName, "K1"), C);
    // A null string and one of blanks must both find nothing, and the result list must stay null
    // and not come back empty.
    for (const QString& Blank : {QString(), QString("  ")}) {
        SCOPED_TRACE(Blank.toStdString());
        EXPECT_EQ(List.TextFindSymbol(false, tt_SymbolName, Blank), nullptr);
        TSymbols* Found = nullptr;
        List.TextFindSymbols(nullptr, tt_SymbolName, false, Blank, Found);
        EXPECT_EQ(Found, nullptr);
        Integer I = 0;
        EXPECT_EQ(List.TextFindNextSymbol(I, tt_SymbolName, Blank), nullptr);
    }
    // The index goes in as the place to start and comes back as the place of the hit. From 1 the
    // search passes K2 and stops at 2.
    Integer I = 1;
    EXPECT_EQ(List.TextFindNextSymbol(I, tt_SymbolName, "K1"), C);
    EXPECT_EQ(I, 2);
    TSymbols* Found = nullptr;
    TPage Page;
    List.TextFindSymbols(&Page, tt_SymbolName, false, "K1", Found);
    // The result refers to symbols that List still holds, so the holder frees the list object and
    // leaves its entries alone.
    TBorrowedList<TSymbols> Keep(Found);
    ASSERT_NE(Found, nullptr);
    EXPECT_EQ(Found->Count(), 2);
    // The page handed to the search is set on the symbols it finds; K2 did not match and keeps
    // none.
    EXPECT_EQ(C->Page(), &Page);
    EXPECT_EQ(B->Page(), nullptr);
}

TEST_F(SymbolListTest, PinTextFindNextSymbolResumesInsideASymbol)
{
    TGdrSymbol* A = Sym({0, 0, 0}, "K1", {{{-2000, 0, 0}, "13"}, {{2000, 0, 0}, "13"}});
    TGdrSymbol* B = Sym({10000, 0, 0}, "K2", {{{-2000, 0, 0}, "13"}});
    List.InsertSymbol(A);
    List.InsertSymbol(B);
    Integer SI = 0, PI = 0;
    EXPECT_EQ(List.PinTextFindNextSymbol(SI, PI, tt_PinName, "13"), A);
    const Integer First = PI;
    // The search begins at the pin index it is given, so the caller must step past the last hit or
    // it would get the same pin again.
    ++PI;
    EXPECT_EQ(List.PinTextFindNextSymbol(SI, PI, tt_PinName, "13"), A);
    EXPECT_GT(PI, First);
    ++PI;
    EXPECT_EQ(List.PinTextFindNextSymbol(SI, PI, tt_PinName, "13"), B);
    // Moving on to the next symbol starts its pins from the beginning: the pair of indices ends at
    // symbol 1, pin 0.
    EXPECT_EQ(SI, 1);
    EXPECT_EQ(PI, 0);
}

TEST_F(SymbolListTest, EmptyListAnswersFalse)
{
    EXPECT_FALSE(List.OneTypeOnly(st_Normal));
    EXPECT_FALSE(List.SameLibTypesSelected());
    // The two types are separate objects that share the name A, and that is enough to count as the
    // same library type.
    List.InsertSymbol(Sym({0, 0, 0}, "K1", {}, st_Normal, 0, "A"));
    List.InsertSymbol(Sym({0, 0, 0}, "K2", {}, st_Normal, 0, "A"));
    EXPECT_TRUE(List.OneTypeOnly(st_Normal));
    EXPECT_TRUE(List.SameLibTypesSelected());
    // The third symbol differs in its type and, by letter case, in the name of its library type,
    // so both answers turn false.
    List.InsertSymbol(Sym({0, 0, 0}, "K3", {}, st_Relay, 0, "a"));
    EXPECT_FALSE(List.OneTypeOnly(st_Normal));
    EXPECT_FALSE(List.SameLibTypesSelected());
}

TEST_F(SymbolListTest, AreaFindConnectionsListsTheSymbolOncePerPin)
{
    TGdrSymbol* A =
        Sym({0, 0, 0}, "K1", {{{-2000, 0, 0}, "1"}, {{2000, 0, 0}, "2"}, {{0, 2000, 0}, "3"}});
    TGdrSymbol* B = Sym({10000, 0, 0}, "K2", {{{0, 0, 0}, "1"}});
    TGdrSymbol* Far = Sym({90000, 0, 0}, "K3", {{{0, 0, 0}, "1"}});
    for (TGdrSymbol* S : {A, B, Far})
        List.InsertSymbol(S);
    TSymbols* Owners = nullptr;
    TBorrowedList<TConnections> Pins(
        List.AreaFindConnections(TLongBox{-5000, 15000, -5000, 5000, 0, 0}, 0, false, Owners));
    TBorrowedList<TSymbols> KeepOwners(Owners);
    ASSERT_NE(Pins, nullptr);
    ASSERT_EQ(Pins->Count(), 4);
    ASSERT_EQ(Owners->Count(), 4);
    for (int I = 0; I < 4; ++I) {
        SCOPED_TRACE(I);
        EXPECT_EQ(Owners->Symbol(I), I < 3 ? A : B);
        EXPECT_EQ(Pins->GetItem(I)->Symbol(), Owners->Symbol(I));
    }
}

TEST_F(SymbolListTest, InsertionPoints)
{
    TGdrSymbol* Upper = Sym({5000, 30000, 0}, "I1", {}, st_Insertion);
    TGdrSymbol* Lower = Sym({5000, 10000, 0}, "I2", {}, st_Insertion);
    List.InsertSymbol(Sym({0, 0, 0}));
    List.InsertSymbol(Upper);
    TGdrSymbol *P1 = nullptr, *P2 = nullptr;
    // Starts as true so that the false expected below must have been written by the search.
    bool Horizontal = true;
    EXPECT_EQ(List.GetInsertionPoints(0, P1, P2, Horizontal), 1);
    EXPECT_EQ(P1, Upper);
    List.InsertSymbol(Lower);
    // The points share x = 5000 and are 20000 apart in height. A distance of exactly 20000 is
    // accepted and 20001 is not.
    EXPECT_EQ(List.GetInsertionPoints(20000, P1, P2, Horizontal), 2);
    EXPECT_FALSE(Horizontal);
    // The lower point comes first although it was inserted last, so the order follows position and
    // not the list.
    EXPECT_EQ(P1, Lower);
    EXPECT_EQ(P2, Upper);
    EXPECT_EQ(List.GetInsertionPoints(20001, P1, P2, Horizontal), 0);
}

TEST_F(SymbolListTest, RemoveLayKeepsTheOrderOfTheOthers)
{
    std::vector<TGdrSymbol*> Kept;
    for (int I = 0; I < 6; ++I) {
        // Layers alternate 1, 3, 1, 3, 1, 3, so the symbols to be removed sit between the ones
        // that stay, and a gap closed in the wrong way would show in the order.
        TGdrSymbol* S = Sym({I * 1000, 0, 0}, "K", {}, st_Normal, Byte(I % 2 ? 3 : 1));
        List.InsertSymbol(S);
        if (I % 2 == 0)
            Kept.push_back(S);
    }
    List.RemoveLay(3);
    ASSERT_EQ(List.Count(), 3);
    for (int I = 0; I < 3; ++I)
        EXPECT_EQ(List.Symbol(I), Kept[std::size_t(I)]) << I;
}

TEST_F(SymbolListTest, NotifyPage)
{
    TPage Page;
    for (bool Notify : {false, true}) {
        SCOPED_TRACE(Notify);
        // Both passes share one page, so the counts of the first must not run into the second.
        Page.Added = Page.Removed = 0;
        TSymbols L;
        L.SetNotifyPage(Notify);
        TGdrSymbol* S = Sym({0, 0, 0});
        S->SetPage(&Page);
        L.InsertSymbol(S);
        L.DeleteSymbol(S);
        EXPECT_EQ(Page.Added, Notify ? 1 : 0);
        EXPECT_EQ(Page.Removed, Notify ? 1 : 0);
        // DeleteSymbol takes the symbol out of the list without freeing it, which leaves that to
        // the test.
        delete S;
    }
}

TEST_F(SymbolListTest, RestoreSequenceOnlyReordersTheSameSymbols)
{
    TGdrSymbol* A = Sym({0, 0, 0});
    TGdrSymbol* B = Sym({1, 0, 0});
    List.InsertSymbol(A);
    List.InsertSymbol(B);
    TBorrowedList<TSymbols> Saved(List.CopySequence());
    List.Exchange(0, 1);
    TSymbols::RestoreSequence(&List, Saved.get());
    EXPECT_EQ(List.Symbol(0), A);
    EXPECT_EQ(List.Symbol(1), B);
    // B went, C came: writing the old order back would hold A twice and lose C.
    List.Exchange(0, 1);
    List.DeleteSymbol(A);
    TGdrSymbol* C = Sym({2, 0, 0});
    List.InsertSymbol(C);
    // Saved goes from A, B to B, B. It has as many entries as the list, which now holds B and C,
    // but not the same symbols, so a check of the count alone would let it through.
    Saved->Delete(0);
    Saved->Add(B);
    // A is freed only now, when neither List nor Saved refers to it any longer.
    delete A;
    TSymbols::RestoreSequence(&List, Saved.get());
    EXPECT_EQ(List.Symbol(0), B);
    EXPECT_EQ(List.Symbol(1), C);
}

TEST_F(SymbolListTest, AnEntryThatIsNoSymbolReadsAsNone)
{
    TGdrSymbol* A = Sym({0, 0, 0});
    List.InsertSymbol(A);
    auto* Foreign = new TJoinPoint({0, 0, 0}, 0);
    // Add accepts any object, unlike InsertSymbol, and that is how an entry that is no symbol gets
    // into the list.
    List.Add(Foreign);
    EXPECT_EQ(List.Symbol(0), A);
    EXPECT_EQ(List.Symbol(1), nullptr);
    List.Remove(Foreign);
    delete Foreign;
    // The list holds symbols only again; what takes the place reads as the symbol it is.
    TGdrSymbol* B = Sym({1, 0, 0});
    List.InsertSymbol(B);
    EXPECT_EQ(List.Symbol(1), B);
}

// The store of reference-carrying symbols is read before every change, so a change it misses
// shows as a stale answer; each answer is compared with a walk of the list.
TEST_F(SymbolListTest, SymbolsWithReferencesFollowEveryChangeThatDecidesThem)
{
    std::vector<TGdrSymbol*> S;
    for (int I = 0; I < 6; ++I) {
        S.push_back(Sym({I * 10000, 0, 0}, QStringLiteral("K%1").arg(I)));
        List.InsertSymbol(S.back());
    }
    // The reference answer: asks each symbol in list order, without using the store.
    const auto Walk = [&] {
        std::vector<TGdrSymbol*> R;
        for (int I = 0; I < List.Count(); ++I)
            if (TGdrSymbol* X = List.Symbol(I); X && X->CarriesReferences())
                R.push_back(X);
        return R;
    };
    // Makes a reference only if the symbol has none, so a second call changes the type of the
    // existing one.
    const auto GiveRef = [](TGdrSymbol* X, TRefType AType) {
        if (!X->Reference())
            X->SetReference(new TReference(X));
        X->Reference()->SetRefType(AType);
    };
    // Fresh gets its reference before it enters the list, so the list can learn of it only when
    // the entry is written.
    TGdrSymbol* Fresh = Sym({70000, 0, 0}, QStringLiteral("K9"));
    GiveRef(Fresh, rt_SingleRef);
    TGdrSymbol* Replaced = nullptr;
    // The changes run in this order on the same list and build on each other, so moving or
    // dropping one alters what the later ones meet, and the count checked at the end.
    const std::pair<const char*, std::function<void()>> Changes[] = {
        {"reference given", [&] { GiveRef(S[1], rt_SingleRef); }},
        {"second reference", [&] { GiveRef(S[4], rt_MasterRef); }},
        {"type set to none", [&] { S[1]->Reference()->SetRefType(rt_None); }},
        {"type set again", [&] { S[1]->Reference()->SetRefType(rt_SingleRef); }},
        {"pin references marked", [&] { S[2]->SetConnsWithRef(true); }},
        {"status word written", [&] { S[2]->SetStatus(S[2]->Status() & ~sy_ConnsWithRef); }},
        {"status word copied",
         [&] {
             // S[0] is marked first, so that CopyParms has a mark to carry over to S[3].
             S[0]->SetConnsWithRef(true);
             S[3]->CopyParms(S[0]);
         }},
        {"reference dropped", [&] { S[4]->CreateReference(rt_None); }},
        {"moved in place", [&] { List.Move(1, 5); }},
        {"exchanged in place", [&] { List.Exchange(0, 4); }},
        {"entry written in place",
         [&] {
             // The symbol about to be overwritten is remembered, because the list forgets it and
             // the test has to free it.
             Replaced = List.Symbol(2);
             List.List()[2] = Fresh;
         }},
        {"symbol removed", [&] { List.DeleteSymbol(S[0]); }},
    };
    for (const auto& [Name, Change] : Changes) {
        SCOPED_TRACE(Name);
        // Asking before the change makes sure there is a stored answer which the change can make
        // stale.
        EXPECT_EQ(List.SymbolsWithReferences(), Walk());
        Change();
        EXPECT_EQ(List.SymbolsWithReferences(), Walk());
    }
    // Left are S[1] and Fresh. S[3] was overwritten, S[0] removed, and S[2] and S[4] lost what
    // made them count.
    EXPECT_EQ(List.SymbolsWithReferences().size(), 2U);
    delete Replaced;
    delete S[0];
}

TEST_F(SymbolListTest, FindSymbolsForReference)
{
    TReferenceIDs Store(true);
    TReferenceID* G1 = Store.AddID(asFunction, "=G1", "");
    TReferenceID* G2 = Store.AddID(asFunction, "=G2", "");
    TReferenceID* A1 = Store.AddID(asLocation, "+A1", "");
    TGdrSymbol* Plain = Sym({0, 0, 0}, "K1");
    TGdrSymbol* OnG1A1 = Sym({0, 0, 0}, "K2");
    TGdrSymbol* OnG2 = Sym({0, 0, 0}, "K3");
    TGdrSymbol* Signal = Sym({0, 0, 0}, "S", {}, st_Signal);
    auto Name = [](TGdrSymbol* S) {
        return dynamic_cast<TNameText*>(S->SymbolTexts()->NameText());
    };
    ASSERT_NE(Name(OnG1A1), nullptr);
    Name(OnG1A1)->SetReferenceID(asFunction, G1);
    Name(OnG1A1)->SetReferenceID(asLocation, A1);
    Name(OnG2)->SetReferenceID(asFunction, G2);
    for (TGdrSymbol* S : {Plain, OnG1A1, OnG2, Signal})
        List.InsertSymbol(S);
    // Copies the result into a vector for comparison and releases the list but not the symbols.
    // The search leaves R null when nothing matches, hence the checks.
    const auto Found = [&](const TRefIDRec& Old, bool WithSignals) {
        TSymbols* R = nullptr;
        List.FindSymbolsForReference(WithSignals, false, {asFunction, asLocation}, Old, R);
        std::vector<TGdrSymbol*> V;
        for (int I = 0; R && I < R->Count(); ++I)
            V.push_back(R->Symbol(I));
        if (R)
            R->FreeKeepObjects();
        return V;
    };
    // An empty record matches symbols that carry neither function nor location; signals join them
    // only on request.
    EXPECT_EQ(Found(TRefIDRec::Empty(), false), std::vector<TGdrSymbol*>{Plain});
    EXPECT_EQ(Found(TRefIDRec::Empty(), true), (std::vector<TGdrSymbol*>{Plain, Signal}));
    TRefIDRec FunctionOnly;
    // Only the function is given. OnG1A1 is found although it also has a location, so an aspect
    // missing from the record does not exclude a symbol here.
    FunctionOnly.SetAspect(asFunction, G1);
    EXPECT_EQ(Found(FunctionOnly, false), std::vector<TGdrSymbol*>{OnG1A1});
    // List is a member of the fixture and would outlive Store, which is local to this test.
    List.FreeObjects(); // before the store their designations come from
}

TEST_F(SymbolListTest, JoinsPinsThatMeetOnOneLayer)
{
    TGdrSymbol* A = Sym({0, 0, 0}, "K1", {{{2000, 0, 0}, "1"}});
    TGdrSymbol* B = Sym({4000, 0, 0}, "K2", {{{-2000, 0, 0}, "1"}});
    TGdrSymbol* C = Sym({4000, 0, 0}, "K3", {{{-2000, 0, 0}, "1"}}, st_Normal, 2);
    for (TGdrSymbol* S : {A, B, C})
        List.InsertSymbol(S);
    TJoins* Joins = nullptr;
    // All three pins lie at x = 2000: 0 + 2000 for A and 4000 - 2000 for B and C. C is on layer 2
    // and has to stay out of the join.
    List.CheckAndPosJoinConnections(nullptr, Joins);
    std::unique_ptr<TJoins> Keep(Joins);
    ASSERT_NE(Joins, nullptr);
    ASSERT_EQ(Joins->Count(), 1);
    EXPECT_EQ(A->Connections()->GetItem(0)->JointTo(), B->Connections()->GetItem(0)->JointTo());
    EXPECT_EQ(C->Connections()->GetItem(0)->JointTo(), nullptr);
    // The pins are taken out before Joins is freed at the end of the test, since their symbols
    // live on in List and would still point to the join.
    for (TGdrSymbol* S : {A, B})
        Joins->RemoveFromJoin(S->Connections()->GetItem(0), true);
}

// ---- hit testing

TEST_F(SymbolListTest, CyclingOverOverlappingSymbols)
{
    TGdrSymbol* A = Sym({0, 0, 0}, "K1");
    TGdrSymbol* B = Sym({0, 0, 0}, "K2");
    List.InsertSymbol(Sym({50000, 0, 0}));
    List.InsertSymbol(A);
    List.InsertSymbol(B);
    TConnection* C = nullptr;
    std::vector<TGdrSymbol*> Seen;
    for (int I = 0; I < 3; ++I) {
        // FindLay is written by the search as well as read, so each call gets a new one. What
        // carries over between calls is the position kept in the list.
        Integer FindLay = -2;
        Seen.push_back(
            List.PosFindSymbol({500, 500, 0}, false, 0, Snap(500), false, false, true, C, FindLay));
    }
    // The hit at index 1 sets the next start to 2. B at index 2 is the last entry, so the third
    // search begins again and finds A.
    EXPECT_EQ(Seen, (std::vector<TGdrSymbol*>{A, B, A}));
}

TEST_F(SymbolListTest, CatchRegions)
{
    TGdrSymbol* S = Sym({0, 0, 0}, "K1");
    TGdrSymbol* Head = Sym({100000, 0, 0}, "H", {}, st_Head);
    TGdrSymbol* Measure = Sym({200000, 0, 0}, "M", {}, st_Measure);
    for (TGdrSymbol* X : {S, Head, Measure})
        List.InsertSymbol(X);
    struct TRow {
        const char* Name;
        T3DLongPoint P;
        bool UseZ;
        bool AllSymbol;
        TGdrSymbol* Expected;
    };
    // The box ends 2000 from the insertion point. In 2-D the whole snap of 1000 is added, so 3000
    // hits and 3001 misses; in 3-D half of it is, so 2500 hits and 2501 misses. A head is caught
    // near its point unless the whole symbol is asked for, and a measure is not caught.
    const TRow Rows[] = {
        {"2-D inside the snap", {2000 + 1000, 0, 0}, false, false, S},
        {"2-D beyond the snap", {2000 + 1001, 0, 0}, false, false, nullptr},
        {"3-D half the snap", {2000 + 500, 0, 0}, true, false, S},
        {"3-D beyond half the snap", {2000 + 501, 0, 0}, true, false, nullptr},
        {"3-D Z beyond half the snap", {0, 0, 501}, true, false, nullptr},
        {"head near its point", {100000 + 500, 0, 0}, false, false, Head},
        {"head in its box only", {100000 + 1500, 0, 0}, false, false, nullptr},
        {"head with all symbol", {100000 + 1500, 0, 0}, false, true, Head},
        {"measure", {200000, 0, 0}, false, true, nullptr},
    };
    for (const TRow& R : Rows) {
        SCOPED_TRACE(R.Name);
        TConnection* C = nullptr;
        Integer FindLay = -2;
        // Without this a row would start its search where the previous row's hit left off.
        List.SetFoundCount(0);
        EXPECT_EQ(
            List.PosFindSymbol(R.P, R.UseZ, 0, Snap(1000), false, R.AllSymbol, false, C, FindLay),
            R.Expected);
    }
}

TEST_F(SymbolListTest, PinHitOutsideTheBox)
{
    // A pin 600 beyond the box edge. The grown box catches the symbol itself first, so the pin
    // is reported only where the symbol's own region misses: for a point-like symbol.
    TGdrSymbol* S = Sym({0, 0, 0}, "K1", {{{2600, 0, 0}, "1"}});
    // The head's pin lies at 51500, further from its point than the snap of 1000.
    TGdrSymbol* Head = Sym({50000, 0, 0}, "H", {{{1500, 0, 0}, "1"}}, st_Head);
    List.InsertSymbol(S);
    List.InsertSymbol(Head);
    TConnection* C = nullptr;
    Integer FindLay = -2;
    // The point at 2700 is within 2000 + 1000 of the symbol's centre, so the symbol answers for
    // itself and no pin is reported.
    EXPECT_EQ(S->PosFindSymbol({2700, 0, 0}, false, 0, Snap(1000), true, false, C, FindLay), S);
    EXPECT_EQ(C, nullptr);
    EXPECT_EQ(S->PosFindSymbol({3700, 0, 0}, false, 0, Snap(1000), true, false, C, FindLay),
              nullptr);
    // At 51600 the head's point is 1600 away and misses, but the pin is only 100 away. The same
    // call without the pin flag finds nothing.
    EXPECT_EQ(Head->PosFindSymbol({51600, 0, 0}, false, 0, Snap(1000), true, false, C, FindLay),
              Head);
    EXPECT_EQ(C, Head->Connections()->GetItem(0));
    EXPECT_EQ(Head->PosFindSymbol({51600, 0, 0}, false, 0, Snap(1000), false, false, C, FindLay),
              nullptr);
    TGdrSymbol* Owner = nullptr;
    EXPECT_EQ(List.PosFindConnection({2700, 0, 0}, false, 0, Snap(1000), Owner),
              S->Connections()->GetItem(0));
    EXPECT_EQ(Owner, S);
}

TEST_F(SymbolListTest, FindLayProbeReportsTheLayerUnderThePoint)
{
    List.InsertSymbol(Sym({0, 0, 0}, "K1", {}, st_Normal, 3));
    TConnection* C = nullptr;
    // The probe goes in as -1, where the other searches pass -2. No symbol is returned, but the
    // layer found under the point comes back in the same variable.
    Integer FindLay = -1;
    EXPECT_EQ(List.PosFindSymbol({0, 0, 0}, false, 0, Snap(1000), false, false, false, C, FindLay),
              nullptr);
    EXPECT_EQ(FindLay, 3);
}

TEST_F(SymbolListTest, CloserSymbolMustBeOneTheSearchCouldReturn)
{
    // The found symbol's point is far from the click; another symbol is closer but on another
    // layer, a third closer one is a measure: neither may replace it.
    TGdrSymbol* Found = Sym({0, 0, 0}, "K1");
    TGdrSymbol* OtherLayer = Sym({1500, 0, 0}, "K2", {}, st_Normal, 4);
    TGdrSymbol* Measure = Sym({1500, 0, 0}, "M", {}, st_Measure);
    TGdrSymbol* Closer = Sym({1000, 0, 0}, "K3");
    List.InsertSymbol(OtherLayer);
    List.InsertSymbol(Measure);
    List.InsertSymbol(Found);
    // From x = 1800 the found symbol is 1800 away and the other two are only 300 away, yet layer
    // and type rule them out.
    EXPECT_EQ(List.SelectOtherSymbolIfCloserReference({1800, 0, 0}, Found), Found);
    List.InsertSymbol(Closer);
    // K3 is 800 away, nearer than 1800, and has the layer and type the search accepts, so it takes
    // over.
    EXPECT_EQ(List.SelectOtherSymbolIfCloserReference({1800, 0, 0}, Found), Closer);
}

TEST_F(SymbolListTest, LibTypeTransformRoundTrip)
{
    TGdrSymbol* S = Sym({12345, -6789, 0}, "K1");
    List.InsertSymbol(S);
    S->SetDirection(900, true);
    S->SetHMirrored(true);
    const T3DLongPoint P{1500, -2500, 0};
    EXPECT_EQ(S->SymbolToLibType(S->LibTypeToSymbol(P)), P);
    // Doubling whole coordinates and halving them again loses nothing, so exact equality can be
    // asked for with the scale too.
    S->SetScale(2.0);
    EXPECT_EQ(S->SymbolToLibType(S->LibTypeToSymbol(P)), P);
}

TEST_F(SymbolListTest, OverlapUnderFollowsTheChain)
{
    // Under: B (before A) overlaps A; C (after A) overlaps B but not A; D overlaps only A.
    TGdrSymbol* B = Sym({3000, 0, 0}, "B");
    TGdrSymbol* A = Sym({0, 0, 0}, "A");
    TGdrSymbol* C = Sym({6500, 0, 0}, "C");
    TGdrSymbol* D = Sym({-3000, 0, 0}, "D");
    // The boxes run from 1000 to 5000 for B, -2000 to 2000 for A, 4500 to 8500 for C and -5000 to
    // -1000 for D. C is reached only through B. D touches A alone and comes after it, so it does
    // not lie under A.
    for (TGdrSymbol* S : {B, A, C, D})
        List.InsertSymbol(S);
    TSymbols* Found = nullptr;
    List.FindOverlappingSymbols(false, ol_Under, A, Found);
    TBorrowedList<TSymbols> Keep(Found);
    ASSERT_NE(Found, nullptr);
    ASSERT_EQ(Found->Count(), 2);
    EXPECT_EQ(Found->Symbol(0), B);
    EXPECT_EQ(Found->Symbol(1), C);
    // The index is the place in List, where C is third, and not its place in the result.
    EXPECT_EQ(C->SymbolIndex(), 2);
}

TEST_F(SymbolListTest, ContactReferenceGivesTheContactObject)
{
    TGdrSymbol* S = Sym({0, 0, 0}, "K1");
    List.InsertSymbol(S);
    auto* Figure = new TMainObject;
    S->CreateReference(rt_SingleRef);
    ASSERT_NE(S->Reference(), nullptr);
    S->Reference()->SetIORefObject(Figure);
    TMainObject Contact;
    // The hook refers to local variables of this test and must be cleared before they go out of
    // scope.
    SetRefContactPosFindHook([&](TMainObject* AFigure, TDrawControl*, const T3DLongPoint&) {
        return AFigure == Figure ? &Contact : nullptr;
    });
    TMainObject* RefObject = nullptr;
    Integer FindLay = -2;
    // A contact is no text, so the return value stays null and the object found is handed out
    // through RefObject.
    EXPECT_EQ(List.PosFindRefText(nullptr, {0, 0, 0}, false, 0, Snap(1000), FindLay, RefObject),
              nullptr);
    EXPECT_EQ(RefObject, &Contact);
    SetRefContactPosFindHook({});
}

TEST_F(SymbolListTest, PinTextsSwitchedOff)
{
    TGdrSymbol* S = Sym({0, 0, 0}, "K1", {{{2000, 0, 0}, "1"}});
    List.InsertSymbol(S);
    const T3DLongPoint At = S->Connections()->GetItem(0)->PinTexts()->Items(0)->Position();
    // The same point is asked with the switch on and off, so the miss in the second round is due
    // to the switch and not to the place.
    for (bool On : {true, false}) {
        SCOPED_TRACE(On);
        SetPinTextsInUse(On);
        TGdrSymbol* Owner = nullptr;
        TMainObject* Pin = nullptr;
        TTexts* Texts = nullptr;
        Integer FindLay = -2;
        EXPECT_EQ(List.PosFindPinText(At, false, 0, Snap(1000), Owner, Pin, Texts) != nullptr, On);
        EXPECT_EQ(List.PosFindPinTextType(tt_None, At, false, 0, Snap(1000), FindLay, Owner, Pin,
                                          Texts) != nullptr,
                  On);
    }
    SetPinTextsInUse(true);
}

// ---- the indexed searches give what walking the list gives

namespace {

// The list-order definitions, kept plain.
TGdrSymbol* PlainPosFindSymbol(TSymbols& L, Integer& FoundCount, const T3DLongPoint& P, Byte ALay,
                               const TSnap& ASnap, bool DoConn, Integer& FindLay,
                               TConnection*& Conn)
{
    const int N = L.Count();
    // Brings the start back into the list, for instance after it became shorter. With an empty
    // list N - 1 is -1 and the count becomes 0.
    if (FoundCount > N - 1)
        FoundCount = 0;
    // Gives the first index from From to To, both included, whose symbol is hit, or -1. The
    // symbols tried write Conn and FindLay on the way, so the order of trying is part of the
    // result.
    const auto Range = [&](int From, int To) -> int {
        for (int I = From; I <= To; ++I)
            if (L.Symbol(I)->PosFindSymbol(P, false, ALay, ASnap, DoConn, false, Conn, FindLay))
                return I;
        return -1;
    };
    int At = -1;
    TGdrSymbol* Found = nullptr;
    // The first pass runs only when an earlier hit has moved the start, and covers the entries
    // from there to the end.
    if (FoundCount > 0 && (At = Range(FoundCount, N - 1)) >= 0) {
        Found = L.Symbol(At);
        // Distances are summed over X and Y in 64 bits, because the difference of two 32-bit
        // coordinates can exceed 32 bits.
        Int64 Best =
            std::abs(Int64(P.X) - Found->Position().X) + std::abs(Int64(P.Y) - Found->Position().Y);
        for (int I = 0; I < N; ++I) {
            TGdrSymbol* O = L.Symbol(I);
            const Int64 D =
                std::abs(Int64(P.X) - O->Position().X) + std::abs(Int64(P.Y) - O->Position().Y);
            const TLongRect Box = OffsetLongRectCopy(O->SymbolBox(), true,
                                                     TLongPoint{O->Position().X, O->Position().Y});
            // A closer symbol must share the layer of the first hit and contain the point in its
            // box. The comparison is strict, so at equal distance the earlier choice stays.
            if (D < Best && O->Lay() == L.Symbol(At)->Lay() && O->SymbolType1() != st_Measure &&
                PointInLongRect(Box, TLongPoint{P.X, P.Y})) {
                Found = O;
                Best = D;
                FoundCount = 0;
                // A pin reported for the first hit does not belong to the symbol that replaces it.
                Conn = nullptr;
            }
        }
        At = L.IndexOf(Found);
    }
    // The second pass goes from the front up to the old start. When the start is 0 no first pass
    // has run, so the whole list is searched.
    if (!Found) {
        if (FoundCount == 0)
            FoundCount = N - 1;
        At = Range(0, FoundCount);
        Found = At >= 0 ? L.Symbol(At) : nullptr;
    }
    // The next search starts after the hit. In a list of five a hit at 2 gives 3, while a hit at
    // 4, or none, gives 0.
    FoundCount = !Found || At >= N - 1 ? 0 : At + 1;
    return Found;
}

TConnection* PlainPosFindConnection(TSymbols& L, const T3DLongPoint& P, Byte ALay,
                                    const TSnap& ASnap, TGdrSymbol*& Owner)
{
    Owner = nullptr;
    for (int I = 0; I < L.Count(); ++I) {
        // The first hit wins, with symbols in list order and pins in their order within the
        // symbol. Symbols without a pin list are passed over.
        TGdrSymbol* S = L.Symbol(I);
        for (int K = 0; S->Connections() && K < S->Connections()->Count(); ++K) {
            Integer F = -2;
            // A pin is told whether its symbol lies on the wanted layer; layer 0 in the query
            // accepts every symbol.
            if (S->Connections()->GetItem(K)->PosFindConnection(
                    P, false, S->Lay() == ALay || ALay == 0, ALay, ASnap, F)) {
                Owner = S;
                return S->Connections()->GetItem(K);
            }
        }
    }
    return nullptr;
}

} // namespace

TEST_F(SymbolListTest, IndexedSearchesMatchTheListWalk)
{
    // The fixed seed repeats the same sequence on each run, so the number in a failure's trace
    // leads back to the same query.
    std::mt19937 Rng(15);
    std::uniform_int_distribution<int> Coord(0, 200), Lay(0, 2), Pins(0, 3);
    for (int I = 0; I < 400; ++I) {
        std::vector<TPinSpec> P;
        for (int K = Pins(Rng); K > 0; --K)
            P.push_back({{(K % 2 ? -2000 : 2000), (K - 2) * 1000, 0}, QString::number(K)});
        List.InsertSymbol(Sym({Coord(Rng) * 500, Coord(Rng) * 500, 0}, "K", P,
                              I % 37 == 0 ? st_Head : st_Normal, Byte(Lay(Rng))));
    }
    // A second list over the same symbols. It is walked without touching the state of List, and
    // its holder does not free the symbols, which belong to List.
    TBorrowedList<TSymbols> PlainHolder(new TSymbols);
    TSymbols& Plain = *PlainHolder;
    // The qualified name selects the base class version, which fills the list without anything
    // TSymbols may do in its own.
    Plain.TObjectList::GetObjects(&List);
    // This count is carried through all queries, as the list carries its own, so that both sides
    // cycle in step.
    Integer PlainCount = 0;
    for (int Q = 0; Q < 3000; ++Q) {
        SCOPED_TRACE(Q);
        // Places are multiples of 500, and the added 0 to 200 units move the points off that
        // raster.
        const T3DLongPoint P{Coord(Rng) * 500 + Coord(Rng), Coord(Rng) * 500 - Coord(Rng), 0};
        const Byte L = Byte(Lay(Rng));
        const bool DoConn = Q % 2 == 0;
        Integer FindLayA = Q % 3 == 0 ? -1 : -2, FindLayB = FindLayA;
        TConnection *CA = nullptr, *CB = nullptr;
        TGdrSymbol* A =
            List.PosFindSymbol(P, false, L, Snap(1000), DoConn, false, true, CA, FindLayA);
        TGdrSymbol* B =
            PlainPosFindSymbol(Plain, PlainCount, P, L, Snap(1000), DoConn, FindLayB, CB);
        ASSERT_EQ(A, B);
        ASSERT_EQ(CA, CB);
        ASSERT_EQ(FindLayA, FindLayB);
        // A differing count would not show in this answer but would start the next search at
        // another symbol.
        ASSERT_EQ(List.FoundCount(), PlainCount);
        // The text pass of the typed text search against the plain walk.
        {
            Integer FA = FindLayA, FB = FindLayA;
            TStatusPoint* RA = nullptr;
            TTexts* TA = nullptr;
            TGdrText* Want = nullptr;
            for (int I = 0; I < Plain.Count() && !Want; ++I)
                if (Plain.Symbol(I)->SymbolType1() != st_Branch)
                    Want = Plain.Symbol(I)->SymbolTexts()->PosFindTextType(
                        nullptr, tt_SymbolName, false, P, false, L, Plain.Symbol(I)->Lay(),
                        Snap(1000), FB, {});
            // Its second pass moves the cycling search on; the comparison above needs it back.
            const Integer Cycle = List.FoundCount();
            TGdrText* Got = List.PosFindSymbolTextType(nullptr, tt_SymbolName, P, false, L,
                                                       Snap(1000), FA, RA, TA);
            List.SetFoundCount(Cycle);
            // If the walk meets no name text, the list's search goes on to its second pass, which
            // this walk does not imitate, so only hits are compared.
            if (Want) {
                ASSERT_EQ(Got, Want);
            }
        }
        TGdrSymbol *OA = nullptr, *OB = nullptr;
        ASSERT_EQ(List.PosFindConnection(P, false, L, Snap(1000), OA),
                  PlainPosFindConnection(Plain, P, L, Snap(1000), OB));
        ASSERT_EQ(OA, OB);
    }
    // Overlap chains against a plain fixed-point walk.
    for (int Q = 0; Q < 40; ++Q) {
        SCOPED_TRACE(Q);
        TGdrSymbol* S = List.Symbol(Q * 9);
        const auto Box = [](const TGdrSymbol* X) {
            return OffsetLongRectCopy(X->SymbolBox(), true,
                                      TLongPoint{X->Position().X, X->Position().Y});
        };
        const int Self = List.IndexOf(S);
        std::vector<char> Taken(std::size_t(List.Count()), 0);
        std::vector<int> Work;
        // The chain starts with symbols before S on its layer whose boxes meet that of S.
        for (int I = 0; I < Self; ++I)
            if (List.Symbol(I)->Lay() == S->Lay() &&
                LongRectsIntersect(Box(List.Symbol(I)), Box(S)))
                Taken[std::size_t(I)] = 1, Work.push_back(I);
        // Each symbol taken adds the later ones that overlap it, until none is left to follow.
        // Taken keeps a symbol from being queued twice, so the loop must end, and S itself is
        // excluded.
        while (!Work.empty()) {
            const int F = Work.back();
            Work.pop_back();
            for (int I = F + 1; I < List.Count(); ++I)
                if (!Taken[std::size_t(I)] && I != Self && List.Symbol(I)->Lay() == S->Lay() &&
                    LongRectsIntersect(Box(List.Symbol(I)), Box(List.Symbol(F))))
                    Taken[std::size_t(I)] = 1, Work.push_back(I);
        }
        // Reading Taken from the front gives list order, so the order in which the chain was
        // followed does not matter.
        std::vector<TGdrSymbol*> Expected;
        for (int I = 0; I < List.Count(); ++I)
            if (Taken[std::size_t(I)])
                Expected.push_back(List.Symbol(I));
        TSymbols* Found = nullptr;
        List.FindOverlappingSymbols(false, ol_Under, S, Found);
        TBorrowedList<TSymbols> Keep(Found);
        std::vector<TGdrSymbol*> Got;
        for (int I = 0; Found && I < Found->Count(); ++I)
            Got.push_back(Found->Symbol(I));
        ASSERT_EQ(Got, Expected);
    }
}

TEST_F(SymbolListTest, TheSymbolGridFollowsEveryKindOfEdit)
{
    // The grid refiles the symbols that moved, turned or were mirrored, and is built anew after a
    // pin moved on its own, a raw write or a change of the list. After each edit, pin searches
    // at the old and the new pin places (and around them) answer as the plain walk does.
    std::mt19937 Rng(7);
    // Kind runs from 0 to 7 and two of its values move the symbol, which makes a plain move twice
    // as likely as any other edit.
    std::uniform_int_distribution<int> Coord(0, 40), Pick(0, 149), Kind(0, 7), Off(-1500, 1500);
    for (int I = 0; I < 150; ++I)
        List.InsertSymbol(Sym({Coord(Rng) * 3000, Coord(Rng) * 3000, 0}, "K",
                              {{{-2000, 0, 0}, "1"}, {{2000, 1000, 0}, "2"}}));
    std::vector<T3DLongPoint> Places;
    auto Remember = [&](const TGdrSymbol* S) {
        for (int K = 0; K < S->Connections()->Count(); ++K)
            Places.push_back(S->Connections()->GetItem(K)->Position());
    };
    for (int Step = 0; Step < 300; ++Step) {
        SCOPED_TRACE(Step);
        TGdrSymbol* S = List.Symbol(Pick(Rng) % List.Count());
        // Pin places are collected before and after the edit. The old ones would reveal a pin
        // still filed where it no longer is, the new ones a pin not filed yet.
        Places.clear();
        Remember(S);
        switch (Kind(Rng)) {
        case 0:
        case 1:
            S->SetPosition({Coord(Rng) * 3000, Coord(Rng) * 3000, 0});
            break;
        case 2:
            S->Mirror(nullptr, Step % 2 == 0, nullptr, true);
            break;
        case 3:
            S->SetDirection(S->Direction() + 900, true);
            break;
        case 4:
            // Moves one pin without its symbol, so the place of the symbol says nothing about the
            // change.
            S->Connections()->GetItem(0)->SetPosition({Coord(Rng) * 3000, Coord(Rng) * 3000, 0});
            break;
        case 5:
            S->SetScale(Step % 2 ? 2.0 : 0.5);
            break;
        case 6:
            List.DeleteSymbol(S);
            delete S;
            // The variable S takes over the new symbol, because its pins are read again after the
            // switch. The places of the deleted one were copied as values.
            S = Sym({Coord(Rng) * 3000, Coord(Rng) * 3000, 0}, "K", {{{1000, 0, 0}, "3"}});
            List.InsertSymbol(S);
            break;
        default:
            // The coordinate is written past the setter, so the change has to be announced by the
            // call that follows.
            S->Connections()->GetItem(S->Connections()->Count() - 1)->X += 3000;
            NoteGeometryChanged();
            break;
        }
        Remember(S);
        for (const T3DLongPoint& At : Places)
            for (int K = 0; K < 3; ++K) {
                // The first of the three points is the pin place itself. The others are up to 1500
                // away in each direction, beyond the snap of 1000, so misses are tested as well.
                const T3DLongPoint P{At.X + (K ? Off(Rng) : 0), At.Y + (K ? Off(Rng) : 0), 0};
                TGdrSymbol *A = nullptr, *B = nullptr;
                TConnection* Plain = PlainPosFindConnection(List, P, 0, Snap(1000), B);
                ASSERT_EQ(List.PosFindConnection(P, false, 0, Snap(1000), A), Plain);
                ASSERT_EQ(A, B);
            }
    }
}

TEST_F(SymbolListTest, PinTextSearchesThatWalkedEverySymbolMatchTheWalk)
{
    // The pin-text search in 3-D, one that may be stopped and one starting from FindLay 0 tried
    // every symbol; a grid of the pins, their texts' rectangles and references now picks them.
    // Each query runs once walking (just after a change) and once on the grid.
    std::mt19937 Rng(23);
    std::uniform_int_distribution<int> Coord(0, 60), Lay(0, 2), Off(-4000, 4000);
    // Names of different lengths, one of them empty, give the text rectangles different sizes.
    const QStringList Names = {"1", "13", "A1-X123456", "", "L+"};
    for (int I = 0; I < 120; ++I) {
        std::vector<TPinSpec> P;
        for (int K = 0; K < 1 + I % 3; ++K)
            P.push_back(
                {{(K % 2 ? -2000 : 2000), (K - 1) * 1000, 0}, Names[(I + K) % Names.size()]});
        TGdrSymbol* S =
            Sym({Coord(Rng) * 1500, Coord(Rng) * 1500, 0}, "K", P, st_Normal, Byte(Lay(Rng)));
        if (I % 29 == 0)
            S->SetIOSymbolType(st_Branch);
        if (TConnection* C = S->Connections()->GetItem(0); C->PinTexts() && I % 4 == 0) {
            C->PinTexts()->Items(0)->SetHeight(500 + 100 * (I % 7));
            C->PinTexts()->Items(0)->SetDirection(I % 8 == 0 ? 900 : 0);
        }
        // Some pins get a layer of their own, which may differ from that of their symbol.
        if (I % 11 == 0)
            S->Connections()->GetItem(0)->SetLay(Byte(1 + I % 2));
        List.InsertSymbol(S);
    }
    // An abort function that never asks to stop: the search takes the path for searches that may
    // be stopped and still runs to its end.
    const TAbortFunction Never = [] { return false; };
    int Found = 0;
    for (int Q = 0; Q < 300; ++Q) {
        SCOPED_TRACE(Q);
        // Points are chosen near a symbol, since points spread over the whole area would seldom
        // hit a text.
        const TGdrSymbol* Near = List.Symbol(Q % List.Count());
        const T3DLongPoint P{Near->Position().X + Off(Rng), Near->Position().Y + Off(Rng) / 4, 0};
        const bool UseZ = Q % 3 != 0;
        const Byte L = Byte(Lay(Rng));
        const TMainTextType Type = Q % 5 == 0 ? tt_PinName : Q % 7 == 0 ? tt_SingleRef : tt_None;
        const Integer StartLay = Q % 4 == 0 ? 0 : Q % 4 == 1 ? -1 : Q % 4 == 2 ? -2 : 1;
        struct TAnswer {
            TGdrText* Text;
            TGdrSymbol* Symbol;
            TMainObject* Pin;
            TTexts* Owner;
            Integer FindLay;
            bool operator==(const TAnswer&) const = default;
        };
        // Each call starts from StartLay again, because the search overwrites FindLay and the
        // second answer would otherwise depend on the first.
        auto Ask = [&] {
            TAnswer A{nullptr, nullptr, nullptr, nullptr, StartLay};
            A.Text = List.PosFindPinTextType(Type, P, UseZ, L, Snap(1000), A.FindLay, A.Symbol,
                                             A.Pin, A.Owner, Q % 2 ? Never : TAbortFunction{});
            return A;
        };
        // Declares the geometry changed, so that the first call has to walk and the second can use
        // the grid.
        NoteGeometryChanged();
        const TAnswer Walked = Ask();
        const TAnswer Indexed = Ask();
        ASSERT_TRUE(Walked == Indexed) << "walked " << Walked.Text << " lay " << Walked.FindLay
                                       << ", grid " << Indexed.Text << " lay " << Indexed.FindLay;
        Found += Walked.Text != nullptr;
    }
    // Two searches that both find nothing agree as well, so a fair share of the 300 points must
    // hit.
    EXPECT_GT(Found, 30) << "the points should hit texts";
}

TEST_F(SymbolListTest, ThePinTextGridFollowsTextEdits)
{
    // A point right of a short pin text: hit once the text is long enough to reach it, or tall
    // enough, and missed again when it is short; each asked twice, so the grid answers too.
    for (int I = 0; I < 80; ++I)
        List.InsertSymbol(Sym({I * 20000, 0, 0}, "K", {{{2000, 0, 0}, "1"}}));
    // Symbols stand 20000 apart, so a point 6000 from this text is out of reach of the neighbours'
    // short ones.
    TGdrText* Text = List.Symbol(40)->Connections()->GetItem(0)->PinTexts()->Items(0);
    const T3DLongPoint At{Text->Position().X + 6000, Text->Position().Y + 200, 0};
    // Asks the same question twice and expects one answer. Both and Any are equal only if the two
    // calls agree.
    auto Hit = [&] {
        bool Both = true, Any = false;
        for (int K = 0; K < 2; ++K) {
            Integer FindLay = -2;
            TGdrSymbol* S = nullptr;
            TMainObject* Pin = nullptr;
            TTexts* Owner = nullptr;
            const bool H = List.PosFindPinTextType(tt_None, At, true, 0, Snap(100), FindLay, S, Pin,
                                                   Owner) == Text;
            Both = Both && H;
            Any = Any || H;
        }
        EXPECT_EQ(Both, Any) << "the grid and the walk disagree";
        return Any;
    };
    EXPECT_FALSE(Hit());
    Text->SetTheText(QStringLiteral("1234567890"));
    EXPECT_TRUE(Hit());
    Text->SetTheText(QStringLiteral("1"));
    EXPECT_FALSE(Hit());
    // One character at eight times the height is wide enough to reach the point, which the long
    // string did before at normal height. Dividing by 8 restores the old height exactly.
    Text->SetHeight(Text->Height() * 8);
    EXPECT_TRUE(Hit());
    Text->SetHeight(Text->Height() / 8);
    EXPECT_FALSE(Hit());
    // Half a turn makes the text run away from the point on its right, so it is still missed.
    Text->SetDirection(1800);
    EXPECT_FALSE(Hit());
}

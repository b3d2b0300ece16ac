/*
 * Exercises TSymbolLink, which gathers properties from symbols and writes the valid ones to
 * others, and TConnectionLink, which does so for pins. A test fills a link by gathering or through
 * setters, then reads the link or applies it and looks at the target. After SetCompareData(false)
 * nothing gathered counts as valid, and the next gathering starts afresh. The symbol tests share a
 * fixture whose drawing and symbol list stand behind the raw symbol pointers they work with.
 */
#include "links/SymbolLink.h"
#include "links/tests/LinkTestSupport.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/symbols/tests/SymbolTestHelpers.h"
#include "symbols/Accessory.h"
#include "symbols/ComponentIdentity.h"
#include "symbols/Reference.h"
#include "symbols/SymbolList.h"

#include <gtest/gtest.h>

#include <memory>

using symtest::MakeLibType;

namespace {

class SymbolLinkTest : public testing::Test {
protected:
    SymbolLinkTest() { modeltest::StrokeFont(); }

    // A placed symbol of a new library type, listed in the drawing and in Symbols.
    TGdrSymbol* Add(const QString& ALib, TSymbolType AType = st_Normal,
                    std::initializer_list<Integer> AStates = {})
    {
        TGdrLibType* L = MakeLibType(ALib, AType, {{{-2000, 0, 0}, "1"}, {{2000, 0, 0}, "2"}});
        for (Integer State : AStates) {
            // One rectangle per requested state gives the library type that state; an empty
            // AStates adds no line, which is how the state test gets a type without states.
            TGdrLine* Line = symtest::RectLine(-1000, -1000, 1000, 1000);
            Line->SetState(State);
            L->InsertLine(Line);
        }
        // The symbol is built on the type the list hands back, not on the one passed in, so keep
        // the reassignment of L.
        L = Drawing->LibTypes()->InsertLibType(L, false);
        auto* S = new TGdrSymbol(L, true, false);
        S->SetIOSymbolType(AType);
        Symbols.InsertSymbol(S);
        return S;
    }

    // Prints the properties compared in the round trip. The library name is left out because
    // symbols of different types must be able to match. Without a reference the text reads ref-1
    // ssn0. A property missing here would go unchecked.
    static std::string Fingerprint(const TGdrSymbol& S)
    {
        const TReference* R = S.Reference();
        return "d" + std::to_string(S.Direction()) + " t" + std::to_string(int(S.SymbolType1())) +
               "/" + std::to_string(int(S.SymbolType2())) + " sc" + std::to_string(S.Scale()) +
               " ref" + std::to_string(R ? int(R->RefType()) : -1) + " ssn" +
               std::to_string(R && R->SameSubName()) + " vis" + std::to_string(S.Visible()) +
               " ne" + std::to_string(S.NotElectric()) + " nm" + std::to_string(S.NotMechanic()) +
               " pr" + std::to_string(S.Protect()) + " xl" + std::to_string(S.ExclMechLoad()) +
               " plc" + std::to_string(S.PLCendComponent()) + " st" + std::to_string(S.State());
    }

    std::unique_ptr<TDrawing> Drawing = doctest::NewDrawing();
    TSymbols Symbols;
};

} // namespace

TEST_F(SymbolLinkTest, LibraryNameAndScale)
{
    TGdrSymbol* A = Add("lib/K.sym?x");
    TGdrSymbol* B = Add("lib/M.sym");
    TSymbolLink Link(Drawing.get());
    Link.GetSymbol(A);
    // The folder, the extension and the part behind the question mark are dropped: lib/K.sym?x
    // reads as K.
    EXPECT_EQ(Link.BaseLibName(), "K");
    EXPECT_EQ(Link.LibType(), A->LibType());
    Link.GetSymbol(B);
    EXPECT_FALSE(Link.LibNameValid());
    EXPECT_TRUE(Link.ScaleValid());
    EXPECT_EQ(Link.BaseLibName(), "");
    EXPECT_EQ(Link.LibType(), nullptr);

    // A blank name gathered first is stored but not valid; the last valid one stays.
    Link.SetCompareData(false);
    Link.SetLibName("   ");
    EXPECT_FALSE(Link.LibNameValid());
    EXPECT_EQ(Link.LibName(), "   ");
    Link.SetLastValidMode(true);
    EXPECT_EQ(Link.BaseLibName(), "") << "a getter of the flag, not of the mode";
    Link.SetLastValidMode(false);
    Link.SetScale(0);
    EXPECT_FALSE(Link.ScaleValid());
    Link.SetLastValidMode(true);
    EXPECT_EQ(Link.StringScale(), "1.0") << "the last valid scale, above the reference limit";
}

TEST_F(SymbolLinkTest, ReferenceScaleOfKeepScaleSymbols)
{
    linktest::TUnits Units(2, 2);
    TGdrSymbol* Keep = Add("KEEP");
    Keep->LibType()->SetKeepScale(true);
    TGdrSymbol* Plain = Add("PLAIN");
    Plain->SetScale(100);
    // At PScale 0.1 the link holds 100 where the text shows 1.0. Plain stores that 100 itself;
    // Keep, whose own scale is left untouched, is brought to it by the reference scale.
    for (TGdrSymbol* S : {Keep, Plain}) {
        TSymbolLink Link(Drawing.get());
        Link.PScale = 0.1;
        Link.GetSymbol(S);
        EXPECT_EQ(Link.StringScale(), "1.0");
        EXPECT_DOUBLE_EQ(Link.Scale(), 100);
    }
    TSymbolLink Link(Drawing.get());
    Link.PScale = 0.1;
    Link.SetStringScale("2");
    Link.SetSymbol(Keep);
    // The text 2 stands for 2 * 100 = 200 in the link, and 200 / 100 gives the 2 stored in the
    // keep-scale symbol.
    EXPECT_DOUBLE_EQ(Keep->Scale(), 2) << "applying divides by the reference scale";
    Link.PScale = 1;
    Link.SetStringScale("2");
    EXPECT_DOUBLE_EQ(Link.Scale(), 2) << "above the limit the scale is shown as it is";
    Link.SetStringScale("-1");
    EXPECT_FALSE(Link.ScaleValid());
}

TEST_F(SymbolLinkTest, PlcEndComponentIsNeverCommon)
{
    TGdrSymbol* A = Add("A");
    TGdrSymbol* B = Add("B");
    A->SetPLCendComponent(true);
    B->SetPLCendComponent(true);
    TSymbolLink Link(Drawing.get());
    Link.GetSymbol(A);
    EXPECT_TRUE(Link.PLCendComponentValid());
    // Both symbols carry the flag, yet gathering a second one ends its validity, unlike the scale,
    // which stays valid while it is equal.
    Link.GetSymbol(B);
    EXPECT_FALSE(Link.PLCendComponentValid());
}

TEST_F(SymbolLinkTest, ReferenceWithoutShowAllOnlyForSignals)
{
    TGdrSymbol* Plain = Add("P");
    TGdrSymbol* Signal = Add("S", st_Signal);
    TSymbolLink Link(Drawing.get());
    // Show-all decides between a single and a master reference. While it is undetermined a plain
    // symbol gets no reference, whereas a signal needs no such choice.
    Link.SetWithRef(true);
    EXPECT_FALSE(Link.ShowAllValid());
    Link.SetSymbol(Plain);
    Link.SetSymbol(Signal);
    EXPECT_EQ(Plain->Reference(), nullptr);
    ASSERT_NE(Signal->Reference(), nullptr);
    EXPECT_EQ(Signal->Reference()->RefType(), rt_SignalRef);

    Link.SetShowAllRef(false);
    Link.SetSymbol(Plain);
    ASSERT_NE(Plain->Reference(), nullptr);
    EXPECT_EQ(Plain->Reference()->RefType(), rt_SingleRef);
    Link.SetShowAllRef(true);
    Link.SetSymbol(Plain);
    EXPECT_EQ(Plain->Reference()->RefType(), rt_MasterRef);
    Link.SetWithRef(false);
    Link.SetSymbol(Plain);
    Link.SetSymbol(Signal);
    EXPECT_EQ(Plain->Reference(), nullptr);
    EXPECT_EQ(Signal->Reference(), nullptr);
}

TEST_F(SymbolLinkTest, StatesCommonToAllSymbols)
{
    TGdrSymbol* A = Add("A", st_Normal, {1, 2});
    TGdrSymbol* B = Add("B", st_Normal, {2, 3});
    TGdrSymbol* None = Add("N");
    TSymbolLink Link(Drawing.get());
    // The link keeps the intersection: {1, 2} and {2, 3} leave {2}, and a symbol without states
    // then empties it.
    Link.GetSymbol(A);
    Link.GetSymbol(B);
    EXPECT_EQ(Link.States(), std::vector<Integer>{2});
    TStringList Texts;
    Link.GetStringStates(&Texts);
    EXPECT_EQ(Texts.Count(), 1);
    EXPECT_EQ(Texts[0], "2");
    Link.GetSymbol(None);
    EXPECT_TRUE(Link.States().empty());
}

TEST_F(SymbolLinkTest, ExcludedSymbolsAreNotGatheredNorChanged)
{
    TGdrSymbol* Branch = Add("B", st_Branch);
    Branch->SetProtect(false);
    TSymbolLink Link(Drawing.get());
    Link.GetSymbols(&Symbols);
    EXPECT_EQ(Link.Count(), 0);
    Link.SetProtect(true);
    Link.SetSymbol(Branch);
    EXPECT_FALSE(Branch->Protect());
}

TEST_F(SymbolLinkTest, RoundTripCarriesEveryPropertyAndOnlyTheValidOnes)
{
    TGdrSymbol* Source = Add("SRC", st_Normal, {4, 5});
    // Target has the states 4 and 5 as well, so that the state 5 set on Source exists in its
    // library type too.
    TGdrSymbol* Target = Add("DST", st_Normal, {4, 5});
    Source->SetDirection(900, true);
    Source->SetScale(2);
    Source->CreateReference(rt_MasterRef);
    Source->Reference()->SetSameSubName(true);
    Source->SetVisible(false);
    Source->SetNotElectric(true);
    Source->SetNotMechanic(true);
    Source->SetProtect(true);
    Source->SetExclMechLoad(true);
    Source->SetState(5);
    const std::string Before = Fingerprint(*Target);
    TSymbolLink Link(Drawing.get());
    Link.GetSymbol(Source);
    Link.SetCompareData(false);
    Link.SetSymbol(Target);
    EXPECT_EQ(Fingerprint(*Target), Before) << "nothing valid changes nothing";

    Link.GetSymbol(Source);
    Link.SetSymbol(Target);
    EXPECT_EQ(Fingerprint(*Target), Fingerprint(*Source));

    TGdrSymbol* Other = Add("OTHER");
    const std::string Plain = Fingerprint(*Other);
    Link.SetCompareData(false);
    // Revalidating one flag brings back its gathered value, true from Source, without the other
    // properties.
    Link.SetProtectValid(true);
    Link.SetSymbol(Other);
    EXPECT_NE(Fingerprint(*Other), Plain);
    Other->SetProtect(false);
    EXPECT_EQ(Fingerprint(*Other), Plain) << "only the protection changed";
}

TEST_F(SymbolLinkTest, ChangedAccessoriesReachEveryComponentOnce)
{
    TGdrSymbol* A1 = Add("A1");
    TGdrSymbol* A2 = Add("A2");
    TGdrSymbol* B = Add("B");
    TGdrSymbol* Loose = Add("L");
    TElComponent CompA(nullptr, A1->ComponentCharacteristics().get(), 1);
    TElComponent CompB(nullptr, B->ComponentCharacteristics().get(), 2);
    CompA.Accessories()->AddAccessory(1, "OLD-A", "", "");
    CompB.Accessories()->AddAccessory(1, "OLD-B", "", "");
    A1->SetComponent(&CompA);
    A2->SetComponent(&CompA);
    B->SetComponent(&CompB);

    TSymbolLink Link(Drawing.get());
    Link.GetSymbol(A1);
    ASSERT_TRUE(Link.fAccessoryListValid);
    Link.AccessoryList()->AddAccessory(2, "NEW", "", "");
    Link.fAccessoryListChanged = true;
    Link.SetSymbols(&Symbols);
    for (const TElComponent* C : {&CompA, &CompB, Loose->Component()}) {
        ASSERT_NE(C, nullptr);
        // OLD-A and NEW make two entries. CompA is reached through two symbols and still has two,
        // so the change is not applied twice; Loose, which was given no component, also ends with
        // two, so the whole list is passed on and not just the new entry.
        ASSERT_EQ(C->Accessories()->Count(), 2);
        EXPECT_EQ(C->Accessories()->Items(1)->Article(), "NEW");
    }
    EXPECT_EQ(Link.AccessoryList(), nullptr) << "the list is used once";
    EXPECT_FALSE(Link.fAccessoryListValid || Link.fAccessoryListChanged);
    // The components are locals of this test while the symbols live in the fixture, so the
    // pointers must go before the components do.
    for (TGdrSymbol* S : {A1, A2, B})
        S->SetComponent(nullptr);
}

// ---- pins

namespace {

class TRules : public IPinRules {
public:
    Integer MainCount() const override { return 4; }
    Integer ExtCount() const override { return 4; }
    String MainName(Integer I) const override { return "M" + String::number(I); }
    String ExtName(Integer I) const override { return "E" + String::number(I); }
};

} // namespace

TEST(ConnectionLinkTest, StatusAndRoundTrip)
{
    // Static, so that the pointer handed to SetPinRules stays valid until it is reset at the end
    // of the test.
    static const TRules Rules;
    SetPinRules(&Rules);
    TConnection Source({0, 0, 0}, 0), Target({0, 0, 0}, 0);
    Source.SetIOStatusMainIndex(2);
    Source.SetIOStatusExtIndex(3);
    Source.SetIOStatusType("DI");
    Source.SetIOAddressProtected(true);
    Source.SetNoDotCount(true);
    Source.SetNoDoubleCheck(true);
    Source.SetAlwaysShowDot(true);
    TConnectionLink Link;
    Link.GetConnection(&Source, nullptr);
    // 35 equals 2 * 16 + 3, from main index 2 and ext index 3.
    EXPECT_EQ(Link.IOStatus(), 35);
    EXPECT_EQ(Link.Symbol(), nullptr);
    auto Print = [](const TConnection& C) {
        return std::to_string(C.IOStatusMainIndex()) + "/" + std::to_string(C.IOStatusExtIndex()) +
               C.IOStatusType().toStdString() + std::to_string(C.IOAddressProtected()) +
               std::to_string(C.NoDotCount()) + std::to_string(C.NoDoubleCheck()) +
               std::to_string(C.AlwaysShowDot());
    };
    Link.SetCompareData(false);
    const std::string Before = Print(Target);
    Link.SetConnection(&Target, nullptr, false);
    EXPECT_EQ(Print(Target), Before);
    Link.GetConnection(&Source, nullptr);
    Link.SetConnection(&Target, nullptr, false);
    EXPECT_EQ(Print(Target), Print(Source));

    // The link still holds Source here, so the defaults of Other are compared with it and the
    // properties that differ lose their validity.
    TConnection Other({0, 0, 0}, 0);
    Link.GetConnection(&Other, nullptr);
    EXPECT_FALSE(Link.IOStatusMainValid() || Link.IOStatusTypeValid() ||
                 Link.IOAddressProtectedValid() || Link.AlwaysShowDotsValid());
    EXPECT_TRUE(Link.WithRefValid());
    // The rules outlast the test unless they are cleared, and later tests would then see them.
    SetPinRules(nullptr);
}

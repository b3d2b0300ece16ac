/*
 * Checks the settings and matching rules that list pages work with, then how a drawing finds the
 * page that holds them. Most tests use the setting objects alone: sort keys, separation, percent
 * lines, criteria, repeats and replacements. The last one builds a drawing with a run of list
 * pages and follows the master page through lookup, copying and reset.
 */
#include "DocumentTestHelpers.h"

#include "document/ListMaster.h"

#include <gtest/gtest.h>

using namespace doctest;

TEST(ListMaster, PartMasterKeys)
{
    TPartMaster Comp(pf_Comp);
    EXPECT_EQ(Comp.DataNo1(), 61);
    EXPECT_EQ(Comp.SortField1(), tt_SymbolName);
    EXPECT_EQ(Comp.DataNo2(), 63);
    EXPECT_EQ(Comp.SortField2(), tt_SymbolArticle);
    EXPECT_EQ(Comp.NameOrder(), 291);
    EXPECT_TRUE(Comp.IncludeAdditionals());

    TPartMaster Part(pf_Part);
    Part.SetDataNo1(70);
    EXPECT_EQ(Part.SortField1(), tt_SymbolArticle);
    // Setting a sort field also sets its data number, here 62 for the type.
    Part.SetSortField2(tt_SymbolType);
    EXPECT_EQ(Part.DataNo2(), 62);
    // Zero is not taken as a name order; 291 stays in force.
    Part.SetNameOrder(0);
    EXPECT_EQ(Part.NameOrder(), 291);
    std::unique_ptr<TPartMaster> Copy(Part.Copy());
    EXPECT_EQ(Copy->DataNo1(), 63); // 70 does not follow from the sort field
    EXPECT_EQ(Copy->DataNo2(), 62);
}

TEST(ListMaster, ConnMasterKeys)
{
    TConnMaster Plc(pf_PLC);
    Plc.SetSortField(tt_PinLabel);
    EXPECT_EQ(Plc.DataNo(), 207);
    // The link works both ways here: a label gives 207, and 206 gives the function. It also
    // depends on the list type, since the same label gives 2 for a cable list.
    Plc.SetDataNo(206);
    EXPECT_EQ(Plc.SortField(), tt_PinFunction);
    TConnMaster Cable(pf_Cable);
    EXPECT_TRUE(Cable.SymbOrder());
    Cable.SetSortField(tt_PinLabel);
    EXPECT_EQ(Cable.DataNo(), 2);
    EXPECT_TRUE(Plc.OnlyOncePerSignal());
    EXPECT_TRUE(Plc.OnlyOncePerSignalSignalOnly());
}

TEST(ListMaster, SeparationSettings)
{
    TConnMaster M(pf_Term);
    struct TCase {
        const char* Text;
        int Stored;
    };
    // Text that is no number and the too large 300 both end as 1, while -5 and 127 are stored as
    // they are.
    for (const TCase& C : {TCase{"300", 1}, TCase{"x", 1}, TCase{"-5", -5}, TCase{"127", 127}}) {
        SCOPED_TRACE(C.Text);
        M.SetStringSeparationLines(C.Text);
        EXPECT_EQ(M.SeparationLines(), C.Stored);
    }
    M.SetIntegerListSeparation(ls_Lines);
    M.SetIntegerListSeparation(3);
    EXPECT_EQ(M.ListSeparation(), ls_Lines);
    // Separation by lines with a count of 0 does not count as separation, but the don't-break
    // setting alone does.
    M.SetSeparationLines(0);
    EXPECT_FALSE(M.AnyListSeparation());
    M.SetDontBreak(true);
    EXPECT_TRUE(M.AnyListSeparation());
}

TEST(ListMaster, DataListReplacesLeadingPercentLinesOnly)
{
    TLocalUserData D;
    for (const char* S : {"%1", "x", "%7", " %0"})
        D.Add(S);
    TStringList L;
    for (const char* S : {"zero", "one", "two"})
        L.Add(S);
    // The number after the percent sign is a zero-based index, so %1 takes "one". %7 has no entry
    // in a list of three and stays, as does " %0", which starts with a space.
    EXPECT_TRUE(D.SetDataList(&L));
    EXPECT_EQ(D.Strings(0), "one");
    EXPECT_EQ(D.Strings(1), "x");
    EXPECT_EQ(D.Strings(2), "%7");
    EXPECT_EQ(D.Strings(3), " %0");
}

TEST(ListMaster, CriteriaCombineAndMatch)
{
    const auto Make = [](Integer ADataNo, TOpp AOpp, const QString& AText) {
        auto* C = new TCriteria();
        C->SetDataNo(ADataNo);
        C->SetOpp(AOpp);
        C->SetCritText(AText);
        return C;
    };
    std::unique_ptr<TCriteria> Art(Make(63, op_Equal, "4711*"));
    // The star stands for any ending, but the text must match from its first character.
    EXPECT_TRUE(Art->CheckCriteria("4711-a"));
    EXPECT_FALSE(Art->CheckCriteria("x4711"));
    std::unique_ptr<TCriteria> Type(Make(62, op_Greater, "K9"));
    // Plain text order would put K10 before K9; the numbers within the names are compared by
    // value.
    EXPECT_TRUE(Type->CheckCriteria("K10"));
    // An unknown operator text leaves the previous operator in place.
    Type->SetStringOpp("=>");
    EXPECT_EQ(Type->Opp(), op_Greater);
    Type->SetStringOpp("<>");
    EXPECT_EQ(Type->Opp(), op_NotEqual);

    TCriterias L;
    L.Add(Make(61, op_Equal, "K1"));
    L.Add(Make(63, op_Equal, "A*"));
    TStringList Row;
    for (const char* S : {"K2", "A7", "T"})
        Row.Add(S);
    // Columns 0, 1 and 2 supply the values. K2 fails the first criterion and A7 meets the second,
    // so the row fails while both are required and passes once the first is joined by "or".
    EXPECT_FALSE(L.CheckStringListData(&Row, 0, 1, 2));
    L.Criteria(0)->SetOrCriteria(true);
    EXPECT_TRUE(L.CheckStringListData(&Row, 0, 1, 2));
    EXPECT_TRUE(L.CheckStringListData(&Row, -1, -1, -1));
    std::unique_ptr<TCriterias> Copy(L.Copy());
    EXPECT_TRUE(Copy->OrCriterias());
}

TEST(ListMaster, RepeatsAndReplaces)
{
    TRepeats R;
    auto* Rep = new TRepeat();
    Rep->SetDataNo(63);
    Rep->SetRepeatText("\"");
    R.Add(Rep);
    // Two repeats for the same data number: the first one decides, so "never" must not appear in
    // the output.
    auto* Second = new TRepeat();
    Second->SetDataNo(63);
    Second->SetRepeatText("never");
    R.Add(Second);
    QStringList Printed;
    // Each value is compared with the one before it. The second A and the second B become the
    // repeat mark, but a repeated blank stays blank.
    for (const char* V : {"A", "A", "B", "B", " ", " "}) {
        String Out = V;
        String New;
        if (R.CheckRepeat(63, "", V, New))
            Out = New;
        Printed << Out;
    }
    EXPECT_EQ(Printed, (QStringList{"A", "\"", "B", "\"", " ", " "}));
    R.ClearLastText();
    String New;
    EXPECT_FALSE(R.CheckRepeat(63, "", " ", New));

    TReplaces P;
    auto* Rpl = new TReplace();
    Rpl->SetDataNo(62);
    Rpl->SetDataNo2(64);
    P.Add(Rpl);
    Integer No = 0;
    String Name;
    // A value with visible text keeps its own field; one of spaces only switches to data number
    // 64.
    EXPECT_FALSE(P.CheckReplace(62, "", "value", No, Name));
    EXPECT_TRUE(P.CheckReplace(62, "", "  ", No, Name));
    EXPECT_EQ(No, 64);
}

TEST(ListMaster, MasterPageOfAListRun)
{
    auto D = NewDrawing();
    AddPages(*D, {"1", "K1", "K2", "K3"});
    for (int I = 1; I <= 3; ++I)
        D->Pages()->Page(I)->SetPageFunction(pf_Term);
    // Page 0 is a normal page outside the run and has no master. From page 3 the search goes back
    // to the first page of the run.
    EXPECT_EQ(D->GetMasterPage(0), nullptr);
    TDocPage* M = D->GetMasterPage(3);
    EXPECT_EQ(M, D->Pages()->Page(1));
    ASSERT_NE(M->MasterData(), nullptr);
    EXPECT_TRUE(M->MasterPage());
    EXPECT_EQ(dynamic_cast<TConnMaster*>(M->MasterData())->ListType(), pf_Term);

    // A page marked as master nearer to the asking page wins over the start of the run.
    D->Pages()->Page(2)->SetMasterPage(true);
    EXPECT_EQ(D->GetMasterPage(3), D->Pages()->Page(2));

    std::unique_ptr<TDocPage> C(M->Copy());
    EXPECT_NE(C->MasterData(), nullptr);
    // Returns the number of list pages turned back to normal, three here, and strips their master
    // data and mark.
    EXPECT_EQ(D->Pages()->M_SetPageFunctionNormal(), 3);
    EXPECT_EQ(M->MasterData(), nullptr);
    EXPECT_FALSE(M->MasterPage());
}

#include "ModelTestSupport.h"

#include "model/DefTexts.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"

#include <gtest/gtest.h>

#include <memory>

using namespace modeltest;

namespace {

// A list of a plain line and two part lines (on layers 0, 2 and 3).
class LinesTextsTest : public ::testing::Test {
protected:
    LinesTextsTest()
    {
        StrokeFont();
        Lines.InsertLine(NewLine(0));
        Part1 = NewLine(2);
        Part1->SetLineTexts(new TLineTexts(&Defs));
        Part1->LineTexts()->SetName("<a/@3>");
        Part1->LineTexts()->SetSymbFunction("plain");
        Lines.InsertLine(Part1);
        Part2 = NewLine(3);
        Part2->SetLineTexts(new TLineTexts(&Defs));
        Part2->LineTexts()->SetArticle("<b/@4>");
        Lines.InsertLine(Part2);
    }
    static TGdrLine* NewLine(Byte ALay)
    {
        auto* L = new TGdrLine(2, ls_Solid, 250, 0, 0);
        L->AddLinePoint({0, 0, 0});
        L->AddLinePoint({20000, 0, 0});
        L->SetLay(ALay);
        return L;
    }
    TGdrText* Text(TGdrLine* L, TMainTextType AType) const
    {
        return L->LineTexts()->GetLineText(AType);
    }

    TDefTexts Defs;
    TLines Lines;
    TGdrLine* Part1 = nullptr;
    TGdrLine* Part2 = nullptr;
};

} // namespace

TEST_F(LinesTextsTest, DataTagsOfThePartLines)
{
    EXPECT_FALSE(Lines.HasDataTagNos());
    EXPECT_FALSE(Lines.GroupNoFound(5));
    EXPECT_TRUE(Lines.SetDataTagNos());
    EXPECT_TRUE(Lines.HasDataTagNos());
    EXPECT_EQ(Text(Part1, tt_LineName)->TagNo(), 3);
    EXPECT_EQ(Text(Part2, tt_LineArticle)->TagNo(), 4);
    EXPECT_TRUE(Lines.SetDataTagGroup(5, false));
    EXPECT_TRUE(Lines.GroupNoFound(5));
    EXPECT_FALSE(Lines.GroupNoFound(4));
    TDataTagGroups Groups;
    Lines.GetUsedDataTagGrp(Groups);
    EXPECT_EQ(Groups, (TDataTagGroups{5}));

    TStringList Data;
    Data.Add("4");
    Data.Add("B");
    EXPECT_FALSE(Lines.SetDataList(6, &Data, nullptr)) << "another group";
    EXPECT_TRUE(Lines.SetDataList(5, &Data, nullptr));
    EXPECT_EQ(Part2->LineTexts()->Article(), "B");

    // The lines own their texts' entries.
    TTagStrings Tags;
    Integer Next = 0;
    Lines.GetDataList(0, &Tags, nullptr, false, Next);
    EXPECT_EQ(Next, 5);
    EXPECT_EQ(Tags.Count(), 0);
    Lines.GetDataList(5, &Tags, nullptr, false, Next);
    EXPECT_EQ(Next, 0);
    ASSERT_EQ(Tags.Count(), 4);
    EXPECT_EQ(Tags[0], "3");
    EXPECT_EQ(Tags[2], "4");
    ASSERT_NE(Tags.TagObjects(3), nullptr);
    EXPECT_GE(Tags.TagObjects(3)->IndexOf(static_cast<TObject*>(Part2)), 0);

    Lines.ClearDataTagNos();
    EXPECT_FALSE(Lines.HasDataTagNos());
    EXPECT_EQ(Text(Part2, tt_LineArticle)->GroupNo(), 5) << "groups stay";
}

TEST_F(LinesTextsTest, LinkedTextsOfThePartLines)
{
    Text(Part1, tt_LineName)->SetLinkID(7);
    Text(Part2, tt_LineFunction)->SetLinkID(7);
    Text(Part2, tt_LineType)->SetLinkID(8);
    TObject Page, Ref;
    TObjectList* Found = nullptr;
    Lines.LinkIDFindTexts(&Page, &Ref, 9, Found);
    EXPECT_EQ(Found, nullptr);
    Lines.LinkIDFindTexts(&Page, &Ref, 7, Found);
    ASSERT_NE(Found, nullptr);
    ASSERT_EQ(Found->Count(), 6);
    EXPECT_EQ(Found->TKvnObjectList::Items(0), Text(Part1, tt_LineName));
    EXPECT_EQ(Found->TKvnObjectList::Items(1), &Page);
    EXPECT_EQ(Found->TKvnObjectList::Items(2), &Ref);
    EXPECT_EQ(Found->TKvnObjectList::Items(3), Text(Part2, tt_LineFunction));
    Found->FreeKeepObjects();

    TTexts* Linked = nullptr;
    Lines.GetLinkedTexts(Linked);
    ASSERT_NE(Linked, nullptr);
    EXPECT_EQ(Linked->Count(), 3);
    Linked->FreeKeepObjects();
}

TEST_F(LinesTextsTest, FindersTakeTheLineTextTypesAndTheLinesLayer)
{
    TGdrText* Name = Text(Part1, tt_LineName);
    Name->SetPosition({10000, 10000, 0});
    Name->SetInvisible(false);
    Text(Part1, tt_LineFunction)->SetPosition({10000, -10000, 0});
    const TSnap Snap{d_XY, 1000, false, {}};
    struct Case {
        TMainTextType Type;
        Byte Lay;
        bool Found;
    };
    for (const Case& C :
         {Case{tt_LineName, 2, true}, Case{tt_SymbolName, 2, true}, Case{tt_None, 2, true},
          Case{tt_LineName, 0, false}, Case{tt_LineType, 2, false}, Case{tt_FreeText, 2, false}}) {
        Integer FindLay = -2;
        TGdrLine* Line = Part2;
        TGdrText* T = Lines.PosFindLineTextType(C.Type, false, {10200, 9900, 0}, true, C.Lay, Snap,
                                                FindLay, Line);
        EXPECT_EQ(T, C.Found ? Name : nullptr) << C.Type << " on " << int(C.Lay);
        EXPECT_EQ(Line, C.Found ? Part1 : nullptr) << C.Type << " on " << int(C.Lay);
    }
    // A hidden line's texts are not found; the search stops when asked to.
    Integer FindLay = -2;
    TGdrLine* Line = nullptr;
    int Asked = 0;
    EXPECT_EQ(Lines.PosFindLineTextType(tt_LineName, false, {0, 0, 0}, true, 2, Snap, FindLay, Line,
                                        [&] { return ++Asked == 1; }),
              nullptr);
    EXPECT_EQ(Asked, 1);
    Part1->SetVisible(false);
    EXPECT_EQ(Lines.PosFindLineTextType(tt_LineName, false, {10000, 10000, 0}, true, 2, Snap,
                                        FindLay, Line),
              nullptr);
    Part1->SetVisible(true);

    // Area search: invisible texts only when asked for; a text on layer 0 counts on its line's.
    const TLongBox Box{0, 20000, 0, 20000, 0, 0};
    TTexts* Found = nullptr;
    Lines.AreaFindLineTextsTypeInsert(tt_None, Box, 2, false, Found);
    ASSERT_NE(Found, nullptr);
    EXPECT_EQ(Found->Count(), 1);
    EXPECT_EQ(Found->Items(0), Name);
    Lines.AreaFindLineTextsTypeInsert(tt_LineFunction, Box, -1, true, Found);
    EXPECT_EQ(Found->Count(), 2) << "the second line's, at the origin; the first's lies outside";
    EXPECT_EQ(Found->Items(1), Text(Part2, tt_LineFunction));
    Lines.AreaFindLineTextsTypeInsert(tt_LineArticle, Box, -1, true, Found);
    EXPECT_EQ(Found->Count(), 4) << "the invisible article texts at the origin";
    Lines.AreaFindLineTextsTypeInsert(tt_LineName, Box, 3, true, Found);
    EXPECT_EQ(Found->Count(), 5) << "the second line's name counts on layer 3";
    EXPECT_EQ(Found->Items(4), Text(Part2, tt_LineName));
    Found->FreeKeepObjects();
}

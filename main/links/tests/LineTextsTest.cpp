/*
 * Checks how a TSymbTextLink gathers texts and data fields from lines, how it writes them back,
 * and how PlaceLineTexts positions them. Most tests take the same path: build a line from points,
 * fill a link through GetLine or its setters, call SetLine with the fixture's drawing, then read
 * the line again. Because one link keeps its contents between calls, later steps of a test build
 * on the flags and texts set earlier. The expected positions are worked out for a horizontal line
 * from 0 to 20,000.
 */
#include "links/LineTextLayout.h"
#include "links/SymbTextLink.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/model/tests/LineTestSupport.h"
#include "main/model/tests/ModelTestSupport.h"
#include "model/GdrText.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"

#include <gtest/gtest.h>

#include <memory>

using linetest::MakeLine;

namespace {

class LineTextsTest : public testing::Test {
protected:
    // Drawing has a member initializer, which runs before this body, so the drawing already exists
    // when the font is set.
    LineTextsTest() { modeltest::StrokeFont(); }

    std::unique_ptr<TGdrLine> Horizontal() { return Own(MakeLine({{0, 0}, {20000, 0}})); }
    static std::unique_ptr<TGdrLine> Own(TGdrLine* L) { return std::unique_ptr<TGdrLine>(L); }
    // A part line with the four texts Name, Type, Article, Function.
    std::unique_ptr<TGdrLine> PartLine(std::unique_ptr<TGdrLine> L)
    {
        L->CanSetLineTexts(Drawing->DefTexts(), "W1", "F", "A", "T", 1.0);
        return L;
    }
    static TGdrText* Text(const TGdrLine& L, int I)
    {
        TLineTexts* T = L.LineTexts();
        TGdrText* Four[] = {T->NameText(), T->TypeText(), T->ArticleText(), T->FunctionText()};
        return Four[I];
    }

    std::unique_ptr<TDrawing> Drawing = doctest::NewDrawing();
};

// The first field of a line also creates its list; later calls append to it.
TDataField* AddField(TGdrLine& L, const QString& AName, const QString& AValue)
{
    if (!L.DataFields())
        L.SetDataFields(new TDataFields());
    auto* D = new TDataField(AName, 0, 25, 0, to_LB, 0, T3DLongPoint{});
    D->SetDataText(AValue);
    L.DataFields()->Add(D);
    return D;
}

} // namespace

TEST_F(LineTextsTest, APlainLineGathersFourEmptyTexts)
{
    auto Plain = Horizontal(), Part = PartLine(Horizontal());
    TSymbTextLink Link;
    // A line without texts still counts as a gathered one with an empty name, so the name is
    // valid. The part line's W1 then disagrees with it and the name becomes invalid.
    Link.GetLine(Plain.get());
    EXPECT_TRUE(Link.NameValid());
    EXPECT_EQ(Link.Name(), "");
    Link.GetLine(Part.get());
    EXPECT_FALSE(Link.NameValid());
    // The expectation is taken from the part line itself, so it holds whatever quantity such a
    // line starts with.
    EXPECT_TRUE(Link.QuantityValid() == (Part->Quantity() == 0));
}

TEST_F(LineTextsTest, SettingTextsMakesAndKeepsPartLines)
{
    auto L = Horizontal();
    TSymbTextLink Empty;
    Empty.GetLine(L.get());
    Empty.SetLine(nullptr, Drawing.get(), L.get(), 1.0);
    EXPECT_FALSE(L->PartLine()) << "four empty texts leave it plain";

    TSymbTextLink Named;
    Named.SetName("W7");
    Named.SetNameVisible(true);
    // The same line that stayed plain above becomes a part line now that one text is not empty.
    Named.SetLine(nullptr, Drawing.get(), L.get(), 1.0);
    ASSERT_TRUE(L->PartLine());
    TGdrText* Name = L->LineTexts()->NameText();
    EXPECT_EQ(Name->TheText(), "W7");
    EXPECT_TRUE(Name->Visible());
    EXPECT_NE(Name->Position().X, 0) << "the new visible name is laid out";
    EXPECT_EQ(Name->Origin(), to_LB);
}

TEST_F(LineTextsTest, DefaultOrderAndCentredGroups)
{
    auto L = PartLine(Horizontal());
    std::array<TLineTextEntry, 4> E;
    // The number gives the order within a group and its sign the side: type 1, article 2 and name
    // 3 go above the line, function -1 goes below.
    const std::array<Integer, 4> Pos = LineTextOrderPositions();
    EXPECT_EQ(Pos, (std::array<Integer, 4>{3, 1, 2, -1}));
    // Name and type above (widths 6,000 and 10,000 with the distance), function below.
    const Integer Width[4] = {6000, 10000, 0, 5000};
    // Only the article (index 2) is marked invisible, so its order 2 leaves no gap between type
    // and name.
    for (int I = 0; I < 4; ++I)
        E[I] = {Text(*L, I), false, {}, I != 2, Pos[I], Width[I]};
    PlaceLineTexts(*L, E, true, 1.0);
    // The middle of the line from 0 to 20,000.
    const Integer Anchor = 10000;
    // The group above is 16,000 - 3,500 = 12,500 wide: it starts 6,250 before the anchor; the
    // type (order 1) comes first, then the name (order 3).
    EXPECT_EQ(Text(*L, 1)->Position().X, Anchor - 6250);
    // The name follows the type's full width of 10,000: 3,750 + 10,000 = 13,750.
    EXPECT_EQ(Text(*L, 0)->Position().X, Anchor - 6250 + 10000);
    EXPECT_EQ(Text(*L, 0)->Position().Y, 750);
    EXPECT_EQ(Text(*L, 3)->Position().Y, -750);
    // Alone in its group, the function is 5,000 - 3,500 = 1,500 wide, so it starts 750 before the
    // anchor, at 9,250.
    EXPECT_EQ(Text(*L, 3)->Position().X, Anchor - 750) << "the function below, centred";
    EXPECT_EQ(Text(*L, 3)->Origin(), to_LT);
    EXPECT_FALSE(Text(*L, 2)->Visible());
    EXPECT_EQ(Text(*L, 2)->Position(), (T3DLongPoint{0, 0, 0})) << "invisible: not moved";
}

TEST_F(LineTextsTest, KeptPositionsUnlessReplaced)
{
    auto L = PartLine(Horizontal());
    TGdrText* Name = L->LineTexts()->NameText();
    Name->SetVisible(true);
    // A recognisable position that the layout would not be expected to produce, so any new
    // placement shows.
    Name->SetPosition({1, 2, 0});
    TSymbTextLink Link;
    Link.SetName("W2");
    // The name is already visible, so only its text changes and its place is kept.
    Link.SetLine(nullptr, Drawing.get(), L.get(), 1.0);
    EXPECT_EQ(Name->TheText(), "W2");
    EXPECT_EQ(Name->Position(), (T3DLongPoint{1, 2, 0}));
    Link.SetReplaceLineTexts(true);
    Link.SetLine(nullptr, Drawing.get(), L.get(), 1.0);
    EXPECT_NE(Name->Position(), (T3DLongPoint{1, 2, 0}));

    // An invisible entry gets its text and visibility, never a position.
    TGdrText* Article = L->LineTexts()->ArticleText();
    // The replace request is still set on the link, so this shows that being invisible wins over
    // it.
    Article->SetPosition({5, 5, 0});
    Link.SetArticle("ART");
    Link.SetArticleVisible(false);
    Link.SetLine(nullptr, Drawing.get(), L.get(), 1.0);
    EXPECT_EQ(Article->TheText(), "ART");
    EXPECT_FALSE(Article->Visible());
    EXPECT_EQ(Article->Position(), (T3DLongPoint{5, 5, 0}));
}

TEST_F(LineTextsTest, TextDirectionFollowsTheLongestSegment)
{
    struct TCase {
        std::initializer_list<std::pair<Integer, Integer>> Points;
        Integer Direction;
    };
    // Directions are in tenths of a degree. Up and down both give 900, so the drawing sense of a
    // vertical line does not matter. For 20,000 by 10,000 the angle is atan(0.5) = 26.565 degrees,
    // rounded to 266.
    for (const TCase& C : {TCase{{{0, 0}, {0, 20000}}, 900}, TCase{{{0, 20000}, {0, 0}}, 900},
                           TCase{{{0, 0}, {20000, 0}}, 0}, TCase{{{0, 0}, {20000, 10000}}, 266}}) {
        auto L = PartLine(Own(MakeLine(C.Points)));
        TSymbTextLink Link;
        Link.SetNameVisible(true);
        Link.SetReplaceLineTexts(true);
        Link.SetLine(nullptr, Drawing.get(), L.get(), 1.0);
        EXPECT_EQ(L->LineTexts()->NameText()->Direction(), C.Direction);
    }
}

TEST_F(LineTextsTest, DataFieldsAreMergedByName)
{
    TLines Lines;
    TGdrLine* A = MakeLine({{0, 0}, {20000, 0}});
    TGdrLine* B = MakeLine({{0, 0}, {20000, 0}});
    Lines.Add(A);
    Lines.Add(B);
    AddField(*A, "CAB", "A");
    AddField(*A, "LEN", "5");
    AddField(*B, "CAB", "B");
    AddField(*B, "LEN", "5");
    AddField(*B, "ONLY", "x");
    TSymbTextLink Link;
    Link.GetLines(&Lines);
    // Five fields were added, but CAB and LEN occur on both lines and are merged, which leaves
    // three.
    ASSERT_EQ(Link.LineDataFields()->Count(), 3);
    EXPECT_FALSE(Link.LineDatafieldsValid(0)) << "CAB differs";
    EXPECT_TRUE(Link.LineDatafieldsValid(1)) << "LEN agrees";
    EXPECT_FALSE(Link.LineDatafieldsValid(2)) << "ONLY is on one line only";
    // An index past the last field answers false.
    EXPECT_FALSE(Link.LineDatafieldsValid(7));

    auto C = Horizontal();
    // ONLY was invalid after gathering; setting it valid by hand lets it be written with its new
    // value.
    Link.SetLineDatafieldsValid(2, true);
    static_cast<TDataField*>(Link.LineDataFields()->Items(2))->SetDataText("y");
    Link.SetLineDataFieldsChanged(true);
    Link.SetLine(nullptr, Drawing.get(), C.get(), 1.0);
    ASSERT_NE(C->DataFields(), nullptr);
    // The target had no fields, so they are created on it. CAB is still invalid and is left out.
    ASSERT_EQ(C->DataFields()->Count(), 2) << "the valid fields LEN and ONLY";
    EXPECT_EQ(C->DataFields()->NameFindDataField("ONLY")->DataStr(), "y");
}

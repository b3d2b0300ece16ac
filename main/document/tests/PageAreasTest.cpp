/*
 * Checks how a page takes in the contents of a selection area and looks after the numbered
 * template entries that come with it. Lines and texts move from the area to the page, while name,
 * article, link and tag values are written to the page's application data under keys ending in the
 * section number. Tagged texts carry the same number as their group, and this decides which
 * entries are still in use and which number is free next. Another set of tests cuts from an area
 * the stretches that already lie on the page's wires.
 */
#include "DocumentTestHelpers.h"

#include "main/model/tests/ModelTestSupport.h"
#include "main/symbols/tests/SymbolTestHelpers.h"
#include "model/ApplicationData.h"
#include "model/GdrText.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/LineIndex.h"
#include "model/Lines.h"
#include "model/Texts.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/RegisterSymbols.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace doctest;

namespace {

const QString Templates = QStringLiteral("[DataTemplates]");

// A frame line: the page's line search must not take it for a wire.
class TFrameLine : public TGdrLine {
public:
    TFrameLine() : TGdrLine(2, ls_Solid, 250, 0, 0) {}
    TObjectType LineObjectType() const override { return ot_RefFrame; }
};

// Adds the points to ALine when one is given, otherwise to a new line sized for them. The caller
// gets a raw pointer and has to hand it on, as the tests do with InsertLine.
TGdrLine* Wire(std::initializer_list<T3DLongPoint> APoints, TGdrLine* ALine = nullptr)
{
    TGdrLine* L = ALine ? ALine : new TGdrLine(int(APoints.size()), ls_Solid, 250, 0, 0);
    for (const T3DLongPoint& P : APoints)
        L->AddLinePoint(P);
    return L;
}

// The group number links the text to the template entries of the same number: a text of group 3
// keeps Sec3 and its companions when unused sections are removed.
TGdrText* Tagged(const QString& AText, Integer AGroup)
{
    auto* T = new TGdrText(AText, 0, 250, 0, to_LB, 0, {0, 0, 0});
    T->SetTextType(tt_FreeText);
    T->SetDataTagNo();
    T->SetGroupNo(AGroup);
    return T;
}

// Copies the point positions, so that tests compare geometry by value and not by line object. A
// null list gives an empty result, like a list without lines.
std::vector<std::vector<T3DLongPoint>> Shapes(const TLines* ALines)
{
    std::vector<std::vector<T3DLongPoint>> R;
    for (int I = 0; ALines && I < ALines->Count(); ++I) {
        R.emplace_back();
        for (int K = 0; K < ALines->Line(I)->Count(); ++K)
            R.back().push_back(ALines->Line(I)->Point(K)->Position());
    }
    return R;
}

// P is borrowed from D and ends with it. Settings is declared first, so it is in place before the
// drawing is made and is destroyed after it.
struct PageAreasTest : ::testing::Test {
    PageAreasTest()
    {
        RegisterSymbols();
        modeltest::StrokeFont();
        D = NewDrawing();
        AddPages(*D, {"1"});
        P = D->Pages()->Page(0);
    }
    modeltest::TTestSettings Settings;
    std::unique_ptr<TDrawing> D;
    TDocPage* P = nullptr;
};

} // namespace

// The area's section number, 2, becomes the suffix of the keys on the page: Sec2, DBart2,
// SecLink2, Tag2 and Val2. The objects themselves change lists, so the area must end up empty.
TEST_F(PageAreasTest, InsertedAreaMovesItsObjectsAndRecordsItsTemplate)
{
    TSelectArea A;
    A.InsertLine(Wire({{0, 0, 0}, {1000, 0, 0}}));
    auto* T = new TGdrText("t", 0, 250, 0, to_LB, 0, {0, 0, 0});
    T->SetTextType(tt_FreeText);
    A.InsertText(T);
    A.SetSubSecNo(2);
    // Folder and extension are dropped on the way: this path is recorded under Sec2 as Motor.
    A.SetSubDrawing("/lib/sub/Motor.kvs");
    A.SetSubDrawingArticle("ART-9");
    A.SetSecLinkNo(5);
    TStringList Values;
    Values.Add("Titles=A;B");
    Values.Add("8=x;y");
    // The area keeps its values under number 0; the page files them under section 2.
    A.SetDataTagValues(0, &Values);
    A.ApplicationData()->WriteString("[ModelTag]", "Tag", "<Model/@7>");
    A.SetSubModelTagVal("B");
    P->InsertArea(&A, nullptr);

    EXPECT_EQ(A.Lines()->Count(), 0);
    EXPECT_EQ(A.Texts()->Count(), 0);
    ASSERT_EQ(P->Lines()->Count(), 1);
    EXPECT_EQ(P->Texts()->Count(), 1);
    const TApplicationData& Data = *P->ApplicationData();
    EXPECT_EQ(Data.ReadString(Templates, "Sec2", ""), "Motor");
    EXPECT_EQ(Data.ReadString(Templates, "DBart2", ""), "ART-9");
    EXPECT_EQ(Data.ReadInteger(Templates, "SecLink2", 0), 5);
    EXPECT_EQ(Data.ReadString("[ModelTag]", "Tag2", ""), "<Model/@7>");
    EXPECT_EQ(Data.ReadString("[ModelTag]", "Val2", ""), "B");
    const std::unique_ptr<TStringList> Copied(P->GetDataTagValues(2));
    ASSERT_NE(Copied, nullptr);
    EXPECT_EQ(Copied->Count(), 2);

    // No section number, a blank name or a blank article record less.
    const struct {
        const char* Case;
        Integer SecNo;
        const char* Name;
        const char* Article;
        bool Sec, Art;
    } Rows[] = {
        {"section 0", 0, "X", "A", false, false},
        {"blank name", 3, " ", "A", false, false},
        {"blank article", 3, "X", "", true, false},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Case);
        std::unique_ptr<TDocPage> Q(NewPage("9"));
        TSelectArea B;
        B.SetSubSecNo(R.SecNo);
        B.SetSubDrawing(R.Name);
        B.SetSubDrawingArticle(R.Article);
        Q->InsertArea(&B, nullptr);
        const TApplicationData& QD = *Q->ApplicationData();
        EXPECT_EQ(QD.KeyExists(Templates, QStringLiteral("Sec%1").arg(R.SecNo)), R.Sec);
        EXPECT_EQ(QD.KeyExists(Templates, QStringLiteral("DBart%1").arg(R.SecNo)), R.Art);
        // SecLink is expected to go with the article. Section 3 with a blank article thus leaves
        // Sec3 alone, without DBart3 or SecLink3.
        EXPECT_EQ(QD.KeyExists(Templates, QStringLiteral("SecLink%1").arg(R.SecNo)), R.Art);
    }
}

// The next free number is the lowest from 1 upwards that is taken neither by a template entry nor
// by the group of a text on the page.
TEST_F(PageAreasTest, NextFreeDataTagGroup)
{
    EXPECT_EQ(P->NextFreeDataTagGrp(), 1);
    P->ApplicationData()->WriteString(Templates, "Sec1", "a");
    P->ApplicationData()->WriteString(Templates, "Sec2", "b");
    EXPECT_EQ(P->NextFreeDataTagGrp(), 3);
    P->ClearDataTemplateSection();
    EXPECT_FALSE(P->ApplicationData()->SectionExists(Templates));
    P->InsertText(Tagged("<a/@1>", 1));
    P->InsertText(Tagged("<b/@2>", 3));
    EXPECT_EQ(P->NextFreeDataTagGrp(), 2);
    P->InsertText(Tagged("<c/@3>", 255));
    P->InsertText(Tagged("<d/@4>", 2));
    // Taken are now 1, 2, 3 and 255. The search counts up from the bottom, so the high group does
    // not push the result beyond it.
    EXPECT_EQ(P->NextFreeDataTagGrp(), 4);
}

// The call changes the area and returns whether anything was cut. A repeat on the trimmed area
// must return false, although the cut end at (4000, 0) still touches the page's wire.
TEST_F(PageAreasTest, RemoveRedundantLines)
{
    P->InsertLine(Wire({{0, 0, 0}, {10000, 0, 0}}));
    P->InsertLine(Wire({{0, 5000, 0}, {10000, 5000, 0}}, new TFrameLine));
    TSelectArea A;
    // First segment on the page's wire, then away from it: only that segment goes.
    A.InsertLine(Wire({{2000, 0, 0}, {4000, 0, 0}, {4000, 3000, 0}, {6000, 3000, 0}}));
    // On the page's wire entirely: the line goes.
    A.InsertLine(Wire({{6000, 0, 0}, {8000, 0, 0}}));
    // On the frame: stays.
    A.InsertLine(Wire({{1000, 5000, 0}, {3000, 5000, 0}}));
    EXPECT_TRUE(P->RemoveRedundantLines(&A));
    // The first line lost its first stretch: what is left starts at the cut point.
    using TShape = std::vector<T3DLongPoint>;
    EXPECT_THAT(Shapes(A.Lines()), ::testing::UnorderedElementsAre(
                                       TShape{{4000, 0, 0}, {4000, 3000, 0}, {6000, 3000, 0}},
                                       TShape{{1000, 5000, 0}, {3000, 5000, 0}}));
    EXPECT_FALSE(P->RemoveRedundantLines(&A));
}

// A stretch removed from the middle splits the line: four points become two lines, one ending at
// (2000, 0), the other starting at (5000, 0), and the area's list grows from one entry to two.
TEST_F(PageAreasTest, RemoveRedundantLinesCutsInsideALine)
{
    P->InsertLine(Wire({{0, 0, 0}, {10000, 0, 0}}));
    TSelectArea A;
    A.InsertLine(Wire({{2000, 3000, 0}, {2000, 0, 0}, {5000, 0, 0}, {5000, 3000, 0}}));
    EXPECT_TRUE(P->RemoveRedundantLines(&A));
    using TShape = std::vector<T3DLongPoint>;
    EXPECT_THAT(Shapes(A.Lines()),
                ::testing::UnorderedElementsAre(TShape{{2000, 3000, 0}, {2000, 0, 0}},
                                                TShape{{5000, 0, 0}, {5000, 3000, 0}}));
}

// With few lines the page's list is walked, with many its search grid answers: both must find
// the first line in list order where wires meet, and nothing from wires far away.
TEST_F(PageAreasTest, RemoveRedundantLinesAlikeWithAndWithoutTheSearchGrid)
{
    using TShape = std::vector<T3DLongPoint>;
    // With 0 the page holds three wires, with 400 it holds 403, which is enough for the grid to be
    // built.
    for (const int Far : {0, 400}) {
        SCOPED_TRACE(Far);
        std::unique_ptr<TDrawing> Dr = NewDrawing();
        AddPages(*Dr, {"1"});
        TDocPage* Pg = Dr->Pages()->Page(0);
        // These wires start at Y 100000 and follow in steps of 1000. They come first in the list,
        // ahead of the three wires that matter.
        for (int I = 0; I < Far; ++I)
            Pg->InsertLine(Wire({{200000, 100000 + I * 1000, 0}, {210000, 100000 + I * 1000, 0}}));
        // Two wires meeting at (5000, 0), and an oblique one.
        Pg->InsertLine(Wire({{0, 0, 0}, {5000, 0, 0}}));
        Pg->InsertLine(Wire({{5000, 0, 0}, {5000, 8000, 0}}));
        // Rises 1 for every 2 in X, so (22000, 1000) and (24000, 2000) lie exactly on it.
        Pg->InsertLine(Wire({{20000, 0, 0}, {26000, 3000, 0}}));
        TSelectArea A;
        // Starts at the meeting point, where the horizontal wire comes first: stays.
        A.InsertLine(Wire({{5000, 0, 0}, {5000, 2000, 0}}));
        // On the vertical wire: goes.
        A.InsertLine(Wire({{5000, 3000, 0}, {5000, 5000, 0}}));
        // Along the oblique wire: goes; beside the far wires but off them: stays.
        A.InsertLine(Wire({{22000, 1000, 0}, {24000, 2000, 0}}));
        A.InsertLine(Wire({{200000, 100500, 0}, {210000, 100500, 0}}));
        const std::uint64_t Builds = TLineIndex::Builds();
        EXPECT_TRUE(Pg->RemoveRedundantLines(&A));
        EXPECT_EQ(TLineIndex::Builds() > Builds, Far > 0);
        EXPECT_THAT(Shapes(A.Lines()), ::testing::UnorderedElementsAre(
                                           TShape{{5000, 0, 0}, {5000, 2000, 0}},
                                           TShape{{200000, 100500, 0}, {210000, 100500, 0}}));
    }
}

// GetSecNo looks from a link number back to the section whose SecLink entry holds it, and gives -1
// when there is none. The removal keeps the sections whose number occurs as a group of a text on
// the page.
TEST_F(PageAreasTest, UnusedTemplatesAreRemovedAndLinksFound)
{
    TApplicationData& Data = *P->ApplicationData();
    for (Integer N : {1, 2, 3}) {
        Data.WriteString(Templates, QStringLiteral("Sec%1").arg(N), "s");
        Data.WriteString(Templates, QStringLiteral("DBart%1").arg(N), "a");
        Data.WriteInteger(Templates, QStringLiteral("SecLink%1").arg(N), N == 3 ? 55 : N);
        Data.WriteString("[ModelTag]", QStringLiteral("Tag%1").arg(N), "<m/@9>");
        Data.WriteString("[ModelTag]", QStringLiteral("Val%1").arg(N), "v");
        TStringList V;
        V.Add("Titles=a;b");
        V.Add("9=1;2");
        // Stored in a section per number, such as [TagValues2], which must go together with the
        // keys of section 2.
        P->SetDataTagValues(N, &V);
    }
    Data.WriteInteger(Templates, "SecLink4", 5);
    EXPECT_EQ(P->GetSecNo(5), 4);
    EXPECT_EQ(P->GetSecNo(55), 3);
    EXPECT_EQ(P->GetSecNo(6), -1);

    P->InsertText(Tagged("<a/@1>", 1));
    P->InsertText(Tagged("<c/@2>", 3));
    P->RemoveUnUsedSubDrawingSections();
    for (Integer N : {1, 3}) {
        SCOPED_TRACE(N);
        EXPECT_TRUE(Data.KeyExists(Templates, QStringLiteral("Sec%1").arg(N)));
        EXPECT_TRUE(Data.KeyExists(Templates, QStringLiteral("DBart%1").arg(N)));
        EXPECT_TRUE(Data.KeyExists("[ModelTag]", QStringLiteral("Val%1").arg(N)));
        EXPECT_TRUE(Data.SectionExists(QStringLiteral("[TagValues%1]").arg(N)));
    }
    for (const char* Key : {"Sec2", "DBart2", "SecLink2"})
        EXPECT_FALSE(Data.KeyExists(Templates, Key)) << Key;
    EXPECT_FALSE(Data.KeyExists("[ModelTag]", "Tag2"));
    EXPECT_FALSE(Data.KeyExists("[ModelTag]", "Val2"));
    EXPECT_FALSE(Data.SectionExists("[TagValues2]"));
}

// Texts are moved one at a time in list order. When the second one throws, the first is already on
// the page and the other two are still in the area, so no text is in both lists or in neither.
TEST_F(PageAreasTest, AFailedInsertionLeavesEveryObjectInOneList)
{
    // A data field among the free texts cannot enter a page without data fields.
    TSelectArea A;
    const auto Text = [](TMainTextType AType) {
        auto* T = new TGdrText("t", 0, 250, 0, to_LB, 0, {0, 0, 0});
        T->SetTextType(AType);
        return T;
    };
    TGdrText* First = Text(tt_FreeText);
    TGdrText* Bad = Text(tt_DataField);
    TGdrText* Last = Text(tt_FreeText);
    // The list is filled directly, which fixes the order: the data field must stand between the
    // two free texts to stop the move halfway.
    A.SetTexts(new TTexts);
    A.Texts()->Add(First);
    A.Texts()->Add(Bad);
    A.Texts()->Add(Last);
    EXPECT_THROW(P->InsertArea(&A, nullptr), EInvalidOpException);
    ASSERT_EQ(P->Texts()->Count(), 1);
    EXPECT_EQ(P->Texts()->Items(0), First);
    ASSERT_EQ(A.Texts()->Count(), 2);
    EXPECT_EQ(A.Texts()->Items(0), Bad);
    EXPECT_EQ(A.Texts()->Items(1), Last);
}

// Runs the whole course: three insertions, the removal of the one text of section 2, then the
// clearing of unused sections. Sections 1 and 3 must come through with their values intact, and 2
// is then the next free number.
TEST_F(PageAreasTest, InsertedAreasKeepTheirTemplatesWhileTheirObjectsStay)
{
    std::vector<TGdrText*> Carriers;
    for (Integer N : {1, 2, 3}) {
        TSelectArea A;
        TGdrText* T = Tagged(QStringLiteral("<m%1/@1>").arg(N), N);
        A.InsertText(T);
        // The pointer stays good after the insertion because the page takes over the object
        // itself.
        Carriers.push_back(T);
        A.SetSubSecNo(N);
        A.SetSubDrawing(QStringLiteral("/lib/Sub%1.kvs").arg(N));
        A.SetSubDrawingArticle(QStringLiteral("ART-%1").arg(N));
        A.SetSecLinkNo(10 + N);
        TStringList Values;
        Values.Add("Titles=A;B");
        Values.Add("8=x;y");
        A.SetDataTagValues(0, &Values);
        A.ApplicationData()->WriteString("[ModelTag]", "Tag", "<Model/@7>");
        A.SetSubModelTagVal(QStringLiteral("M%1").arg(N));
        P->InsertArea(&A, nullptr);
    }
    EXPECT_EQ(P->NextFreeDataTagGrp(), 4);
    P->RemoveText(nullptr, Carriers[1], true);
    P->RemoveUnUsedSubDrawingSections();
    const TApplicationData& Data = *P->ApplicationData();
    for (Integer N : {1, 3}) {
        SCOPED_TRACE(N);
        EXPECT_EQ(Data.ReadString(Templates, QStringLiteral("Sec%1").arg(N), ""),
                  QStringLiteral("Sub%1").arg(N));
        EXPECT_EQ(Data.ReadString(Templates, QStringLiteral("DBart%1").arg(N), ""),
                  QStringLiteral("ART-%1").arg(N));
        EXPECT_EQ(Data.ReadInteger(Templates, QStringLiteral("SecLink%1").arg(N), 0), 10 + N);
        EXPECT_EQ(Data.ReadString("[ModelTag]", QStringLiteral("Val%1").arg(N), ""),
                  QStringLiteral("M%1").arg(N));
    }
    for (const char* Key : {"Sec2", "DBart2", "SecLink2"})
        EXPECT_FALSE(Data.KeyExists(Templates, Key)) << Key;
    EXPECT_FALSE(Data.KeyExists("[ModelTag]", "Val2"));
    EXPECT_EQ(P->NextFreeDataTagGrp(), 2);
}

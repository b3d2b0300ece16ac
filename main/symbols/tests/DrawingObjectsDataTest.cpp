/*
 * Checks how a drawing container exchanges data lists with the texts that carry data tags. Such a
 * list alternates tag number and value, so "3", "K1" fills the text "/@3" of the group asked for.
 * The fixture puts tagged texts into the container, and Models adds application data through which
 * a model name stands for a set of tag values. Tests that filter by model therefore call Models
 * first, then either write a list into the texts or read back the tags still to be answered.
 */
#include "SymbolTestHelpers.h"

#include "designations/RefIDStrings.h"
#include "model/Texts.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/DrawingObjects.h"

#include <gtest/gtest.h>

#include <memory>

using namespace symtest;
using namespace modeltest;

namespace {

// Copies the strings so that a whole list can be compared, and printed on failure, in one
// expectation.
QStringList Items(const TStrings& L)
{
    QStringList R;
    for (int I = 0; I < L.Count(); ++I)
        R << L.Strings(I);
    return R;
}

// A container with free texts carrying data tags ("/@n") in groups.
class DrawingObjectsDataTest : public ::testing::Test {
protected:
    DrawingObjectsDataTest()
    {
        StrokeFont();
        // Tagged adds to D.Texts(), so the list has to be in place before a test body runs.
        D.SetTexts(new TTexts(4));
    }
    TGdrText* Tagged(const QString& ATag, Integer AGroup)
    {
        auto* T = new TGdrText(ATag, 0, 25, 0, to_LB, 0, T3DLongPoint{});
        T->SetTextType(tt_FreeText);
        // The tag number is read from the text itself, so ATag has to be in place by now. The
        // container keeps the text, and the returned pointer is only for looking at it.
        T->SetDataTagNo();
        T->SetDataTagGroup(AGroup, false);
        D.Texts()->Add(T);
        return T;
    }
    // Model tag "/@1" of group 0, models Small and Large; tag 3 per model, tag 4 asked.
    void Models(const QString& ACurrent = QString())
    {
        auto* A = new TApplicationData;
        A->WriteString("[ModelTag]", "Tag", "/@1");
        A->WriteString("[ModelTag]", "Val", ACurrent);
        // Titles and tag values are matched by position: Small takes A and Large takes B. The
        // quotes round Large are not part of the name.
        A->WriteString("[TagValues]", "Titles", "Small;\"Large\"");
        A->WriteString("[TagValues]", "3", "A;B");
        // "/?" marks a value that the model leaves open, here for both models.
        A->WriteString("[TagValues]", "4", "/?;/?");
        D.SetApplicationData(A);
    }

    TDrawingObjects D;
    TRefIDSyntax Syntax;
};

} // namespace

TEST_F(DrawingObjectsDataTest, SetDataListFillsTheGroupsTextsAndAnEmptyListChangesNothing)
{
    TGdrText* T = Tagged("/@3", 0);
    TStringList Empty;
    String Model;
    EXPECT_FALSE(D.SetDataList(0, &Empty, nullptr, true, false, Model));
    EXPECT_EQ(T->TheText(), "/@3");
    TStringList Data;
    // The blanks are there on purpose: the call trims the caller's own list as well as what it
    // writes into the text.
    Data.Add(" 3 ");
    Data.Add("  K1 ");
    EXPECT_TRUE(D.SetDataList(0, &Data, nullptr, true, false, Model));
    EXPECT_EQ(Items(Data), (QStringList{"3", "K1"}));
    EXPECT_EQ(T->TheText(), "K1");
}

TEST_F(DrawingObjectsDataTest, ModelFilterExpandsTheChosenModel)
{
    Models();
    struct TRow {
        QString Given, Model;
        QStringList Out;
    } Rows[] = {{"Large", "Large", {"3", "B", "5", "x"}},
                {"sma", "Small", {"3", "A", "5", "x"}}, // the beginning of a name, any case
                {"none", "none", {"5", "x"}}};
    // The list given is "1", the name, "5", "x". The pair of model tag 1 is replaced by the tags
    // the model knows, so "Large" gives "3", "B", and the foreign pair "5", "x" passes through. An
    // unknown name just loses its pair.
    for (const TRow& R : Rows) {
        SCOPED_TRACE(qPrintable(R.Given));
        TStringList In, Out;
        for (const QString& S : {QString("1"), R.Given, QString("5"), QString("x")})
            In.Add(S);
        String Model;
        D.FilterModelDataList(0, &In, &Out, Model);
        EXPECT_EQ(Model, R.Model);
        // The name found is written back into the input list too, so "sma" becomes "Small" there.
        EXPECT_EQ(In.Strings(1), R.Model);
        EXPECT_EQ(Items(Out), R.Out);
    }
    // Without a model tag everything passes.
    TStringList In, Out;
    In.Add("1");
    In.Add("Large");
    String Model;
    // The models are still set, but their tag belongs to group 0 and not to group 7.
    D.FilterModelDataList(7, &In, &Out, Model);
    EXPECT_EQ(Items(Out), (QStringList{"1", "Large"}));
}

TEST_F(DrawingObjectsDataTest, SetDataListThroughTheModelFilter)
{
    Models();
    TGdrText* T = Tagged("/@3", 0);
    TStringList Data;
    Data.Add("1");
    Data.Add("large");
    String Model;
    // The filter turns "1", "large" into "3", "B" before the texts are filled, which is how the
    // text of tag 3 gets its value without being named in Data.
    EXPECT_TRUE(D.SetDataList(0, &Data, nullptr, false, true, Model));
    EXPECT_EQ(Model, "Large");
    EXPECT_EQ(T->TheText(), "B");
}

TEST_F(DrawingObjectsDataTest, ModelDataListAsksOnlyTheOpenTagsAndTheModel)
{
    Models("Small");
    Tagged("/@3", 0);
    Tagged("/@4", 0);
    TTagStrings Values;
    TStringList Names;
    Integer Next = 0;
    D.GetModelDataList(Syntax, 0, &Values, &Names, false, Next);
    // Two pairs come back: the model tag with its current model, and tag 4, which is open. Tag 3
    // is left out because the model already supplies its value.
    ASSERT_EQ(Values.Count(), 4);
    EXPECT_EQ(Values.Strings(0), "1");
    EXPECT_EQ(Values.Strings(1), "Small");
    EXPECT_EQ(Values.Strings(2), "4");
    ASSERT_EQ(Names.Count(), 4);
    EXPECT_EQ(Names.Strings(0), "1");
    EXPECT_EQ(Names.Strings(2), "4");
}

TEST_F(DrawingObjectsDataTest, DataTagListsOnePerGroup)
{
    // Lists starts as nil and stays so while no text carries a tag.
    TTagStringsList* Lists = nullptr;
    D.GetDataTagLists(Syntax, Lists, false, false, false);
    EXPECT_EQ(Lists, nullptr);
    Tagged("/@3", 0);
    Tagged("/@4", 2);
    Tagged("/@5", 2);
    D.GetDataTagLists(Syntax, Lists, false, false, false);
    ASSERT_NE(Lists, nullptr);
    // Three texts make two lists, since tags 4 and 5 share group 2 and fill one list with two
    // pairs, four strings.
    ASSERT_EQ(Lists->Count(), 2);
    EXPECT_EQ(Lists->Items(0)->GroupNo(), 0);
    EXPECT_EQ(Items(*Lists->Items(0)).value(0), "3");
    EXPECT_EQ(Lists->Items(1)->GroupNo(), 2);
    EXPECT_EQ(Lists->Items(1)->Count(), 4);
    // The caller owns the lists it was given.
    delete Lists;
}

TEST_F(DrawingObjectsDataTest, SymbolsNeedTheirDataListOperations)
{
    D.InsertSymbol(new TGdrSymbol(MakeLibType("C:\\S\\A.SYM", st_Normal, {}), true, true));
    TStringList Data;
    Data.Add("3");
    Data.Add("x");
    String Model;
    // The exceptions are expected only while these services are not installed; with them present
    // the test checks nothing further.
    if (!HasSymbolListTagServices()) {
        EXPECT_THROW(D.SetDataList(0, &Data, nullptr, true, false, Model), EInvalidOpException);
        TTagStringsList* Lists = nullptr;
        EXPECT_THROW(D.GetDataTagLists(Syntax, Lists, false, false, false), EInvalidOpException);
        // The exception comes before a list is handed out, so there is nothing to free.
        EXPECT_EQ(Lists, nullptr);
    }
}

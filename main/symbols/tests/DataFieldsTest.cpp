// The data-field list: drawing order, jumper links, comparison and the finders.

#include "symbols/DataFields.h"
#include "main/model/tests/ModelTestSupport.h"
#include "model/DrawSwitches.h"
#include "model/Line.h"
#include "model/Lines.h"

#include <gtest/gtest.h>

#include <memory>

using namespace modeltest;

namespace {

// The list keeps the new field, so the returned pointer is only for adjusting it and must not be
// deleted. With ds_ShowData alone the field shows the stored AValue; a test that wants a data
// function asked has to add ds_Computed itself.
TDataField* Add(TDataFields& L, Integer ANumber, const QString& AName, const QString& AValue,
                const T3DLongPoint& APos = {0, 0, 0})
{
    auto* F = new TDataField(AName, 0, 25, 0, to_LB, 0, APos);
    F->SetDataNo(ANumber);
    F->SetDataStatus(ds_ShowData);
    F->SetDataText(AValue);
    L.InsertText(F);
    return F;
}

// Counts the ink pixels in the columns of a picture.
std::vector<int> InkColumns(const QImage& AImage)
{
    // Gives the X positions in ascending order. Anything but pure white counts as ink, so a pale
    // edge pixel is enough to list its column.
    std::vector<int> Columns;
    for (int X = 0; X < AImage.width(); ++X) {
        int N = 0;
        for (int Y = 0; Y < AImage.height(); ++Y)
            N += AImage.pixel(X, Y) != qRgb(255, 255, 255);
        if (N > 0)
            Columns.push_back(X);
    }
    return Columns;
}

} // namespace

TEST(DataFields, DrawsPicturesFirst)
{
    TDataFields L;
    std::vector<Integer> Order;
    // The picture field 36 goes in between the two others, so the order of insertion cannot pass
    // for the order of drawing.
    for (const Integer No : {5, 36, 7}) {
        TDataField* F = Add(L, No, "N", "v");
        F->SetDataStatus(ds_ShowData | ds_Computed | (No == 36 ? ds_ObjectData : 0));
        // Each function captures its own No by value, since the loop variable is gone when the
        // list is drawn. Comparing the whole vector later also proves that a field is asked just
        // once per drawing.
        F->DataFunction = [&Order, No](const String&, Integer, Byte, TDfOptions*, TDataField*) {
            Order.push_back(No);
            return QStringLiteral("v");
        };
    }
    StrokeFont();
    TDrawFixture Fix{100, 100, TLongPoint{10000, 10000}};
    L.Draw(Fix.DC.get(), dt_All);
    EXPECT_EQ(Order, (std::vector<Integer>{36, 5, 7}));
    Order.clear();
    // Without pictures 36 is not merely left unpainted, its data function is not called either.
    L.Draw(Fix.DC.get(), dt_NonPict);
    EXPECT_EQ(Order, (std::vector<Integer>{5, 7}));
    Order.clear();
    {
        // With ShowTexts off no field may be asked for its value, so Order has to stay empty.
        TSwitchSaver<bool> Off(ShowTexts, false);
        L.OffsDraw(Fix.DC.get(), -1, dt_All);
    }
    EXPECT_TRUE(Order.empty());
}

TEST(DataFields, JumperLinksFiledByNumberThenTopDown)
{
    TDataFields Owner;
    // "17" and "37" both count as number 7 and differ only in height, 1000 against 5000, which is
    // what decides between them.
    TDataField* Low = Add(Owner, 132, "", "17", {0, 1000, 0});
    TDataField* High = Add(Owner, 132, "", "37", {0, 5000, 0});
    TDataField* Other = Add(Owner, 132, "", "2P3", {0, 3000, 0});
    TDataField* NoNumber = Add(Owner, 132, "", "1x", {0, 3000, 0});
    // Filed refers to fields that Owner holds as well. It therefore has to be given up with
    // FreeKeepObjects, or the same fields would be freed twice.
    auto* Filed = new TDataFields(0);
    Filed->JumperLinkNoAdd(Low);
    Filed->JumperLinkNoAdd(High);
    Filed->JumperLinkNoAdd(Other);
    // "1x" yields no number, so the field is not filed: four calls leave three entries.
    Filed->JumperLinkNoAdd(NoNumber);
    ASSERT_EQ(Filed->Count(), 3);
    EXPECT_EQ(Filed->GetItem(0), Other); // number 3 from "2P3"
    EXPECT_EQ(Filed->GetItem(1), High);  // of number 7 the higher one first
    EXPECT_EQ(Filed->GetItem(2), Low);
    EXPECT_EQ(Other->Tag(), 3u);
    Filed->FreeKeepObjects();
    // 1 to 26 give small letters and 27 to 52 capitals. Numbers outside, such as 0 and 53, come
    // back as digits.
    EXPECT_EQ(JumperLinkLetter(1), "a");
    EXPECT_EQ(JumperLinkLetter(27), "A");
    EXPECT_EQ(JumperLinkLetter(0), "0");
    EXPECT_EQ(JumperLinkLetter(53), "53");
}

TEST(DataFields, ThreeJumperFieldsOfOneLinkInOneLane)
{
    StrokeFont();
    TDataFields L;
    // The three strings end in the same 5 and the fields share X 20000, which makes them one link
    // in one lane, listed here from top to bottom.
    Add(L, 132, "", "35", {20000, 24000, 0});
    Add(L, 132, "", "25", {20000, 18000, 0});
    Add(L, 132, "", "15", {20000, 12000, 0});
    TDrawFixture Fix{400, 400, TLongPoint{40000, 40000}};
    L.OffsDraw(Fix.DC.get(), -1, dt_All);
    const QImage& Image = Fix.Bitmap.Image();
    // One lane: the dots, the two joining lines and the label lines share one column band.
    const std::vector<int> Columns = InkColumns(Image);
    ASSERT_FALSE(Columns.empty());
    const TRect Box = InkBox(Image);
    // Label lines reach one text height beyond the top and bottom fields, the labels beyond.
    EXPECT_LT(Box.Top, Fix.DC->ScrY(24000 + 1250 + 2500) + 1);
    // Screen Y grows downwards while document Y grows upwards, so a larger Bottom lies lower on
    // the page. The text height of 25 is 2500 units, half of it 1250, which puts this limit at
    // document height 10750 and the upper one at 27750.
    EXPECT_GT(Box.Bottom, Fix.DC->ScrY(12000 + 1250 - 2500) - 1);
    // The labels are "1" above and "1" below: ink left and right of the lane is only theirs.
    int Wide = 0;
    // The comparison adds 1 for every inked column other than the one of X 20000, so a bare
    // vertical line would leave Wide at 0.
    for (int X : Columns)
        Wide += X != Fix.DC->ScrX(20000);
    EXPECT_GT(Wide, 0);
    ExpectGolden(Image, "datafields_jumper_lane", "main/symbols/tests/golden");

    // A jumper field whose data string has no number is no jumper.
    TDataFields Bad;
    // "3" lacks the second digit that "35" has. The position lies in the middle of the 40000 unit
    // picture, so missing ink cannot come from drawing outside it.
    Add(Bad, 132, "", "3", {20000, 24000, 0});
    TDrawFixture None{100, 100, TLongPoint{40000, 40000}};
    Bad.OffsDraw(None.DC.get(), -1, dt_All);
    EXPECT_EQ(InkCount(None.Bitmap.Image()), 0);
}

TEST(DataFields, EqualsLooksFieldsUpByTheirOwnText)
{
    TDataFields A;
    // A lookup by pretext instead of name would miss both fields, and even an exact copy would
    // then count as different.
    Add(A, 5, "Name", "1")->SetPreText("Pre: ");
    Add(A, 6, "Other", "2")->SetPreText("x");
    std::unique_ptr<TDataFields> B(A.Copy());
    EXPECT_TRUE(A.Equals(B.get())); // pretexts differ from the names
    B->GetItem(1)->SetDataText("3");
    EXPECT_FALSE(A.Equals(B.get()));
    // The value is put back first, so that the next comparison can fail only because of the name,
    // which differs just in case.
    B->GetItem(1)->SetDataText("2");
    B->GetItem(0)->SetTheText("name");
    EXPECT_FALSE(A.Equals(B.get()));
    // An object of another class has to compare as unequal and must not be treated as a field
    // list.
    TObject Plain;
    EXPECT_FALSE(A.Equals(&Plain));
    EXPECT_TRUE(A.Equals(&A));
    std::unique_ptr<IDataFieldList> C(A.CopyFields());
    EXPECT_TRUE(A.SameFields(*C));
}

TEST(DataFields, Finders)
{
    TDataFields L;
    TDataField* Art = Add(L, 60, "ARTNR", "", {1000, 1000, 0});
    Add(L, 71, "ARTNR", "", {2000, 1000, 0});
    Add(L, 88, "TYPE", "", {50000, 1000, 0})->SetObjGrpID(4);
    Add(L, 301, "Order", "", {1000, 1000, 0})->SetLay(3);
    Add(L, 401, "Cross section", "", {0, 0, 0});

    // Fields 60 and 71 share this name; the first in the list wins, and case matters.
    EXPECT_EQ(L.NameFindDataField("ARTNR"), Art);
    EXPECT_EQ(L.NameFindDataField("artnr"), nullptr);
    // An empty name asks for the number alone. With a name both must meet in one field: 71 and
    // "TYPE" are both present, but on different fields.
    EXPECT_TRUE(L.DataFieldInUse(71, ""));
    EXPECT_FALSE(L.DataFieldInUse(71, "TYPE"));

    TStringList Names;
    L.GetUsedDBFieldNames(&Names);
    ASSERT_EQ(Names.Count(), 2);
    EXPECT_EQ(Names.Strings(0), "ARTNR");
    // The object slot carries the field number cast to a pointer, so it must not be dereferenced
    // or freed.
    EXPECT_EQ(Names.Objects(0), reinterpret_cast<TObject*>(std::intptr_t(60)));

    // Nothing found is answered with nil, not with an empty list.
    EXPECT_EQ(L.FindDataFieldsInObjGrp(5), nullptr);
    TDataFields* Group = L.FindDataFieldsInObjGrp(4);
    ASSERT_NE(Group, nullptr);
    EXPECT_EQ(Group->Count(), 1);
    // The result is a list of its own over fields that L still holds, so only the list may go.
    Group->FreeKeepObjects();

    // Layer -1 takes all layers. Field 88 at X 50000 is outside, while 401 on the corner at 0,0
    // still counts, which makes four.
    TDataFields* Area = L.AreaFindDataFields({0, 10000, 0, 10000, 0, 0}, -1, false);
    ASSERT_NE(Area, nullptr);
    EXPECT_EQ(Area->Count(), 4);
    Area->FreeKeepObjects();
    Area = L.AreaFindDataFields({0, 10000, 0, 10000, 0, 0}, 3, false);
    ASSERT_NE(Area, nullptr);
    EXPECT_EQ(Area->Count(), 1);
    Area->FreeKeepObjects();
    EXPECT_EQ(L.AreaFindDataFields({0, 10000, 0, 10000, 0, 0}, 9, false), nullptr);

    // DB has to start as nil, as the call creates the list once it has a field to put in.
    TObjectList* DB = nullptr;
    L.GetSymbolDBDataFields(DB);
    ASSERT_NE(DB, nullptr);
    EXPECT_EQ(DB->Count(), 1);
    DB->FreeKeepObjects();

    TStringList LineNames;
    L.GetLineDataFieldNames(&LineNames);
    EXPECT_EQ(LineNames.Count(), 1);

    // Answering 1 for the smaller number moves it back, so the list runs from 401 down to 60.
    L.SortDataFields([](TMainObject* A, TMainObject* B) {
        return static_cast<TDataField*>(A)->DataNo() < static_cast<TDataField*>(B)->DataNo() ? 1
                                                                                             : -1;
    });
    EXPECT_EQ(L.GetItem(0)->DataNo(), 401);
    EXPECT_EQ(L.GetItem(4)->DataNo(), 60);
}

TEST(DataFields, LineDataFieldNamesOfTheLines)
{
    TLines Lines(0);
    auto* Line = new TGdrLine(2, ls_Solid, 250, 0, 0);
    Line->AddLinePoint({0, 0, 0});
    Line->AddLinePoint({1000, 0, 0});
    // The field list goes to the line and the line to Lines, so nothing is freed here.
    auto* Fields = new TDataFields;
    Add(*Fields, 400, "Colour", "");
    Add(*Fields, 60, "ARTNR", "");
    Line->SetDataFields(Fields);
    Lines.Add(Line);
    TStringList Names;
    Lines.GetLineDataFieldNames(&Names);
    // Only the name of field 400 is collected; 60 hangs on the same line but is passed over.
    ASSERT_EQ(Names.Count(), 1);
    EXPECT_EQ(Names.Strings(0), "Colour");
}

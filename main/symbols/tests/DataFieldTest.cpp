// The data field: composition, values of several lines, drawing kinds, flags, copies and links.

#include "symbols/DataField.h"
#include "main/model/tests/ModelTestSupport.h"
#include "model/DrawSwitches.h"
#include "model/Texts.h"
#include "symbols/DynBitPicture.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

using namespace modeltest;

namespace {

std::unique_ptr<TDataField> Field(Integer ANumber, const QString& AName, const QString& APreText,
                                  Word AStatus = ds_ShowData)
{
    auto F = std::make_unique<TDataField>(AName, 0, 35, 0, to_LB, 0, T3DLongPoint{5000, 20000, 0});
    F->SetDataNo(ANumber);
    F->SetPreText(APreText);
    F->SetDataStatus(AStatus);
    return F;
}

// A data function answering AValues by index ("" beyond them) and noting the names asked.
struct TValues {
    explicit TValues(std::vector<QString> AValues = {}) : Values(std::move(AValues)) {}
    std::vector<QString> Values;
    QStringList Names;
    int Calls = 0;
    TDataFunction Function()
    {
        return [this](const String& AName, Integer AIndex, Byte, TDfOptions*, TDataField*) {
            ++Calls;
            Names << AName;
            return AIndex >= 0 && size_t(AIndex) < Values.size() ? Values[size_t(AIndex)]
                                                                 : String();
        };
    }
};

String Shown(TDataField& F)
{
    String S;
    EXPECT_TRUE(F.GetDrawText(F.TheText(), nullptr, S));
    return S;
}

TRect DrawnBox(TDataField& F, int* AInk = nullptr)
{
    StrokeFont();
    TDrawFixture Fix{400, 300, TLongPoint{40000, 30000}};
    F.Draw(Fix.DC.get());
    if (AInk)
        *AInk = InkCount(Fix.Bitmap.Image());
    return InkBox(Fix.Bitmap.Image());
}

} // namespace

TEST(DataField, CreatedEmpty)
{
    TDataField F("Name", 0, 25, 0, to_LB, 3, {1, 2, 0});
    EXPECT_EQ(F.TextType(), tt_DataField);
    EXPECT_EQ(F.DataNo(), 0);
    EXPECT_EQ(F.DataStatus(), 0);
    EXPECT_EQ(F.FillCh(), QChar(u' '));
    EXPECT_FALSE(F.HasLink());
    EXPECT_EQ(F.DataPtr(), nullptr);
    F.SetDistance(500);
    F.SetDataCount(4);
    EXPECT_EQ(F.Distance(), 0);
    EXPECT_EQ(F.DataCount(), 1);
}

TEST(DataField, ComposedTextByViewAndKind)
{
    TValues V({"12,34"});
    const struct {
        Integer No;
        const char* Pre;
        Word Status;
        const char* Expected;
    } Rows[] = {
        {5, "Pre: ", 0, "Pre: Name"},                         // design view: pretext and data name
        {84, "Pre: ", 0, "#"},                                // barcode in design view
        {36, "Pre: ", 0, " "},                                // picture in design view
        {5, "%.1f mm", ds_ShowData | ds_Computed, "12.3 mm"}, // a decimal comma reads as a number
        {5, "Page%-", ds_ShowData | ds_Computed, "Page"},     // never the value
        {5, "L: ", ds_ShowData, "L: stored"},                 // a stored value
        {5, "L: ", ds_ShowData | ds_ObjectData, "L:  "},      // object data
        {15, "L: ", ds_ShowData | ds_ObjectData, " "},
        {84, "L: ", ds_ShowData | ds_Computed, "#"},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(testing::Message() << R.No << " \"" << R.Pre << "\" status " << R.Status);
        auto F = Field(R.No, "Name", R.Pre, R.Status);
        F->SetDataText("stored");
        F->DataFunction = V.Function();
        EXPECT_EQ(Shown(*F), R.Expected);
    }
}

TEST(DataField, ComputedValuesFitTheFieldWidth)
{
    TValues V({"a^b"});
    auto F = Field(5, "Name", "", ds_ShowData | ds_Computed);
    F->DataFunction = V.Function();
    EXPECT_EQ(Shown(*F), "a b"); // computed line breaks are blanks
    F->SetKeepLineBreak(true);
    EXPECT_EQ(Shown(*F), "a^b");

    V.Values = {"abcdefgh"};
    F->SetFieldWidth(5);
    EXPECT_EQ(Shown(*F), "abcde"); // cut without wrapping
    F->SetWrapText(true);
    EXPECT_EQ(Shown(*F), "abcde^fgh");
    V.Values = {"ab"};
    F->SetFillChar(u'.');
    EXPECT_EQ(Shown(*F), "ab...");
}

TEST(DataField, DataNameOfTheNumbers)
{
    TValues V({"v"});
    for (const Integer No : {5, 18, 36, 38}) {
        SCOPED_TRACE(No);
        auto F = Field(No, "Own", "Pre", ds_ShowData | ds_Computed);
        F->DataFunction = V.Function();
        V.Names.clear();
        String S;
        F->GetDrawText(F->TheText(), nullptr, S);
        ASSERT_FALSE(V.Names.isEmpty());
        EXPECT_EQ(V.Names.first(), No == 5 ? "Own" : "Pre");
    }
    // UpdateData takes the pretext only for 51, and blanks line breaks with bit 4.
    auto U = Field(51, "Own", "Pre", ds_ShowData | ds_LineBreakBlank);
    V.Values = {"x", "a^b"};
    V.Names.clear();
    U->DataFunction = V.Function();
    U->UpdateData(1);
    EXPECT_EQ(V.Names, QStringList{"Pre"});
    EXPECT_EQ(U->DataStr(), "a b");
}

TEST(DataField, RangeOfReferenceDesignationsSkipsPlaceholders)
{
    // Values 0..4; the range 2,3 shows values 1 and 2, a placeholder among them not counted.
    TValues V({"A", "B", QString(QChar(DataFieldPlaceholder)), "C", "D"});
    auto F = Field(14, "Own", "Pos %[R:2,3]", ds_ShowData);
    F->SetDataText("A");
    F->SetFieldWidth(4);
    F->SetWrapText(true);
    F->SetFillChar(u'*');
    F->DataFunction = V.Function();
    String Collected = "Pos B";
    F->GetRefIDOrRefRemarksDatafieldValue(2, 2, Collected, 2);
    EXPECT_EQ(Collected, "Pos B^C");
    // Collecting leaves the field's own string as it was (the export collects too).
    EXPECT_EQ(F->DataStr(), "A");

    // Drawn: two lines, neither cut to the field's width nor filled.
    int Ink = 0;
    const TRect Two = DrawnBox(*F, &Ink);
    EXPECT_GT(Ink, 0);
    V.Values = {"A", "B"};
    const TRect One = DrawnBox(*F);
    EXPECT_GT(Two.Bottom - Two.Top, (One.Bottom - One.Top) * 3 / 2);
}

// The values of several lines are drawn without the field's width, wrapping and fill; the field
// keeps them for its dialog and the next file.
TEST(DataField, DrawingSeveralValuesLeavesTheFieldsShape)
{
    for (const Integer Number : {14, 17, 311}) {
        SCOPED_TRACE(Number);
        TValues V({"-K1", "-K2 long", "-K3"});
        auto F = Field(Number, "Own", "");
        F->SetDataText("-K1");
        F->SetFieldWidth(4);
        F->SetWrapText(true);
        F->SetFillChar(u'*');
        F->DataFunction = V.Function();
        const TRect Box = DrawnBox(*F);
        EXPECT_EQ(F->FieldWidth(), 4);
        EXPECT_TRUE(F->WrapText());
        EXPECT_EQ(F->FillCh(), QChar(u'*'));
        // Not cut to four characters: "-K2 long" is wider than "-K1" drawn alone.
        auto Alone = Field(5, "Own", "");
        Alone->SetDataText("-K1");
        const TRect One = DrawnBox(*Alone);
        EXPECT_GT(Box.Right - Box.Left, (One.Right - One.Left) * 3 / 2);
        // A second drawing looks as the first.
        EXPECT_EQ(DrawnBox(*F), Box);
    }
}

TEST(DataField, CollectionOfAnEndlessFunctionStops)
{
    // A function that never answers empty, with every value a placeholder before the range.
    int Calls = 0;
    auto F = Field(17, "Own", "", ds_ShowData | ds_Computed);
    F->DataFunction = [&](const String&, Integer AIndex, Byte, TDfOptions*, TDataField*) {
        ++Calls;
        return AIndex < 70000 ? QString(QChar(DataFieldPlaceholder)) : QStringLiteral("x");
    };
    String S;
    F->GetRefIDOrRefRemarksDatafieldValue(100000, std::numeric_limits<Integer>::max(), S, 0);
    EXPECT_LE(Calls, 2 * MaxDataFieldValues);
    F->DataFunction = [&](const String&, Integer, Byte, TDfOptions*, TDataField*) {
        return QStringLiteral("v");
    };
    S.clear();
    F->GetRefIDOrRefRemarksDatafieldValue(std::numeric_limits<Integer>::max() - 2,
                                          std::numeric_limits<Integer>::max(), S, 1);
    EXPECT_LE(S.count(u'v'), MaxDataFieldValues);
    EXPECT_GT(S.count(u'v'), 0);
}

TEST(DataField, ShowTextOnDataAndBlankValuesDrawNothing)
{
    TValues V({" "});
    auto F = Field(5, "Own", "Typ: ", ds_ShowData | ds_Computed | ds_ShowTextOnData);
    F->DataFunction = V.Function();
    int Ink = -1;
    DrawnBox(*F, &Ink);
    EXPECT_EQ(Ink, 0);
    // The composed text outside drawing keeps the pretext beside a blank value.
    EXPECT_FALSE(F->IsBlank());
    V.Values = {""};
    F->SetPreText("");
    EXPECT_TRUE(F->IsBlank());
    EXPECT_EQ(F->FindText(false, false, "Typ"), nullptr);
    F->SetPreText("Typ: ");
    V.Values = {"X1"};
    DrawnBox(*F, &Ink);
    EXPECT_GT(Ink, 0);
    EXPECT_EQ(F->FindText(true, false, "typ: x1"), F.get());
    EXPECT_EQ(F->FindText(true, true, "typ: x1"), nullptr);
    // A computed value lives for one drawing only.
    EXPECT_TRUE(F->DataStr().isEmpty());
}

// A computed value is fetched for one drawing; the string the field held before (the value a
// file stored) is there again afterwards, on each of the ways a field is drawn.
TEST(DataField, DrawingAComputedFieldKeepsItsStoredString)
{
    for (const Integer Number : {10, 84, 15}) {
        SCOPED_TRACE(Number);
        TValues V({"4006381333931"});
        auto F = Field(Number, "Own", "");
        F->SetDataText("Stored");
        F->SetDataStatus(Word(ds_ShowData | ds_Computed | (Number == 15 ? ds_ObjectData : 0)));
        F->DataFunction = V.Function();
        DrawnBox(*F);
        EXPECT_GT(V.Calls, 0);
        EXPECT_EQ(F->DataStr().toStdString(), "Stored");
    }
}

TEST(DataField, LeadingTabDrawsFurtherAlong)
{
    auto F = Field(5, "Own", "", ds_ShowData);
    F->SetDataText("Text");
    const std::uint64_t Before = GeometryRevision();
    const TRect Plain = DrawnBox(*F);
    // A drawing that moves nothing leaves the search grids standing.
    EXPECT_EQ(GeometryRevision(), Before);
    F->SetDataText("\tText");
    const TRect Tabbed = DrawnBox(*F);
    // 15000 document units are 150 pixels here.
    EXPECT_NEAR(Tabbed.Left - Plain.Left, 150, 1);
    EXPECT_EQ(F->Position(), (T3DLongPoint{5000, 20000, 0}));
    EXPECT_EQ(F->GetTextRectPoints("x", nullptr, false, F->Position())[0].X, 20000);
}

TEST(DataField, BarcodeAndJumperDrawing)
{
    auto F = Field(84, "Own", "", ds_ShowData);
    F->SetWidth(300);
    F->SetHeight(150);
    F->SetDataText("4006381333931");
    int Ink = 0;
    const TRect Code = DrawnBox(*F, &Ink);
    EXPECT_GT(Code.Right - Code.Left, 250); // 300 mm x 100 / 100 units a pixel, less a twelfth
    F->SetDataText("12345");
    const TRect Plain = DrawnBox(*F);
    EXPECT_LT(Plain.Right - Plain.Left, (Code.Right - Code.Left) / 2);
    EXPECT_LT(Plain.Bottom - Plain.Top, Code.Bottom - Code.Top);

    auto J = Field(132, "Own", "", ds_ShowData | ds_Computed);
    J->SetDataText("31");
    DrawnBox(*J, &Ink);
    EXPECT_EQ(Ink, 0);
    J->SetDataStatus(0);
    DrawnBox(*J, &Ink); // design view draws pretext and name
    EXPECT_GT(Ink, 0);
}

TEST(DataField, PictureFieldsBlankWhileHoldingTheirPicture)
{
    TValues V;
    TDynBitPicture Logo({0, 0, 0}, QStringLiteral("NONAME"), String(), false, false);
    auto F = Field(15, "", "", ds_ShowData | ds_ObjectData);
    EXPECT_FALSE(F->IsBlank());
    Integer Asked = -1;
    F->DataFunction = [&](const String&, Integer AIndex, Byte, TDfOptions*, TDataField* AField) {
        Asked = AIndex;
        AField->SetDataPtr(&Logo);
        return String();
    };
    F->SetDirection(900);
    Logo.SetWidth(4000);
    Logo.SetHeight(2000);
    DrawnBox(*F);
    EXPECT_EQ(Asked, 900); // the direction is the index
    EXPECT_TRUE(F->IsBlank());
    // Turned: the picture's width is the text height, its height in proportion.
    EXPECT_EQ(Logo.Width(), 3500);
    EXPECT_EQ(Logo.Height(), 1750);
    EXPECT_EQ(F->Width(), 18);
    EXPECT_EQ(F->GetPicturePos(to_RT, {100, 100, 0}, 900, 40, 20), (T3DLongPoint{100, 80, 0}));
    F->SetDataPtr(nullptr); // the picture is not the field's
}

TEST(DataField, FlagsOptionsAndComparison)
{
    auto F = Field(5, "Own", "Pre", ds_ShowData);
    F->SetKeepLineBreak(true);
    F->SetOptions(255);
    EXPECT_EQ(F->Options(), 143);
    EXPECT_TRUE(F->KeepLineBreak());
    F->SetKeepLineBreak(false);
    F->SetOptions(255);
    EXPECT_FALSE(F->KeepLineBreak());
    EXPECT_EQ(F->Options(), 143);

    auto G = std::unique_ptr<TDataField>(F->Copy());
    EXPECT_TRUE(F->ObjCompare(G.get()));
    G->SetShowData(false);
    G->SetSymbolField(true);
    EXPECT_TRUE(F->ObjCompare(G.get())); // show data and symbol field do not count
    G->SetShowTextOnData(true);
    EXPECT_FALSE(F->ObjCompare(G.get()));
    G->SetShowTextOnData(false);
    G->SetPreText("pre");
    EXPECT_FALSE(F->ObjCompare(G.get()));

    EXPECT_TRUE(Field(36, "", "").get()->StdFigurField());
    EXPECT_TRUE(Field(5, "", "x#SYM#a.sym")->SymField());
    EXPECT_FALSE(Field(66, "", "x#SYM#a.sym")->SymField());
    EXPECT_EQ(Field(5, "", "#SYM#")->SymFieldLoad(), nullptr); // no file name
}

TEST(DataField, LinkAndCopy)
{
    auto F = Field(5, "Own", "Pre", ds_ShowData | ds_SymbolField);
    TObject Page, Symbol, Pin;
    F->SetLinkSymbol(&Symbol);
    EXPECT_TRUE(F->HasLink());
    EXPECT_EQ(F->LinkPage(), nullptr);
    F->SetLinkPage(&Page);
    F->SetLinkConnection(&Pin);
    EXPECT_EQ(F->LinkConnection(), &Pin);
    F->SetDataText("v");
    F->SetFillChar(u'-');
    std::unique_ptr<TDataField> C(F->Copy());
    EXPECT_FALSE(C->HasLink()); // the link is not copied
    EXPECT_EQ(C->TheText(), "Own");
    EXPECT_EQ(C->PreStr(), "Pre");
    EXPECT_EQ(C->DataStr(), "v");
    EXPECT_EQ(C->FillCh(), QChar(u'-'));
    EXPECT_EQ(C->DataStatus(), F->DataStatus());
    EXPECT_EQ(C->GetDebugString(), "Pre=v");

    // Nil as page drops symbol and pin too.
    F->SetLinkPage(nullptr);
    EXPECT_FALSE(F->HasLink());
    EXPECT_EQ(F->LinkSymbol(), nullptr);
    EXPECT_EQ(F->LinkConnection(), nullptr);
}

TEST(DataField, SubDrawingDataTags)
{
    auto F = Field(300, "Own", "", ds_ShowData);
    F->SetDataText("Motor/@12");
    ASSERT_TRUE(F->SetDataTagNo());
    EXPECT_EQ(F->TagNo(), 12);
    EXPECT_TRUE(F->SetDataTagGroup(3, false));
    EXPECT_EQ(F->GroupNo(), 3);
    TTagStrings List;
    TStringList Names;
    Integer Next = 0;
    F->GetDataList(nullptr, 3, Next, false, &Names, &List);
    ASSERT_EQ(List.Count(), 2);
    EXPECT_EQ(List.Strings(1), "Motor/@12");
    EXPECT_EQ(Names.Strings(1), "Own");
    List.SetStrings(1, "Pump");
    EXPECT_TRUE(F->SetDataList(3, &List, nullptr));
    EXPECT_EQ(F->DataStr(), "Pump");
    EXPECT_FALSE(Field(5, "Own", "")->SetDataTagNo());
}

TEST(DataField, GoldenDesignValuesAndBarcode)
{
    StrokeFont();
    TDrawFixture Fix{600, 300, TLongPoint{60000, 30000}};
    TValues V({"12,34"});
    // Design view: pretext and name in a dotted frame.
    auto Design = Field(5, "ARTNR", "Art: ", 0);
    Design->SetPosition({3000, 24000, 0});
    // With a value formatted by its pretext.
    auto Value = Field(5, "Length", "%.1f mm", ds_ShowData | ds_Computed);
    Value->SetPosition({3000, 17000, 0});
    Value->DataFunction = V.Function();
    // Turned, with a stored value filled up to the field width.
    auto Filled = Field(5, "Pos", "Pos ", ds_ShowData);
    Filled->SetPosition({50000, 3000, 0});
    Filled->SetDirection(900);
    Filled->SetDataText("7");
    Filled->SetFieldWidth(10);
    Filled->SetFillChar(u'.');
    auto Code = Field(84, "EAN", "", ds_ShowData);
    Code->SetPosition({3000, 3000, 0});
    Code->SetWidth(350);
    Code->SetHeight(100);
    Code->SetDataText("4006381333931");
    for (TDataField* F : {Design.get(), Value.get(), Filled.get(), Code.get()})
        F->Draw(Fix.DC.get());
    ExpectGolden(Fix.Bitmap.Image(), "datafield_views", "main/symbols/tests/golden");
}

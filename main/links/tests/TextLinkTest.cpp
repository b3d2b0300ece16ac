/*
 * Exercises TTextLink and TDataFieldLink, which hold properties of texts and data fields together
 * with their validity and write the valid ones to other texts. Values enter by gathering, by
 * setters that parse strings, or by TransferData, which moves them between the link and its D
 * members. The round-trip tests apply the link once after SetCompareData(false), when nothing may
 * change, and once after gathering again, when the target must match the source.
 */
#include "links/TextLink.h"
#include "links/tests/LinkTestSupport.h"
#include "model/Lines.h"
#include "model/Texts.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"

#include <gtest/gtest.h>

#include <memory>

using linktest::TextFingerprint;

namespace {

std::unique_ptr<TGdrText> Text(const QString& S = QStringLiteral("abc"))
{
    return std::make_unique<TGdrText>(S, 0, 25, 0, to_LB, 0, T3DLongPoint{});
}

std::unique_ptr<TDataField> Field(const QString& APreText = {})
{
    auto D = std::make_unique<TDataField>(QStringLiteral("v"), 0, 25, 0, to_LB, 0, T3DLongPoint{});
    D->SetPreText(APreText);
    return D;
}

} // namespace

TEST(TextLinkTest, SizeTextsAtThePageScale)
{
    linktest::TUnits Units(2, 2);
    TTextLink Link;
    Link.PScale = 2.0;
    Link.SetStringHeight("5");
    // The stored height is the text times ten divided by the page scale: 5 * 10 / 2 = 25. A text
    // that is no number ends the validity but leaves the 25 in place.
    EXPECT_EQ(Link.Height(), 25);
    EXPECT_EQ(Link.StringHeight(), "5.0");
    Link.SetStringHeight("x");
    EXPECT_FALSE(Link.HeightValid());
    EXPECT_EQ(Link.Height(), 25);
    EXPECT_EQ(Link.StringHeight(), "");
    Link.SetLastValidMode(true);
    EXPECT_EQ(Link.StringHeight(), "5.0");
    Link.SetLastValidMode(false);

    // Lower-case auto is accepted and stored as width 0, which is shown as AUTO; a blank text
    // makes the width undetermined instead.
    Link.SetStringWidth("auto");
    EXPECT_TRUE(Link.WidthValid());
    EXPECT_EQ(Link.Width(), 0);
    EXPECT_EQ(Link.StringWidth(), "AUTO");
    Link.SetStringWidth(" ");
    EXPECT_FALSE(Link.WidthValid());
}

TEST(TextLinkTest, FieldWidthTexts)
{
    struct TCase {
        const char* Text;
        bool Valid;
        int Stored;
        const char* Shown;
    };
    // A blank text and 255 are both accepted and stored as 0, which is shown as nothing. 256, -1
    // and x are refused and leave the preset 7, which tells them from an accepted text that stores
    // 0.
    for (const TCase& C :
         {TCase{"255", true, 0, ""}, TCase{"256", false, 7, ""}, TCase{"-1", false, 7, ""},
          TCase{"", true, 0, ""}, TCase{"12", true, 12, "12"}, TCase{"x", false, 7, ""}}) {
        for (bool DataField : {false, true}) {
            TTextLink T;
            TDataFieldLink D(nullptr);
            T.SetFieldWidth(7);
            D.SetFieldWidth(7);
            if (DataField)
                D.SetStringFieldWidth(C.Text);
            else
                T.SetStringFieldWidth(C.Text);
            const bool Valid = DataField ? D.FieldWidthValid() : T.FieldWidthValid();
            const int Stored = DataField ? D.FieldWidth() : T.FieldWidth();
            const String Shown = DataField ? D.StringFieldWidth() : T.StringFieldWidth();
            EXPECT_EQ(Valid, C.Valid) << C.Text;
            EXPECT_EQ(Stored, C.Stored) << C.Text;
            EXPECT_EQ(Shown.toStdString(), C.Shown) << C.Text;
        }
    }
}

TEST(TextLinkTest, UnderlineMarkersOfTheVectorFont)
{
    const QChar M(TextUnderlineMarker), O(TextOverlineMarker);
    auto T = Text();
    TTextLink Link;
    Link.SetFontNo(0);
    Link.SetUnderline(true);
    Link.SetText(T.get(), false);
    // Underlining in font 0 is kept in the text itself, as one marker in front and one behind, so
    // the three characters become five.
    EXPECT_EQ(T->TheText(), M + QStringLiteral("abc") + M);
    EXPECT_TRUE(T->Underline());
    TTextLink Gathered;
    Gathered.GetText(T.get());
    EXPECT_TRUE(Gathered.Underline()) << "two markers read as underlined";

    Link.SetUnderline(false);
    Link.SetText(T.get(), false);
    EXPECT_EQ(T->TheText(), "abc");
    EXPECT_FALSE(T->Underline());

    // A system font keeps no markers and no width of its own.
    T->SetTheText(O + QStringLiteral("a") + M + QStringLiteral("b") + M);
    T->SetWidth(30);
    // Nothing but the font number is set on this link, so the loss of the markers and of the width
    // 30 comes from the font alone.
    TTextLink System;
    System.SetFontNo(2);
    System.SetText(T.get(), false);
    EXPECT_EQ(T->TheText(), "ab");
    EXPECT_EQ(T->StoredWidth(), 0);
}

TEST(TextLinkTest, RoundTripAndNothingValid)
{
    auto Source = Text("src"), Target = Text("dst");
    Source->SetFontNo(0);
    Source->SetProportional(true);
    Source->SetPenIndex(4);
    Source->SetOrigin(to_CC);
    Source->SetHeight(40);
    Source->SetWidth(30);
    Source->SetDirection(900);
    Source->SetBold(true);
    Source->SetItalic(true);
    Source->SetFixed(true);
    Source->SetInvisible(true);
    Source->SetTransLateLock(true);
    Source->SetTextOutLine(tb_Rect);
    Source->SetFieldWidth(9);
    Source->SetWrapText(true);
    Source->SetSuppressLineBreak(true);
    TTextLink Link;
    Link.GetText(Source.get());
    Link.SetCompareData(false);
    const std::string Before = TextFingerprint(*Target);
    Link.SetText(Target.get(), false);
    EXPECT_EQ(TextFingerprint(*Target), Before);
    Link.GetText(Source.get());
    Link.SetText(Target.get(), false);
    // The link does not carry the text itself, so it is made equal by hand before the comparison.
    Target->SetTheText("src");
    EXPECT_EQ(TextFingerprint(*Target), TextFingerprint(*Source));
}

TEST(TextLinkTest, ListsOfTextsAndDataFields)
{
    TTexts Texts(0);
    Texts.Add(Text().release());
    Texts.Add(Field().release());
    TTextLink Link;
    Link.SetFieldWidth(5);
    Link.SetTexts(&Texts);
    EXPECT_EQ(static_cast<TGdrText*>(Texts.Items(1))->FieldWidth(), 5)
        << "the list form writes the field width of data fields too";
    auto D = Field();
    // Applied singly with true as second argument, the same link leaves the field width of a data
    // field at 0.
    Link.SetText(D.get(), true);
    EXPECT_EQ(D->FieldWidth(), 0);

    TTexts Mixed(0);
    Mixed.Add(Text().release());
    Mixed.Add(new TGdrLine(2, ls_Solid, 250, 0, 0));
    Link.SetFieldWidth(8);
    // The text stands before the line in the list and still has field width 0 afterwards, so the
    // cast fails before the first write: a list with a foreign element is left as it was.
    EXPECT_THROW(Link.SetTexts(&Mixed), EInvalidCast);
    EXPECT_EQ(static_cast<TGdrText*>(Mixed.Items(0))->FieldWidth(), 0);
}

TEST(TextLinkTest, DialogValuesGoBothWays)
{
    linktest::TUnits Units(2, 2);
    TTextLink Link;
    EXPECT_EQ(Link.DHeight, "2.5") << "created with the last valid values shown";
    EXPECT_TRUE(Link.DBoldEnabled && Link.DVisible);
    Link.DHeight = "4";
    Link.DOrigin = 4;
    Link.DBoldEnabled = true;
    Link.DBold = true;
    Link.DItalicEnabled = false;
    Link.DFieldWidthEnabled = false;
    Link.DWidth = "";
    // False as first argument reads the dialog values into the link. At scale 1.0 the text 4
    // becomes 40; a cleared enabled flag or an empty width makes the property undetermined.
    Link.TransferData(false, false, 1.0);
    EXPECT_TRUE(Link.HeightValid() && Link.OriginValid() && Link.BoldValid());
    EXPECT_EQ(Link.Height(), 40);
    EXPECT_EQ(Link.Origin(), to_CC);
    EXPECT_TRUE(Link.Bold());
    EXPECT_FALSE(Link.ItalicValid() || Link.FieldWidthValid() || Link.WidthValid());

    Link.TransferData(true, false, 1.0);
    EXPECT_EQ(Link.DHeight, "4.0");
    EXPECT_EQ(Link.DWidth, "");
    EXPECT_FALSE(Link.DItalicEnabled);
    Link.DHeight = "kept";
    Link.TransferData(true, true, 1.0);
    EXPECT_EQ(Link.DHeight, "kept") << "a valid property keeps what the dialog holds";
    EXPECT_EQ(Link.DWidth, "AUTO") << "an undetermined one gets its last valid value";
    EXPECT_TRUE(Link.DItalicEnabled);
    EXPECT_FALSE(Link.LastValidMode());
}

// ---- data fields

TEST(DataFieldLinkTest, OptionsOfDifferentNumbersNeverAgree)
{
    auto A = Field(), B = Field();
    A->SetDataNo(10);
    B->SetDataNo(11);
    A->SetOptions(1);
    B->SetOptions(1);
    TDataFieldLink Link(nullptr);
    TDataFields Fields;
    Fields.Add(A.release());
    Fields.Add(B.release());
    Link.GetDataFields(&Fields);
    // Both fields have options 1, but they belong to data numbers 10 and 11, so they are not taken
    // as equal. The getters then return 0, unlike the height of a text link, which keeps its old
    // value.
    EXPECT_EQ(Link.Count(), 2);
    EXPECT_FALSE(Link.DataNoValid());
    EXPECT_FALSE(Link.OptionsValid());
    EXPECT_EQ(Link.Options(), 0);
    EXPECT_EQ(Link.DataNo(), 0);
}

TEST(DataFieldLinkTest, PreTextKeepsLinkFieldAndRange)
{
    // The pre-text is a plain prefix followed by items in %[...]: F names the link field and R the
    // data range. The link takes them apart on gathering and puts them together again on writing.
    auto D = Field("A%[F:X(n)]%[R:1-3]");
    TDataFieldLink Link(nullptr);
    Link.GetDataField(D.get());
    EXPECT_EQ(Link.PreStr(), "A");
    EXPECT_EQ(Link.LinkField(), "X");
    EXPECT_EQ(Link.DataRange(), "1-3");
    Link.SetCompareData(false);
    // An item inside an assigned prefix is discarded, so B alone remains and the field keeps its
    // own X and 1-3.
    Link.SetPreStr("B%[F:ignored(n)]");
    EXPECT_EQ(Link.PreStr(), "B");
    Link.SetDataField(D.get());
    EXPECT_EQ(D->PreStr(), "B%[F:X(n)]%[R:1-3]");

    Link.SetCompareData(false);
    // Trailing digits give way to the (n) placeholder: Field12 is written as Field(n). With 123
    // nothing is left, which is a valid blank name and not an undetermined one.
    Link.AssLinkField("Field12");
    Link.SetDataField(D.get());
    EXPECT_EQ(D->PreStr(), "B%[F:Field(n)]%[R:1-3]");
    Link.AssLinkField("123");
    EXPECT_TRUE(Link.LinkFieldValid());
    EXPECT_EQ(Link.LinkField(), "");
    Link.SetDataField(D.get());
    EXPECT_EQ(D->PreStr(), "B%[R:1-3]") << "a blank link field leaves its item out";
}

TEST(DataFieldLinkTest, BarCodeSizesOnlyForEan13)
{
    struct TCase {
        Integer DataNo;
        Byte Options;
        Integer Width, Height;
    };
    // Data number 84 takes its size from the options and replaces the preset 11 by 22 and font 3;
    // with 83 all three stay. Options 6 and 1 lead to the same size.
    for (const TCase& C : {TCase{84, 2, 270, 112}, TCase{84, 4, 671, 231}, TCase{84, 6, 335, 135},
                           TCase{84, 0 | 1, 335, 135}, TCase{83, 2, 11, 22}}) {
        auto D = Field();
        D->SetFontNo(3);
        D->SetWidth(11);
        D->SetHeight(22);
        TDataFieldLink Link(nullptr);
        Link.SetDataNo(C.DataNo);
        Link.SetOptions(C.Options);
        Link.SetEAN13Options(D.get());
        EXPECT_EQ(D->StoredWidth(), C.Width) << C.DataNo << "/" << int(C.Options);
        EXPECT_EQ(D->Height(), C.Height) << C.DataNo << "/" << int(C.Options);
        EXPECT_EQ(D->FontNo(), C.DataNo == 84 ? 0 : 3);
    }
}

TEST(DataFieldLinkTest, RoundTripAndTheEvaluator)
{
    struct TEvaluator : IDataFieldEvaluator {
        void LinkDataField(TDataField* AField, Integer ADataNo, bool) override
        {
            AField->SetDataNo(ADataNo);
            AField->SetTheText("evaluated");
        }
    } Evaluator;
    auto Source = Field("P%[R:2]"), Target = Field();
    Source->SetDataNo(12);
    Source->SetFieldWidth(6);
    Source->SetFillChar(u'.');
    Source->SetNextData(true);
    Source->SetOptions(1);
    Source->SetWrapText(true);
    Source->SetKeepLineBreak(true);
    Source->SetShowTextOnData(true);
    auto Print = [](const TDataField& D) {
        return D.PreStr().toStdString() + " n" + std::to_string(D.DataNo()) + " fw" +
               std::to_string(D.FieldWidth()) + " fc" + QString(D.FillCh()).toStdString() + " nd" +
               std::to_string(D.IsNextData()) + " o" + std::to_string(D.Options()) + " w" +
               std::to_string(D.WrapText()) + " k" + std::to_string(D.KeepLineBreak()) + " s" +
               std::to_string(D.ShowTextOnData());
    };
    TDataFieldLink Link(&Evaluator);
    Link.GetDataField(Source.get());
    EXPECT_EQ(Link.StringFillChar(), ".");
    Link.SetCompareData(false);
    const std::string Before = Print(*Target);
    Link.SetDataField(Target.get());
    EXPECT_EQ(Print(*Target), Before);
    Link.GetDataField(Source.get());
    // With the gathered text undetermined, the text found in the target afterwards is the one set
    // by the evaluator. Print leaves the text out for that reason.
    Link.SetTheTextValid(false);
    Link.SetDataField(Target.get());
    EXPECT_EQ(Print(*Target), Print(*Source));
    EXPECT_EQ(Target->TheText(), "evaluated");
}

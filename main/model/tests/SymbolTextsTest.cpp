/*
 * Checks the lists that hold the texts of symbols, lines, pins and components, the default texts
 * that line texts are made from, and the options and switches around them. A text's type picks its
 * slot, and getters and setters for names, strings and visibility all work through that slot. The
 * lists own the texts stored in them, while copies get texts of their own. An empty slot reads as
 * an empty string and ignores writes, and a type foreign to a list reads as nothing but throws
 * when a text is stored under it.
 */
#include "ModelTestSupport.h"

#include "model/CompTexts.h"
#include "model/DefTexts.h"
#include "model/DrawSwitches.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>

using namespace modeltest;

namespace {

// The caller owns the new text until it is handed to a list; the tests that expect a refusal keep
// it in a unique_ptr instead.
TGdrText* NewSymbolText(const QString& S, Integer AHeight = 30)
{
    return new TGdrText(S, 0, AHeight, 0, to_LB, 0, T3DLongPoint{});
}

// Shows the slots in order and marks an empty one as <nil>, so that it differs from a slot whose
// text is an empty string.
QStringList Slots(const TTexts& AList)
{
    QStringList R;
    for (int I = 0; I < AList.Count(); ++I)
        R << (AList.Items(I) ? AList.Items(I)->TheText() : QStringLiteral("<nil>"));
    return R;
}

} // namespace

TEST(SymbolTexts, SlotsGrowReplaceAndFree)
{
    TSymbolTexts L;
    EXPECT_EQ(L.GetSymbText(tt_SymbolArticle), nullptr); // beyond the list
    TGdrText* A = NewSymbolText("A1");
    L.SetSymbText(tt_SymbolArticle, A);
    // The article is slot 2, so storing it first makes the list grow to three slots, with name and
    // type left empty.
    EXPECT_EQ(Slots(L), (QStringList{"<nil>", "<nil>", "A1"}));
    // The text was made without a type; storing it gives it the type of its slot.
    EXPECT_EQ(A->TextType(), tt_SymbolArticle);
    EXPECT_EQ(L.ArticleText(), A);
    EXPECT_EQ(L.NameText(), nullptr);

    // Replacing frees the old text (the sanitizer sees a leak otherwise); storing the same
    // text again keeps it.
    L.SetArticleText(NewSymbolText("A2"));
    // Freeing the old text before comparing it with the new one would leave a dangling pointer in
    // the slot here.
    L.SetArticleText(L.ArticleText());
    EXPECT_EQ(L.Article(), "A2");

    // Strings and visibility need the text: writing without it does nothing.
    L.SetName("ignored");
    L.SetNameVisible(true);
    EXPECT_EQ(L.Name(), "");
    EXPECT_FALSE(L.NameVisible());
    L.SetNameText(NewSymbolText("K1"));
    L.SetStringName("K2");
    EXPECT_EQ(L.StringName(), "K2");
    // The earlier SetNameVisible(true) was not remembered for later: visibility lives in the text,
    // and a new text starts visible.
    EXPECT_TRUE(L.NameVisible());
    L.SetNameVisible(false);
    EXPECT_TRUE(L.NameText()->Invisible());
    L.SetArticleForceVisible(true);
    EXPECT_TRUE(L.ArticleForceVisible());
    EXPECT_FALSE(L.TypeForceVisible());

    // A type below the first slot has none.
    EXPECT_EQ(L.GetSymbText(tt_DataField), nullptr);
    std::unique_ptr<TGdrText> Stray(NewSymbolText("x"));
    // Unlike reading, storing under a type without a slot throws. The list has not taken the text
    // then, so Stray still frees it.
    EXPECT_THROW(L.SetSymbText(tt_FreeText, Stray.get()), ERangeError);
}

TEST(SymbolTexts, CopyKeepsEmptySlotsAndCopiesTexts)
{
    TSymbolTexts L;
    L.SetTypeText(NewSymbolText("T"));
    L.SetFunctionText(NewSymbolText("F"));
    std::unique_ptr<TSymbolTexts> C(L.Copy());
    EXPECT_EQ(Slots(*C), (QStringList{"<nil>", "T", "<nil>", "F"}));
    // The copy has its own text objects, so changing the string in one list leaves the other as it
    // was.
    EXPECT_NE(C->TypeText(), L.TypeText());
    C->SetSymbType("T2");
    EXPECT_EQ(L.SymbType(), "T");
}

TEST(SymbolTexts, PlainNameTextGivesItsStringForEveryForm)
{
    TSymbolTexts L;
    EXPECT_EQ(L.StringFullName(), "");
    L.SetNameText(NewSymbolText("K1"));
    // A plain text has no separate name forms, so the full name and the name with sub name both
    // fall back to its string, while the parts it lacks, reference ID and sub name, are empty.
    EXPECT_EQ(L.NameForms(), nullptr);
    EXPECT_EQ(L.StringFullName(), "K1");
    EXPECT_EQ(L.StringFullNameSubNameBasicFormat(), "K1");
    EXPECT_EQ(L.StringNameSubName(), "K1");
    EXPECT_EQ(L.StringRefID(), "");
    EXPECT_EQ(L.StringSubName(), "");
    String Full;
    L.GetFullNameSubName(Full, true);
    EXPECT_EQ(Full, "K1");
    L.SetStringNameSubName("sub"); // no sub name on a plain text
    EXPECT_EQ(L.Name(), "K1");
    EXPECT_FALSE(L.SetReferenceID(nullptr));
}

TEST(SymbolTexts, CheckNamePreChar)
{
    struct Case {
        const char* Name;
        const char* Expected;
    };
    // The character goes in once, after a leading ^ if there is one, and blanks around the name
    // are dropped: "  K1 " becomes "-K1" and "^K1" becomes "^-K1". Blank or empty names stay as
    // they are.
    const Case Cases[] = {
        {"K1", "-K1"},    {"-K1", "-K1"}, {"  K1 ", "-K1"}, {"^K1", "^-K1"},
        {"^-K1", "^-K1"}, {"^", "^-"},    {"   ", "   "},   {"", ""},
    };
    for (const Case& C : Cases) {
        TSymbolTexts L;
        L.SetNameText(NewSymbolText(C.Name));
        L.CheckNamePreChar(u'-');
        EXPECT_EQ(L.Name(), C.Expected) << C.Name;
    }
    TSymbolTexts Empty;
    Empty.CheckNamePreChar(u'-'); // no name text: nothing to do
}

TEST(LineTexts, MadeFromTheDefaultTexts)
{
    TDefTexts Defs;
    for (Integer Type = tt_LineName; Type <= tt_LineFunction; ++Type) {
        std::unique_ptr<TGdrText> T(NewSymbolText(QStringLiteral("L%1").arg(Type), 40));
        T->SetTextType(TMainTextType(Type));
        T->SetWidth(20);
        T->SetOrigin(to_RT);
        T->SetPosition({500, 600, 7});
        // T is freed at the end of each pass while Defs is read later, so Defs has to keep a copy.
        Defs.SetText(T.get());
    }
    // The second argument divides the sizes: height 40 becomes 20 and width 20 becomes 10. Origin,
    // position and visibility are not taken from the defaults but set afresh.
    TLineTexts L(&Defs, 2);
    ASSERT_EQ(L.Count(), 4);
    for (Integer I = 0; I < 4; ++I) {
        SCOPED_TRACE(testing::Message() << "line text " << I);
        const TGdrText* T = L.Items(I);
        EXPECT_EQ(T->TheText(), QStringLiteral("L%1").arg(tt_LineName + I));
        // The line types are mapped to the symbol types in the same order, so the inherited symbol
        // getters find the texts by slot.
        EXPECT_EQ(T->TextType(), tt_SymbolName + I);
        EXPECT_TRUE(T->Invisible());
        EXPECT_TRUE(T->IsLineText());
        EXPECT_EQ(T->Origin(), to_CB);
        EXPECT_EQ(T->Position(), (T3DLongPoint{0, 0, 0}));
        EXPECT_EQ(T->Height(), 20);
        EXPECT_EQ(T->StoredWidth(), 10);
    }
    EXPECT_EQ(L.GetLineText(tt_LineArticle), L.ArticleText());
    // Lookup by line type takes line types only, although the stored texts carry symbol types.
    EXPECT_EQ(L.GetLineText(tt_SymbolName), nullptr);
    EXPECT_EQ(L.Quantity(), 0);
    // The defaults themselves stay as they were.
    EXPECT_EQ(Defs.GetText(tt_LineName)->Height(), 40);

    L.SetQuantity(2.5);
    std::unique_ptr<TLineTexts> C(L.Copy());
    EXPECT_EQ(C->Quantity(), 2.5);
    EXPECT_EQ(C->Count(), 4);

    // The writers mark a new text as a line text.
    L.SetTypeText(NewSymbolText("new"));
    EXPECT_TRUE(L.TypeText()->IsLineText());
    EXPECT_EQ(L.TypeText()->TextType(), tt_SymbolType);

    // Without default texts the list starts empty instead of failing.
    TLineTexts Bare(nullptr);
    EXPECT_EQ(Bare.Count(), 0);
}

TEST(DefTexts, OneTextPerTypeAndTypeZeroBeyond)
{
    TDefTexts D;
    ASSERT_EQ(D.Count(), MainTextTypeCount);
    EXPECT_EQ(D.GetText(tt_PinLabel)->TextType(), tt_PinLabel);
    // A type outside the table, too high or negative, falls back to the text of type 0, so callers
    // get a text in either case.
    EXPECT_EQ(D.GetText(20), D.GetText(0));
    EXPECT_EQ(D.GetText(-1), D.GetText(0));
    std::unique_ptr<TDefTexts> C(D.CopyDefTexts());
    EXPECT_NE(C->GetText(tt_PinLabel), D.GetText(tt_PinLabel));
    EXPECT_TRUE(C->GetText(tt_PinLabel)->ObjCompare(D.GetText(tt_PinLabel)));
}

TEST(PinTexts, FourSlotsOfThePinTypes)
{
    TPinTexts P;
    // All four slots exist from the start here, where a symbol list grows on demand.
    EXPECT_EQ(Slots(P), (QStringList{"<nil>", "<nil>", "<nil>", "<nil>"}));
    P.SetPinName("ignored");
    EXPECT_EQ(P.StringPinName(), "");
    P.SetPinLabelText(NewSymbolText("L"));
    P.SetPinNameText(NewSymbolText("1"));
    P.SetStringPinName("2");
    EXPECT_EQ(P.PinName(), "2");
    EXPECT_EQ(P.GetPinStringText(tt_PinLabel), "L");
    EXPECT_EQ(P.GetPinText(tt_SymbolName), nullptr);
    EXPECT_TRUE(P.PinLabelVisible());
    P.SetPinTextVisible(tt_PinLabel, false);
    EXPECT_FALSE(P.PinLabelVisible());
    // Showing a missing text must not create one.
    P.SetPinTextVisible(tt_PinDescription, true); // missing: nothing
    EXPECT_EQ(P.PinDescriptionText(), nullptr);
    std::unique_ptr<TGdrText> Stray(NewSymbolText("x"));
    EXPECT_THROW(P.SetPinText(tt_SymbolName, Stray.get()), ERangeError);

    std::unique_ptr<TPinTexts> C(P.Copy());
    // The name is slot 0 and the label slot 2. The copy also keeps the hidden state of the label.
    EXPECT_EQ(Slots(*C), (QStringList{"2", "<nil>", "L", "<nil>"}));
    EXPECT_TRUE(C->PinLabelText()->Invisible());
}

TEST(CompTexts, TextsByTypeAndDataList)
{
    // A text that is just % and a number stands for the item with that index in a data list;
    // blanks around the number are allowed, as in "% 0 ".
    TCompTexts C("%1", "% 0 ", "%5", "x%1");
    EXPECT_EQ(C.Name(), "%1");
    EXPECT_EQ(C.Article(), "% 0 ");
    EXPECT_EQ(C.SymbType(), "%5");
    EXPECT_EQ(C.GetCompText(tt_SymbolFunction), "x%1");
    EXPECT_EQ(C.GetCompText(tt_PinName), "");

    TStringList Data;
    Data.Add("zero");
    Data.Add("one");
    EXPECT_TRUE(C.SetDataList(&Data));
    EXPECT_EQ(C.Name(), "one");
    EXPECT_EQ(C.Article(), "zero");
    EXPECT_EQ(C.SymbType(), "%5");      // no item 5
    EXPECT_EQ(C.SymbFunction(), "x%1"); // not a placeholder
    // The result tells whether a text was replaced. The second run finds none to replace: two
    // texts are already plain, "%5" has no item and "x%1" is no placeholder.
    EXPECT_FALSE(C.SetDataList(&Data));

    // SetTexts takes its arguments in its own order.
    C.SetTexts("N", "A", "F", "T");
    // The constructor takes the type third and the function fourth; SetTexts takes them the other
    // way round.
    EXPECT_EQ(C.GetCompText(tt_SymbolType), "T");
    EXPECT_EQ(C.GetCompText(tt_SymbolFunction), "F");
    std::unique_ptr<TCompTexts> K(C.Copy());
    EXPECT_TRUE(K->ObjCompare(&C));
}

TEST(DfOptions, ComponentNameOptionsAndTheirTextForm)
{
    std::unique_ptr<TDfOptions> O(TDfOptions::CreateFromDataNo(7));
    auto* N = dynamic_cast<TDfCompNameOptions*>(O.get());
    ASSERT_NE(N, nullptr);
    EXPECT_EQ(N->DataNo(), 7);
    EXPECT_EQ(N->ToString(), "");

    // The number is a bit set: 5 is 4 + 1, so two of the three aspects are in and location stays
    // out.
    N->SetIncludedAspects(Integer(5)); // function and product
    EXPECT_TRUE(N->GetIsWithAspect(asFunction));
    EXPECT_FALSE(N->GetIsWithAspect(asLocation));
    EXPECT_TRUE(N->GetIsWithAspect(asProduct));
    const String Text = N->AsString();
    EXPECT_TRUE(Text.startsWith('{') && Text.endsWith('}') && Text.contains(':'))
        << qPrintable(Text);

    // Reading the text back must give equal options, which ties the writer and the reader to the
    // same form.
    std::unique_ptr<TDfOptions> Back(TDfOptions::CreateFromString(7, Text));
    EXPECT_TRUE(Back->ObjCompare(N));
    std::unique_ptr<TDfOptions> Copy(N->Copy());
    EXPECT_TRUE(Copy->ObjCompare(N));

    N->SetIsWithAspect(asProduct, false);
    N->SetIsWithAspect(asLocation, true);
    EXPECT_EQ(N->IncludedAspects(), (TDfAspectSet{asFunction, asLocation}));
    N->IncludeAllAspects();
    EXPECT_EQ(N->IncludedAspects().Count(), 3);

    // A damaged text is refused and leaves the options as they were.
    for (const char* Bad : {"{", "{\"IncludedAspects\":[4]}", "{\"IncludedAspects\":3}", "[1]"})
        EXPECT_THROW(N->SetAsString(Bad), EConvertError) << Bad;
    // The texts fail at different depths: unfinished JSON, a list element that is refused, a
    // number in place of the list, and an array in place of the object. The count is still 3, so
    // none was applied in part.
    EXPECT_EQ(N->IncludedAspects().Count(), 3);
    // The empty string is no damaged text: it stands for options without aspects, just as fresh
    // options give an empty string.
    N->SetAsString("");
    EXPECT_TRUE(N->IncludedAspects().Empty());
}

TEST(TextSwitches, TextTypeDisplayedOverTheVisibilityTable)
{
    // The visibility table is shared by the whole program, so the test starts without it and
    // clears it again at the end. With no table, types count as displayed.
    ClearTextTypeVisibility();
    EXPECT_TRUE(TextTypeDisplayed(tt_PinName));
    SetTextTypeDisplayed(tt_PinName, false);
    ASSERT_NE(TextTypeVisibility(), nullptr);
    EXPECT_FALSE(TextTypeDisplayed(tt_PinName));
    EXPECT_TRUE(TextTypeDisplayed(tt_PinLabel));

    StrokeFont();
    TGdrText T("x", 0, 30, 0, to_LB, 0, T3DLongPoint{});
    T.SetTextType(tt_PinName);
    EXPECT_FALSE(T.DisplayTheText());
    // Forced visibility on the text itself wins over the switched-off type.
    T.SetForceVisible(true);
    EXPECT_TRUE(T.DisplayTheText());
    ClearTextTypeVisibility();
}

TEST(TextCaptions, OwnerTypeCaptions)
{
    TEnglishTexts English;
    EXPECT_EQ(OwnerTypeCaption(ot_Symbol), "Symbol");
    EXPECT_EQ(OwnerTypeCaption(ot_DrawSymb), "Symbol");
    EXPECT_EQ(OwnerTypeCaption(ot_Signal), "Signal");
    EXPECT_EQ(OwnerTypeCaption(ot_Connection), "Connection");
    EXPECT_EQ(OwnerTypeCaption(ot_BusBar), "Busbar");
    // Owner types without a caption give an empty string.
    EXPECT_EQ(OwnerTypeCaption(ot_Line), "");
    EXPECT_EQ(OwnerTypeCaption(ot_RefFrame), "");
}

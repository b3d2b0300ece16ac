/*
 * Checks how tag numbers written into page texts, such as 2 in "<N/@2>", are stored in the page's
 * application data and then used to exchange values with a flat list of alternating numbers and
 * values. The tests call SetDataTagNos before SetDataList or GetDataList, because the texts lose
 * their tags once values are applied. Most cases share a fixture page with seven tagged texts,
 * while designations in the page name and the count of sub-drawings get projects of their own.
 */
#include "DocumentTestHelpers.h"

#include "designations/ReferenceIDs.h"
#include "document/DocPageTags.h"
#include "document/ProjectGenerator.h"
#include "foundation/Language.h"
#include "main/model/tests/ModelTestSupport.h"
#include "model/ApplicationData.h"
#include "model/CompTexts.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "symbols/NameText.h"
#include "symbols/RegisterSymbols.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace doctest;

namespace {

const QString TagsSec = QStringLiteral("[PageTags]");

// Copies the strings in order, so that one comparison covers both content and sequence.
QStringList Lines(const TStrings& AList)
{
    QStringList R;
    for (int I = 0; I < AList.Count(); ++I)
        R << AList.Strings(I);
    return R;
}

// A project of one page whose title, component texts and two page data values (fields "Site"
// and "Hall") carry tags 1 to 7.
struct PageTagsTest : ::testing::Test {
    PageTagsTest()
    {
        RegisterSymbols();
        D = NewDrawing({}, {"Site", "Hall"});
        D->AddPage(NewPage("1"));
        P = D->Pages()->Page(0);
        // Fits the page's user data to the project's two fields before values 0 and 1 are written
        // below.
        D->AdjustUserDataCount(P, D->LocalAskData());
        P->SetTitle("<Title/@1>");
        // The arguments run name, article, function, type, so tag 5 stands before tag 4 here
        // although the recorded section lists Type=4 ahead of Function=5.
        P->SetPageCompTexts("<N/@2>", "<A/@3>", "<F/@5>", "<T/@4>");
        P->LocalUserData()->SetStrings(0, "<S/@6>");
        P->LocalUserData()->SetStrings(1, "<H/@7>");
    }
    // Pairs of tag number and value.
    static std::unique_ptr<TTagStrings> List(std::initializer_list<const char*> APairs)
    {
        // Number and value are separate neighbouring entries: seven pairs make 14 strings, with
        // numbers at even indices and values at odd ones.
        auto L = std::make_unique<TTagStrings>();
        for (const char* S : APairs)
            L->Add(S);
        return L;
    }
    // Varies only the group and the list; the flags stay fixed. The caller keeps the list and can
    // inspect what the call attached to its entries.
    bool Apply(Integer AGroupNo, TStrings* AList)
    {
        return P->SetDataList(AGroupNo, AList, false, true, D->ReferenceIDs(), D->LocalAskData());
    }
    // Declared before the drawing, so it is destroyed after it. P is a plain pointer to the
    // drawing's page and is valid only as long as D lives.
    modeltest::TTestSettings Settings;
    std::unique_ptr<TDrawing> D;
    TDocPage* P = nullptr;
};

} // namespace

TEST_F(PageTagsTest, TagNumbersOfThePageTextsAreRecorded)
{
    EXPECT_TRUE(P->SetDataTagNos(D->LocalAskData()));
    TStringList Keys;
    P->ApplicationData()->ReadSection(TagsSec, &Keys);
    // Splitting on whitespace makes the check independent of line ends; it works because no key or
    // value here contains a blank.
    EXPECT_EQ(Keys.Text().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts),
              QStringList(
                  {"Title=1", "Name=2", "Article=3", "Type=4", "Function=5", "Site=6", "Hall=7"}));

    // Names beyond the project's list are not recorded; no tag at all drops the section.
    TStringList OneName;
    // The first call stored Hall=7. With one name left, user value 1 has no key to go under, and
    // the old entry must vanish too, so a new recording replaces the previous one.
    OneName.Add("Site");
    EXPECT_TRUE(P->SetDataTagNos(&OneName));
    EXPECT_FALSE(P->ApplicationData()->KeyExists(TagsSec, "Hall"));
    P->SetTitle("Plain");
    P->SetPageCompTexts("", "", "", "");
    P->LocalUserData()->SetStrings(0, "");
    P->LocalUserData()->SetStrings(1, "");
    // The result tells whether a tag was found. All seven texts are plain or blank by now, hence
    // false.
    EXPECT_FALSE(P->SetDataTagNos(D->LocalAskData()));
    EXPECT_FALSE(P->ApplicationData()->SectionExists(TagsSec));
}

TEST_F(PageTagsTest, TitleAloneWhenOnlyTheTitleIsTagged)
{
    // Untagged texts get no key even when they are filled, so of the seven keys only the title's
    // remains.
    P->SetPageCompTexts("N", "A", "F", "T");
    P->LocalUserData()->SetStrings(0, "");
    P->LocalUserData()->SetStrings(1, "");
    EXPECT_TRUE(P->SetDataTagNos(D->LocalAskData()));
    TStringList Keys;
    P->ApplicationData()->ReadSection(TagsSec, &Keys);
    EXPECT_EQ(Keys.Text().trimmed(), "Title=1");
}

TEST_F(PageTagsTest, RoundTripThroughTheDataList)
{
    // The numbers must be recorded before the values go in: afterwards the title is just "Motors",
    // yet GetDataList below still has to report it under 1.
    ASSERT_TRUE(P->SetDataTagNos(D->LocalAskData()));
    auto Values = List({"1", "Motors", "2", "M1", "3", "ART-1", "4", "Type A", "5", "Drive", "6",
                        "North", "7", "H2"});
    EXPECT_TRUE(Apply(0, Values.get()));
    EXPECT_EQ(P->Title(), "Motors");
    EXPECT_EQ(P->CompTexts()->Name(), "M1");
    EXPECT_EQ(P->CompTexts()->Article(), "ART-1");
    EXPECT_EQ(P->CompTexts()->SymbType(), "Type A");
    EXPECT_EQ(P->CompTexts()->SymbFunction(), "Drive");
    EXPECT_EQ(P->LocalUserData()->Strings(0), "North");
    EXPECT_EQ(P->LocalUserData()->Strings(1), "H2");
    // The entries carry the page and their codes.
    TDocPage* Page = nullptr;
    int Code = 0;
    // The object hangs on the number's entry, not on the value's: key "4" is at index 6 and "Type
    // A" at 7. The null check comes first because the next step reads the first item of that
    // object list.
    ASSERT_NE(Values->TagObjects(FindDataListKey(Values.get(), "4")), nullptr);
    ASSERT_TRUE(PageTagEntryCode(
        static_cast<TObject*>(Values->TagObjects(FindDataListKey(Values.get(), "4"))->Items(0)),
        Page, Code));
    EXPECT_EQ(Page, P);
    EXPECT_EQ(Code, pte_Type);

    TTagStrings Read;
    TStringList Names;
    Integer Next = 0;
    P->GetDataList(0, &Read, Next, D->ReferenceIDs()->Syntax(), false, true, true,
                   D->LocalAskData(), &Names);
    EXPECT_EQ(Lines(Read), QStringList({"1", "Motors", "2", "M1", "3", "ART-1", "4", "Type A", "5",
                                        "Drive", "6", "North", "7", "H2"}));
    // Names runs parallel to the value entries: tag n has its label at index 2n - 1, so tag 6
    // finds "Site" at 11.
    EXPECT_EQ(Names.Strings(1), GetLanguageText(176));
    EXPECT_EQ(Names.Strings(3), GetLanguageText(63));
    EXPECT_EQ(Names.Strings(9), GetLanguageText(66));
    EXPECT_EQ(Names.Strings(11), "Site");
    // The container's walk over groups sees the page's own texts too.
    TTagStringsList* Lists = nullptr;
    // Lists starts as null and is created by the call; the test deletes it afterwards.
    P->GetDataTagLists(D->ReferenceIDs()->Syntax(), Lists, false, true, false);
    ASSERT_NE(Lists, nullptr);
    EXPECT_EQ(Lists->Items(0)->Count(), 14);
    delete Lists;
}

TEST_F(PageTagsTest, OtherGroupsAndNameOnlyLists)
{
    ASSERT_TRUE(P->SetDataTagNos(D->LocalAskData()));
    auto Values = List({"1", "Motors", "2", "M1"});
    // The page's own texts answer to group 0. Any match on the numbers alone would overwrite the
    // title here.
    EXPECT_FALSE(Apply(3, Values.get()));
    EXPECT_EQ(P->Title(), "<Title/@1>");
    EXPECT_EQ(P->CompTexts()->Name(), "<N/@2>");

    // A list that holds the name but not the other component texts blanks article, type and
    // function, whereas title and user data without an entry keep their tagged text.
    auto NameOnly = List({"2", "M7"});
    EXPECT_TRUE(Apply(0, NameOnly.get()));
    EXPECT_EQ(P->CompTexts()->Name(), "M7");
    EXPECT_EQ(P->CompTexts()->Article(), "");
    EXPECT_EQ(P->CompTexts()->SymbType(), "");
    EXPECT_EQ(P->CompTexts()->SymbFunction(), "");
    EXPECT_EQ(P->Title(), "<Title/@1>");
    EXPECT_EQ(P->LocalUserData()->Strings(0), "<S/@6>");

    auto Empty = List({});
    // With no entries there is nothing to apply, and the result says so.
    EXPECT_FALSE(Apply(0, Empty.get()));
}

TEST(PageTags, ANameWithDesignationsMovesThePageAndItsSymbols)
{
    RegisterSymbols();
    modeltest::TTestSettings Settings;
    modeltest::StrokeFont();
    // Outlive the project, which lets go of them when it is freed.
    TReferenceID F1("=F1", "");
    TReferenceID Other("=F7", "");
    TGeneratedProjectShape Shape;
    Shape.Pages = 1;
    Shape.SymbolsPerPage = 2;
    Shape.WiresPerPage = 0;
    Shape.TextsPerPage = 0;
    auto D = MakeGeneratedProject(Shape);
    TDocPage* P = D->Pages()->Page(0);
    P->InitReferenceID();
    // The page and symbol 0 share =F1 while symbol 1 has =F7, so the test can tell symbols that
    // follow the page from those that must stay.
    P->ReferenceID()->SetItems(asFunction, &F1);
    const auto NameOf = [&](int I) {
        auto* N = dynamic_cast<TNameText*>(P->Symbols()->Symbol(I)->SymbolTexts()->NameText());
        EXPECT_NE(N, nullptr);
        return N;
    };
    NameOf(0)->SetReferenceID(asFunction, &F1);
    NameOf(1)->SetReferenceID(asFunction, &Other);
    P->SetPageCompTexts("<N/@2>", "", "", "");
    // No user data names are needed, as only the component name carries a tag.
    ASSERT_TRUE(P->SetDataTagNos(nullptr));

    TTagStrings Values;
    Values.Add("2");
    Values.Add("=F2-K5");
    EXPECT_TRUE(P->SetDataList(0, &Values, false, true, D->ReferenceIDs(), nullptr));
    // "=F2-K5" is split: "=F2" becomes the page's function designation and "-K5", with its sign,
    // remains as the name.
    EXPECT_EQ(P->CompTexts()->Name(), "-K5");
    ASSERT_TRUE(P->HasReferenceIDs());
    EXPECT_EQ(P->ReferenceID()->GetStringID(asFunction), "=F2");
    // These compare pointers, not texts: symbol 0 must refer to the very object the page now uses,
    // and symbol 1 still to Other.
    EXPECT_EQ(NameOf(0)->ReferenceID()->Items(asFunction), P->ReferenceID()->Items(asFunction));
    EXPECT_EQ(NameOf(1)->ReferenceID()->Items(asFunction), &Other);

    // The name entry reads back as designation and name, joined.
    TTagStrings Read;
    Integer Next = 0;
    P->GetDataList(0, &Read, Next, D->ReferenceIDs()->Syntax(), false, true, true, nullptr,
                   nullptr);
    EXPECT_EQ(Read.Strings(1), "=F2-K5");

    // A name without designations changes the name only.
    Values.SetStrings(1, "K6");
    EXPECT_TRUE(P->SetDataList(0, &Values, false, true, D->ReferenceIDs(), nullptr));
    EXPECT_EQ(P->CompTexts()->Name(), "K6");
    EXPECT_EQ(P->ReferenceID()->GetStringID(asFunction), "=F2");
}

TEST(PageTags, SubDrawingsAreCountedByArticleOverThePages)
{
    modeltest::TTestSettings Settings;
    auto D = NewDrawing();
    AddPages(*D, {"1", "2", "3"});
    const QString Sec = QStringLiteral("[DataTemplates]");
    TApplicationData& A = *D->Pages()->Page(0)->ApplicationData();
    A.WriteString(Sec, "Sec1", "motor");
    A.WriteString(Sec, "DBart1", "ART-7");
    A.WriteString(Sec, "SecLink1", "1");
    A.WriteString(Sec, "DBart2", "art-7");
    A.WriteString(Sec, "DBart3", "ART-70");
    D->Pages()->Page(2)->ApplicationData()->WriteString(Sec, "DBart1", "Art-7");
    // Another section's keys do not count.
    D->Pages()->Page(1)->ApplicationData()->WriteString("[Other]", "DBart1", "ART-7");
    // Three hits: DBart1 and DBart2 on the first page and DBart1 on the third. Case is ignored but
    // the whole article must match, so "ART-70" is left out.
    EXPECT_EQ(D->Pages()->CountSubDrawings("ART-7"), 3);
    // "motor" is stored under Sec1, which is not an article key.
    EXPECT_EQ(D->Pages()->CountSubDrawings("motor"), 0);
    EXPECT_EQ(D->Pages()->CountSubDrawings("ART-9"), 0);
}

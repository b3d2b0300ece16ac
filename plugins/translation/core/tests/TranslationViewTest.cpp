// The translation view: filtering, sorting, joined rows and finding rows.

#include "TranslationFixtures.h"

#include "plugins/translation/core/TranslationView.h"

using namespace translationtest;

namespace {

// Checks which rows a TTranslationView shows over a list of project texts, in which order, and how
// rows are found. Each test fills the fixture's text list, puts a view on it, changes the filter,
// sorting or joining, and compares the values read back row by row. The view works on pointers to
// the lists, so texts written through a joined row are checked on the original objects.
class TranslationViewTest : public TTranslationTest {
protected:
    // Texts are numbered in the order they are added, and SortByTextIndex brings that order back.
    TText* Add(const char* AValue)
    {
        TText* Text = Texts.Add();
        Text->SetValue(QString::fromUtf8(AValue), true);
        return Text;
    }
    // Reads through TextCount and GetText, so the result has the filter, the sorting and the
    // joining applied.
    std::vector<String> Rows(TTranslationView& AView)
    {
        std::vector<String> Result;
        for (int I = 0; I < AView.TextCount(); ++I)
            Result.push_back(AView.GetText(I)->Value());
        return Result;
    }
    // The views point to this list and to Languages. As fixture members both outlive the views,
    // which are local to the tests.
    TProjectTexts Texts;
    TLangIDList Languages;
};

} // namespace

TEST_F(TranslationViewTest, FilterAndDefaultSort)
{
    Languages.Assign({1031, 1033});
    TText* OneBlank = Add("Motor");
    OneBlank->Translations().SetItem(1031, QStringLiteral("Motor"), true);
    // A single blank counts as a translation for the filter: "Motor" is the one row shown at the
    // start and is missing from the rows with missing translations. The other three each lack
    // German, English or both.
    OneBlank->Translations().SetItem(1033, QStringLiteral(" "), true);
    Add("pump")->Translations().SetItem(1031, QStringLiteral("Pumpe"), true);
    Add("Axle");
    Add("belt")->Translations().SetItem(1033, QStringLiteral("belt"), true);

    TTranslationView View(&Texts, &Languages);
    int Updates = 0;
    View.OnUpdate = [&](TTranslationView&) { ++Updates; };
    // Ascending by value without case; the German text without English is hidden.
    EXPECT_EQ(Rows(View), (std::vector<String>{"Motor"}));
    // The handler was attached after the view was constructed and still saw one update, so the
    // rows are built on first reading and not rebuilt for each row read.
    EXPECT_EQ(Updates, 1);
    View.SetFilter(TTextFilter::tfWithMissingTranslations);
    EXPECT_EQ(Rows(View), (std::vector<String>{"Axle", "belt", "pump"}));
    View.SetFilter(TTextFilter::tfAll);
    // Case is ignored: a comparison by character code would put "Motor" before "belt".
    EXPECT_EQ(Rows(View), (std::vector<String>{"Axle", "belt", "Motor", "pump"}));
    View.SortByValue(true);
    EXPECT_EQ(Rows(View), (std::vector<String>{"pump", "Motor", "belt", "Axle"}));
    View.SortByTextIndex(false);
    EXPECT_EQ(Rows(View), (std::vector<String>{"Motor", "pump", "Axle", "belt"}));
    View.SortByLanguageText(1031, false);
    // Only the last row is checked, because "Axle" and "belt" both have no German text and their
    // order among themselves is not the point here.
    EXPECT_EQ(Rows(View).back(), QStringLiteral("pump"));
    // The four rows are 0 to 3; an index outside them gives null instead of an exception.
    EXPECT_EQ(View.GetText(4), nullptr);
    EXPECT_EQ(View.GetText(-1), nullptr);

    // Without a language list no translation can be missing, so this filter leaves no rows.
    View.SetLanguages(nullptr);
    View.SetFilter(TTextFilter::tfWithMissingTranslations);
    EXPECT_EQ(View.TextCount(), 0);
}

TEST_F(TranslationViewTest, JoinedRowsShareAndWriteThrough)
{
    TText* First = Add("Motor");
    Add("Pump");
    TText* Second = Add("Motor");
    // Joining respects case: "motor" stays a row of its own, so the four texts make three rows.
    Add("motor");
    First->SetDescription(QStringLiteral("a"));
    Second->SetDescription(QStringLiteral("b"));
    First->SetNotModified();
    Second->SetNotModified();
    First->Translations().SetItem(1031, QStringLiteral("M"), true);
    Second->Translations().SetItem(1031, QStringLiteral("M"), true);

    TTranslationView View(&Texts, nullptr);
    View.SetFilter(TTextFilter::tfAll);
    View.SetJoinDublets(true);
    ASSERT_EQ(View.TextCount(), 3);
    // Matching case and the whole word picks the "Motor" row and not "motor". If nothing were
    // found, or the row were not a joined one, the cast would give null and the next check would
    // end the test.
    auto* Group = dynamic_cast<TDubletText*>(View.GetText(
        View.FindValue(QStringLiteral("Motor"), 0, moMatchCase | moWholeWord, 1033, true)));
    ASSERT_NE(Group, nullptr);
    EXPECT_EQ(Group->Count(), 2);
    EXPECT_EQ(Group->Value(), QStringLiteral("Motor"));
    // "a" and "b" differ, so the group shows the marker; the German texts are equal, so the group
    // shows their common value.
    EXPECT_EQ(Group->Description(), VariesMarker);
    EXPECT_EQ(Group->Translations().GetItem(1031), QStringLiteral("M"));
    EXPECT_EQ(Group->Translations().GetItem(1033), String());
    // A group stands for several texts and so has no index of its own.
    EXPECT_EQ(Group->TextIndex(), -1);
    EXPECT_EQ(Group->GetDelimitedText(TTextKind::tkDescription, QStringLiteral("|"), 0),
              QStringLiteral("a|b"));

    Group->SetDescription(QStringLiteral("c"));
    EXPECT_EQ(First->Description(), QStringLiteral("c"));
    EXPECT_EQ(Second->Description(), QStringLiteral("c"));
    EXPECT_TRUE(First->Modified());
    EXPECT_TRUE(Second->Modified());
    // Written through the group and read back from a member, which shows that the group keeps no
    // copy of its own.
    Group->Translations().SetItem(1033, QStringLiteral("engine"));
    EXPECT_EQ(Second->Translations().GetItem(1033), QStringLiteral("engine"));
    EXPECT_EQ(Group->TextTypeStringLC(), QStringLiteral("unknown"));
    EXPECT_FALSE(Group->DoVaries());
    // Plain texts have no origin to describe.
    TText Plain;
    TDubletText PlainGroup({&Plain});
    EXPECT_THROW(PlainGroup.TextTypeStringLC(), EInvalidCast);
    // An empty group has no first text to return, so asking for it throws.
    EXPECT_THROW(TDubletText().GetFirstText(), ERangeError);

    View.SetJoinDublets(false);
    EXPECT_EQ(View.TextCount(), 4);
}

TEST_F(TranslationViewTest, FindingRows)
{
    Add("alpha");
    Add("beta");
    Add("alphabet");
    TTranslationView View(&Texts, nullptr);
    View.SetFilter(TTextFilter::tfAll);
    // Rows: alpha, alphabet, beta.
    EXPECT_EQ(View.FindValue(QStringLiteral("ALPHA"), 1, 0, 1033, true), 1);
    // The last argument gives the direction, with false searching towards the first row. From row
    // 0 nothing is left before it, so "beta" in row 2 is not found.
    EXPECT_EQ(View.FindValue(QStringLiteral("beta"), 0, 0, 1033, false), -1);
    EXPECT_EQ(View.FindValue(QStringLiteral("alpha"), 0, 0, 1033, false), 0);
    // Searching back from row 2, "alphabet" is passed over because the whole word is wanted, and
    // "alpha" in row 0 matches.
    EXPECT_EQ(View.FindValue(QStringLiteral("alpha"), 2, moWholeWord, 1033, false), 0);
    EXPECT_EQ(View.FindValue(QStringLiteral("alpha"), 5, 0, 1033, true), -1);
    // Index 1 in the list is "beta", which sorting has put in row 2; the search returns the row,
    // not the list index.
    Texts.GetItem(1)->Translations().SetItem(1031, QStringLiteral("Beta (de)"), true);
    EXPECT_EQ(View.FindTranslatedValue(QStringLiteral("(DE)"), 0, 1031, 0, 0, true), 2);

    TProjectTexts Project;
    TProjectText* InView = Project.Add();
    InView->SetValue(QStringLiteral("Motor"), true);
    InView->Origin().OriginTextType = TOriginTextType::ottProjectData;
    InView->Origin().CollectionIndex = 4;
    TTranslationView ProjectView(&Project, nullptr);
    ProjectView.SetFilter(TTextFilter::tfAll);
    TProjectText Outside;
    Outside.SetValue(QStringLiteral("Motor"), true);
    // Outside is a different object, so it can only be found by what it holds. With the same
    // origin and value it matches; with the value changed to "Pump" it no longer does.
    Outside.Origin() = InView->Origin();
    EXPECT_EQ(ProjectView.FindText(&Outside), 0);
    Outside.SetValue(QStringLiteral("Pump"), true);
    EXPECT_EQ(ProjectView.FindText(&Outside), -1);
    ProjectView.SetJoinDublets(true);
    Outside.SetValue(QStringLiteral("Motor"), true);
    EXPECT_EQ(ProjectView.FindText(&Outside), 0);

    ProjectView.RemoveText(InView);
    EXPECT_EQ(ProjectView.TextCount(), 0);
}

TEST_F(TranslationViewTest, SortByPlacementGroupsKindsOfText)
{
    const auto Place = [&](const char* AValue, TOriginTextType AType, int ATextType) {
        // The cast is valid because the fixture's list is a TProjectTexts, whose Add creates
        // project texts.
        auto* Text = static_cast<TProjectText*>(Add(AValue));
        Text->Origin().OriginTextType = AType;
        Text->Origin().KvnTextType = ATextType;
    };
    Place("title", TOriginTextType::ottSymbolTitle, 0);
    Place("free", TOriginTextType::ottNormal, 1);
    Place("data", TOriginTextType::ottProjectData, 0);
    TTranslationView View(&Texts, nullptr);
    View.SetFilter(TTextFilter::tfAll);
    View.SortByPlacement(false);
    // "freetext", "lib.Title", "Projectdata" without case.
    EXPECT_EQ(Rows(View), (std::vector<String>{"free", "title", "data"}));
    View.SortByPlacement(true);
    EXPECT_EQ(Rows(View), (std::vector<String>{"data", "title", "free"}));
    EXPECT_TRUE(View.SortOrder().Dec);
    EXPECT_EQ(View.SortOrder().SortedBy, TSortedBy::sbPlacement);
}

/*
 * Checks the rulers along a page's edges: how one ruler works out its labels and their places, how
 * a pair of rulers is copied and switched on, and how the program's default pair is read from the
 * settings and saved. TPageReference holds a horizontal and a vertical TBasePageRef, and its main
 * direction decides which of them leads.
 */
#include "document/PageReference.h"
#include "main/model/tests/ModelTestSettings.h"

#include <gtest/gtest.h>

#include <memory>

TEST(PageReference, RulerLabels)
{
    TBasePageRef R(true);
    EXPECT_TRUE(R.UpCount());
    EXPECT_FALSE(R.Active());
    EXPECT_EQ(R.RefPosition(), 30000);
    EXPECT_EQ(R.Number(), 0);
    R.SetFirstRef("1");
    R.SetNumber(4);
    R.SetSpacing(40000);
    R.SetPosition({10000, 500});
    R.SetUpCount(false);
    T3DLongPoint P{-1, -1, -1};
    String Text = "unchanged";
    R.GetRefTextAndPos(0, P, Text);
    EXPECT_EQ(Text, "unchanged"); // inactive
    R.SetActive(true);
    // Without UpCount the labels run backwards: label 0 lies at 10000 + 3 * 40000 = 130000 and the
    // last one at 10000.
    const Integer Expected[] = {130000, 90000, 50000, 10000};
    for (int I = 0; I < 4; ++I) {
        SCOPED_TRACE(I);
        R.GetRefTextAndPos(I, P, Text);
        EXPECT_EQ(P.X, Expected[I]);
        EXPECT_EQ(P.Y, 500);
        EXPECT_EQ(Text, String::number(I + 1));
    }
    R.GetRefTextAndPos(4, P, Text);
    // Index 4 is past the last label, so the text of the call before it remains.
    EXPECT_EQ(Text, "4");

    TBasePageRef Rows(false);
    Rows.SetFirstRef("A");
    Rows.SetNumber(3);
    // An inactive ruler gives its first label as the last; an active one counts on, A + 2 = C.
    EXPECT_EQ(Rows.LastRef(), "A");
    Rows.SetActive(true);
    EXPECT_EQ(Rows.LastRef(), "C");
}

TEST(PageReference, PairCopiesAndMainDirection)
{
    TPageReference R;
    EXPECT_TRUE(R.MasterRef());
    EXPECT_EQ(R.MainRef(), mr_None);
    R.SetActive(true);
    // Without a main direction the pair cannot be switched on; setting the direction below
    // switches on that ruler.
    EXPECT_FALSE(R.Active());
    EXPECT_EQ(R.MainFirstref(), "");
    R.SetMainRef(mr_Vertical);
    EXPECT_TRUE(R.YRef()->Active());
    R.SetMainFirstref("A");
    EXPECT_EQ(R.YRef()->FirstRef(), "A");

    TPageReference Other;
    // The address only serves as a value that is not null and is not followed. A copy must not
    // take over the link.
    R.SetPrevMaster(reinterpret_cast<TDocPage*>(&Other));
    std::unique_ptr<TPageReference> C(R.Copy());
    EXPECT_EQ(C->MainRef(), mr_Vertical);
    EXPECT_EQ(C->YRef()->FirstRef(), "A");
    EXPECT_EQ(C->PrevMaster(), nullptr);

    // The first label of the main ruler follows only between masters.
    Other.YRef()->SetFirstRef("Q");
    Other.YRef()->SetSpacing(7);
    C->SetMasterRef(false);
    C->CopyDefParms(&Other);
    EXPECT_EQ(C->YRef()->Spacing(), 7);
    EXPECT_EQ(C->YRef()->FirstRef(), "A");
    C->SetMasterRef(true);
    C->CopyDefParms(&Other);
    EXPECT_EQ(C->YRef()->FirstRef(), "Q");
}

TEST(PageReference, ProgramDefaultInTheSettings)
{
    modeltest::TTestSettings Settings("[PageReference]\nMainRef=1\nXFirstRef=1\nXNumber=8\n"
                                      "XSpacing=50000\nXUpCount=0\nYNumber=x\n");
    TPageReference* R = Settings->PageReference();
    ASSERT_NE(R, nullptr);
    EXPECT_EQ(R->MainRef(), mr_Horizontal);
    EXPECT_TRUE(R->XRef()->Active());
    EXPECT_FALSE(R->XRef()->UpCount());
    EXPECT_EQ(R->XRef()->Number(), 8);
    EXPECT_EQ(R->XRef()->Spacing(), 50000);
    // The text x is not a number and reads as 0.
    EXPECT_EQ(R->YRef()->Number(), 0);

    R->YRef()->SetFirstRef("A");
    R->SetMainRef(mr_Vertical);
    Settings->SavePageReferenceSection();
    TPageReference Back;
    ReadDefaultPageReference(*Settings, Back);
    EXPECT_EQ(Back.MainRef(), mr_Vertical);
    EXPECT_EQ(Back.YRef()->FirstRef(), "A");
    EXPECT_EQ(Back.XRef()->Number(), 8);
}

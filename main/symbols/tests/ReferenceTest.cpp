/*
 * Checks what TReference does without a project: which text object a kind gets, the separator
 * between destinations, and prefix, copy, drawing and scaling of a single reference. SetRefType
 * applies the fallbacks of a kind, while SetIORefType just sets it, so the tests use the latter to
 * reach kinds whose table figure cannot be had here.
 */
#include "symbols/Reference.h"

#include "main/model/tests/ModelTestSupport.h"
#include "model/DefTexts.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>

using namespace modeltest;

TEST(Reference, KindsAndTheirObjects)
{
    TDefTexts Project;
    Project.GetText(tt_SingleRef)->SetHeight(40);
    Project.GetText(tt_SingleRef)->SetPosition({10, 20, 0});
    // The provider refers to a local object, so it must be cleared before this test ends. Until
    // then new reference texts take height and position from these defaults.
    SetActiveDefTextsProvider([&] { return &Project; });
    TReference R(nullptr);
    // A reference without a kind has no object and still counts as valid.
    EXPECT_TRUE(R.Validate());
    R.SetRefType(rt_SingleRef);
    ASSERT_NE(R.RefTextObject(), nullptr);
    EXPECT_EQ(R.RefTextObject()->Height(), 40);
    EXPECT_EQ(R.Position(), (T3DLongPoint{10, 20, 0}));
    EXPECT_EQ(R.RefTextObject()->TextType(), tt_SingleRef);
    R.SetRefType(rt_SignalRef);
    EXPECT_EQ(R.RefTextObject()->TextType(), tt_SignalRef);
    SetActiveDefTextsProvider(nullptr);

    // Without its table figure a multi-reference falls back to none; a contact figure is made
    // by the cross-reference work, so the kind stays without object until validated.
    R.SetRefType(rt_Multiref);
    EXPECT_EQ(R.RefType(), rt_None);
    EXPECT_EQ(R.RefObject(), nullptr);
    R.SetRefType(rt_FixedContactRef);
    EXPECT_EQ(R.RefType(), rt_FixedContactRef);
    EXPECT_FALSE(R.Validate());
    EXPECT_EQ(R.RefType(), rt_None);

    // Vertical, RefOff and Rotate are kept for the fixed kinds only.
    R.SetRefType(rt_SingleRef);
    R.SetVertical(true);
    EXPECT_FALSE(R.Vertical());
    R.SetIORefType(rt_FixedMultiRef);
    R.SetVertical(true);
    R.SetRotate(true);
    // Turned by SetRotate, a vertical reference stands at 900 and a horizontal one at 1800, in
    // tenths of a degree.
    EXPECT_EQ(R.Direction(), 900);
    R.SetVertical(false);
    EXPECT_EQ(R.Direction(), 1800);
}

TEST(Reference, SeparatorOfDestinations)
{
    TReference R(nullptr);
    R.SetIORefType(rt_SingleRef);
    EXPECT_EQ(R.Separator(), u',');
    R.SetIORefType(rt_SignalRef);
    EXPECT_EQ(R.Separator(), u',');
    // Both flags are set before the next check, so it shows their joint effect: destinations in a
    // column are separated by the line break character ^ instead of a comma.
    R.SetShowAllRef(true);
    R.SetInColumn(true);
    EXPECT_EQ(R.Separator(), u'^');
    R.SetIORefType(rt_MasterRef);
    EXPECT_EQ(R.Separator(), u'^');
}

TEST(Reference, TextPrefixCopyAndScale)
{
    StrokeFont();
    TReference R(nullptr);
    R.SetRefType(rt_SingleRef);
    R.SetPreText("/");
    R.SetRefText("12.4");
    R.SetColumnLines(2);
    // Gives the original one destination, without which the empty list of the copy would prove
    // nothing.
    R.AddRefList(nullptr, &R);
    EXPECT_EQ(R.RefTextObject()->GetPASDisplayText(), "/12.4");
    // A matching prefix returns the text object itself, any other prefix null.
    EXPECT_EQ(R.RefTextObject()->FindPreText(true, true, "/"), R.RefTextObject());
    EXPECT_EQ(R.RefTextObject()->FindPreText(false, true, "x"), nullptr);
    std::unique_ptr<TReference> C(R.Copy());
    EXPECT_TRUE(C->ObjCompare(&R));
    EXPECT_EQ(C->ColumnLines(), 2);
    EXPECT_TRUE(C->RefTextObject()->RefList().empty()); // destinations are not copied
    C->SetPreText("-");
    EXPECT_FALSE(C->ObjCompare(&R));
    C->SetActive(true);
    EXPECT_FALSE(C->ObjCompare(&R));

    // A prefix with a blank text draws nothing.
    TDrawFixture Fix{100, 100, TLongPoint{10000, 10000}};
    R.SetPosition({2000, 5000, 0});
    R.SetRefText("");
    R.Draw(Fix.DC.get());
    EXPECT_EQ(InkCount(Fix.Bitmap.Image()), 0);
    R.SetRefText("1");
    R.Draw(Fix.DC.get());
    EXPECT_GT(InkCount(Fix.Bitmap.Image()), 0);

    // Position and height are both doubled about the origin: (2000, 5000) becomes (4000, 10000)
    // and a height of 25 becomes 50.
    R.Scale(2, {0, 0, 0}, true);
    EXPECT_EQ(R.Position(), (T3DLongPoint{4000, 10000, 0}));
    EXPECT_EQ(R.RefTextObject()->Height(), 50);
    // A factor of 3000 would take the height from 50 to 150000. The exception must come before the
    // height is written, so a caller can catch it and go on with the old size.
    EXPECT_THROW(R.Scale(3000, {0, 0, 0}, true), ERangeError);
    EXPECT_EQ(R.RefTextObject()->Height(), 50); // nothing changed
}

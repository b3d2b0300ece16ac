/*
 * Checks the TReference kinds that spread their texts over three columns placed by a table figure,
 * and how a point on a reference leads to a destination. The fixture supplies settings, one page
 * and a project that hands out the table figures; a reference reaches them through a global
 * provider. Kind, page frame and settings are therefore set up first, then the position, and the
 * expected column positions follow from these. Destinations are stored as pairs of page and
 * object, on which the list sizes and the line lookup are based.
 */
#include "symbols/Reference.h"

#include "main/symbols/tests/ReferenceTestHelpers.h"
#include "main/symbols/tests/SymbolTestHelpers.h"
#include "model/DefTexts.h"
#include "symbols/Connection.h"
#include "symbols/LibType.h"

#include <gtest/gtest.h>

#include <memory>

using namespace modeltest;
using namespace reftest;

namespace {

// Installs its own project as the active one for the length of a test. The provider holds this, so
// the destructor clears it before the members are destroyed. Page is declared before Project,
// which points to it, and so outlives it.
struct ReferenceColumns : ::testing::Test {
    explicit ReferenceColumns(
        const QString& Ini =
            QStringLiteral("[SystemData]\nMultiRefSymbols=multi.sym\nRefSymbols=fixed.sym\n"))
        : Settings(Ini)
    {
        Project.Page = &Page;
        SetActiveSymbolProjectProvider([this] { return &Project; });
    }
    ~ReferenceColumns() override { SetActiveSymbolProjectProvider(nullptr); }
    TTestSettings Settings;
    TFramePage Page;
    TTestProject Project;
};

} // namespace

TEST_F(ReferenceColumns, MultiReferenceGetsItsTableFigure)
{
    TReference R(nullptr);
    R.SetRefType(rt_Multiref);
    ASSERT_EQ(R.RefType(), rt_Multiref);
    ASSERT_NE(R.RefTextListObject(), nullptr);
    EXPECT_EQ(Project.Loaded, QStringList{"multi.sym"});
    // One use is the project's own table list, the other is R. After the release at the end of
    // this test the count is 1.
    EXPECT_EQ(R.LibType()->RefCount(), 2);
    // Columns: make contacts right-aligned, change-over centred, break contacts left-aligned.
    EXPECT_EQ(R.RefTextListObject()->GetAIORefText(1)->Origin(), to_RB);
    EXPECT_EQ(R.RefTextListObject()->GetAIORefText(2)->Origin(), to_CB);
    EXPECT_EQ(R.RefTextListObject()->GetAIORefText(3)->Origin(), to_LB);

    R.SetPosition({5000, 6000, 0});
    // Column 2 keeps the x of the reference, columns 1 and 3 stand 1000 to the left and right, and
    // all three lie 200 higher: 5000 - 1000 = 4000 and 6000 + 200 = 6200. Position() still returns
    // the point that was set.
    EXPECT_EQ(R.GetAPosition(1), (T3DLongPoint{4000, 6200, 0}));
    EXPECT_EQ(R.GetAPosition(2), (T3DLongPoint{5000, 6200, 0}));
    EXPECT_EQ(R.GetAPosition(3), (T3DLongPoint{6000, 6200, 0}));
    EXPECT_EQ(R.Position(), (T3DLongPoint{5000, 6000, 0}));

    // Column indices outside 1..3 read empty and are ignored.
    R.SetARefText(0, "x");
    R.SetARefText(4, "x");
    R.SetARefText(1, "1.2");
    EXPECT_EQ(R.GetARefText(0), "");
    EXPECT_EQ(R.GetARefText(4), "");
    EXPECT_EQ(R.GetARefText(1), "1.2");
    EXPECT_EQ(R.GetAPosition(4), T3DLongPoint{});

    // Destinations by contact kind.
    TObject P, S1, S2, S3;
    // Each destination takes two entries, page and object. The four calls give 4 + 2 + 4 = 10
    // entries, which is five pairs, so one of the contact kinds is entered in two columns.
    R.AddRefList(&P, &S1, st_Open);
    R.AddRefList(&P, &S2, st_Close);
    R.AddRefList(&P, &S3, st_Switch);
    R.AddRefList(&P, &S3, st_Relay);
    EXPECT_EQ(R.RefTextListObject()->GetAIORefText(1)->RefList().size(), 4u);
    EXPECT_EQ(R.RefTextListObject()->GetAIORefText(2)->RefList().size(), 2u);
    EXPECT_EQ(R.RefTextListObject()->GetAIORefText(3)->RefList().size(), 4u);

    // A copy holds the table figure too and compares equal.
    {
        std::unique_ptr<TReference> C(R.Copy());
        EXPECT_EQ(C->LibType(), R.LibType());
        // The copy shares the table figure and counts as a further user until the end of this
        // block, after which the count must be back at 2.
        EXPECT_EQ(R.LibType()->RefCount(), 3);
        EXPECT_TRUE(C->ObjCompare(&R));
        // One differing column text is enough to make the two unequal.
        C->SetARefText(3, "9.9");
        EXPECT_FALSE(C->ObjCompare(&R));
    }
    EXPECT_EQ(R.LibType()->RefCount(), 2);
    std::vector<TMainObject*> Found;
    R.FindLibTypeUsed(Project.Tables[0].get(), Found);
    EXPECT_EQ(Found.size(), 1u);

    R.SetBlank();
    EXPECT_EQ(R.GetARefText(1), "");
    // Texts and destinations are cleared by separate calls, and the test does not rely on SetBlank
    // to drop the destinations.
    R.FreeRefList();
    EXPECT_TRUE(R.RefTextListObject()->GetAIORefText(1)->RefList().empty());

    // Back to a single reference: the table figure is released.
    R.SetRefType(rt_SingleRef);
    EXPECT_EQ(R.LibType(), nullptr);
    EXPECT_EQ(Project.Tables[0]->RefCount(), 1);
}

// Three ways to miss the table figure, with different outcomes: a figure that cannot be loaded
// leaves no kind at all, an empty setting turns the multi-reference into a master reference with a
// single text, and without an active project the kind is none again.
TEST_F(ReferenceColumns, KindsFallBackWithoutTableOrWindow)
{
    TReference R(nullptr);
    Project.CanLoad = false;
    R.SetRefType(rt_FixedMultiRef);
    EXPECT_EQ(R.RefType(), rt_None);
    EXPECT_EQ(R.RefObject(), nullptr);

    Settings->SetMultiRefSymbols("");
    R.SetRefType(rt_Multiref);
    EXPECT_EQ(R.RefType(), rt_MasterRef);
    EXPECT_NE(R.RefTextObject(), nullptr);

    SetActiveSymbolProjectProvider(nullptr);
    // Goes back to none first, so that the next call starts from there and not from the master
    // reference. The setting is still empty, which shows that the lack of a project outweighs it.
    R.SetRefType(rt_None);
    R.SetRefType(rt_Multiref);
    EXPECT_EQ(R.RefType(), rt_None);
}

TEST_F(ReferenceColumns, ReadFromFileAndValidated)
{
    TReference R(nullptr);
    // Unlike SetRefType, this sets the kind without needing the table figure, and it creates an
    // empty column list to be filled.
    R.SetIORefType(rt_FixedMultiRef);
    TRefTextList* L = R.RefTextListObject();
    ASSERT_NE(L, nullptr);
    EXPECT_FALSE(L->CheckValid());
    auto* Plain = new TGdrText("x", 100, 100, 0, to_LB, 1, {});
    EXPECT_FALSE(L->SetAIORefText(1, Plain)); // only reference texts
    // The refused text was not taken over, so it is freed here. The accepted one below belongs to
    // the list from then on.
    delete Plain;
    EXPECT_TRUE(L->SetAIORefText(1, new TRefText("a", 100, 100, 0, to_LB, 1, {})));
    EXPECT_FALSE(L->SetAIORefText(4, nullptr));
    // With just column 1 filled, the list does not pass and is dropped.
    EXPECT_FALSE(R.Validate());
    EXPECT_EQ(R.RefObject(), nullptr);
    EXPECT_EQ(R.RefType(), rt_FixedMultiRef); // the kind stays
}

TEST_F(ReferenceColumns, FixedReferenceFollowsTheFrame)
{
    struct TCase {
        TMainRefDirection Main;
        bool AutoRot;
        Integer XRef, YRef;
        T3DLongPoint Column2; // after placing at (5000, 6000)
        Integer Direction;
        bool Vertical;
    };
    // XRef is the y of a horizontal frame line, YRef the x of a vertical one. Directions are
    // tenths of a degree, and the offset of 200 turns with them: upwards at 0 (28200), downwards
    // at 1800 (27800), to the right at 2700 (1000 + 200 = 1200) and to the left at 900 (41000 -
    // 200 = 40800).
    const TCase Cases[] = {
        {mr_Horizontal, false, 28000, 0, {5000, 28200, 0}, 0, false},
        {mr_Horizontal, true, 28000, 0, {5000, 27800, 0}, 1800, false},
        {mr_Vertical, false, 0, 1000, {1200, 6000, 0}, 2700, true},
        {mr_Vertical, true, 0, 41000, {40800, 6000, 0}, 900, true},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << "frame " << C.Main << " autorot " << C.AutoRot);
        // Settings and page must be set before the reference gets its kind and position, as both
        // flow into the result.
        Settings->SetRefAutoRot(C.AutoRot);
        Page.Main = C.Main;
        Page.XRef = C.XRef;
        Page.YRef = C.YRef;
        TReference R(nullptr);
        R.SetRefType(rt_FixedMultiRef);
        ASSERT_EQ(R.RefType(), rt_FixedMultiRef);
        // Of this point, just the coordinate along the frame line is used: x 5000 for a horizontal
        // line, y 6000 for a vertical one. The line supplies the other.
        R.SetPosition({5000, 6000, 0});
        EXPECT_EQ(R.GetAPosition(2), C.Column2);
        EXPECT_EQ(R.Direction(), C.Direction);
        EXPECT_EQ(R.Vertical(), C.Vertical);
        EXPECT_EQ(R.RefTextListObject()->GetAIORefText(1)->Direction(), C.Direction);
        EXPECT_FALSE(R.RefOff());
        // Moving the owner moves the reference only along its frame line.
        R.OffsetText({700, 900, 0});
        // In the first case x goes from 5000 to 5700 while y stays 28200; in the third, y goes
        // from 6000 to 6900 while x stays 1200. The unequal offsets would expose swapped axes.
        const T3DLongPoint Moved = C.Vertical ? T3DLongPoint{C.Column2.X, C.Column2.Y + 900, 0}
                                              : T3DLongPoint{C.Column2.X + 700, C.Column2.Y, 0};
        EXPECT_EQ(R.GetAPosition(2), Moved);
    }
}

TEST_F(ReferenceColumns, FixedReferenceWithoutFrameIsOff)
{
    StrokeFont();
    Page.Main = mr_None;
    TReference R(nullptr);
    R.SetRefType(rt_FixedMultiRef);
    ASSERT_EQ(R.RefType(), rt_FixedMultiRef);
    EXPECT_TRUE(R.RefOff());
    // With a text present, the lack of ink can only come from the reference being off.
    R.SetARefText(1, "12.3");
    TDrawFixture Fix{200, 200, TLongPoint{20000, 20000}};
    R.Draw(Fix.DC.get());
    EXPECT_EQ(InkCount(Fix.Bitmap.Image()), 0);
    TObject *Contact, *DestPage, *Dest;
    // Starts as true, so the check after the call proves that PosFind resets it even when it finds
    // nothing.
    bool OrInUsed = true;
    EXPECT_FALSE(R.PosFind(Fix.DC.get(), R.GetAPosition(1), 0, Contact, DestPage, Dest, OrInUsed));
    EXPECT_FALSE(OrInUsed);

    // Vertical is kept for the fixed kinds only.
    TReference Single(nullptr);
    Single.SetRefType(rt_SingleRef);
    Single.SetVertical(true);
    EXPECT_FALSE(Single.Vertical());
}

TEST_F(ReferenceColumns, HitDestinationByLine)
{
    StrokeFont();
    TReference R(nullptr);
    R.SetRefType(rt_MasterRef); // one destination a line
    R.SetPosition({5000, 5000, 0});
    // The character ^ separates lines, so the three texts stand below each other, in the same
    // order as the destinations added next.
    R.SetRefText("1.1^2.2^3.3");
    TObject P1, P2, P3;
    TConnection S1({0, 0, 0}, 0), S2({0, 0, 0}, 0), S3({0, 0, 0}, 0);
    R.AddRefList(&P1, &S1);
    R.AddRefList(&P2, &S2);
    R.AddRefList(&P3, &S3);
    TDrawFixture Fix{200, 200, TLongPoint{20000, 20000}};
    TRefText* T = R.RefTextObject();
    // Corners 0 and 2 are opposite each other, so their average is the centre of the text, also if
    // the text were turned.
    const TLongRectPoints Box =
        T->GetTextRectPoints(T->TheText(), Fix.DC.get(), false, T->Position());
    // The middle of three lines is line 2: entries 3 and 4.
    const T3DLongPoint Mid{(Box[0].X + Box[2].X) / 2, (Box[0].Y + Box[2].Y) / 2, 0};
    TObject *Contact, *DestPage, *Dest;
    bool OrInUsed;
    ASSERT_TRUE(R.PosFind(Fix.DC.get(), Mid, 0, Contact, DestPage, Dest, OrInUsed));
    EXPECT_EQ(DestPage, &P2);
    EXPECT_EQ(Dest, &S2);
    EXPECT_EQ(Contact, nullptr);

    // A prefix line is taken off the line under the point.
    R.SetPreText("K1^");
    R.SetRefText("1.1^2.2");
    const TLongRectPoints Box2 =
        T->GetTextRectPoints(T->TheText(), Fix.DC.get(), false, T->Position());
    const T3DLongPoint Mid2{(Box2[0].X + Box2[2].X) / 2, (Box2[0].Y + Box2[2].Y) / 2, 0};
    ASSERT_TRUE(R.PosFind(Fix.DC.get(), Mid2, 0, Contact, DestPage, Dest, OrInUsed));
    EXPECT_EQ(Dest, &S1);
    EXPECT_EQ(T->PreText(), "K1^"); // prefix and text restored
    EXPECT_EQ(T->TheText(), "1.1^2.2");

    // Link atoms: one per destination whose object is a symbol or pin.
    R.SetPreText("");
    R.SetRefText("1.1^2.2^3.3");
    // Without this the three destinations from above would stay in front of the new ones and the
    // atoms would not match the lines.
    R.FreeRefList();
    R.AddRefList(&P1, &S1);
    R.AddRefList(&P2, &P2); // no symbol: no atom
    R.AddRefList(&P3, &S3);
    const TReferenceAtoms Atoms = R.GetAtomList(Fix.DC.get());
    // The skipped destination does not shift the others: the second atom belongs to S3, from the
    // third line.
    ASSERT_EQ(Atoms.size(), 2u);
    EXPECT_EQ(Atoms[0].destRefObj, &S1);
    EXPECT_EQ(Atoms[0].destPage, nullptr); // not a page
    EXPECT_EQ(Atoms[1].destRefObj, &S3);
    // The first line lies above the third on the screen.
    EXPECT_LT(std::min(Atoms[0].Rect.Top, Atoms[0].Rect.Bottom),
              std::min(Atoms[1].Rect.Top, Atoms[1].Rect.Bottom));
}

TEST_F(ReferenceColumns, GoldenFixedMultiReference)
{
    StrokeFont();
    TDrawFixture Fix{400, 300, TLongPoint{40000, 30000}};
    // One along a horizontal frame line, one along a vertical one (turned to 2700).
    const struct {
        TMainRefDirection Main;
        T3DLongPoint Pos;
    } Refs[] = {{mr_Horizontal, {14000, 0, 0}}, {mr_Vertical, {0, 16000, 0}}};
    // The lines lie at y 20000 and x 30000 and replace the zero coordinate of each position above,
    // which keeps both references inside the 40000 by 30000 picture.
    Page.XRef = 20000;
    Page.YRef = 30000;
    Project.Spacing = 5000;
    for (const auto& C : Refs) {
        Page.Main = C.Main;
        TReference R(nullptr);
        R.SetRefType(rt_FixedMultiRef);
        ASSERT_EQ(R.RefType(), rt_FixedMultiRef);
        R.SetPosition(C.Pos);
        R.SetARefText(1, "12.3^14.1");
        R.SetARefText(2, "7.5");
        R.SetARefText(3, "3.2");
        // Drawn inside the loop, while Page.Main still fits this reference; the next round changes
        // the shared page.
        R.Draw(Fix.DC.get());
    }
    ExpectGolden(Fix.Bitmap.Image(), "reference_fixed_multi", "main/symbols/tests/golden");
}

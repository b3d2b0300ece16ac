/*
 * Tests the drawing text: its size and direction rules, the rectangle it covers, its saved form,
 * its visibility and its copies. Most tests make a text with MakeText, change it through its
 * setters and compare derived values. Heights are in tenths of a millimetre, positions in
 * thousandths and directions in tenths of a degree, so 30 is 3 mm and 900 a right angle. The type
 * table, ShowTexts, the change flags and the command hooks are shared by all texts, so a test that
 * alters the table, the switch or the hooks resets them before it ends.
 */
#include "ModelTestSupport.h"

#include "model/DrawSwitches.h"
#include "model/GdrText.h"
#include "platform/rtl/Exceptions.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <typeinfo>

using namespace modeltest;

namespace {

// The stroke font is requested before the text is made, since sizes and layout may depend on it.
// The width is passed as 0, which leaves it to be derived from the height.
std::unique_ptr<TGdrText> MakeText(const QString& AText, Integer AHeight = 30,
                                   TTextOrigin AOrigin = to_LB, Integer ADir = 0,
                                   T3DLongPoint APos = {})
{
    StrokeFont();
    return std::make_unique<TGdrText>(AText, 0, AHeight, ADir, AOrigin, 0, APos);
}

// The text position stays the same in each case, so the differences in LowerLeft come from the
// origin alone.
struct TRectCase {
    TTextOrigin Origin;
    TLongPoint LowerLeft; // corner 0 at direction 0
};

} // namespace

TEST(GdrText, SizesFollowTheTextRules)
{
    auto T = MakeText("AB", 0);
    EXPECT_EQ(T->Height(), 1);
    // The constructor raises a height of zero or less to 1, whereas SetHeight(0) further down is
    // ignored and the 30 stays.
    EXPECT_EQ(MakeText("AB", -5)->Height(), 1);
    T->SetHeight(30);
    T->SetHeight(0);
    EXPECT_EQ(T->Height(), 30);
    // A stored width of 0 means two thirds of the height: 30 gives 20, while StoredWidth still
    // reports the 0.
    EXPECT_EQ(T->Width(), 20);
    EXPECT_EQ(T->StoredWidth(), 0);
    EXPECT_EQ(T->GetChWidth(), 2000);
    T->SetFontNo(1);
    EXPECT_EQ(T->GetChWidth(), 1260);
    T->SetBold(true);
    EXPECT_EQ(T->GetChWidth(), 1340);
    // Markers take no room: three characters.
    T->SetTheText(QStringLiteral("A\u00ABB\u00BBC"));
    // Characters follow each other at 1.5 widths and the last gap of half a width is dropped: 3 *
    // 1.5 - 0.5 = 4 widths of 20, times the factor 100.
    EXPECT_EQ(T->TextWidth(100), 20 * 4 * 100);
    EXPECT_EQ(T->TextHeight(50), 1500);
    EXPECT_THROW(T->SetHeight(70000), ERangeError);
    EXPECT_EQ(T->Height(), 30);
}

// Directions are kept in 0 to 3599, whichever way they arrive: 3700 loses a full turn, -900 gains
// one, and the constructor reduces 7650 by two turns.
TEST(GdrText, DirectionsAreNormalised)
{
    auto T = MakeText("A");
    T->SetDirection(3700);
    EXPECT_EQ(T->Direction(), 100);
    T->SetDirection(-900);
    EXPECT_EQ(T->Direction(), 2700);
    EXPECT_EQ(MakeText("A", 30, to_LB, 7200 + 450)->Direction(), 450);
}

TEST(GdrText, MirroringExchangesOriginsAndTurnsTheDirection)
{
    auto T = MakeText("A", 30, to_LB, 900);
    T->Mirror(true);
    EXPECT_EQ(T->Direction(), 2700);
    EXPECT_EQ(T->Origin(), to_RB);
    // Both tables are indexed by the numeric value of TTextOrigin, which runs from to_LB through
    // to_RT, row by row, so reordering that type breaks them. The first exchanges left and right,
    // the second top and bottom; to_CC stays as it is in both.
    const TTextOrigin Vertical[9] = {to_RB, to_CB, to_LB, to_RC, to_CC, to_LC, to_RT, to_CT, to_LT};
    const TTextOrigin Horizontal[9] = {to_LT, to_CT, to_RT, to_LC, to_CC,
                                       to_RC, to_LB, to_CB, to_RB};
    for (int O = 0; O < 9; ++O) {
        // Set anew before each call, because MirrorOrigin changes the text itself.
        T->SetOrigin(TTextOrigin(O));
        T->MirrorOrigin(true);
        EXPECT_EQ(T->Origin(), Vertical[O]) << O;
        T->SetOrigin(TTextOrigin(O));
        T->MirrorOrigin(false);
        EXPECT_EQ(T->Origin(), Horizontal[O]) << O;
    }
}

// For corners 0 and 1 a text is turned when its direction lies strictly between two limits half a
// turn apart: 750 and 2550, or 1050 and 2850. The limits themselves do not turn, as 2550 and 2549
// show. Corner -1 leaves the text alone.
TEST(GdrText, ReadingDirectionTurnsTextsInTheRangeOfTheSetting)
{
    struct TCase {
        signed char Corner;
        Integer Dir;
        bool Turned;
    };
    const TCase Cases[] = {{0, 900, true},   {0, 750, false}, {0, 2550, false}, {0, 2549, true},
                           {1, 1050, false}, {1, 2000, true}, {1, 2850, false}, {2, 0, true},
                           {2, 900, false},  {2, 2600, true}, {3, 1000, true},  {3, 1800, false},
                           {-1, 1800, false}};
    for (const TCase& C : Cases) {
        auto T = MakeText("A", 30, to_LC, C.Dir);
        EXPECT_EQ(T->HandleTextCorner(C.Corner), C.Turned) << int(C.Corner) << " " << C.Dir;
        // A turn adds half a circle, so 2549 becomes 4349 - 3600 = 749. The origin changes sides
        // along with it, from to_LC to to_RC, which keeps the text on the same spot of the page.
        EXPECT_EQ(T->Direction(), C.Turned ? (C.Dir + 1800) % 3600 : C.Dir)
            << int(C.Corner) << " " << C.Dir;
        EXPECT_EQ(T->Origin(), C.Turned ? to_RC : to_LC) << int(C.Corner) << " " << C.Dir;
    }
    // Direction 900 is turned for corner 0 in the table above, so the fixed mark is what prevents
    // it here.
    auto Fixed = MakeText("A", 30, to_LB, 900);
    Fixed->SetFixed(true);
    EXPECT_FALSE(Fixed->HandleTextCorner(0));
    EXPECT_EQ(Fixed->Direction(), 900);
}

TEST(GdrText, DrawFormSuppressesBreaksAndKeepsOrWrapsLongTexts)
{
    auto T = MakeText("ABCDE FGHI");
    QString S;
    // False means that the text can be drawn as it is. A field width makes the call deliver a
    // string, but one longer than the field is split with the break mark '^' only when wrapping is
    // on.
    EXPECT_FALSE(T->GetDrawText(T->TheText(), nullptr, S));
    T->SetFieldWidth(4);
    ASSERT_TRUE(T->GetDrawText(T->TheText(), nullptr, S));
    EXPECT_EQ(S, "ABCDE FGHI");
    T->SetWrapText(true);
    ASSERT_TRUE(T->GetDrawText(T->TheText(), nullptr, S));
    for (const QString& Line : S.split('^'))
        EXPECT_LE(Line.size(), 4) << qPrintable(S);
    auto B = MakeText("A^B^C");
    B->SetSuppressLineBreak(true);
    ASSERT_TRUE(B->GetDrawText(B->TheText(), nullptr, S));
    EXPECT_EQ(S, "A B C");
    EXPECT_EQ(B->GetPASDisplayText(), "A B C");
}

// The tag text is appended to the saved string only if the tag word is not 0 and the tag text is
// not blank. Otherwise the plain text is saved, and reading it back finds no tag text.
TEST(GdrText, TagTextTravelsBetweenCurrencySignsInTheSavedString)
{
    const QString Mark = QStringLiteral("\u00A4\u00A4");
    auto T = MakeText("<x/@7>");
    T->SetTagText("15");
    EXPECT_EQ(T->SaveText(), "<x/@7>") << "tag word 0";
    T->SetTagNo(7);
    EXPECT_EQ(T->SaveText(), "<x/@7>" + Mark + "15" + Mark);
    T->SetTagText("  ");
    EXPECT_EQ(T->SaveText(), "<x/@7>") << "blank tag text";

    // Read back: the six-character tag, the currency signs, 1 and 5, the currency signs.
    struct TCase {
        QString Stored;
        Cardinal Tag;
        QString Text, TagText;
    };
    // The split needs a tag word, a closing mark at the end and something between the marks. With
    // a further mark inside, the last pair counts: of a and b only b becomes tag text, and the
    // mark before a stays in the text.
    const TCase Cases[] = {
        {"<x/@7>" + Mark + "15" + Mark, 7, "<x/@7>", "15"},
        {"<x/@7>" + Mark + "15" + Mark, 0, "<x/@7>" + Mark + "15" + Mark, ""},
        {"abcdef", 7, "abcdef", ""},
        {"ab" + Mark + "c" + Mark, 7, "ab", "c"},
        {"abc" + Mark + Mark, 7, "abc" + Mark + Mark, ""},
        {"<x/@7>" + Mark + "a" + Mark + "b" + Mark, 7, "<x/@7>" + Mark + "a", "b"},
    };
    for (const TCase& C : Cases) {
        auto R = MakeText(C.Stored);
        // The tag has to be set before the split, which leaves the string whole while the tag is
        // 0.
        R->SetTag(C.Tag);
        R->SplitTagText();
        EXPECT_EQ(R->TheText(), C.Text) << qPrintable(C.Stored);
        EXPECT_EQ(R->TagText(), C.TagText) << qPrintable(C.Stored);
    }
}

TEST(GdrText, BlockPositionOfMultiLineTexts)
{
    auto T = MakeText("AB^CD^E", 50, to_LB, 0, {1000, 2000, 7});
    // PositionExt refers to the whole block, Position to the first line. Lines are 1.5 heights
    // apart, so with height 5 mm the two further lines lie 2 * 7.5 = 15 mm below the first, and
    // 20000 becomes 35000.
    T->SetPositionExt({10000, 20000, 3});
    EXPECT_EQ(T->Position(), (T3DLongPoint{10000, 35000, 3})) << "15 mm above";
    EXPECT_EQ(T->PositionExt(), (T3DLongPoint{10000, 20000, 3}));
    for (const TTextOrigin O : {to_CB, to_RB, to_LC, to_CC, to_RC}) {
        for (const Integer Dir : {0, 900, 1800}) {
            T->SetOrigin(O);
            T->SetDirection(Dir);
            T->SetPositionExt({10000, 20000, 0});
            // Setting and reading must be exact inverses for each origin and direction, or a text
            // would creep with every edit of its position.
            EXPECT_EQ(T->PositionExt(), (T3DLongPoint{10000, 20000, 0})) << O << " " << Dir;
        }
    }
    // With a top origin and no rotation the block hangs from its first line, so both positions
    // agree.
    T->SetOrigin(to_LT);
    T->SetPositionExt({5, 6, 7});
    EXPECT_EQ(T->Position(), (T3DLongPoint{5, 6, 7}));
    EXPECT_EQ(T->PositionExt(), (T3DLongPoint{5, 6, 7}));
}

// A currency sign at the start of a line opens a new column: AB is the first, CDE and F the
// second. The column arrays are used from index 1. The second column starts at 1 + 2 + 1 = 4, one
// place being left between them, and the total is 4 + 3 = 7.
TEST(GdrText, ColumnInformation)
{
    const QString Text = QStringLiteral("AB^\u00A4CDE^F");
    auto T = MakeText(Text);
    T->SetInColumns(true);
    const TColumnInfo C = T->GetColumnInfo(nullptr, '^');
    EXPECT_EQ(C.ColCount, 2);
    EXPECT_EQ(C.ColLines, 2);
    EXPECT_EQ(C.ColWidth[1], 2);
    EXPECT_EQ(C.ColWidth[2], 3);
    EXPECT_EQ(C.ColPos[1], 1);
    EXPECT_EQ(C.ColPos[2], 4);
    EXPECT_EQ(C.TotWidth, 7);

    T->SetInColumns(false);
    const TColumnInfo L = T->GetColumnInfo(nullptr, '^');
    EXPECT_EQ(L.ColCount, 1);
    EXPECT_EQ(L.ColLines, 3);
    EXPECT_EQ(L.TotWidth, 4) << "the column mark counts as a character";

    // More columns than the table holds: the rest stay in the last column.
    QString Many = "A";
    for (int I = 0; I < 60; ++I)
        Many += QStringLiteral("^\u00A4B");
    T->SetTheText(Many);
    T->SetInColumns(true);
    const TColumnInfo M = T->GetColumnInfo(nullptr, '^');
    // The text has 61 columns of one line each. The surplus ones are put below each other in the
    // last column, after its own line.
    EXPECT_EQ(M.ColCount, MaxTextColumns);
    EXPECT_EQ(M.ColLines, 12) << "the last column takes the eleven columns beyond";
}

TEST(GdrText, RectanglesForAllNineOrigins)
{
    // "AB" of height 3 mm: characters 2 mm wide, 2 x 1.5 - 0.5 = 5 mm along, 3 mm high.
    const TRectCase Cases[] = {
        {to_LB, {10000, 20000}}, {to_CB, {7500, 20000}}, {to_RB, {5000, 20000}},
        {to_LC, {10000, 18500}}, {to_CC, {7500, 18500}}, {to_RC, {5000, 18500}},
        {to_LT, {10000, 17000}}, {to_CT, {7500, 17000}}, {to_RT, {5000, 17000}},
    };
    for (const TRectCase& C : Cases) {
        auto T = MakeText("AB", 30, C.Origin, 0, {10000, 20000, 0});
        // The five points run from the lower left corner along the base, up and back, and the last
        // repeats the first to close the outline.
        const TLongRectPoints R = T->GetTextRectPoints(T->TheText(), nullptr, false, T->Position());
        const TLongPoint LL = C.LowerLeft;
        EXPECT_EQ(R[0], LL) << C.Origin;
        EXPECT_EQ(R[1], (TLongPoint{LL.X + 5000, LL.Y})) << C.Origin;
        EXPECT_EQ(R[2], (TLongPoint{LL.X + 5000, LL.Y + 3000})) << C.Origin;
        EXPECT_EQ(R[3], (TLongPoint{LL.X, LL.Y + 3000})) << C.Origin;
        EXPECT_EQ(R[4], R[0]) << C.Origin;
    }
    // Turned by 90 degrees the base side runs up.
    auto T = MakeText("AB^C", 30, to_LB, 900, {10000, 20000, 0});
    const TLongRectPoints R = T->GetTextRectPoints(T->TheText(), nullptr, false, T->Position());
    // Lines follow at 1.5 * 3000 = 4500, which at 90 degrees points to larger X: 10000 + 4500 =
    // 14500. The height of the first line points the other way, to 10000 - 3000 = 7000 in R[2].
    EXPECT_EQ(R[0], (TLongPoint{14500, 20000})) << "the second line lies to the right";
    EXPECT_EQ(R[1], (TLongPoint{14500, 25000}));
    EXPECT_EQ(R[2], (TLongPoint{7000, 25000}));
    // Columns: 7 character places, 2 x 1.5 x 3 ... = (7 - 1) x 1.5 + 1 = 10 widths.
    auto Cols = MakeText(QStringLiteral("AB^\u00A4CDE^F"), 30, to_LB, 0, {0, 0, 0});
    Cols->SetInColumns(true);
    const TLongRectPoints CR =
        Cols->GetTextRectPoints(Cols->TheText(), nullptr, false, Cols->Position());
    EXPECT_EQ(CR[1].X - CR[0].X, 20000);
    EXPECT_EQ(CR[2].Y - CR[1].Y, 3000 + 4500);
}

// The factor applies to the text height: 0.1 * 3000 = 300 on each side. Comparing the enclosing
// rectangles makes the check independent of which corner is which after turning.
TEST(GdrText, ExpandedRectangleGrowsOnEverySide)
{
    for (const Integer Dir : {0, 900, 2700}) {
        auto T = MakeText("AB", 30, to_LB, Dir, {10000, 20000, 0});
        const TLongRectPoints R = T->GetTextRectPoints(T->TheText(), nullptr, false, T->Position());
        const TLongRectPoints E = T->ExpandTextRectPoints(R, 0.1);
        TLongRect Inner = EmptyLongRect(), Outer = EmptyLongRect();
        for (int K = 0; K < 4; ++K) {
            ExtendLongRect(R[K], Inner);
            ExtendLongRect(E[K], Outer);
        }
        EXPECT_EQ(Outer, (TLongRect{Inner.Top + 300, Inner.Left - 300, Inner.Bottom - 300,
                                    Inner.Right + 300}))
            << Dir;
        EXPECT_EQ(E[4], E[0]) << Dir;
    }
}

TEST(GdrText, AreaAndTextRectangle)
{
    auto T = MakeText("AB", 30, to_LB, 0, {10000, 20000, 42});
    const TLongBox A = T->GetArea(nullptr);
    // The box gives both X limits, then both Y limits, then both Z limits, the Z pair being the
    // height of the position.
    EXPECT_EQ(A, (TLongBox{10000, 15000, 20000, 23000, 42, 42}));
    EXPECT_TRUE(T->InArea(A));

    TLongRect R = EmptyLongRect();
    ASSERT_TRUE(T->TextRect(nullptr, false, true, R));
    EXPECT_EQ(R, (TLongRect{23000, 10000, 20000, 15000}));
    R = EmptyLongRect();
    // With the third argument false the rectangle shrinks to the position itself. R is emptied
    // before each of these calls so that nothing of an earlier result remains in it.
    ASSERT_TRUE(T->TextRect(nullptr, false, false, R));
    EXPECT_EQ(R, (TLongRect{20000, 10000, 20000, 10000}));

    T->SetInvisible(true);
    R = EmptyLongRect();
    EXPECT_FALSE(T->TextRect(nullptr, false, true, R));
    EXPECT_EQ(R, EmptyLongRect());
    EXPECT_TRUE(T->TextRect(nullptr, true, true, R)) << "blank texts asked for";
    T->SetInvisible(false);
    T->SetTheText("  ");
    EXPECT_FALSE(T->TextRect(nullptr, false, true, R));
}

// The type table hides a text unless it is forced visible or is a line text. ShowTexts stands
// above that: when it is off, even the line text disappears.
TEST(GdrText, DisplayRuleFollowsTheSwitchesAndTheTypeTable)
{
    auto T = MakeText("A");
    T->SetTextType(tt_PinName);
    EXPECT_TRUE(T->DisplayTheText());
    TTextTypeVisibility Table;
    Table.fill(true);
    Table[tt_PinName] = false;
    SetTextTypeVisibility(Table);
    EXPECT_FALSE(T->DisplayTheText());
    T->SetForceVisible(true);
    EXPECT_TRUE(T->DisplayTheText());
    T->SetForceVisible(false);
    T->SetIsLineText(true);
    EXPECT_TRUE(T->DisplayTheText());
    // The table is shared, so leaving it set would hide pin names in later tests.
    ClearTextTypeVisibility();
    {
        // The inner block ends the life of the switch saver, which puts ShowTexts back before the
        // last check.
        TSwitchSaver<bool> NoTexts(ShowTexts, false);
        EXPECT_FALSE(T->DisplayTheText());
    }
    EXPECT_TRUE(T->DisplayTheText());
}

TEST(GdrText, ChangeFlagsAreSetOnlyByRealChanges)
{
    auto T = MakeText("A");
    // The flags are cleared after the text is made, so that neither its construction nor an
    // earlier test counts as a change.
    SetTextChangedFlag(false);
    SetTextVisibilityChangedFlag(false);
    T->SetTheText("A");
    T->SetInvisible(false);
    EXPECT_FALSE(TextChangedFlag());
    EXPECT_FALSE(TextVisibilityChangedFlag());
    T->SetTheText("B");
    T->SetVisible(false);
    EXPECT_TRUE(TextChangedFlag());
    EXPECT_TRUE(TextVisibilityChangedFlag());
    EXPECT_TRUE(T->Invisible());
}

TEST(GdrText, CopiesAndComparisons)
{
    auto T = MakeText("Abc", 25, to_CC, 450, {1, 2, 3});
    T->SetLay(4);
    T->SetLinkID(9);
    T->SetState(-2);
    T->SetObjGrpID(5);
    T->SetTextType(tt_PinLabel);
    // The tag word holds two numbers: 0x30007 gives group 3 in the upper 16 bits and tag number 7
    // in the lower ones.
    T->SetTag(0x30007);
    T->SetTagText("t");
    T->SetItalic(true);
    T->SetDrawOrder(8);
    TStatusObject Owner;
    T->SetOwner(&Owner);
    std::unique_ptr<TGdrText> C(T->Copy());
    EXPECT_EQ(C->Owner(), nullptr);
    EXPECT_TRUE(C->ObjCompare(T.get()));
    EXPECT_EQ(C->LinkID(), 9);
    EXPECT_EQ(C->DrawOrder(), 8);
    EXPECT_EQ(C->GroupNo(), 3);
    EXPECT_EQ(C->TagNo(), 7);
    C->SetLay(5);
    EXPECT_FALSE(C->ObjCompare(T.get()));
    // Layer 4 is restored first, so that the next comparison depends on the selectable mark alone.
    C->SetLay(4);
    C->SetNotSelectable(true); // not among the compared bits
    EXPECT_TRUE(C->ObjCompare(T.get()));
    C->SetBold(true);
    EXPECT_FALSE(C->ObjCompare(T.get()));

    auto Other = MakeText("abc", 25, to_CC, 450, {1, 2, 3});
    // Compare looks just at the aspects named in the mask, so the different text does not matter
    // here.
    EXPECT_TRUE(Other->Compare(T.get(), tc_Height | tc_Origin | tc_Direction));
    EXPECT_FALSE(Other->Compare(T.get(), tc_Text)) << "case-sensitive";
    EXPECT_FALSE(Other->Compare(T.get(), tc_TextType));
    EXPECT_FALSE(Other->Compare(T.get(), 1)) << "status words differ";

    // Parameters without flags, tag text or link id beyond the root's status word.
    auto P = MakeText("x");
    P->CopyParms(T.get());
    EXPECT_EQ(P->TheText(), "Abc");
    EXPECT_EQ(P->Tag(), T->Tag());
    EXPECT_EQ(P->TagText(), "");
    EXPECT_EQ(P->LinkID(), 0);
    EXPECT_EQ(P->Position(), T->Position());
    EXPECT_THROW(P->CopyParms(&Owner), EInvalidCast);
}

namespace {

// A text of another class, whose plain copy must still be a plain text.
class TMarkedText : public TGdrText {
public:
    using TGdrText::TGdrText;
    // The result is a TGdrText, so Mark is dropped from the copy.
    TGdrText* Copy() const override { return CopyAsPlainText(); }
    int Mark = 1;
};

// Every field a text has, the run-time ones and the owner too.
void FillEveryField(TGdrText& T, TStatusObject& AOwner)
{
    T.SetFieldWidth(12);
    T.SetFontNo(2);
    T.SetLay(4);
    T.SetLinkID(9);
    T.SetState(-2);
    T.SetObjGrpID(5);
    T.SetTextType(tt_PinLabel);
    T.SetTag(0x30007);
    T.SetTagText("t");
    T.SetTextOutLine(tb_RoundRect);
    T.SetDrawOrder(8);
    T.SetTextIndex(6);
    // Replaces the whole status word at once, including bits that the setters above may have set.
    T.LStatus = tx_Italic | tx_Underline | tx_NotSelectable | so_Selected;
    T.SetInternalID(11);
    T.SetInternalOleID(12);
    T.SetPermanentSelectionActive(true);
    TWarningsAndErrors Warning;
    Warning.SetKind(wkError);
    Warning.SetHint("h");
    T.SetWarningsAndErrors(Warning);
    T.SetOwner(&AOwner);
}

// Verifies a copy in two parts: the values from the constructor and FillEveryField must arrive,
// with the position given by At, and from Owner on the fields must have their initial values. A
// field added to the text belongs in one of the two parts and in FillEveryField.
void ExpectCopied(const TGdrText& C, const TGdrText& T, const T3DLongPoint& At)
{
    EXPECT_EQ(typeid(C), typeid(TGdrText));
    EXPECT_EQ(C.TheText(), "Abc");
    EXPECT_EQ(C.TheText().constData(), T.TheText().constData()) << "the string is shared";
    EXPECT_EQ(C.StoredWidth(), 17);
    EXPECT_EQ(C.Height(), 25);
    EXPECT_EQ(C.Direction(), 450);
    EXPECT_EQ(C.Origin(), to_CC);
    EXPECT_EQ(C.PenIndex(), TColor(3));
    EXPECT_EQ(C.Position(), At);
    EXPECT_EQ(C.FieldWidth(), 12);
    EXPECT_EQ(C.FontNo(), 2);
    EXPECT_EQ(C.Lay(), 4);
    EXPECT_EQ(C.LinkID(), 9);
    EXPECT_EQ(C.State(), -2);
    EXPECT_EQ(C.ObjGrpID(), 5);
    EXPECT_EQ(C.TextType(), tt_PinLabel);
    EXPECT_EQ(C.Tag(), Cardinal(0x30007));
    EXPECT_EQ(C.TagText(), "t");
    EXPECT_EQ(C.TextOutLine(), tb_RoundRect);
    EXPECT_EQ(C.DrawOrder(), 8);
    EXPECT_EQ(C.LStatus, T.LStatus) << "the whole status word, run-time marks too";

    EXPECT_EQ(C.Owner(), nullptr);
    EXPECT_EQ(C.TextIndex(), 0);
    EXPECT_EQ(C.InternalID(), 0);
    EXPECT_EQ(C.InternalOleID(), 0);
    EXPECT_FALSE(C.PermanentSelectionActive());
    EXPECT_EQ(C.WarningsAndErrors().FKind, wkNone);
    EXPECT_TRUE(C.WarningsAndErrors().FHint.isEmpty());
}

} // namespace

TEST(GdrText, ACopyTakesEveryFieldButTheOwnerTheIndexAndTheRunTimeFields)
{
    StrokeFont();
    TStatusObject Owner;
    TMarkedText T("Abc", 17, 25, 450, to_CC, 3, {1, 2, 3});
    FillEveryField(T, Owner);

    // Read after the fields are filled, so that only the copy can account for a higher count.
    const std::uint64_t Layers = LayerContentRevision();
    const std::uint64_t Geometry = GeometryRevision();
    std::unique_ptr<TGdrText> C(T.Copy());
    EXPECT_GT(LayerContentRevision(), Layers) << "a copy on layer 4 is new content there";
    EXPECT_GT(GeometryRevision(), Geometry) << "a copy's layout is new";
    ExpectCopied(*C, T, {1, 2, 3});
}

// The copy for a list is the copy moved, whether the text is plain (one member-wise copy) or of
// another class (its own copy, then moved).
TEST(GdrText, ACopyForAListIsTheCopyAtTheNewPosition)
{
    StrokeFont();
    TStatusObject Owner;
    TGdrText Plain("Abc", 17, 25, 450, to_CC, 3, {1, 2, 3});
    TMarkedText Marked("Abc", 17, 25, 450, to_CC, 3, {1, 2, 3});
    const T3DLongPoint At{-40, 50, 6};
    for (TGdrText* T : {&Plain, static_cast<TGdrText*>(&Marked)}) {
        FillEveryField(*T, Owner);
        std::unique_ptr<TGdrText> C(T->CopyForList(At));
        ExpectCopied(*C, *T, At);
        // The reference result is made the long way, by copying and then moving, and both
        // comparisons must find no difference.
        std::unique_ptr<TGdrText> Old(T->Copy());
        Old->SetPosition(At);
        EXPECT_TRUE(C->ObjCompare(Old.get()));
        EXPECT_TRUE(C->Compare(Old.get(), 0xFFFF));
    }
}

// The position turns along with the direction: (1000, 0) becomes (0, 1000), and 3500 + 900 wraps
// to 800. The half turn about (0, 500) then takes (0, 1000) to (0, 0). Z stays 5 throughout.
TEST(GdrText, TurningAboutTheOriginAndAboutAPoint)
{
    auto T = MakeText("A", 30, to_LB, 3500, {1000, 0, 5});
    T->Rotate(900);
    EXPECT_EQ(T->Position(), (T3DLongPoint{0, 1000, 5}));
    EXPECT_EQ(T->Direction(), 800);
    T->OffsetRotate(d_XY, 1800, {0, 500, 0});
    EXPECT_EQ(T->Position(), (T3DLongPoint{0, 0, 5}));
    EXPECT_EQ(T->Direction(), 2600);
}

TEST(GdrText, UndoableChangesNeedAnOwnerAndTheEditingCommands)
{
    // The start-up registers the editing layer's commands; this test stands without them.
    SetTextCommandHooks({});
    auto T = MakeText("A");
    EXPECT_THROW(T->SetUndoable_TheText("B"), EInvalidOperation);
    struct TOwner : TStatusObject {
        TCommandManager* CommandManager() const override
        {
            // Just a pointer that is not null, with no command manager behind it. It must never be
            // dereferenced, which is why the hooks below ignore that parameter.
            return reinterpret_cast<TCommandManager*>(const_cast<TOwner*>(this));
        }
    } Owner;
    T->SetOwner(&Owner);
    EXPECT_THROW(T->Undoable_Rotate(900), EInvalidOperation) << "no commands registered";
    QString Changed;
    Integer Turned = 0;
    SetTextCommandHooks({[&](TCommandManager&, TGdrText& AText, const QString& V) { Changed = V; },
                         [&](TCommandManager&, TGdrText&, Integer D) { Turned = D; }});
    T->SetUndoable_TheText("B");
    T->Undoable_Rotate(900);
    // The hooks refer to Changed and Turned, so they are removed before these variables go out of
    // scope.
    SetTextCommandHooks({});
    EXPECT_EQ(Changed, "B");
    EXPECT_EQ(Turned, 900);
    EXPECT_EQ(T->TheText(), "A") << "the command changes it, not the text";
}

TEST(GdrText, FindAndIncrement)
{
    auto T = MakeText("K9");
    EXPECT_EQ(T->FindText(false, false, "k"), T.get());
    EXPECT_EQ(T->FindText(false, true, "k"), nullptr);
    // With the first flag set, K is not found in K9, which merely begins with it. The second flag
    // makes the search case-sensitive.
    EXPECT_EQ(T->FindText(true, false, "K"), nullptr);
    T->Increment();
    EXPECT_EQ(T->TheText(), "K10");
    // A blank text is not found even when the search string equals it.
    EXPECT_EQ(MakeText(" ")->FindText(false, false, " "), nullptr);
}

/*
 * Drives the input-mask engine through TMask and its MaskList, with no edit control involved.
 * SetMask parses a mask into fields and returns the text to show, MaskNewText pours a whole text
 * into those fields, and TrySetChar, DelChar and the caret functions work on one position at a
 * time. Positions count from 1 in the shown text, literals included. A placeholder of QChar(0)
 * gives unfilled fields no width, so later fields move as text comes and goes.
 */
#include "uicore/Mask.h"
#include "uicore/tests/UikitCoreTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Start positions reveal whether fields shift: "##/-##" gives 1, 2, 4 and 5, because the literal
// takes position 3.
std::vector<int> Starts(const TMask& AMask)
{
    std::vector<int> Result;
    for (int I = 0; I < AMask.MaskList.Count(); ++I)
        Result.push_back(AMask.MaskList.Field(I).FRange.Start);
    return Result;
}

// Types AText the way the edit does: each accepted character goes where the engine says and the
// caret follows GoOneRightKey.
String Type(TMask& AMask, String AShown, int& ACaret, const String& AText)
{
    for (QChar C : AText) {
        // The engine works on a copy, so a refused character leaves the caret where it was.
        int Pos = ACaret;
        TSetCharTypes Kind = sc_Invalid;
        if (!AMask.MaskList.TrySetChar(Kind, C, Pos))
            continue;
        // A replaced character overwrites a placeholder or an earlier entry and keeps the length;
        // otherwise the text grows. Pos counts from 1 and string indexes from 0, hence the - 1.
        if (Kind == sc_Replace)
            AShown[Pos - 1] = C;
        else
            AShown.insert(Pos - 1, C);
        ACaret = AMask.MaskList.GoOneRightKey(Pos);
    }
    return AShown;
}

} // namespace

// A slash makes the next character literal, and a slash at the very end stands for itself.
// Brackets hold a field's default text: a fixed field keeps only its first character ("@[xyz]"
// shows "x"), a missing closing bracket is tolerated, and an escaped colon belongs to the text
// instead of ending it.
TEST(Mask, ParsesFieldsLiteralsAndBrackets)
{
    struct TCase {
        const char* Mask;
        QChar MaskChar;
        const char* Display;
        const char* Literals;
        std::vector<TMaskModes> Modes;
    };
    const std::vector<TCase> Cases = {
        {"##/-##", '_', "__-__", "-", {mm_Num, mm_Num, mm_Num, mm_Num}},
        {"##-##", QChar(0), "-", "-", {mm_Num, mm_Num, mm_Num, mm_Num}},
        {"#[]", '_', "_", "", {mm_Num}},
        {"/#@", '_', "#_", "#", {mm_Alfa}},
        {"#^[0:3]", '_', "0", "", {mm_MoreNum}},
        {"*^[a/:b]x", '_', "a:bx", "x", {mm_MoreDontCare}},
        {"@[xyz]", '_', "x", "", {mm_Alfa}},
        {"ab/", '_', "ab/", "ab/", {}},
        {"#[7", '_', "7", "", {mm_Num}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Mask);
        TMask M;
        M.SetMaskChar(Case.MaskChar);
        EXPECT_EQ(M.SetMask(U(Case.Mask)), U(Case.Display));
        EXPECT_EQ(M.FOldText, U(Case.Literals));
        std::vector<TMaskModes> Modes;
        for (int I = 0; I < M.MaskList.Count(); ++I)
            Modes.push_back(M.MaskList.Field(I).FMode);
        EXPECT_EQ(Modes, Case.Modes);
    }
    TMask M;
    M.SetMaskChar('_');
    M.SetMask("##/-##");
    EXPECT_EQ(Starts(M), (std::vector<int>{1, 2, 4, 5}));
    // The bracket parts are default text, maximum length, minimum and maximum value. "x" is no
    // number, so the field has no maximum while the parts before it still count.
    M.SetMask("#^[5:3:1:x]");
    const TMaskObj& F = M.MaskList.Field(0);
    EXPECT_EQ(F.FMaxChars, 3);
    EXPECT_TRUE(F.FHaveMin);
    EXPECT_EQ(F.FMin, 1);
    EXPECT_FALSE(F.FHaveMax);
}

TEST(Mask, FieldClassesTestWholeCharacters)
{
    EXPECT_FALSE(MaskModeAccepts(mm_DontCare, QChar(0x20AC))); // euro
    EXPECT_TRUE(MaskModeAccepts(mm_DontCare, QChar(0xFF)));
    EXPECT_TRUE(MaskModeAccepts(mm_MoreAlfa, QChar(0xE6)));
    EXPECT_FALSE(MaskModeAccepts(mm_Alfa, QChar(0xE9)));
    EXPECT_FALSE(MaskModeAccepts(mm_Num, QChar('a')));
    EXPECT_FALSE(MaskModeAccepts(mm_None, QChar('1')));
    // U+0123 has the low byte of '#': it is a literal, not a field.
    TMask M;
    // No placeholder was set here, so the field shows as the default space.
    EXPECT_EQ(M.SetMask(QString(QChar(0x0123)) + "#"), QString(QChar(0x0123)) + " ");
    EXPECT_EQ(M.MaskList.Count(), 1);
}

// The placeholder belongs to each mask object. The three lifetimes overlap on purpose: a shared
// placeholder would let B or C change what A shows after its fields are cleared.
TEST(Mask, EachMaskKeepsItsOwnPlaceholder)
{
    TMask A;
    A.SetMaskChar('_');
    A.SetMask("##");
    TMask B;
    B.SetMaskChar('#');
    B.SetMask("##");
    TMask C; // a new mask never resets the others
    EXPECT_EQ(C.GetMaskChar(), QChar(' '));
    EXPECT_EQ(A.GetMaskChar(), QChar('_'));
    A.MaskList.ClearText();
    EXPECT_EQ(A.MaskNewText(""), "__");
    B.MaskList.ClearText();
    EXPECT_EQ(B.MaskNewText("7"), "7#");
}

// Characters that fit no field are passed over, and text left after the last field is dropped. In
// "#^[:2]-#" the growing field takes 1 and 2, reaches its maximum, 3 goes to the next field and 4
// is lost. In "#^-#^" the x ends the first field, so 5 lands in the second.
TEST(Mask, FillsFieldsFromAText)
{
    struct TCase {
        const char* Mask;
        const char* Text;
        const char* Display;
    };
    const std::vector<TCase> Cases = {
        {"##-##", "ab12-34", "12-34"},
        {"#^-#^", "123x5", "123-5"},
        {"#^[:2]-#", "1234", "12-3"},
        {"@@", "1", "__"},
        {"##", "5", "5_"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Mask);
        TMask M;
        M.SetMaskChar('_');
        M.SetMask(U(Case.Mask));
        // Clears what SetMask left in the fields, so that the result depends on the given text
        // alone.
        M.MaskList.ClearText();
        EXPECT_EQ(M.MaskNewText(U(Case.Text)), U(Case.Display));
    }
}

TEST(Mask, TypingFollowsTheFieldsAndRefusesOutOfClass)
{
    TMask M;
    M.SetMaskChar('_');
    String Shown = M.SetMask("##/-##");
    int Caret = 1;
    // 1 goes to position 1, x is refused, 2 goes to position 2, the caret jumps over the literal
    // to 4, and 3 and 4 fill the rest.
    Shown = Type(M, Shown, Caret, "1x234");
    EXPECT_EQ(Shown, "12-34");
    // The caret stays on the last fixed field, so a further digit overwrites it.
    EXPECT_EQ(Caret, 5);
    EXPECT_EQ(Type(M, Shown, Caret, "5"), "12-35");
    // The growing field with a maximum of two refuses the third digit.
    M.SetMask("#^[:2]");
    Shown = M.FText;
    Caret = 1;
    Shown = Type(M, Shown, Caret, "123");
    EXPECT_EQ(Shown, "12");
    // A letter is refused while the first unfilled field takes digits, wherever the caret is.
    M.SetMask("#@");
    Shown = M.FText;
    Caret = 2;
    EXPECT_EQ(Type(M, Shown, Caret, "a"), "__");
    Caret = 2;
    EXPECT_EQ(Type(M, Shown, Caret, QString(QChar(0x20AC))), "__");
}

TEST(Mask, DeletingRestoresThePlaceholderOrClosesTheGap)
{
    TMask M;
    M.SetMaskChar('_');
    M.SetMask("#-#");
    M.MaskList.ClearText();
    EXPECT_EQ(M.MaskNewText("12"), "1-2");
    // DelChar works on the field in FMaskIndex, so the index is set to match the position first.
    M.MaskList.FMaskIndex = M.MaskList.InAnMask(1);
    bool Last = false;
    EXPECT_TRUE(M.MaskList.DelChar(1, Last));
    // Last is true here because the field lost its sole character; below, one digit remains and it
    // is false.
    EXPECT_TRUE(Last);
    EXPECT_EQ(M.MaskList.Field(0).FText, "_");
    EXPECT_EQ(M.MaskList.Field(1).FRange.Start, 3);

    TMask N;
    N.SetMaskChar(QChar(0));
    N.SetMask("#^-#");
    N.MaskList.ClearText();
    EXPECT_EQ(N.MaskNewText("12 3"), "12-3");
    N.MaskList.FMaskIndex = 0;
    Last = false;
    // With no placeholder "12-3" shrinks to "1-3": the second field moves from 4 to 3, and
    // position 2 now holds the literal, which belongs to no field.
    EXPECT_TRUE(N.MaskList.DelChar(2, Last));
    EXPECT_FALSE(Last);
    EXPECT_EQ(N.MaskList.Field(1).FRange.Start, 3);
    EXPECT_EQ(N.MaskList.InAnMask(2), -1);
}

TEST(Mask, CaretMovesBetweenFields)
{
    TMask M;
    M.SetMaskChar('_');
    M.SetMask("##-#^");
    M.MaskList.ClearText();
    EXPECT_EQ(M.MaskNewText("12 34"), "12-34");
    TMaskList& L = M.MaskList;
    EXPECT_EQ(L.GoToHome(), 1);
    EXPECT_EQ(L.GoOneRight(1), 2);
    EXPECT_EQ(L.GoOneRight(2), 4); // over the literal
    EXPECT_EQ(L.GoOneRight(4), 5);
    EXPECT_EQ(L.GoOneRight(5), 6); // the growing field's end
    EXPECT_EQ(L.GoToEnd(), 6);
    EXPECT_EQ(L.GoOneLeft(4), 2); // previous fixed field: its start
    EXPECT_EQ(L.GoToHome(), 1);
    EXPECT_EQ(L.GoOneLeft(1), 1);
    // Position 3 is the literal, so the caret goes on to the next field; 9 lies past the text and
    // is cut to its end.
    EXPECT_EQ(L.GetPosRight(3, false), 4);
    EXPECT_EQ(L.GetPosRight(9, false), 6);
    L.ClearText();
    EXPECT_EQ(M.MaskNewText("1"), "1_-_");
    EXPECT_EQ(L.GetPosRight(5, false), 2); // the first unfilled field
    TMask Empty;
    // With no fields there is no position to give, so the answer is 0, while GoToEnd still returns
    // the first caret place.
    EXPECT_EQ(Empty.MaskList.GetPosRight(3, false), 0);
    EXPECT_EQ(Empty.MaskList.GoToEnd(), 1);
}

TEST(Mask, NewPlaceholderReachesOnlyUnfilledFields)
{
    TMask M;
    M.SetMaskChar('_');
    M.SetMask("##-##");
    M.MaskList.ClearText();
    EXPECT_EQ(M.MaskNewText("1"), "1_-__");
    EXPECT_EQ(M.SetMaskCharInText('_'), "1_-__");
    EXPECT_EQ(M.SetMaskCharInText('.'), "1.-..");
    // Unfilled fields shrink to nothing, so the third field starts at 3, right after "1-". Setting
    // a visible placeholder again must widen them and move the later starts back.
    EXPECT_EQ(M.SetMaskCharInText(QChar(0)), "1-");
    EXPECT_EQ(M.MaskList.Field(2).FRange.Start, 3);
    EXPECT_EQ(M.SetMaskCharInText('_'), "1_-__");
    EXPECT_EQ(M.MaskList.Field(3).FRange.Start, 5);
}

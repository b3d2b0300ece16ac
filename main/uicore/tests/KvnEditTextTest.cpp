#include "uicore/KvnEditText.h"
#include "uicore/tests/UikitCoreTestSupport.h"

#include <gtest/gtest.h>

namespace {

TKvnEditText Marked(const char* AText)
{
    TKvnEditText Edit;
    Edit.Behaviour = bhHiLow;
    Edit.SetText(U(AText));
    return Edit;
}

void TypeText(TKvnEditText& AEdit, const String& AText)
{
    for (QChar C : AText)
        AEdit.KeyPress(C);
}

} // namespace

TEST(KvnEditText, MarksFollowEdits)
{
    struct TCase {
        const char* Text;
        int SelStart, SelEnd; // deleted
        const char* After;
    };
    const std::vector<TCase> Cases = {
        {"«AB«C", 2, 3, "«A«C"},
        {"«AB«C", 1, 2, "«B«C"},
        {"A«BC«", 2, 4, "A"},
        {"«A»B", 1, 2, "«»B«»"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Text);
        TKvnEditText Edit = Marked(Case.Text);
        Edit.Select(Case.SelStart, Case.SelEnd);
        EXPECT_TRUE(Edit.DeleteSelection());
        EXPECT_EQ(Edit.Text(), U(Case.After));
        EXPECT_EQ(Edit.Codes().size(), Edit.Plain().size() + 1);
    }
    TKvnEditText Edit = Marked("«AB«");
    Edit.SetCaret(2);
    Edit.KeyPress('x');
    EXPECT_EQ(Edit.Text(), U("«AxB«"));
    EXPECT_EQ(Edit.Caret(), 3);
}

TEST(KvnEditText, TogglingMarksFlipsOnlyTheSelection)
{
    TKvnEditText Edit = Marked("ABC");
    Edit.Select(2, 3);
    EXPECT_TRUE(Edit.ToggleMark(false));
    EXPECT_EQ(Edit.Text(), U("A»B»C"));
    EXPECT_FALSE(Edit.Selected());
    Edit.Select(1, 4);
    Edit.ToggleMark(true);
    EXPECT_EQ(Edit.MarkStateAt(2), 3);
    EXPECT_EQ(Edit.MarkStateAt(3), 1);
    Edit.Select(2, 3);
    Edit.ToggleMark(false); // the under-line of B goes again
    EXPECT_EQ(Edit.Text(), U("«ABC«"));
    TKvnEditText Plain;
    Plain.SetText("ABC");
    Plain.Select(1, 2);
    EXPECT_FALSE(Plain.ToggleMark(true));
}

TEST(KvnEditText, ClipboardCarriesTheMarksOfTheWholeText)
{
    TKvnEditText Source = Marked("«A»B");
    Source.SelectAll();
    const String Copied = Source.CopyText();
    EXPECT_EQ(Copied, String(QChar(15)) + "A" + QChar(16) + "B" + QChar(17));
    TKvnEditText Target = Marked("");
    EXPECT_TRUE(Target.Paste(Copied));
    EXPECT_EQ(Target.Text(), U("«A»B«»"));
    // Into a text that is not empty the characters come without their marks.
    TKvnEditText Other = Marked("xy");
    Other.SetCaret(2);
    Other.Paste(Copied);
    EXPECT_EQ(Other.Text(), "xABy");
    EXPECT_EQ(Other.Caret(), 2);
    Source.Select(1, 2);
    EXPECT_EQ(Source.CopyText(), "A");
}

TEST(KvnEditText, PasteTakesTheFirstLine)
{
    for (const char* Clip : {"one\ntwo", "one\r\ntwo", "one\rtwo"}) {
        SCOPED_TRACE(Clip);
        TKvnEditText Edit;
        EXPECT_TRUE(Edit.Paste(U(Clip)));
        EXPECT_EQ(Edit.Plain(), "one");
    }
    TKvnEditText Edit;
    EXPECT_FALSE(Edit.Paste("\nx"));
}

TEST(KvnEditText, CaseRuleAndControlCharacters)
{
    TKvnEditText Edit;
    Edit.SetCharCase(kcUpperCase);
    TypeText(Edit, U("aø é"));
    Edit.KeyPress(QChar(8));
    Edit.KeyPress(QChar(127));
    EXPECT_EQ(Edit.Plain(), U("AØ é"));
    Edit.SetCharCase(kcLowerCase);
    EXPECT_EQ(Edit.Plain(), U("aø é"));
}

TEST(KvnEditText, TwoMaskedEditsSideBySide)
{
    TKvnEditText A;
    A.SetMaskString("##/-##");
    TKvnEditText B;
    B.SetMaskChar('#');
    B.SetMaskString("##");
    EXPECT_EQ(A.Plain(), "__-__");
    EXPECT_EQ(B.Plain(), "##");
    TypeText(A, "1x23");
    TypeText(B, "7");
    EXPECT_EQ(A.Plain(), "12-3_");
    EXPECT_EQ(B.Plain(), "7#");
    EXPECT_EQ(A.GetMaskTextValue(2), "3");
    // Deleting gives the placeholders back and the caret goes to the first open field.
    A.SelectAll();
    A.DeleteSelection();
    EXPECT_EQ(A.Plain(), "__-__");
    EXPECT_EQ(A.Caret(), 1);
    A.SetText("ab12-34");
    EXPECT_EQ(A.Plain(), "12-34");
    A.SetMaskChar('.');
    A.SetCaret(4);
    A.Backspace(); // on the literal: nothing goes
    EXPECT_EQ(A.Plain(), "12-34");
    A.SetCaret(3);
    A.Backspace();
    EXPECT_EQ(A.Plain(), "1.-34");
}

TEST(KvnEditText, ShiftMovesSelect)
{
    TKvnEditText Edit;
    Edit.SetText("abcd");
    Edit.SetCaret(1);
    Edit.Right(true);
    Edit.Right(true);
    EXPECT_EQ(Edit.SelectedText(), "ab");
    Edit.Left(true);
    EXPECT_EQ(Edit.SelectedText(), "a");
    Edit.End(true);
    EXPECT_EQ(Edit.SelectedText(), "bcd");
    Edit.Home(false);
    EXPECT_FALSE(Edit.Selected());
    EXPECT_EQ(Edit.Caret(), 1);
    Edit.Left(false);
    EXPECT_EQ(Edit.Caret(), 1);
    EXPECT_FALSE(Edit.Backspace());
    Edit.End(false);
    EXPECT_FALSE(Edit.DeleteForward());
    EXPECT_TRUE(Edit.Backspace());
    EXPECT_EQ(Edit.Plain(), "abc");
}

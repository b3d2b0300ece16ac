/*
 * Checks texts that carry a numbered data tag such as "<M1/@12>", which a value from outside
 * replaces on display. A template is the text with its tag, followed by "#=#" and the current
 * value. MakeDataTagText builds it, and ApplyDataTagValue returns the display text while updating
 * the stored value in the caller's template. The other functions read the number, the inside of
 * the tag, or the text without it.
 */
#include "foundation/DataTags.h"

#include "TextTestSupport.h"

#include <gtest/gtest.h>

TEST(DataTags, NumberTable)
{
    struct Case {
        const char* Text;
        bool Found;
        int Number;
    };
    const Case cases[] = {
        {"<M1/@12>", true, 12},   {"x <a/@ 7 [2]>", true, 7},     {"<a/@65534>", true, 65534},
        {"<a/@65535>", false, 0}, {"<a/@0>", false, 0},           {"<a/@-3>", false, 0},
        {"<a/@1x>", false, 0},    {"no tag", false, 0},           {"<a/@>", false, 0},
        {"/@42", true, 42},       {"<a/@99999999999>", false, 0},
    };
    for (const Case& c : cases) {
        // Starts at a value no row expects, which shows that a failed read sets the number to 0
        // rather than leaving it. Valid numbers run from 1 to 65534.
        int n = -1;
        EXPECT_EQ(GetDataTagNo(S(c.Text), n), c.Found) << c.Text;
        EXPECT_EQ(n, c.Number) << c.Text;
    }
}

TEST(DataTags, TemplateRoundTrip)
{
    const String text = S("Motor <M1/@12> 400V");
    // The part of the tag before "/@" becomes the first stored value.
    String tmpl = MakeDataTagText(text);
    EXPECT_EQ(tmpl, S("Motor <M1/@12> 400V#=#M1"));

    EXPECT_EQ(ApplyDataTagValue(S("M2"), tmpl), S("Motor M2 400V"));
    EXPECT_EQ(tmpl, S("Motor <M1/@12> 400V#=#M2"));
    // Applying again replaces the stored value instead of piling values up.
    EXPECT_EQ(ApplyDataTagValue(S("M3"), tmpl), S("Motor M3 400V"));
    EXPECT_EQ(tmpl, S("Motor <M1/@12> 400V#=#M3"));

    int n = 0;
    EXPECT_TRUE(GetDataTagNo(tmpl, n));
    EXPECT_EQ(n, 12);
    EXPECT_EQ(GetDataTagInner(tmpl, S("none")), S("M1/@12"));
    EXPECT_EQ(RemoveDataTag(text), S("Motor  400V"));

    // A blank value leaves the template without a value.
    EXPECT_EQ(ApplyDataTagValue(S(" "), tmpl), S("Motor   400V"));
    // The blank still appears in the display text between the two blanks around the tag, but it is
    // not stored.
    EXPECT_EQ(tmpl, S("Motor <M1/@12> 400V"));
}

TEST(DataTags, FieldSelection)
{
    // The template keeps the value only when the display text differs from it.
    struct Case {
        const char* Template;
        const char* Value;
        const char* Display;
        bool Stored;
    };
    // The bracket picks comma-separated fields by position from 1, trimmed and in the order given:
    // "[2,1]" turns "a, b ,c" into "b,a". Position 0 is skipped. When nothing usable is picked,
    // the whole value is shown.
    const Case cases[] = {
        {"<x/@5[2,1]>", "a, b ,c", "b,a", true}, {"<x/@5[3]>", "a,b", "a,b", false},
        {"<x/@5[0,2]>", "a,b", "b", true},       {"<x/@5[q]>", "a,b", "a,b", false},
        {"P=<x/@5[ ]>;", "a,b", "P=a,b;", true}, {"<x/@5[1]", "a,b", "a", true},
    };
    for (const Case& c : cases) {
        String tmpl = S(c.Template);
        EXPECT_EQ(ApplyDataTagValue(S(c.Value), tmpl), S(c.Display)) << c.Template;
        EXPECT_EQ(tmpl, S(c.Template) + (c.Stored ? S("#=#") + S(c.Value) : S(""))) << c.Template;
    }
}

TEST(DataTags, IncompleteTags)
{
    EXPECT_EQ(MakeDataTagText(S("plain")), S(""));
    EXPECT_EQ(MakeDataTagText(S("<a/@3")), S(""));        // neither ">" nor a field selection
    EXPECT_EQ(MakeDataTagText(S("a/@3>")), S(""));        // no "<"
    EXPECT_EQ(MakeDataTagText(S("/@3[1]")), S("/@3[1]")); // fields, but no default value
    EXPECT_EQ(MakeDataTagText(S("< /@3>")), S("< /@3>")); // blank default value
    EXPECT_EQ(MakeDataTagText(S("a < b <X/@3>")), S("a < b <X/@3>#=#X"));
    EXPECT_EQ(GetDataTagInner(S("<a/@3"), S("d")), S("d"));
    EXPECT_EQ(GetDataTagInner(S("<a/@>x>"), S("d")), S("a/@>x")); // ">" searched from the 3rd
    // Without a closing ">" the text is cut at "/@", so the opening part of the tag remains.
    EXPECT_EQ(RemoveDataTag(S("Text <a/@3")), S("Text <a"));
    EXPECT_EQ(RemoveDataTag(S("a < b <X/@3> c")), S("a < b  c"));
    EXPECT_EQ(RemoveDataTag(S("none")), S("none"));
    String tmpl = S("no tag#=#old");
    EXPECT_EQ(ApplyDataTagValue(S("new"), tmpl), S("new"));
    // With no tag to fill, the value is the whole display text and the old stored value is dropped
    // from the template.
    EXPECT_EQ(tmpl, S("no tag"));
}

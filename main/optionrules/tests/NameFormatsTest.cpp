/*
 * Checks how a format choice (entry index, separators and aspect boxes) becomes one stored string,
 * and how that string is read back. GetSelectedFormat writes it and ReadFormatChoice undoes it.
 * The string may start with an aspect prefix closed by "=+", then holds the first format and,
 * after "$$", a second one. Further tests cover the sample texts of the entries, the separators a
 * user types and the controls that are shown for each text type.
 */
#include "optionrules/NameFormats.h"

#include "foundation/Language.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Sets only the entry and the two separators. The aspect boxes, RefSep and XYReference keep the
// defaults of TFormatChoice, so a test switches on just what it is about.
TFormatChoice Choice(int AIndex, QChar AFirstSep, const char* ASecondSep = "/")
{
    TFormatChoice C;
    C.Index = AIndex;
    C.FirstSep = AFirstSep;
    C.SecondSep = QLatin1String(ASecondSep);
    return C;
}

TEST(NameFormatsTest, StoredFormatOfTheChoice)
{
    // A blank separator drops the "#" of a symbol name.
    EXPECT_EQ(GetSelectedFormat(tt_SymbolName, Choice(1, u' ')), "412 %s%s%s$$12  %s/%s");
    // The first separator lands in the part before "$$", the second in the part after it.
    EXPECT_EQ(GetSelectedFormat(tt_SymbolName, Choice(1, u'-', ":")), "412 %s%s-%s$$12  %s:%s");
    // References keep a blank separator; signal references have no second format.
    EXPECT_EQ(GetSelectedFormat(tt_SignalRef, Choice(1, u' ')), "12  %s %s");
    // Entry 0 means no format, so the separator given with it is not stored.
    EXPECT_EQ(GetSelectedFormat(tt_SingleRef, Choice(0, u'.')), "");

    TFormatChoice C = Choice(1, u'-');
    C.Func = C.Prod = true;
    C.RefSep = QStringLiteral(".");
    // Func and Prod give the digits 1 and 3 with one "%s" each, then RefSep "." and the closing
    // "=+". The entry with its "-" follows, and a single reference adds its own second format
    // after "$$".
    EXPECT_EQ(GetSelectedFormat(tt_SingleRef, C), "13  %s%s.=+12  %s-%s$$2   %s");
    EXPECT_EQ(AspectExample(C.Func, C.Loc, C.Prod), "=G1-Q1");
    // The prefix is read back: aspect boxes, reference separator, entry and separator.
    TFormatChoice Back;
    // Back starts from the defaults, so what is checked below must have come out of the stored
    // string.
    ReadFormatChoice(tt_SingleRef, GetSelectedFormat(tt_SingleRef, C), Back);
    EXPECT_TRUE(Back.Func && !Back.Loc && Back.Prod);
    EXPECT_EQ(Back.RefSep, ".");
    EXPECT_EQ(Back.Index, 1);
    EXPECT_EQ(Back.FirstSep, u'-');
    // The symbol name takes no prefix.
    EXPECT_EQ(GetSelectedFormat(tt_SymbolName, C), "412 %s%s-%s$$12  %s/%s");

    // The digits name the ticked boxes, 1 for Func, 2 for Loc and 3 for Prod, padded with blanks
    // to four characters before the placeholders. With no box ticked there is no format at all.
    EXPECT_EQ(AspectFormat(false, true, false), "2   %s");
    EXPECT_EQ(AspectFormat(true, true, true), "123 %s%s%s");
    EXPECT_EQ(AspectFormat(false, false, false), "");
}

TEST(NameFormatsTest, EveryEntryReadsBackAsItself)
{
    for (TMainTextType Type : {tt_SymbolName, tt_SignalRef, tt_SingleRef, tt_MultiRef})
        for (bool XY : {false, true})
            for (int I = 0; I <= FormatEntryCount(Type); ++I) {
                // Entry 0 is part of the round trip, and the upper bound is inclusive because the
                // count leaves entry 0 out.
                TFormatChoice C = Choice(I, u'-', ":");
                C.XYReference = XY;
                C.Loc = true;
                C.RefSep = QStringLiteral("*");
                const String Stored = GetSelectedFormat(Type, C);
                // Both separators start as "?", which the stored text never uses, so a reader that
                // skips one of them is noticed.
                TFormatChoice Back = Choice(0, u'?', "?");
                ReadFormatChoice(Type, Stored, Back);
                // The expectations below do not print the loop values, so the trace adds the
                // stored string to each failure.
                SCOPED_TRACE(Stored.toStdString());
                EXPECT_EQ(Back.Index, I);
                const String Pattern = FormatTableEntry(Type, XY, true, I);
                // A "#" marks where a pattern takes the first separator; without it the stored
                // text has none to give back. Entry 3 is excepted here, though its index is
                // compared like the others.
                if (Pattern.contains(u'#') && I != 3) {
                    EXPECT_EQ(Back.FirstSep, u'-');
                }
                // The signal and single reference formats above carry no second separator, so only
                // symbol names can return it.
                if (Type == tt_SymbolName && I > 0) {
                    EXPECT_EQ(Back.SecondSep, ":");
                }
                if (IsReferenceFormatType(Type) && I > 0) {
                    EXPECT_EQ(Back.RefSep, "*");
                }
            }
}

TEST(NameFormatsTest, FindFormatIndex)
{
    struct TRow {
        TMainTextType Type;
        bool XY;
        const char* First;
        int Index;
        QChar Sep; // '?' when the separator is kept
    };
    // The separator is read even when the entry is only the fallback: "9   %s-%s" matches nothing
    // and ends at entry 2, yet yields "-".
    const TRow Rows[] = {
        {tt_SymbolName, false, "", 0, u'?'},
        {tt_SymbolName, false, "142 %s%s%s", 2, u'?'},
        {tt_SymbolName, false, "42  %s%s", 3, u'?'},
        // "%1s" and "%2s" decide, whatever else the format holds.
        {tt_SingleRef, false, "12  [%s.%s%1s]", 4, u'?'},
        {tt_SymbolName, false, "142 %s%s%2s#", 5, u'?'},
        // No entry matches: entry 2.
        {tt_SingleRef, false, "9   %s-%s", 2, u'-'},
        {tt_SingleRef, false, "12  [%s.%s]", 3, u'.'},
        {tt_MultiRef, true, "123 {%s.%s%s}", 4, u'.'},
        // A separator at the very end is no separator.
        {tt_MultiRef, false, "2   {%s}", 8, u'?'},
        // Signal references search entries 1-3 only.
        {tt_SignalRef, true, "23  %s%s", 3, u'?'},
        {tt_SignalRef, false, "2   (%s)", 2, u'?'},
    };
    for (const TRow& R : Rows) {
        // Goes in as "?" and must come out unchanged when the format holds no separator.
        QChar Sep = u'?';
        EXPECT_EQ(FindFormatIndex(R.Type, R.XY, QLatin1String(R.First), Sep), R.Index) << R.First;
        EXPECT_EQ(Sep, R.Sep) << R.First;
    }
}

TEST(NameFormatsTest, ParseKeepsOrDropsTheReferenceSeparator)
{
    // The character between the last "%s" and "=+" is the reference separator: none in this text,
    // "/" in the next one. Aspect ends before it in both cases.
    TParsedFormat P = ParseTextFormat(QStringLiteral("12  %s%s=+12  %s-%s$$2   %s"));
    EXPECT_EQ(P.Aspect, "12  %s%s");
    EXPECT_FALSE(P.HasRefSep);
    EXPECT_EQ(P.First, "12  %s-%s");
    EXPECT_EQ(P.Second, "2   %s");
    P = ParseTextFormat(QStringLiteral("123 %s%s%s/=+123 %s-%s%s"));
    EXPECT_EQ(P.Aspect, "123 %s%s%s");
    EXPECT_EQ(P.RefSep, u'/');
    EXPECT_TRUE(P.XYReference);
    EXPECT_EQ(P.Second, "");

    // An empty format clears the aspect boxes and selects entry 0.
    TFormatChoice C = Choice(3, u'-');
    // The boxes are all ticked and the entry is 3 beforehand, so the empty format has to reset
    // them actively.
    C.Func = C.Loc = C.Prod = true;
    ReadFormatChoice(tt_MultiRef, String(), C);
    EXPECT_FALSE(C.Func || C.Loc || C.Prod);
    EXPECT_EQ(C.Index, 0);
    // A blank second separator reads as "/".
    String Second = QStringLiteral(":");
    ReadSecondSeparator(QStringLiteral("12  %s %s"), Second);
    EXPECT_EQ(Second, "/");
}

TEST(NameFormatsTest, EntryTextsAndPreTexts)
{
    // Position 0 of the list is entry 1, as entry 0 has no sample here. A symbol name ignores the
    // pre-text ">", while a signal reference puts it in front of each sample.
    EXPECT_EQ(FormatEntryTexts(tt_SymbolName, Choice(1, u'-'), u'>'),
              (QStringList{"K1-5", "1K5", "K5", "K15", "K105"}));
    TFormatChoice Signal = Choice(1, u'.');
    Signal.XYReference = true;
    EXPECT_EQ(FormatEntryTexts(tt_SignalRef, Signal, u'>'),
              (QStringList{">1.5A", ">1", ">5A", ">15A", ">105A"}));
    // Single and multi references take the pre-text on entries 1 and 5 only; a blank adds none.
    const QStringList Single = FormatEntryTexts(tt_SingleRef, Choice(1, u'.'), u'x');
    // An ASSERT, because the lines below index the list and must not run on a shorter one.
    ASSERT_EQ(Single.size(), 8);
    EXPECT_EQ(Single[0], "x1.5");
    EXPECT_EQ(Single[1], "(1.5)");
    EXPECT_EQ(Single[4], "x5");
    EXPECT_EQ(Single[5], "(5)");
    EXPECT_EQ(FormatEntryTexts(tt_MultiRef, Choice(1, u'.'), u' ')[0], "1.5");
    // The second format is shown by appending its separator and a 1 to the sample passed in.
    EXPECT_EQ(SecondFormatText(Choice(1, u'-', ":"), QStringLiteral("K1-5")), "K1-5:1");
    // Entry 0 shows a language text in place of a sample, and symbol names and single references
    // use different ones.
    EXPECT_EQ(GetFormatString(tt_SymbolName, false, u'-', "/", true, 0), GetLanguageText(1100));
    EXPECT_EQ(GetFormatString(tt_SingleRef, false, u'-', "/", true, 0), GetLanguageText(1096));
}

TEST(NameFormatsTest, TypedSeparators)
{
    // The second argument is what an empty entry turns into. A typed "%" becomes "/" instead, as
    // "%" also starts the placeholders in a stored format.
    EXPECT_EQ(NormalizeSeparatorEntry(QString(), QStringLiteral(" ")), " ");
    EXPECT_EQ(NormalizeSeparatorEntry(QString(), QStringLiteral("/")), "/");
    EXPECT_EQ(NormalizeSeparatorEntry(QStringLiteral("%"), QStringLiteral(" ")), "/");
    EXPECT_EQ(NormalizeSeparatorEntry(QStringLiteral("."), QStringLiteral(" ")), ".");
}

TEST(NameFormatsTest, PanelAndControlsShown)
{
    // Program types 0, 1 and 4 do not show the panel for a single reference. Type 2 does, unless
    // the second argument is true, and type 3 shows it for references but not for symbol names.
    for (int Program : {0, 1, 4})
        EXPECT_FALSE(NameFormatPanelShown(Program, false, tt_SingleRef)) << Program;
    EXPECT_FALSE(NameFormatPanelShown(2, true, tt_SingleRef));
    EXPECT_TRUE(NameFormatPanelShown(2, false, tt_SymbolName));
    EXPECT_FALSE(NameFormatPanelShown(3, false, tt_SymbolName));
    EXPECT_TRUE(NameFormatPanelShown(3, false, tt_MultiRef));
    EXPECT_FALSE(NameFormatPanelShown(2, false, tt_XPageRef));

    // The signal row with InUse false loses the reference group and RefSep, while the one with
    // Aspect false loses only RefSep. Entry 0 hides the first separator, because there is no
    // format to put it in.
    struct TRow {
        TMainTextType Type;
        int Index;
        bool InUse, Aspect;
        TFormatVisibility Want;
    };
    // Panel, FirstSep, SecondFormat, AutoRotName, XY, PreChar, CurrentPath, RefGroup, RefSep.
    const TRow Rows[] = {
        {tt_SymbolName, 1, true, true, {true, true, true, true, false, false, true, false, false}},
        {tt_SymbolName,
         0,
         true,
         true,
         {true, false, false, true, false, false, true, false, false}},
        {tt_SignalRef,
         2,
         true,
         false,
         {true, false, false, false, false, true, false, true, false}},
        {tt_SignalRef, 1, false, true, {true, true, false, false, true, true, false, false, false}},
        {tt_SingleRef, 4, true, true, {true, true, false, false, true, false, false, true, true}},
        {tt_MultiRef, 5, true, true, {true, false, false, false, true, true, false, true, true}},
        {tt_MultiRef,
         0,
         true,
         true,
         {true, false, false, false, false, false, false, false, false}},
    };
    for (const TRow& R : Rows) {
        const TFormatVisibility V = FormatVisibility(true, R.Type, R.Index, R.InUse, R.Aspect);
        const TFormatVisibility& W = R.Want;
        // The fields are put into arrays so that one comparison covers them and a failure prints
        // both sides in the order given above the table.
        EXPECT_EQ((std::array{V.Panel, V.FirstSep, V.SecondFormat, V.AutoRotName, V.XYReference,
                              V.PreChar, V.CurrentPath, V.ReferenceGroup, V.RefSep}),
                  (std::array{W.Panel, W.FirstSep, W.SecondFormat, W.AutoRotName, W.XYReference,
                              W.PreChar, W.CurrentPath, W.ReferenceGroup, W.RefSep}))
            << R.Type << "/" << R.Index;
    }
    // Off: the current-path controls come back.
    EXPECT_TRUE(FormatVisibility(false, tt_SingleRef, 1, true, true).CurrentPath);
    // Reversed from the panel being on, where a single reference in use shows the group and hides
    // the current path.
    EXPECT_FALSE(FormatVisibility(false, tt_SingleRef, 1, true, true).ReferenceGroup);
}

} // namespace

/*
 * Pins down the wire numbering settings through their public calls: the defaults, the text built
 * for a number, the packing of options into status bits, and how one object's parameters reach
 * another. Many steps work on one object in sequence, so an expected value often depends on the
 * setters called before it. The expected status values are raw bit patterns in places, which makes
 * the bit layout itself part of what is tested.
 */
#include "ModelTestSupport.h"

#include "model/WireNoData.h"

#include <gtest/gtest.h>

#include <memory>

using namespace modeltest;

TEST(WireNoData, Defaults)
{
    TWireNoData W;
    EXPECT_EQ(W.SymbolName(), "WIRENO");
    EXPECT_EQ(W.Prefix(), "");
    // Wires are numbered from 1 unless the settings say otherwise.
    EXPECT_EQ(W.StartValue(), 1);
    EXPECT_EQ(W.PageSpares(), 0);
    // A width of two does not pad by itself: the status is 0 here, so the number 7 comes out as
    // "7" and not "07" until fixed digits are switched on.
    EXPECT_EQ(W.DigitsNo(), 2);
    EXPECT_EQ(W.Separator(), u'/');
    EXPECT_EQ(W.WireNoMode(), wm_FillIn);
    EXPECT_EQ(W.WireNoDir(), wd_LeftUp);
    EXPECT_EQ(W.Numbering(), wn_ConsecutiveNumbering);
    EXPECT_EQ(W.RefIDRestartPart(), rrNone);
    EXPECT_EQ(W.WriteCount(), wc_OnePrWire);
    EXPECT_EQ(W.Status(), 0u);
    EXPECT_EQ(W.ExcSignals(), nullptr);
}

TEST(WireNoData, FormatWireNumber)
{
    struct Case {
        const char* Prefix;
        bool FixDigits, InclPageNo, PageSep;
        Integer Digits, Index;
        const char* Expected;
    };
    // The width is a minimum, so 123 keeps its three digits at width 2. Page number and separator
    // stand before the prefix, as in "12/W123", and a percent sign in the prefix must come out as
    // plain text.
    const Case Cases[] = {
        {"", false, false, false, 2, 7, "7"},
        {"W", true, false, false, 3, 7, "W007"},
        {"W%", true, false, false, 3, 7, "W%007"},
        {"", false, true, true, 2, 7, "7"}, // the page number needs fixed digits too
        {"", true, true, false, 2, 7, "1207"},
        {"W", true, true, true, 2, 123, "12/W123"},
        {"%d", false, false, false, 2, -4, "%d-4"},
    };
    for (const Case& C : Cases) {
        // A new object for each case keeps flags and a built format from leaking into the next
        // one.
        TWireNoData W;
        W.SetPrefix(C.Prefix);
        W.SetFixDigits(C.FixDigits);
        W.SetInclPageNo(C.InclPageNo);
        W.SetPageSep(C.PageSep);
        W.SetDigitsNo(C.Digits);
        EXPECT_EQ(W.FormatWireNumber(C.Index, "12"), C.Expected) << C.Prefix << C.Index;
    }

    // The format is kept until one of its parts changes.
    TWireNoData W;
    EXPECT_EQ(W.FormatWireNumber(5, ""), "5");
    // The first formatting call builds this string. Changing the prefix empties it, and the next
    // call builds it again.
    EXPECT_EQ(W.FormatStr(), "%0:d");
    W.SetPrefix("X");
    EXPECT_EQ(W.FormatStr(), "");
    EXPECT_EQ(W.FormatWireNumber(5, ""), "X5");
    // Adding the flag to the existing status must also discard the format built for "X5". The
    // default width of 2 then gives "X05".
    W.SetStatus(W.Status() | wnd_FixDigits);
    EXPECT_EQ(W.FormatWireNumber(5, ""), "X05");
    // A format that does not fit its arguments gives nothing.
    W.SetFormatStr("%2:s");
    EXPECT_EQ(W.FormatWireNumber(5, ""), "");
}

TEST(WireNoData, StatusBitsAndRestartPart)
{
    TWireNoData W;
    const std::pair<TRefIDPart, Cardinal> Parts[] = {{rrNone, 0},
                                                     {rrLocID, 0x100000},
                                                     {rrFuncID, 0x200000},
                                                     {rrProdID, 0x400000},
                                                     {rrFullRefID, 0x700000}};
    // The same object goes through the whole loop, so setting a part has to clear the previous
    // one. Going from 0x100000 to 0x200000 by merely adding bits would leave 0x300000.
    for (auto [Part, Bits] : Parts) {
        W.SetRefIDRestartPart(Part);
        EXPECT_EQ(W.Status(), Bits);
        EXPECT_EQ(W.RefIDRestartPart(), Part);
    }
    W.SetStatus(0x300000); // two parts: none of the named ones
    EXPECT_EQ(W.RefIDRestartPart(), rrNone);

    W.SetStatus(0);
    W.SetWriteCount(wc_OnePrPin);
    EXPECT_EQ(W.Status(), 0x1000u);
    // The write count is replaced, not added: keeping the old bit would give 0x3000.
    W.SetWriteCount(wc_TwoPrWire);
    EXPECT_EQ(W.Status(), 0x2000u);
    W.SetSingleWire(true);
    W.SetIncludeJumperLinks(true);
    W.SetWithProductAspect(true);
    // The three flags join the write count without disturbing it.
    EXPECT_EQ(W.Status(), 0x2000u | 0x1u | 0x1000000u | 0x800000u);
}

TEST(WireNoData, ExcludedSignalsAndCopyParms)
{
    TTestSettings Settings; // VariantPreText ":"
    TWireNoData W;
    // Without a list no signal is excluded.
    EXPECT_FALSE(W.ExcludeSignal("GND"));
    TStringList L;
    L.Add("GND");
    W.SetExcSignals(&L);
    EXPECT_TRUE(W.ExcludeSignal("GND"));
    // The name is cut at the separator from the settings, so "GND:2" is looked up as "GND".
    EXPECT_TRUE(W.ExcludeSignal("GND:2"));
    EXPECT_FALSE(W.ExcludeSignal(":GND")); // a separator in front does not cut
    EXPECT_FALSE(W.ExcludeSignal("PE"));

    W.SetSymbolName("wno2");
    // Names are stored in upper case, which is why setting "WNO2" below counts as the same name.
    EXPECT_EQ(W.SymbolName(), "WNO2");
    W.SetWireSymbol(new TMainObject);
    W.SetSymbolName("WNO2");
    EXPECT_NE(W.WireSymbol(), nullptr); // the same name keeps the loaded symbol
    W.SetPrefix("P");
    W.SetDigitsNo(4);
    W.SetStartValue(100);
    W.SetPageSpares(3);
    W.SetWireNoMode(wm_ReNumber);
    W.SetStatus(wnd_SingleWire | wnd_FixDigits | wnd_SortColor | wnd_RestartFuncID);

    TWireNoData D;
    // The target starts with its own symbol and separator, so the copy can show that the first is
    // dropped and the second kept.
    D.SetWireSymbol(new TMainObject);
    D.SetSeparator(u'-');
    D.CopyParms(&W);
    EXPECT_EQ(D.SymbolName(), "WNO2");
    EXPECT_EQ(D.WireSymbol(), nullptr); // another name drops the loaded symbol
    EXPECT_EQ(D.Prefix(), "P");
    EXPECT_EQ(D.DigitsNo(), 4);
    EXPECT_EQ(D.StartValue(), 100);
    EXPECT_EQ(D.PageSpares(), 3);
    EXPECT_EQ(D.WireNoMode(), wm_ReNumber);
    EXPECT_EQ(D.Separator(), u'-'); // not a copied setting
    EXPECT_EQ(D.Status(), wnd_SingleWire | wnd_FixDigits | wnd_RestartFuncID); // no sort bits
    ASSERT_NE(D.ExcSignals(), nullptr);
    // The copy gets a list of its own with the same entries, not a shared pointer.
    EXPECT_NE(D.ExcSignals(), W.ExcSignals());
    EXPECT_TRUE(D.ExcludeSignal("GND"));

    // The caller owns the object returned by Copy.
    std::unique_ptr<TWireNoData> C(W.Copy());
    EXPECT_TRUE(C->ObjCompare(&W));
    EXPECT_FALSE(C->ObjCompare(&D));

    TStringList Empty;
    W.SetExcSignals(&Empty);
    // Setting an empty list removes the earlier one and leaves null, as in a new object.
    EXPECT_EQ(W.ExcSignals(), nullptr);
}

TEST(WireNoData, SettingsHoldTheDefaults)
{
    TTestSettings Settings;
    // The assertion ends the test on null, because the next line dereferences the pointer.
    ASSERT_NE(Settings->WireNoData(), nullptr);
    EXPECT_EQ(Settings->WireNoData()->SymbolName(), "WIRENO");
}

/*
 * Checks how a name, a sub name and a designation made of function and location aspects become one
 * display, search or diagram string. The fixture's store supplies the aspects, and a text refers
 * to them through a designation object of its own, which reports changes back to the text and from
 * there to the placed symbol. Small helper classes play the symbol, the project document and the
 * page frames that a text consults for its syntax and for what it may leave out. The last tests
 * read the same data through symbol texts, line texts and a list of lines.
 */
#include "symbols/NameText.h"

#include "symbols/RegisterSymbols.h"

#include "main/model/tests/ModelTestSupport.h"
#include "model/DefTexts.h"
#include "model/DrawSwitches.h"
#include "model/Lines.h"
#include "model/Texts.h"
#include "platform/rtl/Exceptions.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace modeltest;

namespace {

// A placed symbol as far as its name text sees it.
class TSymbolOwner : public TStatusObject, public INamedSymbol {
public:
    // Counts the calls instead of setting a flag, so a test can tell a repeated notification from
    // none.
    void NameChanged() override { ++Changes; }
    // Null until a test sets Document; the text then falls back to the default syntax.
    TObject* OwnerDrawing() const override { return Document; }
    int Changes = 0;
    TObject* Document = nullptr;
};

// Lets a text find the project's store: it asks its owner for the drawing and the drawing for its
// ReferenceIDs.
class TDocument : public TObject, public IReferenceIDsDocument {
public:
    TReferenceIDs* ReferenceIDs() const override { return Store; }
    TReferenceIDs* Store = nullptr;
};

// The frames of a page: every position lies in a frame with the designation Frame.
class TFrames : public TPageRefFrameHandler {
public:
    explicit TFrames(TObjectRefID* AFrame) : Frame(AFrame) {}
    bool HasRefFrames() const override { return Frame != nullptr; }
    // The frame's designation is not reported for itself, otherwise it would be shown relative to
    // itself and vanish. The comparison is by address, so an equal designation in another object
    // still gets the frame.
    TObjectRefID* GetPosRefID(const T3DLongPoint&, const TObjectRefID* ARefID) override
    {
        return Frame == ARefID ? nullptr : Frame;
    }
    TObjectRefID* Frame;
};

class NameTextTest : public ::testing::Test {
protected:
    NameTextTest()
    {
        G1 = Store.AddID(asFunction, "=G1", "Plant");
        A1 = Store.AddID(asLocation, "+A1", "Cabinet");
        G2 = Store.AddID(asFunction, "=G2", "");
    }
    // The caller owns the text. Tests that hand it to a list call release() first and keep only a
    // plain pointer.
    std::unique_ptr<TNameText> Name(const QString& S, TObjectType AType = ot_Symbol)
    {
        StrokeFont();
        return std::make_unique<TNameText>(AType, S, 0, 30, 0, to_LB, 0,
                                           T3DLongPoint{5000, 5000, 0});
    }
    // Display form without a drawing context.
    static QString Shown(TNameText& T, const QString& AOrder = "FLN")
    {
        QString S;
        // Without a context there is no page frame to compare with, so no aspect is left out and
        // no mark for a missing designation is added.
        T.GetDrawText(T.TheText(), nullptr, AOrder, S);
        return S;
    }

    TTestSettings Settings; // default pre-texts: sub name ".", variant ":", excluded ">"
    // The texts are locals of the test bodies and go before the fixture does, so they give back
    // their references while the aspects still exist.
    TReferenceIDs Store{true};
    TReferenceID* G1;
    TReferenceID* A1;
    TReferenceID* G2;
};

} // namespace

TEST_F(NameTextTest, CreatedAsSymbolNameWithoutDesignation)
{
    // A cable as owner shows that the owner type follows the argument while the text type is fixed
    // to the symbol name.
    auto T = Name("K1", ot_Cable);
    EXPECT_EQ(T->TextType(), tt_SymbolName);
    EXPECT_EQ(T->OwnerType(), ot_Cable);
    // Having no designation means a null pointer, not an empty object, so code that reads
    // ReferenceID() must test it first. The string forms need no such test and give an empty
    // string.
    EXPECT_EQ(T->ReferenceID(), nullptr);
    EXPECT_EQ(T->SubName(), "");
    EXPECT_EQ(T->GetStringFullName(), "K1");
    EXPECT_EQ(T->GetStringRefID(), "");
}

TEST_F(NameTextTest, SubNameJoinsWithThePreTextOfTheOwnerKind)
{
    auto T = Name("K1");
    T->SetSubName("2");
    EXPECT_EQ(Shown(*T), "K1.2");
    EXPECT_EQ(T->GetStringNameSubName(), "K1.2");
    // The same sub name joins with a colon here and with a dot above: the owner type alone makes
    // the difference.
    auto S = Name("SIG", ot_Signal);
    S->SetSubName("2");
    EXPECT_EQ(Shown(*S), "SIG:2");
    QString Full;
    T->SetSubName("2 (spare) ");
    // True cuts the remark in parentheses together with the blanks around it, so "2 (spare) "
    // counts as "2". False keeps the sub name as typed, including the blank at its end.
    T->GetFullNameSubName(Full, true);
    EXPECT_EQ(Full, "K1.2");
    T->GetFullNameSubName(Full, false);
    EXPECT_EQ(Full, "K1.2 (spare) ");
}

TEST_F(NameTextTest, DesignationInTheOrderOfTheFormat)
{
    auto T = Name("-K1");
    T->SetReferenceID(asFunction, G1);
    // The second aspect joins the first in one designation object, which the text created and
    // owns.
    T->SetReferenceID(asLocation, A1);
    ASSERT_NE(T->ReferenceID(), nullptr);
    EXPECT_EQ(T->ReferenceID()->Owner(), T.get());
    EXPECT_EQ(Shown(*T, "FLN"), "=G1+A1-K1");
    // Each letter of the order stands for one part: F for the function, L for the location, N for
    // the name. Here the location moves to the front.
    EXPECT_EQ(Shown(*T, "LFN"), "+A1=G1-K1");
    EXPECT_EQ(T->GetStringFullName(), "=G1+A1-K1");
    EXPECT_EQ(T->GetStringRefID(), "=G1+A1");
    EXPECT_EQ(T->GetStringIDAspect(asLocation), "+A1");

    // The text breaks the designation itself: one aspect per line.
    T->SetOwnBreakRef(true);
    // Two switches work together: the first gives the text its own say over breaks, the second
    // states what it wants. With both on, a ^ goes between the letters and shows up in the display
    // string as the line break.
    T->SetBreakRefText(true);
    EXPECT_EQ(T->FormatOwnBreakRefOrder("FLN"), "F^L^N");
    EXPECT_EQ(Shown(*T, "FLN"), "=G1^+A1^-K1");
    // Own say without breaks strips them from the format, even where the format asks for one:
    // "F^LN" is drawn on one line.
    T->SetBreakRefText(false);
    EXPECT_EQ(T->FormatOwnBreakRefOrder("F^L^N"), "FLN");
    EXPECT_EQ(Shown(*T, "F^LN"), "=G1+A1-K1");
    T->SetOwnBreakRef(false);
    // Without its own say the text leaves the format as it is, with or without ^, whatever the
    // second switch holds.
    T->SetBreakRefText(true);
    EXPECT_EQ(T->FormatOwnBreakRefOrder("FLN"), "FLN");
    EXPECT_EQ(T->FormatOwnBreakRefOrder("F^L^N"), "F^L^N");
    T->SetOwnBreakRef(true);
    // Only the absent break is added; the one already between F and L is not doubled.
    EXPECT_EQ(T->FormatOwnBreakRefOrder("F^LN"), "F^L^N");
    // Breaks stand between letters only, so a single letter gets none and no ^ trails at the end.
    EXPECT_EQ(T->FormatOwnBreakRefOrder("F"), "F");
    EXPECT_EQ(T->FormatOwnBreakRefOrder("FL"), "F^L");
}

TEST_F(NameTextTest, LastAspectRemovedFreesTheDesignation)
{
    auto T = Name("K1");
    T->SetReferenceID(asFunction, G1);
    // Replacing an aspect gives back the reference to the old one: G1 falls to 0 and G2 rises to
    // 1. A missed release would keep G1 looking used.
    T->SetReferenceID(asFunction, G2);
    EXPECT_EQ(T->ReferenceID()->Items(asFunction), G2);
    EXPECT_EQ(G1->RefCount(), 0);
    EXPECT_EQ(G2->RefCount(), 1);
    // Clearing an aspect that was never set changes nothing, and the function still keeps the
    // designation alive.
    T->SetReferenceID(asLocation, nullptr);
    EXPECT_NE(T->ReferenceID(), nullptr);
    // With the last aspect gone the object itself is freed and the pointer becomes null, so a
    // pointer fetched earlier must not be used any more.
    T->SetReferenceID(asFunction, nullptr);
    EXPECT_EQ(T->ReferenceID(), nullptr);
    EXPECT_EQ(G2->RefCount(), 0);
}

TEST_F(NameTextTest, FullStringsBecomeNameAndDesignation)
{
    auto T = Name("old");
    T->SetSubName("x");
    // The string is split into aspects and name: =G1 is found in the store, +A9 is new and gets
    // added there, and "-K7" keeps its sign as the name. The old sub name "x" is dropped.
    T->SetStringFullName("=G1+A9-K7", &Store);
    EXPECT_EQ(T->TheText(), "-K7");
    EXPECT_EQ(T->SubName(), "");
    ASSERT_NE(T->ReferenceID(), nullptr);
    EXPECT_EQ(T->ReferenceID()->Items(asFunction), G1) << "merged into the store";
    EXPECT_EQ(T->GetStringIDAspect(asLocation), "+A9");
    EXPECT_NE(Store.List(asLocation)->TextFindReferenceID("+A9"), nullptr);
    EXPECT_EQ(T->GetStringFullName(), "=G1+A9-K7");

    TObjectRefID* Before = T->ReferenceID();
    T->SetStringFullName("K8", &Store);
    EXPECT_EQ(T->TheText(), "K8");
    EXPECT_EQ(T->ReferenceID(), Before) << "no aspect part: the designation stays";
    // Aspects need a store to go into. The call throws before it touches the text, so the name K8
    // survives.
    EXPECT_THROW(T->SetStringFullName("=G3-K1", nullptr), EInvalidOperation);
    EXPECT_EQ(T->TheText(), "K8");

    auto Frame = Name("", ot_RefFrame);
    // For a reference frame only the designation counts: the name part -F1 is thrown away, and the
    // designation does not report changes to its owner.
    Frame->SetStringFullName("=G2-F1", &Store);
    EXPECT_EQ(Frame->TheText(), "");
    EXPECT_FALSE(Frame->ReferenceID()->NotifyOwner());
}

TEST_F(NameTextTest, FindingSearchesTheFullNameWithSubName)
{
    auto T = Name("-K1");
    T->SetReferenceID(asFunction, G1);
    T->SetSubName("A");
    // An empty search string finds nothing, neither as a part nor as a whole; otherwise it would
    // hit every text.
    EXPECT_EQ(T->FindText(false, false, ""), nullptr);
    EXPECT_EQ(T->FindText(true, false, ""), nullptr);
    EXPECT_EQ(T->FindText(false, false, "g1"), T.get());
    // The first flag asks for the whole string, the second for exact case. "g1" therefore fails
    // against "=G1-K1.A" here, though it was found one call earlier.
    EXPECT_EQ(T->FindText(false, true, "g1"), nullptr);
    EXPECT_EQ(T->FindText(true, false, "=g1-k1.a"), T.get());
    // The whole string includes the sub name, so leaving out ".A" is no match.
    EXPECT_EQ(T->FindText(true, false, "=G1-K1"), nullptr);
}

TEST_F(NameTextTest, DataValuesHideTheOwnerOrNameIt)
{
    auto T = Name("<K1/@5>");
    // Reads the number 5 from the tag in the text; it is what the data list is searched for later.
    ASSERT_TRUE(T->SetDataTagNo());
    T->SetTheText("K1");
    QList<std::pair<bool, QChar>> Hidden;
    QStringList Pins;
    T->SetOnSetOwnerInvisible([&](bool Visible, QChar Code, TObjectList*) {
        Hidden.append({Visible, Code});
    });
    T->SetOnSetOwnerPinName([&](const QString& P) { Pins << P; });
    // The list holds pairs: the tag number at index 0 and its value at index 1, the line that the
    // following steps replace.
    TStringList Data;
    Data.Add("5");
    Data.Add("!H");
    // A value that starts with ! is an order to hide the owner, with the next character as its
    // code. It is not a text, so K1 stays.
    ASSERT_TRUE(T->SetDataList(0, &Data, nullptr));
    EXPECT_EQ(T->TheText(), "K1");
    ASSERT_EQ(Hidden.size(), 1);
    EXPECT_FALSE(Hidden[0].first);
    EXPECT_EQ(Hidden[0].second, QChar('H'));

    // A question mark also goes to the visibility handler, with a blank as code, and marks the
    // text for automatic naming. The mark lies in the same word as the tag number and has to leave
    // the 5 intact.
    Data.SetStrings(1, "?");
    ASSERT_TRUE(T->SetDataList(0, &Data, nullptr));
    EXPECT_TRUE(T->IncludeInOLEAutoName());
    EXPECT_EQ(Hidden.back().second, QChar(' '));
    EXPECT_EQ(T->TagNo(), 5) << "the flag shares the tag word";

    // An ordinary value shows the owner again and clears the mark. The part after the colon goes
    // to the pin handler, while the text keeps the full "M3:14".
    Data.SetStrings(1, "M3:14");
    ASSERT_TRUE(T->SetDataList(0, &Data, nullptr));
    EXPECT_TRUE(Hidden.back().first);
    EXPECT_FALSE(T->IncludeInOLEAutoName());
    EXPECT_EQ(T->TheText(), "M3:14");
    EXPECT_EQ(Pins, QStringList{"14"});

    Data.SetStrings(1, "=G1-M4: 15");
    // With a store the value is taken apart further: =G1 becomes the designation, -M4 the text,
    // and the pin arrives without its leading blank. The list entry then points to the text that
    // used the value.
    ASSERT_TRUE(T->SetDataList(0, &Data, &Store));
    EXPECT_EQ(T->TheText(), "-M4");
    EXPECT_EQ(Pins.last(), "15");
    EXPECT_EQ(T->ReferenceID()->Items(asFunction), G1);
    EXPECT_EQ(Data.Objects(1), T.get());
}

TEST_F(NameTextTest, CopiesKeepTheDesignationAndItsOwner)
{
    // Declared ahead of the texts, so it is still there when they are destroyed.
    TSymbolOwner Symbol;
    auto T = Name("-K1");
    T->SetOwner(&Symbol);
    T->SetReferenceID(asFunction, G1);
    T->SetSubName("s");
    T->SetDispAllRef(true);
    std::unique_ptr<TNameText> C(T->Copy());
    ASSERT_NE(C->ReferenceID(), nullptr);
    // The copy has a designation object of its own but shares the aspect, hence the count of 2 on
    // G1 below. Its owner must be the copy, or a later change would be reported to the original.
    EXPECT_NE(C->ReferenceID(), T->ReferenceID());
    EXPECT_EQ(C->ReferenceID()->Items(asFunction), G1);
    EXPECT_EQ(C->ReferenceID()->Owner(), C.get());
    EXPECT_EQ(C->SubName(), "s");
    EXPECT_TRUE(C->ObjCompare(T.get()));
    C->SetDispAllRef(false);
    EXPECT_FALSE(C->ObjCompare(T.get()));
    EXPECT_EQ(G1->RefCount(), 2);

    auto Frame = Name("", ot_RefFrame);
    Frame->SetReferenceID(asFunction, G2);
    EXPECT_FALSE(Frame->ReferenceID()->NotifyOwner());
    std::unique_ptr<TNameText> FrameCopy(Frame->Copy());
    // The silence towards the owner has to be carried over too; a designation made afresh for the
    // copy could start reporting.
    EXPECT_FALSE(FrameCopy->ReferenceID()->NotifyOwner());
    EXPECT_EQ(FrameCopy->ReferenceID()->Owner(), FrameCopy.get());
    // Destroying the original first would expose a designation that the two still shared.
    Frame.reset();
    EXPECT_EQ(FrameCopy->GetStringRefID(), "=G2") << "the copy outlives the original";

    // The plain copy holds just the name: neither the designation nor the sub name is worked into
    // its text.
    std::unique_ptr<TGdrText> Plain(T->CopyAsNormalText());
    EXPECT_EQ(dynamic_cast<TNameText*>(Plain.get()), nullptr);
    EXPECT_EQ(Plain->TheText(), "-K1");

    // Parameters from a plain text drop the designation.
    C->CopyParms(Plain.get());
    EXPECT_EQ(C->ReferenceID(), nullptr);
    // The copy has no designation at this point, so taking over the parameters has to create one
    // and not merely fill it.
    C->CopyParms(T.get());
    EXPECT_EQ(C->ReferenceID()->Items(asFunction), G1);
}

TEST_F(NameTextTest, PlacedSymbolHearsNameAndDesignationChanges)
{
    TSymbolOwner Symbol;
    auto T = Name("K1");
    T->SetOwner(&Symbol);
    // Setting the same text again is no change and must not reach the symbol.
    T->SetTheText("K1");
    EXPECT_EQ(Symbol.Changes, 0);
    T->SetTheText("K2");
    EXPECT_EQ(Symbol.Changes, 1);
    T->SetReferenceID(asFunction, G1);
    // A lower bound, because creating the designation and setting its aspect may each report.
    EXPECT_GE(Symbol.Changes, 2);
    const int Before = Symbol.Changes;
    // Changed behind the text's back: the designation tells its owner, the text, which passes it
    // on to the symbol.
    T->ReferenceID()->SetItems(asFunction, G2);
    EXPECT_GT(Symbol.Changes, Before) << "through the designation";
}

TEST_F(NameTextTest, SyntaxComesFromTheProject)
{
    TSymbolOwner Symbol;
    TDocument Document;
    TReferenceIDs ProjectStore(true);
    TRefIDSyntax NoDot;
    // Differs from the default on purpose, so the result shows which syntax was used.
    NoDot.SetDotIsPrefix(false);
    ProjectStore.SetSyntax(NoDot);
    Document.Store = &ProjectStore;
    Symbol.Document = &Document;
    auto T = Name("K1");
    EXPECT_TRUE(T->GetSyntax().DotIsPrefix()) << "the default without a project";
    // From here on the text can reach the project: symbol, document, store, syntax.
    T->SetOwner(&Symbol);
    EXPECT_FALSE(T->GetSyntax().DotIsPrefix());
    // The builder comes filled with the name and the default order, and with the project's syntax
    // applied.
    TRefIDStringBuilder* B = T->GetStringBuilder();
    EXPECT_EQ(B->ComponentName(), "K1");
    EXPECT_EQ(B->OrderString(), "FLN");
    EXPECT_FALSE(B->OverridePrefixOnCompNameWithDot());
}

TEST_F(NameTextTest, ShownRelativeToTheReferenceFrame)
{
    // Must outlive the drawing context below, because the frame handler keeps only its address.
    TObjectRefID FrameID(nullptr, false);
    FrameID.SetItems(asFunction, G1);
    SetPageRefFrameHandlerFactory([&] { return std::make_unique<TFrames>(&FrameID); });
    // The context picks up its frame handler while it is built. The factory can therefore be
    // emptied right after, and has to be, since its lambda refers to a local of this test.
    TDrawFixture Fix(100, 100, {10000, 10000});
    SetPageRefFrameHandlerFactory({});

    auto T = Name("-K1");
    T->SetReferenceID(asFunction, G1);
    T->SetReferenceID(asLocation, A1);
    String S;
    T->GetDrawText(T->TheText(), Fix.DC.get(), "FLN", S);
    EXPECT_EQ(S, "+A1-K1") << "the frame's function is left out";
    // Showing all aspects overrides the frame, so =G1 comes back although the frame already states
    // it.
    T->SetDispAllRef(true);
    T->GetDrawText(T->TheText(), Fix.DC.get(), "FLN", S);
    EXPECT_EQ(S, "=G1+A1-K1");

    // No designation inside a frame that has one gets the "excluded" mark, so the reader does not
    // take the symbol for a part of =G1.
    auto Bare = Name("K5");
    Bare->GetDrawText(Bare->TheText(), Fix.DC.get(), "FLN", S);
    EXPECT_EQ(S, ">K5") << "inside a frame without a designation of its own";
    EXPECT_EQ(Shown(*Bare), "K5");
    // Page names are exempt from that mark, even in the same frame.
    auto Page = Name("P1", ot_Page);
    Page->GetDrawText(Page->TheText(), Fix.DC.get(), "FLN", S);
    EXPECT_EQ(S, "P1");
}

TEST_F(NameTextTest, BlankAndDrawnForms)
{
    auto T = Name("");
    EXPECT_TRUE(T->IsBlank());
    T->SetReferenceID(asFunction, G1);
    EXPECT_FALSE(T->IsBlank()) << "the designation shows";
    String S;
    EXPECT_TRUE(T->GetDiaDrawText(nullptr, S));
    EXPECT_EQ(S, "=G1");
    // The format is global to the program, so it is put back before the test ends or later tests
    // would draw in the wrong order. The format NF has no L and puts the name first.
    SetNameDiaFormat("NF");
    T->SetTheText("-K2");
    T->GetDiaDrawText(nullptr, S);
    SetNameDiaFormat("FLN");
    EXPECT_EQ(S, "-K2=G1");
    EXPECT_EQ(T->GetPASDisplayText(nullptr, false), "=G1-K2");
    EXPECT_EQ(T->GetPASLastDisplayText(true), "=G1-K2");
    EXPECT_EQ(T->GetPASDataText(), "=G1-K2");
    // The rectangle is that of the display form: "=G1-K2", six characters.
    const TLongRectPoints R = T->GetTextRectPoints(T->TheText(), nullptr, false, T->Position());
    // Only the name "-K2" is passed in, yet the width covers the designation as well. Measuring
    // the argument alone would give three characters and a rectangle too narrow for what is drawn.
    EXPECT_EQ(R[1].X - R[0].X, 2000 * 8.5);
}

TEST_F(NameTextTest, GoldenNameTextWithItsDesignation)
{
    // 0.1 mm per pixel: the designation in the list order and broken one aspect per line, at
    // 0 and 90 degrees.
    TDrawFixture Fix(400, 300, {40000, 30000});
    StrokeFont();
    TTexts Texts;
    // Both break switches are set alike: one alone would either leave the given format or strip
    // its breaks.
    auto Add = [&](T3DLongPoint P, Integer Dir, bool Break) {
        auto* T = new TNameText(ot_Symbol, "-K1", 0, 20, Dir, to_LB, 0, P);
        T->SetReferenceID(asFunction, G1);
        T->SetReferenceID(asLocation, A1);
        T->SetSubName("2");
        T->SetOwnBreakRef(Break);
        T->SetBreakRefText(Break);
        Texts.InsertText(T);
    };
    Add({1000, 26000, 0}, 0, false);
    Add({1000, 20000, 0}, 0, true);
    // The direction is in tenths of a degree, so 900 is the upright text.
    Add({28000, 1000, 0}, 900, false);
    Add({32000, 1000, 0}, 900, true);
    Texts.Draw(Fix.DC.get());
    ExpectGolden(Fix.Bitmap.Image(), "nametext", "main/symbols/tests/golden");
}

TEST_F(NameTextTest, SymbolAndLineTextsReadTheNameForms)
{
    TSymbolTexts L;
    auto Owned = Name("-K1");
    // From here the list holds the text and T only looks at it; it stays valid as long as L keeps
    // this name text.
    TNameText* T = Owned.release();
    L.SetNameText(T);
    T->SetReferenceID(asFunction, G1);
    T->SetReferenceID(asLocation, A1);
    T->SetSubName("2");
    ASSERT_EQ(L.NameForms(), T);
    EXPECT_EQ(L.StringName(), "-K1");
    EXPECT_EQ(L.StringSubName(), "2");
    // Two independent choices give four strings: with or without the designation, with or without
    // the sub name.
    EXPECT_EQ(L.StringNameSubName(), "-K1.2");
    EXPECT_EQ(L.StringFullName(), "=G1+A1-K1");
    EXPECT_EQ(L.StringFullNameSubName(), "=G1+A1-K1.2");
    EXPECT_EQ(L.StringRefID(), "=G1+A1");
    EXPECT_EQ(L.GetStringIDAspect(asLocation), "+A1");
    EXPECT_EQ(L.NameRefID(), T->ReferenceID());
    // The string goes into the sub name.
    L.SetStringNameSubName("3");
    EXPECT_EQ(T->SubName(), "3");

    // A new designation replaces (and frees) the old one.
    auto* Other = new TObjectRefID(nullptr, false);
    // The list takes this very object and no copy, as the pointer read back shows, so the test
    // must not delete it.
    EXPECT_TRUE(L.SetReferenceID(Other));
    EXPECT_EQ(T->ReferenceID(), Other);

    // A copy of the list copies the name text with its class.
    std::unique_ptr<TSymbolTexts> C(L.Copy());
    EXPECT_NE(dynamic_cast<TNameText*>(C->NameText()), nullptr);

    // Line texts made from default texts whose name text is a name text: owner type line.
    TDefTexts Defs;
    auto LineName = Name("W1");
    LineName->SetTextType(tt_LineName);
    // The default texts get a borrowed pointer: LineName keeps its owner, unlike the released name
    // text given to L above.
    Defs.SetText(LineName.get());
    TLineTexts Line(&Defs);
    auto* N = dynamic_cast<TNameText*>(Line.NameText());
    ASSERT_NE(N, nullptr);
    // The source was built for a symbol and typed as a line name. The line's copy has to correct
    // both, since the owner type also selects how a sub name is joined.
    EXPECT_EQ(N->OwnerType(), ot_Line);
    EXPECT_EQ(N->TextType(), tt_SymbolName);
    EXPECT_TRUE(N->IsLineText());
}

TEST_F(NameTextTest, LineCharacteristicsGiveTheNameTextsDesignation)
{
    RegisterSymbols();
    TGdrLine Line(2, ls_Solid, 250, 0, 0);
    auto* Texts = new TLineTexts(nullptr);
    Line.SetLineTexts(Texts);
    TNameText* T = Name("-W1", ot_Line).release();
    Texts->SetNameText(T);
    T->SetSubName("2");
    // Fetched before the designation exists. The later checks see it all the same, so the
    // characteristics read the text at each call instead of keeping a snapshot.
    IElComponentCharacteristicsPtr C = Line.ComponentCharacteristics();
    EXPECT_EQ(C->GetComponentName(), "-W1");
    EXPECT_EQ(C->GetObjectRefID(), nullptr);
    T->SetReferenceID(asFunction, G1);
    ASSERT_NE(C->GetObjectRefID(), nullptr);
    EXPECT_EQ(C->GetObjectRefID(), T->ReferenceID());
    EXPECT_EQ(C->GetObjectRefID()->Items(asFunction), G1);
}

TEST_F(NameTextTest, LineListMergesAndCollectsThePartLinesDesignations)
{
    // A part line whose name carries designations of another store (a pasted page), a part line
    // with a plain name and a plain line.
    TReferenceIDs Other(true);
    // Same string as the fixture's G1 but another object, which is what tells merging by text from
    // comparing by address.
    TReferenceID* OtherG1 = Other.AddID(asFunction, "=G1", "Plant");
    TReferenceID* OtherG9 = Other.AddID(asFunction, "=G9", "");
    TLines Lines;
    auto* Named = new TGdrLine(2, ls_Solid, 250, 0, 0);
    Named->SetLineTexts(new TLineTexts(nullptr));
    TNameText* T = Name("-W1", ot_Line).release();
    Named->LineTexts()->SetNameText(T);
    T->SetReferenceID(asFunction, OtherG1);
    T->SetReferenceID(asLocation, Other.AddID(asLocation, "+B2", ""));
    // A line without any line texts goes in first, so each walk over the list has to step past it
    // before it reaches the others.
    Lines.InsertLine(new TGdrLine(2, ls_Solid, 250, 0, 0));
    auto* Plain = new TGdrLine(2, ls_Solid, 250, 0, 0);
    Plain->SetLineTexts(new TLineTexts(nullptr));
    // Gives this line a plain name with no designation behind it; the walks must not take it for a
    // name text.
    Plain->LineTexts()->SetLineString(tt_SymbolName, "-W2");
    Lines.InsertLine(Plain);
    Lines.InsertLine(Named);

    // Use is decided by address: OtherG1 is referred to by the first name, OtherG9 merely exists
    // in the store, and null is never in use.
    EXPECT_TRUE(Lines.ReferenceIDInUse(OtherG1));
    EXPECT_FALSE(Lines.ReferenceIDInUse(OtherG9));
    EXPECT_FALSE(Lines.ReferenceIDInUse(nullptr));

    // =G1 is replaced by the aspect of the same text in the target store. +B2 is unknown there and
    // is added behind +A1, which makes it index 1.
    Lines.CheckAndInsertReferenceIDs(&Store);
    EXPECT_EQ(T->ReferenceID()->Items(asFunction), G1) << "the store's own =G1";
    ASSERT_NE(T->ReferenceID()->Items(asLocation), nullptr);
    EXPECT_EQ(T->ReferenceID()->Items(asLocation), Store.List(asLocation)->GetReferenceIDs(1));
    EXPECT_EQ(T->ReferenceID()->Owner(), T);
    EXPECT_TRUE(Lines.ReferenceIDInUse(G1));
    // After the merge no line refers to the foreign store's =G1 any longer.
    EXPECT_FALSE(Lines.ReferenceIDInUse(OtherG1));
    Lines.CheckAndInsertReferenceIDs(nullptr); // nothing to merge into

    TReferenceIDs Used(false);
    // Collects the aspects themselves, not copies: the entry found is the fixture's G1. Unused
    // ones such as G2 and A1 stay out, leaving one per kind.
    Lines.GetUsedReferenceIDs(&Used);
    ASSERT_NE(Used.List(asFunction), nullptr);
    EXPECT_EQ(Used.List(asFunction)->Count(), 1);
    EXPECT_EQ(Used.List(asFunction)->GetReferenceIDs(0), G1);
    ASSERT_NE(Used.List(asLocation), nullptr);
    EXPECT_EQ(Used.List(asLocation)->Count(), 1);
}

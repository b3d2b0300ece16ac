/*
 * Draws texts on a small page bitmap and judges the result by its pixels: how many carry ink,
 * which colour they have and which rectangle they fill. The fixture sets up the stroke font, the
 * bitmap and the draw control, and its helpers make texts, count pixels and wipe the page between
 * drawings. Other cases ask for hits, lines and rectangles by position, or exchange tagged values
 * with data lists. Switches, markers and font settings are shared between tests, so they are put
 * back after use. Many checks also make sure that drawing or searching leaves the text's own
 * properties unchanged.
 */
#include "ModelTestSupport.h"

#include "foundation/Language.h"
#include "foundation/PenColors.h"
#include "model/DrawSwitches.h"
#include "model/GdrText.h"
#include "model/Markers.h"
#include "model/TextFont.h"
#include "model/Texts.h"
#include "platform/rtl/Exceptions.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>

using namespace modeltest;

namespace {

// A 40 x 30 mm page on 400 x 300 pixels: 0.1 mm per pixel.
struct TextDrawTest : ::testing::Test {
    TextDrawTest() { StrokeFont(); }

    // The default text starts 5 mm from the left and 15 mm up the page, as 1000 units are 1 mm.
    // Height is in tenths of a millimetre, so 30 is 3 mm or 30 pixels.
    std::unique_ptr<TGdrText> Text(const QString& S, TMainTextType AType = tt_FreeText,
                                   T3DLongPoint APos = {5000, 15000, 0}, Integer AHeight = 30)
    {
        auto T = std::make_unique<TGdrText>(S, 0, AHeight, 0, to_LB, clBlack, APos);
        T->SetTextType(AType);
        return T;
    }
    int Ink() const { return InkCount(Fix.Bitmap.Image()); }
    // Counts exact matches only. TColor keeps red in its lowest byte and QRgb in its third, so
    // 0x0000FF is looked for as 0xFF0000; the mask leaves out the alpha byte.
    int Pixels(TColor AColor) const
    {
        const QImage& I = Fix.Bitmap.Image();
        const QRgb Want = qRgb(GetRValue(AColor), GetGValue(AColor), GetBValue(AColor));
        int N = 0;
        for (int Y = 0; Y < I.height(); ++Y)
            for (int X = 0; X < I.width(); ++X)
                N += (I.pixel(X, Y) & 0xFFFFFF) == (Want & 0xFFFFFF);
        return N;
    }
    // Filling needs a solid brush, but the next text should meet the brush style that was set
    // before, so the style is put back. The brush colour stays white.
    void Clear()
    {
        TCanvas& C = Fix.Canvas();
        const TBrushStyle Style = C.Brush().Style();
        C.Brush().SetStyle(bsSolid);
        C.Brush().SetColor(clWhite);
        C.FillRect(TRect{0, 0, 400, 300});
        C.Brush().SetStyle(Style);
    }

    TDrawFixture Fix{400, 300, TLongPoint{40000, 30000}};
    // Must stay below Fix: members are initialised in the order of their declaration, and this one
    // refers to an object that Fix owns.
    TDrawControl& DC = *Fix.DC;
};

// Installs the screen markers for a test.
struct TMarkersOn {
    TMarkersOn() { SetMarkers(std::make_unique<TMarkers>()); }
    // The markers are shared by all drawing, so leaving them installed would add ink to later
    // tests that expect none.
    ~TMarkersOn() { SetMarkers(nullptr); }
};

} // namespace

TEST_F(TextDrawTest, InvisibleTextsOnScreenAndOnPaper)
{
    auto Free = Text("ABC");
    Free->SetInvisible(true);
    Free->Draw(&DC);
    EXPECT_GT(Pixels(PenColor(Co_NoPrint)), 0) << "invisible free text in the no-print colour";
    EXPECT_EQ(Pixels(clBlack), 0);
    Clear();
    {
        // The saver puts the switch back at the end of the block, so the symbol text below is
        // drawn with invisible texts shown again. It still leaves no ink, as no markers are
        // installed in this test.
        TSwitchSaver<bool> Off(DrawInvisibleTexts, false);
        Free->Draw(&DC);
        EXPECT_EQ(Ink(), 0);
    }
    auto Name = Text("K1", tt_SymbolName);
    Name->SetInvisible(true);
    Name->Draw(&DC);
    EXPECT_EQ(Ink(), 0) << "an invisible symbol text shows at most its marker";

    DC.SetPrinting(true);
    Free->Draw(&DC);
    Name->Draw(&DC);
    EXPECT_EQ(Ink(), 0);
    auto Plain = Text("ABC");
    Plain->Draw(&DC);
    EXPECT_GT(Ink(), 0);
    Clear();
    // The colour alone keeps a visible text off the paper, whereas on screen the same colour marks
    // invisible texts.
    Plain->SetPenIndex(PenColor(Co_NoPrint));
    Plain->Draw(&DC);
    EXPECT_EQ(Ink(), 0) << "the no-print colour is not printed";
}

TEST_F(TextDrawTest, MarkersDecideWhetherBlankTextsCanBeSelected)
{
    TMarkersOn On;
    auto Pin = Text("", tt_PinName);
    Pin->Draw(&DC);
    // Drawing itself updates this flag: a blank text that shows neither ink nor marker leaves
    // nothing to click on.
    EXPECT_TRUE(Pin->NotSelectable());
    EXPECT_EQ(Ink(), 0);
    auto Free = Text("", tt_FreeText);
    // Set to the opposite of the expected value, so the check below proves that drawing the marker
    // cleared it.
    Free->SetNotSelectable(true);
    Free->Draw(&DC);
    EXPECT_FALSE(Free->NotSelectable());
    EXPECT_GT(Ink(), 0) << "the marker";
    {
        // With this switch the blank pin text gets a marker as well and becomes selectable.
        TSwitchSaver<bool> Empty(EmptyTextMarkers, true);
        Pin->Draw(&DC);
        EXPECT_FALSE(Pin->NotSelectable());
    }
}

TEST_F(TextDrawTest, BlankTextsShowTheirTypeOnRequest)
{
    TEnglishTexts English;
    auto Pin = Text("", tt_PinName);
    Pin->Draw(&DC);
    EXPECT_EQ(Ink(), 0);
    {
        TSwitchSaver<bool> Types(ShowTextTypes, true);
        Pin->Draw(&DC);
    }
    const int WithCaption = Ink();
    EXPECT_GT(WithCaption, 0);
    Clear();
    Pin->TextTypeDraw(&DC);
    // Both ways must give the same amount of ink: the caption drawn for a blank text under the
    // switch, and the caption drawn by a direct call without it.
    EXPECT_EQ(Ink(), WithCaption) << "the caption in its dotted frame";
    Clear();
    Pin->SetInvisible(true);
    {
        TSwitchSaver<bool> Types(ShowTextTypes, true);
        Pin->Draw(&DC);
    }
    EXPECT_GT(Ink(), 0) << "the frame shows where the invisible text is";
    EXPECT_LT(Ink(), WithCaption) << "without the caption itself";
}

TEST_F(TextDrawTest, FieldWidthCutsOrWraps)
{
    Text("ABCD")->Draw(&DC);
    // The box of four letters is the yardstick: the field width counts characters, so ten letters
    // cut to 4 must fill exactly this box.
    const TRect Four = InkBox(Fix.Bitmap.Image());
    Clear();
    auto T = Text("ABCDEFGHIJ");
    T->SetFieldWidth(4);
    T->Draw(&DC);
    EXPECT_EQ(InkBox(Fix.Bitmap.Image()), Four);
    Clear();
    T->SetTheText("ABCD EFGH IJ");
    T->SetWrapText(true);
    T->Draw(&DC);
    const TRect Wrapped = InkBox(Fix.Bitmap.Image());
    EXPECT_LE(Wrapped.Right - Wrapped.Left, Four.Right - Four.Left);
    // "ABCD EFGH IJ" breaks into ABCD, EFGH and IJ. Three lines with their gaps are taller than
    // two single lines, which two lines without a gap could not be.
    EXPECT_GT(Wrapped.Bottom - Wrapped.Top, 2 * (Four.Bottom - Four.Top)) << "three lines";
}

TEST_F(TextDrawTest, StatesChooseWhatASymbolDraws)
{
    struct TCase {
        Integer TextState, OwnerState;
        bool Drawn;
    };
    // A positive text state is drawn in that owner state only, a negative one from that state
    // upwards, so -2 is left out in state 1 and drawn in 2, 3 and 4. Text state 0 is drawn in
    // state 7 too, and owner state -1 shows the text in either case.
    const TCase Cases[] = {{-2, 1, false}, {-2, 2, true},  {-2, 3, true},
                           {-2, 4, true},  {-2, -1, true}, {2, 2, true},
                           {2, 3, false},  {2, -1, true},  {0, 7, true}};
    for (const TCase& C : Cases) {
        Clear();
        auto T = Text("AB");
        T->SetState(C.TextState);
        T->OffsDraw(&DC, C.OwnerState, PenColor(Co_Dim));
        EXPECT_EQ(Ink() > 0, C.Drawn) << C.TextState << " in " << C.OwnerState;
    }
}

TEST_F(TextDrawTest, SymbolDrawingScalesForTheTimeOfTheDrawingOnly)
{
    auto T = Text("AB", tt_SymbolType, {0, 0, 0});
    T->SetPenIndex(TColor(0x0000FF));
    T->OffsDraw(&DC, -1, PenColor(Co_Dim));
    const TRect Plain = InkBox(Fix.Bitmap.Image());
    // The dim colour is a request and not a pen colour, so the text is drawn in its own. An
    // ordinary colour, as in the second drawing, replaces it.
    EXPECT_GT(Pixels(TColor(0x0000FF)), 0) << "the dim colour keeps the text's own";
    Clear();
    DC.SetSymbolParms({5000, 5000, 0}, 0, false, false, d_XY, 2, 1);
    T->OffsDraw(&DC, -1, TColor(0xFF0000));
    DC.SymbolParmsOff();
    const TRect Scaled = InkBox(Fix.Bitmap.Image());
    // One and a half times the plain height is enough to prove the scaling, and leaves room for
    // stroke width and rounding.
    EXPECT_GT(Scaled.Bottom - Scaled.Top, 3 * (Plain.Bottom - Plain.Top) / 2);
    EXPECT_GT(Pixels(TColor(0xFF0000)), 0);
    // Scaling and the replacement colour apply to the drawing only. If they stayed in the text,
    // each redraw would start from the values of the one before.
    EXPECT_EQ(T->Height(), 30);
    EXPECT_EQ(T->StoredWidth(), 0);
    EXPECT_EQ(T->PenIndex(), TColor(0x0000FF));
    EXPECT_EQ(T->Position(), (T3DLongPoint{0, 0, 0}));
}

TEST_F(TextDrawTest, ErasingRestoresTheBackground)
{
    auto T = Text("Erase me^twice");
    T->SetOrigin(to_CC);
    T->SetTextOutLine(tb_RoundRect);
    // Erasing works with the layer modes, so they get a known value here that can be checked
    // afterwards.
    DC.LayControl.CurrentMode = 2;
    DC.LayControl.LaysModes.fill(2);
    T->Draw(&DC);
    ASSERT_GT(Ink(), 0);
    T->UnDraw(&DC);
    EXPECT_EQ(Ink(), 0);
    // Besides the pixels, the draw control has to be back in its normal state, or the next drawing
    // would still use the erasing setup.
    EXPECT_EQ(DC.LayControl.CurrentMode, 2);
    EXPECT_FALSE(DC.UndrawColors());
}

TEST_F(TextDrawTest, HighlightInvertsTheGrownRectangle)
{
    auto T = Text("AB");
    // copy() takes the pixels as they are now, apart from the bitmap that is drawn on next.
    const QImage Before = Fix.Bitmap.Image().copy();
    T->HighLight(&DC, {});
    EXPECT_NE(Fix.Bitmap.Image(), Before);
    // Inverting twice gives back the old pixels, so the same call switches the highlight on and
    // off.
    T->HighLight(&DC, {});
    EXPECT_EQ(Fix.Bitmap.Image(), Before);
}

TEST_F(TextDrawTest, FindingATextAtAPoint)
{
    auto T = Text("A LONG TEXT", tt_FreeText, {5000, 15000, 0});
    TSnap Snap;
    // The snap distance is 1 mm. Body lies 10 mm from the base point and is found only when the
    // whole text counts, while (5200, 15100) is 200 and 100 units off and is found by the base
    // point.
    Snap.Snap = 1000;
    Integer FindLay = -1;
    const T3DLongPoint Body{15000, 16000, 0};
    EXPECT_EQ(T->PosFindText(Body, false, false, 0, Snap, FindLay), nullptr);
    EXPECT_EQ(T->PosFindText(Body, false, true, 0, Snap, FindLay), T.get());
    EXPECT_EQ(FindLay, 0);
    EXPECT_EQ(T->PosFindText({5200, 15100, 0}, false, false, 0, Snap, FindLay), T.get());
    T->SetNotSelectable(true);
    // The layer is reset since the earlier hits have set it to 0.
    FindLay = -1;
    EXPECT_EQ(T->PosFindText(Body, false, true, 0, Snap, FindLay), nullptr);

    // A slanted text is hit along its middle line only.
    auto S = Text("SLANTED TEXT", tt_FreeText, {5000, 5000, 0});
    S->SetDirection(450);
    // From the base point this is 4200 right and 5000 up, about 570 units above the slanted base
    // line and so within the 3000 of the text height. The next point is about 4600 above that
    // line, past the text but still inside the upright box around it.
    EXPECT_TRUE(S->PointInTextBox(nullptr, {9200, 10000, 0}));
    EXPECT_FALSE(S->PointInTextBox(nullptr, {5500, 12000, 0})) << "in the box, off the text";
    S->SetInvisible(true);
    EXPECT_TRUE(S->PointInTextBox(nullptr, {9200, 10000, 0})) << "invisible free texts count";
    // Testing the point must not make the text visible for good.
    EXPECT_TRUE(S->Invisible());
}

TEST_F(TextDrawTest, LineUnderAPoint)
{
    auto LineAt = [](TGdrText& T, T3DLongPoint P, signed char Corner = -1, QChar Sep = '^') {
        // 7 is not among the results expected below, so a call that left Line unset would be
        // noticed.
        Integer Line = 7;
        T.GetLineAtPoint(nullptr, P, Corner, Sep, Line);
        return Line;
    };
    // Three lines of 3 mm, 4.5 mm apart: the rectangle runs from 15000 - 9000 to 15000 + 3000.
    auto T = Text("AAAA^BBBB^CCCC");
    // The top edge is at 18000. The points lie 1000, 5500 and 11000 units below it, which at 4500
    // per line gives the first, second and third line.
    EXPECT_EQ(LineAt(*T, {6000, 17000, 0}), 1);
    EXPECT_EQ(LineAt(*T, {6000, 12500, 0}), 2);
    EXPECT_EQ(LineAt(*T, {6000, 7000, 0}), 3);
    EXPECT_EQ(LineAt(*T, {1000, 7000, 0}), 1) << "outside";

    // Upside down; turned for reading it draws upright in the same place.
    auto R = Text("AAAA^BBBB^CCCC", tt_FreeText, {14500, 6000, 0});
    R->SetDirection(1800);
    // Corner 0 turns the text for reading, and -1 leaves it as it stands. The text covers the same
    // area either way, so the same point at 14000 is in the first line in one case and in the
    // third in the other.
    EXPECT_EQ(LineAt(*R, {10000, 14000, 0}, 0), 1) << "upright again, the first line on top";
    EXPECT_EQ(LineAt(*R, {10000, 4000, 0}, 0), 3);
    EXPECT_EQ(LineAt(*R, {10000, 14000, 0}), 3) << "as it stands, the first line is below";
    EXPECT_EQ(R->Direction(), 1800) << "turned back";

    // Columns: AB | CDE, F.
    auto C = Text(QStringLiteral("AB^\u00A4CDE^F"), tt_FreeText, {0, 15000, 0});
    C->SetInColumns(true);
    EXPECT_EQ(LineAt(*C, {1000, 17000, 0}), 1);
    // F is only the third piece of the string but counts as 4, which matches two rows for the
    // first column plus row 2 of the second.
    EXPECT_EQ(LineAt(*C, {15000, 12500, 0}), 4);

    // Parts of a reference text.
    auto P = Text("AB,CD,EF", tt_SingleRef, {0, 15000, 0});
    // With the comma as separator the pieces lie side by side in one line, so the horizontal
    // position decides.
    EXPECT_EQ(LineAt(*P, {3000, 16000, 0}, -1, ','), 1);
    EXPECT_EQ(LineAt(*P, {10000, 16000, 0}, -1, ','), 2);
    EXPECT_EQ(LineAt(*P, {19000, 16000, 0}, -1, ','), 3);

    auto S = Text("AAAA^BBBB");
    S->SetDirection(450);
    EXPECT_EQ(LineAt(*S, {6000, 15500, 0}), 1);
}

TEST_F(TextDrawTest, ScreenRectangleOfOneLine)
{
    auto T = Text("AAAA^BBBB^CCCC");
    TRect Whole;
    ASSERT_TRUE(T->TextTRect(&DC, {}, Whole));
    EXPECT_GT(Whole.Top, Whole.Bottom) << "larger Y in Top";
    // Lines count from 0 here, but from 1 in GetLineAtPoint.
    const TRect First = T->GetTextRectForLine(&DC, '^', {}, 0);
    const TRect Last = T->GetTextRectForLine(&DC, '^', {}, 2);
    EXPECT_EQ(First.Left, Whole.Left);
    EXPECT_EQ(First.Right, Whole.Right);
    EXPECT_EQ(First.Bottom, Whole.Bottom) << "the first line at the top of the screen";
    // Each line gets a whole number of pixels. With 121 rows that is 121 / 3 = 40, so the third
    // line ends 120 below the start and the remainder is left over at the end.
    EXPECT_EQ(Last.Top, Whole.Bottom + 3 * ((Whole.Top - Whole.Bottom + 1) / 3));
    EXPECT_EQ(First.Top - First.Bottom, Last.Top - Last.Bottom);
    auto One = Text("AAAA");
    EXPECT_EQ(One->GetTextRectForLine(&DC, '^', {}, 0), [&] {
        TRect R;
        One->TextTRect(&DC, {}, R);
        return R;
    }());
}

TEST_F(TextDrawTest, DataTagsFillTextsFromDataLists)
{
    auto T = Text("Motor <M1/@12>");
    // A group belongs to a tag, so the tag number has to be taken from the text first; the same
    // call succeeds later.
    EXPECT_FALSE(T->SetDataTagGroup(1, false)) << "no tag yet";
    ASSERT_TRUE(T->SetDataTagNo());
    EXPECT_EQ(T->TagNo(), 12);
    // The tag text keeps the full pattern and the current value, joined by #=#. The pattern is
    // what a later value is put into.
    EXPECT_EQ(T->TagText(), "Motor <M1/@12>#=#M1");
    EXPECT_FALSE(T->SetDataTagGroup(255, false));
    // The refused group 255 has changed nothing.
    EXPECT_EQ(T->GroupNo(), 0);
    ASSERT_TRUE(T->SetDataTagGroup(3, false));
    EXPECT_EQ(T->GroupNo(), 3);

    TStringList Data;
    // Data lists hold pairs, a key followed by its value, so "12" is the key for the tag number
    // and "M7" its value.
    Data.Add("12");
    Data.Add("M7");
    EXPECT_FALSE(T->SetDataList(2, &Data, nullptr)) << "another group";
    ASSERT_TRUE(T->SetDataList(3, &Data, nullptr));
    // Only the tagged part is replaced; the words around it come from the pattern.
    EXPECT_EQ(T->TheText(), "Motor M7");
    // The list now points to the text at the value's index, but the text still belongs to T.
    EXPECT_EQ(Data.Objects(1), T.get());

    // Collecting walks the groups in ascending order.
    TEnglishTexts English;
    TTagStrings Tags;
    TStringList Names;
    Integer Next = 0;
    T->GetDataList(nullptr, 1, Next, false, &Names, &Tags);
    // The text is in group 3, so asking for group 1 collects nothing and names 3 as the next group
    // to ask for. After group 3 the answer is 0, which ends the walk.
    EXPECT_EQ(Next, 3);
    EXPECT_EQ(Tags.Count(), 0);
    TStatusObject Owner;
    T->GetDataList(&Owner, 3, Next, false, &Names, &Tags);
    EXPECT_EQ(Next, 0);
    ASSERT_EQ(Tags.Count(), 2);
    EXPECT_EQ(Tags[0], "12");
    EXPECT_EQ(Tags[1], "M7") << "the value from the tag text";
    ASSERT_NE(Tags.TagObjects(1), nullptr);
    EXPECT_EQ(Tags.TagObjects(1)->Count(), 2);
    EXPECT_EQ(Names[1], GetLanguageText(7));

    // The cleaned text keeps its tag word.
    ASSERT_TRUE(T->SetDataTagGroup(4, true));
    EXPECT_EQ(T->TagNo(), 12);
}

TEST(DataLists, KeysStayInNaturalOrder)
{
    TStringList L;
    for (const char* S : {"2", "two", "9", "nine"})
        L.Add(S);
    // Keys sit at even indexes, and the result is the index of the value: "9" is at 2, so 3 comes
    // back. 0 can mean not found because a value never sits there.
    EXPECT_EQ(FindDataListKey(&L, "9"), 3);
    EXPECT_EQ(FindDataListKey(&L, "10"), 0);
    // The insert position comes back negated: "10" sorts after "9" by number and goes to the end
    // at 4, "5" goes to 2. Position 0 has no sign, so "1" gives plain 0.
    EXPECT_EQ(FindDataListInsertPos(&L, "10"), -4);
    EXPECT_EQ(FindDataListInsertPos(&L, "1"), 0);
    EXPECT_EQ(FindDataListInsertPos(&L, "5"), -2);
    EXPECT_EQ(AddDataListValue("10", "ten", "", &L), 5);
    EXPECT_EQ(L.Text(), "2\r\ntwo\r\n9\r\nnine\r\n10\r\nten\r\n");
    // A key that is already there keeps its value, and the position of that value is returned.
    EXPECT_EQ(AddDataListValue("9", "other", "", &L), 3);
    EXPECT_EQ(L[3], "nine");
    EXPECT_EQ(AddDataListValue("1", "x <a/@1> y", "", &L), 1);
    EXPECT_EQ(L[1], "a/@1") << "the inner part of a tagged value";
    // Where a tag text is given, the part after #=# is taken as the value in place of "x".
    EXPECT_EQ(AddDataListValue("5", "x", "tpl#=#five", &L), 5);
    EXPECT_EQ(L[5], "five");
}

TEST_F(TextDrawTest, TaggedTextsMarkThePage)
{
    // Drawing sets this shared flag for a tagged text and an untagged one leaves it alone, so it
    // is cleared before and after.
    PageHasDataTags = false;
    auto T = Text("AB");
    T->Draw(&DC);
    EXPECT_FALSE(PageHasDataTags);
    T->SetTagNo(4);
    T->Draw(&DC);
    EXPECT_TRUE(PageHasDataTags);
    PageHasDataTags = false;
}

TEST_F(TextDrawTest, ColumnsDrawSideBySide)
{
    auto T = Text(QStringLiteral("AB^\u00A4CDE^F"), tt_FreeText, {2000, 15000, 0});
    T->SetInColumns(true);
    T->Draw(&DC);
    const TRect Columns = InkBox(Fix.Bitmap.Image());
    EXPECT_TRUE(T->InColumns());
    Clear();
    auto One = Text(QStringLiteral("AB^\u00A4CDE"), tt_FreeText, {2000, 15000, 0});
    One->SetInColumns(true);
    // The new string has no column mark, so the column setting made before no longer fits and is
    // dropped by the time the text has been drawn.
    One->SetTheText("AB^CD");
    One->Draw(&DC);
    EXPECT_FALSE(One->InColumns()) << "a single column is not laid out in columns";
    const TRect Lines = InkBox(Fix.Bitmap.Image());
    EXPECT_GT(Columns.Right - Columns.Left, 2 * (Lines.Right - Lines.Left));
}

TEST_F(TextDrawTest, WindowsFontTextsKeepTheirFontNumber)
{
    // Font number 1 is defined by these settings, so they must be in place before the text is
    // drawn.
    TTestSettings Settings("[TextFonts]\r\nFontNo1=Liberation Sans\r\n");
    auto T = Text("Windows font");
    T->SetFontNo(1);
    T->Draw(&DC);
    EXPECT_GT(Ink(), 0);
    EXPECT_EQ(T->FontNo(), 1);
    EXPECT_EQ(DC.Canvas()->BkMode(), bkOpaque);
}

// A text whose lines lie wholly outside the image is passed over before any line is laid out:
// each text stepped from far outside to just inside every edge, in every origin and several
// directions, mirrored, turned for reading, multi-line, in columns, framed, leant, spaced, with
// markers and filled characters, at three scales, must leave the pixels, the marker state, the
// brush and the text itself as drawing it through does.
TEST_F(TextDrawTest, WholeTextsOutsideTheImageAreSkippedWithTheSamePixels)
{
    const QString Over(QChar(0xAB)), Under(QChar(0xBB));
    struct TCase {
        QString S;
        bool Columns;
        TTextOutLine Frame;
    };
    const TCase Cases[] = {
        {"WM-1" + Over + "X", false, tb_None},
        {Over + "Ig^" + Under + "j" + QString::fromUtf8("\u25A0\u25CF^Wq"), false, tb_None},
        {QStringLiteral("AB^\u00A4CDE^F^\u00A4GH"), true, tb_None},
        {QStringLiteral("Frame^it"), false, tb_Rect},
    };
    // The skipping switch belongs to the font that all texts share, which is why it has to be
    // turned on again after the loops.
    TTextFont& Font = LoadedTextFont();
    int Inked = 0, Differ = 0, Drawn = 0;
    for (const Integer Units : {30, 100, 400}) {
        // The page is Units times the bitmap size, so one pixel is Units wide and positions
        // multiplied by Units keep their distance in pixels at each scale.
        TDrawFixture F(160, 120, TLongPoint{160 * Units, 120 * Units});
        // Draws one case from a fixed starting state and returns everything that skipping might
        // alter, so two runs can be compared as a whole. Both runs need the same background, brush
        // and text corner, or differences would come from the run before.
        const auto Draw = [&](const TCase& C, Integer Dir, TTextOrigin O, int Look,
                              const T3DLongPoint& P, bool Culls) {
            Font.SetCullsOutside(Culls);
            TCanvas& Canvas = F.Canvas();
            Canvas.Brush().SetStyle(bsSolid);
            Canvas.Brush().SetColor(clWhite);
            Canvas.FillRect(TRect{0, 0, 160, 120});
            Canvas.Brush().SetStyle(bsClear);
            F.DC->SetTextCorner(Look & 4 ? 0 : -1);
            // Look is a set of bits: 1 makes the text taller and italic and picks the mirror axis,
            // 2 makes it proportional and bold, 4 turns it for reading, 8 mirrors it. Look 5 is
            // thus tall, italic and turned for reading.
            TGdrText T(C.S, 0, 10 + 8 * (Look & 1), 0, O, TColor(0x0000FF), P);
            T.SetDirection(Dir);
            T.SetInColumns(C.Columns);
            T.SetTextOutLine(C.Frame);
            T.SetItalic(Look & 1);
            T.SetProportional(Look & 2);
            T.SetBold(Look & 2);
            if (Look & 8)
                T.Mirror(Look & 1);
            T.Draw(F.DC.get());
            ++Drawn;
            const TBrush& B = Canvas.Brush();
            return std::tuple(F.Bitmap.Image().copy(),
                              int(Font.Negate()) * 2 + int(Font.UnderLine()), B.Color(), B.Style(),
                              T.InColumns(), T.Direction(), int(T.Origin()));
        };
        // From 160 pixels outside to 4 inside each edge.
        for (const Integer Px : {-160, -90, -60, -40, -28, -18, -10, -4, 0, 4}) {
            const Integer D = Px * Units;
            const T3DLongPoint At[] = {{D, 60 * Units, 0},
                                       {(160 - Px) * Units, 50 * Units, 0},
                                       {70 * Units, D, 0},
                                       {80 * Units, (120 - Px) * Units, 0}};
            for (const T3DLongPoint& P : At)
                for (const TCase& C : Cases)
                    for (const Integer Dir : {0, 450, 900, 2700})
                        for (const TTextOrigin O : {to_LB, to_CC, to_RT})
                            for (const int Look : {0, 3, 5, 10, 15}) {
                                const auto Through = Draw(C, Dir, O, Look, P, false);
                                // Only the drawing without skipping is counted, as it is the
                                // reference that the second one must match.
                                Inked += InkCount(std::get<0>(Through)) > 0;
                                Differ += Draw(C, Dir, O, Look, P, true) != Through;
                            }
        }
    }
    Font.SetCullsOutside(true);
    // The loops make 28800 cases with two drawings each, so Drawn is 57600 and the number with ink
    // must lie between 4800 and 19200. This keeps the test meaningful: nearly all texts outside,
    // or nearly all inside, would prove little about skipping.
    EXPECT_GT(Inked, Drawn / 12);
    EXPECT_LT(Inked, Drawn / 3);
    EXPECT_EQ(Differ, 0);
}

// What drawing changes for itself (the string a rule composes, the reading turn, the font picked
// for paper) stays with the drawing: each text draws as its plain equivalent, draws the same
// again, and keeps its own string, direction, origin and font number.
TEST_F(TextDrawTest, DrawingLeavesTheTextAsItWas)
{
    struct TCase {
        const char* Name;
        QString S;
        Integer Dir;
        std::function<void(TGdrText&)> Set;
        QString Plain; // drawn upright from its left base point; none for a turned text
    };
    // Cases without a setting still need something to call, since calling an empty std::function
    // throws.
    const auto None = [](TGdrText&) {};
    const TCase Cases[] = {
        {"line breaks suppressed", "AB^CD", 0, [](TGdrText& T) { T.SetSuppressLineBreak(true); },
         "AB CD"},
        {"cut to the field", "ABCDEFG", 0, [](TGdrText& T) { T.SetFieldWidth(3); }, "ABC"},
        {"wrapped in the field", "AB CD EF", 0,
         [](TGdrText& T) {
             T.SetFieldWidth(5);
             T.SetWrapText(true);
         },
         "AB CD^EF"},
        {"two lines", "AB^CD", 0, None, "AB^CD"},
        {"turned for reading", "AB^CD", 1800, None, {}},
        {"one line turned", "ABC", 1800, None, {}},
    };
    // Turns texts for reading, which the two cases at direction 1800 depend on; it is switched off
    // again after the loop.
    DC.SetTextCorner(0);
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto T = Text(C.S, tt_FreeText, {20000, 15000, 0});
        T->SetDirection(C.Dir);
        C.Set(*T);
        Clear();
        T->Draw(&DC);
        const QImage First = Fix.Bitmap.Image().copy();
        EXPECT_GT(Ink(), 0);
        EXPECT_EQ(T->TheText(), C.S);
        EXPECT_EQ(T->Direction(), C.Dir);
        EXPECT_EQ(T->Origin(), to_LB);
        Clear();
        T->Draw(&DC);
        // A second drawing would differ if the first had stored its composed string or its turn in
        // the text.
        EXPECT_EQ(Fix.Bitmap.Image(), First);
        // The turned cases have a null string, which isNull tells apart from a merely empty one.
        if (C.Plain.isNull())
            continue;
        Clear();
        Text(C.Plain, tt_FreeText, {20000, 15000, 0})->Draw(&DC);
        EXPECT_EQ(Fix.Bitmap.Image(), First);
    }
    DC.SetTextCorner(-1);

    // On paper a stroke-font text may be drawn in another font; it keeps its own.
    TTestSettings Settings("[TextFonts]\r\nFontNo1=Liberation Sans\r\n");
    DC.SetPrinting(true);
    // Here the font for paper replaces the stroke font only while printing, so font number 0 must
    // still be in the text after the drawing.
    DC.SetAltKvnFontNo(1);
    auto T = Text("Paper");
    T->Draw(&DC);
    EXPECT_EQ(T->FontNo(), 0);
    DC.SetAltKvnFontNo(0);
    DC.SetPrinting(false);
}

/*
 * Builds random projects and library types and compares a loaded one with the wanted one, for
 * tests that a saved file reads back unchanged. Each family pairs a generator with a comparison,
 * and RandomProject and RandomLibType run the generators in table order on one object. Pages have
 * to come first, because later generators fill the pages they find. Generators keep to values the
 * load leaves as they are, such as non-empty lists where it would fill in defaults. Randomness
 * comes from the one TRandom passed along, so adding or removing a draw shifts the values drawn
 * after it.
 */
#include "RoundTripTestSupport.h"
#include "DrawingTestSupport.h"

#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "model/ApplicationData.h"
#include "model/WireNoData.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/LibType.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

namespace cadtest {

// Both bounds are included, so Pick(R, 0, 4) covers the indexes of a five-entry table. ALow must
// not exceed AHigh. The standard fixes no algorithm for this distribution, so one seed may give
// other values with another standard library.
int Pick(TRandom& R, int ALow, int AHigh)
{
    return std::uniform_int_distribution<int>(ALow, AHigh)(R);
}

// Takes one draw whatever the outcome. With 20, the values 1 to 20 give true and 21 to 100 false;
// 0 is never true and 100 always is.
bool Chance(TRandom& R, int APercent)
{
    return Pick(R, 1, 100) <= APercent;
}

namespace {

// The families of a kind followed by the drawn ones.
template <class TFamily>
std::vector<TFamily> Joined(const std::vector<TFamily>& AFirst, const std::vector<TFamily>& AThen)
{
    // Works on a copy, so neither input changes. Order matters to the callers: generators run in
    // the order of the joined list.
    std::vector<TFamily> list = AFirst;
    list.insert(list.end(), AThen.begin(), AThen.end());
    return list;
}

// A packed file date of a moment in the years a project lives through (or none).
Integer RandomFileDate(TRandom& R)
{
    // Zero stands for no date, in about a fifth of the cases.
    if (Chance(R, 20))
        return 0;
    // Days stop at 28 so that every month has them. A packed file date counts seconds in steps of
    // two, so only even ones are drawn: 29 gives 58, while 59 could not come back.
    return DateTimeToFileDate(
        EncodeDate(Word(Pick(R, 1995, 2030)), Word(Pick(R, 1, 12)), Word(Pick(R, 1, 28))) +
        EncodeTime(Word(Pick(R, 0, 23)), Word(Pick(R, 0, 59)), Word(Pick(R, 0, 29) * 2), 0));
}

// Appends to what the list already holds. Blank and repeated lines can both occur, since
// RandomText may return an empty string; use UniqueLines where the reader drops repeats.
void RandomLines(TStrings* AList, TRandom& R, int AMax)
{
    // The number of lines is drawn once, in the initialiser; drawing it in the condition would
    // change the limit on each round.
    for (int i = Pick(R, 0, AMax); i > 0; --i)
        AList->Add(RandomText(R, 6));
}

// Unique texts: the lists that read them drop repeats.
void UniqueLines(TStrings* AList, TRandom& R, int AMax)
{
    for (int i = Pick(R, 0, AMax); i > 0; --i) {
        // The number keeps the text from being empty and, for counts below 10, gives each round a
        // different last character.
        const String text = RandomText(R, 4) + String::number(i);
        // Guards against entries already in the list and against larger counts, where "7" with
        // round 1 and an empty text with round 71 would both give "71".
        if (AList->IndexOf(text) < 0)
            AList->Add(text);
    }
}

// A null list counts as an empty one, so a list never created matches one loaded without lines.
// Order and content must both agree.
void ExpectLines(const TStrings* AWanted, const TStrings* ALoaded, const char* AWhat)
{
    SCOPED_TRACE(AWhat);
    const int wanted = AWanted ? AWanted->Count() : 0;
    const int loaded = ALoaded ? ALoaded->Count() : 0;
    // Stops before the loop could index past the shorter list. The assertion leaves only this
    // function, so the caller goes on with its next comparison.
    ASSERT_EQ(loaded, wanted);
    for (int i = 0; i < wanted; ++i)
        EXPECT_EQ(ALoaded->Strings(i), AWanted->Strings(i)) << "line " << i;
}

// Does nothing on a drawing without pages, which is why the page family has to run before any
// generator that uses this.
template <class F> void EachPage(TDrawing& ADrawing, F AFill)
{
    for (int i = 0; i < ADrawing.Pages()->Count(); ++i)
        AFill(*ADrawing.Pages()->Page(i));
}

// --- Project families -------------------------------------------------------------------------

void GeneratePages(TDrawing& D, TRandom& R)
{
    static const char* const sizes[] = {"A4", "A3", "A2", "A1", "A0"};
    const int count = Pick(R, 1, 5);
    // The p added to a drawn page number keeps it from being empty even when RandomText returns
    // nothing.
    for (int i = 0; i < count; ++i) {
        // An empty number reads back as the page index.
        String number = Chance(R, 70) ? String::number(i + 1) : RandomText(R, 2) + u'p';
        auto* page = new TDocPage(number, QLatin1String(sizes[Pick(R, 0, 4)]),
                                  Chance(R, 25) ? pt_GroundPlane : pt_Schematic, 1.0, 0, 2500, 0, 0,
                                  nullptr);
        static const double scales[] = {1.0, 0.5, 0.25, 0.2, 0.1};
        page->SetScale(scales[Pick(R, 0, 4)]);
        page->SetGrid(Pick(R, 1, 40) * 125);
        page->SetISOangle(int16_t(Pick(R, 0, 3600)));
        page->SetTextCorner((signed char)(Pick(R, 0, 3)));
        page->SetPageFunction(TPageFunction(Pick(R, pf_Normal, pf_Standard)));
        // Varies the low 16 bits and, in 30 percent of the cases, the top one; bits 16 to 30 stay
        // clear.
        page->SetStatus(Cardinal(Pick(R, 0, 0xFFFF)) | (Chance(R, 30) ? 0x80000000u : 0));
        // Upright or not, the sheet's measures follow.
        page->SetSize(page->SizeName());
        page->SetOrigo({Pick(R, -100000, 100000), Pick(R, -100000, 100000), Pick(R, -50, 50)});
        page->SetISOorigo({Pick(R, -100000, 100000), Pick(R, -100000, 100000)});
        page->SetFirstWireNo(Pick(R, 0, 5000));
        page->SetPageTime(RandomFileDate(R));
        page->SetPrintedTime(RandomFileDate(R));
        // Starts from the margins the page has by now and moves only two edges, each by 0 to 9000
        // in steps of 1000. Right and Bottom keep the page's own values, but the comparison checks
        // all four.
        TLongRect margins = page->Margins();
        margins.Left += Pick(R, 0, 9) * 1000;
        margins.Top -= Pick(R, 0, 9) * 1000;
        page->SetMargins(margins);
        D.AddPage(page);
    }
    // The page index counts from 1, unlike Pages()->Page(i), which counts from 0. It is drawn once
    // the pages are in, so it names an existing page.
    D.SetPageIndex(Pick(R, 1, count));
}

// In the comparisons W is the wanted drawing and L the loaded one, with small letters for their
// pages or parts. ForPages checks the page counts first, so the callback sees only pages that
// exist on both sides.
void ComparePages(const TDrawing& W, const TDrawing& L)
{
    EXPECT_EQ(L.PageIndex(), W.PageIndex());
    ForPages(W, L, [](const TDocPage& w, const TDocPage& l) {
        EXPECT_EQ(l.PageNumber(), w.PageNumber());
        EXPECT_EQ(l.SizeName(), w.SizeName());
        EXPECT_EQ(l.PageWidth(), w.PageWidth());
        EXPECT_EQ(l.PageHeight(), w.PageHeight());
        // Allows a difference of a few units in the last place, as scales like 0.1 have no exact
        // binary form.
        EXPECT_DOUBLE_EQ(l.Scale(), w.Scale());
        EXPECT_EQ(l.Grid(), w.Grid());
        EXPECT_EQ(l.PageType(), w.PageType());
        EXPECT_EQ(l.ISOangle(), w.ISOangle());
        EXPECT_EQ(l.TextCorner(), w.TextCorner());
        EXPECT_EQ(l.PageFunction(), w.PageFunction());
        EXPECT_EQ(l.Status(), w.Status());
        EXPECT_EQ(l.Origo().X, w.Origo().X);
        EXPECT_EQ(l.Origo().Y, w.Origo().Y);
        EXPECT_EQ(l.Origo().Z, w.Origo().Z);
        EXPECT_EQ(l.ISOorigo().X, w.ISOorigo().X);
        EXPECT_EQ(l.ISOorigo().Y, w.ISOorigo().Y);
        EXPECT_EQ(l.FirstWireNo(), w.FirstWireNo());
        EXPECT_EQ(l.PageTime(), w.PageTime());
        EXPECT_EQ(l.PrintedTime(), w.PrintedTime());
        EXPECT_EQ(l.Margins().Left, w.Margins().Left);
        EXPECT_EQ(l.Margins().Bottom, w.Margins().Bottom);
        EXPECT_EQ(l.Margins().Right, w.Margins().Right);
        EXPECT_EQ(l.Margins().Top, w.Margins().Top);
    });
}

// Both passwords have to be set before the status, which is worked out from them.
void GenerateProjectRecord(TDrawing& D, TRandom& R)
{
    static const char* const keyboards[] = {"STANDARD", "RUSSIAN", "POLISH", "BALTIC"};
    D.SetDIANormalSnap(Pick(R, 1, 20) * 125);
    D.SetDIAFineSnap(Pick(R, 1, 20) * 25);
    D.SetGRPNormalSnap(Pick(R, 1, 20) * 125);
    D.SetGRPFineSnap(Pick(R, 1, 20) * 25);
    D.SetStringCharSet(QLatin1String(keyboards[Pick(R, 0, 3)]));
    D.SetOpenPassWord(Chance(R, 30) ? RandomText(R, 2) : String());
    D.SetSavePassWord(Chance(R, 30) ? RandomText(R, 2) : String());
    // The flags follow the stored passwords, not the 30 percent draws: RandomText may return an
    // empty string even when a password was drawn, and the flag must then stay off.
    Cardinal status = dr_Saved;
    if (!D.OpenPassWord().isEmpty())
        status |= dr_WithOpenPassWord;
    if (!D.SavePassWord().isEmpty())
        status |= dr_WithSavePassWord;
    D.SetStatus(status);
    // A project without identifiers gets them at the load: the normal form has some.
    D.SetLastInternalPIDID(Pick(R, 1, 1000000));
}

void CompareProjectRecord(const TDrawing& W, const TDrawing& L)
{
    EXPECT_EQ(L.DIANormalSnap(), W.DIANormalSnap());
    EXPECT_EQ(L.DIAFineSnap(), W.DIAFineSnap());
    EXPECT_EQ(L.GRPNormalSnap(), W.GRPNormalSnap());
    EXPECT_EQ(L.GRPFineSnap(), W.GRPFineSnap());
    EXPECT_EQ(L.StringCharSet(), W.StringCharSet());
    EXPECT_EQ(L.OpenPassWord(), W.OpenPassWord());
    EXPECT_EQ(L.SavePassWord(), W.SavePassWord());
    // Compares the whole status word, so a bit gained or lost in the load fails here, not just the
    // password flags.
    EXPECT_EQ(L.Status(), W.Status());
    EXPECT_EQ(L.LastInternalPIDID(), W.LastInternalPIDID());
}

// Repeats and blank lines are wanted here: comments must come back line by line, in order.
void GenerateComments(TDrawing& D, TRandom& R)
{
    RandomLines(D.Comments(), R, 4);
    EachPage(D, [&](TDocPage& P) { RandomLines(P.PageComments(), R, 3); });
}

void CompareComments(const TDrawing& W, const TDrawing& L)
{
    ExpectLines(W.Comments(), L.Comments(), "project comments");
    ForPages(W, L, [](const TDocPage& w, const TDocPage& l) {
        ExpectLines(w.PageComments(), l.PageComments(), "page comments");
    });
}

void GenerateApplicationData(TDrawing& D, TRandom& R)
{
    // The pieces of RandomText include "[S]" and "=", so these free lines can look like sections
    // and keys themselves.
    RandomLines(D.ApplicationData(), R, 4);
    // Written after the random lines, so the key has to find its place in a list that may already
    // hold section-like text.
    if (Chance(R, 50))
        D.ApplicationData()->WriteString(QStringLiteral("[Sec]"), QStringLiteral("Key"),
                                         RandomText(R, 3));
    EachPage(D, [&](TDocPage& P) {
        // Ground-plan pages name their mechanical field: the load gives one to those without.
        if (!P.ApplicationData())
            P.SetApplicationData(new TApplicationData());
        // Needs the list created just above; a page may come without one.
        RandomLines(P.ApplicationData(), R, 3);
        // Relies on the page type set by the page family, which therefore has to run earlier.
        if (P.PageType() == pt_GroundPlane)
            P.ApplicationData()->WriteString(QStringLiteral("[MechLoad]"),
                                             QStringLiteral("DBField"), QStringLiteral("Article"));
    });
}

void CompareApplicationData(const TDrawing& W, const TDrawing& L)
{
    ExpectLines(W.ApplicationData(), L.ApplicationData(), "project data");
    ForPages(W, L, [](const TDocPage& w, const TDocPage& l) {
        ExpectLines(w.ApplicationData(), l.ApplicationData(), "page data");
    });
}

// The load fills empty project lists from the settings (questions, page questions, signal
// names, page headers): in the normal form they are not empty.
void GenerateProjectTexts(TDrawing& D, TRandom& R)
{
    // The count starts at 1, not 0, so that both lists have an entry and the load has no reason to
    // fill them. Both get the same number of lines, though a line may be empty.
    for (int i = Pick(R, 1, 4); i > 0; --i) {
        D.ProjectAskData()->Add(RandomText(R, 3));
        D.ProjectUserData()->Add(RandomText(R, 3));
    }
}

void CompareProjectTexts(const TDrawing& W, const TDrawing& L)
{
    ExpectLines(W.ProjectAskData(), L.ProjectAskData(), "project questions");
    ExpectLines(W.ProjectUserData(), L.ProjectUserData(), "project answers");
}

void GeneratePageTexts(TDrawing& D, TRandom& R)
{
    // Questions are told apart by their text, answers by the question.
    UniqueLines(D.LocalAskData(), R, 4);
    // UniqueLines may add nothing; this keeps at least one question in the list.
    if (D.LocalAskData()->Count() == 0)
        D.LocalAskData()->Add(QStringLiteral("Drawn by"));
    EachPage(D, [&](TDocPage& P) {
        // Has to come after the questions and before the loop: the loop only overwrites answers
        // that exist and adds none.
        D.AdjustUserDataCount(&P, nullptr);
        // About 40 percent of the answers stay as they were. The x keeps a replaced one from being
        // empty.
        for (int i = 0; i < P.LocalUserData()->Count(); ++i)
            if (Chance(R, 60))
                P.LocalUserData()->SetStrings(i, RandomText(R, 3) + u'x');
    });
}

void ComparePageTexts(const TDrawing& W, const TDrawing& L)
{
    ExpectLines(W.LocalAskData(), L.LocalAskData(), "page questions");
    ForPages(W, L, [](const TDocPage& w, const TDocPage& l) {
        ExpectLines(w.LocalUserData(), l.LocalUserData(), "page answers");
    });
}

void GenerateCreation(TDrawing& D, TRandom& R)
{
    // The two arguments fill the markers in turn: 16 and 5 give "V16.5".
    D.SetInitProgramVersion(QStringLiteral("V%1.%2").arg(Pick(R, 1, 17)).arg(Pick(R, 0, 9)));
    D.SetInitTime(RandomFileDate(R));
    // Start and stop are drawn independently, so stop may be the smaller; the test asks only that
    // both numbers come back.
    D.SetRevisionStart(Pick(R, 0, 100));
    D.SetRevisionStop(Pick(R, 0, 100));
    EachPage(D, [&](TDocPage& P) {
        P.SetInitProgramVersion(Chance(R, 50) ? QStringLiteral("V16.5") : RandomText(R, 1));
        P.SetInitTime(RandomFileDate(R));
    });
}

void CompareCreation(const TDrawing& W, const TDrawing& L)
{
    EXPECT_EQ(L.InitProgramVersion(), W.InitProgramVersion());
    EXPECT_EQ(L.InitTime(), W.InitTime());
    EXPECT_EQ(L.RevisionStart(), W.RevisionStart());
    EXPECT_EQ(L.RevisionStop(), W.RevisionStop());
    ForPages(W, L, [](const TDocPage& w, const TDocPage& l) {
        EXPECT_EQ(l.InitProgramVersion(), w.InitProgramVersion());
        EXPECT_EQ(l.InitTime(), w.InitTime());
    });
}

void GenerateWireNumbers(TDrawing& D, TRandom& R)
{
    TWireNoData* data = D.WireNoData();
    data->SetStatus(Cardinal(Pick(R, 0, 255)) | (Chance(R, 30) ? 0x80000000u : 0));
    data->SetSymbolName(RandomText(R, 2));
    // Drawing between two enumerators takes the values in between as valid modes. A mode added
    // outside these bounds would never be generated.
    data->SetWireNoMode(TWireNoMode(Pick(R, wm_FillIn, wm_Remove)));
    data->SetPageSpares(Pick(R, 0, 50));
    data->SetStartValue(Pick(R, 0, 1000));
    data->SetDigitsNo(Pick(R, 0, 6));
    // The literal holds five characters and a terminating zero; the upper bound of 4 keeps the
    // terminator from being picked.
    static const char16_t separators[] = u"-./:_";
    data->SetSeparator(QChar(separators[Pick(R, 0, 4)]));
    data->SetWireNoDir(TWireNoDirection(Pick(R, wd_LeftUp, wd_DownRight)));
    data->SetPrefix(RandomText(R, 2));
    TStringList excludes;
    UniqueLines(&excludes, R, 4);
    // With no texts drawn the call is left out and the data keeps the exclusions it had.
    // ExpectLines takes a missing list and an empty one as equal.
    if (excludes.Count() > 0)
        data->SetExcSignals(&excludes);
}

void CompareWireNumbers(const TDrawing& W, const TDrawing& L)
{
    const TWireNoData* w = W.WireNoData();
    const TWireNoData* l = L.WireNoData();
    EXPECT_EQ(l->Status(), w->Status());
    EXPECT_EQ(l->SymbolName(), w->SymbolName());
    EXPECT_EQ(l->WireNoMode(), w->WireNoMode());
    EXPECT_EQ(l->PageSpares(), w->PageSpares());
    EXPECT_EQ(l->StartValue(), w->StartValue());
    EXPECT_EQ(l->DigitsNo(), w->DigitsNo());
    EXPECT_EQ(l->Separator(), w->Separator());
    EXPECT_EQ(l->WireNoDir(), w->WireNoDir());
    EXPECT_EQ(l->Prefix(), w->Prefix());
    ExpectLines(w->ExcSignals(), l->ExcSignals(), "excluded signals");
}

void GenerateReferences(TDrawing& D, TRandom& R)
{
    // Leaves a fifth of the projects with the designations NewDrawing gave them, if any.
    if (Chance(R, 20))
        return;
    (void)D.SetReferenceIDs(std::make_unique<TReferenceIDs>(true));
    // Each aspect gets up to three entries, added from the highest number down. The prefix R3, R2
    // or R1 keeps the identifiers non-empty and distinct within an aspect, whatever piece follows.
    for (TAspectKind aspect : {asFunction, asLocation, asProduct})
        for (int i = Pick(R, 0, 3); i > 0; --i)
            D.ReferenceIDs()->AddID(aspect, QStringLiteral("R%1").arg(i) + RandomText(R, 1),
                                    RandomText(R, 3));
    // A drawn format always has at least one bar; its random halves may be empty or bring further
    // bars.
    D.ReferenceIDs()->SetDisplayFormat(Chance(R, 50) ? QStringLiteral("F^L^N|FLN")
                                                     : RandomText(R, 2) + u'|' + RandomText(R, 2));
}

void CompareReferences(const TDrawing& W, const TDrawing& L)
{
    // Without wanted designations nothing is checked, so the loaded project may have some or none.
    if (!W.ReferenceIDs())
        return;
    ASSERT_NE(L.ReferenceIDs(), nullptr);
    EXPECT_EQ(L.ReferenceIDs()->DisplayFormat(), W.ReferenceIDs()->DisplayFormat());
    for (TAspectKind aspect : {asFunction, asLocation, asProduct}) {
        const TReferenceIDList* w = W.ReferenceIDs()->List(aspect);
        const TReferenceIDList* l = L.ReferenceIDs()->List(aspect);
        const int count = w ? w->Count() : 0;
        // Ends the whole function on a mismatch, so the remaining aspects are not compared. A
        // missing list counts as zero entries, and the loop then never touches the null pointer.
        ASSERT_EQ(l ? l->Count() : 0, count) << "aspect " << int(aspect);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(l->ReferenceIDs(i)->ID(), w->ReferenceIDs(i)->ID());
            EXPECT_EQ(l->ReferenceIDs(i)->Discription(), w->ReferenceIDs(i)->Discription());
        }
    }
}

void GenerateSignals(TDrawing& D, TRandom& R)
{
    (void)D.SetSignalNames(std::make_unique<TStringList>());
    RandomLines(D.SignalNames(), R, 4);
    // An empty list would be filled from the settings at the load and no longer match, so one name
    // is put in.
    if (D.SignalNames()->Count() == 0)
        D.SignalNames()->Add(QStringLiteral("L1"));
    // In the other fifth the symbols stay as they were. Their number is drawn apart from that of
    // the names, so the two lists may differ in length.
    if (Chance(R, 80)) {
        (void)D.SetSignalSymbols(std::make_unique<TStringList>());
        RandomLines(D.SignalSymbols(), R, 4);
    }
}

void CompareSignals(const TDrawing& W, const TDrawing& L)
{
    ExpectLines(W.SignalNames(), L.SignalNames(), "signal names");
    ExpectLines(W.SignalSymbols(), L.SignalSymbols(), "signal types");
}

void GenerateTitles(TDrawing& D, TRandom& R)
{
    // The closing T keeps a drawn title from being empty or ending in a blank or line break, both
    // of which RandomText can produce. The empty title is a case of its own.
    D.SetTitle(Chance(R, 80) ? RandomText(R, 4) + u'T' : String());
    EachPage(D,
             [&](TDocPage& P) { P.SetTitle(Chance(R, 60) ? RandomText(R, 3) + u'T' : String()); });
}

void CompareTitles(const TDrawing& W, const TDrawing& L)
{
    EXPECT_EQ(L.Title(), W.Title());
    ForPages(W, L, [](const TDocPage& w, const TDocPage& l) { EXPECT_EQ(l.Title(), w.Title()); });
}

void GenerateLayers(TDrawing& D, TRandom& R)
{
    // A project read has a name for every layer (the settings' where the file has none).
    auto names = std::make_unique<TStringList>();
    // The position in the list is the layer number, so exactly 256 names are added, 0 to 255.
    for (int n = 0; n < 256; ++n)
        names->Add(Chance(R, 10) ? RandomText(R, 2) + u'L' : QStringLiteral("Layer %1").arg(n));
    (void)D.SetLayNames(std::move(names));
    // Hidden or visible, the active layer with the active mask only (layer 0's mode is never
    // read: it stays as a new project has it).
    TLayControl& layers = D.LayControl;
    // Never 0, as that layer's mode is left alone. Layer 1 is favoured: it takes half of the draws
    // outright.
    layers.ActiveLay = Byte(Chance(R, 50) ? 1 : Pick(R, 1, 255));
    for (int n = 1; n < 256; ++n)
        layers.LaysModes[size_t(n)] = Byte(Chance(R, 20) ? 0 : 2);
    // Has to follow the loop, which would overwrite it. If layer 7 is active, the loop gives it 0
    // or 2 and this line replaces that with 1 or 3; no other layer from 1 up has those values.
    layers.LaysModes[layers.ActiveLay] = Byte(Chance(R, 50) ? 1 : 3);
}

void CompareLayers(const TDrawing& W, const TDrawing& L)
{
    ExpectLines(W.LayNames(), L.LayNames(), "layer names");
    EXPECT_EQ(L.LayControl.ActiveLay, W.LayControl.ActiveLay);
    // Starts at 1 to match the generator, which sets no mode for layer 0.
    for (int n = 1; n < 256; ++n)
        EXPECT_EQ(L.LayControl.LaysModes[size_t(n)], W.LayControl.LaysModes[size_t(n)])
            << "layer " << n;
}

// --- Library-type families --------------------------------------------------------------------

void GenerateLibTypeRecord(TGdrLibType& T, TRandom& R)
{
    // The used flag is cleared here and masked out on both sides of the comparison, so its state
    // after a load does not matter.
    T.SetStatus((Cardinal(Pick(R, 0, 0xFFFF)) | (Chance(R, 30) ? 0x80000000u : 0)) &
                ~Cardinal(lt_Used));
    T.SetSymbolType1(TSymbolType(Pick(R, 0, 12)));
    T.SetSymbolType2(Chance(R, 50) ? st_None : TSymbolType(Pick(R, 0, 12)));
    T.CalculateSymbolRect();
}

void CompareLibTypeRecord(const TGdrLibType& W, const TGdrLibType& L)
{
    EXPECT_EQ(L.Status() & ~lt_Used, W.Status() & ~lt_Used);
    EXPECT_EQ(L.SymbolType1(), W.SymbolType1());
    EXPECT_EQ(L.SymbolType2(), W.SymbolType2());
    // Only the left and top edges of the box are compared.
    EXPECT_EQ(L.SymbolBox.Left, W.SymbolBox.Left);
    EXPECT_EQ(L.SymbolBox.Top, W.SymbolBox.Top);
}

void GenerateLibTypeTexts(TGdrLibType& T, TRandom& R)
{
    static const int languages[] = {1030, 1031, 1033, 1036, 1044, 1053};
    // A language may be drawn twice for one type. The comparison looks at the resulting list, so
    // it holds whatever AddTitle makes of the repeat.
    for (int i = Pick(R, 0, 4); i > 0; --i)
        T.AddTitle(RandomText(R, 3) + u'T', languages[Pick(R, 0, 5)]);
    // Data already present is kept rather than replaced. The chance is tested first, so the draw
    // is taken in either case.
    if (Chance(R, 60) && !T.ApplicationData()) {
        T.SetApplicationData(new TApplicationData());
        RandomLines(T.ApplicationData(), R, 4);
    }
}

void CompareLibTypeTexts(const TGdrLibType& W, const TGdrLibType& L)
{
    ExpectLines(W.Titles(), L.Titles(), "titles");
    ExpectLines(W.ApplicationData(), L.ApplicationData(), "application data");
}

} // namespace

// Strings together 0 to AMaxPieces pieces, so the result may be empty and a piece may repeat.
// Callers that need a non-empty text add a fixed character or number.
String RandomText(TRandom& R, int AMaxPieces)
{
    // Chosen to strain a text format: quotes, blanks, line breaks, a control character, non-Latin
    // letters, and words that look like markers or escapes. Neighbours can form new ones: "&#",
    // "7" and ";" in a row make "&#7;".
    static const char16_t* const pieces[] = {
        u"a",        u"Motor",   u"7",     u" ",  u"  ",   u"'",  u"''", u"\"",
        u"#-#",      u"&#",      u"&#35;", u"&",  u";",    u"é",  u"Ω",  u"中",
        u"\t",       u"\r\n",    u"|",     u"=",  u"[S]",  u"\\", u"/",  u".Page",
        u".EndPage", u".xyz -1", u"\x01",  u"%d", u"\"\"", u",",  u"0",  u"-12.5"};
    String text;
    // The upper bound follows the table's size, so a new piece is picked up without further
    // change, though it alters the texts a given seed produces.
    for (int i = Pick(R, 0, AMaxPieces); i > 0; --i)
        text += String::fromUtf16(pieces[Pick(R, 0, int(std::size(pieces)) - 1)]);
    return text;
}

// Pairs pages by position. A fatal assertion inside ACompare leaves only the callback, so the
// later pages are still compared.
void ForPages(const TDrawing& AWanted, const TDrawing& ALoaded,
              const std::function<void(const TDocPage&, const TDocPage&)>& ACompare)
{
    // Without this stop, a loaded drawing with fewer pages would be indexed past its end.
    ASSERT_EQ(ALoaded.Pages()->Count(), AWanted.Pages()->Count());
    for (int i = 0; i < AWanted.Pages()->Count(); ++i) {
        // Failures name the page counting from 1, while the loop counts from 0.
        SCOPED_TRACE(testing::Message() << "page " << i + 1);
        ACompare(*AWanted.Pages()->Page(i), *ALoaded.Pages()->Page(i));
    }
}

// Only the hour and minute vary; the day is fixed. Six seconds is an even number, so the time also
// fits the two-second steps of a packed file date.
TDateTime At(Word AHour, Word AMinute)
{
    return EncodeDate(2026, 3, 4) + EncodeTime(AHour, AMinute, 6, 0);
}

// Built on the first call and kept until the program ends, so callers may hold the reference.
const std::vector<TProjectFamily>& ProjectFamilies()
{
    // The order is the order of generation: "pages" stays first, since the comments, application
    // data, page texts, creation and titles families all write to existing pages.
    static const std::vector<TProjectFamily> families = {
        {"pages", {io_PageData, io_PaperScale}, GeneratePages, ComparePages},
        {"project record",
         {io_SchematicData, io_ObjectsData, io_XYZ},
         GenerateProjectRecord,
         CompareProjectRecord},
        {"comments", {io_CommentsList}, GenerateComments, CompareComments},
        {"application data",
         {io_ApplicationDataList},
         GenerateApplicationData,
         CompareApplicationData},
        {"project texts", {io_ProjectData}, GenerateProjectTexts, CompareProjectTexts},
        {"page texts", {io_LocalData}, GeneratePageTexts, ComparePageTexts},
        {"creation and revision",
         {io_BornData, io_RevisionList},
         GenerateCreation,
         CompareCreation},
        {"wire numbers",
         {io_WireNoDefCommand, io_WireNoExcCommand},
         GenerateWireNumbers,
         CompareWireNumbers},
        {"reference designations",
         {io_ReferenceMainList, io_ReferenceSubList, io_ReferenceProdList, io_RefDisplayFormat},
         GenerateReferences,
         CompareReferences},
        {"signals", {io_SignalNameTabel, io_SignalTypeTabel}, GenerateSignals, CompareSignals},
        {"titles", {io_Titles}, GenerateTitles, CompareTitles},
        {"layer table", {io_LayerTabel}, GenerateLayers, CompareLayers},
    };
    // The families from the other sources follow the ones above, so their generators meet a
    // drawing that already has pages, layers and texts.
    static const std::vector<TProjectFamily> all =
        Joined(Joined(Joined(families, DrawnProjectFamilies()), ExtObjProjectFamilies()),
               PageSetupProjectFamilies());
    return all;
}

const std::vector<TLibTypeFamily>& LibTypeFamilies()
{
    static const std::vector<TLibTypeFamily> families = {
        {"library-type record", {io_LibTypeData}, GenerateLibTypeRecord, CompareLibTypeRecord},
        {"titles and data",
         {io_Titles, io_ApplicationDataList},
         GenerateLibTypeTexts,
         CompareLibTypeTexts},
    };
    // The record and title families run before the drawn ones, on a type that has only its name.
    static const std::vector<TLibTypeFamily> all = Joined(families, DrawnLibTypeFamilies());
    return all;
}

// The caller owns the result. The families share one generator, so what a family draws depends on
// all those before it; reordering the table changes the project a seed gives.
std::unique_ptr<TDrawing> RandomProject(TRandom& ARandom)
{
    auto drawing = NewDrawing();
    for (const TProjectFamily& family : ProjectFamilies())
        family.Generate(*drawing, ARandom);
    return drawing;
}

// Works as RandomProject does, but starts from a type with a fixed name, which is therefore not
// among the random values.
std::unique_ptr<TGdrLibType> RandomLibType(TRandom& ARandom)
{
    auto type = std::make_unique<TGdrLibType>(QStringLiteral("generated"));
    for (const TLibTypeFamily& family : LibTypeFamilies())
        family.Generate(*type, ARandom);
    return type;
}

} // namespace cadtest

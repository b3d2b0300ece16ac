/*
 * Exercises a figure's lists of lines, texts and arcs, its symbol texts, titles and sectioned text
 * data, plus a draw order list. Small helpers build heap objects, which the tests hand to a
 * figure; from then on the figure holds them until a delete or convert call gives them back.
 * Section data is checked both directly and through the figure's accessors, which store tags and
 * state titles in it. Steps within a test build on each other, so moving one changes the values
 * expected further down.
 */
#include "ModelTestSupport.h"

#include "foundation/SymbolTypeNames.h"
#include "model/ApplicationData.h"
#include "model/FigurObject.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>

using namespace modeltest;

namespace {

// Returns a bare pointer that the caller must place in a figure or delete. The state is set here
// because the constructor does not take it; 0 stands for no state.
TGdrLine* NewLine(std::initializer_list<T3DLongPoint> APoints, Integer AState = 0)
{
    auto* L = new TGdrLine(int(APoints.size()), ls_Solid, 100, 0, 0);
    for (const T3DLongPoint& P : APoints)
        L->AddLinePoint(P);
    L->SetState(AState);
    return L;
}

// The text type decides where the result may go: InsertText takes tt_FreeText but throws for
// tt_SymbolName, which belongs in a TSymbolTexts slot instead. As with NewLine, someone has to
// take over the pointer.
TGdrText* NewTypedText(const QString& S, TMainTextType AType, T3DLongPoint APos = {},
                       Integer AState = 0)
{
    auto* T = new TGdrText(S, 0, 25, 0, to_LB, 0, APos);
    T->SetTextType(AType);
    T->SetState(AState);
    return T;
}

// Copies the strings in order, so one comparison checks content, order and count together.
QStringList FigureLines(const TStrings& L)
{
    QStringList R;
    for (int I = 0; I < L.Count(); ++I)
        R << L.Strings(I);
    return R;
}

} // namespace

TEST(ApplicationData, SectionsAndKeys)
{
    TApplicationData D;
    D.Add("[A]");
    D.Add("x=1");
    D.Add(" y = 2");
    D.Add("[b]");
    D.Add("x=");
    EXPECT_EQ(D.ReadString("[a]", "x", "d"), "1"); // section names in any case
    EXPECT_EQ(D.ReadString("[A]", "X", "d"), "d"); // keys case-sensitive
    EXPECT_EQ(D.ReadString("[B]", "x", "d"), "d"); // a blank value reads the default
    EXPECT_EQ(D.ReadInteger("[A]", "x", 7), 1);
    EXPECT_EQ(D.ReadInteger("[A]", "z", 7), 7);
    // The stored text "1" reads as true, although WriteBoolean below writes true as -1. Both forms
    // have to stay readable.
    EXPECT_TRUE(D.ReadBoolean("[A]", "x", false));
    EXPECT_TRUE(D.KeyExists("[A]", "x"));
    EXPECT_FALSE(D.KeyExists("[A]", ""));

    D.WriteString("[A]", "z", "3"); // a new key before the next section
    D.WriteInteger("[A]", "x", 5);
    D.WriteBoolean("[C]", "on", true); // a new section at the end
    // A key of blanks only adds nothing, which is why the list below has no line for it.
    D.WriteString("[A]", " ", "ignored");
    // Rewriting x keeps its place, and the untouched line " y = 2" keeps its blanks.
    EXPECT_EQ(FigureLines(D),
              (QStringList{"[A]", "x=5", " y = 2", "z=3", "[b]", "x=", "[C]", "on=-1"}));

    // The section is returned without its header. The blank before y is dropped, while those
    // around the equals sign stay.
    TStringList Sec;
    D.ReadSection("[A]", &Sec);
    EXPECT_EQ(FigureLines(Sec), (QStringList{"x=5", "y = 2", "z=3"}));
    // Erasing takes the header and its keys but stops at the next header, so [C] survives.
    D.EraseSection("[b]");
    EXPECT_EQ(FigureLines(D), (QStringList{"[A]", "x=5", " y = 2", "z=3", "[C]", "on=-1"}));
    EXPECT_FALSE(D.SectionExists("[b]"));
}

TEST(FigurObject, StartsEmptyAndTakesObjects)
{
    TFigurObject F;
    EXPECT_EQ(F.SymbolType1(), st_Normal);
    EXPECT_EQ(F.SymbolType2(), st_None);
    EXPECT_FALSE(F.HasLines() || F.HasTexts() || F.HasArcs() || F.HasConnections() ||
                 F.HasDataFields());
    F.InsertLine(NewLine({{0, 0, 0}, {1000, 0, 0}}));
    EXPECT_EQ(F.Lines()->Owner(), &F);
    TGdrText* Free = NewTypedText("free", tt_FreeText);
    F.InsertText(Free);
    EXPECT_EQ(F.Texts()->Owner(), &F);
    // Neither a free text nor a data field: refused, and the caller keeps it.
    for (TMainTextType Type : {tt_None, tt_SymbolName}) {
        // The refused text still belongs to the test, so the smart pointer frees it. If InsertText
        // accepted one, figure and pointer would both hold it.
        std::unique_ptr<TGdrText> Other(NewTypedText("other", Type));
        EXPECT_THROW(F.InsertText(Other.get()), EInvalidOpException) << int(Type);
    }
    EXPECT_EQ(F.Texts()->Count(), 1);
    F.InsertArc(new TArc({0, 0, 0}, 500, 0, 3600, 0, 100));
    EXPECT_TRUE(F.HasLines() && F.HasTexts() && F.HasArcs());
    // DeleteText only takes the text out of the list; the object stays alive and is freed by hand
    // below.
    F.DeleteText(Free);
    EXPECT_FALSE(F.HasTexts());
    delete Free;

    // An arc becomes a line of its outline; the arc is handed back.
    TArc* Arc = F.Arcs()->Arc(0);
    // A layer other than 0 shows that the new line inherits it from the arc.
    Arc->SetLay(3);
    TGdrLine* Line = F.ArcToLine(Arc);
    // Stops the test here on failure, since Line is dereferenced below.
    ASSERT_NE(Line, nullptr);
    EXPECT_FALSE(F.HasArcs());
    EXPECT_EQ(F.Lines()->Count(), 2);
    EXPECT_EQ(Line->Lay(), 3);
    EXPECT_GT(Line->Points()->Count(), 8);
    // The arc must still exist for this call, so it is deleted only afterwards.
    EXPECT_EQ(F.ArcToLine(Arc), nullptr); // no longer the figure's
    delete Arc;

    EXPECT_EQ(F.SymbolObjectType(), ot_Symbol);
    F.SetSymbolType1(st_Cable);
    EXPECT_EQ(F.SymbolObjectType(), ot_Cable);
    // Lines() is null after this, not an empty list, so code that walks it has to check first.
    // Line must not be used from here on.
    F.DisposeObjs();
    EXPECT_EQ(F.Lines(), nullptr);
}

TEST(FigurObject, SymbolTypeChangesAdaptTheTexts)
{
    TFigurObject F;
    auto* Texts = new TSymbolTexts;
    Texts->SetNameText(NewTypedText("K1", tt_SymbolName));
    Texts->SetTypeText(NewTypedText("T", tt_SymbolType));
    Texts->SetArticleText(NewTypedText("A", tt_SymbolArticle));
    Texts->SetFunctionText(NewTypedText("F", tt_SymbolFunction));
    F.SetSymbolTexts(Texts);
    F.SetSymbolType1(st_Terminal);
    F.SetSymbolType2(st_Relay);
    F.SetSymbolType1(st_Terminal); // the same type: nothing happens
    EXPECT_EQ(F.SymbolType2(), st_Relay);

    // Kept in scope to the end of the test, so the texts written by the type change and the names
    // they are compared with come from the same language setting.
    TEnglishTexts English;
    F.SetSymbolType1(st_Reference);
    // Becoming a reference clears the second type, which the repeated st_Terminal above left
    // alone.
    EXPECT_EQ(F.SymbolType2(), st_None);
    EXPECT_EQ(F.SymbolTexts()->TypeText()->TextType(), tt_MultiRef);
    // The type, article and function texts are overwritten with the names of three symbol types,
    // so "T", "A" and "F" are lost. Only the name "K1" is kept.
    EXPECT_EQ(F.SymbolTexts()->SymbType(), GetSymbolTypeName(st_Open));
    EXPECT_EQ(F.SymbolTexts()->Article(), GetSymbolTypeName(st_Switch));
    EXPECT_EQ(F.SymbolTexts()->SymbFunction(), GetSymbolTypeName(st_Close));
    EXPECT_EQ(F.SymbolTexts()->Name(), "K1");

    // This type has no symbol texts at all, so the Texts pointer is no longer usable.
    F.SetSymbolType1(st_Branch);
    EXPECT_EQ(F.SymbolTexts(), nullptr);
}

TEST(FigurObject, TitlesByLanguage)
{
    TFigurObject F;
    EXPECT_EQ(F.Title(), "");
    F.SetTitle("Relay");
    F.AddTitle("Relais", 1031);
    EXPECT_EQ(F.Title(), "Relay");
    EXPECT_EQ(F.FindLanguageTitle(1031), "Relais");
    EXPECT_EQ(F.FindLanguageTitle(0), "Relay");
    // A language without a title gives an empty string; there is no fall back to the title of
    // language 0.
    EXPECT_EQ(F.FindLanguageTitle(1045), "");
    F.SetTitle("Contactor");
    EXPECT_EQ(F.FindLanguageTitle(0), "Contactor");
    // Setting the title again replaced the entry for language 0 in place, so 1031 is still at
    // index 1.
    EXPECT_EQ(TFigurObject::TitleLanguage(F.Titles(), 1), 1031);
}

TEST(FigurObject, SectionDataOfTagsAndStates)
{
    TFigurObject F;
    EXPECT_EQ(F.GetDataTagValues(0), nullptr);
    EXPECT_EQ(F.GetSubModelTag(0), "");
    EXPECT_FALSE(F.HasSubModelTag());
    TStringList Values;
    Values.Add("1=a");
    F.SetDataTagValues(2, &Values);
    EXPECT_EQ(F.GetDataTagValues(2), nullptr); // fewer than two lines
    Values.Add("2=b");
    F.SetDataTagValues(2, &Values);
    // Each call builds a new list that the caller must free. It holds two lines, not three,
    // because the second write replaced the first.
    std::unique_ptr<TStringList> Got(F.GetDataTagValues(2));
    ASSERT_NE(Got, nullptr);
    EXPECT_EQ(FigureLines(*Got), (QStringList{"1=a", "2=b"}));
    EXPECT_TRUE(F.ApplicationData()->SectionExists("[TagValues2]"));

    F.SetSubModelTag(0, "M");
    F.SetSubModelTag(3, "M3");
    F.ApplicationData()->WriteString("[ModelTag]", "Val4", "v");
    EXPECT_TRUE(F.HasSubModelTag());
    // A negative index reads the same tag as index 0.
    EXPECT_EQ(F.GetSubModelTag(-1), "M");
    EXPECT_EQ(F.GetSubModelTag(3), "M3");
    EXPECT_EQ(F.GetSubModelTagVal(4), "v");

    // States of lines, arcs and free texts.
    EXPECT_FALSE(F.HasStates());
    EXPECT_EQ(F.FirstVisibleState(), 0);
    F.InsertLine(NewLine({{0, 0, 0}, {1, 0, 0}}, 3));
    F.InsertText(NewTypedText("t", tt_FreeText, {}, -2));
    auto* Arc = new TArc({0, 0, 0}, 10, 0, 3600, 0, 100);
    Arc->SetState(3);
    F.InsertArc(Arc);
    std::vector<Integer> States;
    F.GetStates(States);
    // The states -2, 3 and 3 come back as 2 and 3: the sign is dropped, duplicates are merged and
    // the result is ascending.
    EXPECT_EQ(States, (std::vector<Integer>{2, 3}));
    EXPECT_TRUE(F.ValidState(3));
    EXPECT_FALSE(F.ValidState(4));
    EXPECT_EQ(F.FirstVisibleState(), 2);

    TStringList Titles;
    F.GetStateTitles(&Titles);
    EXPECT_EQ(FigureLines(Titles), (QStringList{"2 : ", "3 : "}));
    F.SetStateTitle(0, "off");
    F.SetStateTitle(3, "on");
    EXPECT_TRUE(F.ApplicationData()->SectionExists(" [StateTitles]"));
    EXPECT_EQ(F.GetStateTitle(3), "on");
    Titles.Clear();
    F.GetStateTitles(&Titles);
    // State 0 is listed because it now has a title, though no object uses it; state 2 is listed
    // because an object uses it, though it has no title.
    EXPECT_EQ(FigureLines(Titles), (QStringList{"0 : off", "2 : ", "3 : on"}));
    // The object slot carries the state number itself, not an address, so it must never be
    // dereferenced or freed.
    EXPECT_EQ(Titles.Objects(2), reinterpret_cast<TObject*>(std::intptr_t(3)));
}

TEST(FigurObject, GeometryOfTheLists)
{
    TFigurObject F;
    F.InsertLine(NewLine({{1000, 0, 0}, {2000, 0, 0}}));
    F.InsertText(NewTypedText("t", tt_FreeText, {1000, 500, 0}));
    F.InsertArc(new TArc({3000, 0, 0}, 100, 0, 900, 0, 100));
    auto* Texts = new TSymbolTexts;
    Texts->SetNameText(NewTypedText("K1", tt_SymbolName, {0, 1000, 0}));
    F.SetSymbolTexts(Texts);

    F.OffsetMove({10, 20, 0}, false);
    EXPECT_EQ(F.Lines()->Line(0)->FirstPoint()->Position(), (T3DLongPoint{1010, 20, 0}));
    EXPECT_EQ(F.Texts()->Items(0)->Position(), (T3DLongPoint{1010, 520, 0}));
    EXPECT_EQ(F.Arcs()->Arc(0)->Position(), (T3DLongPoint{3010, 20, 0}));
    EXPECT_EQ(F.SymbolTexts()->NameText()->Position(), (T3DLongPoint{10, 1020, 0}));

    // A quarter turn about (10, 20).
    F.Rotate(900, {10, 20, 0}, false);
    // Angles are in tenths of a degree. The end point (2010, 20) lies 2000 to the right of the
    // centre, so it turns to 2000 above it: (10, 2020).
    EXPECT_EQ(F.Lines()->Line(0)->LastPoint()->Position(), (T3DLongPoint{10, 2020, 0}));
    EXPECT_EQ(F.Arcs()->Arc(0)->Position(), (T3DLongPoint{10, 3020, 0}));
    EXPECT_EQ(F.Arcs()->Arc(0)->StartAng(), 900);
    EXPECT_EQ(F.Texts()->Items(0)->Direction(), 900);
    EXPECT_EQ(F.SymbolTexts()->NameText()->Position(), (T3DLongPoint{-990, 20, 0}));
    F.Rotate(-900, {10, 20, 0}, false); // a negative turn is the same as 2700
    EXPECT_EQ(F.Lines()->Line(0)->LastPoint()->Position(), (T3DLongPoint{2010, 20, 0}));

    // Mirrored about the vertical line through X 10.
    F.DoMirror(true, {10, 20, 0}, false);
    // X becomes 2 * 10 - X, so 2010 gives -1990 and the arc centre 3010 gives -2990.
    EXPECT_EQ(F.Lines()->Line(0)->LastPoint()->Position(), (T3DLongPoint{-1990, 20, 0}));
    EXPECT_EQ(F.Arcs()->Arc(0)->Position(), (T3DLongPoint{-2990, 20, 0}));

    TLongRect R = EmptyLongRect();
    F.ObjectsLongRect(R, false, false);
    // The left edge is the arc centre less its radius, -2990 - 100. The right edge is the line's
    // first point, 1010 mirrored to -990.
    EXPECT_EQ(R.Left, -3090);
    EXPECT_EQ(R.Right, -990);
    TLongRect WithTexts = EmptyLongRect();
    F.ObjectsLongRect(WithTexts, false, true);
    EXPECT_EQ(WithTexts.Right, 10); // the name text's insertion point

    F.MoveLay(0, 5);
    EXPECT_EQ(F.Lines()->Line(0)->Lay(), 5);
    EXPECT_EQ(F.Texts()->Items(0)->Lay(), 5);
    EXPECT_EQ(F.Arcs()->Arc(0)->Lay(), 5);
    // Takes out whatever lies on layer 5, which after MoveLay is the line, the free text and the
    // arc.
    F.RemoveLay(5);
    EXPECT_FALSE(F.HasLines() || F.HasTexts() || F.HasArcs());
}

TEST(FigurObject, MoveableMarksWithoutAThreshold)
{
    TFigurObject F;
    F.InsertLine(NewLine({{0, 0, 0}, {3000, 0, 0}}));
    F.InsertArc(new TArc({4000, 0, 0}, 100, 0, 3600, 0, 100));
    const TLinePoints& P = *F.Lines()->Line(0)->Points();
    // The marks are set by hand first, so the checks below prove that SetMoveablePoint clears old
    // marks and does not merely leave them unset.
    P.Point(1)->SetOffsetable(true);
    F.Arcs()->Arc(0)->SetOffsetable(true);
    F.SetMoveablePoint({0, 0, 0}); // an ordinary symbol stretches nowhere
    EXPECT_FALSE(P.Point(1)->Offsetable());
    EXPECT_FALSE(F.Arcs()->Arc(0)->Offsetable());
    F.SetSymbolType1(st_Cable); // a cable without pins has no threshold
    P.Point(1)->SetOffsetable(true);
    F.SetMoveablePoint({0, 0, 0});
    EXPECT_FALSE(P.Point(1)->Offsetable());
}

TEST(DrawOrderList, ObjectsByDrawOrder)
{
    TGdrText A("a", 0, 25, 0, to_LB, 0, {});
    TGdrText B("b", 0, 25, 0, to_LB, 0, {});
    TGdrText C("c", 0, 25, 0, to_LB, 0, {});
    TGdrText None("n", 0, 25, 0, to_LB, 0, {});
    A.SetDrawOrder(2);
    B.SetDrawOrder(1);
    C.SetDrawOrder(2);
    auto* L = new TDrawOrderList;
    for (TGdrText* T : {&A, &B, &C, &None, &A})
        L->AddObject(T);
    // Five calls leave three entries: None has no draw order set and is skipped, and the second A
    // is a duplicate. A and C share order 2 and keep the sequence in which they were added.
    ASSERT_EQ(L->Count(), 3);
    EXPECT_EQ(L->GetItem(0), &B);
    EXPECT_EQ(L->GetItem(1), &A);
    EXPECT_EQ(L->GetItem(2), &C);
    delete L; // borrows: the texts live on
    EXPECT_EQ(A.TheText(), "a");
}

TEST(FigurObject, StatesAsLayersWhileDesigning)
{
    TFigurObject F;
    F.InsertLine(NewLine({{0, 0, 0}, {1, 0, 0}}, -3));
    F.InsertLine(NewLine({{0, 0, 0}, {1, 0, 0}}, 0));
    F.InsertText(NewTypedText("t", tt_FreeText, {}, 300));
    auto* Arc = new TArc({0, 0, 0}, 10, 0, 3600, 0, 100);
    Arc->SetState(2);
    F.InsertArc(Arc);
    F.Lines()->Line(1)->SetLay(7);
    // The layer becomes the state without its sign, capped at 255: -3 gives 3 and 300 gives 255.
    F.StatesToLays();
    EXPECT_EQ(F.Lines()->Line(0)->Lay(), 3);
    EXPECT_EQ(F.Lines()->Line(1)->Lay(), 7); // no state: its layer stays
    EXPECT_EQ(F.Arcs()->Arc(0)->Lay(), 2);
    EXPECT_EQ(F.Texts()->Items(0)->Lay(), 255);
    // The way back is lossy. -3 returns as 3, 300 as 255, and the line that had no state picks up
    // 7 from its layer, which is then reset to 0.
    F.LaysToStates();
    EXPECT_EQ(F.Lines()->Line(0)->State(), 3);
    EXPECT_EQ(F.Lines()->Line(1)->State(), 7);
    EXPECT_EQ(F.Lines()->Line(1)->Lay(), 0);
    EXPECT_EQ(F.Arcs()->Arc(0)->State(), 2);
    EXPECT_EQ(F.Texts()->Items(0)->State(), 255);
}

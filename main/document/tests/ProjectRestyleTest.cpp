/*
 * Checks the commands that restyle lines and texts across a whole project, and the placing of a
 * symbol's first texts. The restyle calls return the number of changed objects and, when given an
 * undo list, pass a copy of each object to the undo hook before changing it. Those changes collect
 * in a group that is handed to the caller's list last. The hooks are global, so a recorder object
 * or the test itself registers and clears them.
 */
#include "DocumentTestHelpers.h"

#include "document/ProjectUndo.h"
#include "document/RefFrame.h"
#include "model/DefTexts.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <gtest/gtest.h>

using namespace doctest;

namespace {

// What the undo layer was handed: the group items and the items added to the caller's list.
struct TUndoRecorder {
    // List tells where an entry went, either the group or the caller's list. Copy is owned, while
    // Object points to the live line or text, or to the group itself for a group entry.
    struct TItem {
        TObject* List;
        int Function;
        TDocPage* Page;
        std::unique_ptr<TObject> Copy;
        TObject* Object;
    };
    // A group arrives as a raw pointer that the hook has to take over. Keeping it here frees it at
    // the end and keeps the pointers in Items valid until then.
    std::vector<std::unique_ptr<TObject>> Groups;
    std::vector<TItem> Items;

    TUndoRecorder()
    {
        // The hook captures this, so the recorder must stay at its address while registered, and
        // its destructor clears the hooks.
        SetProjectUndoHooks(
            {[] { return std::make_unique<TObject>(); },
             [this](TObject* AList, int AFunction, TDocPage* APage, std::unique_ptr<TObject> ACopy,
                    TObject* AObject) {
                 if (AFunction == puf_Group)
                     Groups.emplace_back(AObject);
                 Items.push_back({AList, AFunction, APage, std::move(ACopy), AObject});
             }});
    }
    ~TUndoRecorder() { SetProjectUndoHooks({}); }
    int Count(int AFunction) const
    {
        return int(std::count_if(Items.begin(), Items.end(),
                                 [&](const TItem& I) { return I.Function == AFunction; }));
    }
};

// A horizontal line of width 250 that is neither electrical nor a cloud until the test says so.
TGdrLine* AddLine(TDocPage* P, Integer Y)
{
    auto* L = new TGdrLine(2, ls_Solid, 250, 0, clBlack);
    L->AddLinePoint({0, Y, 0});
    L->AddLinePoint({50000, Y, 0});
    P->InsertLine(L);
    return L;
}

TGdrText* NewText(const QString& AText, TMainTextType AType)
{
    // Height 250 and not bold, in contrast to the 400 and bold of the template below, so a
    // restyled text is easy to tell from an untouched one.
    auto* T = new TGdrText(AText, 0, 250, 0, to_LB, clBlack, {0, 0, 0});
    T->SetTextType(AType);
    return T;
}

TGdrText Template(TMainTextType AType)
{
    TGdrText T("", 0, 400, 0, to_LB, TColor(0xFF), {});
    T.SetTextType(AType);
    T.SetBold(true);
    return T;
}

} // namespace

TEST(ProjectRestyle, LineSettingsByKindWithOneUndoGroup)
{
    auto D = NewDrawing();
    AddPages(*D, {"1", "2"});
    TDocPage* P = D->Pages()->Page(0);
    // One line of each kind. The first argument of ChangeLineData picks the kind: 0 reaches
    // electrical lines with a wire number, 2 clouds and 4 electrical lines without a wire number.
    // Plain belongs to none of these and must keep its width.
    TGdrLine* Wire = AddLine(P, 1000);
    Wire->SetElectrical(true);
    TGdrLine* NoWireNo = AddLine(P, 2000);
    NoWireNo->SetElectrical(true);
    NoWireNo->SetWithOutWireNo(true);
    TGdrLine* Cloud = AddLine(P, 3000);
    Cloud->SetArcLine();
    TGdrLine* Plain = AddLine(D->Pages()->Page(1), 4000);
    TGdrLine* Wire2 = AddLine(D->Pages()->Page(1), 5000);
    Wire2->SetElectrical(true);
    // Saved up front, because the later call for clouds passes a dash style that must not be
    // applied.
    const TLineStyle CloudStyle = Cloud->LineStyle();

    TObject UndoList;
    // The start-up registered the editing layer's hooks; without them nothing may change.
    SetProjectUndoHooks({});
    EXPECT_THROW(D->ChangeLineData(0, &UndoList, 0xFF, 500, ls_Dash), EInvalidOpException);
    EXPECT_EQ(Wire->PenWidth(), 250) << "nothing changes before the undo layer is there";

    {
        // The inner scope ends the recorder's life and with it the hooks, so the calls further
        // down run without any.
        TUndoRecorder Undo;
        EXPECT_EQ(D->ChangeLineData(0, &UndoList, 0xFF, 500, ls_Dash), 2);
        EXPECT_EQ(Wire->PenIndex(), TColor(0xFF));
        EXPECT_EQ(Wire2->LineStyle(), ls_Dash);
        EXPECT_EQ(NoWireNo->PenWidth(), 250);
        EXPECT_EQ(Plain->PenWidth(), 250);
        // Two changes on two pages plus one group. The group comes last, belongs to no page and
        // goes to the caller's list, while the changes went into the group, so a single undo step
        // covers both pages.
        ASSERT_EQ(Undo.Items.size(), 3u);
        EXPECT_EQ(Undo.Count(puf_Change), 2);
        const auto& First = Undo.Items[0];
        EXPECT_EQ(First.Object, Wire);
        EXPECT_EQ(First.Page, P);
        EXPECT_EQ(static_cast<TGdrLine*>(First.Copy.get())->PenWidth(), 250) << "taken before";
        const auto& Group = Undo.Items[2];
        EXPECT_EQ(Group.Function, puf_Group);
        EXPECT_EQ(Group.List, &UndoList);
        EXPECT_EQ(Group.Page, nullptr);
        EXPECT_EQ(Undo.Items[0].List, Group.Object);

        // Nothing differs now: no group.
        EXPECT_EQ(D->ChangeLineData(0, &UndoList, 0xFF, 500, ls_Dash), 0);
        EXPECT_EQ(Undo.Items.size(), 3u);
    }

    // Clouds keep their line style; without an undo list no hooks are needed.
    EXPECT_EQ(D->ChangeLineData(2, nullptr, 0xFF00, 700, ls_Dash), 1);
    EXPECT_EQ(Cloud->PenWidth(), 700);
    EXPECT_EQ(Cloud->LineStyle(), CloudStyle);
    EXPECT_EQ(D->ChangeLineData(4, nullptr, 0xFF00, 700, ls_Dot), 1);
    EXPECT_EQ(NoWireNo->LineStyle(), ls_Dot);
}

TEST(ProjectRestyle, TextSettingsOnTheDiagrams)
{
    auto D = NewDrawing();
    TDocPage* P1 = AddNamedPage(*D, {"K1", "K2"});
    TDocPage* List = AddNamedPage(*D, {"K3"}, pf_Part);
    TDocPage* P3 = AddNamedPage(*D, {"K4"});
    for (TDocPage* P : {P1, List, P3})
        P->InsertText(NewText("t", tt_FreeText));
    const TGdrText Free = Template(tt_FreeText);

    TUndoRecorder Undo;
    TObject UndoList;
    // Three pages carry a free text, but the one created as a part list is passed over, which
    // leaves two changes.
    EXPECT_EQ(D->ChangeTextData(&Free, TObjectTypeSet{}, &UndoList, false), 2);
    const TGdrText* T1 = P1->Texts()->Items(0);
    EXPECT_EQ(T1->Height(), 400);
    EXPECT_TRUE(T1->Bold());
    EXPECT_EQ(T1->PenIndex(), TColor(0xFF));
    EXPECT_EQ(List->Texts()->Items(0)->Height(), 250) << "a list page takes no part";
    EXPECT_EQ(Undo.Count(puf_Change), 2);
    EXPECT_EQ(Undo.Count(puf_Group), 1);

    // The current page only; symbol names of the kinds asked for.
    D->SetPageIndex(3);
    TGdrText Name = Template(tt_SymbolName);
    Name.SetFontNo(2);
    const TObjectTypeSet Kinds{P3->Symbols()->Symbol(0)->SymbolObjectType()};
    EXPECT_EQ(D->ChangeTextData(&Name, Kinds, nullptr, true), 1);
    EXPECT_EQ(P3->Symbols()->Symbol(0)->SymbolTexts()->NameText()->FontNo(), 2);
    // A stored width would have been measured in the old font, so it must be zero once the font
    // has changed.
    EXPECT_EQ(P3->Symbols()->Symbol(0)->SymbolTexts()->NameText()->StoredWidth(), 0);
    EXPECT_EQ(P1->Symbols()->Symbol(0)->SymbolTexts()->NameText()->FontNo(), 0);
    // For symbol names the set of kinds is a filter, and an empty set matches no symbol.
    EXPECT_EQ(D->ChangeTextData(&Name, TObjectTypeSet{}, nullptr, false), 0);
    D->SetPageIndex(0);
    EXPECT_EQ(D->ChangeTextData(&Name, Kinds, nullptr, true), 0);
}

TEST(ProjectRestyle, FrameAndCloudTextsFollowThePageScale)
{
    auto D = NewDrawing();
    AddPages(*D, {"1"});
    TDocPage* P = D->Pages()->Page(0);
    // Heights in the template are sizes on paper, so the page scale divides them: 500 at scale 2
    // is stored as 250.
    P->SetScale(2);
    TRefFrame* F = NewRefFrameRectangle(TLongRect{100000, 0, 0, 100000}, clBlack);
    F->SetName(new TNameText(ot_RefFrame, "A1", 0, 25, 0, to_LB, clBlack, {}));
    P->InsertLine(F);
    TGdrLine* Cloud = AddLine(P, 1000);
    Cloud->SetArcLine();
    auto* Texts = new TLineTexts(nullptr);
    Texts->SetFunctionText(NewText("cloud", tt_SymbolFunction));
    Cloud->SetLineTexts(Texts);

    TGdrText Tpl = Template(tt_None);
    Tpl.SetHeight(500);
    Tpl.SetUnderline(true);
    TUndoRecorder Undo;
    TObject UndoList;
    // The first argument picks the texts: 4 the cloud's function text, 0 the frame's name and 2
    // description texts.
    EXPECT_EQ(D->ChangeFrameCloudOrMeasureTextData(4, &UndoList, &Tpl), 1);
    EXPECT_EQ(Texts->FunctionText()->Height(), 250);
    // Font 0 has no underline of its own here, so underlining is shown by marks put round the text
    // itself.
    EXPECT_EQ(Texts->FunctionText()->TheText(), QString::fromUtf16(u"\u00BBcloud\u00BB"));
    ASSERT_EQ(Undo.Count(puf_Change), 1);
    EXPECT_EQ(Undo.Items[0].Object, Cloud) << "the owning line is recorded";

    EXPECT_EQ(D->ChangeFrameCloudOrMeasureTextData(0, nullptr, &Tpl), 1);
    EXPECT_EQ(F->Name()->TheText(), QString::fromUtf16(u"\u00BBA1\u00BB"));
    // A font of its own draws underlines: the marks go.
    Tpl.SetFontNo(1);
    EXPECT_EQ(D->ChangeFrameCloudOrMeasureTextData(0, nullptr, &Tpl), 1);
    EXPECT_EQ(F->Name()->TheText(), "A1");
    // No description texts: nothing to change.
    EXPECT_EQ(D->ChangeFrameCloudOrMeasureTextData(2, nullptr, &Tpl), 0);

    // 60000 at scale 0.5 cannot be held: nothing changes anywhere.
    P->SetScale(0.5);
    Tpl.SetHeight(60000);
    // 60000 / 0.5 is 120000, which is out of range. The height must be rejected before any text is
    // touched, so the name keeps the 250 of the earlier call.
    EXPECT_THROW(D->ChangeFrameCloudOrMeasureTextData(0, nullptr, &Tpl), ERangeError);
    EXPECT_EQ(F->Name()->Height(), 250);
}

TEST(ProjectRestyle, ChangesMadeBeforeAFailureStayUndoable)
{
    auto D = NewDrawing();
    AddPages(*D, {"1"});
    TDocPage* P = D->Pages()->Page(0);
    TGdrLine* First = AddLine(P, 1000);
    TGdrLine* Second = AddLine(P, 2000);
    First->SetElectrical(true);
    Second->SetElectrical(true);
    // Counts change entries alone, as the hook returns early for a group. The second change is the
    // one that fails.
    int Changes = 0;
    std::vector<std::unique_ptr<TObject>> Kept;
    TObject* Group = nullptr;
    SetProjectUndoHooks(
        {[] { return std::make_unique<TObject>(); },
         [&](TObject*, int AFunction, TDocPage*, std::unique_ptr<TObject> ACopy, TObject* AObject) {
             if (AFunction == puf_Group) {
                 Group = AObject;
                 // The test takes over the group and keeps the copies, since the undo items hold
                 // them for as long as an undo could be asked for.
                 Kept.emplace_back(AObject);
                 return;
             }
             if (++Changes == 2)
                 throw EInvalidOpException("the undo list is full");
             Kept.push_back(std::move(ACopy));
         }});
    TObject UndoList;
    EXPECT_THROW(D->ChangeLineData(0, &UndoList, 0xFF, 500, ls_Solid), EInvalidOpException);
    EXPECT_EQ(First->PenWidth(), 500);
    // The hook threw before the second line was altered, so it still has its old width. The first
    // line is already changed, and its group must therefore reach the caller's list even though
    // the call ends in an exception.
    EXPECT_EQ(Second->PenWidth(), 250) << "recorded before it changes";
    EXPECT_NE(Group, nullptr) << "the first change went to the list";
    SetProjectUndoHooks({});
}

// A symbol's first type, article or function text: the library's empty text (5 mm, at the
// insertion point when the library gave the symbol none) takes the project's standard of its
// type and goes under the symbol from its name's left, a later one under that; a text the
// library placed keeps its place and size, and one the project hides stays hidden.
TEST(ProjectRestyle, AFirstSymbolTextTakesTheStandardAndAPlaceUnderTheSymbol)
{
    auto D = NewDrawing();
    // Height 25 and italic mark the project standard. The same template is stored once for each
    // type, so its type has to be set before each call.
    TGdrText Standard("", 0, 25, 0, to_LB, clBlack, {});
    Standard.SetItalic(true);
    for (TMainTextType Type : {tt_SymbolType, tt_SymbolArticle, tt_SymbolFunction}) {
        Standard.SetTextType(Type);
        D->DefTexts()->SetText(&Standard);
    }
    TGdrSymbol* S = Sym(AddNamedPage(*D, {"-K1"}), 0);
    TSymbolTexts* Texts = S->SymbolTexts();
    const T3DLongPoint At = S->Position();
    // The box is brought up to date before it is read. Its edges are relative to the symbol's
    // position, and Y grows upwards, so the smaller edge is the lower one whichever way round the
    // box is stored.
    S->UpdateSymbolBox();
    const Integer Bottom = At.Y + std::min(S->SymbolBox().Bottom, S->SymbolBox().Top);
    const Integer NameX = Texts->NameText()->Position().X;
    // Sets a text up as the library would leave it, with height 50 and its own colour, and then
    // applies the standard. Height and slant come from the standard, but the colour stays.
    const auto First = [&](TMainTextType AType, const T3DLongPoint& APlace, const char* AValue) {
        TGdrText* T = Texts->GetSymbText(AType);
        T->SetHeight(50);
        T->SetPenIndex(TColor(0xFF));
        T->SetPosition(APlace);
        T->SetTheText(AValue);
        D->TakeFirstTextStandard(*S, *T);
        EXPECT_EQ(T->Height(), 25);
        EXPECT_TRUE(T->Italic());
        EXPECT_EQ(T->PenIndex(), TColor(0xFF)) << "its colour kept";
        return T;
    };
    const TGdrText* Function = First(tt_SymbolFunction, At, "Main contactor");
    EXPECT_TRUE(Function->Visible());
    EXPECT_EQ(Function->Origin(), to_LT);
    EXPECT_EQ(Function->Direction(), 0);
    // Its top a fifth of its height (0.5 mm) under the symbol.
    EXPECT_EQ(Function->Position(), (T3DLongPoint{NameX, Bottom - 500, At.Z}));
    const TGdrText* Article = First(tt_SymbolArticle, At, "CTR-K3");
    // Stacked under the function text: a gap of 500, that text's height of 2500 (25 in height
    // units), and another gap of 500, so the top lies 3500 below the symbol.
    EXPECT_EQ(Article->Position(), (T3DLongPoint{NameX, Bottom - 500 - 2500 - 500, At.Z}));
    // A text the library placed stays where it stands, at the size it was drawn for there.
    const T3DLongPoint Placed{At.X - 7000, At.Y + 3000, At.Z};
    TGdrText* Type = Texts->GetSymbText(tt_SymbolType);
    Type->SetHeight(15);
    Type->SetDirection(900);
    Type->SetPosition(Placed);
    Type->SetTheText("K3");
    D->TakeFirstTextStandard(*S, *Type);
    EXPECT_EQ(Type->Position(), Placed);
    EXPECT_EQ(Type->Height(), 15);
    EXPECT_EQ(Type->Direction(), 900);
    EXPECT_TRUE(Type->Visible());

    // A project that hides function texts keeps a first one hidden.
    TGdrText* Again = Texts->GetSymbText(tt_SymbolFunction);
    // Emptied first, so that the next value counts as a first text again. The hidden setting must
    // be in place before the standard is applied, because that is when visibility is decided.
    Again->SetTheText("");
    D->VisibleTexts[tt_SymbolFunction] = false;
    First(tt_SymbolFunction, At, "x");
    EXPECT_FALSE(Again->Visible());
}

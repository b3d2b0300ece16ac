#include "ModelTestSupport.h"

#include "foundation/Language.h"
#include "foundation/PenColors.h"
#include "foundation/ProgramState.h"
#include "model/DrawControl.h"
#include "model/DrawSwitches.h"
#include "model/ListReceivers.h"
#include "model/Texts.h"
#include "platform/rtl/Exceptions.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

using namespace modeltest;

namespace {

TGdrText* NewText(const QString& S, T3DLongPoint APos = {}, Byte ALay = 0, Integer AHeight = 30)
{
    StrokeFont();
    auto* T = new TGdrText(S, 0, AHeight, 0, to_LB, 0, APos);
    T->SetLay(ALay);
    T->SetTextType(tt_FreeText);
    return T;
}

QStringList Strings(const TTexts* AList)
{
    QStringList R;
    for (int I = 0; AList && I < AList->Count(); ++I)
        R << AList->Items(I)->TheText();
    return R;
}

// A text that cannot be drawn.
class TBrokenText : public TGdrText {
public:
    using TGdrText::TGdrText;
    void Draw(TDrawControl*) override { throw ERangeError("broken " + TheText()); }
};

// A page that hears what its text list reports.
class TPage : public TStatusObject, public IPageObjectsReceiver {
public:
    void LineAdded(TGdrLine*) override {}
    void LineRemoved(TGdrLine*) override {}
    void SymbolAdded(TGdrSymbol*) override {}
    void SymbolRemoved(TGdrSymbol*) override {}
    void TextAdded(TGdrText* T) override { Log << "+" + T->TheText(); }
    void TextRemoved(TGdrText* T) override { Log << "-" + T->TheText(); }
    QStringList Log;
};

// English texts and a program type of its own for a test.
class CaptionsTest : public ::testing::Test {
protected:
    void TearDown() override { SetProgramType(FOldType); }
    TEnglishTexts English;
    int FOldType = ProgramType();
};

} // namespace

TEST(Texts, EmptyListDrawsAndFindsNothing)
{
    TDrawFixture Fix(100, 100, {10000, 10000});
    TTexts List;
    List.Draw(Fix.DC.get());
    EXPECT_EQ(InkCount(Fix.Bitmap.Image()), 0);
    Integer FindLay = -1;
    EXPECT_EQ(List.PosFindText(Fix.DC.get(), {}, true, 0, 0, TSnap{}, FindLay, {}), nullptr);
    EXPECT_EQ(List.AreaFindTexts(TLongBox{-100, 100, -100, 100, -100, 100}, -1, true), nullptr);
    std::unique_ptr<TGdrText> Stranger(NewText("x"));
    TTexts* Found = reinterpret_cast<TTexts*>(&List); // must stay as it is
    List.FindOverlappingTexts(true, ol_All, Stranger.get(), Found);
    EXPECT_EQ(Found, reinterpret_cast<TTexts*>(&List));
}

TEST(Texts, DrawingGoesOnPastATextThatFailsAndTellsItOnce)
{
    TDrawFixture Fix(300, 100, {30000, 10000});
    QStringList Told;
    SetTextDrawFailureHandler([&](const QString& M) { Told << M; });
    TTexts List;
    List.InsertText(NewText("A", {1000, 5000, 0}));
    List.InsertText(new TBrokenText("B", 0, 30, 0, to_LB, 0, {10000, 5000, 0}));
    List.InsertText(new TBrokenText("C", 0, 30, 0, to_LB, 0, {15000, 5000, 0}));
    List.InsertText(NewText("D", {20000, 5000, 0}));
    List.Draw(Fix.DC.get());
    SetTextDrawFailureHandler({});
    ASSERT_EQ(Told.size(), 1);
    EXPECT_EQ(Told[0], "2 of 4 texts could not be drawn: broken B");
    const TRect Ink = InkBox(Fix.Bitmap.Image());
    EXPECT_LT(Ink.Left, 20) << "A";
    EXPECT_GT(Ink.Right, 200) << "D, after the failures";
}

// A list drawn once passes over its blank texts afterwards; after a change through any writer of
// a text, of the list or of the switches, the drawing is that of a fresh copy of the list: the
// same pixels, layer marks and data tag note.
TEST(Texts, BlankTextsPassedOverFollowEveryChange)
{
    const auto MakeList = [] {
        auto* L = new TTexts;
        L->InsertText(NewText("A", {1000, 5000, 0}));
        for (int I = 1; I <= 4; ++I) {
            TGdrText* T = NewText(I % 2 ? "" : "   ", {I * 5000, 5000, 0});
            T->SetTextType(tt_PinLabel);
            L->InsertText(T);
        }
        // Its layer is marked by no other text.
        L->Items(4)->SetLay(5);
        return std::unique_ptr<TTexts>(L);
    };
    struct TDrawn {
        QImage Image;
        TLaysModesArray Modes;
        bool Tags;
    };
    const auto DrawList = [](TTexts& L) {
        TDrawFixture Fix(300, 100, {30000, 10000});
        PageHasDataTags = false;
        L.Draw(Fix.DC.get());
        return TDrawn{Fix.Bitmap.Image().copy(), Fix.DC->LayControl.LaysModes, PageHasDataTags};
    };
    const auto Blank = [](TTexts& L) { return L.Items(1); };
    const struct {
        const char* Name;
        std::function<void(TTexts&)> Change;
    } Cases[] = {
        {"nothing", [](TTexts&) {}},
        {"string", [&](TTexts& L) { Blank(L)->SetTheText("B"); }},
        {"copied parameters", [&](TTexts& L) { Blank(L)->CopyParms(L.Items(0)); }},
        {"copied text parameters", [&](TTexts& L) { Blank(L)->CopyTextParms(L.Items(0), true); }},
        {"free text type", [&](TTexts& L) { Blank(L)->SetTextType(tt_FreeText); }},
        {"tag number", [&](TTexts& L) { Blank(L)->SetTagNo(3); }},
        {"tag word", [&](TTexts& L) { Blank(L)->SetTag(5); }},
        {"layer not yet marked", [&](TTexts& L) { Blank(L)->SetLay(7); }},
        {"entry replaced",
         [](TTexts& L) {
             // Replacing frees nothing.
             std::unique_ptr<TGdrText> Old(L.Items(2));
             L.SetItems(2, NewText("C", {10000, 5000, 0}));
         }},
        {"entries exchanged", [](TTexts& L) { L.Exchange(0, 3); }},
        {"entry added",
         [](TTexts& L) {
             L.InsertText(NewText("D", {25000, 5000, 0}));
         }},
        {"captions shown", [](TTexts&) { ShowTextTypes = true; }},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        std::unique_ptr<TTexts> List = MakeList();
        DrawList(*List);
        DrawList(*List);
        C.Change(*List);
        const TDrawn After = DrawList(*List);
        std::unique_ptr<TTexts> Fresh(List->Copy());
        const TDrawn Expected = DrawList(*Fresh);
        ShowTextTypes = false;
        EXPECT_TRUE(After.Image == Expected.Image);
        EXPECT_EQ(After.Modes, Expected.Modes);
        EXPECT_EQ(After.Tags, Expected.Tags);
    }
    PageHasDataTags = false;
}

TEST(Texts, HiddenNamePlaceholdersStayOutOfExtentsAndSymbols)
{
    TDrawFixture Fix(300, 100, {30000, 10000});
    TTexts List;
    List.InsertText(NewText("#NAME", {20000, 5000, 0}));
    List[0]->SetInvisible(true);
    List.InsertText(NewText("AB", {1000, 5000, 0}));
    TLongRect R = EmptyLongRect();
    ASSERT_TRUE(List.TextsLongRect(nullptr, false, true, false, R));
    EXPECT_EQ(R.Right, 1000) << "the placeholder is left out";
    R = EmptyLongRect();
    ASSERT_TRUE(List.TextsLongRect(nullptr, true, true, false, R));
    EXPECT_EQ(R.Right, 20000) << "asked for the positions of all texts";
    R = EmptyLongRect();
    ASSERT_TRUE(List.TextsVisibleLongRect(nullptr, true, false, 0, R));
    EXPECT_EQ(R.Right, 1000);
    List.OffsDraw(Fix.DC.get(), -1, PenColor(Co_Dim));
    EXPECT_LT(InkBox(Fix.Bitmap.Image()).Right, 100);

    TGdrText* A = List[1];
    List.RemoveText(Fix.DC.get(), A, false);
    EXPECT_EQ(List.Count(), 1);
    std::unique_ptr<TGdrText> Keep(A);
    List.InsertText(Keep.release());
    List.RemoveText(Fix.DC.get(), List[1], true);
    EXPECT_EQ(List.Count(), 1);
}

TEST(Texts, StatesAndLayers)
{
    TTexts List;
    for (const Integer S : {3, -2, 0, 2}) {
        List.InsertText(NewText(QString::number(S)));
        List.Items(List.Count() - 1)->SetState(S);
    }
    std::vector<Integer> States{1};
    List.GetStates(States);
    EXPECT_EQ(States, (std::vector<Integer>{1, 2, 3}));
    EXPECT_TRUE(List.ValidState(2));
    EXPECT_FALSE(List.ValidState(4));
    EXPECT_TRUE(List.HasStates());
    List.StatesToLays();
    EXPECT_EQ(List[1]->Lay(), 2);
    EXPECT_EQ(List[2]->Lay(), 0);
    List.LaysToStates();
    EXPECT_EQ(List[0]->State(), 3);
    EXPECT_EQ(List[0]->Lay(), 0);
    List[0]->SetLay(7);
    List[2]->SetLay(7);
    List.MoveLay(7, 8);
    EXPECT_EQ(List[2]->Lay(), 8);
    List.RemoveLay(8);
    EXPECT_EQ(Strings(&List), (QStringList{"-2", "2"}));
    bool Visible, Invisible;
    List[0]->SetInvisible(true);
    List.VisibleStatus(Visible, Invisible);
    EXPECT_TRUE(Visible && Invisible);
}

TEST(Texts, NewLinkIDsFormNewGroups)
{
    TTexts List;
    for (const Integer ID : {5, 7, 5}) {
        List.InsertText(NewText("t"));
        List.Items(List.Count() - 1)->SetLinkID(ID);
    }
    Integer Max = 10;
    List.CreateNewTextLinkIDs(Max);
    EXPECT_EQ(List[0]->LinkID(), 11);
    EXPECT_EQ(List[1]->LinkID(), 0);
    EXPECT_EQ(List[2]->LinkID(), 11);
    EXPECT_EQ(Max, 12);

    TTexts* Linked = nullptr;
    List.GetLinkedTexts(Linked);
    ASSERT_NE(Linked, nullptr);
    EXPECT_EQ(Linked->Count(), 2);
    Linked->FreeKeepObjects();
    TObjectList* Found = nullptr;
    TStatusObject Page, Ref;
    List.LinkIDFindTexts(&Page, &Ref, 11, Found);
    ASSERT_NE(Found, nullptr);
    ASSERT_EQ(Found->Count(), 6);
    EXPECT_EQ(Found->GetItemAsPointer(1), &Page);
    EXPECT_EQ(Found->GetItemAsPointer(5), &Ref);
    Found->FreeKeepObjects();
    List.ClearTextLinks();
    EXPECT_EQ(List[0]->LinkID(), 0);
}

TEST(Texts, ScalingMovesAndResizes)
{
    TTexts List;
    List.InsertText(NewText("a", {1000, 2000, 0}, 0, 25));
    List.ScaleTexts(0.5, {0, 0, 0}, true);
    EXPECT_EQ(List[0]->Height(), 12);
    EXPECT_EQ(List[0]->StoredWidth(), 0);
    EXPECT_EQ(List[0]->Position(), (T3DLongPoint{500, 1000, 0}));
    List.ScaleTexts(10000, {0, 0, 0}, true);
    EXPECT_EQ(List[0]->Height(), 12) << "a size beyond 16 bits stays";
    List.OffsetTexts({1, 1, 1});
    TLongBox Box{0, 0, 0, 0, 0, 0};
    List.TextsLongBox(Box);
    EXPECT_EQ(Box.Zhi, 1);
}

TEST(Texts, OverlappingTextsAreReachedThroughChains)
{
    // A overlaps B, B overlaps C; A and C do not meet. D lies on another layer over all.
    TTexts List;
    // Four characters of 2 mm: 11 mm long, 3 mm high.
    TGdrText* A = NewText("AAAA", {0, 0, 0});
    TGdrText* B = NewText("BBBB", {10000, 2500, 0});
    TGdrText* C = NewText("CCCC", {20000, 5000, 0});
    TGdrText* D = NewText("DDDDDDDDDDDD", {0, 1000, 0}, 1);
    for (TGdrText* T : {A, B, C, D})
        List.InsertText(T);
    TTexts* Found = nullptr;
    List.FindOverlappingTexts(true, ol_All, A, Found);
    EXPECT_EQ(Strings(Found), (QStringList{"AAAA", "BBBB", "CCCC"}));
    Found->FreeKeepObjects();
    Found = nullptr;
    List.FindOverlappingTexts(false, ol_All, A, Found);
    EXPECT_EQ(Strings(Found), (QStringList{"BBBB", "CCCC"}));
    Found->FreeKeepObjects();
    Found = nullptr;
    List.FindOverlappingTexts(false, ol_Under, C, Found);
    EXPECT_EQ(Strings(Found), (QStringList{"BBBB"})) << "C itself only when asked for";
    Found->FreeKeepObjects();
    Found = nullptr;
    List.FindOverlappingTexts(false, ol_Over, C, Found);
    EXPECT_EQ(Found, nullptr);

    // A long chain does not grow the stack.
    TTexts Chain;
    for (int I = 0; I < 3000; ++I)
        Chain.InsertText(NewText("XXXX", {I * 1000, 0, 0}));
    Found = nullptr;
    Chain.FindOverlappingTexts(true, ol_All, Chain[0], Found);
    ASSERT_NE(Found, nullptr);
    EXPECT_EQ(Found->Count(), 3000);
    Found->FreeKeepObjects();
}

TEST(Texts, FindAndReplaceSteps)
{
    TTexts List;
    for (const char* S : {"K1", "M2", "K3"})
        List.InsertText(NewText(S));
    TFindTextRec Rec;
    Rec.FindText = "k";
    Rec.TextIndex = 2;
    Rec.Incr = -1;
    EXPECT_EQ(List.FindText(Rec), List[2]);
    Rec.TextIndex = 1;
    EXPECT_EQ(List.FindText(Rec), List[0]);
    Rec.TextIndex = 1;
    Rec.IsSymbolTexts = true;
    EXPECT_EQ(List.FindText(Rec), List[2]) << "forward even with Incr -1";
    Rec.TextIndex = 1;
    Rec.IsSymbolTexts = false;
    Rec.Incr = 0;
    Rec.FindText = "none";
    EXPECT_EQ(List.FindText(Rec), nullptr);
    EXPECT_EQ(Rec.TextIndex, 3);
    EXPECT_EQ(List.TextFindText("M2"), List[1]);
    EXPECT_EQ(List.TextFindText("m2"), nullptr);
}

TEST(Texts, FindingAtAPointCountsTheLayerOfTheOwner)
{
    TTexts List;
    List.InsertText(NewText("A LONG TEXT", {0, 0, 0}, 0));
    TSnap Snap;
    Snap.Snap = 1000;
    const T3DLongPoint Body{8000, 1000, 0};
    Integer FindLay = -1;
    EXPECT_EQ(List.PosFindText(nullptr, Body, true, 3, 3, Snap, FindLay, {}), List[0])
        << "layer 0 counts as the owner's layer 3";
    FindLay = -1;
    EXPECT_EQ(List.PosFindText(nullptr, Body, true, 3, 0, Snap, FindLay, {}), nullptr);
    EXPECT_EQ(FindLay, 0);
    FindLay = -1;
    EXPECT_EQ(List.PosFindText(nullptr, Body, false, 0, 0, Snap, FindLay, {}), nullptr);
    int Asked = 0;
    List.InsertText(NewText("B", {5000, 5000, 0}));
    FindLay = -1;
    EXPECT_EQ(List.PosFindText(nullptr, {5000, 5000, 0}, false, 0, 0, Snap, FindLay,
                               [&] {
                                   ++Asked;
                                   return true;
                               }),
              nullptr)
        << "stopped after the first text";
    EXPECT_EQ(Asked, 1);
    EXPECT_EQ(List.PosFindTextType(nullptr, tt_FreeText, false, {5000, 5000, 0}, false, 0, 0, Snap,
                                   FindLay, {}),
              List[1]);
    EXPECT_EQ(List.PosFindTextType(nullptr, tt_PinName, false, {5000, 5000, 0}, false, 0, 0, Snap,
                                   FindLay, {}),
              nullptr);
    // No type asks for any type: a symbol's name text is found too.
    List[1]->SetTextType(tt_SymbolName);
    EXPECT_EQ(List.PosFindTextType(nullptr, tt_None, false, {5000, 5000, 0}, false, 0, 0, Snap,
                                   FindLay, {}),
              List[1]);
    List[1]->SetTextType(tt_FreeText);

    TTexts* Area = List.AreaFindIntersectingTexts(TLongBox{7000, 9000, 0, 2000, 0, 0}, -1, false);
    EXPECT_EQ(Strings(Area), (QStringList{"A LONG TEXT"}));
    Area->FreeKeepObjects();
    TTexts* Inserted = nullptr;
    List.AreaFindTextsInsert(TLongBox{4000, 6000, 4000, 6000, 0, 0}, 2, 2, false, Inserted);
    EXPECT_EQ(Strings(Inserted), (QStringList{"B"}));
    Inserted->FreeKeepObjects();
}

TEST(Texts, AnEntryThatIsNoTextIsCaughtWhileItIsThere)
{
    // Large enough for the flat search to use its grid of insertion points.
    TTexts List;
    for (int I = 0; I < 80; ++I)
        List.InsertText(NewText(QString::number(I), {I * 1000, 0, 0}));
    TSnap Snap;
    Snap.Snap = 500;
    const auto Find = [&](Integer AX) {
        Integer FindLay = -2;
        return List.PosFindText(nullptr, {AX, 0, 0}, false, 0, 0, Snap, FindLay, {});
    };
    auto* Foreign = new TJoinPoint({0, 0, 0}, 0);
    List.InsertAt(40, Foreign);
    EXPECT_THROW(List.Items(40), EInvalidCast);
    EXPECT_EQ(List.Items(41)->TheText(), "40");
    // Every search walks: one that passes the entry raises, one that ends before answers.
    for (int K = 0; K < 3; ++K) {
        EXPECT_THROW(Find(60000), EInvalidCast);
        EXPECT_EQ(Find(10000), List.Items(10));
    }
    List.Remove(Foreign);
    delete Foreign;
    for (int K = 0; K < 3; ++K)
        EXPECT_EQ(Find(60000), List.Items(60));
}

TEST(Texts, PageHearsTextsComeAndGo)
{
    TPage Page;
    {
        TTexts List;
        List.SetOwner(&Page);
        List.InsertText(NewText("quiet"));
        List.SetNotifyPage(true);
        List.InsertText(NewText("A"));
        EXPECT_EQ(List[1]->Owner(), nullptr) << "inserting code sets the owner";
        List.SetOwner(&Page);
        EXPECT_EQ(List[1]->Owner(), &Page);
        TGdrText* A = List[1];
        List.DeleteText(A);
        List.InsertText(A);
        std::unique_ptr<TTexts> Copy(List.Copy());
        EXPECT_FALSE(Copy->NotifyPage());
        EXPECT_EQ(Copy->Count(), 2);
        EXPECT_EQ((*Copy)[1]->Owner(), nullptr);
    }
    EXPECT_EQ(Page.Log, (QStringList{"+A", "-A", "+A", "-quiet", "-A"}));
}

// Filling an empty entry leaves every note a replacement through the list's hooks leaves:
// the revisions, the object journal (with and without a geometry owner), the page's hearing and
// the typed access; an entry that is not empty is replaced as SetItem replaces it.
TEST(Texts, FillingAnEmptyEntryNotesAsSetItem)
{
    struct TCase {
        bool NotifyPage;
        bool Owned;
        bool GeometryOwner;
        bool Foreign;
        bool Occupied;
    };
    const TCase Cases[] = {
        {false, false, false, false, false}, {true, true, false, false, false},
        {true, false, false, false, false},  {false, true, true, false, false},
        {true, true, true, true, false},     {true, true, false, false, true},
        {false, false, true, true, true},
    };
    struct TNotes {
        std::uint64_t Geometry, Layers, JournalStart, JournalEnd;
        bool OwnerJournalled;
        QStringList Heard;
        QStringList Texts;
    };
    for (const TCase& C : Cases) {
        const auto Fill = [&](bool AFillEmpty) {
            TPage Page;
            TTexts List;
            List.SetNotifyPage(C.NotifyPage);
            if (C.Owned)
                List.SetOwner(&Page);
            List.TKvnObjectList::Add(nullptr);
            List.TKvnObjectList::Add(nullptr);
            List.InsertText(NewText("other"));
            std::unique_ptr<TJoinPoint> Foreign;
            if (C.Foreign) {
                Foreign = std::make_unique<TJoinPoint>(T3DLongPoint{}, 0);
                List.InsertAt(0, Foreign.get());
            }
            const int Slot = C.Foreign ? 2 : 1;
            std::unique_ptr<TGdrText> Old;
            if (C.Occupied) {
                Old.reset(NewText("old"));
                List.SetItem(Slot, Old.get());
            }
            TPage Other;
            const std::uint64_t Geometry = GeometryRevision(), Layers = LayerContentRevision(),
                                Start = ObjectJournalStart(), End = ObjectJournalEnd();
            {
                std::optional<TGeometryOwnerScope> Scope;
                if (C.GeometryOwner)
                    Scope.emplace(&Other);
                TGdrText* T = NewText("new");
                if (AFillEmpty)
                    List.FillEmptyEntry(Slot, T);
                else
                    List.SetItem(Slot, T);
            }
            TNotes N{GeometryRevision() - Geometry,
                     LayerContentRevision() - Layers,
                     ObjectJournalStart() - Start,
                     ObjectJournalEnd() - End,
                     ObjectJournalEnd() > ObjectJournalStart() &&
                         ObjectJournalEntry(ObjectJournalEnd() - 1) == &Other,
                     Page.Log,
                     {}};
            for (int I = 0; I < List.Count(); ++I)
                if (List.GetItemAsPointer(I) != Foreign.get())
                    N.Texts << (List[I] ? List[I]->TheText() : QStringLiteral("nil"));
            if (Foreign)
                List.Remove(Foreign.get());
            return N;
        };
        const TNotes Set = Fill(false), Filled = Fill(true);
        SCOPED_TRACE(testing::Message()
                     << "page " << C.NotifyPage << " owned " << C.Owned << " scope "
                     << C.GeometryOwner << " foreign " << C.Foreign << " occupied " << C.Occupied);
        EXPECT_EQ(Filled.Geometry, Set.Geometry);
        EXPECT_EQ(Filled.Layers, Set.Layers);
        EXPECT_EQ(Filled.JournalStart, Set.JournalStart);
        EXPECT_EQ(Filled.JournalEnd, Set.JournalEnd);
        EXPECT_EQ(Filled.OwnerJournalled, Set.OwnerJournalled);
        EXPECT_EQ(Filled.Heard, Set.Heard);
        EXPECT_EQ(Filled.Texts, Set.Texts);
    }
}

TEST(Texts, DataTagsOfTheTexts)
{
    TTexts List;
    List.InsertText(NewText("<a/@3>"));
    List.InsertText(NewText("<b/@4>"));
    List.InsertText(NewText("plain"));
    EXPECT_FALSE(List.HasDataTagNos());
    EXPECT_TRUE(List.SetDataTagNos());
    EXPECT_TRUE(List.HasDataTagNos());
    List[1]->SetGroupNo(5);
    TDataTagGroups Groups;
    List.GetUsedDataTagGrp(Groups);
    EXPECT_EQ(Groups, (TDataTagGroups{0, 5}));
    // The highest group costs one entry like any other.
    List[1]->SetGroupNo(255);
    Groups.clear();
    List.GetUsedDataTagGrp(Groups);
    EXPECT_EQ(Groups, (TDataTagGroups{0, 255}));
    List[1]->SetGroupNo(5);
    EXPECT_TRUE(List.GroupNoFound(5));
    EXPECT_TRUE(List.GroupNoFound(0)) << "untagged texts have group 0";
    EXPECT_FALSE(List.GroupNoFound(4));
    TStringList Data;
    Data.Add("4");
    Data.Add("B");
    EXPECT_TRUE(List.SetDataList(5, &Data, nullptr));
    EXPECT_EQ(List[1]->TheText(), "B");
    TTagStrings Tags;
    Integer Next = 0;
    List.GetDataList(nullptr, 0, &Tags, nullptr, false, Next);
    EXPECT_EQ(Next, 5);
    EXPECT_EQ(Tags.Count(), 2);
    List.ClearDataTagNos();
    EXPECT_FALSE(List.HasDataTagNos());
    EXPECT_EQ(List[1]->GroupNo(), 5);
}

TEST_F(CaptionsTest, CaptionsOfTheTextTypes)
{
    QString S = "unchanged";
    TextTypeCaption(tt_LineName, S);
    EXPECT_EQ(S, "unchanged");
    EXPECT_EQ(TextTypeFromCaption("no such caption"), tt_None);
    for (int T = tt_FreeText; T <= tt_PinDescription; ++T) {
        TextTypeCaption(TMainTextType(T), S);
        EXPECT_FALSE(S.isEmpty()) << "text type " << T;
        EXPECT_EQ(TextTypeFromCaption(S), TMainTextType(T)) << qPrintable(S);
    }
    TextTypeCaption(tt_MultiRef, S);
    EXPECT_EQ(TextTypeFromCaption(S), tt_SingleRef);

    struct TCase {
        int ProgramType;
        bool First;
        int Count;
    };
    for (const TCase C :
         {TCase{0, true, 12}, TCase{1, false, 6}, TCase{2, false, 11}, TCase{4, true, 11}}) {
        SetProgramType(C.ProgramType);
        TStringList L;
        FillTextTypeCaptions(C.First, &L);
        EXPECT_EQ(L.Count(), C.Count) << C.ProgramType;
        EXPECT_EQ(L[0], GetLanguageText(C.First ? 1395 : 7)) << C.ProgramType;
    }
}

TEST(TagStrings, EntriesOwnTheirCarrierLists)
{
    TTagStrings Tags;
    Tags.Add("1");
    Tags.Add("value");
    TStatusObject A, B;
    Tags.AddTagObject(1, &A);
    Tags.AddTagObject(1, &B);
    ASSERT_NE(Tags.TagObjects(1), nullptr);
    EXPECT_EQ(Tags.TagObjects(1)->Count(), 2);
    EXPECT_EQ(Tags.TagObjects(0), nullptr);
    Tags.SetModels(new TStringList);
    Tags.Models()->Add("m");
    Tags.Delete(1); // frees the carrier list, never the carriers
}

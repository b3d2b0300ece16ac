// The text tool through its handler: placing and counting, stamping, changes with the count
// mode kept, the edits of a selected text as one step each, and the draw order.

#include "handlers/TextHandler.h"
#include "handlers/tests/HandlerTestWindow.h"

#include "document/DocPage.h"
#include "document/PageDataLink.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindowServices.h"
#include "editing/MainUndoList.h"
#include "editing/WindowUndo.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Multicast.h"
#include "handlers/HandlerServices.h"
#include "links/TextLink.h"
#include "main/editing/tests/UndoTestPages.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/Symbol.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>

using namespace handlertest;

namespace {

// Drives the text tool through hk_Text and checks the texts of the page, the text box, the undo
// steps and what other windows are told. The services set by the constructor tie the tool to the
// fields Box, Filter and Count, so a test steers the tool by changing these between calls. Placing
// is cf_Draw followed by cf_Point; an edit starts with Pick, which makes the selection, and goes
// on with the edit's function. A test that needs a further hook copies the installed services,
// adds to the copy and sets it, so that the fields stay connected. Hooks outside the text services
// are global and have to be taken back by the test that set them.
class TextToolTest : public HandlerTest {
public:
    TextToolTest()
    {
        TTextToolServices S;
        S.TextBox = [this] {
            // Once FailBoxRead is set the first read succeeds, with BoxReads at 1, and the second
            // throws, with BoxReads at 2. While the flag is off the && stops before the increment,
            // so earlier reads are not counted.
            if (FailBoxRead && ++BoxReads > 1)
                throw std::runtime_error("box gone");
            return Box;
        };
        S.SetTextBox = [this](const String& AText, bool, TMainTextType) { Box = AText; };
        S.CurTextType = [this] { return Filter; };
        // Handed out by address: the tool can change the count mode in place, and a test can see
        // in Count whether it was put back.
        S.CountRec = [this] { return &Count; };
        SetTextToolServices(std::move(S));
        // The services are in place before the change of tool, so whatever the tool asks while it
        // starts reaches the fields of the fixture.
        W->ChangeCommand(c_Text, true);
        // The coordinates written in the tests are multiples of 1000, so snapping leaves these
        // clicks where they are.
        const_cast<TSnap&>(W->MouseSnap()).Snap = 1000;
    }
    ~TextToolTest() override { SetTextToolServices({}); }
    void Text(TCommFunc AFunc, const T3DLongPoint& P = {}, TMouseButton AButton = mbLeft)
    {
        CallCommandHandler(hk_Text, *W, P, AFunc, AButton);
    }
    // The text goes to the page, which owns it from then on. It is put on the active layer because
    // a click looks for texts there.
    TGdrText* AddText(const String& AText, const T3DLongPoint& P)
    {
        auto* T = new TGdrText(AText, 0, 25, 0, to_LB, 0, P);
        T->SetTextType(tt_FreeText);
        T->SetLay(Byte(W->DrawControl()->LayControl.ActiveLay));
        Page().InsertText(T);
        return T;
    }
    void AddField(TDataField* F)
    {
        // A page starts without a list of data fields, and one test depends on that, so the list
        // is made only when a field is added.
        if (!Page().DataFieldList())
            Page().SetDataFields(new TDataFields);
        F->SetLay(Byte(W->DrawControl()->LayControl.ActiveLay));
        Page().InsertText(F);
    }
    // A click on the text, completed as the window completes it.
    void Pick(TGdrText* T)
    {
        // With a text on the cursor a click would place or stamp it instead of selecting, so the
        // cursor is emptied first.
        W->SetCurrentText(nullptr);
        Text(cf_Point, T->Position());
        Text(cf_Click, T->Position());
        // A failure leaves only Pick; the calling test goes on without the selection it expects.
        ASSERT_EQ(Sel().CurText, T);
    }
    // A page without a text list counts as having no texts.
    int TextCount() { return Page().Texts() ? Page().Texts()->Count() : 0; }
    // Steps are indexed from 0, so the default of 1 gives the newest step.
    String Title(int AFromEnd = 1) { return W->MainUndoList()->StepTitle(Steps() - AFromEnd); }

    String Box;
    TMainTextType Filter = tt_None;
    TTextCountRec Count{1, ns10, gs_Same};
    bool FailBoxRead = false;
    int BoxReads = 0;
};

TEST_F(TextToolTest, PlacingCountsTheNextTextOnByTheMode)
{
    struct TCase {
        TGetNameMode Mode;
        Integer Inc;
        const char* First;
        const char* Second;
        const char* Next;
    };
    // First is put into the box and placed by the first click, Second is placed by the second, and
    // Next is what then hangs on the cursor and stands in the box. Counting up by 2 gives X7, X9,
    // X11. The gs_Same row also has an increment of 2, which must have no effect.
    const TCase Cases[] = {{gs_CountUp, 2, "X7", "X9", "X11"},
                           {gs_Same, 2, "X7", "X7", "X7"},
                           {gs_CountDown, 1, "X7", "X6", "X5"}};
    for (const TCase& C : Cases) {
        // The case before leaves its Next text on the cursor; it has to go before a new one is
        // drawn.
        W->ClearCommandStatus(dm_Off);
        Count = {C.Inc, ns10, C.Mode};
        // The box is filled before cf_Draw, since the text that goes onto the cursor is taken from
        // it.
        Box = QString::fromLatin1(C.First);
        const std::string Before = Print();
        const int StepsBefore = Steps();
        const int TextsBefore = TextCount();
        Text(cf_Draw);
        ASSERT_NE(W->CurrentText(), nullptr);
        Text(cf_Point, {10000, 10000, 0});
        Text(cf_Point, {10000, 20000, 0});
        ASSERT_EQ(TextCount(), TextsBefore + 2);
        // New texts are appended, so the two of this case start at the old count.
        EXPECT_EQ(Page().Texts()->Items(TextsBefore)->TheText(), QString::fromLatin1(C.First));
        EXPECT_EQ(Page().Texts()->Items(TextsBefore + 1)->TheText(), QString::fromLatin1(C.Second));
        EXPECT_EQ(W->CurrentText()->TheText(), QString::fromLatin1(C.Next));
        EXPECT_EQ(Box, QString::fromLatin1(C.Next));
        EXPECT_EQ(Steps(), StepsBefore + 2);
        // Each click is a step of its own, so two undos bring back the page printed before the
        // case.
        WindowUndo(*W, 2);
        EXPECT_EQ(Print(), Before) << C.First;
    }
}

TEST_F(TextToolTest, TheFirstDataFieldOfAPageIsPlacedAndUndone)
{
    ASSERT_EQ(Page().DataFieldList(), nullptr);
    // A copy of the installed services, so that the box, filter and count hooks stay in place next
    // to the dialog.
    TTextToolServices S = TextToolServices();
    // Plays the dialog: the chosen data number goes into the window's link, from which the placed
    // field gets its 2, and true means that the user agreed.
    S.DataFieldDialog = [](TDocWindow& AWindow, bool APlacing) {
        EXPECT_TRUE(APlacing);
        AWindow.DataFieldLink()->SetCompareData(false);
        AWindow.DataFieldLink()->SetDataNo(2);
        return true;
    };
    SetTextToolServices(std::move(S));
    const std::string Before = Print();
    Text(cf_AltDraw);
    ASSERT_NE(W->CurrentText(), nullptr);
    Text(cf_Point, {10000, 10000, 0});
    ASSERT_NE(Page().DataFields(), nullptr);
    ASSERT_EQ(Page().DataFields()->Count(), 1);
    EXPECT_EQ(Page().DataFields()->GetItem(0)->DataNo(), 2);
    WindowUndo(*W, 1);
    // The list made for the first field is still there after the undo, only empty, and the page
    // prints the same as it did without a list.
    EXPECT_EQ(Page().DataFields()->Count(), 0);
    EXPECT_EQ(Print(), Before);
}

TEST_F(TextToolTest, StampingTakesOnlyTextsOfTheFilter)
{
    TGdrText* A = AddText(QStringLiteral("A"), {0, 0, 0});
    auto* Field = new TDataField(QStringLiteral("F"), 0, 25, 0, to_LB, 0, {40000, 0, 0});
    AddField(Field);
    Box = QStringLiteral("B");
    Text(cf_Draw);
    // The text is already on the cursor; with a filter set, the click stamps the text it hits
    // instead of placing a new one. The count therefore stays at 1 while a step is recorded.
    Filter = tt_FreeText;
    Text(cf_Point, A->Position());
    EXPECT_EQ(A->TheText(), QStringLiteral("B"));
    EXPECT_EQ(TextCount(), 1);
    EXPECT_EQ(Steps(), 1);
    // A data field is never stamped; with its filter nothing is placed either.
    Filter = tt_DataField;
    Text(cf_Point, Field->Position());
    EXPECT_EQ(Field->TheText(), QStringLiteral("F"));
    EXPECT_EQ(TextCount(), 1);
    EXPECT_EQ(Steps(), 1);
    // The symbol-name filter stamps a name and places nothing on empty space.
    TGdrSymbol* S = undotest::AddTwoPin(Page(), {80000, 0, 0});
    // Put on the active layer, named and made visible, so that a click at the position of the name
    // can hit it.
    S->SetLay(Byte(W->DrawControl()->LayControl.ActiveLay));
    S->SymbolTexts()->SetName(QStringLiteral("K1"));
    S->SymbolTexts()->SetNameVisible(true);
    Filter = tt_SymbolName;
    Text(cf_Point, S->SymbolTexts()->NameText()->Position());
    EXPECT_EQ(S->SymbolTexts()->StringName(), QStringLiteral("B"));
    Text(cf_Point, {0, 60000, 0});
    EXPECT_EQ(TextCount(), 1);
    // Five clicks were not five steps: only the stamping of A and of K1 was recorded, and the
    // clicks without effect left nothing to undo.
    EXPECT_EQ(Steps(), 2);
    WindowUndo(*W, 2);
    EXPECT_EQ(A->TheText(), QStringLiteral("A"));
    EXPECT_EQ(S->SymbolTexts()->StringName(), QStringLiteral("K1"));
}

TEST_F(TextToolTest, TheAllTextsFilterPicksASymbolsText)
{
    TGdrSymbol* S = undotest::AddTwoPin(Page(), {80000, 0, 0});
    S->SetLay(Byte(W->DrawControl()->LayControl.ActiveLay));
    S->SymbolTexts()->SetName(QStringLiteral("K1"));
    S->SymbolTexts()->SetNameVisible(true);
    std::vector<std::pair<TGdrText*, TMainTextType>> Told;
    TTextToolServices Services = TextToolServices();
    Services.TextSelected = [&](TGdrText& AText, TMainTextType AType, bool) {
        Told.emplace_back(&AText, AType);
    };
    SetTextToolServices(std::move(Services));
    // The test rests on the default of the fixture: with tt_None no kind of text is left out.
    ASSERT_EQ(Filter, tt_None);
    Pick(S->SymbolTexts()->NameText());
    EXPECT_TRUE(Sel().IsSymbolText);
    // A symbol's text is selected together with its owner, which the edits need to reach the
    // symbol.
    EXPECT_EQ(Sel().RefParent, S);
    // The main window hears of the selected text; a click on nothing tells it nothing.
    Text(cf_Point, {0, 90000, 0});
    Text(cf_Click, {0, 90000, 0});
    using TTold = std::vector<std::pair<TGdrText*, TMainTextType>>;
    // Pick makes two calls and the empty spot gets two more, yet one entry is expected: a selected
    // text is told once, and as the kind it has in its symbol.
    EXPECT_EQ(Told, (TTold{{S->SymbolTexts()->NameText(), tt_SymbolName}}));
}

TEST_F(TextToolTest, CountingASelectedTextKeepsTheBarsModeAlsoWhenTheChangeFails)
{
    TGdrText* T = AddText(QStringLiteral("K7"), {0, 0, 0});
    Pick(T);
    Count = {1, ns10, gs_CountUp};
    Box = QStringLiteral("K7");
    Text(cf_CountUp);
    EXPECT_EQ(Box, QStringLiteral("K8"));
    EXPECT_EQ(T->TheText(), QStringLiteral("K8"));
    // Counting works through the same record as the bar, so the mode is checked after the call and
    // not only the text.
    EXPECT_EQ(Count.TextIncMode, gs_CountUp);
    EXPECT_EQ(Steps(), 1);
    // The box cannot be read in the middle of the change: the mode is the bar's again.
    Pick(T);
    // Set after Pick, with BoxReads still at 0. The first read passes and the second throws, so
    // the failure falls inside the change and not ahead of it.
    FailBoxRead = true;
    // Counting down goes against the bar's gs_CountUp, so a mode changed for this call must come
    // back even when an exception ends it. The text must be untouched as well.
    EXPECT_THROW(Text(cf_CountDown), std::runtime_error);
    EXPECT_EQ(Count.TextIncMode, gs_CountUp);
    EXPECT_EQ(T->TheText(), QStringLiteral("K8"));
}

TEST_F(TextToolTest, EachEditOfASelectedTextIsOneStep)
{
    struct TCase {
        const char* Name;
        // The lambdas of the table capture nothing and get the fixture as an argument. They belong
        // to a class derived from TextToolTest and reach its members through a TextToolTest&,
        // which protected members would not allow.
        std::function<void(TextToolTest&, TGdrText*, TGdrText*)> Run;
        std::function<bool(TGdrText*, TGdrText*)> Done;
        // What the object list window is told (kind, lists); none for a swap.
        std::vector<std::pair<int, int>> Told;
    };
    const TCase Cases[] = {
        {"move",
         [](TextToolTest& F, TGdrText*, TGdrText*) {
             // Move, align and swap take two calls: the first, without a point, starts the mode,
             // and the second brings the point and finishes. The loop checks that M_Normal is back
             // afterwards.
             F.Text(cf_Move);
             F.Text(cf_Move, {5000, 7000, 0});
         },
         [](TGdrText* A, TGdrText*) {
             return A->Position() == T3DLongPoint{5000, 7000, 0};
         },
         {{1, 256}}},
        {"align",
         [](TextToolTest& F, TGdrText*, TGdrText* B) {
             F.Text(cf_Align);
             F.Text(cf_Align, B->Position());
         },
         [](TGdrText* A, TGdrText*) {
             // A takes the Y of B, 3000, and keeps its own X, 0.
             return A->Position() == T3DLongPoint{0, 3000, 0};
         },
         {{1, 256}}},
        {"swap",
         [](TextToolTest& F, TGdrText*, TGdrText* B) {
             F.Text(cf_Swop);
             F.Text(cf_Swop, B->Position());
         },
         [](TGdrText* A, TGdrText* B) {
             // Free texts trade places.
             return A->Position() == T3DLongPoint{40000, 3000, 0} &&
                    B->Position() == T3DLongPoint{0, 0, 0};
         },
         {}},
        {"hide",
         [](TextToolTest& F, TGdrText*, TGdrText*) { F.Text(cf_Invisible); },
         [](TGdrText* A, TGdrText*) { return !A->Visible(); },
         {{1, 256}}},
        {"negate",
         [](TextToolTest& F, TGdrText*, TGdrText*) { F.Text(cf_NegateText); },
         [](TGdrText* A, TGdrText*) {
             // The text is set between two characters of code 171, the same one on both sides.
             return A->TheText() == QString(QChar(171)) + u'A' + QChar(171);
         },
         {{1, 510}}},
        {"change",
         [](TextToolTest& F, TGdrText*, TGdrText*) {
             F.Box = QStringLiteral("Z");
             F.Text(cf_Change);
         },
         [](TGdrText* A, TGdrText*) { return A->TheText() == QStringLiteral("Z"); },
         {{1, 510}}},
        {"delete",
         [](TextToolTest& F, TGdrText*, TGdrText*) { F.Text(cf_Delete); },
         [](TGdrText*, TGdrText*) { return true; },
         {{0, 256}}},
    };
    std::vector<std::pair<int, int>> Told;
    // The hook writes into a local of this test, so it is emptied at the end.
    SetObjectListWindowNotify(
        [&Told](TDocWindow&, int AKind, int AMask, TObject*) { Told.emplace_back(AKind, AMask); });
    TGdrText* A = AddText(QStringLiteral("A"), {0, 0, 0});
    TGdrText* B = AddText(QStringLiteral("B"), {40000, 3000, 0});
    for (const TCase& C : Cases) {
        const std::string Before = Print();
        const int StepsBefore = Steps();
        // Pick comes before the clearing, so that what the clicks may tell is not counted as part
        // of the edit.
        Pick(A);
        Told.clear();
        C.Run(*this, A, B);
        // Compared before the undo, which could add entries of its own.
        EXPECT_EQ(Told, C.Told) << C.Name;
        EXPECT_EQ(Steps(), StepsBefore + 1) << C.Name;
        EXPECT_NE(Print(), Before) << C.Name;
        // For the delete case this says yes without looking at A, which is off the page by then;
        // the changed print and the single step are its proof.
        EXPECT_TRUE(C.Done(A, B)) << C.Name;
        EXPECT_EQ(W->CommandMode(), M_Normal) << C.Name;
        // All cases share A and B, and their expected positions count from the starting places, so
        // each edit is taken back before the next one.
        WindowUndo(*W, 1);
        EXPECT_EQ(Print(), Before) << C.Name;
    }
    SetObjectListWindowNotify({});
}

// A placed text is announced to the object list window with itself; renaming a symbol through
// its name text updates the available-symbols window and fires the window's event; texts of
// the types the settings name, longer than three characters, join the box's completions.
TEST_F(TextToolTest, ListWindowsAndTheBoxsCompletionsHearOfTexts)
{
    std::vector<std::tuple<int, int, TObject*>> Told;
    SetObjectListWindowNotify([&Told](TDocWindow&, int AKind, int AMask, TObject* AObject) {
        Told.emplace_back(AKind, AMask, AObject);
    });
    QStringList Completions;
    int Refreshed = 0;
    TEditorDialogs2Services Dialogs = EditorDialogs2Services();
    Dialogs.RefreshTextLinkDialog = [&Refreshed](TDocWindow&) { ++Refreshed; };
    SetEditorDialogs2Services(Dialogs);
    TTextToolServices Services = TextToolServices();
    Services.AddCompletion = [&Completions](const String& AText) { Completions << AText; };
    SetTextToolServices(std::move(Services));
    // Defs() is shared beyond this test, so the old set is kept and put back at the end.
    const TMainTextTypeSet OldAutoCom = Defs()->AutoComTexts();
    TMainTextTypeSet AutoCom;
    AutoCom.Include(tt_FreeText);
    Defs()->SetAutoComTexts(AutoCom);

    Box = QStringLiteral("ABCD");
    Text(cf_Draw);
    Text(cf_Point, {10000, 10000, 0});
    ASSERT_EQ(TextCount(), 1);
    using TTold = std::vector<std::tuple<int, int, TObject*>>;
    // A placement is told with the text itself, while the change further down is told with a null
    // object.
    EXPECT_EQ(Told, (TTold{{2, 256, Page().Texts()->Items(0)}}));
    W->ClearCommandStatus(dm_Off);
    // Both entries are made by cf_Change. ABC has three characters and stays out, WXYZ has four
    // and gets in. ABCD, placed above, has four as well but is not expected in the list: only
    // changes add to the completions.
    for (const char* Entry : {"ABC", "WXYZ"}) {
        Pick(Page().Texts()->Items(0));
        Box = QString::fromLatin1(Entry);
        Text(cf_Change);
    }
    EXPECT_EQ(Completions, (QStringList{QStringLiteral("WXYZ")})) << "three characters are too few";

    TGdrSymbol* S = undotest::AddTwoPin(Page(), {80000, 0, 0});
    S->SetLay(Byte(W->DrawControl()->LayControl.ActiveLay));
    S->SymbolTexts()->SetName(QStringLiteral("K1"));
    S->SymbolTexts()->SetNameVisible(true);
    TAreaToolServices Area = AreaToolServices();
    std::vector<std::pair<int, QStringList>> Updates;
    // The window has to count as open, or there would be nobody to send the update to.
    Area.AvailListWindowOpen = [](TDocWindow&) { return true; };
    Area.AvailListWindowSetUpdate = [&Updates](TDocWindow&, int AKind, const QStringList& ANames) {
        Updates.emplace_back(AKind, ANames);
    };
    SetAreaToolServices(Area);
    struct TListener : TObject {
        std::vector<TGdrSymbol*> Symbols;
        void Changed(TObject*, TEventInfo* AInfo)
        {
            // The event can carry other kinds of information; only the one about available symbols
            // is recorded.
            if (auto* I = dynamic_cast<TEventInfoAvailSymbolsChanged*>(AInfo))
                Symbols.push_back(I->Symbol());
        }
    } Listener;
    // Kept in a variable because Exclude needs the same handler that was included.
    const TNotifyEventObj Handler(&Listener, &TListener::Changed);
    W->OnAvailSymbolsChangedMC()->Include(Handler);
    // The entry of the first placement and those of the two changes are dropped, so that only the
    // renaming is compared below.
    Told.clear();
    Pick(S->SymbolTexts()->NameText());
    Box = QStringLiteral("K2");
    Text(cf_Change);
    // The listener is a local and the window outlives it, so it is taken off the event before the
    // test ends.
    W->OnAvailSymbolsChangedMC()->Exclude(Handler);
    EXPECT_EQ(S->SymbolTexts()->StringName(), QStringLiteral("K2"));
    ASSERT_EQ(Updates.size(), 1u);
    EXPECT_EQ(Updates[0].first, 4);
    // The full name is read after the change, so the update has to carry the new name and not the
    // one with K1.
    EXPECT_EQ(Updates[0].second, QStringList{S->SymbolTexts()->StringFullName()});
    EXPECT_EQ(Listener.Symbols, std::vector<TGdrSymbol*>{S});
    EXPECT_EQ(Told, (TTold{{1, 510, nullptr}}));
    // The three are the changes to ABC, to WXYZ and to K2; placing ABCD did not refresh the
    // dialog.
    EXPECT_EQ(Refreshed, 3) << "the linked-texts dialog reads its texts after each change";

    // These hooks hold references to locals of the test, so none may stay installed after it.
    SetEditorDialogs2Services({});
    SetAreaToolServices({});
    Defs()->SetAutoComTexts(OldAutoCom);
    SetObjectListWindowNotify({});
}

// A copied data field pasted in another window is linked to that window's project (with its
// data number); pasted in the window it was copied in it keeps its link.
// A click on a cloud's text puts it into the box instead of telling the main window; a change
// of it keeps its case where the drawing writes function texts in upper case. Every click tells
// an open linked-texts dialog what it found: nil for nothing and for a text that cannot be linked.
TEST_F(TextToolTest, ACloudsTextGoesIntoTheBoxAndKeepsItsCaseAndTheLinkDialogFollowsClicks)
{
    // Only function texts are switched to upper case, the kind that both part lines below carry.
    W->Drawing()->UpperCaseTexts[std::size_t(tt_SymbolFunction)] = true;
    // Draws a closed frame of 20000 by 10000, whose last point repeats the first, with its
    // function text in the middle. For a corner at 10000, 10000 the text is at 20000, 15000. The
    // arc line is the only difference between the cloud and the plain frame.
    const auto PartLine = [&](const T3DLongPoint& ALow, bool ACloud, const char* AText) {
        TGdrLine* L = undotest::AddWire(Page(), {ALow,
                                                 {ALow.X + 20000, ALow.Y, 0},
                                                 {ALow.X + 20000, ALow.Y + 10000, 0},
                                                 {ALow.X, ALow.Y + 10000, 0},
                                                 ALow});
        L->SetElectrical(false);
        if (ACloud)
            L->SetArcLine();
        // The switch comes first because it gives the line its texts; the next line takes the
        // function text from them.
        L->PartLineSwitch(W->Drawing()->DefTexts(), 1);
        TGdrText* T = L->LineTexts()->GetSymbText(tt_SymbolFunction);
        T->SetTheText(QString::fromUtf8(AText));
        T->SetPosition({ALow.X + 10000, ALow.Y + 5000, 0});
        T->SetLay(Byte(W->DrawControl()->LayControl.ActiveLay));
        T->SetVisible(true);
        return T;
    };
    TGdrText* Cloud = PartLine({10000, 10000, 0}, true, "Rev a");
    TGdrText* Plain = PartLine({10000, 60000, 0}, false, "pump b");
    TGdrText* Free = AddText(QStringLiteral("free"), {60000, 10000, 0});
    auto* Field = new TDataField(QStringLiteral("field"), 0, 25, 0, to_LB, 0, {60000, 60000, 0});
    AddField(Field);

    std::vector<TGdrText*> Selected;
    std::vector<TGdrText*> Followed;
    TTextToolServices Services = TextToolServices();
    Services.TextSelected = [&Selected](TGdrText& AText, TMainTextType, bool) {
        Selected.push_back(&AText);
    };
    SetTextToolServices(std::move(Services));
    TEditorDialogs2Services Dialogs = EditorDialogs2Services();
    Dialogs.FollowTextLinkDialog = [&Followed](TDocWindow&, TGdrText* AText, TObject*) {
        Followed.push_back(AText);
    };
    SetEditorDialogs2Services(Dialogs);

    // A value that neither text has, so that the box shows whether the click wrote into it.
    Box = QStringLiteral("before");
    Pick(Cloud);
    EXPECT_EQ(Box, QStringLiteral("Rev a"));
    EXPECT_TRUE(Selected.empty());
    Pick(Plain);
    EXPECT_EQ(Selected, std::vector<TGdrText*>{Plain});
    // The click on the plain frame's text was told to the main window and left the box with the
    // text of the cloud.
    EXPECT_EQ(Box, QStringLiteral("Rev a"));

    const struct {
        TGdrText* Text;
        const char* Typed;
        // Both entries are typed in lower case, so the drawing's setting shows in the second
        // result and its exception in the first.
        const char* Result;
    } Changes[] = {{Cloud, "rev c", "rev c"}, {Plain, "pump d", "PUMP D"}};
    for (const auto& C : Changes) {
        Pick(C.Text);
        // The entry has to be waiting before cf_KeyBoard runs, as the call takes it in place of
        // the user's typing.
        Typed.push_back(QString::fromUtf8(C.Typed));
        Text(cf_KeyBoard);
        EXPECT_EQ(C.Text->TheText(), QString::fromUtf8(C.Result)) << C.Typed;
    }

    // The clicks on the part lines were followed too, so the record starts again here.
    Followed.clear();
    Pick(Free);
    Text(cf_Point, Field->Position());
    W->ClearSelectStatus(true);
    Text(cf_Point, {150000, 150000, 0});
    // Three finds, three entries: Pick adds only one although it makes two calls, then come the
    // data field and the empty spot, both as null.
    EXPECT_EQ(Followed, (std::vector<TGdrText*>{Free, nullptr, nullptr}))
        << "a data field cannot be linked";
    // Only this hook is emptied, since it refers to a local; the others stay as they were
    // installed.
    Dialogs.FollowTextLinkDialog = {};
    SetEditorDialogs2Services(Dialogs);
}

TEST_F(TextToolTest, ADataFieldPastedInAnotherWindowReadsThatWindowsProject)
{
    // Notes each field it is asked to link together with the data number it has at that moment;
    // the page and area calls do nothing.
    struct TRecordingLink final : TObject, IPageDataLink {
        std::vector<std::pair<TDataField*, Integer>>* Linked = nullptr;
        void LinkDataFields(TDataFields* AFields) override
        {
            for (int I = 0; I < AFields->Count(); ++I)
                Linked->emplace_back(AFields->GetItem(I), AFields->GetItem(I)->DataNo());
        }
        void LinkPageDataFields(TDocPage*) override {}
        void LinkAreaDataFields(TDrawingObjects*) override {}
    };
    std::vector<std::pair<TDataField*, Integer>> Linked;
    const TDataLinkServices Old = DataLinkServices();
    TDataLinkServices Links;
    Links.Create = [&Linked](TDrawing*) {
        auto* L = new TRecordingLink;
        L->Linked = &Linked;
        return TServicePtr<TObject>(L, [](TObject* O) { delete O; });
    };
    // Installed only while Other is built, so that Other gets the recording link and the fixture's
    // window, built earlier, does not.
    SetDataLinkServices(Links);
    auto Other = std::make_unique<TDocWindow>();
    SetDataLinkServices(Old);
    ASSERT_NE(Other->PageDataLink(), nullptr);
    Other->ChangeCommand(c_Text, true);

    auto* F = new TDataField(QStringLiteral("F"), 0, 25, 0, to_LB, 0, {10000, 0, 0});
    F->SetDataNo(19);
    AddField(F);
    // The source is the fixture's window and the target is Other, so the paste crosses projects
    // and has to link.
    Host.SetPasteObject(*W, *F, false, false, &Page(), 2);
    CallCommandHandler(hk_Text, *Other, T3DLongPoint{}, cf_Paste, mbLeft);
    ASSERT_NE(Other->CurrentText(), nullptr);
    ASSERT_EQ(Linked.size(), 1u);
    // The linked field is the one on Other's cursor, not F, and it already carries the 19 when the
    // link is made.
    EXPECT_EQ(Linked[0].first, Other->CurrentText());
    EXPECT_EQ(Linked[0].second, 19);
    // Copied and pasted in the window with the link: the field keeps what it has.
    Other->ClearCommandStatus(dm_Off);
    Linked.clear();
    // F still lies on the page of the first window; what counts is the window named as the source,
    // which now is also the target.
    Host.SetPasteObject(*Other, *F, false, false, Other->CurPage(), 2);
    CallCommandHandler(hk_Text, *Other, T3DLongPoint{}, cf_Paste, mbLeft);
    ASSERT_NE(Other->CurrentText(), nullptr);
    EXPECT_TRUE(Linked.empty());
    // The pasted text is let go before Other ends with this scope.
    Other->ClearCommandStatus(dm_Off);
}

// A pin's text as paste data goes onto the page as a free text: the page holds no other kind,
// and the paste raised an error whose box then ended the program.
TEST_F(TextToolTest, APastedPinTextIsPlacedAsAFreeText)
{
    TGdrText Pin(QStringLiteral("13"), 0, 25, 0, to_LB, 0, {0, 0, 0});
    Pin.SetTextType(tt_PinName);
    Host.SetPasteObject(*W, Pin, false, false, &Page(), 2);
    const int Before = TextCount();
    Text(cf_Paste);
    ASSERT_NE(W->CurrentText(), nullptr);
    // The click puts the text onto the page, and this is where its kind has to be one the page
    // accepts.
    EXPECT_NO_THROW(Text(cf_Point, {20000, 20000, 0}));
    ASSERT_EQ(TextCount(), Before + 1);
    // Only the kind changes on the way; the text is still 13.
    EXPECT_EQ(Page().Texts()->Items(TextCount() - 1)->TextType(), tt_FreeText);
    EXPECT_EQ(Page().Texts()->Items(TextCount() - 1)->TheText(), QStringLiteral("13"));
}

TEST_F(TextToolTest, DrawOrderOfIndexFieldsAndTextsWithNothingOver)
{
    // Five fields 20000 apart, from X 0 to 80000, each showing its own index. Only the one at
    // index 3 gets data number 19, the others get 1.
    for (int I = 0; I < 5; ++I) {
        auto* F = new TDataField(QString::number(I), 0, 25, 0, to_LB, 0, {I * 20000, 0, 0});
        F->SetDataNo(I == 3 ? 19 : 1);
        AddField(F);
    }
    TDataFields* Fields = Page().DataFields();
    TGdrText* Nineteen = Fields->Items(3);
    Pick(Nineteen);
    Text(cf_ToBack);
    // The place in the list is the draw order, with index 0 at the back, so the field goes from 3
    // to 0 in one call.
    EXPECT_EQ(Fields->IndexOf(Nineteen), 0);
    EXPECT_EQ(Title(), TMainUndoList::MakeTitle(2555, 2323, QStringLiteral("\"3\"")));
    // Back at 3, the single step below starts from the same place and must end at 2.
    WindowUndo(*W, 1);
    ASSERT_EQ(Fields->IndexOf(Nineteen), 3);
    Pick(Nineteen);
    Text(cf_StepBack);
    EXPECT_EQ(Fields->IndexOf(Nineteen), 2);
    EXPECT_EQ(Title(), TMainUndoList::MakeTitle(2557, 2323, QStringLiteral("\"3\"")));
    // A free text with nothing over it stays and records nothing.
    TGdrText* T = AddText(QStringLiteral("T"), {0, 50000, 0});
    // Taken after the text is added and before it is picked, so a step recorded by the selection
    // would show as well.
    const int StepsBefore = Steps();
    Pick(T);
    Text(cf_StepForward);
    EXPECT_EQ(Steps(), StepsBefore);
}

} // namespace

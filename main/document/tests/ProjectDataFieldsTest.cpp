/*
 * Exercises how a drawing keeps its named user data fields in step with their values, and how it
 * handles data field links, linked texts and tagged data. The fixture builds a drawing with two
 * project names, three page names and two pages whose values encode page and index, so a value
 * that lands in the wrong slot shows at once. Each test changes the drawing and then compares name
 * lists and value lists as plain string lists. The missing-fields dialog and the undo hooks are
 * set through global functions, so the fixture clears both when a test ends.
 */
#include "DocumentTestHelpers.h"

#include "designations/ReferenceIDs.h"
#include "document/DocDataFields.h"
#include "document/ProjectGenerator.h"
#include "document/ProjectUndo.h"
#include "main/model/tests/ModelTestSupport.h"
#include "main/symbols/tests/SymbolTestHelpers.h"
#include "model/GdrText.h"
#include "model/Texts.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/Connections.h"
#include "symbols/DataFields.h"
#include "symbols/RegisterSymbols.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <gtest/gtest.h>

#include <limits>

using namespace doctest;

namespace {

// A null list gives an empty result, so a comparison fails with readable output instead of
// crashing the test.
QStringList Lines(const TStrings* AList)
{
    QStringList R;
    for (int I = 0; AList && I < AList->Count(); ++I)
        R << AList->Strings(I);
    return R;
}

// A header symbol whose data fields are (number, name) pairs.
TGdrSymbol* HeaderWith(std::initializer_list<std::pair<Integer, const char*>> AFields)
{
    // The symbol is of header type with a single pin. Field numbers may repeat, since several
    // tests give two fields the same number and tell them apart by name or position.
    auto* Lib = symtest::MakeLibType("HEAD", st_Head, {{{0, 0, 0}, "1"}});
    auto* Fields = new TDataFields;
    for (const auto& [No, Name] : AFields) {
        auto* F = new TDataField(Name, 0, 250, 0, to_LB, 0, {0, 0, 0});
        F->SetDataNo(No);
        Fields->InsertText(F);
    }
    Lib->SetDataFields(Fields);
    return new TGdrSymbol(Lib, true, true);
}

// Start state for each test: project values v1 and v2 under P1 and P2, and page values such as
// "12" for page index 1, value index 2.
struct ProjectDataFieldsTest : ::testing::Test {
    ProjectDataFieldsTest()
    {
        RegisterSymbols();
        D = NewDrawing({"P1", "P2"}, {"X", "Y", "Z"});
        AddPages(*D, {"1", "2"});
        for (int I = 0; I < 2; ++I) {
            TDocPage* P = D->Pages()->Page(I);
            // The value list is sized to the three page names before the loop below writes to
            // indexes 0 to 2.
            D->AdjustUserDataCount(P, nullptr);
            for (int V = 0; V < 3; ++V)
                P->LocalUserData()->SetStrings(V, QStringLiteral("%1%2").arg(I).arg(V));
        }
        D->ProjectUserData()->SetStrings(0, "v1");
        D->ProjectUserData()->SetStrings(1, "v2");
    }
    ~ProjectDataFieldsTest() override
    {
        // Tests register lambdas that capture their own locals by reference. Clearing the
        // callbacks here keeps a later test from calling into a dead stack frame, also when the
        // test body returned early on a failed assertion.
        SetMissingFieldsDialog({});
        SetProjectUndoHooks({});
    }
    modeltest::TTestSettings Settings;
    std::unique_ptr<TDrawing> D;
};

} // namespace

TEST_F(ProjectDataFieldsTest, ProjectNamesAndValuesMoveTogether)
{
    // Index 99 is far past the end, so the name is appended, and its value slot is created empty
    // at the same position.
    D->InsertProjectData(99, "P3");
    EXPECT_EQ(Lines(D->ProjectAskData()), QStringList({"P1", "P2", "P3"}));
    EXPECT_EQ(Lines(D->ProjectUserData()), QStringList({"v1", "v2", ""}));
    D->InsertProjectData(0, "P0");
    EXPECT_EQ(Lines(D->ProjectUserData()), QStringList({"", "v1", "v2", ""}));
    // Moving index 1 to 2 turns P0, P1, P2, P3 into P0, P2, P1, P3, and v1 travels with P1.
    D->MoveProjectData(1, 2);
    EXPECT_EQ(Lines(D->ProjectAskData()), QStringList({"P0", "P2", "P1", "P3"}));
    EXPECT_EQ(Lines(D->ProjectUserData()), QStringList({"", "v2", "v1", ""}));
    // With four names the valid indexes are 0 to 3. A move to 4 and removals at 4 and -1 are
    // ignored without an exception, as the unchanged order after the next removal confirms.
    D->MoveProjectData(1, 4);
    D->RemoveProjectData(4);
    D->RemoveProjectData(-1);
    EXPECT_EQ(D->ProjectAskData()->Count(), 4);
    D->RemoveProjectData(0);
    EXPECT_EQ(Lines(D->ProjectAskData()), QStringList({"P2", "P1", "P3"}));
    EXPECT_EQ(Lines(D->ProjectUserData()), QStringList({"v2", "v1", ""}));
}

TEST_F(ProjectDataFieldsTest, PageNamesAndEveryPagesValuesMoveTogether)
{
    // The names belong to the drawing but the values to each page, so one move must reorder the
    // lists of both pages: 00, 01, 02 becomes 02, 00, 01 on the first.
    D->MoveLocalData(2, 0);
    EXPECT_EQ(Lines(D->LocalAskData()), QStringList({"Z", "X", "Y"}));
    EXPECT_EQ(Lines(D->Pages()->Page(0)->LocalUserData()), QStringList({"02", "00", "01"}));
    EXPECT_EQ(Lines(D->Pages()->Page(1)->LocalUserData()), QStringList({"12", "10", "11"}));
    // The target equals the count of three, so nothing moves.
    D->MoveLocalData(0, 3);
    EXPECT_EQ(Lines(D->LocalAskData()), QStringList({"Z", "X", "Y"}));
    D->InsertLocalData(7, "W");
    EXPECT_EQ(Lines(D->Pages()->Page(1)->LocalUserData()), QStringList({"12", "10", "11", ""}));
    // Removes X, which now stands at index 1, and with it "00" on the first page. The empty value
    // that came with W stays last.
    D->RemoveLocalData(1);
    EXPECT_EQ(Lines(D->LocalAskData()), QStringList({"Z", "Y", "W"}));
    EXPECT_EQ(Lines(D->Pages()->Page(0)->LocalUserData()), QStringList({"02", "01", ""}));
    D->RemoveLocalData(3);
    EXPECT_EQ(D->LocalAskData()->Count(), 3);
}

TEST_F(ProjectDataFieldsTest, MissingNamesOfInsertedPages)
{
    // X is known to both drawings, while Room is known to the other one alone. Its header adds
    // fields numbered 20, which are looked up among the page names, and 10, which are looked up
    // among the project names. The field numbered 5 never turns up as missing.
    auto Other = NewDrawing({}, {"X", "Room"});
    AddPages(*Other, {"1"});
    (void)Other->Pages()->Page(0)->SetPageHeaders(
        1, HeaderWith({{20, "Hall"}, {10, "Client"}, {10, "P1"}, {5, "Ignored"}}));
    const auto Unchanged = [&] {
        return Lines(D->LocalAskData()) == QStringList({"X", "Y", "Z"}) &&
               D->ProjectAskData()->Count() == 2;
    };
    // Unregistered, the question is answered Cancel.
    EXPECT_FALSE(D->CheckProjectAndPageDataFields(false, Other.get(), true));
    EXPECT_TRUE(Unchanged());

    // The separator shows which list a name was reported in, so a project name offered as a page
    // name would fail the comparison.
    QStringList Asked;
    SetMissingFieldsDialog([&](const TStrings* AProject, const TStrings* ALocal) {
        Asked = Lines(AProject) + QStringList{"|"} + Lines(ALocal);
        return MissingFieldsNo;
    });
    // Answering No lets the operation go on, hence true, but adds nothing. Cancel above returned
    // false. P1 is not asked about because the drawing already has it.
    EXPECT_TRUE(D->CheckProjectAndPageDataFields(false, Other.get(), true));
    EXPECT_EQ(Asked, QStringList({"Client", "|", "Hall", "Room"}));
    EXPECT_TRUE(Unchanged());

    // With true as first argument the missing names are added without a question. With false as
    // last argument Room, which stands just in the other drawing's own name list, is left out,
    // while Hall from the header is still taken.
    EXPECT_TRUE(D->CheckProjectAndPageDataFields(true, Other.get(), false));
    EXPECT_EQ(Lines(D->LocalAskData()), QStringList({"X", "Y", "Z", "Hall"}));
    EXPECT_EQ(Lines(D->ProjectAskData()), QStringList({"P1", "P2", "Client"}));
    EXPECT_EQ(Lines(D->ProjectUserData()), QStringList({"v1", "v2", ""}));
    // New names extend the value lists of existing pages too, so the indexes of names and values
    // still agree.
    EXPECT_EQ(Lines(D->Pages()->Page(1)->LocalUserData()), QStringList({"10", "11", "12", ""}));

    // Nothing missing: no question.
    SetMissingFieldsDialog([](const TStrings*, const TStrings*) -> int {
        ADD_FAILURE() << "asked";
        return MissingFieldsCancel;
    });
    // Room is still unknown here, but the last argument keeps it out of the check, so the dialog
    // must stay silent.
    EXPECT_TRUE(D->CheckProjectAndPageDataFields(false, Other.get(), false));
}

TEST_F(ProjectDataFieldsTest, DataFieldLinksFromStoredIndexes)
{
    TGeneratedProjectShape Shape;
    Shape.Pages = 2;
    Shape.SymbolsPerPage = 2;
    Shape.WiresPerPage = 0;
    Shape.TextsPerPage = 0;
    modeltest::StrokeFont();
    auto G = MakeGeneratedProject(Shape);
    TGdrSymbol* Header = HeaderWith({{1, "a"}, {1, "b"}, {1, "c"}, {1, "d"}});
    (void)G->Pages()->Page(0)->SetPageHeaders(1, Header);
    TDataFields& F = *Header->DataFields();
    // Stored link indexes count from 1, whereas the lists count from 0: (2, 2, 1) means Page(1),
    // Symbol(1) and connection item 0.
    const auto Store = [&](int AField, Integer APage, Integer ASymbol, Integer AConn) {
        F.GetItem(AField)->SetLinkPageIndex(APage);
        F.GetItem(AField)->SetLinkSymbolIndex(ASymbol);
        F.GetItem(AField)->SetLinkConnectionIndex(AConn);
    };
    Store(0, 2, 2, 1);
    // Page 0 means no link, and page 3 lies past the two pages. Neither may leave a partial link
    // behind.
    Store(1, 0, 1, 1);
    Store(2, 3, 1, 1);
    // The page exists but its ninth symbol does not, so the page link is made and the symbol link
    // stays null.
    Store(3, 1, 9, 1);
    G->CreateDataFieldLinks();

    TDocPage* Second = G->Pages()->Page(1);
    TGdrSymbol* Target = Second->Symbols()->Symbol(1);
    EXPECT_EQ(F.GetItem(0)->LinkPage(), Second);
    EXPECT_EQ(F.GetItem(0)->LinkSymbol(), Target);
    EXPECT_EQ(F.GetItem(0)->LinkConnection(), Target->Connections()->GetItem(0));
    for (int I : {1, 2}) {
        SCOPED_TRACE(I);
        EXPECT_EQ(F.GetItem(I)->LinkPage(), nullptr);
        EXPECT_EQ(F.GetItem(I)->LinkSymbol(), nullptr);
        EXPECT_EQ(F.GetItem(I)->LinkConnection(), nullptr);
    }
    EXPECT_EQ(F.GetItem(3)->LinkPage(), G->Pages()->Page(0));
    EXPECT_EQ(F.GetItem(3)->LinkSymbol(), nullptr);

    // The way back from pointers to stored indexes. Starting at -1 shows that the call writes all
    // three, and an unlinked field must overwrite the earlier 2, 2, 1 with zeros.
    Integer P = -1, S = -1, C = -1;
    EXPECT_TRUE(G->GetDataFieldLinkIndexes(F.GetItem(0), P, S, C));
    EXPECT_EQ(std::tuple(P, S, C), std::tuple(2, 2, 1));
    EXPECT_FALSE(G->GetDataFieldLinkIndexes(F.GetItem(1), P, S, C));
    EXPECT_EQ(std::tuple(P, S, C), std::tuple(0, 0, 0));
}

TEST_F(ProjectDataFieldsTest, LinkedTexts)
{
    modeltest::StrokeFont();
    const auto AddText = [&](int APage, Integer ALinkID) {
        auto* T = new TGdrText("old", 0, 250, 0, to_LB, 0, {0, 0, 0});
        T->SetTextType(tt_FreeText);
        T->SetLinkID(ALinkID);
        D->Pages()->Page(APage)->InsertText(T);
        return T;
    };
    // A, B and C share link ID 4 across both pages, while Lone is the sole text with ID 9.
    TGdrText* A = AddText(0, 4);
    TGdrText* B = AddText(0, 4);
    TGdrText* C = AddText(1, 4);
    TGdrText* Lone = AddText(1, 9);
    // The time is zeroed so that the later check can tell that changing C touched its page.
    D->Pages()->Page(1)->SetPageTime(0);

    struct TItem {
        TDocPage* Page;
        String Before;
        TGdrText* Text;
    };
    std::vector<TItem> Undo;
    TObject UndoList;
    // Without the editing layer's hook (the start-up registers it) nothing changes.
    SetProjectUndoHooks({});
    EXPECT_THROW(D->UpdateLinkedTexts(A, &UndoList, "new"), EInvalidOpException);
    EXPECT_EQ(B->TheText(), "old");
    SetProjectUndoHooks({[] { return std::make_unique<TObject>(); },
                         [&](TObject* AList, int AFunction, TDocPage* APage,
                             std::unique_ptr<TObject> ACopy, TObject* AObject) {
                             EXPECT_EQ(AList, &UndoList);
                             EXPECT_EQ(AFunction, puf_Change);
                             // The copy is destroyed when the hook returns, so its text is read
                             // now. It must still be "old", which proves that the copy was taken
                             // before the change.
                             Undo.push_back({APage, static_cast<TGdrText*>(ACopy.get())->TheText(),
                                             static_cast<TGdrText*>(AObject)});
                         }});
    EXPECT_TRUE(D->UpdateLinkedTexts(A, &UndoList, "new"));
    EXPECT_EQ(A->TheText(), "old") << "the caller changes its own text";
    EXPECT_EQ(B->TheText(), "new");
    EXPECT_EQ(C->TheText(), "new");
    // Two entries, for B and C. A is the text being edited and is neither changed nor recorded
    // here.
    ASSERT_EQ(Undo.size(), 2u);
    EXPECT_EQ(Undo[0].Text, B);
    EXPECT_EQ(Undo[0].Before, "old");
    EXPECT_EQ(Undo[1].Page, D->Pages()->Page(1));
    EXPECT_NE(D->Pages()->Page(1)->PageTime(), 0);

    // A text with no partner left has nothing to update: the call returns false, resets the link
    // ID to 0 and leaves the text alone.
    EXPECT_FALSE(D->UpdateLinkedTexts(Lone, nullptr, "x"));
    EXPECT_EQ(Lone->LinkID(), 0);
    EXPECT_EQ(Lone->TheText(), "old");

    D->MaxTextLinkId = 41;
    EXPECT_EQ(D->GetNewTextLinkID(), 42);
    // The next ID is the maximum plus one, so at the top of the integer range the call must throw
    // rather than wrap to a negative ID.
    D->MaxTextLinkId = std::numeric_limits<Integer>::max();
    EXPECT_THROW(D->GetNewTextLinkID(), EIntOverflow);
}

TEST_F(ProjectDataFieldsTest, NamesInUseAndTheProjectWideDataList)
{
    auto* H = HeaderWith({{310, "Printed"}, {20, "X"}});
    (void)D->Pages()->Page(1)->SetPageHeaders(2, H);
    EXPECT_TRUE(D->DataFieldInUse(310, ""));
    // For number 20 the name counts as well: X is found in the header, Y is not.
    EXPECT_TRUE(D->DataFieldInUse(20, "X"));
    EXPECT_FALSE(D->DataFieldInUse(20, "Y"));

    D->Pages()->Page(0)->SetTitle("<T/@3>");
    EXPECT_TRUE(D->SetDataTagNos());
    // The list alternates tag number and text, so "3", "Cover" fills the title that carries tag 3.
    // Reading back yields the same pair, so the tag outlives the replacement of the visible title.
    TStringList Values;
    Values.Add("3");
    Values.Add("Cover");
    EXPECT_TRUE(D->SetDataList(0, &Values));
    EXPECT_EQ(D->Pages()->Page(0)->Title(), "Cover");
    TTagStrings Read;
    Integer Next = 0;
    D->GetDataList(0, &Read, nullptr, D->ReferenceIDs()->Syntax(), Next);
    EXPECT_EQ(Lines(&Read), QStringList({"3", "Cover"}));
}

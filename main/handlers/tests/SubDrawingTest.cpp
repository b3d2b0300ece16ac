// Sub-drawing files placed as areas: read back after placing, refused when damaged, and their
// insertion points lining them up on a page's rail.

#include "HandlerTestWindow.h"

#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindowFileServices.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "handlers/AreaHandler.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "model/GdrText.h"
#include "symbols/GeneratedLibType.h"
#include "symbols/LibType.h"
#include "symbols/SymbolList.h"
#include "tests/testmain/TestSupport.h"

namespace {

using namespace handlertest;
using mrltest::TempDir;
using mrltest::WaitLimitMs;

// Each test writes a small project into Dir with the program's own writer, loads it with
// BeginPlaceSubDrawing or InsertSubDrawing, and checks the open window's page. A loaded file
// becomes the window's current area; a cf_Point through Area then places its objects as one undo
// step. The fingerprint from Print shows whether the page changed at all.
class SubDrawingTest : public HandlerTest {
protected:
    // A one-page project written by the program's writer; AFill puts the objects on its page.
    String Write(const QString& AName, const std::function<void(TDrawing&, TDocPage&)>& AFill,
                 int APages = 1)
    {
        auto Sub = doctest::NewDrawing();
        QStringList Numbers;
        // Pages are numbered from 1, so APages of 2 gives "1" and "2"; AFill sees only the first,
        // and the others stay empty.
        for (int I = 1; I <= APages; ++I)
            Numbers << QString::number(I);
        doctest::AddPages(*Sub, Numbers);
        TDocPage* P = Sub->Pages()->Page(0);
        AFill(*Sub, *P);
        String Name = Dir.File(AName);
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(ProjectFileServices().Save(Name, *Sub, P, true)) << AName.toStdString();
        return Name;
    }
    // A symbol of a library type the file's drawing holds.
    static TGdrSymbol* AddSymbol(TDrawing& D, TDocPage& P, const T3DLongPoint& AAt,
                                 TSymbolType AType = st_Normal)
    {
        // Static, so type names go on counting across files and tests: two symbols made here never
        // share a type name, even when their files meet in one drawing.
        static int Types = 0;
        // The type must be in the drawing's library before a symbol is built on it.
        TGdrLibType* Type = D.LibTypes()->InsertLibType(
            MakeGeneratedLibType(*D.DefTexts(), QStringLiteral("K%1.SYM").arg(++Types), 2), false);
        auto* S = new TGdrSymbol(Type, true, true);
        S->SetIOSymbolType(AType);
        S->SetPosition(AAt);
        // Type and position are set before the symbol goes to the page; the returned pointer lets
        // callers add texts afterwards.
        P.InsertSymbol(S);
        return S;
    }
    String Plain()
    {
        // One symbol and one wire, so each placement adds exactly one to the page's symbols and
        // one to its lines.
        return Write("sub.pro", [](TDrawing& D, TDocPage& P) {
            AddSymbol(D, P, {20000, 20000, 0});
            undotest::AddWire(P, {{0, 10000, 0}, {40000, 10000, 0}});
        });
    }
    // An insertion point for the open page, made as a two-pin symbol; inside sub-drawing files
    // AddSymbol makes them.
    TGdrSymbol* AddInsertion(TDocPage& APage, const T3DLongPoint& AAt)
    {
        return undotest::AddTwoPin(APage, AAt, st_Insertion);
    }
    TempDir Dir;
};

// Places one loaded file three times, then compares the page's fingerprint with that of the saved
// and reopened page.
TEST_F(SubDrawingTest, PlacedThreeTimesSavedAndReopenedItGivesTheSameObjects)
{
    const String File = Plain();
    ASSERT_TRUE(BeginPlaceSubDrawing(*W, File, true, false)) << Asked.join("|").toStdString();
    ASSERT_EQ(W->CommandMode(), M_Copy);
    EXPECT_EQ(W->CurrentArea()->SubDrawing(), File);
    // The area stays on the cursor after each click, so the file is loaded once. The wire is 40000
    // long and the clicks are 60000 apart, which leaves the copies clear of each other.
    for (Integer X : {100000, 160000, 220000})
        Area(cf_Point, {X, 100000, 0});
    EXPECT_EQ(Steps(), 3);
    EXPECT_EQ(Page().Symbols()->Count(), 3);
    EXPECT_EQ(Page().Lines()->Count(), 3);
    // The title names the file without folder or extension: sub.pro gives "sub".
    EXPECT_EQ(W->MainUndoList()->StepTitle(0), TMainUndoList::MakeTitle(2317, 2302, "sub"));
    String Saved = Dir.File("placed.pro");
    ASSERT_TRUE(ProjectFileServices().Save(Saved, *W->Drawing(), W->CurPage(), true));
    auto Reopened = doctest::NewDrawing();
    TDocPage* Current = nullptr;
    ASSERT_TRUE(ProjectFileServices().Load(Saved, *Reopened, Current, nullptr));
    EXPECT_EQ(undotest::PageFingerprint(*Reopened->Pages()->Page(0)), Print());
}

// A good sub-drawing follows the cursor first, so that each refused file can be seen to leave it,
// the page and the undo list as they were.
TEST_F(SubDrawingTest, AFileThatCannotBeTakenIsToldAndTheAreaFollowingStays)
{
    const String Good = Plain();
    ASSERT_TRUE(BeginPlaceSubDrawing(*W, Good, true, false));
    TSelectArea* Following = W->CurrentArea();
    Dir.Write("damaged.pro", "\x01\x02 this is no project");
    // A folder with a project's extension: the path exists but can't be read as a file.
    QDir().mkpath(Dir.File("folder.pro"));
    // A sound project that is refused for its second page alone, even though that page is empty.
    const String TwoPages = Write(
        "two.pro",
        [](TDrawing& D, TDocPage& P) {
            AddSymbol(D, P, {0, 0, 0});
        },
        2);
    struct TCase {
        String File;
        String Named;
        // Text the message must hold besides the file name; left empty where only the name is
        // checked.
        String Also;
    };
    const TCase Cases[] = {{Dir.File("damaged.pro"), "damaged.pro", String()},
                           {Dir.File("missing.pro"), "missing.pro", String()},
                           {Dir.File("folder.pro"), "folder.pro", String()},
                           {TwoPages, "two.pro", GetLanguageText(63803)}};
    const std::string Before = Print();
    for (const TCase& C : Cases) {
        Asked.clear();
        EXPECT_FALSE(BeginPlaceSubDrawing(*W, C.File, true, false)) << C.Named.toStdString();
        ASSERT_FALSE(Asked.isEmpty()) << C.Named.toStdString();
        // The last message is the one checked, since the refusal may come after others.
        EXPECT_TRUE(Asked.last().contains(C.Named)) << Asked.last().toStdString();
        if (!C.Also.isEmpty()) {
            EXPECT_TRUE(Asked.last().contains(C.Also)) << Asked.last().toStdString();
        }
        // Compared by pointer: a failed load must not replace the area, even with an equal one.
        EXPECT_EQ(W->CurrentArea(), Following);
        EXPECT_EQ(W->CommandMode(), M_Copy);
    }
    EXPECT_EQ(Print(), Before);
    EXPECT_EQ(Steps(), 0);
}

// Three clicks on one loaded file: the first is cancelled, the second confirmed, the third goes
// through without a question.
TEST_F(SubDrawingTest, APlacementAsksTheRenameCheckWithItsTagsAndACancelPlacesNothing)
{
    const String File = Write("tagged.pro", [](TDrawing& D, TDocPage& P) {
        AddSymbol(D, P, {20000, 20000, 0});
        auto* T = new TGdrText(QStringLiteral("<Motor/@1>"), 0, 250, 0, to_LB, 0, {0, 0, 0});
        T->SetTextType(tt_FreeText);
        P.InsertText(T);
        // Called last, once the tagged text is on the page.
        P.SetDataTagNos(D.LocalAskData());
    });
    std::vector<bool> Tags;
    // Captured by reference, so changing it later changes the dialog's answer without installing
    // the services again.
    bool Confirm = false;
    TEditorDialogs2Services Dialogs;
    Dialogs.ShowRenameSymbolsDialog = [&](TDocWindow&, TRenameDialogRequest& R) {
        Tags.push_back(R.HasTagValues);
        R.Status = 128; // keep the names, ask no more
        return Confirm;
    };
    SetEditorDialogs2Services(Dialogs);
    ASSERT_TRUE(BeginPlaceSubDrawing(*W, File, true, false));
    TSelectArea* Following = W->CurrentArea();
    const std::string Before = Print();
    Area(cf_Point, {100000, 100000, 0});
    // Asked once so far, and told that the sub-drawing carries tag values.
    EXPECT_EQ(Tags, std::vector<bool>{true});
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(Print(), Before);
    EXPECT_EQ(W->CurrentArea(), Following) << "the area stays for another try";

    Confirm = true;
    Area(cf_Point, {100000, 100000, 0});
    Area(cf_Point, {160000, 100000, 0});
    // The dialog function refers to this test's local variables, so it has to be taken out before
    // they go out of scope.
    SetEditorDialogs2Services({});
    // One question for the cancelled click and one for the confirmed one. The 128 given with the
    // cancel was not remembered, or the second click would not have asked.
    EXPECT_EQ(Tags.size(), 2u) << "the remembered answer is not asked again";
    EXPECT_EQ(Steps(), 2);
    ASSERT_EQ(Page().Symbols()->Count(), 2);
    EXPECT_EQ(Page().Symbols()->Symbol(0)->SymbolNameSubName(),
              Page().Symbols()->Symbol(1)->SymbolNameSubName())
        << "names kept";
}

// A section inserted from the component list window: its symbols take the names of the
// section's symbols on the list's page, matched by group and the tag number of the article, or
// give theirs to them under current-path naming.
TEST_F(SubDrawingTest, ASectionFromTheListWindowTakesOrGivesTheNamesOfItsSymbolsOnTheListsPage)
{
    const String File = Write("section.pro", [](TDrawing& D, TDocPage& P) {
        // Tag 1 gives ART1 and -X1 at X 20000, tag 2 gives ART2 and -X2 at X 40000; the tag number
        // is what pairs them with the list's symbols.
        for (int Tag : {1, 2}) {
            TGdrSymbol* S = AddSymbol(D, P, {20000 * Tag, 20000, 0});
            S->SymbolTexts()->SetArticle(QStringLiteral("ART%1").arg(Tag));
            S->SymbolTexts()->ArticleText()->SetTagNo(Tag);
            S->SymbolTexts()->SetName(QStringLiteral("-X%1").arg(Tag));
        }
    });
    doctest::AddPages(*W->Drawing(), {QStringLiteral("9")});
    // The page just added is the last one; it must differ from the page the section is placed on.
    TDocPage* ListPage = W->Drawing()->Pages()->Page(W->Drawing()->Pages()->Count() - 1);
    ASSERT_NE(ListPage, &Page());
    // The section's symbols, in the other order; one of another section with the same tag.
    auto Listed = [&](int ATag, int AGroup, const char* AName) {
        TGdrSymbol* S = AddSymbol(*W->Drawing(), *ListPage, {10000 * ATag, 0, 0});
        S->SymbolTexts()->SetArticle(QStringLiteral("ART%1").arg(ATag));
        S->SymbolTexts()->ArticleText()->SetTagNo(ATag);
        S->SymbolTexts()->ArticleText()->SetGroupNo(AGroup);
        S->SymbolTexts()->SetName(QString::fromLatin1(AName));
        return S;
    };
    // This one comes first and has tag 2, so a match by tag alone would give -Q9; group 5 is what
    // leads to -M2.
    Listed(2, 4, "-Q9");
    Listed(2, 5, "-M2");
    TGdrSymbol* M1 = Listed(1, 5, "-M1");
    // Needed before each placement that should use the list, because a placement clears all three
    // fields.
    auto FromList = [&] {
        W->SetCompNamesFromListWindow(true);
        W->SetPagePointerFromListWindow(ListPage);
        W->SetSectionPointerFromListWindow(5);
    };
    // New symbols come at the end of the page's list, so the count before a placement is the index
    // of its first symbol.
    auto PlacedNames = [&](int AFrom) {
        QStringList Names;
        for (int I = AFrom; I < Page().Symbols()->Count(); ++I)
            Names << Page().Symbols()->Symbol(I)->SymbolTexts()->Name();
        return Names;
    };
    W->SetSymbRenameStatus(128); // keep the names, ask nothing
    W->SetSecLinkNo(7);
    ASSERT_TRUE(BeginPlaceSubDrawing(*W, File, true, false));
    // Loading moves the number from the window to the area and sets the window's back to 0.
    EXPECT_EQ(W->CurrentArea()->SecLinkNo(), 7);
    EXPECT_EQ(W->SecLinkNo(), 0) << "for this load only";
    // Set after the load and before the click, since the names are matched when the area is
    // placed.
    FromList();
    Area(cf_Point, {100000, 100000, 0});
    // The names come in the order of the file's symbols, not in the list page's order, where -M2
    // stands first.
    EXPECT_EQ(PlacedNames(0), (QStringList{"-M1", "-M2"}));
    EXPECT_FALSE(W->CompNamesFromListWindow());
    EXPECT_EQ(W->PagePointerFromListWindow(), nullptr);
    EXPECT_EQ(W->SectionPointerFromListWindow(), -1);
    // Without the fields a placement keeps the file's names.
    Area(cf_Point, {100000, 160000, 0});
    EXPECT_EQ(PlacedNames(2), (QStringList{"-X1", "-X2"}));
    EXPECT_EQ(M1->SymbolTexts()->Name(), QStringLiteral("-M1")) << "the list's page unchanged";

    // Named after current paths, the list's page takes the placed names; undo gives its back.
    W->Drawing()->CurrentPathNaming = true;
    // Makes sure the page follows the drawing's setting, on which the direction of the naming
    // depends.
    ASSERT_TRUE(W->CurPageCurrentPathNaming());
    FromList();
    Area(cf_Point, {100000, 220000, 0});
    ASSERT_EQ(Page().Symbols()->Count(), 6);
    // Four symbols were there before, so index 4 is the first of the new pair, the one with tag 1
    // that belongs to M1.
    const String Placed = Page().Symbols()->Symbol(4)->SymbolTexts()->Name();
    // The placed name has to differ from the old one, or the next check could not tell that M1
    // changed.
    EXPECT_NE(Placed, QStringLiteral("-M1"));
    EXPECT_EQ(M1->SymbolTexts()->Name(), Placed);
    // One step covers both pages: it removes the two placed symbols and gives M1 its name back.
    WindowUndo(*W, 1);
    EXPECT_EQ(M1->SymbolTexts()->Name(), QStringLiteral("-M1"));
    EXPECT_EQ(Page().Symbols()->Count(), 4);
}

TEST_F(SubDrawingTest, OneInsertionSymbolIsTheAnchorWithoutARail)
{
    const String File = Write("one.pro", [](TDrawing& D, TDocPage& P) {
        AddSymbol(D, P, {30000, 20000, 0}, st_Insertion);
        // The wire reaches left of and below the insertion symbol, so the anchor is not simply the
        // area's corner.
        undotest::AddWire(P, {{10000, 10000, 0}, {60000, 10000, 0}});
    });
    ASSERT_TRUE(BeginPlaceSubDrawing(*W, File, true, false));
    TSelectArea* A = W->CurrentArea();
    ASSERT_NE(A->LeftInsert(), nullptr);
    // A rail needs two insertion points, and this file has only one.
    EXPECT_FALSE(A->InsertValid());
    const T3DLongPoint Anchor = Sel().AnkerPoint;
    // The anchor is the way from the insertion point to the area's low corner: with Xlo at 10000
    // and the point at 30000 it is -20000.
    EXPECT_EQ(Anchor.X, A->Area().Xlo - A->LeftInsert()->Position().X);
    EXPECT_EQ(Anchor.Y, A->Area().Ylo - A->LeftInsert()->Position().Y);
}

// Three pieces of 50000 fill the rail of 150000 exactly; after each one the free part and its left
// end are checked.
TEST_F(SubDrawingTest, SideBySideSubDrawingsFillTheRailUntilItRunsOut)
{
    // The page's rail from 0 to 150 mm; each sub-drawing is 50 mm from insertion to insertion.
    AddInsertion(Page(), {0, 100000, 0});
    AddInsertion(Page(), {150000, 100000, 0});
    const String File = Write("rail.pro", [](TDrawing& D, TDocPage& P) {
        AddSymbol(D, P, {0, 0, 0}, st_Insertion);
        AddSymbol(D, P, {25000, 0, 0});
        AddSymbol(D, P, {50000, 0, 0}, st_Insertion);
    });
    // InsertSubDrawing takes the file from here and places it on the rail by itself, without a
    // click.
    Host.SubDrawingFile = File;
    for (int I = 1; I <= 3; ++I) {
        InsertSubDrawing(*W);
        EXPECT_EQ(Steps(), I) << I;
        EXPECT_EQ(W->CommandMode(), M_Normal) << "the insertion button ends the command " << I;
        // Normal symbols are counted apart, because the number of insertion symbols changes as the
        // rail fills.
        int Normal = 0;
        for (int K = 0; K < Page().Symbols()->Count(); ++K)
            Normal += Page().Symbols()->Symbol(K)->SymbolType1() == st_Normal;
        EXPECT_EQ(Normal, I) << I;
        if (I < 3) {
            ASSERT_TRUE(Page().InsertValid()) << I;
            // The free rail starts where the last piece ended: at 50000 after the first and 100000
            // after the second. After the third that would be 150000, the rail's own end.
            EXPECT_EQ(Page().LeftInsert()->Position().X, I * 50000) << I;
        }
    }
    EXPECT_FALSE(Page().InsertValid());
    int Insertions = 0;
    for (int K = 0; K < Page().Symbols()->Count(); ++K)
        Insertions += Page().Symbols()->Symbol(K)->SymbolType1() == st_Insertion;
    EXPECT_EQ(Insertions, 0) << "the two coinciding points at the end are both taken";
    // Each step puts back what it took.
    WindowUndo(*W, 3);
    // Three steps back leave just the page's own two insertion points.
    EXPECT_EQ(Page().Symbols()->Count(), 2);
}

} // namespace

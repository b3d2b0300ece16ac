// Sub-drawings, insertion points, data templates and tags through IApp.

#include "OldAppFixture.h"

#include "designations/ReferenceIDs.h"
#include "document/PageReference.h"
#include "model/ApplicationData.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QFile>

#include <map>

using namespace oldapptest;

namespace {

// Builds small project files through App, loads them as sub-drawings and checks what placing them
// leaves on a target page. MakeSubDrawing saves a block, closes its project and returns the file's
// path; a test then makes a target project, which becomes the current one, loads the block and
// places it, often several times. Coordinates are thousandths of a millimetre, so 40000 is 40 mm.
// Insertion points need a type that belongs to the project, so a target that places its own calls
// AddInsertionType first. PlaceSubDrawing returns false in these tests even when symbols arrive,
// so the outcome is read from the page.
struct OldAppSubDrawings : OldAppFixture {
    // The project's insertion point type ("INSPT", a terminal drawn as one).
    void AddInsertionType(std::int32_t AProject)
    {
        // A shipped symbol is loaded and turned into an insertion point by changing its type and
        // name. Both are set before the type enters the project's list, from where PlaceSymbol
        // later takes it by the name "INSPT".
        TGdrLibType* Type = Window(AProject)->LoadLibType(ShippedSymbolFile("IEC_X.SYM"));
        ASSERT_NE(Type, nullptr);
        Type->SetSymbolType1(st_Insertion);
        Type->SetLibName(QStringLiteral("INSPT"));
        DrawingOf(AProject)->LibTypes()->InsertLibType(Type, false);
    }
    // A sub-drawing: insertion points at (0, 0) and (40, 0) mm, a contact at (20, 0) mm.
    QString MakeSubDrawing()
    {
        const std::int32_t Sub = NewProject("Sub.PRO");
        AddInsertionType(Sub);
        EXPECT_NE(App.PlaceSymbol(QStringLiteral("INSPT"), 0, 0, 0, 0, 0), 0);
        EXPECT_NE(App.PlaceSymbol(QStringLiteral("INSPT"), 0, 40000, 0, 0, 0), 0);
        // PlaceSymbol takes a symbol file as well as the name of a type that the project already
        // has, so the contact needs no preparation.
        EXPECT_NE(App.PlaceSymbol(ShippedSymbolFile("IEC_NO.SYM"), 0, 20000, 0, 0, 0), 0);
        App.SaveWorkFile(Sub, Path("Block.PRO"));
        // From here on the block exists only as a file, and the project that a test creates next
        // becomes the current one.
        App.CloseProject(Sub, false);
        return Path("Block.PRO");
    }
};

} // namespace

TEST_F(OldAppSubDrawings, LoadedOncePlacedAsIndependentCopies)
{
    const QString Block = MakeSubDrawing();
    const std::int32_t H = NewProject("Target.PRO", 2);
    // Nothing is loaded yet, so there is nothing to release or to place, and a failed load must
    // not change that.
    EXPECT_FALSE(App.ReleaseSubDrawing());
    EXPECT_FALSE(App.PlaceSubDrawing(0, 0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(App.LoadSubDrawing(Path("Missing")));
    // Without extension the name is the .PRO file.
    ASSERT_TRUE(App.LoadSubDrawing(Path("Block")));
    // The same file in another case is not read again (it is gone by now).
    QFile::remove(Block);
    EXPECT_TRUE(App.LoadSubDrawing(Path("block.pro")));
    TDocPage* Page = DrawingOf(H)->Pages()->Page(1);
    EXPECT_FALSE(App.PlaceSubDrawing(1, 100000, 50000, 0, 0, 0, 0));
    EXPECT_FALSE(App.PlaceSubDrawing(1, 200000, 50000, 0, 0, 0, 0));
    // Two placements of three symbols each: both insertion points stay when the block is not
    // fitted between points.
    ASSERT_EQ(Page->SymbolCount(), 6);
    std::vector<TGdrSymbol*> Symbols;
    for (int I = 0; I < Page->SymbolCount(); ++I)
        Symbols.push_back(Page->Symbols()->Symbol(I));
    // After sorting, equal pointers would be neighbours and std::unique would return an earlier
    // position. Getting the end back proves that the page holds no symbol object twice.
    std::sort(Symbols.begin(), Symbols.end());
    EXPECT_EQ(std::unique(Symbols.begin(), Symbols.end()), Symbols.end());
    EXPECT_TRUE(App.ReleaseSubDrawing());
    EXPECT_FALSE(App.ReleaseSubDrawing());
    // The release drops the loaded block, so this load has to read the file again, which was
    // removed above.
    EXPECT_FALSE(App.LoadSubDrawing(Path("Block")));
}

TEST_F(OldAppSubDrawings, PlacedBetweenInsertionPoints)
{
    const QString Block = MakeSubDrawing();
    const std::int32_t H = NewProject("Target.PRO");
    AddInsertionType(H);
    App.PlaceSymbol(QStringLiteral("INSPT"), 0, 100000, 100000, 0, 0);
    std::int32_t X1 = 0, Y1 = 0, Z1 = 0, X2 = -5, Y2 = -5, Z2 = -5;
    // A single point gives the result 1 and fills only what is checked here, the first position.
    EXPECT_EQ(App.GetInsertionProints(0, 0, X1, Y1, Z1, X2, Y2, Z2), 1);
    EXPECT_EQ(std::make_tuple(X1, Y1), std::make_tuple(100000, 100000));
    App.PlaceSymbol(QStringLiteral("INSPT"), 0, 140000, 100000, 0, 0);
    // The second argument is the length that must fit between the points. The pair at 100000 and
    // 140000 has room for 40000, but not for the 50000 asked for next, which gives 0.
    EXPECT_EQ(App.GetInsertionProints(0, 40000, X1, Y1, Z1, X2, Y2, Z2), 2);
    EXPECT_EQ(X2, 140000);
    EXPECT_EQ(App.GetInsertionProints(0, 50000, X1, Y1, Z1, X2, Y2, Z2), 0);

    ASSERT_TRUE(App.LoadSubDrawing(Block));
    // Page -1 asks for the points of the loaded sub-drawing instead of those of a page.
    EXPECT_EQ(App.GetInsertionProints(-1, 0, X1, Y1, Z1, X2, Y2, Z2), 2);
    EXPECT_FALSE(App.PlaceSubDrawing(0, 0, 0, 0, 0, 0, 4));
    // The block's points met the page's: all four are gone, the contact sits between.
    TDocPage* Page = DrawingOf(H)->Pages()->Page(0);
    ASSERT_EQ(Page->SymbolCount(), 1);
    const TGdrSymbol* Contact = Page->Symbols()->Symbol(0);
    // The block's first point lands on the page's point at 100000, so the contact, 20000 further
    // on, comes to 120000.
    EXPECT_EQ(std::make_tuple(Contact->X, Contact->Y), std::make_tuple(120000, 100000));
    // No pair left on the page: nothing is placed.
    EXPECT_FALSE(App.PlaceSubDrawing(0, 0, 0, 0, 0, 0, 4));
    EXPECT_EQ(Page->SymbolCount(), 1);
}

// A 40 mm block on a 100 mm pair: each placement leaves the block's far point as the page's next
// one, so two blocks line up and the 20 mm left take no third.
TEST_F(OldAppSubDrawings, BlocksLineUpBetweenInsertionPoints)
{
    const QString Block = MakeSubDrawing();
    const std::int32_t H = NewProject("Target.PRO");
    AddInsertionType(H);
    App.PlaceSymbol(QStringLiteral("INSPT"), 0, 100000, 100000, 0, 0);
    App.PlaceSymbol(QStringLiteral("INSPT"), 0, 200000, 100000, 0, 0);
    ASSERT_TRUE(App.LoadSubDrawing(Block));
    std::int32_t X1 = 0, Y1 = 0, Z1 = 0, X2 = 0, Y2 = 0, Z2 = 0;
    // The first block covers 100000 to 140000 and leaves the pair 140000 and 200000. The second
    // covers up to 180000 and leaves 180000 and 200000.
    for (const int Next : {140000, 180000}) {
        EXPECT_FALSE(App.PlaceSubDrawing(0, 0, 0, 0, 0, 0, 4));
        ASSERT_EQ(App.GetInsertionProints(0, 0, X1, Y1, Z1, X2, Y2, Z2), 2);
        EXPECT_EQ(std::make_tuple(X1, Y1, X2), std::make_tuple(Next, 100000, 200000));
    }
    // 20 mm of room left: a pair for 20, none for 40.
    EXPECT_EQ(App.GetInsertionProints(0, 20000, X1, Y1, Z1, X2, Y2, Z2), 2);
    EXPECT_EQ(App.GetInsertionProints(0, 40000, X1, Y1, Z1, X2, Y2, Z2), 0);
    EXPECT_FALSE(App.PlaceSubDrawing(0, 0, 0, 0, 0, 0, 4));
    TDocPage* Page = DrawingOf(H)->Pages()->Page(0);
    // Insertion points are still on the page, so only the other symbols are collected. They are
    // sorted because their order on the page does not matter here: 100000 + 20000 and 140000 +
    // 20000.
    std::vector<Integer> Contacts;
    for (int I = 0; I < Page->SymbolCount(); ++I)
        if (Page->Symbols()->Symbol(I)->SymbolType1() != st_Insertion)
            Contacts.push_back(Page->Symbols()->Symbol(I)->X);
    std::sort(Contacts.begin(), Contacts.end());
    EXPECT_EQ(Contacts, (std::vector<Integer>{120000, 160000}));
}

// Options 2 (rename) and 8 (the page's designation), and new text links for every copy.
TEST_F(OldAppSubDrawings, PlacedCopiesAreRenamedDesignatedAndRelinked)
{
    const std::int32_t Sub = NewProject("Sub.PRO");
    const std::int32_t Contact =
        App.PlaceSymbol(ShippedSymbolFile("IEC_NO.SYM"), 0, 20000, 0, 0, 0);
    ASSERT_NE(Contact, 0);
    App.SetSymbolText(0, Contact, QStringLiteral("-K1"), QString(), QString(), QString());
    TTexts* Free = DrawingOf(Sub)->Pages()->Page(0)->Texts();
    // Two texts with the same link number form one group. If the copies kept the 5, all six texts
    // on the target page would end up in a single group.
    for (const Integer X : {0, 30000}) {
        auto* T = new TGdrText(QStringLiteral("linked"), 0, 350, 0, to_LB, 0, {X, 10000, 0});
        T->SetLinkID(5);
        Free->InsertText(T);
    }
    App.SaveWorkFile(Sub, Path("Linked.PRO"));
    App.CloseProject(Sub, false);

    const std::int32_t H = NewProject("Target.PRO");
    TDrawing* D = DrawingOf(H);
    TDocPage* Page = D->Pages()->Page(0);
    // Gives the page the function designation "=A1" that option 8 is to pass on to the placed
    // symbols. The unique_ptr takes the merged designation and hands it over to the page.
    Page->ReplaceReferenceID(
        std::unique_ptr<TObjectRefID>(D->ReferenceIDs()->MergeStringReferenceID(
            TAspectArray<String>{QStringLiteral("=A1"), String(), String()}, Page)));
    ASSERT_TRUE(App.LoadSubDrawing(Path("Linked.PRO")));
    EXPECT_FALSE(App.PlaceSubDrawing(0, 100000, 50000, 0, 0, 0, 2 | 8));
    EXPECT_FALSE(App.PlaceSubDrawing(0, 200000, 50000, 0, 0, 0, 2 | 8));
    // Placed without options as the counter-check: this copy must keep its name although it is
    // taken, and must get no designation.
    EXPECT_FALSE(App.PlaceSubDrawing(0, 300000, 50000, 0, 0, 0, 0));
    ASSERT_EQ(Page->SymbolCount(), 3);
    QStringList Names;
    for (int I = 0; I < 3; ++I) {
        const TGdrSymbol* S = Page->Symbols()->Symbol(I);
        Names << S->SymbolTexts()->Name();
        const auto* N = dynamic_cast<const TNameText*>(S->SymbolTexts()->NameText());
        ASSERT_NE(N, nullptr);
        const String Function =
            N->ReferenceID() ? N->ReferenceID()->StringID(asFunction) : String();
        EXPECT_EQ(Function, I < 2 ? QStringLiteral("=A1") : String()) << I;
    }
    // The name is still free when the first copy arrives, so it stays "-K1" in spite of option 2.
    // Only the second copy meets a name in use.
    EXPECT_EQ(Names[0], QStringLiteral("-K1"));
    EXPECT_NE(Names[1], Names[0]) << "renamed on placing";
    EXPECT_EQ(Names[2], Names[0]) << "not renamed without option 2";
    // Three copies, three link groups of two texts each.
    std::map<Integer, int> Groups;
    // Counts the texts for each link number, so the size of the map is the number of groups.
    for (int I = 0; I < Page->Texts()->Count(); ++I)
        ++Groups[Page->Texts()->Items(I)->LinkID()];
    EXPECT_EQ(Groups.size(), 3u);
    for (const auto& [Id, Count] : Groups) {
        EXPECT_GT(Id, 0);
        EXPECT_EQ(Count, 2);
    }
}

// Renaming on a page with current-path naming: the names follow the paths, the project's name
// format is its own again afterwards.
TEST_F(OldAppSubDrawings, RenamingByCurrentPathKeepsTheNameFormat)
{
    const std::int32_t Sub = NewProject("Sub.PRO");
    const std::int32_t Contact = App.PlaceSymbol(ShippedSymbolFile("IEC_NO.SYM"), 0, 0, 0, 0, 0);
    App.SetSymbolText(0, Contact, QStringLiteral("-K1"), QString(), QString(), QString());
    // A coil, named by its current path.
    DrawingOf(Sub)->Pages()->Page(0)->Symbols()->Symbol(0)->SetSymbolType(st_Relay, st_None);
    App.SaveWorkFile(Sub, Path("Path.PRO"));
    App.CloseProject(Sub, false);

    const std::int32_t H = NewProject("Target.PRO");
    TDrawing* D = DrawingOf(H);
    TDocPage* Page = D->Pages()->Page(0);
    TPageReference* R = Page->PageReference();
    ASSERT_NE(R, nullptr);
    // Sets up a horizontal ruler that starts at 0 and counts up from "1" in steps of 10000, 40
    // paths long. It provides the path numbers that the new names are built from.
    R->SetMainRef(mr_Horizontal);
    R->SetMasterRef(true);
    R->XRef()->SetActive(true);
    R->XRef()->SetUpCount(true);
    R->XRef()->SetSpacing(10000);
    R->XRef()->SetNumber(40);
    R->XRef()->SetPosition({0, 0});
    R->XRef()->SetFirstRef(QStringLiteral("1"));
    // The format is set on the drawing and then taken over by AssignNameFormat, before NameFormat
    // is read below as the value to compare with.
    D->TextFormats[tt_SymbolName] = QStringLiteral("42__%s%s");
    D->AssignNameFormat();
    D->CurrentPathNaming = true;
    // Checks the setup first: if the page did not name by current path, the placements below would
    // test ordinary renaming instead.
    ASSERT_TRUE(Window(H)->CurPageCurrentPathNaming());
    const String Format = D->NameFormat();
    ASSERT_TRUE(App.LoadSubDrawing(Path("Path.PRO")));
    EXPECT_FALSE(App.PlaceSubDrawing(0, 105000, 50000, 0, 0, 0, 2));
    EXPECT_FALSE(App.PlaceSubDrawing(0, 255000, 50000, 0, 0, 0, 2));
    // Compared after both placements, so a format changed for the renaming and not put back would
    // show here.
    EXPECT_EQ(D->NameFormat(), Format);
    ASSERT_EQ(Page->SymbolCount(), 2);
    const String First = Page->Symbols()->Symbol(0)->SymbolTexts()->Name();
    const String Second = Page->Symbols()->Symbol(1)->SymbolTexts()->Name();
    // Paths 12 and 27 of the page's ruler.
    EXPECT_EQ(First, QStringLiteral("-K12"));
    // The placements are 150000 apart, which is 15 steps of the ruler, and 12 + 15 is 27.
    EXPECT_EQ(Second, QStringLiteral("-K27"));
}

TEST_F(OldAppSubDrawings, TemplateNamesByEntryNumber)
{
    const std::int32_t H = NewProject("Tpl.PRO");
    TDocPage* Page = DrawingOf(H)->Pages()->Page(0);
    QVariant List;
    EXPECT_FALSE(App.GetPageTemplateNames(0, List));
    // The number after "Sec" is the position in the result, not the order of the lines. Sec0 and
    // Sec2 give three entries with an empty one at position 1; "junk" and "Secx", which carry no
    // number, are skipped.
    EXPECT_TRUE(App.ApplicationDataWriteSection(
        0, QStringLiteral("DataTemplates"),
        Array({QStringLiteral("Sec2=B"), QStringLiteral("junk"), QStringLiteral("Sec0=A"),
               QStringLiteral("Secx=C")})));
    ASSERT_NE(Page->ApplicationData(), nullptr);
    EXPECT_TRUE(App.GetPageTemplateNames(0, List));
    EXPECT_EQ(Texts(List), (QStringList{QStringLiteral("A"), QString(), QStringLiteral("B")}));
    EXPECT_FALSE(App.GetPageTemplateNames(5, List));
    QVariant Tags;
    EXPECT_FALSE(App.GetPageTagData(5, 0, Tags));
    // Tags belong to a page, so -1, which stands for the project elsewhere, is refused here for
    // reading and for writing.
    EXPECT_FALSE(App.GetPageTagData(-1, 0, Tags));
    EXPECT_FALSE(App.SetPageTagData(-1, 0, Array({QStringLiteral("x")})));
}

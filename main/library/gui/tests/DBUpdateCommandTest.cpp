// The document window's update from the database: one undo step, the stored mode, the result
// lines in the design-check result window and the box when nothing changed.

#include "library/gui/DBUpdateCommand.h"

#include "cadfile/tests/CadFileTestSupport.h"
#include "connectivity/gui/DesignCheckWindow.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "library/tests/LibraryTestSupport.h"
#include "selection/SelectStatus.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <gtest/gtest.h>

namespace {

// The tests work on a sample drawing in which K is the one symbol left with an article, so changes
// and counts can be traced to it. K points into the drawing, which Window owns from the end of
// SetUp.
class DatabaseUpdateCommand : public cadtest::ProjectFileTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(librarytest::OpenSampleDatabase(Db.Path()));
        // The stored mode: the options dialog the start-up registers is not asked here.
        SetDBUpdateDialog({});
        std::unique_ptr<TDrawing> drawing = LoadShippedSample();
        // Takes the first symbol on a schematic page that is no terminal and has texts; the !K in
        // both loop conditions ends the search there.
        for (int p = 0; p < drawing->Pages()->Count() && !K; ++p) {
            TDocPage* page = drawing->Pages()->Page(p);
            for (int i = 0; page->NormalOrPowerSchematic() && page->Symbols() &&
                            i < page->Symbols()->Count() && !K;
                 ++i)
                if (TGdrSymbol* s = page->Symbols()->Symbol(i);
                    s->SymbolObjectType() == ot_Symbol && !s->IsTerminal() && s->SymbolTexts())
                    K = s;
        }
        ASSERT_NE(K, nullptr);
        // Every other symbol drops its article so the run sees one component.
        for (int p = 0; p < drawing->Pages()->Count(); ++p)
            for (int i = 0; drawing->Pages()->Page(p)->Symbols() &&
                            i < drawing->Pages()->Page(p)->Symbols()->Count();
                 ++i)
                if (TGdrSymbol* s = drawing->Pages()->Page(p)->Symbols()->Symbol(i);
                    s->SymbolTexts())
                    s->SymbolTexts()->SetArticle(String());
        // The name is easy to find in the result lines, and the empty type text gives the update
        // something to fill: the database has "Contactor K01" for this article.
        K->SymbolTexts()->SetName("ZZ1");
        K->SymbolTexts()->SetArticle("DEL-K1001");
        K->SymbolTexts()->SetSymbType(String());
        Window = std::make_unique<TDocWindow>();
        // Moving the pointer hands over ownership and leaves the drawing where it is, so K stays
        // valid.
        Window->SetDrawing(std::move(drawing));
    }
    void TearDown() override
    {
        // The result window is not owned by Window and would still be there for the next test,
        // where one test expects none. It goes before the drawing because result lines can carry
        // symbol pointers; deleting null is harmless when no window was opened.
        delete DesignCheckWindow();
        Window.reset();
        librarytest::CloseDatabase();
    }
    // Whether the result window holds the line.
    static bool Shows(const String& AText)
    {
        TDesignCheckWindow* window = DesignCheckWindow();
        // Without a result window the loop does not start and the answer is false. The text must
        // match a whole line.
        for (int i = 0; window && i < window->Lines().Count(); ++i)
            if (window->Lines().Line(i).Text == AText)
                return true;
        return false;
    }
    mrltest::TempDir Db;
    std::unique_ptr<TDocWindow> Window;
    TGdrSymbol* K = nullptr;
    librarytest::TShownMessages Shown;
};

TEST_F(DatabaseUpdateCommand, TheStoredModeRunsAsOneUndoStepAndShowsItsResults)
{
    // Type filling is what changes K here; the search for unknown articles has nothing to list, as
    // DEL-K1001 is in the database.
    FSettings->SetDBUpdateStatus(dbu_TypeFill | dbu_UnknownArticles);
    RunDBUpdateCommand(*Window, false);
    EXPECT_EQ(K->SymbolTexts()->SymbType(), "Contactor K01");
    ASSERT_NE(Window->MainUndoList(), nullptr);
    EXPECT_EQ(Window->MainUndoList()->Count(), 1);
    EXPECT_EQ(Window->MainUndoList()->StepTitle(0), "Update from database");
    ASSERT_NE(DesignCheckWindow(), nullptr);
    EXPECT_TRUE(Shows("Type texts: 1 changed"));
    EXPECT_EQ(FSettings->DBUpdateStatus(), dbu_TypeFill | dbu_UnknownArticles);
    // The results are made up by hand so the lines can be checked apart from a run: K is entered
    // as unknown although its article exists. One line gives the count, the second leads to K, and
    // the third names it with its page and article.
    const auto lines = DBUpdateResultLines([&] {
        TDBUpDateResults results(dbu_UnknownArticles);
        results.TypeUpdCount = 1;
        results.UnknownArt->push_back(K);
        return results;
    }());
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].first, "Type texts: 1 changed");
    EXPECT_EQ(lines[1].second, K);
    EXPECT_TRUE(lines[2].first.startsWith("** ZZ1 Page ")) << lines[2].first.toStdString();
    EXPECT_TRUE(lines[2].first.endsWith("(DEL-K1001)"));

    // Nothing to do: the open result window says so.
    RunDBUpdateCommand(*Window, false);
    // The first run already filled the type, so the second finds nothing to do and adds no empty
    // undo step. The old result line has been replaced as well.
    EXPECT_EQ(Window->MainUndoList()->Count(), 1);
    EXPECT_TRUE(Shows("No symbol needed a change."));
    EXPECT_FALSE(Shows("Type texts: 1 changed"));
    EXPECT_TRUE(Shown.Boxes.isEmpty()) << Shown.Boxes.join("\n").toStdString();
}

TEST_F(DatabaseUpdateCommand, NothingToChangeShowsTheBoxOnlyWhenAsked)
{
    // The type already equals the database's text, so this run has nothing to change.
    K->SymbolTexts()->SetSymbType("Contactor K01");
    FSettings->SetDBUpdateStatus(dbu_TypeFill);
    RunDBUpdateCommand(*Window, false);
    ASSERT_EQ(Shown.Boxes.size(), 1);
    // With no result window open the outcome goes to the box, and no window is created for it.
    EXPECT_EQ(DesignCheckWindow(), nullptr);
    TDBUpDateResults quiet(0);
    // With this flag off an empty result is dropped, so the number of boxes stays at one.
    quiet.ShowNoChange = false;
    ShowDBUpdateResults(quiet, *Window);
    EXPECT_EQ(Shown.Boxes.size(), 1);
    // Silent, as before a save: no box, no window.
    RunDBUpdateCommand(*Window, true);
    EXPECT_EQ(Shown.Boxes.size(), 1);
}

TEST_F(DatabaseUpdateCommand, WithASelectedSymbolOnlyItsComponentIsUpdated)
{
    // Another component of the same article, not selected.
    TGdrSymbol* Other = nullptr;
    // The same conditions as for K in SetUp, with K itself left out.
    for (int p = 0; p < Window->Drawing()->Pages()->Count() && !Other; ++p) {
        TDocPage* page = Window->Drawing()->Pages()->Page(p);
        for (int i = 0; page->NormalOrPowerSchematic() && page->Symbols() &&
                        i < page->Symbols()->Count() && !Other;
             ++i)
            if (TGdrSymbol* s = page->Symbols()->Symbol(i); s != K &&
                                                            s->SymbolObjectType() == ot_Symbol &&
                                                            !s->IsTerminal() && s->SymbolTexts())
                Other = s;
    }
    ASSERT_NE(Other, nullptr);
    // The same article under another name makes a separate component, one that an update of the
    // whole drawing would also fill.
    Other->SymbolTexts()->SetName("ZZ2");
    Other->SymbolTexts()->SetArticle("DEL-K1001");
    Other->SymbolTexts()->SetSymbType(String());
    ASSERT_NE(Window->SelectStatus(), nullptr);
    Window->ChangeCommand(c_Symbol, false);
    Window->SelectStatus()->CurSymbol = K;
    // The page limit is switched on beforehand so the check after the run can show that it was
    // cleared.
    FSettings->SetDBUpdateStatus(dbu_TypeFill | dbu_ThisPage);
    RunDBUpdateCommand(*Window, true);
    EXPECT_EQ(K->SymbolTexts()->SymbType(), "Contactor K01");
    EXPECT_EQ(Other->SymbolTexts()->SymbType(), "");
    // The selection's run leaves "this page only" off.
    EXPECT_EQ(FSettings->DBUpdateStatus() & (dbu_ThisPage | dbu_Objects), dbu_Objects);

    // With nothing selected the same command covers the drawing again, and the symbol passed over
    // before now gets its type.
    Window->SelectStatus()->CurSymbol = nullptr;
    RunDBUpdateCommand(*Window, true);
    EXPECT_EQ(Other->SymbolTexts()->SymbType(), "Contactor K01");
}

} // namespace

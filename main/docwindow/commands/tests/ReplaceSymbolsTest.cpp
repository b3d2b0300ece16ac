/*
 * Checks replacing symbols by another library type: one symbol, an area, a whole project, a
 * rotated variant and layout boxes from the component database, and stepping between symbols of
 * one name. The fixture answers the replace dialog from Answer and keeps the request as it arrived
 * in Seen, while message texts collect in Messages. Most tests place symbols, set the selection,
 * run the command and compare pages and undo count with the state before. Selection is the input
 * of the commands, so it must be set after placing and before the call.
 */
#include "docwindow/commands/ReplaceSymbols.h"
#include "document/DocDatabase.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/commands/GotoCommands.h"
#include "editing/MainUndoList.h"
#include "editing/WindowUndo.h"
#include "foundation/DataBaseFieldTypes.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/model/tests/ModelTestSupport.h"
#include "model/SymbolTexts.h"
#include "selection/SelectStatus.h"
#include "symbols/Connection.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/SelectArea.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <gtest/gtest.h>

namespace {

// Step titles show this name as OLD, without folder and extension, while a name starting with #
// appears whole.
const String OldName = QStringLiteral("C:\\S\\OLD.SYM");
const String NewName = QStringLiteral("#NEW");

// Builds a type with two connection points, 10000 apart in Y. The rectangle is calculated after
// the connections are in, and callers must use the returned type, which is the one the drawing
// holds.
TGdrLibType* MakeType(TDrawing& ADrawing, const String& AName, TSymbolType AType)
{
    auto* L = new TGdrLibType(AName);
    L->InsertConnection(new TConnection({0, 0, 0}, 0));
    L->InsertConnection(new TConnection({0, 10000, 0}, 0));
    L->SetSymbolType1(AType);
    L->CalculateSymbolRect();
    return ADrawing.LibTypes()->InsertLibType(L, false);
}

class ReplaceSymbolsTest : public ::testing::Test {
protected:
    // Also called by hand from RefusedBeforeAnyChange, so it must work repeatedly. It resets
    // Messages and Answer.NewName but leaves Seen and the other Answer fields alone.
    void SetUp() override
    {
        Window = std::make_unique<TDocWindow>();
        TDrawing& D = *Window->Drawing();
        Old = MakeType(D, OldName, st_Normal);
        Other = MakeType(D, QStringLiteral("C:\\S\\OTHER.SYM"), st_Normal);
        // Already in the drawing under its name, so replacing by NewName needs no symbol file.
        MakeType(D, NewName, st_Normal);
        Second = new TDocPage("2", "A3|ISOT", pt_Schematic, 1.0, 0, 10000, 0, 0, nullptr);
        D.AddPage(Second);
        Messages.clear();
        SetDialogAnswerer([this](TDialogRequest& ARequest) { Messages << ARequest.Text; });
        TSymbolDialogServices Dialogs;
        Dialogs.EditSymbol = [this](TDocWindow&, TReplaceSymbolRequest& ARequest) {
            // Copied before the answer is written in, so Seen shows what the command asked and not
            // what the test replied.
            Seen = ARequest;
            ARequest.NewName = Answer.NewName;
            ARequest.AllOnPage = Answer.AllOnPage;
            ARequest.ReplaceAll = Answer.ReplaceAll;
            // The name "cancel" is a marker of this fixture: it makes the dialog report that the
            // user backed out.
            return Answer.NewName != QLatin1String("cancel");
        };
        SetSymbolDialogServices(Dialogs);
        Answer.NewName = NewName;
    }
    void TearDown() override
    {
        // Both callbacks capture this fixture and are removed before its members are destroyed.
        SetSymbolDialogServices({});
        SetDialogAnswerer({});
        Window.reset();
    }
    // Y is 50000 for each symbol, so only X tells positions apart. The symbol goes to the end of
    // the page's list, which the index checks rely on.
    TGdrSymbol* Place(TDocPage* APage, TGdrLibType* AType, Integer AX, Byte ALay = 1)
    {
        auto* S = new TGdrSymbol(AType, true, true);
        S->SetPosition({AX, 50000, 0});
        S->SetLay(ALay);
        APage->InsertSymbol(S);
        return S;
    }
    // The index is the current place in the page's list, not an identity: replacing removes the
    // old symbol and shifts those behind it.
    static String LibOf(const TDocPage* APage, int AIndex)
    {
        return APage->Symbols()->Symbol(AIndex)->LibType()->LibName();
    }
    int Steps() const { return Window->MainUndoList()->Count(); }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    std::unique_ptr<TDocWindow> Window;
    TGdrLibType* Old = nullptr;
    TGdrLibType* Other = nullptr;
    TDocPage* Second = nullptr;
    TReplaceSymbolRequest Answer, Seen;
    QStringList Messages;
};

TEST_F(ReplaceSymbolsTest, OneSymbolKeepsPlaceLayerAndBreakFlagsAndOneUndoBringsItBack)
{
    TDocPage* Page = Window->CurPage();
    TGdrSymbol* S = Place(Page, Old, 40000, 3);
    auto* Name = dynamic_cast<TNameText*>(S->SymbolTexts()->NameText());
    ASSERT_NE(Name, nullptr);
    // Both flags are set by hand so that finding them on the new symbol shows they were carried
    // over.
    Name->SetOwnBreakRef(true);
    Name->SetBreakRefText(true);
    Window->SelectStatus()->CurSymbol = S;
    const int Before = Steps();

    FunctionsReplaceSymbolClick(*Window, nullptr);
    EXPECT_EQ(Seen.Symbol, S);
    ASSERT_EQ(Page->Symbols()->Count(), 1);
    TGdrSymbol* New = Page->Symbols()->Symbol(0);
    // A new object takes the place of S; the library type is not just exchanged inside the old
    // one.
    EXPECT_NE(New, S);
    EXPECT_EQ(LibOf(Page, 0), NewName);
    EXPECT_EQ(New->Position(), T3DLongPoint(40000, 50000, 0));
    EXPECT_EQ(New->Lay(), 3);
    auto* NewText = dynamic_cast<TNameText*>(New->SymbolTexts()->NameText());
    ASSERT_NE(NewText, nullptr);
    EXPECT_TRUE(NewText->OwnBreakRef());
    EXPECT_TRUE(NewText->BreakRefText());
    EXPECT_EQ(Steps(), Before + 1);
    EXPECT_TRUE(Window->MainUndoList()->StepTitle(Steps() - 1).contains("OLD > #NEW"));
    // S has left the page, so it must not stay selected.
    EXPECT_EQ(Window->SelectStatus()->CurSymbol, nullptr);
    EXPECT_FALSE(Window->PrjIsSaved());

    WindowUndo(*Window, 1);
    ASSERT_EQ(Page->Symbols()->Count(), 1);
    // Undo returns the very same object, which means the undo step keeps the removed symbol alive.
    EXPECT_EQ(Page->Symbols()->Symbol(0), S);
}

TEST_F(ReplaceSymbolsTest, ReplaceAllCopiesTheTemplateForAllButTheLastAndUndoesInOneStep)
{
    TDocPage* Page = Window->CurPage();
    TGdrSymbol* A = Place(Page, Old, 20000);
    TGdrSymbol* B = Place(Page, Old, 60000);
    Place(Page, Other, 100000);
    // On the other page, so that ReplaceAll has to reach beyond the page of the selected symbol.
    TGdrSymbol* C = Place(Second, Old, 20000);
    Window->SelectStatus()->CurSymbol = A;
    Answer.ReplaceAll = true;
    const int Before = Steps();

    FunctionsReplaceSymbolClick(*Window, nullptr);
    TSymbols* Found = nullptr;
    // Found starts as null and is filled by the search over all pages. It should hold three
    // symbols: those replacing A, B and C.
    Window->Drawing()->PASLibNameFindSymbols(NewName, true, Found);
    ASSERT_NE(Found, nullptr);
    EXPECT_EQ(Found->Count(), 3);
    // Releases the list only; its symbols still belong to their pages.
    Found->FreeKeepObjects();
    // OTHER was placed third. With A and B gone it moves up to index 0, and the replacements stand
    // behind it.
    EXPECT_EQ(LibOf(Page, 0), QStringLiteral("C:\\S\\OTHER.SYM")) << "other types stay";
    EXPECT_EQ(Steps(), Before + 1);

    WindowUndo(*Window, 1);
    // Only presence is checked here, not the old index; the counts below make sure that no
    // replacement stayed behind.
    EXPECT_GE(Page->Symbols()->IndexOf(A), 0);
    EXPECT_GE(Page->Symbols()->IndexOf(B), 0);
    EXPECT_GE(Second->Symbols()->IndexOf(C), 0);
    EXPECT_EQ(Page->Symbols()->Count(), 3);
    EXPECT_EQ(Second->Symbols()->Count(), 1);
}

TEST_F(ReplaceSymbolsTest, AnAreaReplacesItsOwnSymbolsOnly)
{
    TDocPage* Page = Window->CurPage();
    TGdrSymbol* A = Place(Page, Old, 20000);
    TGdrSymbol* B = Place(Page, Old, 60000);
    TGdrSymbol* Outside = Place(Page, Old, 100000);
    Window->SelectStatus()->CurArea->InsertSymbol(A);
    Window->SelectStatus()->CurArea->InsertSymbol(B);

    FunctionsReplaceSymbolClick(*Window, nullptr);
    // The request names the first symbol of the area and gives the number of symbols in it.
    EXPECT_EQ(Seen.AreaCount, 2);
    EXPECT_EQ(Seen.Symbol, A);
    ASSERT_EQ(Page->Symbols()->Count(), 3);
    EXPECT_EQ(Page->Symbols()->IndexOf(A), -1);
    EXPECT_EQ(Page->Symbols()->IndexOf(B), -1);
    // Same type as the replaced ones but not in the area, which shows that the area and not the
    // name set the limit.
    EXPECT_EQ(Outside->LibType()->LibName(), OldName);
    EXPECT_FALSE(Window->SelectStatus()->CurArea->HasSymbols())
        << "no selection of removed symbols";
}

TEST_F(ReplaceSymbolsTest, RefusedBeforeAnyChange)
{
    // Each case leaves the page, the history and the saved state as they were.
    struct TCase {
        const char* What;
        bool MixedArea;
        String NewName;
        // Part of the expected last message, or null when the case must end without any message.
        const char* Message;
    };
    const TCase Cases[] = {
        {"an area of two types", true, NewName, "different types"},
        {"a symbol file that does not load", false, QStringLiteral("/nonexistent/X.SYM"),
         "/nonexistent/X.SYM"},
        {"the dialog cancelled", false, QStringLiteral("cancel"), nullptr},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        // Without this, SetUp would build the new window while the old one still exists, since the
        // assignment frees the old one last.
        Window.reset();
        SetUp();
        TDocPage* Page = Window->CurPage();
        TGdrSymbol* A = Place(Page, Old, 20000);
        TGdrSymbol* B = Place(Page, Case.MixedArea ? Other : Old, 60000);
        Window->SelectStatus()->CurArea->InsertSymbol(A);
        Window->SelectStatus()->CurArea->InsertSymbol(B);
        // Must follow SetUp, which puts NewName back into the answer.
        Answer.NewName = Case.NewName;
        // SetUp does not clear it, so a request from an earlier case could pass for one of this
        // case.
        Seen = {};
        const int Before = Steps();

        FunctionsReplaceSymbolClick(*Window, nullptr);
        EXPECT_EQ(Steps(), Before);
        // Place works on the page directly and does not mark the project as changed, so a false
        // value here could only come from the command.
        EXPECT_TRUE(Window->PrjIsSaved());
        EXPECT_EQ(Page->Symbols()->IndexOf(A), 0);
        EXPECT_EQ(Page->Symbols()->IndexOf(B), 1);
        if (Case.MixedArea) {
            EXPECT_EQ(Seen.Symbol, nullptr) << "the dialog never opened";
        }
        if (Case.Message) {
            ASSERT_FALSE(Messages.isEmpty()); // the reader names its own reason first
            EXPECT_TRUE(Messages.back().contains(Case.Message)) << Messages.join("|").toStdString();
        } else {
            EXPECT_TRUE(Messages.isEmpty());
        }
        // Empties the selection while A and B still exist, before the next round destroys the
        // window.
        Window->SelectStatus()->Clear(false);
    }
}

TEST_F(ReplaceSymbolsTest, ProjectWideReplacementWithoutUndoJoinsTheNewPins)
{
    Place(Window->CurPage(), Old, 20000);
    Place(Second, Old, 20000);
    const int Before = Steps();
    // No symbol uses this name, so the call reports false and the pages stay as they are.
    EXPECT_FALSE(ReplaceSymbols(*Window, QStringLiteral("C:\\S\\NONE.SYM"), NewName, 0));
    EXPECT_TRUE(ReplaceSymbols(*Window, OldName, NewName, Window->ReplaceSymbolFlags()));
    EXPECT_EQ(LibOf(Window->CurPage(), 0), NewName);
    EXPECT_EQ(LibOf(Second, 0), NewName);
    EXPECT_EQ(Second->Symbols()->Symbol(0)->Position(), T3DLongPoint(20000, 50000, 0));
    // Called directly, the replacement records no step even though it changed both pages; the
    // click handler in the tests above does record one.
    EXPECT_EQ(Steps(), Before);
}

TEST_F(ReplaceSymbolsTest, ARotatedVariantReplacesTheSelectedSymbolInOneStep)
{
    TDocPage* Page = Window->CurPage();
    TGdrSymbol* S = Place(Page, Old, 40000, 2);
    Window->SelectStatus()->CurSymbol = S;
    const int Before = Steps();
    RotateSymbolLibtype(*Window, NewName);
    ASSERT_EQ(Page->Symbols()->Count(), 1);
    TGdrSymbol* New = Page->Symbols()->Symbol(0);
    EXPECT_EQ(LibOf(Page, 0), NewName);
    EXPECT_EQ(New->Position(), T3DLongPoint(40000, 50000, 0));
    EXPECT_EQ(New->Lay(), 2);
    EXPECT_EQ(Window->ReplaceSymbolFlags(), 220015u);
    // Unlike the replace dialog, which leaves nothing selected, rotating selects the new symbol,
    // so a further rotation has something to work on.
    EXPECT_EQ(Window->SelectStatus()->CurSymbol, New);
    ASSERT_EQ(Steps(), Before + 1);
    // Steps count from zero, so the step added after Before existing ones has the index Before.
    EXPECT_TRUE(Window->MainUndoList()->StepTitle(Before).contains("OLD > #NEW"));
    WindowUndo(*Window, 1);
    EXPECT_EQ(Page->Symbols()->Symbol(0), S);
    // A file that does not load changes nothing.
    Window->SelectStatus()->CurSymbol = S;
    // No type of this name is in the drawing. The step count was brought back to Before by the
    // undo above and must stay there.
    RotateSymbolLibtype(*Window, QStringLiteral("#MISSING"));
    EXPECT_EQ(Page->Symbols()->Symbol(0), S);
    EXPECT_EQ(Steps(), Before);
    EXPECT_FALSE(Messages.isEmpty());
}

TEST_F(ReplaceSymbolsTest, LayoutSymbolsComeFromTheDatabaseAsBoxesInOneStep)
{
    modeltest::StrokeFont();
    TDocPage* Page = Window->CurPage();
    TGdrSymbol* K1 = Place(Page, Old, 20000);
    K1->SymbolTexts()->SetArticle(QStringLiteral("RLY"));
    Place(Page, Old, 60000); // no article: stays
    // Has the same article as K1, so only its signal type can keep it from being replaced.
    TGdrSymbol* Sig = Place(
        Page, MakeType(*Window->Drawing(), QStringLiteral("C:\\S\\SIG.SYM"), st_Signal), 90000);
    Sig->SymbolTexts()->SetArticle(QStringLiteral("RLY"));
    TComponentDatabaseBinding DB;
    DB.IsDatabaseOn = [] { return true; };
    DB.AssignedFieldName = [](int AKind) { return String::number(AKind); };
    DB.FindArticle = [](const String& A) { return A == QLatin1String("RLY") ? 1 : 0; };
    // Only the layout symbol column has a value. From "LAY§2;X" the test expects a type named
    // #LAY: the text before the § sign with # in front.
    DB.FieldValue = [](const String& C) {
        return C.toInt() == dfMecSymbol ? QStringLiteral("LAY\u00a72;X") : String();
    };
    SetComponentDatabaseBinding(DB);
    int Notified = 0;
    // Adds one only for a call with kind 0 and mask 254; other notifications count as zero.
    SetObjectListWindowNotify([&Notified](TDocWindow&, int AKind, int AMask, TObject*) {
        Notified += AKind == 0 && AMask == 254;
    });
    const int Before = Steps();
    ReplaceAllMechanicalSymbols(*Window, Page, true);
    // Both are cleared before the first ASSERT, which may leave the test early; the notify lambda
    // refers to the local Notified.
    SetComponentDatabaseBinding({});
    SetObjectListWindowNotify({});
    ASSERT_EQ(Page->Symbols()->Count(), 3);
    int Boxes = 0;
    // Counted over the whole page, because the box need not stand at the index K1 had.
    for (int I = 0; I < 3; ++I)
        Boxes += LibOf(Page, I) == QLatin1String("#LAY");
    EXPECT_EQ(Boxes, 1) << "the signal and the symbol without article stay";
    // The box type must also be known to the project's library types, not just be used by the
    // symbol.
    EXPECT_NE(Window->Drawing()->LibTypes()->FindType("#LAY", 0, false, false), nullptr);
    EXPECT_EQ(Steps(), Before + 1);
    EXPECT_EQ(Notified, 1);
    WindowUndo(*Window, 1);
    EXPECT_EQ(Page->Symbols()->IndexOf(K1) >= 0, true);
}

TEST_F(ReplaceSymbolsTest, GoToTheNextAndPreviousSymbolOfTheName)
{
    TGdrSymbol* A = Place(Window->CurPage(), Old, 20000);
    TGdrSymbol* B = Place(Second, Old, 20000);
    for (TGdrSymbol* S : {A, B})
        S->SymbolTexts()->SetStringName(QStringLiteral("K7"));
    // Shares the page with B but has another name, so the search must pass over it in both
    // directions.
    Place(Second, Other, 60000)->SymbolTexts()->SetStringName(QStringLiteral("K8"));
    Window->SelectStatus()->CurSymbol = A;
    // The match lies on the other page, so the command has to change both the current page and the
    // selection.
    ViewGotoNextSymbolClick(*Window, nullptr);
    EXPECT_EQ(Window->CurPage(), Second);
    EXPECT_EQ(Window->SelectStatus()->CurSymbol, B);
    // The last of the name: nothing happens.
    ViewGotoNextSymbolClick(*Window, nullptr);
    EXPECT_EQ(Window->CurPage(), Second);
    ViewGotoPrevSymbolClick(*Window, nullptr);
    EXPECT_EQ(Window->SelectStatus()->CurSymbol, A);
    EXPECT_NE(Window->CurPage(), Second);
}

} // namespace

// The component database's part in placing sub-drawings and in the article commands: the layout
// symbols of a sub-drawing placed on a layout page, and the approval of the project's articles,
// on a copy of the sample database.

#include "cadfile/tests/CadFileTestSupport.h"
#include "connectivity/tests/NetDrawing.h"
#include "database/library/client/KvnDBDlg.h"
#include "docwindow/DocWindow.h"
#include "foundation/GlobalSettings.h"
#include "handlers/AreaHandler.h"
#include "library/gui/ArticleExchange.h"
#include "library/tests/LibraryTestSupport.h"
#include "model/tests/ModelTestSupport.h"
#include "symbols/SelectArea.h"
#include "symbols/SymbolList.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// Provides a sample database, a library folder with one layout symbol, and a window holding a
// one-page drawing. The window owns the drawing; Drawing and Type are plain pointers into it and
// are valid only until the window is reset.
class DatabaseSubDrawing : public cadtest::ProjectFileTest {
protected:
    void SetUp() override
    {
        modeltest::StrokeFont();
        ASSERT_TRUE(librarytest::OpenSampleDatabase(
            Db.Path(), "MecSymbField=SYMBOL\nApprovedField=APPROVED\nApprovedValues=1\n"));
        // The database's symbol "KA" is a layout symbol of the shipped library here.
        ASSERT_TRUE(
            QFile::copy(mrltest::SourceDir() + "/data/Symbols/LAY_45.SYM", Lib.File("KA.SYM")));
        // The symbol library is pointed at the temporary folder, so the copied KA.SYM is found
        // there under the name the database gives.
        FSettings->SetLibraries(lt_Symbol, Lib.Path() + u'/');
        // The database counts as on while a main window has it open.
        Kept = SettingsProcessState();
        SettingsProcessState().MainWindowExists = true;
        SettingsProcessState().DatabaseOnFlag = true;
        conntest::TNetDrawing D(1);
        // The pointer is taken while D still owns the drawing, because D.Drawing is empty once it
        // has been moved into the window below.
        Drawing = D.Drawing.get();
        Type = Drawing->LibTypes()->InsertLibType(
            MakeGeneratedLibType(*Drawing->DefTexts(), QStringLiteral("COIL.SYM"), 2), false);
        Window = std::make_unique<TDocWindow>();
        Window->SetDrawing(std::move(D.Drawing));
    }
    void TearDown() override
    {
        // The window and its drawing go first, while the database is still open and still counts
        // as on. The process state is put back last.
        Window.reset();
        librarytest::CloseDatabase();
        SettingsProcessState() = Kept;
    }
    // Makes a symbol with the generated coil type on lay 3. The caller receives a raw pointer and
    // has to hand it to an owner, as the tests do by adding it to a list or a page.
    TGdrSymbol* Symbol(const char* AName, const char* AArticle) const
    {
        auto* S = new TGdrSymbol(Type, true, true);
        S->SetLay(3);
        S->SymbolTexts()->SetName(QString::fromLatin1(AName));
        S->SymbolTexts()->SetArticle(QString::fromLatin1(AArticle));
        return S;
    }

    mrltest::TempDir Db, Lib;
    librarytest::TShownMessages Shown;
    TDrawing* Drawing = nullptr;
    TGdrLibType* Type = nullptr;
    std::unique_ptr<TDocWindow> Window;
    TSettingsProcessState Kept;
};

} // namespace

// Of the four symbols, -K2 has an unknown article and -K3 has none, so only -K1 and -K4 produce a
// layout symbol. The row closes up over the two that are left out.
TEST_F(DatabaseSubDrawing, OnlyTheLayoutSymbolsOfItsComponentsStandInARow)
{
    TSelectArea Area;
    Area.SetSubDrawing(QStringLiteral("Motor.SUB"));
    Area.SetSymbols(new TSymbols);
    TGdrSymbol* K1 = Symbol("-K1", "BRA-KA1002/@2");
    // The type text and the tag number are set on -K1 alone to show that more than name and
    // article is carried over to the layout symbol.
    K1->SymbolTexts()->SetSymbType(QStringLiteral("Relay"));
    K1->SymbolTexts()->NameText()->SetTagNo(5);
    Area.Symbols()->Add(K1);
    Area.Symbols()->Add(Symbol("-K2", "NO-SUCH"));
    Area.Symbols()->Add(Symbol("-K3", ""));
    Area.Symbols()->Add(Symbol("-K4", "ARK-KA1011"));

    const std::unique_ptr<TSelectArea> Mech = MechanicalSymbolsArea(*Window, Area);
    ASSERT_TRUE(Mech->HasSymbols());
    ASSERT_EQ(Mech->Symbols()->Count(), 2);
    EXPECT_FALSE(Mech->HasLines());
    EXPECT_EQ(Mech->SubDrawing(), "Motor.SUB");
    const TGdrSymbol* First = Mech->Symbols()->Symbol(0);
    const TGdrSymbol* Second = Mech->Symbols()->Symbol(1);
    // The library type is now the one from the database instead of the coil, while the texts and
    // the lay come from the original symbol.
    EXPECT_TRUE(First->LibType()->LibName().contains(QStringLiteral("KA")));
    EXPECT_EQ(First->SymbolTexts()->Name(), "-K1");
    EXPECT_EQ(First->SymbolTexts()->SymbType(), "Relay");
    EXPECT_EQ(First->SymbolTexts()->Article(), "BRA-KA1002/@2");
    EXPECT_EQ(First->SymbolTexts()->NameText()->TagNo(), 5);
    EXPECT_EQ(First->Lay(), 3);
    EXPECT_EQ(First->Position(), (T3DLongPoint{0, 0, 0}));
    EXPECT_EQ(Second->SymbolTexts()->Name(), "-K4");
    // The second symbol is placed so that the boxes touch: with a right edge of 200 and a left
    // edge of -150 it would stand at X 350.
    EXPECT_EQ(Second->Position().X,
              std::abs(First->SymbolBox().Right) + std::abs(Second->SymbolBox().Left));
    // Guards against two empty boxes, for which the equation above would hold with everything at
    // 0.
    EXPECT_GT(Second->Position().X, 0);
    EXPECT_TRUE(Shown.Boxes.isEmpty());

    // None of them has a layout symbol: the area is empty and the user is told.
    TSelectArea None;
    None.SetSymbols(new TSymbols);
    None.Symbols()->Add(Symbol("-K2", "NO-SUCH"));
    // An area is returned even when nothing was found, so the result can be asked directly; it
    // just has no symbols.
    EXPECT_FALSE(MechanicalSymbolsArea(*Window, None)->HasSymbols());
    ASSERT_EQ(Shown.Boxes.size(), 1);
    EXPECT_EQ(Shown.Boxes[0], "No symbol of the sub-drawing has a mechanical symbol");
}

// Four symbols share the name -K1, so the count of 2 goes by article. The two spellings of
// DEL-K1001 differ only in case and count once, and the empty article is not counted.
TEST_F(DatabaseSubDrawing, EachArticleOfTheProjectIsApprovedOnce)
{
    for (const char* Article : {"DEL-K1001", "del-k1001", "EST-F1004", ""})
        Drawing->Pages()->Page(0)->InsertSymbol(Symbol("-K1", Article));
    EXPECT_EQ(ApproveProjectArticles(*Drawing), 2);
    for (const char* Article : {"DEL-K1001", "EST-F1004"}) {
        ASSERT_EQ(kvndbdlg::FindDBArticle(QString::fromLatin1(Article)), 1);
        // The values are fetched for the record just found, so the search has to come before this
        // call and the reading of the field after it.
        kvndbdlg::GetFieldValues();
        EXPECT_EQ(kvndbdlg::GetDBFieldValue(QStringLiteral("APPROVED")), "True") << Article;
    }
}

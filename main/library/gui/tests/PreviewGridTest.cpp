/*
 * Checks preview cells from the single symbol up to the painted grid. Geometry and list tests work
 * on symbols with no grid attached, while the fixture-based tests add a drawing, a program folder
 * and English texts. Pane sets are written to text lines and read back into a second list, so both
 * directions must agree. The last test renders to bitmaps and compares them with stored pictures.
 */
#include "library/gui/DrawGrid.h"
#include "library/gui/GridSymbols.h"
#include "library/gui/PreviewItems.h"
#include "library/gui/tests/PreviewFixture.h"

#include "cadfile/RegisterCadFile.h"
#include "document/Drawing.h"
#include "foundation/PenColors.h"
#include "foundation/ProgramState.h"
#include "model/CompTexts.h"
#include "model/DrawControl.h"
#include "model/tests/ModelTestSettings.h"
#include "model/tests/ModelTestSupport.h"
#include "platform/graphics/Canvas.h"
#include "symbols/LibType.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {

// A project to load previews into, the shipped symbols in the program folder.
class PreviewTest : public TPreviewFixture {
protected:
    // Uses the same environment variable as the fixture's program folder. The path is not checked
    // for existence, so tests can also name a missing symbol.
    static String Symbol(const char* AName)
    {
        return qEnvironmentVariable("MRL_PROGRAM_DIR") + QStringLiteral("/Symbols/") +
               QString::fromLatin1(AName) + QStringLiteral(".SYM");
    }

    // As members these exist before SetUp runs and last until after TearDown.
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
};

// The order is top, left, bottom, right with Y pointing up: Box(4000, -1000, -2000, 3000) is 6000
// high and 4000 wide.
TLongRect Box(Integer T, Integer L, Integer B, Integer R)
{
    return TLongRect{T, L, B, R};
}

} // namespace

TEST(PreviewItem, NameCaseAndTurns)
{
    TDrawSymbol S;
    // File names are stored in upper case, but a name starting with "#x" keeps its case.
    S.SetLibName(QStringLiteral("c:\\lib\\coil.sym"));
    EXPECT_EQ(S.LibName(), QStringLiteral("C:\\LIB\\COIL.SYM"));
    S.SetLibName(QStringLiteral("#x20mmy10mm"));
    EXPECT_EQ(S.LibName(), QStringLiteral("#x20mmy10mm"));

    // Directions are in tenths of a degree and one turn adds 900. Four turns restore the box as
    // well as the direction, and 2700 plus a turn wraps to 0 instead of 3600.
    S.SetSymbolBox(Box(4000, -1000, -2000, 3000));
    for (int i = 0; i < 4; ++i)
        S.Rotate();
    EXPECT_EQ(S.Direction(), 0);
    EXPECT_EQ(S.SymbolBox(), Box(4000, -1000, -2000, 3000));
    S.SetDirection(2700);
    S.Rotate();
    EXPECT_EQ(S.Direction(), 0);

    // The mirror axis depends on the direction. At 900 top and bottom are negated and swapped:
    // 4000 and -2000 become 2000 and -4000. At 0 the same happens to left and right: -1000 and
    // 3000 become -3000 and 1000.
    S.SetDirection(900);
    S.SetSymbolBox(Box(4000, -1000, -2000, 3000));
    S.DoMirror();
    EXPECT_EQ(S.SymbolBox(), Box(2000, -1000, -4000, 3000));
    EXPECT_TRUE(S.Mirror());
    S.SetDirection(0);
    S.SetSymbolBox(Box(4000, -1000, -2000, 3000));
    S.DoMirror();
    EXPECT_EQ(S.SymbolBox(), Box(4000, -3000, -2000, 1000));
}

TEST(GridSymbols, DisposeAndInsertKeepTrailingPanesTidy)
{
    TGridSymbols G(nullptr);
    G.AddSymbol(nullptr, QStringLiteral("A"), String());
    for (int i = 0; i < 3; ++i)
        G.AddSymbol(nullptr, String(), String());
    G.AddSymbol(nullptr, QStringLiteral("B"), String());
    // The result is the number of items removed, so an index outside the list gives 0 and changes
    // nothing.
    EXPECT_EQ(G.DisposeSymbol(7), 0);
    EXPECT_EQ(G.DisposeSymbol(-1), 0);
    EXPECT_EQ(G.DisposeSymbol(4), 4) << "the last item and the three empty panes before it";
    EXPECT_EQ(G.Count(), 1);

    TGridSymbols H(nullptr);
    H.AddSymbol(nullptr, QStringLiteral("A"), String());
    H.AddSymbol(nullptr, QStringLiteral("B"), String());
    // The caption comes before the library name here, the reverse of AddSymbol. Index 5 lies
    // beyond the two items, so empty panes fill 2 to 4 and the count becomes 6.
    H.InsertSymbol(5, nullptr, QStringLiteral("cap"), QStringLiteral("C"));
    ASSERT_EQ(H.Count(), 6);
    for (int i = 2; i < 5; ++i)
        EXPECT_TRUE(H.Item(i)->LibName().isEmpty());
    EXPECT_EQ(H.Item(5)->LibName(), QStringLiteral("C"));
    EXPECT_EQ(H.Item(5)->Parent(), &H);
    EXPECT_EQ(H.DisposeSymbol(0), 1) << "not the last item: only itself";
}

TEST(GridSymbols, VisibleItemsByFilterAndHiding)
{
    TGridSymbols G(nullptr);
    for (const char* N : {"A", "B", "C", "D", "E"})
        G.AddSymbol(nullptr, QString::fromLatin1(N), String());
    // B is hidden and the callback rejects D, which leaves A, C and E at indexes 0, 2 and 4.
    G.Item(1)->SetIsHidden(true);
    G.SetFilterActive(true);
    G.SetOnIsInFilter([](TDrawSymbol& S, bool& In) { In = S.LibName() != QStringLiteral("D"); });
    EXPECT_EQ(G.FilteredCount(), 3);
    // The arguments are column, row and column count. With two columns, column 0 of row 1 is
    // visible position 2, which is E at index 4. Position 3 does not exist and gives -1.
    EXPECT_EQ(G.GetFilteredIndex(0, 0, 2), 0);
    EXPECT_EQ(G.GetFilteredIndex(1, 0, 2), 2);
    EXPECT_EQ(G.GetFilteredIndex(0, 1, 2), 4);
    EXPECT_EQ(G.GetFilteredIndex(1, 1, 2), -1) << "past the last visible item";
    G.SetShowHidden(true);
    // With hidden items shown, B takes the second position again, while D stays filtered out.
    EXPECT_EQ(G.GetFilteredIndex(1, 0, 2), 1);
    EXPECT_TRUE(G.AnyHidden());
}

TEST_F(PreviewTest, PaneSetWrittenAndReadBackEqual)
{
    TGridSymbols Out(nullptr);
    Out.SetTitle(QStringLiteral("Motors"));
    TDrawSymbol* S = Out.AddSymbol(nullptr, QStringLiteral("C:\\LIB\\M3.SYM"), String());
    S->SetName(QStringLiteral("M1"));
    S->SetTypeText(QStringLiteral("DOL"));
    S->SetArticle(QStringLiteral("ART-7"));
    S->SetFunctionText(QStringLiteral("Pump; main"));
    S->SetState(2);
    S->SetTitle(QStringLiteral("Motor"));
    S->SetHeightText(QStringLiteral("1200 mm"));
    // Additional data is written as a line of its own directly after its symbol, and reading
    // relies on that order.
    TCompTexts* C = S->AddCompData();
    C->SetSymbType(QStringLiteral("T2"));
    C->SetArticle(QStringLiteral("ART-8"));
    C->SetSymbFunction(QStringLiteral("F2"));
    C->SetName(QStringLiteral("M2"));
    TDrawSymbol* L = Out.AddSymbol(nullptr, QStringLiteral("CMD_ELine.SYM"), String());
    L->SetKvnCmd(c_Line);
    L->SetName(QStringLiteral("3"));
    Out.AddSymbol(nullptr, String(), String());
    TDrawSymbol* T = Out.AddSymbol(nullptr, QStringLiteral("CMD_Text.SYM"), String());
    T->SetKvnCmd(c_Text);

    TStringList Lines;
    Out.GetLibNameList(Lines, false);
    // The title, the motor, its data line, the line command, the empty pane and the text command.
    ASSERT_EQ(Lines.Count(), 6);
    EXPECT_EQ(Lines[0], QStringLiteral("Motors"));
    EXPECT_EQ(Lines[1], QStringLiteral("C:\\LIB\\M3.SYM;M1;DOL;ART-7;Pump, main;2;Motor;1200 mm"))
        << "the \";\" of a field would split it on reading";
    // The marker tells a data line from a symbol. C was given no state, and the 2 equals that of
    // the symbol it belongs to.
    EXPECT_EQ(Lines[2], QStringLiteral("#+#;;T2;ART-8;F2;2;M2"));
    EXPECT_EQ(Lines[3], QStringLiteral("#L#CMD_ELINE.SYM;3;;;;0;"));

    TGridSymbols In(nullptr);
    In.InsertLibNameList(Lines, false, false, true);
    EXPECT_EQ(In.Title(), QStringLiteral("Motors"));
    // Six lines give four items: the title and the data line create none.
    ASSERT_EQ(In.Count(), 4);
    const TDrawSymbol* R = In.Item(0);
    EXPECT_EQ(R->Name(), QStringLiteral("M1"));
    EXPECT_EQ(R->FunctionText(), QStringLiteral("Pump, main"));
    EXPECT_EQ(R->State(), 2);
    EXPECT_EQ(R->Title(), QStringLiteral("Motor"));
    EXPECT_EQ(R->HeightText(), QStringLiteral("1200 mm"));
    EXPECT_TRUE(R->DataButton());
    ASSERT_EQ(R->CompDataList().size(), 1u);
    EXPECT_EQ(R->CompDataList()[0]->Name(), QStringLiteral("M2"));
    EXPECT_EQ(R->CompDataList()[0]->Article(), QStringLiteral("ART-8"));
    const TDrawSymbol* RL = In.Item(1);
    EXPECT_EQ(RL->KvnCmd(), c_Line);
    // The command symbol was written without a folder, and reading puts it in the program folder,
    // in upper case.
    EXPECT_TRUE(RL->LibName().startsWith(ProgramFolder().toUpper())) << RL->LibName().toStdString();
    // The pen number 3 passes through the colour mapping on reading, so name and pen index hold
    // the mapped value.
    EXPECT_EQ(RL->Name(), QString::number(qint64(MapPenColorIndex(3))));
    EXPECT_EQ(RL->AltPenIndex(), MapPenColorIndex(3));
    EXPECT_EQ(RL->AltPenWidth(), -1);
    EXPECT_FALSE(RL->DataButton()) << "type, article and function are blank";
    EXPECT_TRUE(In.Item(2)->LibName().isEmpty()) << "the empty pane";
    EXPECT_EQ(In.Item(3)->KvnCmd(), c_Text);
}

TEST_F(PreviewTest, PaneLinesThatDoNotFit)
{
    TStringList Lines;
    Lines.Add(QStringLiteral("Title"));
    // No symbol precedes this data line, so it has nothing to attach to, and it must not end up on
    // the symbol that follows.
    Lines.Add(QStringLiteral("#+#;;T;A;F;0;N"));
    Lines.Add(QStringLiteral("X.SYM;K1;;;;state;;"));
    TGridSymbols In(nullptr);
    In.InsertLibNameList(Lines, false, false, true);
    ASSERT_EQ(In.Count(), 1) << "the data line before any item is skipped";
    EXPECT_EQ(In.Item(0)->State(), 0) << "a state that is no number leaves it";
    EXPECT_FALSE(In.Item(0)->HasCompDataList());
}

TEST_F(PreviewTest, MissingFileMarkedOnce)
{
    TDrawSymbol S;
    S.SetLibName(Symbol("NO_SUCH_SYMBOL"));
    // A failed load leaves the type null and sets the not-found mark, but does not set DontLoad.
    S.LoadLibType(true);
    EXPECT_TRUE(S.FileNotFound());
    EXPECT_EQ(S.LibType(), nullptr);
    EXPECT_FALSE(S.DontLoad());

    TDrawSymbol K;
    K.SetLibName(Symbol("IEC_COIL"));
    K.LoadLibType(true);
    ASSERT_NE(K.LibType(), nullptr);
    EXPECT_FALSE(K.FileNotFound());
    EXPECT_GE(K.LibType()->RefCount(), 1);
}

TEST_F(PreviewTest, PreviewWithoutTypeKeepsFontColour)
{
    TBitmap B(64, 64);
    // An unusual colour, so that a reset to some common one would show. Drawing the caption must
    // leave the caller's font colour as it was.
    B.Canvas().Font().SetColor(0x123456);
    TDrawControl DC(&B.Canvas(), &B.Canvas());
    TDrawSymbol S;
    S.SetCaption(QStringLiteral("K1"));
    S.Draw(&DC, TRect{0, 0, 63, 63}, 2);
    EXPECT_EQ(B.Canvas().Font().Color(), TColor(0x123456));
}

TEST_F(PreviewTest, CellAndGridPictures)
{
    // One 64 x 64 cell: a coil with its two pin names and a function in the first one.
    TBitmap Cell(64, 64);
    Cell.Canvas().Brush().SetColor(clWhite);
    Cell.Canvas().FillRect(TRect{0, 0, 64, 64});
    TDrawControl DC(&Cell.Canvas(), &Cell.Canvas());
    DC.SetBackColor(clWhite);
    DC.InitDrawingTools();
    TDrawSymbol Coil;
    Coil.SetLibName(Symbol("IEC_COIL"));
    Coil.SetPinNames(QStringLiteral("A1[Q1],A2"));
    Coil.SetCaption(QStringLiteral("K1"));
    // Outside a grid the test loads the type itself before drawing.
    Coil.LoadLibType(true);
    ASSERT_NE(Coil.LibType(), nullptr);
    Coil.Draw(&DC, TRect{0, 0, 63, 63}, 2);
    modeltest::ExpectGolden(Cell.Image(), QStringLiteral("preview_cell_64"),
                            QStringLiteral("main/library/gui/tests/golden"));

    // A grid: four-pin and six-pin symbols with their names, a missing file, an empty cell.
    TDrawGrid Grid;
    // Each column takes 64 pixels plus one for the grid line, so four need 260.
    Grid.resize(4 * 65, 65);
    Grid.SetDefaultColWidth(64);
    Grid.SetDefaultRowHeight(64);
    TGridSymbols G(&Grid);
    G.SetBackColor(clWhite);
    Grid.SetColor(clWhite);
    G.AddSymbol(nullptr, Symbol("IEC_K3"), String())->SetPinNames(QStringLiteral("1,2,3,4"));
    // One name more than the symbol has pins, to cover the surplus.
    G.AddSymbol(nullptr, Symbol("IEC_QM3"), String())->SetPinNames(QStringLiteral("1,2,3,4,5,6,7"));
    G.AddSymbol(nullptr, Symbol("NO_SUCH_SYMBOL"), String());
    G.AddSymbol(nullptr, String(), String());
    G.SetFixedCount(1);
    // Hidden, yet still painted because hidden items are shown.
    G.Item(1)->SetIsHidden(true);
    G.SetShowHidden(true);
    Grid.SetColCount(4);
    ASSERT_TRUE(G.Item(2));
    // Grabbing paints the grid, and that is when the symbols load: nothing here calls LoadLibType,
    // and the missing file is checked only afterwards.
    const QImage Picture = Grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(G.Item(2)->FileNotFound());
    const TRect Red = Grid.CellRect(2, 0);
    // A point well inside the cell, away from its borders, must be pure red for the missing file.
    EXPECT_EQ(Picture.pixelColor(Red.Left + 30, Red.Top + 30), QColor(255, 0, 0));
    modeltest::ExpectGolden(Picture, QStringLiteral("preview_grid"),
                            QStringLiteral("main/library/gui/tests/golden"));
}

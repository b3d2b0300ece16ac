// Pictures of the selection in a document window showing the shipped sample: an area selected by
// crossing, and a dimension whose hot spots show. Run under Xvfb with MRL_SCREENSHOT_DIR set;
// scripts/selection_screenshot.sh does it.

#include "SelectionTestPages.h"

#include "cadfile/RegisterCadFile.h"
#include "docwindow/DocWindow.h"
#include "foundation/ProgramState.h"
#include "model/DrawSwitches.h"
#include "model/SymbolTexts.h"
#include "selection/SelectFigur.h"
#include "symbols/LibType.h"
#include "symbols/SymbolList.h"
#include "tests/testmain/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QWindow>

#include <cstdio>

#include <gtest/gtest.h>

namespace {

// Lets posted events, repaints among them, run before a picture is taken. A round ends early when
// no events are left, so this is an upper bound of about 400 ms and not a fixed wait.
void Settle()
{
    for (int I = 0; I < 20; ++I)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// An area's list may be null when nothing of its kind was found; that counts as 0.
int Count(const TObjectList* L)
{
    return L ? L->Count() : 0;
}

TEST(SelectionScreenshot, AnAreaByCrossingAndTheHotSpotsOfADimension)
{
    const String Folder = qEnvironmentVariable("MRL_SCREENSHOT_DIR");
    if (Folder.isEmpty())
        GTEST_SKIP() << "MRL_SCREENSHOT_DIR not set";
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR") + u'/');
    FreeProgramCadFile();
    modeltest::StrokeFont();
    ShowMarkers = true;
    mrltest::TempDir Dir;
    // The window opens a copy in a temporary folder, so nothing it does can change the sample in
    // the source tree. Dir is declared outside the window's block and so outlives the window.
    const String Sample = Dir.File(QStringLiteral("MotorStarter.PRO"));
    ASSERT_TRUE(QFile::copy(mrltest::SourceDir() + QStringLiteral("/data/Samples/MotorStarter.PRO"),
                            Sample));
    {
        TDocWindow W;
        W.setWindowTitle(QStringLiteral("MotorStarter"));
        W.move(0, 0);
        W.resize(1400, 900);
        W.show();
        ASSERT_TRUE(W.OpenFile(Sample, ls_Project));
        W.SetDrawingLoaded(true);
        QElapsedTimer Hang;
        Hang.start();
        // Waits for the window system to expose the window, but no longer than WaitLimitMs. A null
        // windowHandle ends the loop at once.
        while (W.windowHandle() && !W.windowHandle()->isExposed() &&
               Hang.elapsed() < mrltest::WaitLimitMs)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        W.ChangePage(3, false, false);
        W.FullScreenRedraw();
        Settle();

        // Dragged from the right to the left over the middle of the control circuit.
        TSelectStatus& Sel = *W.SelectStatus();
        Sel.SetCurArea({300000, 230000, 0}, {120000, 90000, 0}, -1);
        Sel.AreaFind(W.CurPage(), false);
        Sel.MultiSelect = true;
        EXPECT_GT(Count(Sel.CurArea->Symbols()), 0);
        EXPECT_GT(Count(Sel.CurArea->Lines()), 0);
        std::printf("selected: %d symbols, %d lines, %d texts\n", Count(Sel.CurArea->Symbols()),
                    Count(Sel.CurArea->Lines()), Count(Sel.CurArea->Texts()));
        // The highlight goes through the window's DrawControl. update only posts a repaint, so
        // Settle has to run before the grab.
        Sel.HighLight(W.DrawControl());
        W.update();
        Settle();
        EXPECT_TRUE(W.grab().save(Folder + QStringLiteral("/selection_area_crossing.png")));

        // A dimension 150 mm long placed on the page, its text selected.
        W.ClearSelectStatus(true);
        TGdrLibType* L = symtest::MakeLibType("DIM", st_Measure, {}, false);
        // The line starts at the type's origin, so X 75000 in the text positions below is its
        // middle. Line and texts are set before a symbol is made from the type.
        L->InsertLine(symtest::WireLine({{0, 0, 0}, {150000, 0, 0}}));
        L->SymbolTexts()->ArticleText()->SetPosition({0, 10000, 0});
        L->SymbolTexts()->TypeText()->SetPosition({75000, 10000, 0});
        L->SymbolTexts()->FunctionText()->SetPosition({75000, 20000, 0});
        auto* M = new TGdrSymbol(L, false, false);
        M->SetIOSymbolType(st_Measure);
        M->SetPosition({80000, 42000, 0});
        // The page takes over M. Placed at (80000, 42000), its line runs from X 80000 to X 230000.
        W.CurPage()->InsertSymbol(M);
        W.FullScreenRedraw();
        Settle();
        Sel.CurText = M->SymbolTexts()->TypeText();
        Sel.HiLiText = Sel.IsSymbolText = true;
        // The selected text belongs to a symbol, so the selection also has to be told which one.
        Sel.RefObject = Sel.RefParent = M;
        Sel.HighLight(W.DrawControl());
        ASSERT_NE(Sel.SelectFigur, nullptr);
        // The spot's own position is passed in, as if the pointer stood exactly on it, and the
        // spot is highlighted after that.
        Sel.SelectFigur->CheckHotSpot(Sel.SelectFigur->HotSpot(4).Pos);
        Sel.SelectFigur->SetHighLightSpot(true);
        W.update();
        Settle();
        EXPECT_TRUE(W.grab().save(Folder + QStringLiteral("/selection_dimension_hotspots.png")));
        W.ClearSelectStatus(true);
    }
    // The block above has ended, so the window and its document are gone before the program's file
    // is freed.
    FreeProgramCadFile();
}

} // namespace

// Cable tracks, up and down line numbers and plan margins of the common diagram base.

#include "tools/plans/core/PlanDiagramBase.h"

#include "platform/rtl/Exceptions.h"
#include "tests/testmain/TestSupport.h"

#include "platform/rtl/Classes.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace plan;

// A track is taken for the whole span from a name's first to its last use, and the lowest free one
// wins. In the first row A covers indexes 0 to 2, so B at 1 moves to track 2, while C at 3 starts
// after A has ended and gets track 1 again. An empty name takes no track and yields -1, and an
// empty list yields an empty result.
TEST(PlanDiagramBase, CableTracksOverlappingRangesApart)
{
    const struct {
        QStringList Names;
        std::vector<int> Expected;
    } Cases[] = {
        {{"A", "B", "A", "C"}, {1, 2, 1, 1}},
        {{"A", "", "A"}, {1, -1, 1}},
        {{"A", "B", "C", "B", "A"}, {1, 2, 3, 2, 1}},
        {{"A", "A", "B", "B"}, {1, 1, 1, 1}},
        {{}, {}},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(CableTrackNumbers(C.Names), C.Expected)
            << C.Names.join(QLatin1Char(',')).toStdString();
}

TEST(PlanDiagramBase, UpAndDownLinesNumberedByPinLevel)
{
    // Pin i lies at level i along the column and at level 3 - i across it.
    auto Kvn = std::make_unique<TKvnSymbol>();
    auto Pins = std::make_unique<TKvnSymbolConnPointList>();
    for (int32_t I = 0; I < 4; ++I) {
        TKvnSymConnPoint P;
        // X falls while Y rises, so the two pin orders are opposite and a mix-up of the axes
        // changes the expected numbers.
        P.SetPos({(3 - I) * 1000, I * 1000, 0});
        P.LineDir = dirLeft;
        Pins->Items.push_back(P);
    }
    // The levels have to be there before the move below, which leaves Pins empty.
    CalcPinLevels(*Pins, false);
    Kvn->SetConnectionsPoints(std::move(Pins));
    TSymbolList Symbols;
    Symbols.Add(std::make_unique<TSymbol>(true));
    Symbols[0]->Handle = 11;
    Symbols[0]->SetKvnSymbol(std::move(Kvn));
    Symbols.Add(std::make_unique<TSymbol>(true)); // no handle: its lines keep -1

    const struct {
        int Symbol, Pin;
        TLineDirection Dir;
    } Lines[] = {
        {0, 2, TLineDirection::ldUp},   {0, 0, TLineDirection::ldUp},
        {0, 1, TLineDirection::ldDown}, {0, 3, TLineDirection::ldDown},
        {0, -1, TLineDirection::ldUp},  {0, 3, TLineDirection::ldDirect},
        {1, 0, TLineDirection::ldUp},
    };
    // Sized once up front, because List keeps pointers to the elements and a growing vector would
    // move them.
    std::vector<TOutput> Outputs(std::size(Lines));
    std::vector<TOutput*> List;
    for (size_t I = 0; I < Outputs.size(); ++I) {
        Outputs[I].SymbolIndex = Lines[I].Symbol;
        Outputs[I].PinNo = Lines[I].Pin;
        Outputs[I].SymbolLineDirection = Lines[I].Dir;
        // 7 is neither a line number nor -1, so an output that the numbering skips without writing
        // would show up.
        Outputs[I].SymbolLowerOffset = Outputs[I].SymbolUpperOffset = 7;
        List.push_back(&Outputs[I]);
    }
    using TUpDown = std::vector<std::pair<int, int>>; // upper, lower of each output
    // The last three outputs have no pin, a direct line, and a symbol without a handle. They get
    // no number on either side in any case.
    const TUpDown Tail{{-1, -1}, {-1, -1}, {-1, -1}};
    // Up lines and down lines are counted separately from 0 in level order. The up lines sit on
    // pins 2 and 0: along the column their levels are 2 and 0, giving numbers 1 and 0. Top to
    // bottom the levels are 1 and 3, giving 0 and 1, which is the same result as reversing the
    // first case.
    const struct {
        bool TopToBottom, Reversed;
        TUpDown Expected;
    } Cases[] = {
        {false, false, {{1, -1}, {0, -1}, {-1, 0}, {-1, 1}}},
        {false, true, {{0, -1}, {1, -1}, {-1, 1}, {-1, 0}}},
        {true, false, {{0, -1}, {1, -1}, {-1, 1}, {-1, 0}}},
    };
    // The outputs are reused without a reset, so each call also has to overwrite the numbers of
    // the case before.
    for (const auto& C : Cases) {
        NumberUpDownLines(List, Symbols, C.TopToBottom, C.Reversed);
        TUpDown Got;
        for (const TOutput& O : Outputs)
            Got.emplace_back(O.SymbolUpperOffset, O.SymbolLowerOffset);
        TUpDown Expected = C.Expected;
        Expected.insert(Expected.end(), Tail.begin(), Tail.end());
        EXPECT_EQ(Got, Expected) << C.TopToBottom << C.Reversed;
    }
}

TEST(PlanDiagramBase, MarginsOfTheConfigurationsKind)
{
    mrltest::TempDir Dir;
    const String File = Dir.File(QStringLiteral("Ostrell.ini"));
    TConfigTerm Term(File);
    // The plain margins get a value of their own, so that a terminal configuration read through
    // them instead of the TP ones would fail.
    Term.HorMargin = Term.TopMargin = Term.BottomMargin = 99;
    Term.HorMarginTP = 1000;
    Term.TopMarginTP = 2000;
    Term.BottomMarginTP = 3000;
    // Top lies above bottom here, so the top margin is subtracted and the bottom margin added:
    // 100000 - 2000 = 98000 and 0 + 3000 = 3000.
    TRect Box = Rect(0, 100000, 50000, 0);
    ShrinkByPlanMargins(Box, Term);
    EXPECT_EQ(Box, Rect(1000, 98000, 49000, 3000));

    TConfigCable Cable(File);
    Cable.HorMargin = 10;
    Cable.TopMargin = 20;
    Cable.BottomMargin = 30;
    Box = Rect(0, 100000, 50000, 0);
    ShrinkByPlanMargins(Box, Cable);
    EXPECT_EQ(Box, Rect(10, 99980, 49990, 30));

    // A configuration that is neither terminal nor cable. Reporting the class Ostrell does not
    // help it, the margins are refused with a cast error.
    struct TOther : TCommonConfig {
        using TCommonConfig::TCommonConfig;
        std::unique_ptr<TCommonConfig> Copy() const override { return nullptr; }
        TDiagramClass GetDiagramClass() const override { return TDiagramClass::Ostrell; }
    } Other(File);
    EXPECT_THROW(ShrinkByPlanMargins(Box, Other), EInvalidCast);
}

} // namespace

namespace {

using namespace plan;

// Runs AAct on the grid window once its modal loop runs.
void OnGridWindow(std::function<void(QDialog&, QTableWidget&)> AAct)
{
    // The zero timer fires once an event loop runs, so this has to be called before the dialog is
    // opened. AAct is captured by value because this function has returned by then, and it has to
    // close the window or the modal call would not come back.
    QTimer::singleShot(0, [AAct] {
        auto* Window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(Window, nullptr);
        auto* Grid = Window->findChild<QTableWidget*>();
        ASSERT_NE(Grid, nullptr);
        AAct(*Window, *Grid);
    });
}

plan::TGridRowFunc Rows(int AFilled, int AColumns = 2)
{
    return [AFilled, AColumns](int AIndex) -> std::unique_ptr<TStringList> {
        // A negative index asks for the titles and passes this check; null tells the window that
        // the rows have ended.
        if (AIndex >= AFilled)
            return nullptr;
        auto Row = std::make_unique<TStringList>();
        for (int C = 0; C < AColumns; ++C)
            Row->Add(AIndex < 0 ? QStringLiteral("Title %1").arg(C)
                                : QStringLiteral("r%1c%2").arg(AIndex).arg(C));
        return Row;
    };
}

TEST(PlanGridWindow, TitlesAndRowsUpToTheFirstMissingRowAndReturnIsOk)
{
    String Caption, Title, Cell;
    int Filled = 0;
    QSize Size;
    OnGridWindow([&](QDialog& W, QTableWidget& G) {
        Caption = W.windowTitle();
        Title = G.horizontalHeaderItem(1)->text();
        Cell = G.item(1, 1)->text();
        // Five rows are asked for and three delivered; cells of rows without data have no item,
        // which is how the filled ones are counted.
        for (int R = 0; R < G.rowCount(); ++R)
            Filled += G.item(R, 0) != nullptr;
        Size = W.size();
        if (const QString Folder = qEnvironmentVariable("MRL_SCREENSHOT_DIR"); !Folder.isEmpty())
            W.grab().save(QDir(Folder).filePath(QStringLiteral("plans_grid_window.png")));
        QTest::keyClick(&W, Qt::Key_Return);
    });
    EXPECT_TRUE(ShowRowsInGridDialog(nullptr, 5, QStringLiteral("Rows"), Rows(3)));
    EXPECT_EQ(Caption, QStringLiteral("Rows"));
    EXPECT_EQ(Title, QStringLiteral("Title 1"));
    EXPECT_EQ(Cell, QStringLiteral("r1c1"));
    EXPECT_EQ(Filled, 3);

    // Many wide rows: the window stays within 400 by 400; Escape is not OK.
    OnGridWindow([&](QDialog& W, QTableWidget&) {
        Size = W.size();
        QTest::keyClick(&W, Qt::Key_Escape);
    });
    // 200 rows of 12 columns would need far more room than the limit, so the size is really capped
    // here.
    EXPECT_FALSE(ShowRowsInGridDialog(nullptr, 200, QStringLiteral("Many"), Rows(200, 12)));
    EXPECT_LE(Size.width(), 400);
    EXPECT_LE(Size.height(), 400);
}

} // namespace

// The indexed layout, splitting and clean-up against the plain transcription of their loops on
// random feeder trees: every list after each stage is the same.

#include "plugins/singleline/core/tests/SLDFixtures.h"
#include "plugins/singleline/core/tests/SLDReference.h"

#include <gtest/gtest.h>

#include <random>

using namespace sldtest;

namespace {

// One random input, handed unchanged to both models so that a difference can come from the code
// alone.
struct TCase {
    QStringList Data, Connections;
    int PageWidth, PageHeight, GridSize, SpaceWidth, SpaceHeight;
    bool Merge;
};

TCase MakeCase(std::mt19937& random)
{
    // Gives 0 to n - 1; n has to be positive.
    auto pick = [&](int n) { return int(random() % n); };
    TCase c;
    const int nodes = 1 + pick(300);
    // Names listed more than once are drawn more often. The entry with the section mark splits
    // into file "Q.sym" and state "2" when measured. The empty name makes a cabinet where the node
    // gets children and a signal leaf where it does not.
    const QStringList files = {"Q.sym", "Q.sym", "F.sym",        "P.sym",
                               "T.sym", "Z.sym", "Q.sym\u00a72", ""};
    // One case in four lacks the root line, which sends the load through the branch that adds a
    // root.
    if (pick(4) != 0)
        c.Data << "0:Main:::::0";
    std::vector<int> ids = {0};
    for (int id = 1; id <= nodes; ++id) {
        // Now and then a file the host cannot place.
        const QString file = pick(400) == 0 ? QString("Missing.sym") : files[pick(files.size())];
        c.Data << QStringLiteral("%1:X%1:T:E:%2:%3:0::L%4")
                      .arg(id)
                      .arg(pick(3) == 0 ? QStringLiteral(" Feeder %1 ").arg(id) : QString())
                      .arg(file)
                      .arg(pick(3) + 1);
        // At most 300 nodes exist, so a parent of 1000 + id is never found and the node becomes a
        // top-level orphan. Other parents come from the ids already drawn, which puts each parent
        // before its child.
        const int parent = pick(20) == 0 ? 1000 + id : ids[pick(ids.size())];
        c.Connections << QStringLiteral("%1:%2").arg(parent).arg(id);
        // A second edge to an id already used, so that one id stands at several places in the
        // tree. The current id joins the list of parents only after this.
        if (pick(10) == 0 && id > 1)
            c.Connections << QStringLiteral("%1:%2").arg(ids[pick(ids.size())]).arg(1 + pick(id));
        ids.push_back(id);
    }
    if (c.Data.first() != "0:Main:::::0")
        c.Connections.first() = QStringLiteral("%1").arg(c.Connections.first());
    // Widths run from 150000 to 490000 and heights from -300000 to 90000. Y falls down the page,
    // so PageHeight is the lowest Y allowed, and the mix gives both roomy and crowded pages.
    c.PageWidth = 150000 + 10000 * pick(35);
    c.PageHeight = -300000 + 10000 * pick(40);
    c.GridSize = pick(2) ? 2500 : 5000;
    c.SpaceWidth = pick(2) ? 10000 : 20000;
    c.SpaceHeight = pick(2) ? 10000 : 20000;
    c.Merge = pick(3) != 0;
    return c;
}

// Together with Q.sym the shapes have 0, 1, 2 and 3 pins, which reaches each branch on the
// connection count. "Missing.sym" gets no entry, so measuring it fails.
void Configure(TRun& run, const TCase& c)
{
    run.Source.Shapes["F.sym"] = {12000, 24000, 2};
    run.Source.Shapes["P.sym"] = {20000, 20000, 1};
    run.Source.Shapes["T.sym"] = {30000, 36000, 3};
    run.Source.Shapes["Z.sym"] = {8000, 8000, 0};
    run->PageWidth = c.PageWidth;
    run->PageHeight = c.PageHeight;
    run->GridSize = c.GridSize;
    run->SpaceWidth = c.SpaceWidth;
    run->SpaceHeight = c.SpaceHeight;
    run->MergeRepeatedIDs = c.Merge;
}

// Runs one stage on both; an error must be the same error.
template <class Fast, class Plain> void Stage(const char* name, Fast fast, Plain plain)
{
    // Each side has its own try block, so the plain one runs even after the fast one has thrown,
    // and the half-done models can still be compared. Empty text stands for no error.
    QString fastError, plainError;
    try {
        fast();
    } catch (const ESLDError& e) {
        fastError = e.Message();
    }
    try {
        plain();
    } catch (const ESLDError& e) {
        plainError = e.Message();
    }
    EXPECT_EQ(fastError, plainError) << name;
}

// The field compare comes first because the text dump is costly over hundreds of rounds. The dump
// then shows the first entry that differs. It leaves out a few fields that SameModel reads, hence
// the failure at the end when the texts agree.
void ExpectSame(TRun& fast, TRun& plain, sldref::TReference& reference, const char* stage)
{
    EXPECT_EQ(fast.Reporter.Messages, reference.Messages) << stage;
    if (sldref::SameModel(*fast, *plain))
        return;
    const QStringList a = sldref::DumpModel(*fast);
    const QStringList b = sldref::DumpModel(*plain);
    for (int i = 0; i < std::min(a.size(), b.size()); ++i)
        ASSERT_EQ(a[i], b[i]) << stage << " entry " << i;
    ASSERT_EQ(a.size(), b.size()) << stage;
    FAIL() << stage << ": the models differ";
}

} // namespace

TEST(SLDReference, RandomTreesLayAndSplitAsThePlainLoops)
{
    // The fixed seed lets a failing round come back with the same case on the next run.
    std::mt19937 random(29120);
    for (int round = 0; round < 500; ++round) {
        SCOPED_TRACE(round);
        const TCase c = MakeCase(random);
        TRun fast;
        TRun plain;
        Configure(fast, c);
        Configure(plain, c);
        // The reference works on plain's model, which is why the compares below read plain and
        // take just the messages from the reference.
        sldref::TReference reference(*plain);
        String fastErrors, plainErrors;
        ASSERT_TRUE(fast->BuildFeederTree(c.Data, c.Connections));
        ASSERT_TRUE(reference.BuildFeederTree(c.Data, c.Connections));
        fast->ResetLayout();
        // A file that cannot be measured ends this step early without an exception. The next steps
        // run all the same, so both sides must also agree on a layout with templates lacking.
        fast->MeasureSymbolTemplates(fast.Source);
        fast->ComputeRows();
        fast->FillSymbolsDimensions();
        fast->PlaceTreeSymbols(fastErrors);
        reference.ResetLayout();
        reference.MeasureSymbolTemplates(plain.Source);
        reference.ComputeRows();
        reference.FillSymbolsDimensions();
        reference.PlaceTreeSymbols(plainErrors);
        EXPECT_EQ(fastErrors, plainErrors);
        ExpectSame(fast, plain, reference, "layout");

        fast->FillCabinetExtents("Cabinet");
        reference.FillCabinetExtents("Cabinet");
        Stage(
            "cabinets", [&] { fast->SplitByCabinets(); }, [&] { reference.SplitByCabinets(); });
        ExpectSame(fast, plain, reference, "cabinets");
        Stage(
            "pages", [&] { fast->SplitByPages("Signal"); },
            [&] { reference.SplitByPages("Signal"); });
        ExpectSame(fast, plain, reference, "pages");
        // An ASSERT inside ExpectSame leaves that helper and not the test, so the failure has to
        // be asked for here.
        if (HasFatalFailure())
            return;
    }
}

TEST(SLDReference, CleanUpPassesRemoveAsThePlainLoops)
{
    std::mt19937 random(29112);
    for (int round = 0; round < 500; ++round) {
        SCOPED_TRACE(round);
        // Coarse coordinates so that ends meet, lines repeat and run both ways.
        std::vector<TDiagramLines> lines;
        const int count = int(random() % 160);
        for (int i = 0; i < count; ++i) {
            // Eight values from 0 to 35000. The start point set below, 5000 and 10000, lies on
            // this grid, so lines that begin there do turn up.
            auto v = [&] { return 5000 * int(random() % 8); };
            const int x = v(), y = v();
            switch (random() % 4) {
            case 0:
                lines.push_back(Line(x, y, v(), y));
                break;
            case 1:
                lines.push_back(Line(x, y, x, v()));
                break;
            case 2:
                lines.push_back(Line(x, y, v(), v()));
                break;
            default:
                if (!lines.empty())
                    lines.push_back(lines[random() % lines.size()]);
            }
            // Z counts when two points are compared but is not printed by Describe. Two lines that
            // read alike in a failure message may therefore differ here.
            if (!lines.empty() && random() % 7 == 0)
                lines.back().LinePoint1.Z = 1;
        }
        TRun fast;
        TRun plain;
        fast->StartX = plain->StartX = 5000;
        fast->StartY = plain->StartY = 10000;
        sldref::TReference reference(*plain);
        fast->DiagramLines = plain->DiagramLines = lines;
        const auto same = [&](const char* pass) {
            EXPECT_EQ(Describe(fast->DiagramLines), Describe(plain->DiagramLines)) << pass;
        };
        // Each pass works on what the one before left, so the first mismatch names the pass to
        // look at.
        fast->RemoveDoubleLines();
        reference.RemoveDoubleLines();
        same("double");
        fast->RemoveDuplicateLines();
        reference.RemoveDuplicateLines();
        same("duplicate");
        fast->RemoveDanglingHorizontalLines();
        reference.RemoveDanglingHorizontalLines();
        same("dangling");
        fast->MergeAndRemoveDegenerateLines();
        reference.MergeAndRemoveDegenerateLines();
        same("merge");
        // Back to the raw list, because turning the lines first changes which ends the later
        // passes see as left and right.
        fast->DiagramLines = plain->DiagramLines = lines;
        fast->NormalizeLineDirections();
        reference.NormalizeLineDirections();
        same("normalize");
        fast->RemoveDuplicateLines();
        reference.RemoveDuplicateLines();
        same("duplicate after normalize");
        fast->RemoveDanglingHorizontalLines();
        reference.RemoveDanglingHorizontalLines();
        same("dangling after normalize");
        if (HasFailure())
            return;
    }
}

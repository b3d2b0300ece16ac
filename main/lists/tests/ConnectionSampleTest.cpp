/*
 * Runs the sorter over the shipped sample drawing and compares what it collects with lists written
 * out in full. The first test collects the same pages three times, each time with a fresh sorter
 * whose symbol types decide whether it yields terminal, cable or connection rows, and turns the
 * rows into short texts. The second test uses no sorter: it searches the schematic pages for a
 * partner to each footprint of the layout. Any change to the sample drawing can therefore require
 * new expected values here.
 */
#include "cadfile/tests/CadFileTestSupport.h"
#include "connectivity/NetPoint.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "lists/ConnectionSort.h"
#include "model/tests/ModelTestSupport.h"
#include "symbols/SymbolList.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

class ConnectionSampleTest : public cadtest::ProjectFileTest {
protected:
    std::unique_ptr<TDrawing> Sample() { return LoadShippedSample(); }
    // Collects the pages in index order, so a list that is not sorted afterwards follows the pages
    // and then the symbols on them. The null argument leaves out the layer filter.
    static void CollectAll(TConnectionSort& ASort, TDrawing& ADrawing)
    {
        for (int p = 0; p < ADrawing.Pages()->Count(); ++p) {
            TDocPage* page = ADrawing.Pages()->Page(p);
            ASort.GetComponents(page, page->Symbols(), nullptr);
        }
    }
};

// Gives "page/symbol:pin", for example "2/-X1.1:2", or "-" for a missing point, so a row with one
// empty side can still be printed.
QString Point(const TPageNetPoint* APoint)
{
    if (!APoint || !APoint->Symbol())
        return QStringLiteral("-");
    return APoint->Page()->PageNumber() + u'/' + APoint->StringSymbolFullNameSubName() + u':' +
           APoint->PinName();
}

} // namespace

// The sample's terminal, cable and connection lists as the sorter collects them.
TEST_F(ConnectionSampleTest, TheTerminalAndCableRowsOfTheMotorStarter)
{
    // The drawing is declared before the sorters and so is destroyed after them.
    std::unique_ptr<TDrawing> drawing = Sample();
    ASSERT_TRUE(drawing);
    // No symbol types are set here: a new sorter collects terminals by default, and the cast to
    // TTermData below relies on that.
    TConnectionSort terminals;
    CollectAll(terminals, *drawing);
    terminals.SortTerminals(tt_PinName);
    QStringList rows;
    for (int i = 0; i < terminals.Count(); ++i) {
        auto* row = static_cast<TTermData*>(terminals.Row(i));
        rows << Point(row->OutConn()) + u' ' + Point(row->InConn());
    }
    // The terminals' upper pins are on the cabinet side (inner), the lower on the field side.
    // Page 4's terminal diagram draws each terminal further left than page 2 does.
    const QStringList expectedTerminals = {
        "4/-X1.1:2 4/-X1.1:1",   "2/-X1.1:2 2/-X1.1:1",   "4/-X1.2:2 4/-X1.2:1",
        "2/-X1.2:2 2/-X1.2:1",   "4/-X1.3:2 4/-X1.3:1",   "2/-X1.3:2 2/-X1.3:1",
        "4/-X1.PE:2 4/-X1.PE:1", "2/-X1.PE:2 2/-X1.PE:1",
    };
    EXPECT_EQ(rows, expectedTerminals) << rows.join(u'\n').toStdString();

    TConnectionSort cables;
    // The types must be set before collecting, because they decide which symbols become rows.
    cables.SetSymbolTypes(TSymbolTypeSet{st_Cable});
    CollectAll(cables, *drawing);
    cables.SortCables(cd_Cable);
    // Fills the counts of all rows of a cable: four rows with one used core each give the 4 in
    // "0/4".
    cables.GetWireCounts();
    QStringList cores;
    for (int i = 0; i < cables.Count(); ++i) {
        auto* row = static_cast<TCableData*>(cables.Row(i));
        cores << Point(row->Cable()) +
                     QStringLiteral(" %1/%2").arg(row->WireCount).arg(row->UsedWires);
    }
    // The motor cable's four cores on page 2, all used (the article's core count is the
    // database's, which the test does not open).
    const QStringList expectedCables = {"2/-W1:1 0/4", "2/-W1:2 0/4", "2/-W1:3 0/4",
                                        "2/-W1:PE 0/4"};
    EXPECT_EQ(cores, expectedCables) << cores.join(u'\n').toStdString();

    TConnectionSort conns;
    // An empty set of types does not mean an empty list: it selects the connection list, with one
    // row per pin.
    conns.SetSymbolTypes({});
    CollectAll(conns, *drawing);
    QStringList pins;
    for (int i = 0; i < conns.Count(); ++i)
        pins << Point(conns.GetConnsData(cd_Conn, i)) + u' ' + conns.Row(i)->StringConnected();
    // Page 4's terminal diagram draws its terminals without wires.
    const QStringList expectedPins = {
        "2/-X0:L1 Yes",       "2/-X0:L2 Yes",       "2/-X0:L3 Yes",       "2/-X0:N Yes",
        "2/-X0:PE Yes",       "2/-Q1:1 Yes",        "2/-Q1:2 Yes",        "2/-Q1:3 Yes",
        "2/-Q1:4 Yes",        "2/-Q1:5 Yes",        "2/-Q1:6 Yes",        "2/-K1:1 Yes",
        "2/-K1:2 Yes",        "2/-K1:3 Yes",        "2/-K1:4 Yes",        "2/-K1:5 Yes",
        "2/-K1:6 Yes",        "2/-F2:1 Yes",        "2/-F2:2 Yes",        "2/-F2:3 Yes",
        "2/-F2:4 Yes",        "2/-F2:5 Yes",        "2/-F2:6 Yes",        "2/-X1.1:1 Yes",
        "2/-X1.1:2 Yes",      "2/-X1.2:1 Yes",      "2/-X1.2:2 Yes",      "2/-X1.3:1 Yes",
        "2/-X1.3:2 Yes",      "2/-X1.PE:1 Yes",     "2/-X1.PE:2 Yes",     "2/+FIELD-M1:U1 Yes",
        "2/+FIELD-M1:V1 Yes", "2/+FIELD-M1:W1 Yes", "2/+FIELD-M1:PE Yes", "2/-F3:1 Yes",
        "2/-F3:2 Yes",        "2/-G1:L Yes",        "2/-G1:+ Yes",        "2/-G1:N Yes",
        "2/-G1:- Yes",        "3/-S0:11 Yes",       "3/-S0:12 Yes",       "3/-S1:11 Yes",
        "3/-S1:12 Yes",       "3/-S2:13 Yes",       "3/-S2:14 Yes",       "3/-K1:13 Yes",
        "3/-K1:14 Yes",       "3/-F2:95 Yes",       "3/-F2:96 Yes",       "3/-K1:A1 Yes",
        "3/-K1:A2 Yes",       "3/-K1:23 Yes",       "3/-K1:24 Yes",       "3/-P1:X1 Yes",
        "3/-P1:X2 Yes",       "3/-K1:21 Yes",       "3/-K1:22 Yes",       "3/-P2:X1 Yes",
        "3/-P2:X2 Yes",       "3/-K1:43 Yes",       "3/-K1:44 Yes",       "3/-A1:I0.0 Yes",
        "3/-A1:Q0.0 Yes",     "3/-P3:X1 Yes",       "3/-P3:X2 Yes",       "4/-X1.1:1 No",
        "4/-X1.1:2 No",       "4/-X1.2:1 No",       "4/-X1.2:2 No",       "4/-X1.3:1 No",
        "4/-X1.3:2 No",       "4/-X1.PE:1 No",      "4/-X1.PE:2 No",
    };
    EXPECT_EQ(pins, expectedPins) << pins.join(u'\n').toStdString();
}

// The cabinet layout draws the devices of the schematic pages: each of its footprints is the
// same component as a symbol there, so lists count the device once.
TEST_F(ConnectionSampleTest, TheLayoutFootprintsAreTheSchematicsDevices)
{
    std::unique_ptr<TDrawing> drawing = Sample();
    ASSERT_TRUE(drawing);
    int footprints = 0;
    for (int l = 0; l < drawing->Pages()->Count(); ++l) {
        TDocPage* layout = drawing->Pages()->Page(l);
        // Only layout pages supply footprints; the inner loops then search all pages for the
        // partner.
        if (!layout->NormalGroundPlane())
            continue;
        for (int s = 0; s < layout->Symbols()->Count(); ++s) {
            const TGdrSymbol* footprint = layout->Symbols()->Symbol(s);
            bool found = false;
            for (int p = 0; p < drawing->Pages()->Count() && !found; ++p) {
                TDocPage* page = drawing->Pages()->Page(p);
                // The page kind is tested in the loop condition, so a page that is not a schematic
                // is passed over without looking at its symbols. A match ends both search loops.
                for (int k = 0; page->NormalSchematic() && k < page->Symbols()->Count() && !found;
                     ++k)
                    found = page->Symbols()->Symbol(k)->IsSameComponent(footprint, 0);
            }
            // A missing partner does not stop the test, so one run names every footprint without a
            // device.
            EXPECT_TRUE(found) << footprint->SymbolTexts()->StringFullNameSubName().toStdString();
            ++footprints;
        }
    }
    // Without this count the test would also pass if no layout page or no footprint were found at
    // all.
    EXPECT_EQ(footprints, 10);
}

/*
 * Checks the pairs of placeholder and value that fill in a project's documents, and the panel
 * weight that goes into them. TFields stands in for the module database: Options maps the weight,
 * size and IP roles to its columns W, S and IP, and a key it lacks gives back the caller's
 * default. BuildProjectDataList joins these fields with the form's entries and the labels already
 * shown on screen, and reports values it cannot read.
 */
#include "PanelTestSupport.h"

#include "plugins/panel/core/PanelText.h"
#include "plugins/panel/core/ProjectData.h"

#include <gtest/gtest.h>

using namespace panel;

namespace {

struct TFields final : IModuleLookup {
    QMap<QString, QString> Weight, Size;
    // Returning def for an unknown key or column matters to the list test: the second panel's
    // "IP2=-1" is the default passed in by the code under test.
    String FieldValue(const String& key, const String& column, const String& def) override
    {
        if (column == "W")
            return Weight.value(key, def);
        if (column == "S")
            return Size.value(key, def);
        if (column == "IP")
            return key == "P1" ? QStringLiteral("IP54") : def;
        return def;
    }
};

// Handle 0 makes an empty place, so Used follows from the handle and the two cannot disagree.
TModulePlaces Place(int handle, const QString& article, const QString& second = {})
{
    TModulePlaces p;
    p.Used = handle != 0;
    p.FHandle = handle;
    p.Article = article;
    p.SecondArticle = second;
    return p;
}

TConfigOption Options()
{
    TConfigOption o;
    o.Field(TFieldRole::Weight) = "W";
    o.Field(TFieldRole::SymbolSize) = "S";
    o.Field(TFieldRole::IP) = "IP";
    o.ProjectDataCustomerName = "Kunde";
    o.ProjectDataProjectName = "ProjectName";
    o.ProjectDataConstructor = "Constructor";
    o.ProjectDataApprovelBy = "ApprovelBy";
    o.ProjectDataDate = "Date";
    return o;
}

// A module over three places counts once, two modules side by side both; the second article and
// the panel's own weight are added, a value that is no number adds nothing.
TEST(ProjectData, PanelWeightCountsEachModuleOnce)
{
    TFields f;
    f.Weight = {{"M", "0.5"}, {"N", "1,25"}, {"S2", "2"}, {"P1", "10"}, {"X", "heavy"}};
    TMyPanel panel;
    panel.FEan = "P1";
    // The same article M stands under handles 1 and 3 and counts for each, so modules are told
    // apart by handle and not by article. The sum is 14.25; "1,25" is read with its comma.
    panel.FModulePlaces = {{Place(1, "M"), Place(1, "M"), Place(1, "M"), Place(2, "N", "S2")},
                           {Place(0, {}), Place(3, "M"), Place(4, "X")}};
    EXPECT_DOUBLE_EQ(PanelWeight(panel, Options(), f), 0.5 + 1.25 + 2 + 0.5 + 10);
}

TEST(ProjectData, TheListInItsOrder)
{
    TFields f;
    f.Weight = {{"P1", "12.5"}, {"P2", "3"}};
    // The parts are width, height and depth in millimetres, although the list writes the height
    // first. The second panel's height is no number.
    f.Size = {{"P1", "600X800X250"}, {"P2", "600XabcX250"}};
    TPanelProject project;
    for (const char* ean : {"P1", "P2"}) {
        auto panel = std::make_unique<TMyPanel>();
        panel->FEan = ean;
        panel->FPanelNameInTab = QStringLiteral("Panel ") + ean;
        project.Panels.push_back(std::move(panel));
    }
    TProjectDataInput in;
    in.Edits = {"Customer", "P-17", "Me", "You", "2027-01-01"};
    for (int i = 0; i < 19; ++i)
        in.TechData << QStringLiteral("t%1").arg(i);
    // The inch sign as unit makes the list convert the sizes: 800 / 25.4 = 31.496 is written as
    // 31.50.
    in.Unit = "\"";
    // The label is passed as displayed, and the list has to strip the leading text and the unit to
    // get 63.
    in.OperatingCurrentLabel = paneltest::Text(415) + "63 A";
    in.AmbientTemperature = QStringLiteral("35 \u00B0C");
    // Of this label only the figure after the equals sign is wanted, 39.2, not the sum in
    // brackets.
    in.InternalTemperatureLabel = QStringLiteral("Internal ( 35 + 4.2 ) = 39.2 \u00B0C");
    in.TotalLossLabel = paneltest::Text(418) + "41.5 W";
    in.Simultaneity = 0.8;
    // Each total is multiplied by the simultaneity of 0.8: 20.004 gives 16.0032, written as 16,
    // and 1.5 gives 1.2.
    in.PhaseTotals = {10, 20.004, 30, 1.5};
    QStringList reported;
    const auto list = BuildProjectDataList(project, Options(), f, in, paneltest::Text,
                                           [&](const String& m) { reported << m; });
    // Joining each pair into one text lets a single comparison check names, values and order, and
    // a failure shows the whole list.
    QStringList got;
    for (const TProjectDataPair& p : list)
        got << p.LookFor + "=" + p.ReplaceWith;
    // Numbers the list formats itself use the system's decimal separator, so the expected texts
    // are adapted to it. Figures cut out of a label, such as 39.2 and 41.5, keep their point.
    const QString sep = SystemDecimalSeparator();
    const auto inch = [&](const char* v) { return QString::fromLatin1(v).replace('.', sep) + '"'; };
    // The first five names come from Options and not from fixed text. The technical data is used
    // in order but in blocks: t0 to t8 before the panels, t9 to t12 after the total weight, and
    // t13 to t18 at the end. Each panel adds six entries numbered from 1.
    const QStringList expected{"Kunde=Customer",
                               "ProjectName=P-17",
                               "Constructor=Me",
                               "ApprovelBy=You",
                               "Date=2027-01-01",
                               "ProductId=t0",
                               "Manufacture=t1",
                               "ManAddress=t2",
                               "ManPostCodeCity=t3",
                               "ManPhone=t4",
                               "Norm=t5",
                               "IntDivision=t6",
                               "PollutionClass=t7",
                               "EMC=t8",
                               "Name1=Panel P1",
                               "Height1=" + inch("31.50"),
                               "Width1=" + inch("23.62"),
                               "Depth1=" + inch("9.84"),
                               "Weight1=" + QString("12.5").replace('.', sep),
                               "IP1=IP54",
                               "Name2=Panel P2",
                               "Height2=" + inch("0.00"),
                               "Width2=" + inch("23.62"),
                               "Depth2=" + inch("9.84"),
                               "Weight2=3",
                               "IP2=-1",
                               "TotalWeight=" + QString("15.5").replace('.', sep),
                               "InsVoltage=t9",
                               "NetworkSystem=t10",
                               "OperatingVoltage=t11",
                               "PeakWithstandCurrent=t12",
                               "OperatingCurrent=63",
                               "SimultaneityFactor=" + QString("0.8").replace('.', sep),
                               "AmbientTemperature=35",
                               "InternalTemperature=" + QString("39.2"),
                               "TotalHeatLoss=41.5",
                               "TotalL1=8",
                               "TotalL2=" + QString("16").replace('.', sep),
                               "TotalL3=24",
                               "TotalN=" + QString("1.2").replace('.', sep),
                               "ProPanel=t13",
                               "ProOutgoing=t14",
                               "RatedImpulseVoltage=t15",
                               "MaxShortCircuitCurrent=t16",
                               "MinShortCircuitCurrent=t17",
                               "MaxMainBreakerCurrent=t18"};
    EXPECT_EQ(got, expected);
    // The unreadable height of the second panel is told once and still written.
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].startsWith(paneltest::Text(317) + "\r\n" + paneltest::Text(33)));
}

} // namespace

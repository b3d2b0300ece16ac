// The real program under a private session bus (the test runs under dbus-run-session), on a copy
// of the sample project: a configuration stored on a page over the bus and read back, kept
// through saving and reopening, and read alike in process by the probe plug-in; an old
// configuration symbol placed by the fixture loads and is converted into the page's section.
// Arguments: the program, the probe plug-in, the sample project, a sample symbol.

#include "ProbeUIC.h"

#include "tools/toolkit/PlanHelpers.h"
#include "tools/toolkit/tests/OldConfigSymbolTestSupport.h"

#include "plugins/base/KvnApplicationEx.h"
#include "plugins/base/KvnOle.h"
#include "plugins/base/bustest/BusProgram.h"

#include "libraries/automation/abi/OleApplicationProxy.h"
#include "libraries/automation/dbus/BusObject.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>

// Found by gtest through QString's own namespace, the global one; failed comparisons then show the
// text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Filled by main before the tests run, so a TProgram must not be made earlier.
QString ProgramPath;
QString PluginPath;
QString SampleProject;
QString SampleSymbol;

// Shared by the tests of this process, so a test resets it before use. The probe plug-in has an
// instance of its own in the program's process.
TProbeUIC UIC;

struct TProgram : bustest::TProgram {
    TProgram()
        : bustest::TProgram(ProgramPath, QStringLiteral("[Plugins]\nProbe=%1\n").arg(PluginPath))
    {}
};

// Lines come in the order the page gives them, unsorted, so a test can check which one is first.
QStringList Section(TKvnOle& AOle, int32_t APage, const QString& ASection)
{
    std::unique_ptr<TStringList> data;
    AOle.ApplicationDataReadSection(APage, ASection, data);
    QStringList lines;
    for (int i = 0; i < data->Count(); ++i)
        lines << data->Strings(i);
    return lines;
}

// The round trips a step waited for over the bus.
template <class F> std::uint64_t RoundTrips(F&& AStep)
{
    // The counter is read before and after the step; other bus calls made meanwhile would be
    // counted too.
    const std::uint64_t before = kvn::bus::AwaitedRoundTrips();
    AStep();
    return kvn::bus::AwaitedRoundTrips() - before;
}

// The probe's lines for the page, loaded in process.
QStringList InProcessLines(TProgram& AProgram, kvn::bus::IKvnApplicationProxy& AApp, int32_t APage)
{
    const QString log = AProgram.Settings.filePath(QStringLiteral("probe.log"));
    // The plug-in writes the log while ExecuteModule runs, so it can be read right after.
    EXPECT_TRUE(AApp.ExecuteModule(bustest::ModuleName(PluginPath),
                                   QStringLiteral("Log=%1;Page=%2").arg(log).arg(APage)));
    QFile file(log);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(ToolkitOverTheBus, APageKeepsItsConfigurationThroughSavingAndReopening)
{
    TProgram program;
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("Config.PRO"));
    // A copy, because the test saves over it.
    ASSERT_TRUE(QFile::copy(SampleProject, copy));
    const std::unique_ptr<TKvnApplicationEx> application =
        bustest::ConnectedClient<TKvnApplicationEx>();
    ASSERT_TRUE(application);
    TKvnOle ole(application->GetOldInterface());
    const int32_t project = ole.OpenProject(copy);
    ASSERT_NE(project, 0);

    UIC.ResetConfig(false);
    // ResetConfig has cleared Initialized, so SaveConfig raises before anything reaches the page.
    EXPECT_THROW(UIC.SaveToPage(ole, 0), Exception) << "never read";
    // PageHeader is set so that its absence from the stored lines can be seen.
    UIC.Config().Values.SetCommaText(
        QStringLiteral("Snap=2500,TopToBottom=1,PageHeader=STORED.SYM"));
    UIC.ReadConfig();
    const std::uint64_t saveTrips = RoundTrips([&] { UIC.SaveToPage(ole, 0); });
    const QStringList stored = Section(ole, 0, QStringLiteral("Ostrell"));
    // TimeStamp, Snap and TopToBottom: three lines, as the page header is left out. The stamp is
    // first because SaveToPage writes it before the configuration.
    ASSERT_EQ(stored.size(), 3) << stored.join(u'|').toStdString();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^TimeStamp=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$"))
            .match(stored[0])
            .hasMatch())
        << stored[0].toStdString();
    EXPECT_EQ(stored.mid(1),
              QStringList({QStringLiteral("Snap=2500"), QStringLiteral("TopToBottom=1")}));

    // Emptied, so that what is found afterwards comes from the page.
    UIC.ResetConfig(false);
    const std::uint64_t loadTrips = RoundTrips([&] { UIC.LoadFromPage(ole, 0); });
    String header;
    ole.GetHeaderFileName(0, header);
    const TStringList& values = UIC.Config().Values;
    EXPECT_EQ(values.Values(QStringLiteral("Snap")), QStringLiteral("2500"));
    // An empty header would make the next comparison prove nothing.
    ASSERT_FALSE(header.isEmpty());
    EXPECT_EQ(values.Values(QStringLiteral("PageHeader")), header) << "the page's own header";
    TMemIniFile ini{String()};
    ini.WriteString(QStringLiteral("Ostrell"), QStringLiteral("TimeStamp"),
                    values.Values(QStringLiteral("TimeStamp")));
    // A TDateTime counts days, so 1/24 lets the stamp be off by one hour at most.
    EXPECT_NEAR(ReadConfigTimeStamp(&ini, QStringLiteral("Ostrell")), Now(), 1.0 / 24);
    std::printf("round trips over the bus: SaveToPage %llu, LoadFromPage %llu\n",
                static_cast<unsigned long long>(saveTrips),
                static_cast<unsigned long long>(loadTrips));
    // The limits guard the grouping of calls into rounds; a load that finds the page's section
    // needs just the first round.
    EXPECT_LE(saveTrips, 4u);
    EXPECT_LE(loadTrips, 4u);

    kvn::bus::IKvnApplicationProxy app(application->Application());
    QStringList inProcess = InProcessLines(program, app, 0);
    ASSERT_FALSE(inProcess.isEmpty());
    // The probe puts this line before its sorted lines, so it is taken off before the comparison;
    // 1 shows that the plug-in worked in process.
    EXPECT_EQ(inProcess.takeFirst(), QStringLiteral("InProcess=1"));
    EXPECT_EQ(inProcess, UIC.Lines());

    ole.SaveWorkFile(project, copy);
    ole.CloseProject(project, false);
    ASSERT_NE(ole.OpenProject(copy), 0);
    // The time stamp is among the lines: the section must come back as it was stored, not be
    // written anew.
    EXPECT_EQ(Section(ole, 0, QStringLiteral("Ostrell")), stored);
}

TEST(ToolkitOverTheBus, AnOldConfigurationSymbolLoadsAndIsConvertedIntoThePageSection)
{
    TProgram program;
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("Old.PRO"));
    ASSERT_TRUE(QFile::copy(SampleProject, copy));
    const std::unique_ptr<TKvnOle> ole = bustest::ConnectedClient<TKvnOle>();
    ASSERT_TRUE(ole);
    ASSERT_NE(ole->OpenProject(copy), 0);
    // Pages count from 0, so this is the last one.
    const int32_t page = ole->GetPageCount() - 1;
    // Taken before the symbol is placed; the count must be back at this value after the
    // conversion.
    const int32_t symbols = ole->GetSymbolCount(page);
    const int32_t symbol = ole->PlaceSymbol(
        toolkittest::WriteOldConfigSymbol(SampleSymbol, folder.path()), page, 10000, 10000, 0, 0);
    ASSERT_NE(symbol, 0);
    TStringList data;
    // Four lines, the section header among them; a symbol's text may carry it, while SaveToPage
    // stores none.
    data.SetText(QStringLiteral("[Ostrell]\nSnap=5000\nTopToBottom=0\nPageHeader=OLD.SYM\n"));
    ASSERT_TRUE(ole->SetSymbolDataFields(page, symbol, &data));
    int32_t type = 0;
    ASSERT_TRUE(ole->GetSymbolType(page, symbol, type));
    ASSERT_EQ(type, 14) << "the fixture's symbol";

    // No section: nothing to remove, and the page's data stays as it was.
    const QStringList before = Section(*ole, page, QString());
    RemovePageConfigSection(*ole, QStringLiteral("Ostrell"), page);
    EXPECT_EQ(Section(*ole, page, QString()), before);

    UIC.ResetConfig(false);
    const std::uint64_t loadTrips = RoundTrips([&] { UIC.LoadFromPage(*ole, page); });
    std::printf("round trips over the bus: LoadFromPage from an old symbol %llu\n",
                static_cast<unsigned long long>(loadTrips));
    // Section, header and count; handles; types, titles and file names; data fields: the four
    // rounds of a load that falls back to the symbol.
    EXPECT_LE(loadTrips, 4u);
    EXPECT_EQ(UIC.Config().Values.Values(QStringLiteral("Snap")), QStringLiteral("5000"));
    EXPECT_EQ(UIC.Config().Values.Values(QStringLiteral("TopToBottom")), QStringLiteral("0"));
    String header;
    ole->GetHeaderFileName(page, header);
    ASSERT_FALSE(header.isEmpty());
    EXPECT_EQ(UIC.Config().Values.Values(QStringLiteral("PageHeader")), header)
        << "the page's header, not the stored one";
    // Starts null and is made by the first search; the later ones clear and fill the same list.
    std::unique_ptr<TStringList> found;
    EXPECT_EQ(FindOldConfigSymbol(*ole, page, QStringLiteral("Ostrell"), found), symbol)
        << "loading leaves the symbol";
    EXPECT_EQ(FindOldConfigSymbol(*ole, page, QStringLiteral("CablePlan"), found), 0)
        << "another title";

    // The page's handles and types from the caller: they are not read again, and a type the
    // caller gives decides.
    TIntList handles, types;
    // Read here one by one, outside the measured step.
    for (int32_t k = 0; k < ole->GetSymbolCount(page); ++k) {
        const int32_t handle = ole->GetSymbolHandle(page, k);
        int32_t kind = 0;
        ole->GetSymbolType(page, handle, kind);
        handles.Add(handle);
        types.Add(kind);
    }
    // With both lists given, neither count, handles nor types are asked for; of the four rounds of
    // a full search two remain.
    EXPECT_EQ(RoundTrips([&] {
                  EXPECT_EQ(FindOldConfigSymbol(*ole, page, QStringLiteral("Ostrell"), found,
                                                &handles, &types),
                            symbol);
              }),
              2u)
        << "the candidates' titles and file names, then the data fields";
    // The header line and the three keys.
    EXPECT_EQ(found->Count(), 4);
    TIntList otherTypes;
    // As many types as handles, or the list would be ignored and the types read again; none is 14,
    // so no symbol is a candidate.
    for (int k = 0; k < types.Count(); ++k)
        otherTypes.Add(0);
    EXPECT_EQ(
        FindOldConfigSymbol(*ole, page, QStringLiteral("Ostrell"), found, &handles, &otherTypes),
        0);
    EXPECT_EQ(found->Count(), 0) << "cleared first";

    EXPECT_TRUE(ConvertOldConfigSymbol(*ole, page, QStringLiteral("Ostrell")));
    // The header line is gone but the stored PageHeader stays: the conversion copies the keys as
    // they are and adds no TimeStamp.
    EXPECT_EQ(Section(*ole, page, QStringLiteral("Ostrell")),
              QStringList({QStringLiteral("Snap=5000"), QStringLiteral("TopToBottom=0"),
                           QStringLiteral("PageHeader=OLD.SYM")}));
    EXPECT_EQ(ole->GetSymbolCount(page), symbols);
    // The symbol is gone, so a second conversion finds nothing and leaves the section alone.
    EXPECT_FALSE(ConvertOldConfigSymbol(*ole, page, QStringLiteral("Ostrell")));

    RemovePageConfigSection(*ole, QStringLiteral("Ostrell"), page);
    EXPECT_TRUE(Section(*ole, page, QStringLiteral("Ostrell")).isEmpty());
    // The page's data must read as it did before the section was made.
    EXPECT_EQ(Section(*ole, page, QString()), before);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has taken its own options out by now; what is left must be the program name
    // and four paths.
    if (argc < 5) {
        std::fprintf(stderr, "usage: toolkit_bus_test <program> <probe plug-in> <sample project> "
                             "<sample symbol>\n");
        return 2;
    }
    // Full paths, since the plug-in's path goes into the program's settings and a relative one
    // would depend on that process's folder. A path that does not exist becomes empty.
    ProgramPath = QFileInfo(QString::fromLocal8Bit(argv[1])).canonicalFilePath();
    PluginPath = QFileInfo(QString::fromLocal8Bit(argv[2])).canonicalFilePath();
    SampleProject = QFileInfo(QString::fromLocal8Bit(argv[3])).canonicalFilePath();
    SampleSymbol = QFileInfo(QString::fromLocal8Bit(argv[4])).canonicalFilePath();
    return RUN_ALL_TESTS();
}

// A host polyline is one call over the bus: the page gains one line of the points given.
TEST(ToolkitOverTheBus, AHostPolylineIsOneCallThatPlacesOneLine)
{
    // Tests register during static initialisation, so this one runs although it stands after main.
    TProgram program;
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("Lines.PRO"));
    ASSERT_TRUE(QFile::copy(SampleProject, copy));
    const std::unique_ptr<TKvnOle> ole = bustest::ConnectedClient<TKvnOle>();
    ASSERT_TRUE(ole);
    ASSERT_NE(ole->OpenProject(copy), 0);
    const int32_t lines = ole->GetLineCount(0);
    const std::uint64_t trips = RoundTrips([&] {
        // Three points make two segments, yet they must arrive as one line.
        DrawHostPolyline(*ole, 0, 1,
                         {TPoint{10000, 10000}, TPoint{60000, 10000}, TPoint{60000, 40000}}, 0);
    });
    EXPECT_EQ(trips, 1u);
    ASSERT_EQ(ole->GetLineCount(0), lines + 1);
    // Indices start at 0, so the old count is the index of the new line, which is expected at the
    // end.
    const int32_t made = ole->GetLineHandle(0, lines);
    ASSERT_NE(made, 0);
    EXPECT_EQ(ole->GetLinePointCount(0, made), 3);
}

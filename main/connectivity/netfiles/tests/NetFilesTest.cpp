#include "connectivity/netfiles/NetFiles.h"
#include "connectivity/netfiles/NetDefinition.h"
#include "connectivity/netfiles/tests/NetFilesTestSupport.h"

#include "cadfile/tests/CadFileTestSupport.h"
#include "connectivity/NetFileIO.h"
#include "connectivity/NetgenList.h"
#include "foundation/ProgramState.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

// Net definitions of the test's own program folder; the shipped ones stay reachable.
class NetFilesTest : public cadtest::ProjectFileTest {
protected:
    void Define(const QString& AName, QString AText)
    {
        AText.replace(u'\n', QStringLiteral("\r\n"));
        FDefs.Write(AName + QStringLiteral(".Net"), AText.toUtf8());
    }
    void UseOwnDefinitions() { SetProgramFolder(FDefs.Path() + u'/'); }
    QString Out(const QString& AName) const { return FDir.File(AName); }

    static void ExpectGolden(const QByteArray& AActual, const QString& AName)
    {
        const QString path = qEnvironmentVariable("MRL_SOURCE_DIR") +
                             QStringLiteral("/main/connectivity/netfiles/tests/golden/") + AName;
        QFile file(path);
        if (qEnvironmentVariableIntValue("MRL_UPDATE_GOLDEN") == 1) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(AActual);
            return;
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
        EXPECT_EQ(AActual, file.readAll()) << qPrintable(AName);
    }

    mrltest::TempDir FDefs;
};

TNetFileComp Comp(const String& AName, const String& APcbType)
{
    TNetFileComp comp;
    comp.Name = AName;
    comp.PcbType = APcbType;
    return comp;
}

TNetFileNet Net(const String& AName, int APoints)
{
    TNetFileNet net{AName, {}};
    for (int i = 1; i <= APoints; ++i)
        net.Points.push_back({QStringLiteral("U%1").arg(i), QString::number(i), String()});
    return net;
}

using netfilestest::NetTexts;

} // namespace

TEST(NetFormatTest, PositionNumbersFollowTheFirstOccurrences)
{
    struct TCase {
        const char* Format;
        std::vector<std::pair<TNetPlaceholder, int>> Positions;
        int Count;
    };
    const TCase cases[] = {
        {"%name %xpos %ypos", {{nf_Name, 1}, {nf_XPos, 2}, {nf_YPos, 3}, {nf_Dir, 0}}, 3},
        {"%ypos %name", {{nf_Name, 2}, {nf_YPos, 1}}, 2},
        {"%name-%name", {{nf_Name, 1}}, 1},
        {"NET %netname", {{nf_NetName, 1}, {nf_Name, 0}}, 1},
        {"", {{nf_Name, 0}}, 0},
    };
    for (const TCase& c : cases) {
        const TNetFormat format = CompileNetFormat(QString::fromLatin1(c.Format));
        EXPECT_EQ(format.Count(), c.Count) << c.Format;
        for (const auto& [placeholder, position] : c.Positions)
            EXPECT_EQ(format.Position[placeholder], position) << c.Format << " " << placeholder;
    }
    // The second occurrence is literal text.
    EXPECT_EQ(CompileNetFormat(QStringLiteral("%name-%name")).Pieces.back(), "-%name");
}

TEST_F(NetFilesTest, ComponentsAndNetsAreWrittenAsTheDefinitionSays)
{
    Define(QStringLiteral("Board"), QStringLiteral(R"([System]
PcbDummyType=dummy
PcbTypeUpLowNone=u
NetPointsPrLine=4
ReplaceChars=|/
RemoveCodes=<X>#
[Header]
HeaderText=HEADER %Version%NL
[Footer]
FooterText=END%NL
[ComponentList]
ComponentText=PARTS%NL
CompFormat=%name %pcbtype %xpos %ypos %dir %prot %mir %name
ProtectCode=free,fixed
MirrorCode=,M
CompSeperators=" "
ComponentSeperator=%NL
[NetList]
NetNameText=NETS%NL
NetNameFormat=<X>NET %netno %netname %netoption
NetNameSeperator=:%SP
NetPointFormat=%name.%pinname
NetPointSeperator=" "
NetSeperator=%NL
)"));
    UseOwnDefinitions();
    TNetFileContent content;
    TNetFileComp placed = Comp(QStringLiteral("-K1"), QStringLiteral("dip8"));
    placed.PosValid = true;
    placed.X = 25400;
    placed.Y = 100;
    placed.Direction = 900;
    placed.Protect = true;
    content.Comps = {placed, Comp(QStringLiteral("motor 1"), String()),
                     Comp(String(), QStringLiteral("a|b"))};
    content.Nets = {Net(QStringLiteral("L1"), 1), Net(QStringLiteral("L2"), 9),
                    Net(QStringLiteral("A B"), 2)};
    String error;
    ASSERT_TRUE(WriteNetListFile(content, Out(QStringLiteral("board.txt")), QStringLiteral("Board"),
                                 {QStringLiteral("l2=wide")}, error))
        << error.toStdString();
    const QByteArray written = FDir.Read(QStringLiteral("board.txt"));
    ExpectGolden(written, QStringLiteral("board.txt"));
    // The single-point net is left out unless the definition asks for it.
    EXPECT_FALSE(written.contains("L1"));

    Define(QStringLiteral("Single"), QStringLiteral("[System]\nSinglePins=Yes\n[NetList]\n"
                                                    "NetNameFormat=%netname\nNetSeperator=%NL\n"));
    ASSERT_TRUE(WriteNetListFile(content, Out(QStringLiteral("single.txt")),
                                 QStringLiteral("Single"), {}, error));
    EXPECT_EQ(FDir.Read(QStringLiteral("single.txt")), "\r\nL1\r\nL2\r\n'A B'\r\n\r\n\r\n");
}

TEST_F(NetFilesTest, AComponentFileBesideTheNetFileKeepsTheHeaderInTheFirst)
{
    UseOwnDefinitions();
    Define(QStringLiteral("Two"), QStringLiteral(R"([System]
CompFileExtention=cmp
NetFileExtention=net
SectionSeperator=
FooterText=
[Header]
HeaderText=HEAD %FileName%NL
[ComponentList]
CompFormat=%name;
[NetList]
NetNameFormat=%netname%NL
NetPointFormat=%name-%pinname%SP
)"));
    TNetFileContent content;
    content.Comps = {Comp(QStringLiteral("A1"), String()), Comp(QStringLiteral("A2"), String())};
    content.Nets = {Net(QStringLiteral("N1"), 2)};
    String error;
    const QString file = Out(QStringLiteral("two.txt"));
    ASSERT_TRUE(WriteNetListFile(content, file, QStringLiteral("Two"), {}, error));
    EXPECT_EQ(FDir.Read(QStringLiteral("two.txt")),
              QStringLiteral("HEAD %1\r\n").arg(file).toUtf8());
    EXPECT_EQ(FDir.Read(QStringLiteral("two.cmp")), "A1;A2;");
    EXPECT_EQ(FDir.Read(QStringLiteral("two.net")), "N1\r\nU1-1 U2-2 \r\n");
}

TEST_F(NetFilesTest, AFileThatCannotBeWrittenLeavesNoFileAndSaysWhich)
{
    UseOwnDefinitions();
    Define(QStringLiteral("Two"), QStringLiteral("[System]\nCompFileExtention=cmp\n"
                                                 "NetFileExtention=net\n"));
    TNetFileContent content;
    content.Comps = {Comp(QStringLiteral("A1"), String())};
    String error;
    // The net file's name is taken by a folder: neither file may appear.
    ASSERT_TRUE(QDir(FDir.Path()).mkdir(QStringLiteral("two.net")));
    EXPECT_FALSE(WriteNetListFile(content, Out(QStringLiteral("two.txt")), QStringLiteral("Two"),
                                  {}, error));
    EXPECT_TRUE(error.contains(QStringLiteral("two.net"))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(Out(QStringLiteral("two.txt"))));
    EXPECT_FALSE(QFile::exists(Out(QStringLiteral("two.cmp"))));

    const QString missing = Out(QStringLiteral("none/x.txt"));
    EXPECT_FALSE(WriteNetListFile(content, missing, QStringLiteral("Two"), {}, error));
    EXPECT_TRUE(error.contains(QStringLiteral("none/x"))) << error.toStdString();

    // Reading: a missing file and one that cannot be opened are named.
    TNetFileContent read;
    Define(QStringLiteral("One"), QStringLiteral("[ComponentList]\nCompFormat=C %name\n"));
    EXPECT_FALSE(ReadNetListFile(QStringLiteral("One"), missing, read, nullptr, error));
    EXPECT_TRUE(error.contains(missing)) << error.toStdString();
    const QString folder = Out(QStringLiteral("two.net"));
    EXPECT_FALSE(ReadNetListFile(QStringLiteral("One"), folder, read, nullptr, error));
    EXPECT_TRUE(error.contains(folder)) << error.toStdString();
}

TEST_F(NetFilesTest, ReadingTakesComponentsNetsAndPointsApart)
{
    UseOwnDefinitions();
    Define(QStringLiteral("Reader"), QStringLiteral(R"([System]
NetTextMode=/
DirectorySeperator=\
[ComponentList]
CompFormat=C %name %pcbtype %xpos %ypos %dir %prot %mir
CompEndSeperator=|
ProtectCode=,P
MirrorCode=,M
[NetList]
NetNameFormat=N %netname %netoption
NetNameSeperators=" "
NetOptionCode=opt=
NetPointFormat=%name.%pinname
NetPointSeperator=" "
NetPointCompress=,
)"));
    FDir.Write(QStringLiteral("in.txt"), "C R1 lib\\0805 10.5 10mm 1 P M|C R2 0603 1 2 0\r\n"
                                         "C R3\r\n"
                                         "C ''\r\n"
                                         "\r\n"
                                         "N /GND opt=wide\r\n"
                                         "IC1.3,4,5 R1.1\r\n"
                                         "N SINGLE\r\n"
                                         "R2.1\r\n"
                                         "N P5V R1.2 R2.2\r\n");
    TNetFileContent content;
    QStringList options;
    String error;
    ASSERT_TRUE(ReadNetListFile(QStringLiteral("Reader"), Out(QStringLiteral("in.txt")), content,
                                &options, error))
        << error.toStdString();
    ASSERT_EQ(content.Comps.size(), 3u);
    const TNetFileComp& r1 = content.Comps[0];
    EXPECT_EQ(r1.Name, "R1");
    EXPECT_EQ(r1.PcbType, "0805");
    EXPECT_EQ(r1.X, 267);
    EXPECT_EQ(r1.Y, 10000);
    EXPECT_EQ(r1.Direction, 900);
    EXPECT_TRUE(r1.PosValid && r1.Protect && r1.Mirrored);
    EXPECT_EQ(r1.Lay, 2);
    const TNetFileComp& r2 = content.Comps[1];
    EXPECT_EQ(r2.Name, "R2");
    EXPECT_EQ(r2.X, 25);
    EXPECT_EQ(r2.Y, 51);
    EXPECT_FALSE(r2.Protect || r2.Mirrored);
    // An empty PCB type still makes the placement data; no position is valid without values.
    EXPECT_EQ(content.Comps[2].Name, "R3");
    EXPECT_TRUE(content.Comps[2].PcbType.isEmpty());
    EXPECT_EQ(content.Comps[2].X, 0);

    EXPECT_EQ(NetTexts(content.Nets),
              QStringList({QStringLiteral("P5V=R1:2 R2:2"),
                           QString::fromUtf16(u"\u00ABGND=IC1:3 IC1:4 IC1:5 R1:1")}));
    EXPECT_EQ(content.Nets.size(), 2u);
    EXPECT_EQ(options, QStringList({QString::fromUtf16(u"\u00ABGND=wide")}));

    // Without literal text before the first placeholder no line is a component; derived
    // separators take every literal character, the code's letter too.
    Define(QStringLiteral("NoCode"), QStringLiteral("[ComponentList]\nCompFormat=%name %type\n"));
    ASSERT_TRUE(ReadNetListFile(QStringLiteral("NoCode"), Out(QStringLiteral("in.txt")), content,
                                nullptr, error));
    EXPECT_TRUE(content.Comps.empty());
    Define(QStringLiteral("Derived"),
           QStringLiteral("[ComponentList]\nCompFormat=C %name %type\n"));
    FDir.Write(QStringLiteral("derived.txt"), "C R1 ACB\r\n");
    ASSERT_TRUE(ReadNetListFile(QStringLiteral("Derived"), Out(QStringLiteral("derived.txt")),
                                content, nullptr, error));
    ASSERT_EQ(content.Comps.size(), 1u);
    EXPECT_EQ(content.Comps[0].Type, "A");
}

TEST_F(NetFilesTest, TheSampleProjectsNetsComeBackFromBothShippedFormats)
{
    std::unique_ptr<TDrawing> sample = LoadShippedSample();
    ASSERT_TRUE(sample);
    Netgen::TNetList built(sample.get());
    built.Nets().IncludeInVisible = true;
    built.BuildNetList(true);
    const TNetFileContent expected = CollectNetFileContent(built);
    ASSERT_GT(NetTexts(expected.Nets).size(), 10);
    QStringList names;
    for (const TNetFileComp& comp : expected.Comps)
        if (!comp.Name.isEmpty())
            names << comp.Name;
    ASSERT_FALSE(names.isEmpty());

    RegisterNetFiles();
    for (const QString& format : {QStringLiteral("Standard"), QStringLiteral("Split")}) {
        const QString file = Out(format + QStringLiteral(".txt"));
        String error;
        ASSERT_TRUE(NetFileIO()->WriteNets(built, file, format, {}, error)) << error.toStdString();
        TNetFileContent read;
        ASSERT_TRUE(ReadNetListFile(format, file, read, nullptr, error)) << error.toStdString();
        EXPECT_EQ(NetTexts(read.Nets), NetTexts(expected.Nets)) << format.toStdString();
        // The net commands' rows: one per point of the nets read.
        std::vector<TNetFileRow> rows;
        QStringList options;
        ASSERT_TRUE(NetFileIO()->ReadNets(file, format, rows, options, error));
        std::size_t points = 0;
        for (const TNetFileNet& net : read.Nets)
            points += net.Points.size();
        EXPECT_EQ(rows.size(), points);
        QStringList readNames;
        for (const TNetFileComp& comp : read.Comps)
            readNames << comp.Name;
        EXPECT_EQ(readNames, names) << format.toStdString();
    }
    SetNetFileIO(nullptr);
}

TEST_F(NetFilesTest, LongNetLinesContinueAndPcbTypesComeFromTheLastMatchingFile)
{
    UseOwnDefinitions();
    Define(QStringLiteral("Long"), QStringLiteral(R"([System]
PcbTypeFiles=types1.txt;types2.txt
PcbTypeUpLowNone=L
MaxLineLength=12
ContinuedOnNextLine=+
NetPointsPrLine=3
NetSeperatorOnSameLine=Yes
NetTextMode=/
SectionSeperator=
FooterText=
[ComponentList]
CompFormat=%name %pcbtype
ComponentSeperator=%NL
[NetList]
NetNameFormat=%netname:
NetPointFormat=%name-%pinname
NetPointSeperator=" "
NetSeperator=;%NL
)"));
    QFile first(FolderFile(HomeFolder(), QStringLiteral("types1.txt")));
    ASSERT_TRUE(first.open(QIODevice::WriteOnly));
    first.write("relay: REL 1\r\nmotor: MOT\r\n");
    first.close();
    QFile second(FolderFile(HomeFolder(), QStringLiteral("types2.txt")));
    ASSERT_TRUE(second.open(QIODevice::WriteOnly));
    second.write("small relay: SR;2\r\n");
    second.close();

    TNetFileContent content;
    TNetFileComp relay = Comp(QStringLiteral("K1"), String());
    relay.Type = QStringLiteral("Relay");
    TNetFileComp motor = Comp(QStringLiteral("M1"), String());
    motor.Type = QStringLiteral("MOTOR");
    TNetFileComp own = Comp(QStringLiteral("X1"), QStringLiteral("Own"));
    own.Type = QStringLiteral("relay");
    content.Comps = {relay, motor, own};
    content.Nets = {Net(QString::fromUtf16(u"\u00ABRESET"), 7), Net(QStringLiteral("N2"), 3)};
    String error;
    ASSERT_TRUE(WriteNetListFile(content, Out(QStringLiteral("long.txt")), QStringLiteral("Long"),
                                 {}, error));
    // "+" before a point once the line is longer than 12; a break after every third point
    // (the continuation does not restart that count), none after a net's last point.
    EXPECT_EQ(FDir.Read(QStringLiteral("long.txt")).toStdString(), "K1 sr2\r\n"
                                                                   "M1 mot\r\n"
                                                                   "X1 own\r\n"
                                                                   "/RESET:U1-1 U2-2 +\r\n"
                                                                   "U3-3 \r\n"
                                                                   "U4-4 U5-5 U6-6 \r\n"
                                                                   "U7-7 ;\r\n"
                                                                   "N2:U1-1 U2-2 +\r\n"
                                                                   "U3-3 ;\r\n"
                                                                   "\r\n");
}

TEST_F(NetFilesTest, ValuesFoundByTheirCodesAndEntriesOverSeveralLines)
{
    UseOwnDefinitions();
    Define(QStringLiteral("Coded"), QStringLiteral(R"([System]
ContinuedOnNextLine=\
NetFileExtention=pcb
[ComponentList]
CompFormat=PART: %name TYPE: %type POS: %pcbtype X= %xpos Y= %ypos %prot
CompDynCode=Yes
CompSeperators=" "
ProtectCode=,LOCKED
[NetList]
NetNameFormat=SIG %netname
NetNameSeperators=" "
NetPointFormat=%name%NL%pinname%NL
)"));
    FDir.Write(QStringLiteral("coded.txt"), "TYPE: R0805 PART: R7 X= 2 \\\r\n"
                                            "Y= 1.5 POS: SMD LOCKED\r\n"
                                            "SIG N1\r\n"
                                            "R7\r\n"
                                            "1\r\n"
                                            "R8\r\n"
                                            "2\r\n");
    TNetFileContent content;
    String error;
    ASSERT_TRUE(ReadNetListFile(QStringLiteral("Coded"), Out(QStringLiteral("coded.txt")), content,
                                nullptr, error))
        << error.toStdString();
    ASSERT_EQ(content.Comps.size(), 1u);
    const TNetFileComp& r7 = content.Comps[0];
    EXPECT_EQ(r7.Name, "R7");
    EXPECT_EQ(r7.Type, "R0805");
    EXPECT_EQ(r7.PcbType, "SMD");
    EXPECT_EQ(r7.X, 51);
    EXPECT_EQ(r7.Y, 38);
    EXPECT_TRUE(r7.Protect);
    EXPECT_EQ(NetTexts(content.Nets), QStringList({QStringLiteral("N1=R7:1 R8:2")}));
    EXPECT_EQ(GetNetFileExtension(QStringLiteral("/any/where/Coded.xyz")), ".pcb");
    EXPECT_EQ(GetNetFileExtension(QStringLiteral("None.xyz")), ".txt");
}

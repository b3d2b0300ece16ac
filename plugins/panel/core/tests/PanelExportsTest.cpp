// The label, marking and calculation-program files read back by Python, and the launcher's
// argument vector as a recording launcher in a private program folder receives it.

#include "PanelTestSupport.h"

#include "plugins/panel/core/PanelExports.h"

#include "platform/rtl/IniFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <map>

using namespace panel;

namespace {

// Article -> field -> value; anything else answers the default.
struct TMapLookup : IModuleLookup {
    // Both keys compare exactly, including case, so a test must enter the column name just as its
    // options have it.
    std::map<QString, std::map<QString, QString>> Rows;
    String FieldValue(const String& key, const String& column, const String& def) override
    {
        // A missing article and a missing column both answer def, so the caller's default shows up
        // in the exported lines.
        const auto row = Rows.find(key);
        if (row == Rows.end())
            return def;
        const auto value = row->second.find(column);
        return value == row->second.end() ? def : value->second;
    }
};

// Python's reading of the file: the lines of its decoded text split at CR LF, one a line, with
// "BOM" first when the text began with one.
QStringList PythonLines(const QString& file, const QString& encoding)
{
    // Decoding as "utf-16-le" keeps the byte order mark as a character, so the script can report
    // it. The assert fails on a lone LF or a missing CR LF at the end; the last line end is then
    // cut, so that the split adds no empty line. The output goes out as bytes, free of Python's
    // own newline and encoding rules.
    const QString script = QStringLiteral(
        "import sys\n"
        "raw = open(sys.argv[1], 'rb').read()\n"
        "text = raw.decode(sys.argv[2])\n"
        "out = []\n"
        "if text.startswith('\\ufeff'):\n"
        "    out.append('BOM'); text = text[1:]\n"
        "assert text.endswith('\\r\\n') and '\\n' not in text.replace('\\r\\n', '')\n"
        "out += text[:-2].split('\\r\\n')\n"
        "sys.stdout.buffer.write('\\n'.join(out).encode('utf-8'))\n");
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, file, encoding});
    // Waits without a time limit, so a slow start of Python does not fail the test.
    python.waitForFinished(-1);
    // A failed assert or decoding error in the script ends Python with a code other than zero, and
    // its message is shown here.
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n');
}

// Two placed modules (the first with a second module's amps), one unplaced module, a placed
// extra whose article is gone, a placed extra with amps and one not placed.
struct TPlacedProject {
    TPlacedProject()
    {
        // The prefix for component names: "Q1" is exported as "-Q1", while "-Q2" already has it
        // and does not get a second one.
        Options.VariableComponent = QStringLiteral("-");
        Options.Field(TFieldRole::Amps) = QStringLiteral("Amps");
        Add(QStringLiteral("Q1"), QStringLiteral("Light"), 2, QStringLiteral("16"),
            QStringLiteral("25"), TPlaceStatus::ps_Panel);
        Add(QStringLiteral("-Q2"), QStringLiteral("Sockets"), 1, QStringLiteral("10"), {},
            TPlaceStatus::ps_Panel);
        Add(QStringLiteral("Q3"), QStringLiteral("Spare"), 2, QStringLiteral("6"), {},
            TPlaceStatus::ps_Preview);
        // The lookup has no row for "gone", so its amps come out as the default "-1".
        AddExtra(QStringLiteral("gone"), QStringLiteral("X1"), TExtraStatus::es_Placed);
        AddExtra(QStringLiteral("meter"), QStringLiteral("P1"), TExtraStatus::es_Placed);
        AddExtra(QStringLiteral("meter"), QStringLiteral("P2"), TExtraStatus::es_NotPlaced);
        // Extras carry no amps of their own here; they are looked up by article in the column that
        // Options names for the amps.
        Lookup.Rows[QStringLiteral("meter")][QStringLiteral("Amps")] = QStringLiteral("63");
    }
    void Add(const QString& name, const QString& function, int width, const QString& amps,
             const QString& secondAmps, TPlaceStatus status)
    {
        TItemData::TArgs a;
        // The tree grows with every call, so the count gives each module a different handle.
        a.Handle = Project.Tree.Count() + 1;
        a.ModuleWidth = width;
        a.Amps = amps;
        a.The2Amp = secondAmps;
        a.PlaceStatus = status;
        a.SymbolName = name;
        a.AddedCompFunktionText = function;
        const int node = Project.Tree.AddChild(0, std::make_unique<TItemData>(a));
        // The texts are set once more on the stored item, so the exports see exactly these values
        // whatever the constructor made of its arguments.
        Project.Tree.Item(node).FSymbolName = name;
        Project.Tree.Item(node).FCompFunktionText = function;
        Project.Tree.Item(node).FRefAmps = amps;
        Project.Tree.Item(node).F2Amp = secondAmps;
    }
    void AddExtra(const QString& article, const QString& name, TExtraStatus status)
    {
        TExtraLine line;
        line.Extra.ExtraArticle = article;
        line.Extra.ExtraSymbolName = name;
        // Four units wide, which becomes 36 in the marking file.
        line.Extra.ExtraModuleWidth = 4;
        line.Extra.ExtraPlaceStatus = status;
        Project.Extras.push_back(line);
    }
    TPanelProject Project;
    TConfigOption Options;
    TMapLookup Lookup;
};

TEST(PanelExports, LabelFileReadBackAsUtf16)
{
    TPlacedProject p;
    // Q1, Q2, X1 and P1. The module in preview and the extra that is not placed do not count.
    EXPECT_EQ(CountPlacedModules(p.Project), 4);
    const auto recs = PlacedOutputRecs(p.Project, p.Options, p.Lookup);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("labels.TXT"));
    // Choice 0 writes name, function and amps. The last argument asks for the heading line, whose
    // names are given as one text parted by commas.
    ASSERT_TRUE(SaveExportLines(
        file,
        LabelExportLines(recs, 0, QStringLiteral("Component name, Function, Max amps"),
                         QStringLiteral(";"), true),
        TTextEncoding::Utf16LE));
    // The heading keeps commas although the rows use ";". Q1 shows its second amps, 25, and not
    // its own 16; Q2 has no second value and shows 10. Modules come before extras.
    EXPECT_EQ(PythonLines(file, QStringLiteral("utf-16-le")),
              (QStringList{"BOM", "\"Component name\",\"Function\",\"Max amps\"",
                           "\"-Q1\";\"Light\";\"25\"", "\"-Q2\";\"Sockets\";\"10\"",
                           "\"-X1\";\"\";\"-1\"", "\"-P1\";\"\";\"63\""}));

    // The other choices, and a separator of several characters as typed.
    const std::vector<TOutputRec> one{recs.front()};
    // Choice 1 leaves out the function, 2 the amps and 3 the name.
    EXPECT_EQ(LabelExportLines(one, 1, {}, QStringLiteral(" | "), false),
              QStringList{"\"-Q1\" | \"25\""});
    EXPECT_EQ(LabelExportLines(one, 2, {}, QStringLiteral(","), false),
              QStringList{"\"-Q1\",\"Light\""});
    EXPECT_EQ(LabelExportLines(one, 3, {}, QStringLiteral(","), false),
              QStringList{"\"Light\",\"25\""});
}

TEST(PanelExports, MarkingFilesFieldByField)
{
    TPlacedProject p;
    QTemporaryDir dir;
    const QString labels = dir.filePath(QStringLiteral("TessaroCPMarkingExportL.CSV"));
    ASSERT_TRUE(SaveExportLines(labels,
                                MarkingLabelLines(PlacedOutputRecs(p.Project, p.Options, p.Lookup)),
                                TTextEncoding::Utf16LE));
    // The width is 9 for each module unit: 2 units give 18, 1 gives 9 and the extras' 4 give 36.
    // The fields are not quoted here, and unused texts at the end of a row are left off.
    EXPECT_EQ(PythonLines(labels, QStringLiteral("utf-16-le")),
              (QStringList{"BOM", "WIDTH;TEXT 1;TEXT 2;TEXT 3;TEXT 4;TEXT 5", "18;-Q1;Light;25",
                           "9;-Q2;Sockets;10", "36;-X1;;-1", "36;-P1;;63"}));

    p.Options.Field(TFieldRole::Manufactor) = QStringLiteral("Maker");
    p.Options.Field(TFieldRole::Type) = QStringLiteral("Type");
    p.Options.Field(TFieldRole::IP) = QStringLiteral("IP");
    // Two panels, but a record for E1 alone, so the file shows a found and a missing article side
    // by side.
    for (const char* ean : {"E1", "E2"}) {
        auto panel = std::make_unique<TMyPanel>();
        panel->FEan = QString::fromLatin1(ean);
        p.Project.Panels.push_back(std::move(panel));
    }
    p.Lookup.Rows["E1"] = {{"Maker", "Encl Co"}, {"Type", "E-400"}, {"IP", "IP54"}};
    TCEPlateData data;
    data.OperatingVoltage = QStringLiteral("400 V");
    data.Id = QStringLiteral("ID 7");
    const QString ce = dir.filePath(QStringLiteral("TessaroCPMarkingExportC.CSV"));
    ASSERT_TRUE(SaveExportLines(ce,
                                CEPlateLines(p.Project, data, p.Options, p.Lookup, paneltest::Text),
                                TTextEncoding::Utf16LE));
    const QStringList lines = PythonLines(ce, QStringLiteral("utf-16-le"));
    // The byte order mark, the heading and one line for each of the two panels.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1].split(u';').size(), 24);
    EXPECT_EQ(lines[1].split(u';').last(), "T24");
    // Voltage and id come from the plate data and are the same for each panel. The last field is a
    // blank, not an empty text.
    for (int i : {2, 3}) {
        const QStringList fields = lines[i].split(u';');
        ASSERT_EQ(fields.size(), 24);
        EXPECT_EQ(fields[0], paneltest::Text(1715));
        EXPECT_EQ(fields[1], "400 V");
        EXPECT_EQ(fields[22], "ID 7");
        EXPECT_EQ(fields[23], " ");
    }
    // Fields 11 to 15: the manufacturer, then the type and the IP class, each behind its caption.
    EXPECT_EQ(lines[2].split(u';').mid(11, 5),
              (QStringList{"Encl Co", paneltest::Text(502), "E-400", paneltest::Text(75), "IP54"}));
    // A panel whose record is gone shows the defaults.
    EXPECT_EQ(lines[3].split(u';')[11], "-1");
}

TEST(PanelExports, CalculationStructureFile)
{
    // The lines added to the defaults try the reading of a pair: "A=B=3" is split at the last "=",
    // giving the code "A=B" and the type "3".
    const auto setup = ParseEuroLinkSetup(EuroLinkDefaultSetup() +
                                          QStringList{"A=B=3", "no pair", "ZWEI=02", "FLOAT=2.0"});
    struct {
        const char* code;
        // Codes match without regard to case, and an unknown one gets "5". The type stays a text:
        // "02" and "2.0" are handed back as written.
        const char* type;
    } const cases[] = {{"hpfi", "6"},   {"HpFi", "6"}, {"unknown", "5"}, {"", ""},
                       {"gruppe", "2"}, {"a=b", "3"},  {"zwei", "02"},   {"float", "2.0"}};
    // An empty code meets the empty pair of the line without "=".
    for (const auto& c : cases)
        EXPECT_EQ(EuroLinkTypeCode(setup, QString::fromLatin1(c.code)), c.type) << c.code;

    // Three modules under the feeder, the second with a child.
    TModuleTree tree;
    // Reset leaves the feeder as item 0, the parent of the three modules.
    tree.Reset(QStringLiteral("power.bmp"));
    const char* codes[] = {"GRUPPE", "ZWEI", "FLOAT"};
    for (int i = 0; i < 3; ++i) {
        TItemData::TArgs a;
        a.Handle = i + 1;
        const int node = tree.AddChild(0, std::make_unique<TItemData>(a));
        tree.Item(node).FSymbolName = QStringLiteral("-Q%1").arg(i + 1);
        // The umlaut tests the encoding: the file is written as ANSI and read as Latin-1, where
        // "ü" is one byte.
        tree.Item(node).FCompFunktionText = QStringLiteral("Fün");
        tree.Item(node).FTSRCode = QString::fromLatin1(codes[i]);
    }
    TItemData::TArgs a;
    // The handle is out of line with the others on purpose; the file numbers its items by itself,
    // and this one gets ID 4.
    a.Handle = 9;
    tree.AddChild(2, std::make_unique<TItemData>(a));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Plant 1.EUL"));
    ASSERT_TRUE(SaveExportLines(file, ExportEuroLinkFile(tree, file, setup), TTextEncoding::Ansi));
    QStringList lines = PythonLines(file, QStringLiteral("latin-1"));
    // Two items of type 2 take eight lines, the others six, and an empty line ends the file.
    ASSERT_EQ(lines.size(), 26 + 8 + 8 + 6 + 6 + 1);
    EXPECT_EQ(lines.mid(0, 3), (QStringList{"Version: 3", "", "$InstrumentData%"}));
    // The plant itself is item 1, named after the file without its extension. Having neither
    // parent nor predecessor, it has -1 for both. A line of dashes with the ID closes each item.
    EXPECT_EQ(lines.mid(19, 7), (QStringList{"$StructureItems%", "ID: 1", "PID: -1", "BID: -1",
                                             "Name: Plant 1", "Type: 1", "----------1"}));
    const QString edits = "B_Edits: " + QString(";\x14").repeated(6);
    const QString checks = "B_Checks: " + QString("0;\x14").repeated(29);
    EXPECT_EQ(lines.mid(26, 7), (QStringList{"ID: 2", "PID: 1", "BID: -1", "Name: -Q1 Fün",
                                             "Type: 2", edits, checks}));
    // PID is the ID of the parent and BID that of the sibling before it, or -1 for a first child.
    // This is the second module, so BID names the first one, ID 2.
    EXPECT_EQ(lines.mid(34, 8), (QStringList{"ID: 3", "PID: 1", "BID: 2", "Name: -Q2 Fün",
                                             "Type: 02", edits, checks, "----------3"}));
    // The child of the second module, then the third module after its sibling's subtree.
    EXPECT_EQ(lines.mid(42, 3), (QStringList{"ID: 4", "PID: 3", "BID: -1"}));
    // BID is 3 and not 4: the item written just before is a child of the second module, not a
    // sibling.
    EXPECT_EQ(lines.mid(48, 6), (QStringList{"ID: 5", "PID: 1", "BID: 3", "Name: -Q3 Fün",
                                             "Type: 2.0", "----------5"}));
    EXPECT_EQ(lines.last(), "");
}

TEST(PanelExports, MarkingLauncherArguments)
{
    EXPECT_TRUE(IsSafeMarkingSettingName(QStringLiteral("Setting with blanks")));
    // A setting name stands between doubled single quotes within the launcher's argument, so a
    // name holding '' would end it early; a double quote is refused too.
    EXPECT_FALSE(IsSafeMarkingSettingName(QStringLiteral("a\"b")));
    EXPECT_FALSE(IsSafeMarkingSettingName(QStringLiteral("a''b")));

    const QString file = QStringLiteral("/tmp/list folder/TessaroCPMarkingExportL.CSV");
    const QString key = "/REGPATHHKEY_CURRENT_USER\\Software\\Phoenix Contact\\CLIPPROJECT\\COMMON";
    struct {
        const char* setting;
        const char* parm;
    } const cases[] = {
        {"Setting 3 wide", "/PARM/import ''%1'' /setting ''Setting 3 wide'' /show"},
        {"", "/PARM/import ''%1'' /setting '''' /show"},
    };
    // MarkingCallStr builds the call as one text, which is then taken apart into arguments with
    // the file put in. Blanks in the setting or the folder must not split the /PARM argument, and
    // an empty setting keeps its pair of quotes.
    for (const auto& c : cases) {
        QStringList arguments;
        ASSERT_TRUE(MarkingLauncherArguments(MarkingCallStr(QString::fromLatin1(c.setting)), file,
                                             arguments));
        EXPECT_EQ(arguments, (QStringList{"/IDClipProjectMarking", key, "/REGKEYCPM",
                                          "/FILEClipProjectMarking.exe",
                                          QString::fromLatin1(c.parm).arg(file)}))
            << c.setting;
    }
    QStringList arguments;
    // A call that names another program than the launcher is refused.
    EXPECT_FALSE(
        MarkingLauncherArguments(QStringLiteral("Fileloc=other.exe /IDX"), file, arguments));
    // The launcher's name is accepted in any case, and %FileName% is replaced by the file.
    EXPECT_TRUE(MarkingLauncherArguments(QStringLiteral("Fileloc=DRESMO.EXE /IDX /PARM%FileName%"),
                                         file, arguments));
    EXPECT_EQ(arguments, (QStringList{"/IDX", "/PARM" + file}));
}

// The launcher of a private program folder records its arguments, one a line.
TEST(PanelExports, LauncherStartedWithArgumentVector)
{
    QTemporaryDir dir;
    const QString record = dir.filePath(QStringLiteral("args.txt"));
    const QString launcher =
        paneltest::WriteRecordingLauncher(dir.filePath(QStringLiteral("Dresmo")), record);
    // The launcher is looked for in the "Dresmo" folder below the given program folder.
    EXPECT_EQ(LauncherFile(dir.path()), launcher);

    // Blanks, a semicolon, "$(x)" and quotes must arrive unchanged, which they do when the
    // arguments are passed as a vector and no shell reads them.
    const QString target = dir.filePath(QStringLiteral("Temp File; $(x) \"q\".EUL"));
    const QStringList arguments = EuroLinkLauncherArguments(dir.path() + "/work folder/", target);
    ASSERT_TRUE(StartLauncher(dir.path(), arguments));
    EXPECT_EQ(paneltest::RecordedArguments(record),
              (QStringList{"/N" + dir.path() + "/work folder/", "/IDEuroLink", "/FILEEuroLink.exe",
                           "/PARM" + target}));

    // Without a launcher in the folder the start answers false.
    EXPECT_FALSE(StartLauncher(dir.filePath(QStringLiteral("none")), arguments));
}

TEST(PanelExports, FailedWriteCreatesNothing)
{
    QTemporaryDir dir;
    // The folder "missing" does not exist. The call must neither create it nor leave a partly
    // written file behind.
    EXPECT_FALSE(SaveExportLines(dir.filePath(QStringLiteral("missing/labels.TXT")), {"x"},
                                 TTextEncoding::Utf16LE));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

} // namespace

TEST(PanelExports, MarkingSetupsReadConvertedAndWrittenBack)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("t.ini"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Two pairs under the numbered keys 1 and 2, a line without "=" that is to be skipped, a
        // pair with a name of its own and a second section that must survive.
        f.write("[CPMarking]\n1=MyLabels\nnoequals\n2=My=CE\nExtra=Setting3\n[Other]\nA=1\n");
    }
    const auto text = [](int id) {
        // The texts 1326 and 1327 name the kinds of the label and the CE pair.
        return id == 1326   ? QStringLiteral("L")
               : id == 1327 ? QStringLiteral("C")
                            : QString::number(id);
    };
    std::vector<TMarkingSetup> pairs;
    {
        TMemIniFile ini(file);
        // With true the numbered keys are converted: 1 becomes "Label" and 2 becomes "CE". The
        // next block opens the file anew, so it sees whether the change reached the disk.
        pairs = ReadMarkingSetups(ini, true, text);
    }
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0].Kind, "L");
    EXPECT_EQ(pairs[0].Setting, "MyLabels");
    EXPECT_EQ(pairs[1].Kind, "C");
    // The value runs from the first "=" to the end of the line, so a setting may contain one
    // itself.
    EXPECT_EQ(pairs[1].Setting, "My=CE");
    // A key that is neither the label nor the CE pair is its own kind.
    EXPECT_EQ(pairs[2].Kind, "Extra");
    {
        TMemIniFile ini(file);
        EXPECT_EQ(ini.ReadString("CPMarking", "1", "gone"), "gone");
        EXPECT_EQ(ini.ReadString("CPMarking", "Label", ""), "MyLabels");
        EXPECT_EQ(ini.ReadString("CPMarking", "CE", ""), "My=CE");
        // The keys compare without case when read again.
        ini.WriteString("CPMarking", "label", "MyLabels");
    }

    pairs[2].Setting = "Setting 4";
    {
        TMemIniFile ini(file);
        WriteMarkingSetups(ini, pairs, text);
    }
    TMemIniFile ini(file);
    EXPECT_EQ(ini.ReadString("CPMarking", "Label", ""), "MyLabels");
    EXPECT_EQ(ini.ReadString("CPMarking", "Extra", ""), "Setting 4");
    // Writing the pairs leaves the other sections alone.
    EXPECT_EQ(ini.ReadString("Other", "A", ""), "1");
    const auto again = ReadMarkingSetups(ini, false, text);
    // Still three: the "label" written above in lower case has not become a pair beside "Label".
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(again[2].Kind, "Extra");

    String kind, setting;
    // A pair shown as one line must split back into the same kind and setting, even with a "=" in
    // it.
    EXPECT_TRUE(SplitMarkingPairLine(MarkingPairLine(again[1]), kind, setting));
    EXPECT_EQ(kind + "|" + setting, "C|My=CE");
    // The separator is a colon with two blanks on each side. Here the setting behind it is empty;
    // in the next call the blanks are too few for a separator.
    EXPECT_FALSE(SplitMarkingPairLine("L  :  ", kind, setting));
    EXPECT_FALSE(SplitMarkingPairLine("L : x", kind, setting));
}

TEST(PanelExports, MarkingPairRefusals)
{
    // Each pair holds its key in the file, its shown kind and its setting.
    const std::vector<TMarkingSetup> pairs{{"Label", "L", "a"}, {"Extra", "Extra", "b"}};
    struct {
        // The index of the pair being edited, or -1 for a new one. It matters for doubled kinds:
        // pair 1 may keep "Extra", while a new pair may not take it.
        int edited;
        const char *kind, *setting;
        // 0 accepts the pair. 1325 means a blank kind or setting, 1324 a kind that another pair
        // has, and 1328 a setting with quotes the launcher's argument cannot carry.
        int refusal;
    } const cases[] = {
        {0, "L", "  new name ", 0}, {0, "L", "   ", 1325},      {1, "  ", "b", 1325},
        {1, "L", "b", 1324},        {1, "Extra", "b", 0},       {-1, "Extra", "b", 1324},
        {1, "Extra", "a\"b", 1328}, {1, "Extra", "a''b", 1328},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RefuseMarkingPair(pairs, c.edited, c.kind, c.setting), c.refusal)
            << c.kind << "/" << c.setting;
}

TEST(PanelExports, MarkingTemplatesCopiedWhereMissing)
{
    QTemporaryDir dir;
    // Creates the folder first, since opening a file for writing does not. The lambda returns
    // nothing, as ASSERT_TRUE needs; a failure there ends the lambda, not the test.
    const auto write = [&](const QString& name, const QByteArray& data) {
        QDir().mkpath(QFileInfo(dir.filePath(name)).absolutePath());
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    };
    write("images/a.xml", "new");
    // The extension counts in either case.
    write("images/B.XML", "b");
    // This kind goes to the third folder, while the XML files go to the transfer folder.
    write("images/m.mtp", "m");
    write("images/pic.bmp", "p");
    // Already there with other content, so the copy must leave it as it is.
    write("transfer/a.xml", "old");
    QStringList failed;
    // Called for each copy that fails, with source and target.
    const auto fail = [&](const String& from, const String& to) { failed << from + ">" + to; };
    // The templates' folder is missing: nothing goes there.
    EXPECT_TRUE(CopyMarkingTemplates(dir.filePath("images"), dir.filePath("transfer"),
                                     dir.filePath("none"), fail));
    EXPECT_TRUE(failed.isEmpty());
    QFile kept(dir.filePath("transfer/a.xml"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");
    EXPECT_TRUE(QFile::exists(dir.filePath("transfer/B.XML")));
    EXPECT_FALSE(QFile::exists(dir.filePath("transfer/pic.bmp")));

    // A target that cannot be written (a link into a missing folder) is told and fails the call.
    QDir().mkpath(dir.filePath("bad"));
    // A link whose target is missing counts as not existing, so the copy is tried, and it fails
    // because the folder behind the link is not there.
    ASSERT_TRUE(QFile::link(dir.filePath("missing/m.mtp"), dir.filePath("bad/m.mtp")));
    EXPECT_FALSE(CopyMarkingTemplates(dir.filePath("images"), dir.filePath("transfer"),
                                      dir.filePath("bad"), fail));
    // One failure: the XML files are in the transfer folder since the first call and are not
    // copied again.
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed[0].endsWith("bad/m.mtp")) << failed[0].toStdString();
}

// The exported drawing functions: their parts on plain values, and Kelsing.so bound from the
// program folder as its caller binds it, drawing into the real program in process.
#include "plugins/singleline/KelsingExports.h"
#include "plugins/singleline/core/SLDExport.h"
#include "plugins/singleline/core/SLDKvnHost.h"
#include "plugins/singleline/core/tests/SLDFixtures.h"

#include "libraries/automation/abi/AllSafe.h"

#include "automation/AutomationServices.h"
#include "plugins/singleline/tests/SLDProgram.h"

#include "printing/PDFExport.h"

#include <QFile>
#include <QProcess>

#include <dlfcn.h>

namespace {

using namespace sld;
using namespace kvn;

TEST(SLDExportValues, GridSnapping)
{
    struct TCase {
        int Value, Grid, Above, UnlessMultiple;
    } cases[] = {{40000, 5000, 45000, 40000}, {30000, 5000, 35000, 30000},
                 {31000, 5000, 35000, 35000}, {0, 5000, 5000, 0},
                 {-2000, 5000, 5000, 5000},   {12345, 0, 12345, 12345}};
    for (const TCase& c : cases) {
        EXPECT_EQ(SnapAbove(c.Value, c.Grid), c.Above) << c.Value;
        EXPECT_EQ(SnapUnlessMultiple(c.Value, c.Grid), c.UnlessMultiple) << c.Value;
    }
}

TEST(SLDExportValues, DataLines)
{
    TSymbolData plain = ParseExportDataLine(QStringLiteral("7:Q1:QF.SYM"), 1, 0);
    EXPECT_EQ(plain.DataID, 7);
    EXPECT_EQ(plain.DataCaption, QStringLiteral("Q1"));
    EXPECT_EQ(plain.DataFileName, QStringLiteral("QF.SYM"));
    EXPECT_TRUE(plain.DataTypeNr.isEmpty() && plain.Phase.isEmpty());

    const String full = QStringLiteral("7:Q1:QF.SYM\u00a72###Q1 main###T###A###D###X###L1");
    const TSymbolData d = ParseExportDataLine(full, 1, 2);
    EXPECT_EQ(d.DataFileName, QStringLiteral("QF.SYM\u00a72"));
    EXPECT_EQ(d.DataCaption, QStringLiteral("Q1 main"));
    EXPECT_EQ(d.DataTypeNr, QStringLiteral("T"));
    EXPECT_EQ(d.DataEAN, QStringLiteral("A"));
    EXPECT_EQ(d.DataBesk, QStringLiteral("X, D"));
    EXPECT_EQ(d.Phase, QStringLiteral("L1"));
    EXPECT_EQ(ParseExportDataLine(full, 1, 0).DataBesk, QStringLiteral("X"));
    EXPECT_EQ(ParseExportDataLine(full, 1, 1).DataBesk, QStringLiteral("D"));
    // Later fields belong to the phase, without their marks.
    EXPECT_EQ(ParseExportDataLine(full + QStringLiteral("###L2"), 1, 0).Phase,
              QStringLiteral("L1L2"));
    const TSymbolData cabinet = ParseExportDataLine(QStringLiteral("3:+A1:"), 1, 0);
    EXPECT_EQ(cabinet.DataCaption, QStringLiteral("+A1"));
    EXPECT_TRUE(cabinet.DataFileName.isEmpty());
    try {
        ParseExportDataLine(QStringLiteral("x7:Q1:QF.SYM"), 4, 0);
        ADD_FAILURE() << "no error";
    } catch (const ESLDError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Data line 4: \"x7:Q1:QF.SYM\" has no number "
                                              "before \":\""));
    }
}

TEST(SLDExportValues, TheRootIsAddedUnlessTheFirstDataLineEndsWithAColon)
{
    TSLDModel withRoot([](Word id) { return sldtest::KelsingTexts().GetLanguageText(id); });
    LoadExportLines(withRoot, {QStringLiteral("5:Q5:QF.SYM")}, {QStringLiteral("5:6")}, 0);
    ASSERT_EQ(withRoot.SymbolData.size(), 2u);
    EXPECT_EQ(withRoot.SymbolData[0].DataCaption, QStringLiteral("Cabinet (No name)"));
    EXPECT_EQ(withRoot.ConnSimple.front().FromID, 0);
    EXPECT_EQ(withRoot.ConnSimple.front().ToID, 5);

    TSLDModel sent;
    LoadExportLines(sent, {QStringLiteral("0:Tavle:"), QStringLiteral("1:Q1:QF.SYM")},
                    {QStringLiteral("0:1")}, 0);
    EXPECT_EQ(sent.SymbolData.size(), 2u);
    EXPECT_EQ(sent.ConnSimple.size(), 1u);
    ASSERT_EQ(sent.FeederTree.size(), 2u);
    EXPECT_EQ(sent.FeederTree[1].Text, QStringLiteral("(1) Q1"));
}

TEST(SLDExportValues, VersionFromTheSidecar)
{
    mrltest::TempDir dir;
    const String lib = dir.File(QStringLiteral("Kelsing.so"));
    EXPECT_EQ(SLDVersionOfFile(lib), QStringLiteral("0"));
    QFile(lib).open(QIODevice::WriteOnly);
    EXPECT_EQ(SLDVersionOfFile(lib), QStringLiteral("0"));
    const auto sidecar = [&lib](const char* text) {
        QFile f(lib + QStringLiteral(".ver"));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text);
    };
    sidecar("[Version]\nProductName=Kelsing\n");
    EXPECT_EQ(SLDVersionOfFile(lib), QStringLiteral("0"));
    sidecar("[Version]\nFileVersion=17.0.6.8\n");
    EXPECT_EQ(SLDVersionOfFile(lib), QStringLiteral("17.0.6.8"));
    sidecar("[Other]\nFileVersion=17.0.6.8\n");
    EXPECT_EQ(SLDVersionOfFile(lib), QStringLiteral("0"));
}

// Kelsing.so of the program folder, bound by path and the three names.
struct TKelsing {
    void* Handle = nullptr;
    TGetSLDVersionNumber Version = nullptr;
    TGetSLDDummyName Dummy = nullptr;
    TDraw1LinesInAutomation Draw = nullptr;
    TKelsing()
    {
        const QByteArray path =
            (qEnvironmentVariable("MRL_PROGRAM_DIR") + QStringLiteral("/Kelsing.so")).toLocal8Bit();
        Handle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!Handle)
            return;
        Version = reinterpret_cast<TGetSLDVersionNumber>(dlsym(Handle, "GetSLDVersionNumber"));
        Dummy = reinterpret_cast<TGetSLDDummyName>(dlsym(Handle, "GetSLDDummyName"));
        Draw = reinterpret_cast<TDraw1LinesInAutomation>(dlsym(Handle, "Draw1LinesInAutomation"));
    }
    ~TKelsing()
    {
        if (Handle)
            dlclose(Handle);
    }
    static String Take(KvnBStr s)
    {
        const String text = String(reinterpret_cast<const QChar*>(s), int(KvnStringLength(s)));
        KvnFreeString(s);
        return text;
    }
};

struct KvnArg {
    KvnBStr S;
    explicit KvnArg(const String& text)
        : S(KvnAllocString(reinterpret_cast<const char16_t*>(text.utf16()), uint32_t(text.size())))
    {}
    ~KvnArg() { KvnFreeString(S); }
};

TEST(SLDExportLibrary, VersionAndDummyName)
{
    TKelsing k;
    ASSERT_TRUE(k.Handle) << dlerror();
    ASSERT_TRUE(k.Version && k.Dummy && k.Draw);
    KvnBStr out = nullptr;
    k.Version(&out);
    EXPECT_EQ(TKelsing::Take(out), QStringLiteral("17.0.0.0"));
    k.Dummy(&out);
    EXPECT_EQ(TKelsing::Take(out), QStringLiteral("SLDDummy"));
}

struct ExportTest : sldtest::TProgramFixture {
    KvnPtr<IKvnApplication> Application;
    void SetUp() override
    {
        TProgramFixture::SetUp();
        Application = AutomationApplication();
    }
    void TearDown() override
    {
        Application = {};
        TProgramFixture::TearDown();
    }
    // A panel of modules: the root sent as "0:Tavle:", a main breaker and fuses under it.
    static void Tree(int modules, QStringList& data, QStringList& connections)
    {
        const String breaker = mrltest::SourceDir() + QStringLiteral("/data/Symbols/SLD_QF.SYM");
        const String fuse = mrltest::SourceDir() + QStringLiteral("/data/Symbols/SLD_FUSE.SYM");
        data << QStringLiteral("0:Tavle:")
             << QStringLiteral("1:-Q1:%1###+A1-Q1-1###QF16###4711###Main###Incoming###L1,L2,L3")
                    .arg(breaker);
        connections << QStringLiteral("0:1");
        for (int i = 2; i <= modules; ++i) {
            data << QStringLiteral("%1:-F%1:%2###+A1-F%1-1###F10###%1###Fuse###Out %1###L1")
                        .arg(i)
                        .arg(fuse);
            connections << QStringLiteral("1:%1").arg(i);
        }
    }
    // Titles, symbol names with their texts and line ends of the active document.
    QStringList Dump() const
    {
        TKvnDrawHost host(Application.Get());
        QStringList out;
        for (int p = 0; p < host.PageCount(); ++p) {
            const safe::IKvnPage page(host.Page(p));
            out << safe::IKvnFigure(KvnPtr<IKvnFigure>(page.Ptr())).Get_Title();
            const safe::IKvnSymbols symbols(page.Get_Symbols());
            for (int i = 0; i < symbols.Get_Count(); ++i) {
                const safe::IKvnSymbol s(symbols.Get_Item(i));
                const safe::IKvnSymbolTexts texts(s.Get_SymbolTexts());
                out << s.Get_Name() + u'|' + safe::IKvnText(texts.Get_TypeText()).Get_Text() +
                           u'|' + safe::IKvnText(texts.Get_FunctionText()).Get_Text();
            }
            const safe::IKvnLines lines(
                safe::IKvnFigure(KvnPtr<IKvnFigure>(page.Ptr())).Get_Lines());
            for (int i = 0; i < lines.Get_Count(); ++i) {
                const safe::IKvnLine line(lines.Get_Item(i));
                const safe::IKvnPoints points(line.Get_Points());
                String ends = line.Get_Electrical() ? QStringLiteral("e") : QStringLiteral("-");
                for (int j = 0; j < points.Get_Count(); ++j) {
                    const TKvnPoint3D at = safe::IKvnStatusPoint(points.Get_Item(j)).Get_Position();
                    ends += QStringLiteral(" %1,%2").arg(at.X).arg(at.Y);
                }
                out << ends;
            }
        }
        return out;
    }
};

TEST_F(ExportTest, TheLibraryDrawsAPanelIntoANewDocumentTheSameTwice)
{
    NewProject("panel.PRO");
    TKelsing k;
    ASSERT_TRUE(k.Draw) << dlerror();
    QStringList data, connections;
    Tree(40, data, connections);
    TStringList d, c;
    for (const String& line : data)
        d.Add(line);
    for (const String& line : connections)
        c.Add(line);
    const KvnArg conn(c.CommaText()), dataArg(d.CommaText()), sep(QStringLiteral("!$#!$")),
        feed(QStringLiteral("L1,L2,L3,N")), size{String()};
    const auto draw = [&] {
        // Y grows upwards and the diagram grows down from its start: near the top of the page.
        return k.Draw(Application.Get(), conn.S, dataArg.S, 40000, 230000, 30000, 7500, 400000,
                      270000, 1, 1, 2, 0, 1, 2, sep.S, feed.S, size.S);
    };
    const auto active = [this] {
        return safe::IKvnDocument(safe::IKvnApplication(Application).Get_ActiveDocument())
            .Get_Handle();
    };
    const int32_t project = active();
    EXPECT_EQ(draw(), 1);
    const int32_t diagram = active();
    EXPECT_NE(diagram, project);
    const QStringList first = Dump();
    EXPECT_EQ(draw(), 1);
    EXPECT_NE(active(), diagram);
    EXPECT_EQ(Dump(), first);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first.first(), QStringLiteral("SL-DiagramTavle"));
    EXPECT_TRUE(first.contains(QStringLiteral("+A1-F7-1|F10|Out 7, Fuse")))
        << first.join(u'\n').toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("L1,L2,L3,N||")));
    // The lines are joined to the pins: the net at the main breaker's lower pin reaches the
    // feeders' upper pins.
    App.GetActiveProject();
    const safe::IKvnSymbols symbols(
        safe::IKvnPage(TKvnDrawHost(Application.Get()).Page(0)).Get_Symbols());
    quint32 main = 0;
    for (int i = 0; i < symbols.Get_Count(); ++i) {
        const safe::IKvnSymbol s(symbols.Get_Item(i));
        if (s.Get_Name() == QStringLiteral("+A1-Q1-1"))
            main = safe::IKvnStatusPoint(KvnPtr<IKvnStatusPoint>(s.Ptr())).Get_Handle();
    }
    ASSERT_NE(main, 0u);
    App.CreateNet(0, int32_t(main), 1);
    ASSERT_GE(App.GetNetListCount(), 1);
    QVariant net;
    App.GetNetList(0, net);
    EXPECT_GT(kvn::oldapp::ArrayElements(net).size(), 2 * 3);
    App.FreeNetList();
    // Saved and opened again, it reads the same.
    const String file = Path("diagram.PRO");
    const safe::IKvnDocument drawn(safe::IKvnApplication(Application).Get_ActiveDocument());
    const String drawnName = drawn.Get_FileName();
    drawn.SaveAs(file);
    // The screenshot script opens this drawing in the program.
    if (const QByteArray keep = qgetenv("MRL_SLD_KEEP_DIAGRAM"); !keep.isEmpty())
        QFile::copy(file, QString::fromLocal8Bit(keep));
    drawn.Close(false, String());
    safe::IKvnDocuments(safe::IKvnApplication(Application).Get_Documents()).Open(file);
    EXPECT_EQ(Dump(), first);
    // Its PDF carries the component names as text.
    const int32_t reopened =
        safe::IKvnDocument(safe::IKvnApplication(Application).Get_ActiveDocument()).Get_Handle();
    const String pdf = Path("diagram.pdf");
    ASSERT_TRUE(ExportPdf(pdf, Window(reopened), true));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(mrltest::WaitLimitMs));
    const String shown = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* name : {"Q1", "F2", "F7", "F40"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(name))) << name << "\n" << shown.toStdString();
    // The new document is named after the cabinet of page 0.
    EXPECT_TRUE(drawnName.contains(QStringLiteral("SLD-Tavle"))) << drawnName.toStdString();
}

TEST_F(ExportTest, AFailureAnswersZeroWithOneLogLine)
{
    NewProject("panel.PRO");
    QStringList log;
    SetSLDExportLog([&log](const String& line) { log << line; });
    TSLDExportCall call;
    call.App = Application.Get();
    call.Connections = QStringLiteral("0:7");
    call.Data = QStringLiteral("0:Tavle:,x7:Q1:QF.SYM");
    EXPECT_FALSE(DrawInAutomation(call, {}));
    SetSLDExportLog({});
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log.first().contains(QStringLiteral("\"x7:Q1:QF.SYM\"")))
        << log.first().toStdString();
}

} // namespace

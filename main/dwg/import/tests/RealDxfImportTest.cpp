// The DXF import's real plug-in, loaded by the host's loader as "Brask.so" of a program folder of
// the test's own: drawings written by an outside tool imported through the host's import path
// onto a page of a project, and read back through the automation interfaces.

#include "dwg/import/DwgImport.h"

#include "cadfile/tests/CadFileTestSupport.h"
#include "dwg/ExportDialog.h"
#include "dwg/ExportDriver.h"
#include "dxf/DxfIO.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include "automation/AutomationServices.h"
#include "automation/PluginModule.h"
#include "automation/model/OlePage.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "foundation/ProgramState.h"
#include "model/tests/ModelTestSettings.h"

#include "libraries/automation/abi/AllSafe.h"
#include "tests/testmain/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

// Needs the test framework first.
#include "automation/model/tests/ModelWindowFixture.h"
#include "dwg/import/tests/ImportPluginFolder.h"

namespace {

struct RealDxfImport : modeltest::MainWindowFixture, ::testing::Test {
    modeltest::TTestSettings Settings;
    mrltest::TempDir Program;
    mrltest::TempDir Dir;
    TDrawing Project{nullptr, nullptr, nullptr, nullptr, false, nullptr};

    void SetUp() override
    {
        Start();
        ASSERT_TRUE(InstallImportPlugin(Program, QStringLiteral(MRL_DXFIMPORT_PLUGIN)));
    }
    void TearDown() override
    {
        FreeDwgImportModule();
        Stop();
    }
    static QString Fixture(const char* AName)
    {
        return mrltest::SourceDir() + QStringLiteral("/plugins/dxfimport/source/tests/fixtures/") +
               QLatin1String(AName);
    }
    TDocPage* NewPage(const char* ANumber)
    {
        auto* P = new TDocPage(QString::fromLatin1(ANumber), "A3|ISOT", pt_Schematic, 1.0, 0, 10000,
                               0, 0, nullptr);
        Project.AddPage(P);
        return P;
    }
    kvn::safe::IKvnFigure Figure(TDocPage* APage)
    {
        const auto Page =
            kvn::TKvnPage::GetOleWrapper(APage, nullptr, &Project, kvn::AutomationApplication());
        return kvn::safe::IKvnFigure(kvn::KvnPtr<kvn::IKvnPage>(Page).Query<kvn::IKvnFigure>());
    }
};

} // namespace

TEST_F(RealDxfImport, AnOutsideDrawingLandsOnThePageInProgramUnits)
{
    const mrltest::ScopedEnv Temp("TMPDIR", Dir.File(QString()));
    const QString Map = Dir.File(QStringLiteral("r12.map"));
    Dir.Write(QStringLiteral("r12.map"), "[System]\nConvertToR12BeforeImport=1\n");
    const kvn::KvnPtr<kvn::IPlugInU> Wide(DwgImportModule().PluginInterface().Raw());
    const kvn::KvnPtr<kvn::IBrask> Brask = Wide.Query<kvn::IBrask>();
    ASSERT_TRUE(Brask);
    ASSERT_EQ(Brask->SetImportMapFile(kvn::KvnBStrArg(Map).Get()), kvn::S_OK);

    TDocPage* Page = NewPage("1");
    const QString File = Dir.File(QStringLiteral("plan.dxf"));
    ASSERT_TRUE(QFile::copy(Fixture("source_R2018.dxf"), File));
    ASSERT_EQ(ImportDwgDxfFile(File, Project, Page, true, false, nullptr), DwgImportLoaded)
        << DwgImportModule().GetLastError().toStdString();
    const kvn::safe::IKvnFigure F = Figure(Project.Pages()->Page(0));
    const kvn::safe::IKvnLines Lines(F.Get_Lines());
    // The drawing's first line, 1.5, 2.25 to 100, 50 (the only one of two points off layer 0;
    // the clip boxes come first, the exploded insert's line lies on layer 0): placed on the
    // page, on a layer of its own.
    QStringList Two;
    for (int I = 0; I < Lines.Get_Count(); ++I) {
        const kvn::safe::IKvnLine L(Lines.Get_Item(I));
        const kvn::safe::IKvnPoints P(L.Get_Points());
        const int Layer = kvn::safe::IKvnLine4(L.Ptr().Query<kvn::IKvnLine4>()).Get_LayerNumber();
        if (P.Get_Count() != 2 || Layer == 1)
            continue;
        const kvn::TKvnPoint3D A = kvn::safe::IKvnStatusPoint(P.Get_Item(0)).Get_Position();
        const kvn::TKvnPoint3D B = kvn::safe::IKvnStatusPoint(P.Get_Item(1)).Get_Position();
        Two << QStringLiteral("%1 %2 %3").arg(B.X - A.X).arg(B.Y - A.Y).arg(Layer);
    }
    ASSERT_EQ(Two.size(), 1) << Two.join(u'|').toStdString();
    // A small drawing is scaled up to its paper by a whole factor: exact in program units.
    const int DX = Two[0].section(u' ', 0, 0).toInt(), DY = Two[0].section(u' ', 1, 1).toInt();
    EXPECT_EQ(DX % 98500, 0) << Two[0].toStdString();
    EXPECT_EQ(DY, DX / 98500 * 47750) << Two[0].toStdString();
    const kvn::safe::IKvnTexts Texts(F.Get_Texts());
    QStringList Read;
    for (int I = 0; I < Texts.Get_Count(); ++I)
        Read << kvn::safe::IKvnText(Texts.Get_Item(I)).Get_Text();
    EXPECT_TRUE(Read.contains(QStringLiteral("Motor"))) << Read.join(u'|').toStdString();
    // The R12 copy is gone once the load ended.
    EXPECT_TRUE(QDir(Dir.Path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty())
        << QDir(Dir.Path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).join(u' ').toStdString();

    // A release 12 drawing read as it is, without a copy.
    Dir.Write(QStringLiteral("plain.map"), "[System]\nConvertToR12BeforeImport=0\n");
    ASSERT_EQ(Brask->SetImportMapFile(kvn::KvnBStrArg(Dir.File(QStringLiteral("plain.map"))).Get()),
              kvn::S_OK);
    const QString R12 = Dir.File(QStringLiteral("r12.dxf"));
    ASSERT_TRUE(QFile::copy(Fixture("source_R12.dxf"), R12));
    TDocPage* Third = NewPage("3");
    ASSERT_EQ(ImportDwgDxfFile(R12, Project, Third, true, false, nullptr), DwgImportLoaded)
        << DwgImportModule().GetLastError().toStdString();
    int Motors = 0;
    for (int I = 0; I < Project.Pages()->Count(); ++I) {
        const kvn::safe::IKvnTexts T(Figure(Project.Pages()->Page(I)).Get_Texts());
        for (int J = 0; J < T.Get_Count(); ++J)
            Motors += kvn::safe::IKvnText(T.Get_Item(J)).Get_Text() == QStringLiteral("Motor");
    }
    EXPECT_EQ(Motors, 2);

    // A Cyrillic release 12 text arrives as written.
    const QString Cyrillic = Dir.File(QStringLiteral("cyr.dxf"));
    ASSERT_TRUE(QFile::copy(Fixture("cyrillic_R12.dxf"), Cyrillic));
    TDocPage* CyrillicPage = NewPage("2");
    ASSERT_EQ(ImportDwgDxfFile(Cyrillic, Project, CyrillicPage, true, false, nullptr),
              DwgImportLoaded)
        << DwgImportModule().GetLastError().toStdString();
    bool Found = false;
    for (int I = 0; I < Project.Pages()->Count(); ++I) {
        const kvn::safe::IKvnTexts T(Figure(Project.Pages()->Page(I)).Get_Texts());
        for (int J = 0; J < T.Get_Count(); ++J)
            Found = Found ||
                    kvn::safe::IKvnText(T.Get_Item(J)).Get_Text() == QStringLiteral("Двигатель М1");
    }
    EXPECT_TRUE(Found);
}

namespace {

// What the entities of a DXF file of ours hold (blocks left out): the values of texts,
// attributes and multi-line texts as written, how many of them are invisible attributes, and the
// inserts.
struct TFileTexts {
    QStringList Values;
    int Invisible = 0;
    int Inserts = 0;
};

TFileTexts TextsOfFile(const QString& AFile)
{
    QFile F(AFile);
    EXPECT_TRUE(F.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList Lines;
    while (!F.atEnd())
        Lines << QString::fromUtf8(F.readLine()).trimmed();
    TFileTexts R;
    QString Kind, Value, Section;
    int Flags = 0;
    const auto Close = [&] {
        if (Section != u"ENTITIES")
            return;
        R.Inserts += Kind == u"INSERT";
        if ((Kind == u"TEXT" || Kind == u"ATTRIB" || Kind == u"MTEXT") && !Value.isEmpty()) {
            R.Values << Value;
            R.Invisible += Kind == u"ATTRIB" && (Flags & 1);
        }
    };
    for (qsizetype I = 0; I + 1 < Lines.size(); I += 2) {
        const int Code = Lines[I].toInt();
        if (Code == 0) {
            Close();
            Kind = Lines[I + 1];
            Value.clear();
            Flags = 0;
        } else if (Code == 2 && Kind == u"SECTION") {
            Section = Lines[I + 1];
        } else if (Code == 2 && Kind == u"ATTRIB" && Lines[I + 1] == u"SN") {
            // The name goes into the symbol's name, split into its parts.
            Kind.clear();
        } else if (Code == 1) {
            Value = DecodeDxfUnicode(Lines[I + 1]);
        } else if (Code == 70 && Kind == u"ATTRIB") {
            Flags = Lines[I + 1].toInt();
        }
    }
    return R;
}

// Every segment of the page's lines as its two ends, "x y" joined by "," in the lower end
// first (the import may unite lines that meet).
bool IsBoxLine(const TGdrLine* ALine)
{
    return ALine->LineStyle() == ls_EmptyBox || ALine->LineStyle() == ls_SolidBox;
}

// The page's segments as sorted end pairs; box lines (a duct drawn as the box around its middle
// line) are left out: a drawing file holds the box they draw, not the line.
QStringList LineSegments(const TDocPage& APage)
{
    QStringList R;
    for (int I = 0; APage.Lines() && I < APage.Lines()->Count(); ++I) {
        const TGdrLine* L = APage.Lines()->Line(I);
        if (IsBoxLine(L))
            continue;
        for (int K = 0; K + 1 < L->Count(); ++K) {
            QStringList Ends;
            for (const TJoinPoint* P : {L->Point(K), L->Point(K + 1)})
                Ends << QStringLiteral("%1 %2").arg(P->X, 9).arg(P->Y, 9);
            Ends.sort();
            R << Ends.join(u',');
        }
    }
    return R;
}

// The sample, each page exported as a DXF of its own and imported again with the mapping for
// the program's own drawings.
struct SampleRoundTrip : cadtest::ProjectFileTest, modeltest::MainWindowFixture {
    mrltest::TempDir Program;
    String FOldHome = HomeFolder();

    void SetUp() override
    {
        Start();
        ASSERT_TRUE(InstallImportPlugin(Program, QStringLiteral(MRL_DXFIMPORT_PLUGIN)));
        SetHomeFolder(FDir.Path() + u'/');
    }
    void TearDown() override
    {
        ShowDwgDxfExportDialogHook() = nullptr;
        SetHomeFolder(FOldHome);
        FreeDwgImportModule();
        Stop();
    }
};

} // namespace

// Every text of every page comes back, the invisible attributes (articles, hidden pin names)
// among them at their heights, with a symbol per insert and the page's lines.
TEST_F(SampleRoundTrip, EveryPageComesBackWithEveryText)
{
    std::unique_ptr<TDrawing> Sample = LoadShippedSample();
    ASSERT_TRUE(Sample);
    ShowDwgDxfExportDialogHook() = [](const String&, TDrawing&, bool, TDwgExportChoice& C) {
        C.SaveMode = 0;
        C.Version = 7;
        C.CodePage = QStringLiteral("ansi_1252");
        return true;
    };
    const QString Pages = FDir.File(QStringLiteral("pages"));
    ASSERT_TRUE(QDir().mkpath(Pages));
    ASSERT_EQ(ExportDrawingToDwgDxf(Pages + QStringLiteral("/sample.dxf"), *Sample, false, true),
              0);
    const QString Map = FDir.File(QStringLiteral("own.map"));
    FDir.Write(QStringLiteral("own.map"),
               "[System]\nApplication=Korvane\n[TextTypes]\nSYMBOLNAME=SN\n");
    const kvn::KvnPtr<kvn::IPlugInU> Wide(DwgImportModule().PluginInterface().Raw());
    const kvn::KvnPtr<kvn::IBrask> Brask = Wide.Query<kvn::IBrask>();
    ASSERT_TRUE(Brask);
    ASSERT_EQ(Brask->SetImportMapFile(kvn::KvnBStrArg(Map).Get()), kvn::S_OK);

    const QStringList Files = QDir(Pages).entryList({QStringLiteral("*.dxf")}, QDir::Files);
    ASSERT_FALSE(Files.isEmpty());
    int Invisible = 0;
    for (const QString& Name : Files) {
        SCOPED_TRACE(Name.toStdString());
        const QString File = Pages + u'/' + Name;
        // Numbered by position: sample1.dxf is the first page.
        const int Index = Name.mid(6, Name.size() - 10).toInt() - 1;
        ASSERT_GE(Index, 0);
        ASSERT_LT(Index, Sample->Pages()->Count());
        const TDocPage& Own = *Sample->Pages()->Page(Index);
        const TFileTexts Written = TextsOfFile(File);
        Invisible += Written.Invisible;

        TDrawing Project{nullptr, nullptr, nullptr, nullptr, false, nullptr};
        auto* Page = new TDocPage(QStringLiteral("1"), "A3|ISOT", pt_Schematic, 1.0, 0, 10000, 0, 0,
                                  nullptr);
        Project.AddPage(Page);
        ASSERT_EQ(ImportDwgDxfFile(File, Project, Page, true, false, nullptr), DwgImportLoaded)
            << DwgImportModule().GetLastError().toStdString();
        const TDocPage& Back = *Project.Pages()->Page(0);
        QStringList Read;
        for (int I = 0; Back.Texts() && I < Back.Texts()->Count(); ++I)
            Read << Back.Texts()->Items(I)->TheText();
        QStringList Names;
        for (int I = 0; I < Back.SymbolCount(); ++I)
            Names << Back.Symbols()->Symbol(I)->SymbolTexts()->StringName();
        for (const QString& V : Written.Values)
            EXPECT_TRUE(Read.contains(V) || Names.contains(V)) << V.toStdString();
        // The articles of the page's symbols among them.
        for (int I = 0; I < Own.SymbolCount(); ++I) {
            const TSymbolTexts* T = Own.Symbols()->Symbol(I)->SymbolTexts();
            const String Article = T ? T->GetSymbStringText(tt_SymbolArticle) : String();
            if (!IsBlank(Article)) {
                EXPECT_TRUE(Read.contains(Article)) << Article.toStdString();
            }
        }
        EXPECT_EQ(Back.SymbolCount(), Written.Inserts);
        // Each segment of the page comes back where it was (the import may add lines of its
        // own), but for four lines that close a rectangle: the import takes those for a clip
        // box and removes them.
        QStringList Segments = LineSegments(Back);
        // A box line comes back as its box: a side at half its width beside each of its
        // segments (a side on another line may be merged into that one).
        for (int I = 0; Own.Lines() && I < Own.Lines()->Count(); ++I) {
            const TGdrLine* L = Own.Lines()->Line(I);
            if (!IsBoxLine(L))
                continue;
            for (int K = 0; K + 1 < L->Count(); ++K) {
                const TJoinPoint* A = L->Point(K);
                const TJoinPoint* B = L->Point(K + 1);
                const bool Across = A->Y == B->Y;
                const Integer Middle = Across ? A->Y : A->X;
                bool Found = false;
                for (int J = 0; !Found && Back.Lines() && J < Back.Lines()->Count(); ++J) {
                    const TGdrLine* M = Back.Lines()->Line(J);
                    for (int N = 0; !Found && N + 1 < M->Count(); ++N) {
                        const TJoinPoint* C = M->Point(N);
                        const TJoinPoint* E = M->Point(N + 1);
                        for (const Integer Side :
                             {Middle - L->Distance() / 2, Middle + L->Distance() / 2})
                            Found =
                                Found || (Across ? C->Y == Side && E->Y == Side && C->X != E->X
                                                 : C->X == Side && E->X == Side && C->Y != E->Y);
                    }
                }
                EXPECT_TRUE(Found) << "no side of the box line at " << A->X << ' ' << A->Y;
            }
        }
        QStringList Missing;
        for (const QString& Segment : LineSegments(Own))
            if (!Segments.removeOne(Segment))
                Missing << Segment;
        if (!Missing.isEmpty()) {
            QSet<QString> Corners, Xs, Ys;
            for (const QString& M : Missing)
                for (const QString& End : M.split(u','))
                    Corners << End.simplified();
            for (const QString& C : Corners) {
                Xs << C.section(u' ', 0, 0);
                Ys << C.section(u' ', 1, 1);
            }
            EXPECT_TRUE(Missing.size() == 4 && Corners.size() == 4 && Xs.size() == 2 &&
                        Ys.size() == 2)
                << Missing.join(u'|').toStdString();
        }
    }
    EXPECT_GE(Invisible, 18) << "the sample's hidden attributes were written";
}

// The DXF import's real plug-in, loaded by the host's loader as "Brask.so" of a program folder of
// the test's own: drawings written by an outside tool imported through the host's import path
// onto a page of a project, and read back through the automation interfaces.

#include "dwg/import/DwgImport.h"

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

#include <gtest/gtest.h>

// Needs the test framework first.
#include "automation/model/tests/ModelWindowFixture.h"

namespace {

struct RealDxfImport : modeltest::MainWindowFixture, ::testing::Test {
    modeltest::TTestSettings Settings;
    mrltest::TempDir Program;
    mrltest::TempDir Dir;
    TDrawing Project{nullptr, nullptr, nullptr, nullptr, false, nullptr};

    void SetUp() override
    {
        Start();
        const QDir Built(QString::fromLocal8Bit(qgetenv("MRL_PROGRAM_DIR")));
        for (const QString& Entry : Built.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (Entry != QStringLiteral("Brask.so"))
                QFile::link(Built.filePath(Entry), Program.File(Entry));
        SetProgramFolder(Program.File(QString()) + QLatin1Char('/'));
        QFile::remove(DwgImportModuleFileName());
        ASSERT_TRUE(QFile::copy(QStringLiteral(MRL_DXFIMPORT_PLUGIN), DwgImportModuleFileName()));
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

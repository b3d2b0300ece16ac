// The DXF import's own plug-in object, loaded by the real loader as "Brask.so" of a program folder
// of the test's own, with the run that records the requests it gets: what the host's import
// path hands it, and its import interface called member by member in slot order.

#include "dwg/import/DwgImport.h"

#include "automation/AutomationServices.h"
#include "automation/PluginModule.h"
#include "automation/model/OleDrawing.h"
#include "automation/model/OlePage.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "foundation/ProgramState.h"
#include "model/tests/ModelTestSettings.h"

#include "libraries/automation/abi/AllSafe.h"
#include "tests/testmain/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

// Needs the test framework first.
#include "automation/model/tests/ModelWindowFixture.h"
#include "dwg/import/tests/ImportPluginFolder.h"

namespace {

class DxfImportPlugin : public ::testing::Test {
protected:
    DxfImportPlugin() : Log("MRL_DXFIMPORT_RUN_LOG", Dir.File(QStringLiteral("run.log")))
    {
        EXPECT_TRUE(InstallImportPlugin(Program, QStringLiteral(MRL_DXFIMPORT_TEST_PLUGIN)));
        Dir.Write(QStringLiteral("plan.dxf"), "0\nEOF\n");
    }
    ~DxfImportPlugin() override { FreeDwgImportModule(); }

    QStringList RunLines() const
    {
        QFile F(Dir.File(QStringLiteral("run.log")));
        if (!F.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(F.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    TDocPage* NewPage(const char* ANumber)
    {
        auto* P = new TDocPage(QString::fromLatin1(ANumber), "A3|ISOT", pt_Schematic, 1.0, 0, 10000,
                               0, 0, nullptr);
        Project.AddPage(P);
        return P;
    }
    kvn::KvnPtr<kvn::IBrask> Brask()
    {
        const kvn::KvnPtr<kvn::IPlugInU> Wide(DwgImportModule().PluginInterface().Raw());
        return Wide.Query<kvn::IBrask>();
    }
    String LastError() { return DwgImportModule().GetLastError(); }

    modeltest::TTestSettings Settings;
    mrltest::TempDir Program;
    mrltest::TempDir Dir;
    mrltest::ScopedEnv Log;
    TDrawing Project{nullptr, nullptr, nullptr, nullptr, false, nullptr};
};

} // namespace

TEST_F(DxfImportPlugin, TheHostsImportPathReachesTheRunWithDrawingPageAndDataLink)
{
    const QString File = Dir.File(QStringLiteral("plan.dxf"));
    NewPage("1");
    TDocPage* Page = NewPage("7");
    ASSERT_EQ(ImportDwgDxfFile(File, Project, Page, true, false, nullptr), DwgImportLoaded);
    const QStringList Lines = RunLines();
    ASSERT_EQ(Lines.size(), 2) << Lines.join(u'\n').toStdString();
    // The host asked for a silent import; the mapping file is the settings folder's ACAD.MAP.
    EXPECT_TRUE(Lines[0].startsWith(QStringLiteral("Prepare ") + File + " interactive=no map="));
    EXPECT_TRUE(Lines[0].endsWith(QLatin1String("/ACAD.MAP"))) << Lines[0].toStdString();
    EXPECT_EQ(Lines[1], "Run " + File + " drawing=yes page=7 datalink=yes symbol=no callback=yes");

    // A symbol import gets no callback from the host (which left the first page current).
    ASSERT_EQ(Page, Project.Pages()->Page(0));
    ASSERT_EQ(ImportDwgDxfFile(File, Project, Page, false, true, nullptr), DwgImportLoaded);
    EXPECT_EQ(RunLines().value(3),
              "Run " + File + " drawing=yes page=1 datalink=yes symbol=yes callback=no");
}

TEST_F(DxfImportPlugin, TheImportInterfaceAnswersInSlotOrder)
{
    const kvn::KvnPtr<kvn::IBrask> B = Brask();
    ASSERT_TRUE(B);
    kvn::KvnBStrHolder Text;
    // 1, 2: the mapping file, by default in the settings folder, then the one set.
    ASSERT_EQ(B->GetImportMapFile(Text.Out()), kvn::S_OK);
    EXPECT_TRUE(Text.Take().endsWith(QLatin1String("/ACAD.MAP")));
    const QString Map = Dir.File(QStringLiteral("Eplan.map"));
    Dir.Write(QStringLiteral("Eplan.map"), "[System]\nApplication=EPLAN\n");
    ASSERT_EQ(B->SetImportMapFile(kvn::KvnBStrArg(Map).Get()), kvn::S_OK);
    ASSERT_EQ(B->GetImportMapFile(Text.Out()), kvn::S_OK);
    EXPECT_EQ(Text.Take(), Map);
    // 3, 4: no callback; before any import the mapping file names the application.
    EXPECT_EQ(B->SetImportCallBack(nullptr), kvn::S_OK);
    int32_t AppId = 0;
    ASSERT_EQ(B->GetAppID(&AppId), kvn::S_OK);
    EXPECT_EQ(AppId, 5);
    Dir.Write(QStringLiteral("Eplan.map"), "[System]\nApplication=Nobody\n");
    ASSERT_EQ(B->GetAppID(&AppId), kvn::S_OK);
    EXPECT_EQ(AppId, -1);
    // 5: preparing hands the file to the run.
    const QString File = Dir.File(QStringLiteral("plan.dxf"));
    int16_t Done = 0;
    ASSERT_EQ(B->PrepareImport(kvn::KvnBStrArg(File).Get(), &Done), kvn::S_OK);
    EXPECT_EQ(Done, -1);
    EXPECT_EQ(RunLines().value(0), "Prepare " + File + " interactive=yes map=" + Map);
    // 7, 8: onto a drawing's page, by both members.
    TDocPage* Page = NewPage("3");
    const auto App = kvn::AutomationApplication();
    const auto Drawing = kvn::TKvnDrawing::GetOleWrapper(&Project, nullptr, App);
    const auto OlePage = kvn::TKvnPage::GetOleWrapper(Page, nullptr, &Project, App);
    ASSERT_EQ(B->LoadToDrawing(kvn::KvnBStrArg(File).Get(), Drawing.Get(), OlePage.Get(), 0,
                               nullptr, &Done),
              kvn::S_OK);
    EXPECT_EQ(Done, -1);
    EXPECT_EQ(RunLines().value(1),
              "Run " + File + " drawing=yes page=3 datalink=no symbol=no callback=no");
    // The last import's id now answers.
    ASSERT_EQ(B->GetAppID(&AppId), kvn::S_OK);
    EXPECT_EQ(AppId, 0);
    ASSERT_EQ(B->LoadToPage(kvn::KvnBStrArg(File).Get(), Drawing.Get(), OlePage.Get(), &Done),
              kvn::S_OK);
    EXPECT_EQ(RunLines().value(3),
              "Run " + File + " drawing=yes page=3 datalink=no symbol=no callback=no");
    // 10: a symbol is required.
    EXPECT_EQ(B->LoadToSymbol(kvn::KvnBStrArg(File).Get(), Drawing.Get(), nullptr, &Done),
              kvn::E_FAIL);
    EXPECT_EQ(LastError(), QStringLiteral("Symbol cannot be NIL"));
    // 11: not implemented.
    EXPECT_EQ(B->SaveDocument(nullptr, kvn::KvnBStrArg(File).Get(), &Done), kvn::E_NOTIMPL);
}

namespace {

// With the real main window and its projects: the operations that add projects or take the
// current page.
struct DxfImportInWindow : modeltest::MainWindowFixture, DxfImportPlugin {
    void SetUp() override { Start(); }
    void TearDown() override { Stop(); }
    kvn::safe::IKvnDocuments Documents() const
    {
        return kvn::safe::IKvnDocuments(
            kvn::safe::IKvnApplication(kvn::AutomationApplication()).Get_Documents());
    }
};

} // namespace

TEST_F(DxfImportInWindow, ANilDrawingImportsIntoANewProjectNamedAfterTheFile)
{
    const kvn::KvnPtr<kvn::IBrask> B = Brask();
    ASSERT_TRUE(B);
    const QString File = DxfImportPlugin::Dir.File(QStringLiteral("X.dxf"));
    DxfImportPlugin::Dir.Write(QStringLiteral("X.dxf"), "0\nEOF\n");
    int16_t Done = 0;
    ASSERT_EQ(B->LoadToDrawing(kvn::KvnBStrArg(File).Get(), nullptr, nullptr, 0, nullptr, &Done),
              kvn::S_OK)
        << LastError().toStdString();
    EXPECT_EQ(Done, -1);
    // The program may put the new project in place of an untouched one.
    QStringList Names;
    for (int I = 0; I < Documents().Get_Count(); ++I)
        Names << kvn::safe::IKvnDocument(Documents().Item(I)).Get_FileName();
    EXPECT_EQ(Names.filter(QRegularExpression(QStringLiteral("/X\\.PRO$"))).size(), 1)
        << Names.join(u' ').toStdString();
    EXPECT_EQ(RunLines().value(1),
              "Run " + File + " drawing=yes page=no datalink=no symbol=no callback=no");
}

TEST_F(DxfImportInWindow, ExecuteTakesTheDestinationWithoutRegardToCase)
{
    const QString File = DxfImportPlugin::Dir.File(QStringLiteral("plan.dxf"));
    kvn::TPluginModule& Module = DwgImportModule();
    Module.SetParamString(QStringLiteral("\"Filename=") + File +
                          QStringLiteral("\";ImportDestination=pAgE"));
    EXPECT_TRUE(Module.Execute());
    // Onto the current page of the first open project.
    const String Current =
        kvn::safe::IKvnPage(kvn::safe::IKvnDocument(Documents().Item(0)).Get_ActivePage())
            .Get_PageNumber();
    EXPECT_FALSE(Current.isEmpty());
    EXPECT_EQ(RunLines().value(1), "Run " + File + " drawing=yes page=" + Current +
                                       " datalink=no symbol=no callback=no");
    Module.SetParamString(QStringLiteral("\"Filename=") + File +
                          QStringLiteral("\";ImportDestination=DRAWING"));
    EXPECT_TRUE(Module.Execute());
    EXPECT_EQ(RunLines().value(3),
              "Run " + File + " drawing=yes page=no datalink=no symbol=no callback=no");
    // A destination of no known kind imports nothing and answers true.
    Module.SetParamString(QStringLiteral("Filename=") + File +
                          QStringLiteral(";ImportDestination=Moon"));
    EXPECT_TRUE(Module.Execute());
    EXPECT_EQ(RunLines().size(), 4);
}

TEST_F(DxfImportInWindow, ExecuteWithoutFileAsksAndACancelImportsNothing)
{
    kvn::TPluginModule& Module = DwgImportModule();
    Module.SetParamString(QString());
    QString Title;
    // The user closes the question as soon as it shows.
    QTimer Closer;
    QObject::connect(&Closer, &QTimer::timeout, [&] {
        if (auto* Dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            Title = Dialog->windowTitle();
            Dialog->reject();
        }
    });
    Closer.start(0);
    EXPECT_TRUE(Module.Execute());
    Closer.stop();
    EXPECT_EQ(Title, QStringLiteral("File to import"));
    EXPECT_TRUE(RunLines().isEmpty());
}

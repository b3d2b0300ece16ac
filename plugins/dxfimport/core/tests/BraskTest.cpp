// The import plug-in object without a host: its parameters, the silent switch, the application id
// before an import, the operations that need the host, and the conversion export of the library.

#include "plugins/dxfimport/core/Brask.h"

#include "tests/testmain/TestSupport.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <dlfcn.h>

using namespace kvn;

namespace {

// Holds one reference to the plug-in for the length of a test. The silent switch is set through
// the class and not the object, so it is cleared at the end; otherwise a test that turned it on
// would pass it to the next one.
struct TBraskRef {
    TBrask* Plugin = new TBrask;
    TBraskRef() { Plugin->AddRef(); }
    ~TBraskRef()
    {
        Plugin->Release();
        TBrask::SetSilent(false);
    }
};

// Fetches the error text through the interface, as a host would, and expects that fetch itself to
// succeed.
String LastError(IBrask* ABrask)
{
    KvnBStrHolder Text;
    EXPECT_EQ(ABrask->GetLastError(Text.Out()), S_OK);
    return Text.Take();
}

TEST(Brask, ParametersSplitAtBlanksOutsideQuotes)
{
    TBraskRef B;
    IBrask* I = B.Plugin->BraskInterface();
    ASSERT_EQ(I->Set_ParamString(KvnBStrArg(QStringLiteral("Filename=C:\\a b\\x.dwg")).Get()),
              S_OK);
    // Without quotes the blank inside the path ends the entry, which leaves "Filename=C:\a" and
    // "b\x.dwg".
    EXPECT_EQ(B.Plugin->Params()->Count(), 2);
    EXPECT_EQ(B.Plugin->Params()->Strings(0), QLatin1String("Filename=C:\\a"));
    // The quotes enclose the whole entry, name included, and a semicolon separates the entries.
    // The new string replaces the old list: the count below is 2 again, not 4.
    ASSERT_EQ(
        I->Set_ParamString(
            KvnBStrArg(QStringLiteral("\"Filename=C:\\a b\\x.dwg\";ImportDestination=page")).Get()),
        S_OK);
    ASSERT_EQ(B.Plugin->Params()->Count(), 2);
    EXPECT_EQ(B.Plugin->Params()->Values(QStringLiteral("Filename")),
              QLatin1String("C:\\a b\\x.dwg"));
    EXPECT_EQ(B.Plugin->Params()->Values(QStringLiteral("ImportDestination")),
              QLatin1String("page"));
    // Read back, the entry with a blank comes quoted, so it survives another round.
    KvnBStrHolder Text;
    ASSERT_EQ(I->Get_ParamString(Text.Out()), S_OK);
    EXPECT_EQ(Text.Take(), QStringLiteral("\"Filename=C:\\a b\\x.dwg\";ImportDestination=page"));
}

TEST(Brask, SilentSwitchOverridesTheHostsInteractiveFlag)
{
    TBraskRef B;
    IBrask* I = B.Plugin->BraskInterface();
    int16_t Value = 0;
    // -1 is the automation value for true, which is why the check below asks for nonzero and not
    // for 1.
    ASSERT_EQ(I->Set_UIInteractive(-1), S_OK);
    ASSERT_EQ(I->Get_UIInteractive(&Value), S_OK);
    EXPECT_NE(Value, 0);
    TBrask::SetSilent(true);
    ASSERT_EQ(I->Get_UIInteractive(&Value), S_OK);
    EXPECT_EQ(Value, 0);
    // The host sets the flag before every import: it stays off.
    ASSERT_EQ(I->Set_UIInteractive(-1), S_OK);
    // With the switch off again the flag still reads 0: neither the -1 set before the silent phase
    // nor the one set during it comes back.
    TBrask::SetSilent(false);
    ASSERT_EQ(I->Get_UIInteractive(&Value), S_OK);
    EXPECT_EQ(Value, 0);
}

TEST(Brask, ApplicationIdBeforeAnyImportComesFromTheMappingFile)
{
    struct TCase {
        const char* Text;
        int Id;
    };
    // A missing Application key gives the same id as AutoCAD, 0, while a name that is not known
    // gives -1.
    const TCase Cases[] = {{"[System]\nApplication=EPLAN\n", 5},
                           {"[System]\nApplication=AutoCAD\n", 0},
                           {"[System]\n", 0},
                           {"[System]\nApplication=Nobody\n", -1}};
    mrltest::TempDir Dir;
    TBraskRef B;
    IBrask* I = B.Plugin->BraskInterface();
    const QString Map = Dir.File(QStringLiteral("ACAD.MAP"));
    ASSERT_EQ(I->SetImportMapFile(KvnBStrArg(Map).Get()), S_OK);
    for (const TCase& C : Cases) {
        // The file is rewritten under the same name and the same plug-in object is asked again, so
        // an id remembered from the previous case would fail the next one.
        Dir.Write(QStringLiteral("ACAD.MAP"), C.Text);
        // 99 is none of the expected ids, so an output that was never written shows up as a
        // failure.
        int32_t Id = 99;
        ASSERT_EQ(I->GetAppID(&Id), S_OK);
        EXPECT_EQ(Id, C.Id) << C.Text;
    }
}

TEST(Brask, OperationsNeedTheHostsApplication)
{
    TBraskRef B;
    IBrask* I = B.Plugin->BraskInterface();
    const KvnBStrArg File(QStringLiteral("/x/plan.dxf"));
    int16_t Done = 0;
    KvnBStrHolder Text;
    // No application is handed to the plug-in in this test. Reading the map file name needs one,
    // although setting it in the test above works without.
    EXPECT_EQ(I->GetImportMapFile(Text.Out()), E_FAIL);
    EXPECT_EQ(LastError(I), QLatin1String("KvnApplication not set"));
    EXPECT_EQ(I->PrepareImport(File.Get(), &Done), E_FAIL);
    EXPECT_EQ(I->LoadToDrawing(File.Get(), nullptr, nullptr, 0, nullptr, &Done), E_FAIL);
    EXPECT_EQ(LastError(I), QLatin1String("KvnApplication not set"));
    // Covers both calls above: a failed operation must not report its work as done.
    EXPECT_EQ(Done, 0);
    // Execute keeps its failure for the host and answers E_FAIL: nothing is raised across.
    EXPECT_EQ(I->Execute(&Done), E_FAIL);
    EXPECT_EQ(LastError(I), QLatin1String("KvnApplication not set"));
    // Saving answers E_NOTIMPL and not E_FAIL, even with no application set.
    EXPECT_EQ(I->SaveDocument(nullptr, File.Get(), &Done), E_NOTIMPL);
}

TEST(Brask, WithoutTheImportRunALoadFailsNamingTheFile)
{
    // An empty factory takes the import run away. CreateImportRun still has to return an object
    // that can be called, and the failure comes from its Run as an exception with the file name in
    // it.
    SetImportRunFactory({});
    const auto Run = CreateImportRun();
    TImportRequest R;
    R.FileName = QStringLiteral("/x/plan.dxf");
    TLoadedDrawingInfo Info;
    try {
        Run->Run(R, Info);
        FAIL() << "a load succeeded without a run";
    } catch (const EImportDWGError& E) {
        EXPECT_TRUE(E.Message().contains(QLatin1String("/x/plan.dxf")));
    }
}

// The library's conversion entry, through the built plug-in.
class ConvertExport : public ::testing::Test {
protected:
    using TConvert = int32_t (*)(const char16_t*, const char16_t*, int32_t, KvnBStr*);
    void SetUp() override
    {
        // RTLD_NOW resolves the library's symbols at load time, so an unresolved function fails
        // here with the text of dlerror and not in the middle of a conversion. RTLD_LOCAL keeps
        // its symbols out of later lookups by other libraries.
        FLib = dlopen(MRL_DXFIMPORT_PLUGIN, RTLD_NOW | RTLD_LOCAL);
        ASSERT_TRUE(FLib) << dlerror();
        Convert = reinterpret_cast<TConvert>(dlsym(FLib, "ConvertDWGDXFFile"));
        ASSERT_TRUE(Convert);
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, so the handle may be null.
        if (FLib)
            dlclose(FLib);
    }
    // 0 or 1, and the message the export handed out.
    std::pair<int, String> Run(const QString& ASource, const QString& ADestination, int AType)
    {
        KvnBStr Message = nullptr;
        const int Result =
            Convert(KvnBStrArg(ASource).Get(), KvnBStrArg(ADestination).Get(), AType, &Message);
        // The text is copied out before its buffer is freed; the caller has to free what the
        // export hands out.
        const String Text = KvnToQString(Message);
        KvnFreeString(Message);
        return {Result, Text};
    }
    TConvert Convert = nullptr;
    mrltest::TempDir Dir;

private:
    void* FLib = nullptr;
};

TEST_F(ConvertExport, R2018BecomesAnR12TheOutsideReaderReads)
{
    const QString Source =
        mrltest::SourceDir() +
        QStringLiteral("/plugins/dxfimport/source/tests/fixtures/source_R2018.dxf");
    const QString Out = Dir.File(QStringLiteral("r12.dxf"));
    const auto [Result, Message] = Run(Source, Out, 1);
    ASSERT_EQ(Result, 0) << Message.toStdString();
    QProcess P;
    // The script prints the version and the number of model space entities with a blank between
    // them, which the split below relies on.
    P.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, ezdxf\nd = ezdxf.readfile(sys.argv[1])\n"
                            "print(d.dxfversion, len(d.modelspace()))"),
             Out});
    // Waits without a time limit; an interpreter that cannot be started makes this false and fails
    // the test.
    ASSERT_TRUE(P.waitForFinished(-1));
    // Just a missing module skips the test. After another script error the run goes on, and the
    // checks below fail because the expected output is not there.
    if (P.exitCode() != 0 && P.readAllStandardError().contains("No module named"))
        GTEST_SKIP() << "python3-ezdxf is missing";
    const QStringList Words = QString::fromUtf8(P.readAllStandardOutput()).split(u' ');
    // AC1009 is the version code of R12. QStringList::value gives an empty string for a missing
    // word, so short output fails the check and does not crash.
    EXPECT_EQ(Words.value(0), QLatin1String("AC1009"));
    EXPECT_GT(Words.value(1).trimmed().toInt(), 5);
}

TEST_F(ConvertExport, DwgAndUnreadableFilesFailWithTheirNames)
{
    const QString Source =
        mrltest::SourceDir() +
        QStringLiteral("/plugins/dxfimport/source/tests/fixtures/source_R12.dxf");
    // 12 and 24 are DWG codes.
    for (const int Type : {12, 24}) {
        const auto [Result, Message] = Run(Source, Dir.File(QStringLiteral("out.dwg")), Type);
        EXPECT_EQ(Result, 1);
        EXPECT_TRUE(Message.contains(QLatin1String("out.dwg"))) << Message.toStdString();
    }
    // Here the source is the problem, so the message has to name it, and no destination file may
    // be left behind.
    const auto [Result, Message] =
        Run(Dir.File(QStringLiteral("missing.dxf")), Dir.File(QStringLiteral("out.dxf")), 13);
    EXPECT_EQ(Result, 1);
    EXPECT_TRUE(Message.contains(QLatin1String("missing.dxf"))) << Message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Dir.File(QStringLiteral("out.dxf"))));
}

} // namespace

namespace {

TEST(Brask, TypeLibraryVersionsBelowTwoSixOrAboveTwoWarn)
{
    struct TCase {
        const char* Version;
        bool Warns;
    };
    // One version on each side of the accepted range and one within it: 2.5 is too old, 3.0 too
    // new, 2.7 passes without a box.
    const TCase Cases[] = {{"major=\"2\" minor=\"5\"", true},
                           {"major=\"3\" minor=\"0\"", true},
                           {"major=\"2\" minor=\"7\"", false}};
    mrltest::TempDir Dir;
    QStringList Boxes;
    // The handler is shared by the class and captures the local Boxes by reference, so it must be
    // taken out again before this test returns.
    TCustomPlugin::SetWarningBox([&](const String&, const String& AText) { Boxes << AText; });
    TBraskRef B;
    for (const TCase& C : Cases) {
        Boxes.clear();
        Dir.Write(QStringLiteral("mrlcad.TLB"), QByteArray("<typelib ") + C.Version + "/>");
        B.Plugin->CheckTypeLibraryFile(Dir.File(QStringLiteral("mrlcad.TLB")));
        EXPECT_EQ(Boxes.size(), C.Warns ? 1 : 0) << C.Version;
    }
    TCustomPlugin::SetWarningBox({});
}

} // namespace

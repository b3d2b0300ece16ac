// The import's driver and run against the real main window: projects and pages made, views,
// folders, the R12 copy, the after-import callback and the failure texts.

#include "plugins/dxfimport/core/FileInfo.h"
#include "plugins/dxfimport/core/ImportDriver.h"

#include "plugins/dxfimport/core/tests/DxfText.h"

#include "plugins/base/ToolLanguage.h"

#include "plugins/dxfimport/core/tests/HostWindow.h"
#include "tests/testmain/TestSupport.h"

#include "libraries/automation/abi/AllSafe.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace dxfimport;
using namespace kvn;
using dxftest::TDxfText;

// The box runs from (0,0,0) to (100,50,0), the same corners the line in Drawing has, so saved
// extents and drawn content agree.
const QByteArray Extents = "9\n$EXTMIN\n10\n0\n20\n0\n30\n0\n9\n$EXTMAX\n10\n100\n20\n50\n30\n0\n";

// The drawing holds one diagonal line on layer 0. A page showing a line count of 1 therefore has
// this line and nothing left over from clipping, whose boxes would count as further lines.
TDxfText Drawing()
{
    return TDxfText().WithHeader(Extents).WithEntities(TDxfText::Line("0", 0, 0, 100, 50));
}

// The callback lives on a test's stack, so Release counts down without deleting anything. Refs
// starts at 1 for the test's own hold. The object has to be declared before the driver that uses
// it, so that it is destroyed after the driver.
struct TRecordingCallback final : IBraskCallback {
    QStringList Calls;
    std::atomic<std::uint32_t> Refs{1};
    HResult QueryInterface(const KvnGuid& AIid, void** AObject) noexcept override
    {
        *AObject = nullptr;
        // The result is already null at this point, so a refused interface leaves the caller a
        // null pointer together with E_NOINTERFACE. On success the caller gets a counted
        // reference.
        if (!(AIid == IBraskCallback::IID || AIid == IUnknownK::IID))
            return E_NOINTERFACE;
        *AObject = this;
        AddRef();
        return S_OK;
    }
    std::uint32_t AddRef() noexcept override { return ++Refs; }
    std::uint32_t Release() noexcept override { return --Refs; }
    // Everything the import data offers is read inside the call and flattened into one line of
    // text. A test can then compare the whole answer, and the length of Calls tells how often the
    // event came.
    HResult AfterImportEvent(IImportedDrawingData* AData) noexcept override
    {
        IKvnDrawing* D = nullptr;
        IKvnPage* P = nullptr;
        IUnknownK* A = nullptr;
        KvnBStr M = nullptr;
        // The start value differs from the 0 the test expects, so a getter that leaves the number
        // alone would show up as app=-5.
        int32_t Id = -5;
        AData->GetDrawing(&D);
        AData->GetPage(&P);
        AData->GetAcadDocument(&A);
        AData->GetMapFile(&M);
        AData->GetAppID(&Id);
        // The first arg call fills %1 to %4 in one pass. The second fills the lowest marker left,
        // %5, with the number. The map is cut down to its file name because its folder is a new
        // temporary one.
        Calls << QStringLiteral("drawing=%1 page=%2 document=%3 map=%4 app=%5")
                     .arg(D ? "yes" : "no",
                          P ? safe::IKvnPage(KvnPtr<IKvnPage>(P)).Get_PageNumber()
                            : QStringLiteral("no"),
                          A ? "yes" : "no", QFileInfo(KvnToQString(M)).fileName())
                     .arg(Id);
        // The references and the string fetched above belong to this method and are given back
        // once the text is built. Doing so earlier would pull the page away from the line that
        // reads its number.
        if (D)
            D->Release();
        if (P)
            P->Release();
        KvnFreeString(M);
        return S_OK;
    }
};

// Tests derived from this fixture get a fresh main window and a fresh temporary folder.
// ImportFixture also reaches into it from outside a test body, through a reference and through the
// static Pages.
struct DriverHost : ::testing::Test {
    std::unique_ptr<dxftest::THostWindow> Host;
    mrltest::TempDir Dir;

    void SetUp() override
    {
        Host = std::make_unique<dxftest::THostWindow>();
        // Several tests compare messages word for word, so the text tables must be found before a
        // driver makes any message. The folder comes from the environment.
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        // The import tells some warnings in the program's own texts.
        ProgramStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
    }
    // The window goes first, while the temporary folder still exists. Left to the members' own
    // destruction, the folder would go before the window, because members are destroyed in reverse
    // order.
    void TearDown() override { Host.reset(); }
    // The returned path is the full one, as the driver needs it. AName may contain a subfolder,
    // which has to exist already, as in the folder test.
    String Write(const String& AName, const TDxfText& AText)
    {
        Dir.Write(AName, AText.Bytes());
        return Dir.File(AName);
    }
    // The host must outlive the driver made here. Tests hold it in a local variable, so it is gone
    // before TearDown closes the window.
    std::unique_ptr<TDwgImportDrawing> Driver(const KvnPtr<IBraskCallback>& ACallback = {})
    {
        auto D = std::make_unique<TDwgImportDrawing>(Host->Application(), ACallback);
        // No test in this file writes none.map, so settings a test wants are put into MapFileData
        // by hand. The name still shows up in the callback's text.
        D->SetMapFile(Dir.File(QStringLiteral("none.map")));
        return D;
    }
    static safe::IKvnPages Pages(const KvnPtr<IKvnDrawing>& ADrawing)
    {
        return safe::IKvnPages(safe::IKvnDrawing(ADrawing).Get_Pages());
    }
    // Lines belong to the figure side of a page, hence the query for the other interface before
    // counting.
    static int LineCount(const KvnPtr<IKvnPage>& APage)
    {
        return safe::IKvnLines(safe::IKvnFigure(APage.Query<IKvnFigure>()).Get_Lines()).Get_Count();
    }
};

TEST(DriverTexts, PageNumbersFailuresAndTheVersionText)
{
    // Digits count when they stand at the end of the base name, whatever the folder and extension.
    // In "12P" the last character is a letter, so the 12 before it is ignored and the answer is
    // "0", not an empty text.
    const std::pair<const char*, const char*> Numbers[] = {
        {"/a/P12.dxf", "12"}, {"P1.dxf", "1"}, {"PX.dxf", "0"}, {"12P.dxf", "0"}};
    for (const auto& [File, Number] : Numbers)
        EXPECT_EQ(TrailingPageNumber(QLatin1String(File)), QLatin1String(Number)) << File;

    // For this code the exception's own message "x" is dropped and a fixed text, with its trailing
    // blank, takes its place. E_FAIL below keeps the message behind a prefix, and a plain
    // Exception passes through unchanged.
    EXPECT_EQ(TranslateComError(EOleException(E_UNEXPECTED, QStringLiteral("x"))),
              QStringLiteral("Unexpected error in COM server "));
    const String Long(300, u'x');
    const String Failed = TranslateComError(EOleException(E_FAIL, Long));
    EXPECT_TRUE(Failed.startsWith(QStringLiteral("Exception raised in COM server: ")));
    EXPECT_TRUE(Failed.endsWith(Long)) << "the whole message";
    EXPECT_EQ(TranslateComError(Exception(QStringLiteral("plain"))), QStringLiteral("plain"));
    EXPECT_FALSE(VersionText().isEmpty());
}

// A damaged drawing is told as damaged, with its file and line; the version refusal's text has
// its line break, not the table's "\\n".
TEST_F(DriverHost, ADamagedDrawingIsToldAsDamagedWithItsLine)
{
    EXPECT_FALSE(VersionText().contains(QLatin1String("\\n"))) << VersionText().toStdString();
    EXPECT_TRUE(VersionText().contains(u'\n')) << VersionText().toStdString();
    // Header variables after the header's end, as some writers leave them.
    Dir.Write(QStringLiteral("late.dxf"),
              "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n9\n$EXTMIN\n10\n0\n"
              "20\n0\n30\n0\n0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
    const auto D = Driver();
    // Handlers are tried in order, so a version refusal ends in the first one and is reported as
    // the wrong kind of error. An exception of another class leaves the test body and fails the
    // test as well.
    try {
        D->OpenDrawing(Dir.File(QStringLiteral("late.dxf")), false);
        FAIL() << "the damaged drawing was opened";
    } catch (const EInvalidDWGVersion& E) {
        FAIL() << "told as a version: " << E.Message().toStdString();
    } catch (const EDamagedDrawing& E) {
        EXPECT_TRUE(E.Message().startsWith(QStringLiteral("The drawing is damaged")))
            << E.Message().toStdString();
        EXPECT_TRUE(E.Message().contains(Dir.File(QStringLiteral("late.dxf"))));
        EXPECT_TRUE(E.Message().contains(QLatin1String("line 12"))) << E.Message().toStdString();
    }
    // The dialog's worker keeps it apart from a version refusal.
    TGetFileInfoObj Worker(Dir.File(QStringLiteral("late.dxf")), nullptr,
                           [&D](const String& AFile) { return D->GetFileInfo(AFile); });
    // Execute does not let the exception out. The worker stores its class name and message, which
    // are read back here after the call.
    Worker.Execute();
    ASSERT_TRUE(Worker.Failed());
    EXPECT_NE(Worker.LastExceptionClass(), QStringLiteral("EInvalidDWGVersion"));
    EXPECT_TRUE(Worker.LastExceptionMessage().startsWith(QStringLiteral("The drawing is damaged")));
}

// The request names neither a drawing nor a page, so the run has to create a project itself and
// names it after the file: X.dxf becomes X.PRO.
TEST_F(DriverHost, ABareRequestMakesAProjectWithoutPageReferences)
{
    // The count is taken before the run and compared as a difference, so documents already open in
    // the host do not matter.
    const auto Before =
        safe::IKvnDocuments(safe::IKvnApplication(Host->Application()).Get_Documents()).Get_Count();
    TDwgImportRun Run;
    TImportRequest R;
    R.FileName = Write(QStringLiteral("X.dxf"), Drawing());
    R.Application = Host->Application();
    R.Interactive = false;
    R.MapFile = Dir.File(QStringLiteral("none.map"));
    TLoadedDrawingInfo Info;
    ASSERT_TRUE(Run.Run(R, Info));
    const safe::IKvnDocuments Docs(safe::IKvnApplication(Host->Application()).Get_Documents());
    ASSERT_EQ(Docs.Get_Count(), Before + 1);
    // Indexes start at 0 and the new document is the last one, hence count minus one.
    const safe::IKvnDocument Doc(Docs.Item(Docs.Get_Count() - 1));
    EXPECT_EQ(QFileInfo(Doc.Get_FileName()).fileName(), QStringLiteral("X.PRO"));
    const auto Page = Pages(Doc.Get_Drawing()).Get_Item(0);
    const safe::IKvnPageReference Refs(safe::IKvnPage(Page).Get_PageReference());
    EXPECT_FALSE(safe::IKvnBasePageRef(Refs.Get_XRef()).Get_Active());
    EXPECT_FALSE(safe::IKvnBasePageRef(Refs.Get_YRef()).Get_Active());
    EXPECT_EQ(LineCount(Page), 1) << "the saved extents imported, the clip boxes gone";
}

// The drawing starts with one page. The first view takes that page, the second gets a new one, and
// an empty page follows, which makes three.
TEST_F(DriverHost, TwoViewsGoOntoTwoPagesAndOneMoreIsAdded)
{
    const auto D = Host->NewDrawing(1);
    TDwgImportRun Run;
    TImportRequest R;
    R.FileName = Write(QStringLiteral("v.dxf"), Drawing());
    R.Application = Host->Application();
    R.Drawing = D;
    R.Page = Pages(D).Get_Item(0);
    R.Interactive = false;
    R.MapFile = Dir.File(QStringLiteral("none.map"));
    TView V;
    // The numbers span x from 0 to 100 and y from 50 down to 0, the whole drawing, so the line
    // lies inside both views.
    V.Rect = {0, 50, 100, 0};
    V.Kind = vkOther;
    V.Name = QStringLiteral("7");
    // Both entries are copies of V, so they differ just in the name set on the next line. The
    // names come back below as page numbers 7 and 8.
    R.Views = {V, V};
    R.Views[1].Name = QStringLiteral("8");
    TLoadedDrawingInfo Info;
    ASSERT_TRUE(Run.Run(R, Info));
    const safe::IKvnPages P = Pages(D);
    // This must be a fatal check, since the lines below fetch items 0 to 2.
    ASSERT_EQ(P.Get_Count(), 3);
    EXPECT_EQ(safe::IKvnPage(P.Get_Item(0)).Get_PageNumber(), QStringLiteral("7"));
    EXPECT_EQ(safe::IKvnPage(P.Get_Item(1)).Get_PageNumber(), QStringLiteral("8"));
    EXPECT_EQ(LineCount(P.Get_Item(0)), 1) << "the view's line; its clip boxes are gone";
    EXPECT_EQ(LineCount(P.Get_Item(1)), 1);
    EXPECT_EQ(LineCount(P.Get_Item(2)), 0);
}

TEST_F(DriverHost, TheDrawingOpensOnceAndItsR12CopyGoesWithIt)
{
    // Bytes writes its own $ACADVER with AC1009 ahead of the header text given here, so the file
    // carries that variable twice, with AC1015 second.
    const String File =
        Write(QStringLiteral("d.dxf"), Drawing().WithHeader("9\n$ACADVER\n1\nAC1015\n" + Extents));
    QFile In(File);
    ASSERT_TRUE(In.open(QIODevice::ReadOnly));
    // The bytes are kept before a driver has touched the file, for the comparison at the end.
    const QByteArray Source = In.readAll();
    In.close();
    String Copy;
    {
        // The inner block ends the driver's life early so that the removal of the copy can be
        // checked afterwards. Copy is declared outside the block because its path is needed after
        // the driver is gone.
        const auto D = Driver();
        D->OpenDrawing(File, false);
        D->OpenDrawing(File, false);
        // An open drawing is reused when both the file and the R12 flag match. The second call
        // therefore leaves the count at 1, and the call with the flag set to true raises it to 2.
        EXPECT_EQ(D->OpenCount(), 1) << "same file, same R12 flag";
        D->OpenDrawing(File, true);
        EXPECT_EQ(D->OpenCount(), 2);
        Copy = D->ConvertedCopy();
        ASSERT_TRUE(QFileInfo::exists(Copy));
        EXPECT_EQ(QFileInfo(Copy).suffix(), QStringLiteral("dxf"));
        // C is declared after D, so it is closed before the driver's destructor removes the file.
        QFile C(Copy);
        ASSERT_TRUE(C.open(QIODevice::ReadOnly));
        EXPECT_TRUE(C.readAll().contains("AC1009")) << "a release 12 file";
        EXPECT_EQ(D->OpenedDocument()->OriginalFileType(), 1);

        // The import of the copy, failed or not, leaves it to the end of the load.
        TLoadInfo R;
        R.Drawing = Host->NewDrawing(1);
        // With this setting Load asks for the R12 form of the same file. That matches what the
        // driver already has open, so the count stays at 2 and no second copy is made.
        D->MapFileData().ImportData().ConvertToR12BeforeImport = true;
        EXPECT_TRUE(D->Load(File, R));
        EXPECT_EQ(D->OpenCount(), 2) << "the R12 copy kept";
    }
    EXPECT_FALSE(QFileInfo::exists(Copy)) << "the copy is gone with the driver";
    QFile After(File);
    ASSERT_TRUE(After.open(QIODevice::ReadOnly));
    EXPECT_EQ(After.readAll(), Source) << "the source is unchanged";
}

// The counterpart to the test above: here the import throws, and the temporary copy has to
// disappear all the same.
TEST_F(DriverHost, TheR12CopyIsGoneAfterAFailedRun)
{
    QDir(Dir.Path()).mkpath(QStringLiteral("tmp"));
    // The temporary folder is redirected to an empty one of the test's own, so whatever is found
    // there afterwards was left by this run. It has to be set before the run makes its copy.
    const mrltest::ScopedEnv Temp("TMPDIR", Dir.File(QStringLiteral("tmp")));
    TDwgImportRun Run;
    TImportRequest R;
    R.FileName = Write(QStringLiteral("f.dxf"), Drawing());
    R.Application = Host->Application();
    R.Drawing = Host->NewDrawing(1);
    R.Interactive = false;
    // The copy is made, then the scale fails the import.
    Dir.Write(QStringLiteral("r12.map"), "[System]\nConvertToR12BeforeImport=1\nImportScale=0\n");
    R.MapFile = Dir.File(QStringLiteral("r12.map"));
    TLoadedDrawingInfo Info;
    // The failure reaches the caller as an exception and not as a false result, so callers of Run
    // have to be ready for both.
    EXPECT_THROW(Run.Run(R, Info), Exception);
    // Run is still alive here, so the copy must have been removed by the failing run itself and
    // not by its destructor. Without NoDotAndDotDot the list would contain "." and ".." and could
    // not be empty.
    EXPECT_TRUE(QDir(Dir.File(QStringLiteral("tmp")))
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                    .isEmpty());
}

TEST_F(DriverHost, AFolderBecomesPagesInNaturalOrder)
{
    QDir(Dir.Path()).mkpath(QStringLiteral("f"));
    // The names are in plain text order, where P10 comes before P2. The pages are expected as 1,
    // 2, 10, so a simple string sort in the import would fail the test.
    for (const char* Name : {"P1.dxf", "P10.dxf", "P2.dxf"})
        Write(QStringLiteral("f/") + QLatin1String(Name), Drawing());
    const auto D = Driver();
    // Load is given one file, P1.dxf. This setting widens the load to the other drawings of its
    // folder, and the next one takes the page number from the file name, so P10.dxf gives page 10.
    D->MapFileData().ImportData().DirectoryIsProject = true;
    D->MapFileData().ImportData().PageNoInFilename = true;
    TLoadInfo R;
    R.Drawing = Host->NewDrawing(1);
    R.Page = Pages(R.Drawing).Get_Item(0);
    D->Load(Dir.File(QStringLiteral("f/P1.dxf")), R);
    const safe::IKvnPages P = Pages(R.Drawing);
    // Three files give three pages, and one empty page follows them.
    ASSERT_EQ(P.Get_Count(), 4);
    const char* Expected[][2] = {{"1", "P1.dxf"}, {"2", "P2.dxf"}, {"10", "P10.dxf"}};
    for (int I = 0; I < 3; ++I) {
        const safe::IKvnPage Page(P.Get_Item(I));
        EXPECT_EQ(Page.Get_PageNumber(), QLatin1String(Expected[I][0]));
        EXPECT_EQ(safe::IKvnFigure(P.Get_Item(I).Query<IKvnFigure>()).Get_Title(),
                  QLatin1String(Expected[I][1]));
        EXPECT_GE(LineCount(P.Get_Item(I)), 1);
    }
    EXPECT_EQ(LineCount(P.Get_Item(3)), 0) << "one empty page left";
}

// One silent import of a fixture of the drawing source into a new project: its page's lines and
// arcs, each symbol's measurement (the texts of its library type, which must have lines or an
// arc), the warnings, and the failure that refused the import.
struct TImported {
    int Lines = 0, Arcs = 0;
    QStringList Measured, Warnings;
    String Failure;
};

// A failed import is recorded in Failure and not thrown, so the caller checks that field first.
// The page is read in both cases and shows how far the import came.
TImported ImportFixture(DriverHost& AHost, const char* AName)
{
    TImported Out;
    // The driver is made here and handed to RunDriver, not created inside a TDwgImportRun, so that
    // the warning and prompt handlers can be attached before it runs.
    const auto D = AHost.Driver();
    // Out is captured by reference and declared before the driver, so it still exists for as long
    // as the driver may report a warning.
    D->OnWarning = [&Out](const String& M) { Out.Warnings << M; };
    // Prompts are answered with the default they offer, which lets the import run through without
    // a person.
    D->OnPrompt = [](const String&, const String&, double ADefault) { return ADefault; };
    TImportRequest R;
    R.FileName = mrltest::SourceDir() +
                 QStringLiteral("/plugins/dxfimport/source/tests/fixtures/") + QLatin1String(AName);
    R.Application = AHost.Host->Application();
    R.Drawing = AHost.Host->NewDrawing(1);
    R.Page = DriverHost::Pages(R.Drawing).Get_Item(0);
    R.Interactive = false;
    R.MapFile = D->MapFile();
    TLoadedDrawingInfo Info;
    try {
        RunDriver(*D, R, Info);
    } catch (const std::exception& E) {
        Out.Failure = QString::fromUtf8(E.what());
    }
    const safe::IKvnFigure Page(R.Page.Query<IKvnFigure>());
    Out.Lines = safe::IKvnLines(Page.Get_Lines()).Get_Count();
    Out.Arcs = safe::IKvnArcs(Page.Get_Arcs()).Get_Count();
    const safe::IKvnSymbols Symbols(safe::IKvnPage(R.Page).Get_Symbols());
    for (int I = 0; I < Symbols.Get_Count(); ++I) {
        // A symbol on the page refers to a library type that holds the drawn content, so texts,
        // lines and arcs are counted there and not on the page.
        const safe::IKvnFigure Type(
            safe::IKvnSymbol(Symbols.Get_Item(I)).Get_LibType().Query<IKvnFigure>());
        const safe::IKvnTexts Texts(Type.Get_Texts());
        QStringList Own;
        for (int K = 0; K < Texts.Get_Count(); ++K)
            Own << safe::IKvnText(Texts.Get_Item(K)).Get_Text();
        // A type with neither lines nor arcs gets this extra text. A dimension that arrives with
        // its number but no drawing then no longer matches the expected "40" or "15".
        if (safe::IKvnLines(Type.Get_Lines()).Get_Count() +
                safe::IKvnArcs(Type.Get_Arcs()).Get_Count() ==
            0)
            Own << QStringLiteral("(nothing drawn)");
        Out.Measured << Own.join(u' ');
    }
    // Sorting makes the comparison independent of the order in which symbols were placed. Expected
    // lists with several entries have to be sorted the same way.
    Out.Measured.sort();
    return Out;
}

// Drawings dxflib's writer made (one style "Standard", no geometry blocks): every dimension a
// symbol drawn from its definition points with its measurement, beside the drawing's line and
// arc, in R2000 and R12; nothing left out, no warning.
TEST_F(DriverHost, DimensionsDxflibWroteArriveWithTheirDrawing)
{
    for (const char* Name : {"dxflib_drawing_R2000.dxf", "dxflib_drawing_R12.dxf"}) {
        // Both files run through the same checks, and this adds the file name to a failure's
        // message.
        SCOPED_TRACE(Name);
        const TImported In = ImportFixture(*this, Name);
        EXPECT_TRUE(In.Failure.isEmpty()) << In.Failure.toStdString();
        EXPECT_EQ(In.Lines, 1);
        EXPECT_EQ(In.Arcs, 1);
        const bool R12 = QLatin1String(Name).contains(QLatin1String("R12"));
        // One measurement reads differently in the two files: 44.641 with a point and three
        // decimals in R12, 44,64 with a comma and two decimals in R2000. The others are the same
        // in both.
        QStringList Want{"15",         "20", "40",       R12 ? "44.641" : "44,64",
                         "45\u00b0",   "50", "90\u00b0", "R15",
                         "\u00d825 H7"};
        Want.sort();
        EXPECT_EQ(In.Measured, Want);
        EXPECT_EQ(In.Warnings, QStringList()) << In.Warnings.join(u'\n').toStdString();
    }
}

// Dimensions dxflib wrote that cannot be drawn as they stand. A text point left far away makes
// the drawing that large: it arrives scaled down, told (its dashed clip window was longer than
// the host draws, so the first repaint during the import failed, and the import with it,
// "Unexpected error in COM server"). An angle between parallel lines measures nothing: left
// out and told (it was an empty symbol). The rest arrives.
TEST_F(DriverHost, ADimensionThatCannotBeDrawnIsToldAndTheRestArrives)
{
    const TImported Far = ImportFixture(*this, "dxflib_far_text_R2000.dxf");
    EXPECT_TRUE(Far.Failure.isEmpty()) << Far.Failure.toStdString();
    // The check is fatal because the next line reads the first entry. The scale's denominator is
    // left open, as the comparison stops at "1/".
    ASSERT_EQ(Far.Warnings.size(), 1) << Far.Warnings.join(u'\n').toStdString();
    EXPECT_TRUE(Far.Warnings[0].startsWith(QStringLiteral("The drawing is scaled by 1/")));

    const TImported In = ImportFixture(*this, "dxflib_parallel_R2000.dxf");
    EXPECT_TRUE(In.Failure.isEmpty()) << In.Failure.toStdString();
    EXPECT_EQ(In.Lines, 1);
    EXPECT_EQ(In.Arcs, 1);
    // The one dimension that can be drawn still arrives. The one left out adds no "(nothing
    // drawn)" entry, so it has not become an empty symbol.
    EXPECT_EQ(In.Measured, QStringList{QStringLiteral("40")});
    EXPECT_EQ(In.Warnings,
              QStringList{QStringLiteral("Dimension 35 (AcDb2LineAngularDimension) left out: its "
                                         "definition points draw nothing")});
}

TEST_F(DriverHost, TheCallbackReadsTheLoadDuringTheCall)
{
    // The callback is declared before the driver and so outlives it, which matters because the
    // driver holds a pointer to this stack object.
    TRecordingCallback Callback;
    const auto D = Driver(KvnPtr<IBraskCallback>(&Callback));
    TLoadInfo R;
    R.Drawing = Host->NewDrawing(1);
    R.Page = Pages(R.Drawing).Get_Item(0);
    // The number is set before the load, so page=4 in the recorded text shows that the callback
    // was handed this very page.
    safe::IKvnPage(R.Page).Set_PageNumber(QStringLiteral("4"));
    D->Load(Write(QStringLiteral("c.dxf"), Drawing()), R);
    // The list has exactly one entry, so the event must come once per load. There is no AutoCAD
    // document behind a DXF import here, hence document=no.
    EXPECT_EQ(Callback.Calls,
              QStringList{QStringLiteral("drawing=yes page=4 document=no map=none.map app=0")});
    // The context exists for the duration of the load. Once Load has returned it is null, so a
    // callback has to read what it needs during the call.
    EXPECT_EQ(D->LoadedDrawingContext(), nullptr);
}

} // namespace

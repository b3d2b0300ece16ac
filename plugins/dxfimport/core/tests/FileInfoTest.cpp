// The dialog's file information and view list on ezdxf-written drawings, and the worker that
// works them out once per file.

#include "plugins/dxfimport/core/FileInfo.h"

#include "plugins/dxfimport/core/ImportDriver.h"

#include "plugins/base/ToolLanguage.h"

#include "plugins/dxfimport/core/tests/ViewFixtures.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace dxfimport;

using dxftest::ViewFixture;

// These tests need the text tables but no main window, since file information is worked out
// without the host.
struct FileInfo : ::testing::Test {
    void SetUp() override
    {
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
    }
};

TEST_F(FileInfo, TextsNameTheKindOfFileAndAnotherWritingProgram)
{
    EXPECT_EQ(FileTypeName(49), QStringLiteral("AutoCAD\u00ae 2010 DXF"));
    EXPECT_EQ(FileTypeName(73), QStringLiteral("2018 DXF"));
    // A type of -1 and a number that has no name give two different texts.
    EXPECT_EQ(FileTypeName(-1), QStringLiteral("(unknown format)"));
    EXPECT_EQ(FileTypeName(2), QStringLiteral("(unknown)"));

    auto Plain = TDxfSourceDocument::Open(ViewFixture("plain_R12.dxf"));
    EXPECT_EQ(FileInfoText(Plain.get(), Plain->FileName(), false),
              QStringLiteral("Import AutoCAD\u00ae Release 12/LT R2 DXF file"));
    // The release part is the same as for the plain file. The name in brackets appears because
    // another program wrote this one.
    auto Eplan = TDxfSourceDocument::Open(ViewFixture("eplan_R12.dxf"));
    EXPECT_EQ(FileInfoText(Eplan.get(), Eplan->FileName(), false),
              QStringLiteral("Import AutoCAD\u00ae Release 12/LT R2 DXF file (EPLAN)"));
    EXPECT_EQ(FileInfoText(nullptr, QString(), false), QString());

    mrltest::TempDir Dir;
    // The folder holds eight files, and the text file is not counted. The contents are a bare "x",
    // so the number has to come from the file names and not from opening drawings.
    for (int I = 1; I <= 7; ++I)
        Dir.Write(QStringLiteral("p%1.dxf").arg(I), "x");
    Dir.Write(QStringLiteral("notes.txt"), "x");
    EXPECT_EQ(FileInfoText(nullptr, Dir.File(QStringLiteral("p1.dxf")), true),
              QStringLiteral("Import 7 files"));
}

TEST_F(FileInfo, ViewsListExtentsEveryShownViewportAndTheNamedViews)
{
    auto Doc = TDxfSourceDocument::Open(ViewFixture("views_R2000.dxf"));
    const TViewList L = FileInfoViews(*Doc);
    QStringList Captions;
    for (const TViewEntry& E : L)
        Captions << E.Caption;
    // The order is fixed: saved extents, calculated extents, viewports, named views. The two
    // viewports differ just in the case of their letter, and the number in brackets keeps them
    // apart.
    EXPECT_EQ(Captions,
              (QStringList{"Drawing extents in modelspace", "Drawing extents in modelspace*",
                           "Viewport (A) [1]", "Viewport (a) [2]", "View Left", "View Right"}));
    // Fatal, because the checks below index up to entry 4.
    ASSERT_EQ(L.size(), 6u);
    for (const TViewEntry& E : L) {
        ASSERT_EQ(E.Info.Views.size(), 1u);
        EXPECT_EQ(E.Info.Views[0].Name, E.Caption);
    }
    // The fixture saves no extents. The entry is listed all the same and says so in its hint,
    // while the next one offers the calculated box.
    EXPECT_EQ(L[0].Info.Hint, QStringLiteral("\r\n(no drawing extents saved)"));
    EXPECT_EQ(L[0].Info.Views[0].Kind, vkDrawingExtents);
    EXPECT_EQ(L[1].Info.Hint, QStringLiteral("calculated"));
    EXPECT_EQ(L[1].Info.Views[0].Kind, vkCalculatedDrawingExtents);
    EXPECT_DOUBLE_EQ(L[1].Info.Views[0].Rect.Right, 400);

    // The rectangle is in model units around the centre (200,100). It is 4000 by 3000 there, which
    // at a scale of 0.02, or 1:50, is 80 by 60 on paper.
    const TView& A = L[2].Info.Views[0];
    EXPECT_DOUBLE_EQ(A.Scale, 0.02);
    EXPECT_DOUBLE_EQ(A.Rect.Left, 200 - 2000);
    EXPECT_DOUBLE_EQ(A.Rect.Right, 200 + 2000);
    EXPECT_DOUBLE_EQ(A.Rect.Top, 100 + 1500);
    EXPECT_DOUBLE_EQ(A.Rect.Bottom, 100 - 1500);
    EXPECT_EQ(L[2].Info.Hint, QStringLiteral("Viewport (A)\r\nPaperspace Viewport\r\nLayout: "
                                             "A\r\n0.02 = 1: 50"));

    // A named view carries no scale of its own and reports 0. Its hint gives the upper left and
    // then the lower right corner.
    const TView& Left = L[4].Info.Views[0];
    EXPECT_EQ(Left.Kind, vkOther);
    EXPECT_DOUBLE_EQ(Left.Scale, 0);
    EXPECT_DOUBLE_EQ(Left.Rect.Left, 0);
    EXPECT_DOUBLE_EQ(Left.Rect.Top, 200);
    EXPECT_EQ(L[4].Info.Hint, QStringLiteral("(0.00,200.00)(100.00,0.00)"));
}

TEST_F(FileInfo, TheWorkerRunsOncePerFileAndKeepsItsFailure)
{
    QStringList Shown;
    int Calls = 0;
    // The worker gets two functions, one that shows the text and one that works it out. After a
    // success the second Execute calls neither, so both the count and the shown list stay at one.
    TGetFileInfoObj Good(
        QStringLiteral("x.dxf"), [&](const String& AInfo) { Shown << AInfo; },
        [&](const String& AFile) {
            ++Calls;
            return QStringLiteral("info of ") + AFile;
        });
    Good.Execute();
    Good.Execute();
    EXPECT_EQ(Calls, 1);
    EXPECT_EQ(Shown, QStringList{QStringLiteral("info of x.dxf")});
    EXPECT_FALSE(Good.Failed());

    // The failure is kept by class name and message for the caller to ask for. Unlike a success it
    // does not settle the file, so the next Execute runs again and Runs reaches 2.
    TGetFileInfoObj Bad(QStringLiteral("y.dwg"), {}, [](const String&) -> String {
        throw EInvalidDWGVersion(QStringLiteral("too new"));
    });
    Bad.Execute();
    EXPECT_EQ(Bad.LastExceptionClass(), QStringLiteral("EInvalidDWGVersion"));
    EXPECT_EQ(Bad.LastExceptionMessage(), QStringLiteral("too new"));
    Bad.Execute();
    EXPECT_EQ(Bad.Runs(), 2) << "a failed file is tried again";
}

TEST_F(FileInfo, TheDriverOpensTheFileForItsTextAndListsItsViews)
{
    // Neither an application nor a callback is given, so opening a file for its text and views
    // must work without a host.
    TDwgImportDrawing Driver({}, {});
    // Views come from the drawing that is open, and before the first GetFileInfo there is none, so
    // this throws and does not return an empty list.
    EXPECT_THROW(Driver.GetFileInfoViews(), Exception);
    EXPECT_EQ(Driver.GetFileInfo(ViewFixture("plain_R12.dxf")),
              QStringLiteral("Import AutoCAD\u00ae Release 12/LT R2 DXF file"));
    EXPECT_EQ(Driver.GetFileInfo(ViewFixture("plain_R12.dxf")).isEmpty(), false);
    // The second request for the same file used the drawing already open.
    EXPECT_EQ(Driver.OpenCount(), 1);
    EXPECT_EQ(Driver.GetFileInfoViews().front().Caption,
              QStringLiteral("Drawing extents in modelspace"));
}

} // namespace

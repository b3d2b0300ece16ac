// The import dialog offscreen over a home folder of its own: the mapping-file list and its
// settings, remembered views, the folder-project switch, the editor's answer on the socket, and
// the preview window.

#include "plugins/dxfimport/gui/ImportDialog.h"
#include "plugins/dxfimport/gui/ViewDwgDlg.h"

#include "plugins/dxfimport/core/KvnContext.h"

#include "platform/rtl/IniFiles.h"
#include "plugins/base/ToolLanguage.h"

#include "plugins/dxfimport/core/tests/ViewFixtures.h"
#include "tests/testmain/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLocalSocket>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

using namespace dxfimport;

using dxftest::ViewFixture;

// Map files in Home are stored by name and others by path, so the tests need a second folder
// outside it.
struct ImportDialog : ::testing::Test {
    mrltest::TempDir Home;
    mrltest::TempDir Elsewhere;
    void SetUp() override
    {
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        // Log level and statistics switch outlive a dialog, so they are reset before and after
        // each test; otherwise the test menu's changes would reach the next one.
        SetLogLevel(0);
        SetStatInfoOn(false);
    }
    void TearDown() override
    {
        SetLogLevel(0);
        SetStatInfoOn(false);
    }
    std::unique_ptr<TFormImportDlg> Dialog()
    {
        return std::make_unique<TFormImportDlg>(nullptr, Home.Path());
    }
    String Setting(const char* ASection, const char* AKey)
    {
        // Opened anew at each call, so it reads what was saved to the file. The default "?" tells
        // a missing key from one written empty.
        TIniFile Ini(Home.File(QStringLiteral("Acad.ini")));
        return Ini.ReadString(QLatin1String(ASection), QLatin1String(AKey), QStringLiteral("?"));
    }
    static QStringList Items(QComboBox* ABox)
    {
        QStringList R;
        for (int I = 0; I < ABox->count(); ++I)
            R << ABox->itemText(I);
        return R;
    }
    // Two entries, so that index 1 is a choice different from the default at index 0. The
    // rectangle's order is left, top, right, bottom: 20 wide and 10 high.
    static TViewList TwoViews()
    {
        TViewList L;
        for (const char* Name : {"Drawing extents in modelspace", "View Left"}) {
            TViewEntry E;
            E.Caption = QLatin1String(Name);
            TView V;
            V.Name = E.Caption;
            V.Rect = {0, 10, 20, 0};
            E.Info.Views = {V};
            E.Info.Hint = E.Caption + QStringLiteral(" hint");
            L.push_back(E);
        }
        return L;
    }
};

TEST_F(ImportDialog, HomeMapFilesAreKeptByNameOthersByTheirPath)
{
    Home.Write(QStringLiteral("ACAD.MAP"), "[General]\n");
    Home.Write(QStringLiteral("B.MAP"), "[General]\n");
    Elsewhere.Write(QStringLiteral("far.map"), "[General]\n");
    {
        // The block destroys this dialog before the settings are read from Acad.ini.
        auto D = Dialog();
        EXPECT_EQ(Items(D->MapFileList()).front(), QStringLiteral("ACAD.MAP"))
            << "no choice yet: ACAD.MAP first";
        // The far file is chosen first and B.MAP last, so B.MAP must lead the saved list while the
        // far one is still in it.
        D->SetMapFile(Elsewhere.File(QStringLiteral("far.map")));
        D->SetMapFile(Home.File(QStringLiteral("B.MAP")));
        EXPECT_EQ(D->MapFileList()->currentText(), QStringLiteral("B.MAP"));
        // The list shows the bare name, but MapFile() gives the full path back.
        EXPECT_EQ(D->MapFile(), Home.File(QStringLiteral("B.MAP")));
        EXPECT_TRUE(D->MapFileList()->toolTip().startsWith(Home.File(QStringLiteral("B.MAP"))));
        D->OkButton()->click();
    }
    const String List = Setting("System", "MapFileList");
    EXPECT_TRUE(List.startsWith(QStringLiteral("B.MAP;"))) << List.toStdString();
    EXPECT_TRUE(List.contains(Elsewhere.File(QStringLiteral("far.map")))) << List.toStdString();
    // No entry may carry the home folder's path, since files in it are reduced to their names.
    EXPECT_FALSE(List.contains(Home.Path())) << List.toStdString();
    EXPECT_EQ(Setting("LoadData", "MapFilename"), QStringLiteral("B.MAP"));
    // An empty string proves the key was written; a missing one would read "?".
    EXPECT_EQ(Setting("System", "View"), QString()) << "the first entry writes an empty view";
}

TEST_F(ImportDialog, ARememberedViewIsChosenOnlyForItsDrawing)
{
    // The file itself is never created: this test only needs its path.
    const String Drawing = Elsewhere.File(QStringLiteral("plan.dxf"));
    {
        auto D = Dialog();
        D->SetDWGFilename(Drawing);
        // LoadViews gets its entries through this callback, so it has to be set first.
        D->OnGetViews = [] { return TwoViews(); };
        D->LoadViews();
        D->ViewList()->setCurrentIndex(1);
        D->OkButton()->click();
    }
    EXPECT_EQ(Setting("System", "View"), QStringLiteral("View Left"));
    {
        auto Other = Dialog();
        // Another drawing does not take over "View Left"; its list holds the extents entry alone.
        Other->SetDWGFilename(Elsewhere.File(QStringLiteral("other.dxf")));
        EXPECT_EQ(Items(Other->ViewList()),
                  QStringList{QStringLiteral("Drawing extents in modelspace")});
    }
    // A new dialog over the same home folder, without LoadViews: the chosen name can only come
    // from the settings.
    auto Same = Dialog();
    Same->SetDWGFilename(Drawing);
    EXPECT_FALSE(Same->AreViewsLoaded());
    EXPECT_EQ(Same->ViewList()->currentText(), QStringLiteral("View Left"))
        << "chosen before the views are read";
}

TEST_F(ImportDialog, AFolderProjectMapTurnsTheViewsOff)
{
    auto D = Dialog();
    D->SetDWGFilename(Elsewhere.File(QStringLiteral("plan.dxf")));
    D->OnGetViews = [] { return TwoViews(); };
    D->LoadViews();
    // Moves off the first entry, so that the jump back to index 0 below can be seen.
    D->ViewList()->setCurrentIndex(1);
    QStringList Asked;
    // Returning false marks the map as a folder project, which turns the view list off; true turns
    // it on again.
    D->OnFileInfoChanged = [&Asked](const String&, const String& AMap) {
        Asked << AMap;
        return !AMap.endsWith(QStringLiteral("folder.map"));
    };
    D->SetMapFile(Elsewhere.File(QStringLiteral("folder.map")));
    EXPECT_FALSE(D->ViewList()->isEnabled());
    EXPECT_EQ(D->ViewList()->currentIndex(), 0);
    D->SetMapFile(Elsewhere.File(QStringLiteral("plain.map")));
    EXPECT_TRUE(D->ViewList()->isEnabled());
    // One question for each SetMapFile. The drawing name was set before the callback, so it does
    // not count.
    EXPECT_EQ(Asked.size(), 2);
}

TEST_F(ImportDialog, TheEditorsAnswerSetsTheMapFile)
{
    auto D = Dialog();
    // The key is matched without regard to case.
    D->HandleEditorText(QStringLiteral("mapfile=C:\\maps\\x.map"));
    EXPECT_EQ(D->MapFileList()->currentText(), QStringLiteral("C:\\maps\\x.map"));
    // A key without "=" counts as a switch and has the value TRUE.
    D->HandleEditorText(QStringLiteral("MAPFILE"));
    EXPECT_EQ(D->MapFileList()->currentText(), QStringLiteral("TRUE"));
    // An unknown key must leave the current map file as it is.
    D->HandleEditorText(QStringLiteral("OTHER=y.map"));
    EXPECT_EQ(D->MapFileList()->currentText(), QStringLiteral("TRUE"));
    // The key and "=" take 8 characters, so the text is 300 long. Cut to 200, it leaves 192 for
    // the value.
    D->HandleEditorText(QStringLiteral("MAPFILE=") + QString(292, u'a'));
    EXPECT_EQ(D->MapFileList()->currentText(), QString(192, u'a')) << "200 characters taken";

    // As the editor sends it: UTF-16 with its terminating zero, on the dialog's socket.
    QLocalSocket Editor;
    Editor.connectToServer(D->EditorSocketName());
    // -1 waits without a time limit, so a slow machine does not fail the test.
    ASSERT_TRUE(Editor.waitForConnected(-1)) << Editor.errorString().toStdString();
    const QString Text = QStringLiteral("MAPFILE=/maps/sent.map");
    // Each UTF-16 unit is two bytes, hence the doubled size. The bytes are copied, so the array
    // may be extended.
    QByteArray Bytes(reinterpret_cast<const char*>(Text.utf16()), Text.size() * 2);
    // Two zero bytes make up one terminating UTF-16 unit.
    Bytes.append(2, '\0');
    Editor.write(Bytes);
    Editor.flush();
    const QString Want = QStringLiteral("/maps/sent.map");
    QEventLoop Wait;
    // The signal may also report some other change, so the text is compared before the loop ends.
    QObject::connect(D.get(), &TFormImportDlg::MapFileChangedSignal, &Wait, [&] {
        if (D->MapFileList()->currentText() == Want)
            Wait.quit();
    });
    // If the answer has already arrived, its signal is past and the loop would never end.
    if (D->MapFileList()->currentText() != Want)
        Wait.exec();
    EXPECT_EQ(D->MapFileList()->currentText(), Want);
    // The window number in the name keeps the sockets of several dialogs apart.
    EXPECT_TRUE(D->EditorSocketName().endsWith(QStringLiteral("/mapfile-") +
                                               QString::number(D->WindowNumber())));
}

// A stand-in editor in the program folder notes its arguments and answers as the real one does.
TEST_F(ImportDialog, TheEditorStartsWithAnArgumentVectorAndItsAnswerArrives)
{
    mrltest::TempDir Programs;
    const QString Noted = Programs.File(QStringLiteral("args.txt"));
    {
        QFile F(Programs.File(QStringLiteral("nordeck")));
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        // Writes each argument on a line of its own to the file in NOTED, then connects to the
        // socket in ANSWER_TO and sends the path in SAVED_AS as UTF-16 with a terminating zero.
        F.write("#!/usr/bin/env python3\n"
                "import os, socket, sys\n"
                "open(os.environ['NOTED'], 'w').write('\\n'.join(sys.argv[1:]))\n"
                "s = socket.socket(socket.AF_UNIX)\n"
                "s.connect(os.environ['ANSWER_TO'])\n"
                "s.sendall(('MAPFILE=' + os.environ['SAVED_AS'] + '\\0').encode('utf-16-le'))\n");
        // Without the execute right the script could not be started. The file is closed at the end
        // of the block, so its content is complete before the start.
        F.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QString Map = Home.File(QStringLiteral("my map.map"));
    // The blanks and the text "-WINDOWHANDLE1" would become arguments of their own if the command
    // line were joined and split again.
    const QString Drawing = Elsewhere.File(QStringLiteral("a -WINDOWHANDLE1 b.dxf"));
    {
        QFile F(Map);
        // Opening for writing is enough to create the empty map file.
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    }
    const QString Saved = Elsewhere.File(QStringLiteral("saved.map"));
    auto D = Dialog();
    D->SetDWGFilename(Drawing);
    D->SetMapFile(Map);
    // Kept now, because the editor's answer replaces the dialog's map file before the arguments
    // are compared.
    const QString Started = D->MapFile();
    // The child process inherits the environment as it is at the start, so all three variables
    // must be set before it.
    qputenv("NOTED", Noted.toLocal8Bit());
    qputenv("ANSWER_TO", D->EditorSocketName().toLocal8Bit());
    qputenv("SAVED_AS", Saved.toLocal8Bit());
    ToolStrings().SetProgramFolder(Programs.Path());
    QEventLoop Wait;
    // Connected before the start, so the answer cannot slip past unnoticed.
    QObject::connect(D.get(), &TFormImportDlg::MapFileChangedSignal, &Wait, [&] {
        if (D->MapFileList()->currentText() == Saved)
            Wait.quit();
    });
    ASSERT_NO_THROW(D->StartMapFileEditor());
    Wait.exec();
    ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
    EXPECT_EQ(D->MapFile(), Saved) << "the editor's answer set the map file";
    QFile F(Noted);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    // One line per argument: a path split at its blanks would show up as extra entries.
    const QStringList Args = QString::fromLocal8Bit(F.readAll()).split(u'\n');
    EXPECT_EQ(Args,
              (QStringList{Started, QStringLiteral("-SILENT"), QStringLiteral("-DRAWING") + Drawing,
                           QStringLiteral("-WINDOWHANDLE") + QString::number(D->WindowNumber())}))
        << "blanks and switch-like names stay inside their arguments";

    // This folder holds no "nordeck", so the start must throw and name the full path it tried.
    ToolStrings().SetProgramFolder(Elsewhere.Path());
    EXPECT_THROW(
        {
            try {
                D->StartMapFileEditor();
            } catch (const Exception& E) {
                // EXPECT_THROW sees only the type, so the message is checked here and the
                // exception is thrown on for it.
                EXPECT_TRUE(E.Message().startsWith(QStringLiteral("Unable to load module ") +
                                                   Elsewhere.File(QStringLiteral("nordeck"))))
                    << E.Message().toStdString();
                throw;
            }
        },
        Exception);
    ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
}

TEST_F(ImportDialog, TheTestMenuSetsTheLogLevelAndStatistics)
{
    auto D = Dialog();
    QList<QAction*> Items = D->TestMenu()->actions();
    const auto Item = [&Items](const char* AText) {
        for (QAction* A : Items)
            if (A->text() == QLatin1String(AText))
                return A;
        // The cast gives both returns the same type, which the lambda needs to deduce its own.
        return static_cast<QAction*>(nullptr);
    };
    Item("LogLevel = ALL")->trigger();
    EXPECT_EQ(LogLevel(), 9);
    Item("Statistic info")->trigger();
    EXPECT_TRUE(StatInfoOn());
    EXPECT_EQ(D->StateLabel()->text(), QStringLiteral("LogLevel=ALL   StatInfo ON"));
    // The level's part goes from the label, but the three blanks before "StatInfo" stay.
    Item("LogLevel = User")->trigger();
    EXPECT_EQ(D->StateLabel()->text(), QStringLiteral("   StatInfo ON"));
}

TEST(DrawingPreview, MarksOneRectangleAndLeavesTheDrawingAlone)
{
    auto Doc = TDxfSourceDocument::Open(ViewFixture("views_R2000.dxf"));
    const int Before = Doc->ModelSpace().Count();
    TOdRectDouble Rect{0, 200, 100, 0};
    TFormViewDWGDlg* W = ShowDrawingPreview(nullptr, QString(), *Doc, Rect);
    // The window has no owner widget, so the test has to delete it.
    const std::unique_ptr<TFormViewDWGDlg> Owned(W);
    EXPECT_EQ(W->windowTitle(), QString()) << "no caption, no view name yet";
    // The sides come swapped, 300 before 200. The next call replaces this marking, so the right
    // side of 100 below shows that only the last one is kept.
    W->SetViewRect({300, 150, 200, 50}, QStringLiteral("View Right"));
    W->SetViewRect({0, 200, 100, 0}, QStringLiteral("View Left"));
    EXPECT_EQ(W->windowTitle(), QStringLiteral("View Left"));
    ASSERT_TRUE(W->Marked().has_value());
    EXPECT_DOUBLE_EQ(W->Marked()->Right, 100);
    EXPECT_EQ(Doc->ModelSpace().Count(), Before) << "the marking is an overlay";
    // The count includes nested parts, so being equal also means that nothing in this drawing was
    // taken apart.
    EXPECT_EQ(W->Geometry().Entities, Before);
    // Render leaves the marking out, so any pixel that is not black belongs to the drawing itself.
    const QImage& Shot = W->Render(QSize(200, 200));
    int Drawn = 0;
    for (int Y = 0; Y < Shot.height(); ++Y)
        for (int X = 0; X < Shot.width(); ++X)
            Drawn += Shot.pixel(X, Y) != qRgb(0, 0, 0);
    EXPECT_GT(Drawn, 0) << "the line and the circle show";
    W->Zoom(1.1);
    // The view is 100 wide, and 100 * 1.1 = 110.
    EXPECT_NEAR(W->Shown().width(), 110, 1e-9);
    EXPECT_TRUE(W->isVisible());
    // Left and right are both 5, so the width is 0 and SetViewRect closes the window before it
    // takes the new title.
    W->SetViewRect({5, 10, 5, 0}, QStringLiteral("flat"));
    EXPECT_FALSE(W->isVisible()) << "a rectangle without width closes the window";
}

// Wheel and key go to the drawing area first, as a hand's do, and reach the window from there.
TEST(DrawingPreview, WheelEscapeAndTheExtentsButtonWorkThroughEvents)
{
    auto Doc = TDxfSourceDocument::Open(ViewFixture("views_R2000.dxf"));
    TOdRectDouble Rect{0, 200, 100, 0};
    const std::unique_ptr<TFormViewDWGDlg> W(ShowDrawingPreview(nullptr, QString(), *Doc, Rect));
    // childAt finds the canvas by position, since its class is private to the dialog.
    QWidget* Canvas = W->childAt(W->rect().center());
    ASSERT_NE(Canvas, nullptr) << "the drawing area fills the window";
    const auto Wheel = [&](int ADelta) {
        QWheelEvent E(QPointF(50, 50), Canvas->mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, ADelta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Canvas, &E);
    };
    // The first turn takes the width from 100 to 110; the turn back gives 110 * 0.9 = 99, not 100.
    Wheel(-120);
    EXPECT_NEAR(W->Shown().width(), 110, 1e-9) << "down zooms out by 1.1";
    Wheel(120);
    EXPECT_NEAR(W->Shown().width(), 99, 1e-9) << "up zooms in by 0.9";

    auto* Extents = W->findChild<QToolButton*>();
    ASSERT_NE(Extents, nullptr);
    Extents->click();
    TOdPoint3D Min, Max;
    // The same call with the same arguments as in ZoomToExtents, so the sides can be compared
    // exactly.
    ASSERT_TRUE(GetDrawingExtents(*Doc, Min, Max, false));
    EXPECT_DOUBLE_EQ(W->Shown().left(), Min.X);
    EXPECT_DOUBLE_EQ(W->Shown().right(), Max.X);
    EXPECT_DOUBLE_EQ(W->ViewRect().Top, Max.Y);
    // Showing the window had set the step to 1; the button replaces it with a hundredth of the
    // drawing's width.
    EXPECT_EQ(W->Step(), int(std::nearbyint((Max.X - Min.X) / 100)));
    ASSERT_TRUE(W->Marked().has_value()) << "the marking stays over the extents";
    EXPECT_DOUBLE_EQ(W->Marked()->Right, 100);

    // A key other than Escape is passed on to QDialog and must not close the window.
    QKeyEvent Other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(Canvas, &Other);
    EXPECT_TRUE(W->isVisible());
    QKeyEvent Escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The canvas does not handle keys, so Qt hands the event on to its parent, the dialog, which
    // closes.
    QApplication::sendEvent(Canvas, &Escape);
    EXPECT_FALSE(W->isVisible());
}

} // namespace

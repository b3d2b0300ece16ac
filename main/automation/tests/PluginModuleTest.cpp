// The plug-in loader with real libraries in their forms: the entry order and the question of an
// old entry, the calls in order with the plug-in released before its library goes, ANSI and wide
// strings, a failing Execute, undeclared module parameters and a library from elsewhere.

#include "automation/PluginModule.h"
#include "automation/AutomationServices.h"
#include "commandcontrol/tests/ControlTestSupport.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/ProgramState.h"
#include "model/tests/ModelTestSettings.h"
#include "platform/rtl/Classes.h"
#include "uicore/Dialogs.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

using namespace kvn;

namespace {

// The libraries are looked for in the plugins folder beside the running test program, so
// "plug_new" becomes <program folder>/plugins/plug_new.so. A QCoreApplication must exist by then.
String PluginFile(const char* AName)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/plugins/") +
           QString::fromLatin1(AName) + QStringLiteral(".so");
}

// The order of the members matters: LogName is made from Dir and LogEnv from LogName, and members
// are built in the order they are declared.
struct PluginLoader : ::testing::Test {
    controltest::TProgramFolder Folder;
    modeltest::TTestSettings Settings;
    mrltest::TempDir Dir;
    String LogName = Dir.File(QStringLiteral("plugin.log"));
    mrltest::ScopedEnv LogEnv{"MRL_PLUGIN_LOG", LogName};
    QStringList Questions;
    int Answer = 2; // No
    void SetUp() override
    {
        TStringList List;
        // Each entry reads name=path. The loader accepts these libraries because they are listed
        // here; FailuresNameTheirCause relies on a copy elsewhere not being listed.
        for (const char* Name : {"plug_new", "plug_both", "plug_oldu", "plug_oldbad", "plug_ansi",
                                 "plug_none", "plug_folders"})
            List.Add(QString::fromLatin1(Name) + u'=' + PluginFile(Name));
        Defs()->WritePluginsSection(&List);
        SetDialogAnswerer([this](TDialogRequest& R) {
            Questions << R.Text;
            R.Result = Answer;
        });
    }
    // The answerer holds the address of this fixture, so it is taken away before the fixture is
    // destroyed.
    void TearDown() override { SetDialogAnswerer({}); }
    QStringList Log()
    {
        // No file means nothing was logged and gives an empty list, which is what the tests get
        // after removing the log. The empty piece behind the last line break is dropped.
        QFile File(LogName);
        if (!File.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(File.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    // Turns the outcome into a text that can be compared: empty when the module ran, else the
    // message of the exception.
    String Run(const char* APlugin, const String& AParams, const String& AMif = String())
    {
        try {
            RunPluginModule(PluginFile(APlugin), AMif, AParams, {});
        } catch (const std::exception& E) {
            return QString::fromUtf8(E.what());
        }
        return String();
    }
};

} // namespace

TEST_F(PluginLoader, TheCallsInOrderAndTheReleaseBeforeTheUnload)
{
    EXPECT_EQ(Run("plug_new", QStringLiteral("UIInteractive=false;Mode=run")), String());
    // The whole list is compared, so an additional, missing or moved call fails the test. The 28
    // is the length of the parameter string: 19 for "UIInteractive=false", 1 for the semicolon and
    // 8 for "Mode=run".
    EXPECT_EQ(Log(),
              (QStringList{
                  QStringLiteral("LoadKorvanePlugin2"), QStringLiteral("ParamString wide 28"),
                  QStringLiteral("MainWindowHandle=0"), QStringLiteral("KvnApplication=nil"),
                  QStringLiteral("OnProgress"), QStringLiteral("UIInteractive=false"),
                  QStringLiteral("Execute"), QStringLiteral("Release"), QStringLiteral("Unload")}));
    EXPECT_TRUE(Questions.isEmpty());
}

TEST_F(PluginLoader, OldEntriesAskAndRunOnlyWithMatchingInterfaces)
{
    struct Case {
        const char* Plugin;
        int Answer;
        bool Runs;
    };
    // Answer 2 declines and 1 accepts. plug_oldbad is refused even when accepted, and plug_both
    // runs although the answer stands at 2, because it is never asked about.
    for (const Case& C : {Case{"plug_oldu", 2, false}, Case{"plug_oldu", 1, true},
                          Case{"plug_oldbad", 1, false}, Case{"plug_both", 2, true}}) {
        // The plug-in appends to its log, so without this an "Execute" from the case before would
        // count for this one.
        QFile::remove(LogName);
        Questions.clear();
        Answer = C.Answer;
        const String Error = Run(C.Plugin, QStringLiteral("Mode=run"));
        const bool Old = QString::fromLatin1(C.Plugin) != u"plug_both";
        EXPECT_EQ(Questions.size(), Old ? 1 : 0) << C.Plugin;
        const String Asked = QStringLiteral("This module ") + QString::fromLatin1(C.Plugin) +
                             QStringLiteral(".so is not compatible with version 15.");
        // For an old entry the question must begin with the expected text. For plug_both both
        // sides are false and the text does not matter; value(0) also copes with an empty list.
        EXPECT_EQ(Old && Questions.value(0).startsWith(Asked), Old)
            << Questions.value(0).toStdString();
        EXPECT_EQ(Log().contains(QStringLiteral("Execute")), C.Runs) << C.Plugin << C.Answer;
        if (C.Runs) {
            EXPECT_TRUE(Error.isEmpty()) << Error.toStdString();
        } else {
            // The same message is expected whether the user declined or the interfaces did not
            // match.
            EXPECT_EQ(Error,
                      QStringLiteral("Incompatible module ") + PluginFile(C.Plugin) +
                          QStringLiteral(". Module is made for KORVANE CAD version 14 or lower"));
        }
    }
    // Both entries: the new one is used.
    EXPECT_TRUE(Log().contains(QStringLiteral("LoadKorvanePlugin2")));
    // The list is searched for a whole line, so "LoadKorvanePlugin2" does not count as a hit. The
    // log read here is that of the last case alone, plug_both.
    EXPECT_FALSE(Log().contains(QStringLiteral("LoadKorvanePlugin")));
}

TEST_F(PluginLoader, AnsiPluginsGetCutStringsAndNoProgressWidePluginsWholeOnes)
{
    // 14 characters and 300 more make 314, well over the 255 that an ANSI short string can hold.
    const String Long = QStringLiteral("Mode=run;Text=") + String(300, u'x');
    EXPECT_EQ(Run("plug_ansi", Long), String());
    EXPECT_TRUE(Log().contains(QStringLiteral("ParamString ansi 255")));
    EXPECT_FALSE(Log().join(u' ').contains(QStringLiteral("OnProgress")));
    QFile::remove(LogName);
    EXPECT_EQ(Run("plug_new", Long), String());
    EXPECT_TRUE(Log().contains(QStringLiteral("ParamString wide %1").arg(Long.size())))
        << Log().join(u'|').toStdString();
    // The folders: cut for the ANSI interface, whole for the wide one.
    std::unique_ptr<TPluginModule> Ansi = LoadPluginModule(PluginFile("plug_ansi"));
    ASSERT_TRUE(Ansi);
    EXPECT_FALSE(Ansi->HasWideInterface());
    EXPECT_FALSE(Ansi->OnProgress().Function);
    // The plug-in logs the length of the system folder only, so that is the long one here.
    Ansi->SetDirectories(String(300, u'a'), QStringLiteral("/h"));
    EXPECT_TRUE(Log().contains(QStringLiteral("SetDirectories ansi 255")));
}

TEST_F(PluginLoader, AFolderTheHostGaveStaysWhenTheApplicationComes)
{
    // Only the missing folder is taken from the application, in either order.
    const String Given = Dir.File(QStringLiteral("given"));
    const String Written = Dir.File(QStringLiteral("folders.txt"));
    for (const bool GivenIsHome : {true, false}) {
        SCOPED_TRACE(GivenIsHome ? "home given" : "system given");
        std::unique_ptr<TPluginModule> Plugin = LoadPluginModule(PluginFile("plug_folders"));
        ASSERT_TRUE(Plugin);
        // An empty text stands for the folder the host does not give. The application follows
        // afterwards and must fill that one alone.
        Plugin->SetDirectories(GivenIsHome ? String() : Given, GivenIsHome ? Given : String());
        Plugin->SetKvnApplication(AutomationApplication());
        Plugin->SetParamString(QStringLiteral("Log=%1").arg(Written));
        ASSERT_TRUE(Plugin->Execute()) << Plugin->GetLastError().toStdString();
        QFile File(Written);
        ASSERT_TRUE(File.open(QIODevice::ReadOnly));
        // The plug-in writes the system folder first and the home folder second, each with a line
        // break, so the split gives a third, empty piece. Opening the file for writing empties it,
        // so the second round does not read the first one's folders.
        const QStringList Folders = QString::fromUtf8(File.readAll()).split(u'\n');
        ASSERT_GE(Folders.size(), 2);
        EXPECT_EQ(Folders[GivenIsHome ? 1 : 0], Given);
        // With the home folder given, index 0 must hold the program folder; with the system folder
        // given, index 1 must hold the home folder.
        EXPECT_EQ(Folders[GivenIsHome ? 0 : 1], GivenIsHome ? ProgramFolder() : HomeFolder());
    }
}

TEST_F(PluginLoader, FailuresNameTheirCause)
{
    // Execute answers with a failure code only; the text comes from the plug-in's GetLastError.
    EXPECT_EQ(Run("plug_new", QStringLiteral("Mode=throw")),
              QStringLiteral("The work failed: boom"));
    EXPECT_EQ(Run("plug_none", QString()),
              QStringLiteral("The file %1 is not a KORVANE module").arg(PluginFile("plug_none")));
    // A library outside the program folder and the plug-in list is refused, naming it.
    const String Elsewhere = Dir.File(QStringLiteral("copy.so"));
    ASSERT_TRUE(QFile::copy(PluginFile("plug_new"), Elsewhere));
    QFile::remove(LogName);
    // The same library runs from its listed place, which shows that the refusal below is due to
    // the location and not to the library.
    EXPECT_EQ(Run("plug_new", QString()).isEmpty(), true);
    QFile::remove(LogName);
    try {
        RunPluginModule(Elsewhere, String(), String(), {});
        ADD_FAILURE() << "loaded";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(),
                  QStringLiteral("The plug-in %1 is not in the program folder or the plug-in list")
                      .arg(Elsewhere));
    }
    // Both the entry and the unloading of this library write a line, so an empty log shows that no
    // code of the copy ran.
    EXPECT_TRUE(Log().isEmpty());
    // A module file's undeclared parameter stops the plug-in before it runs.
    Dir.Write(QStringLiteral("Tool.mif"), "[Modul]\nPARAMETERS=Mode;Level\n");
    // Mode is declared and passes, while Extra and Other are reported together, in capitals. A
    // name without a value counts as a parameter too, and the declared but absent Level is no
    // error.
    EXPECT_EQ(
        Run("plug_new", QStringLiteral("Mode=run;Extra=1;Other"),
            Dir.File(QStringLiteral("Tool.mif"))),
        QStringLiteral(
            "Parameter EXTRA is not declared in MIF file\r\nParameter OTHER is not declared in "
            "MIF file\r\n"));
    EXPECT_FALSE(Log().contains(QStringLiteral("Execute")));
}

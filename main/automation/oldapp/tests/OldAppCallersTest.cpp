// The routines with messages that IApp members reach, for an interactive caller and for one
// without user interface (a plug-in told to run without user interaction, or any client while the
// main window is hidden): the same results, but the messages come as the call's error
// information instead of reaching the registered dialog callback.

#include "OldAppFixture.h"

#include "automation/CallerInteraction.h"
#include "automation/PluginModule.h"
#include "cadfile/CadFileServices.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/ProgramState.h"
#include "mainwindow/FileDialogs.h"
#include "platform/automation/OleErrors.h"
#include "platform/rtl/Classes.h"
#include "symbols/Symbol.h"
#include "uicore/MessageLayout.h"

#include <QFile>
#include <QFileInfo>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

using namespace oldapptest;

namespace {

enum class TWithoutUser {
    PlugIn,
    HiddenMainWindow
};

struct OldAppCallers : OldAppFixture, ::testing::WithParamInterface<TWithoutUser> {
    std::optional<kvn::TRunWithoutUser> PlugInRun;

    void LeaveTheUser()
    {
        if (GetParam() == TWithoutUser::PlugIn)
            PlugInRun.emplace();
        else
            Form->hide();
        ASSERT_FALSE(kvn::CallerInteractive());
    }
    void ComeBack()
    {
        PlugInRun.reset();
        Form->show();
        ASSERT_TRUE(kvn::CallerInteractive());
    }
};

// The error information a caller without user gets for the boxes an interactive one saw.
QString AsShown(const QStringList& ABoxTexts)
{
    QStringList Shown;
    for (const QString& Text : ABoxTexts)
        Shown << SplitMessageLines(Text).Lines.join(u'\n');
    return Shown.join(u'\n');
}

} // namespace

TEST_P(OldAppCallers, MessagesBecomeTheErrorInformationAndResultsStay)
{
    std::int32_t H = 0;
    struct TRow {
        const char* Member;
        bool Shows; // whether the routine has a message here
        std::function<QString()> Call;
        const char* Result = nullptr; // when the row fixes it
    };
    const TRow Rows[] = {
        {"OpenProject missing file", true,
         [&] { return QString::number(App.OpenProject(Path("Missing.PRO"))); }},
        {"OpenProjectTemplate missing file", true,
         [&] { return QString::number(App.OpenProjectTemplate(Path("Missing.STD"))); }},
        {"SaveWorkFile into a missing folder", true,
         [&] {
             TDrawing* D = DrawingOf(H);
             D->SetSaved(false);
             App.SaveWorkFile(H, Path("missing/Copy.PRO"));
             return D->FileName +
                    (D->Saved() ? QStringLiteral("|saved") : QStringLiteral("|changed"));
         }},
        // The reader says nothing during the call (see OldAppQuietReader).
        {"PlaceHeader of a missing header file", false,
         [&] { return QString::number(App.PlaceHeader(0, Path("NoHeader.SYM"))); }},
        {"LoadSubDrawing of a damaged file", true,
         [&] {
             QFile File(Path("Damaged.PRO"));
             EXPECT_TRUE(File.open(QIODevice::WriteOnly));
             File.write("not a project file");
             File.close();
             return QString::number(App.LoadSubDrawing(Path("Damaged.PRO")));
         },
         "0"},
        {"RemovePage of the last page", false,
         [&] {
             App.RemovePage(0);
             return QString::number(App.GetPageCount());
         }},
        // "Save the changes?" answered Yes (the box's default): a named project is saved and
        // closes; a new one gets no file chosen (the user cancels here), so it stays open and
        // changed.
        {"CloseProject of a changed named project", true,
         [&] {
             TDrawing* D = DrawingOf(H);
             D->SetNewFile(false);
             D->SetSaved(false);
             const QString File = D->FileName;
             QFile::remove(File);
             App.CloseProject(H, true);
             return QStringLiteral("%1|%2").arg(Window(H) ? "open" : "closed",
                                                QFileInfo::exists(File) ? "saved" : "not saved");
         },
         "closed|saved"},
        {"CloseProject of a changed new project", true,
         [&] {
             SetFileDialogRunner([](TFileDialogSetup&) { return false; });
             DrawingOf(H)->SetSaved(false);
             App.CloseProject(H, true);
             SetFileDialogRunner({});
             TDocWindow* W = Window(H);
             return QStringLiteral("%1|%2").arg(W ? "open" : "closed",
                                                W && !W->Drawing()->Saved() ? "changed" : "-");
         },
         "open|changed"},
        {"CreateProject", false, [&] { return QString::number(App.CreateProject("T", "") != 0); }},
    };
    for (const TRow& Row : Rows) {
        SCOPED_TRACE(Row.Member);
        // Each run starts from a project of its own (an open may close the one before, which
        // would ask about its changes).
        auto Fresh = [&] {
            if (TDocWindow* W = Window(H))
                W->Drawing()->SetSaved(true);
            H = NewProject("Main.PRO");
        };
        Fresh();
        Messages.clear();
        kvn::ClearErrorInfo();
        const QString Interactive = Row.Call();
        const QStringList Seen = Messages;
        if (Row.Result) {
            EXPECT_EQ(Interactive, QString::fromLatin1(Row.Result));
        }
        EXPECT_EQ(!Seen.isEmpty(), Row.Shows) << Seen.join(u'\n').toStdString();
        EXPECT_TRUE(kvn::ErrorInfoDescription().isEmpty());

        Fresh();
        Messages.clear();
        kvn::SetErrorInfo(QStringLiteral("of an earlier call"), QString());
        LeaveTheUser();
        const QString WithoutUser = Row.Call();
        ComeBack();
        EXPECT_EQ(WithoutUser, Interactive);
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
        // The call's own: an earlier call's is gone also when there was no message.
        EXPECT_EQ(kvn::ErrorInfoDescription(), Row.Shows ? AsShown(Seen) : QString());
        if (Row.Shows) {
            EXPECT_EQ(kvn::ErrorInfoSource(), ProgramTitle());
        }
    }
}

// A routine that would let the user choose a file (the save of a changed project that an open in
// a single-document program closes) gets none for a caller without user: as if cancelled.
TEST(CallersWithoutUser, ChooseNoFile)
{
    int Chosen = 0;
    SetFileDialogRunner([&](TFileDialogSetup& ASetup) {
        ASetup.Files = QStringList{QStringLiteral("/tmp/chosen.PRO")};
        return ++Chosen, true;
    });
    TFileDialogSetup Setup;
    Setup.Save = true;
    {
        TDialogsWithoutUser WithoutUser;
        EXPECT_FALSE(RunFileDialog(Setup, nullptr));
        EXPECT_TRUE(Setup.Files.isEmpty());
    }
    EXPECT_TRUE(RunFileDialog(Setup, nullptr));
    SetFileDialogRunner({});
    EXPECT_EQ(Chosen, 1);
}

INSTANTIATE_TEST_SUITE_P(Callers, OldAppCallers,
                         ::testing::Values(TWithoutUser::PlugIn, TWithoutUser::HiddenMainWindow),
                         [](const auto& AInfo) {
                             return AInfo.param == TWithoutUser::PlugIn ? "PlugIn"
                                                                        : "HiddenMainWindow";
                         });

// A real plug-in run by the loader: told "UIInteractive=FALSE" it reads the open routine's message
// from the error information of its call; told nothing, the user sees the message.
struct OldAppPlugIns : OldAppFixture {};

TEST_F(OldAppPlugIns, ARunWithoutUserReadsTheMessageOfItsCall)
{
    const QString Plugin =
        QCoreApplication::applicationDirPath() + QStringLiteral("/plugins/plug_new.so");
    ASSERT_TRUE(QFileInfo::exists(Plugin)) << Plugin.toStdString();
    TStringList List;
    List.Add(QStringLiteral("plug_new=") + Plugin);
    Defs()->WritePluginsSection(&List);
    const QString Log = Path("plugin.log");
    mrltest::ScopedEnv LogEnv{"MRL_PLUGIN_LOG", Log};
    const QString Missing = Path("Missing.PRO");
    auto Run = [&](const QString& AParams) {
        Messages.clear();
        QFile::remove(Log);
        kvn::RunPluginModule(Plugin, QString(),
                             AParams + QStringLiteral(";Mode=open;File=") + Missing,
                             kvn::AutomationApplication());
        QFile File(Log);
        EXPECT_TRUE(File.open(QIODevice::ReadOnly));
        for (const QString& Line : QString::fromUtf8(File.readAll()).split(u'\n'))
            if (Line.startsWith(QStringLiteral("OpenProject")))
                return Line;
        return QString();
    };
    const QString Shown = Run(QStringLiteral("UIInteractive=TRUE"));
    ASSERT_FALSE(Messages.isEmpty());
    const QString Message = AsShown(Messages).replace(u'\n', u'|');
    EXPECT_TRUE(Message.contains(QStringLiteral("Missing.PRO"))) << Message.toStdString();
    EXPECT_FALSE(Shown.contains(QStringLiteral("Missing.PRO"))) << Shown.toStdString();

    const QString Read = Run(QStringLiteral("UIInteractive=FALSE"));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
    EXPECT_EQ(Read, QStringLiteral("OpenProject 0 0 ") + Message);
    // After the run the caller is interactive again.
    EXPECT_TRUE(kvn::CallerInteractive());
}

// The members whose file reader is quiet for the call only: the header check (placed, a false
// answer, a raised failure) and the symbol loads of PlaceSymbol and PlaceDynamicSymbol. After
// each, the window's ordinary load shows the reader's message again.
struct OldAppQuietReader : OldAppFixture {};

TEST_F(OldAppQuietReader, ItsMessagesAreOffForTheCallOnly)
{
    const std::int32_t H = NewProject("Main.PRO");
    const QString Header = mrltest::SourceDir() + QStringLiteral("/data/Symbols/TITLE_A3.SYM");
    {
        // The project has the header's data fields: its check asks nothing.
        std::unique_ptr<TGdrSymbol> Loaded(Window(H)->LoadSymbol(Header, false));
        ASSERT_NE(Loaded, nullptr);
        ASSERT_TRUE(DrawingOf(H)->CheckProjectAndPageDataFields(true, Loaded.get(), false));
    }
    const QString Raising = Path("Raising.DXF");
    {
        QFile File(Raising);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    }
    const TCadFileServices Services = CadFileServices();
    TCadFileServices Throwing = Services;
    Throwing.ImportDwgDxf = [](const String&, TDrawing*, TDocPage*, bool, TObject*, bool) -> bool {
        throw std::runtime_error("import failed");
    };
    struct TRow {
        const char* Call;
        std::function<QString()> Run;
        const char* Result;
    };
    const TRow Rows[] = {
        {"PlaceHeader of a header file",
         [&] { return QString::number(App.PlaceHeader(0, Header)); }, "1"},
        {"PlaceHeader of a missing file",
         [&] { return QString::number(App.PlaceHeader(0, Path("NoHeader.SYM"))); }, "0"},
        {"PlaceHeader whose check raises",
         [&] {
             SetCadFileServices(Throwing);
             QString Result = QStringLiteral("returned");
             try {
                 App.PlaceHeader(0, Raising);
             } catch (const std::exception&) {
                 Result = QStringLiteral("raised");
             }
             SetCadFileServices(Services);
             return Result;
         },
         "raised"},
        {"PlaceSymbol of a missing file",
         [&] { return QString::number(App.PlaceSymbol(Path("NoSymbol.SYM"), 0, 0, 0, 0, 0)); },
         "0"},
        {"PlaceDynamicSymbol of a missing file",
         [&] {
             return QString::number(
                 App.PlaceDynamicSymbol(Path("NoSymbol.SYM"), 0, 0, 0, 0, 0, Array({1, 1})));
         },
         "0"},
    };
    for (const TRow& Row : Rows) {
        SCOPED_TRACE(Row.Call);
        Messages.clear();
        EXPECT_EQ(Row.Run(), QString::fromLatin1(Row.Result));
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
        std::unique_ptr<TGdrSymbol> None(Window(H)->LoadSymbol(Path("Other.SYM"), false));
        EXPECT_EQ(None, nullptr);
        EXPECT_EQ(Messages.size(), 1);
        EXPECT_TRUE(!Messages.isEmpty() && Messages.last().contains(QStringLiteral("Other.SYM")))
            << Messages.join(u'\n').toStdString();
    }
    QString Placed;
    App.GetHeaderFileName(0, Placed);
    EXPECT_TRUE(Placed.endsWith(QStringLiteral("TITLE_A3.SYM"), Qt::CaseInsensitive))
        << Placed.toStdString();
}

// Fresh settings name the program folder as symbol folder; the header named without folder is
// the library's beside it.
TEST_F(OldAppQuietReader, PlaceHeaderFindsABareNameInTheShippedLibrary)
{
    NewProject("Main.PRO");
    for (const char* Name : {"TITLE_A3.SYM", "title_a3"}) {
        SCOPED_TRACE(Name);
        App.PlaceHeader(0, QString());
        EXPECT_EQ(App.PlaceHeader(0, QString::fromLatin1(Name)), 1);
        QString Placed;
        App.GetHeaderFileName(0, Placed);
        EXPECT_EQ(QFileInfo(Placed).fileName().toUpper(), QStringLiteral("TITLE_A3.SYM"));
    }
    EXPECT_EQ(App.PlaceHeader(0, QStringLiteral("NO_SUCH_HEADER")), 0);
}

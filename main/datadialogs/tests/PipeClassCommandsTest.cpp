// The pipe-class commands of the document window over the test provider, loaded by path, and
// a copy of the sample component database read through the program's database library.

#include "datadialogs/PipeClassCommands.h"
#include "commandcontrol/DocumentWindow.h"
#include "database/library/client/KvnDBDlg.h"
#include "datadialogs/DataDialogLayout.h"
#include "datadialogs/PipeClassDialog.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "foundation/IniHelpers.h"
#include "foundation/Language.h"
#include "library/tests/LibraryTestSupport.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/docwindow/tests/DocWindowTestHost.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "selection/SelectStatus.h"
#include "tests/testmain/TestSupport.h"

#include <QListWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A window on one page with a pipe line; the browser records that it was asked for.
class PipeClassCommandsTest : public testing::Test {
protected:
    // The host is set before the window is built and removed after it is gone, so the window has
    // one for its whole life.
    PipeClassCommandsTest()
    {
        SetDocWindowHost(&Host);
        Window = std::make_unique<TDocWindow>();
        TDrawing& D = *Window->Drawing();
        TDocPage* P = doctest::AddNamedPage(D, {"-K1"});
        // The page number is the list index plus one.
        Window->ChangePage(D.Pages()->IndexOf(P) + 1, false, false);
        // Pipe is a bare pointer that the fixture does not delete: the line is handed to the page,
        // and its texts to the line.
        Pipe = new TGdrLine(2, ls_Solid, 250, 0, 0);
        Pipe->AddLinePoint({0, 0, 0});
        Pipe->AddLinePoint({10000, 0, 0});
        Pipe->SetLineTexts(new TLineTexts(D.DefTexts()));
        P->InsertLine(Pipe);
        SavedSources = SymbolSourceServices();
        // Works on a copy in which only OpenSymbolMenu is replaced, so the other services stay as
        // they were. The lambda holds this fixture, which is why the destructor has to put the
        // saved set back.
        TSymbolSourceServices Sources = SavedSources;
        Sources.OpenSymbolMenu = [this](TDocWindow& AWindow, bool AWithDatabase) {
            Opened.push_back({&AWindow, AWithDatabase});
        };
        SetSymbolSourceServices(std::move(Sources));
        // Messages that a test did not queue are answered with 1; the tests read them afterwards
        // through Messages().
        Answerer.AnswerOtherMessages(1);
    }
    ~PipeClassCommandsTest() override
    {
        SetSymbolSourceServices(SavedSources);
        Window.reset();
        SetDocWindowHost(nullptr);
    }
    // Replaces the provider entry that Settings starts each test with.
    static void SetProvider(const String& AFile)
    {
        EXPECT_TRUE(WriteIniString(datadlg::UserIniFile(), QStringLiteral("PipeClasses"),
                                   QStringLiteral("Provider"), AFile));
    }
    // The pipe choice travels in the line's symbol function text and the diameter in its symbol
    // type text. Both are overwritten on each call, and the line becomes the selected one.
    void SelectPipe(const char* ASpec, const char* ADn)
    {
        Pipe->LineTexts()->SetSymbFunction(QString::fromUtf8(ASpec));
        Pipe->LineTexts()->SetSymbType(QString::fromUtf8(ADn));
        Window->SelectStatus()->CurLine = Pipe;
    }
    // The message texts asked since the last call.
    QStringList Messages()
    {
        // Seen moves past everything asked so far, forms included, so the next call starts after
        // them although only messages are returned.
        QStringList R;
        for (std::size_t I = Seen; I < Answerer.Asked().size(); ++I)
            if (Answerer.Asked()[I].Kind == TDialogKind::Message)
                R << Answerer.Asked()[I].Text;
        Seen = Answerer.Asked().size();
        return R;
    }

    // PIPE_STUB_FILE expands to a string literal, which the compiler joins into the ini text.
    modeltest::TTestSettings Settings{
        QStringLiteral("[PipeClasses]\nProvider=" PIPE_STUB_FILE "\n")};
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
    doctest::TSpyHost Host;
    std::unique_ptr<TDocWindow> Window;
    TGdrLine* Pipe = nullptr;
    TSymbolSourceServices SavedSources;
    // One entry for each request to open the browser: the window and whether the database was
    // wanted.
    std::vector<std::pair<TDocWindow*, bool>> Opened;
    std::size_t Seen = 0;
};

} // namespace

TEST_F(PipeClassCommandsTest, ALinesPipeClassNarrowsTheDatabaseOrSaysWhyNot)
{
    // Declared before the database is opened, so the folder outlives its use.
    mrltest::TempDir Db;
    ASSERT_TRUE(librarytest::OpenSampleDatabase(Db.Path()));
    // An empty Message stands for no message at all.
    struct TCase {
        const char *Spec, *Dn;
        bool Opens;
        QString Message;
    } Cases[] = {
        // The provider's article is in the database: the browser opens on it.
        {"SAMPLE", "BRA-Q1003", true, QString()},
        // Articles the database does not hold.
        {"SAMPLE", "NO-SUCH-ARTICLE", false, GetLanguageText(4105)},
        {"PN16; Material=Steel", "DN25", false, GetLanguageText(4105)},
        // No pipe choice or no diameter: the provider is not asked and gives nothing.
        {"", "DN25", false, GetLanguageText(4104)},
        {"PN16", "", false, GetLanguageText(4104)},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(std::string(C.Spec) + "/" + C.Dn);
        // The first case ends with the symbol tool, so without this reset the refused cases would
        // start from it and the check for an unchanged tool would fail.
        Window->ChangeCommand(c_Line, false);
        Opened.clear();
        SelectPipe(C.Spec, C.Dn);
        EXPECT_EQ(PlaceFromPipeClass(*Window), C.Opens);
        EXPECT_EQ(Messages(), C.Message.isEmpty() ? QStringList() : QStringList{C.Message});
        // ASSERT ends the test on a mismatch, so Opened[0] below is not read from an empty list.
        ASSERT_EQ(Opened.size(), C.Opens ? 1u : 0u);
        if (C.Opens) {
            EXPECT_EQ(Opened[0].first, Window.get());
            EXPECT_TRUE(Opened[0].second) << "with the database";
            EXPECT_EQ(Window->CurCommand(), c_Symbol);
        } else {
            EXPECT_EQ(Window->CurCommand(), c_Line) << "a refused command changes no tool";
        }
    }
    // The database lies in the folder of Db, so it is closed before that folder goes away.
    librarytest::CloseDatabase();
}

TEST_F(PipeClassCommandsTest, WithoutALineOrAProviderNothingOpensAndTheErrorIsShown)
{
    // SelectPipe has not run yet, so there is no current line; the command returns false without
    // even a message.
    EXPECT_FALSE(PlaceFromPipeClass(*Window)) << "no line selected";
    EXPECT_TRUE(Messages().isEmpty());

    // The entry changes after the window was built, so the command has to look it up when it is
    // called.
    SetProvider(QStringLiteral("/nonexistent/PipeClassProvider.so"));
    SelectPipe("PN16; Material=Steel", "DN25");
    EXPECT_FALSE(PlaceFromPipeClass(*Window));
    const QStringList Shown = Messages();
    ASSERT_EQ(Shown.size(), 1);
    // The message is a fixed heading, a carriage return and then the loader's reason, which has to
    // name the path that failed.
    EXPECT_TRUE(Shown[0].startsWith(QStringLiteral("PipeClass Api Error:\r")))
        << Shown[0].toStdString();
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("/nonexistent/PipeClassProvider.so")))
        << Shown[0].toStdString();
    EXPECT_TRUE(Opened.empty());
}

TEST_F(PipeClassCommandsTest, TheDialogsChoiceOpensTheBrowserAndCancelLeavesTheToolAlone)
{
    // The handler table is shared by the whole program, so the test keeps the registered state and
    // restores it at the end.
    const TDocHandlerTable KeptHandlers = RegisteredDocHandlers();
    RegisterPipeClassCommands();
    struct TCase {
        int Answer;
        bool Opens;
    } Cases[] = {{2, false}, {1, true}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Answer);
        Window->ChangeCommand(c_Line, false);
        // Cleared after the tool change, so that a repaint request seen later comes from the
        // command under test.
        Window->SetDrawingNeedToBeRePainted(false);
        Opened.clear();
        // The handler fills these while the form is open. Checking them after the call also
        // catches a form that never came up, since Style would still be 0.
        int Style = 0;
        String Class, Dn;
        Answerer.Then(TDialogKind::Form, C.Answer, [&](TDialogRequest& R) {
            auto* F = qobject_cast<TPipeClassDialog*>(R.Form);
            ASSERT_TRUE(F);
            Style = F->Style();
            // Setting a row in code is not a click, so the click method is called by hand. The
            // class comes first because the diameters offered depend on it.
            F->PipeClassListBox->setCurrentRow(0);
            F->PipeClassListBoxClick();
            F->DNListBox->setCurrentRow(0);
            F->DNListBoxClick();
            Class = F->PipeClass();
            Dn = F->DN();
        });
        // Through the window's handler, as the menu item calls it.
        CallDocHandler(Window.get(), QStringLiteral("FunctionsDravoPipeClassDBMenuClick"), nullptr);
        EXPECT_EQ(Answerer.Pending(), 0);
        EXPECT_EQ(Style, 2) << "with the combinations";
        EXPECT_EQ(Class, QStringLiteral("PN16"));
        EXPECT_EQ(Dn, QStringLiteral("DN25"));
        ASSERT_EQ(Opened.size(), C.Opens ? 1u : 0u);
        EXPECT_EQ(Window->CurCommand(), C.Opens ? c_Symbol : c_Line);
        EXPECT_EQ(Window->DrawingNeedToBeRePainted(), C.Opens);
        if (C.Opens) {
            EXPECT_TRUE(Opened[0].second);
        }
    }
    // The line command goes through the handler too.
    SelectPipe("SAMPLE", "");
    CallDocHandler(Window.get(), QStringLiteral("FunctionsDravoPlaceFromPipeClassClick"), nullptr);
    // value(0) gives an empty text when no message was shown, so a missing message fails the
    // comparison and not the index access.
    EXPECT_EQ(Messages().value(0), GetLanguageText(4104));
    RestoreDocHandlers(KeptHandlers);
}

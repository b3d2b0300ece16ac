// Tool applications run through the built KvnAppIn.so and the sample tool against the shipped
// sample project.

#include "mainwindow/control/tests/ControlTestSupport.h"

#include "docwindow/DocWindow.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"
#include "libraries/appinterface/AppInterfaceAbi.h"
#include "main/model/tests/ModelTestSupport.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ToolApplications.h"
#include "mainwindow/ToolsMenu.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/Classes.h"
#include "project/document/DocPage.h"
#include "project/document/DocPages.h"
#include "project/document/Drawing.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "tests/testmain/TestSupport.h"
#include "uikit/core/Dialogs.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <unistd.h>

using namespace controltest;
using namespace appin;

namespace {

struct ToolApplicationTest : ::testing::Test {
    TProgramFolder Folder;
    mrltest::TempDir Dir;
    std::unique_ptr<TMainForm> Form;
    TDocWindow* Doc = nullptr;
    QStringList Messages;

    void SetUp() override
    {
        SetDialogAnswerer([this](TDialogRequest& ARequest) {
            Messages << ARequest.Text;
            ARequest.Result = 1;
        });
        SetPlainMessageHandler([this](const String& AText) { Messages << AText; });
        ASSERT_TRUE(CreateCmdCtrl());
        modeltest::StrokeFont();
        QFile Sample(qEnvironmentVariable("MRL_SOURCE_DIR") +
                     QStringLiteral("/data/Samples/MotorStarter.PRO"));
        ASSERT_TRUE(Sample.open(QIODevice::ReadOnly));
        Dir.Write(QStringLiteral("MotorStarter.PRO"), Sample.readAll());
        Form = std::make_unique<TMainForm>();
        Form->FormCreate();
        // Painting wants a window of a real size.
        Form->resize(1400, 900);
        Form->show();
        Doc = Form->OpenFile(Dir.File(QStringLiteral("MotorStarter.PRO")), ls_Project, false, true,
                             true);
        ASSERT_NE(Doc, nullptr);
        RegisterToolApplications();
    }
    void TearDown() override
    {
        Form.reset();
        FreeCmdCtrl();
        SetToolApplications({});
        SetPlainMessageHandler({});
        SetDialogAnswerer({});
    }
    TDrawing& Drawing() const { return *Doc->Drawing(); }
    // A definition that runs the sample tool with the operations.
    String Definition(const QString& AOps, uint32_t AExport, uint32_t AImport,
                      const QString& AFields, const QString& AExtra = QString()) const
    {
        const QString Tool = ProgramFolder() + QStringLiteral("kvnsampletool");
        const QString Text = QStringLiteral("Program=%1\nParameters=%EXCHANGE% %2\nExport=%3\n"
                                            "Import=%4\nFields=%5\n%6")
                                 .arg(Tool, AOps)
                                 .arg(AExport)
                                 .arg(AImport)
                                 .arg(AFields, AExtra);
        Dir.Write(QStringLiteral("tool.pai"), Text.toUtf8());
        return Dir.File(QStringLiteral("tool.pai"));
    }
    static QString Exchange(const char* AName)
    {
        QString Base = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (Base.isEmpty())
            Base = qEnvironmentVariable("TMPDIR", QStringLiteral("/tmp"));
        return QStringLiteral("%1/kvnappin-%2/%3").arg(Base).arg(getpid()).arg(AName);
    }
    static QStringList Calls()
    {
        QFile Log(Exchange("calls.log"));
        if (!Log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(Log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    TGdrSymbol* FirstNamedSymbol() const
    {
        for (int P = 0; P < Drawing().Pages()->Count(); ++P) {
            TDocPage* Page = Drawing().Pages()->Page(P);
            for (int I = 0; Page->Symbols() && I < Page->Symbols()->Count(); ++I)
                if (TGdrSymbol* S = Page->Symbols()->Symbol(I);
                    S->SymbolTexts() && !S->SymbolTexts()->Name().isEmpty() && S->LibType())
                    return S;
        }
        return nullptr;
    }
};

// Symbols, title and pages go out; the tool's renames and titles come back; the idle lock goes.
TEST_F(ToolApplicationTest, ChangesOfTheSampleToolLandInTheDrawing)
{
    TGdrSymbol* Symbol = FirstNamedSymbol();
    ASSERT_NE(Symbol, nullptr);
    const String OldName = Symbol->SymbolTexts()->Name();
    const String Question = QStringLiteral("Customer");
    Drawing().ProjectAskData()->Add(Question);
    Drawing().SetSaved(true);
    Form->RunToolApplication(Definition(
        QStringLiteral("name=%1:Renamed title=FromTheTool pagetitle=0:Cover "
                       "ask=%2:Plant ask=Unknown:Ignored")
            .arg(OldName, Question),
        kb_Export | kb_Symbols | kb_ProjectTitle | kb_Pages | kb_ApplyChanges | kb_AskData,
        kb_Symbols | kb_Pages | kb_AskData, QStringLiteral("4,89,85")));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    EXPECT_EQ(Symbol->SymbolTexts()->Name(), QStringLiteral("Renamed"));
    EXPECT_EQ(Drawing().Title(), QStringLiteral("FromTheTool"));
    EXPECT_EQ(Drawing().Pages()->Page(0)->Title(), QStringLiteral("Cover"));
    const int At = Drawing().ProjectAskData()->IndexOf(Question);
    EXPECT_EQ(Drawing().ProjectUserData()->Strings(At), QStringLiteral("Plant"));
    EXPECT_EQ(Drawing().ProjectAskData()->IndexOf(QStringLiteral("Unknown")), -1);
    EXPECT_FALSE(Drawing().Saved());
    EXPECT_FALSE(Form->InIdle());
    // Title and pages share one frame: begin with the title's bit, end with the pages'.
    const QStringList Frames = Calls().filter(QRegularExpression(QStringLiteral("^(begin|end)")));
    EXPECT_EQ(Frames, (QStringList{QStringLiteral("begin 1"), QStringLiteral("end 1"),
                                   QStringLiteral("begin 512"), QStringLiteral("end 1024"),
                                   QStringLiteral("begin 65536"), QStringLiteral("end 65536")}));
    EXPECT_EQ(Calls().count(QStringLiteral("written 1024")), Drawing().Pages()->Count());
}

// -3/-3 with the create flag adds a page and a symbol of the named type; -2/-2 names it.
TEST_F(ToolApplicationTest, CreatedSymbolOnANewPageIsChangedByTheNextRecord)
{
    TGdrSymbol* Model = FirstNamedSymbol();
    ASSERT_NE(Model, nullptr);
    const String Type = Model->LibType()->LibName();
    const int Pages = Drawing().Pages()->Count();
    Form->RunToolApplication(Definition(QStringLiteral("create=%1:NEW1").arg(Type),
                                        kb_Export | kb_ApplyChanges, kb_Symbols,
                                        QStringLiteral("4,16")));
    ASSERT_EQ(Drawing().Pages()->Count(), Pages + 1);
    TDocPage* Added = Drawing().Pages()->Page(Pages);
    EXPECT_EQ(Added->PageNumber(), String::number(Pages + 1));
    ASSERT_EQ(Added->SymbolCount(), 1);
    TGdrSymbol* Made = Added->Symbols()->Symbol(0);
    EXPECT_EQ(Made->LibType()->LibName(), Type);
    EXPECT_EQ(Made->SymbolTexts() ? Made->SymbolTexts()->Name() : String(), QStringLiteral("NEW1"));
}

// Records naming nothing, an unknown type and a cut record change nothing and read no further.
TEST_F(ToolApplicationTest, RecordsThatNameNothingAreSkipped)
{
    TGdrSymbol* Symbol = FirstNamedSymbol();
    ASSERT_NE(Symbol, nullptr);
    const String Name = Symbol->SymbolTexts()->Name();
    const int Pages = Drawing().Pages()->Count();
    QStringList Log;
    SetLogSink([&Log](const String& AText) { Log << AText; });
    Form->RunToolApplication(Definition(QStringLiteral("create=NoSuchType:X text=99999:Far cut"),
                                        kb_Export | kb_ApplyChanges, kb_Symbols | kb_Texts,
                                        QStringLiteral("4,16,44")));
    SetLogSink({});
    EXPECT_EQ(Symbol->SymbolTexts()->Name(), Name);
    // The new page of the first record stays (it was asked for); its symbol could not be made.
    EXPECT_EQ(Drawing().Pages()->Count(), Pages + 1);
    EXPECT_EQ(Log.filter(QStringLiteral("names no object")).size(), 3)
        << Log.join(u'|').toStdString();
    EXPECT_EQ(Log.filter(QStringLiteral("unreadable")).size(), 1);
}

// A request program chooses the export flags; without the request bit the loop ends.
TEST_F(ToolApplicationTest, RequestProgramSetsTheExportFlags)
{
    const QString Tool = ProgramFolder() + QStringLiteral("kvnsampletool");
    Form->RunToolApplication(Definition(QStringLiteral("title=Asked"),
                                        kb_Export | kb_RequestProgram, kb_Pages,
                                        QStringLiteral("89"),
                                        QStringLiteral("RequestProgram=%1\nRequestFlags=%2\n")
                                            .arg(Tool)
                                            .arg(kb_Export | kb_ProjectTitle | kb_ApplyChanges)));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    EXPECT_EQ(Drawing().Title(), QStringLiteral("Asked"));
    EXPECT_TRUE(Calls().contains(QStringLiteral("begin 512")));
}

TEST_F(ToolApplicationTest, MissingOrWrongLibrary)
{
    mrltest::TempDir Other;
    const String Old = ProgramFolder();
    SetProgramFolder(Other.Path() + u'/');
    const String Pai = Definition(QString(), kb_Export, 0, QString());
    Form->RunToolApplication(Pai);
    EXPECT_EQ(Messages, QStringList{QStringLiteral(
                            "Can't find KvnAppIn.DLL. Please Make sure the file is in the "
                            "application directory and try again!")});
    // A library without the version routine counts as version 0.
    QFile::copy(Old + QStringLiteral("ORMID.so"), Other.File(QStringLiteral("KvnAppIn.so")));
    Messages.clear();
    Form->RunToolApplication(Pai);
    SetProgramFolder(Old);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("Expected version 1.01, DLL version 0.00")))
        << Messages[0].toStdString();
    EXPECT_FALSE(Form->InIdle());
}

} // namespace

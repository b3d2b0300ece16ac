// Tool applications run through the built KvnAppIn.so and the sample tool against the shipped
// sample project.

#include "commandcontrol/tests/ControlTestSupport.h"

#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "editing/WindowUndo.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"
#include "libraries/appinterface/AppInterfaceAbi.h"
#include "main/model/tests/ModelTestSupport.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ToolApplications.h"
#include "mainwindow/ToolsMenu.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/Classes.h"
#include "selection/SelectStatus.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sys/wait.h>
#include <unistd.h>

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
    TTextSink OldMessages;

    void SetUp() override
    {
        SetDialogAnswerer([this](TDialogRequest& ARequest) {
            Messages << ARequest.Text;
            ARequest.Result = 1;
        });
        // Kept before the first ASSERT, because TearDown runs even when SetUp stops on a failure
        // and would otherwise put back an empty handler.
        OldMessages = PlainMessageHandler();
        SetPlainMessageHandler([this](const String& AText) { Messages << AText; });
        ASSERT_TRUE(CreateCmdCtrl());
        modeltest::StrokeFont();
        // MRL_SOURCE_DIR must name the source tree; without it the path starts at /data, the file
        // does not open and the test stops here.
        QFile Sample(qEnvironmentVariable("MRL_SOURCE_DIR") +
                     QStringLiteral("/data/Samples/MotorStarter.PRO"));
        ASSERT_TRUE(Sample.open(QIODevice::ReadOnly));
        // The tests work on a copy, so the changes they make can't reach the shipped sample.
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
        // The form goes first, while the command control and the handlers are still in place, so
        // messages from its closing are still caught. Doc must not be used after this.
        Form.reset();
        FreeCmdCtrl();
        SetToolApplications({});
        SetPlainMessageHandler(OldMessages);
        // Both handlers capture this fixture and must not outlive it.
        SetDialogAnswerer({});
    }
    // Doc is not checked here; SetUp has asserted it before a test body can run.
    TDrawing& Drawing() const { return *Doc->Drawing(); }
    // A definition that runs the sample tool with the operations.
    String Definition(const QString& AOps, uint32_t AExport, uint32_t AImport,
                      const QString& AFields, const QString& AExtra = QString()) const
    {
        const QString Tool = ProgramFolder() + QStringLiteral("kvnsampletool");
        // The first arg call fills %1 and %2 together, and the later ones take the lowest marker
        // left, so %3 gets the export flags and %4 the import flags. A marker still open in AOps
        // would be filled by those calls too, so callers complete their operations first.
        // %EXCHANGE% is no marker for arg and reaches the file as it stands.
        const QString Text = QStringLiteral("Program=%1\nParameters=%EXCHANGE% %2\nExport=%3\n"
                                            "Import=%4\nFields=%5\n%6")
                                 .arg(Tool, AOps)
                                 .arg(AExport)
                                 .arg(AImport)
                                 .arg(AFields, AExtra);
        // Each call overwrites the same file, so a test has one definition at a time.
        Dir.Write(QStringLiteral("tool.pai"), Text.toUtf8());
        return Dir.File(QStringLiteral("tool.pai"));
    }
    static QString Exchange(const char* AName)
    {
        // Has to arrive at the same folder as the library, or the helpers below find nothing. With
        // XDG_RUNTIME_DIR as /run/user/1000 and process 4321, calls.log is
        // /run/user/1000/kvnappin-4321/calls.log; an unset or empty variable leads on to TMPDIR
        // and then /tmp.
        QString Base = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (Base.isEmpty())
            Base = qEnvironmentVariable("TMPDIR", QStringLiteral("/tmp"));
        return QStringLiteral("%1/kvnappin-%2/%3").arg(Base).arg(getpid()).arg(AName);
    }
    static QStringList Calls()
    {
        QFile Log(Exchange("calls.log"));
        // No log reads as no calls, so a test that expects calls fails on its comparison rather
        // than here.
        if (!Log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(Log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    // How many records of the kind the library holds from the last export.
    static qint64 Records(uint32_t AKind)
    {
        // The count comes from the file size alone. A missing file has size 0 and counts as no
        // records, and the division drops a cut last record: 130 bytes of 64-byte records make 2.
        return QFileInfo(Exchange(QString::number(AKind).toUtf8().constData()) +
                         QStringLiteral(".rec"))
                   .size() /
               qint64(RecordSize(AKind));
    }
    // R must be the record type that belongs to AKind, since the bytes are read straight into it
    // and nothing checks the match.
    template <class R> static std::vector<R> Exported(uint32_t AKind)
    {
        std::vector<R> Result;
        QFile In(Exchange(QString::number(AKind).toUtf8().constData()) + QStringLiteral(".rec"));
        if (!In.open(QIODevice::ReadOnly))
            return Result;
        R Record;
        // A short read ends the loop, so a cut last record is left out, as it is in Records.
        while (In.read(reinterpret_cast<char*>(&Record), sizeof Record) == sizeof Record)
            Result.push_back(Record);
        return Result;
    }
    TGdrSymbol* FirstNamedSymbol() const
    {
        // The symbol needs a name, for the tool to find it by, and a library type, for the tests
        // that create another of its type. Pages may lack a symbol list. The result is null when
        // nothing fits, so callers assert it.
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
    // The tool answers two questions; only this one exists in the project, so the other answer
    // must be dropped without adding a question.
    Drawing().ProjectAskData()->Add(Question);
    // Marked as saved, so that the later check shows the run itself made the drawing count as
    // changed.
    Drawing().SetSaved(true);
    // The import flags leave out kb_ProjectTitle, yet the title comes back: it is covered by
    // kb_Pages, whose frame it shares.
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
    // Questions and answers are parallel lists, so the index of the question finds its answer.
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
    // One record is written for each page; the title in the same frame does not add to this count.
    EXPECT_EQ(Calls().count(QStringLiteral("written 1024")), Drawing().Pages()->Count());
}

// -3/-3 with the create flag adds a page and a symbol of the named type; -2/-2 names it.
TEST_F(ToolApplicationTest, CreatedSymbolOnANewPageIsChangedByTheNextRecord)
{
    // Only lends the name of a type the drawing surely has; the symbol itself is not touched.
    TGdrSymbol* Model = FirstNamedSymbol();
    ASSERT_NE(Model, nullptr);
    const String Type = Model->LibType()->LibName();
    const int Pages = Drawing().Pages()->Count();
    // No kind is exported here, only the import of symbols is on, so the creation does not depend
    // on symbols having gone out.
    Form->RunToolApplication(Definition(QStringLiteral("create=%1:NEW1").arg(Type),
                                        kb_Export | kb_ApplyChanges, kb_Symbols,
                                        QStringLiteral("4,16")));
    ASSERT_EQ(Drawing().Pages()->Count(), Pages + 1);
    // Page indexes start at 0 and page numbers at 1: with 3 pages before, the new page has index 3
    // and number 4.
    TDocPage* Added = Drawing().Pages()->Page(Pages);
    EXPECT_EQ(Added->PageNumber(), String::number(Pages + 1));
    ASSERT_EQ(Added->SymbolCount(), 1);
    TGdrSymbol* Made = Added->Symbols()->Symbol(0);
    EXPECT_EQ(Made->LibType()->LibName(), Type);
    // Without texts the comparison gets an empty name and fails, where a null pointer would end
    // the whole test program.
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
    // The sink refers to the local Log, so it has to be taken out before the test returns.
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
    // The definition's own export flags carry neither the title nor kb_ApplyChanges; both come
    // from RequestFlags.
    Form->RunToolApplication(Definition(QStringLiteral("title=Asked"),
                                        kb_Export | kb_RequestProgram, kb_Pages,
                                        QStringLiteral("89"),
                                        QStringLiteral("RequestProgram=%1\nRequestFlags=%2\n")
                                            .arg(Tool)
                                            .arg(kb_Export | kb_ProjectTitle | kb_ApplyChanges)));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    EXPECT_EQ(Drawing().Title(), QStringLiteral("Asked"));
    // 512 is the title's frame, which can only be there if the requested flags replaced the
    // definition's.
    EXPECT_TRUE(Calls().contains(QStringLiteral("begin 512")));
}

// Every kind goes out in the fixed order, each object once, joins by their page's groups.
TEST_F(ToolApplicationTest, EveryKindGoesOutInItsOrderWithItsObjects)
{
    TReferenceIDs* Ids = Drawing().ReferenceIDs();
    ASSERT_NE(Ids, nullptr);
    // One designation of each aspect, so that the order of the aspects can be checked at the end.
    Ids->AddID(asFunction, QStringLiteral("=A1"), QStringLiteral("Drives"));
    Ids->AddID(asLocation, QStringLiteral("+B2"), QStringLiteral("Cabinet"));
    // This is the order of the export, not of the bit values: kb_SymbolDataFields is 4096 and
    // stands before kb_LibTypeTexts with 128. The same array builds the flags and the expected
    // frames, so a new kind must be put in at its place in the export.
    const uint32_t Kinds[] = {kb_Symbols,    kb_Connections,  kb_SymbolDataFields,  kb_Lines,
                              kb_LinePoints, kb_Texts,        kb_PageDataFields,    kb_Arcs,
                              kb_LibTypes,   kb_LibTypeTexts, kb_LibTypeDataFields, kb_ProjectTitle,
                              kb_Pages,      kb_AskData,      kb_RefDesignations};
    uint32_t Flags = kb_Export;
    for (uint32_t K : Kinds)
        Flags |= K;
    // The import flags are 0 and kb_ApplyChanges is missing, so the drawing stays as it is and can
    // be counted afterwards.
    Form->RunToolApplication(Definition(QString(), Flags, 0, QString()));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    QStringList Expected;
    // kb_Pages gets no begin of its own, because the title's frame ends with its bit; the 15 kinds
    // thus make 14 frames, or 28 lines.
    for (uint32_t K : Kinds)
        if (K != kb_Pages)
            Expected << QStringLiteral("begin %1").arg(K)
                     << QStringLiteral("end %1").arg(K == kb_ProjectTitle ? kb_Pages : K);
    const QStringList Frames = Calls().filter(QRegularExpression(QStringLiteral("^(begin|end)")));
    EXPECT_EQ(Frames, Expected);

    // Counted from the drawing itself, so the comparison does not rest on the export's own idea of
    // how many objects there are. Lists that a page may lack are tested before use.
    qint64 Symbols = 0, Pins = 0, Lines = 0, Points = 0, Arcs = 0;
    for (int P = 0; P < Drawing().Pages()->Count(); ++P) {
        TDocPage* Page = Drawing().Pages()->Page(P);
        Symbols += Page->SymbolCount();
        for (int I = 0; I < Page->SymbolCount(); ++I)
            if (const TConnections* C = Page->Symbols()->Symbol(I)->Connections())
                Pins += C->Count();
        for (int I = 0; Page->Lines() && I < Page->Lines()->Count(); ++I) {
            ++Lines;
            Points += Page->Lines()->Line(I)->Count();
        }
        Arcs += Page->Arcs() ? Page->Arcs()->Count() : 0;
    }
    // Without pins and points the comparisons below would hold as 0 against 0 and show nothing.
    ASSERT_GT(Pins, 0);
    ASSERT_GT(Points, 0);
    EXPECT_EQ(Records(kb_Symbols), Symbols);
    EXPECT_EQ(Records(kb_Connections), Pins);
    EXPECT_EQ(Records(kb_Lines), Lines);
    EXPECT_EQ(Records(kb_LinePoints), Points);
    EXPECT_EQ(Records(kb_Arcs), Arcs);
    EXPECT_GT(Records(kb_LibTypes), 0);
    // Each point names the group of its page's join list (-1 for none).
    int Joined = 0;
    for (const TPointRecord& R : Exported<TPointRecord>(kb_LinePoints)) {
        TDocPage* Page = Drawing().Pages()->Page(R.Page);
        const TJoinPoint* Point = Page->Lines()->Line(R.Line)->Point(R.Point);
        // JoinToIndex counts groups from 1 and gives 0 for a point in none, so the record holds
        // one less: group 1 becomes 0, no group becomes -1. A page without a join list also gives
        // -1.
        ASSERT_EQ(R.Join, Page->Joins() ? Page->Joins()->JoinToIndex(Point) - 1 : -1);
        EXPECT_EQ(R.X, Point->X);
        // Adds 1 for each point that has a group; if every record held -1, the loop alone would
        // not show that groups are ever found.
        Joined += R.Join >= 0;
    }
    EXPECT_GT(Joined, 0) << "the sample's wires are joined";
    // So does each pin.
    int PinsJoined = 0;
    // A pin is found by page, symbol and connection index together, each counting from 0 within
    // the one before.
    for (const TConnectionRecord& R : Exported<TConnectionRecord>(kb_Connections)) {
        TDocPage* Page = Drawing().Pages()->Page(R.Page);
        const TJoinPoint* Pin =
            Page->Symbols()->Symbol(R.Symbol)->Connections()->GetItem(R.Connection);
        ASSERT_EQ(R.Join, Page->Joins() ? Page->Joins()->JoinToIndex(Pin) - 1 : -1);
        PinsJoined += R.Join >= 0;
    }
    EXPECT_GT(PinsJoined, 0);
    // Function aspect first, then location.
    const auto Designations = Exported<TRefDesignationRecord>(kb_RefDesignations);
    QStringList Texts;
    for (const TRefDesignationRecord& R : Designations)
        Texts << QString::fromStdString(GetShort(R.Designation));
    EXPECT_LT(Texts.indexOf(QStringLiteral("=A1")), Texts.indexOf(QStringLiteral("+B2")));
}

// The selection scope with one selected data field sends it as a page data field, no text; a
// computed field goes with its evaluated value.
TEST_F(ToolApplicationTest, ASelectedDataFieldGoesAsAPageDataField)
{
    TDocPage* Page = Doc->CurPage();
    ASSERT_NE(Page, nullptr);
    // Handed to the page further down; the test keeps the plain pointer for its checks and does
    // not delete it.
    auto* Field = new TDataField(QStringLiteral("Plant"), 0, 2500, 0, to_LB, 1,
                                 T3DLongPoint{10000, 10000, 0});
    // The two trailing spaces matter. The export cuts them, giving "Site", and the import pads the
    // new text to the old length of 6, so "Area" becomes "Area" with two spaces.
    Field->SetPreText(QStringLiteral("Site  "));
    // A computed field goes with its value, fetched as drawing fetches it.
    Field->SetDataStatus(Field->DataStatus() | ds_Computed);
    // Returns a fixed text that the field holds nowhere else, so finding it in the record proves
    // that the function was called.
    Field->DataFunction = [](const String&, Integer, Byte, TDfOptions*, TDataField*) {
        return QStringLiteral("Evaluated");
    };
    // A page may have no list of data fields yet, and the field needs one to go into.
    if (!Page->DataFieldList())
        Page->SetDataFields(new TDataFields(0));
    Page->InsertText(Field);
    TSelectStatus* Select = Doc->SelectStatus();
    // The selection is set by hand; text, highlight and page together make the field the selected
    // object.
    Select->CurText = Field;
    Select->HiLiText = true;
    Select->SelectPage = Page;
    // An operation set=32:0:Area names a kind, a record and a text, here record 0 of the page data
    // fields. Texts are asked for as well, to show that the field is not sent a second time as
    // one.
    Form->RunToolApplication(Definition(
        QStringLiteral("set=32:0:Area"), kb_Export | kb_Texts | kb_PageDataFields | kb_ApplyChanges,
        kb_PageDataFields, QStringLiteral("55"), QStringLiteral("Scope=2\n")));
    // The selection is emptied again, so that it no longer points to the field when the window
    // closes.
    Select->CurText = nullptr;
    Select->HiLiText = false;
    EXPECT_EQ(Records(kb_Texts), 0);
    ASSERT_EQ(Records(kb_PageDataFields), 1);
    EXPECT_EQ(GetShort(Exported<TPageDataFieldRecord>(kb_PageDataFields)[0].PreText), "Site")
        << "pre-texts go right-trimmed";
    EXPECT_EQ(GetShort(Exported<TPageDataFieldRecord>(kb_PageDataFields)[0].Data), "Evaluated");
    // Back padded as the old pre-text was.
    EXPECT_EQ(Field->PreStr(), QStringLiteral("Area  "));
}

// Pins, symbol data, library-type texts and designations come back; one undo step, titled,
// takes the drawing's changes back.
TEST_F(ToolApplicationTest, ChangesOfTheOtherKindsLandAndUndoAsOneNamedStep)
{
    TGdrSymbol* Symbol = nullptr;
    TConnection* Pin = nullptr;
    int Page = -1, Index = -1;
    // Both loops stop at the first symbol whose first pin has texts. Page and Index keep its
    // place, from which the number of its record is worked out below.
    for (int P = 0; P < Drawing().Pages()->Count() && !Pin; ++P)
        for (int I = 0; I < Drawing().Pages()->Page(P)->SymbolCount() && !Pin; ++I) {
            TGdrSymbol* S = Drawing().Pages()->Page(P)->Symbols()->Symbol(I);
            const TConnections* C = S->Connections();
            if (C && C->Count() > 0 && C->GetItem(0)->PinTexts()) {
                Symbol = S;
                Pin = C->GetItem(0);
                Page = P;
                Index = I;
            }
        }
    ASSERT_NE(Pin, nullptr);
    const String OldPin = Pin->PinName();
    // The sample's symbols carry no data fields of their own: one for the tool.
    auto* Fields = new TDataFields(0);
    auto* Own = new TDataField(QStringLiteral("Rating"), 0, 2500, 0, to_LB, 1, Symbol->Position());
    Own->SetDataText(QStringLiteral("V0"));
    Fields->InsertText(Own);
    // Only a symbol without fields takes the new list; the assertion after it fails if the symbol
    // had one already. Record 0 of the symbol data fields is Own just because no other symbol of
    // the sample has such a field.
    if (!Symbol->DataFieldList())
        Symbol->SetDataFields(Fields);
    ASSERT_EQ(Symbol->DataFields(), Fields);
    TReferenceIDs* Ids = Drawing().ReferenceIDs();
    // The number below counts on this being the last location. With 3 functions and 2 locations
    // its record is 3 + 2 - 1 = 4.
    Ids->AddID(asLocation, QStringLiteral("+C3"), QStringLiteral("Old"));
    // Its record comes after every designation of the function aspect.
    const int IdRecord = (Ids->List(asFunction) ? Ids->List(asFunction)->Count() : 0) +
                         Ids->List(asLocation)->Count() - 1;
    // The first pin record of the symbol found: the count of the pins before it.
    int PinRecord = 0;
    // Adds all pins of the earlier pages, then those of the earlier symbols on the same page. With
    // 10 and 4 of them the pin is record 14; as it is its symbol's first pin, nothing more is
    // added.
    for (int P = 0; P < Page; ++P)
        for (int I = 0; I < Drawing().Pages()->Page(P)->SymbolCount(); ++I)
            if (const TConnections* C =
                    Drawing().Pages()->Page(P)->Symbols()->Symbol(I)->Connections())
                PinRecord += C->Count();
    for (int I = 0; I < Index; ++I)
        if (const TConnections* C =
                Drawing().Pages()->Page(Page)->Symbols()->Symbol(I)->Connections())
            PinRecord += C->Count();
    // The count before the run is also the index of the step the run adds.
    const int Steps = Doc->MainUndoList()->Count();
    // Four kinds are changed in one run: pins (2), designations (262144), symbol data fields
    // (4096) and library-type texts (128). Each record number refers to the export of this same
    // run, so the kinds must be in both sets of flags.
    Form->RunToolApplication(
        Definition(QStringLiteral("set=2:%1:X9 set=262144:%2:New set=4096:0:V1 set=128:0:T1")
                       .arg(PinRecord)
                       .arg(IdRecord),
                   kb_Export | kb_Connections | kb_RefDesignations | kb_SymbolDataFields |
                       kb_LibTypeTexts | kb_ApplyChanges,
                   kb_Connections | kb_RefDesignations | kb_SymbolDataFields | kb_LibTypeTexts,
                   QStringLiteral("24,87,78")));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    EXPECT_EQ(Own->DataStr(), QStringLiteral("V1"));
    // The records name their objects by the exported lists' indexes.
    const TLibTypeTextRecord Text = Exported<TLibTypeTextRecord>(kb_LibTypeTexts).at(0);
    EXPECT_EQ(Drawing().LibTypes()->LibType(Text.LibType)->Texts()->Items(Text.Text)->TheText(),
              QStringLiteral("T1"));
    EXPECT_EQ(Pin->PinName(), QStringLiteral("X9"));
    const TReferenceID* Id = Ids->List(asLocation)->TextFindReferenceID(QStringLiteral("+C3"));
    ASSERT_NE(Id, nullptr);
    EXPECT_EQ(Id->Discription(), QStringLiteral("New"));
    // Four changes, but one step more: the whole run is recorded as a single step.
    ASSERT_EQ(Doc->MainUndoList()->Count(), Steps + 1);
    EXPECT_TRUE(Doc->MainUndoList()->StepTitle(Steps).startsWith(GetLanguageTextNoHotkey(65300)))
        << Doc->MainUndoList()->StepTitle(Steps).toStdString();
    EXPECT_TRUE(Doc->MainUndoList()->StepTitle(Steps).endsWith(QStringLiteral("tool.pai")));
    WindowUndo(*Doc, 1);
    // Pin and field are fetched anew through the symbol, since undo need not keep the objects that
    // Pin and Own point to.
    EXPECT_EQ(Symbol->Connections()->GetItem(0)->PinName(), OldPin);
    EXPECT_EQ(Symbol->DataFields()->GetItem(0)->DataStr(), QStringLiteral("V0"));
}

// The created page and symbol go with the undo of the step that made them.
TEST_F(ToolApplicationTest, UndoTakesACreatedPageAndSymbolAway)
{
    TGdrSymbol* Model = FirstNamedSymbol();
    ASSERT_NE(Model, nullptr);
    const String OldName = Model->SymbolTexts()->Name();
    const int Pages = Drawing().Pages()->Count();
    // Creates and renames in one run, so that a single undo has to deal with a new object and a
    // changed one.
    Form->RunToolApplication(Definition(
        QStringLiteral("create=%1:NEW1 name=%2:Renamed").arg(Model->LibType()->LibName(), OldName),
        kb_Export | kb_Symbols | kb_ApplyChanges, kb_Symbols, QStringLiteral("4,16")));
    ASSERT_EQ(Drawing().Pages()->Count(), Pages + 1);
    // Asserted before the undo; otherwise a run that did nothing would pass the checks after it.
    ASSERT_EQ(Model->SymbolTexts()->Name(), QStringLiteral("Renamed"));
    WindowUndo(*Doc, 1);
    EXPECT_EQ(Drawing().Pages()->Count(), Pages);
    EXPECT_EQ(Model->SymbolTexts()->Name(), OldName);
}

// Points the program folder at an empty one, where the library is not found, then puts another
// library there under its name. In both cases the run must stop with one message and leave idle as
// it was.
TEST_F(ToolApplicationTest, MissingOrWrongLibrary)
{
    mrltest::TempDir Other;
    const String Old = ProgramFolder();
    SetProgramFolder(Other.Path() + u'/');
    // Built after the switch, so its tool path leads into the empty folder too; the run ends at
    // the library before that matters.
    const String Pai = Definition(QString(), kb_Export, 0, QString());
    Form->RunToolApplication(Pai);
    EXPECT_EQ(Messages, QStringList{QStringLiteral(
                            "Can't find KvnAppIn.DLL. Please Make sure the file is in the "
                            "application directory and try again!")});
    // A library without the version routine counts as version 0.
    QFile::copy(Old + QStringLiteral("ORMID.so"), Other.File(QStringLiteral("KvnAppIn.so")));
    Messages.clear();
    Form->RunToolApplication(Pai);
    // Put back before the assertion, which leaves the test at once on failure and would leave
    // later tests with the wrong folder.
    SetProgramFolder(Old);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("Expected version 1.01, DLL version 0.00")))
        << Messages[0].toStdString();
    EXPECT_FALSE(Form->InIdle());
}

// Each process leaves its exchange folder behind; the next run takes those of ended processes.
TEST_F(ToolApplicationTest, TheNextRunRemovesTheFoldersOfEndedProcesses)
{
    // Gives the id of a process that has surely ended. The child leaves by _exit, which skips the
    // exit handlers it shares with the test program, and waitpid collects it, since an uncollected
    // child would still hold its id.
    const auto EndedPid = [] {
        const pid_t Child = fork();
        if (Child == 0)
            _exit(0);
        waitpid(Child, nullptr, 0);
        return Child;
    };
    // The first absolutePath drops the file name, the second the folder of this process:
    // /run/user/1000/kvnappin-4321/x becomes /run/user/1000.
    const QString Base = QFileInfo(QFileInfo(Exchange("x")).absolutePath()).absolutePath();
    const auto Named = [&](pid_t APid) {
        return QDir(Base).absoluteFilePath(QStringLiteral("kvnappin-%1").arg(APid));
    };
    const QString Ended = Named(EndedPid());
    // The parent is a process other than this one that is running during the test, so its folder
    // must stay.
    const QString Alive = Named(getppid());
    // Remembered because the parent may have a folder of its own, which the clean-up at the end
    // must not take.
    const bool AliveWasThere = QFileInfo::exists(Alive);
    // A link under an ended process's name: the clean-up must not follow it into Target, where the
    // file "kept" would be lost.
    const QString Linked = Named(EndedPid());
    mrltest::TempDir Target;
    Target.Write(QStringLiteral("kept"), "kept");
    ASSERT_TRUE(QDir().mkpath(Ended));
    // A file inside makes sure that folders with content are removed, not just empty ones.
    QFile Left(Ended + QStringLiteral("/1.rec"));
    ASSERT_TRUE(Left.open(QIODevice::WriteOnly));
    Left.close();
    ASSERT_TRUE(QDir().mkpath(Alive));
    ASSERT_TRUE(QFile::link(Target.Path(), Linked));

    Form->RunToolApplication(Definition(QString(), kb_Export | kb_Symbols, 0, QString()));

    EXPECT_FALSE(QFileInfo::exists(Ended));
    EXPECT_TRUE(QFileInfo::exists(Alive));
    EXPECT_TRUE(QFileInfo(Linked).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(Target.File(QStringLiteral("kept"))));
    // The folder of this process stays after its run; the other tests read their results from it.
    EXPECT_TRUE(QFileInfo::exists(Exchange("calls.log")));
    QFile::remove(Linked);
    // rmdir removes only an empty folder, so anything put there in the meantime stays.
    if (!AliveWasThere)
        QDir().rmdir(Alive);
}

} // namespace

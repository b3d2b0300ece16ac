/*
 * Exercises the ways pages enter an open project window: from a project file, from a list of loose
 * pages with their source drawing, by copying a page, and as a selection area read from a file.
 * The fixture opens a window on a new project, with dialog questions and log messages collected
 * into lists instead of being shown. A test prepares pages or a request, sets the window's rename
 * status, runs the command and then reads the window's drawing. Dialog and page services are
 * program-wide, so a test that replaces some works on a copy of the kept originals, and the
 * destructor puts those back. The rename status lives in the window and is changed by insertions,
 * so it has to be set before the call that depends on it.
 */
#include "docwindow/commands/InsertPages.h"

#include "designations/ReferenceIDs.h"

#include "cadfile/ProjectFileIo.h"
#include "cadfile/RegisterCadFile.h"
#include "cadfile/SelectAreaFiles.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/PageReference.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowFileServices.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/commands/PageCommands.h"
#include "editing/MainUndoList.h"
#include "editing/WindowUndo.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/docwindow/tests/DocWindowTestHost.h"
#include "main/editing/tests/UndoTestPages.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/model/tests/ModelTestSupport.h"
#include "model/ApplicationData.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "symbols/NameText.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <QFile>

#include <functional>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh window with one empty page and its own temporary folder. The destructor
// undoes every global registration, so that no callback capturing this fixture outlives it.
class InsertPagesTest : public ::testing::Test {
protected:
    // The host, the dialog answerer and the log sink are registered before the window is created,
    // so anything the window asks or logs while opening already reaches this fixture.
    InsertPagesTest()
    {
        modeltest::StrokeFont();
        SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR") + u'/');
        FreeProgramCadFile();
        SetDocWindowHost(&Host);
        // Every question is recorded and answered with result 1. Tests prove that something was or
        // was not asked by looking into Asked, and clear it first when earlier questions would
        // blur the answer.
        SetDialogAnswerer([this](TDialogRequest& R) {
            Asked << R.Text;
            R.Result = 1;
        });
        SetLogSink([this](const String& AText) { Logged << AText; });
        QFile Shipped(qEnvironmentVariable("MRL_SOURCE_DIR") +
                      QStringLiteral("/data/Samples/MotorStarter.PRO"));
        // A constructor cannot use the ASSERT macros because they return from the function, so a
        // missing sample is reported here and the test body still runs.
        EXPECT_TRUE(Shipped.open(QIODevice::ReadOnly));
        // Tests work on a copy in the temporary folder, where they also write their own files, so
        // the shipped sample is never written to.
        Dir.Write(QStringLiteral("MotorStarter.PRO"), Shipped.readAll());
        Sample = Dir.File(QStringLiteral("MotorStarter.PRO"));
        Window = std::make_unique<TDocWindow>();
    }
    ~InsertPagesTest() override
    {
        // The window has to go first, while the host it was opened with is still registered and
        // the lists behind the callbacks still exist.
        Window.reset();
        SetEditorDialogs2Services(KeptDialogs);
        SetPageOperationServices(KeptOperations);
        SetLogSink({});
        SetDialogAnswerer({});
        SetDocWindowHost(nullptr);
        FreeProgramCadFile();
    }
    // Reads a file independently of the window, as a yardstick for what an insertion should bring
    // or to inspect a file just written. A failed load fails the test but still returns the
    // drawing, so callers need no null check.
    std::unique_ptr<TDrawing> Load(const String& AFileName)
    {
        std::unique_ptr<TDrawing> D = NewTemporaryProject();
        TDocPage* Cur = D->Pages()->Page(0);
        EXPECT_TRUE(LoadProjectFile(AFileName, *D, Cur)) << AFileName.toStdString();
        return D;
    }
    TInsertFileRequest Request(const String& AFile) const
    {
        TInsertFileRequest R;
        // The position is worked out from the window's current page at the moment of the call, so
        // build the request after the project has been set up, or overwrite Position as the rename
        // dialog test does.
        R.Position = Window->Drawing()->PageIndex() + 1;
        R.KeepPageNumbers = true;
        R.RenameNew = true;
        R.FileName = AFile;
        return R;
    }
    // The rename dialog answers through ARun; the program's dialog comes back afterwards.
    void AnswerRenameDialog(std::function<bool(TRenameDialogRequest&)> ARun)
    {
        // Starting from the kept services means that only the rename dialog is replaced and all
        // other dialogs stay as they were.
        TEditorDialogs2Services Dialogs = KeptDialogs;
        Dialogs.ShowRenameSymbolsDialog = [ARun](TDocWindow&, TRenameDialogRequest& R) {
            return ARun(R);
        };
        SetEditorDialogs2Services(std::move(Dialogs));
    }
    // The component names of the pages from AFirst on, page by page.
    QStringList NamesFrom(int AFirst) const
    {
        QStringList Names;
        const TDocPages* Pages = Window->Drawing()->Pages();
        for (int I = AFirst; I < Pages->Count(); ++I)
            for (int K = 0; Pages->Page(I)->Symbols() && K < Pages->Page(I)->Symbols()->Count();
                 ++K)
                if (const TGdrSymbol* S = Pages->Page(I)->Symbols()->Symbol(K);
                    S->SymbolObjectType() == ot_Symbol && S->SymbolTexts())
                    Names << S->SymbolTexts()->StringName();
        return Names;
    }
    // APage from ASource goes in behind the last page, keeping its number, under the rename
    // status AStatus.
    bool InsertBehindTheLast(TDocPage* APage, TDrawing& ASource, Cardinal AStatus)
    {
        std::vector<TDocPage*> Pages = {APage};
        TInsertAlienArgs A;
        // One more than the page count means behind the last page: with one page in the project
        // the position is 2.
        A.Position = Window->Drawing()->Pages()->Count() + 1;
        A.KeepPageNumbers = true;
        A.RenameNew = true;
        Window->SetSymbRenameStatus(AStatus);
        return InsertAlienPages(*Window, A, Pages, ASource);
    }
    // The location designations of the symbols from page AFirst on; one not of the project's
    // own store is marked "foreign".
    QStringList PlacesFrom(int AFirst) const
    {
        QStringList Places;
        const TDocPages* Pages = Window->Drawing()->Pages();
        const TReferenceIDList* Own = Window->Drawing()->ReferenceIDs()->List(asLocation);
        for (int I = AFirst; I < Pages->Count(); ++I)
            for (int K = 0; Pages->Page(I)->Symbols() && K < Pages->Page(I)->Symbols()->Count();
                 ++K) {
                const TGdrSymbol* S = Pages->Page(I)->Symbols()->Symbol(K);
                // A symbol without texts, or whose name text is of another class, gives null here
                // and is skipped below, as is one without a location.
                const auto* N = S->SymbolTexts()
                                    ? dynamic_cast<TNameText*>(S->SymbolTexts()->NameText())
                                    : nullptr;
                TReferenceID* At =
                    N && N->ReferenceID() ? N->ReferenceID()->Items(asLocation) : nullptr;
                if (At)
                    Places << (Own && Own->IndexOf(At) >= 0
                                   ? At->ID()
                                   : QStringLiteral("foreign ") + At->ID());
            }
        return Places;
    }
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    // Both sets of services are copied while the members are initialised, before the constructor
    // body or a test can replace anything.
    const TEditorDialogs2Services KeptDialogs = EditorDialogs2Services();
    const TPageOperationServices KeptOperations = PageOperationServices();
    // Declared before Window because the window uses it for as long as it lives.
    doctest::TSpyHost Host;
    mrltest::TempDir Dir;
    String Sample;
    std::unique_ptr<TDocWindow> Window;
    // Asked and Logged are declared after Window and would by default be destroyed before it; the
    // explicit reset in the destructor keeps them alive while the window closes.
    QStringList Asked;
    QStringList Logged;
};

// The same file is loaded a second time, outside the window, and serves as the expected result for
// page numbers, name format and mounting mode.
TEST_F(InsertPagesTest, TheSampleInsertedIntoANewProjectStartsAtPageOneWithItsNamingAndMounting)
{
    const std::unique_ptr<TDrawing> Source = Load(Sample);
    const int Count = Source->Pages()->Count();
    ASSERT_GT(Count, 1);
    TDrawing& D = *Window->Drawing();
    ASSERT_TRUE(InsertFile(*Window, Request(Sample)));
    // The counts are equal, not one apart, because the new project's single empty page gives way
    // to the inserted ones.
    ASSERT_EQ(D.Pages()->Count(), Count);
    for (int I = 0; I < Count; ++I)
        EXPECT_EQ(D.Pages()->Page(I)->PageNumber(), Source->Pages()->Page(I)->PageNumber()) << I;
    EXPECT_EQ(D.NameFormat(), Source->NameFormat());
    EXPECT_EQ(D.MountingMode(), Source->MountingMode());
    EXPECT_EQ(Window->CurPage(), D.Pages()->Page(0));
    // The first page is expected to carry the name of the inserted file without its extension as
    // its data template section.
    EXPECT_EQ(D.Pages()->Page(0)->ApplicationData()->ReadString(QStringLiteral("[DataTemplates]"),
                                                                QStringLiteral("Sec0"), String()),
              QStringLiteral("MotorStarter"));

    String Saved = Dir.File(QStringLiteral("Inserted.PRO"));
    ASSERT_TRUE(SaveProjectFile(Saved, D, D.Pages()->Page(0), true));
    // Reading the saved file back shows that the adopted name format and mounting mode are written
    // with the project and are not just set in memory.
    const std::unique_ptr<TDrawing> Back = Load(Saved);
    ASSERT_EQ(Back->Pages()->Count(), Count);
    EXPECT_EQ(Back->NameFormat(), Source->NameFormat());
    EXPECT_EQ(Back->MountingMode(), Source->MountingMode());

    // One step: undone, the new project has its one empty page again.
    WindowUndo(*Window, 1);
    ASSERT_EQ(D.Pages()->Count(), 1);
    EXPECT_TRUE(D.Pages()->Page(0)->Empty());
    WindowRedo(*Window);
    EXPECT_EQ(D.Pages()->Count(), Count);
}

// The counterpart of the test above: a first page that holds something is not replaced, and the
// sample follows it.
TEST_F(InsertPagesTest, InsertedBehindAPageTheSamplePagesKeepTheProjectsPagesInFront)
{
    TDrawing& D = *Window->Drawing();
    D.Pages()->Page(0)->SetTitle(QStringLiteral("own"));
    // The wire is what makes the page count as used; an empty page would be replaced by the
    // insertion.
    undotest::AddWire(*D.Pages()->Page(0), {{0, 0, 0}, {0, 5000, 0}});
    D.Pages()->Page(0)->SetPageNumber(QStringLiteral("A"));
    ASSERT_TRUE(InsertFile(*Window, Request(Sample)));
    EXPECT_GT(D.Pages()->Count(), 2);
    EXPECT_EQ(D.Pages()->Page(0)->Title(), QStringLiteral("own"));
    // The window moves to the first inserted page, which is index 1 behind the project's own page
    // 0.
    EXPECT_EQ(Window->CurPage(), D.Pages()->Page(1));
}

// With the host set this way a failure must not open a dialog, since nobody would answer it. The
// reason goes to the log and the caller gets false.
TEST_F(InsertPagesTest, WhileAnOutsideToolWaitsAFailedInsertAnswersFalseAndSaysWhy)
{
    Host.Idle = true;
    const String Missing = Dir.File(QStringLiteral("missing.PRO"));
    EXPECT_FALSE(InsertFile(*Window, Request(Missing)));
    ASSERT_FALSE(Logged.isEmpty());
    EXPECT_TRUE(Logged.back().contains(Missing)) << Logged.back().toStdString();
    EXPECT_TRUE(Asked.isEmpty()) << Asked.join(u'|').toStdString();
    // This file exists and can be opened, so the failure comes from its contents and takes another
    // way than the missing file.
    Dir.Write(QStringLiteral("broken.PRO"), "not a project\r\n");
    const String Broken = Dir.File(QStringLiteral("broken.PRO"));
    // Cleared so that the message about the missing file cannot satisfy the check for the broken
    // one.
    Logged.clear();
    EXPECT_FALSE(InsertFile(*Window, Request(Broken)));
    EXPECT_FALSE(Logged.isEmpty());
    // Checked after both failures: neither may leave a page behind.
    EXPECT_EQ(Window->Drawing()->Pages()->Count(), 1);
}

TEST_F(InsertPagesTest, ATemplatesDividerIsNamedAndThePageNumberQuestionComesOnce)
{
    auto Source = doctest::NewDrawing();
    // Builds a fresh pair for each insertion, because inserted pages pass to the project and the
    // list handed in comes back empty.
    auto Pages = [] {
        std::vector<TDocPage*> P = {doctest::NewPage(QStringLiteral("D"), pf_Divider),
                                    doctest::NewPage(QStringLiteral("1"))};
        if (!P[0]->ApplicationData())
            P[0]->SetApplicationData(new TApplicationData);
        P[0]->ApplicationData()->WriteString(QStringLiteral("[DataTemplates]"),
                                             QStringLiteral("Sec0"), QStringLiteral("own"));
        return P;
    };
    TDrawing& D = *Window->Drawing();
    undotest::AddWire(*D.Pages()->Page(0), {{0, 0, 0}, {0, 5000, 0}});
    // Replaces the fixture's answerer for this test. A text input is answered with a single blank,
    // and the divider is then expected to bear language text 1700 as both its number and its
    // title.
    SetDialogAnswerer([this](TDialogRequest& R) {
        Asked << R.Text;
        if (R.Kind == TDialogKind::TextInput)
            R.Value = QStringLiteral(" ");
        R.Result = 1;
    });
    TInsertAlienArgs A;
    A.Position = 2;
    A.Template = true;
    A.AskKeepPageNumbers = true;
    std::vector<TDocPage*> First = Pages();
    ASSERT_TRUE(InsertAlienPages(*Window, A, First, *Source));
    EXPECT_TRUE(First.empty());
    EXPECT_EQ(D.Pages()->Page(1)->PageNumber(), GetLanguageText(1700));
    EXPECT_EQ(D.Pages()->Page(1)->Title(), GetLanguageText(1700));
    EXPECT_TRUE(Asked.contains(GetLanguageText(2234)));
    // Its own data-template section stays.
    EXPECT_EQ(D.Pages()->Page(1)->ApplicationData()->ReadString(QStringLiteral("[DataTemplates]"),
                                                                QStringLiteral("Sec0"), String()),
              QStringLiteral("own"));
    // Once the rename dialog was shown the page numbers are not asked about.
    Asked.clear();
    // The arguments still ask for the page number question, so its absence in the second insertion
    // is down to this mark.
    SetRenameDialogShown();
    std::vector<TDocPage*> Second = Pages();
    ASSERT_TRUE(InsertAlienPages(*Window, A, Second, *Source));
    EXPECT_FALSE(Asked.contains(GetLanguageText(2234)));
}

// The area's objects, one by one.
std::string AreaPrint(const TSelectArea& P)
{
    std::string R;
    for (int I = 0; P.Symbols() && I < P.Symbols()->Count(); ++I) {
        const TGdrSymbol* S = P.Symbols()->Symbol(I);
        R += "S " + S->LibType()->LibName().toStdString() + " " + std::to_string(S->Position().X) +
             "," + std::to_string(S->Position().Y) + " d" + std::to_string(S->Direction()) + "\n";
    }
    for (int I = 0; P.Lines() && I < P.Lines()->Count(); ++I) {
        const TGdrLine* L = P.Lines()->Line(I);
        R += "L";
        for (int K = 0; K < L->Count(); ++K)
            R += " " + std::to_string(L->Point(K)->Position().X) + "," +
                 std::to_string(L->Point(K)->Position().Y);
        R += "\n";
    }
    for (int I = 0; P.Texts() && I < P.Texts()->Count(); ++I)
        R += "T " + static_cast<const TGdrText*>(P.Texts()->GetItem(I))->TheText().toStdString() +
             "\n";
    return R + "joins " + std::to_string(P.Joins() ? P.Joins()->Count() : 0) + "\n";
}

// Goes round twice: file to area, area to file and back to an area, comparing the two areas by
// their printed contents.
TEST_F(InsertPagesTest, AFileAsAnAreaSavesAsAOnePageProjectThatReadsBackEqual)
{
    // Several pages give nothing, told unless silent; whole, the document itself.
    TLoadAreaOptions Options;
    EXPECT_FALSE(LoadFileAsSelectArea(Sample, Options).Area);
    Options.WholeDrawing = true;
    EXPECT_TRUE(LoadFileAsSelectArea(Sample, Options).Whole());
    // WholeDrawing is still set, so the size limit alone turns the successful load above into an
    // empty result.
    Options.SizeLimit = 100;
    EXPECT_FALSE(LoadFileAsSelectArea(Sample, Options).Drawing);

    // One page of the sample, with tag values.
    std::unique_ptr<TDrawing> Source = Load(Sample);
    // Looks for the page with the most symbols, to give the round trip something to compare. Among
    // equals the first stays: counts of 3, 7 and 7 give index 1.
    int Busiest = 0;
    for (int I = 0; I < Source->Pages()->Count(); ++I)
        if (Source->Pages()->Page(I)->Symbols() &&
            Source->Pages()->Page(I)->Symbols()->Count() >
                Source->Pages()->Page(Busiest)->Symbols()->Count())
            Busiest = I;
    TDocPages* Pages = Source->Pages();
    // Going backwards keeps the indexes still to be visited valid. With three pages and Busiest 1,
    // page 2 goes first and then page 0, and the page kept ends up at index 0.
    for (int I = Pages->Count() - 1; I >= 0; --I)
        if (I != Busiest)
            Source->RemovePage(Pages->Page(I), true);
    TDocPage* Page = Pages->Page(0);
    if (!Page->ApplicationData())
        Page->SetApplicationData(new TApplicationData);
    Page->ApplicationData()->WriteString(QStringLiteral("TagValues"), QStringLiteral("1"),
                                         QStringLiteral("24V"));
    String One = Dir.File(QStringLiteral("One.PRO"));
    ASSERT_TRUE(SaveProjectFile(One, *Source, Page, true));

    TLoadAreaOptions Plain;
    Plain.TagValues = true;
    TLoadedArea First = LoadFileAsSelectArea(One, Plain);
    ASSERT_TRUE(First.Area);
    EXPECT_FALSE(First.Whole());
    // Without symbols the comparison of the two prints further down could pass on two empty areas.
    ASSERT_TRUE(First.Area->Symbols() && First.Area->Symbols()->Count() > 0);
    ASSERT_TRUE(First.Area->ApplicationData());
    EXPECT_EQ(First.Area->ApplicationData()->ReadString(QStringLiteral("TagValues"),
                                                        QStringLiteral("1"), String()),
              QStringLiteral("24V"));
    const String Back = Dir.File(QStringLiteral("Back.PRO"));
    ASSERT_TRUE(SaveSelectAreaAsFile(*First.Area, *Page, Back));
    TLoadedArea Second = LoadFileAsSelectArea(Back, Plain);
    ASSERT_TRUE(Second.Area);
    EXPECT_EQ(AreaPrint(*Second.Area), AreaPrint(*First.Area));
    // The written project has one page; an empty tag section gives no application data.
    const std::unique_ptr<TDrawing> Written = Load(Back);
    EXPECT_EQ(Written->Pages()->Count(), 1);
    Page->ApplicationData()->EraseKey(QStringLiteral("TagValues"), QStringLiteral("1"));
    // Overwrites One.PRO, now without the only tag value, so the same load options must give a
    // different result.
    ASSERT_TRUE(SaveProjectFile(One, *Source, Page, true));
    EXPECT_FALSE(LoadFileAsSelectArea(One, Plain).Area->ApplicationData());
}

// Inserting a file with the rename dialog: Cancel inserts nothing and asks nothing more, OK
// inserts the pages with their components renamed; the dialog counts as the page-number answer.
TEST_F(InsertPagesTest, TheRenameDialogOfAnInsertedFileCancelsTheInsertOrRenamesItsComponents)
{
    TDrawing& D = *Window->Drawing();
    // Status 128 brings the sample in without renaming, so the project first holds the original
    // names to compare with.
    Window->SetSymbRenameStatus(128);
    ASSERT_TRUE(InsertFile(*Window, Request(Sample)));
    const int Count = D.Pages()->Count();
    const QStringList Originals = NamesFrom(0);
    ASSERT_FALSE(Originals.isEmpty());
    int Shown = 0;
    bool Accept = false;
    // Accept is captured by reference, so the loop below decides for each round whether this one
    // dialog confirms or cancels.
    AnswerRenameDialog([&](TRenameDialogRequest& R) {
        ++Shown;
        R.Status = 1;
        return Accept;
    });
    TInsertFileRequest R = Request(Sample);
    R.Position = Count + 1;
    // The question about page numbers is switched on deliberately; only then does its absence from
    // Asked show that the rename dialog has taken its place.
    R.KeepPageNumbers = false;
    R.AskKeepPageNumbers = true;
    for (const bool Ok : {false, true}) {
        // Set again in each round, because the status decides whether the dialog appears and a
        // confirmed dialog replaces it with its own answer.
        Window->SetSymbRenameStatus(3);
        Accept = Ok;
        Asked.clear();
        EXPECT_EQ(InsertFile(*Window, R), Ok);
        // The cancelled round runs first and adds no pages, so the second still inserts at Count +
        // 1 and the dialog has then been shown twice.
        EXPECT_EQ(Shown, Ok ? 2 : 1);
        EXPECT_FALSE(Asked.contains(GetLanguageText(2234))) << Ok;
        EXPECT_EQ(D.Pages()->Count(), Ok ? 2 * Count : Count);
    }
    // Skips the pages of the first insertion. Both came from the same file, so the names match up
    // by index.
    const QStringList Renamed = NamesFrom(Count);
    ASSERT_EQ(Renamed.size(), Originals.size());
    // Counts the names that differ. One is enough, since the test does not lay down which
    // components get a new name.
    int Changed = 0;
    for (int I = 0; I < Renamed.size(); ++I)
        Changed += Renamed[I] != Originals[I];
    EXPECT_GT(Changed, 0);
    EXPECT_EQ(Window->SymbRenameStatus(), 1u) << "the dialog's answer stays with the window";
}

// Automatic renaming checks the names under status 129 (renamed, not asked), not renaming new
// components under 128; afterwards the window has its own status back.
TEST_F(InsertPagesTest, AutomaticRenamingChecksUnder129AndNotRenamingUnder128AndTheStatusStays)
{
    // The wrappers below call through to these two services, so both must be set.
    ASSERT_TRUE(KeptOperations.CheckSymbolsRename);
    ASSERT_TRUE(KeptOperations.CopyCheckCurrentPathRename);
    std::vector<Cardinal> Seen;
    TPageOperationServices Ops = KeptOperations;
    // Notes the status the window has during the check and then passes the call on, so the
    // renaming itself still takes place.
    Ops.CheckSymbolsRename = [&](TDocWindow& W, const std::vector<TGdrSymbol*>& S,
                                 TPagesRenameCheck& C) {
        Seen.push_back(W.SymbRenameStatus());
        return KeptOperations.CheckSymbolsRename(W, S, C);
    };
    Ops.CopyCheckCurrentPathRename = [&](TDocWindow& W, TObject* P, TDocPage* At,
                                         TPagesRenameCheck& C) {
        Seen.push_back(W.SymbRenameStatus());
        return KeptOperations.CopyCheckCurrentPathRename(W, P, At, C);
    };
    SetPageOperationServices(std::move(Ops));
    int Shown = 0;
    // Counts the call and always confirms. It leaves the request's status alone, which is why the
    // window still has 3 after the first insertion.
    AnswerRenameDialog([&](TRenameDialogRequest&) { return ++Shown > 0; });
    TDrawing& D = *Window->Drawing();
    // The project already has a component -A1, so each incoming -A1 collides with it.
    undotest::AddTwoPin(*D.Pages()->Page(0), {10000, 10000, 0})
        ->SymbolTexts()
        ->SetName(QStringLiteral("-A1"));
    auto Source = doctest::NewDrawing();
    // Each call inserts a new page with one symbol -A1 and returns the name that symbol has
    // afterwards.
    auto Insert = [&](bool AAutomatic, bool ARenameNew, Cardinal AStatusAfter) {
        TDocPage* P = doctest::NewPage(QStringLiteral("9"));
        TGdrSymbol* S = undotest::AddTwoPin(*P, {10000, 10000, 0});
        S->SymbolTexts()->SetName(QStringLiteral("-A1"));
        std::vector<TDocPage*> Pages = {P};
        TInsertAlienArgs A;
        A.Position = D.Pages()->Count() + 1;
        A.KeepPageNumbers = true;
        A.AutomaticRenaming = AAutomatic;
        A.RenameNew = ARenameNew;
        Window->SetSymbRenameStatus(3);
        EXPECT_TRUE(InsertAlienPages(*Window, A, Pages, *Source));
        // The window is left with the status the insertion used, not the 3 set just before: 129
        // after automatic renaming and 128 when new components are not renamed.
        EXPECT_EQ(Window->SymbRenameStatus(), AStatusAfter) << "the status set stays";
        return S->SymbolTexts()->StringName();
    };
    // Asked once, the dialog's answer is the window's; automatic renaming does not ask.
    Insert(false, true, 3);
    EXPECT_EQ(Shown, 1);
    EXPECT_NE(Insert(true, true, 129), QStringLiteral("-A1"));
    EXPECT_EQ(Seen, (std::vector<Cardinal>{3, 129}));
    EXPECT_EQ(Shown, 1);
    D.CurrentPathNaming = true;
    Insert(false, false, 128);
    // Only the last entry is looked at, so the number of checks made once path naming is on may
    // vary.
    EXPECT_EQ(Seen.back(), 128u);
    EXPECT_EQ(Shown, 1);
}

// The rename dialog of an inserted project is shown the designations its objects use and maps
// the field to the cabinet: the field's symbols come in at the cabinet, as the project's own.
TEST_F(InsertPagesTest, TheRenameDialogMapsTheDesignationsOfAnInsertedProject)
{
    Window->Drawing()->CurrentPathNaming = true;
    QStringList Offered;
    AnswerRenameDialog([&](TRenameDialogRequest& R) {
        TReferenceIDs* Used = R.Area ? R.Area->ReferenceIDs() : nullptr;
        const TReferenceIDList* Places = Used ? Used->List(asLocation) : nullptr;
        TReferenceID* Field = nullptr;
        TReferenceID* Cabinet = nullptr;
        // Whatever is not +FIELD is taken as the cabinet. That holds because the list offered is
        // checked afterwards to be exactly these two.
        for (int I = 0; Places && I < Places->Count(); ++I) {
            TReferenceID* Id = Places->GetReferenceIDs(I);
            Offered << Id->ID();
            (Id->ID() == QStringLiteral("+FIELD") ? Field : Cabinet) = Id;
        }
        // The mapping is given as consecutive pairs, the designation to be replaced first and its
        // replacement second, so swapping the two Add calls would move everything to the field.
        if (TReferenceIDList* Pairs = Used ? Used->LastIDList(asLocation) : nullptr) {
            Pairs->TList::Add(Field);
            Pairs->TList::Add(Cabinet);
        }
        // Status 128 leaves component names alone, so the designations are what this dialog
        // changes.
        R.Status = 128;
        return true;
    });
    Window->SetSymbRenameStatus(3);
    ASSERT_TRUE(InsertFile(*Window, Request(Sample)));
    Offered.sort();
    EXPECT_EQ(Offered, (QStringList{"+CAB1", "+FIELD"}));
    const QStringList Places = PlacesFrom(0);
    EXPECT_FALSE(Places.contains(QStringLiteral("+FIELD")));
    // Every location must be +CAB1 and the project's own. The size check below is needed because
    // an empty list would satisfy this one with 0 equal to 0.
    EXPECT_EQ(Places.count(QStringLiteral("+CAB1")), Places.size())
        << Places.join(u' ').toStdString();
    EXPECT_GT(Places.size(), 0);
}

// Path names of inserted pages are read in the source's format (base and path) and made in the
// project's (page, base and path): K and its path's label come in on page 9 as 9.K and the
// label. Kept, the name stays.
TEST_F(InsertPagesTest, InsertedPathNamesAreReadInTheSourcesFormatAndMadeInTheProjects)
{
    TDrawing& D = *Window->Drawing();
    // Makes the first page non-empty so that it stays in place and the project is not treated as
    // new.
    undotest::AddTwoPin(*D.Pages()->Page(0), {10000, 10000, 0});
    D.TextFormats[tt_SymbolName] = QStringLiteral("142_%s.%s%s");
    // AssignNameFormat follows each change of TextFormats, so that the changed text becomes the
    // name format in use.
    D.AssignNameFormat();
    D.CurrentPathNaming = true;
    auto Source = doctest::NewDrawing();
    Source->TextFormats[tt_SymbolName] = QStringLiteral("42__%s%s");
    Source->AssignNameFormat();
    for (const auto& [Status, Number] : {std::pair{129u, "9"}, std::pair{128u, "8"}}) {
        TDocPage* P = doctest::NewPage(QString::fromLatin1(Number));
        // Gives the page a horizontal ruler of 8 fields, 10000 apart, beginning at the origin with
        // label 1. The symbol at 25000 lies between the second and third multiple of that spacing.
        TPageReference* R = P->PageReference();
        R->SetMainRef(mr_Horizontal);
        R->SetMasterRef(true);
        R->XRef()->SetActive(true);
        R->XRef()->SetUpCount(true);
        R->XRef()->SetSpacing(10000);
        R->XRef()->SetNumber(8);
        R->XRef()->SetPosition({0, 0});
        R->XRef()->SetFirstRef(QStringLiteral("1"));
        TGdrSymbol* S = undotest::AddTwoPin(*P, {25000, 50000, 0});
        // The label is taken from the ruler itself, so the expected name does not depend on how
        // labels are formed.
        const String Path = P->RulerLabel(*R->XRef(), S->Position(), false);
        // With a blank label the name would be a bare K, and the test could not show that base and
        // path are told apart.
        ASSERT_FALSE(IsBlank(Path));
        S->SymbolTexts()->SetName(QStringLiteral("K") + Path);
        ASSERT_TRUE(InsertBehindTheLast(P, *Source, Status));
        // Bit 1 of the status decides: 129 has it and gives 9.K plus the label, 128 does not and
        // leaves K plus the label.
        EXPECT_EQ(S->SymbolTexts()->StringName(),
                  (Status & 1 ? QString::fromLatin1(Number) + QStringLiteral(".K")
                              : QStringLiteral("K")) +
                      Path)
            << Status;
        // Unlike a new project, which takes over the format of the inserted file, one with
        // contents keeps its own.
        EXPECT_EQ(D.NameFormat(), QStringLiteral("142_%s.%s%s"));
    }
}

// The wire numbers and part lines that come in are renumbered once when the rename check asks
// for it (status bit 16) and left alone otherwise: inserted from elsewhere or copied alike.
TEST_F(InsertPagesTest, IncomingWireNumbersAndPartLinesAreRenumberedOnlyWhenTheCheckAsks)
{
    TDrawing& D = *Window->Drawing();
    // A wire becomes a part line here by carrying a component name. All are called P1, so those
    // coming in collide with the one already in the project.
    auto PartLine = [](TDocPage& APage) {
        TGdrLine* L = undotest::AddWire(APage, {{0, 0, 0}, {1000, 0, 0}});
        L->SetLineTexts(new TLineTexts(nullptr));
        L->LineTexts()->SetLineString(tt_SymbolName, QStringLiteral("P1"));
        return L;
    };
    undotest::AddTwoPin(*D.Pages()->Page(0), {10000, 10000, 0});
    PartLine(*D.Pages()->Page(0));
    std::vector<const TDocPage*> Renumbered;
    TPageOperationServices Ops = KeptOperations;
    // Only records the page and is not passed on, so wire numbers stay unchanged in this test. The
    // single symbol expected is the one of type st_WireNumber; the ordinary two-pin symbol must
    // not be in the list.
    Ops.RenumberWireNumbers = [&](TDocWindow&, TDocPage& APage,
                                  const std::vector<TGdrSymbol*>& AWireNumbers) {
        Renumbered.push_back(&APage);
        EXPECT_EQ(AWireNumbers.size(), 1u);
    };
    SetPageOperationServices(std::move(Ops));
    auto Source = doctest::NewDrawing();
    int Number = 10;
    for (const bool Renumber : {false, true}) {
        // Gives 129 without renumbering and 145 with it, so the two rounds differ in bit 16 alone.
        const Cardinal Status = 128 | 1 | (Renumber ? 16 : 0);
        TDocPage* P = doctest::NewPage(QString::number(++Number));
        undotest::AddTwoPin(*P, {10000, 10000, 0});
        undotest::AddTwoPin(*P, {30000, 10000, 0}, st_WireNumber);
        const TGdrLine* Line = PartLine(*P);
        Renumbered.clear();
        ASSERT_TRUE(InsertBehindTheLast(P, *Source, Status));
        // Comparing the whole list also checks the number of calls: exactly one for this page, or
        // none.
        EXPECT_EQ(Renumbered,
                  Renumber ? std::vector<const TDocPage*>{P} : std::vector<const TDocPage*>{})
            << "inserted, renumbering " << Renumber;
        EXPECT_EQ(Line->ComponentName() != QStringLiteral("P1"), Renumber);

        TCopyPageArgs C;
        C.Source = P;
        C.CopySuffix = true;
        C.Confirm = false;
        C.TargetIndex = D.Pages()->Count();
        // Set again because the copy reads the status from the window, and the insertion before it
        // may have changed it.
        Window->SetSymbRenameStatus(Status);
        Renumbered.clear();
        const TDocPage* Copy = CopyPage(*Window, C);
        ASSERT_TRUE(Copy && Copy->Lines());
        EXPECT_EQ(Renumbered,
                  Renumber ? std::vector<const TDocPage*>{Copy} : std::vector<const TDocPage*>{})
            << "copied, renumbering " << Renumber;
        const TGdrLine* Copied = nullptr;
        for (int I = 0; I < Copy->Lines()->Count(); ++I)
            if (Copy->Lines()->Line(I)->PartLine())
                Copied = Copy->Lines()->Line(I);
        ASSERT_TRUE(Copied);
        // Compared with the current name of the source line and not with P1, because in the
        // renumbering round the insertion has already renamed that line.
        EXPECT_EQ(Copied->ComponentName() != Line->ComponentName(), Renumber);
    }
}

} // namespace

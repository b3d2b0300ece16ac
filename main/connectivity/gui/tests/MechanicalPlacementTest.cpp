// A layout page of generated symbols with pins, brought in line with net files written by the
// net-file library in a definition that carries positions, directions, protection and mirroring
// as plain numbers; new symbols come from the shipped library.

#include "connectivity/gui/MechanicalPlacement.h"

#include "cadfile/tests/CadFileTestSupport.h"
#include "connectivity/gui/RegisterConnectivityGui.h"
#include "connectivity/gui/tests/DesignCheckGuiFixture.h"
#include "connectivity/netfiles/NetFiles.h"
#include "connectivity/tests/NetDrawing.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/Classes.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// These are the button values a message box hands back in ARequest.Result. The answer queue holds
// them in the order the questions come.
constexpr Word Yes = 1, No = 2, Cancel = 3;

// All three scales are 1, so a position of 20000 written to the file comes back as 20000 and the
// tests can compare exactly. Components and nets each end with a new line, while the fields of a
// component and the points of a net are split by a blank.
const char* const Definition =
    "[System]\r\nNetFileExtention=net\r\n"
    "[ComponentList]\r\n"
    "CompFormat=COMP %name %pcbtype %article %xpos %ypos %dir %prot %mir\r\n"
    "CompSeperators=\" \"\r\nComponentSeperator=%NL\r\n"
    "XScale=1\r\nYScale=1\r\nDirScale=1\r\n"
    "ProtectCode=N,P\r\nMirrorCode=N,M\r\n"
    "[NetList]\r\nNetNameFormat=NET %netname\r\n"
    "NetNameSeperator=%NL\r\nNetPointFormat=%name:%pinname\r\n"
    "NetPointSeperator=\" \"\r\nNetSeperator=%NL\r\n";

// Each test runs the same round trip: describe symbols as components, write them to a file, apply
// the file to the page, then look at the symbols, the error list, the recorded messages and the
// undo list. The program folder is a temporary one, so the definition can be added without
// touching the built folder.
class MechanicalPlacementTest : public cadtest::ProjectFileTest {
protected:
    void SetUp() override
    {
        modeltest::StrokeFont();
        FSettings->SetLibraries(lt_Symbol, mrltest::SourceDir() + QStringLiteral("/data/Symbols/"));
        // The built program folder with the test's own net definition beside it.
        const QDir built(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        // The built program folder is mirrored as links, entry by entry, because the whole program
        // folder is redirected below and the files the program expects there must still be found.
        // A link that fails ends SetUp, and the test body is then not run.
        for (const QFileInfo& info : built.entryInfoList(QDir::NoDotAndDotDot | QDir::AllEntries))
            ASSERT_TRUE(QFile::link(info.absoluteFilePath(), FProgram.File(info.fileName())));
        FProgram.Write(QStringLiteral("Mech.Net"), Definition);
        SetProgramFolder(FProgram.Path() + u'/');
        // With an empty queue each question is answered Yes, so a test fills Answers only when it
        // wants a refusal or a stop. The text is recorded in either case, which lets tests count
        // the questions.
        SetDialogAnswerer([this](TDialogRequest& ARequest) {
            Messages << ARequest.Text;
            ARequest.Result = Answers.empty() ? Yes : Answers.takeFirst();
        });
        // The placement works on this page type; with pt_Schematic it answers false, as the first
        // test shows.
        D.Page(0)->SetPageType(pt_GroundPlane);
        K1 = D.Place(0, st_Normal, 2, {10000, 10000, 0}, QStringLiteral("K1"));
        K1->SymbolTexts()->SetArticle(QStringLiteral("A1"));
        K2 = D.Place(0, st_Normal, 2, {30000, 0, 0}, QStringLiteral("K2"));
        // Protection makes each change to K2 a question of its own, whereas K1 and K5 are moved or
        // turned without asking.
        K2->SetProtect(true);
        K5 = D.Place(0, st_Normal, 2, {60000, 0, 0}, QStringLiteral("K5"));
        Page = D.Page(0);
        Drawing = D.Drawing.get();
        Window = conntest::OpenWindowOn(D.Drawing);
    }
    // D gives up its pointer first, without deleting the drawing, so its destructor cannot delete
    // it once more after the window is gone. The answerer captures this fixture and must be taken
    // away before the fixture is destroyed.
    void TearDown() override
    {
        (void)D.Drawing.release();
        Window.reset();
        SetDialogAnswerer({});
    }

    // A component of the file as the symbol S stands (the generated type as its PCB type).
    static TNetFileComp As(const TGdrSymbol* S)
    {
        // A component made here deviates in nothing from its symbol, so a test changes just the
        // fields it is about. Written unchanged for all symbols of the page, such components give
        // a count of 0.
        TNetFileComp comp;
        comp.Name = S->SymbolTexts()->Name();
        comp.Article = S->SymbolTexts()->Article();
        comp.HasMecData = true;
        comp.PcbType = GetFileNamePart(0, S->LibType()->LibName());
        comp.X = S->Position().X;
        comp.Y = S->Position().Y;
        comp.Direction = S->Direction();
        comp.Protect = S->Protect();
        comp.Mirrored = S->VMirrored();
        comp.PosValid = true;
        return comp;
    }
    // Article, direction, protection and mirroring are left at the defaults of the struct; just
    // name, type and position are given.
    static TNetFileComp New(const char* AName, const char* AType, Integer AX, Integer AY)
    {
        TNetFileComp comp;
        comp.Name = QString::fromLatin1(AName);
        comp.HasMecData = true;
        comp.PcbType = QString::fromLatin1(AType);
        comp.X = AX;
        comp.Y = AY;
        comp.PosValid = true;
        return comp;
    }
    // The file of the components written, applied to the page.
    bool Apply(const std::vector<TNetFileComp>& AComps)
    {
        // The values go through the real writer and reader instead of being handed over in memory,
        // so an error in either one shows up as a wrong placement.
        TNetFileContent content;
        content.Comps = AComps;
        String error;
        const String file = FDir.File(QStringLiteral("board.net"));
        // EXPECT is needed here because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(WriteNetListFile(content, file, QStringLiteral("Mech"), {}, error))
            << error.toStdString();
        Errors.Clear();
        // The count starts at -1 so that a run which never sets it can be told from one that found
        // 0 deviations. Messages is not cleared here; it keeps growing over several calls within
        // one test.
        Count = -1;
        return ApplyMechanicalPlacement(*Window, *Page, Count, Errors, QStringLiteral("Mech"),
                                        file);
    }
    int SymbolCount() const { return Page->Symbols()->Count(); }
    QStringList ErrorTexts() const
    {
        QStringList texts;
        for (int i = 0; i < Errors.Count(); ++i)
            texts << Errors.Strings(i);
        return texts;
    }
    // Expected entries are built from the language text by number, so the tests do not depend on
    // its wording.
    static String Text(Word ANo, std::initializer_list<TVarRec> AArgs)
    {
        return Format(GetLanguageText(ANo), AArgs);
    }
    // The result is null when the page has no symbol of that name, which the tests use to check
    // that a placed symbol is gone again.
    TGdrSymbol* Named(const char* AName) const
    {
        return Page->TextFindSymbol(tt_SymbolName, QString::fromLatin1(AName));
    }
    // Exactly one step is taken back. A test that finds the whole page restored afterwards has
    // thereby shown that the run was recorded as a single step. Page and drawing are passed as
    // local copies, so the fixture's own pointers stay as they are.
    void Undo()
    {
        TDocPage* at = Page;
        TDrawing* owner = Drawing;
        T3DLongPoint last{};
        Window->MainUndoList()->Undo(nullptr, 1, at, owner, last);
    }

    mrltest::TempDir FProgram;
    conntest::TNetDrawing D;
    TGdrSymbol* K1 = nullptr;
    TGdrSymbol* K2 = nullptr;
    TGdrSymbol* K5 = nullptr;
    TDocPage* Page = nullptr;
    TDrawing* Drawing = nullptr;
    std::unique_ptr<TDocWindow> Window;
    TStringList Errors;
    int Count = -1;
    QStringList Messages;
    // Answers are taken from the front, one for each question.
    QList<int> Answers;
};

TEST_F(MechanicalPlacementTest, OnlyAPlainLayoutPageAndAFileWithoutDeviationsSaysSo)
{
    TNetFileComp moved = As(K1);
    moved.X += 5000;
    // Both refusals, for the page type and for the page function, come without a message and
    // before K1 is moved, although the file asks for X 15000.
    Page->SetPageType(pt_Schematic);
    EXPECT_FALSE(Apply({moved}));
    Page->SetPageType(pt_GroundPlane);
    Page->SetPageFunction(pf_Part);
    EXPECT_FALSE(Apply({moved}));
    EXPECT_EQ(K1->Position().X, 10000);
    EXPECT_TRUE(Messages.isEmpty());

    Page->SetPageFunction(pf_Normal);
    // A run that finds nothing to change must not leave an empty step in the undo list.
    const int steps = Window->MainUndoList()->Count();
    // All three symbols have to be in the file, since a symbol of the page that is missing from it
    // is itself reported.
    EXPECT_FALSE(Apply({As(K1), As(K2), As(K5)}));
    EXPECT_EQ(Count, 0);
    EXPECT_EQ(Messages, QStringList{GetLanguageText(71)});
    EXPECT_EQ(Window->MainUndoList()->Count(), steps);
    EXPECT_FALSE(K1->Processed());

    // A file that cannot be read says so and changes nothing.
    Messages.clear();
    Count = -1;
    EXPECT_FALSE(ApplyMechanicalPlacement(*Window, *Page, Count, Errors, QStringLiteral("Mech"),
                                          FDir.File(QStringLiteral("missing.net"))));
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("missing.net")));
}

TEST_F(MechanicalPlacementTest, ChangesPlacesAndReportsAsOneUndoStep)
{
    // A mirrored symbol on layer 2 whose component is not mirrored goes back to layer 1.
    TGdrSymbol* K6 = D.Place(0, st_Normal, 2, {80000, 0, 0}, QStringLiteral("K6"));
    K6->Mirror(nullptr, true, nullptr, true);
    // Mirroring and layer are set separately to build the state a mirrored symbol has after a run:
    // K1 below ends up mirrored and on layer 2 as well.
    K6->MoveLay(1, 2);
    TNetFileComp k1 = As(K1);
    k1.X = 20000;
    k1.Y = 5000;
    k1.Direction = 900;
    k1.Mirrored = true;
    k1.Article = QStringLiteral("A2");
    TNetFileComp k2 = As(K2);
    k2.X = 40000;
    k2.Direction = 1800;
    k2.Protect = false;
    TNetFileComp k6 = As(K6);
    k6.Mirrored = false;
    // K2: the move is refused, the turn and the protection accepted.
    Answers = {No, Yes, Yes};
    const int before = SymbolCount();
    // The list covers the different cases in one run: K1 changes freely, K2 asks, K3 is new and
    // loads from the library, K4 names a type that does not exist, K6 loses its mirroring, and K5
    // is left out.
    ASSERT_TRUE(Apply({k1, k2, New("K3", "LAY_45", 5000, 6000), New("K4", "NOSUCH", 0, 0), k6}));

    EXPECT_EQ(K1->Position(), (T3DLongPoint{20000, 5000, 0}));
    EXPECT_EQ(K1->Direction(), 900);
    EXPECT_TRUE(K1->VMirrored());
    EXPECT_EQ(K1->Lay(), 2);
    // The refusal counts for the one change asked about, not for the symbol: X stays at 30000
    // while the turn to 1800 and the lifted protection go through.
    EXPECT_EQ(K2->Position().X, 30000);
    EXPECT_EQ(K2->Direction(), 1800);
    EXPECT_FALSE(K2->Protect());
    EXPECT_FALSE(K6->VMirrored());
    EXPECT_EQ(K6->Lay(), 1);
    TGdrSymbol* K3 = Named("K3");
    ASSERT_NE(K3, nullptr);
    EXPECT_EQ(K3->Position(), (T3DLongPoint{5000, 6000, 0}));
    EXPECT_TRUE(K3->LibType()->LibName().contains(QStringLiteral("LAY_45")));
    // K3 alone adds to the page; K4 could not be loaded and leaves no empty symbol behind.
    EXPECT_EQ(SymbolCount(), before + 1);

    // Three questions for K2, each with its entry; one entry for the symbol that did not load,
    // K5 without a net, K1's article.
    ASSERT_EQ(Messages.size(), 3);
    EXPECT_TRUE(Messages[0].endsWith(QStringLiteral("&&") + GetLanguageText(70)));
    const QStringList texts = ErrorTexts();
    EXPECT_EQ(texts.filter(QStringLiteral("K4, NOSUCH")).size(), 1)
        << texts.join(u'\n').toStdString();
    EXPECT_TRUE(texts.contains(Text(1495, {QStringLiteral("K5")})));
    EXPECT_EQ(texts.filter(QStringLiteral("A2")).size(), 1);
    // Three entries for K2 (the refused move included), one for K4, one for K5 and one for K1's
    // article make 6. The changes to K1's and K6's placement and the new K3 are carried out
    // without being counted.
    EXPECT_EQ(Count, 6);
    for (int i = 0; i < SymbolCount(); ++i)
        EXPECT_FALSE(Page->Symbols()->Symbol(i)->Processed());

    // One step takes the page back as it was.
    Undo();
    // The step covers the added symbol as well as position, direction, mirroring, layer and
    // protection of the changed ones.
    EXPECT_EQ(SymbolCount(), before);
    EXPECT_EQ(Named("K3"), nullptr);
    EXPECT_EQ(K1->Position(), (T3DLongPoint{10000, 10000, 0}));
    EXPECT_EQ(K1->Direction(), 0);
    EXPECT_FALSE(K1->VMirrored());
    EXPECT_EQ(K1->Lay(), 1);
    EXPECT_EQ(K2->Direction(), 0);
    EXPECT_TRUE(K2->Protect());
    EXPECT_TRUE(K6->VMirrored());
    EXPECT_EQ(K6->Lay(), 2);
}

TEST_F(MechanicalPlacementTest, CancelStopsTheChangesButSymbolsWithoutNetAreReported)
{
    TNetFileComp k2 = As(K2);
    k2.X = 40000;
    TNetFileComp k1 = As(K1);
    k1.X = 0;
    // One answer is enough: a further question would be answered Yes by the empty queue and show
    // up as a second message.
    Answers = {Cancel};
    // The order matters. K2 comes first and raises the question because it is protected; Cancel
    // then ends the run before K1 is reached.
    ASSERT_TRUE(Apply({k2, k1}));
    EXPECT_EQ(Messages.size(), 1);
    EXPECT_EQ(K2->Position().X, 30000);
    EXPECT_EQ(K1->Position().X, 10000);
    const QStringList texts = ErrorTexts();
    // K1 is in the file but was not reached, so it is reported like K5, which is missing from it.
    // K2 was already matched when its question came and is not reported.
    EXPECT_TRUE(texts.contains(Text(1495, {QStringLiteral("K1")})));
    EXPECT_TRUE(texts.contains(Text(1495, {QStringLiteral("K5")})));
    EXPECT_FALSE(texts.contains(Text(1495, {QStringLiteral("K2")})));
}

TEST_F(MechanicalPlacementTest, AChangedTypeReplacesTheSymbolInItsPlace)
{
    // This text is not part of the component written to the file, so the new symbol can only have
    // it from the one it replaces.
    K1->SymbolTexts()->SetSymbType(QStringLiteral("Relay"));
    const int index = Page->Symbols()->IndexOf(K1);
    TNetFileComp k1 = As(K1);
    k1.PcbType = QStringLiteral("LAY_45");
    ASSERT_TRUE(Apply({k1, As(K2), As(K5)}));
    // A change of type is asked about even though K1 is not protected.
    ASSERT_EQ(Messages.size(), 1);
    TGdrSymbol* now = Page->Symbols()->Symbol(index);
    ASSERT_NE(now, K1);
    EXPECT_TRUE(now->LibType()->LibName().contains(QStringLiteral("LAY_45")));
    EXPECT_EQ(now->SymbolTexts()->Name(), "K1");
    EXPECT_EQ(now->SymbolTexts()->SymbType(), "Relay");
    EXPECT_EQ(now->Position(), (T3DLongPoint{10000, 10000, 0}));
    // K1 has left the list but must not be deleted, because the undo step below puts this very
    // object back at its old index.
    EXPECT_EQ(Page->Symbols()->IndexOf(K1), -1);

    Undo();
    EXPECT_EQ(Page->Symbols()->Symbol(index), K1);
    EXPECT_EQ(Page->Symbols()->IndexOf(now), -1);
}

} // namespace

namespace {

// The window's net commands reach the files through the registered services.
TEST_F(MechanicalPlacementTest, TheNetCommandsReachTheFilesThroughTheirServices)
{
    // What the test main registered comes back afterwards, also when an assertion ends the test.
    struct TKeep {
        // Both sets are copied when Keep is constructed, which has to happen before the two
        // registrations below replace them.
        TNetListServices Nets = NetListServices();
        TListFileServices Lists = ListFileServices();
        ~TKeep()
        {
            SetNetListServices(Nets);
            SetListFileServices(Lists);
        }
    } Keep;
    RegisterNetFiles();
    RegisterConnectivityGui();
    const TNetListServices& nets = NetListServices();
    // The members are tested first, and fatally, because calling an empty function would throw.
    ASSERT_TRUE(nets.ExportProjectNetList && nets.ImportProjectNetList &&
                nets.ConfirmResetNetList && nets.ApplyMechanicalPlacement);
    const String file = FDir.File(QStringLiteral("project.net"));
    TStringList errors;
    nets.ExportProjectNetList(*Window, file, QStringLiteral("Mech"), errors);
    EXPECT_TRUE(FDir.Read(QStringLiteral("project.net")).contains("COMP K1 "));

    TNetFileComp k1 = As(K1);
    k1.X = 0;
    TNetFileContent content;
    // With all three symbols listed none is reported as missing, which is why the error list can
    // be expected empty at the end.
    content.Comps = {k1, As(K2), As(K5)};
    String error;
    ASSERT_TRUE(WriteNetListFile(content, file, QStringLiteral("Mech"), {}, error));
    // The export above used the same list, so it is emptied to hold the entries of the placement
    // alone.
    errors.Clear();
    // The command works on the window's current page.
    Window->SetCurPage(Page);
    nets.ApplyMechanicalPlacement(*Window, QStringLiteral("Mech"), file, errors);
    EXPECT_EQ(K1->Position().X, 0);
    EXPECT_EQ(errors.Count(), 0);
}

} // namespace

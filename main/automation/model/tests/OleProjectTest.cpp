// Documents, the open documents and the selection by filter strings, on the real main window.

#include "automation/model/OleProject.h"
#include "automation/AutomationServices.h"
#include "automation/Receivers.h"
#include "automation/model/OleEventHandler.h"
#include "automation/model/OlePage.h"
#include "automation/model/OleText.h"
#include "automation/model/tests/ModelTransport.h"
#include "automation/model/tests/ModelWindowFixture.h"
#include "commandcontrol/tests/ControlTestSupport.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "mainwindow/MainForm.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/Texts.h"
#include "selection/SelectStatus.h"
#include "symbols/SelectArea.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

using namespace kvn;
using namespace modeltest;

namespace {

// First and Second are the two document windows of MainWindowFixture, and Second is the active one
// after Start. The tests change something through a reference and compare it with the model behind
// the window, or the other way round.
struct Documents : ModelTransportTest, MainWindowFixture {
    TRef App;
    void SetUp() override
    {
        ModelTransportTest::SetUp();
        Start();
        // The application is shared last, when both the transport and the main window have been
        // set up.
        App = Share(AutomationApplication());
    }
    void TearDown() override
    {
        // The reference is dropped while the transport still exists, and the windows go last, so
        // the teardown is the reverse of SetUp.
        App = {};
        ModelTransportTest::TearDown();
        Stop();
    }
    // Asks the application anew on each call, so the result follows a change of the active window;
    // a stored reference keeps meaning its own document.
    TRef Active() { return Call(App, "IKvnApplication", "Get_ActiveDocument").Object(); }
    TAnswer Call(const TRef& AObject, const char* AInterface, const char* AMember,
                 const QVariantList& AIn = {})
    {
        return ModelTransportTest::Call(AObject, QString::fromLatin1(AInterface),
                                        QString::fromLatin1(AMember), AIn);
    }
};

TEST_P(Documents, TheActiveDocumentIsTheOneTheWindowKeeps)
{
    const TRef A = Active();
    const TRef B = Active();
    ASSERT_FALSE(A.IsNull());
    // Pointers can be compared only in process. The IsSameObject call below makes the same check
    // for every transport.
    if (InProcess()) {
        EXPECT_EQ(A.Local.Get(), B.Local.Get());
    }
    EXPECT_TRUE(Call(A, "IKvnDocument2", "IsSameObject", {Arg(B)}).Value().toBool());
    EXPECT_EQ(Call(A, "IKvnDocument", "Get_FileName").Value().toString(),
              Second->Drawing()->FileName);
    EXPECT_EQ(Call(A, "IKvnDocument", "Get_Handle").Value().toUInt(), Second->AutomationHandle());

    const TRef List = Call(App, "IKvnApplication", "Get_Documents").Object();
    EXPECT_EQ(Call(List, "IKvnDocuments", "Get_Count").Value().toInt(), 2);
    // Children in the order they were made: the active one is the second.
    const TRef One = Call(List, "IKvnDocuments", "Item", {1}).Object();
    EXPECT_TRUE(Call(One, "IKvnBase", "IsSameObject", {Arg(A)}).Value().toBool());
    const TRef Zero = Call(List, "IKvnDocuments", "Item", {0}).Object();
    EXPECT_FALSE(Call(Zero, "IKvnBase", "IsSameObject", {Arg(A)}).Value().toBool());
    // Indexes start at 0, so 2 is one past the end. This list answers with a null object there.
    EXPECT_TRUE(Call(List, "IKvnDocuments", "Item", {2}).Object().IsNull());
    // The range reaches beyond the two documents and is cut to those that exist.
    EXPECT_EQ(Call(List, "Collection", "Range", {0, 10}).Objects().size(), 2);
}

// A tool calls Activate behind a window of its own: the document is the active one at once,
// not only once the main window is active again, and it stays so then.
TEST_P(Documents, ActivateBehindAToolWindowMakesTheDocumentTheActiveOne)
{
    Form->show();
    QWidget Tool;
    Tool.show();
    // Both windows have to be shown before one can be made active, so the pending events are
    // handled first.
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(&Tool);
    // The test means something only if the tool really is the active window when Activate is
    // called.
    ASSERT_EQ(QApplication::activeWindow(), &Tool);
    const TRef List = Call(App, "IKvnApplication", "Get_Documents").Object();
    const TRef Zero = Call(List, "IKvnDocuments", "Item", {0}).Object();
    ASSERT_EQ(Call(Zero, "IKvnDocument", "Get_FileName").Value().toString(),
              First->Drawing()->FileName);

    ASSERT_EQ(Call(Zero, "IKvnDocument", "Activate").Code, kvn::S_OK);
    EXPECT_TRUE(Call(Active(), "IKvnBase", "IsSameObject", {Arg(Zero)}).Value().toBool());
    // This is checked while the tool window is still active, so the document cannot have become
    // current through the main window's own activation.
    EXPECT_EQ(Form->ActiveTDocWindow(), First);

    Tool.hide();
    QApplication::setActiveWindow(Form.get());
    // Second was current before the call; the returning activation of the main window must not
    // bring it back.
    EXPECT_EQ(Form->ActiveTDocWindow(), First);
}

TEST_P(Documents, PropertiesReadAndWriteTheProject)
{
    const TRef Doc = Active();
    // The drawing is read directly beside the calls, so a setter and a getter that are wrong in
    // the same way cannot hide each other.
    TDrawing& Project = *Second->Drawing();
    ASSERT_EQ(Call(Doc, "IKvnDocument", "Set_Saved", {true}).Code, kvn::S_OK);
    EXPECT_TRUE(Project.Saved());
    EXPECT_TRUE(Call(Doc, "IKvnDocument", "Get_Saved").Value().toBool());
    ASSERT_EQ(Call(Doc, "IKvnDocument", "Set_CharSet", {QStringLiteral("CYRILLIC")}).Code,
              kvn::S_OK);
    EXPECT_EQ(Project.StringCharSet(), QStringLiteral("CYRILLIC"));
    const QString Renamed = Dir.File(QStringLiteral("renamed.pro"));
    // SetFileName changes the name only: no file appears on disk and the project still counts as
    // new.
    EXPECT_TRUE(Call(Doc, "IKvnDocument", "SetFileName", {Renamed}).Value().toBool());
    EXPECT_EQ(Project.FileName, Renamed);
    EXPECT_TRUE(Call(Doc, "IKvnDocument", "Get_IsNewFile").Value().toBool());
    EXPECT_FALSE(QFileInfo::exists(Renamed));
    EXPECT_EQ(Call(Doc, "IKvnDocument2", "Get_ReservedFlag").Code, kvn::E_NOTIMPL);
}

// A project renamed by SetFileName and saved is that project: no longer new, saved, titled.
TEST_P(Documents, SaveAfterSetFileNameMakesTheWindowThatProject)
{
    const TRef Doc = Active();
    TDrawing& Project = *Second->Drawing();
    const QString Renamed = Dir.File(QStringLiteral("Renamed_1.PRO"));
    ASSERT_TRUE(Call(Doc, "IKvnDocument", "SetFileName", {Renamed}).Value().toBool());
    // The project is marked as changed first; otherwise Get_Saved could be true below without Save
    // having done anything.
    Project.SetSaved(false);
    const TAnswer A = Call(Doc, "IKvnDocument", "Save");
    ASSERT_EQ(A.Code, kvn::S_OK) << A;
    // The size of a missing file is 0, so this covers both that the file exists and that it has
    // content.
    EXPECT_TRUE(QFileInfo(Renamed).size() > 0);
    EXPECT_FALSE(Call(Doc, "IKvnDocument", "Get_IsNewFile").Value().toBool());
    EXPECT_TRUE(Call(Doc, "IKvnDocument", "Get_Saved").Value().toBool());
    EXPECT_EQ(Call(Doc, "IKvnDocument", "Get_FileName").Value().toString(), Renamed);
    EXPECT_EQ(Second->windowTitle(), Renamed);
}

TEST_P(Documents, SaveAsWritesACopyAndKeepsNameAndSavedState)
{
    const TRef Doc = Active();
    TDrawing& Project = *Second->Drawing();
    // This is a copy of the name, taken before the first SaveAs, so a change to the project's own
    // name would show.
    const QString Own = Project.FileName;
    // Both states are tried because SaveAs must neither set nor clear the saved mark. The passes
    // write copy0.pro and copy1.pro.
    for (const bool Saved : {false, true}) {
        Project.SetSaved(Saved);
        const QString Copy = Dir.File(QStringLiteral("copy%1.pro").arg(int(Saved)));
        const TAnswer A = Call(Doc, "IKvnDocument", "SaveAs", {Copy});
        ASSERT_EQ(A.Code, kvn::S_OK) << A;
        EXPECT_TRUE(QFileInfo(Copy).size() > 0) << Copy.toStdString();
        EXPECT_EQ(Call(Doc, "IKvnDocument", "Get_FileName").Value().toString(), Own);
        EXPECT_EQ(Call(Doc, "IKvnDocument", "Get_Saved").Value().toBool(), Saved);
    }
    // The copy is a project a fresh open reads.
    const TRef List = Call(App, "IKvnApplication", "Get_Documents").Object();
    // Opens the file of the second pass. The questions asked on the way are printed if no document
    // comes back.
    const TAnswer Opened =
        Call(List, "IKvnDocuments", "Open", {Dir.File(QStringLiteral("copy1.pro"))});
    ASSERT_EQ(Opened.Code, kvn::S_OK) << Opened;
    EXPECT_FALSE(Opened.Object().IsNull()) << Questions.join(u'|').toStdString();
    // The two windows from Start plus the one just opened.
    EXPECT_EQ(Windows(), 3);
}

TEST_P(Documents, BeginAndEndUndoBracketOneTransaction)
{
    const TRef Doc = Active();
    // The undo list belongs to the window. Its OleUndoList is non-null exactly between BeginUndo
    // and EndUndo here, which is how the open transaction is seen.
    TMainUndoList& Undo = *Second->MainUndoList();
    ASSERT_EQ(Call(Doc, "IKvnDocument", "BeginUndo", {QStringLiteral("Script")}).Code, kvn::S_OK);
    EXPECT_NE(Undo.OleUndoList(), nullptr);
    ASSERT_EQ(Call(Doc, "IKvnDocument", "EndUndo").Code, kvn::S_OK);
    EXPECT_EQ(Undo.OleUndoList(), nullptr);
    EXPECT_EQ(Call(Doc, "IKvnDocument", "EndUndo").Code, kvn::S_OK); // none open: nothing happens
}

TEST_P(Documents, ATextChangeInsideTheTransactionIsUndoneWithIt)
{
    TDocPage* Page = Second->CurPage();
    const TRef Texts = Share(TKvnTexts::GetOleWrapper(Page, nullptr, Second));
    // The text is added before BeginUndo, so its creation is not part of the transaction. The undo
    // then takes back only the change, and Items(0) still exists to be checked.
    const TRef Text =
        Call(Texts, "IKvnTexts", "Add", {QVariantList{1000, 1000, 0}, QStringLiteral("Old")})
            .Object();
    const TRef Doc = Active();
    ASSERT_EQ(Call(Doc, "IKvnDocument", "BeginUndo", {QStringLiteral("Script")}).Code, kvn::S_OK);
    ASSERT_EQ(Call(Text, "IKvnText", "Set_Text", {QStringLiteral("New")}).Code, kvn::S_OK);
    // Moving is refused while the transaction is open, but the refusal does not end it: the change
    // to "New" stays and can still be undone as a whole.
    const TAnswer Move = Call(Text, "IKvnText", "MoveTo", {QVariantList{0, 0, 0}, Arg(TRef{})});
    EXPECT_EQ(Move.Code, kvn::E_FAIL);
    EXPECT_TRUE(
        Move.Description.startsWith(QStringLiteral("This operation is not allowed within")));
    ASSERT_EQ(Call(Doc, "IKvnDocument", "EndUndo").Code, kvn::S_OK);
    // EndUndo closes the transaction and keeps its changes; only the following Undo brings back
    // "Old".
    EXPECT_EQ(Page->Texts()->Items(0)->TheText(), QStringLiteral("New"));
    ASSERT_EQ(Call(Doc, "IKvnDocument", "Undo").Code, kvn::S_OK);
    EXPECT_EQ(Page->Texts()->Items(0)->TheText(), QStringLiteral("Old"));
}

TEST_P(Documents, VisibilityChangesInsideTheTransactionAreUndoneWithIt)
{
    TDocPage* Page = Second->CurPage();
    const TRef Texts = Share(TKvnTexts::GetOleWrapper(Page, nullptr, Second));
    // As with the text change, the object must exist before the transaction starts, or the undo
    // would concern its creation too.
    const TRef Text =
        Call(Texts, "IKvnTexts", "Add", {QVariantList{1000, 1000, 0}, QStringLiteral("Shown")})
            .Object();
    const TRef Doc = Active();
    ASSERT_EQ(Call(Doc, "IKvnDocument", "BeginUndo", {QStringLiteral("Script")}).Code, kvn::S_OK);
    ASSERT_EQ(Call(Text, "IKvnText", "Set_Visible", {false}).Code, kvn::S_OK);
    // Setting the value it has records nothing, so the undo does not toggle it back.
    ASSERT_EQ(Call(Text, "IKvnText", "Set_Visible", {false}).Code, kvn::S_OK);
    ASSERT_EQ(Call(Doc, "IKvnDocument", "EndUndo").Code, kvn::S_OK);
    // One change from shown to hidden is recorded. Had the second call recorded another toggle,
    // undoing both would go from hidden to shown and back to hidden, and the last check would
    // fail.
    EXPECT_FALSE(Page->Texts()->Items(0)->Visible());
    ASSERT_EQ(Call(Doc, "IKvnDocument", "Undo").Code, kvn::S_OK);
    EXPECT_TRUE(Page->Texts()->Items(0)->Visible());
}

TEST_P(Documents, LinkDataWithTheDocumentsLinkSetsTheDataNumber)
{
    const TRef Fields = Share(TKvnDatafields::GetOleWrapper(Second->CurPage(), nullptr, Second));
    const TRef Field =
        Call(Fields, "IKvnDatafields", "Add", {QVariantList{1000, 1000, 0}, QStringLiteral("x")})
            .Object();
    // The link object comes from the document that holds the field; LinkData takes it together
    // with the number to set.
    const TRef Link = Call(Active(), "IKvnDocument", "Get_DataLink").Object();
    ASSERT_FALSE(Link.IsNull());
    const TAnswer Linked = Call(Field, "IKvnDatafield", "LinkData", {5, Arg(Link)});
    ASSERT_EQ(Linked.Code, kvn::S_OK) << Linked;
    EXPECT_EQ(Call(Field, "IKvnDatafield", "Get_DataNo").Value().toInt(), 5);
    // Another kind of object is no data link.
    EXPECT_EQ(Call(Field, "IKvnDatafield", "LinkData", {5, Arg(Field)}).Code, E_INVALIDARG);
}

TEST_P(Documents, SelectWithoutPageIsRefused)
{
    // The arguments are the page, a second object and the filter. Both references are null here,
    // and the missing page is what gets reported.
    const TAnswer A =
        Call(Active(), "IKvnDocument", "Select", {Arg(TRef{}), Arg(TRef{}), QString()});
    EXPECT_EQ(A.Code, kvn::E_NOTIMPL);
    EXPECT_EQ(A.Description, QStringLiteral("Page cannot be NULL"));
}

TEST_P(Documents, OpenAnsiLeavesTheCodePageSettingsAsTheyWere)
{
    TDefsObject& D = *Defs();
    // All three settings get known values before the call, so any that the open changes and does
    // not put back is noticed.
    D.SetWindowsCodepage(1250);
    D.SetUseCodepageFromProject(false);
    D.SetAskForCodePage(true);
    const TRef List = Call(App, "IKvnApplication", "Get_Documents").Object();
    // No none.pro is created. The call still succeeds with true as its second out value, and the
    // number of windows stays at two.
    const TAnswer A =
        Call(List, "IKvnBase", "ExecuteByName",
             {QStringLiteral("openansi"), QVariantList{Dir.File(QStringLiteral("none.pro"))}});
    ASSERT_EQ(A.Code, kvn::S_OK) << A;
    EXPECT_TRUE(A.Value(1).toBool());
    EXPECT_EQ(D.WindowsCodepage(), 1250);
    EXPECT_FALSE(D.UseCodepageFromProject());
    EXPECT_TRUE(D.AskForCodePage());
    EXPECT_EQ(Windows(), 2);
}

TEST_P(Documents, CloseWithoutSavingAsksNothingAndTheWrapperOutlivesTheWindow)
{
    const TRef Doc = Active();
    // An unsaved project is the case in which closing could ask something. Earlier questions are
    // cleared so that only those of Close count.
    Second->Drawing()->SetSaved(false);
    Questions.clear();
    ASSERT_EQ(Call(Doc, "IKvnDocument", "Close", {false, QString()}).Code, kvn::S_OK);
    // A deferred delete is carried out only when its event is delivered. No event loop runs here,
    // so these events are sent by hand before the windows are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Windows(), 1);
    EXPECT_TRUE(Questions.isEmpty()) << Questions.join(u'|').toStdString();
    // Doc is still held although its window is gone, and must answer with an error instead of
    // using the deleted window.
    const TAnswer After = Call(Doc, "IKvnDocument", "Get_FileName");
    EXPECT_EQ(After.Code, kvn::E_FAIL);
    EXPECT_EQ(After.Description, QStringLiteral("Corresponding Kvn object is NIL"));
}

// A tool's window takes the focus (the program is deactivated): the window area has no active
// window then, and the tool's calls still mean the project the user left.
TEST_P(Documents, AToolWindowWithTheFocusLeavesTheProjectActive)
{
    ASSERT_NE(Form->MdiArea()->activeSubWindow(), nullptr);
    // The event is sent by hand in place of a real change of focus. The assert below it confirms
    // that the window area has dropped its active window, without which the test would prove
    // nothing.
    QEvent Deactivate(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(qApp, &Deactivate);
    ASSERT_EQ(Form->MdiArea()->activeSubWindow(), nullptr);
    EXPECT_EQ(Call(Active(), "IKvnDocument", "Get_Handle").Value().toUInt(),
              Second->AutomationHandle());
    // The symbol library browser opens over that project.
    TDocWindow* Over = nullptr;
    const auto Browser = AutomationServices().SymbolBrowser;
    // The browser is replaced by a function that only notes the window it is given and returns 1,
    // so no dialog opens.
    AutomationServices().SymbolBrowser = [&Over](TDocWindow* AWindow, String&, String&, int) {
        Over = AWindow;
        return 1;
    };
    const TRef Menu = Call(App, "IKvnApplication", "Get_SymbolLibraryMenu").Object();
    const TAnswer Shown = Call(Menu, "IKvnSymbolMenu", "Execute");
    // The browser is put back before the next assert. A failing assert leaves the test at once,
    // and the replacement would otherwise stay behind with a reference to the dead local Over.
    AutomationServices().SymbolBrowser = Browser;
    ASSERT_EQ(Shown.Code, kvn::S_OK) << Shown;
    EXPECT_EQ(Over, Second);
}

MODEL_TRANSPORTS(Documents);

// The filter strings and the selection they make, on a page of a real window: `Select` and
// `SelectInArea` of the window's document.
struct SelectFilter : ModelTransportTest, MainWindowFixture {
    TRef Doc;
    TRef Page;
    std::vector<TGdrLine*> Lines;
    TGdrLine* Elsewhere = nullptr;

    void SetUp() override
    {
        ModelTransportTest::SetUp();
        Start();
        // Both wrappers are made directly for Second and its current page, so these tests do not
        // depend on which document is active.
        Doc = Share(TKvnDocument::GetOleWrapper(AutomationApplication(), Second));
        Page = Share(
            TKvnPage::GetOleWrapper(Second->CurPage(), Second, nullptr, AutomationApplication()));
        // The three lines lie at Y 10000, 20000 and 30000, which the area test uses to separate
        // them.
        for (int K = 0; K < 3; ++K)
            Lines.push_back(AddLine(*Second->CurPage(), 10000 * (K + 1)));
        // This line has a handle of its own but lies on the page of the other document, so a
        // filter for the page of Second must not find it.
        Elsewhere = AddLine(*First->CurPage(), 5000);
    }
    void TearDown() override
    {
        Doc = {};
        Page = {};
        ModelTransportTest::TearDown();
        Stop();
    }
    // Makes a horizontal line from X 10000 to 50000. The points are added before the line is
    // inserted, and the returned pointer refers to the line on the page, which the test does not
    // free.
    static TGdrLine* AddLine(TDocPage& APage, Integer AY)
    {
        auto* Line = new TGdrLine(2, ls_Solid, 250, 0, 0);
        Line->AddLinePoint({10000, AY, 0});
        Line->AddLinePoint({50000, AY, 0});
        APage.Lines()->InsertLine(Line);
        return Line;
    }
    static QString Id(TGdrLine* ALine) { return QString::number(ALine->AutomationHandle()); }
    TAnswer Select(const QString& AFilter)
    {
        return Call(Doc, QStringLiteral("IKvnDocument"), QStringLiteral("Select"),
                    {Arg(Page), Arg(TRef{}), AFilter});
    }
    // The six box coordinates come first, then the same three arguments as in Select. Adding the
    // lists joins them into nine flat arguments.
    TAnswer SelectInArea(const QVariantList& ABox, const QString& AFilter)
    {
        return Call(Doc, QStringLiteral("IKvnDocument"), QStringLiteral("SelectInArea"),
                    ABox + QVariantList{Arg(Page), Arg(TRef{}), AFilter});
    }
    int SelectedLines() const
    {
        // The selection may have no line list at all, which counts as no lines.
        TLines* InArea = Second->SelectStatus()->CurArea->Lines();
        return InArea ? InArea->Count() : 0;
    }
};

TEST_P(SelectFilter, TheLineKeywordSelectsTheNamedLines)
{
    ASSERT_NE(Second->CurPage()->Lines(), nullptr);
    // Capital letters and blanks around the brackets and the comma are accepted here. The handles
    // name the first and third line, so two are selected.
    const TAnswer A =
        Select(QStringLiteral("LINE.HANDLE IN ( %1 , %2 )").arg(Id(Lines[0]), Id(Lines[2])));
    ASSERT_EQ(A.Code, kvn::S_OK) << A;
    EXPECT_EQ(SelectedLines(), 2);
    // An empty filter clears the page's selection and selects nothing.
    ASSERT_EQ(Select(QString()).Code, kvn::S_OK);
    EXPECT_EQ(SelectedLines(), 0);
}

TEST_P(SelectFilter, BadFiltersFailWithTheirMessages)
{
    // Two of the cases below share this message, the one without brackets and the one without
    // handles.
    const QString Line = QStringLiteral("Syntax error in filterstring. Syntax: line.handle in "
                                        "(123456,789023)");
    struct TCase {
        QString Filter;
        QString Message;
    };
    // A leading blank gives the short message without a syntax hint. The last three are well
    // formed but name nothing that fits: a line of another page, a line's handle given as a
    // symbol, and a number that no line on the page has.
    const std::vector<TCase> Cases = {
        {QStringLiteral(" line.handle in (%1)").arg(Id(Lines[0])),
         QStringLiteral("Syntax error in filterstring")},
        {QStringLiteral("line.handle in %1").arg(Id(Lines[0])), Line},
        {QStringLiteral("line.handle in"), Line},
        {QStringLiteral("symbol.handle in 5"),
         QStringLiteral("Syntax error in filterstring. Syntax: symbol.handle in (123456,789023)")},
        {QStringLiteral("line.handle in (%1)").arg(Id(Elsewhere)),
         QStringLiteral("Line(handle:%1) not found").arg(Id(Elsewhere))},
        {QStringLiteral("symbol.handle in (%1)").arg(Id(Lines[1])),
         QStringLiteral("Symbol(handle:%1) not found").arg(Id(Lines[1]))},
        {QStringLiteral("line.handle in (99999999)"),
         QStringLiteral("Line(handle:99999999) not found")},
    };
    for (const TCase& C : Cases) {
        // Each case starts with one selected line; only then does the count of 0 at the end show
        // that the failed call cleared the selection.
        ASSERT_EQ(Select(QStringLiteral("line.handle in (%1)").arg(Id(Lines[1]))).Code, kvn::S_OK);
        ASSERT_EQ(SelectedLines(), 1);
        const TAnswer A = Select(C.Filter);
        EXPECT_EQ(A.Code, kvn::E_FAIL) << C.Filter.toStdString();
        EXPECT_EQ(A.Description, C.Message) << C.Filter.toStdString();
        // The page's selection was cleared before the filter was read.
        EXPECT_EQ(SelectedLines(), 0) << C.Filter.toStdString();
    }
}

TEST_P(SelectFilter, AnAreaTakesNoFilterAndFindsWhatLiesInside)
{
    // The box would cover all three lines, but a real area together with a filter is refused.
    const TAnswer Refused = SelectInArea({0, 0, 0, 100000, 100000, 0},
                                         QStringLiteral("line.handle in (%1)").arg(Id(Lines[0])));
    EXPECT_EQ(Refused.Code, kvn::E_FAIL);
    EXPECT_EQ(Refused.Description, QStringLiteral("FilterString not supported"));
    // Y ends at 25000, so the lines at 10000 and 20000 are inside and the one at 30000 is not.
    ASSERT_EQ(SelectInArea({0, 0, 0, 100000, 25000, 0}, QString()).Code, kvn::S_OK);
    EXPECT_EQ(SelectedLines(), 2);
    // The sentinel box is no area: the filter selects as `Select` does.
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    // The first corner holds the largest 32-bit value and the second the smallest, so no real box
    // looks like this. The smallest is written -Max - 1, that is -2147483648, because negating it
    // as a positive number would overflow.
    const TAnswer Sentinel = SelectInArea({Max, Max, Max, -Max - 1, -Max - 1, -Max - 1},
                                          QStringLiteral("line.handle in (%1)").arg(Id(Lines[2])));
    ASSERT_EQ(Sentinel.Code, kvn::S_OK) << Sentinel;
    EXPECT_EQ(SelectedLines(), 1);
}

TEST_P(SelectFilter, HandlesAreReadAsDecimalOrHexadecimal)
{
    // The list mixes a hexadecimal handle after $, a plain decimal one and a decimal one in
    // quotes, separated once by a comma and once by a blank. All three lines must be found.
    const TAnswer A = Select(
        QStringLiteral("line.handle in ($%1,%2 \"%3\")")
            .arg(QString::number(Lines[0]->AutomationHandle(), 16), Id(Lines[1]), Id(Lines[2])));
    ASSERT_EQ(A.Code, kvn::S_OK) << A;
    EXPECT_EQ(SelectedLines(), 3);
    // The parser is called directly here, so the 0x form is checked by the lines it returns and
    // leaves the page's selection alone.
    EXPECT_EQ(ParseSelectFilter(QStringLiteral("line.handle in (0x%1)")
                                    .arg(QString::number(Lines[1]->AutomationHandle(), 16)),
                                *Second->CurPage())
                  .Lines,
              std::vector<TGdrLine*>{Lines[1]});
    // Digits followed by a stray letter are refused as a whole and not read as 12. The three lines
    // selected above are cleared all the same.
    const TAnswer Bad = Select(QStringLiteral("line.handle in (12x)"));
    EXPECT_NE(Bad.Code, kvn::S_OK);
    EXPECT_EQ(SelectedLines(), 0);
}

MODEL_TRANSPORTS(SelectFilter);

// Window-message listeners posting to a receiver of this process: what a client cannot do through
// the drawing (a negative message number, a window or client that goes away).
struct Listeners : ::testing::Test, MainWindowFixture {
    struct TReceiver : QObject {
        std::vector<std::pair<std::uint32_t, std::int64_t>> Got;
        bool event(QEvent* AEvent) override
        {
            // The cast below is valid only for this event type. Other events go on to QObject,
            // which needs them for its own work.
            if (AEvent->type() != TReceiverMessageEvent::EventType())
                return QObject::event(AEvent);
            auto* M = static_cast<TReceiverMessageEvent*>(AEvent);
            Got.emplace_back(M->Msg, M->WParam);
            return true;
        }
    } Receiver;
    TWindowHandle Token = 0;

    void SetUp() override
    {
        Start();
        // The token stands for the receiver in AddWindowMessageListener, so it has to be
        // registered before a listener can be added.
        Token = RegisterLocalReceiver(&Receiver, QStringLiteral("Client"), QStringLiteral("C"));
    }
    void TearDown() override
    {
        // One test has already unregistered the token when this runs, so a second call with the
        // same token must be tolerated.
        UnregisterReceiver(Token);
        Stop();
    }
    // Messages reach the receiver as posted events. Without a running event loop they have to be
    // pushed through before Got is read.
    void Deliver() { QCoreApplication::sendPostedEvents(&Receiver); }
};

TEST_F(Listeners, BadRegistrationsKeepNothing)
{
    // The count is compared with its value at the start, so listeners that exist already do not
    // matter.
    const int Before = WindowMessageListenerCount();
    // Each pair has just one bad part: an unknown event name with the valid number 5, then a
    // negative number with the name Activated.
    for (const auto& [Msg, Name] : {std::pair{5, QStringLiteral("NoSuchEvent")},
                                    std::pair{-1, QStringLiteral("Activated")}}) {
        try {
            AddWindowMessageListener(*Second, Token, Msg, Name);
            // Reached only if the registration did not throw, which is the failure this test looks
            // for.
            ADD_FAILURE() << Name.toStdString();
        } catch (const EOleException& E) {
            EXPECT_EQ(E.Code(), E_INVALIDARG);
        }
    }
    EXPECT_EQ(WindowMessageListenerCount(), Before);
}

TEST_F(Listeners, AClosedWindowOrAGoneClientTakesItsListeners)
{
    const int Before = WindowMessageListenerCount();
    AddWindowMessageListener(*First, Token, 7, QStringLiteral("DrawingChanged"));
    AddWindowMessageListener(*Second, Token, 8, QStringLiteral("DrawingChanged"));
    // Deleting the parent, the window's frame in the window area, deletes the document window with
    // it. First is cleared afterwards so that no dangling pointer is left in the fixture.
    delete First->parentWidget();
    First = nullptr;
    // Two listeners were added and the one of First has gone with its window, so one remains above
    // the starting count.
    EXPECT_EQ(WindowMessageListenerCount(), Before + 1);
    UnregisterReceiver(Token);
    EXPECT_EQ(WindowMessageListenerCount(), Before);
    // Second still exists and fires its event, but its listener went with the client. Delivering
    // the posted events first makes the empty list mean that nothing was sent, not that something
    // is still waiting.
    Second->EventLaunchers().FireDrawingChanged(nullptr);
    Deliver();
    EXPECT_TRUE(Receiver.Got.empty());
}

} // namespace

// The handle table, the object base through the binary interfaces, the Application object and
// the preferences in process.

#include "automation/Application.h"
#include "automation/AutoObject.h"
#include "automation/AutomationServices.h"
#include "automation/RegisterServices.h"
#include "automation/tests/MainWindowTestSupport.h"
#include "commandcontrol/CmdCtrl.h"
#include "commandcontrol/tests/ControlTestSupport.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HandleTable.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "libraries/automation/abi/AllSafe.h"
#include "library/Alias.h"
#include "library/gui/SymbolLibraryMenu.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/bars/StatusLine.h"
#include "model/Arcs.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/Texts.h"
#include "model/tests/ModelTestSettings.h"
#include "platform/automation/OleErrors.h"
#include "uicore/Dialogs.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QStatusBar>

#include <functional>
#include <vector>

using namespace kvn;

namespace {

// The text comes back as a plain owning pointer: the caller puts it into a list or deletes it
// itself, as the stale id test does.
TGdrText* NewText(const char* AText)
{
    return new TGdrText(QString::fromLatin1(AText), 100, 250, 0, TTextOrigin(0), 0, {0, 0, 0});
}

// A wrapper of a free text in a text list (or of another object in its list, for the base's
// deletion): enough to run the base's change bracket and deletion.
class TTestText final : public TKvnWrapper<srv::IKvnSymbolMenu> {
public:
    // The wrapper borrows the list and the window, so both must outlive it. Without a window there
    // is no undo list to ask, so only the transaction test passes one.
    TTestText(TMainObject* AObject, TObject* AList, TDocWindow* AWindow = nullptr)
        : TKvnWrapper(AObject, AWindow, nullptr, {}), FList(AList)
    {}
    // Errors carry this name in their source: as " (TKvnText)" at the end when a method is called
    // directly, and as "Mrlcad.KvnText" when the call came through the interface.
    String ClassName() const override { return QStringLiteral("TKvnText"); }
    // The base's deletion takes the object out of this list, which is how the tests see the count
    // fall to 0.
    TObject* GetOwnerList() override { return FList; }
    // A setter that changes the text: it runs the change bracket (flags as given by
    // InitialDir: "undo" allows it inside an undo transaction).
    void S_Set_Filename(const QString& Value) override
    {
        // The bracket must open before the text is touched. BeginChange throws when the wrapped
        // object is gone or an undo transaction forbids the change, so the cast below meets no
        // null object and a refused change leaves the old text.
        BeginChange(FFlags);
        static_cast<TGdrText*>(KvnObject())->SetTheText(Value);
        EndChange();
    }
    QString S_Get_Filename() override
    {
        // Reading opens no change bracket, so the check for a deleted object that BeginChange
        // makes for the setter has to stand here.
        if (!KvnObject())
            RaiseOleError(QStringLiteral("Corresponding Kvn object is NIL"), this, E_FAIL);
        return static_cast<TGdrText*>(KvnObject())->TheText();
    }
    QString S_Get_InitialDir() override { return QString(); }
    // The value is ignored: the property serves as a switch the test can reach through the
    // interface. Once set, the flag stays for the rest of the wrapper's life.
    void S_Set_InitialDir(const QString&) override { FFlags = bc_AllowInUndo; }
    bool S_Get_DatabaseLoad() override { NotImplemented(); }
    void S_Set_DatabaseLoad(bool) override { NotImplemented(); }
    std::int32_t S_Execute() override { NotImplemented(); }
    // Makes the base's deletion callable from the tests. It needs no text, so the wrapper can also
    // hold a line or an arc here, while the Filename members cast to TGdrText and must not be
    // called on those.
    void Remove() { Delete(); }

private:
    TObject* FList;
    std::uint8_t FFlags = 0;
};

// For tests that compare the code alone. Only EOleException is turned into a result; another
// exception passes through and fails the test.
template <class F> HResult CallResult(F&& AFunction)
{
    try {
        AFunction();
        return S_OK;
    } catch (const EOleException& E) {
        return E.Code();
    }
}

// Like CallResult, but keeps the description too. A call that succeeds gives S_OK with an empty
// text, so a test that expects a failure has to check the code as well as the message.
std::pair<HResult, QString> Failure(const std::function<void()>& AFunction)
{
    try {
        AFunction();
    } catch (const EOleException& E) {
        return {E.Code(), E.Description()};
    }
    return {S_OK, QString()};
}

} // namespace

TEST(HandleTable, IdsAreCheckedByKindAndNeverReused)
{
    THandleTable Table;
    int A = 0, B = 0;
    const std::uint32_t IdA = Table.HandOut(&A, THandleKind::DocPage);
    EXPECT_NE(IdA, 0u);
    // Handing out an object that is still in the table gives its existing id, so a client may
    // compare ids to compare objects.
    EXPECT_EQ(Table.HandOut(&A, THandleKind::DocPage), IdA);
    EXPECT_EQ(Table.Lookup(IdA), &A);
    EXPECT_EQ(Table.Lookup(IdA, THandleKind::DocPage), &A);
    // The id is live, but the kind asked for differs from the one it was handed out with. The
    // answer is null, so a page cannot be taken for a drawing.
    EXPECT_EQ(Table.Lookup(IdA, THandleKind::Drawing), nullptr);
    Table.Drop(&A);
    EXPECT_EQ(Table.Lookup(IdA), nullptr);
    // The same address handed out again is a new object: a new id.
    const std::uint32_t IdA2 = Table.HandOut(&A, THandleKind::DocPage);
    const std::uint32_t IdB = Table.HandOut(&B, THandleKind::Drawing);
    EXPECT_NE(IdA2, IdA);
    EXPECT_NE(IdB, IdA);
    for (std::uint32_t Random : {0u, 9999u, 0xFFFFFFFFu, 0x80000000u})
        EXPECT_EQ(Table.Lookup(Random), nullptr) << Random;
    // Three ids were handed out and one was dropped: the second id of A and the id of B remain.
    // The failed lookups above added no entry.
    EXPECT_EQ(Table.Count(), 2u);
    EXPECT_EQ(Table.HandOut(nullptr, THandleKind::DocPage), 0u);
}

TEST(HandleTable, ADestroyedModelObjectLeavesItsIdStale)
{
    // This text goes into no list, so the test owns it and may delete it below.
    TGdrText* Text = NewText("x");
    const std::uint32_t Id = Text->AutomationHandle();
    EXPECT_EQ(Handles().Lookup(Id, THandleKind::MainObject), Text);
    // No Drop is called here: the object's own destruction has to take its entry out of the global
    // table. The id was read before, since the pointer is dangling afterwards.
    delete Text;
    EXPECT_EQ(Handles().Lookup(Id), nullptr);
}

// The members are built in this order and destroyed in reverse, so the program folder and the
// settings are there before the list and its texts and outlast them.
struct AutomationBase : ::testing::Test {
    controltest::TProgramFolder Folder;
    modeltest::TTestSettings Settings;
    TTexts List{0};
    TGdrText* Text = nullptr;
    void SetUp() override
    {
        InstallErrorInfoReader();
        Text = NewText("first");
        List.Add(Text);
    }
    // Each call makes a new wrapper, even for a text that already has one. The fixture's list is
    // named as the owner, so the text should have been added to it before it is removed through
    // the wrapper.
    safe::IKvnSymbolMenu Wrap(TGdrText* AText, TDocWindow* AWindow = nullptr)
    {
        return safe::IKvnSymbolMenu(
            MakeAutomationObject<kvn::IKvnSymbolMenu, TTestText>(AText, &List, AWindow));
    }
    // Asks the same object for its other interface; no second wrapper comes into being, which the
    // test of the live object count relies on.
    static safe::IKvnBase Base(const safe::IKvnSymbolMenu& AWrapper)
    {
        return safe::IKvnBase(AWrapper.Ptr().Query<kvn::IKvnBase>());
    }
};

TEST_F(AutomationBase, DeleteTwiceAndChangesAfterwardsFail)
{
    safe::IKvnSymbolMenu Wrapper = Wrap(Text);
    EXPECT_EQ(Wrapper.Get_Filename(), QStringLiteral("first"));
    EXPECT_NE(Base(Wrapper).Get_Handle(), 0u);
    // Goes from the interface back to the implementing object. The cast holds because Wrap builds
    // nothing but TTestText, and the raw pointer is good as long as Wrapper keeps its reference.
    auto* Object = static_cast<TTestText*>(TKvnAutoObject::FromInterface(Wrapper.Ptr().Get()));
    ASSERT_TRUE(Object);
    Object->Remove();
    EXPECT_EQ(List.Count(), 0);
    // The wrapper outlives the text it stood for and answers handle 0 from now on, the value that
    // stands for no object.
    EXPECT_EQ(Base(Wrapper).Get_Handle(), 0u);
    // This line proves that a second removal throws. The try block below could not: without an
    // exception its checks would simply not run.
    EXPECT_THROW(Object->Remove(), EOleException);
    try {
        Object->Remove();
    } catch (const EOleException& E) {
        EXPECT_EQ(E.Description(), QStringLiteral("Cannot delete object"));
        EXPECT_EQ(E.Code(), E_FAIL);
        EXPECT_TRUE(E.Source().endsWith(QStringLiteral(" (TKvnText)"))) << E.Source().toStdString();
    }
    // Through the binary interface: the frame's code and the class's ProgID as source.
    const auto [Code, Message] = Failure([&] { Wrapper.Set_Filename(QStringLiteral("again")); });
    EXPECT_EQ(Code, E_FAIL);
    EXPECT_EQ(Message, QStringLiteral("Corresponding Kvn object is NIL"));
    EXPECT_EQ(ErrorInfoSource(), QStringLiteral("Mrlcad.KvnText"));
}

// Deleting a line or an arc frees it: the lists only let go of what they remove.
TEST_F(AutomationBase, DeletedLinesAndArcsAreFreed)
{
    TLines Lines(0);
    TArcs Arcs;
    auto* Line = new TGdrLine(2, ls_Solid, 250, 0, PenColor(Co_Black));
    auto* Arc = new TArc({0, 0, 0}, 500, 0, 900, PenColor(Co_Black), 250);
    Lines.InsertLine(Line);
    Arcs.Add(Arc);
    // The base class pointers let one loop delete from both kinds of list.
    const std::pair<TMainObject*, TObjectList*> Cases[] = {{Line, &Lines}, {Arc, &Arcs}};
    for (const auto& [Object, Owner] : Cases) {
        // The id has to be taken before the removal. Afterwards the object is freed and its
        // pointer may not be used, so the stale id is the means left to see that it is gone.
        const std::uint32_t Id = Object->AutomationHandle();
        safe::IKvnSymbolMenu Wrapper(
            MakeAutomationObject<kvn::IKvnSymbolMenu, TTestText>(Object, Owner));
        static_cast<TTestText*>(TKvnAutoObject::FromInterface(Wrapper.Ptr().Get()))->Remove();
        EXPECT_EQ(Owner->Count(), 0);
        EXPECT_EQ(Handles().Lookup(Id), nullptr) << "still alive: " << Id;
    }
}

TEST_F(AutomationBase, ByNameCallsAndIdentity)
{
    safe::IKvnSymbolMenu One = Wrap(Text);
    safe::IKvnSymbolMenu Two = Wrap(Text);
    TGdrText* Other = NewText("other");
    List.Add(Other);
    safe::IKvnSymbolMenu Three = Wrap(Other);
    // An unknown name is no failure: Handled false and an empty result.
    QVariant Result = 5;
    // Result starts as 5 and Handled as true, the opposite of what is expected, so the checks fail
    // if the call leaves its outputs untouched.
    bool Handled = true;
    Base(One).ExecuteByName(QStringLiteral("NoSuchName"), 1, Result, Handled);
    EXPECT_FALSE(Handled);
    EXPECT_FALSE(Result.isValid());
    const auto AsDispatch = [](const safe::IKvnSymbolMenu& W) {
        return W.Ptr().Query<IDispatchK>();
    };
    // The comparison looks at the wrapped object. One and Two are different wrappers, as the
    // pointer check below shows, yet count as the same because both stand for the first text.
    EXPECT_TRUE(Base(One).IsSameObject(AsDispatch(Two)));
    EXPECT_FALSE(Base(One).IsSameObject(AsDispatch(Three)));
    EXPECT_NE(One.Ptr().Get(), Two.Ptr().Get());
    // Deleted is refused by the base, E_NOTIMPL to read.
    EXPECT_EQ(Failure([&] { Base(One).Set_Deleted(true); }).second,
              QStringLiteral("This operation is not allowed on objects of this class"));
    EXPECT_EQ(CallResult([&] { Base(One).Get_Deleted(); }), E_NOTIMPL);
    // A late-bound call by DISPID reaches the same member.
    KvnVariant Out;
    EXPECT_EQ(One.Ptr()->Invoke(3, 0, nullptr, 0, &Out), S_OK);
    EXPECT_EQ(KvnToQVariant(Out).toString(), QStringLiteral("first"));
    // Out is a plain variant that does not free itself. It is cleared by hand, and only after its
    // string was converted for the check.
    KvnVariantClear(&Out);
    int32_t DispId = 0;
    // The name is asked for in lower case, so the lookup ignores case. It gives 3, the number the
    // direct Invoke above used.
    EXPECT_EQ(One.Ptr()->GetIDsOfNames(u"get_filename", &DispId), S_OK);
    EXPECT_EQ(DispId, 3);
}

TEST_F(AutomationBase, InsideAnUndoTransactionOnlyUndoableChangesRun)
{
    TDocWindow Window;
    ASSERT_TRUE(Window.MainUndoList());
    safe::IKvnSymbolMenu Wrapper = Wrap(Text, &Window);
    Window.MainUndoList()->BeginOleUndo(QStringLiteral("client"));
    const auto [Code, Message] = Failure([&] { Wrapper.Set_Filename(QStringLiteral("changed")); });
    EXPECT_EQ(Code, E_FAIL);
    EXPECT_EQ(Message, QStringLiteral("This operation is not allowed within an undo transaction. "
                                      "Undoing this operation is not implementet"));
    // The refusal came from BeginChange, before the text was set, so nothing is left half done.
    EXPECT_EQ(Text->TheText(), QStringLiteral("first"));
    // Flags 1 allow it.
    Wrapper.Set_InitialDir(QString());
    Wrapper.Set_Filename(QStringLiteral("changed"));
    EXPECT_EQ(Text->TheText(), QStringLiteral("changed"));
    Window.MainUndoList()->EndOleUndo();
    // The wrapper still carries the flag from above; with the transaction closed the change goes
    // through as well.
    Wrapper.Set_Filename(QStringLiteral("outside"));
    EXPECT_EQ(Text->TheText(), QStringLiteral("outside"));
}

TEST_F(AutomationBase, WrappersLiveAsLongAsTheirReferences)
{
    // Counted relative to the start, since other automation objects may be alive. Two references
    // to one wrapper add 1, not 2, and the end of the block gives both back.
    const int Before = LiveAutomationObjects();
    {
        safe::IKvnSymbolMenu One = Wrap(Text);
        safe::IKvnBase Also = Base(One);
        EXPECT_EQ(LiveAutomationObjects(), Before + 1);
    }
    EXPECT_EQ(LiveAutomationObjects(), Before);
}

struct ApplicationTest : AutomationBase {
    // Taken while the fixture is constructed, before SetUp runs, and held until after TearDown
    // unless a test empties it.
    safe::IKvnApplication3 App{AutomationApplication().Query<kvn::IKvnApplication3>()};
    // One parameter may be passed as it is, several go as a list, and {} means none. An unhandled
    // name returns an invalid value, which reads as 0 or an empty text, so pass AHandled where
    // that could be mistaken for a real answer.
    QVariant ByName(const char* AName, const QVariant& AParams, bool* AHandled = nullptr)
    {
        QVariant Result;
        bool Handled = false;
        safe::IKvnBase(App.Ptr().Query<kvn::IKvnBase>())
            .ExecuteByName(QString::fromLatin1(AName), AParams, Result, Handled);
        if (AHandled)
            *AHandled = Handled;
        return Result;
    }
    // Lets go of the shared Application so that the next test does not inherit its state. The quit
    // test has already released it by then, so a second release must do no harm.
    void TearDown() override { ReleaseAutomationApplication(); }
};

TEST_F(ApplicationTest, MembersOfTheApplication)
{
    EXPECT_EQ(App.LoadString(63), GetLanguageText(63));
    // Without a main window there is nothing visible.
    EXPECT_FALSE(App.Get_Visible());
    EXPECT_GT(App.Get_SystemCodePage(), 0);
    const auto [Code, Message] = Failure([&] { App.Get_Dialogs(1); });
    EXPECT_EQ(Code, E_INVALIDARG);
    EXPECT_TRUE(Message.isEmpty());
    EXPECT_TRUE(bool(App.Get_Dialogs(0)));
    // Two symbol menus are independent objects.
    safe::IKvnSymbolMenu MenuA(App.Get_SymbolLibraryMenu());
    safe::IKvnSymbolMenu MenuB(App.Get_SymbolLibraryMenu());
    MenuA.Set_InitialDir(QStringLiteral("/a"));
    EXPECT_TRUE(MenuB.Get_InitialDir().isEmpty());
    // The virtual page and the documents answer.
    EXPECT_TRUE(bool(App.CreateVirtualPage()));
    EXPECT_TRUE(bool(App.Get_Documents()));
    // The Application is itself, whatever interface it is reached by.
    EXPECT_TRUE(App.IsSameObject(App.Ptr().Query<IDispatchK>()));
    EXPECT_FALSE(bool(App.Get_Application2()));
}

TEST_F(ApplicationTest, TheSymbolMenuAndTheColourDialogRunTheProgramsOwnDialogs)
{
    RegisterAutomationServices();
    QStringList Forms;
    // Stands in for showing the forms: it notes each form's class and answers 2. The symbol menu
    // returns that 2 from Execute, while the colour call answers -1 because no colour was chosen.
    SetDialogAnswerer([&](TDialogRequest& ARequest) {
        Forms << ARequest.FormClass;
        ARequest.Result = 2;
    });
    // The browser starts in the menu's folder and hands its folder back.
    const String Symbols = qEnvironmentVariable("MRL_PROGRAM_DIR") + QStringLiteral("/Symbols/");
    safe::IKvnSymbolMenu Menu(App.Get_SymbolLibraryMenu());
    Menu.Set_InitialDir(Symbols);
    EXPECT_EQ(Menu.Execute(), 2);
    EXPECT_EQ(Menu.Get_InitialDir(), Symbols);
    // The picker closed without a choice answers -1.
    EXPECT_EQ(ByName("ShowColorDialog", 255).toString(), "-1");
    // The answerer holds a reference to the local Forms, so it has to be removed before the test
    // ends.
    SetDialogAnswerer({});
    EXPECT_EQ(Forms, QStringList({"TSymbolLibraryMenu", "TFormColor"}));
    TSymbolLibraryMenu::Free();
}

TEST_F(ApplicationTest, StatusBarOfItsOwnComesAndGoes)
{
    // Panels count from 0. Asking for panel 3 on a new bar creates the ones before it too, hence
    // the four children checked below.
    const std::uint32_t Bar = App.SetOleStatusbarText(3, QStringLiteral("fourth"), 80, 2);
    EXPECT_NE(Bar, 0u);
    auto* Object = static_cast<TApplication*>(TKvnAutoObject::FromInterface(App.Ptr().Get()));
    ASSERT_TRUE(Object && Object->OleStatusBar());
    EXPECT_EQ(Object->OleStatusBar()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 4);
    // Index -1 removes the whole bar and answers 0 instead of a handle.
    EXPECT_EQ(App.SetOleStatusbarText(-1, QString(), 0, 0), 0u);
    EXPECT_FALSE(Object->OleStatusBar());
}

TEST_F(ApplicationTest, ByNameCallsOfTheApplication)
{
    bool Handled = false;
    ByName("Nothing.Known", {}, &Handled);
    EXPECT_FALSE(Handled);
    // The Tools list starts empty in a fresh home folder.
    EXPECT_EQ(ByName("Tools.Get_Count", {}).toInt(), 0);
    // The name matches in spite of its lower case, and the 0 expected is the index of the first
    // entry. An unhandled call would also read as 0, so Handled is checked too.
    EXPECT_EQ(ByName("tools.add", QVariantList{QStringLiteral("Editor"), QStringLiteral("/bin/ed")},
                     &Handled)
                  .toInt(),
              0);
    EXPECT_TRUE(Handled);
    EXPECT_EQ(ByName("Tools.Get_Count", {}).toInt(), 1);
    EXPECT_EQ(ByName("Tools.Get_CmdLines", 0).toString(), QStringLiteral("/bin/ed"));
    // The index comes first and the new value second, so the two travel as a list.
    ByName("Tools.Set_MenuNames", QVariantList{0, QStringLiteral("Ed")});
    EXPECT_EQ(ByName("Tools.Get_MenuNames", 0).toString(), QStringLiteral("Ed"));
    ByName("Tools.Delete", 0);
    EXPECT_EQ(ByName("Tools.Get_Count", {}).toInt(), 0);
    EXPECT_EQ(ByName("GetUsedString", 2).toString(), GetLanguageText(64));
    ByName("GetUsedString", 5, &Handled);
    EXPECT_FALSE(Handled);
    EXPECT_TRUE(ByName("IsReady", {}).toBool());
    EXPECT_TRUE(ByName("GetAutomationMode", {}).toString().startsWith(QStringLiteral("0:")));
}

// The status bar text and the product number come through the registered services: from the
// main window's status line and the settings; without them the members name what is missing.
TEST_F(ApplicationTest, StatusBarAndProductNumberThroughTheServices)
{
    // This is the program's shared table, not a copy: the entries emptied here stay empty until
    // RegisterAutomationServices fills them again below.
    TAutomationServices& Services = AutomationServices();
    Services.StatusPanelText = {};
    Services.SetStatusPanelText = {};
    Services.ProductNumber = {};
    for (const auto& Call : std::vector<std::function<void()>>{
             [&] { App.Get_StatusBar(); }, [&] { App.Set_StatusBar(QStringLiteral("x")); }}) {
        const auto [Code, Message] = Failure(Call);
        EXPECT_EQ(Code, E_NOTIMPL);
        EXPECT_TRUE(Message.contains(QStringLiteral("status bar"))) << Message.toStdString();
    }
    EXPECT_EQ(ByName("GetAutomationMode", {}).toString(), QStringLiteral("0:") + ProgramTitle());

    ASSERT_TRUE(CreateCmdCtrl());
    auto Form = std::make_unique<TMainForm>();
    Form->FormCreate();
    RegisterAutomationServices();
    // No product number in the settings still answers "0".
    EXPECT_EQ(ByName("GetAutomationMode", {}).toString(), QStringLiteral("0:") + ProgramTitle());
    ASSERT_TRUE(Defs()->SetStr(kk_WebUpdateProgId, QStringLiteral("4711")));
    EXPECT_EQ(ByName("GetAutomationMode", {}).toString(), QStringLiteral("4711:") + ProgramTitle());
    App.Set_StatusBar(QStringLiteral("Generating"));
    EXPECT_EQ(Form->StatusLine()->Panel(2)->text(), QStringLiteral("Generating"));
    // Written straight into the window's label, past the Application, to show that Get_StatusBar
    // reads the panel itself and not the text last set through it.
    Form->StatusLine()->Panel(2)->setText(QStringLiteral("Page 3"));
    EXPECT_EQ(App.Get_StatusBar(), QStringLiteral("Page 3"));
    automationtest::CloseMainWindow(Form);
    // The window gone: nothing to read, nothing fails.
    EXPECT_EQ(App.Get_StatusBar(), QString());
    App.Set_StatusBar(QStringLiteral("late"));
}

// Visible answers what the main window shows, whoever hid or showed it.
TEST_F(ApplicationTest, VisibleFollowsTheMainWindow)
{
    ASSERT_TRUE(CreateCmdCtrl());
    auto Form = std::make_unique<TMainForm>();
    Form->FormCreate();
    // FormCreate builds the window without showing it.
    EXPECT_FALSE(App.Get_Visible());
    App.Set_Visible(true);
    EXPECT_TRUE(Form->isVisible());
    EXPECT_TRUE(App.Get_Visible());
    App.Set_Visible(false);
    EXPECT_FALSE(Form->isVisible());
    EXPECT_FALSE(App.Get_Visible());
    Form->show();
    EXPECT_TRUE(App.Get_Visible());
    automationtest::CloseMainWindow(Form);
    EXPECT_FALSE(App.Get_Visible());
    // With the window closed there is nothing to show; the call just must not throw.
    App.Set_Visible(true);
}

TEST_F(ApplicationTest, QuitEventReachesTheConnectedSink)
{
    // The sink lives on the stack, so Release only counts down and deletes nothing. The count
    // starts at 1 for the test's own hold on it.
    struct TSink final : IDispatchK {
        int Quits = 0;
        int Refs = 1;
        HResult QueryInterface(const KvnGuid&, void** AObject) noexcept override
        {
            *AObject = nullptr;
            return E_NOINTERFACE;
        }
        std::uint32_t AddRef() noexcept override { return ++Refs; }
        std::uint32_t Release() noexcept override { return --Refs; }
        HResult GetTypeInfoCount(std::uint32_t*) noexcept override { return E_NOTIMPL; }
        HResult GetTypeInfo(std::uint32_t, std::uint32_t, void**) noexcept override
        {
            return E_NOTIMPL;
        }
        HResult GetIDsOfNames(const char16_t*, std::int32_t*) noexcept override
        {
            return E_NOTIMPL;
        }
        HResult Invoke(std::int32_t AId, std::uint16_t, KvnVariant*, std::uint32_t,
                       KvnVariant*) noexcept override
        {
            // 201 is the number the quit event arrives under. Other events add 0, so Quits counts
            // this one alone.
            Quits += AId == 201;
            return E_FAIL; // a failing sink is ignored
        }
    } Sink;
    safe::IKvnEventSource Source(App.Ptr().Query<kvn::IKvnEventSource>());
    const std::uint32_t Cookie = Source.Advise(KvnPtr<IDispatchK>(&Sink));
    // While a sink is connected, a second Advise is refused with an exception.
    EXPECT_THROW(Source.Advise(KvnPtr<IDispatchK>(&Sink)), EOleException);
    // The test's own references go first; otherwise they would keep the Application alive past the
    // release below, which is expected to send the event.
    App = {};
    Source = {};
    ReleaseAutomationApplication();
    EXPECT_EQ(Sink.Quits, 1);
    (void)Cookie;
}

TEST_F(ApplicationTest, PreferencesFolders)
{
    safe::IKvnApplicationPreferences2 Prefs(
        App.Get_Preferences().Query<kvn::IKvnApplicationPreferences2>());
    // The negative indexes stand for fixed folders, -2 for the home folder and -1 for the program
    // folder. They can be read but not set, as the loop below checks.
    EXPECT_EQ(Prefs.Get_LibraryFolder(-2), HomeFolder());
    EXPECT_EQ(Prefs.Get_LibraryFolder(-1), ProgramFolder());
    for (int Index : {-1, -2}) {
        const auto [Code, Message] =
            Failure([&] { Prefs.Set_LibraryFolder(Index, QStringLiteral("/x")); });
        EXPECT_EQ(Code, E_FAIL);
        EXPECT_EQ(Message, QStringLiteral("Property is readonly"));
    }
    EXPECT_EQ(CallResult([&] { Prefs.Get_LibraryFolder(10); }), E_INVALIDARG);
    EXPECT_TRUE(Prefs.Get_DwgDxfMapFile().isEmpty());
    Prefs.Set_DwgDxfMapFile(QStringLiteral("map.ini"));
    EXPECT_EQ(Prefs.Get_DwgDxfMapFile(), QStringLiteral("map.ini"));
    QVariant Result;
    bool Handled = false;
    safe::IKvnBase(Prefs.Ptr().Query<kvn::IKvnBase>())
        .ExecuteByName(QStringLiteral("GetComponentPreText"), {}, Result, Handled);
    EXPECT_TRUE(Handled);
    // The character depends on the settings, so just its length is checked.
    EXPECT_EQ(Result.toString().size(), 1);
}

TEST_F(ApplicationTest, PreferencesSymbolFolderAliasesAreTheProgramsAliasList)
{
    RegisterAutomationServices();
    ASSERT_NE(Aliases(), nullptr);
    mrltest::TempDir Dir;
    Dir.Write("relay.sym", "x");
    safe::IKvnApplicationPreferences2 Prefs(
        App.Get_Preferences().Query<kvn::IKvnApplicationPreferences2>());
    safe::IKvnSymbolFolderAliases Folders(Prefs.Get_SymbolFolderAliases());
    // The count before the Add is also the index of the new entry, since Add appends. Starting
    // from 2 aliases, the new one has index 2, the count becomes 3, and index 3 is the first one
    // out of bounds.
    const int Before = Folders.Get_Count();
    Folders.Add(QStringLiteral("TESTLIB"), Dir.Path());
    ASSERT_EQ(Folders.Get_Count(), Before + 1);
    ASSERT_EQ(Aliases()->Count(), Before + 1);
    EXPECT_EQ(Folders.Get_AliasName(Before), QStringLiteral("TESTLIB"));
    // The part before the colon is looked up as an alias and replaced by its folder, so
    // TESTLIB:relay.sym becomes the path of relay.sym in the temporary folder.
    EXPECT_EQ(Folders.GetFullFileName(QStringLiteral("TESTLIB:relay.sym"), {}),
              Dir.File("relay.sym"));
    // Renamed through the interface and read from the program's list: both work on the same
    // entries.
    Folders.Set_AliasName(Before, QStringLiteral("OTHER"));
    EXPECT_EQ(Aliases()->GetAliasName(Before), QStringLiteral("OTHER"));
    const auto [Code, Message] = Failure([&] { Folders.Get_AliasName(Before + 1); });
    EXPECT_EQ(Code, E_FAIL);
    EXPECT_EQ(Message, QStringLiteral("List index out of bounds (%1)").arg(Before + 1));
    // The alias list belongs to the program and outlives this test, so the added entry is taken
    // out again.
    Aliases()->Delete(Before);
}

TEST_F(ApplicationTest, ExecuteModuleLooksForAModuleFileInTheProgramFolder)
{
    // Without extension and folder: NAME.MIF of the program folder, which does not exist here.
    const auto [Code, Message] =
        Failure([&] { App.ExecuteModule(QStringLiteral("NoSuchModule"), {}); });
    // The standard Windows result code for a file that was not found.
    EXPECT_EQ(Code, HResult(0x80070002u));
    EXPECT_TRUE(Message.contains(ProgramFolder() + QStringLiteral("NoSuchModule.MIF")))
        << Message.toStdString();
    // A module file whose Cmd names a library runs it as a plug-in with its parameters.
    mrltest::TempDir Dir;
    const QString Mif = Dir.Path() + QStringLiteral("/Tool.mif");
    QFile File(Mif);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write("[Modul]\nCmd=%SYSDIR%Plugins\\Tool.DLL extra\nPARAMETERS=Mode\n");
    // Closing writes the buffered text to disk; ExecuteModule opens the file by name and would
    // otherwise find it incomplete.
    File.close();
    QStringList Seen;
    // Takes the place of the real plug-in loader, so Tool.so need not exist. Its true becomes the
    // result of ExecuteModule.
    SetPluginRunner([&](const String& AModule, const String& AMif, const String& AParams) {
        Seen << AModule << AMif << AParams;
        return true;
    });
    EXPECT_TRUE(App.ExecuteModule(Mif + QStringLiteral(" one two"), QStringLiteral("Mode=1")));
    SetPluginRunner({});
    // Three entries mean the runner was called exactly once, and the indexes below are valid.
    ASSERT_EQ(Seen.size(), 3);
    // %SYSDIR% became the program folder, the backslash a slash and .DLL became .so. The word
    // "extra" after the library name is not part of the path.
    EXPECT_EQ(Seen[0], ProgramFolder() + QStringLiteral("Plugins/Tool.so"));
    EXPECT_EQ(Seen[1], Mif);
    // The words after the module file's name come first, under CommandLineParameters, followed by
    // a semicolon and the caller's own parameters.
    EXPECT_EQ(Seen[2], QStringLiteral("CommandLineParameters=one two;Mode=1"));
}

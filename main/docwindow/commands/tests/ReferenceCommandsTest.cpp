/*
 * Checks the reference commands: rebuilding after a question, hiding cable and signal references,
 * filling a coil's contact list, and the hook that is set during an update. The fixture replaces
 * the symbol source, the component database and the active project with small lambdas, so no
 * symbol file or real database is read. Its symbols go both onto the current page and into Group,
 * the list that InsertContactRefs works through. These replacements are process-wide state and
 * must be installed before the first symbol is made and taken back afterwards.
 */
#include "docwindow/commands/ReferenceCommands.h"
#include "document/DocDatabase.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/RegisterDocWindow.h"
#include "editing/MainUndoList.h"
#include "foundation/DataBaseFieldTypes.h"
#include "main/model/tests/ModelTestSettings.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/ContactRef.h"
#include "symbols/LibType.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"
#include "uicore/Dialogs.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace {

TEST(ReferenceCommandsTest, RebuildingAsksFirstAndHidingWithoutCandidatesChangesNothing)
{
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TDocWindow Window;
    QStringList Asked;
    int Answer = 0;
    // Stands in for the message box: it records the question and returns at once with the current
    // Answer, so no test run waits for a user.
    SetDialogAnswerer([&](TDialogRequest& ARequest) {
        Asked << ARequest.Text;
        ARequest.Result = Answer;
    });
    struct TCase {
        const char* What;
        int Answer;
        bool Changed;
    };
    // Both cases use the same window, so No must come first: after Yes the project counts as
    // changed and an unchanged state could no longer be shown.
    for (const TCase& Case : {TCase{"No", 2, false}, TCase{"Yes", 1, true}}) {
        SCOPED_TRACE(Case.What);
        Answer = Case.Answer;
        FunctionsReCreateReferenceClick(Window, nullptr);
        EXPECT_EQ(!Window.PrjIsSaved(), Case.Changed);
    }
    // One question per click, also when the answer was No.
    ASSERT_EQ(Asked.size(), 2);
    EXPECT_TRUE(Asked.front().contains("Rebuild")) << Asked.front().toStdString();

    // A project without cables or signals: no step, the window keeps its state.
    TDocWindow Empty;
    const int Steps = Empty.MainUndoList()->Count();
    FunctionsUnrefCablesInvClick(Empty, nullptr);
    FunctionsUnrefSignalsInvClick(Empty, nullptr);
    EXPECT_TRUE(Empty.PrjIsSaved());
    EXPECT_EQ(Empty.MainUndoList()->Count(), Steps);
    // The answerer refers to local variables of this test and must be gone before they are.
    SetDialogAnswerer({});
}

} // namespace

namespace {

// A coil with its fixed contact list and contacts, with the component records of a test.
class ContactRefsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Window = std::make_unique<TDocWindow>();
        // References of the fixed kind need the window as the active project.
        SetActiveSymbolProjectProvider([this]() -> IActiveSymbolProject* { return &Project; });
        Project.Window = Window.get();
        TSymbolSourceServices Sources;
        // Figures are made from the name alone. #NO becomes an open contact and #NC a closed one;
        // any other name, such as #COIL, becomes a normal symbol and so does not count as a
        // contact.
        Sources.MakeFigure = [](const String& AName, TDrawing&, int, bool, Integer) {
            auto* L = new TGdrLibType(AName);
            L->InsertConnection(new TConnection({0, 0, 0}, 0));
            L->SetSymbolType1(AName == QLatin1String("#NO")   ? st_Open
                              : AName == QLatin1String("#NC") ? st_Close
                                                              : st_Normal);
            L->CalculateSymbolRect();
            return L;
        };
        SetSymbolSourceServices(Sources);
        TComponentDatabaseBinding DB;
        DB.IsDatabaseOn = [] { return true; };
        // The column name is simply the field kind written as a number. FieldValue turns it back
        // with toInt and answers only for dfSymbol; other columns read as empty.
        DB.AssignedFieldName = [](int AKind) { return String::number(AKind); };
        // Remembers the article, because FieldValue gets only a column and reads the record found
        // last. A lookup must therefore come before the read.
        DB.FindArticle = [this](const String& A) {
            Current = A;
            return Symbols.count(A) ? 1 : 0;
        };
        DB.FieldValue = [this](const String& AColumn) {
            return AColumn.toInt() == dfSymbol ? Symbols[Current] : String();
        };
        SetComponentDatabaseBinding(DB);
        // Entries are separated by semicolons. This record has four, of which two end up in the
        // coil's list: #NO and #NC.
        Symbols["RLY"] = QStringLiteral("#COIL;#NO;#NC;B(#NO)");
        Symbols["AUX"] = QStringLiteral("#NO");
        // Needs the window, since Make inserts into its drawing and its current page.
        Coil = Make(st_Relay, QStringLiteral("RLY"), 1);
        // A reference is created only if the symbol has none yet, so an existing one is not
        // replaced.
        if (!Coil->Reference())
            Coil->SetReference(new TReference(Coil));
        Coil->Reference()->SetRefType(rt_FixedContactRef);
    }
    void TearDown() override
    {
        Window.reset();
        // The lambdas in the binding use this fixture's Current and Symbols, so they are unbound
        // before the fixture goes away.
        SetComponentDatabaseBinding({});
        SetSymbolSourceServices({});
        RegisterDocWindow();
    }
    TGdrSymbol* Make(TSymbolType AType, const String& AArticle, Integer AGroup)
    {
        // The name joins article and group, so the coil and the RLY contacts of group 1 all ask
        // for C:\S\RLY1 although their symbol types differ.
        auto* L = new TGdrLibType(QStringLiteral("C:\\S\\") + AArticle + QString::number(AGroup));
        L->InsertConnection(new TConnection({0, 0, 0}, 0));
        L->SetSymbolType1(AType);
        auto* S =
            new TGdrSymbol(Window->Drawing()->LibTypes()->InsertLibType(L, false), true, true);
        // The type is set on the symbol too, so it does not rest on which library type
        // InsertLibType handed back.
        S->SetSymbolType(AType, st_None);
        S->SymbolTexts()->SetArticle(AArticle);
        S->SetMainGroupIndex(AGroup);
        Window->CurPage()->InsertSymbol(S);
        // An entry with a symbol and no page. Entries stay in the order of the Make calls, which
        // decides which contact of a group is the first.
        Group.push_back({nullptr, S});
        return S;
    }
    // Passes page and library requests on to the fixture's window; Window must be set before the
    // provider is first asked.
    struct TProject : IActiveSymbolProject {
        TObject* CurrentPage() override { return Window->CurPage(); }
        TGdrLibType* LoadSymbolFileAsLibType(const String& AName) override
        {
            return Window->LoadLibType(AName);
        }
        TDocWindow* Window = nullptr;
    };
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    std::unique_ptr<TDocWindow> Window;
    TProject Project;
    std::map<String, String> Symbols;
    String Current;
    TGdrSymbol* Coil = nullptr;
    TRefGroupList Group;
};

TEST_F(ContactRefsTest, TheCoilListsItsContactsAndOnlyTheFirstOfAnotherGroup)
{
    ASSERT_NE(Coil->Reference()->RefContactListObject(), nullptr);
    ASSERT_EQ(Coil->SymbolTexts()->Article(), QStringLiteral("RLY"));
    // Contacts of the coil's own group add nothing; of group 2 only the first.
    Make(st_Open, QStringLiteral("RLY"), 1);
    Make(st_Close, QStringLiteral("RLY"), 1);
    Make(st_Open, QStringLiteral("AUX"), 2);
    Make(st_Open, QStringLiteral("AUX"), 2);
    // A page entry has the opposite form, a page and no symbol. Group now holds six entries: the
    // page, the coil and four contacts.
    Group.insert(Group.begin(), {Window->CurPage(), nullptr});
    // Counted after all Make calls, so the later difference comes from InsertContactRefs alone.
    const int Types = Window->Drawing()->LibTypes()->Count();

    InsertContactRefs(*Window, Group);
    const auto& List = Coil->Reference()->RefContactListObject()->RefList();
    // The record's normally open and closed contacts (the entry of sub name B is skipped, the
    // coil's own figure is no contact), then the first contact of group 2.
    ASSERT_EQ(List.size(), 3u);
    EXPECT_EQ(List[0]->LibType()->LibName(), QStringLiteral("#NO"));
    EXPECT_EQ(List[1]->LibType()->LibName(), QStringLiteral("#NC"));
    EXPECT_EQ(List[2]->LibType()->LibName(), QStringLiteral("#NO"));
    // The list entry takes the group of the contact it stands for, which tells it apart from
    // List[0] with the same figure.
    EXPECT_EQ(List[2]->MainGroupIndex(), 2);
    // The contact types are held by the project once; the coil figure was not kept.
    EXPECT_EQ(Window->Drawing()->LibTypes()->Count(), Types + 2);

    // Run again: the list is rebuilt, not added to; without a coil nothing happens.
    InsertContactRefs(*Window, Group);
    EXPECT_EQ(Coil->Reference()->RefContactListObject()->RefList().size(), 3u);
    // Skipping two entries drops the page and the coil and leaves only contacts, so no list is
    // touched and the coil keeps its three.
    InsertContactRefs(*Window, TRefGroupList(Group.begin() + 2, Group.end()));
    EXPECT_EQ(Coil->Reference()->RefContactListObject()->RefList().size(), 3u);
}

TEST_F(ContactRefsTest, TheUpdateCommandSetsTheHookOnlyWhileItRunsAndOnlyWhenOn)
{
    auto Data = std::make_unique<TContactRefData>();
    Data->SetContactRefOn(true);
    (void)Window->Drawing()->SetContactRef(std::move(Data));
    bool Seen = false;
    // A hook is planted first, so finding none after the command proves that it was cleared and
    // not merely never set.
    Window->Drawing()->OnUpdateContactRef = [&Seen](const TRefGroupList&) { Seen = true; };
    FunctionsUpdateRefClick(*Window, nullptr);
    EXPECT_FALSE(Window->Drawing()->OnUpdateContactRef) << "cleared after the update";
    // Data was moved into the drawing, so the switch can only be reached through ContactRef() from
    // here on.
    Window->Drawing()->ContactRef()->SetContactRefOn(false);
    {
        TContactRefHookScope Hook(*Window);
        EXPECT_FALSE(Window->Drawing()->OnUpdateContactRef) << "contact references are off";
    }
    Window->Drawing()->ContactRef()->SetContactRefOn(true);
    // The exception leaves the block while the scope is alive; its destructor must clear the hook
    // during unwinding, or later updates would still call it.
    try {
        TContactRefHookScope Hook(*Window);
        EXPECT_TRUE(Window->Drawing()->OnUpdateContactRef);
        throw std::runtime_error("update failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(Window->Drawing()->OnUpdateContactRef);
    (void)Seen;
}

} // namespace

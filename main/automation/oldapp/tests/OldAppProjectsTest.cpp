// The current project, handles and the project members of IApp, on the real main window.

#include "OldAppFixture.h"

#include "automation/oldapp/OldApp.h"
#include "designations/ReferenceIDs.h"
#include "model/ApplicationData.h"
#include "symbols/LibType.h"

#include <QFileInfo>

using namespace oldapptest;
using kvn::IUnknownK;
using kvn::KvnPtr;

namespace {

// Drives IApp through the fixture's App on the main window and checks the outcome either through
// App again or directly on the drawing behind it. NewProject and CreateProject return a handle;
// Window and DrawingOf turn it into the document window and its TDrawing. Many App calls take no
// handle and act on the current project, so the order in which a test creates, opens, picks and
// closes projects decides what the later calls reach. Page arguments count from 0, and several
// members take -1 for the project itself instead of a page.
struct OldAppProjects : OldAppFixture {};

} // namespace

TEST_F(OldAppProjects, WithoutAProjectMembersFailSoftly)
{
    EXPECT_EQ(App.GetPageCount(), 0);
    // The out parameters here and below start with a value, so the checks prove that the calls
    // clear them and do not merely leave them alone.
    QString Name = QStringLiteral("stale");
    App.GetProjectName(Name);
    EXPECT_TRUE(Name.isEmpty());
    EXPECT_EQ(App.GetActiveProject(), 0);
    EXPECT_EQ(App.GetActiveProjectHandle(), 0);
    EXPECT_FALSE(App.FileNotSaved(-1));
    EXPECT_FALSE(App.SetProjectTitle(QStringLiteral("T")));
    EXPECT_FALSE(App.PrintProject(0));
    QVariant Defs = 1, Data = 1;
    App.GetProjectData(Defs, Data);
    EXPECT_FALSE(Defs.isValid());
    EXPECT_FALSE(Data.isValid());
}

TEST_F(OldAppProjects, TheInterfaceIsAggregatedByTheApplication)
{
    // Two interface pointers belong to one object when asking both for IUnknownK gives the same
    // address. The raw pointer returned here is only compared, never used to call anything.
    auto Unknown = [](IUnknownK* AObject) {
        return KvnPtr<IUnknownK>(AObject).Query<IUnknownK>().Get();
    };
    KvnPtr<kvn::IApp> First = kvn::AutomationApplication().Query<kvn::IApp>();
    KvnPtr<kvn::IApp> Second = kvn::AutomationApplication().Query<kvn::IApp>();
    ASSERT_TRUE(First);
    // One object, one identity with its controller.
    EXPECT_EQ(First.Get(), Second.Get());
    EXPECT_EQ(Unknown(First.Get()), Unknown(kvn::AutomationApplication().Get()));
    // The way back must work too: a client holding only IApp can reach the controller's interface
    // from it.
    EXPECT_TRUE(KvnPtr<IUnknownK>(First.Get()).Query<kvn::IKvnApplication>());
}

TEST_F(OldAppProjects, TheCurrentProjectFollowsTheRule)
{
    const std::int32_t A = NewProject("A.PRO");
    const std::int32_t B = NewProject("B.PRO");
    ASSERT_NE(A, B);
    // B was created last, so naming A here shows that an explicit choice wins over the newest
    // project.
    EXPECT_TRUE(App.SetOleProject(A));
    QString Name;
    App.GetProjectName(Name);
    EXPECT_EQ(Name, Path("A.PRO"));
    // A + 1000 stands for a handle that no window has. The refusal must leave A current, not clear
    // the choice, which the name read next confirms.
    EXPECT_FALSE(App.SetOleProject(A + 1000));
    App.GetProjectName(Name);
    EXPECT_EQ(Name, Path("A.PRO"));
    // The user closes the current project: the active window takes over.
    Window(A)->Drawing()->SetSaved(true);
    // Deleting the parent widget destroys the document window with it, since a Qt parent owns its
    // children. This goes round App.CloseProject, so the current project has to cope with a window
    // that vanished without a call through IApp.
    delete Window(A)->parentWidget();
    App.GetProjectName(Name);
    EXPECT_EQ(Name, Path("B.PRO"));
    EXPECT_EQ(App.GetActiveProjectHandle(), B);
    // A closed window's handle is no project any more.
    EXPECT_FALSE(App.SetOleProject(A));
    App.CloseProject(B, false);
    EXPECT_EQ(App.GetPageCount(), 0);
}

TEST_F(OldAppProjects, ProjectTitleCaptionAndTextsVisible)
{
    const std::int32_t H = App.CreateProject(QStringLiteral("Plant"), Path("Plant.PRO"));
    // The caption shows the file path, while the title "Plant" is kept apart from it and is read
    // through GetProjectTitle.
    EXPECT_EQ(Window(H)->windowTitle(), Path("Plant.PRO"));
    QString Title;
    App.GetProjectTitle(Title);
    EXPECT_EQ(Title, QStringLiteral("Plant"));
    EXPECT_TRUE(App.SetProjectTitle(QStringLiteral("Mill")));
    App.GetProjectTitle(Title);
    EXPECT_EQ(Title, QStringLiteral("Mill"));
    TDrawing* D = DrawingOf(H);
    // All texts start hidden except the articles, so every text that the call should change starts
    // in the opposite state.
    D->VisibleTexts.fill(false);
    D->VisibleTexts[tt_SymbolArticle] = true;
    // Bits 0 (pin names), 4 (symbol names) and 6 (articles) chosen; names on, articles off.
    App.SetProjectTextsVisible(1 | 16 | 64 | 512, 1 | 16 | 2);
    EXPECT_TRUE(D->VisibleTexts[tt_PinName]);
    EXPECT_TRUE(D->VisibleTexts[tt_SymbolName]);
    EXPECT_FALSE(D->VisibleTexts[tt_SymbolArticle]);
    // The 2 stands only in the second mask. What the first mask does not choose keeps its state,
    // so this text stays hidden.
    EXPECT_FALSE(D->VisibleTexts[tt_PinFunction]);
}

TEST_F(OldAppProjects, SaveWorkFileWritesACopyAndKeepsNameAndState)
{
    const std::int32_t H = NewProject("Main.PRO", 3);
    TDrawing* D = DrawingOf(H);
    // Marked unsaved first, because an ordinary save would set the flag; a work copy must not.
    D->SetSaved(false);
    App.SaveWorkFile(H, Path("Copy.PRO"));
    EXPECT_TRUE(QFileInfo::exists(Path("Copy.PRO")));
    EXPECT_EQ(D->FileName, Path("Main.PRO"));
    EXPECT_FALSE(D->Saved());
    // A save that fails (no such folder) keeps them as well.
    D->SetSaved(true);
    // The flag now has the opposite value, so this call would also show if a failed save marked
    // the project as changed.
    App.SaveWorkFile(H, Path("missing/Copy.PRO"));
    EXPECT_EQ(D->FileName, Path("Main.PRO"));
    EXPECT_TRUE(D->Saved());
    // The copy reads back with its pages.
    const std::int32_t Read = App.OpenProject(Path("Copy.PRO"));
    ASSERT_NE(Read, 0);
    EXPECT_EQ(App.GetPageCount(), 3);
}

TEST_F(OldAppProjects, ProjectDataByPosition)
{
    const std::int32_t H = NewProject("Data.PRO");
    TDrawing* D = DrawingOf(H);
    // A new project may bring fields of its own. Removing position 0 until none is left makes sure
    // that the two names below sit at positions 0 and 1 and are the only ones.
    while (D->ProjectAskData()->Count() > 0)
        D->RemoveProjectData(0);
    D->InsertProjectData(0, QStringLiteral("Customer"));
    D->InsertProjectData(1, QStringLiteral("Order"));
    // Three values for two fields: "ACME" and "42" go to positions 0 and 1, and the surplus "x" is
    // dropped without adding a field.
    App.SetProjectData(Array({QStringLiteral("ACME"), QStringLiteral("42"), QStringLiteral("x")}));
    QVariant Defs, Data;
    App.GetProjectData(Defs, Data);
    EXPECT_EQ(Texts(Defs), (QStringList{QStringLiteral("Customer"), QStringLiteral("Order")}));
    EXPECT_EQ(Texts(Data), (QStringList{QStringLiteral("ACME"), QStringLiteral("42")}));
    // From bound 1 the first element goes to position 1.
    App.SetProjectData(Array({QStringLiteral("7")}, 1));
    App.GetProjectData(Defs, Data);
    // Only position 1 changes, from "42" to "7". Position 0 lies below the array's lower bound and
    // keeps "ACME".
    EXPECT_EQ(Texts(Data), (QStringList{QStringLiteral("ACME"), QStringLiteral("7")}));
}

TEST_F(OldAppProjects, ApplicationDataOfProjectAndPages)
{
    NewProject("App.PRO", 2);
    EXPECT_TRUE(App.ApplicationDataWriteString(-1, QStringLiteral("Gen"), QStringLiteral("Run"),
                                               QStringLiteral("3")));
    // The same section and key as in the project's data, with another value, so the reads below
    // show that project and page have separate stores.
    EXPECT_TRUE(App.ApplicationDataWriteString(1, QStringLiteral("Gen"), QStringLiteral("Run"),
                                               QStringLiteral("page")));
    QString Value = QStringLiteral("stale");
    EXPECT_TRUE(App.ApplicationDataReadString(-1, QStringLiteral("Gen"), QStringLiteral("Run"),
                                              QString(), Value));
    EXPECT_EQ(Value, QStringLiteral("3"));
    EXPECT_TRUE(App.ApplicationDataReadString(1, QStringLiteral("Gen"), QStringLiteral("Run"),
                                              QString(), Value));
    EXPECT_EQ(Value, QStringLiteral("page"));
    // Page 0 has no such entry. The call still succeeds and gives the default; it does not fall
    // back on the project's "3".
    EXPECT_TRUE(App.ApplicationDataReadString(0, QStringLiteral("Gen"), QStringLiteral("Run"),
                                              QStringLiteral("dflt"), Value));
    EXPECT_EQ(Value, QStringLiteral("dflt"));
    // A blank section or a page beyond the pages: false and empty.
    struct TCase {
        int Page;
        const char* Section;
    };
    // The project has two pages, 0 and 1, so 2 is the first index beyond them. The value is made
    // stale again in each round, because the previous round has already cleared it.
    for (const TCase& C : {TCase{-1, "   "}, TCase{-1, ""}, TCase{2, "Gen"}}) {
        Value = QStringLiteral("stale");
        EXPECT_FALSE(App.ApplicationDataReadString(C.Page, QString::fromLatin1(C.Section),
                                                   QStringLiteral("Run"), QString(), Value))
            << C.Page << C.Section;
        EXPECT_TRUE(Value.isEmpty());
    }
    QVariant Lines;
    EXPECT_FALSE(App.ApplicationDataReadSection(2, QStringLiteral("Gen"), Lines));
    EXPECT_TRUE(App.ApplicationDataWriteSection(
        -1, QStringLiteral("List"), Array({QStringLiteral("a=1"), QStringLiteral("b=2")})));
    EXPECT_TRUE(App.ApplicationDataReadSection(-1, QStringLiteral("List"), Lines));
    EXPECT_EQ(Texts(Lines), (QStringList{QStringLiteral("a=1"), QStringLiteral("b=2")}));
    // Null data erases the section and writes nothing.
    EXPECT_TRUE(App.ApplicationDataWriteSection(-1, QStringLiteral("List"), QVariant()));
    QVariant All;
    App.GetApplicationData(All);
    EXPECT_FALSE(Texts(All).contains(QStringLiteral("[List]")));
    EXPECT_TRUE(Texts(All).contains(QStringLiteral("[Gen]")));
    // Setting the data replaces all of it: the [Gen] section written above is gone, and only the
    // two given lines come back.
    App.SetApplicationData(Array({QStringLiteral("[X]"), QStringLiteral("k=v")}));
    App.GetApplicationData(All);
    EXPECT_EQ(Texts(All), (QStringList{QStringLiteral("[X]"), QStringLiteral("k=v")}));
}

TEST_F(OldAppProjects, ReferenceDesignationsAndSymbolDataFieldNames)
{
    const std::int32_t H = NewProject("Ref.PRO");
    TReferenceIDs* Ids = DrawingOf(H)->ReferenceIDs();
    // An aspect may have no list yet; that counts as 0, so the difference below also holds when
    // the first designation creates the list.
    auto Count = [&](TAspectKind A) { return Ids->List(A) ? Ids->List(A)->Count() : 0; };
    const int Functions = Count(asFunction);
    // Type 1 creates a function designation and 2 a location, as the checks below show. Here 0, 4
    // and -1 are refused.
    for (int Type : {0, 4, -1})
        EXPECT_FALSE(App.CreateReferenceID(Type, QStringLiteral("=G1"), QString())) << Type;
    EXPECT_TRUE(App.CreateReferenceID(1, QStringLiteral("=G1"), QStringLiteral("Pumps")));
    // A designation that exists already is reported as success but not added a second time, so the
    // count grows by one for both calls, even though the descriptions differ.
    EXPECT_TRUE(App.CreateReferenceID(1, QStringLiteral("=G1"), QStringLiteral("Again")));
    EXPECT_EQ(Count(asFunction), Functions + 1);
    EXPECT_TRUE(App.CreateReferenceID(2, QStringLiteral("+A1"), QString()));
    EXPECT_NE(Ids->List(asLocation)->TextFindReferenceID(QStringLiteral("+A1")), nullptr);

    TStringList* Names = DrawingOf(H)->SymbolAskData();
    const int Before = Names->Count();
    EXPECT_TRUE(App.CreateSymbolDataField(QStringLiteral("Supplier")));
    // Field names follow the same rule: the repeat returns true and the list still grows by one
    // only.
    EXPECT_TRUE(App.CreateSymbolDataField(QStringLiteral("Supplier")));
    EXPECT_EQ(Names->Count(), Before + 1);
}

TEST_F(OldAppProjects, FileNotSavedMarksProjectAndPage)
{
    const std::int32_t H = NewProject("Mark.PRO");
    TDrawing* D = DrawingOf(H);
    D->SetSaved(true);
    // The page time is set to 0 so that the new time stamp can be told from the one given when the
    // page was made.
    D->Pages()->Page(0)->SetPageTime(0);
    EXPECT_TRUE(App.FileNotSaved(0));
    EXPECT_FALSE(D->Saved());
    EXPECT_NE(D->Pages()->Page(0)->PageTime(), 0);
    D->SetSaved(true);
    // There is no page 5, so the result is false, yet the project itself is marked as changed all
    // the same.
    EXPECT_FALSE(App.FileNotSaved(5));
    EXPECT_FALSE(D->Saved());
}

// A client's page removal asks nothing: a question would hold the server until answered.
TEST_F(OldAppProjects, RemovePageAsksNothing)
{
    const std::int32_t H = NewProject("Pages.PRO", 3);
    // The third page is remembered by address: finding it at index 1 afterwards proves that the
    // middle page went and the last one moved down.
    TDocPage* Last = DrawingOf(H)->Pages()->Page(2);
    // Messages shown while the project was made must not count; the list has to hold only what
    // RemovePage brings up.
    Messages.clear();
    App.RemovePage(1);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
    ASSERT_EQ(App.GetPageCount(), 2);
    EXPECT_EQ(DrawingOf(H)->Pages()->Page(1), Last);
    App.RemovePage(7); // no such page: nothing happens
    EXPECT_EQ(App.GetPageCount(), 2);
}

TEST_F(OldAppProjects, OpeningInSymbolDesignIsRefused)
{
    const std::int32_t H = NewProject("Some.PRO");
    // The file really exists, so the two zeros below come from the symbol design mode and not from
    // a failed read.
    App.SaveWorkFile(H, Path("Saved.PRO"));
    Form->SetInDesignSymbolMode(true);
    EXPECT_EQ(App.OpenProject(Path("Saved.PRO")), 0);
    EXPECT_EQ(App.OpenProjectTemplate(Path("Saved.PRO")), 0);
    Form->SetInDesignSymbolMode(false);
    // No current project is left, though a window is active: the members find the active one
    // again only through the rule, which GetActiveProject runs.
    EXPECT_EQ(App.GetActiveProject(), H);
    // OpenSymbol needs a symbol design window as current project.
    EXPECT_EQ(App.OpenSymbol(Path("Saved.PRO")), 0);
    EXPECT_EQ(App.OpenProject(Path("Missing.PRO")), 0);
}

TEST_F(OldAppProjects, TemplatesLoseTheirTemplateData)
{
    const std::int32_t H = NewProject("Tpl.PRO");
    // Written directly to the drawing and then saved, so the section is in the file on disk and
    // has to be dropped while the template is opened.
    DrawingOf(H)->ApplicationData()->WriteString(QStringLiteral("[TemplateData]"),
                                                 QStringLiteral("k"), QStringLiteral("v"));
    App.SaveWorkFile(H, Path("Template.PRO"));
    const std::int32_t New = App.OpenProjectTemplate(Path("Template.PRO"));
    ASSERT_NE(New, 0);
    EXPECT_NE(New, H);
    EXPECT_FALSE(
        DrawingOf(New)->ApplicationData()->SectionExists(QStringLiteral("[TemplateData]")));
}

TEST_F(OldAppProjects, InsertProjectClampsThePosition)
{
    const std::int32_t Source = NewProject("Src.PRO", 2);
    // The page numbers S1 and S2 mark the source pages, so they can be recognised among the
    // target's own pages and their order checked.
    DrawingOf(Source)->Pages()->Page(0)->SetPageNumber(QStringLiteral("S1"));
    DrawingOf(Source)->Pages()->Page(1)->SetPageNumber(QStringLiteral("S2"));
    App.SaveWorkFile(Source, Path("Insert.PRO"));
    struct TCase {
        int PageNo;
        int FirstInserted;
    };
    // Position -5 becomes 0, so the inserted pages are 0 and 1. Position 9 becomes 2, the target's
    // page count, so they follow the existing pages as 2 and 3.
    for (const TCase& C : {TCase{-5, 0}, TCase{9, 2}}) {
        // Each case needs a fresh target with two pages, as the insertion leaves four. Being the
        // newest project, it is also the one that InsertProject works on.
        const std::int32_t H = NewProject("Into.PRO", 2);
        EXPECT_TRUE(App.InsertProject(C.PageNo, Path("Insert.PRO"), QString(), 1)) << C.PageNo;
        TDocPages* Pages = DrawingOf(H)->Pages();
        ASSERT_EQ(Pages->Count(), 4);
        EXPECT_EQ(Pages->Page(C.FirstInserted)->PageNumber(), QStringLiteral("S1")) << C.PageNo;
        EXPECT_EQ(Pages->Page(C.FirstInserted + 1)->PageNumber(), QStringLiteral("S2"));
    }
    EXPECT_FALSE(App.InsertProject(0, Path("Missing.PRO"), QString(), 0));
}

TEST_F(OldAppProjects, TransferLibTypeCopiesTheType)
{
    const std::int32_t Src = NewProject("Src.PRO");
    const std::int32_t Dst = NewProject("Dst.PRO");
    auto* Type = new TGdrLibType(QStringLiteral("MOTOR"));
    // The source's list becomes the owner of the type. The Owner check below shows that the
    // transfer leaves it there and gives the destination an object of its own.
    DrawingOf(Src)->LibTypes()->DoAdd(Type);
    App.TransferLibType(Src, Dst, QStringLiteral("MOTOR"));
    TGdrLibType* Copied =
        DrawingOf(Dst)->LibTypes()->FindType(QStringLiteral("MOTOR"), 0, false, false);
    ASSERT_NE(Copied, nullptr);
    EXPECT_NE(Copied, Type);
    EXPECT_EQ(Type->Owner(), DrawingOf(Src)->LibTypes());
    // Transferred again: the destination keeps the one it has.
    const int Count = DrawingOf(Dst)->LibTypes()->Count();
    App.TransferLibType(Src, Dst, QStringLiteral("MOTOR"));
    EXPECT_EQ(DrawingOf(Dst)->LibTypes()->Count(), Count);
    // The current project is the one before.
    QString Name;
    App.GetProjectName(Name);
    EXPECT_EQ(Name, Path("Dst.PRO"));
}

TEST_F(OldAppProjects, TheDatabaseUpdateIsAnOptionalSeam)
{
    NewProject("Db.PRO");
    // An empty function takes the update out, and UpdateProjectFromDB then returns false even for
    // valid arguments.
    kvn::oldapp::SetOldAppDatabaseUpdate({});
    EXPECT_FALSE(App.UpdateProjectFromDB(-1, 0));
    std::vector<std::pair<TDocPage*, TGdrSymbol*>> Calls;
    // The callback holds Calls by reference and is set through a free function, not on the
    // fixture. It must be taken out again before Calls goes out of scope.
    kvn::oldapp::SetOldAppDatabaseUpdate([&](TDocWindow&, TDocPage* APage, TGdrSymbol* ASymbol) {
        Calls.emplace_back(APage, ASymbol);
        return true;
    });
    EXPECT_TRUE(App.UpdateProjectFromDB(-1, 0));
    EXPECT_TRUE(App.UpdateProjectFromDB(0, 0));
    // Neither page 3 nor symbol 12345 exists. Both calls are refused before the callback runs,
    // which is why only two calls are recorded.
    EXPECT_FALSE(App.UpdateProjectFromDB(3, 0));
    EXPECT_FALSE(App.UpdateProjectFromDB(-1, 12345));
    kvn::oldapp::SetOldAppDatabaseUpdate({});
    ASSERT_EQ(Calls.size(), 2u);
    // For page -1 the callback gets a null page, meaning the whole project; for page 0 it gets the
    // page itself.
    EXPECT_EQ(Calls[0].first, nullptr);
    EXPECT_NE(Calls[1].first, nullptr);
}

TEST_F(OldAppProjects, ModuleStateFreesEachPartOnItsOwn)
{
    std::vector<int> Freed;
    kvn::oldapp::AddOldAppStateFreer("first", [&] { Freed.push_back(1); });
    // The exception must neither reach the caller of FreeOldAppState nor keep the next part from
    // being freed. The expected 1, 3 also fixes the order as that of registration.
    kvn::oldapp::AddOldAppStateFreer("failing", [] { throw Exception(QStringLiteral("broken")); });
    kvn::oldapp::AddOldAppStateFreer("last", [&] { Freed.push_back(3); });
    kvn::oldapp::FreeOldAppState();
    EXPECT_EQ(Freed, (std::vector<int>{1, 3}));
}

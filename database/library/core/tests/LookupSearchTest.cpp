// The lookup's search pages: edits, key pages, the automatic query and its timers, the menu tree
// coupling, the manufacturer list and the grid's sort order, driven without a window.

#include "DBTestSupport.h"

#include "database/library/core/DBLanguage.h"
#include "database/library/core/DBLookup.h"
#include "database/library/core/DataBaseSetup.h"

#include <gtest/gtest.h>

namespace {

// Records what the window would be asked to do.
struct TWindowLog : IDBDlgObserver {
    void ShownDatasetChanged() override {}
    void ControlsChanged() override {}
    void RecordCountChanged() override { ++Counts; }
    void TimerChanged(TDBDlgTimer Timer, bool Running) override
    {
        if (Running)
            Started << Timer;
    }
    void FocusRequested(TDBDlgFocus Control) override { Focus = Control; }
    QList<int> Started;
    TDBDlgFocus Focus = dfNone;
    int Counts = 0;
};

// The menu tree as the lookup sees it: a selected link code and a range query of its own.
struct TTestMenu : IDBLookupMenu {
    explicit TTestMenu(TmrlDBConnection* Connection) : Range(Connection) {}
    bool Active() const override { return fActive; }
    void SetActive(bool Value) override { fActive = Value; }
    TmrlDataset* dataset() const override { return const_cast<TmrlQuery*>(&Range); }
    String StartRange() const override { return Link; }
    String MenuText() const override { return Text; }
    const String& DBLinkName() const override { return LinkName; }
    void SelectMenuByLink(const String& Code) override { Selected << Code; }
    bool Updating() const override { return false; }
    String MenuFilter() const override { return Filter; }
    const TDBCondition& MenuSQLFilter() const override { return SQLFilter; }
    void SetMenuFilters(const String& AFilter, const TDBCondition& ASQLFilter) override
    {
        Filter = AFilter;
        SQLFilter = ASQLFilter;
    }
    void SetRange() override { ++Ranges; }
    void LoadMenu(bool Showall, const TDBCondition& Condition) override
    {
        Loads << (Showall ? QStringLiteral("all") : Condition.Display);
    }
    TmrlQuery Range;
    bool fActive = false;
    String Link, Text = QStringLiteral("Motors"), LinkName = QStringLiteral("LINK");
    QStringList Selected, Loads;
    String Filter;
    TDBCondition SQLFilter;
    int Ranges = 0;
};

class LookupSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        Setup.SetDBConnection(Folder.NewDatabase(
            "s.sqlite",
            {"CREATE TABLE Parts (ARTNO TEXT(20) PRIMARY KEY, TYPE TEXT(20), DESCR TEXT(40), "
             "MAKER TEXT(20), LINK TEXT(10), STATE TEXT(10))",
             "INSERT INTO Parts VALUES ('K10', 'AB12', 'Relay', 'M1', '0101', 'A')",
             "INSERT INTO Parts VALUES ('K11', 'XAB3', 'Contactor', 'O''Neil', '0101', 'B')",
             "INSERT INTO Parts VALUES ('M20', 'ab9', 'Motor', 'M1', '0102', 'A')",
             "INSERT INTO Parts VALUES ('M21', 'CD1', 'Motor brake', ' ', '02', 'A')",
             "INSERT INTO Parts VALUES ('P30', 'EF', 'Plug', NULL, NULL, 'A')"}));
        Setup.SetTableName("Parts");
        Setup.SetText("ArticleField", "ARTNO");
        Setup.SetText("TypeField", "TYPE");
        Setup.SetText("DescriptionField", "DESCR");
        Setup.SetText("FabrikatField", "MAKER");
        Dlg = std::make_unique<TDBDlg>(&Setup);
        ASSERT_TRUE(Dlg->TableOpen());
        Dlg->SetObserver(&Log);
        Dlg->InteractiveUser = true;
        Dlg->Controls.Showing = true;
    }
    // The articles of the shown dataset, in order.
    QString Shown()
    {
        TmrlDataset* d = Dlg->ShownDataset();
        if (!d || !d->Active())
            return QStringLiteral("<none>");
        QStringList articles;
        for (d->First(); !d->Eof(); d->Next())
            articles << d->FieldByName("ARTNO")->AsString();
        return articles.join(',');
    }
    int Field(const char* Name) { return Dlg->SearchFieldNames.IndexOf(Name); }
    int Function(TSQLFunctionID Id) { return Dlg->FilterQuery()->GetFunctionIndex(Id); }
    bool Timer(TDBDlgTimer T) { return Dlg->TimerRunning(T); }
    TDBTestFolder Folder;
    TDataBaseSetup Setup;
    TWindowLog Log;
    std::unique_ptr<TDBDlg> Dlg;
};

TEST_F(LookupSearch, TypingWaitsForTheTimerWhenAutomaticAndForEnterOtherwise)
{
    TDBDlgControls& c = Dlg->Controls;
    // Automatic: the article search begins with the text, once the timer fired.
    c.edArticle = "K1";
    Dlg->ArticleEditChange();
    EXPECT_TRUE(Timer(tmAutoQuery));
    EXPECT_FALSE(c.RunQueryEnabled);
    EXPECT_EQ(Dlg->SearchState(), sArticle);
    EXPECT_EQ(Shown(), "<none>");
    Dlg->AutoQueryTimerTimer();
    EXPECT_FALSE(Timer(tmAutoQuery));
    EXPECT_EQ(Shown(), "K10,K11");

    // The type: the timer finds the text anywhere, Enter only at the beginning.
    c.edType = "AB";
    Dlg->TypeEditChange();
    Dlg->AutoQueryTimerTimer();
    EXPECT_EQ(Shown(), "K10,K11");
    c.RunQueryEnabled = true;
    EXPECT_EQ(Dlg->KeyDown(Qt::Key_Return, Qt::NoModifier, true, false), kaSwallow);
    EXPECT_EQ(Shown(), "K10");
    EXPECT_FALSE(c.RunQueryEnabled);

    // Not automatic: typing only enables the run-query button; a late timer runs nothing.
    c.AutoQueryDown = false;
    Dlg->AutoQueryClick();
    EXPECT_FALSE(Setup.Flag("AutoQuery"));
    c.edDesc = "Motor";
    Dlg->DescEditChange();
    EXPECT_FALSE(Timer(tmAutoQuery));
    EXPECT_TRUE(c.RunQueryEnabled);
    Dlg->AutoQueryTimerTimer();
    EXPECT_EQ(Shown(), "K10");
    Dlg->RunQueryClick();
    EXPECT_EQ(Shown(), "M20,M21");

    // A program's preset of the article text is no user's typing.
    Dlg->SettingParms = true;
    Dlg->ArticleEditChange();
    EXPECT_EQ(Dlg->SearchState(), sDecription);
}

TEST_F(LookupSearch, AFieldChoiceShowsItsLastTextAndSearchesAfterTheFocusTimer)
{
    TDBDlgControls& c = Dlg->Controls;
    c.ActivePage = spSearchKey1;
    Dlg->SearchPagesChange();
    EXPECT_EQ(Dlg->SearchState(), sFirstKey);
    EXPECT_TRUE(Timer(tmFocus));
    c.cbSearchKey1Func = Function(fidContains);
    c.cbSearchKey1Field = Field("DESCR");
    c.edSearchKey1 = "Mot";
    Dlg->SearchEditChange(true);
    EXPECT_TRUE(Timer(tmAutoQuery));
    Dlg->AutoQueryTimerTimer();
    EXPECT_EQ(Shown(), "M20,M21");
    EXPECT_EQ(Dlg->ShownDataset(), Dlg->FilterQuery());

    // Another field: its own (empty) text, then back to the description with its text.
    c.cbSearchKey1Field = Field("TYPE");
    Dlg->SearchFieldboxChange(false);
    EXPECT_EQ(c.edSearchKey1, "");
    c.cbSearchKey1Field = Field("DESCR");
    Log.Started.clear();
    Dlg->SearchFieldboxChange(false);
    EXPECT_EQ(c.edSearchKey1, "Mot");
    EXPECT_EQ(Log.Started, QList<int>{tmFocus});
    Dlg->FocusTimerTimer();
    EXPECT_EQ(Log.Focus, dfSearchEdit1);
    EXPECT_EQ(Shown(), "M20,M21");

    // A function without a value disables the edit and searches with it.
    c.cbSearchKey1Func = Function(fidIsNull);
    c.cbSearchKey1Field = Field("MAKER");
    Dlg->FilterFunctionChange(false);
    EXPECT_FALSE(c.edSearchKey1Enabled);
    Dlg->FocusTimerTimer();
    EXPECT_EQ(Shown(), "P30");

    // The settings keep what the page shows.
    Dlg->SaveSearchSettings();
    EXPECT_EQ(Setup.Text("SearchField"), "MAKER");
    EXPECT_EQ(Setup.Number("SearchFuncIndex"), Function(fidIsNull));
    EXPECT_EQ(Setup.Number("SavedSearchState"), int(sFirstKey));
}

TEST_F(LookupSearch, BothKeysTogetherSurviveSwitchingPages)
{
    TDBDlgControls& c = Dlg->Controls;
    c.cbSearchKey1Func = c.cbSearchKey2Func = Function(fidContains);
    c.cbSearchKey1Field = Field("DESCR");
    c.cbSearchKey2Field = Field("MAKER");
    Dlg->SearchValues.SetStrings(Field("DESCR"), "Mot");
    Dlg->SearchValues2.SetStrings(Field("MAKER"), "M1");
    c.edSearchKey1 = "Mot";
    c.edSearchKey2 = "M1";
    c.ActivePage = spSearchKey1;
    Dlg->SearchPagesChange();
    // The use-key boxes mirror each other, then the search runs with both keys.
    c.chkUseSearchKey2 = cbChecked;
    Dlg->UseKeyBoxClick(1);
    EXPECT_EQ(c.chkUseSearchKey1, cbChecked);
    EXPECT_EQ(Shown(), "M20");
    EXPECT_EQ(c.chkUseSearchKey2Caption.count("\"M1\""), 1);

    // Switching to page 2 keeps the combination: the focus moves, no search restarts.
    Dlg->SearchPagesChanging();
    c.ActivePage = spSearchKey2;
    Log.Started.clear();
    Dlg->SearchPagesChange();
    EXPECT_TRUE(Dlg->FullBindSearch);
    EXPECT_EQ(Dlg->SearchState(), sSecondKey);
    EXPECT_TRUE(Log.Started.isEmpty());
    EXPECT_EQ(Log.Focus, dfSearchEdit2);
    EXPECT_EQ(Dlg->KeyDown(Qt::Key_1, Qt::ControlModifier, false, false), kaSwallow);
    EXPECT_EQ(c.ActivePage, spSearchKey1);
    EXPECT_TRUE(Dlg->FullBindSearch);
    EXPECT_TRUE(Log.Started.isEmpty());
    // Ctrl with a further modifier does nothing.
    EXPECT_EQ(Dlg->KeyDown(Qt::Key_2, Qt::ControlModifier | Qt::ShiftModifier, false, false),
              kaNone);
    EXPECT_EQ(c.ActivePage, spSearchKey1);

    // The menu boxes mirror each other only from their own page's state.
    c.chkKey1UseMenu = cbChecked;
    Dlg->UseMenuBoxClick(1);
    EXPECT_EQ(c.chkKey2UseMenu, cbChecked);
    c.chkKey2UseMenu = cbUnchecked;
    Dlg->UseMenuBoxClick(2);
    EXPECT_EQ(c.chkKey1UseMenu, cbChecked);
}

TEST_F(LookupSearch, TheMenuTreeTakesOverUnlessThePageKeepsItsMenuPoint)
{
    TTestMenu menu(Setup.DBConnection());
    menu.Range.SetSQLText("SELECT * FROM Parts WHERE LINK LIKE '01%' ORDER BY ARTNO");
    menu.Link = "01";
    Dlg->SetMenuTree(&menu);
    TDBDlgControls& c = Dlg->Controls;
    c.TreeMenuVisible = true;
    Setup.SetFlag("TreeMenuShowFabricate", true);
    Dlg->LoadFabricateTree(false);
    Dlg->FabFilterChange(1);
    ASSERT_EQ(c.FabFilterSelected, "O'Neil");

    // The article page keeps its menu point: entering the tree changes nothing.
    c.chkArtTypUseMenu = cbChecked;
    Dlg->TreeMenuEnter();
    EXPECT_EQ(Dlg->SearchState(), sArticle);
    EXPECT_FALSE(menu.Active());
    // With the box checked an empty article searches the menu point, by manufacturer too.
    Dlg->ArticleEditChange();
    Dlg->AutoQueryTimerTimer();
    EXPECT_EQ(Shown(), "K11");
    EXPECT_EQ(Setup.Text("SearchArtTypMenuLink"), "");

    // Unchecked: entering the tree is the menu state, its range query is shown.
    c.chkArtTypUseMenu = cbUnchecked;
    Dlg->TreeMenuEnter();
    EXPECT_EQ(Dlg->SearchState(), sMenu);
    EXPECT_TRUE(menu.Active());
    EXPECT_EQ(Dlg->ShownDataset(), menu.dataset());
    EXPECT_EQ(c.chkArtTypUseMenuCaption, GetDBLanguageText(113) + " Motors");
    EXPECT_EQ(Setup.Text("SearchArtTypMenuLink"), "01");
    // The manufacturers of the menu point, the remembered one selected again.
    EXPECT_EQ(c.FabFilterItems, (QStringList{"M1", "O'Neil"}));
    EXPECT_EQ(c.FabFilterRoot, DBLanguageFormat(213, {"MAKER"}));
    EXPECT_EQ(c.FabFilterSelected, "O'Neil");

    // Typing in the article edit leaves the tree.
    c.edArticle = "M";
    Dlg->ArticleEditChange();
    EXPECT_FALSE(menu.Active());
    EXPECT_EQ(Dlg->SearchState(), sArticle);
    // The page control entered from the menu state restarts the article page's search.
    Dlg->TreeMenuEnter();
    Dlg->ArticleTypePageEnter();
    EXPECT_EQ(Dlg->SearchState(), sArticle);
    EXPECT_TRUE(Timer(tmAutoQuery));
}

TEST_F(LookupSearch, ManufacturerListAndMenuConditions)
{
    TTestMenu menu(Setup.DBConnection());
    Dlg->SetMenuTree(&menu);
    TDBDlgControls& c = Dlg->Controls;
    c.TreeMenuVisible = true;
    // The whole table's manufacturers; blank ones are left out.
    Dlg->LoadFabricateTree(false);
    EXPECT_EQ(c.FabFilterRoot, "MAKER");
    EXPECT_EQ(c.FabFilterItems, (QStringList{"M1", "O'Neil"}));
    EXPECT_FALSE(c.FabFilterChildSelected);

    // With the tree's root (no code): the components without a code.
    Setup.SetFlag("TreeMenuShowFabricate", true);
    Dlg->LoadFabricateTree(true);
    EXPECT_TRUE(c.FabFilterItems.isEmpty());
    menu.Link = "01";
    Dlg->LoadFabricateTree(true);
    EXPECT_EQ(c.FabFilterItems, (QStringList{"M1", "O'Neil"}));

    // A manufacturer chosen: the tree's range condition binds it; the tree reloads later.
    Dlg->FabFilterChange(1);
    EXPECT_EQ(menu.SQLFilter.Display, "[MAKER] = 'O''Neil'");
    ASSERT_EQ(menu.SQLFilter.Params.size(), 1U);
    EXPECT_EQ(menu.SQLFilter.Params[0].second.toString(), "O'Neil");
    EXPECT_TRUE(Timer(tmTreeMenuReload));
    Dlg->TreeMenuReloadTimerTimer();
    EXPECT_EQ(menu.Loads, (QStringList{"[MAKER] = 'O''Neil'"}));

    // The approved box joins the range condition and, by its switch, the tree's.
    Setup.SetText("ApprovedField", "STATE");
    Setup.SetText("ApprovedValues", "A");
    Setup.SetFlag("TreeMenuShowApproved", true);
    Dlg->InitComponentFilters();
    c.chkApproved = cbChecked;
    Dlg->chkApprovedClick();
    EXPECT_EQ(menu.SQLFilter.Display, "[STATE] = 'A' AND [MAKER] = 'O''Neil'");
    EXPECT_EQ(menu.SQLFilter.Params.size(), 2U);
    EXPECT_TRUE(Timer(tmTreeMenuReload));
    Dlg->TreeMenuReloadTimerTimer();
    EXPECT_EQ(menu.Loads.last(), "[STATE] = 'A' AND [MAKER] = 'O''Neil'");
    c.chkApproved = cbUnchecked;
    Dlg->chkApprovedClick();

    // The root again: no manufacturer condition, the tree shows by its own switch.
    Dlg->FabFilterChange(-1);
    EXPECT_TRUE(menu.SQLFilter.IsEmpty());
    Setup.SetFlag("TreeMenuShowAll", true);
    Dlg->ReloadTreeMenu();
    EXPECT_EQ(menu.Loads.last(), "all");

    // No manufacturer field: the list is hidden.
    Setup.SetText("FabrikatField", "");
    Dlg->LoadFabricateTree(false);
    EXPECT_FALSE(c.FabFilterVisible);
}

TEST_F(LookupSearch, TitleClicksSortAscendingDescendingAscending)
{
    Dlg->Controls.edDesc = "o";
    Dlg->DescEditChange();
    Dlg->AutoQueryTimerTimer();
    ASSERT_EQ(Shown(), "K11,M20,M21");
    const char* expected[] = {"K11,M20,M21", "M21,M20,K11", "K11,M20,M21"};
    for (const char* rows : expected) {
        SCOPED_TRACE(rows);
        Dlg->DatabaseGridTitleClick("ARTNO");
        EXPECT_TRUE(Dlg->isTitleClick);
        // The query keeps its bound value and one order line.
        EXPECT_EQ(Shown(), rows);
        EXPECT_EQ(Dlg->DBquery()->SQLText().count("ORDER BY", Qt::CaseInsensitive), 1);
    }
    Dlg->DatabaseGridCellClick();
    EXPECT_FALSE(Dlg->isTitleClick);
    Dlg->DatabaseGridTitleClick("DESCR");
    EXPECT_FALSE(Dlg->SortDescending());
    EXPECT_EQ(Shown(), "K11,M20,M21");
}

TEST_F(LookupSearch, KeysOfTheDialog)
{
    TDBDlgControls& c = Dlg->Controls;
    const struct {
        int Key;
        Qt::KeyboardModifiers Mods;
        bool InEdit, Grid;
        TDBDlgKeyAction Action;
    } rows[] = {
        {Qt::Key_F3, Qt::NoModifier, false, false, kaFindNext},
        {Qt::Key_F3, Qt::ShiftModifier, false, false, kaNone},
        {Qt::Key_F, Qt::ControlModifier, false, false, kaFindDialog},
        {Qt::Key_Return, Qt::NoModifier, false, true, kaOk},
        {Qt::Key_Return, Qt::NoModifier, true, false, kaSwallow},
        {Qt::Key_Down, Qt::NoModifier, true, false, kaSwallow},
        {Qt::Key_Down, Qt::NoModifier, false, false, kaNone},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.Key << " " << int(r.Mods) << " " << r.InEdit);
        EXPECT_EQ(Dlg->KeyDown(r.Key, r.Mods, r.InEdit, r.Grid), r.Action);
    }
    // Ctrl+T and Ctrl+D choose their edit on the article page; a disabled edit is not chosen.
    c.ActivePage = spSearchKey1;
    EXPECT_EQ(Dlg->KeyDown(Qt::Key_T, Qt::ControlModifier, false, false), kaSwallow);
    EXPECT_EQ(c.ActivePage, spArticleType);
    EXPECT_EQ(Dlg->SearchState(), sType);
    EXPECT_EQ(Log.Focus, dfTypeEdit);
    c.edDescEnabled = false;
    EXPECT_EQ(Dlg->KeyDown(Qt::Key_D, Qt::ControlModifier, false, false), kaNone);
    EXPECT_EQ(Dlg->SearchState(), sType);
    // Down in an edit walks the shown records.
    c.edArticle = "K";
    Dlg->RunArticleSearch();
    Dlg->KeyDown(Qt::Key_Down, Qt::NoModifier, true, false);
    EXPECT_EQ(Dlg->FindFieldValue("ARTNO"), "K11");
}

} // namespace

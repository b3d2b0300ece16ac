#pragma once
// What a plan update needs to know of an existing plan: the update grid (one row per item with
// its pages, status and page group) and the manager of the update window's list, which keeps
// check boxes and status texts consistent, explains the planned action and computes the pages a
// partial update keeps.

#include "platform/rtl/Types.h"

#include <QStringList>

#include <optional>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

enum TUpdateStatus {
    usLeaveAsIs,
    usUpdate,
    usAdd
};

// The text before the first ":" (the whole text without one): the item name of an entry (pin
// names may hold ":").
String TextBeforeColon(const String& AEntry);
// The item names of entries; AUnique keeps the first of each name (compared without case).
QStringList ItemNamesOf(const QStringList& AEntries, bool AUnique);

// An item entry of an existing plan and the page index it is on.
struct TPlanEntry {
    String Entry;
    int Page = -1;
};

class TUpdateGrid {
public:
    // APages may be none (an item without pages).
    void AddItem(const String& AItem, std::optional<std::vector<int>> APages,
                 TUpdateStatus AStatus);
    void AddItem(const String& AItem, int AOnePage, TUpdateStatus AStatus);
    // The row of a name (compared without case); -1 when none.
    int IndexOf(const String& AItem) const;
    int Count() const { return int(FItemList.size()); }
    void AddPageToList(int AIndex, int APage);
    void Move(int AIndex, int ANewIndex);
    // Rows named by AStrings (item names of entries) move to the top in that order.
    void SortByStrings(const QStringList& AStrings);
    const QStringList& ItemList() const { return FItemList; }
    const std::optional<std::vector<int>>& GetPages(int AIndex) const;
    TUpdateStatus GetUpdateStatus(int AIndex) const { return FStatusList.at(AIndex); }
    void SetUpdateStatus(int AIndex, TUpdateStatus AStatus) { FStatusList[AIndex] = AStatus; }
    const std::vector<int>& PageGroups() const { return FPageGroup; }
    // Rows that share a page are in one group; every other row in a group of its own.
    void GroupPages();

    // The grid of a plan's entries and the project's entries now.
    static TUpdateGrid Build(const std::vector<TPlanEntry>& AItemsInPlan,
                             const QStringList& AItemsInDiagram);

private:
    QStringList FItemList;
    std::vector<std::optional<std::vector<int>>> FPagesList;
    std::vector<TUpdateStatus> FStatusList;
    std::vector<int> FPageGroup;
};

struct TUpdateData {
    int FFirstPageExistingPlan = -1;
    int FLastPageExistingPlan = -1;
    int FLeavesAsIsPagesFrom = -1;
    int FLeavesAsIsPagesTo = -1;
    int FAddedPages = 0;
};

struct TUpdateListViewLangStrings {
    String LeaveAsIs, Update, Ignore, Add, New, AllPagesWillBeUpdated, NoUpdateNeccesary;
};

// Fills a list of four columns (item, pages, status, note) with check boxes.
class TUpdateListviewManager {
public:
    // APageNumbers: the page number text of every page of the project by index.
    TUpdateListviewManager(QTreeWidget* AListView, int AFirstPlanPage, int ALastPlanPage,
                           bool AHasUpdateSymbol, std::vector<TPlanEntry> AItemsInPlan,
                           QStringList AItemsInDiagram, const String& ALangAllPagesWillBeUpdated,
                           const String& ALangNoUpdateNeccesary, QStringList APageNumbers);

    // Fills the list; rows of AIgnoredComponents that are not left as is start ignored.
    void Update(const QStringList& AIgnoredComponents);
    // After the user changed a row's check box.
    void HandleCheckboxClick(QTreeWidgetItem* AItem);
    QStringList CreateListOfIgnoredComponents() const;
    QStringList CreateListOfSelectedComponents() const;
    TUpdateData GetUpdateDataPartialUpdate() const;

    const QStringList& ActionText() const { return FActionText; }
    bool IsUpdated() const { return FIsUpdated; }
    bool HasUpdateConfigSymbol() const { return FHasUpdateConfigSymbol; }
    const TUpdateGrid* UpdateGrid() const { return FUpdateGrid ? &*FUpdateGrid : nullptr; }
    const TUpdateListViewLangStrings& LangStrings() const { return FLangStrings; }

private:
    void RefreshNotes();
    void ApplyCheckState(QTreeWidgetItem* AItem);
    void ComputeActionText();
    String PageNumber(int APage) const { return FPageNumberList.value(APage); }

    QTreeWidget* FListView;
    std::optional<TUpdateGrid> FUpdateGrid;
    int FFirstCableplanPage, FLastCableplanpage;
    QStringList FPageNumberList;
    bool FHasUpdateConfigSymbol;
    QStringList FActionText;
    bool FIsUpdated = false;
    TUpdateListViewLangStrings FLangStrings;
    std::vector<TPlanEntry> FItemsInPlan;
    QStringList FItemsInDiagram;
};

#include "tools/toolclient/UpdateList.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include <QApplication>
#include <QSet>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>

namespace {

// The columns and the marks a row carries.
enum {
    ColItem,
    ColPages,
    ColStatus,
    ColNote
};
constexpr int DataRole = Qt::UserRole;
constexpr int StateRole = Qt::UserRole + 1;
constexpr int RowRole = Qt::UserRole + 2;
constexpr int UpdateMark = 123;

bool Checked(const QTreeWidgetItem* AItem)
{
    return AItem->checkState(ColItem) == Qt::Checked;
}

void SetChecked(QTreeWidgetItem* AItem, bool AOn)
{
    AItem->setCheckState(ColItem, AOn ? Qt::Checked : Qt::Unchecked);
}

} // namespace

String TextBeforeColon(const String& AEntry)
{
    const qsizetype Colon = AEntry.indexOf(u':');
    return Colon < 0 ? AEntry : AEntry.left(Colon);
}

QStringList ItemNamesOf(const QStringList& AEntries, bool AUnique)
{
    QStringList Names;
    QSet<String> Seen;
    for (const QString& Entry : AEntries) {
        const String Name = TextBeforeColon(Entry);
        if (AUnique) {
            const String Key = Name.toLower();
            if (Seen.contains(Key))
                continue;
            Seen.insert(Key);
        }
        Names.append(Name);
    }
    return Names;
}

void TUpdateGrid::AddItem(const String& AItem, std::optional<std::vector<int>> APages,
                          TUpdateStatus AStatus)
{
    FItemList.append(AItem);
    FPagesList.push_back(std::move(APages));
    FStatusList.push_back(AStatus);
    FPageGroup.push_back(-1);
}

void TUpdateGrid::AddItem(const String& AItem, int AOnePage, TUpdateStatus AStatus)
{
    AddItem(AItem, std::vector<int>{AOnePage}, AStatus);
}

int TUpdateGrid::IndexOf(const String& AItem) const
{
    for (int K = 0; K < Count(); ++K)
        if (FItemList[K].compare(AItem, Qt::CaseInsensitive) == 0)
            return K;
    return -1;
}

void TUpdateGrid::AddPageToList(int AIndex, int APage)
{
    std::optional<std::vector<int>>& Pages = FPagesList.at(size_t(AIndex));
    if (!Pages)
        Pages.emplace();
    if (std::find(Pages->begin(), Pages->end(), APage) == Pages->end())
        Pages->push_back(APage);
}

const std::optional<std::vector<int>>& TUpdateGrid::GetPages(int AIndex) const
{
    return FPagesList.at(size_t(AIndex));
}

void TUpdateGrid::Move(int AIndex, int ANewIndex)
{
    if (AIndex == ANewIndex)
        return;
    const auto MoveIn = [&](auto& AList) {
        auto Item = std::move(AList[size_t(AIndex)]);
        AList.erase(AList.begin() + AIndex);
        AList.insert(AList.begin() + ANewIndex, std::move(Item));
    };
    FItemList.move(AIndex, ANewIndex);
    MoveIn(FPagesList);
    MoveIn(FStatusList);
    MoveIn(FPageGroup);
}

void TUpdateGrid::SortByStrings(const QStringList& AStrings)
{
    int Next = 0;
    for (const QString& Text : AStrings) {
        const int Row = IndexOf(TextBeforeColon(Text));
        if (Row >= Next)
            Move(Row, Next++);
    }
}

void TUpdateGrid::GroupPages()
{
    std::fill(FPageGroup.begin(), FPageGroup.end(), -1);
    int Group = 0;
    const auto Share = [&](int J, int K) {
        const auto& A = FPagesList[size_t(J)];
        const auto& B = FPagesList[size_t(K)];
        if (!A || !B)
            return false;
        return std::any_of(A->begin(), A->end(),
                           [&](int P) { return std::find(B->begin(), B->end(), P) != B->end(); });
    };
    for (int J = 0; J < Count(); ++J)
        for (int K = J + 1; K < Count(); ++K) {
            if (!Share(J, K))
                continue;
            const int GJ = FPageGroup[size_t(J)], GK = FPageGroup[size_t(K)];
            for (int& G : FPageGroup)
                if (G != -1 && (G == GJ || G == GK))
                    G = Group;
            FPageGroup[size_t(J)] = FPageGroup[size_t(K)] = Group++;
        }
    for (int& G : FPageGroup)
        if (G == -1)
            G = Group++;
}

TUpdateGrid TUpdateGrid::Build(const std::vector<TPlanEntry>& AItemsInPlan,
                               const QStringList& AItemsInDiagram)
{
    TUpdateGrid Grid;
    const auto PlanIndex = [&](const String& AEntry) {
        for (size_t K = 0; K < AItemsInPlan.size(); ++K)
            if (AItemsInPlan[K].Entry.compare(AEntry, Qt::CaseInsensitive) == 0)
                return int(K);
        return -1;
    };
    for (const QString& Entry : AItemsInDiagram) {
        const String Name = TextBeforeColon(Entry);
        const int Row = Grid.IndexOf(Name);
        const int P = PlanIndex(Entry);
        if (Row < 0) {
            if (P < 0)
                Grid.AddItem(Name, std::nullopt, usAdd);
            else
                Grid.AddItem(Name, AItemsInPlan[size_t(P)].Page, usLeaveAsIs);
        } else if (P >= 0) {
            // A row already marked for update gains the page too: without its pages its old
            // pages would be kept as they are while the row is generated again behind them.
            Grid.AddPageToList(Row, AItemsInPlan[size_t(P)].Page);
            if (Grid.GetUpdateStatus(Row) == usAdd)
                Grid.SetUpdateStatus(Row, usUpdate);
        } else if (Grid.GetUpdateStatus(Row) != usAdd) {
            Grid.SetUpdateStatus(Row, usUpdate);
        }
    }
    Grid.GroupPages();
    QStringList PlanEntries;
    for (const TPlanEntry& E : AItemsInPlan)
        PlanEntries.append(E.Entry);
    Grid.SortByStrings(PlanEntries);
    return Grid;
}

TUpdateListviewManager::TUpdateListviewManager(QTreeWidget* AListView, int AFirstPlanPage,
                                               int ALastPlanPage, bool AHasUpdateSymbol,
                                               std::vector<TPlanEntry> AItemsInPlan,
                                               QStringList AItemsInDiagram,
                                               const String& ALangAllPagesWillBeUpdated,
                                               const String& ALangNoUpdateNeccesary,
                                               QStringList APageNumbers)
    : FListView(AListView), FFirstCableplanPage(AFirstPlanPage), FLastCableplanpage(ALastPlanPage),
      FPageNumberList(std::move(APageNumbers)),
      FHasUpdateConfigSymbol(AFirstPlanPage != -1 && AHasUpdateSymbol),
      FItemsInPlan(std::move(AItemsInPlan)), FItemsInDiagram(std::move(AItemsInDiagram))
{
    FLangStrings.LeaveAsIs = GetToolString(15301);
    FLangStrings.Update = GetToolString(15302);
    FLangStrings.Ignore = GetToolString(15300);
    FLangStrings.Add = GetToolString(15303);
    FLangStrings.New = GetToolString(15304);
    FLangStrings.AllPagesWillBeUpdated = ALangAllPagesWillBeUpdated;
    FLangStrings.NoUpdateNeccesary = ALangNoUpdateNeccesary;
    FListView->setColumnCount(4);
    QObject::connect(FListView, &QTreeWidget::itemChanged, FListView,
                     [this](QTreeWidgetItem* AItem, int AColumn) {
                         if (AColumn == ColItem && FIsUpdated)
                             HandleCheckboxClick(AItem);
                     });
}

void TUpdateListviewManager::Update(const QStringList& AIgnoredComponents)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        const QSignalBlocker Quiet(FListView);
        FListView->clear();
        if (!FUpdateGrid)
            FUpdateGrid = TUpdateGrid::Build(FItemsInPlan, FItemsInDiagram);
        const TUpdateGrid& Grid = *FUpdateGrid;
        for (int Row = 0; Row < Grid.Count(); ++Row) {
            auto* Item = new QTreeWidgetItem(FListView);
            Item->setFlags(Item->flags() | Qt::ItemIsUserCheckable);
            Item->setData(ColItem, RowRole, Row);
            Item->setData(ColItem, DataRole, 0);
            Item->setText(ColItem, Grid.ItemList()[Row]);
            QStringList Pages;
            if (const auto& List = Grid.GetPages(Row))
                for (const int P : *List)
                    Pages.append(PageNumber(P));
            Item->setText(ColPages, Grid.GetPages(Row) ? Pages.join(u',') : FLangStrings.New);
            const TUpdateStatus Status = Grid.GetUpdateStatus(Row);
            Item->setText(ColStatus, Status == usLeaveAsIs ? FLangStrings.LeaveAsIs
                                     : Status == usUpdate  ? FLangStrings.Update
                                                           : FLangStrings.Add);
            if (Status == usUpdate)
                Item->setData(ColItem, DataRole, UpdateMark);
            const bool Changed = Status != usLeaveAsIs;
            SetChecked(Item, Changed);
            Item->setData(ColItem, StateRole, Changed ? 1 : 0);
            if (Item->text(ColStatus) != FLangStrings.LeaveAsIs &&
                AIgnoredComponents.contains(Item->text(ColItem), Qt::CaseInsensitive)) {
                Item->setText(ColStatus, FLangStrings.Ignore);
                Item->setText(ColNote, GetToolString(15314));
                SetChecked(Item, false);
            }
        }
        RefreshNotes();
        try {
            ComputeActionText();
        } catch (const Exception& E) {
            ToolMessageBox(E.Message(), String(), TToolDialogType::Error, 0, QMessageBox::Ok);
        }
    }
    QApplication::restoreOverrideCursor();
    FIsUpdated = true;
}

void TUpdateListviewManager::RefreshNotes()
{
    const QSignalBlocker Quiet(FListView);
    const int Count = FListView->topLevelItemCount();
    for (int K = 0; K < Count; ++K) {
        QTreeWidgetItem* Item = FListView->topLevelItem(K);
        if (Item->text(ColStatus) == FLangStrings.Update &&
            Item->data(ColItem, DataRole).toInt() != UpdateMark)
            Item->setText(ColNote, GetToolString(15305));
    }
    int First = -1;
    for (int K = 0; K < Count && First < 0; ++K) {
        const QTreeWidgetItem* Item = FListView->topLevelItem(K);
        const String Status = Item->text(ColStatus);
        if (Checked(Item) && (Status == FLangStrings.Update || Status == FLangStrings.Add))
            First = K;
    }
    const int Before = First < 0 ? Count : First;
    for (int K = 0; K < Before; ++K) {
        QTreeWidgetItem* Item = FListView->topLevelItem(K);
        if (!Checked(Item) && Item->text(ColStatus) == FLangStrings.Ignore)
            Item->setText(ColNote, String());
    }
    if (First < 0)
        return;
    for (int K = First + 1; K < Count; ++K)
        if (FListView->topLevelItem(K)->text(ColPages) != FLangStrings.New) {
            FListView->topLevelItem(First)->setText(ColNote, GetToolString(15306));
            break;
        }
    for (int K = First + 1; K < Count; ++K) {
        QTreeWidgetItem* Item = FListView->topLevelItem(K);
        const String Status = Item->text(ColStatus);
        if (Status == FLangStrings.LeaveAsIs || Status == FLangStrings.Update) {
            Item->setText(ColStatus, FLangStrings.Update);
            Item->setText(ColNote, String());
            SetChecked(Item, true);
        }
    }
}

void TUpdateListviewManager::HandleCheckboxClick(QTreeWidgetItem* AItem)
{
    {
        const QSignalBlocker Quiet(FListView);
        const std::vector<int>& Groups = FUpdateGrid->PageGroups();
        const int Row = AItem->data(ColItem, RowRole).toInt();
        for (int K = 0; K < FListView->topLevelItemCount(); ++K) {
            QTreeWidgetItem* Other = FListView->topLevelItem(K);
            const int OtherRow = Other->data(ColItem, RowRole).toInt();
            if (Other == AItem || Groups.at(size_t(OtherRow)) != Groups.at(size_t(Row)))
                continue;
            SetChecked(Other, Checked(AItem));
            ApplyCheckState(Other);
        }
    }
    RefreshNotes();
    ApplyCheckState(AItem);
}

void TUpdateListviewManager::ApplyCheckState(QTreeWidgetItem* AItem)
{
    {
        const QSignalBlocker Quiet(FListView);
        const bool On = Checked(AItem);
        if (AItem->data(ColItem, StateRole).toInt() == 1) {
            AItem->setText(ColStatus, !On ? FLangStrings.Ignore
                                      : AItem->data(ColItem, DataRole).toInt() == UpdateMark
                                          ? FLangStrings.Update
                                          : FLangStrings.Add);
        } else if (On) {
            AItem->setText(ColStatus, FLangStrings.Update);
        } else {
            AItem->setText(ColStatus, FLangStrings.LeaveAsIs);
            AItem->setText(ColNote, String());
        }
    }
    ComputeActionText();
}

QStringList TUpdateListviewManager::CreateListOfIgnoredComponents() const
{
    QStringList Names;
    for (int K = 0; K < FListView->topLevelItemCount(); ++K)
        if (FListView->topLevelItem(K)->text(ColStatus) == FLangStrings.Ignore)
            Names.append(FListView->topLevelItem(K)->text(ColItem));
    return Names;
}

QStringList TUpdateListviewManager::CreateListOfSelectedComponents() const
{
    QStringList Names;
    for (int K = 0; K < FListView->topLevelItemCount(); ++K)
        Names.append(FListView->topLevelItem(K)->text(ColItem));
    return Names;
}

TUpdateData TUpdateListviewManager::GetUpdateDataPartialUpdate() const
{
    TUpdateData Data;
    Data.FFirstPageExistingPlan = FFirstCableplanPage;
    Data.FLastPageExistingPlan = FLastCableplanpage;
    int KeepTo = -1, FirstChanged = -1;
    for (int K = 0; K < FListView->topLevelItemCount(); ++K) {
        const QTreeWidgetItem* Item = FListView->topLevelItem(K);
        const auto& Pages = FUpdateGrid->GetPages(Item->data(ColItem, RowRole).toInt());
        const String Status = Item->text(ColStatus);
        const bool HasPages = Pages && !Pages->empty();
        if (Status == FLangStrings.LeaveAsIs && HasPages) {
            KeepTo = *std::max_element(Pages->begin(), Pages->end());
        } else if ((Status == FLangStrings.Update || Status == FLangStrings.Add) && HasPages) {
            const int B = *std::min_element(Pages->begin(), Pages->end());
            if (FirstChanged == -1 || FirstChanged >= B) {
                FirstChanged = B;
                if (B >= KeepTo) {
                    KeepTo = B - 1;
                    if (KeepTo < FFirstCableplanPage)
                        KeepTo = -1;
                }
            }
        }
        if (Status == FLangStrings.Add)
            ++Data.FAddedPages;
    }
    if (KeepTo < 0) {
        Data.FLeavesAsIsPagesFrom = Data.FLeavesAsIsPagesTo = -1;
    } else if (FirstChanged < 0) {
        // Nothing changed: the whole plan stays.
        Data.FLeavesAsIsPagesFrom = FFirstCableplanPage;
        Data.FLeavesAsIsPagesTo = FLastCableplanpage;
    } else {
        // A changed page is never kept, even behind rows left as is.
        Data.FLeavesAsIsPagesFrom = FFirstCableplanPage;
        Data.FLeavesAsIsPagesTo = std::min(KeepTo, FirstChanged - 1);
        if (Data.FLeavesAsIsPagesTo < FFirstCableplanPage)
            Data.FLeavesAsIsPagesFrom = Data.FLeavesAsIsPagesTo = -1;
    }
    return Data;
}

void TUpdateListviewManager::ComputeActionText()
{
    FActionText.clear();
    const TUpdateData D = GetUpdateDataPartialUpdate();
    const int From = D.FLeavesAsIsPagesFrom, To = D.FLeavesAsIsPagesTo;
    if (From == FFirstCableplanPage && To == FLastCableplanpage && D.FAddedPages == 0) {
        FActionText.append(FLangStrings.NoUpdateNeccesary);
        return;
    }
    if (From == -1) {
        FActionText.append(FLangStrings.AllPagesWillBeUpdated);
        return;
    }
    if (From == To)
        FActionText.append(Format(GetToolString(15309), {PageNumber(From)}));
    else
        FActionText.append(Format(GetToolString(15310), {PageNumber(From), PageNumber(To)}));
    if (To < FLastCableplanpage) {
        if (To + 1 == FLastCableplanpage)
            FActionText.append(Format(GetToolString(15311), {PageNumber(FLastCableplanpage)}));
        else
            FActionText.append(
                Format(GetToolString(15312), {PageNumber(To + 1), PageNumber(FLastCableplanpage)}));
    }
    if (D.FAddedPages > 0)
        FActionText.append(GetToolString(15313));
}

/*
 * Keeps the rows of one value page in two sets, FGrid for the mode in force and FOther for the
 * other mode, and marks the drawing list's entries that a left cell uses. An empty page is one row
 * of two empty cells, so FGrid always has a front() and a back(). SetStrings, EndEditRow,
 * SetFromItems and ClearAll recompute the marks from the grid, while RemoveRow, AddFromList and
 * DropRowOnList change single marks. Loading a whole set or switching the mode does not run
 * OnModified.
 */
#include "OneToOneMapping.h"

#include "plugins/base/ToolUtil.h"

#include <QSet>

namespace mapeditor {

TOneToOneMapping::TOneToOneMapping() = default;

void TOneToOneMapping::Modified() const
{
    if (OnModified)
        OnModified();
}

TMapRows TOneToOneMapping::Strings() const
{
    // A single row with just one cell filled is no placeholder and is returned.
    if (FGrid.size() == 1 && FGrid[0].first.isEmpty() && FGrid[0].second.isEmpty())
        return {};
    return FGrid;
}

void TOneToOneMapping::SetStrings(const TMapRows& ARows)
{
    FGrid = ARows.empty() ? TMapRows{TMapRow()} : ARows;
    UpdateDimming();
}

void TOneToOneMapping::SetImport(bool AImport)
{
    // Without this return a repeated call would swap the sets while the mode stayed the same.
    if (AImport == FImport)
        return;
    // Taken before SetStrings overwrites the grid, and through Strings() so that the placeholder
    // row never gets into FOther.
    TMapRows Shown = Strings();
    SetStrings(FOther);
    FOther = std::move(Shown);
    FImport = AImport;
}

void TOneToOneMapping::SetMappingsImport(const TMapRows& ARows)
{
    if (FImport)
        SetStrings(ARows);
    else
        FOther = ARows;
}

void TOneToOneMapping::SetMappingsExport(const TMapRows& ARows)
{
    if (FImport)
        FOther = ARows;
    else
        SetStrings(ARows);
}

int TOneToOneMapping::Add(const String& ALeft, const String& ARight, bool& AExisted)
{
    // The match is exact in case, and a row found keeps its right value; ARight is then ignored.
    for (int R = 0; R < RowCount(); ++R)
        if (!ALeft.isEmpty() && FGrid[std::size_t(R)].first == ALeft) {
            AExisted = true;
            return R;
        }
    AExisted = false;
    if (!FGrid.back().first.isEmpty())
        FGrid.emplace_back();
    FGrid.back() = {ALeft, ARight};
    Modified();
    return RowCount() - 1;
}

int TOneToOneMapping::AddEmptyRow()
{
    if (!FGrid.front().first.isEmpty())
        FGrid.emplace_back();
    return RowCount() - 1;
}

void TOneToOneMapping::Unmark(const String& ALeft)
{
    for (int I = 0; I < FFrom.size(); ++I)
        if (FFrom[I] == ALeft)
            FMarks[std::size_t(I)] = false;
}

void TOneToOneMapping::RemoveRow(int ARow)
{
    if (ARow < 0 || ARow >= RowCount())
        return;
    Unmark(FGrid[std::size_t(ARow)].first);
    Modified();
    if (FGrid.size() > 1)
        FGrid.erase(FGrid.begin() + ARow);
    else
        FGrid[0] = TMapRow();
}

TOneToOneMapping::TEndEdit TOneToOneMapping::EndEditRow(int ARow, const String& ALeft,
                                                        const String& ARight, bool ACancelled,
                                                        const std::function<bool()>& AContinue)
{
    bool Cancelled = ACancelled || (ALeft.isEmpty() && ARight.isEmpty());
    if (!Cancelled && (ALeft.isEmpty() || ARight.isEmpty())) {
        // Without a callback an incomplete row counts as cancelled.
        if (AContinue && AContinue())
            return TEndEdit::BackToEditor;
        Cancelled = true;
    }
    if (!Cancelled && ARow >= 0 && ARow < RowCount())
        FGrid[std::size_t(ARow)] = {ALeft, ARight};
    // Runs after a cancelled edit too, so a row appended by AddEmptyRow does not stay behind
    // empty.
    const TMapRow& Last = FGrid.back();
    if (Last.first.isEmpty() || Last.second.isEmpty())
        RemoveRow(RowCount() - 1);
    UpdateDimming();
    return Cancelled ? TEndEdit::Cancelled : TEndEdit::Stored;
}

void TOneToOneMapping::SetFromItems(const QStringList& AItems)
{
    FFrom = AItems;
    UpdateDimming();
}

void TOneToOneMapping::UpdateDimming()
{
    // Folded on both sides, so a left cell "Wall" marks the item "WALL".
    QSet<String> Lefts;
    for (const TMapRow& Row : FGrid)
        if (!Row.first.isEmpty())
            Lefts.insert(Row.first.toCaseFolded());
    FMarks.assign(std::size_t(FFrom.size()), false);
    for (int I = 0; I < FFrom.size(); ++I)
        FMarks[std::size_t(I)] = Lefts.contains(FFrom[I].toCaseFolded());
}

int TOneToOneMapping::AddFromList(int AFromIndex)
{
    if (AFromIndex < 0 || AFromIndex >= FFrom.size())
        return -1;
    const String Item = FFrom[AFromIndex];
    FMarks[std::size_t(AFromIndex)] = true;
    Modified();
    // A row that already has this left value is opened again with its right value; otherwise the
    // new row starts with an empty one.
    for (int R = 0; R < RowCount(); ++R)
        if (FGrid[std::size_t(R)].first == Item)
            return R;
    bool Existed = false;
    return Add(Item, String(), Existed);
}

void TOneToOneMapping::DropRowOnList(int ARow)
{
    if (ARow < 0 || ARow >= RowCount())
        return;
    const String Key = GetBarPart(FGrid[std::size_t(ARow)].first, false);
    for (int I = 0; I < FFrom.size(); ++I)
        if (GetBarPart(FFrom[I], false).compare(Key, Qt::CaseInsensitive) == 0) {
            // Cleared by index, because RemoveRow unmarks by exact text and the two texts may
            // differ in case. A row that matches no item stays in the grid.
            FMarks[std::size_t(I)] = false;
            RemoveRow(ARow);
            return;
        }
}

void TOneToOneMapping::ClearAll()
{
    // The mode and the drawing list stay; with no left value in the grid every mark goes off.
    FGrid = {TMapRow()};
    FOther.clear();
    ForceSymbol = ForceProject = false;
    ForceSymbolValue = ForceProjectValue = QStringLiteral("0");
    UpdateDimming();
}

} // namespace mapeditor

/*
 * Carries the grid's column widths and order to and from an ini file, matching columns by header
 * text so that they are found wherever they stand. The order lies in the sequence of the keys,
 * whose values are written empty. Each function that takes a path loads its own TMemIniFile, so a
 * change reaches the disk only through UpdateFile. SaveColumnOrder merges the grid's order into
 * the stored one, while WriteColumnOrder replaces the list outright.
 */
#include "plugins/datafields/core/ColumnLayout.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"

#include <QFileInfo>

#include <algorithm>

namespace datafields {

namespace {

const String ColSizes = QStringLiteral("ColSizes");
const String ColOrder = QStringLiteral("ColOrder");

bool Exists(const String& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

std::vector<String> Keys(TCustomIniFile& ini, const String& section)
{
    TStringList list;
    ini.ReadSection(section, &list);
    std::vector<String> keys;
    for (int i = 0; i < list.Count(); ++i)
        keys.push_back(list[i]);
    return keys;
}

void WriteOrder(TCustomIniFile& ini, const std::vector<String>& order)
{
    // Erasing first matters: writing a key that is already there would leave it at its old
    // position, and the new order would be lost.
    ini.EraseSection(ColOrder);
    for (const String& key : order)
        if (!key.isEmpty())
            ini.WriteString(ColOrder, key, String());
}

bool Holds(const std::vector<String>& list, const String& text)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

} // namespace

std::vector<String> ReadColumnOrder(const String& iniPath)
{
    if (!Exists(iniPath))
        return {};
    TMemIniFile ini(iniPath);
    return Keys(ini, ColOrder);
}

void WriteColumnOrder(const String& iniPath, const std::vector<String>& order)
{
    if (!Exists(iniPath))
        return;
    TMemIniFile ini(iniPath);
    WriteOrder(ini, order);
    ini.UpdateFile();
}

bool ApplyWidthsAndStyles(TValueGrid& grid, const String& iniPath, const TGridOptions& options)
{
    if (!Exists(iniPath))
        return false;
    TMemIniFile ini(iniPath);
    for (int c = 0; c < grid.ColCount() && grid.RowCount() > 0; ++c) {
        const String& header = grid.Header(c);
        grid.SetHeaderItalic(c, options.IsPreDefined(header));
        if (!header.isEmpty())
            grid.SetColWidth(c, ini.ReadInteger(ColSizes, header, TValueGrid::FitWidth));
    }
    return true;
}

bool ApplyColumnOrder(TValueGrid& grid, const String& iniPath)
{
    if (!Exists(iniPath))
        return false;
    TMemIniFile ini(iniPath);
    std::vector<String> order = Keys(ini, ColOrder);
    bool appended = false;
    for (const String& header : grid.Headers()) {
        if (!Holds(order, header)) {
            order.push_back(header);
            appended = true;
        }
    }
    // Columns left of target are already placed. With columns A, B, C and the order C, A, B,
    // column C moves to 0, then A and B are found at 1 and 2 and stay. An entry without a column
    // does not advance target, and columns sharing a header end up side by side.
    int target = 0;
    for (const String& entry : order) {
        for (int c = 0; c < grid.ColCount(); ++c) {
            if (grid.Header(c) != entry)
                continue;
            grid.MoveColumn(c, target);
            ++target;
        }
    }
    if (appended) {
        WriteOrder(ini, order);
        ini.UpdateFile();
    }
    return true;
}

std::vector<String> OrderAfterMove(std::vector<String> saved, const std::vector<String>& headers)
{
    const auto indexOf = [&saved](const String& text) {
        const auto at = std::find(saved.begin(), saved.end(), text);
        return at == saved.end() ? -1 : int(at - saved.begin());
    };
    // Saved A, B, C, D with headers now A, D, B, C: for D, lastBefore is 0 (A) and firstAfter is 1
    // (B), so D goes from 3 to 1. A header with no saved neighbour on one side, as at either end,
    // is passed over.
    for (size_t i = 0; i < headers.size(); ++i) {
        int lastBefore = -1;
        for (size_t b = 0; b < i; ++b)
            lastBefore = std::max(lastBefore, indexOf(headers[b]));
        int firstAfter = -1;
        for (size_t a = i + 1; a < headers.size(); ++a) {
            const int at = indexOf(headers[a]);
            if (at >= 0 && (firstAfter < 0 || at < firstAfter))
                firstAfter = at;
        }
        if (lastBefore < 0 || firstAfter < 0 || lastBefore >= firstAfter)
            continue;
        const int wanted = lastBefore + 1;
        const int at = indexOf(headers[i]);
        if (at < 0 || at == wanted)
            continue;
        const String header = saved[size_t(at)];
        saved.erase(saved.begin() + at);
        saved.insert(saved.begin() + std::min(wanted, int(saved.size())), header);
    }
    return saved;
}

void SaveColumnOrder(const String& iniPath, const std::vector<String>& headers)
{
    if (!Exists(iniPath))
        return;
    TMemIniFile ini(iniPath);
    // The old keys are read before WriteOrder erases the section. Headers the file lacks are not
    // added here; ApplyColumnOrder does that.
    WriteOrder(ini, OrderAfterMove(Keys(ini, ColOrder), headers));
    ini.UpdateFile();
}

void SaveColumnWidths(const String& iniPath, const TValueGrid& grid)
{
    if (!Exists(iniPath))
        return;
    TMemIniFile ini(iniPath);
    for (int c = 0; c < grid.ColCount() && grid.RowCount() > 0; ++c)
        if (!grid.Header(c).isEmpty())
            ini.WriteInteger(ColSizes, grid.Header(c), grid.ColWidth(c));
    ini.UpdateFile();
}

} // namespace datafields

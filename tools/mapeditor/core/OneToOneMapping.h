#pragma once

// A value-to-value page's model (colours, line styles, layers, texts): the rows of the grid,
// left the other application's value and right the host's, one set for import and one for
// export (the grid shows the set of the current mode), the two forced values of an import and
// the drawing list with its marks.

#include "platform/rtl/Types.h"

#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace mapeditor {

using TMapRow = std::pair<String, String>; // left, right
using TMapRows = std::vector<TMapRow>;

class TOneToOneMapping {
public:
    TOneToOneMapping();

    // The grid: never empty; one row of two empty cells means no rows.
    const TMapRows& Grid() const { return FGrid; }
    int RowCount() const { return int(FGrid.size()); }
    // The grid's rows without the empty one.
    TMapRows Strings() const;
    void SetStrings(const TMapRows& ARows);

    bool Import() const { return FImport; }
    // Switching swaps the grid's rows with the other set's.
    void SetImport(bool AImport);
    TMapRows MappingsImport() const { return FImport ? Strings() : FOther; }
    TMapRows MappingsExport() const { return FImport ? FOther : Strings(); }
    void SetMappingsImport(const TMapRows& ARows);
    void SetMappingsExport(const TMapRows& ARows);

    // The row holding the left value (returned, true when it existed), else a row appended
    // (or the empty one filled) with both values.
    int Add(const String& ALeft, const String& ARight, bool& AExisted);
    // The add button: an empty last row to edit.
    int AddEmptyRow();
    // Unmarks the drawing item of the row's left value; one row left is emptied.
    void RemoveRow(int ARow);

    enum class TEndEdit {
        Stored,      // the row took the values
        Cancelled,   // nothing stored
        BackToEditor // an incomplete row and the user chose to go on editing
    };
    // The end of editing a row. An incomplete row asks AContinue ("Please enter a value", true
    // for OK); a last row still incomplete afterwards is removed.
    TEndEdit EndEditRow(int ARow, const String& ALeft, const String& ARight, bool ACancelled,
                        const std::function<bool()>& AContinue);

    // The drawing list.
    const QStringList& FromItems() const { return FFrom; }
    void SetFromItems(const QStringList& AItems);
    bool Marked(int AIndex) const { return FMarks[std::size_t(AIndex)]; }
    // Marks the drawing items equal to a left cell (any case).
    void UpdateDimming();
    // A drawing item taken to the grid: the row to open (its focus on the right box).
    int AddFromList(int AFromIndex);
    // The current row given back to the drawing list: unmarked and removed.
    void DropRowOnList(int ARow);

    // Forced values of an import.
    bool ForceSymbol = false, ForceProject = false;
    String ForceSymbolValue = QStringLiteral("0"), ForceProjectValue = QStringLiteral("0");

    // No rows in either set, forced values off, drawing list kept.
    void ClearAll();

    std::function<void()> OnModified;

private:
    void Modified() const;
    void Unmark(const String& ALeft);

    TMapRows FGrid{TMapRow()};
    TMapRows FOther;
    bool FImport = true;
    QStringList FFrom;
    std::vector<bool> FMarks;
};

} // namespace mapeditor

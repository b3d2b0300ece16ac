#pragma once

// The component menu kept in a table of its own: one row per menu point with its index (two-digit
// groups, one per level, the table's index order being the tree's pre-order), its link code
// (fixed when the point is made; components carry it in the link column of the component table)
// and its caption. This is the menu's table logic; the tree control shows it.

#include "database/library/core/DBRecordFilter.h"
#include "platform/rtl/Exceptions.h"

#include <vector>

class TmrlDBConnection;

struct TMenuPoint {
    String menuindex;
    String Text;
    String link;
    bool IsUsed = false;
    // Text, with " (link)" when ShowLink.
    String DisplayText(bool ShowLink) const;
};

// "Error: menu out off range (max. 99 point)": a level would need a 100th point.
MRL_DECLARE_EXCEPTION(EMenuRangeError, ERangeError)

class TDBMenuTable {
public:
    TDBMenuTable() = default;

    TmrlDBConnection* DBConnection = nullptr;
    String MenuTableName;
    String MenuIndexFieldName = QStringLiteral("MENUINDEX");
    String MenuLinkName = QStringLiteral("MENULINK");
    String MenuTextName = QStringLiteral("MENUTEXT");
    bool IsFafge = false;

    // With IsFafge a four-character code ending in "00" stands for its first two characters
    // wherever a code is a prefix; otherwise the code as it is.
    String PrefixCode(const String& Code) const;
    // Declared size of the link column when it is text, else 10.
    int MenuLinkWidth() const;
    // The points in index order; only the subtree of a start index when one is given.
    std::vector<TMenuPoint> ReadPoints(const String& StartIndex = String()) const;

    // Free codes below a parent code (ascending; top-level codes get "00" with IsFafge).
    QStringList GetFreeLinkCodes(const String& ParentLink) const;
    // The first free code; empty when all 99 are taken.
    String GetNextFreeLink(const String& ParentLink) const;
    // The index of a new last child of StartIndex (empty: the top level); EMenuRangeError when
    // the level holds 99 points.
    String GetNextFreeMenuIndex(const String& StartIndex) const;

    // Each editing operation is one transaction: on failure nothing of it stays in the table.
    // Stores a new row.
    void InsertPoint(const TMenuPoint& Point);
    // Puts the point at TargetIndex: that row and the later siblings (with their subtrees) move
    // down by one; a point with an index moves there, one without is inserted. The point takes
    // the target index (and a free link below its parent when it has none).
    void InsertPointAt(const String& TargetIndex, TMenuPoint& Point);
    // Deletes the point and its subtree, then renumbers the table.
    void DeleteSubtree(const String& MenuIndex);
    // Renumbers the children of every point 01, 02, ... in index order; answers how many rows
    // changed.
    int ReIndex();

    // Components whose code is null or blank (the root), or whose code begins with the start.
    TDBCondition RangeCondition(const String& QuotedLinkColumn, const String& StartRange,
                                bool EmptyCodes) const;
    // The distinct link codes of the component table that pass the filter.
    static QStringList UsedCodes(TmrlDBConnection* Connection, const String& ComponentTable,
                                 const String& LinkColumn, const TDBCondition& Filter);
    // The menu indexes of the points in use: a point is used when some used code begins with its
    // code (after PrefixCode). Sorted, upper case.
    QStringList UsedMenuIndexes(const std::vector<TMenuPoint>& Points,
                                const QStringList& UsedCodes) const;
    // A point is shown when some used index begins with its index (it or one of its descendants
    // is used).
    static bool IsShown(const String& MenuIndex, const QStringList& SortedUsedIndexes);

    // The start followed by "z" up to the width; empty for an empty start.
    static String EndRange(const String& StartRange, int Width);
    // The index with its group G (1-based) raised by one; EMenuRangeError at 99.
    static String IncrementGroup(const String& MenuIndex, int Group);

    // [MenuSetup] of the menu table's settings file: the three column names. -1 without table,
    // -2 when the file cannot be prepared or written.
    int ReadMenuInfo(const String& SysDir, const String& HomeDir);
    int SaveMenuInfo(const String& SysDir, const String& HomeDir) const;
    bool TableExists() const;

private:
    String QTable() const;
    String QField(const String& Name) const;
    String ParentOf(const String& MenuIndex) const;
    void RunRenumber(const String& NewIndex, const String& OldIndex) const;
    int ReIndexRows();
    String MenuIniFile(const String& SysDir, const String& HomeDir) const;
};

#pragma once

// What the object lister remembers per view: which columns it shows, in which order and how
// wide. Stored as one text per view under [ObjectLister] View0.. of the user settings, e.g.
// terminals,(0[on,120];8[off,-1]).

#include "objectlists/ObjectListerColumns.h"
#include "objectlists/ObjectListerTypes.h"

#include <initializer_list>
#include <vector>

class TObjectListerProvider;

struct TViewConfig {
    struct TColumn {
        bool Visible = false;
        TColumnType ColType = ColumnTypeNone;
        // Pixels; -1 or 0: not set.
        Integer Width = -1;
        bool operator==(const TColumn&) const = default;
    };

    String ViewName;
    // In display order.
    std::vector<TColumn> Columns;

    int AddColumn(TColumnType AColType, bool AHidden);
    // The first entry of the type; -1 when none.
    int IndexOfColumn(TColumnType AColType) const;
    bool FindColumn(TColumnType AColType, TColumn& AColumn) const;
    // The first entry of the type becomes visible; nothing when none.
    void SetColumnVisible(TColumnType AColType);
    void SetColumnVisible(std::initializer_list<TColumnType> AColTypes);
    bool operator==(const TViewConfig&) const = default;
};

// The view's key in the settings ("symbols", "terminals", ...); empty for lc_None.
String ViewSettingsName(objlister::TObjectListerView AView);

String ViewConfigToString(const TViewConfig& AConfig);
// Unreadable numbers become -1: a column type 255 (matches no column) or no width.
TViewConfig ViewConfigFromString(const String& AText);

class TPersistConfig {
public:
    // The first stored view of that name (letter case ignored); false and empty when there is
    // none or the settings cannot be read.
    static bool LoadViewSettings(const String& AViewName, TViewConfig& AViewConfig);
    // Replaces the last stored view of that name, else appends it.
    static void SaveViewSettings(const String& AViewName, const TViewConfig& AViewConfig);
};

// Nothing stored: every column of the provider hidden, then those of the older column list of
// the settings shown (the view's built-in set when the settings have no symbol list).
TViewConfig BuildDefaultViewConfig(const TObjectListerProvider& AProvider);
// The old column number of a view's column list as a column type; 255 for none.
TColumnType OldColumnType(objlister::TObjectListerView AView, int AOldColumn);

// The display order of columns of the given types (their indexes): by the place of their type in
// the settings, types not there first, columns of one type in their own order.
std::vector<int> OrderColumnsByConfig(const std::vector<TColumnType>& ATypes,
                                      const TViewConfig& AConfig);

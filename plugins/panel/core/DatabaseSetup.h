#pragma once

// The database setups of the settings file as the settings dialog lists, reads and writes them:
// setups "DBTableSelection<n>" up to the first gap, the role assignments of "DBFields<n>" and the
// active setup's number.

#include "PanelSettings.h"

#include "platform/rtl/Types.h"

#include <QStringList>

#include <vector>

class TCustomIniFile;

namespace panel {

inline const String SameAsAutomationEntry = QStringLiteral("SameAsAutomation");

// One role list of the database tab, in the tab's order.
struct TSetupRole {
    const char* List;
    const char* Label;
    int LabelText;
    int HintText;
    TFieldRole Role;
    // Offers the host's own column ("SameAsAutomation"); its keys carry the language prefix.
    bool HostMapped;
};
const std::vector<TSetupRole>& SetupRoles();

// The data sources of the setups 1, 2, ... up to the first missing section, placeholders
// resolved against the program folder.
QStringList ListDatabaseSetups(TCustomIniFile& ini, const String& systemFolder);

// The stored column of a role for setup n: prefixed, plain, then the same for setup bornId;
// "NOT_FOUND_ERROR" when none.
String ReadRoleAssignment(TCustomIniFile& ini, int setup, int bornId, const String& prefix,
                          const TSetupRole& role);
// The stored table of setup n: prefixed key, then plain.
String ReadSetupTable(TCustomIniFile& ini, int setup, const String& prefix);

// The connection of setup n; the given data source when the setup has no section yet.
TDatabaseSetting SetupConnection(TCustomIniFile& ini, int setup, const String& fallbackDataSource,
                                 const String& systemFolder);

// Table names without the engines' own tables.
QStringList WithoutSystemTables(const QStringList& tables);

// Writes setup n with the columns by role (in SetupRoles' order) and makes it the active one.
void WriteDatabaseSetup(TCustomIniFile& ini, int setup, const String& dataSource,
                        const String& table, const String& prefix, const QStringList& columns);

} // namespace panel

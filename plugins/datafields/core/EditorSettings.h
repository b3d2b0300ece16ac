#pragma once

// The editor's settings file Velmora.ini: created holding only a UTF-16LE byte-order mark, read
// once with the edition's defaults, every key written back on closing; the shared column-layout
// file it names; the header texts; and the administrator password, kept only as a salted hash.

#include "plugins/datafields/core/DataFieldGrid.h"

#include <array>
#include <optional>

namespace datafields {

inline const String NoValueDefined = QStringLiteral("NO VALUE DEFINED");

struct TEditorSettings {
    int Scope = 0;
    int GetDataFrom = 0;
    bool UsingFullSymbolName = true;
    int ActivePageIndex = 0;
    String GlobalPathInifile = NoValueDefined;
    bool OnlyPhysical = false;
    bool UsedTextsFromIni = false;
    String Name = QStringLiteral("Name");
    String Article = QStringLiteral("Article no");
    String Type = QStringLiteral("Type");
    String Function = QStringLiteral("Spec");
    bool ExportType = true;
    bool ExportArt = true;
    bool ExportFunction = true;
    bool WriteProtectName = true;
    // Hex SHA-256 of salt + password; never the password itself.
    String AdminPasswordHash;
    String AdminPasswordSalt;
};

// Creates the file holding only FF FE when it does not exist; answers whether it existed.
bool EnsureSettingsFile(const String& path);
TEditorSettings LoadEditorSettings(const String& path, bool isDravo);
// Every key of the file, the password keys left as they are.
void SaveEditorSettings(const String& path, const TEditorSettings& settings);

// The shared column-layout file: the own file in the standard edition and when none is named.
String SharedLayoutFile(const TEditorSettings& settings, const String& ownPath, bool isDravo);

// The name, article, type and function headers: from the file in the P&ID edition or when asked,
// else the host's answers, else the edition's built-in texts.
std::array<String, 4> HeaderTexts(const TEditorSettings& settings, bool isDravo,
                                  const std::optional<std::array<String, 4>>& host);
TGridOptions GridOptionsOf(const TEditorSettings& settings, bool isDravo,
                           const std::array<String, 4>& headers);

bool AdminPasswordConfigured(const TEditorSettings& settings);
// Compared as hashes in constant time; false without a configured hash.
bool CheckAdminPassword(const TEditorSettings& settings, const String& password);
String AdminPasswordHashOf(const String& salt, const String& password);

} // namespace datafields

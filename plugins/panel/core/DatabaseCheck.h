#pragma once

// The check of the module database record by record: the text tests, the rules of the three
// importance levels as tables, the panel size rule and the run that collects the findings.

#include "FieldEditRules.h"
#include "PanelSettings.h"
#include "PanelText.h"

#include <QMap>
#include <QSet>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class TmrlDBConnection;

namespace panel {

enum class TImportanceValue {
    iv_NeedToBeCorrect,
    iv_Functional,
    iv_NotImportent
};

struct TMyStrGridItem {
    TImportanceValue OrdImportance = TImportanceValue::iv_NeedToBeCorrect;
    String MyImportance;
    String MyErrorType;
    String MyDecription;
    String MyField;
    String MyValue;
    String MyEAN;
    String MyType;
    bool operator==(const TMyStrGridItem&) const = default;
};

// ---- Text tests (values are the record's field texts) -------------------------------------

// Beside PanelText's IsDecimalText, IsHalfUnitText, IsIntegerText and IsSizeText.
bool IsBlankValue(const String& text);
// A non-negative decimal, or "low-high" with both parts greater than 0.
bool IsCurrentText(const String& text);
bool IsPhaseValue(const String& text);
// The symbol file a name stands for: ".SYM" behind it, the part from "§" on dropped.
String CheckSymbolFileName(const String& name);
// The size rule of a panel record; true and the size text ("Width = w  Height = h") when the
// panel is too small, false also when a dimension cannot be read.
bool PanelTooSmall(const String& modules, const String& rows, const String& sizeText,
                   const TPanelAxes& axes, String& sizeTextOut);

// ---- The run ------------------------------------------------------------------------------

// One record's values by role.
using TCheckRecord = std::array<String, FieldRoleCount>;

struct TDatabaseCheckSetup {
    const TConfigOption* Options = nullptr;
    // Which levels run, by TImportanceValue.
    std::array<bool, 3> Checked = {true, false, false};
    // Empty: the separator rule does not run.
    String Separator;
    std::function<String(int)> Text;
    // The name the program resolves a symbol file to (the same name when it has none).
    std::function<String(const String&)> ResolveSymbol;
    std::function<bool(const String&)> FileExists;
};

// The check statement's columns in its order.
const std::vector<TFieldRole>& CheckColumns();
// "SELECT <columns> FROM <table> WHERE <manufacturer> <> ? AND <function> <> ?", the names
// quoted and both values bound as empty texts.
String CheckStatement(const TConfigOption& options,
                      const std::function<String(const String&)>& quoteField,
                      const std::function<String(const String&)>& quoteTable);

// Writes value into column of the one record whose key column equals key, by a bound UPDATE.
// False with error: text 351 on a connection that cannot be modified (a read-only one, or the
// copy an Access file is read through), text 304 + 340 for a key no record has, text 554 for a
// key several records have (the edit would reach the wrong one), text 304 + 341 and the
// engine's error when the statement fails.
bool WriteFieldValueToDatabase(TmrlDBConnection& connection, const TConfigOption& options,
                               const String& key, const String& column, const String& value,
                               const std::function<String(int)>& text, String& error);

// The record whose key column holds key, every column as text; false when none does.
bool ReadRecordByKey(TmrlDBConnection& connection, const TConfigOption& options, const String& key,
                     QMap<String, String>& values);
// How the module table stores a column and its size (0: none known).
void ColumnStorage(TmrlDBConnection& connection, const TConfigOption& options, const String& column,
                   TFieldDataKind& kind, int& size);

class TDatabaseCheck {
public:
    explicit TDatabaseCheck(TDatabaseCheckSetup setup);
    // Record n (from 1) of a run; the doublet rule remembers the keys.
    void CheckRecord(const TCheckRecord& record);
    // The findings by importance, in order of discovery within a level.
    std::vector<TMyStrGridItem> Findings() const;
    int Found() const { return int(FFindings.size()); }

private:
    void Add(TImportanceValue level, TFieldRole role, const String& value, int errorText,
             const String& description, const TCheckRecord& record, const String& errorSuffix = {});
    String Text(int id) const;
    bool SymbolExists(const String& name) const;

    TDatabaseCheckSetup FSetup;
    QSet<String> FKeys;
    std::vector<TMyStrGridItem> FFindings;
};

} // namespace panel

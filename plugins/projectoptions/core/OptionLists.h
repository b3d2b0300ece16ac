#pragma once
// The two option lists of a project (function and location designations), what the project
// stores of them, and the plug-in's remembered settings.

#include "platform/rtl/Types.h"

#include <QStringList>

#include <vector>

namespace projectoptions {

// The value a missing key of the project's "Harbek" section reads as.
inline constexpr const char* NotFound = "*NOT*FOUND*";
inline constexpr const char* StoredSection = "Harbek";
inline constexpr const char* FunctionKey = "VisibleFunctionAspects";
inline constexpr const char* LocationKey = "VisibleLocationAspects";
inline constexpr const char* HasBeenSetKey = "HasBeenSet";

struct TOptionItem {
    String Designation;
    String Description;
    bool Checked = false;
};

// One aspect's options in the host's order; a designation may occur twice.
class TOptionList {
public:
    std::vector<TOptionItem> Items;

    void Add(const String& designation, const String& description, bool checked = false);
    void SetAllChecked(bool value);
    // Checks exactly the items named (case-sensitive); others are unchecked.
    void CheckStored(const QStringList& stored);
    // Checks every item whose designation ends with value, without regard to case; an empty
    // value checks all. Nothing is unchecked.
    void CheckImported(const String& value);
    // The checked designations in list order.
    QStringList Checked() const;
    // The first item of that designation, or null.
    const TOptionItem* First(const String& designation) const;
};

// The stored value split at every "***": a leading separator gives an empty first entry, a
// trailing one no empty last entry (a blank rest is dropped, a rest with text kept untrimmed).
QStringList SplitStoredOptions(const String& value);
String JoinStoredOptions(const QStringList& designations);

// Reads and writes the project's section through the host (page -1 of the project's
// application data).
class IOptionStore {
public:
    virtual ~IOptionStore() = default;
    // NotFound when the key is missing.
    virtual String ReadString(const String& section, const String& key) = 0;
    virtual void WriteString(const String& section, const String& key, const String& value) = 0;
};

struct TStoredOptions {
    bool Found = false;
    QStringList Functions;
    QStringList Locations;
};
TStoredOptions ReadStoredOptions(IOptionStore& store);
void WriteStoredOptions(IOptionStore& store, const TOptionList& functions,
                        const TOptionList& locations);

// The decimal separator that is not the local one, and the text with it replaced by the local.
QChar OtherDecimalSeparator(QChar localSeparator);
String NormaliseDecimal(const String& text, QChar localSeparator);
// Tenths of a millimetre for the one-decimal presets ("2.5" 25, "10.0" 100); the digits of a
// text without decimals as they are ("3" 3); 0 when the rest is not a number.
int ParseFontSize(const String& text);
// The size presets in their order, with the local separator.
QStringList FontSizePresets(QChar localSeparator);

// [LastUsedOptions] of "Harbek.ini".
struct TLastUsedOptions {
    bool UpdateLists = true;
    String PageTitle;
    String FunctionText;
    String LocationText;
    String ActiveText;
    String PreferedFormat = QStringLiteral("XML");
    String PreferedDirectory;
    int FontUsed = 0;
    String FontHeight;
    String FontWidth;
    int FontColor = 0;
};
// Missing or unreadable files leave the defaults given; the font keys only when withFonts.
void ReadLastUsedOptions(const String& iniFile, TLastUsedOptions& options, bool withFonts);
// Failures are ignored: the settings are the plug-in's comfort, never the project's data.
void WriteLastUsedOptions(const String& iniFile, const TLastUsedOptions& options, bool withFonts);

// [TextFonts] FontNo0, FontNo1, ... of the program's user settings file up to the first empty
// value; false when the file cannot be read.
bool ReadHostFonts(const String& hostIniFile, QStringList& fonts);

} // namespace projectoptions

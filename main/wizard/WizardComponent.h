#pragma once

// The component the wizard builds, its view of the component table and its saved work.

#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"

#include <QStringList>
#include <QVarLengthArray>

#include <string_view>
#include <vector>

class TCustomIniFile;

// The database library's field type of an auto-increment field.
constexpr int FieldTypeAutoInc = 14;

enum TCWCodes {
    cwc_Normal,
    cwc_JumperLinks,
    cwc_Cable,
    cwc_Wire,
    cwc_WireTray
};
enum TWizardMode {
    wm_New,
    wm_CopyOf,
    wm_Edit,
    wm_EditMultiple,
    wm_ExternalList
};
enum TMyFieldType {
    ft_String,
    ft_Float,
    ft_Integer,
    ft_Boolean
};

// The letters "N", "J", "C", "W", "T" by kind.
String CWCodeLetter(TCWCodes ACode);
// Case-insensitive; an empty or unknown text is cwc_Normal.
TCWCodes CWCodeFromText(const String& AText);

// What one run of the wizard shares with the next (the wizard is modal, one at a time).
struct TWizardState {
    TWizardMode CurrentWizardMode = wm_New;
    TCWCodes CurrentCWCode = cwc_Normal;
    String LastLookedUp;
    bool ContinueWork = false;
    int ForcedStateHelp = 0;
    int ForcedStateLabel = 0;
    int ForcedStateProcess = 0;
    bool LengthsInInch = false;
    // With a trailing separator.
    String DatabaseLibraryFolder;
};
TWizardState& WizardState();

// Jumpers: "#" and digits; every other kind: none of "{", "}", "++", "--", "..", "|".
bool IsValidPinText(const String& AText, TCWCodes AKind);

struct TArrayOfCompData {
    bool fBadPinStr = false;
    int fAltNo = 0;
    int NumberOfConnectionPoints = 0;
    String SymLibFileName;
    TSymbolType SymbolType = st_None;
    TSymbolType SymbolType2 = st_None;
    TSymbolType SymbolBirthType = st_None;
    TSymbolType SymbolBirthType2 = st_None;
    String SymbolSubName;
    int SymbolShownState = 0;
    String KVNType;
    bool BadKVNTYPE = false;

    const String& PinDataStr() const { return FPinDataStr; }
    // Recomputes fBadPinStr for the current kind.
    void SetPinDataStr(const String& AText);

private:
    String FPinDataStr;
};

struct TArrayOfMecSymbols {
    bool FEmpty = true;
    String FFMecType;
    int FMecTypeState = 0;
    void SetMecType(const String& AText)
    {
        FFMecType = AText;
        FEmpty = AText.isEmpty();
    }
};

struct TArrayOfOtherSymbols {
    bool DifferentData = false;
    bool IsEnabled = true;
    bool FEmpty = true;
    String FMecDBFieldName;
    String FFMecType;
    int FMecTypeState = 0;
    void SetMecType(const String& AText)
    {
        FFMecType = AText;
        FEmpty = AText.isEmpty();
    }
};

struct TArrayOfMappedFields {
    bool DifferentData = false;
    bool FMappedEmpty = true;
    String FFMappedType;
    String FMappedDBFieldName;
    int FMappedTypeState = 0;
    void SetMappedType(const String& AText)
    {
        FFMappedType = AText;
        FMappedEmpty = AText.isEmpty();
    }
};

struct TArrayOfAllOtherMappedFields {
    String FMappedDBFieldName;
    String fTheValue;
    int FFieldSize = 0;
    bool DifferentData = true;
    TMyFieldType FieldType = ft_String;
    bool BrowserButton = false;
};

// The wizard's view of the component table, filled from the database library's mapping.
class TMyDBObject {
public:
    String DataFieldArt, DataFieldfSymbolRef, DataFieldSymbol, DataFieldPinName, DataFieldSLDSymbol,
        DataFieldMecSymbol, DataFieldType, DataFieldTSRMecSymbol, DataFieldDescription,
        DataFieldManufactor;
    int DataFieldSymbolLength = 0, DataFieldMecTypeLength = 0, DataFieldPinNameLength = 0,
        DataFieldArtLength = 0, DataFieldSymbolRefLength = 0, DataFieldTypeLength = 0;
    String DataFieldLinkTableCode;
    String DataFieldCWCode = QStringLiteral("CWCODE");
    int DataFieldCWCodeLength = -1;
    String DataFieldPackUnit;
    int DataFieldPackUnitLength = 0;
    int DataFieldLinkTableCodeLength = 0;
    QStringList DBAllFields, DBMappedFields, DBOtherFields, DBMecs, DBMappedToProcessLast,
        DBTableCode, DBBrowserTypes;
    String DBEntireFilePath, DBFilePath, DBFileName, DBFileExt, DBTableName;

    // Fills the fields from the loaded database library (empty without one).
    void CreateDBObject();
    // The field lists, made again.
    void BuildDBFieldLists();
    // The table-code field named by a menu-link file, empty when there is none.
    static String ReadMenuLinkFile(const String& AFileName);
};

// Saved entry counts beyond this are damage, not work. A component has no more symbols than its
// saved work can hold, so a symbol field counting more is damaged as well.
inline constexpr int MaxSavedEntries = 10000;

class TMyComponent {
public:
    bool fClearListView = false;
    String DefaultFilter;
    QStringList FArticleArray;
    QStringList FFilters;
    bool FKeepOrgPinData = false;
    bool FPinChaged = true;
    String FOrgPinStr;
    String FArticle, FArticle2, FType, FType2, FTableCode, FTableCodeText, FCompName, FManufactor,
        FCreatedBy, FCreatedDate, FAddOn;
    bool FCWCodeActive = false;
    std::vector<TArrayOfMecSymbols> MekType;
    std::vector<TArrayOfCompData> SymbData;
    std::vector<TArrayOfOtherSymbols> OtherSymbolsData;
    std::vector<TArrayOfMappedFields> MappedFieldsData;
    std::vector<TArrayOfAllOtherMappedFields> AllOtherMappedFieldsProcessedLast;
    String JumpNoOfLinks, JumpDistanBetConns;
    bool JumperLengthIsInch = false;
    String WireDiameter, WireAmount;
    bool WireLengthIsInch = false;
    String WireTrayHeight, WireTrayWidth, WireTrayAmount;
    bool WireTrayLengthIsInch = false;
    String CableAmount, CableDiameter;
    bool CableLengthIsInch = false;
    String CableNoOfConductors;
    int CableConductorMethod = 1;
    String CableStringGrid;

    TCWCodes CWCode() const { return FCWCode; }
    // Also the run's CurrentCWCode.
    void SetCWCode(TCWCodes ACode);

    // The form's own switches and size, kept in the same file.
    struct TFormFlags {
        bool HelpIsOn = true;
        bool AlternativeIsOn = false;
        bool ShowExcelButton = true;
        int FormWidth = 691;
        int FormHeight = 530;
    };
    static TFormFlags LoadFormSetup(const String& AFileName);

    // Reads [LastSetup], [LastFilter] and [MultiEdits]. False when [LastSetup] is damaged (a
    // number that is none or out of range): the section is then erased and what was read before
    // stays.
    bool LoadWork(const String& AFileName, const TMyDBObject& ADB);
    // Writes the work and the form's switches in one replacement of the file: when anything
    // fails the file keeps its previous content (false, AError set).
    bool SaveWork(const String& AFileName, int AHelp, int ALabel, bool AJumpToPage, int AProcess,
                  const TFormFlags& AFlags, String& AError);

    // Empties what belongs to one component (the kind too with AResetKind).
    void Reset(bool AResetKind);

private:
    TCWCodes FCWCode = cwc_Normal;
    void ReadWork(TCustomIniFile& AIni, const TMyDBObject& ADB);
    void WriteWork(TCustomIniFile& AIni, int AHelp, int ALabel, bool AJumpToPage, int AProcess);
};

// The position of AChar in AText from AFrom on, -1 when it is not there. The short field texts
// are searched often, so this skips the general string search.
inline qsizetype FindChar(QStringView AText, char16_t AChar, qsizetype AFrom = 0)
{
    const std::u16string_view text(AText.utf16(), std::size_t(AText.size()));
    const std::size_t pos = text.find(AChar, std::size_t(AFrom));
    return pos == std::u16string_view::npos ? -1 : qsizetype(pos);
}
inline bool HasChar(QStringView AText, char16_t AChar)
{
    return FindChar(AText, AChar) >= 0;
}
// The last position of AChar in AText, -1 when it is not there.
inline qsizetype FindLastChar(QStringView AText, char16_t AChar)
{
    qsizetype i = AText.size();
    while (i > 0 && AText[i - 1].unicode() != AChar)
        --i;
    return i - 1;
}

// The items of a split list: views into the text split, or texts of their own where the
// splitter made them (merged groups, carried prefixes, lines of a file list). The text split
// must outlive the items.
class TSplitItems {
public:
    qsizetype size() const { return FItems.size(); }
    bool empty() const { return FItems.isEmpty(); }
    QStringView operator[](qsizetype AIndex) const { return FItems[AIndex].View; }
    // The item is one piece of the text split, as it stood there.
    bool IsPiece(qsizetype AIndex) const { return !FItems[AIndex].Made; }
    void clear();
    void AppendTo(QStringList& AList) const;

private:
    friend void SplitListItems(QChar, QStringView, TSplitItems&, bool);
    // Plain data, so that the list is filled and emptied without constructors: a text of its
    // own lives in FOwn (its buffer stays where it is when FOwn grows).
    struct TItem {
        QStringView View;
        qsizetype Own = -1;
        // Merged, prefixed or a file line: not one piece of the text split.
        bool Made = false;
    };
    void Take(TItem& AItem, String AText);
    // Field values have few items: they stay on the stack.
    QVarLengthArray<TItem, 16> FItems;
    QStringList FOwn;
    // Lines of a "FILE=" list the items view.
    QStringList FLines;
};

// The list splitter of database values: "FILE=" lists, ";" or "," lists, "[...]" groups merged
// back and "K1(A,B)" prefixes carried. AItems is emptied first.
void SplitListItems(QChar ASplitBy, QStringView AText, TSplitItems& AItems,
                    bool AMergeAlternativeBack);
// The same, the items appended to AList.
void SplitStringIntoArray(QChar ASplitBy, const String& AText, QStringList& AList,
                          bool AMergeAlternativeBack);

// The folder-free name of a "FILE=" reference resolved inside the database library folder;
// empty (with AError set) when the name is no plain file name or the file is missing.
String ResolveFieldFile(const String& AName, String* AError = nullptr);
// The lines of a field file, whatever its encoding; none when it cannot be read.
QStringList ReadFieldFileLines(const String& APath);

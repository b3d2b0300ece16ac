// The list and section readers and writers of the settings object: sections that hold lists,
// keys formed from names, and the records stored over several keys.

#include "foundation/DefsObject.h"

#include "foundation/GlobalSettings.h"
#include "foundation/IniHelpers.h"
#include "foundation/LocalDisk.h"
#include "foundation/Paths.h"
#include "foundation/PenColors.h"
#include "foundation/ProgramState.h"
#include "foundation/SymbolLibraryFile.h"
#include "foundation/Units.h"
#include "platform/rtl/IniFiles.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <map>

namespace {

// The tables in this file hold their texts as plain character arrays, which lets them be
// constexpr, and each use converts them here. fromLatin1 maps one byte to one character, so table
// texts must stay within Latin-1.
String Latin(const char* AText)
{
    return String::fromLatin1(AText);
}

// Describes one list stored under keys of the form Prefix + number. Sections may share a prefix,
// since a key is looked up only within its own section.
struct TNumberedListDef {
    const char* Section;
    const char* Prefix;
    bool AliasForm; // file names, written in library-alias form
};

// By TNumberedListId.
constexpr TNumberedListDef NumberedLists[] = {
    {"PageHeaders", "PageHeader", true}, {"PageHeaders2", "PageHeader", true},
    {"SignalTypes", "SigType", true},    {"JoinSignals", "JoinType", true},
    {"SignalNames", "SigName", false},   {"SymbolDataFields", "Ask", false},
    {"LineDataFields", "Ask", false},    {"ProjectData", "Ask", false},
    {"LocalData", "Ask", false},         {"DefaultHeights", "Height", false},
    {"PageWidths", "Width", false},      {"PageHeights", "Height", false},
    {"UpperPotentials", "Name", false},  {"LowerPotentials", "Name", false},
};

// The number after APrefix in a key such as "SigType12"; false for other keys.
bool KeyNumber(const String& AKey, const String& APrefix, int& ANumber)
{
    // A key that consists of the prefix alone is refused here, so the digits below are never
    // empty.
    if (AKey.size() <= APrefix.size() || !AKey.startsWith(APrefix, Qt::CaseInsensitive))
        return false;
    const QStringView digits = QStringView(AKey).mid(APrefix.size());
    // toInt would also take a sign or surrounding blanks, so "Color-1" has to be stopped before
    // the conversion.
    for (QChar c : digits)
        if (!c.isDigit())
            return false;
    // The conversion can still fail on digits alone: "SigType99999999999" does not fit an int, and
    // the key is then treated as not belonging to the list.
    bool ok = false;
    ANumber = digits.toInt(&ok);
    return ok;
}

// Key names and values of a section whose keys are APrefix + number, in the order of the
// numbers (gaps close up).
void NumberedEntries(const QStringList& AKeys, const String& APrefix, QStringList& AOrdered)
{
    // A multimap, because two keys can carry the same number: "Name1" and "Name01" both give 1.
    // Both are kept, in the order in which they stand in the section. Sorting by the int puts
    // "Name10" after "Name9", which a sort by text would not.
    std::multimap<int, String> byNumber;
    for (const String& key : AKeys) {
        int n = 0;
        if (KeyNumber(key, APrefix, n))
            byNumber.emplace(n, key);
    }
    AOrdered.clear();
    for (const auto& [n, key] : byNumber)
        AOrdered += key;
}

// Takes the keys in the order ReadSection delivers them. SaveSignalAlongLine relies on that order
// to find its oldest entry.
QStringList SectionKeys(TIniFile& AFile, const String& ASection)
{
    TStringList keys;
    AFile.ReadSection(ASection, &keys);
    QStringList result;
    for (int i = 0; i < keys.Count(); ++i)
        result += keys[i];
    return result;
}

// AValue changes only on success, so a caller can preset its default. Surrounding blanks are
// accepted; empty text, trailing letters and numbers outside the int range give false.
bool ParseInt(const String& AText, Integer& AValue)
{
    bool ok = false;
    const Integer v = AText.trimmed().toInt(&ok);
    if (ok)
        AValue = v;
    return ok;
}

// Reads a colour as hexadecimal after "$" or "0x" and as decimal otherwise, so "$0000FF" and "255"
// give the same value. On failure AValue keeps what the caller put there, which ReadColorList uses
// for its empty slots.
bool ParseColor(const String& AText, TColor& AValue)
{
    String s = AText.trimmed();
    int base = 10;
    if (s.startsWith(u'$')) {
        s.remove(0, 1);
        base = 16;
    } else if (s.startsWith(u"0x", Qt::CaseInsensitive)) {
        s.remove(0, 2);
        base = 16;
    }
    bool ok = false;
    // Parsed in 64 bits so that a value above 32 bits is seen and refused instead of being cut.
    // 0xFFFFFFFF itself must pass, because ReadColorList recognises it as the unused slot.
    const qulonglong v = s.toULongLong(&ok, base);
    if (!ok || v > 0xFFFFFFFFULL)
        return false;
    AValue = TColor(v);
    return true;
}

String FormatColor(TColor AColor)
{
    // Six digits are a minimum width: 255 becomes "$0000FF", while a value that needs eight digits
    // keeps them all. ParseColor reads both forms back.
    return u'$' + String::number(AColor, 16).toUpper().rightJustified(6, u'0');
}

// A folder with one trailing separator of the kind it already uses.
String WithTrailingSeparator(const String& AFolder)
{
    // An empty folder stays empty; adding a separator would turn it into the root folder.
    if (AFolder.isEmpty() || AFolder.endsWith(u'\\') || AFolder.endsWith(u'/'))
        return AFolder;
    // "C:/Lib" becomes "C:/Lib/". A folder with backslashes, with both kinds or with no separator
    // at all gets a backslash.
    return AFolder + (AFolder.contains(u'/') && !AFolder.contains(u'\\') ? u'/' : u'\\');
}

// Indexed by TLibraryTypes, so the order must follow that enumeration. The words are also the
// first half of the stored keys, such as "SymbolPath" and "SymbolBackUp"; changing one cuts the
// link to values already saved.
const char* const LibraryKeyWords[LibraryTypeCount] = {"Project",  "Symbol", "Unit",     "DataBase",
                                                       "Standard", "List",   "Template", "Admin",
                                                       "PDF",      "Scripts"};

// The colon counts as well, so "C:REL.SYM" is a path although it holds no slash.
bool IsBareFileName(const String& AName)
{
    return !AName.contains(u'\\') && !AName.contains(u'/') && !AName.contains(u':');
}

// These are the section names as they stand in the settings file. A changed spelling makes
// existing user entries unreachable.
const String SecLibraries = QStringLiteral("Libraries");
const String SecFileBackUps = QStringLiteral("FileBackUps");
const String SecLibraryAlias = QStringLiteral("LibraryAlias");
const String SecPotentials = QStringLiteral("Potentials");
const String SecSignalsAlongLine = QStringLiteral("SignalsAlongLine");
const String SecLaySetup = QStringLiteral("LaySetup");
const String SecDefaultTextData = QStringLiteral("DefaultTextData");
const String SecTools = QStringLiteral("Tools");
const String SecPlugins = QStringLiteral("Plugins");
const String SecObjectLister = QStringLiteral("ObjectLister");
const String SecIOStatusTypes = QStringLiteral("IOStatusTypes");
const String SecUserViews = QStringLiteral("UserViews");
const String SecMeasureData = QStringLiteral("MeasureData");
const String SecTextFonts = QStringLiteral("TextFonts");
const String SecLastUsed = QStringLiteral("LastUsed");

// TextFonts fills every gap up to the highest number found, so without this bound a single key
// such as "FontNo2000000000" would create two billion entries.
constexpr int MaxTextFonts = 1000;
// An index limit, used inclusively: the views run from View0 to View100.
constexpr int MaxObjectListerViews = 100;
constexpr int MaxSignalsAlongLine = 25;
constexpr int LayerCount = 256;
constexpr int MaxColListKeys = 41;

} // namespace

// ---------------------------------------------------------------------------------------------
// Numbered lists

TStringList* TDefsObject::NumberedList(TNumberedListId AId)
{
    TNumberedList& entry = FLists[AId];
    if (entry.List)
        return entry.List.get();
    // The list must exist before ReadPotentialNames is called, since that method fills entry.List
    // without creating it.
    entry.List = std::make_unique<TStringList>();
    if (AId == nl_UpperPotentials || AId == nl_LowerPotentials) {
        ReadPotentialNames(AId);
        return entry.List.get();
    }
    const TNumberedListDef& def = NumberedLists[AId];
    const String section = Latin(def.Section);
    QStringList keys;
    // The user's file alone decides which keys exist; ReadValue then supplies the value of each.
    // Since gaps close up, SigType0 and SigType5 become entries 0 and 1, and are numbered that way
    // at the next write.
    NumberedEntries(SectionKeys(*FUser, section), Latin(def.Prefix), keys);
    for (const String& key : keys)
        entry.List->Add(ReadValue(section, key, String()));
    return entry.List.get();
}

// Replaces the whole section with the list, numbered from 0.
void TDefsObject::WriteListSection(TNumberedListId AId, const TStrings* AList, bool AAliasForm)
{
    const TNumberedListDef& def = NumberedLists[AId];
    const String section = Latin(def.Section);
    // Must come before the erase, or a locked section would lose its entries.
    if (IsSectionLocked(section))
        return;
    // Without the erase a shortened list would grow back: after going from five entries to three,
    // keys 3 and 4 would still be there and be read again.
    FUser->EraseSection(section);
    const String prefix = Latin(def.Prefix);
    for (int i = 0; i < AList->Count(); ++i) {
        const String item = AList->Strings(i);
        // The alias form needs both the wish of the caller and an installed FAliasForm callback;
        // without the callback the names are written as they are.
        WriteValue(section, prefix + String::number(i),
                   AAliasForm && FAliasForm ? FAliasForm(item) : item);
    }
}

void TDefsObject::WriteNumberedList(TNumberedListId AId)
{
    // NumberedList runs while the arguments are evaluated, so the list is loaded before
    // WriteListSection erases the section it comes from.
    WriteListSection(AId, NumberedList(AId), NumberedLists[AId].AliasForm);
}

TStringList* TDefsObject::PageHeaders1()
{
    return NumberedList(nl_PageHeaders1);
}
TStringList* TDefsObject::PageHeaders2()
{
    return NumberedList(nl_PageHeaders2);
}
TStringList* TDefsObject::SigTypes()
{
    return NumberedList(nl_SigTypes);
}
TStringList* TDefsObject::JoinTypes()
{
    return NumberedList(nl_JoinTypes);
}
TStringList* TDefsObject::SigNames()
{
    return NumberedList(nl_SigNames);
}
TStringList* TDefsObject::SymbolAskData()
{
    return NumberedList(nl_SymbolAskData);
}
TStringList* TDefsObject::LineAskData()
{
    return NumberedList(nl_LineAskData);
}
TStringList* TDefsObject::ProjectAskData()
{
    return NumberedList(nl_ProjectAskData);
}
TStringList* TDefsObject::LocalAskData()
{
    return NumberedList(nl_LocalAskData);
}
TStringList* TDefsObject::Heights()
{
    return NumberedList(nl_Heights);
}
TStringList* TDefsObject::PageWidths()
{
    return NumberedList(nl_PageWidths);
}
TStringList* TDefsObject::PageHeights()
{
    return NumberedList(nl_PageHeights);
}
void TDefsObject::WritePageHeader1Section()
{
    WriteNumberedList(nl_PageHeaders1);
}
void TDefsObject::WritePageHeader2Section()
{
    WriteNumberedList(nl_PageHeaders2);
}
void TDefsObject::WriteSignalTypeSection()
{
    WriteNumberedList(nl_SigTypes);
}
void TDefsObject::WriteJoinSignalTypeSection()
{
    WriteNumberedList(nl_JoinTypes);
}
void TDefsObject::WriteSignalNameSection()
{
    WriteNumberedList(nl_SigNames);
}
void TDefsObject::WriteSymbolDataFieldsSection()
{
    WriteNumberedList(nl_SymbolAskData);
}
void TDefsObject::WriteLineDataFieldsSection()
{
    WriteNumberedList(nl_LineAskData);
}
void TDefsObject::WriteProjectDataFieldsSection()
{
    WriteNumberedList(nl_ProjectAskData);
}
void TDefsObject::WriteLocalDataFieldsSection()
{
    WriteNumberedList(nl_LocalAskData);
}
void TDefsObject::WriteHeightSection()
{
    WriteNumberedList(nl_Heights);
}
// Rewrites the heights in the given unit, in memory only; WriteHeightSection stores them. Entries
// that do not parse as a length keep their text.
void TDefsObject::DoSetHeightByMeassure(int AUnit)
{
    TStringList* heights = Heights();
    for (int i = 0; i < heights->Count(); ++i) {
        Integer v = 0;
        if (ParseLengthText(heights->Strings(i), v)) {
            String text;
            // Each entry starts from a fresh copy of AUnit, so whatever the formatting leaves in
            // this variable cannot carry over to the next height.
            int unit = AUnit;
            FormatLengthAutoUnit(v, u'2', true, text, unit);
            heights->SetStrings(i, text);
        }
    }
}

void TDefsObject::WritePageWidthsSection()
{
    WriteNumberedList(nl_PageWidths);
}
void TDefsObject::WritePageHeightsSection()
{
    WriteNumberedList(nl_PageHeights);
}

// ---------------------------------------------------------------------------------------------
// Potential names: the administrator's list replaces the user's (fixed) or leads it (not fixed)

void TDefsObject::ReadPotentialNames(TNumberedListId AId)
{
    const TNumberedListDef& def = NumberedLists[AId];
    const String section = Latin(def.Section);
    const String prefix = Latin(def.Prefix);
    TNumberedList& entry = FLists[AId];
    QStringList keys;
    NumberedEntries(SectionKeys(*FUser, section), prefix, keys);
    QStringList user;
    // Read straight from the user file, because this text is compared with the merged result
    // further down to decide whether the file needs rewriting.
    for (const String& key : keys)
        user += FUser->ReadString(section, key, String());

    const TAdminSection* admin = AdminSection(section);
    QStringList adminKeys;
    if (admin)
        NumberedEntries(admin->Order, prefix, adminKeys);
    // Without names from the administrator the user's list stands as it is, Fixed stays unset and
    // nothing is written.
    if (adminKeys.isEmpty()) {
        for (const String& name : user)
            entry.List->Add(name);
        return;
    }
    // The administrator's keys are looked up case-folded, while Order keeps them as they were
    // spelled.
    for (const String& key : adminKeys)
        entry.List->Add(admin->Keys.value(key.toCaseFolded()).first);
    entry.Fixed = admin->Locked;
    // A fixed list is marked by a non-null object on its first entry. The value 1 is a flag, not
    // an address, and must never be dereferenced. Entry 0 exists, since adminKeys is not empty
    // here.
    if (entry.Fixed)
        entry.List->SetObjects(0, reinterpret_cast<TObject*>(1));
    else
        for (int i = int(adminKeys.size()); i < user.size(); ++i)
            entry.List->Add(user[i]);
    // The user file follows the administrator's list.
    QStringList result;
    for (int i = 0; i < entry.List->Count(); ++i)
        result += entry.List->Strings(i);
    // Once both agree, later starts leave the user file alone.
    if (result == user)
        return;
    // The old section goes first, because the merged list can be shorter than the user's and is
    // renumbered from 0.
    FUser->EraseSection(section);
    for (int i = 0; i < result.size(); ++i)
        UserWrite(section, prefix + String::number(i), result[i]);
}

TStringList* TDefsObject::UpperPotentials()
{
    return NumberedList(nl_UpperPotentials);
}
TStringList* TDefsObject::LowerPotentials()
{
    return NumberedList(nl_LowerPotentials);
}

bool TDefsObject::UpperPotentialsFixed()
{
    // Fixed is set only while the list is read, so the read has to be forced before the flag is
    // looked at.
    UpperPotentials();
    return FLists[nl_UpperPotentials].Fixed;
}

bool TDefsObject::LowerPotentialsFixed()
{
    LowerPotentials();
    return FLists[nl_LowerPotentials].Fixed;
}

// Returns false and changes nothing when the administrator has fixed the list. NumberedList comes
// first because it is what determines Fixed.
bool TDefsObject::SetPotentialNames(TNumberedListId AId, const TStrings* AList)
{
    TStringList* list = NumberedList(AId);
    if (FLists[AId].Fixed)
        return false;
    // The caller may pass the very list it got from UpperPotentials or LowerPotentials and edited
    // in place; then there is nothing to copy and only the write remains.
    if (AList != list)
        list->Assign(AList);
    WriteListSection(AId, list, false);
    return true;
}

bool TDefsObject::SetUpperPotentials(const TStrings* AList)
{
    return SetPotentialNames(nl_UpperPotentials, AList);
}

bool TDefsObject::SetLowerPotentials(const TStrings* AList)
{
    return SetPotentialNames(nl_LowerPotentials, AList);
}

// ---------------------------------------------------------------------------------------------
// [Potentials]: an administrator value that differs from the user's is copied into the user file

String TDefsObject::PotentialValue(const String& AKey, const String& ADefault)
{
    const String user = FUser->ReadString(SecPotentials, AKey, ADefault);
    String admin;
    bool locked = false;
    if (AdminValue(SecPotentials, AKey, admin, locked) && admin != user) {
        UserWrite(SecPotentials, AKey, admin);
        return admin;
    }
    return user;
}

// The key is ABase followed by ASize, which gives each size its own set of values. A stored text
// that is not a number yields ADefault.
Integer TDefsObject::PotentialInt(const String& ASize, const char16_t* ABase, Integer ADefault)
{
    Integer value = ADefault;
    const String text = PotentialValue(String::fromUtf16(ABase) + ASize, String::number(ADefault));
    return ParseInt(text, value) ? value : ADefault;
}

String TDefsObject::PotentialStr(const String& ASize, const char16_t* ABase)
{
    return PotentialValue(String::fromUtf16(ABase) + ASize, QStringLiteral("SGSIGNAL"));
}

void TDefsObject::SavePotential(const String& ASize, const char16_t* ABase, Integer AValue)
{
    // Goes through the text overload, so both kinds of value are stored under the same key rule.
    SavePotential(ASize, ABase, String::number(AValue));
}

void TDefsObject::SavePotential(const String& ASize, const char16_t* ABase, const String& AValue)
{
    WriteValue(SecPotentials, String::fromUtf16(ABase) + ASize, AValue);
}

// ---------------------------------------------------------------------------------------------
// [SignalsAlongLine]

namespace {

// The key of a symbol file: its name without folder and extension, cut at a "?".
String SignalAlongLineKey(const String& ASymbolFile)
{
    String name = ASymbolFile;
    // The "?" part is cut first, so that a slash or dot behind it cannot be taken for part of the
    // path. "C:\Sym\REL.SYM?2" becomes "C:\Sym\REL.SYM", then "REL.SYM", then "REL".
    const qsizetype query = name.indexOf(u'?');
    if (query >= 0)
        name.truncate(query);
    // Without any separator all three searches give -1, and mid(0) below keeps the whole name.
    const qsizetype folder =
        std::max({name.lastIndexOf(u'\\'), name.lastIndexOf(u'/'), name.lastIndexOf(u':')});
    name = name.mid(folder + 1);
    // Only the last extension goes: "A.B.SYM" gives "A.B". Files of the same name in different
    // folders share one key.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    return name;
}

} // namespace

// Remembers the two flags per symbol name. Only names with at least one flag set are stored, so a
// missing key means both are off.
void TDefsObject::SaveSignalAlongLine(const String& ASymbolFile, bool AAlongLine, bool AOnLine)
{
    const String key = SignalAlongLineKey(ASymbolFile);
    if (key.trimmed().isEmpty())
        return;
    // Deleting instead of writing "0" keeps such names from using up one of the limited places.
    if (!AAlongLine && !AOnLine) {
        FUser->DeleteKey(SecSignalsAlongLine, key);
        return;
    }
    // AAlongLine counts 2 and AOnLine 1, so both together are stored as "3". IsSignalAlongLine
    // takes the same bits apart again.
    const String value = String::number(2 * int(AAlongLine) + int(AOnLine));
    // U+FFFF is not a valid text character, so as a default it tells a missing key from one stored
    // with an empty value.
    const String missing(QChar(0xFFFF));
    const String old = FUser->ReadString(SecSignalsAlongLine, key, missing);
    if (old == value)
        return;
    // Only a new key can push others out; an existing one is overwritten and the count stays the
    // same.
    if (old == missing) {
        // Oldest first: keys are appended, so the first key of the section is the oldest.
        QStringList keys = SectionKeys(*FUser, SecSignalsAlongLine);
        // Leaves at most 24 keys, so the one written below makes 25. A loop rather than a single
        // delete, so a section that is already longer is brought down to the limit as well.
        while (keys.size() >= MaxSignalsAlongLine) {
            FUser->DeleteKey(SecSignalsAlongLine, keys.takeFirst());
        }
    }
    FUser->WriteString(SecSignalsAlongLine, key, value);
}

void TDefsObject::IsSignalAlongLine(const String& ASymbolFile, bool& AAlongLine, bool& AOnLine)
{
    Integer value = 0;
    // A missing or unreadable entry counts as 0, which switches both flags off.
    if (!ParseInt(FUser->ReadString(SecSignalsAlongLine, SignalAlongLineKey(ASymbolFile), String()),
                  value))
        value = 0;
    AAlongLine = value & 2;
    AOnLine = value & 1;
}

// ---------------------------------------------------------------------------------------------
// Library folders and backups

String TDefsObject::LibraryKeyWord(TLibraryTypes AKind)
{
    return Latin(LibraryKeyWords[AKind]);
}

// Every access to the library folders goes through here, because the first call reads them all.
// DefFolder is the configured folder, and Folder is the one in use, which can be moved to the
// local disk or changed by SetLibraries.
TDefsObject::TLibrary& TDefsObject::Library(TLibraryTypes AKind)
{
    if (!FLibrariesRead) {
        // Set before the loop, so that a call back into Library during the read returns the
        // entries as they are instead of starting the read again.
        FLibrariesRead = true;
        for (int k = 0; k < LibraryTypeCount; ++k) {
            TLibrary& lib = FLibraries[size_t(k)];
            const String key = LibraryKeyWord(TLibraryTypes(k)) + QStringLiteral("Path");
            const String folder = ReadValue(SecLibraries, key, String()).trimmed();
            // A library without a configured folder falls back to the program folder.
            lib.DefFolder =
                WithTrailingSeparator(folder.isEmpty() ? ProgramFolder() : GetSysDir(folder));
            lib.Folder = lib.DefFolder;
            lib.Lock = IsLocked(SecLibraries, key);
        }
        // Needs the folders filled in above. It changes Folder only, so DefFolder keeps the
        // configured location.
        SwitchLibrariesToLocalDisk();
    }
    return FLibraries[AKind];
}

void TDefsObject::SwitchLibrariesToLocalDisk()
{
    for (TLibrary& lib : FLibraries) {
        const String Local = LocalSwitchFolder(lib.Folder);
        if (Local.isEmpty())
            continue;
        lib.Folder = Local;
        lib.Switched = true;
    }
}

// Returns the local counterpart of a folder, or an empty string when the folder should stay as it
// is: the option is off, no disk is set, or no counterpart exists.
String TDefsObject::LocalSwitchFolder(const String& AFolder)
{
    const String Disk = GetStr(kk_LocalDisk).trimmed();
    if (!GetBool(kk_UseLocalDisk) || Disk.isEmpty())
        return String();
    const String Local = LocalDiskCounterpart(AFolder, Disk);
    // Only a counterpart that is there; the network folder stays in the file.
    if (Local.isEmpty() || !QFileInfo(Local).isDir())
        return String();
    // Several libraries can share one folder; the list names it once.
    if (FLocalSwitchList.IndexOf(Local) < 0)
        FLocalSwitchList.Add(Local);
    return Local;
}

TStringList* TDefsObject::LocalSwitchList()
{
    // The list is filled as a side effect of reading the libraries. Which kind is asked for does
    // not matter, since the first call reads them all.
    Library(lt_Project);
    return &FLocalSwitchList;
}

String TDefsObject::GetLibraries(TLibraryTypes AKind)
{
    return Library(AKind).Folder;
}

// Resolves a symbol name without folder, looking in the symbol library first and then in the
// Symbols folder of the program. A name that already has a folder, or a call before the settings
// object exists, returns the text unchanged.
String SymbolLibraryFile(const String& ABareName)
{
    TDefsObject* D = Defs();
    if (!D || !IsBareFileName(ABareName))
        return ABareName;
    const String InLibrary = D->GetLibraries(lt_Symbol) + ABareName;
    String Found;
    if (FindFileNoCase(InLibrary, Found))
        return InLibrary;
    const String Shipped = ProgramFolder() + QStringLiteral("Symbols/") + ABareName;
    // When neither place has the file, the library path is returned, so a result does not prove
    // that the file exists.
    return FindFileNoCase(Shipped, Found) && QFileInfo(Found).isFile() ? Shipped : InLibrary;
}

// Changes the folder in use for the running program only; WriteLibraryListSection stores
// DefFolder. A locked library silently keeps its folder.
void TDefsObject::SetLibraries(TLibraryTypes AKind, const String& AFolder)
{
    TLibrary& lib = Library(AKind);
    if (!lib.Lock)
        lib.Folder = WithTrailingSeparator(AFolder);
}

String TDefsObject::GetDefLibraries(TLibraryTypes AKind)
{
    return Library(AKind).DefFolder;
}

void TDefsObject::SetDefLibraries(TLibraryTypes AKind, const String& AFolder)
{
    TLibrary& lib = Library(AKind);
    if (!lib.Lock)
        lib.DefFolder = WithTrailingSeparator(AFolder);
}

bool TDefsObject::GetLibrariesLock(TLibraryTypes AKind)
{
    return Library(AKind).Lock;
}

bool TDefsObject::GetLibrariesSwitched(TLibraryTypes AKind)
{
    return Library(AKind).Switched;
}

void TDefsObject::WriteLibraryListSection()
{
    // Loads the entries first; unread ones would have neither folder nor lock, and would be
    // written out as empty folders.
    Library(lt_Project);
    for (int k = 0; k < LibraryTypeCount; ++k) {
        const TLibrary& lib = FLibraries[size_t(k)];
        // Locked and switched libraries are left out, and because the section is not erased, their
        // existing keys stay untouched.
        if (!lib.Switched && !lib.Lock)
            WriteValue(SecLibraries, LibraryKeyWord(TLibraryTypes(k)) + QStringLiteral("Path"),
                       SetSysDir(lib.DefFolder));
    }
}

namespace {

String BackUpKey(TLibraryTypes AKind)
{
    return TDefsObject::LibraryKeyWord(AKind) + QStringLiteral("BackUp");
}

} // namespace

// Reads all the backup switches on the first call and answers from the cache afterwards.
bool TDefsObject::GetFileBackUps(TLibraryTypes AKind)
{
    if (!FBackUpsRead) {
        for (int k = 0; k < LibraryTypeCount; ++k) {
            const String text = ReadValue(SecFileBackUps, BackUpKey(TLibraryTypes(k)), String());
            // A missing or unreadable key keeps backups on.
            FBackUps[size_t(k)] =
                text.trimmed().compare(u"No", Qt::CaseInsensitive) != 0 && text.trimmed() != u"0";
        }
        FBackUpsRead = true;
    }
    return FBackUps[AKind];
}

bool TDefsObject::SetFileBackUps(TLibraryTypes AKind, bool AOn)
{
    // Forces the first read. If it were left to happen later, it would overwrite the value set
    // below with the one from the file.
    GetFileBackUps(AKind);
    if (GetFileBackUpsLock(AKind))
        return false;
    FBackUps[AKind] = AOn;
    return true;
}

// Locks apply per key, so one library type can be locked while others remain free.
bool TDefsObject::GetFileBackUpsLock(TLibraryTypes AKind)
{
    return IsLocked(SecFileBackUps, BackUpKey(AKind));
}

void TDefsObject::WriteFileBackupSection()
{
    // The cache must be filled before the erase; a read from the emptied section would turn every
    // backup on.
    GetFileBackUps(lt_Project);
    if (IsSectionLocked(SecFileBackUps))
        return;
    FUser->EraseSection(SecFileBackUps);
    for (int k = 0; k < LibraryTypeCount; ++k)
        WriteValue(SecFileBackUps, BackUpKey(TLibraryTypes(k)),
                   FBackUps[size_t(k)] ? QStringLiteral("Yes") : QStringLiteral("No"));
}

// ---------------------------------------------------------------------------------------------
// Aliases

void TDefsObject::ReadAliasSection(TStrings* AList)
{
    AList->Clear();
    TStringList lines;
    FUser->ReadSectionValues(SecLibraryAlias, &lines);
    QStringList seen;
    for (int i = 0; i < lines.Count(); ++i) {
        const String line = lines[i];
        const qsizetype eq = line.indexOf(u'=');
        const String name = line.left(eq);
        // The user's own value is passed as the default, so it is used unless ReadValue finds
        // another one.
        AList->Add(name + u'=' + ReadValue(SecLibraryAlias, name, line.mid(eq + 1)));
        seen += name.toCaseFolded();
    }
    if (const TAdminSection* admin = AdminSection(SecLibraryAlias))
        for (int i = 0; i < admin->Order.size(); ++i)
            if (!seen.contains(admin->Order[i].toCaseFolded()))
                AList->Add(admin->Order[i] + u'=' + admin->Values[i]);
}

bool TDefsObject::WriteAliasSection(const TStrings* AList)
{
    if (AliasesLocked())
        return false;
    FUser->EraseSection(SecLibraryAlias);
    for (int i = 0; i < AList->Count(); ++i) {
        const String name = AList->Names(i);
        // Lines without a name are dropped, since they have no key to be stored under. As the
        // section was just erased, they are gone at the next read.
        if (!name.trimmed().isEmpty())
            WriteValue(SecLibraryAlias, name, SetSysDir(AList->ValueFromIndex(i)));
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Text fonts, colours, layers

TStringList* TDefsObject::TextFonts()
{
    if (FTextFonts)
        return FTextFonts.get();
    FTextFonts = std::make_unique<TStringList>();
    std::map<int, String> byNumber;
    const QStringList keys = SectionKeys(*FUser, SecTextFonts);
    for (const String& key : keys) {
        int n = 0;
        // emplace keeps the first of two keys with the same number, such as "FontNo1" and
        // "FontNo01".
        if (KeyNumber(key, QStringLiteral("FontNo"), n) && n < MaxTextFonts)
            byNumber.emplace(n, ReadValue(SecTextFonts, key, String()));
    }
    // Entry n is font number n; numbers without a key stay empty.
    if (!byNumber.empty())
        for (int n = 0; n <= byNumber.rbegin()->first; ++n) {
            const auto it = byNumber.find(n);
            FTextFonts->Add(it == byNumber.end() ? String() : it->second);
        }
    return FTextFonts.get();
}

String TDefsObject::TextFontName(int AFontNo)
{
    TStringList* fonts = TextFonts();
    // Any number outside the list yields an empty name, so callers need not check the range.
    return AFontNo >= 0 && AFontNo < fonts->Count() ? fonts->Strings(AFontNo) : String();
}

int TDefsObject::TextFontIndex(const String& AFont)
{
    return TextFonts()->IndexOf(AFont);
}

// Reads one colour list in two modes. With ABuiltIns the result always has 16 slots; without it
// the list is as long as its readable entries.
void TDefsObject::ReadColorList(const String& ASection, TColorList& AList, bool ABuiltIns)
{
    AList.clear();
    QStringList keys;
    NumberedEntries(SectionKeys(*FUser, ASection), QStringLiteral("Color"), keys);
    if (keys.isEmpty()) {
        // Needs at least 16 default colours, and DefaultPenColors must return the same container
        // in both calls, because the two iterators form one range.
        if (ABuiltIns)
            AList.assign(DefaultPenColors().begin(), DefaultPenColors().begin() + 16);
        return;
    }
    for (const String& key : keys) {
        TColor c = NoColorSlot;
        // With ABuiltIns an unreadable colour keeps its place as NoColorSlot, the value c started
        // with, so the colours behind it do not move up. Without ABuiltIns it is skipped.
        if (ParseColor(ReadValue(ASection, key, String()), c) || ABuiltIns)
            // The colour dialog's unused slot is stored as all bits set.
            AList.push_back(c == 0xFFFFFFFFu ? NoColorSlot : c);
    }
    // Brings the list to exactly 16: three stored colours are followed by 13 empty slots, and
    // anything past the sixteenth is dropped.
    if (ABuiltIns)
        AList.resize(16, NoColorSlot);
}

void TDefsObject::WriteColorList(const String& ASection, const TColorList& AList)
{
    if (IsSectionLocked(ASection))
        return;
    FUser->EraseSection(ASection);
    for (size_t i = 0; i < AList.size(); ++i)
        WriteValue(ASection, QStringLiteral("Color") + String::number(i), FormatColor(AList[i]));
}

// Returns the cached list by reference for editing; changes reach the file only through
// SaveCustomColors.
TColorList& TDefsObject::CustomColors()
{
    if (!FCustomColorsRead) {
        ReadColorList(QStringLiteral("CustomColors"), FCustomColors, true);
        FCustomColorsRead = true;
    }
    return FCustomColors;
}

TColorList& TDefsObject::OtherColors()
{
    if (!FOtherColorsRead) {
        ReadColorList(QStringLiteral("OtherColors"), FOtherColors, false);
        FOtherColorsRead = true;
    }
    return FOtherColors;
}

void TDefsObject::SaveCustomColors()
{
    // CustomColors is evaluated as an argument, so the list has been read before WriteColorList
    // erases the section. SaveOtherColors depends on the same order.
    WriteColorList(QStringLiteral("CustomColors"), CustomColors());
}

void TDefsObject::SaveOtherColors()
{
    WriteColorList(QStringLiteral("OtherColors"), OtherColors());
}

String TDefsObject::DefaultLayerName()
{
    return ReadValue(SecLaySetup, QStringLiteral("Default"), QStringLiteral("Layer"));
}

namespace {

String LayerDefaultName(const String& ADefault, int ALayer)
{
    return ADefault + u' ' + String::number(ALayer);
}

} // namespace

// Lists the names of layers 0 to 255 by position. A layer without a stored name gets the default
// word and its number, such as "Layer 5".
TStringList* TDefsObject::LayNames()
{
    if (FLayNames)
        return FLayNames.get();
    FLayNames = std::make_unique<TStringList>();
    const String def = DefaultLayerName();
    for (int n = 0; n < LayerCount; ++n)
        FLayNames->Add(ReadValue(SecLaySetup, QStringLiteral("Layer") + String::number(n),
                                 LayerDefaultName(def, n)));
    return FLayNames.get();
}

void TDefsObject::SetLayNames(const TStrings* ANames)
{
    if (IsSectionLocked(SecLaySetup))
        return;
    // Must be read before the erase, since the default word lives in this same section and would
    // otherwise fall back to "Layer".
    const String def = DefaultLayerName();
    FUser->EraseSection(SecLaySetup);
    WriteValue(SecLaySetup, QStringLiteral("Default"), def);
    for (int n = 1; n < LayerCount && n < ANames->Count(); ++n) {
        const String name = ANames->Strings(n);
        // Only names that differ from the default are stored, because LayNames can form the others
        // again. The comparison ignores case, so "layer 5" is not stored and reads back as "Layer
        // 5".
        if (name.compare(LayerDefaultName(def, n), Qt::CaseInsensitive) != 0)
            WriteValue(SecLaySetup, QStringLiteral("Layer") + String::number(n), name);
    }
    // Drops the cache so that the next LayNames reads the new state. It has to be the last step,
    // as ANames may be the cached list itself, and earlier pointers from LayNames become invalid
    // here.
    FLayNames.reset();
}

// ---------------------------------------------------------------------------------------------
// Default texts

namespace {

String DefTextKey(TMainTextType AType)
{
    // Text types count from 1 but the keys from 0: type 1 is stored as DefText0. Type 0 has no
    // key, which is why the callers refuse it.
    return QStringLiteral("DefText") + String::number(int(AType) - 1);
}

} // namespace

String TDefsObject::DefTextData(TMainTextType AType)
{
    if (AType < 1 || AType >= MainTextTypeCount)
        return String();
    // A separate flag marks what was read, since an empty text is a valid stored value and could
    // not show it.
    if (!FDefTextsRead[AType]) {
        FDefTexts[AType] = ReadValue(SecDefaultTextData, DefTextKey(AType), String());
        FDefTextsRead[AType] = true;
    }
    return FDefTexts[AType];
}

void TDefsObject::SetDefTextData(TMainTextType AType, const String& AData)
{
    if (AType < 1 || AType >= MainTextTypeCount)
        return;
    FDefTexts[AType] = AData;
    // Marks the text as read, so that DefTextData does not replace it with the one from the file.
    // Storing it is left to SaveTextDataSection.
    FDefTextsRead[AType] = true;
}

void TDefsObject::SaveTextDataSection(TMainTextType AType)
{
    if (SettingsProcessState().Viewer || AType < 1 || AType >= MainTextTypeCount)
        return;
    // An installed builder supplies the text to store; the cached text is used only without one.
    const String data = FTextDataBuilder ? FTextDataBuilder(AType) : DefTextData(AType);
    WriteValue(SecDefaultTextData, DefTextKey(AType), data);
    // These three reference types also have a prefix character kept under a setting of its own,
    // which is saved along with the text.
    switch (AType) {
    case tt_SignalRef:
        SetChar(kk_SignalRefPreText, SignalRefPreText());
        break;
    case tt_SingleRef:
        SetChar(kk_SymbolRefPreText, SymbolRefPreText());
        break;
    case tt_MultiRef:
        SetChar(kk_CrossRefPreText, CrossRefPreText());
        break;
    default:
        break;
    }
}

String TDefsObject::GetTextFormats(TMainTextType AType) const
{
    // Type 0 is allowed here, unlike for the default texts, since formats are held in memory and
    // need no key.
    return AType >= 0 && AType < MainTextTypeCount ? FTextFormats[AType] : String();
}

void TDefsObject::SetTextFormats(TMainTextType AType, const String& AValue)
{
    if (AType >= 0 && AType < MainTextTypeCount)
        FTextFormats[AType] = AValue;
}

// ---------------------------------------------------------------------------------------------
// Tools, plug-ins, object lister, I/O status types, database fields

void TDefsObject::ReadToolsSection(TTools& ATools)
{
    // Both lists are dropped first, so a viewer ends up with null pointers rather than empty
    // lists. Code that uses ATools has to test for that, as WriteTool does.
    ATools.MenuNames.reset();
    ATools.ProgNames.reset();
    if (SettingsProcessState().Viewer)
        return;
    ATools.MenuNames = std::make_unique<TStringList>();
    ATools.ProgNames = std::make_unique<TStringList>();
    TStringList lines;
    FUser->ReadSectionValues(SecTools, &lines);
    for (int i = 0; i < lines.Count(); ++i) {
        // The two lists run in parallel: entry i of one belongs to entry i of the other.
        ATools.MenuNames->Add(lines.Names(i));
        ATools.ProgNames->Add(lines.ValueFromIndex(i));
    }
}

void TDefsObject::WriteTool(int AIndex, const TTools& ATools)
{
    // The index must be valid in both lists, which can differ in length once a caller has edited
    // them.
    if (!ATools.MenuNames || !ATools.ProgNames || AIndex < 0 ||
        AIndex >= ATools.MenuNames->Count() || AIndex >= ATools.ProgNames->Count())
        return;
    const String name = ATools.MenuNames->Strings(AIndex);
    if (!name.trimmed().isEmpty())
        WriteValue(SecTools, name, ATools.ProgNames->Strings(AIndex));
}

void TDefsObject::WriteToolsSection(const TTools& ATools)
{
    if (IsSectionLocked(SecTools))
        return;
    FUser->EraseSection(SecTools);
    for (int i = 0; ATools.MenuNames && i < ATools.MenuNames->Count(); ++i)
        WriteTool(i, ATools);
}

void TDefsObject::ReadPluginsSection(TStrings* AList)
{
    FUser->ReadSectionValues(SecPlugins, AList);
}

void TDefsObject::WritePlugin(int AIndex, const TStrings* AList)
{
    if (AIndex < 0 || AIndex >= AList->Count() || AList->Strings(AIndex).trimmed().isEmpty())
        return;
    const String name = AList->Names(AIndex);
    // A plug-in line has the form "name=value", and the name becomes the key. A line without a
    // name cannot be stored and is skipped.
    if (!name.trimmed().isEmpty())
        WriteValue(SecPlugins, name, AList->ValueFromIndex(AIndex));
}

void TDefsObject::WritePluginsSection(const TStrings* AList)
{
    if (IsSectionLocked(SecPlugins))
        return;
    FUser->EraseSection(SecPlugins);
    for (int i = 0; i < AList->Count(); ++i)
        WritePlugin(i, AList);
}

QStringList TDefsObject::ObjectListerViewSettings()
{
    QStringList views;
    const String missing(QChar(0xFFFF));
    // The views must be numbered without gaps, as reading stops at the first missing number. A
    // view stored with an empty value still counts, because only the U+FFFF default means missing.
    for (int i = 0; i <= MaxObjectListerViews; ++i) {
        const String value =
            FUser->ReadString(SecObjectLister, QStringLiteral("View") + String::number(i), missing);
        if (value == missing)
            break;
        views += value;
    }
    return views;
}

void TDefsObject::SetObjectListerViewSettings(const QStringList& AValue)
{
    // The old views are deleted one by one instead of erasing the section, so other keys in it
    // survive. Without the delete, going from five views to three would leave View3 and View4 to
    // be read again.
    const int stored = int(ObjectListerViewSettings().size());
    for (int i = 0; i < stored; ++i)
        FUser->DeleteKey(SecObjectLister, QStringLiteral("View") + String::number(i));
    for (int i = 0; i < AValue.size() && i <= MaxObjectListerViews; ++i)
        UserWrite(SecObjectLister, QStringLiteral("View") + String::number(i), AValue[i]);
}

void TDefsObject::ReadIOStatusTypes(TStrings* AList)
{
    AList->Clear();
    FUser->ReadSectionValues(SecIOStatusTypes, AList);
}

void TDefsObject::SaveIOStatusTypes(const TStrings* AList)
{
    if (IsSectionLocked(SecIOStatusTypes))
        return;
    // Removes the old keys first, so that a shorter list leaves no entries behind from a longer
    // one.
    FUser->EraseSection(SecIOStatusTypes);
    for (int i = 0; i < AList->Count(); ++i)
        WriteValue(SecIOStatusTypes, QStringLiteral("StatusType") + String::number(i),
                   AList->Strings(i));
}

TStringList* TDefsObject::DBFieldsExclPro()
{
    // Holds the fields split from one comma-separated setting. Edits to the list are stored only
    // when SaveDBFieldsExclPro joins it again.
    if (!FDBFieldsExclPro) {
        FDBFieldsExclPro = std::make_unique<TStringList>();
        FDBFieldsExclPro->SetCommaText(GetStr(kk_DBFieldsExclProText));
    }
    return FDBFieldsExclPro.get();
}

void TDefsObject::SaveDBFieldsExclPro()
{
    SetStr(kk_DBFieldsExclProText, DBFieldsExclPro()->CommaText());
}

// ---------------------------------------------------------------------------------------------
// Column lists

namespace {

struct TColListDef {
    const char* Key;
    int FixedLast;   // keys 0..FixedLast always lead the list
    int DefaultLast; // nothing stored: keys 0..DefaultLast
};

// Indexed by TColListKind, so the rows must follow that enumeration.
constexpr TColListDef ColLists[ColListKindCount] = {
    {"SymbolColLst", 1, 8}, {"SignalColLst", 1, 4},   {"TextColLst", 1, 3},
    {"WireNoColLst", 1, 3}, {"CableColLst", 1, 8},    {"PLCColLst", 2, 7},
    {"PageColLst", 4, 4},   {"RefFrameColLst", 0, 2}, {"LineColLst", 0, 3},
};

} // namespace

void TDefsObject::ReadColList(TColListKind AKind)
{
    TColList& list = FColLists[AKind];
    // An empty list means not read yet. This works because a read always adds at least key 0, as
    // no row has a negative FixedLast or DefaultLast.
    if (!list.empty())
        return;
    const TColListDef& def = ColLists[AKind];
    const String value = ReadValue(SecLastUsed, Latin(def.Key), String()).trimmed();
    if (value.isEmpty()) {
        for (int k = 0; k <= def.DefaultLast; ++k)
            list.push_back(k);
        return;
    }
    // The fixed keys are added from the table, not from the file, so they are present and in front
    // whatever was stored.
    for (int k = 0; k <= def.FixedLast; ++k)
        list.push_back(k);
    for (const String& item : value.split(u',')) {
        Integer k = 0;
        // The first unreadable item ends the list: for SymbolColLst "5,x,3" gives 0, 1, 5.
        if (!ParseInt(item, k))
            break;
        // Fixed keys in the stored text are skipped, as they already lead the list, and this also
        // drops negative numbers. "0,1,5,3" for SymbolColLst gives 0, 1, 5, 3, with the stored
        // order kept.
        if (k > def.FixedLast && int(list.size()) < MaxColListKeys)
            list.push_back(k);
    }
}

void TDefsObject::SaveColList(TColListKind AKind)
{
    const TColListDef& def = ColLists[AKind];
    const TColList& list = FColLists[AKind];
    String value;
    // Only the fixed keys: nothing worth storing.
    if (int(list.size()) > def.FixedLast + 1) {
        QStringList items;
        for (Integer k : list)
            items += String::number(k);
        value = items.join(u',');
    }
    WriteValue(SecLastUsed, Latin(def.Key), value);
}

// ---------------------------------------------------------------------------------------------
// User views, measure data

void TDefsObject::GetUserViewSizes(const String& ASize, TLongRect& ARect)
{
    // The cache key ignores case, so "a3" and "A3" share one entry.
    const String folded = ASize.toCaseFolded();
    const auto it = FUserViews.constFind(folded);
    if (it != FUserViews.constEnd()) {
        ARect = *it;
        return;
    }
    TLongRect rect;
    const auto read = [&](const char16_t* ABase, Integer ADefault) {
        Integer v = ADefault;
        return ParseInt(ReadValue(SecUserViews, String::fromUtf16(ABase) + ASize, String()), v)
                   ? v
                   : ADefault;
    };
    // A missing or unreadable Left gives -1, while the other three sides give 0.
    rect.Left = read(u"Left", -1);
    rect.Right = read(u"Right", 0);
    rect.Bottom = read(u"Bottom", 0);
    rect.Top = read(u"Top", 0);
    FUserViews.insert(folded, rect);
    ARect = rect;
}

void TDefsObject::SetUserViewSizes(const String& ASize, const TLongRect& ARect)
{
    WriteValue(SecUserViews, QStringLiteral("Left") + ASize, String::number(ARect.Left));
    WriteValue(SecUserViews, QStringLiteral("Right") + ASize, String::number(ARect.Right));
    WriteValue(SecUserViews, QStringLiteral("Bottom") + ASize, String::number(ARect.Bottom));
    WriteValue(SecUserViews, QStringLiteral("Top") + ASize, String::number(ARect.Top));
    // Replaces the cached rectangle, since GetUserViewSizes does not look at the file again once a
    // size is cached.
    FUserViews.insert(ASize.toCaseFolded(), ARect);
}

namespace {

// The keys of [MeasureData] with the texts written when StartFig is missing.
struct TMeasureKey {
    const char* Key;
    const char* Default;
};

// The defaults are repeated as numbers and flags in MeasureData, which uses them when a key is
// missing or unreadable. Change both together, or a fresh section and a damaged one will give
// different results.
constexpr TMeasureKey MeasureKeys[] = {
    {"StartFig", "MEASFIG.SYM"},
    {"EndFig", "MEASFIG.SYM"},
    {"StartState", "4"},
    {"EndState", "1"},
    {"TextOver", "Yes"},
    {"WithUnit", "No"},
    {"UnitNo", "2"},
    {"DecimalNo", "1"},
    {"LineWidth", "180"},
    {"LineColor", "$000000"},
    {"TextColor", "$000000"},
    {"TextFont", "0"},
    {"TextHeight", "25"},
    {"TextWidth", "0"},
    {"TextStatus", "0"},
};

} // namespace

const TMeasureData& TDefsObject::MeasureData()
{
    if (FMeasureDataRead)
        return FMeasureData;
    const String missing(QChar(0xFFFF));
    // StartFig stands for the whole section: when it is missing, all keys are written with their
    // defaults, including any that were present. A locked section is not filled, and the fallbacks
    // below supply the values.
    if (ReadValue(SecMeasureData, QStringLiteral("StartFig"), missing) == missing &&
        !IsSectionLocked(SecMeasureData))
        for (const TMeasureKey& k : MeasureKeys)
            WriteValue(SecMeasureData, Latin(k.Key), Latin(k.Default));

    TMeasureData d;
    const auto text = [&](const char* AKey, const char* ADefault) {
        return ReadValue(SecMeasureData, Latin(AKey), Latin(ADefault));
    };
    const auto integer = [&](const char* AKey, Integer ADefault) {
        Integer v = ADefault;
        return ParseInt(text(AKey, ""), v) ? v : ADefault;
    };
    // Accepts "Yes" or "1" and "No" or "0"; any other text, also an empty one, gives the default.
    const auto flag = [&](const char* AKey, bool ADefault) {
        const String s = text(AKey, "").trimmed();
        if (s.compare(u"Yes", Qt::CaseInsensitive) == 0 || s == u"1")
            return true;
        if (s.compare(u"No", Qt::CaseInsensitive) == 0 || s == u"0")
            return false;
        return ADefault;
    };
    const auto color = [&](const char* AKey) {
        TColor c = 0;
        return ParseColor(text(AKey, ""), c) ? c : TColor(0);
    };
    // A bare file name is placed in the symbol library folder, while a name with a folder is kept
    // as it is. The result therefore depends on the library folder at the time of the first read.
    const auto figure = [&](const char* AKey) {
        String name = text(AKey, "MEASFIG.SYM").trimmed();
        if (name.isEmpty())
            name = QStringLiteral("MEASFIG.SYM");
        return IsBareFileName(name) ? GetLibraries(lt_Symbol) + name : name;
    };
    d.StartFig = figure("StartFig");
    d.EndFig = figure("EndFig");
    d.StartState = integer("StartState", 4);
    d.EndState = integer("EndState", 1);
    d.TextOver = flag("TextOver", true);
    d.WithUnit = flag("WithUnit", false);
    d.UnitNo = integer("UnitNo", 2);
    const Integer decimals = integer("DecimalNo", 1);
    // Kept as a digit character, not as a number: 3 becomes '3'. Values outside 0 to 9 have no
    // single digit and become '1'.
    d.DecimalNo = decimals >= 0 && decimals <= 9 ? QChar(u'0' + decimals) : QChar(u'1');
    d.LineWidth = integer("LineWidth", 180);
    d.LineColor = color("LineColor");
    d.TextColor = color("TextColor");
    d.TextFont = integer("TextFont", 0);
    d.TextHeight = integer("TextHeight", 25);
    d.TextWidth = integer("TextWidth", 0);
    d.TextStatus = integer("TextStatus", 0);
    FMeasureData = d;
    FMeasureDataRead = true;
    return FMeasureData;
}

void TDefsObject::SetMeasureData(const TMeasureData& AValue)
{
    // This call also makes sure the data was read. Otherwise a later MeasureData would read the
    // file and overwrite the value cached at the end.
    const TMeasureData old = MeasureData();
    // Writes a key only when its value differs from the old one, so unchanged entries in the file
    // are not touched.
    const auto put = [&](const char* AKey, auto AOld, auto ANew, const String& AText) {
        if (AOld != ANew)
            WriteValue(SecMeasureData, Latin(AKey), AText);
    };
    const auto yesNo = [](bool b) { return b ? QStringLiteral("Yes") : QStringLiteral("No"); };
    put("StartState", old.StartState, AValue.StartState, String::number(AValue.StartState));
    put("EndState", old.EndState, AValue.EndState, String::number(AValue.EndState));
    put("TextOver", old.TextOver, AValue.TextOver, yesNo(AValue.TextOver));
    put("WithUnit", old.WithUnit, AValue.WithUnit, yesNo(AValue.WithUnit));
    put("UnitNo", old.UnitNo, AValue.UnitNo, String::number(AValue.UnitNo));
    // Turns the digit character back into a number for the file, with the same fallback of 1 as in
    // reading.
    put("DecimalNo", old.DecimalNo, AValue.DecimalNo,
        String::number(AValue.DecimalNo.isDigit() ? AValue.DecimalNo.digitValue() : 1));
    put("TextFont", old.TextFont, AValue.TextFont, String::number(AValue.TextFont));
    put("TextColor", old.TextColor, AValue.TextColor, FormatColor(AValue.TextColor));
    put("TextHeight", old.TextHeight, AValue.TextHeight, String::number(AValue.TextHeight));
    put("TextWidth", old.TextWidth, AValue.TextWidth, String::number(AValue.TextWidth));
    put("TextStatus", old.TextStatus, AValue.TextStatus, String::number(AValue.TextStatus));
    FMeasureData = AValue;
}

// ---------------------------------------------------------------------------------------------
// Files outside the user settings file

void TDefsObject::ReadAllIoFileFormats()
{
    FNetFileFormats.Clear();
    String ext = NetDefinitionFileExt().trimmed();
    const String programFolder = ProgramFolder();
    // An empty extension must stop here, as every file name ends with the empty string and all
    // files would be listed.
    if (ext.isEmpty() || programFolder.isEmpty())
        return;
    if (!ext.startsWith(u'.'))
        ext.prepend(u'.');
    const QDir folder(StoredToNativePath(programFolder));
    QStringList names;
    // With the extension ".def", "List.DEF" yields "List". The size test drops a file named just
    // ".def", which would leave an empty name.
    for (const QFileInfo& info : folder.entryInfoList(QDir::Files))
        if (info.fileName().endsWith(ext, Qt::CaseInsensitive) &&
            info.fileName().size() > ext.size())
            names += info.fileName().chopped(ext.size());
    // Sorts by the rules of the language rather than by character code, so "alpha" comes before
    // "Beta".
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), collator);
    for (const String& name : names)
        FNetFileFormats.Add(name);
}

String TDefsObject::GetLastUsedPrinterName()
{
    // The leading "::" selects the free function; without it the name would be looked up in the
    // class first and find this method. It is given the folder of the user settings file, ending
    // in a slash.
    return ::GetLastUsedPrinterName(QFileInfo(FUserFileName).absolutePath() + u'/');
}

void TDefsObject::SavePageReferenceSection()
{
    // The work is left to an installed callback, and without one nothing is saved.
    if (FPageReferenceWriter)
        FPageReferenceWriter(*this);
}

/*
 * Serves the program's settings by key from two INI sources: an administrator file read once into
 * memory, whose values take precedence and may be locked, and the user's file, which receives the
 * writes. A typed read goes from RawValue through ParseInto into the key's slot, which then acts
 * as a cache. A typed write goes through Store, which formats the value, compares it with the
 * current one, writes the text and parses it back into the slot. The rows from KvnInitData supply
 * section, key, kind, default, range and flags for both directions. FLoadLock guards the loading
 * of slots.
 */
#include "foundation/DefsObject.h"

#include "foundation/CodePage.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Paths.h"
#include "foundation/PenColors.h"
#include "foundation/ProgramState.h"
#include "foundation/Units.h"
#include "foundation/Version.h"
#include "platform/rtl/IniFiles.h"

#include <QFileInfo>

#include <cmath>
#include <limits>

#include <pwd.h>
#include <unistd.h>

namespace {

// Drive texts are kept in upper case; a mount point keeps its case, as the file system does.
String UpperUnlessMountPoint(const String& AText)
{
    return AText.startsWith(u'/') ? AText : AText.toUpper();
}

const QChar LockMark1 = u'!';
const QChar LockMark2 = u'\u00A7';

// Stands for "key missing" in reads; no file value can be this text.
const String& MissingValue()
{
    static const String missing(QChar(0xFFFF));
    return missing;
}

String Latin(const char* AText)
{
    return String::fromLatin1(AText);
}

bool HasLockMark(const String& AValue)
{
    return AValue.size() >= 2 && AValue[0] == LockMark1 && AValue[1] == LockMark2;
}

// The value without its lock marker; ALocked tells whether it had one.
String DecodeLocked(const String& AValue, bool& ALocked)
{
    // For example, "!" and "§" followed by " 5" give "5" and locked. An unmarked value is passed
    // on untrimmed.
    ALocked = HasLockMark(AValue);
    return ALocked ? AValue.mid(2).trimmed() : AValue;
}

// Integers as the settings file holds them: decimal, "$" or "0x" hexadecimal, optional sign.
bool ParseInt64(const String& AText, Int64& AValue)
{
    QStringView s = QStringView(AText).trimmed();
    bool negative = false;
    if (!s.isEmpty() && (s[0] == u'-' || s[0] == u'+')) {
        negative = s[0] == u'-';
        s = s.mid(1);
    }
    int base = 10;
    if (s.startsWith(u'$')) {
        base = 16;
        s = s.mid(1);
    } else if (s.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        s = s.mid(2);
    }
    // A sign may stand only in front of the base prefix; "--5" and "$+1" are refused here, before
    // the number conversion sees the second sign.
    if (s.isEmpty() || s[0] == u'-' || s[0] == u'+')
        return false;
    bool ok = false;
    const qulonglong magnitude = s.toULongLong(&ok, base);
    if (!ok)
        return false;
    // The lowest Int64 has a magnitude one above the highest, so the digits are read as unsigned
    // and the limit depends on the sign. The negation below is also done unsigned, which avoids
    // signed overflow for that lowest value.
    const qulonglong limit = negative ? qulonglong(std::numeric_limits<Int64>::max()) + 1
                                      : qulonglong(std::numeric_limits<Int64>::max());
    if (magnitude > limit)
        return false;
    AValue = negative ? Int64(0 - magnitude) : Int64(magnitude);
    return true;
}

// Accepts the four words in any case, or a number, where anything but 0 is true. AValue is left
// alone when the text is neither.
bool ParseBool(const String& AText, bool& AValue)
{
    const String s = AText.trimmed();
    if (s.compare(u"Yes", Qt::CaseInsensitive) == 0 || s.compare(u"True", Qt::CaseInsensitive) == 0)
        AValue = true;
    else if (s.compare(u"No", Qt::CaseInsensitive) == 0 ||
             s.compare(u"False", Qt::CaseInsensitive) == 0)
        AValue = false;
    else {
        Int64 n = 0;
        if (!ParseInt64(s, n))
            return false;
        AValue = n != 0;
    }
    return true;
}

// The first comma counts as the decimal point, so "2,5" reads as 2.5, while "1,234.5" becomes
// "1.234.5" and fails. Infinity and NaN are refused even though the conversion accepts their
// names.
bool ParseFloat(const String& AText, double& AValue)
{
    String s = AText.trimmed();
    const qsizetype comma = s.indexOf(u',');
    if (comma >= 0)
        s[comma] = u'.';
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    AValue = v;
    return true;
}

bool InRange(Int64 AValue, Int64 AMin, Int64 AMax)
{
    return AValue >= AMin && AValue <= AMax;
}

// The range a value of this kind can take at all.
void KindRange(TKvnAccess AAccess, Int64& AMin, Int64& AMax)
{
    switch (AAccess) {
    case ka_Color:
        AMin = 0;
        AMax = 0xFFFFFFFFLL;
        break;
    // A number beyond Integer fails for this kind, so a cached value can be narrowed to Integer
    // later without loss.
    case ka_Int:
        AMin = std::numeric_limits<Integer>::min();
        AMax = std::numeric_limits<Integer>::max();
        break;
    default:
        AMin = std::numeric_limits<Int64>::min();
        AMax = std::numeric_limits<Int64>::max();
        break;
    }
}

// The reader trims values and removes one pair of enclosing quotes; a value that would lose
// characters that way is written quoted.
String ProtectForIni(const String& AValue)
{
    if (AValue.isEmpty())
        return AValue;
    const QChar first = AValue.front();
    const QChar last = AValue.back();
    // A lone quote character is no pair, hence the size test. A value that is itself quoted gets a
    // second pair around it, and the reader removes just that one.
    const bool quoted = AValue.size() >= 2 && first == last && (first == u'"' || first == u'\'');
    if (first.isSpace() || last.isSpace() || quoted)
        return u'"' + AValue + u'"';
    return AValue;
}

// Pads to at least six hexadecimal digits: 255 becomes "$0000FF", and a longer number keeps all
// its digits. ParseInt64 reads the "$" form back.
String FormatColorValue(Int64 AValue)
{
    return u'$' + String::number(qulonglong(AValue), 16).toUpper().rightJustified(6, u'0');
}

// Takes the gecos entry of the account up to its first comma, then the login name if that is
// blank. The USER variable serves only when the account has no passwd entry.
String AccountFullName()
{
    if (const passwd* pw = ::getpwuid(::getuid())) {
        const String gecos = String::fromLocal8Bit(pw->pw_gecos).section(u',', 0, 0).trimmed();
        if (!gecos.isEmpty())
            return gecos;
        return String::fromLocal8Bit(pw->pw_name);
    }
    return qEnvironmentVariable("USER");
}

} // namespace

// =============================================================================================

TDefsObject::TDefsObject(const String& AUserFile, const String& AAdminFile)
    : FUserFileName(AUserFile), FUser(std::make_unique<TIniFile>(AUserFile, TIniEncoding::Utf16LE)),
      FSlots(kk_Count)
{
    // Every text type is shown until the default-text data says otherwise.
    FVisibleTexts.fill(true);
    // The admin values must be in the slots before the loop below: GetInt caches what RawValue
    // finds, and a user value cached too early would hide the admin's. The loop calls GetInt only
    // to fill the slots of the kf_AtCreate keys.
    LoadAdmin(AAdminFile);
    for (int k = 0; k < kk_Count; ++k)
        if (KvnInitData(TKvnKey(k)).Flags & kf_AtCreate)
            GetInt(TKvnKey(k));
}

TDefsObject::~TDefsObject() = default;

// Reads the whole file into FAdmin under case-folded section and key names, then copies the admin
// value and lock of each table key into its slot, so that typed reads need no lookup by name.
// Without such a file the method returns before changing anything.
void TDefsObject::LoadAdmin(const String& AAdminFile)
{
    if (AAdminFile.isEmpty() || !QFileInfo(AAdminFile).isFile())
        return;
    TMemIniFile admin(AAdminFile);
    TStringList sections;
    admin.ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const String folded = sections[i].toCaseFolded();
        if (FAdmin.contains(folded))
            continue; // the first section of a name wins, as everywhere in INI files
        TAdminSection& section = FAdmin[folded];
        TStringList lines;
        admin.ReadSectionValues(sections[i], &lines);
        for (int n = 0; n < lines.Count(); ++n) {
            const String line = lines[n];
            // Only the first "=" divides the line: "a=b=c" gives the key "a" and the value "b=c".
            const qsizetype eq = line.indexOf(u'=');
            const String key = line.left(eq);
            bool locked = false;
            const String value = DecodeLocked(line.mid(eq + 1), locked);
            // A lock marker on the first line of a section locks the whole section, including keys
            // the admin file does not list.
            if (n == 0 && locked)
                section.Locked = true;
            section.Keys.insert(key.toCaseFolded(), {value, locked});
            // Order and Values grow together, so the same index in both belongs to one line.
            section.Order += key;
            section.Values += value;
        }
    }
    FAdminInUse = true;
    for (int k = 0; k < kk_Count; ++k) {
        const TKvnInitData& row = KvnInitData(TKvnKey(k));
        TSlot& slot = FSlots[size_t(k)];
        bool locked = false;
        slot.HasAdmin = AdminValue(Latin(row.Section), Latin(row.Key), slot.Admin, locked);
        slot.Locked = locked;
    }
}

const TDefsObject::TAdminSection* TDefsObject::AdminSection(const String& ASection) const
{
    const auto it = FAdmin.constFind(ASection.toCaseFolded());
    return it == FAdmin.constEnd() ? nullptr : &*it;
}

// The result and ALocked are independent: a key that is absent from a locked section gives false
// with ALocked true. Its value then still comes from the user's file but cannot be written. AValue
// is untouched when the key is not found.
bool TDefsObject::AdminValue(const String& ASection, const String& AKey, String& AValue,
                             bool& ALocked) const
{
    ALocked = false;
    const TAdminSection* section = AdminSection(ASection);
    if (!section)
        return false;
    ALocked = section->Locked;
    const auto it = section->Keys.constFind(AKey.toCaseFolded());
    if (it == section->Keys.constEnd())
        return false;
    AValue = it->first;
    ALocked = ALocked || it->second;
    return true;
}

bool TDefsObject::IsLocked(const String& ASection, const String& AKey) const
{
    String value;
    bool locked = false;
    // The result is ignored on purpose, as a section lock also holds for a key without an admin
    // value.
    AdminValue(ASection, AKey, value, locked);
    return locked;
}

bool TDefsObject::IsSectionLocked(const String& ASection) const
{
    const TAdminSection* section = AdminSection(ASection);
    return section && section->Locked;
}

String TDefsObject::ReadValue(const String& ASection, const String& AKey, const String& ADefault)
{
    String value;
    bool locked = false;
    if (AdminValue(ASection, AKey, value, locked))
        return value;
    return FUser->ReadString(ASection, AKey, ADefault);
}

// Works by name and bypasses the slots: if the name belongs to a table key that is already cached,
// typed reads keep giving the old value. Use the typed setters for such keys.
bool TDefsObject::WriteValue(const String& ASection, const String& AKey, const String& AValue)
{
    if (IsLocked(ASection, AKey))
        return false;
    UserWrite(ASection, AKey, AValue);
    return true;
}

// A locked key is silently left in place; unlike WriteValue, the caller is not told.
void TDefsObject::DeleteValue(const String& ASection, const String& AKey)
{
    if (!IsLocked(ASection, AKey))
        FUser->DeleteKey(ASection, AKey);
}

// Gives the lines of the user's file alone; admin values are not merged in, unlike in ReadValue.
void TDefsObject::ReadUserSection(const String& ASection, TStrings* ALines)
{
    FUser->ReadSectionValues(ASection, ALines);
}

// A lock on a single key does not prevent this, since reads take that key's value from the admin
// file anyway.
void TDefsObject::EraseUserSection(const String& ASection)
{
    if (!IsSectionLocked(ASection))
        FUser->EraseSection(ASection);
}

// Writes to the user's file go through here so that ProtectForIni is applied to each value. There
// is no lock check at this level; callers must have made it.
void TDefsObject::UserWrite(const String& ASection, const String& AKey, const String& AValue)
{
    FUser->WriteString(ASection, AKey, ProtectForIni(AValue));
}

// ---------------------------------------------------------------------------------------------
// Reading

bool TDefsObject::RawValue(TKvnKey AKey, String& AText)
{
    const TSlot& slot = FSlots[AKey];
    if (slot.HasAdmin) {
        AText = slot.Admin;
        return true;
    }
    const TKvnInitData& row = KvnInitData(AKey);
    // The marker as default separates a missing key from one stored empty: the empty text counts
    // as found and is parsed, the missing key gets its default.
    AText = FUser->ReadString(Latin(row.Section), Latin(row.Key), MissingValue());
    return AText != MissingValue();
}

String TDefsObject::DefaultText(TKvnKey AKey)
{
    const TKvnInitData& row = KvnInitData(AKey);
    return (row.Flags & kf_DynDefault) ? DynamicDefault(AKey) : Latin(row.Default);
}

// Consulted only for rows flagged kf_DynDefault, so a new case here has no effect without the
// flag, and a flagged key without a case gets an empty default text.
String TDefsObject::DynamicDefault(TKvnKey AKey)
{
    switch (AKey) {
    case kk_AskForSymbolName:
        return (ProgramType() == 2 || ProgramType() == 3) ? QStringLiteral("Yes")
                                                          : QStringLiteral("No");
    case kk_pdfTTFontEmbeding:
        return ProgramCodePage() == 936 ? QStringLiteral("1") : QStringLiteral("2");
    default:
        return String();
    }
}

// Turns the text of a key into the cached value; a missing or unreadable text gives the
// default, and a range check follows either way.
void TDefsObject::ParseInto(TKvnKey AKey, const String& AText, bool AFound, TSlot& ASlot)
{
    const TKvnInitData& row = KvnInitData(AKey);
    bool fromDefault = !AFound;
    // The first pass takes the file's text, or the default if none was found. A failure switches
    // to the default for the second pass, after which the loop ends even if the default fails too.
    for (int pass = 0; pass < 2; ++pass) {
        const String text = fromDefault ? DefaultText(AKey) : AText;
        bool ok = true;
        switch (row.Access) {
        case ka_Bool: {
            bool b = false;
            ok = ParseBool(text, b);
            // The inversion applies to file text and default alike, so the table's default is
            // written in the file's sense. An inverted key holding "Yes" is cached as 0, and
            // FormatValue turns it back.
            if (row.Flags & kf_Inverted)
                b = !b;
            ASlot.Int = b ? 1 : 0;
            break;
        }
        case ka_Int:
        case ka_Int64:
        case ka_Color:
        case ka_Set: {
            Int64 n = 0;
            Int64 lo = 0, hi = 0;
            KindRange(row.Access, lo, hi);
            ok = ParseInt64(text, n) && InRange(n, lo, hi);
            // Min and Max count only when Min is below Max; equal limits mean no further range.
            // With limits 0 and 10, a text of "15" becomes 10 under kf_Clamp and otherwise falls
            // back to the default. A number outside the kind's own range is refused before this
            // and is not clamped.
            if (ok && row.Min < row.Max && !InRange(n, row.Min, row.Max)) {
                if (row.Flags & kf_Clamp)
                    n = std::clamp(n, row.Min, row.Max);
                else
                    ok = false;
            }
            ASlot.Int = n;
            break;
        }
        case ka_Float:
            ok = ParseFloat(text, ASlot.Float);
            break;
        case ka_Str:
            ASlot.Str = (row.Flags & kf_Upper) ? UpperUnlessMountPoint(text) : text;
            break;
        case ka_Char:
            // An empty value is a blank: "none" for the pre-text characters.
            ASlot.Str = text.isEmpty() ? String(u' ') : text.left(1);
            break;
        }
        if (ok)
            return;
        fromDefault = true;
    }
}

// Whether the next read may answer from the cache.
bool TDefsObject::KeepsCache(TKvnKey AKey, const TSlot& ASlot)
{
    const unsigned flags = KvnInitData(AKey).Flags;
    // A kf_Always key is read afresh each time, a kf_RetryZero key for as long as it gives 0.
    return !(flags & kf_Always) && !((flags & kf_RetryZero) && ASlot.Int == 0);
}

// Fills the slot whatever the kind of the key, which is why LoadFloat and LoadStr call it and then
// take their own member. For those kinds the returned number means nothing.
Int64 TDefsObject::LoadInt(TKvnKey AKey)
{
    const std::lock_guard lock(FLoadLock);
    TSlot& slot = FSlots[AKey];
    if (IsLoaded(slot))
        return slot.Int; // another thread filled it meanwhile
    String text;
    const bool found = RawValue(AKey, text);
    ParseInto(AKey, text, found, slot);
    // The loaded mark comes last, because IsLoaded is also tested without the lock, as in
    // pdfTTFontEmbeding, and must not be seen before the value is in place.
    SetLoaded(slot, KeepsCache(AKey, slot));
    return slot.Int;
}

double TDefsObject::LoadFloat(TKvnKey AKey)
{
    // Held across the load and the read, so that another loading thread cannot change the slot in
    // between. LoadInt takes the same lock again on this thread, so FLoadLock has to be recursive.
    const std::lock_guard lock(FLoadLock);
    LoadInt(AKey);
    return FSlots[AKey].Float;
}

String TDefsObject::LoadStr(TKvnKey AKey)
{
    const std::lock_guard lock(FLoadLock);
    LoadInt(AKey);
    return FSlots[AKey].Str;
}

QChar TDefsObject::GetChar(TKvnKey AKey)
{
    const String s = GetStr(AKey);
    return s.isEmpty() ? QChar(u' ') : s[0];
}

// ---------------------------------------------------------------------------------------------
// Writing

String TDefsObject::FormatValue(TKvnKey AKey, const TSlot& ASlot) const
{
    const TKvnInitData& row = KvnInitData(AKey);
    switch (row.Access) {
    case ka_Bool: {
        // The inequality acts as an exclusive or: an inverted key cached as 1 is written as "No"
        // or "0".
        const bool stored = (ASlot.Int != 0) != bool(row.Flags & kf_Inverted);
        if (row.Flags & kf_Bool10)
            return stored ? QStringLiteral("1") : QStringLiteral("0");
        return stored ? QStringLiteral("Yes") : QStringLiteral("No");
    }
    case ka_Color:
        return FormatColorValue(ASlot.Int);
    case ka_Float:
        // Fifteen digits keep decimal input as it was typed, 0.1 staying "0.1". Store compares
        // these texts, so values that differ only beyond that count as equal.
        return String::number(ASlot.Float, 'g', 15);
    case ka_Str:
    case ka_Char:
        return (row.Flags & kf_Upper) ? UpperUnlessMountPoint(ASlot.Str) : ASlot.Str;
    default:
        return String::number(ASlot.Int);
    }
}

// Concerns the file alone; Store still updates the slot when this says no.
bool TDefsObject::MayWrite(TKvnKey AKey) const
{
    const unsigned flags = KvnInitData(AKey).Flags;
    if (flags & kf_NoWrite)
        return false;
    return !((flags & kf_ViewerNoWrite) && SettingsProcessState().Viewer);
}

// Stores a new value when it differs from the current one: the file first (key by key,
// through the INI layer), then the cache as a fresh read would see it.
bool TDefsObject::Store(TKvnKey AKey, TSlot& AValue)
{
    TSlot& slot = FSlots[AKey];
    if (slot.Locked)
        return false;
    const String text = FormatValue(AKey, AValue);
    // The slot must be loaded before the comparison, or an unread key would be compared with an
    // empty slot. Comparing texts also evens out the format: for a kf_Upper key, "abc" equals a
    // stored "ABC" and nothing is written.
    GetInt(AKey);
    if (FormatValue(AKey, slot) == text)
        return true;
    // When writing is not allowed, the new value lives in the cache only and the call still
    // returns true. False means a locked key.
    if (MayWrite(AKey)) {
        const TKvnInitData& row = KvnInitData(AKey);
        UserWrite(Latin(row.Section), Latin(row.Key), text);
    }
    // Parsing the text back applies the rules of a read, so a value outside the row's range ends
    // up clamped or replaced by the default in the cache.
    ParseInto(AKey, text, true, slot);
    SetLoaded(slot, KeepsCache(AKey, slot));
    return true;
}

bool TDefsObject::SetInt(TKvnKey AKey, Int64 AValue)
{
    TSlot value;
    // Any nonzero number counts as true for a boolean key and is reduced to 1.
    value.Int = KvnInitData(AKey).Access == ka_Bool ? (AValue != 0) : AValue;
    return Store(AKey, value);
}

bool TDefsObject::SetFloat(TKvnKey AKey, double AValue)
{
    TSlot value;
    value.Float = AValue;
    return Store(AKey, value);
}

bool TDefsObject::SetStr(TKvnKey AKey, const String& AValue)
{
    TSlot value;
    value.Str = KvnInitData(AKey).Access == ka_Char ? AValue.left(1) : AValue;
    return Store(AKey, value);
}

// ---------------------------------------------------------------------------------------------
// Properties with their own rules

bool TDefsObject::SaveMeasureUnitIndex(int AUnit)
{
    // The setting holds the unit's suffix text, not its index; an index without a suffix is
    // refused and nothing is stored.
    const String suffix = UnitSuffix(AUnit);
    return !suffix.isEmpty() && SetStr(kk_MeasureUnit, suffix);
}

void TDefsObject::SetThisSingleValue(const String& AText, int AUnit, String& AResult)
{
    Integer v = 0;
    // A text that does not parse as a length is handed back as it is, so AResult is set in both
    // cases.
    AResult = ParseLengthText(AText, v) ? FormatLengthInUnit(v, u'3', AUnit) : AText;
}

String TDefsObject::UserName()
{
    const String name = GetStr(kk_UserName);
    // The account name is worked out at each call and never stored, so the setting itself stays
    // blank.
    return name.trimmed().isEmpty() ? AccountFullName() : name;
}

bool TDefsObject::GradientBars()
{
    return GetBool(kk_GradientBars) && !IsWindows8OrLater();
}

bool TDefsObject::AutoActivateShowAvail()
{
    // The viewer changes only this answer; the stored setting keeps its value.
    return GetBool(kk_AutoActivateShowAvail) && !SettingsProcessState().Viewer;
}

void TDefsObject::SaveMainWindowFlag(bool& AField, TKvnKey AKey, bool AValue)
{
    // AField belongs to the process state, not to a slot. If it already has the value, neither the
    // file nor the main window is touched.
    if (AField == AValue)
        return;
    AField = AValue;
    // The result is ignored: with a locked key the flag still changes for this run, and only the
    // stored setting stays.
    SetBool(AKey, AValue);
    const TSettingsProcessState& state = SettingsProcessState();
    if (state.OnMainWindowChanged)
        state.OnMainWindowChanged();
}

void TDefsObject::SaveFrameIsOn(bool AValue)
{
    SaveMainWindowFlag(SettingsProcessState().FrameIsOn, kk_PaperFrame, AValue);
}

void TDefsObject::SavePrinterFrameIsOn(bool AValue)
{
    SaveMainWindowFlag(SettingsProcessState().PrinterFrameIsOn, kk_PrinterFrame, AValue);
}

void TDefsObject::SavePickMenuIsOn(bool AValue)
{
    SaveMainWindowFlag(SettingsProcessState().PickMenuIsOn, kk_PickMenuOn, AValue);
}

void TDefsObject::SaveBackColor(bool ABlack)
{
    TSettingsProcessState& state = SettingsProcessState();
    state.BackColor = ABlack ? 0x000000 : 0xFFFFFF;
    SetUseBlackBackGround(ABlack);
    // There is no comparison with the old colour here, so the main window is notified at each
    // call, unlike with the flags above.
    if (state.OnMainWindowChanged)
        state.OnMainWindowChanged();
}

TColor TDefsObject::DefaultLineColor()
{
    return MapPenColorIndex(GetColor(kk_DefaultLineColor));
}

// The global object's screen colours are also pen colour slots.
bool TDefsObject::SetScreenColor(TKvnKey AKey, TPenColorHardcodedColors ASlot, TColor AValue)
{
    const bool stored = SetColor(AKey, AValue);
    // If the setting was not stored, the pen slot keeps its colour as well, so the two do not
    // drift apart.
    if (stored && Defs() == this)
        SetPenColor(ASlot, AValue);
    return stored;
}

QChar TDefsObject::SignalRefPreText()
{
    // The first use reads all three characters together. The other getters and the setters call
    // this method for that effect and ignore its result.
    if (!FRefPreTextsRead) {
        FSignalRefPreText = ReadSignalPreChar();
        FSymbolRefPreText = ReadSymbolPreChar();
        FCrossRefPreText = ReadCrossPreChar();
        FRefPreTextsRead = true;
    }
    return FSignalRefPreText;
}

QChar TDefsObject::SymbolRefPreText()
{
    SignalRefPreText();
    return FSymbolRefPreText;
}

QChar TDefsObject::CrossRefPreText()
{
    SignalRefPreText();
    return FCrossRefPreText;
}

void TDefsObject::SetSignalRefPreText(QChar AValue)
{
    // Loading must come first: otherwise the first later read would fill all three fields and
    // overwrite the new character. The change stays in memory, as in the two setters below.
    SignalRefPreText();
    FSignalRefPreText = AValue;
}

void TDefsObject::SetSymbolRefPreText(QChar AValue)
{
    SignalRefPreText();
    FSymbolRefPreText = AValue;
}

void TDefsObject::SetCrossRefPreText(QChar AValue)
{
    SignalRefPreText();
    FCrossRefPreText = AValue;
}

void TDefsObject::SetRouterStatus(Byte AValue)
{
    // Loads the slot before overwriting it, so that a later read answers from the cache instead of
    // replacing the new value. Nothing is written until SaveRouterStatus.
    GetInt(kk_RouterStatus);
    FSlots[kk_RouterStatus].Int = AValue;
}

void TDefsObject::SaveRouterStatus()
{
    if (SettingsProcessState().Viewer || Locked(kk_RouterStatus))
        return;
    const TSlot& current = FSlots[kk_RouterStatus];
    // Called to make sure the slot is loaded; current is a reference and therefore sees the
    // result.
    RouterStatus();
    String text;
    const bool found = RawValue(kk_RouterStatus, text);
    // The stored value is parsed into a separate slot to compare file and memory. Store would not
    // do here: it compares with the cached slot, which already holds the new status, and would
    // write nothing.
    TSlot stored;
    ParseInto(kk_RouterStatus, text, found, stored);
    if (stored.Int != current.Int) {
        const TKvnInitData& row = KvnInitData(kk_RouterStatus);
        UserWrite(Latin(row.Section), Latin(row.Key), FormatValue(kk_RouterStatus, current));
    }
}

TPoint TDefsObject::ReadPoint(TKvnKey AX, TKvnKey AY)
{
    return {Integer(GetInt(AX)), Integer(GetInt(AY))};
}

void TDefsObject::WritePoint(TKvnKey AX, TKvnKey AY, TPoint AValue)
{
    // The coordinates are stored one by one and the results dropped, so if one key is locked the
    // other still changes.
    SetInt(AX, AValue.X);
    SetInt(AY, AValue.Y);
}

TPoint TDefsObject::ViewWinPosition()
{
    return ReadPoint(kk_ViewPosX, kk_ViewPosY);
}

void TDefsObject::SetViewWinPosition(TPoint AValue)
{
    WritePoint(kk_ViewPosX, kk_ViewPosY, AValue);
}

TPoint TDefsObject::ViewWinSize()
{
    return ReadPoint(kk_ViewHeight, kk_ViewWidth);
}

void TDefsObject::SetViewWinSize(TPoint AValue)
{
    WritePoint(kk_ViewHeight, kk_ViewWidth, AValue);
}

TPoint TDefsObject::TreeViewWinPosition()
{
    return ReadPoint(kk_TreeViewPosX, kk_TreeViewPosY);
}

void TDefsObject::SetTreeViewWinPosition(TPoint AValue)
{
    WritePoint(kk_TreeViewPosX, kk_TreeViewPosY, AValue);
}

TPoint TDefsObject::TreeViewWinSize()
{
    return ReadPoint(kk_TreeViewHeight, kk_TreeViewWidth);
}

void TDefsObject::SetTreeViewWinSize(TPoint AValue)
{
    WritePoint(kk_TreeViewHeight, kk_TreeViewWidth, AValue);
}

String TDefsObject::SymExt()
{
    // An empty filter hides the extension, whatever the setting holds.
    return SymFilter().isEmpty() ? String() : GetStr(kk_SymExt);
}

Integer TDefsObject::pdfTTFontEmbeding()
{
    String text;
    TSlot& slot = FSlots[kk_pdfTTFontEmbeding];
    if (IsLoaded(slot))
        return Integer(slot.Int);
    // GetInt may take this lock again further down, which the recursive lock allows.
    const std::lock_guard lock(FLoadLock);
    // A stored value outside 0..2 reads as 2, whatever the default.
    Int64 n = 0;
    // A stored 7 puts 2 into the slot here and GetInt is not reached. A missing, unreadable or
    // valid value goes on to the normal load, where the default depends on the code page.
    if (RawValue(kk_pdfTTFontEmbeding, text) && ParseInt64(text, n) && !InRange(n, 0, 2)) {
        slot.Int = 2;
        SetLoaded(slot, true);
        return 2;
    }
    return Integer(GetInt(kk_pdfTTFontEmbeding));
}

bool TDefsObject::SetLineTextPosFactor(double AValue)
{
    // The setting holds whole thousandths: 1.25 is stored as 1250. The check has to precede the
    // cast, since converting NaN or a number too large for the integer type is undefined.
    const double scaled = std::nearbyint(AValue * 1000.0);
    if (!std::isfinite(scaled) || std::fabs(scaled) > std::numeric_limits<Integer>::max())
        return false;
    return SetInt(kk_LineTextPosFactor, Int64(scaled));
}

TDravoLines TDefsObject::DravoLines()
{
    TDravoLines lines;
    lines.IsolationWidth = Integer(GetInt(kk_IsolationWidth));
    return lines;
}

void TDefsObject::SetDravoLines(const TDravoLines& AValue)
{
    SetInt(kk_IsolationWidth, AValue.IsolationWidth);
}

QChar TDefsObject::GetAspectPreText(TAspectKind AAspect)
{
    switch (AAspect) {
    case asFunction:
        return FuncPreText();
    case asLocation:
        return LocPreText();
    case asProduct:
        return ProdPreText();
    }
    // Reached only by a value that is none of the three aspects; without the throw the function
    // would end without a result.
    throw EAspects(QStringLiteral("Aspect not supported"));
}

String TDefsObject::GetSysDir(const String& APath) const
{
    return ExpandFolderMacro(APath);
}

String TDefsObject::SetSysDir(const String& APath) const
{
    // Returns the converted path and stores nothing; saving it is up to the caller.
    return InsertSysDirMacro(APath);
}

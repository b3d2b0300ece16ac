// The field mapping in its settings files: the host's file, the per-table file and the
// administrator file "kvnsys.ini", whose values win and whose "!§" marker locks a setting.

#include "database/library/core/DataBaseSetup.h"

#include "foundation/FileNames.h"
#include "foundation/Paths.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/TextEncoding.h"

#include <QFile>

#include <vector>

namespace {

// The form decides how a value is turned into file text, compared on saving and parsed on loading;
// CurrentText, SameValue and Store each branch on it.
enum TKeyForm {
    kfText,
    kfBool,
    kfInt,
    kfList
};
// Keys stored only under a condition.
enum TKeyCond {
    kcAlways,
    kcTsr,
    kcLine,
    kcPreview
};
// The value a missing key counts as.
enum TKeyDefault {
    // Load and Save of a key each hold one of these. kdTreeDefault asks the set-up for its
    // default, kdCurrent takes the property's present value, and kdNever stands only in the Save
    // column, where it keeps the key from being written.
    kdEmpty,
    kdFalse,
    kdTrue,
    kdZero,
    kdMinus1,
    kdTreeDefault,
    kdCurrent,
    kdNever
};

// One setting: its name in the file, the property it fills, and what a missing key means. The two
// names can differ, as with MecSymbField in the file and MecSymbolField in the set-up.
struct TMappingKey {
    const char* Key;
    const char* Property;
    TKeyForm Form;
    TKeyDefault Load;
    TKeyDefault Save;
    // The lock property; "" reads the administrator value without a lock; nullptr: not read there.
    const char* Lock;
    TKeyCond Cond = kcAlways;
};

// In the order of the save.
const std::vector<TMappingKey>& MappingKeys()
{
    // Built once, on the first call, and shared from then on. The entries keep bare pointers, so
    // names must be string literals or live as long as the program.
    static const std::vector<TMappingKey> keys = [] {
        std::vector<TMappingKey> k;
        const auto text = [&k](const char* key, const char* lock, TKeyCond cond = kcAlways) {
            k.push_back({key, key, kfText, kdEmpty, kdEmpty, lock, cond});
        };
        const auto flag = [&k](const char* key, const char* prop, const char* lock) {
            k.push_back({key, prop, kfBool, kdFalse, kdFalse, lock});
        };
        for (const char* f :
             {"ArticleField", "AltArticleField", "TypeField", "FunctionField", "DescriptionField",
              "SymbolField", "SLDSymbolField", "SymbolRefField", "SubDrawingField", "PinNameField",
              "PinLabelField", "PowerSymbolField", "PowerPinsField"})
            text(f, "");
        k.push_back({"SymbolFields", "SymbolFields", kfList, kdEmpty, kdEmpty, "LockSymbolFields"});
        k.push_back(
            {"MecSymbField", "MecSymbolField", kfText, kdEmpty, kdEmpty, "LockMecSymbolField"});
        for (const char* f : {"AdditionalsField", "OptionalAccessoryField", "AddOnField",
                              "FabrikatField", "ApprovedField", "ApprovedValues"})
            text(f, "");
        flag("ShowApproved", "ApprovedFilter", "LockApprovedFilter");
        flag("ApprovedReadOnly", "ApprovedReadOnly", "LockApprovedReadOnly");
        text("ObsoleteField", "");
        text("ObsoleteValues", "");
        flag("HideObsolete", "ObsoleteFilter", "LockObsoleteFilter");
        flag("ObsoleteReadOnly", "ObsoleteReadOnly", "LockObsoleteReadOnLy");
        text("SearchField", "");
        text("SearchValue", "");
        // The two defaults differ on purpose of the comparison in the save: with the key missing,
        // an index of 0 is compared with -1 and so written out explicitly.
        k.push_back({"SearchFuncIndex", "SearchFuncIndex", kfInt, kdZero, kdMinus1, ""});
        flag("SearchUseSecond", "SearchUseSecond", "");
        flag("SearchUseMenu", "SearchUseMenu", "");
        text("SearchMenuLink", "");
        text("SearchField2", "");
        text("SearchValue2", "");
        k.push_back({"SearchFuncIndex2", "SearchFuncIndex2", kfInt, kdZero, kdMinus1, ""});
        flag("SearchUseFirst", "SearchUseFirst", "");
        flag("SearchUseMenu2", "SearchUseMenu2", "");
        text("SearchMenuLink2", "");
        flag("SearchIgnoreCase", "SearchIgnoreCase", "");
        for (const char* f :
             {"ReadOnlyField", "ReadOnlyValue", "MarkField", "MarkValue", "Price1Field",
              "Discount1Field", "Price2Field", "Discount2Field", "PackUnitField"})
            text(f, "");
        for (const char* f : {"TsrCurrentField", "TsrPhasesField", "TsrModulesField",
                              "TsrCompFuncField", "TsrCalcDataField", "TsrMechField"})
            text(f, "", kcTsr);
        text("LineTypeField", "", kcLine);
        k.push_back({"LineFunctionField", "LineFunctionField", kfText, kdEmpty, kdEmpty,
                     "LineLockFunctionField", kcLine});
        k.push_back({"MenuShowAll", "TreeMenuShowAll", kfBool, kdTreeDefault, kdTreeDefault,
                     "LockTreeMenuShowALL"});
        k.push_back({"MenuShowApproved", "TreeMenuShowApproved", kfBool, kdTreeDefault,
                     kdTreeDefault, "LockTreeMenuShowApproved"});
        k.push_back({"MenuHideObsolete", "TreeMenuHideObsolete", kfBool, kdTreeDefault,
                     kdTreeDefault, "LockTreeMenuHideObsolete"});
        k.push_back({"MenuShowFabricate", "TreeMenuShowFabricate", kfBool, kdTreeDefault,
                     kdTreeDefault, "LockTreeMenuShowFabricate"});
        // With kdCurrent for the save, a missing key compares equal to the property, so saving
        // updates this key where it exists but does not add it.
        k.push_back(
            {"SQLTrueValue", "SQLTrueValue", kfText, kdEmpty, kdCurrent, "LockSQLTrueValue"});
        k.push_back(
            {"SQLFalseValue", "SQLFalseValue", kfText, kdEmpty, kdCurrent, "LockSQLFalseValue"});
        k.push_back({"UseCache", "CanCache", kfBool, kdTrue, kdTrue, "LockCanCache"});
        k.push_back({"AutoQuery", "AutoQuery", kfBool, kdTrue, kdTrue, ""});
        k.push_back({"FullSymbolSearch", "FullSymbolTextSearch", kfBool, kdTrue, kdTrue, nullptr});
        // A file without this key leaves the property as it is, and saving does not write it.
        k.push_back({"isFafge", "Isfafge", kfBool, kdCurrent, kdNever, nullptr});
        text("DefaultLinkField", "");
        // This flag and TsrSupported are read but not saved here. They decide whether the
        // kcPreview and kcTsr keys apply.
        k.push_back({"PreviewAllow", "PreviewAllow", kfBool, kdTrue, kdNever, ""});
        k.push_back({"TsrSupported", "TsrSupported", kfBool, kdFalse, kdNever, ""});
        text("PreviewField", "", kcPreview);
        k.push_back({"PreviewShow", "PreviewShow", kfBool, kdTrue, kdTrue, "", kcPreview});
        k.push_back({"CWFields", "CWFields", kfList, kdEmpty, kdEmpty, "LockCWFields"});
        return k;
    }();
    return keys;
}

// "Lock" + property for text keys with a lock; search keys have none.
String LockNameOf(const TMappingKey& Key)
{
    // ArticleField has an empty Lock and gets "LockArticleField"; SearchField and the Boolean
    // AutoQuery, also with an empty Lock, get no lock name.
    if (Key.Lock && *Key.Lock)
        return QString::fromLatin1(Key.Lock);
    if (Key.Form == kfText && !QByteArray(Key.Key).startsWith("Search"))
        return QStringLiteral("Lock") + QString::fromLatin1(Key.Property);
    return String();
}

// Names the two keys the administrator file cannot set. Both also have a null Lock, and
// LoadSysIniFile tests for either.
bool ReadByAdministrator(const TMappingKey& Key)
{
    const QByteArray k(Key.Key);
    return k != "FullSymbolSearch" && k != "isFafge";
}

// Answers from the set-up's present state, so the result can change during a load, once the flags
// it asks for have been read.
bool Applies(const TDataBaseSetup& S, TKeyCond Cond)
{
    switch (Cond) {
    case kcTsr:
        return S.TsrSupported();
    case kcLine:
        return S.OemType() == 1;
    case kcPreview:
        return S.PreviewAllow();
    case kcAlways:
        break;
    }
    return true;
}

String Prop(const TMappingKey& Key)
{
    return QString::fromLatin1(Key.Property);
}

// The property's value in file form.
String CurrentText(const TDataBaseSetup& S, const TMappingKey& Key)
{
    switch (Key.Form) {
    case kfText:
        return S.Text(Prop(Key));
    case kfBool:
        return S.Flag(Prop(Key)) ? QStringLiteral("1") : QStringLiteral("0");
    case kfInt:
        return QString::number(S.Number(Prop(Key)));
    case kfList:
        // A list key other than SymbolFields is taken as CWFields, here and in Store; a third list
        // needs its own branch in both.
        return ListToText(Prop(Key) == u"SymbolFields" ? S.SymbolFields() : S.CWFields());
    }
    return String();
}

String DefaultText(const TDataBaseSetup& S, const TMappingKey& Key, TKeyDefault Default)
{
    switch (Default) {
    case kdEmpty:
    case kdNever:
        return String();
    case kdFalse:
        return QStringLiteral("0");
    case kdTrue:
        return QStringLiteral("1");
    case kdZero:
        return QStringLiteral("0");
    case kdMinus1:
        return QStringLiteral("-1");
    case kdTreeDefault:
        return S.DefaultTreeMenu(Prop(Key)) ? QStringLiteral("1") : QStringLiteral("0");
    // Used as a default, the present value makes a missing key neutral: loading stores the same
    // value again, and saving sees no difference.
    case kdCurrent:
        return CurrentText(S, Key);
    }
    return String();
}

bool SameValue(const TMappingKey& Key, const String& A, const String& B)
{
    // Numbers are compared by meaning, so a "-1" in the file already equals a Boolean "1" and is
    // not rewritten. If either side is no integer the texts are compared: "yes" differs from "1"
    // and gets replaced.
    if (Key.Form == kfBool || Key.Form == kfInt) {
        bool okA = false, okB = false;
        const int a = A.trimmed().toInt(&okA), b = B.trimmed().toInt(&okB);
        if (Key.Form == kfBool)
            return okA && okB ? (a != 0) == (b != 0) : A == B;
        return okA && okB ? a == b : A == B;
    }
    return A == B;
}

// Stores a value read from a file; a Boolean or integer that is no integer gives Fallback.
void Store(TDataBaseSetup& S, const TMappingKey& Key, const String& Value, const String& Fallback)
{
    switch (Key.Form) {
    case kfText:
        S.SetText(Prop(Key), Value);
        // The split comes after the text is set, so that it works on the new value.
        if (Prop(Key) == u"MecSymbolField")
            S.SplitMecSymbolField();
        break;
    case kfBool:
    case kfInt: {
        bool ok = false;
        // " -1 " is trimmed and switches a Boolean on, while "abc" takes Fallback; a Fallback that
        // is no integer either counts as 0.
        int n = Value.trimmed().toInt(&ok);
        if (!ok)
            n = Fallback.toInt();
        if (Key.Form == kfBool)
            S.SetFlag(Prop(Key), n != 0);
        else
            S.SetNumber(Prop(Key), n);
        break;
    }
    case kfList:
        TextToList(Value, Prop(Key) == u"SymbolFields" ? S.SymbolFields() : S.CWFields());
        break;
    }
}

// "DisplayField12" gives 12. The bare prefix and "DisplayField-1" are refused, and Number means
// something only when the result is true.
bool IsNumberedKey(const String& Name, const String& Prefix, int& Number)
{
    if (!Name.startsWith(Prefix, Qt::CaseInsensitive))
        return false;
    bool ok = false;
    Number = Name.mid(Prefix.size()).toInt(&ok);
    return ok && Number >= 0;
}

// Adds "name=value" to the link list, or replaces that name's value (empty removes it).
void MergeLink(TStringList* Links, const String& Entry)
{
    // An entry that starts with "=" has no name and is ignored.
    const qsizetype eq = Entry.indexOf(u'=');
    const String name = eq < 0 ? Entry : Entry.left(eq);
    if (name.isEmpty())
        return;
    // Names match without regard to case: with "A=1" in the list, "a=2" sets that entry's value to
    // 2 and "a=" deletes it. Returning at once also keeps the loop off indexes that Delete has
    // shifted.
    for (int i = 0; i < Links->Count(); ++i)
        if (Links->Names(i).compare(name, Qt::CaseInsensitive) == 0) {
            const String value = eq < 0 ? String() : Entry.mid(eq + 1);
            if (value.isEmpty())
                Links->Delete(i);
            else
                Links->SetValueFromIndex(i, value);
            return;
        }
    Links->Add(Entry);
}

// Alone it is the repeated key of old files; followed by a number it is the key of one display
// line.
const String DisplayPrefix = QStringLiteral("DisplayField");

// The values of every "DisplayField" line of the section: old files repeat that one key, which
// the INI layer (first key wins) would show only once.
QStringList UnnumberedDisplayLines(const String& NativeFile, const String& Section)
{
    QStringList values;
    QFile file(NativeFile);
    if (!file.open(QIODevice::ReadOnly))
        return values;
    TTextEncoding encoding = TTextEncoding::Utf8;
    bool inSection = false;
    // Splitting at the line feed leaves a carriage return at the end of Windows lines, which the
    // trim takes off.
    for (const String& raw : DecodeText(file.readAll(), encoding).split(u'\n')) {
        const String line = raw.trimmed();
        if (line.startsWith(u'[')) {
            inSection = line.mid(1, line.indexOf(u']') - 1)
                            .trimmed()
                            .compare(Section, Qt::CaseInsensitive) == 0;
            continue;
        }
        // The first "=" separates key and value, so a value may contain more of them. The whole
        // key is compared, which keeps numbered keys such as DisplayField0 out of the result.
        const qsizetype eq = line.indexOf(u'=');
        if (inSection && eq > 0 &&
            line.left(eq).trimmed().compare(DisplayPrefix, Qt::CaseInsensitive) == 0)
            values << line.mid(eq + 1).trimmed();
    }
    return values;
}
// Loading matches this prefix alone, whatever follows it; saving numbers the keys from 0.
const String LinkPrefix = QStringLiteral("LinkEnv");

} // namespace

// Returns 0 on success and -1 on failure. Exceptions do not leave it, and changes are gathered in
// memory until UpdateFile, so an error before that leaves the settings in the file as they were.
int TDataBaseSetup::SaveToIniFIle(const String& FileName, const String& Section)
{
    try {
        if (!dblib::EnsureUnicodeIniFile(FileName))
            return -1;
        // One update of the file: the old display and link keys never vanish without the new ones.
        TMemIniFile ini(ResolveFileName(FileName), TIniEncoding::Utf16LE);
        TStringList names;
        ini.ReadSection(Section, &names);
        // Without this, a list that shrank from five lines to three would leave DisplayField3 and
        // DisplayField4 behind, and the next load would bring them back. The names are a separate
        // list, so deleting keys does not disturb the loop.
        for (int i = 0; i < names.Count(); ++i)
            if (names.Strings(i).startsWith(LinkPrefix, Qt::CaseInsensitive) ||
                names.Strings(i).startsWith(DisplayPrefix, Qt::CaseInsensitive))
                ini.DeleteKey(Section, names.Strings(i));
        for (const TMappingKey& key : MappingKeys()) {
            // A key whose condition does not hold is left alone, so its value in the file survives
            // until the condition holds again.
            if (key.Save == kdNever || !Applies(*this, key.Cond))
                continue;
            const String keyName = QString::fromLatin1(key.Key);
            // Only differences are written. With UseCache missing, the default "1" equals a
            // switched-on CanCache and nothing is stored; switched off, "0" is written.
            const String present =
                ini.ReadString(Section, keyName, DefaultText(*this, key, key.Save));
            const String value = CurrentText(*this, key);
            if (!SameValue(key, present, value))
                ini.WriteString(Section, keyName, value);
        }
        const String cwCode = Text(QStringLiteral("CWCodeField"));
        // Written only when the file's value equals neither the property nor its upper-case form.
        // A missing key counts as "CWCODE", so a property of "CWCode" adds nothing to the file.
        if (ini.ReadString(Section, QStringLiteral("CWCodeField"), QStringLiteral("CWCODE")) !=
                cwCode.toUpper() &&
            ini.ReadString(Section, QStringLiteral("CWCodeField"), String()) != cwCode)
            ini.WriteString(Section, QStringLiteral("CWCodeField"), cwCode);
        for (int i = 0; i < DisplayFields()->Count(); ++i)
            ini.WriteString(Section, DisplayPrefix + QString::number(i),
                            DisplayFields()->GetDisplayStr(i));
        // The list can be null; the file then ends up without link keys, since the old ones were
        // deleted above.
        if (LinkEnviroment())
            for (int i = 0; i < LinkEnviroment()->Count(); ++i)
                ini.WriteString(Section, LinkPrefix + QString::number(i),
                                LinkEnviroment()->Strings(i));
        ini.UpdateFile();
        return 0;
    } catch (const Exception&) {
        return -1;
    }
}

// Without a connection nothing is saved, and that still counts as success.
int TDataBaseSetup::SaveToIniFIle()
{
    if (!DBConnection())
        return 0;
    return SaveToIniFIle(GetIniFIleDir(), IniFileSection());
}

int TDataBaseSetup::LoadFromInifile(const String& FileName, const String& Section)
{
    try {
        TMemIniFile ini(ResolveFileName(FileName));
        TStringList names;
        ini.ReadSection(Section, &names);
        // A missing or empty section leaves the properties as they are. The save without arguments
        // then writes them to the set-up's own file and section.
        if (names.Count() == 0) {
            SaveToIniFIle();
            return 0;
        }
        const auto read = [&](const TMappingKey& key) {
            // Serves twice: as the text of a missing key and as the replacement for an unreadable
            // number, so AutoQuery=abc loads as 1.
            const String fallback = DefaultText(*this, key, key.Load);
            Store(*this, key, ini.ReadString(Section, QString::fromLatin1(key.Key), fallback),
                  fallback);
        };
        // Unconditional keys go first because the conditions depend on them. TsrCurrentField
        // stands before TsrSupported in the table, so a single pass would judge it by the flag
        // from before this load.
        for (const TMappingKey& key : MappingKeys())
            if (key.Cond == kcAlways)
                read(key);
        for (const TMappingKey& key : MappingKeys()) {
            if (key.Cond == kcAlways)
                continue;
            // When previews are not allowed, PreviewField is emptied and PreviewShow becomes
            // false, since the empty text is no integer and falls back to "0". Keys of the other
            // conditions keep their earlier values.
            if (Applies(*this, key.Cond))
                read(key);
            else if (key.Cond == kcPreview)
                Store(*this, key, String(), QStringLiteral("0"));
        }
        SetText(QStringLiteral("CWCodeField"),
                ini.ReadString(Section, QStringLiteral("CWCodeField"), QStringLiteral("CWCode")));

        // Unnumbered display lines of old files get their numbers in the file.
        int converted = 0;
        // Three such lines become DisplayField0 to DisplayField2. Empty ones are skipped without
        // using up a number, and the limit of 255 matches the highest number, 254, that the
        // reading below accepts.
        for (const String& value : UnnumberedDisplayLines(ResolveFileName(FileName), Section))
            if (converted < 255 && !value.isEmpty())
                ini.WriteString(Section, DisplayPrefix + QString::number(converted++), value);
        if (converted > 0) {
            ini.DeleteKey(Section, DisplayPrefix);
            ini.UpdateFile();
        }

        // Read again because the conversion above may have added and removed keys.
        ini.ReadSection(Section, &names);
        if (LinkEnviroment())
            LinkEnviroment()->Clear();
        for (int i = 0; i < names.Count(); ++i)
            if (names.Strings(i).startsWith(LinkPrefix, Qt::CaseInsensitive)) {
                const String value = ini.ReadString(Section, names.Strings(i), String());
                // A value starting with "=" has no link name and is passed over before the list is
                // created for it.
                if (value.indexOf(u'=') != 0 && !value.isEmpty())
                    MergeLink(EnsureLinkEnviroment(), value);
            }
        DisplayFields()->ClearObj();
        std::vector<std::pair<int, String>> display;
        for (int i = 0; i < names.Count(); ++i) {
            int n = -1;
            if (IsNumberedKey(names.Strings(i), DisplayPrefix, n) && n < 255)
                display.emplace_back(n, ini.ReadString(Section, names.Strings(i), String()));
        }
        std::stable_sort(display.begin(), display.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [n, value] : display)
            DisplayFields()->AddDisplayStr(value);
        return 0;
    } catch (const Exception&) {
        return -1;
    }
}

int TDataBaseSetup::LoadFromInifile()
{
    if (!DBConnection())
        return 0;
    return LoadFromInifile(GetIniFIleDir(), IniFileSection());
}

// Lays the administrator's values over the present ones, so it has to run after LoadFromInifile,
// which would overwrite them. Each missing setting defaults to the current property and therefore
// changes no value.
void TDataBaseSetup::LoadSysIniFile(const String& Section)
{
    // SysDir is used only when HomeDir is empty. Without a folder or the file, values and locks
    // stay untouched.
    const String folder = HomeDir().isEmpty() ? SysDir() : HomeDir();
    String found;
    if (folder.isEmpty() || !FindFileNoCase(JoinPath(folder, QStringLiteral("kvnsys.ini")), found))
        return;
    TMemIniFile ini(found);
    // Shared by the DecodeLockedValue calls below, so a lock must be stored before the next value
    // is decoded.
    bool locked = false;
    const auto readText = [&](const char* key, const char* prop, const char* lock, bool decodeSys) {
        String value = DecodeLockedValue(
            ini.ReadString(Section, QString::fromLatin1(key), Text(QString::fromLatin1(prop))),
            locked);
        if (decodeSys && !value.isEmpty())
            value = DecodeSysDir(value);
        SetText(QString::fromLatin1(prop), value);
        SetLocked(QString::fromLatin1(lock), locked);
    };
    readText("DBAlias", "AliasName", "LockAliasName", false);
    readText("DatabaseFile", "DatabaseName", "LockDatabaseName", true);
    readText("DBTable", "TableName", "LockTableName", true);
    // The text is put in upper case before decoding, so "yes" and "Yes" both switch the database
    // on; other values, "1" among them, switch it off.
    const String on = ini.ReadString(Section, QStringLiteral("DatabaseOn"),
                                     DataBaseOn() ? QStringLiteral("Yes") : QStringLiteral("No"));
    SetDataBaseOn(DecodeLockedValue(on.toUpper(), locked) == u"YES");
    SetLocked(QStringLiteral("LockDataBaseOn"), locked);

    const auto apply = [&](const TMappingKey& key) {
        const String keyName = QString::fromLatin1(key.Key);
        const String current = key.Form == kfBool
                                   ? (Flag(Prop(key)) ? QStringLiteral("-1") : QStringLiteral("0"))
                                   : CurrentText(*this, key);
        const String raw = ini.ReadString(Section, keyName, current);
        // TsrSupported is read as it stands, without the marker.
        const String value =
            keyName == u"TsrSupported" ? (locked = false, raw) : DecodeLockedValue(raw, locked);
        // The fallback here is "0" for each key, so an unreadable Boolean counts as off, even
        // AutoQuery, which the ordinary load would switch on.
        Store(*this, key, value, QStringLiteral("0"));
        const String lock = LockNameOf(key);
        if (!lock.isEmpty())
            SetLocked(lock, locked);
    };
    for (const TMappingKey& key : MappingKeys())
        if (key.Cond == kcAlways && key.Lock && ReadByAdministrator(key))
            apply(key);
    // A second pass for the same reason as in LoadFromInifile: the administrator file may itself
    // have just changed TsrSupported or PreviewAllow.
    for (const TMappingKey& key : MappingKeys())
        if (key.Cond != kcAlways && Applies(*this, key.Cond))
            apply(key);
    const String cw =
        ini.ReadString(Section, QStringLiteral("CWCodeField"), Text(QStringLiteral("CWCodeField")));
    SetText(QStringLiteral("CWCodeField"), DecodeLockedValue(cw, locked));
    SetLocked(QStringLiteral("LockCWCodeField"), locked);

    TStringList names;
    ini.ReadSection(Section, &names);
    // The links are merged without clearing the list first: a link of the same name takes the
    // administrator's value, and the others remain. The decoded lock flag is not used here.
    for (int i = 0; i < names.Count(); ++i)
        if (names.Strings(i).startsWith(LinkPrefix, Qt::CaseInsensitive)) {
            const String value =
                DecodeLockedValue(ini.ReadString(Section, names.Strings(i), String()), locked);
            if (!value.isEmpty())
                MergeLink(EnsureLinkEnviroment(), value);
        }
    // Taken before anything is added, so it separates replacing from appending. With three lines
    // present, DisplayField1 replaces the second line and DisplayField7 becomes the fourth.
    // Sorting first makes the appended lines follow their numbers.
    const int before = DisplayFields()->Count();
    std::vector<std::pair<int, String>> display;
    for (int i = 0; i < names.Count(); ++i) {
        int n = -1;
        if (IsNumberedKey(names.Strings(i), DisplayPrefix, n) && n < 255)
            display.emplace_back(
                n, DecodeLockedValue(ini.ReadString(Section, names.Strings(i), String()), locked));
    }
    std::stable_sort(display.begin(), display.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [n, value] : display) {
        if (n < before)
            DisplayFields()->SetDisplayStr(n, value);
        else
            DisplayFields()->AddDisplayStr(value);
    }
}

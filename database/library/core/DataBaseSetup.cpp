/*
 * Holds the component table's settings in hashes keyed by property name, next to a few owned lists
 * and the owned connection. Field roles go from a kind number to a property name and from there to
 * a stored text, except the two list kinds, which live in string lists of their own. Alias,
 * database and table names come from the connection while one is held and from the stored texts
 * otherwise; the SQL literals take the stored text first. CheckAssignedFields and the read-only
 * rules work on the current table and record, so the table name and a live connection must be in
 * place before the mapping is checked. The free functions carry the text formats of the settings
 * files: lock markers, value lists, the folder macro and the UTF-16 mark.
 */
#include "database/library/core/DataBaseSetup.h"

#include "database/library/core/DBDataset.h"
#include "database/library/core/ErrorCapture.h"
#include "database/library/core/PathRoutines.h"
#include "foundation/FileNames.h"
#include "foundation/Paths.h"
#include "foundation/UnicodeFile.h"
#include "platform/rtl/TextEncoding.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Indexed by kind number, so the order is part of the data: a name in the wrong place silently
// maps a role to another role's column. Each name also serves as the key under which the column is
// stored.
const char* const KindProperties[] = {
    "ArticleField",      "AltArticleField",  "TypeField",
    "FunctionField",     "SymbolField",      "SymbolRefField",
    "PinNameField",      "MecSymbolField",   "AdditionalsField",
    "Price1Field",       "Price2Field",      "Discount1Field",
    "Discount2Field",    "SearchField",      "SearchField2",
    "ReadOnlyField",     "MarkField",        "PowerSymbolField",
    "PowerPinsField",    "FabrikatField",    "ApprovedField",
    "ObsoleteField",     "DescriptionField", "PackUnitField",
    "SLDSymbolField",    "SubDrawingField",  "TsrCurrentField",
    "TsrPhasesField",    "TsrModulesField",  "TsrCompFuncField",
    "TsrCalcDataField",  "TsrMechField",     "LineTypeField",
    "LineFunctionField", "PreviewField",     "DefaultLinkField",
    "PinLabelField",     "SymbolFields",     "OptionalAccessoryField",
    "CWCodeField",       "CWFields",         "AddOnField",
};
// A kind added without a name here, or the reverse, stops the build instead of letting
// FieldKindPropertyName read past the array.
static_assert(std::size(KindProperties) == dfLast + 1);

bool ContainsNoCase(const TStrings* List, const String& Name)
{
    for (int i = 0; i < List->Count(); ++i)
        if (List->Strings(i).compare(Name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

String FieldKindPropertyName(int Kind)
{
    return Kind >= 0 && Kind <= dfLast ? QString::fromLatin1(KindProperties[Kind]) : String();
}

// The lists exist from the start because the methods use them without a null check. Only flags
// that start true need an entry, since Flag answers false for a missing one.
TDataBaseSetup::TDataBaseSetup()
    : fSymbolFields(std::make_unique<TStringList>()), fCWFields(std::make_unique<TStringList>()),
      fDisplayFields(std::make_unique<TDBDisplayList>()),
      fReadOnlyFieldsAndValues(std::make_unique<TStringList>())
{
    for (const char* name :
         {"AutoQuery", "FullSymbolTextSearch", "Isfafge", "PreviewShow", "PreviewAllow"})
        fFlags.insert(QString::fromLatin1(name), true);
    fTexts.insert(QStringLiteral("IniFileSection"), QStringLiteral("App_"));
}

TDataBaseSetup::~TDataBaseSetup()
{
    try {
        fDBConnection.reset();
    } catch (const Exception& e) {
        ReportError(e);
    }
}

void TDataBaseSetup::SetFlag(const String& Name, bool Value)
{
    fFlags.insert(Name, Value);
    // Flat look reaches the image module with the window side.
}

// A lock is only recorded here. SetText, SetFlag and SetNumber do not consult it, so a caller that
// must honour a lock asks Locked first.
void TDataBaseSetup::SetLocked(const String& LockName, bool Value)
{
    if (Value)
        fLocks.insert(LockName);
    else
        fLocks.remove(LockName);
}

TStringList* TDataBaseSetup::EnsureLinkEnviroment()
{
    if (!fLinkEnviroment)
        fLinkEnviroment = std::make_unique<TStringList>();
    return fLinkEnviroment.get();
}

String TDataBaseSetup::AliasName()
{
    // The connection's alias replaces the stored one, so a different alias set earlier is gone
    // even after TakeDBConnection.
    if (fDBConnection)
        SetText(QStringLiteral("AliasName"), fDBConnection->AliasName());
    return Text(QStringLiteral("AliasName"));
}

String TDataBaseSetup::DatabaseName() const
{
    return fDBConnection ? fDBConnection->GetDBName() : Text(QStringLiteral("DatabaseName"));
}

// Without a connection the stored parts are joined by ";": alias "Parts" and table "Comp" give
// "Parts;Comp", and with no alias the table name stands alone.
String TDataBaseSetup::AliasAndTableName()
{
    if (fDBConnection)
        return fDBConnection->GetDBAndTableName(TableName());
    const String alias = Text(QStringLiteral("AliasName"));
    return alias.isEmpty() ? TableName() : alias + u';' + TableName();
}

void TDataBaseSetup::SetDBConnection(std::unique_ptr<TmrlDBConnection> Value)
{
    fDBConnection = std::move(Value);
}

// The home folder wins over the system folder; with neither set the result is empty rather than a
// bare file name that would land in the working directory.
String TDataBaseSetup::FormIniFileName() const
{
    const String folder = HomeDir().isEmpty() ? SysDir() : HomeDir();
    return folder.isEmpty() ? String() : JoinPath(folder, QStringLiteral("HollinDlg.ini"));
}

void TDataBaseSetup::SetDefaultTreeMenu(const String& SwitchName, bool Value)
{
    SetFlag(QStringLiteral("default") + SwitchName, Value);
    if (!DataBaseOn())
        SetFlag(SwitchName, Value);
}

// Answers only for roles held by a single column. The two list kinds and dfCWCode count as
// unassigned even when GetAssignedFieldName returns something for them.
bool TDataBaseSetup::ISFieldAssigned(int Kind) const
{
    if (Kind < 0 || Kind > dfLast || Kind == dfSymbolFields || Kind == dfCWCode ||
        Kind == dfCWFields)
        return false;
    return !GetAssignedFieldName(Kind).isEmpty();
}

String TDataBaseSetup::GetAssignedFieldName(int Kind) const
{
    if (Kind == dfSymbolFields)
        return fSymbolFields->CommaText();
    if (Kind == dfCWFields)
        return fCWFields->CommaText();
    return Text(FieldKindPropertyName(Kind));
}

// For the list kinds a name is added, not replaced, and a duplicate in any case is ignored; an
// empty name clears the whole list. For the other kinds the new name overwrites the old, and an
// empty one unassigns the role.
void TDataBaseSetup::SetAssignedFieldName(int Kind, const String& Name)
{
    if (Kind < 0 || Kind > dfLast)
        return;
    if (Kind == dfSymbolFields || Kind == dfCWFields) {
        TStringList* list = Kind == dfSymbolFields ? fSymbolFields.get() : fCWFields.get();
        if (Name.isEmpty())
            list->Clear();
        else if (!ContainsNoCase(list, Name))
            list->Add(Name);
        return;
    }
    SetText(FieldKindPropertyName(Kind), Name);
}

void TDataBaseSetup::CheckAssignedFields()
{
    if (!fDBConnection || !fDBConnection->Connected())
        return;
    TStringList columns;
    fDBConnection->GetFieldNames(TableName(), &columns);
    for (int kind = 0; kind <= dfLast; ++kind) {
        if (kind == dfSymbolFields || kind == dfCWFields) {
            TStringList* list = kind == dfSymbolFields ? fSymbolFields.get() : fCWFields.get();
            // Walks backwards so that a deletion does not shift entries still to be tested.
            for (int i = list->Count(); i-- > 0;)
                if (!ContainsNoCase(&columns, list->Strings(i)))
                    list->Delete(i);
            // Must not fall through: GetAssignedFieldName would return the whole list as one comma
            // text, which matches no single column, and the empty name set in answer would clear
            // the valid entries too.
            continue;
        }
        const String name = GetAssignedFieldName(kind);
        if (!name.isEmpty() && !ContainsNoCase(&columns, name))
            SetAssignedFieldName(kind, String());
    }
    for (int i = fDisplayFields->Count(); i-- > 0;)
        if (!ContainsNoCase(&columns, fDisplayFields->Items(i).Fieldname))
            fDisplayFields->Delete(i);
}

// Rebuilt on each call from the current flags and texts, for example "Approved=yes;ok". The list
// stays owned by this object and the next call overwrites it, so callers should not keep or free
// it.
TStringList* TDataBaseSetup::ReadOnlyFieldsAndValues()
{
    fReadOnlyFieldsAndValues->Clear();
    if (Flag(QStringLiteral("ApprovedReadOnly")) && !ApprovedField().isEmpty())
        fReadOnlyFieldsAndValues->Add(ApprovedField() + u'=' +
                                      Text(QStringLiteral("ApprovedValues")));
    if (Flag(QStringLiteral("ObsoleteReadOnly")) && !ObsoleteField().isEmpty())
        fReadOnlyFieldsAndValues->Add(ObsoleteField() + u'=' +
                                      Text(QStringLiteral("ObsoleteValues")));
    return fReadOnlyFieldsAndValues.get();
}

bool TDataBaseSetup::doAllowEditRecord(TmrlDataset* Dataset)
{
    return !RecordMatchesReadOnlyRules(ReadOnlyFieldsAndValues(), Dataset);
}

bool RecordMatchesReadOnlyRules(const TStrings* Rules, TmrlDataset* Dataset)
{
    // Without rules, an open dataset or a current record nothing can match, and doAllowEditRecord
    // then allows the edit.
    if (!Rules || Rules->Count() == 0 || !Dataset || !Dataset->Active() || Dataset->RecNo() < 1)
        return false;
    for (int i = 0; i < Rules->Count(); ++i) {
        TmrlField* field = Dataset->FindField(Rules->Names(i));
        if (!field)
            continue;
        // A Boolean column decides by its own value; the values listed in the rule are not read
        // for it.
        if (field->DataType() == ftBoolean) {
            if (field->AsBoolean())
                return true;
            continue;
        }
        // An empty field never matches, because SplitValueList drops empty values.
        const String text = field->AsString().trimmed();
        for (const String& value : SplitValueList(Rules->ValueFromIndex(i)))
            if (value.compare(text, Qt::CaseInsensitive) == 0)
                return true;
    }
    return false;
}

// " yes ; ;no" gives "yes" and "no". Commas and inner blanks stay part of a value, unlike in
// TextToList.
QStringList SplitValueList(const String& Text)
{
    QStringList values;
    for (const String& value : Text.split(u';'))
        if (!value.trimmed().isEmpty())
            values << value.trimmed();
    return values;
}

// A stored literal overrides the engine's own, and it is returned as text. The connection is asked
// only while connected, so the result can change once it opens.
QVariant TDataBaseSetup::SQLTrueValue() const
{
    const String stored = Text(QStringLiteral("SQLTrueValue"));
    if (!stored.isEmpty())
        return stored;
    if (fDBConnection && fDBConnection->Connected())
        return fDBConnection->SQLTrueValue();
    return QStringLiteral("True");
}

QVariant TDataBaseSetup::SQLFalseValue() const
{
    const String stored = Text(QStringLiteral("SQLFalseValue"));
    if (!stored.isEmpty())
        return stored;
    if (fDBConnection && fDBConnection->Connected())
        return fDBConnection->SQLFalseValue();
    return QStringLiteral("False");
}

// Breaks up a setting that names several columns: "A,B,,C" leaves "A" as the field and adds "B"
// and "C" to the symbol fields, skipping those already there. A second call finds no comma and
// changes nothing.
void TDataBaseSetup::SplitMecSymbolField()
{
    const String value = MecSymbolField();
    if (!value.contains(u','))
        return;
    const QStringList parts = value.split(u',');
    SetText(QStringLiteral("MecSymbolField"), parts.first());
    for (qsizetype i = 1; i < parts.size(); ++i)
        if (!parts[i].isEmpty() && !ContainsNoCase(fSymbolFields.get(), parts[i]))
            fSymbolFields->Add(parts[i]);
}

String TDataBaseSetup::GetIniFIleDir() const
{
    return fDBConnection ? fDBConnection->GetIDBFileName(SysDir(), HomeDir(), TableName())
                         : String();
}

String TDataBaseSetup::DecodeSysDir(const String& Text) const
{
    return dblib::DecodeSysDir(Text, SysDir());
}

String TDataBaseSetup::EncodeSysDir(const String& Text) const
{
    return dblib::EncodeSysDir(Text, SysDir());
}

namespace dblib {

String DecodeSysDir(const String& Text, const String& sys)
{
    if (sys.isEmpty())
        return Text;
    // The separator follows the style of the folder itself: "/" only when the folder has a "/" and
    // no backslash.
    const QChar sep = sys.contains(u'\\') || !sys.contains(u'/') ? QChar(u'\\') : QChar(u'/');
    // Trailing separators are cut before one is added, so "C:\Sys" and "C:\Sys\" expand alike, and
    // "/" comes out as "/" again.
    String folder = sys;
    while (folder.endsWith(u'\\') || folder.endsWith(u'/'))
        folder.chop(1);
    folder += sep;
    static const String macro = QStringLiteral("%SYSDIR%");
    String out;
    qsizetype i = 0;
    while (true) {
        const qsizetype at = Text.indexOf(macro, i, Qt::CaseInsensitive);
        if (at < 0)
            break;
        out += Text.mid(i, at - i) + folder;
        i = at + macro.size();
        // The folder already ends in a separator, so the one after the macro is skipped:
        // "%SYSDIR%\db" becomes "C:\Sys\db", and "%SYSDIR%db" gives the same.
        if (i < Text.size() && (Text[i] == u'\\' || Text[i] == u'/'))
            ++i;
    }
    return out + Text.mid(i);
}

String EncodeSysDir(const String& Text, const String& SysDir)
{
    String sys = SysDir;
    while (sys.endsWith(u'\\') || sys.endsWith(u'/'))
        sys.chop(1);
    // Also true for a folder made of separators only, such as "/". An empty search text would
    // match everywhere and the loop would never advance.
    if (sys.isEmpty())
        return Text;
    const auto isSep = [](QChar c) { return c == u'\\' || c == u'/'; };
    String out;
    qsizetype i = 0;
    while (true) {
        const qsizetype at = Text.indexOf(sys, i, Qt::CaseInsensitive);
        if (at < 0)
            break;
        const qsizetype end = at + sys.size();
        // Only a whole folder: C:\Prog never folds inside C:\Program.
        const bool boundary = end == Text.size() || isSep(Text[end]);
        // Copies the text through the false match and searches on behind it: with "C:\Sys", the
        // text "C:\SysX\a" comes out unchanged.
        if (!boundary) {
            out += Text.mid(i, end - i);
            i = end;
            continue;
        }
        out += Text.mid(i, at - i) + QStringLiteral("%SYSDIR%");
        // The separator goes with the folder, so "C:\Sys\db" becomes "%SYSDIR%db"; DecodeSysDir
        // puts it back.
        i = end < Text.size() ? end + 1 : end;
    }
    return out + Text.mid(i);
}

} // namespace dblib

// Locked is written in both cases, so its earlier value does not matter. The marker is two
// characters long: "!§12" gives "12" and true.
String DecodeLockedValue(const String& Value, bool& Locked)
{
    Locked = Value.startsWith(QStringLiteral("!\u00A7"));
    return Locked ? Value.mid(2) : Value;
}

// Text that is no integer gives 0, but a lock marker before it is still reported.
int DecodeLockedInt(const String& Value, bool& Locked)
{
    bool ok = false;
    const int n = DecodeLockedValue(Value, Locked).trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Any non-zero integer counts as true, "-1" included; words do not.
bool DecodeLockedBool(const String& Value, bool& Locked)
{
    return DecodeLockedInt(Value, Locked) != 0;
}

String ListToText(const TStrings* List)
{
    return List->CommaText();
}

void TextToList(const String& Text, TStrings* List)
{
    List->SetCommaText(Text);
}

namespace dblib {

// Looks only at the first two bytes, the little-endian UTF-16 mark. A file that is missing,
// unreadable or shorter answers false.
bool IsUnicodeFile(const String& FileName)
{
    QFile f(ResolveFileName(FileName));
    return f.open(QIODevice::ReadOnly) && f.read(2) == QByteArray("\xFF\xFE", 2);
}

// Writes the mark alone, giving an empty UTF-16 file. An existing file is refused, since opening
// it for writing would cut its contents.
bool CreateUnicodeFile(const String& FileName)
{
    const String native = ResolveFileName(FileName);
    if (QFileInfo::exists(native))
        return false;
    QFile f(native);
    return f.open(QIODevice::WriteOnly) && f.write(QByteArray("\xFF\xFE", 2)) == 2;
}

bool ConvertFileToUnicode(const String& FileName)
{
    // A file that cannot be made answers false, as it always did.
    if (!QFileInfo::exists(ResolveFileName(FileName)))
        return CreateUnicodeFile(FileName);
    return EnsureUnicodeFile(FileName);
}

// A file that already has the mark is left untouched; otherwise a missing one is created and an
// existing one converted.
bool EnsureUnicodeIniFile(const String& FileName)
{
    return IsUnicodeFile(FileName) || ConvertFileToUnicode(FileName);
}

} // namespace dblib

/*
 * Moves a wizard component between memory and the database library's current record.
 * LoadComponentRecord turns field values into symbol, pin and mechanical data; UpdateDatabase does
 * the reverse, building a list of field writes, having PrepareFieldWrites check them and move long
 * texts to files, then applying and posting them. Reading and writing share kvndbdlg's current
 * record, so the order of its calls matters. Failures are gathered as texts in TUpdateResult,
 * while DistinctFieldValues, which queries the table directly, throws.
 */
#include "wizard/WizardDatabase.h"

#include "cadfile/CadFileServices.h"
#include "database/library/client/KvnDBDlg.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "platform/rtl/Exceptions.h"
#include "uicore/Dialogs.h"
#include "wizard/CompSymbolSyntax.h"
#include "wizard/WizardKindValues.h"
#include "wizard/WizardOtherSymbols.h"
#include "wizard/WizardPageParts.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

using wizardparts::Text;

namespace {

// Field types the database library reports.
constexpr int FieldTypeBoolean = 5;

void RemoveFile(const String& APath)
{
    if (!APath.isEmpty())
        QFile::remove(APath);
}

// A long field text goes to a file of the database library folder; the field gets its name.
bool MoveToFile(const String& AText, const String& ACompName, int AKind, String& AValue,
                String& AFile, QStringList& AErrors)
{
    // AText and AValue may be the same string, as in the call from PrepareFieldWrites. That works
    // because the text is written to disk before AValue is replaced by the reference.
    const String folder = WizardState().DatabaseLibraryFolder;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        AErrors.append(WizardFormat(63724, {folder}));
        return false;
    }
    // AFile keeps the path for later removal, whereas the field gets just the file name behind
    // "FILE=". On a failed write AFile is emptied again, so DropFieldFiles has nothing to remove
    // for it.
    AFile = UniqueFieldFileName(ACompName, folder, AKind);
    String error;
    if (!WriteFieldTextFile(AText, AFile, error)) {
        AErrors.append(error);
        AFile.clear();
        return false;
    }
    AValue = QStringLiteral("FILE=") + QFileInfo(AFile).fileName();
    return true;
}

bool FitsField(int ASize, const String& AText)
{
    // A size of 0 or less sets no limit. Callers for whom a negative size means an unusable field
    // must test that themselves, as CheckFieldValue and UpdateDatabase do.
    return ASize <= 0 || AText.size() <= ASize;
}

} // namespace

// ---- Messages -----------------------------------------------------------------------------

String WizardFormat(int AId, const QStringList& AArgs)
{
    // Placeholders are filled from left to right, and the search resumes behind the inserted text,
    // so a "%s" inside an argument stays as it is: "%s = %s" with "A%s" and "5" gives "A%s = 5".
    // Surplus arguments are dropped and surplus placeholders remain.
    String text = Text(AId);
    qsizetype from = 0;
    for (const String& arg : AArgs) {
        const qsizetype pos = text.indexOf(QRegularExpression(QStringLiteral("%[sd]")), from);
        if (pos < 0)
            break;
        text.replace(pos, 2, arg);
        from = pos + arg.size();
    }
    return text;
}

QStringList& WizardCollectedMessages()
{
    // One list for the whole process. It grows with each hidden message until a caller empties it
    // through the returned reference.
    static QStringList Messages;
    return Messages;
}

void ShowWizardMessage(const String& AText, Byte ADlgType, bool AShow)
{
    // A collected message keeps its text but loses its dialog type.
    if (!AShow) {
        WizardCollectedMessages().append(AText);
        return;
    }
    MessageDlgOk(ProgramTitle(), AText, ADlgType);
}

bool TextToBool(const String& AText)
{
    // The text isn't trimmed, so " TRUE" counts as false, as does anything else that is neither
    // "TRUE" in some letter case nor exactly "1".
    return AText.compare(QStringLiteral("TRUE"), Qt::CaseInsensitive) == 0 ||
           AText == QStringLiteral("1");
}

String BoolToText(bool AValue)
{
    return AValue ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

// ---- Values -------------------------------------------------------------------------------

String ComponentPinText(const TMyComponent& AComponent)
{
    // A jumper's pin text counts the links beyond the first: 4 links give "#3", while 1 link, 0 or
    // a text that is no number gives an empty string. JumperLinksFromPinText is the inverse.
    if (AComponent.FCWCodeActive && AComponent.CWCode() == cwc_JumperLinks) {
        bool ok = false;
        int links = AComponent.JumpNoOfLinks.toInt(&ok);
        if (!ok)
            links = 1;
        return links <= 1 ? String() : u'#' + QString::number(links - 1);
    }
    // A cable takes its pin text from the first symbol record alone; the other records are not
    // joined in.
    if (AComponent.FCWCodeActive && AComponent.CWCode() == cwc_Cable &&
        !AComponent.SymbData.empty())
        return AComponent.SymbData.front().PinDataStr();
    // The joined text is used unless the original is to be kept and no pin was changed. In that
    // case FOrgPinStr goes back unexpanded, so a "FILE=" reference stays a reference.
    if (!AComponent.FKeepOrgPinData || AComponent.FPinChaged) {
        QStringList pins;
        for (const TArrayOfCompData& r : AComponent.SymbData)
            pins.append(r.PinDataStr());
        return pins.join(u';');
    }
    return AComponent.FOrgPinStr;
}

void BuildFieldViewEntries(TMyComponent& AComponent, const TMyDBObject& ADB)
{
    // New entries start with DifferentData true, which UpdateDatabase takes as "do not write".
    // They take part in an update once FieldViewFromRecord or an edit clears that flag.
    AComponent.AllOtherMappedFieldsProcessedLast.clear();
    for (const String& field : ADB.DBMappedToProcessLast) {
        TArrayOfAllOtherMappedFields entry;
        entry.FMappedDBFieldName = field;
        entry.FFieldSize = kvndbdlg::GetFieldSize(field);
        entry.FieldType =
            kvndbdlg::GetFieldType(field) == FieldTypeBoolean ? ft_Boolean : ft_String;
        entry.BrowserButton = ADB.DBBrowserTypes.contains(field);
        AComponent.AllOtherMappedFieldsProcessedLast.push_back(entry);
    }
}

void FieldViewFromRecord(TMyComponent& AComponent, bool AMarkActive, TWizardMode AMode)
{
    for (TArrayOfAllOtherMappedFields& entry : AComponent.AllOtherMappedFieldsProcessedLast) {
        entry.fTheValue = kvndbdlg::GetDBFieldValue(entry.FMappedDBFieldName);
        // In wm_Edit even a blank value is marked for writing, so a field can be emptied. In the
        // other modes a blank field is left out of the update. Without AMarkActive the flags keep
        // their earlier state.
        if (AMarkActive)
            entry.DifferentData = AMode != wm_Edit && entry.fTheValue.trimmed().isEmpty();
    }
}

int JumperLinksFromPinText(const String& APinText)
{
    const String text = APinText.trimmed();
    bool ok = false;
    // "#3" gives 4 links. Without the "#", with no number behind it or with a negative one, the
    // result is 1.
    const int n = text.startsWith(u'#') ? text.mid(1).toInt(&ok) : 0;
    return ok && n >= 0 ? n + 1 : 1;
}

bool IsIgnoreText(const String& AText)
{
    const String upper = AText.trimmed().toUpper();
    return upper == QStringLiteral("IGNORE") || upper == QStringLiteral("(IGNORE)");
}

void FillMecTypeList(TMyComponent& AComponent, const String& AText)
{
    // Lengths are read in the unit held by the run's shared state, so LengthsInInch must be set
    // before a record is loaded.
    ReadMecFieldText(AComponent, AText, WizardState().LengthsInInch);
}

void LoadComponentRecord(TMyComponent& AComponent, const TMyDBObject& ADB, const String& AArticle,
                         bool AKeepPins, const TLibSymbolLookup& ALookup)
{
    // An unmapped field reads as empty and is not asked of the database library. AArticle is
    // merely stored, not searched for: the caller must already have made its record the current
    // one, with the component's kind set, since the kind decides how the pins are read.
    auto value = [](const String& AField) {
        return AField.isEmpty() ? String() : kvndbdlg::GetDBFieldValue(AField);
    };
    AComponent.FArticle = AArticle;
    AComponent.FCompName = value(ADB.DataFieldfSymbolRef);
    AComponent.FKeepOrgPinData = AKeepPins;
    AComponent.FPinChaged = false;
    const String symbols = value(ADB.DataFieldSymbol);
    // Both forms of the pin text are needed: the raw one is what ComponentPinText writes back when
    // nothing changed, the expanded one supplies the pins for the symbol records.
    AComponent.FOrgPinStr = value(ADB.DataFieldPinName);
    const String pins = kvndbdlg::ExpandDBFileReferences(AComponent.FOrgPinStr);
    AComponent.FManufactor = value(ADB.DataFieldManufactor);
    const bool kinds = AComponent.FCWCodeActive;
    // A jumper has no symbols to read, so a single record carries its pin text and the link count
    // is derived from it: "#3" sets JumpNoOfLinks to "4".
    if (kinds && AComponent.CWCode() == cwc_JumperLinks) {
        TArrayOfCompData r;
        r.SetPinDataStr(pins);
        AComponent.SymbData = {r};
        AComponent.JumpNoOfLinks = QString::number(JumperLinksFromPinText(pins));
    } else {
        AComponent.SymbData = SymbolRecordsFromField(
            symbols, pins, kinds && AComponent.CWCode() == cwc_Cable, ALookup);
    }
    if (kinds && AComponent.CWCode() == cwc_Wire && !ADB.DataFieldPackUnit.isEmpty())
        AComponent.WireAmount = value(ADB.DataFieldPackUnit);
    FillMecTypeList(AComponent, value(ADB.DataFieldMecSymbol));
    FieldViewFromRecord(AComponent, true, WizardState().CurrentWizardMode);
}

String TableFieldName(const TMyDBObject& ADB, const String& AField)
{
    // Letter case is ignored in the match, but the result has the table's own spelling. An empty
    // result means the table has no such field.
    for (const String& field : ADB.DBAllFields)
        if (field.compare(AField, Qt::CaseInsensitive) == 0)
            return field;
    return {};
}

String CheckFieldValue(const TMyDBObject& ADB, const String& AField, const String& AValue)
{
    // An empty return means the value is accepted. Existence is tested first, because type and
    // size mean nothing for an unknown field; auto-increment fields are refused whatever the
    // value.
    if (TableFieldName(ADB, AField).isEmpty())
        return WizardFormat(63720, {AField, AValue});
    const int type = kvndbdlg::GetFieldType(AField);
    if (type == FieldTypeAutoInc)
        return WizardFormat(63721, {AField, AValue});
    if (type == FieldTypeBoolean) {
        static const QStringList Flags = {QStringLiteral("TRUE"), QStringLiteral("FALSE"),
                                          QStringLiteral("1"), QStringLiteral("0")};
        // An empty value passes for a boolean field, and the size test is skipped for this type.
        if (!AValue.isEmpty() && !Flags.contains(AValue, Qt::CaseInsensitive))
            return WizardFormat(63722, {AField, AValue});
        return {};
    }
    const int size = kvndbdlg::GetFieldSize(AField);
    // FitsField would accept a negative size as unlimited, so it is caught here and reported like
    // an unknown field.
    if (size < 0)
        return WizardFormat(63720, {AField, AValue});
    if (!FitsField(size, AValue))
        return WizardFormat(4191, {AField, QString::number(size), QString::number(AValue.size())}) +
               QStringLiteral(" (") + AValue + u')';
    return {};
}

// ---- The update ---------------------------------------------------------------------------

void DropFieldFiles(TUpdateResult& AResult)
{
    // The names are cleared along with the files, so a second call does nothing.
    RemoveFile(AResult.SymbolFile);
    RemoveFile(AResult.PinFile);
    AResult.SymbolFile.clear();
    AResult.PinFile.clear();
}

bool PrepareFieldWrites(const TMyDBObject& ADB, const String& ACompName, bool APinsMayMove,
                        std::vector<TFieldWrite>& AWrites, TUpdateResult& AResult)
{
    // 2: the symbol text, 1: the pin text goes to a file; 0: written as it is.
    auto fileKind = [&](const TFieldWrite& AWrite) {
        // Symbol text is tested first and may move whenever it is too long. Pin text moves only
        // with APinsMayMove; otherwise an overlong one stays kind 0 and fails the length check
        // below.
        if (!ADB.DataFieldSymbol.isEmpty() && AWrite.Field == ADB.DataFieldSymbol &&
            !FitsField(ADB.DataFieldSymbolLength, AWrite.Value))
            return 2;
        if (APinsMayMove && !ADB.DataFieldPinName.isEmpty() &&
            AWrite.Field == ADB.DataFieldPinName &&
            !FitsField(ADB.DataFieldPinNameLength, AWrite.Value))
            return 1;
        return 0;
    };
    // Every value is checked before anything is touched; texts going to files are checked as
    // their file reference (the name the folder gives is not known yet).
    for (const TFieldWrite& w : AWrites) {
        // This pass collects the errors of all plain values instead of stopping at the first, so
        // the user sees them together. No file has been created at this point.
        if (fileKind(w) != 0)
            continue;
        const String error = CheckFieldValue(ADB, w.Field, w.Value);
        if (!error.isEmpty())
            AResult.Errors.append(error);
    }
    if (!AResult.Errors.isEmpty())
        return false;
    for (TFieldWrite& w : AWrites) {
        const int kind = fileKind(w);
        if (kind == 0)
            continue;
        String& file = kind == 2 ? AResult.SymbolFile : AResult.PinFile;
        bool ok = MoveToFile(w.Value, ACompName, kind, w.Value, file, AResult.Errors);
        if (ok) {
            // The reference has to fit too: "FILE=" with a 12-character name needs 17 characters
            // and fails in a field of 15. After a failure both files are removed, but values
            // already replaced in AWrites are not restored, so the list must not be used.
            const String error = CheckFieldValue(ADB, w.Field, w.Value);
            if (!error.isEmpty())
                AResult.Errors.append(error);
            ok = error.isEmpty();
        }
        if (!ok) {
            DropFieldFiles(AResult);
            return false;
        }
    }
    return true;
}

TUpdateResult UpdateDatabase(TMyComponent& AComponent, const TMyDBObject& ADB, TWizardMode AMode,
                             const String& ACopyOfArticle, const String& ATypeText,
                             bool AOpenEditor)
{
    TUpdateResult result;
    QStringList& errors = result.Errors;
    const String article = AComponent.FArticle;
    if (article.trimmed().isEmpty() || ADB.DataFieldArt.isEmpty()) {
        errors.append(Text(4193) + Text(4194));
        return result;
    }
    // The negative length needs its own test because FitsField treats it as no limit.
    if (!FitsField(ADB.DataFieldArtLength, article) || ADB.DataFieldArtLength < 0) {
        errors.append(ADB.DataFieldArt + Text(4169) + ADB.DataFieldArt + QStringLiteral(" = ") +
                      article);
        return result;
    }

    // The copied record's values, all but the table's first field and the article.
    std::vector<TFieldWrite> copied;
    // The source values must be read now, while its record is current; the UpdateRecord calls
    // below move on to the target article.
    if (AMode == wm_CopyOf) {
        if (kvndbdlg::FindDBArticle(ACopyOfArticle) < 1) {
            errors.append(Text(4174) + ADB.DataFieldArt + QStringLiteral(" = ") + ACopyOfArticle);
            return result;
        }
        for (qsizetype i = 1; i < ADB.DBAllFields.size(); ++i) {
            const String& field = ADB.DBAllFields[i];
            if (field.compare(ADB.DataFieldArt, Qt::CaseInsensitive) == 0 ||
                kvndbdlg::GetFieldType(field) == FieldTypeAutoInc)
                continue;
            copied.push_back({field, kvndbdlg::GetDBFieldValue(field)});
        }
    }

    std::vector<TFieldWrite> writes;
    if (!ADB.DataFieldType.isEmpty())
        writes.push_back({ADB.DataFieldType, ATypeText});
    if (AComponent.FCWCodeActive)
        writes.push_back({ADB.DataFieldCWCode, CWCodeLetter(AComponent.CWCode())});

    const String symbolText = BuildSymbolFieldText(AComponent);
    // Jumpers and wires write the symbol field even when the text is empty, which clears old
    // symbols. For other kinds an empty symbol text leaves the field untouched.
    const bool symbolCleared =
        AComponent.FCWCodeActive &&
        (AComponent.CWCode() == cwc_JumperLinks || AComponent.CWCode() == cwc_Wire);
    if (!ADB.DataFieldSymbol.isEmpty() && (symbolCleared || !symbolText.isEmpty()))
        writes.push_back({ADB.DataFieldSymbol, symbolText});
    const String pinText = ComponentPinText(AComponent);
    // Kept pins are the stored text unchanged, so they are written back as they are and never
    // moved to a new file. Jumpers and cables are excluded because ComponentPinText builds their
    // text anew.
    const bool pinsKept = AComponent.FKeepOrgPinData && !AComponent.FPinChaged &&
                          !(AComponent.FCWCodeActive && (AComponent.CWCode() == cwc_JumperLinks ||
                                                         AComponent.CWCode() == cwc_Cable));
    const bool jumper = AComponent.FCWCodeActive && AComponent.CWCode() == cwc_JumperLinks;
    if (!ADB.DataFieldPinName.isEmpty() && (jumper || pinsKept || !pinText.isEmpty()))
        writes.push_back({ADB.DataFieldPinName, pinText});
    if (!ADB.DataFieldMecSymbol.isEmpty()) {
        String mecText;
        if (MecTextToWrite(AComponent, mecText))
            writes.push_back({ADB.DataFieldMecSymbol, mecText});
    }
    if (!ADB.DataFieldfSymbolRef.isEmpty())
        writes.push_back({ADB.DataFieldfSymbolRef, AComponent.FCompName});
    for (const TArrayOfAllOtherMappedFields& entry : AComponent.AllOtherMappedFieldsProcessedLast)
        if (!entry.DifferentData)
            writes.push_back({entry.FMappedDBFieldName, entry.fTheValue});
    if (!ADB.DataFieldLinkTableCode.isEmpty())
        writes.push_back({ADB.DataFieldLinkTableCode, AComponent.FTableCode});
    for (const TFieldWrite& w : OtherSymbolWrites(AComponent, false))
        writes.push_back({w.Field, w.Value});

    // Must come before UpdateRecord, so that a refused value leaves the record untouched.
    if (!PrepareFieldWrites(ADB, AComponent.FCompName, !pinsKept, writes, result))
        return result;
    auto dropFiles = [&] { DropFieldFiles(result); };

    bool added = false;
    // The first call tries an existing record; only when that fails does the second add one.
    if (!kvndbdlg::UpdateRecord(article, false)) {
        if (!kvndbdlg::UpdateRecord(article, true)) {
            errors.append(Text(4193) + Text(4194));
            dropFiles();
            return result;
        }
        added = true;
    }
    std::vector<TFieldWrite> all;
    // Copied values go in only with a new record, and ahead of the component's own, so the
    // wizard's value is applied last where both name the same field. If the article already
    // exists, just the component's writes are applied.
    if (added)
        all = copied;
    all.insert(all.end(), writes.begin(), writes.end());
    for (const TFieldWrite& w : all) {
        if (!kvndbdlg::UpdateFieldByName(w.Field, w.Value)) {
            errors.append(Text(4140) + Text(4195) + w.Field + QStringLiteral(" = ") + w.Value);
            // The pending changes of the record go; nothing half-written is posted.
            kvndbdlg::RefreshData();
            dropFiles();
            return result;
        }
    }
    if (!kvndbdlg::PostRecord()) {
        errors.append(Text(4193) + Text(4194) + QStringLiteral(" ") + ADB.DataFieldArt +
                      QStringLiteral(" = ") + article);
        kvndbdlg::RefreshData();
        dropFiles();
        return result;
    }
    result.Written = true;
    if (AOpenEditor) {
        kvndbdlg::RefreshData();
        kvndbdlg::EditRecord();
    }
    // A file the record does not reference serves nobody.
    auto keepReferenced = [&](String& AFile, const String& AField) {
        // The field is read back after posting and compared with the full reference. A file whose
        // name did not end up in the record is deleted, and its path in the result is emptied.
        if (!AFile.isEmpty() && kvndbdlg::GetDBFieldValue(AField) !=
                                    QStringLiteral("FILE=") + QFileInfo(AFile).fileName()) {
            RemoveFile(AFile);
            AFile.clear();
        }
    };
    keepReferenced(result.SymbolFile, ADB.DataFieldSymbol);
    keepReferenced(result.PinFile, ADB.DataFieldPinName);
    return result;
}

bool ProjectUpdateAllowed(TDrawing* ADrawing)
{
    // Without a drawing there is no project to protect, so the update may go on. With one, a
    // password service that is not set counts as a refusal, just like a failed check.
    if (!ADrawing)
        return true;
    const auto& check = CadFileServices().CheckProjectPassword;
    if (check && check(ADrawing, 1617))
        return true;
    ShowWizardMessage(Text(4196) + Text(4194), mtInformation, true);
    return false;
}

TUpdateResult UpdateDatabaseForProject(TDrawing* ADrawing, TMyComponent& AComponent,
                                       const TMyDBObject& ADB, TWizardMode AMode,
                                       const String& ACopyOfArticle, const String& ATypeText,
                                       bool AOpenEditor)
{
    // ProjectUpdateAllowed has already shown the refusal, so this returns before the message box
    // below; the error is still in the result for the caller.
    if (!ProjectUpdateAllowed(ADrawing)) {
        TUpdateResult refused;
        refused.Errors.append(Text(4196) + Text(4194));
        return refused;
    }
    TUpdateResult result =
        UpdateDatabase(AComponent, ADB, AMode, ACopyOfArticle, ATypeText, AOpenEditor);
    if (!result.Errors.isEmpty())
        ShowWizardMessage(result.Errors.join(QStringLiteral("\n")), mtError, true);
    return result;
}

QStringList DistinctFieldValues(const TMyDBObject& ADB, const String& AField)
{
    // Identifiers can't be bound as query parameters, so the name is first matched to the table's
    // field list and then, like the table name, quoted by the driver.
    const String field = TableFieldName(ADB, AField);
    if (field.isEmpty() || ADB.DBTableName.isEmpty())
        throw Exception(WizardFormat(63720, {AField, String()}));
    // With false the connection is not opened on demand, so a closed one is reported by the next
    // check.
    QSqlDatabase db = QSqlDatabase::database(kvndbdlg::GetADOConnection(), false);
    if (!db.isValid() || !db.isOpen())
        throw Exception(Text(4193));
    QSqlDriver* driver = db.driver();
    const String quotedField = driver->escapeIdentifier(field, QSqlDriver::FieldName);
    const String quotedTable = driver->escapeIdentifier(ADB.DBTableName, QSqlDriver::TableName);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT DISTINCT %1 FROM %2 ORDER BY %1 ASC")
                           .arg(quotedField, quotedTable)) ||
        !query.exec())
        throw Exception(query.lastError().text());
    QStringList values;
    while (query.next()) {
        const QVariant value = query.value(0);
        // Nulls and empty texts are left out, so the list may be empty even when the table has
        // rows.
        if (value.isNull() || !value.canConvert<QString>())
            continue;
        const String text = value.toString();
        if (!text.isEmpty())
            values.append(text);
    }
    return values;
}

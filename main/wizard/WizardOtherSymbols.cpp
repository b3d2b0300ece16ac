/*
 * Carries the extra symbol fields of a component between the database table and the wizard's
 * records. The two Prepare functions name the records, and OtherSymbolWrites skips a record
 * without a name, so they have to run before it. Stored text is split into symbol and state by
 * ParseSymbolFieldValue and joined again by SymbolFieldText. The list from OtherSymbolWrites is
 * what CheckSymbolFieldLengths measures.
 */
#include "wizard/WizardOtherSymbols.h"

#include "database/library/client/KvnDBDlg.h"
#include "wizard/WizardDatabase.h"

#include <QFileInfo>
#include <QRegularExpression>

bool IsReservedOtherField(const TMyDBObject& ADB, int AIndex)
{
    if (AIndex < 0 || AIndex >= ADB.DBMecs.size())
        return false;
    const String& name = ADB.DBMecs[AIndex];
    for (const String* main :
         {&ADB.DataFieldfSymbolRef, &ADB.DataFieldSymbol, &ADB.DataFieldMecSymbol,
          &ADB.DataFieldType, &ADB.DataFieldSLDSymbol, &ADB.DataFieldArt, &ADB.DataFieldPinName})
        if (!main->isEmpty() && name.compare(*main, Qt::CaseInsensitive) == 0)
            return true;
    // Only earlier entries count, so of two equal names the first stays editable and the second is
    // reserved. This comparison is case-sensitive, unlike the one above.
    for (int i = 0; i < AIndex; ++i)
        if (ADB.DBMecs[i] == name)
            return true;
    return false;
}

void PrepareOtherSymbolRecords(TMyComponent& AComponent, const TMyDBObject& ADB)
{
    // Resizing keeps what existing records already hold and drops those beyond the list.
    AComponent.OtherSymbolsData.resize(size_t(ADB.DBMecs.size()));
    for (int i = 0; i < ADB.DBMecs.size(); ++i) {
        TArrayOfOtherSymbols& r = AComponent.OtherSymbolsData[size_t(i)];
        r.FMecDBFieldName = ADB.DBMecs[i];
        r.IsEnabled = !IsReservedOtherField(ADB, i);
    }
}

void PrepareMappedSymbolRecords(TMyComponent& AComponent, const TMyDBObject& ADB)
{
    AComponent.MappedFieldsData.resize(2);
    AComponent.MappedFieldsData[0].FMappedDBFieldName = ADB.DataFieldSLDSymbol;
    AComponent.MappedFieldsData[1].FMappedDBFieldName = ADB.DataFieldTSRMecSymbol;
}

TSymbolFieldValue ParseSymbolFieldValue(const String& AValue)
{
    TSymbolFieldValue result;
    result.Symbol = AValue;
    if (AValue.isEmpty() || AValue.contains(u'|'))
        return result;
    // Only digits after the last "§" at the very end are a state: "A§2§3" gives "A§2" and 3.
    static const QRegularExpression stateSuffix(QStringLiteral(u"§(\\d+)$"));
    const QRegularExpressionMatch m = stateSuffix.match(AValue);
    if (m.hasMatch()) {
        result.Symbol = AValue.left(m.capturedStart());
        result.State = m.captured(1).toInt();
    }
    return result;
}

String SymbolFieldText(const String& ASymbol, int AState)
{
    if (ASymbol.isEmpty())
        return {};
    // A value holding "|" names no file: it is written back as it came.
    if (ASymbol.contains(u'|'))
        return ASymbol;
    String base = QFileInfo(ASymbol).fileName();
    // The extension goes before the state is added, so "lib/K1.v2.sym" with state 3 becomes
    // "K1.v2§3".
    if (base.endsWith(QStringLiteral(".sym"), Qt::CaseInsensitive))
        base.chop(4);
    return AState > 0 ? base + u'§' + String::number(AState) : base;
}

std::vector<TFieldWrite> OtherSymbolWrites(const TMyComponent& AComponent, bool AOnlyShared)
{
    std::vector<TFieldWrite> writes;
    if (AComponent.FCWCodeActive && AComponent.CWCode() != cwc_Normal)
        return writes;
    // An enabled record with an empty symbol still yields a write, with empty text.
    for (const TArrayOfOtherSymbols& r : AComponent.OtherSymbolsData)
        if (r.IsEnabled && !r.FMecDBFieldName.isEmpty() && !(AOnlyShared && r.DifferentData))
            writes.push_back({r.FMecDBFieldName, SymbolFieldText(r.FFMecType, r.FMecTypeState)});
    for (const TArrayOfMappedFields& r : AComponent.MappedFieldsData)
        if (!r.FMappedDBFieldName.isEmpty() && !(AOnlyShared && r.DifferentData))
            writes.push_back(
                {r.FMappedDBFieldName, SymbolFieldText(r.FFMappedType, r.FMappedTypeState)});
    return writes;
}

String CheckSymbolFieldLengths(const std::vector<TFieldWrite>& AWrites)
{
    for (const TFieldWrite& w : AWrites) {
        const int size = kvndbdlg::GetFieldSize(w.Field);
        // A size of 0 or less sets no limit to check against.
        if (size > 0 && w.Value.size() > size)
            return WizardFormat(4191,
                                {w.Field, String::number(size), String::number(w.Value.size())});
    }
    return {};
}

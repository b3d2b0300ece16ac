/*
 * Appends the records of one dataset to a table by way of SQL. Execute checks the parameters,
 * opens both datasets for the time of the run, has the mappings resolved into field indexes and
 * then copies. The resolved list is the link between the two steps: its order fixes the columns of
 * the INSERT and the position of each bound value. Errors travel as exceptions, and the guards on
 * the stack restore the datasets on that way too.
 */
#include "tools/dbeditor/core/BatchMove.h"

#include "database/library/core/DBStructure.h"

#include <QSqlError>
#include <QSqlQuery>

namespace kvndb {

namespace {

// Compares without regard to case and returns the first match, or -1 when no field has the name.
int FieldIndex(const TmrlDataset& Dataset, const String& Name)
{
    for (int i = 0; i < Dataset.FieldCount(); ++i)
        if (Dataset.Fields(i)->FieldName().compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Gives a dataset back the open state it had and its controls.
class TOpenState {
public:
    explicit TOpenState(TmrlDataset& Dataset) : fDataset(Dataset), fWasOpen(Dataset.Active())
    {
        // Controls are switched off before the opening and on again after the closing, so they see
        // neither.
        fDataset.DisableControls();
        if (!fWasOpen)
            fDataset.Open();
    }
    ~TOpenState()
    {
        if (!fWasOpen)
            fDataset.Close();
        fDataset.EnableControls();
    }
    TOpenState(const TOpenState&) = delete;
    TOpenState& operator=(const TOpenState&) = delete;

private:
    TmrlDataset& fDataset;
    bool fWasOpen;
};

} // namespace

void TmrlBatchMove::Execute()
{
    if (!Source || !Destination || static_cast<TmrlDataset*>(Destination) == Source)
        throw EDatabaseError(QStringLiteral("Invalid Batchmove source or destination parameter"));
    fCopied = 0;
    fCancelled = false;
    // The guards go out of scope in reverse order, the destination first, whether Execute returns
    // or throws.
    TOpenState source(*Source);
    TOpenState destination(*Destination);
    PrepareMappings();
    // The mode is checked after the mappings, so a bad mapping is reported first whatever the
    // mode.
    if (Mode != dbatAppend)
        throw EDatabaseError(QStringLiteral("Not implementet"));
    CopyRecords();
}

void TmrlBatchMove::PrepareMappings()
{
    fPrepared.clear();
    QStringList lines = Mappings;
    // Without mappings the common names are taken in the order of the source; the destination may
    // order them differently, since the INSERT names its columns.
    if (lines.isEmpty()) {
        for (int i = 0; i < Source->FieldCount(); ++i)
            if (FieldIndex(*Destination, Source->Fields(i)->FieldName()) >= 0)
                lines << Source->Fields(i)->FieldName();
        if (lines.isEmpty())
            throw EDatabaseError(
                QStringLiteral("No Equal FieldNames in source and destination tables !!"));
    }
    for (const String& line : lines) {
        // "Name=Title" has its sign at 4: the left part, Name, is the destination field and the
        // rest from 5, Title, the source field. A line without a sign names both.
        const qsizetype eq = line.indexOf(u'=');
        TBatchMoveFieldNo m;
        m.DestField = eq < 0 ? line : line.left(eq);
        m.SourceField = eq < 0 ? line : line.mid(eq + 1, 255);
        m.SourceFieldNo = FieldIndex(*Source, m.SourceField);
        if (m.SourceFieldNo < 0)
            throw EDatabaseError(QStringLiteral("Source table has no %1 field").arg(m.SourceField));
        m.DestFieldNo = FieldIndex(*Destination, m.DestField);
        if (m.DestFieldNo < 0)
            throw EDatabaseError(
                QStringLiteral("Destination table has no %1 field").arg(m.DestField));
        fPrepared.push_back(m);
    }
}

void TmrlBatchMove::CopyRecords()
{
    TmrlDBConnection& conn = *Destination->DBConnection();
    QStringList columns, values;
    for (const TBatchMoveFieldNo& m : fPrepared) {
        columns << dblib::QuoteSQLName(conn, Destination->Fields(m.DestFieldNo)->FieldName());
        values << QStringLiteral("?");
    }
    // Two mapped fields give INSERT INTO table (a, b) VALUES (?, ?). The three texts go in with
    // one arg call, so a % sign inside a name is not taken for a placeholder.
    const String sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(dblib::QuoteSQLName(conn, conn.DatabaseTableName(Destination->TableName()), true),
                 columns.join(u", "), values.join(u", "));
    if (OwnTransaction)
        conn.BeginTrans();
    try {
        QSqlQuery insert(conn.Database());
        if (!insert.prepare(sql))
            throw EDatabaseError(QStringLiteral("%1\n%2").arg(insert.lastError().text(), sql));
        // Cancelling is looked at between records: the record whose notification set it has
        // already been inserted and counted.
        for (Source->First(); !Source->Eof() && !fCancelled; Source->Next()) {
            for (size_t i = 0; i < fPrepared.size(); ++i)
                insert.bindValue(int(i), Source->Fields(fPrepared[i].SourceFieldNo)->Value());
            // The failing record is not counted yet, hence the + 1 in the message.
            if (!insert.exec())
                throw EDatabaseError(QStringLiteral("Record %1 cannot be copied: %2\n%3")
                                         .arg(fCopied + 1)
                                         .arg(insert.lastError().text(), sql));
            ++fCopied;
            if (OnAppendRecord)
                OnAppendRecord(fCopied, fCancelled);
        }
    } catch (...) {
        if (OwnTransaction)
            conn.RollBackTrans();
        // After a failure nothing counts as copied, also when the caller holds the transaction and
        // has to roll it back.
        fCopied = 0;
        throw;
    }
    if (OwnTransaction)
        conn.CommitTrans();
}

} // namespace kvndb

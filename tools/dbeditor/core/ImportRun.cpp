#include "tools/dbeditor/core/ImportRun.h"

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBDataset.h"

namespace kvndb {

void TImportRun::Skip(const char* Text)
{
    ++fCounts.SkipNr;
    fLog.append(String::fromLatin1(Text).arg(fRec.SearchStr()));
}

void TImportRun::Commit(bool Again)
{
    TmrlDBConnection* c = fTarget.DBConnection();
    if (c->InTransaction())
        c->CommitTrans();
    if (Again)
        c->BeginTrans();
}

// One record of a single-type run; false stops the run with Code.
bool TImportRun::SingleRecord(int& Code)
{
    if (fRec.DoUpdate) {
        const int r = fRec.SQLUpdateTable();
        if (r > 0) {
            ++fCounts.UpDateNr;
            return true;
        }
        if (r == impNotFound && fRec.DoAdd) {
            const int a = fRec.SQLAddToTable();
            if (a > 0) {
                ++fCounts.AddNr;
                return true;
            }
            Skip("Add error skip %1");
            Code = a;
            return a == impSkip;
        }
        Skip("Nothing to update %1");
        Code = r;
        return r == impSkip || r == impNotFound;
    }
    if (fRec.AddAll || (fRec.DoAdd && !fRec.FindRecord())) {
        const int a = fRec.SQLAddToTable();
        if (a > 0) {
            ++fCounts.AddNr;
            return true;
        }
        Skip("AddAll Errors skip %1");
        Code = a;
        return a == impSkip;
    }
    Skip("Record Exists Skip %1");
    return true;
}

// One record of a multi-type run; Kind is the record type's kind seen last.
bool TImportRun::MultiRecordStep(int& Code, int& Kind)
{
    TImpRecord* type = fRec.ImpRecord();
    if (!type)
        return true;
    if ((type->Cmd == DeleteCmd || type->Cmd == ChangeCmd || type->Cmd == UpdateCmd) &&
        type->Cmd != Kind) {
        Kind = type->Cmd;
        if (OnKeyChanged)
            OnKeyChanged(type->SearchField >= 0 && type->SearchField < fTarget.FieldCount()
                             ? fTarget.Fields(type->SearchField)->FieldName()
                             : String());
        fRec.SetTargetTable(&fTarget);
    }
    ++fCounts.TotalNr;
    switch (type->Cmd) {
    case ChangeCmd: {
        if (!fRec.DoChange) {
            Skip("Change skip %1");
            return true;
        }
        const int r = fRec.SQLUpdateTable();
        if (r > 0) {
            ++fCounts.UpDateNr;
            return true;
        }
        Skip("Change Error skip %1");
        Code = r;
        return r != impNoSourcePosition;
    }
    case UpdateCmd: {
        int r = impSkip;
        if (fRec.DoUpdateAdd) {
            r = fRec.SQLUpdateTable();
            if (r > 0) {
                ++fCounts.UpDateNr;
                return true;
            }
            if (r == impNotFound) {
                r = fRec.SQLAddToTable();
                if (r > 0) {
                    ++fCounts.AddNr;
                    return true;
                }
            }
        }
        Skip("Update error skip %1");
        if (r != impNoSourcePosition && r != impSkip && OnUpdateFailed)
            OnUpdateFailed();
        Code = r;
        return r == impSkip;
    }
    case DeleteCmd: {
        if (!fRec.DoDelete) {
            Skip("Delete skip %1");
            return true;
        }
        const int r = fRec.SQLDeleteFromTable();
        if (r > 0) {
            ++fCounts.DeleteNr;
            return true;
        }
        Skip("Delete error skip %1");
        Code = r;
        return r != impNoSourcePosition;
    }
    case HeaderCmd:
        --fCounts.TotalNr;
        return true;
    default:
        return true;
    }
}

bool TImportRun::Run(bool MultiRecord)
{
    fImporting = true;
    fFinished = true;
    fStopCode = 0;
    if (!MultiRecord)
        fRec.SetTargetTable(&fTarget);
    else
        fRec.SetTargetTable(nullptr);
    fTarget.DisableControls();
    const TBookmark mark = fTarget.Active() ? fTarget.GetBookmark() : TBookmark();
    TmrlDBConnection* c = fTarget.DBConnection();
    c->BeginTrans();
    bool first = true;
    int kind = -1;
    int inBatch = 0;
    try {
        while (fImporting) {
            const int rc = fRec.GetNextRecord(first);
            if (rc != 0) {
                if (rc != impNoMore)
                    fStopCode = rc;
                break;
            }
            int code = 0;
            bool goOn;
            {
                // One savepoint guards the record's find and write.
                const TDBImpRecord::TRecordScope scope(fRec);
                if (MultiRecord) {
                    if (!fRec.ImpRecord())
                        continue;
                    if (kind < 0)
                        fRec.SetTargetTable(&fTarget);
                    goOn = MultiRecordStep(code, kind);
                } else {
                    goOn = SingleRecord(code);
                    if (goOn)
                        ++fCounts.TotalNr;
                }
            }
            if (!goOn) {
                if (MultiRecord)
                    --fCounts.TotalNr;
                fStopCode = code;
                break;
            }
            if (++inBatch >= BatchSize) {
                inBatch = 0;
                Commit(true);
            }
            if (OnProgress)
                OnProgress();
        }
        Commit(false);
    } catch (...) {
        if (c->InTransaction())
            c->RollBackTrans();
        fTarget.EnableControls();
        fImporting = false;
        throw;
    }
    if (!fImporting)
        fFinished = false;
    fImporting = false;
    try {
        fTarget.Refresh();
        fTarget.GotoBookmark(mark);
    } catch (const std::exception&) {
    }
    fTarget.EnableControls();
    if (fStopCode != 0)
        return false;
    return fFinished;
}

} // namespace kvndb

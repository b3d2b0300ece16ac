#include "database/library/core/DBObjList.h"

#include <limits>

TDBObjList::~TDBObjList()
{
    // Datasets first: they use the connections.
    for (auto& item : fItems)
        if (dynamic_cast<TDBdatasetObj*>(item.get()))
            item.reset();
    fItems.clear();
}

int TDBObjList::NextDBHandle()
{
    if (fDBHandles == std::numeric_limits<int>::max())
        throw EDatabaseError(QStringLiteral("Error: Can't handle more DB connection or datasets"));
    return ++fDBHandles;
}

int TDBObjList::AddDbConnection(std::unique_ptr<TmrlDBConnection> Connection)
{
    auto obj = std::make_unique<TDbConnObj>();
    obj->fdbhandle = NextDBHandle();
    obj->fDBConnection = std::move(Connection);
    fItems.push_back(std::move(obj));
    return fItems.back()->fdbhandle;
}

int TDBObjList::AddDbDataset(std::unique_ptr<TmrlDataset> Dataset)
{
    auto obj = std::make_unique<TDBdatasetObj>();
    obj->fdbhandle = NextDBHandle();
    obj->fDBDataset = std::move(Dataset);
    fItems.push_back(std::move(obj));
    return fItems.back()->fdbhandle;
}

int TDBObjList::IndexOfDBHandle(int Handle) const
{
    for (size_t i = 0; i < fItems.size(); ++i)
        if (fItems[i]->fdbhandle == Handle)
            return int(i);
    return -1;
}

TDBObj* TDBObjList::FindDBHandle(int Handle) const
{
    const int i = IndexOfDBHandle(Handle);
    return i < 0 ? nullptr : fItems[size_t(i)].get();
}

TmrlDBConnection* TDBObjList::GetDBConncetion(int Handle) const
{
    auto* obj = dynamic_cast<TDbConnObj*>(FindDBHandle(Handle));
    return obj ? obj->fDBConnection.get() : nullptr;
}

TmrlDataset* TDBObjList::GetDBDataset(int Handle) const
{
    auto* obj = dynamic_cast<TDBdatasetObj*>(FindDBHandle(Handle));
    return obj ? obj->fDBDataset.get() : nullptr;
}

void TDBObjList::DeleteDBobj(int Handle)
{
    const int i = IndexOfDBHandle(Handle);
    if (i < 0)
        return;
    try {
        fItems.erase(fItems.begin() + i);
    } catch (...) {
        // Freeing never fails the caller.
    }
}

void TDBObjList::AccessCreateDatabase(const String& FileName, int EngineType)
{
    TmrlDBConnection conn(String(), ctADOConnectString);
    conn.CreateAccessDatabase(FileName, EngineType);
}

int TDBObjList::AccessOpenDB(const String& FileName)
{
    auto conn = std::make_unique<TmrlDBConnection>(FileName, ctAccess);
    conn->Open();
    if (!conn->Connected())
        return -1;
    return AddDbConnection(std::move(conn));
}

void TDBObjList::AccessCloseDB(int Handle)
{
    TmrlDBConnection* conn = GetDBConncetion(Handle);
    if (!conn)
        return;
    for (size_t i = fItems.size(); i-- > 0;) {
        auto* obj = dynamic_cast<TDBdatasetObj*>(fItems[i].get());
        if (obj && obj->fDBDataset->DBConnection() == conn) {
            obj->fDBDataset->Close();
            fItems.erase(fItems.begin() + std::ptrdiff_t(i));
        }
    }
    conn->Close();
    DeleteDBobj(Handle);
}

int TDBObjList::AccessExecuteSQL(int Handle, const String& SQL)
{
    TmrlDBConnection* conn = GetDBConncetion(Handle);
    if (!conn || !conn->Connected())
        return -1;
    TmrlQuery query(conn);
    query.SetSQLText(SQL);
    return query.ExecSQL();
}

int TDBObjList::AccessCreateQuery(int Handle)
{
    TmrlDBConnection* conn = GetDBConncetion(Handle);
    if (!conn || !conn->Connected())
        return -1;
    return AddDbDataset(std::make_unique<TmrlQuery>(conn));
}

int TDBObjList::AccessCreateTable(int Handle)
{
    TmrlDBConnection* conn = GetDBConncetion(Handle);
    if (!conn || !conn->Connected())
        return -1;
    return AddDbDataset(std::make_unique<TmrlTable>(conn));
}

bool TDBObjList::SwitchTable(TmrlTable* Table, const String& TableName, bool SetIndex)
{
    if (TableName != Table->TableName()) {
        Table->Close();
        Table->SetTableName(TableName);
        if (SetIndex)
            Table->SetIndexName(Table->GetPrimaryKeyName());
    }
    if (!Table->Active())
        Table->Open();
    return true;
}

bool TDBObjList::AccessOpenTable(int Handle, const String& TableName)
{
    auto* table = dynamic_cast<TmrlTable*>(GetDBDataset(Handle));
    return table && SwitchTable(table, TableName, true);
}

bool TDBObjList::AccessCloseTable(int Handle)
{
    auto* table = dynamic_cast<TmrlTable*>(GetDBDataset(Handle));
    if (!table)
        return false;
    table->Close();
    return true;
}

bool TDBObjList::AccessTableAppend(int Handle, const String& TableName,
                                   const QVariantList& FieldNames, const QVariantList& Values)
{
    if (FieldNames.size() != Values.size())
        throw EDatabaseError(QStringLiteral("Error: Field and value count mismatch in InsertSQL"));
    auto* table = dynamic_cast<TmrlTable*>(GetDBDataset(Handle));
    if (!table)
        return false;
    SwitchTable(table, TableName, false);
    table->Append();
    try {
        for (qsizetype i = 0; i < FieldNames.size(); ++i)
            table->FieldByName(FieldNames[i].toString())->SetValue(Values[i]);
        table->Post();
    } catch (...) {
        table->Cancel();
        throw;
    }
    return true;
}

bool TDBObjList::AccessRecordFirst(int Handle)
{
    TmrlDataset* ds = GetDBDataset(Handle);
    if (!ds)
        return false;
    ds->First();
    return ds->Bof();
}

bool TDBObjList::AccessRecordNext(int Handle)
{
    TmrlDataset* ds = GetDBDataset(Handle);
    if (!ds)
        return false;
    ds->Next();
    return true;
}

QVariant TDBObjList::AccessFieldByName(int Handle, const String& FieldName)
{
    TmrlDataset* ds = GetDBDataset(Handle);
    if (!ds)
        return QVariant();
    return ds->FieldByName(FieldName)->Value();
}

QVariant TDBObjList::AccessReadRecord(int Handle)
{
    TmrlDataset* ds = GetDBDataset(Handle);
    if (!ds)
        return QVariant();
    QVariantList values;
    for (int i = 0; i < ds->FieldCount(); ++i)
        values.append(ds->Fields(i)->Value());
    return values;
}

bool TDBObjList::AccessEOF(int Handle)
{
    TmrlDataset* ds = GetDBDataset(Handle);
    return !ds || ds->Eof();
}

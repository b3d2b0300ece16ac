#pragma once

// The table interface by integer handle: hosts open databases of their own, run SQL and read
// and append records through handles into one table that lives as long as the library.

#include "database/library/core/DBDataset.h"

#include <QVariant>

#include <memory>
#include <vector>

class TDBObj {
public:
    virtual ~TDBObj() = default;
    int fdbhandle = -1;
};

class TDbConnObj : public TDBObj {
public:
    std::unique_ptr<TmrlDBConnection> fDBConnection;
};

class TDBdatasetObj : public TDBObj {
public:
    std::unique_ptr<TmrlDataset> fDBDataset;
};

class TDBObjList {
public:
    TDBObjList() = default;
    ~TDBObjList();
    TDBObjList(const TDBObjList&) = delete;
    TDBObjList& operator=(const TDBObjList&) = delete;

    // Handles count up from 0 and are never given twice; raises EDatabaseError past the largest.
    int NextDBHandle();
    int AddDbConnection(std::unique_ptr<TmrlDBConnection> Connection);
    int AddDbDataset(std::unique_ptr<TmrlDataset> Dataset);
    TDBObj* FindDBHandle(int Handle) const;
    int IndexOfDBHandle(int Handle) const;
    TmrlDBConnection* GetDBConncetion(int Handle) const;
    TmrlDataset* GetDBDataset(int Handle) const;
    void DeleteDBobj(int Handle);
    int Count() const { return int(fItems.size()); }
    // For tests of the counter's end.
    void SetLastHandle(int Value) { fDBHandles = Value; }

    // The exports' logic. Flags are true/false here; the boundary makes them bytes.
    void AccessCreateDatabase(const String& FileName, int EngineType);
    int AccessOpenDB(const String& FileName);
    void AccessCloseDB(int Handle);
    int AccessExecuteSQL(int Handle, const String& SQL);
    int AccessCreateQuery(int Handle);
    int AccessCreateTable(int Handle);
    bool AccessOpenTable(int Handle, const String& TableName);
    bool AccessCloseTable(int Handle);
    bool AccessTableAppend(int Handle, const String& TableName, const QVariantList& FieldNames,
                           const QVariantList& Values);
    bool AccessRecordFirst(int Handle);
    bool AccessRecordNext(int Handle);
    QVariant AccessFieldByName(int Handle, const String& FieldName);
    // One element per field; an invalid variant without dataset.
    QVariant AccessReadRecord(int Handle);
    bool AccessEOF(int Handle);

private:
    bool SwitchTable(TmrlTable* Table, const String& TableName, bool SetIndex);

    std::vector<std::unique_ptr<TDBObj>> fItems;
    int fDBHandles = -1;
};

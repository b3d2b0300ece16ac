#include "DBTestSupport.h"

#include "database/library/core/DBDataset.h"

#include <QDateTime>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

std::unique_ptr<TmrlDBConnection> TDBTestFolder::NewDatabase(const String& Name,
                                                             const QStringList& Statements)
{
    auto conn = std::make_unique<TmrlDBConnection>(QString(), ctADOConnectString);
    conn->CreateAccessDatabase(File(Name), 0);
    conn->Open();
    conn->BeginTrans();
    for (const String& s : Statements) {
        QSqlQuery q(conn->Database());
        if (!q.exec(s))
            ADD_FAILURE() << s.toStdString() << ": " << q.lastError().text().toStdString();
    }
    conn->CommitTrans();
    return conn;
}

void MarkFileChanged(const String& FileName)
{
    QFile touched(FileName);
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    touched.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
}

QVariant FirstValue(TmrlDBConnection& Connection, const String& Sql)
{
    TmrlQuery q(&Connection);
    q.SetSQLText(Sql);
    q.Open();
    const QVariant value = q.Fields(0)->Value();
    q.Close();
    return value;
}

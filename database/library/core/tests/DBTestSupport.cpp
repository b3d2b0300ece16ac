#include "DBTestSupport.h"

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

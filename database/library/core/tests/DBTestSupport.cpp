/*
 * Builds the database files the tests work on, sound ones through the connection class and damaged
 * ones byte by byte. Failures while preparing are reported as test failures of the running test
 * instead of being returned. The sound file made here can be passed on to the writer of bad files,
 * which cuts it in half.
 */
#include "DBTestSupport.h"

#include "database/library/core/DBDataset.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

std::unique_ptr<TmrlDBConnection> TDBTestFolder::NewDatabase(const String& Name,
                                                             const QStringList& Statements)
{
    auto conn = std::make_unique<TmrlDBConnection>(QString(), ctADOConnectString);
    conn->CreateAccessDatabase(File(Name), 0);
    conn->Open();
    // One transaction for the whole list spares a commit per statement, which counts with the
    // 2,001 statements of WriteSoundSQLiteFile.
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
    // Five seconds ahead, so the time differs even if the file was written a moment ago.
    touched.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
}

QVariant FirstValue(TmrlDBConnection& Connection, const String& Sql)
{
    TmrlQuery q(&Connection);
    q.SetSQLText(Sql);
    q.Open();
    // Read while the query is open; the statement has to return a row for the value to mean
    // anything.
    const QVariant value = q.Fields(0)->Value();
    q.Close();
    return value;
}

std::vector<TBadDatabaseFile> WriteBadDatabaseFiles(const String& Folder,
                                                    const QStringList& Extensions,
                                                    const QStringList& SoundFiles)
{
    std::vector<std::pair<String, QByteArray>> kinds{
        {QStringLiteral("empty"), QByteArray()},
        {QStringLiteral("text"), QByteArray("Parts list\r\nARTNO;TYP\r\nK1;Contactor\r\n")}};
    for (const String& sound : SoundFiles) {
        QFile in(sound);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << sound.toStdString();
        const QByteArray bytes = in.readAll();
        // The kind is named after the file without its extension, so sound files need different
        // base names or they overwrite each other below.
        kinds.emplace_back(QStringLiteral("cut ") + QFileInfo(sound).completeBaseName(),
                           bytes.left(bytes.size() / 2));
    }
    std::vector<TBadDatabaseFile> files;
    for (const String& extension : Extensions)
        for (const auto& [what, bytes] : kinds) {
            // "cut parts" with extension "MDB" becomes "cut_parts.MDB".
            const String file =
                QDir(Folder).filePath(String(what).replace(u' ', u'_') + u'.' + extension);
            QFile out(file);
            EXPECT_TRUE(out.open(QIODevice::WriteOnly)) << file.toStdString();
            out.write(bytes);
            files.push_back({file, what});
        }
    return files;
}

String WriteSoundSQLiteFile(TDBTestFolder& Folder, const String& Name)
{
    QStringList statements{QStringLiteral("CREATE TABLE Parts (ARTNO TEXT(50), TYP TEXT(100))")};
    for (int i = 0; i < 2000; ++i)
        statements
            << QStringLiteral("INSERT INTO Parts VALUES ('K%1', 'Contactor of row %1')").arg(i);
    // Closed before the path is handed out, so the caller reads a finished file.
    Folder.NewDatabase(Name, statements)->Close();
    return Folder.File(Name);
}

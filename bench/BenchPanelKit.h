#pragma once
// The panel designer's shipped kit copied into a benchmark's work folder: its module database
// with the benchmark's rows added in one transaction, and a settings file pointing at the copy.

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <functional>

// Returns the copied database's file name.
inline QString CopyPanelKit(const QString& program, const QString& work,
                            const std::function<void(QSqlQuery&)>& addRows)
{
    const QString database = work + QStringLiteral("Modules.sqlite");
    QFile::copy(program + QStringLiteral("Tessaro/TessaroModules.sqlite"), database);
    QFile::setPermissions(database, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "panel_kit");
        db.setDatabaseName(database);
        db.open();
        QSqlQuery q(db);
        db.transaction();
        addRows(q);
        db.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("panel_kit"));
    QFile settings(program + QStringLiteral("Tessaro.ini"));
    settings.open(QIODevice::ReadOnly);
    QByteArray text = settings.readAll();
    text.replace("%SYSDIR%Tessaro\\TessaroModules.sqlite", database.toUtf8());
    QFile copy(work + QStringLiteral("Tessaro.ini"));
    copy.open(QIODevice::WriteOnly);
    copy.write(text);
    return database;
}

#include "plugins/panel/gui/FormTessaro.h"

// The host of the panel designer's benchmarks: a system and a work folder, every other request
// answered empty (the tests keep their own, which benchmarks may not include).
struct TBenchPanelHost final : panel::ITessaroHost {
    String System, Work;
    String SystemFolder() override { return System; }
    String WorkFolder() override { return Work; }
    String ProjectFolder() override { return Work; }
    String ListFolder() override { return Work; }
    String SymbolFolderAlias() override { return {}; }
    String NamePrefix(int) override { return {}; }
    panel::THostDatabaseSetup DatabaseSetup() override { return {}; }
    void LockUserInterface(QWidget*, bool) override {}
    void BindOldInterfaceToActiveProject() override {}
    void AlignPageTimes() override {}
    QRect MainWindowRect() override { return {}; }
};

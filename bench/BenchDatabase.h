#pragma once

// The component database of a benchmark reached through the real database library: the
// settings file written into the folder, the library loaded from its own folder and closed when
// the benchmarks end.

#include "BenchSupport.h"

#include "database/library/client/KvnDBDlg.h"

#include <QFile>
#include <QFileInfo>

// AIni: the settings file's text ([Database] with the table and its fields).
inline bool BenchOpenDatabase(const QString& ALibraryFile, const QString& AFolder,
                              const QByteArray& AIni)
{
    QFile ini(AFolder + QStringLiteral("/KvnCad.INI"));
    if (!ini.open(QIODevice::WriteOnly))
        return false;
    ini.write(AIni);
    ini.close();
    if (!kvndbdlg::LoadDatabaseLibrary(QFileInfo(ALibraryFile).absolutePath()))
        return false;
    kvndbdlg::szSetDBSysHomeDir(AFolder, AFolder);
    kvndbdlg::SetDBProgramType(1);
    kvndbdlg::szSetHollinrary(AFolder);
    kvndbdlg::szSetAppIniFileSection("E");
    AtBenchEnd([] {
        kvndbdlg::CloseDBDll();
        kvndbdlg::FreeDatabaseLibrary();
    });
    return kvndbdlg::szLoadDbSetupFromIniFIle(AFolder + QStringLiteral("/KvnCad.INI")) &&
           kvndbdlg::SetDatabaseOn(true);
}

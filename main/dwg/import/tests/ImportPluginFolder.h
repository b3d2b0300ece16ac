// A program folder of a test's own: every entry of the built one linked in, with the given
// import plug-in copied in as its "Brask.so".

#pragma once

#include "dwg/import/DwgImport.h"

#include "foundation/ProgramState.h"

#include "tests/testmain/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QString>

// Answers whether the plug-in was copied in.
inline bool InstallImportPlugin(mrltest::TempDir& AProgram, const QString& APlugin)
{
    const QDir Built(QString::fromLocal8Bit(qgetenv("MRL_PROGRAM_DIR")));
    for (const QString& Entry : Built.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (Entry != QStringLiteral("Brask.so"))
            QFile::link(Built.filePath(Entry), AProgram.File(Entry));
    SetProgramFolder(AProgram.File(QString()) + QLatin1Char('/'));
    QFile::remove(DwgImportModuleFileName());
    return QFile::copy(APlugin, DwgImportModuleFileName());
}

#pragma once

// A panel designer kit in a temporary folder: work and program folders, the settings file, the
// pictures, the template and supply symbol, and a module database written through QtSql.

#include "plugins/panel/core/PanelModel.h"
#include "plugins/panel/core/PanelSettings.h"

#include <QMap>
#include <QStringList>
#include <QVariant>

namespace paneltest {

// The column of a role in the fixture's module table.
QString Column(panel::TFieldRole role);

struct TModuleRow {
    TModuleRow(QString ean = {}, QString manufactor = "Maker", QString compFunction = "MCB",
               QString amps = "16", QString description = "Breaker", QString type = "B16",
               QString modules = "1", QString phases = "1", QString panelRows = {},
               QString symbolSize = {}, QString weight = "0.1")
        : Ean(ean), Manufactor(manufactor), CompFunction(compFunction), Amps(amps),
          Description(description), Type(type), Modules(modules), Phases(phases),
          PanelRows(panelRows), SymbolSize(symbolSize), Weight(weight)
    {}
    QString Ean, Manufactor, CompFunction, Amps, Description, Type, Modules, Phases, PanelRows,
        SymbolSize, Weight;
};

// Writes an SQLite module database with the table "Modules" (and, with groups, the two group
// tables).
void WriteModuleDatabase(const QString& file, const std::vector<TModuleRow>& rows,
                         bool withGroups = false);

// The settings file's text for a kit; extra lines are appended to their sections by name.
QString SettingsText(const QString& imageFolder, const QString& dataSource,
                     const QMap<QString, QStringList>& extra = {});

// Settings lines that keep the weight on the fixture's column: the upgrade otherwise adds the
// language's own weight key, which names a column the fixture lacks.
QMap<QString, QStringList> MappedWeight(QMap<QString, QStringList> extra = {});

struct TKit {
    explicit TKit(const QString& root, const QMap<QString, QStringList>& extra = {},
                  const std::vector<TModuleRow>& rows = {});
    QString Work;
    QString System;
    QString Images;
    QString Database;
    panel::TSettingsEnvironment Env;
    QStringList Messages;
};

// Small real pictures.
void WritePicture(const QString& file);

// English texts by number for the core's messages: "<n>" except the few tests compare.
QString Text(int id);

// A project of the given size with real pictures in imageFolder; every module and extra has a
// row in rows (appended), with the currents the tree shows.
void GenerateProject(panel::TPanelProject& project, int panels, int modules, int extras,
                     const QString& imageFolder, std::vector<TModuleRow>* rows);

// Writes one column of the module with this EAN into the fixture's module table.
void SetModuleField(const QString& database, const QString& ean, panel::TFieldRole role,
                    const QString& value);

// A launcher for the program folder that writes its arguments, one a line, to record (renamed
// into place when complete); the file it wrote.
QString WriteRecordingLauncher(const QString& file, const QString& record);
// The recorded arguments once the launcher has written them (waits for the file, not a time).
QStringList RecordedArguments(const QString& record);

} // namespace paneltest

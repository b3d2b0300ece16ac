#pragma once

// Outside readers of what the program writes: Python's openpyxl and csv modules, run by the
// system's Python (/usr/bin/python3, where Debian's python3-openpyxl lives).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace mrltest {

// Runs a Python script with arguments; the test fails unless it ends with exit code 0. Returns
// what it printed.
QByteArray RunPython(const QString& Script, const QStringList& Arguments = {});

struct TOpenpyxlCell {
    bool Empty = true;
    // str() of the value.
    QString Value;
    // openpyxl's data type: "s" text, "n" number, "e" error, "b" Boolean, "d" date.
    QString Type;
    QString NumberFormat;
};

struct TOpenpyxlSheet {
    QString Name;
    // Rows 1..max_row of columns 1..max_column.
    std::vector<std::vector<TOpenpyxlCell>> Rows;
};

struct TOpenpyxlBook {
    std::vector<TOpenpyxlSheet> Sheets;
    int Active = 0;
};

TOpenpyxlBook ReadWithOpenpyxl(const QString& File);

// The values of each sheet's rows as openpyxl reads them, empty cells as empty texts.
std::vector<std::vector<QString>> OpenpyxlValues(const TOpenpyxlSheet& Sheet);

// The rows Python's csv module reads from a file in an encoding ("utf-8", "cp1252", ...).
std::vector<std::vector<QString>> ReadWithCsv(const QString& File, QChar Separator,
                                              const char* Encoding);

} // namespace mrltest

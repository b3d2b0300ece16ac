/*
 * Starts the system's Python for the spreadsheet tests and turns what its scripts print into C++
 * values. RunPython is the one place that starts a process; the two file readers each hand it a
 * script that prints one JSON document, and build their structures from that. A failed script
 * marks the running test as failed but does not stop it, so the readers go on with whatever was
 * printed.
 */
#include "platform/spreadsheet/tests/SpreadsheetTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace mrltest {

QByteArray RunPython(const QString& Script, const QStringList& Arguments)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), QStringList{"-c", Script} + Arguments);
    // -1 turns off QProcess's usual limit of 30 seconds, so a slow start of Python cannot fail a
    // test.
    const bool finished = python.waitForFinished(-1);
    const QByteArray errors = python.readAllStandardError();
    // EXPECT and not ASSERT: an ASSERT needs a function returning void, and here the output is
    // returned.
    EXPECT_TRUE(finished && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0)
        << "Python failed: " << errors.toStdString();
    return python.readAllStandardOutput();
}

TOpenpyxlBook ReadWithOpenpyxl(const QString& File)
{
    // sys.exit with a text prints it to standard error and ends with code 1, so a missing openpyxl
    // shows up in RunPython's failure message.
    const QString script = QStringLiteral(R"(
import json, sys
try:
    import openpyxl
except ImportError:
    sys.exit('python3-openpyxl is missing (scripts/packages.txt)')
book = openpyxl.load_workbook(sys.argv[1])
sheets = []
for sheet in book.worksheets:
    rows = []
    for row in sheet.iter_rows(min_row=1, min_col=1, max_row=sheet.max_row,
                               max_col=sheet.max_column):
        rows.append([{'empty': c.value is None, 'value': '' if c.value is None else str(c.value),
                      'type': c.data_type, 'format': c.number_format} for c in row])
    sheets.append({'name': sheet.title, 'rows': rows})
print(json.dumps({'sheets': sheets, 'active': book.index(book.active)}))
)");
    TOpenpyxlBook book;
    // Output that is not JSON gives an empty object, and so a book without sheets and with Active
    // 0; check the number of sheets before indexing them.
    const QJsonObject root = QJsonDocument::fromJson(RunPython(script, {File})).object();
    book.Active = root.value("active").toInt();
    for (const QJsonValue& s : root.value("sheets").toArray()) {
        TOpenpyxlSheet sheet;
        sheet.Name = s.toObject().value("name").toString();
        for (const QJsonValue& r : s.toObject().value("rows").toArray()) {
            std::vector<TOpenpyxlCell> row;
            for (const QJsonValue& c : r.toArray()) {
                const QJsonObject cell = c.toObject();
                row.push_back({cell.value("empty").toBool(), cell.value("value").toString(),
                               cell.value("type").toString(), cell.value("format").toString()});
            }
            sheet.Rows.push_back(std::move(row));
        }
        book.Sheets.push_back(std::move(sheet));
    }
    return book;
}

std::vector<std::vector<QString>> OpenpyxlValues(const TOpenpyxlSheet& Sheet)
{
    std::vector<std::vector<QString>> values;
    for (const auto& row : Sheet.Rows) {
        std::vector<QString> texts;
        for (const TOpenpyxlCell& cell : row)
            texts.push_back(cell.Value);
        values.push_back(std::move(texts));
    }
    return values;
}

std::vector<std::vector<QString>> ReadWithCsv(const QString& File, QChar Separator,
                                              const char* Encoding)
{
    // newline='' leaves line ends to the csv module, which needs them unchanged to read line
    // breaks inside quoted fields.
    const QByteArray json = RunPython(QStringLiteral(R"(
import csv, json, sys
with open(sys.argv[1], newline='', encoding=sys.argv[3]) as f:
    print(json.dumps(list(csv.reader(f, delimiter=sys.argv[2]))))
)"),
                                      {File, QString(Separator), QString::fromLatin1(Encoding)});
    std::vector<std::vector<QString>> rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(json).array()) {
        std::vector<QString> values;
        for (const QJsonValue& value : row.toArray())
            values.push_back(value.toString());
        rows.push_back(values);
    }
    return rows;
}

} // namespace mrltest

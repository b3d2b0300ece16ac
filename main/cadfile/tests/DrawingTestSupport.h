#pragma once

// Whole projects through the reader-writer: save a drawing (root record down), load the bytes
// into a new drawing, and describe a drawing's objects attribute by attribute, so a round trip
// can be compared object by object and not only by the bytes it writes again.

#include "CadFileTestSupport.h"

#include "files/KvnFiles.h"
#include "platform/rtl/SysUtils.h"
#include "tests/testmain/TestSupport.h"

#include <functional>

class TDrawing;
class TFigurObject;

namespace cadtest {

std::unique_ptr<TDrawing> NewDrawing();
// Every object of the project's library types and pages, one line each.
QStringList DescribeDrawing(const TDrawing& ADrawing);
// The objects of one library type or page, as DescribeDrawing gives them.
void DescribeFigure(QStringList& AOut, const TFigurObject& AFigure);
// The objects of both drawings, line by line; the first lines that differ are named.
void ExpectSameObjects(const TDrawing& AExpected, const TDrawing& AActual);

// The database rows of a project as a test keeps them (the component database's object in the
// program); Collectable off makes collecting the columns fail.
class TTestDatabaseData : public TObject, public IProjectDatabaseData {
public:
    void SetColumns(const QStringList& AColumns) override { Columns = AColumns; }
    void SetAssignedFields(const String& AFields) override { Assigned = AFields; }
    void AddRow(const String& ARow) override { Rows << ARow; }
    bool CollectSaveColumns(QStringList& AColumns) override
    {
        AColumns = Columns;
        return Collectable;
    }
    String AssignedFields(const QStringList& AColumns) const override
    {
        return AColumns.isEmpty() ? String() : Assigned;
    }
    int RowCount() const override { return int(Rows.size()); }
    String RowText(int ARow, const QStringList& AColumns) const override
    {
        return AColumns.isEmpty() ? String() : Rows.at(ARow - 1);
    }
    QStringList Columns;
    String Assigned;
    QStringList Rows;
    bool Collectable = true;
};

// A one-line record of kind AKind (".PadShape") with start code AStart and only a text field,
// added to a definition's load format.
void AddTextRecord(QString& ADefinition, const QString& AKind, const QString& AStart);

class DrawingFileTest : public CadFileTest {
protected:
    DrawingFileTest();
    // Writes the whole project, record by record or (ABuffered) in the blocks of a file save;
    // the file's bytes.
    QByteArray Save(TDrawing& ADrawing, const QString& AName, bool ABuffered = false);
    // Reads the file line by line into the drawing, then what a load does at its end.
    void Load(TDrawing& ADrawing, const QString& AName, const QString& AVersion = "V17.0");
    // A reader-writer on the program's definition changed for a test: AEdit rewrites its text,
    // ASingleCommands go to the end of [SingleCommands]. It replaces FIo.
    void UseDefinition(const QStringList& ASingleCommands,
                       const std::function<void(QString&)>& AEdit = {});
    // Lines fed to the reader as they stand.
    void Feed(TDrawing& ADrawing, const QStringList& ALines, const QString& AVersion = "V17.0");

    mrltest::TempDir FDir;
};

} // namespace cadtest

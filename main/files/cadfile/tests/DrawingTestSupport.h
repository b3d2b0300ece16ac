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

namespace cadtest {

std::unique_ptr<TDrawing> NewDrawing();
// Every object of the project's library types and pages, one line each.
QStringList DescribeDrawing(const TDrawing& ADrawing);
// The objects of both drawings, line by line; the first lines that differ are named.
void ExpectSameObjects(const TDrawing& AExpected, const TDrawing& AActual);

class DrawingFileTest : public CadFileTest {
protected:
    DrawingFileTest();
    // Writes the whole project; the file's bytes.
    QByteArray Save(TDrawing& ADrawing, const QString& AName);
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

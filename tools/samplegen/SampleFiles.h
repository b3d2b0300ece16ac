#pragma once

// Writes the sample symbol library and the sample project through the program's own writer:
// data/Symbols/<type>.SYM, the rail end data/SGSIGNAL.SYM and data/Samples/MotorStarter.PRO below
// a data folder, with the save clock fixed to the sample's moment and no backups, so the same
// program writes the same bytes.
// The caller provides the settings, texts and stroke font the program runs with.

#include "platform/rtl/Types.h"

#include <QStringList>

class TDrawing;
class TIoCadFile;

namespace samplegen {

// Where the files lie below the data folder.
QString SampleProjectFile();
QString SampleSymbolFolder();
// The program's parts list template (the templates folder of a first start).
QString PartsListTemplateFile();
// The standard new project (the templates folder of a first start is the program folder) and
// the normal page template.
QString NewProjectTemplateFile();
QString NormalPageTemplateFile();
// The project generator's template (the data-template folder of a first start).
QString GeneratorTemplateFile();
// The panel designer's kit: its symbol folder and its template.
QString PanelKitSymbolFolder();
QString PanelTemplateFile();

// The files written, relative to ADataFolder (the symbols first, then the project and the
// template); an error
// naming the file when one could not be written.
struct TSampleFiles {
    QStringList Files;
    QString Error;
};
TSampleFiles WriteSampleFiles(TIoCadFile& AIo, const QString& ADataFolder);

// Saves AProject as the sample project below ADataFolder, as WriteSampleFiles does; true when
// written.
bool SaveSampleProject(TIoCadFile& AIo, TDrawing& AProject, const QString& ADataFolder);

} // namespace samplegen

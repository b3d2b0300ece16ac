#pragma once
// The drawing of a whole diagram for another plug-in, without a form: the lines as comma texts,
// laid out, split by pages and drawn into a new document of the program it is given.

#include "plugins/singleline/core/SLDModel.h"

#include "libraries/automation/abi/AllInterfaces.h"

#include <functional>

namespace sld {

struct TSLDExportCall {
    kvn::IKvnApplication* App = nullptr;
    String Connections, Data;
    int StartX = 0, StartY = 0, SpaceWidth = 30000, SpaceHeight = 7500;
    int PageWidth = 0, PageHeight = 0;
    bool NameVisible = true, TypeVisible = true;
    int FunctionMode = 1;
    bool MergeRepeated = false;
    int TextSelector = 0;
    String Separator, FeedName, PageSize;
    // The program is interactive: the collected messages are shown as one box.
    bool Interactive = false;
};

// Where the export's messages go besides the log; the plug-in shows them as one box.
using TSLDExportLog = std::function<void(const String&)>;
void SetSLDExportLog(TSLDExportLog log);
void SetSLDExportMessageBox(TSLDExportLog box);

// The next multiple of the grid above the value (one step further when already a multiple).
int SnapAbove(int value, int grid);
// The value when a multiple of the grid, else the next multiple above.
int SnapUnlessMultiple(int value, int grid);

// One data line of the export's format; raises ESLDError naming the line when it has no number.
TSymbolData ParseExportDataLine(const String& line, int lineNo, int selector);
// The lists and the feeder tree of the export's texts (the root added unless the first data
// line ends with ":").
void LoadExportLines(TSLDModel& model, const QStringList& data, const QStringList& connections,
                     int selector);

// Lays out and draws; never throws: a failure is logged and answers false.
bool DrawInAutomation(const TSLDExportCall& call, const TSLDTexts& texts);

// The version of the library file from its sidecar "<file>.ver" ("FileVersion" of [Version]):
// "0" without file or version data.
String SLDVersionOfFile(const String& path);

inline String SLDDummyName()
{
    return QStringLiteral("SLDDummy");
}

} // namespace sld

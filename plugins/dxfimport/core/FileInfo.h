#pragma once

// What the import dialog tells about a drawing before it is imported: the kind of file and the
// program that wrote it, and the parts that can be imported (the drawing extents, the calculated
// extents, every displayed viewport of every layout, every named view).

#include "ImportUtils.h"

#include "plugins/dxfimport/source/DxfSource.h"

#include <functional>
#include <vector>

namespace dxfimport {

struct TViewInfo {
    String Hint; // the entry's tooltip, several lines
    TViews Views;
};
struct TViewEntry {
    String Caption;
    TViewInfo Info;
};
using TViewList = std::vector<TViewEntry>;

// The name of a saved file-type code; "(unknown)" for a code not in the table.
String FileTypeName(int AFileType);
// "Import <kind> file", with the writing program in parentheses when it is not ACAD; for a
// folder project "Import <n> files" with the number of files of the drawing's extension.
String FileInfoText(TDxfSourceDocument* ADocument, const String& AFileName, bool AFolderIsProject);
// The views of the drawing in the dialog's order, equal neighbours told apart.
TViewList FileInfoViews(TDxfSourceDocument& ADocument);

// The dialog's file information, worked out only when asked and once per file; a failure is kept
// for the caller to show, never raised.
class TGetFileInfoObj {
public:
    using TInfoFunc = std::function<String(const String& AFileName)>;
    using TSetInfo = std::function<void(const String& AInfo)>;
    TGetFileInfoObj(const String& AFileName, TSetInfo ASetInfo, TInfoFunc AGetInfo);

    void Execute();
    const String& Info() const { return FInfo; }
    const String& LastExceptionClass() const { return FLastExceptionClass; }
    const String& LastExceptionMessage() const { return FLastExceptionMessage; }
    bool Failed() const { return !FLastExceptionClass.isEmpty(); }
    int Runs() const { return FRuns; }

private:
    TInfoFunc FGetFileInfoFunc;
    TSetInfo FSetInfo;
    String FFilename, FExecutedFilename, FInfo;
    String FLastExceptionClass, FLastExceptionMessage;
    int FRuns = 0;
};

} // namespace dxfimport

#pragma once

// The editor's command line: "/" or "-" and a known switch (any case). Value switches take the
// rest of their argument, one ":" dropped, case kept; the first argument that is no switch (an
// absolute path too) is the mapping file and wins over MAP. "-" with an unknown name ("-SILENT")
// is ignored.

#include "platform/rtl/Types.h"

#include <QStringList>

namespace mapeditor {

struct TNordeckCommandLine {
    String MapFile;
    String Drawing;
    qint64 WindowHandle = 0; // 0: nobody to answer
    bool Help = false;
    bool Export = false;
};

TNordeckCommandLine ParseNordeckCommandLine(const QStringList& AArguments);

} // namespace mapeditor

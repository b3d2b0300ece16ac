#pragma once

// The built program folder (its English texts) and the error boxes of the file layer collected,
// for one test.

#include "files/IoUserInterface.h"
#include "foundation/ProgramState.h"

#include <QStringList>

namespace conntest {

class TMessageScope {
public:
    TMessageScope() : FOldFolder(ProgramFolder()), FOldIo(IoUserInterface())
    {
        SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR") + u'/');
        TIoUserInterface ui;
        ui.ErrorBox = [this](const String& AText) { Errors << AText; };
        SetIoUserInterface(ui);
    }
    ~TMessageScope()
    {
        SetIoUserInterface(FOldIo);
        SetProgramFolder(FOldFolder);
    }
    TMessageScope(const TMessageScope&) = delete;
    TMessageScope& operator=(const TMessageScope&) = delete;

    QStringList Errors;

private:
    String FOldFolder;
    TIoUserInterface FOldIo;
};

} // namespace conntest

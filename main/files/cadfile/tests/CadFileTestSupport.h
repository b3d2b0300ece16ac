#pragma once

// The program's own reader-writer on the shipped definition, with the program folder set to the
// built one and the file layer's messages collected.

#include "files/IoUserInterface.h"
#include "files/cadfile/IoCadFile.h"
#include "foundation/ProgramState.h"

#include <gtest/gtest.h>

#include <memory>

namespace cadtest {

class CadFileTest : public ::testing::Test {
protected:
    CadFileTest()
    {
        FOldFolder = ProgramFolder();
        SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR") + u'/');
        TIoUserInterface callbacks;
        callbacks.MessageBox = [this](const QString& AText) { FMessages.append(AText); };
        callbacks.ShowWarnings = [this](const QString&, const TStrings* ALines) {
            FWarnings = ALines->Count() > 0 ? ALines->Strings(ALines->Count() - 1) : QString();
        };
        SetIoUserInterface(callbacks);
        FIo = std::make_unique<TIoCadFile>(QStringLiteral("DEF.SYM"), true, false, ProgramFolder(),
                                           QString());
    }
    ~CadFileTest() override
    {
        FIo.reset();
        SetIoUserInterface(TIoUserInterface());
        SetProgramFolder(FOldFolder);
    }

    std::unique_ptr<TIoCadFile> FIo;
    QStringList FMessages;
    QString FWarnings;
    QString FOldFolder;
};

} // namespace cadtest

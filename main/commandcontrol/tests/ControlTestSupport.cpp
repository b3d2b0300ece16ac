/*
 * Points the process-wide program and home folders at test locations and swaps the command
 * transport for one that records into vectors. Both classes undo their change on destruction, so
 * an instance must live as long as the code that relies on it.
 */
#include "ControlTestSupport.h"

#include "foundation/Language.h"
#include "foundation/ProgramState.h"

namespace controltest {

TProgramFolder::TProgramFolder() : FOldProgram(ProgramFolder()), FOldHome(HomeFolder())
{
    SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR") + u'/');
    SetHomeFolder(Home());
    ReloadLanguage(Home());
}

TProgramFolder::~TProgramFolder()
{
    UnloadLanguageLibraries();
    SetProgramFolder(FOldProgram);
    SetHomeFolder(FOldHome);
}

TRecordingTransport::TRecordingTransport()
{
    TCmdMsgTransport Transport;
    Transport.Post = [this](TWindowHandle AWindow, uint32_t AMsg, intptr_t AW, intptr_t AL) {
        Posted.push_back({AWindow, AMsg, AW, AL});
        return true;
    };
    Transport.Send = [this](TWindowHandle AWindow, uint32_t AMsg, intptr_t AW, intptr_t AL, int) {
        Sent.push_back({AWindow, AMsg, AW, AL});
        return true;
    };
    Transport.FindWindow = [this](const String& AClass, const String& ACaption) {
        return Found && AClass == u"TMainForm" && ACaption == u"KvnMcs" ? TWindowHandle(77) : 0;
    };
    SetCmdMsgTransport(std::move(Transport));
}

TRecordingTransport::~TRecordingTransport()
{
    // The installed lambdas capture this, so they have to be dropped before the vectors they write
    // to are destroyed.
    SetCmdMsgTransport({});
}

} // namespace controltest

#pragma once
// The program folder of the build (ORMID.so and the English texts) with a fresh home folder, and a
// transport that records what the command control posts and sends.

#include "commandcontrol/CmdCtrl.h"

#include "tests/testmain/TestSupport.h"

#include <vector>

namespace controltest {

class TProgramFolder {
public:
    TProgramFolder();
    ~TProgramFolder();
    TProgramFolder(const TProgramFolder&) = delete;
    TProgramFolder& operator=(const TProgramFolder&) = delete;
    String Home() const { return FHome.Path() + u'/'; }
    const mrltest::TempDir& HomeDir() const { return FHome; }

private:
    mrltest::TempDir FHome;
    String FOldProgram;
    String FOldHome;
};

struct TPosted {
    TWindowHandle Window;
    uint32_t Msg;
    intptr_t WParam;
    intptr_t LParam;
    bool operator==(const TPosted&) const = default;
};

// Installs itself as the transport; an outside program window 77 is found when Found is set.
class TRecordingTransport {
public:
    TRecordingTransport();
    ~TRecordingTransport();
    std::vector<TPosted> Posted;
    std::vector<TPosted> Sent;
    bool Found = true;
};

} // namespace controltest

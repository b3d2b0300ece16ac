#pragma once
// The real program in process for the drawing tests: a diagram goes into a document of its
// own beside the project, so the program keeps several documents open.

#include "commandcontrol/CmdCtrl.h"
#include "main/automation/oldapp/tests/OldAppFixture.h"

namespace sldtest {

struct TProgramFixture : oldapptest::OldAppFixture {
    void SetUp() override
    {
        OldAppFixture::SetUp();
        TCmdStatus status = CmdCtrl()->Status();
        status[0] |= ps_MDIAppl;
        CmdCtrl()->SetStatus(status);
    }
};

} // namespace sldtest

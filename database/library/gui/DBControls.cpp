#include "database/library/gui/DBControls.h"

#include "foundation/ProgramState.h"
#include "foundation/gui/UiHelpers.h"

bool IsCtrlKeyDown()
{
    return IsCtrlDown();
}

double GetScreenScale()
{
    return ScreenScaleFactor();
}

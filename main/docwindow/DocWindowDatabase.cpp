#include "docwindow/DocWindow.h"

#include "docwindow/DocWindowServices.h"
#include "libraries/commands/cmddecl/CmdDecl.h"

void TDocWindow::FunctionsDbUpdateClick(QObject* Sender)
{
    if (Allowed(ci_FunctionsDBUpdate, Sender) && HasDatabaseCommandServices())
        DatabaseCommandServices().UpdateFromDatabase(*this, false);
}

#include "docwindow/DocWindow.h"

#include "docwindow/DocWindowServices.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "mainwindow/control/CmdCtrl.h"
#include "platform/rtl/Exceptions.h"
#include "uikit/core/Dialogs.h"

namespace {

constexpr Word txWriteCmdIds = 1754;

} // namespace

void TDocWindow::FunctionsDbUpdateClick(QObject* Sender)
{
    if (Allowed(ci_FunctionsDBUpdate, Sender) && HasDatabaseCommandServices())
        DatabaseCommandServices().UpdateFromDatabase(*this, false);
}

void TDocWindow::FunctionsExchangeArtFieldsClick(QObject* Sender)
{
    const TDatabaseCommandServices& services = DatabaseCommandServices();
    if (Allowed(ci_FunctionsExchangeArtFields, Sender) && services.ExchangeArtFields &&
        services.ExchangeArtFields(*this))
        FileHasChanged();
}

void TDocWindow::FunctionsWriteCmdIdsFileClick(QObject* Sender)
{
    if (!Allowed(ci_FunctionsWriteCmdIdsFile, Sender) || !CmdCtrl())
        return;
    if (AskYesNo(ProgramTitle(), GetLanguageText(txWriteCmdIds), mtConfirmation, true) != 1)
        return;
    try {
        CmdCtrl()->WriteCmdIdsFile(HomeFolder());
    } catch (const Exception& E) {
        ErrorMessageBox(E.Message());
    }
}

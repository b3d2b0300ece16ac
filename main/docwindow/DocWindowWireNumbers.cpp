// The window's wire-number command and its PLC menu commands: they run the registered services
// and bring the window up to date afterwards.

#include "commandcontrol/DispatchedHandlers.h"
#include "commandcontrol/DocumentWindow.h"
#include "document/DocPage.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/DocWindowServices.h"
#include "libraries/commands/cmddecl/CmdDecl.h"

namespace {

// The document window's handlers this file calls by name.
const TDispatchedDocHandler FunctionsUpdateRefClickHandler("FunctionsUpdateRefClick");

} // namespace

namespace {

// The dialog lives in a function-local static, built at the first call, so a caller running during
// program start-up already finds it constructed. The reference lets SetWireNumberDialog assign to
// the same object that WireNumbers later tests and calls.
TWireNumberDialog& GWireNumberDialog()
{
    static TWireNumberDialog Dialog;
    return Dialog;
}

// Runs in a fixed order: permission from the host, the user's choice, clearing the selection,
// numbering, redrawing. The first three exits leave the window's selection as it was.
void WireNumbers(TDocWindow& AWindow, QObject* ASender)
{
    IDocWindowHost* host = DocWindowHost();
    // The host is asked first, even when no services are registered. Without a host that question
    // is skipped and only the services decide.
    if ((host && !host->DoStandardOnClick(ci_FunctionsWireNumbers, ASender)) ||
        !HasWireNumberPlcServices())
        return;
    // Without the dialog the whole project is numbered with its present settings.
    TWireNumberChoice choice;
    choice.Button = TWireNumberChoice::All;
    if (GWireNumberDialog())
        choice = GWireNumberDialog()(AWindow);
    // Cancel leaves before the selection is touched. Close goes on: it numbers nothing, but the
    // selection is cleared and the window redrawn.
    if (choice.Button == TWireNumberChoice::Cancel)
        return;
    AWindow.ClearSelectStatus(true);
    const TWireNumberPlcServices& services = WireNumberPlcServices();
    switch (choice.Button) {
    case TWireNumberChoice::Pages:
        // An empty list must not reach the service as a null pointer would, since null stands for
        // the whole project. Choosing no pages therefore numbers nothing.
        if (!choice.ChosenPages.empty())
            services.GenerateWireNumbers(AWindow, &choice.ChosenPages);
        break;
    case TWireNumberChoice::Page:
        if (TDocPage* page = AWindow.CurPage()) {
            const std::vector<TDocPage*> pages{page};
            // The list is a local, so its address is good only for the duration of this call.
            services.GenerateWireNumbers(AWindow, &pages);
        }
        break;
    case TWireNumberChoice::All:
        // The follow-up is optional and runs only after the numbering has returned true, before
        // the redraw below.
        if (services.GenerateWireNumbers(AWindow, nullptr) && choice.AfterAllPages)
            choice.AfterAllPages();
        break;
    case TWireNumberChoice::Close:
    case TWireNumberChoice::Cancel:
        break;
    }
    AWindow.Redraw();
}

// Serves two menu commands that differ only in ATransfer, which is handed on to the dialog. A
// false result from the dialog means the file is not marked as changed and nothing is redrawn.
void PlcAddresses(TDocWindow& AWindow, QObject* ASender, bool ATransfer)
{
    if (!HasWireNumberPlcServices() || !WireNumberPlcServices().ShowPlcAddressDialog)
        return;
    if (WireNumberPlcServices().ShowPlcAddressDialog(AWindow, ATransfer)) {
        AWindow.FileHasChanged();
        // The reference update goes through the handler registered under its name, and comes
        // before the redraw so that the picture shows its result.
        CallDocHandler(&AWindow, FunctionsUpdateRefClickHandler, ASender);
        AWindow.Redraw();
    }
}

// ACommand is a plain function pointer, so a lambda passed here may not capture anything. That is
// why the two address commands write their true or false inside the lambda body.
void Register(const char* AName, void (*ACommand)(TDocWindow&, QObject*))
{
    RegisterDocHandler(String::fromLatin1(AName),
                       [ACommand](IDocumentWindow& AWindow, QObject* ASender, const QVariantList&) {
                           // A document window of another class is passed over silently.
                           if (auto* Window = dynamic_cast<TDocWindow*>(&AWindow))
                               ACommand(*Window, ASender);
                       });
}

} // namespace

// Replaces the dialog set before. Setting an empty one makes WireNumbers number the whole project
// without asking.
void SetWireNumberDialog(TWireNumberDialog ADialog)
{
    GWireNumberDialog() = std::move(ADialog);
}

// The services are looked up when a command runs, not here, so they may be registered after the
// commands.
void RegisterWireNumberPlcCommands()
{
    Register("FunctionsWireNumbersClick", &WireNumbers);
    Register("PLCTransferPLCAdressesClick",
             [](TDocWindow& AWindow, QObject* ASender) { PlcAddresses(AWindow, ASender, true); });
    Register("PLCReaddressReferenceSymbolsClick",
             [](TDocWindow& AWindow, QObject* ASender) { PlcAddresses(AWindow, ASender, false); });
    Register("PLCDefineIOStatusTypesClick", [](TDocWindow& AWindow, QObject*) {
        if (HasWireNumberPlcServices() && WireNumberPlcServices().ShowStatusTypeDialog)
            WireNumberPlcServices().ShowStatusTypeDialog(AWindow);
    });
}

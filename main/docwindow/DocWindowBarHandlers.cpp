/*
 * Maps handler names to small functions that act on a document window, so a caller needs only a
 * name, a sender and a list of arguments. RegisterBarHandlers enters the names through Register,
 * which wraps a function in a lambda that turns the general IDocumentWindow into a TDocWindow. The
 * functions keep no state of their own: they unpack the arguments and pass the work to the window
 * or its host. The names are known only after RegisterBarHandlers has run.
 */
#include "commandcontrol/DocumentWindow.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/RegisterDocWindow.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "foundation/SharedTypes.h"
#include "libraries/commands/cmddecl/CmdDecl.h"

namespace {

using TBarHandler = void (*)(TDocWindow&, QObject*, const QVariantList&);

void Register(const char* AName, TBarHandler AHandler)
{
    // A window of another class fails the dynamic_cast, and the call then does nothing.
    RegisterDocHandler(
        String::fromLatin1(AName),
        [AHandler](IDocumentWindow& AWindow, QObject* ASender, const QVariantList& AArgs) {
            if (auto* Window = dynamic_cast<TDocWindow*>(&AWindow))
                AHandler(*Window, ASender, AArgs);
        });
}

// A value the bar read back is taken by the current object kind's command; the pipe styles
// carry arrows.
void SpeedBoxChange(TDocWindow& AWindow, QObject*, const QVariantList&)
{
    AWindow.HandleCommand(cf_Change, mbLeft);
    IDocWindowHost* Host = DocWindowHost();
    if (Host && OemType() == oem_Dravo) {
        Integer Width = 0, Color = 0, Style = 0;
        Host->GetLineSpeedBar(Width, Color, Style);
        // The range test relies on the order in which the ls_ values are declared.
        if (Style >= ls_Dravo_5_01 && Style <= ls_custom_pattern)
            Host->SetActionChecked(ci_FunctionsWithArrow, true);
    }
    AWindow.FocusWindow();
}

// The angle boxes rotate to their angle (false) or by a step (true).
void RotateCurrentObject(TDocWindow& AWindow, QObject*, const QVariantList& AArgs)
{
    // Without an argument, value(0) is an invalid QVariant and reads as false: rotate to the
    // angle.
    AWindow.RotateCurrentObject(AArgs.value(0).toBool());
}

// Only a symbol being designed has these texts; symbol design is not in the program yet.
void SymbolTextChange(TDocWindow& AWindow, QObject*, const QVariantList& AArgs)
{
    if (!AWindow.InDesignSymbol())
        return;
    LogMessage(QStringLiteral("The symbol's text %1 is not changed: symbol design is not "
                              "available")
                   .arg(AArgs.value(0).toInt()));
}

void SetLastHeightCoteValue(TDocWindow& AWindow, QObject*, const QVariantList& AArgs)
{
    // A missing argument is passed on as -1, not as 0.
    AWindow.SetLastHeightCoteValue(AArgs.value(0, -1).toInt());
}

void EditDataClick(TDocWindow& AWindow, QObject* ASender, const QVariantList&)
{
    IDocWindowHost* Host = DocWindowHost();
    // With a host, a false answer ends the click here; without a host the command runs directly.
    if (Host && !Host->DoStandardOnClick(ci_EditData, ASender))
        return;
    AWindow.HandleCommand(cf_Data, mbLeft);
}

void FocusWindow(TDocWindow& AWindow, QObject*, const QVariantList&)
{
    AWindow.FocusWindow();
}

} // namespace

void RegisterBarHandlers()
{
    Register("SpeedBoxChange", &SpeedBoxChange);
    Register("RotateCurrentObject", &RotateCurrentObject);
    Register("SymbolTextChange", &SymbolTextChange);
    Register("SetLastHeightCoteValue", &SetLastHeightCoteValue);
    Register("EditDataClick", &EditDataClick);
    Register("FocusWindow", &FocusWindow);
}

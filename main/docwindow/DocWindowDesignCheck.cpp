/*
 * Connects the window with the design check services: a separate check window, and an online check
 * object that the window keeps in FOnlineDesignCheck. Changes to the online check pass through
 * SetOnlineDesignChecks, which creates the object on first use and then repaints or recalculates.
 * Without registered services these calls do nothing.
 */
#include "docwindow/DocWindow.h"

#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "model/MainObject.h"

void TDocWindow::FunctionsDesignCheckClick(QObject* Sender)
{
    if (Allowed(ci_FunctionsDesignCheck, Sender))
        ActivateDesignCheckWindow(false);
}

void TDocWindow::ActivateDesignCheckWindow(bool ADoUpdate)
{
    if (!HasDesignCheckServices())
        return;
    ClearSelectStatus(true);
    DesignCheckServices().ShowWindow(*this, ADoUpdate);
}

void TDocWindow::ActivateOnlineDesignCheck()
{
    SetOnlineDesignChecks(nullptr, true);
}

void TDocWindow::SetOnlineDesignChecks(const TDesignCheckOptions* AOptions, bool AForceUpdate)
{
    if (!HasDesignCheckServices())
        return;
    const TDesignCheckServices& services = DesignCheckServices();
    if (!FOnlineDesignCheck)
        FOnlineDesignCheck = services.CreateOnlineCheck(*this);
    // A true result leads to a repaint alone, even with AForceUpdate set; the full update is
    // forced only when SetOptions returns false.
    if (services.SetOptions(*FOnlineDesignCheck, AOptions))
        RepaintFormAndCursor();
    else if (AForceUpdate)
        OnlineDesignCheckUpdateAll(nullptr);
}

void TDocWindow::OnlineDesignCheckUpdateAll(QObject*)
{
    if (!FOnlineDesignCheck || !HasDesignCheckServices())
        return;
    // Switched off, the check is reset rather than left alone, and the repaint below follows in
    // both cases.
    if (Defs() && Defs()->OnlineDesignCheckOn())
        DesignCheckServices().UpdateAll(*FOnlineDesignCheck);
    else
        DesignCheckServices().ResetAll(*FOnlineDesignCheck);
    RepaintFormAndCursor();
}

void TDocWindow::PopupDontShowWarningTypesClick(const TStatusObject* AMarked)
{
    if (!AMarked || !HasDesignCheckServices() || AMarked->WarningsAndErrors().FKind == wkNone)
        return;
    const TDesignCheckKind kind = AMarked->WarningsAndErrors().FDesignCheckOption;
    if (kind == dck_None)
        return;
    // The kind is excluded first, so that the forced update after it already runs with the
    // exclusion.
    DesignCheckServices().ExcludeOnlineKind(kind);
    SetOnlineDesignChecks(nullptr, true);
}

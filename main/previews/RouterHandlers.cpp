/*
 * Connects the router commands of the main window to the TRouter of the document window that
 * receives them. RegisterRouterHandlers pairs each handler name with a small action on a router,
 * and RegisterSwitch wraps that action in the shared steps: the host's standard click handling,
 * the lookup of a live router and the reading of the checked state. A click that finds no router
 * ends after the host's part, so the actions can count on a valid reference.
 */
#include "commandcontrol/DocumentWindow.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "foundation/SharedTypes.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "previews/RegisterPreviews.h"
#include "previews/Router.h"

#include <QAction>

#include <functional>

namespace {

// The router switches of the main window act on the window's live router only; the options
// byte and the actions are the main window's.
using TSwitch = std::function<void(TRouter&, bool AChecked)>;

void RegisterSwitch(const char* AName, int ACmdId, TSwitch ASwitch)
{
    RegisterDocHandler(String::fromLatin1(AName), [ACmdId, ASwitch = std::move(ASwitch)](
                                                      IDocumentWindow& AWindow, QObject* ASender,
                                                      const QVariantList&) {
        IDocWindowHost* Host = DocWindowHost();
        // The host goes first, and a false result ends the click before the router is touched.
        // With no host the step is skipped and the router is still served.
        if (Host && !Host->DoStandardOnClick(ACmdId, ASender))
            return;
        auto* Window = dynamic_cast<TDocWindow*>(&AWindow);
        TRouter* Router = Window ? Window->Router() : nullptr;
        if (!Router)
            return;
        const auto* Action = qobject_cast<const QAction*>(ASender);
        // The sender's own state wins. If the sender is not an action, the host is asked by
        // command id, and with neither of them Checked is false.
        const bool Checked = Action ? Action->isChecked() : Host && Host->ActionChecked(ACmdId);
        ASwitch(*Router, Checked);
    });
}

} // namespace

void RegisterRouterHandlers()
{
    RegisterSwitch("RouterOnlyIfAllClick", ci_RouterOnlyIfAll, [](TRouter& R, bool AChecked) {
        // The switch method takes no target value, so it is called only when flag and action
        // differ. With the flag set and the action checked nothing happens.
        if (R.Flag(rt_OnlyIfAll) != AChecked)
            R.SwitchOnlyIfAll();
    });
    RegisterSwitch("RouterClosestOnlyClick", ci_RouterClosestOnly, [](TRouter& R, bool AChecked) {
        if (R.Flag(rt_ClosLineDirOnly) != AChecked)
            R.SwitchCloseOnly();
    });
    RegisterSwitch("RouterHorizontalClick", ci_RouterHorizontal,
                   [](TRouter& R, bool AChecked) { R.SwitchHorizontal(AChecked); });
    RegisterSwitch("RouterVerticalClick", ci_RouterVertical,
                   [](TRouter& R, bool AChecked) { R.SwitchVertical(AChecked); });
    RegisterSwitch("RouterLeftClick", ci_RouterLeft,
                   [](TRouter& R, bool AChecked) { R.SwitchLeft(AChecked); });
    RegisterSwitch("RouterRightClick", ci_RouterRight,
                   [](TRouter& R, bool AChecked) { R.SwitchRight(AChecked); });
    RegisterSwitch("RouterUpClick", ci_RouterUp,
                   [](TRouter& R, bool AChecked) { R.SwitchUp(AChecked); });
    RegisterSwitch("RouterDownClick", ci_RouterDown,
                   [](TRouter& R, bool AChecked) { R.SwitchDown(AChecked); });
    // This action and the next ignore the checked state, so each click counts.
    RegisterSwitch("RouterSkipLineClick", ci_RouterSkipLine,
                   [](TRouter& R, bool) { R.IncSkipCount(); });
    RegisterSwitch("RouterInversOrderClick", ci_RouterInversOrder,
                   [](TRouter& R, bool) { R.SwitchOrder(); });
    const struct {
        const char* Name;
        int CmdId;
        TStraightDir Dir;
    } Straight[] = {{"RouterStraightHorizontalClick", ci_RouterStraightHorizontal, sd_Horizontal},
                    {"RouterStraightVerticalClick", ci_RouterStraightVertical, sd_Vertical}};
    // Dir is copied into the lambda because the table is local to this function and the handler
    // runs after it has returned.
    for (const auto& S : Straight)
        RegisterSwitch(S.Name, S.CmdId, [Dir = S.Dir](TRouter& R, bool) { R.SetStraightDir(Dir); });
    const struct {
        const char* Name;
        int CmdId;
        TAngleDir Dir;
    } Corners[] = {{"RouterUpLeftClick", ci_RouterUpLeft, ad_UpLeft},
                   {"RouterDownLeftClick", ci_RouterDownLeft, ad_DownLeft},
                   {"RouterDownRightClick", ci_RouterDownRight, ad_DownRight},
                   {"RouterUpRightClick", ci_RouterUpRight, ad_UpRight}};
    for (const auto& C : Corners)
        RegisterSwitch(C.Name, C.CmdId, [Dir = C.Dir](TRouter& R, bool) { R.SetAngleDir(Dir); });
}

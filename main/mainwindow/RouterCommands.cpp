// The Router menu's option commands: the main window changes the check marks and the settings'
// option byte first, then the active document window switches its live router.

#include "commandcontrol/CmdCtrl.h"
#include "commandcontrol/DispatchedHandlers.h"
#include "commandcontrol/DocumentWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "mainwindow/Forwarders.h"
#include "mainwindow/MainForm.h"

#include <QAction>
#include <QHash>

namespace {

// The document window's handlers this file calls by name.
const TDispatchedDocHandler FunctionsAngledLinesClickHandler("FunctionsAngledLinesClick");
const TDispatchedDocHandler FunctionsStraightLinesClickHandler("FunctionsStraightLinesClick");

} // namespace

namespace {

enum TRouterKind {
    rk_Toggle,    // invert, set the bit(s), forward
    rk_ByteOnly,  // invert, set the bit, no forwarding
    rk_Axis,      // invert, clear the single directions, both bits, forward, closest-only
    rk_Single,    // invert, clear the axis and the other direction, both bits, forward
    rk_Inverse,   // flip the bit only, forward
    rk_Straight,  // radio: the straight direction
    rk_Corner,    // radio: the corner direction
    rk_Angled,    // invert, choose the angled or the straight line tool
    rk_CheckOnly, // invert, nothing else
};

struct TRouterRow {
    const char* Action;
    TRouterKind Kind;
    int Bits;           // the option bits the action sets
    const char* Others; // rk_Axis/rk_Single: the actions it unchecks, comma-separated
    const char* DocHandler;
    int Value; // rk_Straight, rk_Corner: the direction
};

const TRouterRow RouterRows[] = {
    {"ActRouterOnlynotConnected", rk_ByteOnly, 128, "", "", 0},
    {"ActRouterOnlyIfAll", rk_Toggle, 32, "", "RouterOnlyIfAllClick", 0},
    {"ActRouterClosestOnly", rk_Toggle, 16, "", "RouterClosestOnlyClick", 0},
    {"ActRouterHorizontal", rk_Axis, 4 | 8, "ActRouterLeft,ActRouterRight", "RouterHorizontalClick",
     0},
    {"ActRouterLeft", rk_Single, 4, "ActRouterHorizontal,ActRouterRight", "RouterLeftClick", 0},
    {"ActRouterRight", rk_Single, 8, "ActRouterHorizontal,ActRouterLeft", "RouterRightClick", 0},
    {"ActRouterVertical", rk_Axis, 1 | 2, "ActRouterUp,ActRouterDown", "RouterVerticalClick", 0},
    {"ActRouterUp", rk_Single, 1, "ActRouterVertical,ActRouterDown", "RouterUpClick", 0},
    {"ActRouterDown", rk_Single, 2, "ActRouterVertical,ActRouterUp", "RouterDownClick", 0},
    {"ActRouterInversOrder", rk_Inverse, 64, "", "RouterInversOrderClick", 0},
    {"ActRouterAngled", rk_Angled, 0, "", "", 0},
    {"ActRouterStraightHorizontal", rk_Straight, 0, "ActRouterStraightVertical",
     "RouterStraightHorizontalClick", 0},
    {"ActRouterStraightVertical", rk_Straight, 0, "ActRouterStraightHorizontal",
     "RouterStraightVerticalClick", 1},
    {"ActRouterUpLeft", rk_Corner, 0, "ActRouterDownLeft,ActRouterDownRight,ActRouterUpRight",
     "RouterUpLeftClick", 0},
    {"ActRouterDownLeft", rk_Corner, 0, "ActRouterUpLeft,ActRouterDownRight,ActRouterUpRight",
     "RouterDownLeftClick", 1},
    {"ActRouterDownRight", rk_Corner, 0, "ActRouterUpLeft,ActRouterDownLeft,ActRouterUpRight",
     "RouterDownRightClick", 2},
    {"ActRouterUpRight", rk_Corner, 0, "ActRouterUpLeft,ActRouterDownLeft,ActRouterDownRight",
     "RouterUpRightClick", 3},
    {"ActRouterPointToPoint", rk_CheckOnly, 0, "", "", 0},
};

} // namespace

std::vector<String> RouterDocHandlerNames()
{
    std::vector<String> Names;
    for (const TRouterRow& Row : RouterRows)
        if (*Row.DocHandler)
            Names.push_back(QString::fromLatin1(Row.DocHandler));
    return Names;
}

namespace {

const TRouterRow* FindRouterRow(const String& AName)
{
    static const QHash<String, const TRouterRow*> ByName = [] {
        QHash<String, const TRouterRow*> R;
        for (const TRouterRow& Row : RouterRows)
            R.insert(QString::fromLatin1(Row.Action), &Row);
        return R;
    }();
    return ByName.value(AName, nullptr);
}

} // namespace

bool TMainForm::RunRouterCommand(QAction* AAction)
{
    const TRouterRow* Row = FindRouterRow(AAction->objectName());
    TDefsObject* Settings = Defs();
    if (!Row || !Settings)
        return false;
    AAction->setCheckable(Row->Kind != rk_Inverse);
    const auto Check = [this](const char* AName, bool AValue) {
        if (QAction* A = Action(AName)) {
            A->setCheckable(true);
            A->setChecked(AValue);
        }
    };
    const auto Checked = [this](const char* AName) {
        QAction* A = Action(AName);
        return A && A->isChecked();
    };
    const auto Others = [&](bool AValue) {
        for (const String& Name : QString::fromLatin1(Row->Others).split(u',', Qt::SkipEmptyParts))
            Check(Name.toLatin1().constData(), AValue);
    };
    const auto SetBits = [Settings](int ABits, bool AOn) {
        const int Status = Settings->RouterStatus();
        Settings->SetRouterStatus(Byte(AOn ? (Status | ABits) : (Status & ~ABits)));
    };
    const auto Forward = [&] {
        IDocumentWindow* Doc = ActiveDocWindow();
        const String Handler = QString::fromLatin1(Row->DocHandler);
        if (Doc && !Handler.isEmpty() && HasDocHandler(Handler))
            CallDocHandler(Doc, Handler, AAction);
    };
    const auto EnableClosestOnly = [&] {
        Enable(ci_RouterClosestOnly, "ActRouterClosestOnly",
               Checked("ActRouterHorizontal") || Checked("ActRouterVertical"));
    };
    // The check before the click comes from the option byte and the direction fields (a menu
    // has toggled the action already); the two switches without a byte keep their own.
    const int Status = Settings->RouterStatus();
    const auto Has = [Status](int ABits) { return (Status & ABits) == ABits; };
    bool Was = AAction->property("RouterChecked").toBool();
    switch (Row->Kind) {
    case rk_ByteOnly:
    case rk_Toggle:
    case rk_Axis:
        Was = Has(Row->Bits);
        break;
    case rk_Single:
        Was = Has(Row->Bits) &&
              !Has((Row->Bits == 1 || Row->Bits == 4) ? Row->Bits * 2 : Row->Bits / 2);
        break;
    case rk_Straight:
        Was = StraightDirection() == Row->Value;
        break;
    case rk_Corner:
        Was = AngleDirection() == Row->Value;
        break;
    default:
        break;
    }
    const bool Now = !Was;
    switch (Row->Kind) {
    case rk_ByteOnly:
    case rk_Toggle:
        AAction->setChecked(Now);
        SetBits(Row->Bits, Now);
        if (Row->Kind == rk_Toggle)
            Forward();
        break;
    case rk_Axis:
        AAction->setChecked(Now);
        if (Now)
            Others(false);
        SetBits(Row->Bits, Now);
        Forward();
        EnableClosestOnly();
        break;
    case rk_Single: {
        AAction->setChecked(Now);
        if (Now)
            Others(false);
        // The bit of this direction and the bit of the other one from their checks.
        const bool Horizontal = (Row->Bits & (4 | 8)) != 0;
        const char* Low = Horizontal ? "ActRouterLeft" : "ActRouterUp";
        const char* High = Horizontal ? "ActRouterRight" : "ActRouterDown";
        SetBits(Horizontal ? 4 : 1, Checked(Low));
        SetBits(Horizontal ? 8 : 2, Checked(High));
        Forward();
        EnableClosestOnly();
        break;
    }
    case rk_Inverse:
        AAction->setChecked(false);
        SetBits(64, (Settings->RouterStatus() & 64) == 0);
        Forward();
        break;
    case rk_Straight:
    case rk_Corner:
        if (!Now) {
            // Already the chosen direction: a radio item stays as it is.
            AAction->setChecked(true);
            break;
        }
        AAction->setChecked(true);
        Others(false);
        Forward();
        if (Row->Kind == rk_Straight)
            SetStraightDirection(Row->Value);
        else
            SetAngleDirection(Row->Value);
        break;
    case rk_Angled:
        AAction->setChecked(Now);
        if (IDocumentWindow* Doc = ActiveDocWindow())
            CallDocHandler(
                Doc, Now ? FunctionsAngledLinesClickHandler : FunctionsStraightLinesClickHandler,
                AAction);
        break;
    case rk_CheckOnly:
        AAction->setChecked(Now);
        break;
    }
    AAction->setProperty("RouterChecked", AAction->isChecked());
    return true;
}

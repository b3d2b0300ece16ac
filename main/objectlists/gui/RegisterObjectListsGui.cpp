/*
 * Connects the object lister and the list windows to the document window and the symbol tool
 * through their service tables. A mode number from a command goes through ShowListerForMode to
 * ShowKept, which reuses or makes a lister that is a direct child of the document window. Both the
 * lister's lock and its close handler reach one shared designation, which is found again by its
 * object name.
 */
#include "objectlists/gui/RegisterObjectListsGui.h"

#include "objectlists/gui/LoadListWindows.h"
#include "objectlists/gui/ObjectListWin.h"
#include "objectlists/gui/ObjectLister.h"

#include "designations/ReferenceIDs.h"
#include "document/Drawing.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "handlers/HandlerServices.h"

namespace {

// A document window keeps one lister of each mode; the PLC windows of the I/O data command are
// made anew each time and not kept.
const char* const ListerKind = "ObjectListerKind";

TObjectListerForm* KeptLister(TDocWindow& AWindow, TObjectListerMode AMode)
{
    // A form never marked reads as 0 here, so the mode is stored one higher and such a form
    // matches no mode.
    for (auto* F : AWindow.findChildren<TObjectListerForm*>(Qt::FindDirectChildrenOnly))
        if (F->property(ListerKind).toInt() == int(AMode) + 1)
            return F;
    return nullptr;
}

// The document window's designation for lists, which the full lister's lock uses: made when
// the project uses designations, emptied when that lister closes (its lock still points at it
// until the window is gone).
class TListsRefID : public QObject {
public:
    explicit TListsRefID(TDocWindow& AWindow) : QObject(&AWindow)
    {
        setObjectName(QStringLiteral("ListsDialogRefID"));
    }
    TObjectRefID RefID{nullptr, false};
};

TObjectRefID* ListsDialogRefID(TDocWindow& AWindow)
{
    auto* Held = AWindow.findChild<TListsRefID*>(QStringLiteral("ListsDialogRefID"),
                                                 Qt::FindDirectChildrenOnly);
    const TDrawing* D = AWindow.Drawing();
    // Once made, the holder is returned even if the project stops using designations.
    if (!Held && D && D->ReferenceIDs() && D->ReferenceIDs()->InUse())
        Held = new TListsRefID(AWindow);
    return Held ? &Held->RefID : nullptr;
}

void ShowKept(TDocWindow& AWindow, TObjectListerMode AMode, objlister::TObjectListerView AView)
{
    if (TObjectListerForm* Other =
            KeptLister(AWindow, AMode == omFull ? omSelectedSymbols : omFull))
        Other->hide();
    TObjectListerForm* Form = KeptLister(AWindow, AMode);
    ShowObjectLister(AWindow, Form, AView, AMode == omFull ? ListsDialogRefID(AWindow) : nullptr);
    // Form is null the first time and is set by the call above, so it can be marked only now.
    Form->setProperty(ListerKind, int(AMode) + 1);
    if (AMode == omFull)
        Form->OnFormClose = [&AWindow](TObjectListerForm*) {
            if (auto* Held = AWindow.findChild<TListsRefID*>(QStringLiteral("ListsDialogRefID"),
                                                             Qt::FindDirectChildrenOnly))
                Held->RefID.Clear();
        };
}

void ShowListerForMode(TDocWindow& AWindow, int AMode)
{
    using namespace objlister;
    // Mode 0 follows the selection; modes 1 and 2 open the full lister on a PLC view whatever is
    // selected.
    if (AMode == 0 &&
        TObjectListerForm::GetModeBySelectStatus(AWindow.SelectStatus()) == omSelectedSymbols)
        ShowKept(AWindow, omSelectedSymbols, lc_None);
    else
        ShowKept(AWindow, omFull, AMode == 1 ? lc_PLCIO : AMode == 2 ? lc_PLCIOref : lc_None);
}

} // namespace

void RegisterObjectListsGui()
{
    TObjectListerServices Lister;
    Lister.ShowObjectLister = &ShowListerForMode;
    Lister.WindowClosing = [](TDocWindow& AWindow) {
        qDeleteAll(AWindow.findChildren<TObjectListerForm*>(Qt::FindDirectChildrenOnly));
    };
    SetObjectListerServices(std::move(Lister));
    // Copied, changed in one entry and set again, so the symbol tool's other services stay
    // registered.
    TSymbolToolServices Tool = SymbolToolServices();
    Tool.ShowObjectLister = [](TDocWindow& AWindow, int AView) {
        ShowNewObjectLister(AWindow, objlister::TObjectListerView(AView));
    };
    SetSymbolToolServices(std::move(Tool));
    RegisterObjectListWin();
    RegisterListImportWindows();
}

#include "objectlists/gui/RegisterObjectListsGui.h"

#include "objectlists/gui/LoadListWindows.h"
#include "objectlists/gui/ObjectLister.h"

#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "handlers/HandlerServices.h"

namespace {

// A document window keeps one lister of each mode; the PLC windows of the I/O data command are
// made anew each time and not kept.
const char* const ListerKind = "ObjectListerKind";

TObjectListerForm* KeptLister(TDocWindow& AWindow, TObjectListerMode AMode)
{
    for (auto* F : AWindow.findChildren<TObjectListerForm*>(Qt::FindDirectChildrenOnly))
        if (F->property(ListerKind).toInt() == int(AMode) + 1)
            return F;
    return nullptr;
}

void ShowKept(TDocWindow& AWindow, TObjectListerMode AMode, objlister::TObjectListerView AView)
{
    if (TObjectListerForm* Other =
            KeptLister(AWindow, AMode == omFull ? omSelectedSymbols : omFull))
        Other->hide();
    TObjectListerForm* Form = KeptLister(AWindow, AMode);
    ShowObjectLister(AWindow, Form, AView, nullptr);
    Form->setProperty(ListerKind, int(AMode) + 1);
}

void ShowListerForMode(TDocWindow& AWindow, int AMode)
{
    using namespace objlister;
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
    TSymbolToolServices Tool = SymbolToolServices();
    Tool.ShowObjectLister = [](TDocWindow& AWindow, int AView) {
        ShowNewObjectLister(AWindow, objlister::TObjectListerView(AView));
    };
    SetSymbolToolServices(std::move(Tool));
    RegisterListImportWindows();
}

/*
 * Holds one program-wide set of callbacks per subsystem and passes the handlers' requests on to
 * them. A setter replaces the stored set and a getter returns a reference to it, so a later
 * registration shows through references already held. The functions that call a callback
 * themselves test it first, so they can run before anything is registered.
 */
#include "handlers/HandlerServices.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "symbols/Symbol.h"

#include "foundation/Language.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"

namespace {
// Built on the first call, so registering during another file's static initialisation still finds
// a constructed object. The holders below work the same way.
TScaleDialog& GScaleDialog()
{
    static TScaleDialog Dialog;
    return Dialog;
}
TAreaToolServices& GAreaTools()
{
    static TAreaToolServices Services;
    return Services;
}
TExtSelectMessage& GExtSelect()
{
    static TExtSelectMessage Message;
    return Message;
}
TAvailPickServices& GAvailPick()
{
    static TAvailPickServices Services;
    return Services;
}
TSymbolToolServices& GSymbolTool()
{
    static TSymbolToolServices Services;
    return Services;
}
TSymbolModeHandlers& GSymbolModes()
{
    static TSymbolModeHandlers Handlers;
    return Handlers;
}
} // namespace

void SetScaleDialog(TScaleDialog ADialog)
{
    GScaleDialog() = std::move(ADialog);
}

bool RunScaleDialog(TScaleDialogArgs& AArgs)
{
    // The copy keeps the callback alive if SetScaleDialog replaces the registered one while the
    // dialog is open.
    const TScaleDialog Dialog = GScaleDialog();
    return Dialog && Dialog(AArgs);
}

bool AskLineOfText(const String& ACaption, const String& APrompt, String& AValue)
{
    // The text input goes first when it has a dialog or an answerer; the scale dialog is the
    // fallback.
    if (HasShowTextInputDialog() || HasDialogAnswerer())
        return InputText(ACaption, APrompt, true, AValue, false);
    TScaleDialogArgs Args;
    Args.Caption = ACaption;
    Args.Prompt = APrompt;
    Args.Value = AValue;
    // On cancel AValue keeps the caller's text, since it is written only after the dialog returns
    // true.
    if (!RunScaleDialog(Args))
        return false;
    AValue = Args.Value;
    return true;
}

void SetAreaToolServices(TAreaToolServices AServices)
{
    // The whole set is replaced, not merged: a member left empty in AServices removes the callback
    // registered before.
    GAreaTools() = std::move(AServices);
}

const TAreaToolServices& AreaToolServices()
{
    return GAreaTools();
}

void TellAvailableSymbolRenamed(TDocWindow& AWindow, TGdrSymbol& ASymbol, const String& AArticle)
{
    const TAreaToolServices& S = AreaToolServices();
    // A missing callback counts as a closed list, and then the event below is not fired either.
    if (!S.AvailListWindowOpen || !S.AvailListWindowOpen(AWindow))
        return;
    TAvailSymbolsChange Change;
    Change.Added = true;
    // A symbol without texts is still reported, with an empty name.
    Change.FullName = ASymbol.SymbolTexts() ? ASymbol.SymbolTexts()->StringFullName() : String();
    Change.Article = AArticle;
    Change.Symbol = &ASymbol;
    // Optional: the event is fired whether or not this callback exists.
    if (S.AvailListWindowSetUpdate)
        S.AvailListWindowSetUpdate(AWindow, 4, {Change.FullName});
    AWindow.EventLaunchers().FireAvailSymbolsChanged(&AWindow, Change);
}

void RefreshTextLinkDialog(TDocWindow& AWindow)
{
    if (const auto& Refresh = EditorDialogs2Services().RefreshTextLinkDialog)
        Refresh(AWindow);
}

void UpdateTextLinkDialog(TDocWindow& AWindow, TGdrText* AText, TMainObject* ARefObject)
{
    // The null test comes first, so IsLinkAble is never called on a null text. ARefObject is
    // passed on in either case.
    if (const auto& Follow = EditorDialogs2Services().FollowTextLinkDialog)
        Follow(AWindow, AText && AText->IsLinkAble() ? AText : nullptr, ARefObject);
}

void SetExtSelectMessage(TExtSelectMessage AMessage)
{
    GExtSelect() = std::move(AMessage);
}

bool HasExtSelectMessage()
{
    return bool(GExtSelect());
}

void SendExtSelectMessage(int AKind, TMainObject* AObject)
{
    // The automation handle is asked for only when a receiver is registered.
    if (GExtSelect())
        GExtSelect()(AKind, AObject ? AObject->AutomationHandle() : 0);
}

void SendExtSelectValue(int AKind, std::uint32_t AValue)
{
    // The value travels in the handle's place and AKind tells them apart: kind 1 with type 7
    // arrives as (1, 7).
    if (GExtSelect())
        GExtSelect()(AKind, AValue);
}

void SetAvailPickServices(TAvailPickServices AServices)
{
    GAvailPick() = std::move(AServices);
}

const TAvailPickServices& AvailPickServices()
{
    return GAvailPick();
}

void SetSymbolToolServices(TSymbolToolServices AServices)
{
    GSymbolTool() = std::move(AServices);
}

// Callers must test a member before calling it, as an empty std::function throws.
const TSymbolToolServices& SymbolToolServices()
{
    return GSymbolTool();
}

void SetSymbolModeHandlers(TSymbolModeHandlers AHandlers)
{
    GSymbolModes() = std::move(AHandlers);
}

const TSymbolModeHandlers& SymbolModeHandlers()
{
    return GSymbolModes();
}

void ReportNotAvailable(const String& AWhat)
{
    // Text 62710 is a format pattern, with AWhat as its one argument.
    ErrorMessageBox(Format(GetLanguageText(62710), {AWhat}));
}

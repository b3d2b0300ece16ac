#include "connectivity/gui/RegisterConnectivityGui.h"

#include "connectivity/gui/DesignCheckWindow.h"
#include "connectivity/gui/OnlineDesignCheck.h"
#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "model/DrawServices.h"

#include <QGuiApplication>

namespace {

constexpr Word txDesignCheck = 1157;
constexpr Word txProgress = 4046;

// The online options of the settings: their kinds, both limits 2 and the symbol classes of the
// check on demand.
TDesignCheckOptions SettingsOnlineOptions()
{
    TDesignCheckOptions options;
    if (Defs()) {
        options.Load(*Defs());
        options.CheckKinds = LoadOnlineCheckKinds(*Defs());
    }
    options.MaxConns = 2;
    options.MaxJumpers = 2;
    return options;
}

void ShowWindow(TDocWindow& AWindow, bool ADoUpdate)
{
    if (!Defs())
        return;
    TDesignCheckOptions options;
    options.Load(*Defs());
    if (Defs()->OptimizeDesign())
        options.CheckKinds.Include(co_OptimizeDesign);
    TDocWindow* window = &AWindow;
    ShowDesignCheckWindow(window, AWindow.Drawing(), options, nullptr, 0, dc_DesignCheck, ADoUpdate,
                          txDesignCheck, [window] { window->OnlineDesignCheckUpdateAll(nullptr); });
    // The switch, not the saved kinds, decides the next time.
    options.CheckKinds.Exclude(co_OptimizeDesign);
    options.Save(*Defs());
}

TServicePtr<TOnlineDesignCheck> CreateOnlineCheck(TDocWindow& AWindow)
{
    auto* check = new TOnlineDesignCheck(&AWindow);
    check->SetOnCheckProgress([](Integer APosition, bool& AAbort, const String&) {
        if (DesignCheckHost().Progress)
            DesignCheckHost().Progress(
                APosition, AAbort, APosition >= 100000 ? String() : GetLanguageText(txProgress));
    });
    return TServicePtr<TOnlineDesignCheck>(check, [](TOnlineDesignCheck* P) { delete P; });
}

bool SetOptions(TOnlineDesignCheck& ACheck, const TDesignCheckOptions* AOptions)
{
    return ACheck.SetOptions(AOptions ? *AOptions : SettingsOnlineOptions());
}

void ExcludeOnlineKind(TDesignCheckKind AKind)
{
    if (!Defs())
        return;
    TDesignCheckKinds kinds = LoadOnlineCheckKinds(*Defs());
    kinds.Exclude(AKind);
    SaveOnlineCheckKinds(*Defs(), kinds);
}

void WindowClosing(TDocWindow& AWindow)
{
    TDesignCheckWindow* window = DesignCheckWindow();
    if (window && window->Owner() == &AWindow)
        delete window;
}

} // namespace

void RegisterConnectivityGui()
{
    TDesignCheckServices services;
    services.ShowWindow = ShowWindow;
    services.CreateOnlineCheck = CreateOnlineCheck;
    services.SetOptions = SetOptions;
    services.UpdateAll = [](TOnlineDesignCheck& ACheck) { ACheck.UpdateAll(); };
    services.ResetAll = [](TOnlineDesignCheck& ACheck) { ACheck.ResetAll(); };
    services.ExcludeOnlineKind = ExcludeOnlineKind;
    services.WindowClosing = WindowClosing;
    // The net-list commands' results: mode 1 check, 2 create, 3 a list of errors.
    services.ShowResult = [](TDocWindow& AWindow, Word ATitle, int AMode, TStringList* AErrors) {
        const TDcCheckType Type = AMode == 1   ? dc_NetListCheck
                                  : AMode == 2 ? dc_NetListCreate
                                               : dc_ErrorList;
        ShowDesignCheckWindow(&AWindow, AWindow.Drawing(), TDesignCheckOptions(), AErrors,
                              AErrors ? AErrors->Count() : 0, Type, AMode != 3, ATitle, {});
    };
    SetDesignCheckServices(std::move(services));
    // The picture's text needs the fonts of a GUI application (headless tools run without one).
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        SetWarningPicture(MakeWarningPicture());
}

/*
 * Keeps the pick-menu callbacks, the menu key and the font loader in function-local statics, and
 * exchanges the pick window's menu set when design mode begins or ends.
 */
#include "docwindow/DesignModeServices.h"

#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "model/FontEdit.h"

namespace {

TPickMenuServices& PickSlot()
{
    static TPickMenuServices Services;
    return Services;
}

String& KeyName()
{
    static String Name = QStringLiteral("PickMenu");
    return Name;
}

TEditFontLoader& FontSlot()
{
    static TEditFontLoader Loader;
    return Loader;
}

} // namespace

void SetPickMenuServices(TPickMenuServices AServices)
{
    PickSlot() = std::move(AServices);
}

const TPickMenuServices& PickMenuServices()
{
    return PickSlot();
}

const String& PickMenuKeyName()
{
    return KeyName();
}

void SwapPickMenus(bool AEntered)
{
    const TPickMenuServices& P = PickSlot();
    const bool On = SettingsProcessState().PickMenuIsOn;
    // Asked anew each time, because Remove and Insert change the answer.
    const auto Exists = [&P] { return P.Exists && P.Exists(); };
    if (Exists() && On) {
        // On entering, the normal mode is the one being left, so its setting takes the index. This
        // must precede Remove.
        if (TDefsObject* D = Defs(); D && P.MenuIndex)
            D->SetInt(AEntered ? kk_PickMenuNo : kk_PickMenuDSNo, P.MenuIndex());
        if (P.Remove)
            P.Remove();
    }
    // Changed between Remove and Insert, because Insert loads the set this key names.
    KeyName() = AEntered ? QStringLiteral("PickMenuDS") : QStringLiteral("PickMenu");
    if (!Exists() && On && P.Insert)
        P.Insert();
    if (Exists() && P.ApplyVisibility)
        P.ApplyVisibility();
}

void SetEditFontLoader(TEditFontLoader ALoader)
{
    FontSlot() = std::move(ALoader);
}

const TEditFontLoader& EditFontLoader()
{
    return FontSlot();
}

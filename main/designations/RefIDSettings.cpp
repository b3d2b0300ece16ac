/*
 * Answers designation settings by key; the aspect prefix comes from the defaults object when one
 * exists, otherwise from the setting under that aspect's key.
 */
#include "designations/RefIDSettings.h"

#include "designations/RefIDKinds.h"
#include "foundation/GlobalSettings.h"

QChar RefIDSettingChar(TKvnKey AKey)
{
    return SettingChar(AKey);
}

bool RefIDSettingBool(TKvnKey AKey)
{
    return SettingBool(AKey);
}

QChar RefIDAspectPreText(TAspectKind AAspect)
{
    if (TDefsObject* defs = Defs())
        return defs->GetAspectPreText(AAspect);
    // Runs before the array access, because AAspect is used as its index.
    CheckAspect(AAspect);
    static constexpr TKvnKey keys[AspectCount] = {kk_FuncPreText, kk_LocPreText, kk_ProdPreText};
    return RefIDSettingChar(keys[AAspect]);
}

int RefIDTextSettings()
{
    return RefIDSettingBool(kk_SuppressDisplayOfDotInRefID) ? 1 : 0;
}

/*
 * Answers designation settings from the defaults object when Defs() returns one, and otherwise
 * from the built-in default text of the key.
 */
#include "project/RefIDSettings.h"

#include "foundation/GlobalSettings.h"
#include "project/Aspects.h"

QChar RefIDSettingChar(TKvnKey AKey)
{
    if (TDefsObject* defs = Defs())
        return defs->GetChar(AKey);
    // Only the first character of the default counts; a null or empty default gives a space.
    const char* text = KvnInitData(AKey).Default;
    return text && *text ? QChar(QLatin1Char(*text)) : QChar(u' ');
}

bool RefIDSettingBool(TKvnKey AKey)
{
    if (TDefsObject* defs = Defs())
        return defs->GetBool(AKey);
    return QLatin1String(KvnInitData(AKey).Default)
               .compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
}

QChar RefIDAspectPreText(TAspectKind AAspect)
{
    if (TDefsObject* defs = Defs())
        return defs->GetAspectPreText(AAspect);
    // Checked first because the aspect indexes the table below, whose order must follow
    // TAspectKind.
    CheckAspect(AAspect);
    static constexpr TKvnKey keys[AspectCount] = {kk_FuncPreText, kk_LocPreText, kk_ProdPreText};
    return RefIDSettingChar(keys[AAspect]);
}

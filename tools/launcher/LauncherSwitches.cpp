#include "tools/launcher/LauncherSwitches.h"

#include "platform/rtl/SysUtils.h"

String LauncherSwitchValue(const QStringList& arguments, const String& name)
{
    const String prefix = u'/' + name;
    for (const String& argument : arguments)
        if (argument.startsWith(prefix, Qt::CaseInsensitive))
            return Trim(argument.mid(prefix.size()));
    return {};
}

TLauncherSwitches ParseLauncherSwitches(const QStringList& arguments)
{
    auto upper = [&](const char* name) {
        return LauncherSwitchValue(arguments, QLatin1String(name)).toUpper();
    };
    TLauncherSwitches switches;
    switches.ID = upper("ID");
    switches.REGPATH = upper("REGPATH");
    switches.REGKEY = upper("REGKEY");
    switches.FILE = LauncherSwitchValue(arguments, QStringLiteral("FILE"));
    switches.PARM = LauncherSwitchValue(arguments, QStringLiteral("PARM"));
    switches.PARM.replace(QStringLiteral("''"), QStringLiteral("\""));
    switches.OPERATION = upper("OPERATION");
    return switches;
}

#pragma once

// With MRL_SCREENSHOT_DIR naming a folder, a window's look is written there under the name (the
// screenshot scripts set it).

#include <QString>
#include <QWidget>

namespace oltest {

inline void Shot(QWidget* AWindow, const char* AName)
{
    const QString Folder = qEnvironmentVariable("MRL_SCREENSHOT_DIR");
    if (!Folder.isEmpty())
        AWindow->grab().save(Folder + u'/' + QLatin1String(AName));
}

} // namespace oltest

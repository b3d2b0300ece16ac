#pragma once
// What the translation window tests share: a window saved as a picture when the screenshot run
// asks for it.

#include <QDir>
#include <QWidget>

namespace translationtest {

// With MRL_SCREENSHOT_DIR set (scripts/translation_screenshots.sh, under Xvfb) the window is saved
// there.
inline void Screenshot(QWidget* AWindow, const QString& AName)
{
    const QString Folder = qEnvironmentVariable("MRL_SCREENSHOT_DIR");
    if (Folder.isEmpty())
        return;
    QDir().mkpath(Folder);
    AWindow->grab().save(QDir(Folder).filePath(AName + ".png"));
}

} // namespace translationtest

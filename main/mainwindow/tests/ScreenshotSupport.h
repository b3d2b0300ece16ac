#pragma once
// What the screenshot programs of the main window share: letting the window settle, and saving
// the screen's top-left corner under a name in the screenshot folder.

#include "platform/rtl/SysUtils.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace screenshottest {

inline void Settle()
{
    for (int I = 0; I < 30; ++I)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

inline bool Shoot(const QWidget& AForm, const String& AFolder, const char* AName, int AWidth,
                  int AHeight)
{
    Settle();
    const QPixmap Shot = AForm.screen()->grabWindow(0, 0, 0, AWidth, AHeight);
    return Shot.save(AFolder + u'/' + QString::fromLatin1(AName));
}

} // namespace screenshottest

/*
 * Polls for a modal widget or a loading main form, running pending Qt events between checks so
 * that either can finish.
 */
#include "automation/WaitReady.h"

#include "mainwindow/MainForm.h"
#include "platform/rtl/Exceptions.h"

#include <QApplication>
#include <QThread>

namespace kvn {

bool IsServerBusy()
{
    if (QApplication::activeModalWidget())
        return true;
    TMainForm* Form = TheMainForm();
    // Without a main form nothing counts as loading.
    return Form && Form->Loading();
}

bool WaitForServerReady(bool AAllowWait, bool ARaise)
{
    // Readiness is checked before Left, so 300 waits allow 301 checks.
    for (int Left = 300;; --Left) {
        if (!IsServerBusy())
            return true;
        if (Left == 0 || !AAllowWait) {
            if (!ARaise)
                return false;
            throw Exception(QStringLiteral("The server is not ready for user interaction, so the "
                                           "method cannot be executed now"));
        }
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
}

} // namespace kvn

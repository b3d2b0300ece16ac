#pragma once
// The end of a test on the real main window: its document windows close without a save
// question, then the window, the command control and the dialog answerer go.

#include "commandcontrol/CmdCtrl.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "mainwindow/MainForm.h"
#include "uicore/Dialogs.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <memory>

namespace automationtest {

inline void CloseMainWindow(std::unique_ptr<TMainForm>& AForm)
{
    if (AForm && AForm->MdiArea())
        for (QMdiSubWindow* Sub : AForm->MdiArea()->subWindowList()) {
            if (auto* W = qobject_cast<TDocWindow*>(Sub->widget()))
                W->Drawing()->SetSaved(true);
            delete Sub;
        }
    AForm.reset();
    FreeCmdCtrl();
    SetDialogAnswerer({});
}

} // namespace automationtest

// The main window as the host of its document windows.

#include "docwindow/DocWindow.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/control/CmdCtrl.h"
#include "mainwindow/control/MainActions.h"
#include "platform/rtl/SysUtils.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QToolTip>

#include <utility>

TDocWindow* TMainForm::NewDocWindow()
{
    auto* Doc = new TDocWindow;
    QMdiSubWindow* Sub = FMdiArea->addSubWindow(Doc);
    Sub->setAttribute(Qt::WA_DeleteOnClose);
    Sub->setWindowTitle(Doc->windowTitle());
    Sub->show();
    FMdiArea->setActiveSubWindow(Sub);
    return Doc;
}

void TMainForm::SubWindowActivated(QMdiSubWindow* ASub)
{
    TDocWindow* Doc = ASub ? AsDocWindow(ASub->widget()) : nullptr;
    if (FActiveDoc && FActiveDoc != Doc)
        FActiveDoc->FormDeactivate();
    FActiveDoc = Doc;
    UpdateFileActions();
    Updatemenus(false);
    if (!Doc)
        return;
    std::vector<TDocWindow*> All;
    for (QMdiSubWindow* Sub : FMdiArea->subWindowList())
        if (TDocWindow* W = AsDocWindow(Sub->widget()))
            All.push_back(W);
    Doc->MDIActivate(All);
    Doc->FormActivate();
}

QAction* TMainForm::ActionById(int ACmdId) const
{
    if (ACmdId < 0 || ACmdId >= int(FActionsById.size()))
        return nullptr;
    return FActionsById[ACmdId];
}

bool TMainForm::DoStandardOnClick(int ACmdId, QObject* ASender)
{
    return !CmdCtrl() || CmdCtrl()->DoStandardOnClick(ACmdId, ASender);
}

bool TMainForm::ViewerMode() const
{
    return CmdCtrl() && CmdCtrl()->Viewer();
}

bool TMainForm::HasAction(int ACmdId) const
{
    return ActionById(ACmdId) != nullptr;
}

bool TMainForm::ActionChecked(int ACmdId) const
{
    const QAction* A = ActionById(ACmdId);
    return A && A->isChecked();
}

void TMainForm::SetActionChecked(int ACmdId, bool AChecked)
{
    if (QAction* A = ActionById(ACmdId)) {
        A->setCheckable(true);
        A->setChecked(AChecked);
    }
}

bool TMainForm::ActionEnabled(int ACmdId) const
{
    const QAction* A = ActionById(ACmdId);
    return A && A->isEnabled();
}

void TMainForm::SetUndoControls(bool AUndoEnable, bool ARedoEnable, const String& ATitle)
{
    if (QAction* Undo = Action("ActEditUndo")) {
        Undo->setEnabled(AUndoEnable);
        Undo->setText(ATitle);
    }
    if (QAction* Redo = Action("ActEditRedo"))
        Redo->setEnabled(ARedoEnable);
}

void TMainForm::SetActionEnabled(int ACmdId, bool AEnabled)
{
    if (QAction* A = ActionById(ACmdId))
        A->setEnabled(AEnabled);
}

void TMainForm::ReactivateSpeedButtons() {}
void TMainForm::ResetAngleBox(TKvnCommand) {}

void TMainForm::GetLineSpeedBar(Integer& AWidth, Integer& AColor, Integer& AStyle) const
{
    AWidth = FLinePenWidth;
    AColor = FLinePenColor;
    AStyle = FLinePenStyle;
}

void TMainForm::SetLineSpeedBar(Integer AWidth, Integer AColor, Integer AStyle)
{
    FLinePenWidth = AWidth;
    FLinePenColor = AColor;
    FLinePenStyle = AStyle;
}

void TMainForm::SetStatusLayer(int ALayer, const String& AName)
{
    statusBar()->showMessage(Format(GetLanguageText(3), {ALayer, AName}));
}

void TMainForm::SetStatusPage(const String& APageText)
{
    if (QLabel* Page = StatusPanel("StatusPage"))
        Page->setText(Format(GetLanguageText(2), {APageText}));
}

void TMainForm::ReleaseHintWindow()
{
    QToolTip::hideText();
}

TColor TMainForm::BackgroundColor() const
{
    return SettingsProcessState().BackColor;
}

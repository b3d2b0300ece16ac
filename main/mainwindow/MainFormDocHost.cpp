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
    if (ACmdId < 0)
        return nullptr;
    for (const TMainActionDef& Def : MainActionDefs())
        if (Def.CmdId == ACmdId)
            return FindMainAction(this, String::fromLatin1(Def.Name));
    return nullptr;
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

void TMainForm::EditMenuHook(TDocWindow&, Cardinal AStatus)
{
    static const std::pair<Cardinal, int> Bits[] = {
        {em_CutDelete, ci_EditCut},   {em_CutDelete, ci_EditDelete},
        {em_Copy, ci_EditCopy},       {em_Move, ci_EditMove},
        {em_PinSwap, ci_EditPinSwop}, {em_Align, ci_EditAlign},
        {em_Space, ci_EditSpace},     {em_JoinSignal, ci_EditJoinSignal},
        {em_Data, ci_EditData},       {em_TrimLine, ci_EditTrimLine},
        {em_Scale, ci_EditScale},     {em_RotateArea, ci_EditRotate},
        {em_Visible, ci_EditVisible}, {em_Invisible, ci_EditInvisible},
        {em_IOData, ci_EditIOData},   {em_CopyIdentical, ci_EditCopyIdentical},
        {em_GetData, ci_EditGetData}, {em_SetData, ci_EditSetData},
    };
    for (const auto& [Bit, Id] : Bits)
        SetActionEnabled(Id, (AStatus & Bit) != 0);
}

// The speed bars, the pick and tree windows and the last-text box come with their own
// controls; until then the menus are all the window updates.
void TMainForm::MenusHook(TDocWindow&) {}
void TMainForm::ViewMenuHook(TDocWindow&) {}
void TMainForm::SpeedBarsHook(TDocWindow&) {}
void TMainForm::SymbolSpeedBarHook(TDocWindow&) {}
void TMainForm::ArcSpeedBarHook(TDocWindow&) {}
void TMainForm::TextSpeedBarHook(TDocWindow&) {}
void TMainForm::DesignSpeedBarHook(TDocWindow&) {}
void TMainForm::LineSpeedBarHook(TDocWindow&, TLineMode, bool, bool) {}
void TMainForm::LastTextBoxHook(TDocWindow&, const String&, int) {}
void TMainForm::RememberCursorHook(TDocWindow&) {}
void TMainForm::ForgetCursorHook(TDocWindow&) {}
void TMainForm::ReactivateSpeedButtons() {}
void TMainForm::ResetAngleBox(TKvnCommand) {}

void TMainForm::ScrollKeysHook(TDocWindow&, bool AOn)
{
    for (int Id : {ci_ViewScrollLeft, ci_ViewScrollRight, ci_ViewScrollUp, ci_ViewScrollDown})
        SetActionEnabled(Id, AOn);
}

void TMainForm::EnableRouterCommands(TKvnCommand ACommand, TLineMode AMode)
{
    const bool Lines = ACommand == c_Line && (AMode == lm_Straight || AMode == lm_Angled);
    SetActionEnabled(ci_RouterActive, Lines);
}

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

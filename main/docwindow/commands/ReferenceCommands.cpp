#include "docwindow/commands/ReferenceCommands.h"

#include "docwindow/DocWindow.h"
#include "docwindow/commands/CommandSupport.h"
#include "editing/MainUndoList.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "project/document/Drawing.h"
#include "uikit/core/Dialogs.h"

#include <QGuiApplication>

namespace {

void HideUnreferenced(TDocWindow& AWindow, TSymbolType AType)
{
    TDrawing* D = AWindow.Drawing();
    if (!D || !AWindow.MainUndoList())
        return;
    if (D->SetUnreferencedSymbolsInvisible(AType, AWindow.MainUndoList())) {
        AWindow.FileHasChanged();
        AWindow.Redraw();
    }
}

} // namespace

void UpdateReference(TDocWindow& AWindow)
{
    TDrawing* D = AWindow.Drawing();
    if (!D)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    struct TNormal {
        ~TNormal() { QGuiApplication::restoreOverrideCursor(); }
    } Normal;
    D->UpdateReference(AWindow.DrawControl(), true, D, 0, AWindow.CurPage());
}

void FunctionsUpdateRefClick(TDocWindow& AWindow, QObject* ASender)
{
    if (!StandardClick(ci_FunctionsUpdateRef, ASender))
        return;
    UpdateReference(AWindow);
    AWindow.FileHasChanged();
}

void FunctionsUnrefCablesInvClick(TDocWindow& AWindow, QObject*)
{
    HideUnreferenced(AWindow, st_Cable);
}

void FunctionsUnrefSignalsInvClick(TDocWindow& AWindow, QObject*)
{
    HideUnreferenced(AWindow, st_Signal);
}

void FunctionsReCreateReferenceClick(TDocWindow& AWindow, QObject* ASender)
{
    TDrawing* D = AWindow.Drawing();
    if (!D || !StandardClick(ci_FunctionsReCreateReference, ASender))
        return;
    if (AskYesNo(ProgramTitle(), GetLanguageText(1752), mtConfirmation, true) != 1)
        return;
    AWindow.FileHasChanged();
    D->ReCreateReference();
    FunctionsUpdateRefClick(AWindow, ASender);
}

void RecreateRelayReference(TDocWindow& AWindow)
{
    TDrawing* D = AWindow.Drawing();
    if (!D)
        return;
    AWindow.FileHasChanged();
    D->ReCreateRelayReference();
    UpdateReference(AWindow);
}

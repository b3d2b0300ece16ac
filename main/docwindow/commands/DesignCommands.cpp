/*
 * Carries out the commands used while a symbol is drawn as a page of its own, and tidies that page
 * before it is saved. The click handlers, apart from the states button, first ask StandardClick
 * and then change the window's symbol mode, open the options dialog or start designing a placed
 * symbol's type. RegisterDesignCommands binds the handlers to their names and hands
 * CheckSaveSymbol to the file services, so the save code reaches it through a function pointer
 * rather than a direct call.
 */
#include "docwindow/commands/DesignCommands.h"

#include "document/DocPage.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowFileServices.h"
#include "docwindow/commands/CommandSupport.h"
#include "docwindow/commands/RegisterDocWindowCommands.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "model/Arcs.h"
#include "model/DrawControl.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "selection/SelectStatus.h"
#include "selection/WindowSelection.h"
#include "symbols/Connections.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"

#include <QAbstractButton>
#include <QAction>

namespace {

// Reads the state from whichever kind of sender fired; a null sender or another kind counts as
// unchecked, as qobject_cast gives null for both.
bool Checked(QObject* ASender)
{
    if (auto* A = qobject_cast<QAction*>(ASender))
        return A->isChecked();
    if (auto* B = qobject_cast<QAbstractButton*>(ASender))
        return B->isChecked();
    return false;
}

// The symbol mode's switch: on when another mode was active; the action follows the window.
void SwitchSymbolMode(TDocWindow& AWindow, int ACmdId, TSymbolMode AMode)
{
    // Taken before the mode is set, because it compares with the mode still active: with
    // sm_Reference active, a click for sm_Reference gives false and falls back to sm_None, while a
    // click for sm_Connection gives true and switches over.
    const bool On = AWindow.SymbolMode() != AMode;
    if (IDocWindowHost* Host = DocWindowHost())
        Host->SetActionChecked(ACmdId, On);
    AWindow.SetSymbolMode(On ? AMode : sm_None);
    AWindow.UpdateMenusAndSpeedBars();
    AWindow.EndActiveDraw();
}

} // namespace

void CheckSaveSymbol(TDocWindow& AWindow)
{
    TDocPage* Page = AWindow.CurPage();
    if (!Page)
        return;
    bool AltPen = false;
    if (TLines* Lines = Page->Lines()) {
        // Zero-length vectors go first, so the pen test and NoDrawing below judge the lines that
        // remain.
        Lines->RemoveZeroVectors(Page->Joins());
        for (int I = 0; I < Lines->Count(); ++I)
            if (TGdrLine* L = Lines->Line(I)) {
                if (L->AnyExtendedSegments())
                    L->RemoveExtendedSegments();
                AltPen = AltPen || L->UseAltPen();
            }
    }
    for (int I = 0; Page->Arcs() && I < Page->Arcs()->Count(); ++I)
        AltPen = AltPen || Page->Arcs()->Arc(I)->IsUseAltPen();
    Page->SetUseAltPen(AltPen);
    Page->SetNoDrawing(Page->NoDrawing(false, false));
    TConnections* Pins = Page->Connections();
    Page->SetConnsWithRef(Pins && Pins->HasReference());
    CheckForDoubleConnections(AWindow);
    // Sorting matters from two pins up; the check for doubled connections has run on the order
    // before the sort.
    if (Pins && Pins->Count() > 1) {
        if (Page->SymbolType1() == st_BusBar)
            Pins->LBPosSort();
        else
            Pins->AlfaSort();
    }
    Page->SetMoveablePoint();
}

void FunctionsReferenceClick(TDocWindow& AWindow, QObject* ASender)
{
    if (StandardClick(ci_FunctionsReference, ASender))
        SwitchSymbolMode(AWindow, ci_FunctionsReference, sm_Reference);
}

void FunctionsConnectionsClick(TDocWindow& AWindow, QObject* ASender)
{
    if (StandardClick(ci_FunctionsConnections, ASender))
        SwitchSymbolMode(AWindow, ci_FunctionsConnections, sm_Connection);
}

void FunctionsSymbolOptClick(TDocWindow& AWindow, QObject* ASender)
{
    if (!StandardClick(ci_FunctionsSymbolOpt, ASender) || !AWindow.CurPage())
        return;
    const TEditorDialogServices& S = EditorDialogServices();
    if (!RequireService(S.ShowSymbolOptionsDialog, "ShowSymbolOptionsDialog"))
        return;
    IDocWindowHost* Host = DocWindowHost();
    // With the states shown as layers the options name the active layer's state.
    const bool StatesAsLayers = Host && Host->StatesToLaysChecked();
    // -1 stands for no active layer: the states are not shown as layers, or there is no draw
    // control.
    const int Layer = StatesAsLayers && AWindow.DrawControl()
                          ? int(AWindow.DrawControl()->LayControl.ActiveLay)
                          : -1;
    if (S.ShowSymbolOptionsDialog(AWindow, *AWindow.CurPage(), Layer)) {
        AWindow.FileHasChanged();
        AWindow.Redraw();
    }
}

void FunctionsEditFromProjectClick(TDocWindow& AWindow, QObject* ASender)
{
    if (!StandardClick(ci_FunctionsEditFromProject, ASender))
        return;
    TGdrSymbol* Symbol = AWindow.SelectStatus() ? AWindow.SelectStatus()->CurSymbol : nullptr;
    // Stored even when null, so a symbol from an earlier use does not linger when nothing is
    // selected.
    AWindow.SetEditFromProjectSymbol(Symbol);
    if (!Symbol || !Symbol->LibType())
        return;
    const String Name = Symbol->LibType()->LibName();
    AWindow.SetEditFromProject(true, Name, Symbol);
    // The type's data fields are to show this project's values while it is edited.
    TObject* Link = Symbol->HasDataFields() ? AWindow.DataLink() : nullptr;
    AWindow.DesignSymbol(true, Name, String(), Link, false);
}

void StatesToLaysBtnClick(TDocWindow& AWindow, QObject* ASender)
{
    // A click outside symbol design is ignored, whatever the button shows.
    TDocPage* Page = AWindow.DesignPage();
    if (!AWindow.InDesignSymbol() || !Page)
        return;
    if (Checked(ASender))
        Page->StatesToLays();
    else
        Page->LaysToStates();
    AWindow.ZoomRedraw();
}

void RegisterDesignCommands()
{
    RegisterWindowCommand("FunctionsReferenceClick", &FunctionsReferenceClick);
    RegisterWindowCommand("FunctionsConnectionsClick", &FunctionsConnectionsClick);
    RegisterWindowCommand("FunctionsSymbolOptClick", &FunctionsSymbolOptClick);
    RegisterWindowCommand("FunctionsEditFromProjectClick", &FunctionsEditFromProjectClick);
    RegisterWindowCommand("StatesToLaysBtnClick", &StatesToLaysBtnClick);
    // Copied, changed in one entry and set back, so the entries registered elsewhere survive.
    TDocFileDialogs Dialogs = DocFileDialogs();
    Dialogs.CheckSaveSymbol = &CheckSaveSymbol;
    SetDocFileDialogs(std::move(Dialogs));
}

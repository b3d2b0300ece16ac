/*
 * Carries out the window's commands on embedded objects and links, and moves a line point on
 * behalf of other code. RegisterOleCommands ties three of the functions to command names;
 * OleMoveLinePoint is not among them and is called directly.
 */
#include "docwindow/commands/OleCommands.h"

#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/DrawingExtObjs.h"
#include "docwindow/commands/RegisterDocWindowCommands.h"
#include "editing/MoveWithJoins.h"
#include "foundation/Language.h"
#include "selection/SelectStatus.h"
#include "symbols/OleCommands.h"
#include "symbols/OleObj.h"

bool OleObjActivate(TDocWindow& AWindow, QObject*)
{
    const TSelectStatus* S = AWindow.SelectStatus();
    // The cast gives null both for no picture and for a picture that is no TOleObj, so one test
    // covers both.
    const auto* Object = S ? dynamic_cast<const TOleObj*>(S->CurPicture) : nullptr;
    if (!Object)
        return false;
    AWindow.SetEditMenu(0);
    return DoOleVerb(*Object, 0);
}

void OleObjDeactivate(TDocWindow& AWindow, QObject*)
{
    if (IDocWindowHost* Host = DocWindowHost())
        Host->ScrollKeysHook(AWindow, true);
    AWindow.FileHasChanged();
    AWindow.Redraw();
}

void OleMoveLinePoint(TDocWindow& AWindow, TDocPage* APage, TGdrLine* ALine,
                      const T3DLongPoint& APos, TJoinPoint* APoint)
{
    if (!APage || !ALine || !APoint)
        return;
    TUndoList* None = nullptr;
    MoveLinePointWithJoins(AWindow.DrawControl(), APos, ALine, APoint, APage, false, false, false,
                           None);
}

void EditLinksClick(TDocWindow& AWindow, QObject*)
{
    if (!AWindow.Drawing())
        return;
    // The wrapper is built from the dereferenced drawing, hence the test above, and lives only as
    // long as this call.
    const TDrawingExtObjs Document(*AWindow.Drawing());
    if (ShowLinksDialog(&Document, GetLanguageTextNoHotkey(6068)))
        AWindow.ZoomRedraw();
}

void RegisterOleCommands()
{
    // OleObjActivate returns a bool, which the lambda drops; the other two are registered
    // directly.
    RegisterWindowCommand("OleObjActivate", [](TDocWindow& AWindow, QObject* ASender) {
        OleObjActivate(AWindow, ASender);
    });
    RegisterWindowCommand("OleObjDeactivate", &OleObjDeactivate);
    RegisterWindowCommand("EditLinksClick", &EditLinksClick);
}

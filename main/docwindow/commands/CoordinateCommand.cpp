/*
 * Both commands ask for a point in the same dialog. One feeds it to the window as a left click,
 * the other stores it as the page's origin.
 */
#include "docwindow/commands/CoordinateCommand.h"

#include "document/DocPage.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/XYico.h"
#include "docwindow/commands/CommandSupport.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "model/DrawControl.h"

void FunctionsCoordinatsClick(TDocWindow& AWindow, QObject* ASender)
{
    const TInputCoordinatesDialog& Dialog = InputCoordinatesDialog();
    // The dialog is tested first, so without one the standard click is not run either.
    if (!Dialog || !StandardClick(ci_FunctionsCoordinats, ASender))
        return;
    const TDrawControl* DCt = AWindow.DrawControl();
    const IDocWindowHost* Host = DocWindowHost();
    // Without an icon the input plane is 0, as for the isometric origin.
    const int Plane = AWindow.XYico() ? int(AWindow.XYico()->Direction()) : 0;
    T3DLongPoint P{};
    if (Dialog(DCt && DCt->Mode3D(), Host ? Host->MeasureUnitIndex() : 2, AWindow.LastPointed(), P,
               Plane, AWindow.GetOrigo()))
        AWindow.HandlePointInput(P.X, P.Y, mbLeft, true, true, P.Z);
}

void FunctionsISOorigoClick(TDocWindow& AWindow, QObject* ASender)
{
    const TInputCoordinatesDialog& Dialog = InputCoordinatesDialog();
    TDocPage* Page = AWindow.CurPage();
    if (!Dialog || !Page || !StandardClick(ci_FunctionsISOorigo, ASender))
        return;
    const IDocWindowHost* Host = DocWindowHost();
    const TLongPoint Last = Page->ISOorigo();
    T3DLongPoint P{};
    if (!Dialog(false, Host ? Host->MeasureUnitIndex() : 2, T3DLongPoint{Last.X, Last.Y, 0}, P, 0,
                T3DLongPoint{}))
        return;
    // Z is dropped, as the origin is a 2-D point. It is stored before SetPageGlobals and the
    // redraw, so that both work with the new value.
    Page->SetISOorigo(TLongPoint{P.X, P.Y});
    AWindow.SetPageGlobals();
    AWindow.FileHasChanged();
    AWindow.FullScreenRedraw();
}

// IApp: the active and shown layers of the current project's window, its redraw and its
// selection.

#include "automation/oldapp/OldApp.h"
#include "automation/oldapp/OldAppState.h"

#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "foundation/LogMessages.h"
#include "model/Arcs.h"
#include "model/DrawControl.h"
#include "model/Lines.h"
#include "model/Texts.h"
#include "selection/SelectStatus.h"
#include "symbols/Connections.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/ExtObj.h"
#include "symbols/SelectArea.h"
#include "symbols/SymbolList.h"

namespace kvn {

using namespace oldapp;

namespace {

constexpr Byte ActiveMark = 1;
constexpr Byte ShownMark = 2;

TLayControl* LayersOf(TDocWindow* AWindow)
{
    return AWindow && AWindow->DrawControl() ? &AWindow->DrawControl()->LayControl : nullptr;
}

template <class TList> bool Holds(const TList* AList)
{
    return AList && AList->Count() > 0;
}

// The kind bits of what a multi-selection's area holds.
std::int32_t AreaStatus(const TSelectArea& AArea)
{
    const std::pair<bool, std::int32_t> Kinds[] = {
        {Holds(AArea.Symbols()), 1},     {Holds(AArea.Lines()), 2}, {Holds(AArea.Texts()), 4},
        {Holds(AArea.DataFields()), 8},  {Holds(AArea.Arcs()), 16}, {Holds(AArea.Pictures()), 32},
        {Holds(AArea.Connections()), 64}};
    std::int32_t Status = 0;
    for (const auto& [Has, Bit] : Kinds)
        if (Has)
            Status |= Bit;
    return Status ? Status | 16384 : 0;
}

std::int32_t SingleStatus(const TSelectStatus& ASel)
{
    if (ASel.CurSymbol)
        return 1;
    if (ASel.CurLine)
        return 2;
    if (ASel.CurText)
        return dynamic_cast<const TDataField*>(ASel.CurText) ? 8 : 4;
    if (ASel.CurArc)
        return 16;
    if (ASel.CurPicture)
        return 32;
    if (ASel.CurConnection)
        return 64;
    return 0;
}

} // namespace

void TApp::S_UpdateDrawing()
{
    try {
        RedrawWindow(CurrentProject());
    } catch (const std::exception& E) {
        LogMessage(QStringLiteral("IApp.UpdateDrawing: %1").arg(E.what()));
    }
}

void TApp::S_SetLayVisible(std::int32_t ALayer, std::int32_t AVisible)
{
    TLayControl* Lays = LayersOf(CurrentProject());
    if (!Lays || ALayer >= 256)
        return;
    // Only 1 shows: a true WordBool (-1) hides, and clients rely on that.
    const bool Show = AVisible == 1;
    const auto Apply = [&](int ALay) {
        Byte& Mode = Lays->LaysModes[ALay];
        Mode = Show ? Byte(Mode | ShownMark) : Byte(Mode & ~ShownMark);
    };
    if (ALayer < 0) {
        for (int Lay = 0; Lay < 256; ++Lay)
            Apply(Lay);
        if (Show) {
            Byte& Active = Lays->LaysModes[Lays->ActiveLay];
            Active = Byte((Active & ~ShownMark) | ActiveMark);
        }
    } else if (ALayer != Lays->ActiveLay) {
        Apply(ALayer);
    }
}

void TApp::S_ChangeLay(std::int32_t Layer)
{
    TDocWindow* Win = CurrentProject();
    TLayControl* Lays = LayersOf(Win);
    if (!Lays || Layer < 0 || Layer > 255 || Layer == Lays->ActiveLay)
        return;
    try {
        MakeLayerActive(*Lays, Byte(Layer));
        Win->HandlePageAndLayShift(false);
        RedrawWindow(Win);
        if (IDocWindowHost* Host = DocWindowHost())
            Win->ShowPageAndLayerStatus(*Host, false);
    } catch (const std::exception& E) {
        LogMessage(QStringLiteral("IApp.ChangeLay: %1").arg(E.what()));
    }
}

void TApp::S_GetSelectionStatus(std::int32_t& AStatus)
{
    AStatus = 0;
    TDocWindow* Win = CurrentProject();
    const TSelectStatus* Sel = Win ? Win->SelectStatus() : nullptr;
    if (!Sel)
        return;
    try {
        if (Sel->MultiSelect)
            AStatus = Sel->CurArea ? AreaStatus(*Sel->CurArea) : 0;
        else
            AStatus = SingleStatus(*Sel);
    } catch (const std::exception& E) {
        LogMessage(QStringLiteral("IApp.GetSelectionStatus: %1").arg(E.what()));
        AStatus = 0;
    }
}

void TApp::S_GetSelection(std::int32_t, QVariant& AList)
{
    AList = QVariant();
}

void TApp::S_ClearSelection()
{
    TDocWindow* Win = CurrentProject();
    const TSelectStatus* Sel = Win ? Win->SelectStatus() : nullptr;
    if (!Sel)
        return;
    try {
        // Unhighlighting draws: only on the page shown.
        const bool Shown = IsShownPage(Win, Sel->SelectPage);
        Win->ClearSelectStatus(Shown);
        if (Shown)
            Win->update();
    } catch (const std::exception& E) {
        LogMessage(QStringLiteral("IApp.ClearSelection: %1").arg(E.what()));
    }
}

void TApp::S_GetSelectionArea(std::int32_t& Left, std::int32_t& Right, std::int32_t& Bottom,
                              std::int32_t& Top, bool& AreaSelect)
{
    AreaSelect = false;
    TDocWindow* Win = CurrentProject();
    const TSelectStatus* Sel = Win ? Win->SelectStatus() : nullptr;
    if (!Sel || !Sel->MultiSelect || !Sel->CurArea || !Sel->CurArea->AreaValid())
        return;
    const TLongBox& Box = Sel->CurArea->Area();
    Left = Box.Xlo;
    Right = Box.Xhi;
    Bottom = Box.Ylo;
    Top = Box.Yhi;
    AreaSelect = true;
}

} // namespace kvn

#pragma once
// The drawing-tool enumerations of the document window and the kinds around it.

#include "files/FileUtils.h"
#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"

// What a page's header is to undergo: left alone, replaced when another symbol is chosen, or
// reloaded from its file even under the same name.
enum THeaderCheck {
    hc_None,
    hc_Check,
    hc_Update
};

// What a handler is asked to do; cf_Undef in LastCommFunc means nothing was handled yet.
enum TCommFunc {
    cf_Point,
    cf_Draw,
    cf_AltDraw,
    cf_Change,
    cf_Cut,
    cf_Delete,
    cf_Move,
    cf_Drag,
    cf_Rotate,
    cf_VMirror,
    cf_HMirror,
    cf_Orientate,
    cf_SwitchDir,
    cf_Click,
    cf_DblClk,
    cf_Copy,
    cf_DragCopy,
    cf_CopyClipBrd,
    cf_Paste,
    cf_PastePicture,
    cf_PasteSpecial,
    cf_Get,
    cf_SetData,
    cf_GetData,
    cf_End,
    cf_Data,
    cf_IOdata,
    cf_Trim,
    cf_SelIntSec,
    cf_ToLine,
    cf_InsertPoint,
    cf_FoldCorner,
    cf_Scale,
    cf_Sweep,
    cf_Visible,
    cf_Invisible,
    cf_SelectAllHeight,
    cf_SelectAllLay,
    cf_SelectAllPage,
    cf_AreaSelectLay,
    cf_AreaSelectLays,
    cf_SelectComp,
    cf_SelectName,
    cf_PlaceElAccessory,
    cf_PlaceMecAccessory,
    cf_NegateText,
    cf_UnderlineText,
    cf_Undo,
    cf_Next,
    cf_Prev,
    cf_Align,
    cf_Space,
    cf_JoinSignal,
    cf_Core,
    cf_Screen,
    cf_KeyBoard,
    cf_Article,
    cf_Type,
    cf_InvLineAngle,
    cf_PinSwop,
    cf_Swop,
    cf_DrawPicture,
    cf_DrawObject,
    cf_ShowNet,
    cf_ListNet,
    cf_MarkNet,
    cf_HiLiNet,
    cf_CheckNet,
    cf_ActivRouter,
    cf_Route,
    cf_RefFrame,
    cf_Cloud,
    cf_SubDrawing,
    cf_PlaceMultiAvailSymbols,
    cf_Moveref,
    cf_Undef,
    cf_CountUp,
    cf_CountDown,
    cf_ClipMove,
    cf_ToFront,
    cf_ToBack,
    cf_StepForward,
    cf_StepBack,
    cf_CopyIdentical,
    cf_RotateLineStyle,
    cf_WithArrow,
    cf_WithoutArrow,
    cf_WithIsolation,
    cf_WithoutIsolation,
    cf_WithWireNo,
    cf_WithOutWireNo,
    cf_SwitchFlowDirection
};
static_assert(cf_Undef == 75 && cf_SwitchFlowDirection == 91);

// The pointer mode: which step of a multi-click operation the next click completes.
enum TCommandMode {
    M_Normal,
    M_ZoomLL,
    M_ZoomRH,
    M_Move,
    M_Copy,
    M_Align,
    M_SpaceStart,
    M_SpaceEnd,
    M_SpaceNewPos,
    M_JoinCon,
    M_JoinPos,
    M_Trim,
    M_Core,
    M_Rail,
    M_PinSwop,
    M_Swop,
    M_MecLoadPoint,
    M_PowerLoadPoint,
    M_PlaceAvailPoint,
    M_Picture,
    M_InsertPoint,
    M_FoldCorner,
    M_MoveRef,
    M_MeasureStart,
    M_MeasureEnd,
    M_MeasurePos,
    M_MeasureResize,
    M_MultiPlaceStart,
    M_MultiPlacePoint,
    M_MultiplaceEnd
};
static_assert(M_MultiplaceEnd == 29);

enum TLineMode {
    lm_Straight,
    lm_Sloping,
    lm_Rect,
    lm_Curved,
    lm_Arc,
    lm_Free,
    lm_Angled
};

enum TAreaMode {
    am_Normal,
    am_LeftLow,
    am_RightHigh,
    am_RefScaleP1,
    am_RefScaleP2
};

// How ClearCommandStatus leaves drawing.
enum TDrawMode {
    dm_Off,
    dm_On,
    dm_Keep,
    dm_NoAct
};

// What a document window is editing.
enum TProgramState {
    psNormal,
    psDesignSymbol,
    psDesignFont,
    psEditSubdrawing
};

enum TViewWindowFunc {
    vw_None,
    vw_All,
    vw_Zoom
};

enum TMouseButton {
    mbLeft,
    mbRight,
    mbMiddle
};

// The bits of the edit-menu status (SetEditMenu), as the main window reads them.
enum TEditMenuBits : Cardinal {
    em_CutDelete = 1,
    em_Copy = 2,
    em_Move = 4,
    em_PinSwap = 8,
    em_Align = 16,
    em_Space = 32,
    em_JoinSignal = 64,
    em_CableCore = 128,
    em_CableScreen = 256,
    em_Data = 512,
    em_TrimLine = 1024,
    em_Scale = 2048,
    em_RotateArea = 4096,
    em_HMirror = 8192,
    em_GetData = 16384,
    em_SetData = 32768,
    em_Visible = 65536,
    em_Invisible = 131072,
    em_IOData = 262144,
    em_CopyIdentical = 524288
};

// What new routed lines look like (the main window's line speed bar) and the part-line texts
// they carry on; the main window and the router share the one record.
struct TRouterLineData {
    TLineStyle LineStyle = ls_Solid;
    Integer LineWidth = 250;
    Integer PenIndex = 0;
    bool WithoutWireNumber = false;
    String StringType;
    String StringArticle;
    String StringFunction;
    double PageScale = 1.0;
};

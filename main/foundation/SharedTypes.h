#pragma once

#include <cstdint>

// Enumerations of the foundation, shared by every subsystem above it. Their ordinals are stored in
// project, symbol and settings files, so values are never reordered and new values only go at the
// end. An enumeration a later subsystem uses first lives in a header of that subsystem.

enum TXYDirection {
    d_XY,
    d_XZ,
    d_YZ
};

enum TDocPageType {
    pt_Schematic,
    pt_GroundPlane,
    pt_ISOmetric,
    pt_SemiISO,
    pt_Ignore
};

enum TLineStyle {
    ls_Solid,
    ls_Dash,
    ls_Dot,
    ls_DashDot,
    ls_DashDotDot,
    ls_DashDotDotDot,
    ls_DashDashDot,
    ls_DashDashDotDot,
    ls_DashDashDotDotDot,
    ls_FinDot,
    ls_DualColor,
    ls_Free3,
    ls_Free4,
    ls_Free5,
    ls_SolidBox,
    ls_EmptyBox,
    ls_FDiagonal05Box,
    ls_FDiagonal10Box,
    ls_BDiagonal05Box,
    ls_BDiagonal10Box,
    ls_DiagCross05Box,
    ls_VerticalBox,
    ls_HorizontalBox,
    ls_CrossBox,
    ls_ZHashedBox,
    ls_RoundBox,
    ls_Free6,
    ls_Free7,
    ls_Free8,
    ls_Free9,
    ls_Free10,
    ls_SolidFDiag50,
    ls_SolidCross50,
    ls_Free11,
    ls_Free12,
    ls_Free13,
    ls_Free14,
    ls_Free15,
    ls_free16,
    ls_DashDotChannel,
    ls_DashDotChannel25,
    ls_DashDotChannel50,
    ls_Free17,
    ls_ZFigur,
    ls_BDiagonal05,
    ls_BDiagonal10,
    ls_VertHoriBox,
    ls_DashedBox,
    ls_Dravo_5_01,
    ls_Dravo_5_08,
    ls_Dravo_5_10a,
    ls_Dravo_5_10b,
    ls_Dravo_5_11,
    ls_Dravo_5_12,
    ls_custom_pattern
};

enum TMainTextType {
    tt_None,
    tt_FreeText,
    tt_DataField,
    tt_SymbolName,
    tt_SymbolType,
    tt_SymbolArticle,
    tt_SymbolFunction,
    tt_PinName,
    tt_PinFunction,
    tt_PinLabel,
    tt_PinDescription,
    tt_SignalRef,
    tt_SingleRef,
    tt_MultiRef,
    tt_XPageRef,
    tt_YPageRef,
    tt_LineName,
    tt_LineType,
    tt_LineArticle,
    tt_LineFunction
};
constexpr int MainTextTypeCount = tt_LineFunction + 1;

enum TMeasureDir {
    md_Off,
    md_Auto,
    md_Horizontal,
    md_Vertical,
    md_Sloping
};

// Which document-window handler receives the drawing commands.
enum TKvnCommand {
    c_Symbol,
    c_Line,
    c_Text,
    c_Arc,
    c_DataField,
    c_Area,
    c_XYico,
    c_ApplIdle,
    c_None
};

enum TPenColorHardcodedColors {
    Co_Black,
    Co_Red,
    Co_Green,
    Co_Yellow,
    Co_Blue,
    Co_Magenta,
    Co_Cyan,
    Co_White,
    Co_LRed,
    Co_LGreen,
    Co_Brown,
    Co_LBlue,
    Co_LMagenta,
    Co_LCyan,
    Co_NoPrint,
    Co_Gray,
    Co_Dim,
    Co_HelpColor,
    Co_WinColor,
    co_BlackColor,
    co_HighLight
};
constexpr int PenColorCount = co_HighLight + 1;

enum TRefType {
    rt_None,
    rt_SingleRef,
    rt_MasterRef,
    rt_SignalRef,
    rt_Multiref,
    rt_FixedMultiRef,
    rt_FixedContactRef,
    rt_Unchanged
};

enum TSymbolType {
    st_Normal,
    st_Head,
    st_Ignore,
    st_Relay,
    st_Open,
    st_Close,
    st_Switch,
    st_MasterRef,
    st_WithRef,
    st_Reference,
    st_Signal,
    st_Terminal,
    st_Plc,
    st_Data,
    st_NoneElectric,
    st_Support,
    st_Power,
    st_Cable,
    st_WireNumber,
    st_TestPoint,
    st_MultiSignal,
    st_DynCable,
    st_DynTerm,
    st_PowerSource,
    st_PowerDistrb,
    st_PowerLoad,
    st_PowerCable,
    st_CableDuct,
    st_Insertion,
    st_PlcRef,
    st_Measure,
    st_LineConnect,
    st_Branch,
    st_BusBar,
    st_PowerFuse,
    st_Flow,
    st_Reduction,
    st_None
};
constexpr int SymbolTypeCount = st_None + 1;

// How a new name is generated.
enum TGetNameMode {
    gs_Same,
    gs_CountUp,
    gs_CountDown,
    gs_NextFree,
    gs_Used,
    gs_Avail,
    gs_Related,
    gs_UsedSub,
    gs_NextFreeSub
};

// Counting alphabets of counters in texts.
enum TNoSys {
    ns2,
    ns8,
    ns10,
    ns16,
    nsZUp,
    nsZLo,
    nsAuto,
    ns8plusEn
};

enum TWarningKind {
    wkNone,
    wkWarning,
    wkError
};

// Design-check rule that raised a warning; 255 = none. The rules are numbered by the design check.
using TDesignCheckKind = std::uint8_t;
constexpr TDesignCheckKind dck_None = 255;

// Library kinds; the settings keep a folder, a lock and a local-switch flag for each.
enum TLibraryTypes {
    lt_Project,
    lt_Symbol,
    lt_Units,
    lt_Database,
    lt_Standard,
    lt_List,
    lt_Templates,
    lt_Admin,
    lt_PDF,
    lt_Scripts
};
constexpr int LibraryTypeCount = lt_Scripts + 1;

// Aspects of a reference designation: function, location, product.
enum TAspectKind : std::uint8_t {
    asFunction,
    asLocation,
    asProduct
};

// Router directions.
enum TAngleDir {
    ad_UpLeft,
    ad_DownLeft,
    ad_DownRight,
    ad_UpRight
};

enum TStraightDir {
    sd_Horizontal,
    sd_Vertical
};

// Where the pick menu sits: floating (horizontal or vertical) or docked.
enum TPickMenuAlignment {
    pa_Horizontal,
    pa_Vertical,
    pa_DockLeft,
    pa_DockTop,
    pa_DockRight,
    pa_DockBottom
};

enum TTreeViewWindowAlignment {
    ta_Undocked,
    ta_DockLeft,
    ta_DockRight
};

enum TViewWindowAlignment {
    va_Undocked,
    va_DockTop,
    va_DockBottom
};

// Not used by any library yet; each moves to the lowest library that first uses it.

enum TCountMode {
    cm_None,
    cm_Up,
    cm_Down,
    cm_LeftRight,
    cm_RightLeft,
    cm_UpDown,
    cm_DownUp
};

enum TCrshrFunction {
    ch_Normal,
    ch_Off,
    ch_On
};

enum TDataDlgMode {
    dm_Place,
    dm_Assign,
    dm_Change
};

enum TLoadSaveFile {
    ls_Symbol,
    ls_Project,
    ls_Standard,
    ls_Template,
    ls_Unit,
    ls_Recover,
    ls_Picture,
    ls_SubDrawing,
    ls_pdf,
    ls_dwg,
    ls_dxf
};

enum TPageFunction {
    pf_Normal,
    pf_Ignore,
    pf_Unit,
    pf_Index,
    pf_Part,
    pf_Power,
    pf_Comp,
    pf_Term,
    pf_Cable,
    pf_PLC,
    pf_Net,
    pf_Ostrell,
    pf_CablePlan,
    pf_Divider,
    pf_ConnPlan,
    pf_SymbolDoc,
    pf_Conns,
    pf_Standard
};

enum TSymbolMode {
    sm_Normal,
    sm_None,
    sm_Connection,
    sm_Reference
};

/*
 * Builds the main window's menus and actions from two tables and ties them to the command
 * controller. CreateMainActionsAndMenus makes the objects under their table names,
 * LoadMainCaptions then gives them language texts and hot keys, and RegisterCommands loads the
 * command status and binds each heading's group of commands. No pointers are kept between these
 * steps: later ones find the objects again by object name, so a name in a table is the link that
 * holds everything together. BindCommands repeats only the binding. Visibility set while binding
 * in turn decides which sub-menus are hidden.
 */
#include "commandcontrol/MainActions.h"

#include "commandcontrol/CmdCtrl.h"
#include "commandcontrol/ShortCuts.h"
#include "foundation/Language.h"
#include "foundation/SharedTypes.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "uikit/EditMenus.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

#include <array>

namespace {

// A row gives the action's object name, its command id (-1 when the command controller does not
// handle it), the number of its language text, whether "..." follows the caption, the object name
// of its menu, the default shortcut and the image number. Row order is menu order:
// ActEditInsertChar stands far below the other EditMenu rows and so becomes the last entry of that
// menu. It is also the order in which a group's commands are registered.
const std::vector<TMainActionDef> ActionDefs = {
    {"ActFileNew", ci_FileNew, 6000, false, "FileMenu", 0x404E, 0},
    {"ActFileFind", -1, 6001, true, "FileMenu", 0x0000, -1},
    {"ActFileOpen", ci_FileOPen, 6002, false, "FileMenu", 0x404F, 1},
    {"ActFileClose", ci_FileClose, 6003, false, "FileMenu", 0x0000, -1},
    {"ActFileSave", ci_FileSave, 219, false, "FileMenu", 0x4053, 2},
    {"ActFileSaveAs", ci_FileSaveAS, 6005, true, "FileMenu", 0x0000, 3},
    {"ActFileSaveAll", ci_FileSaveAll, 6006, false, "FileMenu", 0x0000, -1},
    {"ActFileOpenUnit", ci_FileOpenUnit, 6007, false, "FileMenu", 0x0000, -1},
    {"ActFileSaveUnitas", ci_FileSaveUnitAs, 6008, false, "FileMenu", 0x0000, -1},
    {"ActFileExportDWG", ci_FileExportAsDWG, 6009, false, "FileExport", 0x0000, -1},
    {"ActFileExportDXF", ci_FileExportAsDXF, 6010, false, "FileExport", 0x0000, -1},
    {"ActFileExportPDF", ci_FileExportAsPDF, 6011, false, "FileExport", 0x0000, -1},
    {"ActFilePrintPage", ci_FilePrintPage, 6012, false, "FileMenu", 0x0000, 5},
    {"ActFilePrint", ci_FilePrint, 6013, false, "FileMenu", 0x4050, 4},
    {"ActFilePrintSetup", ci_FilePrintSetup, 6014, true, "FileMenu", 0x0000, -1},
    {"ActFileSendTo", ci_FileSendTo, 6015, false, "FileMenu", 0x0000, -1},
    {"ActFileModules", ci_FileModules, 6016, true, "FileMenu", 0x0000, -1},
    {"ActFileExit", ci_FileExit, 6017, false, "FileMenu", 0x0000, 30},
    {"ActEditUndo", ci_EditUndo, 6018, false, "EditMenu", 0x405A, 9},
    {"ActEditRedo", ci_EditRedo, 6019, false, "EditMenu", 0x4059, 10},
    {"ActEditDraw", ci_EditDraw, 6020, false, "EditMenu", 0x0000, 77},
    {"ActEditCut", ci_EditCut, 6021, false, "EditMenu", 0x4058, 6},
    {"ActEditCopy", ci_EditCopy, 6022, false, "EditMenu", 0x4043, 7},
    {"ActEditCopyIdentical", ci_EditCopyIdentical, 6023, false, "EditMenu", 0x0000, -1},
    {"ActEditCopyToClipBoard", ci_EditCopyToClipBoard, 6024, false, "EditMenu", 0x0000, -1},
    {"ActEditPaste", ci_EditPaste, 6025, false, "EditMenu", 0x4056, 8},
    {"ActEditPasteSpecial", ci_EditPasteSpecial, 6026, false, "EditMenu", 0x0000, -1},
    {"ActEditDelete", ci_EditDelete, 6027, false, "EditMenu", 0x002E, 11},
    {"ActEditMove", ci_EditMove, 6028, false, "EditMenu", 0x004D, 80},
    {"ActEditRotate", ci_EditRotate, 6029, false, "EditMenu", 0x0000, 22},
    {"ActEditVMirror", ci_EditVMirror, 6030, false, "EditMenu", 0x0000, 25},
    {"ActEditHMirror", ci_EditHMirror, 6031, false, "EditMenu", 0x0000, 24},
    {"ActEditPinSwop", ci_EditPinSwop, 6032, false, "EditMenu", 0x0000, -1},
    {"ActEditSwop", ci_EditSwop, 6033, false, "EditMenu", 0x0000, -1},
    {"ActEditAlign", ci_EditAlign, 6034, false, "EditMenu", 0x0000, -1},
    {"ActEditSpace", ci_EditSpace, 6035, false, "EditMenu", 0x0000, -1},
    {"ActEditJoinSignal", ci_EditJoinSignal, 6036, false, "EditMenu", 0x0000, -1},
    {"ActEditCableCore", ci_EditCableCore, 6037, false, "EditMenu", 0x0000, -1},
    {"ActEditCableScreen", ci_EditCableScreen, 6038, false, "EditMenu", 0x0000, -1},
    {"ActEditInsertPoint", ci_EditInsertPoint, 6039, false, "EditMenu", 0x0000, -1},
    {"ActEditFoldCorner", ci_EditFoldCorner, 6040, false, "EditMenu", 0x0000, -1},
    {"ActEditArcToLine", ci_EditArcToLine, 6041, false, "EditMenu", 0x0000, -1},
    {"ActEditTrimLine", ci_EditTrimLine, 6042, false, "EditMenu", 0x0000, -1},
    {"ActEditScale", ci_EditScale, 6043, false, "EditMenu", 0x0000, -1},
    {"ActEditLinktext", ci_EditLinkText, 6044, false, "EditMenu", 0x0000, 37},
    {"ActEditVisible", ci_EditVisible, 6045, false, "EditMenu", 0x0000, -1},
    {"ActEditInVisible", ci_EditInvisible, 6046, false, "EditMenu", 0x0000, -1},
    {"ActEditWithArrow", ci_EditWithArrow, 6047, false, "EditMenu", 0x0000, -1},
    {"ActEditWithoutArrow", ci_EditWithoutArrow, 6048, false, "EditMenu", 0x0000, -1},
    {"ActEditWithIsolation", ci_EditWithIsolation, 6049, false, "EditMenu", 0x0000, -1},
    {"ActEditWithoutIsolation", ci_EditWithoutIsolation, 6050, false, "EditMenu", 0x0000, -1},
    {"ActEditSwitchFlowDirection", ci_EditSwitchFlowDirection, 6051, false, "EditMenu", 0x0000, -1},
    {"ActEditWithWireNo", -1, 6052, false, "EditMenu", 0x0000, -1},
    {"ActEditWithOutWireNo", ci_EditWithOutWireNo, 6053, false, "EditMenu", 0x0000, -1},
    {"ActEditSelectAllPage", ci_EditSelectAllPage, 6054, false, "EditSelectAll", 0x4041, -1},
    {"ActEditSelectAllLay", ci_EditSelectAllLay, 6055, false, "EditSelectAll", 0x0000, -1},
    {"ActEditSelectAllHeight", ci_EditSelectAllHeight, 6056, false, "EditSelectAll", 0x0000, -1},
    {"ActEditFind", ci_EditFind, 6057, false, "EditMenu", 0x4046, 12},
    {"ActEditFindAGain", ci_EditFindAGain, 6058, false, "EditMenu", 0x0072, -1},
    {"ActEditReplace", ci_EditReplace, 6059, false, "EditMenu", 0x4048, 13},
    {"ActEditGetData", ci_EditGetData, 6060, false, "EditMenu", 0x0000, 59},
    {"ActEditSetData", ci_EditSetData, 6061, false, "EditMenu", 0x0000, 58},
    {"ActEditData", ci_EditData, 6062, true, "EditMenu", 0x800D, 109},
    {"ActEditIOdata", ci_EditIOData, 6063, true, "EditMenu", 0x0000, -1},
    {"ActEditDataTags", ci_EditDataTags, 6064, true, "EditMenu", 0x0000, -1},
    {"ActEditKeyboard", ci_EditKeyBoard, 6065, true, "EditMenu", 0x0000, -1},
    {"ActEditNext", ci_EditNext, 6066, false, "EditMenu", 0x0000, -1},
    {"ActEditPrev", ci_EditPrev, 6067, false, "EditMenu", 0x0000, -1},
    {"ActEditLinks", -1, 6068, true, "EditMenu", 0x0000, -1},
    {"ActViewZoom", ci_ViewZoom, 6069, false, "ViewMenu", 0x0000, 117},
    {"ActViewZoomIn", ci_ViewZoomIn, 6070, false, "ViewMenu", 0x006B, 14},
    {"ActViewZoomOut", ci_ViewZoomOut, 6071, false, "ViewMenu", 0x006D, 15},
    {"ActViewZoomAll", ci_ViewZoomAll, 6072, false, "ViewMenu", 0x4024, 16},
    {"ActViewZoomPrev", ci_ViewZoomPrev, 6073, false, "ViewMenu", 0x0000, -1},
    {"ActViewUserView", ci_ViewUserView, 6074, false, "ViewMenu", 0x0000, -1},
    {"ActViewHome", ci_ViewHome, 6075, false, "ViewMenu", 0x0000, 98},
    {"ActViewRedraw", ci_ViewRedraw, 6076, false, "ViewMenu", 0x0074, 76},
    {"ActViewFullView", ci_ViewFullView, 6077, false, "ViewMenu", 0x0000, -1},
    {"ActViewPanning", ci_ViewPanning, 6078, false, "ViewMenu", 0x0000, 118},
    {"ActViewDisplayMarkersOnOff", ci_ViewShowMarkers, 6079, false, "ViewMenu", 0x0000, 112},
    {"ActViewNextPage", ci_ViewNextPage, 6080, false, "ViewMenu", 0x0022, -1},
    {"ActViewPrevPage", ci_ViewPrevPage, 6081, false, "ViewMenu", 0x0021, -1},
    {"ActViewSelectPage", ci_ViewSelectPage, 6082, true, "ViewMenu", 0x0000, 82},
    {"ActViewGotoPage", ci_ViewGotoPage, 6083, true, "ViewMenu", 0x0000, -1},
    {"ActViewPrevSelectedPage", ci_ViewPrevSelectedPage, 6084, false, "ViewMenu", 0x0000, -1},
    {"ActViewHistoryBack", ci_ViewHistoryBack, 6085, false, "ViewMenu", 0x0000, -1},
    {"ActViewHistoryForward", ci_ViewHistoryForward, 6086, false, "ViewMenu", 0x0000, -1},
    {"ActViewHistorySelect", ci_ViewHistorySelect, 6087, false, "ViewMenu", 0x0000, -1},
    {"ActViewGotoMechSymbol", ci_ViewGotoMechSymbol, 2448, false, "ViewGotoSymbol", 0x0000, -1},
    {"ActViewGotoSchemaSymbol", ci_ViewGotoSchemaSymbol, 6089, false, "ViewGotoSymbol", 0x0000, -1},
    {"ActViewGotoNextSymbol", ci_ViewGotoNextSymbol, 6090, false, "ViewGotoSymbol", 0x0000, -1},
    {"ActViewGotoPrevSymbol", ci_ViewGotoPrevSymbol, 6091, false, "ViewGotoSymbol", 0x0000, -1},
    {"ViewGotoSelectSymbol", -1, 6092, false, "ViewGotoSymbol", 0x0000, -1},
    {"ActViewScrollRight", ci_ViewScrollRight, 6093, false, "ViewMenu", 0x0000, -1},
    {"ActViewScrollLeft", ci_ViewScrollLeft, 6094, false, "ViewMenu", 0x0000, -1},
    {"ActViewScrollUp", ci_ViewScrollUp, 6095, false, "ViewMenu", 0x0000, -1},
    {"ActViewScrollDown", ci_ViewScrollDown, 6096, false, "ViewMenu", 0x0000, -1},
    {"ActViewLay", ci_ViewLay, 6097, false, "ViewMenu", 0x0000, 72},
    {"ActViewActivPickmenu", ci_ViewActivPickMenu, 6098, false, "ViewMenu", 0x0000, -1},
    {"ActViewViewWindow", ci_ViewViewWindow, 6099, false, "ViewMenu", 0x0000, -1},
    {"ActViewTreeWindow", ci_ViewTreeWindow, 6100, false, "ViewMenu", 0x0000, -1},
    {"ActViewPickMenu", ci_ViewPickMenu, 6101, false, "ViewMenu", 0x0000, -1},
    {"ActViewPrevSelectedZoom", ci_ViewPrevSelectedZoom, 6102, false, "ViewMenu", 0x0000, -1},
    {"ActViewAvailWindow", ci_ViewAvailWindow, 6103, false, "ViewMenu", 0x0000, -1},
    {"ActViewShowTermRow", ci_ViewShowTermRow, 6104, false, "ViewMenu", 0x0000, -1},
    {"ActViewShowTexts", ci_ViewShowTexts, 6105, false, "ViewMenu", 0x0000, -1},
    {"ActViewShowObjects", ci_ViewShowObjects, 6106, false, "ViewMenu", 0x0000, -1},
    {"ActInsertPotential", ci_InsertPotential, 6107, true, "InsertMenu", 0x0000, 79},
    {"ActInsertPage", ci_InsertPage, 6108, true, "InsertMenu", 0x0000, -1},
    {"ActInsertSubDrawing", ci_InsertSubDrawing, 6109, true, "InsertMenu", 0x0000, -1},
    {"ActInsertProject", ci_InsertProject, 6110, true, "InsertMenu", 0x0000, -1},
    {"ActInsertRefFrame", ci_InsertRefFrame, 6111, false, "InsertMenu", 0x0000, -1},
    {"ActInsertDataField", ci_InsertDataField, 6112, false, "InsertMenu", 0x0000, -1},
    {"ActInsertCloud", ci_InsertCloud, 6113, false, "InsertMenu", 0x0000, -1},
    {"ActInsertPicture", ci_InsertPicture, 6114, true, "InsertMenu", 0x0000, 35},
    {"ActInsertObject", ci_InsertObject, 6115, true, "InsertMenu", 0x0000, -1},
    {"ActFunctionsNormalSnap", ci_FunctionsNormalSnap, 6116, false, "FunctionsMenu", 0x0000, 34},
    {"ActFunctionsSnapInObjects", ci_FunctionsSnapInObjects, 6117, false, "FunctionsMenu", 0x0000,
     131},
    {"ActFunctionsMagnetic", ci_FunctionsMagnetic, 6118, false, "FunctionsMenu", 0x0000, 119},
    {"ActFunctionsCoordinats", ci_FunctionsCoordinats, 6119, true, "FunctionsMenu", 0x0000, -1},
    {"ActFunctionsDBMenu", ci_FunctionsDBMenu, 6120, true, "FunctionsDataBase", 0x0000, 36},
    {"ActFunctionsComponentWizard", ci_FunctionComponentWizard, 4129, false, "FunctionsDataBase",
     0x0000, 105},
    {"actFunctionsDravoPipeClassDBMenu", -1, 6122, true, "FunctionsDataBase", 0x0000, 132},
    {"ActFunctionsDBArticle", ci_FunctionsDBArticle, 6123, true, "FunctionsDataBase", 0x0000, -1},
    {"ActFunctionsDbType", ci_FunctionsDBType, 6124, true, "FunctionsDataBase", 0x0000, -1},
    {"ActFunctionsDBUpdate", ci_FunctionsDBUpdate, 6125, true, "FunctionsDataBase", 0x0000, -1},
    {"ActFunctionsDBInsert", ci_FunctionsDBInsert, 6126, false, "FunctionsDataBase", 0x0000, -1},
    {"ActFunctionsInternalDB", ci_FunctionsInternalDB, 6127, true, "FunctionsDataBase", 0x0000, -1},
    {"ActFunctionsLines", ci_FunctionsLines, 6128, false, "FunctionsMenu", 0x004C, 18},
    {"ActFunctionsSymbols", ci_FunctionsSymbols, 6129, false, "FunctionsMenu", 0x0053, 114},
    {"ActFunctionsTexts", ci_FunctionsTexts, 6130, false, "FunctionsMenu", 0x0054, 19},
    {"ActFunctionsArcs", ci_FunctionsArcs, 6131, false, "FunctionsMenu", 0x0000, 20},
    {"ActFunctionsAreas", ci_FunctionsAreas, 6132, false, "FunctionsMenu", 0x0000, 21},
    {"ActFunctionsReference", ci_FunctionsReference, 6133, false, "FunctionsMenu", 0x0000, 96},
    {"ActFunctionsConnections", ci_FunctionsConnections, 6134, false, "FunctionsMenu", 0x0000, 97},
    {"ActFunctionsAutoChangeCmd", ci_FunctionsAutoChangeCmd, 6135, false, "FunctionsMenu", 0x0000,
     115},
    {"ActFunctionsStraightLines", ci_FunctionsStraightLines, 6136, false, "FunctionsMenu", 0x0000,
     122},
    {"ActFunctionsSlopingLines", ci_FunctionsSlopingLines, 6137, false, "FunctionsMenu", 0x0000,
     78},
    {"ActFunctionsCurvedLines", ci_FunctionsCurvedLines, 6138, false, "FunctionsMenu", 0x0000, 123},
    {"ActFunctionsRectLines", ci_FunctionsRectLines, 6139, false, "FunctionsMenu", 0x0000, 126},
    {"ActFunctionsArcLines", ci_FunctionsArcLines, 6140, false, "FunctionsMenu", 0x0000, 124},
    {"ActFunctionsAngledLines", ci_FunctionsAngledLines, 6141, false, "FunctionsMenu", 0x0000, 125},
    {"ActFunctionsExtendLine", ci_FunctionsExtendLine, 6142, false, "FunctionsMenu", 0x0000, 130},
    {"ActFunctionsFillArea", ci_FunctionsFillArea, 6143, false, "FunctionsMenu", 0x0000, 134},
    {"ActFunctionsElectricLines", ci_FunctionsElectricLines, 514, false, "FunctionsMenu", 0x0000,
     40},
    // The electric-line button's drop-down holds these two (the line bar adds them).
    {"actFunctionsSelectElectricLines", -1, 514, false, "PopupElectricLine", 0x0000, -1},
    {"ActFunctionsSelectElectricLinesNodisConnection", -1, 6146, false, "PopupElectricLine", 0x0000,
     -1},
    {"ActFunctionsJumperLink", ci_FunctionsJumperLink, 6147, false, "FunctionsMenu", 0x0000, 37},
    {"ActFunctionsWithArrow", ci_FunctionsWithArrow, 6148, false, "FunctionsMenu", 0x0000, 135},
    {"ActFunctionsWithIsolation", ci_FunctionsWithIsolation, 6149, false, "FunctionsMenu", 0x0000,
     93},
    {"ActFunctionsFillArc", ci_FunctionsFillArc, 6150, false, "FunctionsMenu", 0x0000, 134},
    {"ActFunctionsTextdata", ci_FunctionsTextdata, 6151, true, "FunctionsMenu", 0x0000, 38},
    {"ActFunctionsAutoName", ci_FunctionsAutoName, 6152, false, "FunctionsMenu", 0x0000, 86},
    {"ActFunctionsCountUp", ci_FunctionsCountUp, 6153, false, "FunctionsMenu", 0x0000, -1},
    {"ActFunctionsCountDown", ci_FunctionsCountDown, 6154, false, "FunctionsMenu", 0x0000, -1},
    {"ActFunctionsSymbolOpt", ci_FunctionsSymbolOpt, 6155, true, "FunctionsMenu", 0x0000, 51},
    {"ActFunctionsSymbolMenu", ci_FunctionsSymbolMenu, 6156, true, "FunctionsMenu", 0x0000, 32},
    {"ActFunctionsSymbolGenerator", ci_FunctionsSymbolGenerator, 6157, true, "FunctionsMenu",
     0x0000, 111},
    {"ActFunctionsObjectViewer", ci_FunctionsObjectViewer, 6158, true, "FunctionsMenu", 0x0000,
     113},
    {"ActFunctionsEditFromProject", ci_FunctionsEditFromProject, 6159, false, "FunctionsMenu",
     0x0000, -1},
    {"ActFunctionsReplaceSymbol", ci_FunctionsReplaceSymbol, 6160, true, "FunctionsMenu", 0x0000,
     -1},
    {"ActFunctionsCompGroup", ci_FunctionsCompGroup, 6161, true, "FunctionsMenu", 0x0000, -1},
    {"ActFunctionsAddEditObjGrp", ci_FunctionsShowObjGrps, 6162, true, "FunctionsMenu", 0x0000, -1},
    {"ActFunctionsEditObjGrp", ci_FunctionsEditObjGrp, 6163, true, "FunctionsMenu", 0x0000, -1},
    {"ActFunctionsSelectObjGrp", ci_FunctionsSelectObjGrp, 6164, false, "FunctionsMenu", 0x0000,
     -1},
    {"ActFunctionsAddToObjGrp", ci_FunctionsAddToObjGrp, 6165, false, "FunctionsMenu", 0x0000, -1},
    {"ActFunctionsRemoveFromObjGrp", ci_FunctionsRemoveFromObjGrp, 6166, false, "FunctionsMenu",
     0x0000, -1},
    {"ActFunctionsSymbolsInObjGrp", ci_FunctionsSymbolsInObjGrp, 6167, false, "FunctionsMenu",
     0x0000, -1},
    {"ActFunctionsLinesInObjGrp", ci_FunctionsLinesInObjGrp, 6168, false, "FunctionsMenu", 0x0000,
     -1},
    {"ActFunctionsArcsInObjGrp", ci_FunctionsArcsInObjGrp, 6169, false, "FunctionsMenu", 0x0000,
     -1},
    {"ActFunctionsTextsInObjGrp", ci_FunctionsTextsInObjGrp, 6170, false, "FunctionsMenu", 0x0000,
     -1},
    {"ActFunctionsPicturesInObjGrp", ci_FunctionsPicturesInObjGrp, 6171, false, "FunctionsMenu",
     0x0000, -1},
    {"ActFunctionsShowAvail", ci_FunctionsShowAvail, 6172, true, "FunctionsMenu", 0x0000, -1},
    {"ActFunctionsShowAvailAgain", ci_FunctionsShowAvailAgain, 6173, false, "FunctionsMenu", 0x0000,
     -1},
    {"ActFunctionsShowArticles", ci_FunctionsShowArticles, 6174, false, "FunctionsMenu", 0x0000,
     -1},
    {"ActFunctionsShowElectrical", ci_FunctionsShowElectrical, 6175, false, "FunctionsMenu", 0x0000,
     -1},
    {"ActFunctionsShowJumperLinks", ci_FunctionsShowJumperLinks, 6176, false, "FunctionsMenu",
     0x0000, -1},
    {"ActFunctionsShowSignal", ci_FunctionsShowSignal, 6177, false, "FunctionsMenu", 0x0000, -1},
    {"ActFunctionsShowNet", ci_FunctionsShowNet, 6178, false, "FunctionsMenu", 0x0000, -1},
    {"ActFunctionsHiLightNet", ci_FunctionsHiLightNet, 6179, false, "FunctionsMenu", 0x0000, -1},
    {"ActFunctionsWireNumbers", ci_FunctionsWireNumbers, 6180, true, "FunctionsMenu", 0x0000, -1},
    {"ActFunctionsMecLoad", ci_FunctionsMecLoad, 6181, true, "FunctionsMenu", 0x0000, -1},
    {"ActFunctionsQuillan", ci_FunctionsQuillan, 6182, true, "FunctionsMenu", 0x0000, -1},
    {"ActFunctionsPowerLoad", ci_FunctionsPowerLoad, 6183, true, "FunctionsMenu", 0x0000, -1},
    {"ActFunctionsPlaceAvail", ci_FunctionsPlaceAvail, 6184, true, "FunctionsMenu", 0x0000, -1},
    {"ActFunctionsDesignCheck", ci_FunctionsDesignCheck, 1157, true, "FunctionsMenu", 0x0000, 55},
    {"ActFunctionsMountingCorrect", -1, 4043, false, "FunctionsMenu", 0x0000, 127},
    {"ActFunctionsWithoutWireNo", -1, 4044, false, "FunctionsMenu", 0x0000, 85},
    {"ActFunctionsUpdateRef", ci_FunctionsUpdateRef, 6188, false, "FunctionsMenu", 0x0000, -1},
    {"ActFunctionsMeasurement", ci_FunctionsMeasurement, 6189, false, "FunctionsMenu", 0x0000, -1},
    {"ActFunctionsSetPagesTime", ci_FunctionsSetPagesTime, 6190, false, "FunctionsSpecials", 0x0000,
     -1},
    {"ActFunctionsExchangeArtFields", ci_FunctionsExchangeArtFields, 6191, false,
     "FunctionsSpecials", 0x0000, -1},
    {"ActFunctionsReCreateReference", ci_FunctionsReCreateReference, 6192, false,
     "FunctionsSpecials", 0x0000, -1},
    {"ActFunctionsCheckNamePreChar", ci_FunctionsCheckNamePreChar, 1746, false, "FunctionsSpecials",
     0x0000, -1},
    {"ActFunctionsForceCurrentPathNames", ci_FunctionsForceCurrentPathNames, 6194, false,
     "FunctionsSpecials", 0x0000, -1},
    {"ActFunctionsSetPageNormal", ci_FunctionsSetPageNormal, 6195, false, "FunctionsSpecials",
     0x0000, -1},
    {"ActFunctionsGetAutoComTexts", ci_FunctionsGetAutoComTexts, 6196, false, "FunctionsSpecials",
     0x0000, -1},
    {"ActFunctionsApproveArt", ci_FunctionsApproveArt, 6197, false, "FunctionsSpecials", 0x0000,
     -1},
    {"ActFunctionsWriteCmdIdsFile", ci_FunctionsWriteCmdIdsFile, 6198, false, "FunctionsSpecials",
     0x0000, -1},
    {"ActFunctionsConvertToBranch", ci_FunctionsConvertToBranch, 6199, false, "FunctionsSpecials",
     0x0000, -1},
    {"ActFunctionsDotToBranch", ci_FunctionsDotToBranch, 6200, false, "FunctionsSpecials", 0x0000,
     -1},
    {"ActFunctionsBranchToDot", ci_FunctionsBranchToDot, 6201, false, "FunctionsSpecials", 0x0000,
     -1},
    {"ActFunctionsPLCrefToPLC", ci_FunctionsPLCrefToPLC, 6202, false, "FunctionsSpecials", 0x0000,
     -1},
    {"ActFunctionsPLCToPLCref", ci_FunctionsPLCToPLCref, 6203, false, "FunctionsSpecials", 0x0000,
     -1},
    {"ActFunctionsUnrefCablesInv", ci_FunctionsUnrefCablesInv, 6204, false, "FunctionsSpecials",
     0x0000, -1},
    {"ActFunctionsUnrefSignalsInv", ci_FunctionsUnrefSignalsInv, 6205, false, "FunctionsSpecials",
     0x0000, -1},
    {"ActFunctionsIsometric", ci_FunctionsIsometric, 6206, false, "FunctionsMenu", 0x0000, -1},
    {"ActFunctionsISOorigo", ci_FunctionsISOorigo, 6207, false, "FunctionsMenu", 0x0000, -1},
    {"ActFunctionsCentrate", ci_FunctionsCentrate, 6208, false, "FunctionsMenu", 0x0000, -1},
    {"ActFunctionsOrigoDir", ci_FunctionsOrigoDir, 6209, false, "FunctionsMenu", 0x0000, 121},
    {"ActFunctionsOrigoPos", ci_FunctionsOrigoPos, 6210, false, "FunctionsMenu", 0x0000, 120},
    {"ActFunctionsSelectComp", ci_FunctionsSelectComp, 6211, false, "FunctionsMenu", 0x0000, -1},
    {"ActFunctionsSelectName", ci_FunctionsSelectName, 6212, false, "FunctionsMenu", 0x0000, -1},
    {"ActFunctionsPlaceMecAccessory", ci_FunctionsPlaceMecAccessory, 6213, false, "FunctionsMenu",
     0x0000, -1},
    {"ActFunctionsPlaceElAccessory", ci_FunctionsPlaceElAccessory, 6214, false, "FunctionsMenu",
     0x0000, -1},
    {"ActListsUpdateIndex", ci_ListsUpdateIndex, 6215, false, "ListsMenu", 0x0000, -1},
    {"ActListsUpdateUnit", ci_ListsUpdateUnit, 6216, false, "ListsMenu", 0x0000, -1},
    {"ActListsUpdatePartList", ci_ListsUpdatePartList, 6217, false, "ListsMenu", 0x0000, -1},
    {"ActListsUpdateCompList", ci_ListsUpdateCompList, 6218, false, "ListsMenu", 0x0000, -1},
    {"ActListsUpdateTermList", ci_ListsUpdateTermList, 6219, false, "ListsMenu", 0x0000, -1},
    {"ActListsUpdateCableList", ci_ListsUpdateCableList, 6220, false, "ListsMenu", 0x0000, -1},
    {"ActListsUpdatePLCList", ci_ListsUpdatePLCList, 6221, false, "ListsMenu", 0x0000, -1},
    {"ActListsUpdateAll", ci_ListsUpdateAll, 6222, false, "ListsMenu", 0x0000, -1},
    {"ActListsPartToFile", ci_ListsPartToFile, 6223, true, "ListsMenu", 0x0000, -1},
    {"ActListsCompListToFile", ci_ListsCompListToFile, 6224, true, "ListsMenu", 0x0000, -1},
    {"ActListsTermListToFile", ci_ListsTermListToFile, 6225, true, "ListsMenu", 0x0000, -1},
    {"ActListsCableListToFile", ci_ListsCableListToFile, 6226, true, "ListsMenu", 0x0000, -1},
    {"ActListsConnListToFile", ci_ListsConnListToFile, 6227, true, "ListsMenu", 0x0000, -1},
    {"ActListsConnectionsToFile", ci_ListsConnectionsToFile, 6228, true, "ListsMenu", 0x0000, -1},
    {"ActListsWireNumbersToFile", ci_ListsWireNumbersToFile, 6229, true, "ListsMenu", 0x0000, -1},
    {"ActListsPLCListToFile", ci_ListsPLCListToFile, 6230, true, "ListsMenu", 0x0000, -1},
    {"ActListsPLCListImport", ci_ListsPLCListImport, 6231, true, "ListsMenu", 0x0000, -1},
    {"ActListsSetup", ci_ListsSetup, 6232, true, "ListsMenu", 0x0000, -1},
    {"ActListsUpdateList", ci_ListsUpdateList, 6233, false, "ListsMenu", 0x0000, -1},
    {"ActListsWriteNetList", ci_ListsWriteNetList, 6234, true, "ListsMenu", 0x0000, -1},
    {"ActListsReadNetList", ci_ListsReadNetList, 6235, true, "ListsMenu", 0x0000, -1},
    {"ActListsNetListOpt", ci_ListsNetListOpt, 6236, true, "ListsMenu", 0x0000, -1},
    {"ActListsResetNetlist", ci_ListsResetNetList, 6237, false, "ListsMenu", 0x0000, -1},
    {"ActListsCreateNetList", ci_ListsCreateNetList, 6238, false, "ListsMenu", 0x0000, -1},
    {"ActListsNetlistCheck", ci_ListsNetListCheck, 6239, false, "ListsMenu", 0x0000, -1},
    {"ActListsPCBload", ci_ListsPCBLoad, 6240, true, "ListsMenu", 0x0000, -1},
    {"ActListsLDCompListFile", ci_ListsLDCompListFile, 6241, true, "ListsLoadCompList", 0x0000, -1},
    {"ActListsLDGrdPlCompList", ci_ListsLDGrdPlCompList, 6242, false, "ListsLoadCompList", 0x0000,
     -1},
    {"ActListsLDDiaPlCompList", ci_ListsLDDiaPlCompList, 6243, false, "ListsLoadCompList", 0x0000,
     -1},
    {"ActListsLoadPartList", ci_ListsLoadPartList, 6244, true, "ListsMenu", 0x0000, -1},
    {"ActOptionsOptions", ci_OptionsOptions, 414, true, "OptionsMenu", 0x0000, -1},
    {"ActOptionsProjectData", ci_OptionsProjectData, 6246, true, "OptionsMenu", 0x0000, 31},
    {"ActOptionsPageData", ci_OptionsPageData, 560, true, "OptionsMenu", 0x0000, 116},
    {"ActOptionsDisplay", ci_OptionsDisplay, 6248, true, "OptionsMenu", 0x0000, -1},
    {"ActOptionsLibrary", ci_OptionsLibrary, 6249, true, "OptionsMenu", 0x0000, -1},
    {"ActOptionsPage", ci_OptionsPage, 563, true, "OptionsMenu", 0x0000, -1},
    {"ActOptionsTools", ci_OptionsTools, 6251, true, "OptionsMenu", 0x0000, -1},
    {"ActOptionsDataBase", ci_OptionsDataBase, 6252, true, "OptionsMenu", 0x0000, -1},
    {"ActOptionsSystem", ci_OptionsSystem, 6253, false, "OptionsMenu", 0x0000, -1},
    {"ActOptionsTexts", ci_OptionsTexts, 6254, true, "OptionsMenu", 0x0000, -1},
    {"ActOptionsPageRemarks", ci_OptionsPageRemarks, 6255, true, "OptionsMenu", 0x0000, -1},
    {"ActOptionsBasicSettings", ci_OptionsBasicSettings, 6256, true, "OptionsMenu", 0x0000, -1},
    {"ActOptionsSpecialSettings", ci_OptionsSpecialSettings, 6257, true, "OptionsMenu", 0x0000, -1},
    {"ActOptionsShortCuts", ci_OptionsShortCuts, 1622, true, "OptionsMenu", 0x0000, -1},
    {"actOptionsProjectReferences", ci_OptionsProjectReferences, 6259, true, "OptionsMenu", 0x0000,
     83},
    {"ActRouterActive", ci_RouterActive, 1680, false, "RouterMenu", 0x0000, -1},
    {"ActRouterOnlynotConnected", ci_RouterOnlyNotConnected, 1681, false, "RouterMenu", 0x0000, -1},
    {"ActRouterOnlyIfAll", ci_RouterOnlyIfAll, 1682, false, "RouterMenu", 0x0000, -1},
    {"ActRouterClosestOnly", ci_RouterClosestOnly, 1683, false, "RouterMenu", 0x0000, -1},
    {"ActRouterHorizontal", ci_RouterHorizontal, 1684, false, "RouterMenu", 0x0000, -1},
    {"ActRouterLeft", ci_RouterLeft, 1685, false, "RouterMenu", 0x0000, -1},
    {"ActRouterRight", ci_RouterRight, 1686, false, "RouterMenu", 0x0000, -1},
    {"ActRouterVertical", ci_RouterVertical, 1687, false, "RouterMenu", 0x0000, -1},
    {"ActRouterUp", ci_RouterUp, 1688, false, "RouterMenu", 0x0000, -1},
    {"ActRouterDown", ci_RouterDown, 1689, false, "RouterMenu", 0x0000, -1},
    {"ActRouterAngled", ci_RouterAngled, 1765, false, "RouterMenu", 0x0000, -1},
    {"ActRouterStraightHorizontal", ci_RouterStraightHorizontal, 1690, false, "RouterMenu", 0x0000,
     -1},
    {"ActRouterStraightVertical", ci_RouterStraightVertical, 1691, false, "RouterMenu", 0x0000, -1},
    {"ActRouterUpLeft", ci_RouterUpLeft, 1692, false, "RouterMenu", 0x0000, -1},
    {"ActRouterDownLeft", ci_RouterDownLeft, 1693, false, "RouterMenu", 0x0000, -1},
    {"ActRouterDownRight", ci_RouterDownRight, 1694, false, "RouterMenu", 0x0000, -1},
    {"ActRouterUpRight", ci_RouterUpRight, 1695, false, "RouterMenu", 0x0000, -1},
    {"ActRouterInversOrder", ci_RouterInversOrder, 1696, false, "RouterMenu", 0x0000, -1},
    {"ActRouterSkipLine", ci_RouterSkipLine, 1697, false, "RouterMenu", 0x0000, -1},
    {"ActRouterRoute", ci_RouterRoute, 1698, false, "RouterMenu", 0x0000, -1},
    {"ActPLCTransferPLCAdresses", ci_PLCTransferPLCAdresses, 6280, false, "PLCmenu", 0x0000, -1},
    {"ActPLCReaddressReferenceSymbols", ci_PLCReaddressReferenceSymbols, 6281, false, "PLCmenu",
     0x0000, -1},
    {"ActPLCDefinePLCIOStatustypes", ci_PLCDefinePLCIOStatustypes, 6282, false, "PLCmenu", 0x0000,
     -1},
    {"ActPLCListPLCIOSymbols", ci_PLCListPLCIOSymbols, 6283, false, "PLCmenu", 0x0000, -1},
    {"ActPLCListPLCReferenceSymbols", ci_PLCListPLCReferenceSymbols, 6284, false, "PLCmenu", 0x0000,
     -1},
    {"ActWindowCascade", -1, 6285, false, "WindowMenu", 0x0000, -1},
    {"ActWindowTileVertical", -1, 6286, false, "WindowMenu", 0x0000, -1},
    {"ActWindowTileHorizontal", -1, 6287, false, "WindowMenu", 0x0000, -1},
    {"ActWindowArrangeIcons", -1, 6288, false, "WindowMenu", 0x0000, -1},
    {"ActWindowCloseAll", -1, 6289, false, "WindowMenu", 0x0000, -1},
    {"ActHelpIndex", -1, 6290, false, "HelpMenu", 0x0000, -1},
    {"ActHelpNews", -1, 6291, false, "HelpMenu", 0x0000, -1},
    {"ActToolHelp", -1, 6292, false, "HelpMenu", 0x0000, -1},
    {"ActCheckForUpdates", -1, 6293, false, "HelpMenu", 0x0000, -1},
    {"ActConnPlanHelp", -1, 6294, false, "HelpMenu", 0x0000, -1},
    {"ActProGenHelp", -1, 6295, false, "HelpMenu", 0x0000, -1},
    {"ActHelpTopicHelp", -1, 6296, false, "HelpMenu", 0x0000, -1},
    {"ActHelpUsingHelp", -1, 6297, false, "HelpMenu", 0x0000, -1},
    {"ActHelpAbout", -1, 6298, false, "HelpMenu", 0x0000, -1},
    {"ActHelpRemoteAssistance", -1, 6299, false, "HelpMenu", 0x0000, -1},
    {"ActEditInsertChar", ci_EditInsertChar, 6300, false, "EditMenu", 0x6049, -1},
    {"ActViewGotoSelectSymbol", ci_ViewGotoSelectSymbol, 6301, false, "ViewGotoSymbol", 0x0000, -1},
    {"ActListsImport1", -1, 6302, false, "ListsMenu", 0x0000, -1},
    {"ActListsImport2", -1, 6303, false, "ListsMenu", 0x0000, -1},
    {"ActListsImport3", -1, 6304, false, "ListsMenu", 0x0000, -1},
    {"ActListsImport4", -1, 6305, false, "ListsMenu", 0x0000, -1},
    {"ActListsImport5", -1, 6306, false, "ListsMenu", 0x0000, -1},
    {"ActMrlHomePage", -1, 6307, false, "HelpMenu", 0x0000, -1},
    {"ActDistributorHomePage", -1, 6308, false, "HelpMenu", 0x0000, -1},
    {"ActHelpInternetLink1", -1, 6309, false, "HelpMenu", 0x0000, -1},
    {"ActHelpInternetLink2", -1, 6310, false, "HelpMenu", 0x0000, -1},
    {"ActHelpInternetLink3", -1, 6311, false, "HelpMenu", 0x0000, -1},
    {"ActFunctionsDravoPlaceFromPipeClass", ci_FunctionsDravoPlaceFromPipeClass, 6312, true,
     "FunctionsDataBase", 0x0000, -1},
};

// A row gives the menu's object name, the name of its parent menu (empty for a menu of the bar)
// and the number of its language text. A parent must stand above its sub-menus, because creation
// looks it up by name. Top-level rows appear on the bar in this order, while a sub-menu's place
// comes from ActionDefs. Text numbers may be shared: 414 titles OptionsMenu and also captions
// ActOptionsOptions, where the "..." is added.
const std::vector<TMainMenuDef> MenuDefs = {
    {"FileMenu", "", 215},
    {"FileExport", "FileMenu", 6400},
    {"EditMenu", "", 344},
    {"EditSelectAll", "EditMenu", 6401},
    {"ViewMenu", "", 368},
    {"ViewGotoSymbol", "ViewMenu", 6402},
    {"InsertMenu", "", 2617},
    {"FunctionsMenu", "", 381},
    {"FunctionsDataBase", "FunctionsMenu", 6403},
    {"FunctionsSpecials", "FunctionsMenu", 6404},
    {"ListsMenu", "", 408},
    {"ListsLoadCompList", "ListsMenu", 6405},
    {"OptionsMenu", "", 414},
    {"RouterMenu", "", 1679},
    {"PLCmenu", "", 3031},
    {"ToolMenu", "", 232},
    {"WindowMenu", "", 227},
    {"HelpMenu", "", 233},
};

// Must stay in ascending order of value, as HeadingOf takes the last entry that is not above the
// id. A heading missing here would have its commands counted to the heading below it.
constexpr std::array<int, 10> Headings = {ci_File,  ci_Edit,    ci_View,   ci_Insert, ci_Functions,
                                          ci_Lists, ci_Options, ci_Router, ci_PLC,    ci_Tools};

// The heading whose group holds a command id.
int HeadingOf(int ACmdId)
{
    // With headings 100, 200 and 300, for example, id 250 gives 200, id 300 gives 300 itself and
    // id 50 gives 0, which stands for no heading. There is no upper bound: an id past the last
    // heading's own commands still counts to the last heading.
    int Result = 0;
    for (int Heading : Headings)
        if (Heading <= ACmdId)
            Result = Heading;
    return Result;
}

// Works on the menu's action, since that is the entry the user sees in the parent; the visibility
// of a QMenu itself only tells whether it is popped up. A null menu is accepted, so callers can
// pass a lookup result straight in.
void HideMenu(QMenu* AMenu)
{
    if (AMenu) {
        AMenu->menuAction()->setVisible(false);
        AMenu->menuAction()->setEnabled(false);
    }
}

// Takes the full object name, unlike MenuItemVisible, which puts "Act" in front first. A missing
// action counts as not visible.
bool ActionVisible(const QWidget* AForm, const char* AName)
{
    const QAction* Action = FindMainAction(AForm, QString::fromLatin1(AName));
    return Action && Action->isVisible();
}

// Names come without the "Act" prefix. Callers use this to decide whether a sub-menu still has
// something to offer. Their lists are written by hand and not derived from ActionDefs, so a row
// added to such a sub-menu keeps it shown only when its name joins the caller's list too.
bool AnyMenuItemVisible(const QWidget* AForm, std::initializer_list<const char*> AItems)
{
    for (const char* Item : AItems)
        if (MenuItemVisible(AForm, QString::fromLatin1(Item)))
            return true;
    return false;
}

// The position of the "&" that marks AText's hot key, -1 without one ("&&" is a plain "&").
qsizetype HotKeyAt(const String& AText)
{
    // The bound leaves out the last character, so a trailing "&" marks nothing and callers may
    // read the character at the returned position plus one. In "Save &As" the result is 5. An
    // empty text ends at once, as the signed index gives 1 < 0.
    for (qsizetype I = 0; I + 1 < AText.size(); ++I) {
        if (AText[I] != u'&')
            continue;
        if (AText[I + 1] != u'&')
            return I;
        // Steps over the second half of "&&", so it cannot be taken for a mark on the next letter.
        // In "A&&B &C" the pair at 1 and 2 is passed and the result is 5; in "&&&X" it is 2.
        ++I;
    }
    return -1;
}

// Gives every item a hot key of its own among AItems (with AShownOnly, among the shown ones, the
// hidden left as they are): an item keeps its "&" letter while no item before it holds that
// letter; any other gets the first letter or digit of its caption (before a tab, which the
// shortcut follows) that is still free. An item whose letters are all taken (a menu of more
// items than keys) keeps none.
void GiveHotKeys(const QList<QAction*>& AItems, bool AShownOnly)
{
    // Two passes are needed. The first collects the letters that items keep, the second hands out
    // what is left. With "Save" followed by "&Send", a single pass would give S to "Save" and take
    // it away from "Send"; this way "&Send" keeps S and "Save" becomes "S&ave". Letters are held
    // in upper case, so "&f" and "&F" collide.
    QSet<QChar> Taken;
    QList<QAction*> Without;
    for (QAction* Item : AItems) {
        // A hidden item that is left out also reserves no letter, so a shown item may take the
        // same one. When both are shown later, the next call settles it in favour of the item that
        // stands first among those marked.
        if (Item->isSeparator() || (AShownOnly && !Item->isVisible()))
            continue;
        const String Text = Item->text();
        const qsizetype At = HotKeyAt(Text);
        // Of two items marked with the same letter the first keeps it. For "&File" and "&Find", F
        // goes to "File", and "Find" drops to the second pass, where it becomes "F&ind".
        if (At >= 0 && !Taken.contains(Text[At + 1].toUpper())) {
            Taken.insert(Text[At + 1].toUpper());
            continue;
        }
        // Holds both the unmarked items and those that lost their letter. They stay in menu order,
        // so the upper ones choose first in the second pass.
        Without << Item;
    }
    for (QAction* Item : Without) {
        String Text = Item->text();
        // The old mark goes before the search starts, or the text could end up with two. If no
        // free letter turns up, the item is left with no mark at all instead of one that doubles
        // another item's key.
        if (const qsizetype At = HotKeyAt(Text); At >= 0)
            Text.remove(At, 1);
        // For "Open\tCtrl+O" the search ends at 4. Without this limit a caption whose own letters
        // are all taken could get its mark inside the shortcut text, such as on the C of "Ctrl".
        const qsizetype Tab = Text.indexOf(u'\t');
        const qsizetype End = Tab < 0 ? Text.size() : Tab;
        for (qsizetype I = 0; I < End; ++I) {
            // After the removal above, an "&" met here is taken as the start of a "&&" pair, and
            // both halves are passed over. In "R&&D" the search goes from R straight to D, so a
            // new mark never splits the pair.
            if (Text[I] == u'&') {
                ++I; // a plain "&"
                continue;
            }
            const QChar Letter = Text[I].toUpper();
            // Spaces and punctuation are passed over, so a caption such as "(None)" gets its mark
            // on the N at the earliest.
            if (Letter.isLetterOrNumber() && !Taken.contains(Letter)) {
                Taken.insert(Letter);
                Text.insert(I, u'&');
                // Leaving at once is required, not just quicker: the insertion shifted the rest of
                // the text by one, so End no longer fits, and going on would add further marks.
                break;
            }
        }
        // The text is unchanged only for an item that had no mark and found no free letter. One
        // that lost a doubled mark differs even when it gets no new one, and so is written back.
        if (Text != Item->text())
            Item->setText(Text);
    }
}

// Letters need to differ only inside one menu, so each level gets its own run with a fresh set of
// taken letters. Null is accepted because an entry of the menu bar need not have a menu.
void GiveHotKeysToMenu(QMenu* AMenu)
{
    if (!AMenu)
        return;
    // Hidden items take part here, as this runs when captions are loaded and no menu is about to
    // open. The run on the shown items alone follows each time a menu opens.
    GiveHotKeys(AMenu->actions(), false);
    // Comparing with AMenu stops endless recursion for a menu that lists its own action among its
    // entries.
    for (QAction* Item : AMenu->actions())
        if (Item->menu() && Item->menu() != AMenu)
            GiveHotKeysToMenu(Item->menu());
}

} // namespace

// The reference is to the table itself, which lives as long as the program. The table is filled
// during this unit's static initialization, so namespace-scope objects in other units must not
// read it while they are being constructed.
const std::vector<TMainActionDef>& MainActionDefs()
{
    return ActionDefs;
}

const std::vector<TMainMenuDef>& MainMenuDefs()
{
    return MenuDefs;
}

// Ignores case, so "actfilenew" finds ActFileNew. The object lookup in FindMainAction compares
// exactly, which means that a name in the wrong case can yield an id here and still no action
// there. The result -1 covers both an unknown name and a row that has no command id; callers that
// must tell these apart have to look at the table.
int ActionCmdId(const String& AActionName)
{
    for (const TMainActionDef& Def : ActionDefs)
        if (AActionName.compare(QLatin1String(Def.Name), Qt::CaseInsensitive) == 0)
            return Def.CmdId;
    return -1;
}

// Searches direct children only, which suits the creation code: it makes each action with the form
// as parent. An action of the same name that belongs to a toolbar, a menu or a child window is
// therefore not picked up. A null form or an unknown name gives null.
QAction* FindMainAction(const QWidget* AForm, const String& AName)
{
    return AForm ? AForm->findChild<QAction*>(AName, Qt::FindDirectChildrenOnly) : nullptr;
}

// Has to search the whole tree below the form, since a top-level menu is a child of the menu bar
// and a sub-menu a child of its parent menu. A menu without such a parent chain cannot be found.
QMenu* FindMainMenu(const QWidget* AForm, const String& AName)
{
    return AForm ? AForm->findChild<QMenu*>(AName) : nullptr;
}

// Tries "Act" plus the name first, so "FileExportPDF" tests ActFileExportPDF. The plain name is
// tried only when no such action exists, not when it exists but is hidden. The result is the
// action's own flag: an entry counts as visible even while its menu is closed or hidden.
bool MenuItemVisible(const QWidget* AForm, const String& AItemName)
{
    const QAction* Action = FindMainAction(AForm, QStringLiteral("Act") + AItemName);
    if (!Action)
        Action = FindMainAction(AForm, AItemName);
    return Action && Action->isVisible();
}

// Expects a form without these objects: a second call would add a second set under the same names.
// Menus come first, as every action looks its menu up by name. Texts are only the object names at
// this point; LoadMainCaptions replaces them, and it can do so because nothing here depends on a
// caption.
void CreateMainActionsAndMenus(QMainWindow* AForm)
{
    QMenuBar* Bar = AForm->menuBar();
    Bar->setObjectName(QStringLiteral("MainMenu"));
    for (const TMainMenuDef& Def : MenuDefs) {
        const String Name = QString::fromLatin1(Def.Name);
        QMenu* Menu = nullptr;
        // An empty parent name puts the menu on the bar, which becomes its owner. Any other name
        // has to belong to a menu made in an earlier turn of this loop.
        if (*Def.Parent == 0) {
            Menu = Bar->addMenu(Name);
        } else {
            // A sub-menu joins its heading where its first entry stands (below).
            Menu = new QMenu(Name, FindMainMenu(AForm, QString::fromLatin1(Def.Parent)));
        }
        // Must be set before the next turn, because a sub-menu finds its parent by this name. The
        // menu's action gets a name of its own, for example "FileMenuItem" for FileMenu, so that
        // the entry and the menu can be told apart.
        Menu->setObjectName(Name);
        Menu->menuAction()->setObjectName(Name + QStringLiteral("Item"));
        GiveHotKeysAsShown(Menu);
    }
    // One pass over the table both fills the menus and places the sub-menus, which is why rows of
    // one menu come out in table order even when rows of other menus stand between them.
    for (const TMainActionDef& Def : ActionDefs) {
        // The form is the parent because FindMainAction looks only among its direct children, and
        // it also deletes the action in the end.
        auto* Action = new QAction(QString::fromLatin1(Def.Name), AForm);
        Action->setObjectName(QString::fromLatin1(Def.Name));
        Action->setShortcut(ShortCutToKeySequence(Def.ShortCut));
        // Only stores the number on the action as a dynamic property; no icon is set here. Code
        // that wants the picture reads the property by this name.
        Action->setProperty("ImageIndex", Def.ImageIndex);
        // Lets the shortcut work while another window of the application is active, not just the
        // main window.
        Action->setShortcutContext(Qt::ApplicationShortcut);
        // A shortcut fires only for an action that belongs to some widget. Adding it to the form
        // keeps it working for an action that ends up in no menu, and for one whose menu is
        // hidden.
        AForm->addAction(Action);
        // A row may name a menu that MenuDefs does not make, such as PopupElectricLine. The action
        // then exists and can be found by name, but is placed in no menu here.
        if (QMenu* Menu = FindMainMenu(AForm, QString::fromLatin1(Def.Menu))) {
            auto* Parent = qobject_cast<QMenu*>(Menu->parent());
            // The cast gives null for a top-level menu, whose parent is the bar, and that menu is
            // already in place. A sub-menu is added when its first entry comes along and the check
            // prevents adding it again: FileExport joins FileMenu at ActFileExportDWG, so it
            // stands between ActFileSaveUnitas and ActFilePrintPage.
            if (Parent && !Parent->actions().contains(Menu->menuAction()))
                Parent->addAction(Menu->menuAction());
            Menu->addAction(Action);
        }
    }
    // The select entry of the go-to sub-menu: its own item, run by the go-to handler.
    if (QMenu* GotoMenu = FindMainMenu(AForm, QStringLiteral("ViewGotoSymbol"))) {
        auto* Item = new QAction(QStringLiteral("ViewGotoSelectSymbol"), AForm);
        Item->setObjectName(QStringLiteral("ViewGotoSelectSymbol"));
        GotoMenu->addAction(Item);
    }
    // These actions carry an on/off state. Qt ignores setChecked on an action that is not
    // checkable, so Functions(), which sets the state of ActFunctionsAutoChangeCmd, relies on this
    // having been done.
    for (const char* Checkable :
         {"ActFunctionsAutoChangeCmd", "ActViewPanning", "ActFunctionsWithoutWireNo",
          "ActFunctionsElectricLines", "ActFunctionsJumperLink", "ActFunctionsMagnetic"})
        if (QAction* Action = FindMainAction(AForm, QString::fromLatin1(Checkable)))
            Action->setCheckable(true);
}

// Can be run again, for instance after the language changes, since it starts from the text numbers
// and not from the present captions. A repeated run also overwrites captions set in the meantime,
// including one that LinkActions gave to an action of the table. AForm must not be null.
void LoadMainCaptions(QWidget* AForm)
{
    for (const TMainMenuDef& Def : MenuDefs)
        if (QMenu* Menu = FindMainMenu(AForm, QString::fromLatin1(Def.Name)))
            Menu->setTitle(GetLanguageText(Def.Text));
    // A row whose action is not found is passed over, so the rest still get their captions when
    // some action has been removed from the form.
    for (const TMainActionDef& Def : ActionDefs) {
        QAction* Action = FindMainAction(AForm, QString::fromLatin1(Def.Name));
        if (!Action)
            continue;
        String Caption = GetLanguageText(Def.Text);
        // The dots belong to the row and not to the language text, so the same text number can
        // serve an entry with them and one without.
        if (Def.Dots)
            Caption += QStringLiteral("...");
        Action->setText(Caption);
    }
    if (QAction* Item = AForm->findChild<QAction*>(QStringLiteral("ViewGotoSelectSymbol")))
        if (QAction* Action = FindMainAction(AForm, QStringLiteral("ActViewGotoSelectSymbol")))
            Item->setText(Action->text());
    // After every caption, as each menu's items recompute their hot keys.
    GiveMenuHotKeys(AForm);
}

// Slots run in the order they were connected. A fill connected to the menu after this call
// therefore adds its items too late for them to get keys in that showing. Each call makes a
// further connection, so calling again after connecting such a fill puts a new run behind it. The
// menu is the context object, which ends the connection when the menu is destroyed.
void GiveHotKeysAsShown(QMenu* AMenu)
{
    // Captions change with the program's state and items come and go: the shown items get their
    // hot keys again before the menu shows (after the fills connected before).
    QObject::connect(AMenu, &QMenu::aboutToShow, AMenu,
                     [AMenu] { GiveHotKeys(AMenu->actions(), true); });
}

// Sets the keys of the bar's own entries first and then, menu by menu, those of the entries below.
// The two do not compete: F may mark a menu on the bar and an entry inside that menu as well. It
// does nothing when the form is null or has no menu bar.
void GiveMenuHotKeys(QWidget* AForm)
{
    const QMenuBar* Bar = AForm ? AForm->findChild<QMenuBar*>() : nullptr;
    if (!Bar)
        return;
    // Hidden menus count here, so a heading that is made visible later comes with a key that none
    // of its neighbours on the bar holds.
    GiveHotKeys(Bar->actions(), false);
    for (QAction* Top : Bar->actions())
        GiveHotKeysToMenu(Top->menu());
}

namespace {

// Carries the form, the controller and the context through one binding run, so that the steps for
// the single headings need no parameters. It owns none of them and stores references, so all three
// must outlive it. The lookups by name return null for what the form lacks, and most steps then
// simply do nothing.
class TRegistration {
public:
    TRegistration(QWidget* AForm, TCmdCtrl& ACmdCtrl, const TRegisterCommandsContext& AContext)
        : FForm(AForm), FCtrl(ACmdCtrl), FContext(AContext)
    {}

    void LinkActions();
    void Bind();

private:
    QAction* Action(const char* AName) const
    {
        return FindMainAction(FForm, QString::fromLatin1(AName));
    }
    // Searches all levels, since tool buttons and panels sit inside other widgets of the form.
    QWidget* Widget(const char* AName) const
    {
        return FForm->findChild<QWidget*>(QString::fromLatin1(AName));
    }
    QMenu* Menu(const char* AName) const { return FindMainMenu(FForm, QString::fromLatin1(AName)); }
    // The result is whatever RegisterAction reports. Most callers drop it, but Functions() uses it
    // to learn which drawing commands can be chosen.
    bool Register(const TMainActionDef& ADef)
    {
        return FCtrl.RegisterAction(FForm, ADef.CmdId, Action(ADef.Name));
    }
    // For commands registered outside their group. The id comes from the table, so the name must
    // be a row's name, written in its exact case for the action to be found as well.
    bool Register(const char* AName)
    {
        return FCtrl.RegisterAction(FForm, ActionCmdId(QString::fromLatin1(AName)), Action(AName));
    }
    // Sets the visibility in both directions, so a heading that was hidden by an earlier binding
    // returns once it is available again.
    void HeadingFollows(const char* AMenu, int AHeading)
    {
        if (QMenu* M = Menu(AMenu))
            M->menuAction()->setVisible(FCtrl.GetAVailable(AHeading));
    }
    // Registers the group's actions in table order, except those in ASkip; AAfter runs after
    // each one.
    void RegisterGroup(int AHeading, const QSet<QString>& ASkip = {},
                       const std::function<void(const String&)>& AAfter = {})
    {
        // The callback gets its turn after its own command was registered and before the next one
        // is, so it sees that action as registration left it. Skipped commands get no callback;
        // the caller has to register them itself.
        for (const TMainActionDef& Def : ActionDefs) {
            // Rows without a command id, such as those of WindowMenu and HelpMenu, are never
            // registered. The group follows from the id alone and not from the row's menu, so the
            // rows of a sub-menu come along with their heading.
            if (Def.CmdId < 0 || HeadingOf(Def.CmdId) != AHeading)
                continue;
            const String Name = QString::fromLatin1(Def.Name);
            if (ASkip.contains(Name))
                continue;
            Register(Def);
            if (AAfter)
                AAfter(Name);
        }
    }
    // The first widget shows when the command's button is in use, and the second copies it.
    // Without the first widget the second is left as it is; a missing second is simply passed
    // over.
    void FollowBtnUsed(const char* AWidget, int ACmdId, const char* AFollower)
    {
        QWidget* W = Widget(AWidget);
        if (!W)
            return;
        W->setVisible(FCtrl.GetBtnUsed(ACmdId));
        // Asks whether the widget would show if its parent did. isVisible() would be false for as
        // long as the window has not been shown, and would hide the follower when binding runs at
        // start-up. A widget without a parent is asked about itself, which gives its own hidden
        // flag.
        if (QWidget* F = Widget(AFollower))
            F->setVisible(W->isVisibleTo(W->parentWidget() ? W->parentWidget() : W));
    }
    // APosition counts from 1. With the letters "ABCDEFGHIJ", position 5 reads index 4 and makes E
    // the key, without Ctrl, Alt or Shift. Position 0 is not allowed, as it would read index -1.
    void SetLetterShortCut(const char* AAction, int APosition)
    {
        QAction* A = Action(AAction);
        if (!A)
            return;
        // A text shorter than the position gives no shortcut rather than a letter read past its
        // end.
        if (APosition > FContext.CommandKeyLetters.size()) {
            // The empty sequence also removes a shortcut the action had before, so no old key
            // stays behind when the letters are cut short. With eight letters, position 9 ends
            // here while position 8 still reads the last one.
            A->setShortcut({});
            return;
        }
        // Only the low byte is kept, so the key code cannot spill into the upper bits, where a
        // TShortCut holds its modifier keys.
        A->setShortcut(ShortCutToKeySequence(
            TShortCut(FContext.CommandKeyLetters.at(APosition - 1).unicode() & 0xFF)));
    }

    void File();
    void Edit();
    void View();
    void Functions();
    void Lists();

    QWidget* FForm;
    TCmdCtrl& FCtrl;
    const TRegisterCommandsContext& FContext;
};

// Shows the pattern of the heading steps: first the heading itself, then its commands, and last
// the sub-menu. The test for the sub-menu reads the visibility of its entries, so it has to follow
// the registration.
void TRegistration::File()
{
    HeadingFollows("FileMenu", ci_File);
    RegisterGroup(ci_File);
    if (!MenuItemVisible(FForm, QStringLiteral("FileExportPDF")))
        HideMenu(Menu("FileExport"));
}

void TRegistration::Edit()
{
    HeadingFollows("EditMenu", ci_Edit);
    // The extra work hangs on single commands and runs right after each is registered. The
    // shortcut tests need this order, as they must see the key the action has after registration
    // and not only the table's default.
    RegisterGroup(ci_Edit, {}, [this](const String& AName) {
        if (AName == u"ActEditDelete") {
            QAction* Delete = Action("ActEditDelete");
            // The second key is added only while the action still answers to plain Delete; with
            // any other key it keeps just that one. The present key goes first in the list,
            // because Qt treats the first as the main shortcut. Binding again thus reads the same
            // key and sets the same pair.
            if (Delete && KeySequenceToShortCut(Delete->shortcut()) == 0x2E)
                Delete->setShortcuts(
                    {Delete->shortcut(), QKeySequence(QStringLiteral("Ctrl+Del"))});
        } else if (AName == u"ActEditRedo") {
            // Redo answers the other common key too.
            QAction* Redo = Action("ActEditRedo");
            // Follows the same rule: Ctrl+Shift+Z joins only while Ctrl+Y is the main key, and
            // Ctrl+Y stays first.
            if (Redo && Redo->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_Y))
                Redo->setShortcuts(
                    {Redo->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
        } else if (AName == u"ActEditRotate") {
            // The three further widgets depend on the rotate panel being there at all. On a form
            // without it they are not touched, whatever the command's button status is.
            if (QWidget* Panel = Widget("SymbolRotatePanel")) {
                Panel->setVisible(FCtrl.GetBtnUsed(ci_EditRotate));
                for (const char* Follower : {"AreaAngleBox", "RotateTextToolBtn", "TextAngleBox"})
                    if (QWidget* W = Widget(Follower))
                        W->setVisible(FCtrl.GetBtnUsed(ci_EditRotate));
            }
        } else if (AName == u"ActEditVMirror") {
            FollowBtnUsed("VMirrorSymbolToolBtn", ci_EditVMirror, "VMirrorAreaToolBtn");
        } else if (AName == u"ActEditHMirror") {
            FollowBtnUsed("HMirrorSymbolToolBtn", ci_EditHMirror, "HMirrorAreaToolBtn");
        }
    });
    // The entries were registered with the Edit group just above, so their visibility is up to
    // date here.
    if (!AnyMenuItemVisible(FForm,
                            {"EditSelectAllPage", "EditSelectAllLay", "EditSelectAllHeight"}))
        HideMenu(Menu("EditSelectAll"));
    FCtrl.ActivatePanel(ci_EditScale, Widget("SymbolScalePanel"), true);
}

void TRegistration::View()
{
    HeadingFollows("ViewMenu", ci_View);
    RegisterGroup(ci_View);
    // These three were already registered with the group. This second step has to come later so
    // that the page history setting has the last word: with MaxPageHistory at 0 the flag passed is
    // false.
    for (const char* Name : {"ActViewHistoryBack", "ActViewHistoryForward", "ActViewHistorySelect"})
        FCtrl.ActivateAction(ActionCmdId(QString::fromLatin1(Name)), Action(Name),
                             FContext.MaxPageHistory > 0);
    // The sub-menu goes only when all five entries are hidden, so one visible entry is enough to
    // keep it.
    if (!AnyMenuItemVisible(FForm, {"ViewGotoMechSymbol", "ViewGotoSchemaSymbol",
                                    "ViewGotoNextSymbol", "ViewGotoPrevSymbol"}) &&
        !ActionVisible(FForm, "ActViewGotoSelectSymbol"))
        HideMenu(Menu("ViewGotoSymbol"));
}

// The order of the steps counts. Letter shortcuts come first, then the group without the object
// commands, then those commands one by one with their results kept, and only then the check of the
// current command, which needs all five results.
void TRegistration::Functions()
{
    HeadingFollows("FunctionsMenu", ci_Functions);
    // Held back from the group: the first five because their results are needed below, and
    // ActFunctionsMagnetic because it is registered at the very end. A name taken out of this set
    // would be registered twice, one added to it not at all unless it gets its own Register call.
    static const QSet<QString> ObjectCommands = {
        QStringLiteral("ActFunctionsAreas"), QStringLiteral("ActFunctionsArcs"),
        QStringLiteral("ActFunctionsTexts"), QStringLiteral("ActFunctionsSymbols"),
        QStringLiteral("ActFunctionsLines"), QStringLiteral("ActFunctionsMagnetic")};
    // Set before registration, so a key that registration gives the action prevails. Done
    // afterwards, the letter would replace that key.
    SetLetterShortCut("ActFunctionsDBArticle", 9);
    SetLetterShortCut("ActFunctionsDbType", 10);
    SetLetterShortCut("ActFunctionsAreas", 5);
    RegisterGroup(ci_Functions, ObjectCommands, [this](const String& AName) {
        if (AName == u"ActFunctionsElectricLines")
            if (QWidget* Btn = Widget("ELectricLineToolBtn"))
                Btn->setVisible(FCtrl.GetBtnUsed(ci_FunctionsElectricLines));
    });
    // The internal database and the component wizard count as entries of the database menu too.
    if (!AnyMenuItemVisible(FForm, {"FunctionsDBMenu", "FunctionsDBArticle", "FunctionsDbType",
                                    "FunctionsDBUpdate", "FunctionsDBInsert", "FunctionsInternalDB",
                                    "FunctionsComponentWizard"}))
        HideMenu(Menu("FunctionsDataBase"));
    // Each result tells whether that kind of object can be the current command. The five calls
    // stand on their own lines so that all of them run; joined with || the later ones would be
    // skipped after the first success.
    const bool Areas = Register("ActFunctionsAreas");
    const bool Arcs = Register("ActFunctionsArcs");
    const bool Texts = Register("ActFunctionsTexts");
    const bool Symbols = Register("ActFunctionsSymbols");
    const bool Lines = Register("ActFunctionsLines");
    // The check needs both callbacks, one to read the current command and one to change it. If
    // either is empty, the current command stays as it is.
    if (FContext.GetKvnCommand && FContext.SetKvnCommand) {
        const int Current = FContext.GetKvnCommand();
        // A command is valid only together with its own registration: c_Text needs Texts, whatever
        // the other four results are. A value that is none of the five is not valid.
        const bool Valid = (Current == c_Symbol && Symbols) || (Current == c_Line && Lines) ||
                           (Current == c_Text && Texts) || (Current == c_Arc && Arcs) ||
                           (Current == c_Area && Areas);
        // A value above 15 is replaced in any case, even if it passed the test before.
        if (Current > 15 || !Valid) {
            // The replacement is the first one available in the order line, symbol, text, arc,
            // area. If the current command is c_Text while Texts and Lines are false and Symbols
            // is true, the result is c_Symbol. With none available it stays at c_Line, so the
            // callback always gets a defined value.
            int Next = c_Line;
            if (Lines)
                Next = c_Line;
            else if (Symbols)
                Next = c_Symbol;
            else if (Texts)
                Next = c_Text;
            else if (Arcs)
                Next = c_Arc;
            else if (Areas)
                Next = c_Area;
            FContext.SetKvnCommand(Next);
        }
    }
    // Takes the check mark from the context, and only for a shown action; a hidden one keeps the
    // state it had. The group registration above has already run, so the visibility is current.
    if (QAction* AutoChange = Action("ActFunctionsAutoChangeCmd"))
        if (AutoChange->isVisible())
            AutoChange->setChecked(FContext.AutoChangeCommand);
    // The names are the entries of the specials sub-menu. They all belong to the Functions group,
    // so this must stay behind its registration.
    if (!AnyMenuItemVisible(FForm, {"FunctionsSetPagesTime", "FunctionsExchangeArtFields",
                                    "FunctionsReCreateReference", "FunctionsCheckNamePreChar",
                                    "FunctionsForceCurrentPathNames", "FunctionsSetPageNormal",
                                    "FunctionsGetAutoComTexts", "FunctionsApproveArt",
                                    "FunctionsWriteCmdIdsFile", "FunctionsConvertToBranch",
                                    "FunctionsDotToBranch", "FunctionsBranchToDot",
                                    "FunctionsPLCrefToPLC", "FunctionsPLCToPLCref",
                                    "FunctionsUnrefCablesInv", "FunctionsUnrefSignalsInv"}))
        HideMenu(Menu("FunctionsSpecials"));
    // Comes after the current command has been settled, so a SetKvnCommand call above is finished
    // by the time this action is registered.
    Register("ActFunctionsMagnetic");
}

void TRegistration::Lists()
{
    HeadingFollows("ListsMenu", ci_Lists);
    RegisterGroup(ci_Lists);
    if (!AnyMenuItemVisible(FForm, {"ListsLDCompListFile", "ListsLDGrdPlCompList"}))
        HideMenu(Menu("ListsLoadCompList"));
}

// Each pair holds an action's object name and the caption for it. An empty caption hides the
// action and leaves its old text; a later run with a caption shows it again. Names that the form
// does not have are ignored. Hot keys are not given here: an entry of one of the main menus gets
// its key when that menu next opens.
void TRegistration::LinkActions()
{
    for (const auto& [Name, Caption] : FContext.LinkActions) {
        if (QAction* Link = FindMainAction(FForm, Name)) {
            Link->setVisible(!Caption.isEmpty());
            if (!Caption.isEmpty())
                Link->setText(Caption);
        }
    }
}

// Goes through the headings one after another; File, Edit, View, Functions and Lists have steps of
// their own, the others need only the heading and the group. It may run repeatedly on the same
// form. The window and help menus are not handled, as no heading id stands for them.
void TRegistration::Bind()
{
    File();
    Edit();
    View();
    HeadingFollows("InsertMenu", ci_Insert);
    RegisterGroup(ci_Insert);
    Functions();
    Lists();
    HeadingFollows("OptionsMenu", ci_Options);
    RegisterGroup(ci_Options);
    HeadingFollows("RouterMenu", ci_Router);
    RegisterGroup(ci_Router);
    HeadingFollows("PLCmenu", ci_PLC);
    RegisterGroup(ci_PLC);
    // Only the heading is set: ActionDefs has no row under ToolMenu, so there is no group to
    // register.
    HeadingFollows("ToolMenu", ci_Tools);
    // Passes the key of the insert-character command on to the pop-up menus of edit boxes. This
    // has to wait until Edit() has registered the action, so that both places use the same key. If
    // the action is missing, the default shortcuts of the structure are passed instead.
    TEditBoxPopupShortcuts Shortcuts;
    if (QAction* InsertChar = Action("ActEditInsertChar"))
        Shortcuts.InsertSymbol = InsertChar->shortcut();
    TEditBoxPopupHelper::SetShortcuts(Shortcuts);
}

} // namespace

// Returns false when the command status cannot be loaded. The headings and commands are then not
// bound at all, and the actions keep the state that creation and LinkActions gave them. The form
// must already have its menus and actions, since binding finds them by name.
bool RegisterCommands(QWidget* AForm, TCmdCtrl& ACmdCtrl, const TRegisterCommandsContext& AContext)
{
    TRegistration Registration(AForm, ACmdCtrl, AContext);
    // Stands before the loading because the link entries depend only on the context. They get
    // their captions and visibility even when the status fails to load.
    Registration.LinkActions();
    if (!ACmdCtrl.LoadCmdStatus(AContext.HomeFolder))
        return false;
    Registration.Bind();
    return true;
}

// Binds again from the status that ACmdCtrl already holds, without loading it and without touching
// the link entries. It suits the case where availability or the context changed while the program
// runs. The temporary object lives until the end of the statement, long enough for the whole run.
void BindCommands(QWidget* AForm, TCmdCtrl& ACmdCtrl, const TRegisterCommandsContext& AContext)
{
    TRegistration(AForm, ACmdCtrl, AContext).Bind();
}

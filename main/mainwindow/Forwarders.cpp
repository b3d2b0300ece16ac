/*
 * Turns three tables of action names into one list that says which main-window handler and which
 * document handler belong to an action. Two tables need only the action's name, because both
 * handler names are formed from it; the third spells out its rows. BuildDefs joins them once,
 * ForwarderDefs keeps the result for the whole run, and FindForwarder looks an action up through
 * an index of pointers into that list. The handlers are plain text that the compiler cannot check,
 * so renaming a handler or an action means changing its table entry too.
 */
#include "mainwindow/Forwarders.h"

#include <QHash>

namespace {

// The actions whose main-window and document handlers are both the stem plus "Click".
const char* const ClickRule[] = {
    "ActEditUndo",
    "ActEditRedo",
    "ActEditDraw",
    "ActEditCut",
    "ActEditCopy",
    "ActEditCopyToClipBoard",
    "ActEditPaste",
    "ActEditPasteSpecial",
    "ActEditMove",
    "ActEditRotate",
    "ActEditVMirror",
    "ActEditHMirror",
    "ActEditPinSwop",
    "ActEditSwop",
    "ActEditAlign",
    "ActEditSpace",
    "ActEditJoinSignal",
    "ActEditCableCore",
    "ActEditInsertPoint",
    "ActEditArcToLine",
    "ActEditTrimLine",
    "ActEditScale",
    "ActEditSelectAllPage",
    "ActEditSelectAllLay",
    "ActEditSelectAllHeight",
    "ActEditFind",
    "ActEditFindAGain",
    "ActEditReplace",
    "ActEditGetData",
    "ActEditSetData",
    "ActEditData",
    "ActEditNext",
    "ActEditPrev",
    "ActViewZoomIn",
    "ActViewZoomOut",
    "ActViewHome",
    "ActViewRedraw",
    "ActViewNextPage",
    "ActViewPrevPage",
    "ActViewSelectPage",
    "ActViewGotoPage",
    "ActViewPrevSelectedPage",
    "ActViewScrollRight",
    "ActViewScrollLeft",
    "ActViewScrollUp",
    "ActViewScrollDown",
    "ActViewLay",
    "ActViewViewWindow",
    "ActViewPickMenu",
    "ActViewShowTexts",
    "ActFunctionsNormalSnap",
    "ActFunctionsCoordinats",
    "ActFunctionsDBMenu",
    "ActFunctionsDBArticle",
    "ActFunctionsDbType",
    "ActFunctionsSymbols",
    "ActFunctionsTexts",
    "ActFunctionsArcs",
    "ActFunctionsAreas",
    "ActFunctionsReference",
    "ActFunctionsConnections",
    "ActFunctionsStraightLines",
    "ActFunctionsSlopingLines",
    "ActFunctionsCurvedLines",
    "ActFunctionsRectLines",
    "ActFunctionsArcLines",
    "ActFunctionsAngledLines",
    "ActFunctionsExtendLine",
    "ActFunctionsFillArea",
    "ActFunctionsFillArc",
    "ActFunctionsSymbolOpt",
    "ActFunctionsSymbolMenu",
    "ActFunctionsObjectViewer",
    "ActFunctionsReplaceSymbol",
    "ActFunctionsCompGroup",
    "ActFunctionsShowAvail",
    "ActFunctionsShowAvailAgain",
    "ActFunctionsShowArticles",
    "ActFunctionsShowElectrical",
    "ActFunctionsWireNumbers",
    "ActFunctionsMecLoad",
    "ActFunctionsPowerLoad",
    "ActFunctionsPlaceAvail",
    "ActFunctionsUpdateRef",
    "ActFunctionsSetPagesTime",
    "ActFunctionsSetPageNormal",
    "ActFunctionsExchangeArtFields",
    "ActFunctionsReCreateReference",
    "ActFunctionsCheckNamePreChar",
    "ActFunctionsForceCurrentPathNames",
    "ActFunctionsGetAutoComTexts",
    "ActFunctionsWriteCmdIdsFile",
    "ActFunctionsIsometric",
    "ActFunctionsISOorigo",
    "ActFunctionsCentrate",
    "ActFunctionsOrigoDir",
    "ActFunctionsOrigoPos",
    "ActFunctionsQuillan",
    "ActListsUpdateIndex",
    "ActListsUpdateUnit",
    "ActListsUpdatePartList",
    "ActListsUpdateCompList",
    "ActListsUpdateTermList",
    "ActListsUpdateCableList",
    "ActListsUpdatePLCList",
    "ActListsUpdateAll",
    "ActListsPartToFile",
    "ActListsCompListToFile",
    "ActListsTermListToFile",
    "ActListsCableListToFile",
    "ActListsConnListToFile",
    "ActListsWireNumbersToFile",
    "ActListsPLCListToFile",
    "ActListsPLCListImport",
    "ActListsSetup",
    "ActListsWriteNetList",
    "ActListsReadNetList",
    "ActListsNetListOpt",
    "ActListsResetNetlist",
    "ActListsCreateNetList",
    "ActListsNetlistCheck",
    "ActListsPCBload",
    "ActRouterActive",
    "ActRouterRoute",
    "ActRouterSkipLine",
    "ActViewPrevSelectedZoom",
    "ActViewLeft",
    "ActViewRight",
    "ActViewUp",
    "ActViewDown",
};

// The actions whose main-window handler is the action's name plus "Execute"; the document handler
// is the stem plus "Click".
const char* const ExecuteRule[] = {
    "ActEditLinktext",
    "ActEditVisible",
    "ActEditInVisible",
    "ActEditWithArrow",
    "ActEditWithoutArrow",
    "ActEditWithIsolation",
    "ActEditWithoutIsolation",
    "ActEditWithWireNo",
    "ActEditWithOutWireNo",
    "ActEditIOdata",
    "ActEditFoldCorner",
    "ActEditCopyIdentical",
    "ActEditCableScreen",
    "ActFunctionsDravoPlaceFromPipeClass",
    "actFunctionsDravoPipeClassDBMenu",
    "ActViewUserView",
    "ActViewZoomAll",
    "ActViewZoomPrev",
    "ActFunctionsSymbolGenerator",
    "ActInsertCloud",
    "ActInsertPage",
    "ActInsertProject",
    "ActFunctionsCountUp",
    "ActFunctionsCountDown",
    "ActFunctionsShowJumperLinks",
    "ActFunctionsShowSignal",
    "ActFunctionsMeasurement",
    "ActFunctionsApproveArt",
    "ActListsConnectionsToFile",
    "ActListsUpdateList",
    "ActListsLDCompListFile",
    "ActListsLDDiaPlCompList",
    "ActListsLDGrdPlCompList",
    "ActFunctionsPLCrefToPLC",
    "ActFunctionsPLCToPLCref",
    "ActFunctionsConvertToBranch",
    "ActFunctionsDotToBranch",
    "ActFunctionsBranchToDot",
    "ActViewHistoryBack",
    "ActViewHistoryForward",
    "ActViewHistorySelect",
    "ActPLCListPLCIOSymbols",
    "ActPLCListPLCReferenceSymbols",
    "ActPLCReaddressReferenceSymbols",
    "ActPLCTransferPLCAdresses",
    "ActEditLinks",
    "ActEditDelete",
    "ActViewObjRight",
    "ActViewObjLeft",
    "ActViewObjUp",
    "ActViewObjDown",
    "ActFunctionsShowNet",
    "ActFunctionsHiLightNet",
    "ActFunctionsUnrefCablesInv",
    "ActFunctionsUnrefSignalsInv",
    "ActFunctionsInternalDB",
    "ActListsImport1",
    "ActListsImport2",
    "ActListsImport3",
    "ActListsImport4",
    "ActListsImport5",
    "ActFunctionsSelectName",
    "ActFunctionsSelectComp",
    "ActFunctionsSelectObjGrp",
    "ActFunctionsPlaceElAccessory",
    "ActFunctionsPlaceMecAccessory",
};

// A row written out in full. It is needed when a handler's name cannot be formed from the action,
// as with "ActFunctionsDBInsert", whose document handler is spelled "FunctionsDbInsertClick", but
// also when the names follow a rule and only Extra or After differ: "ActViewZoom" has the two
// names the Click rule would give, yet needs awZoom, which the rule tables cannot express.
struct TException {
    const char* Action;
    // Not unique: "ActViewGotoSymbolExecute" serves five actions, so a main handler's name does
    // not tell which action ran. The action's name is the key.
    const char* MainHandler;
    // Several actions may share one, as "ActFunctionsAddEditObjGrp" and "ActFunctionsEditObjGrp"
    // do. It is empty for "ActViewGotoSelectSymbol" and "ActFunctionsAddToObjGrp", where the
    // entries built by FillGotoSelectMenu and FillObjGrpMenu call the document's handler
    // themselves.
    const char* DocHandler; // empty: nothing is called
    // Rows that leave out the last two values get these defaults. As the values go by position, a
    // row that sets After must write Extra as well, if only as xNone.
    TForwardExtra Extra = xNone;
    TForwardAfter After = awNone;
};

// The forwarders that depart from the naming rule.
const TException Exceptions[] = {
    {"ActPLCDefinePLCIOStatustypes", "ActPLCDefinePLCIOStatustypesExecute",
     "PLCDefineIOStatusTypesClick"},
    {"ActEditSwitchFlowDirection", "ActEditSwitchFlowDirectionExecute", "EditSwitchFlowDirection"},
    {"ActFunctionsWithoutWireNo", "ActFunctionsWithoutWireNoExecute",
     "ActFunctionsWithWireNoExecute", xNone, awWithoutWireNo},
    {"ActEditDataTags", "ActEditDataTagsExecute", "EditDataTagsClick", xQuiet},
    {"ActFunctionsDBUpdate", "ActFunctionsDBUpdateExecute", "FunctionsDbUpdateClick", xQuiet},
    {"ActListsLoadPartList", "ActListsLoadPartListExecute", "ListsLoadPartListClick", xQuiet},
    {"ActFunctionsTextdata", "FunctionsTextdataClick", "FunctionsTextdataClick", xTextData},
    {"ActViewZoom", "ViewZoomClick", "ViewZoomClick", xNone, awZoom},
    {"ActViewGotoMechSymbol", "ActViewGotoSymbolExecute", "ViewGotoMechSymbolClick"},
    {"ActViewGotoSchemaSymbol", "ActViewGotoSymbolExecute", "ViewGotoSchemaSymbolClick"},
    {"ActViewGotoNextSymbol", "ActViewGotoSymbolExecute", "ViewGotoNextSymbolClick"},
    {"ActViewGotoPrevSymbol", "ActViewGotoSymbolExecute", "ViewGotoPrevSymbolClick"},
    {"ActViewGotoSelectSymbol", "ActViewGotoSymbolExecute", ""},
    {"ActEditKeyboard", "FunctionsKeyboardClick", "FunctionsKeyboardClick"},
    {"ActFunctionsDBInsert", "ActFunctionsDBInsertExecute", "FunctionsDbInsertClick"},
    {"ActFunctionsLines", "FunctionsLinesClick", "FunctionsLinesClick", xNone, awLines},
    {"ActFunctionsSymbolsInObjGrp", "ActFunctionsSymbolsInObjGrpExecute",
     "FunctionsSelectSymbolsInObjGrpClick"},
    {"ActFunctionsLinesInObjGrp", "ActFunctionsLinesInObjGrpExecute",
     "FunctionsSelectLinesInObjGrpClick"},
    {"ActFunctionsArcsInObjGrp", "ActFunctionsArcsInObjGrpExecute",
     "FunctionsSelectArcsInObjGrpClick"},
    {"ActFunctionsTextsInObjGrp", "ActFunctionsTextsInObjGrpExecute",
     "FunctionsSelectTextsInObjGrpClick"},
    {"ActFunctionsRemoveFromObjGrp", "ActFunctionsRemoveFromObjGrpExecute",
     "FunctionsRemoveFromObjGrpsClick"},
    {"ActFunctionsAddEditObjGrp", "ActFunctionsAddEditObjGrpsExecute",
     "FunctionsAddEditObjGrpsClick"},
    {"ActFunctionsEditObjGrp", "ActFunctionsEditObjGrpExecute", "FunctionsAddEditObjGrpsClick"},
    {"ActFunctionsAddToObjGrp", "ActFunctionsAddToObjGrpExecute", ""},
    {"ActFunctionsPicturesInObjGrp", "ActFunctionsPicturesInObjGrpExecute", ""},
    {"ActFunctionsWithArrow", "ActFunctionsWithArrowsExecute", "FunctionsWithArrowsExecute"},
    {"ActFunctionsWithIsolation", "ActFunctionsWithIsolationExecute",
     "FunctionsWithIsolationExecute"},
    {"ActFunctionsSnapInObjects", "ActFunctionsSnapInObjectsExecute", "FunctionsSnapInObjectsClick",
     xNone, awSnapInObjects},
    {"ActFunctionsEditFromProject", "ActFunctionsEditFromProjectExecute",
     "FunctionsEditFromProjectClick", xNone, awEditFromProject},
    {"ActFunctionsElectricLines", "FunctionsElectricLinesClick", "FunctionsElectricLinesClick",
     xNone, awUpdateWithoutWireNo},
    {"ActFunctionsJumperLink", "ActFunctionsJumperLinkExecute", "FunctionsJumperLinkClick", xNone,
     awUpdateWithoutWireNo},
    {"ActInsertPotential", "ActInsertPotentialExecute", "FunctionsPotentialClick"},
    {"ActInsertSubDrawing", "ActInsertSubDrawingExecute", "FunctionsSubDrawingClick"},
    {"ActInsertRefFrame", "InsertRefFrameClick", "FunctionsRefFrameClick"},
    {"ActInsertDataField", "InsertDataFieldClick", "FunctionsDataFieldClick"},
    {"ActInsertPicture", "InsertPictureClick", "FunctionsPictureClick"},
    {"ActInsertObject", "InsertObjectClick", "FunctionsObjectClick"},
    {"ActViewAvailWindow", "ActViewAvailWindowExecute", "ViewAvailWindowClick", xNone, awRepaint},
    {"ActFunctionsDesignCheck", "FunctionsDesignCheckClick", "FunctionsDesignCheckClick", xNone,
     awRepaint},
    {"ActViewShowTermRow", "ActViewShowTermRowExecute", "FunctionsShowTermRow"},
    {"ActFunctionsMountingCorrect", "ActFunctionsMountingCorrectExecute",
     "ActFunctionsMountingCorrectExecute"},
};

// Skips three characters without looking at them, so each name in the two rule tables must begin
// with a prefix of exactly that length: "ActEditUndo" gives "EditUndo". The spelling of the prefix
// does not matter here, which lets "actFunctionsDravoPipeClassDBMenu" stand in the table with a
// small letter.
String Stem(const char* AAction)
{
    // "Act" or "act" before the stem.
    return QString::fromLatin1(AAction + 3);
}

// Makes the list in a fixed order: the Click rule, the Execute rule, then the written-out rows.
// The order matters if an action stands in more than one table, since the index in FindForwarder
// keeps the last entry, and a written-out row then wins over a rule.
std::vector<TForwarderDef> BuildDefs()
{
    std::vector<TForwarderDef> Result;
    // "ActEditUndo" gives "EditUndoClick" for the main window and the document alike. Moving a
    // name from this table to the other changes its main handler, here to "ActEditUndoExecute",
    // but leaves the document handler as it is.
    for (const char* Action : ClickRule)
        Result.push_back({QString::fromLatin1(Action), Stem(Action) + QStringLiteral("Click"),
                          Stem(Action) + QStringLiteral("Click"), xNone, awNone});
    // The main handler keeps the whole action name, prefix included, and the document handler
    // loses it: "ActViewZoomAll" gives "ActViewZoomAllExecute" and "ViewZoomAllClick".
    for (const char* Action : ExecuteRule)
        Result.push_back({QString::fromLatin1(Action),
                          QString::fromLatin1(Action) + QStringLiteral("Execute"),
                          Stem(Action) + QStringLiteral("Click"), xNone, awNone});
    // Taken over word for word, with no prefix removed and no ending added; an empty document
    // handler stays an empty string for the caller to test.
    for (const TException& Row : Exceptions)
        Result.push_back({QString::fromLatin1(Row.Action), QString::fromLatin1(Row.MainHandler),
                          QString::fromLatin1(Row.DocHandler), Row.Extra, Row.After});
    return Result;
}

} // namespace

// Hands out the one shared list. It must go on returning a reference to an object that lives for
// the whole run, because FindForwarder keeps the addresses of its entries; a copy returned by
// value would leave those pointers dangling.
const std::vector<TForwarderDef>& ForwarderDefs()
{
    // Built at the first call, and only once even if several threads arrive together. Being const,
    // the vector does not grow later, so its entries do not move.
    static const std::vector<TForwarderDef> Defs = BuildDefs();
    return Defs;
}

// Finds an action's entry without walking the list. The name must match exactly, capital and small
// letters included, and be the full action name, not the stem: "ActEditUndo" is found, "EditUndo"
// is not.
const TForwarderDef* FindForwarder(const String& AActionName)
{
    // The index is filled at the first look-up by a lambda called on the spot, which lets it be
    // const afterwards. Building it calls ForwarderDefs, so the list exists before the first
    // pointer into it is taken.
    static const QHash<String, const TForwarderDef*> ByName = [] {
        QHash<String, const TForwarderDef*> Result;
        // The loop variable must stay a reference, since the address stored is that of the entry
        // in the shared list; the address of a loop copy would be invalid after each pass.
        // Inserting a name that is already there replaces the earlier pointer.
        for (const TForwarderDef& Def : ForwarderDefs())
            Result.insert(Def.Action, &Def);
        return Result;
    }();
    // An unknown name gives null, which callers must test for; value() adds nothing to the index,
    // as operator[] on a changeable hash would.
    return ByName.value(AActionName, nullptr);
}

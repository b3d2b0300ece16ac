/*
 * Tells for each listed command whether the service fields it depends on are set. The service
 * records are fetched first, tests shared by several rows are worked out once, and the table is
 * then built from both. The flags are plain values taken at the time of the call, so a service
 * registered later shows only in a new call.
 */
#include "docwindow/commands/CommandAvailability.h"

#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindowServices.h"
#include "libraries/commands/cmddecl/CmdDecl.h"

std::vector<TCommandAvailability> CommandsAvailability()
{
    const TListServices& Lists = ListServices();
    // The setup command counts as available when at least one of three dialogs is there: two from
    // this record and the index setup dialog from another one.
    const TListSetupServices& Setup = ListSetupServices();
    const TListFileServices& Files = ListFileServices();
    const TNetListServices& Nets = NetListServices();
    // Shared by four rows, which all depend on the same import function.
    const bool Import = bool(ListImportServices().ImportListFile);
    // Only half of the condition for the rows that use it. With the dialog set,
    // ImportProjectNetList set and ExportProjectNetList empty, reading a net list is available and
    // writing one is not.
    const bool NetDialog = bool(Files.ShowNetDialog);
    // Creating and checking the net list both depend on the function that shows the check's
    // result.
    const bool Check = bool(DesignCheckServices().ShowResult);
    const TEditorDialogs2Services& Editor2 = EditorDialogs2Services();
    const bool Lister = bool(ObjectListerServices().ShowObjectLister);
    // Action names are written out in full and cannot be derived from the command ids:
    // ci_ListsResetNetList goes with "ActListsResetNetlist" and ci_ListsPCBLoad with
    // "ActListsPCBload". Copy the spelling of the action exactly when adding a row. A single
    // service field needs bool(...) because its conversion is explicit, whereas && and || already
    // give a bool. Updating all lists tests a field of its own, and finding again does not need
    // the dialog that find and replace share.
    return {
        {ci_ListsUpdateIndex, "ActListsUpdateIndex", bool(Lists.UpdateListPages)},
        {ci_ListsUpdateUnit, "ActListsUpdateUnit", bool(Lists.UpdateListPages)},
        {ci_ListsUpdatePartList, "ActListsUpdatePartList", bool(Lists.UpdateListPages)},
        {ci_ListsUpdateCompList, "ActListsUpdateCompList", bool(Lists.UpdateListPages)},
        {ci_ListsUpdateTermList, "ActListsUpdateTermList", bool(Lists.UpdateListPages)},
        {ci_ListsUpdateCableList, "ActListsUpdateCableList", bool(Lists.UpdateListPages)},
        {ci_ListsUpdatePLCList, "ActListsUpdatePLCList", bool(Lists.UpdateListPages)},
        {ci_ListsUpdateAll, "ActListsUpdateAll", bool(Lists.UpdateAllListPages)},
        {ci_ListsUpdateList, "ActListsUpdateList", bool(Lists.UpdateListPages)},
        {ci_ListsSetup, "ActListsSetup",
         Setup.ShowListSetupDialog || Setup.ShowListESetupDialog ||
             EditorDialogServices().ShowIndexSetupDialog},
        {ci_ListsPartToFile, "ActListsPartToFile", bool(Files.ShowFileListDialog)},
        {ci_ListsCompListToFile, "ActListsCompListToFile", bool(Files.ShowFileListDialog)},
        {ci_ListsTermListToFile, "ActListsTermListToFile", bool(Files.ShowFileListDialog)},
        {ci_ListsCableListToFile, "ActListsCableListToFile", bool(Files.ShowFileListDialog)},
        {ci_ListsPLCListToFile, "ActListsPLCListToFile", bool(Files.ShowFileListDialog)},
        {ci_ListsConnListToFile, "ActListsConnListToFile", bool(Files.ShowFileListDialog)},
        {ci_ListsConnectionsToFile, "ActListsConnectionsToFile", bool(Files.ShowFileListDialog)},
        {ci_ListsWireNumbersToFile, "ActListsWireNumbersToFile", bool(Files.ShowWireNoFileDialog)},
        {ci_ListsPLCListImport, "ActListsPLCListImport", bool(Files.ShowPLCImportDialog)},
        {ci_ListsWriteNetList, "ActListsWriteNetList", NetDialog && Nets.ExportProjectNetList},
        {ci_ListsReadNetList, "ActListsReadNetList", NetDialog && Nets.ImportProjectNetList},
        {ci_ListsNetListOpt, "ActListsNetListOpt", bool(Files.ShowNetOptionsDialog)},
        {ci_ListsResetNetList, "ActListsResetNetlist", bool(Nets.ConfirmResetNetList)},
        {ci_ListsCreateNetList, "ActListsCreateNetList", Check},
        {ci_ListsNetListCheck, "ActListsNetlistCheck", Check},
        {ci_ListsPCBLoad, "ActListsPCBload", NetDialog && Nets.ApplyMechanicalPlacement},
        {ci_ListsLDCompListFile, "ActListsLDCompListFile", Import},
        {ci_ListsLDGrdPlCompList, "ActListsLDGrdPlCompList", Import},
        {ci_ListsLDDiaPlCompList, "ActListsLDDiaPlCompList", Import},
        {ci_ListsLoadPartList, "ActListsLoadPartList", Import},
        {ci_EditFind, "ActEditFind", bool(Editor2.OpenFindDialog)},
        {ci_EditFindAGain, "ActEditFindAGain", bool(Editor2.FindNextText)},
        {ci_EditReplace, "ActEditReplace", bool(Editor2.OpenFindDialog)},
        {ci_EditLinkText, "ActEditLinktext", bool(Editor2.OpenTextLinkDialog)},
        {ci_FunctionsShowSignal, "ActFunctionsShowSignal",
         bool(DataInputServices().ExecuteNameInputDialog)},
        {ci_FunctionsQuillan, "ActFunctionsQuillan",
         bool(LayoutRouterServices().ShowRouterOutputForm)},
        {ci_FunctionsObjectViewer, "ActFunctionsObjectViewer", Lister},
        {ci_PLCListPLCIOSymbols, "ActPLCListPLCIOSymbols", Lister},
        {ci_PLCListPLCReferenceSymbols, "ActPLCListPLCReferenceSymbols", Lister},
    };
}

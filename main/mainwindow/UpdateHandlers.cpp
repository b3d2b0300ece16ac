// The update pass of the action list: once per idle moment every action with a rule of its own
// is brought up to date from the program's and the active window's state. The rules are one
// table; the idle lock switches the whole pass off.

#include "commandcontrol/CmdCtrl.h"
#include "commandcontrol/MainActions.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "document/PageHistory.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/DrawingExtObjs.h"
#include "docwindow/SelectionFacts.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/gui/Gui.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ObjectSpeedBars.h"
#include "uikit/tree/TreeViewWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>

#include <unordered_map>

namespace {

// Each value names one case of the switch in RunUpdateHandler, and several table rows can share
// it. That switch has no default, so a value added here without a case there would leave its
// actions untouched in silence.
enum TUpdateRule {
    ur_MirrorMenu,     // check state shown instead of the picture (and on its button)
    ur_MirrorButton,   // check state on its button only
    ur_WindowNoDesign, // enabled with an active window outside design
    ur_MultiPage,      // page navigation
    ur_HistoryBack,
    ur_HistoryForward,
    ur_ZoomPrev,
    ur_OfferNoDesign,  // shown outside design mode
    ur_EnableNoDesign, // enabled outside design mode
    ur_DesignCheck,
    ur_PlcService,  // ur_WindowNoDesign, and the PLC dialogs are registered
    ur_WireNumbers, // ur_OfferNoDesign, enabled when the run is registered
    ur_Always,
    ur_Net,
    ur_Magnetic,
    ur_ElectricLines,
    ur_WithoutWireNo,
    ur_MountingCorrect,
    ur_Paste,
    ur_PasteSpecial,
    ur_DataTags,
    ur_Links,
    ur_InsertChar,
    ur_ShowTexts,
    ur_ShowObjects,
    ur_TreeWindow,
    ur_PickWindow,
    ur_TermRow,
    ur_DBInsert,
    ur_ApproveArt
};

// One table row: the action's name, the command id handed to Enable and Offer, and the rule that
// works out the state. Rows are found by index through TUpdateRow::Def, so the table is constant
// and its order is also the order of the pass.
struct TUpdateDef {
    const char* Action;
    // -1 where the action has no command id, as for ActEditLinks; its rule sets the state on the
    // action itself.
    int CmdId;
    TUpdateRule Rule;
};

// clang-format off
const TUpdateDef UpdateDefs[] = {
    {"ActEditDraw", ci_EditDraw, ur_MirrorMenu},
    {"ActViewZoom", ci_ViewZoom, ur_MirrorMenu},
    {"ActFunctionsNormalSnap", ci_FunctionsNormalSnap, ur_MirrorMenu},
    {"ActFunctionsSnapInObjects", ci_FunctionsSnapInObjects, ur_MirrorMenu},
    {"ActFunctionsLines", ci_FunctionsLines, ur_MirrorMenu},
    {"ActFunctionsSymbols", ci_FunctionsSymbols, ur_MirrorMenu},
    {"ActFunctionsTexts", ci_FunctionsTexts, ur_MirrorMenu},
    {"ActFunctionsArcs", ci_FunctionsArcs, ur_MirrorMenu},
    {"ActFunctionsAreas", ci_FunctionsAreas, ur_MirrorMenu},
    {"ActFunctionsReference", ci_FunctionsReference, ur_MirrorMenu},
    {"ActFunctionsStraightLines", ci_FunctionsStraightLines, ur_MirrorMenu},
    {"ActFunctionsSlopingLines", ci_FunctionsSlopingLines, ur_MirrorMenu},
    {"ActFunctionsAngledLines", ci_FunctionsAngledLines, ur_MirrorMenu},
    {"ActFunctionsCurvedLines", ci_FunctionsCurvedLines, ur_MirrorMenu},
    {"ActFunctionsRectLines", ci_FunctionsRectLines, ur_MirrorMenu},
    {"ActFunctionsArcLines", ci_FunctionsArcLines, ur_MirrorMenu},
    {"ActFunctionsExtendLine", ci_FunctionsExtendLine, ur_MirrorMenu},
    {"ActFunctionsFillArea", ci_FunctionsFillArea, ur_MirrorMenu},
    {"ActFunctionsFillArc", ci_FunctionsFillArc, ur_MirrorMenu},
    {"ActFunctionsJumperLink", ci_FunctionsJumperLink, ur_MirrorMenu},
    {"ActFunctionsAutoName", ci_FunctionsAutoName, ur_MirrorMenu},
    {"ActFunctionsAutoChangeCmd", ci_FunctionsAutoChangeCmd, ur_MirrorMenu},
    {"ActFunctionsConnections", ci_FunctionsConnections, ur_MirrorMenu},
    {"ActFunctionsMagnetic", ci_FunctionsMagnetic, ur_Magnetic},
    {"ActFunctionsElectricLines", ci_FunctionsElectricLines, ur_ElectricLines},
    {"ActViewPanning", ci_ViewPanning, ur_MirrorButton},
    {"ActViewDisplayMarkersOnOff", ci_ViewShowMarkers, ur_MirrorButton},
    {"ActPLCDefinePLCIOStatustypes", ci_PLCDefinePLCIOStatustypes, ur_PlcService},
    {"ActPLCListPLCIOSymbols", ci_PLCListPLCIOSymbols, ur_WindowNoDesign},
    {"ActPLCListPLCReferenceSymbols", ci_PLCListPLCReferenceSymbols, ur_WindowNoDesign},
    {"ActPLCReaddressReferenceSymbols", ci_PLCReaddressReferenceSymbols, ur_PlcService},
    {"ActPLCTransferPLCAdresses", ci_PLCTransferPLCAdresses, ur_PlcService},
    {"ActListsPLCListImport", ci_ListsPLCListImport, ur_WindowNoDesign},
    {"ActListsPLCListToFile", ci_ListsPLCListToFile, ur_WindowNoDesign},
    {"ActViewNextPage", ci_ViewNextPage, ur_MultiPage},
    {"ActViewPrevPage", ci_ViewPrevPage, ur_MultiPage},
    {"ActViewSelectPage", ci_ViewSelectPage, ur_MultiPage},
    {"ActViewGotoPage", ci_ViewGotoPage, ur_MultiPage},
    {"ActViewPrevSelectedPage", ci_ViewPrevSelectedPage, ur_MultiPage},
    {"ActViewHistoryBack", ci_ViewHistoryBack, ur_HistoryBack},
    {"ActViewHistorySelect", ci_ViewHistorySelect, ur_HistoryBack},
    {"ActViewHistoryForward", ci_ViewHistoryForward, ur_HistoryForward},
    {"ActViewZoomPrev", ci_ViewZoomPrev, ur_ZoomPrev},
    {"ActFunctionsShowArticles", ci_FunctionsShowArticles, ur_OfferNoDesign},
    {"ActFunctionsShowElectrical", ci_FunctionsShowElectrical, ur_OfferNoDesign},
    {"ActFunctionsShowJumperLinks", ci_FunctionsShowJumperLinks, ur_OfferNoDesign},
    {"ActFunctionsShowSignal", ci_FunctionsShowSignal, ur_OfferNoDesign},
    {"ActFunctionsUpdateRef", ci_FunctionsUpdateRef, ur_OfferNoDesign},
    {"ActFunctionsSetPagesTime", ci_FunctionsSetPagesTime, ur_OfferNoDesign},
    {"ActFunctionsExchangeArtFields", ci_FunctionsExchangeArtFields, ur_OfferNoDesign},
    {"ActFunctionsReCreateReference", ci_FunctionsReCreateReference, ur_OfferNoDesign},
    {"ActFunctionsCheckNamePreChar", ci_FunctionsCheckNamePreChar, ur_OfferNoDesign},
    {"ActFunctionsGetAutoComTexts", ci_FunctionsGetAutoComTexts, ur_OfferNoDesign},
    {"ActFunctionsWriteCmdIdsFile", ci_FunctionsWriteCmdIdsFile, ur_OfferNoDesign},
    {"ActFunctionsObjectViewer", ci_FunctionsObjectViewer, ur_OfferNoDesign},
    {"ActFunctionsWireNumbers", ci_FunctionsWireNumbers, ur_WireNumbers},
    {"ActFunctionsComponentWizard", ci_FunctionComponentWizard, ur_EnableNoDesign},
    {"ActOptionsProjectData", ci_OptionsProjectData, ur_EnableNoDesign},
    {"actOptionsProjectReferences", ci_OptionsProjectReferences, ur_EnableNoDesign},
    {"ActFunctionsDesignCheck", ci_FunctionsDesignCheck, ur_DesignCheck},
    {"ActFunctionsMeasurement", ci_FunctionsMeasurement, ur_Always},
    {"ActFunctionsShowNet", ci_FunctionsShowNet, ur_Net},
    {"ActFunctionsHiLightNet", ci_FunctionsHiLightNet, ur_Net},
    {"ActFunctionsWithoutWireNo", ci_EditWithWireNo, ur_WithoutWireNo},
    {"ActFunctionsMountingCorrect", ci_FunctionsMountingCorrect, ur_MountingCorrect},
    {"ActEditPaste", ci_EditPaste, ur_Paste},
    {"ActEditPasteSpecial", ci_EditPasteSpecial, ur_PasteSpecial},
    {"ActEditDataTags", ci_EditDataTags, ur_DataTags},
    {"ActEditLinks", -1, ur_Links},
    {"ActEditInsertChar", ci_EditInsertChar, ur_InsertChar},
    {"ActViewShowTexts", ci_ViewShowTexts, ur_ShowTexts},
    {"ActViewShowObjects", ci_ViewShowObjects, ur_ShowObjects},
    {"ActViewTreeWindow", ci_ViewTreeWindow, ur_TreeWindow},
    {"ActViewActivPickmenu", ci_ViewActivPickMenu, ur_PickWindow},
    {"ActViewShowTermRow", ci_ViewShowTermRow, ur_TermRow},
    {"ActFunctionsDBInsert", ci_FunctionsDBInsert, ur_DBInsert},
    {"ActFunctionsApproveArt", ci_FunctionsApproveArt, ur_ApproveArt},
};
// clang-format on

} // namespace

// Ties the table to the live actions, so the actions must exist before this runs. Call it once: a
// second call would append every row again and connect both signals twice.
void TMainForm::CreateUpdateHandlers()
{
    for (int I = 0; I < int(std::size(UpdateDefs)); ++I)
        if (QAction* A = Action(UpdateDefs[I].Action))
            FUpdateRows.push_back({A, I});
    // Brings a single action up to date on request, outside the idle pass. It goes straight to
    // RunUpdateHandler and so works even while FInIdle holds UpdateActions back. An action without
    // a row matches nothing and stays as it is.
    connect(this, &TMainForm::ActionUpdateRequested, this, [this](QAction* AAction) {
        for (const TUpdateRow& Row : FUpdateRows)
            if (Row.Action == AAction)
                RunUpdateHandler(Row);
    });
    // The signal below reports later changes only, so what the clipboard holds at start-up has to
    // be read here.
    FClipboardHasPicture = ClipboardHoldsPicture();
    // The answer is kept in a field because the paste rules ask for it in every idle pass, and the
    // clipboard then need not be queried each time. With the form as context object the connection
    // ends with the form, while the clipboard lives on in the application.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
            [this] { FClipboardHasPicture = ClipboardHoldsPicture(); });
}

// True for a bitmap or a metafile. Metafiles are asked for by format name, because hasImage() need
// not report them, and their name depends on how the platform hands them over.
bool TMainForm::ClipboardHoldsPicture()
{
    // Qt may give no data object at all; that counts as no picture.
    const QMimeData* Data = QApplication::clipboard()->mimeData();
    return Data && (Data->hasImage() ||
                    Data->hasFormat(QStringLiteral(
                        "application/x-qt-windows-mime;value=\"Enhanced Metafile\"")) ||
                    Data->hasFormat(QStringLiteral("image/x-emf")) ||
                    Data->hasFormat(QStringLiteral("image/x-wmf")));
}

bool TMainForm::HasActiveDocWindow() const
{
    return ActiveTDocWindow() != nullptr;
}

bool TMainForm::ActiveInDesignSymbol() const
{
    const TDocWindow* Doc = ActiveTDocWindow();
    return Doc && Doc->InDesignSymbol();
}

// The window most rules judge by; null when no subwindow is current. The result must be tested
// before use, since the pass also runs with no document open.
TDocWindow* TMainForm::ActiveTDocWindow() const
{
    // currentSubWindow() still answers while the application itself is inactive, where
    // activeSubWindow() gives null. The actions thus keep their state when the user switches to
    // another program.
    QMdiSubWindow* Sub = FMdiArea->currentSubWindow();
    return Sub ? AsDocWindow(Sub->widget()) : nullptr;
}

// Decides whether the net commands are offered: there must be a selection outside symbol design,
// and it must suit the command the window is in. A selected line, for example, counts under c_Line
// but gives false under c_Symbol unless a fitting connection or symbol is selected too.
bool TMainForm::NetCommandPossible() const
{
    TDocWindow* Doc = ActiveTDocWindow();
    if (!Doc || Doc->InDesignSymbol())
        return false;
    const TSelectionFacts F = SelectionFactsOf(*Doc);
    // Without a selection the other facts are not looked at.
    if (!F.SelectState)
        return false;
    switch (Doc->CurCommand()) {
    case c_Symbol:
        // Either a connection that is joined, or a symbol of type signal or branch. An unjoined
        // connection alone is not enough, nor is a symbol of another type.
        return (F.HasConnection && F.ConnectionJoined) ||
               (F.HasSymbol && (F.SymbolType == st_Signal || F.SymbolType == st_Branch));
    case c_Line:
        // The line alone does not do; a point on it must be known as well.
        return F.HasLine && F.HasLinePoint;
    default:
        return false;
    }
}

void TMainForm::UpdateActions()
{
    // The idle lock: every update counts as handled and nothing changes.
    if (FInIdle)
        return;
    // Rows run in table order, so a rule sees what earlier rows set in this pass and what later
    // rows set in the previous one.
    for (const TUpdateRow& Row : FUpdateRows)
        RunUpdateHandler(Row);
}

// Swaps the picture out and back by way of the "StdIcon" property. Checked with a picture: it is
// saved and removed. Checked again in the next pass: the icon is already empty, so nothing
// happens. Unchecked: the saved picture returns.
void TMainForm::MirrorMenuPicture(QAction* AAction)
{
    // A checked item shows its check mark in place of its picture.
    if (AAction->isChecked()) {
        // Without this test the second pass over a checked action would save the empty icon over
        // the real one, and the picture would be lost.
        if (!AAction->icon().isNull()) {
            AAction->setProperty("StdIcon", QVariant::fromValue(AAction->icon()));
            AAction->setIcon(QIcon());
        }
    } else if (AAction->icon().isNull()) {
        const QVariant Std = AAction->property("StdIcon");
        // An action that never had a picture saved has no property and stays without one.
        if (Std.isValid())
            AAction->setIcon(Std.value<QIcon>());
    }
}

// Applies one row's rule. Rules that test Doc around Enable leave the action's last state alone
// when no window is active; rules that pass Doc inside the condition turn it off instead.
void TMainForm::RunUpdateHandler(const TUpdateRow& ARow)
{
    QAction* A = ARow.Action;
    const TUpdateDef& Def = UpdateDefs[ARow.Def];
    const int Id = Def.CmdId;
    TDocWindow* Doc = ActiveTDocWindow();
    // The form's own design flag, separate from Doc->InDesignSymbol(), which asks the active
    // window. Rules built on this one also work with no window open.
    const bool DesignMode = FInDesignSymbolMode;
    switch (Def.Rule) {
    case ur_MirrorMenu:
        if (FSpeedBars)
            FSpeedBars->MirrorButton(A);
        MirrorMenuPicture(A);
        break;
    case ur_MirrorButton:
        if (FSpeedBars)
            FSpeedBars->MirrorButton(A);
        break;
    case ur_WindowNoDesign:
        Enable(Id, Def.Action, Doc && !Doc->InDesignSymbol());
        break;
    case ur_MultiPage:
        // With no window the state set last remains.
        if (Doc)
            Enable(Id, Def.Action, !Doc->InDesignSymbol() && Doc->MultiPage());
        break;
    case ur_HistoryBack:
        if (Doc)
            Enable(Id, Def.Action,
                   !Doc->InDesignSymbol() && Doc->PageHistory() &&
                       Doc->PageHistory()->PrevAvailable());
        break;
    case ur_HistoryForward:
        if (Doc)
            Enable(Id, Def.Action,
                   !Doc->InDesignSymbol() && Doc->PageHistory() &&
                       Doc->PageHistory()->NextAvailable());
        break;
    case ur_ZoomPrev:
        // A negative left edge in Prev2Zoom means there is no earlier view to return to; no
        // current page gives the same answer.
        if (Doc)
            Enable(Id, Def.Action, Doc->CurPage() && Doc->CurPage()->Prev2Zoom.Left >= 0);
        break;
    case ur_OfferNoDesign:
        Offer(Id, Def.Action, !DesignMode);
        break;
    case ur_EnableNoDesign:
        Enable(Id, Def.Action, !DesignMode);
        break;
    case ur_DesignCheck:
        Offer(Id, Def.Action, !DesignMode && Doc);
        break;
    case ur_PlcService:
        Enable(Id, Def.Action, Doc && !Doc->InDesignSymbol() && HasWireNumberPlcServices());
        break;
    case ur_WireNumbers:
        Offer(Id, Def.Action, !DesignMode);
        // Offer follows the design mode, while this call depends only on the services, so the
        // action can be shown and still be disabled.
        Enable(Id, Def.Action, HasWireNumberPlcServices());
        break;
    case ur_Always:
        Offer(Id, Def.Action, true);
        break;
    case ur_Net:
        Offer(Id, Def.Action, NetCommandPossible());
        break;
    case ur_Magnetic:
        if (FSpeedBars)
            FSpeedBars->MirrorButton(A);
        MirrorMenuPicture(A);
        if (Doc)
            Enable(Id, Def.Action,
                   !Doc->InDesignSymbol() && Doc->CurPage() &&
                       Doc->CurPage()->PageType() == pt_GroundPlane);
        break;
    case ur_ElectricLines: {
        if (FSpeedBars)
            FSpeedBars->MirrorButton(A);
        bool Condition = false;
        if (Doc) {
            const bool Ground = Doc->CurPage() && Doc->CurPage()->PageType() == pt_GroundPlane;
            // The companion action needs a ground plane page and mounting mode off. "MountingMode"
            // is written by the ur_MountingCorrect rule, whose row comes later in the table, so a
            // change there takes effect here in the next pass. Before it is first written it reads
            // as false.
            if (QAction* NoDis = Action("ActFunctionsSelectElectricLinesNodisConnection"))
                NoDis->setEnabled(Ground && !A->property("MountingMode").toBool());
            // Both conditions together choose 64: a window set to no disconnect on a ground plane
            // page gives 64, the same window on any other page gives 40.
            A->setProperty("ImageIndex", Doc->EleclineNoDisconnect() && Ground ? 64 : 40);
            Condition = true;
        } else {
            A->setProperty("ImageIndex", 40);
        }
        MirrorMenuPicture(A);
        Enable(Id, Def.Action, Condition);
        break;
    }
    case ur_WithoutWireNo:
        // Available while electric lines are on and jumper links are off.
        Enable(Id, Def.Action,
               Action("ActFunctionsElectricLines")->isChecked() &&
                   !Action("ActFunctionsJumperLink")->isChecked());
        ToolBarsSeparatorUpdate();
        break;
    case ur_MountingCorrect: {
        const bool Electric = Action("ActFunctionsElectricLines")->isChecked();
        Enable(Id, Def.Action, Electric);
        if (Doc) {
            // Must come before setChecked, as an action that is not checkable does not report
            // itself checked.
            A->setCheckable(true);
            // The drawing's mounting mode is the action's own state until the model keeps it.
            A->setChecked(Electric && A->isChecked());
            // Passes the mode on to the ur_ElectricLines rule, which reads it from this property.
            Action("ActFunctionsElectricLines")->setProperty("MountingMode", A->isChecked());
        }
        ToolBarsSeparatorUpdate();
        break;
    }
    case ur_Paste: {
        bool Condition;
        if (FClipboardHasPicture && !DesignMode) {
            // A picture on the clipboard takes precedence outside design mode: the program's own
            // paste data is dropped, so the two cannot compete. In design mode the picture is
            // ignored and the data is kept.
            FPasteData = {};
            Condition = true;
        } else {
            // Whole pages cannot be pasted into a symbol design; any other data can, and outside
            // design mode pages count too.
            Condition = DesignMode ? FPasteData.AnyData && !FPasteData.IsPages : FPasteData.AnyData;
        }
        Enable(Id, Def.Action, Condition);
        break;
    }
    case ur_PasteSpecial:
        Enable(Id, Def.Action, Doc && FClipboardHasPicture && !Doc->InDesignSymbol());
        break;
    case ur_DataTags:
        Offer(Id, Def.Action, Doc && !DesignMode && Doc->HasDataTags());
        break;
    case ur_Links: {
        bool Linked = false;
        // The process-wide count first: most projects have no links at all.
        if (!DesignMode && Doc && Doc->Drawing() && ExtObjManagerExists() &&
            ExtObjManager()->LinkedObjectsCount() > 0) {
            // A short-lived adapter over the drawing, built only once the cheaper tests have
            // passed.
            const TDrawingExtObjs Document(*Doc->Drawing());
            Linked = HasLinkedObjects(&Document);
        }
        A->setVisible(Linked);
        break;
    }
    case ur_InsertChar: {
        // With no focused widget the cast gives null, so the action shows only while a single-line
        // edit field has the focus.
        const bool Edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr;
        Offer(Id, Def.Action, Edit);
        A->setVisible(Edit);
        break;
    }
    case ur_ShowTexts:
        Offer(Id, Def.Action, DesignMode);
        A->setCheckable(true);
        // Outside design mode the check is cleared whatever the setting says; the setting itself
        // is not changed.
        A->setChecked(DesignMode && ShowTextsInDesign());
        break;
    case ur_ShowObjects:
        A->setCheckable(true);
        // Unchecked as long as the defaults object does not exist.
        A->setChecked(Defs() && Defs()->ShowObjects());
        break;
    case ur_TreeWindow:
        if (Doc)
            Enable(Id, Def.Action, true);
        break;
    case ur_PickWindow:
        // The symbol pick window comes with the symbol library's windows.
        A->setVisible(false);
        A->setEnabled(false);
        break;
    case ur_TermRow: {
        bool Condition = false;
        if (Doc) {
            const TSelectionFacts F = SelectionFactsOf(*Doc);
            // Two ways to qualify: a terminal symbol selected without a connection, or a selection
            // made up of terminals only. A terminal symbol together with a connection passes only
            // by the second.
            Condition = F.SelectState &&
                        ((!F.HasConnection && F.HasSymbol && F.SymbolType == st_Terminal) ||
                         F.TerminalsOnly);
        }
        Offer(Id, Def.Action, Condition);
        break;
    }
    case ur_DBInsert:
        // The window test comes first because SelectionFactsOf needs a window to refer to.
        A->setEnabled(Doc && SelectionFactsOf(*Doc).DBTransferEnabled);
        break;
    case ur_ApproveArt:
        // The component database's field map comes with its binding: not loaded answers no.
        A->setEnabled(false);
        break;
    }
}

void TMainForm::ToolBarsSeparatorUpdate()
{
    // The main tool bar's separators come with the tool bars.
    if (FSpeedBars)
        FSpeedBars->SeparatorUpdate();
}

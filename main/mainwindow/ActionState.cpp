// The menus and actions in step with what is open and with the active document window: the
// overall refresh, the router group, the edit menu's mask, the view keys and the view, insert,
// functions and lists commands.

#include "commandcontrol/CmdCtrl.h"
#include "commandcontrol/MainActions.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/SelectionFacts.h"
#include "docwindow/commands/CommandAvailability.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "mainwindow/FileCommandHooks.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ObjectSpeedBars.h"
#include "mainwindow/Plugins.h"
#include "mainwindow/ToolWindows.h"
#include "mainwindow/bars/SpeedBars.h"
#include "mainwindow/bars/StatusButtons.h"
#include "model/DrawControl.h"
#include "model/DrawSwitches.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "uikit/tree/TreeViewWindow.h"

#include <QAction>
#include <QCursor>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

namespace {

// The box line styles: their lines are outlines, never wires.
bool IsBoxStyle(int AStyle)
{
    // The box ranges are closed and have gaps: 25 and 31 are boxes, 26 and 42 are not. The highest
    // box style, 47, ends right below the 48 where PipeStyle starts, so no style is ever both.
    // UpdateLineCommands relies on this test to take electric lines away and to allow extending a
    // line.
    return (AStyle >= 14 && AStyle <= 25) || AStyle == 31 || AStyle == 32 ||
           (AStyle >= 39 && AStyle <= 41) || (AStyle >= 43 && AStyle <= 47);
}

// The caller picks the upper end of the range: arrows pass 54, isolation and flow direction pass
// 53. A line of style 54 can therefore have an arrow but is offered neither isolation nor a flow
// direction.
bool PipeStyle(int AStyle, int ALast)
{
    return AStyle >= 48 && AStyle <= ALast;
}

// Marks "nothing remembered" in the x coordinate. Only x is compared, so the y beside it carries
// no meaning.
constexpr int NoCursorPos = -9999999;
// One position for the whole program, not one per window: a later RememberCursorHook from another
// window replaces it.
QPoint GRememberedCursor{NoCursorPos, 0};

} // namespace

// The point comes back as stored. While nothing is remembered its x is the marker value, which is
// not a screen position.
QPoint RememberedCursorPos()
{
    return GRememberedCursor;
}

// The position is kept after use, so a second call moves the pointer to the same place again until
// ForgetCursorHook clears it.
void RestoreRememberedCursor()
{
    if (GRememberedCursor.x() != NoCursorPos)
        QCursor::setPos(GRememberedCursor);
}

// Sets whether a command is shown as well as whether it can run. With a command controller the
// wish goes through it; without one the condition is applied directly. A name without an action is
// passed over silently, so a table may list commands the window does not have.
void TMainForm::Offer(int ACmdId, const char* AName, bool ACondition) const
{
    QAction* A = Action(AName);
    if (!A)
        return;
    if (CmdCtrl()) {
        CmdCtrl()->ActivateAction(ACmdId, A, ACondition);
    } else {
        // Visibility comes first because Qt does not enable an action while it is hidden.
        A->setVisible(ACondition);
        A->setEnabled(ACondition);
    }
}

// Makes the action checkable before setting the mark, since a plain action shows no check state.
// Setting the mark this way emits toggled but not triggered, so a refresh does not run handlers
// connected to triggered.
void TMainForm::CheckAction(const char* AName, bool AValue) const
{
    if (QAction* A = Action(AName)) {
        A->setCheckable(true);
        A->setChecked(AValue);
    }
}

// Touches only the enabled state and leaves visibility to Offer. Where a command needs both, Offer
// is called first and Enable second: a true Offer also enables the action when there is no
// controller, so the reverse order would wipe out the narrower condition.
void TMainForm::Enable(int ACmdId, const char* AName, bool ACondition) const
{
    QAction* A = Action(AName);
    if (!A)
        return;
    if (CmdCtrl())
        CmdCtrl()->EnableAction(ACmdId, A, ACondition);
    else
        A->setEnabled(ACondition);
}

// Without a controller every command counts as available, which matches the direct path in Offer
// and Enable.
bool TMainForm::CmdAvailable(int ACmdId) const
{
    return !CmdCtrl() || CmdCtrl()->GetAVailable(ACmdId);
}

void TMainForm::ClearVisibleChange() const
{
    if (CmdCtrl())
        CmdCtrl()->SetVisibleChange(false);
}

// The Dravo build has the pipe edition built in; other builds get it by a switch. Object groups
// have a switch of their own, so outside the Dravo build either can be on without the other.
bool TMainForm::PipeEdition() const
{
    return OemType() == oem_Dravo || PipeEditionSwitch();
}

bool TMainForm::ObjectGroupsAvailable() const
{
    return OemType() == oem_Dravo || PipeObjectGroupSwitch();
}

// ---- the overall refresh

void TMainForm::Updatemenus(bool ChildUpd)
{
    // With ChildUpd set, one window in the list is not counted. With a single window left,
    // ChildUpd true gives Open false and hides the document commands, while ChildUpd false gives
    // Open true.
    const int Children = int(FMdiArea->subWindowList().size());
    const bool Open = ChildUpd ? Children > 1 : Children > 0;
    static const std::pair<int, const char*> First[] = {
        {ci_FunctionsAutoChangeCmd, "ActFunctionsAutoChangeCmd"},
        {ci_FunctionsLines, "ActFunctionsLines"},
        {ci_FunctionsSymbols, "ActFunctionsSymbols"},
        {ci_FunctionsTexts, "ActFunctionsTexts"},
        {ci_FunctionsArcs, "ActFunctionsArcs"},
        {ci_FunctionsAreas, "ActFunctionsAreas"},
        {ci_EditDraw, "ActEditDraw"},
        {ci_ViewShowMarkers, "ActViewDisplayMarkersOnOff"},
        {ci_ViewPanning, "ActViewPanning"},
        {ci_EditCut, "ActEditCut"},
        {ci_EditCopy, "ActEditCopy"},
        {ci_EditCopyIdentical, "ActEditCopyIdentical"},
        {ci_EditPaste, "ActEditPaste"},
        {ci_EditDelete, "ActEditDelete"},
        {ci_EditMove, "ActEditMove"},
        {ci_EditGetData, "ActEditGetData"},
        {ci_EditSetData, "ActEditSetData"},
        {ci_EditData, "ActEditData"},
        {ci_EditKeyBoard, "ActEditKeyboard"},
        {ci_EditUndo, "ActEditUndo"}};
    for (const auto& [Id, Name] : First)
        Offer(Id, Name, Open);
    // Redo is offered with Undo; the active window's history then enables each as it can run.
    Offer(ci_EditRedo, "ActEditRedo", Open);
    // This must follow the offers above, which have just set Undo and Redo by Open alone and not
    // by what the history holds.
    if (TDocWindow* Doc = Open ? ActiveTDocWindow() : nullptr)
        Doc->SetUndoControls();
    static const std::pair<int, const char*> Options[] = {
        {ci_OptionsPageData, "ActOptionsPageData"},
        {ci_OptionsProjectData, "ActOptionsProjectData"},
        {ci_OptionsProjectReferences, "actOptionsProjectReferences"},
        {ci_OptionsTexts, "ActOptionsTexts"},
        {ci_OptionsPage, "ActOptionsPage"},
        {ci_OptionsPageRemarks, "ActOptionsPageRemarks"},
        {ci_OptionsBasicSettings, "ActOptionsBasicSettings"},
        {ci_OptionsSpecialSettings, "ActOptionsSpecialSettings"},
        {ci_OptionsShortCuts, "ActOptionsShortCuts"}};
    for (const auto& [Id, Name] : Options)
        Offer(Id, Name, Open);
    // Comes after the loop, because the loop sets the option commands by Open alone and would
    // overwrite any finer choice made earlier.
    EnableOptionsCommands();
    if (!Open) {
        // What a document's menu pass offers by installation alone, so that nothing the tree
        // window's buttons follow changes when the first document opens.
        Offer(ci_FunctionsDravoPipeClassDBMenu, "actFunctionsDravoPipeClassDBMenu",
              FPipeClassInstalled);
        for (const char* Name : {"StatusTime", "StatusPage", "StatusScale", "StatusPageSize"})
            if (QLabel* Panel = StatusPanel(Name))
                Panel->clear();
        // With no window left there is no active document to point to. MenusHook offers the design
        // check only while this pointer is set.
        FActiveDoc = nullptr;
        ToolbarsOn(nullptr);
    }
    static const std::pair<int, const char*> Files[] = {
        {ci_FileClose, "ActFileClose"},           {ci_FileSave, "ActFileSave"},
        {ci_FileSaveAS, "ActFileSaveAs"},         {ci_FileSaveAll, "ActFileSaveAll"},
        {ci_FileSaveUnitAs, "ActFileSaveUnitas"}, {ci_FileExportAsDWG, "ActFileExportDWG"},
        {ci_FileExportAsDXF, "ActFileExportDXF"}, {ci_FileExportAsPDF, "ActFileExportPDF"}};
    for (const auto& [Id, Name] : Files)
        Offer(Id, Name, Open);
    // Project search does not depend on an open document. It is shown only if the service has a
    // presence test installed and that test says yes; an empty function counts as no.
    if (QAction* Find = Action("ActFileFind")) {
        const auto& Present = FileCommandServices().ProjectSearchPresent;
        Find->setVisible(Present && Present());
    }
    // The submenu has no command of its own, so it follows the availability of its PDF entry.
    if (QMenu* Export = FindMainMenu(this, QStringLiteral("FileExport")))
        Export->menuAction()->setVisible(CmdAvailable(ci_FileExportAsPDF) && Open);
    static const std::pair<int, const char*> Prints[] = {
        {ci_FilePrintPage, "ActFilePrintPage"},
        {ci_FilePrint, "ActFilePrint"},
        {ci_FilePrintSetup, "ActFilePrintSetup"},
        {ci_FileSendTo, "ActFileSendTo"},
        {ci_FunctionComponentWizard, "ActFunctionsComponentWizard"}};
    for (const auto& [Id, Name] : Prints)
        Offer(Id, Name, Open);
    static const std::pair<int, const char*> Menus[] = {
        {ci_Edit, "EditMenu"},     {ci_View, "ViewMenu"},
        {ci_Insert, "InsertMenu"}, {ci_Functions, "FunctionsMenu"},
        {ci_Lists, "ListsMenu"},   {ci_Router, "RouterMenu"},
        {ci_PLC, "PLCmenu"}};
    // A menu's entry in the menu bar is shown or hidden through its menuAction; the menu's own
    // visibility is about the popup being open.
    for (const auto& [Id, Name] : Menus)
        if (QMenu* Menu = FindMainMenu(this, QString::fromLatin1(Name)))
            Menu->menuAction()->setVisible(CmdAvailable(Id) && Open);
    // Unlike the menus above, which a missing controller leaves available, this one needs a
    // controller that reports an MDI application, so without a controller it stays hidden.
    if (QMenu* Window = FindMainMenu(this, QStringLiteral("WindowMenu")))
        Window->menuAction()->setVisible(!IsServiceOemType() && CmdCtrl() && CmdCtrl()->MDIAppl() &&
                                         Open);
    // The Tools menu: all with documents open; without, by tag: tools needing the project (1)
    // and plug-ins for projects only go. Unnamed slots of an earlier, longer build stay hidden.
    if (QMenu* Tools = FindMainMenu(this, QStringLiteral("ToolMenu"));
        Tools && CmdAvailable(ci_Tools))
        for (QAction* Item : Tools->actions()) {
            // Skipping leaves the item's visibility as it was. Separators have no text either, so
            // they are exempted here and are shown or hidden like the rest.
            if (!Item->isSeparator() && Item->text().trimmed().isEmpty())
                continue;
            // The tag has two forms: a pointer to a plug-in or a plain number. An item without a
            // tag converts to 0, so it stays visible when no document is open.
            const QVariant Tag = Item->data();
            bool Visible = Open;
            // The pointer case has to be tested before the number: a pointer tag does not convert
            // to 1, so the numeric test alone would show a project-only plug-in without a project.
            if (!Open && Tag.typeId() == QMetaType::VoidStar)
                Visible = !static_cast<TPlugin*>(Tag.value<void*>())->ProjectOnly();
            else if (!Open)
                Visible = Tag.toInt() != 1;
            Item->setVisible(Visible);
        }
    if (FStatusButtons && FStatusButtons->SaveStatusBtn())
        FStatusButtons->SaveStatusBtn()->setEnabled(Open);
    if (Open)
        UpdateRouterChecks();
    // Without documents the overview window goes, then the tree window's pages stay its own.
    if (!Open && FViewDock)
        RemoveViewWindow();
}

// Brings the router check marks in line with the stored status bits and the two direction fields.
// Without settings the marks stay as they are.
void TMainForm::UpdateRouterChecks()
{
    TDefsObject* Settings = Defs();
    if (!Settings)
        return;
    const int Status = Settings->RouterStatus();
    // All the bits asked for must be set, not just one of them. With Status 13 (1 + 4 + 8),
    // Horizontal is checked because 4 and 8 are both there, Vertical is not because 2 is missing,
    // Up is checked as 1 without 2, and Left and Right are both clear because each excludes the
    // other's bit.
    auto Has = [Status](int ABits) { return (Status & ABits) == ABits; };
    // Either router switch is enough for the mark here. EnableRouterCommands sets the same mark
    // more narrowly, by the switch that belongs to the current command.
    CheckAction("ActRouterActive",
                Settings->GetBool(kk_RouterOn) || Settings->GetBool(kk_LineRouterOn));
    CheckAction("ActRouterOnlynotConnected", Has(128));
    CheckAction("ActRouterOnlyIfAll", Has(32));
    CheckAction("ActRouterHorizontal", Has(4 | 8));
    CheckAction("ActRouterVertical", Has(1 | 2));
    CheckAction("ActRouterUp", Has(1) && !Has(2));
    CheckAction("ActRouterDown", Has(2) && !Has(1));
    CheckAction("ActRouterLeft", Has(4) && !Has(8));
    CheckAction("ActRouterRight", Has(8) && !Has(4));
    CheckAction("ActRouterClosestOnly", Has(16));
    // The direction fields work like radio groups: at most one action of each group matches the
    // number, and a number outside the group leaves all of its actions unchecked.
    CheckAction("ActRouterStraightHorizontal", FStraightDirection == 0);
    CheckAction("ActRouterStraightVertical", FStraightDirection == 1);
    CheckAction("ActRouterUpLeft", FAngleDirection == 0);
    CheckAction("ActRouterDownLeft", FAngleDirection == 1);
    CheckAction("ActRouterDownRight", FAngleDirection == 2);
    CheckAction("ActRouterUpRight", FAngleDirection == 3);
    // Reads back the marks set above, so it has to come after them. A single direction is not
    // enough: Up alone leaves both axis marks clear and this command disabled, while both 4 and 8
    // set enable it.
    Enable(ci_RouterClosestOnly, "ActRouterClosestOnly",
           Action("ActRouterHorizontal")->isChecked() || Action("ActRouterVertical")->isChecked());
}

void TMainForm::ToolbarsOn(QToolBar* AToolBar)
{
    if (FBars)
        FBars->ToolbarsOn(AToolBar);
}

// Sorts the router group by the command in use. Symbols get the search directions, straight and
// angled lines get the direction of their bend, and with any other command or line mode the whole
// group is off.
void TMainForm::EnableRouterCommands(TKvnCommand ACommand, TLineMode AMode)
{
    const bool S = ACommand == c_Symbol;
    const bool L = ACommand == c_Line;
    const bool A = AMode == lm_Angled;
    const bool T = AMode == lm_Straight;
    QAction* Active = Action("ActRouterActive");
    // Symbols can always use the router, lines only in straight or angled mode. A curved line
    // gives false here, and ActRouterSkipLine at the end follows it.
    const bool ActiveOn = S || (L && (T || A));
    Enable(ci_RouterActive, "ActRouterActive", ActiveOn);
    if (TDefsObject* Settings = Defs()) {
        Active->setCheckable(true);
        // Symbols and lines have separate router settings, so the same action shows a different
        // mark after a change of command. For other commands it is unchecked, whatever the
        // settings hold.
        Active->setChecked((S && Settings->GetBool(kk_RouterOn)) ||
                           (L && Settings->GetBool(kk_LineRouterOn)));
    }
    static const std::pair<int, const char*> SymbolOnly[] = {
        {ci_RouterOnlyNotConnected, "ActRouterOnlynotConnected"},
        {ci_RouterOnlyIfAll, "ActRouterOnlyIfAll"},
        {ci_RouterHorizontal, "ActRouterHorizontal"},
        {ci_RouterVertical, "ActRouterVertical"},
        {ci_RouterUp, "ActRouterUp"},
        {ci_RouterDown, "ActRouterDown"},
        {ci_RouterLeft, "ActRouterLeft"},
        {ci_RouterRight, "ActRouterRight"}};
    for (const auto& [Id, Name] : SymbolOnly)
        Offer(Id, Name, S);
    Offer(ci_RouterAngled, "ActRouterAngled", L && (T || A));
    if (QAction* Angled = Action("ActRouterAngled")) {
        Angled->setCheckable(true);
        // The mark follows the line mode alone. For straight lines the action is offered
        // unchecked, so the user can see which of the two modes is on.
        Angled->setChecked(A);
    }
    Offer(ci_RouterStraightHorizontal, "ActRouterStraightHorizontal", L && T);
    Offer(ci_RouterStraightVertical, "ActRouterStraightVertical", L && T);
    for (const auto& [Id, Name] : {std::pair{ci_RouterUpLeft, "ActRouterUpLeft"},
                                   std::pair{ci_RouterDownLeft, "ActRouterDownLeft"},
                                   std::pair{ci_RouterDownRight, "ActRouterDownRight"},
                                   std::pair{ci_RouterUpRight, "ActRouterUpRight"}})
        Offer(Id, Name, L && A);
    // Only the command counts here. The extra condition that a whole axis must be checked is
    // applied by UpdateRouterChecks.
    Offer(ci_RouterClosestOnly, "ActRouterClosestOnly", S);
    Offer(ci_RouterInversOrder, "ActRouterInversOrder", S);
    Offer(ci_RouterRoute, "ActRouterRoute", S);
    // Asks the action and not ActiveOn, so the answer includes what the controller made of the
    // Enable call above. It therefore has to stay below that call.
    Offer(ci_RouterSkipLine, "ActRouterSkipLine", Active->isEnabled());
}

// ---- the edit menu

void TMainForm::EditMenuHook(TDocWindow& AWindow, Cardinal AStatus)
{
    ClearVisibleChange();
    const TSelectionFacts F = SelectionFactsOf(AWindow);
    // A mask made of several bits counts as set only when every one of its bits is.
    auto Bit = [AStatus](Cardinal ABit) { return (AStatus & ABit) == ABit; };
    const TKvnCommand Cmd = AWindow.CurCommand();
    const bool Design = AWindow.InDesignSymbol();
    const bool Multi = F.MultiSelect;
    // True for a single selected branch symbol when either the window's command or the selected
    // object's command is the symbol command. Such a branch can be deleted, but it cannot be cut,
    // rotated, swapped or have its pins swapped.
    const bool LoneBranch = !Multi && F.HasSymbol && F.SymbolType == st_Branch &&
                            !(Cmd != c_Symbol && F.ObjectCmd != c_Symbol);
    Enable(ci_EditCut, "ActEditCut", Bit(em_CutDelete) && !LoneBranch);
    Enable(ci_EditDelete, "ActEditDelete", Bit(em_CutDelete));
    Enable(ci_EditCopy, "ActEditCopy", Bit(em_Copy));
    // The item is shown exactly while it can run (a hidden action cannot be enabled, so it is
    // shown first).
    const bool CopyIdentical =
        Bit(em_CopyIdentical) && (!CmdCtrl() || (CmdCtrl()->GetAVailable(ci_EditCopyIdentical) &&
                                                 CmdCtrl()->GetEnabled(ci_EditCopyIdentical)));
    Action("ActEditCopyIdentical")->setVisible(CopyIdentical);
    Enable(ci_EditCopyIdentical, "ActEditCopyIdentical", Bit(em_CopyIdentical));
    // Copying to the clipboard needs more than the ordinary copy: an area must also be
    // highlighted.
    Enable(ci_EditCopyToClipBoard, "ActEditCopyToClipBoard", Bit(em_Copy) && F.AreaHighlighted);
    // A character needs somewhere to go, so some widget inside the document window must have the
    // focus.
    Enable(ci_EditInsertChar, "ActEditInsertChar", AWindow.focusWidget() != nullptr);
    Enable(ci_EditMove, "ActEditMove", Bit(em_Move));
    Enable(ci_EditSetData, "ActEditSetData", Bit(em_SetData));
    Enable(ci_EditGetData, "ActEditGetData", Bit(em_GetData));
    Enable(ci_EditData, "ActEditData", Bit(em_Data));
    Offer(ci_EditIOData, "ActEditIOdata", Bit(em_IOData));
    Enable(ci_EditNext, "ActEditNext", Bit(em_Move) && !Multi);
    Enable(ci_EditPrev, "ActEditPrev", Bit(em_Move) && !Multi);
    Enable(ci_EditAlign, "ActEditAlign", Bit(em_Align));
    Enable(ci_EditSpace, "ActEditSpace", Bit(em_Space));
    // From here on, several commands come in pairs of calls: the current command decides whether
    // the entry is shown and the status bit whether it can run, so an entry that fits the command
    // stays in view but greyed.
    Offer(ci_EditJoinSignal, "ActEditJoinSignal", Cmd == c_Line);
    Enable(ci_EditJoinSignal, "ActEditJoinSignal", Bit(em_JoinSignal));
    Offer(ci_EditPinSwop, "ActEditPinSwop", Cmd == c_Symbol && !LoneBranch);
    Enable(ci_EditPinSwop, "ActEditPinSwop", Bit(em_PinSwap));
    Offer(ci_EditCableCore, "ActEditCableCore", Cmd == c_Symbol);
    Enable(ci_EditCableCore, "ActEditCableCore", Bit(em_CableCore));
    Offer(ci_EditCableScreen, "ActEditCableScreen", Cmd == c_Symbol);
    Enable(ci_EditCableScreen, "ActEditCableScreen", Bit(em_CableScreen));
    Offer(ci_EditArcToLine, "ActEditArcToLine", Cmd == c_Arc);
    // There is no status bit of its own for this conversion; it can run whenever the arc could be
    // copied.
    Enable(ci_EditArcToLine, "ActEditArcToLine", Bit(em_Copy));
    Offer(ci_EditTrimLine, "ActEditTrimLine", Cmd == c_Line);
    Enable(ci_EditTrimLine, "ActEditTrimLine", Bit(em_TrimLine) && !Multi);
    Offer(ci_EditInsertPoint, "ActEditInsertPoint", Cmd == c_Line);
    // No status bit is used here; the facts decide: exactly one selection, and it must hold a
    // line.
    Enable(ci_EditInsertPoint, "ActEditInsertPoint", Cmd == c_Line && F.HasLine && !Multi);
    Offer(ci_EditFoldCorner, "ActEditFoldCorner", Cmd == c_Line);
    // Only a closed line qualifies, and only on a page, not while a symbol is being designed.
    Enable(ci_EditFoldCorner, "ActEditFoldCorner", !Design && !Multi && F.HasLine && F.LineClosed);
    Offer(ci_EditScale, "ActEditScale", Cmd == c_Area);
    Enable(ci_EditScale, "ActEditScale", Bit(em_Scale));
    Offer(ci_EditLinkText, "ActEditLinktext", Cmd == c_Text);
    Enable(ci_EditLinkText, "ActEditLinktext",
           !Design && Cmd == c_Text && F.HasText && F.TextLinkable);
    Offer(ci_EditVisible, "ActEditVisible", !Design && Bit(em_Visible));
    Offer(ci_EditInvisible, "ActEditInVisible", !Design && Bit(em_Invisible));
    // Jumpers get neither of the two wire number commands. For any other line the two conditions
    // are opposites, so the menu is asked to show only the one that would change something.
    const bool WireLine = !Design && F.HasLine && !F.LineIsJumper;
    Offer(ci_EditWithWireNo, "ActEditWithWireNo", WireLine && F.LineWithoutWireNo);
    Offer(ci_EditWithOutWireNo, "ActEditWithOutWireNo", WireLine && !F.LineWithoutWireNo);
    // Arrow and isolation belong to the end of a segment, so having a line selected is not enough.
    // Each pair offers "with" or "without" by what the end has now. An end without either on a
    // line of style 54 is offered an arrow but no isolation.
    const bool End = !Design && F.HasSegmentEnd;
    Offer(ci_EditWithArrow, "ActEditWithArrow",
          End && !F.EndHasArrow && PipeStyle(F.LineStyle, 54));
    Offer(ci_EditWithoutArrow, "ActEditWithoutArrow",
          End && F.EndHasArrow && PipeStyle(F.LineStyle, 54));
    Offer(ci_EditWithIsolation, "ActEditWithIsolation",
          End && !F.EndHasIsolation && PipeStyle(F.LineStyle, 53));
    Offer(ci_EditWithoutIsolation, "ActEditWithoutIsolation",
          End && F.EndHasIsolation && PipeStyle(F.LineStyle, 53));
    Offer(ci_EditSwitchFlowDirection, "ActEditSwitchFlowDirection",
          !Design && F.HasLine && PipeStyle(F.LineStyle, 53));
    Offer(ci_FunctionsDravoPlaceFromPipeClass, "ActFunctionsDravoPlaceFromPipeClass",
          !Design && F.HasLine && FPipeClassInstalled);
    Offer(ci_EditFindAGain, "ActEditFindAGain", FindCountOf(AWindow) > 0);
    const TDocPage* Page = AWindow.CurPage();
    Offer(ci_EditSelectAllHeight, "ActEditSelectAllHeight",
          Page && Page->PageType() == pt_GroundPlane);

    // Rotate and mirror.
    if (Cmd == c_Arc) {
        Enable(ci_EditRotate, "ActEditRotate", !Multi);
    } else if (Cmd == c_Area) {
        // While moving, the selection facts tell about pictures; while copying, the objects being
        // placed belong to the window, so the window is asked. In either mode an area holding a
        // picture cannot be turned or mirrored.
        const bool Moved = AWindow.CommandMode() == M_Move && !F.HasPicture && !F.AreaHasPictures;
        const bool Copied = AWindow.CommandMode() == M_Copy && !AWindow.CurrentPicture() &&
                            !WindowAreaHasPictures(AWindow);
        const bool Turn = Bit(em_RotateArea) && (Moved || Copied);
        Enable(ci_EditRotate, "ActEditRotate", Turn);
        Enable(ci_EditVMirror, "ActEditVMirror", Turn);
        Enable(ci_EditHMirror, "ActEditHMirror", Turn);
    } else {
        // At most one symbol may be selected. Text can be rotated here, but the mirror commands
        // below are for symbols only.
        Enable(ci_EditRotate, "ActEditRotate",
               !LoneBranch && !Multi && F.SymbolCount <= 1 && !F.HasPicture &&
                   (Cmd == c_Symbol || Cmd == c_Text));
        const bool Mirror = Cmd == c_Symbol && !Design && !Multi;
        // The two mirrors use different bits: the vertical one shares the bit for rotating an
        // area, the horizontal one has its own, so one can be enabled without the other.
        Enable(ci_EditVMirror, "ActEditVMirror", Mirror && Bit(em_RotateArea));
        Enable(ci_EditHMirror, "ActEditHMirror", Mirror && Bit(em_HMirror));
    }

    // Swap and the keyboard command.
    QAction* Swop = Action("ActEditSwop");
    QAction* Keyboard = Action("ActEditKeyboard");
    // Swap and keyboard are single actions that serve both texts and symbols, so their captions
    // are set anew for each command. With any other command swap is hidden and keyboard is
    // disabled.
    if (Cmd == c_Text) {
        Swop->setText(GetLanguageText(2611));
        Offer(ci_EditSwop, "ActEditSwop", true);
        // The offer just above may have enabled the action, so this line narrows it to a single
        // selection that can be aligned.
        Enable(ci_EditSwop, "ActEditSwop", Bit(em_Align) && !Multi);
        Keyboard->setText(GetLanguageText(2616) + QStringLiteral("..."));
        Enable(ci_EditData, "ActEditKeyboard", true);
    } else if (Cmd == c_Symbol) {
        Swop->setText(GetLanguageText(1816));
        Offer(ci_EditSwop, "ActEditSwop", !LoneBranch);
        Enable(ci_EditSwop, "ActEditSwop", !LoneBranch && Bit(em_Align) && !Multi);
        Keyboard->setText(GetLanguageText(2623) + QStringLiteral("..."));
        Enable(ci_EditData, "ActEditKeyboard", true);
    } else {
        Offer(ci_EditSwop, "ActEditSwop", false);
        Enable(ci_EditData, "ActEditKeyboard", false);
    }

    // The menu passes false so that entries for one kind of object follow the current command.
    // When object groups are not available, MenusHook hides these commands instead.
    if (ObjectGroupsAvailable())
        OfferObjectGroups(AWindow, F, false);
}

int TMainForm::FindCountOf(const TDocWindow& AWindow) const
{
    return AWindow.FindFoundCount();
}

bool TMainForm::WindowAreaHasPictures(const TDocWindow& AWindow) const
{
    // The window's own area (a copy being placed) is the selection's once it is placed; the
    // selection library tells whether it holds pictures.
    return AWindow.CurrentArea() && SelectionFactsOf(AWindow).AreaHasPictures;
}

// Serves the edit menu and, with APopup true, a popup. None of these commands is offered while a
// symbol is being designed.
void TMainForm::OfferObjectGroups(TDocWindow& AWindow, const TSelectionFacts& F, bool APopup)
{
    const bool Design = AWindow.InDesignSymbol();
    const TKvnCommand Cmd = AWindow.CurCommand();
    const int One = F.OneObjectGroup;
    // A selection outside any group can be added to one. If it has a group already, adding is
    // still offered when the page has groups and the area has none. With group 3 selected and area
    // group 0, both add and remove are offered; with area group 3, only remove is.
    const bool AddTo = !Design && (One == 0 || (One != 0 && F.PageHasGroups && F.AreaGroup == 0));
    // In the menu the entry must match the current command; the popup ignores the command. With a
    // line command active and symbol group 2, the menu hides the symbols entry while the popup
    // shows it. Group numbers of zero or below count as no group.
    auto Kind = [&](TKvnCommand AKind, int AGroup) {
        return (APopup || Cmd == AKind) && AGroup > 0;
    };
    Offer(ci_FunctionsAddToObjGrp, "ActFunctionsAddToObjGrp", AddTo);
    Offer(ci_FunctionsRemoveFromObjGrp, "ActFunctionsRemoveFromObjGrp", !Design && One > 0);
    Offer(ci_FunctionsSymbolsInObjGrp, "ActFunctionsSymbolsInObjGrp",
          !Design && Kind(c_Symbol, F.SymbolGroup));
    Offer(ci_FunctionsLinesInObjGrp, "ActFunctionsLinesInObjGrp",
          !Design && Kind(c_Line, F.LineGroup));
    Offer(ci_FunctionsArcsInObjGrp, "ActFunctionsArcsInObjGrp", !Design && Kind(c_Arc, F.ArcGroup));
    Offer(ci_FunctionsTextsInObjGrp, "ActFunctionsTextsInObjGrp",
          !Design && Kind(c_Text, F.TextGroup));
    Offer(ci_FunctionsPicturesInObjGrp, "ActFunctionsPicturesInObjGrp",
          !Design && Kind(c_Area, F.PictureGroup));
    Offer(ci_FunctionsSelectObjGrp, "ActFunctionsSelectObjGrp", !Design && One > 0);
    // The group can come from the selection itself or from a highlighted area, so this may be
    // offered when removing and selecting are not.
    Offer(ci_FunctionsEditObjGrp, "ActFunctionsEditObjGrp",
          !Design && (One > 0 || (F.AreaHighlighted && F.AreaGroup > 0)));
    // Meant for when nothing is selected: one object of any of these kinds, or a multiple
    // selection, hides it.
    Offer(ci_FunctionsShowObjGrps, "ActFunctionsAddEditObjGrp",
          !Design && !F.HasSymbol && !F.HasLine && !F.HasArc && !F.HasText && !F.HasPicture &&
              !F.MultiSelect);
}

// ---- the view keys

void TMainForm::ScrollKeysHook(TDocWindow&, bool AOn)
{
    // Each action gets its arrow key both alone and with Shift, so Left and Shift+Left scroll the
    // same way.
    static const std::pair<const char*, Qt::Key> Keys[] = {{"ActViewScrollLeft", Qt::Key_Left},
                                                           {"ActViewScrollRight", Qt::Key_Right},
                                                           {"ActViewScrollUp", Qt::Key_Up},
                                                           {"ActViewScrollDown", Qt::Key_Down}};
    // The controller's single-key shortcuts go on and off together with the arrow keys, for both
    // would otherwise take keys from whatever is being edited.
    if (CmdCtrl()) {
        if (AOn)
            CmdCtrl()->SingleShortCuts().Enable();
        else
            CmdCtrl()->SingleShortCuts().Disable();
    }
    for (const auto& [Name, Key] : Keys) {
        QAction* A = Action(Name);
        if (!A)
            continue;
        // The plain arrow keys scroll only while the drawing has the keyboard, so an embedded
        // object being edited gets them.
        if (AOn)
            A->setShortcuts({QKeySequence(Key), QKeySequence(Qt::SHIFT | Key)});
        else
            A->setShortcuts({});
    }
}

// ---- the view menu and the other menus

void TMainForm::ViewMenuHook(TDocWindow& AWindow)
{
    ClearVisibleChange();
    const bool Design = AWindow.InDesignSymbol();
    const TKvnCommand Cmd = AWindow.CurCommand();
    const TDocPage* Page = AWindow.CurPage();
    // The jump goes from the diagram to the mechanical side, so it starts on a normal or power
    // schematic; the next command goes back from a ground plane. A plan schematic is offered both
    // ways.
    Offer(ci_ViewGotoMechSymbol, "ActViewGotoMechSymbol",
          Page && !Design && Cmd == c_Symbol &&
              (Page->NormalOrPowerSchematic() || Page->PlanSchematic()));
    Offer(ci_ViewGotoSchemaSymbol, "ActViewGotoSchemaSymbol",
          Page && !Design && Cmd == c_Symbol &&
              (Page->NormalGroundPlane() || Page->PlanSchematic()));
    for (const auto& [Id, Name] : {std::pair{ci_ViewGotoNextSymbol, "ActViewGotoNextSymbol"},
                                   std::pair{ci_ViewGotoPrevSymbol, "ActViewGotoPrevSymbol"},
                                   std::pair{ci_ViewGotoSelectSymbol, "ActViewGotoSelectSymbol"}})
        Offer(Id, Name, !Design && Cmd == c_Symbol);
    // No pick window exists yet: its command stays hidden.
    Offer(ci_ViewPickMenu, "ActViewPickMenu", false);
    // The command works on an existing window only. The dock is removed when the last document
    // closes, which disables it.
    Enable(ci_ViewViewWindow, "ActViewViewWindow", FViewDock != nullptr);
    // The toggle makes the tree window when there is none.
    Enable(ci_ViewTreeWindow, "ActViewTreeWindow", true);
    Offer(ci_ViewPrevSelectedZoom, "ActViewPrevSelectedZoom", false);
    Offer(ci_ViewAvailWindow, "ActViewAvailWindow", !Design);
    Offer(ci_ViewShowTexts, "ActViewShowTexts", Design);
    // The mark reflects the program-wide switch and is set even when the entry is hidden, so it is
    // right as soon as a symbol design shows it.
    if (QAction* Texts = Action("ActViewShowTexts")) {
        Texts->setCheckable(true);
        Texts->setChecked(ShowTextsInDesign());
    }
    // Asks the actions themselves rather than repeating the conditions, so a command the
    // controller withheld does not count. This way the submenu never opens empty.
    bool AnyGoto = false;
    for (const char* Name :
         {"ActViewGotoMechSymbol", "ActViewGotoSchemaSymbol", "ActViewGotoNextSymbol",
          "ActViewGotoPrevSymbol", "ActViewGotoSelectSymbol"})
        AnyGoto = AnyGoto || Action(Name)->isVisible();
    if (QMenu* Goto = FindMainMenu(this, QStringLiteral("ViewGotoSymbol"))) {
        Goto->menuAction()->setVisible(AnyGoto);
        Goto->menuAction()->setEnabled(AnyGoto);
    }
}

// Sets up the menus for one window in layers: the view menu first, then the commands by page and
// current command, then the line commands, and last the commands that lack their services. The
// order matters, since each later step may narrow what an earlier one allowed.
void TMainForm::MenusHook(TDocWindow& AWindow)
{
    ViewMenuHook(AWindow);
    ClearVisibleChange();
    const bool Design = AWindow.InDesignSymbol();
    const TKvnCommand Cmd = AWindow.CurCommand();
    const TDocPage* Page = AWindow.CurPage();
    // Without a page the type matches none of the page types tested below, while the function
    // reads as normal. Tests on the function alone would pass without a page, so they are joined
    // with one on the type or on the page.
    const TDocPageType Type = Page ? Page->PageType() : pt_Ignore;
    const TPageFunction Function = Page ? Page->PageFunction() : pf_Normal;
    const bool DB = ComponentDBInUse();
    // Updatemenus offered the exports because a document is open; here they are withdrawn while a
    // symbol is being designed.
    Offer(ci_FileExportAsDWG, "ActFileExportDWG", !Design);
    Offer(ci_FileExportAsDXF, "ActFileExportDXF", !Design);
    Offer(ci_FileExportAsPDF, "ActFileExportPDF", !Design);
    if (QMenu* Export = FindMainMenu(this, QStringLiteral("FileExport"))) {
        const bool Shown = Action("ActFileExportPDF")->isVisible();
        Export->menuAction()->setVisible(Shown);
        Export->menuAction()->setEnabled(Shown);
    }
    Offer(ci_InsertPotential, "ActInsertPotential",
          !Design && Page && Page->NormalOrPowerOrPlanSchematic());
    Offer(ci_InsertRefFrame, "ActInsertRefFrame", !Design && ReferenceDesignationsInUse(AWindow));
    CheckAction("ActFunctionsSymbols", Cmd == c_Symbol);
    Offer(ci_FunctionsDBMenu, "ActFunctionsDBMenu", !Design);
    Enable(ci_FunctionsDBMenu, "ActFunctionsDBMenu", true);
    Offer(ci_FunctionsDravoPipeClassDBMenu, "actFunctionsDravoPipeClassDBMenu",
          !Design && FPipeClassInstalled);
    // Outside symbol design these stay visible without a component database but greyed, unlike the
    // commands further down that disappear when there is none.
    for (const auto& [Id, Name] : {std::pair{ci_FunctionsDBArticle, "ActFunctionsDBArticle"},
                                   std::pair{ci_FunctionsDBType, "ActFunctionsDbType"},
                                   std::pair{ci_FunctionsDBUpdate, "ActFunctionsDBUpdate"},
                                   std::pair{ci_FunctionsDBInsert, "ActFunctionsDBInsert"}}) {
        Offer(Id, Name, !Design);
        Enable(Id, Name, DB);
    }
    Offer(ci_FunctionsInternalDB, "ActFunctionsInternalDB", !Design);
    Offer(ci_FunctionComponentWizard, "ActFunctionsComponentWizard", !Design);
    Offer(ci_FunctionsDesignCheck, "ActFunctionsDesignCheck", !Design && FActiveDoc != nullptr);
    // Only a visible command is narrowed further: the check needs its services besides an active
    // document.
    if (Action("ActFunctionsDesignCheck")->isVisible())
        Enable(ci_FunctionsDesignCheck, "ActFunctionsDesignCheck", HasDesignCheckServices());
    Offer(ci_FunctionsAutoName, "ActFunctionsAutoName", Cmd == c_Symbol && !Design);
    Offer(ci_FunctionsCountUp, "ActFunctionsCountUp", Cmd == c_Symbol || Cmd == c_Text);
    Offer(ci_FunctionsCountDown, "ActFunctionsCountDown", Cmd == c_Symbol || Cmd == c_Text);
    Offer(ci_FunctionsSymbolGenerator, "ActFunctionsSymbolGenerator", true);
    Offer(ci_FunctionsEditFromProject, "ActFunctionsEditFromProject", !Design && Cmd == c_Symbol);
    Offer(ci_FunctionsReplaceSymbol, "ActFunctionsReplaceSymbol", !Design && Cmd == c_Symbol);
    Offer(ci_FunctionsCompGroup, "ActFunctionsCompGroup", !Design);
    // With object groups available nothing is done here, because EditMenuHook sets the same
    // actions through OfferObjectGroups.
    if (!ObjectGroupsAvailable())
        for (const auto& [Id, Name] :
             {std::pair{ci_FunctionsAddToObjGrp, "ActFunctionsAddToObjGrp"},
              std::pair{ci_FunctionsRemoveFromObjGrp, "ActFunctionsRemoveFromObjGrp"},
              std::pair{ci_FunctionsSymbolsInObjGrp, "ActFunctionsSymbolsInObjGrp"},
              std::pair{ci_FunctionsLinesInObjGrp, "ActFunctionsLinesInObjGrp"},
              std::pair{ci_FunctionsArcsInObjGrp, "ActFunctionsArcsInObjGrp"},
              std::pair{ci_FunctionsTextsInObjGrp, "ActFunctionsTextsInObjGrp"},
              std::pair{ci_FunctionsPicturesInObjGrp, "ActFunctionsPicturesInObjGrp"},
              std::pair{ci_FunctionsSelectObjGrp, "ActFunctionsSelectObjGrp"},
              std::pair{ci_FunctionsEditObjGrp, "ActFunctionsEditObjGrp"},
              std::pair{ci_FunctionsShowObjGrps, "ActFunctionsAddEditObjGrp"}})
            Offer(Id, Name, false);
    Offer(ci_FunctionsShowAvail, "ActFunctionsShowAvail", !Design && Cmd == c_Symbol);
    // Every pass through the menus also clears the window's record of the last availability
    // display, so the call is more than a menu update.
    AWindow.SetLastShowAvail(QString(), 0);
    Offer(ci_FunctionsSelectComp, "ActFunctionsSelectComp", !Design && Cmd == c_Symbol);
    Offer(ci_FunctionsSelectName, "ActFunctionsSelectName",
          !Design && (Cmd == c_Symbol || Cmd == c_Line));
    Offer(ci_FunctionsPlaceMecAccessory, "ActFunctionsPlaceMecAccessory",
          !Design && Cmd == c_Symbol);
    Offer(ci_FunctionsPlaceElAccessory, "ActFunctionsPlaceElAccessory",
          !Design && Cmd == c_Symbol && DB);
    // Needs a normal schematic or ground plane page whose load field is named. The data may come
    // from the database in use or from what the project itself holds, so a project with its own
    // data works without the database.
    Offer(ci_FunctionsMecLoad, "ActFunctionsMecLoad",
          !Design && (Type == pt_Schematic || Type == pt_GroundPlane) && Function == pf_Normal &&
              MecLoadFieldSet(AWindow) && (DB || ProjectHoldsDatabaseData(AWindow)));
    // The walk through the page's lines stands last in the condition, so it runs only on normal
    // ground planes outside symbol design.
    Offer(ci_FunctionsQuillan, "ActFunctionsQuillan",
          !Design && Type == pt_GroundPlane && Function == pf_Normal &&
              PageHasRouterLines(AWindow));
    Offer(ci_FunctionsPowerLoad, "ActFunctionsPowerLoad",
          !Design && DB && Type == pt_Schematic && Function == pf_Power);
    // Wider than the power load above: a power schematic with a database offers both commands, a
    // normal schematic only this one.
    Offer(ci_FunctionsPlaceAvail, "ActFunctionsPlaceAvail",
          !Design && DB && Type == pt_Schematic && (Function == pf_Normal || Function == pf_Power));
    CheckAction("ActFunctionsLines", Cmd == c_Line);
    CheckAction("ActFunctionsTexts", Cmd == c_Text);
    CheckAction("ActFunctionsArcs", Cmd == c_Arc);
    CheckAction("ActFunctionsAreas", Cmd == c_Area);
    // Reference and connection are symbol modes that exist only inside symbol design. Their marks
    // follow the window's mode even while the entries are hidden.
    Offer(ci_FunctionsReference, "ActFunctionsReference", Cmd == c_Symbol && Design);
    CheckAction("ActFunctionsReference", AWindow.SymbolMode() == sm_Reference);
    Offer(ci_FunctionsConnections, "ActFunctionsConnections", Cmd == c_Symbol && Design);
    CheckAction("ActFunctionsConnections", AWindow.SymbolMode() == sm_Connection);
    Offer(ci_FunctionsSymbolOpt, "ActFunctionsSymbolOpt", Design && Cmd == c_Symbol);
    Offer(ci_FunctionsFillArc, "ActFunctionsFillArc", Cmd == c_Arc);
    Offer(ci_FunctionsTextdata, "ActFunctionsTextdata", Cmd == c_Text);
    Offer(ci_FunctionsForceCurrentPathNames, "ActFunctionsForceCurrentPathNames",
          !Design && CurrentPathNaming(AWindow));
    // Offered only where it would change something, on a page whose function is not normal
    // already.
    Offer(ci_FunctionsSetPageNormal, "ActFunctionsSetPageNormal",
          !Design && Page && Function != pf_Normal);
    for (const auto& [Id, Name] :
         {std::pair{ci_FunctionsConvertToBranch, "ActFunctionsConvertToBranch"},
          std::pair{ci_FunctionsDotToBranch, "ActFunctionsDotToBranch"},
          std::pair{ci_FunctionsBranchToDot, "ActFunctionsBranchToDot"}})
        Offer(Id, Name, !Design && !PipeEdition());
    Offer(ci_FunctionsIsometric, "ActFunctionsIsometric", Type == pt_GroundPlane && !Design);
    // The draw control may be missing, in which case both the isometric and the 3D commands stay
    // hidden.
    const TDrawControl* DCt = AWindow.DrawControl();
    const bool Iso = DCt && DCt->ISOmetric();
    Offer(ci_FunctionsISOorigo, "ActFunctionsISOorigo", Iso);
    Offer(ci_FunctionsCentrate, "ActFunctionsCentrate", Iso);
    Offer(ci_FunctionsOrigoDir, "ActFunctionsOrigoDir", Iso);
    Offer(ci_FunctionsOrigoPos, "ActFunctionsOrigoPos", DCt && DCt->Mode3D());
    ClearVisibleChange();
    Offer(ci_ListsUpdateUnit, "ActListsUpdateUnit", Page && Function == pf_Unit);
    // Updating a unit asks for the page's own function, while the two list commands below ask for
    // its list type. A page can therefore qualify for one and not for the other.
    const TPageFunction List = Page ? Page->ListPageType() : pf_Normal;
    const bool ListPage = List == pf_Unit || List == pf_Index || List == pf_Part ||
                          List == pf_Comp || List == pf_Term || List == pf_Cable || List == pf_PLC;
    Offer(ci_ListsSetup, "ActListsSetup", ListPage);
    Offer(ci_ListsUpdateList, "ActListsUpdateList", ListPage);
    Offer(ci_ListsPCBLoad, "ActListsPCBload", Type == pt_GroundPlane && Function == pf_Normal);
    if (QMenu* Data = FindMainMenu(this, QStringLiteral("FunctionsDataBase"))) {
        // As with the symbol submenu, the entries are asked after the offers, so the submenu goes
        // when none of those named here is visible.
        bool Any = false;
        for (const char* Name : {"ActFunctionsDBMenu", "ActFunctionsDBArticle",
                                 "ActFunctionsDbType", "ActFunctionsDBUpdate"})
            Any = Any || Action(Name)->isVisible();
        Data->menuAction()->setVisible(Any);
        Data->menuAction()->setEnabled(Any);
    }
    // One action has a caption for each of the two page types. On other pages the old caption
    // stays, which does not show because the command is not offered there.
    if (QAction* MecLoad = Action("ActFunctionsMecLoad")) {
        if (Type == pt_Schematic)
            MecLoad->setText(GetLanguageText(3021) + QStringLiteral("..."));
        else if (Type == pt_GroundPlane)
            MecLoad->setText(GetLanguageText(1170) + QStringLiteral("..."));
    }
    // Has to run before the loop below, as its own Enable calls could otherwise switch a command
    // without services back on.
    UpdateLineCommands(AWindow);
    // A command whose services are missing stays disabled.
    for (const TCommandAvailability& Command : CommandsAvailability())
        if (!Command.Available)
            Enable(Command.CmdId, Command.Action, false);
}

// Combines three things: the current command, the window's line mode and the line style chosen in
// the bars. Besides the actions it also updates the window's electric line state, which the later
// conditions read.
void TMainForm::UpdateLineCommands(TDocWindow& AWindow)
{
    const bool Design = AWindow.InDesignSymbol();
    const TKvnCommand Cmd = AWindow.CurCommand();
    const TLineMode Mode = AWindow.LineMode();
    const int Style = int(FBars->GetLineStyle());
    const bool Box = IsBoxStyle(Style);
    static const std::tuple<int, const char*, TLineMode> Modes[] = {
        {ci_FunctionsStraightLines, "ActFunctionsStraightLines", lm_Straight},
        {ci_FunctionsSlopingLines, "ActFunctionsSlopingLines", lm_Sloping},
        {ci_FunctionsCurvedLines, "ActFunctionsCurvedLines", lm_Curved},
        {ci_FunctionsRectLines, "ActFunctionsRectLines", lm_Rect},
        {ci_FunctionsArcLines, "ActFunctionsArcLines", lm_Arc},
        {ci_FunctionsAngledLines, "ActFunctionsAngledLines", lm_Angled}};
    // The marks work like a radio group, with at most one mode matching. They are set for every
    // command, though the actions are offered for lines only.
    for (const auto& [Id, Name, LineMode] : Modes) {
        Offer(Id, Name, Cmd == c_Line);
        CheckAction(Name, Mode == LineMode);
    }
    // Shared by the wire commands below: they need the line command on a page and are left out
    // entirely for program type 1.
    const bool ElectricOffer = ProgramType() != 1 && Cmd == c_Line && !Design;
    Offer(ci_FunctionsElectricLines, "ActFunctionsElectricLines", ElectricOffer);
    QAction* Electric = Action("ActFunctionsElectricLines");
    // Trace: with a plain style and wires checked, both stored flags are true. Choosing box style
    // 20 disables the action and clears its mark, but the stored mark stays true. Back at a plain
    // style the action is enabled while the stored enabled flag is still false, so the mark is set
    // again.
    if (Electric->isVisible()) {
        Enable(ci_FunctionsElectricLines, "ActFunctionsElectricLines", !Box);
        Electric->setCheckable(true);
        // A box style takes the wires away for a while; a plain style gives the state back.
        if (Electric->isEnabled() && !AWindow.ELineWasEnabled())
            Electric->setChecked(AWindow.ElineWasChecked());
        else if (!Electric->isEnabled() && AWindow.ELineWasEnabled())
            Electric->setChecked(false);
        // Under a box style the mark has been forced off, so storing it then would lose the user's
        // choice.
        if (!Box)
            AWindow.SetElineWasChecked(Electric->isChecked());
        // Stored after the comparison above, which needs the enabled state of the previous pass to
        // notice a change.
        AWindow.SetELineWasEnabled(Electric->isEnabled());
        AWindow.SetElectricLines(AWindow.GetElectric());
    }
    // Read only now, because the block above may just have changed it. While the electric action
    // is hidden, the window keeps the value it had.
    const bool ElectricOn = AWindow.ElectricLines();
    // Rectangles, curves and arcs are excluded; jumpers, arrows and isolation need one of the
    // remaining modes.
    const bool PlainMode = Mode != lm_Rect && Mode != lm_Curved && Mode != lm_Arc;
    Offer(ci_FunctionsJumperLink, "ActFunctionsJumperLink", ElectricOffer);
    if (QAction* Jumper = Action("ActFunctionsJumperLink"); Jumper->isVisible()) {
        Enable(ci_FunctionsJumperLink, "ActFunctionsJumperLink", PlainMode && ElectricOn && !Box);
        // A disabled jumper action also loses its mark, and nothing here remembers it, so unlike
        // the electric mark it does not come back by itself.
        if (!Jumper->isEnabled())
            Jumper->setChecked(false);
    }
    Offer(ci_EditWithOutWireNo, "ActFunctionsWithoutWireNo", ElectricOffer);
    Offer(ci_FunctionsMountingCorrect, "ActFunctionsMountingCorrect", ElectricOffer);
    // In other editions these two actions are not touched at all. In the pipe edition the style
    // limits match the edit menu: style 54 allows an arrow but no isolation.
    if (PipeEdition()) {
        Offer(ci_FunctionsWithArrow, "ActFunctionsWithArrow", Cmd == c_Line && !Design);
        if (Action("ActFunctionsWithArrow")->isVisible())
            Enable(ci_FunctionsWithArrow, "ActFunctionsWithArrow",
                   PlainMode && ElectricOn && PipeStyle(Style, 54));
        Offer(ci_FunctionsWithIsolation, "ActFunctionsWithIsolation", Cmd == c_Line && !Design);
        if (Action("ActFunctionsWithIsolation")->isVisible())
            Enable(ci_FunctionsWithIsolation, "ActFunctionsWithIsolation",
                   PlainMode && ElectricOn && PipeStyle(Style, 53));
    }
    const bool CurveMode = Mode == lm_Curved || Mode == lm_Arc;
    Offer(ci_FunctionsExtendLine, "ActFunctionsExtendLine", Cmd == c_Line);
    // A mark left on would outlive the mode that allowed it, so it is cleared before the action is
    // disabled.
    if (CurveMode)
        Action("ActFunctionsExtendLine")->setChecked(false);
    // Extending needs a box style, the very styles that disable electric lines above.
    Enable(ci_FunctionsExtendLine, "ActFunctionsExtendLine", !CurveMode && Box);
    Offer(ci_FunctionsFillArea, "ActFunctionsFillArea", Cmd == c_Line);
    // Filling and electric lines exclude each other: once wires are on, the fill mark is cleared
    // and has to be set again by hand after they are turned off.
    if (CurveMode || ElectricOn)
        Action("ActFunctionsFillArea")->setChecked(false);
    Enable(ci_FunctionsFillArea, "ActFunctionsFillArea", !CurveMode && !ElectricOn);
}

// ---- the small hooks

void TMainForm::SpeedBarsHook(TDocWindow& AWindow)
{
    // The object speed bars come with their own library; until then the check marks and the
    // tree window follow the window.
    if (FSpeedBars)
        FSpeedBars->UpdateAll(AWindow);
    if (TTreeViewWindow* Tree = TreeViewWindow()) {
        // The tree window is hidden in full view, while its Tag is not zero, or during symbol
        // design when the setting does not ask for it. Without settings, symbol design does not
        // hide it.
        const bool Hide =
            FInFullView || Tree->Tag != 0 ||
            (AWindow.InDesignSymbol() && Defs() && !Defs()->GetBool(kk_TreeViewOnInDesignSymb));
        Tree->SetIsVisible(!Hide);
    }
    CheckAction("ActViewDisplayMarkersOnOff", MarkersSwitch());
    // There is no stored flag for normal snap; it counts as on while the current snap equals the
    // normal one.
    CheckAction("ActFunctionsNormalSnap", AWindow.CurrentSnap() == AWindow.NormalSnap());
    CheckAction("ActFunctionsSnapInObjects", AWindow.OSnapSearch());
    CheckAction("ActFunctionsMagnetic", AWindow.MagneticOn());
}

// This hook and the other bar hooks below pass the window on to the bar of their kind; a call that
// arrives before the bars exist is dropped.
void TMainForm::SymbolSpeedBarHook(TDocWindow& AWindow)
{
    if (FSpeedBars)
        FSpeedBars->SymbolBar(AWindow);
}

void TMainForm::ArcSpeedBarHook(TDocWindow& AWindow)
{
    if (FSpeedBars)
        FSpeedBars->ArcBar(AWindow);
}

void TMainForm::TextSpeedBarHook(TDocWindow& AWindow)
{
    if (FSpeedBars)
        FSpeedBars->TextBar(AWindow);
}

void TMainForm::DesignSpeedBarHook(TDocWindow& AWindow)
{
    if (FSpeedBars)
        FSpeedBars->DesignBar(AWindow);
}

// Mode, electric state and design state come from the caller and are not read from the window
// again.
void TMainForm::LineSpeedBarHook(TDocWindow& AWindow, TLineMode AMode, bool AElectric, bool ADesign)
{
    if (FSpeedBars)
        FSpeedBars->LineBar(AWindow, AMode, AElectric, ADesign);
}

void TMainForm::LastTextBoxHook(TDocWindow&, const String& AText, int ATextType)
{
    // The type decides the text's case; without a text the box keeps what it shows, also what
    // the user typed into it since the last text was set.
    if (ATextType != tt_None) {
        // Text and type are kept in the form as a pair, so they still stand when there are no bars
        // to show them.
        FLastText = AText;
        FLastTextType = ATextType;
    } else {
        // Fetches what the box shows now before it is written again below; otherwise the older
        // stored text would replace what the user typed. AText is ignored in this case.
        if (FSpeedBars)
            FLastText = FSpeedBars->LastTextBoxText();
        // Without a type from the caller the current text type applies, and free text if that is
        // not set either, so the box never receives tt_None from here.
        FLastTextType = FCurTextType != tt_None ? FCurTextType : tt_FreeText;
    }
    if (FSpeedBars)
        FSpeedBars->SetLastTextBox(FLastText, FLastTextType);
}

void TMainForm::RememberCursorHook(TDocWindow&)
{
    // With the setting off nothing is stored, but a position remembered earlier is not erased
    // either; only ForgetCursorHook does that.
    if (Defs() && Defs()->GetBool(kk_RestoreMousePos))
        GRememberedCursor = QCursor::pos();
}

void TMainForm::ForgetCursorHook(TDocWindow&)
{
    GRememberedCursor = QPoint(NoCursorPos, 0);
}

// ---- what the rules read of the program and the project

bool TMainForm::ShowTextsInDesign()
{
    return ShowTextTypes;
}

bool TMainForm::MarkersSwitch()
{
    return ShowMarkers;
}

bool TMainForm::ReferenceDesignationsInUse(const TDocWindow& AWindow)
{
    // The reference designation manager comes with its own issue; the project's flag is the
    // full-exclusion concatenation it sets.
    const TDrawing* Drawing = AWindow.Drawing();
    return Drawing && Drawing->FullExclConcat();
}

bool TMainForm::MecLoadFieldSet(const TDocWindow& AWindow)
{
    const TDocPage* Page = AWindow.CurPage();
    // A field of nothing but blanks counts as not set.
    return Page && !Page->MechLoadDBField().trimmed().isEmpty();
}

bool TMainForm::ProjectHoldsDatabaseData(const TDocWindow& AWindow)
{
    const TDrawing* Drawing = AWindow.Drawing();
    return Drawing && Drawing->HasDatabaseData();
}

bool TMainForm::PageHasRouterLines(const TDocWindow& AWindow)
{
    const TDocPage* Page = AWindow.CurPage();
    const TLines* Lines = Page ? Page->Lines() : nullptr;
    // The walk stops at the first line the router laid and passes over empty slots. A missing page
    // or line list skips the loop, and the answer is no.
    for (int I = 0; Lines && I < Lines->Count(); ++I)
        if (const TGdrLine* Line = Lines->Line(I); Line && Line->LineRoutedByRouter())
            return true;
    return false;
}

bool TMainForm::CurrentPathNaming(const TDocWindow& AWindow)
{
    const TDrawing* Drawing = AWindow.Drawing();
    // Without a drawing the answer is no, so the command that depends on it stays hidden.
    return Drawing && Drawing->CurrentPathNaming;
}

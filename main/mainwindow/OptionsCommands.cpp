// The options commands: each opens the options dialog on its page with the pages that belong
// to it, and OptionsSetup brings everything up to date that the changed settings touch.

#include "mainwindow/OptionsCommands.h"

#include "commandcontrol/CmdCtrl.h"
#include "document/RefIDDialogs.h"
#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/ProgramIdentity.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "mainwindow/DdeItems.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ToolWindows.h"
#include "mainwindow/bars/SpeedBars.h"
#include "uikit/tree/TreeViewWindow.h"

#include <QAction>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>

namespace {

// Empty until a runner is registered; OptionsSetup then returns before it touches any setting or
// window.
TOptionsDialogRunner GRunner;

// Which window a command passes.
enum TOptionsWindow {
    ow_Required,     // nothing happens without a document window
    ow_ActiveOrNone, // the active document window or none
    ow_Child         // the active child as it is
};

// One command: its action's name, the check that must agree first, the window it needs, and the
// page to open with the pages offered.
struct TOptionsRow {
    const char* Action;
    int CheckId; // -1: no check
    TOptionsWindow Window;
    int Page;
    QList<int> Pages;
};

const QList<int> PagesWithProject = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13};
const QList<int> PagesWithout = {2, 3, 5, 6, 7, 13};

// Page 255 marks the row whose page list depends on whether a document is open, so its own list
// stays empty.
const TOptionsRow OptionsRows[] = {
    {"ActOptionsOptions", -1, ow_ActiveOrNone, 255, {}},
    {"ActOptionsProjectData", ci_OptionsProjectData, ow_Child, 0, {0}},
    {"ActOptionsPageData", ci_OptionsPageData, ow_Required, 1, {1, 4, 9}},
    {"ActOptionsDisplay", ci_OptionsDisplay, ow_ActiveOrNone, 2, {2}},
    {"ActOptionsLibrary", ci_OptionsLibrary, ow_ActiveOrNone, 3, {3}},
    {"ActOptionsPage", ci_OptionsPage, ow_Required, 4, {1, 4, 9}},
    {"ActOptionsTools", ci_OptionsTools, ow_ActiveOrNone, 5, {5}},
    {"ActOptionsDataBase", ci_OptionsDataBase, ow_ActiveOrNone, 6, {6}},
    {"ActOptionsSystem", ci_OptionsSystem, ow_ActiveOrNone, 7, {7}},
    {"ActOptionsTexts", ci_OptionsTexts, ow_Required, 8, {8}},
    {"ActOptionsPageRemarks", ci_OptionsPageRemarks, ow_Child, 9, {9}},
    {"ActOptionsBasicSettings", ci_OptionsBasicSettings, ow_Required, 10, {10}},
    {"ActOptionsSpecialSettings", ci_OptionsSpecialSettings, ow_Required, 11, {11}},
};

const TOptionsRow* FindOptionsRow(const String& AName)
{
    // Built on the first call only. The values point into OptionsRows, which is static too, so
    // they stay valid.
    static const QHash<String, const TOptionsRow*> ByName = [] {
        QHash<String, const TOptionsRow*> R;
        for (const TOptionsRow& Row : OptionsRows)
            R.insert(QString::fromLatin1(Row.Action), &Row);
        return R;
    }();
    return ByName.value(AName, nullptr);
}

} // namespace

void SetOptionsDialogRunner(TOptionsDialogRunner ARunner)
{
    GRunner = std::move(ARunner);
}

bool HasOptionsDialogRunner()
{
    return bool(GRunner);
}

// True means the action was an options command, even when its check refused or no document was
// open; false is left for names that are not in the table.
bool TMainForm::RunOptionsCommand(QAction* AAction)
{
    if (AAction->objectName() == QLatin1String("actOptionsProjectReferences")) {
        // The designation manager of the active project.
        TDocWindow* Doc = ActiveTDocWindow();
        // The check stands first in the condition, so it runs even when no document is open.
        if (DoStandardOnClick(ci_OptionsProjectReferences, AAction) && Doc &&
            RefIDDialogs().ShowRefIDManager)
            RefIDDialogs().ShowRefIDManager(Doc, Doc->Drawing());
        return true;
    }
    const TOptionsRow* Row = FindOptionsRow(AAction->objectName());
    if (!Row)
        return false;
    // ActOptionsOptions carries -1 and so goes on without a check.
    if (Row->CheckId >= 0 && !DoStandardOnClick(Row->CheckId, AAction))
        return true;
    TDocWindow* Doc = ActiveTDocWindow();
    // Only ow_Required stops here; for the other kinds Doc may be null and is passed on as it is.
    if (Row->Window == ow_Required && !Doc)
        return true;
    int Page = Row->Page;
    QList<int> Pages = Row->Pages;
    // With no document open, ActOptionsOptions offers 2, 3, 5, 6, 7 and 13; with one open, the
    // longer list.
    if (Row->Page == 255)
        Pages = Doc ? PagesWithProject : PagesWithout;
    // Here page 1 of {1, 4, 9} becomes 255 with {1, 9}: page 4 is not offered, and the dialog
    // picks the page shown last.
    if (qstrcmp(Row->Action, "ActOptionsPageData") == 0 && (ViewerMode() || IsServiceOemType())) {
        Page = 255;
        Pages = {1, 9};
    }
    OptionsSetup(Doc, Page, Pages);
    return true;
}

void TMainForm::EnableOptionsCommands()
{
    // This action needs the designation manager and not the runner, so it is settled before the
    // return below.
    if (QAction* A = Action("actOptionsProjectReferences"); A && !RefIDDialogs().ShowRefIDManager)
        A->setEnabled(false);
    if (GRunner)
        return;
    // Actions are only ever disabled here, so a runner registered afterwards does not bring them
    // back by itself.
    for (const TOptionsRow& Row : OptionsRows)
        if (QAction* A = Action(Row.Action))
            A->setEnabled(false);
}

void TMainForm::OptionsPageCommand(int APage, const QList<int>& APages)
{
    if (TDocWindow* Doc = ActiveTDocWindow())
        OptionsSetup(Doc, APage, APages);
}

// AWindow may be null: the undo depth and the look of the bars are still brought up to date, while
// the steps for the tool windows and the passed document are skipped.
void TMainForm::OptionsSetup(TDocWindow* AWindow, int APage, const QList<int>& APages)
{
    TDefsObject* Settings = Defs();
    if (!GRunner || !Settings)
        return;
    // Before the dialog.
    const TColor OldBack = BackColor();
    // The dialog writes into Settings itself, so the old values have to be copied before GRunner
    // runs; afterwards there would be nothing to compare with.
    const TColor OldCross = Settings->GetColor(kk_CrossColor);
    const bool OldView = Settings->GetBool(kk_ViewWindowOn);
    const bool OldTree = Settings->GetBool(kk_TreeViewWindowOn);
    const bool OldTreeInDesign = Settings->GetBool(kk_TreeViewOnInDesignSymb);
    const Int64 OldUndo = Settings->GetInt(kk_UndoLevel);
    TOptionsDialogResult Result;
    GRunner(AWindow, APage, APages, Result);
    // 1
    if (Settings->GetInt(kk_UndoLevel) != OldUndo)
        for (TDocWindow* Doc : AllDocWindows())
            Doc->SetUndoDepth(int(Settings->GetInt(kk_UndoLevel)));
    // 5
    bool GlobalRedraw = Result.GlobalRedraw;
    // BackColor is 0 unless the dialog fills it in; without the flag, an untouched result would
    // pass for a change to colour 0.
    if (Result.BackColor != OldBack && Result.BackColorSet)
        GlobalRedraw = true;
    if (AWindow) {
        // 6
        if (ViewWindow() && !Settings->GetBool(kk_ViewWindowOn))
            RemoveViewWindow();
        if (TreeViewWindow() && !Settings->GetBool(kk_TreeViewWindowOn))
            CloseTreeViewWindow();
        // The setting differs from its old value here, so the negated old value is the new one:
        // false before means true now, and the tree is shown.
        if (AWindow->InDesignSymbol() && TreeViewWindow() &&
            Settings->GetBool(kk_TreeViewOnInDesignSymb) != OldTreeInDesign)
            TreeViewWindow()->SetIsVisible(!OldTreeInDesign);
        // The missing window is what counts, not a change of the setting, so one that was already
        // switched on gets its window too.
        if (!ViewWindow() && Settings->GetBool(kk_ViewWindowOn)) {
            // The stored size is reset only when the window has just been switched on; otherwise
            // it is kept.
            if (!OldView)
                Settings->SetViewWinSize(TPoint{0, 0});
            InsertViewWindow();
        }
        // Switched on: made and filled with the open projects.
        if (!OldTree && !TreeViewWindow() && Settings->GetBool(kk_TreeViewWindowOn))
            InsertTreeViewWindow();
        // 7
        AWindow->SetPageGlobals();
        AWindow->UpdateMenus();
        AWindow->UpdateSpeedBars();
        if (FDdeItems)
            FDdeItems->Update(*AWindow);
    }
    // 8: the flat look.
    const bool Flat = Settings->GetBool(kk_FlatButtons);
    // Compared with the look the tool bar has now, not with the setting before the dialog.
    if (Flat != FBars->MainToolBar()->property("Flat").toBool()) {
        FBars->SetSpeedButtonsFlat(Flat);
        FBars->UpdateToolBarLook();
    }
    // 9: the gradient look.
    if (Settings->GradientBars()) {
        // Applied each time without a comparison, so new colours take effect even when the
        // gradient was already on.
        FBars->SetBarsGradient(true);
        FBars->SetBarsGradientColor(Settings->GetColor(kk_GradientBarColor),
                                    Settings->GetColor(kk_HotTrackColor));
    } else {
        FBars->RemoveBarsGradientBitMaps();
    }
    if (AWindow) {
        // 11
        if (Settings->GetColor(kk_CrossColor) != OldCross)
            for (TDocWindow* W : AllDocWindows())
                W->SetDrawingNeedToBeRePainted(true);
        // 12, 13
        if (GlobalRedraw) {
            // The new colour is set before the loop, so that the windows repaint with it.
            if (Result.BackColorSet)
                SetBackColor(Result.BackColor);
            for (TDocWindow* W : AllDocWindows()) {
                W->SetDrawingNeedToBeRePainted(true);
                W->RepaintFormAndCursor();
            }
        } else if (Result.LocalRedraw || Result.LocalFullRedraw) {
            // Needed only without a global redraw, which has already repainted the document
            // windows.
            AWindow->RepaintFormAndCursor();
        }
        // 14
        SetSearchState(Settings->GetBool(kk_ShowPopupInformation) ? ss_EndSearch : ss_SearchOff);
        AWindow->FocusWindow();
    }
    // Whatever happened, the active drawing is repainted.
    if (TDocWindow* Active = ActiveTDocWindow()) {
        Active->SetDrawingNeedToBeRePainted(true);
        Active->RepaintFormAndCursor();
    }
}

// A snapshot of pointers the caller does not own, so use it at once and do not keep it; subwindows
// holding any other kind of widget are left out by the cast.
std::vector<TDocWindow*> TMainForm::AllDocWindows() const
{
    std::vector<TDocWindow*> Result;
    for (QMdiSubWindow* Sub : FMdiArea->subWindowList())
        if (auto* W = qobject_cast<TDocWindow*>(Sub->widget()))
            Result.push_back(W);
    return Result;
}

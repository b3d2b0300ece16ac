// The drawing's pop-up menu: made once with every item, and at each opening the items are shown
// for the selection, the current tool and the page; a right click with Shift, Ctrl or Alt runs
// its favourite at once. The items' own commands are the context pop-up commands.

#include "commandcontrol/CmdCtrl.h"
#include "commandcontrol/DispatchedHandlers.h"
#include "commandcontrol/DocumentWindow.h"
#include "commandcontrol/MainActions.h"
#include "document/DocPage.h"
#include "docwindow/DocWindow.h"
#include "docwindow/SelectionFacts.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/dialogs/PopupFavoritesDialog.h"
#include "model/DrawControl.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace {

// The document window's handlers this file calls by name.
const TDispatchedDocHandler ESCPressedHandler("ESCPressed");
// Called by the start/end item while ActEditDraw is not checked; ESCPressed is called while it is.
const TDispatchedDocHandler EditDrawClickHandler("EditDrawClick");
// One handler serves all the branch states; it is given the clicked action, which carries the
// state in its "Tag" property.
const TDispatchedDocHandler BranchState1ClickHandler("BranchState1Click");

} // namespace

namespace {

// The kind decides what CreateStdPopupMenu connects an item to. Items of kind ik_Own get nothing
// in its table loop: two are connected by name after it, and the plug-in items are connected in
// PrepareStdPopup.
enum TItemKind {
    ik_Action,  // runs the main action of that name
    ik_Doc,     // runs the document window's handler of that name
    ik_Submenu, // a sub-menu, no handler of its own
    ik_Own      // the main window's own handler
};

// One row per top-level item; the order of the rows is the order of the menu. Name becomes the
// action's object name, by which the rest of the code finds it.
struct TItemDef {
    const char* Name;
    TItemKind Kind;
    const char* Target; // action or handler; the sub-menu's parent for items of a sub-menu
    int Text;           // caption text, 0 for the action's caption
};

// clang-format off
const TItemDef ItemDefs[] = {
    {"PopupBranch", ik_Submenu, "", 0},
    {"PopupInfo", ik_Doc, "PopupInfoClick", 416},
    {"PopupDrawOrder", ik_Submenu, "", 0},
    {"PopupStartEndFunction", ik_Own, "", 2496},
    {"PopupStartEndMultiPlace", ik_Doc, "StartEndMultiPlaceClick", 2624},
    {"PopupPageData", ik_Action, "ActOptionsPageData", 0},
    {"PopupPageSetup", ik_Action, "ActOptionsPage", 0},
    {"PopupPageInfo", ik_Doc, "PopupPageInfoClick", 417},
    {"PopupProjectInfo", ik_Doc, "PopupProjectInfoClick", 418},
    {"PopUpOpen", ik_Doc, "PopUpOpenClick", 419},
    {"PopupCut", ik_Action, "ActEditCut", 348},
    {"PopupCopy", ik_Action, "ActEditCopy", 349},
    {"PopupCopyIdentical", ik_Action, "ActEditCopyIdentical", 0},
    {"PopupPaste", ik_Action, "ActEditPaste", 0},
    {"PopupDelete", ik_Action, "ActEditDelete", 0},
    {"PopupMoveRef", ik_Doc, "PopupMoveRefClick", 0},
    {"PopupMove", ik_Action, "ActEditMove", 352},
    {"PopupRotate", ik_Action, "ActEditRotate", 353},
    {"PopupHMirror", ik_Action, "ActEditHMirror", 898},
    {"PopupData", ik_Doc, "PopupDataClick", 415},
    {"PopupTextData", ik_Doc, "PopupTextDataClick", 0},
    {"PopupFavorites", ik_Own, "", 72},
    {"PopupPinSwop", ik_Action, "ActEditPinSwop", 1417},
    {"PopupSpace", ik_Action, "ActEditSpace", 0},
    {"PopupAlign", ik_Action, "ActEditAlign", 0},
    {"PopupInsertPoint", ik_Action, "ActEditInsertPoint", 0},
    {"PopupFoldCorner", ik_Action, "ActEditFoldCorner", 0},
    {"PopupCableCore", ik_Action, "ActEditCableCore", 897},
    {"PopupCableScreen", ik_Action, "ActEditCableScreen", 0},
    {"PopupGotoMechSymbol", ik_Action, "ActViewGotoMechSymbol", 0},
    {"PopupGotoSchemaSymbol", ik_Action, "ActViewGotoSchemaSymbol", 0},
    {"PopupGotoNextSymbol", ik_Action, "ActViewGotoNextSymbol", 0},
    {"PopupGotoPrevSymbol", ik_Action, "ActViewGotoPrevSymbol", 0},
    {"PopupGotoSelectSymbol", ik_Submenu, "", 0},
    {"PopupShowAvail", ik_Action, "ActFunctionsShowAvail", 899},
    {"PopupShowAvailAgain", ik_Action, "ActFunctionsShowAvailAgain", 0},
    {"PopupAvailWindow", ik_Action, "ActViewAvailWindow", 0},
    {"PopupSelectComp", ik_Action, "ActFunctionsSelectComp", 0},
    {"PopUpPlaceMecAccessory", ik_Action, "ActFunctionsPlaceMecAccessory", 0},
    {"PopUpPlaceElAccessory", ik_Action, "ActFunctionsPlaceElAccessory", 0},
    {"PopUpShowUsed", ik_Doc, "FunctionsObjectViewerClick", 1153},
    {"PopupSelectName", ik_Action, "ActFunctionsSelectName", 0},
    {"PopupShowNet", ik_Action, "ActFunctionsShowNet", 1154},
    {"PopupHiLiNet", ik_Doc, "FunctionsHiLightNetClick", 1778},
    {"PopupMarkNet", ik_Doc, "PopupMarkNetClick", 1481},
    {"PopupCheckNet", ik_Doc, "PopupCheckNetClick", 1482},
    {"PopupListNet", ik_Doc, "PopupListNetClick", 1534},
    {"PopupListsSetup", ik_Action, "ActListsSetup", 0},
    {"PopupListsUpdateList", ik_Action, "ActListsUpdateList", 0},
    {"PopupSymbols", ik_Action, "ActFunctionsSymbols", 0},
    {"PopupLines", ik_Action, "ActFunctionsLines", 0},
    {"PopupTexts", ik_Action, "ActFunctionsTexts", 0},
    {"PopupArcs", ik_Action, "ActFunctionsArcs", 0},
    {"PopupAreas", ik_Action, "ActFunctionsAreas", 0},
    {"PopupSelLay", ik_Doc, "PopupSelLayClick", 0},
    {"PopupSelAllLays", ik_Doc, "PopupSelAllLaysClick", 0},
    {"PopupNegateText", ik_Doc, "PopupNegateTextClick", 0},
    {"PopupUnderlineText", ik_Doc, "PopupUnderlineTextClick", 0},
    {"PopUpSymbmenu", ik_Action, "ActFunctionsSymbolMenu", 0},
    {"PopUpMecLoad", ik_Action, "ActFunctionsMecLoad", 0},
    {"PopupSelectUnknown", ik_Doc, "PopupSelectUnknownClick", 0},
    {"PopUpQuillan", ik_Action, "ActFunctionsQuillan", 0},
    {"PopUpEditFromProject", ik_Action, "ActFunctionsEditFromProject", 0},
    {"PopUpReplaceSymbol", ik_Action, "ActFunctionsReplaceSymbol", 0},
    {"PopupCompGroup", ik_Action, "ActFunctionsCompGroup", 0},
    {"PopupKeyboard", ik_Action, "ActEditKeyboard", 0},
    {"PopupWarnings", ik_Submenu, "", 0},
    {"PopUpObjGrps", ik_Submenu, "", 0},
    {"PopupPlugin1", ik_Own, "", 0},
    {"PopupPlugin2", ik_Own, "", 0},
    {"PopupPlugin3", ik_Own, "", 0},
    {"PopupPlugin4", ik_Own, "", 0},
    {"PopupPlugin5", ik_Own, "", 0},
};
// clang-format on

// The object-group items of the sub-menu, with the actions whose offer rules they follow.
const std::pair<const char*, const char*> GroupItems[] = {
    {"PopupAddToObjGrp", "ActFunctionsAddToObjGrp"},
    {"PopupRemoveFromObjGrp", "ActFunctionsRemoveFromObjGrp"},
    {"PopupSymbolsInObjGrp", "ActFunctionsSymbolsInObjGrp"},
    {"PopupLinesInObjGrp", "ActFunctionsLinesInObjGrp"},
    {"PopupArcsInObjGrp", "ActFunctionsArcsInObjGrp"},
    {"PopupTextsInObjGrp", "ActFunctionsTextsInObjGrp"},
    {"PopupPicturesInObjGrp", "ActFunctionsPicturesInObjGrp"},
    {"PopupSelectObjGrp", "ActFunctionsSelectObjGrp"},
    {"PopupEditObjGrp", "ActFunctionsEditObjGrp"},
    {"PopUpShowObjGrp", "ActFunctionsAddEditObjGrp"}};

// A static inside a function is made at its first use, so the provider can be set from any point
// of the start, even before this file's own globals exist. It is empty until then, and callers
// test for that.
TPopupPluginProvider& PluginProvider()
{
    static TPopupPluginProvider Value;
    return Value;
}

// While this is empty, the menus are opened by Qt's own exec and popup.
TPopupMenuRunner& MenuRunner()
{
    static TPopupMenuRunner Value;
    return Value;
}

// The drawing-order sub-menu's items; each calls the document handler of its name + "Click".
const char* const DrawOrderItems[] = {"PopupStepBack", "PopupStepForward", "PopupToBack",
                                      "PopupToFront"};
// Shared by the click connection and the list of handler names, so that the two cannot drift
// apart.
const char* const DontShowWarningHandler = "PopupDontShowWarningTypesClick";

// Turns "PopupToBack" into "PopupToBackClick"; renaming a drawing-order item therefore also
// changes the handler it calls.
QString ClickHandlerOf(const char* AItem)
{
    return QString::fromLatin1(AItem) + QStringLiteral("Click");
}

} // namespace

// Collects the handlers that the menu calls by a text name, for instance to check that each of
// them exists. The three handler constants at the top are not part of it.
QStringList StdPopupDocHandlerNames()
{
    QStringList Names;
    for (const TItemDef& Def : ItemDefs)
        if (Def.Kind == ik_Doc && !Names.contains(QLatin1String(Def.Target)))
            Names << QString::fromLatin1(Def.Target);
    for (const char* Item : DrawOrderItems)
        Names << ClickHandlerOf(Item);
    Names << QString::fromLatin1(DontShowWarningHandler);
    return Names;
}

// The provider is asked only while FPopupPluginsValid is false, so one set after the plug-ins were
// bound has no effect until that flag is cleared.
void SetPopupPluginProvider(TPopupPluginProvider AProvider)
{
    PluginProvider() = std::move(AProvider);
}

void SetPopupMenuRunner(TPopupMenuRunner ARunner)
{
    MenuRunner() = std::move(ARunner);
}

// Builds the menu once, from the table first and then the contents of the sub-menus. The items
// live as long as the menu; later openings change only their visibility, captions, enabled state
// and plug-in bindings.
void TMainForm::CreateStdPopupMenu()
{
    FStdPopupMenu = new QMenu(this);
    FStdPopupMenu->setObjectName(QStringLiteral("StdPopupMenu"));
    for (const TItemDef& Def : ItemDefs) {
        const QString Name = QString::fromLatin1(Def.Name);
        QAction* Item = nullptr;
        if (Def.Kind == ik_Submenu) {
            // The sub-menu and its action need different names: the menu gets the suffix "Menu"
            // and the action the plain name, so PopupItem finds the action and reaches the
            // sub-menu through menu().
            QMenu* Sub = FStdPopupMenu->addMenu(QString());
            Sub->setObjectName(Name + QStringLiteral("Menu"));
            Item = Sub->menuAction();
        } else {
            Item = FStdPopupMenu->addAction(QString());
            // False at first for the start/end item and the plug-in items; PrepareStdPopup sets it
            // once they have something to run.
            Item->setProperty("HasHandler", Def.Kind != ik_Own || Name == u"PopupFavorites");
            const QString Target = QString::fromLatin1(Def.Target);
            if (Def.Kind == ik_Action) {
                // The main action is looked up at the click, and Target is captured by value
                // because it ends with this pass of the loop.
                connect(Item, &QAction::triggered, this,
                        [this, Target] { ExecuteAction(Action(Target.toLatin1().constData())); });
            } else if (Def.Kind == ik_Doc) {
                connect(Item, &QAction::triggered, this, [this, Target, Item] {
                    // The active window is asked for at the click, not at the building of the
                    // menu; without one the click does nothing.
                    if (IDocumentWindow* Doc = ActiveDocWindow())
                        CallDocHandler(Doc, Target, Item);
                });
            }
        }
        Item->setObjectName(Name);
    }
    connect(PopupItem("PopupFavorites"), &QAction::triggered, this,
            &TMainForm::PopupFavoritesClick);
    // The choice between starting and ending is made at the click by the same ActEditDraw test
    // that picks the caption in PrepareStdPopup. Both have to change together, or the item would
    // do something other than it says.
    connect(PopupItem("PopupStartEndFunction"), &QAction::triggered, this, [this] {
        if (IDocumentWindow* Doc = ActiveDocWindow())
            CallDocHandler(
                Doc, Action("ActEditDraw")->isChecked() ? ESCPressedHandler : EditDrawClickHandler,
                PopupItem("PopupStartEndFunction"));
    });
    // The sub-menus' items.
    QMenu* Branch = PopupItem("PopupBranch")->menu();
    // Captions and object names run one behind the tag: tag 2 is shown as "1" and named
    // BranchState1, and tag 8 is shown as "7".
    for (int Tag = 2; Tag <= 8; ++Tag) {
        QAction* State = Branch->addAction(QString::number(Tag - 1));
        State->setObjectName(QStringLiteral("BranchState%1").arg(Tag - 1));
        State->setProperty("Tag", Tag);
        connect(State, &QAction::triggered, this, [this, State] {
            if (IDocumentWindow* Doc = ActiveDocWindow())
                CallDocHandler(Doc, BranchState1ClickHandler, State);
        });
    }
    // The states are brought up to date each time the sub-menu opens, since they depend on what is
    // selected then.
    connect(Branch, &QMenu::aboutToShow, this, [this, Branch] { UpdateBranchStateItems(*Branch); });
    QMenu* GotoSelect = PopupItem("PopupGotoSelectSymbol")->menu();
    connect(GotoSelect, &QMenu::aboutToShow, this,
            [this, GotoSelect] { FillGotoSelectMenu(*GotoSelect); });
    QMenu* Order = PopupItem("PopupDrawOrder")->menu();
    for (const char* Name : DrawOrderItems) {
        // Skips the five letters of "Popup", so "PopupStepBack" gives the caption "StepBack". Each
        // name in DrawOrderItems must begin with that prefix.
        QAction* Item = Order->addAction(QString::fromLatin1(Name + 5));
        Item->setObjectName(QString::fromLatin1(Name));
        const QString Handler = ClickHandlerOf(Name);
        connect(Item, &QAction::triggered, this, [this, Handler, Item] {
            if (IDocumentWindow* Doc = ActiveDocWindow())
                CallDocHandler(Doc, Handler, Item);
        });
    }
    QMenu* Warnings = PopupItem("PopupWarnings")->menu();
    // This entry has no connection: it only shows the warning text that PrepareStdPopup puts in.
    Warnings->addAction(QString())->setObjectName(QStringLiteral("PopupWarningDescription"));
    QAction* DontShow = Warnings->addAction(QString());
    DontShow->setObjectName(QStringLiteral("PopupDontShowWarningTypes"));
    connect(DontShow, &QAction::triggered, this, [this, DontShow] {
        if (IDocumentWindow* Doc = ActiveDocWindow())
            CallDocHandler(Doc, QString::fromLatin1(DontShowWarningHandler), DontShow);
    });
    QMenu* Groups = PopupItem("PopUpObjGrps")->menu();
    for (const auto& [Name, Target] : GroupItems) {
        QAction* Item = Groups->addAction(QString());
        Item->setObjectName(QString::fromLatin1(Name));
        // A copy the lambda can capture; a structured binding such as Target cannot be captured
        // before C++20.
        const QByteArray ActionName(Target);
        connect(Item, &QAction::triggered, this,
                [this, ActionName] { ExecuteAction(Action(ActionName.constData())); });
    }
    // Adding to a group picks the group from a sub-menu of the page's groups.
    auto* AddTo = new QMenu(Groups);
    // The menu is owned by Groups and filled again at each opening, so it follows the groups
    // present at that moment.
    AddTo->setObjectName(QStringLiteral("PopupAddToObjGrpMenu"));
    PopupItem("PopupAddToObjGrp")->setMenu(AddTo);
    connect(AddTo, &QMenu::aboutToShow, this, [this, AddTo] { FillObjGrpMenu(*AddTo); });
    // Has to come last: LoadPopupCaptions looks up the items by name and uses the results without
    // a null test.
    LoadPopupCaptions();
}

// Sets the captions without touching the items or their connections. It needs the finished menu
// and the main actions, whose texts it copies.
void TMainForm::LoadPopupCaptions()
{
    for (const TItemDef& Def : ItemDefs) {
        QAction* Item = PopupItem(Def.Name);
        // A text number in the table goes before the action's caption: PopupCut uses text 348,
        // while PopupPaste with 0 takes the caption of ActEditPaste.
        if (Def.Text)
            Item->setText(GetLanguageText(Def.Text));
        else if (Def.Kind == ik_Action)
            Item->setText(Action(Def.Target)->text());
    }
    // Replaces the plain text 72 that the loop has just set, as this item opens a dialog.
    PopupItem("PopupFavorites")->setText(GetLanguageText(72) + QStringLiteral("..."));
    PopupItem("PopupBranch")->setText(GetLanguageText(1816));
    PopupItem("PopupGotoSelectSymbol")->setText(Action("ActViewGotoSelectSymbol")->text());
    for (const auto& [Name, Target] : GroupItems)
        FStdPopupMenu->findChild<QAction*>(QString::fromLatin1(Name))
            ->setText(Action(Target)->text());
}

// Finds an item at any depth, which the entries of the sub-menus need. The name must match in case
// too, and the table holds both "Popup" and "PopUp" spellings; an unknown name gives null.
QAction* TMainForm::PopupItem(const char* AName) const
{
    return FStdPopupMenu->findChild<QAction*>(QString::fromLatin1(AName),
                                              Qt::FindChildrenRecursively);
}

// Runs for a right click in the drawing: prepares the items, then either triggers a favourite or
// shows the menu, never both.
void TMainForm::StandardPopupHook(TDocWindow& AWindow)
{
    if (FInIdle)
        return;
    ReleaseHintWindow();
    // Needed for the favourite as well, since it binds the plug-in items and brings each item into
    // line with the selection before one of them is triggered.
    PrepareStdPopup(AWindow);
    // A right click with Shift, Ctrl or Alt runs its favourite at once, a later key winning.
    const Qt::KeyboardModifiers Mods = AWindow.PopupModifiers();
    QAction* Favourite = nullptr;
    if (TDefsObject* Settings = Defs()) {
        const std::pair<Qt::KeyboardModifier, TKvnKey> Keys[] = {
            {Qt::ShiftModifier, kk_PopUpShift},
            {Qt::ControlModifier, kk_PopUpCtrl},
            {Qt::AltModifier, kk_PopUpAlt}};
        // The keys are tried in the order Shift, Ctrl, Alt. With Shift and Alt both held, the item
        // of Alt wins; if Alt's setting gives no item, the one found for Shift stays.
        for (const auto& [Mod, Key] : Keys)
            if (Mods & Mod)
                if (QAction* Item = GetFavoriteMenuItem(FStdPopupMenu, int(Settings->GetInt(Key))))
                    Favourite = Item;
    }
    if (Favourite) {
        Favourite->trigger();
    } else {
        // The verbs of a selected embedded object, in one item the last of the menu.
        const QList<QAction*> Items = FStdPopupMenu->actions();
        // The menu is kept between openings, so the verbs of the last selection must go first, or
        // each opening would add one more entry. Looking at the last item is enough because the
        // entry is added at the end.
        if (!Items.isEmpty() && Items.last()->objectName() == u"OleMenu") {
            QAction* Old = Items.last();
            FStdPopupMenu->removeAction(Old);
            // Deleting the sub-menu also deletes Old, which is the menu's own action and belongs
            // to it; Old must not be used or deleted afterwards.
            delete Old->menu();
        }
        const TSelectionFacts F = SelectionFactsOf(AWindow);
        if (F.HasPicture && !F.OleVerbs.isEmpty()) {
            QMenu* Ole = FStdPopupMenu->addMenu(GetLanguageText(1756));
            Ole->menuAction()->setObjectName(QStringLiteral("OleMenu"));
            for (const QString& Verb : F.OleVerbs)
                Ole->addAction(Verb);
        }
        // The first pair of brackets fetches the stored runner, the second calls it.
        if (MenuRunner())
            MenuRunner()(FStdPopupMenu, AWindow.PopupMenuPos());
        else
            FStdPopupMenu->exec(AWindow.PopupMenuPos());
    }
    // Set after the favourite or the menu is done, as exec returns only when the menu has closed.
    // The early return during idle work leaves the search state alone.
    FSearchState = ss_EndSearch;
}

// Shows the outside program's menu at the same position the standard menu would take. It does
// nothing without an active window or before FExtPopupMenu exists.
void TMainForm::ShowExtPopupMenu()
{
    TDocWindow* Doc = ActiveTDocWindow();
    if (!Doc || !FExtPopupMenu)
        return;
    // Not modal: the outside program asked for it and waits for its own item's message.
    if (MenuRunner())
        MenuRunner()(FExtPopupMenu, Doc->PopupMenuPos());
    else
        FExtPopupMenu->popup(Doc->PopupMenuPos());
}

// True means that the outside program's menu was requested in place of the standard one; false
// when there is no command control or it asks for no such menu.
bool TMainForm::ExtPopupHook(TDocWindow&)
{
    if (!CmdCtrl() || !CmdCtrl()->ExtPopup())
        return false;
    RequestExtPopup();
    return true;
}

// Decides for each item whether it is offered, from the selection, the tool, the page, the edition
// and the state of the main actions. The order counts: several later rules read isVisible() of
// items set earlier. That works before the menu is on the screen, because it returns the flag of
// the action and not what is drawn.
void TMainForm::PrepareStdPopup(TDocWindow& AWindow)
{
    const TSelectionFacts F = SelectionFactsOf(AWindow);
    const TKvnCommand Cmd = AWindow.CurCommand();
    const bool Design = AWindow.InDesignSymbol();
    const bool Service = IsServiceOemType();
    const bool Objects = F.AnyObjectSelected;
    const bool Area = F.AreaHighlighted;
    const bool Anything = Objects || Area;
    const bool Nothing = !Anything;
    // A symbol as a component: a selected connection rules it out, and so do signals, wire
    // numbers, test points and branches. Cables still pass.
    const bool SymbolSelected = !F.HasConnection && F.HasSymbol && F.SymbolType != st_Signal &&
                                F.SymbolType != st_WireNumber && F.SymbolType != st_TestPoint &&
                                F.SymbolType != st_MultiSignal && F.SymbolType != st_Branch;
    // Unlike SymbolSelected this lets every symbol type through; rules that use it add their own
    // type test.
    const bool ToolWithSymbol = (Cmd == c_Symbol || Cmd == c_Line) && Anything && F.HasSymbol;
    const TDocPage* Page = AWindow.CurPage();
    // Inside this method the name stands for the lambda, which takes an item name, and hides the
    // member Show that takes an action. A name that is not found is passed over.
    auto Show = [this](const char* AName, bool AVisible) {
        if (QAction* Item = PopupItem(AName))
            Item->setVisible(AVisible);
    };
    // Reading the main actions keeps their offer rules in one place; the menu adds only what
    // depends on the selection and the page.
    auto Visible = [this](const char* AAction) { return Action(AAction)->isVisible(); };
    auto Enabled = [this](const char* AAction) { return Action(AAction)->isEnabled(); };
    auto Available = [this](int AId) { return CmdAvailable(AId); };

    // With objects selected exactly one of this item and the next is shown: a branch symbol gets
    // the branch states, anything else the info item. A highlighted area alone gets neither.
    Show("PopupBranch", Objects && F.HasSymbol && F.SymbolType == st_Branch);
    Show("PopupInfo", Objects && !(F.HasSymbol && F.SymbolType == st_Branch));
    // While the text tool is active a text counts only if it is free text or a data field; with
    // another tool, a text of any type will do.
    Show("PopupDrawOrder", !Service && (F.HasSymbol || F.HasLine || F.HasArc ||
                                        (F.HasText && (Cmd != c_Text || F.TextType == tt_FreeText ||
                                                       F.TextType == tt_DataField))));
    const bool Tool = Cmd == c_Symbol || Cmd == c_Line || Cmd == c_Text || Cmd == c_Arc;
    Show("PopupStartEndFunction", Nothing && Tool);
    Show("PopupStartEndMultiPlace", Cmd == c_Symbol && AWindow.CurrentSymbol());
    // The caption offers the end of the placing, 2625, while the window is in a mode other than
    // M_Normal, and its start, 2624, otherwise.
    PopupItem("PopupStartEndMultiPlace")
        ->setText(GetLanguageText(AWindow.CommandMode() != M_Normal ? 2625 : 2624));
    Show("PopupPageData", Visible("ActOptionsPageData") && !Design && Nothing);
    Show("PopupPageSetup", Visible("ActOptionsPage") && !Design && Nothing);
    Show("PopupPageInfo", !Design && Nothing);
    Show("PopupProjectInfo", !Design && Nothing);
    Show("PopUpOpen", !Design && ((F.HasSymbol && F.SymbolHasArticle) || F.HasText));
    // Greyed rather than hidden: the service edition can use it only while the component database
    // is in use.
    PopupItem("PopUpOpen")->setEnabled(!Service || ComponentDBInUse());
    // For the edit commands the enabled state becomes visibility, so a command that cannot run now
    // is left out instead of shown grey.
    Show("PopupCut", Enabled("ActEditCut"));
    Show("PopupDelete", Enabled("ActEditDelete"));
    Show("PopupCopy", Enabled("ActEditCopy"));
    Show("PopupCopyIdentical", Enabled("ActEditCopyIdentical"));
    Show("PopupPaste", Enabled("ActEditPaste"));
    // The reference type comes with the selection library.
    Show("PopupMoveRef", false);
    Show("PopupMove", Enabled("ActEditMove"));
    Show("PopupRotate", Enabled("ActEditRotate") && Anything);
    Show("PopupData", Enabled("ActEditData"));
    Show("PopupTextData", !Service && Cmd == c_Text && Anything);
    Show("PopupPinSwop", Enabled("ActEditPinSwop"));
    Show("PopupSpace", Enabled("ActEditSpace"));
    Show("PopupAlign", Enabled("ActEditAlign"));
    Show("PopupInsertPoint", Enabled("ActEditInsertPoint"));
    Show("PopupFoldCorner", Enabled("ActEditFoldCorner"));
    Show("PopupCableScreen", Enabled("ActEditCableScreen"));
    // These start out hidden at each opening and are turned on again only by the net rules below
    // and by SetPopupDataCaption. Without this step an item shown for the last selection would
    // stay in the menu.
    for (const char* Name : {"PopupCableCore", "PopupHMirror", "PopupShowNet", "PopupListNet",
                             "PopupMarkNet", "PopupHiLiNet", "PopupCheckNet"})
        Show(Name, false);
    // The jump leads away from the present page: to the mechanical symbol from a schematic or plan
    // page, and to the schematic symbol from a ground plane or plan page. Without a page both are
    // hidden.
    Show("PopupGotoMechSymbol", Visible("ActViewGotoMechSymbol") && SymbolSelected && Page &&
                                    (Page->NormalOrPowerSchematic() || Page->PlanSchematic()));
    Show("PopupGotoSchemaSymbol", Visible("ActViewGotoSchemaSymbol") && SymbolSelected && Page &&
                                      (Page->NormalGroundPlane() || Page->PlanSchematic()));
    // These items share one rule: the main action is visible and a component symbol is selected.
    for (const auto& [Item, Act] :
         {std::pair{"PopupGotoNextSymbol", "ActViewGotoNextSymbol"},
          std::pair{"PopupGotoPrevSymbol", "ActViewGotoPrevSymbol"},
          std::pair{"PopupGotoSelectSymbol", "ActViewGotoSelectSymbol"},
          std::pair{"PopupShowAvail", "ActFunctionsShowAvail"},
          std::pair{"PopupSelectComp", "ActFunctionsSelectComp"},
          std::pair{"PopUpPlaceMecAccessory", "ActFunctionsPlaceMecAccessory"},
          std::pair{"PopUpPlaceElAccessory", "ActFunctionsPlaceElAccessory"}})
        Show(Item, Visible(Act) && SymbolSelected);
    Show("PopupShowAvailAgain", Visible("ActFunctionsShowAvailAgain") && Nothing && !Design);
    Show("PopupAvailWindow", Visible("ActViewAvailWindow") && Nothing && !Design);
    Show("PopupListsSetup", Visible("ActListsSetup") && Nothing && !Design);
    Show("PopupListsUpdateList", Visible("ActListsUpdateList") && Nothing && !Design);
    const int Type = ProgramType();
    Show("PopUpShowUsed", !Service && (Type == 2 || Type == 3) && !Design && Cmd == c_Symbol &&
                              !F.HasConnection && F.HasSymbol && F.SymbolType != st_Branch);
    // For the symbol tool this reads the results for PopUpShowUsed and PopupShowAvail, so it must
    // stay below the lines that set them.
    if (Service)
        Show("PopupSelectName", false);
    else if (Cmd == c_Symbol)
        Show("PopupSelectName", (Visible("ActFunctionsSelectName") && Nothing) ||
                                    PopupItem("PopUpShowUsed")->isVisible() ||
                                    PopupItem("PopupShowAvail")->isVisible());
    else if (Cmd == c_Line)
        Show("PopupSelectName", Visible("ActFunctionsSelectName") && !F.MultiSelect);
    // The item of the tool in use is left out: with c_Line the menu offers symbols, texts, arcs
    // and areas, provided that nothing is selected and their actions are visible.
    const std::tuple<const char*, TKvnCommand, const char*> Tools[] = {
        {"PopupSymbols", c_Symbol, "ActFunctionsSymbols"},
        {"PopupLines", c_Line, "ActFunctionsLines"},
        {"PopupTexts", c_Text, "ActFunctionsTexts"},
        {"PopupArcs", c_Arc, "ActFunctionsArcs"},
        {"PopupAreas", c_Area, "ActFunctionsAreas"}};
    for (const auto& [Item, Kind, Act] : Tools)
        Show(Item, Cmd != Kind && Visible(Act) && Nothing);
    const TDrawControl* DCt = AWindow.DrawControl();
    Show("PopupSelLay", DCt && DCt->Mode3D() && Area);
    Show("PopupSelAllLays", Area);
    // Data fields are excluded from negating and underlining.
    const bool PlainText = Cmd == c_Text && F.HasText && F.TextType != tt_DataField;
    Show("PopupNegateText", !Service && PlainText);
    Show("PopupUnderlineText", !Service && PlainText);
    Show("PopUpSymbmenu", Available(ci_FunctionsSymbolMenu) && Nothing);
    const bool LoadPage = Page && (Page->NormalGroundPlane() || Page->NormalSchematic());
    Show("PopUpMecLoad", Available(ci_FunctionsMecLoad) && LoadPage && Nothing && !Design);
    Show("PopupSelectUnknown", Available(ci_FunctionsMecLoad) && LoadPage && Nothing && !Design);
    Show("PopUpQuillan",
         Available(ci_FunctionsQuillan) && Page && Page->NormalGroundPlane() && Nothing && !Design);
    const bool NoBranch = F.SymbolType != st_Branch;
    Show("PopUpEditFromProject",
         Available(ci_FunctionsEditFromProject) && ToolWithSymbol && NoBranch);
    Show("PopUpReplaceSymbol", Available(ci_FunctionsReplaceSymbol) && ToolWithSymbol && NoBranch);
    // Narrower than the two items above: only normal symbols and cables can go on to a component
    // group.
    Show("PopupCompGroup", Available(ci_FunctionsCompGroup) && ToolWithSymbol &&
                               (F.SymbolType == st_Normal || F.SymbolType == st_Cable));
    // Besides free text, the types 3 to 10 are accepted, both ends included.
    Show("PopupKeyboard", Available(ci_EditKeyBoard) && Cmd == c_Text && F.HasText &&
                              (F.TextType == tt_FreeText || (F.TextType >= 3 && F.TextType <= 10)));
    Show("PopupWarnings", F.SymbolWarning || F.LineWarning || F.ConnectionWarning);
    // Set at each opening even when there is no warning, so that no hint of an earlier selection
    // is left.
    PopupItem("PopupWarningDescription")->setText(F.WarningHint);

    // Start and end of the current tool.
    if (PopupItem("PopupStartEndFunction")->isVisible()) {
        // A checked ActEditDraw means that the tool is drawing, so the item offers to end it: for
        // the line tool text 2495 instead of 2494.
        const bool End = Action("ActEditDraw")->isChecked();
        int Text = 0;
        switch (Cmd) {
        case c_Symbol:
            Text = End ? 2497 : 2496;
            break;
        case c_Line:
            Text = End ? 2495 : 2494;
            break;
        case c_Text:
            Text = End ? 2499 : 2498;
            break;
        // Only the arc tool gets here, as the item is visible for just four tools and the other
        // three have their own case.
        default:
            Text = End ? 2501 : 2500;
            break;
        }
        PopupItem("PopupStartEndFunction")->setText(GetLanguageText(Text));
        PopupItem("PopupStartEndFunction")->setProperty("HasHandler", true);
    }

    // Nets.
    if (Type != 1 && !Design) {
        // Other tools change nothing here, so the net item stays hidden as set above.
        if (Cmd == c_Line)
            Show("PopupShowNet", F.HasLine && F.HasLinePoint);
        else if (Cmd == c_Symbol)
            Show("PopupShowNet",
                 (F.HasConnection && F.ConnectionJoined) ||
                     (F.HasSymbol && (F.SymbolType == st_Signal || F.SymbolType == st_Branch)));
        // Comes after the tool rules to overrule them: outside schematic pages the net is not
        // offered, whatever is selected.
        if (Page && Page->PageType() != pt_Schematic)
            Show("PopupShowNet", false);
        // Follows the final answer for PopupShowNet and therefore has to stand after the page
        // test.
        Show("PopupHiLiNet", PopupItem("PopupShowNet")->isVisible());
    }
    if (Type == 3 && !Design) {
        // With the line tool the three net items appear together, and only for a line with a line
        // point.
        if (Cmd == c_Line) {
            Show("PopupMarkNet", F.HasLine && F.HasLinePoint);
            Show("PopupCheckNet", PopupItem("PopupMarkNet")->isVisible());
            Show("PopupListNet", PopupItem("PopupMarkNet")->isVisible());
        } else if (Cmd == c_Symbol) {
            // With the symbol tool, marking is offered for any symbol, checking and listing only
            // for a connection, a signal or a branch. A normal symbol thus gets the first item
            // without the other two.
            Show("PopupMarkNet", F.HasConnection || F.HasSymbol);
            Show("PopupCheckNet", F.HasConnection || (F.HasSymbol && (F.SymbolType == st_Signal ||
                                                                      F.SymbolType == st_Branch)));
            Show("PopupListNet", PopupItem("PopupCheckNet")->isVisible());
        }
    }
    if (Type == 2 && !Design && Page && Page->PageType() == pt_GroundPlane && Cmd == c_Symbol)
        Show("PopupMarkNet", F.HasConnection || F.HasSymbol);

    // Plug-in entries: the first five of the list bind the five items.
    if (!FPopupPluginsValid) {
        // The list is taken from the provider once and kept; the flag has to be cleared to have it
        // read again.
        FPopupPlugins.clear();
        if (PluginProvider())
            for (const TPopupPlugin& Plugin : PluginProvider()()) {
                // A plug-in that is skipped takes no place: if the second of six is not for the
                // pop-up, the sixth still gets the fifth item.
                if (!Plugin.IsPopup || !Plugin.ModuleExists)
                    continue;
                if (FPopupPlugins.size() == 5)
                    break;
                FPopupPlugins.push_back(Plugin);
            }
        for (int I = 0; I < 5; ++I) {
            QAction* Item = PopupItem(QStringLiteral("PopupPlugin%1").arg(I + 1).toLatin1());
            // Drops the connection of an earlier binding; otherwise one click would run the
            // plug-in twice after the list is read again.
            Item->disconnect(this);
            const bool Bound = I < int(FPopupPlugins.size());
            Item->setProperty("HasHandler", Bound);
            if (Bound) {
                Item->setText(FPopupPlugins[size_t(I)].Caption);
                // Captures the index, not the plug-in, because the list may be replaced while the
                // connection stands. Hence the second look at the range, and at Run, when the item
                // is clicked.
                connect(Item, &QAction::triggered, this, [this, I] {
                    if (I < int(FPopupPlugins.size()) && FPopupPlugins[size_t(I)].Run)
                        FPopupPlugins[size_t(I)].Run();
                });
            }
        }
        FPopupPluginsValid = true;
    }
    // Outside the cached part on purpose: the plug-in is asked at each opening, with the present
    // tool and selection. One without MenuItemVisible is shown whenever it is bound.
    for (int I = 0; I < 5; ++I) {
        const bool Bound = I < int(FPopupPlugins.size());
        const TPopupPlugin* Plugin = Bound ? &FPopupPlugins[size_t(I)] : nullptr;
        Show(QStringLiteral("PopupPlugin%1").arg(I + 1).toLatin1().constData(),
             Plugin && (!Plugin->MenuItemVisible ||
                        Plugin->MenuItemVisible(Cmd, F.HasSymbol, Area,
                                                PopupItem("PopupPageData")->isVisible())));
    }

    // Object groups.
    QAction* Groups = PopupItem("PopUpObjGrps");
    if (ObjectGroupsAvailable()) {
        // Comes before the loop, which reads the visibility of the group actions.
        OfferObjectGroups(AWindow, F, true);
        bool Any = false;
        for (const auto& [Item, Act] : GroupItems) {
            const int Id = ActionCmdIdOf(Act);
            const bool On = Visible(Act) && Available(Id);
            Show(Item, On);
            Any = Any || On;
        }
        if (PopupItem("PopupRemoveFromObjGrp")->isVisible())
            Action("ActFunctionsRemoveFromObjGrp")
                ->setText(GetLanguageText(4737) + QStringLiteral(": ") + F.OneObjectGroupName);
        Groups->setVisible(true);
        // With object groups available the sub-menu always shows, but is greyed when none of its
        // entries is offered.
        Groups->setEnabled(Any);
    } else {
        Groups->setVisible(false);
        // The entries are hidden along with their sub-menu, so that their own flags do not keep
        // the state of an earlier opening.
        for (const auto& [Item, Act] : GroupItems)
            Show(Item, false);
    }

    // The data item and its caption.
    if (!Available(ci_EditData)) {
        Show("PopupFavorites", false);
    } else {
        Show("PopupFavorites", true);
        // Second chance for the data item: with nothing selected it is offered although
        // ActEditData is disabled, except in symbol design.
        if (!PopupItem("PopupData")->isVisible())
            Show("PopupData", Nothing && !Design);
    }
    // Must come last. The call also shows cable items and may change the window's symbol mode, so
    // it is more than a change of caption.
    if (PopupItem("PopupData")->isVisible())
        SetPopupDataCaption(AWindow, F);
}

// Looks through the table of main actions for the exact name; -1 stands for an action that is not
// in it.
int TMainForm::ActionCmdIdOf(const char* AAction) const
{
    for (const TMainActionDef& Def : MainActionDefs())
        if (qstrcmp(Def.Name, AAction) == 0)
            return Def.CmdId;
    return -1;
}

// Names the data item after what it would open. On the way it may switch the window to connection
// mode and show the mirror and cable core items that PrepareStdPopup has hidden, so it has to run
// after that step.
void TMainForm::SetPopupDataCaption(TDocWindow& AWindow, const TSelectionFacts& F)
{
    QAction* Data = PopupItem("PopupData");
    const bool Pipe = PipeEdition();
    auto Set = [&](int AText) { Data->setText(GetLanguageText(AText)); };
    // With nothing selected the tool does not matter and the caption is text 513.
    if (!F.AnyObjectSelected && !F.AreaHighlighted) {
        Set(513);
        return;
    }
    switch (AWindow.CurCommand()) {
    case c_Line:
        // A line goes before a symbol when both are selected. Symbols other than signals, wire
        // numbers and test points get the line's own text 510.
        if (F.HasLine)
            Set(F.LineIsRefFrame ? 1725 : 510);
        else if (F.HasSymbol)
            Set(F.SymbolType == st_Signal       ? (Pipe ? 3027 : 742)
                : F.SymbolType == st_WireNumber ? 809
                : F.SymbolType == st_TestPoint  ? 810
                                                : 510);
        break;
    case c_Text:
        Set(F.TextIsMeasure ? 2223 : 2269);
        break;
    case c_Symbol:
        // Changes the window's state before the next test reads it, so an area with connections
        // gets the connection caption 717 at this same opening.
        if (F.AreaHighlighted && F.AreaHasConnections)
            AWindow.SetSymbolMode(sm_Connection);
        if (AWindow.SymbolMode() == sm_Connection) {
            Set(717);
        } else if (!F.HasSymbol) {
            Set(511);
            // Without a single symbol selected, mirroring is still offered if the selection holds
            // nothing but cables.
            Show(PopupItem("PopupHMirror"), F.CablesOnly);
        } else {
            switch (F.SymbolType) {
            case st_Signal:
                Set(Pipe ? 3027 : 742);
                break;
            // A cable brings back two items hidden at the start of the preparation, the cable core
            // and the mirror item.
            case st_Cable:
                Set(893);
                PopupItem("PopupCableCore")->setVisible(true);
                PopupItem("PopupHMirror")->setVisible(true);
                break;
            case st_WireNumber:
                Set(809);
                break;
            case st_TestPoint:
                Set(810);
                break;
            case st_MultiSignal:
                Set(835);
                break;
            case st_LineConnect:
                Set(2358);
                break;
            default:
                Set(511);
                break;
            }
        }
        break;
    default:
        break;
    }
}

// Accepts null, so the result of PopupItem can be passed on without a test.
void TMainForm::Show(QAction* AItem, bool AVisible)
{
    if (AItem)
        AItem->setVisible(AVisible);
}

// Lets the user choose the items run by a right click with Shift, Ctrl or Alt. The caption set
// here lasts only until the next opening, where PrepareStdPopup names a visible data item anew.
void TMainForm::PopupFavoritesClick()
{
    // The data item's caption the favourites know it by.
    PopupItem("PopupData")->setText(GetLanguageText(415));
    TDefsObject* Settings = Defs();
    if (!Settings)
        return;
    // The dialog works on these copies, so the settings stay as they were when it returns false.
    int Shift = int(Settings->GetInt(kk_PopUpShift));
    int Ctrl = int(Settings->GetInt(kk_PopUpCtrl));
    int Alt = int(Settings->GetInt(kk_PopUpAlt));
    if (!EditPopupFavorites(FStdPopupMenu, Shift, Ctrl, Alt))
        return;
    // StandardPopupHook reads these numbers at each right click, so a new choice works from the
    // next one on.
    Settings->SetInt(kk_PopUpShift, Shift);
    Settings->SetInt(kk_PopUpCtrl, Ctrl);
    Settings->SetInt(kk_PopUpAlt, Alt);
}

#include "mainwindow/AvailWiring.h"

#include "commandcontrol/DocumentWindow.h"
#include "document/DocPage.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "handlers/AreaHandler.h"
#include "handlers/AutoAvailSymHandler.h"
#include "handlers/HandlerServices.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "library/gui/AvailListWindow.h"
#include "library/gui/AvailSearch.h"
#include "library/gui/DBPickWindow.h"
#include "mainwindow/MainForm.h"
#include "platform/ui/ToolPanels.h"
#include "selection/SelectStatus.h"
#include "symbols/SymbolList.h"

#include <QAction>
#include <QMdiArea>

namespace {

bool ShownWithParents(const QWidget* W)
{
    for (; W; W = W->parentWidget())
        if (!W->isVisible())
            return false;
    return true;
}

// The strip at the main window's right edge that hosts the available-symbols windows, made at
// first use; the document windows give up the room its pinned panels take.
TAdvToolPanelTab* RightToolPanelTab()
{
    static QPointer<TAdvToolPanelTab> Tab;
    TMainForm* Form = TheMainForm();
    if (Tab || !Form || !Form->MdiArea())
        return Tab;
    Tab = new TAdvToolPanelTab(Form->MdiArea()->parentWidget(), Qt::RightEdge);
    QMdiArea* Area = Form->MdiArea();
    QObject::connect(Tab, &TAdvToolPanelTab::ReservedWidthChanged, Area,
                     [Area](int AWidth) { Area->setContentsMargins(0, 0, AWidth, 0); });
    Tab->UpdatePanels(-1);
    Tab->show();
    return Tab;
}

} // namespace

void RegisterAvailWiring()
{
    SetPlaceMultiAvailSymbolsProc([](TDocWindow& AWindow, std::unique_ptr<TSymbols> ASymbols) {
        PlaceMultiAvailSymbols(AWindow, std::move(ASymbols));
    });

    TAvailPickServices Pick;
    Pick.Exists = [] { return FloatingDBPickWindow() != nullptr; };
    Pick.Visible = [] { return ShownWithParents(FloatingDBPickWindow()); };
    Pick.Clear = [] {
        if (TDBFloatingDBPickWindow* W = FloatingDBPickWindow())
            W->Clear();
    };
    Pick.SetCaption = [](const String& ACaption) {
        if (TDBFloatingDBPickWindow* W = FloatingDBPickWindow())
            W->setWindowTitle(ACaption);
    };
    Pick.Fill = [](TDocWindow& AWindow, const String& AName, const String& AArticle,
                   TGdrSymbol* APlcSymbol, int AFillOptions, int&) {
        if (!AWindow.Drawing())
            return;
        TAvailOptions Options;
        if (AFillOptions & 1)
            Options.Include(aoIncludeMecAccessories);
        FillDBPickWindow(false, GetFloatingDBPickWindow(), TPoint{}, APlcSymbol, AName, AArticle,
                         *AWindow.Drawing(), APlcSymbol, Options);
    };
    Pick.Open = [](TDocWindow& AWindow, int AIndex) {
        TDBFloatingDBPickWindow* W = GetFloatingDBPickWindow();
        QPointer<TDocWindow> Window(&AWindow);
        W->OnPick = [Window](QObject*, int I) {
            if (Window)
                Window->DoDBPickMenuPickAvail(I);
        };
        W->DoOpenDBPickMenu(0, 0, AIndex);
    };
    Pick.BringIntoView = [] {
        if (TDBFloatingDBPickWindow* W = FloatingDBPickWindow())
            W->MakeVisible();
    };
    Pick.UserClosedAvailList = [] { return AvailListWindowWasClosed(); };
    Pick.CanFillPickMenu = [](TDocWindow& AWindow, const String& AName, const String& AArticle) {
        bool Picked = false;
        int Index = 0;
        return AWindow.Drawing() &&
               FillDBPickMenuFor(true, TPoint{}, nullptr, AName, AArticle, *AWindow.Drawing(),
                                 Picked, Index, TAvailOptions());
    };
    Pick.ShowAvailListWindow = [](TDocWindow& AWindow) {
        ShowAvailListWindow(&AWindow, AWindow.Drawing(), false, false);
    };
    SetAvailPickServices(std::move(Pick));

    // With "show available automatically" on, a component picked for its available symbols
    // fills the floating pick window (the available-symbols window shown first when that window
    // docks there); off, the modal pick window that the component database access registered
    // before.
    TSymbolSourceServices Sources = SymbolSourceServices();
    Sources.ShowAvailablePick =
        [Modal = Sources.ShowAvailablePick](TDocWindow& AWindow, int X, int Y, TGdrSymbol* ASymbol,
                                            const String& AName, int AIndex, bool AFocus) {
            TDefsObject* D = Defs();
            if (!D || !D->AutoActivateShowAvail())
                return Modal ? Modal(AWindow, X, Y, ASymbol, AName, AIndex, AFocus) : AIndex;
            if (TDBFloatingDBPickWindow::LoadDockedInAvListWin())
                ShowAvailListWindow(&AWindow, AWindow.Drawing(), true, false);
            const bool Shown = AutoAvailSymHandlerOf(AWindow).ShowAvailableSymbolPickMenu(
                false, ASymbol, AName, String(), AWindow.Drawing());
            if (TDBFloatingDBPickWindow* W = FloatingDBPickWindow();
                Shown && AFocus && W && W->isVisible())
                W->setFocus();
            return AIndex;
        };
    SetSymbolSourceServices(std::move(Sources));

    TAreaToolServices Area = AreaToolServices();
    Area.AvailListWindowOpen = [](TDocWindow& AWindow) { return AvailListWindowOpen(&AWindow); };
    Area.AvailListWindowSetUpdate = [](TDocWindow& AWindow, int AKind, const QStringList& ANames) {
        TAvailNames Names;
        for (const String& N : ANames)
            Names.push_back({N, {}});
        AvailListWindowSetUpdate(&AWindow, TAvListUpdate(AKind), String(), std::move(Names),
                                 std::nullopt);
    };
    SetAreaToolServices(std::move(Area));

    TAvailListHostServices Host = AvailListHostServices();
    Host.RightToolPanelTab = &RightToolPanelTab;
    Host.ShowCommandShortcut = []() -> String {
        const TMainForm* Form = TheMainForm();
        const QAction* A = Form ? Form->Action("ActViewAvailWindow") : nullptr;
        return A ? A->shortcut().toString(QKeySequence::NativeText) : String();
    };
    Host.SelectAllName = [](TDocWindow& AWindow, const String& AName) {
        if (TSelectStatus* S = AWindow.SelectStatus())
            S->SelectAllNameOrComp(AWindow.DrawControl(), true, AName, true);
    };
    SetAvailListHostServices(std::move(Host));

    RegisterDocHandler(QStringLiteral("ViewViewWindowClick"),
                       [](IDocumentWindow& AWindow, QObject* ASender, const QVariantList&) {
                           auto* Window = dynamic_cast<TDocWindow*>(&AWindow);
                           IDocWindowHost* H = DocWindowHost();
                           if (Window && TheMainForm() &&
                               (!H || H->DoStandardOnClick(ci_ViewViewWindow, ASender)))
                               TheMainForm()->ToggleViewWindow(*Window);
                       });

    // The view command shows the window of the active document, filled at once; the document
    // window's own handler only refreshed the automatic pick list.
    RegisterDocHandler(QStringLiteral("ViewAvailWindowClick"),
                       [](IDocumentWindow& AWindow, QObject* ASender, const QVariantList&) {
                           auto* Window = dynamic_cast<TDocWindow*>(&AWindow);
                           IDocWindowHost* H = DocWindowHost();
                           if (!Window || (H && !H->DoStandardOnClick(ci_ViewAvailWindow, ASender)))
                               return;
                           ShowAvailListWindow(Window, Window->Drawing(), true, true);
                           // The automatic pick list keeps its refresh of the selected symbol.
                           CallAutoShowAvail(*Window);
                       });
}

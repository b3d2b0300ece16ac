/*
 * Places the main window's three side windows (project tree, pick menu and overview window) and
 * keeps them in step with the open document windows. Dock signals lead to TreeViewWindowPlaced and
 * PickMenuPlaced, which store the new alignment in the settings and call UpdateDockAreas, so that
 * tree and pick menu are kept off each other's side. Floating tree and overview windows get their
 * rectangle from FloatingToolPlace, which falls back on DefaultToolPlace and sends the result
 * through FitFloatingPlace. SetViewWindowFactory has to run before InsertViewWindow, which
 * otherwise only logs a line.
 */
#include "mainwindow/ToolWindows.h"

#include "commandcontrol/DocumentWindow.h"
#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/IniHelpers.h"
#include "foundation/LogMessages.h"
#include "foundation/SharedTypes.h"
#include "foundation/gui/FormPositions.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ProjectTree.h"
#include "uikit/tree/TreeViewWindow.h"

#include <QApplication>
#include <QDockWidget>
#include <QRect>
#include <QScreen>

#include <algorithm>
#include <utility>

namespace {

// The static is built at the first call, so a factory can be registered from any point of the
// program's start. It is an empty function until then.
TViewWindowFactory& Factory()
{
    static TViewWindowFactory F;
    return F;
}

} // namespace

void SetViewWindowFactory(TViewWindowFactory AFactory)
{
    Factory() = std::move(AFactory);
}

bool HasViewWindowFactory()
{
    return bool(Factory());
}

void TMainForm::AttachTreeViewWindow(TTreeViewWindow* AWindow)
{
    // The top dock area never takes the tree window.
    FTreeDock = AWindow;
    UpdateDockAreas();
    // Both signals are needed: one reports a change of side, the other floating and docking. The
    // lambda holds the sender itself, so it cannot be called after that window is gone.
    connect(AWindow, &QDockWidget::dockLocationChanged, this,
            [this, AWindow] { TreeViewWindowPlaced(AWindow); });
    connect(AWindow, &QDockWidget::topLevelChanged, this,
            [this, AWindow] { TreeViewWindowPlaced(AWindow); });
}

void TMainForm::InsertTreeViewWindow()
{
    if (TreeViewWindow() || FDestroyed)
        return;
    // Source and host are made once and used again when the tree window is inserted a second time.
    // The lambda collects the drawings at the moment it is asked, leaving out windows without a
    // drawing.
    if (!FTreeSource) {
        FTreeSource = std::make_unique<TDocumentTreeSource>([this] {
            std::vector<TDrawing*> Open;
            for (TDocWindow* W : AllDocWindows())
                if (W->Drawing())
                    Open.push_back(W->Drawing());
            return Open;
        });
        FTreeHost = std::make_unique<TMainTreeHost>(*this, *FTreeSource);
    }
    TTreeViewWindow* Tree = ShowTreeViewWindow(*FTreeSource, *FTreeHost);
    if (Tree->isFloating() && Defs()) {
        // Beside the main window rather than at a fixed place of the screen, and on the screen.
        const QRect Place = FloatingToolPlace(*Tree, Defs()->TreeViewWinPosition(),
                                              Defs()->TreeViewWinSize(), false);
        Tree->move(Place.topLeft());
        Tree->resize(Place.size());
    }
    // This comes before the projects are added: ProjectTree() gives null until FTreeDock is the
    // new window, and ProjectTreeAdd would then do nothing.
    AttachTreeViewWindow(Tree);
    Tree->SetBackColor(BackColor());
    for (TDocWindow* W : AllDocWindows())
        ProjectTreeAdd(*W);
    if (TDocWindow* Doc = ActiveTDocWindow())
        Tree->SelectProject(FTreeSource->ProjectHandle(Doc->Drawing()));
    // The overview window docks into the tree window's panels.
    if (FViewDock)
        Tree->WatchOverviewWindow(FViewDock);
}

TTreeViewWindow* TMainForm::ProjectTree() const
{
    TTreeViewWindow* Tree = TreeViewWindow();
    // A tree window that was not attached here gives null, as its handles would not come from
    // FTreeSource.
    return FTreeSource && Tree == FTreeDock ? Tree : nullptr;
}

void TMainForm::ProjectTreeAdd(TDocWindow& AWindow)
{
    if (TTreeViewWindow* Tree = ProjectTree(); Tree && AWindow.Drawing())
        Tree->AddProject(FTreeSource->ProjectHandle(AWindow.Drawing()), AWindow.windowTitle());
}

void TMainForm::ProjectTreeRename(TDocWindow& AWindow)
{
    if (TTreeViewWindow* Tree = ProjectTree(); Tree && AWindow.Drawing())
        Tree->RenameProject(FTreeSource->ProjectHandle(AWindow.Drawing()), AWindow.windowTitle());
}

void TMainForm::ProjectTreeSelect(TDocWindow& AWindow)
{
    if (TTreeViewWindow* Tree = ProjectTree(); Tree && AWindow.Drawing())
        Tree->SelectProject(FTreeSource->ProjectHandle(AWindow.Drawing()));
}

void TMainForm::ProjectTreeRemove(TDocWindow& AWindow)
{
    if (!FTreeSource || !AWindow.Drawing())
        return;
    // The handle is needed for RemoveItem, so the source forgets the drawing last. It does so even
    // when no tree window is open.
    if (TTreeViewWindow* Tree = ProjectTree())
        Tree->RemoveItem(FTreeSource->ProjectHandle(AWindow.Drawing()));
    FTreeSource->Forget(AWindow.Drawing());
}

void TMainForm::TreeViewWindowPlaced(TTreeViewWindow* AWindow)
{
    // A tree docked in some window other than this one counts as undocked; the main window is
    // asked only about its own dock widgets.
    const Qt::DockWidgetArea Area = AWindow->isFloating() || AWindow->parentWidget() != this
                                        ? Qt::NoDockWidgetArea
                                        : dockWidgetArea(AWindow);
    const TTreeViewWindowAlignment Align = Area == Qt::LeftDockWidgetArea    ? ta_DockLeft
                                           : Area == Qt::RightDockWidgetArea ? ta_DockRight
                                                                             : ta_Undocked;
    AWindow->SetDocked(Align != ta_Undocked);
    // While the main window is going down, dock signals must not overwrite the user's stored
    // alignment.
    if (Defs() && !FDestroyed)
        Defs()->SetTreeViewWindowAlign(Align);
    UpdateDockAreas();
}

namespace {

// A null, floating or elsewhere docked window gives NoDockWidgetArea, whose value is 0.
// UpdateDockAreas relies on that, as "& ~0" takes no side away.
Qt::DockWidgetArea DockedArea(const QMainWindow& AMain, QDockWidget* AWindow)
{
    return !AWindow || AWindow->isFloating() || AWindow->parentWidget() != &AMain
               ? Qt::NoDockWidgetArea
               : AMain.dockWidgetArea(AWindow);
}

} // namespace

// Each window may go to its own sides less the one the other occupies. With the tree at the left,
// the menu keeps right and top; with the menu at the top, the tree keeps both left and right.
void TMainForm::UpdateDockAreas()
{
    const Qt::DockWidgetArea Tree = DockedArea(*this, FTreeDock);
    const Qt::DockWidgetArea Pick = DockedArea(*this, FPickDock);
    if (FTreeDock)
        FTreeDock->setAllowedAreas((Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea) & ~Pick);
    if (FPickDock)
        FPickDock->setAllowedAreas(
            (Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea | Qt::TopDockWidgetArea) & ~Tree);
}

void TMainForm::AttachPickMenu(IPickMenuWindow* AMenu)
{
    if (!AMenu || !AMenu->Window())
        return;
    FPickMenu = AMenu;
    FPickDock = AMenu->Window();
    // No dock area has the value -1, so the first PickMenuPlaced after this takes the place as new
    // and lays the menu out.
    FPickMenuPlace = -1;
    QDockWidget* Dock = FPickDock;
    const TPickMenuAlignment Align = Defs() ? Defs()->PickMenuAlign() : pa_Horizontal;
    const Qt::DockWidgetArea Tree = DockedArea(*this, FTreeDock);
    Qt::DockWidgetArea Area = Align == pa_DockLeft    ? Qt::LeftDockWidgetArea
                              : Align == pa_DockRight ? Qt::RightDockWidgetArea
                              : Align == pa_DockTop || Align == pa_DockBottom
                                  ? Qt::TopDockWidgetArea
                                  : Qt::NoDockWidgetArea;
    // A side the tree already holds is given up. The menu then floats at its stored place or,
    // without one, gets a free side below.
    if (Area == Tree)
        Area = Qt::NoDockWidgetArea;
    const bool Stored = ReadIniInteger(FormsIniFileName(), FloatingPickMenuSection,
                                       QStringLiteral("Left"), NoStoredPlace) != NoStoredPlace;
    // A menu without a floating place of its own docks beside the drawing, along its length:
    // floating, it lay over the drawing's top and the project tree.
    if (Area == Qt::NoDockWidgetArea && !Stored)
        Area = Align != pa_Vertical             ? Qt::TopDockWidgetArea
               : Tree == Qt::LeftDockWidgetArea ? Qt::RightDockWidgetArea
                                                : Qt::LeftDockWidgetArea;
    if (Area != Qt::NoDockWidgetArea) {
        addDockWidget(Area, Dock);
        // Called by hand, as the signals are connected only at the end of this method.
        PickMenuPlaced();
    } else {
        // The menu joins the main window's dock layout first and floats from there.
        addDockWidget(Qt::TopDockWidgetArea, Dock);
        Dock->setFloating(true);
        // A floating menu opens where it was when last removed.
        TFormPos Pos;
        LoadFormPos(Dock, Pos, FloatingPickMenuSection);
        const int Length = CalcPickMenuWidth(Align);
        // The menu is only ever lengthened to the calculated length; a longer stored size is kept.
        if (Align == pa_Vertical)
            Dock->resize(Dock->width(), std::max(Dock->height(), Length));
        else
            Dock->resize(std::max(Dock->width(), Length), Dock->height());
        // A stored vertical floating menu stays a column.
        AMenu->SetMenuLayout(Align != pa_Vertical,
                             Align != pa_Vertical ? Dock->width() : Dock->height());
        UpdateDockAreas();
    }
    connect(Dock, &QDockWidget::dockLocationChanged, this, [this] { PickMenuPlaced(); });
    connect(Dock, &QDockWidget::topLevelChanged, this, [this] { PickMenuPlaced(); });
}

IPickMenuWindow* TMainForm::PickMenu() const
{
    // The interface lives as long as its dock widget, so it is handed out only while the dock
    // pointer is set.
    return FPickDock ? FPickMenu : nullptr;
}

void TMainForm::PickMenuPlaced()
{
    IPickMenuWindow* Menu = PickMenu();
    if (!Menu || FDestroyed)
        return;
    QDockWidget* Dock = FPickDock;
    const Qt::DockWidgetArea Area = DockedArea(*this, Dock);
    // One move can raise both signals. The exchange stores the new area and ends the second call,
    // which finds the same area, before the menu is loaded again.
    if (std::exchange(FPickMenuPlace, int(Area)) == int(Area))
        return;
    const int Thickness = SettingsProcessState().PickMenuSize + 2;
    TPickMenuAlignment Align = pa_Horizontal;
    if (Area == Qt::TopDockWidgetArea || Area == Qt::BottomDockWidgetArea) {
        resizeDocks({Dock}, {Thickness}, Qt::Vertical);
        Menu->SetMenuLayout(true, Dock->width());
        Align = Area == Qt::TopDockWidgetArea ? pa_DockTop : pa_DockBottom;
    } else if (Area == Qt::LeftDockWidgetArea || Area == Qt::RightDockWidgetArea) {
        resizeDocks({Dock}, {Thickness}, Qt::Horizontal);
        Menu->SetMenuLayout(false, Dock->height());
        Align = Area == Qt::LeftDockWidgetArea ? pa_DockLeft : pa_DockRight;
    } else {
        Menu->SetMenuLayout(true, Dock->width());
    }
    // Align is still pa_Horizontal only when the menu floats, so the argument is true just for
    // leaving a dock. The same value is then stored for a floating menu.
    Menu->Reload(Align == pa_Horizontal);
    if (Defs())
        Defs()->SetPickMenuAlign(Align);
    UpdateDockAreas();
}

IViewWindow* TMainForm::ViewWindow() const
{
    return FViewDock ? FViewWindow : nullptr;
}

QRect FitFloatingPlace(const QRect& AStored, const TMonitorRects& AScreens)
{
    if (AScreens.empty())
        return AStored;
    // TRect's right and bottom lie one past the last pixel, QRect's on it: a screen from 0 to 1920
    // becomes a QRect with right() 1919.
    const auto ToQ = [](const TRect& R) {
        return QRect(QPoint(R.Left, R.Top), QPoint(R.Right - 1, R.Bottom - 1));
    };
    const TRect Stored{AStored.left(), AStored.top(), AStored.left() + AStored.width(),
                       AStored.top() + AStored.height()};
    if (IsRectOnAnyMonitor(Stored, 0, AScreens))
        return AStored;
    const TRect* Best = nullptr;
    qint64 BestArea = 0;
    for (const TRect& S : AScreens) {
        const QRect Common = ToQ(S).intersected(AStored);
        const qint64 Area = Common.isEmpty() ? 0 : qint64(Common.width()) * Common.height();
        // Only a larger overlap replaces the best one, so of two equal screens the earlier wins.
        // Without any overlap Best stays null.
        if (Area > BestArea) {
            Best = &S;
            BestArea = Area;
        }
    }
    const QRect Screen = ToQ(Best ? *Best : AScreens.front());
    QRect R(AStored.topLeft(), AStored.size().boundedTo(Screen.size()));
    // A rectangle as large as the screen would now stick out at the upper left, so it is cut. 1920
    // pixels wide on a 1920 screen, it would begin at -5 and ends up 1915 wide.
    if (!Best) {
        R.moveBottomRight(Screen.bottomRight() - QPoint(5, 5));
        return R.intersected(Screen);
    }
    // The size was bounded above, so the lower limit of the clamp never exceeds the upper. On a
    // screen 1920 wide, a 400 wide window stored at 1700 moves to 1520.
    R.moveLeft(std::clamp(R.left(), Screen.left(), Screen.right() + 1 - R.width()));
    R.moveTop(std::clamp(R.top(), Screen.top(), Screen.bottom() + 1 - R.height()));
    return R;
}

// For a main window of 1200 by 800 at 0,0 the overview gets 300 by 200 at 895,595, and the tree
// 300 by 400 at 895,100. In a low window the tree's top distance shrinks to half the height left
// over.
QRect DefaultToolPlace(const QRect& AMain, bool ABottom)
{
    const QSize Size(AMain.width() / 4, AMain.height() / (ABottom ? 4 : 2));
    const int Left = AMain.right() + 1 - Size.width() - 5;
    const int Top = ABottom ? AMain.bottom() + 1 - Size.height() - 5
                            : AMain.top() + std::min(100, (AMain.height() - Size.height()) / 2);
    return QRect(QPoint(Left, Top), Size);
}

QRect TMainForm::FloatingToolPlace(const QWidget& ATool, const TPoint& APosition,
                                   const TPoint& ASize, bool ABottom) const
{
    // A floating dock window draws its own title bar; a frame the window manager adds is kept
    // inside the main window and on the screen with it.
    const QSize FrameSize = ATool.frameGeometry().size() - ATool.geometry().size();
    // Not shown yet, a maximised window will cover its screen's work area.
    QRect Main = frameGeometry();
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        if (const QScreen* Screen = screen())
            Main = Screen->availableGeometry();
    // A stored place is the frame's top left corner and the inside's size.
    const QRect Wanted = ASize.X > 0 && ASize.Y > 0 ? QRect(QPoint(APosition.X, APosition.Y),
                                                            QSize(ASize.X, ASize.Y) + FrameSize)
                                                    : DefaultToolPlace(Main, ABottom);
    const QRect Fitted = FitFloatingPlace(Wanted, AvailableMonitorRects());
    // QWidget::move places the frame while resize sets the inside, so the result joins the frame's
    // corner with the size less the frame. The inside stays at least 40 by 30.
    return QRect(Fitted.topLeft(), (Fitted.size() - FrameSize).expandedTo(QSize(40, 30)));
}

void TMainForm::RaiseFloatingToolWindows()
{
    // Above a dialog they would cover it.
    if (FDestroyed || QApplication::activeModalWidget())
        return;
    // The cast gives both list entries the same pointer type.
    for (QDockWidget* Tool : {static_cast<QDockWidget*>(FTreeDock.data()), FViewDock.data()})
        if (Tool && Tool->isFloating() && Tool->isVisible())
            Tool->raise();
}

void TMainForm::InsertViewWindow()
{
    TDefsObject* Settings = Defs();
    if (!Settings || !Settings->ViewWindowOn() || FViewDock)
        return;
    if (!HasViewWindowFactory()) {
        LogMessage(QStringLiteral("The overview window is not available in this program"));
        return;
    }
    IViewWindow* View = Factory()(this);
    if (!View || !View->Window())
        return;
    FViewWindow = View;
    FViewDock = View->Window();
    // The stored size: width first, under the key named for the height.
    FViewDock->setFloating(true);
    // Set here, as a place set while it was being made did not reach an X11 screen.
    const QRect Place =
        FloatingToolPlace(*FViewDock, Settings->ViewWinPosition(), Settings->ViewWinSize(), true);
    FViewDock->move(Place.topLeft());
    FViewDock->resize(Place.size());
    FViewDock->show();
    TTreeViewWindow* Tree = TreeViewWindow();
    TViewWindowAlignment Align = Settings->ViewWindowAlign();
    // The overview can dock only inside the tree window. Without a tree it floats, and the setting
    // is changed to match.
    if (Align != va_Undocked && !Tree) {
        Align = va_Undocked;
        Settings->SetViewWindowAlign(va_Undocked);
    }
    if (Tree) {
        Tree->WatchOverviewWindow(FViewDock);
        // Every docked alignment other than va_DockTop leads to the bottom panel.
        if (Align != va_Undocked)
            Tree->DockDrop(Align == va_DockTop ? Qt::TopDockWidgetArea : Qt::BottomDockWidgetArea,
                           FViewDock);
    }
    View->SetBackColor(BackColor());
    if (FActiveDoc)
        View->FollowDocument(*FActiveDoc);
    View->Redraw();
}

// Calls from document windows that are not the active one are ignored, so the overview does not
// jump between documents.
void TMainForm::ViewWindowHook(TDocWindow& AWindow)
{
    if (IViewWindow* View = ViewWindow(); View && &AWindow == FActiveDoc)
        View->FollowDocument(AWindow);
}

void TMainForm::ViewWindowRepaint(TDocWindow& AWindow)
{
    if (IViewWindow* View = ViewWindow(); View && &AWindow == FActiveDoc)
        View->RepaintDocument(AWindow);
}

void TMainForm::ToggleViewWindow(TDocWindow& AWindow)
{
    if (!FViewDock)
        return;
    if (FViewDock->isVisible()) {
        FViewDock->hide();
        return;
    }
    // Once shown, the overview takes up this document's state if it is the active one, and the
    // focus goes to the document.
    FViewDock->show();
    ViewWindowHook(AWindow);
    AWindow.FocusWindow();
}

void TMainForm::RemoveViewWindow()
{
    if (!FViewDock)
        return;
    // A docked window's pos() counts from its parent, so it is turned into screen coordinates.
    // FloatingToolPlace reads position and size back in this form.
    if (TDefsObject* Settings = Defs()) {
        const QRect R(FViewDock->isFloating() ? FViewDock->pos()
                                              : FViewDock->mapToGlobal(QPoint(0, 0)),
                      FViewDock->size());
        Settings->SetViewWinPosition(TPoint{R.x(), R.y()});
        Settings->SetViewWinSize(TPoint{R.width(), R.height()});
    }
    // Leaving the panel keeps the stored alignment: the next start docks it there again.
    if (auto* Site = qobject_cast<QMainWindow*>(FViewDock->parentWidget()))
        Site->removeDockWidget(FViewDock);
    // The dock pointer follows the deletion by itself; the plain interface pointer has to be
    // cleared by hand.
    delete FViewDock.data();
    FViewWindow = nullptr;
}

void TMainForm::SetBackColor(TColor AColor)
{
    // New document windows take the colour from the process settings.
    SettingsProcessState().BackColor = AColor;
    for (IDocumentWindow* Doc : DocWindows())
        Doc->SetBackColor(AColor);
    if (IViewWindow* View = ViewWindow())
        View->SetBackColor(AColor);
    if (TTreeViewWindow* Tree = TreeViewWindow())
        Tree->SetBackColor(AColor);
}

#include "mainwindow/ToolWindows.h"

#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/LogMessages.h"
#include "foundation/SharedTypes.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/control/DocumentWindow.h"
#include "uikit/tree/TreeViewWindow.h"

#include <QDockWidget>

namespace {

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
    AWindow->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    connect(AWindow, &QDockWidget::dockLocationChanged, this,
            [this, AWindow] { TreeViewWindowPlaced(AWindow); });
    connect(AWindow, &QDockWidget::topLevelChanged, this,
            [this, AWindow] { TreeViewWindowPlaced(AWindow); });
}

void TMainForm::TreeViewWindowPlaced(TTreeViewWindow* AWindow)
{
    const Qt::DockWidgetArea Area = AWindow->isFloating() || AWindow->parentWidget() != this
                                        ? Qt::NoDockWidgetArea
                                        : dockWidgetArea(AWindow);
    const TTreeViewWindowAlignment Align = Area == Qt::LeftDockWidgetArea    ? ta_DockLeft
                                           : Area == Qt::RightDockWidgetArea ? ta_DockRight
                                                                             : ta_Undocked;
    AWindow->SetDocked(Align != ta_Undocked);
    if (Defs() && !FDestroyed)
        Defs()->SetTreeViewWindowAlign(Align);
}

IViewWindow* TMainForm::ViewWindow() const
{
    return FViewDock ? FViewWindow : nullptr;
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
    const TPoint Pos = Settings->ViewWinPosition();
    const TPoint Size = Settings->ViewWinSize();
    FViewDock->setFloating(true);
    // Without a stored size the window keeps the place it chose itself.
    if (Size.X > 0 && Size.Y > 0) {
        FViewDock->move(Pos.X, Pos.Y);
        FViewDock->resize(Size.X, Size.Y);
    }
    FViewDock->show();
    TTreeViewWindow* Tree = TreeViewWindow();
    TViewWindowAlignment Align = Settings->ViewWindowAlign();
    if (Align != va_Undocked && !Tree) {
        Align = va_Undocked;
        Settings->SetViewWindowAlign(va_Undocked);
    }
    if (Tree) {
        Tree->WatchOverviewWindow(FViewDock);
        if (Align != va_Undocked)
            Tree->DockDrop(Align == va_DockTop ? Qt::TopDockWidgetArea : Qt::BottomDockWidgetArea,
                           FViewDock);
    }
    View->SetBackColor(BackColor());
    if (FActiveDoc)
        View->FollowDocument(*FActiveDoc);
    View->Redraw();
}

void TMainForm::ViewWindowHook(TDocWindow& AWindow)
{
    if (IViewWindow* View = ViewWindow(); View && &AWindow == FActiveDoc)
        View->FollowDocument(AWindow);
}

void TMainForm::RemoveViewWindow()
{
    if (!FViewDock)
        return;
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

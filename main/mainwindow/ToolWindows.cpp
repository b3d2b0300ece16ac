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
#include <QRect>

#include <algorithm>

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

QRect FitFloatingPlace(const QRect& AStored, const TMonitorRects& AScreens)
{
    if (AScreens.empty())
        return AStored;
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
        if (Area > BestArea) {
            Best = &S;
            BestArea = Area;
        }
    }
    const QRect Screen = ToQ(Best ? *Best : AScreens.front());
    QRect R(AStored.topLeft(), AStored.size().boundedTo(Screen.size()));
    if (!Best) {
        R.moveBottomRight(Screen.bottomRight() - QPoint(5, 5));
        return R.intersected(Screen);
    }
    R.moveLeft(std::clamp(R.left(), Screen.left(), Screen.right() + 1 - R.width()));
    R.moveTop(std::clamp(R.top(), Screen.top(), Screen.bottom() + 1 - R.height()));
    return R;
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
        const QRect Place =
            FitFloatingPlace(QRect(Pos.X, Pos.Y, Size.X, Size.Y), AvailableMonitorRects());
        FViewDock->move(Place.topLeft());
        FViewDock->resize(Place.size());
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

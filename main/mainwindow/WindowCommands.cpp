// The commands the main window carries out itself: the arrangement of the document windows,
// view switches of every window or of the main window's panels, and the function switches kept
// in actions.

#include "commandcontrol/CmdCtrl.h"
#include "commandcontrol/DocumentWindow.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/gui/UiHelpers.h"
#include "mainwindow/MainForm.h"
#include "model/DrawSwitches.h"
#include "uikit/tree/TreeViewWindow.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QToolBar>

namespace {

// The windows that tile and cascade: shown and not minimised.
QList<QMdiSubWindow*> ArrangedWindows(QMdiArea* AArea)
{
    QList<QMdiSubWindow*> Subs;
    for (QMdiSubWindow* Sub : AArea->subWindowList())
        if (Sub->isVisible() && !Sub->isMinimized())
            Subs << Sub;
    return Subs;
}

} // namespace

// The document windows' panning mode is the program's one switch.
bool PanningSwitch()
{
    return DocPanningMode();
}

void SetPanningSwitch(bool AValue)
{
    SetDocPanningMode(AValue);
}

void TMainForm::TileWindows(Qt::Orientation AOrientation)
{
    FTileMode = AOrientation;
    const QList<QMdiSubWindow*> Subs = ArrangedWindows(FMdiArea);
    if (Subs.isEmpty())
        return;
    // Horizontal tiling stacks the windows one above the other, each the area's full width;
    // vertical tiling sets them side by side.
    const QRect Area = FMdiArea->viewport()->rect();
    const int N = int(Subs.size());
    for (int I = 0; I < N; ++I) {
        Subs[I]->showNormal();
        if (AOrientation == Qt::Horizontal) {
            const int H = Area.height() / N;
            Subs[I]->setGeometry(0, I * H, Area.width(), I == N - 1 ? Area.height() - I * H : H);
        } else {
            const int W = Area.width() / N;
            Subs[I]->setGeometry(I * W, 0, I == N - 1 ? Area.width() - I * W : W, Area.height());
        }
    }
}

void TMainForm::CascadeWindows()
{
    // Qt's own cascade sizes the windows by their size hint, which a drawing does not have: each
    // window keeps the area less the steps of the others.
    const QList<QMdiSubWindow*> Subs = ArrangedWindows(FMdiArea);
    if (Subs.isEmpty())
        return;
    const QRect Area = FMdiArea->viewport()->rect();
    const int Step = std::max(20, Subs.first()->style()->pixelMetric(QStyle::PM_TitleBarHeight));
    const int N = int(Subs.size());
    const int W = std::max(Area.width() * 2 / 3, Area.width() - (N - 1) * Step);
    const int H = std::max(Area.height() * 2 / 3, Area.height() - (N - 1) * Step);
    for (int I = 0; I < N; ++I) {
        Subs[I]->showNormal();
        Subs[I]->setGeometry((I * Step) % std::max(1, Area.width() - W + 1),
                             (I * Step) % std::max(1, Area.height() - H + 1), W, H);
        Subs[I]->raise();
    }
}

void TMainForm::ArrangeIcons()
{
    const QRect Area = FMdiArea->viewport()->rect();
    int X = 0;
    for (QMdiSubWindow* Sub : FMdiArea->subWindowList()) {
        if (!Sub->isMinimized())
            continue;
        const QSize Size = Sub->size();
        Sub->move(X, Area.height() - Size.height());
        X += Size.width();
    }
}

bool TMainForm::CloseAllWindows()
{
    // From the last to the first, each close run to its end before the next. A window that
    // refuses is asked again on the next pass; a pass in which none closed ends the command,
    // or a refusing window would be asked for ever.
    for (;;) {
        QList<QPointer<QMdiSubWindow>> Open;
        for (QMdiSubWindow* Sub : FMdiArea->subWindowList())
            if (Sub->isVisible())
                Open << Sub;
        if (Open.isEmpty())
            return true;
        int Closed = 0;
        for (int I = int(Open.size()) - 1; I >= 0; --I) {
            if (Open[I] && Open[I]->close())
                ++Closed;
            ProcessMessagesGuarded();
        }
        if (Closed == 0)
            return false;
    }
}

void TMainForm::ActViewPanningExecute()
{
    TDocWindow* Doc = ActiveTDocWindow();
    if (Action("ActViewZoom")->isChecked() && Doc)
        Doc->CancelZoom();
    QAction* Panning = Action("ActViewPanning");
    Panning->setCheckable(true);
    Panning->setChecked(!Panning->isChecked());
    SetDocPanningMode(!DocPanningMode());
    if (Doc)
        Doc->SetPanningCursor(DocPanningMode());
}

void TMainForm::ActViewShowObjectsExecute()
{
    if (TDefsObject* Settings = Defs())
        Settings->SetBool(kk_ShowObjects, !Settings->ShowObjects());
    // Every window searches (or stops searching) the objects under the cursor.
    for (IDocumentWindow* Doc : DocWindows())
        Doc->SetShowObjects();
}

void TMainForm::ActViewTreeWindowExecute(QObject* ASender)
{
    if (!DoStandardOnClick(ci_ViewTreeWindow, ASender))
        return;
    TTreeViewWindow* Tree = TreeViewWindow();
    if (!Tree) {
        // Switched off in the options, or closed with its option: the toggle makes it again.
        InsertTreeViewWindow();
        Tree = TreeViewWindow();
        if (Tree)
            Tree->Tag = 0;
        return;
    }
    if (Tree->IsVisible()) {
        Tree->SetIsVisible(false);
        Tree->Tag = 1;
    } else {
        Tree->SetIsVisible(true);
        Tree->Tag = 0;
        if (TDocWindow* Doc = ActiveTDocWindow())
            Doc->FocusWindow();
    }
}

void TMainForm::ActViewFullViewExecute(QObject* ASender)
{
    if (!DoStandardOnClick(ci_ViewFullView, ASender))
        return;
    // A maximised window is not painted while the frame around it changes: once at the end.
    TDocWindow* Doc = ActiveTDocWindow();
    QMdiSubWindow* Sub = FMdiArea->currentSubWindow();
    const bool Hold = Doc && Sub && Sub->isMaximized();
    if (Hold)
        Doc->SetPaintEnabled(false);
    FInFullView = !FInFullView;
    QAction* Full = Action("ActViewFullView");
    Full->setCheckable(true);
    Full->setChecked(FInFullView);
    for (QToolBar* Bar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        Bar->setVisible(!FInFullView);
    ActViewTreeWindowExecute(this);
    ProcessMessagesGuarded();
    if (Hold) {
        Doc->SetPaintEnabled(true);
        Doc->Redraw();
    }
}

void TMainForm::ActViewDisplayMarkersOnOffExecute()
{
    if (TDocWindow* Doc = ActiveTDocWindow())
        Doc->MarkersOnOff(Action("ActViewDisplayMarkersOnOff"));
}

void TMainForm::ActFunctionsMagneticExecute()
{
    TDocWindow* Doc = ActiveTDocWindow();
    if (!Doc)
        return;
    // Snapping into objects and the magnetic function exclude each other.
    if (!Doc->MagneticOn() && Action("ActFunctionsSnapInObjects")->isChecked())
        ExecuteAction(Action("ActFunctionsSnapInObjects"));
    QAction* Magnetic = Action("ActFunctionsMagnetic");
    Magnetic->setCheckable(true);
    Magnetic->setChecked(!Magnetic->isChecked());
    Doc->SetMagneticFunctionIsEnabled(Magnetic->isChecked());
}

void TMainForm::ToggleChecked(int ACmdId, const char* AName, QObject* ASender)
{
    if (ACmdId >= 0 && !DoStandardOnClick(ACmdId, ASender))
        return;
    QAction* A = Action(AName);
    A->setCheckable(true);
    A->setChecked(!A->isChecked());
    if (ACmdId == ci_FunctionsAutoChangeCmd)
        AutoChangeCommand = A->isChecked();
}

void TMainForm::ActEditInsertCharExecute(QObject* ASender)
{
    if (!DoStandardOnClick(ci_EditInsertChar, ASender))
        return;
    QPointer<QLineEdit> Edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!Edit)
        return;
    bool Aborted = true;
    const QChar Char = InsertSymbolDlg(Aborted);
    if (!Edit)
        return;
    Edit->setFocus();
    // Typed at the caret as if the user had pressed the key.
    if (!Aborted) {
        QKeyEvent Press(QEvent::KeyPress, 0, Qt::NoModifier, String(Char));
        QCoreApplication::sendEvent(Edit, &Press);
    }
}

void TMainForm::FillWindowList(QMenu& AMenu)
{
    const char* const Entry = "mrlWindowListEntry";
    for (QAction* Old : AMenu.actions())
        if (Old->property(Entry).toBool()) {
            AMenu.removeAction(Old);
            Old->deleteLater();
        }
    if (!FMdiArea)
        return;
    const QList<QMdiSubWindow*> Windows = FMdiArea->subWindowList();
    if (Windows.isEmpty())
        return;
    AMenu.addSeparator()->setProperty(Entry, true);
    for (qsizetype I = 0; I < Windows.size(); ++I) {
        QMdiSubWindow* Window = Windows[I];
        // The digits are the entries' hot keys, as the window lists of other programs have them.
        const String Number = I < 9 ? u'&' + String::number(I + 1) : String::number(I + 1);
        QAction* Item = AMenu.addAction(Number + u' ' + Window->windowTitle());
        Item->setProperty(Entry, true);
        Item->setCheckable(true);
        Item->setChecked(Window == FMdiArea->activeSubWindow());
        connect(Item, &QAction::triggered, this, [this, Target = QPointer<QMdiSubWindow>(Window)] {
            if (Target && FMdiArea)
                FMdiArea->setActiveSubWindow(Target);
        });
    }
}

bool TMainForm::RunWindowCommand(QAction* AAction)
{
    const QString Name = AAction->objectName();
    if (Name == u"ActWindowCascade")
        CascadeWindows();
    else if (Name == u"ActWindowTileVertical")
        TileWindows(Qt::Vertical);
    else if (Name == u"ActWindowTileHorizontal")
        TileWindows(Qt::Horizontal);
    else if (Name == u"ActWindowArrangeIcons")
        ArrangeIcons();
    else if (Name == u"ActWindowCloseAll")
        CloseAllWindows();
    else if (Name == u"ActViewPanning")
        ActViewPanningExecute();
    else if (Name == u"ActViewShowObjects")
        ActViewShowObjectsExecute();
    else if (Name == u"ActViewTreeWindow")
        ActViewTreeWindowExecute(AAction);
    else if (Name == u"ActViewFullView")
        ActViewFullViewExecute(AAction);
    else if (Name == u"ActViewDisplayMarkersOnOff")
        ActViewDisplayMarkersOnOffExecute();
    else if (Name == u"ActFunctionsMagnetic")
        ActFunctionsMagneticExecute();
    else if (Name == u"ActFunctionsAutoName")
        ToggleChecked(ci_FunctionsAutoName, "ActFunctionsAutoName", AAction);
    else if (Name == u"ActFunctionsAutoChangeCmd")
        ToggleChecked(ci_FunctionsAutoChangeCmd, "ActFunctionsAutoChangeCmd", AAction);
    else if (Name == u"ActEditInsertChar")
        ActEditInsertCharExecute(AAction);
    else
        return false;
    return true;
}

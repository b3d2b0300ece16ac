/*
 * An application-wide event filter keeps a set of the modal windows on show, and the tool windows'
 * stay-on-top style goes off when the set gets its first entry and on again when it empties.
 * Hiding and destruction both lead to Closed, so a dialog deleted without a Hide still leaves the
 * set.
 */
#include "mainwindow/ModalBracket.h"

#include "connectivity/gui/DesignCheckWindow.h"
#include "library/gui/AvailListWindow.h"
#include "mainwindow/MainForm.h"
#include "objectlists/gui/LoadListWindows.h"
#include "objectlists/gui/ObjectListWin.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

void SetToolWindowsStayOnTop(bool AOnTop)
{
    SetObjectListWindowsStayOnTop(AOnTop);
    SetLoadListWindowsStayOnTop(AOnTop);
    SetDesignCheckWindowFormStyle(AOnTop);
}

} // namespace

void DoModalBegin()
{
    TAvailListWindow::ToolPanelRollInInstant();
    SetToolWindowsStayOnTop(false);
    if (TMainForm* Form = TheMainForm())
        Form->repaint();
}

void DoModalEnd()
{
    SetToolWindowsStayOnTop(true);
}

TModalBracket::TModalBracket(QObject* AParent) : QObject(AParent)
{
    qApp->installEventFilter(this);
}

TModalBracket::~TModalBracket()
{
    qApp->removeEventFilter(this);
}

bool TModalBracket::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    const QEvent::Type Type = AEvent->type();
    if (Type != QEvent::Show && Type != QEvent::Hide)
        return false;
    auto* W = qobject_cast<QWidget*>(AWatched);
    if (!W || !W->isWindow())
        return false;
    // A repeated Show of a window already in the set is passed over; otherwise destroyed would be
    // connected twice.
    if (Type == QEvent::Show && W->isModal() && !FOpen.contains(W)) {
        FOpen.insert(W);
        connect(W, &QObject::destroyed, this, &TModalBracket::Closed);
        if (FOpen.size() == 1)
            DoModalBegin();
    } else if (Type == QEvent::Hide && FOpen.contains(W)) {
        disconnect(W, &QObject::destroyed, this, &TModalBracket::Closed);
        Closed(W);
    }
    return false;
}

// The pointer serves only as a key, since a window being destroyed is no longer a whole QWidget.
void TModalBracket::Closed(QObject* AWindow)
{
    if (FOpen.remove(AWindow) && FOpen.isEmpty())
        DoModalEnd();
}

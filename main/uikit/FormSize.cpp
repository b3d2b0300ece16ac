/*
 * Keeps a form's place between runs and pulls the form to the screen edges. The component filters
 * the form's events: a move may snap it, a close may store its place, and a left press may start a
 * drag. The constructor only installs the filter, so nothing is restored until Loaded or
 * LoadFormSettings is called. An empty SaveName or SaveKey turns both restoring and saving off.
 */
#include "uikit/FormSize.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

QPoint MagnetPosition(const QRect& ARect, const QRect& AWorkArea, int ADistance)
{
    const int Left = AWorkArea.x(), Top = AWorkArea.y();
    // Right and Bottom lie one past the last pixel, unlike QRect::right(), so a snapped window
    // ends flush with the area.
    const int Right = Left + AWorkArea.width(), Bottom = Top + AWorkArea.height();
    int X = ARect.x(), Y = ARect.y();
    if (X < Left + ADistance)
        X = Left;
    if (Y < Top + ADistance)
        Y = Top;
    if (Y + ARect.height() > Bottom - ADistance)
        Y = Bottom - ARect.height();
    // Area 0 to 1920, distance 32, window 800 wide: X 20 goes to 0, X 32 stays, and X 1100 ends at
    // 1900, beyond 1888, so it becomes 1120.
    if (X + ARect.width() > Right - ADistance)
        X = Right - ARect.width();
    return {X, Y};
}

namespace {

// Runs while the base class is being constructed, before the new component is a child of the form,
// so the search finds only an earlier one.
QWidget* CheckedOwner(QWidget* AOwner)
{
    if (!AOwner || !AOwner->isWindow())
        throw EFormSizeError(QStringLiteral("Control parent must be a form!"));
    if (!AOwner->findChildren<TKvnFormSize*>(Qt::FindDirectChildrenOnly).isEmpty())
        throw EFormSizeError(QStringLiteral("The form already contains a TKvnFormSize component"));
    return AOwner;
}

String DefaultKey(const QWidget* AForm)
{
    if (!AForm->objectName().isEmpty())
        return AForm->objectName();
    String Class = QString::fromLatin1(AForm->metaObject()->className());
    // A form without an object name is stored under its class name less the T: "TMainForm" gives
    // "MainForm".
    if (Class.startsWith(u'T'))
        Class.remove(0, 1);
    return Class;
}

} // namespace

TKvnFormSize::TKvnFormSize(QWidget* AOwner) : QObject(CheckedOwner(AOwner)), FForm(AOwner)
{
    SaveKey = DefaultKey(AOwner);
    FForm->installEventFilter(this);
}

TKvnFormSize::~TKvnFormSize()
{
    FForm->removeEventFilter(this);
}

String TKvnFormSize::Version() const
{
    const int V = VersionNumber();
    return QStringLiteral("%1.%2.%3.%4")
        .arg((V >> 24) & 0xFF)
        .arg((V >> 16) & 0xFF)
        .arg((V >> 8) & 0xFF)
        .arg(V & 0xFF);
}

QRect TKvnFormSize::WorkArea() const
{
    const QScreen* Screen = QGuiApplication::primaryScreen();
    return Screen ? Screen->availableGeometry() : QRect();
}

void TKvnFormSize::Loaded()
{
    if (SavePosition || SaveSize)
        Restore();
}

void TKvnFormSize::Restore()
{
    if (SaveName.isEmpty() || SaveKey.isEmpty())
        return;
    const bool OldMagnet = Magnet;
    // With the magnet on, a Move event arriving during the load would pull a stored place near an
    // edge away from where it was.
    Magnet = false;
    try {
        if (SaveSize) {
            FBounds = {};
            LoadFormBounds(FForm, FBounds, SaveKey);
        } else if (SavePosition) {
            FPos = {};
            LoadFormPos(FForm, FPos, SaveKey);
        }
    } catch (...) {
        Magnet = OldMagnet;
        throw;
    }
    Magnet = OldMagnet;
}

void TKvnFormSize::Save()
{
    if (SaveName.isEmpty() || SaveKey.isEmpty())
        return;
    // The records only skip unchanged writes; saving always writes.
    if (SaveSize) {
        FBounds = {};
        SaveFormBounds(FForm, FBounds, SaveKey);
    } else if (SavePosition) {
        FPos = {};
        SaveFormPos(FForm, FPos, SaveKey);
    }
}

namespace {

// Switches both on for one call and puts them back, also on failure.
template <typename TFn> void WithBoth(bool& APosition, bool& ASize, TFn AFn)
{
    const bool OldPosition = APosition, OldSize = ASize;
    APosition = ASize = true;
    try {
        AFn();
    } catch (...) {
        APosition = OldPosition;
        ASize = OldSize;
        throw;
    }
    APosition = OldPosition;
    ASize = OldSize;
}

} // namespace

void TKvnFormSize::LoadFormSettings()
{
    // With both switches on, Restore takes its SaveSize branch, so the bounds are loaded and not
    // the position alone.
    WithBoth(SavePosition, SaveSize, [this] { Restore(); });
}

void TKvnFormSize::SaveFormSettings()
{
    WithBoth(SavePosition, SaveSize, [this] { Save(); });
}

bool TKvnFormSize::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AObject != FForm)
        return QObject::eventFilter(AObject, AEvent);
    switch (AEvent->type()) {
    case QEvent::Move:
        if (Magnet && !FSnapping) {
            // The frame's rectangle is measured because move() places the frame's corner, not the
            // client area's.
            const QRect Frame = FForm->frameGeometry();
            const QPoint Target = MagnetPosition(Frame, WorkArea(), MagnetDistance);
            if (Target != Frame.topLeft()) {
                // The move sends another Move event through this filter; the flag keeps that one
                // from snapping again.
                FSnapping = true;
                FForm->move(Target);
                FSnapping = false;
            }
        }
        break;
    // The filter runs before the form's own closeEvent, so the place is stored even if the form
    // then refuses to close.
    case QEvent::Close:
        if (SavePosition)
            Save();
        break;
    case QEvent::MouseButtonPress:
        // The client area drags the window like its caption.
        if (DragAlways && static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton &&
            FForm->windowHandle()) {
            FForm->windowHandle()->startSystemMove();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(AObject, AEvent);
}

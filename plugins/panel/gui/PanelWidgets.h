#pragma once

// What the panel designer's windows share: controls made under the names the code finds them
// by, and one remembered place per kind of window.

#include "plugins/base/shell/FormPosition.h"

#include "plugins/panel/core/PanelText.h"

#include <QColor>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

class QDialog;
class QPushButton;
class QVBoxLayout;

namespace panel {

template <class W> W* NamedWidget(QWidget* parent, const QString& name)
{
    auto* w = new W(parent);
    w->setObjectName(name);
    return w;
}

// The place a kind of window had, for the library's life.
template <class Kind> TFormPosition& KindPosition()
{
    static TFormPosition position;
    return position;
}

// A kind of dialog's place from and to the positions file; no file, no place. Never placed:
// centred over the main window, an eighth of its height down.
template <class Kind> void RestoreKindPosition(QWidget* form, const QString& file)
{
    if (!file.isEmpty())
        ReadFormPosition(form, KindPosition<Kind>(), file, TFormPositionBuild::CentredOverHost);
}
template <class Kind> void SaveKindPosition(QWidget* form, const QString& file)
{
    if (!file.isEmpty())
        WriteFormPosition(form, KindPosition<Kind>(), file);
}

// Tests drive a kind of dialog instead of a person; without a runner it runs modally.
template <class D> std::function<void(D&)>& DialogRunner()
{
    static std::function<void(D&)> runner;
    return runner;
}
template <class D> void RunDialog(D& dialog)
{
    if (DialogRunner<D>())
        DialogRunner<D>()(dialog);
    else
        dialog.exec();
}

// A colour of the settings: blue in the high byte.
inline QColor WinColor(int c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

inline QRect ToQRect(const TScreenRect& r)
{
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

// A module's index written downwards over its picture, in a picture of this width at x.
inline void DrawVerticalText(QPainter& painter, int x, int top, int width, const String& text,
                             const QColor& colour)
{
    painter.save();
    painter.setPen(colour);
    painter.translate(x + width / 2 + 4, top + 4);
    painter.rotate(90);
    painter.drawText(0, 0, text);
    painter.restore();
}

// A widget that opens its own menu or dialog on the right button: the context-menu event that
// follows the press stays with it, so the window's own menu does not open over it as well.
inline void OwnRightClicks(QWidget* widget)
{
    widget->setContextMenuPolicy(Qt::PreventContextMenu);
}

// A view's canvas: named, painted on white, its right clicks its own.
inline void MakeCanvas(QWidget* canvas, const QString& name)
{
    canvas->setObjectName(name);
    OwnRightClicks(canvas);
    canvas->setAutoFillBackground(true);
    QPalette p = canvas->palette();
    p.setColor(QPalette::Window, Qt::white);
    canvas->setPalette(p);
}

// OK (Enter) and Cancel (Escape, rejecting) under the dialog's contents; the OK button back.
QPushButton* AddButtons(QDialog* dialog, QVBoxLayout* layout,
                        const std::function<String(int)>& text);

} // namespace panel

#pragma once

// What the panel designer's windows share: controls made under the names the code finds them
// by, and one remembered place per kind of window.

#include "plugins/base/shell/FormPosition.h"

#include <QString>

#include <functional>

class QWidget;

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

} // namespace panel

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

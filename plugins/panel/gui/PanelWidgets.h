#pragma once

// What the panel designer's windows share: controls made under the names the code finds them
// by, and one remembered place per kind of window.

#include "plugins/base/shell/FormPosition.h"

#include <QString>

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

} // namespace panel

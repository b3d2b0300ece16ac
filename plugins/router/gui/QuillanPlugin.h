#pragma once
// The layout router plug-in object: a modal window on the plug-in shell, with no single-instance
// or document test of its own; the window refuses an unsuitable host or project itself.

#include "plugins/base/shell/ShellPlugin.h"

#include <QWidget>

namespace router {

TShellDescriptor QuillanDescriptor();

class TQuillanPlugin final : public TShellPlugin {
public:
    TQuillanPlugin();

protected:
    QWidget* CreateForm(QWidget* parent) override;
};

} // namespace router

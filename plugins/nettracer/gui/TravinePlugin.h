#pragma once
// The net tracer plug-in object: a modeless tool window on the plug-in shell, one at a time; a
// second start raises the open window.

#include "plugins/base/shell/ShellPlugin.h"

#include <QWidget>

namespace nettracer {

TShellDescriptor TravineDescriptor();

class TTravinePlugin final : public TShellPlugin {
public:
    TTravinePlugin();

protected:
    QWidget* CreateForm(QWidget* parent) override;
};

} // namespace nettracer

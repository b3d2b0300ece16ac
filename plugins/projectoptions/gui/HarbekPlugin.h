#pragma once
// The project options plug-in object: a modal window on the plug-in shell, started only on a
// project whose designations the host can mark as used, and on an unsaved one only when it
// already holds option data.

#include "plugins/base/shell/ShellPlugin.h"

#include <QWidget>

namespace projectoptions {

TShellDescriptor HarbekDescriptor();

class THarbekPlugin final : public TShellPlugin {
public:
    THarbekPlugin();

protected:
    bool CheckHost(String& message) override;
    QWidget* CreateForm(QWidget* parent) override;
};

} // namespace projectoptions

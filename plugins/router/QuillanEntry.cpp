// The entries of the layout router plug-in library.
#include "plugins/router/gui/QuillanPlugin.h"

using router::TQuillanPlugin;
MRL_DEFINE_PLUGIN_ENTRY(TQuillanPlugin)

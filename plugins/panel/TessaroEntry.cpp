// The entries of the panel designer plug-in library.
#include "plugins/panel/gui/TessaroPlugin.h"

MRL_DEFINE_PLUGIN_ENTRY(panel::TTessaroPlugin)

// The entry of the net tracer plug-in library.
#include "plugins/nettracer/gui/TravinePlugin.h"

using nettracer::TTravinePlugin;
MRL_DEFINE_PLUGIN_ENTRY(TTravinePlugin)

// The entries of the project options plug-in library.
#include "plugins/projectoptions/gui/HarbekPlugin.h"

using projectoptions::THarbekPlugin;
MRL_DEFINE_PLUGIN_ENTRY(THarbekPlugin)

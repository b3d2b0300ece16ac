// The entries of the project creation plug-in library.
#include "plugins/generator/gui/MoskelPlugin.h"

MRL_DEFINE_PLUGIN_ENTRY(TMoskelPlugin)

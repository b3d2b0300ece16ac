// The entries of the translation plug-in library.
#include "plugins/translation/gui/VerlantoObj.h"

MRL_DEFINE_PLUGIN_ENTRY(translation::TVerlanto)

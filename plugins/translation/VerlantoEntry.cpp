// The entries of the translation plug-in library.
#include "plugins/translation/gui/MainForm.h"
#include "plugins/translation/gui/VerlantoObj.h"

namespace {
// The library's run opens the wizard.
const bool MainFormRegistered = (translation::RegisterMainForm(), true);
} // namespace

MRL_DEFINE_PLUGIN_ENTRY(translation::TVerlanto)

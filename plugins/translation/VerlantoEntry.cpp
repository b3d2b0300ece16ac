// The entries of the translation plug-in library.
#include "plugins/translation/gui/DictionaryWindow.h"
#include "plugins/translation/gui/MainForm.h"
#include "plugins/translation/gui/VerlantoObj.h"

namespace {
// The library's run opens the wizard.
const bool MainFormRegistered = (translation::RegisterMainForm(), true);
// Open of the active-dictionaries window edits the file in the dictionary window.
const bool DictionaryWindowRegistered = (translation::RegisterDictionaryWindow(), true);
} // namespace

MRL_DEFINE_PLUGIN_ENTRY(translation::TVerlanto)

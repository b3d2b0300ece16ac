// The entries of the translation plug-in library.
#include "plugins/translation/gui/DictionaryWindow.h"
#include "plugins/translation/gui/GridTexts.h"
#include "plugins/translation/gui/MainForm.h"
#include "plugins/translation/gui/VerlantoObj.h"

namespace {
// Loaded, the plug-in's grids take the tool texts and the language names of the tool texts, so
// a grid's columns name their languages alike ("German", not "German (Germany)" beside the
// source's "English").
const bool GridLocalizedOn = (translation::SetGridLocalized(true), true);
// The library's run opens the wizard.
const bool MainFormRegistered = (translation::RegisterMainForm(), true);
// Open of the active-dictionaries window edits the file in the dictionary window.
const bool DictionaryWindowRegistered = (translation::RegisterDictionaryWindow(), true);
} // namespace

MRL_DEFINE_PLUGIN_ENTRY(translation::TVerlanto)

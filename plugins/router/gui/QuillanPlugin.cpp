/*
 * Describes the layout router to the plug-in shell and builds its window on the host application
 * and the shell's language texts.
 */
#include "plugins/router/gui/QuillanPlugin.h"

#include "plugins/router/gui/PlacementForm.h"

namespace router {

TShellDescriptor QuillanDescriptor()
{
    TShellDescriptor d;
    d.Name = QStringLiteral("Quillan");
    d.Showing = TShellDescriptor::TShowing::Modal;
    d.LanguagePrefix = QStringLiteral("Rosmet");
    d.LanguageIni = TShellDescriptor::TLanguageIni::SettingsFolder;
    d.DefaultLanguage = QStringLiteral("uk");
    return d;
}

TQuillanPlugin::TQuillanPlugin() : TShellPlugin(QuillanDescriptor()) {}

QWidget* TQuillanPlugin::CreateForm(QWidget* parent)
{
    // The lookup captures this, so the plug-in object must outlive the form that keeps it.
    return new TPlacementForm(parent, KvnApplication(),
                              [this](int id) { return GetLanguageText(Word(id)); });
}

} // namespace router

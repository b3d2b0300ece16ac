#include "plugins/nettracer/gui/TravinePlugin.h"

#include "plugins/nettracer/gui/FormTravine.h"

namespace nettracer {

TShellDescriptor TravineDescriptor()
{
    TShellDescriptor d;
    d.Name = QStringLiteral("Travine");
    d.WindowClass = QStringLiteral("TTravineForm2");
    d.Showing = TShellDescriptor::TShowing::Modeless;
    d.LanguagePrefix = QStringLiteral("Nessel");
    // No document check: the window makes the program add a project when none is open.
    d.NoDocumentText = 0;
    return d;
}

TTravinePlugin::TTravinePlugin() : TShellPlugin(TravineDescriptor()) {}

QWidget* TTravinePlugin::CreateForm(QWidget* parent)
{
    return new TTravineForm(parent, KvnApplication(),
                            [this](Word id) { return GetLanguageText(id); });
}

} // namespace nettracer

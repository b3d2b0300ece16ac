/*
 * Builds a new record of the window's selection on each call, first from the selection services
 * and then from the single registered provider, which runs last and can overwrite what was filled
 * before.
 */
#include "docwindow/SelectionFacts.h"

#include "docwindow/DocWindow.h"

namespace {

TSelectionFactsProvider& Provider()
{
    static TSelectionFactsProvider Value;
    return Value;
}

} // namespace

void SetSelectionFactsProvider(TSelectionFactsProvider AProvider)
{
    Provider() = std::move(AProvider);
}

bool HasSelectionFactsProvider()
{
    return bool(Provider());
}

TSelectionFacts SelectionFactsOf(const TDocWindow& AWindow)
{
    TSelectionFacts Facts;
    const TSelectStatus* Select = AWindow.SelectStatus();
    Facts.SelectState = Select != nullptr;
    if (Select && HasSelectionServices()) {
        const TSelectionServices& Services = SelectionServices();
        if (Services.ObjectCmd)
            Facts.ObjectCmd = Services.ObjectCmd(*Select);
        if (Services.Highlighted && Services.Highlighted(*Select)) {
            // The two flags exclude each other: a highlighted area sets only AreaHighlighted, any
            // other highlighted kind only AnyObjectSelected.
            Facts.AnyObjectSelected = Facts.ObjectCmd != c_Area;
            Facts.AreaHighlighted = Facts.ObjectCmd == c_Area;
        }
    }
    if (Provider())
        Provider()(AWindow, Facts);
    return Facts;
}

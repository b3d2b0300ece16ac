#pragma once

// The project data the generation writes into the generated project: the technical data page,
// the panels' names, sizes and weights and the heat result, as (field name, value) pairs.

#include "GeneratedPages.h"

#include <array>

namespace panel {

// What the form shows at the click, in the page's order.
struct TProjectDataInput {
    // The five project-data edits.
    QStringList Edits;
    // The technical-data lists: five product, four panel, four operating, six short circuit.
    QStringList TechData;
    // The program's length unit ("mm" when it does not say).
    String Unit = QStringLiteral("mm");
    // The heat page's label texts and the ambient list's text.
    String OperatingCurrentLabel, AmbientTemperature, InternalTemperatureLabel, TotalLossLabel;
    double Simultaneity = 1;
    // L1, L2, L3 and N of the heat result, before the simultaneity factor.
    std::array<double, 4> PhaseTotals{};
};

// A panel's weight: each module once however many places it spans, its second article, and
// the panel record's own weight; values that are no number count nothing.
double PanelWeight(const TMyPanel& panel, const TConfigOption& options, IModuleLookup& lookup);

// The list in the order the project data takes it. A panel size that cannot be read is told
// (text 317) and its value written as read.
std::vector<TProjectDataPair>
BuildProjectDataList(const TPanelProject& project, const TConfigOption& options,
                     IModuleLookup& lookup, const TProjectDataInput& input,
                     const std::function<String(int)>& text,
                     const std::function<void(const String&)>& report);

} // namespace panel

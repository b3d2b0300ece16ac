/*
 * Collects a project's data as an ordered list of name and value pairs. BuildProjectDataList mixes
 * the user's entries, the technical data and figures computed for each panel, whose names carry
 * the panel's number. Article fields come through FieldOf, and PanelWeight adds up the weights
 * that WeightOf reads from them. Values that arrive as finished label texts are cut back to the
 * bare number.
 */
#include "ProjectData.h"

#include "PanelText.h"
#include "TechData.h"

#include "platform/rtl/SysUtils.h"

#include <cmath>

namespace panel {

namespace {

// General number format: up to 15 significant digits, the local decimal separator.
String GeneralNumber(double value)
{
    // The number is written with a point first and then adapted, so 12.5 becomes "12,5" where the
    // comma is the separator.
    String text = String::number(value, 'g', 15);
    text.replace(u'.', SystemDecimalSeparator());
    return text;
}

String FieldOf(IModuleLookup& lookup, const TConfigOption& o, const String& key, TFieldRole role)
{
    const String column = o.Field(role);
    // A column that is not configured gives "-1" without a lookup, the same text that is passed to
    // the lookup.
    return column.isEmpty() ? QStringLiteral("-1") : lookup.FieldValue(key, column, "-1");
}

// A weight value counts only as a decimal number (optional minus), either separator.
double WeightOf(const String& value)
{
    const String normal = NormalizeDecimalSeparator(value);
    if (!IsDecimalText(normal, false))
        return 0;
    String dotted = normal;
    dotted.replace(SystemDecimalSeparator(), u'.');
    return dotted.toDouble();
}

// Works on its own copy and removes every occurrence of the part, not just the first.
String Without(String text, const String& part)
{
    return text.remove(part);
}

} // namespace

double PanelWeight(const TMyPanel& panel, const TConfigOption& options, IModuleLookup& lookup)
{
    double weight = 0;
    int last = 0;
    for (const auto& row : panel.FModulePlaces)
        for (const TModulePlaces& p : row) {
            // A module fills several places with one handle and is weighed at the first of them:
            // handles 7, 7, 7, 9 add two modules. This relies on a module's places following one
            // another.
            if (!p.Used || p.FHandle == last)
                continue;
            last = p.FHandle;
            weight += WeightOf(FieldOf(lookup, options, p.Article, TFieldRole::Weight));
            // A place can carry two articles, and both weigh.
            if (!p.SecondArticle.isEmpty())
                weight += WeightOf(FieldOf(lookup, options, p.SecondArticle, TFieldRole::Weight));
        }
    return weight + WeightOf(FieldOf(lookup, options, panel.FEan, TFieldRole::Weight));
}

std::vector<TProjectDataPair> BuildProjectDataList(const TPanelProject& project,
                                                   const TConfigOption& o, IModuleLookup& lookup,
                                                   const TProjectDataInput& in,
                                                   const std::function<String(int)>& text,
                                                   const std::function<void(const String&)>& report)
{
    std::vector<TProjectDataPair> list;
    const auto add = [&](const String& name, const String& value) {
        list.push_back({name, value});
    };
    // Takes consecutive entries of the technical data starting at the given index. The four calls
    // cover 0-4, 5-8, 9-12 and 13-18, so adding a name to one group moves the start of those after
    // it. A missing entry gives an empty value.
    const auto tech = [&](int from, const QStringList& names) {
        for (int i = 0; i < names.size(); ++i)
            add(names[i], in.TechData.value(from + i));
    };
    const QStringList fields{o.ProjectDataCustomerName, o.ProjectDataProjectName,
                             o.ProjectDataConstructor, o.ProjectDataApprovelBy, o.ProjectDataDate};
    for (int i = 0; i < fields.size(); ++i)
        add(fields[i], in.Edits.value(i));
    tech(0, {"ProductId", "Manufacture", "ManAddress", "ManPostCodeCity", "ManPhone"});
    tech(5, {"Norm", "IntDivision", "PollutionClass", "EMC"});

    const bool inch = IsInchUnit(in.Unit);
    double total = 0;
    int n = 0;
    for (const auto& panel : project.Panels) {
        // Numbering starts at 1, so the first panel yields "Name1", "Height1" and so on.
        const String i = String::number(++n);
        add("Name" + i, panel->FPanelNameInTab);
        const String size = FieldOf(lookup, o, panel->FEan, TFieldRole::SymbolSize);
        const std::array<std::pair<const char*, int>, 3> dims{{{"Height", o.SystemDataPanY},
                                                               {"Width", o.SystemDataPanX},
                                                               {"Depth", o.SystemDataPanZ}}};
        for (const auto& [name, axis] : dims) {
            String error;
            const int mm = GetPanelDimension(size, axis, error);
            // A size that cannot be read is reported for each axis it fails on, and the pair is
            // added all the same, so every panel has the same set of names.
            if (!error.isEmpty() && report)
                report(text(317) + QStringLiteral("\r\n") + text(33) + error);
            add(QString::fromLatin1(name) + i, ProjectDataSize(mm, inch));
        }
        const double weight = PanelWeight(*panel, o, lookup);
        // The total sums the unformatted weights, not the texts in the list.
        total += weight;
        add("Weight" + i, GeneralNumber(weight));
        add("IP" + i, FieldOf(lookup, o, panel->FEan, TFieldRole::IP));
    }
    add("TotalWeight", GeneralNumber(total));
    tech(9, {"InsVoltage", "NetworkSystem", "OperatingVoltage", "PeakWithstandCurrent"});
    // The label holds a caption, the number and the unit; removing text 415 and " A" leaves the
    // number.
    add("OperatingCurrent",
        Without(Without(in.OperatingCurrentLabel, text(415)), QStringLiteral(" A")));
    add("SimultaneityFactor", FloatToTrimmedStr(in.Simultaneity, 2));
    add("AmbientTemperature", Without(in.AmbientTemperature, QStringLiteral(" \u00B0C")));
    const String marker = QStringLiteral(" ) = ");
    const int at = in.InternalTemperatureLabel.indexOf(marker);
    // Only the result after the marker counts: a label ending in " ) = 35 °C" gives "35". Without
    // the marker the value is empty.
    add("InternalTemperature",
        Without(at < 0 ? String() : in.InternalTemperatureLabel.mid(at + marker.size()),
                QStringLiteral(" \u00B0C")));
    add("TotalHeatLoss", Without(Without(in.TotalLossLabel, text(418)), QStringLiteral(" W")));
    const QStringList phases{"TotalL1", "TotalL2", "TotalL3", "TotalN"};
    for (int k = 0; k < 4; ++k)
        add(phases[k],
            GeneralNumber(RoundToDecimals(in.PhaseTotals[size_t(k)] * in.Simultaneity, 2)));
    tech(13, {"ProPanel", "ProOutgoing", "RatedImpulseVoltage", "MaxShortCircuitCurrent",
              "MinShortCircuitCurrent", "MaxMainBreakerCurrent"});
    return list;
}

} // namespace panel

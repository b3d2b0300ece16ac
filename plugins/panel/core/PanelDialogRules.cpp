/*
 * Works out what the dialogs offer and accept, holding no state between calls. PhaseChoicesFor
 * yields a checked index into PhaseChoiceCodes, and PhaseSetupResult takes such an index to build
 * the new setup. For amps, AmpsLimitsFor prepares the limits, AmpsValueFault normalises and judges
 * the entry against them, and AmpsSetupResult formats an entry that was taken. Labels and messages
 * come by number from a callback.
 */
#include "PanelDialogRules.h"

#include "PanelText.h"

#include "platform/rtl/SysUtils.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace panel {

String ModuleDescriptionBlocks(const String& Description, const std::function<String(int)>& text,
                               const String& AmpsBlock)
{
    static const int labels[] = {3, 5, 6, 7};
    const String crlf = QStringLiteral("\r\n");
    QStringList blocks;
    for (int i = 0; i < 4; ++i) {
        String field = GetField(Description, i);
        if (field == NoValueMarker)
            break;
        // Replaced after the missing-field test, so a description that ends before field 2 shows
        // no amps block even when AmpsBlock is given.
        if (i == 2 && !AmpsBlock.isEmpty())
            field = AmpsBlock;
        blocks << text(labels[i]) + QStringLiteral(":") + crlf + field;
    }
    return blocks.join(crlf + crlf);
}

TPhaseChoices PhaseChoicesFor(const String& PhasesStr, const String& ParentPhaseStr)
{
    const String phases = PhasesStr.toUpper(), parent = ParentPhaseStr.toUpper();
    const String possible = PhaseSetupFirstPart(phases);
    // Tested from the longest down, since "123" also contains "12" and "1"; n is the largest
    // number of phases a choice may have.
    const int n = possible.contains(QStringLiteral("123"))  ? 3
                  : possible.contains(QStringLiteral("12")) ? 2
                  : possible.contains(u'1')                 ? 1
                                                            : 0;
    const String own = PhaseSetupSecondPart(phases, false);
    const String par = PhaseSetupSecondPart(parent, false);
    const auto all = [](const String& in, const String& code) {
        for (const QChar c : code)
            if (!in.contains(c))
                return false;
        return true;
    };
    TPhaseChoices r;
    // The codes run from short to long, so the last match is the widest. With n = 2, par "123" and
    // own "13", indices 0 to 5 are enabled, 0, 2 and 4 match in turn, and Checked ends at 4.
    for (int i = 0; i < 7; ++i) {
        const int size = static_cast<int>(PhaseChoiceCodes[i].size());
        if (size > n || !all(par, PhaseChoiceCodes[i]))
            continue;
        r.Enabled[i] = true;
        if (all(own, PhaseChoiceCodes[i]))
            r.Checked = i; // one radio group: the last checked stays
    }
    // A lone enabled choice is checked even when the module's own phases do not hold it: with par
    // "2" that is index 1.
    if (std::count(r.Enabled.begin(), r.Enabled.end(), true) == 1)
        r.Checked = static_cast<int>(std::find(r.Enabled.begin(), r.Enabled.end(), true) -
                                     r.Enabled.begin());
    return r;
}

String PhaseSetupResult(const String& PhasesStr, const String& ParentPhaseStr, int Checked,
                        const String& Earth, bool EarthControlable)
{
    const String phases = PhasesStr.toUpper();
    const String possible = PhaseSetupFirstPart(phases);
    String earth;
    if (possible.contains(Earth) && PhaseSetupFirstPart(ParentPhaseStr.toUpper()).contains(Earth))
        earth = Earth;
    // Overrides the parent test above. Earth is compared as passed with upper-cased text, so it
    // has to be upper case itself.
    if (!EarthControlable && possible.contains(Earth))
        earth = Earth;
    const int stars = phases.indexOf(QStringLiteral("**"));
    // Keeps what precedes the first "**"; "123**1" with Checked 4 and no earth becomes "123**13".
    const String head = stars < 0 ? phases : phases.left(stars);
    const String choice = Checked >= 0 && Checked < 7 ? PhaseChoiceCodes[Checked] : String();
    return head + QStringLiteral("**") + choice + earth;
}

TAmpsLimits AmpsLimitsFor(const String& OrgAmps, const String& RefAmps, const String& AmpRange)
{
    TAmpsLimits l;
    l.FallBackAmps = NormalizeDecimalSeparator(RefAmps);
    l.OrgAmps = DecimalTextToFloat(NormalizeDecimalSeparator(OrgAmps));
    // A hyphen counts as a range only between two parts: "6-16" does, "-6" and "6-" do not.
    l.UseRange = AmpRange.contains(u'-') && !AmpRange.startsWith(u'-') && !AmpRange.endsWith(u'-');
    if (l.UseRange) {
        ParseRange(NormalizeDecimalSeparator(AmpRange), l.RangeLow, l.RangeHigh);
        // One bound left at -999 drops the whole range, and AmpsValueFault then compares with
        // OrgAmps instead.
        if (l.RangeLow == -999 || l.RangeHigh == -999)
            l.UseRange = false;
    }
    return l;
}

String AmpsValueFault(const TAmpsLimits& limits, String& Edit,
                      const std::function<String(int)>& text)
{
    Edit = NormalizeDecimalSeparator(Edit);
    if (!IsDecimalText(Edit, false))
        return text(552);
    const double v = DecimalTextToFloat(Edit);
    if (limits.UseRange) {
        // Both bounds belong to the range, just as a value equal to OrgAmps is accepted below.
        if (v < limits.RangeLow || v > limits.RangeHigh)
            return Format(text(357), {FloatToTrimmedStr(limits.RangeLow, 15),
                                      FloatToTrimmedStr(limits.RangeHigh, 15)});
        return String();
    }
    return v > limits.OrgAmps ? text(349) : String();
}

String AmpsSetupResult(const String& Edit)
{
    String r = Edit;
    // The format pads to ten characters, which the final trim removes; text without the separator
    // keeps its digits as typed.
    if (r.contains(SystemDecimalSeparator()))
        r = Format(QStringLiteral("%10.2f"), {DecimalTextToFloat(r)});
    return NormalizeDecimalSeparator(r).trimmed();
}

std::vector<TAddedPictureEntry> AddedPictureEntries(const QStringList& Files,
                                                    const QStringList& LabelSetup,
                                                    const String& Language, const String& NoPicture)
{
    std::vector<TAddedPictureEntry> entries{{String(), NoPicture}};
    // No value means that no line starts with the text; a line without '=' yields an empty label,
    // which still counts as found and stops the fallback.
    const auto valueOf = [&](const String& start) -> std::optional<String> {
        for (const String& line : LabelSetup)
            if (line.startsWith(start)) {
                const int eq = line.indexOf(u'=');
                return eq < 0 ? String() : line.mid(eq + 1);
            }
        return std::nullopt;
    };
    for (const String& file : Files) {
        const QFileInfo info(file);
        const String ext = info.suffix().toUpper();
        if (ext != QStringLiteral("JPG") && ext != QStringLiteral("JPEG") &&
            ext != QStringLiteral("BMP"))
            continue;
        const String name = info.completeBaseName();
        entries.push_back({file, valueOf(Language + name).value_or(valueOf(name).value_or(name))});
    }
    return entries;
}

bool IsBadPanelName(const String& Name)
{
    return Name.contains(FieldSeparator) || Name.contains(u'\r') || Name.contains(u'\n');
}

bool HasCustomPanelName(const String& Name, const String& Word)
{
    // The bare Word, with no number after it, counts as a custom name.
    if (!Name.startsWith(Word) || Name.size() <= Word.size())
        return true;
    return !IsIntegerText(Name.mid(Word.size()), true);
}

namespace {

// Decimal separator normalised, as a number; none when it is no number.
std::optional<double> AmpsNumber(const String& text)
{
    bool ok = false;
    const double v = String(text).replace(u',', u'.').trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

} // namespace

bool AmpsNeedRefresh(const String& Before, const String& After)
{
    const auto a = AmpsNumber(Before);
    const auto b = AmpsNumber(After);
    if (!a || !b)
        return true;
    // Comparing the rounded texts hides finer differences: "6" and "6,004" both give 6.00 and need
    // no redraw.
    return String::number(*a, 'f', 2) != String::number(*b, 'f', 2);
}

String ShownAmps(const String& OrgAmps, const String& RefAmps)
{
    if (OrgAmps == RefAmps)
        return RefAmps;
    // "16" and "10" show as "16/10", while "6" and "6.00" show as "6".
    return AmpsNeedRefresh(OrgAmps, RefAmps) ? OrgAmps + u'/' + RefAmps : OrgAmps;
}

QStringList DescriptionHead(const String& Description, int Count)
{
    QStringList fields = Description.split(FieldSeparator).mid(0, Count);
    while (fields.size() < Count)
        fields << String();
    return fields;
}

} // namespace panel

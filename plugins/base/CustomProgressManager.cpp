/*
 * Keeps the current section's share of the whole run and the sum of finished shares, from which
 * Total maps local progress. SectionsBegin multiplies the share and SectionsNext banks it before
 * opening the next: after SectionsBegin(0.25) and SectionsNext(0.5), halfway is 0.5 * 0.5 + 0.25 =
 * 0.5. Two stacks, stored fractions and parent shares, grow and shrink together.
 */
#include "plugins/base/CustomProgressManager.h"

#include "platform/rtl/Exceptions.h"

#include <cmath>
#include <limits>

void TCustomProgressManager::FirstProgress()
{
    if (!FInitialized) {
        // Set before the report, so a descendant that comes back here from Progress does not
        // recurse.
        FInitialized = true;
        Progress(0.0);
    }
}

void TCustomProgressManager::Progress(double fraction, bool& abort, const String& caption)
{
    FirstProgress();
    Progress(fraction);
    if (abort)
        throw EAbort(String());
    // Runs after the abort check, so an aborted call leaves the caption unchanged.
    if (caption != KeepCaption())
        FCaption = caption;
}

void TCustomProgressManager::Progress(double fraction, bool& abort)
{
    FirstProgress();
    if (abort)
        throw EAbort(String());
    Progress(fraction);
}

std::function<void(double, bool&, const String&)> TCustomProgressManager::GetOnProgress()
{
    // The callback holds a bare this, so the manager must outlive it.
    return [this](double fraction, bool& abort, const String& caption) {
        Progress(fraction, abort, caption);
    };
}

void TCustomProgressManager::SectionsBegin(double fraction)
{
    const double Stored = std::round(fraction * 10000000.0);
    // The negated test also rejects NaN, which fails every comparison.
    if (!(Stored >= double(std::numeric_limits<int32_t>::min()) &&
          Stored <= double(std::numeric_limits<int32_t>::max())))
        throw ERangeError(QStringLiteral("Range check error"));
    FSectionsArrayFractionOfTotal.Add(int32_t(Stored));
    FParentFractions.push_back(FSectionFractionOfTotal);
    FSectionFractionOfTotal *= fraction;
}

void TCustomProgressManager::PopSection()
{
    if (FSectionsArrayFractionOfTotal.Count() == 0)
        throw Exception(QStringLiteral("No sections"));
    FSectionsArrayFractionOfTotal.Delete(FSectionsArrayFractionOfTotal.Count() - 1);
    FSectionFractionOfTotal = FParentFractions.back();
    FParentFractions.pop_back();
}

void TCustomProgressManager::SectionsNext(double fraction)
{
    const double Finished = FSectionFractionOfTotal;
    PopSection();
    FEndedSectionsFraction += Finished;
    SectionsBegin(fraction);
}

void TCustomProgressManager::SectionsNext()
{
    if (FSectionsArrayFractionOfTotal.Count() == 0)
        throw Exception(QStringLiteral("No sections"));
    // Reuses the rounded form: a third is stored as 3333333 and repeats as 0.3333333.
    SectionsNext(FSectionsArrayFractionOfTotal.Last() / 10000000.0);
}

void TCustomProgressManager::SectionsEnd()
{
    PopSection();
}

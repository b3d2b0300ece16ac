#pragma once
// The progress manager that maps progress inside nested sections onto the whole run; a
// descendant shows the mapped total.

#include "plugins/base/IntList.h"
#include "plugins/base/ProgressManager.h"

#include <vector>

// The caption that keeps the current one wherever a caption comes with progress.
inline const String& KeepCaption()
{
    static const String Keep = QStringLiteral("//Keep//");
    return Keep;
}

class TCustomProgressManager : public IProgressManager {
public:
    explicit TCustomProgressManager(const String& caption) : FCaption(caption) {}

    bool GetAborted() const override { return FAborted; }
    void SetAborted(bool aborted) override { FAborted = aborted; }
    // The first call reports 0 first; a true abort unwinds with the silent EAbort.
    void Progress(double fraction, bool& abort, const String& caption) override;
    void Progress(double fraction, bool& abort) override;
    void Progress(double fraction) override = 0;
    void ChangeCaption(const String& caption) override { FCaption = caption; }
    // "No sections" without an open section.
    void SectionsNext(double fraction) override;
    // The next section as large as the current one.
    void SectionsNext() override;
    // A fraction whose stored form (1/10,000,000 steps) leaves 32 bits raises ERangeError.
    void SectionsBegin(double fraction) override;
    void SectionsEnd() override;

    // The three-argument progress of this manager as a callback.
    std::function<void(double, bool&, const String&)> GetOnProgress();

    const String& Caption() const { return FCaption; }
    // The whole run's fraction for a fraction of the current section.
    double Total(double fraction) const
    {
        return fraction * FSectionFractionOfTotal + FEndedSectionsFraction;
    }
    double EndedSectionsFraction() const { return FEndedSectionsFraction; }
    double SectionFractionOfTotal() const { return FSectionFractionOfTotal; }

protected:
    bool FInitialized = false;
    double FEndedSectionsFraction = 0.0;
    double FSectionFractionOfTotal = 1.0;
    TIntList FSectionsArrayFractionOfTotal;
    String FCaption;
    bool FAborted = false;

private:
    void PopSection();
    void FirstProgress();

    // The parent's share at each open section: a section of 0 could not be divided back out.
    std::vector<double> FParentFractions;
};

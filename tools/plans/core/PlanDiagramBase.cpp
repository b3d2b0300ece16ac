/*
 * Assigns cable names to tracks whose position ranges do not collide, and shrinks a page box by
 * the margins of the plan's configuration.
 */
#include "PlanDiagramBase.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>

namespace plan {

std::vector<int> CableTrackNumbers(const QStringList& ANames)
{
    const qsizetype Count = ANames.size();
    std::vector<int> Result(size_t(Count), -1), Level(size_t(Count), 0);
    QStringList Seen;
    for (const String& Name : ANames) {
        if (Name.isEmpty() || Seen.contains(Name))
            continue;
        Seen << Name;
        const qsizetype First = ANames.indexOf(Name), Last = ANames.lastIndexOf(Name);
        // One above the highest track used anywhere in the name's range. For A, B, A, B: A covers
        // 0 to 2 and gets 1; B covers 1 to 3, meets level 1 and gets 2, so the result is 1, 2, 1,
        // 2.
        const int Track = 1 + *std::max_element(Level.begin() + First, Level.begin() + Last + 1);
        std::fill(Level.begin() + First, Level.begin() + Last + 1, Track);
        for (qsizetype I = First; I <= Last; ++I) {
            if (ANames[I] == Name)
                Result[size_t(I)] = Track;
        }
    }
    return Result;
}

void ShrinkByPlanMargins(TRect& ARect, const TCommonConfig& AConfig)
{
    if (const auto* T = dynamic_cast<const TConfigTerm*>(&AConfig)) {
        ARect.Left += T->HorMarginTP;
        ARect.Right -= T->HorMarginTP;
        ARect.Top -= T->TopMarginTP;
        ARect.Bottom += T->BottomMarginTP;
        return;
    }
    // Refused before ARect is touched.
    if (!dynamic_cast<const TConfigCable*>(&AConfig))
        RaiseInvalidCast();
    ARect.Left += AConfig.HorMargin;
    ARect.Right -= AConfig.HorMargin;
    ARect.Top -= AConfig.TopMargin;
    ARect.Bottom += AConfig.BottomMargin;
}

} // namespace plan

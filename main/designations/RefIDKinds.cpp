/*
 * Holds the shared aspect order of function, location, product, and the checks on aspect sets and
 * values.
 */
#include "designations/RefIDKinds.h"

const TAspectKindArray& TAspect::AllAspectKinds()
{
    static const TAspectKindArray kinds{asFunction, asLocation, asProduct};
    return kinds;
}

TAspectKindSet TAspect::AllAspectKindsSet()
{
    return TAspectKindSet{asFunction, asLocation, asProduct};
}

TAspectKindArray TAspect::ArrayOf(std::initializer_list<TAspectKind> AItems)
{
    return TAspectKindArray(AItems);
}

bool AspectSetAll(const TAspectKindSet& ASet, const TAspectPredicate& APredicate)
{
    for (TAspectKind a : TAspect::AllAspectKinds())
        if (ASet.Contains(a) && !APredicate(a))
            return false;
    return true;
}

void CheckAspect(TAspectKind AAspect)
{
    // The unsigned cast turns negative values into very large ones, so one comparison refuses both
    // -1 and 3.
    if (unsigned(AAspect) >= unsigned(AspectCount))
        throw EAspects(QStringLiteral("Aspect not supported"));
}

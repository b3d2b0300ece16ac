/*
 * Ranks version texts by the numbers between their dots, so "17.10" is above "17.9".
 * HostVersionAtLeast only fetches the host's text and leaves the decision to VersionAtLeast.
 */
#include "HostVersion.h"

#include "libraries/automation/abi/AllSafe.h"

#include <QStringList>

#include <algorithm>

namespace {

bool IsNumber(const String& part, qulonglong& value)
{
    // The digits are checked first because toULongLong would also take a plus sign or spaces
    // around the number; one too large for 64 bits fails through ok.
    if (part.isEmpty())
        return false;
    for (const QChar c : part)
        if (c < u'0' || c > u'9')
            return false;
    bool ok = false;
    value = part.toULongLong(&ok);
    return ok;
}

} // namespace

bool VersionAtLeast(const String& version, const String& required)
{
    if (version.isEmpty())
        return false;
    const QStringList have = version.split(u'.');
    const QStringList need = required.split(u'.');
    // Runs over the longer text: "17.0.2" against "17.0" compares 2 with 0 and passes, while "17"
    // against "17.0" fails.
    const qsizetype count = std::max(have.size(), need.size());
    for (qsizetype i = 0; i < count; ++i) {
        qulonglong part = 0;
        qulonglong wanted = 0;
        if (i >= have.size() || !IsNumber(have.at(i), part))
            return false;
        // A required version with fewer parts asks for nothing more of the rest.
        if (i < need.size() && !IsNumber(need.at(i), wanted))
            return false;
        // The first difference decides and later parts are not looked at, so "18.x" passes against
        // "17.0".
        if (part != wanted)
            return part > wanted;
    }
    return true;
}

bool HostVersionAtLeast(kvn::IKvnApplication* application, const String& required)
{
    if (!application)
        return false;
    const kvn::KvnPtr<kvn::IApp> app =
        kvn::KvnPtr<kvn::IKvnApplication>(application).Query<kvn::IApp>();
    if (!app)
        return false;
    String version;
    kvn::safe::IApp(app).GetProgramVersion(version);
    return VersionAtLeast(version, required);
}

// The host's version against the version a plug-in requires, part by part.

#include "plugins/base/shell/HostVersion.h"

#include <gtest/gtest.h>

TEST(HostVersion, PartsAreComparedInOrder)
{
    const struct {
        const char* Host;
        const char* Required;
        bool Passes;
    } rows[] = {
        {"17.0", "12.0.0.0", true},
        {"17.0", "12.0.1.3", true},
        {"18.0", "17", true},
        {"17.0", "17", true},
        {"12.0.1.3", "12.0.1.3", true},
        {"12.0.1.2", "12.0.1.3", false},
        {"11.9.9.9", "12.0.0.0", false},
        // The first part that differs decides; a missing host part fails.
        {"17", "17.0.0.1", false},
        {"17.0", "17.0.0.0", false},
        // A part that is not a number fails where it is compared; the first greater part
        // passes before the rest is read.
        {"17a.0", "12.0.0.0", false},
        {"17. 0", "17.0", false},
        {"17.0b", "17.0", false},
        {"17. 0", "12", true},
        {"17..0", "17.0.0.0", false},
        {"12.0", "12.x", false},
        {"", "12.0.0.0", false},
        {"99999999999999999999.0", "12", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(VersionAtLeast(QString::fromLatin1(row.Host), QString::fromLatin1(row.Required)),
                  row.Passes)
            << row.Host << " against " << row.Required;
}

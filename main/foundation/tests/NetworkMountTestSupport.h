#pragma once

// A mount table for the local-disk switch: everything below ANet lies on an nfs4 mount, the
// rest on a local disk.

#include "foundation/LocalDisk.h"

#include <vector>

namespace foundationtest {

inline TMountProbe NetworkMountProbe(const QString& ANet)
{
    TMountProbe Probe;
    Probe.MountOf = [ANet](const String& AFolder) {
        return AFolder.startsWith(ANet)
                   ? TMountInfo{ANet, QStringLiteral("nfs4"), QStringLiteral("srv:/")}
                   : TMountInfo{QStringLiteral("/"), QStringLiteral("ext4"),
                                QStringLiteral("/dev/vda")};
    };
    Probe.Mounts = [] { return std::vector<TMountInfo>(); };
    return Probe;
}

} // namespace foundationtest

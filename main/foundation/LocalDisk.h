#pragma once

// Libraries on a network file system used from a local disk: the disk is a mount point, and a
// network folder's counterpart is the same path relative to its mount's root below that point.

#include "platform/rtl/Types.h"

#include <QStringList>

#include <functional>

struct TMountInfo {
    String Root;   // the mount point, with a trailing separator
    String Type;   // the file system type ("ext4", "nfs4", ...)
    String Device; // "/dev/..." for a local block device
};

// What the switch asks of the system; tests replace it with their mounts.
struct TMountProbe {
    // The mount the folder (or its nearest existing parent) lies on.
    std::function<TMountInfo(const String& AFolder)> MountOf;
    // Every mounted file system.
    std::function<std::vector<TMountInfo>()> Mounts;
};
void SetMountProbe(TMountProbe AProbe);
const TMountProbe& MountProbe();

// nfs, nfs4, cifs, smb3, fuse.sshfs, 9p.
bool IsNetworkFileSystem(const String& AType);
// The counterpart of a folder on a network file system below the local disk (with a trailing
// separator); empty when the folder is not on a network file system.
String LocalDiskCounterpart(const String& AFolder, const String& ALocalDisk);
// The mount points of local block devices, sorted: what the local-disk box offers.
QStringList LocalDiskChoices();

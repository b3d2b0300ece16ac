#include "foundation/Version.h"

#include "foundation/BuildVersion.h"

String TFixedFileVersion::BuildStr() const
{
    return QStringLiteral("%1.%2.%3.%4").arg(Major).arg(Minor).arg(Release).arg(Build);
}

TFixedFileVersion ProgramFileVersion()
{
    return {MRL_VERSION_MAJOR, MRL_VERSION_MINOR, MRL_VERSION_PATCH, MRL_VERSION_BUILD};
}

#include "TestSupport.h"

#include <QtGlobal>

namespace mrltest {

QString SourceDir()
{
    return qEnvironmentVariable("MRL_SOURCE_DIR");
}

TempDir::TempDir()
{
    if (!FDir.isValid())
        qFatal("cannot create a temporary folder");
}

} // namespace mrltest

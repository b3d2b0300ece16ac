#pragma once
// The ezdxf-written drawings of the view tests (make_view_fixtures.py).

#include "tests/testmain/TestSupport.h"

namespace dxftest {

inline QString ViewFixture(const char* AName)
{
    return mrltest::SourceDir() + QStringLiteral("/plugins/dxfimport/core/tests/fixtures/") +
           QLatin1String(AName);
}

} // namespace dxftest

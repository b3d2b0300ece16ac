#pragma once

#include "tests/testmain/TestSupport.h"

#include <QString>

// Test texts are written as UTF-8 literals.
inline QString S(const char* text)
{
    return QString::fromUtf8(text);
}

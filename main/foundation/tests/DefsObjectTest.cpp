#include "foundation/DefsObject.h"

#include <gtest/gtest.h>

TEST(DefsObject, Builds)
{
    SUCCEED();
}

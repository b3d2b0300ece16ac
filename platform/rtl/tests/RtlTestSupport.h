#pragma once

// The printers of texts for failure messages moved to the shared test support.
#include "tests/testmain/TestSupport.h"

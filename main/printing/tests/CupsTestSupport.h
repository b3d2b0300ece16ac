#pragma once
// The private CUPS scheduler of the print tests lives with the printer routines.
#include "platform/print/tests/CupsTestSupport.h"

/*
 * Gives the upper layer a value one above what Lower() returns.
 */
#pragma once

#include "lower/Lower.h"
#include "lower/Version.h"

inline int Upper()
{
    return Lower() + 1;
}

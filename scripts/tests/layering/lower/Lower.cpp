/*
 * Defines Lower() as the constant 1, which Tool.cpp's main subtracts.
 */
#include "Lower.h"
#include "lower/Version.h"

#include "upper/Upper.h"

int Lower()
{
    return 1;
}

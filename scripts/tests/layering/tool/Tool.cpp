/*
 * Returns 0 when Upper() gives 2, since Lower() gives 1: 2 - 1 - 1.
 */
#include "lower/tests/LowerSupport.h"
#include "upper/Upper.h"

int main()
{
    return Upper() - Lower() - 1;
}

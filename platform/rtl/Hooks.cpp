/*
 * Lists this library's one hook together with the check that tells whether it is filled.
 */
#include "platform/rtl/Hooks.h"

#include "platform/rtl/TextEncoding.h"

THookList PlatformRtlHooks()
{
    return {{"ANSI code page codec", "foundation_core", &HasAnsiCodec}};
}

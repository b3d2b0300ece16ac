#pragma once

#include "platform/rtl/Types.h"

// Fixed file version of our own binaries, "major.minor.release.build".
struct TFixedFileVersion {
    Word Major = 0;
    Word Minor = 0;
    Word Release = 0;
    Word Build = 0;

    String BuildStr() const;
};

TFixedFileVersion ProgramFileVersion();

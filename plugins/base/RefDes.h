#pragma once
// A reference designation as the tools pass it: name, sub-name and the three aspects.

#include "platform/rtl/Types.h"

struct TRefDes {
    String CName;
    String SubName;
    String Func;
    String Loc;
    String Prod;

    void Clear() { *this = TRefDes(); }
    bool operator==(const TRefDes&) const = default;
};
